// Result vectors with their epoch chains, test-coloured residuals and error ellipses
// on paper, recorded on a virtual PDF printer.
#include <cmath>
#include <numbers>

#include "plotte_probe.h"

namespace {

using namespace plotte_probe;

constexpr auto kSchwarz = platform::RGB(0, 0, 0);

Punkt& Ergebnis(Probe& p, double R, double H, std::int32_t lage, std::int32_t hoehe, int epoche, double w1, double w2,
                double w3)
{
    Punkt& q = p.punkt(R, H);
    q.Punkt_Lagezustand = lage, q.Punkt_Hoehenzustand = hoehe, q.Punkt_Epoche = epoche;
    q.Punkt_Wert1 = w1, q.Punkt_Wert2 = w2, q.Punkt_Wert3 = w3;
    return q;
}

double Laenge_px(const platform::Eintrag& e)
{
    return std::hypot(e.geraet[1].x() - e.geraet[0].x(), e.geraet[1].y() - e.geraet[0].y());
}

TEST(Plotte_Vektoren, ZweiZentimeterSindZehnMillimeterBeiJedemMassstab)
{
    // 2 cm at Vektormassstab 0.5 is 10 mm on paper: 10 / 25.4 x 300 device pixels.
    for (const double M : {1000.0, 500.0, 2500.0}) {
        SCOPED_TRACE(M);
        Probe p(M);
        Ergebnis(p, 1000 + 10 * M / 1000, 2000 + 10 * M / 1000, 1, 0, 0, 2, 0, 0);
        Ergebnis(p, 1000 + 40 * M / 1000, 2000 + 10 * M / 1000, 0, 4, 0, 0, 0, 2);
        Plotte_Vektoren(p.P(), 1);
        Plotte_Vektoren(p.P(), 4);
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 2u);
        for (const auto& l : linien) {
            EXPECT_NEAR(Laenge_px(l), 10 / 25.4 * 300, 0.5);
            EXPECT_NEAR(std::hypot(l.benutzer[1].x() - l.benutzer[0].x(), l.benutzer[1].y() - l.benutzer[0].y()),
                        10 * M / 1000, 1e-3);
        }
    }
}

TEST(Plotte_Vektoren, EpochenketteBreiteUndFarbe)
{
    Probe p;
    for (int k = 1; k <= 6; ++k)
        p.e().Vektormassstab[k] = 0.01;  // 1 cm = 0.1 m at 1:1000
    p.e().faktorStrich = 3;
    p.e().vektAdrw[1] = 2;
    p.o().Mit_Punktsignaturen = 0;
    p.k.core.druckerzustand.Farbmodus = 1;  // monochrome: colours stay
    Ergebnis(p, 1020, 2050, 1, 0, 0, 100, 0, 0);   // tip (10, 0) from the point
    Ergebnis(p, 1020, 2050, 1, 0, 1, 100, 100, 0); // (10, 10)
    Ergebnis(p, 1020, 2050, 1, 0, 2, 0, 100, 0);   // (0, 10)
    Ergebnis(p, 1060, 2050, -1, 0, 0, -50, 0, 0);  // a Neupunkt: its own chain
    Ergebnis(p, 1070, 2070, 0, 5, 0, 0, 0, 10);     // another kind: not drawn here
    Plotte_Vektoren(p.P(), 1);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 4u);
    EXPECT_TRUE(Linie_ist(linien[0], 20, 50, 30, 50));
    EXPECT_TRUE(Linie_ist(linien[1], 30, 50, 30, 60));
    EXPECT_TRUE(Linie_ist(linien[2], 30, 60, 20, 60));
    EXPECT_TRUE(Linie_ist(linien[3], 60, 50, 55, 50));
    const Einstellungen& e = p.e();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(linien[i].stift.breite, 6);
        EXPECT_EQ(linien[i].stift.farbe, e.vektArgb[1]);
    }
    EXPECT_EQ(linien[3].stift.breite, 3 * e.vektNdrw[1]);
    EXPECT_EQ(linien[3].stift.farbe, e.vektNrgb[1]);
    // One end dot per chain, at the point, black.
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 2u);
    EXPECT_NEAR(kreise[0].benutzer[0].x(), 20, 1e-3);
    EXPECT_NEAR(kreise[1].benutzer[0].x(), 60, 1e-3);
    EXPECT_EQ(kreise[0].fuellung.farbe, kSchwarz);
    EXPECT_EQ(kreise[0].stift.farbe, kSchwarz);
}

TEST(Plotte_Vektoren, HoehenbalkenEinMillimeterJeEpoche)
{
    for (const double M : {1000.0, 250.0}) {
        SCOPED_TRACE(M);
        Probe p(M);
        const double m = M / 1000;  // world metres per mm
        for (int n = 0; n <= 3; ++n)
            Ergebnis(p, 1000 + 20 * m, 2000 + 20 * m, 0, -4, n, 0, 0, 2.0 * (n + 1));  // 2 cm = 10 mm per step
        Plotte_Vektoren(p.P(), 4);
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 4u);
        EXPECT_TRUE(Linie_ist(linien[0], 20 * m, 20 * m, 20 * m, 30 * m));
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(Linie_ist(linien[n], (20 + n - 1) * m, (20 + 10 * n) * m, (20 + n) * m, (30 + 10 * n) * m));
    }
}

TEST(Plotte_Vektoren, BreiteNullUndAusserhalbDesBlattes)
{
    Probe p;
    p.o().Mit_Punktsignaturen = 0;
    p.e().vektNdrw[2] = 0;
    Ergebnis(p, 1020, 2050, 2, 0, 0, 2, 0, 0);
    Ergebnis(p, 1040, 2050, -2, 0, 0, 2, 0, 0);   // Neupunkt width 0: no vector, no dot
    Ergebnis(p, 1100, 2020, 2, 0, 0, 2, 0, 0);    // on the east edge: vector off the sheet, dot drawn
    Plotte_Vektoren(p.P(), 2);
    ASSERT_EQ(p.linien().size(), 1u);
    EXPECT_TRUE(Linie_ist(p.linien()[0], 20, 50, 30, 50));
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 2u);
    EXPECT_NEAR(kreise[1].benutzer[0].x(), 100, 1e-3);
}

TEST(Plotte_Vektoren, FortsetzungOhneVorgaengerBeginntAmEigenenPunkt)
{
    Probe p;
    Ergebnis(p, 1020, 2050, 1, 0, 1, 2, 0, 0);  // a continuation without its change record
    Plotte_Vektoren(p.P(), 1);
    ASSERT_EQ(p.linien().size(), 1u);
    EXPECT_TRUE(Linie_ist(p.linien()[0], 20, 50, 30, 50));
}

TEST(Plotte_Vektoren, OhneMassstabOderArtNichts)
{
    Probe p;
    Ergebnis(p, 1020, 2050, 1, 0, 0, 2, 0, 0);
    Plotte_Vektoren(p.P(), 0);
    Plotte_Vektoren(p.P(), 7);
    p.k.core.netz.plotblock.Grundrissfaktor = 0;
    Plotte_Vektoren(p.P(), 1);
    Plotte_Fehlerellipsen(p.P(), 3);
    Plotte_Restklaffungen_Test(p.P(), 2);
    EXPECT_EQ(p.rec.eintraege().size(), 0u);
}

// --- test-coloured residuals ------------------------------------------------------------------

TEST(Plotte_Restklaffungen_Test, LagebeinenImTeststiftDanachGestrichelt)
{
    Probe p;
    p.o().Testgroesse = 2;  // NV
    p.o().Mit_Punktsignaturen = 0;
    p.e().faktorStrich = 2;
    p.k.core.druckerzustand.Farbmodus = 1;
    Punkt& a = Ergebnis(p, 1020, 2050, 2, 0, 0, 2, 4, 0);  // legs 10 m east, 20 m north
    a.Punkt_NV1 = 0.5, a.Punkt_NV2 = 5;
    Ergebnis(p, 1060, 2050, -2, 0, 0, 2, 4, 0);
    Plotte_Restklaffungen_Test(p.P(), 2);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 4u);
    const Einstellungen& e = p.e();
    EXPECT_TRUE(Linie_ist(linien[0], 20, 50, 30, 50));  // easting leg, class 1
    EXPECT_EQ(linien[0].stift.breite, 2 * e.stnvdrw[1]);
    EXPECT_EQ(linien[0].stift.farbe, e.stnvrgb[1]);
    EXPECT_TRUE(Linie_ist(linien[1], 30, 50, 30, 70));  // northing leg, class 4
    EXPECT_EQ(linien[1].stift.breite, 2 * e.stnvdrw[4]);
    EXPECT_EQ(linien[1].stift.farbe, e.stnvrgb[4]);
    EXPECT_TRUE(Linie_ist(linien[2], 20, 50, 30, 70));  // the whole residual over them
    EXPECT_TRUE(Linie_ist(linien[3], 60, 50, 70, 70));  // a Neupunkt: dashed only
    for (int i : {2, 3}) {
        EXPECT_EQ(linien[i].stift.stil, platform::vbDash);
        EXPECT_EQ(linien[i].stift.breite, 1);
        EXPECT_EQ(linien[i].stift.farbe, kSchwarz);
    }
    EXPECT_EQ(p.kreise().size(), 2u);
}

TEST(Plotte_Restklaffungen_Test, HoehenbalkenNachVorzeichen)
{
    Probe p;
    p.o().Testgroesse = 1;  // EV
    Punkt& a = Ergebnis(p, 1020, 2050, 0, 5, 0, 0, 0, 2);
    a.Punkt_EV1 = 3;  // class 2
    Ergebnis(p, 1040, 2050, 0, -5, 0, 0, 0, -2);
    Ergebnis(p, 1060, 2050, 0, 5, 0, 0, 0, 2).Punkt_EV1 = 50;  // class 1 ...
    p.k.core.teil.punkte[3].Punkt_R = 1200;                     // ... but off the sheet
    Plotte_Restklaffungen_Test(p.P(), 5);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 2u);
    const Einstellungen& e = p.e();
    EXPECT_TRUE(Linie_ist(linien[0], 20, 50, 20, 60));
    EXPECT_EQ(linien[0].stift.farbe, e.stevrgb[2]);
    EXPECT_EQ(linien[0].stift.breite, e.stevdrw[2]);
    EXPECT_TRUE(Linie_ist(linien[1], 40, 50, 40, 40));
    EXPECT_EQ(linien[1].stift.stil, platform::vbDash);
    EXPECT_EQ(p.kreise().size(), 0u);  // signatures on
}

// --- error ellipses ----------------------------------------------------------------------------

TEST(Plotte_Fehlerellipsen, HundertSehnenAufDerEllipse)
{
    struct Fall {
        double a_cm, b_cm, t_gon;
    };
    for (const Fall f : {Fall{2, 1, 0}, Fall{2, 1, 100}, Fall{3, 1.5, 37.5}, Fall{1, 1, 250}}) {
        SCOPED_TRACE(f.t_gon);
        Probe p;
        p.e().faktorStrich = 2;
        p.e().vektNdrw[3] = 1;
        p.k.core.druckerzustand.Farbmodus = 1;
        Ergebnis(p, 1050, 2070, -3, 0, 0, f.a_cm, f.b_cm, f.t_gon);
        Plotte_Fehlerellipsen(p.P(), 3);
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 100u);
        // a, b in world metres: v x 0.5 / (1/1000) / 100 = 5 v.
        const double a = 5 * f.a_cm, b = 5 * f.b_cm;
        const double t = f.t_gon * std::numbers::pi / 200;
        for (const auto& l : linien) {
            EXPECT_EQ(l.stift.breite, 2);
            EXPECT_EQ(l.stift.farbe, p.e().vektNrgb[3]);
            // In the frame of the a axis (bearing t, clockwise from north) every vertex
            // lies on the ellipse.
            const double x = l.benutzer[0].x() - 50, y = l.benutzer[0].y() - 70;
            const double u = x * std::sin(t) + y * std::cos(t);
            const double v = -x * std::cos(t) + y * std::sin(t);
            EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1, 1e-4);
        }
        // The first vertex is the end of the a axis at the bearing t; the polygon is closed.
        EXPECT_NEAR(linien[0].benutzer[0].x(), 50 + a * std::sin(t), 1e-3);
        EXPECT_NEAR(linien[0].benutzer[0].y(), 70 + a * std::cos(t), 1e-3);
        EXPECT_NEAR(linien[99].benutzer[1].x(), linien[0].benutzer[0].x(), 1e-3);
        EXPECT_NEAR(linien[99].benutzer[1].y(), linien[0].benutzer[0].y(), 1e-3);
    }
}

TEST(Plotte_Fehlerellipsen, KappungBreiteNullUndMittelpunkt)
{
    Probe p;
    p.o().Mit_Punktsignaturen = 0;
    Ergebnis(p, 1098, 2070, -3, 0, 0, 2, 2, 0);   // a circle of 10 m over the east edge
    Ergebnis(p, 1050, 2070, -3, 0, 0, 400, 400, 0); // 2000 m round the whole sheet
    Plotte_Fehlerellipsen(p.P(), 3);
    const auto linien = p.linien();
    EXPECT_GT(linien.size(), 40u);
    EXPECT_LT(linien.size(), 100u);
    EXPECT_TRUE(Alle_im_Blatt(linien));
    // Both centres get their dot, the one inside the big ellipse too.
    EXPECT_EQ(p.kreise().size(), 2u);

    Probe q;
    q.o().Mit_Punktsignaturen = 0;
    q.e().vektNdrw[3] = 0;
    Ergebnis(q, 1050, 2070, -3, 0, 0, 2, 1, 0);
    Plotte_Fehlerellipsen(q.P(), 3);
    EXPECT_EQ(q.rec.eintraege().size(), 0u);
}

TEST(Plotte_Fehlerellipsen, OhneKleineHalbachseEineStrecke)
{
    Probe p;
    Ergebnis(p, 1050, 2070, -3, 0, 0, 2, 0, 100);  // a along east, b = 0
    Plotte_Fehlerellipsen(p.P(), 3);
    for (const auto& l : p.linien()) {
        for (const QPointF& q : l.benutzer) {
            EXPECT_NEAR(q.y(), 70, 1e-6);
            EXPECT_LE(std::abs(q.x() - 50), 10 + 1e-6);
        }
    }
}

} // namespace
