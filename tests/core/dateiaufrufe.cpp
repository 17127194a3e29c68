// The wrappers of the seam (dateiaufrufe.h). Defined in the test program,
// they take the place of libc's (and of the sanitizer's interceptors, which
// dlsym(RTLD_NEXT) then finds) for the core, the C++ library and the test
// alike; only armed do they count. glibc 2.33 and later export stat, lstat,
// fstat and fstatat as symbols of their own, and the 64 names beside them.
#undef _FORTIFY_SOURCE
#include "dateiaufrufe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

namespace kalmor::dateiaufrufe {
namespace {

struct Zustand {
    std::atomic<bool> scharf{false};
    Stoerung stoerung = Stoerung::Zaehlen;
    long ziel = 0;
    long getroffen_zaehler = 0;  // calls the fault hits, so far
    std::vector<Aufruf> aufrufe;
    std::string gestoert;
};
Zustand& Z() {
    static Zustand z;
    return z;
}
// A wrapper's own work (the record of a call) must not be counted.
thread_local bool in_aufzeichnung = false;

template <class F>
F Naechste(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string Pfad_von(int fd) {
    std::string p(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), p.data(), p.size());
    if (n <= 0) return "fd " + std::to_string(fd);
    p.resize(static_cast<std::size_t>(n));
    return p;
}
std::string Pfad_bei(int ordner, const char* pfad) {
    const std::string p = pfad ? pfad : "";
    if (ordner == AT_FDCWD || (!p.empty() && p.front() == '/')) return p;
    return Pfad_von(ordner) + "/" + p;
}

// Counts the call while armed; true (errno set) where it is to fail. Ends the
// process where the fault is the end.
template <class Text>
bool Stoere(Art art, const Text& text, bool erzeugt = false) {
    Zustand& z = Z();
    if (!z.scharf.load(std::memory_order_relaxed) || in_aufzeichnung) return false;
    in_aufzeichnung = true;
    const int fehler_vorher = errno;
    z.aufrufe.push_back({art, text(), erzeugt});
    bool stoeren = false;
    if (Trifft(z.stoerung, art, erzeugt) && ++z.getroffen_zaehler == z.ziel) {
        z.gestoert = z.aufrufe.back().text;
        if (z.stoerung == Stoerung::Ende) ::_exit(kEnde_Code);
        stoeren = true;
    }
    in_aufzeichnung = false;
    errno = fehler_vorher;
    if (!stoeren) return false;
    errno = z.stoerung == Stoerung::Eio ? EIO : z.stoerung == Stoerung::Enospc ? ENOSPC : EMFILE;
    return true;
}

bool Erzeugt(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }
bool Schreibt(const char* modus) {
    const std::string m = modus ? modus : "";
    return m.find_first_of("wa") != std::string::npos;
}
bool Ist_Sperrbefehl(int befehl) {
    return befehl == F_SETLK || befehl == F_SETLKW || befehl == F_GETLK || befehl == F_OFD_SETLK ||
           befehl == F_OFD_SETLKW || befehl == F_OFD_GETLK;
}

mode_t Modus_aus(int flags, va_list ap) { return Erzeugt(flags) ? static_cast<mode_t>(va_arg(ap, int)) : 0; }

}  // namespace

bool Trifft(Stoerung s, Art art, bool erzeugt) {
    switch (s) {
    case Stoerung::Zaehlen:
        return false;
    case Stoerung::Eio:
    case Stoerung::Ende:
        return true;
    case Stoerung::Enospc:
        return (art == Art::Oeffnen && erzeugt) || art == Art::Schreiben || art == Art::Sichern ||
               art == Art::Schliessen || art == Art::Umbenennen || art == Art::Verknuepfen;
    case Stoerung::Emfile:
        return art == Art::Oeffnen;
    }
    return false;
}

void Schaerfe(Stoerung s, long n) {
    Zustand& z = Z();
    z.stoerung = s;
    z.ziel = n;
    z.getroffen_zaehler = 0;
    z.aufrufe.clear();
    z.gestoert.clear();
    z.scharf.store(true);
}

std::vector<Aufruf> Entschaerfe() {
    Zustand& z = Z();
    z.scharf.store(false);
    return std::move(z.aufrufe);
}

const std::string& Gestoerter_Aufruf() { return Z().gestoert; }

}  // namespace kalmor::dateiaufrufe

using kalmor::dateiaufrufe::Art;
using kalmor::dateiaufrufe::Stoere;
namespace da = kalmor::dateiaufrufe;

// The opens are variadic: the mode follows only where the call creates.
#define KALMOR_OEFFNE(NAME)                                                                              \
    extern "C" int NAME(const char* pfad, int flags, ...) {                                              \
        va_list ap;                                                                                      \
        va_start(ap, flags);                                                                             \
        const mode_t modus = da::Modus_aus(flags, ap);                                                   \
        va_end(ap);                                                                                      \
        static const auto echt = da::Naechste<int (*)(const char*, int, ...)>(#NAME);                   \
        if (Stoere(Art::Oeffnen, [&] { return std::string(#NAME " ") + pfad; }, da::Erzeugt(flags))) {  \
            return -1;                                                                                   \
        }                                                                                                \
        return echt(pfad, flags, modus);                                                                 \
    }
KALMOR_OEFFNE(open)
KALMOR_OEFFNE(open64)
#undef KALMOR_OEFFNE

#define KALMOR_OEFFNE_BEI(NAME)                                                                            \
    extern "C" int NAME(int ordner, const char* pfad, int flags, ...) {                                   \
        va_list ap;                                                                                        \
        va_start(ap, flags);                                                                               \
        const mode_t modus = da::Modus_aus(flags, ap);                                                     \
        va_end(ap);                                                                                        \
        static const auto echt = da::Naechste<int (*)(int, const char*, int, ...)>(#NAME);                \
        if (Stoere(Art::Oeffnen, [&] { return std::string(#NAME " ") + da::Pfad_bei(ordner, pfad); },    \
                   da::Erzeugt(flags))) {                                                                  \
            return -1;                                                                                     \
        }                                                                                                  \
        return echt(ordner, pfad, flags, modus);                                                           \
    }
KALMOR_OEFFNE_BEI(openat)
KALMOR_OEFFNE_BEI(openat64)
#undef KALMOR_OEFFNE_BEI

#define KALMOR_FOPEN(NAME)                                                                                       \
    extern "C" FILE* NAME(const char* __restrict pfad, const char* __restrict modus) {                           \
        static const auto echt = da::Naechste<FILE* (*)(const char*, const char*)>(#NAME);                     \
        if (Stoere(Art::Oeffnen, [&] { return std::string(#NAME " ") + pfad; }, da::Schreibt(modus))) return nullptr; \
        return echt(pfad, modus);                                                                                \
    }
KALMOR_FOPEN(fopen)
KALMOR_FOPEN(fopen64)
#undef KALMOR_FOPEN

extern "C" ssize_t read(int fd, void* puffer, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, void*, size_t)>("read");
    if (Stoere(Art::Lesen, [&] { return "read " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n);
}
extern "C" ssize_t pread(int fd, void* puffer, size_t n, off_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (Stoere(Art::Lesen, [&] { return "pread " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t pread64(int fd, void* puffer, size_t n, off64_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    if (Stoere(Art::Lesen, [&] { return "pread64 " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t write(int fd, const void* puffer, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t)>("write");
    if (Stoere(Art::Schreiben, [&] { return "write " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n);
}
extern "C" ssize_t pwrite(int fd, const void* puffer, size_t n, off_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (Stoere(Art::Schreiben, [&] { return "pwrite " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t pwrite64(int fd, const void* puffer, size_t n, off64_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (Stoere(Art::Schreiben, [&] { return "pwrite64 " + da::Pfad_von(fd); })) return -1;
    return echt(fd, puffer, n, stelle);
}
extern "C" int fsync(int fd) {
    static const auto echt = da::Naechste<int (*)(int)>("fsync");
    if (Stoere(Art::Sichern, [&] { return "fsync " + da::Pfad_von(fd); })) return -1;
    return echt(fd);
}
extern "C" int fdatasync(int fd) {
    static const auto echt = da::Naechste<int (*)(int)>("fdatasync");
    if (Stoere(Art::Sichern, [&] { return "fdatasync " + da::Pfad_von(fd); })) return -1;
    return echt(fd);
}
// A close that reports an error has still released the descriptor (Linux).
extern "C" int close(int fd) {
    static const auto echt = da::Naechste<int (*)(int)>("close");
    if (Stoere(Art::Schliessen, [&] { return "close " + da::Pfad_von(fd); })) {
        const int fehler = errno;
        echt(fd);
        errno = fehler;
        return -1;
    }
    return echt(fd);
}
extern "C" int rename(const char* von, const char* nach) {
    static const auto echt = da::Naechste<int (*)(const char*, const char*)>("rename");
    if (Stoere(Art::Umbenennen, [&] { return std::string("rename ") + von + " -> " + nach; })) return -1;
    return echt(von, nach);
}
extern "C" int renameat(int vo, const char* von, int no, const char* nach) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*)>("renameat");
    if (Stoere(Art::Umbenennen,
               [&] { return "renameat " + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach); })) {
        return -1;
    }
    return echt(vo, von, no, nach);
}
extern "C" int renameat2(int vo, const char* von, int no, const char* nach, unsigned int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (Stoere(Art::Umbenennen, [&] {
            const char* art = (flags & RENAME_EXCHANGE) ? "renameat2 exchange " : "renameat2 ";
            return art + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach);
        })) {
        return -1;
    }
    return echt(vo, von, no, nach, flags);
}
extern "C" int link(const char* von, const char* nach) {
    static const auto echt = da::Naechste<int (*)(const char*, const char*)>("link");
    if (Stoere(Art::Verknuepfen, [&] { return std::string("link ") + von + " -> " + nach; })) return -1;
    return echt(von, nach);
}
extern "C" int linkat(int vo, const char* von, int no, const char* nach, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (Stoere(Art::Verknuepfen,
               [&] { return "linkat " + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach); })) {
        return -1;
    }
    return echt(vo, von, no, nach, flags);
}
extern "C" int unlink(const char* pfad) {
    static const auto echt = da::Naechste<int (*)(const char*)>("unlink");
    if (Stoere(Art::Entfernen, [&] { return std::string("unlink ") + pfad; })) return -1;
    return echt(pfad);
}
extern "C" int unlinkat(int ordner, const char* pfad, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int)>("unlinkat");
    if (Stoere(Art::Entfernen, [&] { return "unlinkat " + da::Pfad_bei(ordner, pfad); })) return -1;
    return echt(ordner, pfad, flags);
}

#define KALMOR_STAT(NAME, STRUKTUR)                                                                    \
    extern "C" int NAME(const char* __restrict pfad, struct STRUKTUR* __restrict st) {                 \
        static const auto echt = da::Naechste<int (*)(const char*, struct STRUKTUR*)>(#NAME);         \
        if (Stoere(Art::Status, [&] { return std::string(#NAME " ") + pfad; })) return -1;            \
        return echt(pfad, st);                                                                         \
    }
KALMOR_STAT(stat, stat)
KALMOR_STAT(stat64, stat64)
KALMOR_STAT(lstat, stat)
KALMOR_STAT(lstat64, stat64)
#undef KALMOR_STAT

#define KALMOR_FSTAT(NAME, STRUKTUR)                                                                   \
    extern "C" int NAME(int fd, struct STRUKTUR* st) {                                                 \
        static const auto echt = da::Naechste<int (*)(int, struct STRUKTUR*)>(#NAME);                 \
        if (Stoere(Art::Status, [&] { return std::string(#NAME " ") + da::Pfad_von(fd); })) return -1; \
        return echt(fd, st);                                                                           \
    }
KALMOR_FSTAT(fstat, stat)
KALMOR_FSTAT(fstat64, stat64)
#undef KALMOR_FSTAT

#define KALMOR_FSTATAT(NAME, STRUKTUR)                                                                       \
    extern "C" int NAME(int ordner, const char* __restrict pfad, struct STRUKTUR* __restrict st, int flags) { \
        static const auto echt = da::Naechste<int (*)(int, const char*, struct STRUKTUR*, int)>(#NAME);     \
        if (Stoere(Art::Status, [&] { return std::string(#NAME " ") + da::Pfad_bei(ordner, pfad); })) {     \
            return -1;                                                                                       \
        }                                                                                                    \
        return echt(ordner, pfad, st, flags);                                                                \
    }
KALMOR_FSTATAT(fstatat, stat)
KALMOR_FSTATAT(fstatat64, stat64)
#undef KALMOR_FSTATAT

extern "C" int statx(int ordner, const char* __restrict pfad, int flags, unsigned int maske,
                     struct statx* __restrict st) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    if (Stoere(Art::Status, [&] { return "statx " + da::Pfad_bei(ordner, pfad); })) return -1;
    return echt(ordner, pfad, flags, maske, st);
}

extern "C" int flock(int fd, int art) {
    static const auto echt = da::Naechste<int (*)(int, int)>("flock");
    if (Stoere(Art::Sperren, [&] { return "flock " + da::Pfad_von(fd); })) return -1;
    return echt(fd, art);
}

// Only the lock commands are counted; the argument passes on as the caller
// gave it (an int or a pointer, one register either way).
#define KALMOR_FCNTL(NAME)                                                                                   \
    extern "C" int NAME(int fd, int befehl, ...) {                                                           \
        va_list ap;                                                                                          \
        va_start(ap, befehl);                                                                                \
        void* arg = va_arg(ap, void*);                                                                       \
        va_end(ap);                                                                                          \
        static const auto echt = da::Naechste<int (*)(int, int, ...)>(#NAME);                               \
        if (da::Ist_Sperrbefehl(befehl) &&                                                                   \
            Stoere(Art::Sperren, [&] { return std::string(#NAME " lock ") + da::Pfad_von(fd); })) {          \
            return -1;                                                                                       \
        }                                                                                                    \
        return echt(fd, befehl, arg);                                                                        \
    }
KALMOR_FCNTL(fcntl)
KALMOR_FCNTL(fcntl64)
#undef KALMOR_FCNTL
