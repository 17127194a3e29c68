// Plan scale and sheet layout, with values worked out by hand.
//
// Without a printer the raw sheet is 196.7 x 285.2 mm (Hochformat) or
// 286.4 x 198.6 mm (Querformat); the usable sheet loses the binding strip
// (15 mm), 0.5 mm on the other side and 12 mm at the bottom:
// Hochformat with the strip at the left 181.2 x 272.7 mm, Querformat with the
// strip at the top 285.4 x 171.6 mm. Drawings here are bare points without
// signatures or end dots, so their extent is their box plus 0.01 m per side.
#include <gtest/gtest.h>

#include <cmath>

#include "kalmor/ausdehnung.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/plotmassstab.h"

namespace kalmor {
namespace {

constexpr double R0 = 3500000;
constexpr double H0 = 5600000;

TEST(Normiere_Massstabszahl, Tabelle) {
    const struct {
        const char* ein;
        const char* text;
        double zahl;
    } faelle[] = {
        {"25 000", "25 000", 25000},
        {"  2 5  0 00  ", "25 000", 25000},
        {"5000000", "5 000 000", 5000000},
        {"100", "100", 100},
        {"1000", "1 000", 1000},
        {"1234567890", "1 234 567 890", 1234567890},
        {"", "0", 0},
        {"abc", "0", 0},
        {"-100", "- 100", -100},
        {"1 250,4", "1 250", 1250.4},
    };
    for (const auto& f : faelle) {
        Text t = "alt";
        double z = -1;
        Normiere_Massstabszahl(f.ein, t, z);
        EXPECT_EQ(t, f.text) << '"' << f.ein << '"';
        EXPECT_DOUBLE_EQ(z, f.zahl) << '"' << f.ein << '"';
    }
}

TEST(Massstabsliste, TheTwentyFiveScalesSmallestFirst) {
    fakes::Testkern k;
    k.core.layout.Massstabsliste.clear();
    Fuelle_Massstabsliste(k.core);
    const auto& l = k.core.layout.Massstabsliste;
    ASSERT_EQ(l.size(), 25u);
    EXPECT_EQ(l[0], "5 000 000");
    EXPECT_EQ(l[10], "25 000");
    EXPECT_EQ(l[18], "1 200");
    EXPECT_EQ(l[Massstabsliste_Max], "100");
    // Every entry is already in its normalised form, and the scales grow.
    double vorher = 1e300;
    for (const Text& t : l) {
        Text n;
        double M = 0;
        Normiere_Massstabszahl(t, n, M);
        EXPECT_EQ(n, t);
        EXPECT_LT(M, vorher);
        vorher = M;
    }
}

TEST(Blattanzahl, SheetCountRule) {
    const struct {
        double d, f, b;
        std::int32_t soll;
        bool begrenzt;
    } faelle[] = {
        {4, 0.5, 2, 2, false},       // exactly one sheet wide: Fix(1) + 1
        {3.9, 0.5, 2, 1, false},
        {0, 0.5, 2, 1, false},
        {-100, 0.5, 2, 1, false},    // origin east of the drawing
        {1997, 1, 2, 999, false},    // 998.5 -> 999
        {1998, 1, 2, 999, true},     // 999 + 1 is cut
        {1e12, 1, 2, 999, true},     // far beyond 16 bits
        {1e300, 1e10, 1e-300, 999, true},
        {std::nan(""), 1, 2, 1, false},
    };
    for (const auto& f : faelle) {
        bool begrenzt = false;
        EXPECT_EQ(Blattanzahl(f.d, f.f, f.b, begrenzt), f.soll) << f.d;
        EXPECT_EQ(begrenzt, f.begrenzt) << f.d;
    }
}

TEST(Blattanzahl, WholeMultiplesOfTheSheetCountInEveryBuild) {
    // An extent ending exactly k sheets east of the origin needs k + 1 sheets
    // and fits k sheets; one ending a millionth of a sheet short needs k. The
    // far edge is built as the callers build it, from large coordinates at
    // every listed scale, for the usable sheets without a printer.
    const double M_liste[] = {5000000, 2500000, 2000000, 1250000, 1000000, 500000, 250000,
                              200000,  100000,  50000,   25000,   20000,   10000,  5000,
                              2500,    2000,    1500,    1250,    1000,    750,    500,
                              250,     200,     100};
    for (const double M : M_liste) {
        const double f = 1 / M;
        for (const double b : {0.1812, 0.2727, 0.2854, 0.1716, 0.1962}) {
            for (const double null : {0.0, 3500000.0, 5600000.0, 32500000.0}) {
                for (int k = 1; k <= 4; ++k) {
                    for (const double rand : {null + k * b / f, null + k * b * M}) {
                        bool begrenzt = false;
                        EXPECT_EQ(Blattanzahl(rand - null, f, b, begrenzt), k + 1) << M << " " << b << " " << k;
                        EXPECT_EQ(Blattquotient(rand - null, f, b), k) << M << " " << b << " " << k;
                        const double knapp = rand - 1e-6 * b * M;
                        EXPECT_EQ(Blattanzahl(knapp - null, f, b, begrenzt), k) << M << " " << b << " " << k;
                    }
                }
            }
        }
    }
}

TEST(Bestimme_Blattgroesse, WithoutPrinter) {
    const struct {
        std::int32_t Ausrichtung, Heftrand;
        double breite, hoehe, links, oben;
    } faelle[] = {
        {1, 2, 0.1812, 0.2727, 0.015, 0.0005},
        {2, 1, 0.2854, 0.1716, 0.0005, 0.015},
        {1, 0, 0.1957, 0.2727, 0.0005, 0.0005},
        {2, 7, 0.2854, 0.1861, 0.0005, 0.0005},
        {-99, 2, 0.1812, 0.2727, 0.015, 0.0005},  // not yet settled: the portrait sheet
    };
    for (const auto& f : faelle) {
        fakes::Testkern k;
        k.core.netz.plotblock.Ausrichtung = f.Ausrichtung;
        k.core.netz.plotblock.Heftrand = f.Heftrand;
        Bestimme_Blattgroesse(k.core);
        const Seitengeometrie& s = k.core.layout.seite;
        EXPECT_NEAR(s.Blattbreite, f.breite, 1e-12);
        EXPECT_NEAR(s.Blatthoehe, f.hoehe, 1e-12);
        EXPECT_EQ(s.Rand_links, f.links);
        EXPECT_EQ(s.Rand_oben, f.oben);
        EXPECT_EQ(s.Rand_rechts, 0.0005);
        EXPECT_EQ(s.Rand_unten, 0.012);
        EXPECT_TRUE(k.drucker.aufrufe.empty());
    }
}

TEST(Bestimme_Blattgroesse, WithPrinterTakesItsAreaAndItsAnswer) {
    fakes::Testkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;  // printable area 200 x 287 mm portrait
    k.core.netz.plotblock.Ausrichtung = 2;
    k.core.netz.plotblock.Heftrand = 1;
    Bestimme_Blattgroesse(k.core);
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.287 - 0.001, 1e-9);
    EXPECT_NEAR(k.core.layout.seite.Blatthoehe, 0.200 - 0.027, 1e-9);

    k.drucker.kann_querformat = false;  // keeps portrait
    k.drucker.ausrichtung = 1;
    k.core.netz.plotblock.Ausrichtung = 2;
    Bestimme_Blattgroesse(k.core);
    EXPECT_EQ(k.core.netz.plotblock.Ausrichtung, 1);
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.200 - 0.001, 1e-9);
}

struct Teil : fakes::Testkern {
    Teil() {
        Objektauswahl& o = core.teil.objektauswahl;
        o.Lageart = 0;
        o.Hoehenart = 0;
        o.Gitterart = 0;
        o.Mit_Punktbezeichnungen = 0;
        o.Mit_Punktsignaturen = 0;
        core.einstellungen.Endpunktradius_plo = 0;
    }
    void punkt(double R, double H) {
        Punkt p;
        p.Punkt_R = R;
        p.Punkt_H = H;
        core.teil.punkte.anfuegen(p);
    }
    // A drawing of w x h metres (plus the margins).
    void rechteck(double w, double h) {
        punkt(R0, H0);
        punkt(R0 + w, H0 + h);
    }
    Plotblock& b() { return core.netz.plotblock; }
};

TEST(Bestimme_Plotmassstab, SmallDrawingFitsBothAtOneToHundredAndGoesPortrait) {
    Teil t;
    t.core.teil.objektauswahl.Mit_Punktsignaturen = 1;
    t.punkt(R0, H0);
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(t.b().Grundrissfaktor, 0.01);
    EXPECT_EQ(t.b().Ausrichtung, 1);
    EXPECT_EQ(t.b().Heftrand, 2);
    EXPECT_TRUE(t.b().Blatt_Auto);
    EXPECT_EQ(t.b().Plotternull_R, R0 - 2.5);
    EXPECT_EQ(t.b().Plotternull_H, H0 - 2.5);
    EXPECT_EQ(t.b().Blaetter_Rechts, 1);
    EXPECT_EQ(t.b().Blaetter_Hoch, 1);
    // The block is saved.
    EXPECT_EQ(t.core.netz.plotblock_alt.Grundrissfaktor_alt, 0.01);
    EXPECT_EQ(t.core.netz.plotblock_alt.Ausrichtung_alt, 1);
}

TEST(Bestimme_Plotmassstab, DegenerateDrawingsGetTheFiveMetreMinimumAtOneToHundred) {
    // Nothing, one point, or many points at one place: the 5 m square
    // (0.05 m on paper at 1:100) fits both orientations.
    for (const int n : {0, 1, 4}) {
        Teil t;
        for (int i = 0; i < n; ++i) t.punkt(R0, H0);
        Bestimme_Plotmassstab(t.core);
        EXPECT_EQ(t.b().Grundrissfaktor, 0.01) << n;
        EXPECT_EQ(t.b().Ausrichtung, 1) << n;
        const Ausdehnung& a = t.core.layout.ausdehnung;
        EXPECT_EQ(a.Rmax - a.Rmin, 5.0) << n;
        EXPECT_EQ(a.Hmax - a.Hmin, 5.0) << n;
        EXPECT_EQ(t.b().Blaetter_Rechts, 1) << n;
        EXPECT_EQ(t.b().Blaetter_Hoch, 1) << n;
    }
}

TEST(Bestimme_Plotmassstab, LandscapeWinsWhenItAllowsTheLargerScale) {
    // 200 x 150 m: Querformat fits at 1:1 000 (200.02 <= 285.4, 150.02 <=
    // 171.6 mm) but not at 1:750 (200.03 > 171.6 mm up); Hochformat needs
    // 1:1 200 (166.7 <= 181.2 mm across), since 200.02 > 181.2 at 1:1 000.
    Teil t;
    t.rechteck(200, 150);
    Bestimme_Plotmassstab(t.core);
    EXPECT_DOUBLE_EQ(t.b().Grundrissfaktor, 0.001);
    EXPECT_EQ(t.b().Ausrichtung, 2);
    EXPECT_EQ(t.b().Heftrand, 1);
    EXPECT_EQ(t.b().Blaetter_Rechts, 1);
    EXPECT_EQ(t.b().Blaetter_Hoch, 1);
    EXPECT_NEAR(t.b().Plotternull_R, R0 - 0.01, 1e-9);
    EXPECT_NEAR(t.b().Plotternull_H, H0 - 0.01, 1e-9);
    EXPECT_NEAR(t.core.layout.seite.Blattbreite, 0.2854, 1e-12);
    // Without a printer it is never asked anything.
    EXPECT_EQ(t.drucker.ausrichtung, 1);
    EXPECT_EQ(t.drucker.enddoc_aufrufe, 0);
    EXPECT_TRUE(t.drucker.aufrufe.empty());
}

TEST(Bestimme_Plotmassstab, NothingFitsTakesOneToFiveMillionAndDividesTheRest) {
    // 3 000 km across: at 1:5 000 000 that is 600 mm, four portrait sheets.
    Teil t;
    t.rechteck(3000000, 10);
    Bestimme_Plotmassstab(t.core);
    EXPECT_DOUBLE_EQ(t.b().Grundrissfaktor, 1 / 5000000.0);
    EXPECT_EQ(t.b().Ausrichtung, 1);  // both passes end at index 0: Hochformat
    EXPECT_EQ(t.b().Blaetter_Rechts, 4);  // Fix(3000000.02 / 5e6 / 0.1812) + 1
    EXPECT_EQ(t.b().Blaetter_Hoch, 1);
    EXPECT_FALSE(t.core.layout.Blaetter_begrenzt);
}

TEST(Bestimme_Plotmassstab, AutomaticScaleNeverNeedsMoreThanTheSheetBound) {
    // Coordinates no network has (a broken file): the choice goes on beyond
    // the list instead of planning millions of sheets.
    Teil t;
    t.rechteck(1e13, 1e12);
    Bestimme_Plotmassstab(t.core);
    const double f = t.b().Grundrissfaktor;
    EXPECT_GT(f, 0);
    EXPECT_LT(f, 1 / 5000000.0);
    EXPECT_LT(t.b().Blaetter_Rechts, 999);
    EXPECT_LT(t.b().Blaetter_Hoch, 999);
    EXPECT_FALSE(t.core.layout.Blaetter_begrenzt);
    EXPECT_FALSE(Melde_Blattbegrenzung(t.core));
}

TEST(Bestimme_Plotmassstab, FixedScaleTakesTheOrientationWithFewerSheets) {
    const struct {
        double w, h;
        std::int32_t Ausrichtung, Rechts, Hoch;
    } faelle[] = {
        {1, 1, 1, 1, 1},      // one sheet both ways: Hochformat
        {250, 100, 2, 1, 1},  // Hochformat needs 2 x 1 (250.02 > 181.2 mm)
        {100, 250, 1, 1, 1},  // Querformat needs 1 x 2 (250.02 > 171.6 mm)
        {400, 400, 1, 3, 2},  // Quer 2 x 3 = 6 = Hoch 3 x 2: Hochformat
    };
    for (const auto& f : faelle) {
        Teil t;
        t.rechteck(f.w, f.h);
        t.b().Grundrissfaktor = 0.001;
        Bestimme_Plotmassstab(t.core);
        EXPECT_EQ(t.b().Grundrissfaktor, 0.001);
        EXPECT_EQ(t.b().Ausrichtung, f.Ausrichtung) << f.w << " x " << f.h;
        EXPECT_EQ(t.b().Heftrand, f.Ausrichtung == 1 ? 2 : 1);
        EXPECT_EQ(t.b().Blaetter_Rechts, f.Rechts) << f.w << " x " << f.h;
        EXPECT_EQ(t.b().Blaetter_Hoch, f.Hoch) << f.w << " x " << f.h;
    }
}

TEST(Bestimme_Plotmassstab, KnownOrientationKeepsTheBlockAndCountsFromTheOrigin) {
    Teil t;
    t.rechteck(400, 400);
    Plotblock& b = t.b();
    b.Grundrissfaktor = 0.001;
    b.Ausrichtung = 1;
    b.Heftrand = 0;  // usable sheet 195.7 x 272.7 mm
    b.Plotternull_R = R0 - 100;
    b.Plotternull_H = H0 + 300;
    b.Blatt_Auto = false;
    b.Blaetter_Rechts = 7;
    b.Blaetter_Hoch = 8;
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(b.Ausrichtung, 1);
    EXPECT_EQ(b.Heftrand, 0);
    EXPECT_EQ(b.Plotternull_R, R0 - 100);
    EXPECT_EQ(b.Blaetter_Rechts, 7);
    EXPECT_EQ(b.Blaetter_Hoch, 8);
    EXPECT_EQ(t.core.layout.Blaetter_Rechts_Auto, 3);  // 500.01 m / 195.7 mm
    EXPECT_EQ(t.core.layout.Blaetter_Hoch_Auto, 1);    // 100.01 m / 272.7 mm
    EXPECT_EQ(t.core.netz.plotblock_alt.Blaetter_Rechts_alt, 7);

    b.Blatt_Auto = true;
    b.Plotternull_R = R0 + 1000;  // east of the drawing
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(b.Blaetter_Rechts, 1);
    EXPECT_EQ(b.Blaetter_Hoch, 1);
}

TEST(Bestimme_Plotmassstab, GivenScaleCountsAreCutAndTheUserIsToldBeforePrinting) {
    Teil t;
    t.rechteck(2000, 10);
    Plotblock& b = t.b();
    b.Grundrissfaktor = 1;  // 1:1, 2 km on paper
    b.Ausrichtung = 2;
    b.Heftrand = 1;
    b.Plotternull_R = R0;
    b.Plotternull_H = H0;
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(b.Blaetter_Rechts, 999);
    EXPECT_TRUE(t.core.layout.Blaetter_begrenzt);
    EXPECT_TRUE(Melde_Blattbegrenzung(t.core));
    ASSERT_EQ(t.ui.aufrufe.size(), 1u);
    EXPECT_EQ(t.ui.aufrufe[0].rfind("showMessage Plotten", 0), 0u) << t.ui.aufrufe[0];

    // Counts given by the user beyond the bound are cut as well.
    b.Grundrissfaktor = 0.001;
    b.Blatt_Auto = false;
    b.Blaetter_Rechts = 30000;
    b.Blaetter_Hoch = 0;
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(b.Blaetter_Rechts, 999);
    EXPECT_EQ(b.Blaetter_Hoch, 1);
    EXPECT_TRUE(t.core.layout.Blaetter_begrenzt);

    b.Blaetter_Rechts = 3;
    Bestimme_Plotmassstab(t.core);
    EXPECT_FALSE(t.core.layout.Blaetter_begrenzt);
    EXPECT_FALSE(Melde_Blattbegrenzung(t.core));
}

TEST(Bestimme_Plotmassstab, KnownOrientationWithoutScaleIsChosenAutomatically) {
    Teil t;
    t.punkt(R0, H0);
    t.b().Ausrichtung = 2;
    t.b().Grundrissfaktor = -99;
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(t.b().Grundrissfaktor, 0.01);
    EXPECT_EQ(t.b().Ausrichtung, 1);
}

TEST(Bestimme_Plotmassstab, WithPrinterResetsItAfterEachPass) {
    Teil t;
    t.core.druckerzustand.Drucker_vorhanden = true;
    t.rechteck(200, 150);
    Bestimme_Plotmassstab(t.core);
    EXPECT_EQ(t.drucker.enddoc_aufrufe, 2);
    // Printer Querformat: 287 - 1 = 286 mm x 200 - 27 = 173 mm; fits at 1:1 000.
    EXPECT_EQ(t.b().Ausrichtung, 2);
    EXPECT_DOUBLE_EQ(t.b().Grundrissfaktor, 0.001);
}

// Legend block: title sizes 3.5, 3, 3, 3 mm by default.
struct Legende : fakes::Testkern {
    Legende() {
        Plotblock& b = core.netz.plotblock;
        b.Grundrissfaktor = 0.001;
        b.Blatt_Auto = false;
        b.Blaetter_Rechts = 2;
        b.Blaetter_Hoch = 1;
        b.Plotternull_R = 1000;
        b.Plotternull_H = 2000;
        core.layout.seite.Blattbreite = 0.2;
        core.layout.seite.Blatthoehe = 0.25;
        core.titelzeilen[1].setTitelText("Netz Nord");  // 9 characters
        core.titelzeilen[3].setTitelText("");
        core.titelzeilen[4].setTitelText("");
        core.teil.objektauswahl.Beobachtungsart = 1;  // line 3: "Lagebeobachtungen", 17
        core.teil.objektauswahl.Lageart = 0;
        core.teil.objektauswahl.Hoehenart = 0;        // line 4: "Grundriss 1: 1000", 17
    }
};

TEST(Berechne_Legendenblock, SizeWithPrinterAndCorners) {
    // Printer fonts: 3.5 mm -> size 11 (2.75 mm per character), 3 mm -> size
    // 10 (2.5 mm). Widest: 17 x 2.5 = 42.5 mm, plus 6.
    const double w = 48.5;
    const double h = (3.5 + 3 + 3) * 1.68 + 4;
    const struct {
        std::int32_t Position;
        Legendenblock soll;
    } faelle[] = {
        {1, {1000, 2250 - h, 1000 + w, 2250}},
        {2, {1000, 2000, 1000 + w, 2000 + h}},
        {3, {1400 - w, 2250 - h, 1400, 2250}},
        {4, {1400 - w, 2000, 1400, 2000 + h}},
        {7, {-1, -2, -3, -4}},  // unknown corner: the block stays
    };
    for (const auto& f : faelle) {
        Legende k;
        k.core.druckerzustand.Drucker_vorhanden = true;
        k.core.netz.plotblock.Legendenposition = f.Position;
        k.core.layout.legende = {-1, -2, -3, -4};
        double breite = 0, hoehe = 0;
        Berechne_Legendenblock(k.core, breite, hoehe);
        EXPECT_NEAR(breite, w, 1e-9);
        EXPECT_NEAR(hoehe, h, 1e-9);
        const Legendenblock& l = k.core.layout.legende;
        EXPECT_NEAR(l.Legende_Rmin, f.soll.Legende_Rmin, 1e-6) << f.Position;
        EXPECT_NEAR(l.Legende_Hmin, f.soll.Legende_Hmin, 1e-6) << f.Position;
        EXPECT_NEAR(l.Legende_Rmax, f.soll.Legende_Rmax, 1e-6) << f.Position;
        EXPECT_NEAR(l.Legende_Hmax, f.soll.Legende_Hmax, 1e-6) << f.Position;
    }
}

TEST(Berechne_Legendenblock, LineTwoCountsOnlyWithText) {
    Legende k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    k.core.titelzeilen[2].setTitelText("Zweite Zeile mit viel Text");  // 26 x 2.5 = 65 mm
    double breite = 0, hoehe = 0;
    Berechne_Legendenblock(k.core, breite, hoehe);
    EXPECT_NEAR(hoehe, (3.5 + 3 + 3 + 3) * 1.68 + 4, 1e-9);
    EXPECT_NEAR(breite, 71, 1e-9);
}

TEST(Berechne_Legendenblock, WithoutPrinterNeverTouchesIt) {
    // Height 1.68 x size, width from the screen font's aspect ratio:
    // n characters are n x 11 / 23 times as wide as high.
    Legende k;
    double breite = 0, hoehe = 0;
    Berechne_Legendenblock(k.core, breite, hoehe);
    EXPECT_NEAR(hoehe, (3.5 + 3 + 3) * 1.68 + 4, 1e-9);
    const double w1 = 3.5 * 1.68 * 9 * 11 / 23;
    const double w3 = 3.0 * 1.68 * 17 * 11 / 23;
    EXPECT_NEAR(breite, std::max(w1, w3) + 6, 1e-9);
    EXPECT_TRUE(k.drucker.aufrufe.empty());
    EXPECT_EQ(k.drucker.enddoc_aufrufe, 0);
}

TEST(Berechne_Legendenblock, WithoutAPlanScaleOnlyTheSizeIsComputed) {
    Legende k;
    k.core.netz.plotblock.Grundrissfaktor = -99;
    k.core.layout.legende = {1, 2, 3, 4};
    double breite = 0, hoehe = 0;
    Berechne_Legendenblock(k.core, breite, hoehe);
    EXPECT_GT(breite, 6);
    EXPECT_NEAR(hoehe, (3.5 + 3 + 3) * 1.68 + 4, 1e-9);
    EXPECT_EQ(k.core.layout.legende.Legende_Rmax, 3);
}

TEST(Berechne_Legendenblock, AutomaticDivisionIsCountedAgain) {
    Legende k;
    Plotblock& b = k.core.netz.plotblock;
    b.Blatt_Auto = true;
    k.core.layout.ausdehnung = {1000, 2000, 1450, 2100};  // 450 m: Fix(2.25) + 1 = 3 across
    double breite = 0, hoehe = 0;
    Berechne_Legendenblock(k.core, breite, hoehe);
    EXPECT_EQ(b.Blaetter_Rechts, 3);
    EXPECT_EQ(b.Blaetter_Hoch, 1);
}

}  // namespace
}  // namespace kalmor
