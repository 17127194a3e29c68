// Coordinate-system slots and grid conversions, through the exports of libdorvalix.so
// and, for the internal pieces, through dorvalix_core on a table of the test's own.
// Reference values: PROJ's exact tmerc with the library's ellipsoid axes, the worked
// Gauss-Krueger examples of the library's documentation (Bessel, 51 N 7.5 E), round
// trips and closed forms.
#include "dorvalix.h"
#include "gauss_krueger.h"
#include "proj_vergleich.h"
#include "systeme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace dorvalix;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Bogensekunde = 1.0 / 3600.0; // degrees

// Slots the tests define through the export (the shared library's own table).
constexpr int32_t Slot_GK = 1;  // Bessel, Gauss-Krueger
constexpr int32_t Slot_UTM = 2; // GRS 80, UTM
constexpr int32_t Slot_nie_definiert = 9;

void definiere(int32_t Systemnummer, int32_t Ellipsoidcode, int32_t Abbildungscode)
{
    int32_t f = -1;
    DEFSYSTEM(&Systemnummer, &Ellipsoidcode, &Abbildungscode, &f);
    ASSERT_EQ(f, 0);
}

class Gitter : public ::testing::Test {
protected:
    void SetUp() override
    {
        definiere(Slot_GK, Ellipsoidcode_Bessel, Abbildungscode_Gauss_Krueger);
        definiere(Slot_UTM, Ellipsoidcode_GRS80, Abbildungscode_UTM);
    }
};

struct GEGGKO_Aufruf {
    int32_t Zonennummer;
    double Rechtswert;
    double Hochwert;
    int32_t Fehlercode;
};
GEGGKO_Aufruf geggko(int32_t sys, double B, double L, int32_t zone, int32_t modus)
{
    GEGGKO_Aufruf r{zone, -1.0, -1.0, -1};
    GEGGKO(&sys, &B, &L, &r.Zonennummer, &r.Rechtswert, &r.Hochwert, &modus, &r.Fehlercode);
    return r;
}

struct GKGGEG_Aufruf {
    int32_t Zonennummer;
    double Breite;
    double Laenge;
    int32_t Fehlercode;
};
GKGGEG_Aufruf gkggeg(int32_t sys, double R, double H, int32_t zone, int32_t modus)
{
    GKGGEG_Aufruf r{zone, -1.0, -1.0, -1};
    GKGGEG(&sys, &R, &H, &r.Zonennummer, &r.Breite, &r.Laenge, &modus, &r.Fehlercode);
    return r;
}

// Tolerance against the exact projection by distance from the central meridian.
double Toleranz_m(double Abstand_Grad)
{
    const double a = std::fabs(Abstand_Grad);
    if (a <= 3.0 + 1e-9)
        return 0.0005;
    if (a <= 4.5 + 1e-9)
        return 0.002;
    return 0.01;
}

// ---- DEFSYSTEM ------------------------------------------------------------------------

TEST_F(Gitter, DefsystemCheckesCodesInOrderAndKeepsTheSlotOnError)
{
    struct Zeile {
        int32_t sys, ell, abb, Fehlercode;
    };
    const Zeile zeilen[] = {
        {11, 9, 9, 1}, {0, 1, 1, 1}, {1, 6, 1, 2}, {1, 0, 1, 2}, {1, -1, 1, 2},
        {1, 1, 3, 3},  {1, 1, 0, 3}, {1, 1, -1, 3},
    };
    for (const Zeile& z : zeilen) {
        int32_t f = -1;
        DEFSYSTEM(&z.sys, &z.ell, &z.abb, &f);
        EXPECT_EQ(f, z.Fehlercode) << z.sys << " " << z.ell << " " << z.abb;
        // Slot 1 still Bessel Gauss-Krueger: the worked example still holds.
        const GEGGKO_Aufruf r = geggko(Slot_GK, 51.0, 7.5, 2, 3);
        EXPECT_EQ(r.Fehlercode, 0);
        EXPECT_NEAR(r.Rechtswert, 2605281.175, 0.0006);
    }
    int32_t sys = 3, ell = 1, abb = 2, f = -1;
    DEFSYSTEM(&sys, &ell, &abb, &f); // Bessel with UTM
    EXPECT_EQ(f, 0);
    EXPECT_EQ(geggko(3, 51.0, 9.0, 0, 2).Zonennummer, 32);
}

// ---- Worked examples ------------------------------------------------------------------

TEST_F(Gitter, WorkedGaussKruegerExamples)
{
    // Bessel, Gauss-Krueger, 51 N 7.5 E: 7.5 is halfway between the meridians of zones 2
    // and 3 and goes east.
    struct Zeile {
        double B, L;
        int32_t zone_ein, modus, zone_aus;
        double R, H;
        int32_t Fehlercode;
    };
    const Zeile zeilen[] = {
        {51.0, 7.5, 0, 2, 3, 3394718.825, 5652576.681, 0},
        {51.0, 7.5, 2, 3, 2, 2605281.175, 5652576.681, 0},
        // 8 and 7 degrees east of zone 2's meridian (6 E): y = 561129.780 m beyond the
        // strip limit, 491068.015 m inside.
        {51.0, 14.0, 2, 3, 2, 2000000.0 + 500000.0 + 561129.780, NaN, 6},
        {51.0, 13.0, 2, 3, 2, 2000000.0 + 500000.0 + 491068.015, NaN, 0},
    };
    for (const Zeile& z : zeilen) {
        const GEGGKO_Aufruf r = geggko(Slot_GK, z.B, z.L, z.zone_ein, z.modus);
        EXPECT_EQ(r.Fehlercode, z.Fehlercode) << z.L;
        EXPECT_EQ(r.Zonennummer, z.zone_aus);
        EXPECT_NEAR(r.Rechtswert, z.R, 0.0006) << z.L;
        if (!std::isnan(z.H)) {
            EXPECT_NEAR(r.Hochwert, z.H, 0.0006);
        }
    }

    // Back from the rounded grid values: the zone comes from the Rechtswert.
    const GKGGEG_Aufruf g = gkggeg(Slot_GK, 2605281.175, 5652576.681, 0, -1);
    EXPECT_EQ(g.Fehlercode, 0);
    EXPECT_EQ(g.Zonennummer, 2);
    // The grid values are rounded to the millimetre, worth up to 3e-5".
    EXPECT_NEAR(g.Breite, 51.0, 5e-5 * Bogensekunde);
    EXPECT_NEAR(g.Laenge, 7.5, 5e-5 * Bogensekunde);
}

TEST_F(Gitter, ZoneIsChosenFromTheLongitudeHalvesGoingEast)
{
    struct Zeile {
        int32_t sys;
        double L;
        int32_t zone;
        double relativ;
    };
    const Zeile zeilen[] = {
        {Slot_GK, 7.4, 2, 1.4},
        {Slot_GK, 7.5, 3, -1.5},
        {Slot_GK, -1.5, -1, 1.5}, // negative zone numbers round half away from zero: west
        {Slot_UTM, 6.0, 32, -3.0}, {Slot_UTM, 7.0, 32, -2.0}, {Slot_UTM, -3.0, 30, 0.0},
        {Slot_UTM, 179.0, 60, 2.0},
    };
    for (const Zeile& z : zeilen) {
        const GEGGKO_Aufruf r = geggko(z.sys, 50.0, z.L, 0, 2);
        EXPECT_EQ(r.Zonennummer, z.zone) << z.L;
        Koordinatensystem s;
        ABBPAR(s, z.sys == Slot_GK ? Abbildungscode_Gauss_Krueger : Abbildungscode_UTM);
        const Zone_und_Laenge zl = GEOABB_Zone_waehlen(s, z.L);
        EXPECT_EQ(zl.Zonennummer, z.zone);
        EXPECT_NEAR(zl.Laenge_relativ, z.relativ, 1e-12);
    }
}

TEST(Gitterabbildung, LongitudeOf180ComesBackAsMinus180)
{
    Koordinatensystem s;
    ASSERT_TRUE(ABBPAR(s, Abbildungscode_UTM));
    EXPECT_EQ(GEOABB_absolut(s, 3.0, 60), -180.0); // zone 60 is centred on 177 E
}

// ---- Against PROJ's exact transverse Mercator -----------------------------------------

struct Abbildungsfall {
    const char* Name;
    int32_t sys;
    std::string ellipsoid;
    int32_t zone;
    double Mittelmeridian;
    double k0;
};

std::vector<Abbildungsfall> Abbildungsfaelle()
{
    return {{"GK Bessel zone 3", Slot_GK, proj_vergleich::Bessel, 3, 9.0, 1.0},
            {"UTM GRS80 zone 32", Slot_UTM, proj_vergleich::GRS80, 32, 9.0, 0.9996}};
}

TEST_F(Gitter, ForwardAndInverseAgreeWithExactTmerc)
{
    const double Breiten[] = {-60.0, -30.0, 0.0, 20.0, 47.0, 51.0, 55.0, 65.0, 75.0, 84.0};
    const double Abstaende[] = {0.0, 0.25, 1.0, 1.5, 2.5, 3.0, 3.75, 4.5, 5.25, 6.0};
    for (const Abbildungsfall& f : Abbildungsfaelle()) {
        proj_vergleich::Operation tm(proj_vergleich::tmerc(f.ellipsoid, f.Mittelmeridian, f.k0));
        for (double B : Breiten)
            for (double a : Abstaende)
                for (double seite : {-1.0, 1.0}) {
                    const double L = f.Mittelmeridian + seite * a;
                    const PJ_COORD p = tm.vorwaerts(B, L);
                    const double R_ref = f.zone * 1e6 + 500000.0 + p.enu.e;
                    const double H_ref = p.enu.n;
                    const double tol = Toleranz_m(a);

                    const GEGGKO_Aufruf v = geggko(f.sys, B, L, f.zone, 3);
                    EXPECT_NEAR(v.Rechtswert, R_ref, tol) << f.Name << " B=" << B << " L=" << L;
                    EXPECT_NEAR(v.Hochwert, H_ref, tol) << f.Name << " B=" << B << " L=" << L;
                    if (std::fabs(std::fabs(p.enu.e) - 500000.0) > 1.0) {
                        EXPECT_EQ(v.Fehlercode, std::fabs(p.enu.e) < 500000.0 ? 0 : 6) << B << " " << L;
                    }

                    // Inverse: our geographic position of PROJ's grid point, measured as
                    // a distance on the ground through PROJ's forward projection.
                    const GKGGEG_Aufruf g = gkggeg(f.sys, R_ref, H_ref, f.zone, 0);
                    const PJ_COORD q = tm.vorwaerts(g.Breite, g.Laenge);
                    EXPECT_NEAR(q.enu.e, p.enu.e, tol) << f.Name << " inverse B=" << B << " L=" << L;
                    EXPECT_NEAR(q.enu.n, p.enu.n, tol) << f.Name << " inverse B=" << B << " L=" << L;
                }
    }
}

TEST_F(Gitter, RoundTripsInsideTheStrip)
{
    std::mt19937_64 zufall(20261212);
    std::uniform_real_distribution<double> breite(-80.0, 84.0);
    std::uniform_real_distribution<double> abstand(-6.0, 6.0);
    for (const Abbildungsfall& f : Abbildungsfaelle()) {
        int geprueft = 0;
        while (geprueft < 20000) {
            const double B = breite(zufall);
            const double a = abstand(zufall);
            const GEGGKO_Aufruf v = geggko(f.sys, B, f.Mittelmeridian + a, f.zone, 3);
            if (v.Fehlercode != 0) // beyond the strip limit: not a round-trip case
                continue;
            ++geprueft;
            const GKGGEG_Aufruf g = gkggeg(f.sys, v.Rechtswert, v.Hochwert, 0, -1);
            ASSERT_EQ(g.Fehlercode, 0);
            ASSERT_EQ(g.Zonennummer, f.zone);
            const double tol = (std::fabs(a) <= 3.0 ? 1e-5 : 5e-5) * Bogensekunde;
            ASSERT_NEAR(g.Breite, B, tol) << f.Name << " B=" << B << " a=" << a;
            ASSERT_NEAR(g.Laenge, f.Mittelmeridian + a, tol) << f.Name << " B=" << B << " a=" << a;
        }
    }
}

TEST_F(Gitter, EveryZoneConvertsBackAgainstExactTmerc)
{
    // Zones west of zone 0 have negative Rechtswerte (Gauss-Krueger zone -1 runs from
    // -1000000 to 0); each must come back from its own Rechtswert. Every Gauss-Krueger
    // zone around the globe, every UTM zone, and UTM zones below 1 given to the forward
    // conversion; points on the central meridian and near both sides of the strip.
    // Reference: PROJ's exact tmerc about the zone's central meridian.
    struct Projektion {
        const char* Name;
        int32_t sys;
        std::string ellipsoid;
        double Streifenbreite, Mittelmeridian_Zone_1, k0;
        int32_t erste_Zone, letzte_Zone;
        // Zones that GEGGKO Modus 2 chooses for every point of the row (Gauss-Krueger zones
        // 60 and -60 share the meridian of 180 degrees; each side of it goes to one of them).
        int32_t erste_gewaehlte, letzte_gewaehlte;
        double Abstand; // degrees from the central meridian
    };
    const Projektion projektionen[] = {
        {"GK", Slot_GK, proj_vergleich::Bessel, 3.0, 3.0, 1.0, -60, 61, -59, 59, 1.4},
        {"UTM", Slot_UTM, proj_vergleich::GRS80, 6.0, -177.0, 0.9996, -3, 60, 1, 60, 2.9},
    };
    for (const Projektion& p : projektionen) {
        for (int32_t zone = p.erste_Zone; zone <= p.letzte_Zone; ++zone) {
            const double L0 = p.Mittelmeridian_Zone_1 + (zone - 1) * p.Streifenbreite;
            proj_vergleich::Operation tm(proj_vergleich::tmerc(p.ellipsoid, L0, p.k0));
            for (const double B : {51.0, -33.0})
                for (const double a : {-p.Abstand, 0.0, p.Abstand}) {
                    // Longitudes as the library writes them, in [-180, 180).
                    const double L = std::fmod(L0 + a + 540.0, 360.0) - 180.0;
                    const PJ_COORD q = tm.vorwaerts(B, L0 + a);
                    const double R = zone * 1e6 + 500000.0 + q.enu.e;
                    const double H = q.enu.n;
                    const double tol = Toleranz_m(a);
                    const auto ort = [&] {
                        return std::string(p.Name) + " zone " + std::to_string(zone) + " B=" + std::to_string(B) +
                               " a=" + std::to_string(a);
                    };

                    const GEGGKO_Aufruf v = geggko(p.sys, B, L, zone, 3);
                    EXPECT_EQ(v.Fehlercode, 0) << ort();
                    EXPECT_NEAR(v.Rechtswert, R, tol) << ort();
                    EXPECT_NEAR(v.Hochwert, H, tol) << ort();
                    if (zone >= p.erste_gewaehlte && zone <= p.letzte_gewaehlte) {
                        const GEGGKO_Aufruf w = geggko(p.sys, B, L, 0, 2);
                        EXPECT_EQ(w.Zonennummer, zone) << ort();
                        EXPECT_NEAR(w.Rechtswert, R, tol) << ort();
                    }

                    for (const int32_t modus : {0, -1}) {
                        const GKGGEG_Aufruf g = gkggeg(p.sys, R, H, modus == 0 ? zone : 0, modus);
                        EXPECT_EQ(g.Fehlercode, 0) << ort() << " Modus " << modus;
                        EXPECT_EQ(g.Zonennummer, zone) << ort() << " Modus " << modus;
                        // Measured on the ground through PROJ's forward projection.
                        const PJ_COORD z = tm.vorwaerts(g.Breite, g.Laenge);
                        EXPECT_NEAR(z.enu.e, q.enu.e, tol) << ort() << " Modus " << modus;
                        EXPECT_NEAR(z.enu.n, q.enu.n, tol) << ort() << " Modus " << modus;
                        EXPECT_NEAR(std::remainder(g.Laenge - L, 360.0), 0.0, 1e-3) << ort() << " Modus " << modus;
                    }
                }
        }
    }
}

TEST(Gitterabbildung, ConvergenceAndScaleAgreeWithProj)
{
    Koordinatensystem s;
    ASSERT_TRUE(ELLPAR(s, Ellipsoidcode_Bessel));
    proj_vergleich::Operation tm(proj_vergleich::tmerc(proj_vergleich::Bessel, 0.0, 1.0));
    for (double B : {0.0, 30.0, 51.0, 70.0})
        for (double l : {-3.0, 0.0, 1.0, 3.0}) {
            Konvergenz_und_Massstab vor{}, rueck{};
            const Ebenenpunkt p = GEOGKK_vorwaerts(s, B, l, &vor);
            GEOGKK_rueckwaerts(s, p.y, p.x, &rueck);
            const PJ_FACTORS fak = proj_factors(tm.get(), proj_coord(proj_torad(l), proj_torad(B), 0, 0));
            EXPECT_NEAR(vor.m, fak.parallel_scale, 2e-8) << B << " " << l;
            EXPECT_NEAR(rueck.m, fak.parallel_scale, 2e-8) << B << " " << l;
            EXPECT_NEAR(std::fabs(vor.gamma), std::fabs(fak.meridian_convergence), 1e-8) << B << " " << l;
            EXPECT_NEAR(vor.gamma, rueck.gamma, 1e-8) << B << " " << l;
            if (l * B != 0.0) { // east of the central meridian in the north: positive
                EXPECT_EQ(std::signbit(vor.gamma), l * B < 0.0) << B << " " << l;
            }
        }
    // On the central meridian: y = 0, gamma = 0, m = 1, x the meridian arc (PROJ's northing).
    Konvergenz_und_Massstab km{};
    const Ebenenpunkt p = GEOGKK_vorwaerts(s, 51.0, 0.0, &km);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(km.gamma, 0.0);
    EXPECT_DOUBLE_EQ(km.m, 1.0);
    EXPECT_NEAR(p.x, tm.vorwaerts(51.0, 0.0).enu.n, 1e-4);
}

TEST(Gitterabbildung, SeriesForSmallLongitudeDifferencesMeetsTheClosedFormsAtTheirBorder)
{
    // Below 0.2 rad from the central meridian sin l, 1 - cos l and the meridian-arc
    // angle come from series, above from sin, cos and atan2: both sides must agree.
    Koordinatensystem s;
    ASSERT_TRUE(ELLPAR(s, Ellipsoidcode_GRS80));
    const double Grenze = 0.2 * rho;
    for (double B : {0.0, 30.0, 51.0, 75.0, 89.0})
        for (double seite : {-1.0, 1.0}) {
            const Ebenenpunkt innen = GEOGKK_vorwaerts(s, B, seite * (Grenze - 1e-12));
            const Ebenenpunkt aussen = GEOGKK_vorwaerts(s, B, seite * (Grenze + 1e-12));
            EXPECT_NEAR(innen.x, aussen.x, 1e-6) << B;
            EXPECT_NEAR(innen.y, aussen.y, 1e-6) << B;
        }
}

// ---- Error paths ----------------------------------------------------------------------

TEST_F(Gitter, RejectedCallsWriteNothingButTheCode)
{
    struct Zeile {
        int32_t sys, modus, Fehlercode;
    };
    // GKGGEG: Systemnummer first, then Modus (0 and -1 allowed).
    for (const Zeile& z : {Zeile{0, 0, 1}, Zeile{11, -1, 1}, Zeile{Slot_nie_definiert, 0, 1}, Zeile{1, 1, 4},
                           Zeile{1, -2, 4}, Zeile{1, 2, 4}}) {
        const GKGGEG_Aufruf r = gkggeg(z.sys, 2605281.175, 5652576.681, 77, z.modus);
        EXPECT_EQ(r.Fehlercode, z.Fehlercode) << z.sys << " " << z.modus;
        EXPECT_EQ(r.Zonennummer, 77);
        EXPECT_EQ(r.Breite, -1.0);
        EXPECT_EQ(r.Laenge, -1.0);
    }
    // GEGGKO: Modus 2 and 3 allowed.
    for (const Zeile& z : {Zeile{0, 2, 1}, Zeile{11, 3, 1}, Zeile{Slot_nie_definiert, 2, 1}, Zeile{1, 1, 4},
                           Zeile{1, 4, 4}, Zeile{1, 0, 4}}) {
        const GEGGKO_Aufruf r = geggko(z.sys, 51.0, 7.5, 77, z.modus);
        EXPECT_EQ(r.Fehlercode, z.Fehlercode) << z.sys << " " << z.modus;
        EXPECT_EQ(r.Zonennummer, 77);
        EXPECT_EQ(r.Rechtswert, -1.0);
        EXPECT_EQ(r.Hochwert, -1.0);
    }
    // GKOGEG and GKOMER.
    int32_t sys = Slot_nie_definiert, f = -1, zone = 77, modus = 1;
    double R = 2605281.175, H = 5652576.681, B = -1.0, L = -1.0;
    GKOGEG(&sys, &R, &H, &B, &L, &f);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(B, -1.0);
    GKOMER(&sys, &R, &H, &zone, &B, &L, &modus, &f);
    EXPECT_EQ(f, 1);
    sys = 1;
    modus = 4;
    GKOMER(&sys, &R, &H, &zone, &B, &L, &modus, &f);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(zone, 77);
    EXPECT_EQ(B, -1.0);
    // A null argument is refused, not dereferenced.
    GKGGEG(&sys, &R, nullptr, &zone, &B, &L, &modus, &f);
    EXPECT_EQ(f, 1);
    GKGGEG(&sys, &R, &H, &zone, &B, &L, &modus, nullptr);
}

TEST_F(Gitter, BeyondTheStripLimitTheCoordinatesAreStillWritten)
{
    // Zone 3 given for a Rechtswert of zone 2: |d| = |2605281.175 - 3000000 - 500000| > 500000.
    const GKGGEG_Aufruf r = gkggeg(Slot_GK, 2605281.175, 5652576.681, 3, 0);
    EXPECT_EQ(r.Fehlercode, 5);
    EXPECT_EQ(r.Zonennummer, 3);
    EXPECT_TRUE(std::isfinite(r.Breite));
    EXPECT_TRUE(std::isfinite(r.Laenge));
    double R = -1.0, H = -1.0, B = -1.0, L = -1.0;
    int32_t sys = Slot_GK, f = -1;
    R = 2000000.0 + 500000.0 + 500000.0;
    H = 5652576.681;
    GKOGEG(&sys, &R, &H, &B, &L, &f);
    EXPECT_EQ(f, 5); // exactly at the limit counts as beyond
    EXPECT_TRUE(std::isfinite(B));
}

TEST_F(Gitter, NonFiniteInputsReportTheStripCode)
{
    struct Zeile {
        double R, H;
        int32_t modus;
        int32_t zone_aus;
    };
    for (const Zeile& z : {Zeile{NaN, 5652576.681, -1, 0}, Zeile{Inf, 5652576.681, -1, 0},
                           Zeile{-Inf, 5652576.681, -1, 0}, Zeile{1e300, 5652576.681, -1, 0},
                           Zeile{2605281.175, NaN, -1, 2}, Zeile{2605281.175, Inf, 0, 2},
                           Zeile{NaN, 5652576.681, 0, 2}}) {
        const GKGGEG_Aufruf r = gkggeg(Slot_GK, z.R, z.H, 2, z.modus);
        EXPECT_EQ(r.Fehlercode, 5) << z.R << " " << z.H;
        EXPECT_EQ(r.Zonennummer, z.zone_aus);
    }
    struct Geo {
        double B, L;
        int32_t modus;
    };
    for (const Geo& g : {Geo{NaN, 7.5, 2}, Geo{51.0, NaN, 2}, Geo{51.0, Inf, 2}, Geo{Inf, 7.5, 3},
                         Geo{51.0, NaN, 3}, Geo{51.0, -Inf, 3}}) {
        const GEGGKO_Aufruf r = geggko(Slot_GK, g.B, g.L, 2, g.modus);
        EXPECT_EQ(r.Fehlercode, 6) << g.B << " " << g.L;
    }
    // A zone number far off the strips is computed in double, without overflow.
    const GEGGKO_Aufruf r = geggko(Slot_GK, 51.0, 7.5, std::numeric_limits<int32_t>::min(), 3);
    EXPECT_TRUE(r.Fehlercode == 0 || r.Fehlercode == 6);
}

TEST_F(Gitter, OneVariableMayBeInputAndOutput)
{
    const GEGGKO_Aufruf getrennt = geggko(Slot_GK, 51.0, 7.5, 0, 2);
    // Breite/Rechtswert and Laenge/Hochwert in the same variables.
    double a = 51.0, b = 7.5;
    int32_t sys = Slot_GK, zone = 0, modus = 2, f = -1;
    GEGGKO(&sys, &a, &b, &zone, &a, &b, &modus, &f);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(a, getrennt.Rechtswert);
    EXPECT_EQ(b, getrennt.Hochwert);
    // And back, with the Modus variable doubling as the zone output.
    const GKGGEG_Aufruf zurueck = gkggeg(Slot_GK, a, b, 0, -1);
    int32_t m = -1;
    GKGGEG(&sys, &a, &b, &m, &a, &b, &m, &f);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(a, zurueck.Breite);
    EXPECT_EQ(b, zurueck.Laenge);
}

// ---- GKOMER --------------------------------------------------------------------------

TEST_F(Gitter, GkomerMovesPointsBetweenZones)
{
    const double R = 2605281.175, H = 5652576.681; // 51 N 7.5 E in zone 2
    proj_vergleich::Operation zone3(proj_vergleich::tmerc(proj_vergleich::Bessel, 9.0, 1.0));
    const PJ_COORD p3 = zone3.vorwaerts(51.0, 7.5);
    struct Zeile {
        int32_t modus, zone_ein, zone_aus;
        bool geschrieben;
        double R_neu; // NaN: the point of zone 3 (from PROJ); 0: the copied input
        int32_t Fehlercode;
    };
    const Zeile zeilen[] = {
        {1, 0, 2, true, NaN, 0},     // east neighbour: zone 3, the input zone returned
        {0, 0, 2, false, -1.0, 0},   // only the zone
        {2, 0, 3, true, NaN, 0},     // 7.5 E belongs to zone 3
        {3, 2, 2, true, 0.0, 0},     // own zone: copied exactly
        {3, 3, 3, true, NaN, 0},     // into zone 3
        {-1, 0, 2, true, NaN, 0},    // west neighbour: zone 1 (3 E), 4.5 degrees away
    };
    for (const Zeile& z : zeilen) {
        int32_t sys = Slot_GK, zone = z.zone_ein, modus = z.modus, f = -1;
        double r = R, h = H, rn = -1.0, hn = -1.0;
        GKOMER(&sys, &r, &h, &zone, &rn, &hn, &modus, &f);
        EXPECT_EQ(f, z.Fehlercode) << z.modus;
        EXPECT_EQ(zone, z.zone_aus) << z.modus;
        if (!z.geschrieben) {
            EXPECT_EQ(rn, -1.0);
            EXPECT_EQ(hn, -1.0);
        } else if (z.R_neu == 0.0) {
            EXPECT_EQ(rn, R);
            EXPECT_EQ(hn, H);
        } else if (z.modus != -1) {
            EXPECT_NEAR(rn, 3500000.0 + p3.enu.e, 0.001) << z.modus;
            EXPECT_NEAR(hn, p3.enu.n, 0.001) << z.modus;
        } else {
            EXPECT_GT(rn, 1000000.0);
            EXPECT_LT(rn, 2000000.0);
        }
    }
    // Input and output in the same variables give what separate ones give.
    for (int32_t modus : {-1, 1, 2, 3}) {
        int32_t sys = Slot_GK, zone = 3, z2 = 3, f1 = -1, f2 = -1;
        double r1 = R, h1 = H, rn = 0, hn = 0;
        GKOMER(&sys, &r1, &h1, &zone, &rn, &hn, &modus, &f1);
        double r2 = R, h2 = H;
        GKOMER(&sys, &r2, &h2, &z2, &r2, &h2, &modus, &f2);
        EXPECT_EQ(f2, f1);
        EXPECT_EQ(z2, zone);
        EXPECT_EQ(r2, rn) << modus;
        EXPECT_EQ(h2, hn) << modus;
    }
    // An input beyond its strip limit wins over the output's code.
    int32_t sys = Slot_GK, zone = 0, modus = 1, f = -1;
    double r = 2000000.0, h = H, rn = 0, hn = 0; // zone 2, 500 km west of its meridian
    GKOMER(&sys, &r, &h, &zone, &rn, &hn, &modus, &f);
    EXPECT_EQ(f, 5);
}

// ---- Internal pieces: slots with one half, normalisations ----------------------------

TEST(Systemtabelle, ConversionNeedsBothHalvesOfTheSlot)
{
    Systemtabelle t;
    EXPECT_EQ(GKGGEG(t, 1, 2605281.175, 5652576.681, 0, -1).Fehlercode, 1);
    ASSERT_TRUE(ELLPAR(t.System(1), Ellipsoidcode_Bessel));
    EXPECT_EQ(GKGGEG(t, 1, 2605281.175, 5652576.681, 0, -1).Fehlercode, 1);
    EXPECT_EQ(GEGGKO(t, 1, 51.0, 7.5, 0, 2).Fehlercode, 1);
    ASSERT_TRUE(ABBPAR(t.System(2), Abbildungscode_Gauss_Krueger));
    EXPECT_EQ(GKOMER(t, 2, 2605281.175, 5652576.681, 0, 1).Fehlercode, 1);
    ASSERT_TRUE(ABBPAR(t.System(1), Abbildungscode_Gauss_Krueger));
    const GKGGEG_Ergebnis r = GKGGEG(t, 1, 2605281.175, 5652576.681, 0, -1);
    EXPECT_EQ(r.Fehlercode, 0);
    EXPECT_NEAR(r.Breite, 51.0, 5e-5 * Bogensekunde);
}

TEST(Systemtabelle, CallerGivenHalvesAreCheckedBeforeTheyAreWritten)
{
    Koordinatensystem s;
    EXPECT_FALSE(ELLPAR(s, Ellipsoidcode_frei, 6378137.0, 6400000.0)); // b > a
    EXPECT_FALSE(ELLPAR(s, Ellipsoidcode_frei, NaN, 6356752.0));
    EXPECT_FALSE(ELLPAR(s, Ellipsoidcode_frei, 6378137.0, 0.0));
    EXPECT_FALSE(ELLPAR(s, 6));
    EXPECT_FALSE(s.Ellipsoid_definiert);
    EXPECT_FALSE(ABBPAR(s, Abbildungscode_frei, {3.0, 3.0, 0.0, 500000.0, 0.0, 1.0})); // zone factor 0
    EXPECT_FALSE(ABBPAR(s, Abbildungscode_frei, {0.0, 3.0, 1e6, 500000.0, 0.0, 1.0}));  // strip width 0
    EXPECT_FALSE(ABBPAR(s, Abbildungscode_frei, {3.0, 3.0, 1e6, 500000.0, 0.0, Inf}));
    EXPECT_FALSE(ABBPAR(s, 3));
    EXPECT_FALSE(s.Abbildung_definiert);

    // A caller-given GRS 80 and UTM equal the table rows.
    Koordinatensystem frei, tabelle;
    ASSERT_TRUE(ELLPAR(frei, Ellipsoidcode_frei, 6378137.0, 6378137.0 * 0.9966471894375826));
    ASSERT_TRUE(ABBPAR(frei, Abbildungscode_frei, {6.0, -177.0, 1e6, 500000.0, 0.0, 0.9996}));
    ASSERT_TRUE(ELLPAR(tabelle, Ellipsoidcode_GRS80));
    ASSERT_TRUE(ABBPAR(tabelle, Abbildungscode_UTM));
    EXPECT_EQ(frei.E0, tabelle.E0);
    EXPECT_EQ(frei.F6, tabelle.F6);
    EXPECT_EQ(frei.Abbildung.Abb_Massstab, tabelle.Abbildung.Abb_Massstab);
    // Derived fields against closed forms.
    EXPECT_NEAR(tabelle.Ell_e2, 1.0 - std::pow(tabelle.Ell_b / tabelle.Ell_a, 2), 1e-15);
    EXPECT_NEAR(tabelle.Ell_e2_strich, std::pow(tabelle.Ell_a / tabelle.Ell_b, 2) - 1.0, 1e-15);
    EXPECT_NEAR(tabelle.Ell_b, 6356752.314897855, 1e-6);
}

TEST(Systemtabelle, CurvatureRadiiAgreeWithClosedForms)
{
    Koordinatensystem s;
    ASSERT_TRUE(ELLPAR(s, Ellipsoidcode_Bessel));
    for (double B : {0.0, 45.0, 51.0, 89.0}) {
        const double phi = B / rho;
        const double W = std::sqrt(1.0 - s.Ell_e2 * std::sin(phi) * std::sin(phi));
        const Kruemmung k = ELLRAD(s, phi);
        EXPECT_NEAR(k.N, s.Ell_a / W, 1e-6);
        EXPECT_NEAR(k.M, s.Ell_a * (1.0 - s.Ell_e2) / (W * W * W), 1e-6);
        EXPECT_NEAR(k.R, std::sqrt(k.M * k.N), 1e-6);
    }
}

TEST(Normierung, FlooredRemainderStaysInRange)
{
    struct Zeile {
        double ein, N, P;
    };
    const Zeile zeilen[] = {
        {0.0, 0.0, 0.0},        {100.0, 100.0, 100.0},  {200.0, -160.0, 200.0},  {180.0, -180.0, 180.0},
        {-180.0, -180.0, 180.0}, {-181.0, 179.0, 179.0}, {540.0, -180.0, 180.0},  {-10.0, -10.0, 350.0},
        // Here the truncating remainder of x + 1260 resp. x + 1440 would leave the range.
        {-1300.0, 140.0, 140.0}, {-1450.0, -10.0, 350.0}, {-1.0e6, 80.0, 80.0}, {-1.0e300, NaN, NaN},
    };
    for (const Zeile& z : zeilen) {
        const double n = Normiere_N(z.ein);
        const double p = Normiere_P(z.ein);
        if (std::isnan(z.N)) {
            EXPECT_GE(n, -180.0);
            EXPECT_LT(n, 180.0);
            EXPECT_GE(p, 0.0);
            EXPECT_LT(p, 360.0);
            continue;
        }
        EXPECT_NEAR(n, z.N, 1e-9) << z.ein;
        EXPECT_NEAR(p, z.P, 1e-9) << z.ein;
    }
    EXPECT_TRUE(std::isnan(Normiere_N(NaN)));
    EXPECT_TRUE(std::isnan(Normiere_P(Inf)));
}

} // namespace
