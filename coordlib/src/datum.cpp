#include "datum.h"

#include <limits>

namespace dorvalix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Centre test of the inverse: X^2 + Y^2 + Z^2 below this (m^2) has no direction.
constexpr double Mittelpunktsgrenze = 1e-6;
// Below this p^2 (m^2) the point is on the polar axis for the closed form, which
// divides by p; points this close give latitude +-90 to far better than 1e-9".
constexpr double Achsengrenze = 1e-200;

// ED 50 -> DHDN: 1.9" in latitude, 1.2" in longitude, in degrees.
constexpr double ED50_Breitenshift = 0.0005277777777777777;
constexpr double ED50_Laengenshift = 0.0003333333333333333;

// ETRS 89 <-> DHDN about latitude 50 degrees: 4.169" latitude shift, -0.913" longitude
// shift, 0.3902"/degree and 0.5257"/degree scale terms, rotation 0.0949" (in radians
// here); direction 2 uses the same parameters negated, not the exact inverse.
struct ETRS_Parameter {
    double k1; // latitude scale
    double k2; // longitude scale
    double r;  // rotation
    double c;  // latitude at 50 degrees after the shift
    double d;  // longitude shift term, signed
};
constexpr double ETRS_Bezugsbreite = 50.0;
constexpr ETRS_Parameter ETRS_nach_DHDN{1.0001083888888889, 1.0001460277777778, 4.6008816938673064e-7,
                                        50.00115805559688, -0.0002536111076672872};
constexpr ETRS_Parameter DHDN_nach_ETRS{0.9998916111111111, 0.9998539722222223, -4.6008816938673064e-7,
                                        49.99884194440312, +0.0002536111076672872};

double Bereich(double x, Laengenbereich b)
{
    return b == Laengenbereich::N_180 ? Normiere_N(x) : Normiere_P(x);
}

// Composes |G| + rest with the sign of the whole degrees (the only place a sign lives).
double Mit_Gradvorzeichen(int32_t Grad, double Gradanteil)
{
    const double x = std::fabs(std::fabs(static_cast<double>(Grad)) + Gradanteil);
    return Grad < 0 ? -x : x;
}

} // namespace

Geozentrisch GEOGEZ_vorwaerts(const Koordinatensystem& System, double Breite, double Laenge, double Hoehe)
{
    const double phi = Breite / rho;
    const double lam = Laenge / rho;
    const double sphi = std::sin(phi);
    const double cphi = std::cos(phi);
    const double W = std::sqrt(1.0 - System.Ell_e2 * sphi * sphi);
    const double N = System.Ell_a / W;
    return {(N + Hoehe) * cphi * std::cos(lam), (N + Hoehe) * cphi * std::sin(lam),
            ((1.0 - System.Ell_e2) * N + Hoehe) * sphi};
}

GEOGEZ_Ergebnis GEOGEZ_rueckwaerts(const Koordinatensystem& System, double X, double Y, double Z)
{
    const double a = System.Ell_a;
    const double b = System.Ell_b;
    const double e2 = System.Ell_e2;

    GEOGEZ_Ergebnis r{{NaN, NaN, NaN}, 0};
    const double p2 = X * X + Y * Y;
    const double r2 = p2 + Z * Z;
    r.Punkt.Laenge = p2 < Achsengrenze ? 0.0 : std::atan2(Y, X) * rho;
    if (r2 < Mittelpunktsgrenze) {
        r.status = 1;
        return r;
    }
    if (p2 < Achsengrenze) {
        r.Punkt.Breite = Z >= 0.0 ? 90.0 : -90.0;
        r.Punkt.Hoehe = std::fabs(Z) - b;
        return r;
    }
    const double p = std::sqrt(p2);
    const double rr = std::sqrt(r2);

    const double h0 = (rr - a) + (a - b) * Z * Z / r2;
    const double ah = a + h0;
    const double bh = b + h0;
    const double ah2 = ah * ah;
    const double tan0 = ah2 * Z / (bh * bh * p) * (1.0 + 0.25 * e2 * e2 * a * h0 * (Z * Z - p2) / (ah2 * ah2));
    const double cos0 = std::sqrt(1.0 / (1.0 + tan0 * tan0));
    const double sin0 = tan0 * cos0;

    const double U = ((p - h0 * cos0) / a) * ((p - h0 * cos0) / a);
    const double V = ((Z - h0 * sin0) / b) * ((Z - h0 * sin0) / b);
    const double h = h0 + 0.5 * (U + V - 1.0) / (U / a + V / b);
    r.Punkt.Hoehe = h;
    r.Punkt.Breite = std::atan((a * a) / (b * b) * (Z - e2 * h * sin0) / p) * rho;
    return r;
}

GEGGEZ_Ergebnis GEGGEZ(const Systemtabelle& Tabelle, int32_t Systemnummer, double Breite, double Laenge,
                       double Hoehe)
{
    if (!Systemtabelle::gueltig(Systemnummer) || !Tabelle.System(Systemnummer).Ellipsoid_definiert)
        return {1, {0.0, 0.0, 0.0}};
    return {0, GEOGEZ_vorwaerts(Tabelle.System(Systemnummer), Breite, Laenge, Hoehe)};
}

GEZGEG_Ergebnis GEZGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double X, double Y, double Z)
{
    if (!Systemtabelle::gueltig(Systemnummer) || !Tabelle.System(Systemnummer).Ellipsoid_definiert)
        return {1, {0.0, 0.0, 0.0}};
    const GEOGEZ_Ergebnis g = GEOGEZ_rueckwaerts(Tabelle.System(Systemnummer), X, Y, Z);
    return {g.status == 0 ? 0 : 7, g.Punkt};
}

Breite_Laenge ED50DHDN(double Breite, double Laenge, int32_t Richtung)
{
    if (Richtung == 1)
        return {Breite + ED50_Breitenshift, Laenge - ED50_Laengenshift};
    return {Breite - ED50_Breitenshift, Laenge + ED50_Laengenshift};
}

Breite_Laenge ETRSDHDN(double Breite, double Laenge, int32_t Richtung)
{
    const ETRS_Parameter& k = Richtung == 1 ? ETRS_nach_DHDN : DHDN_nach_ETRS;
    const double dB = Breite - ETRS_Bezugsbreite;
    return {(dB * k.k1 + k.c) - Laenge * k.k2 * k.r, (dB * k.k1 * k.r + k.d) + Laenge * k.k2};
}

Grad_Minuten GEODIG_zerlegen(double Wert, Laengenbereich b)
{
    const double v = Bereich(Wert, b);
    if (!std::isfinite(v))
        return {0, NaN};
    const int32_t G = static_cast<int32_t>(v); // |v| <= 360
    return {G, (std::fabs(v) - std::fabs(static_cast<double>(G))) * 60.0};
}

double GEODIG_zusammensetzen(int32_t Grad, double Minuten, Laengenbereich b)
{
    return Bereich(Mit_Gradvorzeichen(Grad, Minuten / 60.0), b);
}

Grad_Minuten_Sekunden GEODIM_zerlegen(double Wert, Laengenbereich b)
{
    const double v = Bereich(Wert, b);
    if (!std::isfinite(v))
        return {0, 0, NaN};
    const int32_t G = static_cast<int32_t>(v);
    const double m = (std::fabs(v) - std::fabs(static_cast<double>(G))) * 60.0; // in [0, 60)
    const int32_t M = static_cast<int32_t>(m);
    return {G, M, (m - M) * 60.0};
}

double GEODIM_zusammensetzen(int32_t Grad, int32_t Minuten, double Sekunden, Laengenbereich b)
{
    return Bereich(Mit_Gradvorzeichen(Grad, (static_cast<double>(Minuten) + Sekunden / 60.0) / 60.0), b);
}

} // namespace dorvalix
