#include "kalmor/sicheres_schreiben.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace kalmor {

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

// ------------------------------------------------------------ file access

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

// The checksum of what the file behind fd holds from its offset on, read
// through a buffer of its own, reused: a copy of a file of 100 MB would cost
// more in fresh pages than reading and summing it. Nothing on a read error.
std::optional<Pruefsumme> Pruefsumme_ab(int fd) {
    std::vector<char> puffer(1 << 20);
    Pruefsummenrechner summe;
    if (!Lies_bis_zum_Ende(fd, puffer, [&](std::string_view stueck) { summe.Nimm(stueck); })) return std::nullopt;
    return summe.Summe();
}

}  // namespace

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

namespace {

// The program's temporary files are named "<stem>.kalmor.<unique part>.tmp",
// the stem being the target's name, or for a name too long for that, its
// start cut at a character boundary, "~" and a hash of the whole name.
// Earlier versions used "<target>.kalmor.tmp" alone, and what their killed
// writes left is cleaned the same way.
constexpr std::string_view kMuster = ".kalmor";
constexpr std::string_view kMusterende = ".tmp";
constexpr std::size_t kEigenteil = 12;
constexpr std::string_view kEigenzeichen = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// What the pattern adds to the stem: ".kalmor", ".", the unique part, ".tmp".
constexpr std::size_t kRahmen = kMuster.size() + 1 + kEigenteil + kMusterende.size();
constexpr char kKuerzungszeichen = '~';
constexpr std::size_t kPruefziffern = 8;  // hex digits of the hash of a shortened name
// NAME_MAX of Linux: what ext4, XFS, Btrfs and tmpfs take, and never more
// than a temporary name needs to fit.
constexpr std::size_t kGroesster_Name = 255;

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

// FNV-1a (32 bits) of the whole name, as 8 hex digits: the same in every run
// and build, so that a later run finds the leftovers of a shortened name.
std::string Pruefteil(std::string_view name) {
    std::uint32_t h = 2166136261U;  // FNV offset basis
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619U;  // FNV prime
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string teil(kPruefziffern, '0');
    for (std::size_t i = kPruefziffern; i-- > 0; h >>= 4) teil[i] = kHex[h & 0xF];
    return teil;
}

// The longest name the folder takes (pathconf), never more than NAME_MAX.
std::size_t Namensgrenze(const std::filesystem::path& ordner) {
    errno = 0;
    const long grenze = ::pathconf(ordner.c_str(), _PC_NAME_MAX);
    if (grenze <= 0) return kGroesster_Name;
    return std::min(static_cast<std::size_t>(grenze), kGroesster_Name);
}

// The hash a cut name of `name` carries: of the name without the ending of
// the program's own (Eigene_Endung) that it may end with, so that the scans
// of the file's folder work out the cut temporary names of the file's
// own-named copies from the file's name alone, whatever their unique part.
std::string Pruefteil_des_Namens(std::string_view name) {
    return Pruefteil(name.substr(0, name.size() - Eigene_Endung_am_Ende(name)));
}

// The stem of the names a target name gets with `rahmen` bytes after it in a
// folder that takes names of at most `grenze` bytes.
std::string Stamm(std::string_view name, std::size_t grenze, std::size_t rahmen = kRahmen) {
    if (name.size() + rahmen <= grenze) return std::string(name);
    const std::size_t platz = grenze > rahmen + 1 + kPruefziffern ? grenze - rahmen - 1 - kPruefziffern : 0;
    std::size_t schnitt = std::min(platz, name.size());
    // Not inside a UTF-8 sequence: the name shows as text in file managers.
    while (schnitt > 0 && (static_cast<unsigned char>(name[schnitt]) & 0xC0) == 0x80) --schnitt;
    return std::string(name.substr(0, schnitt)) + kKuerzungszeichen + Pruefteil_des_Namens(name);
}

// True when `teil` is the start of `name`, where the unique part of an ending
// of the program's own that `name` ends with may hold any characters of its
// kind: the names of every own-named copy of one copy name alike.
bool Beginnt_wie(std::string_view name, std::string_view teil) {
    if (teil.size() > name.size()) return false;
    const std::size_t frei = Eigene_Endung_am_Ende(name) != 0 ? name.size() - kEigenteil : name.size();
    for (std::size_t i = 0; i < teil.size(); ++i) {
        const bool beliebig = i >= frei && kEigenzeichen.find(teil[i]) != std::string_view::npos;
        if (teil[i] != name[i] && !beliebig) return false;
    }
    return true;
}

// True when `name` (a file name) is one of the program's temporary names for
// the file named `ziel`: its stem is the whole name or a shortened one (of
// any length, so the folder's limit need not be known), and the rest is the
// pattern with a unique part, or the fixed name of earlier versions.
bool Ist_Temporaerer_Name(std::string_view name, std::string_view ziel) {
    if (!name.ends_with(kMusterende)) return false;
    std::string_view stamm = name.substr(0, name.size() - kMusterende.size());
    if (stamm.ends_with(kMuster)) {
        // "<target>.kalmor.tmp": earlier versions, whole names only.
        return stamm.substr(0, stamm.size() - kMuster.size()) == ziel;
    }
    if (stamm.size() < kMuster.size() + 1 + kEigenteil) return false;
    const std::string_view eigen = stamm.substr(stamm.size() - kEigenteil);
    if (eigen.find_first_not_of(kEigenzeichen) != std::string_view::npos) return false;
    stamm.remove_suffix(kEigenteil);
    if (!stamm.ends_with(std::string(kMuster) + ".")) return false;
    stamm.remove_suffix(kMuster.size() + 1);
    return Ist_Stamm_von(stamm, ziel);
}

// True when `name` may be a temporary name of some file: the names a folder
// scan keeps for the files saved in that folder later in the run.
bool Sieht_temporaer_aus(std::string_view name) {
    return name.ends_with(kMusterende) && name.find(kMuster) != std::string_view::npos;
}

}  // namespace

bool Ist_Stamm_von(std::string_view stamm, std::string_view name) {
    if (stamm.size() == name.size() && Beginnt_wie(name, stamm)) return true;
    // Earlier versions hashed an own-named copy's name with its unique part.
    for (const std::string& pruef : {kKuerzungszeichen + Pruefteil_des_Namens(name), kKuerzungszeichen + Pruefteil(name)}) {
        if (!stamm.ends_with(pruef)) continue;
        const std::string_view vorn = stamm.substr(0, stamm.size() - pruef.size());
        if (vorn.size() < name.size() && Beginnt_wie(name, vorn)) return true;
    }
    return false;
}

std::string Eigener_Name(std::string_view name, std::string_view endung, const std::filesystem::path& ordner) {
    return Stamm(name, Namensgrenze(ordner), endung.size()) + std::string(endung);
}

std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel) {
    const std::string stamm = Stamm(ziel.filename().native(), Namensgrenze(Ordner_von(ziel)));
    return ziel.parent_path() / (stamm + std::string(kMuster) + "." + Eigenteil() + std::string(kMusterende));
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

std::string Eigene_Endung() { return std::string(kMuster) + "-" + Eigenteil(); }

std::size_t Eigene_Endung_am_Ende(std::string_view name) {
    constexpr std::size_t laenge = kMuster.size() + 1 + kEigenteil;
    if (name.size() < laenge) return 0;
    const std::string_view endung = name.substr(name.size() - laenge);
    const bool eigen = endung.starts_with(kMuster) && endung[kMuster.size()] == '-' &&
                       endung.find_first_not_of(kEigenzeichen, kMuster.size() + 1) == std::string_view::npos;
    return eigen ? laenge : 0;
}

namespace {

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

}  // namespace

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

namespace {

// The file a path names, through any chain of symbolic links, followed only
// where the kernel's own link protection (fs.protected_symlinks) would follow
// them: a link in a sticky folder that others may write only when it belongs
// to the user or to the folder's owner, since anyone may have put it there
// to lead the save into a folder of the user's. A link that points nowhere
// gives the path it points to, which the write then creates, only when every
// link on the way is the user's own. Nothing where a link is not followed.
std::optional<std::filesystem::path> Ziel_der_Verknuepfung(std::filesystem::path pfad) {
    constexpr int kHoechstens = 40;  // as the kernel limits link chains
    const uid_t ich = ::geteuid();
    bool alle_eigen = true;
    for (int i = 0; i < kHoechstens; ++i) {
        struct stat verweis {};
        if (::lstat(pfad.c_str(), &verweis) != 0 || !S_ISLNK(verweis.st_mode)) break;
        struct stat ordner {};
        if (::stat(Ordner_von(pfad).c_str(), &ordner) != 0) return std::nullopt;
        const bool geschuetzt = (ordner.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (geschuetzt && verweis.st_uid != ich && verweis.st_uid != ordner.st_uid) return std::nullopt;
        alle_eigen = alle_eigen && verweis.st_uid == ich;
        std::error_code ec;
        const std::filesystem::path ziel = std::filesystem::read_symlink(pfad, ec);
        if (ec) return std::nullopt;
        pfad = ziel.is_absolute() ? ziel : pfad.parent_path() / ziel;
    }
    struct stat st {};
    if (!alle_eigen && ::lstat(pfad.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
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

// The ending of the name under which a save keeps the file that stood at the
// target where another program put a file of its own there during the save
// (after Eigene_Endung, so that each is fresh): no cleaning takes such a name
// (not a temporary name, Ist_Temporaerer_Name; neither a copy "_1", "_2" nor a
// backup ".alt", Art_des_Namens in graphikkopien.cpp).
constexpr std::string_view kAufbewahrungsendung = ".vorher";

// Moves the entry `von` of the folder `ordner` (an open descriptor, or
// AT_FDCWD for paths) to a fresh name "<target>.kalmor-<unique part>.vorher"
// beside the target `ziel` (a native path; cut as the other names of the
// program's own), never replacing anything there; a name taken is tried
// afresh, sixteen times, as the temporary names are. The new name (a path
// for AT_FDCWD, a name in the folder otherwise), nothing where it stays.
std::optional<std::string> Bewahre_als_vorher(int ordner, const char* von, const std::filesystem::path& ziel,
                                              const Schreibstoerung& stoerung) {
    constexpr int kVersuche = 16;
    for (int versuch = 0; versuch < kVersuche; ++versuch) {
        const std::string endung = Eigene_Endung() + std::string(kAufbewahrungsendung);
        std::string name = Eigener_Name(ziel.filename().native(), endung, Ordner_von(ziel));
        if (ordner == AT_FDCWD) name = (ziel.parent_path() / name).native();
        if (Benenne_um_ohne_Ersetzen_in(ordner, von, name.c_str(), stoerung)) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// A temporary file of this write alone beside the target: created new and
// exclusive under a fresh name, never through a link, so nothing another user
// or program left at a name of the pattern is ever opened or written. It is
// locked while it is written (the cleaning of leftovers leaves locked files
// alone) and removed again unless it was renamed over the target. Created
// private (0600) where it replaces a file or holds another file's content
// (Gib_Rechte_von): no other user reads it before it has its bits.
//
// A save over a file where the file system exchanges two names, step by step
// (Schreibe_Datei_sicher). N is the file this save wrote, O the file it
// replaces as the look before the write found it. From the exchange on, a
// program that holds O open writes into O, no longer under the target's name,
// and another program may put a file F of its own at the target by a rename
// (N is gone then), and a fourth one a file G after F. What stands under each
// name after each step, and who may have changed it since the step before:
//
//  after step                 target  temporary name  changed since the step before
//  1 exchange (umbenennen)    N       O               O: by a program that holds it open
//  2 re-read (ersetzte)       N or F  O, held open    O: as after 1, seen here: it must be the file
//                                                     looked at, and with a checksum hold its bytes
//                                                     (its times and links may have moved: an
//                                                     attribute, a second link, a chmod), without
//                                                     one its size and modification time too; its
//                                                     status is taken through the descriptor held
//                                                     from here. The target: by another program's
//                                                     rename
//  3 folder sync              N or F  O               as after 2
//  4 look, then removal       N or F  -               the look compares O's status with that of 2
//    (behalte_neue)                                   right before O goes (where the status moved
//                                                     and a checksum is at hand, the bytes decide):
//                                                     a write into O since goes to 4' instead (where
//                                                     4' cannot be done, O is kept as in 5')
//  5 look at the target       N       -               the save is done: written (`Geschrieben`)
//                             or F    -               F came right after the save, as a later save
//                                                     may: written, and `gleich_ersetzt` says that
//                                                     N is under the name no more
//  4' look at the target      N       O               (where 2, 3 or the look of 4 failed) still N:
//    (zuruecknehmen)                                  on to 4'a
//                             F       O               F came after 1: no exchange back, so that F
//                                                     never passes through a temporary name (a run
//                                                     killed there would leave it to the cleaning);
//                                                     O moves to a name of the program's own that no
//                                                     cleaning takes (aufbewahrt): `Geaendert`
//  4'a exchange back          O       N, removed      the save is taken back
//                             or O    F               F came between the look of 4' and 4'a: on to 5'
//  5' second exchange         F       O, kept         F, the newest, back at the target; O moves to a
//    and its check                                    name of the program's own (aufbewahrt)
//                             O       F, kept         the second exchange failed: F is kept under a
//                                                     name of the program's own, which the result
//                                                     names as the newer file (aufbewahrt_neuere)
//                             F       G, kept         a fourth program's rename put G at the target
//                                                     between 4'a and 5' (O is gone with it): G, the
//                                                     newest, is kept and named alike
//
// What no look sees: a write into O of the same size within the same tick of
// the kernel's clock as the look of 2 (size and times stay as they were), and
// one between the look of 4 and the removal right after it; a rename between
// a look and the step right after it (4' and 4'a), which the check after the
// step finds.
class Temporaerdatei {
public:
    Temporaerdatei(const std::filesystem::path& ziel, mode_t modus, const Schreibstoerung& stoerung) {
        constexpr int kVersuche = 16;  // a name taken is tried afresh; sixteen taken ones mean something else
        for (int versuch = 0; versuch < kVersuche; ++versuch) {
            std::filesystem::path name = Temporaerer_Name(ziel);
            if (stoerung && stoerung(Schreibschritt::Anlegen, name)) return;
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
            if (fd < 0) {
                fehler_ = errno;
                if (errno == EEXIST) continue;
                return;
            }
            if (::fstat(fd, &eigen_) != 0) {
                fehler_ = errno;
                ::unlink(name.c_str());
                ::close(fd);
                return;
            }
            // Where the file system keeps no attributes there is no mark (the
            // cleaning then goes by the age alone, Entferne_Reste).
            [[maybe_unused]] const int markiert = ::fsetxattr(fd, kTemporaermarke, "1", 1, 0);
            fd_ = fd;
            fehler_ = 0;
            pfad_ = std::move(name);
            return;
        }
    }
    ~Temporaerdatei() {
        if (fd_ >= 0) ::close(fd_);
        if (danach_fd_ >= 0) ::close(danach_fd_);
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
    // The errno of the last step of its own that failed (0 for one a test made fail).
    int fehler() const noexcept { return fehler_; }

    bool sperren(const Schreibstoerung& stoerung) {
        if (stoerung && stoerung(Schreibschritt::Sperren, pfad_)) {
            errno = ENOLCK;
        } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        return Keine_Sperren_verfuegbar(errno) || scheitert(errno);
    }
    // Its bytes are complete and checked: the mark of a write in progress
    // goes before the rename, so that no file under the target's name
    // carries it.
    void fertig() { [[maybe_unused]] const int ohne = ::fremovexattr(fd_, kTemporaermarke); }
    // A network file system may report a failed write only here (at every
    // close of a descriptor, so the one kept for `danach` takes nothing away).
    bool schliessen(bool gestoert = false) {
        danach_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        const int fd = std::exchange(fd_, -1);
        const bool gut = ::close(fd) == 0 || errno == EINTR;  // Linux has closed it even then
        if (!gut) fehler_ = errno;
        return gut && !gestoert;
    }
    // Puts this file under the target's name. Where the file system can
    // exchange two names, the file it replaces waits under the temporary name
    // until the save is known to be on the disk (behalte_neue) or is taken
    // back (zuruecknehmen).
    bool umbenennen(const std::filesystem::path& ziel, bool ersetzt, const Schreibstoerung& stoerung) {
        const bool ohne_tausch = stoerung && stoerung(Schreibschritt::Tauschen, ziel);
        if (ersetzt && !ohne_tausch &&
            ::renameat2(AT_FDCWD, pfad_.c_str(), AT_FDCWD, ziel.c_str(), RENAME_EXCHANGE) == 0) {
            getauscht_ = true;
            // What the exchange took out (O), for the check after a second exchange (5').
            if (::lstat(pfad_.c_str(), &herausgenommen_name_) != 0) herausgenommen_name_ = {};
        } else if (::rename(pfad_.c_str(), ziel.c_str()) != 0) {
            return scheitert(errno);
        }
        umbenannt_ = true;
        return true;
    }
    // Puts this file under a name expected free, never replacing what stands
    // there meanwhile; false (errno EEXIST) when something does.
    bool umbenennen_neu(const std::filesystem::path& ziel, const Schreibstoerung& stoerung) {
        if (!Benenne_um_ohne_Ersetzen(pfad_, ziel, stoerung)) return false;
        umbenannt_ = true;
        return true;
    }
    // After umbenennen over a target: false when the exchange took out
    // another entry than the file `erwartet` (put there after the check), or
    // that file rewritten in place meanwhile by another program. The file
    // taken out is held open from here to the end of the save, and its status
    // now is what the look before its removal compares (unveraendert). The
    // rename moved its change time, so a rewrite before it that set the
    // modification time back shows only in its bytes: with `pruefsumme`, the
    // file taken out is read once through that descriptor and must still hold
    // the bytes of that checksum, and they alone decide (a touch, an
    // attribute, a second link moved its times, and lost nothing).
    bool ersetzte(const struct stat& erwartet, const std::optional<Pruefsumme>& pruefsumme) {
        if (!getauscht_) return true;
        // Only the status is needed where nothing is read: O_PATH asks for no
        // right to read. O_NOFOLLOW: an O_PATH open of a link is the link itself.
        const int art = pruefsumme ? O_RDONLY | O_NONBLOCK : O_PATH;
        herausgenommen_ = Dateihandle(::open(pfad_.c_str(), art | O_NOFOLLOW | O_CLOEXEC));
        struct stat& st = herausgenommen_st_;
        if (herausgenommen_.fd() < 0 || ::fstat(herausgenommen_.fd(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !Gleiche_Datei(st, erwartet)) {
            return false;
        }
        pruefsumme_ = pruefsumme;
        if (pruefsumme) return Haelt_die_Bytes();
        return st.st_size == erwartet.st_size && st.st_mtim.tv_sec == erwartet.st_mtim.tv_sec &&
               st.st_mtim.tv_nsec == erwartet.st_mtim.tv_nsec;
    }
    // The look right before the file taken out goes: true while it holds
    // the size, modification and change time that ersetzte found (a write by
    // a program that holds it open moves them, also one that set the
    // modification time back), or, where they moved and ersetzte had a
    // checksum, while it still holds those bytes; true where nothing was
    // taken out.
    bool unveraendert() const {
        if (!getauscht_) return true;
        struct stat st {};
        const struct stat& vorher = herausgenommen_st_;
        if (herausgenommen_.fd() < 0 || ::fstat(herausgenommen_.fd(), &st) != 0) return false;
        if (st.st_size == vorher.st_size && st.st_mtim.tv_sec == vorher.st_mtim.tv_sec &&
            st.st_mtim.tv_nsec == vorher.st_mtim.tv_nsec && st.st_ctim.tv_sec == vorher.st_ctim.tv_sec &&
            st.st_ctim.tv_nsec == vorher.st_ctim.tv_nsec) {
            return true;
        }
        return pruefsumme_ && Haelt_die_Bytes();
    }
    // The target as it was before umbenennen; false where the file system
    // could not keep the file it replaced (no exchange): the new file stays.
    // Then the check after it: where the temporary name holds another file
    // than this one, another program put it at the target meanwhile, and it
    // goes back there (von_aussen_ersetzt); what that leaves under the
    // temporary name moves to a name no cleaning takes (aufbewahrt).
    bool zuruecknehmen(const std::filesystem::path& ziel, bool ersetzt, const Schreibstoerung& stoerung) {
        const bool tausch = getauscht_;
        if (tausch) {
            // 4': where another program's save stands at the target, the
            // exchange back would put it under the temporary name: O goes to
            // a name of its own instead, and that save stays where it is.
            struct stat st {};
            if (::lstat(ziel.c_str(), &st) != 0 || !Gleiche_Datei(st, eigen_)) {
                umbenannt_ = getauscht_ = false;
                von_aussen_ersetzt_ = true;
                behalte_unter_eigenem_Namen(ziel, stoerung);
                return true;
            }
            if (stoerung && stoerung(Schreibschritt::Tauschen, ziel)) return false;
        } else if (!ersetzt) {
            // Without the exchange a new file goes back by a plain rename,
            // which moves whatever stands at the target: only this save's
            // own file. Another program's save there stays where it is, and
            // never passes through a temporary name; where the target is
            // gone, it is as it was before the save (free).
            struct stat st {};
            if (::lstat(ziel.c_str(), &st) != 0 || !Gleiche_Datei(st, eigen_)) {
                umbenannt_ = false;
                von_aussen_ersetzt_ = ::lstat(ziel.c_str(), &st) == 0;
                return true;
            }
        }
        const bool gut = tausch ? ::renameat2(AT_FDCWD, pfad_.c_str(), AT_FDCWD, ziel.c_str(), RENAME_EXCHANGE) == 0
                                : !ersetzt && ::rename(ziel.c_str(), pfad_.c_str()) == 0;
        if (!gut) return false;
        umbenannt_ = getauscht_ = false;
        struct stat st {};
        if (::lstat(pfad_.c_str(), &st) != 0 || Gleiche_Datei(st, eigen_)) return true;
        // The newest file is the other program's: back under the target's
        // name, by a second exchange, or where there was nothing before,
        // by a rename that replaces nothing put there since. Whatever either
        // leaves under the temporary name is kept, and the check says which
        // it is: O, or (where the put-back failed, or a fourth program's save
        // came between) the newer file, with an older one at the target.
        von_aussen_ersetzt_ = true;
        if (!tausch) {
            Benenne_um_ohne_Ersetzen(pfad_, ziel, stoerung);
        } else if (!stoerung || !stoerung(Schreibschritt::Tauschen, pfad_)) {
            ::renameat2(AT_FDCWD, pfad_.c_str(), AT_FDCWD, ziel.c_str(), RENAME_EXCHANGE);
        }
        struct stat rest {};
        const bool neuere = ::lstat(pfad_.c_str(), &rest) == 0 && !(tausch && Gleiche_Datei(rest, herausgenommen_name_));
        behalte_unter_eigenem_Namen(ziel, stoerung);
        aufbewahrt_neuere_ = neuere && !aufbewahrt_.empty();
        return true;
    }
    // Another program put a file at the target while the save was taken back.
    bool von_aussen_ersetzt() const noexcept { return von_aussen_ersetzt_; }
    // Where the file that stood under the temporary name then was kept;
    // empty when none was.
    const std::filesystem::path& aufbewahrt() const noexcept { return aufbewahrt_; }
    // What was kept is a newer file than the one the save took out (5').
    bool aufbewahrt_neuere() const noexcept { return aufbewahrt_neuere_; }
    // The file as it is after the rename, which sets its change time; what
    // it was at the close where it cannot be looked at again.
    struct stat danach(const struct stat& beim_schliessen) const {
        struct stat st {};
        return danach_fd_ >= 0 && ::fstat(danach_fd_, &st) == 0 ? st : beim_schliessen;
    }
    // The replaced file (`ersetzt`, as it was before the save) that waited
    // under the temporary name goes; whatever else stands there now stays.
    // One written since ersetzte looked (where the exchange could not be
    // taken back) is kept under a name of its own.
    void behalte_neue(const std::filesystem::path& ziel, const struct stat& ersetzt, const Schreibstoerung& stoerung) {
        struct stat st {};
        if (getauscht_ && ::lstat(pfad_.c_str(), &st) == 0 && Gleiche_Datei(st, ersetzt)) {
            if (unveraendert()) {
                ::unlink(pfad_.c_str());
            } else {
                behalte_unter_eigenem_Namen(ziel, stoerung);
            }
        }
        getauscht_ = false;
    }

private:
    bool scheitert(int fehler) noexcept {
        fehler_ = fehler;
        return false;
    }
    // The file taken out, read from its start through the descriptor held,
    // still holds the bytes of the checksum ersetzte was given.
    bool Haelt_die_Bytes() const {
        if (!pruefsumme_ || ::lseek(herausgenommen_.fd(), 0, SEEK_SET) != 0) return false;
        const std::optional<Pruefsumme> summe = Pruefsumme_ab(herausgenommen_.fd());
        return summe && *summe == *pruefsumme_;
    }
    // Moves what stands under the temporary name, unless it is this file, to
    // a fresh name of the program's own beside the target,
    // "<target>.kalmor-<unique part>.vorher" (cut as the other names of its
    // own), never replacing anything there.
    void behalte_unter_eigenem_Namen(const std::filesystem::path& ziel, const Schreibstoerung& stoerung) {
        struct stat st {};
        if (::lstat(pfad_.c_str(), &st) != 0 || Gleiche_Datei(st, eigen_)) return;
        if (auto name = Bewahre_als_vorher(AT_FDCWD, pfad_.c_str(), ziel, stoerung)) aufbewahrt_ = std::move(*name);
    }

    int fd_ = -1;
    int danach_fd_ = -1;  // the same file, open from the close to the end of the save
    Dateihandle herausgenommen_;      // the file the exchange took out, from ersetzte on
    struct stat herausgenommen_st_ {};  // its status as ersetzte found it
    struct stat herausgenommen_name_ {};  // the entry the exchange took out, as lstat showed it right after
    std::optional<Pruefsumme> pruefsumme_;  // of the bytes it must hold, where ersetzte had one
    bool von_aussen_ersetzt_ = false;
    std::filesystem::path aufbewahrt_;
    bool aufbewahrt_neuere_ = false;
    int fehler_ = 0;
    std::filesystem::path pfad_;
    struct stat eigen_ {};
    bool umbenannt_ = false;
    bool getauscht_ = false;
};

// fsync of the folder, so that the rename reaches the disk: 0 when done or
// when nothing is lost without it (a folder that cannot be opened for it,
// write and search rights only, or a file system that does not sync
// folders); otherwise the errno of the failure (EIO for one a test made).
int Sichere_Ordner(const std::filesystem::path& ordner, const Schreibstoerung& stoerung) {
    if (stoerung && stoerung(Schreibschritt::Ordner_sichern, ordner)) return EIO;
    const Dateihandle fd = Oeffne_Ordner(ordner);
    if (fd.fd() < 0 || ::fsync(fd.fd()) == 0) return 0;
    const int fehler = errno;
    return fehler == EINVAL || fehler == EROFS || fehler == ENOTSUP || fehler == EOPNOTSUPP ? 0 : fehler;
}

// ------------------------------------------------- ACL and attributes

// What a save carries over: the POSIX access ACL and the user's own
// attributes. The rest is the kernel's policy (security.*) or root's (trusted.*).
bool Wird_uebernommen(std::string_view name) {
    return name == "system.posix_acl_access" || (name.starts_with("user.") && name != kTemporaermarke);
}

bool Ohne_Attribute(int fehler) { return fehler == ENOTSUP || fehler == EOPNOTSUPP || fehler == ENOSYS; }

// Calls abfrage(puffer, groesse) as the xattr calls want it (the size
// first, ERANGE when the value grew meanwhile): the bytes, or nothing with
// errno set.
template <class Abfrage>
std::optional<std::string> Xattr_Bytes(Abfrage&& abfrage) {
    for (int versuch = 0; versuch < 8; ++versuch) {
        const ssize_t groesse = abfrage(nullptr, 0);
        if (groesse < 0) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(groesse), '\0');
        const ssize_t n = abfrage(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return bytes;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    errno = ERANGE;
    return std::nullopt;
}

// The names of the attributes of the file behind fd that a save carries
// over; empty where the file system has none; nothing when they cannot be read.
std::optional<std::vector<std::string>> Uebernommene_Attribute(int fd) {
    const auto liste = Xattr_Bytes([fd](char* p, std::size_t n) { return ::flistxattr(fd, p, n); });
    if (!liste) {
        if (Ohne_Attribute(errno)) return std::vector<std::string>{};
        return std::nullopt;
    }
    std::vector<std::string> namen;
    for (std::size_t pos = 0; pos < liste->size();) {
        const std::size_t ende = std::min(liste->find('\0', pos), liste->size());
        std::string name = liste->substr(pos, ende - pos);
        if (Wird_uebernommen(name)) namen.push_back(std::move(name));
        pos = ende + 1;
    }
    return namen;
}

// Gives the new file (fd `nach`) the ACL and user attributes of the old one
// (`von`), and no others of those kinds (a default ACL of the folder gave the
// new file an ACL the old one may not have had). False when any of them could
// not be kept.
bool Kopiere_Attribute(int von, int nach) {
    const auto alt = Uebernommene_Attribute(von);
    if (!alt) return false;
    bool gut = true;
    for (const std::string& name : *alt) {
        const auto wert =
            Xattr_Bytes([&](char* p, std::size_t n) { return ::fgetxattr(von, name.c_str(), p, n); });
        if (!wert) {
            if (errno != ENODATA) gut = false;  // one removed meanwhile was not there to keep
            continue;
        }
        if (::fsetxattr(nach, name.c_str(), wert->data(), wert->size(), 0) != 0) gut = false;
    }
    const auto neu = Uebernommene_Attribute(nach);
    if (!neu) return false;
    for (const std::string& name : *neu) {
        if (std::find(alt->begin(), alt->end(), name) != alt->end()) continue;
        if (::fremovexattr(nach, name.c_str()) != 0 && errno != ENODATA) gut = false;
    }
    return gut;
}

// ---------------------------------------------------------- leftovers

// The folders read in this run, with the names of the pattern found there
// that are still to be looked at: state the interface declares
// (Entferne_Reste, Vergiss_durchsuchte_Ordner).
struct Durchsuchter_Ordner {
    dev_t geraet = 0;
    ino_t knoten = 0;
    std::string pfad;  // absolute: a folder removed and made anew at another path is read afresh
    std::vector<std::string> namen;
};

struct Durchsuchte_Ordner {
    std::mutex sperre;
    std::vector<Durchsuchter_Ordner> ordner;
};

Durchsuchte_Ordner& Durchsucht() {
    static Durchsuchte_Ordner d;
    return d;
}

// The names in the folder (an open fd, left open) that may be temporary names.
std::vector<std::string> Lies_Temporaere_Namen(int ordner_fd) { return Namen_im_Ordner(ordner_fd, Sieht_temporaer_aus); }

// Whether another open file description (another program's, or another
// descriptor of this one) holds a record lock on the file behind fd: a POSIX
// lock (fcntl, lockf) or an open-file-description lock. Many tools, sync
// clients and office programs lock that way, and Linux keeps those locks
// apart from flock, so the flock this program takes does not see them.
// An answer that is not "unlocked" counts as locked; so does a failed query
// where the file system has locks (`ohne_sperren` false).
bool Satzgesperrt(int fd, bool ohne_sperren) {
    struct flock frage {};
    frage.l_type = F_WRLCK;  // refused by a lock of either kind, for reading (F_RDLCK) or writing
    frage.l_whence = SEEK_SET;
    frage.l_start = 0;
    frage.l_len = 0;  // the whole file
    frage.l_pid = 0;  // as F_OFD_GETLK requires
    if (::fcntl(fd, F_OFD_GETLK, &frage) != 0) return !(ohne_sperren && Keine_Sperren_verfuegbar(errno));
    return frage.l_type != F_UNLCK;
}

// The entry `name` of the folder (fd), opened without following a link
// (`offen` its status), when it is the user's own old file with one name that
// no one holds locked (flock, record or open-file-description lock): the
// caller owns the descriptor and checks with it that the name still holds
// that file. -1 otherwise, with `spaeter` true when it may become one later
// in the run (too young, or locked).
int Oeffne_verlassene(int ordner_fd, const char* name, struct stat& offen, bool& spaeter) {
    spaeter = false;
    struct stat st {};
    if (::fstatat(ordner_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !Ist_eigene_Datei(st)) return -1;
    if (std::time(nullptr) - st.st_mtim.tv_sec < kMindestalter) {
        spaeter = true;
        return -1;
    }
    // For writing where it may (nothing is written): a network file system
    // that maps the lock to a byte-range lock refuses it to a reader.
    int fd = ::openat(ordner_fd, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fd = ::openat(ordner_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool gleich = fd >= 0 && ::fstat(fd, &offen) == 0 && Gleiche_Datei(offen, st);
    if (gleich) {
        const bool mit_flock = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool ohne_sperren = !mit_flock && Keine_Sperren_verfuegbar(errno);
        if ((mit_flock || ohne_sperren) && !Satzgesperrt(fd, ohne_sperren)) return fd;
    }
    spaeter = gleich;  // locked by a write in progress or another tool
    if (fd >= 0) ::close(fd);
    return -1;
}

// Whether the leftover open as fd, under the temporary name `rest`, holds a
// write of this program that a killed run left (its mark, kTemporaermarke),
// or came there by a rename (no mark): the file a save's exchange took out,
// or another program's save that a taking back left there, whose bytes may
// be nowhere else. Where the file system keeps no attributes the two cannot
// be told apart, and the age alone decides, as it did before the mark; so it
// does for the fixed name of earlier versions, which never marked.
bool Ist_unfertig(int fd, std::string_view rest) {
    if (rest.ends_with(std::string(kMuster) + std::string(kMusterende))) return true;
    if (::fgetxattr(fd, kTemporaermarke, nullptr, 0) >= 0) return true;
    return Ohne_Attribute(errno);
}

// Removes the entry `rest` of the folder (fd) when it is surely a leftover of
// a killed write (Ist_unfertig; one that is not moves to a name that no
// cleaning takes, as a save keeps a file it displaced): a regular file (not a link) of this user with no second
// name, untouched for a while and not locked by a write in progress. True
// when there is nothing more to do with it (gone, or never to be removed);
// false when it may be removable later in the run (too young, or locked).
bool Entferne_Rest(int ordner_fd, const std::string& rest, const std::filesystem::path& ziel) {
    struct stat offen {};
    bool spaeter = false;
    const Dateihandle fd(Oeffne_verlassene(ordner_fd, rest.c_str(), offen, spaeter));
    if (fd.fd() < 0) return !spaeter;
    if (Ist_unfertig(fd.fd(), rest)) {
        Entferne_wenn_unveraendert(ordner_fd, rest, offen);  // one that stays loses nothing
    } else if (Haelt_noch(ordner_fd, rest, offen)) {
        Bewahre_als_vorher(ordner_fd, rest.c_str(), ziel, {});
    }
    return true;
}

}  // namespace

// Killed writes leave temporary files of the pattern; one is removed only when
// it is surely such a leftover (Entferne_Rest). Files that only look alike, or
// belong to someone else, stay. The folder is read at its first save in the
// run: at 100 000 entries a read costs more than the save itself.
void Entferne_Reste(const std::filesystem::path& ziel) {
    const std::filesystem::path ordner = Ordner_von(ziel);
    const Dateihandle ordner_fd = Oeffne_Ordner(ordner);
    struct stat st {};
    if (ordner_fd.fd() < 0 || ::fstat(ordner_fd.fd(), &st) != 0) return;
    std::error_code ec;
    const std::string pfad = std::filesystem::absolute(ordner, ec).lexically_normal().native();

    Durchsuchte_Ordner& d = Durchsucht();
    const std::lock_guard sperre(d.sperre);
    auto it = std::find_if(d.ordner.begin(), d.ordner.end(), [&](const Durchsuchter_Ordner& o) {
        return o.geraet == st.st_dev && o.knoten == st.st_ino && o.pfad == pfad;
    });
    if (it == d.ordner.end()) {
        d.ordner.push_back({st.st_dev, st.st_ino, pfad, Lies_Temporaere_Namen(ordner_fd.fd())});
        it = std::prev(d.ordner.end());
    }
    const std::string name = ziel.filename().native();
    std::erase_if(it->namen, [&](const std::string& rest) {
        return Ist_Temporaerer_Name(rest, name) && Entferne_Rest(ordner_fd.fd(), rest, ziel);
    });
}

Verlassene_Datei::Verlassene_Datei(const std::filesystem::path& pfad) {
    const Dateihandle ordner_fd = Oeffne_Ordner(Ordner_von(pfad));
    bool spaeter = false;
    if (ordner_fd.fd() >= 0) fd_ = Oeffne_verlassene(ordner_fd.fd(), pfad.filename().c_str(), offen_, spaeter);
}

Verlassene_Datei::Verlassene_Datei(int ordner_fd, const std::string& name) {
    bool spaeter = false;
    fd_ = Oeffne_verlassene(ordner_fd, name.c_str(), offen_, spaeter);
}

Verlassene_Datei::~Verlassene_Datei() {
    if (fd_ >= 0) ::close(fd_);  // the close releases the lock
}

Dateisperre Verlassene_Datei::Gib_Sperre_weiter() noexcept {
    Dateisperre sperre;
    sperre.fd_ = std::exchange(fd_, -1);
    return sperre;
}

bool Ist_verlassen(const std::filesystem::path& pfad) { return Verlassene_Datei(pfad).verlassen(); }

void Vergiss_durchsuchte_Ordner() {
    Durchsuchte_Ordner& d = Durchsucht();
    const std::lock_guard sperre(d.sperre);
    d.ordner.clear();
}

namespace {

enum class Zugang { Frei, Keine_Datei, Schreibgeschuetzt, Fremder_Verweis };

struct Zielzustand {
    Zugang zugang = Zugang::Frei;
    int fehler = 0;               // why Schreibgeschuetzt: EACCES, EROFS, or EPERM (a sticky folder)
    std::filesystem::path ziel;   // the file the save replaces or creates
    bool gibt_es = false;
    struct stat st {};  // of the target, when it exists
};

// Whether the target (a native path; with `folgen` through links as
// Ziel_der_Verknuepfung follows them) may be replaced: a regular file or
// none, and the user may write it and its folder and, in a sticky folder,
// replace it (the user's own file, or a folder of the user's). The rename
// would otherwise replace a file the user may not write (and give it to the
// user), or fail.
Zielzustand Pruefe_Ziel(const std::filesystem::path& angegeben, bool folgen) {
    Zielzustand z;
    if (auto ziel = folgen ? Ziel_der_Verknuepfung(angegeben) : angegeben) {
        z.ziel = std::move(*ziel);
    } else {
        z.zugang = Zugang::Fremder_Verweis;
        return z;
    }
    const std::filesystem::path ordner = Ordner_von(z.ziel);
    z.gibt_es = ::stat(z.ziel.c_str(), &z.st) == 0;
    struct stat im_ordner {};
    const uid_t ich = ::geteuid();
    if (z.gibt_es && !S_ISREG(z.st.st_mode)) {
        z.zugang = Zugang::Keine_Datei;
    } else if ((z.gibt_es && ::access(z.ziel.c_str(), W_OK) != 0) || ::access(ordner.c_str(), W_OK | X_OK) != 0) {
        z.zugang = Zugang::Schreibgeschuetzt;
        z.fehler = errno == EROFS ? EROFS : EACCES;
    } else if (z.gibt_es && ich != 0 && z.st.st_uid != ich && ::stat(ordner.c_str(), &im_ordner) == 0 &&
               (im_ordner.st_mode & S_ISVTX) != 0 && im_ordner.st_uid != ich) {
        // Only the owner of an entry or of the folder (or root) replaces it there.
        z.zugang = Zugang::Schreibgeschuetzt;
        z.fehler = EPERM;
    }
    return z;
}

}  // namespace

bool Darf_ersetzen(const std::filesystem::path& ziel) { return Pruefe_Ziel(ziel, true).zugang == Zugang::Frei; }

Dateirechte Rechte_aus(const struct stat& st) noexcept { return {st.st_mode & 07777, st.st_gid}; }

std::optional<Dateirechte> Rechte_von(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return Rechte_aus(st);
}

void Gib_Rechte_von(int fd, const std::optional<Dateirechte>& quelle) {
    constexpr mode_t kPrivat = S_IRUSR | S_IWUSR;
    // A file with bits for others (a kept one) loses them before it takes
    // another group, whose members would otherwise read it in between.
    struct stat jetzt {};
    if (::fstat(fd, &jetzt) != 0 || (jetzt.st_mode & 07077) != 0) {
        [[maybe_unused]] const int privat = ::fchmod(fd, kPrivat);
    }
    // A default ACL of the folder gives a new file named users and groups,
    // which the bits below would open up to the mask: the file takes the
    // bits alone. Where that ACL cannot be taken off, the owner alone.
    const bool ohne_acl = ::fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA ||
                          Ohne_Attribute(errno);
    if (!ohne_acl || !quelle) {
        [[maybe_unused]] const int privat = ::fchmod(fd, kPrivat);
        return;
    }
    [[maybe_unused]] const int gruppe = ::fchown(fd, static_cast<uid_t>(-1), quelle->gruppe);
    struct stat neu {};
    const bool gleiche_gruppe = ::fstat(fd, &neu) == 0 && neu.st_gid == quelle->gruppe;
    constexpr mode_t kLesen_schreiben = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    mode_t bits = quelle->modus & kLesen_schreiben;
    // Another group: its members must not get what the file's group may,
    // nor anyone as "others" what the file's group may not.
    if (!gleiche_gruppe) bits &= ((quelle->modus & (S_IRGRP | S_IWGRP)) >> 3) & (S_IROTH | S_IWOTH);
    [[maybe_unused]] const int modus = ::fchmod(fd, kPrivat | bits);
}

namespace {

// A save that ended before anything reached the target, and why.
Schreibergebnis Nicht_geschrieben(Schreibausgang ausgang, int fehler = 0) {
    Schreibergebnis e;
    e.ausgang = ausgang;
    e.fehler = fehler;
    return e;
}

}  // namespace

Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel_angegeben, std::string_view bytes,
                                      const Schreibstoerung& stoerung, const Schreibvorgaben& vorgaben) {
    const auto gestoert = [&](Schreibschritt s, const std::filesystem::path& p) {
        return stoerung && stoerung(s, p);
    };
    // A name of the program's own is the target itself: a link there was put
    // by someone else and leads to a file the program never meant to write.
    if (vorgaben.eigener_name && !Ist_eigener_Eintrag(ziel_angegeben)) return Nicht_geschrieben(Schreibausgang::Fremd);
    if (vorgaben.nur_neu || vorgaben.erwartet) {
        struct stat st {};
        const bool frei = ::lstat(ziel_angegeben.c_str(), &st) != 0 && errno == ENOENT;
        if (vorgaben.nur_neu ? !frei : Kennung_von(ziel_angegeben) != vorgaben.erwartet) {
            return Nicht_geschrieben(Schreibausgang::Geaendert);
        }
    }

    const Zielzustand vorher = Pruefe_Ziel(ziel_angegeben, !vorgaben.eigener_name);
    switch (vorher.zugang) {
    case Zugang::Keine_Datei: return Nicht_geschrieben(Schreibausgang::Gescheitert);
    case Zugang::Schreibgeschuetzt: return Nicht_geschrieben(Schreibausgang::Schreibgeschuetzt, vorher.fehler);
    case Zugang::Fremder_Verweis: return Nicht_geschrieben(Schreibausgang::Fremd);
    case Zugang::Frei: break;
    }
    const std::filesystem::path& ziel = vorher.ziel;
    const bool gibt_es = vorher.gibt_es;
    const struct stat& alt = vorher.st;
    // The rename below goes by this look: a file put at a name that had to be
    // free, or the expected file gone, since the first look is no target either.
    if ((vorgaben.nur_neu && gibt_es) || (vorgaben.erwartet && !gibt_es)) return Nicht_geschrieben(Schreibausgang::Geaendert);
    if (vorgaben.erwartet && gibt_es &&
        (alt.st_dev != vorgaben.erwartet->geraet || alt.st_ino != vorgaben.erwartet->inode)) {
        return Nicht_geschrieben(Schreibausgang::Geaendert);
    }
    // The first write-back of a file in a run cleans its leftovers, also when
    // it then finds the bytes already there; before the write, so that the
    // space of a leftover is free for it.
    Entferne_Reste(ziel);
    Schreibergebnis ergebnis;
    if (vorgaben.gleiche_auslassen && gibt_es) {
        // Compared through a small buffer, not read whole: fresh pages for a
        // copy of a large file cost more than the comparison.
        struct stat st {};
        if (const Dateihandle bisher = Oeffne_zum_Lesen(ziel, st, nullptr);
            bisher.fd() >= 0 && Haelt_genau(bisher.fd(), bytes)) {
            ergebnis.ausgang = Schreibausgang::Unveraendert;
            ergebnis.kennung = Kennung_von(ziel_angegeben);
            return ergebnis;
        }
    }

    // A new file is created with the mode the folder gives new files (the
    // creation mask, or a default ACL); a replacement starts private and then
    // takes the owner (where the user may give it: otherwise the group), the
    // ACL and attributes and the permission bits of the file it replaces; a
    // file that holds another file's content starts private and takes at
    // most that file's bits and its group.
    Temporaerdatei temp(ziel, gibt_es || vorgaben.inhalt_von ? 0600 : 0666, stoerung);
    // Nothing of the new content reached the target; the errno where known.
    const auto gescheitert = [](int fehler) { return Nicht_geschrieben(Schreibausgang::Gescheitert, fehler); };
    if (!temp.angelegt() || !temp.sperren(stoerung)) return gescheitert(temp.fehler());
    if (gibt_es) {
        if (::fchown(temp.fd(), alt.st_uid, alt.st_gid) != 0) {
            [[maybe_unused]] const int gruppe = ::fchown(temp.fd(), static_cast<uid_t>(-1), alt.st_gid);
        }
        struct stat neu {};
        ergebnis.besitzer_geaendert =
            ::fstat(temp.fd(), &neu) != 0 || neu.st_uid != alt.st_uid || neu.st_gid != alt.st_gid;
        // From the very file that was checked (a file put at the name since
        // has nothing to give).
        const Dateihandle bisher(::open(ziel.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // Without a free descriptor nothing can be said of its ACL: the save
        // fails for what it is, and writes no file with fewer rights.
        if (bisher.fd() < 0 && Zu_viele_Dateien(errno)) return gescheitert(errno);
        struct stat st {};
        ergebnis.attribute_verloren = gestoert(Schreibschritt::Attribute, temp.pfad()) || bisher.fd() < 0 ||
                                      ::fstat(bisher.fd(), &st) != 0 || !Gleiche_Datei(st, alt) ||
                                      !Kopiere_Attribute(bisher.fd(), temp.fd());
        // After the ACL, which sets the same bits. A file system without
        // permission bits refuses this; the file then has the bits that file
        // system shows for every file.
        [[maybe_unused]] const int modus = ::fchmod(temp.fd(), alt.st_mode & 07777);
    }
    if (vorgaben.inhalt_von) Gib_Rechte_von(temp.fd(), vorgaben.inhalt_von->rechte);

    if (gestoert(Schreibschritt::Schreiben, temp.pfad())) return gescheitert(0);
    if (!Schreibe_alles(temp.fd(), bytes)) return gescheitert(errno);
    if (gestoert(Schreibschritt::Sichern, temp.pfad())) return gescheitert(0);
    if (::fsync(temp.fd()) != 0) return gescheitert(errno);
    if (gestoert(Schreibschritt::Umbenennen, temp.pfad()) || !Haelt_genau(temp.fd(), bytes)) return gescheitert(0);
    temp.fertig();
    struct stat neu {};
    if (::fstat(temp.fd(), &neu) != 0) return gescheitert(errno);
    if (!temp.schliessen(gestoert(Schreibschritt::Schliessen, temp.pfad()))) return gescheitert(temp.fehler());
    if (!gibt_es) {
        // Expected free: whatever was put at the name meanwhile stays.
        if (!temp.umbenennen_neu(ziel, stoerung)) {
            if (errno == EEXIST) return Nicht_geschrieben(Schreibausgang::Geaendert);
            return gescheitert(errno);
        }
    }
    // Taken back: the target as it was, or, where another program put a file
    // of its own there meanwhile, that file (changed from outside), and the
    // one that stood there before kept under a name of its own.
    const auto zurueckgenommen = [&](Schreibausgang ausgang, int fehler) {
        Schreibergebnis e = temp.von_aussen_ersetzt() ? Nicht_geschrieben(Schreibausgang::Geaendert)
                                                      : Nicht_geschrieben(ausgang, fehler);
        e.aufbewahrt = temp.aufbewahrt();
        e.aufbewahrt_neuere = temp.aufbewahrt_neuere();
        return e;
    };
    if (gibt_es) {
        if (!temp.umbenennen(ziel, gibt_es, stoerung)) return gescheitert(temp.fehler());
        // Where the exchange cannot be taken back, the new content stands at
        // the target: written.
        if (!temp.ersetzte(alt, vorgaben.erwartete_pruefsumme) && temp.zuruecknehmen(ziel, gibt_es, stoerung)) {
            return zurueckgenommen(Schreibausgang::Geaendert, 0);
        }
    }
    if (const int fehler = Sichere_Ordner(Ordner_von(ziel), stoerung); fehler != 0) {
        // Not known to be on the disk: the target goes back to what it was
        // where the file system exchanged the two names. Without the exchange
        // the old file is gone already, and the new content stays: written,
        // but perhaps not yet on the disk.
        if (temp.zuruecknehmen(ziel, gibt_es, stoerung)) return zurueckgenommen(Schreibausgang::Gescheitert, fehler);
        ergebnis.nicht_auf_dem_Datentraeger = true;
    }
    // The file taken out was written since the exchange (by a program that
    // holds it open): it goes back under the target's name with that write.
    if (!temp.unveraendert() && temp.zuruecknehmen(ziel, gibt_es, stoerung)) {
        return zurueckgenommen(Schreibausgang::Geaendert, 0);
    }
    temp.behalte_neue(ziel, alt, stoerung);
    ergebnis.aufbewahrt = temp.aufbewahrt();
    ergebnis.ausgang = Schreibausgang::Geschrieben;
    // 5: the look at the target. Another program's save that came right
    // after the new file was put there has replaced it (a later save wins),
    // or another program has removed it.
    const struct stat geschrieben = temp.danach(neu);
    struct stat jetzt {};
    if (::stat(ziel.c_str(), &jetzt) != 0) {
        (errno == ENOENT ? ergebnis.gleich_entfernt : ergebnis.gleich_ersetzt) = true;
    } else {
        ergebnis.gleich_ersetzt = !Gleiche_Datei(jetzt, geschrieben);
    }
    struct stat name {};
    if (::lstat(ziel_angegeben.c_str(), &name) == 0) ergebnis.kennung = Kennung_aus(name, geschrieben);
    return ergebnis;
}

// ------------------------------------------------------------- the lock

Dateisperre::~Dateisperre() { Gib_frei(); }
Dateisperre::Dateisperre(Dateisperre&& a) noexcept
    : fd_(std::exchange(a.fd_, -1)), stoerung_(std::move(a.stoerung_)) {}
Dateisperre& Dateisperre::operator=(Dateisperre&& a) noexcept {
    if (this != &a) {
        Gib_frei();
        fd_ = std::exchange(a.fd_, -1);
        stoerung_ = std::move(a.stoerung_);
    }
    return *this;
}

void Dateisperre::Gib_frei() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));  // the close releases the lock
}

std::optional<Dateirechte> Dateisperre::Rechte() const { return Rechte_von(fd_); }

Dateisperre::Stand Dateisperre::Sperre(const std::filesystem::path& datei,
                                        const std::optional<Dateikennung>& gelesen, bool verweisen_folgen) {
    Gib_frei();
    const int ohne_verweis = verweisen_folgen ? 0 : O_NOFOLLOW;
    // Read access is all a lock of the whole file needs, and all the user may
    // have. The lock belongs to this open file description: a second program,
    // or a second open in this one, is refused it.
    int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | ohne_verweis);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (gelesen && (st.st_dev != gelesen->geraet || st.st_ino != gelesen->inode))) {
        if (fd >= 0) ::close(fd);
        return Stand::Keine_Sperren;
    }
    int fehler = ENOLCK;  // as a file system without a lock service answers
    if (!stoerung_ || !stoerung_(Schreibschritt::Sperren, datei)) {
        fehler = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    }
    if (fehler == EBADF) {
        // A network file system that maps the lock to a byte-range lock wants
        // write access for it: the same file opened for writing (nothing is
        // written) takes it there, where the user may write the file.
        const int schreibend = ::open(datei.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | ohne_verweis);
        struct stat auch {};
        if (schreibend >= 0 && ::fstat(schreibend, &auch) == 0 && auch.st_dev == st.st_dev &&
            auch.st_ino == st.st_ino) {
            ::close(std::exchange(fd, schreibend));
            fehler = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        } else if (schreibend >= 0) {
            ::close(schreibend);
        }
    }
    if (fehler == 0) {
        fd_ = fd;
        return Stand::Gesperrt;
    }
    ::close(fd);
    return fehler == EWOULDBLOCK ? Stand::Anderswo_offen : Stand::Keine_Sperren;
}

}  // namespace kalmor
