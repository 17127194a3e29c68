// The line format of the Graphikdatei: fields, keywords, texts to the end of
// a line, and the exact form of every line the program writes.
//
// A line is cut once into fields by the rule of Suche_Feld (separator one
// blank; runs of blanks and characters of code 0 separate; a field beginning
// with a double quote runs to the next one). Field 1 is the keyword. A keyword
// K matches when the line's keyword in upper case (1252) equals the first
// characters of K: every non-empty abbreviation matches, a longer token never.
// Each reader tests its keywords in its own order and takes the first match.
//
// Keywords are kept as 1252 bytes ("N\xC4CHSTEEPOCHE" is NÄCHSTEEPOCHE).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kalmor/einstellungen.h"
#include "kalmor/text.h"

namespace kalmor {

struct Plotblock;
struct Objektauswahl;

// ---------------------------------------------------------------- keywords
namespace schluessel {
inline constexpr std::string_view NETZTEIL = "NETZTEIL";
inline constexpr std::string_view VERFAHRENLEGENDE = "VERFAHRENLEGENDE";
inline constexpr std::string_view TITEL1 = "TITEL1";
inline constexpr std::string_view TITEL2 = "TITEL2";
inline constexpr std::string_view TITEL3 = "TITEL3";
inline constexpr std::string_view TITEL4 = "TITEL4";
inline constexpr std::string_view MASSSTABGRUNDRISS = "MA\xDFSTABGRUNDRISS";  // MAßSTABGRUNDRISS
inline constexpr std::string_view MASSSTABVEKTOREN = "MA\xDFSTABVEKTOREN";    // MAßSTABVEKTOREN
inline constexpr std::string_view OBJEKTE = "OBJEKTE";
inline constexpr std::string_view PUNKTSIGNATUR = "PUNKTSIGNATUR";
inline constexpr std::string_view NUMBEZOFFSET = "NUMBEZOFFSET";
inline constexpr std::string_view DISTANZ = "DISTANZ";
inline constexpr std::string_view GPS_STRECKE = "GPS-STRECKE";
inline constexpr std::string_view RICHTUNG = "RICHTUNG";
inline constexpr std::string_view GPS_RICHTUNG = "GPS-RICHTUNG";
inline constexpr std::string_view ORIENTIERUNGSRICHTUNG = "ORIENTIERUNGSRICHTUNG";
inline constexpr std::string_view ZENITWINKEL = "ZENITWINKEL";
inline constexpr std::string_view HOEHENUNTERSCHIED = "H\xD6HENUNTERSCHIED";          // HÖHENUNTERSCHIED
inline constexpr std::string_view GPS_HOEHENUNTERSCHIED = "GPS-H\xD6HENUNTERSCHIED";  // GPS-HÖHENUNTERSCHIED
inline constexpr std::string_view GPS_RAUMVEKTOR = "GPS-RAUMVEKTOR";
inline constexpr std::string_view LAGEAENDERUNG = "LAGE\xC4NDERUNG";                  // LAGEÄNDERUNG
inline constexpr std::string_view LAGERESTKLAFFUNGEN = "LAGERESTKLAFFUNGEN";
inline constexpr std::string_view LAGEFEHLERELLIPSE = "LAGEFEHLERELLIPSE";
inline constexpr std::string_view HOEHENAENDERUNG = "H\xD6HEN\xC4NDERUNG";            // HÖHENÄNDERUNG
inline constexpr std::string_view HOEHENRESTKLAFFUNGEN = "H\xD6HENRESTKLAFFUNGEN";    // HÖHENRESTKLAFFUNGEN
inline constexpr std::string_view HOEHENFEHLER = "H\xD6HENFEHLER";                    // HÖHENFEHLER
inline constexpr std::string_view NAECHSTEEPOCHE = "N\xC4" "CHSTEEPOCHE";             // NÄCHSTEEPOCHE
}  // namespace schluessel

// Each reader's keywords in the order in which it tests them.
namespace reihenfolge {
using namespace schluessel;
// Lies_Netzteile_und_Massstaebe
inline constexpr std::array Erster_Durchgang{NETZTEIL, VERFAHRENLEGENDE, MASSSTABGRUNDRISS, MASSSTABVEKTOREN};
// Ermittle_Maxima, first sweep (no NETZTEIL test: N is NÄCHSTEEPOCHE there)
inline constexpr std::array Maxima_Ergebnisse{LAGEAENDERUNG,   LAGERESTKLAFFUNGEN,   LAGEFEHLERELLIPSE,
                                              HOEHENAENDERUNG, HOEHENRESTKLAFFUNGEN, HOEHENFEHLER,
                                              NAECHSTEEPOCHE};
// Lies_Punkte
inline constexpr std::array Punkte{NETZTEIL, PUNKTSIGNATUR, NUMBEZOFFSET, OBJEKTE, TITEL2, TITEL3, TITEL4};
// Lies_Lagebeobachtungen: whether any of the plan kinds, then which (a
// NETZTEIL line never stands inside a part's lines)
inline constexpr std::array Lagebeobachtungen_Arten{DISTANZ, GPS_STRECKE, RICHTUNG, GPS_RICHTUNG,
                                                    ORIENTIERUNGSRICHTUNG};
inline constexpr std::array Lagebeobachtungen_Welche{ORIENTIERUNGSRICHTUNG, DISTANZ, GPS_STRECKE, RICHTUNG,
                                                     GPS_RICHTUNG};
// Lies_Hoehenbeobachtungen
inline constexpr std::array Hoehenbeobachtungen_Arten{ZENITWINKEL, HOEHENUNTERSCHIED, GPS_HOEHENUNTERSCHIED};
inline constexpr std::array Hoehenbeobachtungen_Welche{HOEHENUNTERSCHIED, GPS_HOEHENUNTERSCHIED, ZENITWINKEL};
// Lies_GPS_Raumvektoren
inline constexpr std::array GPS_Raumvektoren{NETZTEIL, GPS_RAUMVEKTOR};
// Lies_Ergebnisvektoren
inline constexpr std::array Ergebnisvektoren{NETZTEIL,       LAGEAENDERUNG,      HOEHENAENDERUNG,
                                             NAECHSTEEPOCHE, LAGERESTKLAFFUNGEN, HOEHENRESTKLAFFUNGEN,
                                             LAGEFEHLERELLIPSE, HOEHENFEHLER};
// Schreibe_Netzteildaten: after its NETZTEIL test, inside the current part
inline constexpr std::array Netzteildaten_Block{TITEL2, TITEL3, TITEL4, OBJEKTE, PUNKTSIGNATUR, NUMBEZOFFSET};
// Schreibe_Datei_und_Schliesse
inline constexpr std::array Datei_und_Schliesse{NETZTEIL, VERFAHRENLEGENDE, TITEL1, MASSSTABGRUNDRISS,
                                                MASSSTABVEKTOREN};
}  // namespace reihenfolge

// True when the token (already in upper case) is a non-empty leading part of K.
bool Passt_Schluessel(std::string_view token, std::string_view K) noexcept;

// The position (from 0) of the first keyword of the list that the token
// matches, nothing when none does.
std::optional<std::size_t> Erstes_Schluesselwort(std::string_view token,
                                                 std::span<const std::string_view> liste) noexcept;
template <std::size_t N>
std::optional<std::size_t> Erstes_Schluesselwort(std::string_view token,
                                                 const std::array<std::string_view, N>& liste) noexcept {
    return Erstes_Schluesselwort(token, std::span<const std::string_view>(liste));
}

// ------------------------------------------------------------ one line cut up
// A line cut once into fields. It refers to the line's bytes: the line must
// outlive it (so it cannot be made from a temporary string).
class Graphikzeile {
public:
    explicit Graphikzeile(std::string_view zeile);
    explicit Graphikzeile(const char* zeile) : Graphikzeile(std::string_view(zeile)) {}
    explicit Graphikzeile(const std::string& zeile) : Graphikzeile(std::string_view(zeile)) {}
    Graphikzeile(std::string&&) = delete;

    std::string_view zeile() const noexcept { return zeile_; }
    // Number of fields; 0 for an empty line or one of blanks only.
    std::size_t Anzahl_Felder() const noexcept { return felder_.size(); }
    bool hat(std::size_t n) const noexcept { return n >= 1 && n <= felder_.size(); }
    // Field n (from 1) without quotes; "" when the line has no field n.
    std::string_view feld(std::size_t n) const noexcept;
    // Whether field n is an empty quoted field (status 2 of Suche_Feld).
    bool leer_zitiert(std::size_t n) const noexcept;
    // Field n read as a number by Zahlwert; a missing field reads 0.
    double zahl(std::size_t n) const;
    // Field n read as an integer field: rounded, halves to even, clamped.
    std::int32_t ganzzahl(std::size_t n) const;

    // Field 1 in upper case (1252); "" when the line has no field.
    const Text& Schluessel() const noexcept { return schluessel_; }
    // The first keyword of the list that this line's keyword matches.
    template <std::size_t N>
    std::optional<std::size_t> Schluesselwort(const std::array<std::string_view, N>& liste) const noexcept {
        return Erstes_Schluesselwort(schluessel_, liste);
    }
    bool ist(std::string_view K) const noexcept { return Passt_Schluessel(schluessel_, K); }

    // The text to the end of the line: what follows the keyword field and the
    // one character after it, trimmed of blanks (quotes stay). Nothing when no
    // character follows that one character (the title readers then take
    // nothing); "" when only blanks follow.
    std::optional<std::string_view> Resttext() const noexcept;

private:
    struct Spanne {
        std::size_t start = 0;   // first character of the field
        std::size_t laenge = 0;  // without quotes
        std::size_t weiter = 0;  // where the scan goes on (after a closing quote)
        bool zitiert = false;
    };
    std::string_view zeile_;
    std::vector<Spanne> felder_;
    Text schluessel_;
};

// ---------------------------------------------------------- written lines
// A text of the file (a title from its line's Resttext, a point label, a
// district name) as the program keeps it: a NUL, which separates fields as a
// blank does, reads as a blank, and the text is trimmed; so it is what the
// writers, which write a NUL as a blank, read back.
Text Gelesener_Text(std::string_view text);

// Writers of every line form the program writes; none ends with the line end
// (the file writer adds CR LF). Numbers are right-aligned in the width of
// their pattern; a number wider than its column still stands apart from the
// field before it, so that no two fields ever run together.

// "VerfahrenLegende " + text of title line 1. An empty title gets one more
// blank, so that the line reads back as an empty title and not as none (which
// would give the file's path).
Text Zeile_VerfahrenLegende(std::string_view titel1);
// "MaßstabVektoren" + 1/scale for Ergebnisart 1..6, each "#####0.#".
Text Zeile_MassstabVektoren(const Je_Ergebnisart<double>& Vektormassstab);
// "MaßstabGrundriss " + M with the orientation, origin and division fields
// the plot block calls for; nothing when Grundrissfaktor is -99.
std::optional<Text> Zeile_MassstabGrundriss(const Plotblock& block);
// "Titel2 " .. "Titel4 " + text; nothing when the text is empty.
std::optional<Text> Zeile_Titel(int k, std::string_view text);
// "Objekte" + the fifteen switches.
Text Zeile_Objekte(const Objektauswahl& auswahl);
// "Punktsignatur " + R, H, the two signature codes, the flag and, when the
// label is not empty, the label in double quotes and the two offsets; nothing
// when Punkt_Kennung is 0.
std::optional<Text> Zeile_Punktsignatur(double R, double H, std::int32_t Signatur1, std::int32_t Signatur2,
                                        std::int32_t Kennung, std::string_view Bezeichnung,
                                        double Offset_Rechts, double Offset_Hoch);
// "NumbezOffset " + trimmed name + R + H.
Text Zeile_NumbezOffset(std::string_view name, double R, double H);

// Keywords as the writers write them (1252).
namespace geschrieben {
inline constexpr std::string_view VerfahrenLegende = "VerfahrenLegende";
inline constexpr std::string_view MassstabVektoren = "Ma\xDFstabVektoren";    // MaßstabVektoren
inline constexpr std::string_view MassstabGrundriss = "Ma\xDFstabGrundriss";  // MaßstabGrundriss
inline constexpr std::string_view Objekte = "Objekte";
inline constexpr std::string_view Punktsignatur = "Punktsignatur";
inline constexpr std::string_view NumbezOffset = "NumbezOffset";
}  // namespace geschrieben

// The code of a MaßstabGrundriss line: orientation + 4 x binding margin +
// 16 x legend corner (0 for a corner outside 1..4).
std::int32_t Plotcode(std::int32_t Ausrichtung, std::int32_t Heftrand, std::int32_t Legendenposition) noexcept;

// The scale factor (1/M) of a scale's denominator M, and M of a factor: the
// one rule of every reciprocal field, read or written. Nothing for 0 and for
// a value that is no normal double or whose reciprocal is none: the
// reciprocal of a subnormal is infinite and one of a huge value loses its
// digits, so neither could be written back as the number the file gave; such
// a field is not taken, as 0 is not.
std::optional<double> Kehrwert_des_Massstabs(double wert) noexcept;

}  // namespace kalmor
