// Geocentric coordinates (against PROJ's cart with the library's axes), the two fixed
// datum shifts (closed forms from their published parameters, round trips) and the
// degree formats (closed forms), through the exports of libdorvalix.so.
#include "datum.h"
#include "dorvalix.h"
#include "proj_vergleich.h"
#include "systeme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace dorvalix;

// As a start value NaN fails any equality or nearness check, so an output that a call leaves
// unwritten is noticed. The last degree-format test also uses it as input.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// In degrees. A tolerance of 1e-6 of it is about 2.8e-10 degree, some 0.03 mm on the ground.
constexpr double Bogensekunde = 1.0 / 3600.0;
constexpr double rho_sekunden = 206264.80624709636; // arc seconds per radian

// The slot numbers refer to definitions held by the library, so they outlast a single test.
constexpr int32_t Slot_Bessel = 1;
constexpr int32_t Slot_GRS80 = 2;
// No test may define this slot through DEFSYSTEM: the refusal test below expects code 1 for it.
constexpr int32_t Slot_nie_definiert = 10;

class Geozentrisch_Test : public ::testing::Test {
protected:
    // Both slots must be defined before a test body converts anything. A fatal failure here makes
    // googletest skip the body, so a broken definition does not show up as wrong coordinates.
    void SetUp() override
    {
        // Slot number and ellipsoid code are separate: slot 1 takes code 1, but slot 2 takes code
        // 4.
        for (auto [sys, ell] : {std::pair{Slot_Bessel, 1}, std::pair{Slot_GRS80, 4}}) {
            int32_t s = sys, e = ell, abb = 1, f = -1;
            DEFSYSTEM(&s, &e, &abb, &f);
            ASSERT_EQ(f, 0);
        }
    }
};

// Each direction is held against PROJ by itself. GEZGEG gets PROJ's coordinates rather than the
// output of GEGGEZ, so two errors that cancel in a round trip would still be found.
TEST_F(Geozentrisch_Test, BothDirectionsAgreeWithProjCart)
{
    struct Fall {
        int32_t sys;
        std::string ellipsoid;
    };
    const Fall faelle[] = {{Slot_Bessel, proj_vergleich::Bessel}, {Slot_GRS80, proj_vergleich::GRS80}};
    // The fixed seed repeats the same points. Latitudes stop at 89.9 because longitude loses its
    // meaning on the axis, which has its own test below.
    std::mt19937_64 zufall(4711);
    std::uniform_real_distribution<double> breite(-89.9, 89.9), laenge(-180.0, 180.0), hoehe(-500.0, 9000.0);
    for (const Fall& f : faelle) {
        proj_vergleich::Operation cart(proj_vergleich::cart(f.ellipsoid));
        for (int i = 0; i < 2000; ++i) {
            const double B = breite(zufall), L = laenge(zufall), h = hoehe(zufall);
            const PJ_COORD ref = cart.vorwaerts(B, L, h);
            double X = 0, Y = 0, Z = 0, B2 = 0, L2 = 0, h2 = 0;
            int32_t sys = f.sys, fc = -1;
            GEGGEZ(&sys, &B, &L, &h, &X, &Y, &Z, &fc);
            ASSERT_EQ(fc, 0);
            EXPECT_NEAR(X, ref.xyz.x, 1e-6);
            EXPECT_NEAR(Y, ref.xyz.y, 1e-6);
            EXPECT_NEAR(Z, ref.xyz.z, 1e-6);
            GEZGEG(&sys, &ref.xyz.x, &ref.xyz.y, &ref.xyz.z, &B2, &L2, &h2, &fc);
            ASSERT_EQ(fc, 0);
            EXPECT_NEAR(B2, B, 1e-6 * Bogensekunde) << B << " " << L << " " << h; // 0.03 mm
            // At the equator 1e-9 degree is about 0.1 mm, and less towards the poles.
            EXPECT_NEAR(L2, L, 1e-9);
            EXPECT_NEAR(h2, h, 5e-4); // the closed form is good to about 0.15 mm here
        }
    }
}

TEST_F(Geozentrisch_Test, PolarAxisAndCentre)
{
    // Polar semi-axis in metres. On the axis the height is |Z| - b, which gives the expected
    // heights in the rows.
    const double b = 6356078.962821751; // Bessel
    struct Zeile {
        double Z;
        double Breite, Hoehe;
    };
    // The third point lies 1000 m below the pole: the latitude stays 90 and the height turns
    // negative.
    const Zeile zeilen[] = {{b + 100.0, 90.0, 100.0}, {-(b + 25.5), -90.0, 25.5}, {b - 1000.0, 90.0, -1000.0}};
    for (const Zeile& z : zeilen) {
        double X = 0.0, Y = 0.0, B = NaN, L = NaN, h = NaN;
        int32_t sys = Slot_Bessel, f = -1;
        GEZGEG(&sys, &X, &Y, &z.Z, &B, &L, &h, &f);
        EXPECT_EQ(f, 0);
        // Latitude and longitude are compared exactly. On the axis any longitude would fit, and
        // the result is fixed at 0.
        EXPECT_EQ(B, z.Breite);
        EXPECT_EQ(L, 0.0);
        EXPECT_NEAR(h, z.Hoehe, 1e-6);
    }
    // Near the axis the closed form still holds and meets the axis values.
    double X = 1e-3, Y = 0.0, Z = b + 100.0, B = 0, L = 0, h = 0;
    int32_t sys = Slot_Bessel, f = -1;
    // One millimetre off the axis, the latitude differs from 90 by about 9e-9 degree, well inside
    // the 1e-7 allowed.
    GEZGEG(&sys, &X, &Y, &Z, &B, &L, &h, &f);
    EXPECT_EQ(f, 0);
    EXPECT_NEAR(B, 90.0, 1e-7);
    EXPECT_NEAR(h, 100.0, 1e-6);

    // The centre: code 7, latitude and height untouched.
    double nul = 0.0;
    // Latitude and height get a recognisable value again, since the call above has filled them.
    // The longitude is not checked for the centre.
    B = -1.0;
    h = -1.0;
    GEZGEG(&sys, &nul, &nul, &nul, &B, &L, &h, &f);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(B, -1.0);
    EXPECT_EQ(h, -1.0);
}

TEST_F(Geozentrisch_Test, UndefinedOrInvalidSlotWritesNothing)
{
    // 0 and 11 are invalid numbers, the third is valid but undefined; they share code 1.
    for (int32_t sys : {0, 11, Slot_nie_definiert}) {
        double B = 51.0, L = 7.0, h = 0.0, X = -1.0, Y = -1.0, Z = -1.0;
        int32_t f = -1;
        GEGGEZ(&sys, &B, &L, &h, &X, &Y, &Z, &f);
        EXPECT_EQ(f, 1);
        EXPECT_EQ(X, -1.0);
        // A plausible point near the earth's surface, so that the refusal can come from the slot
        // alone.
        X = 4e6;
        Y = 5e5;
        Z = 4.9e6;
        B = L = h = -1.0;
        GEZGEG(&sys, &X, &Y, &Z, &B, &L, &h, &f);
        EXPECT_EQ(f, 1);
        EXPECT_EQ(L, -1.0);
    }
    // The ellipsoid half alone is enough for geocentric conversions.
    Systemtabelle t;
    // A local table, separate from the slots of the exports. ELLPAR fills the ellipsoid of slot 4
    // and no projection is set; slot 5 stays empty and must still give code 1.
    ASSERT_TRUE(ELLPAR(t.System(4), Ellipsoidcode_GRS80));
    EXPECT_EQ(GEGGEZ(t, 4, 51.0, 7.0, 0.0).Fehlercode, 0);
    EXPECT_EQ(GEGGEZ(t, 5, 51.0, 7.0, 0.0).Fehlercode, 1);
}

// The exports have to read their three inputs before storing the first result. If X were written
// to `a` too early, the latitude would be gone while Y and Z still need it.
TEST_F(Geozentrisch_Test, InputAndOutputMayShareVariables)
{
    double a = 51.0, b = 7.0, c = 100.0;
    int32_t sys = Slot_GRS80, f = -1;
    GEGGEZ(&sys, &a, &b, &c, &a, &b, &c, &f);
    ASSERT_EQ(f, 0);
    GEZGEG(&sys, &a, &b, &c, &a, &b, &c, &f);
    ASSERT_EQ(f, 0);
    EXPECT_NEAR(a, 51.0, 1e-10);
    EXPECT_NEAR(b, 7.0, 1e-10);
    EXPECT_NEAR(c, 100.0, 5e-4);
}

// ---- Fixed datum shifts -------------------------------------------------------------

TEST(Datumsverschiebung, Ed50ShiftIsTheConstantOfItsDefinition)
{
    // The shift must be the same at all nine places, and undoing a constant leaves nothing but
    // rounding, hence 1e-13 degree for the way back.
    for (double B : {47.0, 51.5, 55.0})
        for (double L : {5.0, 9.25, 15.0}) {
            double Bd = 0, Ld = 0, Be = 0, Le = 0;
            ED502DHDN_N(&B, &L, &Bd, &Ld);
            EXPECT_NEAR((Bd - B) * 3600.0, 1.9, 1e-9);
            EXPECT_NEAR((Ld - L) * 3600.0, -1.2, 1e-9);
            DHDN2ED50_N(&Bd, &Ld, &Be, &Le);
            EXPECT_NEAR(Be, B, 1e-13);
            EXPECT_NEAR(Le, L, 1e-13);
        }
}

TEST(Datumsverschiebung, EtrsShiftFollowsItsParameters)
{
    // 4.169" and -0.913" shift, 0.3902"/degree and 0.5257"/degree scale, 0.0949" rotation,
    // about latitude 50; the reverse direction uses the negated parameters.
    const auto modell = [](double B, double L, double v) {
        // With v = -1 the scale becomes 1 - 0.3902/3600, which is not the reciprocal of the
        // forward scale. That is why the two directions are not exact inverses.
        const double k1 = 1.0 + v * 0.3902 / 3600.0;
        const double k2 = 1.0 + v * 0.5257 / 3600.0;
        const double r = v * 0.0949 / rho_sekunden;
        // The angle is small enough to stand for its sine, with the cosine taken as 1. Example: B
        // = 50, L = 0, v = 1 leaves the bare shifts, 50 + 4.169/3600 and -0.913/3600.
        return std::pair{50.0 + v * 4.169 / 3600.0 + (B - 50.0) * k1 - L * k2 * r,
                         v * -0.913 / 3600.0 + (B - 50.0) * k1 * r + L * k2};
    };
    // Latitude 50 removes the latitude scale term and longitude 0 the longitude terms, so those
    // rows show the other parameters by themselves.
    for (double B : {47.3, 50.0, 54.9})
        for (double L : {0.0, 6.0, 10.5, 14.0}) { // the residue grows by 7e-5" per degree east
            double Bd = 0, Ld = 0, Be = 0, Le = 0;
            ETRS2DHDN_N(&B, &L, &Bd, &Ld);
            const auto [Bm, Lm] = modell(B, L, 1.0);
            EXPECT_NEAR(Bd, Bm, 1e-6 * Bogensekunde) << B << " " << L;
            EXPECT_NEAR(Ld, Lm, 1e-6 * Bogensekunde) << B << " " << L;
            DHDN2ETRS_N(&Bd, &Ld, &Be, &Le);
            // The reverse model starts from the shifted values, so DHDN2ETRS_N is checked by
            // itself and not through the round trip.
            const auto [Be_m, Le_m] = modell(Bd, Ld, -1.0);
            EXPECT_NEAR(Be, Be_m, 1e-6 * Bogensekunde);
            EXPECT_NEAR(Le, Le_m, 1e-6 * Bogensekunde);
            // Not an exact inverse: the round trip leaves a small residue.
            EXPECT_LT(std::fabs(Be - B) * 3600.0, 0.001);
            // This bound is nearly used up: at 14 degrees the scale leaves 14 · (0.5257/3600)² ·
            // 3600 = 0.00107", of which the shift term takes back 0.00013".
            EXPECT_LT(std::fabs(Le - L) * 3600.0, 0.001);
        }
}

// Exact equality shows that the longitude is computed from the original latitude. Both results
// depend on both inputs, so storing B first would change L.
TEST(Datumsverschiebung, InPlaceCallsShiftTheVariables)
{
    double B = 51.0, L = 7.0;
    ETRS2DHDN_N(&B, &L, &B, &L);
    double B2 = 51.0, L2 = 7.0, Bd = 0, Ld = 0;
    ETRS2DHDN_N(&B2, &L2, &Bd, &Ld);
    EXPECT_EQ(B, Bd);
    EXPECT_EQ(L, Ld);
    // B already holds the ETRS result here, so the expected value is Bd plus 1.9".
    ED502DHDN_N(&B, &L, &B, &L);
    EXPECT_NEAR(B, Bd + 1.9 / 3600.0, 1e-12);
}

// ---- Degree formats -----------------------------------------------------------------

struct Teile_DMS {
    // The order matters for the brace assignment in the tests: degrees, minutes and seconds of the
    // latitude, then of the longitude. -99 marks a part that was not written.
    int32_t gb = -99, mb = -99;
    double sb = -99;
    int32_t gl = -99, ml = -99;
    double sl = -99;
};

// Modus 2 brings both angles into -180 to 180. Modus 4 does so for the latitude but gives the
// longitude in 0 to 360.
TEST(Gradformat, SplitIntoDegreesAndMinutes)
{
    struct Zeile {
        double B, L;
        int32_t modus;
        int32_t gb;
        double mb;
        int32_t gl;
        double ml;
    };
    // Minutes come out positive and the sign stays with the whole degrees. So 359.5 in modus 2
    // becomes -0.5 and then 0 degrees 30 minutes.
    const Zeile zeilen[] = {
        {-0.5, 7.5, 2, 0, 30.0, 7, 30.0},       // the sign of -0.5 is lost
        {51.25, -10.0, 2, 51, 15.0, -10, 0.0},  {51.25, -10.0, 4, 51, 15.0, 350, 0.0},
        {100.0, 200.0, 2, 100, 0.0, -160, 0.0}, // latitude through N only, no clamping
        {200.0, 200.0, 4, -160, 0.0, 200, 0.0}, {-1.75, 359.5, 2, -1, 45.0, 0, 30.0},
    };
    for (const Zeile& z : zeilen) {
        double B = z.B, L = z.L, mb = -99, ml = -99;
        int32_t gb = -99, gl = -99, modus = z.modus;
        GEODIG(&B, &L, &gb, &mb, &gl, &ml, &modus);
        EXPECT_EQ(gb, z.gb) << z.B;
        EXPECT_NEAR(mb, z.mb, 1e-9) << z.B;
        EXPECT_EQ(gl, z.gl) << z.L;
        EXPECT_NEAR(ml, z.ml, 1e-9) << z.L;
        EXPECT_EQ(B, z.B); // inputs untouched
    }
}

TEST(Gradformat, ComposeFromDegreesAndMinutes)
{
    struct Zeile {
        int32_t gb;
        double mb;
        int32_t gl;
        double ml;
        int32_t modus;
        double B, L;
    };
    // Minutes extend the degrees away from zero: -1 and 30 give -1.5. Modus 3 turns -10 into 350,
    // while 0 and -7 act like modus 1, where 200 becomes -160.
    const Zeile zeilen[] = {
        {0, 30.0, 0, -30.0, 1, 0.5, 0.5},  // minutes by absolute value
        {-1, 30.0, 7, 30.0, 1, -1.5, 7.5}, {-1, 30.0, -10, 0.0, 3, -1.5, 350.0},
        {51, 15.0, 200, 0.0, 0, 51.25, -160.0}, {51, 15.0, 200, 0.0, -7, 51.25, -160.0},
    };
    for (const Zeile& z : zeilen) {
        double B = -99, L = -99, mb = z.mb, ml = z.ml;
        int32_t gb = z.gb, gl = z.gl, modus = z.modus;
        GEODIG(&B, &L, &gb, &mb, &gl, &ml, &modus);
        EXPECT_NEAR(B, z.B, 1e-12) << z.gb;
        EXPECT_NEAR(L, z.L, 1e-12) << z.gl;
    }
}

TEST(Gradformat, DegreesMinutesSeconds)
{
    // Split 51.5125 = 51 deg 30' 45"; compose 7 deg 0' 36" = 7.01.
    double B = 51.5125, L = 7.01;
    Teile_DMS t;
    int32_t modus = 2;
    // 0.5125 · 60 = 30.75 minutes and 0.75 · 60 = 45 seconds.
    GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &modus);
    EXPECT_EQ(t.gb, 51);
    EXPECT_EQ(t.mb, 30);
    EXPECT_NEAR(t.sb, 45.0, 1e-8);
    EXPECT_EQ(t.gl, 7);
    EXPECT_EQ(t.ml, 0);
    EXPECT_NEAR(t.sl, 36.0, 1e-8);
    // The sign of the degrees covers minutes and seconds too: -7, 30, 36 is -(7 + 0.5 + 0.01) =
    // -7.51.
    t = {7, 0, 36.0, -7, 30, 36.0};
    modus = 1;
    GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &modus);
    EXPECT_NEAR(B, 7.01, 1e-12);
    EXPECT_NEAR(L, -7.51, 1e-12);
    modus = 3;
    GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &modus);
    EXPECT_NEAR(L, 360.0 - 7.51, 1e-12);
}

TEST(Gradformat, RoundTripsThroughMinutesAndSeconds)
{
    std::mt19937_64 zufall(99);
    std::uniform_real_distribution<double> wert(-179.999, 179.999);
    for (int i = 0; i < 5000; ++i) {
        const double B0 = wert(zufall) / 2.0, L0 = wert(zufall);
        // Without this, -0.5 would split into 0 and 30 minutes and come back as +0.5.
        if (std::fabs(B0) < 1.0 || std::fabs(L0) < 1.0) // the sign of (-1, 0) is not representable
            continue;
        double B = B0, L = L0;
        Teile_DMS t;
        int32_t zerlege = 2, setze = 1;
        GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &zerlege);
        // Rounding must not produce 60 minutes or 60.0 seconds; such a part has to carry into the
        // next larger one.
        ASSERT_GE(t.mb, 0);
        ASSERT_LT(t.mb, 60);
        ASSERT_GE(t.sb, 0.0);
        ASSERT_LT(t.sb, 60.0);
        GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &setze);
        ASSERT_NEAR(B, B0, 1e-12);
        ASSERT_NEAR(L, L0, 1e-12);
    }
}

TEST(Gradformat, NothingForModus5AndNonFiniteValuesStaySafe)
{
    double B = 51.0, L = 7.0, mb = -99, ml = -99;
    // Modus 5 neither splits nor composes, so both sides keep their values.
    int32_t gb = -99, gl = -99, modus = 5;
    GEODIG(&B, &L, &gb, &mb, &gl, &ml, &modus);
    EXPECT_EQ(gb, -99);
    EXPECT_EQ(B, 51.0);

    // Splitting NaN or infinity converts nothing to an integer.
    B = NaN;
    L = Inf;
    modus = 2;
    GEODIG(&B, &L, &gb, &mb, &gl, &ml, &modus);
    // Converting NaN or infinity to an integer is undefined in C++. The whole degrees become 0 and
    // the NaN moves to the floating-point part: the minutes here, the seconds in GEODIM below.
    EXPECT_EQ(gb, 0);
    EXPECT_TRUE(std::isnan(mb));
    EXPECT_EQ(gl, 0);
    EXPECT_TRUE(std::isnan(ml));
    Teile_DMS t;
    GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &modus);
    EXPECT_EQ(t.gb, 0);
    EXPECT_EQ(t.mb, 0);
    EXPECT_TRUE(std::isnan(t.sb));
    // Huge values are reduced before any truncation.
    B = 1e300;
    L = -1e300;
    modus = 4;
    GEODIM(&B, &L, &t.gb, &t.mb, &t.sb, &t.gl, &t.ml, &t.sl, &modus);
    // At 1e300 the spacing of doubles far exceeds 360, so the angle itself carries no meaning and
    // just its range is tested.
    EXPECT_GE(t.gb, -180);
    EXPECT_LT(t.gb, 180);
    EXPECT_GE(t.gl, 0);
    EXPECT_LT(t.gl, 360);
    // The most negative whole degrees compose without overflow.
    gb = std::numeric_limits<int32_t>::min();
    mb = 0.0;
    gl = 0;
    ml = 0.0;
    modus = 1;
    GEODIG(&B, &L, &gb, &mb, &gl, &ml, &modus);
    EXPECT_GE(B, -180.0);
    EXPECT_LT(B, 180.0);
}

} // namespace
