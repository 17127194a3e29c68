// The wrappers of the seam (dateiaufrufe.h). Defined in the test program,
// they take the place of libc's (and of the sanitizer's interceptors, which
// dlsym(RTLD_NEXT) then finds) for the core, the C++ library and the test
// alike; only armed do they count. glibc 2.33 and later export stat, lstat,
// fstat and fstatat as symbols of their own, and the 64 names beside them;
// readdir64 and lseek64 are aliases of readdir and lseek on 64-bit systems,
// wrapped all the same. The checked variants (__read_chk, __open_2, ...) are
// what a build with _FORTIFY_SOURCE calls in place of the plain ones.
#undef _FORTIFY_SOURCE
#include "dateiaufrufe.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kalmor::dateiaufrufe {
namespace {

// The one record that the wrappers, Stoere and the test's control functions share. Schaerfe fills
// it for a run, Stoere updates it at a counted call, and Entschaerfe empties the list and disarms
// it. A usual round is one run with Stoerung::Zaehlen to list the calls, then runs with a fault
// and a number n.
struct Zustand {
    // Read at the start of Stoere in whatever thread makes the call, hence atomic. While it is
    // false a wrapper costs little more than this load and the real call.
    std::atomic<bool> scharf{false};
    // Chooses both which calls count as hits (see Trifft) and which errno a failing call gets.
    Stoerung stoerung = Stoerung::Zaehlen;
    // The number of the hit that is to fail, counted from 1, since getroffen is raised before the
    // two are compared. With 0 no hit is ever the first to fail.
    long ziel = 0;
    long getroffen = 0;    // calls the fault hits, so far
    bool beendet = false;  // the run ended at a call (Stoerung::Ende): every later call fails
    // Filled only under Stoerung::Zaehlen; a run with a fault keeps no list, just getroffen and
    // gestoert.
    std::vector<Aufruf> aufrufe;
    // The text of the first call made to fail. It stays empty when the run had fewer hits than
    // ziel.
    std::string gestoert;
    // Called once, at the moment a run under Stoerung::Ende ends; may be empty.
    std::function<void()> bei_ende;
};
// A local static, built at the first use: a wrapper can be called from another file's static
// initialiser, before the globals of this file would be ready.
Zustand& Z() {
    static Zustand z;
    return z;
}
// A wrapper's own work (the record of a call) must not be counted.
thread_local bool in_aufzeichnung = false;

// Finds the next definition of a symbol after the one in this program, so a wrapper reaches the
// function it covers and not itself. F must be the exact pointer type of that function, as nothing
// checks the cast. A name that no later library exports yields null, so a wrapper for it must not
// be called. The wrappers keep the result in a local static and look it up once.
template <class F>
F Naechste(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Names an open descriptor by its link in /proc, for instance "/tmp/a/b" for descriptor 7 open on
// that file. It calls readlink, which is itself wrapped here, so it belongs inside a record, where
// in_aufzeichnung keeps the nested call from being counted. The link is read at the moment of the
// call: a renamed file shows its present name.
std::string Pfad_von(int fd) {
    std::string p(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), p.data(), p.size());
    // A closed or invalid descriptor has no link; the text is then its number, such as "fd 7".
    if (n <= 0) return "fd " + std::to_string(fd);
    // readlink returns the length and writes no terminating zero, so the string is cut from its
    // 4096 bytes to the n that were filled.
    p.resize(static_cast<std::size_t>(n));
    return p;
}
// The path an *at call means, for the record. A relative path is put behind the folder's own: a
// descriptor open on "/tmp/a" with "b" gives "/tmp/a/b".
std::string Pfad_bei(int ordner, const char* pfad) {
    const std::string p = pfad ? pfad : "";
    // The kernel ignores the folder for an absolute path, and AT_FDCWD is no descriptor that /proc
    // could name, so in both cases the path stands as given. A relative path under AT_FDCWD
    // therefore stays relative in the text.
    if (ordner == AT_FDCWD || (!p.empty() && p.front() == '/')) return p;
    return Pfad_von(ordner) + "/" + p;
}
// The null check comes first because fileno needs a stream. A stream without a descriptor gives
// -1, which ends up as "fd -1".
std::string Pfad_von(FILE* f) { return f ? Pfad_von(::fileno(f)) : std::string("(null)"); }
std::string Pfad_von(DIR* d) { return d ? Pfad_von(::dirfd(d)) : std::string("(null)"); }

// Whether the seam looks at calls now (armed, and not inside its own record).
bool Aktiv() { return Z().scharf.load(std::memory_order_relaxed) && !in_aufzeichnung; }

// Counts the call while armed; true (errno set) where it is to fail. `text`
// is made only where it is kept: while counting, and for the call that fails.
template <class Text>
bool Stoere(Art art, const char* name, bool platz, bool deskriptor, const Text& text) {
    // Leaves before anything is touched, errno included. This is also what ends the recursion when
    // text() or bei_ende calls a wrapped function.
    if (!Aktiv()) return false;
    Zustand& z = Z();
    in_aufzeichnung = true;
    // Making the text may change errno, for instance through a readlink that fails. A call that is
    // let through must find errno as the caller left it, since readdir and pathconf tell an error
    // from a normal end by errno alone.
    const int fehler_vorher = errno;
    // The record starts without its text: Trifft needs just the two flags, and a text costs a
    // readlink for calls on descriptors.
    Aufruf a{art, name, {}, platz, deskriptor};
    int fehler = 0;
    // Checked ahead of the kind of fault, so that after the end calls fail whatever their flags
    // are, with EIO and without being counted as hits.
    if (z.beendet) {
        fehler = EIO;
    } else if (z.stoerung == Stoerung::Zaehlen) {
        a.text = text();
        z.aufrufe.push_back(std::move(a));
    } else if (Trifft(z.stoerung, a)) {
        // Hits are numbered in the order they arrive. With ziel 3, the first two make getroffen 1
        // and 2 and pass, the third makes it 3 and fails, and the fourth passes again, unless the
        // fault lasts.
        ++z.getroffen;
        const bool erster = z.getroffen == z.ziel;
        // Voll is a disk that stays full: from hit number ziel on, each further hit fails too.
        // Calls without the platz flag, such as unlink, still pass. Enospc, by contrast, fails a
        // single call and the next one finds room again.
        if (erster || (z.stoerung == Stoerung::Voll && z.getroffen > z.ziel)) {
            // Under Voll several calls fail; the text names the one that began it.
            if (erster) z.gestoert = text();
            switch (z.stoerung) {
            case Stoerung::Enospc:
            case Stoerung::Voll: fehler = ENOSPC; break;
            case Stoerung::Emfile: fehler = EMFILE; break;
            // Takes in Eio and Ende, which both answer with EIO.
            default: fehler = EIO; break;
            }
            if (z.stoerung == Stoerung::Ende) {
                // Set before the callback runs, so the run counts as ended by the time the test is
                // told.
                z.beendet = true;
                // Still inside the record: wrapped calls the callback makes on this thread go
                // straight to libc, neither counted nor failed, even though the run has ended. It
                // can thus look at the files as the end left them.
                if (z.bei_ende) z.bei_ende();
            }
        }
    }
    in_aufzeichnung = false;
    // Set last, after text() and bei_ende, either of which could overwrite it.
    errno = fehler != 0 ? fehler : fehler_vorher;
    return fehler != 0;
}

// Whether an open may create a file, and so needs both a mode argument and room on the disk.
// O_TMPFILE contains the bit of O_DIRECTORY, so its bits are compared as a whole; testing for any
// one of them would take a plain open of a folder with O_DIRECTORY for a creation.
bool Erzeugt(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }
// Whether an fopen mode allows writing: "w", "a" and "r+" do, "rb" does not. Used as the platz
// flag of fopen. A null mode counts as not writing and is left to the real fopen.
bool Schreibt(const char* modus) {
    const std::string m = modus ? modus : "";
    return m.find_first_of("wa+") != std::string::npos;
}
// The descriptors written through since they were opened: only their close
// can report a write the kernel could not place (ENOSPC on NFS, where a
// close flushes); a descriptor opened for writing that wrote nothing has
// nothing to place.
std::mutex beschrieben_sperre;
// Guarded by beschrieben_sperre, as threads may write and close at the same time. It is kept up
// while disarmed too, so that a descriptor written before Schaerfe and closed after it is still
// known.
std::set<int> beschrieben;
// Called by write, pwrite and pwrite64 once Stoere has let the call through. A write that Stoere
// fails leaves no mark, since nothing of it reached the kernel. A repeated write changes nothing,
// as the set holds a number once.
void Merke_Schreiben(int fd) {
    const std::lock_guard l(beschrieben_sperre);
    beschrieben.insert(fd);
}
// Whether the descriptor wrote; forgets it (it is being closed).
bool War_beschrieben(int fd) {
    const std::lock_guard l(beschrieben_sperre);
    return beschrieben.erase(fd) != 0;
}
// Whether a stream's descriptor is open for writing.
bool Zum_Schreiben(int fd) {
    // The old value is put back at the end instead of false, so that a use within a record does
    // not switch counting on again too early.
    const bool war = in_aufzeichnung;
    in_aufzeichnung = true;
    const int fehler = errno;
    const int flags = ::fcntl(fd, F_GETFL);
    // A failed fcntl would otherwise change the errno of a call that is then let through.
    errno = fehler;
    in_aufzeichnung = war;
    // O_RDONLY is zero and cannot be tested as a bit; the access mode is cut out with the mask and
    // compared. A descriptor that is not open gives -1 and counts as not writable.
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}
// Whether fd is an open descriptor (EBADF where not).
bool Gueltig(int fd) {
    const bool war = in_aufzeichnung;
    in_aufzeichnung = true;
    const bool offen = ::fcntl(fd, F_GETFD) >= 0;
    in_aufzeichnung = war;
    return offen;
}
// The fcntl commands that take, release or query a record lock, of the process or of the open file
// description. An unlock is one of them, being F_SETLK with F_UNLCK, so it is counted too.
bool Ist_Sperrbefehl(int befehl) {
    return befehl == F_SETLK || befehl == F_SETLKW || befehl == F_GETLK || befehl == F_OFD_SETLK ||
           befehl == F_OFD_SETLKW || befehl == F_OFD_GETLK;
}
// The fcntl commands that yield a new descriptor and can therefore fail for want of one, as dup
// does.
bool Ist_Duplikat(int befehl) { return befehl == F_DUPFD || befehl == F_DUPFD_CLOEXEC; }

// Reads the mode only when the flags promise one; reading an argument that was not passed is
// undefined. Otherwise it returns 0, which the wrappers pass on and an open that creates nothing
// ignores.
mode_t Modus_aus(int flags, va_list ap) { return Erzeugt(flags) ? static_cast<mode_t>(va_arg(ap, int)) : 0; }

// A stream whose read failed, as fread leaves it: ferror tells.
void Markiere_Lesefehler(FILE* f) {
    // stdio offers clearerr to clear the error mark but no function to set it, so the bit that
    // ferror tests is set directly in glibc's FILE. This ties the file to glibc.
    if (f) f->_flags |= _IO_ERR_SEEN;
}

}  // namespace

// The rule that decides which calls a fault can hit, kept free of state. Applied to the list from
// a counting run it tells how many values of n are worth trying: if 4 of 10 recorded calls have
// platz, Enospc has the runs n = 1 to 4. Eio and Ende would have 10.
bool Trifft(Stoerung s, const Aufruf& a) {
    switch (s) {
    case Stoerung::Zaehlen:
        // Counting fails nothing; Stoere handles it before it would ask here.
        return false;
    case Stoerung::Eio:
    case Stoerung::Ende:
        return true;
    case Stoerung::Enospc:
    case Stoerung::Voll:
        // Calls that may need room on the disk: creating opens, writes, syncs, renames, links,
        // setting attributes, and closes after writing.
        return a.platz;
    case Stoerung::Emfile:
        // Calls that take a new descriptor: opens and duplicates. fdopendir is left out because it
        // takes over one that is already open.
        return a.deskriptor;
    }
    return false;
}

// Starts a run: n is the number of the hit to fail, from 1, and has no meaning under
// Stoerung::Zaehlen. What the last run left is reset, except bei_ende, so Bei_Ende may be called
// before this.
void Schaerfe(Stoerung s, long n) {
    Zustand& z = Z();
    z.stoerung = s;
    z.ziel = n;
    z.getroffen = 0;
    z.beendet = false;
    z.aufrufe.clear();
    z.gestoert.clear();
    // Arming comes last: from here on the next wrapped call on this thread is counted, so the test
    // should have its own preparations behind it.
    z.scharf.store(true);
}

// Ends the run and hands over the calls counted in it; after a run with a fault the list is empty.
// gestoert is kept, so that Gestoerter_Aufruf can still be asked afterwards.
std::vector<Aufruf> Entschaerfe() {
    Zustand& z = Z();
    // Disarmed first, so that the test's own file calls work again, also after a run that ended
    // under Stoerung::Ende.
    z.scharf.store(false);
    z.beendet = false;
    // The callback holds for one run. Dropping it also lets go of whatever it captured, which may
    // not outlive the test.
    z.bei_ende = nullptr;
    return std::move(z.aufrufe);
}

// Refers to the live text, which the next Schaerfe clears; copy it to keep it longer. An empty
// text after a run means that no call was made to fail, as when n is past the last hit.
const std::string& Gestoerter_Aufruf() { return Z().gestoert; }

// Sets what is called when a run under Stoerung::Ende reaches its call. It must be set again for
// each run, since Entschaerfe removes it.
void Bei_Ende(std::function<void()> melden) { Z().bei_ende = std::move(melden); }

// The names of the functions wrapped below, for a test to compare with those a program really
// imports. A wrapper added or removed below must be added or removed here as well; nothing ties
// the two together. The views point at string literals and stay valid.
const std::vector<std::string_view>& Gesehene_Namen() {
    static const std::vector<std::string_view> namen = {
        "open", "open64", "openat", "openat64", "__open_2", "__open64_2", "__openat_2", "__openat64_2",
        "fopen", "fopen64", "opendir", "fdopendir", "dlopen",
        "dup", "dup2", "dup3", "fcntl", "fcntl64",
        "read", "__read_chk", "pread", "pread64", "__pread_chk", "__pread64_chk", "fread", "fread_unlocked",
        "__fread_chk", "readdir", "readdir64", "readlink", "readlinkat", "__readlink_chk",
        "write", "pwrite", "pwrite64",
        "fsync", "fdatasync",
        "close", "fclose", "closedir",
        "rename", "renameat", "renameat2",
        "link", "linkat",
        "unlink", "unlinkat",
        "stat", "stat64", "lstat", "lstat64", "fstat", "fstat64", "fstatat", "fstatat64", "statx",
        "access", "faccessat", "pathconf", "fpathconf",
        "lseek", "lseek64",
        "fgetxattr", "flistxattr", "fsetxattr", "fremovexattr", "getxattr", "lgetxattr", "listxattr",
        "llistxattr", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
        "fchmod", "chmod", "fchmodat", "fchown", "chown", "lchown", "fchownat",
        "flock",
    };
    return namen;
}

}  // namespace kalmor::dateiaufrufe

using kalmor::dateiaufrufe::Art;
namespace da = kalmor::dateiaufrufe;

// ------------------------------------------------------------------ opens

// The opens are variadic: the mode follows only where the call creates.
#define KALMOR_OEFFNE(NAME)                                                                                   \
    extern "C" int NAME(const char* pfad, int flags, ...) {                                                   \
        va_list ap;                                                                                           \
        va_start(ap, flags);                                                                                  \
        const mode_t modus = da::Modus_aus(flags, ap);                                                        \
        va_end(ap);                                                                                           \
        static const auto echt = da::Naechste<int (*)(const char*, int, ...)>(#NAME);                        \
        if (da::Stoere(Art::Oeffnen, #NAME, da::Erzeugt(flags), true,                                        \
                       [&] { return std::string(#NAME " ") + pfad; })) {                                      \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, flags, modus);                                                                      \
    }
// An open always counts as taking a descriptor, and as needing room only if it creates. So open(p,
// O_RDONLY) can be hit by Eio, Ende and Emfile, while open(p, O_WRONLY | O_CREAT, 0600) can be hit
// by Enospc and Voll too. #NAME gives the dlsym lookup and the record the same name as the
// function itself.
KALMOR_OEFFNE(open)
KALMOR_OEFFNE(open64)
#undef KALMOR_OEFFNE

#define KALMOR_OEFFNE_BEI(NAME)                                                                               \
    extern "C" int NAME(int ordner, const char* pfad, int flags, ...) {                                      \
        va_list ap;                                                                                           \
        va_start(ap, flags);                                                                                  \
        const mode_t modus = da::Modus_aus(flags, ap);                                                        \
        va_end(ap);                                                                                           \
        static const auto echt = da::Naechste<int (*)(int, const char*, int, ...)>(#NAME);                   \
        if (da::Stoere(Art::Oeffnen, #NAME, da::Erzeugt(flags), true,                                        \
                       [&] { return std::string(#NAME " ") + da::Pfad_bei(ordner, pfad); })) {               \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(ordner, pfad, flags, modus);                                                              \
    }
KALMOR_OEFFNE_BEI(openat)
KALMOR_OEFFNE_BEI(openat64)
#undef KALMOR_OEFFNE_BEI

// What a build with _FORTIFY_SOURCE calls for an open without a mode.
#define KALMOR_OEFFNE_GEPRUEFT(NAME)                                                                          \
    extern "C" int NAME(const char* pfad, int flags) {                                                        \
        static const auto echt = da::Naechste<int (*)(const char*, int)>(#NAME);                             \
        if (da::Stoere(Art::Oeffnen, #NAME, da::Erzeugt(flags), true,                                        \
                       [&] { return std::string(#NAME " ") + pfad; })) {                                      \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, flags);                                                                             \
    }
KALMOR_OEFFNE_GEPRUEFT(__open_2)
KALMOR_OEFFNE_GEPRUEFT(__open64_2)
#undef KALMOR_OEFFNE_GEPRUEFT

#define KALMOR_OEFFNE_BEI_GEPRUEFT(NAME)                                                                      \
    extern "C" int NAME(int ordner, const char* pfad, int flags) {                                            \
        static const auto echt = da::Naechste<int (*)(int, const char*, int)>(#NAME);                        \
        if (da::Stoere(Art::Oeffnen, #NAME, da::Erzeugt(flags), true,                                        \
                       [&] { return std::string(#NAME " ") + da::Pfad_bei(ordner, pfad); })) {               \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(ordner, pfad, flags);                                                                     \
    }
KALMOR_OEFFNE_BEI_GEPRUEFT(__openat_2)
KALMOR_OEFFNE_BEI_GEPRUEFT(__openat64_2)
#undef KALMOR_OEFFNE_BEI_GEPRUEFT

#define KALMOR_FOPEN(NAME)                                                                                    \
    extern "C" FILE* NAME(const char* __restrict pfad, const char* __restrict modus) {                        \
        static const auto echt = da::Naechste<FILE* (*)(const char*, const char*)>(#NAME);                  \
        if (da::Stoere(Art::Oeffnen, #NAME, da::Schreibt(modus), true,                                       \
                       [&] { return std::string(#NAME " ") + pfad; })) {                                      \
            return nullptr;                                                                                   \
        }                                                                                                     \
        return echt(pfad, modus);                                                                             \
    }
KALMOR_FOPEN(fopen)
KALMOR_FOPEN(fopen64)
#undef KALMOR_FOPEN

extern "C" DIR* opendir(const char* pfad) {
    static const auto echt = da::Naechste<DIR* (*)(const char*)>("opendir");
    // Opening a folder creates nothing but takes a descriptor, so Emfile can hit it and Enospc
    // cannot.
    if (da::Stoere(Art::Oeffnen, "opendir", false, true, [&] { return std::string("opendir ") + pfad; })) return nullptr;
    return echt(pfad);
}
// The folder's descriptor is the caller's: a failed fdopendir leaves it open.
extern "C" DIR* fdopendir(int fd) {
    static const auto echt = da::Naechste<DIR* (*)(int)>("fdopendir");
    // Both flags are false: the stream takes over fd and needs no descriptor of its own. On
    // failure fd is not closed here, so the caller still has to close it.
    if (da::Stoere(Art::Oeffnen, "fdopendir", false, false, [&] { return "fdopendir " + da::Pfad_von(fd); })) {
        return nullptr;
    }
    return echt(fd);
}
extern "C" void* dlopen(const char* datei, int art) {
    static const auto echt = da::Naechste<void* (*)(const char*, int)>("dlopen");
    // A null name asks for a handle on the running program and opens no file, so it is passed on
    // uncounted.
    if (datei != nullptr &&
        da::Stoere(Art::Oeffnen, "dlopen", false, true, [&] { return std::string("dlopen ") + datei; })) {
        return nullptr;
    }
    return echt(datei, art);
}

// ------------------------------------------------------------- duplicates

extern "C" int dup(int fd) {
    // The text names the file behind the old descriptor, because a duplicate has no path of its
    // own. A failed call leaves the old descriptor open.
    static const auto echt = da::Naechste<int (*)(int)>("dup");
    if (da::Stoere(Art::Duplizieren, "dup", false, true, [&] { return "dup " + da::Pfad_von(fd); })) return -1;
    return echt(fd);
}
extern "C" int dup2(int fd, int neu) {
    static const auto echt = da::Naechste<int (*)(int, int)>("dup2");
    // Failing here happens before the real call, so neu keeps whatever it was open on; the real
    // dup2 would have closed that first.
    if (da::Stoere(Art::Duplizieren, "dup2", false, true, [&] { return "dup2 " + da::Pfad_von(fd); })) return -1;
    return echt(fd, neu);
}
extern "C" int dup3(int fd, int neu, int flags) {
    static const auto echt = da::Naechste<int (*)(int, int, int)>("dup3");
    if (da::Stoere(Art::Duplizieren, "dup3", false, true, [&] { return "dup3 " + da::Pfad_von(fd); })) return -1;
    return echt(fd, neu, flags);
}

// The lock commands and the duplicates are counted; the argument passes on
// as the caller gave it (an int or a pointer, one register either way).
#define KALMOR_FCNTL(NAME)                                                                                    \
    extern "C" int NAME(int fd, int befehl, ...) {                                                            \
        va_list ap;                                                                                           \
        va_start(ap, befehl);                                                                                 \
        void* arg = va_arg(ap, void*);                                                                        \
        va_end(ap);                                                                                           \
        static const auto echt = da::Naechste<int (*)(int, int, ...)>(#NAME);                                \
        if (da::Ist_Sperrbefehl(befehl) &&                                                                    \
            da::Stoere(Art::Sperren, #NAME, false, false,                                                     \
                       [&] { return std::string(#NAME " lock ") + da::Pfad_von(fd); })) {                     \
            return -1;                                                                                        \
        }                                                                                                     \
        if (da::Ist_Duplikat(befehl) &&                                                                       \
            da::Stoere(Art::Duplizieren, #NAME, false, true,                                                  \
                       [&] { return std::string(#NAME " dupfd ") + da::Pfad_von(fd); })) {                    \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(fd, befehl, arg);                                                                         \
    }
// A command is never both a lock and a duplicate, so a call is counted once at most. Other
// commands, such as F_GETFL or F_SETFD, pass uncounted in any run, even after the end under
// Stoerung::Ende.
KALMOR_FCNTL(fcntl)
KALMOR_FCNTL(fcntl64)
#undef KALMOR_FCNTL

// ------------------------------------------------------------------ reads

#define KALMOR_LIES(NAME, ...)                                                                                \
    static const auto echt = da::Naechste<ssize_t (*)(__VA_ARGS__)>(#NAME);                                  \
    if (da::Stoere(Art::Lesen, #NAME, false, false, [&] { return std::string(#NAME " ") + da::Pfad_von(fd); })) \
        return -1;

extern "C" ssize_t read(int fd, void* puffer, size_t n) {
    // The macro declares echt, which the line after it uses, and returns -1 itself when the call
    // is to fail. It expects the descriptor to be called fd, and its list must match the
    // parameters of the real function in number and order.
    KALMOR_LIES(read, int, void*, size_t)
    return echt(fd, puffer, n);
}
// Here platz is the size of the caller's buffer, which the real function checks against n; it has
// nothing to do with the platz flag of Stoere.
extern "C" ssize_t __read_chk(int fd, void* puffer, size_t n, size_t platz) {
    KALMOR_LIES(__read_chk, int, void*, size_t, size_t)
    return echt(fd, puffer, n, platz);
}
extern "C" ssize_t pread(int fd, void* puffer, size_t n, off_t stelle) {
    KALMOR_LIES(pread, int, void*, size_t, off_t)
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t pread64(int fd, void* puffer, size_t n, off64_t stelle) {
    KALMOR_LIES(pread64, int, void*, size_t, off64_t)
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t __pread_chk(int fd, void* puffer, size_t n, off_t stelle, size_t platz) {
    KALMOR_LIES(__pread_chk, int, void*, size_t, off_t, size_t)
    return echt(fd, puffer, n, stelle, platz);
}
extern "C" ssize_t __pread64_chk(int fd, void* puffer, size_t n, off64_t stelle, size_t platz) {
    KALMOR_LIES(__pread64_chk, int, void*, size_t, off64_t, size_t)
    return echt(fd, puffer, n, stelle, platz);
}
#undef KALMOR_LIES

// A failed fread returns what it read before (here nothing) and marks the
// stream, as a read error inside it does.
#define KALMOR_FREAD(NAME)                                                                                    \
    extern "C" size_t NAME(void* __restrict puffer, size_t groesse, size_t n, FILE* __restrict datei) {       \
        static const auto echt = da::Naechste<size_t (*)(void*, size_t, size_t, FILE*)>(#NAME);              \
        if (da::Stoere(Art::Lesen, #NAME, false, false,                                                       \
                       [&] { return std::string(#NAME " ") + da::Pfad_von(datei); })) {                       \
            da::Markiere_Lesefehler(datei);                                                                   \
            return 0;                                                                                         \
        }                                                                                                     \
        return echt(puffer, groesse, n, datei);                                                               \
    }
// An fread counts as one call however many reads it makes inside libc, or none when the buffer
// already holds the data. The real function is not called on a failure, so the stream keeps its
// position and its buffer.
KALMOR_FREAD(fread)
KALMOR_FREAD(fread_unlocked)
#undef KALMOR_FREAD
extern "C" size_t __fread_chk(void* __restrict puffer, size_t platz, size_t groesse, size_t n, FILE* __restrict datei) {
    static const auto echt = da::Naechste<size_t (*)(void*, size_t, size_t, size_t, FILE*)>("__fread_chk");
    if (da::Stoere(Art::Lesen, "__fread_chk", false, false, [&] { return "__fread_chk " + da::Pfad_von(datei); })) {
        // Without the mark the caller would take the 0 for the end of the file, since feof and
        // ferror are what tell the two apart.
        da::Markiere_Lesefehler(datei);
        return 0;
    }
    return echt(puffer, platz, groesse, n, datei);
}

// A failed readdir returns no entry with errno set, its end without.
extern "C" struct dirent* readdir(DIR* ordner) {
    static const auto echt = da::Naechste<struct dirent* (*)(DIR*)>("readdir");
    // A full listing of three entries takes four calls, the last of which reports the end, and
    // that one can be made to fail as well. When the call passes, Stoere leaves errno alone, so
    // the caller's errno = 0 before the loop still works.
    if (da::Stoere(Art::Lesen, "readdir", false, false, [&] { return "readdir " + da::Pfad_von(ordner); })) {
        return nullptr;
    }
    return echt(ordner);
}
extern "C" struct dirent64* readdir64(DIR* ordner) {
    static const auto echt = da::Naechste<struct dirent64* (*)(DIR*)>("readdir64");
    if (da::Stoere(Art::Lesen, "readdir64", false, false, [&] { return "readdir64 " + da::Pfad_von(ordner); })) {
        return nullptr;
    }
    return echt(ordner);
}

// Pfad_von calls this wrapper while Stoere makes a text. The call nested in that record finds
// Aktiv false and goes through, otherwise naming a descriptor would record itself without end.
extern "C" ssize_t readlink(const char* __restrict pfad, char* __restrict puffer, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(const char*, char*, size_t)>("readlink");
    if (da::Stoere(Art::Lesen, "readlink", false, false, [&] { return std::string("readlink ") + pfad; })) return -1;
    return echt(pfad, puffer, n);
}
extern "C" ssize_t __readlink_chk(const char* pfad, char* puffer, size_t n, size_t platz) {
    static const auto echt = da::Naechste<ssize_t (*)(const char*, char*, size_t, size_t)>("__readlink_chk");
    if (da::Stoere(Art::Lesen, "__readlink_chk", false, false,
                   [&] { return std::string("__readlink_chk ") + pfad; })) {
        return -1;
    }
    return echt(pfad, puffer, n, platz);
}
extern "C" ssize_t readlinkat(int ordner, const char* __restrict pfad, char* __restrict puffer, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const char*, char*, size_t)>("readlinkat");
    // The text shows the link itself, joined to its folder, and not what the link points to.
    if (da::Stoere(Art::Lesen, "readlinkat", false, false,
                   [&] { return "readlinkat " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, puffer, n);
}

// ----------------------------------------------------------------- writes

extern "C" ssize_t write(int fd, const void* puffer, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t)>("write");
    if (da::Stoere(Art::Schreiben, "write", true, false, [&] { return "write " + da::Pfad_von(fd); })) return -1;
    // Marked before the real write and whatever that returns, so a later close of this descriptor
    // counts as one that can report a full disk. The same holds for pwrite and pwrite64.
    da::Merke_Schreiben(fd);
    return echt(fd, puffer, n);
}
extern "C" ssize_t pwrite(int fd, const void* puffer, size_t n, off_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (da::Stoere(Art::Schreiben, "pwrite", true, false, [&] { return "pwrite " + da::Pfad_von(fd); })) return -1;
    da::Merke_Schreiben(fd);
    return echt(fd, puffer, n, stelle);
}
extern "C" ssize_t pwrite64(int fd, const void* puffer, size_t n, off64_t stelle) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (da::Stoere(Art::Schreiben, "pwrite64", true, false, [&] { return "pwrite64 " + da::Pfad_von(fd); })) {
        return -1;
    }
    da::Merke_Schreiben(fd);
    return echt(fd, puffer, n, stelle);
}
// The test loses no power: what a sync puts on the disk it never sees, only
// its answer. A sync that passes answers as the kernel does for a valid
// descriptor without waiting for the disk, which took most of the run's time.
extern "C" int fsync(int fd) {
    if (da::Stoere(Art::Sichern, "fsync", true, false, [&] { return "fsync " + da::Pfad_von(fd); })) return -1;
    // Gueltig leaves EBADF in errno for a descriptor that is not open, which makes the -1
    // complete. Other errors of a real sync, such as EINVAL for a pipe, do not occur here.
    return da::Gueltig(fd) ? 0 : -1;
}
extern "C" int fdatasync(int fd) {
    if (da::Stoere(Art::Sichern, "fdatasync", true, false, [&] { return "fdatasync " + da::Pfad_von(fd); })) {
        return -1;
    }
    return da::Gueltig(fd) ? 0 : -1;
}

// ----------------------------------------------------------------- closes

// A close that reports an error has still released the descriptor (Linux);
// fclose and closedir free their stream whatever they report.
extern "C" int close(int fd) {
    static const auto echt = da::Naechste<int (*)(int)>("close");
    // War_beschrieben is an argument and so runs on each close, armed or not; that keeps the set
    // free of closed numbers. The text is made within Stoere, before the real close, while /proc
    // still knows the path.
    if (da::Stoere(Art::Schliessen, "close", da::War_beschrieben(fd), false,
                   [&] { return "close " + da::Pfad_von(fd); })) {
        // The real close may set errno itself, so the error chosen by Stoere is kept across it.
        // Without the real close each failed one would leak a descriptor, and later runs would
        // meet limits that are not part of the test.
        const int fehler = errno;
        echt(fd);
        errno = fehler;
        return -1;
    }
    return echt(fd);
}
extern "C" int fclose(FILE* datei) {
    static const auto echt = da::Naechste<int (*)(FILE*)>("fclose");
    // Aktiv is asked first to spare the fcntl while disarmed, and the null check guards fileno. A
    // stream open for writing counts as needing room even if it wrote nothing, unlike a descriptor
    // in close.
    if (da::Stoere(Art::Schliessen, "fclose", da::Aktiv() && datei && da::Zum_Schreiben(::fileno(datei)), false,
                   [&] { return "fclose " + da::Pfad_von(datei); })) {
        const int fehler = errno;
        // Flushes what is still in the buffer and frees the stream, so after a failure made here
        // the data may be in the file all the same. The caller must not use the stream again.
        echt(datei);
        errno = fehler;
        return EOF;
    }
    return echt(datei);
}
extern "C" int closedir(DIR* ordner) {
    static const auto echt = da::Naechste<int (*)(DIR*)>("closedir");
    // No platz flag: a folder stream has nothing left to write. As with close, the stream is freed
    // by the real call and the error put back after it.
    if (da::Stoere(Art::Schliessen, "closedir", false, false, [&] { return "closedir " + da::Pfad_von(ordner); })) {
        const int fehler = errno;
        echt(ordner);
        errno = fehler;
        return -1;
    }
    return echt(ordner);
}

// ------------------------------------------------- renames, links, removals

extern "C" int rename(const char* von, const char* nach) {
    static const auto echt = da::Naechste<int (*)(const char*, const char*)>("rename");
    // A rename may need room for the new entry in the target folder, hence the platz flag. When it
    // is made to fail the real call is left out, so both names stay as they were.
    if (da::Stoere(Art::Umbenennen, "rename", true, false,
                   [&] { return std::string("rename ") + von + " -> " + nach; })) {
        return -1;
    }
    return echt(von, nach);
}
extern "C" int renameat(int vo, const char* von, int no, const char* nach) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*)>("renameat");
    if (da::Stoere(Art::Umbenennen, "renameat", true, false,
                   [&] { return "renameat " + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach); })) {
        return -1;
    }
    return echt(vo, von, no, nach);
}
extern "C" int renameat2(int vo, const char* von, int no, const char* nach, unsigned int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (da::Stoere(Art::Umbenennen, "renameat2", true, false, [&] {
            // An exchange keeps both files while a plain rename replaces the target, so the text
            // tells them apart, as in "renameat2 exchange /a/x -> /a/y". Other flags, such as
            // RENAME_NOREPLACE, are not shown.
            const char* art = (flags & RENAME_EXCHANGE) ? "renameat2 exchange " : "renameat2 ";
            return art + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach);
        })) {
        return -1;
    }
    return echt(vo, von, no, nach, flags);
}
extern "C" int link(const char* von, const char* nach) {
    static const auto echt = da::Naechste<int (*)(const char*, const char*)>("link");
    // A new link adds an entry to a folder and can need room for it, as a rename can.
    if (da::Stoere(Art::Verknuepfen, "link", true, false,
                   [&] { return std::string("link ") + von + " -> " + nach; })) {
        return -1;
    }
    return echt(von, nach);
}
extern "C" int linkat(int vo, const char* von, int no, const char* nach, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (da::Stoere(Art::Verknuepfen, "linkat", true, false,
                   [&] { return "linkat " + da::Pfad_bei(vo, von) + " -> " + da::Pfad_bei(no, nach); })) {
        return -1;
    }
    return echt(vo, von, no, nach, flags);
}
extern "C" int unlink(const char* pfad) {
    static const auto echt = da::Naechste<int (*)(const char*)>("unlink");
    // Removing a file asks for no room, so unlink still works under Voll, and a program that
    // tidies up after ENOSPC can do so. Under Ende it fails like the rest, and what lay on the
    // disk stays.
    if (da::Stoere(Art::Entfernen, "unlink", false, false, [&] { return std::string("unlink ") + pfad; })) return -1;
    return echt(pfad);
}
extern "C" int unlinkat(int ordner, const char* pfad, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int)>("unlinkat");
    // Covers folders as well, which unlinkat removes with AT_REMOVEDIR; the text does not tell the
    // two apart.
    if (da::Stoere(Art::Entfernen, "unlinkat", false, false,
                   [&] { return "unlinkat " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, flags);
}

// ----------------------------------------------------------------- status

#define KALMOR_STAT(NAME, STRUKTUR)                                                                           \
    extern "C" int NAME(const char* __restrict pfad, struct STRUKTUR* __restrict st) {                        \
        static const auto echt = da::Naechste<int (*)(const char*, struct STRUKTUR*)>(#NAME);                \
        if (da::Stoere(Art::Status, #NAME, false, false, [&] { return std::string(#NAME " ") + pfad; })) {   \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, st);                                                                                \
    }
// The first argument names the function and the second the structure. In the first line both are
// stat, which C++ allows as long as the type is written with struct in front, as the macro does.
KALMOR_STAT(stat, stat)
KALMOR_STAT(stat64, stat64)
KALMOR_STAT(lstat, stat)
KALMOR_STAT(lstat64, stat64)
#undef KALMOR_STAT

#define KALMOR_FSTAT(NAME, STRUKTUR)                                                                          \
    extern "C" int NAME(int fd, struct STRUKTUR* st) {                                                        \
        static const auto echt = da::Naechste<int (*)(int, struct STRUKTUR*)>(#NAME);                        \
        if (da::Stoere(Art::Status, #NAME, false, false,                                                     \
                       [&] { return std::string(#NAME " ") + da::Pfad_von(fd); })) {                          \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(fd, st);                                                                                  \
    }
KALMOR_FSTAT(fstat, stat)
KALMOR_FSTAT(fstat64, stat64)
#undef KALMOR_FSTAT

#define KALMOR_FSTATAT(NAME, STRUKTUR)                                                                        \
    extern "C" int NAME(int ordner, const char* __restrict pfad, struct STRUKTUR* __restrict st, int flags) { \
        static const auto echt = da::Naechste<int (*)(int, const char*, struct STRUKTUR*, int)>(#NAME);      \
        if (da::Stoere(Art::Status, #NAME, false, false,                                                     \
                       [&] { return std::string(#NAME " ") + da::Pfad_bei(ordner, pfad); })) {                \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(ordner, pfad, st, flags);                                                                 \
    }
KALMOR_FSTATAT(fstatat, stat)
KALMOR_FSTATAT(fstatat64, stat64)
#undef KALMOR_FSTATAT

extern "C" int statx(int ordner, const char* __restrict pfad, int flags, unsigned int maske,
                     struct statx* __restrict st) {
    // An empty path with AT_EMPTY_PATH asks about the descriptor itself; the text then ends in a
    // slash, for instance "statx /tmp/a/".
    static const auto echt = da::Naechste<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    if (da::Stoere(Art::Status, "statx", false, false, [&] { return "statx " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, flags, maske, st);
}
extern "C" int access(const char* pfad, int art) {
    static const auto echt = da::Naechste<int (*)(const char*, int)>("access");
    // The caller sees -1 with EIO where it may expect just ENOENT or EACCES, so code that takes
    // any failure for "not there" shows up in such a run.
    if (da::Stoere(Art::Status, "access", false, false, [&] { return std::string("access ") + pfad; })) return -1;
    return echt(pfad, art);
}
extern "C" int faccessat(int ordner, const char* pfad, int art, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, int, int)>("faccessat");
    if (da::Stoere(Art::Status, "faccessat", false, false,
                   [&] { return "faccessat " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, art, flags);
}
// A -1 from the real function with errno unchanged means that there is no limit, and with errno
// set an error. That is why a call let through must keep the caller's errno, and why one that
// fails has it set.
extern "C" long pathconf(const char* pfad, int name) {
    static const auto echt = da::Naechste<long (*)(const char*, int)>("pathconf");
    if (da::Stoere(Art::Status, "pathconf", false, false, [&] { return std::string("pathconf ") + pfad; })) return -1;
    return echt(pfad, name);
}
extern "C" long fpathconf(int fd, int name) {
    static const auto echt = da::Naechste<long (*)(int, int)>("fpathconf");
    if (da::Stoere(Art::Status, "fpathconf", false, false, [&] { return "fpathconf " + da::Pfad_von(fd); })) {
        return -1;
    }
    return echt(fd, name);
}

// STELLE is both the type of the offset and that of the result; the two names differ in it. The
// position of the descriptor is unchanged when the call is made to fail, as the real lseek is not
// reached.
#define KALMOR_LSEEK(NAME, STELLE)                                                                            \
    extern "C" STELLE NAME(int fd, STELLE stelle, int woher) {                                                \
        static const auto echt = da::Naechste<STELLE (*)(int, STELLE, int)>(#NAME);                          \
        if (da::Stoere(Art::Positionieren, #NAME, false, false,                                              \
                       [&] { return std::string(#NAME " ") + da::Pfad_von(fd); })) {                          \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(fd, stelle, woher);                                                                       \
    }
KALMOR_LSEEK(lseek, off_t)
KALMOR_LSEEK(lseek64, off64_t)
#undef KALMOR_LSEEK

// ------------------------------------------------------ attributes, rights

extern "C" ssize_t fgetxattr(int fd, const char* name, void* wert, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    if (da::Stoere(Art::Attribute, "fgetxattr", false, false, [&] { return "fgetxattr " + da::Pfad_von(fd); })) {
        return -1;
    }
    return echt(fd, name, wert, n);
}
// Reading the list needs no room on the disk, so Enospc and Voll pass it by.
extern "C" ssize_t flistxattr(int fd, char* liste, size_t n) {
    static const auto echt = da::Naechste<ssize_t (*)(int, char*, size_t)>("flistxattr");
    if (da::Stoere(Art::Attribute, "flistxattr", false, false, [&] { return "flistxattr " + da::Pfad_von(fd); })) {
        return -1;
    }
    return echt(fd, liste, n);
}
extern "C" int fsetxattr(int fd, const char* name, const void* wert, size_t n, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    // Setting an attribute stores data and so carries the platz flag, in contrast to reading,
    // listing and removing. The text names the file but not the attribute.
    if (da::Stoere(Art::Attribute, "fsetxattr", true, false, [&] { return "fsetxattr " + da::Pfad_von(fd); })) {
        return -1;
    }
    return echt(fd, name, wert, n, flags);
}
extern "C" int fremovexattr(int fd, const char* name) {
    static const auto echt = da::Naechste<int (*)(int, const char*)>("fremovexattr");
    if (da::Stoere(Art::Attribute, "fremovexattr", false, false,
                   [&] { return "fremovexattr " + da::Pfad_von(fd); })) {
        return -1;
    }
    return echt(fd, name);
}

// The variants by path of the attribute functions, in four macros for the four signatures: read,
// list, set and remove. Those with an l in front act on a symbolic link itself, those without
// follow it; the text is the path as given in either case.
#define KALMOR_XATTR_LIES(NAME)                                                                               \
    extern "C" ssize_t NAME(const char* pfad, const char* name, void* wert, size_t n) {                      \
        static const auto echt = da::Naechste<ssize_t (*)(const char*, const char*, void*, size_t)>(#NAME);  \
        if (da::Stoere(Art::Attribute, #NAME, false, false, [&] { return std::string(#NAME " ") + pfad; })) { \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, name, wert, n);                                                                     \
    }
KALMOR_XATTR_LIES(getxattr)
KALMOR_XATTR_LIES(lgetxattr)
#undef KALMOR_XATTR_LIES
#define KALMOR_XATTR_LISTE(NAME)                                                                              \
    extern "C" ssize_t NAME(const char* pfad, char* liste, size_t n) {                                        \
        static const auto echt = da::Naechste<ssize_t (*)(const char*, char*, size_t)>(#NAME);               \
        if (da::Stoere(Art::Attribute, #NAME, false, false, [&] { return std::string(#NAME " ") + pfad; })) { \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, liste, n);                                                                          \
    }
KALMOR_XATTR_LISTE(listxattr)
KALMOR_XATTR_LISTE(llistxattr)
#undef KALMOR_XATTR_LISTE
#define KALMOR_XATTR_SETZE(NAME)                                                                              \
    extern "C" int NAME(const char* pfad, const char* name, const void* wert, size_t n, int flags) {         \
        static const auto echt =                                                                              \
            da::Naechste<int (*)(const char*, const char*, const void*, size_t, int)>(#NAME);                 \
        if (da::Stoere(Art::Attribute, #NAME, true, false, [&] { return std::string(#NAME " ") + pfad; })) {  \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, name, wert, n, flags);                                                              \
    }
KALMOR_XATTR_SETZE(setxattr)
KALMOR_XATTR_SETZE(lsetxattr)
#undef KALMOR_XATTR_SETZE
#define KALMOR_XATTR_ENTFERNE(NAME)                                                                           \
    extern "C" int NAME(const char* pfad, const char* name) {                                                 \
        static const auto echt = da::Naechste<int (*)(const char*, const char*)>(#NAME);                     \
        if (da::Stoere(Art::Attribute, #NAME, false, false, [&] { return std::string(#NAME " ") + pfad; })) { \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, name);                                                                              \
    }
KALMOR_XATTR_ENTFERNE(removexattr)
KALMOR_XATTR_ENTFERNE(lremovexattr)
#undef KALMOR_XATTR_ENTFERNE

extern "C" int fchmod(int fd, mode_t modus) {
    static const auto echt = da::Naechste<int (*)(int, mode_t)>("fchmod");
    if (da::Stoere(Art::Rechte, "fchmod", false, false, [&] { return "fchmod " + da::Pfad_von(fd); })) return -1;
    return echt(fd, modus);
}
extern "C" int chmod(const char* pfad, mode_t modus) {
    static const auto echt = da::Naechste<int (*)(const char*, mode_t)>("chmod");
    if (da::Stoere(Art::Rechte, "chmod", false, false, [&] { return std::string("chmod ") + pfad; })) return -1;
    return echt(pfad, modus);
}
extern "C" int fchmodat(int ordner, const char* pfad, mode_t modus, int flags) {
    // glibc's fchmodat takes the flags argument, which the bare system call of that name does not
    // have, so it is passed on to the library function.
    static const auto echt = da::Naechste<int (*)(int, const char*, mode_t, int)>("fchmodat");
    if (da::Stoere(Art::Rechte, "fchmodat", false, false,
                   [&] { return "fchmodat " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, modus, flags);
}
extern "C" int fchown(int fd, uid_t besitzer, gid_t gruppe) {
    static const auto echt = da::Naechste<int (*)(int, uid_t, gid_t)>("fchown");
    if (da::Stoere(Art::Rechte, "fchown", false, false, [&] { return "fchown " + da::Pfad_von(fd); })) return -1;
    return echt(fd, besitzer, gruppe);
}
// One macro serves chown and lchown, whose signatures are the same; they differ in whether a
// symbolic link is followed.
#define KALMOR_CHOWN(NAME)                                                                                    \
    extern "C" int NAME(const char* pfad, uid_t besitzer, gid_t gruppe) {                                     \
        static const auto echt = da::Naechste<int (*)(const char*, uid_t, gid_t)>(#NAME);                    \
        if (da::Stoere(Art::Rechte, #NAME, false, false, [&] { return std::string(#NAME " ") + pfad; })) {   \
            return -1;                                                                                        \
        }                                                                                                     \
        return echt(pfad, besitzer, gruppe);                                                                  \
    }
KALMOR_CHOWN(chown)
KALMOR_CHOWN(lchown)
#undef KALMOR_CHOWN
extern "C" int fchownat(int ordner, const char* pfad, uid_t besitzer, gid_t gruppe, int flags) {
    static const auto echt = da::Naechste<int (*)(int, const char*, uid_t, gid_t, int)>("fchownat");
    // With AT_EMPTY_PATH and an empty path this changes the owner of the descriptor's own file,
    // and the text is that file's path with a slash at the end.
    if (da::Stoere(Art::Rechte, "fchownat", false, false,
                   [&] { return "fchownat " + da::Pfad_bei(ordner, pfad); })) {
        return -1;
    }
    return echt(ordner, pfad, besitzer, gruppe, flags);
}

// ------------------------------------------------------------------ locks

extern "C" int flock(int fd, int art) {
    static const auto echt = da::Naechste<int (*)(int, int)>("flock");
    if (da::Stoere(Art::Sperren, "flock", false, false, [&] { return "flock " + da::Pfad_von(fd); })) return -1;
    return echt(fd, art);
}
