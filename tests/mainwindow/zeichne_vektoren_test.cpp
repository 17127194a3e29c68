// Result vectors with epoch chains, height bars, test-coloured residuals, error
// ellipses, signatures and point labels, through the recorder, the label array and
// the pixels of the surface.
#include <cmath>
#include <numbers>

#include "zeichne_probe.h"

namespace {

using namespace zeichne_probe;
using platform::Grundart;

// Expected radius of an end dot in user units: 15 twips times the factor that also turns the
// signature radii of 60 and 30 twips into user units further down.
constexpr double kEnde = 15 * kWeltfaktor;

// Plan scale 1:1000 and vector scale 1:100, so one centimetre of result is 0.1 m.
void Massstaebe(Probe& p)
{
    p.k.core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
    // All six slots get the same scale, so the expected lengths do not depend on the kind a test
    // draws: a value of 100 comes out 10 units long, a height of 10 comes out 1 unit.
    for (int k = 1; k <= 6; ++k)
        p.k.core.einstellungen.Vektormassstab[k] = 0.01;
}

// Adds one result row at world position (R, H) and fills its state, epoch and values. The sign of
// the state tells the two sorts of point apart: the tests expect the vektA pens for a positive
// state and the vektN pens for a negative one. The values are easting, northing and height, but
// for an error ellipse they are the two semi-axes and the direction. The tests finish with the
// returned reference before they add the next row.
Punkt& Ergebnis(Probe& p, double R, double H, std::int32_t lage, std::int32_t hoehe, int epoche, double w1, double w2,
                double w3)
{
    Punkt& q = p.punkt(R, H);
    q.Punkt_Lagezustand = lage, q.Punkt_Hoehenzustand = hoehe, q.Punkt_Epoche = epoche;
    q.Punkt_Wert1 = w1, q.Punkt_Wert2 = w2, q.Punkt_Wert3 = w3;
    return q;
}

// Rows at the same position with rising epochs form one chain. Each value is an offset from the
// point itself, not from the previous tip, while each line starts where the previous one ended.
// The recorder reports user coordinates, world less (1000, 2000), so the point (1200, 2150)
// appears at (200, 150).
TEST(Vektoren, LageaenderungMitEpochenkette)
{
    Probe p;
    Massstaebe(p);
    // The tests that count end dots switch the point signatures off first.
    p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
    Ergebnis(p, 1200, 2150, 1, 0, 0, 100, 0, 0);   // tip (10, 0) from the point
    Ergebnis(p, 1200, 2150, 1, 0, 1, 100, 100, 0); // (10, 10)
    Ergebnis(p, 1200, 2150, 1, 0, 2, 0, 100, 0);   // (0, 10)
    Ergebnis(p, 1300, 2150, -1, 0, 0, -50, 0, 0);  // a Neupunkt: its own chain
    Ebenenziel z = p.ziel();
    Zeichne_Vektoren(p.k.core, z, 1);
    const auto linien = p.linien();
    // Three lines for the chain of three epochs and one for the Neupunkt; a line from the point to
    // each tip, or one joining the two chains, would show up here.
    ASSERT_EQ(linien.size(), 4u);
    EXPECT_TRUE(Linie_ist(linien[0], 200, 150, 210, 150));
    EXPECT_TRUE(Linie_ist(linien[1], 210, 150, 210, 160));
    EXPECT_TRUE(Linie_ist(linien[2], 210, 160, 200, 160));
    // A value of -50 is 5 units to the left: 300 - 5 = 295.
    EXPECT_TRUE(Linie_ist(linien[3], 300, 150, 295, 150));
    const Einstellungen& e = p.k.core.einstellungen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(linien[i].stift.breite, e.vektAdrw[1]);
        EXPECT_EQ(linien[i].stift.farbe, e.vektArgb[1]);
    }
    EXPECT_EQ(linien[3].stift.farbe, e.vektNrgb[1]);
    // One end dot per chain, at the point.
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 2u);
    EXPECT_NEAR(kreise[0].benutzer[0].x(), 200, 1e-3);
    EXPECT_NEAR(kreise[0].radius_benutzer, kEnde, 1e-4);
}

// A height chain is spread sideways so that its epochs do not lie on top of each other: the first
// bar stands upright on the point, and each later tip moves one unit to the right as well as to
// its own height.
TEST(Vektoren, HoehenprofilEinMillimeterJeEpoche)
{
    Probe p;
    Massstaebe(p);
    // Epochs 0 to 3 carry 10, 20, 30 and 40, which puts the tips 1, 2, 3 and 4 units above the
    // point, at 151 to 154.
    for (int n = 0; n <= 3; ++n)
        Ergebnis(p, 1200, 2150, 0, 4, n, 0, 0, 10.0 * (n + 1));
    Ebenenziel z = p.ziel();
    Zeichne_Vektoren(p.k.core, z, 4);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 4u);
    // 1 mm at 1:1000 is one metre to the right per epoch.
    EXPECT_TRUE(Linie_ist(linien[0], 200, 150, 200, 151));
    EXPECT_TRUE(Linie_ist(linien[1], 200, 151, 201, 152));
    EXPECT_TRUE(Linie_ist(linien[2], 201, 152, 202, 153));
    EXPECT_TRUE(Linie_ist(linien[3], 202, 153, 203, 154));
}

TEST(Vektoren, BreiteNullEntferntVektorUndEndpunkt)
{
    Probe p;
    Massstaebe(p);
    p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
    // Only the width for positive states of kind 2 becomes zero. The second row has state -2 and
    // takes its width from vektNdrw, so it has to survive with its line and its dot.
    p.k.core.einstellungen.vektAdrw[2] = 0;
    Ergebnis(p, 1200, 2150, 2, 0, 0, 100, 0, 0);
    Ergebnis(p, 1250, 2150, -2, 0, 0, 100, 0, 0);
    Ebenenziel z = p.ziel();
    Zeichne_Vektoren(p.k.core, z, 2);
    EXPECT_EQ(p.rec.anzahl(Grundart::Linie), 1);
    EXPECT_EQ(p.rec.anzahl(Grundart::Kreis), 1);
}

TEST(Vektoren, OhneGrundrissfaktorNichts)
{
    Probe p;
    // Massstaebe is left out here on purpose of the case: with this plan factor the row must leave
    // no entry in the recorder at all, neither a line nor an end dot.
    p.k.core.netz.plotblock.Grundrissfaktor = -99;
    Ergebnis(p, 1200, 2150, 1, 0, 0, 100, 0, 0);
    Ebenenziel z = p.ziel();
    Zeichne_Vektoren(p.k.core, z, 1);
    EXPECT_EQ(p.rec.eintraege().size(), 0u);
}

TEST(Restklaffungen_Test, DreieckFuerAnschlusspunktLinieFuerNeupunkt)
{
    Probe p;
    Massstaebe(p);
    Objektauswahl& o = p.k.core.teil.objektauswahl;
    o.Testgroesse = 2;  // NV: <= 1 class 1 ... > 3.3 class 4
    Punkt& a = Ergebnis(p, 1200, 2150, 2, 0, 0, 100, 200, 0);
    // The two components are tested separately: 0.5 falls into class 1 for the easting leg, 5 into
    // class 4 for the northing leg.
    a.Punkt_NV1 = 0.5, a.Punkt_NV2 = 5;
    Ergebnis(p, 1300, 2150, -2, 0, 0, 100, 200, 0);
    // A height row with position state 0. The call for kind 2 must pass it over, and the call for
    // kind 5 draws it alone.
    Ergebnis(p, 1300, 2200, 0, 5, 0, 0, 0, 50).Punkt_NV1 = 2.5;
    Ebenenziel z = p.ziel();
    Zeichne_Restklaffungen_Test(p.k.core, z, 2);
    const auto linien = p.linien();
    // Three lines make the triangle of the first point, the fourth belongs to the Neupunkt. The
    // order matters, as the checks below address the lines by index: hypotenuse first, then the
    // legs in their class colours.
    ASSERT_EQ(linien.size(), 4u);
    const Einstellungen& e = p.k.core.einstellungen;
    EXPECT_TRUE(Linie_ist(linien[0], 200, 150, 210, 170));  // hypotenuse, end-dot pen
    EXPECT_EQ(linien[0].stift.farbe, platform::RGB(0, 0, 0));
    EXPECT_EQ(linien[0].stift.breite, 1);
    EXPECT_TRUE(Linie_ist(linien[1], 200, 150, 210, 150));  // easting leg, test set 1
    EXPECT_EQ(linien[1].stift.farbe, e.stnvrgb[1]);
    EXPECT_EQ(linien[1].stift.breite, e.stnvdrw[1]);
    EXPECT_TRUE(Linie_ist(linien[2], 210, 150, 210, 170));  // northing leg, test set 2
    EXPECT_EQ(linien[2].stift.farbe, e.stnvrgb[4]);
    EXPECT_TRUE(Linie_ist(linien[3], 300, 150, 310, 170));  // Neupunkt: the black line alone
    EXPECT_EQ(linien[3].stift.farbe, platform::RGB(0, 0, 0));

    // Empties the recorder so that the lines of the second call are counted on their own.
    p.rec.leeren();
    Zeichne_Restklaffungen_Test(p.k.core, z, 5);
    const auto balken = p.linien();
    ASSERT_EQ(balken.size(), 1u);
    // A height of 50 gives a bar 5 units upwards, and its test value of 2.5 puts it in class 3.
    EXPECT_TRUE(Linie_ist(balken[0], 300, 200, 300, 205));
    EXPECT_EQ(balken[0].stift.farbe, e.stnvrgb[3]);
}

TEST(Fehlerellipsen, HundertSehnenAufDerEllipse)
{
    struct Fall {
        double t;       // gon
        double aR, aH;  // direction of the semi-axis a
    };
    // The direction counts clockwise from north with 400 gon to the full circle, so the unit
    // vector of a is (sin t, cos t): 0 gon points north, 100 gon east, 50 gon halfway between.
    const Fall faelle[] = {{0, 0, 1}, {100, 1, 0}, {50, std::sqrt(0.5), std::sqrt(0.5)}};
    for (const Fall& f : faelle) {
        Probe p;
        Massstaebe(p);
        Ergebnis(p, 1200, 2150, -3, 0, 0, 300, 100, f.t);  // a = 30 m, b = 10 m
        Ebenenziel z = p.ziel();
        Zeichne_Fehlerellipsen(p.k.core, z, 3);
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 100u);
        const Einstellungen& e = p.k.core.einstellungen;
        EXPECT_EQ(linien[0].stift.breite, e.vektNdrw[3]);
        EXPECT_EQ(linien[0].stift.farbe, e.vektNrgb[3]);
        // Both arcs start at the end of a.
        EXPECT_NEAR(linien[0].benutzer[0].x(), 200 + 30 * f.aR, 1e-3);
        EXPECT_NEAR(linien[0].benutzer[0].y(), 150 + 30 * f.aH, 1e-3);
        EXPECT_NEAR(linien[1].benutzer[0].x(), 200 + 30 * f.aR, 1e-3);
        // Every vertex lies on the ellipse: (x.a/a)^2 + (x.b/b)^2 = 1 with b square to a.
        for (const auto& l : linien) {
            for (const QPointF& q : l.benutzer) {
                const double dx = q.x() - 200, dy = q.y() - 150;
                // Turns the vertex into the axes of the ellipse: la runs along a, lb along the
                // perpendicular (-aH, aR). The divisors 900 and 100 are the squares of 30 and 10.
                // The end of a has la = 30 and lb = 0, which gives 1.
                const double la = dx * f.aR + dy * f.aH, lb = -dx * f.aH + dy * f.aR;
                EXPECT_NEAR(la * la / 900 + lb * lb / 100, 1.0, 1e-4);
            }
        }
        // The two arcs close at the far end of a.
        EXPECT_NEAR(linien[98].benutzer[1].x(), 200 - 30 * f.aR, 1e-3);
        EXPECT_NEAR(linien[99].benutzer[1].y(), 150 - 30 * f.aH, 1e-3);
    }
}

TEST(Punktsignaturen, FuellungNachKennungRadiusNachKlasse)
{
    Probe p;
    Punkt& a = p.punkt(1100, 2100);
    a.Punkt_Kennung = 1, a.Punkt_Signatur1 = 0;             // class 0: 60 twips
    Punkt& b = p.punkt(1200, 2200);
    // The two signature classes differ so that the radius shows which one was read: a negative
    // Kennung has to take Signatur2, here 2, and not Signatur1.
    b.Punkt_Kennung = -1, b.Punkt_Signatur1 = 1, b.Punkt_Signatur2 = 2;  // class 2: 30 twips
    // A Kennung of 0 draws no signature, hence two circles for three points and plain background
    // at this position below.
    p.punkt(1300, 2200).Punkt_Kennung = 0;
    Ebenenziel z = p.ziel();
    Zeichne_Punktsignaturen(p.k.core, z);
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 2u);
    EXPECT_NEAR(kreise[0].radius_benutzer, 60 * kWeltfaktor, 1e-4);
    EXPECT_EQ(kreise[0].fuellung.farbe, platform::RGB(0, 127, 255));
    EXPECT_EQ(kreise[0].stift.farbe, platform::RGB(0, 0, 0));
    EXPECT_EQ(kreise[0].stift.breite, 1);
    EXPECT_NEAR(kreise[1].radius_benutzer, 30 * kWeltfaktor, 1e-4);
    EXPECT_EQ(kreise[1].fuellung.farbe, platform::RGB(255, 0, 63));
    // The fill at the world position, the background beside it.
    EXPECT_EQ(p.pixel(1100, 2100), platform::RGB(0, 127, 255));
    EXPECT_EQ(p.pixel(1200, 2200), platform::RGB(255, 0, 63));
    EXPECT_EQ(p.pixel(1300, 2200), kHintergrund);
    EXPECT_EQ(p.pixel(1150, 2150), kHintergrund);
}

TEST(Punktbezeichnungen, BeschriftungenVersaetzeUndTrefferflaechen)
{
    Probe p;
    Objektauswahl& o = p.k.core.teil.objektauswahl;
    o.Mit_Punktsignaturen = 0;
    Punkt& a = p.punkt(1100, 2100);
    a.Punkt_Bezeichnung = "12345678";  // a plain number: its last five digits
    Punkt& b = p.punkt(1200, 2100);
    b.Punkt_Bezeichnung = "";          // no label: four blanks
    b.Punkt_Offset_Rechts = 0, b.Punkt_Offset_Hoch = 50;  // standard placement all the same
    Punkt& c = p.punkt(1300, 2100);
    c.Punkt_Bezeichnung = "Turm A";
    c.Punkt_Offset_Rechts = 100, c.Punkt_Offset_Hoch = -200;
    // The first three rows are signature points; the row added next lies behind this count and is
    // treated as a result row.
    p.k.core.teil.Anzahl_Signaturpunkte = 3;
    Ergebnis(p, 1100, 2100, -2, 0, 0, 10, 10, 0);  // a residual row: no label
    Ebenenziel z = p.ziel();
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    // The array holds one label per row, counted from 1, including the residual row whose label is
    // merely hidden. A label's index is therefore the row's index.
    ASSERT_EQ(p.lbl_pubez.UBound(), 4);
    EXPECT_EQ(p.lbl_pubez(1).Caption(), QStringLiteral("45678"));
    EXPECT_EQ(p.lbl_pubez(2).Caption(), QStringLiteral("    "));
    EXPECT_EQ(p.lbl_pubez(3).Caption(), QStringLiteral("Turm A"));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(p.lbl_pubez(k).Visible()) << k;
        EXPECT_TRUE(p.lbl_pubez(k).Enabled()) << k;
        EXPECT_GT(p.lbl_pubez(k).Width(), 0) << k;
    }
    EXPECT_FALSE(p.lbl_pubez(4).Visible());
    const double h = p.lbl_pubez(1).Height();
    EXPECT_GT(h, 5);  // 10 points at 1 m per pixel
    // Standard placement starts 0.6 label heights to the right of the point, with the top edge
    // level with it. The second label must land the same way although its upward offset is 50.
    EXPECT_NEAR(p.lbl_pubez(1).Left(), 100 + 0.6 * h, 1.0);
    EXPECT_NEAR(p.lbl_pubez(1).Top(), 100, 1.0);
    EXPECT_NEAR(p.lbl_pubez(2).Left(), 200 + 0.6 * h, 1.0);
    EXPECT_NEAR(p.lbl_pubez(2).Top(), 100, 1.0);
    // Own offsets are hundredths of the label height: 100 is one height to the right, -200 two
    // heights down.
    EXPECT_NEAR(p.lbl_pubez(3).Left(), 300 + h, 1.0);
    EXPECT_NEAR(p.lbl_pubez(3).Top(), 100 - 2 * h, 1.0);
    // End dots at the three signature points.
    EXPECT_EQ(p.rec.anzahl(Grundart::Kreis), 3);

    // Labels off: every point keeps a blank hit area at its place.
    o.Mit_Punktbezeichnungen = 0;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    EXPECT_EQ(p.lbl_pubez(1).Caption(), QStringLiteral("    "));
    EXPECT_TRUE(p.lbl_pubez(1).Visible());
    // One unit inside the top left corner. User heights grow upwards, so the inside of the label
    // lies below Top, at Top - 1.
    const QPointF innen(p.skala.X_Pixel(p.lbl_pubez(1).Left() + 1), p.skala.Y_Pixel(p.lbl_pubez(1).Top() - 1));
    EXPECT_EQ(p.lbl_pubez.Treffer(innen), 1);
}

TEST(Punktbezeichnungen, EpochenAnDenVektorspitzen)
{
    Probe p;
    Massstaebe(p);
    Objektauswahl& o = p.k.core.teil.objektauswahl;
    // Shows the kind that the two epoch rows carry as their position state; the last part of the
    // test switches to another kind.
    o.Lageart = 1;
    p.punkt(1100, 2100).Punkt_Bezeichnung = "7";
    p.k.core.teil.Anzahl_Signaturpunkte = 1;
    Ergebnis(p, 1100, 2100, 1, 0, 0, 100, 0, 0).Punkt_Bezeichnung = "2024";
    Ergebnis(p, 1100, 2100, 1, 0, 1, 100, 100, 0).Punkt_Bezeichnung = "";
    Ebenenziel z = p.ziel();
    o.Mit_Epochenbezeichnungen = true;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    const double h = p.lbl_pubez(2).Height();
    EXPECT_EQ(p.lbl_pubez(2).Caption(), QStringLiteral("2024"));
    // Epoch labels take the standard placement at the tip of their vector, not at the point: the
    // tips are (110, 100) and (110, 110).
    EXPECT_NEAR(p.lbl_pubez(2).Left(), 110 + 0.6 * h, 1.0);
    EXPECT_NEAR(p.lbl_pubez(3).Left(), 110 + 0.6 * h, 1.0);
    EXPECT_NEAR(p.lbl_pubez(3).Top(), 110, 1.0);
    EXPECT_EQ(p.lbl_pubez(3).Caption(), QStringLiteral("    "));
    o.Mit_Epochenbezeichnungen = false;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    // With epoch names off the label keeps its place and stays visible, only its text turns into
    // four blanks.
    EXPECT_EQ(p.lbl_pubez(2).Caption(), QStringLiteral("    "));
    EXPECT_TRUE(p.lbl_pubez(2).Visible());
    // Without changes shown the epoch rows stay hidden.
    o.Lageart = 2;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    EXPECT_FALSE(p.lbl_pubez(2).Visible());
    EXPECT_TRUE(p.lbl_pubez(1).Visible());
}

TEST(Punktbezeichnungen, OhneZeilenUndNachWenigerZeilen)
{
    Probe p;
    Ebenenziel z = p.ziel();
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    EXPECT_EQ(p.lbl_pubez.UBound(), 0);
    EXPECT_TRUE(p.rec.eintraege().empty());
    for (int i = 0; i < 5; ++i)
        p.punkt(1100 + 10 * i, 2100);
    p.k.core.teil.Anzahl_Signaturpunkte = 5;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    EXPECT_EQ(p.lbl_pubez.UBound(), 5);
    // The rows and the count of signature points are cut together, so the count does not point
    // past the last row. The label array must then shrink from 5 to 2 instead of keeping labels
    // without a row.
    p.k.core.teil.punkte.kuerzen(2);
    p.k.core.teil.Anzahl_Signaturpunkte = 2;
    Zeichne_Punktbezeichnungen(p.k.core, z, p.lbl_pubez);
    EXPECT_EQ(p.lbl_pubez.UBound(), 2);
}

} // namespace
