// The reference system and strip of the data (zone rule) over a fake
// coordinate library, and the datum shift of geographic coordinates with the
// two field orders of a parameter row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kalmor/bezugssystem.h"
#include "kalmor/datumsverschiebung.h"
#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

using Aufrufe = std::vector<std::string>;

// A part with one point and its smallest coordinates as the extent left them;
// the fake library answers the corner with (50, 10) and the strip `streifen`.
struct Teil {
    fakes::Testkern k;
    double B_an_GEGGKO = 0;
    double L_an_GEGGKO = 0;
    // Starts at -1, which no case here expects, so a GKGGEG call that never happened shows up in
    // the comparison.
    std::int32_t zone_an_GKGGEG = -1;

    // The callbacks set below capture this, so a Teil must stay where it was built; a copy's
    // callbacks would write into the original.
    explicit Teil(double R, double H = 5600000, std::int32_t streifen = 3) {
        Punkt p;
        p.Punkt_R = R;
        p.Punkt_H = H;
        k.core.teil.punkte.anfuegen(p);
        k.core.geo.Min_Rechtswert = R;
        k.core.geo.Min_Hochwert = H;
        // zone is passed by reference and read as an input here: the fake records what the caller
        // put in and leaves it unchanged.
        k.koordinaten.gkggeg = [this](std::int32_t, double, double, std::int32_t& zone, double& B, double& L,
                                      std::int32_t, std::int32_t&) {
            zone_an_GKGGEG = zone;
            B = 50;
            L = 10;
        };
        // streifen is captured by value because the parameter is gone by the time the library is
        // called. Here zone is an output and carries the strip back.
        k.koordinaten.geggko = [this, streifen](std::int32_t, double B, double L, std::int32_t& zone, double&,
                                                double&, std::int32_t, std::int32_t&) {
            B_an_GEGGKO = B;
            L_an_GEGGKO = L;
            zone = streifen;
        };
    }
    Objektauswahl& o() { return k.core.teil.objektauswahl; }
};

TEST(Zone_der_Daten, TruncatesTheMillionsTowardZero) {
    EXPECT_EQ(Zone_der_Daten(15999999.9), 15);
    EXPECT_EQ(Zone_der_Daten(16000000.0), 16);
    EXPECT_EQ(Zone_der_Daten(3500000.0), 3);
    EXPECT_EQ(Zone_der_Daten(999999.99), 0);
    EXPECT_EQ(Zone_der_Daten(-1500000.0), -1);
    EXPECT_EQ(Zone_der_Daten(9.99E20), 2147483647);  // clamped, no overflow
    EXPECT_TRUE(Ist_Gauss_Krueger_Zone(15));
    EXPECT_FALSE(Ist_Gauss_Krueger_Zone(16));
}

// The first group is the stored setting, R the smallest easting that yields the zone, and the
// soll_ fields the setting expected afterwards.
struct Systemfall {
    const char* warum;
    std::int32_t Bezugssystem, Ellipsoid, Abbildung;
    double R;
    std::int32_t soll_System, soll_Ellipsoid, soll_Abbildung;
};

TEST(Bestimme_Meridianstreifen, ZoneRuleSettlesTheSystem) {
    // Systems -99, 1 and 2 follow the zone completely, so a fitting DHDN still has its ellipsoid
    // and mapping reset from 3, 2 to 1, 1. System 3 keeps its number and changes ellipsoid and
    // mapping only if the mapping contradicts the zone: in zone 32, 5 and 1 become 4 and 2, while
    // 3 and 2 stay.
    const Systemfall faelle[] = {
        {"unset, zone 15: DHDN", -99, 0, 0, 15999999.9, 1, 1, 1},
        {"unset, zone 16: ETRS 89", -99, 0, 0, 16000000.0, 2, 4, 2},
        {"DHDN with UTM data becomes ETRS 89", 1, 1, 1, 32500000.0, 2, 4, 2},
        {"ETRS 89 with data in zone 4 becomes DHDN", 2, 4, 2, 4500000.0, 1, 1, 1},
        {"DHDN fits zone 3", 1, 3, 2, 3500000.0, 1, 1, 1},
        {"andere, Gauss-Krueger in zone 32: GRS 80 and UTM", 3, 5, 1, 32500000.0, 3, 4, 2},
        {"andere, UTM in zone 32: unchanged", 3, 3, 2, 32500000.0, 3, 3, 2},
        {"andere, UTM in zone 3: Bessel and Gauss-Krueger", 3, 3, 2, 3500000.0, 3, 1, 1},
        {"andere, Gauss-Krueger in zone 3: unchanged", 3, 2, 1, 3500000.0, 3, 2, 1},
    };
    for (const auto& f : faelle) {
        Teil t(f.R);
        t.o().Bezugssystem = f.Bezugssystem;
        t.o().Bezug_Ellipsoid = f.Ellipsoid;
        t.o().Bezug_Abbildung = f.Abbildung;
        Bestimme_Meridianstreifen(t.k.core);
        EXPECT_EQ(t.o().Bezugssystem, f.soll_System) << f.warum;
        EXPECT_EQ(t.o().Bezug_Ellipsoid, f.soll_Ellipsoid) << f.warum;
        EXPECT_EQ(t.o().Bezug_Abbildung, f.soll_Abbildung) << f.warum;
        // The data's system is defined with the settled values, not the stored ones, so the rule
        // has to run before the first library call.
        const std::string def1 = "DEFSYSTEM 1 " + std::to_string(f.soll_Ellipsoid) + " " +
                                 std::to_string(f.soll_Abbildung);
        // Comparing the whole list pins both the order and the absence of further calls: both
        // systems are defined first, then the corner goes to geographic coordinates in system 1
        // and back to a grid in system 2, which is 1 1 whatever the data use.
        EXPECT_EQ(t.k.koordinaten.aufrufe, (Aufrufe{def1, "DEFSYSTEM 2 1 1", "GKGGEG 1 0", "GEGGKO 2 2"}))
            << f.warum;
        EXPECT_EQ(t.zone_an_GKGGEG, Zone_der_Daten(f.R)) << f.warum;
    }
}

TEST(Bestimme_Meridianstreifen, StoredStripWithinFiveStripsSurvives) {
    // A stored 3 survives a computed 8, five apart, but gives way to 9, six apart; the limit holds
    // downwards too, as 9 gives way to 3. The unset -99 is replaced.
    const struct {
        std::int32_t gespeichert, berechnet, soll;
    } faelle[] = {{-99, 4, 4}, {3, 4, 3}, {3, 8, 3}, {3, 9, 9}, {9, 3, 3}, {10, 3, 3}};
    for (const auto& f : faelle) {
        Teil t(3500000.0, 5600000, f.berechnet);
        t.o().Meridianstreifen = f.gespeichert;
        Bestimme_Meridianstreifen(t.k.core);
        EXPECT_EQ(t.o().Meridianstreifen, f.soll) << f.gespeichert << " / " << f.berechnet;
    }
}

TEST(Bestimme_Meridianstreifen, PartWithoutPointsOrLinesIsUndetermined) {
    // Uses the bare core because Teil would add a point. Only the system is reset; ellipsoid,
    // mapping and strip keep their values.
    fakes::Testkern k;
    Objektauswahl& o = k.core.teil.objektauswahl;
    o.Bezugssystem = 2;
    o.Bezug_Ellipsoid = 4;
    o.Bezug_Abbildung = 2;
    o.Meridianstreifen = 5;
    Bestimme_Meridianstreifen(k.core);
    EXPECT_EQ(o.Bezugssystem, -99);
    EXPECT_EQ(o.Meridianstreifen, 5);
    EXPECT_EQ(o.Bezug_Ellipsoid, 4);
    EXPECT_TRUE(k.koordinaten.aufrufe.empty());
}

TEST(Bestimme_Meridianstreifen, LocalSystemHasNoStripAndCallsNothing) {
    Teil t(3500000.0);
    // The easting alone would give zone 3 and DHDN, so this shows that a local system is exempt
    // from the zone rule and loses its stored strip.
    t.o().Bezugssystem = 0;
    t.o().Meridianstreifen = 3;
    Bestimme_Meridianstreifen(t.k.core);
    EXPECT_EQ(t.o().Bezugssystem, 0);
    EXPECT_EQ(t.o().Meridianstreifen, -99);
    EXPECT_TRUE(t.k.koordinaten.aufrufe.empty());
}

TEST(Bestimme_Meridianstreifen, WithoutTheLibraryNoCallAndTheStripStays) {
    Teil t(3500000.0);
    t.k.koordinaten.vorhanden = false;
    t.o().Meridianstreifen = 7;
    Bestimme_Meridianstreifen(t.k.core);
    EXPECT_TRUE(t.k.koordinaten.aufrufe.empty());  // not even a call that fails
    // The fake's strip 3 lies within five of 7, so 7 would survive a computation as well; the
    // empty call list above is what shows that none took place.
    EXPECT_EQ(t.o().Meridianstreifen, 7);
    EXPECT_EQ(t.o().Bezugssystem, 1);  // the zone rule needs no library
}

TEST(Bestimme_Meridianstreifen, SentinelMinimumBuildsNothing) {
    // Lines or points exist but no extent has been computed yet.
    Teil t(3500000.0);
    // The constructor took both minima from its point, so they are put back to the start value to
    // stand for a missing extent.
    t.k.core.geo.Min_Rechtswert = kMin_Koordinate_Start;
    t.k.core.geo.Min_Hochwert = kMin_Koordinate_Start;
    t.o().Meridianstreifen = -99;
    t.o().Bezugssystem = 1;
    Bestimme_Meridianstreifen(t.k.core);
    EXPECT_TRUE(t.k.koordinaten.aufrufe.empty());
    EXPECT_EQ(t.o().Meridianstreifen, -99);
    EXPECT_EQ(t.o().Bezugssystem, 1);  // the start value is no zone
}

TEST(Bestimme_Meridianstreifen, ValueNoDialogOffersLeavesEverything) {
    Teil t(3500000.0);
    t.o().Bezugssystem = 7;
    t.o().Meridianstreifen = 3;
    Bestimme_Meridianstreifen(t.k.core);
    EXPECT_EQ(t.o().Bezugssystem, 7);
    EXPECT_EQ(t.o().Meridianstreifen, 3);
    EXPECT_TRUE(t.k.koordinaten.aufrufe.empty());
}

TEST(Bestimme_Meridianstreifen, ShiftsTheCornerBackToDhdnWithTheDistrictRow) {
    // Only one word set at a time, 3.6 arc seconds = 0.001 degrees: the way
    // back negates it, so the corner (50, 10) moves by -0.001 in exactly the
    // coordinate the word belongs to. The row's text order (dB, dL, mB, mL,
    // Rot) differs from the shift's (dB, mB, dL, mL, Rot).
    struct Fall {
        const char* wort;
        double B, L;
    };
    // mL is a factor, so it takes 10 to 9.99. There is no row for mB: it scales the distance from
    // latitude 50, which is zero at this corner. Passing the row in its text order would put dL
    // into the mB place and leave the longitude at 10, failing the second case.
    const Fall faelle[] = {{"dB", 49.999, 10.0}, {"dL", 50.0, 9.999}, {"mL", 50.0, 10.0 * (1 - 0.001)}};
    for (const auto& f : faelle) {
        Teil t(32500000.0);  // ETRS 89: row 2
        Einstellungen& e = t.k.core.einstellungen;
        // Rows are numbered from 1 like the systems. All are cleared so that default parameters
        // cannot add to the one word under test.
        for (int z = 1; z <= 3; ++z) {
            e.Numbez_Tr_dB[z] = e.Numbez_Tr_dL[z] = e.Numbez_Tr_mB[z] = e.Numbez_Tr_mL[z] = e.Numbez_Tr_Rot[z] = 0;
        }
        if (std::string(f.wort) == "dB") e.Numbez_Tr_dB[2] = 3.6;
        if (std::string(f.wort) == "dL") e.Numbez_Tr_dL[2] = 3.6;
        if (std::string(f.wort) == "mL") e.Numbez_Tr_mL[2] = 3.6;
        // 99 arc seconds are 0.0275 degrees, far outside the tolerance, so use of the wrong row
        // cannot pass unnoticed.
        e.Numbez_Tr_dB[1] = 99;  // the DHDN row must not be used
        Bestimme_Meridianstreifen(t.k.core);
        EXPECT_NEAR(t.B_an_GEGGKO, f.B, 1e-12) << f.wort;
        EXPECT_NEAR(t.L_an_GEGGKO, f.L, 1e-12) << f.wort;
    }
}

TEST(Transformiere_Geographisch, ClosedForms) {
    // Arc seconds in a full circle divided by two pi, about 206264.8 per radian.
    constexpr double rho = 1296000 / 6.28318530717959;
    struct Fall {
        const char* warum;
        double dB, mB, dL, mL, Rot, B, L, soll_B, soll_L;
    };
    // Each row sets one parameter. A scale of 36 is 36 / 3600 = 0.01, so latitude 52 becomes 50 +
    // 2 x 1.01 = 52.02 and longitude 10 becomes 10.1. The rotation lowers the latitude by 10 x 2 /
    // rho, about 0.000097 degrees.
    const Fall faelle[] = {
        {"identity", 0, 0, 0, 0, 0, 51.3, 9.7, 51.3, 9.7},
        {"dB 3.6 adds 0.001 to the latitude", 3.6, 0, 0, 0, 0, 51.3, 9.7, 51.301, 9.7},
        {"dL 3.6 adds 0.001 to the longitude", 0, 0, 3.6, 0, 0, 51.3, 9.7, 51.3, 9.701},
        {"mB scales the distance from 50", 0, 36, 0, 0, 0, 52.0, 9.7, 50 + 2 * 1.01, 9.7},
        {"mL scales the longitude", 0, 0, 0, 36, 0, 51.0, 10.0, 51.0, 10.1},
        {"rotation at 50 degrees", 0, 0, 0, 0, 2.0, 50.0, 10.0, 50 - 10.0 * 2.0 / rho, 10.0},
    };
    for (const auto& f : faelle) {
        double B = 0, L = 0;
        Transformiere_Geographisch(f.dB, f.mB, f.dL, f.mL, f.Rot, f.B, f.L, B, L);
        EXPECT_NEAR(B, f.soll_B, 1e-12) << f.warum;
        EXPECT_NEAR(L, f.soll_L, 1e-12) << f.warum;
        // Outputs may be the inputs.
        double b = f.B, l = f.L;
        // Storing one result must not disturb the computation of the other, so the values must
        // equal the earlier ones exactly, without a tolerance.
        Transformiere_Geographisch(f.dB, f.mB, f.dL, f.mL, f.Rot, b, l, b, l);
        EXPECT_EQ(b, B) << f.warum;
        EXPECT_EQ(l, L) << f.warum;
    }
}

}  // namespace
}  // namespace kalmor
