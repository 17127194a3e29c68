// Another program changes the Graphikdatei while the close saves it, after the
// save put its file under the name: it writes into the file it holds open
// (the file the save took out), or saves a file of its own there by a rename.
// The close takes its save back, says so once, and loses nothing: the other
// program's write or file stays under the name, the file that stood there
// before is kept where it had to move (and the box names it), and the
// session's display data stay in the program's copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "fremde_aenderung.h"
#include "oeffne.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"
#include "kalmor/sicheres_schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

const std::string kErgebnisdatei =
    Crlf({"VerfahrenLegende erste", "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A", "Ma\xDF" "stabGrundriss 2500",
          "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});

// A session with display data to write back: the file written with a
// result, opened, and title line 2 changed.
void Oeffne_mit_Aenderung(Testkern& k, const fs::path& datei) {
    Schreibe_Bytes(datei, kErgebnisdatei);
    Oeffne(k, datei);
    ASSERT_EQ(k.core.programm.Datei_offen, 1);
    k.core.titelzeilen[2].setTitelText("von A");
}

TEST(Aenderung_beim_Speichern, Beim_Schliessen_bleibt_was_das_andere_Programm_schrieb) {
    if (!Tauscht_Namen(Testordner())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    // Each kind of write through a descriptor the other program opened
    // before the close, and its rename save; all while the close syncs the
    // folder after its exchange.
    struct Fall {
        std::string name;
        bool umbenannt;
        Fremde_Aenderung art;
    };
    std::vector<Fall> faelle;
    for (const Fremde_Aenderung art : kFremde_Aenderungen) faelle.push_back({Name_der_Aenderung(art), false, art});
    faelle.push_back({"durch Umbenennen gespeichert", true, {}});

    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [](const Fall& f) {
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Testkern k;
        Oeffne_mit_Aenderung(k, datei);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        const std::string kopie = Aktueller_Dateiname(k.core);
        const Dateihandle offen(::open(datei.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(offen.fd(), 0);

        std::string fremd;
        const auto anderes_programm = [&](Schreibschritt schritt, const fs::path&) {
            if (schritt != Schreibschritt::Ordner_sichern || !fremd.empty()) return false;
            if (!f.umbenannt) {
                fremd = Aendere_durch(offen.fd(), kErgebnisdatei, f.art);
                return false;
            }
            fremd = Crlf({"Netzteil B", "Punktsignatur 4513000.000 5713000.000 1 0 1 \"B1\""});
            Schreibe_Bytes(ordner / "neu", fremd);
            fs::rename(ordner / "neu", datei);
            return true;  // the folder sync fails: the close takes its exchange back
        };
        EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, anderes_programm));
        ASSERT_FALSE(fremd.empty());
        EXPECT_EQ(Lies_Bytes(datei), fremd);

        const auto m = Meldungen(k);
        ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_NE(m[0].find("Die Datei " + datei.string() +
                            " kann nicht geschrieben werden. Sie wurde eben von au\xDF" "en ge\xE4ndert."),
                  std::string::npos)
            << m[0];
        EXPECT_NE(m[0].find("Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + kopie + " erhalten."), std::string::npos)
            << m[0];
        EXPECT_NE(Lies_Bytes(kopie).find("\r\nTitel2 von A\r\n"), std::string::npos);
        const std::string aufbewahrt = Zwischen(m[0], "Die Fassung, die dort vorher stand, wurde als ", " aufbewahrt.");
        std::vector<std::string> bleiben{"ka.dat", fs::path(kopie).filename().string()};
        if (f.umbenannt) {
            ASSERT_FALSE(aufbewahrt.empty()) << m[0];
            EXPECT_EQ(fs::path(aufbewahrt).parent_path(), ordner);
            EXPECT_EQ(Lies_Bytes(aufbewahrt), kErgebnisdatei);
            bleiben.push_back(fs::path(aufbewahrt).filename().string());
        } else {
            EXPECT_EQ(aufbewahrt, "") << m[0];
        }
        std::sort(bleiben.begin(), bleiben.end());
        EXPECT_EQ(Namen(ordner), bleiben) << "nothing under a temporary name";
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pruefe(f);
    }
}

// The box names where the session's display data stayed, the copy in use
// or a backup of their own, and that file holds the session's change.
void Pruefe_Verbleib_der_Sitzung(const std::string& meldung, bool mit_kopie, const std::string& kopie) {
    const std::string sitzung =
        mit_kopie ? Zwischen(meldung, "Die Darstellungsdaten dieser Sitzung bleiben in der Kopie ", " erhalten.")
                  : Zwischen(meldung, "Die Darstellungsdaten dieser Sitzung wurden als ", " gesichert.");
    ASSERT_FALSE(sitzung.empty()) << meldung;
    if (mit_kopie) {
        EXPECT_EQ(sitzung, kopie);
    }
    EXPECT_NE(Lies_Bytes(sitzung).find("\r\nTitel2 von A\r\n"), std::string::npos) << sitzung;
}

// Another program's rename save lands right after the close's exchange
// (the close's save is done, then replaced). The close says so, and the
// session's display data stay: in the copy that holds them, or, where none
// does, in a backup of their own that the box names.
TEST(Aenderung_beim_Speichern, Ersetzt_ein_anderes_Programm_die_Datei_gleich_danach_bleibt_die_Sitzung) {
    for (const bool mit_kopie : {true, false}) {
        SCOPED_TRACE(mit_kopie ? "die Sitzung in einer Kopie" : "die Sitzung ohne Kopie");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Testkern k;
        Oeffne_mit_Aenderung(k, datei);
        if (mit_kopie) {
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        }
        const std::string kopie = Aktueller_Dateiname(k.core);
        const std::string fremd = Crlf({"Netzteil B", "Punktsignatur 4513000.000 5713000.000 1 0 1 \"B1\""});
        bool gespeichert = false;
        // Its save comes after the close's folder sync, which succeeds.
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse_mit(k.core, Speichert_durch_Umbenennen(datei, fremd, gespeichert, false)));
        ASSERT_TRUE(gespeichert);
        EXPECT_EQ(Lies_Bytes(datei), fremd);
        const auto m = Meldungen(k);
        ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_NE(m[0].find("Die Datei " + datei.string() + " wurde gespeichert. Gleich danach hat ein anderes "
                            "Programm sie durch eine eigene Fassung ersetzt."),
                  std::string::npos)
            << m[0];
        Pruefe_Verbleib_der_Sitzung(m[0], mit_kopie, kopie);
    }
}

// Another program removes the file right after the close's save put it
// there: the box says that it was removed (not replaced), and the session's
// display data stay, in the copy or in a backup the box names.
TEST(Aenderung_beim_Speichern, Entfernt_ein_anderes_Programm_die_Datei_gleich_danach_bleibt_die_Sitzung) {
    for (const bool mit_kopie : {true, false}) {
        SCOPED_TRACE(mit_kopie ? "die Sitzung in einer Kopie" : "die Sitzung ohne Kopie");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Testkern k;
        Oeffne_mit_Aenderung(k, datei);
        if (mit_kopie) {
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        }
        const std::string kopie = Aktueller_Dateiname(k.core);
        bool entfernt = false;
        // After the close's folder sync, which succeeds.
        const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path&) {
            if (s == Schreibschritt::Ordner_sichern && !entfernt) entfernt = fs::remove(datei);
            return false;
        };
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse_mit(k.core, stoerung));
        ASSERT_TRUE(entfernt);
        EXPECT_FALSE(fs::exists(datei));
        const auto m = Meldungen(k);
        ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_NE(m[0].find("Die Datei " + datei.string() +
                            " wurde gespeichert. Gleich danach hat ein anderes Programm sie entfernt."),
                  std::string::npos)
            << m[0];
        EXPECT_EQ(m[0].find("ersetzt"), std::string::npos) << m[0];
        Pruefe_Verbleib_der_Sitzung(m[0], mit_kopie, kopie);
    }
}

// A part write-back whose copy name another program's save took while the
// copy was written: the copy is written under a name of its own, and the
// box names where the file that stood at the copy's name went.
TEST(Aenderung_beim_Speichern, Die_Netzteilkopie_nennt_die_verdraengte_Fassung) {
    if (!Tauscht_Namen(Testordner())) GTEST_SKIP() << "the file system of the test folder cannot exchange two names";
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    Testkern k;
    Oeffne_mit_Aenderung(k, datei);
    // _1, then _2; the third write-back writes over _1 again.
    for (const char* titel : {"eins", "zwei"}) {
        k.core.titelzeilen[2].setTitelText(titel);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        Lade_Netzteilinhalt(k.core);
    }
    const fs::path kopie_1 = ordner / "ka.dat_1";
    const std::string vorher = Lies_Bytes(kopie_1);
    ASSERT_NE(vorher.find("\r\nTitel2 eins\r\n"), std::string::npos);
    k.core.titelzeilen[2].setTitelText("drei");
    bool gespeichert = false;
    ASSERT_TRUE(Schreibe_Netzteildaten_mit(k.core, Speichert_durch_Umbenennen(kopie_1, "vom anderen Programm\r\n", gespeichert)));
    ASSERT_TRUE(gespeichert);
    const std::string kopie = Aktueller_Dateiname(k.core);
    EXPECT_NE(kopie, kopie_1.string());
    EXPECT_NE(Lies_Bytes(kopie).find("\r\nTitel2 drei\r\n"), std::string::npos);
    const auto m = Meldungen(k);
    ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
    EXPECT_NE(m[0].find("Die Datei " + kopie + " wurde gespeichert."), std::string::npos) << m[0];
    const std::string aufbewahrt = Zwischen(m[0], "Die Fassung, die dort vorher stand, wurde als ", " aufbewahrt.");
    ASSERT_FALSE(aufbewahrt.empty()) << m[0];
    EXPECT_EQ(Lies_Bytes(aufbewahrt), vorher);
}

// The close cannot write the file and no copy holds the session: its backup
// takes a fresh name where the first ones are taken meanwhile (by another
// program's close, say), as the temporary names do.
TEST(Aenderung_beim_Speichern, Die_Sicherung_der_Sitzung_nimmt_einen_freien_Namen) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    Testkern k;
    Oeffne_mit_Aenderung(k, datei);
    constexpr int kBesetzt = 3;
    std::vector<fs::path> besetzt;
    const auto stoerung = [&](Schreibschritt s, const fs::path& p) {
        const std::string name = p.filename().native();
        // The file itself cannot be written.
        if (s == Schreibschritt::Schreiben && name.starts_with("ka.dat.kalmor.")) return true;
        // Another program takes the backup's name while it is written.
        constexpr std::string_view kEndung = ".sitzung";
        const auto ende = name.find(std::string(kEndung) + ".kalmor.");
        if (s == Schreibschritt::Anlegen && ende != std::string::npos && besetzt.size() < kBesetzt) {
            besetzt.push_back(ordner / name.substr(0, ende + kEndung.size()));
            Schreibe_Bytes(besetzt.back(), "vom anderen Programm\r\n");
        }
        return false;
    };
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, stoerung));
    ASSERT_EQ(besetzt.size(), static_cast<std::size_t>(kBesetzt));
    for (const fs::path& p : besetzt) EXPECT_EQ(Lies_Bytes(p), "vom anderen Programm\r\n") << p;
    const auto m = Meldungen(k);
    ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
    const std::string sicherung = Zwischen(m[0], "Die Darstellungsdaten dieser Sitzung wurden als ", " gesichert.");
    ASSERT_FALSE(sicherung.empty()) << m[0];
    EXPECT_NE(Lies_Bytes(sicherung).find("\r\nTitel2 von A\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kalmor
