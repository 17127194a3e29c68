#include "kalmor/verwaiste_dateien.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "kalmor/dateizugriff.h"
#include "schreibintern.h"

namespace kalmor {

using namespace intern;

namespace {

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
    if (Ist_frueherer_Temporaername(rest)) return true;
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

}  // namespace kalmor
