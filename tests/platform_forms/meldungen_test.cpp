// The program's message boxes and dialogs over its windows, under the user's keys: a key held
// on the button that opened one presses nothing inside it, and closing one gives the keyboard
// back to the window and control the user worked in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gehaltene_taste.h"
#include "kalmor/forms/controls.h"
#include "qtrueckfragen.h"

using namespace kalmor;
using namespace kalmor::forms;

namespace {

struct frmHaupt : Form {
    explicit frmHaupt(Formregister& r) : Form(r, QStringLiteral("frmHaupt"))
    {
        cmd_haupt = new CommandButton(QStringLiteral("cmd_haupt"), QStringLiteral("Haupt"), this);
    }
    CommandButton* cmd_haupt;
};

// A modeless window beside the main one, as the part window is.
struct frmNeben : Form {
    explicit frmNeben(Formregister& r) : Form(r, QStringLiteral("frmNeben"))
    {
        cmd_anzeigen = new CommandButton(QStringLiteral("cmd_anzeigen"), QStringLiteral("Anzeigen"), this);
        cmd_weiter = new CommandButton(QStringLiteral("cmd_weiter"), QStringLiteral("Weiter"), this);
        cmd_weiter->move(0, 40);
        Setze_Tabreihenfolge({cmd_anzeigen, cmd_weiter});
    }
    CommandButton* cmd_anzeigen;
    CommandButton* cmd_weiter;
};

bool Warte_bis(const std::function<bool()>& bedingung)
{
    for (QDeadlineTimer frist(10000); !bedingung() && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return bedingung();
}

struct Meldungen : ::testing::Test {
    Formregister reg;
    platform::QtRueckfragen rueckfragen{nullptr, true};
    frmHaupt* haupt = nullptr;
    frmNeben* neben = nullptr;

    void SetUp() override
    {
        reg.Registriere<frmHaupt>([this] { return std::make_unique<frmHaupt>(reg); });
        reg.Registriere<frmNeben>([this] { return std::make_unique<frmNeben>(reg); });
        haupt = &reg.Hole<frmHaupt>();
        neben = &reg.Hole<frmNeben>();
        haupt->setGeometry(0, 0, 300, 200);
        neben->setGeometry(320, 0, 300, 200);
        haupt->Show();
        neben->Show();
        ASSERT_TRUE(Druecke_Tasten(haupt->cmd_haupt, {}));
        ASSERT_TRUE(Druecke_Tasten(neben->cmd_anzeigen, {}));
        ASSERT_TRUE(Warte_bis([this] { return QApplication::activeWindow() == neben; }));
    }
};

// A box or dialog the press of a button opens in the part-like window, and its answer when a
// new press of Enter or Space answers it (its default button has the keyboard), else when it is
// cancelled.
struct Fall {
    const char* was;
    std::function<std::string(platform::Rueckfragen&)> oeffne;
    bool neuer_druck_antwortet;
    std::string antwort;
};

const Fall kFaelle[] = {
    {"the message box \" Fehler \"",
     [](platform::Rueckfragen& r) {
         return std::to_string(r.MsgBox(QStringLiteral("Das Netzteil enthält nichts zu zeichnen."),
                                        platform::vbOKOnly | platform::vbCritical, QStringLiteral(" Fehler ")));
     },
     true, std::to_string(platform::vbOK)},
    {"the question \"Plotten\"",
     [](platform::Rueckfragen& r) {
         return std::to_string(r.MsgBox(QStringLiteral("Alle markierten Netzteile plotten?"),
                                        platform::vbYesNo | platform::vbQuestion, QStringLiteral("Plotten")));
     },
     true, std::to_string(platform::vbYes)},
    {"the font dialog",
     [](platform::Rueckfragen& r) {
         platform::Schriftwahl s{QStringLiteral("Arial"), 10, false, false, false, false, 0};
         return std::string(r.ShowFont(s, 0) ? "OK" : "Abbrechen");
     },
     false, "Abbrechen"},
};

} // namespace

// Enter, keypad Enter or Space held on a button whose press opens a box or dialog, however Qt
// marks the repeats: the repeats reach nothing in it, it stays open; a new press of the key
// then answers a box as a press does.
TEST_F(Meldungen, KeyHeldOnTheButtonThatOpensABoxPressesNothingInIt)
{
    for (const gehaltene_taste::Taste& t : gehaltene_taste::kKnopftasten)
        for (const gehaltene_taste::Art& art : gehaltene_taste::kArten)
            for (const Fall& f : kFaelle) {
                SCOPED_TRACE(std::string(t.name) + ", " + art.name + ": " + f.was);
                std::vector<std::string> log;
                neben->cmd_anzeigen->Click = [&] {
                    log.push_back("Anzeigen");
                    log.push_back(f.oeffne(rueckfragen));
                };
                bool offen_nach_dem_halten = false;
                bool fertig = false;
                ASSERT_TRUE(Druecke_Tasten(neben->cmd_anzeigen, {}));
                // After the release, inside the box's loop where it is open.
                gehaltene_taste::Halte_Taste_aus_der_Schleife(t, art.markierung, 8, [&] {
                    QPointer<QWidget> box = QApplication::activeModalWidget();
                    offen_nach_dem_halten = box && box->isVisible();
                    // A new press, once the box has the keyboard.
                    if (box && f.neuer_druck_antwortet && Warte_bis([&] { return QApplication::activeWindow() == box; }))
                        gehaltene_taste::Halte_Taste(t, gehaltene_taste::Markierung::Keine, 0);
                    if (box && box->isVisible())
                        static_cast<QDialog*>(box.data())->reject();
                    fertig = true;
                });
                ASSERT_TRUE(Warte_bis([&] { return fertig && !QApplication::activeModalWidget(); }));
                EXPECT_TRUE(offen_nach_dem_halten);
                EXPECT_EQ(log, (std::vector<std::string>{"Anzeigen", f.antwort}));
            }
}

// A box opened in the part-like window beside the main one stands over that window, and when
// it closes the keyboard is back in that window, on the control that had it, not in the main
// window.
TEST_F(Meldungen, ABoxGivesTheKeyboardBackToTheWindowAndControlItOpenedOver)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.was);
        QPointer<QWidget> besitzer;
        neben->cmd_weiter->Click = [&] {
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                besitzer = box->parentWidget();
                static_cast<QDialog*>(box)->reject();
            });
            f.oeffne(rueckfragen);
        };
        ASSERT_TRUE(Druecke_Tasten(neben->cmd_weiter, {"Enter"}));
        EXPECT_EQ(besitzer, neben);
        EXPECT_TRUE(Warte_bis([this] { return QApplication::activeWindow() == neben; }));
        EXPECT_EQ(QApplication::focusWidget(), neben->cmd_weiter);
    }
}

// A box with details: the user clicks "Details einblenden..." (which leaves the keyboard on that
// button), reads them, and presses Return or keypad Enter: the box answers with its default
// button, as before the click, and does not fold the details. Also where the box made the
// details itself from a text too long for the screen.
TEST_F(Meldungen, ReturnAfterUnfoldingTheDetailsPressesTheDefaultButton)
{
    struct Box {
        const char* was;
        QString text;
        int knoepfe;
        QString details;
        int antwort;
    };
    const QString lang = QStringLiteral("Eine Zeile des Berichts.\n").repeated(400);
    const Box kBoxen[] = {
        {"Ja/Nein, Nein the default", QStringLiteral("Die Änderungen gehen verloren. Trotzdem fortfahren?"),
         platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
         QStringLiteral("Die Kopie ka_netz.dat_1 ist nicht lesbar."), platform::vbNo},
        {"OK with details", QStringLiteral("Die Einstellungen wurden geschrieben."),
         platform::vbOKOnly | platform::vbInformation, QStringLiteral("Ausgelassen: LEGENDE/Titel_1"), platform::vbOK},
        {"a text cut for the screen", lang, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
         QString(), platform::vbNo},
    };
    for (const gehaltene_taste::Taste& t : gehaltene_taste::kEnter)
        for (const Box& b : kBoxen) {
            SCOPED_TRACE(std::string(t.name) + ", " + b.was);
            bool ausgeklappt = false;
            bool nach_der_taste_offen = false;
            QTimer::singleShot(0, [&] {
                QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                ASSERT_TRUE(Warte_bis([&] { return QApplication::activeWindow() == box; }));
                QPushButton* details = nullptr;
                for (QPushButton* k : box->findChildren<QPushButton*>())
                    if (box->buttonRole(k) == QMessageBox::ActionRole)
                        details = k;
                ASSERT_NE(details, nullptr) << "the box has details";
                // The user's click on it, through the box's window.
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                  details->mapTo(box.data(), details->rect().center()));
                const QTextEdit* feld = box->findChild<QTextEdit*>();
                ausgeklappt = Warte_bis([&] { return feld && feld->isVisible(); });
                gehaltene_taste::Halte_Taste(t, gehaltene_taste::Markierung::Keine, 0);
                nach_der_taste_offen = Warte_bis([&] { return !box || !box->isVisible(); }) == false;
                if (box && box->isVisible())
                    box->reject();
            });
            const int antwort = rueckfragen.MsgBox(b.text, b.knoepfe, QStringLiteral("Probe"), b.details);
            EXPECT_TRUE(ausgeklappt);
            EXPECT_FALSE(nach_der_taste_offen) << "Return folded the details instead of answering";
            EXPECT_EQ(antwort, b.antwort);
        }
}
