#include "kalmor/rechte.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "kalmor/verwaiste_dateien.h"
#include "schreibintern.h"

namespace kalmor {

using namespace intern;

// ------------------------------------------------- ACL and attributes

namespace intern {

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
}  // namespace intern

Dateirechte Rechte_aus(const struct stat& st) noexcept { return {st.st_mode & 07777, st.st_gid, st.st_dev, st.st_ino}; }

namespace {

constexpr mode_t kPrivat = S_IRUSR | S_IWUSR;
constexpr mode_t kGruppe_rw = S_IRGRP | S_IWGRP;
constexpr mode_t kAndere_rw = S_IROTH | S_IWOTH;

// The bound of an access ACL as the kernel stores it (system.posix_acl_access:
// a version of 32 bits, 2, then entries of tag 16, permission 16 and id 32
// bits, little-endian): what its group and every other user may at most in
// a file without it (Dateirechte::acl_schranke). Its group may at most what
// the group entry and every named user may (a named user may be a member);
// others at most what the other entry, every named user and every named
// group may. An ACL that does not read so bounds them to nothing.
mode_t Schranke_der_ACL(std::string_view acl) {
    constexpr std::size_t kKopf = 4, kEintrag = 8;
    constexpr unsigned kBenutzer = 0x02, kGruppe_selbst = 0x04, kGruppe = 0x08, kMaske = 0x10, kAndere = 0x20;
    const auto zahl = [&](std::size_t pos, std::size_t bytes) {
        unsigned wert = 0;
        for (std::size_t i = bytes; i-- > 0;) wert = (wert << 8) | static_cast<unsigned char>(acl[pos + i]);
        return wert;
    };
    if (acl.size() < kKopf || (acl.size() - kKopf) % kEintrag != 0 || zahl(0, 4) != 2) return 0;
    unsigned maske = 7, gruppe = 7, andere = 7, benannte_nutzer = 7, benannte_gruppen = 7;
    for (std::size_t pos = kKopf; pos < acl.size(); pos += kEintrag) {
        const unsigned recht = zahl(pos + 2, 2);
        switch (zahl(pos, 2)) {
        case kBenutzer: benannte_nutzer &= recht; break;
        case kGruppe_selbst: gruppe &= recht; break;
        case kGruppe: benannte_gruppen &= recht; break;
        case kMaske: maske &= recht; break;
        case kAndere: andere &= recht; break;
        default: break;
        }
    }
    const unsigned gruppe_hoechstens = gruppe & benannte_nutzer & maske;
    const unsigned andere_hoechstens = andere & benannte_nutzer & benannte_gruppen & maske;
    return static_cast<mode_t>(((gruppe_hoechstens << 3) & kGruppe_rw) | (andere_hoechstens & kAndere_rw));
}

// The group and other bits a file without an ACL whose group is `gruppe`
// may have so that it gives no one more than the file of `r` does. Where
// its group is another, that group's members are "others" there or members
// of its group: no group bits, and bits for others only where that file's
// group has them too.
mode_t Hoechstens(const Dateirechte& r, gid_t gruppe) {
    mode_t bits = r.modus & r.acl_schranke & (kGruppe_rw | kAndere_rw);
    if (gruppe != r.gruppe) bits &= ((bits & kGruppe_rw) >> 3) & kAndere_rw;
    return bits;
}

}  // namespace

std::optional<Dateirechte> Rechte_von(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    Dateirechte rechte = Rechte_aus(st);
    if (const auto acl = Xattr_Bytes([fd](char* p, std::size_t n) {
            return ::fgetxattr(fd, "system.posix_acl_access", p, n);
        })) {
        rechte.acl_schranke = Schranke_der_ACL(*acl);
    } else if (errno != ENODATA && !Ohne_Attribute(errno)) {
        rechte.acl_schranke = 0;  // an ACL that cannot be read may deny anyone
    }
    return rechte;
}

void Gib_Rechte_von(int fd, const std::optional<Dateirechte>& quelle, Rechte_bisher bisher) {
    struct stat jetzt {};
    const bool gesehen = ::fstat(fd, &jetzt) == 0;
    // The file's own rights, where it still has its group: what its group
    // and named users may, they may in it as well; nothing more.
    if (bisher == Rechte_bisher::Der_Quelle && quelle && gesehen && jetzt.st_gid == quelle->gruppe) {
        if (const mode_t mehr = jetzt.st_mode & (S_IRWXG | S_IRWXO) & ~quelle->modus; mehr != 0) {
            [[maybe_unused]] const int modus = ::fchmod(fd, jetzt.st_mode & 07777 & ~mehr);
        }
        return;
    }
    // A file the user keeps gives no one more than it did: its own rights,
    // ACL and all, bound it as the source's do.
    const std::optional<Dateirechte> eigene =
        bisher == Rechte_bisher::Eigene && gesehen ? Rechte_von(fd) : std::nullopt;
    // A file with bits for others (a kept one, or one that took the bits of
    // a file whose group it could not keep) loses them before it takes
    // another group, whose members would otherwise read it in between.
    if (!gesehen || (jetzt.st_mode & 07077) != 0) {
        [[maybe_unused]] const int privat = ::fchmod(fd, kPrivat);
    }
    // A default ACL of the folder gives a new file named users and groups,
    // which the bits below would open up to the mask, and the ACL of a file
    // whose group it could not keep would give its group entry to the new
    // group: the file takes the bits alone. Where that ACL cannot be taken
    // off, the owner alone.
    const bool ohne_acl = ::fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA ||
                          Ohne_Attribute(errno);
    if (!ohne_acl || !quelle || (bisher == Rechte_bisher::Eigene && !eigene)) {
        [[maybe_unused]] const int privat = ::fchmod(fd, kPrivat);
        return;
    }
    [[maybe_unused]] const int gruppe = ::fchown(fd, static_cast<uid_t>(-1), quelle->gruppe);
    struct stat neu {};
    const gid_t gruppe_jetzt = ::fstat(fd, &neu) == 0 ? neu.st_gid : static_cast<gid_t>(-1);
    mode_t bits = Hoechstens(*quelle, gruppe_jetzt);
    if (eigene) bits &= Hoechstens(*eigene, gruppe_jetzt);
    [[maybe_unused]] const int modus = ::fchmod(fd, kPrivat | bits);
}

namespace intern {

bool Hat_ACL(int fd) { return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0; }
bool Hat_ACL(const char* pfad) { return ::lgetxattr(pfad, "system.posix_acl_access", nullptr, 0) > 0; }

// Whether the file open as fd, which replaces `ersetzt` (with `ersetzt_acl`
// an access ACL of named users or groups) and took its rights by
// Gib_Rechte_von, lets others do less than that file did: bits for others or
// for its group it lacks, the group's bits given to no group or to another,
// the named users and groups of the ACL gone; and, where it replaces another
// file than the one its rights are of (`andere_datei`: its owner was not
// tried) and has another owner, what that file's owner may there and the new
// file gives him neither as one of its group (where it kept the group he gave
// his file) nor as one of the others. What a save could not keep of a file's
// own rights (its owner or group, its ACL) is told apart (besitzer_geaendert,
// attribute_verloren); this is what the rule took.
bool Gibt_weniger_als(int fd, const struct stat& ersetzt, bool ersetzt_acl, bool andere_datei) {
    struct stat neu {};
    if (::fstat(fd, &neu) != 0) return true;
    const mode_t andere = ersetzt.st_mode & kAndere_rw;
    const mode_t gruppe = ersetzt.st_mode & kGruppe_rw;
    const mode_t besitzer = (ersetzt.st_mode & kPrivat) >> 6;
    const mode_t bleibt_ihm =
        (neu.st_mode & kAndere_rw) | (neu.st_gid == ersetzt.st_gid ? (neu.st_mode & kGruppe_rw) >> 3 : 0);
    return (andere & ~neu.st_mode) != 0 ||
           (gruppe != 0 && (neu.st_gid != ersetzt.st_gid || (gruppe & ~neu.st_mode) != 0)) ||
           (ersetzt_acl && !Hat_ACL(fd)) ||
           (andere_datei && neu.st_uid != ersetzt.st_uid && (besitzer & ~bleibt_ihm) != 0);
}

}  // namespace intern

}  // namespace kalmor
