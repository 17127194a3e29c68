#include "temporaerdatei.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kalmor/eigene_namen.h"
#include "kalmor/frischer_name.h"
#include "kalmor/verwaiste_dateien.h"
#include "schreibintern.h"

namespace kalmor::intern {

Temporaerdatei::Temporaerdatei(const std::filesystem::path& ziel, mode_t modus, const Schreibstoerung& stoerung) {
    Mit_frischem_Namen([&] { return Temporaerer_Name(ziel); }, [&](std::filesystem::path name) {
        if (stoerung && stoerung(Schreibschritt::Anlegen, name)) return Namensversuch::Fertig;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
        if (fd < 0) {
            fehler_ = errno;
            return errno == EEXIST ? Namensversuch::Vergeben : Namensversuch::Fertig;
        }
        if (::fstat(fd, &eigen_) != 0) {
            fehler_ = errno;
            ::unlink(name.c_str());
            ::close(fd);
            return Namensversuch::Fertig;
        }
        // Where the file system keeps no attributes there is no mark (the
        // cleaning then goes by the age alone, Entferne_Reste).
        [[maybe_unused]] const int markiert = ::fsetxattr(fd, kTemporaermarke, "1", 1, 0);
        fd_ = fd;
        fehler_ = 0;
        pfad_ = std::move(name);
        return Namensversuch::Fertig;
    });
}

Temporaerdatei::~Temporaerdatei() {
    if (fd_ >= 0) ::close(fd_);
    if (danach_fd_ >= 0) ::close(danach_fd_);
    // Only while the name still holds this file: in a folder others may
    // write, another file may have been put there meanwhile; and where it
    // was renamed over the target, the name holds another file or none.
    struct stat st {};
    if (!pfad_.empty() && ::lstat(pfad_.c_str(), &st) == 0 && Gleiche_Datei(st, eigen_)) ::unlink(pfad_.c_str());
}

bool Temporaerdatei::sperren(const Schreibstoerung& stoerung) {
    if (stoerung && stoerung(Schreibschritt::Sperren, pfad_)) {
        errno = ENOLCK;
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    return Keine_Sperren_verfuegbar(errno) || scheitert(errno);
}

void Temporaerdatei::fertig() { [[maybe_unused]] const int ohne = ::fremovexattr(fd_, kTemporaermarke); }

bool Temporaerdatei::schliessen(bool gestoert) {
    danach_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int fd = std::exchange(fd_, -1);
    const bool gut = ::close(fd) == 0 || errno == EINTR;  // Linux has closed it even then
    if (!gut) fehler_ = errno;
    return gut && !gestoert;
}

struct stat Temporaerdatei::danach(const struct stat& beim_schliessen) const {
    struct stat st {};
    return danach_fd_ >= 0 && ::fstat(danach_fd_, &st) == 0 ? st : beim_schliessen;
}

}  // namespace kalmor::intern
