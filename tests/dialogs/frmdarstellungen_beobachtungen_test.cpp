// The observation pages: the three signature samples on screen (twips) and in the plot
// (millimetres), the boxes and the Standard buttons.
#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

// The dialog is opened while the fixture is constructed, after the core and services of the base
// class exist. A setting that a test then changes directly is not in the sample yet, so the test
// calls the drawing method itself.
struct Beobachtungen : Dialogtest {
    platform::Aufzeichner rec;
    frmDarstellungen& f = Oeffne();
    std::vector<platform::Eintrag> Linien() const { return rec.nur(platform::Grundart::Linie); }
};

} // namespace

TEST_F(Beobachtungen, DistanceAndGpsSamplesCrossTheDottedLineInTheMiddle)
{
    struct Fall {
        bool plott;
        double S;
    };
    for (const Fall& c : {Fall{false, 200}, Fall{true, 5}}) {
        Musterbild& p = c.plott ? *f.pic_terstrecken_plott : *f.pic_terstrecken_screen;
        rec.leeren();
        p.Mitschneiden(&rec);
        c.plott ? f.Zeichne_Muster_Strecke_Plott() : f.Zeichne_Muster_Strecke_Bildschirm();
        // The midline is rounded to single precision, because EXPECT_DOUBLE_EQ allows only 4 units
        // in the last place and a height in millimetres may not fit a float exactly.
        const double W = p.ScaleWidth(), y0 = static_cast<float>(p.ScaleHeight() / 2);
        EXPECT_NEAR(W, c.plott ? 7215 / 1440.0 * 25.4 : 7215, 1e-9);
        auto l = Linien();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].stift.stil, platform::vbDot);
        EXPECT_DOUBLE_EQ(l[0].benutzer[1].x(), W);
        EXPECT_EQ(l[1].stift.stil, platform::vbSolid);
        // With y growing downwards, the stroke runs from below the dotted line to above it: y0 +
        // 100 to y0 - 100 for S = 200.
        EXPECT_DOUBLE_EQ(l[1].benutzer[0].x(), W / 2);
        EXPECT_DOUBLE_EQ(l[1].benutzer[0].y(), y0 + c.S / 2);
        EXPECT_DOUBLE_EQ(l[1].benutzer[1].y(), y0 - c.S / 2);

        Musterbild& g = c.plott ? *f.pic_gpsstrecken_plott : *f.pic_gpsstrecken_screen;
        rec.leeren();
        g.Mitschneiden(&rec);
        c.plott ? f.Zeichne_Muster_GPS_Plott() : f.Zeichne_Muster_GPS_Bildschirm();
        l = Linien();
        ASSERT_EQ(l.size(), 3u);
        // Two diagonals reach S / 4 to either side of the middle and form the cross: 50 twips on
        // screen, 1.25 mm in the plot. The first starts at the right, the second at the left.
        EXPECT_DOUBLE_EQ(l[1].benutzer[0].x(), W / 2 + c.S / 4);
        EXPECT_DOUBLE_EQ(l[1].benutzer[1].x(), W / 2 - c.S / 4);
        EXPECT_DOUBLE_EQ(l[2].benutzer[0].x(), W / 2 - c.S / 4);
        EXPECT_DOUBLE_EQ(l[2].benutzer[1].y(), y0 - c.S / 2);
    }
    EXPECT_EQ(f.txt_terstrecken_sig_screen->Text(), "200");
    EXPECT_EQ(f.txt_gpsstrecken_sig_plott->Text(), "5.0");
}

TEST_F(Beobachtungen, OrientationIsHalfSolidHalfDottedFromTheTpDisc)
{
    // The disc takes its radius from this entry, hence the 1.5 below. The length is still the
    // preset 35 mm: solid to 17.5, then dotted to 35.
    k.core.einstellungen.punsigplo[0] = 1.5F;
    f.pic_orientierung_plott->Mitschneiden(&rec);
    f.Zeichne_Muster_Orientierung_Plott();
    const auto l = Linien();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].stift.stil, platform::vbSolid);
    EXPECT_DOUBLE_EQ(l[0].benutzer[1].x(), 17.5);
    EXPECT_EQ(l[1].stift.stil, platform::vbDot);
    EXPECT_DOUBLE_EQ(l[1].benutzer[1].x(), 35);
    const auto kreise = rec.nur(platform::Grundart::Kreis);
    ASSERT_EQ(kreise.size(), 1u);
    EXPECT_DOUBLE_EQ(kreise[0].benutzer[0].x(), 0);
    EXPECT_DOUBLE_EQ(kreise[0].radius_benutzer, 1.5);
    EXPECT_EQ(kreise[0].fuellung.stil, platform::vbFSSolid);
    EXPECT_EQ(kreise[0].fuellung.farbe, 0);
    EXPECT_EQ(f.txt_orientierung_sig_plott->Text(), "35.0");
}

TEST_F(Beobachtungen, BoxesStoreTheValueAndShowItInTheirPattern)
{
    struct Fall {
        forms::TextBox* box;
        const char* eingabe;
        double* wert;
        double gespeichert;
        const char* gezeigt;
    };
    Einstellungen& e = k.core.einstellungen;
    // A comma counts as the decimal point, an empty box as 0, and a negative length is taken. The
    // pattern rounds only what is shown: 12.7 appears as 13 but stays 12.7. 1e400 exceeds the
    // double range and ends at the largest finite value; nullptr skips the check of its text.
    for (const Fall& c : {Fall{f.txt_terstrecken_sig_screen, "12,7", &e.Stquerscr, 12.7, "13"},
                          Fall{f.txt_gpsstrecken_sig_plott, "2,5", &e.Stkreuplo, 2.5, "2.5"},
                          Fall{f.txt_orientierung_sig_screen, "", &e.lenoriscr, 0, "0"},
                          Fall{f.txt_orientierung_sig_plott, "-10", &e.lenoriplo, -10, "-10.0"},
                          Fall{f.txt_terstrecken_sig_plott, "1e400", &e.Stquerplo, 1.7976931348623157e308, nullptr}}) {
        Eingabe(c.box, c.eingabe);
        EXPECT_DOUBLE_EQ(*c.wert, c.gespeichert) << c.eingabe;
        if (c.gezeigt) {
            EXPECT_EQ(c.box->Text(), c.gezeigt) << c.eingabe;
        }
    }
}

TEST_F(Beobachtungen, StandardOfThePlotPageAlsoResetsTheExaggeration)
{
    Einstellungen& e = k.core.einstellungen;
    e.Stquerplo = 1;
    e.lenoriscr = 1;
    e.faktorStrich = 8;
    f.cbo_ueberhoehung->setTextWert("8");
    Klicke(f.cmd_standard_art_plott);
    EXPECT_EQ(e.Stquerplo, 5);
    EXPECT_EQ(e.faktorStrich, 1);
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "1");
    EXPECT_EQ(e.lenoriscr, 1) << "the screen page is left alone";
    Klicke(f.cmd_standard_art_screen);
    EXPECT_EQ(e.lenoriscr, 2000);
    EXPECT_EQ(f.txt_orientierung_sig_screen->Text(), "2000");
}
