// The file at the path changed while the program had it open (replaced by a
// link, emptied, saved by another program): the close writes nothing there
// without the user's word, says so, and the session's display data stay in
// the program's copy. Two programs on one file: the second is told at the
// open, reads only its own copies, and no change is lost without a word.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "fremde_sperre.h"
#include "oeffne.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

// The right offset written after a point's label; "" when the label is not there.
std::string Versatz_nach(const std::string& inhalt, const std::string& bezeichnung) {
    const auto pos = inhalt.find(bezeichnung);
    if (pos == std::string::npos) return {};
    const auto anfang = inhalt.find_first_not_of(' ', pos + bezeichnung.size());
    return inhalt.substr(anfang, inhalt.find(' ', anfang) - anfang);
}

// The entries of the folder that a message names (its path followed by a
// blank or a full stop), other than `ausser`.
std::vector<fs::path> Genannte_Dateien(const fs::path& ordner, const std::string& meldung, const fs::path& ausser = {}) {
    std::vector<fs::path> genannt;
    for (const auto& n : Namen(ordner)) {
        const fs::path p = ordner / n;
        if (p == ausser) continue;
        if (meldung.find(p.string() + " ") != std::string::npos || meldung.find(p.string() + ".") != std::string::npos) {
            genannt.push_back(p);
        }
    }
    return genannt;
}

const std::string kGeaendert = "wurde seit dem \xD6" "ffnen ge\xE4ndert";
// What the question says Ja drops: what another program saved there since.
const std::string kJa_verliert = "Bei Ja gehen die \xC4" "nderungen verloren, die ";

std::string Ergebnisdatei(const std::string& titel) {
    return Crlf({"VerfahrenLegende " + titel, "Ma\xDF" "stabVektoren 2 2 2 2 2 2", "Netzteil A",
                 "Ma\xDF" "stabGrundriss 2500", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});
}

// A session with display data to write back: the file written with a
// result, opened, and title line 2 changed.
void Oeffne_mit_Aenderung(Testkern& k, const fs::path& datei) {
    Schreibe_Bytes(datei, Ergebnisdatei("erste"));
    Oeffne(k, datei);
    ASSERT_EQ(k.core.programm.Datei_offen, 1);
    k.core.titelzeilen[2].setTitelText("von A");
}

TEST(Geaendert_waehrend_offen, Wird_nicht_ueberschrieben_und_die_Sitzung_bleibt_in_der_Kopie) {
    enum class Art {
        Link_auf_Text,
        Link_auf_andere_Ergebnisdatei,
        Link_im_Kreis,  // a link that leads to itself: no file to look at, another entry
        Geleert,
        Von_anderem_Programm_gespeichert,
        An_Ort_und_Stelle_gleich_lang,
        An_Ort_und_Stelle_gleich_lang_Zeit_zurueck,
        // another program had the file open at the open, and saved it since
        Anderswo_offen_und_dort_gespeichert
    };
    enum class Antwort { Steuerdatei, Nein, Ja };
    const struct {
        const char* name;
        Art art;
        Antwort antwort;
    } faelle[] = {
        {"Link auf eine Textdatei, Steuerdateimodus", Art::Link_auf_Text, Antwort::Steuerdatei},
        {"Link auf eine Textdatei, Nein", Art::Link_auf_Text, Antwort::Nein},
        {"Link auf eine Textdatei, Ja", Art::Link_auf_Text, Antwort::Ja},
        {"Link auf eine andere Ergebnisdatei, Steuerdateimodus", Art::Link_auf_andere_Ergebnisdatei, Antwort::Steuerdatei},
        {"Link auf eine andere Ergebnisdatei, Nein", Art::Link_auf_andere_Ergebnisdatei, Antwort::Nein},
        // The user's word to overwrite the file never writes another one through a new link.
        {"Link auf eine andere Ergebnisdatei, Ja", Art::Link_auf_andere_Ergebnisdatei, Antwort::Ja},
        {"Link im Kreis, Steuerdateimodus", Art::Link_im_Kreis, Antwort::Steuerdatei},
        {"Link im Kreis, Ja", Art::Link_im_Kreis, Antwort::Ja},
        {"geleert, Steuerdateimodus", Art::Geleert, Antwort::Steuerdatei},
        {"geleert, Nein", Art::Geleert, Antwort::Nein},
        {"von einem anderen Programm gespeichert, Steuerdateimodus", Art::Von_anderem_Programm_gespeichert,
         Antwort::Steuerdatei},
        {"von einem anderen Programm gespeichert, Nein", Art::Von_anderem_Programm_gespeichert, Antwort::Nein},
        {"von einem anderen Programm gespeichert, Ja", Art::Von_anderem_Programm_gespeichert, Antwort::Ja},
        // Rewritten in place at the same size (rsync --inplace), and then
        // with the modification time set back as well (rsync -t, cp -p, touch -r).
        {"an Ort und Stelle, gleich lang, Nein", Art::An_Ort_und_Stelle_gleich_lang, Antwort::Nein},
        {"an Ort und Stelle, gleich lang, Zeit zurueckgesetzt, Steuerdateimodus",
         Art::An_Ort_und_Stelle_gleich_lang_Zeit_zurueck, Antwort::Steuerdatei},
        {"an Ort und Stelle, gleich lang, Zeit zurueckgesetzt, Nein", Art::An_Ort_und_Stelle_gleich_lang_Zeit_zurueck,
         Antwort::Nein},
        {"an Ort und Stelle, gleich lang, Zeit zurueckgesetzt, Ja", Art::An_Ort_und_Stelle_gleich_lang_Zeit_zurueck,
         Antwort::Ja},
        {"beim \xD6" "ffnen anderswo offen und dort gespeichert, Steuerdateimodus",
         Art::Anderswo_offen_und_dort_gespeichert, Antwort::Steuerdatei},
        {"beim \xD6" "ffnen anderswo offen und dort gespeichert, Nein", Art::Anderswo_offen_und_dort_gespeichert,
         Antwort::Nein},
        {"beim \xD6" "ffnen anderswo offen und dort gespeichert, Ja", Art::Anderswo_offen_und_dort_gespeichert,
         Antwort::Ja},
    };
    for (const bool mit_wechsel : {false, true}) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (mit_wechsel ? ", vor einem Netzteilwechsel" : ", vor dem Schliessen"));
            const fs::path ordner = Testordner();
            const fs::path datei = ordner / "ka.dat";
            const fs::path text = ordner / "notiz.txt";
            const fs::path andere = ordner / "ka2.dat";
            const std::string text_bytes = "24 Bytes Text, nicht uns";
            Schreibe_Bytes(datei, Ergebnisdatei("erste"));
            Schreibe_Bytes(text, text_bytes);
            Schreibe_Bytes(andere, Ergebnisdatei("zweite"));

            const bool anderswo = f.art == Art::Anderswo_offen_und_dort_gespeichert;
            Testkern anderer;
            if (anderswo) Oeffne(anderer, datei);
            Testkern k;
            k.ui.antwort_ja = f.antwort == Antwort::Ja;
            if (f.antwort == Antwort::Steuerdatei) k.core.programm.Kommandozeile = "KALMOR.STE";
            Oeffne(k, datei);
            ASSERT_EQ(k.core.programm.Datei_offen, 1);
            k.core.titelzeilen[2].setTitelText("von A");
            const auto aendere = [&] {
                switch (f.art) {
                case Art::Link_auf_Text:
                    fs::remove(datei);
                    fs::create_symlink("notiz.txt", datei);
                    break;
                case Art::Link_auf_andere_Ergebnisdatei:
                    fs::remove(datei);
                    fs::create_symlink("ka2.dat", datei);
                    break;
                case Art::Link_im_Kreis:
                    fs::remove(datei);
                    fs::create_symlink("ka.dat", datei);
                    break;
                case Art::Geleert: fs::resize_file(datei, 0); break;
                case Art::Anderswo_offen_und_dort_gespeichert:
                    anderer.core.titelzeilen[3].setTitelText("vom anderen Programm");
                    ASSERT_TRUE(Schreibe_Netzteildaten(anderer.core));
                    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(anderer.core));
                    break;
                case Art::Von_anderem_Programm_gespeichert: {
                    const fs::path neu = ordner / "ka.dat.neu";
                    Schreibe_Bytes(neu, Ergebnisdatei("vom anderen Programm"));
                    fs::rename(neu, datei);
                    break;
                }
                case Art::An_Ort_und_Stelle_gleich_lang: {
                    const std::string bytes = Ergebnisdatei("ANDER");
                    ASSERT_EQ(bytes.size(), fs::file_size(datei));
                    const int fd = ::open(datei.c_str(), O_WRONLY);
                    ASSERT_GE(fd, 0);
                    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
                    ::close(fd);
                    break;
                }
                case Art::An_Ort_und_Stelle_gleich_lang_Zeit_zurueck:
                    Schreibe_an_Ort_und_Stelle(datei, Ergebnisdatei("ANDER"));
                    break;
                }
            };
            if (mit_wechsel) aendere();
            EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
            if (!mit_wechsel) aendere();
            const Text kopie = Aktueller_Dateiname(k.core);
            const std::string vorher = Lies_Bytes(datei);
            const bool geschrieben = Schreibe_Datei_und_Schliesse(k.core);

            EXPECT_EQ(Lies_Bytes(text), text_bytes);
            EXPECT_EQ(Lies_Bytes(andere), Ergebnisdatei("zweite"));
            const auto gesagt = Meldungen_mit(k, kGeaendert);
            ASSERT_EQ(gesagt.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_NE(gesagt[0].find(datei.string()), std::string::npos) << gesagt[0];
            const bool link = f.art == Art::Link_auf_Text || f.art == Art::Link_auf_andere_Ergebnisdatei ||
                              f.art == Art::Link_im_Kreis;
            // Asked in both modes, with Nein (the fake's answer in control-file
            // mode) as the default; a new link is told, never asked.
            EXPECT_EQ(gesagt[0].rfind(link ? "showMessage" : "askYesNo[Nein] ", 0), 0u) << gesagt[0];
            // The question says what Ja drops of the file changed since the
            // open, and which copy keeps the session, whatever the answer.
            const bool gefragt = !link;
            EXPECT_EQ(gesagt[0].find(kJa_verliert) != std::string::npos, gefragt) << gesagt[0];
            if (gefragt) {
                EXPECT_NE(gesagt[0].find("Soll sie mit den Darstellungsdaten dieser Sitzung \xFC" "berschrieben werden?"),
                          std::string::npos)
                    << gesagt[0];
                EXPECT_EQ(gesagt[0].find(kJa_verliert + "das andere Programm") != std::string::npos, anderswo)
                    << gesagt[0];
                EXPECT_EQ(gesagt[0].find("in einem anderen Programm ge\xF6" "ffnet") != std::string::npos, anderswo)
                    << gesagt[0];
            }
            EXPECT_NE(gesagt[0].find(kopie), std::string::npos) << gesagt[0];
            if (f.antwort == Antwort::Ja && !link) {
                EXPECT_TRUE(geschrieben);
                EXPECT_NE(Lies_Bytes(datei).find("\r\nTitel2 von A\r\n"), std::string::npos);
                EXPECT_EQ(Namen(ordner), (std::vector<std::string>{"ka.dat", "ka2.dat", "notiz.txt"}));
                continue;
            }
            EXPECT_FALSE(geschrieben);
            EXPECT_EQ(Lies_Bytes(datei), vorher) << "written there";
            if (link) {
                EXPECT_TRUE(fs::is_symlink(datei));
            }
            // The copy named in the message holds the session's display data,
            // built from the file as it was opened.
            const std::string in_kopie = Lies_Bytes(kopie);
            EXPECT_NE(in_kopie.find("\r\nTitel2 von A\r\n"), std::string::npos) << in_kopie;
            EXPECT_NE(in_kopie.find("\"P1\""), std::string::npos) << in_kopie;
            EXPECT_EQ(in_kopie.find("nicht uns"), std::string::npos) << in_kopie;
        }
    }
}

// Another program rewrites one byte of the file in place and sets its times
// back while the close writes the temporary file: the save finds the other
// program's byte in the file its exchange took out, puts it back and says so.
TEST(Geaendert_waehrend_offen, Ein_Byte_waehrend_des_Speicherns_mit_zurueckgesetzter_Zeit_bleibt) {
    for (const bool mit_wechsel : {false, true}) {
        SCOPED_TRACE(mit_wechsel ? "nach einem Netzteilwechsel" : "ohne Kopie");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Testkern k;
        Oeffne_mit_Aenderung(k, datei);
        if (mit_wechsel) {
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        }
        const Text kopie = Aktueller_Dateiname(k.core);
        const std::string fremd = Ergebnisdatei("erstE");
        bool geaendert = false;
        const auto anderes_programm = [&](Schreibschritt schritt, const fs::path& p) {
            if (schritt == Schreibschritt::Sichern && p.filename().native().starts_with("ka.dat.kalmor.") &&
                !geaendert) {
                geaendert = true;
                Schreibe_an_Ort_und_Stelle(datei, fremd);
            }
            return false;
        };
        EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, anderes_programm));
        EXPECT_TRUE(geaendert);
        EXPECT_EQ(Lies_Bytes(datei), fremd);
        const auto gesagt = Meldungen_mit(k, " wurde eben von au\xDF" "en ge\xE4ndert.");
        ASSERT_EQ(gesagt.size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        // The session's display data stay in the copy, when there is one,
        // and otherwise go into a backup of the program's own that the box names.
        if (mit_wechsel) {
            EXPECT_NE(gesagt[0].find(kopie), std::string::npos) << gesagt[0];
            EXPECT_NE(Lies_Bytes(kopie).find("\r\nTitel2 von A\r\n"), std::string::npos);
        } else {
            const auto genannt = Genannte_Dateien(ordner, gesagt[0], datei);
            ASSERT_EQ(genannt.size(), 1u) << gesagt[0];
            const std::string gesichert = Lies_Bytes(genannt[0]);
            EXPECT_NE(gesichert.find("\r\nTitel2 von A\r\n"), std::string::npos) << gesagt[0];
            EXPECT_EQ(Art_des_Namens(genannt[0].filename().native(), "ka.dat"), Nebenname::Sitzungsdaten);
            // There it stays through a later open and close of the run, also once left.
            Setze_Zeiten_zurueck(genannt[0], 11 * 60);
            Oeffne(k, datei);
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_EQ(Lies_Bytes(genannt[0]), gesichert);
        }
    }
}

TEST(Geaendert_waehrend_offen, Nach_einem_Schliessen_ohne_Schreiben_sind_die_Kopien_frei) {
    // A close that does not write the file (the user said Nein to a file
    // changed since the open, or the save failed) leaves the copies with the
    // session's data, and no lock on them or on the file: a later open's
    // keeper takes them once they are left.
    for (const bool abgelehnt : {true, false}) {
        SCOPED_TRACE(abgelehnt ? "Nein zur geaenderten Datei" : "Speichern gescheitert");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Testkern k;
        k.ui.antwort_ja = false;
        Oeffne_mit_Aenderung(k, datei);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        const fs::path kopie1 = Aktueller_Dateiname(k.core);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        const fs::path kopie2 = Aktueller_Dateiname(k.core);
        if (abgelehnt) Schreibe_Bytes(datei, Ergebnisdatei("zweite"));
        const Schreibstoerung scheitern = [&](Schreibschritt schritt, const fs::path&) {
            return !abgelehnt && schritt == Schreibschritt::Umbenennen;
        };
        EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, scheitern));
        EXPECT_NE(Lies_Bytes(kopie2).find("\r\nTitel2 von A\r\n"), std::string::npos);
        for (const fs::path& p : {kopie1, kopie2, datei}) {
            const Fremde_Sperre sperre(p, Sperrart::Flock);
            EXPECT_TRUE(sperre.gehalten()) << p << " is still locked";
        }
    }
}

TEST(Geaendert_waehrend_offen, Eine_ersetzte_Kopie_wird_nicht_gelesen) {
    // After the first switch, the copy in use is replaced by a link to a text
    // file. While the readers still hold the copy, the next switch goes on
    // from that; when they hold nothing, nothing of the text file enters a
    // copy or the file, and the message says so. After a switch whose copy
    // could not be written (a full disk), the next part is read from what
    // the readers hold, never through the link.
    enum class Vorher { Leser_halten_Kopie, Leser_halten_nichts, Schreiben_gescheitert };
    const struct {
        const char* name;
        Vorher vorher;
    } faelle[] = {{"die Leser halten die Kopie", Vorher::Leser_halten_Kopie},
                  {"die Leser halten nichts", Vorher::Leser_halten_nichts},
                  {"nach einer Kopie, die nicht geschrieben werden konnte", Vorher::Schreiben_gescheitert}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const bool puffer_haelt_kopie = f.vorher != Vorher::Leser_halten_nichts;
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        const fs::path text = ordner / "notiz.txt";
        const std::string text_bytes = "Netzteil A\r\nTitel4 nicht uns\r\n";
        Schreibe_Bytes(datei, Ergebnisdatei("erste"));
        Schreibe_Bytes(text, text_bytes);
        Testkern k;
        Oeffne(k, datei);
        k.core.titelzeilen[2].setTitelText("eins");
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        Lade_Netzteilinhalt(k.core);
        const fs::path kopie = Aktueller_Dateiname(k.core);
        if (f.vorher == Vorher::Schreiben_gescheitert) {
            const auto voll = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Schreiben; };
            EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, voll));
            // The part is as the copy in use holds it: nothing lost, nothing said.
            EXPECT_FALSE(k.core.programm.Netzteildaten_ungesichert);
            EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
        }
        fs::remove(kopie);
        fs::create_symlink("notiz.txt", kopie);
        if (!puffer_haelt_kopie) k.core.graphikpuffer.Vergiss();
        if (f.vorher == Vorher::Schreiben_gescheitert) {
            EXPECT_TRUE(Lade_Netzteilinhalt(k.core));
            EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 1u);
            EXPECT_EQ(k.core.titelzeilen[4].getTitelText(), "");
        }
        k.core.titelzeilen[3].setTitelText("zwei");
        EXPECT_EQ(Schreibe_Netzteildaten(k.core), puffer_haelt_kopie);
        EXPECT_EQ(Schreibe_Datei_und_Schliesse(k.core), puffer_haelt_kopie);

        EXPECT_EQ(Lies_Bytes(text), text_bytes);
        EXPECT_EQ(fs::read_symlink(kopie), "notiz.txt");
        const std::string gespeichert = Lies_Bytes(datei);
        EXPECT_EQ(gespeichert.find("nicht uns"), std::string::npos) << gespeichert;
        if (puffer_haelt_kopie) {
            EXPECT_NE(gespeichert.find("\r\nTitel2 eins\r\n"), std::string::npos) << gespeichert;
            EXPECT_NE(gespeichert.find("\r\nTitel3 zwei\r\n"), std::string::npos) << gespeichert;
        } else {
            EXPECT_EQ(gespeichert, Ergebnisdatei("erste"));
            EXPECT_FALSE(Meldungen_mit(k, kopie.string() + " wurde nach dem letzten Speichern von au\xDF" "en ersetzt")
                             .empty())
                << ::testing::PrintToString(k.ui.aufrufe);
        }
    }
}

TEST(Geaendert_waehrend_offen, Ohne_geaendertes_Byte_wird_nicht_gefragt) {
    // A chmod, a new hard link (backup tools) and an extended attribute
    // (indexers, sync clients) move the change time alone: the bytes are
    // those of the open, so the close writes without a question. Rewritten in
    // place with the modification time set back, the bytes differ: asked.
    // A touch (or a tool that restores times) moves the modification time
    // too: the bytes still decide. The same on the copy in use keeps it the
    // program's copy: the next write-backs write it under its name, and after
    // the close no copy is left beside the file (the second link is another
    // tool's name). The copy in use rewritten in place with its time set back
    // is another program's: not read, and none of its bytes reach the file.
    enum class Art { Rechte, Harter_Link, Attribut, Zeit_gesetzt, Bytes_mit_alter_Zeit };
    const struct {
        const char* name;
        Art art;
        bool an_der_kopie;
    } faelle[] = {{"Rechte geaendert", Art::Rechte, false},
                  {"harter Link dazu", Art::Harter_Link, false},
                  {"an Ort und Stelle, Zeit zurueckgesetzt", Art::Bytes_mit_alter_Zeit, false},
                  {"Zeit gesetzt (touch)", Art::Zeit_gesetzt, false},
                  {"Rechte der Kopie in Gebrauch geaendert", Art::Rechte, true},
                  {"harter Link zur Kopie in Gebrauch", Art::Harter_Link, true},
                  {"Zeit der Kopie in Gebrauch gesetzt (touch)", Art::Zeit_gesetzt, true},
                  {"Kopie in Gebrauch an Ort und Stelle, Zeit zurueckgesetzt", Art::Bytes_mit_alter_Zeit, true},
                  // last: a file system without user attributes skips them
                  {"erweitertes Attribut gesetzt", Art::Attribut, false},
                  {"erweitertes Attribut an der Kopie in Gebrauch", Art::Attribut, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        const fs::path link = ordner / "sicherung.dat";
        const std::string erste = Ergebnisdatei("erste");
        Schreibe_Bytes(datei, erste);
        ::chmod(datei.c_str(), 0644);
        Testkern k;
        k.ui.antwort_ja = false;
        Oeffne(k, datei);
        ASSERT_EQ(k.core.programm.Datei_offen, 1);
        k.core.titelzeilen[2].setTitelText("von A");
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        const fs::path ziel = f.an_der_kopie ? fs::path(Aktueller_Dateiname(k.core)) : datei;
        const std::string in_der_kopie = Lies_Bytes(Aktueller_Dateiname(k.core));

        struct stat vorher {};
        ASSERT_EQ(::stat(ziel.c_str(), &vorher), 0);
        // The kernel stamps the change time from its coarse clock: wait for
        // its next step, so that the change below moves it.
        timespec jetzt {};
        do {
            ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
        } while (jetzt.tv_sec == vorher.st_ctim.tv_sec && jetzt.tv_nsec == vorher.st_ctim.tv_nsec);
        switch (f.art) {
        case Art::Rechte: ASSERT_EQ(::chmod(ziel.c_str(), 0640), 0); break;
        case Art::Harter_Link: fs::create_hard_link(ziel, link); break;
        case Art::Attribut:
            if (::setxattr(ziel.c_str(), "user.indexiert", "1", 1, 0) != 0) {
                GTEST_SKIP() << "the file system of the test folder has no user attributes";
            }
            break;
        case Art::Zeit_gesetzt: {
            const timespec zeiten[2] = {{0, UTIME_OMIT}, {vorher.st_mtim.tv_sec - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, ziel.c_str(), zeiten, 0), 0);
            break;
        }
        case Art::Bytes_mit_alter_Zeit: {
            std::string bytes = f.an_der_kopie ? in_der_kopie : Ergebnisdatei("ANDER");
            if (f.an_der_kopie) bytes.replace(bytes.find("von A"), 5, "ANDER");
            ASSERT_EQ(bytes.size(), Lies_Bytes(ziel).size());
            Schreibe_an_Ort_und_Stelle(ziel, bytes);
            break;
        }
        }
        struct stat danach {};
        ASSERT_EQ(::stat(ziel.c_str(), &danach), 0);
        ASSERT_EQ(danach.st_mtim.tv_nsec == vorher.st_mtim.tv_nsec, f.art != Art::Zeit_gesetzt);
        ASSERT_NE(danach.st_ctim.tv_nsec + danach.st_ctim.tv_sec * 1'000'000'000LL,
                  vorher.st_ctim.tv_nsec + vorher.st_ctim.tv_sec * 1'000'000'000LL);
        if (f.an_der_kopie && f.art == Art::Bytes_mit_alter_Zeit) {
            // Neither the write-back nor the close takes the other program's
            // bytes. The copy held the part's change: it is in no file now,
            // and the step that would leave the part asks; the close says so.
            EXPECT_FALSE(Schreibe_Netzteildaten(k.core));
            EXPECT_TRUE(k.core.programm.Netzteildaten_ungesichert);
            EXPECT_NE(k.core.programm.Netzteildaten_Fehler.find("von au\xDF" "en ersetzt"), std::string::npos);
            EXPECT_FALSE(Schreibe_Datei_und_Schliesse(k.core));
            EXPECT_EQ(Lies_Bytes(datei), erste);
            EXPECT_EQ(Meldungen_mit(k, "von au\xDF" "en ersetzt").size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            continue;
        }
        if (f.an_der_kopie) {
            // The next write-backs read that copy and write the other, then it again.
            EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
            EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
            // Under its name again; the second name leaves that name to the other tool.
            if (f.art != Art::Harter_Link) {
                EXPECT_EQ(fs::path(Aktueller_Dateiname(k.core)), ziel);
            }
        }

        const bool geschrieben = Schreibe_Datei_und_Schliesse(k.core);
        const std::string inhalt = Lies_Bytes(datei);
        if (f.art == Art::Bytes_mit_alter_Zeit) {
            EXPECT_EQ(Meldungen_mit(k, kGeaendert).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
            EXPECT_FALSE(geschrieben);
            EXPECT_EQ(inhalt, Ergebnisdatei("ANDER"));
            continue;
        }
        EXPECT_TRUE(Meldungen_mit(k, kGeaendert).empty()) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_TRUE(geschrieben);
        EXPECT_NE(inhalt.find("\r\nTitel2 von A\r\n"), std::string::npos) << inhalt;
        EXPECT_EQ(Namen(ordner), f.art == Art::Harter_Link
                                     ? (std::vector<std::string>{"ka.dat", "sicherung.dat"})
                                     : (std::vector<std::string>{"ka.dat"}));
        struct stat gespeichert {};
        ASSERT_EQ(::stat(datei.c_str(), &gespeichert), 0);
        // What the chmod set stays; the backup tool's link keeps the bytes it linked.
        EXPECT_EQ(gespeichert.st_mode & 07777, f.art == Art::Rechte && !f.an_der_kopie ? 0640u : 0644u);
        if (f.art == Art::Harter_Link) {
            EXPECT_EQ(Lies_Bytes(link), f.an_der_kopie ? in_der_kopie : erste);
        }
        EXPECT_TRUE(Meldungen_mit(k, "Die Datei ").empty()) << ::testing::PrintToString(k.ui.aufrufe);
    }
}

TEST(Zwei_Programme, Keine_Aenderung_geht_ohne_Hinweis_verloren) {
    // Two programs (two cores in one process, as two windows would be) open
    // one file; each drags its own point's label, switches once and closes,
    // in changing orders. Each round both changes are in the file, or the
    // program whose change is not was asked or told. On a file system without
    // locks neither can know of the other at the open.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    const Schreibstoerung ohne_sperren = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Sperren; };
    constexpr int kRunden = 50;
    for (const bool mit_sperren : {true, false}) {
        SCOPED_TRACE(mit_sperren ? "mit Sperren" : "ohne Sperren (ENOLCK)");
        int beide_behalten = 0;
        for (int runde = 0; runde < kRunden; ++runde) {
            SCOPED_TRACE("Runde " + std::to_string(runde));
            for (const auto& n : Namen(ordner)) fs::remove(ordner / n);
            Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                        "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\""}));
            Testkern a, b;
            a.ui.antwort_ja = b.ui.antwort_ja = false;
            if (!mit_sperren) {
                a.core.programm.Oeffnung = Offene_Graphikdatei(ohne_sperren);
                b.core.programm.Oeffnung = Offene_Graphikdatei(ohne_sperren);
            }
            Oeffne(a, datei);
            Oeffne(b, datei);
            ASSERT_EQ(a.core.teil.Anzahl_Punkte(), 2u);
            ASSERT_EQ(b.core.teil.Anzahl_Punkte(), 2u);
            EXPECT_TRUE(Meldungen_mit(a, "anderen Programm").empty());
            EXPECT_EQ(Meldungen_mit(b, "anderen Programm").size(), mit_sperren ? 1u : 0u);
            a.core.teil.punkte[1].Punkt_Offset_Rechts = 11;
            b.core.teil.punkte[2].Punkt_Offset_Rechts = 22;

            // The order of the four steps: A switches first or second, A closes
            // first or second, and the closes come right after the switches or
            // after both.
            const bool a_wechselt_zuerst = runde % 2 == 0;
            const bool a_schliesst_zuerst = runde % 4 < 2;
            Testkern& erster = a_wechselt_zuerst ? a : b;
            Testkern& zweiter = a_wechselt_zuerst ? b : a;
            EXPECT_TRUE(Schreibe_Netzteildaten(erster.core));
            if (runde % 8 < 4) {
                EXPECT_TRUE(Schreibe_Netzteildaten(zweiter.core));
            }
            EXPECT_NE(Aktueller_Dateiname(a.core), Aktueller_Dateiname(b.core));
            Testkern& zuerst_zu = a_schliesst_zuerst ? a : b;
            Testkern& dann_zu = a_schliesst_zuerst ? b : a;
            if (runde % 8 >= 4) Schreibe_Netzteildaten(zweiter.core);
            Schreibe_Datei_und_Schliesse(zuerst_zu.core);
            Schreibe_Datei_und_Schliesse(dann_zu.core);

            const std::string inhalt = Lies_Bytes(datei);
            const bool a_behalten = Versatz_nach(inhalt, "\"P1\"") == "11.0";
            const bool b_behalten = Versatz_nach(inhalt, "\"P2\"") == "22.0";
            // The first close finds the file as it read it: its change is always in.
            EXPECT_TRUE(a_behalten || b_behalten) << inhalt;
            if (!a_behalten) {
                EXPECT_FALSE(Meldungen_mit(a, kGeaendert).empty()) << inhalt;
            }
            if (!b_behalten) {
                EXPECT_FALSE(Meldungen_mit(b, kGeaendert).empty()) << inhalt;
            }
            beide_behalten += a_behalten && b_behalten;
            // Whoever was asked was told that Ja drops what the other saved.
            for (const Testkern* k : {&a, &b}) {
                for (const auto& m : Meldungen_mit(*k, kGeaendert))
                    EXPECT_NE(m.find(kJa_verliert), std::string::npos) << m;
            }
            // The other program's copies are no earlier session's.
            for (const Testkern* k : {&a, &b}) EXPECT_TRUE(Meldungen_mit(*k, "fr\xFC" "heren Sitzung").empty());
            // No temporary file of either is left, and a copy only of the one
            // whose close did not write, holding its change.
            for (const auto& n : Namen(ordner)) {
                if (n == "ka.dat") continue;
                EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
                const std::string kopie = Lies_Bytes(ordner / n);
                EXPECT_TRUE((!a_behalten && Versatz_nach(kopie, "\"P1\"") == "11.0") ||
                            (!b_behalten && Versatz_nach(kopie, "\"P2\"") == "22.0"))
                    << n << "\n" << kopie;
            }
        }
        std::printf("%s: both changes kept in %d of %d rounds; in the others the one not kept was asked\n",
                    mit_sperren ? "with locks" : "without locks", beide_behalten, kRunden);
    }
}

TEST(Zwei_Programme, Die_Kopie_in_Gebrauch_bleibt_bei_ihrem_Programm) {
    // A copy a program uses is its own: no other program's cleaning takes it
    // for an earlier session's, also when the other program holds the lock of
    // a file saved since (a new inode), or when the copy has been untouched
    // for ten minutes, nor any other copy the program wrote in this open. A
    // program told the file is open elsewhere runs no keeper: it leaves the
    // other's copies alone even where it cannot see their locks. Without
    // locks only the age tells: a copy untouched that long is taken, and the
    // box of the program that took it names where its bytes are now.
    enum class Art {
        Ersetzt_dann_geoeffnet,
        Zehn_Minuten_unberuehrt,
        Beide_Kopien_des_Zweiten_alt,
        Beide_Kopien_des_Ersten_alt_ungesperrt
    };
    const struct {
        const char* name;
        Art art;
    } faelle[] = {{"die Datei vom anderen Programm gespeichert, dann von ihm wieder geoeffnet", Art::Ersetzt_dann_geoeffnet},
                  {"die Kopie des anderen Programms zehn Minuten unberuehrt", Art::Zehn_Minuten_unberuehrt},
                  {"der zweite schrieb Kopie 1 und 2, beide zehn Minuten alt; der erste schreibt zurueck",
                   Art::Beide_Kopien_des_Zweiten_alt},
                  {"der erste schrieb Kopie 1 und 2, beide zehn Minuten alt, ihre Sperren nicht zu sehen; der zweite "
                   "schreibt zurueck",
                   Art::Beide_Kopien_des_Ersten_alt_ungesperrt}};
    const Schreibstoerung ohne_sperren = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Sperren; };
    // The file's lock holds, the copies' are refused.
    const Schreibstoerung nur_kopien_ohne_sperren = [](Schreibschritt s, const fs::path& p) {
        return s == Schreibschritt::Sperren && p.filename() != "ka.dat";
    };
    for (const bool mit_sperren : {true, false}) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (mit_sperren ? ", mit Sperren" : ", ohne Sperren (ENOLCK)"));
            const fs::path ordner = Testordner();
            const fs::path datei = ordner / "ka.dat";
            Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                        "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\""}));
            // The one backup a killed earlier session left.
            const fs::path sicherung = ordner / "ka.dat.alt";
            const std::string frueher = "Darstellungsdaten einer frueheren Sitzung";
            Schreibe_Bytes(sicherung, frueher);
            const timespec alt{::time(nullptr) - 30 * 60, 0};
            const timespec zeiten_alt[2] = {alt, alt};
            ASSERT_EQ(::utimensat(AT_FDCWD, sicherung.c_str(), zeiten_alt, 0), 0);
            Testkern a, b;
            a.ui.antwort_ja = b.ui.antwort_ja = false;
            if (!mit_sperren) {
                for (Testkern* k : {&a, &b}) {
                    k->core.programm.Oeffnung = Offene_Graphikdatei(ohne_sperren);
                }
            }
            const bool beide_kopien =
                f.art == Art::Beide_Kopien_des_Zweiten_alt || f.art == Art::Beide_Kopien_des_Ersten_alt_ungesperrt;
            // Its copies' locks not to be seen by the other: as on a mount
            // where only the file's lock reaches every program.
            if (f.art == Art::Beide_Kopien_des_Ersten_alt_ungesperrt && mit_sperren) {
                a.core.programm.Oeffnung = Offene_Graphikdatei(nur_kopien_ohne_sperren);
            }
            Oeffne(a, datei);
            Oeffne(b, datei);
            // The program whose copy is in question, its change, and the
            // other program, whose open and write-back run its cleaning.
            const bool eigner_ist_a =
                f.art == Art::Ersetzt_dann_geoeffnet || f.art == Art::Beide_Kopien_des_Ersten_alt_ungesperrt;
            Testkern& eigner = eigner_ist_a ? a : b;
            Testkern& anderer = eigner_ist_a ? b : a;
            const std::size_t punkt = &eigner == &a ? 1 : 2;
            const std::string bezeichnung = &eigner == &a ? "\"P1\"" : "\"P2\"";
            eigner.core.teil.punkte[punkt].Punkt_Offset_Rechts = 44;
            anderer.core.teil.punkte[3 - punkt].Punkt_Offset_Rechts = 55;
            ASSERT_TRUE(Schreibe_Netzteildaten(eigner.core));
            const fs::path erste_kopie = Aktueller_Dateiname(eigner.core);
            if (beide_kopien) {
                ASSERT_TRUE(Schreibe_Netzteildaten(eigner.core));
            }
            const fs::path kopie = Aktueller_Dateiname(eigner.core);
            const std::string in_erster_kopie = Lies_Bytes(erste_kopie);
            if (f.art == Art::Ersetzt_dann_geoeffnet) {
                // The other program saves the file (a new inode) and opens it again.
                ASSERT_TRUE(Schreibe_Netzteildaten(anderer.core));
                ASSERT_TRUE(Schreibe_Datei_und_Schliesse(anderer.core));
                Oeffne(anderer, datei);
                anderer.core.teil.punkte[3 - punkt].Punkt_Offset_Rechts = 66;
            } else {
                // Written ten minutes ago, and read since, as a part switch reads it.
                const timespec t{::time(nullptr) - 11 * 60, 0};
                const timespec zeiten[2] = {t, t};
                for (std::size_t k = 1; k <= 2; ++k) {
                    const Graphikkopie* geschrieben = eigner.core.programm.Oeffnung.Kopie(k);
                    if (geschrieben->Pfad.empty()) continue;
                    ASSERT_EQ(::utimensat(AT_FDCWD, geschrieben->Pfad.c_str(), zeiten, 0), 0);
                }
                ASSERT_TRUE(Lade_Netzteilinhalt(eigner.core));
            }
            const std::string in_kopie = Lies_Bytes(kopie);
            ASSERT_EQ(Versatz_nach(in_kopie, bezeichnung), "44.0") << in_kopie;
            ASSERT_TRUE(Schreibe_Netzteildaten(anderer.core));
            // Where its program left it, unless only the age could tell.
            const bool nur_das_alter = !mit_sperren && f.art != Art::Ersetzt_dann_geoeffnet;
            if (!nur_das_alter) {
                EXPECT_EQ(Lies_Bytes(kopie), in_kopie) << "the live copy was taken";
                EXPECT_EQ(Lies_Bytes(erste_kopie), in_erster_kopie) << "the other copy of a live program was taken";
                EXPECT_EQ(Lies_Bytes(sicherung), frueher) << "the earlier session's backup was replaced";
                for (const Testkern* k : {&a, &b}) EXPECT_TRUE(Meldungen_mit(*k, "fr\xFC" "heren Sitzung").empty());
            }
            Schreibe_Datei_und_Schliesse(anderer.core);
            Schreibe_Netzteildaten(eigner.core);
            Schreibe_Datei_und_Schliesse(eigner.core);

            // The change reaches the file, or a box names a file that holds it.
            const std::string inhalt = Lies_Bytes(datei);
            bool gefunden = Versatz_nach(inhalt, bezeichnung) == "44.0";
            for (const Testkern* k : {&eigner, &anderer}) {
                if (k == &anderer && !nur_das_alter) continue;
                // The boxes also as their details name the files, with their whole paths.
                std::vector<std::string> gesagt = k->ui.aufrufe;
                for (const std::string& m : Meldungen_ganz(*k)) gesagt.push_back(m);
                for (const auto& m : gesagt) {
                    for (const fs::path& p : Genannte_Dateien(ordner, m)) {
                        gefunden = gefunden || Versatz_nach(Lies_Bytes(p), bezeichnung) == "44.0";
                    }
                }
            }
            EXPECT_TRUE(gefunden) << inhalt << ::testing::PrintToString(eigner.ui.aufrufe)
                                  << ::testing::PrintToString(anderer.ui.aufrufe);
        }
    }
}

}  // namespace
}  // namespace kalmor
