#include "systeme.h"

#include <limits>

namespace dorvalix {

namespace {

// Axes of the selectable ellipsoids. b is a times the stored factor 1 - f, except for
// WGS 72, whose b is given directly. These are the library's own constants: the GRS 80
// b below differs from the standard 6356752.314140 m by 0.76 mm.
struct Ellipsoidzeile {
    double a;
    double Faktor_b; // b = a * Faktor_b, or 0 when b_direkt is used
    double b_direkt;
};
const std::array<Ellipsoidzeile, 5> Ellipsoidtabelle{{
    {6377397.155, 0.9966572268183839, 0.0}, // 1 Bessel
    {6378388.0, 0.9966329966329966, 0.0},   // 2 Hayford (International 1924)
    {6378135.0, 0.0, 6356750.52},           // 3 WGS 72
    {6378137.0, 0.9966471894375826, 0.0},   // 4 GRS 80
    {6378245.0, 0.9966476701307408, 0.0},   // 5 Krassowsky
}};

// Projection rows: Gauss-Krueger 3-degree strips (zone k at 3k degrees), UTM 6-degree
// zones (zone k at 6k - 183 degrees, scale 0.9996, no southern false northing).
const std::array<Abbildungsparameter, 2> Abbildungstabelle{{
    {3.0, 3.0, 1000000.0, 500000.0, 0.0, 1.0},
    {6.0, -177.0, 1000000.0, 500000.0, 0.0, 0.9996},
}};

bool endlich(const Abbildungsparameter& w)
{
    return std::isfinite(w.Abb_Streifenbreite) && std::isfinite(w.Abb_Mittelmeridian) &&
           std::isfinite(w.Abb_Zonenfaktor) && std::isfinite(w.Abb_Rechtswertzuschlag) &&
           std::isfinite(w.Abb_Hochwertzuschlag) && std::isfinite(w.Abb_Massstab);
}

} // namespace

Systemtabelle& Systeme()
{
    static Systemtabelle tabelle;
    return tabelle;
}

double detail::Rest_360_gross(double v)
{
    if (!std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    double r = std::fmod(v, 360.0); // exact
    if (r < 0.0) {
        r += 360.0;
        if (r >= 360.0)
            r = 0.0;
    }
    return r;
}

bool ELLPAR(Koordinatensystem& System, int32_t Ellipsoidcode, double a, double b)
{
    if (Ellipsoidcode >= 1 && Ellipsoidcode <= 5) {
        const Ellipsoidzeile& z = Ellipsoidtabelle[static_cast<std::size_t>(Ellipsoidcode - 1)];
        a = z.a;
        b = z.b_direkt != 0.0 ? z.b_direkt : z.a * z.Faktor_b;
    } else if (Ellipsoidcode == Ellipsoidcode_frei) {
        if (!(std::isfinite(a) && std::isfinite(b) && b > 0.0 && b <= a))
            return false;
    } else {
        return false;
    }

    Koordinatensystem& s = System;
    s.Ell_a = a;
    s.Ell_b = b;
    s.Ell_c = a * a / b;
    s.Ell_e2 = 1.0 - b / s.Ell_c;
    s.Ell_e2_strich = s.Ell_c / b - 1.0;

    // Series in p = e'^2 for the meridian arc (E) and its inverse, the footpoint
    // latitude (F); each term power * numerator / denominator, summed left to right.
    const double p = s.Ell_e2_strich;
    const double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
    s.E0 = 1.0 - p * 3.0 / 4.0 + p2 * 45.0 / 64.0 - p3 * 175.0 / 256.0 + p4 * 11025.0 / 16384.0 -
           p5 * 43659.0 / 65536.0;
    s.E2 = -p * 3.0 / 8.0 + p2 * 15.0 / 32.0 - p3 * 525.0 / 1024.0 + p4 * 2205.0 / 4096.0 -
           p5 * 72765.0 / 131072.0;
    s.E4 = p2 * 15.0 / 256.0 - p3 * 105.0 / 1024.0 + p4 * 2205.0 / 16384.0 - p5 * 10395.0 / 65536.0;
    s.E6 = -p3 * 35.0 / 3072.0 + p4 * 315.0 / 12288.0 - p5 * 31185.0 / 786432.0;
    s.E8 = p4 * 315.0 / 131072.0 - p5 * 3465.0 / 524288.0;
    s.E10 = -p5 * 693.0 / 1310720.0;
    s.F2 = p * 3.0 / 8.0 - p2 * 3.0 / 16.0 + p3 * 213.0 / 2048.0 - p4 * 255.0 / 4096.0;
    s.F4 = p2 * 21.0 / 256.0 - p3 * 21.0 / 256.0 + p4 * 533.0 / 8192.0;
    s.F6 = p3 * 151.0 / 6144.0 - p4 * 453.0 / 12288.0;
    s.F8 = 0.0;
    s.F10 = 0.0;
    s.Kehrwert_c = 1.0 / s.Ell_c;
    s.Kehrwert_cE0 = 1.0 / (s.Ell_c * s.E0);
    s.Ellipsoid_definiert = true;
    return true;
}

bool ABBPAR(Koordinatensystem& System, int32_t Abbildungscode, const Abbildungsparameter& Werte)
{
    if (Abbildungscode == Abbildungscode_Gauss_Krueger || Abbildungscode == Abbildungscode_UTM) {
        System.Abbildung = Abbildungstabelle[static_cast<std::size_t>(Abbildungscode - 1)];
    } else if (Abbildungscode == Abbildungscode_frei) {
        // Strip width, zone factor and scale are divisors in the grid conversions.
        if (!(endlich(Werte) && Werte.Abb_Streifenbreite > 0.0 && Werte.Abb_Zonenfaktor > 0.0 &&
              Werte.Abb_Massstab > 0.0 && Werte.Abb_Rechtswertzuschlag >= 0.0))
            return false;
        System.Abbildung = Werte;
    } else {
        return false;
    }
    System.Kehrwert_Massstab = 1.0 / System.Abbildung.Abb_Massstab;
    System.Abbildung_definiert = true;
    return true;
}

int32_t DEFSYSTEM(Systemtabelle& Tabelle, int32_t Systemnummer, int32_t Ellipsoidcode, int32_t Abbildungscode)
{
    if (!Systemtabelle::gueltig(Systemnummer))
        return 1;
    if (Ellipsoidcode < 1 || Ellipsoidcode > 5)
        return 2;
    if (Abbildungscode < 1 || Abbildungscode > 2)
        return 3;
    Koordinatensystem& s = Tabelle.System(Systemnummer);
    ELLPAR(s, Ellipsoidcode);
    ABBPAR(s, Abbildungscode);
    return 0;
}

Kruemmung ELLRAD(const Koordinatensystem& System, double phi)
{
    const double c = std::cos(phi);
    const double eta2 = c * System.Ell_e2_strich * c;
    const double V2 = 1.0 + eta2;
    const double V = std::sqrt(V2);
    const double N = System.Ell_c / V;
    return {eta2, N / V2, N, System.Ell_c / V2};
}

} // namespace dorvalix
