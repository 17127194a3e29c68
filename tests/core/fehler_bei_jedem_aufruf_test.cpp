// Faults at every file-system call of the steps that keep a session, as
// SQLite tests its I/O errors: for each step (a part switch, the keeper's
// first part switch beside an earlier session's left copy, the close, the
// close that cleans up beside an earlier session's backup, the program's
// end), the N-th call of the step fails with EIO, ENOSPC or EMFILE (only
// where the kernel can give that errno), or the process ends there, for
// every N the step reaches (sampled where it reaches many). The run goes on
// as a user would (a close after a failed step), then the next session opens
// the file, switches the part and closes it, and the folder is checked:
//  - the session's change is in the file, or in a file a box named that still
//    holds it (after an end of the process: where it was in a file);
//  - the files of other writers beside it are as they were;
//  - every sentence of every box is true of the folder right after its run;
//  - no file the program left is readable by others than the owner of the
//    0600 file it read, and no descriptor outlives the run.
// A failure prints the seed, step, fault, N and the call that failed.
// KALMOR_FEHLER_SEED sets the seed of the sampling, KALMOR_FEHLER_ALLE=1
// runs every N, KALMOR_FEHLER_NUR="Schliessen EIO" one step (and fault),
// KALMOR_FEHLER_ZEIGE="Schliessen EIO 12" shows the folder and boxes of one
// case, KALMOR_FEHLER_AUFRUFE=1 lists the calls of each step.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dateiaufrufe.h"
#include "dateibytes.h"
#include "meldungen.h"
#include "oeffne.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/graphikkopien.h"
#include "kalmor/schreiben.h"
#include "kalmor/sicheres_schreiben.h"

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
                                        da::Stoerung::Ende};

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
    case da::Stoerung::Ende: return "Ende";
    }
    return "?";
}

// What broke.
enum class Invariante {
    Aenderung,      // the session's change is in no file that holds it where a box said
    Fremde_Datei,   // a file of another writer changed or gone
    Meldung,        // a sentence of a box untrue of the folder
    Rechte,         // a file readable by others than the owner of the 0600 file
    Deskriptoren,   // a descriptor left open after the run
    Folgesitzung,   // the next session could not open, switch or close
    Absturz,        // the process ended otherwise than at the call
};
const char* Name(Invariante i) {
    switch (i) {
    case Invariante::Aenderung: return "Aenderung";
    case Invariante::Fremde_Datei: return "Fremde_Datei";
    case Invariante::Meldung: return "Meldung";
    case Invariante::Rechte: return "Rechte";
    case Invariante::Deskriptoren: return "Deskriptoren";
    case Invariante::Folgesitzung: return "Folgesitzung";
    case Invariante::Absturz: return "Absturz";
    }
    return "?";
}

struct Verstoss {
    Schritt schritt;
    da::Stoerung stoerung;
    long n;
    std::string aufruf;  // the call that failed
    Invariante invariante;
    std::string was;
};

// Failures known today, one line each with its cause; a line goes when its
// cause is fixed (the test then fails, saying the line matched nothing).
// A line matches a failure of its invariant in one of `schritte` under one
// of `stoerungen` (any where empty) whose failed call contains `aufruf` and
// whose report contains `was`.
struct Erwartet {
    std::vector<Schritt> schritte;  // any where empty
    std::vector<da::Stoerung> stoerungen;
    const char* aufruf;
    Invariante invariante;
    const char* was;
    const char* grund;
};
const std::vector<Erwartet>& Erwartete_Fehler() {
    using enum Schritt;
    using enum Invariante;
    constexpr auto Eio = da::Stoerung::Eio, Emfile = da::Stoerung::Emfile, Ende = da::Stoerung::Ende;
    static const std::vector<Erwartet> liste = {
        // A kill between the keeper's rename and its box leaves the earlier session's data under a session
        // name that no later box names (graphikkopien.cpp: Bewahre_alte_Kopien; schreiben.cpp: Sichere_alte_Kopien).
        {{Bewahrer}, {Ende}, "", Aenderung, "are in no file a box named; in w.dat.kalmor-",
         "a kept file whose box was never shown"},
        // The save's look at the target that fails (EIO, or EMFILE at its open) reads as a target changed
        // from outside (sicheres_schreiben.cpp: Schreibe_Datei_sicher with `erwartet`).
        {{}, {Eio, Emfile}, "", Meldung, "Sie wurde eben von au", "a failed look reads as changed"},
        // A look at the file that fails (lstat, stat) reads as a file changed or removed since the open, and the
        // user is asked to overwrite it (schreiben.cpp: Pruefe_vor_dem_Rueckschreiben, Kennung_von).
        {{}, {Eio}, "stat w.dat", Meldung, "seit dem", "a failed look reads as removed"},
    };
    return liste;
}

bool Enthaelt(std::string_view text, std::string_view teil) { return text.find(teil) != std::string_view::npos; }

bool Passt(const Erwartet& e, const Verstoss& v) {
    const auto in = [](const auto& liste, const auto& x) {
        return liste.empty() || std::find(liste.begin(), liste.end(), x) != liste.end();
    };
    return e.invariante == v.invariante && in(e.schritte, v.schritt) && in(e.stoerungen, v.stoerung) &&
           Enthaelt(v.aufruf, e.aufruf) && Enthaelt(v.was, e.was);
}

// ------------------------------------------------------------ the folder

std::string Ergebnisdatei(const std::string& titel, const std::string& titel2 = {}) {
    std::vector<std::string> z = {"VerfahrenLegende " + titel, "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A"};
    if (!titel2.empty()) z.push_back("Titel2 " + titel2);
    z.push_back("Ma\xDF" "stabGrundriss 2500");
    z.push_back("Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"");
    return Crlf(z);
}
// A session's mark in what it writes: its title line 2.
std::string Marke(const std::string& sitzung) { return "\r\nTitel2 " + sitzung + "\r\n"; }
constexpr const char* kSitzung = "S1";         // the change of the run under the fault
constexpr const char* kFruehere = "S0";        // an earlier session's, left beside the file
constexpr const char* kLaufendes = "S9";       // a copy of another program that still runs

struct Datei {
    std::string bytes;
    mode_t modus = 0;
};
using Stand = std::map<std::string, Datei>;  // name -> file

Stand Schnappschuss(const fs::path& ordner) {
    Stand s;
    for (const std::string& n : Namen(ordner)) {
        struct stat st {};
        if (::lstat((ordner / n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        s[n] = {Lies_Bytes(ordner / n), static_cast<mode_t>(st.st_mode & 07777)};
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

// The folder of one case: the user's 0600 file, another program's file at
// a name beside it, a copy of another program that still runs (locked, as a
// program holds the copies it wrote), and for the keeper an earlier
// session's left copy.
class Ordner {
public:
    Ordner(const fs::path& pfad, Schritt schritt) : pfad_(pfad) {
        fs::remove_all(pfad_);
        fs::create_directories(pfad_);
        datei_ = pfad_ / "w.dat";
        Lege(datei_, Ergebnisdatei("erste"), 0600);
        fremde_ = {"w.dat~", fs::path(Kopienname(datei_.string(), 1, Eigene_Endung())).filename().string()};
        Lege(pfad_ / fremde_[0], "Sicherung eines Editors\n", 0644);
        Lege(pfad_ / fremde_[1], Ergebnisdatei("erste", kLaufendes), 0600);
        Setze_Zeiten_zurueck(pfad_ / fremde_[1], 20 * 60);
        sperre_ = ::open((pfad_ / fremde_[1]).c_str(), O_RDONLY | O_CLOEXEC);
        ::flock(sperre_, LOCK_SH);
        // The keeper meets an earlier session's left copy at its first part
        // switch; the cleanup after the close a session's backup that comes
        // while the run goes on (Bereite_vor lays it).
        if (schritt == Schritt::Bewahrer) {
            fruehere_ = fs::path(Kopienname(datei_.string(), 1)).filename().string();
            Lege_fruehere();
        } else if (schritt == Schritt::Aufraeumen) {
            fruehere_ = fs::path(Sitzungsname(datei_.string())).filename().string();
        }
    }
    ~Ordner() {
        ::close(sperre_);
        std::error_code ec;
        fs::remove_all(pfad_, ec);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    // The earlier session's data left at their name, untouched for twenty minutes.
    void Lege_fruehere() const {
        Lege(pfad_ / fruehere_, Ergebnisdatei("erste", kFruehere), 0600);
        Setze_Zeiten_zurueck(pfad_ / fruehere_, 20 * 60);
    }
    // Every file made older, in the order it was written, as the next run
    // starts long after this one.
    void Altere() const {
        for (const std::string& n : Namen(pfad_)) {
            fs::last_write_time(pfad_ / n, fs::last_write_time(pfad_ / n) - std::chrono::minutes(20));
        }
    }

    const fs::path& pfad() const { return pfad_; }
    const fs::path& datei() const { return datei_; }
    const std::vector<std::string>& fremde() const { return fremde_; }
    // The name of the earlier session's data; empty where the step meets none.
    const std::string& fruehere() const { return fruehere_; }

private:
    static void Lege(const fs::path& p, std::string_view bytes, mode_t modus) {
        Schreibe_Bytes(p, bytes);
        ::chmod(p.c_str(), modus);
    }
    fs::path pfad_;
    fs::path datei_;
    std::vector<std::string> fremde_;
    int sperre_ = -1;
    std::string fruehere_;
};

// ------------------------------------------------------------ the boxes

// The names of the folder a text names (a path in the folder, up to a blank,
// without the sentence's stop).
std::vector<std::string> Genannte(std::string_view satz, const std::string& ordner) {
    std::vector<std::string> namen;
    const std::string vor = ordner + "/";
    for (auto a = satz.find(vor); a != std::string_view::npos; a = satz.find(vor, a + 1)) {
        auto e = satz.find_first_of(" \n", a);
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
// it (`nachher`); `vorher` is the folder before the run's step, `geoeffnet`
// what the file held when the run opened it, `sitzung` the run's mark.
std::vector<std::string> Unwahre_Saetze(const std::vector<std::string>& meldungen, const std::string& ordner,
                                        const Stand& vorher, const Stand& nachher, const std::string& geoeffnet,
                                        const std::string& sitzung) {
    std::vector<std::string> falsch;
    const auto unwahr = [&](const std::string& satz, const std::string& warum) {
        falsch.push_back("'" + satz + "': " + warum);
    };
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
            const auto jetzt = [&](const std::string& n) { return nachher.find(n); };
            // "Entfernt wurde X (dieselben Daten stehen in Y).": X is gone, and Y is there with what X held.
            if (satz.rfind("Entfernt wurde ", 0) == 0) {
                if (jetzt(namen.front()) != nachher.end()) unwahr(satz, namen.front() + " is still there");
                const auto x = vorher.find(namen.front());
                const auto y = jetzt(namen.back());
                if (namen.size() < 2 || y == nachher.end()) {
                    unwahr(satz, namen.back() + " is not there");
                } else if (x != vorher.end() && x->second.bytes != y->second.bytes) {
                    unwahr(satz, namen.back() + " does not hold what " + namen.front() + " held");
                }
                continue;
            }
            if (Enthaelt(satz, "Entfernt wurden")) {
                for (const std::string& n : namen) {
                    if (jetzt(n) != nachher.end()) unwahr(satz, n + " is still there");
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
            if (Enthaelt(satz, "seit dem \xD6" "ffnen ge\xE4ndert")) {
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
                           !Enthaelt(n->second.bytes, Marke(sitzung))) {
                    unwahr(satz, gehalten + " lacks the session's change");
                } else if (Enthaelt(satz, "fr\xFC" "heren Sitzung") && !Enthaelt(n->second.bytes, "\r\nTitel2 ")) {
                    unwahr(satz, gehalten + " holds no session's data");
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

// ------------------------------------------------------------ one case

struct Lauf {
    bool erreicht = false;   // the step reached the N-th call
    std::string aufruf;
    std::vector<std::pair<Invariante, std::string>> verstoesse;
};

// Opens the file in the run's kern and makes the change; for the close,
// writes the part first, as every close follows a part switch.
bool Bereite_vor(Testkern& k, const Ordner& o, Schritt schritt) {
    Oeffne(k, o.datei());
    if (k.core.programm.Datei_offen != 1) return false;
    k.core.titelzeilen[2].setTitelText(kSitzung);
    if (schritt == Schritt::Schliessen || schritt == Schritt::Aufraeumen) {
        if (!Schreibe_Netzteildaten(k.core)) return false;
    }
    if (schritt == Schritt::Aufraeumen) o.Lege_fruehere();
    return true;
}

// The step under the fault; false where it reported a failure.
bool Fuehre_aus(Testkern& k, Schritt schritt) {
    switch (schritt) {
    case Schritt::Netzteilwechsel:
    case Schritt::Bewahrer:
        return Schreibe_Netzteildaten(k.core);
    case Schritt::Schliessen:
    case Schritt::Aufraeumen:
        return Schreibe_Datei_und_Schliesse(k.core);
    case Schritt::Programmende: {
        const Rueckschreibung rueck{[](Core& c) { Schreibe_Netzteildaten(c); },
                                    [](Core& c) { Schreibe_Datei_und_Schliesse(c); }};
        Beende_Programm(k.core, rueck);
        return k.core.programm.Datei_offen == 0;
    }
    }
    return false;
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
        if (i >= ab && (ist_box(a) || a.rfind("askYesNo ", 0) == 0)) t.push_back(text);
    }
    return t;
}

bool Hat_Marke(const Stand& s, const std::string& sitzung, bool ohne_temporaere = true) {
    for (const auto& [n, d] : s) {
        if (ohne_temporaere && n.ends_with(".tmp")) continue;
        if (Enthaelt(d.bytes, Marke(sitzung))) return true;
    }
    return false;
}

// The calls of the step without a fault, in a folder of its own.
std::vector<da::Aufruf> Zaehle(const fs::path& wurzel, Schritt schritt) {
    Vergiss_durchsuchte_Ordner();
    Ordner o(wurzel / "zaehlen", schritt);
    Testkern k;
    if (!Bereite_vor(k, o, schritt)) return {};
    da::Schaerfe(da::Stoerung::Zaehlen, 0);
    Fuehre_aus(k, schritt);
    return da::Entschaerfe();
}

Lauf Pruefe_Fall(const fs::path& wurzel, Schritt schritt, da::Stoerung stoerung, long n) {
    Lauf lauf;
    Vergiss_durchsuchte_Ordner();
    Ordner o(wurzel / (std::string(Name(schritt)) + "_" + Name(stoerung) + "_" + std::to_string(n)), schritt);
    const std::string ordner = o.pfad().string();
    const auto verstoss = [&](Invariante i, const std::string& was) {
        lauf.verstoesse.emplace_back(i, Ohne_Ordner(was, ordner));
    };
    const Stand anfang = Schnappschuss(o.pfad());
    const std::string geoeffnet = anfang.at("w.dat").bytes;
    Stand vor_dem_schritt;
    Stand nach_dem_schritt;
    std::vector<std::string> meldungen_schritt;  // the boxes of the step
    std::vector<std::string> meldungen_a;        // and of the run's going on after it

    if (stoerung == da::Stoerung::Ende) {
        // The run in a child that ends at the call; what it left is checked here.
        std::cout.flush();
        std::cerr.flush();
        const pid_t kind = ::fork();
        if (kind == 0) {
            Testkern k;
            if (!Bereite_vor(k, o, schritt)) ::_exit(3);
            da::Schaerfe(stoerung, n);
            Fuehre_aus(k, schritt);
            da::Entschaerfe();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return lauf;  // not reached
        lauf.erreicht = true;
        lauf.aufruf = "(ended)";
        if (!WIFEXITED(status) || WEXITSTATUS(status) != da::kEnde_Code) {
            verstoss(Invariante::Absturz, "status " + std::to_string(status));
            return lauf;
        }
        vor_dem_schritt = anfang;
    } else {
        const int deskriptoren = Offene_Deskriptoren();
        {
            Testkern k;
            if (!Bereite_vor(k, o, schritt)) {
                verstoss(Invariante::Folgesitzung, "the run could not be prepared");
                return lauf;
            }
            vor_dem_schritt = Schnappschuss(o.pfad());
            const std::size_t ab = k.ui.aufrufe.size();
            bool gut = false;
            {
                da::Scharf scharf(stoerung, n);
                gut = Fuehre_aus(k, schritt);
                lauf.aufruf = Ohne_Ordner(da::Gestoerter_Aufruf(), ordner);
            }
            if (lauf.aufruf.empty()) return lauf;  // not reached
            lauf.erreicht = true;
            nach_dem_schritt = Schnappschuss(o.pfad());
            meldungen_schritt = Texte(k, ab);
            // A part switch that reports success has the change in the copy in use.
            if (gut && (schritt == Schritt::Netzteilwechsel || schritt == Schritt::Bewahrer)) {
                const std::string kopie = Name_der_Kopie(k.core.programm, k.core.programm.Oeffnung.Kopie_in_Gebrauch());
                if (!Enthaelt(Lies_Bytes(kopie), Marke(kSitzung))) {
                    verstoss(Invariante::Aenderung, "the part switch succeeded, but " + kopie + " lacks the change");
                }
            }
            // The user goes on: a part switch and the close (again), while the file is open.
            if (k.core.programm.Datei_offen == 1) {
                Schreibe_Netzteildaten(k.core);
                Schreibe_Datei_und_Schliesse(k.core);
            }
            meldungen_a = Texte(k, ab);
        }
        if (const int jetzt = Offene_Deskriptoren(); jetzt != deskriptoren) {
            verstoss(Invariante::Deskriptoren, std::to_string(jetzt - deskriptoren) + " more open after the run");
        }
    }
    const Stand nach_a = Schnappschuss(o.pfad());
    if (stoerung == da::Stoerung::Ende) nach_dem_schritt = nach_a;
    // KALMOR_FEHLER_ZEIGE="Schritt Stoerung N" shows the folder after each run of that case.
    const char* zeige = std::getenv("KALMOR_FEHLER_ZEIGE");
    const bool zeigen = zeige != nullptr && std::string(zeige) == std::string(Name(schritt)) + " " + Name(stoerung) +
                                                                      " " + std::to_string(n);
    const auto zeige_stand = [&](const char* wann, const Stand& s) {
        if (!zeigen) return;
        std::cout << wann << ":" << std::endl;
        for (const auto& [name, d] : s) {
            const auto t = d.bytes.find("\r\nTitel2 ");
            std::cout << "  " << name << " " << Oktal(d.modus) << " "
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
         Unwahre_Saetze(meldungen_schritt, ordner, vor_dem_schritt, nach_dem_schritt, geoeffnet, kSitzung)) {
        verstoss(Invariante::Meldung, "step: " + f);
    }
    for (const std::string& f :
         Unwahre_Saetze(meldungen_danach, ordner, nach_dem_schritt, nach_a, geoeffnet, kSitzung)) {
        verstoss(Invariante::Meldung, "run: " + f);
    }
    // After an end of the process the change counts where it was in a file.
    const bool aenderung_zaehlt = stoerung != da::Stoerung::Ende || Hat_Marke(nach_a, kSitzung);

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
            if (!Schreibe_Netzteildaten(b.core)) verstoss(Invariante::Folgesitzung, "the next part switch failed");
            if (!Schreibe_Datei_und_Schliesse(b.core)) verstoss(Invariante::Folgesitzung, "the next close failed");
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
    for (const std::string& n : Als_bewahrt_genannt(meldungen_b, ordner)) bewahrt.insert(n);
    const auto gehalten = [&](const std::string& sitzung, const std::string& an_ort) {
        for (const auto& [name, d] : nach_b) {
            if (!Enthaelt(d.bytes, Marke(sitzung))) continue;
            if (name == "w.dat" || name == an_ort || bewahrt.count(name) != 0) return true;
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
    if (aenderung_zaehlt && !gehalten(kSitzung, {})) {
        verstoss(Invariante::Aenderung, "the run's change is in no file a box named; it is in" + wo(kSitzung) +
                                            "; boxes: " + alle_meldungen);
    }
    if (const std::string& lag = o.fruehere(); !lag.empty()) {
        // The earlier session's data: where they lay, or where a box said.
        if (!gehalten(kFruehere, lag)) {
            verstoss(Invariante::Aenderung, "the earlier session's data (" + lag + ") are in no file a box named; in" +
                                                wo(kFruehere) + "; boxes: " + alle_meldungen);
        }
    }
    // Another writer's files, byte for byte.
    for (const std::string& f : o.fremde()) {
        const auto n = nach_b.find(f);
        if (n == nach_b.end() || n->second.bytes != anfang.at(f).bytes) {
            verstoss(Invariante::Fremde_Datei, f + (n == nach_b.end() ? " is gone" : " changed"));
        }
    }
    // Rights: nothing the program left readable by others.
    std::set<std::string> zu_offen;
    for (const Stand* s : std::initializer_list<const Stand*>{&nach_dem_schritt, &nach_a, &nach_b}) {
        for (const auto& [name, d] : *s) {
            if (name == o.fremde()[0]) continue;
            if ((d.modus & 077) != 0 && zu_offen.insert(name).second) {
                verstoss(Invariante::Rechte, name + " " + Oktal(d.modus));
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
    const unsigned saat = Saat();
    std::cout << "seed " << saat << " (KALMOR_FEHLER_SEED)" << std::endl;
    const mode_t maske = ::umask(022);
    const fs::path wurzel = Testordner();
    std::vector<Verstoss> verstoesse;
    std::size_t faelle = 0;
    for (const Schritt schritt : kSchritte) {
        const std::vector<da::Aufruf> aufrufe = Zaehle(wurzel, schritt);
        ASSERT_FALSE(aufrufe.empty()) << Name(schritt) << " makes no call";
        if (std::getenv("KALMOR_FEHLER_AUFRUFE") != nullptr) {
            for (std::size_t i = 0; i < aufrufe.size(); ++i) {
                std::cout << Name(schritt) << " " << i + 1 << ": "
                          << Ohne_Ordner(aufrufe[i].text, (wurzel / "zaehlen").string()) << std::endl;
            }
        }
        for (const da::Stoerung stoerung : kStoerungen) {
            if (!Gewaehlt(schritt, stoerung)) continue;
            const long anzahl = std::count_if(aufrufe.begin(), aufrufe.end(), [&](const da::Aufruf& a) {
                return da::Trifft(stoerung, a.art, a.erzeugt);
            });
            std::mt19937 zufall(saat * 31 + static_cast<unsigned>(schritt) * 7 + static_cast<unsigned>(stoerung));
            const std::vector<long> auswahl = Auswahl(anzahl, zufall);
            std::cout << Name(schritt) << " " << Name(stoerung) << ": " << anzahl << " calls, " << auswahl.size()
                      << " tried" << std::endl;
            for (const long n : auswahl) {
                const Lauf lauf = Pruefe_Fall(wurzel, schritt, stoerung, n);
                if (!lauf.erreicht) break;
                ++faelle;
                for (const auto& [invariante, was] : lauf.verstoesse) {
                    std::string aufruf = lauf.aufruf;
                    // The call an end hit: the same N of the count without a fault.
                    if (stoerung == da::Stoerung::Ende && n >= 1 && n <= static_cast<long>(aufrufe.size())) {
                        aufruf = "(ended at) " + Ohne_Ordner(aufrufe[static_cast<std::size_t>(n - 1)].text,
                                                             (wurzel / "zaehlen").string());
                    }
                    verstoesse.push_back({schritt, stoerung, n, aufruf, invariante, was});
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
        const std::string zeile = "seed=" + std::to_string(saat) + " " + Name(v.schritt) + " " + Name(v.stoerung) +
                                  " N=" + std::to_string(v.n) + " call='" + v.aufruf + "' " + Name(v.invariante) +
                                  ": " + v.was;
        if (erwartet) {
            std::cout << "expected: " << zeile << std::endl;
        } else {
            ADD_FAILURE() << zeile;
        }
    }
    // A known failure that no longer happens: its line goes.
    if ((saat == 1 || std::getenv("KALMOR_FEHLER_ALLE") != nullptr) && std::getenv("KALMOR_FEHLER_NUR") == nullptr) {
        for (std::size_t i = 0; i < getroffen.size(); ++i) {
            const Erwartet& e = Erwartete_Fehler()[i];
            EXPECT_TRUE(getroffen[i]) << "fixed? the expected failure '" << e.aufruf << "' "
                                      << Name(e.invariante) << " '" << e.was << "' (" << e.grund
                                      << ") no longer happens: remove its line";
        }
    }
    std::cout << faelle << " cases" << std::endl;
}

}  // namespace
}  // namespace kalmor
