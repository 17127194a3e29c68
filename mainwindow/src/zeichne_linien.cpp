// Observation lines of the current part: plain lines in halves with their distance
// marks, test-coloured lines in thirds, and the orientation directions with the name
// of their distant target written along them.
#include <algorithm>
#include <cmath>

#include "gdi.h"
#include "kalmor/geometrie.h"
#include "kalmor/linien.h"
#include "kalmor/mainwindow/zeichne.h"

namespace kalmor::hauptfenster {

namespace {

constexpr Farbe kSchwarz = RGB(0, 0, 0);
// Twips per point, for the rough extent of a name when a direction is culled.
constexpr double kTwips_je_Punkt = 20;

struct Enden {
    double R1, H1, R2, H2;
};

Enden Lies_Enden(const Linie& l)
{
    const auto k = Linienschluessel_Koordinaten(l.Linie_Schluessel);
    return {k[0], k[1], k[2], k[3]};
}

float Radius(const Ebenenziel& z, std::int32_t Punktklasse)
{
    // A class outside 0..3 (a damaged row) takes the smallest signature, never a throw.
    const int k = (Punktklasse >= 0 && Punktklasse <= 3) ? Punktklasse : 3;
    return static_cast<float>(z.Welt(z.masse.Signaturradius[k]));
}

// True when anything of a line with marks of half-size `extra` can meet the window.
bool Zeile_sichtbar(const Ebenenziel& z, const Enden& e, double extra)
{
    return z.Sichtbar(std::min(e.R1, e.R2) - extra, std::min(e.H1, e.H2) - extra, std::max(e.R1, e.R2) + extra,
                      std::max(e.H1, e.H2) + extra);
}

void Zeichne_Abschnitt(const Core& core, Ebenenziel& z, const Enden& e, int code, float r1, float r2, double L = 0)
{
    if (const auto a = Berechne_Beobachtungsabschnitt(core.teil.objektauswahl, e.R1, e.H1, e.R2, e.H2, code, r1, r2, L))
        z.Linie(a->xS, a->yS, a->xE, a->yE);
}

void Zeichne_Enden(Ebenenziel& z, const Enden& e)
{
    // The line style stays as the line left it; only width and colours change.
    z.Endpunkt(e.R1, e.H1);
    z.Endpunkt(e.R2, e.H2);
}

// Zeichne_Lagebeobachtungen and Zeichne_Beobachtungen: halves solid where a direction
// was observed from that end, dotted otherwise, with the distance mark between them.
void Zeichne_in_Haelften(const Core& core, Ebenenziel& z, bool ohne_Orientierungen, int code_Anfang, int code_Ende)
{
    const Objektauswahl& o = core.teil.objektauswahl;
    const double Q = z.Welt(z.masse.Querstrich);
    const double K = z.Welt(z.masse.Kreuz);
    const double extra = std::max({std::abs(Q), std::abs(K), std::abs(z.Welt(z.masse.Endpunktradius))});
    for (const Linie& l : core.linien.linien) {
        if (ohne_Orientierungen && l.Linie_Strecke == 10)
            continue;
        const Enden e = Lies_Enden(l);
        if (!Zeile_sichtbar(z, e, extra))
            continue;
        const float r1 = Radius(z, l.Linie_Klasse_Anfang);
        const float r2 = Radius(z, l.Linie_Klasse_Ende);

        z.Setze_Stift(l.Linie_Richtung_Hin != 0 ? platform::vbSolid : platform::vbDot, 1, kSchwarz);
        Zeichne_Abschnitt(core, z, e, code_Anfang, r1, r2);

        const auto marke = Streckenmarke(e.R1, e.H1, e.R2, e.H2, l.Linie_Strecke, Q, K);
        if (marke.anzahl > 0) {
            z.Setze_Stift(platform::vbSolid, 1, kSchwarz);
            for (int k = 0; k < marke.anzahl; ++k)
                z.Linie(marke.strich[k].R1, marke.strich[k].H1, marke.strich[k].R2, marke.strich[k].H2);
        }

        z.Setze_Stift(l.Linie_Richtung_Rueck != 0 ? platform::vbSolid : platform::vbDot, 1, kSchwarz);
        Zeichne_Abschnitt(core, z, e, code_Ende, r1, r2);

        if (o.Mit_Punktsignaturen == 0)
            Zeichne_Enden(z, e);
    }
    z.flaeche.DrawStyle(platform::vbSolid);
}

// Zeichne_Lagebeobachtungen_Test and Zeichne_Beobachtungen_Test: thirds with the pens
// of the tested groups (forward direction, distance, backward direction).
void Zeichne_in_Dritteln(const Core& core, Ebenenziel& z, bool ohne_Orientierungen, int code_Anfang, int code_Mitte,
                         int code_Ende)
{
    const Objektauswahl& o = core.teil.objektauswahl;
    const Einstellungen& s = core.einstellungen;
    const double extra = std::abs(z.Welt(z.masse.Endpunktradius));
    for (const Linie& l : core.linien.linien) {
        if (ohne_Orientierungen && l.Linie_Strecke == 10)
            continue;
        const Enden e = Lies_Enden(l);
        if (!Zeile_sichtbar(z, e, extra))
            continue;
        const float r1 = Radius(z, l.Linie_Klasse_Anfang);
        const float r2 = Radius(z, l.Linie_Klasse_Ende);
        kalmor::Stift stift = z.Stift_jetzt();

        Setze_Stift_Testgroesse(stift, s, o.Testgroesse, l.Linie_Richtung_Hin, l.Linie_EV_Hin, l.Linie_NV_Hin,
                                l.Linie_EP_Hin);
        z.Setze_Stift(stift);
        Zeichne_Abschnitt(core, z, e, code_Anfang, r1, r2);

        Setze_Stift_Testgroesse(stift, s, o.Testgroesse, l.Linie_Strecke, l.Linie_EV_Strecke, l.Linie_NV_Strecke,
                                l.Linie_EP_Strecke);
        z.Setze_Stift(stift);
        Zeichne_Abschnitt(core, z, e, code_Mitte, r1, r2);

        Setze_Stift_Testgroesse(stift, s, o.Testgroesse, l.Linie_Richtung_Rueck, l.Linie_EV_Rueck, l.Linie_NV_Rueck,
                                l.Linie_EP_Rueck);
        z.Setze_Stift(stift);
        Zeichne_Abschnitt(core, z, e, code_Ende, r1, r2);

        if (o.Mit_Punktsignaturen == 0)
            Zeichne_Enden(z, e);
    }
}

// The plot view's frame around where the map view writes the name: the strip of the
// name's height beside the outer end T of the direction, on the side the name takes
// (left of the direction read towards an eastern target, right of it towards a western
// one). Its side on the direction itself is not drawn.
void Rahme_Fernziel(Ebenenziel& z, const Enden& e, double TR, double TH, Textgroesse_Welt g)
{
    const double dR = e.R2 - e.R1, dH = e.H2 - e.H1;
    const double d = std::hypot(dR, dH);
    if (!(d > 0))
        return;
    const double uR = dR / d, uH = dH / d;
    const double nR = -uH, nH = uR;  // u turned a quarter to the left
    double P[4][2];
    if (dR >= 0) {
        P[0][0] = TR - g.w * uR, P[0][1] = TH - g.w * uH;
        P[1][0] = P[0][0] + g.h * nR, P[1][1] = P[0][1] + g.h * nH;
        P[2][0] = TR + g.h * nR, P[2][1] = TH + g.h * nH;
        P[3][0] = TR, P[3][1] = TH;
    } else {
        P[0][0] = TR, P[0][1] = TH;
        P[1][0] = TR - g.h * nR, P[1][1] = TH - g.h * nH;
        P[2][0] = TR - g.w * uR - g.h * nR, P[2][1] = TH - g.w * uH - g.h * nH;
        P[3][0] = TR - g.w * uR, P[3][1] = TH - g.w * uH;
    }
    z.Setze_Stift(platform::vbSolid, 5, kSchwarz);
    for (int k = 0; k < 3; ++k)
        z.Linie_immer(P[k][0], P[k][1], P[k + 1][0], P[k + 1][1]);
}

// The distant-target name along the outer end of a direction, its reference point at
// the tip where the outer part ended (the device context's current position).
void Schreibe_Fernziel(Ebenenziel& z, const Enden& e, std::string_view name)
{
    using namespace platform;
    HDC dc = z.flaeche.hDC();
    LOGFONT lf;
    lf.lfHeight = -MulDiv(static_cast<int>(std::lround(z.masse.Fernzielschrift_pt)), GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfClipPrecision = 0;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    lf.lfFaceName = z.masse.Fernzielschrift_utf8;
    double winkel = 0;
    UINT ausrichtung = 0;
    if (e.R2 - e.R1 >= 0) {
        winkel = Textwinkel(e.H2 - e.H1, e.R2 - e.R1);
        ausrichtung = TA_RIGHT | TA_BOTTOM | TA_UPDATECP;
    } else {
        winkel = Textwinkel(e.H1 - e.H2, e.R1 - e.R2);
        ausrichtung = TA_LEFT | TA_BOTTOM | TA_UPDATECP;
    }
    lf.lfEscapement = static_cast<std::int32_t>(std::trunc(winkel * 57.2957795130823 * 10));
    lf.lfOrientation = lf.lfEscapement;
    HFONT neu = CreateFontIndirectA(lf);
    HFONT alt = SelectObject(dc, neu);
    SetTextAlign(dc, ausrichtung);
    const std::string utf8 = Nach_Utf8(name);
    TextOutA(dc, 0, 0, utf8, static_cast<int>(utf8.size()));
    SelectObject(dc, alt);
    DeleteObject(neu);
}

} // namespace

Streckenmarke_Striche Streckenmarke(double R1, double H1, double R2, double H2, std::int32_t Linie_Strecke, double Q,
                                    double K)
{
    Streckenmarke_Striche marke;
    if (Linie_Strecke != 1 && Linie_Strecke != 2)
        return marke;
    const double dR = R2 - R1, dH = H2 - H1;
    const double d = std::sqrt(dR * dR + dH * dH);
    // Coincident ends give no direction to stand square to: no mark.
    if (!(d > 0) || !std::isfinite(d))
        return marke;
    const double uR = dR / d, uH = dH / d;
    const double nR = -uH, nH = uR;
    const double MR = (R1 + R2) / 2, MH = (H1 + H2) / 2;
    if (Linie_Strecke == 1) {
        marke.strich[0] = {MR + Q / 2 * nR, MH + Q / 2 * nH, MR - Q / 2 * nR, MH - Q / 2 * nH};
        marke.anzahl = 1;
    } else {
        marke.strich[0] = {MR + K / 2 * nR + K / 4 * uR, MH + K / 2 * nH + K / 4 * uH, MR - K / 2 * nR - K / 4 * uR,
                           MH - K / 2 * nH - K / 4 * uH};
        marke.strich[1] = {MR + K / 2 * nR - K / 4 * uR, MH + K / 2 * nH - K / 4 * uH, MR - K / 2 * nR + K / 4 * uR,
                           MH - K / 2 * nH + K / 4 * uH};
        marke.anzahl = 2;
    }
    return marke;
}

void Zeichne_Lagebeobachtungen(const Core& core, Ebenenziel& z) { Zeichne_in_Haelften(core, z, true, 1, 2); }

void Zeichne_Beobachtungen(const Core& core, Ebenenziel& z) { Zeichne_in_Haelften(core, z, false, 11, 12); }

void Zeichne_Lagebeobachtungen_Test(const Core& core, Ebenenziel& z) { Zeichne_in_Dritteln(core, z, true, 1, 3, 2); }

void Zeichne_Beobachtungen_Test(const Core& core, Ebenenziel& z) { Zeichne_in_Dritteln(core, z, false, 11, 13, 12); }

void Zeichne_Orientierungsrichtungen(const Core& core, Ebenenziel& z, const Fernzielmass* rahmen)
{
    const Objektauswahl& o = core.teil.objektauswahl;
    const double L = z.Welt(z.masse.Orientierungslaenge);
    for (const Linie& l : core.linien.linien) {
        if (l.Linie_Strecke != 10)
            continue;
        const Enden e = Lies_Enden(l);
        const std::string_view name = Trimme(l.Linie_Fernziel);
        // Station, tip and name lie within L plus the name's length of the station.
        const double reichweite =
            std::abs(L) + std::abs(z.Welt(static_cast<double>(name.size()) * z.masse.Fernzielschrift_pt * kTwips_je_Punkt)) +
            std::abs(z.Welt(z.masse.Endpunktradius));
        if (!z.Sichtbar(e.R1 - reichweite, e.H1 - reichweite, e.R1 + reichweite, e.H1 + reichweite))
            continue;
        const float r1 = Radius(z, l.Linie_Klasse_Anfang);
        if (o.Mit_Punktsignaturen == 0)
            z.Endpunkt(e.R1, e.H1);
        const auto station = Berechne_Beobachtungsabschnitt(o, e.R1, e.H1, e.R2, e.H2, 8, r1, r1, L);
        const auto aussen = Berechne_Beobachtungsabschnitt(o, e.R1, e.H1, e.R2, e.H2, 9, r1, r1, L);
        // A station that coincides with its target has no direction: the dot alone.
        if (!station || !aussen)
            continue;
        z.Setze_Stift(platform::vbSolid, 1, kSchwarz);
        z.Linie(station->xS, station->yS, station->xE, station->yE);
        z.Setze_Stift(platform::vbDot, 1, kSchwarz);
        // Drawn uncut: the name continues from where this line ends.
        z.Linie_immer(aussen->xS, aussen->yS, aussen->xE, aussen->yE);
        if (rahmen) {
            Rahme_Fernziel(z, e, aussen->xE, aussen->yE, (*rahmen)(name));
            continue;
        }
        if (!name.empty())
            Schreibe_Fernziel(z, e, name);
    }
    z.flaeche.DrawStyle(platform::vbSolid);
}

} // namespace kalmor::hauptfenster
