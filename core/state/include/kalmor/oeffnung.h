// The life of the copies "_1" and "_2" of an open Graphikdatei and of the
// backups beside it: the open that owns them (Offene_Graphikdatei), which
// copy is in use (shown as Graphikdatei_Suffix) and what it must still be to
// be read; the
// name a copy or backup gets beside the file, and what a name found in the
// file's folder is to the program; the write of a copy and the locks a
// program holds on the copies it wrote; and the keeper, which decides what
// earlier runs left stays, moves or goes, and says what it did. Every writer,
// reader and scan of the copies takes its names and its rules from here.
//
// One rule for every name: a copy or backup beside the file (of any kind
// below) is moved or removed only where it is left (Ist_verlassen: the
// user's own with one name, untouched for ten minutes, and unlocked). A
// program holds a lock on every copy it wrote in an open, from the write that
// makes it until its close (Offene_Graphikdatei), so that no program's cleaning
// takes a copy of a run that has not ended, however long it is untouched;
// without locks (or with locks on one host only) the age alone tells
// (sicheres_schreiben.h). What is not left stays for a later run.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kalmor/pruefsumme.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

class Graphikpuffer;
struct Programmzustand;

// The suffix of the copy in use: "", "_1" or "_2".
Text Graphikdatei_Suffix(const Programmzustand& p);
// The copy the next write-back writes after copy k: 1 after 0 and after 2,
// 2 after 1; 0 (none) after any other.
std::size_t Naechste_Kopie(std::size_t kopie);

// The name of copy k (1 or 2) of the file `datei`: "<file>_1" or "<file>_2",
// followed by `eigene_endung` (a fresh Eigene_Endung(), or nothing); where
// the folder takes no name that long, the file's name is cut as the
// temporary names are (Eigener_Name), so that every file the folder takes
// has its copies.
Text Kopienname(const Text& datei, std::size_t kopie, std::string_view eigene_endung = {});
// The backup of display data beside the file: "<file>.alt", or
// "<file><eigene_endung>.alt", cut likewise.
Text Sicherungsname(const Text& datei, std::string_view eigene_endung = {});
// A fresh name for a session's display data that a box names as kept (the
// keeper's kept copy, the backup of a close that could not write):
// "<file>.kalmor-<12>.sitzung", cut likewise. The name tells every later run
// what the file holds: no cleanup takes it as a plain backup, and earlier
// versions leave it alone.
Text Sitzungsname(const Text& datei);

// What a name in the folder of the file named `datei_name` (a file name as
// the system gives it) is to the program, with whole and cut stems alike.
enum class Nebenname {
    Keiner,
    Kopie,               // "<file>_1", "<file>_2"
    Eigene_Kopie,        // "<file>_1.kalmor-<12>", "<file>_2.kalmor-<12>"
    Sicherung,           // "<file>.alt"
    Eigene_Sicherung,    // "<file>.kalmor-<12>.alt"
    Fruehere_Sicherung,  // "<file>_1.alt" .. "<file>_2.alt1000" of earlier versions (whole names only)
    Sitzungsdaten,       // "<file>.kalmor-<12>.sitzung": a session's data a box named as kept
};
Nebenname Art_des_Namens(std::string_view name, std::string_view datei_name);

// ------------------------------------------------------- the copy in use

// The identity of the file at the name (a native path) where it differs from
// `bekannt` at most in its change time (a chmod, a second link, an extended
// attribute) and its bytes still have the checksum `summe`; nothing
// otherwise. What the program read or wrote there is still there then.
// Where a look or the read failed, `fehler` (if given) gets its errno.
std::optional<Dateikennung> Mit_denselben_Bytes(const std::filesystem::path& pfad, const Dateikennung& bekannt,
                                                Pruefsumme summe, int* fehler = nullptr);

// A copy of the open file that the program writes: the name it chose (empty
// until its first write, Kopienname), what it last wrote there and the
// checksum of those bytes.
struct Graphikkopie {
    Text Pfad;
    std::optional<Dateikennung> Kennung;
    Pruefsumme Summe = 0;
};

// The files of the run that a box named as keeping a session's data (what a
// keeper kept, the backup of a close that could not write), as SQLite's unix
// VFS keeps its per-process inode list beside the opens: one table in the
// program's state (Programmzustand::Aufbewahrt), which every open asks
// before it locks, so that the run never collides with its own lock. Each
// row is the file's device and inode (which a rename keeps) and, for the
// last kGesperrt files, a lock on it that keeps every other program's
// cleanup off it while the run goes on; the older rows are remembered by
// identity alone, which bounds the descriptors the run holds. Across runs
// the file's name (Nebenname::Sitzungsdaten) tells what it holds.
class Aufbewahrte_Dateien {
public:
    static constexpr std::size_t kGesperrt = 8;

    // Remembers the file `pfad` of that device and inode, with `sperre`,
    // the lock already held on it (the keeper's hold), so that it is never
    // unlocked in between; without one, locks it while the name still holds
    // that file, never through a link.
    void Merke(const Text& pfad, std::uint64_t geraet, std::uint64_t inode,
               std::optional<Dateisperre> sperre = std::nullopt);
    // Whether the file as lstat showed it is one of those. A row the run
    // holds no lock on counts only while its name still holds that file as
    // remembered: once the file is gone its inode number may come back with
    // a new file, which nothing of the run's protects.
    bool Enthaelt(const struct stat& st) const;
    // The run's lock on the file of that identity, handed to an open of it,
    // which holds it as its own; nothing where the run holds none.
    std::optional<Dateisperre> Leihe_aus(std::uint64_t geraet, std::uint64_t inode);
    // The lock an open of the file had from Leihe_aus, back at its close:
    // kept while the name still holds that file, given up otherwise (a save
    // replaced it).
    void Nimm_zurueck(std::uint64_t geraet, std::uint64_t inode, Dateisperre sperre);

private:
    struct Zeile {
        Text pfad;
        std::uint64_t geraet = 0;
        std::uint64_t inode = 0;
        std::int64_t statusaenderung_ns = 0;  // as the name showed it when remembered
        std::optional<Dateisperre> sperre;
    };
    Zeile* Finde(std::uint64_t geraet, std::uint64_t inode) noexcept;
    // Gives up the locks of the oldest rows beyond kGesperrt.
    void Begrenze();
    std::vector<Zeile> zeilen_;  // oldest first
};

// One open of a Graphikdatei and everything it holds, as SQLite's unixFile
// holds a file's lock state: the file's identity and checksum as the open
// read them and the lock on it while it is open; whether another program had
// it open at the open (or may have it open unseen, without locks); the
// copies 1 and 2 (Graphikkopien) this open wrote, with a lock on each from
// the write that makes it until the close, so that no program's cleaning
// takes a copy of a program that still runs; and which copy is in use. Made
// by Oeffne, ended by Schliesse: the one place that removes or keeps the
// copies, gives up the locks and forgets the open. Every other member looks,
// or writes a copy (which then is the copy in use). A file the run keeps
// (Aufbewahrte_Dateien) is opened as the run's own: the run's lock on it is
// the open's until its close, and then the run's again.
class Offene_Graphikdatei {
public:
    Offene_Graphikdatei() = default;
    // For tests: a lock is refused as on a file system without locks where
    // `sperrstoerung` answers true for Schreibschritt::Sperren and its path.
    explicit Offene_Graphikdatei(const Schreibstoerung& sperrstoerung)
        : sperrstoerung_(sperrstoerung),
          sperre_(sperrstoerung),
          kopiensperren_{Dateisperre(sperrstoerung), Dateisperre(sperrstoerung)} {}
    Offene_Graphikdatei(Offene_Graphikdatei&&) noexcept = default;
    Offene_Graphikdatei& operator=(Offene_Graphikdatei&&) noexcept = default;
    Offene_Graphikdatei(const Offene_Graphikdatei&) = delete;
    Offene_Graphikdatei& operator=(const Offene_Graphikdatei&) = delete;

    // The open of the file `datei` (a path as the user chose it) whose bytes
    // the first pass read: their identity (nothing for content not read from
    // a file, which no other program can have open) and checksum. An earlier
    // open is ended first, its copies kept. Locks the file while it is still
    // the file read, and says whether another program holds it: a file the
    // run keeps (`lauf`) takes the run's lock on it.
    Dateisperre::Stand Oeffne(Aufbewahrte_Dateien& lauf, const Text& datei, const std::optional<Dateikennung>& kennung,
                              Pruefsumme summe);
    // Ends the open: removes the copies it wrote, each only while its name
    // still holds what it wrote there (a second name another tool gave one
    // stays with its bytes), or keeps them (`kopien_behalten`: they hold the
    // session's data); gives up every lock, except the run's lock on a file
    // it keeps, which goes back to `lauf`; forgets the open.
    void Schliesse(Aufbewahrte_Dateien& lauf, bool kopien_behalten, const Schreibstoerung& stoerung = {});

    // The copy in use: 0 the file itself, 1 or 2 a copy this open wrote.
    std::size_t Kopie_in_Gebrauch() const noexcept { return in_gebrauch_; }
    // The file as the open read it, and the checksum of the bytes read.
    const std::optional<Dateikennung>& Graphikdatei_Kennung() const noexcept { return kennung_; }
    Pruefsumme Graphikdatei_Pruefsumme() const noexcept { return summe_; }
    // The rights of the file the open read, which every file that holds
    // its content takes at most (Schreibvorgaben::inhalt_von): through the
    // descriptor of the lock held on it; where none is held (no locks,
    // another program's lock), of the file at its name while that is still
    // the file read, and otherwise as the open took them from it. Nothing
    // where the open could not see them (the file was replaced between the
    // read and the open), and for content not read from a file: what holds
    // it stays private.
    std::optional<Dateirechte> Rechte() const;
    // Another program held the file open at the open.
    bool Anderswo_geoeffnet() const noexcept { return anderswo_; }
    // No lock at the open: another program may have the file open unseen.
    bool Ohne_Sperre() const noexcept { return ohne_sperre_; }
    // Copy k (1 or 2); nothing for any other k.
    const Graphikkopie* Kopie(std::size_t k) const noexcept;
    // The identity copy k must have for its bytes to be this open's: as this
    // open last wrote it, or, where only its times moved since (a chmod, a
    // second link, an attribute, a touch, a tool that restores times) and
    // its bytes are those written (Mit_denselben_Bytes), as it is now.
    // Nothing for a copy not written.
    std::optional<Dateikennung> Kennung(std::size_t k) const;
    // Writes the next copy (Naechste_Kopie of the copy in use) of the file
    // `datei` with `inhalt`, locks it and makes it the copy in use: under the
    // name this open chose at its first write (a name of the program's own
    // beside a file another program has open, or may have open unseen),
    // never through a link or into an entry not the user's own, and only
    // where the name is free or still holds what this open last wrote there.
    // Where it holds something else, the copy takes a fresh name of its own
    // (the readers follow it there), and what this open wrote at the old
    // name goes. The copy in use stays where the write fails.
    Schreibergebnis Schreibe_Kopie(const Text& datei, std::string_view inhalt, const Schreibstoerung& stoerung);

private:
    friend struct Offene_Graphikdatei_Testzugang;

    // The rights of the file read as they are now: through a lock's
    // descriptor, or the file at its name while it is that file.
    std::optional<Dateirechte> Rechte_des_Gelesenen() const;

    // Declared first: the locks below are made with it.
    Schreibstoerung sperrstoerung_;
    std::optional<Dateikennung> kennung_;
    std::filesystem::path pfad_;  // of the file read, for Rechte where no lock is held
    std::optional<Dateirechte> rechte_;  // of the file read, as the open saw them
    Pruefsumme summe_ = 0;
    Dateisperre sperre_;
    std::optional<Dateisperre> sperre_des_laufs_;  // the run's lock on a file it keeps, while open
    bool anderswo_ = false;
    bool ohne_sperre_ = false;
    std::size_t in_gebrauch_ = 0;
    std::array<Graphikkopie, 2> kopien_;
    std::array<Dateisperre, 2> kopiensperren_;
};

// The name of copy k of this open: the one it chose at the copy's first
// write, or before that the usual one (Kopienname); the file itself for 0.
Text Name_der_Kopie(const Programmzustand& p, std::size_t k);
// The identity the copy in use must still have for its bytes to be this
// session's (Offene_Graphikdatei::Kennung). Nothing for the file itself,
// which the readers read as it is now (the close asks before it writes over
// a change), and for a copy whose identity is not known.
std::optional<Dateikennung> Erwartete_Kennung(const Programmzustand& p);
// The copy in use as the program last read or wrote it: what stands at its
// name, while that is still the file the open read (the file itself) or the
// program last wrote there (a copy); otherwise the bytes the readers hold of
// it in `puffer`, when they still hold that file. Nothing when it cannot be
// read, or when another entry stands at the name and the readers hold
// nothing of it (`ersetzt`): what stands there now is no part of this
// session. A copy this run has not written is read as it is. `fehler` is the
// errno of a read that failed (EMFILE, EIO, ENOENT: a reason, which says
// nothing about what stands at the name), 0 otherwise.
std::optional<std::string> Lies_Kopie_in_Gebrauch(const Programmzustand& p, const Graphikpuffer& puffer,
                                                  const Schreibstoerung& stoerung, bool& ersetzt, int& fehler);
}  // namespace kalmor
