// The readers of the Graphikdatei on examples/ka_beispiel.dat. Every expected
// value below was worked out by hand from the file's lines and the reading
// rules; the comments name the line that gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dateibytes.h"
#include "kalmor/beobachtungen.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/punkte.h"

namespace kalmor {
namespace {

using fakes::Testkern;


// What the content load does with the readers of this issue.
void Lade_Teil(Core& core) {
    for (int t = 2; t <= 4; ++t) core.titelzeilen[t].setTitelText("");
    // The defaults must come before the readers. The other way round they would overwrite the
    // selection taken from the file.
    Setze_Objektauswahl_Standard(core);
    // ASSERT needs a function returning void, and a failure leaves only this helper: the calling
    // test goes on after it.
    ASSERT_TRUE(Lies_Punkte(core));
    // The points have to be there already, because each end of a line takes over the class of the
    // point it stands on.
    ASSERT_TRUE(Lies_Beobachtungen(core));
    ASSERT_TRUE(Lies_Ergebnisvektoren(core));
}

// Opens the sample as the open command does, up to the content load.
void Oeffne(Core& core) {
    const std::string beispiel = Beispielkopie("ka_beispiel.dat").string();
    core.programm.Graphikdatei_Pfad = beispiel;
    // The path is the first title until the file supplies its own, which the sample does.
    core.titelzeilen[1].setTitelText(beispiel);
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(core));
    ASSERT_TRUE(Ermittle_Maxima(core));
}

TEST(BeispielErsterDurchgang, NetzteilePlotblockTitelUndVektormassstaebe) {
    Testkern k;
    Oeffne(k.core);
    const Netzteilmodell& n = k.core.netz;
    ASSERT_EQ(n.Anzahl_Netzteile(), 2u);
    EXPECT_EQ(n.netzteile[1].Netzteil_Name, "Nord");
    EXPECT_EQ(n.netzteile[2].Netzteil_Name, "S\xFC" "d");
    // After opening, part 1 is current. Tests of the second part set the number themselves before
    // they load.
    EXPECT_EQ(n.Aktuelles_Netzteil, 1u);

    // MaßstabGrundriss 2500 3511800 5713800 22 1 2 3: 22 = 2 + 4 x 1 + 16 x 1.
    const Netzteil& nord = n.netzteile[1];
    // The file gives the denominator and the model keeps the factor, hence 1 / 2500.
    EXPECT_DOUBLE_EQ(nord.Netzteil_Grundrissfaktor, 1.0 / 2500);
    EXPECT_EQ(nord.Netzteil_Ausrichtung, 2);
    EXPECT_EQ(nord.Netzteil_Heftrand, 1);
    EXPECT_EQ(nord.Netzteil_Legendenposition, 1);
    EXPECT_FALSE(nord.Netzteil_Blatt_Auto);
    EXPECT_EQ(nord.Netzteil_Blaetter_Rechts, 2);
    EXPECT_EQ(nord.Netzteil_Blaetter_Hoch, 3);
    EXPECT_EQ(nord.Netzteil_Plotternull_R, 3511800.0);
    EXPECT_EQ(nord.Netzteil_Plotternull_H, 5713800.0);
    EXPECT_TRUE(nord.Netzteil_Plotten);

    // MaßstabGrundriss 1000 alone: the scale and the line's defaults.
    const Netzteil& sued = n.netzteile[2];
    EXPECT_DOUBLE_EQ(sued.Netzteil_Grundrissfaktor, 1.0 / 1000);
    // -99 is the orientation when the line does not give one. The other fields of this part have
    // ordinary values as defaults.
    EXPECT_EQ(sued.Netzteil_Ausrichtung, -99);
    EXPECT_EQ(sued.Netzteil_Heftrand, 2);
    EXPECT_EQ(sued.Netzteil_Legendenposition, 4);
    EXPECT_TRUE(sued.Netzteil_Blatt_Auto);
    EXPECT_EQ(sued.Netzteil_Blaetter_Rechts, 0);
    EXPECT_EQ(sued.Netzteil_Plotternull_R, 0.0);

    // Part 1's entry is the plot block, and its saved copy.
    EXPECT_DOUBLE_EQ(n.plotblock.Grundrissfaktor, 1.0 / 2500);
    EXPECT_EQ(n.plotblock.Plotternull_H, 5713800.0);
    EXPECT_EQ(n.plotblock_alt.Heftrand_alt, 1);
    EXPECT_EQ(n.plotblock_alt.Blaetter_Hoch_alt, 3);

    EXPECT_EQ(k.core.titelzeilen[1].getTitelText(), "Netzausgleichung Musterstadt, Epochen 2024 bis 2026");
    // MaßstabVektoren 2 0 5 1 1 1: a 0 keeps the scale of the open (0.5).
    const auto& v = k.core.einstellungen.Vektormassstab;
    // The line gives denominators for the slots 1 to 6 in order: 2 becomes 0.5, 5 becomes 0.2 and
    // 1 stays 1.0.
    EXPECT_DOUBLE_EQ(v[1], 0.5);
    EXPECT_DOUBLE_EQ(v[2], 0.5);
    EXPECT_DOUBLE_EQ(v[3], 0.2);
    EXPECT_DOUBLE_EQ(v[4], 1.0);
    EXPECT_DOUBLE_EQ(v[6], 1.0);
    EXPECT_DOUBLE_EQ(k.core.einstellungen.Vektormassstab_alt[3], 0.2);

    // The old parts are cleared before the new ones are announced, and both calls lie between busy
    // on and busy off. The whole list is compared, so a further recorded call during opening would
    // fail here, also one from Ermittle_Maxima.
    const std::vector<std::string> erwartet{"setBusy 1", "networkPartsCleared", "networkPartsRead 1", "setBusy 0"};
    EXPECT_EQ(k.ui.aufrufe, erwartet);
}

TEST(BeispielMaxima, UeberBeideTeile) {
    Testkern k;
    Oeffne(k.core);
    const Maximatabelle& m = k.core.netz.maxima;
    struct Fall {
        // Index of the result kind from 1 to 6. The same numbers appear as the amount of
        // Punkt_Lagezustand and Punkt_Hoehenzustand in the tests below.
        int art;
        // Selects the table of the records with flag 1 (AP) or of those without it (NP). The two
        // maxima are kept separately.
        bool ap;
        // For kinds 1 and 2 this is the length of the vector, so 3.0 and -4.0 give 5.0. Kind 4
        // keeps its sign and is chosen by amount, hence -1.2. Kinds 5 and 6 store the amount
        // itself, so a residual of -0.6 appears as 0.6.
        double wert, R, H;
        const char* punkt;
        const char* text;
    };
    // A row with 0.0, -99 and empty texts is a slot for which neither part has a record.
    const Fall faelle[] = {
        // Nord: LAGEÄNDERUNG 1.0 2.0 (AP) and epochs to the sums (2.0, 2.0), label "2026".
        {1, true, std::sqrt(8.0), 3512250.125, 5714000.5, "101", "2026"},
        // Süd: LAGEÄNDERUNG 3.0 -4.0 (NP); its NÄCHSTEEPOCHE follows a residual and is ignored.
        {1, false, 5.0, 3512700.0, 5705200.0, "202", "2024"},
        {2, true, 0.5, 3512750.375, 5714001.5, "103", ""},                // 0.3, -0.4 flag 1
        {2, false, std::sqrt(0.02), 3512100.0, 5705000.0, "TP 3512/7", ""},  // 0.1, 0.1 flag 0
        {3, true, 0.0, -99, -99, "", ""},
        {3, false, 1.2, 3512000.0, 5714000.0, "TP 3512/1", ""},
        {4, true, 0.0, -99, -99, "", ""},
        {4, false, -1.2, 3512500.25, 5714001.0, "102", "2025"},  // -0.8, then -0.4 more
        {5, true, 0.45, 3512700.0, 5705200.0, "202", ""},
        {5, false, 0.6, 3513000.5, 5714002.0, "104", ""},
        {6, true, 0.0, -99, -99, "", ""},
        {6, false, 1.1, 3512400.0, 5705100.0, "201", ""},  // |-1.1| beats 0.9
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Ergebnisart " << f.art << (f.ap ? " AP" : " NP"));
        // Only the value comes from sums and roots and needs a tolerance. Coordinates and texts
        // are taken over and compared exactly.
        EXPECT_NEAR(f.ap ? m.Maximum_AP_Wert[f.art] : m.Maximum_NP_Wert[f.art], f.wert, 1e-12);
        EXPECT_EQ(f.ap ? m.Maximum_AP_R[f.art] : m.Maximum_NP_R[f.art], f.R);
        EXPECT_EQ(f.ap ? m.Maximum_AP_H[f.art] : m.Maximum_NP_H[f.art], f.H);
        EXPECT_EQ(f.ap ? m.Maximum_AP_Punkt[f.art] : m.Maximum_NP_Punkt[f.art], f.punkt);
        EXPECT_EQ(f.ap ? m.Maximum_AP_Text[f.art] : m.Maximum_NP_Text[f.art], f.text);
    }
}

TEST(BeispielNord, PunkteSchalterTitelUndOffsets) {
    Testkern k;
    Oeffne(k.core);
    Lade_Teil(k.core);
    const Teilinhalt& t = k.core.teil;
    ASSERT_EQ(t.Anzahl_Signaturpunkte, 30u);  // five named points and a 5 x 5 grid
    const Punkt& p1 = t.punkte[1];
    EXPECT_EQ(p1.Punkt_R, 3512000.0);
    EXPECT_EQ(p1.Punkt_H, 5714000.0);
    // 1 for a point whose flag field is set and -1 for one with 0. Rows added by the result reader
    // have 0 instead.
    EXPECT_EQ(p1.Punkt_Kennung, 1);
    EXPECT_EQ(p1.Punkt_Bezeichnung, "TP 3512/1");
    const Punkt& p2 = t.punkte[2];
    EXPECT_EQ(p2.Punkt_Bezeichnung, "101");
    EXPECT_EQ(p2.Punkt_Offset_Rechts, 50.0);
    EXPECT_EQ(p2.Punkt_Offset_Hoch, -120.0);
    EXPECT_EQ(t.punkte[3].Punkt_Kennung, -1);  // flag field 0
    const std::int32_t klassen[] = {0, 1, 2, 3, 3};  // codes 0 0, 1 0, 1 2, 1 5, 2 0
    // The tables of the model count from 1 but the array of expected classes from 0, hence i - 1.
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(Bestimme_Punktklasse(k.core, i), klassen[i - 1]) << i;

    ASSERT_EQ(t.numbezoffsets.Anzahl(), 2u);
    EXPECT_EQ(t.numbezoffsets[1].Numbezoffset_Name, "L 3512");
    EXPECT_EQ(t.numbezoffsets[1].Numbezoffset_R, 3512100.0);
    EXPECT_EQ(t.numbezoffsets[2].Numbezoffset_Name, "3512-NW");
    EXPECT_EQ(t.numbezoffsets[2].Numbezoffset_H, 5714950.0);

    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "Lagenetz Nord");
    EXPECT_EQ(k.core.titelzeilen[3].getTitelText(), "Epochen 2024 - 2026");
    EXPECT_EQ(k.core.titelzeilen[4].getTitelText(), "");

    // Objekte 1 1 3 0 1 1 3 1 1 1 1 1 1 3 1
    Objektauswahl e;
    e.Darstellungsart = 3;
    e.Lageart = 1;
    e.Hoehenart = 1;
    e.Mit_Test_Beobachtungen = true;
    e.Bezugssystem = 1;
    e.Bezug_Ellipsoid = 1;
    e.Bezug_Abbildung = 1;
    e.Meridianstreifen = 3;
    e.Mit_Epochenbezeichnungen = true;
    EXPECT_EQ(t.objektauswahl, e);
}

TEST(BeispielNord, Lagebeobachtungen) {
    Testkern k;
    Oeffne(k.core);
    Lade_Teil(k.core);
    const Linienmodell& lm = k.core.linien;
    // A 5 x 5 grid has 4 x 5 joins to the east and as many to the north, 40 in all.
    ASSERT_EQ(lm.Anzahl_Linien(), 44u);  // 4 lines of the named points, 40 grid neighbours
    EXPECT_EQ(lm.Anzahl_Fernziellabels, 1u);
    // The windows hear the label counts after each of the three readers.
    EXPECT_EQ(k.ui.labelmeldungen, 3);
    // 30 points with a signature and the five rows that the changes and their epochs add.
    EXPECT_EQ(k.ui.labels_punkte, 35u);
    EXPECT_EQ(k.ui.labels_fernziele, 1u);
    EXPECT_EQ(k.ui.labels_gitter, 0u);

    // DISTANZ P1-P2, RICHTUNG P2-P1 (EV 0.35 below 0.5), RICHTUNG P1-P2.
    const Linie& l1 = lm.linien[1];
    // The key is made of the four end coordinates with two decimals, so 3512250.125 appears as
    // 3512250.13. Observations of the same pair share it and are gathered in one line, whichever
    // end they were made from.
    EXPECT_EQ(l1.Linie_Schluessel, " 3512000.00 5714000.00 3512250.13 5714000.50");
    // 1 is a terrestrial distance, 2 a GPS distance and 10 an orientation direction.
    EXPECT_EQ(l1.Linie_Strecke, 1);
    EXPECT_EQ(l1.Linie_EV_Strecke, 0.62);
    EXPECT_EQ(l1.Linie_NV_Strecke, 1.85);
    EXPECT_EQ(l1.Linie_EP_Strecke, 0.40);
    // Directions from the end back to the start go into the Rueck fields and the others into the
    // Hin fields. 11 is a terrestrial and 12 a GPS direction, and 0 means that none was read, as
    // for the Hin side of the next line.
    EXPECT_EQ(l1.Linie_Richtung_Rueck, 11);
    EXPECT_EQ(l1.Linie_EV_Rueck, 0.35);
    // NV and EP are kept only when EV reaches 0.5. Below that they stay at -99, the mark for no
    // value.
    EXPECT_EQ(l1.Linie_NV_Rueck, -99);
    EXPECT_EQ(l1.Linie_EP_Rueck, -99);
    EXPECT_EQ(l1.Linie_Richtung_Hin, 11);
    EXPECT_EQ(l1.Linie_EV_Hin, 0.71);
    EXPECT_EQ(l1.Linie_NV_Hin, 0.95);
    EXPECT_EQ(l1.Linie_EP_Hin, 0.20);
    EXPECT_EQ(l1.Linie_Klasse_Anfang, 0);
    EXPECT_EQ(l1.Linie_Klasse_Ende, 1);

    // GPS-STRECKE P2-P3 with "1,25" and no EP; GPS-RICHTUNG P3-P2 with EV 0.48.
    const Linie& l2 = lm.linien[2];
    EXPECT_EQ(l2.Linie_Strecke, 2);
    EXPECT_EQ(l2.Linie_EV_Strecke, 0.55);
    EXPECT_EQ(l2.Linie_NV_Strecke, 1.25);
    // Here EV is high enough, but the record has no EP field, so -99 stands for a value that was
    // not given.
    EXPECT_EQ(l2.Linie_EP_Strecke, -99);
    EXPECT_EQ(l2.Linie_Richtung_Rueck, 12);
    EXPECT_EQ(l2.Linie_EV_Rueck, 0.48);
    EXPECT_EQ(l2.Linie_Richtung_Hin, 0);
    EXPECT_EQ(l2.Linie_Klasse_Anfang, 1);
    EXPECT_EQ(l2.Linie_Klasse_Ende, 2);

    // Orientation directions: a named one, and one without a name that a
    // DISTANZ of the same pair cannot change.
    const Linie& l3 = lm.linien[3];
    EXPECT_EQ(l3.Linie_Strecke, 10);
    EXPECT_EQ(l3.Linie_Fernziel, "Kirchturm St. Marien");
    EXPECT_EQ(l3.Linie_Klasse_Anfang, 0);
    EXPECT_EQ(l3.Linie_Klasse_Ende, 3);
    const Linie& l4 = lm.linien[4];
    EXPECT_EQ(l4.Linie_Strecke, 10);
    EXPECT_EQ(l4.Linie_Fernziel, "");
    // A missing EV is 999 and not -99, the mark used for NV and EP.
    EXPECT_EQ(l4.Linie_EV_Strecke, 999);
    EXPECT_EQ(l4.Linie_Klasse_Anfang, 3);

    const auto xy = Linienschluessel_Koordinaten(l1.Linie_Schluessel);
    EXPECT_EQ(xy[0], 3512000.0);
    // The coordinates come back from the key with its two decimals, so they are not the
    // 3512250.125 of the point itself.
    EXPECT_EQ(xy[2], 3512250.13);
    EXPECT_EQ(xy[3], 5714000.5);
}

TEST(BeispielNord, AenderungenMitEpochen) {
    Testkern k;
    Oeffne(k.core);
    Lade_Teil(k.core);  // Darstellungsart 3: position and height changes
    const Teilinhalt& t = k.core.teil;
    ASSERT_EQ(t.Anzahl_Punkte(), 35u);
    struct Zeile {
        double R, H, w1, w2, w3;
        // The sign of a state is the flag of the record, positive for set and negative for 0. The
        // amount is the result kind: 1 to 3 for position, 4 to 6 for height. So 1 is a position
        // change with the flag and -4 a height change without it.
        std::int32_t lage, hoehe, epoche;
        const char* text;
        double rechts, hoch;
    };
    // Each epoch adds to the sum before it: 1.0 2.0 becomes 1.5 1.5 and then 2.0 2.0, and the
    // height goes from -0.8 by another -0.4 to -1.2. An epoch takes coordinates and state from the
    // change it follows.
    const Zeile erwartet[] = {
        {3512250.125, 5714000.5, 1.0, 2.0, 0, 1, 0, 0, "2024", 0, 0},
        {3512250.125, 5714000.5, 1.5, 1.5, 0, 1, 0, 1, "2025", 0, 0},
        {3512250.125, 5714000.5, 2.0, 2.0, 0, 1, 0, 2, "2026", 20, 30},
        {3512500.25, 5714001.0, 0, 0, -0.8, 0, -4, 0, "2024", 0, 0},
        {3512500.25, 5714001.0, 0, 0, -1.2, 0, -4, 1, "2025", 0, 0},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 31);
        // Rows 1 to 30 are the points with a signature, so the added rows begin at 31.
        const Punkt& p = t.punkte[i + 31];
        const Zeile& e = erwartet[i];
        EXPECT_EQ(p.Punkt_R, e.R);
        EXPECT_EQ(p.Punkt_H, e.H);
        EXPECT_NEAR(p.Punkt_Wert1, e.w1, 1e-12);
        EXPECT_NEAR(p.Punkt_Wert2, e.w2, 1e-12);
        EXPECT_NEAR(p.Punkt_Wert3, e.w3, 1e-12);
        EXPECT_EQ(p.Punkt_Lagezustand, e.lage);
        EXPECT_EQ(p.Punkt_Hoehenzustand, e.hoehe);
        EXPECT_EQ(p.Punkt_Epoche, e.epoche);
        EXPECT_EQ(p.Punkt_Bezeichnung, e.text);
        EXPECT_EQ(p.Punkt_Offset_Rechts, e.rechts);
        EXPECT_EQ(p.Punkt_Offset_Hoch, e.hoch);
        EXPECT_EQ(p.Punkt_Kennung, 0);
    }
    // The point rows carry no result.
    EXPECT_EQ(t.punkte[2].Punkt_Lagezustand, 0);
}

TEST(BeispielNord, AndereErgebnisartenNachDemObjektdialog) {
    Testkern k;
    Oeffne(k.core);
    Lade_Teil(k.core);
    Core& c = k.core;
    // Repeats the load without Lies_Punkte. The points stay as they are, so the readers have to
    // remove the results of the kind shown before.
    const auto zeige = [&c](std::int32_t art) {
        c.teil.objektauswahl.Darstellungsart = art;
        Setze_Darstellungsart(c);
        ASSERT_TRUE(Lies_Beobachtungen(c));
        ASSERT_TRUE(Lies_Ergebnisvektoren(c));
    };
    zeige(4);  // LAGERESTKLAFFUNGEN P4 0.3 -0.4 1 0.8 1.2 0.6 0.9
    // Back from 35 to 30: the five change rows are gone, and the residual is stored on the row of
    // the point itself.
    EXPECT_EQ(c.teil.Anzahl_Punkte(), 30u);
    const Punkt& p4 = c.teil.punkte[4];
    EXPECT_EQ(p4.Punkt_Lagezustand, 2);
    EXPECT_EQ(p4.Punkt_Wert1, 0.3);
    EXPECT_EQ(p4.Punkt_Wert2, -0.4);
    // EV and NV come in pairs, the first for Wert1 and the second for Wert2.
    EXPECT_EQ(p4.Punkt_EV1, 0.8);
    EXPECT_EQ(p4.Punkt_NV1, 1.2);
    EXPECT_EQ(p4.Punkt_EV2, 0.6);
    EXPECT_EQ(p4.Punkt_NV2, 0.9);
    EXPECT_EQ(p4.Punkt_EP1, -99);

    zeige(7);  // LAGEFEHLERELLIPSE P1 1.2 0.7 35.5
    // The residual of the kind shown before must not remain at this point.
    EXPECT_EQ(c.teil.punkte[4].Punkt_Lagezustand, 0);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Lagezustand, -3);
    // Wert3 holds the third number of an ellipse. For height results it holds the only value.
    EXPECT_EQ(c.teil.punkte[1].Punkt_Wert3, 35.5);

    zeige(8);  // HÖHENFEHLER P1 0.9
    EXPECT_EQ(c.teil.punkte[1].Punkt_Lagezustand, 0);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Hoehenzustand, -6);
    EXPECT_EQ(c.teil.punkte[1].Punkt_Wert3, 0.9);

    zeige(5);  // HÖHENRESTKLAFFUNGEN P5 -0.6 0
    EXPECT_EQ(c.teil.punkte[5].Punkt_Hoehenzustand, -5);
    EXPECT_EQ(c.teil.punkte[5].Punkt_Wert3, -0.6);
    EXPECT_EQ(c.teil.punkte[5].Punkt_EV1, 999);
}

TEST(BeispielNord, EndklassenBleibenNachNeuemLesenDerLinien) {
    Testkern k;
    Oeffne(k.core);
    // These rows have the same coordinates as the points but no signature. If the search for the
    // end classes took them into account, the classes 1 and 2 checked below would change on the
    // second reading.
    Lade_Teil(k.core);  // change rows without signature now stand at P2 and P3
    const Linientabelle vorher = k.core.linien.linien;
    ASSERT_TRUE(Lies_Beobachtungen(k.core));
    EXPECT_EQ(k.core.linien.linien, vorher);
    EXPECT_EQ(k.core.linien.linien[2].Linie_Klasse_Anfang, 1);
    EXPECT_EQ(k.core.linien.linien[2].Linie_Klasse_Ende, 2);
}

TEST(BeispielSued, HoehenbeobachtungenUndRestklaffungen) {
    Testkern k;
    Oeffne(k.core);
    // The part is chosen before the load, because the readers take their records from the current
    // part.
    k.core.netz.Aktuelles_Netzteil = 2;
    Lade_Teil(k.core);
    const Teilinhalt& t = k.core.teil;
    EXPECT_EQ(t.objektauswahl.Darstellungsart, 4);
    EXPECT_EQ(t.objektauswahl.Beobachtungsart, 2);
    EXPECT_EQ(t.objektauswahl.Mit_Punktsignaturen, 0);
    EXPECT_EQ(t.objektauswahl.Testgroesse, 2);
    EXPECT_EQ(k.core.titelzeilen[2].getTitelText(), "H\xF6hennetz S\xFC" "d");
    EXPECT_EQ(k.core.titelzeilen[3].getTitelText(), "");
    ASSERT_EQ(t.Anzahl_Signaturpunkte, 28u);

    const Linienmodell& lm = k.core.linien;
    ASSERT_EQ(lm.Anzahl_Linien(), 42u);
    const Linie& l1 = lm.linien[1];  // HÖHENUNTERSCHIED S1-S2, ZENITWINKEL S2-S1
    EXPECT_EQ(l1.Linie_Strecke, 1);
    EXPECT_EQ(l1.Linie_EP_Strecke, 0.7);
    EXPECT_EQ(l1.Linie_Richtung_Rueck, 11);
    EXPECT_EQ(l1.Linie_NV_Rueck, 0.9);
    EXPECT_EQ(l1.Linie_Richtung_Hin, 0);
    const Linie& l2 = lm.linien[2];  // GPS-HÖHENUNTERSCHIED S2-S3
    EXPECT_EQ(l2.Linie_Strecke, 2);
    EXPECT_EQ(l2.Linie_Klasse_Anfang, 1);
    EXPECT_EQ(l2.Linie_Klasse_Ende, 3);

    // Position residuals (Darstellungsart 4).
    ASSERT_EQ(t.Anzahl_Punkte(), 29u);
    // The record lies on an existing point, so no row is added. Only the residual at a place
    // without a signature point becomes row 29.
    EXPECT_EQ(t.punkte[2].Punkt_Lagezustand, 2);
    EXPECT_EQ(t.punkte[2].Punkt_EV1, 0.9);
    EXPECT_EQ(t.punkte[2].Punkt_NV1, 0.4);
    EXPECT_EQ(t.punkte[2].Punkt_EV2, 0.3);
    EXPECT_EQ(t.punkte[2].Punkt_NV2, -99);  // EV 0.3 below the threshold
    EXPECT_EQ(t.punkte[1].Punkt_Lagezustand, -2);
    const Punkt& neu = t.punkte[29];  // flag "11" counts as set
    EXPECT_EQ(neu.Punkt_R, 3511950.0);
    EXPECT_EQ(neu.Punkt_Lagezustand, 2);
    EXPECT_EQ(neu.Punkt_EV1, 0.2);
    // The threshold holds for each pair on its own: EV 0.2 drops the first NV, while EV 0.8 keeps
    // 1.5 as the second.
    EXPECT_EQ(neu.Punkt_NV1, -99);
    EXPECT_EQ(neu.Punkt_EV2, 0.8);
    EXPECT_EQ(neu.Punkt_NV2, 1.5);
    EXPECT_EQ(neu.Punkt_Kennung, 0);
}

TEST(BeispielSued, EpocheFolgtDerAenderungUeberEineRestklaffungHinweg) {
    Testkern k;
    Oeffne(k.core);
    k.core.netz.Aktuelles_Netzteil = 2;
    Lade_Teil(k.core);
    k.core.teil.objektauswahl.Darstellungsart = 1;
    Setze_Darstellungsart(k.core);
    ASSERT_TRUE(Lies_Ergebnisvektoren(k.core));
    const Teilinhalt& t = k.core.teil;
    // 28 points, the change and its epoch. The added residual row of the first load had number 29,
    // which the change now takes.
    ASSERT_EQ(t.Anzahl_Punkte(), 30u);
    EXPECT_EQ(t.punkte[29].Punkt_Wert1, 3.0);
    EXPECT_EQ(t.punkte[29].Punkt_Wert2, -4.0);
    EXPECT_EQ(t.punkte[29].Punkt_Lagezustand, -1);
    // 3.0 + 3.0 = 6.0: the epoch continues the change although a residual record stands between
    // them. Ermittle_Maxima treats the same record differently and keeps the change alone, with
    // length 5.0 and the label "2024".
    EXPECT_EQ(t.punkte[30].Punkt_Wert1, 6.0);
    EXPECT_EQ(t.punkte[30].Punkt_Wert2, -4.0);
    EXPECT_EQ(t.punkte[30].Punkt_Epoche, 1);
    EXPECT_EQ(t.punkte[30].Punkt_Bezeichnung, "2025");
    EXPECT_EQ(t.punkte[30].Punkt_R, 3512700.0);
    // The residual rows of the run before are gone.
    EXPECT_EQ(t.punkte[2].Punkt_Lagezustand, 0);
    EXPECT_EQ(t.punkte[2].Punkt_EV1, 999);
}

TEST(BeispielSued, BeideRestklaffungsartenOhneTestwerte) {
    Testkern k;
    Oeffne(k.core);
    k.core.netz.Aktuelles_Netzteil = 2;
    Lade_Teil(k.core);
    // 6 shows position and height residuals together and leaves out the test values.
    k.core.teil.objektauswahl.Darstellungsart = 6;
    Setze_Darstellungsart(k.core);
    ASSERT_TRUE(Lies_Ergebnisvektoren(k.core));
    const Teilinhalt& t = k.core.teil;
    EXPECT_EQ(t.punkte[2].Punkt_Lagezustand, 2);
    // The record has an EV of 0.9, which the load with kind 4 stored here. 999 shows that it was
    // not only skipped but also reset.
    EXPECT_EQ(t.punkte[2].Punkt_EV1, 999);
    EXPECT_EQ(t.punkte[3].Punkt_Hoehenzustand, 5);  // HÖHENRESTKLAFFUNGEN S3 0.45 1 0.7 1.9
    EXPECT_EQ(t.punkte[3].Punkt_Wert3, 0.45);
    EXPECT_EQ(t.punkte[3].Punkt_EV1, 999);
}

}  // namespace
}  // namespace kalmor

namespace kalmor {
namespace {

// examples/ka_netz.dat: three parts on grids of 14 x 12, 10 x 8 and 9 x 7
// points, each point joined to its eastern and northern neighbour.
TEST(KaNetz, DreiTeileInGroesseDerRaster) {
    fakes::Testkern k;
    Core& c = k.core;
    c.programm.Graphikdatei_Pfad = Beispielkopie("ka_netz.dat").string();
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
    ASSERT_EQ(c.netz.Anzahl_Netzteile(), 3u);
    EXPECT_EQ(c.netz.netzteile[3].Netzteil_Name, "Hangrutschung Ost");
    ASSERT_TRUE(Ermittle_Maxima(c));
    const struct {
        std::size_t nx, ny;
    } raster[] = {{14, 12}, {10, 8}, {9, 7}};
    for (std::size_t t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        // Current part first, then the defaults, then the kind of display: the defaults would
        // overwrite a kind set before them.
        c.netz.Aktuelles_Netzteil = t;
        Setze_Objektauswahl_Standard(c);
        c.teil.objektauswahl.Darstellungsart = 1;  // a change and one epoch per point
        Setze_Darstellungsart(c);
        ASSERT_TRUE(Lies_Punkte(c));
        ASSERT_TRUE(Lies_Beobachtungen(c));
        ASSERT_TRUE(Lies_Ergebnisvektoren(c));
        const auto [nx, ny] = raster[t - 1];
        EXPECT_EQ(c.teil.Anzahl_Signaturpunkte, nx * ny);
        // Each grid point keeps its own row and gets one for the change and one for the epoch. In
        // the first part these are 3 x 168 = 504 rows.
        EXPECT_EQ(c.teil.Anzahl_Punkte(), 3 * nx * ny);
        // Joins to the east plus joins to the north: 13 x 12 + 14 x 11 = 310 for the first part.
        EXPECT_EQ(c.linien.Anzahl_Linien(), (nx - 1) * ny + nx * (ny - 1));
        EXPECT_EQ(c.titelzeilen[2].getTitelText(), c.netz.netzteile[t].Netzteil_Name);
    }
    // Every point has a record of every kind, so every NP slot is filled.
    for (int art = 1; art <= 6; ++art) EXPECT_GT(std::fabs(c.netz.maxima.Maximum_NP_Wert[art]), 0.0) << art;
}

}  // namespace
}  // namespace kalmor
