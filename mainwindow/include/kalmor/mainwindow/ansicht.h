// The view window of the main window: the world rectangle `Ausschnitt` shown in the
// drawing area pic_brisko at one scale `Weltfaktor` (world metres per twip), the zoom
// and pan steps and the one-level undo record `Undo_Eintrag`. Pure arithmetic over the
// core's Ansichtszustand, so it is tested without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kalmor/programmzustand.h"

namespace kalmor::hauptfenster {

// A world rectangle in metres (easting R with zone prefix, northing H).
struct Weltfenster {
    double Rmin = 0;
    double Hmin = 0;
    double Rmax = 0;
    double Hmax = 0;
    double Breite() const { return Rmax - Rmin; }
    double Hoehe() const { return Hmax - Hmin; }
    bool operator==(const Weltfenster&) const = default;
};

// Smallest window side that is fitted: an extent collapsed to one position (a part of
// one point) is widened about its centre to this size, so Weltfaktor never becomes 0.
inline constexpr double Kleinstes_Fenster_m = 100.0;
// Zoom-out stops before a window grows beyond 1000 km across.
inline constexpr double Groesstes_Fenster_m = 1.0e6;
// Zoom in needs a window wider and higher than this (metres).
inline constexpr double Kleinster_Zoom_m = 10.0;
// A rubber band must span more than this in both directions (metres).
inline constexpr double Kleinstes_Gummiband_m = 5.0;

Weltfenster Ausschnitt_von(const Ansichtszustand& a);

// Fits the requested window into a drawing area of breite_twips x hoehe_twips and sets
// Ausschnitt_* and Weltfaktor. Modus 0 takes the window, modus 1 adds 1/20 of each range
// on every side. The axis with the larger metres per twip fills the area; the other is
// widened about its centre. A drawing area without width or height counts as one pixel,
// a collapsed window is widened to Kleinstes_Fenster_m, and a window that is not a
// rectangle at all (not finite, or the empty extent's sentinels) keeps the current one.
void Setze_Ausschnitt(Ansichtszustand& a, double Rmin, double Hmin, double Rmax, double Hmax, int Modus,
                      double breite_twips, double hoehe_twips);

// The zoom and pan windows; nothing when the command does nothing.
std::optional<Weltfenster> Vergroessert(const Weltfenster& w);   // "lupe_plus"
std::optional<Weltfenster> Verkleinert(const Weltfenster& w);    // "lupe_minus", Verkleinern (1/2)
Weltfenster Geschoben(const Weltfenster& w, int richtung_R, int richtung_H);   // by a third
// The rubber band's window, whichever corner it started from; nothing when too small.
std::optional<Weltfenster> Gummibandfenster(double R1, double H1, double R2, double H2);

// The one-level undo of the main window.
struct Undo_Eintrag {
    std::int32_t Undo_Art = 0;     // 0 nothing, 1 point label, 2 district label, 3 plotter origin, 4 zoom in, 5 zoom out
    std::int64_t Undo_Index = 0;
    double Undo_Wert1 = 0;
    double Undo_Wert2 = 0;
    double Undo_Wert3 = 0;
    double Undo_Wert4 = 0;
};

} // namespace kalmor::hauptfenster
