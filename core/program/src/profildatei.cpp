/*
 * Reads, changes and saves INI-style text files without losing what it does not understand. Raw
 * bytes are split into sections that keep their original lines in order, with indexes from
 * upper-cased names to positions, so comments, blank lines and duplicates survive a save. The file
 * store stats a path on each access, parses it only if path, size, time or inode differ from the
 * single copy it holds, and reads from that copy. A write takes a copy of the parsed file, changes
 * it, saves it whole and then makes it the new held copy.
 */
#include "kalmor/profildatei.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "kalmor/graphikpuffer.h"
#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

namespace {

bool Ist_Leerraum(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view Ohne_Leerraum(std::string_view t) noexcept {
    while (!t.empty() && Ist_Leerraum(t.front())) t.remove_prefix(1);
    while (!t.empty() && Ist_Leerraum(t.back())) t.remove_suffix(1);
    return t;
}

// The section name of a header line, or nothing when the line is none.
std::optional<std::string_view> Abschnittsname(std::string_view zeile) {
    const auto t = Ohne_Leerraum(zeile);
    if (t.empty() || t.front() != '[') return std::nullopt;
    auto name = t.substr(1);
    // A header without a closing bracket still counts: "[Start" and "[Start] x" both give "Start".
    const auto ende = name.find(']');
    if (ende != std::string_view::npos) name = name.substr(0, ende);
    return Ohne_Leerraum(name);
}

// Both views point into the line that was split, so they last only as long as that line stays
// unchanged.
struct Schluesselzeile {
    std::string_view schluessel;
    std::string_view wert;  // raw, after the "="
};

std::optional<Schluesselzeile> Zerlege_Schluesselzeile(std::string_view zeile) {
    // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
    const auto gleich = zeile.find('=');
    if (gleich == std::string_view::npos) return std::nullopt;
    const auto schluessel = Ohne_Leerraum(zeile.substr(0, gleich));
    if (schluessel.empty()) return std::nullopt;
    return Schluesselzeile{schluessel, zeile.substr(gleich + 1)};
}

std::string_view Wert_ohne_Anfuehrung(std::string_view roh) {
    auto w = Ohne_Leerraum(roh);
    // Only one matching pair goes: '"x"' becomes x, while a lone quote or a mixed pair stays. The
    // size check keeps a single quote character from matching itself.
    if (w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front()) {
        w = w.substr(1, w.size() - 2);
    }
    return w;
}

bool Hat_Zeilenbruch(std::string_view t) noexcept {
    // The explicit length 3 is needed because the literal would otherwise end at its NUL. NUL is
    // refused along with line breaks, since reading a value back stops there.
    return t.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A value as a C string holds it: up to its first NUL.
std::string_view Bis_NUL(std::string_view t) noexcept { return t.substr(0, t.find('\0')); }

}  // namespace

bool Ist_Profiltext(std::string_view bytes) noexcept {
    if (Ist_Unicodetext(bytes)) return false;
    // Line by line: a NUL may stand only in a value, after the "=".
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto ende = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        const auto zeile = bytes.substr(pos, ende - pos);
        const auto nul = zeile.find('\0');
        // Without an "=" the find gives npos, which is larger than any position, so a NUL anywhere
        // in such a line fails the test.
        if (nul != std::string_view::npos && nul < zeile.find('=')) return false;
        pos = ende + 1;
    }
    return true;
}

bool Passt_in_Profilzeile(std::string_view wert) noexcept { return !Hat_Zeilenbruch(wert); }

// ------------------------------------------------------------------ Profildatei

Profildatei Profildatei::Aus_Bytes(std::string_view bytes) {
    Profildatei d;
    // This first section takes the lines before any header. Fuege_Zeile_an and Setze call back()
    // and so need at least one section to exist.
    d.abschnitte_.emplace_back();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto ende = bytes.find_first_of("\r\n", pos);
        if (ende == std::string_view::npos) {
            d.Fuege_Zeile_an(Text(bytes.substr(pos)));
            break;
        }
        d.Fuege_Zeile_an(Text(bytes.substr(pos, ende - pos)));
        pos = ende + 1;
        // CR, LF and CRLF each end one line. In "a\r\nb" the CR is at 1, pos becomes 2 and then
        // skips the LF to 3, so no empty line arises between a and b.
        if (bytes[ende] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return d;
}

void Profildatei::Fuege_Zeile_an(Text zeile) {
    if (const auto name = Abschnittsname(zeile)) {
        // With duplicate headers the first keeps the index entry. Later ones are stored and
        // written back, but lookups do not reach them.
        abschnittsindex_.try_emplace(Grossbuchstaben_1252(*name), abschnitte_.size());
        abschnitte_.emplace_back();
    } else if (abschnitte_.size() > 1) {
        if (const auto s = Zerlege_Schluesselzeile(zeile)) {
            abschnitte_.back().schluessel.try_emplace(Grossbuchstaben_1252(s->schluessel),
                                                       abschnitte_.back().zeilen.size());
        }
    }
    // The move comes last because name and s are views into zeile.
    abschnitte_.back().zeilen.push_back(std::move(zeile));
}

std::optional<Text> Profildatei::Wert(std::string_view abschnitt, std::string_view schluessel) const {
    const auto a = abschnittsindex_.find(Grossbuchstaben_1252(Ohne_Leerraum(abschnitt)));
    if (a == abschnittsindex_.end()) return std::nullopt;
    const Abschnitt& ab = abschnitte_[a->second];
    const auto k = ab.schluessel.find(Grossbuchstaben_1252(Ohne_Leerraum(schluessel)));
    if (k == ab.schluessel.end()) return std::nullopt;
    // The split cannot come back empty here: only lines with an "=" and a non-blank key are
    // indexed, and Setze keeps that form. Cutting at the NUL comes before trimming, so quotes are
    // looked for at the end of the visible value.
    return Text(Wert_ohne_Anfuehrung(Bis_NUL(Zerlege_Schluesselzeile(ab.zeilen[k->second])->wert)));
}

bool Profildatei::Setze(std::string_view abschnitt, std::string_view schluessel, std::string_view wert) {
    const auto name = Ohne_Leerraum(abschnitt);
    const auto key = Ohne_Leerraum(schluessel);
    // All checks come before the first change, so false means nothing was altered. A "]" in the
    // name or an "=" in the key would be split at the wrong place when the file is read again.
    if (name.empty() || key.empty() || Hat_Zeilenbruch(name) || Hat_Zeilenbruch(key) || Hat_Zeilenbruch(wert) ||
        name.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) {
        return false;
    }
    const Text name_gross = Grossbuchstaben_1252(name);
    const Text key_gross = Grossbuchstaben_1252(key);

    auto a = abschnittsindex_.find(name_gross);
    if (a == abschnittsindex_.end()) {
        // A new section goes to the end, set off from what is there by a blank line.
        const bool datei_leer = abschnitte_.size() == 1 && abschnitte_.front().zeilen.empty();
        if (!datei_leer && !abschnitte_.back().zeilen.empty() &&
            !Ohne_Leerraum(abschnitte_.back().zeilen.back()).empty()) {
            abschnitte_.back().zeilen.emplace_back();
        }
        a = abschnittsindex_.emplace(name_gross, abschnitte_.size()).first;
        abschnitte_.emplace_back();
        abschnitte_.back().zeilen.push_back('[' + Text(name) + ']');
    }
    Abschnitt& ab = abschnitte_[a->second];

    if (const auto k = ab.schluessel.find(key_gross); k != ab.schluessel.end()) {
        // The key keeps the spelling the file gave it.
        Text& zeile = ab.zeilen[k->second];
        // The new line is built completely before the assignment, as the key is a view into the
        // old one.
        zeile = Text(Zerlege_Schluesselzeile(zeile)->schluessel) + "=" + Text(wert);
        return true;
    }
    // After the last line of the section that is not blank, so that the blank
    // lines before the next section stay where they are.
    std::size_t nach = ab.zeilen.size();
    while (nach > 1 && Ohne_Leerraum(ab.zeilen[nach - 1]).empty()) --nach;
    // For a header, "a=1" and two blank lines, nach falls from 4 to 2, so the new key lands right
    // below "a=1". The header itself is never passed, as nach stops at 1.
    ab.zeilen.insert(ab.zeilen.begin() + static_cast<std::ptrdiff_t>(nach), Text(key) + "=" + Text(wert));
    ab.schluessel.emplace(key_gross, nach);  // only blank lines moved, and they hold no key
    return true;
}

// Every line ends in CRLF, whatever break it had when read, including a last line that had none.
Text Profildatei::Als_Bytes() const {
    Text bytes;
    for (const auto& ab : abschnitte_) {
        for (const auto& zeile : ab.zeilen) {
            bytes += zeile;
            bytes += "\r\n";
        }
    }
    return bytes;
}

// ----------------------------------------------------------- Profildateispeicher

namespace {

enum class Dateilage { fehlt, vorhanden, unlesbar };

struct Dateistand {
    // Unreadable is the default, so an early return never reports a usable file.
    Dateilage lage = Dateilage::unlesbar;
    std::uintmax_t groesse = 0;
    std::int64_t zeit = 0;
    std::uint64_t knoten = 0;
};

Dateistand Stand(const Text& datei) {
    struct stat st {};
    Dateistand s;
    if (::stat(Pfad_nativ(datei).c_str(), &st) != 0) {
        // Only ENOENT means missing, which Lade treats as an empty profile; other errors block
        // reading and writing.
        s.lage = (errno == ENOENT) ? Dateilage::fehlt : Dateilage::unlesbar;
        return s;
    }
    if (!S_ISREG(st.st_mode)) return s;  // a folder or a pipe is no profile
    s.lage = Dateilage::vorhanden;
    s.groesse = static_cast<std::uintmax_t>(st.st_size);
    s.zeit = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // A file replaced by renaming can match in size and time, but the inode tells it apart.
    s.knoten = static_cast<std::uint64_t>(st.st_ino);
    return s;
}

}  // namespace

// The pointer refers to a member of the store and must not be kept past the next Lade or Merke.
// Null means that the file cannot be used as a profile; a missing file gives the empty one.
const Profildatei* Profildateispeicher::Lade(const Text& datei) {
    // The state is taken before reading, so a change made during the read shows up as a mismatch
    // next time.
    const Dateistand s = Stand(datei);
    if (s.lage == Dateilage::fehlt) return &leer_;
    if (s.lage == Dateilage::unlesbar || s.groesse > kGroesste_Datei) return nullptr;
    if (zuletzt_ && zuletzt_->datei == datei && zuletzt_->groesse == s.groesse && zuletzt_->zeit == s.zeit &&
        zuletzt_->knoten == s.knoten) {
        return zuletzt_->inhalt ? &*zuletzt_->inhalt : nullptr;
    }
    std::ifstream ein(Pfad_nativ(datei), std::ios::in | std::ios::binary);
    if (!ein) return nullptr;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(s.groesse));
    bytes.assign(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
    // The size is checked again because the file may have grown since the stat.
    if (ein.bad() || bytes.size() > kGroesste_Datei) return nullptr;
    if (!Ist_Profiltext(bytes)) {
        // The rejection is remembered without content, which spares reading the same file again
        // and lets isForeignFile recognise it.
        zuletzt_ = Zwischenstand{datei, s.groesse, s.zeit, s.knoten, std::nullopt};
        return nullptr;
    }
    zuletzt_ = Zwischenstand{datei, s.groesse, s.zeit, s.knoten, Profildatei::Aus_Bytes(bytes)};
    return &*zuletzt_->inhalt;
}

void Profildateispeicher::Merke(const Text& datei, Profildatei inhalt) {
    // The save changed size, time or inode, so they are taken afresh; otherwise the next Lade
    // would parse the file again.
    const Dateistand s = Stand(datei);
    if (s.lage != Dateilage::vorhanden) {
        zuletzt_.reset();
        return;
    }
    zuletzt_ = Zwischenstand{datei, s.groesse, s.zeit, s.knoten, std::move(inhalt)};
}

Text Profildateispeicher::read(const Text& datei, const Text& abschnitt, const Text& schluessel) {
    const Profildatei* inhalt = Lade(datei);
    // An unusable file, a missing key and an empty value all give the same empty text.
    if (inhalt == nullptr) return {};
    // In full: a long path or recent-file entry must come back as it was written.
    return inhalt->Wert(abschnitt, schluessel).value_or(Text{});
}

bool Profildateispeicher::write(const Text& datei, const Text& abschnitt, const Text& schluessel,
                                const Text& wert) {
    return writeAll(datei, {Profileintrag{abschnitt, schluessel, wert}});
}

bool Profildateispeicher::isForeignFile(const Text& datei) {
    // Lade has to run first, as it brings zuletzt_ up to date for the checks after it.
    return Lade(datei) == nullptr && zuletzt_ && zuletzt_->datei == datei && !zuletzt_->inhalt;
}

bool Profildateispeicher::writeAll(const Text& datei, const std::vector<Profileintrag>& eintraege) {
    letztes_Ergebnis_ = {};
    const Profildatei* geladen = Lade(datei);
    if (geladen == nullptr) return false;  // never write over a file we could not read
    // A copy, because the pointer leads into the store's own state, which must not show changes
    // that were never saved.
    Profildatei inhalt = *geladen;
    bool gut = true;
    // Setze stands left of && so that it runs for each entry even after a refusal. If the second
    // of three is refused, the first and third are still saved and the result is false.
    for (const auto& e : eintraege) gut = inhalt.Setze(e.abschnitt, e.schluessel, e.wert) && gut;

    // Through a symbolic link to its target, never over a file the user may
    // not write, synced with its folder around the rename.
    letztes_Ergebnis_ = Schreibe_Datei_sicher(Pfad_nativ(datei), inhalt.Als_Bytes(), stoerung_);
    if (!letztes_Ergebnis_.gut()) {
        // After a failed save the held copy is dropped, so the next access reads what is really on
        // disk.
        zuletzt_.reset();
        return false;
    }
    Merke(datei, std::move(inhalt));
    return gut;
}

}  // namespace kalmor
