// frmVerwopt driven by its controls: the rows with their checks, the path box
// and the chooser, Standard, Optimieren, OK and the close box, and the
// placement over the main window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

#include "dialogattrappen.h"
#include "kalmor/dialogs/frmverwopt.h"
#include "skriptrueckfragen.h"

namespace {

namespace fs = std::filesystem;
using namespace kalmor;
using namespace kalmor::dialoge;
using namespace kalmor::dialoge::test;
using platform::Rueckfrageart;

const QString kTitel_Parameter = QStringLiteral("Transformationsparameter vorgeben");
const QString kMeldung_Parameter = QStringLiteral("Bitte überprüfen Sie die eingebenen Parameter.");
// The file chooser and the missing-file message share this title, so an expectation has to tell
// them apart by its kind, not by its title.
const QString kTitel_Datei = QString::fromUtf8("Verwaltungsgrenzendatei wählen");
constexpr int kAusrufezeichen = 48;

// Fixture for the dialog tests. `e` is a reference into the core's settings, so a test reads
// exactly what the dialog has written and can plant values before the dialog loads.
struct VerwoptTest : ::testing::Test, Dialognachbarn {
    Einstellungen& e = k.core.einstellungen;
    fs::path ordner;
    std::string grenzdatei;

    void SetUp() override
    {
        // Process id and test name keep the folders apart, so tests running in parallel processes
        // don't overwrite each other's boundary files.
        ordner = fs::path(::testing::TempDir()) /
                 ("verwopt_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(ordner);
        grenzdatei = (ordner / "verwgrenz.dat").string();
        // One closed area: 1 1 to 2 1 to 2 2 and back to 1 1. Binary mode keeps the CR LF as
        // written, which the optimiser test compares byte by byte.
        std::ofstream(grenzdatei, std::ios::binary) << "# 1 1 1 KRS\r\n0 1 1\r\n1 2 1\r\n1 2 2\r\n1 1 1\r\n";
        // Standard builds its default path from the program folder, so that folder has to be the
        // one holding verwgrenz.dat.
        k.ordner.programm = ordner.string();
        // With 0 here OK would neither store the rows nor close the dialog, see
        // OhneOffeneDateiTutOKNichts.
        k.core.programm.Datei_offen = 1;
        e.Grenzdatei_Pfad = grenzdatei;
        // The registry gets a factory, not a dialog: the form is built when a test asks for it,
        // after the test has had its chance to change the settings.
        reg.Registriere<frmVerwopt>([this] { return std::make_unique<frmVerwopt>(reg, kern, haupt, rueckfragen); });
    }

    // Shown non-modally, so the call returns and the test can work the controls from outside. The
    // main window is disabled all the same.
    frmVerwopt& Oeffne()
    {
        frmVerwopt& f = reg.Hole<frmVerwopt>();
        f.Show(false);
        return f;
    }

    // A failed ASSERT leaves just this helper, not the calling test, which goes on with its next
    // statement.
    static void Enter(forms::TextBox& box) { ASSERT_TRUE(forms::Druecke_Tasten(&box, {"Enter"})); }

    // Clicks into a box and types a text over what it holds.
    static void Tippe(forms::TextBox& box, const QString& text)
    {
        ASSERT_TRUE(forms::Druecke_Tasten(&box, {"Ctrl+A", "Delete"}));
        // An empty text leaves the box cleared, with no further keys sent.
        if (!text.isEmpty()) {
            ASSERT_TRUE(forms::Druecke_Tasten(&box, {text}));
        }
    }
    // Types a text into a box and leaves the box for the control `weiter`.
    static void Tippe_und_verlasse(forms::TextBox& box, const QString& text, QWidget* weiter)
    {
        Tippe(box, text);
        // The empty key list is deliberate: what counts is the focus moving to `weiter`, which
        // makes the box left behind run its check.
        ASSERT_TRUE(forms::Druecke_Tasten(weiter, {}));
    }

    // Has to be called before the action that raises the message, since the answer is fetched
    // while the dialog waits for it. With `immer` one call covers repeated messages; without it
    // each message needs its own call.
    void Erwarte_Parametermeldung(bool immer = false)
    {
        rueckfragen.erwarteMsgBox(kTitel_Parameter, kMeldung_Parameter, kAusrufezeichen, platform::vbOK, immer);
    }
};

TEST_F(VerwoptTest, ZeigtDieStandardwerte)
{
    frmVerwopt& f = Oeffne();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Verwaltungsgrenzendatei, Datumsübergänge"));
    EXPECT_EQ(f.txt_grendatei->Text(), QString::fromStdString(grenzdatei));
    EXPECT_EQ(f.cbo_gren_elli->Text(), QStringLiteral("Bessel"));
    EXPECT_EQ(f.cbo_gren_abbi->Text(), QString::fromUtf8("Gauß-Krüger (3°-Streifen)"));
    const QString null = QStringLiteral("0.0 0.0 0.0 0.0 0.0");
    const QString etrs = QStringLiteral("-4.1675 0.9081 -0.3908 -0.5251 -0.0934");
    // Boundary and numbering rows start from the same defaults: row 2 carries the ETRS 89 values,
    // rows 1 and 3 are zero.
    for (auto* feld : {&f.txt_gren_tr, &f.txt_numb_tr}) {
        EXPECT_EQ((*feld)(1).Text(), null);
        EXPECT_EQ((*feld)(2).Text(), etrs);
        EXPECT_EQ((*feld)(3).Text(), null);
    }
    EXPECT_EQ(f.lbl_gren_tr(2).text(), QStringLiteral("ETRS 89:"));
    EXPECT_FALSE(haupt.Enabled);
    EXPECT_EQ(f.focusWidget(), f.txt_grendatei);
    EXPECT_TRUE(f.cmd_gren_opti->isEnabled());
}

// Enter and OK share the parsing but not the effect: Enter rewrites the text of the row, OK also
// stores it, closes the dialog and redraws.
TEST_F(VerwoptTest, EnterNormiertDieZeileOhneZuSpeichern)
{
    frmVerwopt& f = Oeffne();
    // The decimal comma is read as a point and whole numbers gain a decimal, so "1,5 2" comes back
    // as "1.5 2.0".
    Tippe(f.txt_numb_tr(1), QStringLiteral("1,5 2 3 4 5"));
    Enter(f.txt_numb_tr(1));
    EXPECT_EQ(f.txt_numb_tr(1).Text(), QStringLiteral("1.5 2.0 3.0 4.0 5.0"));
    // Still the old value after Enter; the setting follows with OK.
    EXPECT_EQ(e.Numbez_Tr_dB[1], 0.0);
    f.cmd_ok->Druecken();
    EXPECT_EQ(e.Numbez_Tr_dB[1], 1.5);
    EXPECT_EQ(e.Numbez_Tr_dL[1], 2.0);
    EXPECT_EQ(e.Numbez_Tr_mB[1], 3.0);
    EXPECT_EQ(e.Numbez_Tr_mL[1], 4.0);
    EXPECT_EQ(e.Numbez_Tr_Rot[1], 5.0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(haupt.Enabled);
    EXPECT_EQ(log.back(), "Zeichne_Netz");
    EXPECT_TRUE(rueckfragen.protokoll().empty());
}

// Exactly four numbers count as a faulty row. Enter reports it and selects the text; OK reports it
// again, stores what was read and keeps the dialog open with the focus on that row.
TEST_F(VerwoptTest, VierZahlenSindEinFehler)
{
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_gren_tr(2), QStringLiteral("1 2 3 4"));
    Erwarte_Parametermeldung();
    Enter(f.txt_gren_tr(2));
    EXPECT_EQ(rueckfragen.protokoll().size(), 1u);
    EXPECT_EQ(f.txt_gren_tr(2).selectedText(), QStringLiteral("1 2 3 4"));
    EXPECT_EQ(e.Grenz_Tr_dB[2], -4.1675);

    // The first expectation was used up by Enter, and OK checks the row anew.
    Erwarte_Parametermeldung();
    f.cmd_ok->Druecken();
    EXPECT_EQ(rueckfragen.protokoll().size(), 2u);
    EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
    EXPECT_FALSE(haupt.Enabled);
    EXPECT_EQ(f.focusWidget(), &f.txt_gren_tr(2));
    // The values are stored all the same, with Rot 0.
    EXPECT_EQ(e.Grenz_Tr_dB[2], 1.0);
    EXPECT_EQ(e.Grenz_Tr_dL[2], 2.0);
    EXPECT_EQ(e.Grenz_Tr_mB[2], 3.0);
    EXPECT_EQ(e.Grenz_Tr_mL[2], 4.0);
    EXPECT_EQ(e.Grenz_Tr_Rot[2], 0.0);
}

// Three numbers pass without a message and keep their text as typed; the missing mL and Rot are
// stored as 0. A row with more than five numbers is accepted too.
TEST_F(VerwoptTest, DreiZahlenOhneMeldung)
{
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_gren_tr(3), QStringLiteral("1 2 3"));
    Enter(f.txt_gren_tr(3));
    EXPECT_EQ(f.txt_gren_tr(3).Text(), QStringLiteral("1 2 3"));
    // Six numbers: 9 8 7 6 5 are taken, so Rot becomes 5, and the trailing 4 is dropped.
    Tippe(f.txt_numb_tr(3), QStringLiteral("9 8 7 6 5 4"));
    f.cmd_ok->Druecken();
    EXPECT_TRUE(rueckfragen.protokoll().empty());
    EXPECT_EQ(e.Grenz_Tr_dB[3], 1.0);
    EXPECT_EQ(e.Grenz_Tr_dL[3], 2.0);
    EXPECT_EQ(e.Grenz_Tr_mB[3], 3.0);
    EXPECT_EQ(e.Grenz_Tr_mL[3], 0.0);
    EXPECT_EQ(e.Grenz_Tr_Rot[3], 0.0);
    EXPECT_EQ(f.txt_gren_tr(3).Text(), QStringLiteral("1 2 3"));
    // The first five values of a longer row.
    EXPECT_EQ(e.Numbez_Tr_Rot[3], 5.0);
    EXPECT_FALSE(f.isVisible());
}

// A faulty row doesn't stop the pass of OK: both rows are reported and stored, and the correct
// rows between them are still normalised.
TEST_F(VerwoptTest, ZweiFehlerhafteZeilen)
{
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_numb_tr(2), QStringLiteral("1 2 3 4"));
    Tippe(f.txt_gren_tr(3), QStringLiteral("5 6 7 8"));
    // One press of OK raises the same message twice, hence the repeating expectation.
    Erwarte_Parametermeldung(true);
    f.cmd_ok->Druecken();
    ASSERT_EQ(rueckfragen.protokoll().size(), 2u);
    EXPECT_EQ(f.focusWidget(), &f.txt_gren_tr(3));
    EXPECT_EQ(e.Numbez_Tr_dB[2], 1.0);
    EXPECT_EQ(e.Grenz_Tr_mL[3], 8.0);
    // Rows that were right are normalised on the way.
    EXPECT_EQ(f.txt_gren_tr(2).Text(), QStringLiteral("-4.1675 0.9081 -0.3908 -0.5251 -0.0934"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(VerwoptTest, PfadfeldPrueftDieDatei)
{
    frmVerwopt& f = Oeffne();
    const std::string andere = (ordner / "andere.dat").string();
    std::ofstream(andere) << "@ 1 1 1 LND\r\n";
    // The blanks around the path are trimmed before the file is looked up; the setting holds the
    // bare path.
    Tippe_und_verlasse(*f.txt_grendatei, QString::fromStdString("  " + andere + " "), f.cmd_standard);
    EXPECT_EQ(e.Grenzdatei_Pfad, andere);
    EXPECT_TRUE(f.cmd_gren_opti->isEnabled());

    const QString fehlt = QString::fromStdString((ordner / "fehlt.dat").string());
    rueckfragen.erwarteMsgBox(kTitel_Datei,
                              fehlt + QString::fromUtf8("\nDatei konnte nicht gefunden werden.\n"
                                                        "Überprüfen Sie, ob der Dateiname richtig ist."),
                              kAusrufezeichen, platform::vbOK);
    // Box and setting part ways here: the box keeps the path that failed, the setting keeps the
    // last file found, and Optimieren is disabled until a check succeeds.
    Tippe_und_verlasse(*f.txt_grendatei, fehlt, f.cmd_standard);
    EXPECT_EQ(rueckfragen.protokoll().size(), 1u);
    EXPECT_EQ(e.Grenzdatei_Pfad, andere) << "the path stays as it was";
    EXPECT_EQ(f.txt_grendatei->Text(), fehlt);
    EXPECT_FALSE(f.cmd_gren_opti->isEnabled());
    EXPECT_EQ(f.cmd_gren_opti->text(), QStringLiteral("Optimieren"));

    // Enter: the same check, and the focus goes back into the box.
    rueckfragen.erwarteMsgBox(kTitel_Datei, std::nullopt, kAusrufezeichen, platform::vbOK);
    Enter(*f.txt_grendatei);
    EXPECT_EQ(f.focusWidget(), f.txt_grendatei);
    EXPECT_EQ(rueckfragen.protokoll().size(), 2u);
    // Setting the text from code stands in for typing; the Enter that follows runs the check,
    // stores the path and enables the button again.
    f.txt_grendatei->setTextWert(QString::fromStdString(grenzdatei));
    Enter(*f.txt_grendatei);
    EXPECT_EQ(e.Grenzdatei_Pfad, grenzdatei);
    EXPECT_TRUE(f.cmd_gren_opti->isEnabled());
}

TEST_F(VerwoptTest, AuswahldialogSetztDenPfad)
{
    frmVerwopt& f = Oeffne();
    const std::string gewaehlt = (ordner / "kreise.dat").string();
    // The file has to exist before it is chosen, because a path to a missing file would bring up a
    // message this test doesn't expect.
    std::ofstream(gewaehlt) << "# 1 1 1 KRS\r\n";
    platform::SkriptRueckfragen::Antwort a;
    a.art = Rueckfrageart::Datei;
    a.titel = kTitel_Datei;
    a.datei.FileName = QString::fromStdString(gewaehlt);
    rueckfragen.erwarte(a);
    f.cmd_grendatei->Druecken();
    ASSERT_EQ(rueckfragen.protokoll().size(), 1u);
    EXPECT_EQ(rueckfragen.protokoll()[0].stil, 4096);
    EXPECT_EQ(rueckfragen.protokoll()[0].text, QString::fromStdString(grenzdatei)) << "preset: the file in use";
    EXPECT_EQ(f.dlg_grendatei.Filter, QStringLiteral("Alle *.dat|*.dat|Alle Dateien (*.*)|*.*"));
    // The chooser starts in the folder of the file in use.
    EXPECT_EQ(f.dlg_grendatei.InitDir, QString::fromStdString(ordner.string()));
    EXPECT_EQ(e.Grenzdatei_Pfad, gewaehlt);
    EXPECT_EQ(f.txt_grendatei->Text(), QString::fromStdString(gewaehlt));
    // OK makes the next redraw use it even with untouched rows.
    f.cmd_ok->Druecken();
    EXPECT_EQ(e.Grenzdatei_Pfad, gewaehlt);
    EXPECT_EQ(log.back(), "Zeichne_Netz");
}

// Cancelling the chooser doesn't skip the file check: the path in use is looked up again, and as
// it is missing, a message follows the chooser. The setting stays untouched.
TEST_F(VerwoptTest, AbgebrochenerAuswahldialogOhneDatei)
{
    e.Grenzdatei_Pfad = (ordner / "fehlt.dat").string();
    // The form is fetched but not shown, so its activation is called by hand.
    frmVerwopt& f = reg.Hole<frmVerwopt>();
    f.Form_Activate();
    platform::SkriptRueckfragen::Antwort a;
    a.art = Rueckfrageart::Datei;
    a.titel = kTitel_Datei;
    a.ok = false;
    rueckfragen.erwarte(a);
    rueckfragen.erwarteMsgBox(kTitel_Datei, std::nullopt, kAusrufezeichen, platform::vbOK);
    f.cmd_grendatei->Click();
    EXPECT_EQ(rueckfragen.protokoll().size(), 2u);
    EXPECT_FALSE(f.cmd_gren_opti->isEnabled());
    EXPECT_EQ(e.Grenzdatei_Pfad, (ordner / "fehlt.dat").string());
}

TEST_F(VerwoptTest, ListenGeltenSofort)
{
    frmVerwopt& f = Oeffne();
    // List positions count from 0 and the stored codes from 1: index 3 gives ellipsoid 4, index 1
    // gives projection 2. The codes are stored on selection, without waiting for OK.
    f.cbo_gren_elli->setListIndex(3);
    f.cbo_gren_abbi->setListIndex(1);
    EXPECT_EQ(e.Grenz_Ellipsoid, 4);
    EXPECT_EQ(e.Grenz_Abbildung, 2);
    reg.Unload(f);
    EXPECT_EQ(e.Grenz_Ellipsoid, 4) << "the close box reverts nothing";
}

// Codes without a list entry must survive the opening. Since a selection is stored at once,
// falling back to some entry while loading would overwrite the 9 and the 0, so the ellipsoid list
// stays at -1.
TEST_F(VerwoptTest, UnbekannteCodesOeffnenDenDialog)
{
    e.Grenz_Ellipsoid = 9;
    e.Grenz_Abbildung = 0;
    frmVerwopt& f = Oeffne();
    EXPECT_EQ(f.cbo_gren_elli->currentIndex(), -1);
    EXPECT_EQ(e.Grenz_Ellipsoid, 9);
    EXPECT_EQ(e.Grenz_Abbildung, 0);
}

TEST_F(VerwoptTest, StandardSetztAllesZurueck)
{
    // Both values are planted before the dialog opens, so Standard has to reset the settings as
    // well as the controls showing them.
    e.Grenz_Ellipsoid = 3;
    e.Grenz_Tr_dB[1] = 7;
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_numb_tr(2), QStringLiteral("getippt"));
    // The path box loses the focus to the button first: a missing file is told.
    Tippe(*f.txt_grendatei, QStringLiteral("fehlt.dat"));
    rueckfragen.erwarteMsgBox(kTitel_Datei, std::nullopt, kAusrufezeichen, platform::vbOK);
    f.cmd_standard->Druecken();
    EXPECT_EQ(rueckfragen.protokoll().size(), 1u);
    // Program folder plus verwgrenz.dat, not the path that was in the box.
    EXPECT_EQ(e.Grenzdatei_Pfad, (ordner / "verwgrenz.dat").string());
    EXPECT_EQ(e.Grenz_Ellipsoid, 1);
    EXPECT_EQ(e.Grenz_Tr_dB[1], 0.0);
    EXPECT_EQ(f.cbo_gren_elli->Text(), QStringLiteral("Bessel"));
    EXPECT_EQ(f.txt_numb_tr(2).Text(), QStringLiteral("-4.1675 0.9081 -0.3908 -0.5251 -0.0934"));
    // The failed check of "fehlt.dat" disabled the button. Standard puts an existing path back but
    // runs no check that would enable it.
    EXPECT_FALSE(f.cmd_gren_opti->isEnabled()) << "Standard leaves the button alone";
}

// The optimised copy is written beside the source with "_neu" appended and becomes the file in
// use; the button then reads "fertig" and stays disabled.
TEST_F(VerwoptTest, OptimierenMachtDieKopieZurGrenzdatei)
{
    frmVerwopt& f = Oeffne();
    f.cmd_gren_opti->Druecken();
    EXPECT_EQ(e.Grenzdatei_Pfad, grenzdatei + "_neu");
    EXPECT_EQ(f.txt_grendatei->Text(), QString::fromStdString(grenzdatei + "_neu"));
    EXPECT_EQ(f.cmd_gren_opti->text(), QStringLiteral("fertig"));
    EXPECT_FALSE(f.cmd_gren_opti->isEnabled());
    std::ifstream neu(grenzdatei + "_neu", std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(neu)), std::istreambuf_iterator<char>());
    // The start line alone changes, from "0" to "2". The ring already ends at its first point 1 1,
    // so no closing segment is added, and no segment repeats, so the header keeps its "#".
    EXPECT_EQ(inhalt, "# 1 1 1 KRS\r\n2 1 1\r\n1 2 1\r\n1 2 2\r\n1 1 1\r\n");
    // Activate does not touch the button.
    f.Form_Activate();
    EXPECT_EQ(f.cmd_gren_opti->text(), QStringLiteral("fertig"));
}

TEST_F(VerwoptTest, OKBleibtWaehrendDesLaufsBedienbar)
{
    // Large enough for the run to let events through several times.
    {
        std::ofstream out(grenzdatei, std::ios::binary | std::ios::trunc);
        // An open-line group with a single start point; the 100000 points that follow make as many
        // distinct segments.
        out << "@ 1 1 1 LND\r\n2 0 0\r\n";
        for (int i = 1; i <= 100000; ++i) out << "1 " << i << " 0\r\n";
    }
    frmVerwopt& f = Oeffne();
    bool ok_gedrueckt = false;
    QString knopftext;
    // The zero-delay timer can't fire before events are processed, which first happens inside the
    // run started by Druecken below. The captured locals are still alive then.
    QTimer::singleShot(0, &f, [&] {
        knopftext = f.cmd_gren_opti->text();
        ok_gedrueckt = f.cmd_ok->Druecken();
    });
    f.cmd_gren_opti->Druecken();
    EXPECT_TRUE(ok_gedrueckt);
    EXPECT_EQ(knopftext, QStringLiteral("das dauert ..."));
    // OK hides the dialog in the middle of the run but doesn't end it: the run goes on to set the
    // path and the button text, so the form has to outlive its closing.
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(haupt.Enabled);
    EXPECT_EQ(e.Grenzdatei_Pfad, grenzdatei + "_neu") << "the copy still becomes the boundary file";
    EXPECT_EQ(f.cmd_gren_opti->text(), QStringLiteral("fertig"));
}

// A failed run leaves no trace apart from its message: no copy on disk, the same path in the
// settings and the button back at its normal text.
TEST_F(VerwoptTest, OptimierenOhneLesbareDateiMeldetUndLaesstDenPfad)
{
    const std::string fehlt = (ordner / "weg.dat").string();
    e.Grenzdatei_Pfad = fehlt;
    frmVerwopt& f = reg.Hole<frmVerwopt>();
    f.Form_Activate();
    rueckfragen.erwarteMsgBox(QStringLiteral("Verwaltungsgrenzendatei optimieren"), std::nullopt, kAusrufezeichen,
                              platform::vbOK);
    f.cmd_gren_opti->Click();
    EXPECT_EQ(rueckfragen.protokoll().size(), 1u);
    EXPECT_EQ(e.Grenzdatei_Pfad, fehlt);
    EXPECT_FALSE(fs::exists(fehlt + "_neu"));
    EXPECT_EQ(f.cmd_gren_opti->text(), QStringLiteral("Optimieren"));
}

TEST_F(VerwoptTest, SchliessfeldLiestDieZeilenNicht)
{
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_gren_tr(1), QStringLiteral("1 2 3 4 5"));
    // The display mode decides which redraw follows the closing: with 1 it is Zeige_Netz, where
    // the other tests see Zeichne_Netz.
    k.core.ansicht.Anzeigemodus = 1;
    // Unload takes the part of the close box: typed rows are discarded, yet the main window is
    // enabled and redrawn as after OK.
    reg.Unload(f);
    EXPECT_EQ(e.Grenz_Tr_dB[1], 0.0);
    EXPECT_TRUE(haupt.Enabled);
    EXPECT_EQ(log.back(), "Zeige_Netz");
    // The next opening loads afresh and shows the stored values.
    frmVerwopt& g = Oeffne();
    EXPECT_EQ(g.txt_gren_tr(1).Text(), QStringLiteral("0.0 0.0 0.0 0.0 0.0"));
}

// Without an open file OK has no effect, so closing the form is the way out, and that path must
// enable the main window by itself.
TEST_F(VerwoptTest, OhneOffeneDateiTutOKNichts)
{
    k.core.programm.Datei_offen = 0;
    frmVerwopt& f = Oeffne();
    Tippe(f.txt_gren_tr(1), QStringLiteral("1 2 3 4 5"));
    f.cmd_ok->Druecken();
    EXPECT_EQ(e.Grenz_Tr_dB[1], 0.0);
    EXPECT_TRUE(f.isVisible());
    reg.Unload(f);
    EXPECT_TRUE(haupt.Enabled) << "the main window never stays disabled";
}

TEST_F(VerwoptTest, SteuerelementeTragenIhreNamen)
{
    frmVerwopt& f = Oeffne();
    QStringList namen{"fra_verwgr", "lbl_grendatei", "txt_grendatei", "cmd_grendatei", "cmd_gren_opti",
                      "lbl_gren_elli", "cbo_gren_elli", "lbl_gren_abbi", "cbo_gren_abbi", "fra_numbez",
                      "cmd_standard", "cmd_ok"};
    // Labels run from 0 to 3 but boxes from 1 to 3: there is a label 0 without a box.
    for (int i = 0; i <= 3; ++i) namen << QStringLiteral("lbl_gren_tr(%1)").arg(i) << QStringLiteral("lbl_numb_tr(%1)").arg(i);
    for (int i = 1; i <= 3; ++i) namen << QStringLiteral("txt_gren_tr(%1)").arg(i) << QStringLiteral("txt_numb_tr(%1)").arg(i);
    // The count of exactly 1 catches a missing name as well as one given twice.
    for (const QString& n : namen) EXPECT_EQ(f.findChildren<QWidget*>(n).size(), 1) << n.toStdString();

    // Works the dialog through names alone, as code without access to the members would; a wrong
    // name or control type would give a null pointer here.
    auto* zeile = f.findChild<forms::TextBox*>(QStringLiteral("txt_numb_tr(3)"));
    zeile->setTextWert(QStringLiteral("0,5 0 0 0 0"));
    f.findChild<forms::CommandButton*>(QStringLiteral("cmd_ok"))->Druecken();
    EXPECT_EQ(e.Numbez_Tr_dB[3], 0.5);
    EXPECT_EQ(zeile->Text(), QStringLiteral("0.5 0.0 0.0 0.0 0.0"));
}

TEST(Verwopt, Platzierung)
{
    struct Fall {
        // Left, Top, Width and Height of the main window, then its inner width and height.
        Hauptfenstermasse haupt;
        float breite, hoehe;
        float left, top;
    };
    // In the second row centring alone would give 1500 + (6000 - 7590) / 2 = 705 and 1200 + (5000
    // - 7650) / 2 = -125; the dialog is held at 1500 + 6000 - 5880 = 1620 and 1200 + 5000 - 4400 =
    // 1800. In the third, (10001 - 7590) / 2 = 1205.5 would lose its half in whole-number
    // division.
    const Fall faelle[] = {
        // Centred: 1500 + (12000 - 7590) / 2, 1200 + (9000 - 7650) / 2.
        {{1500, 1200, 12000, 9000, 11880, 8400}, 7590, 7650, 3705, 1875},
        // Wider and taller than the main window: held at Left + Width - ScaleWidth.
        {{1500, 1200, 6000, 5000, 5880, 4400}, 7590, 7650, 1620, 1800},
        // A half twip survives the single-precision arithmetic.
        {{0, 0, 10001, 9001, 9881, 8401}, 7590, 7650, 1205.5F, 675.5F},
    };
    for (const Fall& c : faelle) {
        const Dialogposition p = Platziere_frmVerwopt(c.haupt, c.breite, c.hoehe);
        EXPECT_FLOAT_EQ(p.Left, c.left);
        EXPECT_FLOAT_EQ(p.Top, c.top);
    }
}

TEST(Verwopt, Parameterzeile)
{
    EXPECT_EQ(Parameterzeile(0, 0, 0, 0, 0), QStringLiteral("0.0 0.0 0.0 0.0 0.0"));
    EXPECT_EQ(Parameterzeile(-4.1675, 0.9081, -0.3908, -0.5251, -0.0934),
              QStringLiteral("-4.1675 0.9081 -0.3908 -0.5251 -0.0934"));
    // Values are rounded to four decimals and trailing zeros dropped down to one: 123456.123456
    // gives 123456.1235, 0.00004 vanishes to 0.0 and 12 becomes 12.0.
    EXPECT_EQ(Parameterzeile(123456.123456, 1, 0.00004, 12, -3), QStringLiteral("123456.1235 1.0 0.0 12.0 -3.0"));
}

}  // namespace
