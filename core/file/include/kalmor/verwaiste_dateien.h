// What killed writes and runs left beside a file, and when a file of the
// program's own counts as left: the cleaning of temporary files after a save
// and the look every keeper of copies and backups makes before it moves or
// removes one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kalmor/dateisperre.h"

namespace kalmor {

// How old a file of the program's own must be before it counts as left by a
// run that ended: far longer than any write takes; where the file system has
// no locks (or locks on one host only), the only sign that no program uses it.
inline constexpr std::int64_t kMindestalter = 10 * 60;  // seconds
// True when the entry (a native path) is left, by the rules of the leftover
// cleaning: the user's own regular file with one name, not written for ten
// minutes (kMindestalter) and not locked, by flock nor by a record or
// open-file-description lock of any other open of the file (the kinds other
// tools lock with, which flock does not see). Every program holds a lock on each
// temporary file while it writes it and on each copy it wrote until its
// close (oeffnung.h), so where the file system has locks that every
// program sees, such a file unlocked is surely left by a run that ended;
// elsewhere the age alone tells (above). The look opens the file and closes
// it again, and closing any descriptor of a file drops every POSIX record
// lock (fcntl, lockf) the calling process holds on that file: a caller that
// holds one on it has lost it after the look (flock and open-file-description
// locks stay).
bool Ist_verlassen(const std::filesystem::path& pfad);
// The entry (a native path, or a name in the folder open as `ordner_fd`)
// opened and locked when it is left (Ist_verlassen): the lock keeps the
// cleaning of every other program off the file from this look until the
// holder has moved or removed it. Released with the object.
class Verlassene_Datei {
public:
    explicit Verlassene_Datei(const std::filesystem::path& pfad);
    Verlassene_Datei(int ordner_fd, const std::string& name);
    ~Verlassene_Datei();
    Verlassene_Datei(const Verlassene_Datei&) = delete;
    Verlassene_Datei& operator=(const Verlassene_Datei&) = delete;
    // It was left at the look, and is held locked since.
    bool verlassen() const noexcept { return fd_ >= 0; }
    // The file as the look found it.
    const struct stat& st() const noexcept { return offen_; }
    // The descriptor the look holds it by (-1 where it was not left).
    int fd() const noexcept { return fd_; }
    // The lock handed on to one who keeps the file: it stays locked without
    // a gap, now by the Dateisperre returned; this object holds nothing after.
    Dateisperre Gib_Sperre_weiter() noexcept;

private:
    int fd_ = -1;
    struct stat offen_ {};
};

// Removes what killed writes of the target (a native path) left: the user's
// own temporary files of the pattern (also the fixed name
// "<target>.kalmor.tmp" of earlier versions), regular with one link, not
// written for ten minutes and not locked, that hold a write of this program
// (kTemporaermarke); such a file without the mark is kept under a name of
// its own instead. A folder is read once a run: the
// names of the pattern found there are remembered process-wide and every
// later call for a file in it checks only those.
void Entferne_Reste(const std::filesystem::path& ziel);
// The mark (an extended attribute of the user's namespace) that a temporary
// file carries from its creation until right before its rename: a file under
// a temporary name that carries it holds a write of this program that a
// killed run left, and goes; one without it came there by a rename (the file
// a save's exchange took out, or another program's save that a taking back
// left there), its bytes perhaps nowhere else, and the cleaning moves it to
// "<target>.kalmor-<unique part>.vorher", a name no cleaning takes. Where the
// file system keeps no attributes, the age alone decides, as for the fixed
// name of earlier versions.
inline constexpr const char* kTemporaermarke = "user.kalmor.temporaer";
// Forgets which folders were read (for tests that plant leftovers anew).
void Vergiss_durchsuchte_Ordner();

}  // namespace kalmor
