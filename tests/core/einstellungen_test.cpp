// The settings store: defaults, the four modes of every group, the vector
// scales, the boundary-file defaults and the start-up order.
#include "kalmor/einstellungen.h"

#include <gtest/gtest.h>

#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

// Every setting moved away from its default, copies included.
Einstellungen Verstellt() {
    // Value and copy get the same number in each line. A test can then change one side alone and
    // see from the other which way a mode copies.
    Einstellungen e;
    e.Endpunktradius_scr = e.Endpunktradius_scr_alt = 99;
    e.punsigscr[2] = e.punsigscr_alt[2] = 77;
    e.pubgrascr = e.pubgrascr_alt = 14;
    e.nubgrascr = e.nubgrascr_alt = 16;
    e.Endpunktradius_plo = e.Endpunktradius_plo_alt = 9;
    e.punsigplo[0] = e.punsigplo_alt[0] = 4;
    e.pubsizplo = e.pubsizplo_alt = 3.5F;
    e.nubsizplo = e.nubsizplo_alt = 4.5F;
    e.pubfon = e.pubfon_alt = "Courier";
    e.pubbol = e.pubbol_alt = true;
    e.pubcolor = e.pubcolor_alt = RGB(1, 2, 3);
    e.stanplt = e.stanplt_alt = 10;
    e.nubfon = e.nubfon_alt = "Times";
    e.nubcolor = e.nubcolor_alt = RGB(4, 5, 6);
    e.Stquerscr = e.Stquerscr_alt = 1;
    e.lenoriplo = e.lenoriplo_alt = 2;
    // The number of the kind goes into each value, for instance vektAdrw[4] = 14, vektNrgb[2] =
    // 102 and Vektormassstab[6] = 0.006, so a mix-up of two kinds shows.
    for (int k = 1; k <= 6; ++k) {
        e.vektAdrw[k] = e.vektAdrw_alt[k] = 10 + k;
        e.vektNrgb[k] = e.vektNrgb_alt[k] = 100 + k;
        e.Vektormassstab[k] = e.Vektormassstab_alt[k] = 0.001 * k;
    }
    e.stndwert = e.stndwert_alt = 7;
    e.stnvwert[3] = e.stnvwert_alt[3] = 9.9;
    e.steprgb[1] = e.steprgb_alt[1] = 5;
    e.grenzdrw[7] = e.grenzdrw_alt[7] = 12;
    e.grenzrgb[1] = e.grenzrgb_alt[1] = 6;
    return e;
}

TEST(Einstellungen, DefaultsOfTheStore) {
    const Einstellungen e;
    EXPECT_EQ(e.punsigscr, (Je_Punktklasse<float>{60, 60, 30, 15}));
    EXPECT_EQ(e.punsigplo, (Je_Punktklasse<float>{2, 2, 1, 0.5}));
    EXPECT_EQ(e.pubfon, "Arial");
    EXPECT_EQ(e.nubcolor, 128);
    // A colour is red + 256 * green + 65536 * blue. This one has blue 255 and green 128, which
    // makes 16744448.
    EXPECT_EQ(e.vektArgb[1], 255 * 256 * 256 + 128 * 256);
    EXPECT_EQ(e.vektArgb[3], 128 + 64 * 256);
    EXPECT_EQ(e.vektNdrw[6], 3);
    EXPECT_EQ(e.stnvwert, (IndexFeld<double, 1, 3>{1.0, 2.0, 3.3}));
    EXPECT_EQ(e.grenzrgb[4], 255 + 201 * 256 + 255 * 65536);
    // Rows DHDN and andere zero, row ETRS 89 the published shift.
    for (const auto& zeile : {e.Grenz_Tr(2), e.Numbez_Tr(2)}) {
        EXPECT_EQ(zeile.dB, -4.1675);
        EXPECT_EQ(zeile.dL, 0.9081);
        EXPECT_EQ(zeile.mB, -0.3908);
        EXPECT_EQ(zeile.mL, -0.5251);
        EXPECT_EQ(zeile.Rot, -0.0934);
    }
    for (int z : {1, 3}) {
        const auto t = e.Grenz_Tr(z);
        EXPECT_EQ(t.dB + t.dL + t.mB + t.mL + t.Rot, 0.0);
    }
    EXPECT_EQ(e.faktorStrich, 1);
}

using Gruppe = void (*)(Einstellungen&, int);

TEST(Einstellungen, ModesOfEveryGroup) {
    const Gruppe gruppen[] = {Einstellungen_Bezeichnung_Bildschirm, Einstellungen_Bezeichnung_Plotter,
                              Einstellungen_Beobachtungen_Bildschirm, Einstellungen_Beobachtungen_Plotter,
                              Einstellungen_Vektoren_Lage, Einstellungen_Vektoren_Hoehe,
                              Einstellungen_Testgroessen, Einstellungen_Verwaltungsgrenzen};
    // Apply every group with mode 0 to a moved store: everything is default again.
    Einstellungen e = Verstellt();
    // Mode 0 writes the defaults into the values and into their copies, which is why the checks
    // below look at both sides. The groups run one after the other over the same store, so none
    // may undo what another has reset.
    for (auto g : gruppen) g(e, 0);
    Einstellungen standard;
    EXPECT_EQ(e.pubfon, standard.pubfon);
    EXPECT_EQ(e.pubfon_alt, standard.pubfon);
    EXPECT_EQ(e.punsigscr_alt, standard.punsigscr);
    EXPECT_EQ(e.vektNrgb_alt, standard.vektNrgb);
    EXPECT_EQ(e.Vektormassstab, standard.Vektormassstab);
    EXPECT_EQ(e.grenzrgb_alt, standard.grenzrgb);
    EXPECT_EQ(e.stnvwert_alt, standard.stnvwert);

    // Mode 1 sets values only; mode 3 then restores the values of before.
    for (auto g : gruppen) {
        // Each group gets a store of its own. If mode 1 also touched the copies, mode 3 would
        // bring back defaults instead of the moved values.
        Einstellungen v = Verstellt();
        g(v, 1);
        g(v, 3);
        const Einstellungen w = Verstellt();
        EXPECT_EQ(v.pubfon, w.pubfon);
        EXPECT_EQ(v.punsigscr, w.punsigscr);
        EXPECT_EQ(v.vektAdrw, w.vektAdrw);
        EXPECT_EQ(v.Vektormassstab, w.Vektormassstab);
        EXPECT_EQ(v.stnvwert, w.stnvwert);
        EXPECT_EQ(v.grenzdrw, w.grenzdrw);
        EXPECT_EQ(v.lenoriplo, w.lenoriplo);
    }
    // Other modes change nothing.
    for (auto g : gruppen) {
        for (int modus : {-1, 4, 99}) {
            Einstellungen v = Verstellt();
            // Value and copy differ now, so a commit would show in the copy and a revert in the
            // value.
            v.pubfon = "geaendert";
            g(v, modus);
            EXPECT_EQ(v.pubfon, "geaendert");
            EXPECT_EQ(v.pubfon_alt, "Courier");
        }
    }
}

TEST(Einstellungen, CommitThenRevert) {
    Einstellungen e;
    e.Stquerplo = 8;
    e.stevwert[1] = 12;
    // Mode 2 takes the 8 and the 12 into the copies. The values then go to 1, and mode 3 fetches 8
    // and 12 back while the copies stay.
    Einstellungen_Beobachtungen_Plotter(e, 2);
    Einstellungen_Testgroessen(e, 2);
    e.Stquerplo = 1;
    e.stevwert[1] = 1;
    Einstellungen_Beobachtungen_Plotter(e, 3);
    Einstellungen_Testgroessen(e, 3);
    EXPECT_EQ(e.Stquerplo, 8);
    EXPECT_EQ(e.Stquerplo_alt, 8);
    EXPECT_EQ(e.stevwert[1], 12);
}

TEST(Einstellungen, RevertAfterStartUpGivesTheLoadedValues) {
    Einstellungen e;
    e.pubgrascr = 12;  // as the settings file would load it
    e.pubfon = "Verdana";
    // The font belongs to both label groups, the size pubgrascr to the screen group. After the
    // commit, the revert of the screen group alone is enough to turn "Times" back into "Verdana".
    Einstellungen_Bezeichnung_Bildschirm(e, 2);
    Einstellungen_Bezeichnung_Plotter(e, 2);
    e.pubgrascr = 30;
    e.pubfon = "Times";
    Einstellungen_Bezeichnung_Bildschirm(e, 3);
    EXPECT_EQ(e.pubgrascr, 12);
    EXPECT_EQ(e.pubfon, "Verdana");
}

TEST(Einstellungen, LabelGroupsShareTheLabelSettings) {
    Einstellungen e = Verstellt();
    // The reset of one label group also resets the fonts, colours and angle that the other one
    // uses; only the sizes and radii are kept apart for screen and paper.
    Einstellungen_Bezeichnung_Bildschirm(e, 1);
    EXPECT_EQ(e.pubfon, "Arial");
    EXPECT_EQ(e.pubcolor, 0);
    EXPECT_EQ(e.stanplt, 60);
    EXPECT_EQ(e.nubfon, "Arial");
    EXPECT_EQ(e.nubcolor, 128);
    EXPECT_EQ(e.pubgrascr, 10);
    EXPECT_EQ(e.pubsizplo, 3.5F);   // paper values stay
    EXPECT_EQ(e.punsigplo[0], 4.0F);
    EXPECT_EQ(e.Endpunktradius_plo, 9.0F);

    e = Verstellt();
    Einstellungen_Bezeichnung_Plotter(e, 1);
    EXPECT_EQ(e.pubfon, "Arial");
    EXPECT_EQ(e.pubsizplo, 2.5F);
    EXPECT_EQ(e.punsigplo[0], 2.0F);
    EXPECT_EQ(e.pubgrascr, 14);       // screen values stay
    EXPECT_EQ(e.punsigscr[2], 77.0F);
}

TEST(Einstellungen, VectorGroupsTouchOnlyTheirOwnKinds) {
    for (int modus = 0; modus <= 3; ++modus) {
        Einstellungen e = Verstellt();
        e.vektAdrw[5] = 55;  // value differs from its copy in the height half
        Einstellungen_Vektoren_Lage(e, modus);
        for (int k = 4; k <= 6; ++k) {
            // The 55 must survive each mode of the other group: a stray mode 0 or 1 would make it
            // 3, and a stray mode 3 would make it 15. A stray mode 2 would show in the copy, which
            // would go from 15 to 55.
            EXPECT_EQ(e.vektAdrw[k], k == 5 ? 55 : 10 + k) << modus;
            EXPECT_EQ(e.vektAdrw_alt[k], 10 + k) << modus;
            EXPECT_EQ(e.Vektormassstab[k], 0.001 * k) << modus;
        }
        e = Verstellt();
        e.vektNrgb[2] = 22;
        Einstellungen_Vektoren_Hoehe(e, modus);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(e.vektNrgb[k], k == 2 ? 22 : 100 + k) << modus;
            EXPECT_EQ(e.vektNrgb_alt[k], 100 + k) << modus;
        }
    }
    Einstellungen e = Verstellt();
    Einstellungen_Vektoren_Hoehe(e, 1);
    // Kinds 4 to 6 are back at their defaults, while kind 1 below keeps the 11 it was moved to.
    EXPECT_EQ(e.vektAdrw[4], 3);
    EXPECT_EQ(e.Vektormassstab[6], 0.5);
    EXPECT_EQ(e.vektAdrw[1], 11);
}

TEST(Einstellungen, VectorScalesResetOnlyWithModeZero) {
    for (int modus : {1, 2, 3, 7}) {
        Einstellungen e = Verstellt();
        Setze_Vektormassstaebe_Standard(e, modus);
        // The modes 1 to 3 of the groups mean nothing here: value 6 stays 0.006 and does not
        // become 0.5.
        EXPECT_EQ(e.Vektormassstab, Verstellt().Vektormassstab) << modus;
    }
    Einstellungen e = Verstellt();
    Setze_Vektormassstaebe_Standard(e, 0);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(e.Vektormassstab[k], 0.5);
        EXPECT_EQ(e.Vektormassstab_alt[k], 0.5);
    }
    EXPECT_EQ(e.vektAdrw[1], 11);  // nothing else
}

TEST(Einstellungen, BoundaryDefaultsJoinThePathWithSlash) {
    Einstellungen e;
    e.Grenz_Ellipsoid = 4;
    e.Grenz_Abbildung = 2;
    // Row 1 has zeros as its default and row 2 the published shift, so one table is disturbed with
    // a number and the other with a zero.
    e.Grenz_Tr_dB[1] = 3;
    e.Numbez_Tr_Rot[2] = 0;
    e.grenzdrw[1] = 1;
    Setze_Verwaltungsgrenzen_Standard(e, "/opt/kalmor");
    EXPECT_EQ(e.Grenzdatei_Pfad, "/opt/kalmor/verwgrenz.dat");
    EXPECT_EQ(e.Grenz_Ellipsoid, 1);
    EXPECT_EQ(e.Grenz_Abbildung, 1);
    EXPECT_EQ(e.Grenz_Tr_dB[1], 0);
    EXPECT_EQ(e.Numbez_Tr_Rot[2], -0.0934);
    EXPECT_EQ(e.grenzdrw[1], 1);  // the line widths are the group's, not these defaults'
    // The separator is added only where the path lacks one, so both spellings lead to the same
    // file name.
    Setze_Verwaltungsgrenzen_Standard(e, "/opt/kalmor/");
    EXPECT_EQ(e.Grenzdatei_Pfad, "/opt/kalmor/verwgrenz.dat");
}

TEST(Einstellungen, StartUpOfTheCore) {
    fakes::Testkern k(false);
    k.core.einstellungen = Verstellt();
    // Value and copy start different from each other and from 1, so the checks below show that the
    // start-up sets both.
    k.core.einstellungen.faktorStrich = 4;
    k.core.einstellungen.faktorStrich_alt = 3;
    // The a umlaut is the two bytes C3 A4 here and has to arrive as the single byte E4 in the path
    // below.
    k.ordner.programm = "/opt/k\xC3\xA4lmor";  // UTF-8 from the platform
    Initialisiere_Core(k.core);
    const Einstellungen& e = k.core.einstellungen;
    EXPECT_EQ(e.faktorStrich, 1);
    EXPECT_EQ(e.faktorStrich_alt, 1);
    EXPECT_EQ(e.Endpunktradius_scr, 15.0F);
    EXPECT_EQ(e.Endpunktradius_plo, 0.5F);
    EXPECT_EQ(e.pubfon_alt, "Arial");
    // As one number this is 16763391, the colour the settings file shows for the boundary lines.
    EXPECT_EQ(e.grenzrgb_alt[1], RGB(255, 201, 255));
    EXPECT_EQ(e.Grenzdatei_Pfad, "/opt/k\xE4lmor/verwgrenz.dat");  // 1252 in the core
    // Vector scales are reset by every file open, not by the start-up groups alone.
    EXPECT_EQ(e.Vektormassstab[1], 0.5);
}

}  // namespace
}  // namespace kalmor
