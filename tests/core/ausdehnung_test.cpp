// The drawing extent: every element it measures, worked out by hand at the
// plan scale 1:1 000 (f = 0.001, so 1 mm on paper is 1 m in the world).
//
// Label tests use 5 mm labels, so that no box is widened to the 5 m minimum.
// Without a printer a label is 1.68 x its plot size high and as wide as the
// fake screen measurer's aspect ratio says (11 twips per character and
// point, 20 x 1.15 twips per point high). With the fake printer the point
// label font is size 16 (the largest whose "1234" is at most 1.68 x 5.05 mm
// = 8.484 mm at 0.5 mm per point), so a text is 8 mm high and 4 mm per
// character wide.
#include <gtest/gtest.h>

#include <cmath>

#include "kalmor/ausdehnung.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/linien.h"

namespace kalmor {
namespace {

constexpr double R0 = 3500000;
constexpr double H0 = 5600000;
constexpr double kEps = 1e-6;
constexpr float kLabel_mm = 5;

// Aspect ratio of n characters at 10 pt in the fake screen measurer.
double Seitenverhaeltnis(int n) { return 11.0 * 10 * n / (20.0 * 10 * 1.15); }

struct Teil : fakes::Testkern {
    Teil() {
        core.netz.plotblock.Grundrissfaktor = 0.001;
        Objektauswahl& o = core.teil.objektauswahl;
        o.Lageart = 0;
        o.Hoehenart = 0;
        o.Gitterart = 0;
        o.Mit_Punktbezeichnungen = 0;
        core.einstellungen.pubsizplo = kLabel_mm;
        core.einstellungen.nubsizplo = kLabel_mm;
    }
    Objektauswahl& o() { return core.teil.objektauswahl; }
    Punkt& punkt(double R, double H, Text name = "") {
        Punkt p;
        p.Punkt_R = R;
        p.Punkt_H = H;
        p.Punkt_Bezeichnung = std::move(name);
        const std::size_t i = core.teil.punkte.anfuegen(p);
        return core.teil.punkte[i];
    }
    Linie& linie(double R1, double H1, double R2, double H2) {
        Linie l;
        l.Linie_Schluessel = Linienschluessel(R1, H1, R2, H2);
        const std::size_t i = core.linien.linien.anfuegen(l);
        return core.linien.linien[i];
    }
    const Ausdehnung& lauf() {
        Berechne_Zeichnungsausdehnung(core);
        return core.layout.ausdehnung;
    }
};

void Erwarte(const Ausdehnung& a, double Rmin, double Hmin, double Rmax, double Hmax, const char* warum) {
    EXPECT_NEAR(a.Rmin, Rmin, kEps) << warum;
    EXPECT_NEAR(a.Hmin, Hmin, kEps) << warum;
    EXPECT_NEAR(a.Rmax, Rmax, kEps) << warum;
    EXPECT_NEAR(a.Hmax, Hmax, kEps) << warum;
}

TEST(Berechne_Zeichnungsausdehnung, OnePointIsWidenedToFiveMetresAboutItsCentre) {
    Teil t;
    t.punkt(R0, H0);  // class 0 (TP): 2 mm signature
    Erwarte(t.lauf(), R0 - 2.5, H0 - 2.5, R0 + 2.5, H0 + 2.5, "4.02 m widened to 5 m");
    EXPECT_EQ(t.core.geo.Min_Rechtswert, R0);
    EXPECT_EQ(t.core.geo.Min_Hochwert, H0);
}

TEST(Berechne_Zeichnungsausdehnung, EmptyPartIsTheFiveMetreSquareAboutZero) {
    for (const double f : {0.001, 0.0, -99.0, std::nan("")}) {
        Teil t;
        t.core.netz.plotblock.Grundrissfaktor = f;
        Erwarte(t.lauf(), -2.5, -2.5, 2.5, 2.5, "start values cancel");
        EXPECT_EQ(t.core.geo.Min_Rechtswert, 9.99E20);
        EXPECT_EQ(t.core.geo.Min_Hochwert, 9.99E20);
    }
}

TEST(Berechne_Zeichnungsausdehnung, SignaturesOffUseTheEndDotRadius) {
    Teil t;
    t.punkt(R0, H0);
    t.punkt(R0 + 100, H0 + 50);
    t.o().Mit_Punktsignaturen = 0;  // 0.5 mm end dots
    Erwarte(t.lauf(), R0 - 0.51, H0 - 0.51, R0 + 100.51, H0 + 50.51, "end dots");
    t.o().Mit_Punktsignaturen = 1;  // 2 mm class radius
    Erwarte(t.lauf(), R0 - 2.01, H0 - 2.01, R0 + 102.01, H0 + 52.01, "signatures");
}

TEST(Berechne_Zeichnungsausdehnung, AScaleThatIsNoPositiveNumberGivesNoNan) {
    Teil t;
    t.core.netz.plotblock.Grundrissfaktor = 0;
    t.punkt(R0, H0, "P1");
    t.punkt(R0 + 100, H0);
    t.o().Mit_Punktbezeichnungen = 1;
    Erwarte(t.lauf(), R0 - 0.01, H0 - 2.5, R0 + 100.01, H0 + 2.5, "sizes on paper count 0");
}

TEST(Berechne_Zeichnungsausdehnung, PositionVectorsByLineWidth) {
    Teil t;
    t.o().Lageart = 1;
    t.core.einstellungen.Vektormassstab[1] = 0.5;  // 1 cm -> 0.5 cm on paper = 5 m
    t.punkt(R0, H0);
    Punkt& neu = t.punkt(R0, H0);
    neu.Punkt_Lagezustand = -1;
    neu.Punkt_Wert1 = 20;  // 100 m east
    neu.Punkt_Wert2 = -10;  // 50 m south
    Erwarte(t.lauf(), R0 - 2.01, H0 - 50.01, R0 + 100.01, H0 + 2.01, "Neupunkt vector with width 2");
    t.core.einstellungen.vektNdrw[1] = 0;
    Erwarte(t.lauf(), R0 - 2.5, H0 - 2.5, R0 + 2.5, H0 + 2.5, "width 0 draws nothing");
}

TEST(Berechne_Zeichnungsausdehnung, ErrorEllipseWhateverTheLineWidths) {
    Teil t;
    t.o().Lageart = 3;
    t.core.einstellungen.vektAdrw[3] = 0;
    t.core.einstellungen.vektNdrw[3] = 0;
    t.core.einstellungen.Vektormassstab[3] = 0.5;
    Punkt& p = t.punkt(R0, H0);
    p.Punkt_Lagezustand = -3;
    p.Punkt_Wert1 = 10;   // a: 50 m along the bearing
    p.Punkt_Wert2 = 5;    // b: 25 m across
    p.Punkt_Wert3 = 100;  // bearing 100 gon: east
    Erwarte(t.lauf(), R0 - 50.01, H0 - 25.01, R0 + 50.01, H0 + 25.01, "a east, b north");
    p.Punkt_Wert3 = 0;  // bearing north
    Erwarte(t.lauf(), R0 - 25.01, H0 - 50.01, R0 + 25.01, H0 + 50.01, "a north, b east");
}

TEST(Berechne_Zeichnungsausdehnung, HeightChangeWidensToTheRightByItsEpoch) {
    Teil t;
    t.o().Hoehenart = 1;
    t.core.einstellungen.Vektormassstab[4] = 0.5;
    t.punkt(R0, H0);
    Punkt& p = t.punkt(R0, H0);
    p.Punkt_Hoehenzustand = -4;
    p.Punkt_Epoche = 3;
    p.Punkt_Wert3 = 2;  // 10 m up
    Erwarte(t.lauf(), R0 - 2.01, H0 - 2.01, R0 + 3.01, H0 + 10.01, "3 mm right, only right");
    p.Punkt_Wert3 = -4;  // 20 m down
    Erwarte(t.lauf(), R0 - 2.01, H0 - 20.01, R0 + 3.01, H0 + 2.01, "rule downwards");
}

TEST(Berechne_Zeichnungsausdehnung, OrientationStubAndTargetNameBox) {
    const double bh = kLabel_mm * 1.68;  // world metres at 1:1 000
    const double bw = bh * Seitenverhaeltnis(4);
    for (const double richtung : {1.0, -1.0}) {
        Teil t;
        Linie& l = t.linie(R0, H0, R0 + richtung * 10000, H0);  // target 10 km east or west
        l.Linie_Strecke = 10;
        l.Linie_Fernziel = " TURM ";
        const Ausdehnung& a = t.lauf();
        const double PR = R0 + richtung * 35;  // lenoriplo 35 mm
        // East: the box runs back from P above the line; west: it runs on
        // from P towards the first end, again above (the text stays upright).
        const double Rmin = richtung > 0 ? std::min(R0 - 0.5, PR - bw) : PR;
        const double Rmax = richtung > 0 ? PR : std::max(R0 + 0.5, PR + bw);
        Erwarte(a, Rmin - 0.01, H0 - 0.51, Rmax + 0.01, H0 + bh + 0.01, richtung > 0 ? "east" : "west");
        EXPECT_EQ(t.core.geo.Min_Rechtswert, R0) << "the distant target is not data";
        EXPECT_EQ(t.textmass.gemessen, (std::vector<Text>{" TURM "}));
    }
}

TEST(Berechne_Zeichnungsausdehnung, OtherLinesAddBothEndsWithTheirClasses) {
    Teil t;
    Linie& l = t.linie(R0, H0, R0 + 200, H0 + 100);
    l.Linie_Klasse_Anfang = 0;  // 2 mm
    l.Linie_Klasse_Ende = 2;    // 1 mm
    Erwarte(t.lauf(), R0 - 2.01, H0 - 2.01, R0 + 201.01, H0 + 101.01, "classes of both ends");
    t.o().Beobachtungsart = 0;
    Erwarte(t.lauf(), -2.5, -2.5, 2.5, 2.5, "no observation kind: lines do not count");
}

TEST(Berechne_Zeichnungsausdehnung, CoincidentOrientationEndsAddOnlyTheFirstEnd) {
    Teil t;
    Linie& l = t.linie(R0, H0, R0, H0);
    l.Linie_Strecke = 10;
    l.Linie_Fernziel = 'X';
    Erwarte(t.lauf(), R0 - 2.5, H0 - 2.5, R0 + 2.5, H0 + 2.5, "no direction, no box");
}

TEST(Berechne_Zeichnungsausdehnung, PointLabelBoxWithoutPrinter) {
    const double bh = kLabel_mm * 1.68;
    const double bw = bh * Seitenverhaeltnis(4);
    Teil t;
    t.o().Mit_Punktbezeichnungen = 1;
    t.o().Mit_Punktsignaturen = 0;
    t.punkt(R0, H0, "AB12");
    const double links = R0 + bh * 60 / 100;  // stanplt 60 %, stanptp 0 %
    Erwarte(t.lauf(), R0 - 0.51, H0 - bh - 0.01, links + bw + 0.01, H0 + 0.51, "standard offsets");

    Punkt& p = t.core.teil.punkte[1];
    p.Punkt_Offset_Hoch = 200;  // ignored while Punkt_Offset_Rechts is 0
    Erwarte(t.lauf(), R0 - 0.51, H0 - bh - 0.01, links + bw + 0.01, H0 + 0.51, "offset up alone ignored");

    p.Punkt_Offset_Rechts = -300;
    p.Punkt_Offset_Hoch = 200;
    const double l2 = R0 - 3 * bh;
    const double o2 = H0 + 2 * bh;
    Erwarte(t.lauf(), l2 - 0.01, H0 - 0.51, R0 + 0.51, o2 + 0.01, "own offsets");
}

TEST(Berechne_Zeichnungsausdehnung, PointLabelBoxWithPrinter) {
    Teil t;
    t.core.druckerzustand.Drucker_vorhanden = true;
    t.o().Mit_Punktbezeichnungen = 1;
    t.o().Mit_Punktsignaturen = 0;
    t.punkt(R0, H0, "AB12");
    const double bh = 8.0;      // world metres
    const double bw = 4 * 4.0;  // four characters
    const double links = R0 + bh * 0.6;
    Erwarte(t.lauf(), R0 - 0.51, H0 - bh - 0.01, links + bw + 0.01, H0 + 0.51, "printer metrics");
    EXPECT_TRUE(t.textmass.gemessen.empty());
    EXPECT_EQ(t.drucker.schrift_groesse, 16);
}

TEST(Berechne_Zeichnungsausdehnung, FailingPrinterIsReplacedByTheScreenMeasure) {
    const double bh = kLabel_mm * 1.68;
    const double bw = bh * Seitenverhaeltnis(4);
    Teil t;
    t.core.druckerzustand.Drucker_vorhanden = true;
    t.drucker.fehler = true;
    t.o().Mit_Punktbezeichnungen = 1;
    t.o().Mit_Punktsignaturen = 0;
    t.punkt(R0, H0, "AB12");
    const double links = R0 + bh * 0.6;
    Erwarte(t.lauf(), R0 - 0.51, H0 - bh - 0.01, links + bw + 0.01, H0 + 0.51, "screen measure");
    EXPECT_EQ(t.textmass.gemessen, (std::vector<Text>{"AB12"}));
}

TEST(Berechne_Zeichnungsausdehnung, ChangeRowsAreLabelledOnlyWithEpochLabels) {
    const double bh = kLabel_mm * 1.68;
    Teil t;
    t.o().Mit_Punktbezeichnungen = 1;
    t.o().Mit_Punktsignaturen = 0;
    t.o().Lageart = 1;
    t.core.einstellungen.vektNdrw[1] = 0;  // the vector itself adds nothing
    Punkt& p = t.punkt(R0, H0, "2");
    p.Punkt_Lagezustand = -1;
    p.Punkt_Wert1 = 10;  // tip 50 m east
    Erwarte(t.lauf(), R0 - 2.5, H0 - 2.5, R0 + 2.5, H0 + 2.5, "no epoch labels: only the end dot");
    t.o().Mit_Epochenbezeichnungen = true;
    const double links = R0 + 50 + bh * 0.6;
    Erwarte(t.lauf(), R0 - 0.51, H0 - bh - 0.01, links + bh * Seitenverhaeltnis(1) + 0.01, H0 + 0.51,
            "label at the vector tip");
}

TEST(Berechne_Zeichnungsausdehnung, DistrictLabelsAtTheEdgeAddOneBoxOnEverySide) {
    const double bh = kLabel_mm * 1.68;
    for (const int art : {1, 2}) {
        Teil t;
        t.o().Mit_Punktsignaturen = 0;
        t.punkt(R0, H0);
        t.punkt(R0 + 100, H0 + 100);
        t.o().Gitterart = art;
        t.o().Gitterbezeichnung = 2;
        const double bw = bh * Seitenverhaeltnis(art == 1 ? 2 : 4);
        Erwarte(t.lauf(), R0 - 0.51 - bw, H0 - 0.51 - bh, R0 + 100.51 + bw, H0 + 100.51 + bh,
                art == 1 ? "map sheets: 55" : "squares: 5555");
        t.o().Gitterbezeichnung = 1;  // "alle": nothing added
        Erwarte(t.lauf(), R0 - 0.51, H0 - 0.51, R0 + 100.51, H0 + 100.51, "labels in every cell");
    }
}

TEST(Berechne_Zeichnungsausdehnung, EachDistinctLabelIsMeasuredOncePerLayout) {
    Teil t;
    t.o().Mit_Punktbezeichnungen = 1;
    t.punkt(R0, H0, "A");
    t.punkt(R0 + 10, H0, "B");
    t.punkt(R0 + 20, H0, "A");
    Ausdehnungsvorrat vorrat;
    for (const double f : {0.01, 0.001, 0.0001}) {
        t.core.netz.plotblock.Grundrissfaktor = f;
        Berechne_Zeichnungsausdehnung(t.core, vorrat);
    }
    EXPECT_EQ(t.textmass.gemessen, (std::vector<Text>{"A", "B"}));
    // A new switch setting gathers anew.
    t.o().Mit_Punktsignaturen = 0;
    Berechne_Zeichnungsausdehnung(t.core, vorrat);
    EXPECT_EQ(t.textmass.gemessen.size(), 4u);
}

}  // namespace
}  // namespace kalmor
