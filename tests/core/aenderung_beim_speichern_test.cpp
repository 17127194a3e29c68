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
#include "kalmor/netzteile_lesen.h"
#include "kalmor/schreiben.h"
#include "kalmor/sicheres_schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

const std::string kErgebnisdatei =
    Crlf({"VerfahrenLegende erste", "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A", "Ma\xDF" "stabGrundriss 2500",
          "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});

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
        Schreibe_Bytes(datei, kErgebnisdatei);
        Testkern k;
        Oeffne(k, datei);
        ASSERT_EQ(k.core.programm.Datei_offen, 1);
        k.core.titelzeilen[2].setTitelText("von A");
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
        EXPECT_NE(m[0].find("Die Darstellungsdaten bleiben in der Kopie " + kopie + " erhalten."), std::string::npos)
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

}  // namespace
}  // namespace kalmor
