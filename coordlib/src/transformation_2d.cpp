// transformation_2d.cpp -- plane transformation by least squares (see the header).
#include "transformation_2d.h"
#include "transformation_loesung.h"

#include <cmath>

namespace dorvalix {

namespace {

// Packed length and number of unknowns the kernel is started with.
constexpr int32_t Packlaenge_2D = 21;
constexpr int32_t Unbekannte_2D = 6;

// The sign rule turns a rotation by half a turn: ρ := fmod(ρ + 10π, 2π) − π.
constexpr double Pi = 3.141592653589793;
constexpr double Zwei_Pi = 6.283185307179586;
constexpr double Zehn_Pi = 31.41592653589793;

double Halbe_Drehung(double rho)
{
    return std::fmod(rho + Zehn_Pi, Zwei_Pi) - Pi;
}

} // namespace

int32_t Transformation_2D::Fehler(int32_t Fehlercode)
{
    z_.TR_Zustandswort = Fehler_Zustand + Fehlercode;
    return Fehlercode;
}

int32_t Transformation_2D::TR2INI(int32_t Typ, std::span<const Parametervorgabe> Liste)
{
    if (Typ == -1) {
        // A refused restart repeats the sticky code like every other routine, so the
        // caller cannot take it for success.
        if (z_.TR_Zustandswort > Fehler_Zustand)
            return z_.TR_Zustandswort - Fehler_Zustand;
        if (z_.TR_Zustandswort != Zustand_geloest)
            return Fehler(5);
        // The solved values are the new start values; kinds and ties stay.
        z_.TR_Zustandswort = Zustand_gestartet;
        int32_t status = 0;
        kern_.L2INIT(Packlaenge_2D, Unbekannte_2D, z_.Normalgleichungen, z_.Rechte_Seite, status);
        z_.Anzahl_Passpunkte = 0;
        return 0;
    }
    if (Typ != 4 && Typ != 5 && Typ != 6)
        return Fehler(1);

    int32_t Fehlercode = 0;
    z_.TR_Zustandswort = Zustand_gestartet;
    z_.Parameter = {0.0, 0.0, 0.0, 0.0, 1.0, 1.0};
    z_.Parameterart = {};
    auto& p = z_.Parameter;
    auto& art = z_.Parameterart;

    // Every entry is checked; the last failing check decides the code.
    for (const Parametervorgabe& e : Liste) {
        if (e.Nummer < 1 || e.Nummer > 6) {
            Fehlercode = Fehler(2);
            continue;
        }
        if (e.Art < 0 || e.Art > 4) {
            Fehlercode = Fehler(3);
            continue;
        }
        const auto j = static_cast<std::size_t>(e.Nummer - 1);
        if (art[j] != Art_unbekannt) {
            Fehlercode = Fehler(4);
            continue;
        }
        switch (e.Art) {
        case 0:
            art[j] = Art_unbekannt_mit_Wert;
            break;
        case 1:
            art[j] = Art_unbekannt_mit_Wert;
            p[j] = e.Wert;
            break;
        case 2:
            art[j] = Art_fest;
            p[j] = e.Wert;
            break;
        default:
            // Kinds 3 and 4 are the library's own business: accepted, nothing changes.
            break;
        }
    }

    // Ties: rotation 2 follows rotation 1 (types 4, 5), scale 2 follows scale 1 (type 4).
    auto binde = [&](std::size_t gebunden, std::size_t partner) {
        if (art[gebunden] == Art_unbekannt) {
            p[gebunden] = p[partner];
            art[gebunden] = art[partner] == Art_fest ? Art_gebunden_fest : Art_gebunden;
        } else {
            Fehlercode = Fehler(4);
        }
    };
    if (Typ == 4 || Typ == 5)
        binde(3, 2);
    if (Typ == 4)
        binde(5, 4);

    if (z_.TR_Zustandswort <= Fehler_Zustand) {
        int32_t status = 0;
        kern_.L2INIT(Packlaenge_2D, Unbekannte_2D, z_.Normalgleichungen, z_.Rechte_Seite, status);
        z_.Anzahl_Passpunkte = 0;
    }
    return Fehlercode;
}

TR2_Zeilen Transformation_2D::TR2FGK(double XS, double YS, double XT, double YT) const
{
    const auto& p = z_.Parameter;
    const auto& art = z_.Parameterart;
    const double tx = p[0], ty = p[1], r1 = p[2], r2 = p[3], m1 = p[4], m2 = p[5];
    const double s1 = std::sin(r1), c1 = std::cos(r1);
    const double s2 = std::sin(r2), c2 = std::cos(r2);

    // Partial derivatives of (XT, YT) by parameter, in parameter order.
    const std::array<std::array<double, 2>, 6> Ableitung = {{
        {1.0, 0.0},
        {0.0, 1.0},
        {-m1 * s1 * XS, -m1 * c1 * XS},
        {m2 * c2 * YS, -m2 * s2 * YS},
        {c1 * XS, -s1 * XS},
        {s2 * YS, c2 * YS},
    }};

    TR2_Zeilen z;
    for (std::size_t k = 0; k < 6; ++k) {
        if (Ist_Unbekannte(art[k])) {
            const auto spalte = static_cast<std::size_t>(z.NK);
            ++z.NK;
            z.Spalten[spalte] = z.NK;
            z.Koeffizienten[2 * spalte] = Ableitung[k][0];
            z.Koeffizienten[2 * spalte + 1] = Ableitung[k][1];
        } else if (art[k] == Art_gebunden && z.NK > 0) {
            // A tied parameter moves with its partner, whose column is the last one made.
            const auto spalte = static_cast<std::size_t>(z.NK - 1);
            z.Koeffizienten[2 * spalte] += Ableitung[k][0];
            z.Koeffizienten[2 * spalte + 1] += Ableitung[k][1];
        }
    }
    z.Widersprueche[0] = (m2 * s2 * YS + m1 * c1 * XS) + tx - XT;
    z.Widersprueche[1] = (m2 * c2 * YS - m1 * s1 * XS) + ty - YT;
    return z;
}

int32_t Transformation_2D::TR2AVA(double XS, double YS, double XT, double YT, double PX, double PY)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_gestartet && z_.TR_Zustandswort != Zustand_Passpunkte)
        return Fehler(6);
    // The negated test also refuses NaN weights.
    if (!(PX >= Mindestgewicht) || !(PY >= Mindestgewicht))
        return 16;
    const TR2_Zeilen z = TR2FGK(XS, YS, XT, YT);
    const std::array<double, 3> Gewichte = {PX, 0.0, PY};
    int32_t status = 0;
    kern_.L2NORK(2, 2, z.NK, z.Spalten, z.Koeffizienten, Gewichte, z.Widersprueche,
                 z_.Normalgleichungen, z_.Rechte_Seite, status);
    ++z_.Anzahl_Passpunkte;
    z_.TR_Zustandswort = Zustand_Passpunkte;
    return 0;
}

TR2_Loesung Transformation_2D::TR2LOE()
{
    TR2_Loesung e;
    const auto l = Loese_Normalgleichungen(z_, kern_, 2, e);
    if (!l)
        return e;
    const auto& x = l->x;
    const double sigma0 = l->sigma0;

    int32_t c = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int32_t art = z_.Parameterart[k];
        if (Ist_Unbekannte(art)) {
            ++c;
            std::array<double, 1> s{};
            std::array<double, 1> keine_Korrelation{};
            int32_t st = 0;
            kern_.L2MIFE(c, 1, z_.Normalgleichungen, s, keine_Korrelation, st);
            e.Zuschlaege[k] = x[static_cast<std::size_t>(c - 1)];
            e.Werte[k] = z_.Parameter[k] + e.Zuschlaege[k];
            e.Standardabweichungen[k] = s[0] * sigma0;
            e.Arten[k] = Art_unbekannt_mit_Wert;
        } else if (art == Art_fest) {
            e.Zuschlaege[k] = 0.0;
            e.Werte[k] = z_.Parameter[k];
            e.Standardabweichungen[k] = 0.0;
            e.Arten[k] = Art_fest;
        } else {
            // Tied: the partner just before it decides value and increment.
            e.Zuschlaege[k] = k > 0 ? e.Zuschlaege[k - 1] : 0.0;
            e.Werte[k] = k > 0 ? e.Werte[k - 1] : z_.Parameter[k];
            e.Standardabweichungen[k] = 0.0;
            e.Arten[k] = art;
        }
    }

    // Sign rule: a negative m1 becomes positive by turning both rotations half a turn
    // and changing the sign of both scales; the transformation stays the same.
    auto& w = e.Werte;
    std::array<double, 6> Zuschlaege = e.Zuschlaege;
    if (w[4] < 0.0) {
        w[2] = Halbe_Drehung(w[2]);
        w[3] = Halbe_Drehung(w[3]);
        w[4] = -w[4];
        w[5] = -w[5];
        // The kept scale increments follow the turned scales, so that TR2EDU, which
        // takes its derivatives at the turned values, still gives the effect of this
        // solution (the caller gets the increments as solved).
        Zuschlaege[4] = -Zuschlaege[4];
        Zuschlaege[5] = -Zuschlaege[5];
    }
    e.Parameter_geschrieben = true;

    const double tx = w[0], ty = w[1], r1 = w[2], r2 = w[3], m1 = w[4], m2 = w[5];
    const double c12 = std::cos(r1 - r2);
    if (!(std::fabs(m1 * c12) >= Mindestbetrag_Umkehrung) || !(std::fabs(m2 * c12) >= Mindestbetrag_Umkehrung)) {
        // Not invertible: the library keeps its previous parameters.
        e.Fehlercode = Fehler(15);
        return e;
    }
    std::array<double, 6> u{};
    u[4] = 1.0 / (m1 * c12);
    u[5] = 1.0 / (m2 * c12);
    u[2] = -r2;
    u[3] = -r1;
    u[0] = -u[4] * (std::cos(r2) * tx - std::sin(r2) * ty);
    u[1] = -u[5] * (std::sin(r1) * tx + std::cos(r1) * ty);
    e.Umkehrparameter = u;

    z_.Zuschlaege = Zuschlaege;
    z_.Parameter = e.Werte;
    z_.Umkehrparameter = u;
    z_.TR_Zustandswort = Zustand_geloest;
    e.Fehlercode = 0;
    return e;
}

int32_t Transformation_2D::TR2UMP(int32_t Modus, double X, double Y, double& XT, double& YT)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(13);
    if (Modus < 1 || Modus > 4)
        return Fehler(14);
    const auto& p = z_.Parameter;
    if (Modus <= 2) {
        XT = p[4] * std::cos(p[2]) * X + p[5] * std::sin(p[3]) * Y;
        YT = -p[4] * std::sin(p[2]) * X + p[5] * std::cos(p[3]) * Y;
        if (Modus == 1) {
            XT += p[0];
            YT += p[1];
        }
    } else {
        const auto& u = z_.Umkehrparameter;
        XT = u[4] * (std::cos(u[2]) * X + std::sin(u[2]) * Y);
        YT = u[5] * (-std::sin(u[3]) * X + std::cos(u[3]) * Y);
        if (Modus == 3) {
            XT += u[0];
            YT += u[1];
        }
    }
    return 0;
}

int32_t Transformation_2D::TR2EDU(double X, double Y, double& DX, double& DY)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(10);
    const auto& p = z_.Parameter;
    const auto& d = z_.Zuschlaege;
    const double r1 = p[2], r2 = p[3], m1 = p[4], m2 = p[5];
    DX = d[0] - m1 * std::sin(r1) * X * d[2] + m2 * std::cos(r2) * Y * d[3]
         + std::cos(r1) * X * d[4] + std::sin(r2) * Y * d[5];
    DY = d[1] - m1 * std::cos(r1) * X * d[2] - m2 * std::sin(r2) * Y * d[3]
         - std::sin(r1) * X * d[4] + std::cos(r2) * Y * d[5];
    return 0;
}

int32_t Transformation_2D::TR2ANA(double XS, double YS, double XT, double YT, double PX, double PY,
                                  TR2_Analyse& Ergebnis)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(11);

    const TR2_Zeilen z = TR2FGK(XS, YS, XT, YT);
    const std::array<double, 2> v = z.Widersprueche;
    const std::array<double, 2> P = {PX, PY};
    std::array<double, 2> r = {1.0, 1.0};
    int32_t Fehlercode = 0;
    if (!(PX >= Mindestgewicht) || !(PY >= Mindestgewicht)) {
        Fehlercode = 16;
    } else {
        std::array<double, 3> F{}, FP{};
        int32_t status = 0;
        kern_.L2GEWK(2, 2, z.NK, z.NK, z.Spalten, z.Koeffizienten, z_.Normalgleichungen, F, FP,
                     status);
        const std::array<double, 3> Gewichte = {PX, 0.0, PY};
        std::array<double, 3> Qll = {1.0 / PX, 0.0, 1.0 / PY};
        std::array<double, 2> rp{};
        kern_.L2REDU(2, Gewichte, F, FP, Qll, r, rp);
    }

    std::array<double, 2> NV{}, GF{};
    for (std::size_t i = 0; i < 2; ++i) {
        if (r[i] > Mindestredundanz) {
            // A negative weight has no square root: its normalised residual is reported as 0.
            NV[i] = P[i] >= 0.0 ? std::fabs(v[i]) * std::sqrt(P[i]) / std::sqrt(r[i]) : 0.0;
            GF[i] = -v[i] / r[i];
        }
    }
    Ergebnis = {v[0], v[1], r[0], r[1], NV[0], NV[1], GF[0], GF[1]};
    return Fehlercode;
}

int32_t TRFUMP(int32_t Modus, const std::array<double, 6>& Parameter, double X, double Y,
               double& XT, double& YT)
{
    if (Modus != 1 && Modus != 2)
        return 14;
    const auto& p = Parameter;
    XT = p[4] * std::cos(p[2]) * X + p[5] * std::sin(p[3]) * Y;
    YT = -p[4] * std::sin(p[2]) * X + p[5] * std::cos(p[3]) * Y;
    if (Modus == 1) {
        XT += p[0];
        YT += p[1];
    }
    return 0;
}

} // namespace dorvalix
