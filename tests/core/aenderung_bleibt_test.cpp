// A step that can write a change nowhere keeps it and says why: the part
// write-back that fails leaves the changed part shown, the close leaves the
// file open, the exit asks; a session that changed nothing leaves no backup;
// a read that fails keeps its errno for the message. The faults come from the
// write seam (Schreibstoerung) and from a descriptor table filled up
// (RLIMIT_NOFILE lowered, files opened until EMFILE).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/graphikkopien.h"
#include "kalmor/netzteil_laden.h"
#include "kalmor/netzteile_lesen.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

// The process's descriptor table filled up to its limit (lowered to a few
// hundred for the while), but for `frei` descriptors; everything back at
// the end of the scope.
class Volle_Tabelle {
public:
    explicit Volle_Tabelle(int frei) {
        ::getrlimit(RLIMIT_NOFILE, &vorher_);
        rlimit wenige = vorher_;
        wenige.rlim_cur = std::min<rlim_t>(vorher_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &wenige);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) break;
            fds_.push_back(fd);
        }
        for (int i = 0; i < frei && !fds_.empty(); ++i) {
            ::close(fds_.back());
            fds_.pop_back();
        }
    }
    ~Volle_Tabelle() {
        for (const int fd : fds_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &vorher_);
    }
    Volle_Tabelle(const Volle_Tabelle&) = delete;
    Volle_Tabelle& operator=(const Volle_Tabelle&) = delete;

private:
    rlimit vorher_{};
    std::vector<int> fds_;
};

// How a write fails: at the seam (no file can be created, as in a folder
// without the right to write), or with no descriptor free.
enum class Stoerung { Anlegen, Keine_Deskriptoren };

const char* Name(Stoerung s) { return s == Stoerung::Anlegen ? "Anlegen" : "keine Deskriptoren"; }

// Runs f under the fault: the seam given to f, or the table filled up.
template <class F>
auto Unter(Stoerung s, F&& f) {
    if (s == Stoerung::Anlegen) {
        return f([](Schreibschritt schritt, const fs::path&) { return schritt == Schreibschritt::Anlegen; });
    }
    const Volle_Tabelle voll(0);
    return f(Schreibstoerung{});
}

// The open as the main window does it: the first pass, and the content of
// part 1 loaded (which notes what the copy in use holds of it).
void Oeffne(Testkern& k, const fs::path& datei) {
    k.core.programm.Graphikdatei_Pfad = datei.string();
    k.core.titelzeilen[1].setTitelText(datei.string());
    Setze_Vektormassstaebe_Standard(k.core.einstellungen, 0);
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    ASSERT_TRUE(Lade_Netzteilinhalt(k.core));
    k.core.programm.Datei_offen = 1;
}

// A label dragged: a change of the part's display data.
void Verschiebe_Beschriftung(Testkern& k) {
    ASSERT_GE(k.core.teil.punkte.Anzahl(), 2u);
    k.core.teil.punkte[2].Punkt_Offset_Rechts = 77.5;
}
const std::string kVerschoben = "\"101\"      77.5";

std::vector<fs::path> Dateien(const fs::path& ordner) {
    std::vector<fs::path> d;
    for (const auto& e : fs::directory_iterator(ordner)) d.push_back(e.path().filename());
    std::sort(d.begin(), d.end());
    return d;
}

bool Enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

const std::string kNicht_gewechselt = "das Netzteil wird deshalb nicht gewechselt";
const std::string kZu_viele = "Das Programm hat zu viele Dateien ge\xF6" "ffnet.";
const std::string kBleibt_offen = "Die Datei bleibt ge\xF6" "ffnet";

TEST(Aenderung_bleibt, Der_Netzteilwechsel_bleibt_beim_Teil_dessen_Aenderung_in_keiner_Datei_steht) {
    for (const Stoerung stoerung : {Stoerung::Anlegen, Stoerung::Keine_Deskriptoren}) {
        for (const bool geaendert : {true, false}) {
            SCOPED_TRACE(std::string(Name(stoerung)) + (geaendert ? ", geaendert" : ", unveraendert"));
            const fs::path ordner = Testordner();
            const fs::path datei = Beispielkopie("ka_beispiel.dat");
            const std::string original = Lies_Bytes(datei);
            Testkern k;
            Oeffne(k, datei);
            if (geaendert) Verschiebe_Beschriftung(k);

            // Two attempts, as two clicks on "Netzteil anzeigen".
            for (int versuch = 0; versuch < 2; ++versuch) {
                EXPECT_FALSE(Unter(stoerung, [&](const Schreibstoerung& s) { return Schreibe_Netzteildaten_mit(k.core, s); }));
                EXPECT_EQ(k.core.programm.Netzteildaten_ungesichert, geaendert);
            }
            const auto m = Meldungen(k);
            // A change that stays is told at each refused switch; a part
            // that lost nothing once per file, as in a read-only folder.
            ASSERT_EQ(m.size(), geaendert ? 2u : 1u) << ::testing::PrintToString(k.ui.aufrufe);
            for (const std::string& meldung : m) {
                EXPECT_EQ(Enthaelt(meldung, kNicht_gewechselt), geaendert) << meldung;
                EXPECT_EQ(Enthaelt(meldung, "die zuletzt gespeicherten bleiben erhalten"), !geaendert) << meldung;
                if (stoerung == Stoerung::Keine_Deskriptoren) {
                    EXPECT_TRUE(Enthaelt(meldung, kZu_viele)) << meldung;
                }
            }
            EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "");
            EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"});
            EXPECT_EQ(Lies_Bytes(datei), original);

            // Once files can be written again, the change goes into the copy,
            // and with the close into the file.
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_EQ(Enthaelt(Lies_Bytes(datei), kVerschoben), geaendert);
        }
    }
}

TEST(Aenderung_bleibt, Ein_Schliessen_das_die_Sitzung_nirgends_hinschreiben_kann_laesst_die_Datei_offen) {
    for (const Stoerung stoerung : {Stoerung::Anlegen, Stoerung::Keine_Deskriptoren}) {
        for (const bool mit_kopie : {false, true}) {
            SCOPED_TRACE(std::string(Name(stoerung)) + (mit_kopie ? ", mit Kopie" : ", ohne Kopie"));
            const fs::path ordner = Testordner();
            const fs::path datei = Beispielkopie("ka_beispiel.dat");
            const std::string original = Lies_Bytes(datei);
            Testkern k;
            Oeffne(k, datei);
            // With a copy, it holds the session up to its write; the change
            // after it is the current part's alone.
            if (mit_kopie) {
                ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            }
            const std::vector<fs::path> vorher = Dateien(ordner);
            Verschiebe_Beschriftung(k);
            k.ui.aufrufe.clear();

            // The close as the main window runs it: the part, then the file.
            const bool geschlossen = Unter(stoerung, [&](const Schreibstoerung& s) {
                Schreibe_Netzteildaten_mit(k.core, s);
                return Schreibe_Datei_und_Schliesse_mit(k.core, s);
            });
            EXPECT_FALSE(geschlossen);
            EXPECT_EQ(k.core.programm.Datei_offen, 1) << "the session's data are in no file: the file stays open";
            const std::string m = Meldungen(k).empty() ? std::string() : Meldungen(k).back();
            // Without a descriptor the copy cannot even be read; otherwise the file cannot be written.
            const std::string warum = mit_kopie && stoerung == Stoerung::Keine_Deskriptoren
                                          ? "Die Datei " + datei.string() + "_1 kann nicht gelesen werden. " + kZu_viele
                                          : "Die Datei " + datei.string() + " kann nicht geschrieben werden.";
            EXPECT_TRUE(Enthaelt(m, warum)) << m;
            EXPECT_TRUE(Enthaelt(m, kBleibt_offen)) << m;
            EXPECT_FALSE(Enthaelt(m, "verloren.")) << "nothing is lost while the file is open: " << m;
            EXPECT_FALSE(Enthaelt(m, " gesichert.")) << m;
            if (stoerung == Stoerung::Keine_Deskriptoren) {
                EXPECT_TRUE(Enthaelt(m, kZu_viele)) << m;
            }
            for (const auto& a : k.ui.aufrufe) EXPECT_NE(a, "fileClosed");
            EXPECT_EQ(Lies_Bytes(datei), original);
            EXPECT_EQ(Dateien(ordner), vorher);

            // The user closes again once files can be written: the change is in the file.
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_EQ(k.core.programm.Datei_offen, 0);
            EXPECT_TRUE(Enthaelt(Lies_Bytes(datei), kVerschoben));
        }
    }
}

TEST(Aenderung_bleibt, Ein_gescheitertes_Schliessen_ohne_Aenderung_sichert_nichts_und_sagt_das) {
    // A file as the close writes it, opened and closed again without a
    // change while no descriptor is free: its bytes are what the open read,
    // so there is nothing to keep.
    const fs::path ordner = Testordner();
    const fs::path datei = Beispielkopie("ka_beispiel.dat");
    {
        Testkern erster;
        Oeffne(erster, datei);
        ASSERT_TRUE(Schreibe_Netzteildaten(erster.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(erster.core));
    }
    const std::string geschrieben = Lies_Bytes(datei);
    Testkern k;
    Oeffne(k, datei);
    const bool geschlossen = Unter(Stoerung::Keine_Deskriptoren, [&](const Schreibstoerung&) {
        // The part lost nothing: the write-back fails, and the close goes on.
        EXPECT_FALSE(Schreibe_Netzteildaten(k.core));
        EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
        return Schreibe_Datei_und_Schliesse(k.core);
    });
    EXPECT_FALSE(geschlossen);
    EXPECT_EQ(k.core.programm.Datei_offen, 0);
    const std::string m = Meldungen(k).back();
    EXPECT_TRUE(Enthaelt(m, "kann nicht geschrieben werden. " + kZu_viele)) << m;
    EXPECT_TRUE(Enthaelt(m, "Diese Sitzung hat nichts an ihr ge\xE4ndert, es geht also nichts verloren.")) << m;
    EXPECT_FALSE(Enthaelt(m, "gesichert")) << m;
    EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"}) << "no backup of unchanged bytes";
    EXPECT_EQ(Lies_Bytes(datei), geschrieben);
}

TEST(Aenderung_bleibt, Das_Programmende_fragt_ob_es_ohne_die_Sitzung_enden_soll) {
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "Ja" : "Nein");
        const fs::path datei = Beispielkopie("ka_beispiel.dat");
        const std::string original = Lies_Bytes(datei);
        Testkern k;
        Oeffne(k, datei);
        Verschiebe_Beschriftung(k);
        k.ui.antwort_ja = ja;
        const Schreibstoerung stoerung = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Anlegen; };
        const Rueckschreibung echt{[&](Core& c) { Schreibe_Netzteildaten_mit(c, stoerung); },
                                   [&](Core& c) { Schreibe_Datei_und_Schliesse_mit(c, stoerung); }};
        EXPECT_EQ(Beende_Programm(k.core, echt), ja);
        const auto frage = Meldungen_mit(k, "Soll das Programm trotzdem beendet werden?");
        ASSERT_EQ(frage.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_TRUE(Enthaelt(frage[0], "Bei Ja gehen sie verloren.")) << frage[0];
        EXPECT_TRUE(Enthaelt(frage[0], "die Datei " + datei.string() + " bleibt ge\xF6" "ffnet.")) << frage[0];
        EXPECT_EQ(k.core.programm.Programm_aktiv, !ja);
        EXPECT_EQ(k.core.programm.Datei_offen, ja ? 0 : 1);
        EXPECT_EQ(Lies_Bytes(datei), original);
        const auto& a = k.ui.aufrufe;
        EXPECT_EQ(std::count(a.begin(), a.end(), "unloadOtherWindows"), ja ? 1 : 0);
        if (!ja) {
            // The program runs on: a later end writes the change.
            EXPECT_TRUE(Beende_Programm(k.core, Rueckschreibung{[](Core& c) { Schreibe_Netzteildaten(c); },
                                                                [](Core& c) { Schreibe_Datei_und_Schliesse(c); }}));
            EXPECT_FALSE(k.core.programm.Programm_aktiv);
            EXPECT_TRUE(Enthaelt(Lies_Bytes(datei), kVerschoben));
        }
    }
}

TEST(Aenderung_bleibt, Bei_jeder_Zahl_freier_Deskriptoren_bleibt_die_Aenderung_und_der_Grund_wird_genannt) {
    // The switch to part 2 with 0 .. 11 descriptors free: the write-back
    // either keeps the change in the part shown, or writes it into the copy;
    // a load of the next part that then fails keeps EMFILE as its reason,
    // and the copy holds the change.
    bool geschrieben_und_nicht_gelesen = false;
    for (int frei = 0; frei <= 11; ++frei) {
        SCOPED_TRACE(frei);
        const fs::path datei = Beispielkopie("ka_beispiel.dat");
        Testkern k;
        Oeffne(k, datei);
        Verschiebe_Beschriftung(k);
        bool geschrieben = false;
        bool gelesen = false;
        {
            const Volle_Tabelle voll(frei);
            geschrieben = Schreibe_Netzteildaten(k.core);
            if (geschrieben) {
                k.core.netz.Aktuelles_Netzteil = 2;
                gelesen = Lade_Netzteilinhalt(k.core);
            }
        }
        if (!geschrieben) {
            EXPECT_TRUE(k.core.programm.Netzteildaten_ungesichert);
            EXPECT_EQ(k.core.netz.Aktuelles_Netzteil, 1u);
            continue;
        }
        EXPECT_TRUE(Enthaelt(Lies_Bytes(Aktueller_Dateiname(k.core)), kVerschoben));
        if (!gelesen) {
            geschrieben_und_nicht_gelesen = true;
            EXPECT_TRUE(k.core.programm.Lesefehler);
            EXPECT_EQ(k.core.programm.Lesefehler_Grund, EMFILE);
        }
    }
    EXPECT_TRUE(geschrieben_und_nicht_gelesen) << "no count of free descriptors let the copy be written and not read";
}

TEST(Aenderung_bleibt, Jeder_Grund_hat_seinen_Satz) {
    struct Fall {
        int fehler;
        const char* satz;
    };
    for (const Fall f : {Fall{EMFILE, "Das Programm hat zu viele Dateien ge\xF6" "ffnet."},
                         Fall{ENFILE, "Im System sind zu viele Dateien ge\xF6" "ffnet, von allen Programmen zusammen."},
                         Fall{EIO, "Der Datentr\xE4ger meldet einen Ein-/Ausgabefehler."},
                         Fall{EACCES, "Das Programm darf sie nicht lesen."}, Fall{0, ""}}) {
        EXPECT_EQ(Lesefehlergrund(f.fehler), f.satz) << f.fehler;
    }
    Schreibergebnis e;
    e.fehler = ENFILE;
    EXPECT_EQ(Schreibfehlergrund(e), "Im System sind zu viele Dateien ge\xF6" "ffnet, von allen Programmen zusammen.");
}

}  // namespace
}  // namespace kalmor
