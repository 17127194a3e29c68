#include "kalmor/sicheres_schreiben.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace kalmor {

// ------------------------------------------------------------ file access

std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung) {
    if (stoerung && stoerung(Schreibschritt::Lesen, pfad)) return std::nullopt;
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Only a regular file: a named pipe would block, a folder cannot be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string inhalt;
    inhalt.reserve(static_cast<std::size_t>(st.st_size));
    char puffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        inhalt.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return inhalt;
}

namespace {

// The program's temporary files are named "<target>.kalmor.<unique part>.tmp";
// earlier versions used "<target>.kalmor.tmp" alone, and what their killed
// writes left is cleaned the same way.
constexpr std::string_view kMuster = ".kalmor";
constexpr std::string_view kMusterende = ".tmp";
constexpr std::size_t kEigenteil = 12;
constexpr std::string_view kEigenzeichen = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A part of a name that no earlier write chose: from the kernel's random
// source, or (where it has none) from the clock, the process and a count.
std::string Eigenteil() {
    std::array<unsigned char, kEigenteil> zufall{};
    if (::getrandom(zufall.data(), zufall.size(), GRND_NONBLOCK) != static_cast<ssize_t>(zufall.size())) {
        static std::atomic<std::uint64_t> zaehler{0};
        std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++zaehler * 0x9E3779B97F4A7C15ULL);
        for (unsigned char& b : zufall) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;  // Knuth's MMIX step
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string teil;
    for (const unsigned char b : zufall) teil += kEigenzeichen[b % kEigenzeichen.size()];
    return teil;
}

// True when `name` (a file name) is one of the program's temporary names for
// the file named `ziel`.
bool Ist_Temporaerer_Name(std::string_view name, std::string_view ziel) {
    const std::size_t rahmen = ziel.size() + kMuster.size() + kMusterende.size();
    if (name.size() < rahmen || name.substr(0, ziel.size()) != ziel ||
        name.substr(ziel.size(), kMuster.size()) != kMuster || !name.ends_with(kMusterende)) {
        return false;
    }
    const std::string_view mitte = name.substr(ziel.size() + kMuster.size(), name.size() - rahmen);
    return mitte.empty() || (mitte.size() == 1 + kEigenteil && mitte.front() == '.' &&
                             mitte.substr(1).find_first_not_of(kEigenzeichen) == std::string_view::npos);
}

}  // namespace

std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel) {
    return std::filesystem::path(ziel.native() + std::string(kMuster) + "." + Eigenteil() + std::string(kMusterende));
}

std::filesystem::path Ordner_von(const std::filesystem::path& datei) {
    return datei.parent_path().empty() ? std::filesystem::path(".") : datei.parent_path();
}

namespace {

std::int64_t Nanosekunden(const struct timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

Dateikennung Kennung_aus(const struct stat& name, const struct stat& datei) {
    Dateikennung k;
    k.name_geraet = name.st_dev;
    k.name_inode = name.st_ino;
    k.geraet = datei.st_dev;
    k.inode = datei.st_ino;
    k.groesse = datei.st_size;
    k.aenderung_ns = Nanosekunden(datei.st_mtim);
    return k;
}

}  // namespace

std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad) {
    struct stat name {}, datei {};
    if (::lstat(pfad.c_str(), &name) != 0 || ::stat(pfad.c_str(), &datei) != 0 || !S_ISREG(datei.st_mode)) {
        return std::nullopt;
    }
    return Kennung_aus(name, datei);
}

std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad, int fd) {
    struct stat name {}, datei {};
    if (::lstat(pfad.c_str(), &name) != 0 || ::fstat(fd, &datei) != 0 || !S_ISREG(datei.st_mode)) {
        return std::nullopt;
    }
    return Kennung_aus(name, datei);
}

bool Ist_eigener_Eintrag(const std::filesystem::path& pfad) {
    struct stat st {};
    if (::lstat(pfad.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

std::string Eigene_Endung() { return std::string(kMuster) + "-" + Eigenteil(); }

bool Benenne_um_ohne_Ersetzen(const std::filesystem::path& von, const std::filesystem::path& nach) {
    if (::renameat2(AT_FDCWD, von.c_str(), AT_FDCWD, nach.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without such a rename: a second name for the file (a
    // link fails on a name taken too), then the first name goes.
    if (::link(von.c_str(), nach.c_str()) == 0) {
        ::unlink(von.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    // Neither, as on file systems without links at all (FAT): a plain rename,
    // after a last look.
    struct stat st {};
    if (::lstat(nach.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(von.c_str(), nach.c_str()) == 0;
}

namespace {

// The file a path names, through any chain of symbolic links (a link that
// points nowhere gives the path it points to, which the write then creates).
std::filesystem::path Ziel_der_Verknuepfung(std::filesystem::path pfad) {
    constexpr int kHoechstens = 40;  // as the kernel limits link chains
    for (int i = 0; i < kHoechstens; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(pfad, ec)) break;
        const std::filesystem::path ziel = std::filesystem::read_symlink(pfad, ec);
        if (ec) break;
        pfad = ziel.is_absolute() ? ziel : pfad.parent_path() / ziel;
    }
    return pfad;
}

bool Schreibe_alles(int fd, std::string_view bytes) {
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// True when the file behind fd holds exactly the bytes: a temporary file cut
// short (by a full disk that the writes did not report, or by anything else)
// must never replace the target.
bool Haelt_genau(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) != bytes.size()) return false;
    std::vector<char> puffer(1 << 16);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const ssize_t n = ::pread(fd, puffer.data(), std::min(puffer.size(), bytes.size() - pos),
                                  static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (std::memcmp(puffer.data(), bytes.data() + pos, static_cast<std::size_t>(n)) != 0) return false;
        pos += static_cast<std::size_t>(n);
    }
    return true;
}

// Network file systems without a lock service answer a lock with one of these;
// the save then goes on without the lock rather than never succeeding there.
bool Keine_Sperren_verfuegbar(int fehler) {
    return fehler == ENOLCK || fehler == EOPNOTSUPP || fehler == ENOTSUP || fehler == ENOSYS || fehler == EINVAL;
}

bool Gleiche_Datei(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A temporary file of this write alone beside the target: created new and
// exclusive under a fresh name, never through a link, so nothing another user
// or program left at a name of the pattern is ever opened or written. It is
// locked while it is written (the cleaning of leftovers leaves locked files
// alone) and removed again unless it was renamed over the target.
class Temporaerdatei {
public:
    Temporaerdatei(const std::filesystem::path& ziel, mode_t modus, const Schreibstoerung& stoerung) {
        constexpr int kVersuche = 16;  // a name taken is tried afresh; sixteen taken ones mean something else
        for (int versuch = 0; versuch < kVersuche; ++versuch) {
            std::filesystem::path name = Temporaerer_Name(ziel);
            if (stoerung && stoerung(Schreibschritt::Anlegen, name)) return;
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return;
            }
            if (::fstat(fd, &eigen_) != 0) {
                ::unlink(name.c_str());
                ::close(fd);
                return;
            }
            fd_ = fd;
            pfad_ = std::move(name);
            return;
        }
    }
    ~Temporaerdatei() {
        if (fd_ >= 0) ::close(fd_);
        // Only while the name still holds this file: in a folder others may
        // write, another file may have been put there meanwhile.
        struct stat st {};
        if (!pfad_.empty() && !umbenannt_ && ::lstat(pfad_.c_str(), &st) == 0 && Gleiche_Datei(st, eigen_)) {
            ::unlink(pfad_.c_str());
        }
    }
    Temporaerdatei(const Temporaerdatei&) = delete;
    Temporaerdatei& operator=(const Temporaerdatei&) = delete;

    bool angelegt() const noexcept { return fd_ >= 0; }
    int fd() const noexcept { return fd_; }
    const std::filesystem::path& pfad() const noexcept { return pfad_; }

    bool sperren(const Schreibstoerung& stoerung) {
        if (stoerung && stoerung(Schreibschritt::Sperren, pfad_)) {
            errno = ENOLCK;
        } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        return Keine_Sperren_verfuegbar(errno);
    }
    // A network file system may report a failed write only here.
    bool schliessen(bool gestoert = false) {
        const int fd = std::exchange(fd_, -1);
        const bool gut = ::close(fd) == 0 || errno == EINTR;  // Linux has closed it even then
        return gut && !gestoert;
    }
    // Puts this file under the target's name. Where the file system can
    // exchange two names, the file it replaces waits under the temporary name
    // until the save is known to be on the disk (behalte_neue) or is taken
    // back (zuruecknehmen).
    bool umbenennen(const std::filesystem::path& ziel, bool ersetzt) {
        if (ersetzt && ::renameat2(AT_FDCWD, pfad_.c_str(), AT_FDCWD, ziel.c_str(), RENAME_EXCHANGE) == 0) {
            getauscht_ = true;
        } else if (::rename(pfad_.c_str(), ziel.c_str()) != 0) {
            return false;
        }
        umbenannt_ = true;
        return true;
    }
    // Puts this file under a name expected free, never replacing what stands
    // there meanwhile; false (errno EEXIST) when something does.
    bool umbenennen_neu(const std::filesystem::path& ziel) {
        if (!Benenne_um_ohne_Ersetzen(pfad_, ziel)) return false;
        umbenannt_ = true;
        return true;
    }
    // After umbenennen over a target: false when the exchange took out
    // another entry than the file `erwartet` (put there after the check).
    bool ersetzte(const struct stat& erwartet) const {
        struct stat st {};
        return !getauscht_ || (::lstat(pfad_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && Gleiche_Datei(st, erwartet));
    }
    // The target as it was before umbenennen; false where the file system
    // could not keep the file it replaced.
    bool zuruecknehmen(const std::filesystem::path& ziel, bool ersetzt) {
        const bool gut =
            getauscht_ ? ::renameat2(AT_FDCWD, pfad_.c_str(), AT_FDCWD, ziel.c_str(), RENAME_EXCHANGE) == 0
                       : !ersetzt && ::rename(ziel.c_str(), pfad_.c_str()) == 0;
        if (gut) umbenannt_ = getauscht_ = false;
        return gut;
    }
    // The replaced file (`ersetzt`, as it was before the save) that waited
    // under the temporary name goes; whatever else stands there now stays.
    void behalte_neue(const struct stat& ersetzt) {
        struct stat st {};
        if (getauscht_ && ::lstat(pfad_.c_str(), &st) == 0 && Gleiche_Datei(st, ersetzt)) ::unlink(pfad_.c_str());
        getauscht_ = false;
    }

private:
    int fd_ = -1;
    std::filesystem::path pfad_;
    struct stat eigen_ {};
    bool umbenannt_ = false;
    bool getauscht_ = false;
};

// fsync of the folder, so that the rename reaches the disk. False only when
// the sync itself reports a failure: a folder that cannot be opened for it
// (write and search rights only) or a file system that does not sync folders
// loses nothing by it.
bool Sichere_Ordner(const std::filesystem::path& ordner, const Schreibstoerung& stoerung) {
    if (stoerung && stoerung(Schreibschritt::Ordner_sichern, ordner)) return false;
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool gut = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP || errno == EOPNOTSUPP;
    ::close(fd);
    return gut;
}

}  // namespace

// Killed writes leave temporary files of the pattern; one is removed only when
// it is surely such a leftover: a regular file (not a link) of this user with
// no second name, untouched for a while and not locked by a write in progress.
// Files that only look alike, or belong to someone else, stay.
void Entferne_Reste(const std::filesystem::path& ziel) {
    constexpr std::time_t kMindestalter = 10 * 60;  // seconds; far longer than any write takes
    const std::string name = ziel.filename().native();
    const std::unique_ptr<DIR, int (*)(DIR*)> ordner(::opendir(Ordner_von(ziel).c_str()), ::closedir);
    if (!ordner) return;
    const int ordner_fd = ::dirfd(ordner.get());
    while (const dirent* eintrag = ::readdir(ordner.get())) {
        const char* rest = eintrag->d_name;
        if (!Ist_Temporaerer_Name(rest, name)) continue;
        struct stat st {};
        if (::fstatat(ordner_fd, rest, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || st.st_nlink != 1 || std::time(nullptr) - st.st_mtim.tv_sec < kMindestalter) {
            continue;
        }
        const int fd = ::openat(ordner_fd, rest, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat offen {};
        const bool frei = ::fstat(fd, &offen) == 0 && Gleiche_Datei(offen, st) &&
                          (::flock(fd, LOCK_EX | LOCK_NB) == 0 || Keine_Sperren_verfuegbar(errno));
        if (frei) ::unlinkat(ordner_fd, rest, 0);  // one that stays loses nothing
        ::close(fd);
    }
}

namespace {

enum class Zugang { Frei, Keine_Datei, Schreibgeschuetzt };

struct Zielzustand {
    Zugang zugang = Zugang::Frei;
    bool gibt_es = false;
    struct stat st {};  // of the target, when it exists
};

// Whether the target (a native path, links resolved) may be replaced: a
// regular file or none, and the user may write it and its folder. The rename
// would otherwise replace a file the user may not write (and give it to the user).
Zielzustand Pruefe_Ziel(const std::filesystem::path& ziel) {
    Zielzustand z;
    z.gibt_es = ::stat(ziel.c_str(), &z.st) == 0;
    if (z.gibt_es && !S_ISREG(z.st.st_mode)) {
        z.zugang = Zugang::Keine_Datei;
    } else if ((z.gibt_es && ::access(ziel.c_str(), W_OK) != 0) ||
               ::access(Ordner_von(ziel).c_str(), W_OK | X_OK) != 0) {
        z.zugang = Zugang::Schreibgeschuetzt;
    }
    return z;
}

}  // namespace

bool Darf_ersetzen(const std::filesystem::path& ziel) {
    return Pruefe_Ziel(Ziel_der_Verknuepfung(ziel)).zugang == Zugang::Frei;
}

namespace {

Schreibergebnis Nicht_geschrieben_weil(bool geaendert, bool fremd) {
    Schreibergebnis e;
    e.geaendert = geaendert;
    e.fremd = fremd;
    return e;
}

}  // namespace

Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel_angegeben, std::string_view bytes,
                                      bool gleiche_auslassen, const Schreibstoerung& stoerung,
                                      const Schreibvorgaben& vorgaben) {
    const auto gestoert = [&](Schreibschritt s, const std::filesystem::path& p) {
        return stoerung && stoerung(s, p);
    };
    // A name of the program's own is the target itself: a link there was put
    // by someone else and leads to a file the program never meant to write.
    if (vorgaben.eigener_name && !Ist_eigener_Eintrag(ziel_angegeben)) return Nicht_geschrieben_weil(false, true);
    const std::filesystem::path ziel =
        vorgaben.eigener_name ? ziel_angegeben : Ziel_der_Verknuepfung(ziel_angegeben);
    if (vorgaben.nur_neu || vorgaben.erwartet) {
        struct stat st {};
        const bool frei = ::lstat(ziel_angegeben.c_str(), &st) != 0 && errno == ENOENT;
        if (vorgaben.nur_neu ? !frei : Kennung_von(ziel_angegeben) != vorgaben.erwartet) {
            return Nicht_geschrieben_weil(true, false);
        }
    }

    const Zielzustand vorher = Pruefe_Ziel(ziel);
    switch (vorher.zugang) {
    case Zugang::Keine_Datei: return {};
    case Zugang::Schreibgeschuetzt: return {false, false, true};
    case Zugang::Frei: break;
    }
    const bool gibt_es = vorher.gibt_es;
    const struct stat& alt = vorher.st;
    if (vorgaben.erwartet && gibt_es && (alt.st_dev != vorgaben.erwartet->geraet || alt.st_ino != vorgaben.erwartet->inode)) {
        return Nicht_geschrieben_weil(true, false);
    }
    if (gleiche_auslassen && gibt_es) {
        if (const auto bisher = Lies_Datei_ganz(ziel); bisher && *bisher == bytes) {
            Schreibergebnis e{true, true};
            e.kennung = Kennung_von(ziel_angegeben);
            return e;
        }
    }

    // A new file is created with the mode the folder gives new files (the
    // creation mask, or a default ACL); a replacement starts private and then
    // takes the owner (where the user may give it: otherwise the group) and
    // the permission bits of the file it replaces.
    Temporaerdatei temp(ziel, gibt_es ? 0600 : 0666, stoerung);
    if (!temp.angelegt() || !temp.sperren(stoerung)) return {};
    if (gibt_es) {
        if (::fchown(temp.fd(), alt.st_uid, alt.st_gid) != 0) {
            [[maybe_unused]] const int gruppe = ::fchown(temp.fd(), static_cast<uid_t>(-1), alt.st_gid);
        }
        // A file system without permission bits refuses this; the file then
        // has the bits that file system shows for every file.
        [[maybe_unused]] const int modus = ::fchmod(temp.fd(), alt.st_mode & 07777);
    }

    if (gestoert(Schreibschritt::Schreiben, temp.pfad()) || !Schreibe_alles(temp.fd(), bytes)) return {};
    if (gestoert(Schreibschritt::Sichern, temp.pfad()) || ::fsync(temp.fd()) != 0) return {};
    if (gestoert(Schreibschritt::Umbenennen, temp.pfad()) || !Haelt_genau(temp.fd(), bytes)) return {};
    struct stat neu {};
    if (::fstat(temp.fd(), &neu) != 0) return {};
    if (!temp.schliessen(gestoert(Schreibschritt::Schliessen, temp.pfad()))) return {};
    if (!gibt_es) {
        // Expected free: whatever was put at the name meanwhile stays.
        if (!temp.umbenennen_neu(ziel)) return Nicht_geschrieben_weil(errno == EEXIST, false);
    } else {
        if (!temp.umbenennen(ziel, gibt_es)) return {};
        if (!temp.ersetzte(alt)) {
            temp.zuruecknehmen(ziel, gibt_es);
            return Nicht_geschrieben_weil(true, false);
        }
    }
    if (!Sichere_Ordner(Ordner_von(ziel), stoerung)) {
        // Not known to be on the disk: the target goes back to what it was
        // (where the file system could exchange the two names).
        temp.zuruecknehmen(ziel, gibt_es);
        return {};
    }
    temp.behalte_neue(alt);
    Entferne_Reste(ziel);
    Schreibergebnis e{true, false};
    struct stat name {};
    if (::lstat(ziel_angegeben.c_str(), &name) == 0) e.kennung = Kennung_aus(name, neu);
    return e;
}

// ------------------------------------------------------------- the lock

Dateisperre::~Dateisperre() { Gib_frei(); }
Dateisperre::Dateisperre(Dateisperre&& a) noexcept : fd_(std::exchange(a.fd_, -1)) {}
Dateisperre& Dateisperre::operator=(Dateisperre&& a) noexcept {
    if (this != &a) {
        Gib_frei();
        fd_ = std::exchange(a.fd_, -1);
    }
    return *this;
}

void Dateisperre::Gib_frei() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));  // the close releases the lock
}

Dateisperre::Stand Dateisperre::Sperre(const std::filesystem::path& datei) {
    Gib_frei();
    // Read access is all a lock of the whole file needs, and all the user may
    // have. The lock belongs to this open file description: a second program,
    // or a second open in this one, is refused it.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        return Stand::Keine_Sperren;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Stand::Gesperrt;
    }
    const int fehler = errno;
    ::close(fd);
    // A network file system that maps the lock to a byte-range lock wants
    // write access for it (EBADF): no lock there either.
    return fehler == EWOULDBLOCK ? Stand::Anderswo_offen : Stand::Keine_Sperren;
}

}  // namespace kalmor
