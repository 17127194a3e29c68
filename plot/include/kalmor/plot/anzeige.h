// The plot view (module anzeige): the current network part drawn on pic_brisko as it
// will come out on paper at its plan scale, with the sheet division from the plotter
// origin, the district labels at the edge of the division and a placeholder for the
// legend block.
//
// Every size that the settings give in millimetres on paper is drawn as
// mm / 1000 / Grundrissfaktor world metres; pen widths are screen pixels without the
// plot line-width factor. The layers are the map view's (zeichne.h) bound to a plot
// target (`Ebenenziel_Plotansicht`); where the plot differs (label boxes of the printed
// text size, the frame of a distant-target name, monochrome colours, the sheet layout)
// the functions below do it.
//
// In monochrome (Farbmodus other than 2) the plot view shows what a monochrome printer
// gives: result vectors, test pens, ellipses, test-coloured lines and grid lines black,
// boundaries grey, signatures grey or unfilled, labels as black boxes (with a printer).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "kalmor/core.h"
#include "kalmor/forms/labels.h"
#include "kalmor/mainwindow/plotdienste.h"
#include "kalmor/mainwindow/zeichne.h"
#include "zeichenflaeche.h"

namespace kalmor::hauptfenster {
class Zeichenbereich;
class frmBrisko;
class Kernablauf;
} // namespace kalmor::hauptfenster

namespace kalmor::plot {

using hauptfenster::Ebenenziel;

// The plot-view target over a surface whose user scale is world metres relative to
// (Ausschnitt_Rmin, Ausschnitt_Hmin), y up. `Farbumsetzung` is what the layer's
// colours become in monochrome (nullptr: kept); in colour mode every colour is kept.
Ebenenziel Ebenenziel_Plotansicht(platform::Zeichenflaeche& flaeche, const Core& core,
                                  std::int32_t Endpunkt_Strichstaerke, Farbe Endpunkt_Farbe,
                                  Farbe (*Farbumsetzung_monochrom)(Farbe) = nullptr);
// The plot-view sizes (millimetres on paper) of the settings.
hauptfenster::Ebenenmasse Ebenenmasse_Plot(const Einstellungen& e);

// Black for every colour: the monochrome pens of vectors, test classes and grid lines.
Farbe Schwarz(Farbe);

// --- text boxes -------------------------------------------------------------------------------
// The box a text of character height h_mm takes on paper, in world metres, and the colour
// of the box. With a printer: the printer's text width and height in the font that
// `Schriftgroesse_fuer_Hoehe` left set (the caller sets it once per layer), colour black in
// monochrome. Without: height h_mm x 1.68, width by the text's proportions in the
// measuring label (element 0 of `messfeld`, prepared by the caller), colour unchanged.
struct Textbox {
    double w = 0, h = 0;
    Farbe farbe = 0;
};
Textbox Miss_Textbox(const Core& core, forms::Labelfeld& messfeld, const Text& text, float h_mm, Farbe farbe);
// Prepares the measuring label (element 0): AutoSize, the screen font, no border, at (10, 10).
void Bereite_Messlabel_vor(forms::Labelfeld& messfeld, const Text& schrift, double groesse, bool fett, bool kursiv,
                           bool unterstrichen);
// A label shown as the filled box of the printed text: no border, opaque, back and fore
// colour alike, no AutoSize, the box's size.
void Setze_Labelbox(forms::Labelelement l, const Textbox& box);

// --- sheet division (anzeige_blatt.cpp) --------------------------------------------------------
// The sheet counts in use: with Blatt_Auto recounted from the extent and the plotter origin
// (Fix(d x Grundrissfaktor / sheet size) + 1), then a count below 1 becomes 1 (also a manual
// one) and one above kBlaetter_Hoechstzahl is cut to it; written back into the Plotblock.
// Nothing changes, and false comes back, while plan scale or sheet size is not positive.
bool Zaehle_Blaetter(Core& core);
// The division rectangle from the plotter origin over all sheets (world metres).
struct Blattrechteck {
    double Rmin = 0, Hmin = 0, Rmax = 0, Hmax = 0;
    std::int32_t nX = 1, nY = 1;
    double dR = 0, dH = 0;  // one sheet in world metres
};
std::optional<Blattrechteck> Blatteinteilung(Core& core);

// The division lines in invert mode (colour) or XOR with RGB(0,255,255) (monochrome), so
// that a second call with the same settings restores every pixel; leaves DrawStyle 0,
// DrawWidth 1 and DrawMode 13.
void Zeige_Blatteinteilung(Core& core, platform::Zeichenflaeche& pic_brisko);
// lbl_legende(element) as the empty placeholder of the legend block; resets the printer.
void Zeige_Legendenblock(Core& core, forms::Labelfeld& lbl_legende, int element = 1);

// --- observation lines, values, points (anzeige_punkte.cpp) ------------------------------------
// The distant-target frame size of the plot view: the printer's metrics of the name in the
// point-label font for pubsizplo, or without a printer pubsizplo x 1.68 mm and the name's
// proportions in the measuring label.
hauptfenster::Fernzielmass Fernzielmass_Plot(Core& core, forms::Labelfeld& lbl_pubez);
void Zeige_Orientierungsrichtungen(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez);
void Zeige_Punktsignaturen(const Core& core, Ebenenziel& z);
void Zeige_Punktbezeichnungen(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez);

// --- district grid and edge labels (anzeige_gitter.cpp) ----------------------------------------
void Zeige_Nummerierungsbezirke(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_nubez);
// The part of a district number that changes along an edge of the division (bottom and
// top: `waagrecht` true; left and right: false).
Text Randbeschriftung(std::int32_t Gitterart, std::string_view Gitter_Name, bool waagrecht);
void Zeige_Bezirksbezeichnungen_am_Rand(Core& core, forms::Labelfeld& lbl_nubez);

// --- the plot view on the main window (anzeige.cpp) --------------------------------------------
// What the plot-view driver does to the main window besides drawing.
struct Plotfenster {
    std::function<void()> Pruefe_Drucker;                    // the core's printer probe
    std::function<Text(int Modus)> Bilde_Inhaltstext;        // caption text of the content
    std::function<void(const Text& Caption)> Setze_Caption;  // frmBrisko.Caption
    // Enabled of m_plotten_aktuell and m_plotten_alle.
    std::function<void(bool aktuell, bool alle)> Setze_Plotmenue;
};

// The drawing side of the plot view over pic_brisko: Zeige_Netz and the layers that the
// main window's plot-mode commands redraw alone.
class Plotansicht {
public:
    Plotansicht(Core& core, hauptfenster::Zeichenbereich& pic_brisko, const hauptfenster::Hauptfensterzustand& zustand,
                Plotfenster fenster);

    void Zeige_Netz();
    void Zeige_Blatteinteilung();
    void Zeige_Bezirksbezeichnungen_am_Rand();
    void Zeige_Legendenblock();

    // The plot-view layers, as Zeige_Netz calls them.
    void Zeige_Verwaltungsgrenzen();
    void Zeige_Nummerierungsbezirke();
    void Zeige_Lagebeobachtungen();
    void Zeige_Beobachtungen();
    void Zeige_Lagebeobachtungen_Test();
    void Zeige_Beobachtungen_Test();
    void Zeige_Orientierungsrichtungen();
    void Zeige_Punktsignaturen();
    void Zeige_Vektoren(std::int16_t Ergebnisart);
    void Zeige_Restklaffungen_Test(std::int16_t Ergebnisart);
    void Zeige_Fehlerellipsen(std::int16_t Ergebnisart);
    void Zeige_Punktbezeichnungen();

    hauptfenster::Grenzspeicher& grenzen() { return grenzen_; }

private:
    Ebenenziel Ziel(Farbe (*monochrom)(Farbe) = nullptr) const;
    Core& core_;
    hauptfenster::Zeichenbereich& pic_;
    const hauptfenster::Hauptfensterzustand& zustand_;
    Plotfenster fenster_;
    hauptfenster::Grenzspeicher grenzen_;
};

// The plot window bindings of the main window: its caption, its two print items, and the
// core's procedures through `kern`.
Plotfenster Plotfenster_von(hauptfenster::frmBrisko& haupt, hauptfenster::Kernablauf& kern);

} // namespace kalmor::plot
