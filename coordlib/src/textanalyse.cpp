/*
 * Cuts blank-separated records into typed words and hands back a word's text on request. One pass
 * over the record finds each run of non-blanks, and a single left-to-right number test classes the
 * run as integer, real or plain text. The resulting list holds columns, not characters, so the
 * same record must be passed in again to read a word. Only code 32 separates words: a tab stays
 * inside its word and makes it plain text. No state is kept between calls.
 */
#include "textanalyse.h"

#include <algorithm>
#include <cstddef>

namespace dorvalix {

namespace {

bool ist_Ziffer(char c) { return c >= '0' && c <= '9'; }
bool ist_Vorzeichen(char c) { return c == '+' || c == '-'; }
bool ist_Exponentbuchstabe(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace

int ITSZAL(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Every test below looks at position i only while it lies inside the text.
    const auto ist = [&](auto test) { return i < n && test(text[i]); };

    while (i < n && text[i] == ' ')
        ++i;
    if (i >= n)
        return ITSZAL_Ganze_Zahl;

    int ergebnis = ITSZAL_Keine_Zahl;
    if (ist(ist_Vorzeichen))
        ++i;
    while (ist(ist_Ziffer)) {
        ++i;
        ergebnis = ITSZAL_Ganze_Zahl;
    }
    // A point makes a real only after digits: 12. is a real already here, a lone point stays no
    // number, and .5 is settled by the digits after it.
    if (i < n && text[i] == '.') {
        ++i;
        if (ergebnis == ITSZAL_Ganze_Zahl)
            ergebnis = ITSZAL_Reelle_Zahl;
    }
    while (ist(ist_Ziffer)) {
        ++i;
        ergebnis = ITSZAL_Reelle_Zahl;
    }
    // The letter voids the result until a digit follows: 12E+ ends as no number, 12E+3 as a real.
    if (ist(ist_Exponentbuchstabe)) {
        ++i;
        ergebnis = ITSZAL_Keine_Zahl;
    }
    // The exponent sign is taken with or without its letter, so 12-3 reads as a real.
    if (ist(ist_Vorzeichen))
        ++i;
    while (ist(ist_Ziffer)) {
        ++i;
        ergebnis = ITSZAL_Reelle_Zahl;
    }
    while (i < n && text[i] == ' ')
        ++i;
    return i < n ? ITSZAL_Keine_Zahl : ergebnis;
}

Wortliste ANASTR(std::string_view text, int MAXW)
{
    const int n = static_cast<int>(text.size());
    Wortliste liste;
    liste.Woerter.assign(static_cast<std::size_t>(std::max(MAXW, 0)), Wort{n + 1, n, Worttyp_Leer});

    int i = 0;  // 0-based scan position
    while (i < n) {
        while (i < n && text[static_cast<std::size_t>(i)] == ' ')
            ++i;
        int j = i;
        while (j < n && text[static_cast<std::size_t>(j)] != ' ')
            ++j;
        if (j > i) {
            ++liste.NW;
            if (liste.NW <= MAXW) {
                const auto wort = text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i));
                liste.Woerter[static_cast<std::size_t>(liste.NW - 1)] = Wort{i + 1, j, ITSZAL(wort) + 1};
            }
        }
        i = j + 1;
    }
    return liste;
}

std::string_view Worttext(std::string_view text, const Wortliste& woerter, int k)
{
    if (k < 1 || k > static_cast<int>(woerter.Woerter.size()))
        return {};
    const Wort& w = woerter.Woerter[static_cast<std::size_t>(k - 1)];
    // Columns from a list made for a longer record may not fit this text; substr would throw for a
    // start beyond its end.
    if (w.Typ == Worttyp_Leer || w.Anfang < 1 || w.Ende < w.Anfang || w.Ende > static_cast<int>(text.size()))
        return {};
    return text.substr(static_cast<std::size_t>(w.Anfang - 1), static_cast<std::size_t>(w.Ende - w.Anfang + 1));
}

std::string UPPCAS(std::string_view text)
{
    std::string ergebnis(text);
    for (char& c : ergebnis) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 97 && code <= 122)
            c = static_cast<char>(code - 32);
    }
    return ergebnis;
}

}  // namespace dorvalix
