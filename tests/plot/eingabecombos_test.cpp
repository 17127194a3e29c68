// Every editable combo box of the program takes the text the user typed, key by key, as it
// stands: typing the start of a longer list entry ("500" of "500 000", "2 500" of
// "2 500 000", "1" of "10") and leaving the box by Tab, by Enter or by a click on OK
// stores the value typed, never the entry it starts. The keys are real key events to the
// focused box; the value is read from the model (or the font dialog's result) after OK.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "../mainwindow/testprogramm.h"
#include "kalmor/forms/registerkarten.h"
#include "kalmor/plot/plotdienste_qt.h"
#include "qtrueckfragen.h"

namespace {

using namespace testprogramm;

enum class Abschluss { Tab, Enter, OK };

const char* Name(Abschluss a) { return a == Abschluss::Tab ? "Tab" : a == Abschluss::Enter ? "Enter" : "OK"; }

// A typed text and the value it must give.
struct Eingabe {
    QString text;
    QString wert;
};

// An editable box: the window that holds it (shown), its OK button, and the value the
// model holds for the box after OK.
struct Box {
    QString fenster;
    QString name;
    std::vector<Eingabe> eingaben;
    std::function<QWidget*()> zeige;
    std::function<QAbstractButton*()> ok;
    std::function<QString()> wert;
};

QString Zahl(double v) { return QString::number(v, 'g', 12); }

std::vector<Eingabe> Zahlen(std::initializer_list<const char*> texte)
{
    std::vector<Eingabe> e;
    for (const char* t : texte)
        e.push_back({QString::fromUtf8(t), Zahl(QString::fromUtf8(t).remove(' ').toDouble())});
    return e;
}

// Gives the box the focus as a user does, with its window active and the page that
// holds it shown, and selects its text so that typing replaces it.
void Fokus_auf(QWidget& fenster, QComboBox& box)
{
    // The offscreen platform may leave a window that is shown again inactive; the
    // application then takes it as the active one directly.
    if (!fenster.isActiveWindow())
        QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(fenster.isActiveWindow());
    // The tab control has no meta-object of its own: found by its C++ type.
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        if (auto* karten = dynamic_cast<forms::Registerkarten*>(w)) {
            for (int i = 0; i < karten->count() && !box.isVisible(); ++i)
                karten->setCurrentIndex(i);
        }
    }
    ASSERT_TRUE(box.isVisible());
    box.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box.hasFocus());
    box.lineEdit()->selectAll();
}

TEST(Eingabecombos, EveryEditableBoxStoresTheValueAsTyped)
{
    Testprogramm t;
    Programm& p = *t.programm;
    p.Setze_Plotdienste(
        std::make_unique<kalmor::plot::Plotdienste_Qt>(p.core(), p.reg, p.kern(), p.zustand, t.rueckfragen));
    t.Starte();
    p.reg.Fehlermeldung = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    Core& core = p.core();
    p.reg.Lade_alle();
    const auto form = [&p](const char* name) {
        return [&p, name]() -> QWidget* {
            for (forms::Form* f : p.reg.Geladene()) {
                if (f->objectName() == QLatin1String(name)) {
                    f->Show(false);
                    return f;
                }
            }
            return nullptr;
        };
    };
    const auto ok_von = [&p](const char* name) {
        return [&p, name]() -> QAbstractButton* {
            for (forms::Form* f : p.reg.Geladene())
                if (f->objectName() == QLatin1String(name))
                    return f->findChild<forms::CommandButton*>(QStringLiteral("cmd_ok"));
            return nullptr;
        };
    };
    // The font dialog is the platform's, not a window of the program's register.
    std::unique_ptr<platform::Schriftdialog> schrift;
    const auto zeige_schrift = [&schrift]() -> QWidget* {
        platform::Schriftwahl vorgabe;
        vorgabe.FontName = QStringLiteral("Arial");
        vorgabe.FontSize = 12;
        schrift = std::make_unique<platform::Schriftdialog>(vorgabe, 0);
        schrift->show();
        return schrift.get();
    };
    const auto ok_schrift = [&schrift]() -> QAbstractButton* {
        return schrift->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    };
    const QStringList familien = QFontDatabase::families();
    ASSERT_FALSE(familien.isEmpty());
    // The start of an installed family, which that family's name would complete.
    const QString familienanfang = familien.front().left(3);

    const auto massstaebe = Zahlen({"500", "2 500", "1 000", "10", "250", "100"});
    const auto grundriss = [&core] { return Zahl(1 / core.netz.plotblock.Grundrissfaktor); };
    std::vector<Box> boxen = {
        {"frmPlotten", "cbo_grundriss_mass", massstaebe, form("frmPlotten"), ok_von("frmPlotten"), grundriss},
        {"frmDarstellungen", "cbo_grundriss_mass", massstaebe, form("frmDarstellungen"), ok_von("frmDarstellungen"),
         grundriss},
        // The exaggeration ranges over 1 to 100.
        {"frmDarstellungen", QString::fromUtf8("cbo_überhöhung"), Zahlen({"10", "100", "2"}),
         form("frmDarstellungen"), ok_von("frmDarstellungen"),
         [&core] { return Zahl(core.einstellungen.faktorStrich); }},
        {"Schriftdialog", "cbo_schriftgrad", Zahlen({"1", "2", "7", "10", "100", "250"}), zeige_schrift, ok_schrift,
         [&schrift] { return Zahl(schrift->ergebnis().FontSize); }},
        {"Schriftdialog", "cbo_schriftart", {{familienanfang, familienanfang}}, zeige_schrift, ok_schrift,
         [&schrift] { return schrift->ergebnis().FontName; }},
    };
    for (int k = 1; k <= 3; ++k) {
        for (const bool hoehe : {false, true}) {
            const int m = hoehe ? k + 3 : k;
            const QString name =
                hoehe ? QString::fromUtf8("cbo_vekt_mass_höhe(%1)") : QStringLiteral("cbo_vekt_mass_lage(%1)");
            boxen.push_back({"frmDarstellungen", name.arg(k), massstaebe, form("frmDarstellungen"),
                             ok_von("frmDarstellungen"),
                             [&core, m] { return Zahl(1 / core.einstellungen.Vektormassstab[m]); }});
        }
    }

    // The table covers every editable combo box of every window of the program.
    std::set<QString> im_programm, in_tabelle;
    std::vector<QWidget*> fenster;
    for (forms::Form* f : p.reg.Geladene())
        fenster.push_back(f);
    fenster.push_back(zeige_schrift());
    for (QWidget* f : fenster)
        for (QComboBox* c : f->findChildren<QComboBox*>())
            if (c->isEditable())
                im_programm.insert(f->objectName() + '.' + c->objectName());
    for (const Box& b : boxen)
        in_tabelle.insert(b.fenster + '.' + b.name);
    EXPECT_EQ(im_programm, in_tabelle);

    for (const Box& b : boxen)
        for (const Eingabe& e : b.eingaben)
            for (Abschluss a : {Abschluss::Tab, Abschluss::Enter, Abschluss::OK}) {
                SCOPED_TRACE(testing::Message() << b.fenster.toStdString() << '.' << b.name.toStdString() << " '"
                                                << e.text.toStdString() << "' " << Name(a));
                core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
                core.netz.plotblock_alt.Grundrissfaktor_alt = 1.0 / 1000;
                for (int m = 1; m <= 6; ++m)
                    core.einstellungen.Vektormassstab[m] = 0.5;
                core.einstellungen.faktorStrich = 1;
                QWidget* f = b.zeige();
                ASSERT_NE(f, nullptr);
                auto* box = f->findChild<QComboBox*>(b.name);
                ASSERT_NE(box, nullptr);
                ASSERT_NO_FATAL_FAILURE(Fokus_auf(*f, *box));
                QWidget* ziel = QApplication::focusWidget();
                ASSERT_NE(ziel, nullptr);
                QTest::keyClicks(ziel, e.text);
                EXPECT_EQ(box->lineEdit()->text().toStdString(), e.text.toStdString()) << "as typed, not completed";
                // Tab and Enter go to the window, as the window system delivers them.
                if (a == Abschluss::Tab)
                    QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
                else if (a == Abschluss::Enter)
                    QTest::keyClick(f->windowHandle(), Qt::Key_Return);
                // Enter in the font dialog is its OK already.
                if (f->isVisible()) {
                    QAbstractButton* ok = b.ok();
                    ASSERT_NE(ok, nullptr);
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
                EXPECT_FALSE(f->isVisible()) << "OK closes the window";
                EXPECT_EQ(b.wert().toStdString(), e.wert.toStdString());
                if (f->isVisible())
                    f->hide();
            }
    EXPECT_TRUE(t.rueckfragen.protokoll().empty()) << "no message";
}

} // namespace
