// The scale window: the plan scale bar and the unit bar by their closed forms, the frames
// stacked by the display switches, the samples and captions of the maxima, and the window's
// placement memory.
#include <gtest/gtest.h>

#include "aufzeichner.h"
#include "kalmor/mainwindow/frmmassstab.h"
#include "testprogramm.h"

using namespace testprogramm;

namespace {

// Checks the scale window in two ways: the bar lengths and label places as pure functions with
// plain numbers, and the filled window inside a whole test program. The fixture opens one plan
// file, opens the window through its menu entry and only then sets the scale factors. A window
// test therefore sets its switches and maxima first and calls Fuelle_Massstabsfenster to bring
// them onto the display. What is drawn is read from the recorder rec, which a test attaches to one
// picture before that call; captions and frames are read from the widgets.
struct Massstab : ::testing::Test {
    Testprogramm t;
    frmBrisko* h = nullptr;
    frmMassstab* f = nullptr;
    // Declared after t, so it is destroyed before the program and its windows. Tests that attach
    // it to a picture detach it again with Mitschneiden(nullptr).
    platform::Aufzeichner rec;

    void SetUp() override
    {
        const Text datei = Lege_Datei_an(t.dir, "ka0815.dat");
        // The file's contents must be registered before Oeffne asks for them.
        t.kern->dateien[datei] = Testdatei{{{"Teil A", 120, 300, 4500000, 5600000, 4502000, 5601000}}};
        h = &t.Starte();
        ASSERT_TRUE(t.Oeffne(datei));
        ASSERT_TRUE(h->menue["m_ansicht_maßstab"].Ausloesen());
        f = t.programm->reg.Falls_geladen<frmMassstab>();
        ASSERT_NE(f, nullptr);
        // 1 cm of position change is f = 0.5 / (1/1000) / 100 / 0.05 = 100 twips long.
        core().einstellungen.Vektormassstab[1] = 0.5;
        // Index 1 serves the position changes and index 4 the heights, here with the same 100
        // twips per cm. Index 3, for the error ellipse, is set by its own test.
        core().einstellungen.Vektormassstab[4] = 0.5;
        core().netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        core().ansicht.Weltfaktor = 0.05;
    }
    Core& core() { return t.core(); }
    Objektauswahl& o() { return core().teil.objektauswahl; }
    // Widgets stand in pixels, the expected places in twips. At 15 twips per pixel a y of 88
    // becomes 1320; the expected tops are multiples of 15, so no rounding enters.
    static int Twips(int pixel) { return static_cast<int>(forms::Twips(pixel)); }
};

} // namespace

TEST(Massstabsbalken, PlanScaleBarIsTheLargestPowerOfTenShorterThanThePicture)
{
    // Weltfaktor is metres per twip and the picture is 7815 twips long. At 0.5 it spans 3907.5 m,
    // so the bar is 1 km, 1000 / 0.5 = 2000 twips.
    struct Fall {
        double Weltfaktor;
        float Laenge;
        const char* text;
    } const faelle[] = {
        {0.5, 2000, "1 km"},    {0.1, 1000, "100 m"}, {0.0001, 1000, "0.1 m"}, {1000, 1000, "1000 km"},
        {0.001, 1000, "1 m"},   {0.01, 1000, "10 m"},
        // 100 m would be exactly as long as the picture: the next smaller power is taken.
        {100.0 / 7815, 781.5f, "10 m"},
    };
    for (const Fall& f : faelle) {
        const Grundrissbalken b = Bestimme_Grundrissbalken(f.Weltfaktor, 7815);
        EXPECT_NEAR(b.Laenge, f.Laenge, 1e-2) << f.Weltfaktor;
        EXPECT_EQ(b.Text, QString::fromUtf8(f.text)) << f.Weltfaktor;
    }
}

TEST(Massstabsbalken, UnitBarTakesTheLargestUnitThatFits)
{
    // f is twips per cm and u the bar's length in twips. With f = 100, 1 m would need 10000 of the
    // 4815 twips, so 1 dm with 1000 is taken. Unlike the plan bar, a unit exactly as long as the
    // picture still counts as fitting.
    struct Fall {
        float f;
        float u;
        const char* text;
    } const faelle[] = {
        {30, 3000, "1 m"}, {100, 1000, "1 dm"}, {2000, 2000, "1 cm"}, {20000, 2000, "1 mm"},
        {48.15f, 4815, "1 m"},   // exactly as long as the picture: taken
    };
    for (const Fall& c : faelle) {
        const Einheitsbalken b = Bestimme_Einheitsbalken(c.f, 4815);
        EXPECT_TRUE(b.Strich) << c.f;
        EXPECT_NEAR(b.u, c.u, 1e-2) << c.f;
        EXPECT_EQ(b.Text, QString::fromUtf8(c.text)) << c.f;
    }
    // 1 mm would be 50000 / 10 = 5000 twips, more than 4815; there is no smaller unit to fall back
    // on, so no bar is drawn.
    EXPECT_FALSE(Bestimme_Einheitsbalken(50000, 4815).Strich) << "even 1 mm is too long";
    // Labels are centred, kept inside the picture, and start at its left edge when wider.
    EXPECT_FLOAT_EQ(Labelposition(1234, 600, 4815), 934);
    // Centring gives 6000 - 300 = 5700, past the last place that keeps the label inside, 4815 -
    // 600 = 4215.
    EXPECT_FLOAT_EQ(Labelposition(6000, 600, 4815), 4215);
    EXPECT_FLOAT_EQ(Labelposition(100, 600, 4815), 0);
    EXPECT_FLOAT_EQ(Labelposition(100, 6000, 4815), 0);
}

TEST_F(Massstab, FramesAreStackedByTheDisplaySwitches)
{
    // The window without frames is 1335 high. The position and height frames add 1800 each, the
    // error frame 2280, so {3, 1} gives 1335 + 2280 + 1800 = 5415 and puts the height frame at
    // 1320 + 2280 = 3600.
    struct Fall {
        int Lageart, Hoehenart, hoehe;
        int lage, lfehl, hoehen;   // Tops of the shown frames, 0 when hidden
    } const faelle[] = {
        {0, 0, 1335, 0, 0, 0},        {1, 0, 3135, 1320, 0, 0},     {2, 0, 3135, 1320, 0, 0},
        {0, 1, 3135, 0, 0, 1320},     {0, 3, 3135, 0, 0, 1320},     {3, 0, 3615, 0, 1320, 0},
        {1, 2, 4935, 1320, 0, 3120},  {3, 1, 5415, 0, 1320, 3600},
    };
    for (const Fall& c : faelle) {
        // The trace number holds both switches: 31 means Lageart 3 with Hoehenart 1.
        SCOPED_TRACE(c.Lageart * 10 + c.Hoehenart);
        o().Lageart = c.Lageart;
        o().Hoehenart = c.Hoehenart;
        // Taken before the fill, because the fill changes the height and has to move Top by the
        // same amount.
        const int unten = f->Top() + t.programm->zustand.Massstabfenster_Height;
        f->Fuelle_Massstabsfenster();
        EXPECT_EQ(f->ScaleHeight(), c.hoehe);
        EXPECT_EQ(f->fraLage->isVisibleTo(f), c.lage != 0);
        EXPECT_EQ(f->fraLfehl->isVisibleTo(f), c.lfehl != 0);
        EXPECT_EQ(f->fraHoehe->isVisibleTo(f), c.hoehen != 0);
        if (c.lage) {
            EXPECT_EQ(Twips(f->fraLage->y()), c.lage);
        }
        if (c.lfehl) {
            EXPECT_EQ(Twips(f->fraLfehl->y()), c.lfehl);
        }
        if (c.hoehen) {
            EXPECT_EQ(Twips(f->fraHoehe->y()), c.hoehen);
        }
        // The bottom edge stays where it was.
        EXPECT_EQ(f->Top() + t.programm->zustand.Massstabfenster_Height, unten);
    }
}

TEST_F(Massstab, PositionSamplesShorterOnTopWithTheirCaptions)
{
    o().Lageart = 1;
    o().Hoehenart = 0;
    Maximatabelle& m = core().netz.maxima;
    // In cm: at 100 twips per cm the samples end at 1234 and 6000.
    m.Maximum_AP_Wert[1] = 12.34;
    m.Maximum_NP_Wert[1] = 60;
    m.Maximum_AP_Punkt[1] = "4711";
    m.Maximum_AP_Text[1] = "2019";
    m.Maximum_NP_Punkt[1] = "815";
    Einstellungen& e = core().einstellungen;
    e.vektAdrw[1] = 3;
    e.vektNdrw[1] = 2;
    f->picVektorLage->Mitschneiden(&rec);
    f->Fuelle_Massstabsfenster();
    const auto l = rec.nur(platform::Grundart::Linie);
    ASSERT_EQ(l.size(), 5u);
    // The Neupunkt sample first (it runs out of the picture), the Anschlusspunkt one over it.
    EXPECT_EQ(l[0].stift.farbe, e.vektNrgb[1]);
    EXPECT_EQ(l[0].stift.breite, 2);
    EXPECT_NEAR(l[0].benutzer[1].x(), 6000, 1e-2);
    EXPECT_EQ(l[1].stift.farbe, e.vektArgb[1]);
    EXPECT_NEAR(l[1].benutzer[1].x(), 1234, 1e-2);
    // The 1 dm tick, then the two maxima's ticks, black and one pixel wide.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(l[i].stift.farbe, 0);
        EXPECT_EQ(l[i].stift.breite, 1);
    }
    EXPECT_NEAR(l[2].benutzer[0].x(), 1000, 1e-2);
    EXPECT_NEAR(l[3].benutzer[0].x(), 1234, 1e-2);
    EXPECT_NEAR(l[4].benutzer[0].x(), 6000, 1e-2);
    EXPECT_EQ(f->lblEinheitLage->text(), "1 dm");
    EXPECT_EQ(f->lblMaxAPLage->text(), "max. AP: 12.3 cm");
    // The trailing > marks a sample longer than the picture.
    EXPECT_EQ(f->lblMaxNPLage->text(), "max. NP: 60.0 cm >");
    EXPECT_EQ(f->lblBeiAPLAge->text(), "bei: 4711, Epoche: 2019");
    EXPECT_EQ(f->lblBeiNPLage->text(), "bei: 815");
    EXPECT_EQ(f->fraLage->title(), " Lageänderungen: ");
    // The NP caption stands at the picture's right edge.
    const int rechts = f->picVektorLage->x() + f->picVektorLage->width();
    EXPECT_NEAR(f->lblMaxNPLage->x() + f->lblMaxNPLage->width(), rechts, 1);
    // The plan scale: 100 m are 2000 twips at 0.05 m per twip.
    EXPECT_EQ(f->lblEinheitGrundriss->text(), "100 m");

    // Width 0: no Neupunkt sample, but its tick, text and place.
    e.vektNdrw[1] = 0;
    // A fresh recorder drops the lines of the first fill, so the count below is of the second
    // alone: one sample, the unit tick and two maxima ticks.
    rec = platform::Aufzeichner();
    f->picVektorLage->Mitschneiden(&rec);
    f->Fuelle_Massstabsfenster();
    EXPECT_EQ(rec.nur(platform::Grundart::Linie).size(), 4u);
    EXPECT_EQ(f->lblMaxNPLage->text(), "max. NP: 60.0 cm > (nicht dargestellt)");
    EXPECT_EQ(f->lblBeiNPLage->text(), "bei: 815");
    f->picVektorLage->Mitschneiden(nullptr);
}

TEST_F(Massstab, HeightScaleShowsTheSignAndHidesTheApLineForHeightErrors)
{
    o().Lageart = 0;
    o().Hoehenart = 1;
    Maximatabelle& m = core().netz.maxima;
    // Negative on purpose: the sign belongs in the caption, rounded to -3.3, while the drawn
    // length uses the amount, 3.27 x 100 = 327 twips.
    m.Maximum_AP_Wert[4] = -3.27;
    m.Maximum_NP_Wert[4] = 0;
    m.Maximum_AP_Punkt[4] = "12";
    m.Maximum_NP_Punkt[4] = "13";
    f->picVektorHoehe->Mitschneiden(&rec);
    f->Fuelle_Massstabsfenster();
    f->picVektorHoehe->Mitschneiden(nullptr);
    EXPECT_EQ(f->fraHoehe->title(), " Höhenänderungen: ");
    EXPECT_EQ(f->lblMaxAPHoehe->text(), "max. AP: -3.3 cm");
    EXPECT_EQ(f->lblMaxNPHoehe->text(), "max. NP: 0.0 cm");
    EXPECT_EQ(f->lblBeiAPHoehe->text(), "bei: 12");
    EXPECT_TRUE(f->lblBeiNPHoehe->text().isEmpty()) << "a maximum of 0 has no place";
    // Looks through the recorded lines for an end point at 327 and does not depend on the drawing
    // order.
    bool bei_327 = false;
    for (const auto& e : rec.nur(platform::Grundart::Linie))
        bei_327 = bei_327 || std::abs(e.benutzer[1].x() - 327) < 1e-2;
    EXPECT_TRUE(bei_327) << "sample and tick lie at |A| f";
    EXPECT_TRUE(f->lblMaxAPHoehe->isVisibleTo(f));

    o().Hoehenart = 3;
    f->Fuelle_Massstabsfenster();
    EXPECT_EQ(f->fraHoehe->title(), " Mittlere Höhenfehler: ");
    EXPECT_FALSE(f->lblMaxAPHoehe->isVisibleTo(f));
}

TEST_F(Massstab, ErrorEllipseWithoutPenStillShowsUnitAndCaption)
{
    o().Lageart = 3;
    o().Hoehenart = 0;
    core().einstellungen.Vektormassstab[3] = 0.5;
    core().netz.maxima.Maximum_NP_Wert[3] = 7.5;
    core().netz.maxima.Maximum_NP_Punkt[3] = "99";
    core().einstellungen.vektNdrw[3] = 1;
    f->picVektorElli->Mitschneiden(&rec);
    f->Fuelle_Massstabsfenster();
    // 2 x 50 chords and the unit tick.
    EXPECT_EQ(rec.nur(platform::Grundart::Linie).size(), 101u);
    EXPECT_EQ(f->lblMaxNPElli->text(), "max. a: 7.5 cm");
    EXPECT_EQ(f->lblBeiNPElli->text(), "bei: 99");
    // Pen width 0 drops the 100 chords but keeps the unit tick, hence one line; the caption then
    // says the sample is not shown.
    core().einstellungen.vektNdrw[3] = 0;
    rec = platform::Aufzeichner();
    f->picVektorElli->Mitschneiden(&rec);
    f->Fuelle_Massstabsfenster();
    f->picVektorElli->Mitschneiden(nullptr);
    EXPECT_EQ(rec.nur(platform::Grundart::Linie).size(), 1u);
    EXPECT_EQ(f->lblEinheitElli->text(), "1 dm");
    EXPECT_EQ(f->lblMaxNPElli->text(), "max. a: 7.5 cm (nicht dargestellt)");
}

TEST_F(Massstab, ClosedWindowReopensAtItsRememberedPlace)
{
    Hauptfensterzustand& z = t.programm->zustand;
    EXPECT_EQ(z.Massstabfenster_Zustand, 1);
    f->setTop(600);
    f->setLeft(900);
    // The height can differ at the next opening, so the bottom edge is compared as Top plus
    // height.
    const int hoehe_vorher = z.Massstabfenster_Height;
    ASSERT_TRUE(h->menue["m_ansicht_maßstab"].Ausloesen());   // closes it
    EXPECT_EQ(z.Massstabfenster_Zustand, 2);
    EXPECT_EQ(z.Massstabfenster_Top, 600);
    EXPECT_EQ(z.Massstabfenster_Left, 900);
    EXPECT_EQ(z.Massstabfenster_Height, hoehe_vorher);
    ASSERT_TRUE(h->menue["m_ansicht_maßstab"].Ausloesen());
    // Asks the register for the newly opened window, since f pointed to the closed one.
    frmMassstab* neu = t.programm->reg.Falls_geladen<frmMassstab>();
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Left(), 900);
    EXPECT_EQ(neu->Top() + z.Massstabfenster_Height, 600 + hoehe_vorher) << "the bottom edge is kept";
}
