// Points on paper: the signatures by point class and flag, the point labels beside
// the points of the point list and the epoch labels at the tips of the change vectors.
#include <algorithm>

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
        const hauptfenster::Versatz ecke = hauptfenster::Bezeichnungsecke(R0, H0, h_, q.Punkt_Offset_Rechts,
                                                                          q.Punkt_Offset_Hoch, e.stanplt, e.stanptp);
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

private:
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
    for (const Punkt& q : core.teil.punkte) {
        const int k = Klasse(Bestimme_Punktklasse(q.Punkt_Signatur1, q.Punkt_Signatur2));
        const float r = Radius_mm(z, z.masse.Signaturradius[k]);
        if (!Kreis_sichtbar(z, q.Punkt_R, q.Punkt_H, r))
            continue;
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
            continue;
        }
        Kreis(z, q.Punkt_R, q.Punkt_H, r);
    }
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
    Beschriftung beschriftung(z, core);

    for (std::size_t i = 1; i <= Anzahl_Signaturpunkte; ++i) {
        const Punkt& q = core.teil.punkte[i];
        if (q.Punkt_Bezeichnung.empty())
            continue;  // neither label nor end dot
        if (o.Mit_Punktbezeichnungen != 0)
            beschriftung.Plotte(q, q.Punkt_R, q.Punkt_H, [&q] { return Kurze_Punktnummer(q.Punkt_Bezeichnung); });
        if (o.Mit_Punktsignaturen == 0 && Kreis_sichtbar(z, q.Punkt_R, q.Punkt_H, r_end)) {
            z.flaeche.ForeColor(kSchwarz);
            z.flaeche.FillColor(kSchwarz);
            Endpunkt(z, q.Punkt_R, q.Punkt_H, r_end);
        }
    }

    // Epoch labels at the tips of the change vectors and height bars.
    if (!(o.Lageart == 1 || o.Hoehenart == 1) || !o.Mit_Epochenbezeichnungen)
        return;
    for (std::size_t i = Anzahl_Signaturpunkte + 1; i <= Anzahl_Punkte; ++i) {
        const Punkt& q = core.teil.punkte[i];
        if (q.Punkt_Bezeichnung.empty())
            continue;
        hauptfenster::Versatz d;
        if (std::abs(q.Punkt_Lagezustand) == 1)
            d = hauptfenster::Vektorversatz(q, 1, e.Vektormassstab[1], G);
        else if (std::abs(q.Punkt_Hoehenzustand) == 4)
            d = hauptfenster::Vektorversatz(q, 4, e.Vektormassstab[4], G);
        beschriftung.Plotte(q, q.Punkt_R + d.dR, q.Punkt_H + d.dH, [&q]() -> const Text& { return q.Punkt_Bezeichnung; });
    }
}

} // namespace kalmor::plot
