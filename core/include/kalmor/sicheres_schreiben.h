// The safe write of one file: a temporary file of its own beside the target,
// created new and exclusive, written, synced, checked, closed and renamed over
// the target, then the folder synced; and the cleaning of what killed writes
// left. Every writer of the program (the Graphikdatei, its copies, the
// settings file) saves through it.
#pragma once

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

struct Schreibergebnis {
    bool gut = false;
    bool unveraendert = false;    // the target already held these bytes: not rewritten
    bool schreibgeschuetzt = false;  // the user may not write the target or its folder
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
Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel, std::string_view bytes,
                                      bool gleiche_auslassen, const Schreibstoerung& stoerung = {});
// The whole file (a native path), nothing when it cannot be read.
std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung = {});

// The folder of a file (a native path), "." for a bare name.
std::filesystem::path Ordner_von(const std::filesystem::path& datei);
// Removes what killed writes of the target (a native path) left: the user's
// own temporary files of the pattern, not written for a while and not locked.
void Entferne_Reste(const std::filesystem::path& ziel);

}  // namespace kalmor
