/*
 * Splits a line of the graphics format into fields for reading and builds the lines written in
 * that format. Graphikzeile scans a line once with Naechstes_Feld and keeps the spans; its text
 * and number accessors then work from those. The Zeile_ functions go the other way: each starts
 * with its keyword and appends values in a fixed order, mostly through Haenge_Spalte_an, which
 * keeps neighbours apart. Those that return an optional give nothing when there is no line to
 * write.
 */
#include "kalmor/graphikformat.h"

#include <algorithm>
#include <cmath>

#include "kalmor/zahlfelder.h"
#include "kalmor/netzteile.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {

// A keyword may be abbreviated: "NETZ" fits "NETZTEIL", but a token longer than K does not. The
// comparison is exact, so the token must already be in upper case. An empty token is refused
// because it would begin every keyword.
bool Passt_Schluessel(std::string_view token, std::string_view K) noexcept {
    return !token.empty() && token.size() <= K.size() && K.substr(0, token.size()) == token;
}

// The first fit wins, so the order of the list decides which keyword a short token stands for.
std::optional<std::size_t> Erstes_Schluesselwort(std::string_view token,
                                                 std::span<const std::string_view> liste) noexcept {
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (Passt_Schluessel(token, liste[i])) return i;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- Graphikzeile

Graphikzeile::Graphikzeile(std::string_view zeile) : zeile_(zeile) {
    std::size_t pos = 0;
    while (const auto feld = Naechstes_Feld(zeile_, pos, ' ')) {
        felder_.push_back({feld->start, feld->laenge, feld->weiter, feld->zitiert});
        pos = feld->weiter;
    }
    // Must follow the loop, since feld(1) reads felder_. A blank line has no fields and leaves the
    // keyword empty.
    if (!felder_.empty()) schluessel_ = Grossbuchstaben_1252(feld(1));
}

// A missing field and an empty quoted one both give empty text here; leer_zitiert tells them
// apart.
std::string_view Graphikzeile::feld(std::size_t n) const noexcept {
    if (!hat(n)) return {};
    const Spanne& s = felder_[n - 1];
    return zeile_.substr(s.start, s.laenge);
}

bool Graphikzeile::leer_zitiert(std::size_t n) const noexcept {
    return hat(n) && felder_[n - 1].zitiert && felder_[n - 1].laenge == 0;
}

// A missing field counts as 0, because Zahlwert gives 0 for empty text.
double Graphikzeile::zahl(std::size_t n) const { return Zahlwert(feld(n)); }

std::int32_t Graphikzeile::ganzzahl(std::size_t n) const { return Runde_Ganzzahl(zahl(n)); }

std::optional<std::string_view> Graphikzeile::Resttext() const noexcept {
    if (felder_.empty()) return std::nullopt;
    // Skip the keyword field and the one character that follows it.
    const std::size_t anfang = felder_.front().weiter + 1;
    // In "Titel2 Netz A" the keyword ends at 6 and the rest starts at 7. The rest is not split, so
    // its inner blanks and quotes survive.
    if (anfang >= zeile_.size()) return std::nullopt;
    return Trimme(zeile_.substr(anfang));
}

// --------------------------------------------------------------- written lines

namespace {

// Appends a number right-aligned in the width of its pattern. When the number
// fills its column (or more) and the line does not end with a blank, one blank
// keeps it apart from the field before.
void Haenge_Spalte_an(Text& zeile, double wert, std::string_view muster) {
    const Text spalte = Formatiere_Zahl(wert, muster, " ");
    // With "#0", 7 becomes " 7" and brings its own blank; 12 fills both places and would otherwise
    // run into the digit before it.
    if (!spalte.empty() && spalte.front() != ' ' && !zeile.empty() && zeile.back() != ' ') zeile += ' ';
    zeile += spalte;
}

void Haenge_Schalter_an(Text& zeile, bool schalter) { zeile += schalter ? " 1" : " 0"; }

// A label in its field. Double quotes keep a label with blanks together; a
// label can hold no double quote inside quotes, so one that holds a quote is
// written bare when it has no blank (it reads back the same), and otherwise
// its quotes become apostrophes rather than break the line's fields.
Text Bezeichnungsfeld(std::string_view bezeichnung) {
    if (bezeichnung.find('"') == std::string_view::npos) return '"' + Text(bezeichnung) + '"';
    const bool trennt = bezeichnung.find(' ') != std::string_view::npos ||
                        bezeichnung.find('\0') != std::string_view::npos;
    // A leading quote would open a quoted field on reading, so only a label such as a"b may stay
    // bare.
    if (!trennt && bezeichnung.front() != '"') return Text(bezeichnung);
    Text kopie(bezeichnung);
    for (char& c : kopie) {
        if (c == '"') c = '\'';
    }
    return '"' + kopie + '"';
}

}  // namespace

// Packs three choices into one number: 2, 1 and 3 give 2 + 4 + 48 = 54. The parts stay separable
// only while the first two lie in 0 to 3. The sum is formed in 64 bits so it cannot overflow on
// the way.
std::int32_t Plotcode(std::int32_t Ausrichtung, std::int32_t Heftrand, std::int32_t Legendenposition) noexcept {
    const std::int64_t ecke = (Legendenposition >= 1 && Legendenposition <= 4) ? Legendenposition : 0;
    const std::int64_t code = std::int64_t{Ausrichtung} + 4 * std::int64_t{Heftrand} + 16 * ecke;
    return static_cast<std::int32_t>(code);
}

std::optional<double> Kehrwert_des_Massstabs(double wert) noexcept {
    if (!std::isnormal(wert)) return std::nullopt;
    const double kehrwert = 1.0 / wert;
    // The reciprocal needs its own check: 1e308 is normal, but 1e-308 is not.
    if (!std::isnormal(kehrwert)) return std::nullopt;
    return kehrwert;
}

Text Gelesener_Text(std::string_view text) {
    Text t(text);
    // Done before trimming, so that a NUL at either end goes like a blank.
    std::replace(t.begin(), t.end(), '\0', ' ');
    return Text(Trimme(t));
}

Text Zeile_VerfahrenLegende(std::string_view titel1) {
    // Without a title, the second blank leaves a character beyond the one Resttext skips, so the
    // reader gets an empty text rather than none.
    return Text(geschrieben::VerfahrenLegende) + (titel1.empty() ? "  " : " ") + Text(titel1);
}

Text Zeile_MassstabVektoren(const Je_Ergebnisart<double>& Vektormassstab) {
    Text zeile(geschrieben::MassstabVektoren);
    for (int k = 1; k <= 6; ++k) {
        // A factor without a denominator is written as 0, which the reader
        // takes as "keep this scale".
        Haenge_Spalte_an(zeile, Kehrwert_des_Massstabs(Vektormassstab[k]).value_or(0.0), "#####0.#");
    }
    return zeile;
}

std::optional<Text> Zeile_MassstabGrundriss(const Plotblock& block) {
    if (block.Grundrissfaktor == kNicht_gesetzt) return std::nullopt;
    Text zeile = Text(geschrieben::MassstabGrundriss) + ' ';
    const double M = Kehrwert_des_Massstabs(block.Grundrissfaktor).value_or(0.0);
    zeile += Formatiere_Zahl(M, "###########0", "");
    // Only these two orientations carry the origin and the plot code; otherwise the line ends
    // after the denominator.
    if (block.Ausrichtung == 1 || block.Ausrichtung == 2) {
        Haenge_Spalte_an(zeile, block.Plotternull_R, "##########0.000");
        Haenge_Spalte_an(zeile, block.Plotternull_H, "##########0.000");
        Haenge_Spalte_an(zeile, Plotcode(block.Ausrichtung, block.Heftrand, block.Legendenposition), "#####0");
        // Automatic division is shown by leaving out the flag and both sheet counts.
        if (!block.Blatt_Auto) {
            zeile += " 1";
            Haenge_Spalte_an(zeile, block.Blaetter_Rechts, "#####0");
            Haenge_Spalte_an(zeile, block.Blaetter_Hoch, "#####0");
        }
    }
    return zeile;
}

std::optional<Text> Zeile_Titel(int k, std::string_view text) {
    // The first title has no line here; Zeile_VerfahrenLegende carries it.
    if (text.empty() || k < 2 || k > 4) return std::nullopt;
    return "Titel" + std::to_string(k) + ' ' + Text(text);
}

// Readers find these values by position, so each is written even when 0, and the order must not
// change. With the keyword they make 16 fields.
Text Zeile_Objekte(const Objektauswahl& a) {
    Text zeile(geschrieben::Objekte);
    Haenge_Spalte_an(zeile, a.Mit_Punktbezeichnungen, "#0");
    Haenge_Spalte_an(zeile, a.Mit_Punktsignaturen, "#0");
    Haenge_Spalte_an(zeile, a.Darstellungsart, "#0");
    Haenge_Schalter_an(zeile, a.Mit_Test_Restklaffen);
    Haenge_Spalte_an(zeile, a.Gitterart, "#0");
    Haenge_Spalte_an(zeile, a.Gitterbezeichnung, "#0");
    Haenge_Spalte_an(zeile, a.Verwaltungsgrenzen_Ebene, "#0");
    Haenge_Spalte_an(zeile, a.Beobachtungsart, "#0");
    Haenge_Schalter_an(zeile, a.Mit_Test_Beobachtungen);
    Haenge_Spalte_an(zeile, a.Testgroesse, "#0");
    Haenge_Spalte_an(zeile, a.Bezugssystem, "#0");
    Haenge_Spalte_an(zeile, a.Bezug_Ellipsoid, "#0");
    Haenge_Spalte_an(zeile, a.Bezug_Abbildung, "#0");
    zeile += ' ';
    // Empty padding means the number brings no blank of its own, hence the one added before it.
    zeile += Formatiere_Zahl(a.Meridianstreifen, "###0", "");
    Haenge_Schalter_an(zeile, a.Mit_Epochenbezeichnungen);
    return zeile;
}

std::optional<Text> Zeile_Punktsignatur(double R, double H, std::int32_t Signatur1, std::int32_t Signatur2,
                                        std::int32_t Kennung, std::string_view Bezeichnung,
                                        double Offset_Rechts, double Offset_Hoch) {
    if (Kennung != 1 && Kennung != -1) return std::nullopt;
    Text zeile = Text(geschrieben::Punktsignatur) + ' ';
    Haenge_Spalte_an(zeile, R, "########0.000");
    Haenge_Spalte_an(zeile, H, "########0.000");
    Haenge_Spalte_an(zeile, Signatur1, "#0");
    Haenge_Spalte_an(zeile, Signatur2, "#0");
    // A Kennung of -1 is written as 0; values other than 1 and -1 have already been turned away.
    zeile += Kennung == 1 ? " 1 " : " 0 ";
    // The offsets go only with a label: alone, they would move up into the label's place. The
    // shortest line therefore has six fields.
    if (!Bezeichnung.empty()) {
        zeile += Bezeichnungsfeld(Bezeichnung);
        Haenge_Spalte_an(zeile, Offset_Rechts, "#######0.0");
        Haenge_Spalte_an(zeile, Offset_Hoch, "#######0.0");
    }
    return zeile;
}

Text Zeile_NumbezOffset(std::string_view name, double R, double H) {
    Text zeile = Text(geschrieben::NumbezOffset) + ' ' + Text(Trimme(name));
    // A value such as -12345678.123 fills all 13 places; the blank then added keeps it from
    // joining the name.
    Haenge_Spalte_an(zeile, R, "########0.000");
    Haenge_Spalte_an(zeile, H, "########0.000");
    return zeile;
}

}  // namespace kalmor
