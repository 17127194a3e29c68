// transformation_3d.cpp -- spatial similarity by least squares (see the header).
#include "transformation_3d.h"

#include <cmath>

namespace dorvalix {

namespace {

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
    // The rotated vector is complete before Ergebnis is written, so x and Ergebnis may be the same
    // array.
    const std::array<double, 3> v = Drehe(R, x);
    for (std::size_t i = 0; i < 3; ++i)
        Ergebnis[i] = v[i] * p[6] + (Modus == 1 ? p[i] : 0.0);
}

} // namespace

// The matrix is the product Rz·Ry·Rx: the rotation about X acts first, the one about Z last. With
// rz = 90° and the other angles 0, the point (1, 0, 0) goes to (0, 1, 0). The sines and cosines
// are kept beside R because the ry and rz derivatives need them singly.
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

int32_t Transformation_3D::TR3INI(int32_t Typ, std::span<const Parametervorgabe> Liste)
{
    // The solved values (and their matrix R) are the new start values.
    if (Typ == -1)
        return Neu_starten(z_, kern_);
    if (Typ != 1)
        return Fehler(z_, 1);

    z_.TR_Zustandswort = Zustand_gestartet;
    // The defaults are the identity. The scale must start at 1, not 0, because every rotation
    // derivative carries the factor m and would vanish.
    z_.Parameter = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    z_.Parameterart = {};
    // There are no ties in 3D: kinds 3 and 4 are refused.
    const int32_t Fehlercode = Vorgaben_uebernehmen(z_, Liste, Art_fest);
    // R must always belong to the stored angles, since the row builder reads R and not the angles.
    if (Fehlercode == 0) {
        z_.R = Baue_Drehmatrix(z_.Parameter[3], z_.Parameter[4], z_.Parameter[5]);
        Kern_starten(z_, kern_);
    }
    return Fehlercode;
}

TR3_Zeilen Transformation_3D::TR3FGK(const std::array<double, 3>& Quelle,
                                     const std::array<double, 3>& Ziel) const
{
    if (!z_.Reduziert)
        return Zeilen(Quelle, Ziel, {z_.Parameter[0], z_.Parameter[1], z_.Parameter[2]});
    // Reduced to the first Passpunkt q: the translations at q are the misclosures of q.
    const auto& q = z_.Quellbezug;
    const auto& ziel = z_.Zielbezug;
    std::array<double, 3> tq{};
    // tq becomes t + m·R·q − ziel, which leaves every misclosure unchanged but computes it from
    // small differences. In one axis with m = 1, t = 5, q = 1000 and ziel = 1004, tq is 1; a point
    // 1010 with target 1016 gives 10 + 1 − 12 = −1, the same as 1010 + 5 − 1016.
    Wende_an(1, z_.Parameter, z_.R, q, tq);
    std::array<double, 3> Quelle_r{}, Ziel_r{};
    for (std::size_t i = 0; i < 3; ++i) {
        Quelle_r[i] = Quelle[i] - q[i];
        Ziel_r[i] = Ziel[i] - ziel[i];
        tq[i] -= ziel[i];
    }
    return Zeilen(Quelle_r, Ziel_r, tq);
}

TR3_Zeilen Transformation_3D::Zeilen(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                                     const std::array<double, 3>& t) const
{
    const auto& p = z_.Parameter;
    const Drehmatrix& R = z_.R;
    const double m = p[6];
    const double XS = Quelle[0], YS = Quelle[1], ZS = Quelle[2];
    const std::array<double, 3> V = Drehe(R, Quelle);

    // ∂ZT/∂ry = −m·(cos ry·X + sin ry·(sin rx·Y + cos rx·Z)): the same derivative as
    // −m·(sin ry·V3 + X)/cos ry, but defined at ry = ±90°.
    const double dZ_dry = -(R.cy * XS + R.sy * (R.sx * YS + R.cx * ZS));
    // One triple per parameter, in the order tx, ty, tz, rx, ry, rz, m. The derivative by rx turns
    // column 2 of R into column 3 and column 3 into minus column 2, hence the paired terms. The
    // factor Mikro belongs to the units of the unknowns: a coordinate of 6,000,000 m gives a scale
    // entry near 6, close in size to the 1 of the translations.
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
        // The array index counts from 0 and the column number stored in Spalten from 1. A fixed
        // parameter takes no column: with tx fixed, ty gets column 1.
        const auto spalte = static_cast<std::size_t>(z.NK);
        ++z.NK;
        z.Spalten[spalte] = z.NK;
        for (std::size_t i = 0; i < 3; ++i)
            z.Koeffizienten[3 * spalte + i] = Ableitung[k][i];
    }
    // Computed minus given target, the sign that the increments from the solution rely on.
    for (std::size_t i = 0; i < 3; ++i)
        z.Widersprueche[i] = m * V[i] + t[i] - Ziel[i];
    return z;
}

int32_t Transformation_3D::TR3AVA(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                                  const std::array<double, 3>& Gewichte)
{
    // The rows are built through a callable, so TR3FGK reads the reduction state as it stands when
    // the helper calls it, not as it was on entry.
    return Passpunkt_hinzufuegen(z_, kern_, Quelle, Ziel, Gewichte, [&] { return TR3FGK(Quelle, Ziel); });
}

TR3_Loesung Transformation_3D::TR3LOE()
{
    TR3_Loesung e;
    auto l = Loese_Normalgleichungen(z_, kern_, 3, e);
    if (!l)
        return e;
    // This has to come before the loop below reads the solution, while rotations and scale are
    // still in micro units like the columns of these rows. With zero target and zero translation
    // the misclosures at q are just m·R·q.
    if (z_.Reduziert)
        Translationen_zum_Ursprung(kern_, z_, Zeilen(z_.Quellbezug, {}, {}), *l);

    // c counts solved unknowns only and k all seven parameters, so c must advance in the unknown
    // branch alone.
    std::size_t c = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        if (Ist_Unbekannte(z_.Parameterart[k])) {
            // Brings rotations and scale back from micro units: a solved 5 for rz becomes 5e-6
            // radians. The standard deviation needs the same factor.
            const double Einheit = k >= 3 ? Mikro : 1.0;
            e.Zuschlaege[k] = l->x[c] * Einheit;
            e.Standardabweichungen[k] = l->s[c] * l->sigma0 * Einheit;
            e.Werte[k] = z_.Parameter[k] + e.Zuschlaege[k];
            e.Arten[k] = Art_unbekannt_mit_Wert;
            ++c;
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
    // The matrix has to follow the new angles at once: the transformation, the analysis and a
    // restart with type −1 all work with it.
    z_.R = Baue_Drehmatrix(z_.Parameter[3], z_.Parameter[4], z_.Parameter[5]);
    z_.TR_Zustandswort = Zustand_geloest;
    e.Fehlercode = 0;
    return e;
}

int32_t Transformation_3D::TR3UMP(int32_t Modus, const std::array<double, 3>& Punkt,
                                  std::array<double, 3>& Ergebnis)
{
    if (const int32_t f = Zustand_pruefen(z_, 13, {Zustand_geloest}); f != 0)
        return f;
    // A wrong Modus goes through Fehler and so into the state of this instance, unlike in TRRUMP,
    // which only returns the code.
    if (Modus != 1 && Modus != 2)
        return Fehler(z_, 14);
    Wende_an(Modus, z_.Parameter, z_.R, Punkt, Ergebnis);
    return 0;
}

int32_t Transformation_3D::TR3EDU(const std::array<double, 3>& Punkt, std::array<double, 3>& Wirkung)
{
    if (const int32_t f = Zustand_pruefen(z_, 10, {Zustand_geloest}); f != 0)
        return f;
    const auto& p = z_.Parameter;
    const auto& d = z_.Zuschlaege;
    const Drehmatrix& R = z_.R;
    const double X = Punkt[0], Y = Punkt[1], Z = Punkt[2];
    const double m = p[6];
    const double dtx = d[0], dty = d[1], dtz = d[2], drx = d[3], dry = d[4], drz = d[5], dm = d[6];
    const std::array<double, 3> V = Drehe(R, Punkt);
    // The derivatives of the row builder times the last increments, taken at the already updated
    // parameters. No Mikro appears because the stored increments are in radians and plain scale.
    // With m = 1, R the identity, the point (100, 0, 0) and only drz = 1e-6, the second component
    // is 1e-4.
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
    if (const int32_t f = Zustand_pruefen(z_, 11, {Zustand_geloest}); f != 0)
        return f;
    // The rows are formed at the solved parameters, so their misclosures are what remains after
    // the fit.
    return Punkt_analysieren(z_, kern_, TR3FGK(Quelle, Ziel), Gewichte, Ergebnis);
}

int32_t TRRUMP(int32_t Modus, const std::array<double, 7>& Parameter, const std::array<double, 3>& Punkt,
               std::array<double, 3>& Ergebnis)
{
    if (Modus != 1 && Modus != 2)
        return 14;
    // Built anew on each call, since no instance holds it.
    const Drehmatrix R = Baue_Drehmatrix(Parameter[3], Parameter[4], Parameter[5]);
    Wende_an(Modus, Parameter, R, Punkt, Ergebnis);
    return 0;
}

// Turns the difference vector D into the local frame at P, in the order east, north, up. The
// latitude comes from Z / r, so up is the direction from the origin through P, not an ellipsoid
// normal.
std::array<double, 3> TR3HOR(const std::array<double, 3>& P, const std::array<double, 3>& D)
{
    const double X = P[0], Y = P[1], Z = P[2];
    const double rho = std::sqrt(X * X + Y * Y);
    const double r = std::sqrt(X * X + Y * Y + Z * Z);
    double sphi = 0.0, cphi = 1.0, slam = 0.0, clam = 1.0;
    // The negated comparison lets NaN through to the division, so bad coordinates give NaN instead
    // of the default axes.
    if (!(r < Mindestabstand)) {
        sphi = Z / r;
        cphi = rho / r;
    }
    // On the Z axis the longitude is undefined and stays 0, so east is the Y axis there.
    if (!(rho < Mindestabstand)) {
        slam = Y / rho;
        clam = X / rho;
    }
    const double DX = D[0], DY = D[1], DZ = D[2];
    // For P = (0, 6, 0) and D = (1, 0, 0), slam is 1 and clam 0, so the result is (−1, 0, 0): one
    // unit west.
    return {-slam * DX + clam * DY,
            -sphi * clam * DX - sphi * slam * DY + cphi * DZ,
            cphi * clam * DX + cphi * slam * DY + sphi * DZ};
}

} // namespace dorvalix
