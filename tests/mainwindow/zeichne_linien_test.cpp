// The observation-line layers through the recorder: halves solid or dotted by the
// observed directions, distance marks square to the line, end dots, test-coloured
// thirds, orientation directions of fixed screen length with the distant-target name
// as rotated text; coincident ends draw their dots only.
#include <cmath>

#include "gdi.h"
#include "zeichne_probe.h"

namespace {

using namespace zeichne_probe;
using platform::Grundart;

// Signature radius of class 0 (60 twips) and the sizes of the marks, in metres.
constexpr double kR_Sig = 60 * kWeltfaktor;
constexpr double kQ = 200 * kWeltfaktor;
constexpr double kK = 200 * kWeltfaktor;
constexpr double kL = 2000 * kWeltfaktor;
constexpr double kEnde = 15 * kWeltfaktor;

struct Haelftenfall {
    std::int32_t hin, rueck, strecke;
    int stil1, stil2;   // DrawStyle of the halves
    int marken;         // strokes of the distance mark
};

TEST(Lagebeobachtungen, HaelftenNachRichtungenUndStreckenmarke)
{
    const Haelftenfall faelle[] = {
        {11, 0, 1, platform::vbSolid, platform::vbDot, 1},
        {0, 11, 0, platform::vbDot, platform::vbSolid, 0},
        {0, 0, 1, platform::vbDot, platform::vbDot, 1},
        {11, 12, 2, platform::vbSolid, platform::vbSolid, 2},
        {11, 11, 10, platform::vbSolid, platform::vbSolid, 0},  // skipped by the plan layer
    };
    for (const Haelftenfall& f : faelle) {
        Probe p;
        Linie& l = p.linie(1100, 2100, 1300, 2100);
        l.Linie_Richtung_Hin = f.hin, l.Linie_Richtung_Rueck = f.rueck, l.Linie_Strecke = f.strecke;
        Ebenenziel z = p.ziel();
        Zeichne_Lagebeobachtungen(p.k.core, z);
        const auto linien = p.linien();
        if (f.strecke == 10) {
            EXPECT_TRUE(linien.empty());
            continue;
        }
        ASSERT_EQ(linien.size(), static_cast<std::size_t>(2 + f.marken)) << f.strecke;
        // First half from the rim of the signature at A to the middle, last from the middle to B's rim.
        EXPECT_TRUE(Linie_ist(linien.front(), 100 + kR_Sig, 100, 200, 100));
        EXPECT_EQ(linien.front().stift.stil, f.stil1);
        EXPECT_TRUE(Linie_ist(linien.back(), 200, 100, 300 - kR_Sig, 100));
        EXPECT_EQ(linien.back().stift.stil, f.stil2);
        for (const auto& e : linien) {
            EXPECT_EQ(e.stift.breite, 1);
            EXPECT_EQ(e.stift.farbe, platform::RGB(0, 0, 0));
        }
        if (f.strecke == 1) {
            EXPECT_TRUE(Linie_ist(linien[1], 200, 100 + kQ / 2, 200, 100 - kQ / 2));
            EXPECT_EQ(linien[1].stift.stil, platform::vbSolid);
        }
        if (f.strecke == 2) {
            // An X spanning K across the line and K/2 along it.
            EXPECT_TRUE(Linie_ist(linien[1], 200 + kK / 4, 100 + kK / 2, 200 - kK / 4, 100 - kK / 2));
            EXPECT_TRUE(Linie_ist(linien[2], 200 - kK / 4, 100 + kK / 2, 200 + kK / 4, 100 - kK / 2));
        }
        EXPECT_EQ(p.rec.anzahl(Grundart::Kreis), 0);
    }
}

TEST(Beobachtungen, OhneSignaturenVolleHaelftenUndEndpunkte)
{
    Probe p;
    p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
    Linie& l = p.linie(1100, 2050, 1100, 2250);  // northwards, orientation kind drawn by this layer too
    l.Linie_Strecke = 10;
    l.Linie_Richtung_Hin = 11;
    Ebenenziel z = p.ziel();
    Zeichne_Beobachtungen(p.k.core, z);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 2u);
    EXPECT_TRUE(Linie_ist(linien[0], 100, 50, 100, 150));
    EXPECT_TRUE(Linie_ist(linien[1], 100, 150, 100, 250));
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 2u);
    EXPECT_NEAR(kreise[0].benutzer[0].x(), 100, 1e-3);
    EXPECT_NEAR(kreise[0].benutzer[0].y(), 50, 1e-3);
    EXPECT_NEAR(kreise[1].benutzer[0].y(), 250, 1e-3);
    for (const auto& k : kreise) {
        EXPECT_NEAR(k.radius_benutzer, kEnde, 1e-4);
        EXPECT_EQ(k.fuellung.stil, platform::vbFSSolid);
        EXPECT_EQ(k.fuellung.farbe, platform::RGB(0, 0, 0));
    }
}

TEST(Beobachtungen, ZusammenfallendeEndenZeichnenNurEndpunkte)
{
    for (bool test : {false, true}) {
        Probe p;
        p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
        p.k.core.teil.objektauswahl.Mit_Test_Beobachtungen = test;
        Linie& l = p.linie(1200, 2200, 1200, 2200);
        l.Linie_Strecke = 1;
        l.Linie_Richtung_Hin = 11;
        Ebenenziel z = p.ziel();
        if (test)
            Zeichne_Beobachtungen_Test(p.k.core, z);
        else
            Zeichne_Beobachtungen(p.k.core, z);
        EXPECT_EQ(p.rec.anzahl(Grundart::Linie), 0);
        EXPECT_EQ(p.rec.anzahl(Grundart::Kreis), 2);
        EXPECT_EQ(p.rec.anzahl(Grundart::Verworfen), 0);
    }
}

TEST(Lagebeobachtungen_Test, DrittelMitTeststiften)
{
    Probe p;
    Objektauswahl& o = p.k.core.teil.objektauswahl;
    o.Mit_Test_Beobachtungen = true;
    o.Testgroesse = 1;  // EV: above stevwert(1) = 10 class 1, else class 2
    Linie& l = p.linie(1100, 2100, 1400, 2100);
    l.Linie_Richtung_Hin = 11, l.Linie_EV_Hin = 50;
    l.Linie_Strecke = 1, l.Linie_EV_Strecke = 5;
    l.Linie_Richtung_Rueck = 0;
    Ebenenziel z = p.ziel();
    Zeichne_Lagebeobachtungen_Test(p.k.core, z);
    const auto linien = p.linien();
    ASSERT_EQ(linien.size(), 3u);  // no distance mark with test colouring
    const Einstellungen& e = p.k.core.einstellungen;
    EXPECT_TRUE(Linie_ist(linien[0], 100 + kR_Sig, 100, 200, 100));
    EXPECT_EQ(linien[0].stift.breite, e.stevdrw[1]);
    EXPECT_EQ(linien[0].stift.farbe, e.stevrgb[1]);
    EXPECT_TRUE(Linie_ist(linien[1], 200, 100, 300, 100));  // middle third, never pulled back
    EXPECT_EQ(linien[1].stift.breite, e.stevdrw[2]);
    EXPECT_EQ(linien[1].stift.farbe, e.stevrgb[2]);
    EXPECT_TRUE(Linie_ist(linien[2], 300, 100, 400 - kR_Sig, 100));
    EXPECT_EQ(linien[2].stift.stil, platform::vbDot);
    EXPECT_EQ(linien[2].stift.breite, 1);
    EXPECT_EQ(linien[2].stift.farbe, platform::RGB(0, 0, 0));
}

struct Orientierungsfall {
    double R2, H2;
    double winkel_grad;
    unsigned ausrichtung;
};

TEST(Orientierungsrichtungen, FesteLaengeUndGedrehterName)
{
    using namespace platform;
    const Orientierungsfall faelle[] = {
        {1100, 5000, 90, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},  // due north: up, right-aligned at the tip
        {900, 2100, 0, TA_LEFT | TA_BOTTOM | TA_UPDATECP},     // west: reversed, begins at the tip
        {1300, 2100, 0, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},   // east
        {1100, 1900, 270, TA_RIGHT | TA_BOTTOM | TA_UPDATECP}, // due south
    };
    for (const Orientierungsfall& f : faelle) {
        Probe p;
        Linie& l = p.linie(1100, 2100, f.R2, f.H2);
        l.Linie_Strecke = 10;
        l.Linie_Fernziel = "  Kirchturm  ";
        Ebenenziel z = p.ziel();
        Zeichne_Orientierungsrichtungen(p.k.core, z);
        const double d = std::hypot(f.R2 - 1100, f.H2 - 2100);
        const double uR = (f.R2 - 1100) / d, uH = (f.H2 - 2100) / d;
        const auto linien = p.linien();
        ASSERT_EQ(linien.size(), 2u);
        EXPECT_TRUE(Linie_ist(linien[0], 100 + kR_Sig * uR, 100 + kR_Sig * uH, 100 + kL / 2 * uR, 100 + kL / 2 * uH));
        EXPECT_EQ(linien[0].stift.stil, vbSolid);
        EXPECT_TRUE(Linie_ist(linien[1], 100 + kL / 2 * uR, 100 + kL / 2 * uH, 100 + kL * uR, 100 + kL * uH));
        EXPECT_EQ(linien[1].stift.stil, vbDot);
        const auto texte = p.rec.nur(Grundart::Text);
        ASSERT_EQ(texte.size(), 1u);
        EXPECT_EQ(texte[0].text, QStringLiteral("Kirchturm"));
        EXPECT_NEAR(texte[0].winkel_grad, f.winkel_grad, 0.11) << f.R2 << " " << f.H2;
        EXPECT_EQ(texte[0].ausrichtung, f.ausrichtung);
        // The reference point is the tip, where the outer part ended.
        EXPECT_NEAR(texte[0].geraet[0].x(), linien[1].geraet[1].x(), 1.0);
        EXPECT_NEAR(texte[0].geraet[0].y(), linien[1].geraet[1].y(), 1.0);
        // 10 points at 96 dpi.
        EXPECT_EQ(texte[0].schriftpixel, 13);
    }
}

TEST(Orientierungsrichtungen, ZielAufDerStationUndLeererName)
{
    Probe p;
    p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
    Linie& a = p.linie(1200, 2200, 1200, 2200);
    a.Linie_Strecke = 10;
    a.Linie_Fernziel = "Turm";
    Linie& b = p.linie(1100, 2100, 1150, 2100);
    b.Linie_Strecke = 10;
    b.Linie_Fernziel = "   ";
    Ebenenziel z = p.ziel();
    Zeichne_Orientierungsrichtungen(p.k.core, z);
    // The coincident row draws its station dot alone; the other its dot, both parts, no name.
    EXPECT_EQ(p.rec.anzahl(Grundart::Kreis), 2);
    EXPECT_EQ(p.rec.anzahl(Grundart::Linie), 2);
    EXPECT_EQ(p.rec.anzahl(Grundart::Text), 0);
    // A close target does not shorten the direction.
    EXPECT_TRUE(Linie_ist(p.linien()[1], 100 + kL / 2, 100, 100 + kL, 100));
}

TEST(Lagebeobachtungen, PixelImBild)
{
    Probe p;
    Linie& l = p.linie(1100, 2100, 1300, 2100);
    l.Linie_Richtung_Hin = 11, l.Linie_Richtung_Rueck = 11;
    Ebenenziel z = p.ziel();
    Zeichne_Lagebeobachtungen(p.k.core, z);
    EXPECT_EQ(p.pixel(1150, 2100), platform::RGB(0, 0, 0));
    EXPECT_EQ(p.pixel(1150, 2150), kHintergrund);
    // Pulled back: nothing at the very end point.
    EXPECT_EQ(p.pixel(1101, 2100), kHintergrund);
}

TEST(Lagebeobachtungen, AusserhalbDesFenstersNichts)
{
    Probe p;
    p.linie(5000, 5000, 5100, 5000).Linie_Strecke = 1;
    Ebenenziel z = p.ziel();
    Zeichne_Lagebeobachtungen(p.k.core, z);
    EXPECT_EQ(p.rec.anzahl(Grundart::Linie), 0);
}

} // namespace
