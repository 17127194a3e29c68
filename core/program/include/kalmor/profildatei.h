// Profile files on disk: the Einstellungsdatei KALMOR.INI and the Steuerdatei.
//
// `Profildatei` is one file in memory, line by line, with the rules of the
// Windows profile functions the files were made for:
//  - a line "[name]" opens a section; a line "key=value" belongs to the
//    section above it; every other line (comments, blank lines, lines before
//    the first section) is kept as it is and means nothing;
//  - section and key names compare without regard to letter case (1252) and
//    without the blanks and tabs around them; the first section and the first
//    key of a name win when a name occurs twice;
//  - a value ends at its first NUL byte (a C string to the Windows
//    functions), then loses the blanks and tabs around it and one pair of
//    equal quotes (" or ') that encloses it;
//  - a write replaces the value of an existing key, adds a missing key after
//    the last line of its section and a missing section at the end of the file.
// Lines the program does not know are written back byte for byte; every line
// ends with CR LF.
//
// `Profildateispeicher` is the ProfileStore of the program over such files:
// a read gives the whole value, however long; a write saves the whole file
// through Schreibe_Datei_sicher (a temporary file renamed over it, through a
// symbolic link, never over a file the user may not write), so a crash never
// leaves half a file. A file that exists but cannot be read, is implausibly
// large for a profile or holds no profile text (Ist_Profiltext) reads as empty
// and is never written over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kalmor/profile_store.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

// False for bytes that are no 8-bit profile text: text saved as UTF-16 or
// UTF-32, or a binary file. A NUL byte in a value (after its "=") is text: the
// value ends there; a NUL anywhere else is not.
bool Ist_Profiltext(std::string_view bytes) noexcept;

// True when a value can stand in a profile line: no line break, no NUL.
bool Passt_in_Profilzeile(std::string_view wert) noexcept;

class Profildatei {
public:
    // The bytes of a file (CR LF, LF or CR line ends).
    static Profildatei Aus_Bytes(std::string_view bytes);

    // The value of a key as the rules above give it, uncut; nothing when the
    // section or the key is missing.
    std::optional<Text> Wert(std::string_view abschnitt, std::string_view schluessel) const;

    // Sets a value. False, and nothing changes, when the names or the value
    // cannot stand in a profile line: a line break or NUL anywhere, "]" in the
    // section name, "=" in the key, an empty name.
    bool Setze(std::string_view abschnitt, std::string_view schluessel, std::string_view wert);

    // The file as written: every line followed by CR LF.
    Text Als_Bytes() const;

private:
    struct Abschnitt {
        std::vector<Text> zeilen;  // the header "[name]" first (none for the lines before any section)
        std::unordered_map<Text, std::size_t> schluessel;  // upper-case key -> its first line
    };

    void Fuege_Zeile_an(Text zeile);

    std::vector<Abschnitt> abschnitte_;  // element 0: the lines before the first section
    std::unordered_map<Text, std::size_t> abschnittsindex_;  // upper-case name -> first section
};

class Profildateispeicher : public ProfileStore {
public:
    // Larger files are not taken for profiles: they read as empty and are
    // never written over.
    static constexpr std::uintmax_t kGroesste_Datei = 16U * 1024U * 1024U;

    // `stoerung` lets tests make a step of the save fail (kalmor/sicheres_schreiben.h).
    explicit Profildateispeicher(Schreibstoerung stoerung = {}) : stoerung_(std::move(stoerung)) {}

    Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) override;
    bool write(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& wert) override;
    bool writeAll(const Text& datei, const std::vector<Profileintrag>& eintraege) override;
    bool isForeignFile(const Text& datei) override;
    Schreibergebnis lastWriteResult() const override { return letztes_Ergebnis_; }

private:
    struct Zwischenstand {
        Text datei;
        std::uintmax_t groesse = 0;
        std::int64_t zeit = 0;
        std::uint64_t knoten = 0;
        std::optional<Profildatei> inhalt;  // nothing: the file holds no profile text
    };
    // The parsed file, kept while the file on disk is unchanged (the reads of
    // one start-up hit the same file); an empty one for a missing file;
    // nullptr when it exists but cannot be read or holds no profile text
    // (that verdict is kept as well, so a foreign file is read once).
    const Profildatei* Lade(const Text& datei);
    void Merke(const Text& datei, Profildatei inhalt);

    Schreibstoerung stoerung_;
    std::optional<Zwischenstand> zuletzt_;
    Schreibergebnis letztes_Ergebnis_;
    Profildatei leer_ = Profildatei::Aus_Bytes({});
};

}  // namespace kalmor
