// The readers of the Graphikdatei on bad and large input: missing and
// unreadable files, binary garbage, very long lines, row counts beyond
// 16 bits, and a file that changes while it is open.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "kalmor/beobachtungen.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/fakes/testzugang.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/punkte.h"

namespace kalmor {
namespace {

using fakes::Testkern;

// The name depends only on its argument, so a later run overwrites its own files, and "fehlt"
// stays missing only as long as no test writes it.
std::string Pfad(const std::string& name) { return testing::TempDir() + "ka_eingabe_" + name + ".dat"; }

// Binary mode keeps CR, LF and NUL bytes as given. An existing file is truncated in place, so it
// stays the same file on disk. The stream closes on return, before a reader opens the path.
void Schreibe(const std::string& pfad, const std::string& inhalt) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f << inhalt;
}

// Every reading pass of an open and of a content load, with every display
// kind, so that every reader meets the input.
void Alle_Leser(Core& core) {
    // This pass fills the part table and selects the part whose section the later readers use, so
    // it runs first. The return values are dropped here: what counts is that each reader comes
    // back.
    Lies_Netzteile_und_Massstaebe(core);
    Ermittle_Maxima(core);
    for (std::int32_t art = 0; art <= 8; ++art) {
        // Lies_Punkte takes switches from OBJEKTE lines, so each round starts again from the
        // defaults.
        Setze_Objektauswahl_Standard(core);
        core.teil.objektauswahl.Darstellungsart = art;
        // Kinds 0 to 3 each come up at least twice in the nine rounds.
        core.teil.objektauswahl.Beobachtungsart = art % 4;
        // Derives Lageart and Hoehenart from the kind just set, for example 0 and 2 from kind 5.
        Setze_Darstellungsart(core);
        Lies_Punkte(core);
        Lies_Beobachtungen(core);
        Lies_Ergebnisvektoren(core);
    }
}

TEST(Eingaben, FehlendeDateiGibtLeeresModellUndMeldetSie) {
    Testkern k;
    Core& c = k.core;
    // Stale rows and counters go in first, so that the empty tables below prove clearing and not
    // merely that nothing was added.
    c.netz.netzteile.anfuegen(Netzteil{});
    c.teil.punkte.anfuegen(Punkt{});
    c.teil.Anzahl_Signaturpunkte = 1;
    c.linien.linien.anfuegen(Linie{});
    c.netz.maxima.Maximum_NP_Wert[1] = 5;
    for (const std::string& pfad : {Pfad("fehlt"), testing::TempDir(), std::string()}) {
        SCOPED_TRACE(pfad);
        c.programm.Graphikdatei_Pfad = pfad;
        k.ui.aufrufe.clear();
        EXPECT_FALSE(Lies_Netzteile_und_Massstaebe(c));
        EXPECT_EQ(c.netz.Anzahl_Netzteile(), 0u);
        EXPECT_EQ(c.netz.Aktuelles_Netzteil, 0u);
        // The order counts too: even a failed read reports the cleared list and zero parts, and it
        // ends the busy state it began.
        const std::vector<std::string> erwartet{"setBusy 1", "networkPartsCleared", "networkPartsRead 0",
                                                "setBusy 0"};
        EXPECT_EQ(k.ui.aufrufe, erwartet);
        EXPECT_FALSE(Ermittle_Maxima(c));
        EXPECT_EQ(c.netz.maxima, Maximatabelle{});
        EXPECT_FALSE(Lies_Punkte(c));
        EXPECT_EQ(c.teil.Anzahl_Punkte(), 0u);
        EXPECT_EQ(c.teil.Anzahl_Signaturpunkte, 0u);
        EXPECT_FALSE(Lies_Beobachtungen(c));
        EXPECT_EQ(c.linien.Anzahl_Linien(), 0u);
        EXPECT_FALSE(Lies_Ergebnisvektoren(c));
    }
}

TEST(Eingaben, LeereDatei) {
    Testkern k;
    const std::string pfad = Pfad("leer");
    Schreibe(pfad, "");
    k.core.programm.Graphikdatei_Pfad = pfad;
    // An empty file is a readable one: the readers succeed with empty tables, unlike with a
    // missing file.
    EXPECT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    EXPECT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 0u);
}

TEST(Eingaben, BinaerMuell) {
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 zufall(1234);
    std::string muell(8 << 20, '\0');
    for (char& b : muell) b = static_cast<char>(zufall() & 0xFF);
    // Keywords among the garbage, so the readers do more than skip lines.
    for (std::size_t pos = 1000; pos + 64 < muell.size(); pos += 4099) {
        // Each piece starts with a line feed, so its keyword opens a line whatever garbage comes
        // before it.
        static const char* const stuecke[] = {"\nN \x01\x02", "\nP 1 \"", "\nLAGE\xC4 9 9 \0 9", "\nO 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
                                              "\nD 1 2 3 4 \"", "\nH\xD6HENF 1e308 -1e308 1e308\r", "\nN\xC4 1 1 1\n"};
        // The position grows by 4099 a step, so the quotient grows by one (1000 gives 0, 5099
        // gives 1) and the seven pieces take turns.
        const std::string s = stuecke[(pos / 4099) % 7];
        muell.replace(pos, s.size(), s);
    }
    const std::string pfad = Pfad("muell");
    Schreibe(pfad, muell);
    Testkern k;
    k.core.programm.Graphikdatei_Pfad = pfad;
    Alle_Leser(k.core);
    EXPECT_GT(k.core.netz.Anzahl_Netzteile(), 0u);
    // Every part's name is whatever its line held; reading part 2 works as well.
    k.core.netz.Aktuelles_Netzteil = 2;
    EXPECT_TRUE(Lies_Punkte(k.core));
}

TEST(Eingaben, ZeileVonEinemMegabyte) {
    // The quotation mark is never closed, so the label runs to the end of the line and holds all
    // 1048576 letters.
    std::string lang = "PUNKTSIGNATUR 1 2 3 4 1 \"";
    lang.append(1 << 20, 'x');
    std::string felder = "DISTANZ 1 2 3 4";
    for (int i = 0; i < (1 << 19); ++i) felder += " 1";
    // A single P is a valid abbreviation of PUNKTSIGNATUR, but a word longer than the keyword is
    // not.
    std::string schluessel(1 << 20, 'P');
    const std::string pfad = Pfad("lang");
    Schreibe(pfad, lang + "\r\n" + felder + "\r\n" + schluessel + " 5 6 0 0 1 z\r\nNETZTEIL " +
                       std::string(1 << 20, 'n') + "\r\n");
    Testkern k;
    k.core.programm.Graphikdatei_Pfad = pfad;
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(k.core));
    ASSERT_EQ(k.core.netz.Anzahl_Netzteile(), 1u);
    EXPECT_EQ(k.core.netz.netzteile[1].Netzteil_Name.size(), std::size_t{1} << 20);
    k.core.netz.Aktuelles_Netzteil = 0;  // the lines before the part
    Setze_Objektauswahl_Standard(k.core);
    ASSERT_TRUE(Lies_Punkte(k.core));
    ASSERT_EQ(k.core.teil.Anzahl_Punkte(), 1u);  // the keyword of a megabyte matches nothing
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung.size(), std::size_t{1} << 20);
    ASSERT_TRUE(Lies_Beobachtungen(k.core));
    ASSERT_EQ(k.core.linien.Anzahl_Linien(), 1u);
    // The values come from fields 6 and 8; the half million fields after them change nothing.
    EXPECT_EQ(k.core.linien.linien[1].Linie_EV_Strecke, 1.0);
    EXPECT_EQ(k.core.linien.linien[1].Linie_EP_Strecke, 1.0);
}

// More rows than a 16-bit counter holds, in every table.
TEST(Eingaben, MehrAls32767Zeilen) {
    constexpr int n = 40000;
    std::string text = "NETZTEIL gross\r\n";
    for (int i = 0; i < n; ++i) {
        text += "PUNKTSIGNATUR " + std::to_string(4500000 + i) + " 5700000 1 0 1 P" + std::to_string(i) + "\r\n";
    }
    // Joins each point to its neighbour, which makes n - 1 lines.
    for (int i = 0; i + 1 < n; ++i) {
        text += "DISTANZ " + std::to_string(4500000 + i) + " 5700000 " + std::to_string(4500001 + i) +
                " 5700000 0.7 1 1\r\n";
    }
    // These ellipses lie on the points above and so share their rows.
    for (int i = 0; i < n; ++i) {
        text += "LAGEFEHLERELLIPSE " + std::to_string(4500000 + i) + " 5700000 1 1 1\r\n";
    }
    // No point lies at 1 1, so this ellipse adds row n + 1. The orientation adds line n after the
    // distances.
    text += "LAGEFEHLERELLIPSE 1 1 2 2 2\r\nORIENTIERUNGSRICHTUNG 4500000 5700000 1 1 Ziel\r\n";
    const std::string pfad = Pfad("gross");
    Schreibe(pfad, text);
    Testkern k;
    Core& c = k.core;
    c.programm.Graphikdatei_Pfad = pfad;
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    Setze_Objektauswahl_Standard(c);
    ASSERT_TRUE(Lies_Punkte(c));
    ASSERT_TRUE(Lies_Beobachtungen(c));
    c.teil.objektauswahl.Darstellungsart = 7;
    Setze_Darstellungsart(c);
    ASSERT_TRUE(Lies_Ergebnisvektoren(c));
    // Counts the rows from PUNKTSIGNATUR lines only, hence one less than the row total.
    EXPECT_EQ(c.teil.Anzahl_Signaturpunkte, std::size_t{n});
    ASSERT_EQ(c.teil.Anzahl_Punkte(), std::size_t{n} + 1);
    EXPECT_EQ(c.teil.punkte[n].Punkt_Lagezustand, -3);
    EXPECT_EQ(c.teil.punkte[n].Punkt_Bezeichnung, "P39999");
    EXPECT_EQ(c.teil.punkte[n + 1].Punkt_R, 1.0);
    ASSERT_EQ(c.linien.Anzahl_Linien(), std::size_t{n});
    EXPECT_EQ(c.linien.linien[n].Linie_Strecke, 10);
    // The last distance ends at point n, whose signatures 1 and 0 give class 1: the point lookup
    // also reaches rows beyond 32767.
    EXPECT_EQ(c.linien.linien[n - 1].Linie_Klasse_Ende, 1);
}

// The buffer follows the file on disk: the adjustment program may rewrite
// the open file, even with the same size.
TEST(Eingaben, GeaenderteDateiWirdNeuGelesen) {
    const std::string pfad = Pfad("wechsel");
    Schreibe(pfad, "PUNKTSIGNATUR 1 1 0 0 1 alt\r\n");
    Testkern k;
    k.core.programm.Graphikdatei_Pfad = pfad;
    ASSERT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung, "alt");

    Schreibe(pfad, "PUNKTSIGNATUR 1 1 0 0 1 neu\r\n");  // same size
    // With the size unchanged, the modification time must show the change. Setting it explicitly
    // avoids two quick writes sharing one timestamp; UTIME_OMIT leaves the access time alone.
    struct timespec zeiten[2] = {{0, UTIME_OMIT}, {1234567, 890}};
    ASSERT_EQ(::utimensat(AT_FDCWD, pfad.c_str(), zeiten, 0), 0);
    ASSERT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung, "neu");

    Schreibe(pfad, "PUNKTSIGNATUR 1 1 0 0 1 laenger\r\n");
    ASSERT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung, "laenger");

    // Replaced by a rename, with the same size and the same time: another file.
    const std::string neu = pfad + ".neu";
    // "ersetzt" has seven letters like "laenger", so both files have the same size.
    Schreibe(neu, "PUNKTSIGNATUR 1 1 0 0 1 ersetzt\r\n");
    struct stat alt {};
    ASSERT_EQ(::stat(pfad.c_str(), &alt), 0);
    // Copies the times to the nanosecond, so neither size nor modification time tells the new file
    // from the old.
    struct timespec gleich[2] = {alt.st_atim, alt.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, neu.c_str(), gleich, 0), 0);
    std::filesystem::rename(neu, pfad);
    ASSERT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung, "ersetzt");

    // The copy in use is another file: read from there.
    const std::string kopie = pfad + "_1";
    Schreibe(kopie, "PUNKTSIGNATUR 1 1 0 0 1 kopie\r\n");
    // With copy 1 in use the readers open the path with "_1" appended.
    Offene_Graphikdatei_Testzugang::Setze_Kopie_in_Gebrauch(k.core.programm.Oeffnung, 1);
    ASSERT_TRUE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.punkte[1].Punkt_Bezeichnung, "kopie");

    std::filesystem::remove(kopie);
    // The original still exists, yet the reader neither falls back to it nor keeps the rows of the
    // removed copy.
    EXPECT_FALSE(Lies_Punkte(k.core));
    EXPECT_EQ(k.core.teil.Anzahl_Punkte(), 0u);
}

}  // namespace
}  // namespace kalmor
