// The map-sheet and kilometre-square grids over a stand-in library whose
// projection is a closed form (easting = zone x 10^6 + 10^4 x longitude,
// northing = 10^5 x latitude), so every node, name and count of the examples
// can be worked out by hand.
#include "kalmor/numbezirksgitter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kalmor/datumsverschiebung.h"
#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

// One degree is 10 000 units east and 100 000 north, so a TK 25 sheet of 10' by 6' measures about
// 1666.67 by 10 000 units.
constexpr double kR_je_Grad = 1e4;
constexpr double kH_je_Grad = 1e5;

// The same closed form in every slot: with the DHDN row (all zeros) the
// corner of a window comes back unchanged through the grid.
void Lineare_Bibliothek(fakes::FakeCoordLib& lib) {
    // The system number is ignored and the error argument stays as the caller set it. The zone is
    // only read, so the caller must pass the right one: with zone 2, R = 2070500 gives L = 7.05.
    lib.gkggeg = [](std::int32_t, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t,
                    std::int32_t&) {
        L = (R - zone * 1e6) / kR_je_Grad;
        B = H / kH_je_Grad;
    };
    // Exact inverse of the slot above for the same zone. A corner taken to degrees and back
    // returns to its place, apart from rounding.
    lib.geggko = [](std::int32_t, double B, double L, std::int32_t& zone, double& R, double& H, std::int32_t,
                    std::int32_t&) {
        R = zone * 1e6 + L * kR_je_Grad;
        H = B * kH_je_Grad;
    };
}

// A test core with everything the grid builders need before they do any work: a library, a
// reference system with a parameter row, a strip and loaded data. Tests then spoil one of these to
// see a builder stop.
struct Gitterkern : fakes::Testkern {
    explicit Gitterkern(std::int32_t Gitterart, std::int32_t zone = 2) {
        Lineare_Bibliothek(koordinaten);
        auto& a = core.teil.objektauswahl;
        a.Gitterart = Gitterart;
        a.Bezugssystem = 1;  // DHDN: the district row is all zeros
        a.Bezug_Ellipsoid = 1;
        a.Bezug_Abbildung = 1;
        a.Meridianstreifen = zone;
        // Any value other than kMin_Koordinate_Start counts as loaded data here; the builders are
        // expected to do nothing while that start value stands.
        core.geo.Min_Rechtswert = zone * 1e6 + 12345;
    }
    // A window given in degrees of the closed form.
    void Blattschnitt_Grad(double west, double sued, double ost, double nord) {
        // The zone is read from the core at the call, so a strip changed after construction moves
        // the window too. In zone 2, 7.05° E and 52.41° N become 2070500 and 5241000.
        const double z = core.teil.objektauswahl.Meridianstreifen * 1e6;
        Bilde_Blattschnitt(core, z + west * kR_je_Grad, sued * kH_je_Grad, z + ost * kR_je_Grad, nord * kH_je_Grad);
    }
    // Nodes count from 1, northwards first and then eastwards: n = (row - 1) x Gitter_Spalten +
    // position. A row is thus a line of constant easting or longitude, and Gitter_Spalten is the
    // number of nodes along it.
    const Gitterknoten& knoten(std::size_t n) const { return core.gitter.knoten[n]; }
};

// ------------------------------------------------------------- map sheets

TEST(Bilde_Blattschnitt, TK25WindowGivesTheRangesAndNodesOfTheExample) {
    Gitterkern k(1);
    // Edges become sheet indices, longitude x 6 and latitude x 10 rounded down, with one sheet
    // added on each side. West 42.3 gives 42 - 1 = 41, east 43.5 gives 43 + 1 = 44, south 524.1
    // gives 523 and north 525.2 gives 526.
    k.Blattschnitt_Grad(7.05, 52.41, 7.25, 52.52);
    const auto& g = k.core.gitter;
    EXPECT_EQ(g.Gitter_Zeilen, 4U);  // j 41 .. 44
    EXPECT_EQ(g.Gitter_Spalten, 4U);  // i 523 .. 526
    ASSERT_EQ(g.knoten.Anzahl(), 16U);
    EXPECT_FALSE(g.Gitter_zu_gross);
    // Node 1 at 52°18' N, 6°50' E.
    EXPECT_NEAR(k.knoten(1).Gitter_R, 2e6 + (6 + 50.0 / 60) * kR_je_Grad, 1e-6);
    EXPECT_NEAR(k.knoten(1).Gitter_H, 52.3 * kH_je_Grad, 1e-6);
    // Node 2 is its northern neighbour, node 5 its eastern.
    EXPECT_NEAR(k.knoten(2).Gitter_H, 52.4 * kH_je_Grad, 1e-6);
    EXPECT_NEAR(k.knoten(5).Gitter_R, 2e6 + 7.0 * kR_je_Grad, 1e-6);
    // 52°30' N, 7°00' E is i = 525, j = 42: row 2, position 3.
    EXPECT_EQ(k.knoten(7).Gitter_Name, "3408");
    EXPECT_EQ(k.knoten(7).Gitter_Infotext, " 3407 | 3408 \r\n  3507 | 3508 ");
    // Every node has its hidden, disabled label.
    EXPECT_EQ(g.Anzahl_Gitterlabels, 16U);
    EXPECT_FALSE(g.lbl_nubez[16].Visible);
    EXPECT_FALSE(g.lbl_nubez[16].Enabled);
}

TEST(Bilde_Blattschnitt, TK50AndTK100CarryTheirPrefix) {
    Gitterkern k50(4);
    // A TK 50 sheet spans 20' by 12', so the indices are longitude x 3 and latitude x 5. The
    // number is that of the TK 25 sheet at the same south-west corner: i = 2 x 262 = 524 gives 35,
    // j = 2 x 22 = 44 gives 10. Neighbours differ by 2.
    k50.Blattschnitt_Grad(7.34, 52.41, 7.36, 52.42);  // j 21 .. 23, i 261 .. 263
    ASSERT_EQ(k50.core.gitter.Gitter_Spalten, 3U);
    // 52°24' N, 7°20' E: i = 262, j = 22, row 2, position 2.
    EXPECT_EQ(k50.knoten(5).Gitter_Name, "L 3510");
    EXPECT_EQ(k50.knoten(5).Gitter_Infotext, " L 3508 | L 3510 \r\n  L 3708 | L 3710 ");

    Gitterkern k100(5);
    // With 40' by 24' the factor is 4: 4 x 131 = 524 and 4 x 11 = 44, the same corner as in the TK
    // 50 case and hence the same digits. Neighbours differ by 4.
    k100.Blattschnitt_Grad(7.34, 52.41, 7.36, 52.42);  // j 10 .. 12, i 130 .. 132
    // i = 131 (52°24'), j = 11 (7°20'): rows 3, 7, ..., columns 2, 6, ...
    EXPECT_EQ(k100.knoten(5).Gitter_Name, "C 3510");
    EXPECT_EQ(k100.knoten(5).Gitter_Infotext, " C 3506 | C 3510 \r\n  C 3906 | C 3910 ");
}

TEST(Bilde_Blattschnitt, PiecesEndAtTheBordersOfTheNumberingArea) {
    struct Fall {
        // Counted in TK 25 steps from the equator or from Greenwich, 6' for a row and 10' for a
        // column: 460 x 6' = 46°00'. Both pieces must fit two digits, and beyond 00 to 99 they
        // become two dots.
        long long index;
        bool zeile;
        const char* stueck;
    };
    const Fall faelle[] = {
        {460, true, "99"},   // 46°00'
        {459, true, ".."},   // 45°54'
        {559, true, "00"},   // 55°54'
        {560, true, ".."},   // 56°00'
        {525, true, "34"},
        {34, false, "00"},   // 5°40'
        {33, false, ".."},   // 5°30'
        {133, false, "99"},  // 22°10'
        {134, false, ".."},  // 22°20'
        {42, false, "08"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(f.zeile ? Blattzeilenstueck(f.index, 1) : Blattspaltenstueck(f.index, 1), f.stueck) << f.index;
    }
}

TEST(Bilde_Blattschnitt, NodesOutsideTheAreaStayNamelessButGetTheirLabel) {
    Gitterkern k(1);
    // Here j is 17 to 19 and i is 599 to 601, so both pieces are out for every node. The name is
    // then empty, not four dots.
    k.Blattschnitt_Grad(3.01, 60.01, 3.02, 60.02);  // west of 5°40' and north of 56°
    ASSERT_GT(k.core.gitter.knoten.Anzahl(), 0U);
    for (const auto& kn : k.core.gitter.knoten) {
        EXPECT_EQ(kn.Gitter_Name, "");
        EXPECT_EQ(kn.Gitter_Infotext, "");
    }
    EXPECT_EQ(k.core.gitter.Anzahl_Gitterlabels, k.core.gitter.knoten.Anzahl());

    // At 56°06' only the column piece is left; the south neighbours are out too.
    Gitterkern n(1);
    // One valid piece is enough to keep a name: j = 42 still gives 08, while 561 and its southern
    // neighbour 560 both lie above the last row index 559.
    n.Blattschnitt_Grad(7.01, 56.11, 7.02, 56.12);  // i 560 .. 562, j 41 .. 43
    EXPECT_EQ(n.knoten(5).Gitter_Name, "..08");   // i = 561, j = 42
    EXPECT_EQ(n.knoten(5).Gitter_Infotext, " ..07 | ..08 \r\n  ..07 | ..08 ");
}

TEST(Bilde_Blattschnitt, BuildsNothingWithoutReferenceSystemDataOrLibrary) {
    struct Fall {
        const char* name;
        std::int32_t Bezugssystem;
        double Min_Rechtswert;
        bool bibliothek;
    };
    const Fall faelle[] = {
        {"lokales System", 0, 2012345, true},
        {"nicht bestimmt", -99, 2012345, true},
        {"keine Daten", 1, kMin_Koordinate_Start, true},
        {"keine Bibliothek", 1, 2012345, false},
        {"Bezugssystem aus der Datei ohne Zeile", 7, 2012345, true},
    };
    // Each case breaks one precondition and leaves the others intact, and both builders have to
    // respect it.
    for (const auto& f : faelle) {
        Gitterkern k(1);
        k.core.teil.objektauswahl.Bezugssystem = f.Bezugssystem;
        k.core.geo.Min_Rechtswert = f.Min_Rechtswert;
        k.koordinaten.vorhanden = f.bibliothek;
        k.Blattschnitt_Grad(7.05, 52.41, 7.25, 52.52);
        Bilde_Kilometerquadrate(k.core, 2546300, 5650100, 2548700, 5651900);
        EXPECT_EQ(k.core.gitter.Gitter_Zeilen, 0U) << f.name;
        EXPECT_EQ(k.core.gitter.knoten.Anzahl(), 0U) << f.name;
        EXPECT_EQ(k.core.gitter.Anzahl_Gitterlabels, 0U) << f.name;
        // The checks must come before the first library call, so not even a DEFSYSTEM may be
        // recorded.
        EXPECT_TRUE(k.koordinaten.aufrufe.empty()) << f.name;
    }
}

TEST(Bilde_Blattschnitt, AWindowZoomedFarOutBuildsNothingAndCallsNoConversionPerNode) {
    Gitterkern k(1);
    // 0° .. 80° E and 0° .. 80° N: about 480 x 800 TK 25 sheets.
    k.Blattschnitt_Grad(0.5, 0.5, 80, 80);
    EXPECT_EQ(k.core.gitter.knoten.Anzahl(), 0U);
    EXPECT_TRUE(k.core.gitter.Gitter_zu_gross);
    EXPECT_LE(k.koordinaten.aufrufe.size(), 5U);  // DEFSYSTEM and the four corners
}

TEST(Bilde_Blattschnitt, CornersTheLibraryCannotConvertBuildNothing) {
    // A slot that was never defined: the library writes no output at all.
    Gitterkern stumm(1);
    // Only the error number is set; B and L keep whatever the caller put there. Such values must
    // not be taken for a corner.
    stumm.koordinaten.gkggeg = [](std::int32_t, double, double, std::int32_t&, double&, double&, std::int32_t,
                                  std::int32_t& fehler) { fehler = 1; };
    stumm.Blattschnitt_Grad(7.05, 52.41, 7.25, 52.52);
    Bilde_Kilometerquadrate(stumm.core, 2546300, 5650100, 2548700, 5651900);
    EXPECT_EQ(stumm.core.gitter.knoten.Anzahl(), 0U);

    // Absurd or inverted windows.
    for (const auto& w : {std::array<double, 4>{1e300, 1e300, -1e300, -1e300},
                          std::array<double, 4>{2090000, 5300000, 2070000, 5241000},
                          std::array<double, 4>{2e6, 0, 2e6 + 1e17, 1e17}}) {
        // The first two windows have west beyond east and south beyond north, the second with
        // plausible coordinates. The third is in order but so wide that its sheet count, about 6 x
        // 10^26, would not fit a 64-bit integer.
        Gitterkern k(1);
        Bilde_Blattschnitt(k.core, w[0], w[1], w[2], w[3]);
        Bilde_Kilometerquadrate(k.core, w[0], w[1], w[2], w[3]);
        EXPECT_EQ(k.core.gitter.knoten.Anzahl(), 0U);
    }
}

TEST(Bilde_Blattschnitt, TheDatumShiftTakesCornersBackAndNodesForward) {
    // ETRS 89 row with only dB = 3.6": sheets lie 0.001° further north in the
    // data than in DHDN.
    Gitterkern k(1);
    auto& a = k.core.teil.objektauswahl;
    a.Bezugssystem = 2;
    k.core.einstellungen.Numbez_Tr_dB[2] = 3.6;
    // The other terms are set to zero so that only the latitude moves and the expected values stay
    // exact.
    k.core.einstellungen.Numbez_Tr_dL[2] = 0;
    k.core.einstellungen.Numbez_Tr_mB[2] = 0;
    k.core.einstellungen.Numbez_Tr_mL[2] = 0;
    k.core.einstellungen.Numbez_Tr_Rot[2] = 0;
    // South edge 52.5005° in the data is 52.4995° in DHDN: i starts at 523.
    k.Blattschnitt_Grad(7.05, 52.5005, 7.25, 52.52);
    ASSERT_EQ(k.core.gitter.Gitter_Spalten, 4U);  // i 523 .. 526
    // The forward direction: corner i = 523 at 52.3° in DHDN is drawn at 52.301° in the data.
    EXPECT_NEAR(k.knoten(1).Gitter_H, 52.301 * kH_je_Grad, 1e-6);
}

// ------------------------------------------------------ kilometre squares

TEST(Bilde_Kilometerquadrate, WindowOfTheExampleGivesRangesAndNodes) {
    Gitterkern k(2);
    // The edges are rounded outwards to whole kilometres, 2546.3 to 2546 and 2548.7 to 2549,
    // without the extra ring that the map sheets get. With three positions per row, node 4 is the
    // eastern neighbour of node 1.
    Bilde_Kilometerquadrate(k.core, 2546300, 5650100, 2548700, 5651900);
    const auto& g = k.core.gitter;
    EXPECT_EQ(g.Gitter_Zeilen, 4U);   // E 2546 .. 2549
    EXPECT_EQ(g.Gitter_Spalten, 3U);  // N 5650 .. 5652
    ASSERT_EQ(g.knoten.Anzahl(), 12U);
    EXPECT_NEAR(k.knoten(1).Gitter_R, 2546000, 1e-6);
    EXPECT_NEAR(k.knoten(1).Gitter_H, 5650000, 1e-6);
    EXPECT_NEAR(k.knoten(4).Gitter_R, 2547000, 1e-6);
    EXPECT_NEAR(k.knoten(4).Gitter_H, 5650000, 1e-6);
    EXPECT_EQ(k.knoten(1).Gitter_Name, "25465650");
    EXPECT_EQ(k.knoten(1).Gitter_Infotext, " 25455650 | 25465650 \r\n  25455649 | 25465649 ");
    EXPECT_EQ(g.Anzahl_Gitterlabels, 12U);
    // Both systems have to be defined before the first conversion uses them.
    EXPECT_EQ(k.koordinaten.aufrufe.front(), "DEFSYSTEM 1 1 1");
    EXPECT_EQ(k.koordinaten.aufrufe[1], "DEFSYSTEM 2 1 1");
}

// Only the info text changes its order; the name stays easting then northing. For E = 2545, N =
// 5650 the text is 25, 56, 45, 50. At E = 2600 the western neighbour is 2599, so its hundreds drop
// to 25 as well.
TEST(Bilde_Kilometerquadrate, ALKWritesHundredsFirst) {
    struct Fall {
        double west, sued;
        std::int32_t zone;
        const char* name;
        const char* info;
    };
    const Fall faelle[] = {
        {2546300, 5650100, 2, "25465650", " 25564550 | 25564650 \r\n  25564549 | 25564649 "},
        {2600300, 5650100, 2, "26005650", " 25569950 | 26560050 \r\n  25569949 | 26560049 "},
        {1000.5, 5650100, 0, "00015650", " 00560050 | 00560150 \r\n  00560049 | 00560149 "},
    };
    for (const auto& f : faelle) {
        Gitterkern k(3, f.zone);
        Bilde_Kilometerquadrate(k.core, f.west, f.sued, f.west + 100, f.sued + 100);
        EXPECT_EQ(k.knoten(1).Gitter_Name, f.name);
        EXPECT_EQ(k.knoten(1).Gitter_Infotext, f.info);
    }
    // QRL at E = 1: the western neighbour is written with E = 0.
    Gitterkern q(2, 0);
    Bilde_Kilometerquadrate(q.core, 1000.5, 5650100, 1100, 5650200);
    EXPECT_EQ(q.knoten(1).Gitter_Infotext, " 00005650 | 00015650 \r\n  00005649 | 00015649 ");
}

TEST(Bilde_Kilometerquadrate, StripTenAndAboveGivesNodesWithoutNames) {
    Gitterkern k(2, 10);
    // E = 10500 has five digits and does not fit the four-digit half of a name. The 3 x 3 nodes
    // are still built, so the lines can be drawn.
    Bilde_Kilometerquadrate(k.core, 10500300, 5650100, 10501700, 5651900);
    ASSERT_EQ(k.core.gitter.knoten.Anzahl(), 9U);
    for (const auto& kn : k.core.gitter.knoten) EXPECT_EQ(kn.Gitter_Name, "");
}

TEST(Bilde_Kilometerquadrate, NothingSouthOfTheEquatorOrWithoutStrip) {
    Gitterkern sued(2);
    Bilde_Kilometerquadrate(sued.core, 2546300, -100, 2548700, 1900);
    EXPECT_EQ(sued.core.gitter.knoten.Anzahl(), 0U);

    Gitterkern ohne(2);
    // Set after construction, because the constructor also derives Min_Rechtswert from the strip;
    // this way the missing strip is the only thing that differs.
    ohne.core.teil.objektauswahl.Meridianstreifen = -99;
    Bilde_Kilometerquadrate(ohne.core, 2546300, 5650100, 2548700, 5651900);
    EXPECT_EQ(ohne.core.gitter.knoten.Anzahl(), 0U);
}

TEST(Bilde_Kilometerquadrate, NamesAndLabelsEndAt32767Nodes) {
    struct Fall {
        double ost, nord;  // with west 3500000.5, south 5600000.5
        std::size_t knoten;
        bool zu_gross;
    };
    const Fall faelle[] = {
        {3649500, 5815500, 151U * 217U, false},  // 32767
        {3626500, 5854500, 128U * 256U, true},   // 32768
    };
    // Two limits apply. Up to 32767 nodes everything is built: 3500 to 3650 by 5600 to 5816 is 151
    // x 217. One node more and names and labels are dropped, but positions remain.
    for (const auto& f : faelle) {
        Gitterkern k(2, 3);
        Bilde_Kilometerquadrate(k.core, 3500000.5, 5600000.5, f.ost, f.nord);
        const auto& g = k.core.gitter;
        ASSERT_EQ(g.knoten.Anzahl(), f.knoten);
        EXPECT_EQ(g.Gitter_zu_gross, f.zu_gross);
        EXPECT_EQ(g.Anzahl_Gitterlabels, f.zu_gross ? 0U : f.knoten);
        EXPECT_EQ(g.knoten[1].Gitter_Name.empty(), f.zu_gross);
        // Positions are there either way, so the edges can be drawn.
        EXPECT_NEAR(g.knoten[f.knoten].Gitter_R, f.ost + 1000 - 500, 1e-6);
    }
    // Past the node bound nothing is built.
    Gitterkern k(2, 3);
    // About 500 x 1000 squares, some half a million nodes, exceed the second limit, so the
    // positions are left out too.
    Bilde_Kilometerquadrate(k.core, 3500000.5, 5000000.5, 4000000, 6000000);
    EXPECT_EQ(k.core.gitter.knoten.Anzahl(), 0U);
    EXPECT_TRUE(k.core.gitter.Gitter_zu_gross);
}

TEST(Bilde_Kilometerquadrate, ASecondSmallerBuildLoadsNoNewLabel) {
    Gitterkern k(2);
    Bilde_Kilometerquadrate(k.core, 2546300, 5650100, 2548700, 5651900);
    Setze_Gittertabelle_zurueck(k.core.gitter);
    Verberge_Blattbeschriftungen(k.core.gitter);
    // This window needs 2 x 2 nodes. The labels outlive the reset of the table and are used again,
    // so their count stays at the largest number needed so far.
    Bilde_Kilometerquadrate(k.core, 2546300, 5650100, 2546700, 5650900);
    EXPECT_EQ(k.core.gitter.knoten.Anzahl(), 4U);
    EXPECT_EQ(k.core.gitter.Anzahl_Gitterlabels, 12U);
}

// ------------------------------------------------------------ datum shift

TEST(Transformiere_Geographisch, FollowsTheClosedForm) {
    // Arc seconds per radian, about 206264.8; it turns Rot into a plain factor.
    constexpr double rho = 1296000.0 / 6.28318530717959;
    struct Fall {
        double dB, mB, dL, mL, Rot, B, L, B_neu, L_neu;
    };
    // Each row after the first sets one parameter. Latitude is scaled about 50°, so 52° with 3.6
    // gives 50 + 2 x 1.001; longitude is scaled about 0°, so 10° with 36 gives 10.1. The rotation
    // case uses B = 50 so that the longitude stays put.
    const Fall faelle[] = {
        {0, 0, 0, 0, 0, 52.5, 7.25, 52.5, 7.25},
        {3.6, 0, 0, 0, 0, 52.5, 7.25, 52.501, 7.25},
        {0, 0, 36, 0, 0, 52.5, 7.25, 52.5, 7.26},
        {0, 3.6, 0, 0, 0, 52.0, 7.25, 50 + 2 * 1.001, 7.25},
        {0, 0, 0, 36, 0, 52.0, 10.0, 52.0, 10.1},
        {0, 0, 0, 0, 2, 50.0, 8.0, 50.0 - 8.0 * 2 / rho, 8.0},
    };
    for (const auto& f : faelle) {
        double B = f.B, L = f.L;
        // The same variables are input and output, so the longitude must be computed from the old
        // latitude. With the new one, the rotation case would be off by about 7.5e-10, far above
        // the tolerance.
        Transformiere_Geographisch(f.dB, f.mB, f.dL, f.mL, f.Rot, B, L, B, L);
        EXPECT_NEAR(B, f.B_neu, 1e-12);
        EXPECT_NEAR(L, f.L_neu, 1e-12);
    }
}

}  // namespace
}  // namespace kalmor
