// A lock another tool holds on a file, of each kind Linux keeps: flock, an
// open-file-description lock (F_OFD_SETLK) and a POSIX record lock (fcntl,
// lockf) of another process, for writing or for reading (F_RDLCK, what a
// reader takes to keep writers off). The last ones do not see flock, nor it them.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace kalmor {

enum class Sperrart { Flock, Ofd, Satz_eines_anderen_Prozesses, Lesesatz_eines_anderen_Prozesses };

inline const char* Name_der_Sperrart(Sperrart art) {
    switch (art) {
    case Sperrart::Flock: return "flock";
    case Sperrart::Ofd: return "OFD-Sperre eines anderen Deskriptors";
    case Sperrart::Satz_eines_anderen_Prozesses: return "Satzsperre eines anderen Prozesses";
    case Sperrart::Lesesatz_eines_anderen_Prozesses: return "Lesesperre (F_RDLCK) eines anderen Prozesses";
    }
    return "";
}

// Held from construction until destruction.
class Fremde_Sperre {
public:
    Fremde_Sperre(const std::filesystem::path& pfad, Sperrart art) {
        struct flock satz {};
        satz.l_type = F_WRLCK;
        satz.l_whence = SEEK_SET;  // from 0, l_len 0: the whole file
        switch (art) {
        case Sperrart::Flock:
            fd_ = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
            gehalten_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
            break;
        case Sperrart::Ofd:
            fd_ = ::open(pfad.c_str(), O_RDWR | O_CLOEXEC);
            gehalten_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &satz) == 0;
            break;
        case Sperrart::Satz_eines_anderen_Prozesses:
        case Sperrart::Lesesatz_eines_anderen_Prozesses: {
            // A record lock of this process would go with any close of the
            // file here, as POSIX locks do: a child holds it until told.
            const bool lesend = art == Sperrart::Lesesatz_eines_anderen_Prozesses;
            if (lesend) satz.l_type = F_RDLCK;
            int bereit[2];
            int ende[2];
            if (::pipe2(bereit, O_CLOEXEC) != 0) break;
            if (::pipe2(ende, O_CLOEXEC) != 0) {
                ::close(bereit[0]);
                ::close(bereit[1]);
                break;
            }
            kind_ = ::fork();
            if (kind_ == 0) {
                ::close(ende[1]);
                const int fd = ::open(pfad.c_str(), (lesend ? O_RDONLY : O_RDWR) | O_CLOEXEC);
                const char zeichen = fd >= 0 && ::fcntl(fd, F_SETLK, &satz) == 0 ? '1' : '0';
                [[maybe_unused]] const ssize_t w = ::write(bereit[1], &zeichen, 1);
                char c;
                [[maybe_unused]] const ssize_t r = ::read(ende[0], &c, 1);  // until the parent closes its end
                ::_exit(0);
            }
            ::close(bereit[1]);
            ::close(ende[0]);
            ende_ = ende[1];
            char zeichen = '0';
            gehalten_ = kind_ > 0 && ::read(bereit[0], &zeichen, 1) == 1 && zeichen == '1';
            ::close(bereit[0]);
            break;
        }
        }
    }
    ~Fremde_Sperre() { Gib_frei(); }
    Fremde_Sperre(const Fremde_Sperre&) = delete;
    Fremde_Sperre& operator=(const Fremde_Sperre&) = delete;

    bool gehalten() const { return gehalten_; }
    void Gib_frei() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        if (ende_ >= 0) ::close(std::exchange(ende_, -1));
        if (kind_ > 0) ::waitpid(std::exchange(kind_, -1), nullptr, 0);
        gehalten_ = false;
    }

private:
    int fd_ = -1;
    int ende_ = -1;
    pid_t kind_ = -1;
    bool gehalten_ = false;
};

}  // namespace kalmor
