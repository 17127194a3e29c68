// The token scanner: number test, record splitting, upper-casing.
#include "textanalyse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dorvalix;

struct ItszalFall {
    std::string text;
    int erwartet;
};

TEST(Textanalyse, ITSZAL_ClassifiesByOneScan)
{
    const std::vector<ItszalFall> faelle = {
        {"12", ITSZAL_Ganze_Zahl},
        {"+7", ITSZAL_Ganze_Zahl},
        {"  -42  ", ITSZAL_Ganze_Zahl},
        {"", ITSZAL_Ganze_Zahl},        // empty counts as an integer
        {"    ", ITSZAL_Ganze_Zahl},    // so does all blank
        {"1.5", ITSZAL_Reelle_Zahl},
        {"5.", ITSZAL_Reelle_Zahl},
        {".5", ITSZAL_Reelle_Zahl},
        {"1E5", ITSZAL_Reelle_Zahl},
        {"1.5D-3", ITSZAL_Reelle_Zahl},
        {"2e+7", ITSZAL_Reelle_Zahl},
        {"12-3", ITSZAL_Reelle_Zahl},   // exponent sign without its letter
        {"E5", ITSZAL_Reelle_Zahl},     // digits after the exponent letter
        {"1E", ITSZAL_Keine_Zahl},
        {".", ITSZAL_Keine_Zahl},
        {"-", ITSZAL_Keine_Zahl},
        {"1,5", ITSZAL_Keine_Zahl},
        {"1 2", ITSZAL_Keine_Zahl},
        {"abc", ITSZAL_Keine_Zahl},
        {"12a", ITSZAL_Keine_Zahl},
        {"\t12", ITSZAL_Keine_Zahl},    // only the blank is skipped
    };
    // Typ and text are both printed on failure; the quotes make leading and trailing blanks in a
    // case visible.
    for (const auto& f : faelle)
        EXPECT_EQ(ITSZAL(f.text), f.erwartet) << '"' << f.text << '"';
}

TEST(Textanalyse, ITSZAL_StopsAtTheGivenLength)
{
    // The view of "12" has no terminator and is followed directly by the x, so a scan that ran
    // past the given length would return ITSZAL_Keine_Zahl.
    const std::string text = "12x";
    EXPECT_EQ(ITSZAL(std::string_view(text).substr(0, 2)), ITSZAL_Ganze_Zahl);
    EXPECT_EQ(ITSZAL(text), ITSZAL_Keine_Zahl);
}

TEST(Textanalyse, ANASTR_CountsEveryWordAndRecordsTheFirstMaxw)
{
    // Positions count from 1 and Ende is inclusive: A is at 1, 1.5 at 3 to 5, 7 at 8, X at 10 and
    // Y at 12.
    const std::string satz = "A 1.5  7 X Y";  // 12 characters
    ASSERT_EQ(satz.size(), 12u);
    const Wortliste w = ANASTR(satz, 3);
    EXPECT_EQ(w.NW, 5);
    ASSERT_EQ(w.Woerter.size(), 3u);
    EXPECT_EQ(w.Woerter[0].Anfang, 1);
    EXPECT_EQ(w.Woerter[0].Ende, 1);
    EXPECT_EQ(w.Woerter[0].Typ, Worttyp_Text);
    EXPECT_EQ(w.Woerter[1].Anfang, 3);
    EXPECT_EQ(w.Woerter[1].Ende, 5);
    EXPECT_EQ(w.Woerter[1].Typ, Worttyp_Reell);
    EXPECT_EQ(w.Woerter[2].Anfang, 8);
    EXPECT_EQ(w.Woerter[2].Ende, 8);
    EXPECT_EQ(w.Woerter[2].Typ, Worttyp_Ganz);
    // Worttext takes the word number from 1, so word 2 is Woerter[1], characters 3 to 5.
    EXPECT_EQ(Worttext(satz, w, 2), "1.5");
    EXPECT_EQ(Worttext(satz, w, 4), "");  // beyond MAXW: not recorded
}

TEST(Textanalyse, ANASTR_EmptySlotsAndOtherSeparators)
{
    const std::string satz = "  a\tb  ";
    const Wortliste w = ANASTR(satz, 3);
    EXPECT_EQ(w.NW, 1);  // the tab belongs to the word
    EXPECT_EQ(w.Woerter[0].Anfang, 3);
    EXPECT_EQ(w.Woerter[0].Ende, 5);
    // An unused slot holds Anfang = length + 1 and Ende = length, here 8 and 7 for seven
    // characters, so that Ende - Anfang + 1 gives a word length of 0.
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(w.Woerter[static_cast<std::size_t>(k)].Typ, Worttyp_Leer);
        EXPECT_EQ(w.Woerter[static_cast<std::size_t>(k)].Anfang, 8);
        EXPECT_EQ(w.Woerter[static_cast<std::size_t>(k)].Ende, 7);
    }
    EXPECT_EQ(ANASTR("", 2).NW, 0);
    EXPECT_EQ(ANASTR("     ", 2).NW, 0);
}

TEST(Textanalyse, UPPCAS_ChangesOnlyAsciiLetters)
{
    // The backquote and the opening brace are the ASCII neighbours of a and z, so a range test
    // that is off by one at either end would change them. The umlaut bytes lie above 127 and must
    // pass through unchanged.
    const std::string quelle = "abz AZ 09.,;-\xE4\xF6\xFC\xDF{`";  // umlauts in Latin-1
    EXPECT_EQ(UPPCAS(quelle), "ABZ AZ 09.,;-\xE4\xF6\xFC\xDF{`");
    EXPECT_EQ(UPPCAS("komm"), "KOMM");
}

}  // namespace
