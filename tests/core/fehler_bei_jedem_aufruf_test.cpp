// Faults at every file-system call of the steps that keep a session, as
// SQLite tests its I/O errors. Each step runs as the user's action runs it in
// the program, to its end:
//  - the part switch (the part's write-back, then the next part loaded from
//    the copy it wrote, a load that fails ending the open through the close
//    as the window ends it), and the keeper's first one beside an earlier run's
//    left copies, their twins and a leftover that holds the file's bytes;
//  - the open of another file (the part's write-back, the close, the other
//    file read), and the same beside an earlier session's backup, its twin
//    and a backup that holds what the close writes;
//  - the program's end.
// The N-th call of the step fails with EIO, ENOSPC or EMFILE (only where the
// kernel can give that errno), the disk is full from the N-th call on, or the
// run ends there, for every N the step reaches (sampled where it reaches
// many). Where the run goes on, the user goes on as a user would (the same
// action again, then the open of another file), the Nein of every question
// being its default; then the next session opens the file, switches the part
// and opens another file, and the folder is checked:
// The session changes part A's title line 2, title line 1 and A's plan scale
// (the last two only the close writes: no copy holds them).
//  - nothing the user changed went without a word: right after the step the
//    change is in the file or in a file a box named, or the program still
//    has the file open with the change; and after the next session it is in
//    the file or in a file a box named that still holds it (after an end of
//    the run: where it was in a file); so are an earlier session's data;
//  - the files of other writers beside it are as they were;
//  - every sentence of every box is true of the folder right after its run
//    (a file named as holding the session's data holds all three changes);
//  - every file the program wrote or moved has at most the permission bits
//    of the file the session read, group bits only with its group, and no
//    descriptor outlives the run.
// The file read is 0600, and in a second row 0640 of a group of its own.
// A failure prints the seed, row, step, fault, N and the call that failed;
// a known one stands in Erwartete_Fehler by step, call and sentence.
// KALMOR_FEHLER_SEED sets the seed of the sampling, KALMOR_FEHLER_ALLE=1
// runs every N, KALMOR_FEHLER_NUR="Schliessen EIO" one step (and fault),
// KALMOR_FEHLER_RECHTE=0640 one row, KALMOR_FEHLER_ZEIGE="Schliessen EIO 12"
// shows the folder and boxes of one case, KALMOR_FEHLER_AUFRUFE=1 lists the
// calls of each step.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dateiaufrufe.h"
#include "dateibytes.h"
#include "oeffne.h"
#include "kalmor/dateizugriff.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/pruefsumme.h"
#include "kalmor/rechte.h"
#include "kalmor/verwaiste_dateien.h"
#include "kalmor/schreiben.h"
#include "kalmor/sicheres_schreiben.h"

// The checked variants a build with _FORTIFY_SOURCE calls, declared by the
// C library's headers only in such a build.
extern "C" {
int __open_2(const char*, int);
int __open64_2(const char*, int);
int __openat_2(int, const char*, int);
int __openat64_2(int, const char*, int);
ssize_t __read_chk(int, void*, size_t, size_t);
ssize_t __pread_chk(int, void*, size_t, off_t, size_t);
ssize_t __pread64_chk(int, void*, size_t, off64_t, size_t);
size_t __fread_chk(void*, size_t, size_t, size_t, FILE*);
ssize_t __readlink_chk(const char*, char*, size_t, size_t);
}

namespace kalmor {
namespace {

namespace fs = std::filesystem;
namespace da = dateiaufrufe;
using fakes::Testkern;

// ------------------------------------------------------------ the table

enum class Schritt { Netzteilwechsel, Bewahrer, Schliessen, Aufraeumen, Programmende };
constexpr Schritt kSchritte[] = {Schritt::Netzteilwechsel, Schritt::Bewahrer, Schritt::Schliessen,
                                 Schritt::Aufraeumen, Schritt::Programmende};
constexpr da::Stoerung kStoerungen[] = {da::Stoerung::Eio, da::Stoerung::Enospc, da::Stoerung::Emfile,
                                        da::Stoerung::Voll, da::Stoerung::Ende};

const char* Name(Schritt s) {
    switch (s) {
    case Schritt::Netzteilwechsel: return "Netzteilwechsel";
    case Schritt::Bewahrer: return "Bewahrer";
    case Schritt::Schliessen: return "Schliessen";
    case Schritt::Aufraeumen: return "Aufraeumen";
    case Schritt::Programmende: return "Programmende";
    }
    return "?";
}
const char* Name(da::Stoerung s) {
    switch (s) {
    case da::Stoerung::Zaehlen: return "zaehlen";
    case da::Stoerung::Eio: return "EIO";
    case da::Stoerung::Enospc: return "ENOSPC";
    case da::Stoerung::Emfile: return "EMFILE";
    case da::Stoerung::Voll: return "voll";
    case da::Stoerung::Ende: return "Ende";
    }
    return "?";
}

// The rights of the file the session reads.
struct Rechtezeile {
    const char* name;
    mode_t modus;
    bool eigene_gruppe;  // a group other than the one new files get
};
constexpr Rechtezeile kRechtezeilen[] = {{"0600", 0600, false}, {"0640", 0640, true}};

// A group other than the process's own for the file of the 0640 row: any
// group where the test runs as root (it may give any), else one the user is
// in beside the primary one, else the primary one.
gid_t Gruppe_der_Datei(const Rechtezeile& r) {
    if (!r.eigene_gruppe) return ::getegid();
    if (::geteuid() == 0) return 4242;
    std::vector<gid_t> gruppen(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int n = ::getgroups(static_cast<int>(gruppen.size()), gruppen.data());
    for (int i = 0; i < n; ++i) {
        if (gruppen[static_cast<std::size_t>(i)] != ::getegid()) return gruppen[static_cast<std::size_t>(i)];
    }
    return ::getegid();
}

// What broke.
enum class Invariante {
    Aenderung,      // the session's (or an earlier one's) change is in no file that holds it where a box said
    Fremde_Datei,   // a file of another writer changed or gone
    Meldung,        // a sentence of a box untrue of the folder
    Rechte,         // a file the program wrote with more rights than the file read
    Deskriptoren,   // a descriptor left open after the run
    Folgesitzung,   // the run could not end its session once the fault was gone, or the next could not run
};
const char* Name(Invariante i) {
    switch (i) {
    case Invariante::Aenderung: return "Aenderung";
    case Invariante::Fremde_Datei: return "Fremde_Datei";
    case Invariante::Meldung: return "Meldung";
    case Invariante::Rechte: return "Rechte";
    case Invariante::Deskriptoren: return "Deskriptoren";
    case Invariante::Folgesitzung: return "Folgesitzung";
    }
    return "?";
}

struct Verstoss {
    const char* zeile;  // the rights row
    Schritt schritt;
    da::Stoerung stoerung;
    long n;
    std::string aufruf;  // the call that failed, without the folder
    Invariante invariante;
    std::string was;
};

// ------------------------------------------------------ known failures

// Failures known today, each by its step, its faults, the call that failed
// (patterns of its text without the folder, as fnmatch reads them, "|"
// between alternatives: "lstat w.dat|stat w.dat", "read w.dat.kalmor.*.tmp"),
// N (numbers and ranges, "60,63-64", or "*" for any N at which such a call
// fails; every N given must show the failure) and the
// sentence of the report it shows; a line goes when its cause is fixed (the
// test then fails, saying the line matched nothing).
struct Erwartet {
    Schritt schritt;
    std::vector<da::Stoerung> stoerungen;
    const char* aufruf;
    const char* n;
    Invariante invariante;
    const char* satz;
    const char* grund;
};
const std::vector<Erwartet>& Erwartete_Fehler() {
    using enum Schritt;
    using enum Invariante;
    constexpr auto Ende = da::Stoerung::Ende;
    static const std::vector<Erwartet> liste = {
        // A run ended between the keeper's move of a left copy to a session
        // name and its box (the removals of the twins in between) leaves the
        // earlier session's data under a name no box named
        // (aufbewahrung.cpp: Fuehre_aus; netzteil_schreiben.cpp: Sichere_alte_Kopien).
        {Bewahrer, {Ende}, "*", "96-126", Aenderung, "(S2) are in no file a box named",
         "a kept file whose box was never shown"},
    };
    return liste;
}

bool Enthaelt(std::string_view text, std::string_view teil) { return text.find(teil) != std::string_view::npos; }

// N against "*", or numbers and ranges with commas between them ("60,63-64").
bool N_passt(const char* muster, long n) {
    if (std::string_view(muster) == "*") return true;
    std::istringstream liste(muster);
    for (std::string m; std::getline(liste, m, ',');) {
        const auto strich = m.find('-');
        if (strich == std::string::npos ? std::stol(m) == n
                                        : std::stol(m.substr(0, strich)) <= n && n <= std::stol(m.substr(strich + 1))) {
            return true;
        }
    }
    return false;
}

// One case tried: its step, fault, N and the call that failed.
struct Fall {
    Schritt schritt;
    da::Stoerung stoerung;
    long n;
    std::string aufruf;
};

// Whether the line speaks of the case (its step, fault, call and N).
bool Betrifft(const Erwartet& e, const Fall& f) {
    bool aufruf = false;
    std::istringstream muster(e.aufruf);
    for (std::string m; std::getline(muster, m, '|');) aufruf = aufruf || ::fnmatch(m.c_str(), f.aufruf.c_str(), 0) == 0;
    return e.schritt == f.schritt &&
           std::find(e.stoerungen.begin(), e.stoerungen.end(), f.stoerung) != e.stoerungen.end() && aufruf &&
           N_passt(e.n, f.n);
}

bool Passt(const Erwartet& e, const Verstoss& v) {
    return e.invariante == v.invariante && Betrifft(e, {v.schritt, v.stoerung, v.n, v.aufruf}) && Enthaelt(v.was, e.satz);
}

// ------------------------------------------------------------ the folder

// A result file of two parts; `titel2` is part A's title line 2, the mark of
// the session whose data it holds (all marks are two characters, so that
// every such file has the size of every other and the keeper sums them).
std::string Ergebnisdatei(const std::string& titel2) {
    return Crlf({"VerfahrenLegende erste", "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A", "Titel2 " + titel2,
                 "Ma\xDF" "stabGrundriss 2500", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"", "Netzteil B",
                 "Titel2 TB", "Ma\xDF" "stabGrundriss 2500", "Punktsignatur 4512100.000 5712100.000 1 0 1 \"P2\""});
}
std::string Marke(const std::string& sitzung) { return "\r\nTitel2 " + sitzung + "\r\n"; }
// What the run's session changes besides part A's title line 2, which only
// the close writes (no copy holds them): title line 1 and part A's plan
// scale, of the lengths the file has, so that every file of a session keeps
// the size of every other.
constexpr const char* kTitel1_der_Sitzung = "Osten";
constexpr const char* kTitel1_geschrieben = "VerfahrenLegende Osten\r\n";
constexpr double kGrundriss_der_Sitzung = 2000;
constexpr const char* kGrundriss_Zeile = "Ma\xDF" "stabGrundriss 2000";
// Whether the bytes hold a session's data: its mark, and for the run's
// session also what only the close writes.
bool Haelt(std::string_view bytes, const std::string& sitzung);
constexpr const char* kGelesen = "T0";    // what the file holds of part A's title when the run opens it
constexpr const char* kSitzung = "S1";    // the change of the run under the fault
constexpr const char* kFruehere = "S0";   // an earlier session's, left twice beside the file
constexpr const char* kZweite = "S2";     // another earlier session's, left once
constexpr const char* kLaufendes = "S9";  // a copy of another program that still runs
constexpr const char* kAndere = "v.dat";  // the other file the user opens

bool Haelt(std::string_view bytes, const std::string& sitzung) {
    if (!Enthaelt(bytes, Marke(sitzung))) return false;
    if (sitzung != kSitzung) return true;
    // Part A's plan scale stands in A's block, before part B's.
    const auto a = bytes.find("\r\nNetzteil A\r\n");
    const auto b = bytes.find("\r\nNetzteil B\r\n");
    return Enthaelt(bytes, kTitel1_geschrieben) && a != std::string_view::npos && b != std::string_view::npos &&
           a < b && Enthaelt(bytes.substr(a, b - a), kGrundriss_Zeile);
}

struct Datei {
    std::string bytes;
    mode_t modus = 0;
    gid_t gruppe = 0;
    ino_t inode = 0;
};
using Stand = std::map<std::string, Datei>;  // name -> file

Stand Schnappschuss(const fs::path& ordner) {
    Stand s;
    for (const std::string& n : Namen(ordner)) {
        struct stat st {};
        if (::lstat((ordner / n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        s[n] = {Lies_Bytes(ordner / n), static_cast<mode_t>(st.st_mode & 07777), st.st_gid, st.st_ino};
    }
    return s;
}

std::string Oktal(mode_t modus) {
    std::ostringstream s;
    s << std::oct << std::setw(4) << std::setfill('0') << static_cast<unsigned>(modus);
    return s.str();
}

int Offene_Deskriptoren() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The folder of one case: the user's file, another program's file at a name
// beside it, a copy of another program that still runs (locked, as a program
// holds the copies it wrote) and the other file the user opens; for the
// keeper an earlier run's left copies (readable by others, as an earlier
// build wrote them), one with a twin already kept, and a kept session that
// holds what the file holds; for the cleanup after the close (laid by
// Lege_Reste_der_Sitzung once the session runs) an earlier session's backup,
// its twin, and a backup that holds what the close writes.
class Ordner {
public:
    Ordner(const fs::path& pfad, Schritt schritt, const Rechtezeile& rechte) : pfad_(pfad) {
        fs::remove_all(pfad_);
        fs::create_directories(pfad_);
        datei_ = pfad_ / "w.dat";
        Lege("w.dat", Ergebnisdatei(kGelesen), rechte.modus);
        if (::chown(datei_.c_str(), static_cast<uid_t>(-1), Gruppe_der_Datei(rechte)) != 0) ADD_FAILURE() << "chown";
        fremde_ = {"w.dat~", fs::path(Kopienname(datei_.string(), 1, Eigene_Endung())).filename().string(), kAndere};
        Lege(fremde_[0], "Sicherung eines Editors\n", 0644);
        Lege(fremde_[1], Ergebnisdatei(kLaufendes), 0600);
        Lege(kAndere, Ergebnisdatei("V0"), 0600);
        sperre_ = ::open((pfad_ / fremde_[1]).c_str(), O_RDONLY | O_CLOEXEC);
        ::flock(sperre_, LOCK_SH);
        if (schritt == Schritt::Bewahrer) {
            Lege(Name_von(Kopienname(datei_.string(), 1)), Ergebnisdatei(kFruehere), 0644);
            Lege(Name_von(Sitzungsname(datei_.string())), Ergebnisdatei(kFruehere), 0600);
            Lege(Name_von(Kopienname(datei_.string(), 2)), Ergebnisdatei(kZweite), 0644);
            Lege(Name_von(Sitzungsname(datei_.string())), Ergebnisdatei(kGelesen), 0600);
            frueher_ = {kFruehere, kZweite};
        }
    }
    ~Ordner() {
        ::close(sperre_);
        std::error_code ec;
        fs::remove_all(pfad_, ec);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    // The cleanup's leftovers, laid while the session runs: an earlier
    // session's backup, its twin, and a backup of what the close will write.
    void Lege_Reste_der_Sitzung(const std::string& schliessen_schreibt) {
        Lege(Name_von(Sitzungsname(datei_.string())), Ergebnisdatei(kFruehere), 0600);
        Lege(Name_von(Sitzungsname(datei_.string())), Ergebnisdatei(kFruehere), 0600);
        Lege(Name_von(Sitzungsname(datei_.string())), schliessen_schreibt, 0600);
        frueher_ = {kFruehere};
    }
    // Every file made older, as the next run starts long after this one.
    void Altere() const {
        for (const std::string& n : Namen(pfad_)) {
            fs::last_write_time(pfad_ / n, fs::last_write_time(pfad_ / n) - std::chrono::minutes(20));
        }
    }

    const fs::path& pfad() const { return pfad_; }
    const fs::path& datei() const { return datei_; }
    fs::path andere() const { return pfad_ / kAndere; }
    const std::vector<std::string>& fremde() const { return fremde_; }
    // The marks of the earlier sessions whose data lie beside the file.
    const std::vector<std::string>& frueher() const { return frueher_; }
    // Whether the file at the name is one the test laid, untouched since.
    bool Gelegt(const std::string& name, const Datei& d) const {
        const auto it = gelegt_.find(name);
        return it != gelegt_.end() && it->second.inode == d.inode && it->second.modus == d.modus &&
               it->second.gruppe == d.gruppe && it->second.bytes == d.bytes;
    }

private:
    static std::string Name_von(const Text& pfad) { return fs::path(pfad).filename().string(); }
    // The file, untouched for twenty minutes (its own name's last write).
    void Lege(const std::string& name, std::string_view bytes, mode_t modus) {
        const fs::path p = pfad_ / name;
        Schreibe_Bytes(p, bytes);
        ::chmod(p.c_str(), modus);
        Setze_Zeiten_zurueck(p, 20 * 60);
        struct stat st {};
        ::lstat(p.c_str(), &st);
        gelegt_[name] = {std::string(bytes), static_cast<mode_t>(st.st_mode & 07777), st.st_gid, st.st_ino};
    }
    fs::path pfad_;
    fs::path datei_;
    std::vector<std::string> fremde_;
    std::vector<std::string> frueher_;
    Stand gelegt_;
    int sperre_ = -1;
};

// ------------------------------------------------------------ the boxes

// The names of the folder a text names (a path in the folder, up to a blank,
// without the sentence's stop).
std::vector<std::string> Genannte(std::string_view satz, const std::string& ordner) {
    std::vector<std::string> namen;
    const std::string vor = ordner + "/";
    for (auto a = satz.find(vor); a != std::string_view::npos; a = satz.find(vor, a + 1)) {
        auto e = satz.find_first_of(" \n)", a);
        std::string_view p = satz.substr(a + vor.size(), e == std::string_view::npos ? e : e - a - vor.size());
        while (!p.empty() &&
               (p.back() == '.' || p.back() == ',' || p.back() == ';' || p.back() == ':' || p.back() == ')')) {
            p.remove_suffix(1);
        }
        namen.emplace_back(p);
    }
    return namen;
}

// The sentences of a box's text.
std::vector<std::string> Saetze(const std::string& text) {
    std::vector<std::string> s;
    std::string satz;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ende = c == '\n' || (c == '.' && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n'));
        if (c != '\n' && !(c == ' ' && satz.empty())) satz += c;
        if (ende) {
            if (!satz.empty()) s.push_back(satz);
            satz.clear();
        }
    }
    if (!satz.empty()) s.push_back(satz);
    return s;
}

// The text with the folder's path before its names left out, for the report.
std::string Ohne_Ordner(std::string text, const std::string& ordner) {
    const std::string vor = ordner + "/";
    for (auto a = text.find(vor); a != std::string::npos; a = text.find(vor, a)) text.erase(a, vor.size());
    for (auto a = text.find(ordner); a != std::string::npos; a = text.find(ordner, a)) text.replace(a, ordner.size(), "<Ordner>");
    return text;
}

// What the boxes of one run say that is not true of the folder right after
// it (`nachher`); `vorher` is the folder before, `geoeffnet` what the file
// held when the run opened it, `sitzung` the run's mark.
std::vector<std::string> Unwahre_Saetze(const std::vector<std::string>& meldungen, const std::string& ordner,
                                        const Stand& vorher, const Stand& nachher, const std::string& geoeffnet,
                                        const std::string& sitzung) {
    std::vector<std::string> falsch;
    const auto unwahr = [&](const std::string& satz, const std::string& warum) {
        falsch.push_back("'" + satz + "': " + warum);
    };
    const auto jetzt = [&](const std::string& n) { return nachher.find(n); };
    for (const std::string& m : meldungen) {
        const std::vector<std::string> saetze = Saetze(m);
        const std::vector<std::string> alle = Genannte(m, ordner);
        for (const std::string& satz : saetze) {
            std::vector<std::string> namen = Genannte(satz, ordner);
            // "Sie bleibt unverändert.", "Sie wurde ...": the file the box began with.
            if (namen.empty() && satz.rfind("Sie ", 0) == 0 && !alle.empty()) namen.push_back(alle.front());
            // No other program writes in this folder: a box that blames one is untrue.
            for (const char* fremd : {"von au\xDF" "en", "anderes Programm", "anderen Programm", "andere Programm"}) {
                if (Enthaelt(satz, fremd)) unwahr(satz, "no other program wrote here");
            }
            if (namen.empty()) continue;
            if (Enthaelt(satz, "Entfernt wurde")) {
                // "Entfernt wurde X (dieselben Daten stehen in Y).", "Entfernt
                // wurden A, B und C (dieselben Daten stehen in D); E (...)": each
                // removed file gone, and the one named after it holding what
                // it held.
                std::string rest = satz;
                for (std::size_t a = 0; a < rest.size();) {
                    const std::size_t klammer = rest.find("(dieselben Daten stehen in ", a);
                    if (klammer == std::string::npos) break;
                    const std::size_t zu = rest.find(')', klammer);
                    const std::vector<std::string> weg = Genannte(rest.substr(a, klammer - a), ordner);
                    const std::vector<std::string> bei = Genannte(rest.substr(klammer, zu - klammer), ordner);
                    for (const std::string& n : weg) {
                        // The name may hold a new file since (a copy this run wrote there).
                        const auto v = vorher.find(n);
                        if (const auto j = jetzt(n); j != nachher.end() && v != vorher.end() &&
                                                         j->second.inode == v->second.inode &&
                                                         j->second.bytes == v->second.bytes) {
                            unwahr(satz, n + " is still there");
                        }
                        // The file itself may have been saved since, by the run that showed the box.
                        const auto haelt = [&](const Stand& s) {
                            const auto b = bei.empty() ? s.end() : s.find(bei.front());
                            return b != s.end() && v != vorher.end() && b->second.bytes == v->second.bytes;
                        };
                        if (v != vorher.end() && !haelt(nachher) && !(bei.front() == "w.dat" && haelt(vorher))) {
                            unwahr(satz, (bei.empty() ? std::string("?") : bei.front()) + " does not hold what " + n +
                                             " held");
                        }
                    }
                    if (zu == std::string::npos) break;
                    a = zu + 1;
                }
                continue;
            }
            const std::string& subjekt = namen.front();
            if (Enthaelt(satz, "bleibt unver\xE4ndert")) {
                const auto v = vorher.find(subjekt);
                const auto n = jetzt(subjekt);
                if (v == vorher.end() || n == nachher.end() || v->second.bytes != n->second.bytes) {
                    unwahr(satz, subjekt + " changed");
                }
                continue;
            }
            // "Ob ... geändert wurde, lässt sich nicht prüfen." claims no change.
            if (Enthaelt(satz, "seit dem \xD6" "ffnen ge\xE4ndert") && !Enthaelt(satz, "nicht pr\xFC" "fen")) {
                const auto n = jetzt(subjekt);
                if (n != nachher.end() && n->second.bytes == geoeffnet) unwahr(satz, subjekt + " holds what was opened");
                continue;
            }
            if (Enthaelt(satz, "nicht")) continue;  // says what could not be done
            if (Enthaelt(satz, " gesichert") || Enthaelt(satz, " aufbewahrt") || Enthaelt(satz, " erhalten") ||
                Enthaelt(satz, " gespeichert")) {
                // The file named last holds what the sentence keeps ("... wurden als X gesichert").
                const std::string& gehalten = namen.back();
                const auto n = jetzt(gehalten);
                if (n == nachher.end()) {
                    unwahr(satz, gehalten + " is not there");
                } else if (Enthaelt(satz, "Darstellungsdaten dieser Sitzung") && !sitzung.empty() &&
                           !Haelt(n->second.bytes, sitzung)) {
                    unwahr(satz, gehalten + " lacks the session's change");
                } else if (Enthaelt(satz, "fr\xFC" "her")) {
                    // An earlier session's data: the bytes of a file that lay beside the file before.
                    const bool lag = std::any_of(vorher.begin(), vorher.end(), [&](const auto& e) {
                        return e.first != "w.dat" && e.second.bytes == n->second.bytes;
                    });
                    if (!lag) unwahr(satz, gehalten + " holds no earlier session's data");
                }
            }
        }
    }
    return falsch;
}

// The files a box of the run named as keeping something, with a positive
// sentence.
std::set<std::string> Als_bewahrt_genannt(const std::vector<std::string>& meldungen, const std::string& ordner) {
    std::set<std::string> namen;
    for (const std::string& m : meldungen) {
        for (const std::string& satz : Saetze(m)) {
            if (Enthaelt(satz, "nicht") || Enthaelt(satz, "Entfernt")) continue;
            if (!(Enthaelt(satz, " gesichert") || Enthaelt(satz, " aufbewahrt") || Enthaelt(satz, " erhalten"))) continue;
            for (const std::string& n : Genannte(satz, ordner)) namen.insert(n);
        }
    }
    return namen;
}

// The boxes and questions from call `ab` on, a box with its details after its
// text (the keeper's names every file there with its whole path).
std::vector<std::string> Texte(const Testkern& k, std::size_t ab = 0) {
    const auto ist_box = [](const std::string& a) { return a.rfind("showMessage ", 0) == 0; };
    // The boxes still in `aufrufe` are the last ones recorded with their details.
    std::size_t box = k.ui.meldungen.size() -
                      std::min<std::size_t>(std::count_if(k.ui.aufrufe.begin(), k.ui.aufrufe.end(), ist_box),
                                            k.ui.meldungen.size());
    std::vector<std::string> t;
    for (std::size_t i = 0; i < k.ui.aufrufe.size(); ++i) {
        const std::string& a = k.ui.aufrufe[i];
        std::string text = a;
        if (ist_box(a) && box < k.ui.meldungen.size()) {
            const std::string& details = k.ui.meldungen[box++].details;
            if (!details.empty()) text += "\n" + details;
        }
        if (i >= ab && (ist_box(a) || a.rfind("askYesNo", 0) == 0)) t.push_back(text);
    }
    return t;
}

// Whether the user answered Ja to a question that said the session's data
// would be lost then.
bool Verlust_bejaht(const Testkern& k, const std::vector<std::string>& meldungen) {
    return k.ui.antwort_ja && std::any_of(meldungen.begin(), meldungen.end(), [](const std::string& m) {
               return m.rfind("askYesNo", 0) == 0 && Enthaelt(m, "verloren");
           });
}

// ---------------------------------------------------- the user's actions
// Each as the program's window does it (frmNetzteile, frmBrisko): the
// expected behaviour of a step that cannot keep the change stands here.

// The part window's switch to part `teil` (cmd_anzeigen_Click): the part's
// write-back, then, unless its change could be written nowhere and the user
// keeps it (the question's answer), the next part loaded from the copy in
// use. False where it stayed.
bool Netzteil_wechseln(Testkern& k, std::size_t teil) {
    Core& c = k.core;
    Schreibe_Netzteildaten(c);
    if (!Darf_Netzteil_verlassen(c, kalmor::Schritt::Netzteilwechsel)) return false;
    Netzteilmodell& netz = c.netz;
    if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
        Kopiere_in_Netzteil(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
    }
    netz.Aktuelles_Netzteil = teil;
    Kopiere_in_Plotblock(netz.netzteile[teil], netz.plotblock);
    Lade_Netzteilinhalt(c);
    // A load that failed ends the open through the close (frmBrisko's
    // Zeichne_Gesamtansicht), with the question where it keeps nothing.
    if (c.programm.Lesefehler) {
        Netzteil_nicht_geladen(c);
        Schreibe_Datei_und_Schliesse(c);
        if (c.programm.Datei_offen == 1 && !Darf_ohne_Sitzung_weiter(c, kalmor::Schritt::Netzteil_ungelesen)) {
            return true;
        }
        Vergiss_Datei(c);
    }
    return true;
}

// The open of another file (Oeffne_Datei): a file that cannot be read costs
// nothing; else the write-back and the close, and where the close left the
// file open, the question (kept: nothing more; given up: the open ends);
// then the other file read. False where the file stayed open.
bool Andere_Datei_oeffnen(Testkern& k, const fs::path& andere) {
    if (!Datei_vorhanden(andere.string())) return false;
    Schreibe_Netzteildaten(k.core);
    Schreibe_Datei_und_Schliesse(k.core);
    if (k.core.programm.Datei_offen == 1) {
        if (!Darf_ohne_Sitzung_weiter(k.core, kalmor::Schritt::Andere_Datei_oeffnen)) return false;
        Vergiss_Datei(k.core);
    }
    Oeffne(k, andere);
    return true;
}

// The program's end (Beenden): false where the program runs on.
bool Beenden(Testkern& k) {
    Rueckschreibung r;
    r.Schreibe_Netzteildaten = [](Core& c) { Schreibe_Netzteildaten(c); };
    r.Schreibe_Datei_und_Schliesse = [](Core& c) { Schreibe_Datei_und_Schliesse(c); };
    return Beende_Programm(k.core, r);
}

// Whether the session still has the file open.
bool Datei_noch_offen(const Testkern& k, const Ordner& o) {
    return k.core.programm.Datei_offen == 1 && fs::path(k.core.programm.Graphikdatei_Pfad) == o.datei();
}

// Opens the file in the run's kern and makes the change; a close follows a
// part switch, as every close of a session that worked on a part; the
// cleanup meets its leftovers once the session runs.
bool Bereite_vor(Testkern& k, Ordner& o, Schritt schritt) {
    Oeffne(k, o.datei());
    if (k.core.programm.Datei_offen != 1) return false;
    k.core.titelzeilen[2].setTitelText(kSitzung);
    k.core.titelzeilen[1].setTitelText(kTitel1_der_Sitzung);
    k.core.netz.plotblock.Grundrissfaktor = 1 / kGrundriss_der_Sitzung;
    if (schritt == Schritt::Schliessen || schritt == Schritt::Aufraeumen) {
        if (!Schreibe_Netzteildaten(k.core)) return false;
    }
    if (schritt == Schritt::Aufraeumen) {
        // What the close will write: the copy in use with the part's plot block, as the close stores it first.
        const Programmzustand& p = k.core.programm;
        Netzteilmodell& netz = k.core.netz;
        const std::string kopie = Lies_Bytes(Name_der_Kopie(p, p.Oeffnung.Kopie_in_Gebrauch()));
        const Netzteil teil = netz.netzteile[netz.Aktuelles_Netzteil];
        Kopiere_in_Netzteil(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
        o.Lege_Reste_der_Sitzung(Inhalt_Datei(k.core, kopie));
        netz.netzteile[netz.Aktuelles_Netzteil] = teil;
    }
    return true;
}

// The step under the fault.
void Fuehre_aus(Testkern& k, const Ordner& o, Schritt schritt) {
    switch (schritt) {
    case Schritt::Netzteilwechsel:
    case Schritt::Bewahrer:
        Netzteil_wechseln(k, 2);
        return;
    case Schritt::Schliessen:
    case Schritt::Aufraeumen:
        Andere_Datei_oeffnen(k, o.andere());
        return;
    case Schritt::Programmende:
        Beenden(k);
        return;
    }
}

// The user goes on after the step, the fault gone: the same action again
// where it did not go through, then the open of another file while the file
// is still open. False where the file stays open all the same.
bool Gehe_weiter(Testkern& k, const Ordner& o, Schritt schritt) {
    if (schritt == Schritt::Programmende) {
        if (k.core.programm.Programm_aktiv) Beenden(k);
        return k.core.programm.Datei_offen == 0 || !Datei_noch_offen(k, o);
    }
    if ((schritt == Schritt::Netzteilwechsel || schritt == Schritt::Bewahrer) && Datei_noch_offen(k, o) &&
        k.core.netz.Aktuelles_Netzteil == 1) {
        Netzteil_wechseln(k, 2);
    }
    if (Datei_noch_offen(k, o)) Andere_Datei_oeffnen(k, o.andere());
    return !Datei_noch_offen(k, o);
}

// ------------------------------------------------------------ one case

struct Lauf {
    bool erreicht = false;  // the step reached the N-th call
    std::string aufruf;
    std::vector<std::pair<Invariante, std::string>> verstoesse;
};

// The calls of the step without a fault, in a folder of its own.
std::vector<da::Aufruf> Zaehle(const fs::path& wurzel, Schritt schritt, const Rechtezeile& rechte) {
    Vergiss_durchsuchte_Ordner();
    Ordner o(wurzel / "zaehlen", schritt, rechte);
    Testkern k;
    if (!Bereite_vor(k, o, schritt)) return {};
    da::Schaerfe(da::Stoerung::Zaehlen, 0);
    Fuehre_aus(k, o, schritt);
    return da::Entschaerfe();
}

bool Hat_Marke(const Stand& s, const std::string& sitzung) {
    for (const auto& [n, d] : s) {
        if (!n.ends_with(".tmp") && Enthaelt(d.bytes, Marke(sitzung))) return true;
    }
    return false;
}

Lauf Pruefe_Fall(const fs::path& wurzel, const Rechtezeile& rechte, Schritt schritt, da::Stoerung stoerung, long n) {
    Lauf lauf;
    Vergiss_durchsuchte_Ordner();
    Ordner o(wurzel / (std::string(rechte.name) + "_" + Name(schritt) + "_" + Name(stoerung) + "_" + std::to_string(n)),
             schritt, rechte);
    const std::string ordner = o.pfad().string();
    const auto verstoss = [&](Invariante i, const std::string& was) {
        lauf.verstoesse.emplace_back(i, Ohne_Ordner(was, ordner));
    };
    const Stand anfang = Schnappschuss(o.pfad());
    const Datei gelesen = anfang.at("w.dat");
    Stand vor_dem_schritt;
    Stand nach_dem_schritt;
    std::vector<std::string> meldungen_schritt;  // the boxes of the step
    std::vector<std::string> meldungen_a;        // and of the run's going on after it
    bool bejaht = false;                         // the user said Ja to losing the change
    const bool ende = stoerung == da::Stoerung::Ende;
    const int deskriptoren = Offene_Deskriptoren();
    {
        auto k = std::make_unique<Testkern>();
        if (!Bereite_vor(*k, o, schritt)) {
            verstoss(Invariante::Folgesitzung, "the run could not be prepared");
            return lauf;
        }
        vor_dem_schritt = Schnappschuss(o.pfad());
        const std::size_t ab = k->ui.aufrufe.size();
        // Where the run ends at the call, the boxes it showed before it are what the user saw.
        std::size_t bis = 0;
        da::Schaerfe(stoerung, n);
        da::Bei_Ende([&] { bis = k->ui.aufrufe.size(); });
        Fuehre_aus(*k, o, schritt);
        lauf.aufruf = Ohne_Ordner(da::Gestoerter_Aufruf(), ordner);
        if (lauf.aufruf.empty()) {  // not reached
            da::Entschaerfe();
            return lauf;
        }
        lauf.erreicht = true;
        // A run that ended at the call leaves only what reached the folder before it.
        if (ende) {
            meldungen_schritt = Texte(*k, ab);
            meldungen_schritt.resize(static_cast<std::size_t>(
                std::count_if(k->ui.aufrufe.begin() + static_cast<std::ptrdiff_t>(ab),
                              k->ui.aufrufe.begin() + static_cast<std::ptrdiff_t>(bis), [](const std::string& a) {
                                  return a.rfind("showMessage ", 0) == 0 || a.rfind("askYesNo ", 0) == 0;
                              })));
            meldungen_a = meldungen_schritt;
            k.reset();
        }
        da::Entschaerfe();
        nach_dem_schritt = Schnappschuss(o.pfad());
        if (!ende) {
            meldungen_schritt = Texte(*k, ab);
            // Right after the step, the change is in the file or in a file a
            // box named, or the session still has the file open with it (in
            // memory on its part, or in its copy in use), or the user said Ja
            // to losing it.
            const Programmzustand& p = k->core.programm;
            const std::set<std::string> genannt = Als_bewahrt_genannt(meldungen_schritt, ordner);
            const auto haelt = [&](const std::string& name) {
                const auto d = nach_dem_schritt.find(name);
                return d != nach_dem_schritt.end() && Haelt(d->second.bytes, kSitzung);
            };
            bool sicher = haelt("w.dat") || std::any_of(genannt.begin(), genannt.end(), haelt);
            if (!sicher && Datei_noch_offen(*k, o)) {
                // Title line 1 and the plan scale stay in memory while the file is open.
                const bool im_speicher =
                    k->core.netz.Aktuelles_Netzteil == 1 && k->core.titelzeilen[2].getTitelText() == kSitzung;
                const bool schluss_im_speicher = k->core.titelzeilen[1].getTitelText() == kTitel1_der_Sitzung;
                const std::string kopie = Name_der_Kopie(p, p.Oeffnung.Kopie_in_Gebrauch());
                sicher = schluss_im_speicher &&
                         (im_speicher || (p.Oeffnung.Kopie_in_Gebrauch() != 0 &&
                                          Enthaelt(Lies_Bytes(kopie), Marke(kSitzung))));
            }
            bejaht = Verlust_bejaht(*k, meldungen_schritt);
            if (!sicher && !bejaht) {
                verstoss(Invariante::Aenderung, "after the step the change is in no file a box named, and the session "
                                                "no longer holds it; boxes: " +
                                                    ::testing::PrintToString(meldungen_schritt));
            }
            // A part switch that went on has the change in the copy in use.
            if ((schritt == Schritt::Netzteilwechsel || schritt == Schritt::Bewahrer) && Datei_noch_offen(*k, o) &&
                k->core.netz.Aktuelles_Netzteil == 2) {
                const std::string kopie = Name_der_Kopie(p, p.Oeffnung.Kopie_in_Gebrauch());
                if (!Enthaelt(Lies_Bytes(kopie), Marke(kSitzung))) {
                    verstoss(Invariante::Aenderung, "the part switch went on, but " + kopie + " lacks the change");
                }
            }
            if (!Gehe_weiter(*k, o, schritt)) {
                verstoss(Invariante::Folgesitzung, "w.dat stays open once the fault is gone: " +
                                                       ::testing::PrintToString(Texte(*k, ab)));
            }
            meldungen_a = Texte(*k, ab);
            bejaht = bejaht || Verlust_bejaht(*k, meldungen_a);
        }
    }
    if (const int jetzt = Offene_Deskriptoren(); jetzt != deskriptoren) {
        verstoss(Invariante::Deskriptoren, std::to_string(jetzt - deskriptoren) + " more open after the run");
    }
    const Stand nach_a = Schnappschuss(o.pfad());
    // KALMOR_FEHLER_ZEIGE="Schritt Stoerung N" shows the folder after each run of that case.
    const char* zeige = std::getenv("KALMOR_FEHLER_ZEIGE");
    const bool zeigen = zeige != nullptr && std::string(zeige) == std::string(Name(schritt)) + " " + Name(stoerung) +
                                                                      " " + std::to_string(n);
    const auto zeige_stand = [&](const char* wann, const Stand& s) {
        if (!zeigen) return;
        std::cout << wann << ":" << std::endl;
        for (const auto& [name, d] : s) {
            const auto t = d.bytes.find("\r\nTitel2 ");
            std::cout << "  " << name << " " << Oktal(d.modus) << " " << d.gruppe << " " << d.bytes.size() << " "
                      << (t == std::string::npos ? std::string("-") : d.bytes.substr(t + 2, 9)) << std::endl;
        }
    };
    zeige_stand("before the step", vor_dem_schritt);
    zeige_stand("after the step", nach_dem_schritt);
    zeige_stand("after the run", nach_a);
    if (zeigen) std::cout << "boxes: " << Ohne_Ordner(::testing::PrintToString(meldungen_a), ordner) << std::endl;
    // The step's boxes are true right after it, those of the run's going on after the run.
    const std::vector<std::string> meldungen_danach(meldungen_a.begin() + static_cast<std::ptrdiff_t>(meldungen_schritt.size()),
                                                    meldungen_a.end());
    for (const std::string& f :
         Unwahre_Saetze(meldungen_schritt, ordner, vor_dem_schritt, nach_dem_schritt, gelesen.bytes, kSitzung)) {
        verstoss(Invariante::Meldung, "step: " + f);
    }
    for (const std::string& f : Unwahre_Saetze(meldungen_danach, ordner, nach_dem_schritt, nach_a, gelesen.bytes, kSitzung)) {
        verstoss(Invariante::Meldung, "run: " + f);
    }
    // After an end of the run the change counts where it was in a file.
    const bool aenderung_zaehlt = (!ende || Hat_Marke(nach_a, kSitzung)) && !bejaht;

    // The next session, long after.
    o.Altere();
    Vergiss_durchsuchte_Ordner();
    std::vector<std::string> meldungen_b;
    Stand nach_b;
    {
        Testkern b;
        const std::string geoeffnet_b = Lies_Bytes(o.datei());
        Oeffne(b, o.datei());
        if (b.core.programm.Datei_offen != 1) {
            verstoss(Invariante::Folgesitzung, "the next open failed: " + ::testing::PrintToString(Texte(b)));
        } else {
            if (!Netzteil_wechseln(b, 2)) verstoss(Invariante::Folgesitzung, "the next part switch failed");
            if (!Andere_Datei_oeffnen(b, o.andere())) verstoss(Invariante::Folgesitzung, "the next close failed");
        }
        meldungen_b = Texte(b);
        nach_b = Schnappschuss(o.pfad());
        zeige_stand("after the next session", nach_b);
        if (zeigen) std::cout << "boxes: " << Ohne_Ordner(::testing::PrintToString(Texte(b)), ordner) << std::endl;
        for (const std::string& f : Unwahre_Saetze(meldungen_b, ordner, nach_a, nach_b, geoeffnet_b, {})) {
            verstoss(Invariante::Meldung, "next session: " + f);
        }
    }

    // The change: in the file, or in a file a box named that holds it still.
    std::set<std::string> bewahrt = Als_bewahrt_genannt(meldungen_a, ordner);
    for (const std::string& name : Als_bewahrt_genannt(meldungen_b, ordner)) bewahrt.insert(name);
    const auto gehalten = [&](const std::string& sitzung, bool auch_wo_sie_lag) {
        for (const auto& [name, d] : nach_b) {
            // A run ended at the call loses what only its memory held (title
            // line 1, the plan scale): what a file held of it counts.
            if (!(ende ? Enthaelt(d.bytes, Marke(sitzung)) : Haelt(d.bytes, sitzung))) continue;
            if (name == "w.dat" || bewahrt.count(name) != 0) return true;
            if (auch_wo_sie_lag && o.Gelegt(name, d)) return true;
        }
        return false;
    };
    const auto wo = [&](const std::string& sitzung) {
        std::string w;
        for (const auto& [name, d] : nach_b) {
            if (Enthaelt(d.bytes, Marke(sitzung))) w += " " + name;
        }
        return w.empty() ? std::string(" nowhere") : w;
    };
    const std::string alle_meldungen =
        ::testing::PrintToString(meldungen_a) + " / " + ::testing::PrintToString(meldungen_b);
    if (aenderung_zaehlt && !gehalten(kSitzung, false)) {
        verstoss(Invariante::Aenderung, "the run's change is in no file a box named; it is in" + wo(kSitzung) +
                                            "; boxes: " + alle_meldungen);
    }
    // An earlier session's data: where they lay, or where a box said.
    for (const std::string& frueher : o.frueher()) {
        if (!gehalten(frueher, true)) {
            verstoss(Invariante::Aenderung, "an earlier session's data (" + frueher + ") are in no file a box named; in" +
                                                wo(frueher) + "; boxes: " + alle_meldungen);
        }
    }
    // Another writer's files, byte for byte.
    for (const std::string& f : o.fremde()) {
        const auto e = nach_b.find(f);
        if (e == nach_b.end() || e->second.bytes != anfang.at(f).bytes) {
            verstoss(Invariante::Fremde_Datei, f + (e == nach_b.end() ? " is gone" : " changed"));
        }
    }
    // Rights: every file the program wrote or moved has at most the bits of
    // the file read, group bits only with its group; nothing for others.
    std::set<std::string> zu_offen;
    for (const Stand* s : std::initializer_list<const Stand*>{&nach_dem_schritt, &nach_a, &nach_b}) {
        for (const auto& [name, d] : *s) {
            if (o.Gelegt(name, d)) continue;
            std::string warum;
            if ((d.modus & ~gelesen.modus) != 0) {
                warum = "more than the file read (" + Oktal(gelesen.modus) + ")";
            } else if ((d.modus & 070) != 0 && d.gruppe != gelesen.gruppe) {
                warum = "group bits for group " + std::to_string(d.gruppe) + ", the file read is of group " +
                        std::to_string(gelesen.gruppe);
            }
            if (!warum.empty() && zu_offen.insert(name).second) {
                verstoss(Invariante::Rechte, name + " " + Oktal(d.modus) + ": " + warum);
            }
        }
    }
    return lauf;
}

// ------------------------------------------------------------ the test

unsigned Saat() {
    if (const char* s = std::getenv("KALMOR_FEHLER_SEED")) return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return 1;
}

// KALMOR_FEHLER_NUR="Schritt" or "Schritt Stoerung" runs those cases only.
bool Gewaehlt(Schritt schritt, da::Stoerung stoerung) {
    const char* nur = std::getenv("KALMOR_FEHLER_NUR");
    if (nur == nullptr) return true;
    const std::string fall = std::string(Name(schritt)) + " " + Name(stoerung);
    return fall.rfind(nur, 0) == 0;
}
bool Gewaehlt(const Rechtezeile& r) {
    const char* nur = std::getenv("KALMOR_FEHLER_RECHTE");
    return nur == nullptr || std::string(nur) == r.name;
}

// The N to try of a step that reaches `anzahl` calls the fault hits: all
// where few, else the first and last ten and a sample between them.
std::vector<long> Auswahl(long anzahl, std::mt19937& zufall) {
    constexpr long kAlle = 40;
    constexpr long kRand = 10;
    constexpr std::size_t kStichprobe = 20;
    std::vector<long> n;
    const bool alle = std::getenv("KALMOR_FEHLER_ALLE") != nullptr;
    if (alle || anzahl <= kAlle) {
        for (long i = 1; i <= anzahl; ++i) n.push_back(i);
        return n;
    }
    for (long i = 1; i <= kRand; ++i) n.push_back(i);
    std::vector<long> mitte;
    for (long i = kRand + 1; i <= anzahl - kRand; ++i) mitte.push_back(i);
    std::shuffle(mitte.begin(), mitte.end(), zufall);
    mitte.resize(std::min(mitte.size(), kStichprobe));
    std::sort(mitte.begin(), mitte.end());
    n.insert(n.end(), mitte.begin(), mitte.end());
    for (long i = anzahl - kRand + 1; i <= anzahl; ++i) n.push_back(i);
    return n;
}

TEST(Fehler_bei_jedem_Aufruf, Kein_Schritt_verliert_eine_Aenderung_oder_sagt_Unwahres) {
    // Every known failure names one step, its calls (by name, or by the N
    // they stand at) and its sentence: a line that matches any call would
    // let a new fault with that sentence pass as known.
    for (const Erwartet& e : Erwartete_Fehler()) {
        ASSERT_FALSE(e.stoerungen.empty()) << e.grund;
        ASSERT_TRUE(std::string_view(e.aufruf).find_first_not_of("*| ") != std::string_view::npos ||
                    std::string_view(e.n) != "*")
            << e.grund;
        ASSERT_TRUE(std::string_view(e.satz).size() >= 8) << e.grund;
    }
    const unsigned saat = Saat();
    std::cout << "seed " << saat << " (KALMOR_FEHLER_SEED)" << std::endl;
    const mode_t maske = ::umask(022);
    const fs::path wurzel = Testordner();
    std::vector<Verstoss> verstoesse;
    std::vector<Fall> faelle;
    for (const Rechtezeile& rechte : kRechtezeilen) {
        if (!Gewaehlt(rechte)) continue;
        for (const Schritt schritt : kSchritte) {
            const std::vector<da::Aufruf> aufrufe = Zaehle(wurzel, schritt, rechte);
            ASSERT_FALSE(aufrufe.empty()) << Name(schritt) << " makes no call";
            if (std::getenv("KALMOR_FEHLER_AUFRUFE") != nullptr) {
                for (std::size_t i = 0; i < aufrufe.size(); ++i) {
                    std::cout << rechte.name << " " << Name(schritt) << " " << i + 1 << ": "
                              << Ohne_Ordner(aufrufe[i].text, (wurzel / "zaehlen").string()) << std::endl;
                }
            }
            for (const da::Stoerung stoerung : kStoerungen) {
                if (!Gewaehlt(schritt, stoerung)) continue;
                const long anzahl = std::count_if(aufrufe.begin(), aufrufe.end(),
                                                  [&](const da::Aufruf& a) { return da::Trifft(stoerung, a); });
                std::mt19937 zufall(saat * 31 + static_cast<unsigned>(schritt) * 7 + static_cast<unsigned>(stoerung));
                const std::vector<long> auswahl = Auswahl(anzahl, zufall);
                std::cout << rechte.name << " " << Name(schritt) << " " << Name(stoerung) << ": " << anzahl
                          << " calls, " << auswahl.size() << " tried" << std::endl;
                for (const long n : auswahl) {
                    const Lauf lauf = Pruefe_Fall(wurzel, rechte, schritt, stoerung, n);
                    if (!lauf.erreicht) break;
                    faelle.push_back({schritt, stoerung, n, lauf.aufruf});
                    for (const auto& [invariante, was] : lauf.verstoesse) {
                        verstoesse.push_back({rechte.name, schritt, stoerung, n, lauf.aufruf, invariante, was});
                    }
                }
            }
        }
    }
    ::umask(maske);

    std::vector<bool> getroffen(Erwartete_Fehler().size(), false);
    for (const Verstoss& v : verstoesse) {
        bool erwartet = false;
        for (std::size_t i = 0; i < Erwartete_Fehler().size(); ++i) {
            if (Passt(Erwartete_Fehler()[i], v)) {
                erwartet = true;
                getroffen[i] = true;
            }
        }
        const std::string zeile = "seed=" + std::to_string(saat) + " " + v.zeile + " " + Name(v.schritt) + " " +
                                  Name(v.stoerung) + " N=" + std::to_string(v.n) + " call='" + v.aufruf + "' " +
                                  Name(v.invariante) + ": " + v.was;
        if (erwartet) {
            std::cout << "expected: " << zeile << std::endl;
        } else {
            ADD_FAILURE() << zeile;
        }
    }
    // A known failure whose call failed in a case tried, with none of its
    // sentence: fixed, and its line goes. (A line no case tried, in a sample
    // that left its N out, says nothing.)
    for (std::size_t i = 0; i < getroffen.size(); ++i) {
        const Erwartet& e = Erwartete_Fehler()[i];
        const bool versucht =
            std::any_of(faelle.begin(), faelle.end(), [&](const Fall& f) { return Betrifft(e, f); });
        EXPECT_TRUE(getroffen[i] || !versucht)
            << "fixed? the expected failure " << Name(e.schritt) << " '" << e.aufruf << "' N=" << e.n << " "
            << Name(e.invariante) << " '" << e.satz << "' (" << e.grund << ") no longer happens: remove its line";
    }
    std::cout << faelle.size() << " cases" << std::endl;
}

// ------------------------------------------------------------ the seam

// Arms the seam to fail the first call it sees with EIO around `aufruf`, and
// returns whether `aufruf` saw the failure as libc reports it, and the call
// the seam failed.
std::pair<bool, std::string> Erster_scheitert(const std::function<bool()>& aufruf) {
    da::Schaerfe(da::Stoerung::Eio, 1);
    const bool gescheitert = aufruf();
    const int fehler = errno;
    const std::string getroffen = da::Gestoerter_Aufruf();
    da::Entschaerfe();
    return {gescheitert && fehler == EIO, getroffen};
}

// The libc entries called while `handlung` runs, in order, as the seam saw them.
std::vector<std::string> Gesehen(const std::function<void()>& handlung) {
    da::Schaerfe(da::Stoerung::Zaehlen, 0);
    handlung();
    std::vector<std::string> namen;
    for (const da::Aufruf& a : da::Entschaerfe()) namen.push_back(a.name);
    return namen;
}

// Every wrapper the seam names takes the call in place of libc and fails it
// as libc reports a failure (-1 or no object, errno set; a stream marked).
TEST(Fehler_bei_jedem_Aufruf, Die_Naht_sieht_jeden_Aufruf_den_sie_nennt) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "d";
    const fs::path link = ordner / "l";
    const fs::path x = ordner / "x";
    const fs::path y = ordner / "y";
    Schreibe_Bytes(datei, "Inhalt\n");
    fs::create_symlink(datei, link);
    const int offen = ::open(datei.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(offen, 0);
    std::vector<char> puffer(64);
    struct stat st {};
    struct stat64 st64 {};
    // The objects of the stream, folder and close rows, made before the call.
    FILE* strom = nullptr;
    DIR* verzeichnis = nullptr;
    int fd = -1;
    const auto neuer_strom = [&] { strom = ::fopen(datei.c_str(), "rb"); };
    const auto neues_verzeichnis = [&] { verzeichnis = ::opendir(ordner.c_str()); };
    const auto neuer_fd = [&] { fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
    const uid_t kein_besitzer = static_cast<uid_t>(-1);
    const gid_t keine_gruppe = static_cast<gid_t>(-1);
    struct Zeile {
        const char* name;
        std::function<bool()> aufruf;  // true where the call reports a failure
        std::function<void()> vorher = {};
        std::function<void()> nachher = {};
    };
    const std::vector<Zeile> zeilen = {
        {"open", [&] { return ::open(datei.c_str(), O_RDONLY) < 0; }},
        {"open64", [&] { return ::open64(datei.c_str(), O_RDONLY) < 0; }},
        {"openat", [&] { return ::openat(AT_FDCWD, datei.c_str(), O_RDONLY) < 0; }},
        {"openat64", [&] { return ::openat64(AT_FDCWD, datei.c_str(), O_RDONLY) < 0; }},
        {"__open_2", [&] { return ::__open_2(datei.c_str(), O_RDONLY) < 0; }},
        {"__open64_2", [&] { return ::__open64_2(datei.c_str(), O_RDONLY) < 0; }},
        {"__openat_2", [&] { return ::__openat_2(AT_FDCWD, datei.c_str(), O_RDONLY) < 0; }},
        {"__openat64_2", [&] { return ::__openat64_2(AT_FDCWD, datei.c_str(), O_RDONLY) < 0; }},
        {"fopen", [&] { return ::fopen(datei.c_str(), "rb") == nullptr; }},
        {"fopen64", [&] { return ::fopen64(datei.c_str(), "rb") == nullptr; }},
        {"opendir", [&] { return ::opendir(ordner.c_str()) == nullptr; }},
        {"fdopendir", [&] { return ::fdopendir(fd) == nullptr; }, neuer_fd, [&] { ::close(fd); }},
        {"dlopen", [&] { return ::dlopen("libkalmor_gibt_es_nicht.so", RTLD_NOW) == nullptr; }},
        {"dup", [&] { return ::dup(offen) < 0; }},
        {"dup2", [&] { return ::dup2(offen, 1000) < 0; }},
        {"dup3", [&] { return ::dup3(offen, 1000, O_CLOEXEC) < 0; }},
        {"fcntl", [&] { return ::fcntl(offen, F_DUPFD_CLOEXEC, 0) < 0; }},
        {"fcntl64", [&] { return ::fcntl64(offen, F_DUPFD, 0) < 0; }},
        {"read", [&] { return ::read(offen, puffer.data(), puffer.size()) < 0; }},
        {"__read_chk", [&] { return ::__read_chk(offen, puffer.data(), puffer.size(), puffer.size()) < 0; }},
        {"pread", [&] { return ::pread(offen, puffer.data(), puffer.size(), 0) < 0; }},
        {"pread64", [&] { return ::pread64(offen, puffer.data(), puffer.size(), 0) < 0; }},
        {"__pread_chk", [&] { return ::__pread_chk(offen, puffer.data(), puffer.size(), 0, puffer.size()) < 0; }},
        {"__pread64_chk", [&] { return ::__pread64_chk(offen, puffer.data(), puffer.size(), 0, puffer.size()) < 0; }},
        {"fread", [&] { return ::fread(puffer.data(), 1, puffer.size(), strom) == 0 && ::ferror(strom); },
         neuer_strom, [&] { ::fclose(strom); }},
        {"fread_unlocked",
         [&] { return ::fread_unlocked(puffer.data(), 1, puffer.size(), strom) == 0 && ::ferror(strom); },
         neuer_strom, [&] { ::fclose(strom); }},
        {"__fread_chk",
         [&] { return ::__fread_chk(puffer.data(), puffer.size(), 1, puffer.size(), strom) == 0 && ::ferror(strom); },
         neuer_strom, [&] { ::fclose(strom); }},
        {"readdir", [&] { return ::readdir(verzeichnis) == nullptr; }, neues_verzeichnis,
         [&] { ::closedir(verzeichnis); }},
        {"readdir64", [&] { return ::readdir64(verzeichnis) == nullptr; }, neues_verzeichnis,
         [&] { ::closedir(verzeichnis); }},
        {"readlink", [&] { return ::readlink(link.c_str(), puffer.data(), puffer.size()) < 0; }},
        {"readlinkat", [&] { return ::readlinkat(AT_FDCWD, link.c_str(), puffer.data(), puffer.size()) < 0; }},
        {"__readlink_chk",
         [&] { return ::__readlink_chk(link.c_str(), puffer.data(), puffer.size(), puffer.size()) < 0; }},
        {"write", [&] { return ::write(offen, "x", 1) < 0; }},
        {"pwrite", [&] { return ::pwrite(offen, "x", 1, 0) < 0; }},
        {"pwrite64", [&] { return ::pwrite64(offen, "x", 1, 0) < 0; }},
        {"fsync", [&] { return ::fsync(offen) < 0; }},
        {"fdatasync", [&] { return ::fdatasync(offen) < 0; }},
        {"close", [&] { return ::close(fd) < 0; }, neuer_fd},
        {"fclose", [&] { return ::fclose(strom) == EOF; }, neuer_strom},
        {"closedir", [&] { return ::closedir(verzeichnis) < 0; }, neues_verzeichnis},
        {"rename", [&] { return ::rename(x.c_str(), y.c_str()) < 0; }},
        {"renameat", [&] { return ::renameat(AT_FDCWD, x.c_str(), AT_FDCWD, y.c_str()) < 0; }},
        {"renameat2", [&] { return ::renameat2(AT_FDCWD, x.c_str(), AT_FDCWD, y.c_str(), RENAME_NOREPLACE) < 0; }},
        {"link", [&] { return ::link(datei.c_str(), y.c_str()) < 0; }},
        {"linkat", [&] { return ::linkat(AT_FDCWD, datei.c_str(), AT_FDCWD, y.c_str(), 0) < 0; }},
        {"unlink", [&] { return ::unlink(x.c_str()) < 0; }},
        {"unlinkat", [&] { return ::unlinkat(AT_FDCWD, x.c_str(), 0) < 0; }},
        {"stat", [&] { return ::stat(datei.c_str(), &st) < 0; }},
        {"stat64", [&] { return ::stat64(datei.c_str(), &st64) < 0; }},
        {"lstat", [&] { return ::lstat(datei.c_str(), &st) < 0; }},
        {"lstat64", [&] { return ::lstat64(datei.c_str(), &st64) < 0; }},
        {"fstat", [&] { return ::fstat(offen, &st) < 0; }},
        {"fstat64", [&] { return ::fstat64(offen, &st64) < 0; }},
        {"fstatat", [&] { return ::fstatat(AT_FDCWD, datei.c_str(), &st, 0) < 0; }},
        {"fstatat64", [&] { return ::fstatat64(AT_FDCWD, datei.c_str(), &st64, 0) < 0; }},
        {"statx",
         [&] {
             struct statx sx {};
             return ::statx(AT_FDCWD, datei.c_str(), 0, STATX_BASIC_STATS, &sx) < 0;
         }},
        {"access", [&] { return ::access(datei.c_str(), R_OK) < 0; }},
        {"faccessat", [&] { return ::faccessat(AT_FDCWD, datei.c_str(), R_OK, 0) < 0; }},
        {"pathconf", [&] { return ::pathconf(ordner.c_str(), _PC_NAME_MAX) < 0; }},
        {"fpathconf", [&] { return ::fpathconf(offen, _PC_NAME_MAX) < 0; }},
        {"lseek", [&] { return ::lseek(offen, 0, SEEK_SET) < 0; }},
        {"lseek64", [&] { return ::lseek64(offen, 0, SEEK_SET) < 0; }},
        {"fgetxattr", [&] { return ::fgetxattr(offen, "user.x", nullptr, 0) < 0; }},
        {"flistxattr", [&] { return ::flistxattr(offen, nullptr, 0) < 0; }},
        {"fsetxattr", [&] { return ::fsetxattr(offen, "user.x", "1", 1, 0) < 0; }},
        {"fremovexattr", [&] { return ::fremovexattr(offen, "user.x") < 0; }},
        {"getxattr", [&] { return ::getxattr(datei.c_str(), "user.x", nullptr, 0) < 0; }},
        {"lgetxattr", [&] { return ::lgetxattr(datei.c_str(), "user.x", nullptr, 0) < 0; }},
        {"listxattr", [&] { return ::listxattr(datei.c_str(), nullptr, 0) < 0; }},
        {"llistxattr", [&] { return ::llistxattr(datei.c_str(), nullptr, 0) < 0; }},
        {"setxattr", [&] { return ::setxattr(datei.c_str(), "user.x", "1", 1, 0) < 0; }},
        {"lsetxattr", [&] { return ::lsetxattr(datei.c_str(), "user.x", "1", 1, 0) < 0; }},
        {"removexattr", [&] { return ::removexattr(datei.c_str(), "user.x") < 0; }},
        {"lremovexattr", [&] { return ::lremovexattr(datei.c_str(), "user.x") < 0; }},
        {"fchmod", [&] { return ::fchmod(offen, 0600) < 0; }},
        {"chmod", [&] { return ::chmod(datei.c_str(), 0600) < 0; }},
        {"fchmodat", [&] { return ::fchmodat(AT_FDCWD, datei.c_str(), 0600, 0) < 0; }},
        {"fchown", [&] { return ::fchown(offen, kein_besitzer, keine_gruppe) < 0; }},
        {"chown", [&] { return ::chown(datei.c_str(), kein_besitzer, keine_gruppe) < 0; }},
        {"lchown", [&] { return ::lchown(datei.c_str(), kein_besitzer, keine_gruppe) < 0; }},
        {"fchownat", [&] { return ::fchownat(AT_FDCWD, datei.c_str(), kein_besitzer, keine_gruppe, 0) < 0; }},
        {"flock", [&] { return ::flock(offen, LOCK_SH | LOCK_NB) < 0; }},
    };
    std::set<std::string_view> geprueft;
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        geprueft.insert(z.name);
        if (z.vorher) z.vorher();
        const auto [gescheitert, getroffen] = Erster_scheitert(z.aufruf);
        if (z.nachher) z.nachher();
        EXPECT_TRUE(gescheitert) << "the call did not report the failure";
        EXPECT_EQ(getroffen.substr(0, getroffen.find(' ')), z.name) << getroffen;
    }
    ::close(offen);
    for (const std::string_view name : da::Gesehene_Namen()) {
        EXPECT_EQ(geprueft.count(name), 1U) << name << " has no row";
    }
    EXPECT_EQ(geprueft.size(), da::Gesehene_Namen().size());
}

// The calls the core's own helpers and the C++ library's file operations
// make reach the seam: the listing of a folder, the read of the copy in use
// through a stream, the rights given to a copy, the look whether a file may
// be read, the save's check of the file it took out.
TEST(Fehler_bei_jedem_Aufruf, Die_Naht_sieht_die_Aufrufe_der_Helfer) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "w.dat";
    const fs::path link = ordner / "l";
    Schreibe_Bytes(datei, Ergebnisdatei(kGelesen));
    ::chmod(datei.c_str(), 0640);
    fs::create_symlink(datei, link);
    const auto enthaelt_alle = [](const std::vector<std::string>& gesehen, std::initializer_list<const char*> namen) {
        std::string fehlt;
        for (const char* n : namen) {
            if (std::find(gesehen.begin(), gesehen.end(), n) == gesehen.end()) fehlt += std::string(" ") + n;
        }
        return fehlt.empty() ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "not seen:" << fehlt << " in "
                                                              << ::testing::PrintToString(gesehen);
    };
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] {
                                  const int o = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                                  Namen_im_Ordner(o, [](std::string_view) { return true; });
                                  ::close(o);
                              }),
                              {"fcntl", "fdopendir", "readdir", "closedir"}));
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] {
                                  Testkern k;
                                  k.core.graphikpuffer.Lade(datei.string());
                              }),
                              {"stat", "fopen", "lstat", "fstat", "fread", "fclose"}));
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] {
                                  const int o = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
                                  Gib_Rechte_von(o, Rechte_von(o), Rechte_bisher::Eigene);
                                  ::close(o);
                              }),
                              {"fstat", "fgetxattr", "fremovexattr", "fchown", "fchmod"}));
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] { Datei_vorhanden(datei.string()); }), {"stat", "access"}));
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] {
                                  std::error_code ec;
                                  [[maybe_unused]] const bool regulaer = fs::is_regular_file(datei, ec);
                                  [[maybe_unused]] const fs::path ziel = fs::read_symlink(link, ec);
                                  std::ifstream ein(datei, std::ios::binary);
                                  std::string zeile;
                                  std::getline(ein, zeile);
                              }),
                              {"stat", "readlink", "fopen64", "read", "fclose"}));
    // A save over the file as the close makes it: the file it took out
    // checked by its bytes from the start.
    Schreibvorgaben vorgaben;
    vorgaben.erwartet = Kennung_von(datei);
    vorgaben.erwartete_pruefsumme = Pruefsumme_der_Datei(datei);
    EXPECT_TRUE(enthaelt_alle(Gesehen([&] { Schreibe_Datei_sicher(datei, Ergebnisdatei(kSitzung), {}, vorgaben); }),
                              {"open", "fsetxattr", "flock", "write", "fsync", "fchmod", "fremovexattr", "renameat2",
                               "lseek", "read", "unlink", "close"}));
}

// The file-system entries of libc (and the C library's stream and folder
// calls) by name: any of them that the core library imports must be one the
// seam wraps, else a step could make a call the test never fails. mmap is
// not among them: the core maps anonymous memory only.
const std::set<std::string_view> kDateisystemaufrufe = {
    "open", "open64", "openat", "openat64", "__open_2", "__open64_2", "__openat_2", "__openat64_2", "creat",
    "creat64", "fopen", "fopen64", "freopen", "freopen64", "fdopen", "opendir", "fdopendir", "closedir", "readdir",
    "readdir64", "readdir_r", "readdir64_r", "scandir", "scandir64", "scandirat", "getdents64", "dlopen", "dlmopen",
    "dup", "dup2", "dup3", "fcntl", "fcntl64", "read", "__read_chk", "pread", "pread64", "__pread_chk",
    "__pread64_chk", "readv", "preadv", "preadv2", "preadv64", "fread", "fread_unlocked", "__fread_chk",
    "__fread_unlocked_chk", "fgets", "fgetc", "getc", "getline", "getdelim", "fscanf", "__isoc99_fscanf", "readlink",
    "readlinkat", "__readlink_chk", "__readlinkat_chk", "write", "pwrite", "pwrite64", "writev", "pwritev",
    "pwritev2", "fwrite", "fwrite_unlocked", "fputs", "fputc", "putc", "fprintf", "__fprintf_chk", "fflush",
    "ftruncate", "ftruncate64", "truncate", "truncate64", "fallocate", "fallocate64", "posix_fallocate",
    "posix_fallocate64", "fsync", "fdatasync", "sync", "syncfs", "sync_file_range", "close", "close_range", "fclose",
    "fcloseall", "rename", "renameat", "renameat2", "link", "linkat", "symlink", "symlinkat", "unlink", "unlinkat",
    "remove", "rmdir", "mkdir", "mkdirat", "mknod", "mknodat", "mkfifo", "mkfifoat", "stat", "stat64", "lstat",
    "lstat64", "fstat", "fstat64", "fstatat", "fstatat64", "statx", "__xstat", "__lxstat", "__fxstat", "__fxstatat",
    "__xstat64", "__lxstat64", "__fxstat64", "__fxstatat64", "statfs", "statfs64", "fstatfs", "fstatfs64", "statvfs",
    "statvfs64", "fstatvfs", "fstatvfs64", "access", "faccessat", "euidaccess", "eaccess", "pathconf", "fpathconf",
    "lseek", "lseek64", "fseek", "fseeko", "fseeko64", "ftell", "ftello", "ftello64", "rewind", "fgetxattr",
    "flistxattr", "fsetxattr", "fremovexattr", "getxattr", "lgetxattr", "listxattr", "llistxattr", "setxattr",
    "lsetxattr", "removexattr", "lremovexattr", "fchmod", "chmod", "fchmodat", "lchmod", "fchown", "chown", "lchown",
    "fchownat", "flock", "lockf", "lockf64", "utime", "utimes", "futimes", "futimens", "utimensat", "lutimes",
    "mkstemp", "mkstemp64", "mkostemp", "mkostemp64", "mkstemps", "mkostemps", "mkdtemp", "tmpfile", "tmpfile64",
    "realpath", "__realpath_chk", "canonicalize_file_name", "getcwd", "__getcwd_chk", "chdir", "fchdir",
    "copy_file_range", "sendfile", "sendfile64", "posix_fadvise", "posix_fadvise64", "readahead", "ioctl",
};

// The operations of the C++ library's file system and file streams that the
// core may call: each makes only calls the seam wraps (status and
// read_symlink: stat, lstat, readlink; absolute of an absolute path: none; a
// file stream: fopen64, read, lseek64, fclose). A new one must say its calls.
bool Bekannte_Bibliotheksoperation(const std::string& name) {
    for (const char* erlaubt :
         {"std::filesystem::status(", "std::filesystem::symlink_status(", "std::filesystem::read_symlink(",
          "std::filesystem::absolute(", "std::basic_filebuf<char, std::char_traits<char> >",
          "std::basic_ifstream<char, std::char_traits<char> >", "std::basic_ofstream<char, std::char_traits<char> >",
          "std::basic_fstream<char, std::char_traits<char> >"}) {
        if (name.rfind(erlaubt, 0) == 0) return true;
    }
    return false;
}

std::string Entschluesselt(const std::string& symbol) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}

// What the core library imports, read from the archive by nm.
TEST(Fehler_bei_jedem_Aufruf, Die_Naht_sieht_jeden_Dateiaufruf_des_Kerns) {
    const std::string befehl = std::string("'") + KALMOR_NM + "' -u --format=posix '" + KALMOR_KERNARCHIV + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> nm(::popen(befehl.c_str(), "r"), ::pclose);
    ASSERT_TRUE(nm) << befehl;
    std::set<std::string> importiert;
    char zeile[4096];
    while (std::fgets(zeile, sizeof zeile, nm.get()) != nullptr) {
        std::istringstream s(zeile);
        std::string name, art;
        if (!(s >> name >> art) || art != "U") continue;
        importiert.insert(name.substr(0, name.find('@')));
    }
    ASSERT_TRUE(importiert.count("open") == 1 && importiert.count("renameat2") == 1)
        << "nm read nothing of " << KALMOR_KERNARCHIV;
    const std::set<std::string_view> gewickelt(da::Gesehene_Namen().begin(), da::Gesehene_Namen().end());
    for (const std::string& name : importiert) {
        if (kDateisystemaufrufe.count(name) != 0) {
            EXPECT_EQ(gewickelt.count(name), 1U) << "the core calls " << name << ", which the seam does not wrap";
        }
        std::string lesbar = Entschluesselt(name);
        for (const char* vor : {"typeinfo for ", "typeinfo name for ", "vtable for ", "VTT for "}) {
            if (lesbar.rfind(vor, 0) == 0) lesbar.erase(0, std::string_view(vor).size());
        }
        if (lesbar.rfind("std::filesystem::", 0) == 0 && lesbar.rfind("std::filesystem::__cxx11::path", 0) != 0 &&
            lesbar.rfind("std::filesystem::__cxx11::filesystem_error", 0) != 0) {
            EXPECT_TRUE(Bekannte_Bibliotheksoperation(lesbar))
                << "the core calls " << lesbar << ": name its libc calls here and wrap them in the seam";
        }
        if (Enthaelt(lesbar, "fstream") || Enthaelt(lesbar, "filebuf")) {
            EXPECT_TRUE(Bekannte_Bibliotheksoperation(lesbar)) << "the core calls " << lesbar;
        }
    }
}

}  // namespace
}  // namespace kalmor
