// Number, text and file helpers: the text form of every file depends on them.
#include "kalmor/zahlfelder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "gebietsschema.h"
#include "kalmor/fakes/fake_platform_folders.h"

namespace kalmor {
namespace {

// ------------------------------------------------------------ Formatiere_Zahl

struct FormatFall {
    // FormatFall is one call of Formatiere_Zahl with its expected text. The tables of three tests
    // use it.
    double wert;
    const char* muster;
    // Pad text put in front when the result is shorter than the pattern. An empty text switches
    // padding off, so 32 with "###0" stays "32" instead of "  32".
    const char* fuellung;
    const char* erwartet;
};

// The pattern length is the field width, and sign and decimal point count towards it. A '0' forces
// a digit and a '#' does not, but a point in the pattern is written even when no decimal follows:
// 2 with "#####0.#" becomes "2." and gets six blanks to reach eight characters. A result wider
// than the pattern keeps all its digits.
TEST(Formatiere_Zahl, PatternsOfTheFiles) {
    const FormatFall faelle[] = {
        // The patterns of the files with their widths.
        {3, "#0", " ", " 3"},
        {-99, "#0", " ", "-99"},
        {32, "###0", " ", "  32"},
        {32, "###0", "", "32"},
        {12, "#####0", " ", "    12"},
        {2, "#####0.#", " ", "      2."},
        {0.5, "#####0.#", " ", "     0.5"},
        {12.3, "#######0.0", " ", "      12.3"},
        {4512345.5, "########0.000", " ", "  4512345.500"},
        {12.5, "##########0.000", " ", "         12.500"},
        {2500, "###########0", "", "2500"},
        // Longer than the pattern: not cut, no pad.
        {1234567890.5, "#######0.0", " ", "1234567890.5"},
        // Settings-file forms.
        {128, "0000000000", "", "0000000128"},
        {0, "0000000000", "", "0000000000"},
        {-4.1675, "########0.0###", "", "-4.1675"},
        {0, "########0.0###", "", "0.0"},
        {0.9081, "########0.0###", "", "0.9081"},
        {2.5, "####0.0", "", "2.5"},
        {60, "####0.0", "", "60.0"},
        {60, "####0", "", "60"},
        {1, "#0", "", "1"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Formatiere_Zahl(f.wert, f.muster, f.fuellung), f.erwartet)
            << f.wert << " with " << f.muster;
    }
}

TEST(Formatiere_Zahl, RoundsHalvesAwayFromZeroOnTheDecimalText) {
    const FormatFall faelle[] = {
        {0.5, "#0", "", "1"},      {1.5, "#0", "", "2"},       {2.5, "#0", "", "3"},
        {-2.5, "#0", "", "-3"},    {0.25, "#0.0", "", "0.3"},  {-0.25, "#0.0", "", "-0.3"},
        {2.675, "0.00", "", "2.68"},  // 2.67499999... in binary, 2.675 as a decimal text
        {1.005, "0.00", "", "1.01"},
        {9.96, "#0.0", "", "10.0"},   // carry into the integer part
        {99.95, "#0.0", "", "100.0"},
        {0.96, "#0.#", "", "1."},
        {0.04, "#0.0", "", "0.0"},
        {-0.04, "#0.0", "", "0.0"},   // a value rounded to zero has no sign
        {12.30, "#0.0###", "", "12.3"},
        {12.34567, "#0.0###", "", "12.3457"},
        {0.5, "#.##", "", ".5"},
        {0, "##", "", ""},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Formatiere_Zahl(f.wert, f.muster, f.fuellung), f.erwartet)
            << f.wert << " with " << f.muster;
    }
}

// 1e20 needs 21 digits and does not fit a 64-bit integer, so the digits must not pass through one.
TEST(Formatiere_Zahl, LargeAndNonFiniteValues) {
    EXPECT_EQ(Formatiere_Zahl(1e20, "#0", ""), "100000000000000000000");
    EXPECT_EQ(Formatiere_Zahl(-1e15, "#0", ""), "-1000000000000000");
    EXPECT_EQ(Formatiere_Zahl(1e-20, "#0.000", ""), "0.000");
    // Infinity and NaN are written as zero and still follow the pattern: padded to the width 2
    // here, with the forced decimal in the next line.
    EXPECT_EQ(Formatiere_Zahl(std::numeric_limits<double>::infinity(), "#0", " "), " 0");
    EXPECT_EQ(Formatiere_Zahl(std::nan(""), "#0.0", ""), "0.0");
    // The largest double is about 1.8e308 and has 309 integer digits. Only the length is compared,
    // which shows that none is cut off.
    EXPECT_EQ(Formatiere_Zahl(std::numeric_limits<double>::max(), "#0", "").size(), 309U);
}

// "####0" is five wide and "7" fills one place, so the pad text is set four times. With two
// characters per pad the result is nine long: the width of the pattern is kept only by a pad text
// of one character.
TEST(Formatiere_Zahl, PadTextIsRepeatedOncePerMissingCharacter) {
    EXPECT_EQ(Formatiere_Zahl(7, "####0", "ab"), "abababab7");
}

TEST(Formatiere_Zahl, IndependentOfTheLocale) {
    const FormatFall faelle[] = {
        {4512345.5, "########0.000", " ", "  4512345.500"},
        {2, "#####0.#", " ", "      2."},
        {-0.25, "#######0.0", "", "-0.3"},
        {1234567890.5, "#######0.0", " ", "1234567890.5"},
        {2500, "###########0", "", "2500"},
    };
    // The object has to live through all checks below. Under a locale with a decimal comma,
    // library number formatting would write "2500,5" for 2500.5, and the files need the point.
    testhilfe::Deutsches_Gebietsschema deutsch;
    for (const FormatFall& f : faelle) {
        EXPECT_EQ(Formatiere_Zahl(f.wert, f.muster, f.fuellung), f.erwartet) << f.wert << " " << f.muster;
    }
    // A conversion that follows the locale would stop at the point here and return 3.
    EXPECT_EQ(Zahlwert("3.5"), 3.5);
    // The comma counts as a point too, so the text reads as "1.234.5" and the number ends before
    // the second point.
    EXPECT_EQ(Zahlwert("1.234,5"), 1.234);
    // The skip stands last so that the checks above have run in either case. A failure among them
    // is still reported.
    if (!deutsch.aktiv()) GTEST_SKIP() << "no German locale available; checked in the C locale only";
}

// ------------------------------------------------------------------ Zahlwert

struct ZahlFall {
    const char* text;
    double erwartet;
};

// Reading goes from the left and ends at the first character that no longer fits; what was read so
// far counts, and a text without a number gives 0. Blanks, tabs and line feeds are passed over
// even between digits, so " 12 34" is 1234. D works as an exponent mark like E, and a mark without
// digits is dropped: "12E+" is 12. "&H1F" is 16 + 15 = 31 and "&O17" is 8 + 7 = 15.
TEST(Zahlwert, LenientValRules) {
    const ZahlFall faelle[] = {
        {"3,5", 3.5},
        {"3.5", 3.5},
        {" -0,25 m", -0.25},
        {"1,5,7", 1.5},
        {"12abc", 12},
        {"1-2", 1},
        {"1.234,5", 1.234},
        {"1 000", 1000},
        {" 12 34", 1234},
        {"\t1\n2", 12},
        {"1.5E3", 1500},
        {"1.5e3", 1500},
        {"2D2", 200},
        {"2d-1", 0.2},
        {"1E 2", 100},
        {"12E", 12},
        {"12E+", 12},
        {"+7", 7},
        {"- 7", -7},
        {".5", 0.5},
        {"5.", 5},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"+-1", 0},
        {"\r5", 0},  // a carriage return is not skipped
    };
    // The quotation marks in the message make leading blanks and an empty text visible.
    for (const auto& f : faelle) EXPECT_DOUBLE_EQ(Zahlwert(f.text), f.erwartet) << '"' << f.text << '"';
}

// Values too large for a double become the largest finite one with their sign, and values too
// small become 0, so callers get no infinity from a long field.
TEST(Zahlwert, AlwaysFinite) {
    EXPECT_EQ(Zahlwert("1E400"), std::numeric_limits<double>::max());
    EXPECT_EQ(Zahlwert("-1E400"), -std::numeric_limits<double>::max());
    EXPECT_EQ(Zahlwert("1E-400"), 0.0);
    // The exponent alone exceeds a 32-bit integer, but the digits are all zero, so the result must
    // stay 0 and not turn into the upper limit.
    EXPECT_EQ(Zahlwert("0.000E99999999999"), 0.0);
    EXPECT_EQ(Zahlwert(std::string(400, '9')), std::numeric_limits<double>::max());
    // 400 hexadecimal digits are about 1e481, beyond the range of a double. Only finiteness is
    // asked here, not a particular value.
    EXPECT_TRUE(std::isfinite(Zahlwert("&H" + std::string(400, 'F'))));
}

// Here the comma ends the number, so "3,5" gives 3. With a point both functions agree.
TEST(Zahlwert, WithoutCommaReplacement) {
    EXPECT_EQ(Zahlwert_ohne_Komma("3,5"), 3.0);
    EXPECT_EQ(Zahlwert_ohne_Komma("3.5"), 3.5);
}

// Halves go to the even neighbour, unlike in Formatiere_Zahl: 2.5 gives 2 here but "3" there.
// Values outside the 32-bit range stop at its limits, and NaN gives 0. 2147483647.4 rounds to the
// upper limit itself.
TEST(Runde_Ganzzahl, HalvesToEvenAndClamped) {
    const struct {
        double wert;
        std::int32_t erwartet;
    } faelle[] = {
        {2.5, 2},   {3.5, 4},    {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.4999, 1}, {1.5001, 2},
        {-0.4, 0},  {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {2147483647.4, 2147483647}, {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& f : faelle) EXPECT_EQ(Runde_Ganzzahl(f.wert), f.erwartet) << f.wert;
}

// ---------------------------------------------------------------- Suche_Feld

struct FeldFall {
    // A std::string because one row holds a NUL byte, at which a plain C string would end.
    std::string zeile;
    // Fields are counted from 1. Asking for field 0 is answered like a missing field.
    std::size_t n;
    // Position of the first character, counted from 1 and after an opening quotation mark. For a
    // missing field it is one past the end of the line: 20 for the first line, which has 19
    // characters.
    std::size_t start;
    std::size_t laenge;
    // 0 is a field with text, 1 means that the line has no such field, and 2 is a field that is
    // present but empty, as between two quotation marks. Only the status tells 1 from 2, since
    // both have length 0.
    int status;
    const char* text;
};

// Runs of blanks count as one separator, and a NUL byte separates as well. Quotation marks keep
// blanks inside a field. The closing mark ends the field even without a blank after it, so "ab"cd
// is two fields.
TEST(Suche_Feld, FieldRule) {
    const std::string q = "\"";
    // The word, the five numbers and their blanks take 24 characters. The opening mark is the
    // 25th, so field 7 starts at 26, and "60" follows at 32 after the closing mark and a blank.
    const std::string neun = "PUNKTSIGNATUR 1 2 3 4 1 " + q + "A 12" + q + " 60 0";
    const FeldFall faelle[] = {
        {"  NETZTEIL   Nord  ", 1, 3, 8, 0, "NETZTEIL"},
        {"  NETZTEIL   Nord  ", 2, 14, 4, 0, "Nord"},
        {"  NETZTEIL   Nord  ", 3, 20, 0, 1, ""},
        {neun, 7, 26, 4, 0, "A 12"},
        {neun, 8, 32, 2, 0, "60"},
        {neun, 9, 35, 1, 0, "0"},
        {q + "ab" + q + "cd", 1, 2, 2, 0, "ab"},
        {q + "ab" + q + "cd", 2, 5, 2, 0, "cd"},
        {"X " + q + q + " Y", 2, 4, 0, 2, ""},
        {"X " + q + q + " Y", 3, 6, 1, 0, "Y"},
        {"", 1, 1, 0, 1, ""},
        {"   ", 1, 4, 0, 1, ""},
        {"A" + std::string(1, '\0') + "B", 2, 3, 1, 0, "B"},
        {"A\tB", 1, 1, 3, 0, "A\tB"},  // a tab does not separate
        {"X " + q, 2, 4, 0, 2, ""},     // a lone quote at the end: empty field
        {"X " + q + "a b", 2, 4, 3, 0, "a b"},  // no closing quote: to the end of the line
        {"X", 0, 2, 0, 1, ""},
    };
    for (const auto& f : faelle) {
        const Feldsuche s = Suche_Feld(f.zeile, f.n);
        EXPECT_EQ(s.status, f.status) << f.zeile << " n=" << f.n;
        EXPECT_EQ(s.start, f.start) << f.zeile << " n=" << f.n;
        EXPECT_EQ(s.laenge, f.laenge) << f.zeile << " n=" << f.n;
        // Suche_Feld gives positions only, so Feldtext needs the same line again to cut out the
        // text.
        EXPECT_EQ(Feldtext(f.zeile, s), f.text) << f.zeile << " n=" << f.n;
    }
}

// 70000 is above 65535, so a position held in 16 bits would wrap around.
TEST(Suche_Feld, NoLimitOnLineLength) {
    const std::string zeile = std::string(70000, ' ') + "fern";
    const Feldsuche s = Suche_Feld(zeile, 1);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.start, 70001U);
    EXPECT_EQ(Feldtext(zeile, s), "fern");
}

// --------------------------------------------------------- files and folders

class Dateitest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test runs that go on at the same time out of each other's
        // folder.
        ordner_ = std::filesystem::path(::testing::TempDir()) /
                  ("kalmor_hilfen_" + std::to_string(::getpid()));
        std::filesystem::create_directories(ordner_);
    }
    void TearDown() override { std::filesystem::remove_all(ordner_); }
    std::string pfad(const char* name) const { return (ordner_ / name).string(); }
    std::filesystem::path ordner_;
};

TEST_F(Dateitest, Datei_vorhanden_OnlyForReadableRegularFiles) {
    std::ofstream(pfad("da.dat")) << "x";
    // The pipe has no writer, so an ordinary open for reading would wait without end.
    ASSERT_EQ(::mkfifo(pfad("rohr").c_str(), 0600), 0);
    std::filesystem::create_directory(pfad("unter"));

    EXPECT_TRUE(Datei_vorhanden(pfad("da.dat")));
    EXPECT_FALSE(Datei_vorhanden(pfad("fehlt.dat")));
    EXPECT_FALSE(Datei_vorhanden(pfad("unter")));
    EXPECT_FALSE(Datei_vorhanden(pfad("rohr")));  // must return, not block on the pipe
    EXPECT_FALSE(Datei_vorhanden(""));

    // Root can read a file whatever its permission bits say, so this case has a meaning only for
    // other users.
    if (::geteuid() != 0) {
        std::ofstream(pfad("gesperrt.dat")) << "x";
        std::filesystem::permissions(pfad("gesperrt.dat"), std::filesystem::perms::none);
        EXPECT_FALSE(Datei_vorhanden(pfad("gesperrt.dat")));
    }
}

TEST_F(Dateitest, Datei_vorhanden_TakesA1252Path) {
    // "Müller.dat" in 1252; the file system name is UTF-8.
    std::ofstream(ordner_ / "M\xC3\xBCller.dat") << "x";
    // The byte FC must become C3 BC before the file system is asked. Passed on unchanged, it would
    // name a different file.
    EXPECT_TRUE(Datei_vorhanden(ordner_.string() + "/M\xFCller.dat"));
}

// Both separators are accepted at the end, although on a POSIX system a backslash is an ordinary
// character of a file name. A regular file of that name does not count as a folder.
TEST_F(Dateitest, Ordner_vorhanden_WithAndWithoutTrailingSeparator) {
    std::ofstream(pfad("datei")) << "x";
    for (const std::string& p : {ordner_.string(), ordner_.string() + "\\", ordner_.string() + "/"}) {
        EXPECT_TRUE(Ordner_vorhanden(p)) << p;
    }
    EXPECT_FALSE(Ordner_vorhanden(pfad("datei")));
    EXPECT_FALSE(Ordner_vorhanden(pfad("fehlt")));
    EXPECT_FALSE(Ordner_vorhanden(pfad("fehlt") + "\\"));
    EXPECT_FALSE(Ordner_vorhanden(""));
}

// The order is documents folder, then home folder, then an empty text. The steps below take the
// sources away one after the other.
TEST(Spezialordner, DocumentsFolderWithFallbackToHome) {
    fakes::FakePlatformFolders ordner;
    ordner.dokumente = "/home/m\xC3\xBCller/Dokumente";  // UTF-8 from the platform
    EXPECT_EQ(Spezialordner(ordner, CSIDL_PERSONAL), "/home/m\xFCller/Dokumente");  // 1252
    ordner.dokumente.reset();
    EXPECT_EQ(Spezialordner(ordner, CSIDL_PERSONAL), "/home/test");
    // A path that cannot be written completely in 1252 is treated like an absent one. A
    // replacement character would name another folder.
    ordner.dokumente = "/home/\xC5\x82ukasz/Dokumente";  // "ł" has no 1252 byte
    EXPECT_EQ(Spezialordner(ordner, CSIDL_PERSONAL), "/home/test");
    ordner.heim.reset();
    EXPECT_EQ(Spezialordner(ordner, CSIDL_PERSONAL), "");
    EXPECT_EQ(Spezialordner(ordner, 36), "");
}

TEST(Zentriere_Formular, Arithmetic) {
    // The order of the values is left, top, width, height.
    const Fensterlage besitzer{1000, 500, 9000, 6000};
    // Centred, a half twip survives.
    Fensterlage d = Zentriere_Formular(besitzer, {0, 0, 3001, 2001});
    // 500 + 3999 / 2 = 2499.5 for the top and 1000 + 5999 / 2 = 3999.5 for the left. Integer
    // division would lose the half.
    EXPECT_FLOAT_EQ(d.Top, 500 + (6000 - 2001) / 2.0);
    EXPECT_FLOAT_EQ(d.Left, 1000 + (9000 - 3001) / 2.0);
    // Taller than the owner at the top of the screen: top 0.
    d = Zentriere_Formular({1000, 0, 9000, 6000}, {0, 0, 3000, 8000});
    // The plain formula gives 0 + (6000 - 8000) / 2 = -1000, which is raised to 0 and keeps the
    // top edge on the screen.
    EXPECT_EQ(d.Top, 0.0F);
    // Wider than the owner at the left edge: a negative left stays.
    d = Zentriere_Formular({0, 0, 4000, 6000}, {0, 0, 8000, 2000});
    // (4000 - 8000) / 2 = -2000. The lower limit of 0 applies to the top only, and the width is
    // not cut to that of the owner.
    EXPECT_FLOAT_EQ(d.Left, -2000.0F);
    EXPECT_FLOAT_EQ(d.Width, 8000.0F);
}

}  // namespace
}  // namespace kalmor
