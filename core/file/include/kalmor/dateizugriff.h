// Access to files and folders that every writer and reader of the program
// shares: descriptors closed with their owner, the steps of a save a test
// can make fail, the identity of what stands at a name, renames that never
// replace and removals that look right before, and whole reads. Where Linux
// can only go by name, a step looks again right before it acts.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kalmor/pruefsumme.h"

namespace kalmor {

// A file descriptor closed with its owner; -1 for none.
class Dateihandle {
public:
    explicit Dateihandle(int fd = -1) noexcept : fd_(fd) {}
    ~Dateihandle();
    Dateihandle(Dateihandle&& a) noexcept : fd_(std::exchange(a.fd_, -1)) {}
    Dateihandle& operator=(Dateihandle&& a) noexcept;
    Dateihandle(const Dateihandle&) = delete;
    Dateihandle& operator=(const Dateihandle&) = delete;
    int fd() const noexcept { return fd_; }

private:
    int fd_;
};
// The folder (a native path) opened for calls relative to it; none (-1)
// where it cannot be opened.
Dateihandle Oeffne_Ordner(const std::filesystem::path& ordner);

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
    Loeschen,        // deleting a copy after the close; at each removal of the keeper, asked with the file
                     // that holds the entry's bytes before it is held, then with the entry right before it goes
    Tauschen,        // exchanging the names (true: a file system without the exchange); asked again, with
                     // the target, right before an exchange back, and with the temporary name right
                     // before a second exchange (true: that exchange fails)
    Attribute,       // copying the ACL and extended attributes (true: one that refuses them)
    Ohne_Ersetzen,   // renaming to a free name (true: a file system that can neither rename without
                     // replacing nor link, so that Benenne_um_ohne_Ersetzen takes its last way)
};
// Called before each step with the path it works on; true makes the step
// fail as a full disk or a read-only folder would, and the lock as on a
// network file system without a lock service (ENOLCK).
using Schreibstoerung = std::function<bool(Schreibschritt, const std::filesystem::path&)>;

// What stood at a name when the program last read or wrote it: the entry
// itself (a symbolic link has an inode of its own) and the file it leads to,
// with size, modification time and change time to the nanosecond. A file
// replaced, linked elsewhere, emptied or rewritten since has another
// identity. The change time (st_ctim) is what the kernel sets at every change
// of the file and no program can set back, as `touch -r`, `cp -p` and
// `rsync -t` set back the modification time after rewriting a file in place
// at its old size. (On FAT the kernel keeps the change time equal to the
// modification time, in steps of two seconds: a second write of the same
// size within them stays unseen there.)
struct Dateikennung {
    std::uint64_t name_geraet = 0;
    std::uint64_t name_inode = 0;
    std::uint64_t geraet = 0;
    std::uint64_t inode = 0;
    std::int64_t groesse = 0;
    std::int64_t aenderung_ns = 0;
    std::int64_t statusaenderung_ns = 0;
    bool operator==(const Dateikennung&) const = default;
};
// The identity from what lstat showed of the name and stat of the file it
// leads to (the same status twice for an entry that is no link).
Dateikennung Kennung_aus(const struct stat& name, const struct stat& datei);
// The identity of the regular file at the name (a native path) now; nothing
// when there is none.
std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad);
// The same, and where there is none, `fehler` tells why: 0 when no regular
// file stands at the name, else the errno of a look that failed (an I/O
// error, no right to search the folder), which says nothing of what stands there.
std::optional<Dateikennung> Kennung_oder_Fehler(const std::filesystem::path& pfad, int& fehler);
// The identity of the file the program has open as fd, read through the name.
std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad, int fd);

// True when the name (a native path) is free or holds the user's own regular
// file with no second name: the only entries the program replaces, moves or
// removes under a name of its own.
bool Ist_eigener_Eintrag(const std::filesystem::path& pfad);
// Whether an entry as lstat shows it is the user's own regular file with no
// second name: the only kind of entry the program moves or removes.
bool Ist_eigene_Datei(const struct stat& st) noexcept;
// Whether a call failed for want of a free descriptor (of the process or of
// the system): a fault of the program's state, never a sign of what stands
// at a name or what a file holds.
inline bool Zu_viele_Dateien(int fehler) noexcept { return fehler == EMFILE || fehler == ENFILE; }

// Renames `von` to `nach` (native paths) only while `nach` is free; false with
// errno EEXIST when something stands there, which then stays as it is. On a
// file system that can neither rename without replacing nor link, the name is
// first taken by an empty file created exclusive, which the rename replaces
// only while it still stands there empty at the last look right before it:
// what another program put there or wrote into it until that look stays
// (EEXIST); what it does between that look and the rename is replaced, as
// Linux has no rename that checks its target. With `stoerung`: Ohne_Ersetzen,
// and Umbenennen right before that last rename.
bool Benenne_um_ohne_Ersetzen(const std::filesystem::path& von, const std::filesystem::path& nach,
                              const Schreibstoerung& stoerung = {});
// The same with both names in the folder open as `ordner_fd`.
bool Benenne_um_ohne_Ersetzen(int ordner_fd, const std::string& von, const std::string& nach);
// True while the entry `name` of the folder open as `ordner_fd` still holds
// the file looked at before (`gesehen`, as lstat showed it): the same file,
// regular, the user's own, with no more names than then. The last look
// before the keeper renames a file.
bool Haelt_noch(int ordner_fd, const std::string& name, const struct stat& gesehen);
// Removes the entry only while it still holds that file (Haelt_noch); true
// when removed. Linux removes only by name: another process that may write
// the folder can still swap the entry between this last look and the
// removal; in a sticky folder only the entry's owner (this user) can, and in
// one without the sticky bit whoever can swap it could remove it himself.
bool Entferne_wenn_unveraendert(int ordner_fd, const std::string& name, const struct stat& gesehen);

// The whole file (a native path), nothing when it cannot be read; with
// `kennung`, also the identity of the file read (through the same descriptor).
std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung = {},
                                           std::optional<Dateikennung>* kennung = nullptr);

// The checksum of the whole file (a native path), read through a small
// buffer; nothing when it cannot be read. With `kennung`, also the identity
// of the file read (through the same descriptor).
std::optional<Pruefsumme> Pruefsumme_der_Datei(const std::filesystem::path& pfad,
                                               std::optional<Dateikennung>* kennung = nullptr);

// The names in the folder open as `ordner_fd` (left open) that `nimm` takes.
std::vector<std::string> Namen_im_Ordner(int ordner_fd, const std::function<bool(std::string_view)>& nimm);

// The folder of a file (a native path), "." for a bare name.
std::filesystem::path Ordner_von(const std::filesystem::path& datei);

}  // namespace kalmor
