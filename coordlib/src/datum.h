// Geocentric coordinates on a slot's ellipsoid (`GEOGEZ`), the two fixed datum
// shifts of geographic coordinates (`ED50DHDN`, `ETRSDHDN`) and the degree formats
// (`GEODIG` degrees and minutes, `GEODIM` degrees, minutes and seconds).
//
// The datum shifts are fixed approximations, not standards: ED 50 -> DHDN is a
// constant 1.9" north, 1.2" west; ETRS 89 <-> DHDN an affine model about latitude
// 50 degrees (shift, scale per degree and rotation) whose reverse direction uses
// the negated parameters, so a round trip leaves about 0.0005".
#ifndef DORVALIX_DATUM_H
#define DORVALIX_DATUM_H

#include "systeme.h"

#include <cstdint>

namespace dorvalix {

struct Geozentrisch {
    double X, Y, Z; // metres
};

struct Ellipsoidisch {
    double Breite; // degrees
    double Laenge; // degrees
    double Hoehe;  // ellipsoidal height, metres
};

// `GEOGEZ` forward (geographic -> geocentric). Needs the ellipsoid half of the slot.
Geozentrisch GEOGEZ_vorwaerts(const Koordinatensystem& System, double Breite, double Laenge, double Hoehe);

// `GEOGEZ` inverse, closed form without iteration (Bowring-type start, one
// correction; well below a millimetre near the surface). On the polar axis
// (X = Y = 0) it gives latitude +-90, longitude 0, height |Z| - b.
// `status` 1 when X^2 + Y^2 + Z^2 < 1e-6 (the centre): only `Laenge` carries a value.
struct GEOGEZ_Ergebnis {
    Ellipsoidisch Punkt;
    int32_t status;
};
GEOGEZ_Ergebnis GEOGEZ_rueckwaerts(const Koordinatensystem& System, double X, double Y, double Z);

// Exported forms on the table: Fehlercode 1 (Systemnummer outside 1..10 or the slot's
// ellipsoid not defined), for GEZGEG 7 at the centre, else 0.
struct GEGGEZ_Ergebnis {
    int32_t Fehlercode;
    Geozentrisch Punkt;
};
GEGGEZ_Ergebnis GEGGEZ(const Systemtabelle& Tabelle, int32_t Systemnummer, double Breite, double Laenge,
                       double Hoehe);
struct GEZGEG_Ergebnis {
    int32_t Fehlercode;
    Ellipsoidisch Punkt; // Fehlercode 7: only Punkt.Laenge is meaningful
};
GEZGEG_Ergebnis GEZGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double X, double Y, double Z);

// `ED50DHDN` and `ETRSDHDN`: direction 1 reads the first datum and gives DHDN,
// direction 2 the reverse. (Other directions: the exports do nothing.)
struct Breite_Laenge {
    double Breite; // degrees
    double Laenge; // degrees
};
Breite_Laenge ED50DHDN(double Breite, double Laenge, int32_t Richtung);
Breite_Laenge ETRSDHDN(double Breite, double Laenge, int32_t Richtung);

// Degree formats. The sign of a value lives in its whole degrees only; minutes and
// seconds come out non-negative. Latitude always goes through N (no clamping);
// longitude through N for modes <= 2 and P for 3 and 4.
struct Grad_Minuten {
    int32_t Grad;
    double Minuten;
};
struct Grad_Minuten_Sekunden {
    int32_t Grad;
    int32_t Minuten;
    double Sekunden;
};
enum class Laengenbereich { N_180, P_360 };

// Split: a non-finite value gives 0 degrees and NaN minutes (resp. 0 minutes, NaN seconds).
Grad_Minuten GEODIG_zerlegen(double Wert, Laengenbereich Bereich);
double GEODIG_zusammensetzen(int32_t Grad, double Minuten, Laengenbereich Bereich);
Grad_Minuten_Sekunden GEODIM_zerlegen(double Wert, Laengenbereich Bereich);
double GEODIM_zusammensetzen(int32_t Grad, int32_t Minuten, double Sekunden, Laengenbereich Bereich);

} // namespace dorvalix

#endif
