// The safe write of one file at the limits of the file system: long names,
// what killed writes left, ACL and extended attributes, owner and group, and
// what the writers say when the folder cannot be synced.
#include "kalmor/sicheres_schreiben.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "fremde_aenderung.h"
#include "fremde_sperre.h"
#include "ohne_rechte.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/profildatei.h"
#include "kalmor/punkte.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

// ----------------------------------------------------------------- helpers

// An empty folder of the running test, of this process alone (the two builds
// run the same test at once), removed at the end.
class Ordner {
public:
    Ordner() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        pfad_ = fs::path(::testing::TempDir()) / "kalmor_sicher" /
                (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(pfad_);
        fs::create_directories(pfad_);
        // A new run for the leftover cleaning: the folder is read afresh.
        Vergiss_durchsuchte_Ordner();
    }
    ~Ordner() {
        std::error_code ec;
        fs::remove_all(pfad_, ec);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    const fs::path& pfad() const { return pfad_; }
    fs::path operator/(const std::string& name) const { return pfad_ / name; }

private:
    fs::path pfad_;
};

std::vector<std::string> Meldungen(const fakes::FakeUiHooks& ui) {
    std::vector<std::string> m;
    for (const auto& a : ui.aufrufe) {
        if (a.rfind("showMessage", 0) == 0) m.push_back(a);
    }
    return m;
}

// The road of an open through the core, as far as the write-back needs it.
void Oeffne(Testkern& k, const fs::path& datei) {
    k.core.programm.Graphikdatei_Pfad = Pfad_als_Text(datei.native());
    k.core.titelzeilen[1].setTitelText("Netz");
    for (int t = 2; t <= 4; ++t) k.core.titelzeilen[t].setTitelText("");
    Setze_Vektormassstaebe_Standard(k.core.einstellungen, 0);
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    Setze_Objektauswahl_Standard(k.core);
    ASSERT_TRUE(Lies_Punkte(k.core));
    k.core.programm.Datei_offen = 1;
}

const std::string kGraphikdatei = Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});

// A shell command's standard output; nothing when it failed.
std::optional<std::string> Ausgabe(const std::string& befehl) {
    FILE* rohr = ::popen((befehl + " 2>/dev/null").c_str(), "r");
    if (rohr == nullptr) return std::nullopt;
    std::string text;
    std::array<char, 4096> puffer{};
    while (const std::size_t n = std::fread(puffer.data(), 1, puffer.size(), rohr)) text.append(puffer.data(), n);
    if (::pclose(rohr) != 0) return std::nullopt;
    return text;
}

bool Befehl(const std::string& befehl) { return std::system((befehl + " >/dev/null 2>&1").c_str()) == 0; }

// The text after `vor` up to `nach` in the text; "" when either is missing.
std::string Zwischen(const std::string& text, const std::string& vor, const std::string& nach) {
    const auto a = text.find(vor);
    if (a == std::string::npos) return {};
    const auto b = text.find(nach, a + vor.size());
    return b == std::string::npos ? std::string() : text.substr(a + vor.size(), b - a - vor.size());
}

// ------------------------------------------------ another program meanwhile

// Another program changes the target while the save writes its temporary
// file: the save puts nothing in its place, says so, and what the other
// program wrote stays.
TEST(Waehrend_des_Speicherns, Aendert_ein_anderes_Programm_die_Datei_bleibt_seine_Aenderung) {
    enum class Art {
        An_Ort_und_Stelle_laenger,
        An_Ort_und_Stelle_gleich_lang,
        // one byte, and the modification time set back (cp -p, rsync -t
        // --inplace, touch -r), while the temporary file is synced
        An_Ort_und_Stelle_Zeit_zurueck,
        Ersetzt,
        Auf_freiem_Namen_angelegt,
        // on a file system that can neither rename without replacing nor
        // link, right before the last rename
        Auf_freiem_Namen_ohne_Umbenennen_ohne_Ersetzen,
    };
    for (const Art art : {Art::An_Ort_und_Stelle_laenger, Art::An_Ort_und_Stelle_gleich_lang,
                          Art::An_Ort_und_Stelle_Zeit_zurueck, Art::Ersetzt,
                          Art::Auf_freiem_Namen_angelegt, Art::Auf_freiem_Namen_ohne_Umbenennen_ohne_Ersetzen}) {
        SCOPED_TRACE(static_cast<int>(art));
        Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        const bool neu = art == Art::Auf_freiem_Namen_angelegt || art == Art::Auf_freiem_Namen_ohne_Umbenennen_ohne_Ersetzen;
        if (!neu) Schreibe_Bytes(datei, "vorher\r\n");
        Schreibvorgaben vorgaben;
        vorgaben.erwartet = Kennung_von(datei);
        if (!neu) vorgaben.erwartete_pruefsumme = Pruefsumme_von("vorher\r\n");
        vorgaben.nur_neu = neu;
        const std::string fremd = art == Art::An_Ort_und_Stelle_gleich_lang    ? "andere\r\n"
                                  : art == Art::An_Ort_und_Stelle_Zeit_zurueck ? "vorhex\r\n"
                                                                               : "vom anderen Programm\r\n";
        const auto anderes_programm = [&](Schreibschritt schritt, const fs::path& p) {
            if (art == Art::An_Ort_und_Stelle_Zeit_zurueck) {
                if (schritt == Schreibschritt::Sichern) Schreibe_an_Ort_und_Stelle(datei, fremd);
                return false;
            }
            if (art == Art::Auf_freiem_Namen_ohne_Umbenennen_ohne_Ersetzen) {
                if (schritt == Schreibschritt::Umbenennen && p == datei) Schreibe_Bytes(datei, fremd);
                return schritt == Schreibschritt::Ohne_Ersetzen;
            }
            if (schritt != Schreibschritt::Schreiben) return false;
            if (art == Art::Ersetzt) {
                Schreibe_Bytes(ordner / "neu", fremd);
                fs::rename(ordner / "neu", datei);
            } else {
                Schreibe_Bytes(datei, fremd);  // the same file, rewritten
                const timespec spaeter{::time(nullptr) + 5, 0};
                const timespec zeiten[2] = {spaeter, spaeter};
                ::utimensat(AT_FDCWD, datei.c_str(), zeiten, 0);
            }
            return false;
        };
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n", anderes_programm, vorgaben);
        EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
        EXPECT_EQ(Lies_Bytes(datei), fremd);
        EXPECT_EQ(Namen(ordner.pfad()), std::vector<std::string>{"ka.dat"});
    }
}

// A program that holds the file open writes into it while the save syncs the
// folder: after the exchange that is the file taken out, no longer under the
// target's name. The look right before its removal finds the write, and the
// exchange is taken back: the other program's write stays at the target, and
// nothing of the save is left. With the re-read of the file taken out (the
// close's save), and without it (the settings file's save).
TEST(Waehrend_des_Speicherns, Schreibt_ein_Programm_in_die_offene_Datei_bleibt_sein_Schreiben) {
    {
        const Ordner probe;
        if (!Tauscht_Namen(probe.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    }
    const std::string vorher = "vorher\r\nzweite Zeile\r\n";
    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [&](Fremde_Aenderung art, bool wieder_gelesen) {
        const Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, vorher);
        Schreibvorgaben vorgaben;
        if (wieder_gelesen) {
            vorgaben.erwartet = Kennung_von(datei);
            vorgaben.erwartete_pruefsumme = Pruefsumme_von(vorher);
        }
        const Dateihandle offen(::open(datei.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(offen.fd(), 0);
        std::string fremd;
        const auto anderes_programm = [&](Schreibschritt schritt, const fs::path&) {
            if (schritt == Schreibschritt::Ordner_sichern && fremd.empty()) fremd = Aendere_durch(offen.fd(), vorher, art);
            return false;
        };
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n", anderes_programm, vorgaben);
        ASSERT_FALSE(fremd.empty());
        EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
        EXPECT_EQ(Lies_Bytes(datei), fremd);
        EXPECT_EQ(Namen(ordner.pfad()), std::vector<std::string>{"ka.dat"});
    };
    for (const bool wieder_gelesen : {true, false}) {
        for (const Fremde_Aenderung art : kFremde_Aenderungen) {
            SCOPED_TRACE(std::string(Name_der_Aenderung(art)) + (wieder_gelesen ? ", wieder gelesen" : ", ohne Vorgaben"));
            pruefe(art, wieder_gelesen);
        }
    }
}

// Another program saves by rename (its new file over the target) after the
// exchange, and the folder sync then fails, so that the save exchanges back:
// the other program's file, the newest, stays at the target; the file that
// stood there before is kept under a name no cleaning takes, which the result
// names; nothing is left under a temporary name. Where the target was new,
// the other program's file stays, and nothing is kept.
TEST(Waehrend_des_Speicherns, Speichert_ein_Programm_durch_Umbenennen_bleibt_seine_Datei_und_die_vorige_wird_aufbewahrt) {
    {
        const Ordner probe;
        if (!Tauscht_Namen(probe.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    }
    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [](bool gab_es) {
        const Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        if (gab_es) Schreibe_Bytes(datei, "vorher\r\n");
        const std::string fremd = "vom anderen Programm\r\n";
        bool gespeichert = false;
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n",
                                                        Speichert_durch_Umbenennen(datei, fremd, gespeichert));
        ASSERT_TRUE(gespeichert);
        EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
        EXPECT_EQ(Lies_Bytes(datei), fremd);
        std::vector<std::string> bleiben{"ka.dat"};
        if (gab_es) {
            ASSERT_FALSE(e.aufbewahrt.empty());
            EXPECT_EQ(e.aufbewahrt.parent_path(), ordner.pfad());
            const std::string name = e.aufbewahrt.filename().native();
            EXPECT_EQ(Lies_Bytes(e.aufbewahrt), "vorher\r\n");
            EXPECT_EQ(Art_des_Namens(name, "ka.dat"), Nebenname::Keiner) << name;
            bleiben.push_back(name);
            // No later cleaning takes it, an hour untouched.
            Setze_Zeiten_zurueck(e.aufbewahrt, 3600);
            Vergiss_durchsuchte_Ordner();
            EXPECT_TRUE(Schreibe_Datei_sicher(datei, "danach\r\n").gut());
            EXPECT_EQ(Lies_Bytes(e.aufbewahrt), "vorher\r\n");
        } else {
            EXPECT_TRUE(e.aufbewahrt.empty()) << e.aufbewahrt;
        }
        std::sort(bleiben.begin(), bleiben.end());
        EXPECT_EQ(Namen(ordner.pfad()), bleiben);
    };
    for (const bool gab_es : {true, false}) {
        SCOPED_TRACE(gab_es ? "ueber eine Datei" : "auf freiem Namen");
        pruefe(gab_es);
    }
}

// Another program saves by rename after the exchange and the folder sync
// fails; the run is killed right before the save's second exchange, where
// there is one. The other program's save never passes through a temporary
// name: it stands at the target, and no later cleaning takes it.
TEST(Waehrend_des_Speicherns, Die_Datei_eines_anderen_Programms_steht_nie_unter_einem_temporaeren_Namen) {
    const Ordner ordner;
    if (!Tauscht_Namen(ordner.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, "vorher\r\n");
    const std::string fremd = "vom anderen Programm\r\n";
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        bool gespeichert = false;
        const Schreibstoerung anderes_programm = Speichert_durch_Umbenennen(datei, fremd, gespeichert);
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n", [&](Schreibschritt s, const fs::path& p) {
            if (s == Schreibschritt::Tauschen && p != datei) ::_exit(0);  // killed before the second exchange
            return anderes_programm(s, p);
        });
        ::_exit(gespeichert && e.ausgang == Schreibausgang::Geaendert ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Lies_Bytes(datei), fremd);
    // The next run, an hour later: its cleaning takes what killed writes left.
    for (const std::string& n : Namen(ordner.pfad())) Setze_Zeiten_zurueck(ordner / n, 3600);
    Vergiss_durchsuchte_Ordner();
    Entferne_Reste(datei);
    EXPECT_EQ(Lies_Bytes(datei), fremd);
    std::vector<std::string> vorher;
    for (const std::string& n : Namen(ordner.pfad())) {
        if (n != "ka.dat") vorher.push_back(Lies_Bytes(ordner / n));
    }
    EXPECT_EQ(vorher, std::vector<std::string>{"vorher\r\n"}) << "the displaced file kept, nothing else beside";
}

// A third program saves by rename between the save's look at the target and
// its exchange back, so that its file comes back under the temporary name;
// then the second exchange, which should put it back at the target, fails,
// or a fourth program's rename comes right before it. The newest file is kept
// under a name of its own, the result says it is the newer one, and the box
// says that an older one stands at the name.
TEST(Waehrend_des_Speicherns, Nach_dem_zweiten_Tausch_nennt_die_Meldung_was_wo_steht) {
    const Ordner probe;
    if (!Tauscht_Namen(probe.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const std::string vorher = "vorher\r\n", dritter = "vom dritten Programm\r\n", vierter = "vom vierten Programm\r\n";
    const struct {
        const char* name;
        bool vierter;  // else the second exchange fails
        std::string an_der_datei, aufbewahrt;
    } faelle[] = {{"zweiter Tausch scheitert", false, vorher, dritter},
                  {"ein viertes Programm dazwischen", true, dritter, vierter}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, vorher);
        const auto speichere = [&](const std::string& bytes) {
            Schreibe_Bytes(ordner / "neu", bytes);
            fs::rename(ordner / "neu", datei);
        };
        int tausch = 0;
        const auto programme = [&](Schreibschritt s, const fs::path& p) {
            if (s == Schreibschritt::Ordner_sichern) return true;  // the exchange is taken back
            if (s != Schreibschritt::Tauschen) return false;
            ++tausch;
            if (tausch == 2) speichere(dritter);  // between the look at the target and the exchange back
            if (tausch == 3 && f.vierter) speichere(vierter);
            return tausch == 3 && !f.vierter && p != datei;
        };
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n", programme);
        ASSERT_EQ(tausch, 3);
        EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
        EXPECT_EQ(Lies_Bytes(datei), f.an_der_datei);
        ASSERT_FALSE(e.aufbewahrt.empty());
        EXPECT_EQ(Lies_Bytes(e.aufbewahrt), f.aufbewahrt);
        EXPECT_TRUE(e.aufbewahrt_neuere);
        const std::string satz = Aufbewahrungssatz(e);
        EXPECT_NE(satz.find("ein anderes Programm"), std::string::npos) << satz;
        EXPECT_NE(satz.find("unter dem Namen steht eine \xE4ltere"), std::string::npos) << satz;
        std::vector<std::string> bleiben{"ka.dat", e.aufbewahrt.filename().native()};
        std::sort(bleiben.begin(), bleiben.end());
        EXPECT_EQ(Namen(ordner.pfad()), bleiben) << "nothing under a temporary name";
    }
}

// After the exchange, another tool touches the file taken out without
// changing a byte: an attribute (sync clients), a second link (backup tools),
// a chmod, a touch. Where the caller gave the checksum of the bytes, the
// bytes decide, and the save is done.
TEST(Waehrend_des_Speicherns, Aendert_sich_an_der_herausgenommenen_Datei_kein_Byte_wird_gespeichert) {
    const Ordner probe;
    if (!Tauscht_Namen(probe.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const std::string vorher = "vorher\r\nzweite Zeile\r\n";
    enum class Art { Attribut, Zweiter_Name, Rechte, Zeit_vor_dem_Tausch, Zeit_nach_dem_Tausch };
    const struct {
        const char* name;
        Art art;
    } faelle[] = {{"ein Attribut", Art::Attribut},
                  {"ein zweiter Name", Art::Zweiter_Name},
                  {"chmod", Art::Rechte},
                  {"touch vor dem Tausch", Art::Zeit_vor_dem_Tausch},
                  {"touch nach dem Tausch", Art::Zeit_nach_dem_Tausch}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, vorher);
        Schreibvorgaben vorgaben;
        vorgaben.erwartet = Kennung_von(datei);
        vorgaben.erwartete_pruefsumme = Pruefsumme_von(vorher);
        const Dateihandle offen(::open(datei.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(offen.fd(), 0);
        bool ohne_attribute = false;
        const auto werkzeug = [&] {
            // Past the file's change time, so that the change shows in it.
            const timespec kurz{0, 20'000'000};
            ::nanosleep(&kurz, nullptr);
            switch (f.art) {
            case Art::Attribut:
                if (::fsetxattr(offen.fd(), "user.sync", "1", 1, 0) != 0) ohne_attribute = true;
                break;
            case Art::Zweiter_Name: {
                const std::string quelle = "/proc/self/fd/" + std::to_string(offen.fd());
                EXPECT_EQ(::linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, (ordner / "zweiter").c_str(), AT_SYMLINK_FOLLOW), 0);
                break;
            }
            case Art::Rechte: EXPECT_EQ(::fchmod(offen.fd(), 0640), 0); break;
            case Art::Zeit_vor_dem_Tausch:
            case Art::Zeit_nach_dem_Tausch: EXPECT_EQ(::futimens(offen.fd(), nullptr), 0); break;
            }
        };
        const auto anderes_werkzeug = [&](Schreibschritt s, const fs::path&) {
            const Schreibschritt wann = f.art == Art::Zeit_vor_dem_Tausch ? Schreibschritt::Umbenennen : Schreibschritt::Ordner_sichern;
            if (s == wann) werkzeug();
            return false;
        };
        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "von dieser Sitzung\r\n", anderes_werkzeug, vorgaben);
        if (ohne_attribute) continue;  // the file system of the test folder takes no user attributes
        EXPECT_EQ(e.ausgang, Schreibausgang::Geschrieben);
        EXPECT_EQ(Lies_Bytes(datei), "von dieser Sitzung\r\n");
        std::vector<std::string> bleiben{"ka.dat"};
        if (f.art == Art::Zweiter_Name) {
            bleiben.push_back("zweiter");
            EXPECT_EQ(Lies_Bytes(ordner / "zweiter"), vorher);
        }
        EXPECT_EQ(Namen(ordner.pfad()), bleiben);
    }
}

// Two saves in one folder each displace a file that another program's save
// replaced: each is kept under a name of its own, and each result names its
// own (a fixed name would hold only the first).
TEST(Waehrend_des_Speicherns, Zwei_verdraengte_Dateien_in_einem_Ordner_bleiben_beide) {
    const Ordner ordner;
    if (!Tauscht_Namen(ordner.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const fs::path datei = ordner / "ka.dat";
    std::vector<fs::path> aufbewahrt;
    for (const std::string vorher : {"erste Fassung\r\n", "zweite Fassung\r\n"}) {
        Schreibe_Bytes(datei, vorher);
        bool gespeichert = false;
        const Schreibergebnis e = Schreibe_Datei_sicher(
            datei, "von dieser Sitzung\r\n", Speichert_durch_Umbenennen(datei, "vom anderen Programm\r\n", gespeichert));
        EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
        ASSERT_FALSE(e.aufbewahrt.empty());
        EXPECT_EQ(Lies_Bytes(e.aufbewahrt), vorher);
        aufbewahrt.push_back(e.aufbewahrt);
    }
    EXPECT_NE(aufbewahrt[0], aufbewahrt[1]);
    EXPECT_EQ(Lies_Bytes(aufbewahrt[0]), "erste Fassung\r\n");
    std::vector<std::string> bleiben{"ka.dat", aufbewahrt[0].filename().native(), aufbewahrt[1].filename().native()};
    std::sort(bleiben.begin(), bleiben.end());
    EXPECT_EQ(Namen(ordner.pfad()), bleiben);
}

// ------------------------------------------------------------ long names

// A name of 255 bytes, "b" and then two-byte characters ("ä" in UTF-8).
std::string Name_in_Umlauten() {
    const std::string ae = "\xC3\xA4";
    std::string name = "b";
    while (name.size() + ae.size() <= 255) name += ae;
    return name;
}

TEST(Lange_Namen, Jeder_Name_den_das_Dateisystem_nimmt_wird_gespeichert) {
    // Names up to the 255 bytes of the file system, also one of two-byte
    // characters: the save succeeds and leaves nothing behind; a killed
    // write's leftover of the name is found and removed, one of a name that
    // begins alike stays.
    const std::string umlaute = Name_in_Umlauten();
    const struct Fall {
        const char* name;
        std::string datei;
    } faelle[] = {{"231 Bytes", std::string(227, 'a') + ".dat"},
                  {"232 Bytes", std::string(228, 'a') + ".dat"},
                  {"244 Bytes", std::string(240, 'a') + ".dat"},
                  {"255 Bytes", std::string(251, 'a') + ".dat"},
                  {"255 Bytes in Umlauten", umlaute}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ordner ordner;
        const fs::path datei = ordner / f.datei;
        std::string aehnlich = f.datei;
        aehnlich.back() = aehnlich.back() == 'x' ? 'y' : 'x';
        Schreibe_Bytes(datei, "alt");
        ASSERT_EQ(Lies_Bytes(datei), "alt");
        const fs::path rest = Temporaerer_Name(datei);
        const fs::path fremder_rest = Temporaerer_Name(ordner / aehnlich);
        EXPECT_LE(rest.filename().native().size(), 255u);
        for (const fs::path& p : {rest, fremder_rest}) {
            Lege_Rest(p, "Rest");
            ASSERT_TRUE(fs::exists(p)) << p.filename();
            Setze_Zeiten_zurueck(p, 3600);
        }

        const Schreibergebnis e = Schreibe_Datei_sicher(datei, "neu");
        EXPECT_EQ(e.ausgang, Schreibausgang::Geschrieben) << e.fehler;
        EXPECT_EQ(Lies_Bytes(datei), "neu");
        std::vector<std::string> bleiben{datei.filename().string(), fremder_rest.filename().string()};
        std::sort(bleiben.begin(), bleiben.end());
        EXPECT_EQ(Namen(ordner.pfad()), bleiben);
    }
}

TEST(Lange_Namen, Jede_Graphikdatei_die_das_Dateisystem_nimmt_behaelt_ihre_Darstellungsdaten) {
    // The copies "_1"/"_2" and the backup of a name near the limit are cut as
    // the temporary names are: both switches and the close keep everything,
    // with no message, and an earlier run's copy under the cut name is found
    // and kept as the backup.
    const std::string umlaute = Name_in_Umlauten();
    const struct Fall {
        const char* name;
        std::string datei;
    } faelle[] = {{"252 Bytes", std::string(248, 'a') + ".dat"},
                  {"253 Bytes", std::string(249, 'a') + ".dat"},
                  {"254 Bytes", std::string(250, 'a') + ".dat"},
                  {"255 Bytes", std::string(251, 'a') + ".dat"},
                  {"255 Bytes in Umlauten", umlaute}};
    for (const Fall& f : faelle) {
        for (const bool fruehere_kopie : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (fruehere_kopie ? ", mit einer Kopie eines frueheren Laufs" : ""));
            const Ordner ordner;
            const fs::path datei = ordner / f.datei;
            Schreibe_Bytes(datei, kGraphikdatei);
            Testkern k;
            const Text pfad = Pfad_als_Text(datei.native());
            const fs::path alte_kopie = Pfad_nativ(Kopienname(pfad, 2));
            const fs::path sicherung = Pfad_nativ(Sicherungsname(pfad));
            for (const fs::path& p : {alte_kopie, sicherung}) EXPECT_LE(p.filename().native().size(), 255u);
            if (fruehere_kopie) {
                Schreibe_Bytes(alte_kopie, Crlf({"Netzteil A", "Titel4 frueher"}));
                Setze_Zeiten_zurueck(alte_kopie, 3600);
            }
            Oeffne(k, datei);
            k.core.titelzeilen[2].setTitelText("eins");
            EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
            k.core.titelzeilen[3].setTitelText("zwei");
            EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
            EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            const std::string inhalt = Lies_Bytes(datei);
            EXPECT_NE(inhalt.find("\r\nTitel2 eins\r\n"), std::string::npos) << inhalt;
            EXPECT_NE(inhalt.find("\r\nTitel3 zwei\r\n"), std::string::npos) << inhalt;
            std::vector<std::string> bleiben{f.datei};
            if (fruehere_kopie) {
                // Kept under a name that says it holds a session's data, cut like the others.
                std::string bewahrt;
                for (const std::string& n : Namen(ordner.pfad())) {
                    if (Art_des_Namens(n, f.datei) == Nebenname::Sitzungsdaten) bewahrt = n;
                }
                ASSERT_FALSE(bewahrt.empty()) << ::testing::PrintToString(Namen(ordner.pfad()));
                EXPECT_LE(bewahrt.size(), 255u);
                EXPECT_EQ(Lies_Bytes(ordner / bewahrt), Crlf({"Netzteil A", "Titel4 frueher"}));
                bleiben.push_back(bewahrt);
                EXPECT_EQ(Meldungen(k.ui).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            } else {
                EXPECT_TRUE(Meldungen(k.ui).empty()) << ::testing::PrintToString(k.ui.aufrufe);
            }
            std::sort(bleiben.begin(), bleiben.end());
            EXPECT_EQ(Namen(ordner.pfad()), bleiben);
        }
    }
}

TEST(Lange_Namen, Temporaerdateien_eigener_Kopien_werden_gefunden) {
    // Killed writes of own-named copies of a long name left temporary files
    // whose names are cut, and the copies themselves are gone: the close's
    // cleaning finds them by the file's name. Old and unlocked ones go; one
    // written a moment ago, one locked by a write in progress and one of
    // another user stay.
    enum class Art { Alt, Jung, Gesperrt, Fremd };
    const struct {
        const char* name;
        Art art;
        bool entfernt;
    } reste[] = {{"alt", Art::Alt, true},
                 {"eben geschrieben", Art::Jung, false},
                 {"gesperrt", Art::Gesperrt, false},
                 {"eines anderen Nutzers", Art::Fremd, false}};
    for (const std::size_t laenge : {240u, 245u, 250u, 255u}) {
        SCOPED_TRACE(std::to_string(laenge) + " Bytes");
        const Ordner ordner;
        const std::string name = std::string(laenge - 4, 'a') + ".dat";
        const fs::path datei = ordner / name;
        const Text pfad = Pfad_als_Text(datei.native());
        Schreibe_Bytes(datei, kGraphikdatei);
        std::vector<std::pair<fs::path, bool>> gelegt;  // the leftover, and whether it goes
        std::vector<int> sperren;
        for (const std::size_t k : {1u, 2u}) {
            for (const auto& r : reste) {
                if (r.art == Art::Fremd && ::geteuid() != 0) continue;  // giving a file away needs root
                const fs::path rest = Temporaerer_Name(Pfad_nativ(Kopienname(pfad, k, Eigene_Endung())));
                const std::string rest_name = rest.filename().native();
                EXPECT_LE(rest_name.size(), 255u);
                EXPECT_NE(rest_name.find('~'), std::string::npos) << "a cut name";
                Lege_Rest(rest, "Rest");
                if (r.art != Art::Jung) Setze_Zeiten_zurueck(rest, 3600);
                if (r.art == Art::Fremd) {
                    ASSERT_EQ(::lchown(rest.c_str(), 65534, 65534), 0);
                }
                if (r.art == Art::Gesperrt) {
                    sperren.push_back(::open(rest.c_str(), O_RDONLY | O_CLOEXEC));
                    ASSERT_EQ(::flock(sperren.back(), LOCK_EX), 0);
                }
                gelegt.emplace_back(rest, r.entfernt);
            }
        }
        Testkern k;
        Oeffne(k, datei);
        k.core.titelzeilen[2].setTitelText("eins");
        EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        for (const int fd : sperren) ::close(fd);
        EXPECT_NE(Lies_Bytes(datei).find("\r\nTitel2 eins\r\n"), std::string::npos);
        std::vector<std::string> bleiben{name};
        for (const auto& [rest, entfernt] : gelegt) {
            EXPECT_EQ(!fs::exists(fs::symlink_status(rest)), entfernt) << rest.filename();
            if (!entfernt) bleiben.push_back(rest.filename().native());
        }
        std::sort(bleiben.begin(), bleiben.end());
        EXPECT_EQ(Namen(ordner.pfad()), bleiben);
    }
}

TEST(Lange_Namen, Ein_Name_den_das_Dateisystem_ablehnt_wird_mit_Grund_abgelehnt) {
    const Ordner ordner;
    const fs::path datei = ordner / std::string(256, 'a');
    const Schreibergebnis e = Schreibe_Datei_sicher(datei, "neu");
    EXPECT_EQ(e.ausgang, Schreibausgang::Gescheitert);
    EXPECT_EQ(e.fehler, ENAMETOOLONG);
    EXPECT_NE(Schreibfehlergrund(e).find("zu lang"), std::string::npos) << Schreibfehlergrund(e);
    EXPECT_TRUE(Namen(ordner.pfad()).empty());
}

// ------------------------------------------------------------ leftovers

TEST(Reste, Ein_nach_dem_Tausch_getoeteter_Lauf_wird_beim_naechsten_Zurueckschreiben_bereinigt) {
    // The write is killed right after the names were exchanged: the old file
    // waits under the temporary name. The next run finds the file already up
    // to date and writes nothing, but still cleans the temporary name: the
    // old file came there by the exchange, no write of this program (it may
    // hold what another program wrote into it after the exchange), and is
    // kept under a name no cleaning takes.
    const Ordner ordner;
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, "alt");
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        Schreibe_Datei_sicher(datei, "neu", [](Schreibschritt s, const fs::path&) {
            if (s == Schreibschritt::Ordner_sichern) ::_exit(0);
            return false;
        });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto namen = Namen(ordner.pfad());
    if (namen.size() != 2) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const fs::path rest = ordner / (namen[0] == "ka.dat" ? namen[1] : namen[0]);
    EXPECT_EQ(Lies_Bytes(rest), "alt");
    Setze_Zeiten_zurueck(rest, 3600);

    Vergiss_durchsuchte_Ordner();  // the next run
    Schreibvorgaben gleiche_auslassen;
    gleiche_auslassen.gleiche_auslassen = true;
    const Schreibergebnis e = Schreibe_Datei_sicher(datei, "neu", {}, gleiche_auslassen);
    EXPECT_EQ(e.ausgang, Schreibausgang::Unveraendert);
    const auto danach = Namen(ordner.pfad());
    // Where the file system keeps no attributes the age alone decides.
    const bool mit_marken = ::setxattr(datei.c_str(), "user.probe", "1", 1, 0) == 0;
    if (!mit_marken) {
        EXPECT_EQ(danach, std::vector<std::string>{"ka.dat"});
        return;
    }
    ASSERT_EQ(danach.size(), 2u) << ::testing::PrintToString(danach);
    EXPECT_EQ(danach[0], "ka.dat");
    EXPECT_TRUE(danach[1].starts_with("ka.dat.kalmor-") && danach[1].ends_with(".vorher")) << danach[1];
    EXPECT_EQ(Lies_Bytes(ordner / danach[1]), "alt");
}

TEST(Reste, Nur_eigene_alte_ungesperrte_Dateien_ohne_zweiten_Namen_werden_entfernt) {
    // At names of the program's pattern, an hour old unless said otherwise.
    enum class Art { Eigene, Frisch, Gesperrt, Harter_Link, Symbolischer_Link, Fremde };
    const struct Fall {
        const char* name;
        Art art;
        bool entfernt;
        Sperrart sperre = Sperrart::Flock;
    } faelle[] = {{"eigene Datei", Art::Eigene, true},
                  {"eben geschrieben", Art::Frisch, false},
                  {"von einem laufenden Schreiben gesperrt", Art::Gesperrt, false},
                  // other tools lock with record locks, which flock does not see
                  {"mit einer OFD-Sperre eines anderen Deskriptors", Art::Gesperrt, false, Sperrart::Ofd},
                  {"mit einer Satzsperre eines anderen Prozesses", Art::Gesperrt, false,
                   Sperrart::Satz_eines_anderen_Prozesses},
                  {"mit einer Lesesperre (F_RDLCK) eines anderen Prozesses", Art::Gesperrt, false,
                   Sperrart::Lesesatz_eines_anderen_Prozesses},
                  {"zweiter Name einer anderen Datei", Art::Harter_Link, false},
                  {"symbolischer Link", Art::Symbolischer_Link, false},
                  {"Datei eines anderen Nutzers", Art::Fremde, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.art == Art::Fremde && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] row \"%s\": giving a file to another user needs root\n", f.name);
            continue;
        }
        const Ordner ordner;
        const fs::path datei = ordner / "ka.dat";
        const fs::path andere = ordner / "andere.dat";
        Schreibe_Bytes(datei, "alt");
        Schreibe_Bytes(andere, "Daten");
        const fs::path rest = Temporaerer_Name(datei);
        switch (f.art) {
        case Art::Harter_Link: ASSERT_EQ(::link(andere.c_str(), rest.c_str()), 0); break;
        case Art::Symbolischer_Link: ASSERT_EQ(::symlink("andere.dat", rest.c_str()), 0); break;
        default: Lege_Rest(rest, "Rest"); break;
        }
        if (f.art == Art::Fremde) {
            ASSERT_EQ(::lchown(rest.c_str(), 65534, 65534), 0);
        }
        if (f.art != Art::Frisch) Setze_Zeiten_zurueck(rest, 3600);
        std::optional<Fremde_Sperre> sperre;
        if (f.art == Art::Gesperrt) {
            sperre.emplace(rest, f.sperre);
            ASSERT_TRUE(sperre->gehalten());
        }

        EXPECT_TRUE(Schreibe_Datei_sicher(datei, "neu").gut());
        sperre.reset();
        struct stat st {};
        EXPECT_EQ(::lstat(rest.c_str(), &st) != 0, f.entfernt);
        EXPECT_EQ(Lies_Bytes(andere), "Daten");
    }
}

TEST(Reste, Ein_Ordner_wird_einmal_im_Lauf_gelesen) {
    // A leftover that turns up after the folder was read waits for the next
    // run; the next run removes it.
    const Ordner ordner;
    const fs::path a = ordner / "a.dat";
    const fs::path b = ordner / "b.dat";
    Schreibe_Bytes(a, "a");
    Schreibe_Bytes(b, "b");
    ASSERT_TRUE(Schreibe_Datei_sicher(a, "a2").gut());
    const fs::path rest = Temporaerer_Name(b);
    Lege_Rest(rest, "Rest");
    Setze_Zeiten_zurueck(rest, 3600);
    ASSERT_TRUE(Schreibe_Datei_sicher(b, "b2").gut());
    EXPECT_TRUE(fs::exists(rest));
    Vergiss_durchsuchte_Ordner();
    ASSERT_TRUE(Schreibe_Datei_sicher(b, "b3").gut());
    EXPECT_FALSE(fs::exists(rest));
}

TEST(Reste, Was_kein_Schreiben_dieses_Programms_hielt_wird_aufbewahrt) {
    // Under temporary names of the file, both left an hour ago: a killed
    // write's (it carries the mark), and a file that came there by a rename
    // (the file an exchange took out, or another program's save that a
    // taking back left there), whose bytes may be nowhere else. The next
    // save removes the first and keeps the second under a name that no
    // later cleaning takes; the saved file carries no mark.
    const Ordner ordner;
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, "alt");
    const fs::path unfertig = Temporaerer_Name(datei);
    const fs::path hereingekommen = Temporaerer_Name(datei);
    Lege_Rest(unfertig, "Rest");
    if (::getxattr(unfertig.c_str(), kTemporaermarke, nullptr, 0) < 0) {
        GTEST_SKIP() << "the file system of the test folder keeps no user attributes";
    }
    const std::string fremd = "Fassung eines anderen Programms";
    Schreibe_Bytes(hereingekommen, fremd);
    for (const fs::path& p : {unfertig, hereingekommen}) Setze_Zeiten_zurueck(p, 3600);

    ASSERT_TRUE(Schreibe_Datei_sicher(datei, "neu").gut());
    EXPECT_LT(::getxattr(datei.c_str(), kTemporaermarke, nullptr, 0), 0) << "the saved file carries the mark";
    std::vector<std::string> aufbewahrt;
    for (const std::string& n : Namen(ordner.pfad())) {
        if (n != "ka.dat") aufbewahrt.push_back(n);
    }
    ASSERT_EQ(aufbewahrt.size(), 1u) << ::testing::PrintToString(Namen(ordner.pfad()));
    EXPECT_TRUE(aufbewahrt[0].starts_with("ka.dat.kalmor-") && aufbewahrt[0].ends_with(".vorher")) << aufbewahrt[0];
    const fs::path vorher = ordner / aufbewahrt[0];
    EXPECT_EQ(Lies_Bytes(vorher), fremd);

    Setze_Zeiten_zurueck(vorher, 3600);
    Vergiss_durchsuchte_Ordner();
    ASSERT_TRUE(Schreibe_Datei_sicher(datei, "noch einmal").gut());
    EXPECT_EQ(Lies_Bytes(vorher), fremd) << "a later cleaning took it";
}

TEST(Reste, Ohne_Tausch_nimmt_das_Zuruecknehmen_nur_die_eigene_Datei) {
    // A new file whose folder sync fails, on a file system without the
    // exchange; another program put a file of its own at the name right
    // after the rename. Going back by a plain rename would move that file to
    // the temporary name, where a run killed there would leave it to the
    // cleaning: it stays at the name throughout, and the save says that the
    // target was changed.
    const Ordner ordner;
    const fs::path datei = ordner / "neu.dat";
    const std::string fremd = "Fassung eines anderen Programms";
    bool gelegt = false;
    bool weg = false;
    const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path&) {
        std::error_code ec;
        if (gelegt && !(fs::exists(datei, ec) && Lies_Bytes(datei) == fremd)) weg = true;
        if (s == Schreibschritt::Tauschen) return true;
        if (s != Schreibschritt::Ordner_sichern || gelegt) return false;
        Schreibe_Bytes(ordner / "anderes", fremd);
        fs::rename(ordner / "anderes", datei);
        gelegt = true;
        return true;
    };
    const Schreibergebnis e = Schreibe_Datei_sicher(datei, "eigen", stoerung);
    ASSERT_TRUE(gelegt);
    EXPECT_EQ(e.ausgang, Schreibausgang::Geaendert);
    EXPECT_FALSE(weg) << "the other program's file left the name";
    EXPECT_EQ(Lies_Bytes(datei), fremd);
    EXPECT_EQ(Namen(ordner.pfad()), std::vector<std::string>{"neu.dat"});
}

// ------------------------------------------------- ACL and attributes

// The ACL of a file as getfacl prints it, without the header; nothing when
// it cannot be read.
std::optional<std::string> Acl(const fs::path& p) { return Ausgabe("getfacl -cpn '" + p.string() + "'"); }

std::string Attribut(const fs::path& p, const char* name) {
    std::string wert(256, '\0');
    const ssize_t n = ::getxattr(p.c_str(), name, wert.data(), wert.size());
    return n < 0 ? std::string("<keines>") : wert.substr(0, static_cast<std::size_t>(n));
}

// Whether the folder takes an ACL and user attributes; otherwise why not.
std::string Ohne_Acl_weil(const fs::path& ordner) {
    const fs::path probe = ordner / "probe";
    Schreibe_Bytes(probe, "");
    std::string grund;
    if (!Befehl("setfacl -m u:65534:rw- '" + probe.string() + "'")) {
        grund = "setfacl is missing or the file system of the test folder has no ACL";
    } else if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0) {
        grund = "the file system of the test folder has no user attributes";
    }
    fs::remove(probe);
    return grund;
}

TEST(Attribute, Acl_und_Nutzerattribute_ueberstehen_das_Speichern) {
    // The Graphikdatei through part switch and close, KALMOR.INI through the
    // settings file's writer. The group may read, user 65534 read and write:
    // after the save, not the other way round.
    const struct Fall {
        const char* name;
        const char* datei;
        bool graphikdatei;
    } faelle[] = {{"Graphikdatei", "ka.dat", true}, {"Einstellungsdatei", "KALMOR.INI", false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ordner ordner;
        if (const std::string grund = Ohne_Acl_weil(ordner.pfad()); !grund.empty()) GTEST_SKIP() << grund;
        const fs::path datei = ordner / f.datei;
        Schreibe_Bytes(datei, f.graphikdatei ? kGraphikdatei : "[START]\r\nBestaetigung=1\r\n");
        ASSERT_TRUE(Befehl("setfacl -m u:65534:rw-,g::r--,m::rw- '" + datei.string() + "'"));
        ASSERT_EQ(::setxattr(datei.c_str(), "user.herkunft", "Messtrupp 3", 11, 0), 0);
        const auto acl = Acl(datei);
        ASSERT_TRUE(acl.has_value());
        ASSERT_NE(acl->find("user:65534:rw-"), std::string::npos) << *acl;
        const mode_t modus = Ohne_Rechte::Modus(datei);

        if (f.graphikdatei) {
            Testkern k;
            Oeffne(k, datei);
            k.core.titelzeilen[2].setTitelText("neu");
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_TRUE(Meldungen(k.ui).empty()) << Meldungen(k.ui).front();
            EXPECT_NE(Lies_Bytes(datei).find("\r\nTitel2 neu\r\n"), std::string::npos);
        } else {
            Profildateispeicher speicher;
            ASSERT_TRUE(speicher.writeAll(datei.string(), {{"START", "Bestaetigung", "0"}}));
            EXPECT_EQ(Schreibvorbehalte(speicher.lastWriteResult()), "");
            EXPECT_EQ(Lies_Bytes(datei), "[START]\r\nBestaetigung=0\r\n");
        }
        EXPECT_EQ(Acl(datei), acl);
        EXPECT_EQ(Ohne_Rechte::Modus(datei), modus);
        EXPECT_EQ(Attribut(datei, "user.herkunft"), "Messtrupp 3");
    }
}

TEST(Attribute, Eine_Standard_Acl_des_Ordners_gibt_der_Datei_nichts_hinzu) {
    // The folder gives new files an ACL; the file saved had none and keeps
    // none, and a file new in the folder still gets it.
    const Ordner ordner;
    if (const std::string grund = Ohne_Acl_weil(ordner.pfad()); !grund.empty()) GTEST_SKIP() << grund;
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, "alt");
    ASSERT_EQ(::chmod(datei.c_str(), 0640), 0);
    ASSERT_TRUE(Befehl("setfacl -d -m u:65534:rwx '" + ordner.pfad().string() + "'"));
    const auto vorher = Acl(datei);
    EXPECT_TRUE(Schreibe_Datei_sicher(datei, "neu").gut());
    EXPECT_EQ(Acl(datei), vorher);
    EXPECT_EQ(Ohne_Rechte::Modus(datei), 0640u);
    const fs::path neu = ordner / "neu.dat";
    EXPECT_TRUE(Schreibe_Datei_sicher(neu, "neu").gut());
    EXPECT_NE(Acl(neu).value_or("").find("user:65534:"), std::string::npos);
}

TEST(Attribute, Eine_Datei_mit_fremdem_Inhalt_hat_hoechstens_die_Rechte_der_Quelle) {
    // A file kept beside another (a left copy an earlier version wrote 0644
    // beside a 0600 file) takes at most that file's bits and its group, and
    // nothing where that file's rights are not known; an access ACL goes. A
    // file of the user's own never gains a right it did not have (a crash's
    // 0600 session beside a file more open than the one it came from); one
    // the program created for the content takes what the source gives, and
    // never more than the source's ACL gives anyone.
    constexpr auto kEigene = Rechte_bisher::Eigene;
    constexpr auto kNeue = Rechte_bisher::Neue;
    const gid_t g = ::getegid();
    const struct Fall {
        const char* name;
        mode_t vorher;
        std::optional<Dateirechte> quelle;
        Rechte_bisher bisher;
        const char* acl;  // an entry setfacl gives the file before, or ""
        mode_t nachher;
    } faelle[] = {
        {"0644 neben 0600", 0644, Dateirechte{0600, g}, kEigene, "", 0600},
        {"0666 neben 0640", 0666, Dateirechte{0640, g}, kEigene, "", 0640},
        {"0600 neben 0664", 0600, Dateirechte{0664, g}, kEigene, "", 0600},
        {"0600 neben 0606", 0600, Dateirechte{0606, g}, kEigene, "", 0600},
        {"0640 neben 0664", 0640, Dateirechte{0664, g}, kEigene, "", 0640},
        {"0644, Quelle unbekannt", 0644, std::nullopt, kEigene, "", 0600},
        {"0640 mit ACL fuer 65534 neben 0640", 0640, Dateirechte{0640, g}, kEigene, "u:65534:rw-", 0640},
        // 65534 may not read it; as one of "others" it would.
        {"0644 mit ACL ohne Rechte fuer 65534 neben 0666", 0644, Dateirechte{0666, g}, kEigene, "u:65534:---", 0600},
        {"neu neben 0664", 0600, Dateirechte{0664, g}, kNeue, "", 0664},
        {"neu, Quelle unbekannt", 0600, std::nullopt, kNeue, "", 0600},
        // The source's ACL: its group may only read, though the mask shows
        // read and write for the group.
        {"neu neben 0664 mit ACL, die der Gruppe nur Lesen gibt", 0600, Dateirechte{0664, g, 0, 0, 0040}, kNeue, "",
         0640},
    };
    const Ordner ordner;
    const std::string ohne_acl = Ohne_Acl_weil(ordner.pfad());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (*f.acl != '\0' && !ohne_acl.empty()) continue;
        const fs::path datei = ordner / "kopie";
        Schreibe_Bytes(datei, "Inhalt");
        ASSERT_EQ(::chmod(datei.c_str(), f.vorher), 0);
        if (*f.acl != '\0') {
            ASSERT_TRUE(Befehl(std::string("setfacl -m ") + f.acl + " '" + datei.string() + "'"));
        }
        {
            const Dateihandle fd(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_GE(fd.fd(), 0);
            Gib_Rechte_von(fd.fd(), f.quelle, f.bisher);
        }
        EXPECT_EQ(Ohne_Rechte::Modus(datei), f.nachher);
        EXPECT_EQ(Acl(datei).value_or("").find("user:65534:"), std::string::npos) << Acl(datei).value_or("");
        fs::remove(datei);
    }
}

// ---------------------------------------------- what the writers say

bool Sagt_Falsches_ueber_geschriebene_Datei(const std::string& meldung) {
    return meldung.find("unver\xE4ndert") != std::string::npos ||
           meldung.find("nicht geschrieben") != std::string::npos ||
           meldung.find("nicht in die Datei") != std::string::npos;
}

// A core over the real profile files, for the settings file's exit.
struct Einstellungskern {
    fakes::FakeUiHooks ui;
    fakes::FakePrinterService drucker;
    fakes::FakeTextMeasurer textmass;
    fakes::FakeCoordLib koordinaten;
    Profildateispeicher profile;
    fakes::FakePlatformFolders ordner;
    Core core;

    Einstellungskern(const fs::path& datei, Schreibstoerung stoerung)
        : profile(std::move(stoerung)), core{Dienste{ui, drucker, textmass, koordinaten, profile, ordner}} {
        Initialisiere_Core(core);
        core.programm.Einstellungsdatei_Pfad = datei.string();
    }
};

TEST(Meldungen, Sagen_was_mit_der_Datei_geschah) {
    // The folder sync fails after the rename. Where the file system exchanged
    // the names the file is put back and "not written" is true; where it
    // cannot exchange them the new content stays, and the message says so,
    // never "unchanged" or "not written". Also where the ACL cannot be kept.
    const struct Fall {
        const char* name;
        bool tausch, ordner_sync, attribute;
        bool geschrieben;
        const char* graphik_meldung;  // expected in the Graphikdatei's message
        const char* ini_meldung;      // expected in KALMOR.INI's message
    } faelle[] = {
        {"Ordner nicht gesichert, mit Tausch", true, false, true, false, "kann nicht geschrieben werden",
         "konnten nicht in die Datei"},
        {"Ordner nicht gesichert, ohne Tausch", false, false, true, true,
         "nicht auf dem Datentr\xE4ger gesichert", "nicht auf dem Datentr\xE4ger gesichert"},
        {"Attribute abgelehnt", true, true, false, true, "erweiterte Attribute", "erweiterte Attribute"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Schreibstoerung stoerung = [f](Schreibschritt s, const fs::path&) {
            return (s == Schreibschritt::Tauschen && !f.tausch) ||
                   (s == Schreibschritt::Ordner_sichern && !f.ordner_sync) ||
                   (s == Schreibschritt::Attribute && !f.attribute);
        };
        const Ordner ordner;
        {
            const fs::path datei = ordner / "ka.dat";
            Schreibe_Bytes(datei, kGraphikdatei);
            Testkern k;
            Oeffne(k, datei);
            // As the load of the part does: the session counts from here, and
            // its change (title line 2) is one the copy in use holds.
            Merke_Netzteilstand(k.core);
            k.core.titelzeilen[2].setTitelText("neu");
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            EXPECT_EQ(Schreibe_Datei_und_Schliesse_mit(k.core, stoerung), f.geschrieben);
            const bool neu = Lies_Bytes(datei).find("\r\nTitel2 neu\r\n") != std::string::npos;
            EXPECT_EQ(neu, f.geschrieben);
            const auto m = Meldungen(k.ui);
            ASSERT_EQ(m.size(), 1u) << "told once";
            EXPECT_NE(m[0].find(f.graphik_meldung), std::string::npos) << m[0];
            if (f.geschrieben) {
                EXPECT_FALSE(Sagt_Falsches_ueber_geschriebene_Datei(m[0])) << m[0];
            }
            // Where the file may not be on the disk yet, the session's data
            // also stay in the copy.
            EXPECT_EQ(fs::exists(datei.string() + "_1"), !f.ordner_sync) << m[0];
        }
        {
            const fs::path datei = ordner / "KALMOR.INI";
            Schreibe_Bytes(datei, "[START]\r\nBestaetigung=1\r\n");
            Einstellungskern k(datei, stoerung);
            k.core.programm.Bestaetigung = "0";
            Beende_Programm(k.core, {});
            const bool neu = Lies_Bytes(datei).find("\r\nBestaetigung=0\r\n") != std::string::npos;
            EXPECT_EQ(neu, f.geschrieben);
            const auto m = Meldungen(k.ui);
            ASSERT_EQ(m.size(), 1u) << "told once";
            EXPECT_NE(m[0].find(f.ini_meldung), std::string::npos) << m[0];
            if (f.geschrieben) {
                EXPECT_FALSE(Sagt_Falsches_ueber_geschriebene_Datei(m[0])) << m[0];
            }
        }
    }
}

TEST(Meldungen, Die_Einstellungsdatei_nennt_die_aufbewahrte_Fassung) {
    // Another program saves KALMOR.INI by rename while the exit saves it, and
    // the folder sync then fails: the other program's file stays, the file
    // that stood there before is kept, and the one message names it.
    const Ordner ordner;
    if (!Tauscht_Namen(ordner.pfad())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const fs::path datei = ordner / "KALMOR.INI";
    const std::string vorher = "[START]\r\nBestaetigung=1\r\n";
    const std::string fremd = "[START]\r\nBestaetigung=2\r\n";
    Schreibe_Bytes(datei, vorher);
    bool gespeichert = false;
    Einstellungskern k(datei, [&](Schreibschritt schritt, const fs::path&) {
        if (schritt != Schreibschritt::Ordner_sichern || gespeichert) return false;
        gespeichert = true;
        Schreibe_Bytes(ordner / "neu", fremd);
        fs::rename(ordner / "neu", datei);
        return true;
    });
    k.core.programm.Bestaetigung = "0";
    Beende_Programm(k.core, {});
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(Lies_Bytes(datei), fremd);
    const auto m = Meldungen(k.ui);
    ASSERT_EQ(m.size(), 1u) << "told once";
    EXPECT_NE(m[0].find("Die Einstellungen konnten nicht in die Datei " + datei.string() + " geschrieben werden."),
              std::string::npos)
        << m[0];
    const std::string aufbewahrt = Zwischen(m[0], "Die Fassung, die dort vorher stand, wurde als ", " aufbewahrt.");
    ASSERT_FALSE(aufbewahrt.empty()) << m[0];
    EXPECT_EQ(Lies_Bytes(aufbewahrt), vorher);
}

TEST(Meldungen, Besitzer_der_nicht_bleiben_kann_wird_einmal_genannt) {
    // User A saves a group-shared file that belongs to another user: the
    // save succeeds, the file is A's now, and the close says so once. In a
    // sticky folder only the owner may replace it: the close says that, once,
    // and the file stays B's.
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    const struct Fall {
        const char* name;
        mode_t ordnermodus;
        bool geschrieben;
        const char* in_der_Meldung;
    } faelle[] = {{"0777", 0777, true, "Besitzer oder Gruppe"},
                  {"1777", 01777, false, "in ihrem Ordner darf nur der Besitzer eine Datei ersetzen"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ordner ordner;
        ASSERT_EQ(::chmod(ordner.pfad().c_str(), f.ordnermodus), 0);
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, kGraphikdatei);
        ASSERT_EQ(::chown(datei.c_str(), Zwei_Nutzer::kB, Zwei_Nutzer::kA), 0);
        ASSERT_EQ(::chmod(datei.c_str(), 0664), 0);
        const auto gesagt = nutzer.Als_A([&] {
            Testkern k;
            Oeffne(k, datei);
            k.core.titelzeilen[2].setTitelText("von A");
            const bool gut = Schreibe_Netzteildaten(k.core) && Schreibe_Datei_und_Schliesse(k.core);
            const auto m = Meldungen(k.ui);
            return gut == f.geschrieben && m.size() == 1 && m[0].find(f.in_der_Meldung) != std::string::npos &&
                   (m[0].find("wurde gespeichert") != std::string::npos) == f.geschrieben &&
                   (!f.geschrieben || !Sagt_Falsches_ueber_geschriebene_Datei(m[0]));
        });
        ASSERT_TRUE(gesagt.has_value());
        EXPECT_TRUE(*gesagt);
        EXPECT_EQ(Lies_Bytes(datei).find("\r\nTitel2 von A\r\n") != std::string::npos, f.geschrieben);
        EXPECT_EQ(Ohne_Rechte::Besitzer(datei), f.geschrieben ? Zwei_Nutzer::kA : Zwei_Nutzer::kB);
        EXPECT_EQ(Ohne_Rechte::Modus(datei), 0664u);
    }
}

}  // namespace
}  // namespace kalmor
