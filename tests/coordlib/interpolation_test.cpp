// Trend fits and distance-kernel interpolation against closed forms and an
// independent double-precision solve of the distance system.
#include "dorvalix.h"
#include "interpolation.h"
#include "netzgroessen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Vektor = std::vector<double>;

// ---- trend fits -------------------------------------------------------------------

// Least-squares line by the centred closed form, in long double.
struct Gerade {
    // Intercept, slope, standard deviation of unit weight, then the deviations of intercept and
    // slope. The return statement below fills them by position.
    double b0, b1, s0, sb0, sb1;
};
// Needs at least three points and two different x values, because n - 2 and Sxx are divisors.
Gerade Gerade_geschlossen(const Vektor& x, const Vektor& y)
{
    const auto n = static_cast<long double>(x.size());
    long double xq = 0, yq = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xq += x[i];
        yq += y[i];
    }
    xq /= n;
    yq /= n;
    // Sums about the means keep their digits at Gauss-Krüger size, where raw squares near 1.2e13
    // would swamp differences of a few hundred metres.
    long double Sxx = 0, Sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        Sxx += (x[i] - xq) * (x[i] - xq);
        Sxy += (x[i] - xq) * (y[i] - yq);
    }
    // The fitted line passes through the mean point, which gives the intercept once the slope is
    // known.
    const long double b1 = Sxy / Sxx, b0 = yq - b1 * xq;
    long double vv = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        vv += std::pow(b0 + b1 * x[i] - y[i], 2);
    // Two coefficients are estimated, so n - 2 observations are redundant.
    const long double s0 = std::sqrt(vv / (n - 2));
    // The deviation of the intercept grows with the distance of the points from the origin,
    // through xq²/Sxx.
    return {double(b0), double(b1), double(s0), double(s0 * std::sqrt(1 / n + xq * xq / Sxx)),
            double(s0 / std::sqrt(Sxx))};
}

TEST(Trend, LineMatchesClosedForm)
{
    const struct {
        const char* name;
        Vektor x, y;
        double tol_b0, tol_b1, tol_s;  // absolute; tol_s for S0 and SP relative
    } faelle[] = {
        {"small", {1, 2, 4, 7, 11}, {2.1, 3.9, 8.2, 13.8, 22.1}, 1e-10, 1e-11, 1e-9},
        {"negative slope", {-3, -1, 0, 2, 5, 6}, {10.2, 6.1, 3.8, 0.1, -6.3, -7.9}, 1e-10, 1e-11, 1e-9},
        // Gauss-Krüger size: normal equations lose about 12 of 16 digits here.
        {"Rechtswert", {3500012.5, 3500140.0, 3500388.25, 3500511.0, 3500702.75},
         {47.31, 47.36, 47.49, 47.52, 47.61}, 1e-3, 1e-9, 1e-6},
    };
    for (const auto& f : faelle) {
        // The reference is computed from the same rounded inputs, so the tolerances cover the
        // error of the fit alone.
        const Gerade g = Gerade_geschlossen(f.x, f.y);
        std::array<double, 2> P{}, SP{};
        double S0 = -1;
        int32_t code = -1;
        dorvalix::TRGLOE(static_cast<int32_t>(f.x.size()), f.x, f.y, P, SP, S0, code);
        ASSERT_EQ(code, 0) << f.name;
        EXPECT_NEAR(P[0], g.b0, f.tol_b0) << f.name;
        EXPECT_NEAR(P[1], g.b1, f.tol_b1) << f.name;
        // Scaled by the reference value, because the deviations differ by orders of magnitude
        // between the cases.
        EXPECT_NEAR(S0, g.s0, f.tol_s * g.s0) << f.name;
        EXPECT_NEAR(SP[0], g.sb0, f.tol_s * g.sb0) << f.name;
        EXPECT_NEAR(SP[1], g.sb1, f.tol_s * g.sb1) << f.name;
        double F = 0;
        dorvalix::TRGPUN(f.x[2], F, P);
        // A slope error of 1e-9 by itself moves the value at x = 3.5e6 by 3.5e-3. Staying within
        // 1e-5 shows that the errors of P[0] and P[1] offset each other.
        EXPECT_NEAR(F, g.b0 + g.b1 * f.x[2], 1e-5) << f.name;
    }
}

TEST(Trend, ConstantValuesGiveTheConstantBack)
{
    // Parentheses are needed for F: four values of 5.0. Braces would give the two values 4 and 5.
    const Vektor x{1, 2, 3, 4}, y{0, 5, 1, 7}, F(4, 5.0);
    std::array<double, 2> P{};
    std::array<double, 2> SP{};
    double S0 = -1;
    int32_t code = -1;
    dorvalix::TRGLOE(4, x, F, P, SP, S0, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P[0], 5.0, 1e-12);
    EXPECT_NEAR(P[1], 0.0, 1e-12);
    std::array<double, 3> Q{}, SQ{};
    // x and y together are not on one line, so the plane is determined and its constant must be 5
    // again.
    dorvalix::TRSLOE(4, x, y, F, Q, SQ, S0, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(Q[0], 5.0, 1e-12);
}

TEST(Trend, PlaneThroughThreePointsIsExact)
{
    // F = 1 + 2X − Y.
    const Vektor X{0, 10, 0}, Y{0, 0, 10}, F{1, 21, -9};
    // The nines show that the deviations are really set to zero and not left as they were.
    std::array<double, 3> P{}, SP{9, 9, 9};
    double S0 = -1;
    int32_t code = -1;
    dorvalix::TRSLOE(3, X, Y, F, P, SP, S0, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P[0], 1.0, 1e-10);
    EXPECT_NEAR(P[1], 2.0, 1e-12);
    EXPECT_NEAR(P[2], -1.0, 1e-12);
    // Three points leave no redundancy, n - 3 = 0, so the zeros are expected exactly and not as
    // the result of a division.
    EXPECT_EQ(S0, 0.0);
    for (double s : SP)
        EXPECT_EQ(s, 0.0);
    double T = 0;
    dorvalix::TRSPUN(4.0, 3.0, T, P);
    // 1 + 2 · 4 - 3 = 6.
    EXPECT_NEAR(T, 1 + 8 - 3, 1e-10);
}

TEST(Trend, PlaneOfFourPointsHasOneRedundancy)
{
    // Unit square, F = 1 at (1, 1) only: P = (−1/4, 1/2, 1/2), residuals ±1/4,
    // S0 = √(4/16 / 1) = 1/2; x and y centred are orthogonal with Sxx = Syy = 1.
    const Vektor X{0, 1, 0, 1}, Y{0, 0, 1, 1}, F{0, 0, 0, 1};
    std::array<double, 3> P{}, SP{};
    double S0 = -1;
    int32_t code = -1;
    dorvalix::TRSLOE(4, X, Y, F, P, SP, S0, code);
    // Four points against three coefficients leave one redundancy, the divisor 1 under the root of
    // S0.
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P[0], -0.25, 1e-12);
    EXPECT_NEAR(P[1], 0.5, 1e-12);
    EXPECT_NEAR(P[2], 0.5, 1e-12);
    EXPECT_NEAR(S0, 0.5, 1e-12);
    // 1/n + xq²/Sxx + yq²/Syy with n = 4 and both means 1/2, which gives about 0.433.
    EXPECT_NEAR(SP[0], 0.5 * std::sqrt(0.25 + 0.25 + 0.25), 1e-12);
    EXPECT_NEAR(SP[1], 0.5, 1e-12);
    EXPECT_NEAR(SP[2], 0.5, 1e-12);
}

TEST(Trend, SingularPlaneIsRefusedAtAnyCoordinateSize)
{
    // The cases pair collinear points with small but well-shaped networks at the same coordinate
    // size. A fixed limit on the pivot cannot separate them, since it has to be judged relative to
    // the size of the sums.
    const struct {
        const char* name;
        Vektor X, Y;
        int32_t code;
    } faelle[] = {
        {"small diagonal", {0, 1, 2}, {0, 1, 2}, 1},
        // Collinear at Gauss-Krüger or UTM size: the last reduced pivot is
        // rounding noise (about 1e−2 absolute, 1e−16 relative), not 0.
        {"Gauss-Krüger diagonal", {3500000, 3500010, 3500020}, {5500000, 5500010, 5500020}, 1},
        {"Gauss-Krüger slope 1/2", {3512345.678, 3512445.678, 3512645.678}, {5432109.876, 5432159.876, 5432259.876},
         1},
        {"UTM slope 1/2", {32512345.5, 32512545.5, 32512945.5}, {5812345.25, 5812445.25, 5812645.25}, 1},
        {"Gauss-Krüger four points", {3500000, 3500010, 3500020, 3500030}, {5500000, 5500010, 5500020, 5500030}, 1},
        {"Gauss-Krüger one Rechtswert", {3500000, 3500000, 3500000}, {5500000, 5500100, 5500250}, 1},
        // A network only 5 m across far from the origin is not singular.
        {"5 m square at 3.5e6", {3500000, 3500005, 3500000, 3500005}, {3500000, 3500000, 3500005, 3500005}, 0},
        {"5 m triangle at 3.5e6/5.5e6", {3500000, 3500005, 3500002}, {5500000, 5500001, 5500005}, 0},
        {"fewer points than unknowns", {3500000, 3500005}, {5500000, 5500001}, 1},
    };
    for (const auto& f : faelle) {
        const auto n = static_cast<int32_t>(f.X.size());
        Vektor F(f.X.size());
        for (std::size_t i = 0; i < F.size(); ++i)  // F = 10 + 0.5·ΔX − 0.25·ΔY
            F[i] = 10 + 0.5 * (f.X[i] - f.X[0]) - 0.25 * (f.Y[i] - f.Y[0]);
        // The sevens stand for the caller's old values; a refusal must leave them in place.
        std::array<double, 3> P{7, 7, 7}, SP{7, 7, 7};
        double S0 = 7;
        int32_t code = -1;
        dorvalix::TRSLOE(n, f.X, f.Y, F, P, SP, S0, code);
        EXPECT_EQ(code, f.code) << f.name;
        if (code == 0) {
            // Normal equations of a 5 m network at 3.5·10⁶ m have a condition
            // near 10¹²: the slopes keep about four digits.
            EXPECT_NEAR(P[1], 0.5, 1e-3) << f.name;
            EXPECT_NEAR(P[2], -0.25, 1e-3) << f.name;
            double T = 0;
            // One metre on in both directions: 10 + 0.5 - 0.25 = 10.25. The height is held to 2e-2
            // although the constant belongs to an origin millions of metres away.
            dorvalix::TRSPUN(f.X[0] + 1, f.Y[0] + 1, T, P);
            EXPECT_NEAR(T, 10.25, 2e-2) << f.name;
        } else {
            EXPECT_EQ(P[0], 7.0) << f.name;  // nothing written
            EXPECT_EQ(S0, 7.0) << f.name;
        }
    }
}

// The least-squares plane by the centred closed form in long double (Cramer's rule on
// the reduced sums), with its constant at the caller's origin and the standard
// deviations of all three coefficients.
struct Ebene {
    // P1 is the value at the origin, P2 and P3 are the slopes in X and Y. The means stay available
    // so that a test can evaluate the plane near the points, without the large constant.
    long double P1, P2, P3, S0, SP1, SP2, SP3, Xq, Yq, Fq;
};
// Needs more than three points that are not on one line, because n - 3 and det are divisors.
Ebene Ebene_geschlossen(const Vektor& X, const Vektor& Y, const Vektor& F)
{
    const auto n = static_cast<long double>(X.size());
    long double xq = 0, yq = 0, fq = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        xq += X[i];
        yq += Y[i];
        fq += F[i];
    }
    xq /= n;
    yq /= n;
    fq /= n;
    long double Sxx = 0, Sxy = 0, Syy = 0, Sxf = 0, Syf = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        // Subtracting the means before multiplying keeps the small differences of a network that
        // lies far from the origin.
        const long double dx = X[i] - xq, dy = Y[i] - yq, df = F[i] - fq;
        Sxx += dx * dx;
        Sxy += dx * dy;
        Syy += dy * dy;
        Sxf += dx * df;
        Syf += dy * df;
    }
    // Zero when the points are on one line, so this reference is used for well-shaped networks and
    // not for the degenerate cases.
    const long double det = Sxx * Syy - Sxy * Sxy;
    const long double b = (Syy * Sxf - Sxy * Syf) / det, c = (Sxx * Syf - Sxy * Sxf) / det;
    long double vv = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        // Taken about the mean point instead of with P1, whose size would cost digits in the
        // residual.
        const long double v = fq + b * (X[i] - xq) + c * (Y[i] - yq) - F[i];
        vv += v * v;
    }
    const long double s0 = std::sqrt(vv / (n - 3));
    // Cofactor of the constant. For points centred on the origin it shrinks to 1/n; far away the
    // mean coordinates dominate.
    const long double q11 = 1 / n + (xq * xq * Syy + yq * yq * Sxx - 2 * xq * yq * Sxy) / det;
    // Syy belongs to the X slope and Sxx to the Y slope, because inverting a 2×2 matrix swaps its
    // diagonal.
    return {fq - b * xq - c * yq, b, c, s0, s0 * std::sqrt(q11), s0 * std::sqrt(Syy / det), s0 * std::sqrt(Sxx / det),
            xq, yq, fq};
}

TEST(Trend, PlaneOfASmallNetworkIsExactAtEveryCoordinateSize)
{
    // Six points with millimetre noise on a tilted plane, in squares from 1000 m down to
    // 1 m, at local, Gauss-Krüger and UTM size: the fit agrees with the centred closed
    // form, slopes to 1e−9 m over the network, heights at the points to 1e−8 m.
    using namespace netzgroessen;
    // The body runs once for each pair of coordinate size g and side length L. An ASSERT in it
    // ends that one run and not the whole test.
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        Vektor X, Y, F;
        for (std::size_t i = 0; i < Lagen.size(); ++i) {
            // The positions are fractions of the side L, shifted to the coordinate origin of g.
            X.push_back(g.R + L * Lagen[i][0]);
            Y.push_back(g.H + L * Lagen[i][1]);
            // Uses the stored coordinates instead of the ideal ones, so their rounding does not
            // become extra noise in the heights.
            F.push_back(312.5 + 0.021 * (X[i] - g.R) - 0.0137 * (Y[i] - g.H) + Rauschen[i]);
        }
        const Ebene e = Ebene_geschlossen(X, Y, F);
        std::array<double, 3> P{}, SP{};
        double S0 = -1;
        int32_t code = -1;
        // The literal 6 has to agree with the length of Lagen, from which the vectors are filled.
        dorvalix::TRSLOE(6, X, Y, F, P, SP, S0, code);
        ASSERT_EQ(code, 0);
        // Divided by L, the bound means the same height error across any network: 1e-12 per metre
        // at 1000 m, 1e-9 at 1 m.
        EXPECT_NEAR(P[1], double(e.P2), 1e-9 / L);
        EXPECT_NEAR(P[2], double(e.P3), 1e-9 / L);
        // The constant lies as far from the points as the origin: it carries the
        // slopes' rounding over that distance, and the heights at the points show
        // that it belongs to the slopes.
        EXPECT_NEAR(P[0], double(e.P1), 1e-9 + 1e-16 * (std::fabs(e.Xq) + std::fabs(e.Yq)) / L);
        for (std::size_t i = 0; i < X.size(); ++i) {
            double T = 0;
            dorvalix::TRSPUN(X[i], Y[i], T, P);
            // The expected height comes from the centred form, so the comparison value does not
            // suffer from the large constant.
            EXPECT_NEAR(T, double(e.Fq + e.P2 * (X[i] - e.Xq) + e.P3 * (Y[i] - e.Yq)), 1e-8) << i;
        }
        EXPECT_NEAR(S0, double(e.S0), 1e-9 * double(e.S0));
        EXPECT_NEAR(SP[1], double(e.SP2), 1e-9 * double(e.SP2));
        EXPECT_NEAR(SP[2], double(e.SP3), 1e-9 * double(e.SP3));
        EXPECT_NEAR(SP[0], double(e.SP1), 1e-9 * double(e.SP1));
    });
}

TEST(Trend, DegeneratePlaneIsRefusedAtEveryCoordinateSize)
{
    // Points that cannot carry a plane are refused with Fehlercode 1 at every size and
    // extent: exactly on one line, on one line up to the rounding of the coordinates,
    // all at one place, and fewer points than coefficients.
    using namespace netzgroessen;
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        // In the rounded case each coordinate is rounded by itself, so the points leave the line
        // by their last digits. The pivot is then noise instead of zero and must still count as
        // singular.
        const struct {
            const char* Fall;
            Vektor X, Y;
        } faelle[] = {
            {"on one line, exactly", {g.R, g.R + L / 4, g.R + L / 2, g.R + L}, {g.H, g.H + L / 8, g.H + L / 4, g.H + L / 2}},
            {"on one line, rounded",
             {g.R, g.R + L * 0.3 * std::cos(0.7), g.R + L * 0.55 * std::cos(0.7), g.R + L * std::cos(0.7)},
             {g.H, g.H + L * 0.3 * std::sin(0.7), g.H + L * 0.55 * std::sin(0.7), g.H + L * std::sin(0.7)}},
            {"on one Rechtswert", {g.R + L, g.R + L, g.R + L, g.R + L}, {g.H, g.H + L / 3, g.H + L / 2, g.H + L}},
            {"all at one place", {g.R + L, g.R + L, g.R + L, g.R + L}, {g.H + L, g.H + L, g.H + L, g.H + L}},
            {"two points", {g.R, g.R + L}, {g.H, g.H + L / 3}},
        };
        for (const auto& f : faelle) {
            // Names the failing case in the message, as the checks below do not print it.
            SCOPED_TRACE(f.Fall);
            const auto n = static_cast<int32_t>(f.X.size());
            Vektor F(f.X.size());
            for (std::size_t i = 0; i < F.size(); ++i)
                F[i] = 50 + 0.5 * (f.X[i] - g.R) + Rauschen[i];
            // Filled with sevens to tell a refusal from a fit that wrote zeros.
            std::array<double, 3> P{7, 7, 7}, SP{7, 7, 7};
            double S0 = 7;
            int32_t code = -1;
            dorvalix::TRSLOE(n, f.X, f.Y, F, P, SP, S0, code);
            EXPECT_EQ(code, 1);
            EXPECT_EQ(P[0], 7.0);  // nothing written
            EXPECT_EQ(S0, 7.0);
        }
    });
}

TEST(Trend, ExactFitWithRoundingBelowZeroGivesZeroSigma)
{
    // Four points exactly on a plane at Gauss-Krüger size: the kernel's square
    // sum lᵀl − bᵀx comes out about −2e−3 here; sigma0 must be (near) 0, not NaN.
    const Vektor X{3500041, 3500330, 3500655, 3500195}, Y{5500570, 5500126, 5500966, 5500549};
    // The values are computed from an exact plane; with four points there is still one redundancy,
    // so S0 is calculated and not simply set to zero.
    Vektor F(4);
    for (std::size_t i = 0; i < 4; ++i)
        F[i] = 100.0 + 0.5 * (X[i] - 3500000) - 0.25 * (Y[i] - 5500000);
    std::array<double, 3> P{}, SP{};
    double S0 = -1;
    int32_t code = -1;
    dorvalix::TRSLOE(4, X, Y, F, P, SP, S0, code);
    ASSERT_EQ(code, 0);
    // What is left is the rounding of the coefficients themselves.
    EXPECT_GE(S0, 0.0);
    // A negative square sum has to be caught before the root, since NaN would fail both this check
    // and the one before it.
    EXPECT_LT(S0, 1e-4);
    for (double s : SP) {
        EXPECT_GE(s, 0.0);
        // Much wider than the limit for S0: the constant is carried over millions of metres from
        // points a few hundred metres apart, which makes its deviation about 10000 times S0.
        EXPECT_LT(s, 1.0);
    }
    EXPECT_NEAR(P[1], 0.5, 1e-6);
    EXPECT_NEAR(P[2], -0.25, 1e-6);
}

TEST(Trend, NoPointsGiveZeros)
{
    std::array<double, 3> P{7, 7, 7}, SP{7, 7, 7};
    double S0 = 7;
    int32_t code = -1;
    // Zero points count as success with zero results, whereas two points are refused with code 1
    // in the tests above. The empty braces are empty spans, so there is nothing to read.
    dorvalix::TRSLOE(0, {}, {}, {}, P, SP, S0, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(P, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(SP, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(S0, 0.0);
}

TEST(Trend, LinearTrendIn3D)
{
    // F = 2 − X + 3Y + 0.5Z through five points, then one point off by +1.
    const Vektor X{0, 1, 0, 0, 1}, Y{0, 0, 1, 0, 1}, Z{0, 0, 0, 1, 1};
    // Five points for four coefficients, so S0 comes from a real residual sum and is compared with
    // a tolerance instead of exactly.
    Vektor F(5);
    for (std::size_t i = 0; i < 5; ++i)
        F[i] = 2 - X[i] + 3 * Y[i] + 0.5 * Z[i];
    std::array<double, 4> P{}, SP{};
    double S0 = -1;
    int32_t code = -1;
    dorvalix::TRKLOE(5, X, Y, Z, F, P, SP, S0, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P[0], 2.0, 1e-10);
    EXPECT_NEAR(P[1], -1.0, 1e-12);
    EXPECT_NEAR(P[2], 3.0, 1e-12);
    EXPECT_NEAR(P[3], 0.5, 1e-12);
    EXPECT_NEAR(S0, 0.0, 1e-6);
    double T = 0;
    dorvalix::TRKPUN(1, 2, 4, T, P);
    // 2 - 1 + 3 · 2 + 0.5 · 4 = 9.
    EXPECT_NEAR(T, 2 - 1 + 6 + 2, 1e-10);
}

// ---- distance-kernel interpolation --------------------------------------------------

// An independent dense solve of the distance system in long double, with the
// distances taken in double precision.
Vektor Doppelt_loesen(const Vektor& X, const Vektor& Y, Vektor r)
{
    // Gaussian elimination with row exchange, followed by back substitution. `r` is taken by
    // value, and the points must differ from each other, or a pivot becomes zero.
    const std::size_t n = X.size();
    std::vector<std::vector<long double>> A(n, std::vector<long double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            A[i][j] = std::hypot(static_cast<long double>(X[i]) - X[j], static_cast<long double>(Y[i]) - Y[j]);
    std::vector<long double> b(r.begin(), r.end());
    for (std::size_t k = 0; k < n; ++k) {
        // The exchange is essential: the distance of a point to itself is 0, so the whole diagonal
        // starts at zero and the first step would divide by it.
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::abs(A[i][k]) > std::abs(A[p][k]))
                p = i;
        std::swap(A[k], A[p]);
        // The right-hand side has to move with its row, otherwise the equations get mixed up.
        std::swap(b[k], b[p]);
        for (std::size_t i = k + 1; i < n; ++i) {
            // Starting the inner loop at k clears the column itself; the columns before it are
            // already zero.
            const long double m = A[i][k] / A[k][k];
            for (std::size_t j = k; j < n; ++j)
                A[i][j] -= m * A[k][j];
            b[i] -= m * b[k];
        }
    }
    Vektor c(n);
    // Counts from n - 1 down to 0. The test comes before the decrement, so the unsigned index does
    // not wrap inside the loop.
    for (std::size_t k = n; k-- > 0;) {
        long double s = b[k];
        for (std::size_t j = k + 1; j < n; ++j)
            s -= A[k][j] * c[j];
        c[k] = static_cast<double>(s / A[k][k]);
    }
    return c;
}

// Parallel arrays: index i is the same point in all three.
struct Punktwolke {
    Vektor X, Y, F;
};

// Scattered points in a square of side `Seite` at (X0, Y0) with a smooth,
// undulation-like value.
Punktwolke Wolke(std::size_t n, double X0, double Y0, double Seite, unsigned saat)
{
    // The same seed gives the same cloud, so the limits in the tests meet the same points each
    // run.
    std::mt19937_64 g(saat);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Punktwolke w;
    for (std::size_t i = 0; i < n; ++i) {
        // Two declarators in a fixed order, so x takes the first draw and y the second. The values
        // below depend on these unit coordinates and thus have the same shape at any size or
        // position.
        const double x = u(g), y = u(g);
        w.X.push_back(X0 + Seite * x);
        w.Y.push_back(Y0 + Seite * y);
        w.F.push_back(47.0 + 0.8 * x - 0.3 * y + 0.2 * std::sin(6 * x) * std::cos(5 * y));
    }
    return w;
}

// Residuals of the values from the plane the build returned in C(N+1..N+3).
Vektor Residuen(const Punktwolke& w, const Vektor& C)
{
    // C must hold n + 3 values: n distance weights, then the constant and the two slopes of the
    // plane.
    const std::size_t n = w.X.size();
    Vektor r(n);
    for (std::size_t i = 0; i < n; ++i)
        r[i] = w.F[i] - (C[n] + C[n + 1] * w.X[i] + C[n + 2] * w.Y[i]);
    return r;
}

TEST(Interpolation, SquareWeightsInClosedForm)
{
    // Unit square, F = 1 at (1, 1): plane (−1/4, 1/2, 1/2), residuals ±1/4 in
    // the pattern (1, −1, −1, 1); by symmetry c = α(1, −1, −1, 1) with
    // α(√2 − 2) = 1/4. At the centre the distance sum cancels: F = 1/4.
    const Vektor X{0, 1, 0, 1}, Y{0, 0, 1, 1}, F{0, 0, 0, 1};
    // 4 weights plus 3 plane coefficients; the matrix needs 4 · 4 floats.
    Vektor C(7);
    std::vector<float> M(16);
    int32_t code = -1;
    dorvalix::MQ2IN1(4, X, Y, F, C, M, code);
    ASSERT_EQ(code, 0);
    // About -0.427. Check on the first point: its distances to the others are 1, 1 and √2, so the
    // sum is α(-1 - 1 + √2) = 1/4, its residual.
    const double alpha = 0.25 / (std::sqrt(2.0) - 2.0);
    const double muster[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(C[i], alpha * muster[i], 1e-7 * std::abs(alpha)) << i;
    EXPECT_NEAR(C[4], -0.25, 1e-12);
    double FP = 0;
    dorvalix::MQ2PU1(4, X, Y, C, 0.5, 0.5, FP);
    // The centre is equally far from all four corners and the weights add up to zero. The plane
    // alone remains: -1/4 + 1/4 + 1/4.
    EXPECT_NEAR(FP, 0.25, 1e-7);
    for (int i = 0; i < 4; ++i) {
        dorvalix::MQ2PU1(4, X, Y, C, X[i], Y[i], FP);
        EXPECT_NEAR(FP, F[i], 1e-7) << i;
    }
}

// A plane through three points leaves no residuals, so the distance weights must vanish even at
// Gauss-Krüger size.
TEST(Interpolation, ThreePointsGiveThePlane)
{
    const Vektor X{3500000, 3501000, 3500200}, Y{5500000, 5500100, 5501000}, F{47.1, 47.4, 46.9};
    Vektor C(6);
    std::vector<float> M(9);
    int32_t code = -1;
    dorvalix::MQ2IN1(3, X, Y, F, C, M, code);
    ASSERT_EQ(code, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(C[i], 0.0, 1e-9) << i;
    for (int i = 0; i < 3; ++i) {
        double FP = 0;
        dorvalix::MQ2PU1(3, X, Y, C, X[i], Y[i], FP);
        EXPECT_NEAR(FP, F[i], 1e-5) << i;
    }
}

TEST(Interpolation, SmallBuildsEqualADoublePrecisionSolve)
{
    const struct {
        const char* name;
        std::size_t n;
        double X0, Y0, Seite;
    } faelle[] = {
        {"local 12", 12, 0, 0, 100},
        {"Gauss-Krüger 20", 20, 3500000, 5500000, 5000},
        {"UTM 16", 16, 32500000, 5800000, 20000},
    };
    for (const auto& f : faelle) {
        const Punktwolke w = Wolke(f.n, f.X0, f.Y0, f.Seite, 11);
        const auto n = static_cast<int32_t>(f.n);
        // n weights and 3 plane coefficients, as `Residuen` reads them.
        Vektor C(f.n + 3);
        std::vector<float> M(f.n * f.n);
        int32_t code = -1;
        dorvalix::MQ2IN1(n, w.X, w.Y, w.F, C, M, code);
        ASSERT_EQ(code, 0) << f.name;
        // The residuals come from the plane that the build itself returned. The comparison
        // therefore covers the distance solve and not the trend fit, which has its own tests.
        const Vektor c = Doppelt_loesen(w.X, w.Y, Residuen(w, C));
        double groesste = 0, abweichung = 0;
        for (std::size_t i = 0; i < f.n; ++i) {
            groesste = std::max(groesste, std::abs(c[i]));
            abweichung = std::max(abweichung, std::abs(C[i] - c[i]));
        }
        // Measured against the largest weight, because small weights take on the absolute error of
        // the large ones.
        EXPECT_LT(abweichung, 1e-4 * groesste) << f.name;

        // The surface passes through the data, to single-precision level of
        // the terms of its distance sum.
        for (std::size_t k = 0; k < f.n; ++k) {
            // `Betrag` adds up the sizes of the terms without their signs. Terms of opposite sign
            // cancel in FP, but their rounding stays, so the tolerance follows this sum and not
            // the result.
            double FP = 0, Betrag = 0;
            dorvalix::MQ2PU1(n, w.X, w.Y, C, w.X[k], w.Y[k], FP);
            for (std::size_t i = 0; i < f.n; ++i)
                Betrag += std::abs(C[i]) * std::hypot(w.X[i] - w.X[k], w.Y[i] - w.Y[k]);
            EXPECT_NEAR(FP, w.F[k], 1e-6 * Betrag + 1e-9 * std::abs(w.F[k])) << f.name << " point " << k;
        }
    }
}

// For 400 points the weights are not compared with a second solve. Putting them back into the
// equations tests the solver without depending on how sensitive the system is.
TEST(Interpolation, LargeBuildHasSmallBackwardError)
{
    const std::size_t n = 400;
    const Punktwolke w = Wolke(n, 3500000, 5500000, 20000, 5);
    Vektor C(n + 3);
    std::vector<float> M(n * n);
    int32_t code = -1;
    dorvalix::MQ2IN1(static_cast<int32_t>(n), w.X, w.Y, w.F, C, M, code);
    ASSERT_EQ(code, 0);
    // ‖M·c − r‖∞ / (‖M‖∞·‖c‖∞) with M the single-precision distance matrix.
    const Vektor r = Residuen(w, C);
    long double Mnorm = 0, cnorm = 0, rest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        long double zeile = 0, s = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // Rounded to float like the system that is being judged, so the rounding of the
            // distances does not count as an error of the solve.
            const auto d = static_cast<float>(std::sqrt(std::pow(w.Y[j] - w.Y[i], 2) + std::pow(w.X[j] - w.X[i], 2)));
            zeile += std::abs(d);
            s += static_cast<long double>(d) * C[j];
        }
        // Row sums and largest weight scale the residual, which makes the quotient independent of
        // units and extent.
        Mnorm = std::max(Mnorm, zeile);
        rest = std::max(rest, std::abs(s - r[i]));
        cnorm = std::max(cnorm, static_cast<long double>(std::abs(C[i])));
    }
    // 6e-8 is about the rounding unit of float, so the limit is 10 · 400 · 6e-8 = 2.4e-4.
    EXPECT_LT(static_cast<double>(rest / (Mnorm * cnorm)), 10.0 * n * 6e-8);
}

TEST(Interpolation, SeveralQuantitiesShareOneElimination)
{
    const std::size_t n = 15;
    const Punktwolke w = Wolke(n, 3500000, 5500000, 3000, 3);
    Vektor F2(n), F3(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Related to the first quantity but not a multiple of it, so swapped or mixed right-hand
        // sides would show.
        F2[i] = 2.0 * w.F[i] - 0.001 * (w.X[i] - 3500000);
        F3[i] = std::cos(0.001 * (w.Y[i] - 5500000));
    }
    const auto N = static_cast<int32_t>(n);
    std::vector<float> M(n * n);
    int32_t code = -1;
    std::array<Vektor, 3> einzeln{Vektor(n + 3), Vektor(n + 3), Vektor(n + 3)};
    const std::array<const Vektor*, 3> F{&w.F, &F2, &F3};
    for (std::size_t q = 0; q < 3; ++q) {
        // M is used again for the later builds, so a build must fill it anew and not rely on its
        // content.
        dorvalix::MQ2IN1(N, w.X, w.Y, *F[q], einzeln[q], M, code);
        ASSERT_EQ(code, 0);
    }
    Vektor A1(n + 3), A2(n + 3), B1(n + 3), B2(n + 3), B3(n + 3);
    dorvalix::MQ2IN2(N, w.X, w.Y, w.F, F2, A1, A2, M, code);
    ASSERT_EQ(code, 0);
    dorvalix::MQ2IN3(N, w.X, w.Y, w.F, F2, F3, B1, B2, B3, M, code);
    ASSERT_EQ(code, 0);
    // Compared bit for bit: handling several right-hand sides together must run the same
    // operations in the same order as one alone. A tolerance would hide a change of order.
    EXPECT_EQ(A1, einzeln[0]);
    EXPECT_EQ(A2, einzeln[1]);
    EXPECT_EQ(B1, einzeln[0]);
    EXPECT_EQ(B2, einzeln[1]);
    EXPECT_EQ(B3, einzeln[2]);

    const double XP = 3501234.5, YP = 5502345.25;
    std::array<double, 3> eins{};
    for (std::size_t q = 0; q < 3; ++q)
        dorvalix::MQ2PU1(N, w.X, w.Y, einzeln[q], XP, YP, eins[q]);
    double f1 = 0, f2 = 0, f3 = 0;
    dorvalix::MQ2PU2(N, w.X, w.Y, A1, A2, XP, YP, f1, f2);
    // The evaluators for two and three quantities must likewise agree exactly with the one for a
    // single quantity.
    EXPECT_EQ(f1, eins[0]);
    EXPECT_EQ(f2, eins[1]);
    dorvalix::MQ2PU3(N, w.X, w.Y, B1, B2, B3, XP, YP, f1, f2, f3);
    EXPECT_EQ(f1, eins[0]);
    EXPECT_EQ(f2, eins[1]);
    EXPECT_EQ(f3, eins[2]);
    // The distance sum alone plus the plane is the surface.
    double S = 0, T = 0;
    dorvalix::MQ2VE1(N, w.X, w.Y, einzeln[0], XP, YP, S);
    // The plane sits behind the n weights, so the span starts at index n.
    dorvalix::TRSPUN(XP, YP, T, std::span<const double>(einzeln[0]).subspan(n, 3));
    EXPECT_EQ(T + S, eins[0]);
}

TEST(Interpolation, DistanceSumsRunInPointOrder)
{
    // Across several blocks of the evaluator and an odd remainder: the sums
    // equal the plain term-by-term loop exactly.
    const std::size_t n = 1001;
    std::mt19937_64 g(17);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Four extra places for the spatial trend, which MQ3PU3 reads below. They also hold random
    // values, so a sum that runs past n would be noticed.
    Vektor X(n), Y(n), Z(n), C1(n + 4), C2(n + 4), C3(n + 4);
    for (std::size_t i = 0; i < n; ++i) {
        X[i] = 3500000 + 1e4 * u(g);
        Y[i] = 5500000 + 1e4 * u(g);
        Z[i] = 300 * u(g);
        C1[i] = u(g);
        C2[i] = 1e-3 * u(g);
        C3[i] = -u(g);
    }
    const double XP = 3500123.25, YP = 5499876.5, ZP = 12.0;
    double e1 = 0, e2 = 0, e3 = 0, r1 = 0, r2 = 0, r3 = 0;
    // Floating-point addition depends on its order. This loop fixes it from the first point to the
    // last, and an evaluator that adds partial sums of its blocks would fail the exact
    // comparisons.
    for (std::size_t i = 0; i < n; ++i) {
        const double d2 = std::sqrt((X[i] - XP) * (X[i] - XP) + (Y[i] - YP) * (Y[i] - YP));
        const double d3 =
            std::sqrt((X[i] - XP) * (X[i] - XP) + (Y[i] - YP) * (Y[i] - YP) + (Z[i] - ZP) * (Z[i] - ZP));
        e1 += C1[i] * d2;
        e2 += C2[i] * d2;
        e3 += C3[i] * d2;
        r1 += C1[i] * d3;
        r2 += C2[i] * d3;
        r3 += C3[i] * d3;
    }
    const auto N = static_cast<int32_t>(n);
    double f1 = 0, f2 = 0, f3 = 0;
    // The single and the triple evaluator are both compared with e1, so they also agree with each
    // other.
    dorvalix::MQ2VE1(N, X, Y, C1, XP, YP, f1);
    EXPECT_EQ(f1, e1);
    dorvalix::MQ2VE3(N, X, Y, C1, C2, C3, XP, YP, f1, f2, f3);
    EXPECT_EQ(f1, e1);
    EXPECT_EQ(f2, e2);
    EXPECT_EQ(f3, e3);
    dorvalix::MQ3VE3(N, X, Y, Z, C1, C2, C3, XP, YP, ZP, f1, f2, f3);
    EXPECT_EQ(f1, r1);
    EXPECT_EQ(f2, r2);
    EXPECT_EQ(f3, r3);
    double T = 0;
    // With the trend included, the result must be the trend value plus the same distance sum. The
    // four trend coefficients start at index n.
    dorvalix::MQ3PU3(N, X, Y, Z, C1, C2, C3, XP, YP, ZP, f1, f2, f3);
    dorvalix::TRKPUN(XP, YP, ZP, T, std::span<const double>(C1).subspan(n, 4));
    EXPECT_EQ(f1, T + r1);
}

TEST(Interpolation, SpatialBuildReproducesTheData)
{
    const std::size_t n = 12;
    std::mt19937_64 g(9);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Vektor X, Y, Z, F1, F2, F3;
    for (std::size_t i = 0; i < n; ++i) {
        // All three coordinates are millions or hundreds of thousands of metres, while the points
        // spread over just 2000 m, so the trend fit must cope with the offset here too.
        X.push_back(3900000 + 2000 * u(g));
        Y.push_back(700000 + 2000 * u(g));
        Z.push_back(5000000 + 2000 * u(g));
        F1.push_back(0.1 * u(g));
        F2.push_back(-0.2 + 0.05 * u(g));
        F3.push_back(1.0 + u(g));
    }
    const auto N = static_cast<int32_t>(n);
    Vektor C1(n + 4), C2(n + 4), C3(n + 4);
    std::vector<float> M(n * n);
    int32_t code = -1;
    // One call builds three independent quantities; each has n weights and four trend
    // coefficients.
    dorvalix::MQ3IN3(N, X, Y, Z, F1, F2, F3, C1, C2, C3, M, code);
    ASSERT_EQ(code, 0);
    for (std::size_t k = 0; k < n; ++k) {
        double f1 = 0, f2 = 0, f3 = 0;
        dorvalix::MQ3PU3(N, X, Y, Z, C1, C2, C3, X[k], Y[k], Z[k], f1, f2, f3);
        // An interpolating surface has to return its own data, so no outside reference is needed.
        EXPECT_NEAR(f1, F1[k], 1e-4) << k;
        EXPECT_NEAR(f2, F2[k], 1e-4) << k;
        EXPECT_NEAR(f3, F3[k], 1e-4) << k;
    }
}

TEST(Interpolation, BuildCodes)
{
    const Vektor X{0, 1, 0, 2}, Y{0, 0, 1, 2}, F{1, 2, 3, 4};
    // Room for the largest case, four points.
    std::vector<float> M(16);
    // 1 means too few points, 2 a singular trend, 3 a distance system without a solution. The last
    // row moves point 4 by half a unit, which is enough to make the double point solvable.
    const struct {
        const char* name;
        Vektor X, Y, F;
        int32_t code;
    } faelle[] = {
        {"two points", {0, 1}, {0, 0}, {1, 2}, 1},
        {"collinear", {0, 1, 2}, {0, 1, 2}, {1, 2, 3}, 2},
        {"collinear, Gauss-Krüger", {3500000, 3500010, 3500020}, {5500000, 5500010, 5500020}, {1, 2, 3}, 2},
        // Point 4 repeats point 3 with another value: an exactly zero pivot column.
        {"double point", {3, 0, 2, 2}, {1, 3, 2, 2}, {1, 0, 3, 2}, 3},
        {"built", {3, 0, 2, 2}, {1, 3, 2, 2.5}, {1, 0, 3, 2}, 0},
    };
    for (const auto& f : faelle) {
        const auto n = static_cast<int32_t>(f.X.size());
        Vektor C(f.X.size() + 3, 7.0);
        int32_t code = -1;
        dorvalix::MQ2IN1(n, f.X, f.Y, f.F, C, M, code);
        EXPECT_EQ(code, f.code) << f.name;
        // An untouched C is required for code 1 alone; for 2 and 3 its content is left open.
        if (code == 1) {
            EXPECT_EQ(C, Vektor(C.size(), 7.0)) << f.name;  // nothing written
        }
    }
    // 3D: fewer than four points; points in one plane leave the trend singular.
    Vektor C1(7), C2(7), C3(7);
    int32_t code = -1;
    // The count of 3 decides, although X, Y and F hold four values. C needs 3 + 4 places.
    dorvalix::MQ3IN3(3, X, Y, Vektor{0, 0, 0}, F, F, F, C1, C2, C3, M, code);
    EXPECT_EQ(code, 1);
    C1.resize(8), C2.resize(8), C3.resize(8);
    // With Z equal to 5 everywhere, the Z column is a multiple of the constant column, so the
    // trend cannot tell the two apart.
    dorvalix::MQ3IN3(4, X, Y, Vektor{5, 5, 5, 5}, F, F, F, C1, C2, C3, M, code);
    EXPECT_EQ(code, 2);
}

TEST(Interpolation, ZeroPivotColumnStopsTheSolve)
{
    // Column 2 is zero from the diagonal down after the first step.
    std::vector<float> M{2, 4, 0, 1, 2, 0, 0, 0, 1};  // column-major 3×3
    // Rows 1 and 2 are (1, 2, 0)-like multiples in their first two columns: subtracting twice the
    // first from the second gives 2 - 2 · 1 = 0. Row 3 holds 0 there as well, so no exchange can
    // supply a pivot.
    Vektor B{1, 2, 3};
    int32_t status = -1;
    dorvalix::MQ2KO1(3, M, B, status);
    EXPECT_EQ(status, 1);
    // A regular system: [[2, 1], [1, 3]]·c = (3, 5) → c = (0.8, 1.4).
    std::vector<float> R{2, 1, 1, 3};
    Vektor b{3, 5};
    // The solution replaces the right-hand side in `b`. Check: 2 · 0.8 + 1.4 = 3 and 0.8 + 3 · 1.4
    // = 5.
    dorvalix::MQ2KO1(2, R, b, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(b[0], 0.8, 1e-6);
    EXPECT_NEAR(b[1], 1.4, 1e-6);
}

TEST(Interpolation, MatrixSizeIsBoundedByTheAddressSpace)
{
    EXPECT_TRUE(dorvalix::Abstandsmatrix_Groesse_zulaessig(3));
    // 46341² = 2147488281 is just above the largest 32-bit signed integer, so the product must be
    // formed in a wider type.
    EXPECT_TRUE(dorvalix::Abstandsmatrix_Groesse_zulaessig(46341));  // beyond 32-bit indices
    // The last size whose n² floats of 4 bytes stay below 2^63 bytes; √(2^61) is about
    // 1518500249.99, so one more point is too many.
    EXPECT_TRUE(dorvalix::Abstandsmatrix_Groesse_zulaessig(1518500249));
    EXPECT_FALSE(dorvalix::Abstandsmatrix_Groesse_zulaessig(1518500250));
    EXPECT_FALSE(dorvalix::Abstandsmatrix_Groesse_zulaessig(INT32_MAX));
    // A negative count would have a positive square, so it needs a check of its own.
    EXPECT_FALSE(dorvalix::Abstandsmatrix_Groesse_zulaessig(-1));
}

// ---- the C exports ----------------------------------------------------------------

TEST(InterpolationExports, FitAndEvaluateThroughTheLibrary)
{
    // The exports take counts and scalars by address, so the values need named variables. The
    // leading :: selects the export instead of the function of the same name in the dorvalix
    // namespace.
    const Vektor x{1, 2, 4, 7, 11}, y{2.1, 3.9, 8.2, 13.8, 22.1};
    const Gerade g = Gerade_geschlossen(x, y);
    const int32_t n = 5;
    double P[2] = {}, SP[2] = {}, S0 = 0;
    int32_t code = -1;
    ::TRGLOE(&n, x.data(), y.data(), P, SP, &S0, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P[1], g.b1, 1e-11);
    // Point, result, coefficients.
    const double X = 3.0;
    double F = 0;
    ::TRGPUN(&X, &F, P);
    // The coefficients from the fit go straight into the evaluation, which shows that both agree
    // on their order.
    EXPECT_NEAR(F, g.b0 + 3.0 * g.b1, 1e-10);

    const Vektor PX{0, 10, 0}, PY{0, 0, 10}, PF{1, 21, -9};
    const int32_t drei = 3;
    double Q[3] = {}, SQ[3] = {};
    ::TRSLOE(&drei, PX.data(), PY.data(), PF.data(), Q, SQ, &S0, &code);
    ASSERT_EQ(code, 0);
    const double XP = 4, YP = 3;
    ::TRSPUN(&XP, &YP, &F, Q);
    EXPECT_NEAR(F, 1 + 8 - 3, 1e-10);
}

TEST(InterpolationExports, BuildMayShareStorageWithItsValues)
{
    // C's first N values hold F on entry: the build copies its inputs first.
    const Punktwolke w = Wolke(10, 3500000, 5500000, 2000, 21);
    const int32_t n = 10;
    // 10 weights and 3 plane coefficients.
    Vektor getrennt(13);
    std::vector<float> M(100);
    int32_t code = -1;
    ::MQ2IN1(&n, w.X.data(), w.Y.data(), w.F.data(), getrennt.data(), M.data(), &code);
    ASSERT_EQ(code, 0);
    Vektor gemeinsam(13);
    // The same array is then passed as values and as result. Writing weights early would destroy
    // values that are still needed for the residuals.
    std::copy(w.F.begin(), w.F.end(), gemeinsam.begin());
    ::MQ2IN1(&n, w.X.data(), w.Y.data(), gemeinsam.data(), gemeinsam.data(), M.data(), &code);
    ASSERT_EQ(code, 0);
    // Exact equality with the separate build: sharing storage may not change a single bit.
    EXPECT_EQ(gemeinsam, getrennt);
    double FP = 0;
    ::MQ2PU1(&n, w.X.data(), w.Y.data(), getrennt.data(), &w.X[4], &w.Y[4], &FP);
    EXPECT_NEAR(FP, w.F[4], 1e-5);
}

TEST(InterpolationExports, BadArgumentsAreRefused)
{
    const Vektor X{0, 1, 0}, Y{0, 0, 1}, F{1, 2, 3};
    Vektor C(6, 7.0);
    std::vector<float> M(9);
    int32_t code = -1;
    // Larger than the limit of 1518500249, so the call has to be refused before it reads the
    // arrays, which hold just three values.
    const int32_t riesig = 2000000000;  // N·N floats beyond the address space
    ::MQ2IN1(&riesig, X.data(), Y.data(), F.data(), C.data(), M.data(), &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(C, Vektor(6, 7.0));
    const int32_t n = 3;
    // Reset, so that the 1 of the previous call cannot pass for the answer of this one.
    code = -1;
    ::MQ2IN1(&n, X.data(), nullptr, F.data(), C.data(), M.data(), &code);
    EXPECT_EQ(code, 1);
    code = -1;
    double P[2] = {}, SP[2] = {}, S0 = 0;
    ::TRGLOE(&n, nullptr, F.data(), P, SP, &S0, &code);
    EXPECT_EQ(code, 1);
    const int32_t negativ = -1;
    ::TRGLOE(&negativ, X.data(), F.data(), P, SP, &S0, &code);
    EXPECT_EQ(code, 1);
    ::MQ2IN1(&n, X.data(), Y.data(), F.data(), C.data(), M.data(), nullptr);  // no crash
    // An evaluator has no code to report a refusal, so keeping the old result is the visible sign.
    // The 5 must survive the null coefficients.
    double FP = 5;
    const double XP = 0;
    ::MQ2PU1(&n, X.data(), Y.data(), nullptr, &XP, &XP, &FP);
    EXPECT_EQ(FP, 5.0);
}

}  // namespace
