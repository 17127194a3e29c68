// Plan scale, sheet size and drawing extent of the current part
// (Seitengeometrie, Legendenblock, Ausdehnung, Massstabsliste).
//
// The plot-layout and extent procedures add their state here.
#pragma once

#include <cstdint>
#include <vector>

#include "kalmor/text.h"

namespace kalmor {

// Usable sheet and margins, metres on paper; written by Bestimme_Blattgroesse.
struct Seitengeometrie {
    double Blattbreite = 0;
    double Blatthoehe = 0;
    double Rand_links = 0;
    double Rand_oben = 0;
    double Rand_rechts = 0;
    double Rand_unten = 0;
};

// The extent of everything drawn at the current plan scale, world metres;
// an empty extent starts at 9.99E20 (minimum) and -9.99E20 (maximum).
struct Ausdehnung {
    double Rmin = 9.99E20;
    double Hmin = 9.99E20;
    double Rmax = -9.99E20;
    double Hmax = -9.99E20;
};

// The rectangle of the legend block in one corner of the sheet division,
// world metres; written by Berechne_Legendenblock.
struct Legendenblock {
    double Legende_Rmin = 0;
    double Legende_Hmin = 0;
    double Legende_Rmax = 0;
    double Legende_Hmax = 0;
};

// The 25 standard plan scales, smallest scale first (index 0 "5 000 000",
// index Massstabsliste_Max "100"); Fuelle_Massstabsliste writes the same.
inline constexpr int Massstabsliste_Max = 24;
// Sheets across or up are never counted beyond this: a print job stays finite
// and a count always fits the 16-bit fields of the windows and the file.
inline constexpr std::int32_t kBlaetter_Hoechstzahl = 999;
std::vector<Text> Standard_Massstabsliste();

struct Seitenlayout {
    Seitengeometrie seite;
    Ausdehnung ausdehnung;
    Legendenblock legende;
    std::vector<Text> Massstabsliste = Standard_Massstabsliste();  // indices 0 .. Massstabsliste_Max

    // Sheets across and up that the drawing needs from the plotter origin at
    // the current scale (at least 1, at most kBlaetter_Hoechstzahl).
    std::int32_t Blaetter_Rechts_Auto = 1;
    std::int32_t Blaetter_Hoch_Auto = 1;
    // The last layout cut a sheet count to kBlaetter_Hoechstzahl; the print
    // job tells the user once before it prints (Melde_Blattbegrenzung).
    bool Blaetter_begrenzt = false;
};

}  // namespace kalmor
