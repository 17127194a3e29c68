// The temporary file of one save beside its target: created new and
// exclusive under a fresh name, never through a link, so nothing another
// user or program left at a name of the pattern is ever opened or written. It
// is locked while it is written (the cleaning of leftovers leaves locked
// files alone), carries the mark of a write in progress (kTemporaermarke)
// until its bytes are complete, and is removed again at the end of the save
// while its name still holds it (where it was not renamed over the target,
// or was taken back). Created private (0600) where it replaces a file or
// holds another file's content (Gib_Rechte_von): no other user reads it
// before it has its bits.
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "kalmor/dateizugriff.h"

namespace kalmor::intern {

class Temporaerdatei {
public:
    // The file beside `ziel` (a native path), created with `modus`; a name
    // taken is tried afresh, sixteen times (angelegt says whether it was).
    Temporaerdatei(const std::filesystem::path& ziel, mode_t modus, const Schreibstoerung& stoerung);
    ~Temporaerdatei();
    Temporaerdatei(const Temporaerdatei&) = delete;
    Temporaerdatei& operator=(const Temporaerdatei&) = delete;

    bool angelegt() const noexcept { return fd_ >= 0; }
    int fd() const noexcept { return fd_; }
    const std::filesystem::path& pfad() const noexcept { return pfad_; }
    // The file as fstat showed it at its creation: its device and inode say
    // whether a name still holds it.
    const struct stat& eigen() const noexcept { return eigen_; }
    // The errno of the last step of its own that failed (0 for one a test made fail).
    int fehler() const noexcept { return fehler_; }
    // Records the errno of a failed step; false.
    bool scheitert(int fehler) noexcept {
        fehler_ = fehler;
        return false;
    }

    bool sperren(const Schreibstoerung& stoerung);
    // Its bytes are complete and checked: the mark of a write in progress
    // goes before the rename, so that no file under the target's name
    // carries it.
    void fertig();
    // A network file system may report a failed write only here (at every
    // close of a descriptor, so the one kept for `danach` takes nothing away).
    bool schliessen(bool gestoert = false);
    // The file as it is after the rename, which sets its change time; what
    // it was at the close where it cannot be looked at again.
    struct stat danach(const struct stat& beim_schliessen) const;

private:
    int fd_ = -1;
    int danach_fd_ = -1;  // the same file, open from the close to the end of the save
    int fehler_ = 0;
    std::filesystem::path pfad_;
    struct stat eigen_ {};
};

}  // namespace kalmor::intern
