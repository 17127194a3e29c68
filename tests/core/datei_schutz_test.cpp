// What the program does with files that are not what it expects: records whose
// coordinates cannot be read enter no table, are told once with their line
// numbers and stay in the file byte for byte; a file that is no result file, or
// could not be read, is never written. And saving in folders that others
// write, or on file systems without locks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "oeffne.h"
#include "ohne_rechte.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/linien.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/profildatei.h"
#include "kalmor/schreiben.h"
#include "kalmor/textdatei.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

// ------------------------------------------------------------ damaged records

// No number the writers derive from what they read blows up a written line:
// every line is short but the damaged one kept as it stands (and title line 1,
// the file's path here).
void Pruefe_kurze_Zeilen(std::string_view geschrieben, std::string_view beschaedigt) {
    for (std::size_t pos = 0, ende; (ende = geschrieben.find("\r\n", pos)) != std::string::npos; pos = ende + 2) {
        const std::string_view zeile = geschrieben.substr(pos, ende - pos);
        if (zeile != beschaedigt && !zeile.starts_with("VerfahrenLegende ")) {
            EXPECT_LT(zeile.size(), 120u) << zeile.substr(0, 120);
        }
    }
}

TEST(Beschaedigte_Datensaetze, Gehen_in_keine_Tabelle_werden_gemeldet_und_bleiben_stehen) {
    // Each case is the same part with one record (line 5) that cannot be read
    // as it stands, under display switches that read its kind.
    struct Fall {
        std::string zeile;
        int darstellungsart, beobachtungsart;
    };
    using namespace std::string_literals;
    const Fall faelle[] = {
        // coordinates that do not begin with a number
        {"Punktsignatur abc def 1 0 1 \"kaputt\"", 0, 1},
        {"P 4512000.000 x5712000 1 0 1", 0, 1},
        {"Distanz 4512000.000 5712000.000 abc 5712000.000 3.1", 0, 1},
        {"Richtung - 5712000.000 4512100.000 5712000.000", 0, 1},
        {"O 4512000.000 5712000.000 4519000.000 f\xFCnf \"Funkmast\"", 0, 1},
        {"Distanz 4512000.000 5712000.000 4512100.000", 0, 1},  // a coordinate missing
        {"H\xF6henunterschied 4512000.000 5712000.000 ,x 5712000.000", 0, 2},
        {"GPS-Raumvektor abc 5712000.000 4512100.000 5712000.000", 0, 3},
        {"Lage\xC4nderung R H 1.0 2.0 1 \"E\"", 1, 1},
        {"H\xF6henfehler 4512000.000 .x 2.0", 8, 1},
        {"Lagerestklaffungen +x 5712000.000 1.0 2.0 1", 4, 1},
        // coordinates that are numbers only in part (Zahlwert would read 0 and 1.5)
        {"Punktsignatur 0x10 5620979.962 1 0 1 \"P9\"", 0, 1},
        {"Distanz 4512000.000 5712000.000 4512100.000 1,5,7 0.62", 0, 1},
        {"H\xF6henfehler 4512300.000 5712000.000e 2.0", 8, 1},  // an exponent without digits
        // test values that are no number, or only in part
        {"Distanz 4512000.000 5712000.000 4512100.000 5712000.000 0.62 1.5x 0.40", 0, 1},
        {"Lagerestklaffungen 4512000.000 5712000.000 1.0 2.0 1 0.5 nan 0.5 0.5", 4, 1},
        // NUL bytes: a block a crash left, and one inside a record
        {std::string(12, '\0'), 0, 1},
        {"Punktsignatur 4512200.000 5712000.000 1 0 1 \"P\0X\""s, 0, 1},
        // coordinates and values beyond any grid, or too large for a double
        {"Punktsignatur 1e999 -1e999 1 0 1 \"Fern\"", 0, 1},
        {"Punktsignatur 4512200.000 1e300 1 0 1 \"Fern\"", 0, 1},
        {"Punktsignatur 4512200.000 " + std::string(10'000'000, '9') + " 1 0 1", 0, 1},
        {"Punktsignatur 4512200.000 5712000.000 1 0 1 \"P3\" 1e300 0", 0, 1},
        {"Distanz 4512000.000 5712000.000 1e999 5712000.000 3.1", 0, 1},
        {"Distanz 4512000.000 5712000.000 4512100.000 5712000.000 -1e999", 0, 1},
        {"GPS-Raumvektor 4512000.000 5712000.000 4512100.000 5712000.000 1 1 1 1 1 1 1 1 9e999", 0, 3},
        {"Lage\xC4nderung 4512000.000 5712000.000 1e300 2.0 1 \"E\"", 1, 1},
        {"H\xF6henfehler 4512300.000 5712000.000 1e12", 8, 1},
        {"NumbezOffset 4512 1e300 5712000.000", 0, 1},
        {"Ma\xDF" "stabGrundriss 1000 1e999 5712000.000 22", 0, 1},
        // a point line without its coordinates
        {"Punktsignatur", 0, 1},
        {"Punktsignatur 4512000.000", 0, 1},
    };
    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [](const Fall& f) {
        const fs::path datei = Testordner() / "ka.dat";
        const std::string objekte = "Objekte 1 1 " + std::to_string(f.darstellungsart) + " 0 1 1 3 " +
                                    std::to_string(f.beobachtungsart) + " 0 1 1 1 1";
        const std::string original = Crlf({"Netzteil A", objekte, "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                           "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\"", f.zeile,
                                           // a continuation of the damaged change continues nothing
                                           "N\xE4" "chsteEpoche 1.0 1.0 \"E1\"", "Netzteil B",
                                           "Punktsignatur 4513000.000 5713000.000 1 0 1 \"B1\""});
        Schreibe_Bytes(datei, original);
        Testkern k;
        Oeffne(k, datei);
        EXPECT_EQ(k.core.programm.Datei_offen, 1);
        EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 2u);
        for (const Punkt& p : k.core.teil.punkte) {
            EXPECT_GT(p.Punkt_R, 4e6) << "nothing at 0,0";
            EXPECT_LT(p.Punkt_H, 1e7) << "nothing beyond the grid";
            EXPECT_EQ(p.Punkt_Offset_Rechts, 0.0);
        }
        EXPECT_EQ(k.core.linien.Anzahl_Linien(), 0u);
        EXPECT_EQ(k.core.teil.numbezoffsets.Anzahl(), 0u);
        EXPECT_LT(std::fabs(k.core.netz.plotblock.Plotternull_R) + std::fabs(k.core.netz.plotblock.Plotternull_H), 1e8);
        const Ausdehnung& a = k.core.layout.ausdehnung;
        EXPECT_LT(a.Rmax - a.Rmin + a.Hmax - a.Hmin, 1e4) << "the view spans the two points";
        for (int e = 1; e <= 6; ++e) {
            EXPECT_NE(k.core.netz.maxima.Maximum_AP_R[e], 0.0);
            EXPECT_NE(k.core.netz.maxima.Maximum_NP_R[e], 0.0);
        }
        // One message: the file and the line, which stays.
        const auto m = Meldungen(k);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find(datei.string()), std::string::npos) << m[0];
        EXPECT_NE(m[0].find("Zeile 5 kann nicht gelesen werden und bleibt unver\xE4ndert."), std::string::npos) << m[0];

        // Kept byte for byte through a part write-back and the close, and
        // nothing derived from it in any written line.
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        const std::string geschrieben = Lies_Bytes(datei);
        EXPECT_NE(geschrieben.find("\r\n" + f.zeile + "\r\n"), std::string::npos);
        Pruefe_kurze_Zeilen(geschrieben, f.zeile);
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile.substr(0, 80));
        pruefe(f);
    }
}

TEST(Beschaedigte_Datensaetze, Zahlen_jeder_Groesse_werden_gelesen) {
    // The same part as above with a record (line 5) whose numbers are whole
    // numbers as Zahlwert reads them: huge test values (a gross error at almost
    // no redundancy) and observation ends written -0, 1e-320 or with a decimal
    // comma. Each is read and drawn, and told nothing about.
    struct Fall {
        std::string zeile;
        int darstellungsart, beobachtungsart;
        double (*gelesen)(const Core&);
        double erwartet;
    };
    const auto westende = [](const Core& c) {
        const auto k = Linienschluessel_Koordinaten(c.linien.linien[1].Linie_Schluessel);
        return std::min(k[0], k[2]);
    };
    const Fall faelle[] = {
        {"Distanz 4512000.000 5712000.000 4512100.000 5712000.000 0.62 1.5E+10 0.40", 0, 1,
         [](const Core& c) { return c.linien.linien[1].Linie_NV_Strecke; }, 1.5e10},
        {"Richtung 4512000.000 5712000.000 4512100.000 5712000.000 0.62 1.0 -1e300", 0, 1,
         [](const Core& c) { return c.linien.linien[1].Linie_NV_Hin; }, 1.0},
        {"GPS-Raumvektor 4512000.000 5712000.000 4512100.000 5712000.000 1 1 1 1 1 1 1 9e99 1", 0, 3,
         [](const Core& c) { return c.linien.linien[1].Linie_NV_Rueck; }, 9e99},
        {"Lagerestklaffungen 4512000.000 5712000.000 1.0 2.0 1 0.5 2E12 0.5 0.5", 4, 1,
         [](const Core& c) { return c.teil.punkte[1].Punkt_NV1; }, 2e12},
        {"Distanz 4512000.000 5712000.000 -0 5712000.000 0.62", 0, 1, nullptr, 0.0},
        {"Distanz 4512000.000 5712000.000 1e-320 5712000.000 0.62", 0, 1, nullptr, 0.0},
        {"Distanz 4512000.000 5712000.000 1,5 5712000.000 0.62", 0, 1, nullptr, 1.5},
    };
    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [&westende](const Fall& f) {
        const fs::path datei = Testordner() / "ka.dat";
        const std::string objekte = "Objekte 1 1 " + std::to_string(f.darstellungsart) + " 0 1 1 3 " +
                                    std::to_string(f.beobachtungsart) + " 0 1 1 1 1";
        Schreibe_Bytes(datei, Crlf({"Netzteil A", objekte, "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                    "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\"", f.zeile}));
        Testkern k;
        Oeffne(k, datei);
        EXPECT_TRUE(Meldungen(k).empty());
        EXPECT_TRUE(k.core.netz.beschaedigte_Zeilen.back().empty());
        if (f.darstellungsart == 0) {
            ASSERT_EQ(k.core.linien.Anzahl_Linien(), 1u);
            EXPECT_EQ(f.gelesen ? f.gelesen(k.core) : westende(k.core), f.erwartet);
        } else {
            EXPECT_EQ(f.gelesen(k.core), f.erwartet);
        }
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        pruefe(f);
    }
}

TEST(Beschaedigte_Datensaetze, Ein_Ursprung_weit_ab_aus_frueheren_Versionen_behaelt_Ausrichtung_und_Blaetter) {
    // Earlier builds wrote the plotter origin of an extent that a far-off
    // label blew up. Its line stands in part A (shown at the open) or in part
    // B (never shown in the session), with automatic or manual division. The
    // close keeps its scale, orientation, binding margin, legend corner and
    // division; the division starts at the drawing once the part is loaded,
    // and until then the line keeps the origin as the file gave it.
    const std::string grundriss = "Ma\xDF" "stabGrundriss";
    const struct {
        const char* name;
        bool gezeigt;
        std::string zeile, ursprung;  // the line's fields after the keyword, its far origin
        int ausrichtung, heftrand, legende;
        bool blatt_auto;
        int rechts, hoch;
    } faelle[] = {
        {"gezeigt, manuell", true, "2500 5623709324.000 5712000.000 22 1 2 3", "5623709324.000", 2, 1, 1, false, 2, 3},
        {"gezeigt, automatisch", true, "2500 4512000.000 -7e12 21", "-7e12", 1, 1, 1, true, 0, 0},
        {"nie gezeigt, manuell", false, "2500 5623709324.000 5712000.000 22 1 2 3", "5623709324.000", 2, 1, 1, false,
         2, 3},
        {"nie gezeigt, automatisch", false, "2500 4512000.000 -7e12 21", "-7e12", 1, 1, 1, true, 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path datei = Testordner() / "ka.dat";
        const std::string zeile_A = f.gezeigt ? grundriss + " " + f.zeile : grundriss + " 1000";
        const std::string zeile_B = f.gezeigt ? grundriss + " 1000" : grundriss + " " + f.zeile;
        Schreibe_Bytes(datei, Crlf({"Netzteil A", zeile_A, "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                    "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\"", "Netzteil B", zeile_B,
                                    "Punktsignatur 4513000.000 5713000.000 1 0 1 \"B1\""}));
        Testkern k;
        Oeffne(k, datei);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        const std::string geschrieben = Lies_Bytes(datei);
        std::size_t zeilen = 0;
        for (std::size_t pos = 0; (pos = geschrieben.find("\r\n" + grundriss + " ", pos)) != std::string::npos; ++pos) {
            ++zeilen;
        }
        EXPECT_EQ(zeilen, 2u) << geschrieben;
        // A shown part's origin was placed at its drawing; one never shown
        // keeps the file's text for its next load.
        EXPECT_EQ(geschrieben.find(" " + f.ursprung + " ") == std::string::npos, f.gezeigt) << geschrieben;

        Testkern wieder;
        Oeffne(wieder, datei);
        const std::size_t teil = f.gezeigt ? 1 : 2;
        if (!f.gezeigt) {
            wieder.core.netz.Aktuelles_Netzteil = teil;
            Kopiere_in_Plotblock(wieder.core.netz.netzteile[teil], wieder.core.netz.plotblock);
            Lade_Netzteilinhalt(wieder.core);
        }
        EXPECT_TRUE(Meldungen(wieder).empty());
        const Plotblock& b = wieder.core.netz.plotblock;
        EXPECT_DOUBLE_EQ(1.0 / b.Grundrissfaktor, 2500.0);
        EXPECT_EQ(b.Ausrichtung, f.ausrichtung);
        EXPECT_EQ(b.Heftrand, f.heftrand);
        EXPECT_EQ(b.Legendenposition, f.legende);
        EXPECT_EQ(b.Blatt_Auto, f.blatt_auto);
        if (!f.blatt_auto) {
            EXPECT_EQ(b.Blaetter_Rechts, f.rechts);
            EXPECT_EQ(b.Blaetter_Hoch, f.hoch);
        }
        // the division starts at the drawing, not thousands of kilometres off
        const Punkt& erster = wieder.core.teil.punkte[1];
        EXPECT_GT(b.Plotternull_R, erster.Punkt_R - 1e4);
        EXPECT_LE(b.Plotternull_R, erster.Punkt_R);
        EXPECT_GT(b.Plotternull_H, erster.Punkt_H - 1e4);
        EXPECT_LE(b.Plotternull_H, erster.Punkt_H);
    }
}

TEST(Beschaedigte_Datensaetze, Ein_Etikett_weit_ab_gibt_keinen_Plotblock_jenseits_jedes_Rasters) {
    // A label offset within the bound, but so far off its point that no scale
    // fits its label on a sheet: the plan scale and origin computed from that
    // extent are not written, and the next open computes them afresh.
    const fs::path datei = Testordner() / "ka.dat";
    Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"",
                                "Punktsignatur 4512100.000 5712000.000 1 0 1 \"P2\" 5623709.324 1"}));
    Testkern k;
    Oeffne(k, datei);
    ASSERT_EQ(k.core.teil.Anzahl_Punkte(), 2u);
    EXPECT_TRUE(Meldungen(k).empty());
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    const std::string geschrieben = Lies_Bytes(datei);
    Pruefe_kurze_Zeilen(geschrieben, {});
    Testkern wieder;
    Oeffne(wieder, datei);
    EXPECT_EQ(wieder.core.teil.Anzahl_Punkte(), 2u);
    EXPECT_TRUE(Meldungen(wieder).empty());
    EXPECT_EQ(wieder.core.teil.punkte[2].Punkt_Offset_Rechts, 5623709.324);
}

TEST(Beschaedigte_Datensaetze, Die_ersten_zehn_Zeilen_jedes_Teils_und_dann_Auslassung) {
    const fs::path datei = Testordner() / "ka.dat";
    std::vector<std::string> zeilen{"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""};
    for (int i = 0; i < 12; ++i) zeilen.push_back("Distanz x 5712000.000 4512100.000 5712000.000");
    zeilen.push_back("Netzteil B");
    zeilen.push_back("Punktsignatur abc def 1 0 1");
    zeilen.push_back("Netzteil A");  // a second section of part A is part A's
    zeilen.push_back("Punktsignatur abc def 1 0 1");
    Schreibe_Bytes(datei, Crlf(zeilen));
    Testkern k;
    Oeffne(k, datei);
    auto m = Meldungen(k);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("Zeilen 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, \x85 k\xF6nnen nicht gelesen werden und bleiben "
                        "unver\xE4ndert."),
              std::string::npos)
        << m[0];
    // Part B alone names its own line; part A's second section counts for A.
    k.ui.aufrufe.clear();
    k.core.netz.Aktuelles_Netzteil = 2;
    Lade_Netzteilinhalt(k.core);
    m = Meldungen(k);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("Zeile 16 kann"), std::string::npos) << m[0];
    EXPECT_EQ(k.core.netz.beschaedigte_Zeilen.back(), std::vector<std::size_t>{18});
    // The print job loads parts without telling.
    k.ui.aufrufe.clear();
    Lade_Netzteilinhalt(k.core, false);
    EXPECT_TRUE(Meldungen(k).empty());
}

// --------------------------------------------------------- no result file

TEST(Keine_Ergebnisdatei, Wird_nie_geschrieben) {
    // The files differ only in their bytes: nothing to draw and no network
    // part means no result file; any network part, or anything to draw, means
    // one. Text in UTF-16 or UTF-32 is none whatever it says, and the open
    // tells why (the window shows it; the core adds no message of its own).
    struct Fall {
        const char* name;
        std::string bytes;
        bool ergebnisdatei;
        bool fremd;
    };
    const std::string netz = Crlf({"VerfahrenLegende Netz", "Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});
    const Fall faelle[] = {
        {"binaer", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\xFF\xFE\n\r\x01P abc", 21), false, true},
        {"leer", "", false, false},
        {"Text", "Hallo Welt\nnoch eine Zeile\n", false, false},
        {"Teil ohne Inhalt", "Netzteil A\n", true, false},
        {"Punkte ohne Teil", "Punktsignatur 4512000.000 5712000.000 1 0 1\n", true, false},
        {"UTF-16LE mit Marke", Kodiere(netz, Kodierung::UTF16LE, true), false, true},
        {"UTF-16BE mit Marke", Kodiere(netz, Kodierung::UTF16BE, true), false, true},
        {"UTF-16LE ohne Marke", Kodiere(netz, Kodierung::UTF16LE, false), false, true},
        {"UTF-16BE ohne Marke", Kodiere(netz, Kodierung::UTF16BE, false), false, true},
        {"UTF-32LE mit Marke", Kodiere(netz, Kodierung::UTF32LE, true), false, true},
        {"UTF-32BE mit Marke", Kodiere(netz, Kodierung::UTF32BE, true), false, true},
        {"UTF-32BE ohne Marke", Kodiere(netz, Kodierung::UTF32BE, false), false, true},
        {"Nullbytes am Anfang", std::string(512, '\0') + netz, false, true},
        // The UTF-8 mark changes nothing: the first line with anything on it
        // decides, before and after a write that leaves out the blank line.
        {"UTF-8-Marke, Leerzeile, Nullbyte", "\xEF\xBB\xBF\n" + std::string("Titel\x02\0 Netz\r\n", 15) + netz, false,
         true},
        {"UTF-8-Marke, Nullbyte", "\xEF\xBB\xBF" + std::string("Titel\x02\0 Netz\r\n", 15) + netz, false, true},
        {"Nullbytes am Ende", netz + std::string(512, '\0'), true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, f.bytes);
        Testkern k;
        Oeffne(k, datei);
        EXPECT_EQ(Ist_Ergebnisdatei(k.core), f.ergebnisdatei);
        EXPECT_EQ(k.core.programm.Fremde_Kodierung, f.fremd);
        if (f.fremd) {
            EXPECT_TRUE(k.core.programm.Lesefehler);
            EXPECT_TRUE(Meldungen(k).empty());
        }
        if (!f.ergebnisdatei) {
            Vergiss_Datei(k.core);
            EXPECT_TRUE(k.core.programm.Graphikdatei_Pfad.empty());
            EXPECT_EQ(k.core.netz.Anzahl_Netzteile(), 0u);
            EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 0u);
        }
        // The next open and the exit write back only what is open.
        EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        if (!f.ergebnisdatei) {
            EXPECT_EQ(Lies_Bytes(datei), f.bytes);
            EXPECT_EQ(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 1);
        }
    }
}

TEST(Keine_Ergebnisdatei, Als_Unicode_gespeichert_waehrend_sie_offen_ist) {
    // The file is saved again as UTF-16 while the program shows it: the close
    // (nor so the exit) does not write it, and the part write-back keeps the
    // session in a copy built from what the open read.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    const std::string netz = Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""});
    Schreibe_Bytes(datei, netz);
    Testkern k;
    Oeffne(k, datei);
    ASSERT_EQ(k.core.programm.Datei_offen, 1);
    const std::string unicode = Kodiere(netz, Kodierung::UTF16LE, true);
    Schreibe_Bytes(datei, unicode);
    EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
    const fs::path kopie = Aktueller_Dateiname(k.core);
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_EQ(Lies_Bytes(datei), unicode);
    EXPECT_EQ(Lies_Bytes(kopie).find('\0'), std::string::npos);
    EXPECT_NE(Lies_Bytes(kopie).find("\"P1\""), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 2);
    for (const std::string& m : k.ui.aufrufe) EXPECT_EQ(m.find('\0'), std::string::npos);
}

TEST(Utf8_Marke, Wird_beim_Lesen_uebergangen_und_beim_Schreiben_behalten) {
    // Many editors put the mark before the first line on saving.
    struct Fall {
        const char* name;
        std::vector<std::string> zeilen;  // the first one after the mark
    };
    const Fall faelle[] = {
        {"Titel zuerst", {"VerfahrenLegende Netz Nord", "Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}},
        {"ohne Teile", {"VerfahrenLegende Netz Nord", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}},
        {"Teil zuerst", {"Netzteil A", "VerfahrenLegende Netz Nord", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}},
    };
    const std::string marke = "\xEF\xBB\xBF";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path datei = Testordner() / "ka.dat";
        Schreibe_Bytes(datei, marke + Crlf(f.zeilen));
        Testkern k;
        Oeffne(k, datei);
        EXPECT_EQ(k.core.titelzeilen[1].getTitelText(), "Netz Nord");
        EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 1u);
        EXPECT_TRUE(Meldungen(k).empty());
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        const std::string geschrieben = Lies_Bytes(datei);
        EXPECT_EQ(geschrieben.rfind(marke + "VerfahrenLegende Netz Nord\r\n", 0), 0u) << geschrieben;
        EXPECT_EQ(geschrieben.find("VerfahrenLegende", 3 + 16), std::string::npos) << geschrieben;
        EXPECT_EQ(geschrieben.find(marke, 1), std::string::npos) << geschrieben;
        // and it reads again as it did
        Testkern wieder;
        Oeffne(wieder, datei);
        EXPECT_EQ(wieder.core.titelzeilen[1].getTitelText(), "Netz Nord");
        EXPECT_EQ(wieder.core.teil.Anzahl_Punkte(), 1u);
    }
}

TEST(Keine_Ergebnisdatei, Eine_Datei_die_nicht_gelesen_werden_kann) {
    // Gone between the first pass and the content: the read failed part-way.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1"}));
    Testkern k;
    k.core.programm.Graphikdatei_Pfad = datei.string();
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    fs::remove(datei);
    k.core.graphikpuffer.Vergiss();
    Lade_Netzteilinhalt(k.core);
    EXPECT_TRUE(k.core.programm.Lesefehler);
    EXPECT_FALSE(Ist_Ergebnisdatei(k.core));
    // A new first pass over a readable file starts afresh.
    Schreibe_Bytes(datei, Crlf({"Netzteil A"}));
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    EXPECT_FALSE(k.core.programm.Lesefehler);
}

// ------------------------------------------------------------ shared folders

TEST(Gemeinsamer_Ordner, Was_unter_dem_Namen_der_Temporaerdatei_liegt_bleibt_unberuehrt) {
    // Users A and B write one folder, with and without the sticky bit. When A
    // saves, something already lies at the very name the save tries first,
    // and has lain there for an hour like the leftover of a killed write: a
    // file of B's open to all, a private file of B's, or a hard or symbolic
    // link of A's to another file of A's. The save is done under another
    // name, the file keeps owner and mode, and what lay there stays as it was.
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    enum class Art { Offen_von_B, Privat_von_B, Harter_Link, Symbolischer_Link };
    const struct Fall {
        const char* name;
        Art art;
    } faelle[] = {{"0666 von B", Art::Offen_von_B},
                  {"0600 von B", Art::Privat_von_B},
                  {"harter Link", Art::Harter_Link},
                  {"symbolischer Link", Art::Symbolischer_Link}};
    const timespec vor_einer_Stunde{::time(nullptr) - 3600, 0};
    const timespec zeiten[2] = {vor_einer_Stunde, vor_einer_Stunde};
    const fs::path basis = Testordner();
    int nummer = 0;
    for (const mode_t ordnermodus : {mode_t{01777}, mode_t{0777}}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (ordnermodus == 01777 ? ", sticky" : ""));
            const fs::path ordner = basis / std::to_string(++nummer);
            fs::create_directories(ordner);
            ASSERT_EQ(::chmod(ordner.c_str(), ordnermodus), 0);
            const fs::path datei = ordner / "ka.dat";
            const fs::path andere = ordner / "andere.dat";
            Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
            Schreibe_Bytes(andere, "Daten von A");
            for (const fs::path& p : {datei, andere}) ASSERT_EQ(::chown(p.c_str(), Zwei_Nutzer::kA, Zwei_Nutzer::kA), 0);
            ASSERT_EQ(::chmod(datei.c_str(), 0640), 0);
            ASSERT_EQ(::utimensat(AT_FDCWD, andere.c_str(), zeiten, 0), 0);

            // Run by the save, as A, at the name it is about to create.
            const auto lege = [&](const fs::path& name) {
                switch (f.art) {
                case Art::Offen_von_B:
                case Art::Privat_von_B:
                    return Zwei_Nutzer::Als_B([&] {
                        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                        const bool gut = fd >= 0 && ::write(fd, "von B", 5) == 5 &&
                                         ::fchmod(fd, f.art == Art::Offen_von_B ? 0666 : 0600) == 0 &&
                                         ::futimens(fd, zeiten) == 0;
                        return ::close(fd) == 0 && gut;
                    });
                case Art::Harter_Link: return ::link(andere.c_str(), name.c_str()) == 0;
                case Art::Symbolischer_Link:
                    return ::symlink("andere.dat", name.c_str()) == 0 &&
                           ::utimensat(AT_FDCWD, name.c_str(), zeiten, AT_SYMLINK_NOFOLLOW) == 0;
                }
                return false;
            };
            const auto gespeichert = nutzer.Als_A([&] {
                bool gelegt = false;
                const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path& p) {
                    if (s == Schreibschritt::Anlegen && !gelegt && p.filename().string().rfind("ka.dat.", 0) == 0) {
                        gelegt = lege(p);
                    }
                    return false;
                };
                Testkern k;
                Oeffne(k, datei);
                k.core.titelzeilen[2].setTitelText("von A");
                return Schreibe_Netzteildaten_mit(k.core, stoerung) &&
                       Schreibe_Datei_und_Schliesse_mit(k.core, stoerung) && gelegt && Meldungen(k).empty();
            });
            ASSERT_TRUE(gespeichert.has_value());
            EXPECT_TRUE(*gespeichert) << "saved without a message";
            EXPECT_NE(Lies_Bytes(datei).find("\r\nTitel2 von A\r\n"), std::string::npos);
            EXPECT_EQ(Ohne_Rechte::Besitzer(datei), Zwei_Nutzer::kA);
            EXPECT_EQ(Ohne_Rechte::Modus(datei), 0640u);
            EXPECT_EQ(Lies_Bytes(andere), "Daten von A");

            // What lay there is all that is left beside the two files.
            const auto namen = Namen(ordner);
            ASSERT_EQ(namen.size(), 3u) << ::testing::PrintToString(namen);
            const fs::path gelegt = ordner / namen[2];
            EXPECT_EQ(namen[2].rfind("ka.dat.kalmor.", 0), 0u) << namen[2];
            struct stat st {}, st_andere {};
            ASSERT_EQ(::lstat(gelegt.c_str(), &st), 0);
            ASSERT_EQ(::lstat(andere.c_str(), &st_andere), 0);
            switch (f.art) {
            case Art::Offen_von_B:
            case Art::Privat_von_B:
                EXPECT_EQ(Lies_Bytes(gelegt), "von B");
                EXPECT_EQ(st.st_uid, Zwei_Nutzer::kB);
                EXPECT_EQ(st.st_mode & 07777, f.art == Art::Offen_von_B ? 0666u : 0600u);
                break;
            case Art::Harter_Link:
                EXPECT_EQ(st.st_ino, st_andere.st_ino);
                EXPECT_EQ(st_andere.st_nlink, 2u);
                break;
            case Art::Symbolischer_Link:
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_EQ(fs::read_symlink(gelegt), "andere.dat");
                break;
            }
        }
    }
}

TEST(Gemeinsamer_Ordner, Verknuepfungen_anderer_fuehren_das_Speichern_nicht_in_die_Ordner_des_Nutzers) {
    // At the name where A saves the settings file or the optimizer's text
    // output, in a shared folder, stands a symbolic link into A's private
    // folder (to a file of A's, or to a name there that is free) or a file of
    // B's. A link is followed only where the kernel's link protection would
    // follow it (in a sticky folder open to all only A's own or the folder
    // owner's), the target of a link that leads nowhere is created only
    // through A's own link, and a file of B's in a sticky folder is not
    // offered for a save that must fail. Otherwise A's files stay as they were
    // and nothing is created.
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    enum class Eintrag { Link_auf_Datei_von_A, Link_ins_Leere, Datei_von_B };
    constexpr uid_t kA = Zwei_Nutzer::kA, kB = Zwei_Nutzer::kB;
    const struct Fall {
        const char* name;
        mode_t ordnermodus;
        uid_t ordnerbesitzer, eintragsbesitzer;
        Eintrag eintrag;
        bool geschrieben;
    } faelle[] = {
        {"Link von B auf A's Datei, 1777", 01777, 0, kB, Eintrag::Link_auf_Datei_von_A, false},
        {"Link von B ins Leere, 1777", 01777, 0, kB, Eintrag::Link_ins_Leere, false},
        {"Link von B ins Leere, 0777", 0777, 0, kB, Eintrag::Link_ins_Leere, false},
        {"Datei von B, 1777", 01777, 0, kB, Eintrag::Datei_von_B, false},
        // where the kernel follows, so does the save
        {"Link von B auf A's Datei, 0777", 0777, 0, kB, Eintrag::Link_auf_Datei_von_A, true},
        {"Link von A auf A's Datei, 1777", 01777, 0, kA, Eintrag::Link_auf_Datei_von_A, true},
        {"Link von A ins Leere, 1777", 01777, 0, kA, Eintrag::Link_ins_Leere, true},
        {"Link des Ordnerbesitzers B auf A's Datei, 1777", 01777, kB, kB, Eintrag::Link_auf_Datei_von_A, true},
    };
    enum class Schreiber { Einstellungsdatei, Textausgabe };
    const fs::path basis = Testordner();
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    int nummer = 0;
    for (const Schreiber schreiber : {Schreiber::Einstellungsdatei, Schreiber::Textausgabe}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) +
                         (schreiber == Schreiber::Einstellungsdatei ? ", Einstellungsdatei" : ", Textausgabe"));
            const fs::path fall = basis / std::to_string(++nummer);
            const fs::path geteilt = fall / "geteilt";
            const fs::path privat = fall / "privat";
            fs::create_directories(geteilt);
            fs::create_directories(privat);
            ASSERT_EQ(::chown(geteilt.c_str(), f.ordnerbesitzer, f.ordnerbesitzer), 0);
            ASSERT_EQ(::chmod(geteilt.c_str(), f.ordnermodus), 0);
            ASSERT_EQ(::chown(privat.c_str(), kA, kA), 0);
            ASSERT_EQ(::chmod(privat.c_str(), 0700), 0);
            const std::string alt = "[START]\r\nBestaetigung=Nein\r\n";
            const fs::path datei_von_A = privat / "ziel.ini";
            Schreibe_Bytes(datei_von_A, alt);
            ASSERT_EQ(::chown(datei_von_A.c_str(), kA, kA), 0);
            const fs::path name = geteilt / "KALMOR.INI";
            const fs::path ziel = f.eintrag == Eintrag::Link_ins_Leere ? privat / "neu.ini" : datei_von_A;
            if (f.eintrag == Eintrag::Datei_von_B) {
                Schreibe_Bytes(name, alt);
                ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
            } else {
                ASSERT_EQ(::symlink(ziel.c_str(), name.c_str()), 0);
            }
            ASSERT_EQ(::lchown(name.c_str(), f.eintragsbesitzer, f.eintragsbesitzer), 0);

            // True when the save went as expected; the text output is not even
            // begun where it must fail.
            const auto wie_erwartet = nutzer.Als_A([&] {
                if (schreiber == Schreiber::Einstellungsdatei) {
                    Profildateispeicher profile;
                    return profile.writeAll(name.string(), {{"START", "Bestaetigung", "Ja"}}) == f.geschrieben;
                }
                Textdateischreiber aus(name);
                const bool offen = aus.offen();
                aus.zeile("[START]");
                aus.zeile("Bestaetigung=Ja");
                return offen == f.geschrieben && aus.abschliessen() == f.geschrieben;
            });
            ASSERT_TRUE(wie_erwartet.has_value());
            EXPECT_TRUE(*wie_erwartet);
            const std::string neu = "[START]\r\nBestaetigung=Ja\r\n";
            if (f.eintrag == Eintrag::Datei_von_B) {
                EXPECT_EQ(Lies_Bytes(name), alt);
                EXPECT_EQ(Ohne_Rechte::Besitzer(name), kB);
            } else {
                EXPECT_TRUE(fs::is_symlink(name));
                EXPECT_EQ(Lies_Bytes(ziel), f.geschrieben ? neu : (f.eintrag == Eintrag::Link_ins_Leere ? "" : alt));
                EXPECT_EQ(fs::exists(privat / "neu.ini"), f.geschrieben && f.eintrag == Eintrag::Link_ins_Leere);
            }
            EXPECT_EQ(Lies_Bytes(datei_von_A), f.geschrieben && f.eintrag == Eintrag::Link_auf_Datei_von_A ? neu : alt);
            // Nothing of the save is left in either folder.
            for (const fs::path& ordner : {geteilt, privat}) {
                for (const auto& n : Namen(ordner)) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
            }
        }
    }
}

// ------------------------------------------------------- without file locks

TEST(Ohne_Dateisperren, Wird_ohne_Sperre_gespeichert_und_nichts_bleibt_liegen) {
    // A network file system without a lock service refuses every lock (ENOLCK).
    const Schreibstoerung ohne_sperren = [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Sperren; };
    const fs::path ordner = Testordner();
    {
        SCOPED_TRACE("Graphikdatei");
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1"}));
        Testkern k;
        Oeffne(k, datei);
        k.core.titelzeilen[2].setTitelText("ohne Sperre");
        EXPECT_TRUE(Schreibe_Netzteildaten_mit(k.core, ohne_sperren));
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse_mit(k.core, ohne_sperren));
        EXPECT_NE(Lies_Bytes(datei).find("\r\nTitel2 ohne Sperre\r\n"), std::string::npos);
        EXPECT_TRUE(Meldungen(k).empty());
    }
    {
        SCOPED_TRACE("KALMOR.INI");
        const Text datei = (ordner / "KALMOR.INI").string();
        Profildateispeicher profile(ohne_sperren);
        EXPECT_TRUE(profile.writeAll(datei, {{"START", "Bestaetigung", "Ja"}}));  // created
        EXPECT_TRUE(profile.writeAll(datei, {{"GRAPHIKDATEIEN", "Graphikdatei_1", "/daten/ka.dat"}}));  // replaced
        EXPECT_EQ(Lies_Bytes(datei), "[START]\r\nBestaetigung=Ja\r\n\r\n[GRAPHIKDATEIEN]\r\nGraphikdatei_1=/daten/ka.dat\r\n");
    }
    EXPECT_EQ(Namen(ordner), (std::vector<std::string>{"KALMOR.INI", "ka.dat"}));
}

}  // namespace
}  // namespace kalmor
