// The coordinate-system slots of libdorvalix: the `Systemtabelle` of ten
// `Koordinatensystem` slots, each an ellipsoid half (axes and the series
// coefficients derived from them) and a projection half (transverse Mercator
// strips with zone number, false easting/northing and central scale).
//
// The two halves are written separately (`ELLPAR`, `ABBPAR`) and each carries
// its own defined flag: a conversion on a slot whose needed half was never
// written must fail instead of dividing by the zeros of an empty slot.
//
// Angles inside the library are radians; they enter and leave in decimal
// degrees, converted with `rho`. Lengths are metres.
#ifndef DORVALIX_SYSTEME_H
#define DORVALIX_SYSTEME_H

#include <array>
#include <cmath>
#include <cstdint>

namespace dorvalix {

// 180/pi as the library has always used it (divide on entry, multiply on exit).
inline constexpr double rho = 57.29577951308232;

inline constexpr int32_t Anzahl_Systeme = 10;

// `Ellipsoidcode`: 1 Bessel, 2 Hayford, 3 WGS 72, 4 GRS 80, 5 Krassowsky;
// -1 takes a and b from the caller (only the undulation reader does that).
inline constexpr int32_t Ellipsoidcode_Bessel = 1;
inline constexpr int32_t Ellipsoidcode_GRS80 = 4;
inline constexpr int32_t Ellipsoidcode_frei = -1;
// `Abbildungscode`: 1 Gauss-Krueger 3-degree strips, 2 UTM 6-degree zones,
// -1 six values from the caller (undulation reader only).
inline constexpr int32_t Abbildungscode_Gauss_Krueger = 1;
inline constexpr int32_t Abbildungscode_UTM = 2;
inline constexpr int32_t Abbildungscode_frei = -1;

// The six `Abbildungsparameter` in the order in which a caller gives them.
struct Abbildungsparameter {
    double Abb_Streifenbreite = 0.0;     // strip width, degrees
    double Abb_Mittelmeridian = 0.0;     // central meridian of zone 1, degrees
    double Abb_Zonenfaktor = 0.0;        // metres per zone number in the Rechtswert
    double Abb_Rechtswertzuschlag = 0.0; // false easting = half strip width for the limit test, m
    double Abb_Hochwertzuschlag = 0.0;   // false northing, m
    double Abb_Massstab = 0.0;           // scale on the central meridian
};

struct Koordinatensystem {
    // Ellipsoidparameter
    double Ell_a = 0.0;         // semi-major axis
    double Ell_b = 0.0;         // semi-minor axis
    double Ell_c = 0.0;         // polar radius of curvature a*a/b
    double Ell_e2 = 0.0;        // first eccentricity squared
    double Ell_e2_strich = 0.0; // second eccentricity squared
    // Meridianbogenkoeffizienten: G(phi) = c (E0 phi + E2 sin 2phi + ... + E10 sin 10phi)
    double E0 = 0.0, E2 = 0.0, E4 = 0.0, E6 = 0.0, E8 = 0.0, E10 = 0.0;
    // Fusspunktkoeffizienten: phi_f = s + F2 sin 2s + ... + F10 sin 10s
    double F2 = 0.0, F4 = 0.0, F6 = 0.0, F8 = 0.0, F10 = 0.0;
    // Reciprocals of the divisors of the grid -> geographic direction, written with their
    // half, so that every point multiplies instead of divides.
    double Kehrwert_c = 0.0;          // 1 / Ell_c
    double Kehrwert_cE0 = 0.0;        // 1 / (Ell_c E0), rectifying latitude per metre
    Abbildungsparameter Abbildung;
    double Kehrwert_Massstab = 0.0;   // 1 / Abb_Massstab

    bool Ellipsoid_definiert = false;
    bool Abbildung_definiert = false;

    bool definiert() const { return Ellipsoid_definiert && Abbildung_definiert; }
};

// Ten slots, addressed by `Systemnummer` 1..10 as at the exported interface.
class Systemtabelle {
public:
    static bool gueltig(int32_t Systemnummer) { return Systemnummer >= 1 && Systemnummer <= Anzahl_Systeme; }
    // Precondition: gueltig(Systemnummer).
    Koordinatensystem& System(int32_t Systemnummer) { return slots_[static_cast<std::size_t>(Systemnummer - 1)]; }
    const Koordinatensystem& System(int32_t Systemnummer) const
    {
        return slots_[static_cast<std::size_t>(Systemnummer - 1)];
    }

private:
    std::array<Koordinatensystem, Anzahl_Systeme> slots_{};
};

// The process-wide table behind the exports (the one state the interface declares).
Systemtabelle& Systeme();

// Writes the ellipsoid half of a slot: a and b from the table for codes 1..5, or the
// caller's a and b for code -1 (finite, 0 < b <= a), then the derived fields.
// Returns false and leaves the slot unchanged for any other code or unusable axes.
bool ELLPAR(Koordinatensystem& System, int32_t Ellipsoidcode, double a = 0.0, double b = 0.0);

// Writes the projection half of a slot from the table (codes 1, 2) or from the caller's
// six values (code -1: finite, strip width, zone factor and scale > 0, false easting >= 0).
// Returns false and leaves the slot unchanged otherwise.
bool ABBPAR(Koordinatensystem& System, int32_t Abbildungscode, const Abbildungsparameter& Werte = {});

// `DEFSYSTEM`: both halves at once. Fehlercode 1 (Systemnummer outside 1..10),
// 2 (Ellipsoidcode outside 1..5), 3 (Abbildungscode outside 1..2), tested in that
// order; on an error the slot keeps its contents. 0 on success.
int32_t DEFSYSTEM(Systemtabelle& Tabelle, int32_t Systemnummer, int32_t Ellipsoidcode, int32_t Abbildungscode);

// Radii of curvature at latitude phi (radians).
struct Kruemmung {
    double eta2; // e'^2 cos^2 phi
    double M;    // meridian radius
    double N;    // prime-vertical radius
    double R;    // Gaussian mean radius
};
Kruemmung ELLRAD(const Koordinatensystem& System, double phi);

// Longitude normalisations with a floored remainder, so that they stay in range for
// any finite input (where L + 1260 resp. x + 1440 is not negative they equal
// mod(L + 1260, 360) - 180 resp. mod(x + 1440, 360) exactly).
// N: [-180, 180); P: [0, 360). Non-finite input gives NaN.
namespace detail {
double Rest_360_gross(double v); // fmod-based, for huge or non-finite v

// Floored remainder modulo 360. For 0 <= v < 1e15 the subtraction v - 360 k is exact
// (v is a multiple of its ulp <= 1/8, the result smaller than v), so this equals fmod
// there, without its cost on the hot path of every conversion.
inline double Rest_360(double v)
{
    if (v >= 0.0 && v < 360.0)
        return v;
    if (!(std::fabs(v) < 1e15))
        return Rest_360_gross(v);
    double r = v - 360.0 * static_cast<double>(static_cast<int64_t>(v * (1.0 / 360.0)));
    if (r >= 360.0) // the quotient may round by one either way
        r -= 360.0;
    if (r < 0.0) {
        r += 360.0;
        if (r >= 360.0) // a tiny negative remainder rounds up to the modulus
            r = 0.0;
    }
    return r;
}
} // namespace detail

inline double Normiere_N(double L) { return detail::Rest_360(L + 1260.0) - 180.0; }
inline double Normiere_P(double x) { return detail::Rest_360(x + 1440.0); }

} // namespace dorvalix

#endif
