// transformation_3d.cpp -- spatial similarity by least squares (see the header).
#include "transformation_3d.h"
#include "transformation_loesung.h"

#include <cmath>

namespace dorvalix {

namespace {

constexpr int32_t Packlaenge_3D = 28;
constexpr int32_t Unbekannte_3D = 7;
// Rotations and scale are solved in micro-radians and parts per million.
constexpr double Mikro = 1.0e-6;
// Below this distance from the origin (or the Z axis) latitude (longitude) is taken as 0.
constexpr double Mindestabstand = 1.0e-14;

std::array<double, 3> Drehe(const Drehmatrix& R, const std::array<double, 3>& x)
{
    std::array<double, 3> v{};
    for (int i = 1; i <= 3; ++i)
        v[static_cast<std::size_t>(i - 1)] = R(i, 1) * x[0] + R(i, 2) * x[1] + R(i, 3) * x[2];
    return v;
}

// m·R·x, plus the translation for Modus 1.
void Wende_an(int32_t Modus, const std::array<double, 7>& p, const Drehmatrix& R,
              const std::array<double, 3>& x, std::array<double, 3>& Ergebnis)
{
    const std::array<double, 3> v = Drehe(R, x);
    for (std::size_t i = 0; i < 3; ++i)
        Ergebnis[i] = v[i] * p[6] + (Modus == 1 ? p[i] : 0.0);
}

} // namespace

Drehmatrix Baue_Drehmatrix(double rx, double ry, double rz)
{
    Drehmatrix d;
    d.sx = std::sin(rx);
    d.cx = std::cos(rx);
    d.sy = std::sin(ry);
    d.cy = std::cos(ry);
    d.sz = std::sin(rz);
    d.cz = std::cos(rz);
    const double sx = d.sx, cx = d.cx, sy = d.sy, cy = d.cy, sz = d.sz, cz = d.cz;
    d.R = {cz * cy, sy * sx * cz - sz * cx, sy * cx * cz + sz * sx,
           sz * cy, sy * sx * sz + cz * cx, sy * cx * sz - cz * sx,
           -sy,     cy * sx,                cy * cx};
    return d;
}

int32_t Transformation_3D::Fehler(int32_t Fehlercode)
{
    z_.TR_Zustandswort = Fehler_Zustand + Fehlercode;
    return Fehlercode;
}

int32_t Transformation_3D::TR3INI(int32_t Typ, std::span<const Parametervorgabe> Liste)
{
    if (Typ == -1) {
        // A refused restart repeats the sticky code, so it is not taken for success.
        if (z_.TR_Zustandswort > Fehler_Zustand)
            return z_.TR_Zustandswort - Fehler_Zustand;
        if (z_.TR_Zustandswort != Zustand_geloest)
            return Fehler(5);
        // The solved values (and their matrix R) are the new start values.
        z_.TR_Zustandswort = Zustand_gestartet;
        int32_t status = 0;
        kern_.L2INIT(Packlaenge_3D, Unbekannte_3D, z_.Normalgleichungen, z_.Rechte_Seite, status);
        z_.Anzahl_Passpunkte = 0;
        return 0;
    }
    if (Typ != 1)
        return Fehler(1);

    int32_t Fehlercode = 0;
    z_.TR_Zustandswort = Zustand_gestartet;
    z_.Parameter = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    z_.Parameterart = {};
    for (const Parametervorgabe& e : Liste) {
        if (e.Nummer < 1 || e.Nummer > 7) {
            Fehlercode = Fehler(2);
            continue;
        }
        // There are no ties in 3D: kinds 3 and 4 are refused.
        if (e.Art < 0 || e.Art > 2) {
            Fehlercode = Fehler(3);
            continue;
        }
        const auto j = static_cast<std::size_t>(e.Nummer - 1);
        if (z_.Parameterart[j] != Art_unbekannt) {
            Fehlercode = Fehler(4);
            continue;
        }
        z_.Parameterart[j] = e.Art == 2 ? Art_fest : Art_unbekannt_mit_Wert;
        if (e.Art != 0)
            z_.Parameter[j] = e.Wert;
    }
    if (Fehlercode == 0) {
        z_.R = Baue_Drehmatrix(z_.Parameter[3], z_.Parameter[4], z_.Parameter[5]);
        int32_t status = 0;
        kern_.L2INIT(Packlaenge_3D, Unbekannte_3D, z_.Normalgleichungen, z_.Rechte_Seite, status);
        z_.Anzahl_Passpunkte = 0;
    }
    return Fehlercode;
}

TR3_Zeilen Transformation_3D::TR3FGK(const std::array<double, 3>& Quelle,
                                     const std::array<double, 3>& Ziel) const
{
    const auto& p = z_.Parameter;
    const Drehmatrix& R = z_.R;
    const double m = p[6];
    const double XS = Quelle[0], YS = Quelle[1], ZS = Quelle[2];
    const std::array<double, 3> V = Drehe(R, Quelle);

    // ∂ZT/∂ry = −m·(cos ry·X + sin ry·(sin rx·Y + cos rx·Z)): the same derivative as
    // −m·(sin ry·V3 + X)/cos ry, but defined at ry = ±90°.
    const double dZ_dry = -(R.cy * XS + R.sy * (R.sx * YS + R.cx * ZS));
    const std::array<std::array<double, 3>, 7> Ableitung = {{
        {1.0, 0.0, 0.0},
        {0.0, 1.0, 0.0},
        {0.0, 0.0, 1.0},
        {m * Mikro * (R(1, 3) * YS - R(1, 2) * ZS), m * Mikro * (R(2, 3) * YS - R(2, 2) * ZS),
         m * Mikro * (R(3, 3) * YS - R(3, 2) * ZS)},
        {m * Mikro * R.cz * V[2], m * Mikro * R.sz * V[2], m * Mikro * dZ_dry},
        {m * Mikro * -V[1], m * Mikro * V[0], 0.0},
        {Mikro * V[0], Mikro * V[1], Mikro * V[2]},
    }};

    TR3_Zeilen z;
    for (std::size_t k = 0; k < 7; ++k) {
        if (!Ist_Unbekannte(z_.Parameterart[k]))
            continue;
        const auto spalte = static_cast<std::size_t>(z.NK);
        ++z.NK;
        z.Spalten[spalte] = z.NK;
        for (std::size_t i = 0; i < 3; ++i)
            z.Koeffizienten[3 * spalte + i] = Ableitung[k][i];
    }
    for (std::size_t i = 0; i < 3; ++i)
        z.Widersprueche[i] = m * V[i] + p[i] - Ziel[i];
    return z;
}

int32_t Transformation_3D::TR3AVA(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                                  const std::array<double, 3>& Gewichte)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_gestartet && z_.TR_Zustandswort != Zustand_Passpunkte)
        return Fehler(6);
    for (double P : Gewichte)
        if (!(P >= Mindestgewicht)) // also refuses NaN
            return 16;
    const TR3_Zeilen z = TR3FGK(Quelle, Ziel);
    const std::array<double, 6> W = {Gewichte[0], 0.0, Gewichte[1], 0.0, 0.0, Gewichte[2]};
    int32_t status = 0;
    kern_.L2NORK(3, 3, z.NK, z.Spalten, z.Koeffizienten, W, z.Widersprueche, z_.Normalgleichungen,
                 z_.Rechte_Seite, status);
    ++z_.Anzahl_Passpunkte;
    z_.TR_Zustandswort = Zustand_Passpunkte;
    return 0;
}

TR3_Loesung Transformation_3D::TR3LOE()
{
    TR3_Loesung e;
    const auto l = Loese_Normalgleichungen(z_, kern_, 3, e);
    if (!l)
        return e;
    const auto& x = l->x;
    const double sigma0 = l->sigma0;

    int32_t c = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        if (Ist_Unbekannte(z_.Parameterart[k])) {
            ++c;
            std::array<double, 1> s{};
            std::array<double, 1> keine_Korrelation{};
            int32_t st = 0;
            kern_.L2MIFE(c, 1, z_.Normalgleichungen, s, keine_Korrelation, st);
            const double Einheit = k >= 3 ? Mikro : 1.0;
            e.Zuschlaege[k] = x[static_cast<std::size_t>(c - 1)] * Einheit;
            e.Standardabweichungen[k] = s[0] * sigma0 * Einheit;
            e.Werte[k] = z_.Parameter[k] + e.Zuschlaege[k];
            e.Arten[k] = Art_unbekannt_mit_Wert;
        } else {
            e.Zuschlaege[k] = 0.0;
            e.Werte[k] = z_.Parameter[k];
            e.Standardabweichungen[k] = 0.0;
            e.Arten[k] = Art_fest;
        }
    }
    e.Parameter_geschrieben = true;

    // A negative scale is kept: it describes a mirrored fit.
    z_.Zuschlaege = e.Zuschlaege;
    z_.Parameter = e.Werte;
    z_.R = Baue_Drehmatrix(z_.Parameter[3], z_.Parameter[4], z_.Parameter[5]);
    z_.TR_Zustandswort = Zustand_geloest;
    e.Fehlercode = 0;
    return e;
}

int32_t Transformation_3D::TR3UMP(int32_t Modus, const std::array<double, 3>& Punkt,
                                  std::array<double, 3>& Ergebnis)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(13);
    if (Modus != 1 && Modus != 2)
        return Fehler(14);
    Wende_an(Modus, z_.Parameter, z_.R, Punkt, Ergebnis);
    return 0;
}

int32_t Transformation_3D::TR3EDU(const std::array<double, 3>& Punkt, std::array<double, 3>& Wirkung)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(10);
    const auto& p = z_.Parameter;
    const auto& d = z_.Zuschlaege;
    const Drehmatrix& R = z_.R;
    const double X = Punkt[0], Y = Punkt[1], Z = Punkt[2];
    const double m = p[6];
    const double dtx = d[0], dty = d[1], dtz = d[2], drx = d[3], dry = d[4], drz = d[5], dm = d[6];
    const std::array<double, 3> V = Drehe(R, Punkt);
    Wirkung[0] = V[0] * dm + m * dry * V[2] * R.cz + (R(1, 3) * Y - R(1, 2) * Z) * m * drx + dtx
                 - m * drz * V[1];
    Wirkung[1] = V[1] * dm + m * drz * V[0] + m * dry * V[2] * R.sz
                 + (R(2, 3) * Y - R(2, 2) * Z) * m * drx + dty;
    // Division-free form of the ry term, as in the row builder.
    Wirkung[2] = V[2] * dm + (R(3, 3) * Y - R(3, 2) * Z) * m * drx + dtz
                 - (R.cy * X + R.sy * (R.sx * Y + R.cx * Z)) * m * dry;
    return 0;
}

int32_t Transformation_3D::TR3ANA(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                                  const std::array<double, 3>& Gewichte, TR3_Analyse& Ergebnis)
{
    if (z_.TR_Zustandswort > Fehler_Zustand)
        return z_.TR_Zustandswort - Fehler_Zustand;
    if (z_.TR_Zustandswort != Zustand_geloest)
        return Fehler(11);

    const TR3_Zeilen z = TR3FGK(Quelle, Ziel);
    TR3_Analyse a;
    a.v = z.Widersprueche;
    a.r = {1.0, 1.0, 1.0};
    int32_t Fehlercode = 0;
    const auto& P = Gewichte;
    if (!(P[0] >= Mindestgewicht) || !(P[1] >= Mindestgewicht) || !(P[2] >= Mindestgewicht)) {
        Fehlercode = 16;
    } else {
        std::array<double, 6> F{}, FP{};
        int32_t status = 0;
        kern_.L2GEWK(3, 3, z.NK, z.NK, z.Spalten, z.Koeffizienten, z_.Normalgleichungen, F, FP, status);
        const std::array<double, 6> W = {P[0], 0.0, P[1], 0.0, 0.0, P[2]};
        std::array<double, 6> Qll = {1.0 / P[0], 0.0, 1.0 / P[1], 0.0, 0.0, 1.0 / P[2]};
        std::array<double, 3> rp{};
        kern_.L2REDU(3, W, F, FP, Qll, a.r, rp);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (a.r[i] > Mindestredundanz) {
            // A negative weight has no square root: its normalised residual is reported as 0.
            a.NV[i] = P[i] >= 0.0 ? std::fabs(a.v[i]) * std::sqrt(P[i]) / std::sqrt(a.r[i]) : 0.0;
            a.GF[i] = -a.v[i] / a.r[i];
        }
    }
    Ergebnis = a;
    return Fehlercode;
}

int32_t TRRUMP(int32_t Modus, const std::array<double, 7>& Parameter, const std::array<double, 3>& Punkt,
               std::array<double, 3>& Ergebnis)
{
    if (Modus != 1 && Modus != 2)
        return 14;
    const Drehmatrix R = Baue_Drehmatrix(Parameter[3], Parameter[4], Parameter[5]);
    Wende_an(Modus, Parameter, R, Punkt, Ergebnis);
    return 0;
}

std::array<double, 3> TR3HOR(const std::array<double, 3>& P, const std::array<double, 3>& D)
{
    const double X = P[0], Y = P[1], Z = P[2];
    const double rho = std::sqrt(X * X + Y * Y);
    const double r = std::sqrt(X * X + Y * Y + Z * Z);
    double sphi = 0.0, cphi = 1.0, slam = 0.0, clam = 1.0;
    if (!(r < Mindestabstand)) {
        sphi = Z / r;
        cphi = rho / r;
    }
    if (!(rho < Mindestabstand)) {
        slam = Y / rho;
        clam = X / rho;
    }
    const double DX = D[0], DY = D[1], DZ = D[2];
    return {-slam * DX + clam * DY,
            -sphi * clam * DX - sphi * slam * DY + cphi * DZ,
            cphi * clam * DX + cphi * slam * DY + sphi * DZ};
}

} // namespace dorvalix
