// The readers of the Graphikdatei line by line: keyword and field cases of
// each reader, sections, and the rules of the tables, on small files written
// by each test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "kalmor/beobachtungen.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/fakes/testzugang.h"
#include "kalmor/gitter.h"
#include "kalmor/graphikformat.h"
#include "kalmor/oeffnung.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/punkte.h"

namespace kalmor {
namespace {

using fakes::Testkern;

// Writes the lines with CR LF into a file of the test's own and makes it the
// open Graphikdatei of the core.
class Lesen : public testing::Test {
protected:
    Testkern k;
    Core& c = k.core;

    void Datei(const std::vector<std::string>& zeilen) {
        const std::string pfad = testing::TempDir() + "ka_zeilen_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                 std::to_string(nummer_++) + ".dat";
        std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
        for (const auto& z : zeilen) f << z << "\r\n";
        f.close();
        c.programm.Graphikdatei_Pfad = pfad;
    }
    // A file without parts, read by the point reader with default switches.
    void Punkte(const std::vector<std::string>& zeilen) {
        Datei(zeilen);
        ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
        Setze_Objektauswahl_Standard(c);
        ASSERT_TRUE(Lies_Punkte(c));
    }
    void Linien(const std::vector<std::string>& zeilen, std::int32_t art) {
        Punkte(zeilen);
        c.teil.objektauswahl.Beobachtungsart = art;
        ASSERT_TRUE(Lies_Beobachtungen(c));
    }
    void Ergebnisse(const std::vector<std::string>& zeilen, std::int32_t darstellungsart) {
        Punkte(zeilen);
        c.teil.objektauswahl.Darstellungsart = darstellungsart;
        Setze_Darstellungsart(c);
        ASSERT_TRUE(Lies_Ergebnisvektoren(c));
    }

private:
    int nummer_ = 0;
};

// ---------------------------------------------------------- one-line cases

struct Punktfall {
    const char* name;
    std::string zeile;
    std::size_t anzahl;  // point rows
    double R = 0;
    const char* bezeichnung = "";
    std::int32_t kennung = 0;
    std::int32_t signatur1 = 0;
    double offset_rechts = 0;
};

TEST_F(Lesen, PunktsignaturZeilen) {
    using namespace std::string_literals;
    const Punktfall faelle[] = {
        {"ganz", "PUNKTSIGNATUR 1 2 3 4 1 A1 10 20", 1, 1, "A1", 1, 3, 10},
        {"klein geschrieben", "punktsignatur 1 2 3 4 1 A1", 1, 1, "A1", 1, 3},
        {"abgekuerzt", "P 1 2 3 4 0 A1", 1, 1, "A1", -1, 3},
        {"zu lang", "PUNKTSIGNATUREN 1 2 3 4 1 A1", 0},
        {"fuenf Felder", "PUNKTSIGNATUR 1 2 3 4", 0},
        {"ohne Bezeichnung", "PUNKTSIGNATUR 1 2 3 4 1", 1, 1, "", 1, 3},
        {"Dezimalkomma", "PUNKTSIGNATUR 1,5 2 3 4 1 A1", 1, 1.5, "A1", 1, 3},
        {"Bezeichnung mit Blanks", "PUNKTSIGNATUR 1 2 3 4 1 \"TP 1/2\" 10 20", 1, 1, "TP 1/2", 1, 3, 10},
        {"Offset ohne Feld 9", "PUNKTSIGNATUR 1 2 3 4 1 A1 10", 1, 1, "A1", 1, 3, 0},
        // A line with a NUL byte is damaged, whatever else it holds.
        {"NUL trennt", "PUNKTSIGNATUR\0"s "1 2 3 4 1 A1", 0},
        {"Tab trennt nicht", "PUNKTSIGNATUR\t1 2 3 4 1 A1", 0},
        {"Anfuehrung am Zeilenende", "PUNKTSIGNATUR 1 2 3 4 1 \"", 1, 1, "", 1, 3},
        {"offene Anfuehrung", "PUNKTSIGNATUR 1 2 3 4 1 \"TP 5 10 20", 1, 1, "TP 5 10 20", 1, 3, 0},
        {"Kennung 2", "PUNKTSIGNATUR 1 2 3 4 2 A1", 1, 1, "A1", 0, 3},
        {"Signatur ausserhalb", "PUNKTSIGNATUR 1 2 12 4 1 A1", 1, 1, "A1", 1, 0},
        {"Blanks vorn", "    P 1 2 3 4 1 A1", 1, 1, "A1", 1, 3},
        {"Signatur 2,5 halb auf gerade", "PUNKTSIGNATUR 1 2 2,5 4 1 A1", 1, 1, "A1", 1, 2},
        {"NUL in Bezeichnung", "PUNKTSIGNATUR 1 2 3 4 1 \"\0TP\0" "1\0\" 10"s, 0},
    };
    for (const Punktfall& f : faelle) {
        SCOPED_TRACE(f.name);
        // (a file whose first line holds a NUL byte is no Graphikdatei at all)
        Punkte({"Titel2 Punkte", f.zeile});
        ASSERT_EQ(c.teil.Anzahl_Punkte(), f.anzahl);
        if (f.anzahl == 0) continue;
        const Punkt& p = c.teil.punkte[1];
        EXPECT_EQ(p.Punkt_R, f.R);
        EXPECT_EQ(p.Punkt_H, 2.0);
        EXPECT_EQ(p.Punkt_Bezeichnung, f.bezeichnung);
        EXPECT_EQ(p.Punkt_Kennung, f.kennung);
        EXPECT_EQ(p.Punkt_Signatur1, f.signatur1);
        EXPECT_EQ(p.Punkt_Offset_Rechts, f.offset_rechts);
    }
}

TEST_F(Lesen, ZweiZeilenAmSelbenOrtSindEinPunkt) {
    Punkte({"PUNKTSIGNATUR 1 2 3 4 1 A1 10 20", "PUNKTSIGNATUR 1.0 2,0 12 5 7 B2", "PUNKTSIGNATUR 1 3 1 1 1 C"});
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 2u);
    const Punkt& p = c.teil.punkte[1];
    EXPECT_EQ(p.Punkt_Bezeichnung, "B2");   // label always
    EXPECT_EQ(p.Punkt_Signatur1, 3);         // 12 is out of range
    EXPECT_EQ(p.Punkt_Signatur2, 5);
    EXPECT_EQ(p.Punkt_Kennung, 1);           // flag 7 leaves it
    EXPECT_EQ(p.Punkt_Offset_Rechts, 10.0);  // no field 9: offsets stay
    EXPECT_EQ(c.teil.Anzahl_Signaturpunkte, 2u);
}

// Which keyword one token stands for depends on the reader.
TEST_F(Lesen, AbkuerzungenJeLeser) {
    // N: a part for the first pass, NÄCHSTEEPOCHE for the maxima pass.
    Datei({"LAGE 1 2 3 4 1 x", "N 0 4 y", "N"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    EXPECT_EQ(c.netz.Anzahl_Netzteile(), 2u);
    EXPECT_EQ(c.netz.netzteile[1].Netzteil_Name, "0 4 y");
    EXPECT_EQ(c.netz.netzteile[2].Netzteil_Name, "");
    ASSERT_TRUE(Ermittle_Maxima(c));
    EXPECT_DOUBLE_EQ(c.netz.maxima.Maximum_AP_Wert[1], std::hypot(3.0, 8.0));
    EXPECT_EQ(c.netz.maxima.Maximum_AP_Text[1], "y");

    // O: OBJEKTE for the point reader, ORIENTIERUNGSRICHTUNG for plan observations.
    Linien({"O 0 0 0 0 0 0 0 1 0 1 0 1 1", "O 0 0 10 10 Ziel"}, 1);
    EXPECT_EQ(c.teil.objektauswahl.Mit_Punktbezeichnungen, 0);
    // The OBJEKTE line as a plan record runs from 0 0 to 0 0: one point, skipped.
    ASSERT_EQ(c.linien.Anzahl_Linien(), 1u);
    EXPECT_EQ(c.linien.linien[1].Linie_Strecke, 10);
    EXPECT_EQ(c.linien.linien[1].Linie_Fernziel, "Ziel");
    EXPECT_EQ(c.linien.linien[1].Linie_Schluessel, " 0000000.00 0000000.00 0000010.00 0000010.00");

    // GPS is GPS-STRECKE for plan observations; H is HÖHENUNTERSCHIED for heights.
    Linien({"GPS 0 0 5 5 0.7 1 2", "H 0 0 5 5 0.6"}, 1);
    ASSERT_EQ(c.linien.Anzahl_Linien(), 1u);
    EXPECT_EQ(c.linien.linien[1].Linie_Strecke, 2);
    Linien({"GPS 0 0 5 5 0.7 1 2", "H 0 0 5 5 0.6", "h\xF6 5 5 0 0 0.9"}, 2);
    ASSERT_EQ(c.linien.Anzahl_Linien(), 1u);
    EXPECT_EQ(c.linien.linien[1].Linie_Strecke, 1);
    EXPECT_EQ(c.linien.linien[1].Linie_EV_Strecke, 0.6);  // "hö" is HÖHENUNTERSCHIED too

    // T is TITEL2, NU is NUMBEZOFFSET, M is MAßSTABGRUNDRISS, "Maßstabv" MAßSTABVEKTOREN.
    Datei({"T Zwei", "TITEL3 Drei", "NU 3512 1 2", "M 500", "Ma\xDFstabv 4 4 4 4 4 4", "TITEL4"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    ASSERT_TRUE(Lies_Punkte(c));
    EXPECT_EQ(c.titelzeilen[2].getTitelText(), "Zwei");
    EXPECT_EQ(c.titelzeilen[3].getTitelText(), "Drei");
    ASSERT_EQ(c.teil.numbezoffsets.Anzahl(), 1u);
    EXPECT_EQ(c.teil.numbezoffsets[1].Numbezoffset_Name, "3512");
    EXPECT_DOUBLE_EQ(c.netz.plotblock.Grundrissfaktor, 1.0 / 500);
    EXPECT_DOUBLE_EQ(c.einstellungen.Vektormassstab[6], 0.25);
    // MASSSTABGRUNDRISS with "SS" is not MAßSTABGRUNDRISS.
    Datei({"MASSSTABGRUNDRISS 500"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    EXPECT_EQ(c.netz.plotblock.Grundrissfaktor, -99);
}

// Title lines 2 to 4: the rest of the line, trimmed; a line without text
// after the keyword and its following character leaves the title alone.
TEST_F(Lesen, TitelZeilen) {
    Punkte({"TITEL4  vier  ", "TITEL4", "TITEL4 ", "titel3   drei", "Titel2 \"zwei\" bleibt"});
    EXPECT_EQ(c.titelzeilen[2].getTitelText(), "\"zwei\" bleibt");
    EXPECT_EQ(c.titelzeilen[3].getTitelText(), "drei");
    EXPECT_EQ(c.titelzeilen[4].getTitelText(), "vier");
}

// ------------------------------------------------------- MAßSTABGRUNDRISS

struct Grundrissfall {
    const char* zeile;
    double faktor;
    std::int32_t ausrichtung, heftrand, legende;
    bool automatisch;
    std::int32_t rechts, hoch;
    double R, H;
};

TEST_F(Lesen, MassstabgrundrissZeilen) {
    const Grundrissfall faelle[] = {
        {"Ma\xDFstabGrundriss 2500", 1.0 / 2500, -99, 2, 4, true, 0, 0, 0, 0},
        {"Ma\xDFstabGrundriss 0.5", -99, -99, 2, 4, true, 1, 1, 0, 0},
        {"Ma\xDFstabGrundriss", -99, -99, 2, 4, true, 1, 1, 0, 0},
        {"Ma\xDFstabGrundriss 2500 4512000 5712000 6 1 2 3", 1.0 / 2500, 2, 1, 4, false, 2, 3, 4512000, 5712000},
        {"Ma\xDFstabGrundriss 2500 1 2 22", 1.0 / 2500, 2, 1, 1, true, 0, 0, 1, 2},
        {"Ma\xDFstabGrundriss 2500 1 2 1", 1.0 / 2500, 1, 0, 4, true, 0, 0, 1, 2},
        {"Ma\xDFstabGrundriss 2500 1 2 3 1 5 5", 1.0 / 2500, -99, 2, 4, true, 0, 0, 0, 0},
        {"Ma\xDFstabGrundriss 2500 1 2 -2", 1.0 / 2500, -99, 2, 4, true, 0, 0, 0, 0},
        {"Ma\xDFstabGrundriss 1000 1 2 14", 1.0 / 1000, 2, 2, 4, true, 0, 0, 1, 2},
        {"Ma\xDFstabGrundriss 1000 1 2 66", 1.0 / 1000, 2, 0, 4, true, 0, 0, 1, 2},
        {"Ma\xDFstabGrundriss 1000,5 1,5 2 2,5 1 3", 1.0 / 1000.5, 2, 0, 4, false, 3, 0, 1.5, 2},
        {"Ma\xDFstabGrundriss 1000 1 2 1 2 3 4", 1.0 / 1000, 1, 0, 4, true, 0, 0, 1, 2},
    };
    for (const Grundrissfall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        c.netz.plotblock.Blaetter_Rechts = 1;
        c.netz.plotblock.Blaetter_Hoch = 1;
        Datei({f.zeile});
        ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
        const Plotblock& b = c.netz.plotblock;
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, f.faktor);
        EXPECT_EQ(b.Ausrichtung, f.ausrichtung);
        EXPECT_EQ(b.Heftrand, f.heftrand);
        EXPECT_EQ(b.Legendenposition, f.legende);
        EXPECT_EQ(b.Blatt_Auto, f.automatisch);
        EXPECT_EQ(b.Blaetter_Rechts, f.rechts);
        EXPECT_EQ(b.Blaetter_Hoch, f.hoch);
        EXPECT_EQ(b.Plotternull_R, f.R);
        EXPECT_EQ(b.Plotternull_H, f.H);
        EXPECT_EQ(c.netz.plotblock_alt.Heftrand_alt, f.heftrand);
    }
}

// "kein Heftrand" is 0 in the model and in the file, so it survives a write
// and a new reading.
TEST_F(Lesen, KeinHeftrandUeberlebtSchreibenUndLesen) {
    for (std::int32_t heftrand : {0, 1, 2}) {
        for (std::int32_t legende : {1, 2, 3, 4}) {
            Plotblock b;
            b.Grundrissfaktor = 1.0 / 5000;
            b.Ausrichtung = 1;
            b.Heftrand = heftrand;
            b.Legendenposition = legende;
            b.Blatt_Auto = false;
            b.Blaetter_Rechts = 3;
            b.Blaetter_Hoch = 2;
            b.Plotternull_R = 4512000.25;
            b.Plotternull_H = 5712000.5;
            Datei({*Zeile_MassstabGrundriss(b)});
            ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
            EXPECT_EQ(c.netz.plotblock, b) << heftrand << " " << legende;
        }
    }
}

TEST_F(Lesen, NetzteileVektormassstaebeUndTitel1) {
    c.titelzeilen[1].setTitelText("/pfad/ka.dat");
    Datei({"Ma\xDFstabGrundriss 777", "VERFAHRENLEGENDE", "MA\xDFSTABVEKTOREN 1 2 3 4 5",
           "NETZTEIL  A ", "MA\xDFSTABGRUNDRISS 2000", "NETZTEIL B", "NETZTEIL A", "Ma\xDFstabGrundriss 3000 0 0 2"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    EXPECT_EQ(c.titelzeilen[1].getTitelText(), "/pfad/ka.dat");  // nothing after the keyword
    for (int art = 1; art <= 6; ++art) EXPECT_EQ(c.einstellungen.Vektormassstab[art], 0.5);  // five values only
    ASSERT_EQ(c.netz.Anzahl_Netzteile(), 3u);
    EXPECT_EQ(c.netz.netzteile[1].Netzteil_Name, "A");
    EXPECT_DOUBLE_EQ(c.netz.netzteile[1].Netzteil_Grundrissfaktor, 1.0 / 2000);
    EXPECT_EQ(c.netz.netzteile[2].Netzteil_Grundrissfaktor, -99);  // entry defaults
    EXPECT_EQ(c.netz.netzteile[2].Netzteil_Blaetter_Rechts, 1);
    EXPECT_EQ(c.netz.netzteile[3].Netzteil_Ausrichtung, 2);
    // The line before the first part leaves no trace: part 1's entry is the block.
    EXPECT_DOUBLE_EQ(c.netz.plotblock.Grundrissfaktor, 1.0 / 2000);
}

TEST_F(Lesen, DateinamenUndGesicherteEinstellungen) {
    c.programm.Graphikdatei_Pfad = "/x/ka1.dat";
    const std::tuple<std::size_t, const char*, const char*> folgen[] = {
        {0, "", "/x/ka1.dat_1"}, {1, "_1", "/x/ka1.dat_2"}, {2, "_2", "/x/ka1.dat_1"}, {3, "_3", ""}};
    for (const auto& [kopie, suffix, naechster] : folgen) {
        Offene_Graphikdatei_Testzugang::Setze_Kopie_in_Gebrauch(c.programm.Oeffnung, kopie);
        EXPECT_EQ(Graphikdatei_Suffix(c.programm), suffix);
        EXPECT_EQ(Aktueller_Dateiname(c), std::string("/x/ka1.dat") + suffix);
        EXPECT_EQ(Naechster_Dateiname(c), naechster);
    }
    Plotblock& b = c.netz.plotblock;
    b.Grundrissfaktor = 0.001;
    b.Heftrand = 0;
    Sichere_Ploteinstellungen(c, 2);
    b.Grundrissfaktor = 0.002;
    b.Heftrand = 1;
    b.Plotternull_R = 77;
    Sichere_Ploteinstellungen(c, 4);
    EXPECT_EQ(b.Grundrissfaktor, 0.002);
    Sichere_Ploteinstellungen(c, 3);
    EXPECT_EQ(b.Grundrissfaktor, 0.001);
    EXPECT_EQ(b.Heftrand, 0);
    EXPECT_EQ(b.Plotternull_R, 77);  // the origin has no saved copy
}

// ------------------------------------------------------------ OBJEKTE

TEST_F(Lesen, ObjekteZeilen) {
    struct Fall {
        const char* zeile;
        Objektauswahl erwartet;
    };
    Objektauswahl standard;
    Setze_Objektauswahl_Standard(c);
    standard = c.teil.objektauswahl;
    const auto mit = [&standard](auto aendern) {
        Objektauswahl a = standard;
        aendern(a);
        return a;
    };
    const Fall faelle[] = {
        {"OBJEKTE 0 0 1 1 0 0 0 2 1 2 0 1", standard},  // 13 fields: nothing
        {"OBJEKTE 0 0 1 1 0 0 0 2 1 2 2 1 1", mit([](Objektauswahl& a) {
             a = Objektauswahl{0, 0, 1, true, 0, 0, 0, 2, true, 2, 2, 4, 2, -99, false, 1, 0};
         })},
        {"OBJEKTE 1 1 9 0 6 3 8 4 2 4 4 6 3", mit([](Objektauswahl&) {})},  // all out of range
        {"OBJEKTE 1 1 7 0 1 1 3 1 0 3 1 2 2 -99", mit([](Objektauswahl& a) {
             a.Darstellungsart = 7;
             a.Lageart = 3;
             a.Testgroesse = 3;
             a.Bezugssystem = 1;
             a.Bezug_Ellipsoid = 1;
             a.Bezug_Abbildung = 1;
         })},
        {"OBJEKTE 1 1 1,6 0 1 1 3 1 0 1 0 3 2 33 1", mit([](Objektauswahl& a) {
             a.Darstellungsart = 1;  // "1,6" reads 1: a comma ends the number here
             a.Lageart = 1;
             a.Bezugssystem = 0;
             a.Bezug_Ellipsoid = 3;
             a.Bezug_Abbildung = 2;
             a.Meridianstreifen = 33;
             a.Mit_Epochenbezeichnungen = true;
         })},
        {"OBJEKTE 1 1 0", standard},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        c.teil.objektauswahl = Objektauswahl{};  // ellipsoid and projection of the case before
        Punkte({f.zeile});
        EXPECT_EQ(c.teil.objektauswahl, f.erwartet);
    }
}

// A line written for a part without points or lines (Bezugssystem -99) reads
// back with the same switches.
TEST_F(Lesen, ObjekteRundreise) {
    Objektauswahl a{0, 1, 6, true, 4, 2, 7, 3, true, 2, -99, 5, 2, -99, true, 2, 2};
    Datei({Zeile_Objekte(a)});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    c.teil.objektauswahl = Objektauswahl{};
    c.teil.objektauswahl.Bezug_Ellipsoid = 5;  // a line with -99 keeps ellipsoid and projection
    c.teil.objektauswahl.Bezug_Abbildung = 2;
    ASSERT_TRUE(Lies_Punkte(c));
    EXPECT_EQ(c.teil.objektauswahl, a);
}

TEST_F(Lesen, NumbezoffsetZeilen) {
    using namespace std::string_literals;
    // A quoted name is trimmed and a NUL in it is a blank, as the write-back
    // writes it: " 3512\0NW " is the name of "3512 NW".
    Punkte({"NUMBEZOFFSET L 5508 1 2", "NUMBEZOFFSET l 5508 3 4", "NUMBEZOFFSET C 12 1", "NUMBEZOFFSET",
            "NUMBEZOFFSET \" 3512\0NW \" 5 6"s, "NUMBEZOFFSET L 5508 7 8", "NUMBEZOFFSET 4512 9",
            "NUMBEZOFFSET \"3512 NW\" 5 7"});
    const Numbezoffsettabelle& t = c.teil.numbezoffsets;
    ASSERT_EQ(t.Anzahl(), 3u);
    EXPECT_EQ(t[3].Numbezoffset_H, 7.0);
    EXPECT_EQ(t[1].Numbezoffset_Name, "L 5508");
    EXPECT_EQ(t[1].Numbezoffset_R, 7.0);  // updated by the later line
    EXPECT_EQ(t[1].Numbezoffset_H, 8.0);
    EXPECT_EQ(t[2].Numbezoffset_Name, "l");
    EXPECT_EQ(t[2].Numbezoffset_R, 5508.0);
    EXPECT_EQ(t[2].Numbezoffset_H, 3.0);
    EXPECT_EQ(t[3].Numbezoffset_Name, "3512 NW");

    // The lookup takes the last entry of a name, as the label drag appends.
    c.teil.numbezoffsets.anfuegen({"l", 11, 12});
    std::size_t index = 99;
    double R = -1, H = -2;
    Suche_Beschriftungsoffset(c, "l", index, R, H);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(R, 11.0);
    Suche_Beschriftungsoffset(c, "L", index, R, H);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(R, 11.0);  // unchanged when nothing matches
    EXPECT_EQ(H, 12.0);
}

TEST_F(Lesen, DarstellungsartUndPunktklasse) {
    const std::int32_t lage[] = {0, 1, 0, 1, 2, 0, 2, 3, 0};
    const std::int32_t hoehe[] = {0, 0, 1, 1, 0, 2, 2, 0, 3};
    for (std::int32_t art = 0; art <= 8; ++art) {
        c.teil.objektauswahl.Darstellungsart = art;
        Setze_Darstellungsart(c);
        EXPECT_EQ(c.teil.objektauswahl.Lageart, lage[art]) << art;
        EXPECT_EQ(c.teil.objektauswahl.Hoehenart, hoehe[art]) << art;
    }
    c.teil.objektauswahl.Darstellungsart = 9;
    Setze_Darstellungsart(c);
    EXPECT_EQ(c.teil.objektauswahl.Lageart, 0);
    EXPECT_EQ(c.teil.objektauswahl.Hoehenart, 3);

    const struct {
        std::int32_t s1, s2, klasse;
    } klassen[] = {{0, 0, 0}, {0, 9, 0}, {1, 0, 1}, {1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {2, 0, 3}, {9, 1, 3}};
    for (const auto& f : klassen) EXPECT_EQ(Bestimme_Punktklasse(f.s1, f.s2), f.klasse) << f.s1 << f.s2;
}

// ------------------------------------------------------------ sections

TEST_F(Lesen, AbschnitteNachName) {
    Datei({"PUNKTSIGNATUR 9 9 0 0 1 vorher", "NETZTEIL Nord", "PUNKTSIGNATUR 1 1 0 0 1 n1", "NETZTEIL nord",
           "PUNKTSIGNATUR 2 2 0 0 1 klein", "NETZTEIL S\xFC" "d", "PUNKTSIGNATUR 3 3 0 0 1 s1", "Netz Nord ",
           "PUNKTSIGNATUR 4 4 0 0 1 n2", "NETZTEILE Nord", "PUNKTSIGNATUR 5 5 0 0 1 n3"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    ASSERT_EQ(c.netz.Anzahl_Netzteile(), 4u);
    ASSERT_TRUE(Lies_Punkte(c));
    // Both sections named "Nord", not "nord"; NETZTEILE is no part line.
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 3u);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Bezeichnung, "n1");
    EXPECT_EQ(c.teil.punkte[2].Punkt_Bezeichnung, "n2");
    EXPECT_EQ(c.teil.punkte[3].Punkt_Bezeichnung, "n3");
    c.netz.Aktuelles_Netzteil = 3;
    ASSERT_TRUE(Lies_Punkte(c));
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 1u);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Bezeichnung, "s1");

    // Without parts every line counts.
    Punkte({"PUNKTSIGNATUR 9 9 0 0 1 a", "TITEL2 zwei", "PUNKTSIGNATUR 8 8 0 0 1 b"});
    EXPECT_EQ(c.netz.Aktuelles_Netzteil, 0u);
    EXPECT_EQ(c.teil.Anzahl_Punkte(), 2u);
    EXPECT_EQ(c.titelzeilen[2].getTitelText(), "zwei");
}

TEST_F(Lesen, Zeilenenden) {
    for (const char* ende : {"\r\n", "\n", "\r"}) {
        const std::string pfad = testing::TempDir() + "ka_zeilenenden.dat";
        {
            std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
            f << "NETZTEIL A" << ende << "PUNKTSIGNATUR 1 1 0 0 1 x" << ende << "NETZTEIL B" << ende
              << "PUNKTSIGNATUR 2 2 0 0 1 y";  // no line end at the end
        }
        c.programm.Graphikdatei_Pfad = pfad;
        c.graphikpuffer.Vergiss();
        ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
        ASSERT_EQ(c.netz.Anzahl_Netzteile(), 2u);
        EXPECT_EQ(c.netz.netzteile[2].Netzteil_Name, "B");
        c.netz.Aktuelles_Netzteil = 2;
        ASSERT_TRUE(Lies_Punkte(c));
        ASSERT_EQ(c.teil.Anzahl_Punkte(), 1u);
        EXPECT_EQ(c.teil.punkte[1].Punkt_Bezeichnung, "y");
    }
}

// A file held in memory reads as that file would, touching no disk; another
// path reads its file, and after Vergiss the held path is no file at all.
TEST_F(Lesen, InhaltImSpeicher) {
    const std::string gehalten = testing::TempDir() + "ka_nur_im_speicher.dat";
    c.programm.Graphikdatei_Pfad = gehalten;
    c.graphikpuffer.Halte_Inhalt(gehalten, "NETZTEIL A\r\nPUNKTSIGNATUR 1 1 0 0 1 x\nNETZTEIL B\rPUNKTSIGNATUR 2 2 0 0 1 y");
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    ASSERT_EQ(c.netz.Anzahl_Netzteile(), 2u);
    c.netz.Aktuelles_Netzteil = 2;
    ASSERT_TRUE(Lies_Punkte(c));
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 1u);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Bezeichnung, "y");
    EXPECT_FALSE(Datei_vorhanden(gehalten));

    Datei({"NETZTEIL C"});
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    EXPECT_EQ(c.netz.netzteile[1].Netzteil_Name, "C");

    c.programm.Graphikdatei_Pfad = gehalten;
    c.graphikpuffer.Vergiss();
    EXPECT_FALSE(Lies_Netzteile_und_Massstaebe(c));
    EXPECT_EQ(c.netz.Anzahl_Netzteile(), 0u);
}

// ------------------------------------------------------------ lines

TEST_F(Lesen, LinienRegeln) {
    Linien({"PUNKTSIGNATUR 0 0 1 2 1 A", "PUNKTSIGNATUR 100 0 0 0 1 B",
            "DISTANZ 0 0 100 0 0.4 9 9",        // EV below 0.5: only the EV
            "DISTANZ 0 0 100 0 0.5 1 2",        // EV equal to the threshold counts
            "RICHTUNG 100 0 0 0 0.9 3",         // backward, no EP
            "ORIENTIERUNGSRICHTUNG 0 0 100 0 X",  // the line carries observations
            "ORIENTIERUNGSRICHTUNG 0 0 0 100 Y", "ORIENTIERUNGSRICHTUNG 0 0 0 100 Z",
            "RICHTUNG 0 0 0 100 0.7",           // on an orientation line
            "ORIENTIERUNGSRICHTUNG 100 100 0 0",  // without a name: no label
            "DISTANZ 0 0 0.004 0.001 0.9",      // one point after rounding: skipped
            "GPS-STRECKE 100 0 0 0 0.6", "DISTANZ 100 0 0 0"},
           1);
    const Linienmodell& lm = c.linien;
    ASSERT_EQ(lm.Anzahl_Linien(), 3u);
    const Linie& l = lm.linien[1];
    EXPECT_EQ(l.Linie_Strecke, 1);  // DISTANZ after GPS-STRECKE: kind 1
    EXPECT_EQ(l.Linie_EV_Strecke, 0.4);
    EXPECT_EQ(l.Linie_NV_Strecke, 1.0);
    EXPECT_EQ(l.Linie_EP_Strecke, 2.0);
    EXPECT_EQ(l.Linie_Richtung_Rueck, 11);
    EXPECT_EQ(l.Linie_EV_Rueck, 0.9);
    EXPECT_EQ(l.Linie_NV_Rueck, 3.0);
    EXPECT_EQ(l.Linie_EP_Rueck, -99);
    EXPECT_EQ(l.Linie_Klasse_Anfang, 2);
    EXPECT_EQ(l.Linie_Klasse_Ende, 0);
    EXPECT_EQ(lm.linien[2].Linie_Strecke, 10);
    EXPECT_EQ(lm.linien[2].Linie_Fernziel, "Y");
    EXPECT_EQ(lm.linien[2].Linie_Richtung_Hin, 0);
    EXPECT_EQ(lm.linien[3].Linie_Strecke, 10);
    EXPECT_EQ(lm.linien[3].Linie_Fernziel, "");
    EXPECT_EQ(lm.Anzahl_Fernziellabels, 1u);

    c.teil.objektauswahl.Beobachtungsart = 0;
    c.programm.Graphikdatei_Pfad = "/nicht/da.dat";
    EXPECT_TRUE(Lies_Beobachtungen(c));
    EXPECT_EQ(c.linien.Anzahl_Linien(), 0u);
    EXPECT_EQ(c.linien.Anzahl_Fernziellabels, 0u);
}

TEST_F(Lesen, GpsRaumvektoren) {
    Linien({"GPS-RAUMVEKTOR 200 0 100 0 1 2 3 4 5 6 7 8 9",  // east to west: exchanged
            "GPS-RAUMVEKTOR 100 0 200 0 0.6 0 0 0.3 9 9 0.8 9 0",
            "GPS-RAUMVEKTOR 5 1 5 9 0.6 1 1 0.6 1 1 0.6 1",  // 13 fields: no test values
            "GPS-RAUMVEKTOR 5 9 5 1 0.7 2 2 0.7 2 2 0.7 2 2", "DISTANZ 5 1 5 9 0.1"},
           3);
    ASSERT_EQ(c.linien.Anzahl_Linien(), 2u);
    const Linie& l = c.linien.linien[1];
    EXPECT_EQ(l.Linie_Schluessel, " 0000100.00 0000000.00 0000200.00 0000000.00");
    EXPECT_EQ(l.Linie_Richtung_Hin, 11);
    EXPECT_EQ(l.Linie_Strecke, 2);
    EXPECT_EQ(l.Linie_Richtung_Rueck, 11);
    EXPECT_EQ(l.Linie_EV_Hin, 0.6);
    EXPECT_EQ(l.Linie_NV_Hin, 2.0);
    EXPECT_EQ(l.Linie_EP_Hin, 3.0);
    EXPECT_EQ(l.Linie_EV_Strecke, 0.3);
    EXPECT_EQ(l.Linie_NV_Strecke, 5.0);
    EXPECT_EQ(l.Linie_EV_Rueck, 0.8);
    EXPECT_EQ(l.Linie_EP_Rueck, 9.0);
    // Equal eastings keep the record's order: the second record names the
    // row backwards, and its triples still keep their slots.
    const Linie& g = c.linien.linien[2];
    EXPECT_EQ(g.Linie_Schluessel, " 0000005.00 0000001.00 0000005.00 0000009.00");
    EXPECT_EQ(g.Linie_EV_Hin, 0.7);
    EXPECT_EQ(g.Linie_NV_Rueck, 2.0);
}

TEST_F(Lesen, HoehenbeobachtungenNurBeiArt2) {
    Linien({"ZENITWINKEL 0 0 10 0 0.8 1 1", "ZENITWINKEL 10 0 0 0 0.8 2 2", "DISTANZ 0 0 10 0 0.8",
            "GPS-H\xD6HENUNTERSCHIED 10 0 0 0 0.9"},
           2);
    ASSERT_EQ(c.linien.Anzahl_Linien(), 1u);
    EXPECT_EQ(c.linien.linien[1].Linie_Richtung_Hin, 11);
    EXPECT_EQ(c.linien.linien[1].Linie_Richtung_Rueck, 11);
    EXPECT_EQ(c.linien.linien[1].Linie_Strecke, 2);
}

// A coordinate too wide for the 11 columns widens all four fields of its key
// alike: the key stays unique and reads back the same.
TEST_F(Lesen, SchluesselBreiterAlsElfSpalten) {
    EXPECT_EQ(Linienschluessel(4512345.678, 5712345.001, -1234567.5, 0.004),
              " 4512345.68 5712345.00-1234567.50 0000000.00");
    const std::string breit = Linienschluessel(1234567890.5, 2, 3, -98765432.25);
    EXPECT_EQ(breit, "1234567890.50   0000002.00   0000003.00 -98765432.25");
    const auto xy = Linienschluessel_Koordinaten(breit);
    EXPECT_EQ(xy[0], 1234567890.5);
    EXPECT_EQ(xy[1], 2.0);
    EXPECT_EQ(xy[2], 3.0);
    EXPECT_EQ(xy[3], -98765432.25);

    // Read from the file, coordinates of up to 1e9 m widen their key; one
    // beyond that is a damaged record and gives no line.
    Linien({"DISTANZ 123456789.5 2 3 4 0.6", "DISTANZ 123456789.51 2 3 4 0.7", "RICHTUNG 3 4 123456789.5 2 0.8",
            "DISTANZ 999999999.5 0 0 0 0.9", "DISTANZ 1e300 0 0 0", "DISTANZ 1e300 0 0 0 0.9"},
           1);
    ASSERT_EQ(c.linien.Anzahl_Linien(), 3u);
    EXPECT_EQ(c.linien.linien[1].Linie_Richtung_Rueck, 11);
    EXPECT_EQ(c.linien.linien[1].Linie_EV_Strecke, 0.6);
    EXPECT_EQ(c.linien.linien[2].Linie_EV_Strecke, 0.7);
    EXPECT_EQ(c.linien.linien[3].Linie_EV_Strecke, 0.9);
    EXPECT_EQ(Linienschluessel_Koordinaten(c.linien.linien[3].Linie_Schluessel)[0], 999999999.5);
}

TEST(Linienschluessel, FeldWieFormatiereZahl) {
    std::mt19937_64 zufall(42);
    std::uniform_real_distribution<double> gross(-1e9, 1e9);
    std::uniform_int_distribution<long long> cent(-999999999, 999999999);
    std::vector<double> werte{0.0, -0.0, 0.005, -0.005, 0.004999, 2.675, 3512250.125, 3512250.135, 99999999.995,
                              -9999999.995, 1e14, 9.99999999999999e14, 1e15, 1e300, -1e-300};
    for (int i = 0; i < 20000; ++i) {
        werte.push_back(gross(zufall));
        werte.push_back(static_cast<double>(cent(zufall)) / 1000.0);  // thousandths: halves abound
    }
    for (double x : werte) {
        EXPECT_EQ(Linienschluessel_Feld(x), std::string(Trimme(Formatiere_Zahl(x, "#0000000.00", " ")))) << x;
    }
}

TEST(Feldzahl, WieZahlwert) {
    for (const char* t : {"0", "-0", "12", "+12", "-12.5", "12,5", "1,25", ".5", "5.", ",5", "-", "+", "", "1.2.3",
                          "1,2,3", "1.234,5", "1e5", "1D2", "&H1F", "12abc", "007", "4512345.678",
                          "99999999999999999999999999999999999999999", "0.1000000000000000055511151231257827",
                          "1234567890123456789012345678901234567890.5"}) {
        EXPECT_EQ(Feldzeile::Feldzahl(t), Zahlwert(t)) << t;
    }
}

// Whether Zahlwert takes the whole field as its number: the plain decimals
// that nearly every field holds, and the rest of its grammar.
TEST(Ist_Zahl_als_Ganzes, WieZahlwertDasFeldLiest) {
    const struct {
        const char* text;
        bool ganz;
    } faelle[] = {
        {"0", true},       {"-12.5", true},   {"+12", true},     {"12,5", true},     {".5", true},
        {",5", true},      {"5.", true},      {"-,5", true},     {"4512345.678", true},
        {"1e5", true},     {"1D-2", true},    {" 1 2 ", true},   {"1 ,5", true},     {"1.234,5", false},
        {"", false},       {"-", false},      {"+", false},      {".", false},       {",", false},
        {"1.2.3", false},  {"1,2,3", false},  {"1,5.", false},   {"12abc", false},   {"12E", false},
        {"&H1F", false},   {"0x10", false},   {"--1", false},    {"1-", false},      {"5..", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(Ist_Zahl_als_Ganzes(f.text), f.ganz) << '"' << f.text << '"';
}

// A key reads back as Zahlwert reads each of its four fields, whatever the
// fields hold.
TEST(Linienschluessel_Koordinaten, JedesFeldWieZahlwert) {
    for (const std::string& s : {Linienschluessel(4487003.06, 5621043.82, 4487259.53, 5621056.03),
                                Linienschluessel(-12.5, 0.01, 0, -0.0), Linienschluessel(1e-3, 2.675, 1.005, 0.015),
                                Linienschluessel(0.07, 99999999.99, 123456789012.34, 1.1),
                                // more hundredths than a double holds exactly
                                std::string("  237396884642372.18                1.00                2.00               -3.00"),
                                std::string(" 4487003.0X 5621043.82 4487259.53 5621056,03"),
                                std::string("  1 5 2 &H1F  1e3 ,5   -    "), std::string("1.5 2.5 3.5 4.5 ")}) {
        ASSERT_EQ(s.size() % 4, 0u) << s;
        const std::size_t b = s.size() / 4;
        const auto k = Linienschluessel_Koordinaten(s);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(k[i], Zahlwert(s.substr(i * b, b))) << "'" << s << "' " << i;
    }
    for (const char* s : {"", "abc", "1 2 3 4 5"}) {
        EXPECT_EQ(Linienschluessel_Koordinaten(s), (std::array<double, 4>{0, 0, 0, 0})) << s;
    }
}

// ------------------------------------------------------------ results

TEST_F(Lesen, ErgebnisRegeln) {
    const std::vector<std::string> datei{
        "PUNKTSIGNATUR 1 1 1 0 1 P",
        "N\xC4" "CHSTEEPOCHE 1 1 vorher",          // before any change: ignored
        "LAGE\xC4NDERUNG 1 1 1 2",                 // no flag: -1
        "H\xD6HEN\xC4NDERUNG 5 5 2 1 h",
        "N\xC4" "CHSTEEPOCHE 3 x",                 // continues the height change
        "LAGERESTKLAFFUNGEN 1 1 0.1 0.2 2",        // flag 2: values, state unchanged
        "LAGERESTKLAFFUNGEN 7 7 0.1 0.2 1 0.2 1",  // flag 1, 9 fields: no test values
        "LAGERESTKLAFFUNGEN 8 8 1 1 1 0.8 1 0.9 2 0.1",
        "LAGERESTKLAFFUNGEN 8 8 2 2 1 0.6 3 0.95 1",  // second at the same point
        "LAGEFEHLERELLIPSE 9 9 1 2",                   // short: a row, nothing on it
        "H\xD6HENFEHLER 1 1"};
    Ergebnisse(datei, 1);
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 2u);
    EXPECT_EQ(c.teil.punkte[2].Punkt_Lagezustand, -1);
    EXPECT_EQ(c.teil.punkte[2].Punkt_Wert2, 2.0);

    Ergebnisse(datei, 3);  // the position chain ends at the height change
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 4u);
    EXPECT_EQ(c.teil.punkte[3].Punkt_Hoehenzustand, 4);
    EXPECT_EQ(c.teil.punkte[4].Punkt_Wert3, 5.0);
    EXPECT_EQ(c.teil.punkte[4].Punkt_Epoche, 1);
    EXPECT_EQ(c.teil.punkte[4].Punkt_Bezeichnung, "x");

    Ergebnisse(datei, 4);
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 3u);
    const Punkt& p1 = c.teil.punkte[1];
    EXPECT_EQ(p1.Punkt_Lagezustand, 0);
    EXPECT_EQ(p1.Punkt_Wert2, 0.2);
    EXPECT_EQ(c.teil.punkte[2].Punkt_Lagezustand, 2);
    EXPECT_EQ(c.teil.punkte[2].Punkt_EV1, 999);
    const Punkt& p8 = c.teil.punkte[3];
    EXPECT_EQ(p8.Punkt_Wert1, 2.0);
    EXPECT_EQ(p8.Punkt_EV1, 0.6);   // the smaller EV
    EXPECT_EQ(p8.Punkt_NV1, 3.0);   // the larger NV
    EXPECT_EQ(p8.Punkt_EV2, 0.9);
    EXPECT_EQ(p8.Punkt_NV2, 2.0);

    Ergebnisse(datei, 7);
    ASSERT_EQ(c.teil.Anzahl_Punkte(), 2u);
    EXPECT_EQ(c.teil.punkte[2].Punkt_R, 9.0);
    EXPECT_EQ(c.teil.punkte[2].Punkt_Lagezustand, 0);

    Ergebnisse(datei, 8);  // a height error of three fields gives nothing
    EXPECT_EQ(c.teil.Anzahl_Punkte(), 1u);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Hoehenzustand, 0);
}

// ------------------------------------------------------------ maxima

TEST_F(Lesen, MaximaRegeln) {
    Datei({"LAGE\xC4NDERUNG 1 1 3 4 0 erste", "LAGE\xC4NDERUNG 2 2 4 3 0 zweite",
           "H\xD6HEN\xC4NDERUNG 3 3 2.5 0", "H\xD6HEN\xC4NDERUNG 4 4 -3.2 0 tief",
           "LAGE\xC4NDERUNG 5 5 0.6 0.8 1 a", "LAGERESTKLAFFUNGEN 5 5 0 0 1", "N 10 10 weg",
           "LAGE\xC4NDERUNG 6 6 0.1 0.1 ja", "N 0.5 0.5", "N 0.4 0.4 vier", "LAGE\xC4NDERUNG 7 7 9",
           "PUNKTSIGNATUR 6 6 0 0 1 P6", "PUNKTSIGNATUR 6 6 0 0 1 P6b", "PUNKTSIGNATUR 1 1 0 0 1"});
    ASSERT_TRUE(Ermittle_Maxima(c));
    const Maximatabelle& m = c.netz.maxima;
    EXPECT_EQ(m.Maximum_NP_Wert[1], 5.0);
    EXPECT_EQ(m.Maximum_NP_Text[1], "erste");   // equal lengths: the first keeps the slot
    EXPECT_EQ(m.Maximum_NP_Punkt[1], "");       // PUNKTSIGNATUR without field 7
    EXPECT_EQ(m.Maximum_NP_Wert[4], -3.2);
    EXPECT_EQ(m.Maximum_NP_Text[4], "tief");
    EXPECT_NEAR(m.Maximum_AP_Wert[1], std::hypot(1.0, 1.0), 1e-12);  // "ja" counts as set
    EXPECT_EQ(m.Maximum_AP_Text[1], "vier");
    EXPECT_EQ(m.Maximum_AP_R[1], 6.0);
    EXPECT_EQ(m.Maximum_AP_Punkt[1], "P6b");  // the later line wins
    EXPECT_EQ(m.Maximum_AP_Wert[2], 0.0);     // a residual of length 0 beats nothing
    EXPECT_EQ(m.Maximum_AP_R[2], -99);
}

// ------------------------------------------------------------ grid table

TEST(Gittertabelle, LabelpoolUndVerbergen) {
    Gittermodell g;
    for (std::size_t n : {3u, 1u, 5u}) Gitterlabel_bereitstellen(g, n);
    EXPECT_EQ(g.Anzahl_Gitterlabels, 5u);
    ASSERT_EQ(g.lbl_nubez.Anzahl(), 5u);
    for (auto& l : g.lbl_nubez) l = Gitterlabel{true, true};
    Gitterlabel_bereitstellen(g, 2);  // no new element, only element 2 hidden
    EXPECT_EQ(g.Anzahl_Gitterlabels, 5u);
    EXPECT_EQ(g.lbl_nubez[2], (Gitterlabel{false, false}));
    EXPECT_EQ(g.lbl_nubez[3], (Gitterlabel{true, true}));
    Verberge_Blattbeschriftungen(g);
    for (const auto& l : g.lbl_nubez) EXPECT_EQ(l, (Gitterlabel{false, false}));
    g.Gitter_Zeilen = 2;
    g.Gitter_Spalten = 2;
    g.knoten.anfuegen({1, 2, "a", "b"});
    Setze_Gittertabelle_zurueck(g);
    EXPECT_EQ(g.knoten.Anzahl(), 0u);
    EXPECT_EQ(g.Gitter_Zeilen, 0u);
    EXPECT_EQ(g.Anzahl_Gitterlabels, 5u);  // the pool stays
}

TEST_F(Lesen, LiesPunkteLeertGitterUndPool) {
    Gitterlabel_bereitstellen(c.gitter, 4);
    c.gitter.Gitter_Zeilen = 1;
    c.gitter.knoten.anfuegen({});
    Punkte({"PUNKTSIGNATUR 1 1 0 0 1 a"});
    EXPECT_EQ(c.gitter.Anzahl_Gitterlabels, 0u);
    EXPECT_EQ(c.gitter.lbl_nubez.Anzahl(), 0u);
    EXPECT_EQ(c.gitter.knoten.Anzahl(), 0u);
    EXPECT_EQ(c.gitter.Gitter_Zeilen, 0u);
}

}  // namespace
}  // namespace kalmor
