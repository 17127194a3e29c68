/*
 * Converts numbers to text by a pattern and text back to numbers, picks fields out of separated
 * lines, checks paths on disk and works out where a centred dialog goes. The groups do not depend
 * on each other, and nothing is remembered between calls. When reading a number, Zahlwert turns
 * the first comma into a point and leaves the parsing to Zahlwert_ohne_Komma. For fields, the
 * result of Suche_Feld goes to Feldtext together with the same line, because it holds only
 * positions. Unusable input shows in the return value, as 0, false, a status or an empty text.
 */
#include "kalmor/zahlfelder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "kalmor/platform_folders.h"

namespace kalmor {

// ------------------------------------------------------------ Formatiere_Zahl

namespace {

struct Muster {
    bool hat_punkt = false;
    int ganz_nullen = 0;        // "0" before the point: digits always written
    int dezimalen = 0;          // placeholders after the point
    int pflicht_dezimalen = 0;  // up to the last "0" after the point
};

// Characters other than "0" before the point are not counted here, but they still add to the width
// that Formatiere_Zahl pads to.
Muster Zerlege_Muster(std::string_view muster) {
    Muster m;
    const auto punkt = muster.find('.');
    const auto ganz = muster.substr(0, punkt);
    for (char c : ganz) {
        if (c == '0') ++m.ganz_nullen;
    }
    if (punkt != std::string_view::npos) {
        m.hat_punkt = true;
        for (char c : muster.substr(punkt + 1)) {
            if (c == '#' || c == '0') ++m.dezimalen;
            // The last "0" makes all placeholders before it mandatory: "0.0#" gives 2 decimals
            // with 1 mandatory, "0.#0" gives 2 and 2.
            if (c == '0') m.pflicht_dezimalen = m.dezimalen;
        }
    }
    return m;
}

// Adds one unit in the last place of a digit string; true on a carry out.
bool Erhoehe(std::string& ziffern) {
    // An empty string also reports a carry. Formatiere_Zahl needs this when the pattern has no
    // decimals and the rounding must go straight into the integer part.
    for (auto i = ziffern.size(); i-- > 0;) {
        if (ziffern[i] == '9') {
            ziffern[i] = '0';
        } else {
            ++ziffern[i];
            return false;
        }
    }
    return true;
}

}  // namespace

Text Formatiere_Zahl(double wert, std::string_view muster, std::string_view fuellung) {
    const Muster m = Zerlege_Muster(muster);
    // Infinity and NaN would be written without an "e", and the loop that collects the digits runs
    // until it finds one.
    if (!std::isfinite(wert)) wert = 0;
    const bool negativ = std::signbit(wert) && wert != 0;

    // The value's 15 significant decimal digits, as the number formatting of
    // the platform sees a Double; rounding then works on decimal digits, so
    // 2.675 rounds to 2.68 like the text it is written as. to_chars, not
    // printf: the GUI sets the user's locale, and printf would then write a
    // German decimal comma into the digits.
    char puffer[40];
    const auto geschrieben = std::to_chars(puffer, puffer + sizeof puffer - 1, std::fabs(wert),
                                           std::chars_format::scientific, 14);
    *geschrieben.ptr = '\0';
    std::string mantisse;
    const char* p = puffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') mantisse += *p;
    }
    const int exponent = std::atoi(p + 1);

    std::string ganz;
    std::string bruch;
    // The exponent says where the point falls in the 15 digits. 1234.5 has exponent 3, so four
    // digits go to the integer part; 1e20 needs 21 digits and gets six zeros appended; 0.05 has
    // exponent -2, so one zero goes in front of the decimals.
    if (exponent >= 0) {
        const auto n_ganz = static_cast<std::size_t>(exponent) + 1;
        if (n_ganz >= mantisse.size()) {
            ganz = mantisse + std::string(n_ganz - mantisse.size(), '0');
        } else {
            ganz = mantisse.substr(0, n_ganz);
            bruch = mantisse.substr(n_ganz);
        }
    } else {
        bruch = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantisse;
    }

    // Round to the pattern's decimals, halves away from zero.
    const auto dez = static_cast<std::size_t>(m.dezimalen);
    if (bruch.size() > dez) {
        // The deciding digit must be read before resize cuts it off.
        const bool auf = bruch[dez] >= '5';
        bruch.resize(dez);
        if (auf && Erhoehe(bruch)) {
            // A carry out of the decimals moves into the integer part, and a carry out of that
            // adds a new leading digit: 9.996 with "0.00" becomes "00" and "0", then "10.00".
            // Below 1 the integer part is empty, so 0.996 gets its "1" here.
            if (Erhoehe(ganz) || ganz.empty()) ganz.insert(ganz.begin(), '1');
        }
    }
    bruch.resize(dez, '0');

    // Integer part: no leading zeros, but as many digits as the pattern has "0".
    const auto erste = ganz.find_first_not_of('0');
    // An integer part of zero becomes empty, so 0.5 gives ".5" with "#.##" and "0.5" with "0.##".
    ganz = erste == std::string::npos ? std::string{} : ganz.substr(erste);
    if (ganz.size() < static_cast<std::size_t>(m.ganz_nullen)) {
        ganz.insert(0, static_cast<std::size_t>(m.ganz_nullen) - ganz.size(), '0');
    }
    // Decimals from "#" only where they are not zero.
    while (bruch.size() > static_cast<std::size_t>(m.pflicht_dezimalen) && bruch.back() == '0') bruch.pop_back();

    // Tested after rounding, so that -0.004 with "0.00" gives "0.00" without a minus sign.
    const bool null = ganz.find_first_not_of('0') == std::string::npos &&
                      bruch.find_first_not_of('0') == std::string::npos;
    Text ergebnis;
    if (negativ && !null) ergebnis += '-';
    ergebnis += ganz;
    if (m.hat_punkt) {
        ergebnis += '.';
        ergebnis += bruch;
    }

    // The pattern's length is the minimum width, with sign and point counted. 1.5 with "##0.00"
    // gives "1.50" and gets the filling twice in front; longer results are not cut.
    if (muster.size() > ergebnis.size()) {
        const auto d = muster.size() - ergebnis.size();
        Text vorne;
        for (std::size_t k = 0; k < d; ++k) vorne += fuellung;
        ergebnis.insert(0, vorne);
    }
    return ergebnis;
}

// ------------------------------------------------------------------ Zahlwert

namespace {

bool Ist_Leerraum(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool Ist_Ziffer(char c) { return c >= '0' && c <= '9'; }

// Skips blanks, tabs and line feeds from position i.
void Ueberspringe(std::string_view t, std::size_t& i) {
    while (i < t.size() && Ist_Leerraum(t[i])) ++i;
}

// Reads digits up to the first character that does not belong to the base, skipping blanks between
// them: "1 F" in base 16 gives 31, "18" in base 8 gives 1. No digits give 0.
double Ganzzahl_zur_Basis(std::string_view t, std::size_t i, int basis) {
    double wert = 0;
    for (;; ++i) {
        Ueberspringe(t, i);
        if (i >= t.size()) break;
        const char c = t[i];
        int ziffer = -1;
        if (Ist_Ziffer(c)) ziffer = c - '0';
        else if (basis == 16 && c >= 'a' && c <= 'f') ziffer = c - 'a' + 10;
        else if (basis == 16 && c >= 'A' && c <= 'F') ziffer = c - 'A' + 10;
        if (ziffer < 0 || ziffer >= basis) break;
        // Summing in a double means long input cannot wrap around; it loses precision and at worst
        // reaches infinity, which the return caps.
        wert = wert * basis + ziffer;
    }
    return std::isfinite(wert) ? wert : std::numeric_limits<double>::max();
}

}  // namespace

// Reads the longest number at the start of the text and ignores the rest, so "12 34abc" gives 1234
// and text without a leading number gives 0.
double Zahlwert_ohne_Komma(std::string_view t) {
    std::size_t i = 0;
    Ueberspringe(t, i);
    if (i + 1 < t.size() && t[i] == '&') {
        const char art = t[i + 1];
        if (art == 'H' || art == 'h') return Ganzzahl_zur_Basis(t, i + 2, 16);
        if (art == 'O' || art == 'o') return Ganzzahl_zur_Basis(t, i + 2, 8);
        return 0;
    }

    bool negativ = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negativ = t[i] == '-';
        ++i;
    }
    // The number without its skipped characters, for a locale-free conversion.
    std::string mantisse;
    bool punkt = false;
    bool ziffern = false;
    for (;; ++i) {
        Ueberspringe(t, i);
        if (i >= t.size()) break;
        const char c = t[i];
        if (Ist_Ziffer(c)) {
            mantisse += c;
            ziffern = true;
        } else if (c == '.' && !punkt) {
            mantisse += c;
            punkt = true;
        } else {
            break;
        }
    }
    // From here on the mantissa holds at least one digit, which from_chars needs; a lone point or
    // sign ends here.
    if (!ziffern) return 0;

    // Exponent: E or D, optional sign, digits; without digits it is no exponent.
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        Ueberspringe(t, j);
        bool exp_negativ = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            exp_negativ = t[j] == '-';
            ++j;
        }
        bool exp_ziffern = false;
        for (;; ++j) {
            Ueberspringe(t, j);
            if (j >= t.size() || !Ist_Ziffer(t[j])) break;
            exp_ziffern = true;
            // Further digits are still consumed but no longer added, so the exponent stays below
            // 1000000 and cannot overflow.
            if (exponent < 100000) exponent = exponent * 10 + (t[j] - '0');
        }
        if (!exp_ziffern) exponent = 0;
        if (exp_negativ) exponent = -exponent;
    }

    std::string text = mantisse + "e" + std::to_string(exponent);
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert,
                                                std::chars_format::general);
    (void)ende;
    if (fehler == std::errc::result_out_of_range) {
        // Overflow or underflow: the digits before the point and the exponent
        // tell which. Leading zeros do not count.
        const auto erste = mantisse.find_first_not_of("0.");
        if (erste == std::string::npos) {
            wert = 0;
        } else {
            const auto pkt = mantisse.find('.');
            // Counts the places from the first nonzero digit to the point, negative if it comes
            // after the point. "1e400" gives 1 + 400, an overflow, so the largest double;
            // "0.001e-400" gives -3 - 400, an underflow, so 0.
            const long long stellen = static_cast<long long>(pkt == std::string::npos ? mantisse.size() : pkt) -
                                      static_cast<long long>(erste);
            wert = stellen + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
        }
    } else if (fehler != std::errc{}) {
        wert = 0;
    }
    return negativ ? -wert : wert;
}

// Only the first comma is replaced, and parsing stops at a second point: "1,5" gives 1.5, but
// "1.234,5" becomes "1.234.5" and gives 1.234.
double Zahlwert(std::string_view text) {
    const auto komma = text.find(',');
    if (komma == std::string_view::npos) return Zahlwert_ohne_Komma(text);
    std::string kopie(text);
    kopie[komma] = '.';
    return Zahlwert_ohne_Komma(kopie);
}

std::int32_t Runde_Ganzzahl(double wert) noexcept {
    // NaN must go first: it passes both range checks below, and casting it to an integer is
    // undefined.
    if (std::isnan(wert)) return 0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (wert <= kMin) return std::numeric_limits<std::int32_t>::min();
    if (wert >= kMax) return std::numeric_limits<std::int32_t>::max();
    const double unten = std::floor(wert);
    const double rest = wert - unten;
    double gerundet = unten;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has the floor -3,
    // which is odd, so it gives -2. The range checks above keep the added 1 within 32 bits.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(unten, 2.0) != 0.0)) gerundet = unten + 1;
    return static_cast<std::int32_t>(gerundet);
}

// ---------------------------------------------------------------- Suche_Feld

Feldsuche Suche_Feld(std::string_view zeile, std::size_t n, char trenner) {
    Feldsuche ergebnis;
    if (n == 0) {
        // There is no field 0: as for any field the line does not have.
        ergebnis.start = zeile.size() + 1;
        ergebnis.status = 1;
        return ergebnis;
    }
    std::size_t pos = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const auto feld = Naechstes_Feld(zeile, pos, trenner);
        if (!feld) {
            ergebnis.start = zeile.size() + 1;
            ergebnis.laenge = 0;
            ergebnis.status = 1;
            return ergebnis;
        }
        if (k == n) {
            ergebnis.start = feld->start + 1;
            ergebnis.laenge = feld->laenge;
            ergebnis.status = (feld->zitiert && feld->laenge == 0) ? 2 : 0;
            return ergebnis;
        }
        // Fields are found one after the other from the start of the line, so a high n costs a
        // walk over all fields before it.
        pos = feld->weiter;
    }
    return ergebnis;
}

std::string_view Feldtext(std::string_view zeile, const Feldsuche& feld) noexcept {
    // An empty field at the end of the line starts one past its last character. The range check
    // also keeps substr from throwing, which would end the program in a noexcept function. The
    // returned view points into zeile and is valid only as long as that text.
    if (feld.status != 0 || feld.start == 0 || feld.start > zeile.size()) return {};
    return zeile.substr(feld.start - 1, feld.laenge);
}

// ------------------------------------------------------------- file and folder

bool Datei_vorhanden(std::string_view pfad) {
    if (pfad.empty()) return false;
    const auto nativ = Pfad_nativ(pfad);
    struct stat info {};
    if (::stat(nativ.c_str(), &info) != 0) return false;
    // stat follows symbolic links, so a link to a regular file counts, while folders and devices
    // do not. The file must also be readable for this process.
    if (!S_ISREG(info.st_mode)) return false;
    return ::access(nativ.c_str(), R_OK) == 0;
}

bool Ordner_vorhanden(std::string_view pfad) {
    // Removes one trailing separator at most. A lone "/" is kept, since stripping it would leave
    // an empty path and the root would count as missing.
    if (pfad.size() > 1 && (pfad.back() == '\\' || pfad.back() == '/')) pfad.remove_suffix(1);
    if (pfad.empty()) return false;
    struct stat info {};
    if (::stat(Pfad_nativ(pfad).c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode);
}

Text Spezialordner(PlatformFolders& ordner, std::int32_t ordner_id) {
    if (ordner_id != CSIDL_PERSONAL) return {};
    // The documents folder comes before the home folder. Both are queried before the loop starts,
    // and a candidate that is missing, empty or not convertible is passed over.
    for (const auto& kandidat : {ordner.documentsFolder(), ordner.homeFolder()}) {
        if (!kandidat || kandidat->empty()) continue;
        if (auto text = Von_Utf8(*kandidat)) return *text;
    }
    return {};
}

// ---------------------------------------------------------- Zentriere_Formular

namespace {
// Single precision as the window properties hold it, without overflowing.
float Als_Single(double wert) noexcept {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(wert)) return 0.0F;
    // Converting a double beyond the float range is undefined, so the value is limited first.
    return static_cast<float>(wert < -kMax ? -kMax : (wert > kMax ? kMax : wert));
}
}  // namespace

// Half the difference in size is added to the owner's position: Top 100 and Height 600 with a
// dialog 200 high give 300. The dialog is a copy, so its other properties return unchanged.
Fensterlage Zentriere_Formular(const Fensterlage& besitzer, Fensterlage dialog) noexcept {
    const double oben = static_cast<double>(besitzer.Top) +
                        (static_cast<double>(besitzer.Height) - static_cast<double>(dialog.Height)) / 2.0;
    const double links = static_cast<double>(besitzer.Left) +
                         (static_cast<double>(besitzer.Width) - static_cast<double>(dialog.Width)) / 2.0;
    // Top stops at 0 so that a dialog taller than its owner does not start above the upper edge.
    // Left may become negative.
    dialog.Top = oben < 0 ? 0.0F : Als_Single(oben);
    dialog.Left = Als_Single(links);
    return dialog;
}

}  // namespace kalmor
