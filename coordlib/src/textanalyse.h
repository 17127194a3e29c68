// textanalyse.h -- the library's token scanner: number test, record splitting and
// upper-casing of single-byte texts.
//
// Texts are byte strings with a length (std::string_view); nothing here reads past
// that length, and nothing needs a terminating NUL. Columns are counted from 1, as
// the record readers that use these routines report them.
#ifndef DORVALIX_TEXTANALYSE_H
#define DORVALIX_TEXTANALYSE_H

#include <string>
#include <string_view>
#include <vector>

namespace dorvalix {

// Results of ITSZAL.
inline constexpr int ITSZAL_Keine_Zahl = 0;
inline constexpr int ITSZAL_Reelle_Zahl = 1;
inline constexpr int ITSZAL_Ganze_Zahl = 2;

// Decides by one left-to-right scan whether the whole text is an integer (2), a real
// number (1) or no number (0). Leading and trailing blanks are allowed; an empty or
// all-blank text counts as an integer. The exponent letter may be E, e, D or d.
int ITSZAL(std::string_view text);

// Word types of ANASTR: ITSZAL + 1, and 0 for a slot that holds no word.
inline constexpr int Worttyp_Leer = 0;
inline constexpr int Worttyp_Text = 1;
inline constexpr int Worttyp_Reell = 2;
inline constexpr int Worttyp_Ganz = 3;

struct Wort {
    int Anfang = 0;  // first column, 1-based
    int Ende = 0;    // last column, 1-based
    int Typ = Worttyp_Leer;
};

struct Wortliste {
    int NW = 0;                 // every word of the record, also those beyond MAXW
    std::vector<Wort> Woerter;  // MAXW slots; slot k-1 holds word k
};

// Splits a record into words separated by blanks (code 32 only) and types each of the
// first MAXW words with ITSZAL. Empty slots hold Anfang n + 1, Ende n and type 0.
Wortliste ANASTR(std::string_view text, int MAXW);

// The text of word k (1-based) of a record split by ANASTR; empty when the slot holds
// no word.
std::string_view Worttext(std::string_view text, const Wortliste& woerter, int k);

// Upper-cases the ASCII letters a..z; every other byte (umlauts included) is unchanged.
std::string UPPCAS(std::string_view text);

}  // namespace dorvalix

#endif
