// Transverse Mercator on a slot of the `Systemtabelle` and the grid conversions
// with zones (Gauss-Krueger 3-degree strips, UTM 6-degree zones).
//
// `GEOGKK` is the unscaled kernel (plane y east of the central meridian, x north,
// no false easting, no zone): a Gauss-Krueger series about a spherical
// transverse Mercator on the prime-vertical radius, with ellipsoidal corrections to
// fifth order in the longitude difference. Against the exact projection (PROJ's
// Poder/Engsager tmerc on the same axes) it keeps 0.5 mm within 3 degrees of the central
// meridian (about 0.1 mm over Germany), 2 mm to 4.5 and 1 cm to 6 degrees; forward and
// inverse agree to 1e-5 arc seconds within 3 degrees and 5e-5" up to the strip limit
// (the footpoint series ends at its sixth-order term). Each direction costs one sincos
// per angle and a recurrence for the multiple angles; inside a strip the inverse replaces
// exp, asin and atan2 by their short series and divides once, by the reciprocals of the
// slot's constants otherwise. Convergence and scale are computed only when asked for.
// `GKKABB` adds zone, false easting/northing and central scale; `GEOABB` ties a
// longitude to a zone. The conversion entry points chain the three.
#ifndef DORVALIX_GAUSS_KRUEGER_H
#define DORVALIX_GAUSS_KRUEGER_H

#include "systeme.h"

#include <cstdint>
#include <optional>

namespace dorvalix {

struct Ebenenpunkt {
    double y; // unscaled easting from the central meridian, m
    double x; // unscaled northing from the equator, m
};

struct Geographischer_Punkt {
    double Breite; // degrees
    double Laenge; // degrees (relative or absolute, as the function says)
};

// Meridian convergence (radians) and point scale, computed only when asked for.
struct Konvergenz_und_Massstab {
    double gamma;
    double m;
};

// `GEOGKK` forward: latitude and longitude relative to the central meridian (degrees)
// to the unscaled plane. Needs the ellipsoid half of the slot.
Ebenenpunkt GEOGKK_vorwaerts(const Koordinatensystem& System, double Breite, double Laenge_relativ,
                             Konvergenz_und_Massstab* Zusatz = nullptr);
// `GEOGKK` inverse: unscaled plane to latitude and relative longitude (degrees).
Geographischer_Punkt GEOGKK_rueckwaerts(const Koordinatensystem& System, double y, double x,
                                        Konvergenz_und_Massstab* Zusatz = nullptr);

// `GKKABB` grid -> plane (modes <= 0). With no Zonennummer given (mode < 0) the zone is
// taken from the Rechtswert (rounded down, so negative Rechtswerte west of zone 0 keep
// their zone; 0 when that is not a finite number in range). `status` 0 inside the strip, 1 at or beyond its limit or for non-finite input.
struct Ebene_im_Streifen {
    double y;
    double x;
    int32_t Zonennummer;
    int32_t status;
};
Ebene_im_Streifen GKKABB_Gitter_zu_Ebene(const Koordinatensystem& System, double Rechtswert, double Hochwert,
                                         std::optional<int32_t> Zonennummer);

// `GKKABB` plane -> grid (mode > 0); status as above for the output side.
struct Gitterpunkt {
    double Rechtswert;
    double Hochwert;
    int32_t status;
};
Gitterpunkt GKKABB_Ebene_zu_Gitter(const Koordinatensystem& System, double y, double x, int32_t Zonennummer);

// `GEOABB`: relative longitude in a zone -> absolute longitude in [-180, 180) (mode < 0).
double GEOABB_absolut(const Koordinatensystem& System, double Laenge_relativ, int32_t Zonennummer);
// `GEOABB` mode 0: absolute longitude -> relative to the given zone, in [-180, 180).
double GEOABB_relativ(const Koordinatensystem& System, double Laenge_absolut, int32_t Zonennummer);
// `GEOABB` mode > 0: zone chosen from the longitude (halves rounded away from zero: east
// where zone numbers are positive, west where they are negative, as Gauss-Krueger zone
// numbers are west of Greenwich), then relative.
// A non-finite longitude gives zone 0 and a NaN relative longitude.
struct Zone_und_Laenge {
    int32_t Zonennummer;
    double Laenge_relativ;
};
Zone_und_Laenge GEOABB_Zone_waehlen(const Koordinatensystem& System, double Laenge_absolut);

// The conversion entry points on the table. Fehlercode as exported: 1 Systemnummer
// outside 1..10 or the slot not defined, 4 Modus not allowed, 5 input beyond the strip
// limit, 6 output beyond the strip limit, 0 success. After 1 and 4 the other fields
// carry nothing.

// grid -> geographic; Modus 0 (zone given) or -1 (zone from the Rechtswert, returned).
struct GKGGEG_Ergebnis {
    int32_t Fehlercode;
    int32_t Zonennummer;
    double Breite;
    double Laenge;
};
GKGGEG_Ergebnis GKGGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert,
                       int32_t Zonennummer, int32_t Modus);

// geographic -> grid; Modus 2 (zone chosen from the longitude, returned) or 3 (zone given).
struct GEGGKO_Ergebnis {
    int32_t Fehlercode;
    int32_t Zonennummer;
    double Rechtswert;
    double Hochwert;
};
GEGGKO_Ergebnis GEGGKO(const Systemtabelle& Tabelle, int32_t Systemnummer, double Breite, double Laenge,
                       int32_t Zonennummer, int32_t Modus);

// grid -> geographic with the zone from the Rechtswert (not returned).
struct GKOGEG_Ergebnis {
    int32_t Fehlercode;
    double Breite;
    double Laenge;
};
GKOGEG_Ergebnis GKOGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert);

// grid point into another zone of the same system, Modus -1..3.
struct GKOMER_Ergebnis {
    int32_t Fehlercode;
    int32_t Zonennummer;
    bool Zone_geschrieben; // false for Modus 3 (the zone was an input)
    double Rechtswert_neu;
    double Hochwert_neu;
    bool neu_geschrieben; // false for Modus 0
};
GKOMER_Ergebnis GKOMER(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert,
                       int32_t Zonennummer, int32_t Modus);

} // namespace dorvalix

#endif
