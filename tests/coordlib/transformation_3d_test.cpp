// Spatial similarity by least squares: noise-free Passpunkte from known parameters with
// R built here from three elementary rotations, converged iterations, the behaviour at
// ry = ±90°, the analysis, the state machine, the given-set transformation and the
// local components checked against PROJ's topocentric conversion on a sphere.
#include "dorvalix.h"
#include "transformation_3d.h"
#include "netzgroessen.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dorvalix::Parametervorgabe;
using dorvalix::Transformation_3D;
using dorvalix::TR3_Analyse;
using dorvalix::TR3_Loesung;

using Vektor = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;
using Parameter7 = std::array<double, 7>; // tx, ty, tz, rx, ry, rz, m

// Row by column product. Order matters because rotations do not commute: Produkt(a, b) applied to
// a vector turns it by b first and by a afterwards.
Matrix Produkt(const Matrix& a, const Matrix& b)
{
    // The zero start is needed because the inner loop only adds to each element.
    Matrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}

// Elementary rotations, each turning a vector counter-clockwise about its axis.
Matrix Rx(double w)
{
    return {{{1, 0, 0}, {0, std::cos(w), -std::sin(w)}, {0, std::sin(w), std::cos(w)}}};
}
// The sine signs sit opposite to those in Rx and Rz; that is what makes the turn
// counter-clockwise. At w = 90° the Z axis (0, 0, 1) goes to (1, 0, 0).
Matrix Ry(double w)
{
    return {{{std::cos(w), 0, std::sin(w)}, {0, 1, 0}, {-std::sin(w), 0, std::cos(w)}}};
}
Matrix Rz(double w)
{
    return {{{std::cos(w), -std::sin(w), 0}, {std::sin(w), std::cos(w), 0}, {0, 0, 1}}};
}

// Reference model y = t + m·R·x that the library results are compared with. It shares no code with
// the library, so a wrong sign or rotation order there shows up as a difference. Example: t = (1,
// 2, 3), rz = 90°, m = 2 takes (1, 0, 0) to (0, 1, 0), then (0, 2, 0), then (1, 4, 3).
Vektor Modell(const Parameter7& p, const Vektor& x)
{
    // The turn about X acts first, then Y, then Z, all about the fixed axes. With ry = 90° the
    // product depends only on rx − rz, with ry = −90° only on rx + rz; the quarter-turn tests
    // therefore hold rz fixed.
    const Matrix R = Produkt(Rz(p[5]), Produkt(Ry(p[4]), Rx(p[3])));
    Vektor y{};
    for (int i = 0; i < 3; ++i)
        y[i] = p[i] + p[6] * (R[i][0] * x[0] + R[i][1] * x[1] + R[i][2] * x[2]);
    return y;
}

// Eight Passpunkte of geocentric size in central Europe, a network about 30 km across.
const std::vector<Vektor> Quellpunkte = {
    {3962112.314, 1005432.771, 4864210.530}, {3975401.208, 1012345.660, 4852199.874},
    {3958876.902, 1021876.114, 4861120.337}, {3981234.567, 998765.432, 4850001.249},
    {3969999.001, 1030000.777, 4855432.876}, {3955432.109, 995555.555, 4870011.002},
    {3972222.222, 1001111.111, 4860987.654}, {3964444.444, 1015555.555, 4866666.666},
};

// Keeps the order of the sources, so that index i names the same Passpunkt in both lists.
std::vector<Vektor> Zielpunkte(const Parameter7& p, const std::vector<Vektor>& Quelle)
{
    std::vector<Vektor> z;
    for (const Vektor& q : Quelle)
        z.push_back(Modell(p, q));
    return z;
}

// Result of the iteration. Iterationen is the round that met the limit or failed, from 1 to 20; 21
// means that the rounds ran out.
struct Fit {
    TR3_Loesung Loesung;
    int Iterationen = 0;
};

// Runs the adjustment to convergence: one start with the list, then in each round all points are
// added, the system is solved and, unless the increments are negligible, a restart linearises
// again at the solved values. After convergence t is left in the solved state, so callers may go
// straight on to TR3UMP or TR3ANA.
Fit Iteriere(Transformation_3D& t, const std::vector<Parametervorgabe>& Liste, const std::vector<Vektor>& Quelle,
             const std::vector<Vektor>& Ziel, const Vektor& P = {1.0, 1.0, 1.0})
{
    Fit f;
    // EXPECT rather than ASSERT here and below: a fatal assertion returns without a value, which a
    // function returning Fit does not allow.
    EXPECT_EQ(t.TR3INI(1, Liste), 0);
    for (f.Iterationen = 1; f.Iterationen <= 20; ++f.Iterationen) {
        // The points have to be added anew in every round, since a restart goes back to the state
        // without points, where a solve is refused with code 7.
        for (std::size_t i = 0; i < Quelle.size(); ++i)
            EXPECT_EQ(t.TR3AVA(Quelle[i], Ziel[i], P), 0);
        f.Loesung = t.TR3LOE();
        EXPECT_EQ(f.Loesung.Fehlercode, 0);
        // After a failed solve a restart would only return the same code again, so the loop ends
        // here.
        if (f.Loesung.Fehlercode != 0)
            break;
        double groesster = 0.0;
        for (std::size_t k = 0; k < 7; ++k) {
            // Brings the seven increments to one unit, metres. Rotations and scale act through the
            // distance from the origin, which is about 6.4e6 m for these points: an increment of
            // 1e-12 counts as 6.4e-6 and passes the limit, one of 1e-11 counts as 6.4e-5 and does
            // not.
            const double faktor = k < 3 ? 1.0 : 6.4e6;
            groesster = std::max(groesster, std::fabs(f.Loesung.Zuschlaege[k]) * faktor);
        }
        if (groesster < 1.0e-5) // metres; rounding noise of coordinates in the millions is ~1e-7
            break;
        // The empty list changes no parameter's kind, so a scale held fixed at the start stays
        // fixed through all rounds.
        EXPECT_EQ(t.TR3INI(-1, {}), 0);
    }
    return f;
}

// Difference of two angles reduced to −π…π, so that a fit ending a full turn away still counts as
// equal. For a = 3.14 and b = −3.14 the plain difference is 6.28, the result about −0.003.
double Winkeldifferenz(double a, double b)
{
    return std::remainder(a - b, 2.0 * std::numbers::pi);
}

// One convergence case. Liste holds entries of parameter number (1 to 7), kind and value; kind 1
// gives a start value to an unknown, kind 2 holds the parameter at the value. Unbekannte must be 7
// less the number of fixed parameters. Name becomes part of the test name, so it has to be unique
// and made of letters, digits and underscores.
struct Fall {
    const char* Name;
    Parameter7 Wahr;
    std::vector<Parametervorgabe> Liste;
    int32_t Unbekannte;
};

class Konvergenz : public ::testing::TestWithParam<Fall> {};

// Recovers the parameters first, then uses the same solved object to map and analyse every point,
// which ties TR3UMP and TR3ANA to the fit.
TEST_P(Konvergenz, ReproducesKnownParametersFromNoiseFreePoints)
{
    const Fall& fall = GetParam();
    const std::vector<Vektor> Ziel = Zielpunkte(fall.Wahr, Quellpunkte);
    Transformation_3D t;
    const Fit f = Iteriere(t, fall.Liste, Quellpunkte, Ziel);
    // The loop counter is 21 if no round met the limit, and the object is then no longer in the
    // solved state, so nothing further could be checked.
    ASSERT_LE(f.Iterationen, 20) << "no convergence";
    const TR3_Loesung& e = f.Loesung;
    // Three equations per point: 3·8 − 7 = 17, or 18 when the scale is fixed.
    const int32_t Redundanz = 3 * static_cast<int32_t>(Quellpunkte.size()) - fall.Unbekannte;
    ASSERT_TRUE(e.Redundanz.has_value());
    EXPECT_EQ(*e.Redundanz, Redundanz);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(e.Werte[k], fall.Wahr[k], 1.0e-5) << k;
    for (std::size_t k = 3; k < 6; ++k)
        EXPECT_NEAR(Winkeldifferenz(e.Werte[k], fall.Wahr[k]), 0.0, 1.0e-10) << k;
    EXPECT_NEAR(e.Werte[6], fall.Wahr[6], 1.0e-10);
    // The data carry no noise but the rounding of the targets to double, about 1e-9 m at this
    // size, so the standard deviation of unit weight has to vanish at this level.
    EXPECT_LT(e.sigma0, 1.0e-6);

    double Summe = 0.0;
    for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
        Vektor y{};
        ASSERT_EQ(t.TR3UMP(1, Quellpunkte[i], y), 0);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(y[k], Ziel[i][k], 1.0e-6);
        TR3_Analyse a;
        // The weights must be those used in the fit, otherwise the redundancy shares would not
        // belong to this adjustment.
        ASSERT_EQ(t.TR3ANA(Quellpunkte[i], Ziel[i], {1.0, 1.0, 1.0}, a), 0);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(a.v[k], 0.0, 1.0e-6);
            Summe += a.r[k];
        }
    }
    // The redundancy numbers of all observations add up to the total redundancy, here 17 or 18.
    // This checks the cofactors as a whole, even though no single share is known beforehand.
    EXPECT_NEAR(Summe, Redundanz, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Parametersaetze, Konvergenz,
    ::testing::Values(
        Fall{"datum_shift", {598.1, 73.7, 418.2, 0.202e-5, 0.045e-5, -1.688e-5, 1.0000067}, {}, 7},
        Fall{"large_rotations", {-1500.0, 2500.0, 800.0, 0.31, -0.22, 1.15, 0.9997}, {}, 7},
        // Start values are needed far from the identity; the turn about Y is steep here.
        Fall{"steep_y_rotation",
             {10.0, 20.0, 30.0, 0.4, 1.3, -0.6, 1.2},
             {{4, 1, 0.35}, {5, 1, 1.25}, {6, 1, -0.55}, {7, 1, 1.1}},
             7},
        Fall{"scale_fixed", {12.0, -8.0, 5.0, 1.0e-5, 2.0e-5, 3.0e-5, 1.0}, {{7, 2, 1.0}}, 6}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.Name); });


TEST(Transformation3D, NonFinitePasspunktIsRefusedAndAddsNothing)
{
    // As in 2D: a NaN or infinite coordinate or weight is refused with the code of a
    // refused point and leaves count, state and fit as the good points make them.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const Parameter7 Wahr{-582.2, 105.7, 414.9, 4.9e-6, 1.2e-6, -1.1e-5, 1.0000083};
    const std::vector<Vektor> Ziel = Zielpunkte(Wahr, Quellpunkte);
    // k runs through the nine numbers of one call, three each for source, target and weight: k = 4
    // gives a[1][1], the second target coordinate. With three bad values that makes 27
    // combinations.
    for (std::size_t k = 0; k < 9; ++k)
        for (const double schlecht : {NaN, Inf, -Inf}) {
            std::array<Vektor, 3> a{Quellpunkte[2], Ziel[2], Vektor{1.0, 1.0, 1.0}};
            a[k / 3][k % 3] = schlecht;
            Transformation_3D t;
            ASSERT_EQ(t.TR3INI(1, {}), 0);
            // Refused as the very first point: the state stays at 1, started, and does not move to
            // 2 as it would after an accepted point.
            EXPECT_EQ(t.TR3AVA(a[0], a[1], a[2]), 16) << k << " " << schlecht;
            EXPECT_EQ(t.Zustand().TR_Zustandswort, 1);
            TR3_Loesung e;
            for (int runde = 0; runde < 20; ++runde) {
                for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
                    ASSERT_EQ(t.TR3AVA(Quellpunkte[i], Ziel[i], {1.0, 1.0, 1.0}), 0);
                    // The bad point is offered again after each good one, so a partial addition to
                    // the normal equations would spoil the fit; the count must be i + 1, not twice
                    // that.
                    ASSERT_EQ(t.TR3AVA(a[0], a[1], a[2]), 16) << k << " " << schlecht;
                    EXPECT_EQ(t.Zustand().Anzahl_Passpunkte, static_cast<int32_t>(i + 1));
                    EXPECT_EQ(t.Zustand().TR_Zustandswort, 2);
                }
                e = t.TR3LOE();
                ASSERT_EQ(e.Fehlercode, 0) << k << " " << schlecht;
                // Only the translations are tested, as they react most strongly: at geocentric
                // size a rotation change of 1e-12 already shifts them by micrometres.
                if (std::fabs(e.Zuschlaege[0]) + std::fabs(e.Zuschlaege[1]) + std::fabs(e.Zuschlaege[2]) < 1e-6)
                    break;
                ASSERT_EQ(t.TR3INI(-1, {}), 0);
            }
            for (std::size_t p = 0; p < 3; ++p)
                EXPECT_NEAR(e.Werte[p], Wahr[p], 1.0e-4) << k << " " << schlecht;
            EXPECT_NEAR(e.Werte[6], Wahr[6], 1.0e-10) << k << " " << schlecht;
        }
}

// Sources serve as their own targets, so the parameters must come out as zero shifts, zero
// rotations and scale 1. The shifts get the wider tolerance, since tiny rotation errors act on
// them over the distance to the origin.
TEST(Transformation3D, IdentityDataGiveTheIdentity)
{
    Transformation_3D t;
    const Fit f = Iteriere(t, {}, Quellpunkte, Quellpunkte);
    const Parameter7 Eins = {0, 0, 0, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_NEAR(f.Loesung.Werte[k], Eins[k], k < 3 ? 1.0e-6 : 1.0e-12);
    EXPECT_LT(f.Loesung.sigma0, 1.0e-6);
}

// Parameter number 7 is index 6. The comparisons are exact on purpose: a fixed parameter takes no
// part in the solution, so its value must not change even by rounding, and its increment and
// standard deviation are plain zeros.
TEST(Transformation3D, FixedScaleKeepsItsValue)
{
    const Parameter7 Wahr = {12.0, -8.0, 5.0, 1.0e-5, 2.0e-5, 3.0e-5, 1.0};
    Transformation_3D t;
    const Fit f = Iteriere(t, {{7, 2, 1.0}}, Quellpunkte, Zielpunkte(Wahr, Quellpunkte));
    EXPECT_EQ(f.Loesung.Arten[6], 2);
    EXPECT_EQ(f.Loesung.Werte[6], 1.0);
    EXPECT_EQ(f.Loesung.Zuschlaege[6], 0.0);
    EXPECT_EQ(f.Loesung.Standardabweichungen[6], 0.0);
}

TEST(Transformation3D, SolvesAtAQuarterTurnAboutY)
{
    // At ry = 90° rx and rz turn about the same axis, so one of them is fixed; the
    // derivative by ry must stay defined there.
    for (double ry : {std::numbers::pi / 2, -std::numbers::pi / 2}) {
        const Parameter7 Wahr = {3.0, -4.0, 5.0, 0.3, ry, 0.2, 1.00001};
        const std::vector<Vektor> Ziel = Zielpunkte(Wahr, Quellpunkte);
        Transformation_3D t;
        // rz is held at its true value, which makes rx = 0.3 the only solution; with both free
        // only their difference or sum would be determined. The start for ry is 2 % short, 88.2°
        // instead of 90°.
        const Fit f = Iteriere(t, {{5, 1, ry * 0.98}, {6, 2, 0.2}}, Quellpunkte, Ziel);
        ASSERT_EQ(f.Loesung.Fehlercode, 0);
        EXPECT_NEAR(Winkeldifferenz(f.Loesung.Werte[4], ry), 0.0, 1.0e-9);
        EXPECT_NEAR(Winkeldifferenz(f.Loesung.Werte[3], 0.3), 0.0, 1.0e-9);
        for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
            Vektor y{};
            ASSERT_EQ(t.TR3UMP(1, Quellpunkte[i], y), 0);
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(y[k], Ziel[i][k], 1.0e-6);
        }
    }
}

TEST(Transformation3D, RowsAreTheModelDerivativesAtAQuarterTurn)
{
    // Exactly at ry = ±90° the rows are the derivatives of the model (in units of 1e-6
    // for rotations and scale), checked by central differences.
    for (double ry : {std::numbers::pi / 2, -std::numbers::pi / 2, 0.4}) {
        // The third angle, 0.4, is an ordinary position, so a mistake in the comparison itself
        // would show there too.
        const Parameter7 p = {5.0, 6.0, 7.0, 0.3, ry, -0.7, 1.00002};
        Transformation_3D t;
        // All seven values are given as start values, so the rows are formed exactly at p and can
        // be compared with differences taken about p.
        ASSERT_EQ(t.TR3INI(1, std::vector<Parametervorgabe>{{1, 1, p[0]}, {2, 1, p[1]}, {3, 1, p[2]}, {4, 1, p[3]},
                                                            {5, 1, p[4]}, {6, 1, p[5]}, {7, 1, p[6]}}),
                  0);
        const Vektor x = {3962112.314, 1005432.771, 4864210.530};
        // The target is the model's own value, hence the misclosures checked at the end must be
        // zero up to rounding.
        const dorvalix::TR3_Zeilen z = t.TR3FGK(x, Modell(p, x));
        ASSERT_EQ(z.NK, 7);
        for (std::size_t k = 0; k < 7; ++k) {
            // The model is linear in the translations, so a step of 1 m adds no truncation error.
            // For rotations and scale 1e-7 moves the point by up to about 0.6 m, far above the
            // coordinate rounding of 1e-9 m and still small enough for the quadratic terms to
            // cancel.
            const double h = k < 3 ? 1.0 : 1.0e-7;
            const double Einheit = k < 3 ? 1.0 : 1.0e-6;
            Parameter7 plus = p, minus = p;
            plus[k] += h;
            minus[k] -= h;
            const Vektor a = Modell(plus, x), b = Modell(minus, x);
            // The coefficients lie by parameter, three rows each: parameter 5 (k = 4), row 3 (i =
            // 2) is element 14. Einheit turns a derivative per radian into one per 1e-6, for
            // example 6.4e6 into 6.4.
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(z.Koeffizienten[3 * k + i], (a[i] - b[i]) / (2 * h) * Einheit, 1.0e-6)
                    << "ry " << ry << " parameter " << k + 1 << " row " << i + 1;
        }
        for (double l : z.Widersprueche)
            EXPECT_NEAR(l, 0.0, 1.0e-7);
    }
}

TEST(Transformation3D, FirstSolveStartingAtAQuarterTurn)
{
    // Start values exactly at ry = 90° (the true value); the other parameters are off.
    const Parameter7 Wahr = {3.0, -4.0, 5.0, 0.3, std::numbers::pi / 2, 0.2, 1.00001};
    Transformation_3D t;
    // rx starts 1e-6 off and rz is fixed because of the shared axis. The start is so close that
    // what a single solve leaves behind is of second order and stays below the tolerance, so no
    // restart is needed.
    ASSERT_EQ(t.TR3INI(1, std::vector<Parametervorgabe>{{4, 1, 0.3 + 1.0e-6}, {5, 1, Wahr[4]}, {6, 2, 0.2}}), 0);
    for (const Vektor& q : Quellpunkte)
        ASSERT_EQ(t.TR3AVA(q, Modell(Wahr, q), {1.0, 1.0, 1.0}), 0);
    const TR3_Loesung e = t.TR3LOE();
    ASSERT_EQ(e.Fehlercode, 0);
    EXPECT_NEAR(e.Werte[4], Wahr[4], 1.0e-10);
    EXPECT_NEAR(e.Werte[3], Wahr[3], 1.0e-10);
    EXPECT_NEAR(e.Werte[6], Wahr[6], 1.0e-10);
}

// TR3EDU is compared with the change of the model when all parameters move together along their
// last increments, the sum of each derivative times its increment.
TEST(Transformation3D, FirstOrderEffectIsTheDerivativeAlongTheIncrements)
{
    // Including a solution that lands on ry = 90°, where the effect must stay finite.
    const std::vector<Vektor> Quelle = {{1000, 200, 300}, {-500, 900, 100}, {300, -700, 800}, {600, 600, -900}};
    for (const Parameter7& Wahr : {Parameter7{1.0, 2.0, 3.0, 0.01, -0.02, 0.03, 1.001},
                                   Parameter7{1.0, 2.0, 3.0, 0.01, std::numbers::pi / 2, 0.03, 1.001}}) {
        Transformation_3D t;
        // ry starts 0.01 below the truth and only one solve follows, so the increments stay large
        // enough to give an effect worth comparing. Iterating to convergence would drive them, and
        // the effect, to zero.
        ASSERT_EQ(t.TR3INI(1, std::vector<Parametervorgabe>{{5, 1, Wahr[4] - 0.01}, {6, 2, 0.03}}), 0);
        for (const Vektor& q : Quelle)
            ASSERT_EQ(t.TR3AVA(q, Modell(Wahr, q), {1.0, 1.0, 1.0}), 0);
        ASSERT_EQ(t.TR3LOE().Fehlercode, 0);
        // After the solve these are the adjusted parameters, so the differences below are centred
        // on the solution and not on the start values.
        const auto& p = t.Zustand().Parameter;
        const auto& d = t.Zustand().Zuschlaege;
        const double h = 1.0e-3;
        Parameter7 plus{}, minus{};
        for (std::size_t k = 0; k < 7; ++k) {
            // The increments are scaled down by h before they are applied: an increment of 0.01 in
            // ry shifts it by 1e-5 to either side. Dividing by 2h afterwards gives the effect of
            // the full increments to first order.
            plus[k] = p[k] + h * d[k];
            minus[k] = p[k] - h * d[k];
        }
        const Vektor x = {400.0, -250.0, 650.0};
        Vektor D{};
        ASSERT_EQ(t.TR3EDU(x, D), 0);
        const Vektor a = Modell(plus, x), b = Modell(minus, x);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(D[k]));
            EXPECT_NEAR(D[k], (a[k] - b[k]) / (2 * h), 1.0e-6) << "ry " << Wahr[4] << " component " << k;
        }
    }
}

TEST(Transformation3D, MirroredDataKeepANegativeScale)
{
    // Target = reflection through the origin: m = −1 with no rotation.
    const std::vector<Vektor> Quelle = {{100, 0, 0}, {0, 200, 0}, {0, 0, 300}, {50, 60, 70}};
    std::vector<Vektor> Ziel;
    for (const Vektor& q : Quelle)
        Ziel.push_back({10.0 - q[0], 20.0 - q[1], 30.0 - q[2]});
    Transformation_3D t;
    // A reflection through the origin has determinant −1 and m·R has m³, so no rotation with a
    // positive scale can reproduce it. The start at −0.9 puts the iteration on the negative side,
    // where it must stay.
    const Fit f = Iteriere(t, {{7, 1, -0.9}}, Quelle, Ziel);
    EXPECT_NEAR(f.Loesung.Werte[6], -1.0, 1.0e-10);
    EXPECT_NEAR(f.Loesung.Werte[3], 0.0, 1.0e-10);
    for (std::size_t i = 0; i < Quelle.size(); ++i) {
        Vektor y{};
        ASSERT_EQ(t.TR3UMP(1, Quelle[i], y), 0);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(y[k], Ziel[i][k], 1.0e-8);
    }
}

// One target coordinate of otherwise perfect data is falsified, so the size of the error is known
// and the analysis can be held to it.
TEST(Transformation3D, AnalysisFindsAGrossErrorAndSurvivesANegativeWeight)
{
    const Parameter7 Wahr = {598.1, 73.7, 418.2, 0.202e-5, 0.045e-5, -1.688e-5, 1.0000067};
    std::vector<Vektor> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Ziel[5][2] += 0.4;
    Transformation_3D t;
    // Only the solved state of t is wanted here, so the returned fit is dropped.
    Iteriere(t, {}, Quellpunkte, Ziel, {25.0, 25.0, 25.0});
    TR3_Analyse a;
    ASSERT_EQ(t.TR3ANA(Quellpunkte[5], Ziel[5], {25.0, 25.0, 25.0}, a), 0);
    // The residual shows only the share r of the error, because the fit absorbs the rest. With a
    // single error in perfect data the estimate, residual divided by redundancy share, gives back
    // the full 0.4.
    EXPECT_NEAR(a.GF[2], 0.4, 1.0e-6);
    // Normalised residual |v|·√p/√r, with √25 = 5. If r were 0.64, v would have the size 0.256 and
    // NV would be 0.256·5/0.8 = 1.6.
    EXPECT_NEAR(a.NV[2], std::fabs(a.v[2]) * 5.0 / std::sqrt(a.r[2]), 1.0e-9);

    TR3_Analyse b;
    // Negative and zero weights are reported with 16, yet the output is still filled: all three
    // shares become 1, also that of the valid first weight, and the components without a usable
    // weight get NV = 0 instead of the root of a negative number.
    ASSERT_EQ(t.TR3ANA(Quellpunkte[5], Ziel[5], {25.0, -25.0, 0.0}, b), 16);
    EXPECT_EQ(b.r, (Vektor{1.0, 1.0, 1.0}));
    EXPECT_EQ(b.NV[1], 0.0);
    EXPECT_EQ(b.NV[2], 0.0);
    for (double w : b.GF)
        EXPECT_TRUE(std::isfinite(w));
}

// Two points give six equations, so the redundancy is 6 − 7 = −1, and it is reported although the
// solve fails. The error then sticks: the restart repeats code 8 and the state stays at 50 + 8.
TEST(Transformation3D, TwoPointsAreTooFewForSevenUnknowns)
{
    Transformation_3D t;
    ASSERT_EQ(t.TR3INI(1, {}), 0);
    ASSERT_EQ(t.TR3AVA(Quellpunkte[0], Quellpunkte[0], {1.0, 1.0, 1.0}), 0);
    ASSERT_EQ(t.TR3AVA(Quellpunkte[1], Quellpunkte[1], {1.0, 1.0, 1.0}), 0);
    const TR3_Loesung e = t.TR3LOE();
    EXPECT_EQ(e.Fehlercode, 8);
    EXPECT_EQ(*e.Redundanz, -1);
    EXPECT_EQ(t.TR3INI(-1, {}), 8);
    EXPECT_EQ(t.Zustand().TR_Zustandswort, 58);
}

TEST(Transformation3D, PointsOnOneLineAreSingular)
{
    // Rotation about the line of the points is undetermined.
    Transformation_3D t;
    ASSERT_EQ(t.TR3INI(1, {}), 0);
    // Four points give 12 equations for 7 unknowns, so the count is sufficient and the refusal can
    // come only from their position. They differ in X alone.
    for (double s : {0.0, 1000.0, 2500.0, 4000.0}) {
        const Vektor q = {3962000.0 + s, 1005000.0, 4864000.0};
        ASSERT_EQ(t.TR3AVA(q, q, {1.0, 1.0, 1.0}), 0);
    }
    const TR3_Loesung e = t.TR3LOE();
    EXPECT_EQ(e.Fehlercode, 9);
    ASSERT_TRUE(e.Singulaerer_Parameter.has_value());
    // The parameter named depends on where the elimination meets the vanishing pivot, so a range
    // is accepted: rotations or scale, but none of the translations.
    EXPECT_GE(*e.Singulaerer_Parameter, 4);
    EXPECT_LE(*e.Singulaerer_Parameter, 7);
}

// The model in long double, for target points and translations that carry no rounding
// of their own at the accuracy the fits are held to.
using Vektor_lang = std::array<long double, 3>;
// Same formula as Modell, with the matrix multiplied out so that no intermediate result passes
// through double.
Vektor_lang Modell_lang(const std::array<long double, 7>& p, const Vektor_lang& x)
{
    // With long double arguments std::sin and std::cos pick their long double overloads; the C
    // functions for double would lose the extra digits.
    const long double sx = std::sin(p[3]), cx = std::cos(p[3]), sy = std::sin(p[4]), cy = std::cos(p[4]),
                      sz = std::sin(p[5]), cz = std::cos(p[5]);
    // Rz·Ry·Rx written out.
    const long double R[3][3] = {{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                                 {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                                 {-sy, cy * sx, cy * cx}};
    Vektor_lang y{};
    for (int i = 0; i < 3; ++i)
        y[i] = p[i] + p[6] * (R[i][0] * x[0] + R[i][1] * x[1] + R[i][2] * x[2]);
    return y;
}

TEST(Transformation3D, SimilarityOfASmallNetworkIsExactAtEveryCoordinateSize)
{
    // Six Passpunkte from grid coordinates with heights into a local system, in cubes
    // from 1000 m down to 1 m at local, Gauss-Krüger and UTM size, generated from a known
    // transformation: the iterated fit finds it, rotations and scale to 1e−9 m over the
    // network, the translations at the caller's origin, and maps the points to 1e−8 m.
    using namespace netzgroessen;
    // The callback runs for each combination of coordinate size g and network extent L. It returns
    // nothing, so a failed ASSERT ends just that combination.
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        // The network's corner goes to (500, 800, 100) of the local system; the
        // targets are formed from the points' offsets from the corner, so that they
        // carry only their own rounding, and the translation at the origin follows.
        const std::array<long double, 7> lokal = {500, 800, 100, 2.0e-5L, -3.0e-5L, 0.3L, 1.000012L};
        const Vektor_lang Ecke = {g.R, g.H, 250.0L};
        std::array<long double, 7> w = lokal;
        // From y = t + m·R·(x − Ecke) follows y = (t − m·R·Ecke) + m·R·x. The model applied to
        // −Ecke therefore gives the translation that belongs to coordinates counted from the
        // origin; rotations and scale do not change.
        const Vektor_lang Ursprung = Modell_lang(lokal, {-Ecke[0], -Ecke[1], -Ecke[2]});
        w[0] = Ursprung[0], w[1] = Ursprung[1], w[2] = Ursprung[2];
        std::vector<Vektor> Q, Z;
        for (const auto& f : Lagen) {
            const Vektor q = {g.R + L * f[0], g.H + L * f[1], 250.0 + L * f[2]};
            // The offset is taken from the stored, already rounded q and not from L·f. The
            // rounding of the source coordinates thus goes into the target as well and does not
            // act as an observation error.
            const Vektor_lang z = Modell_lang(lokal, {q[0] - Ecke[0], q[1] - Ecke[1], q[2] - Ecke[2]});
            Q.push_back(q);
            Z.push_back({double(z[0]), double(z[1]), double(z[2])});
        }
        Transformation_3D t;
        ASSERT_EQ(t.TR3INI(1, {}), 0);
        TR3_Loesung l;
        // A fixed number of rounds instead of a convergence test. The restart stands at the
        // beginning of a round, so the object is still solved after the last one and TR3UMP can be
        // called.
        for (int runde = 0; runde < 8; ++runde) {
            if (runde > 0) {
                ASSERT_EQ(t.TR3INI(-1, {}), 0);
            }
            for (std::size_t i = 0; i < Q.size(); ++i)
                ASSERT_EQ(t.TR3AVA(Q[i], Z[i], {1.0, 1.0, 1.0}), 0);
            l = t.TR3LOE();
            ASSERT_EQ(l.Fehlercode, 0) << "round " << runde;
        }
        // A rotation error δ displaces points across the network by about δ·L, so 1e-9 m allows
        // 1e-12 rad at L = 1000 m but 1e-9 rad at L = 1 m. The same holds for the scale.
        for (std::size_t k = 3; k < 6; ++k)
            EXPECT_NEAR(Winkeldifferenz(l.Werte[k], double(w[k])), 0.0, 1e-9 / L) << k;
        EXPECT_NEAR(l.Werte[6], double(w[6]), 1e-9 / L);
        // The translations at the origin: a few units in their last place, and the
        // rotations carried from the network to the origin, which the target points,
        // rounded to about 1e−13 m, fix to about 1e−13/L.
        const double Abstand = std::fabs(g.R) + std::fabs(g.H);
        // Example: for a distance of 6e6 m and L = 1 m the bound is about 6e-7 m, almost wholly
        // from the last term.
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(l.Werte[k], double(w[k]), 1e-9 + Abstand * (2e-16 + 1e-13 / L)) << k;
        // The mapped points are held to a tighter bound than the translations may need: errors in
        // translation and rotation largely cancel inside the network, where the fit is tied down.
        for (std::size_t i = 0; i < Q.size(); ++i) {
            Vektor z{};
            ASSERT_EQ(t.TR3UMP(1, Q[i], z), 0);
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(z[k], Z[i][k], 1e-8) << i << " " << k;
        }
        EXPECT_LT(l.sigma0, 1e-8);
    });
}

TEST(Transformation3D, DegenerateNetworksAreRefusedAtEveryCoordinateSize)
{
    // Points on one line leave the rotation about it undetermined (9), two points are
    // too few for seven unknowns (8), at every size and extent.
    using namespace netzgroessen;
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        // The three points on the line are the fractions 0, 1/4 and 1 of the same vector (L, L/2,
        // L/4). They give nine equations for seven unknowns, so code 9 stems from the geometry and
        // code 8 from the count alone.
        const struct {
            const char* Fall;
            std::vector<Vektor> Q;
            int32_t Code;
        } faelle[] = {
            {"on one line",
             {{g.R, g.H, 250}, {g.R + L / 4, g.H + L / 8, 250 + L / 16}, {g.R + L, g.H + L / 2, 250 + L / 4}},
             9},
            {"two points", {{g.R, g.H, 250}, {g.R + L, g.H + L / 2, 250 + L / 4}}, 8},
        };
        for (const auto& f : faelle) {
            SCOPED_TRACE(f.Fall);
            Transformation_3D t;
            ASSERT_EQ(t.TR3INI(1, {}), 0);
            // The targets are the sources shifted by a constant, so the data agree with each other
            // and the refusal cannot be blamed on contradictions.
            for (const Vektor& q : f.Q)
                ASSERT_EQ(t.TR3AVA(q, {q[0] - g.R + 500, q[1] - g.H + 800, q[2] - 150}, {1.0, 1.0, 1.0}), 0);
            const TR3_Loesung e = t.TR3LOE();
            EXPECT_EQ(e.Fehlercode, f.Code);
            // A refused solve must not write any parameters.
            EXPECT_FALSE(e.Parameter_geschrieben);
        }
    });
}

// One call of TR3INI with its type, its start list and the expected code; the state expected
// afterwards follows from the code.
struct Startfall {
    const char* Name;
    int32_t Typ;
    std::vector<Parametervorgabe> Liste;
    int32_t Fehlercode;
};

class Startliste : public ::testing::TestWithParam<Startfall> {};

TEST_P(Startliste, GivesTheCodeOfTheLastFailingEntry)
{
    const Startfall& f = GetParam();
    Transformation_3D t;
    EXPECT_EQ(t.TR3INI(f.Typ, f.Liste), f.Fehlercode);
    // Success leads to state 1, an error code c to state 50 + c, for example 4 to 54.
    EXPECT_EQ(t.Zustand().TR_Zustandswort, f.Fehlercode == 0 ? 1 : 50 + f.Fehlercode);
}

// The valid case shows that the entries need not be in order of their numbers. With two bad
// entries the later one decides: kind 3 would give 3, the number 0 after it gives 2.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Startliste,
    ::testing::Values(Startfall{"valid", 1, {{7, 2, 1.0}, {4, 1, 0.1}, {1, 0, 0.0}}, 0},
                      Startfall{"type_6", 6, {}, 1},
                      Startfall{"number_8", 1, {{8, 0, 0.0}}, 2},
                      Startfall{"kind_3", 1, {{4, 3, 0.0}}, 3},
                      Startfall{"kind_3_then_number_0", 1, {{4, 3, 0.0}, {0, 1, 0.0}}, 2},
                      Startfall{"named_twice", 1, {{7, 2, 1.0}, {7, 1, 1.0}}, 4}),
    [](const ::testing::TestParamInfo<Startfall>& i) { return std::string(i.param.Name); });

using Vorbereitung = std::function<void(Transformation_3D&)>;
using Aufruf = std::function<int32_t(Transformation_3D&)>;

// Four points mapped onto themselves, 12 equations for 7 unknowns, enough for a solve. The return
// codes are not looked at here; a refused point would show in the call under test.
void Passpunkte(Transformation_3D& t)
{
    for (std::size_t i = 0; i < 4; ++i)
        t.TR3AVA(Quellpunkte[i], Quellpunkte[i], {1.0, 1.0, 1.0});
}

// The preparations bring a fresh object into one of the states of the table: new, started (1),
// with points (2), solved (3) and failed (53).
const Vorbereitung Neu = [](Transformation_3D&) {};
const Vorbereitung Gestartet = [](Transformation_3D& t) { t.TR3INI(1, {}); };
const Vorbereitung Mit_Passpunkten = [](Transformation_3D& t) {
    t.TR3INI(1, {});
    Passpunkte(t);
};
const Vorbereitung Geloest = [](Transformation_3D& t) {
    t.TR3INI(1, {});
    Passpunkte(t);
    t.TR3LOE();
};
// Kind 4 is not accepted, which gives code 3 and so state 53, a lasting error for the cases that
// follow.
const Vorbereitung Fehler_53 = [](Transformation_3D& t) { t.TR3INI(1, std::vector<Parametervorgabe>{{1, 4, 0.0}}); };

// Each call wraps one method so that it returns just the error code; outputs are discarded, since
// the table checks codes and states only.
const Aufruf Start = [](Transformation_3D& t) { return t.TR3INI(1, {}); };
const Aufruf Neustart = [](Transformation_3D& t) { return t.TR3INI(-1, {}); };
const Aufruf Punkt_dazu = [](Transformation_3D& t) { return t.TR3AVA({1, 2, 3}, {1, 2, 3}, {1, 1, 1}); };
// A single zero weight is enough for the point to be refused, even if the other two are positive.
const Aufruf Punkt_ohne_Gewicht = [](Transformation_3D& t) { return t.TR3AVA({1, 2, 3}, {1, 2, 3}, {1, 1, 0}); };
const Aufruf Loesen = [](Transformation_3D& t) { return t.TR3LOE().Fehlercode; };
const Aufruf Umformen = [](Transformation_3D& t) {
    Vektor y{};
    return t.TR3UMP(2, {1, 2, 3}, y);
};
const Aufruf Umformen_Modus_3 = [](Transformation_3D& t) {
    Vektor y{};
    return t.TR3UMP(3, {1, 2, 3}, y);
};
const Aufruf Wirkung = [](Transformation_3D& t) {
    Vektor y{};
    return t.TR3EDU({1, 2, 3}, y);
};
const Aufruf Analyse = [](Transformation_3D& t) {
    TR3_Analyse a;
    return t.TR3ANA({1, 2, 3}, {1, 2, 3}, {1, 1, 1}, a);
};

// One row of the state table: bring the object into a state with Vorher, make the call Ruf, then
// compare the returned code and the state word.
struct Uebergang {
    const char* Name;
    Vorbereitung Vorher;
    Aufruf Ruf;
    int32_t Fehlercode;
    int32_t Zustand_danach;
};

class Zustaende : public ::testing::TestWithParam<Uebergang> {};

// The table follows a few rules. A call out of order returns its code c and moves the state to 50
// + c; a refused point (16) leaves the state alone. In an error state further calls repeat the old
// code, and a new start with type 1 leads out of it. Solving uses up the points, so a second solve
// gives 7.
TEST_P(Zustaende, CodeAndNextState)
{
    const Uebergang& u = GetParam();
    Transformation_3D t;
    u.Vorher(t);
    EXPECT_EQ(u.Ruf(t), u.Fehlercode);
    EXPECT_EQ(t.Zustand().TR_Zustandswort, u.Zustand_danach);
}

// A restart refused in an error state returns the sticky code (not a silent success).
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zustaende,
    ::testing::Values(Uebergang{"start_from_error", Fehler_53, Start, 0, 1},
                      Uebergang{"restart_solved", Geloest, Neustart, 0, 1},
                      Uebergang{"restart_with_points", Mit_Passpunkten, Neustart, 5, 55},
                      Uebergang{"restart_new", Neu, Neustart, 5, 55},
                      Uebergang{"restart_in_error_repeats_code", Fehler_53, Neustart, 3, 53},
                      Uebergang{"point_started", Gestartet, Punkt_dazu, 0, 2},
                      Uebergang{"point_without_weight", Gestartet, Punkt_ohne_Gewicht, 16, 1},
                      Uebergang{"point_solved", Geloest, Punkt_dazu, 6, 56},
                      Uebergang{"point_in_error", Fehler_53, Punkt_dazu, 3, 53},
                      Uebergang{"solve", Mit_Passpunkten, Loesen, 0, 3},
                      Uebergang{"solve_without_points", Gestartet, Loesen, 7, 57},
                      Uebergang{"solve_twice", Geloest, Loesen, 7, 57},
                      Uebergang{"transform", Geloest, Umformen, 0, 3},
                      Uebergang{"transform_mode_3", Geloest, Umformen_Modus_3, 14, 64},
                      Uebergang{"transform_unsolved", Gestartet, Umformen, 13, 63},
                      Uebergang{"effect_unsolved", Mit_Passpunkten, Wirkung, 10, 60},
                      Uebergang{"effect_solved", Geloest, Wirkung, 0, 3},
                      Uebergang{"analyse_unsolved", Neu, Analyse, 11, 61},
                      Uebergang{"analyse_solved", Geloest, Analyse, 0, 3},
                      Uebergang{"analyse_in_error", Fehler_53, Analyse, 3, 53}),
    [](const ::testing::TestParamInfo<Uebergang>& i) { return std::string(i.param.Name); });

// TRRUMP takes the parameters as an argument and needs no adjustment object. Mode 1 applies the
// whole model, mode 2 leaves out the translation, as fits difference vectors; the zero vector
// therefore maps to the translation in mode 1 and to zero in mode 2.
TEST(Transformation3D, GivenParameterSetAppliesTheModel)
{
    const Parameter7 p = {100.0, -50.0, 25.0, 0.3, -0.2, 1.1, 1.5};
    for (const Vektor& x : {Vektor{0, 0, 0}, Vektor{1000, 2000, 3000}, Vektor{-3, 7, 11}}) {
        Vektor y{};
        ASSERT_EQ(dorvalix::TRRUMP(1, p, x, y), 0);
        const Vektor m = Modell(p, x);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(y[k], m[k], 1.0e-9);
        ASSERT_EQ(dorvalix::TRRUMP(2, p, x, y), 0);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(y[k], m[k] - p[k], 1.0e-9);
    }
    Vektor y{};
    // With no rotation and scale 1 the vector must come back bit for bit, and the translation (5,
    // 6, 7) must not show in mode 2.
    ASSERT_EQ(dorvalix::TRRUMP(2, {5, 6, 7, 0, 0, 0, 1}, {1.5, -2.5, 3.5}, y), 0);
    EXPECT_EQ(y, (Vektor{1.5, -2.5, 3.5}));
    Vektor z = {9, 9, 9};
    // An unknown mode is refused with 14 and leaves the caller's output as it was.
    EXPECT_EQ(dorvalix::TRRUMP(0, p, {1, 1, 1}, z), 14);
    EXPECT_EQ(z, (Vektor{9, 9, 9}));
}

// ---- local components ----------------------------------------------------------------

struct Lokal {
    // Place P, difference vector D in the geocentric axes and the expected east, north and up
    // components of D at P.
    Vektor P, D, ENU;
};

TEST(Transformation3D, LocalComponentsAtSpecialPoints)
{
    const double r = 6.4e6;
    // Example for P = (0, r, 0), longitude 90°: east is (−1, 0, 0), north (0, 0, 1) and up (0, 1,
    // 0), so D = (1, 2, 3) gives (−1, 3, 2). At the poles and at the origin the longitude has no
    // geometric meaning; taking it as 0 makes east the Y axis.
    const std::vector<Lokal> Faelle = {
        {{0, 0, 0}, {1, 2, 3}, {2, 3, 1}},        // origin: φ = λ = 0
        {{r, 0, 0}, {1, 2, 3}, {2, 3, 1}},        // equator, Greenwich
        {{0, r, 0}, {1, 2, 3}, {-1, 3, 2}},       // equator, 90° east
        {{0, 0, r}, {1, 2, 3}, {2, -1, 3}},       // north pole: λ = 0
        {{0, 0, -r}, {1, 2, 3}, {2, 1, -3}},      // south pole
        {{-r, 0, 0}, {1, 2, 3}, {-2, 3, -1}},     // equator, 180°
    };
    for (const Lokal& f : Faelle) {
        const Vektor enu = dorvalix::TR3HOR(f.P, f.D);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(enu[k], f.ENU[k], 1.0e-12) << f.P[0] << " " << f.P[1] << " " << f.P[2];
    }
}

TEST(Transformation3D, LocalComponentsAgreeWithProjTopocentricOnASphere)
{
    // On a sphere the geodetic latitude is the spherical one, so PROJ's topocentric
    // conversion about P gives the local components of a difference vector.
    PJ_CONTEXT* ctx = proj_context_create();
    // The places lie in different octants, one with negative X and Y and one south of the equator,
    // so that a wrong quadrant of the longitude or a wrong sign of the latitude would show.
    const std::vector<std::array<Vektor, 2>> Faelle = {
        {Vektor{3962112.3, 1005432.8, 4864210.5}, Vektor{12.5, -7.25, 3.0}},
        {Vektor{-2700000.0, -4300000.0, 3850000.0}, Vektor{-100.0, 40.0, 250.0}},
        {Vektor{1200000.0, 6000000.0, -1500000.0}, Vektor{0.5, 0.25, -0.125}},
    };
    for (const auto& [P, D] : Faelle) {
        const std::string def = "+proj=topocentric +R=6371000 +X_0=" + std::to_string(P[0]) +
                                " +Y_0=" + std::to_string(P[1]) + " +Z_0=" + std::to_string(P[2]);
        PJ* pj = proj_create(ctx, def.c_str());
        ASSERT_NE(pj, nullptr) << def;
        // std::to_string keeps six decimals: the origin used is the one PROJ was given.
        const Vektor P0 = {std::stod(std::to_string(P[0])), std::stod(std::to_string(P[1])),
                           std::stod(std::to_string(P[2]))};
        // PROJ converts positions, not differences, so it gets the end point P0 + D; its result
        // relative to the origin P0 is then the local vector that TR3HOR forms from D directly.
        const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(P0[0] + D[0], P0[1] + D[1], P0[2] + D[2], 0));
        const Vektor enu = dorvalix::TR3HOR(P0, D);
        EXPECT_NEAR(enu[0], c.xyz.x, 1.0e-6);
        EXPECT_NEAR(enu[1], c.xyz.y, 1.0e-6);
        EXPECT_NEAR(enu[2], c.xyz.z, 1.0e-6);
        // The transformation belongs to the context, so it is released before the context is
        // destroyed.
        proj_destroy(pj);
    }
    proj_context_destroy(ctx);
}

// ---- the exported routines -------------------------------------------------------------

TEST(Transformation3DExport, InterleavedWithThePlaneTransformation)
{
    // Both transformations run side by side through the exports; each keeps its own
    // adjustment, so neither disturbs the other.
    const Parameter7 Wahr3 = {598.1, 73.7, 418.2, 0.202e-5, 0.045e-5, -1.688e-5, 1.0000067};
    const std::vector<Vektor> Ziel3 = Zielpunkte(Wahr3, Quellpunkte);
    // Starting from −1 makes sure that a later 0 was really written by the routine.
    int32_t f2 = -1, f3 = -1;
    // The exports take every argument by address, so even constants need a variable. With a count
    // of zero the three list pointers may be null.
    const int32_t Typ2 = 4, Typ3 = 1, Null = 0, Neustart = -1;
    TR3INI(&Typ3, &Null, nullptr, nullptr, nullptr, &f3);
    TR2INI(&Typ2, &Null, nullptr, nullptr, nullptr, &f2);
    ASSERT_EQ(f2, 0);
    ASSERT_EQ(f3, 0);
    const double P = 1.0;
    // The plane fit: a shift by (10, 20) of three points.
    const std::array<std::array<double, 2>, 3> Eben = {{{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}}};
    std::array<int32_t, 7> Arten{};
    std::array<double, 7> Zuschlaege{}, Werte{}, s{};
    double pvv = 0, sigma0 = 0;
    int32_t Redundanz = 0, singulaer = 0;
    // As above, the restart comes at the beginning of a round, so the last solution is not
    // discarded.
    for (int Iteration = 0; Iteration < 6; ++Iteration) {
        if (Iteration > 0) {
            TR3INI(&Neustart, &Null, nullptr, nullptr, nullptr, &f3);
            ASSERT_EQ(f3, 0);
        }
        for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
            const Vektor& q = Quellpunkte[i];
            const Vektor& z = Ziel3[i];
            TR3AVA(&q[0], &q[1], &q[2], &z[0], &z[1], &z[2], &P, &P, &P, &f3);
            ASSERT_EQ(f3, 0);
            // The three plane points are added only in the first round, in between the spatial
            // ones. The plane adjustment then has to outlast five restarts and six solves of the
            // other before it is solved itself.
            if (Iteration == 0 && i < Eben.size()) {
                const double XT = Eben[i][0] + 10.0, YT = Eben[i][1] + 20.0;
                TR2AVA(&Eben[i][0], &Eben[i][1], &XT, &YT, &P, &P, &f2);
                ASSERT_EQ(f2, 0);
            }
        }
        TR3LOE(Arten.data(), Zuschlaege.data(), Werte.data(), s.data(), &pvv, &sigma0, &Redundanz, &f3,
               &singulaer);
        ASSERT_EQ(f3, 0);
    }
    EXPECT_EQ(Redundanz, 24 - 7);
    EXPECT_NEAR(Werte[0], Wahr3[0], 1.0e-5);
    EXPECT_NEAR(Werte[5], Wahr3[5], 1.0e-10);
    EXPECT_NEAR(Werte[6], Wahr3[6], 1.0e-10);

    std::array<int32_t, 6> Arten2{};
    std::array<double, 6> Z2{}, W2{}, S2{}, U2{};
    TR2LOE(Arten2.data(), Z2.data(), W2.data(), S2.data(), U2.data(), &pvv, &sigma0, &Redundanz, &f2, &singulaer);
    ASSERT_EQ(f2, 0);
    // Three points with two coordinates each and four unknowns leave 2. Had the spatial calls
    // touched this adjustment, the count or the shifts would be wrong.
    EXPECT_EQ(Redundanz, 6 - 4);
    EXPECT_NEAR(W2[0], 10.0, 1.0e-9);
    EXPECT_NEAR(W2[1], 20.0, 1.0e-9);

    // The exported forms of the stateless routines.
    const Parameter7 p = {1.0, 2.0, 3.0, 0.0, 0.0, std::numbers::pi / 2, 2.0};
    const int32_t Modus = 1;
    double X = 1.0, Y = 0.0, Z = 0.0;
    int32_t f = -1;
    // The same variables serve as input and output, so the routine has to read a coordinate before
    // it overwrites it. (1, 0, 0) turned by 90° about Z is (0, 1, 0), doubled (0, 2, 0), shifted
    // (1, 4, 3).
    TRRUMP(&Modus, p.data(), &X, &Y, &Z, &X, &Y, &Z, &f);
    ASSERT_EQ(f, 0);
    EXPECT_NEAR(X, 1.0, 1.0e-12);
    EXPECT_NEAR(Y, 4.0, 1.0e-12);
    EXPECT_NEAR(Z, 3.0, 1.0e-12);
    const double r = 6.4e6, d1 = 1.0, d2 = 2.0, d3 = 3.0, null = 0.0;
    double E = 0, N = 0, U = 0;
    // The place on the equator at 90° east again, now through the export: the expected values are
    // those of the table above.
    TR3HOR(&null, &r, &null, &d1, &d2, &d3, &E, &N, &U);
    EXPECT_NEAR(E, -1.0, 1.0e-12);
    EXPECT_NEAR(N, 3.0, 1.0e-12);
    EXPECT_NEAR(U, 2.0, 1.0e-12);
}

} // namespace
