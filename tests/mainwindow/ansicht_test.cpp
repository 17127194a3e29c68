// The view window's arithmetic against closed forms, its sound handling of degenerate
// windows, and the one conversion of paths between the system and the program's files.
#include <gtest/gtest.h>

#include <cmath>

#include "kalmor/mainwindow/ansicht.h"
#include "kalmor/mainwindow/pfade.h"

using namespace kalmor;
using namespace kalmor::hauptfenster;

// Checks free functions by tables of inputs with results worked out by hand. The first tests drive
// Setze_Ausschnitt, which fits a requested world window into a drawing area and writes extent and
// scale into an Ansichtszustand passed by reference; the zoom, pan and rubber-band functions
// instead take values and hand back a new window, or an empty result when they refuse. The path
// tests send a name from QString to the program's byte text with Pfad_als_Text and back through
// Pfad_im_System, Pfad_anzeigen and Anzeige.
TEST(Setze_Ausschnitt, FitsTheLargerRatioAndWidensTheOtherAxisAboutItsCentre)
{
    struct Fall {
        double Rmin, Hmin, Rmax, Hmax;
        int Modus;
        double W, H;                                  // drawing area, twips
        double eRmin, eHmin, eRmax, eHmax, eFaktor;   // worked out by hand
    };
    // First case: 1000/1500 beats 500/1500, so the scale is 2/3 and the height becomes 2/3 * 1500
    // = 1000 about the centre 250, giving -250 to 750. Last case: the margins are 2000/20 = 100
    // and 1000/20 = 50, so 2200/2200 and 1100/1100 both give 1.
    const Fall faelle[] = {
        // wide window in a square area: east-west fills, north-south widened to 1000
        {0, 0, 1000, 500, 0, 1500, 1500, 0, -250, 1000, 750, 1000.0 / 1500},
        // tall window: north-south fills
        {0, 0, 100, 400, 0, 1500, 1500, -150, 0, 250, 400, 400.0 / 1500},
        // equal ratios keep both extents (tie keeps east-west)
        {10, 20, 310, 170, 0, 3000, 1500, 10, 20, 310, 170, 0.1},
        // mode 1 adds 1/20 of each range on every side
        {0, 0, 2000, 1000, 1, 2200, 1100, -100, -50, 2100, 1050, 1.0},
    };
    for (const Fall& f : faelle) {
        Ansichtszustand a;
        Setze_Ausschnitt(a, f.Rmin, f.Hmin, f.Rmax, f.Hmax, f.Modus, f.W, f.H);
        EXPECT_NEAR(a.Ausschnitt_Rmin, f.eRmin, 1e-9) << f.Rmin << " " << f.Rmax;
        EXPECT_NEAR(a.Ausschnitt_Hmin, f.eHmin, 1e-9);
        EXPECT_NEAR(a.Ausschnitt_Rmax, f.eRmax, 1e-9);
        EXPECT_NEAR(a.Ausschnitt_Hmax, f.eHmax, 1e-9);
        EXPECT_NEAR(a.Weltfaktor, f.eFaktor, 1e-12);
        // Both axes must come out at the one stored scale, or the drawing would be distorted.
        EXPECT_NEAR((a.Ausschnitt_Rmax - a.Ausschnitt_Rmin) / f.W, a.Weltfaktor, 1e-12);
        EXPECT_NEAR((a.Ausschnitt_Hmax - a.Ausschnitt_Hmin) / f.H, a.Weltfaktor, 1e-12);
    }
}

TEST(Setze_Ausschnitt, DegenerateWindowsAndAreasNeverGiveAZeroOrNaNScale)
{
    struct Fall { double Rmin, Hmin, Rmax, Hmax, W, H; };
    // Mode 1 is used throughout, yet a twentieth of a zero range is still zero, so the margin
    // alone cannot rescue the single point.
    const Fall faelle[] = {
        {4500000, 5600000, 4500000, 5600000, 15000, 9000},   // one point
        {0, 0, 1000, 1000, 0, 0},                            // a drawing area without size
        {0, 0, 1000, 1000, -30, 15000},                      // client area lower than the toolbar
        {9.99E20, 9.99E20, -9.99E20, -9.99E20, 15000, 9000}, // the empty extent's sentinels
        {NAN, 0, 1000, 1000, 15000, 9000},
        {0, 0, INFINITY, 1000, 15000, 9000},
    };
    for (const Fall& f : faelle) {
        Ansichtszustand a;
        Setze_Ausschnitt(a, f.Rmin, f.Hmin, f.Rmax, f.Hmax, 1, f.W, f.H);
        EXPECT_TRUE(std::isfinite(a.Weltfaktor) && a.Weltfaktor > 0) << f.Rmin << " " << f.W;
        for (double v : {a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax})
            EXPECT_TRUE(std::isfinite(v));
        // Strictly less: an extent of zero width would be finite too and pass the checks above.
        EXPECT_LT(a.Ausschnitt_Rmin, a.Ausschnitt_Rmax);
        EXPECT_LT(a.Ausschnitt_Hmin, a.Ausschnitt_Hmax);
    }
    // An unusable request keeps the window shown before.
    Ansichtszustand a;
    Setze_Ausschnitt(a, 100, 200, 1100, 700, 0, 1500, 750);
    // A copy, because the next call works on the same state in place.
    const Ansichtszustand vorher = a;
    Setze_Ausschnitt(a, 9.99E20, 9.99E20, -9.99E20, -9.99E20, 1, 1500, 750);
    EXPECT_DOUBLE_EQ(a.Ausschnitt_Rmin, vorher.Ausschnitt_Rmin);
    EXPECT_DOUBLE_EQ(a.Weltfaktor, vorher.Weltfaktor);
}

TEST(Zoom, InNeedsMoreThanTenMetresAndOutStopsAtAThousandKilometres)
{
    // The limit is exclusive, and one axis at exactly 10 is enough to refuse, as the next line
    // shows.
    EXPECT_FALSE(Vergroessert({0, 0, 10, 10}));
    EXPECT_FALSE(Vergroessert({0, 0, 100, 10}));
    // Halving about the centre leaves a quarter off each side: 10.001 / 4 = 2.50025.
    const auto z = Vergroessert({0, 0, 10.001, 10.001});
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->Breite(), 5.0005, 1e-12);
    EXPECT_NEAR(z->Rmin, 2.50025, 1e-12);
    // Doubling about the centre (200, 150): the width goes from 200 to 400, the height from 100 to
    // 200.
    const auto v = Verkleinert({100, 100, 300, 200});
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (Weltfenster{0, 50, 400, 250}));
    // The limit applies to the doubled size: 500000 gives exactly 1000000 and passes, 500001 gives
    // 1000002 and is refused.
    EXPECT_TRUE(Verkleinert({0, 0, 500000, 100}));
    EXPECT_FALSE(Verkleinert({0, 0, 500001, 100}));
}

TEST(Zoom, PanMovesByAThirdAndTheBandIsTheSameFromEitherCorner)
{
    // The step is a third of that axis's own range, 300 / 3 = 100 here and 600 / 3 = 200 below,
    // with the sign giving the direction.
    EXPECT_EQ(Geschoben({0, 0, 300, 600}, 1, 0), (Weltfenster{100, 0, 400, 600}));
    EXPECT_EQ(Geschoben({0, 0, 300, 600}, 0, -1), (Weltfenster{0, -200, 300, 400}));
    const auto a = Gummibandfenster(10, 20, 110, 220);
    const auto b = Gummibandfenster(110, 220, 10, 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(*a, (Weltfenster{10, 20, 110, 220}));
    // A side of exactly 5 is refused however long the other one is.
    EXPECT_FALSE(Gummibandfenster(0, 0, 5, 100));
    EXPECT_TRUE(Gummibandfenster(0, 0, 5.01, 5.01));
}

TEST(Pfade, WindowsCodePageWhereItFitsOtherwiseTheBytesKept)
{
    struct Fall { const char* utf8; const char* text; };
    // The literal is split after \xDF because a hex escape would otherwise swallow the following
    // "e". In the last path ó has a 1252 byte but Ł and ź do not, so the whole path stays in UTF-8
    // rather than mixing encodings.
    const Fall faelle[] = {
        {"/home/anna/ka0815.dat", "/home/anna/ka0815.dat"},
        {"/home/jörg/Maße/ka1.dat", "/home/j\xF6rg/Ma\xDF" "e/ka1.dat"},
        {"/daten/€/ka.dat", "/daten/\x80/ka.dat"},
        {"/daten/日本/ka.dat", "/daten/日本/ka.dat"},      // no 1252 byte: the system's bytes
        {"/daten/Łódź/ka.dat", "/daten/Łódź/ka.dat"},
    };
    for (const Fall& f : faelle) {
        const QString pfad = QString::fromUtf8(f.utf8);
        const Text t = Pfad_als_Text(pfad);
        EXPECT_EQ(t, std::string(f.text)) << f.utf8;
        EXPECT_EQ(Pfad_im_System(t).string(), std::string(f.utf8)) << "round trip of " << f.utf8;
        EXPECT_EQ(Pfad_anzeigen(t), pfad);
    }
}

TEST(Pfade, CaptionsShowAKeptPathAsItselfAndEveryOther1252TextAsBefore)
{
    // The plain 1252 reading, used as the yardstick. The size is passed along so that a zero byte
    // does not cut the text short.
    const auto als_1252 = [](const Text& t) {
        const std::string u = Nach_Utf8(t);
        return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
    };
    struct Fall { const char* pfad; const char* vor; const char* nach; };
    // The first two captions hold UTF-8 path bytes, the first of them beside 1252 bytes such as
    // \xFC, so neither encoding fits that whole text.
    const Fall faelle[] = {
        {"/daten/日本/Straße/ka.dat", "KALMOR [", "] (S\xFC" "d): Lagebeobachtungen"},
        {"/daten/Łódź/ka.dat", "&1: ", ""},
        {"/home/jörg/Maße/ka1.dat", "KALMOR [", "] (\xC4nderung \x80 2\xB0)"},
        {"/home/anna/ka0815.dat", "", ""},
    };
    for (const Fall& f : faelle) {
        const QString pfad = QString::fromUtf8(f.pfad);
        const Text text = f.vor + Pfad_als_Text(pfad) + f.nach;
        // The text in front is pure ASCII in these cases, so reading it as Latin-1 is exact.
        EXPECT_EQ(Anzeige(text), QString::fromLatin1(f.vor) + pfad + als_1252(f.nach)) << f.pfad;
    }
    // Texts of the files keep their 1252 reading, whatever their bytes.
    for (int b = 0; b < 256; ++b) {
        const Text t(1, static_cast<char>(b));
        EXPECT_EQ(Anzeige(t), als_1252(t)) << b;
    }
    // Three of these are also valid UTF-8, \xC3\xA4 being ä, but without a path around them they
    // must still show as separate 1252 characters.
    for (const char* t : {"\xC3\xA4", "Ma\xDF" "e \xC4", "\xE2\x82\xAC", "\xC2\xB0"})
        EXPECT_EQ(Anzeige(t), als_1252(t)) << t;
}

TEST(Pfade, OpenFilterIgnoresLetterCase)
{
    // Five letters with two cases each give 2^5 = 32 patterns; a pattern without letters stays
    // single.
    const QStringList m = Muster_ohne_Gross_Klein(QStringLiteral("ka*.dat"));
    EXPECT_EQ(m.size(), 32);
    for (const char* s : {"ka*.dat", "KA*.DAT", "Ka*.Dat", "kA*.dAT"})
        EXPECT_TRUE(m.contains(QString::fromLatin1(s))) << s;
    EXPECT_EQ(Muster_ohne_Gross_Klein(QStringLiteral("*.*")), QStringList{QStringLiteral("*.*")});
}
