// frmDrucker driven by its controls (found by objectName) over the in-memory
// printer service: two printers "Buero" (current) and "Plotter" (the system
// default), A4 in bin 1, portrait, printable area 200 x 287 mm. Every choice
// goes to the printer at once; Abbrechen and the close box put back what was
// in force at opening, OK confirms the copies, colour mode and file switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../platform_forms/gehaltene_taste.h"

#include "kalmor/fakes/testkern.h"
#include "kalmor/plot/frmdrucker.h"

namespace {

using namespace kalmor;
using namespace kalmor::plot;

// Fixture for the tests below: the fake printer service and the core state that the form changes,
// plus the register that creates the form. Each test sets up the printer first and then calls
// Oeffne, because the controls are filled from the printer's state at opening. It then works the
// controls by name and compares both the controls and the state behind them.
struct DruckerTest : ::testing::Test {
    fakes::Testkern k;
    // A reference into `k`, so it must stay declared after `k`; members are initialised in the
    // order of declaration. Tests and form thereby act on one and the same printer.
    fakes::FakePrinterService& drucker = k.drucker;
    forms::Formregister reg;

    // Each live value starts equal to its `_alt` partner, as if confirmed earlier. The values
    // differ from what a change of printer or the default button produces (3 copies against 1,
    // file printing on against off, colour mode 2 against 1), so a missing restore shows up in the
    // checks.
    void SetUp() override
    {
        drucker.drucker = {"Buero", "Plotter"};
        drucker.aktuell = 0;
        drucker.standard = 1;
        k.core.druckerzustand.Drucker_vorhanden = true;
        k.core.druckerzustand.Farbmodus = 2;
        k.core.druckerzustand.Farbmodus_alt = 2;
        k.core.programm.Exemplare = 3;
        k.core.programm.Exemplare_alt = 3;
        k.core.programm.In_Datei_drucken = true;
        k.core.programm.In_Datei_drucken_alt = true;
        reg.Registriere<frmDrucker>([this] { return std::make_unique<frmDrucker>(reg, k.core); });
    }

    // Opened as the main window opens it, but without a modal loop.
    frmDrucker& Oeffne(bool ausrichtung_waehlbar = true)
    {
        frmDrucker& f = reg.Hole<frmDrucker>();
        // Set before Show, so the form already opens with the frame enabled or locked.
        f.fra_ausrichtung->setEnabled(ausrichtung_waehlbar);
        f.Show(false);
        return f;
    }

    // Finds a control by object name and type. A wrong name or a different type throws, which
    // googletest reports as a failure of the running test instead of a null pointer being
    // dereferenced.
    template <class T>
    static T& S(frmDrucker& f, const char* name)
    {
        T* w = f.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return *w;
    }
    static forms::ComboBox& Liste(frmDrucker& f, const char* n) { return S<forms::ComboBox>(f, n); }
    static forms::TextBox& Feld(frmDrucker& f, const char* n) { return S<forms::TextBox>(f, n); }
    static forms::CheckBox& Kasten(frmDrucker& f, const char* n) { return S<forms::CheckBox>(f, n); }
    static void Klick(frmDrucker& f, const char* n) { S<forms::CommandButton>(f, n).click(); }
    // Sends one key to the copies box. ASSERT_TRUE needs a function returning void and leaves only
    // this helper when it fails; the calling test carries on and fails at the end. The same holds
    // for Fokus and Tippe.
    static void Taste(frmDrucker& f, const char* taste)
    {
        ASSERT_TRUE(forms::Druecke_Tasten(&Feld(f, "txt_exemplare"), {taste}));
    }
    // The focus moves to a control as a click does; the box it leaves runs its LostFocus.
    static void Fokus(QWidget& w) { ASSERT_TRUE(forms::Druecke_Tasten(&w, {})); }
    // Clicks into a box and types a text over what it holds.
    static void Tippe(forms::TextBox& box, const QString& text)
    {
        ASSERT_TRUE(forms::Druecke_Tasten(&box, {"Ctrl+A", "Delete"}));
        // An empty text sends no further keys and leaves the cleared box as it is, which the case
        // "" of the copies test relies on.
        if (!text.isEmpty()) {
            ASSERT_TRUE(forms::Druecke_Tasten(&box, {text}));
        }
    }
};

// Covers the mapping between the printer's paper codes and the rows of the list. Rows 1 to 51 are
// fixed; row 52 exists only while the printer reports a code outside the table, and it shows that
// code in its text.
TEST_F(DruckerTest, PapierzeileNachDemCodeDesDruckers)
{
    struct Fall {
        int code;
        int zeile;  // 1-based, 0 for none
        const char* text;
        bool groesse_editierbar;
    };
    // Code and row agree for 9 and 41 but not in general: 270 is row 44 and 256 is row 51. Code 42
    // comes right after a known one and still has no row of its own, so it lands on row 52 just as
    // 300 does. Only 256 opens the width and height boxes.
    const Fall faelle[] = {
        {9, 9, "DINA4, 210 x 297 mm", false},
        {41, 41, "Deutsch Legal-Durchschlag, 8 1/2 x 13 Zoll", false},
        {270, 44, "DIN A2 (auf HP DesignJet)", false},
        {256, 51, "Benutzerdefiniert", true},
        {300, 52, "(unbekanntes Format:  300)", false},
        {42, 52, "(unbekanntes Format:  42)", false},
    };
    for (const Fall& fall : faelle) {
        drucker.papierformat = fall.code;
        frmDrucker& f = Oeffne();
        forms::ComboBox& liste = Liste(f, "cbo_papierformat");
        // ListIndex counts from 0, the table's rows from 1.
        EXPECT_EQ(liste.ListIndex() + 1, fall.zeile) << fall.code;
        EXPECT_EQ(liste.Text(), QString::fromUtf8(fall.text)) << fall.code;
        EXPECT_EQ(liste.count(), fall.zeile == 52 ? 52 : 51) << fall.code;
        EXPECT_EQ(Feld(f, "txt_quer").isEnabled(), fall.groesse_editierbar) << fall.code;
        EXPECT_EQ(Feld(f, "txt_hoch").isEnabled(), fall.groesse_editierbar) << fall.code;
        // Opening shows, it never changes the printer.
        EXPECT_EQ(drucker.papierformat, fall.code);
        // Closes the form so that the next case opens it again and reads the new code.
        Klick(f, "cmd_abbrechen");
    }
    // Code to row and back agree over the whole table.
    for (int zeile = 1; zeile <= 51; ++zeile)
        EXPECT_EQ(Papierzeile_von_Code(Papiercode_von_Zeile(zeile)), zeile) << zeile;
    // Code 0 belongs to no row; the answer 0 lies outside 1 to 51 and so means "none".
    EXPECT_EQ(Papierzeile_von_Code(0), 0);
}

// Choosing a row writes its code to the printer at once. The unknown code 300 found at opening
// must stay selectable: after a move to row 43 (code 269), row 52 still gives 300 back.
TEST_F(DruckerTest, ZeilenwahlSetztDenCodeAuchFuerZeile52)
{
    drucker.papierformat = 300;
    frmDrucker& f = Oeffne();
    forms::ComboBox& liste = Liste(f, "cbo_papierformat");
    liste.setListIndex(42);  // row 43
    EXPECT_EQ(drucker.papierformat, 269);
    EXPECT_EQ(liste.ListIndex() + 1, 43);
    liste.setListIndex(51);  // row 52 carries the unknown code
    EXPECT_EQ(drucker.papierformat, 300);
    liste.setListIndex(50);  // Benutzerdefiniert
    EXPECT_EQ(drucker.papierformat, 256);
    EXPECT_TRUE(Feld(f, "txt_quer").isEnabled());
    // The bin number is the list index plus one, so index 3 gives bin 4.
    Liste(f, "cbo_papierschacht").setListIndex(3);
    EXPECT_EQ(drucker.papierschacht, 4);
}

// Changes everything the form offers and then cancels. The custom size must come back along with
// code 256, although a fixed format was chosen in between.
TEST_F(DruckerTest, AndererDruckerUndAbbrechenStelltAllesWiederHer)
{
    drucker.papierformat = 256;
    drucker.papier_twips = {12000, 17000};
    drucker.papierschacht = 2;
    drucker.kann_farbe = false;  // the probe of either printer finds monochrome
    frmDrucker& f = Oeffne();
    ASSERT_EQ(Liste(f, "cbo_drucker").count(), 2);
    EXPECT_EQ(Liste(f, "cbo_drucker").Text(), QStringLiteral("Buero"));
    // The box shows the stored colour mode 2 although the printer cannot print colour: opening
    // takes over the mode in force, and only the choice of a printer below probes it.
    EXPECT_EQ(Kasten(f, "chk_farbdrucker").Value(), 1);
    EXPECT_EQ(Kasten(f, "chk_druckindatei").Value(), 1);
    EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral(" 3"));

    // Changing the printer also resets what depended on the old one: the colour mode follows the
    // probe and drops to 1, and printing to a file is switched off.
    Liste(f, "cbo_drucker").setListIndex(1);
    EXPECT_EQ(drucker.aktuell, 1);
    EXPECT_EQ(k.core.druckerzustand.Farbmodus, 1);
    EXPECT_EQ(Kasten(f, "chk_farbdrucker").Value(), 0);
    EXPECT_EQ(Kasten(f, "chk_druckindatei").Value(), 0);
    EXPECT_FALSE(k.core.programm.In_Datei_drucken);
    f.opt_ausrichtung(2).setValue(true);
    EXPECT_EQ(drucker.ausrichtung, 2);
    Liste(f, "cbo_papierformat").setListIndex(7);  // DIN A3
    Liste(f, "cbo_papierschacht").setListIndex(4);
    Klick(f, "cmd_exemplare_plus");
    EXPECT_EQ(k.core.programm.Exemplare, 4);

    Klick(f, "cmd_abbrechen");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(drucker.aktuell, 0);
    EXPECT_EQ(drucker.papierschacht, 2);
    EXPECT_EQ(drucker.papierformat, 256);
    EXPECT_DOUBLE_EQ(drucker.papier_twips.breite, 12000);
    EXPECT_DOUBLE_EQ(drucker.papier_twips.hoehe, 17000);
    EXPECT_EQ(drucker.ausrichtung, 1);
    EXPECT_EQ(k.core.druckerzustand.Farbmodus, 2);
    EXPECT_TRUE(k.core.programm.In_Datei_drucken);
    EXPECT_EQ(k.core.programm.Exemplare, 3);
    EXPECT_EQ(k.core.programm.Exemplare_alt, 3);
}

TEST_F(DruckerTest, StandardUndOkBestaetigen)
{
    drucker.kann_farbe = false;
    frmDrucker& f = Oeffne();
    // Chosen before the default button is pressed, to show that the orientation is carried over to
    // the other printer while the copies fall back to 1.
    f.opt_ausrichtung(2).setValue(true);
    Klick(f, "cmd_standard");
    // The default printer with the orientation in force and one copy.
    EXPECT_EQ(drucker.aktuell, 1);
    EXPECT_FALSE(drucker.folgt_standard);
    EXPECT_EQ(Liste(f, "cbo_drucker").Text(), QStringLiteral("Plotter"));
    EXPECT_EQ(drucker.ausrichtung, 2);
    EXPECT_TRUE(f.opt_ausrichtung(2).Value());
    EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral(" 1"));
    EXPECT_EQ(Kasten(f, "chk_druckindatei").Value(), 0);

    // Taken just before OK, because only the calls made by OK itself are to count, not those of
    // the earlier steps.
    const int enddoc = drucker.enddoc_aufrufe;
    Klick(f, "cmd_ok");
    EXPECT_FALSE(f.isVisible());
    EXPECT_GT(drucker.enddoc_aufrufe, enddoc);
    EXPECT_EQ(drucker.aktuell, 1);
    EXPECT_EQ(drucker.ausrichtung, 2);
    EXPECT_EQ(k.core.programm.Exemplare, 1);
    // OK brings the `_alt` values level with the live ones, so the new settings now count as the
    // confirmed ones.
    EXPECT_EQ(k.core.programm.Exemplare_alt, 1);
    EXPECT_EQ(k.core.druckerzustand.Farbmodus, 1);
    EXPECT_EQ(k.core.druckerzustand.Farbmodus_alt, 1);
    EXPECT_FALSE(k.core.programm.In_Datei_drucken_alt);
}

TEST_F(DruckerTest, StandardUndAbbrechenKehrtZumDruckerDerOeffnungZurueck)
{
    frmDrucker& f = Oeffne();
    Klick(f, "cmd_standard");
    // Without this the check after cancelling would prove nothing, since the printer is 0 from the
    // start.
    ASSERT_EQ(drucker.aktuell, 1);
    Klick(f, "cmd_abbrechen");
    EXPECT_EQ(drucker.aktuell, 0);
    EXPECT_EQ(k.core.programm.Exemplare, 3);
    EXPECT_TRUE(k.core.programm.In_Datei_drucken);
}

// The box takes the number at the start of the text, rounds it and limits it to 1 to 100. Halves
// go to the even neighbour: 2.5 gives 2, 3.5 gives 4. A comma ends the number, so "3,7" gives 3,
// and text without a number counts as 0 and is raised to 1. The arrow keys step from the limited
// value: "-5" becomes 1, then Up makes it 2.
TEST_F(DruckerTest, ExemplarfeldLiestZahlRundetGeradeUndBegrenzt)
{
    frmDrucker& f = Oeffne();
    struct Fall {
        const char* text;
        const char* taste;
        int soll;
    } const faelle[] = {
        {"250", "Enter", 100}, {"0", "Enter", 1},    {"", "Enter", 1},       {"abc", "Enter", 1},
        {"2.5", "Enter", 2},   {"3.5", "Enter", 4},  {"3,7", "Enter", 3},    {"  12x", "Enter", 12},
        {"100", "Up", 100},    {"1", "Down", 1},     {"7", "Up", 8},         {"7", "Down", 6},
        {"1e12", "Enter", 100}, {"-5", "Up", 2},
    };
    for (const Fall& fall : faelle) {
        Tippe(Feld(f, "txt_exemplare"), QString::fromLatin1(fall.text));
        Taste(f, fall.taste);
        EXPECT_EQ(k.core.programm.Exemplare, fall.soll) << fall.text << " key " << fall.taste;
        // An accepted value is written back with a leading blank, so the box shows " 12" after "
        // 12x".
        EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral(" %1").arg(fall.soll)) << fall.text;
    }
    // Other keys leave value and box alone.
    Tippe(Feld(f, "txt_exemplare"), QStringLiteral("55"));
    Taste(f, "Left");
    Taste(f, "F2");
    // Still without the leading blank: the keys have not made the form rewrite the box.
    EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral("55"));
    // Leaving the box takes its value.
    Fokus(Liste(f, "cbo_drucker"));
    EXPECT_EQ(k.core.programm.Exemplare, 55);

    // The buttons stop at the ends of the range.
    k.core.programm.Exemplare = 100;
    // The buttons count from the core's value, not from the box. The box still holds the earlier
    // 55 here, which would give 56 instead of 100.
    Klick(f, "cmd_exemplare_plus");
    EXPECT_EQ(k.core.programm.Exemplare, 100);
    k.core.programm.Exemplare = 1;
    Klick(f, "cmd_exemplare_minus");
    EXPECT_EQ(k.core.programm.Exemplare, 1);
    EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral(" 1"));
}

// Enter, keypad Enter or Space held on the copies' "+" adds one copy, however Qt marks the
// key's repeats (under X11 each a release and a press with one time stamp).
TEST_F(DruckerTest, TasteGehaltenAufPlusZaehltEinExemplar)
{
    for (const gehaltene_taste::Taste& t : gehaltene_taste::kKnopftasten)
        for (const gehaltene_taste::Art& art : gehaltene_taste::kArten) {
            SCOPED_TRACE(std::string(t.name) + ", " + art.name);
            // Set before opening, so each pass starts from 1 whatever the cancel of the previous
            // pass put back.
            k.core.programm.Exemplare = 1;
            frmDrucker& f = Oeffne();
            auto& plus = S<forms::CommandButton>(f, "cmd_exemplare_plus");
            // An empty key list only moves the focus to the button, so the held key that follows
            // arrives there.
            ASSERT_TRUE(forms::Druecke_Tasten(&plus, {}));
            gehaltene_taste::Halte_Taste(t, art.markierung, 12);
            EXPECT_EQ(k.core.programm.Exemplare, 2);
            EXPECT_EQ(Feld(f, "txt_exemplare").Text(), QStringLiteral(" 2"));
            Klick(f, "cmd_abbrechen");
        }
}

// While a size box has the focus, the OK button offers to check the entry instead of confirming
// it. Leaving the box passes the size to the printer and turns the caption back to OK.
TEST_F(DruckerTest, BenutzergroesseErstPruefenDannBestaetigen)
{
    drucker.papierformat = 256;
    frmDrucker& f = Oeffne();
    forms::TextBox& quer = Feld(f, "txt_quer");
    forms::TextBox& hoch = Feld(f, "txt_hoch");
    ASSERT_TRUE(quer.isEnabled());
    Fokus(quer);
    // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
    // "fe" of "fen" would become part of the escape.
    EXPECT_EQ(S<forms::CommandButton>(f, "cmd_ok").text(), QString::fromUtf8("Pr\xC3\xBC" "fen"));
    Tippe(quer, QStringLiteral("420"));
    Tippe(hoch, QStringLiteral("594"));
    Fokus(Liste(f, "cbo_drucker"));
    // A2 in twips: mm x 1440 / 25.4.
    EXPECT_NEAR(drucker.papier_twips.breite, std::round(420 * 1440 / 25.4), 0.5);
    // 420 mm gives 23811.02 and so 23811 twips, 594 mm gives 33675.59 and so 33676. Converted
    // back, 23811 twips are 419.9996 mm, yet the box must go on showing 420.
    EXPECT_NEAR(drucker.papier_twips.hoehe, std::round(594 * 1440 / 25.4), 0.5);
    EXPECT_EQ(quer.Text(), QStringLiteral("420"));
    EXPECT_EQ(hoch.Text(), QStringLiteral("594"));
    EXPECT_EQ(S<forms::CommandButton>(f, "cmd_ok").text(), QStringLiteral("OK"));

    // The first click only ends the pending size, the second confirms.
    Klick(f, "cmd_ok");
    // The caption already reads OK at this point, but the window must stay open after the first
    // click.
    EXPECT_TRUE(f.isVisible());
    Klick(f, "cmd_ok");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(drucker.papierformat, 256);
    EXPECT_NEAR(drucker.papier_twips.breite, std::round(420 * 1440 / 25.4), 0.5);
}

TEST_F(DruckerTest, DruckflaecheUndAusrichtungsbilder)
{
    // The area is given for portrait. Landscape swaps the two sides, so the width label goes from
    // 203.2 to 271.4 mm once the second option is chosen.
    drucker.druckbereich_hoch_mm = {203.2, 271.4};
    frmDrucker& f = Oeffne();
    EXPECT_EQ(S<forms::Label>(f, "lbl_quer_netto").text(), QStringLiteral("quer:   203.2 mm"));
    EXPECT_EQ(S<forms::Label>(f, "lbl_hoch_netto").text(), QStringLiteral("hoch:   271.4 mm"));
    EXPECT_TRUE(f.opt_ausrichtung(1).Value());
    // isHidden asks for the picture's own state, whereas isVisible would also depend on every
    // parent being shown.
    EXPECT_FALSE(S<forms::Label>(f, "img_hoch_an").isHidden());
    EXPECT_TRUE(S<forms::Label>(f, "img_quer_an").isHidden());

    f.opt_ausrichtung(2).setValue(true);
    EXPECT_EQ(drucker.ausrichtung, 2);
    EXPECT_FALSE(f.opt_ausrichtung(1).Value());
    EXPECT_EQ(S<forms::Label>(f, "lbl_quer_netto").text(), QStringLiteral("quer:   271.4 mm"));
    EXPECT_TRUE(S<forms::Label>(f, "img_hoch_an").isHidden());
    EXPECT_FALSE(S<forms::Label>(f, "img_quer_an").isHidden());
}

// With the frame locked at opening, both options are disabled through their parent, but the
// orientation in force is still displayed.
TEST_F(DruckerTest, MehrereNetzteileSperrenDieAusrichtung)
{
    drucker.ausrichtung = 2;
    frmDrucker& f = Oeffne(false);
    EXPECT_TRUE(f.opt_ausrichtung(2).Value());
    EXPECT_FALSE(f.opt_ausrichtung(1).isEnabled());
    EXPECT_FALSE(f.opt_ausrichtung(2).isEnabled());
    EXPECT_FALSE(S<forms::Frame>(f, "fra_ausrichtung").isEnabled());
}

TEST_F(DruckerTest, OhneDruckerNurDieBestaetigtenWerteZurueck)
{
    // Only the list is emptied; Drucker_vorhanden keeps the true from SetUp when the form opens.
    drucker.drucker.clear();
    frmDrucker& f = Oeffne();
    EXPECT_EQ(Liste(f, "cbo_drucker").Text(), QString::fromUtf8("(kein Drucker verf\xC3\xBCgbar)"));
    for (const char* n : {"cbo_drucker", "cbo_papierschacht", "cbo_papierformat"})
        EXPECT_FALSE(Liste(f, n).isEnabled()) << n;
    for (const char* n : {"chk_farbdrucker", "chk_druckindatei"})
        EXPECT_FALSE(Kasten(f, n).isEnabled()) << n;
    for (const char* n : {"cmd_ok", "cmd_standard"})
        EXPECT_FALSE(S<forms::CommandButton>(f, n).isEnabled()) << n;
    // The copies can still be changed without a printer, so cancelling has to put them back to the
    // confirmed 3.
    Klick(f, "cmd_exemplare_plus");
    EXPECT_EQ(k.core.programm.Exemplare, 4);
    Klick(f, "cmd_abbrechen");
    EXPECT_EQ(k.core.programm.Exemplare, 3);
}

// The close box acts like cancel while Programm_aktiv is set. Each part fetches the form anew in
// its own block, so no reference is used after closing.
TEST_F(DruckerTest, SchliessfeldStelltWiederHerNurWaehrendDasProgrammLaeuft)
{
    {
        frmDrucker& f = Oeffne();
        Liste(f, "cbo_drucker").setListIndex(1);
        Klick(f, "cmd_exemplare_plus");
        f.close();
    }
    EXPECT_EQ(drucker.aktuell, 0);
    EXPECT_EQ(k.core.programm.Exemplare, 3);
    EXPECT_TRUE(k.core.programm.In_Datei_drucken);

    // Shutting down: the close box only unloads.
    {
        frmDrucker& f = Oeffne();
        Liste(f, "cbo_drucker").setListIndex(1);
        // Cleared only after the printer was changed, so that closing alone decides whether the
        // change is undone.
        k.core.programm.Programm_aktiv = false;
        f.close();
    }
    // Nothing is put back: the second printer stays current, and file printing stays off as the
    // change of printer left it.
    EXPECT_EQ(drucker.aktuell, 1);
    EXPECT_FALSE(k.core.programm.In_Datei_drucken);
}

} // namespace
