// What the plot view shows of points and directions: the frames of distant-target
// names, the point signatures, and the point and epoch labels as boxes of the size
// their texts take on paper.
#include <algorithm>
#include <cmath>

#include "kalmor/drucker.h"
#include "kalmor/geometrie.h"
#include "kalmor/plot/anzeige.h"

namespace kalmor::plot {

namespace {

// Draws directions, point signatures and labels into a target layer, sizing texts by the plot
// settings instead of the screen's. Directions and labels share one label array for measuring:
// each prepares its font there before the first text is measured, so neither may rely on what the
// other left. Label boxes are measured in world units, placed at a corner derived from the point
// and its offsets, then shifted to the layer's origin. Rows up to the signature count are points;
// the rows after them are epochs, labelled at the tip of their vector.
constexpr Farbe kFuellung_Plus = kalmor::RGB(0, 127, 255);
constexpr Farbe kFuellung_Minus = kalmor::RGB(255, 0, 0);
constexpr Farbe kFuellung_Grau = kalmor::RGB(128, 128, 128);

// Element 1..anzahl of the label array exist; a layer that places labels never meets an
// unloaded row.
void Lade_Labels(forms::Labelfeld& feld, std::size_t anzahl)
{
    // The cap keeps the cast to int in range for a huge table.
    feld.Load_bis(static_cast<int>(std::min<std::size_t>(anzahl, INT32_MAX - 1)));
}

void Verberge(forms::Labelelement l)
{
    l.setVisible(false);
    l.setEnabled(false);
}

} // namespace

// The returned function holds references to core and the label array, so both must outlive it. It
// reads the text height at each call, but the font is prepared just once, here, without underline.
hauptfenster::Fernzielmass Fernzielmass_Plot(Core& core, forms::Labelfeld& lbl_pubez)
{
    const Einstellungen& e = core.einstellungen;
    // Once per layer: the printer font of point labels for pubsizplo (with a printer).
    Schriftgroesse_fuer_Hoehe(core, e.pubsizplo, e.pubfon, e.pubbol, e.pubita, false, 0);
    Bereite_Messlabel_vor(lbl_pubez, e.pubfon, e.pubgrascr, e.pubbol, e.pubita, false);
    return [&core, &lbl_pubez](std::string_view name) {
        const Textbox box = Miss_Textbox(core, lbl_pubez, Text(name), core.einstellungen.pubsizplo, 0);
        return hauptfenster::Textgroesse_Welt{box.w, box.h};
    };
}

void Zeige_Orientierungsrichtungen(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez)
{
    // Passed on by address, so it is valid only until this function returns.
    const hauptfenster::Fernzielmass mass = Fernzielmass_Plot(core, lbl_pubez);
    hauptfenster::Zeichne_Orientierungsrichtungen(core, z, &mass);
}

void Zeige_Punktsignaturen(const Core& core, Ebenenziel& z)
{
    z.flaeche.DrawMode(platform::vbCopyPen);
    const bool farbig = core.druckerzustand.Farbmodus == 2;
    // Without colour mode 2 the plus fill turns grey and the last flag is set.
    hauptfenster::Zeichne_Punktsignaturen(core, z, farbig ? kFuellung_Plus : kFuellung_Grau, kFuellung_Minus, !farbig);
}

void Zeige_Punktbezeichnungen(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez)
{
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    const Punkttabelle& punkte = core.teil.punkte;
    const std::size_t anzahl = std::min<std::size_t>(punkte.Anzahl(), INT32_MAX - 1);
    const double G = core.netz.plotblock.Grundrissfaktor;

    Schriftgroesse_fuer_Hoehe(core, e.pubsizplo, e.pubfon, e.pubbol, e.pubita, e.pubund, 0);
    Bereite_Messlabel_vor(lbl_pubez, e.pubfon, e.pubgrascr, e.pubbol, e.pubita, e.pubund);
    Lade_Labels(lbl_pubez, anzahl);
    // Hides each row first, so epoch rows stay hidden when the function returns early below.
    for (std::size_t i = 1; i <= anzahl; ++i)
        lbl_pubez(static_cast<int>(i)).setVisible(false);

    auto setze = [&](std::size_t i, const Text& text, double R, double H, const Punkt& p) {
        const Textbox box = Miss_Textbox(core, lbl_pubez, text, e.pubsizplo, e.pubcolor);
        forms::Labelelement l = lbl_pubez(static_cast<int>(i));
        Setze_Labelbox(l, box);
        const hauptfenster::Versatz ecke = hauptfenster::Bezeichnungsecke(
            R, H, box.h, p.Punkt_Offset_Rechts, p.Punkt_Offset_Hoch, e.stanplt, e.stanptp);
        // Labels sit relative to the layer: a corner at 1012 with origin 1000 moves to 12.
        l.Move(ecke.dR - z.Ursprung_R, ecke.dH - z.Ursprung_H);
        l.setVisible(true);
        l.setEnabled(true);
    };

    // Bounded by the table, so the index below stays valid.
    const std::size_t signaturpunkte = std::min(core.teil.Anzahl_Signaturpunkte, anzahl);
    for (std::size_t i = 1; i <= signaturpunkte; ++i) {
        const Punkt& p = punkte[i];
        if (p.Punkt_Bezeichnung.empty()) {
            Verberge(lbl_pubez(static_cast<int>(i)));
            continue;
        }
        if (o.Mit_Punktbezeichnungen == 1)
            setze(i, Kurze_Punktnummer(p.Punkt_Bezeichnung), p.Punkt_R, p.Punkt_H, p);
        else
            Verberge(lbl_pubez(static_cast<int>(i)));
        // Independent of the label switch: with signatures off, a named point still gets its end
        // mark.
        if (o.Mit_Punktsignaturen == 0) {
            z.flaeche.DrawStyle(platform::vbSolid);
            z.Endpunkt(p.Punkt_R, p.Punkt_H);
        }
    }

    // With 10 rows and 7 signature points, rows 8 to 10 are epochs; they need position or height
    // kind 1.
    if (!(o.Lageart == 1 || o.Hoehenart == 1) || anzahl <= signaturpunkte)
        return;
    hauptfenster::Versatz d;  // the tip offset of the row set up last
    for (std::size_t i = signaturpunkte + 1; i <= anzahl; ++i) {
        const Punkt& p = punkte[i];
        if (p.Punkt_Bezeichnung.empty() || !o.Mit_Epochenbezeichnungen) {
            Verberge(lbl_pubez(static_cast<int>(i)));
            continue;
        }
        // The sign of the state is ignored and position wins: states -1 and 4 give the kind 1
        // offset. A row with neither state keeps the earlier offset.
        if (std::abs(p.Punkt_Lagezustand) == 1)
            d = hauptfenster::Vektorversatz(p, 1, e.Vektormassstab[1], G);
        else if (std::abs(p.Punkt_Hoehenzustand) == 4)
            d = hauptfenster::Vektorversatz(p, 4, e.Vektormassstab[4], G);
        setze(i, p.Punkt_Bezeichnung, p.Punkt_R + d.dR, p.Punkt_H + d.dH, p);
    }
}

} // namespace kalmor::plot
