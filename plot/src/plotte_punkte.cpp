// Points on paper: the signatures by point class and flag, the point labels beside
// the points of the point list and the epoch labels at the tips of the change vectors.
#include <algorithm>
#include <cmath>
#include <optional>

#include "kalmor/mainwindow/pfade.h"
#include "kalmor/punkte.h"
#include "kalmor/teilinhalt.h"
#include "plotte_ebenen_intern.h"

namespace kalmor::plot {

using namespace ebenen_intern;
using hauptfenster::Ebenenziel;

namespace {

constexpr Farbe kSignatur_Anschluss = RGB(0, 128, 255);
constexpr Farbe kSignatur_Neupunkt = RGB(255, 0, 0);
constexpr Farbe kGrau = RGB(128, 128, 128);
// Outline width of the signatures in device pixels, not scaled by faktorStrich.
constexpr int kSignatur_Strichstaerke = 3;

// The point-label font: the six assignments the printer needs, in their order.
void Setze_Beschriftungsschrift(platform::Zeichenflaeche& Printer, const Einstellungen& e, std::int32_t groesse)
{
    Printer.FontSize(groesse);
    Printer.FontName(hauptfenster::Anzeige(e.pubfon));
    Printer.FontSize(groesse);
    Printer.FontBold(e.pubbol);
    Printer.FontItalic(e.pubita);
    Printer.FontUnderline(e.pubund);
}

// The point labels of one sheet. A label's height is that of the font, whatever its
// text, so its corner and three edges are known before its text exists: only a label
// whose box can still lie on the sheet gets its text built and measured. Across the
// sheets of a job every label is thus built and measured about once, not once a sheet.
class Beschriftung {
public:
    Beschriftung(Ebenenziel& z, const Core& core)
        : z_(z), core_(core),
          // The sheet's scale runs upwards, so the printer reports the height negative.
          h_(-z.flaeche.TextHeight(QString())),
          // A box right of the sheet cannot reach back onto it while widths are positive.
          breite_positiv_(z.flaeche.TextWidth(QStringLiteral("0")) >= 0)
    {
    }

    // The text of row q at the reference point (R0, H0): its upper-left corner by the
    // row's offsets (or the standard offsets), printed only when the whole box lies on
    // the sheet.
    template <class Textquelle>
    void Plotte(const Punkt& q, double R0, double H0, Textquelle text_von)
    {
        const Einstellungen& e = core_.einstellungen;
        const hauptfenster::Versatz ecke = Ecke(q, R0, H0);
        const double x = ecke.dR, y = ecke.dH;
        const hauptfenster::Weltfenster& b = z_.Fenster;
        if (!(x >= b.Rmin && y - h_ >= b.Hmin && y <= b.Hmax) || (breite_positiv_ && !(x <= b.Rmax)))
            return;
        const QString text = hauptfenster::Anzeige(text_von());
        const double w = z_.flaeche.TextWidth(text);
        if (!(x + w <= b.Rmax))
            return;
        z_.flaeche.ForeColor(core_.druckerzustand.Farbmodus == 2 ? e.pubcolor : kSchwarz);
        z_.flaeche.CurrentX(static_cast<float>(x - z_.Ursprung_R));
        z_.flaeche.CurrentY(static_cast<float>(y - z_.Ursprung_H));
        z_.flaeche.Print(text);
    }

    // The sheets the text of row q at (R0, H0) may be printed on. It is printed only
    // where its whole box lies on the sheet, so there its upper-left corner and the
    // corner below it lie on the sheet, and with positive widths nothing else is needed.
    // The margin takes in the height of the label font, which each sheet's scale gives
    // again with the rounding of its own origin.
    std::optional<Zeilenbox> Box(const Punkt& q, double R0, double H0) const
    {
        if (!breite_positiv_)
            return Zeilenbox{NAN, NAN, NAN, NAN};  // every sheet
        const Einstellungen& e = core_.einstellungen;
        const hauptfenster::Versatz ecke = Ecke(q, R0, H0);
        const double oR = q.Punkt_Offset_Rechts != 0 ? q.Punkt_Offset_Rechts : e.stanplt;
        const double oH = q.Punkt_Offset_Rechts != 0 ? q.Punkt_Offset_Hoch : e.stanptp;
        const double rand = 1e-4 * std::abs(h_) * (1 + (std::abs(oR) + std::abs(oH)) / 100);
        Zeilenbox b = Zeilenbox::um(ecke.dR, ecke.dH, rand);
        b.dazu(ecke.dR, ecke.dH - h_, rand);
        return b;
    }

private:
    hauptfenster::Versatz Ecke(const Punkt& q, double R0, double H0) const
    {
        const Einstellungen& e = core_.einstellungen;
        return hauptfenster::Bezeichnungsecke(R0, H0, h_, q.Punkt_Offset_Rechts, q.Punkt_Offset_Hoch, e.stanplt,
                                              e.stanptp);
    }

    Ebenenziel& z_;
    const Core& core_;
    const double h_;
    const bool breite_positiv_;
};

} // namespace

void Plotte_Punktsignaturen(Papier& p)
{
    const Core& core = p.core;
    Ebenenziel z = Ebenenziel_Blatt(p);
    z.flaeche.DrawStyle(platform::vbSolid);
    z.flaeche.DrawWidth(kSignatur_Strichstaerke);
    z.flaeche.ForeColor(kSchwarz);
    if (!Massstab_gueltig(core))
        return;
    const bool farbig = core.druckerzustand.Farbmodus == 2;
    const Punkttabelle& punkte = core.teil.punkte;
    auto radius = [&z](const Punkt& q) {
        return Radius_mm(z, z.masse.Signaturradius[Klasse(Bestimme_Punktklasse(q.Punkt_Signatur1, q.Punkt_Signatur2))]);
    };
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Punkt& q = punkte[i];
        if (q.Punkt_Kennung != 1 && q.Punkt_Kennung != -1)
            return std::nullopt;
        return Zeilenbox::um(q.Punkt_R, q.Punkt_H, std::abs(radius(q)));
    };
    Fuer_Zeilen_im_Blatt(p, Ebene::Punktsignaturen, 0, punkte.Anzahl(), box, [&](std::size_t i) {
        const Punkt& q = punkte[i];
        const float r = radius(q);
        if (!Kreis_sichtbar(z, q.Punkt_R, q.Punkt_H, r))
            return;
        if (q.Punkt_Kennung == 1) {
            z.flaeche.FillStyle(platform::vbFSSolid);
            z.flaeche.FillColor(farbig ? kSignatur_Anschluss : kGrau);
        } else if (q.Punkt_Kennung == -1) {
            if (farbig) {
                z.flaeche.FillStyle(platform::vbFSSolid);
                z.flaeche.FillColor(kSignatur_Neupunkt);
            } else {
                z.flaeche.FillStyle(platform::vbFSTransparent);
            }
        } else {
            return;
        }
        Kreis(z, q.Punkt_R, q.Punkt_H, r);
    });
}

void Plotte_Punktbezeichnungen(Papier& p)
{
    const Core& core = p.core;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    Ebenenziel z = Ebenenziel_Blatt(p);
    // Twice, as the printer takes the size only once the face is known.
    Setze_Beschriftungsschrift(z.flaeche, e, p.zustand.Druckschrift_Punktbez);
    Setze_Beschriftungsschrift(z.flaeche, e, p.zustand.Druckschrift_Punktbez);
    const std::size_t Anzahl_Punkte = core.teil.Anzahl_Punkte();
    if (Anzahl_Punkte == 0 || !Massstab_gueltig(core))
        return;
    const double G = core.netz.plotblock.Grundrissfaktor;
    const float r_end = Radius_mm(z, z.masse.Endpunktradius);
    const std::size_t Anzahl_Signaturpunkte = std::min(core.teil.Anzahl_Signaturpunkte, Anzahl_Punkte);
    const bool Epochenbezeichnungen = (o.Lageart == 1 || o.Hoehenart == 1) && o.Mit_Epochenbezeichnungen;
    const Punkttabelle& punkte = core.teil.punkte;
    Beschriftung beschriftung(z, core);

    // Epoch labels stand at the tips of the change vectors and height bars.
    auto Spitze = [&](const Punkt& q) {
        hauptfenster::Versatz d;
        if (std::abs(q.Punkt_Lagezustand) == 1)
            d = hauptfenster::Vektorversatz(q, 1, e.Vektormassstab[1], G);
        else if (std::abs(q.Punkt_Hoehenzustand) == 4)
            d = hauptfenster::Vektorversatz(q, 4, e.Vektormassstab[4], G);
        return hauptfenster::Versatz{q.Punkt_R + d.dR, q.Punkt_H + d.dH};
    };
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Punkt& q = punkte[i];
        if (q.Punkt_Bezeichnung.empty())
            return std::nullopt;
        if (i > Anzahl_Signaturpunkte) {
            if (!Epochenbezeichnungen)
                return std::nullopt;
            const hauptfenster::Versatz T = Spitze(q);
            return beschriftung.Box(q, T.dR, T.dH);
        }
        std::optional<Zeilenbox> b;
        if (o.Mit_Punktbezeichnungen != 0)
            b = beschriftung.Box(q, q.Punkt_R, q.Punkt_H);
        if (o.Mit_Punktsignaturen == 0) {
            const Zeilenbox punkt = Zeilenbox::um(q.Punkt_R, q.Punkt_H, std::abs(r_end));
            if (b)
                b->dazu(punkt);
            else
                b = punkt;
        }
        return b;
    };

    Fuer_Zeilen_im_Blatt(p, Ebene::Punktbezeichnungen, 0, Anzahl_Punkte, box, [&](std::size_t i) {
        const Punkt& q = punkte[i];
        if (q.Punkt_Bezeichnung.empty())
            return;  // neither label nor end dot
        if (i > Anzahl_Signaturpunkte) {
            if (!Epochenbezeichnungen)
                return;
            const hauptfenster::Versatz T = Spitze(q);
            beschriftung.Plotte(q, T.dR, T.dH, [&q]() -> const Text& { return q.Punkt_Bezeichnung; });
            return;
        }
        if (o.Mit_Punktbezeichnungen != 0)
            beschriftung.Plotte(q, q.Punkt_R, q.Punkt_H, [&q] { return Kurze_Punktnummer(q.Punkt_Bezeichnung); });
        if (o.Mit_Punktsignaturen == 0 && Kreis_sichtbar(z, q.Punkt_R, q.Punkt_H, r_end)) {
            z.flaeche.ForeColor(kSchwarz);
            z.flaeche.FillColor(kSchwarz);
            Endpunkt(z, q.Punkt_R, q.Punkt_H, r_end);
        }
    });
}

} // namespace kalmor::plot
