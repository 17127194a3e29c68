// Observation lines on paper: halves and distance marks, clipping to the sheet window,
// the test-coloured thirds and the orientation directions with their rotated names,
// recorded on a virtual PDF printer.
#include <cmath>

#include "plotte_probe.h"

namespace {

using namespace plotte_probe;

constexpr auto kSchwarz = platform::RGB(0, 0, 0);

TEST(Plotte_Beobachtungen, HaelftenMarkeUndEndpunkte)
{
    for (const bool Lage : {true, false}) {
        SCOPED_TRACE(Lage ? "Plotte_Lagebeobachtungen" : "Plotte_Beobachtungen");
        Probe p;
        p.e().faktorStrich = 3;
        p.o().Mit_Punktsignaturen = 0;
        Linie& l = p.linie(1010, 2050, 1050, 2050);
        l.Linie_Richtung_Hin = 11;
        l.Linie_Strecke = 1;
        Lage ? Plotte_Lagebeobachtungen(p.P()) : Plotte_Beobachtungen(p.P());
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 3u);
        // The observed half: solid, faktorStrich wide.
        EXPECT_TRUE(Linie_ist(linien[0], 10, 50, 30, 50));
        EXPECT_EQ(linien[0].stift.breite, 3);
        EXPECT_EQ(linien[0].stift.stil, platform::vbSolid);
        // The cross tick: Stquerplo 5 mm = 5 m across the middle, solid and widened.
        EXPECT_TRUE(Linie_ist(linien[1], 30, 52.5, 30, 47.5));
        EXPECT_EQ(linien[1].stift.breite, 3);
        // The unobserved half: dashed and 1 pixel; height lines draw it from end 2.
        if (Lage)
            EXPECT_TRUE(Linie_ist(linien[2], 30, 50, 50, 50));
        else
            EXPECT_TRUE(Linie_ist(linien[2], 50, 50, 30, 50));
        EXPECT_EQ(linien[2].stift.breite, 1);
        EXPECT_EQ(linien[2].stift.stil, platform::vbDash);
        for (const auto& e : linien)
            EXPECT_EQ(e.stift.farbe, kSchwarz);
        // End dots of Endpunktradius_plo 0.5 mm, filled black.
        const auto kreise = p.kreise();
        ASSERT_EQ(kreise.size(), 2u);
        EXPECT_NEAR(kreise[0].benutzer[0].x(), 10, 1e-3);
        EXPECT_NEAR(kreise[1].benutzer[0].x(), 50, 1e-3);
        EXPECT_NEAR(kreise[0].radius_benutzer, 0.5, 1e-5);
        EXPECT_EQ(kreise[0].fuellung.stil, platform::vbFSSolid);
        EXPECT_EQ(kreise[0].fuellung.farbe, kSchwarz);
        EXPECT_EQ(kreise[0].stift.farbe, kSchwarz);
    }
}

TEST(Plotte_Beobachtungen, GpsKreuzUndKuerzungAnDenSignaturen)
{
    Probe p;
    Linie& l = p.linie(1010, 2050, 1050, 2050);
    l.Linie_Klasse_Ende = 2;  // 1 mm signature
    l.Linie_Richtung_Hin = 11;
    l.Linie_Richtung_Rueck = 11;
    l.Linie_Strecke = 2;
    Plotte_Beobachtungen(p.P());
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 4u);
    // Halves stop at the signature circles (2 mm and 1 mm) ...
    EXPECT_TRUE(Linie_ist(linien[0], 12, 50, 30, 50));
    EXPECT_TRUE(Linie_ist(linien[3], 49, 50, 30, 50));
    // ... the oblique cross (Stkreuplo 5 mm) stays at the middle of the whole line:
    // each stroke spans s/2 along the line and s across it.
    EXPECT_TRUE(Linie_ist(linien[1], 31.25, 52.5, 28.75, 47.5));
    EXPECT_TRUE(Linie_ist(linien[2], 28.75, 52.5, 31.25, 47.5));
    EXPECT_EQ(p.kreise().size(), 0u);  // signatures on: no end dots
}

TEST(Plotte_Beobachtungen, KappungAmBlattfenster)
{
    // A line leaving the sheet eastwards: only the part on the sheet, no mark beyond
    // the edge, the end dot only for the end on the sheet.
    Probe p;
    p.o().Mit_Punktsignaturen = 0;
    Linie& l = p.linie(1080, 2050, 1140, 2050);
    l.Linie_Richtung_Hin = 11;
    l.Linie_Richtung_Rueck = 11;
    l.Linie_Strecke = 1;
    Plotte_Lagebeobachtungen(p.P());
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 1u);
    EXPECT_TRUE(Linie_ist(linien[0], 80, 50, 100, 50));
    ASSERT_EQ(p.kreise().size(), 1u);
    EXPECT_NEAR(p.kreise()[0].benutzer[0].x(), 80, 1e-3);
}

TEST(Plotte_Beobachtungen, MarkeAufDerBlattkanteStrichweiseGeschnitten)
{
    Probe p;
    Linie& l = p.linie(1060, 2100, 1140, 2100);  // middle on the east edge
    l.Linie_Strecke = 2;
    Plotte_Lagebeobachtungen(p.P());
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 3u);
    EXPECT_TRUE(Linie_ist(linien[0], 62, 100, 100, 100));  // from the signature, dashed, up to the edge
    EXPECT_EQ(linien[0].stift.stil, platform::vbDash);
    EXPECT_TRUE(Linie_ist(linien[1], 100, 100, 98.75, 97.5));
    EXPECT_TRUE(Linie_ist(linien[2], 98.75, 102.5, 100, 100));
    EXPECT_TRUE(Alle_im_Blatt(linien));
}

TEST(Plotte_Beobachtungen, OrientierungsrichtungenNurOhneLagebeobachtungen)
{
    Probe p;
    p.linie(1010, 2050, 1050, 2050).Linie_Strecke = 10;
    Plotte_Lagebeobachtungen(p.P());
    EXPECT_EQ(p.rec.eintraege().size(), 0u);
    Plotte_Beobachtungen(p.P());
    EXPECT_EQ(p.linien().size(), 2u);
}

TEST(Plotte_Beobachtungen, ZusammenfallendeEndenUndLeereTabelle)
{
    Probe p;
    Plotte_Lagebeobachtungen(p.P());
    EXPECT_EQ(p.rec.eintraege().size(), 0u);
    p.o().Mit_Punktsignaturen = 0;
    Linie& l = p.linie(1020, 2020, 1020, 2020);
    l.Linie_Strecke = 1;
    l.Linie_Richtung_Hin = 11;
    Plotte_Lagebeobachtungen(p.P());
    // No direction: no halves, no mark, only the two dots.
    EXPECT_EQ(p.linien().size(), 0u);
    EXPECT_EQ(p.kreise().size(), 2u);
    EXPECT_EQ(p.drucker->AnzahlVerworfen(), 0);
}

TEST(Plotte_Beobachtungen, TabellenUeber32767Zeilen)
{
    // Every row is printed, also beyond the range of a 16-bit counter.
    Probe p;
    for (int i = 0; i < 33000; ++i)
        p.linie(500, 500, 510, 500);  // off the sheet
    Linie& l = p.linie(1010, 2050, 1050, 2050);
    l.Linie_Richtung_Hin = 11;
    p.o().Mit_Test_Beobachtungen = true;
    Plotte_Lagebeobachtungen_Test(p.P());
    EXPECT_EQ(p.linien().size(), 3u);
    p.rec.leeren();
    p.o().Mit_Test_Beobachtungen = false;
    Plotte_Lagebeobachtungen(p.P());
    EXPECT_EQ(p.linien().size(), 2u);
}

// --- test-coloured lines ------------------------------------------------------------------

TEST(Plotte_Beobachtungen_Test, DritteinDenKlassenstiften)
{
    struct Fall {
        const char* name;
        double NV;
        bool definiert;
    };
    for (const Fall& f : {Fall{"Klasse 1", 0.5, true}, Fall{"nicht definiert", -99, false}}) {
        SCOPED_TRACE(f.name);
        Probe p;
        p.o().Mit_Test_Beobachtungen = true;
        p.o().Testgroesse = 2;
        p.o().Mit_Punktsignaturen = 0;
        p.e().faktorStrich = 3;
        p.k.core.druckerzustand.Farbmodus = 1;  // monochrome keeps the class colours
        Linie& l = p.linie(1010, 2050, 1040, 2050);
        l.Linie_Strecke = 1;
        l.Linie_NV_Strecke = f.NV;
        Plotte_Lagebeobachtungen_Test(p.P());
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 3u);
        EXPECT_TRUE(Linie_ist(linien[0], 10, 50, 20, 50));
        EXPECT_TRUE(Linie_ist(linien[1], 20, 50, 30, 50));
        EXPECT_TRUE(Linie_ist(linien[2], 30, 50, 40, 50));
        for (int i : {0, 2}) {
            EXPECT_EQ(linien[i].stift.stil, platform::vbDash);
            EXPECT_EQ(linien[i].stift.breite, 1);
            EXPECT_EQ(linien[i].stift.farbe, kSchwarz);
        }
        const Einstellungen& e = p.e();
        EXPECT_EQ(linien[1].stift.stil, platform::vbSolid);
        EXPECT_EQ(linien[1].stift.breite, 3 * (f.definiert ? e.stnvdrw[1] : e.stnddrw));
        EXPECT_EQ(linien[1].stift.farbe, f.definiert ? e.stnvrgb[1] : e.stndrgb);
        EXPECT_EQ(p.kreise().size(), 2u);
        EXPECT_EQ(p.drucker->DrawStyle(), platform::vbSolid);
    }
}

TEST(Plotte_Beobachtungen_Test, BeideEinstiegeGleichOrientierungenNicht)
{
    auto Lauf = [](bool Lage) {
        Probe p;
        p.o().Mit_Test_Beobachtungen = true;
        p.o().Mit_Punktsignaturen = 0;
        Linie& l = p.linie(1010, 2050, 1130, 2080);  // leaves the sheet
        l.Linie_Richtung_Hin = 11;
        l.Linie_EV_Hin = 50;
        l.Linie_Richtung_Rueck = 11;
        l.Linie_EV_Rueck = 5;
        p.linie(1020, 2020, 1030, 2030).Linie_Strecke = 10;  // nothing of it, not even dots
        Lage ? Plotte_Lagebeobachtungen_Test(p.P()) : Plotte_Beobachtungen_Test(p.P());
        EXPECT_TRUE(Alle_im_Blatt(p.linien()));
        return p.rec.eintraege();
    };
    const auto a = Lauf(true), b = Lauf(false);
    ASSERT_EQ(a.size(), b.size());
    // First third and middle third on the sheet, last third cut at the edge; one dot.
    std::size_t linien = 0, kreise = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].art, b[i].art);
        EXPECT_EQ(a[i].benutzer, b[i].benutzer);
        EXPECT_EQ(a[i].stift, b[i].stift);
        linien += a[i].art == Grundart::Linie;
        kreise += a[i].art == Grundart::Kreis;
    }
    EXPECT_EQ(linien, 3u);
    EXPECT_EQ(kreise, 1u);
}

// --- orientation directions ------------------------------------------------------------------

struct Richtungsfall {
    const char* name;
    double R1, H1, R2, H2;
    double tipx, tipy;  // stub tip, user coordinates
    double winkel_grad;
    unsigned ausrichtung;
};

TEST(Plotte_Orientierungsrichtungen, StummelUndGedrehterName)
{
    const Richtungsfall faelle[] = {
        {"Ost", 1020, 2050, 1300, 2050, 55, 50, 0, 11},
        {"Nord", 1050, 2020, 1050, 2900, 50, 55, 90, 11},
        {"Sued", 1050, 2120, 1050, 1000, 50, 85, 270, 11},
        {"West", 1080, 2050, 500, 2050, 45, 50, 0, 9},
        {"Nordost", 1020, 2020, 1120, 2120, 20 + 35 / std::sqrt(2.0), 20 + 35 / std::sqrt(2.0), 45, 11},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Probe p;
        p.o().Mit_Punktsignaturen = 0;
        p.e().faktorStrich = 2;
        Linie& l = p.linie(f.R1, f.H1, f.R2, f.H2);
        l.Linie_Strecke = 10;
        l.Linie_Fernziel = "  Kirchturm ";
        p.linie(1010, 2010, 1090, 2010).Linie_Strecke = 1;  // not an orientation: nothing
        Plotte_Orientierungsrichtungen(p.P());
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 2u);
        const double sx = f.R1 - kR0, sy = f.H1 - kH0;
        const double mx = (sx + f.tipx) / 2, my = (sy + f.tipy) / 2;
        EXPECT_TRUE(Linie_ist(linien[0], sx, sy, mx, my));
        EXPECT_EQ(linien[0].stift.breite, 2);
        EXPECT_EQ(linien[0].stift.stil, platform::vbSolid);
        EXPECT_TRUE(Linie_ist(linien[1], mx, my, f.tipx, f.tipy));
        EXPECT_EQ(linien[1].stift.breite, 1);
        EXPECT_EQ(linien[1].stift.stil, platform::vbDash);
        ASSERT_EQ(p.kreise().size(), 1u);  // the station's dot only
        EXPECT_NEAR(p.kreise()[0].benutzer[0].x(), sx, 1e-3);
        const auto texte = p.texte();
        ASSERT_EQ(texte.size(), 1u);
        EXPECT_EQ(texte[0].text, QStringLiteral("Kirchturm"));
        EXPECT_NEAR(texte[0].winkel_grad, f.winkel_grad, 1e-6);
        EXPECT_EQ(texte[0].ausrichtung, f.ausrichtung | 1u);  // TA_UPDATECP: starts at the tip
        // Anchored at the tip, 10 points at 300 dpi as the em height.
        ASSERT_FALSE(texte[0].benutzer.empty());
        EXPECT_NEAR(texte[0].benutzer[0].x(), f.tipx, 0.2);
        EXPECT_NEAR(texte[0].benutzer[0].y(), f.tipy, 0.2);
        EXPECT_EQ(texte[0].schriftpixel, 42);
        EXPECT_FALSE(texte[0].fett);
    }
}

TEST(Plotte_Orientierungsrichtungen, NameUeberDerBlattkanteEntfaellt)
{
    Probe p;
    Linie& l = p.linie(1020, 2149, 1300, 2149);  // the name's box would reach over the north edge
    l.Linie_Strecke = 10;
    l.Linie_Fernziel = "Kirchturm";
    Linie& m = p.linie(1020, 2100, 1020, 2100);  // target on the station: no direction
    m.Linie_Strecke = 10;
    m.Linie_Fernziel = "Mast";
    Plotte_Orientierungsrichtungen(p.P());
    EXPECT_EQ(p.linien().size(), 2u);
    EXPECT_EQ(p.texte().size(), 0u);
}

TEST(Plotte_Orientierungsrichtungen, NamenImPdf)
{
    Probe p;
    Linie& l = p.linie(1020, 2050, 1300, 2050);
    l.Linie_Strecke = 10;
    l.Linie_Fernziel = "Kirchturm";
    Linie& n = p.linie(1050, 2020, 1050, 2900);
    n.Linie_Strecke = 10;
    n.Linie_Fernziel = "Funkmast";
    Plotte_Orientierungsrichtungen(p.P());
    p.drucker->EndDoc();
    const QString text = Programmausgabe(QStringLiteral("pdftotext"), {p.pdf(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Kirchturm"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Funkmast"))) << text.toStdString();
}

} // namespace
