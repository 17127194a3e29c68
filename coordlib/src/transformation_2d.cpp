// transformation_2d.cpp -- plane transformation by least squares (see the header).
#include "transformation_2d.h"

#include <cmath>

namespace dorvalix {

namespace {

// The sign rule turns a rotation by half a turn: ρ := fmod(ρ + 10π, 2π) − π.
constexpr double Pi = 3.141592653589793;
constexpr double Zwei_Pi = 6.283185307179586;
constexpr double Zehn_Pi = 31.41592653589793;

double Halbe_Drehung(double rho)
{
    return std::fmod(rho + Zehn_Pi, Zwei_Pi) - Pi;
}

// The model with the parameters p (tx, ty, r1, r2, m1, m2); the translation only in Modus 1.
void Vorwaerts(int32_t Modus, const std::array<double, 6>& p, double X, double Y, double& XT, double& YT)
{
    XT = p[4] * std::cos(p[2]) * X + p[5] * std::sin(p[3]) * Y;
    YT = -p[4] * std::sin(p[2]) * X + p[5] * std::cos(p[3]) * Y;
    if (Modus == 1) {
        XT += p[0];
        YT += p[1];
    }
}

} // namespace

int32_t Transformation_2D::TR2INI(int32_t Typ, std::span<const Parametervorgabe> Liste)
{
    if (Typ == -1)
        return Neu_starten(z_, kern_);
    if (Typ != 4 && Typ != 5 && Typ != 6)
        return Fehler(z_, 1);

    z_.TR_Zustandswort = Zustand_gestartet;
    z_.Parameter = {0.0, 0.0, 0.0, 0.0, 1.0, 1.0};
    z_.Parameterart = {};
    int32_t Fehlercode = Vorgaben_uebernehmen(z_, Liste, Art_gebunden_fest);
    auto& p = z_.Parameter;
    auto& art = z_.Parameterart;

    // Ties: rotation 2 follows rotation 1 (types 4, 5), scale 2 follows scale 1 (type 4).
    auto binde = [&](std::size_t gebunden, std::size_t partner) {
        if (art[gebunden] == Art_unbekannt) {
            p[gebunden] = p[partner];
            art[gebunden] = art[partner] == Art_fest ? Art_gebunden_fest : Art_gebunden;
        } else {
            Fehlercode = Fehler(z_, 4);
        }
    };
    if (Typ == 4 || Typ == 5)
        binde(3, 2);
    if (Typ == 4)
        binde(5, 4);

    Parameter_setzen(p);
    if (z_.TR_Zustandswort <= Fehler_Zustand)
        Kern_starten(z_, kern_);
    return Fehlercode;
}

void Transformation_2D::Parameter_setzen(const std::array<double, 6>& p)
{
    z_.Parameter = p;
    z_.Winkelwerte = {std::sin(p[2]), std::cos(p[2]), std::sin(p[3]), std::cos(p[3])};
}

TR2_Zeilen Transformation_2D::TR2FGK(double XS, double YS, double XT, double YT) const
{
    return Zeilen(XS, YS, XT, YT, z_.Reduziert);
}

TR2_Zeilen Transformation_2D::Zeilen(double XS, double YS, double XT, double YT, bool reduziert) const
{
    const auto& p = z_.Parameter;
    const auto& art = z_.Parameterart;
    double tx = p[0], ty = p[1];
    const double m1 = p[4], m2 = p[5];
    const double s1 = z_.Winkelwerte[0], c1 = z_.Winkelwerte[1];
    const double s2 = z_.Winkelwerte[2], c2 = z_.Winkelwerte[3];
    if (reduziert) {
        // Reduced to the first Passpunkt q: the translations at q are the misclosures of q.
        const auto& q = z_.Quellbezug;
        const auto& ziel = z_.Zielbezug;
        tx += (m2 * s2 * q[1] + m1 * c1 * q[0]) - ziel[0];
        ty += (m2 * c2 * q[1] - m1 * s1 * q[0]) - ziel[1];
        XS -= q[0];
        YS -= q[1];
        XT -= ziel[0];
        YT -= ziel[1];
    }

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
    return Passpunkt_hinzufuegen(z_, kern_, std::array{XS, YS}, std::array{XT, YT}, std::array{PX, PY},
                                 [&] { return TR2FGK(XS, YS, XT, YT); });
}

TR2_Loesung Transformation_2D::TR2LOE()
{
    TR2_Loesung e;
    auto l = Loese_Normalgleichungen(z_, kern_, 2, e);
    if (!l)
        return e;
    if (z_.Reduziert)
        Translationen_zum_Ursprung(kern_, z_, Zeilen(z_.Quellbezug[0], z_.Quellbezug[1], 0.0, 0.0, false), *l);

    std::size_t c = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int32_t art = z_.Parameterart[k];
        if (Ist_Unbekannte(art)) {
            e.Zuschlaege[k] = l->x[c];
            e.Werte[k] = z_.Parameter[k] + e.Zuschlaege[k];
            e.Standardabweichungen[k] = l->s[c] * l->sigma0;
            ++c;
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
        e.Fehlercode = Fehler(z_, 15);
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
    Parameter_setzen(e.Werte);
    z_.Umkehrparameter = u;
    z_.TR_Zustandswort = Zustand_geloest;
    e.Fehlercode = 0;
    return e;
}

int32_t Transformation_2D::TR2UMP(int32_t Modus, double X, double Y, double& XT, double& YT)
{
    if (const int32_t f = Zustand_pruefen(z_, 13, {Zustand_geloest}); f != 0)
        return f;
    if (Modus < 1 || Modus > 4)
        return Fehler(z_, 14);
    if (Modus <= 2) {
        Vorwaerts(Modus, z_.Parameter, X, Y, XT, YT);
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
    if (const int32_t f = Zustand_pruefen(z_, 10, {Zustand_geloest}); f != 0)
        return f;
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
    if (const int32_t f = Zustand_pruefen(z_, 11, {Zustand_geloest}); f != 0)
        return f;
    TR_Analyse<2> a;
    const int32_t Fehlercode = Punkt_analysieren(z_, kern_, TR2FGK(XS, YS, XT, YT), std::array{PX, PY}, a);
    Ergebnis = {a.v[0], a.v[1], a.r[0], a.r[1], a.NV[0], a.NV[1], a.GF[0], a.GF[1]};
    return Fehlercode;
}

int32_t TRFUMP(int32_t Modus, const std::array<double, 6>& Parameter, double X, double Y,
               double& XT, double& YT)
{
    if (Modus != 1 && Modus != 2)
        return 14;
    Vorwaerts(Modus, Parameter, X, Y, XT, YT);
    return 0;
}

} // namespace dorvalix
