// A session's data that a box named as kept (the keeper's kept copy, the
// backup of a close that could not write): no later run removes, replaces or
// moves them without its own box naming them; the run that keeps them opens
// them as its own, holds a bounded number of locks on them, and a step that
// runs out of descriptors says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "oeffne.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/verwaiste_dateien.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

std::string Ergebnisdatei(const std::string& titel) {
    return Crlf({"VerfahrenLegende " + titel, "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A",
                 "Ma\xDF" "stabGrundriss 2500", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});
}

// The session's mark in what it writes: title line 2.
std::string Marke(const std::string& sitzung) { return "\r\nTitel2 " + sitzung + "\r\n"; }

// A run that opens the file and changes title line 2 to `sitzung`.
void Oeffne_Sitzung(Testkern& k, const fs::path& datei, const std::string& sitzung) {
    Oeffne(k, datei);
    ASSERT_EQ(k.core.programm.Datei_offen, 1);
    k.core.titelzeilen[2].setTitelText(sitzung);
}

// A close whose save of the file itself fails at its rename (not the save of
// the session's backup, whose temporary name has a "-" there).
bool Schliessen_scheitert(Testkern& k, const fs::path& datei) {
    const std::string temp = datei.filename().native() + ".kalmor.";
    return Schreibe_Datei_und_Schliesse_mit(k.core, [&](Schreibschritt s, const fs::path& p) {
        return s == Schreibschritt::Umbenennen && p.filename().native().starts_with(temp);
    });
}

// The file of the folder that holds the session's mark; "" when none does.
std::string Verbleib(const fs::path& ordner, const std::string& sitzung) {
    for (const std::string& n : Namen(ordner)) {
        if (Lies_Bytes(ordner / n).find(Marke(sitzung)) != std::string::npos) return (ordner / n).string();
    }
    return {};
}

// Every file in the folder made older, as the next run starts long after
// this one ended: left, and in the order they were written.
void Altere_alles(const fs::path& ordner) {
    for (const std::string& n : Namen(ordner)) {
        fs::last_write_time(ordner / n, fs::last_write_time(ordner / n) - std::chrono::minutes(20));
    }
}

using Lauf = std::function<void(Testkern&)>;

TEST(Aufbewahrte_Sitzungen, Keine_geht_in_einem_spaeteren_Lauf_ohne_Wort) {
    // Three runs one after the other on one file, each with a program state
    // of its own, as three starts of the program. Whatever file held a
    // session's data after a run holds it after the next, or that run's box
    // names where it is now; every session's change is in a file at the end.
    const auto scheitert = [](const std::string& s) -> Lauf {
        return [s](Testkern& k) {
            const fs::path datei = k.core.programm.Graphikdatei_Pfad;
            Oeffne_Sitzung(k, datei, s);
            EXPECT_FALSE(Schliessen_scheitert(k, datei));
        };
    };
    const auto abgebrochen = [](const std::string& s) -> Lauf {
        return [s](Testkern& k) {
            Oeffne_Sitzung(k, k.core.programm.Graphikdatei_Pfad, s);
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));  // a part switch; then the run is killed
        };
    };
    const Lauf ohne_aenderung_scheitert = [](Testkern& k) {
        const fs::path datei = k.core.programm.Graphikdatei_Pfad;
        Oeffne(k, datei);
        EXPECT_FALSE(Schliessen_scheitert(k, datei));
    };
    const auto normal = [](const std::string& s) -> Lauf {
        return [s](Testkern& k) {
            Oeffne_Sitzung(k, k.core.programm.Graphikdatei_Pfad, s);
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        };
    };
    const struct {
        const char* name;
        std::vector<Lauf> laeufe;
        std::vector<std::string> sitzungen;  // whose data each run leaves beside the file
    } faelle[] = {
        {"zwei gescheiterte Schliessen, dann ein Lauf mit Netzteilwechsel",
         {scheitert("S1"), scheitert("S2"), normal("S3")}, {"S1", "S2", ""}},
        {"ein gescheitertes Schliessen, ein abgebrochener Lauf, dann ein normaler",
         {scheitert("S1"), abgebrochen("S2"), normal("S3")}, {"S1", "S2", ""}},
        {"ein abgebrochener Lauf, ein normaler, wieder ein abgebrochener, dann ein normaler",
         {abgebrochen("S1"), normal("S2"), abgebrochen("S3"), normal("S4")}, {"S1", "", "S3", ""}},
        {"vier gescheiterte Schliessen mit je einer Aenderung, dann ein normaler Lauf",
         {scheitert("S1"), scheitert("S2"), scheitert("S3"), scheitert("S4"), normal("S5")},
         {"S1", "S2", "S3", "S4", ""}},
        {"ein gescheitertes Schliessen mit Aenderung, eines ohne, dann ein normaler Lauf",
         {scheitert("S1"), ohne_aenderung_scheitert, normal("S3")}, {"S1", "", ""}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "w.dat";
        Schreibe_Bytes(datei, Ergebnisdatei("erste"));
        std::map<std::string, std::string> verbleib;  // session -> file that holds its data
        for (std::size_t i = 0; i < f.laeufe.size(); ++i) {
            SCOPED_TRACE("Lauf " + std::to_string(i + 1));
            std::vector<std::string> meldungen;
            {
                Testkern k;
                k.core.programm.Graphikdatei_Pfad = datei.string();
                f.laeufe[i](k);
                meldungen = Meldungen_ganz(k);
            }
            for (const auto& [sitzung, datei_vorher] : verbleib) {
                if (Verbleib(ordner, sitzung) == datei_vorher) continue;
                // Moved where the box says the data are now, or named as removed.
                bool genannt = false;
                const std::string jetzt = Verbleib(ordner, sitzung);
                for (const std::string& m : meldungen) {
                    genannt = genannt || (!jetzt.empty() && m.find(" wurden als " + jetzt + " ") != std::string::npos);
                    genannt = genannt || m.find("Entfernt wurde " + datei_vorher + " (") != std::string::npos;
                }
                EXPECT_TRUE(genannt) << sitzung << " was in " << datei_vorher << ", now in '"
                                     << Verbleib(ordner, sitzung) << "'; " << ::testing::PrintToString(meldungen);
            }
            verbleib.clear();
            for (std::size_t j = 0; j <= i; ++j) {
                if (f.sitzungen[j].empty()) continue;
                const std::string wo = Verbleib(ordner, f.sitzungen[j]);
                if (!wo.empty()) verbleib[f.sitzungen[j]] = wo;
                if (j == i) {
                    EXPECT_FALSE(wo.empty()) << f.sitzungen[j] << " is in no file after its run";
                }
            }
            // The next run starts long after this one ended.
            Altere_alles(ordner);
        }
        // Sessions are no versions of one another: every one that changed
        // something is still in a file after the last run.
        for (const std::string& sitzung : f.sitzungen) {
            if (!sitzung.empty()) {
                EXPECT_FALSE(Verbleib(ordner, sitzung).empty()) << sitzung << " is gone";
            }
        }
    }
}

// The file a box names as keeping a session's data: kept by the keeper
// ("... aufbewahrt.") or by a close that could not write ("... gesichert.").
std::string Genannt_als_bewahrt(const Testkern& k) {
    for (const std::string& m : Meldungen_ganz(k)) {
        for (const char* ende : {" aufbewahrt.", " gesichert."}) {
            if (std::string d = Zwischen(m, " wurden als ", ende); !d.empty()) return d;
        }
    }
    return {};
}

// Lays a left copy of a killed run beside the file, and has the first part
// switch of a run keep it.
void Bewahre_eine_Kopie(Testkern& k, const fs::path& datei, const std::string& bytes) {
    Schreibe_Bytes(datei.string() + "_1", bytes);
    Setze_Zeiten_zurueck(datei.string() + "_1", 20 * 60);
    Oeffne_Sitzung(k, datei, "S");
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
}

TEST(Aufbewahrte_Sitzungen, Die_genannte_Datei_oeffnet_der_Lauf_als_seine_eigene) {
    // The natural next step after the box: the user opens the file it named,
    // in the same run. No other program has it open: the run's own lock on
    // it is the open's, and back with the run after the close, so that
    // another program's cleanup never finds it unlocked.
    for (const bool aus_kopie : {true, false}) {
        SCOPED_TRACE(aus_kopie ? "vom Bewahrer aufbewahrt" : "von einem gescheiterten Schliessen gesichert");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "w.dat";
        Schreibe_Bytes(datei, Ergebnisdatei("erste"));
        Testkern k;
        if (aus_kopie) {
            Bewahre_eine_Kopie(k, datei, Ergebnisdatei("abgebrochen"));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        } else {
            Oeffne_Sitzung(k, datei, "S1");
            EXPECT_FALSE(Schliessen_scheitert(k, datei));
        }
        const std::string genannt = Genannt_als_bewahrt(k);
        ASSERT_FALSE(genannt.empty()) << ::testing::PrintToString(k.ui.aufrufe);
        const std::string titel = aus_kopie ? "VerfahrenLegende abgebrochen" : "Titel2 S1";
        ASSERT_NE(Lies_Bytes(genannt).find(titel), std::string::npos);
        k.ui.aufrufe.clear();
        Oeffne(k, genannt);
        ASSERT_EQ(k.core.programm.Datei_offen, 1);
        EXPECT_FALSE(k.core.programm.Oeffnung.Anderswo_geoeffnet());
        EXPECT_TRUE(Meldungen_mit(k, "in einem anderen Programm").empty()) << ::testing::PrintToString(k.ui.aufrufe);
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_NE(Lies_Bytes(genannt).find(titel), std::string::npos) << Lies_Bytes(genannt);
        Setze_Zeiten_zurueck(genannt, 20 * 60);
        EXPECT_FALSE(Ist_verlassen(genannt)) << "unlocked after the close of its open";
    }
}

TEST(Aufbewahrte_Sitzungen, Die_Sicherung_eines_gescheiterten_Schliessens_nimmt_kein_anderes_Programm) {
    // A second program on the file, whose close finds a newer session's data
    // of an earlier run beside this run's backup, keeps that one and leaves
    // this run's backup where its box said, as long as this run goes on.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "w.dat";
    Schreibe_Bytes(datei, Ergebnisdatei("erste"));
    Testkern k;
    Oeffne_Sitzung(k, datei, "S1");
    EXPECT_FALSE(Schliessen_scheitert(k, datei));
    const std::string gesichert = Genannt_als_bewahrt(k);
    ASSERT_FALSE(gesichert.empty()) << ::testing::PrintToString(k.ui.aufrufe);
    const std::string bytes = Lies_Bytes(gesichert);
    Setze_Zeiten_zurueck(gesichert, 20 * 60);
    const fs::path neuere = Sitzungsname(datei.string());
    Schreibe_Bytes(neuere, "neuere Sitzung");
    Setze_Zeiten_zurueck(neuere, 15 * 60);
    {
        Testkern zweiter;
        Oeffne_Sitzung(zweiter, datei, "S2");
        ASSERT_TRUE(Schreibe_Netzteildaten(zweiter.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(zweiter.core));
    }
    EXPECT_EQ(Lies_Bytes(gesichert), bytes) << "another program's close took this run's backup";
    EXPECT_EQ(Lies_Bytes(neuere), "neuere Sitzung");
}

TEST(Aufbewahrte_Sitzungen, Der_Bewahrer_gibt_seine_Sperre_dem_Lauf) {
    // Right after the first part switch kept a left copy, the kept file is
    // locked by the run: another program's cleanup, however old the file,
    // finds it in use.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "w.dat";
    Schreibe_Bytes(datei, Ergebnisdatei("erste"));
    Testkern k;
    Bewahre_eine_Kopie(k, datei, Ergebnisdatei("abgebrochen"));
    const std::string genannt = Genannt_als_bewahrt(k);
    ASSERT_FALSE(genannt.empty()) << ::testing::PrintToString(k.ui.aufrufe);
    Setze_Zeiten_zurueck(genannt, 20 * 60);
    EXPECT_FALSE(Ist_verlassen(genannt)) << "the kept file is unlocked while the run goes on";
}

TEST(Aufbewahrte_Sitzungen, Eine_aufbewahrte_Kopie_ist_nicht_lesbarer_als_die_Datei) {
    // An earlier build wrote its copies with wider bits than the file has
    // now: the kept one takes at most the file's.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "w.dat";
    Schreibe_Bytes(datei, Ergebnisdatei("erste"));
    fs::permissions(datei, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path kopie = datei.string() + "_1";
    Schreibe_Bytes(kopie, Ergebnisdatei("abgebrochen"));
    fs::permissions(kopie, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    Testkern k;
    Bewahre_eine_Kopie(k, datei, Lies_Bytes(kopie));
    const std::string genannt = Genannt_als_bewahrt(k);
    ASSERT_FALSE(genannt.empty()) << ::testing::PrintToString(k.ui.aufrufe);
    struct stat st {};
    ASSERT_EQ(::stat(genannt.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Aufbewahrte_Sitzungen, Ein_anderes_Programm_hoert_dass_die_Datei_aufbewahrt_und_nicht_geoeffnet_ist) {
    // One run keeps a session's backup; a second program opens that file,
    // and then the file the first has open: it is told which is which.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "w.dat";
    const fs::path andere = ordner / "a.dat";
    Schreibe_Bytes(datei, Ergebnisdatei("erste"));
    Schreibe_Bytes(andere, Ergebnisdatei("andere"));
    Testkern k;
    Oeffne_Sitzung(k, datei, "S1");
    EXPECT_FALSE(Schliessen_scheitert(k, datei));
    const std::string gesichert = Genannt_als_bewahrt(k);
    ASSERT_FALSE(gesichert.empty()) << ::testing::PrintToString(k.ui.aufrufe);
    Oeffne(k, andere);
    ASSERT_EQ(k.core.programm.Datei_offen, 1);
    const struct {
        fs::path datei;
        const char* gesagt;
        const char* nicht;
    } faelle[] = {
        {gesichert, " als Darstellungsdaten einer Sitzung aufbewahrt.", "bereits in einem anderen Programm"},
        {andere, " ist bereits in einem anderen Programm ge\xF6" "ffnet.", "einer Sitzung aufbewahrt."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei.filename().string());
        Testkern zweiter;
        Oeffne(zweiter, f.datei);
        ASSERT_EQ(zweiter.core.programm.Datei_offen, 1);
        EXPECT_TRUE(zweiter.core.programm.Oeffnung.Anderswo_geoeffnet());
        EXPECT_EQ(Meldungen_mit(zweiter, f.gesagt).size(), 1u) << ::testing::PrintToString(zweiter.ui.aufrufe);
        EXPECT_TRUE(Meldungen_mit(zweiter, f.nicht).empty()) << ::testing::PrintToString(zweiter.ui.aufrufe);
    }
}

// Between the plan and a removal, the file that holds the same bytes (the
// twin, a kept file or the file itself) is removed, replaced or rewritten in
// place with its time set back: the entry stays, and no box names it as gone
// or the twin as holding its bytes. Where the twin stays as it was, it is held
// while the entry goes: another program's cleanup finds both in use.
TEST(Aufbewahrte_Sitzungen, Was_geht_geht_nur_solange_sein_Zwilling_gehalten_ist) {
    enum class Zwilling { Sitzung, Datei };
    enum class Dazwischen { Nichts, Entfernt, Ersetzt, Umgeschrieben };
    const struct {
        const char* name;
        Zwilling zwilling;
        Dazwischen dazwischen;
    } faelle[] = {
        {"Sitzung unveraendert", Zwilling::Sitzung, Dazwischen::Nichts},
        {"Sitzung entfernt", Zwilling::Sitzung, Dazwischen::Entfernt},
        {"Sitzung ersetzt", Zwilling::Sitzung, Dazwischen::Ersetzt},
        {"Sitzung an Ort und Stelle umgeschrieben", Zwilling::Sitzung, Dazwischen::Umgeschrieben},
        {"Datei unveraendert", Zwilling::Datei, Dazwischen::Nichts},
        {"Datei ersetzt", Zwilling::Datei, Dazwischen::Ersetzt},
        {"Datei an Ort und Stelle umgeschrieben", Zwilling::Datei, Dazwischen::Umgeschrieben},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "w.dat";
        Schreibe_Bytes(datei, Ergebnisdatei("erste"));
        // An earlier session's data twice, under a session's name and as a backup of the
        // program's own; or a backup that holds what the file holds.
        const bool sitzung = f.zwilling == Zwilling::Sitzung;
        const std::string bytes = sitzung ? Ergebnisdatei("abgebrochen") : Ergebnisdatei("erste");
        const fs::path zwilling = sitzung ? fs::path(Sitzungsname(datei.string())) : datei;
        const fs::path eintrag = datei.string() + (sitzung ? ".kalmor-AAAAAAAAAAAA.alt" : ".alt");
        if (sitzung) Schreibe_Bytes(zwilling, bytes);
        Schreibe_Bytes(eintrag, bytes);
        for (const fs::path& p : {zwilling, eintrag}) Setze_Zeiten_zurueck(p, 30 * 60);

        bool gehalten = false;
        const Schreibstoerung dazwischen = [&](Schreibschritt s, const fs::path& p) {
            if (s != Schreibschritt::Loeschen) return false;
            if (p == eintrag) {
                // Right before the entry goes: another program's cleanup finds both in use.
                gehalten = !Ist_verlassen(zwilling) && !Ist_verlassen(eintrag);
                return false;
            }
            if (p != zwilling) return false;
            struct stat vorher {};
            ::stat(zwilling.c_str(), &vorher);
            const std::string andere = sitzung ? Ergebnisdatei("ABGEBROCHEN") : Ergebnisdatei("ERSTE");
            switch (f.dazwischen) {
            case Dazwischen::Nichts:
                break;
            case Dazwischen::Entfernt:
                fs::remove(zwilling);
                break;
            case Dazwischen::Ersetzt: {
                // Another program's save: a new file renamed over it.
                const fs::path neu = ordner / "fremd.tmp";
                Schreibe_Bytes(neu, andere);
                fs::rename(neu, zwilling);
                break;
            }
            case Dazwischen::Umgeschrieben: {
                // Rewritten in place to the same size, with its time set back.
                EXPECT_EQ(andere.size(), bytes.size());
                const int fd = ::open(zwilling.c_str(), O_WRONLY);
                EXPECT_EQ(::pwrite(fd, andere.data(), andere.size(), 0), static_cast<ssize_t>(andere.size()));
                const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
                EXPECT_EQ(::futimens(fd, zeiten), 0);
                ::close(fd);
                break;
            }
            }
            return false;
        };
        Testkern k;
        Oeffne_Sitzung(k, datei, "S");
        ASSERT_TRUE(Schreibe_Netzteildaten_mit(k.core, dazwischen));

        const bool geht = f.dazwischen == Dazwischen::Nichts;
        if (geht) {
            EXPECT_TRUE(gehalten) << "the twin or the entry was not held while the entry went";
            EXPECT_FALSE(fs::exists(eintrag));
            EXPECT_EQ(Lies_Bytes(zwilling), bytes);
            ASSERT_EQ(Meldungen(k).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_NE(Letzte_Meldung_ganz(k).find("Entfernt wurde " + eintrag.string() + " (dieselben Daten stehen in " +
                                                  zwilling.string() + ")."),
                      std::string::npos)
                << Letzte_Meldung_ganz(k);
        } else {
            EXPECT_EQ(Lies_Bytes(eintrag), bytes) << "the entry went while its bytes stood nowhere else";
            for (const std::string& m : Meldungen_ganz(k)) {
                EXPECT_EQ(m.find("Entfernt"), std::string::npos) << m;
                EXPECT_EQ(m.find(eintrag.string()), std::string::npos) << m;
            }
        }
    }
}

TEST(Aufbewahrte_Sitzungen, Der_Lauf_sperrt_die_neuesten_seiner_Dateien) {
    // Beyond the bound the oldest rows give up their locks, the newest keep them.
    const fs::path ordner = Testordner();
    Aufbewahrte_Dateien lauf;
    constexpr std::size_t kDateien = Aufbewahrte_Dateien::kGesperrt + 2;
    std::vector<fs::path> dateien;
    for (std::size_t i = 0; i < kDateien; ++i) {
        std::string name = "w";
        name += std::to_string(i);
        dateien.push_back(ordner / (name + ".sitzung"));
        Schreibe_Bytes(dateien.back(), "Sitzung " + std::to_string(i));
        struct stat st {};
        ASSERT_EQ(::lstat(dateien.back().c_str(), &st), 0);
        lauf.Merke(dateien.back().string(), st.st_dev, st.st_ino);
    }
    for (std::size_t i = 0; i < kDateien; ++i) {
        SCOPED_TRACE(dateien[i].filename().string());
        struct stat st {};
        ASSERT_EQ(::lstat(dateien[i].c_str(), &st), 0);
        EXPECT_TRUE(lauf.Enthaelt(st));
        Setze_Zeiten_zurueck(dateien[i], 20 * 60);
        EXPECT_EQ(Ist_verlassen(dateien[i]), i < kDateien - Aufbewahrte_Dateien::kGesperrt);
    }
}

TEST(Aufbewahrte_Sitzungen, Eine_neue_Datei_mit_der_Nummer_einer_vergangenen_ist_nicht_des_Laufs) {
    // A row without a lock protects its file only while its name holds it:
    // once the file is gone, a new file may get its inode number.
    const fs::path ordner = Testordner();
    Aufbewahrte_Dateien lauf;
    const fs::path kept = ordner / "w.dat.kalmor-AAAAAAAAAAAA.sitzung";
    Schreibe_Bytes(kept, "Sitzung");
    struct stat st {};
    ASSERT_EQ(::lstat(kept.c_str(), &st), 0);
    for (std::size_t i = 0; i <= Aufbewahrte_Dateien::kGesperrt; ++i) {
        // Newer rows push the first one's lock out.
        std::string name = "x";
        name += std::to_string(i);
        const fs::path weitere = ordner / name;
        Schreibe_Bytes(weitere, "x");
        struct stat w {};
        ASSERT_EQ(::lstat(weitere.c_str(), &w), 0);
        lauf.Merke(i == 0 ? kept.string() : weitere.string(), i == 0 ? st.st_dev : w.st_dev,
                   i == 0 ? st.st_ino : w.st_ino);
    }
    EXPECT_TRUE(lauf.Enthaelt(st));
    // Another program removed it; the same identity turns up at another name.
    fs::remove(kept);
    struct stat neu = st;
    EXPECT_FALSE(lauf.Enthaelt(neu)) << "a file at another name is taken for the run's";
}

TEST(Sitzungsname, Hat_immer_einen_eigenen_Teil_und_wird_als_Sitzung_erkannt) {
    const std::string a = fs::path(Sitzungsname("/tmp/w.dat")).filename().native();
    const std::string b = fs::path(Sitzungsname("/tmp/w.dat")).filename().native();
    EXPECT_NE(a, b) << "two sessions would share one name";
    EXPECT_EQ(Art_des_Namens(a, "w.dat"), Nebenname::Sitzungsdaten) << a;
    EXPECT_EQ(Art_des_Namens("w.dat.sitzung", "w.dat"), Nebenname::Keiner);
    EXPECT_EQ(Art_des_Namens("w.dat.kalmor-.sitzung", "w.dat"), Nebenname::Keiner);
}

TEST(Vergiss_Datei, Beendet_die_Oeffnung_und_die_naechste_Datei_wird_selbst_gelesen) {
    // A file forgotten while a copy of it is in use: the next file is read
    // from itself, never from the copy of the one before.
    const fs::path ordner = Testordner();
    const fs::path a = ordner / "a.dat";
    const fs::path b = ordner / "b.dat";
    Schreibe_Bytes(a, Ergebnisdatei("von_a"));
    Schreibe_Bytes(b, Ergebnisdatei("von_b"));
    Testkern k;
    Oeffne_Sitzung(k, a, "S");
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_NE(k.core.programm.Oeffnung.Kopie_in_Gebrauch(), 0u);
    Vergiss_Datei(k.core);
    Oeffne(k, b);
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    const std::string geschrieben = Lies_Bytes(b);
    EXPECT_NE(geschrieben.find("VerfahrenLegende von_b"), std::string::npos) << geschrieben;
    EXPECT_EQ(geschrieben.find("von_a"), std::string::npos) << geschrieben;
    // The forgotten file's copy keeps the session's data.
    EXPECT_NE(Lies_Bytes(a.string() + "_1").find(Marke("S")), std::string::npos);
}

// Exits the child with 1, saying why, when `gut` is false.
void Pruefe_im_Kind(bool gut, const std::string& was) {
    if (gut) return;
    std::cerr << was << std::endl;
    std::_Exit(1);
}

// What no message may say where the program ran out of descriptors.
void Pruefe_Meldungen_im_Kind(const Testkern& k) {
    for (const std::string& m : Meldungen(k)) {
        Pruefe_im_Kind(m.find("von au\xDF" "en ersetzt") == std::string::npos, "replaced from outside: " + m);
        Pruefe_im_Kind(m.find("(ACL)") == std::string::npos, "ACL: " + m);
        Pruefe_im_Kind(m.find(" kann nicht ") == std::string::npos || m.find("zu viele Dateien") != std::string::npos,
                       "no reason given: " + m);
    }
}

TEST(Aufbewahrte_Sitzungen, Vierzig_Bewahrungen_mit_32_Deskriptoren_verlieren_nichts) {
    // One run keeps forty earlier sessions' copies, one per file, while the
    // process may hold only 32 descriptors: the run holds locks on a bounded
    // number of them, every step works, and every kept file holds its bytes.
    const fs::path ordner = Testordner();
    constexpr int kDateien = 40;
    const auto datei = [&](int i) {
        std::string name = "w";
        name += std::to_string(100 + i);
        return ordner / (name + ".dat");
    };
    for (int i = 0; i < kDateien; ++i) Schreibe_Bytes(datei(i), Ergebnisdatei("erste"));
    EXPECT_EXIT(
        {
            struct rlimit wenige {};
            ::getrlimit(RLIMIT_NOFILE, &wenige);
            wenige.rlim_cur = 32;
            Pruefe_im_Kind(::setrlimit(RLIMIT_NOFILE, &wenige) == 0, "setrlimit");
            Testkern k;
            for (int i = 0; i < kDateien; ++i) {
                const std::string bytes = "Kopie " + std::to_string(i);
                Bewahre_eine_Kopie(k, datei(i), bytes);
                Pruefe_im_Kind(Schreibe_Netzteildaten(k.core) && Schreibe_Datei_und_Schliesse(k.core),
                               "file " + std::to_string(i) + ": " + ::testing::PrintToString(k.ui.aufrufe));
                Pruefe_im_Kind(Lies_Bytes(Genannt_als_bewahrt(k)) == bytes, "kept " + std::to_string(i));
                Pruefe_Meldungen_im_Kind(k);
                k.ui.aufrufe.clear();
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    for (int i = 0; i < kDateien; ++i) {
        bool gefunden = false;
        for (const std::string& n : Namen(ordner)) {
            gefunden = gefunden || (Art_des_Namens(n, datei(i).filename().native()) == Nebenname::Sitzungsdaten &&
                                    Lies_Bytes(ordner / n) == "Kopie " + std::to_string(i));
        }
        EXPECT_TRUE(gefunden) << i;
        EXPECT_NE(Lies_Bytes(datei(i)).find(Marke("S")), std::string::npos) << i;
    }
}

TEST(Ohne_freie_Deskriptoren, Sagt_jeder_Schritt_was_ihm_fehlt) {
    // A session runs out of descriptors at every point of its part switches
    // and its close in turn (n free ones left): no step says the file was
    // replaced from outside or that ACLs were lost, every "kann nicht" gives
    // the reason, and the session's change is in a file or said to be lost.
    for (int frei = 0; frei <= 12; ++frei) {
        SCOPED_TRACE(std::to_string(frei) + " frei");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "w.dat";
        Schreibe_Bytes(datei, Ergebnisdatei("erste"));
        EXPECT_EXIT(
            {
                Testkern k;
                Oeffne_Sitzung(k, datei, "S");
                Pruefe_im_Kind(Schreibe_Netzteildaten(k.core), "first switch");
                std::vector<int> belegt;
                for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
                     fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
                    belegt.push_back(fd);
                }
                for (int i = 0; i < frei && !belegt.empty(); ++i) {
                    ::close(belegt.back());
                    belegt.pop_back();
                }
                Schreibe_Netzteildaten(k.core);
                Schreibe_Netzteildaten(k.core);
                Schreibe_Datei_und_Schliesse(k.core);
                for (const int fd : belegt) ::close(fd);
                Pruefe_Meldungen_im_Kind(k);
                bool verloren_gesagt = false;
                for (const std::string& m : Meldungen(k)) {
                    verloren_gesagt = verloren_gesagt || m.find("verloren") != std::string::npos;
                }
                Pruefe_im_Kind(!Verbleib(ordner, "S").empty() || verloren_gesagt,
                               "the change is in no file: " + ::testing::PrintToString(k.ui.aufrufe));
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace kalmor
