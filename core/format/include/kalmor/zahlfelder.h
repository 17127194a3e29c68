// Text, number and file helpers that every part of kalmor calls.
//
// Formatiere_Zahl and Suche_Feld fix the textual form of every file the system
// reads and writes; Zahlwert reads every number. All three are independent of
// the user's locale: "." is always the decimal separator written, "," or "."
// are both read. None keeps state, none reports, none throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kalmor/text.h"

namespace kalmor {

class PlatformFolders;

// Number to text by a format pattern of "#" (digit written when significant),
// "0" (digit always written) and "." (decimal point). Rounds half away from
// zero to the decimals of the pattern; the integer part is never cut. The
// result is padded in front with `fuellung` once for every character by which
// it is shorter than the pattern (" " right-aligns it to the pattern width).
// A value that is not finite is written as 0.
Text Formatiere_Zahl(double wert, std::string_view muster, std::string_view fuellung);

// Text to number like a lenient Val: the first "," is read as "."; blanks,
// tabs and line feeds are skipped wherever they stand; an optional sign,
// digits with at most one ".", an optional exponent "E" or "D" (either case)
// with sign and digits; reading stops at the first character that cannot
// continue the number ("12abc" 12, "1.234,5" 1.234, "1 000" 1000). "&H" and
// "&O" read hexadecimal and octal integers. No number gives 0. The result is
// always finite: a value beyond the range of a double is clamped to it.
double Zahlwert(std::string_view text);
// The same rule without the "," replacement (the switches of an OBJEKTE line).
double Zahlwert_ohne_Komma(std::string_view text);

// Integer fields of the files: the number rounded to the nearest integer,
// halves to the even neighbour (2.5 gives 2, 3.5 gives 4). Clamped to the
// 32-bit range so that a value like 1e12 can never overflow; NaN gives 0.
std::int32_t Runde_Ganzzahl(double wert) noexcept;

// One field as the scanner of Suche_Feld finds it; positions count from 0.
struct Feldspanne {
    std::size_t start = 0;   // first character of the field
    std::size_t laenge = 0;  // its characters, quotes not counted
    std::size_t weiter = 0;  // where the scan goes on (after a closing quote)
    bool zitiert = false;    // the field began with a double quote
};
// The field that begins at or after position pos; nothing when only
// separators (or nothing) are left. Every reader of fields goes through it,
// some ten times for each line of a file: inline.
inline std::optional<Feldspanne> Naechstes_Feld(std::string_view zeile, std::size_t pos,
                                                char trenner = ' ') noexcept {
    while (pos < zeile.size() && (zeile[pos] == trenner || zeile[pos] == '\0')) ++pos;
    if (pos >= zeile.size()) return std::nullopt;
    Feldspanne f;
    if (zeile[pos] == '"') {
        f.zitiert = true;
        f.start = pos + 1;
        const auto zu = zeile.find('"', f.start);
        if (zu == std::string_view::npos) {
            // No closing quote: the field runs to the end of the line.
            f.laenge = zeile.size() - f.start;
            f.weiter = zeile.size();
        } else {
            f.laenge = zu - f.start;
            f.weiter = zu + 1;
        }
        return f;
    }
    f.start = pos;
    std::size_t e = pos;
    while (e < zeile.size() && zeile[e] != trenner && zeile[e] != '\0') ++e;
    f.laenge = e - pos;
    f.weiter = e;
    return f;
}

// Result of Suche_Feld: positions count characters of the line from 1.
struct Feldsuche {
    std::size_t start = 0;   // first character of the field
    std::size_t laenge = 0;  // its number of characters, quotes not counted
    int status = 3;          // 0 found; 1 no such field; 2 wanted field is an empty quoted field
};

// Field n (from 1) of a line. Fields are separated by runs of the separator
// or of characters of code 0; a field that begins with a double quote runs to
// the next double quote (which is not part of it, and a next field may follow
// at once) or, without one, to the end of the line. With status 1, start is
// one past the end of the line and laenge 0.
Feldsuche Suche_Feld(std::string_view zeile, std::size_t n, char trenner = ' ');
// The text of field n, "" when the line has no field n.
std::string_view Feldtext(std::string_view zeile, const Feldsuche& feld) noexcept;

// True for a regular file the user may read. The file is not opened (a named
// pipe would block, a folder "opens" on Linux).
bool Datei_vorhanden(std::string_view pfad);
// True for an existing folder; one trailing "\" or "/" is ignored.
bool Ordner_vorhanden(std::string_view pfad);

// Folder ids of the shell that the system asks for.
inline constexpr std::int32_t CSIDL_PERSONAL = 5;  // the user's documents folder

// Path of a special folder in 1252, "" when it is unknown or cannot be written
// in 1252. The documents folder falls back to the home folder.
Text Spezialordner(PlatformFolders& ordner, std::int32_t ordner_id);

// A window's position and size in twips.
struct Fensterlage {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// Centres a dialog over its owner: top and left computed in floating point
// (a half twip survives) and stored in single precision; a negative top
// becomes 0, a negative left stays. Returns the dialog with its new Left/Top.
Fensterlage Zentriere_Formular(const Fensterlage& besitzer, Fensterlage dialog) noexcept;

}  // namespace kalmor
