// One seam for the file-system calls of a step under test: wrappers of the
// libc calls (dateiaufrufe.cpp, linked into the test program, so that they
// take precedence over libc's and the sanitizer's; each passes on to the next
// definition through dlsym(RTLD_NEXT)). While armed they count the calls and
// make the N-th that can fail so fail (errno EIO, ENOSPC or EMFILE), or end
// the run there. Disarmed they only pass the call on: the test's own looks
// are never counted.
//
// Why wrappers of the calls the core names, not a filter of the system calls
// (seccomp, ptrace): a filter needs a second thread or process to answer each
// call, sees the sanitizer's and the allocator's own calls beside the core's,
// and cannot tell which call of the core a system call serves. A wrapper sees
// exactly what the core asks of libc, by name. What it cannot see is a libc
// call made inside libc (fopen's open, fread's read, readdir's getdents,
// closedir's close): so the entries the core calls are wrapped themselves,
// and the test checks, against the symbols the core library imports, that
// every file-system entry it names is one of them (Gesehene_Namen).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalmor::dateiaufrufe {

// The kinds of call counted.
enum class Art {
    Oeffnen,        // open, openat, fopen, opendir, fdopendir, dlopen (and their 64 and checked variants)
    Duplizieren,    // fcntl F_DUPFD and F_DUPFD_CLOEXEC, dup, dup2, dup3
    Lesen,          // read, pread, fread, readdir, readlink (and variants)
    Schreiben,      // write, pwrite
    Sichern,        // fsync, fdatasync
    Schliessen,     // close, fclose, closedir
    Umbenennen,     // rename, renameat, renameat2 (also the exchange)
    Verknuepfen,    // link, linkat
    Entfernen,      // unlink, unlinkat
    Status,         // stat, lstat, fstat, fstatat, statx, access, faccessat, pathconf
    Positionieren,  // lseek
    Attribute,      // fgetxattr, flistxattr, fsetxattr, fremovexattr
    Rechte,         // fchmod, fchown
    Sperren,        // flock, and the lock commands of fcntl
};

// What the armed seam does at the N-th call that the fault hits.
enum class Stoerung {
    Zaehlen,  // nothing: counts only
    Eio,      // errno EIO, at every kind of call
    Enospc,   // errno ENOSPC, where the kernel can give it (`platz` below)
    Emfile,   // errno EMFILE, where a descriptor is made (`deskriptor` below)
    Voll,     // ENOSPC at the N-th such call and at every later one: the disk stays full until disarmed
    Ende,     // the run ends there: no call from the N-th on reaches the kernel (below)
};

// The end of the run at a call is played in the process itself: from the
// N-th call on every call fails with EIO, and a close only releases its
// descriptor (as the kernel releases every descriptor of a process it ends),
// until the seam is disarmed. Nothing the run does after that call reaches
// the folder, so it holds what a kill at that call leaves; the test drops
// the run's objects while the seam is still armed and then looks. A fork per
// case would cost more than the case itself under the address sanitizer,
// whose fork handler touches every page of its stack depot.

// One counted call.
struct Aufruf {
    Art art;
    std::string name;         // the libc entry, e.g. "renameat2"
    std::string text;         // e.g. "renameat2 exchange /tmp/x/w.dat.kalmor.abc.tmp -> /tmp/x/w.dat"
    bool platz = false;       // the kernel can answer it with ENOSPC (a creating open, a write, a sync,
                              // the close of a descriptor written through, a rename, a link, a new attribute)
    bool deskriptor = false;  // it makes a descriptor (EMFILE can answer it)
};

// Whether the fault hits this call.
bool Trifft(Stoerung s, const Aufruf& a);

// Arms the seam: from now on calls are counted, and the n-th call that the
// fault hits (from 1) fails or ends the run; n = 0 only counts. Only while
// counting (Stoerung::Zaehlen) are the calls kept with their texts.
void Schaerfe(Stoerung s, long n);
// Disarms it and returns the calls kept while armed (all kinds, in order).
std::vector<Aufruf> Entschaerfe();
// The call that was made to fail (or at which the run ended) since the last
// arming, as its text; empty when the step did not reach it.
const std::string& Gestoerter_Aufruf();
// Called once at the call where the run ends (Stoerung::Ende), before that
// call fails: what the run showed until then the user saw.
void Bei_Ende(std::function<void()> melden);
// The libc entries the seam wraps.
const std::vector<std::string_view>& Gesehene_Namen();

// Armed for the life of the object.
class Scharf {
public:
    Scharf(Stoerung s, long n) { Schaerfe(s, n); }
    ~Scharf() { Entschaerfe(); }
    Scharf(const Scharf&) = delete;
    Scharf& operator=(const Scharf&) = delete;
};

}  // namespace kalmor::dateiaufrufe
