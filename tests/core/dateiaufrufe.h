// One seam for the file-system calls of a step under test: wrappers of the
// libc calls (dateiaufrufe.cpp, linked into the test program, so that they
// take precedence over libc's and the sanitizer's; each passes on to the next
// definition through dlsym(RTLD_NEXT)). While armed they count the calls of
// the kinds below and make the N-th that can fail so fail (errno EIO, ENOSPC or
// EMFILE), or end the process there (_exit, for a forked child). Disarmed they
// only pass the call on: the test's own looks are never counted.
#pragma once

#include <string>
#include <vector>

namespace kalmor::dateiaufrufe {

// The kinds of call counted.
enum class Art {
    Oeffnen,      // open, openat, fopen (and their 64 variants)
    Lesen,        // read, pread
    Schreiben,    // write, pwrite
    Sichern,      // fsync, fdatasync
    Schliessen,   // close
    Umbenennen,   // rename, renameat, renameat2 (also the exchange)
    Verknuepfen,  // link, linkat
    Entfernen,    // unlink, unlinkat
    Status,       // stat, lstat, fstat, fstatat, statx
    Sperren,      // flock, and the lock commands of fcntl
};

// What the armed seam does at the N-th call that can fail so.
enum class Stoerung {
    Zaehlen,  // nothing: counts only
    Eio,      // errno EIO, at every kind of call
    Enospc,   // errno ENOSPC, where the kernel can give it: creating opens, writes, syncs, close, renames, links
    Emfile,   // errno EMFILE, where a descriptor is made: the opens
    Ende,     // _exit(kEnde_Code) before the call, as a kill there
};
inline constexpr int kEnde_Code = 86;

// One counted call: its kind, the libc name and the path or descriptor it acts on.
struct Aufruf {
    Art art;
    std::string text;      // e.g. "renameat2 exchange /tmp/x/w.dat.kalmor.abc.tmp -> /tmp/x/w.dat"
    bool erzeugt = false;  // an open that may create the file (ENOSPC can answer it)
};

// Whether the fault hits calls of this kind (an open with O_CREAT for ENOSPC).
bool Trifft(Stoerung s, Art art, bool erzeugt = false);

// Arms the seam: from now on calls are counted, and the n-th call that the
// fault hits (from 1) fails or ends the process; n = 0 only counts.
void Schaerfe(Stoerung s, long n);
// Disarms it and returns the calls counted while armed (all kinds, in order).
std::vector<Aufruf> Entschaerfe();
// The call that was made to fail since the last arming; empty when the step
// did not reach it.
const std::string& Gestoerter_Aufruf();

// Armed for the life of the object.
class Scharf {
public:
    Scharf(Stoerung s, long n) { Schaerfe(s, n); }
    ~Scharf() { Entschaerfe(); }
    Scharf(const Scharf&) = delete;
    Scharf& operator=(const Scharf&) = delete;
};

}  // namespace kalmor::dateiaufrufe
