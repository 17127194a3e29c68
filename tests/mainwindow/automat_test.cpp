// The automation entry takes only the steps a user can take. Each case runs a script on the
// program with a file of two parts open: the user's steps that lead to a state, then one step no
// user could take there (a click on a disabled control or into a disabled frame, a menu item
// while a modal dialog or message box is open or while it is disabled). The step ends the run
// with exit code 4 and a line that names the step and why; the program's state (the model,
// the windows and the values of every control) is that of the same run ended right before the
// step. The user's way there, taken instead, acts: the same step after it changes the state.
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kalmor/bezugssystem.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/forms/controls.h"
#include "kalmor/mainwindow/automat.h"
#include "kalmor/plot/plotdienste_qt.h"
#include "qtrueckfragen.h"
#include "testprogramm.h"

namespace {

using namespace testprogramm;

// The program's message boxes as real modal windows, as the user sees them: the steps after the
// one that raises a box run inside its loop, as they run inside a dialog's. The other prompts
// are answered by the script.
class Echte_Meldungen : public platform::Rueckfragen {
public:
    platform::SkriptRueckfragen* skript = nullptr;
    int MsgBox(const QString& Prompt, int Buttons, const QString& Title) override
    {
        return box_.MsgBox(Prompt, Buttons, Title);
    }
    int MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) override
    {
        return box_.MsgBox(Prompt, Buttons, Title, Details);
    }
    bool ShowOpen(platform::Dateiwahl& d) override { return skript->ShowOpen(d); }
    bool ShowSave(platform::Dateiwahl& d) override { return skript->ShowSave(d); }
    bool ShowPrinter(platform::Druckerwahl& d) override { return skript->ShowPrinter(d); }
    bool ShowFont(platform::Schriftwahl& s, int Flags) override { return skript->ShowFont(s, Flags); }
    bool ShowColor(platform::Farbwert& Color, int Flags) override { return skript->ShowColor(Color, Flags); }

private:
    platform::QtRueckfragen box_{nullptr, true};
};

// The program in normal mode with its plot dialogs, a file of two parts (both marked for
// plotting, the second without anything to draw) open on the first, the part window shown.
struct Welt {
    explicit Welt(bool echte_meldungen)
        : t({}, std::make_unique<fakes::FakePrinterService>(), echte_meldungen ? &meldungen : nullptr)
    {
        meldungen.skript = &t.rueckfragen;
        p.Setze_Plotdienste(
            std::make_unique<kalmor::plot::Plotdienste_Qt>(p.core(), p.reg, p.kern(), p.zustand, t.rueckfragen));
        datei = Lege_Datei_an(t.dir, "ka0815.dat");
        t.kern->dateien[datei] = Testdatei{{{"Teil A", 120, 300, 4500000, 5600000, 4502000, 5601000},
                                            {"Teil B", 0, 0, 4501000, 5600500, 4501500, 5600900}}};
        t.Starte();
        t.Oeffne(datei);
        // In a Gauss-Krueger strip: the reference systems of that strip are offered.
        p.core().geo.Min_Rechtswert = 4500000;
    }
    Echte_Meldungen meldungen;
    Testprogramm t;
    Programm& p = *t.programm;
    std::string datei;
};

struct Lauf {
    int exitcode = -1;
    std::string fehlerausgabe;
    QString zustand;
};

// Everything a step could change: the state the automation dumps, what the plot settings and
// the start-up box store, and the value of every control of every loaded window.
QString Zustand(Welt& w, const hauptfenster::Automat& a)
{
    QString z = a.Zustand();
    const Core& core = w.p.core();
    const Plotblock& b = core.netz.plotblock;
    const Objektauswahl& o = core.teil.objektauswahl;
    z += QStringLiteral("Ausrichtung=%1\nHeftrand=%2\nBestaetigung=%3\nBezugssystem=%4\nMit_Test_Beobachtungen=%5\n")
             .arg(b.Ausrichtung)
             .arg(b.Heftrand)
             .arg(QString::fromStdString(core.programm.Bestaetigung))
             .arg(o.Bezugssystem)
             .arg(o.Mit_Test_Beobachtungen ? 1 : 0);
    for (forms::Form* f : w.p.reg.Geladene()) {
        for (const forms::CheckBox* k : f->findChildren<forms::CheckBox*>())
            z += QStringLiteral("%1.%2=%3\n").arg(f->objectName(), k->objectName()).arg(k->Value());
        for (const forms::OptionButton* k : f->findChildren<forms::OptionButton*>())
            z += QStringLiteral("%1.%2=%3\n").arg(f->objectName(), k->objectName()).arg(k->Value() ? 1 : 0);
        for (const forms::TextBox* k : f->findChildren<forms::TextBox*>())
            z += QStringLiteral("%1.%2=%3\n").arg(f->objectName(), k->objectName(), k->Text());
    }
    // Each program runs in a folder of its own.
    return z.replace(w.t.dir.path(), QStringLiteral("DIR"));
}

// The lines of one state not in the other, each way.
std::string Unterschied(const QString& a, const QString& b)
{
    const QStringList za = a.split('\n'), zb = b.split('\n');
    QString u;
    for (const QString& z : za)
        if (!zb.contains(z))
            u += QStringLiteral("- %1\n").arg(z);
    for (const QString& z : zb)
        if (!za.contains(z))
            u += QStringLiteral("+ %1\n").arg(z);
    return u.toStdString();
}

// Runs the script's lines in a fresh program, until the run ends (`quit` or a failure).
Lauf Fuehre_aus(bool echte_meldungen, const std::function<void(Welt&)>& vorher, const QStringList& zeilen)
{
    Welt w(echte_meldungen);
    if (vorher)
        vorher(w);
    hauptfenster::Automat a(w.p, w.t.rueckfragen, zeilen);
    testing::internal::CaptureStderr();
    a.Starte();
    for (int i = 0; i < 500 && !a.Beendet(); ++i)
        QCoreApplication::processEvents();
    Lauf l;
    l.fehlerausgabe = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(a.Beendet()) << "the script ran to its end";
    l.exitcode = a.Fehlercode();
    l.zustand = Zustand(w, a);
    // The run's end left every event loop, as it ends the program, and keeps any new one from
    // running: the application's own loop, run once, lets the next program's loops run again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return l;
}

struct Fall {
    const char* was;
    QString schritte;   // the user's steps before
    QString schritt;    // the step under test
    QString grund;      // why it is refused; empty: it acts
    std::function<void(Welt&)> vorher = {};
    bool echte_meldungen = false;
};

TEST(Automat, AStepNoUserCanTakeIsRefusedAndChangesNothing)
{
    const auto objekte = [](std::int32_t Beobachtungsart) {
        return [Beobachtungsart](Welt& w) {
            Objektauswahl& o = w.p.core().teil.objektauswahl;
            o.Beobachtungsart = Beobachtungsart;   // 0: no observations, nothing to test
            o.Mit_Test_Beobachtungen = false;
            o.Bezugssystem = kBezug_DHDN;
        };
    };
    const QString plotten = QStringLiteral("menu m_plotten_ein\nmenu m_plotten_einstellungen\n");
    const QString legende = QStringLiteral("menu m_optionen_legende\n");
    const QString leer =
        QStringLiteral("msgbox OK \" Fehler \" \"enthält keine\"\nselect lst_netzteile 1\nclick cmd_anzeigen\n");
    const Fall faelle[] = {
        // The part shown is marked for plotting: "plotten" is disabled, "nicht plotten" is not.
        {"a disabled button", {}, "click cmd_plotten", "cmd_plotten is disabled"},
        {"the button the user can click", {}, "click cmd_nicht_plotten", {}},
        // Without observations there is nothing to test.
        {"a disabled check box", "menu m_brisko_objekte\n", "click chk_test_beob", "chk_test_beob is disabled",
         objekte(0)},
        {"the check box with observations", "menu m_brisko_objekte\n", "click chk_test_beob", {}, objekte(1)},
        // Gauss-Krueger coordinates: ETRS89 is not offered.
        {"a disabled option button", "menu m_brisko_objekte\n", "click opt_bezu(2)", "opt_bezu(2) is disabled",
         objekte(0)},
        {"the option button offered", "menu m_brisko_objekte\n", "click opt_bezu(3)", {}, objekte(0)},
        // "nicht plotten" disables the frames of scale and format.
        {"a check box in a disabled frame", plotten + "click opt_netzteil(1)\n", "click chk_format_blatt",
         "chk_format_blatt lies in the disabled fra_format"},
        {"the check box with its frame enabled", plotten + "click opt_netzteil(1)\nclick opt_netzteil(0)\n",
         "click chk_format_blatt", {}},
        // The program information hides the start-up box's check box.
        {"a hidden check box", "menu m_hilfe_proginfo\n", "click chk_bestaetigen", "chk_bestaetigen is hidden"},
        {"a button behind a modal dialog", legende, "click frmNetzteile.cmd_nicht_plotten",
         "the modal window frmLegende is open"},
        {"a menu item while a modal dialog is open", legende, "menu m_ansicht_halb",
         "the modal window frmLegende is open"},
        {"the menu item once the dialog is closed", legende + "click frmLegende.cmd_ok\n", "menu m_ansicht_halb", {}},
        {"a toolbar button while a modal dialog is open", legende, "toolbar lupe_plus",
         "the modal window frmLegende is open"},
        {"the close box of a window behind a modal dialog", legende, "close frmNetzteile",
         "the modal window frmLegende is open"},
        // The file cannot be read: a message box says so, and the steps after run inside its loop.
        {"a menu item while a message box is open",
         "openfile /gibt/es/nicht/ka1.dat\nmenu m_datei_beliebig\n", "menu m_ansicht_halb",
         "the modal window \"KALMOR - Datei öffnen\" is open", {}, true},
        {"a disabled menu item", {}, "menu m_ansicht_undo", "m_ansicht_undo is disabled"},
        {"the menu item after a zoom", "toolbar lupe_plus\n", "menu m_ansicht_undo", {}},
        // A part without anything to draw disables the view menu.
        {"an item of a disabled menu", leer, "menu m_ansicht_halb",
         "m_ansicht_halb lies in the menu m_brisko_ansicht, which is disabled"},
        {"the item once a part is drawn", leer + "select lst_netzteile 0\nclick cmd_anzeigen\n", "menu m_ansicht_halb",
         {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QStringList schritte = f.schritte.split('\n', Qt::SkipEmptyParts);
        const Lauf ohne = Fuehre_aus(f.echte_meldungen, f.vorher, schritte + QStringList{"quit"});
        ASSERT_EQ(ohne.exitcode, 0) << ohne.fehlerausgabe;
        const Lauf mit = Fuehre_aus(f.echte_meldungen, f.vorher, schritte + QStringList{f.schritt, "quit"});
        if (f.grund.isEmpty()) {
            EXPECT_EQ(mit.exitcode, 0) << mit.fehlerausgabe;
            EXPECT_FALSE(mit.zustand == ohne.zustand) << "the step acted";
            continue;
        }
        EXPECT_EQ(mit.exitcode, 4);
        const std::string zeile =
            QStringLiteral("kalmor automation: refused: %1: %2\n").arg(f.schritt, f.grund).toStdString();
        EXPECT_NE(mit.fehlerausgabe.find(zeile), std::string::npos) << mit.fehlerausgabe;
        EXPECT_TRUE(mit.zustand == ohne.zustand) << "nothing changed:\n" << Unterschied(ohne.zustand, mit.zustand);
    }
}

} // namespace
