// Windows: created once on first use, load and unload handlers, modal show with a
// nested loop, Activate raised by the layer, the close box, twips and the guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"

using namespace kalmor::forms;

namespace {

std::vector<std::string> protokoll;

struct frmEins : Form {
    explicit frmEins(Formregister& r) : Form(r, QStringLiteral("frmEins")) {}
    void Form_Load() override { protokoll.push_back("Eins.Load"); }
    void Form_Activate() override { protokoll.push_back("Eins.Activate"); }
    void Form_Unload(bool& cancel) override
    {
        protokoll.push_back("Eins.Unload");
        cancel = verweigern;
    }
    bool verweigern = false;
};

struct frmZwei : Form {
    explicit frmZwei(Formregister& r) : Form(r, QStringLiteral("frmZwei")) {}
    void Form_Load() override { protokoll.push_back("Zwei.Load"); }
    void Form_Activate() override { protokoll.push_back("Zwei.Activate"); }
    void Form_Unload(bool&) override { protokoll.push_back("Zwei.Unload"); }
};

struct frmDrei : Form {
    explicit frmDrei(Formregister& r) : Form(r, QStringLiteral("frmDrei")) {}
    void Form_Activate() override { protokoll.push_back("Drei.Activate"); }
};

struct Fixture : ::testing::Test {
    Formregister reg;
    void SetUp() override
    {
        protokoll.clear();
        reg.Registriere<frmEins>([this] { return std::make_unique<frmEins>(reg); });
        reg.Registriere<frmZwei>([this] { return std::make_unique<frmZwei>(reg); });
        reg.Registriere<frmDrei>([this] { return std::make_unique<frmDrei>(reg); });
    }
    // Shows the window modal with that owner and hides it from inside its loop.
    void Modal_bis_verborgen(Form& f, Form* owner = nullptr, const std::function<void()>& vorher = {})
    {
        QTimer::singleShot(0, &f, [&f, vorher] {
            if (vorher)
                vorher();
            f.Hide();
        });
        f.Show(true, owner);
    }
};

} // namespace

TEST_F(Fixture, FirstUseCreatesAndLoadsOnceAndUnloadForgets)
{
    EXPECT_FALSE(reg.Geladen<frmEins>());
    frmEins& a = reg.Hole<frmEins>();
    frmEins& b = reg.Hole<frmEins>();
    EXPECT_EQ(&a, &b);
    EXPECT_FALSE(a.isVisible()) << "a reference loads the window without showing it";
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Eins.Load"}));
    EXPECT_TRUE(reg.Unload(a));
    EXPECT_FALSE(reg.Geladen<frmEins>());
    reg.Hole<frmEins>();
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Eins.Load", "Eins.Unload", "Eins.Load"}));
}

TEST_F(Fixture, UnloadHandlerMayRefuse)
{
    frmEins& a = reg.Hole<frmEins>();
    a.Show();
    a.verweigern = true;
    a.close();   // the close box
    EXPECT_TRUE(reg.Geladen<frmEins>());
    EXPECT_TRUE(a.isVisible());
    a.verweigern = false;
    a.close();
    EXPECT_FALSE(reg.Geladen<frmEins>());
}

TEST_F(Fixture, ModalShowRunsNestedLoopAndActivatesOwnerAfterwards)
{
    frmEins& haupt = reg.Hole<frmEins>();
    haupt.Show();
    frmZwei& dialog = reg.Hole<frmZwei>();
    bool im_loop = false;
    QTimer::singleShot(0, &dialog, [&] {
        im_loop = dialog.Modal_offen();
        protokoll.push_back("Zwei.Hide");
        dialog.Hide();
    });
    protokoll.clear();
    dialog.Show(true, &haupt);
    EXPECT_TRUE(im_loop);
    EXPECT_FALSE(dialog.Modal_offen());
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Zwei.Activate", "Zwei.Hide", "Eins.Activate"}));
}

// When a modal dialog closes, the keyboard is back on the control of its opener that had it,
// not on the opener's first control, also where the dialog disabled its opener while it was
// open (as the program's dialogs do with the main window, which takes the focus from it).
TEST_F(Fixture, AModalDialogGivesTheFocusBackToTheOpenersControl)
{
    frmEins& haupt = reg.Hole<frmEins>();
    auto* erste = new TextBox("txt_erste", &haupt);
    auto* zweite = new TextBox("txt_zweite", &haupt);
    zweite->move(0, 40);
    frmZwei& dialog = reg.Hole<frmZwei>();
    auto* im_dialog = new TextBox("txt_dialog", &dialog);
    haupt.Show();
    for (QDeadlineTimer frist(5000); QApplication::activeWindow() != &haupt && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::activeWindow(), &haupt);
    ASSERT_TRUE(Druecke_Tasten(zweite, {}));
    QWidget* im_loop = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        haupt.setEnabled(false);
        ASSERT_TRUE(Druecke_Tasten(im_dialog, {"a"}));
        im_loop = QApplication::focusWidget();
        haupt.setEnabled(true);
        dialog.Hide();
    });
    dialog.Show(true);
    EXPECT_EQ(im_loop, im_dialog);
    for (QDeadlineTimer frist(5000); QApplication::activeWindow() != &haupt && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QApplication::focusWidget(), zweite);
    EXPECT_NE(QApplication::focusWidget(), erste);
}

namespace {

// Waits until the window system has made the window the active one.
void Warte_aktiv(const QWidget& fenster)
{
    for (QDeadlineTimer frist(5000); QApplication::activeWindow() != &fenster && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Two boxes in the window; the second one gets the keyboard before a dialog opens.
std::pair<TextBox*, TextBox*> Zwei_Boxen(Form& f)
{
    auto* erste = new TextBox("txt_erste", &f);
    auto* zweite = new TextBox("txt_zweite", &f);
    zweite->move(0, 40);
    return {erste, zweite};
}

} // namespace

// A third window about: a dialog opened from a modeless window the user works in returns the
// keyboard to that window's control, not to the main window the program activated after it.
TEST_F(Fixture, ADialogOfASecondWindowGivesTheFocusBackToThatWindowsControl)
{
    frmEins& haupt = reg.Hole<frmEins>();
    const auto [haupt_erste, haupt_zweite] = Zwei_Boxen(haupt);
    frmZwei& zweit = reg.Hole<frmZwei>();
    const auto [zweit_erste, zweit_zweite] = Zwei_Boxen(zweit);
    frmDrei& dialog = reg.Hole<frmDrei>();
    auto* im_dialog = new TextBox("txt_dialog", &dialog);
    zweit.Show();
    haupt.Show();
    Warte_aktiv(haupt);
    ASSERT_TRUE(Druecke_Tasten(haupt_zweite, {}));
    // The user clicks into the second window, which the program showed before the main window.
    ASSERT_TRUE(Druecke_Tasten(zweit_zweite, {}));
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(Druecke_Tasten(im_dialog, {"a"}));
        dialog.Hide();
    });
    dialog.Show(true);
    Warte_aktiv(zweit);
    EXPECT_EQ(QApplication::activeWindow(), &zweit);
    EXPECT_EQ(QApplication::focusWidget(), zweit_zweite);
    EXPECT_EQ(haupt.focusWidget(), haupt_zweite) << "the main window keeps its own control";
}

// A dialog opened from a modal dialog, which disables its opener while it is open: the keyboard
// goes back to the first dialog's control, and when that one closes, to the main window's.
TEST_F(Fixture, NestedModalDialogsGiveTheFocusBackToEachOpenersControl)
{
    frmEins& haupt = reg.Hole<frmEins>();
    const auto [haupt_erste, haupt_zweite] = Zwei_Boxen(haupt);
    frmZwei& dialog = reg.Hole<frmZwei>();
    const auto [dialog_erste, dialog_zweite] = Zwei_Boxen(dialog);
    frmDrei& innen = reg.Hole<frmDrei>();
    auto* im_innen = new TextBox("txt_innen", &innen);
    haupt.Show();
    Warte_aktiv(haupt);
    ASSERT_TRUE(Druecke_Tasten(haupt_zweite, {}));
    QWidget* nach_innen = nullptr;
    QWidget* aktiv_nach_innen = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(Druecke_Tasten(dialog_zweite, {}));
        QTimer::singleShot(0, &innen, [&] {
            dialog.setEnabled(false);
            EXPECT_TRUE(Druecke_Tasten(im_innen, {"a"}));
            dialog.setEnabled(true);
            innen.Hide();
        });
        innen.Show(true);
        Warte_aktiv(dialog);
        aktiv_nach_innen = QApplication::activeWindow();
        nach_innen = QApplication::focusWidget();
        dialog.Hide();
    });
    dialog.Show(true);
    Warte_aktiv(haupt);
    EXPECT_EQ(aktiv_nach_innen, &dialog);
    EXPECT_EQ(nach_innen, dialog_zweite);
    EXPECT_EQ(QApplication::activeWindow(), &haupt);
    EXPECT_EQ(QApplication::focusWidget(), haupt_zweite);
}

TEST_F(Fixture, ModalLoopEndsWhenTheWindowIsUnloaded)
{
    frmZwei& dialog = reg.Hole<frmZwei>();
    QTimer::singleShot(0, [&] { dialog.close(); });
    dialog.Show(true);
    EXPECT_FALSE(reg.Geladen<frmZwei>());
    EXPECT_EQ(protokoll.back(), "Zwei.Unload");
}

TEST_F(Fixture, LoadOrderIsKeptForUnloadingAllButTheFirst)
{
    reg.Hole<frmZwei>();
    reg.Hole<frmEins>();
    auto liste = reg.Geladene();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0]->objectName(), "frmZwei");
    EXPECT_EQ(liste[1]->objectName(), "frmEins");
}

TEST_F(Fixture, PositionsAndSizesAreTwipsAtFifteenPerPixel)
{
    frmEins& f = reg.Hole<frmEins>();
    f.Setze_Clientgroesse(3735, 3255);
    EXPECT_EQ(f.width(), 249);
    EXPECT_EQ(f.height(), 217);
    EXPECT_EQ(f.ScaleWidth(), 3735);
    f.setLeft(1500);
    f.setTop(300);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 300);
    struct Fall { double twips; int pixel; };
    for (const Fall& c : {Fall{0, 0}, Fall{7, 0}, Fall{8, 1}, Fall{15, 1}, Fall{22.5, 2}, Fall{-15, -1}})
        EXPECT_EQ(Pixel(c.twips), c.pixel) << c.twips;
}

TEST_F(Fixture, GuardTurnsAnErrorIntoOneMessage)
{
    std::vector<QString> meldungen;
    reg.Fehlermeldung = [&](const QString& t) { meldungen.push_back(t); };
    reg.Geschuetzt([] { throw std::runtime_error("kaputt"); });
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].contains("kaputt"));
    EXPECT_TRUE(meldungen[0].startsWith("Unerwarteter Programmfehler"));
    reg.Geschuetzt([] {});
    EXPECT_EQ(meldungen.size(), 1u);
}

TEST_F(Fixture, EveryShowRaisesActivateAndNestedModalWindowsReturnInOrder)
{
    frmEins& eins = reg.Hole<frmEins>();
    frmZwei& zwei = reg.Hole<frmZwei>();
    eins.Show();
    eins.Show();
    EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(), "Eins.Activate"), 2);
    protokoll.clear();
    // frmEins modal, and from inside its loop frmZwei modal over it.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { zwei.Hide(); });
        zwei.Show(true, &eins);
        protokoll.push_back("Zwei zurueck");
        eins.Hide();
    });
    eins.Hide();
    eins.Show(true);
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Eins.Activate", "Zwei.Activate", "Eins.Activate", "Zwei zurueck"}));
    EXPECT_FALSE(eins.Modal_offen());
}

TEST_F(Fixture, AHiddenWindowIsNeverActivatedAndAModalWindowReturnsToAShownOne)
{
    // frmEins stands for the main window. A modeless window that was active closes; a modal
    // window without an owner is hidden by its buttons and stays loaded; the next modal
    // window without an owner then returns to the one the user sees, never to the hidden one.
    frmEins& eins = reg.Hole<frmEins>();
    eins.Show();
    reg.Hole<frmZwei>().Show();
    ASSERT_TRUE(reg.Unload(reg.Hole<frmZwei>()));
    frmDrei& drei = reg.Hole<frmDrei>();
    protokoll.clear();
    Modal_bis_verborgen(drei);
    EXPECT_TRUE(reg.Geladen<frmDrei>());
    Modal_bis_verborgen(reg.Hole<frmZwei>());
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Drei.Activate", "Eins.Activate", "Zwei.Load", "Zwei.Activate",
                                                   "Eins.Activate"}));
    EXPECT_EQ(reg.Aktive_Form(), &eins);

    // The owner of a modal window is hidden while that window is open: it returns to the
    // window shown and active most recently.
    frmZwei& zwei = reg.Hole<frmZwei>();
    zwei.Show();
    protokoll.clear();
    Modal_bis_verborgen(drei, &zwei, [&] { zwei.Hide(); });
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Drei.Activate", "Eins.Activate"}));

    // Nor does an explicit activation reach a hidden window.
    protokoll.clear();
    zwei.Aktivieren();
    eins.Hide();
    eins.Aktivieren();
    EXPECT_TRUE(protokoll.empty());
    EXPECT_EQ(reg.Aktive_Form(), nullptr);
}

TEST_F(Fixture, UserEventsRunUnderTheGuard)
{
    std::vector<QString> meldungen;
    reg.Fehlermeldung = [&](const QString& t) { meldungen.push_back(t); };
    frmEins& eins = reg.Hole<frmEins>();
    auto* cmd = new CommandButton("cmd_fehler", "x", &eins);
    cmd->Click = [] { throw std::runtime_error("Schaden"); };
    cmd->click();   // as the user's click arrives
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].contains("Schaden"));
    EXPECT_THROW(cmd->Druecken(), std::runtime_error) << "a click from code reaches its caller's guard";
}

namespace {

// Deletions that wait for the event loop: one turn of a loop of our own.
void Loesche_Ausstehende()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST_F(Fixture, WindowsUnloadedInsideANestedModalLoopLiveUntilTheirShowReturns)
{
    // frmEins is shown modal (as the start-up box is), frmZwei modal over it from inside
    // its loop; while frmZwei's loop runs, the windows are unloaded or hidden in every
    // order (as the start-up box's wait ends while another window is open). Each Show
    // returns into a living window, and every unloaded window is deleted afterwards.
    enum Schritt { Eins_entladen, Zwei_entladen, Zwei_verbergen };
    struct Reihenfolge {
        const char* Name;
        bool Zwei_gehoert_Eins;
        std::vector<Schritt> schritte;
    };
    const Reihenfolge faelle[] = {
        {"start-up box first, then the other window", false, {Eins_entladen, Zwei_entladen}},
        {"owner first, then its window", true, {Eins_entladen, Zwei_entladen}},
        {"owner unloaded, its window hidden", true, {Eins_entladen, Zwei_verbergen}},
        {"start-up box unloaded, the other hidden", false, {Eins_entladen, Zwei_verbergen}},
        {"inner first, then outer", true, {Zwei_entladen, Eins_entladen}},
    };
    for (const Reihenfolge& r : faelle) {
        SCOPED_TRACE(r.Name);
        QPointer<frmEins> eins = &reg.Hole<frmEins>();
        QPointer<frmZwei> zwei = &reg.Hole<frmZwei>();
        bool zwei_zurueck = false;
        QTimer::singleShot(0, eins, [&] {
            QTimer::singleShot(0, [&] {
                for (const Schritt s : r.schritte) {
                    switch (s) {
                    case Eins_entladen: ASSERT_TRUE(reg.Unload(*eins)); break;
                    case Zwei_entladen: ASSERT_TRUE(reg.Unload(*zwei)); break;
                    case Zwei_verbergen: zwei->Hide(); break;
                    }
                    // Deletions that are due run before the next step.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            });
            zwei->Show(true, r.Zwei_gehoert_Eins ? eins.data() : nullptr);
            ASSERT_FALSE(zwei.isNull());
            EXPECT_FALSE(zwei->Modal_offen());
            zwei_zurueck = true;
        });
        eins->Show(true);
        ASSERT_FALSE(eins.isNull()) << "deleted while its Show ran";
        EXPECT_TRUE(zwei_zurueck);
        EXPECT_FALSE(eins->Modal_offen());
        EXPECT_FALSE(reg.Geladen<frmEins>());
        Loesche_Ausstehende();
        EXPECT_TRUE(eins.isNull());
        EXPECT_EQ(zwei.isNull(), !reg.Geladen<frmZwei>());
        if (zwei)
            reg.Unload(*zwei);
        Loesche_Ausstehende();
        EXPECT_TRUE(zwei.isNull());
    }
}
