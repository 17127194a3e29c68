// The option arrays of every window, driven by real clicks and keys in the active window:
// each array holds one tick of its own, wherever its options stand (the label options of
// the districts sit in a frame inside the districts' frame), the arrow keys move the
// focus and the tick within the array, and what OK stores is what the window showed.
// And after a dialog the keyboard is back in the main window, not in the part window.
#include <QApplication>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "../mainwindow/testprogramm.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/plot/frmplotten.h"
#include "kalmor/plot/plotdienste_qt.h"

namespace {

using namespace testprogramm;
using Optionen = std::vector<std::pair<int, forms::OptionButton*>>;   // index order
using Felder = std::map<QString, Optionen>;
using Haken = std::map<QString, std::set<int>>;                      // the ticked indices of each array

// The program with its plot dialogs and a file of two parts open (so the part window is
// shown and the part option of the plot settings open), every window loaded.
struct Welt {
    Testprogramm t{{}, std::make_unique<fakes::FakePrinterService>()};
    Programm& p = *t.programm;
    Core& core = p.core();
    frmBrisko* h = nullptr;

    Welt()
    {
        p.Setze_Plotdienste(
            std::make_unique<kalmor::plot::Plotdienste_Qt>(p.core(), p.reg, p.kern(), p.zustand, t.rueckfragen));
        const std::string datei = Lege_Datei_an(t.dir, "ka0815.dat");
        t.kern->dateien[datei] = Testdatei{{{"Teil A", 120, 300, 4500000, 5600000, 4502000, 5601000},
                                            {"Teil B", 80, 100, 4501000, 5600500, 4501500, 5600900}}};
        h = &t.Starte();
        t.Oeffne(datei);
        Teil();
        core.einstellungen.Grenzdatei_Pfad = Lege_Datei_an(t.dir, "verwgrenz.dat");   // the boundary dialog finds it
        p.reg.Lade_alle();
    }
    // The part's points lie in a Gauss-Krueger strip, so the districts are offered, and it
    // has a plan scale. The stand-in file holds neither, so a dialog that reads the part
    // again (frmObjekte's OK) loses them: they are put back before each step.
    void Teil()
    {
        while (core.teil.Anzahl_Punkte() < 120)
            core.teil.punkte.anfuegen({});
        core.geo.Min_Rechtswert = 4500000;
        core.geo.Min_Hochwert = 5600000;
        if (!(core.netz.plotblock.Grundrissfaktor > 0))
            core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
    }
    forms::Form* Fenster(const QString& name)
    {
        for (forms::Form* f : p.reg.Geladene())
            if (f->objectName() == name)
                return f;
        return nullptr;
    }
};

// The window gets the keyboard as the user's click on it gives it.
void Aktiviere(QWidget& fenster)
{
    const auto aktiviere = [](QWidget& w) {
        w.activateWindow();
        QCoreApplication::processEvents();
        return w.isActiveWindow();
    };
    if (!aktiviere(fenster)) {
        // The offscreen platform keeps a window that was hidden while active as its focus
        // window, so activating it again changes nothing: another window takes the keyboard
        // first.
        for (QWidget* anderes : QApplication::topLevelWidgets())
            if (anderes != &fenster && anderes->isVisible() && aktiviere(*anderes))
                break;
        aktiviere(fenster);
    }
    ASSERT_TRUE(fenster.isActiveWindow()) << fenster.objectName().toStdString();
}

// Every control named "opt_...(k)" of the window, by array.
Felder Optionsfelder(QWidget& fenster)
{
    static const QRegularExpression name(QStringLiteral("^(opt_\\w+)\\((\\d+)\\)$"));
    Felder felder;
    for (QRadioButton* r : fenster.findChildren<QRadioButton*>()) {
        const QRegularExpressionMatch m = name.match(r->objectName());
        if (auto* o = dynamic_cast<forms::OptionButton*>(r); o && m.hasMatch())
            felder[m.captured(1)].emplace_back(m.captured(2).toInt(), o);
    }
    for (auto& [feld, optionen] : felder)
        std::sort(optionen.begin(), optionen.end());
    return felder;
}

Haken Angehakt(const Felder& felder)
{
    Haken h;
    for (const auto& [feld, optionen] : felder) {
        h[feld];
        for (const auto& [k, o] : optionen)
            if (o->Value())
                h[feld].insert(k);
    }
    return h;
}

bool Erreichbar(const forms::OptionButton& o) { return o.isEnabled() && o.isVisible(); }

// A click of the left button on the option's mark, as the window system delivers it.
void Klicke(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(4, w.height() / 2)); }

// A window in a state where its arrays are open: what to set before it is shown, the value
// each array stores when an option is chosen (arrays that store at OK only are left out),
// and which arrays an array's handler may show anew (the reference system the districts
// and boundaries), where only the number of ticks must stay.
struct Lage {
    const char* fenster;
    const char* was;
    std::function<void(Welt&)> vorher;
    std::map<QString, std::function<int(Welt&)>> gespeichert;
    std::map<QString, std::set<QString>> folgen = {};
};

std::map<QString, std::function<int(Welt&)>> Objektfelder()
{
    const auto feld = [](std::int32_t Objektauswahl::*f) {
        return [f](Welt& w) { return static_cast<int>(w.core.teil.objektauswahl.*f); };
    };
    return {{"opt_pube", feld(&Objektauswahl::Mit_Punktbezeichnungen)},
            {"opt_pusi", feld(&Objektauswahl::Mit_Punktsignaturen)},
            {"opt_puwe", feld(&Objektauswahl::Darstellungsart)},
            {"opt_beob", feld(&Objektauswahl::Beobachtungsart)},
            {"opt_test", feld(&Objektauswahl::Testgroesse)},
            {"opt_verw", feld(&Objektauswahl::Verwaltungsgrenzen_Ebene)},
            {"opt_nube", feld(&Objektauswahl::Gitterart)},
            {"opt_nbez", feld(&Objektauswahl::Gitterbezeichnung)},
            {"opt_bezu", feld(&Objektauswahl::Bezugssystem)}};
}

std::vector<Lage> Lagen()
{
    const auto objekte = [](std::int32_t Gitterart) {
        return [Gitterart](Welt& w) {
            Objektauswahl& o = w.core.teil.objektauswahl;
            o.Mit_Punktbezeichnungen = 1;
            o.Mit_Punktsignaturen = 0;
            o.Darstellungsart = 2;
            o.Beobachtungsart = 1;
            o.Mit_Test_Beobachtungen = true;   // the test frame open
            o.Mit_Test_Restklaffen = false;
            o.Testgroesse = 2;
            o.Verwaltungsgrenzen_Ebene = 3;
            o.Gitterart = Gitterart;
            o.Gitterbezeichnung = 2;
        };
    };
    const std::map<QString, std::set<QString>> bezug{{"opt_bezu", {"opt_nube", "opt_verw"}}};
    return {
        {"frmObjekte", "districts in ALK squares", objekte(3), Objektfelder(), bezug},
        {"frmObjekte", "no districts", objekte(0), Objektfelder(), bezug},
        {"frmPlotten", "with a printer", [](Welt& w) { w.core.netz.plotblock.Heftrand = 2; },
         {{"opt_format", [](Welt& w) { return w.core.netz.plotblock.Ausrichtung - 1; }},
          // "kein Heftrand" is stored as no margin at all.
          {"opt_rand", [](Welt& w) { return plot::frmPlotten::Randknopf(w.core.netz.plotblock.Heftrand); }}}},
        {"frmDrucker", "with a printer", nullptr,
         {{"opt_ausrichtung", [](Welt& w) { return w.core.dienste.drucker.orientation().value_or(0); }}}},
        {"frmLegende", "lower left", [](Welt& w) { w.core.netz.plotblock.Legendenposition = 2; },
         {{"opt_posi", [](Welt& w) { return w.core.netz.plotblock.Legendenposition; }}}},
    };
}

// One tick in the array `feld`, on option k; every other array as before, or for an array
// that `feld` shows anew, as many ticks as before; the value stored is k.
void Erwarte(Welt& w, const Lage& l, const Felder& felder, const Haken& vorher, const QString& feld, int k)
{
    const Haken jetzt = Angehakt(felder);
    EXPECT_EQ(jetzt.at(feld), std::set<int>{k}) << feld.toStdString() << " after " << k;
    const std::set<QString> folgen = l.folgen.count(feld) ? l.folgen.at(feld) : std::set<QString>{};
    for (const auto& [anderes, haken] : jetzt) {
        if (anderes == feld)
            continue;
        if (folgen.count(anderes))
            EXPECT_EQ(haken.size(), vorher.at(anderes).size()) << anderes.toStdString() << " by " << feld.toStdString();
        else
            EXPECT_EQ(haken, vorher.at(anderes)) << anderes.toStdString() << " by " << feld.toStdString() << "(" << k
                                                 << ")";
    }
    if (l.gespeichert.count(feld)) {
        EXPECT_EQ(l.gespeichert.at(feld)(w), k) << feld.toStdString() << " stored";
    }
}

void Zeige(forms::Form& f)
{
    f.Show(false);
    Aktiviere(f);
}

// OK, as the user clicks it, and the window shown again: it shows what it stored.
void OK_und_wieder(Welt& w, forms::Form& f, const Felder& felder)
{
    const Haken gezeigt = Angehakt(felder);
    auto* ok = f.findChild<QWidget*>(QStringLiteral("cmd_ok"));
    ASSERT_NE(ok, nullptr);
    Klicke(*ok);
    ASSERT_FALSE(f.isVisible()) << "OK closes the window";
    w.Teil();
    Zeige(f);
    EXPECT_EQ(Angehakt(felder), gezeigt) << "shown again after OK";
}

// Checks every array of the window in that state; names the arrays whose options were all
// clicked and walked with the arrows in `geprueft` ("frmObjekte.opt_nube").
void Pruefe(const Lage& l, std::set<QString>& geprueft)
{
    Welt w;
    w.p.reg.Fehlermeldung = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    forms::Form* f = w.Fenster(QString::fromLatin1(l.fenster));
    ASSERT_NE(f, nullptr);
    if (l.vorher)
        l.vorher(w);
    Zeige(*f);
    const Felder felder = Optionsfelder(*f);
    ASSERT_FALSE(felder.empty());
    for (const auto& [feld, optionen] : felder) {
        SCOPED_TRACE(feld.toStdString());
        const Haken anfang = Angehakt(felder);
        // Every option the user reaches: a click on it, then a click on it again (it is ticked
        // then), then OK and the window again.
        std::vector<forms::OptionButton*> offen;
        for (const auto& [k, o] : optionen) {
            if (!Erreichbar(*o))
                continue;
            offen.push_back(o);
            for (int mal = 0; mal < 2; ++mal) {
                const Haken vorher = Angehakt(felder);
                Klicke(*o);
                Erwarte(w, l, felder, vorher, feld, k);
            }
            OK_und_wieder(w, *f, felder);
        }
        if (offen.size() < 2)
            continue;
        geprueft.insert(f->objectName() + '.' + feld);
        // The arrows from the ticked option: Down moves the focus and the tick to another option
        // of the array, Up brings both back; Right and Left alike.
        forms::OptionButton* start = offen.front();
        Klicke(*start);
        QWidget* hier = start;
        for (const char* taste : {"Down", "Up", "Right", "Left"}) {
            SCOPED_TRACE(taste);
            const Haken vorher = Angehakt(felder);
            ASSERT_TRUE(forms::Druecke_Tasten(hier, {QString::fromLatin1(taste)}));
            hier = f->focusWidget();
            const auto im_feld =
                std::find_if(optionen.begin(), optionen.end(), [&](const auto& o) { return o.second == hier; });
            ASSERT_NE(im_feld, optionen.end()) << "the focus left the array";
            const bool zurueck = taste[0] == 'U' || taste[0] == 'L';
            EXPECT_EQ(hier == start, zurueck) << "the arrow moves to another option, the opposite one back";
            Erwarte(w, l, felder, vorher, feld, im_feld->first);
        }
        // The array as it was before, so that the arrays it opens stay open for the next.
        for (const auto& [k, o] : optionen)
            if (anfang.at(feld).count(k) && Erreichbar(*o))
                Klicke(*o);
    }
}

TEST(Optionsfelder, EveryArrayKeepsOneTickOfItsOwnUnderClicksAndArrows)
{
    std::set<QString> alle;
    {
        Welt w;
        for (forms::Form* f : w.p.reg.Geladene())
            for (const auto& [feld, optionen] : Optionsfelder(*f))
                alle.insert(f->objectName() + '.' + feld);
    }
    std::set<QString> geprueft;
    for (const Lage& l : Lagen()) {
        SCOPED_TRACE(testing::Message() << l.fenster << ", " << l.was);
        Pruefe(l, geprueft);
    }
    EXPECT_FALSE(alle.empty());
    EXPECT_EQ(geprueft, alle) << "every option array of every window, in one state at least";
}

// After every dialog of the main window, closed by OK or by its close box, the keyboard is
// in the main window again, on the control that had it, never in the part window (which
// the program showed after the main window, so it was activated last).
TEST(Dialogende, TheKeyboardGoesBackToTheWindowThatOpenedTheDialog)
{
    Welt w;
    w.p.reg.Fehlermeldung = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    frmBrisko& h = *w.h;
    auto* netzteile = w.p.reg.Falls_geladen<frmNetzteile>();
    ASSERT_TRUE(netzteile && netzteile->isVisible());
    ASSERT_TRUE(h.menue["m_plotten_ein"].Ausloesen());   // the plot settings are a command of the plot view
    struct Fall {
        const char* menue;
        const char* fenster;
        bool ok;   // else the close box
    };
    const Fall faelle[] = {
        {"m_brisko_objekte", "frmObjekte", true},          {"m_brisko_objekte", "frmObjekte", false},
        {"m_optionen_darstellungen", "frmDarstellungen", false}, {"m_optionen_legende", "frmLegende", true},
        {"m_optionen_verwgrenz", "frmVerwopt", false},     {"m_plotten_einstellungen", "frmPlotten", true},
        {"m_optionen_drucker", "frmDrucker", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.menue << (fall.ok ? " OK" : " close box"));
        w.Teil();
        // The user clicks the main window's drawing area, then its menu.
        Aktiviere(h);
        h.pic_brisko->setFocus(Qt::MouseFocusReason);
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        ASSERT_EQ(fokus->window(), &h);
        bool offen = false;
        QTimer::singleShot(0, [&] {
            forms::Form* d = w.Fenster(QString::fromLatin1(fall.fenster));
            ASSERT_NE(d, nullptr);
            offen = d->Modal_offen();
            if (fall.ok)
                Klicke(*d->findChild<QWidget*>(QStringLiteral("cmd_ok")));
            EXPECT_EQ(d->isVisible(), !fall.ok) << "OK closes the dialog";
            if (d->isVisible())
                d->close();
        });
        ASSERT_TRUE(h.menue[QString::fromLatin1(fall.menue)].Ausloesen());
        EXPECT_TRUE(offen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &h; }, 1000))
            << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        EXPECT_EQ(QApplication::focusWidget(), fokus);
    }
}

}  // namespace
