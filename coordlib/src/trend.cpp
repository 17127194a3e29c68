// trend.cpp -- least-squares trend fits (line, plane, linear 3D trend) and
// their evaluation (see interpolation.h). Each fit runs on its own kernel
// instance, so a fit never disturbs a transformation in progress.
#include "ausgleichung.h"
#include "interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dorvalix {

namespace {

// The reduction point of a fit: the first point, its coordinates and value. The fits
// reduce every point to it, so that the normal equations hold only the extent of the
// points, whatever their size (a network 1 m across at 3.25·10⁷ m keeps full accuracy,
// and the relative pivot test sees the geometry alone), and the right-hand side only the
// values' spread. Any shift gives the same fit; coordinates of one network lie within a
// factor 2 of each other, so the reduced coordinates are exact differences. Taking a
// point of the network rather than the mean keeps each fit to one pass over the points.
template <std::size_t D>
std::array<double, D> Bezugspunkt(std::int32_t N, const std::array<std::span<const double>, D>& Spalten)
{
    std::array<double, D> m{};
    if (N > 0)
        for (std::size_t k = 0; k < D; ++k)
            m[k] = Spalten[k][0];
    return m;
}

// One trend fit with U unknowns on the coordinates and values reduced to the point m
// (the U − 1 coordinates, then the value); Zeile(i, m, Widerspruch, NK, Spalten,
// Koeffizienten) builds the observation row of point i (1-based) at the reduced
// coordinates and value. The constant is solved at m and given back at the caller's
// origin: P1 = m_F + x1·1.0e6 − Σ P_k·m_k, with its cofactor gᵀ·Q·g for
// g = (1.0e6, −m_1, ..); the other coefficients do not depend on the shift.
template <int U, typename Zeilenbauer>
void Trend_loesen(std::int32_t N, const std::array<double, U>& m, Zeilenbauer Zeile, std::span<double> P,
                  std::span<double> SP, double& S0, std::int32_t& Fehlercode)
{
    constexpr int Laenge = U * (U + 1) / 2;
    std::array<double, Laenge> Normalgleichungen{};
    std::array<double, U> Rechte_Seite{};
    std::array<double, U> x{};
    std::array<double, U> s{};
    std::array<double, U * (U - 1) / 2> Korrelationen{};
    std::array<std::int32_t, U> Spalten{};
    std::array<double, U> Koeffizienten{};

    Ausgleichung kern;
    std::int32_t status = 0;
    kern.L2INIT(Laenge, U, Normalgleichungen, Rechte_Seite, status);
    for (std::int32_t i = 1; i <= N; ++i) {
        double l = 0.0;
        std::int32_t NK = 0;
        Zeile(i, m, l, NK, Spalten, Koeffizienten);
        kern.L2NORA(NK, Spalten, Koeffizienten, 1.0, l, Normalgleichungen, Rechte_Seite, status);
    }
    std::int32_t Unbekannte = 0;
    std::int32_t Beobachtungen = 0;
    double pvv = 0.0;
    std::int32_t singulaer = 0;
    kern.L2LOES(Unbekannte, Beobachtungen, Normalgleichungen, Rechte_Seite, x, pvv, status, singulaer);
    if (status != L2Status::Erfolg) {
        Fehlercode = 1;
        return;
    }
    // The kernel's pvv = lᵀl − bᵀx cancels most digits of values of some 100 m (for an
    // exact fit it can come out below zero), so sigma0 is taken from the residuals
    // v = A·x + l of the solved coefficients instead: the same quantity, never below
    // zero. The clamp only guards the arithmetic.
    double vv = 0.0;
    for (std::int32_t i = 1; i <= N; ++i) {
        double l = 0.0;
        std::int32_t NK = 0;
        Zeile(i, m, l, NK, Spalten, Koeffizienten);
        double v = l;
        for (std::int32_t k = 0; k < NK; ++k)
            v += Koeffizienten[k] * x[Spalten[k] - 1];
        vv += v * v;
    }
    const double s0 = N > U ? std::sqrt(std::max(vv, 0.0) / (N - U)) : 0.0;
    kern.L2MIFE(1, U, Normalgleichungen, s, Korrelationen, status);
    // The constant at the caller's origin and its cofactor. With no points the kernel
    // solves an empty system and leaves x and s at 0, and the cofactor stays 0.
    std::array<double, U> g{};
    g[0] = Trend_Konstantenfaktor;
    double Konstante = m[U - 1] + x[0] * Trend_Konstantenfaktor;
    for (int k = 1; k < U; ++k) {
        Spalten[k] = k + 1;
        g[k] = -m[k - 1];
        Konstante -= x[k] * m[k - 1];
    }
    Spalten[0] = 1;
    double q = 0.0;
    double Teil = 0.0;
    kern.L2GEWA(U, U, Spalten, g, Normalgleichungen, q, Teil, status);
    P[0] = Konstante;
    SP[0] = std::sqrt(std::max(q, 0.0)) * s0;
    for (int k = 1; k < U; ++k) {
        P[k] = x[k];
        SP[k] = s[k] * s0;
    }
    S0 = s0;
    Fehlercode = 0;
}

}  // namespace

void TRGFGK(double X, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten)
{
    NK = 2;
    Spalten[0] = 1;
    Spalten[1] = 2;
    Koeffizienten[0] = Trend_Konstantenfaktor;
    Koeffizienten[1] = X;
    Widerspruch = -F;
}

void TRSFGK(double X, double Y, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten)
{
    NK = 3;
    Spalten[0] = 1;
    Spalten[1] = 2;
    Spalten[2] = 3;
    Koeffizienten[0] = Trend_Konstantenfaktor;
    Koeffizienten[1] = X;
    Koeffizienten[2] = Y;
    Widerspruch = -F;
}

void TRKFGK(double X, double Y, double Z, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten)
{
    NK = 4;
    for (int k = 0; k < 4; ++k)
        Spalten[k] = k + 1;
    Koeffizienten[0] = Trend_Konstantenfaktor;
    Koeffizienten[1] = X;
    Koeffizienten[2] = Y;
    Koeffizienten[3] = Z;
    Widerspruch = -F;
}

void TRGLOE(std::int32_t N, std::span<const double> X, std::span<const double> F,
            std::span<double> P, std::span<double> SP, double& S0, std::int32_t& Fehlercode)
{
    const auto m = Bezugspunkt<2>(N, {X, F});
    Trend_loesen<2>(
        N, m,
        [&](std::int32_t i, const std::array<double, 2>& r, double& l, std::int32_t& NK, std::span<std::int32_t> c,
            std::span<double> a) { TRGFGK(X[i - 1] - r[0], F[i - 1] - r[1], l, NK, c, a); },
        P, SP, S0, Fehlercode);
}

void TRGPUN(double X, double& F, std::span<const double> P)
{
    F = P[0] + P[1] * X;
}

void TRSLOE(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F, std::span<double> P, std::span<double> SP, double& S0,
            std::int32_t& Fehlercode)
{
    const auto m = Bezugspunkt<3>(N, {X, Y, F});
    Trend_loesen<3>(
        N, m,
        [&](std::int32_t i, const std::array<double, 3>& r, double& l, std::int32_t& NK, std::span<std::int32_t> c,
            std::span<double> a) { TRSFGK(X[i - 1] - r[0], Y[i - 1] - r[1], F[i - 1] - r[2], l, NK, c, a); },
        P, SP, S0, Fehlercode);
}

void TRSPUN(double X, double Y, double& F, std::span<const double> P)
{
    F = P[0] + P[1] * X + P[2] * Y;
}

void TRKLOE(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> F, std::span<double> P,
            std::span<double> SP, double& S0, std::int32_t& Fehlercode)
{
    const auto m = Bezugspunkt<4>(N, {X, Y, Z, F});
    Trend_loesen<4>(
        N, m,
        [&](std::int32_t i, const std::array<double, 4>& r, double& l, std::int32_t& NK, std::span<std::int32_t> c,
            std::span<double> a) {
            TRKFGK(X[i - 1] - r[0], Y[i - 1] - r[1], Z[i - 1] - r[2], F[i - 1] - r[3], l, NK, c, a);
        },
        P, SP, S0, Fehlercode);
}

void TRKPUN(double X, double Y, double Z, double& F, std::span<const double> P)
{
    F = P[0] + P[1] * X + P[2] * Y + P[3] * Z;
}

}  // namespace dorvalix
