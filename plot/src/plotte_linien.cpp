// Observation lines on paper: plain lines in halves with their distance marks,
// test-coloured lines in thirds, and the orientation directions with the name of their
// distant target along the outer end of the stub.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "gdi.h"
#include "kalmor/linien.h"
#include "kalmor/mainwindow/pfade.h"
#include "plotte_ebenen_intern.h"

namespace kalmor::plot {

using namespace ebenen_intern;
using hauptfenster::Ebenenziel;

namespace {

struct Enden {
    double R1, H1, R2, H2;
};

// The ends of every line of the part, read once for all sheets of the part.
const std::vector<std::array<double, 4>>& Linienenden(Papier& p)
{
    const Linientabelle& linien = p.core.linien.linien;
    if (p.Linienenden.size() != linien.Anzahl()) {
        p.Linienenden.clear();
        p.Linienenden.reserve(linien.Anzahl());
        for (const Linie& l : linien)
            p.Linienenden.push_back(Linienschluessel_Koordinaten(l.Linie_Schluessel));
    }
    return p.Linienenden;
}

// True when nothing of a line can reach the sheet: both ends lie on one side outside
// it by more than `rand`, the farthest its pieces, marks and dots stand off the line.
bool Ausserhalb(const hauptfenster::Weltfenster& f, const Enden& e, double rand)
{
    return std::max(e.R1, e.R2) < f.Rmin - rand || std::min(e.R1, e.R2) > f.Rmax + rand ||
           std::max(e.H1, e.H2) < f.Hmin - rand || std::min(e.H1, e.H2) > f.Hmax + rand;
}

// How far the pieces of a line, its distance mark and its end dots may stand off the
// segment between its ends: signatures shorten a piece from its end, a mark stands
// square to the middle, a dot is a circle at an end.
double Linienrand(const Ebenenziel& z, double Quer, double Kreuz, double Endpunkt)
{
    double r = std::abs(Quer) + std::abs(Kreuz) + std::abs(Endpunkt);
    for (float s : z.masse.Signaturradius)
        r += std::abs(z.Welt(s));
    return r;
}

// The box of a line for the sheets: its ends widened by Linienrand.
auto Linienbox(const std::vector<std::array<double, 4>>& enden, double rand)
{
    return [&enden, rand](std::size_t i) -> std::optional<Zeilenbox> {
        const auto& k = enden[i - 1];
        Zeilenbox b = Zeilenbox::um(k[0], k[1], rand);
        b.dazu(k[2], k[3], rand);
        return b;
    };
}

float Signaturradius(const Ebenenziel& z, std::int32_t Punktklasse)
{
    return Radius_mm(z, z.masse.Signaturradius[Klasse(Punktklasse)]);
}

// The piece `code` of the line, clipped to the sheet; code 0 when nothing of it is on
// the sheet or the line has no direction (coincident ends).
Abgeschnittene_Linie Abschnitt_im_Blatt(const Core& core, const Ebenenziel& z, const Enden& e, int code, float r1,
                                        float r2, double L = 0)
{
    const auto a = Berechne_Beobachtungsabschnitt(core.teil.objektauswahl, e.R1, e.H1, e.R2, e.H2, code, r1, r2, L);
    if (!a)
        return {};
    return Schneide(z, a->xS, a->yS, a->xE, a->yE);
}

// The pen of a half: solid faktorStrich wide where a direction was observed from its
// end, dashed 1 pixel otherwise (wider pens would not show the dashes).
void Haelftenstift(Ebenenziel& z, std::int32_t Richtung, std::int32_t faktorStrich)
{
    if (Richtung != 0) {
        z.flaeche.DrawWidth(Papierbreite(faktorStrich, 1));
        z.flaeche.DrawStyle(platform::vbSolid);
    } else {
        z.flaeche.DrawWidth(1);
        z.flaeche.DrawStyle(platform::vbDash);
    }
}

// Plotte_Lagebeobachtungen and Plotte_Beobachtungen.
void Plotte_in_Haelften(Papier& p, bool Lage)
{
    if (!Massstab_gueltig(p.core))
        return;
    const Core& core = p.core;
    const Objektauswahl& o = core.teil.objektauswahl;
    const std::int32_t faktorStrich = core.einstellungen.faktorStrich;
    Ebenenziel z = Ebenenziel_Blatt(p);
    z.flaeche.ForeColor(kSchwarz);
    z.flaeche.FillColor(kSchwarz);
    const float rE = Radius_mm(z, z.masse.Endpunktradius);
    const double q = z.Welt(z.masse.Querstrich);
    const double s = z.Welt(z.masse.Kreuz);
    const int code_Anfang = Lage ? 1 : 11;
    const int code_Ende = Lage ? 2 : 12;
    const auto& enden = Linienenden(p);
    const double rand = Linienrand(z, q, s, rE);
    const Linientabelle& linien = core.linien.linien;

    Fuer_Zeilen_im_Blatt(p, Lage ? Ebene::Linien_Lage : Ebene::Linien, 0, linien.Anzahl(), Linienbox(enden, rand),
                         [&](std::size_t i) {
        const Linie& l = linien[i];
        const auto& k = enden[i - 1];
        if (Lage && l.Linie_Strecke == 10)
            return;  // orientation directions have their own layer
        const Enden e{k[0], k[1], k[2], k[3]};
        if (Ausserhalb(z.Fenster, e, rand))
            return;
        const float rA = Signaturradius(z, l.Linie_Klasse_Anfang);
        const float rB = Signaturradius(z, l.Linie_Klasse_Ende);

        const auto anfang = Abschnitt_im_Blatt(core, z, e, code_Anfang, rA, rB);
        if (anfang.code != 0) {
            Haelftenstift(z, l.Linie_Richtung_Hin, faktorStrich);
            Strich(z, anfang, kSchwarz);
        }

        // The mark stands at the middle of the whole line, whatever the halves showed.
        const auto marke = hauptfenster::Streckenmarke(e.R1, e.H1, e.R2, e.H2, l.Linie_Strecke, q, s);
        for (int k = 0; k < marke.anzahl; ++k) {
            const auto& m = marke.strich[static_cast<std::size_t>(k)];
            const auto a = Schneide(z, m.R1, m.H1, m.R2, m.H2);
            if (a.code == 0)
                continue;
            z.flaeche.DrawWidth(Papierbreite(faktorStrich, 1));
            z.flaeche.DrawStyle(platform::vbSolid);
            Strich(z, a, kSchwarz);
        }

        const auto ende = Abschnitt_im_Blatt(core, z, e, code_Ende, rA, rB);
        if (ende.code != 0) {
            Haelftenstift(z, l.Linie_Richtung_Rueck, faktorStrich);
            // Height and GPS lines draw this half from end 2, so its dashes start there.
            Strich(z, ende, kSchwarz, !Lage);
        }

        if (o.Mit_Punktsignaturen == 0) {
            Endpunkt(z, e.R1, e.H1, rE);
            Endpunkt(z, e.R2, e.H2, rE);
        }
    });
}

// Plotte_Lagebeobachtungen_Test and Plotte_Beobachtungen_Test: thirds in the pens of
// the tested forward direction, distance and backward direction.
void Plotte_in_Dritteln(Papier& p, bool Lage)
{
    Ebenenziel z = Ebenenziel_Blatt(p);
    z.flaeche.ForeColor(kSchwarz);
    z.flaeche.FillColor(kSchwarz);
    if (Massstab_gueltig(p.core)) {
        const Core& core = p.core;
        const Objektauswahl& o = core.teil.objektauswahl;
        const float rho = Radius_mm(z, z.masse.Endpunktradius);
        const int versatz = Lage ? 0 : 10;
        // Kept from part to part, as a negative flag keeps the pen before it.
        kalmor::Stift stift{platform::vbSolid, 1, kSchwarz};
        const auto& enden = Linienenden(p);
        const double rand = Linienrand(z, 0, 0, rho);
        const Linientabelle& linien = core.linien.linien;

        Fuer_Zeilen_im_Blatt(p, Lage ? Ebene::Linien_Test_Lage : Ebene::Linien_Test, 0, linien.Anzahl(),
                             Linienbox(enden, rand), [&](std::size_t i) {
            const Linie& l = linien[i];
            const auto& k = enden[i - 1];
            if (l.Linie_Strecke == 10)
                return;  // orientation directions: nothing, not even end dots
            const Enden e{k[0], k[1], k[2], k[3]};
            if (Ausserhalb(z.Fenster, e, rand))
                return;
            const float r1 = Signaturradius(z, l.Linie_Klasse_Anfang);
            const float r2 = Signaturradius(z, l.Linie_Klasse_Ende);
            struct Teil {
                int code;
                std::int32_t flag;
                double EV, NV, EP;
            };
            const Teil teile[3] = {
                {1 + versatz, l.Linie_Richtung_Hin, l.Linie_EV_Hin, l.Linie_NV_Hin, l.Linie_EP_Hin},
                {3 + versatz, l.Linie_Strecke, l.Linie_EV_Strecke, l.Linie_NV_Strecke, l.Linie_EP_Strecke},
                {2 + versatz, l.Linie_Richtung_Rueck, l.Linie_EV_Rueck, l.Linie_NV_Rueck, l.Linie_EP_Rueck},
            };
            for (const Teil& t : teile) {
                const auto a = Abschnitt_im_Blatt(core, z, e, t.code, r1, r2);
                if (a.code == 0)
                    continue;  // a part off the sheet asks for no pen
                stift = Ermittle_Stift_Testgroesse(core, t.flag, t.EV, t.NV, t.EP, stift);
                z.flaeche.DrawStyle(stift.DrawStyle);
                z.flaeche.DrawWidth(stift.DrawWidth);
                Strich(z, a, stift.ForeColor);
            }
            if (o.Mit_Punktsignaturen == 0) {
                Endpunkt(z, e.R1, e.H1, rho);
                Endpunkt(z, e.R2, e.H2, rho);
            }
        });
    }
    z.flaeche.DrawStyle(platform::vbSolid);
}

// The name of a distant target along the outer end of its stub, ending at the tip T,
// in the point-label font turned to the stub; printed only when its box lies wholly on
// the sheet. The device context's current position is T: the dashed outer half was
// drawn up to it, and T is on the sheet whenever the box is.
void Schreibe_Fernziel(Papier& p, Ebenenziel& z, const Enden& e, double uR, double uH, double TR, double TH,
                       const Text& name)
{
    using namespace platform;
    const QString text = hauptfenster::Anzeige(name);
    const double w = z.flaeche.TextWidth(text);
    const double h = -z.flaeche.TextHeight(text);
    const bool ostwaerts = e.R2 - e.R1 >= 0;
    // The box sits on the upper side of the stub as the name is read.
    const double nR = ostwaerts ? -uH : uH;
    const double nH = ostwaerts ? uR : -uR;
    const auto grundlinie = Schneide(z, TR, TH, TR - w * uR, TH - w * uH);
    const auto oberkante = Schneide(z, TR + h * nR, TH + h * nH, TR - w * uR + h * nR, TH - w * uH + h * nH);
    if (grundlinie.code != 4 || oberkante.code != 4)
        return;
    const double winkel = ostwaerts ? Textwinkel(e.H2 - e.H1, e.R2 - e.R1) : Textwinkel(e.H1 - e.H2, e.R1 - e.R2);

    HDC dc = z.flaeche.hDC();
    LOGFONT lf;
    lf.lfHeight = -MulDiv(p.zustand.Druckschrift_Punktbez, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWidth = 0;
    // Tenths of a degree, truncated; the small allowance keeps the quadrant directions
    // at 900 and 2700 where the product falls a rounding error short of them.
    lf.lfEscapement = static_cast<std::int32_t>(std::trunc(winkel * 57.2957795130823 * 10 + 1e-7));
    lf.lfOrientation = lf.lfEscapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfClipPrecision = 128;  // CLIP_EMBEDDED
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    lf.lfFaceName = z.masse.Fernzielschrift_utf8;
    HFONT neu = CreateFontIndirectA(lf);
    HFONT alt = SelectObject(dc, neu);
    SetTextAlign(dc, ostwaerts ? (TA_BOTTOM | TA_RIGHT | TA_UPDATECP) : (TA_BOTTOM | TA_UPDATECP));
    const std::string utf8 = Nach_Utf8(name);
    TextOutA(dc, 0, 0, utf8, static_cast<int>(utf8.size()));
    SetTextAlign(dc, 0);
    SelectObject(dc, alt);
    DeleteObject(neu);
}

} // namespace

void Plotte_Lagebeobachtungen(Papier& p) { Plotte_in_Haelften(p, true); }

void Plotte_Beobachtungen(Papier& p) { Plotte_in_Haelften(p, false); }

void Plotte_Lagebeobachtungen_Test(Papier& p) { Plotte_in_Dritteln(p, true); }

void Plotte_Beobachtungen_Test(Papier& p) { Plotte_in_Dritteln(p, false); }

void Plotte_Orientierungsrichtungen(Papier& p)
{
    const Core& core = p.core;
    const Einstellungen& s = core.einstellungen;
    Ebenenziel z = Ebenenziel_Blatt(p);
    // The printer font measures the names; the rotated font prints them.
    z.flaeche.FontSize(p.zustand.Druckschrift_Punktbez);
    z.flaeche.FontName(hauptfenster::Anzeige(s.pubfon));
    z.flaeche.FontSize(p.zustand.Druckschrift_Punktbez);
    z.flaeche.FontBold(s.pubbol);
    z.flaeche.FontItalic(s.pubita);
    z.flaeche.FontUnderline(false);
    z.flaeche.ForeColor(kSchwarz);
    z.flaeche.FillColor(kSchwarz);
    if (!Massstab_gueltig(core))
        return;
    const float rE = Radius_mm(z, z.masse.Endpunktradius);
    const double Ls = z.Welt(z.masse.Orientierungslaenge);
    const Objektauswahl& o = core.teil.objektauswahl;
    const Linientabelle& linien = core.linien.linien;
    const auto& enden = Linienenden(p);

    // Everything of a stub stands within its length (or the station's signature radius,
    // when that is longer) and the end dot of the station; its name ends at the tip.
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Linie& l = linien[i];
        if (l.Linie_Strecke != 10)
            return std::nullopt;
        const auto& k = enden[i - 1];
        const double rA = Signaturradius(z, l.Linie_Klasse_Anfang);
        return Zeilenbox::um(k[0], k[1], std::max(std::abs(rA), std::abs(Ls)) + std::abs(rE));
    };
    Fuer_Zeilen_im_Blatt(p, Ebene::Orientierungsrichtungen, 0, linien.Anzahl(), box, [&](std::size_t i) {
        const Linie& l = linien[i];
        if (l.Linie_Strecke != 10)
            return;
        const auto& k = enden[i - 1];
        const Enden e{k[0], k[1], k[2], k[3]};
        const float rA = Signaturradius(z, l.Linie_Klasse_Anfang);
        if (o.Mit_Punktsignaturen == 0)
            Endpunkt(z, e.R1, e.H1, rE);
        const double dR = e.R2 - e.R1, dH = e.H2 - e.H1;
        const double L = std::sqrt(dR * dR + dH * dH);
        // A target on the station gives no direction: the station's dot alone.
        if (!(L > 0) || !std::isfinite(L))
            return;
        const double uR = dR / L, uH = dH / L;

        const auto innen = Abschnitt_im_Blatt(core, z, e, 8, rA, rA, Ls);
        if (innen.code != 0) {
            z.flaeche.DrawWidth(Papierbreite(s.faktorStrich, 1));
            z.flaeche.DrawStyle(platform::vbSolid);
            Strich(z, innen, kSchwarz);
        }
        const auto aussen = Abschnitt_im_Blatt(core, z, e, 9, rA, rA, Ls);
        if (aussen.code != 0) {
            z.flaeche.DrawWidth(1);
            z.flaeche.DrawStyle(platform::vbDash);
            Strich(z, aussen, kSchwarz);
        }

        const Text name(Trimme(l.Linie_Fernziel));
        // An empty name has an empty box: nothing to print.
        if (name.empty() || aussen.code == 0)
            return;
        Schreibe_Fernziel(p, z, e, uR, uH, e.R1 + Ls * uR, e.H1 + Ls * uH, name);
    });
}

} // namespace kalmor::plot
