// The line format of the Graphikdatei: fields, keywords, texts to the end of
// the line and the exact written forms, each read back by the field rule.
#include "kalmor/graphikformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kalmor/zahlfelder.h"
#include "kalmor/netzteile.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {
namespace {

// A std::string rather than a char pointer, so that Q + "ab" and "X " + Q both concatenate.
const std::string Q = "\"";

// Two ways to find a field are held against each other: the counted access of Graphikzeile and the
// search by Suche_Feld. In the search's status, 0 is a field with text, 2 an empty pair of quotes,
// which still counts as a field, and 1 no such field.
TEST(Graphikzeile, AgreesWithSuche_FeldOnEveryField) {
    // The samples cover blank lines, runs of blanks, quotes that are closed, empty, left open or
    // glued to text, and bytes such as NUL and tab. The NUL sample passes its length of 6, because
    // a plain literal would end at the first NUL.
    const std::vector<std::string> zeilen = {
        "",
        "   ",
        "  NETZTEIL   Nord  ",
        "PUNKTSIGNATUR 4512345.5 5712345.25 1 0 1 " + Q + "A 12" + Q + " 60 0",
        Q + "ab" + Q + "cd",
        "X " + Q + Q + " Y " + Q + Q,
        "X " + Q,
        "X " + Q + "offen bis zum Ende",
        std::string("A\0B\0\0C", 6),
        "A\tB  C",
        "LAGE\xC4NDERUNG 1 2 3,5 -4 1 " + Q + "P 7" + Q,
    };
    for (const auto& zeile : zeilen) {
        const Graphikzeile z(zeile);
        // Runs two past the last field, so that both sides must also agree on what a missing field
        // looks like.
        for (std::size_t n = 1; n <= z.Anzahl_Felder() + 2; ++n) {
            const Feldsuche s = Suche_Feld(zeile, n);
            EXPECT_EQ(z.hat(n), s.status == 0 || s.status == 2) << zeile << " n=" << n;
            EXPECT_EQ(z.leer_zitiert(n), s.status == 2) << zeile << " n=" << n;
            EXPECT_EQ(z.feld(n), Feldtext(zeile, s)) << zeile << " n=" << n;
        }
        // Ties the count to the search: if Anzahl_Felder came out too low, the next field would
        // still be found and the status would not be 1.
        EXPECT_EQ(Suche_Feld(zeile, z.Anzahl_Felder() + 1).status, 1) << zeile;
    }
}

TEST(Graphikzeile, NumbersAndIntegers) {
    // The keyword is field 1, so the numbers start at field 2. Field 3 has a decimal comma and
    // field 4 a decimal point; both are read.
    const Graphikzeile z("OBJEKTE 1 2,5 3.5 1e12 abc");
    EXPECT_EQ(z.zahl(3), 2.5);
    EXPECT_EQ(z.ganzzahl(3), 2);  // halves to even
    EXPECT_EQ(z.ganzzahl(4), 4);
    EXPECT_EQ(z.ganzzahl(5), 2147483647);  // clamped, never undefined
    EXPECT_EQ(z.zahl(6), 0);
    EXPECT_EQ(z.zahl(9), 0);  // a missing field reads 0
    EXPECT_EQ(z.feld(9), "");
}

// erwartet is the position of the keyword in the list that is searched, or nullopt if no entry
// fits.
struct SchluesselFall {
    const char* zeile;
    std::optional<std::size_t> erwartet;
};

template <std::size_t N>
void Pruefe(const std::array<std::string_view, N>& liste, std::initializer_list<SchluesselFall> faelle,
            const char* name) {
    for (const auto& f : faelle) {
        EXPECT_EQ(Graphikzeile(f.zeile).Schluesselwort(liste), f.erwartet) << name << ": " << f.zeile;
    }
}

// A keyword may be shortened, and the first fitting entry of the list wins, so the meaning of an
// abbreviation hangs on the order: N is 0 in the first pass but 6 among the maxima. Reordering a
// list changes how existing files are read.
TEST(Schluesselwort, AbbreviationsCaseAndEachReadersOrder) {
    using namespace reihenfolge;
    // M fits both scale keywords and gives 2, the earlier one. NETZTEILE is longer than the entry
    // and so no abbreviation of it, and SS does not stand for the single byte \xDF.
    Pruefe(Erster_Durchgang,
           {{"netzteil Nord", 0}, {"N", 0}, {"NETZ", 0}, {"NETZTEILE x", std::nullopt},
            {"Ma\xDFstabgrundriss 1000", 2}, {"MA\xDFSTABVEKTOREN", 3}, {"M 1", 2},
            {"V Titel", 1}, {"", std::nullopt}, {"   ", std::nullopt}, {"MASSSTABGRUNDRISS", std::nullopt}},
           "first pass");
    // The literal is split after \xE4 because the c that follows is a hex digit and would be drawn
    // into the escape.
    Pruefe(Maxima_Ergebnisse,
           {{"N 1 2", 6}, {"n\xE4" "chsteepoche 1 2", 6}, {"LAGE 1", 0}, {"lagerest", 1},
            {"LAGEF", 2}, {"H\xF6hen\xE4", 3}, {"H", 3}, {"H\xD6HENR", 4}, {"H\xD6HENF", 5},
            {"NETZTEIL", std::nullopt}},
           "maxima");
    // One more letter can move the match: N is 0, NU is 2. T gives 4, while TITEL1 fits nothing,
    // since its last digit has to agree too.
    Pruefe(Punkte, {{"N", 0}, {"P", 1}, {"NU", 2}, {"O", 3}, {"T", 4}, {"TITEL3", 5}, {"titel4 x", 6},
                    {"TITEL1", std::nullopt}},
           "points");
    Pruefe(Lagebeobachtungen_Welche, {{"O", 0}, {"GPS", 2}, {"GPS-R", 4}, {"R", 3}, {"D", 1}}, "plan which");
    Pruefe(Lagebeobachtungen_Arten, {{"GPS", 1}, {"O", 4}, {"Z", std::nullopt}}, "plan any");
    // GPS alone gives 1 here as an abbreviation of GPS-H, whereas in the first plan list GPS and
    // GPS-R are different entries, 2 and 4.
    Pruefe(Hoehenbeobachtungen_Welche, {{"H", 0}, {"GPS-H", 1}, {"Z", 2}, {"GPS", 1}}, "height which");
    Pruefe(Ergebnisvektoren, {{"LAGE", 1}, {"N", 0}, {"N\xC4", 3}, {"H", 2}, {"LAGEF", 6}}, "results");
    Pruefe(Datei_und_Schliesse, {{"T", 2}, {"M", 3}, {"Titel2", std::nullopt}, {"V", 1}}, "close");
    Pruefe(Netzteildaten_Block, {{"T", 0}, {"TITEL3", 1}, {"O", 3}, {"P", 4}, {"N", 5}}, "block");
}

TEST(Resttext, TextToTheEndOfTheLine) {
    // A missing rest and an empty one are different results. One blank after the keyword is only
    // the separator and gives nullopt; a second blank is already text, which trims to an empty
    // string.
    const struct {
        std::string zeile;
        std::optional<std::string> rest;
    } faelle[] = {
        {"NETZTEIL Nord Ost ", "Nord Ost"},
        {"NETZTEIL   Nord", "Nord"},
        {"NETZTEIL", std::nullopt},
        {"NETZTEIL ", std::nullopt},
        {"NETZTEIL  ", ""},
        {"NETZTEIL x", "x"},
        {"NETZTEILx y", "y"},  // the one character after the keyword is skipped whatever it is
        {"  VerfahrenLegende Netz \"Nord\" 2024", "Netz \"Nord\" 2024"},
        {"Titel2 \tmit Tab", "\tmit Tab"},  // only blanks are trimmed
        {"Titel2\tmit Tab", "Tab"},         // a tab does not end the keyword field
        {"", std::nullopt},
    };
    for (const auto& f : faelle) {
        const auto rest = Graphikzeile(f.zeile).Resttext();
        // Stops here on a mismatch, so that f.rest holds a value when it is dereferenced below.
        ASSERT_EQ(rest.has_value(), f.rest.has_value()) << f.zeile;
        if (rest) {
            EXPECT_EQ(*rest, *f.rest) << f.zeile;
        }
    }
}

// ---------------------------------------------------------------- writers

Objektauswahl Standardschalter() {
    // Sets the four reference values whose defaults are written as -99, 0, 0 and -99, as the
    // second case of the next test shows.
    Objektauswahl a;
    a.Bezugssystem = 1;
    a.Bezug_Ellipsoid = 1;
    a.Bezug_Abbildung = 1;
    a.Meridianstreifen = 3;
    return a;
}

TEST(Zeile_Objekte, ExactForm) {
    EXPECT_EQ(Zeile_Objekte(Standardschalter()), "Objekte 1 1 0 0 1 1 3 1 0 1 1 1 1 3 0");
    Objektauswahl a;  // a part without points and lines: Bezugssystem -99
    a.Darstellungsart = 8;
    a.Mit_Test_Restklaffen = true;
    a.Mit_Epochenbezeichnungen = true;
    EXPECT_EQ(Zeile_Objekte(a), "Objekte 1 1 8 1 1 1 3 1 0 1 -99 0 0 -99 1");
}

TEST(Zeile_Objekte, ReadsBackToTheSameFifteenSwitches) {
    // Most switches get values unlike their defaults, so that a swapped or dropped column shows
    // up. Gitterart lands in field 6, Mit_Test_Beobachtungen in 10, Testgroesse in 11, and the
    // four reference values in 12 to 15.
    Objektauswahl a;
    a.Bezugssystem = -99;
    a.Bezug_Ellipsoid = 5;
    a.Bezug_Abbildung = 2;
    a.Meridianstreifen = 32;
    a.Gitterart = 5;
    a.Testgroesse = 3;
    a.Mit_Test_Beobachtungen = true;
    const std::string text = Zeile_Objekte(a);
    const Graphikzeile z(text);
    ASSERT_EQ(z.Anzahl_Felder(), 16U) << text;
    // Starts with field 2, hence the index n - 2 below; field 1 is the keyword.
    const std::int32_t erwartet[] = {1, 1, 0, 0, 5, 1, 3, 1, 1, 3, -99, 5, 2, 32, 0};
    for (std::size_t n = 2; n <= 16; ++n) EXPECT_EQ(z.ganzzahl(n), erwartet[n - 2]) << "field " << n;
    EXPECT_EQ(z.Schluesselwort(reihenfolge::Punkte), 3U);
}

TEST(Zeile_Objekte, WideValuesStayFieldsOfTheirOwn) {
    Objektauswahl a = Standardschalter();
    a.Bezug_Ellipsoid = 12;  // fills its column
    a.Darstellungsart = -5;
    const std::string text = Zeile_Objekte(a);
    const Graphikzeile z(text);
    // If a wide value ran into its neighbour, the two would read as one field and the count would
    // drop below 16.
    ASSERT_EQ(z.Anzahl_Felder(), 16U);
    EXPECT_EQ(z.ganzzahl(4), -5);
    EXPECT_EQ(z.ganzzahl(13), 12);
}

TEST(Zeile_NumbezOffset, ExactForm) {
    // Blanks around the number are trimmed, but the one inside "L 4512" stays, and without quotes,
    // so that number takes up two fields when read.
    EXPECT_EQ(Zeile_NumbezOffset(" 4512 ", 4512345.5, 5712345.25), "NumbezOffset 4512  4512345.500  5712345.250");
    EXPECT_EQ(Zeile_NumbezOffset("L 4512", 4512345.5, 5712345.25),
              "NumbezOffset L 4512  4512345.500  5712345.250");
}

TEST(Zeile_Punktsignatur, ExactForms) {
    // Without a label the line ends after the three integers; the offsets 60 and 0 are dropped.
    EXPECT_EQ(Zeile_Punktsignatur(4512345.5, 5712345.25, 1, 0, 1, "", 60, 0),
              "Punktsignatur   4512345.500  5712345.250 1 0 1 ");
    // The Kennung -1 is written as 0. The offset -12.25 becomes -12.3, so a tie rounds away from
    // zero; rounding ties to even would give -12.2.
    EXPECT_EQ(Zeile_Punktsignatur(4512345.5, 5712345.25, 3, 2, -1, "A 12", 60, -12.25),
              "Punktsignatur   4512345.500  5712345.250 3 2 0 \"A 12\"      60.0     -12.3");
    // A Kennung of 0 yields no line at all, even with a label.
    EXPECT_FALSE(Zeile_Punktsignatur(1, 2, 1, 0, 0, "x", 0, 0).has_value());
}

TEST(Zeile_Punktsignatur, ReadsBack) {
    // felder is 6 without a label (keyword, two coordinates, three integers) and 9 with one, which
    // adds the label and its two offsets.
    const struct {
        double R, H;
        std::int32_t s1, s2, kennung;
        std::string label;
        std::size_t felder;
        std::string gelesen;
    } faelle[] = {
        {4512345.5, 5712345.25, 1, 0, 1, "", 6, ""},
        {4512345.5, 5712345.25, 1, 0, 1, "A 12", 9, "A 12"},
        {-1.5, 0, 9, 9, -1, "P1", 9, "P1"},
        // Coordinates wider than their column still make fields of their own.
        {12345678901.125, -98765432109.5, 1, 1, 1, "W", 9, "W"},
        // A label with a double quote and no blank is written bare.
        {1, 2, 1, 0, 1, "ab\"c", 9, "ab\"c"},
        // One with a quote and a blank keeps its fields; the quote becomes '.
        {1, 2, 1, 0, 1, "a \"b", 9, "a 'b"},
    };
    for (const auto& f : faelle) {
        const auto text = Zeile_Punktsignatur(f.R, f.H, f.s1, f.s2, f.kennung, f.label, 30, -40);
        ASSERT_TRUE(text.has_value());
        const Graphikzeile z(*text);
        ASSERT_EQ(z.Anzahl_Felder(), f.felder) << *text;
        EXPECT_EQ(z.Schluesselwort(reihenfolge::Punkte), 1U);
        // Coordinates are written with three decimals, so reading back may be off by half a unit
        // of the last one.
        EXPECT_NEAR(z.zahl(2), f.R, 5e-4) << *text;
        EXPECT_NEAR(z.zahl(3), f.H, 5e-4) << *text;
        EXPECT_EQ(z.ganzzahl(4), f.s1);
        EXPECT_EQ(z.ganzzahl(5), f.s2);
        EXPECT_EQ(z.ganzzahl(6), f.kennung == 1 ? 1 : 0);
        // For the case without a label, field 7 is missing and reads as empty.
        EXPECT_EQ(z.feld(7), f.gelesen) << *text;
        if (f.felder == 9) {
            EXPECT_EQ(z.zahl(8), 30);
            EXPECT_EQ(z.zahl(9), -40);
        }
    }
}

TEST(Zeile_MassstabGrundriss, Forms) {
    Plotblock b;
    EXPECT_FALSE(Zeile_MassstabGrundriss(b).has_value());  // Grundrissfaktor -99
    b.Grundrissfaktor = 1.0 / 25000;
    EXPECT_EQ(*Zeile_MassstabGrundriss(b), "Ma\xDFstabGrundriss 25000");
    b.Ausrichtung = 2;
    b.Heftrand = 1;
    b.Legendenposition = 1;
    b.Plotternull_R = 4512000;
    b.Plotternull_H = 5711000.25;
    // The last number packs three values: Ausrichtung + 4 * Heftrand + 16 * Legendenposition, here
    // 2 + 4 + 16 = 22.
    EXPECT_EQ(*Zeile_MassstabGrundriss(b), "Ma\xDFstabGrundriss 25000    4512000.000    5711000.250    22");
    // Only with the automatic sheet choice off does the line go on, with a 1 and the sheet counts
    // across and up.
    b.Blatt_Auto = false;
    b.Blaetter_Rechts = 3;
    b.Blaetter_Hoch = 2;
    EXPECT_EQ(*Zeile_MassstabGrundriss(b),
              "Ma\xDFstabGrundriss 25000    4512000.000    5711000.250    22 1     3     2");
    b.Ausrichtung = -99;  // undetermined: scale only
    EXPECT_EQ(*Zeile_MassstabGrundriss(b), "Ma\xDFstabGrundriss 25000");
}

TEST(Zeile_MassstabGrundriss, CodeReadsBackToItsParts) {
    for (int ausrichtung : {1, 2}) {
        for (int heftrand : {0, 1, 2}) {
            // Corners 1 to 4 are coded as they are; 7 stands for a position outside that range,
            // which must be written as 0.
            for (int ecke : {1, 2, 3, 4, 7}) {
                Plotblock b;
                b.Grundrissfaktor = 0.001;
                b.Ausrichtung = ausrichtung;
                b.Heftrand = heftrand;
                b.Legendenposition = ecke;
                const std::string text = *Zeile_MassstabGrundriss(b);
                const Graphikzeile z(text);
                ASSERT_EQ(z.Anzahl_Felder(), 5U);
                EXPECT_EQ(z.zahl(2), 1000);
                // Unpacks the code by integer division. For Ausrichtung 1, Heftrand 2 and corner 4
                // it is 1 + 8 + 64 = 73: 73 % 4 is 1, 73 / 4 = 18 and 18 % 4 is 2, 73 / 16 is 4.
                const std::int32_t code = z.ganzzahl(5);
                EXPECT_EQ(code % 4, ausrichtung);
                EXPECT_EQ((code / 4) % 4, heftrand);
                EXPECT_EQ(code / 16, ecke <= 4 ? ecke : 0);
            }
        }
    }
}

TEST(Zeile_MassstabVektoren, ExactFormAndWideDenominators) {
    const Je_Ergebnisart<double> halb{0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(Zeile_MassstabVektoren(halb),
              "Ma\xDFstabVektoren      2.      2.      2.      2.      2.      2.");
    // The line holds the denominators, 1 / factor, so 0.04 becomes 25. A factor of 0 is written as
    // 0 instead of being divided by, the sign is kept, and 1e-8 gives a denominator wider than its
    // column that must still stay a field of its own.
    const Je_Ergebnisart<double> gemischt{0.04, 1e-8, -0.25, 0.0, 3.0, 2.0 / 3.0};
    const std::string text = Zeile_MassstabVektoren(gemischt);
    const Graphikzeile z(text);
    ASSERT_EQ(z.Anzahl_Felder(), 7U);
    EXPECT_EQ(z.Schluesselwort(reihenfolge::Erster_Durchgang), 3U);
    // 1 / 3.0 comes back as 0.3, not 0.333, because small denominators are written with few
    // digits; 1.5 survives unchanged.
    const double erwartet[] = {25, 1e8, -4, 0, 0.3, 1.5};
    for (std::size_t n = 2; n <= 7; ++n) EXPECT_DOUBLE_EQ(z.zahl(n), erwartet[n - 2]) << n;
}

TEST(Zeile_Titel, OnlyNonEmptyTexts) {
    EXPECT_EQ(*Zeile_Titel(2, "Netz Nord"), "Titel2 Netz Nord");
    // The writer does not trim: the title's own blank follows the separating one.
    EXPECT_EQ(*Zeile_Titel(4, " x"), "Titel4  x");
    EXPECT_FALSE(Zeile_Titel(3, "").has_value());
    EXPECT_EQ(Zeile_VerfahrenLegende("Ausgleichung 2024"), "VerfahrenLegende Ausgleichung 2024");
    // The title text comes back through the text-to-end-of-line rule.
    const std::string titel3 = *Zeile_Titel(3, "Netz Nord");
    EXPECT_EQ(*Graphikzeile(titel3).Resttext(), "Netz Nord");
    const std::string legende = Zeile_VerfahrenLegende("/daten/ka1.dat");
    EXPECT_EQ(*Graphikzeile(legende).Resttext(), "/daten/ka1.dat");
    // An empty title 1 reads back as an empty title, not as none (which would
    // bring back the file's path at the next open).
    const std::string leere_legende = Zeile_VerfahrenLegende("");
    // As Resttext returns nullopt for a keyword with a single blank after it, the line written for
    // an empty title has to carry at least two characters after the keyword.
    const auto leer = Graphikzeile(leere_legende).Resttext();
    ASSERT_TRUE(leer.has_value());
    EXPECT_EQ(*leer, "");
}

// A title read from a line is what that title, written back, reads as: a NUL
// is a blank of the file (it separates fields), so it reads as one and a
// title that begins or ends with it loses it with the blanks.
TEST(Gelesener_Text, WieDieZurueckgeschriebeneZeile) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL. "V\0\0" and "3" are separate literals because \03
    // would be read as one octal escape.
    const struct {
        std::string zeile, titel;
    } faelle[] = {
        {"VerfahrenLegende Netz Nord", "Netz Nord"},
        {"V\0\0" "3"s, "3"},
        {"Titel2 a\0b\0"s, "a b"},
        {"TITEL3  \0 x \0"s, "x"},
        {"Titel4 \"zwei\"  ", "\"zwei\""},
    };
    for (const auto& f : faelle) {
        const auto rest = Graphikzeile(f.zeile).Resttext();
        ASSERT_TRUE(rest.has_value()) << f.titel;
        // Resttext trims blanks only, so a NUL at either end is still in rest; Gelesener_Text
        // turns it into a blank and trims again. In the TITEL3 case "\0 x \0" becomes "x". Quotes
        // are kept as part of the title.
        const Text titel = Gelesener_Text(*rest);
        EXPECT_EQ(titel, f.titel);
        // The titles in the table are not empty, so Zeile_Titel returns a line and may be
        // dereferenced. Both title writers must give back the same text, so that saving and
        // reopening does not alter it.
        const std::string titelzeile = *Zeile_Titel(2, titel), legende = Zeile_VerfahrenLegende(titel);
        EXPECT_EQ(Gelesener_Text(*Graphikzeile(titelzeile).Resttext()), titel);
        EXPECT_EQ(Gelesener_Text(*Graphikzeile(legende).Resttext()), titel);
    }
}

}  // namespace
}  // namespace kalmor
