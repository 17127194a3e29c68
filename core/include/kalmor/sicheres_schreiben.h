// The safe write of one file: a temporary file of its own beside the target,
// created new and exclusive, written, synced, checked, closed and renamed over
// the target, then the folder synced; and the cleaning of what killed writes
// left. Every writer of the program (the Graphikdatei, its copies, the
// settings file) saves through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kalmor {

// The steps of writing a file, for tests that make one of them fail.
enum class Schreibschritt {
    Lesen,           // reading the copy in use
    Anlegen,         // creating the temporary file (with the name tried)
    Sperren,         // locking it
    Schreiben,       // writing its bytes
    Sichern,         // flushing it to the disk
    Umbenennen,      // just before the check and the rename over the target
    Schliessen,      // closing it
    Ordner_sichern,  // syncing the folder after the rename
    Loeschen,        // deleting a copy after the close
};
// Called before each step with the path it works on; true makes the step
// fail as a full disk or a read-only folder would, and the lock as on a
// network file system without a lock service (ENOLCK).
using Schreibstoerung = std::function<bool(Schreibschritt, const std::filesystem::path&)>;

// What stood at a name when the program last read or wrote it: the entry
// itself (a symbolic link has an inode of its own) and the file it leads to,
// with size and modification time to the nanosecond. A file replaced, linked
// elsewhere, emptied or rewritten since has another identity.
struct Dateikennung {
    std::uint64_t name_geraet = 0;
    std::uint64_t name_inode = 0;
    std::uint64_t geraet = 0;
    std::uint64_t inode = 0;
    std::int64_t groesse = 0;
    std::int64_t aenderung_ns = 0;
    bool operator==(const Dateikennung&) const = default;
};
// The identity of the regular file at the name (a native path) now; nothing
// when there is none.
std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad);
// The identity of the file the program has open as fd, read through the name.
std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad, int fd);

// What a caller asks of the target beyond the rules every write follows.
struct Schreibvorgaben {
    // A name of the program's own beside the user's file (a copy, a backup):
    // never followed as a link, and an entry there that is not the user's
    // own regular file with one name is neither written through nor replaced
    // (`fremd`).
    bool eigener_name = false;
    // The target must still be this file; otherwise nothing is written
    // (`geaendert`).
    std::optional<Dateikennung> erwartet;
    // The name must be free; otherwise nothing is written (`geaendert`).
    bool nur_neu = false;
};

struct Schreibergebnis {
    bool gut = false;
    bool unveraendert = false;    // the target already held these bytes: not rewritten
    bool schreibgeschuetzt = false;  // the user may not write the target or its folder
    bool geaendert = false;       // the target is not what the caller expected: not written
    bool fremd = false;           // an entry not the user's own stands at a name of the program's own: not written
    std::optional<Dateikennung> kennung;  // the target after a save
};
// A fresh name of the program's pattern for a temporary file beside a target
// (a native path): "<target>.kalmor.<unique part>.tmp".
std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel);
// Whether Schreibe_Datei_sicher may replace the target (a native path, links
// followed): a regular file or none, which the user may write, in a folder the
// user may write.
bool Darf_ersetzen(const std::filesystem::path& ziel);
// Writes the bytes to the target (a native path) through a temporary file of
// its own in the target's folder (created new and exclusive, never through a
// link, locked where the file system has locks), synced, closed and renamed,
// then the folder synced; every one of these steps is checked, and a failure
// leaves the target as it was and no temporary file behind. A symbolic link
// is followed to the file it names; the target's permission bits and, where
// the user may give it, owner are kept. A target the user may not write, or
// whose folder the user may not write, is not touched. After a save the
// leftovers of killed writes of the target (the user's own files of the
// pattern, not written for a while) are removed. With `gleiche_auslassen` a
// target that already holds the bytes is left alone.
//
// What the caller asks with `vorgaben` is checked before the write and again
// at the rename: a target expected new is put in place only where the name is
// still free (a rename that never replaces), and where the file system can
// exchange two names the file taken out must be the one checked before,
// otherwise the exchange is taken back. Without exchange, a file put at the
// name between the check and the rename is replaced; Linux offers no way to
// close that window there.
Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel, std::string_view bytes,
                                      bool gleiche_auslassen, const Schreibstoerung& stoerung = {},
                                      const Schreibvorgaben& vorgaben = {});
// True when the name (a native path) is free or holds the user's own regular
// file with no second name: the only entries the program replaces, moves or
// removes under a name of its own.
bool Ist_eigener_Eintrag(const std::filesystem::path& pfad);
// The ending of a fresh name of the program's own, ".kalmor-<unique part>"
// (ASCII), put after the usual name of a copy or backup whose name is taken by
// an entry the program may not use.
std::string Eigene_Endung();
// Renames `von` to `nach` (native paths) only while `nach` is free; false with
// errno EEXIST when something stands there, which then stays as it is.
bool Benenne_um_ohne_Ersetzen(const std::filesystem::path& von, const std::filesystem::path& nach);

// A lock held on the opened Graphikdatei while it is open, so that a second
// program that opens the same file learns of the first. Only where the file
// system has locks; released with the object.
class Dateisperre {
public:
    enum class Stand { Gesperrt, Anderswo_offen, Keine_Sperren };
    Dateisperre() = default;
    ~Dateisperre();
    Dateisperre(Dateisperre&& a) noexcept;
    Dateisperre& operator=(Dateisperre&& a) noexcept;
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;
    // Locks the file (a native path); a lock held before is released first.
    Stand Sperre(const std::filesystem::path& datei);
    void Gib_frei();

private:
    int fd_ = -1;
};
// The whole file (a native path), nothing when it cannot be read.
std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung = {});

// The folder of a file (a native path), "." for a bare name.
std::filesystem::path Ordner_von(const std::filesystem::path& datei);
// Removes what killed writes of the target (a native path) left: the user's
// own temporary files of the pattern, not written for a while and not locked.
void Entferne_Reste(const std::filesystem::path& ziel);

}  // namespace kalmor
