// Plane transformation by least squares: noise-free Passpunkte generated from known
// parameters with the model written out here, converged Gauss-Newton iterations, the
// inverse, the analysis, the first-order effect and the state machine with its codes.
#include "dorvalix.h"
#include "transformation_2d.h"
#include "netzgroessen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dorvalix::Parametervorgabe;
using dorvalix::Transformation_2D;
using dorvalix::TR2_Analyse;
using dorvalix::TR2_Loesung;

using Parameter6 = std::array<double, 6>; // tx, ty, r1, r2, m1, m2

// One position in metres, used for the source system as well as for the target system.
struct Punkt {
    double X, Y;
};

// The model as a surveyor writes it down, independent of the library.
Punkt Modell(const Parameter6& p, Punkt q)
{
    // Rotation 1 and scale 1 act on X only, rotation 2 and scale 2 on Y only; equal rotations and
    // equal scales make it a similarity. With tx = 1, ty = 2, both rotations 0.1 and both scales
    // 1, the point (100, 0) goes to (1 + 99.500, 2 - 9.983) = (100.500, -7.983).
    return {p[0] + p[4] * std::cos(p[2]) * q.X + p[5] * std::sin(p[3]) * q.Y,
            p[1] - p[4] * std::sin(p[2]) * q.X + p[5] * std::cos(p[3]) * q.Y};
}

// Seven Passpunkte of Gauss-Krüger size, a network about 12 km across.
const std::vector<Punkt> Quellpunkte = {
    {3512345.678, 5601234.567}, {3519876.543, 5603456.789}, {3508765.432, 5612345.678},
    {3515432.109, 5609876.543}, {3521098.765, 5607654.321}, {3510987.654, 5598765.432},
    {3517654.321, 5614321.098},
};

// The solution of the last round and the number of that round. A count of 21 means that twenty
// rounds passed without the increments becoming negligible, which is why callers can test for at
// most 20.
struct Fit {
    TR2_Loesung Loesung;
    int Iterationen = 0;
};

// Starts with the given type and list and iterates until the increments are negligible.
Fit Iteriere(Transformation_2D& t, int32_t Typ, const std::vector<Parametervorgabe>& Liste,
             const std::vector<Punkt>& Quelle, const std::vector<Punkt>& Ziel, double PX = 1.0, double PY = 1.0)
{
    // EXPECT instead of ASSERT throughout, because GoogleTest's fatal assertions return without a
    // value and so cannot be used in a function that returns a Fit. A failing solve therefore
    // needs its own break below.
    Fit f;
    EXPECT_EQ(t.TR2INI(Typ, Liste), 0);
    for (f.Iterationen = 1; f.Iterationen <= 20; ++f.Iterationen) {
        // A restart leaves the transformation without points, so the whole list is entered again
        // in every round with the same weights.
        for (std::size_t i = 0; i < Quelle.size(); ++i)
            EXPECT_EQ(t.TR2AVA(Quelle[i].X, Quelle[i].Y, Ziel[i].X, Ziel[i].Y, PX, PY), 0);
        f.Loesung = t.TR2LOE();
        EXPECT_EQ(f.Loesung.Fehlercode, 0);
        if (f.Loesung.Fehlercode != 0)
            break;
        double groesster = 0.0;
        for (std::size_t k = 0; k < 6; ++k) {
            // Translations in metres, the rest scaled to metres over the network.
            const double faktor = k < 2 ? 1.0 : 6.0e6;
            // The factor 6.0e6 is a little more than the largest coordinate in Quellpunkte. A
            // rotation increment of 1e-12 thus counts as 6e-6 m and passes the limit of 1e-5,
            // while 2e-12 counts as 1.2e-5 m and asks for another round.
            groesster = std::max(groesster, std::fabs(f.Loesung.Zuschlaege[k]) * faktor);
        }
        if (groesster < 1.0e-5) // metres; rounding noise of coordinates in the millions is ~1e-7
            break;
        // Type -1 restarts from the values just solved instead of from the start list. It is
        // accepted only in the solved state, so it has to come after TR2LOE and before the next
        // TR2AVA. The break above skips it, which leaves a converged transformation solved and
        // ready for TR2UMP and TR2ANA.
        EXPECT_EQ(t.TR2INI(-1, {}), 0);
    }
    return f;
}

// The target coordinates are not rounded, so a correct fit of the matching type leaves only
// floating-point noise in the residuals.
std::vector<Punkt> Zielpunkte(const Parameter6& p, const std::vector<Punkt>& Quelle)
{
    std::vector<Punkt> z;
    for (const Punkt& q : Quelle)
        z.push_back(Modell(p, q));
    return z;
}

// Difference of two angles reduced to (−π, π].
double Winkeldifferenz(double a, double b)
{
    // std::remainder subtracts the nearest multiple of a full turn: 3.14 against -3.14 differs by
    // 6.28, which becomes about -0.0032 instead of failing as a large error.
    return std::remainder(a - b, 2.0 * std::numbers::pi);
}

// Wahr has to respect the ties of its type, otherwise no fit could reproduce the generated points:
// type 5 needs equal rotations, type 4 equal rotations and equal scales. With an empty start list
// nothing is fixed, and Unbekannte equals Typ.
struct Fall {
    const char* Name;
    int32_t Typ;
    Parameter6 Wahr;
    int32_t Unbekannte;
};

class Konvergenz : public ::testing::TestWithParam<Fall> {};

// Each case is iterated to convergence from an empty start list, then the solved object is used
// for the transformation, its inverse and the analysis. The later checks rely on Iteriere leaving
// the object in the solved state.
TEST_P(Konvergenz, ReproducesKnownParametersFromNoiseFreePoints)
{
    const Fall& fall = GetParam();
    const std::vector<Punkt> Ziel = Zielpunkte(fall.Wahr, Quellpunkte);
    Transformation_2D t;
    const Fit f = Iteriere(t, fall.Typ, {}, Quellpunkte, Ziel);
    ASSERT_LE(f.Iterationen, 20) << "no convergence";
    const TR2_Loesung& e = f.Loesung;
    // Each point gives two observations, so seven points give 14: redundancy 8 for type 6, 9 for
    // type 5 and 10 for type 4.
    const int32_t Redundanz = 2 * static_cast<int32_t>(Quellpunkte.size()) - fall.Unbekannte;
    // Reading an empty optional is undefined, so its presence is asserted before the value is
    // compared.
    ASSERT_TRUE(e.Redundanz.has_value());
    EXPECT_EQ(*e.Redundanz, Redundanz);

    // The translations refer to the origin, some 5.6e6 m away from the network. A rotation error
    // of 1e-12 moves them by about 5.6e-6 m, though it shifts points within the 12 km network by
    // only about 1e-8 m; hence a wider tolerance here than for the transformed points below.
    EXPECT_NEAR(e.Werte[0], fall.Wahr[0], 1.0e-5);
    EXPECT_NEAR(e.Werte[1], fall.Wahr[1], 1.0e-5);
    EXPECT_NEAR(Winkeldifferenz(e.Werte[2], fall.Wahr[2]), 0.0, 1.0e-10);
    EXPECT_NEAR(Winkeldifferenz(e.Werte[3], fall.Wahr[3]), 0.0, 1.0e-10);
    EXPECT_NEAR(e.Werte[4], fall.Wahr[4], 1.0e-10);
    EXPECT_NEAR(e.Werte[5], fall.Wahr[5], 1.0e-10);
    EXPECT_LT(e.sigma0, 1.0e-6);

    // The control points are reproduced, forwards and backwards.
    for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
        double XT = 0, YT = 0, X = 0, Y = 0;
        // Mode 1 applies the model and mode 3 inverts it. The inverse is fed with the computed XT
        // and YT, not with the target list, so it is tested as a true round trip.
        ASSERT_EQ(t.TR2UMP(1, Quellpunkte[i].X, Quellpunkte[i].Y, XT, YT), 0);
        EXPECT_NEAR(XT, Ziel[i].X, 1.0e-6);
        EXPECT_NEAR(YT, Ziel[i].Y, 1.0e-6);
        ASSERT_EQ(t.TR2UMP(3, XT, YT, X, Y), 0);
        EXPECT_NEAR(X, Quellpunkte[i].X, 1.0e-6);
        EXPECT_NEAR(Y, Quellpunkte[i].Y, 1.0e-6);
    }

    // The redundancy numbers share the redundancy out among the observations.
    double Summe = 0.0;
    // The analysis gets the same weights of 1.0 as the fit, because the sum rule holds only for
    // the weights that built the normal equations. For type 6 the 14 numbers add up to 8, about
    // 0.57 each on average.
    for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
        TR2_Analyse a;
        ASSERT_EQ(t.TR2ANA(Quellpunkte[i].X, Quellpunkte[i].Y, Ziel[i].X, Ziel[i].Y, 1.0, 1.0, a), 0);
        EXPECT_NEAR(a.vX, 0.0, 1.0e-6);
        EXPECT_NEAR(a.vY, 0.0, 1.0e-6);
        EXPECT_GT(a.rX, 0.0);
        EXPECT_LT(a.rX, 1.0);
        Summe += a.rX + a.rY;
    }
    EXPECT_NEAR(Summe, Redundanz, 1.0e-6);
}

// The name of each case becomes part of the test name, where GoogleTest accepts only letters,
// digits and underscores, and it has to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Typen, Konvergenz,
    ::testing::Values(
        Fall{"affine_small", 6, {125.317, -842.709, 1.3e-5, -2.1e-5, 1.0000123, 0.9999871}, 6},
        Fall{"affine_large", 6, {-3.2e6, 1.1e6, 0.35, 0.41, 0.98, 1.03}, 6},
        Fall{"one_rotation", 5, {310.25, 77.5, -0.12, -0.12, 1.00002, 0.99997}, 5},
        Fall{"similarity", 4, {-4532.125, 2210.75, 0.7, 0.7, 1.25, 1.25}, 4}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.Name); });

TEST(Transformation2D, NonFinitePasspunktIsRefusedAndAddsNothing)
{
    // A NaN or infinite coordinate or weight, offered between the good points of every
    // round: refused with the code of a refused point, the count and state unchanged, and
    // the fit is the one of the good points alone.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const Parameter6 Wahr{-4532.125, 2210.75, 0.7, 0.7, 1.25, 1.25};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    // The third Passpunkt with its two weights, in the argument order of TR2AVA. One of the six
    // values at a time is replaced by NaN, +Inf or -Inf, which makes 18 combinations, each with a
    // fresh transformation.
    const std::array<double, 6> gut{Quellpunkte[2].X, Quellpunkte[2].Y, Ziel[2].X, Ziel[2].Y, 1.0, 1.0};
    for (std::size_t k = 0; k < gut.size(); ++k)
        for (const double schlecht : {NaN, Inf, -Inf}) {
            std::array<double, 6> a = gut;
            a[k] = schlecht;
            Transformation_2D t;
            ASSERT_EQ(t.TR2INI(4, {}), 0);
            EXPECT_EQ(t.TR2AVA(a[0], a[1], a[2], a[3], a[4], a[5]), 16) << k << " " << schlecht;
            // A refused point before the first good one must leave state 1 (started); moving on to
            // state 2 would let a solve begin without a single observation.
            EXPECT_EQ(t.Zustand().TR_Zustandswort, 1);
            TR2_Loesung e;
            for (int runde = 0; runde < 20; ++runde) {
                for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
                    ASSERT_EQ(t.TR2AVA(Quellpunkte[i].X, Quellpunkte[i].Y, Ziel[i].X, Ziel[i].Y, 1.0, 1.0), 0);
                    ASSERT_EQ(t.TR2AVA(a[0], a[1], a[2], a[3], a[4], a[5]), 16) << k << " " << schlecht;
                    // The bad point was offered after good point i, so a count of i + 1 shows that
                    // it was not counted. Code 16 is not sticky: the next good point is accepted
                    // again.
                    EXPECT_EQ(t.Zustand().Anzahl_Passpunkte, static_cast<int32_t>(i + 1));
                    EXPECT_EQ(t.Zustand().TR_Zustandswort, 2);
                }
                e = t.TR2LOE();
                ASSERT_EQ(e.Fehlercode, 0) << k << " " << schlecht;
                // Rotation and scale over the network's 12 km, as the translations.
                if (std::fabs(e.Zuschlaege[0]) + std::fabs(e.Zuschlaege[1]) +
                        1.2e4 * (std::fabs(e.Zuschlaege[2]) + std::fabs(e.Zuschlaege[4])) <
                    1e-6)
                    break;
                ASSERT_EQ(t.TR2INI(-1, {}), 0);
            }
            // The values are checked against the truth and not just for being finite: a refused
            // point that had still added a finite part to the normal equations would shift the
            // result.
            EXPECT_NEAR(e.Werte[0], Wahr[0], 1.0e-5) << k << " " << schlecht;
            EXPECT_NEAR(e.Werte[1], Wahr[1], 1.0e-5) << k << " " << schlecht;
            EXPECT_NEAR(Winkeldifferenz(e.Werte[2], Wahr[2]), 0.0, 1.0e-10) << k << " " << schlecht;
            EXPECT_NEAR(e.Werte[4], Wahr[4], 1.0e-10) << k << " " << schlecht;
        }
}

TEST(Transformation2D, FixedParameterStaysAndReducesTheUnknowns)
{
    const Parameter6 Wahr = {12.5, -7.25, 0.02, 0.021, 1.00001, 1.0};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Transformation_2D t;
    // Each list entry is parameter number from 1, kind and value. Kind 2 fixes scale 2 at 1.0, its
    // true value; kind 1 only sets the start value of scale 1 to 0.99 and leaves it free. Five
    // unknowns remain, so the redundancy is 14 - 5 = 9.
    const Fit f = Iteriere(t, 6, {{6, 2, 1.0}, {5, 1, 0.99}}, Quellpunkte, Ziel);
    const TR2_Loesung& e = f.Loesung;
    EXPECT_EQ(*e.Redundanz, 2 * 7 - 5);
    EXPECT_EQ(e.Arten[5], 2);
    // Exact comparison on purpose: a fixed parameter has to come out as the very value given, with
    // increment and standard deviation exactly zero, and not as the rounded result of an
    // adjustment.
    EXPECT_EQ(e.Werte[5], 1.0);
    EXPECT_EQ(e.Zuschlaege[5], 0.0);
    EXPECT_EQ(e.Standardabweichungen[5], 0.0);
    EXPECT_NEAR(e.Werte[4], Wahr[4], 1.0e-10);
    EXPECT_NEAR(e.Werte[0], Wahr[0], 1.0e-5);
}

TEST(Transformation2D, TiedParametersFollowTheirPartner)
{
    const Parameter6 Wahr = {100.0, 200.0, 0.3, 0.3, 1.1, 1.1};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Transformation_2D t;
    // Rotation 1 fixed at the true value: rotation 2 is then tied to a fixed partner.
    const Fit f = Iteriere(t, 4, {{3, 2, 0.3}}, Quellpunkte, Ziel);
    const TR2_Loesung& e = f.Loesung;
    // Arten reports the outcome of the ties: 2 is fixed, 3 is tied to a free partner, 4 is tied to
    // a fixed partner. Rotation 2 gets 4 because rotation 1 is fixed, scale 2 gets 3 because scale
    // 1 is still solved for.
    EXPECT_EQ(e.Arten[2], 2);
    EXPECT_EQ(e.Arten[3], 4);
    EXPECT_EQ(e.Arten[5], 3);
    EXPECT_EQ(e.Werte[3], e.Werte[2]);
    EXPECT_EQ(e.Werte[5], e.Werte[4]);
    EXPECT_EQ(e.Zuschlaege[5], e.Zuschlaege[4]);
    EXPECT_NEAR(e.Werte[4], 1.1, 1.0e-10);
    // Only the two translations and scale 1 are left as unknowns.
    EXPECT_EQ(*e.Redundanz, 14 - 3);
}

TEST(Transformation2D, TwoPointsUnderSimilarityHaveNoRedundancy)
{
    const Parameter6 Wahr = {55.5, -66.6, 0.4, 0.4, 0.999, 0.999};
    const std::vector<Punkt> Quelle = {Quellpunkte[0], Quellpunkte[2]};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quelle);
    Transformation_2D t;
    const Fit f = Iteriere(t, 4, {}, Quelle, Ziel);
    // Two points give four observations for four unknowns. With redundancy 0 the quotient pvv /
    // redundancy is undefined, and sigma0 is expected to be exactly 0.0 instead of NaN or
    // infinity.
    EXPECT_EQ(*f.Loesung.Redundanz, 0);
    EXPECT_EQ(f.Loesung.sigma0, 0.0);
    for (std::size_t i = 0; i < 2; ++i) {
        double XT = 0, YT = 0;
        ASSERT_EQ(t.TR2UMP(1, Quelle[i].X, Quelle[i].Y, XT, YT), 0);
        EXPECT_NEAR(XT, Ziel[i].X, 1.0e-6);
        EXPECT_NEAR(YT, Ziel[i].Y, 1.0e-6);
        // No redundancy: the analysis gives r = 0 and no normalised residual.
        TR2_Analyse a;
        ASSERT_EQ(t.TR2ANA(Quelle[i].X, Quelle[i].Y, Ziel[i].X, Ziel[i].Y, 1.0, 1.0, a), 0);
        EXPECT_NEAR(a.rX, 0.0, 1.0e-9);
        // Both values would come from a division by r or its root, and r is only rounding noise
        // here. They must be exactly zero, otherwise noise divided by noise would look like a
        // gross error.
        EXPECT_EQ(a.NVX, 0.0);
        EXPECT_EQ(a.GFX, 0.0);
    }
}

TEST(Transformation2D, AllParametersFixedGivesSigma0OfTheMisclosures)
{
    Transformation_2D t;
    const std::vector<Parametervorgabe> Liste = {{1, 2, 1.0}, {2, 2, -2.0}, {3, 2, 0.0},
                                                 {4, 2, 0.0}, {5, 2, 1.0}, {6, 2, 1.0}};
    // With nothing left to solve for, TR2LOE still has to form the residuals and accept the empty
    // set of unknowns.
    ASSERT_EQ(t.TR2INI(6, Liste), 0);
    // Misclosures l = (X + 1 − XT, Y − 2 − YT): (0.3, −0.4) and (−0.1, 0.2).
    ASSERT_EQ(t.TR2AVA(10.0, 20.0, 10.7, 18.4, 1.0, 1.0), 0);
    ASSERT_EQ(t.TR2AVA(30.0, 40.0, 31.1, 37.8, 1.0, 1.0), 0);
    const TR2_Loesung e = t.TR2LOE();
    ASSERT_EQ(e.Fehlercode, 0);
    EXPECT_EQ(*e.Redundanz, 4);
    // Four observations and no unknown give redundancy 4. The squares of 0.3, -0.4, -0.1 and 0.2
    // add up to 0.30, so sigma0 is the root of 0.075, about 0.274.
    const double pvv = 0.09 + 0.16 + 0.01 + 0.04;
    EXPECT_NEAR(e.pvv, pvv, 1.0e-12);
    EXPECT_NEAR(e.sigma0, std::sqrt(pvv / 4.0), 1.0e-12);
    for (double d : e.Zuschlaege)
        EXPECT_EQ(d, 0.0);
}

TEST(Transformation2D, NegativeScaleIsTurnedIntoThePositiveForm)
{
    // A mirrored network: m1 < 0 with start values near it.
    const Parameter6 Wahr = {40.0, -30.0, 0.2, -0.1, -1.0001, 1.0002};
    const std::vector<Punkt> Quelle = {{1000.0, 2000.0}, {1500.0, 2100.0}, {1200.0, 2600.0}, {900.0, 2300.0}};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quelle);
    Transformation_2D t;
    // Kind 1 start values put the solve next to the mirrored solution. The start rotations equal
    // the true ones and the model is linear in translations and scales, so a single solve is
    // enough.
    ASSERT_EQ(t.TR2INI(6, std::vector<Parametervorgabe>{{3, 1, 0.2}, {4, 1, -0.1}, {5, 1, -1.0}, {6, 1, 1.0}}), 0);
    for (std::size_t i = 0; i < Quelle.size(); ++i)
        ASSERT_EQ(t.TR2AVA(Quelle[i].X, Quelle[i].Y, Ziel[i].X, Ziel[i].Y, 1.0, 1.0), 0);
    const TR2_Loesung e = t.TR2LOE();
    ASSERT_EQ(e.Fehlercode, 0);
    // The sign changes for both scales together and both rotations move by pi, since cos and sin
    // change sign with them: m1 = -1.0001 at 0.2 becomes 1.0001 at 0.2 - pi = -2.9416. Scale 2,
    // positive before, ends up negative.
    EXPECT_GT(e.Werte[4], 0.0);
    EXPECT_LT(e.Werte[5], 0.0);
    EXPECT_NEAR(Winkeldifferenz(e.Werte[2], Wahr[2] + std::numbers::pi), 0.0, 1.0e-3);
    // The rotation is reduced to the half-open range from -pi up to but not including pi, so each
    // direction has one representation.
    EXPECT_GE(e.Werte[2], -std::numbers::pi);
    EXPECT_LT(e.Werte[2], std::numbers::pi);

    // The turned parameters describe the same transformation (to first order here).
    for (const Punkt& q : Quelle) {
        double XT = 0, YT = 0;
        ASSERT_EQ(t.TR2UMP(1, q.X, q.Y, XT, YT), 0);
        // The turn is undone by hand, with pi taken off both rotations and both scales negated.
        // This must give the same point as TR2UMP with the stored values; a turn applied to only
        // one of the two pairs would show here.
        const Punkt m = Modell({e.Werte[0], e.Werte[1], e.Werte[2] - std::numbers::pi,
                                e.Werte[3] - std::numbers::pi, -e.Werte[4], -e.Werte[5]},
                               q);
        EXPECT_NEAR(XT, m.X, 1.0e-9);
        EXPECT_NEAR(YT, m.Y, 1.0e-9);
    }

    // The first-order effect of this solution is the change it made to a point,
    // the turned scales notwithstanding.
    const Parameter6 Start = {0.0, 0.0, 0.2, -0.1, -1.0, 1.0};
    const Parameter6 Neu = {e.Werte[0], e.Werte[1], e.Werte[2], e.Werte[3], e.Werte[4], e.Werte[5]};
    for (const Punkt& q : Quelle) {
        double DX = 0, DY = 0;
        ASSERT_EQ(t.TR2EDU(q.X, q.Y, DX, DY), 0);
        const Punkt vorher = Modell(Start, q), nachher = Modell(Neu, q);
        // The increment of scale 1 is about -0.0001, which moves a point at X = 1500 by about 0.15
        // m. An effect computed from turned scales and unturned increments would have the wrong
        // sign and miss by twice that, well beyond the 0.05 m allowed for the terms of higher
        // order.
        EXPECT_NEAR(DX, nachher.X - vorher.X, 0.05);
        EXPECT_NEAR(DY, nachher.Y - vorher.Y, 0.05);
    }
}

TEST(Transformation2D, FirstOrderEffectIsTheDerivativeAlongTheIncrements)
{
    const Parameter6 Wahr = {10.0, 20.0, 0.05, 0.06, 1.002, 0.998};
    const std::vector<Punkt> Quelle = {{100.0, 200.0}, {800.0, 300.0}, {400.0, 900.0}, {-300.0, 500.0}};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quelle);
    // The true rotations and scales differ, so types 5 and 4 cannot reproduce the points. That
    // does not matter here, because the effect is compared with the solution's own values and
    // increments and not with Wahr.
    for (int32_t Typ : {6, 5, 4}) {
        Transformation_2D t;
        ASSERT_EQ(t.TR2INI(Typ, {}), 0);
        for (std::size_t i = 0; i < Quelle.size(); ++i)
            ASSERT_EQ(t.TR2AVA(Quelle[i].X, Quelle[i].Y, Ziel[i].X, Ziel[i].Y, 1.0, 1.0), 0);
        ASSERT_EQ(t.TR2LOE().Fehlercode, 0);
        const auto& p = t.Zustand().Parameter;
        const auto& d = t.Zustand().Zuschlaege;
        // Central difference of the model at the solved values along the increments.
        const double h = 1.0e-4;
        Parameter6 plus{}, minus{};
        // All six values are moved, the tied ones included, so a partner that follows another
        // parameter contributes to the derivative as well. Stepping to both sides cancels the
        // second-order term, leaving an error that shrinks with the square of h.
        for (std::size_t k = 0; k < 6; ++k) {
            plus[k] = p[k] + h * d[k];
            minus[k] = p[k] - h * d[k];
        }
        const Punkt q = {250.0, -120.0};
        double DX = 0, DY = 0;
        ASSERT_EQ(t.TR2EDU(q.X, q.Y, DX, DY), 0);
        const Punkt a = Modell(plus, q), b = Modell(minus, q);
        // TR2EDU is thus the derivative taken at the solved values, not at the start values,
        // scaled to the full increment.
        EXPECT_NEAR(DX, (a.X - b.X) / (2 * h), 1.0e-4) << "Typ " << Typ;
        EXPECT_NEAR(DY, (a.Y - b.Y) / (2 * h), 1.0e-4) << "Typ " << Typ;
    }
}

TEST(Transformation2D, AnalysisFindsAGrossError)
{
    const Parameter6 Wahr = {1.0, 2.0, 0.01, 0.012, 1.0001, 0.9999};
    std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Ziel[3].X += 0.5; // one gross error of half a metre
    Transformation_2D t;
    // The returned Fit is not needed; the call is made for the solved state it leaves in t, which
    // the analysis below requires.
    Iteriere(t, 6, {}, Quellpunkte, Ziel, 100.0, 100.0);
    TR2_Analyse a;
    ASSERT_EQ(t.TR2ANA(Quellpunkte[3].X, Quellpunkte[3].Y, Ziel[3].X, Ziel[3].Y, 100.0, 100.0, a), 0);
    // v = computed − observed; the estimated gross error is −v/r, the error itself.
    EXPECT_LT(a.vX, 0.0);
    // The observed X is 0.5 m too large, so computed minus observed is negative. Part of the error
    // is absorbed by the parameters: if r were 0.6, v would be -0.3, and 0.3 / 0.6 restores the
    // 0.5.
    EXPECT_NEAR(a.GFX, 0.5, 1.0e-6);
    // A weight of 100 stands for a standard deviation of 1 / 10, so the residual is multiplied by
    // the root of the weight, 10, and divided by the root of its redundancy number.
    EXPECT_NEAR(a.NVX, std::fabs(a.vX) * 10.0 / std::sqrt(a.rX), 1.0e-9);
    // The error also leaks into the residuals of the other points, so they are not zero; the
    // normalised residual has to be largest at the point that caused it.
    for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
        if (i == 3)
            continue;
        TR2_Analyse b;
        ASSERT_EQ(t.TR2ANA(Quellpunkte[i].X, Quellpunkte[i].Y, Ziel[i].X, Ziel[i].Y, 100.0, 100.0, b), 0);
        EXPECT_LT(b.NVX, a.NVX);
    }
}

TEST(Transformation2D, AnalysisWithANegativeWeightStaysFinite)
{
    const Parameter6 Wahr = {1.0, 2.0, 0.01, 0.012, 1.0001, 0.9999};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Transformation_2D t;
    Iteriere(t, 6, {}, Quellpunkte, Ziel);
    TR2_Analyse a;
    // An observed value off by 0.3 m, analysed with a negative weight in X.
    ASSERT_EQ(t.TR2ANA(Quellpunkte[0].X, Quellpunkte[0].Y, Ziel[0].X + 0.3, Ziel[0].Y, -4.0, 4.0, a), 16);
    EXPECT_EQ(a.rX, 1.0);
    EXPECT_EQ(a.rY, 1.0);
    EXPECT_EQ(a.NVX, 0.0);
    EXPECT_NEAR(a.vX, -0.3, 1.0e-6);
    EXPECT_NEAR(a.GFX, 0.3, 1.0e-6);
    EXPECT_TRUE(std::isfinite(a.NVY));
}

TEST(Transformation2D, CollinearPointsAreSingular)
{
    // All points on one east-west line: rotation 2 moves like the translation in X.
    Transformation_2D t;
    ASSERT_EQ(t.TR2INI(6, {}), 0);
    for (double X : {3512000.0, 3514000.0, 3517000.0, 3519500.0})
        ASSERT_EQ(t.TR2AVA(X, 5601000.0, X + 10.0, 5601000.0 - 20.0, 1.0, 1.0), 0);
    const TR2_Loesung e = t.TR2LOE();
    EXPECT_EQ(e.Fehlercode, 9);
    ASSERT_TRUE(e.Singulaerer_Parameter.has_value());
    // Parameter numbers count from 1, so 4 is rotation 2. With one common Y, scale 2 depends on
    // the translations in the same way, but rotation 2 is the one reported. The redundancy of 8 -
    // 6 = 2 is available although the solve failed, and no parameters are written.
    EXPECT_EQ(*e.Singulaerer_Parameter, 4);
    EXPECT_EQ(*e.Redundanz, 2);
    EXPECT_FALSE(e.Parameter_geschrieben);
}

// The similarity transformation by the centred closed form in long double: with
// a = m·cos r, b = m·sin r the model is linear, XT = tx + a·X + b·Y, YT = ty − b·X + a·Y,
// and the reduced normal equations are diagonal.
struct Aehnlichkeit {
    // The parameters first, with a and b as the linear form of scale m and rotation r, then sigma0
    // and the standard deviations of the translations, the scale and the rotation.
    long double tx, ty, a, b, m, r, s0, s_tx, s_ty, s_m, s_r;
    std::vector<long double> vX, vY;  // computed minus observed
};
// Needs at least three points that are not all in one place: two points make 2n - 4 zero, and
// coinciding points make S zero, both of them divisors here.
Aehnlichkeit Aehnlichkeit_geschlossen(const std::vector<Punkt>& Q, const std::vector<Punkt>& Z)
{
    const auto n = static_cast<long double>(Q.size());
    long double Xm = 0, Ym = 0, XTm = 0, YTm = 0;
    for (std::size_t i = 0; i < Q.size(); ++i) {
        Xm += Q[i].X, Ym += Q[i].Y, XTm += Z[i].X, YTm += Z[i].Y;
    }
    Xm /= n, Ym /= n, XTm /= n, YTm /= n;
    long double S = 0, Sa = 0, Sb = 0;
    for (std::size_t i = 0; i < Q.size(); ++i) {
        // The centroid is taken off before anything is multiplied. The sums then contain products
        // of network-sized differences instead of coordinates in the millions, whose squares would
        // swallow the digits that matter in a 1 m network.
        const long double x = Q[i].X - Xm, y = Q[i].Y - Ym, u = Z[i].X - XTm, w = Z[i].Y - YTm;
        S += x * x + y * y;
        // Minimising the squared residuals of u = a·x + b·y and w = -b·x + a·y makes the mixed
        // terms cancel, which leaves a = Sa / S and b = Sb / S as two separate quotients.
        Sa += x * u + y * w;
        Sb += y * u - x * w;
    }
    Aehnlichkeit e{};
    e.a = Sa / S;
    e.b = Sb / S;
    // The fitted transformation carries the centroid of the source points to the centroid of the
    // target points, so the translations follow once a and b are known.
    e.tx = XTm - e.a * Xm - e.b * Ym;
    e.ty = YTm + e.b * Xm - e.a * Ym;
    e.m = std::hypot(e.a, e.b);
    e.r = std::atan2(e.b, e.a);
    long double vv = 0;
    for (std::size_t i = 0; i < Q.size(); ++i) {
        const long double x = Q[i].X - Xm, y = Q[i].Y - Ym;
        // Residuals are formed from centred coordinates too, not with tx and ty, which would bring
        // back the cancellation between large numbers.
        e.vX.push_back(XTm + e.a * x + e.b * y - Z[i].X);
        e.vY.push_back(YTm - e.b * x + e.a * y - Z[i].Y);
        vv += e.vX.back() * e.vX.back() + e.vY.back() * e.vY.back();
    }
    e.s0 = std::sqrt(vv / (2 * n - 4));
    // The first term is the uncertainty of the centroid, the second that of rotation and scale
    // carried to the origin. For the 1 m square at UTM size the centroid is about 3.3e7 m away and
    // S is 1.4375, so the translations are about 2.8e7 times as uncertain as one observation,
    // though the fit inside the network is good.
    e.s_tx = e.s_ty = e.s0 * std::sqrt(1 / n + (Xm * Xm + Ym * Ym) / S);
    e.s_m = e.s0 / std::sqrt(S);
    e.s_r = e.s_m / e.m;
    return e;
}

TEST(Transformation2D, SimilarityOfASmallNetworkIsExactAtEveryCoordinateSize)
{
    // Four Passpunkte with millimetre noise from grid coordinates into a local system, in
    // squares from 1000 m down to 1 m at local, Gauss-Krüger and UTM size: the iterated
    // type 4 fit agrees with the centred closed form, rotation and scale to 1e−9 m over
    // the network, the translations at the caller's origin, the transformed points and
    // the residuals of the analysis to 1e−8 m, sigma0 and the standard deviations.
    using namespace netzgroessen;
    const double r = 0.3, m = 1.0000123;
    // A failing ASSERT leaves only the lambda, so the remaining rows of the table are still run.
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        std::vector<Punkt> Q, Z;
        for (std::size_t i = 0; i < 4; ++i) {
            const double dx = L * Lagen[i][0], dy = L * Lagen[i][1];
            Q.push_back({g.R + dx, g.H + dy});
            // The target is built from the offsets dx and dy and not from the full coordinates, so
            // its noise is the same at each coordinate size. X takes the noise list from the front
            // and Y from the back: point 0 gets 0.0012 and -0.0003.
            Z.push_back({500 + m * (std::cos(r) * dx + std::sin(r) * dy) + Rauschen[i],
                         800 + m * (-std::sin(r) * dx + std::cos(r) * dy) + Rauschen[5 - i]});
        }
        const Aehnlichkeit e = Aehnlichkeit_geschlossen(Q, Z);
        Transformation_2D t;
        ASSERT_EQ(t.TR2INI(4, {}), 0);
        TR2_Loesung l;
        // A fixed number of rounds instead of a test on the increments, so the comparison below
        // does not depend on a stopping limit.
        for (int runde = 0; runde < 8; ++runde) {
            if (runde > 0) {
                ASSERT_EQ(t.TR2INI(-1, {}), 0);
            }
            for (std::size_t i = 0; i < Q.size(); ++i)
                ASSERT_EQ(t.TR2AVA(Q[i].X, Q[i].Y, Z[i].X, Z[i].Y, 1.0, 1.0), 0);
            l = t.TR2LOE();
            ASSERT_EQ(l.Fehlercode, 0) << "round " << runde;
        }
        // Sum of the magnitudes that cancel when the translations are formed. At UTM size and a 1
        // m square it is about 7.5e7, so the tolerance below becomes 1e-9 + 2e-16 · 7.5e7 · 2,
        // about 3.1e-8 m.
        const double Abstand = std::fabs(double(e.tx)) + std::fabs(double(e.ty)) + std::fabs(g.R) + std::fabs(g.H);
        // Dividing by the extent turns the tolerance into a length: 1e-9 / L across a side of L
        // metres is 1e-9 m, for 1000 m as for 1 m.
        EXPECT_NEAR(Winkeldifferenz(l.Werte[2], double(e.r)), 0.0, 1e-9 / L);
        EXPECT_NEAR(l.Werte[4], double(e.m), 1e-9 / L);
        EXPECT_EQ(l.Werte[3], l.Werte[2]);
        EXPECT_EQ(l.Werte[5], l.Werte[4]);
        // The translations at the origin: a few units in their last place, and the
        // rotation's rounding carried from the network to the origin.
        EXPECT_NEAR(l.Werte[0], double(e.tx), 1e-9 + 2e-16 * Abstand * (1 + 1 / L));
        EXPECT_NEAR(l.Werte[1], double(e.ty), 1e-9 + 2e-16 * Abstand * (1 + 1 / L));
        for (std::size_t i = 0; i < Q.size(); ++i) {
            double XT = 0, YT = 0;
            ASSERT_EQ(t.TR2UMP(1, Q[i].X, Q[i].Y, XT, YT), 0);
            // The residual is computed minus observed, so observed plus residual is the
            // transformed point of the closed form.
            EXPECT_NEAR(XT, double(Z[i].X + e.vX[i]), 1e-8) << i;
            EXPECT_NEAR(YT, double(Z[i].Y + e.vY[i]), 1e-8) << i;
            TR2_Analyse a;
            ASSERT_EQ(t.TR2ANA(Q[i].X, Q[i].Y, Z[i].X, Z[i].Y, 1.0, 1.0, a), 0);
            EXPECT_NEAR(a.vX, double(e.vX[i]), 1e-8) << i;
            EXPECT_NEAR(a.vY, double(e.vY[i]), 1e-8) << i;
        }
        // Relative tolerances, because the standard deviations range over many orders of magnitude
        // between the rows of the table.
        EXPECT_NEAR(l.sigma0, double(e.s0), 1e-6 * double(e.s0));
        EXPECT_NEAR(l.Standardabweichungen[0], double(e.s_tx), 1e-6 * double(e.s_tx));
        EXPECT_NEAR(l.Standardabweichungen[1], double(e.s_ty), 1e-6 * double(e.s_ty));
        EXPECT_NEAR(l.Standardabweichungen[2], double(e.s_r), 1e-6 * double(e.s_r));
        EXPECT_NEAR(l.Standardabweichungen[4], double(e.s_m), 1e-6 * double(e.s_m));
    });
}

TEST(Transformation2D, DegenerateNetworksAreRefusedAtEveryCoordinateSize)
{
    // What no transformation can be fitted to is refused at every size and extent with
    // the codes of the solve: the affine fit (type 6) of points on one line and the
    // similarity of points all at one place are singular (9), one point for four
    // unknowns has a negative redundancy (8).
    using namespace netzgroessen;
    Fuer_jede_Zeile([&](const Koordinatengroesse& g, double L) {
        // The unrounded line has slope 1/2 with binary fractions of L, so its points are exactly
        // collinear. In the rounded one the cosine and sine products miss the line by rounding,
        // about 4e-9 m in a UTM easting, so singularity cannot be recognised by a pivot of exactly
        // zero.
        const struct {
            const char* Fall;
            int32_t Typ;
            std::vector<Punkt> Q;
            int32_t Code;
        } faelle[] = {
            {"affine, on one line", 6,
             {{g.R, g.H}, {g.R + L / 4, g.H + L / 8}, {g.R + L / 2, g.H + L / 4}, {g.R + L, g.H + L / 2}}, 9},
            {"affine, on one line, rounded", 6,
             {{g.R, g.H},
              {g.R + L * 0.3 * std::cos(0.7), g.H + L * 0.3 * std::sin(0.7)},
              {g.R + L * 0.55 * std::cos(0.7), g.H + L * 0.55 * std::sin(0.7)},
              {g.R + L * std::cos(0.7), g.H + L * std::sin(0.7)}},
             9},
            {"similarity, all at one place", 4, {{g.R + L, g.H + L}, {g.R + L, g.H + L}, {g.R + L, g.H + L}}, 9},
            {"similarity, one point", 4, {{g.R + L, g.H + L}}, 8},
        };
        for (const auto& f : faelle) {
            SCOPED_TRACE(f.Fall);
            Transformation_2D t;
            ASSERT_EQ(t.TR2INI(f.Typ, {}), 0);
            // The noise goes into the targets only; whether a network is degenerate depends on the
            // source points, which stay as listed.
            for (std::size_t i = 0; i < f.Q.size(); ++i)
                ASSERT_EQ(t.TR2AVA(f.Q[i].X, f.Q[i].Y, 500 + (f.Q[i].X - g.R) + Rauschen[i],
                                   800 + (f.Q[i].Y - g.H) - Rauschen[i], 1.0, 1.0),
                          0);
            const TR2_Loesung e = t.TR2LOE();
            // The three coinciding points have redundancy 6 - 4 = 2 and pass the count, so only
            // the singularity test can refuse them. The single point has 2 - 4 = -2 and is refused
            // before that with code 8.
            EXPECT_EQ(e.Fehlercode, f.Code);
            EXPECT_FALSE(e.Parameter_geschrieben);
        }
    });
}

TEST(Transformation2D, ModeThreeInvertsModeOneAndFourInvertsTwo)
{
    const Parameter6 Wahr = {-250.0, 730.0, 0.8, 0.75, 1.3, 0.7};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    Transformation_2D t;
    Iteriere(t, 6, {}, Quellpunkte, Ziel);
    // The origin shows the translation alone, about (-250, 730) in mode 1, and the last point
    // tests coordinates of millions. The inverse exists because m1 · m2 · cos(r1 - r2), the
    // determinant, is about 0.91 here and not zero.
    for (const Punkt q : {Punkt{0.0, 0.0}, Punkt{123.4, -567.8}, Punkt{3.6e6, 5.5e6}}) {
        double a = 0, b = 0, x = 0, y = 0;
        ASSERT_EQ(t.TR2UMP(1, q.X, q.Y, a, b), 0);
        ASSERT_EQ(t.TR2UMP(3, a, b, x, y), 0);
        EXPECT_NEAR(x, q.X, 1.0e-6);
        EXPECT_NEAR(y, q.Y, 1.0e-6);
        ASSERT_EQ(t.TR2UMP(2, q.X, q.Y, a, b), 0);
        ASSERT_EQ(t.TR2UMP(4, a, b, x, y), 0);
        EXPECT_NEAR(x, q.X, 1.0e-6);
        EXPECT_NEAR(y, q.Y, 1.0e-6);
    }
}

TEST(Transformation2D, GivenParameterSetAppliesTheModel)
{
    const Parameter6 p = {100.0, -50.0, 0.3, 0.35, 1.2, 0.9};
    for (const Punkt q : {Punkt{0.0, 0.0}, Punkt{1000.0, 2000.0}, Punkt{-3.0, 7.0}}) {
        double XT = 0, YT = 0;
        // TRFUMP takes its parameters as an argument and needs neither a start nor a solve. Mode 2
        // is the model without the translations, as used for coordinate differences.
        ASSERT_EQ(dorvalix::TRFUMP(1, p, q.X, q.Y, XT, YT), 0);
        const Punkt m = Modell(p, q);
        EXPECT_NEAR(XT, m.X, 1.0e-9);
        EXPECT_NEAR(YT, m.Y, 1.0e-9);
        ASSERT_EQ(dorvalix::TRFUMP(2, p, q.X, q.Y, XT, YT), 0);
        EXPECT_NEAR(XT, m.X - p[0], 1.0e-9);
        EXPECT_NEAR(YT, m.Y - p[1], 1.0e-9);
    }
    double XT = 7.0, YT = 8.0;
    // Modes 3 and 4 belong to TR2UMP; here mode 3 gives code 14, and the preset 7 and 8 show that
    // the outputs are left alone.
    EXPECT_EQ(dorvalix::TRFUMP(3, p, 1.0, 1.0, XT, YT), 14);
    EXPECT_EQ(XT, 7.0);
    EXPECT_EQ(YT, 8.0);
}

// ---- the start list ------------------------------------------------------------------

struct Startfall {
    // Fehlercode is the value expected from TR2INI for this type and list; an entry of the list is
    // parameter number, kind and value.
    const char* Name;
    int32_t Typ;
    std::vector<Parametervorgabe> Liste;
    int32_t Fehlercode;
};

class Startliste : public ::testing::TestWithParam<Startfall> {};

TEST_P(Startliste, GivesTheCodeOfTheLastFailingEntry)
{
    const Startfall& f = GetParam();
    Transformation_2D t;
    EXPECT_EQ(t.TR2INI(f.Typ, f.Liste), f.Fehlercode);
    // A refused start is remembered: the state word becomes 50 plus the code, for example 54 for a
    // parameter named twice.
    EXPECT_EQ(t.Zustand().TR_Zustandswort, f.Fehlercode == 0 ? 1 : 50 + f.Fehlercode);
}

// The two mixed lists hold the same kinds of error in opposite order: the code follows the last
// bad entry, so checking goes on after the first one. Type 5 ties only rotation 2, so scale 2 may
// be named under it; type 4 ties scale 2 as well and refuses it with 4.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Startliste,
    ::testing::Values(
        Startfall{"valid_list", 6, {{1, 1, 5.0}, {6, 2, 1.0}, {3, 3, 0.0}, {3, 4, 0.0}}, 0},
        Startfall{"type_7", 7, {}, 1},
        Startfall{"type_0", 0, {}, 1},
        Startfall{"number_7_then_kind_9", 6, {{7, 0, 0.0}, {2, 9, 0.0}}, 3},
        Startfall{"kind_9_then_number_0", 6, {{2, 9, 0.0}, {0, 0, 0.0}}, 2},
        Startfall{"named_twice", 6, {{1, 0, 0.0}, {1, 1, 2.0}}, 4},
        Startfall{"tied_rotation_named", 5, {{4, 0, 0.0}}, 4},
        Startfall{"tied_scale_named", 4, {{6, 2, 1.0}}, 4},
        Startfall{"scale_2_free_under_type_5", 5, {{6, 2, 1.0}}, 0}),
    [](const ::testing::TestParamInfo<Startfall>& i) { return std::string(i.param.Name); });

// ---- the state machine -----------------------------------------------------------------

// Brings a transformation into a named state.
using Vorbereitung = std::function<void(Transformation_2D&)>;

// Four points that fit the model exactly, giving redundancy 2 under type 6. It requires a started
// transformation; the return codes are not looked at, so a wrong state shows up only in the test
// that follows.
void Passpunkte(Transformation_2D& t)
{
    const Parameter6 p = {1.0, 2.0, 0.1, 0.1, 1.0, 1.0};
    for (const Punkt& q : {Punkt{0.0, 0.0}, Punkt{100.0, 0.0}, Punkt{0.0, 100.0}, Punkt{70.0, 80.0}}) {
        const Punkt z = Modell(p, q);
        t.TR2AVA(q.X, q.Y, z.X, z.Y, 1.0, 1.0);
    }
}

// The preparations lead to the object as constructed, then to states 1, 2 and 3. Each one repeats
// the steps of the one before it, as TR2INI, TR2AVA and TR2LOE are accepted only in this order.
const Vorbereitung Neu = [](Transformation_2D&) {};
const Vorbereitung Gestartet = [](Transformation_2D& t) { t.TR2INI(6, {}); };
const Vorbereitung Mit_Passpunkten = [](Transformation_2D& t) {
    t.TR2INI(6, {});
    Passpunkte(t);
};
const Vorbereitung Geloest = [](Transformation_2D& t) {
    t.TR2INI(6, {});
    Passpunkte(t);
    t.TR2LOE();
};
// Error 8: one Passpunkt for six unknowns.
const Vorbereitung Fehler_58 = [](Transformation_2D& t) {
    // Two observations for six unknowns: TR2LOE fails with 8 and leaves state 58, the example of
    // an error state in the table.
    t.TR2INI(6, {});
    t.TR2AVA(1.0, 2.0, 3.0, 4.0, 1.0, 1.0);
    t.TR2LOE();
};

using Aufruf = std::function<int32_t(Transformation_2D&)>;

const Aufruf Start = [](Transformation_2D& t) { return t.TR2INI(6, {}); };
const Aufruf Neustart = [](Transformation_2D& t) { return t.TR2INI(-1, {}); };
const Aufruf Falscher_Typ = [](Transformation_2D& t) { return t.TR2INI(3, {}); };
const Aufruf Punkt_dazu = [](Transformation_2D& t) { return t.TR2AVA(1.0, 2.0, 3.0, 4.0, 1.0, 1.0); };
// A weight of zero in X refuses the point with 16 but keeps state 2, unlike a call made in the
// wrong state, which moves to an error state.
const Aufruf Punkt_ohne_Gewicht = [](Transformation_2D& t) { return t.TR2AVA(1.0, 2.0, 3.0, 4.0, 0.0, 1.0); };
const Aufruf Loesen = [](Transformation_2D& t) { return t.TR2LOE().Fehlercode; };
const Aufruf Umformen = [](Transformation_2D& t) {
    double a = 0, b = 0;
    return t.TR2UMP(1, 1.0, 2.0, a, b);
};
const Aufruf Umformen_Modus_5 = [](Transformation_2D& t) {
    double a = 0, b = 0;
    return t.TR2UMP(5, 1.0, 2.0, a, b);
};
const Aufruf Wirkung = [](Transformation_2D& t) {
    double a = 0, b = 0;
    return t.TR2EDU(1.0, 2.0, a, b);
};
// The origin goes to (1, 2) under the parameters of Passpunkte, so after Geloest this is a point
// that fits.
const Aufruf Analyse = [](Transformation_2D& t) {
    TR2_Analyse a;
    return t.TR2ANA(0.0, 0.0, 1.0, 2.0, 1.0, 1.0, a);
};

// One row of the state table: the preparation, the call made in that state, the code it returns
// and the state word afterwards.
struct Uebergang {
    const char* Name;
    Vorbereitung Vorher;
    Aufruf Ruf;
    int32_t Fehlercode;
    int32_t Zustand_danach;
};

class Zustaende : public ::testing::TestWithParam<Uebergang> {};

TEST_P(Zustaende, CodeAndNextState)
{
    const Uebergang& u = GetParam();
    Transformation_2D t;
    u.Vorher(t);
    EXPECT_EQ(u.Ruf(t), u.Fehlercode);
    // States are 1 started, 2 with points, 3 solved and 50 + code after an error. Transforming,
    // the effect and the analysis keep state 3, so they can be repeated; a second solve is refused
    // with 7 because solving uses up state 2.
    EXPECT_EQ(t.Zustand().TR_Zustandswort, u.Zustand_danach);
}

// Where this differs from the bare state table: a restart refused in an error state
// returns the sticky code instead of leaving the caller's Fehlercode as it was.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zustaende,
    ::testing::Values(
        Uebergang{"start_from_error", Fehler_58, Start, 0, 1},
        Uebergang{"start_from_solved", Geloest, Start, 0, 1},
        Uebergang{"bad_type_from_solved", Geloest, Falscher_Typ, 1, 51},
        Uebergang{"restart_solved", Geloest, Neustart, 0, 1},
        Uebergang{"restart_new", Neu, Neustart, 5, 55},
        Uebergang{"restart_started", Gestartet, Neustart, 5, 55},
        Uebergang{"restart_with_points", Mit_Passpunkten, Neustart, 5, 55},
        Uebergang{"restart_in_error_repeats_code", Fehler_58, Neustart, 8, 58},
        Uebergang{"point_started", Gestartet, Punkt_dazu, 0, 2},
        Uebergang{"point_without_weight", Mit_Passpunkten, Punkt_ohne_Gewicht, 16, 2},
        Uebergang{"point_new", Neu, Punkt_dazu, 6, 56},
        Uebergang{"point_solved", Geloest, Punkt_dazu, 6, 56},
        Uebergang{"point_in_error", Fehler_58, Punkt_dazu, 8, 58},
        Uebergang{"solve_with_points", Mit_Passpunkten, Loesen, 0, 3},
        Uebergang{"solve_without_points", Gestartet, Loesen, 7, 57},
        Uebergang{"solve_new", Neu, Loesen, 7, 57},
        Uebergang{"solve_twice", Geloest, Loesen, 7, 57},
        Uebergang{"solve_in_error", Fehler_58, Loesen, 8, 58},
        Uebergang{"transform_solved", Geloest, Umformen, 0, 3},
        Uebergang{"transform_mode_5", Geloest, Umformen_Modus_5, 14, 64},
        Uebergang{"transform_unsolved", Mit_Passpunkten, Umformen, 13, 63},
        Uebergang{"effect_solved", Geloest, Wirkung, 0, 3},
        Uebergang{"effect_unsolved", Gestartet, Wirkung, 10, 60},
        Uebergang{"analyse_solved", Geloest, Analyse, 0, 3},
        Uebergang{"analyse_unsolved", Neu, Analyse, 11, 61},
        Uebergang{"analyse_in_error", Fehler_58, Analyse, 8, 58}),
    [](const ::testing::TestParamInfo<Uebergang>& i) { return std::string(i.param.Name); });

TEST(Transformation2D, BadModeIsStickyUntilANewStart)
{
    Transformation_2D t;
    Geloest(t);
    double a = 0, b = 0;
    EXPECT_EQ(t.TR2UMP(5, 1.0, 2.0, a, b), 14);
    // A sticky error takes precedence over the checks of the called routine: the solution was
    // valid before, but TR2EDU and the restart both repeat 14. Only a start with a type clears it.
    EXPECT_EQ(t.TR2EDU(1.0, 2.0, a, b), 14);
    EXPECT_EQ(t.TR2INI(-1, {}), 14);
    EXPECT_EQ(t.TR2INI(5, {}), 0);
}

TEST(Transformation2D, OnePointForSixUnknownsStaysFailed)
{
    Transformation_2D t;
    ASSERT_EQ(t.TR2INI(6, {}), 0);
    ASSERT_EQ(t.TR2AVA(1.0, 2.0, 3.0, 4.0, 1.0, 1.0), 0);
    const TR2_Loesung e = t.TR2LOE();
    EXPECT_EQ(e.Fehlercode, 8);
    EXPECT_EQ(*e.Redundanz, -4);
    EXPECT_FALSE(e.Parameter_geschrieben);
    // Adding the missing points afterwards does not help. The failed solve is final, and the
    // caller has to begin again with TR2INI and enter all points.
    EXPECT_EQ(t.TR2AVA(1.0, 2.0, 3.0, 4.0, 1.0, 1.0), 8);
    EXPECT_EQ(t.TR2LOE().Fehlercode, 8);
}

// ---- the exported routines -------------------------------------------------------------

TEST(Transformation2DExport, RefusedRestartReportsTheStickyCode)
{
    // The exports take no object, so the state lives in the library between calls and may come
    // from an earlier test. Starting with a type works in each state and makes the test
    // independent of that. With NC = 0 the list pointers may be null.
    const int32_t Typ = 6, NC = 0;
    int32_t f = -1;
    TR2INI(&Typ, &NC, nullptr, nullptr, nullptr, &f);
    ASSERT_EQ(f, 0);
    const double x = 1.0, y = 2.0, p = 1.0;
    TR2AVA(&x, &y, &x, &y, &p, &p, &f);
    std::array<int32_t, 6> Arten{};
    std::array<double, 6> Zuschlaege{}, Werte{}, s{}, u{};
    // Preset to values the routine would not produce here, so that an output left untouched can be
    // told from one that was written.
    double pvv = -1.0, sigma0 = -1.0;
    int32_t Redundanz = 99, singulaer = 99;
    TR2LOE(Arten.data(), Zuschlaege.data(), Werte.data(), s.data(), u.data(), &pvv, &sigma0, &Redundanz, &f,
           &singulaer);
    EXPECT_EQ(f, 8);
    EXPECT_EQ(Redundanz, -4);
    EXPECT_EQ(singulaer, 99); // written only with code 9
    EXPECT_EQ(pvv, -1.0);     // nothing else written with code 8

    const int32_t Neustart = -1;
    // Cleared so that the 8 read below must have been written by this call and is not left over
    // from TR2LOE.
    f = 0;
    TR2INI(&Neustart, &NC, nullptr, nullptr, nullptr, &f);
    EXPECT_EQ(f, 8);
}

TEST(Transformation2DExport, IteratesThroughTheExports)
{
    const Parameter6 Wahr = {500.0, -400.0, 0.25, 0.25, 1.0004, 1.0004};
    const std::vector<Punkt> Ziel = Zielpunkte(Wahr, Quellpunkte);
    // One list entry: parameter 3, rotation 1, gets the start value 0.2 near its true 0.25 and
    // stays free. Null is the entry count passed on restarts.
    const int32_t Typ = 4, NC = 1, Nummer = 3, Art = 1, Neustart = -1, Null = 0;
    const double Wert = 0.2, P = 1.0;
    int32_t f = -1;
    TR2INI(&Typ, &NC, &Nummer, &Art, &Wert, &f);
    ASSERT_EQ(f, 0);
    std::array<int32_t, 6> Arten{};
    std::array<double, 6> Zuschlaege{}, Werte{}, s{}, u{};
    double pvv = 0, sigma0 = 0;
    int32_t Redundanz = 0, singulaer = 0;
    for (int Iteration = 0; Iteration < 10; ++Iteration) {
        if (Iteration > 0) {
            // The restart must not come in the first round, where the state is still started and
            // type -1 would be refused with code 5.
            TR2INI(&Neustart, &Null, nullptr, nullptr, nullptr, &f);
            ASSERT_EQ(f, 0);
        }
        for (std::size_t i = 0; i < Quellpunkte.size(); ++i) {
            TR2AVA(&Quellpunkte[i].X, &Quellpunkte[i].Y, &Ziel[i].X, &Ziel[i].Y, &P, &P, &f);
            ASSERT_EQ(f, 0);
        }
        TR2LOE(Arten.data(), Zuschlaege.data(), Werte.data(), s.data(), u.data(), &pvv, &sigma0, &Redundanz, &f,
               &singulaer);
        ASSERT_EQ(f, 0);
    }
    EXPECT_EQ(Redundanz, 14 - 4);
    EXPECT_EQ(Arten[2], 1);
    EXPECT_EQ(Arten[3], 3);
    EXPECT_EQ(Arten[5], 3);
    EXPECT_NEAR(Werte[0], Wahr[0], 1.0e-5);
    EXPECT_NEAR(Werte[4], Wahr[4], 1.0e-10);
    EXPECT_NEAR(Werte[5], Wahr[5], 1.0e-10);
    EXPECT_NEAR(Winkeldifferenz(Werte[2], Wahr[2]), 0.0, 1.0e-10);
    EXPECT_NEAR(Winkeldifferenz(Werte[3], Wahr[3]), 0.0, 1.0e-10);

    // Input and output may be the same variables.
    double X = Quellpunkte[2].X, Y = Quellpunkte[2].Y;
    const int32_t Modus = 1;
    // Both results have to be computed before either is stored: if X were overwritten first, the
    // new Y would be calculated from the transformed X.
    TR2UMP(&Modus, &X, &Y, &X, &Y, &f);
    ASSERT_EQ(f, 0);
    EXPECT_NEAR(X, Ziel[2].X, 1.0e-6);
    EXPECT_NEAR(Y, Ziel[2].Y, 1.0e-6);
}

TEST(Transformation2DExport, MissingArgumentTouchesNothing)
{
    const int32_t Modus = 1;
    double X = 1.0;
    int32_t f = 0;
    // No start is made here, so a missing argument has to be reported as 12 whatever state the
    // library is in, ahead of the code 13 for an unsolved transformation. X is input and output at
    // once and must keep its value.
    TR2UMP(&Modus, &X, nullptr, &X, &X, &f);
    EXPECT_EQ(f, 12);
    EXPECT_EQ(X, 1.0);
    TRFUMP(&Modus, nullptr, &X, &X, &X, &X, &f);
    EXPECT_EQ(f, 12);
    TR2UMP(&Modus, &X, &X, &X, &X, nullptr); // no Fehlercode: returns quietly
}

} // namespace
