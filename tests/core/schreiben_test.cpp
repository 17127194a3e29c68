// Write-back of the Graphikdatei: the exact written lines, the alternating
// copies, the round trip through the readers, and every failure path with
// nothing lost.
#include "kalmor/schreiben.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "fremde_sperre.h"
#include "gebietsschema.h"
#include "ohne_rechte.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/graphikformat.h"
#include "kalmor/aufbewahrung.h"
#include "kalmor/oeffnung.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/punkte.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

// ----------------------------------------------------------------- helpers

std::string Beispiel(const char* name) { return Lies_Bytes(fs::path(KALMOR_SOURCE_DIR) / "examples" / name); }

// The road of an open as far as the write-back needs it: path, suffix, title
// line 1, vector scales, first pass, and the content of part 1.
void Lade_Teil(Testkern& k) {
    for (int t = 2; t <= 4; ++t) k.core.titelzeilen[t].setTitelText("");
    Setze_Objektauswahl_Standard(k.core);
    ASSERT_TRUE(Lies_Punkte(k.core));
}

void Oeffne(Testkern& k, const fs::path& datei) {
    k.core.programm.Graphikdatei_Pfad = datei.string();
    k.core.titelzeilen[1].setTitelText(datei.string());
    Setze_Vektormassstaebe_Standard(k.core.einstellungen, 0);
    ASSERT_TRUE(Lies_und_oeffne_Graphikdatei(k.core));
    Lade_Teil(k);
    k.core.programm.Datei_offen = 1;
}

// The switch of the current part as the network-part window does it.
void Wechsle_Teil(Testkern& k, std::size_t teil) {
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    auto& netz = k.core.netz;
    auto& alt = netz.netzteile[netz.Aktuelles_Netzteil];
    const Plotblock& b = netz.plotblock;
    alt.Netzteil_Grundrissfaktor = b.Grundrissfaktor;
    alt.Netzteil_Ausrichtung = b.Ausrichtung;
    alt.Netzteil_Heftrand = b.Heftrand;
    alt.Netzteil_Legendenposition = b.Legendenposition;
    alt.Netzteil_Blatt_Auto = b.Blatt_Auto;
    alt.Netzteil_Blaetter_Rechts = b.Blaetter_Rechts;
    alt.Netzteil_Blaetter_Hoch = b.Blaetter_Hoch;
    alt.Netzteil_Plotternull_R = b.Plotternull_R;
    alt.Netzteil_Plotternull_H = b.Plotternull_H;
    netz.Aktuelles_Netzteil = teil;
    const auto& neu = netz.netzteile[teil];
    netz.plotblock = {neu.Netzteil_Grundrissfaktor, neu.Netzteil_Ausrichtung,  neu.Netzteil_Heftrand,
                      neu.Netzteil_Legendenposition, neu.Netzteil_Blatt_Auto, neu.Netzteil_Blaetter_Rechts,
                      neu.Netzteil_Blaetter_Hoch,   neu.Netzteil_Plotternull_R, neu.Netzteil_Plotternull_H};
    Lade_Teil(k);
}

// A run that changes title line 2, switches once and closes: the change is in the file.
void Ein_Lauf_mit_Aenderung(Testkern& k, const fs::path& datei) {
    Oeffne(k, datei);
    k.core.titelzeilen[2].setTitelText("neu");
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_NE(Lies_Bytes(datei).find("Titel2 neu\r\n"), std::string::npos);
}

std::string Letzte_Meldung(const Testkern& k) {
    for (auto it = k.ui.aufrufe.rbegin(); it != k.ui.aufrufe.rend(); ++it) {
        if (it->rfind("showMessage", 0) == 0) return *it;
    }
    return {};
}

std::vector<fs::path> Dateien(const fs::path& ordner) {
    std::vector<fs::path> d;
    for (const auto& e : fs::directory_iterator(ordner)) d.push_back(e.path().filename());
    std::sort(d.begin(), d.end());
    return d;
}

// The file a box named as keeping a session's data ("... wurden als <file>
// aufbewahrt.", in what it says with whole paths, Meldungen_ganz), where its
// name says so to every later run; "" otherwise.
std::string Bewahrt_in(const std::string& meldung, const fs::path& datei) {
    const std::string bewahrt = Zwischen(meldung, " wurden als ", " aufbewahrt.");
    if (fs::path(bewahrt).parent_path() != datei.parent_path() ||
        Art_des_Namens(fs::path(bewahrt).filename().native(), datei.filename().native()) != Nebenname::Sitzungsdaten) {
        return {};
    }
    return bewahrt;
}

// Every file a box named as keeping a session's data ("... wurden als A, B
// und C aufbewahrt.", in what it says with whole paths, one such sentence or
// several), each under a name that says so to every later run.
std::vector<std::string> Alle_bewahrt_in(const std::string& meldung, const fs::path& datei) {
    std::vector<std::string> namen;
    for (const std::string& liste : Alle_zwischen(meldung, " wurden als ", " aufbewahrt.")) {
        for (std::size_t pos = 0; pos < liste.size();) {
            std::size_t ende = std::min(liste.find(", ", pos), liste.find(" und ", pos));
            if (ende == std::string::npos) ende = liste.size();
            namen.push_back(liste.substr(pos, ende - pos));
            pos = ende == liste.size() ? ende : liste.find(' ', ende + 1) + 1;
        }
    }
    for (const std::string& n : namen) {
        EXPECT_EQ(fs::path(n).parent_path(), datei.parent_path()) << meldung;
        EXPECT_EQ(Art_des_Namens(fs::path(n).filename().native(), datei.filename().native()), Nebenname::Sitzungsdaten)
            << meldung;
    }
    return namen;
}

// ------------------------------------------------------- the exact lines

TEST(Inhalt_Netzteildaten, Block_oben_in_einer_Datei_ohne_Netzteile) {
    Testkern k;
    auto& c = k.core;
    c.titelzeilen[2].setTitelText("Lagenetz");
    c.titelzeilen[4].setTitelText("Epoche 3");
    auto& a = c.teil.objektauswahl;
    a.Bezugssystem = 1;
    a.Bezug_Ellipsoid = 1;
    a.Bezug_Abbildung = 1;
    a.Meridianstreifen = 3;
    c.teil.punkte.anfuegen({.Punkt_R = 4512345.5, .Punkt_H = 5712345.25, .Punkt_Kennung = 1, .Punkt_Signatur1 = 1,
                            .Punkt_Signatur2 = 2, .Punkt_Bezeichnung = "A 12", .Punkt_Offset_Hoch = -20,
                            .Punkt_Offset_Rechts = 10});
    c.teil.punkte.anfuegen({.Punkt_R = 1, .Punkt_H = 2, .Punkt_Kennung = -1, .Punkt_Bezeichnung = ""});
    c.teil.punkte.anfuegen({.Punkt_R = 3, .Punkt_H = 4, .Punkt_Kennung = 0, .Punkt_Bezeichnung = "nur Ergebnis"});
    c.teil.numbezoffsets.anfuegen({"L 4512", 4512345.5, 5712345.25});
    c.teil.numbezoffsets.anfuegen({"3512", 1.5, 2});

    const std::string eingabe = Crlf({"KOMMENTAR vorne", "Objekte 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                      "Punktsignatur 1 2 1 1 1 \"alt\" 0 0", "P 1 2 3", "   ", "Titel3 alt",
                                      "NumbezOffset 4512 1 2", "TITEL1 bleibt", "KOMMENTAR hinten"});
    EXPECT_EQ(Inhalt_Netzteildaten(c, eingabe),
              Crlf({"Titel2 Lagenetz", "Titel4 Epoche 3", "Objekte 1 1 0 0 1 1 3 1 0 1 1 1 1 3 0",
                    "Punktsignatur   4512345.500  5712345.250 1 2 1 \"A 12\"      10.0     -20.0",
                    "Punktsignatur         1.000        2.000 0 0 0 ",
                    "NumbezOffset L 4512  4512345.500  5712345.250", "NumbezOffset 3512        1.500        2.000",
                    "KOMMENTAR vorne", "P 1 2 3", "TITEL1 bleibt", "KOMMENTAR hinten"}));
}

TEST(Inhalt_Netzteildaten, Block_nach_der_Netzteilzeile_des_aktuellen_Teils) {
    Testkern k;
    auto& c = k.core;
    c.netz.netzteile.anfuegen({.Netzteil_Name = "Nord"});
    c.netz.netzteile.anfuegen({.Netzteil_Name = "S\xFC" "d"});
    c.netz.Aktuelles_Netzteil = 2;
    c.titelzeilen[2].setTitelText("neu");
    const std::string eingabe =
        Crlf({"Titel2 vor den Teilen", "Netzteil Nord", "Titel2 Nord bleibt", "Objekte 1", "N S\xFC" "d",
              "T alt", "O 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "NU x 1 2", "Netzteil Nord", "Titel2 Nord bleibt auch",
              "netzteil S\xFC" "d"});
    EXPECT_EQ(Inhalt_Netzteildaten(c, eingabe),
              Crlf({"Titel2 vor den Teilen", "Netzteil Nord", "Titel2 Nord bleibt", "Objekte 1", "N S\xFC" "d",
                    "Titel2 neu", "Objekte 1 1 0 0 1 1 3 1 0 1 -99 0 0 -99 0", "Netzteil Nord",
                    "Titel2 Nord bleibt auch", "netzteil S\xFC" "d", "Titel2 neu",
                    "Objekte 1 1 0 0 1 1 3 1 0 1 -99 0 0 -99 0"}));
}

TEST(Inhalt_Netzteildaten, Nur_was_der_Block_neu_schreibt_faellt_weg) {
    // One line of the part beside the block: it goes only when it is a record
    // the block writes anew, that is one the point reader took something from.
    struct Fall {
        const char* zeile;
        bool bleibt;
    };
    const Fall faelle[] = {
        {"O 4512500.000 5712000.000 4519000.000 5719000.000 \"Funkmast\"", true},  // an orientation direction
        {"Objekte 1 1 0", true},                                                  // sets no switch
        {"Ob 0 0 0 0 0 0 0 0 0 0 0 0 0 0", false},
        {"Punktsignatur abc def 1 0 1 \"kaputt\"", true},                          // coordinates unreadable
        {"P 4512000.000 -x 1 0 1", true},
        {"P 4512000.000 5712000.000 1 0 1 \"gut\"", false},
        {"Punktsignatur 4512000.000 5712000.000 1 0", true},                      // fewer than six fields
        {"Titel3", true},                                                         // no text
        {"T Titel", false},
        {"NumbezOffset L 4512 1", true},                                          // too few fields
        {"NU 4512 1 2", false},
    };
    Testkern k;
    const std::string block = Inhalt_Netzteildaten(k.core, "");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(Inhalt_Netzteildaten(k.core, Crlf({f.zeile})), block + (f.bleibt ? Crlf({f.zeile}) : ""));
    }
}

TEST(Inhalt_Datei, Titel_Massstaebe_und_Plotblock_jedes_Teils) {
    Testkern k;
    auto& c = k.core;
    c.titelzeilen[1].setTitelText("Neu");
    c.netz.netzteile.anfuegen({.Netzteil_Name = "Nord"});
    c.netz.netzteile.anfuegen({.Netzteil_Name = "S\xFC" "d"});
    c.netz.netzteile.anfuegen({.Netzteil_Name = "Ost"});
    c.netz.netzteile[1] = {.Netzteil_Name = "Nord", .Netzteil_Grundrissfaktor = 1.0 / 2500, .Netzteil_Ausrichtung = 2,
                           .Netzteil_Heftrand = 1, .Netzteil_Legendenposition = 1, .Netzteil_Blatt_Auto = false,
                           .Netzteil_Blaetter_Rechts = 2, .Netzteil_Blaetter_Hoch = 3,
                           .Netzteil_Plotternull_R = 4512000, .Netzteil_Plotternull_H = 5712000};
    // Automatic division and kein Heftrand: code 1 + 4 x 0 + 16 x 4.
    c.netz.netzteile[3] = {.Netzteil_Name = "Ost", .Netzteil_Grundrissfaktor = 1.0 / 1000, .Netzteil_Ausrichtung = 1,
                           .Netzteil_Heftrand = 0, .Netzteil_Legendenposition = 4, .Netzteil_Blatt_Auto = true,
                           .Netzteil_Plotternull_R = 1.5, .Netzteil_Plotternull_H = -2};
    // A plotter origin beyond any grid (earlier builds wrote one after a
    // far-off label) that the content load has not placed yet: the file's
    // text, or the shortest one, and the code and sheets beside it.
    c.netz.netzteile.anfuegen({.Netzteil_Name = "West"});
    c.netz.netzteile[4] = {.Netzteil_Name = "West", .Netzteil_Grundrissfaktor = 1.0 / 2500, .Netzteil_Ausrichtung = 2,
                           .Netzteil_Heftrand = 1, .Netzteil_Legendenposition = 1, .Netzteil_Blatt_Auto = false,
                           .Netzteil_Blaetter_Rechts = 2, .Netzteil_Blaetter_Hoch = 3,
                           .Netzteil_Plotternull_R = -7e12, .Netzteil_Plotternull_H = 9.5e9};
    c.netz.Aktuelles_Netzteil = 2;
    const std::string eingabe = Crlf({"VerfahrenLegende alt", "Titel1 weg", "T bleibt", "TITEL bleibt",
                                      "Ma\xDF" "stabVektoren 1 1 1 1 1 1", "M 500", "Netzteil Nord",
                                      "Ma\xDF" "stabGrundriss 1000", "Netzteil S\xFC" "d", "M 2500",
                                      "V weg", "Netzteil Ost", "Ende", "Netzteil West", "M 2500 -7E12 5E9 22 1 2 3"});
    EXPECT_EQ(Inhalt_Datei(c, eingabe),
              Crlf({"VerfahrenLegende Neu", "Ma\xDF" "stabVektoren      2.      2.      2.      2.      2.      2.",
                    "T bleibt", "TITEL bleibt", "Netzteil Nord",
                    "Ma\xDF" "stabGrundriss 2500    4512000.000    5712000.000    22 1     2     3",
                    "Netzteil S\xFC" "d", "Netzteil Ost",
                    "Ma\xDF" "stabGrundriss 1000          1.500         -2.000    65", "Ende", "Netzteil West",
                    "Ma\xDF" "stabGrundriss 2500          -7E12        9.5e+09    22 1     2     3"}));
}

TEST(Inhalt_Datei, Ohne_Netzteile_steht_der_Grundriss_an_dritter_Stelle) {
    Testkern k;
    auto& c = k.core;
    c.titelzeilen[1].setTitelText("Titel");
    c.einstellungen.Vektormassstab = {1.0, 0.5, 0.2, 1.0 / 3, 2.0, -0.5};
    c.netz.plotblock.Grundrissfaktor = 1.0 / 2000;
    EXPECT_EQ(Inhalt_Datei(c, Crlf({"Objekte 1", "M 5000"})),
              Crlf({"VerfahrenLegende Titel",
                    "Ma\xDF" "stabVektoren      1.      2.      5.      3.     0.5     -2.",
                    "Ma\xDF" "stabGrundriss 2000", "Objekte 1"}));
    c.netz.plotblock.Grundrissfaktor = kNicht_gesetzt;
    EXPECT_EQ(Inhalt_Datei(c, Crlf({"Objekte 1"})),
              Crlf({"VerfahrenLegende Titel",
                    "Ma\xDF" "stabVektoren      1.      2.      5.      3.     0.5     -2.", "Objekte 1"}));
}

// -------------------------------------------------- lines nothing may lose

TEST(Inhalt_Netzteildaten, Punktsignatur_mit_anderer_Kennung_bleibt_unveraendert) {
    Testkern k;
    auto& c = k.core;
    c.teil.punkte.anfuegen({.Punkt_R = 10, .Punkt_H = 20, .Punkt_Kennung = 1, .Punkt_Bezeichnung = "P1"});
    c.teil.punkte.anfuegen({.Punkt_R = 30, .Punkt_H = 40, .Punkt_Kennung = 0, .Punkt_Bezeichnung = "P2"});
    const std::string eingabe = Crlf({"Punktsignatur 10 20 1 1 1 P1", "Punktsignatur 10 20 1 1 2 P1",
                                      "Punktsignatur 30 40 3 0 2 \"P 2\" 5 5", "Punktsignatur 50 60 1 0 0"});
    const std::string aus = Inhalt_Netzteildaten(c, eingabe);
    EXPECT_NE(aus.find("\r\nPunktsignatur 30 40 3 0 2 \"P 2\" 5 5\r\n"), std::string::npos) << aus;
    // Flag 2 at a position the block writes, and the lines of flag 0 and 1: replaced.
    EXPECT_EQ(aus.find("Punktsignatur 10 20"), std::string::npos) << aus;
    EXPECT_EQ(aus.find("Punktsignatur 50 60"), std::string::npos) << aus;
}

TEST(Inhalt_Netzteildaten, Felder_bleiben_getrennt_und_Texte_einzeilig) {
    Testkern k;
    auto& c = k.core;
    c.titelzeilen[2].setTitelText(std::string("zwei\r\nZeilen\0Ende", 17));
    c.teil.objektauswahl.Meridianstreifen = 123456;
    c.teil.punkte.anfuegen({.Punkt_R = 123456789012.25, .Punkt_H = -98765432109.5, .Punkt_Kennung = 1,
                            .Punkt_Signatur1 = 123, .Punkt_Signatur2 = -45,
                            .Punkt_Bezeichnung = std::string("a\nb\0c", 5), .Punkt_Offset_Hoch = -12345678.5,
                            .Punkt_Offset_Rechts = 987654321.5});
    c.teil.punkte.anfuegen({.Punkt_R = 1, .Punkt_H = 2, .Punkt_Kennung = 1, .Punkt_Bezeichnung = "ab\"c d"});
    c.teil.punkte.anfuegen({.Punkt_R = 3, .Punkt_H = 4, .Punkt_Kennung = 1, .Punkt_Bezeichnung = "x\"y"});
    c.teil.punkte.anfuegen(
        {.Punkt_R = 5, .Punkt_H = 6, .Punkt_Kennung = 1, .Punkt_Bezeichnung = "", .Punkt_Offset_Hoch = 7.5});
    c.teil.punkte.anfuegen({.Punkt_R = 7, .Punkt_H = 8, .Punkt_Kennung = 1, .Punkt_Bezeichnung = ""});
    c.teil.numbezoffsets.anfuegen({std::string("n\r1", 3), 5, 6});
    c.teil.numbezoffsets.anfuegen({"", 7, 8});
    c.teil.numbezoffsets.anfuegen({"351\"", 9, 10});
    c.teil.numbezoffsets.anfuegen({"L 45\"12", 11, 12});

    const std::string aus = Inhalt_Netzteildaten(c, "");
    std::vector<std::string> zeilen;
    Fuer_jede_Zeile(aus, [&](std::string_view z) { zeilen.emplace_back(z); });
    ASSERT_EQ(zeilen.size(), 11u) << aus;
    EXPECT_EQ(aus.find('\0'), std::string::npos);
    EXPECT_EQ(zeilen[0], "Titel2 zwei  Zeilen Ende");

    const Graphikzeile o(zeilen[1]);
    EXPECT_EQ(o.Anzahl_Felder(), 16u) << zeilen[1];
    EXPECT_EQ(o.zahl(15), 123456);

    // Every field where the reader looks for it, whatever its width.
    const Graphikzeile p(zeilen[2]);
    ASSERT_EQ(p.Anzahl_Felder(), 9u) << zeilen[2];
    EXPECT_EQ(p.zahl(2), 123456789012.25);
    EXPECT_EQ(p.zahl(3), -98765432109.5);
    EXPECT_EQ(p.zahl(4), 123);
    EXPECT_EQ(p.zahl(5), -45);
    EXPECT_EQ(p.zahl(6), 1);
    EXPECT_EQ(p.feld(7), "a b c");
    EXPECT_EQ(p.zahl(8), 987654321.5);
    EXPECT_EQ(p.zahl(9), -12345678.5);

    // A label with a double quote and a blank: the offsets stay fields 8 and 9.
    const Graphikzeile q(zeilen[3]);
    ASSERT_EQ(q.Anzahl_Felder(), 9u) << zeilen[3];
    EXPECT_EQ(q.feld(7), "ab'c d");
    const Graphikzeile r(zeilen[4]);
    ASSERT_EQ(r.Anzahl_Felder(), 9u) << zeilen[4];
    EXPECT_EQ(r.feld(7), "x\"y");

    // An empty label keeps its offsets behind an empty field; without
    // offsets it is left out.
    const Graphikzeile s(zeilen[5]);
    ASSERT_EQ(s.Anzahl_Felder(), 9u) << zeilen[5];
    EXPECT_EQ(s.feld(7), "");
    EXPECT_EQ(s.zahl(8), 0);
    EXPECT_EQ(s.zahl(9), 7.5);
    EXPECT_EQ(Graphikzeile(zeilen[6]).Anzahl_Felder(), 6u) << zeilen[6];

    // District names: one field each, the empty one too.
    const Graphikzeile n1(zeilen[7]);
    ASSERT_EQ(n1.Anzahl_Felder(), 4u) << zeilen[7];
    EXPECT_EQ(n1.feld(2), "n 1");
    const Graphikzeile n2(zeilen[8]);
    ASSERT_EQ(n2.Anzahl_Felder(), 4u) << zeilen[8];
    EXPECT_EQ(n2.feld(2), "");
    EXPECT_EQ(n2.zahl(3), 7);
    // A double quote after the first character reads back as it stands.
    const Graphikzeile n3(zeilen[9]);
    ASSERT_EQ(n3.Anzahl_Felder(), 4u) << zeilen[9];
    EXPECT_EQ(n3.feld(2), "351\"");
    const Graphikzeile n4(zeilen[10]);
    ASSERT_EQ(n4.Anzahl_Felder(), 5u) << zeilen[10];
    EXPECT_EQ(n4.feld(3), "45\"12");
}

// The GUI runs in the user's locale, where "," is the decimal separator of
// the platform's number formatting: the written lines must not change.
TEST(Inhalt_Netzteildaten, Zahlen_mit_Punkt_auch_im_deutschen_Gebietsschema) {
    Testkern k;
    auto& c = k.core;
    c.titelzeilen[1].setTitelText("Titel");
    c.teil.punkte.anfuegen({.Punkt_R = 3512000.123456, .Punkt_H = 5714000.5, .Punkt_Kennung = 1,
                            .Punkt_Bezeichnung = "7", .Punkt_Offset_Hoch = -5.25, .Punkt_Offset_Rechts = 12.5});
    c.teil.numbezoffsets.anfuegen({"3512", 4512345.5, 5712345.25});
    c.einstellungen.Vektormassstab[1] = 1 / 2.5;
    c.netz.plotblock = {.Grundrissfaktor = 1.0 / 2500, .Ausrichtung = 1, .Heftrand = 0, .Legendenposition = 4,
                        .Plotternull_R = 4512000.25, .Plotternull_H = 5712000.75};
    const std::string block = Inhalt_Netzteildaten(c, "");
    const std::string datei = Inhalt_Datei(c, block);
    // A coordinate the pattern cannot hold is written exactly.
    EXPECT_NE(block.find("Punktsignatur 3512000.123456  5714000.500 0 0 1 \"7\"      12.5      -5.3"),
              std::string::npos)
        << block;

    testhilfe::Deutsches_Gebietsschema deutsch;
    EXPECT_EQ(Inhalt_Netzteildaten(c, ""), block);
    EXPECT_EQ(Inhalt_Datei(c, block), datei);
    EXPECT_EQ(datei.find(','), std::string::npos) << datei;
    if (!deutsch.aktiv()) GTEST_SKIP() << "no German locale available; checked in the C locale only";
}

// ------------------------------------------- through the readers and back

// A file whose numbers have more decimals than the written columns.
const std::string kGenaue_Datei =
    Crlf({"VerfahrenLegende Genau", // A stray quote after a scale's digits: it reads 0.32118 and keeps it;
          // a quoted one with a blank inside reads 20991.2564 and keeps that value.
          "Ma\xDF" "stabVektoren 2.25 0.32118\" \"2 0991.2564\" 2 2 2", "Netzteil A",
          "Ma\xDF" "stabGrundriss 2500.5 4512000.1234 5712000.5678 6", "Objekte 1 1 1 0 1 1 3 1 0 1 1 1 1 3 0",
          "Punktsignatur 3512000.12345 5714000.6789 1 0 1 \"101\" 12.34 -5.67",
          "Punktsignatur 3512001,5 5714001.25 1 0 1 \"102\"",
          // A stray quote after the digits: the offset reads 0.014 and keeps it.
          "Punktsignatur 3512002 5714002 1 0 1 \"103\" 0.014\" 2",
          "LAGE\xC4NDERUNG 3512000.12345 5714000.6789 1.5 2.5 0 \"101\""});

TEST(Schreibe_Netzteildaten, Werte_mit_mehr_Dezimalen_behalten_ihren_Text) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_genau.dat";
    Schreibe_Bytes(datei, kGenaue_Datei);
    Testkern k;
    Oeffne(k, datei);
    const auto punkte_vorher = k.core.teil.punkte;
    const auto block_vorher = k.core.netz.plotblock;
    const double vektor_vorher = k.core.einstellungen.Vektormassstab[1];
    const double vektor2_vorher = k.core.einstellungen.Vektormassstab[2];
    const double vektor3_vorher = k.core.einstellungen.Vektormassstab[3];
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));

    const std::string neu = Lies_Bytes(datei);
    EXPECT_NE(neu.find("Punktsignatur 3512000.12345 5714000.6789 1 0 1 \"101\"     12.34     -5.67\r\n"),
              std::string::npos)
        << neu;
    EXPECT_NE(neu.find("Punktsignatur   3512001.500  5714001.250 1 0 1 \"102\"       0.0       0.0\r\n"),
              std::string::npos)
        << neu;
    EXPECT_NE(neu.find("\"103\"     0.014       2.0\r\n"), std::string::npos) << neu;
    EXPECT_NE(neu.find("Ma\xDF" "stabGrundriss 2500.5   4512000.1234   5712000.5678    70\r\n"), std::string::npos)
        << neu;
    EXPECT_NE(neu.find("Ma\xDF" "stabVektoren    2.25 0.32118"), std::string::npos) << neu;

    // Read again, every value is the one read the first time, and the result
    // record still joins its point.
    Oeffne(k, datei);
    EXPECT_EQ(k.core.teil.punkte, punkte_vorher);
    EXPECT_EQ(k.core.netz.plotblock, block_vorher);
    EXPECT_EQ(k.core.einstellungen.Vektormassstab[1], vektor_vorher);
    EXPECT_EQ(k.core.einstellungen.Vektormassstab[2], vektor2_vorher);
    EXPECT_EQ(k.core.einstellungen.Vektormassstab[3], vektor3_vorher);
    EXPECT_EQ(Suche_Punkt(k.core, Zahlwert("3512000.12345"), Zahlwert("5714000.6789")), 1u);
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 3u);
}

// ------------------------------------- every number read, written back

// A numeric field the writers write back: a small file with "@" where the
// value stands, and where the open puts it (nothing when the record or the
// scale is not in the model).
struct Zahlfeld {
    const char* name;
    std::vector<std::string> datei;
    std::optional<double> (*im_modell)(const Core&);
};

const Punkt* Punkt_P1(const Core& c) {
    for (const Punkt& p : c.teil.punkte) {
        if (p.Punkt_Bezeichnung == "P1") return &p;
    }
    return nullptr;
}

// A field of the point P1 as the model holds it.
template <auto feld>
std::optional<double> Am_Punkt_P1(const Core& c) {
    if (const Punkt* p = Punkt_P1(c)) return static_cast<double>(p->*feld);
    return std::nullopt;
}

const Numbezoffset* Bezirk(const Core& c, std::string_view name) {
    for (const Numbezoffset& n : c.teil.numbezoffsets) {
        if (n.Numbezoffset_Name == name) return &n;
    }
    return nullptr;
}

std::optional<double> Falls_gesetzt(const Netzteil& t, double wert) {
    if (t.Netzteil_Grundrissfaktor == kNicht_gesetzt) return std::nullopt;
    return wert;
}

const std::string kVektoren = "Ma\xDF" "stabVektoren";
const std::string kGrundriss = "Ma\xDF" "stabGrundriss";
const std::string kP1 = "Punktsignatur 4512000 5712000 1 0 1 \"P1\"";

const Zahlfeld kVektor_Lage{"MassstabVektoren 1",
                            {kVektoren + " @ 250 500 1000 2000 5000", "Netzteil A", kP1},
                            [](const Core& c) -> std::optional<double> { return c.einstellungen.Vektormassstab[1]; }};
const Zahlfeld kVektor_Hoehe{"MassstabVektoren 6",
                             {kVektoren + " 250 500 1000 2000 5000 @", "Netzteil A", kP1},
                             [](const Core& c) -> std::optional<double> { return c.einstellungen.Vektormassstab[6]; }};
const Zahlfeld kGrundriss_M{"MassstabGrundriss M",
                            {"Netzteil A", kGrundriss + " @ 4511900 5711900 22 1 2 3", kP1},
                            [](const Core& c) {
                                const Netzteil& t = c.netz.netzteile[1];
                                return Falls_gesetzt(t, t.Netzteil_Grundrissfaktor);
                            }};
const Zahlfeld kUrsprung_R{"MassstabGrundriss Plotternull R",
                           {"Netzteil A", kGrundriss + " 2500 @ 5711900 22 1 2 3", kP1},
                           [](const Core& c) {
                               const Netzteil& t = c.netz.netzteile[1];
                               return Falls_gesetzt(t, t.Netzteil_Plotternull_R);
                           }};
const Zahlfeld kUrsprung_H{"MassstabGrundriss Plotternull H",
                           {"Netzteil A", kGrundriss + " 2500 4511900 @ 22 1 2 3", kP1},
                           [](const Core& c) {
                               const Netzteil& t = c.netz.netzteile[1];
                               return Falls_gesetzt(t, t.Netzteil_Plotternull_H);
                           }};
const Zahlfeld kBlaetter{"MassstabGrundriss Blaetter rechts",
                         {"Netzteil A", kGrundriss + " 2500 4511900 5711900 22 1 @ 3", kP1},
                         [](const Core& c) {
                             const Netzteil& t = c.netz.netzteile[1];
                             return Falls_gesetzt(t, t.Netzteil_Blaetter_Rechts);
                         }};
const Zahlfeld kPlotcode{"MassstabGrundriss code",
                         {"Netzteil A", kGrundriss + " 2500 4511900 5711900 @ 1 2 3", kP1},
                         [](const Core& c) {
                             const Netzteil& t = c.netz.netzteile[1];
                             return Falls_gesetzt(t, Plotcode(t.Netzteil_Ausrichtung, t.Netzteil_Heftrand,
                                                              t.Netzteil_Legendenposition));
                         }};
const Zahlfeld kPunkt_R{"Punktsignatur R",
                        {"Netzteil A", "Punktsignatur @ 5712000 1 0 1 \"P1\" 1.5 2.5"},
                        Am_Punkt_P1<&Punkt::Punkt_R>};
const Zahlfeld kPunkt_H{"Punktsignatur H",
                        {"Netzteil A", "Punktsignatur 4512000 @ 1 0 1 \"P1\" 1.5 2.5"},
                        Am_Punkt_P1<&Punkt::Punkt_H>};
// An offset whose number is only the start of its field (the reader takes
// that part) beside a coordinate of the same value: the coordinate must not
// get the offset's text, which no coordinate field takes.
const Zahlfeld kPunkt_H_neben_Teilzahl{"Punktsignatur H beside an offset read in part",
                                       {"Netzteil A", "Punktsignatur 4512100 5712000 1 0 1 \"P0\" 1.5 @x",
                                        "Punktsignatur 4512000 @ 1 0 1 \"P1\""},
                                       Am_Punkt_P1<&Punkt::Punkt_H>};
const Zahlfeld kSignatur{"Punktsignatur signature 1",
                         {"Netzteil A", "Punktsignatur 4512000 5712000 @ 0 1 \"P1\" 1.5 2.5"},
                         Am_Punkt_P1<&Punkt::Punkt_Signatur1>};
const Zahlfeld kKennung{"Punktsignatur flag",
                        {"Netzteil A", "Punktsignatur 4512000 5712000 1 0 @ \"P1\" 1.5 2.5"},
                        Am_Punkt_P1<&Punkt::Punkt_Kennung>};
const Zahlfeld kOffset_Rechts{"Punktsignatur Offset rechts",
                              {"Netzteil A", "Punktsignatur 4512000 5712000 1 0 1 \"P1\" @ 2.5"},
                              Am_Punkt_P1<&Punkt::Punkt_Offset_Rechts>};
const Zahlfeld kOffset_Hoch{"Punktsignatur Offset hoch",
                            {"Netzteil A", "Punktsignatur 4512000 5712000 1 0 1 \"P1\" 1.5 @"},
                            Am_Punkt_P1<&Punkt::Punkt_Offset_Hoch>};
const Zahlfeld kBezirk_R{"NumbezOffset R",
                         {"Netzteil A", kP1, "NumbezOffset 4512 @ 5712000"},
                         [](const Core& c) -> std::optional<double> {
                             if (const Numbezoffset* n = Bezirk(c, "4512")) return n->Numbezoffset_R;
                             return std::nullopt;
                         }};
const Zahlfeld kBezirk_H{"NumbezOffset L H",
                         {"Netzteil A", kP1, "NumbezOffset L 4512 4512000 @"},
                         [](const Core& c) -> std::optional<double> {
                             if (const Numbezoffset* n = Bezirk(c, "L 4512")) return n->Numbezoffset_H;
                             return std::nullopt;
                         }};
const Zahlfeld kDarstellungsart{"Objekte Darstellungsart",
                                {"Netzteil A", "Objekte 1 1 @ 0 1 1 3 1 0 1 1 1 1 3 1", kP1},
                                [](const Core& c) -> std::optional<double> {
                                    return c.teil.objektauswahl.Darstellungsart;
                                }};
const Zahlfeld kMeridianstreifen{"Objekte Meridianstreifen",
                                 {"Netzteil A", "Objekte 1 1 1 0 1 1 3 1 0 1 1 1 1 @ 1", kP1},
                                 [](const Core& c) -> std::optional<double> {
                                     return c.teil.objektauswahl.Meridianstreifen;
                                 }};

const Zahlfeld* const kZahlfelder[] = {
    &kVektor_Lage, &kVektor_Hoehe,  &kGrundriss_M, &kUrsprung_R, &kUrsprung_H,      &kPlotcode,
    &kBlaetter,    &kPunkt_R,       &kPunkt_H,     &kSignatur,   &kKennung,         &kPunkt_H_neben_Teilzahl,
    &kOffset_Rechts, &kOffset_Hoch, &kBezirk_R,    &kBezirk_H,   &kDarstellungsart, &kMeridianstreifen};

// Values at the edges of a double: subnormal ones, whose reciprocal
// overflows; huge ones, whose reciprocal is subnormal or which overflow
// themselves; negative zero.
const char* const kRandwerte[] = {"1e-320",  "1e-310",  "4.9e-324", "-1e-320", "1e-308", "2.2250738585072014e-308",
                                  "4.4942328371557898e307", "5.5626846462680035e-309", "1e-300", "1e300",
                                  "-1e300", "1.7e308", "1.7976931348623157e308", "-1.7976931348623157e308", "1e999",
                                  "-0",      "1e9",     "-1e9",     "999999999.95"};

// What the model holds of a file, as far as the writers write it back.
struct Modellstand {
    Je_Ergebnisart<double> vektoren;
    Netzteiltabelle netzteile;
    Punkttabelle punkte;
    Numbezoffsettabelle numbezoffsets;
    Objektauswahl objektauswahl;
    bool operator==(const Modellstand&) const = default;
};

Modellstand Stand_von(const Core& c) {
    return {c.einstellungen.Vektormassstab, c.netz.netzteile, c.teil.punkte, c.teil.numbezoffsets,
            c.teil.objektauswahl};
}

std::string Mit_Wert(const Zahlfeld& f, std::string_view wert) {
    std::vector<std::string> zeilen = f.datei;
    for (std::string& z : zeilen) {
        if (const auto at = z.find('@'); at != std::string::npos) z.replace(at, 1, wert);
    }
    return Crlf(zeilen);
}

// A value of the model as its bits, so that 0 and -0 differ.
std::optional<std::uint64_t> Bits(std::optional<double> wert) {
    if (!wert) return std::nullopt;
    return std::bit_cast<std::uint64_t>(*wert);
}

// Every number a reader takes reads back after a save as the same value, or
// it is refused at the first open as it is after the save: a scale whose
// denominator has no finite reciprocal (a subnormal one) is not taken, as 0
// is not; a record with a value beyond any grid is damaged and kept as it
// stands. Negative zero is read as 0, which the writers write.
TEST(Schreibe_Datei_und_Schliesse, Jede_gelesene_Zahl_liest_sich_nach_dem_Speichern_gleich) {
    const fs::path datei = Testordner() / "ka_rand.dat";
    for (const Zahlfeld* feld : kZahlfelder) {
        for (const char* wert : kRandwerte) {
            SCOPED_TRACE(std::string(feld->name) + " = " + wert);
            Schreibe_Bytes(datei, Mit_Wert(*feld, wert));
            Testkern k;
            Oeffne(k, datei);
            const Modellstand vorher = Stand_von(k.core);
            const auto feld_vorher = Bits(feld->im_modell(k.core));
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            Oeffne(k, datei);
            EXPECT_EQ(Stand_von(k.core), vorher) << Lies_Bytes(datei);
            EXPECT_EQ(Bits(feld->im_modell(k.core)), feld_vorher) << Lies_Bytes(datei);
        }
    }
}

TEST(Schreibe_Datei_und_Schliesse, Randwerte_werden_genommen_wie_gelesen_oder_abgewiesen) {
    const double kStandard = 0.5;  // the vector scale 1:2 an open starts from
    const struct Fall {
        const Zahlfeld& feld;
        const char* wert;
        std::optional<double> im_modell;
    } faelle[] = {
        // The finding of the fuzz run and its neighbours: the scale stays.
        {kVektor_Lage, "1e-320", kStandard},
        {kVektor_Lage, "1e-310", kStandard},
        {kVektor_Lage, "4.9e-324", kStandard},
        {kVektor_Hoehe, "-1e-320", kStandard},
        {kVektor_Hoehe, "1e-308", kStandard},
        {kVektor_Lage, "-0", kStandard},
        {kVektor_Lage, "1e-300", 1 / Zahlwert("1e-300")},
        {kVektor_Hoehe, "2.2250738585072014e-308", 1 / Zahlwert("2.2250738585072014e-308")},
        {kVektor_Lage, "1e9", 1e-9},
        // Beyond any grid: the line is damaged, every scale in it stays.
        {kVektor_Lage, "1e300", kStandard},
        {kVektor_Hoehe, "1.7976931348623157e308", kStandard},
        {kGrundriss_M, "1e-320", std::nullopt},
        {kGrundriss_M, "-0", std::nullopt},
        {kGrundriss_M, "1e9", 1e-9},
        {kGrundriss_M, "1e300", std::nullopt},
        // The plotter origin takes any number a double holds.
        {kUrsprung_R, "1e-320", Zahlwert("1e-320")},
        {kUrsprung_H, "-1e-320", Zahlwert("-1e-320")},
        {kUrsprung_R, "4.9e-324", Zahlwert("4.9e-324")},
        {kUrsprung_H, "1e300", 1e300},
        {kUrsprung_R, "-0", 0.0},
        {kUrsprung_R, "1.7976931348623157e308", std::nullopt},
        {kUrsprung_H, "1e999", std::nullopt},
        {kBlaetter, "1e-320", 0.0},
        {kBlaetter, "999999999.95", 1000000000.0},
        {kPunkt_R, "1e-320", Zahlwert("1e-320")},
        {kPunkt_H, "4.9e-324", Zahlwert("4.9e-324")},
        {kPunkt_R, "-1e-320", Zahlwert("-1e-320")},
        {kPunkt_H, "-0", 0.0},
        {kPunkt_R, "1e300", std::nullopt},
        {kPunkt_H_neben_Teilzahl, "-1e-320", Zahlwert("-1e-320")},
        {kPunkt_H_neben_Teilzahl, "-2.5", -2.5},
        {kOffset_Rechts, "1e-320", Zahlwert("1e-320")},
        {kOffset_Hoch, "-1e-320", Zahlwert("-1e-320")},
        {kOffset_Rechts, "-1e9", -1e9},
        {kOffset_Hoch, "1e300", std::nullopt},
        {kBezirk_R, "4.9e-324", Zahlwert("4.9e-324")},
        {kBezirk_H, "-1e-320", Zahlwert("-1e-320")},
        {kBezirk_R, "1.7976931348623157e308", std::nullopt},
        {kMeridianstreifen, "1e300", 2147483647.0},
        {kMeridianstreifen, "-1e300", -2147483648.0},
        {kMeridianstreifen, "1e-320", 0.0},
    };
    const fs::path datei = Testordner() / "ka_rand.dat";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld.name) + " = " + f.wert);
        Schreibe_Bytes(datei, Mit_Wert(f.feld, f.wert));
        Testkern k;
        Oeffne(k, datei);
        EXPECT_EQ(Bits(f.feld.im_modell(k.core)), Bits(f.im_modell));
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        Oeffne(k, datei);
        EXPECT_EQ(Bits(f.feld.im_modell(k.core)), Bits(f.im_modell)) << Lies_Bytes(datei);
    }
}

TEST(Schreibe_Datei_und_Schliesse, Kein_Heftrand_wird_0_und_so_gelesen) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, Crlf({"Netzteil A", "M 1000 1 2 69"}));  // 1 + 4 x 1 + 16 x 4
    Testkern k;
    Oeffne(k, datei);
    ASSERT_EQ(k.core.netz.plotblock.Heftrand, 1);
    k.core.netz.plotblock.Heftrand = 0;
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_NE(Lies_Bytes(datei).find("Ma\xDF" "stabGrundriss 1000          1.000          2.000    65\r\n"),
              std::string::npos)
        << Lies_Bytes(datei);
    Oeffne(k, datei);
    EXPECT_EQ(k.core.netz.plotblock.Heftrand, 0);
    EXPECT_EQ(k.core.netz.plotblock.Ausrichtung, 1);
    EXPECT_EQ(k.core.netz.plotblock.Legendenposition, 4);
}

TEST(Schreibe_Datei_und_Schliesse, Beispieldatei_in_geschriebener_Form_gibt_dieselben_Bytes) {
    for (const char* beispiel : {"ka_beispiel.dat", "ka_netz.dat"}) {
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / beispiel;
        Schreibe_Bytes(datei, Beispiel(beispiel));
        Testkern k;
        // The first round, through every part, brings the file into written form.
        Oeffne(k, datei);
        for (std::size_t teil = 2; teil <= k.core.netz.Anzahl_Netzteile(); ++teil) Wechsle_Teil(k, teil);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        const std::string geschrieben = Lies_Bytes(datei);
        struct stat vorher {};
        ASSERT_EQ(::stat(datei.c_str(), &vorher), 0);

        // Twice more, through every part: the same bytes, and the file is not
        // even replaced.
        for (int runde = 0; runde < 2; ++runde) {
            Oeffne(k, datei);
            for (std::size_t teil = 2; teil <= k.core.netz.Anzahl_Netzteile(); ++teil) Wechsle_Teil(k, teil);
            if (k.core.netz.Anzahl_Netzteile() > 1) Wechsle_Teil(k, 1);
            ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
            const std::string neu = Lies_Bytes(datei);
            if (neu != geschrieben) {
                std::size_t i = 0;
                while (i < neu.size() && i < geschrieben.size() && neu[i] == geschrieben[i]) ++i;
                ADD_FAILURE() << beispiel << " round " << runde << " differs at byte " << i << ": "
                              << geschrieben.substr(i > 80 ? i - 80 : 0, 200) << "\n---\n"
                              << neu.substr(i > 80 ? i - 80 : 0, 200);
            }
        }
        struct stat nachher {};
        ASSERT_EQ(::stat(datei.c_str(), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino) << beispiel;
        EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{beispiel});
    }
}

TEST(Schreibe_Netzteildaten, Nord_Sued_Nord_nutzt_die_Kopien_im_Wechsel_und_laesst_keine) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    const std::string original = Beispiel("ka_beispiel.dat");
    Schreibe_Bytes(datei, original);
    Testkern k;
    Oeffne(k, datei);
    ASSERT_EQ(k.core.netz.Anzahl_Netzteile(), 2u);

    k.core.titelzeilen[2].setTitelText("Nord, neu");
    Wechsle_Teil(k, 2);  // Nord into _1
    EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "_1");
    EXPECT_TRUE(fs::exists(datei.string() + "_1"));
    k.core.teil.objektauswahl.Testgroesse = 3;
    Wechsle_Teil(k, 1);  // Süd into _2, read from _1
    EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "_2");
    EXPECT_TRUE(fs::exists(datei.string() + "_2"));
    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "Nord, neu");  // Nord's block came back
    Wechsle_Teil(k, 2);  // Nord into _1 again, read from _2
    EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "_1");
    EXPECT_EQ(k.core.teil.objektauswahl.Testgroesse, 3);  // Süd's block came back
    // Until the close, the user's file is untouched.
    EXPECT_EQ(Lies_Bytes(datei), original);

    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"});
    EXPECT_EQ(k.core.programm.Datei_offen, 0);
    EXPECT_NE(Lies_Bytes(datei).find("Titel2 Nord, neu\r\n"), std::string::npos);
    EXPECT_EQ(Meldungen(k).size(), 0u);
}

TEST(Schreibe_Datei_und_Schliesse, Ohne_Kopie_liest_und_schreibt_sie_dieselbe_Datei) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    Schreibe_Bytes(datei, Crlf({"VerfahrenLegende Alt", "Netzteil A", "Titel2 a", "KOMMENTAR bleibt"}));
    Testkern k;
    Oeffne(k, datei);
    k.core.titelzeilen[1].setTitelText("Neu");
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));  // no copy written before
    EXPECT_EQ(Lies_Bytes(datei), Crlf({"VerfahrenLegende Neu",
                                 "Ma\xDF" "stabVektoren      2.      2.      2.      2.      2.      2.", "Netzteil A",
                                 "Titel2 a", "KOMMENTAR bleibt"}));
    EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka.dat"});
}

TEST(Schreibe_Datei_und_Schliesse, Schreibt_durch_eine_Verknuepfung_und_behaelt_die_Rechte) {
    const fs::path ordner = Testordner();
    fs::create_directories(ordner / "echt");
    const fs::path echt = ordner / "echt" / "ka.dat";
    const fs::path link = ordner / "ka.dat";
    Schreibe_Bytes(echt, Crlf({"Netzteil A"}));
    ASSERT_EQ(::chmod(echt.c_str(), 0640), 0);
    fs::create_symlink(fs::path("echt") / "ka.dat", link);
    Testkern k;
    Oeffne(k, link);
    k.core.titelzeilen[1].setTitelText("Durch den Link");
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(Lies_Bytes(echt).find("VerfahrenLegende Durch den Link\r\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(echt.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Dateien(ordner / "echt"), std::vector<fs::path>{"ka.dat"});
}

TEST(Schreibe_Netzteildaten, Ohne_offene_Datei_nichts) {
    const fs::path ordner = Testordner();
    Testkern k;
    k.core.programm.Graphikdatei_Pfad = (ordner / "ka.dat").string();
    EXPECT_TRUE(Schreibe_Netzteildaten(k.core));
    EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_TRUE(Dateien(ordner).empty());
    EXPECT_TRUE(k.ui.aufrufe.empty());
}

// ------------------------------------------------------------ failures

const std::vector<Schreibschritt> kSchritte{Schreibschritt::Lesen,      Schreibschritt::Anlegen,
                                            Schreibschritt::Schreiben,  Schreibschritt::Sichern,
                                            Schreibschritt::Umbenennen, Schreibschritt::Schliessen,
                                            Schreibschritt::Ordner_sichern};

TEST(Schreibfehler, In_jedem_Schritt_bleibt_die_Datei_und_die_Kopie_in_Gebrauch) {
    for (const Schreibschritt schritt : kSchritte) {
        SCOPED_TRACE(static_cast<int>(schritt));
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka_beispiel.dat";
        const std::string original = Beispiel("ka_beispiel.dat");
        Schreibe_Bytes(datei, original);
        Testkern k;
        Oeffne(k, datei);
        k.core.titelzeilen[2].setTitelText("gespeichert");
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        const fs::path kopie = datei.string() + "_1";
        const std::string kopie_inhalt = Lies_Bytes(kopie);

        const auto stoerung = [schritt](Schreibschritt s, const fs::path&) { return s == schritt; };
        // The part write-back fails twice (as in a read-only folder): the
        // part's change is in no file, so the step that would leave the part
        // asks first (with why), and the part stays; the copy in use stays.
        k.core.titelzeilen[2].setTitelText("nicht gespeichert");
        EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, stoerung));
        EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, stoerung));
        EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_TRUE(k.core.programm.Netzteildaten_ungesichert);
        EXPECT_FALSE(k.core.programm.Netzteildaten_Fehler.empty());
        EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "_1");
        EXPECT_EQ(Lies_Bytes(kopie), kopie_inhalt);
        EXPECT_EQ(Lies_Bytes(datei), original);

        // The close fails as well: the file is byte for byte what it was, the
        // copy keeps what it held. The part's change went nowhere, not even
        // into a backup: the file stays open with it, and why is kept for the
        // question of the step that closed.
        EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, stoerung));
        EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
        EXPECT_NE(k.core.programm.Sitzung_nicht_gesichert.find("Die Datei " + datei.string()), std::string::npos)
            << k.core.programm.Sitzung_nicht_gesichert;
        EXPECT_EQ(Lies_Bytes(datei), original);
        EXPECT_EQ(Lies_Bytes(kopie), kopie_inhalt);
        EXPECT_NE(Lies_Bytes(kopie).find("Titel2 gespeichert\r\n"), std::string::npos);
        EXPECT_EQ(k.core.programm.Datei_offen, 1);
        // No temporary file is left behind.
        EXPECT_EQ(Dateien(ordner), (std::vector<fs::path>{"ka_beispiel.dat", "ka_beispiel.dat_1"}));
        EXPECT_EQ(std::find(k.ui.aufrufe.begin(), k.ui.aufrufe.end(), "fileClosed"), k.ui.aufrufe.end());
        // Closed again without the fault: the change is in the file.
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        EXPECT_EQ(k.core.programm.Datei_offen, 0);
        EXPECT_NE(Lies_Bytes(datei).find("Titel2 nicht gespeichert\r\n"), std::string::npos);
    }
}

TEST(Schreibfehler, Kopien_einer_frueheren_Sitzung_werden_nie_ueberschrieben) {
    // An earlier run left both copies (it was killed, or its close failed):
    // they may hold the only display data of that run. Both are kept under
    // names that say so, beside an older backup that holds other bytes.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    const std::string original = Beispiel("ka_beispiel.dat");
    Schreibe_Bytes(datei, original);
    const auto jetzt = fs::file_time_type::clock::now();
    const auto alt = [&](const std::string& suffix, const std::string& bytes, int minuten) {
        Schreibe_Bytes(datei.string() + suffix, bytes);
        fs::last_write_time(datei.string() + suffix, jetzt - std::chrono::minutes(minuten));
    };
    alt("_1", "alt 1", 20);
    alt("_2", "alt 2", 10);
    alt(".alt", "noch \xE4lter", 30);
    {
        // Closing without a part switch deletes nothing that this open did not write.
        Testkern k;
        Oeffne(k, datei);
        EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        EXPECT_EQ(Lies_Bytes(datei.string() + "_1"), "alt 1");
        EXPECT_EQ(Lies_Bytes(datei.string() + "_2"), "alt 2");
    }
    Testkern k;
    Oeffne(k, datei);
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));  // "_1"
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));  // "_2"
    EXPECT_EQ(Meldungen(k).size(), 1u) << "told once where the old data are";
    const std::vector<std::string> bewahrt = Alle_bewahrt_in(Letzte_Meldung_ganz(k), datei);
    ASSERT_EQ(bewahrt.size(), 2u) << Letzte_Meldung_ganz(k);
    std::set<std::string> bytes;
    for (const std::string& b : bewahrt) bytes.insert(Lies_Bytes(b));
    EXPECT_EQ(bytes, (std::set<std::string>{"alt 1", "alt 2"}));
    EXPECT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
    std::vector<fs::path> bleiben{"ka_beispiel.dat", "ka_beispiel.dat.alt", fs::path(bewahrt[0]).filename(),
                                  fs::path(bewahrt[1]).filename()};
    std::sort(bleiben.begin(), bleiben.end());
    EXPECT_EQ(Dateien(ordner), bleiben);
    EXPECT_EQ(Lies_Bytes(datei.string() + ".alt"), "noch \xE4lter");
}

TEST(Schreibfehler, Reste_abgebrochener_Laeufe_nimmt_der_naechste_Schreibvorgang_weg) {
    // Kills during writes left full-size temporary files of the file and of a
    // copy, and an older version of the program piled up backups. Files that
    // only look alike are the user's and stay.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    const std::string original = Beispiel("ka_beispiel.dat");
    Schreibe_Bytes(datei, original);
    const auto jetzt = fs::file_time_type::clock::now();
    int alter = 60;
    for (const char* rest : {"_1.alt", "_1.alt2", "_2.alt", "_2.alt3"}) {
        Schreibe_Bytes(datei.string() + rest, rest);
        fs::last_write_time(datei.string() + rest, jetzt - std::chrono::minutes(alter--));
    }
    // Leftovers of the fixed name of earlier versions and of the present
    // pattern; one written a moment ago may be a write in progress and stays.
    std::vector<fs::path> reste;
    for (const char* rest : {"", "_1", "_2"}) reste.push_back(datei.string() + rest + ".kalmor.tmp");
    reste.push_back(Temporaerer_Name(fs::path(datei.string() + "_1")));
    for (const fs::path& rest : reste) {
        Lege_Rest(rest, original);
        fs::last_write_time(rest, jetzt - std::chrono::hours(1));
    }
    const fs::path laufend = Temporaerer_Name(datei);
    Schreibe_Bytes(laufend, "in Arbeit");
    for (const char* fremd : {"_1.alt0", "_1.alt1001", "_3.alt", ".alt.txt", ".tmp", ".kalmor.tmp.1", ".kalmor.x.tmp"}) {
        Schreibe_Bytes(datei.string() + fremd, "x");
        fs::last_write_time(datei.string() + fremd, jetzt - std::chrono::hours(1));
    }
    Testkern k;
    Ein_Lauf_mit_Aenderung(k, datei);
    // Backups of earlier versions hold bytes that stand nowhere else: each stays where it is.
    for (const char* rest : {"_1.alt", "_1.alt2", "_2.alt", "_2.alt3"}) {
        EXPECT_EQ(Lies_Bytes(datei.string() + rest), rest);
    }
    EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
    std::vector<fs::path> bleiben{"ka_beispiel.dat",          "ka_beispiel.dat_1.alt",        "ka_beispiel.dat_1.alt2",
                                  "ka_beispiel.dat_2.alt",    "ka_beispiel.dat_2.alt3",       "ka_beispiel.dat.alt.txt",
                                  "ka_beispiel.dat.tmp",      "ka_beispiel.dat.kalmor.tmp.1", "ka_beispiel.dat.kalmor.x.tmp",
                                  laufend.filename(),         "ka_beispiel.dat_1.alt0",       "ka_beispiel.dat_1.alt1001",
                                  "ka_beispiel.dat_3.alt"};
    std::sort(bleiben.begin(), bleiben.end());
    EXPECT_EQ(Dateien(ordner), bleiben);
}

TEST(Schreibfehler, Kopien_und_Sicherungen_unter_eigenen_Namen_werden_wiedergefunden) {
    // Killed runs beside a file another program had open, or whose usual
    // names were taken, left copies, temporary files and backups under names
    // of the program's own. The next open and close find them as they find
    // "_1"/"_2": left copies go under names that say they hold a session
    // (and the user is told), backups stay, and of files with the same bytes
    // one stays and the box names the others with it. One written a moment
    // ago may be another program's live copy and stays.
    const auto jetzt = fs::file_time_type::clock::now();
    const std::string name = "ka_beispiel.dat";
    struct Gelegt {
        std::string endung;
        int minuten;
        std::string bytes;  // empty: the ending itself
    };
    const struct Fall {
        const char* name;
        std::vector<Gelegt> gelegt;
        std::set<std::string> bewahrt;  // the bytes of the files the box names as kept
        std::string entfernt;           // the file the box names as removed, and its twin ("A=B")
        std::vector<std::string> bleiben;  // besides the file and the kept ones
    } faelle[] = {
        {"zwei eigene Kopien mit Temporaerdateien",
         {{"_1.kalmor-AAAAAAAAAAAA", 30, ""},
          {"_2.kalmor-BBBBBBBBBBBB", 20, ""},
          {"_1.kalmor-AAAAAAAAAAAA.kalmor.CCCCCCCCCCCC.tmp", 60, ""},
          {"_2.kalmor-DDDDDDDDDDDD.kalmor.EEEEEEEEEEEE.tmp", 60, ""}},
         {"_1.kalmor-AAAAAAAAAAAA", "_2.kalmor-BBBBBBBBBBBB"},
         "",
         {}},
        {"eigene Sicherungen neben einer fremden .alt",
         {{".kalmor-AAAAAAAAAAAA.alt", 40, ""}, {".kalmor-BBBBBBBBBBBB.alt", 30, ""}, {".kalmor-CCCCCCCCCCCC.alt", 50, ""}},
         {},
         "",
         {".kalmor-AAAAAAAAAAAA.alt", ".kalmor-BBBBBBBBBBBB.alt", ".kalmor-CCCCCCCCCCCC.alt", ".alt", ".alt.link"}},
        {"eine eigene Sicherung neben einer aelteren .alt",
         {{".kalmor-AAAAAAAAAAAA.alt", 20, ""}, {".alt", 40, ""}},
         {},
         "",
         {".kalmor-AAAAAAAAAAAA.alt", ".alt"}},
        {"zwei eigene Sicherungen mit denselben Bytes",
         {{".kalmor-AAAAAAAAAAAA.alt", 40, "gleich"}, {".kalmor-BBBBBBBBBBBB.alt", 30, "gleich"}},
         {},
         ".kalmor-AAAAAAAAAAAA.alt=.kalmor-BBBBBBBBBBBB.alt",
         {".kalmor-BBBBBBBBBBBB.alt"}},
        {"eine eigene Kopie von eben",
         {{"_1.kalmor-AAAAAAAAAAAA", 1, ""}, {".alt", 30, ""}},
         {},
         "",
         {"_1.kalmor-AAAAAAAAAAAA", ".alt"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / name;
        Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
        for (const auto& g : f.gelegt) {
            const std::string bytes = g.bytes.empty() ? g.endung : g.bytes;
            if (g.endung.ends_with(".tmp")) {
                Lege_Rest(ordner / (name + g.endung), bytes);
            } else {
                Schreibe_Bytes(ordner / (name + g.endung), bytes);
            }
            fs::last_write_time(ordner / (name + g.endung), jetzt - std::chrono::minutes(g.minuten));
        }
        const bool fremde_sicherung = std::count(f.bleiben.begin(), f.bleiben.end(), ".alt.link") > 0;
        if (fremde_sicherung) {
            // Not the user's own for the program: a second name.
            Schreibe_Bytes(ordner / (name + ".alt"), "fremd");
            fs::create_hard_link(ordner / (name + ".alt"), ordner / (name + ".alt.link"));
        }
        Testkern k;
        Ein_Lauf_mit_Aenderung(k, datei);

        const bool gemeldet = !f.bewahrt.empty() || !f.entfernt.empty();
        EXPECT_EQ(Meldungen(k).size(), gemeldet ? 1u : 0u) << ::testing::PrintToString(k.ui.aufrufe);
        std::vector<fs::path> bleiben{name};
        if (!f.bewahrt.empty()) {
            std::set<std::string> bytes;
            for (const std::string& b : Alle_bewahrt_in(Letzte_Meldung_ganz(k), datei)) {
                bytes.insert(Lies_Bytes(b));
                bleiben.push_back(fs::path(b).filename());
            }
            EXPECT_EQ(bytes, f.bewahrt) << Letzte_Meldung_ganz(k);
        }
        if (!f.entfernt.empty()) {
            const std::string weg = name + f.entfernt.substr(0, f.entfernt.find('='));
            const std::string zwilling = name + f.entfernt.substr(f.entfernt.find('=') + 1);
            // The box names the folder once and each file by its name there; the details by its whole path.
            EXPECT_NE(Letzte_Meldung(k).find("Im Ordner " + ordner.string() + ":\n"), std::string::npos) << Letzte_Meldung(k);
            EXPECT_NE(Letzte_Meldung(k).find("Entfernt wurden: " + weg + " (dieselben Daten stehen in " + zwilling + ")."),
                      std::string::npos)
                << Letzte_Meldung(k);
            EXPECT_NE(Letzte_Meldung_ganz(k).find("Entfernt wurde " + (ordner / weg).string() +
                                                  " (dieselben Daten stehen in " + (ordner / zwilling).string() + ")."),
                      std::string::npos)
                << Letzte_Meldung_ganz(k);
        }
        for (const std::string& b : f.bleiben) bleiben.push_back(name + b);
        std::sort(bleiben.begin(), bleiben.end());
        bleiben.erase(std::unique(bleiben.begin(), bleiben.end()), bleiben.end());
        EXPECT_EQ(Dateien(ordner), bleiben);
    }
}

TEST(Fruehere_Sitzungen, Nur_Verlassenes_wird_genommen_und_die_Meldung_sagt_was_mit_den_Daten_geschah) {
    // What an earlier run left beside the file, of every kind of name, is
    // moved or removed only when it is left: the user's own, untouched for
    // ten minutes and unlocked. A copy holds a session's data and is kept as
    // the backup even beside a newer one; what the box says is checked
    // against the folder afterwards.
    enum class Zustand { Jung, Gesperrt, Verlassen };
    const struct {
        const char* name;
        Zustand zustand;
        Sperrart sperre = Sperrart::Flock;
    } zustaende[] = {{"eben geschrieben", Zustand::Jung},
                     {"von einem anderen Programm gesperrt", Zustand::Gesperrt},
                     {"mit einer OFD-Sperre eines anderen Deskriptors gehalten", Zustand::Gesperrt, Sperrart::Ofd},
                     {"mit einer Satzsperre eines anderen Prozesses gehalten", Zustand::Gesperrt,
                      Sperrart::Satz_eines_anderen_Prozesses},
                     {"mit einer Lesesperre (F_RDLCK) eines anderen Prozesses gehalten", Zustand::Gesperrt,
                      Sperrart::Lesesatz_eines_anderen_Prozesses},
                     {"verlassen", Zustand::Verlassen}};
    const struct {
        const char* endung;
        bool kopie;
    } namen[] = {{"_1", true}, {"_2", true}, {"_1.alt", false}, {"_2.alt7", false}, {"_1.kalmor-AAAAAAAAAAAA", true}};
    const std::string name = "ka_beispiel.dat";
    for (const auto& z : zustaende) {
        for (const auto& n : namen) {
            for (const bool neuere_sicherung : {false, true}) {
                SCOPED_TRACE(std::string(z.name) + ": " + name + n.endung +
                             (neuere_sicherung ? ", neben einer neueren .alt" : ""));
                const fs::path ordner = Testordner();
                const fs::path datei = ordner / name;
                const fs::path eintrag = ordner / (name + n.endung);
                const fs::path sicherung = ordner / (name + ".alt");
                Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
                const std::string bytes = std::string("Darstellungsdaten aus ") + n.endung;
                Schreibe_Bytes(eintrag, bytes);
                // Young: a minute; otherwise half an hour, and the newer backup
                // half as old (both young beside a young entry).
                const bool jung = z.zustand == Zustand::Jung;
                Setze_Zeiten_zurueck(eintrag, jung ? 60 : 30 * 60);
                if (neuere_sicherung) {
                    Schreibe_Bytes(sicherung, "neuere Sicherung");
                    Setze_Zeiten_zurueck(sicherung, jung ? 30 : 20 * 60);
                }
                std::optional<Fremde_Sperre> sperre;
                if (z.zustand == Zustand::Gesperrt) {
                    sperre.emplace(eintrag, z.sperre);
                    ASSERT_TRUE(sperre->gehalten());
                }
                Testkern k;
                Ein_Lauf_mit_Aenderung(k, datei);
                sperre.reset();

                std::vector<fs::path> bleiben{name};
                const bool verlassen = z.zustand == Zustand::Verlassen;
                std::string bewahrt;  // where a copy's bytes went
                if (!verlassen) {
                    EXPECT_EQ(Lies_Bytes(eintrag), bytes) << "not left: stays as it is";
                    bleiben.push_back(eintrag.filename());
                    if (neuere_sicherung) {
                        EXPECT_EQ(Lies_Bytes(sicherung), "neuere Sicherung");
                    }
                } else if (n.kopie) {
                    // A copy goes out of the way of this run's copies, under a
                    // name that tells every later run it holds a session's data.
                    bewahrt = Bewahrt_in(Letzte_Meldung_ganz(k), datei);
                    ASSERT_FALSE(bewahrt.empty()) << Letzte_Meldung_ganz(k);
                    EXPECT_EQ(Lies_Bytes(bewahrt), bytes);
                    bleiben.push_back(fs::path(bewahrt).filename());
                } else {
                    // A backup whose bytes stand nowhere else stays where it is.
                    EXPECT_EQ(Lies_Bytes(eintrag), bytes);
                    bleiben.push_back(eintrag.filename());
                }
                // So does a newer backup beside it: other bytes, another session.
                if (neuere_sicherung) {
                    EXPECT_EQ(Lies_Bytes(sicherung), "neuere Sicherung");
                    bleiben.push_back(sicherung.filename());
                }
                std::sort(bleiben.begin(), bleiben.end());
                EXPECT_EQ(Dateien(ordner), bleiben);

                // The box comes for a copy taken, and says where its data are.
                const bool gemeldet = verlassen && n.kopie;
                EXPECT_EQ(Meldungen(k).size(), gemeldet ? 1u : 0u) << ::testing::PrintToString(k.ui.aufrufe);
                for (const auto& m : Meldungen_ganz(k)) {
                    EXPECT_NE(m.find("fr\xFCheren Sitzung"), std::string::npos) << m;
                    const std::string aufbewahrt = Zwischen(m, " wurden als ", " aufbewahrt.");
                    EXPECT_EQ(aufbewahrt, bewahrt) << m;
                    EXPECT_EQ(Lies_Bytes(aufbewahrt), bytes) << m;
                    EXPECT_EQ(m.find("Entfernt wurde"), std::string::npos) << m;
                }
            }
        }
    }
}

TEST(Fruehere_Sitzungen, Eine_zweite_Kopie_mit_denselben_Bytes_nennt_die_Meldung_mit_der_die_bleibt) {
    // Both copies of an earlier session are left. With other bytes each is
    // kept; with the same bytes the newer is kept, the older goes, and the
    // box names both, the one that went with the one that holds its bytes.
    for (const bool gleich : {false, true}) {
        SCOPED_TRACE(gleich ? "dieselben Bytes" : "verschiedene Bytes");
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka_beispiel.dat";
        Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
        Schreibe_Bytes(datei.string() + "_1", gleich ? "neuere Kopie" : "aeltere Kopie");
        Setze_Zeiten_zurueck(datei.string() + "_1", 40 * 60);
        Schreibe_Bytes(datei.string() + "_2", "neuere Kopie");
        Setze_Zeiten_zurueck(datei.string() + "_2", 30 * 60);
        Testkern k;
        Ein_Lauf_mit_Aenderung(k, datei);
        ASSERT_EQ(Meldungen(k).size(), 1u);
        const std::string m = Letzte_Meldung_ganz(k);
        const std::vector<std::string> bewahrt = Alle_bewahrt_in(m, datei);
        ASSERT_EQ(bewahrt.size(), gleich ? 1u : 2u) << m;
        EXPECT_FALSE(fs::exists(datei.string() + "_1"));
        EXPECT_FALSE(fs::exists(datei.string() + "_2"));
        if (gleich) {
            EXPECT_EQ(Lies_Bytes(bewahrt[0]), "neuere Kopie") << m;
            EXPECT_NE(m.find("Entfernt wurde " + datei.string() + "_1 (dieselben Daten stehen in " + bewahrt[0] + ")."),
                      std::string::npos)
                << m;
        } else {
            EXPECT_EQ(m.find("Entfernt"), std::string::npos) << m;
        }
    }
}

TEST(Fruehere_Sitzungen, Was_der_Bewahrer_aufbewahrt_bleibt_ueber_das_Schliessen) {
    // A left copy of a killed session (20 minutes old) lies beside the file,
    // and a backup that is not left when the first write-back keeps the copy,
    // but is left by the close: held by another tool's lock until then, or
    // too young then and old enough when the session ends. Every box that
    // names where the copy's bytes went names a file that holds them after
    // the close, and that file is the one the keeper named; so it stays
    // through a second program's close and a later open of the run.
    enum class Bis_zum_Schliessen { Gesperrt, Jung };
    const struct {
        const char* name;
        std::string endung;  // of the backup beside the file
        Bis_zum_Schliessen art;
    } faelle[] = {
        {"eigene .alt, 15 Minuten alt, bis nach dem ersten Rueckschreiben gesperrt", ".kalmor-AAAAAAAAAAAA.alt",
         Bis_zum_Schliessen::Gesperrt},
        {"_1.alt einer frueheren Version, beim Bewahren 5 Minuten alt, die Sitzung dauert 11",
         "_1.alt", Bis_zum_Schliessen::Jung},
        {".alt selbst, 15 Minuten alt, bis nach dem ersten Rueckschreiben gesperrt", ".alt",
         Bis_zum_Schliessen::Gesperrt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path ordner = Testordner();
        const fs::path datei = ordner / "ka_beispiel.dat";
        Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
        const fs::path kopie = datei.string() + "_1";
        const std::string sitzung = "Darstellungsdaten der abgebrochenen Sitzung";
        Schreibe_Bytes(kopie, sitzung);
        Setze_Zeiten_zurueck(kopie, 20 * 60);
        // A backup with the copy's bytes: once the copy is kept, it holds them twice.
        const fs::path sicherung = datei.string() + f.endung;
        Schreibe_Bytes(sicherung, sitzung);
        Setze_Zeiten_zurueck(sicherung, f.art == Bis_zum_Schliessen::Jung ? 5 * 60 : 15 * 60);
        std::optional<Fremde_Sperre> sperre;
        if (f.art == Bis_zum_Schliessen::Gesperrt) {
            sperre.emplace(sicherung, Sperrart::Flock);
            ASSERT_TRUE(sperre->gehalten());
        }

        Testkern k;
        Oeffne(k, datei);
        k.core.titelzeilen[2].setTitelText("neu");
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_EQ(Meldungen(k).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
        const std::string bewahrt = Zwischen(Letzte_Meldung_ganz(k), " wurden als ", " aufbewahrt.");
        ASSERT_EQ(Lies_Bytes(bewahrt), sitzung) << Letzte_Meldung_ganz(k);
        // The lock goes, or the session lasts until the backup is left.
        sperre.reset();
        if (f.art == Bis_zum_Schliessen::Jung) Setze_Zeiten_zurueck(sicherung, 16 * 60);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        EXPECT_EQ(Lies_Bytes(bewahrt), sitzung) << "the kept copy was lost at the close";
        // The backup beside it went, and the close said where its bytes are.
        EXPECT_FALSE(fs::exists(sicherung) && sicherung != fs::path(bewahrt));
        EXPECT_NE(Letzte_Meldung_ganz(k).find("Entfernt wurde " + sicherung.string() + " (dieselben Daten stehen in " +
                                              bewahrt + ")."),
                  std::string::npos)
            << Letzte_Meldung_ganz(k);

        // A second program on the file, whose close finds a newer backup
        // beside it, leaves it too while this program runs.
        {
            const fs::path neuere = Sicherungsname(datei.string(), Eigene_Endung());
            Schreibe_Bytes(neuere, "neuere Sicherung");
            Setze_Zeiten_zurueck(neuere, 12 * 60);
            Testkern zweiter;
            Oeffne(zweiter, datei);
            ASSERT_TRUE(Schreibe_Netzteildaten(zweiter.core));
            ASSERT_TRUE(Schreibe_Datei_und_Schliesse(zweiter.core));
            EXPECT_EQ(Lies_Bytes(bewahrt), sitzung) << "another program's close took the kept copy";
        }

        // A later open of the file in the same run leaves it where the box said.
        Oeffne(k, datei);
        ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
        ASSERT_TRUE(Schreibe_Datei_und_Schliesse(k.core));
        EXPECT_EQ(Lies_Bytes(bewahrt), sitzung) << "the kept copy was moved or lost at a later close";
        for (const auto& m : Meldungen_ganz(k)) {
            // Where a box says the copy's bytes are: kept there, or standing there beside what went.
            std::vector<std::string> genannt = Alle_zwischen(m, " wurden als ", " aufbewahrt.");
            for (const std::string& g : Alle_zwischen(m, " (dieselben Daten stehen in ", ").")) genannt.push_back(g);
            for (const std::string& g : genannt) {
                EXPECT_EQ(g, bewahrt) << m;
                EXPECT_EQ(Lies_Bytes(g), sitzung) << m;
            }
        }
    }
}

TEST(Fruehere_Sitzungen, Viele_Kopien_bleiben_jede_unter_ihrem_Namen_und_die_Meldung_nennt_jede) {
    // 300 left copies of earlier sessions under names of the program's own,
    // each with bytes of its own, and 100 more that repeat some of them: the
    // 300 are kept, each named; the repeats go, each named with the one that
    // holds its bytes.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
    constexpr int kKopien = 300;
    constexpr int kWiederholt = 100;
    for (int i = 0; i < kKopien + kWiederholt; ++i) {
        const fs::path kopie = Kopienname(datei.string(), 1 + i % 2, Eigene_Endung());
        Schreibe_Bytes(kopie, "Kopie " + std::to_string(i % kKopien));
        Setze_Zeiten_zurueck(kopie, 20 * 60 + i);
    }
    Testkern k;
    Ein_Lauf_mit_Aenderung(k, datei);
    ASSERT_EQ(Meldungen(k).size(), 1u);
    // The box itself names the folder once, the first few of each list and how many more.
    const std::string text = k.ui.meldungen.back().text;
    EXPECT_EQ(text.rfind("Im Ordner " + ordner.string() + ":\n", 0), 0u) << text;
    EXPECT_EQ(text.find(ordner.string(), text.find(ordner.string()) + 1), std::string::npos) << text;
    const std::string liste = Zwischen(text, " wurden als ", " aufbewahrt.");
    const std::string weitere = " und " + std::to_string(kKopien - kGenannte) + " weitere Dateien";
    ASSERT_TRUE(liste.ends_with(weitere)) << text;
    const std::string genannt = liste.substr(0, liste.size() - weitere.size());
    EXPECT_EQ(std::count(genannt.begin(), genannt.end(), ','), static_cast<long>(kGenannte) - 1) << text;
    EXPECT_EQ(genannt.find('/'), std::string::npos) << text;
    EXPECT_NE(text.find(" Entfernt wurden " + std::to_string(kWiederholt) + " Dateien"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAlle Namen stehen in den Details."), std::string::npos) << text;
    // Its details name each with its whole path.
    const std::string m = Letzte_Meldung_ganz(k);
    std::set<std::string> bytes;
    const std::vector<std::string> bewahrt = Alle_bewahrt_in(m, datei);
    for (const std::string& b : bewahrt) bytes.insert(Lies_Bytes(b));
    EXPECT_EQ(bewahrt.size(), std::size_t{kKopien});
    EXPECT_EQ(bytes.size(), std::size_t{kKopien});
    const std::vector<std::string> entfernt = Alle_zwischen(m, "Entfernt wurde ", ").");
    ASSERT_EQ(entfernt.size(), std::size_t{kWiederholt}) << m;
    // Each removed copy and the file that holds its bytes.
    for (const std::string& e : entfernt) {
        const std::string weg = e.substr(0, e.find(" (dieselben Daten stehen in "));
        const std::string zwilling = Zwischen(e + ").", " (dieselben Daten stehen in ", ").");
        EXPECT_EQ(fs::path(weg).parent_path(), ordner) << e;
        EXPECT_FALSE(fs::exists(weg)) << e;
        EXPECT_EQ(Art_des_Namens(fs::path(zwilling).filename().native(), datei.filename().native()),
                  Nebenname::Sitzungsdaten)
            << e;
        EXPECT_TRUE(std::count(bewahrt.begin(), bewahrt.end(), zwilling) == 1) << e;
    }
    EXPECT_EQ(Dateien(ordner).size(), 1u + kKopien);
}

TEST(Fruehere_Sitzungen, Viele_Sicherungen_mit_wenigen_Deskriptoren) {
    // Some 1 200 old backups beside the file (of this version's own names and
    // of earlier versions'), each twice, while the process may hold only 256
    // descriptors: the close keeps one of each pair, removes the other and
    // names it with its twin.
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    Schreibe_Bytes(datei, Beispiel("ka_beispiel.dat"));
    constexpr int kSicherungen = 1200;
    for (int i = 0; i < kSicherungen; ++i) {
        const std::string name = i % 2 == 0 ? Sicherungsname(datei.string(), Eigene_Endung())
                                            : datei.string() + (i % 4 == 1 ? "_1" : "_2") + ".alt" + std::to_string(i / 4 + 2);
        Schreibe_Bytes(name, "Sicherung " + std::to_string(i / 2));
        Setze_Zeiten_zurueck(name, 20 * 60 + i);
    }
    struct rlimit vorher {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
    struct rlimit wenige = vorher;
    wenige.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &wenige), 0);
    Testkern k;
    Ein_Lauf_mit_Aenderung(k, datei);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &vorher), 0);

    EXPECT_EQ(Dateien(ordner).size(), 1u + kSicherungen / 2);
    std::set<std::string> bytes;
    for (const fs::path& n : Dateien(ordner)) {
        if (n != "ka_beispiel.dat") bytes.insert(Lies_Bytes(ordner / n));
    }
    EXPECT_EQ(bytes.size(), std::size_t{kSicherungen / 2});
    ASSERT_EQ(Meldungen(k).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
    EXPECT_NE(Letzte_Meldung(k).find("Entfernt wurden " + std::to_string(kSicherungen / 2) + " Dateien"), std::string::npos)
        << Letzte_Meldung(k);
    EXPECT_EQ(Alle_zwischen(Letzte_Meldung_ganz(k), "Entfernt wurde ", ").").size(), std::size_t{kSicherungen / 2});
}

TEST(Schreibfehler, Schreibgeschuetzte_Datei_oder_Ordner_bleibt_wie_sie_war) {
    // As a user without the right to write the file (its mode) or its folder:
    // the close says so, names the file, and leaves file, mode and owner; the
    // session goes on without the file where a copy beside it holds the
    // session's data, and with it open where nothing could be written there.
    const Ohne_Rechte nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    for (const Ohne_Rechte::Schutz& schutz : Ohne_Rechte::kSchutzarten) {
        SCOPED_TRACE(schutz.name);
        const fs::path datei = Testordner() / schutz.name / "ka_beispiel.dat";
        const std::string original = Beispiel("ka_beispiel.dat");
        const auto v = nutzer.Versuche(schutz, datei, original, [&] {
            Testkern k;
            Oeffne(k, datei);
            // Title line 1 is in no copy: only the close writes it.
            k.core.titelzeilen[1].setTitelText("Netz Ost");
            k.core.titelzeilen[2].setTitelText("neu");
            Schreibe_Netzteildaten(k.core);
            const bool geschlossen = Schreibe_Datei_und_Schliesse(k.core);
            // Where nothing could be written, the step that closed asks with why.
            const bool ordner_geschuetzt = schutz.ordner == 0555;
            const std::string& warum =
                ordner_geschuetzt ? k.core.programm.Sitzung_nicht_gesichert : Letzte_Meldung(k);
            // Where the folder can be written, the box names the file that
            // holds the session, title line 1 with it.
            const std::string gesichert = Zwischen(warum, " wurden als ", " gesichert.");
            const std::string gehalten = gesichert.empty() ? std::string() : Lies_Bytes(gesichert);
            const bool bewahrt = ordner_geschuetzt || (gehalten.find("VerfahrenLegende Netz Ost\r\n") != std::string::npos &&
                                                       gehalten.find("Titel2 neu\r\n") != std::string::npos);
            return !geschlossen && k.core.programm.Datei_offen == (ordner_geschuetzt ? 1 : 0) &&
                   warum.find("Die Datei " + datei.string() + " kann nicht geschrieben werden") != std::string::npos &&
                   Meldungen(k).empty() == ordner_geschuetzt && bewahrt;
        });
        ASSERT_TRUE(v.geschrieben.has_value());
        EXPECT_TRUE(*v.geschrieben) << "refused, told, and the file closed where a copy holds the session";
        EXPECT_EQ(Lies_Bytes(datei), original);
        EXPECT_EQ(Ohne_Rechte::Modus(datei), schutz.datei);
        EXPECT_EQ(Ohne_Rechte::Besitzer(datei), v.besitzer);
    }
}

TEST(Schreibfehler, Abgeschnittene_temporaere_Datei_erreicht_die_Datei_nie) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka_beispiel.dat";
    const std::string original = Beispiel("ka_beispiel.dat");
    Schreibe_Bytes(datei, original);
    Testkern k;
    Oeffne(k, datei);
    // A kill in the middle of the write leaves a temporary file cut short.
    const auto abschneiden = [](Schreibschritt s, const fs::path& p) {
        if (s == Schreibschritt::Umbenennen) fs::resize_file(p, fs::file_size(p) / 2);
        return false;
    };
    EXPECT_FALSE(Schreibe_Netzteildaten_mit(k.core, abschneiden));
    EXPECT_EQ(Graphikdatei_Suffix(k.core.programm), "");
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse_mit(k.core, abschneiden));
    EXPECT_EQ(Lies_Bytes(datei), original);
    EXPECT_EQ(Dateien(ordner), std::vector<fs::path>{"ka_beispiel.dat"});
}

TEST(Schreibfehler, Verschwundene_Kopie_laesst_die_Datei_unveraendert) {
    const fs::path ordner = Testordner();
    const fs::path datei = ordner / "ka.dat";
    const std::string original = Crlf({"Netzteil A", "Titel2 alt"});
    Schreibe_Bytes(datei, original);
    Testkern k;
    Oeffne(k, datei);
    ASSERT_TRUE(Schreibe_Netzteildaten(k.core));
    fs::remove(datei.string() + "_1");
    EXPECT_FALSE(Schreibe_Netzteildaten(k.core));
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse(k.core));
    EXPECT_EQ(Lies_Bytes(datei), original);
    // What the session holds is not known here (the part was read without
    // its load): the close says that the copy is gone.
    EXPECT_EQ(Meldungen(k).size(), 1u) << ::testing::PrintToString(k.ui.aufrufe);
    EXPECT_EQ(k.core.programm.Datei_offen, 0);
}

TEST(Schreibfehler, Schreibgeschuetzter_Ordner) {
    // As a user without the right to write the folder (root, as the tests run
    // in CI, writes anyway: the piece then runs as another user), a session
    // that only looked: nothing is lost, so nothing is said, no copy is left,
    // and the file is closed.
    const Ohne_Rechte nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    const fs::path datei = Testordner() / "nur_lesen" / "ka_beispiel.dat";
    const std::string original = Beispiel("ka_beispiel.dat");
    const Ohne_Rechte::Schutz nur_lesen{"Ordner", 0555, 0644};
    const auto v = nutzer.Versuche(nur_lesen, datei, original, [&] {
        Testkern k;
        Oeffne(k, datei);
        Merke_Netzteilstand(k.core);  // as the load of the part does: the session counts from here
        const bool teil = !Schreibe_Netzteildaten(k.core) && !Schreibe_Netzteildaten(k.core) &&
                          Graphikdatei_Suffix(k.core.programm).empty();
        const bool geschlossen = Schreibe_Datei_und_Schliesse(k.core);
        return teil && !geschlossen && Meldungen(k).empty() && k.core.programm.Datei_offen == 0;
    });
    ASSERT_TRUE(v.geschrieben.has_value());
    EXPECT_TRUE(*v.geschrieben) << "refused without a word, and the file closed";
    EXPECT_EQ(Lies_Bytes(datei), original);
    EXPECT_EQ(Dateien(datei.parent_path()), std::vector<fs::path>{"ka_beispiel.dat"});
}

TEST(Schreibfehler, Zielordner_fehlt) {
    const fs::path ordner = Testordner();
    Testkern k;
    Schreibe_Bytes(ordner / "ka.dat", Crlf({"Netzteil A"}));
    Oeffne(k, ordner / "ka.dat");
    // The folder vanished with the file: nothing can be written, nothing crashes.
    // The close still holds the session's data (a title changed) and asks
    // before it writes the removed file anew.
    k.core.titelzeilen[2].setTitelText("Netz West");
    fs::remove_all(ordner);
    EXPECT_FALSE(Schreibe_Netzteildaten(k.core));
    EXPECT_FALSE(Schreibe_Datei_und_Schliesse(k.core));
    const auto fragen = std::count_if(k.ui.aufrufe.begin(), k.ui.aufrufe.end(),
                                      [](const std::string& a) { return a.rfind("askYesNo[Nein] ", 0) == 0; });
    EXPECT_EQ(fragen, 1) << ::testing::PrintToString(k.ui.aufrufe);
    // Nein: the session's data can go nowhere, not even into a backup: the
    // file stays open, and the step that closed asks with why.
    EXPECT_TRUE(Meldungen(k).empty()) << ::testing::PrintToString(k.ui.aufrufe);
    EXPECT_EQ(k.core.programm.Datei_offen, 1);
    EXPECT_NE(k.core.programm.Sitzung_nicht_gesichert.find(" gesichert werden."), std::string::npos)
        << k.core.programm.Sitzung_nicht_gesichert;
    // No copy holds the session: the question says so and names none.
    for (const std::string& a : k.ui.aufrufe) {
        if (a.rfind("askYesNo", 0) != 0) continue;
        EXPECT_EQ(a.find("Kopie " + (ordner / "ka.dat").string()), std::string::npos) << a;
        EXPECT_NE(a.find("in einer eigenen Datei daneben gesichert"), std::string::npos) << a;
    }
    EXPECT_FALSE(fs::exists(ordner));
}

}  // namespace
}  // namespace kalmor
