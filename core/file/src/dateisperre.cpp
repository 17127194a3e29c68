#include "kalmor/dateisperre.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kalmor {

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
    // A program that only keeps the file (a box of its run named it) holds
    // it shared: a shared lock of ours is granted then, an exclusive one's
    // holder has it open.
    const bool nur_aufbewahrt = fehler == EWOULDBLOCK && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    if (nur_aufbewahrt) return Stand::Anderswo_aufbewahrt;
    return fehler == EWOULDBLOCK ? Stand::Anderswo_offen : Stand::Keine_Sperren;
}

void Dateisperre::Teile() noexcept {
    // A downgrade: nothing else can hold the file exclusively meanwhile, so it always succeeds.
    if (fd_ >= 0) [[maybe_unused]] const int geteilt = ::flock(fd_, LOCK_SH | LOCK_NB);
}

}  // namespace kalmor
