// Plan scale, sheet size and drawing extent of the current part
// (Seitengeometrie, Legendenblock, Ausdehnung, Massstabsliste).
//
// The plot-layout and extent procedures add their state here.
#pragma once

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

struct Seitenlayout {
    Seitengeometrie seite;
    Ausdehnung ausdehnung;
};

}  // namespace kalmor
