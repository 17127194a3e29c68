// frmObjekte driven by its controls: filling from the display switches, the
// test frame, the reference-system frame with the zone rule, the strip box,
// Enter on the check boxes, and what OK and the close box re-read and redraw.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>

#include "dialogattrappen.h"
#include "kalmor/dialogs/frmobjekte.h"

namespace {

using namespace kalmor;
using namespace kalmor::dialoge;
using namespace kalmor::dialoge::test;

// Used both by the fake library and by the expectations, so the two cannot drift apart.
constexpr std::int32_t kStreifen_der_Daten = 3;

// Fixture shared by the cases. `o` refers to the switches in the core: tests set them before
// opening and read them again after a click, without any step between.
struct ObjekteTest : ::testing::Test, Dialognachbarn {
    Objektauswahl& o = k.core.teil.objektauswahl;

    // The start is a part with one point in a Gauss-Krüger zone. Cases that need an empty part
    // clear `punkte` again, and the zone case overwrites `Min_Rechtswert`; both must happen before
    // the dialog is shown.
    void SetUp() override
    {
        k.core.programm.Datei_offen = 1;
        k.core.teil.punkte.anfuegen(Punkt{});
        k.core.geo.Min_Rechtswert = 3500000;
        k.core.geo.Min_Hochwert = 5800000;
        // The library finds the data in strip 3 of the districts.
        k.koordinaten.geggko = [](std::int32_t, double, double, std::int32_t& streifen, double&, double&, std::int32_t,
                                  std::int32_t&) { streifen = kStreifen_der_Daten; };
        reg.Registriere<frmObjekte>([this] { return std::make_unique<frmObjekte>(reg, kern, haupt); });
    }

    // OK hides the dialog but keeps it loaded, so the table tests get the same object back on each
    // round and thereby also check that a new showing overwrites the state of the last one.
    frmObjekte& Oeffne()
    {
        frmObjekte& f = reg.Hole<frmObjekte>();
        f.Show(false);
        return f;
    }

    static bool Markiert(const forms::Steuerelementfeld<forms::OptionButton>& feld, int k) { return feld(k).Value(); }
    // Complements `Markiert`: a count of 1 proves that the expected option is the only one ticked,
    // a count of 0 that the group shows no choice. Going over the elements works for groups
    // starting at 0 as well as at 1.
    static int Anzahl_markiert(const forms::Steuerelementfeld<forms::OptionButton>& feld)
    {
        int n = 0;
        for (const auto& [i, opt] : feld.Elemente()) n += opt->Value() ? 1 : 0;
        return n;
    }
};

// Filling must go one way only, from the fields to the controls. Setting a control can trigger the
// same storing as a click, so the fields are compared again after opening, and only then does the
// test click.
TEST_F(ObjekteTest, FuelltAusDenSchalternUndSperrtDasHauptfenster)
{
    o.Mit_Punktbezeichnungen = 0;
    o.Mit_Punktsignaturen = 1;
    o.Darstellungsart = 2;
    o.Mit_Epochenbezeichnungen = true;
    o.Beobachtungsart = 3;
    o.Gitterart = 5;
    o.Gitterbezeichnung = 2;
    o.Verwaltungsgrenzen_Ebene = 6;
    frmObjekte& f = Oeffne();

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Auswahl Objekte"));
    EXPECT_TRUE(Markiert(f.opt_pube, 0));
    EXPECT_TRUE(Markiert(f.opt_pusi, 1));
    EXPECT_TRUE(Markiert(f.opt_puwe, 2));
    EXPECT_EQ(f.chk_epbe->Value(), 1);
    EXPECT_TRUE(f.chk_epbe->isEnabled()) << "epoch labels go with the changes 1..3";
    EXPECT_TRUE(Markiert(f.opt_beob, 3));
    EXPECT_TRUE(Markiert(f.opt_nube, 5));
    EXPECT_TRUE(Markiert(f.opt_nbez, 2));
    EXPECT_TRUE(Markiert(f.opt_verw, 6));
    EXPECT_EQ(Anzahl_markiert(f.opt_verw), 1);
    // The data lie in a Gauss-Krüger zone: DHDN is settled and offered.
    EXPECT_EQ(o.Bezugssystem, 1);
    EXPECT_TRUE(Markiert(f.opt_bezu, 1));
    // The test never sets this field; the 3 is the answer of the fake library, fetched while
    // opening.
    EXPECT_EQ(o.Meridianstreifen, kStreifen_der_Daten);
    EXPECT_FALSE(f.Aktualisierung_laeuft);
    EXPECT_FALSE(haupt.Enabled);
    // The fields are as they were: filling the controls stored only what they show.
    EXPECT_EQ(o.Darstellungsart, 2);
    EXPECT_EQ(o.Gitterart, 5);
    EXPECT_EQ(o.Verwaltungsgrenzen_Ebene, 6);
    // A click stores at once.
    f.opt_puwe(7).click();
    EXPECT_EQ(o.Darstellungsart, 7);
    // Kind 7 lies outside 1..3, so the box for the epoch labels is greyed in the same step that
    // stores the click.
    EXPECT_FALSE(f.chk_epbe->isEnabled());
    f.opt_verw(2).click();
    EXPECT_EQ(o.Verwaltungsgrenzen_Ebene, 2);
}

// The strip runs in a ring from 0 to 119. The field is the master and the box merely displays it,
// which is why the box is read-only and why a foreign text in it has no effect.
TEST_F(ObjekteTest, Meridianstreifen)
{
    o.Gitterart = 2;
    o.Meridianstreifen = kStreifen_der_Daten;
    frmObjekte& f = Oeffne();
    ASSERT_TRUE(f.cmd_nubemerit(1).isEnabled());
    struct Schritt {
        std::int32_t vorher;
        int knopf;
        std::int32_t nachher;
        const char* text;
    };
    // "<" below 0 gives 119, ">" above 119 gives 0; an undetermined strip steps into the range.
    for (const Schritt& s : {Schritt{0, 1, 119, "119"}, Schritt{119, 2, 0, "0"}, Schritt{4, 2, 5, "5"},
                             Schritt{-99, 1, 119, "119"}, Schritt{-99, 2, 0, "0"}}) {
        // Writes the field behind the dialog's back: the box still shows the value of the step
        // before, so the button must calculate from the field and not from the text.
        o.Meridianstreifen = s.vorher;
        f.cmd_nubemerit(s.knopf).Druecken();
        EXPECT_EQ(o.Meridianstreifen, s.nachher) << s.vorher << " " << s.knopf;
        EXPECT_EQ(f.txt_nubemerit->Text(), QString::fromLatin1(s.text));
    }
    // Arrow keys step, every other key only shows the value again.
    o.Meridianstreifen = 7;
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_nubemerit, {"Right"}));
    EXPECT_EQ(o.Meridianstreifen, 8);
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_nubemerit, {"Left", "Left"}));
    EXPECT_EQ(o.Meridianstreifen, 6);
    // Puts a text into the box that the field does not have. The key "a" must bring back the 6
    // from the field, not take over the 77.
    f.txt_nubemerit->setTextWert(QStringLiteral("77"));
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_nubemerit, {"a"}));
    EXPECT_EQ(o.Meridianstreifen, 6);
    EXPECT_EQ(f.txt_nubemerit->Text(), QStringLiteral("6"));
    EXPECT_TRUE(f.txt_nubemerit->isReadOnly());
}

// Left and right step the strip, so up and down are free to leave the box: up to the grid option,
// down to the labelling option.
TEST_F(ObjekteTest, PfeilHochUndRunterWechselnDenFokus)
{
    o.Gitterart = 3;
    frmObjekte& f = Oeffne();
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_nubemerit, {"Up"}));
    // `focusWidget` names the child that holds the focus within the window, so the check does not
    // depend on the test window being the active one.
    EXPECT_EQ(f.focusWidget(), &f.opt_nube(3));
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_nubemerit, {"Down"}));
    EXPECT_EQ(f.focusWidget(), &f.opt_nbez(1));
    EXPECT_EQ(f.opt_nube(3).text(), QStringLiteral("Kilometerquadrate (ALK)"));
    EXPECT_EQ(f.opt_nbez(1).text(), QStringLiteral("alle"));
}

// The millions of the easting give the zone: 15999999.99 is still zone 15 and offers DHDN,
// 16000000 is zone 16 and offers system 2 instead. The third value lies well inside the upper
// range. Systems 3 and 0 are open on both sides of the limit.
TEST_F(ObjekteTest, ZoneEntscheidetDasAngeboteneSystem)
{
    struct Fall {
        double Min_Rechtswert;
        bool dhdn;
        std::int32_t system;
    };
    for (const Fall& fall : {Fall{15999999.99, true, 1}, Fall{16000000.0, false, 2}, Fall{32500000.0, false, 2}}) {
        k.core.geo.Min_Rechtswert = fall.Min_Rechtswert;
        // Undetermined, so the dialog has to settle the system itself. Without this line the
        // second round would start with the system 1 settled by the first.
        o.Bezugssystem = -99;
        frmObjekte& f = Oeffne();
        EXPECT_EQ(f.opt_bezu(1).isEnabled(), fall.dhdn) << fall.Min_Rechtswert;
        EXPECT_EQ(f.opt_bezu(2).isEnabled(), !fall.dhdn) << fall.Min_Rechtswert;
        EXPECT_TRUE(f.opt_bezu(3).isEnabled());
        EXPECT_TRUE(f.opt_bezu(0).isEnabled());
        EXPECT_EQ(o.Bezugssystem, fall.system);
        EXPECT_TRUE(Markiert(f.opt_bezu, fall.system));
        // The settled system brings its ellipsoid along, number 1 or 4, and the box is greyed
        // because there is nothing to choose.
        EXPECT_EQ(o.Bezug_Ellipsoid, fall.dhdn ? 1 : 4);
        EXPECT_EQ(f.cbo_bezu_elli->Text(), fall.dhdn ? QStringLiteral("Bessel") : QStringLiteral("GRS 80 (WGS 84)"));
        EXPECT_FALSE(f.cbo_bezu_elli->isEnabled());
        f.cmd_ok->Druecken();
    }
}

// The test frame opens only if a tick box is both ticked and available. In the fourth row both are
// ticked but greyed, so the frame stays closed.
TEST_F(ObjekteTest, Testauswahl)
{
    struct Fall {
        std::int32_t Darstellungsart;
        bool Mit_Test_Restklaffen;
        std::int32_t Beobachtungsart;
        bool Mit_Test_Beobachtungen;
        std::int32_t Testgroesse;
        // expected
        bool restkl_offen, beob_offen, rahmen_offen, test3_offen;
        // Caption of the third option. In these rows it follows the kind of observations: "EH" for
        // 2, "EP / EH" for 0, otherwise "EP".
        const char* test3;
        // Only the first row changes the value: the residual test counts and 3 is not available
        // with it, so it becomes 1. In the fourth row 3 stays although its option is greyed,
        // because there the ticked residual test is itself greyed.
        std::int32_t Testgroesse_danach;
    };
    const Fall faelle[] = {
        // Residual test wins: the third option is greyed and EP/EH becomes EV.
        {4, true, 1, true, 3, true, true, true, false, "EP", 1},
        {5, true, 2, false, 2, true, true, true, false, "EH", 2},
        // Observation test alone: all three.
        {1, false, 3, true, 3, false, true, true, true, "EP", 3},
        // Combined residuals grey the residual box; no observations grey the rest.
        {6, true, 0, true, 3, false, false, false, false, "EP / EH", 3},
        {0, false, 1, false, 2, false, true, false, false, "EP", 2},
    };
    // All five inputs are set in every round, so no row depends on what the one before left in the
    // fields.
    for (const Fall& c : faelle) {
        o.Darstellungsart = c.Darstellungsart;
        o.Mit_Test_Restklaffen = c.Mit_Test_Restklaffen;
        o.Beobachtungsart = c.Beobachtungsart;
        o.Mit_Test_Beobachtungen = c.Mit_Test_Beobachtungen;
        o.Testgroesse = c.Testgroesse;
        frmObjekte& f = Oeffne();
        SCOPED_TRACE(testing::Message() << "Darstellungsart " << c.Darstellungsart << " Beobachtungsart "
                                        << c.Beobachtungsart);
        EXPECT_EQ(f.chk_test_restkl->isEnabled(), c.restkl_offen);
        EXPECT_EQ(f.chk_test_beob->isEnabled(), c.beob_offen);
        EXPECT_EQ(f.fra_test->isEnabled(), c.rahmen_offen);
        EXPECT_EQ(f.opt_test(3).isEnabled(), c.test3_offen);
        EXPECT_EQ(f.opt_test(3).text(), QString::fromLatin1(c.test3));
        EXPECT_EQ(o.Testgroesse, c.Testgroesse_danach);
        // The tick has to follow a corrected value too, not just the field.
        EXPECT_TRUE(Markiert(f.opt_test, c.Testgroesse_danach));
        // A greyed box keeps its tick and its field.
        EXPECT_EQ(f.chk_test_restkl->Value(), c.Mit_Test_Restklaffen ? 1 : 0);
        EXPECT_EQ(o.Mit_Test_Restklaffen, c.Mit_Test_Restklaffen);
        f.cmd_ok->Druecken();
    }
}

// In the local system, options and fields differ on purpose: the groups show "none" (option 0)
// while the fields keep 3 and 5. Code that read the options back into the fields at this point
// would lose the choice that returning to DHDN has to restore.
TEST_F(ObjekteTest, LokalesSystemGrautBezirkeUndGrenzenAusUndBehaeltDieWahl)
{
    o.Gitterart = 3;
    o.Verwaltungsgrenzen_Ebene = 5;
    o.Bezug_Ellipsoid = 4;
    frmObjekte& f = Oeffne();
    ASSERT_EQ(o.Bezugssystem, 1);
    f.opt_bezu(0).click();

    EXPECT_EQ(o.Bezugssystem, 0);
    EXPECT_FALSE(f.fra_nummebez->isEnabled());
    EXPECT_FALSE(f.fra_verwaltung->isEnabled());
    EXPECT_TRUE(Markiert(f.opt_nube, 0));
    EXPECT_TRUE(Markiert(f.opt_verw, 0));
    EXPECT_EQ(Anzahl_markiert(f.opt_nube), 1);
    EXPECT_EQ(o.Gitterart, 3);
    EXPECT_EQ(o.Verwaltungsgrenzen_Ebene, 5);
    // The strip is not kept like the two choices. It becomes undetermined, which the box shows as
    // empty, and is fetched anew from the library on the way back.
    EXPECT_EQ(o.Meridianstreifen, -99);
    EXPECT_EQ(f.txt_nubemerit->Text(), QString());
    EXPECT_EQ(f.cbo_bezu_elli->Text(), QStringLiteral("Bessel"));
    EXPECT_EQ(f.cbo_bezu_abbi->Text(), QString::fromUtf8("Gauß-Krüger (3°-Streifen)"));
    EXPECT_EQ(o.Bezug_Ellipsoid, 1);
    EXPECT_EQ(o.Bezug_Abbildung, 1);
    EXPECT_FALSE(f.opt_nbez(1).isEnabled());

    // Back to DHDN: the kept choices show again, with the strip of the data.
    f.opt_bezu(1).click();
    EXPECT_TRUE(f.fra_nummebez->isEnabled());
    EXPECT_TRUE(Markiert(f.opt_nube, 3));
    EXPECT_TRUE(Markiert(f.opt_verw, 5));
    EXPECT_TRUE(f.txt_nubemerit->isEnabled());
    EXPECT_EQ(o.Meridianstreifen, kStreifen_der_Daten);
    EXPECT_EQ(f.txt_nubemerit->Text(), QStringLiteral("3"));
}

// Without points there are no coordinates to judge a system by. Even a stored system 1 is dropped
// and no option is offered, whereas the grid choice stays in its field and is merely not shown.
TEST_F(ObjekteTest, TeilOhneDatenHatKeinBezugssystem)
{
    k.core.teil.punkte.leeren();
    o.Bezugssystem = 1;
    o.Gitterart = 1;
    frmObjekte& f = Oeffne();
    EXPECT_EQ(o.Bezugssystem, -99);
    EXPECT_FALSE(f.fra_bezug->isEnabled());
    for (int i = 0; i <= 3; ++i) EXPECT_FALSE(f.opt_bezu(i).isEnabled());
    EXPECT_EQ(Anzahl_markiert(f.opt_bezu), 0);
    EXPECT_FALSE(f.fra_nummebez->isEnabled());
    EXPECT_TRUE(Markiert(f.opt_nube, 0));
    EXPECT_EQ(o.Gitterart, 1);
}

TEST_F(ObjekteTest, AnderesSystemPasstAbbildungDerZoneAn)
{
    // Opens with system 1, as the data lie in zone 3. Only system 3 opens the two boxes.
    frmObjekte& f = Oeffne();
    f.opt_bezu(3).click();
    EXPECT_EQ(o.Bezugssystem, 3);
    ASSERT_TRUE(f.cbo_bezu_elli->isEnabled());
    // UTM does not fit zone 3: both boxes jump back.
    f.cbo_bezu_elli->setListIndex(4);
    // The list counts from 0, the field from 1: entry 4 is ellipsoid 5.
    EXPECT_EQ(o.Bezug_Ellipsoid, 5);
    f.cbo_bezu_abbi->setListIndex(1);
    EXPECT_EQ(o.Bezug_Abbildung, 1);
    // The rejected projection takes the ellipsoid with it: the 5 chosen just before falls back to
    // 1. That is why it has to be chosen once more below.
    EXPECT_EQ(o.Bezug_Ellipsoid, 1);
    EXPECT_EQ(f.cbo_bezu_elli->Text(), QStringLiteral("Bessel"));
    EXPECT_EQ(f.cbo_bezu_abbi->currentIndex(), 0);
    // With the fitting projection the chosen ellipsoid stays.
    f.cbo_bezu_elli->setListIndex(4);
    EXPECT_EQ(o.Bezug_Ellipsoid, 5);
    EXPECT_EQ(f.cbo_bezu_elli->Text(), QStringLiteral("Krassowsky"));
}

TEST_F(ObjekteTest, EnterKehrtDasKaestchenUm)
{
    // Kinds 1 to 3 make the box for the epoch labels available; Qt delivers no key presses to a
    // greyed control.
    o.Darstellungsart = 1;
    frmObjekte& f = Oeffne();
    ASSERT_FALSE(o.Mit_Epochenbezeichnungen);
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_epbe, {"Enter"}));
    EXPECT_TRUE(o.Mit_Epochenbezeichnungen);
    EXPECT_EQ(f.chk_epbe->Value(), 1);
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_epbe, {"Enter"}));
    EXPECT_FALSE(o.Mit_Epochenbezeichnungen);
    // Counter-check: another key must leave the field alone, so the change below is due to Enter.
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_test_beob, {"a"}));
    EXPECT_FALSE(o.Mit_Test_Beobachtungen);
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_test_beob, {"Enter"}));
    EXPECT_TRUE(o.Mit_Test_Beobachtungen);
    EXPECT_TRUE(f.fra_test->isEnabled()) << "the observation test opens the test frame";
}

// Compares the whole log, so an extra, missing or moved call fails. Reading comes before the
// extent, which is taken from the data just read, and the main window is released before the
// redraw.
TEST_F(ObjekteTest, OKLiestNeuRechnetUndZeichnet)
{
    o.Darstellungsart = 3;
    frmObjekte& f = Oeffne();
    k.core.ansicht.Anzeigemodus = 1;
    log.clear();
    f.cmd_ok->Druecken();
    const Protokoll erwartet{"Setze_Darstellungsart", "Lies_Beobachtungen", "Lies_Ergebnisvektoren",
                             "Berechne_Zeichnungsausdehnung", "Enabled 1", "Zeige_Netz"};
    EXPECT_EQ(log, erwartet);
    // OK also derives these two from the display kind: kind 3 gives 1 and 1. Further down, kind 8
    // gives height kind 3.
    EXPECT_EQ(o.Lageart, 1);
    EXPECT_EQ(o.Hoehenart, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(reg.Geladen<frmObjekte>()) << "OK hides, the dialog stays loaded";
}

// If the part was empty before OK and has data after it, the old view and plotter origin mean
// nothing. The first two values of the new extent become the origin, and the whole extent becomes
// the view window, before the main window is released and the network drawn.
TEST_F(ObjekteTest, LeererTeilBekommtAusschnittUndPlotternull)
{
    k.core.teil.punkte.leeren();
    // The point appears only during reading, so the part is still empty when the dialog opens; the
    // second hook supplies the extent in the same way.
    kern.beim_Lesen = [this] { k.core.teil.punkte.anfuegen(Punkt{}); };
    kern.bei_Ausdehnung = [this] { k.core.layout.ausdehnung = Ausdehnung{100, 200, 300, 400}; };
    frmObjekte& f = Oeffne();
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_EQ(k.core.netz.plotblock.Plotternull_R, 100);
    EXPECT_EQ(k.core.netz.plotblock.Plotternull_H, 200);
    const Protokoll erwartet{"Setze_Darstellungsart", "Lies_Beobachtungen", "Lies_Ergebnisvektoren",
                             "Berechne_Zeichnungsausdehnung",
                             "Setze_Ausschnitt 100.000000 200.000000 300.000000 400.000000 1", "Enabled 1",
                             "Zeichne_Netz"};
    EXPECT_EQ(log, erwartet);
}

// Same start as in the case before, but left through the close box: reading, view window and
// redraw take place, while the origin keeps its 7 instead of becoming 100. The dialog is then
// unloaded, not just hidden, so `f` must not be used after this.
TEST_F(ObjekteTest, SchliessfeldWieOKAberOhnePlotternull)
{
    k.core.teil.punkte.leeren();
    k.core.netz.plotblock.Plotternull_R = 7;
    kern.beim_Lesen = [this] { k.core.teil.punkte.anfuegen(Punkt{}); };
    kern.bei_Ausdehnung = [this] { k.core.layout.ausdehnung = Ausdehnung{100, 200, 300, 400}; };
    frmObjekte& f = Oeffne();
    log.clear();
    EXPECT_TRUE(reg.Unload(f));
    EXPECT_EQ(k.core.netz.plotblock.Plotternull_R, 7);
    EXPECT_NE(std::find(log.begin(), log.end(), "Setze_Ausschnitt 100.000000 200.000000 300.000000 400.000000 1"),
              log.end());
    EXPECT_EQ(log.back(), "Zeichne_Netz");
    EXPECT_FALSE(reg.Geladen<frmObjekte>());
}

TEST_F(ObjekteTest, TeilBleibtLeerOhneAusdehnung)
{
    // Nothing to show after the re-read: the extent stays at its start values,
    // which must become neither the plotter origin nor the view window.
    k.core.teil.punkte.leeren();
    // 7 and 8 are marks: any write to the origin would replace them.
    k.core.netz.plotblock.Plotternull_R = 7;
    k.core.netz.plotblock.Plotternull_H = 8;
    frmObjekte& f = Oeffne();
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_EQ(k.core.netz.plotblock.Plotternull_R, 7);
    EXPECT_EQ(k.core.netz.plotblock.Plotternull_H, 8);
    // Looks for the call by its beginning, so it is found with whatever numbers it was logged.
    for (const auto& z : log) EXPECT_EQ(z.find("Setze_Ausschnitt"), std::string::npos);
    EXPECT_TRUE(haupt.Enabled);
}

// Without an open file OK stops after the display kind: nothing is read or drawn, the dialog stays
// open and the main window stays disabled. Only the close box leads out, so it has to release the
// main window in this state as well.
TEST_F(ObjekteTest, OhneOffeneDateiNurDarstellungsart)
{
    k.core.programm.Datei_offen = 0;
    o.Darstellungsart = 8;
    frmObjekte& f = Oeffne();
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_EQ(log, Protokoll{"Setze_Darstellungsart"});
    EXPECT_EQ(o.Hoehenart, 3);
    EXPECT_TRUE(f.isVisible());
    // The close box never leaves the main window disabled.
    reg.Unload(f);
    EXPECT_TRUE(haupt.Enabled);
    // Being the last entry, it also proves that no redraw follows.
    EXPECT_EQ(log.back(), "Enabled 1");
}

// The four values lie outside what the controls offer, for example 12 where `opt_puwe` ends at 8.
// Opening must cope with that by ticking nothing. Unlike -99, the unknown system 7 is not replaced
// by the one of the zone; the user's click sets system and ellipsoid right.
TEST_F(ObjekteTest, UngueltigeWerteAusDerDateiOeffnenDenDialog)
{
    o.Darstellungsart = 12;
    o.Gitterart = 9;
    o.Bezugssystem = 7;
    o.Bezug_Ellipsoid = 9;
    frmObjekte& f = Oeffne();
    EXPECT_EQ(Anzahl_markiert(f.opt_puwe), 0);
    EXPECT_EQ(Anzahl_markiert(f.opt_bezu), 0);
    EXPECT_TRUE(f.fra_bezug->isEnabled()) << "the user can choose a system";
    f.opt_bezu(1).click();
    EXPECT_EQ(o.Bezugssystem, 1);
    EXPECT_EQ(o.Bezug_Ellipsoid, 1);
}

TEST_F(ObjekteTest, SteuerelementeTragenIhreNamen)
{
    frmObjekte& f = Oeffne();
    // The names are looked up as they stand, "fra_beonachtungen" included; a changed spelling in
    // the dialog fails here.
    QStringList namen{"fra_punktbez", "fra_punktsig", "fra_punktwerte", "fra_beonachtungen", "fra_test",
                      "fra_verwaltung", "fra_nummebez", "fra_nbez", "fra_bezug", "chk_epbe", "chk_test_restkl",
                      "chk_test_beob", "lbl_nube_dhdn", "lbl_nube_merizon", "lbl_nbez", "txt_nubemerit",
                      "cmd_nubemerit(1)", "cmd_nubemerit(2)", "lbl_bezu_elli", "cbo_bezu_elli", "lbl_bezu_abbi",
                      "cbo_bezu_abbi", "cmd_ok"};
    for (int i = 0; i <= 1; ++i) namen << QStringLiteral("opt_pube(%1)").arg(i) << QStringLiteral("opt_pusi(%1)").arg(i);
    for (int i = 0; i <= 8; ++i) namen << QStringLiteral("opt_puwe(%1)").arg(i);
    for (int i = 0; i <= 3; ++i) namen << QStringLiteral("opt_beob(%1)").arg(i) << QStringLiteral("opt_bezu(%1)").arg(i);
    for (int i = 1; i <= 3; ++i) namen << QStringLiteral("opt_test(%1)").arg(i);
    for (int i = 0; i <= 7; ++i) namen << QStringLiteral("opt_verw(%1)").arg(i);
    for (int i = 0; i <= 5; ++i) namen << QStringLiteral("opt_nube(%1)").arg(i);
    for (int i = 0; i <= 2; ++i) namen << QStringLiteral("opt_nbez(%1)").arg(i);
    for (const QString& n : namen) EXPECT_EQ(f.findChildren<QWidget*>(n).size(), 1) << n.toStdString();

    // Driven by name as a user clicks.
    f.findChild<forms::OptionButton*>(QStringLiteral("opt_beob(2)"))->click();
    EXPECT_EQ(o.Beobachtungsart, 2);
    // The click on observations of kind 2 must have changed the caption at once.
    EXPECT_EQ(f.findChild<forms::OptionButton*>(QStringLiteral("opt_test(3)"))->text(), QStringLiteral("EH"));
    f.findChild<forms::CheckBox*>(QStringLiteral("chk_test_beob"))->click();
    EXPECT_TRUE(o.Mit_Test_Beobachtungen);
    f.findChild<forms::OptionButton*>(QStringLiteral("opt_nube(4)"))->click();
    EXPECT_EQ(o.Gitterart, 4);
    // Grid 4 needs no strip, so its box is closed, whereas grids 2 and 3 in the cases above have
    // it open.
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("txt_nubemerit"))->isEnabled());
}

// The next control that Tab reaches (inner parts of a control take no focus by Tab).
QWidget* Naechster(QWidget* w)
{
    // Stops after one round of the ring, with null if nothing else takes Tab. Greyed controls
    // count, so the order can be checked without first choosing options that open them; a real Tab
    // press would skip them.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus) return n;
    return nullptr;
}

// Order is not index order: within `opt_pube`, option 1 comes before option 0. The epoch box
// follows `opt_puwe(3)`, the last kind for which it is available, and the local system 0 is the
// last stop before OK.
TEST_F(ObjekteTest, Tabreihenfolge)
{
    frmObjekte& f = Oeffne();
    EXPECT_EQ(Naechster(&f.opt_pube(1)), &f.opt_pube(0));
    EXPECT_EQ(Naechster(&f.opt_puwe(3)), f.chk_epbe);
    EXPECT_EQ(Naechster(&f.opt_nube(5)), f.txt_nubemerit);
    EXPECT_EQ(Naechster(&f.opt_bezu(0)), f.cmd_ok);
}

}  // namespace
