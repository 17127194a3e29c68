// A step that can write a change nowhere keeps it unless the user gives it up:
// the part switch, the open of another file and the exit each ask one question
// with Nein as its default; a session that changed nothing (judged by the
// program's state, never by the bytes) closes without a word or a backup;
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
#include <functional>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/sitzungsaenderung.h"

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
    ASSERT_TRUE(Lies_und_oeffne_Graphikdatei(k.core));
    ASSERT_TRUE(Lade_Netzteil_zur_Anzeige(k.core));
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

const std::string kZu_viele = "Das Programm hat zu viele Dateien ge\xF6" "ffnet.";
const std::string kVerloren = "Bei Ja gehen sie verloren.";

// The questions whose Ja loses something: each with Nein as its default button.
std::vector<std::string> Verlustfragen(const Testkern& k) {
    std::vector<std::string> f;
    for (const auto& a : k.ui.aufrufe) {
        if (a.rfind("askYesNo", 0) == 0 && Enthaelt(a, kVerloren)) f.push_back(a);
    }
    return f;
}
bool Vorgabe_Nein(const std::string& frage) { return frage.rfind("askYesNo[Nein] ", 0) == 0; }

TEST(Aenderung_bleibt, Der_Netzteilwechsel_fragt_nur_nach_einer_Aenderung_die_in_keiner_Datei_steht) {
    for (const Stoerung stoerung : {Stoerung::Anlegen, Stoerung::Keine_Deskriptoren}) {
        for (const bool geaendert : {true, false}) {
            SCOPED_TRACE(std::string(Name(stoerung)) + (geaendert ? ", geaendert" : ", unveraendert"));
            const fs::path ordner = Testordner();
            const fs::path datei = Beispielkopie("ka_beispiel.dat");
            const std::string original = Lies_Bytes(datei);
            Testkern k;
            Oeffne(k, datei);
            if (geaendert) Verschiebe_Beschriftung(k);

            // Two attempts, as two clicks on "Netzteil anzeigen", both answered Nein.
            for (int versuch = 0; versuch < 2; ++versuch) {
                EXPECT_FALSE(Unter(stoerung, [&](const Schreibstoerung& s) { return Schreibe_Netzteildaten_mit(k.core, s); }));
                EXPECT_EQ(k.core.programm.Netzteildaten_ungesichert, geaendert);
                EXPECT_EQ(Darf_Netzteil_verlassen(k.core, Schritt::Netzteilwechsel), !geaendert);
            }
            // A part that lost nothing is left without a word, as in a
            // read-only folder; a change that would go is asked about at each
            // attempt, with why and what Nein keeps.
            EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
            const auto fragen = Verlustfragen(k);
            ASSERT_EQ(fragen.size(), geaendert ? 2u : 0u) << ::testing::PrintToString(k.ui.aufrufe);
            for (const std::string& frage : fragen) {
                EXPECT_TRUE(Vorgabe_Nein(frage)) << frage;
                EXPECT_TRUE(Enthaelt(frage, "Die Datei " + datei.string() + "_1 kann nicht geschrieben werden.")) << frage;
                EXPECT_TRUE(Enthaelt(frage, "Soll das Netzteil trotzdem gewechselt werden?")) << frage;
                EXPECT_TRUE(Enthaelt(frage, "Bei Nein bleibt das Netzteil angezeigt")) << frage;
                if (stoerung == Stoerung::Keine_Deskriptoren) {
                    EXPECT_TRUE(Enthaelt(frage, kZu_viele)) << frage;
                }
            }
            EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "");
            EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"});
            EXPECT_EQ(Lies_Bytes(datei), original);

            // Once files can be written again, the change goes into the copy,
            // and with the close into the file.
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
            EXPECT_TRUE(Darf_Netzteil_verlassen(k.core, Schritt::Netzteilwechsel));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_EQ(Enthaelt(Lies_Bytes(datei), kVerschoben), geaendert);
        }
    }
}

TEST(Aenderung_bleibt, Ja_gibt_die_Aenderung_des_Netzteils_auf_und_die_Sitzung_ist_wieder_unveraendert) {
    const fs::path ordner = Testordner();
    const fs::path datei = Beispielkopie("ka_beispiel.dat");
    const std::string original = Lies_Bytes(datei);
    Testkern k;
    Oeffne(k, datei);
    Verschiebe_Beschriftung(k);
    const Schreibstoerung anlegen = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Anlegen; };
    EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, anlegen));
    k.ui.antwort_ja = true;
    ASSERT_TRUE(Darf_Netzteil_verlassen(k.core, Schritt::Netzteilwechsel));
    EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
    // The part switch goes on: part 2 is shown, and part 1 is as the file holds it.
    k.core.netz.Aktuelles_Netzteil = 2;
    ASSERT_TRUE(Lade_Netzteil_zur_Anzeige(k.core));
    EXPECT_FALSE(Sitzung_geaendert(k.core));
    // Nothing can be written, and nothing is asked or told at the close.
    k.ui.aufrufe.clear();
    EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, anlegen));
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, anlegen));
    EXPECT_EQ(k.core.programm.Datei_offen, 0);
    EXPECT_TRUE(Meldungen(k).empty() && Verlustfragen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
    EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"});
    EXPECT_EQ(Lies_Bytes(datei), original);
}

TEST(Aenderung_bleibt, Ein_Schliessen_das_die_Sitzung_nirgends_hinschreiben_kann_laesst_die_Datei_offen_und_fragt) {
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

            // The open of another file as the main window runs it: the part,
            // then the file; the question, answered Nein.
            const bool geschlossen = Unter(stoerung, [&](const Schreibstoerung& s) {
                Schreibe_Netzteildaten_mit(k.core, s);
                return Schreibe_Datei_und_Schliesse_mit(k.core, s);
            });
            EXPECT_FALSE(geschlossen);
            EXPECT_EQ(k.core.programm.Datei_offen, 1) << "the session's data are in no file: the file stays open";
            EXPECT_TRUE(Meldungen(k).empty()) << "one question, no box before it: "
                                              << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_FALSE(Darf_ohne_Sitzung_weiter(k.core, Schritt::Andere_Datei_oeffnen));
            const auto fragen = Verlustfragen(k);
            ASSERT_EQ(fragen.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            const std::string& m = fragen[0];
            EXPECT_TRUE(Vorgabe_Nein(m)) << m;
            // Without a descriptor the copy cannot even be read; otherwise the file cannot be written.
            const std::string warum = mit_kopie && stoerung == Stoerung::Keine_Deskriptoren
                                          ? "Die Datei " + datei.string() + "_1 kann nicht gelesen werden. " + kZu_viele
                                          : "Die Datei " + datei.string() + " kann nicht geschrieben werden.";
            EXPECT_TRUE(Enthaelt(m, warum)) << m;
            EXPECT_TRUE(Enthaelt(m, "Soll die Datei trotzdem geschlossen und die gew\xE4hlte Datei ge\xF6" "ffnet werden?"))
                << m;
            EXPECT_TRUE(Enthaelt(m, "Bei Nein bleibt die Datei " + datei.string() + " ge\xF6" "ffnet")) << m;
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

TEST(Aenderung_bleibt, Eine_Sitzung_ohne_Aenderung_schliesst_wortlos_wo_nichts_geschrieben_werden_kann) {
    // The file as another program wrote it (the sample), and as this program
    // writes it: looked at, every part visited, and closed while nothing can
    // be written. Its bytes decide nothing: the session changed nothing, so
    // there is no backup, no box and no question, and the file is closed.
    for (const bool eigene_fassung : {false, true}) {
        for (const Stoerung stoerung : {Stoerung::Anlegen, Stoerung::Keine_Deskriptoren}) {
            SCOPED_TRACE(std::string(Name(stoerung)) + (eigene_fassung ? ", eigene Fassung" : ", fremde Fassung"));
            const fs::path ordner = Testordner();
            const fs::path datei = Beispielkopie("ka_beispiel.dat");
            if (eigene_fassung) {
                Testkern erster;
                Oeffne(erster, datei);
                ASSERT_TRUE(Schreibe_Netzteildaten(erster.core));
                ASSERT_TRUE(Schreibe_Datei_und_Schliesse(erster.core));
            }
            const std::string vorher = Lies_Bytes(datei);
            Testkern k;
            Oeffne(k, datei);
            const std::size_t teile = k.core.netz.Anzahl_Netzteile();
            ASSERT_GE(teile, 2u);
            const bool geschlossen = Unter(stoerung, [&](const Schreibstoerung& s) {
                // Every part looked at: its plot defaults are computed, no change.
                for (std::size_t t = 2; t <= teile; ++t) {
                    EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, s));
                    EXPECT_TRUE(Darf_Netzteil_verlassen(k.core, Schritt::Netzteilwechsel));
                    Kopiere_in_Netzteil(k.core.netz.plotblock, k.core.netz.netzteile[k.core.netz.Aktuelles_Netzteil]);
                    k.core.netz.Aktuelles_Netzteil = t;
                    Kopiere_in_Plotblock(k.core.netz.netzteile[t], k.core.netz.plotblock);
                    EXPECT_TRUE(Lade_Netzteil_zur_Anzeige(k.core));
                }
                EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, s));
                EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
                return Schreibe_Datei_und_Schliesse_mit(k.core, s);
            });
            EXPECT_FALSE(geschlossen);
            EXPECT_EQ(k.core.programm.Datei_offen, 0);
            EXPECT_TRUE(k.ui.aufrufe.end() != std::find(k.ui.aufrufe.begin(), k.ui.aufrufe.end(), "fileClosed"));
            EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_TRUE(Verlustfragen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"}) << "no backup of an unchanged session";
            EXPECT_EQ(Lies_Bytes(datei), vorher);
        }
    }
}

TEST(Aenderung_bleibt, Eine_rueckgaengig_gemachte_Aenderung_ist_keine) {
    const fs::path ordner = Testordner();
    const fs::path datei = Beispielkopie("ka_beispiel.dat");
    Testkern k;
    Oeffne(k, datei);
    const double alt = k.core.teil.punkte[2].Punkt_Offset_Rechts;
    Verschiebe_Beschriftung(k);
    EXPECT_TRUE(Sitzung_geaendert(k.core));
    k.core.teil.punkte[2].Punkt_Offset_Rechts = alt;
    EXPECT_FALSE(Sitzung_geaendert(k.core));
    // What the file keeps besides the part: title line 1, a vector scale,
    // the plot settings of the part.
    const std::vector<std::function<void(Core&)>> aenderungen{
        [](Core& c) { c.titelzeilen[1].setTitelText("Netz Ost"); },
        [](Core& c) { c.einstellungen.Vektormassstab[2] *= 2; },
        [](Core& c) { c.netz.plotblock.Grundrissfaktor /= 2; },
        [](Core& c) { c.teil.objektauswahl.Mit_Punktsignaturen = c.teil.objektauswahl.Mit_Punktsignaturen ? 0 : 1; },
    };
    for (std::size_t i = 0; i < aenderungen.size(); ++i) {
        SCOPED_TRACE(i);
        Testkern f;
        Oeffne(f, datei);
        EXPECT_FALSE(Sitzung_geaendert(f.core));
        aenderungen[i](f.core);
        EXPECT_TRUE(Sitzung_geaendert(f.core));
    }
}

TEST(Aenderung_bleibt, Das_Programmende_fragt_in_beiden_Arten_ob_es_ohne_die_Sitzung_enden_soll) {
    for (const bool steuerdatei : {false, true}) {
        for (const bool ja : {false, true}) {
            SCOPED_TRACE(std::string(steuerdatei ? "Steuerdatei, " : "") + (ja ? "Ja" : "Nein"));
            const fs::path datei = Beispielkopie("ka_beispiel.dat");
            const std::string original = Lies_Bytes(datei);
            Testkern k;
            if (steuerdatei) k.core.programm.Kommandozeile = (datei.parent_path() / "steuer.ini").string();
            Oeffne(k, datei);
            Verschiebe_Beschriftung(k);
            k.ui.antwort_ja = ja;
            const Schreibstoerung stoerung = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Anlegen; };
            const Rueckschreibung echt{[&](Core& c) { Schreibe_Netzteildaten_mit(c, stoerung); },
                                       [&](Core& c) { Schreibe_Datei_und_Schliesse_mit(c, stoerung); }};
            EXPECT_EQ(Beende_Programm(k.core, echt), ja);
            const auto fragen = Verlustfragen(k);
            ASSERT_EQ(fragen.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_TRUE(Vorgabe_Nein(fragen[0]) && Enthaelt(fragen[0], " Beenden ")) << fragen[0];
            EXPECT_TRUE(Enthaelt(fragen[0], "Die Datei " + datei.string() + " kann nicht geschrieben werden."))
                << fragen[0];
            EXPECT_TRUE(Enthaelt(fragen[0], "Soll das Programm trotzdem beendet werden?")) << fragen[0];
            EXPECT_TRUE(Enthaelt(fragen[0], "die Datei " + datei.string() + " bleibt ge\xF6" "ffnet.")) << fragen[0];
            for (const auto& m : Meldungen(k)) {
                EXPECT_FALSE(Enthaelt(m, "Graphikdatei ")) << "no box about the file beside the question: " << m;
            }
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
                gelesen = Lade_Netzteil_zur_Anzeige(k.core);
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

// ------------------------------------------------ a change is what a file holds

// The sample with a plan scale that is no whole number and a vector scale of
// two decimals, as an adjustment program may write them.
std::string Beispiel_mit_krummen_Massstaeben() {
    std::string b = Lies_Bytes(fs::path(KALMOR_SOURCE_DIR) / "examples" / "ka_beispiel.dat");
    const auto ersetze = [&b](const std::string& alt, const std::string& neu) {
        const auto pos = b.find(alt);
        ASSERT_NE(pos, std::string::npos) << alt;
        b.replace(pos, alt.size(), neu);
    };
    ersetze("Ma\xDF" "stabGrundriss 2500 ", "Ma\xDF" "stabGrundriss 1234.5 ");
    ersetze("Ma\xDF" "stabVektoren       2       0       5", "Ma\xDF" "stabVektoren       2       0   12.25");
    return b;
}

// The part switch as the network-part window runs it.
void Zeige_Teil(Testkern& k, std::size_t teil) {
    Core& c = k.core;
    Schreibe_Netzteildaten(c);
    ASSERT_TRUE(Darf_Netzteil_verlassen(c, Schritt::Netzteilwechsel));
    Kopiere_in_Netzteil(c.netz.plotblock, c.netz.netzteile[c.netz.Aktuelles_Netzteil]);
    c.netz.Aktuelles_Netzteil = teil;
    Kopiere_in_Plotblock(c.netz.netzteile[teil], c.netz.plotblock);
    ASSERT_TRUE(Lade_Netzteil_zur_Anzeige(c));
}

// Every part looked at, and the first shown again: what a session that only
// looks does (each part's plot defaults computed at its first load).
void Sieh_alle_Teile_an(Testkern& k) {
    for (std::size_t t = 2; t <= k.core.netz.Anzahl_Netzteile(); ++t) Zeige_Teil(k, t);
    if (k.core.netz.Aktuelles_Netzteil != 1) Zeige_Teil(k, 1);
}

// The bytes the close would write now: the part written back first, as every
// step that closes does, then the file's content from the copy in use with
// the part's plot settings in its row, as the close stores them.
std::string Was_das_Schliessen_schriebe(Testkern& k) {
    Core& c = k.core;
    EXPECT_TRUE(Schreibe_Netzteildaten(c));
    Netzteilmodell& netz = c.netz;
    const Netzteil zeile = netz.netzteile[netz.Aktuelles_Netzteil];
    Kopiere_in_Netzteil(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
    std::string inhalt = Inhalt_Datei(c, Lies_Bytes(Aktueller_Dateiname(c)));
    netz.netzteile[netz.Aktuelles_Netzteil] = zeile;
    return inhalt;
}

// A point without a signature line of its own (an epoch or change label):
// its row, the first one; 0 where there is none.
std::size_t Punkt_ohne_Signaturzeile(const Core& c) {
    for (std::size_t i = 1; i <= c.teil.punkte.Anzahl(); ++i) {
        if (c.teil.punkte[i].Punkt_Kennung == 0) return i;
    }
    return 0;
}

TEST(Aenderung_zaehlt, Genau_wo_sich_die_Bytes_des_Schliessens_aendern) {
    // Every edit a user step makes, alone and in the order of a session, after
    // every part was looked at: the session counts as changed exactly where
    // the bytes the close would write differ from those it would have written
    // right after the open and that look.
    struct Zeile {
        const char* name;
        std::function<void(Testkern&)> schritt;
    };
    const auto punkt = [](Core& c) -> Punkt& { return c.teil.punkte[2]; };
    const std::vector<Zeile> zeilen = {
        {"nichts", [](Testkern&) {}},
        {"Titelzeile 1", [](Testkern& k) { k.core.titelzeilen[1].setTitelText("Netz Ost"); }},
        {"Titelzeile 1 wie sie war",
         [](Testkern& k) { k.core.titelzeilen[1].setTitelText(k.core.titelzeilen[1].getTitelText()); }},
        {"Titelzeile 2", [](Testkern& k) { k.core.titelzeilen[2].setTitelText("Lagenetz West"); }},
        {"Titelzeile 4", [](Testkern& k) { k.core.titelzeilen[4].setTitelText("vierte"); }},
        {"Vektorma\xDF" "stab", [](Testkern& k) { k.core.einstellungen.Vektormassstab[4] = 1.0 / 7; }},
        {"Vektorma\xDF" "stab mit zwei Dezimalen unber\xFC" "hrt",
         [](Testkern& k) { k.core.einstellungen.Vektormassstab[3] = k.core.einstellungen.Vektormassstab[3]; }},
        {"Grundrissma\xDF" "stab", [](Testkern& k) { k.core.netz.plotblock.Grundrissfaktor = 1.0 / 2000; }},
        {"Ausrichtung",
         [](Testkern& k) { k.core.netz.plotblock.Ausrichtung = k.core.netz.plotblock.Ausrichtung == 1 ? 2 : 1; }},
        {"Heftrand", [](Testkern& k) { k.core.netz.plotblock.Heftrand = k.core.netz.plotblock.Heftrand == 1 ? 2 : 1; }},
        {"Legendenecke",
         [](Testkern& k) {
             k.core.netz.plotblock.Legendenposition = k.core.netz.plotblock.Legendenposition == 1 ? 2 : 1;
         }},
        {"Bl\xE4tter von Hand",
         [](Testkern& k) {
             Plotblock& b = k.core.netz.plotblock;
             b.Blatt_Auto = false;
             b.Blaetter_Rechts = b.Blaetter_Rechts + 4;
         }},
        {"Bl\xE4tter hoch", [](Testkern& k) { k.core.netz.plotblock.Blaetter_Hoch += 5; }},
        {"Plotternullpunkt rechts", [](Testkern& k) { k.core.netz.plotblock.Plotternull_R -= 100; }},
        {"Plotternullpunkt hoch", [](Testkern& k) { k.core.netz.plotblock.Plotternull_H += 100; }},
        {"Anzeigeschalter",
         [](Testkern& k) {
             auto& o = k.core.teil.objektauswahl;
             o.Mit_Punktsignaturen = o.Mit_Punktsignaturen ? 0 : 1;
         }},
        {"Beschriftung rechts", [&](Testkern& k) { punkt(k.core).Punkt_Offset_Rechts += 12.5; }},
        {"Beschriftung hoch", [&](Testkern& k) { punkt(k.core).Punkt_Offset_Hoch -= 12.5; }},
        {"Beschriftung eines Punkts ohne Signaturzeile",
         [](Testkern& k) {
             const std::size_t i = Punkt_ohne_Signaturzeile(k.core);
             ASSERT_NE(i, 0u) << "the sample has epoch or change labels";
             k.core.teil.punkte[i].Punkt_Offset_Rechts += 40;
             k.core.teil.punkte[i].Punkt_Offset_Hoch += 40;
         }},
        {"Bezirksname verschoben",
         [](Testkern& k) {
             ASSERT_GE(k.core.teil.numbezoffsets.Anzahl(), 1u);
             k.core.teil.numbezoffsets[1].Numbezoffset_R += 50;
             k.core.teil.numbezoffsets[1].Numbezoffset_H -= 50;
         }},
        {"Bezirksname neu verschoben",
         [](Testkern& k) {
             Numbezoffset n;
             n.Numbezoffset_Name = "3513";
             n.Numbezoffset_R = 3513100;
             n.Numbezoffset_H = 5714900;
             k.core.teil.numbezoffsets.anfuegen(n);
         }},
        {"anderes Netzteil angezeigt", [](Testkern& k) { Zeige_Teil(k, 2); }},
        {"Netzteil ge\xE4ndert und verlassen",
         [](Testkern& k) {
             k.core.titelzeilen[3].setTitelText("Epochen 2020");
             Zeige_Teil(k, 2);
         }},
        {"Ploteinstellung ge\xE4ndert und verlassen",
         [](Testkern& k) {
             k.core.netz.plotblock.Grundrissfaktor = 1.0 / 5000;
             Zeige_Teil(k, 2);
         }},
        {"im anderen Netzteil ge\xE4ndert und zur\xFC" "ck",
         [&](Testkern& k) {
             Zeige_Teil(k, 2);
             punkt(k.core).Punkt_Offset_Rechts += 3;
             Zeige_Teil(k, 1);
         }},
        {"ge\xE4ndert, verlassen, wieder angezeigt und r\xFC" "ckg\xE4ngig",
         [&](Testkern& k) {
             const double alt = punkt(k.core).Punkt_Offset_Rechts;
             const std::string titel = k.core.titelzeilen[2].getTitelText();
             punkt(k.core).Punkt_Offset_Rechts = alt + 30;
             k.core.titelzeilen[2].setTitelText("vor\xFC" "bergehend");
             Zeige_Teil(k, 2);
             Zeige_Teil(k, 1);
             punkt(k.core).Punkt_Offset_Rechts = alt;
             k.core.titelzeilen[2].setTitelText(titel);
         }},
        {"Ploteinstellung ge\xE4ndert, verlassen, wieder angezeigt und r\xFC" "ckg\xE4ngig",
         [](Testkern& k) {
             const double alt = k.core.netz.plotblock.Grundrissfaktor;
             k.core.netz.plotblock.Grundrissfaktor = 1.0 / 5000;
             Zeige_Teil(k, 2);
             Zeige_Teil(k, 1);
             k.core.netz.plotblock.Grundrissfaktor = alt;
         }},
        {"Titelzeile 1 ge\xE4ndert und im anderen Netzteil zur\xFC" "ck",
         [](Testkern& k) {
             const std::string alt = k.core.titelzeilen[1].getTitelText();
             k.core.titelzeilen[1].setTitelText("Netz Ost");
             Zeige_Teil(k, 2);
             k.core.titelzeilen[1].setTitelText(alt);
         }},
    };
    const std::string bytes = Beispiel_mit_krummen_Massstaeben();
    std::string nach_dem_oeffnen;
    {
        const fs::path datei = Testordner() / "basis" / "ka.dat";
        fs::create_directories(datei.parent_path());
        Schreibe_Bytes(datei, bytes);
        Testkern k;
        Oeffne(k, datei);
        Sieh_alle_Teile_an(k);
        nach_dem_oeffnen = Was_das_Schliessen_schriebe(k);
    }
    ASSERT_NE(nach_dem_oeffnen.find("Ma\xDF" "stabGrundriss 1234.5 "), std::string::npos) << "written as read";
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen[i];
        SCOPED_TRACE(z.name);
        const fs::path datei = Testordner() / std::to_string(i) / "ka.dat";
        fs::create_directories(datei.parent_path());
        Schreibe_Bytes(datei, bytes);
        Testkern k;
        Oeffne(k, datei);
        Sieh_alle_Teile_an(k);
        z.schritt(k);
        if (::testing::Test::HasFatalFailure()) return;
        const bool vorher = Sitzung_geaendert(k.core);
        const bool bytes_anders = Was_das_Schliessen_schriebe(k) != nach_dem_oeffnen;
        EXPECT_EQ(vorher, bytes_anders);
        EXPECT_EQ(Sitzung_geaendert(k.core), bytes_anders) << "after the part's write-back";
        // Where the file cannot be written, a changed session is in a file
        // a box names, and an unchanged one closes without a word.
        k.ui.aufrufe.clear();
        const std::string eigene = datei.filename().string() + ".kalmor.";
        const bool geschlossen = Schreibe_Datei_und_Schliesse_mit(k.core, [&](Schreibschritt s, const fs::path& p) {
            return s == Schreibschritt::Anlegen && p.filename().string().rfind(eigene, 0) == 0;
        });
        EXPECT_FALSE(geschlossen);
        EXPECT_EQ(Meldungen(k).empty(), !bytes_anders) << ::testing::PrintToString(k.ui.aufrufe);
    }
}

TEST(Aenderung_zaehlt, Was_nur_das_Schliessen_schreibt_steht_in_der_Datei_die_der_Satz_nennt) {
    // Title line 1, a vector scale, a plot setting: no copy holds them. Where
    // the close does not write the file (it cannot, or the user said Nein to
    // overwriting another program's save), every sentence that says where the
    // session's data stay names a file that holds the change.
    struct Aenderung {
        const char* name;
        std::function<void(Core&)> mache;
        std::string zeile;  // what the file that keeps it holds
    };
    const std::vector<Aenderung> aenderungen = {
        {"Titelzeile 1", [](Core& c) { c.titelzeilen[1].setTitelText("Netz Ost"); }, "VerfahrenLegende Netz Ost\r\n"},
        {"Vektorma\xDF" "stab", [](Core& c) { c.einstellungen.Vektormassstab[4] = 1.0 / 7; },
         "      5.      7.      1.      1.\r\n"},
        {"Grundrissma\xDF" "stab", [](Core& c) { c.netz.plotblock.Grundrissfaktor = 1.0 / 3000; },
         "Ma\xDF" "stabGrundriss 3000 "},
    };
    enum class Weg { Datei_schreibgeschuetzt, Ueberschreiben_Nein };
    for (const Weg weg : {Weg::Datei_schreibgeschuetzt, Weg::Ueberschreiben_Nein}) {
        for (const Aenderung& a : aenderungen) {
            for (const bool mit_kopie : {false, true}) {
                SCOPED_TRACE(std::string(a.name) + (weg == Weg::Datei_schreibgeschuetzt ? ", Datei 0444" : ", Nein") +
                             (mit_kopie ? ", mit Kopie" : ", ohne Kopie"));
                const fs::path datei = Beispielkopie("ka_beispiel.dat");
                const std::string original = Lies_Bytes(datei);
                Testkern k;
                Oeffne(k, datei);
                if (mit_kopie) {
                    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
                }
                a.mache(k.core);
                Schreibe_Netzteildaten(k.core);
                k.ui.aufrufe.clear();
                if (weg == Weg::Ueberschreiben_Nein) {
                    // Another program saves the file anew meanwhile.
                    Schreibe_Bytes(datei, original + "KOMMENTAR neu gerechnet\r\n");
                    EXPECT_FALSE(Schreibe_Datei_und_Schliesse(k.core));
                } else {
                    // A file the user may read but not write, in a folder the
                    // user may write (the seam refuses the save as the kernel
                    // refuses it to a user without the right).
                    const std::string eigene = datei.filename().string() + ".kalmor.";
                    EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, [&](Schreibschritt s, const fs::path& p) {
                        return s == Schreibschritt::Anlegen && p.filename().string().rfind(eigene, 0) == 0;
                    }));
                }
                EXPECT_EQ(k.core.programm.Datei_offen, 0) << ::testing::PrintToString(k.ui.aufrufe);
                std::size_t saetze = 0;
                for (const std::string& m : k.ui.aufrufe) {
                    for (const char* vor : {"Die Darstellungsdaten dieser Sitzung wurden als ",
                                            "Die Darstellungsdaten dieser Sitzung bleiben in der Kopie "}) {
                        for (std::size_t pos = m.find(vor); pos != std::string::npos; pos = m.find(vor, pos + 1)) {
                            const std::size_t anfang = pos + std::string(vor).size();
                            const std::string name = m.substr(anfang, m.find(' ', anfang) - anfang);
                            ++saetze;
                            const std::string gehalten = Lies_Bytes(name);
                            EXPECT_TRUE(Enthaelt(gehalten, a.zeile))
                                << name << " named in: " << m << "\nholds: " << gehalten.substr(0, 200);
                        }
                    }
                }
                EXPECT_EQ(saetze, 1u) << ::testing::PrintToString(k.ui.aufrufe);
            }
        }
    }
}

}  // namespace
}  // namespace kalmor
