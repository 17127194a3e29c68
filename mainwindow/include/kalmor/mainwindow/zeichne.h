// The drawing layers of the network (module zeichne): observation lines and
// orientation directions, result vectors and bars, test-coloured residuals, error
// ellipses, point signatures, point labels, the numbering-district grid and the
// administrative boundaries.
//
// Each layer is written once against a drawing surface (platform::Zeichenflaeche) and
// an `Ebenenziel`, which says what differs between the map view, the plot view and
// paper: the world origin of the surface's user scale, the world metres per unit of
// the target's size settings (twips x Weltfaktor on screen, millimetres /
// Grundrissfaktor / 1000 in the plot), the sizes themselves (the screen or the plot
// variants of the settings), the window to cull by and the colour rule. The map view
// binds them to pic_brisko in `Bildschirmebenen`; the plot view and paper bind them to
// their own targets.
//
// Every drawing call receives world coordinates minus the origin in single precision,
// as the surface's user scale is world metres relative to that origin. What lies
// wholly outside the cull window (widened by a margin for pen widths) is not drawn:
// the surface would not show it anyway.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kalmor/core.h"
#include "kalmor/geometrie.h"
#include "kalmor/forms/labels.h"
#include "kalmor/mainwindow/ansicht.h"
#include "kalmor/mainwindow/kartenebenen.h"
#include "zeichenflaeche.h"

namespace kalmor::hauptfenster {

class Zeichenbereich;
struct Hauptfensterzustand;

// Sizes of the layers in the target's own unit (twips on screen, millimetres in the
// plot); Welt_je_Einheit of the target turns them into world metres.
struct Ebenenmasse {
    Je_Punktklasse<float> Signaturradius{60, 60, 30, 15};  // punsigscr / punsigplo
    float Endpunktradius = 15;                             // Endpunktradius_scr / _plo
    double Querstrich = 200;                               // Stquerscr / Stquerplo
    double Kreuz = 200;                                    // Stkreuscr / Stkreuplo
    double Orientierungslaenge = 2000;                     // lenoriscr / lenoriplo
    double Fernzielschrift_pt = 10;                        // pubgrascr: points of the distant-target name
    std::string Fernzielschrift_utf8 = "Arial";            // pubfon, face of the distant-target name
};

// The screen variants of the settings (map view).
Ebenenmasse Ebenenmasse_Bildschirm(const Einstellungen& e);

// One drawing target of the layers.
struct Ebenenziel {
    explicit Ebenenziel(platform::Zeichenflaeche& f) : flaeche(f) {}

    platform::Zeichenflaeche& flaeche;
    double Ursprung_R = 0;        // world position of the user scale's origin (Ausschnitt_Rmin)
    double Ursprung_H = 0;        // (Ausschnitt_Hmin)
    double Welt_je_Einheit = 1;   // world metres per unit of the sizes in `masse`
    Ebenenmasse masse;
    Weltfenster Fenster;          // cull window, world metres
    double Rand = 0;              // world margin around the cull window (wide pens, dots)
    std::int32_t Endpunkt_Strichstaerke = 1;
    Farbe Endpunkt_Farbe = 0;
    // Colour of pens and fills as the target shows them (grey or black in monochrome
    // plots); nullptr keeps every colour. Endpunkt_Farbe is never converted: end dots
    // and the pens that borrow their colour look the same in both colour modes.
    Farbe (*Farbumsetzung)(Farbe) = nullptr;

    double Welt(double groesse) const { return groesse * Welt_je_Einheit; }
    Farbe Farbe_fuer(Farbe f) const { return Farbumsetzung ? Farbumsetzung(f) : f; }

    // True when the box of the two points meets the widened cull window.
    bool Sichtbar(double R1, double H1, double R2, double H2) const;

    // Pen and fill of the surface.
    void Setze_Stift(std::int32_t DrawStyle, std::int32_t DrawWidth, Farbe ForeColor);
    void Setze_Stift(const kalmor::Stift& s) { Setze_Stift(s.DrawStyle, s.DrawWidth, s.ForeColor); }
    kalmor::Stift Stift_jetzt() const;
    void Endpunktstift();

    // Primitives in absolute world metres. Linie culls; Linie_immer draws whatever it
    // meets (the surface clips), for a line whose end a text continues from.
    void Linie(double R1, double H1, double R2, double H2);
    void Linie_immer(double R1, double H1, double R2, double H2);
    void Kreis(double R, double H, double r);
    // The filled end dot of radius Endpunktradius with the end-dot pen.
    void Endpunkt(double R, double H);
};

// The target of the map view: pic_brisko over the visible window.
Ebenenziel Ebenenziel_Bildschirm(platform::Zeichenflaeche& flaeche, const Core& core,
                                 const Hauptfensterzustand& zustand);

// --- observation lines (zeichne_linien.cpp) ------------------------------------------------
void Zeichne_Lagebeobachtungen(const Core& core, Ebenenziel& z);
void Zeichne_Beobachtungen(const Core& core, Ebenenziel& z);
void Zeichne_Lagebeobachtungen_Test(const Core& core, Ebenenziel& z);
void Zeichne_Beobachtungen_Test(const Core& core, Ebenenziel& z);
// The size of a distant-target name in world metres, as the plot view measures it.
struct Textgroesse_Welt {
    double w = 0, h = 0;
};
using Fernzielmass = std::function<Textgroesse_Welt(std::string_view Name)>;
// With `rahmen` (the plot view) every direction gets, in place of its rotated name, a
// frame of the name's size beside its outer end (width 5, black; the side on the
// direction is not drawn), also for an empty name.
void Zeichne_Orientierungsrichtungen(const Core& core, Ebenenziel& z, const Fernzielmass* rahmen = nullptr);

// The distance mark of a line around its middle M, square to it: the cross tick of a
// terrestrial distance (Linie_Strecke 1, length Q) or the X of a GPS line (2, size K);
// nothing for other kinds or coincident ends. Segments in world metres.
struct Strecke2D {
    double R1 = 0, H1 = 0, R2 = 0, H2 = 0;
};
struct Streckenmarke_Striche {
    int anzahl = 0;
    std::array<Strecke2D, 2> strich{};
};
Streckenmarke_Striche Streckenmarke(double R1, double H1, double R2, double H2, std::int32_t Linie_Strecke, double Q,
                                    double K);

// --- values, signatures, labels (zeichne_vektoren.cpp) --------------------------------------
void Zeichne_Vektoren(const Core& core, Ebenenziel& z, std::int16_t Ergebnisart);
void Zeichne_Restklaffungen_Test(const Core& core, Ebenenziel& z, std::int16_t Ergebnisart);
void Zeichne_Fehlerellipsen(const Core& core, Ebenenziel& z, std::int16_t Ergebnisart);
// One ellipse outline with the current pen: centre (R, H), semi-axes a, b in world
// metres, orientation t in gon (a along the bearing t, clockwise from grid north),
// as two arcs of 50 chords each.
void Zeichne_Ellipse(Ebenenziel& z, double R, double H, double a, double b, double t);
// Fill colours of the signatures by Punkt_Kennung 1 and -1.
inline constexpr Farbe kSignatur_Kennung_Plus = RGB(0, 127, 255);
inline constexpr Farbe kSignatur_Kennung_Minus = RGB(255, 0, 63);
// Minus_ohne_Fuellung: a -1 point is an outline only (the plot view in monochrome).
void Zeichne_Punktsignaturen(const Core& core, Ebenenziel& z, Farbe Fuellung_Plus = kSignatur_Kennung_Plus,
                             Farbe Fuellung_Minus = kSignatur_Kennung_Minus, bool Minus_ohne_Fuellung = false);
// The short point numbers of the last redraw by row, so that a redraw shortens and
// converts only the labels whose text changed.
struct Beschriftungsspeicher {
    std::vector<Text> Bezeichnung;
    std::vector<QString> Caption;
};
// The labels lbl_pubez(1..Anzahl_Punkte) of the map view (loaded to match the rows).
void Zeichne_Punktbezeichnungen(const Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez,
                                Beschriftungsspeicher* speicher = nullptr);

// The offset of a result row's vector tip from its point (world metres), as the vector
// layer draws it: kinds 1, 2 (Wert1, Wert2) x f; kinds 4..6 (epoch mm to the right,
// Wert3 x f); f = Vektormassstab / Grundrissfaktor / 100.
struct Versatz {
    double dR = 0, dH = 0;
};
Versatz Vektorversatz(const Punkt& p, int Ergebnisart, double Vektormassstab, double Grundrissfaktor);
// Top-left corner of a point label of height h at (R, H): the row's offsets, or the
// standard offsets when Punkt_Offset_Rechts is 0, in hundredths of the label height.
Versatz Bezeichnungsecke(double R, double H, double h, double Offset_Rechts, double Offset_Hoch, double stanplt,
                         double stanptp);

// --- numbering-district grid (zeichne_gitter.cpp) -------------------------------------------
// Builds the grid over the visible window (Ausschnitt) and draws it clipped to Rmin..Hmax;
// places the district labels of the window's lbl_nubez array and mirrors their state in
// the core's label pool.
// With `setzer` (the plot view) the layer places no label itself: it calls the setzer for
// every district whose lower-left node lies in the window and has a name, and the
// setzer returns whether it showed the label.
using Bezirkslabelsetzer = std::function<bool(std::size_t n, const Gitterknoten& knoten)>;
void Zeichne_Nummerierungsbezirke(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_nubez, double Rmin, double Rmax,
                                  double Hmin, double Hmax, const Bezirkslabelsetzer* setzer = nullptr);
// The caption of a district label: " " & name, for Gitterart 3 with the pieces
// 1-2, 5-6, 3-4, 7-8 of the name (pieces past its end are empty).
Text Bezirksbeschriftung(std::int32_t Gitterart, std::string_view Gitter_Name);

// --- administrative boundaries (zeichne_grenzen.cpp) ----------------------------------------
// Grenzebene of a level keyword (already in upper case); 0 for none.
int Grenzebene_von(std::string_view schluessel);
// The keyword at which reading stops for Verwaltungsgrenzen_Ebene 1..6; "" for 7 (and 0).
std::string_view Grenz_Stoppwort(std::int32_t Verwaltungsgrenzen_Ebene);

// The boundary file converted into the data's system: runs of segments, each run drawn
// with the pen of its level (or, for Ebene 0, with the pen in force).
struct Grenzlauf {
    int Ebene = 0;             // 1..7: set the pen of this level first; 0: keep the pen
    std::uint32_t erster = 0;  // index of its first point
    std::uint32_t anzahl = 0;  // points; anzahl - 1 segments
    double Rmin = 0, Hmin = 0, Rmax = 0, Hmax = 0;  // box of its points, for culling
};
struct Grenzzuege {
    std::vector<Grenzlauf> laeufe;
    std::vector<double> R, H;  // converted vertices, world metres of the data's system
};

// The session state of the boundary layer: the converted chains of the last file (so a
// redraw reads and converts nothing while nothing changed) and the reports already made.
class Grenzspeicher {
public:
    // What the converted chains depend on.
    struct Schluessel {
        std::string Pfad;
        std::uint64_t inode = 0, geraet = 0;
        std::int64_t mtime_ns = 0;
        std::uint64_t groesse = 0;
        std::int32_t Grenz_Ellipsoid = 0, Grenz_Abbildung = 0, Bezug_Ellipsoid = 0, Bezug_Abbildung = 0;
        std::int32_t Zone = 0, Verwaltungsgrenzen_Ebene = 0, Bezugssystem = 0;
        double dB = 0, mB = 0, dL = 0, mL = 0, Rot = 0;
        bool operator==(const Schluessel&) const = default;
    };

    // The chains for the current settings: from the cache, or read and converted now.
    // Nothing when the file is missing (silent) or cannot be read, or when the library
    // is missing (both reported once per path and session through the core's hooks).
    const Grenzzuege* Zuege(Core& core);

    // Counts for tests and the benchmark.
    long Anzahl_Lesungen() const { return lesungen_; }
    const std::set<std::string>& Gemeldet() const { return gemeldet_; }

private:
    void Melde(Core& core, const std::string& art, const std::string& pfad, const Text& text);
    bool gueltig_ = false;
    Schluessel schluessel_;
    Grenzzuege zuege_;
    long lesungen_ = 0;
    std::set<std::string> gemeldet_;
};

// Reads and converts the file (no cache), with the library's slots as the caller defined
// them (1 the data's system, 2 the file's). Returns false when it cannot be read.
bool Lies_Verwaltungsgrenzen(Core& core, const std::string& Pfad, std::int32_t Zone, Grenzzuege& zuege);

void Zeichne_Verwaltungsgrenzen(Core& core, Ebenenziel& z, Grenzspeicher& speicher);

// --- the map view ------------------------------------------------------------------------------
// The layers of the map view on pic_brisko, as Zeichne_Netz calls them.
class Bildschirmebenen : public Kartenebenen {
public:
    Bildschirmebenen(Core& core, Zeichenbereich& pic_brisko, const Hauptfensterzustand& zustand);
    void Zeichne_Verwaltungsgrenzen() override;
    void Zeichne_Nummerierungsbezirke() override;
    void Zeichne_Lagebeobachtungen() override;
    void Zeichne_Lagebeobachtungen_Test() override;
    void Zeichne_Orientierungsrichtungen() override;
    void Zeichne_Beobachtungen() override;
    void Zeichne_Beobachtungen_Test() override;
    void Zeichne_Punktsignaturen() override;
    void Zeichne_Vektoren(std::int16_t Ergebnisart) override;
    void Zeichne_Restklaffungen_Test(std::int16_t Ergebnisart) override;
    void Zeichne_Fehlerellipsen(std::int16_t Ergebnisart) override;
    void Zeichne_Punktbezeichnungen() override;

    Grenzspeicher& grenzen() { return grenzen_; }

private:
    Beschriftungsspeicher beschriftungen_;
    Ebenenziel Ziel() const;
    Core& core_;
    Zeichenbereich& pic_;
    const Hauptfensterzustand& zustand_;
    Grenzspeicher grenzen_;
};

} // namespace kalmor::hauptfenster
