// The content load of a network part end to end: a small part whose plan
// scale and sheet division are worked out by hand, and the sample files,
// with the fake printer and without a printer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dateibytes.h"
#include "kalmor/ausdehnung.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plotmassstab.h"

namespace kalmor {
namespace {

std::string Schreibe(const std::string& name, const std::string& inhalt) {
    const std::string pfad = testing::TempDir() + "ka_laden_" + name + ".dat";
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f << inhalt;
    return pfad;
}

void Oeffne(Core& core, const std::string& pfad) {
    core.programm.Graphikdatei_Pfad = pfad;
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(core));
    ASSERT_TRUE(Ermittle_Maxima(core));
}

// Three points without labels and without a plan scale: a TP and an AP(1)
// (2 mm signatures) 150 m apart, an AP of another kind (0.5 mm) 80 m north.
const char* const kKlein =
    "Netzteil Klein\r\n"
    "Objekte 0 1 0 0 0 1 3 1 0 1 -99 0 0 -99 0\r\n"
    "Punktsignatur 3512000.000 5714000.000 0 0 1 \"1\" 0.0 0.0\r\n"
    "Punktsignatur 3512150.000 5714000.000 1 0 1 \"2\" 0.0 0.0\r\n"
    "Punktsignatur 3512150.000 5714080.000 4 0 1 \"3\" 0.0 0.0\r\n";

// At the scale f the drawing is 150.02 f + 0.004 m wide and 80.02 f +
// 0.0025 m high on paper. Querformat without a printer (285.4 x 171.6 mm)
// first fits at 1:750 (1:500 is 0.304 m wide); Hochformat (181.2 x
// 272.7 mm) only at 1:1 000. So Querformat at 1:750, where the signatures are
// 1.5 m and 0.375 m in the world; the same with the fake printer's sheets
// (286 x 173 and 184.5 x 274.5 mm).
TEST(Lade_Netzteilinhalt, SmallPartGetsTheScaleAndDivisionWorkedOutByHand) {
    const std::string pfad = Schreibe("klein", kKlein);
    for (const bool drucker : {false, true}) {
        fakes::Testkern k;
        k.core.druckerzustand.Drucker_vorhanden = drucker;
        k.koordinaten.geggko = [](std::int32_t, double, double, std::int32_t& zone, double&, double&, std::int32_t,
                                  std::int32_t&) { zone = 4; };
        Oeffne(k.core, pfad);
        k.ui.aufrufe.clear();
        ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
        EXPECT_EQ(k.ui.aufrufe, (std::vector<std::string>{"setBusy 1"}));

        const Plotblock& b = k.core.netz.plotblock;
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1 / 750.0) << drucker;
        EXPECT_EQ(b.Ausrichtung, 2) << drucker;
        EXPECT_EQ(b.Heftrand, 1) << drucker;
        EXPECT_TRUE(b.Blatt_Auto);
        EXPECT_NEAR(b.Plotternull_R, 3511998.49, 1e-6);
        EXPECT_NEAR(b.Plotternull_H, 5713998.49, 1e-6);
        EXPECT_EQ(b.Blaetter_Rechts, 1);
        EXPECT_EQ(b.Blaetter_Hoch, 1);
        const Ausdehnung& a = k.core.layout.ausdehnung;
        EXPECT_NEAR(a.Rmax, 3512151.51, 1e-6);
        EXPECT_NEAR(a.Hmax, 5714080.385, 1e-6);
        EXPECT_EQ(k.core.netz.plotblock_alt.Ausrichtung_alt, 2);

        const Objektauswahl& o = k.core.teil.objektauswahl;
        EXPECT_EQ(o.Bezugssystem, 1);
        EXPECT_EQ(o.Bezug_Ellipsoid, 1);
        EXPECT_EQ(o.Bezug_Abbildung, 1);
        EXPECT_EQ(o.Meridianstreifen, 4);
        EXPECT_EQ(k.core.geo.Min_Rechtswert, 3512000.0);
        if (drucker) {
            EXPECT_GE(k.drucker.enddoc_aufrufe, 2);
        }
    }
}

TEST(Lade_Netzteilinhalt, SampleFileBothPartsWithAndWithoutPrinter) {
    for (const bool drucker : {false, true}) {
        fakes::Testkern k;
        k.core.druckerzustand.Drucker_vorhanden = drucker;
        Oeffne(k.core, Beispielkopie("ka_beispiel.dat").string());
        k.core.titelzeilen[2].setTitelText("vom Teil davor");

        // Nord: orientation known (Querformat, 1:2 500, 2 x 3 sheets given).
        ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
        const Plotblock& b = k.core.netz.plotblock;
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1 / 2500.0);
        EXPECT_EQ(b.Ausrichtung, 2);
        EXPECT_FALSE(b.Blatt_Auto);
        EXPECT_EQ(b.Blaetter_Rechts, 2);
        EXPECT_EQ(b.Blaetter_Hoch, 3);
        EXPECT_EQ(b.Plotternull_R, 3511800.0);
        EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "Lagenetz Nord");
        EXPECT_EQ(k.core.teil.objektauswahl.Bezugssystem, 1);  // zone 3
        EXPECT_GE(k.core.layout.Blaetter_Rechts_Auto, 1);

        // Süd: a given scale 1:1 000 and no orientation yet.
        k.core.netz.Aktuelles_Netzteil = 2;
        const Netzteil& sued = k.core.netz.netzteile[2];
        Plotblock& pb = k.core.netz.plotblock;
        pb.Grundrissfaktor = sued.Netzteil_Grundrissfaktor;
        pb.Ausrichtung = sued.Netzteil_Ausrichtung;
        pb.Heftrand = sued.Netzteil_Heftrand;
        pb.Legendenposition = sued.Netzteil_Legendenposition;
        pb.Blatt_Auto = sued.Netzteil_Blatt_Auto;
        pb.Blaetter_Rechts = sued.Netzteil_Blaetter_Rechts;
        pb.Blaetter_Hoch = sued.Netzteil_Blaetter_Hoch;
        pb.Plotternull_R = sued.Netzteil_Plotternull_R;
        pb.Plotternull_H = sued.Netzteil_Plotternull_H;
        ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
        EXPECT_DOUBLE_EQ(pb.Grundrissfaktor, 1 / 1000.0);
        EXPECT_TRUE(pb.Ausrichtung == 1 || pb.Ausrichtung == 2);
        EXPECT_TRUE(pb.Blatt_Auto);
        EXPECT_EQ(pb.Plotternull_R, k.core.layout.ausdehnung.Rmin);
        EXPECT_EQ(pb.Plotternull_H, k.core.layout.ausdehnung.Hmin);
        EXPECT_GE(pb.Blaetter_Rechts, 1);
        EXPECT_LE(pb.Blaetter_Rechts, 999);
    }
}

TEST(Lade_Netzteilinhalt, LargerSampleAutomaticScaleFitsOneSheet) {
    for (const bool drucker : {false, true}) {
        fakes::Testkern k;
        k.core.druckerzustand.Drucker_vorhanden = drucker;
        Oeffne(k.core, Beispielkopie("ka_netz.dat").string());
        ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
        const Plotblock& b = k.core.netz.plotblock;
        ASSERT_TRUE(b.Ausrichtung == 1 || b.Ausrichtung == 2);
        // The chosen scale is a listed one, the drawing fits one sheet at it
        // and not at the next larger scale of the list in that orientation.
        const auto& liste = k.core.layout.Massstabsliste;
        int index = -1;
        for (int i = 0; i <= Massstabsliste_Max; ++i) {
            Text n;
            double M = 0;
            Normiere_Massstabszahl(liste[static_cast<std::size_t>(i)], n, M);
            if (std::abs(1 / M - b.Grundrissfaktor) < 1e-15) index = i;
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(b.Blaetter_Rechts, 1);
        EXPECT_EQ(b.Blaetter_Hoch, 1);
        EXPECT_EQ(k.core.teil.objektauswahl.Bezugssystem, 1);  // zone 4
        if (index < Massstabsliste_Max) {
            Text n;
            double M = 0;
            Normiere_Massstabszahl(liste[static_cast<std::size_t>(index + 1)], n, M);
            k.core.netz.plotblock.Grundrissfaktor = 1 / M;
            Berechne_Zeichnungsausdehnung(k.core);
            const Ausdehnung& a = k.core.layout.ausdehnung;
            const Seitengeometrie& s = k.core.layout.seite;
            EXPECT_TRUE((a.Rmax - a.Rmin) / M > s.Blattbreite || (a.Hmax - a.Hmin) / M > s.Blatthoehe);
        }
    }
}

TEST(Lade_Netzteilinhalt, MissingCopyGivesAnEmptyPartWithASoundLayout) {
    fakes::Testkern k;
    Oeffne(k.core, Beispielkopie("ka_beispiel.dat").string());
    k.core.programm.Graphikdatei_Pfad = testing::TempDir() + "ka_laden_nicht_da.dat";
    EXPECT_FALSE(Lade_Netzteilinhalt(k.core));
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 0u);
    EXPECT_EQ(k.core.teil.objektauswahl.Bezugssystem, -99);
    // Part Nord's given layout stays; the extent is the 5 m square.
    const Plotblock& b = k.core.netz.plotblock;
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1 / 2500.0);
    EXPECT_EQ(b.Blaetter_Rechts, 2);
    EXPECT_EQ(k.core.layout.ausdehnung.Rmax, 2.5);
    EXPECT_TRUE(k.koordinaten.aufrufe.empty());
}

TEST(Lade_Netzteilinhalt, TitleThreeWithoutTitleTwoClearsTwo) {
    const std::string pfad = Schreibe("titel", "Netzteil A\r\nTitel3 nur drei\r\n");
    fakes::Testkern k;
    Oeffne(k.core, pfad);
    k.core.titelzeilen[2].setTitelText("alt");
    k.core.titelzeilen[4].setTitelText("alt");
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "");
    EXPECT_EQ(k.core.titelzeilen[3].getTitelText(), "nur drei");
    EXPECT_EQ(k.core.titelzeilen[4].getTitelText(), "");
    // Nothing to draw: the 5 m square about zero, at 1:100.
    EXPECT_EQ(k.core.netz.plotblock.Grundrissfaktor, 0.01);
    EXPECT_EQ(k.core.layout.ausdehnung.Rmin, -2.5);
}

TEST(Lade_Netzteilinhalt, ShortObjekteLineLeavesEverySwitchAtItsDefaultButTheReferenceSystem) {
    // Thirteen fields: no switch is taken from the line.
    const std::string pfad = Schreibe("objekte",
                                      "Netzteil A\r\n"
                                      "Objekte 0 0 5 1 3 2 5 2 1 3 2 4\r\n"
                                      "Punktsignatur 3512000.000 5714000.000 0 0 1 \"1\" 0.0 0.0\r\n");
    fakes::Testkern k;
    k.koordinaten.geggko = [](std::int32_t, double, double, std::int32_t& zone, double&, double&, std::int32_t,
                              std::int32_t&) { zone = 4; };
    Oeffne(k.core, pfad);
    // Switches of the part read before, none of them a default.
    Objektauswahl& o = k.core.teil.objektauswahl;
    o = Objektauswahl{0, 0, 4, true, 3, 2, 5, 2, true, 3, 3, 5, 2, 7, true, 1, 1};
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));

    // The defaults of the switches; the reference system is settled from the
    // data in zone 3 (DHDN on Bessel with Gauss-Krueger strips) and the strip
    // is the library's.
    const Objektauswahl soll{1, 1, 0, false, 1, 1, 3, 1, false, 1, 1, 1, 1, 4, false, 0, 0};
    EXPECT_EQ(o, soll);
}

TEST(Lade_Netzteilinhalt, EveryLoadReadsThePartAgainFromTheFile) {
    const std::string pfad = Schreibe("zweimal",
                                      "Netzteil A\r\n"
                                      "Titel2 erster Stand\r\n"
                                      "Punktsignatur 3512000.000 5714000.000 0 0 1 \"1\" 0.0 0.0\r\n");
    fakes::Testkern k;
    Oeffne(k.core, pfad);
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
    ASSERT_EQ(k.core.teil.Anzahl_Punkte(), 1u);

    // What the first load left in memory does not survive the second one.
    k.core.teil.objektauswahl.Beobachtungsart = 3;
    k.core.titelzeilen[2].setTitelText("im Speicher");
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
    EXPECT_EQ(k.core.teil.objektauswahl.Beobachtungsart, 1);
    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "erster Stand");
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 1u);

    // The outside program rewrites the file: the next load finds the new part.
    Schreibe("zweimal",
             "Netzteil A\r\n"
             "Titel2 zweiter Stand, l\xE4nger\r\n"
             "Punktsignatur 3512000.000 5714000.000 0 0 1 \"1\" 0.0 0.0\r\n"
             "Punktsignatur 3512100.000 5714000.000 0 0 1 \"2\" 0.0 0.0\r\n");
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "zweiter Stand, l\xE4nger");
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 2u);
}

}  // namespace
}  // namespace kalmor
