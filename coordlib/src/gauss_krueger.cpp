#include "gauss_krueger.h"

#include <limits>

namespace dorvalix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Largest zone number we let a double become; beyond it the Rechtswert is no grid
// coordinate and truncating it to int32 would be undefined.
constexpr double Groesste_Zonennummer = 1.0e9;

// The zone whose band [zone, zone + 1) x Abb_Zonenfaktor holds the Rechtswert: rounded
// down, so that the negative Rechtswerte of zones west of zone 0 (zone -1 lies in
// -1000000..0) keep their zone; for zones from 0 east this is the truncation.
int32_t Zone_aus_Quotient(double z)
{
    if (!(std::fabs(z) < Groesste_Zonennummer)) // also false for NaN
        return 0;
    return static_cast<int32_t>(std::floor(z));
}

// Reciprocals for the Taylor series (multiplications instead of divisions).
constexpr double k3 = 1.0 / 3.0, k5 = 1.0 / 5.0, k6 = 1.0 / 6.0, k7 = 1.0 / 7.0, k9 = 1.0 / 9.0;
constexpr double k11 = 1.0 / 11.0, k12 = 1.0 / 12.0, k20 = 1.0 / 20.0, k30 = 1.0 / 30.0, k42 = 1.0 / 42.0;
constexpr double k56 = 1.0 / 56.0, k60 = 1.0 / 60.0, k72 = 1.0 / 72.0, k90 = 1.0 / 90.0, k110 = 1.0 / 110.0;
constexpr double k132 = 1.0 / 132.0, k13 = 1.0 / 13.0, k15 = 1.0 / 15.0;

// 1 / n! for the series of sinh.
constexpr double k3_fak = 1.0 / 6.0, k5_fak = 1.0 / 120.0, k7_fak = 1.0 / 5040.0, k9_fak = 1.0 / 362880.0;
constexpr double k11_fak = 1.0 / 39916800.0;

// Tangents below this take the series of atan (7 degrees: every point of a strip).
constexpr double Kleiner_Tangens = 0.125;
// Scaled distances y / N below this take the series of sinh (about 700 km).
constexpr double Kleines_u = 0.11;

// Longitude differences (radians) below this use the series for sin l and 1 - cos l
// (11.5 degrees: every point of a strip, with room to spare).
constexpr double Kleiner_Laengenunterschied = 0.2;

// Clenshaw summation of a1 sin 2t + a2 sin 4t + ... + a5 sin 10t from sin 2t and cos 2t:
// one sincos for all five multiple angles.
double Sinusreihe(double sin2t, double cos2t, double a1, double a2, double a3, double a4, double a5)
{
    const double X = 2.0 * cos2t;
    const double b5 = a5;
    const double b4 = a4 + X * b5;
    const double b3 = a3 + X * b4 - b5;
    const double b2 = a2 + X * b3 - b4;
    const double b1 = a1 + X * b2 - b3;
    return b1 * sin2t;
}

} // namespace

Ebenenpunkt GEOGKK_vorwaerts(const Koordinatensystem& System, double Breite, double Laenge_relativ,
                             Konvergenz_und_Massstab* Zusatz)
{
    const Koordinatensystem& S = System;
    const double phi = Breite / rho;
    const double l = Laenge_relativ / rho;
    const double s = std::sin(phi);
    const double c1 = std::cos(phi);

    // Meridian arc G(phi).
    const double sin2 = 2.0 * s * c1;
    const double cos2 = (c1 - s) * (c1 + s);
    const double G = S.Ell_c * (S.E0 * phi + Sinusreihe(sin2, cos2, S.E2, S.E4, S.E6, S.E8, S.E10));

    // Prime-vertical radius (ELLRAD inlined: only N is needed here).
    const double ep2 = S.Ell_e2_strich;
    const double cc = c1 * c1;
    const double N = S.Ell_c / std::sqrt(1.0 + ep2 * cc);

    // Spherical transverse Mercator on the radius N: x' - N phi = N (atan2(t, cos l) - phi).
    double sl, theta;
    if (std::fabs(l) < Kleiner_Laengenunterschied) {
        // Inside a strip: sin l and 1 - cos l by their Taylor series, and the small angle
        // theta = atan2(t, cos l) - phi from tan theta = s c1 (1 - cos l) / (1 - c1^2 (1 - cos l)),
        // |tan theta| < 0.011, by the series of atan. Truncation below 1e-18 everywhere, and
        // no cancellation between atan2 and phi; one sincos less per point.
        const double l2 = l * l;
        sl = l * (1.0 - l2 * k6 * (1.0 - l2 * k20 * (1.0 - l2 * k42 * (1.0 - l2 * k72 * (1.0 - l2 * k110)))));
        const double eins_minus_cl =
            l2 * 0.5 * (1.0 - l2 * k12 * (1.0 - l2 * k30 * (1.0 - l2 * k56 * (1.0 - l2 * k90 * (1.0 - l2 * k132)))));
        const double w = s * c1 * eins_minus_cl / (1.0 - c1 * c1 * eins_minus_cl);
        const double w2 = w * w;
        theta = w * (1.0 - w2 * (k3 - w2 * (k5 - w2 * (k7 - w2 * k9))));
    } else {
        // atan2(t, cos l) written as atan2(s, c1 cos l): same angle for c1 >= 0.
        sl = std::sin(l);
        theta = std::atan2(s, c1 * std::cos(l)) - phi;
    }
    const double x_sph_minus_Nphi = N * theta;
    const double q = sl * c1;
    const double y_sph = 0.5 * N * std::log((1.0 + q) / (1.0 - q));

    // Ellipsoidal corrections; t = s/c1 and T = t^2 are folded into powers of c1.
    const double l2 = l * l;
    const double l3 = l2 * l;
    const double c4 = cc * cc;
    const double c5 = c4 * c1;
    const double ss = s * s;
    const double x = G + x_sph_minus_Nphi + ep2 * N * s * c5 * 3.0 * l2 * l2 / 8.0;
    const double y = y_sph + ep2 * N * (c5 * l3 * k6 + (7.0 * cc - 29.0 * ss) * c5 * l3 * l2 * k60);

    if (Zusatz) {
        Zusatz->gamma = std::atan(std::tan(l) * s) + ep2 * s * c4 * l3;
        Zusatz->m = 1.0 / std::sqrt(1.0 - q * q) + ep2 * (c4 * l2 / 2.0 + (7.0 * cc - 14.0 * ss) * c4 * l2 * l2 / 12.0);
    }
    return {y, x};
}

Geographischer_Punkt GEOGKK_rueckwaerts(const Koordinatensystem& System, double y, double x,
                                        Konvergenz_und_Massstab* Zusatz)
{
    const Koordinatensystem& S = System;

    // Footpoint latitude from the rectifying latitude, no iteration: phif = sigma + delta.
    const double sigma = x * S.Kehrwert_cE0;
    const double ssig = std::sin(sigma);
    const double csig = std::cos(sigma);
    const double delta =
        Sinusreihe(2.0 * ssig * csig, (csig - ssig) * (csig + ssig), S.F2, S.F4, S.F6, S.F8, S.F10);
    const double phif = sigma + delta;

    // sin and cos of phif by the addition theorem: |delta| < 0.0026 for every ellipsoid
    // of the table (about 3/8 e'^2, checked below), so the sixth-order Taylor terms of sin and cos delta
    // leave less than 1e-20 and one sincos serves both angles.
    const double d2 = delta * delta;
    const double sin_d = delta * (1.0 - d2 * k6 * (1.0 - d2 * k20 * (1.0 - d2 * k42)));
    const double cos_d = 1.0 - d2 * 0.5 * (1.0 - d2 * k12 * (1.0 - d2 * k30));
    double sf = ssig * cos_d + csig * sin_d;
    double cf = csig * cos_d - ssig * sin_d;
    if (!(std::fabs(delta) < 0.003)) { // a caller-given ellipsoid of large flattening
        sf = std::sin(phif);
        cf = std::cos(phif);
    }
    const double ep2 = S.Ell_e2_strich;
    // u = y / N with N = c / V (ELLRAD inlined); y / c does not wait for the footpoint.
    const double u = (y * S.Kehrwert_c) * std::sqrt(1.0 + ep2 * cf * cf);

    // Gudermannian of u: tan psi = sinh u, cos psi = 1 / cosh u = 1 / sqrt(1 + sinh^2 u).
    // Inside a strip |u| < 0.08, where the odd series of sinh up to u^11 leaves less than
    // 1e-22 (relative) and saves the exponential.
    double tan_psi;
    if (std::fabs(u) < Kleines_u) {
        // Estrin's scheme, as for the longitude below.
        const double uu = u * u;
        const double u4 = uu * uu;
        tan_psi = u * ((1.0 + k3_fak * uu) + u4 * (k5_fak + k7_fak * uu) + u4 * u4 * (k9_fak + k11_fak * uu));
    } else {
        tan_psi = std::sinh(u);
    }

    // phi' = asin(sf cos psi), taken as phif - eps: with D = sqrt(cf^2 + sinh^2 u),
    // tan phi' = sf / D and tan eps = sf sinh^2 u / ((D + cf)(cf D + sf^2)), small inside a
    // strip, so the series of atan replaces asin (truncation below 1e-20). One division
    // serves tan eps and 1 / cf (for tan phif and the tangent of the spherical longitude).
    const double sh2 = tan_psi * tan_psi;
    const double D = std::sqrt(cf * cf + sh2);
    const double Nenner = (D + cf) * (cf * D + sf * sf);
    const double Kehrwert = 1.0 / (Nenner * cf);
    const double w = sf * sh2 * cf * Kehrwert;
    const double Kehrwert_cf = Nenner * Kehrwert;
    double phi_sph;
    if (std::fabs(w) < 0.03) {
        const double w2 = w * w;
        const double w4 = w2 * w2;
        phi_sph = phif - w * ((1.0 - k3 * w2) + w4 * (k5 - k7 * w2) + w4 * w4 * (k9 - k11 * w2));
    } else {
        phi_sph = std::asin(sf / std::sqrt(1.0 + sh2));
    }
    const double tf = sf * Kehrwert_cf;
    // lam' = atan2(sinh u, cf); inside a strip its tangent z is at most about 0.11, and
    // below 0.125 the odd series of atan up to z^15 leaves less than 3e-17 (0.2 nm on
    // the ground). Only for cf > 0 is the
    // quadrant that of atan (a Hochwert beyond the pole has cf < 0).
    const double z = tan_psi * Kehrwert_cf;
    double lam_sph;
    if (cf > 0.0 && std::fabs(z) < Kleiner_Tangens) {
        // Estrin's scheme: pairs of terms in z^2, joined by z^4 and z^8, so that the
        // terms do not wait for each other as in Horner's.
        const double z2 = z * z;
        const double z4 = z2 * z2;
        const double z8 = z4 * z4;
        const double a = (1.0 - k3 * z2) + z4 * (k5 - k7 * z2);
        const double b = (k9 - k11 * z2) + z4 * (k13 - k15 * z2);
        lam_sph = z * (a + z8 * b);
    } else {
        lam_sph = std::atan2(tan_psi, cf);
    }

    const double T = tf * tf;
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double Breite = rho * (phi_sph + ep2 * cf * cf * tf * (-u2 / 2.0 + (1.0 - T) * u2 * u2 / 4.0));
    const double Laenge = rho * (lam_sph + ep2 * cf * (-u3 * k6 + (3.0 + 4.0 * T) * u3 * u2 * k60));

    if (Zusatz) {
        Zusatz->gamma = std::atan(tf * std::tanh(u)) + ep2 * cf * cf * tf * u3 / 3.0;
        Zusatz->m = std::sqrt(1.0 + sh2) + ep2 * cf * cf * (u2 / 2.0 + u2 * u2 / 4.0);
    }
    return {Breite, Laenge};
}

Ebene_im_Streifen GKKABB_Gitter_zu_Ebene(const Koordinatensystem& System, double Rechtswert, double Hochwert,
                                         std::optional<int32_t> Zonennummer)
{
    const Abbildungsparameter& P = System.Abbildung;
    const int32_t zone = Zonennummer ? *Zonennummer : Zone_aus_Quotient(Rechtswert / P.Abb_Zonenfaktor);
    // Signed, as the forward direction builds it: taking magnitudes would mirror the
    // offsets of every zone west of zone 0.
    const double d = Rechtswert - static_cast<double>(zone) * P.Abb_Zonenfaktor - P.Abb_Rechtswertzuschlag;
    // Written so that NaN fails the test.
    const int32_t status = (std::fabs(d) < P.Abb_Rechtswertzuschlag && std::isfinite(Hochwert)) ? 0 : 1;
    return {d * System.Kehrwert_Massstab, (Hochwert - P.Abb_Hochwertzuschlag) * System.Kehrwert_Massstab, zone,
            status};
}

Gitterpunkt GKKABB_Ebene_zu_Gitter(const Koordinatensystem& System, double y, double x, int32_t Zonennummer)
{
    const Abbildungsparameter& P = System.Abbildung;
    const double d = y * P.Abb_Massstab;
    const double H = x * P.Abb_Massstab + P.Abb_Hochwertzuschlag;
    const int32_t status = (std::fabs(d) < P.Abb_Rechtswertzuschlag && std::isfinite(H)) ? 0 : 1;
    return {static_cast<double>(Zonennummer) * P.Abb_Zonenfaktor + (d + P.Abb_Rechtswertzuschlag), H, status};
}

double GEOABB_absolut(const Koordinatensystem& System, double Laenge_relativ, int32_t Zonennummer)
{
    const Abbildungsparameter& P = System.Abbildung;
    return Normiere_N((static_cast<double>(Zonennummer) - 1.0) * P.Abb_Streifenbreite + Laenge_relativ +
                      P.Abb_Mittelmeridian);
}

double GEOABB_relativ(const Koordinatensystem& System, double Laenge_absolut, int32_t Zonennummer)
{
    const Abbildungsparameter& P = System.Abbildung;
    return Normiere_N(Laenge_absolut - (static_cast<double>(Zonennummer) - 1.0) * P.Abb_Streifenbreite -
                      P.Abb_Mittelmeridian);
}

Zone_und_Laenge GEOABB_Zone_waehlen(const Koordinatensystem& System, double Laenge_absolut)
{
    const Abbildungsparameter& P = System.Abbildung;
    const double L = Normiere_N(Laenge_absolut);
    const double z = (L - P.Abb_Mittelmeridian) / P.Abb_Streifenbreite + 1.0;
    if (!(std::fabs(z) < Groesste_Zonennummer))
        return {0, NaN};
    // Round half away from zero: the meridian halfway between two zones goes east where
    // zone numbers are positive, west where they are negative.
    const int32_t zone = z >= 0.0 ? static_cast<int32_t>(z + 0.5) : static_cast<int32_t>(z - 0.5);
    return {zone, L - (static_cast<double>(zone) - 1.0) * P.Abb_Streifenbreite - P.Abb_Mittelmeridian};
}

namespace {

// Code 1 covers both a Systemnummer outside 1..10 and a slot never defined.
const Koordinatensystem* Definiertes_System(const Systemtabelle& Tabelle, int32_t Systemnummer)
{
    if (!Systemtabelle::gueltig(Systemnummer))
        return nullptr;
    const Koordinatensystem& s = Tabelle.System(Systemnummer);
    return s.definiert() ? &s : nullptr;
}

} // namespace

GKGGEG_Ergebnis GKGGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert,
                       int32_t Zonennummer, int32_t Modus)
{
    const Koordinatensystem* S = Definiertes_System(Tabelle, Systemnummer);
    if (!S)
        return {1, 0, 0.0, 0.0};
    if (Modus != 0 && Modus != -1)
        return {4, 0, 0.0, 0.0};
    const std::optional<int32_t> Zone_gegeben =
        Modus == 0 ? std::optional<int32_t>(Zonennummer) : std::nullopt; // -1: from the Rechtswert
    const Ebene_im_Streifen e = GKKABB_Gitter_zu_Ebene(*S, Rechtswert, Hochwert, Zone_gegeben);
    const Geographischer_Punkt g = GEOGKK_rueckwaerts(*S, e.y, e.x);
    const double L = GEOABB_absolut(*S, g.Laenge, e.Zonennummer);
    return {e.status == 0 ? 0 : 5, e.Zonennummer, g.Breite, L};
}

GEGGKO_Ergebnis GEGGKO(const Systemtabelle& Tabelle, int32_t Systemnummer, double Breite, double Laenge,
                       int32_t Zonennummer, int32_t Modus)
{
    const Koordinatensystem* S = Definiertes_System(Tabelle, Systemnummer);
    if (!S)
        return {1, 0, 0.0, 0.0};
    if (Modus != 2 && Modus != 3)
        return {4, 0, 0.0, 0.0};
    Zone_und_Laenge z{Zonennummer, 0.0};
    if (Modus == 2)
        z = GEOABB_Zone_waehlen(*S, Laenge);
    else
        z.Laenge_relativ = GEOABB_relativ(*S, Laenge, Zonennummer);
    const Ebenenpunkt p = GEOGKK_vorwaerts(*S, Breite, z.Laenge_relativ);
    const Gitterpunkt g = GKKABB_Ebene_zu_Gitter(*S, p.y, p.x, z.Zonennummer);
    return {g.status == 0 ? 0 : 6, z.Zonennummer, g.Rechtswert, g.Hochwert};
}

GKOGEG_Ergebnis GKOGEG(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert)
{
    const GKGGEG_Ergebnis r = GKGGEG(Tabelle, Systemnummer, Rechtswert, Hochwert, 0, -1);
    return {r.Fehlercode, r.Breite, r.Laenge};
}

GKOMER_Ergebnis GKOMER(const Systemtabelle& Tabelle, int32_t Systemnummer, double Rechtswert, double Hochwert,
                       int32_t Zonennummer, int32_t Modus)
{
    GKOMER_Ergebnis r{0, 0, false, 0.0, 0.0, false};
    const Koordinatensystem* S = Definiertes_System(Tabelle, Systemnummer);
    if (!S) {
        r.Fehlercode = 1;
        return r;
    }
    if (Modus < -1 || Modus > 3) {
        r.Fehlercode = 4;
        return r;
    }
    const Ebene_im_Streifen e = GKKABB_Gitter_zu_Ebene(*S, Rechtswert, Hochwert, std::nullopt);
    const int32_t z0 = e.Zonennummer;
    int32_t s1 = 0;

    // Geographic position of the input, then the plane and grid of the target zone.
    const auto in_Zielzone = [&](const Geographischer_Punkt& geo, double Laenge_relativ, int32_t Zielzone) {
        const Ebenenpunkt p = GEOGKK_vorwaerts(*S, geo.Breite, Laenge_relativ);
        const Gitterpunkt g = GKKABB_Ebene_zu_Gitter(*S, p.y, p.x, Zielzone);
        r.Rechtswert_neu = g.Rechtswert;
        r.Hochwert_neu = g.Hochwert;
        r.neu_geschrieben = true;
        s1 = g.status;
    };
    const auto geographisch = [&] {
        Geographischer_Punkt g = GEOGKK_rueckwaerts(*S, e.y, e.x);
        g.Laenge = GEOABB_absolut(*S, g.Laenge, z0);
        return g;
    };
    const auto kopiere_Eingabe = [&] {
        r.Rechtswert_neu = Rechtswert;
        r.Hochwert_neu = Hochwert;
        r.neu_geschrieben = true;
    };

    switch (Modus) {
    case -1:
    case 1: {
        r.Zonennummer = z0;
        r.Zone_geschrieben = true;
        const int32_t Zielzone = z0 + Modus; // |z0| < 1e9, no overflow
        const Geographischer_Punkt g = geographisch();
        in_Zielzone(g, GEOABB_relativ(*S, g.Laenge, Zielzone), Zielzone);
        break;
    }
    case 0:
        r.Zonennummer = z0;
        r.Zone_geschrieben = true;
        break;
    case 2: {
        const Geographischer_Punkt g = geographisch();
        const Zone_und_Laenge z = GEOABB_Zone_waehlen(*S, g.Laenge);
        r.Zonennummer = z.Zonennummer;
        r.Zone_geschrieben = true;
        if (z.Zonennummer == z0)
            kopiere_Eingabe();
        else
            in_Zielzone(g, z.Laenge_relativ, z.Zonennummer);
        break;
    }
    case 3:
        if (Zonennummer == z0) {
            kopiere_Eingabe();
        } else {
            const Geographischer_Punkt g = geographisch();
            in_Zielzone(g, GEOABB_relativ(*S, g.Laenge, Zonennummer), Zonennummer);
        }
        break;
    }
    r.Fehlercode = e.status != 0 ? 5 : (s1 != 0 ? 6 : 0);
    return r;
}

} // namespace dorvalix
