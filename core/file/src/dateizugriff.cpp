#include "kalmor/dateizugriff.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <span>

#include "schreibintern.h"

namespace kalmor {

using namespace intern;

Dateihandle::~Dateihandle() {
    if (fd_ >= 0) ::close(fd_);
}

Dateihandle& Dateihandle::operator=(Dateihandle&& a) noexcept {
    if (this != &a) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(a.fd_, -1);
    }
    return *this;
}

Dateihandle Oeffne_Ordner(const std::filesystem::path& ordner) {
    return Dateihandle(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::vector<std::string> Namen_im_Ordner(int ordner_fd, const std::function<bool(std::string_view)>& nimm) {
    std::vector<std::string> namen;
    // A descriptor of its own for the listing: closedir closes it, the caller's stays.
    const int kopie = ::fcntl(ordner_fd, F_DUPFD_CLOEXEC, 0);
    if (kopie < 0) return namen;
    const std::unique_ptr<DIR, int (*)(DIR*)> ordner(::fdopendir(kopie), ::closedir);
    if (!ordner) {
        ::close(kopie);
        return namen;
    }
    while (const dirent* eintrag = ::readdir(ordner.get())) {
        if (nimm(eintrag->d_name)) namen.emplace_back(eintrag->d_name);
    }
    return namen;
}

namespace {

// Reads fd to its end through `puffer`, handing each piece to `nimm`; false
// on a read error.
template <class Nimm>
bool Lies_bis_zum_Ende(int fd, std::span<char> puffer, Nimm&& nimm) {
    for (;;) {
        const ssize_t n = ::read(fd, puffer.data(), puffer.size());
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        nimm(std::string_view(puffer.data(), static_cast<std::size_t>(n)));
    }
}

}  // namespace

namespace intern {

// The regular file at the name opened for reading (`st` its status), none
// otherwise: a named pipe would block, a folder cannot be read. With
// `kennung`, the identity of the very file opened, not of what the name
// holds a moment later.
Dateihandle Oeffne_zum_Lesen(const std::filesystem::path& pfad, struct stat& st, std::optional<Dateikennung>* kennung) {
    if (kennung) kennung->reset();
    Dateihandle fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd() < 0 || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return Dateihandle();
    if (kennung) *kennung = Kennung_von(pfad, fd.fd());
    return fd;
}

// The checksum of what the file behind fd holds from its offset on, read
// through a buffer of its own, reused: a copy of a file of 100 MB would cost
// more in fresh pages than reading and summing it. The buffer is no larger
// than the file: the cleanup sums many small leftovers. Nothing on a read error.
std::optional<Pruefsumme> Pruefsumme_ab(int fd) {
    constexpr std::size_t kKleinste = 1 << 12, kGroesste = 1 << 20;
    struct stat st {};
    const std::size_t groesse = ::fstat(fd, &st) == 0 && st.st_size >= 0 ? static_cast<std::size_t>(st.st_size) + 1
                                                                          : kGroesste;
    std::vector<char> puffer(std::clamp(groesse, kKleinste, kGroesste));
    Pruefsummenrechner summe;
    if (!Lies_bis_zum_Ende(fd, puffer, [&](std::string_view stueck) { summe.Nimm(stueck); })) return std::nullopt;
    return summe.Summe();
}

bool Gleiche_Datei(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Network file systems without a lock service answer a lock with one of these;
// the save then goes on without the lock rather than never succeeding there.
bool Keine_Sperren_verfuegbar(int fehler) {
    return fehler == ENOLCK || fehler == EOPNOTSUPP || fehler == ENOTSUP || fehler == ENOSYS || fehler == EINVAL;
}

// Benenne_um_ohne_Ersetzen with both names relative to the folder `ordner`
// (an open descriptor, or AT_FDCWD for paths).
bool Benenne_um_ohne_Ersetzen_in(int ordner, const char* von, const char* nach, const Schreibstoerung& stoerung) {
    if (!stoerung || !stoerung(Schreibschritt::Ohne_Ersetzen, nach)) {
        if (::renameat2(ordner, von, ordner, nach, RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without such a rename: a second name for the file (a
        // link fails on a name taken too), then the first name goes.
        if (::linkat(ordner, von, ordner, nach, 0) == 0) {
            ::unlinkat(ordner, von, 0);
            return true;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    }
    // Neither, as on file systems without links at all: the name is taken
    // first by an empty file of this call's own, created exclusive, so that
    // another program finds it taken from then on; the plain rename replaces
    // that file only while it still stands there empty. What another program
    // wrote into it, or put in its place, stays.
    const int platzhalter = ::openat(ordner, nach, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (platzhalter < 0) return false;  // EEXIST where the name is taken
    struct stat platz {};
    const bool bekannt = ::fstat(platzhalter, &platz) == 0;
    ::close(platzhalter);
    const auto steht_leer_da = [&] {
        struct stat st {};
        return bekannt && ::fstatat(ordner, nach, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == platz.st_dev &&
               st.st_ino == platz.st_ino && S_ISREG(st.st_mode) && st.st_size == 0;
    };
    int fehler = EEXIST;
    if (stoerung && stoerung(Schreibschritt::Umbenennen, nach)) {
        fehler = EIO;
    } else if (steht_leer_da()) {
        if (::renameat(ordner, von, ordner, nach) == 0) return true;
        fehler = errno;
    } else {
        errno = EEXIST;
        return false;
    }
    if (steht_leer_da()) ::unlinkat(ordner, nach, 0);
    errno = fehler;
    return false;
}

}  // namespace intern

std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung,
                                           std::optional<Dateikennung>* kennung) {
    if (kennung) kennung->reset();
    if (stoerung && stoerung(Schreibschritt::Lesen, pfad)) return std::nullopt;
    struct stat st {};
    const Dateihandle fd = Oeffne_zum_Lesen(pfad, st, kennung);
    if (fd.fd() < 0) return std::nullopt;
    std::string inhalt;
    inhalt.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 1 << 16> puffer;
    if (!Lies_bis_zum_Ende(fd.fd(), puffer, [&](std::string_view stueck) { inhalt.append(stueck); })) {
        return std::nullopt;
    }
    return inhalt;
}

std::optional<Pruefsumme> Pruefsumme_der_Datei(const std::filesystem::path& pfad, std::optional<Dateikennung>* kennung) {
    struct stat st {};
    const Dateihandle fd = Oeffne_zum_Lesen(pfad, st, kennung);
    if (fd.fd() < 0) return std::nullopt;
    return Pruefsumme_ab(fd.fd());
}

std::filesystem::path Ordner_von(const std::filesystem::path& datei) {
    return datei.parent_path().empty() ? std::filesystem::path(".") : datei.parent_path();
}

namespace {

std::int64_t Nanosekunden(const struct timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

Dateikennung Kennung_aus(const struct stat& name, const struct stat& datei) {
    Dateikennung k;
    k.name_geraet = name.st_dev;
    k.name_inode = name.st_ino;
    k.geraet = datei.st_dev;
    k.inode = datei.st_ino;
    k.groesse = datei.st_size;
    k.aenderung_ns = Nanosekunden(datei.st_mtim);
    k.statusaenderung_ns = Nanosekunden(datei.st_ctim);
    return k;
}

std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad) {
    struct stat name {}, datei {};
    if (::lstat(pfad.c_str(), &name) != 0 || ::stat(pfad.c_str(), &datei) != 0 || !S_ISREG(datei.st_mode)) {
        return std::nullopt;
    }
    return Kennung_aus(name, datei);
}

std::optional<Dateikennung> Kennung_oder_Fehler(const std::filesystem::path& pfad, int& fehler) {
    fehler = 0;
    struct stat name {}, datei {};
    if (::lstat(pfad.c_str(), &name) != 0 || ::stat(pfad.c_str(), &datei) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) fehler = errno;
        return std::nullopt;
    }
    if (!S_ISREG(datei.st_mode)) return std::nullopt;
    return Kennung_aus(name, datei);
}

std::optional<Dateikennung> Kennung_von(const std::filesystem::path& pfad, int fd) {
    struct stat name {}, datei {};
    if (::lstat(pfad.c_str(), &name) != 0 || ::fstat(fd, &datei) != 0 || !S_ISREG(datei.st_mode)) {
        return std::nullopt;
    }
    return Kennung_aus(name, datei);
}

bool Ist_eigene_Datei(const struct stat& st) noexcept {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

bool Ist_eigener_Eintrag(const std::filesystem::path& pfad) {
    struct stat st {};
    if (::lstat(pfad.c_str(), &st) != 0) return errno == ENOENT;
    return Ist_eigene_Datei(st);
}

bool Benenne_um_ohne_Ersetzen(const std::filesystem::path& von, const std::filesystem::path& nach,
                              const Schreibstoerung& stoerung) {
    return Benenne_um_ohne_Ersetzen_in(AT_FDCWD, von.c_str(), nach.c_str(), stoerung);
}

bool Benenne_um_ohne_Ersetzen(int ordner_fd, const std::string& von, const std::string& nach) {
    return Benenne_um_ohne_Ersetzen_in(ordner_fd, von.c_str(), nach.c_str(), {});
}

bool Haelt_noch(int ordner_fd, const std::string& name, const struct stat& gesehen) {
    struct stat jetzt {};
    return ::fstatat(ordner_fd, name.c_str(), &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(jetzt.st_mode) &&
           jetzt.st_uid == ::geteuid() && jetzt.st_dev == gesehen.st_dev && jetzt.st_ino == gesehen.st_ino &&
           jetzt.st_nlink <= gesehen.st_nlink;
}

bool Entferne_wenn_unveraendert(int ordner_fd, const std::string& name, const struct stat& gesehen) {
    return Haelt_noch(ordner_fd, name, gesehen) && ::unlinkat(ordner_fd, name.c_str(), 0) == 0;
}

}  // namespace kalmor
