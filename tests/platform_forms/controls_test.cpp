// Controls: names, Click raised by the program's changes, focus before Click,
// no default button, key codes, control arrays, menus, the toolbar, the tab control
// with its tabs in rows, and check box captions that wrap.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gehaltene_taste.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/menus.h"
#include "kalmor/forms/registerkarten.h"
#include "kalmor/forms/toolbar.h"

using namespace kalmor::forms;

namespace {
struct frmTest : Form {
    explicit frmTest(Formregister& r) : Form(r, QStringLiteral("frmTest")) {}
};

struct frmZweit : Form {
    explicit frmZweit(Formregister& r) : Form(r, QStringLiteral("frmZweit")) {}
};

// Shows the window and waits until the window system has made it the active one, as for a
// window the user brings up: keys and focus events reach only the active window.
void Zeige_aktiv(Form& f)
{
    f.Show();
    for (QDeadlineTimer frist(5000); QApplication::activeWindow() != &f && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::activeWindow(), &f);
}

struct Fixture : ::testing::Test {
    Formregister reg;
    frmTest* form = nullptr;
    std::vector<std::string> log;
    void SetUp() override
    {
        reg.Registriere<frmTest>([this] { return std::make_unique<frmTest>(reg); });
        reg.Registriere<frmZweit>([this] { return std::make_unique<frmZweit>(reg); });
        form = &reg.Hole<frmTest>();
        form->resize(300, 300);
    }
    // A handler that writes the control's events into the log.
    std::function<void()> Schreibt(const std::string& eintrag)
    {
        return [this, eintrag] { log.push_back(eintrag); };
    }
};
} // namespace

TEST_F(Fixture, CheckBoxRaisesClickOnlyWhenCodeChangesTheValue)
{
    auto* chk = new CheckBox("chk_test", "x", form);
    int clicks = 0;
    chk->Click = [&] { ++clicks; };
    chk->setValue(1);
    chk->setValue(1);
    chk->setValue(0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(chk->Value(), 0);
    EXPECT_EQ(form->findChild<CheckBox*>("chk_test"), chk);
}

TEST_F(Fixture, OptionButtonRaisesClickWhenSelectedFromCode)
{
    auto* a = new OptionButton("opt_a", "a", form);
    auto* b = new OptionButton("opt_b", "b", form);
    std::vector<std::string> wer;
    a->Click = [&] { wer.push_back("a"); };
    b->Click = [&] { wer.push_back("b"); };
    a->setValue(true);
    b->setValue(true);
    a->setValue(true);
    EXPECT_EQ(wer, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_FALSE(b->Value()) << "the group stays exclusive";
}

TEST_F(Fixture, ListRaisesClickSynchronouslyForProgramChanges)
{
    auto* lst = new ListBox("lst_test", 1, form);
    for (const char* t : {"A", "B", "C"})
        lst->AddItem(t);
    std::vector<std::string> ereignisse;
    bool bereit = true;
    lst->Click = [&] {
        ereignisse.push_back("Click@" + std::to_string(lst->ListIndex()) + (bereit ? "" : "(still)"));
    };
    bereit = false;
    lst->setSelected(1, true);     // raised inside the call
    ereignisse.push_back("nach setSelected");
    lst->setSelected(1, true);     // no change, no event
    lst->setListIndex(2);
    bereit = true;
    EXPECT_EQ(ereignisse, (std::vector<std::string>{"Click@-1(still)", "nach setSelected", "Click@2(still)"}));
    EXPECT_TRUE(lst->Selected(1));
    EXPECT_FALSE(lst->Selected(2)) << "moving the current row leaves the selection of a multi-select list";
    lst->Klicke_Zeile(0);          // a user's click toggles one row and makes it current
    EXPECT_TRUE(lst->Selected(0));
    EXPECT_EQ(lst->ListIndex(), 0);
    EXPECT_EQ(ereignisse.back(), "Click@0");
}

// The user's keys, clicks and drags raise the list's Click once for each key or mouse event
// that changed the current row or the selection; a click on a row raises it once, also where
// it changed nothing. A drag in a simple multi-select list moves the current row only.
TEST_F(Fixture, AListRaisesClickOnceForEachChangeByKeysOrMouse)
{
    struct Fall {
        const char* was;
        int multiselect;
        std::function<void(ListBox&)> tue;
        std::vector<int> clicks;   // the current row at each Click
        std::vector<bool> auswahl;
    };
    const auto tasten = [](QStringList t) { return [t](ListBox& l) { ASSERT_TRUE(Druecke_Tasten(&l, t)); }; };
    const auto punkt = [](ListBox& l, int zeile) { return l.visualItemRect(l.item(zeile)).center(); };
    const auto klick = [punkt](int zeile) {
        return [punkt, zeile](ListBox& l) { QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, punkt(l, zeile)); };
    };
    const auto ziehen = [punkt](ListBox& l) {
        QTest::mousePress(l.viewport(), Qt::LeftButton, {}, punkt(l, 0));
        QTest::mouseMove(l.viewport(), punkt(l, 1));
        QTest::mouseMove(l.viewport(), punkt(l, 2));
        QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, punkt(l, 2));
    };
    // Row 0 is current; a single-select list has it selected, a multi-select list none.
    const Fall faelle[] = {
        {"Down", 1, tasten({"Down"}), {1}, {false, false, false}},
        {"Space", 1, tasten({"Space"}), {0}, {true, false, false}},
        {"Down Space Space", 1, tasten({"Down", "Space", "Space"}), {1, 1, 1}, {false, false, false}},
        {"End", 1, tasten({"End"}), {2}, {false, false, false}},
        // a list where a click toggles one row has no select-all: no key changes more than one row
        {"Ctrl+A", 1, tasten({"Ctrl+A"}), {}, {false, false, false}},
        {"click", 1, klick(1), {1}, {false, true, false}},
        {"drag", 1, ziehen, {0, 1, 2}, {true, false, false}},
        {"Down, single", 0, tasten({"Down"}), {1}, {false, true, false}},
        {"click on the current row, single", 0, klick(0), {0}, {true, false, false}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        auto* lst = new ListBox("lst_test", f.multiselect, form);
        lst->setGeometry(0, 0, 200, 120);
        lst->show();
        for (const char* t : {"A", "B", "C"})
            lst->AddItem(t);
        lst->setListIndex(0);
        std::vector<int> clicks;
        lst->Click = [&] { clicks.push_back(lst->ListIndex()); };
        ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
        ASSERT_TRUE(Druecke_Tasten(lst, {}));
        clicks.clear();
        f.tue(*lst);
        EXPECT_EQ(clicks, f.clicks);
        EXPECT_EQ((std::vector<bool>{lst->Selected(0), lst->Selected(1), lst->Selected(2)}), f.auswahl);
        delete lst;
    }
}

namespace {

// A list of three rows on its own page of the window, its first row current.
ListBox* Liste_mit_drei_Zeilen(QWidget* seite, int multiselect, const QStringList& zeilen = {"A", "B", "C"})
{
    auto* lst = new ListBox("lst_test", multiselect, seite);
    lst->setGeometry(0, 30, 200, 120);
    for (const QString& t : zeilen)
        lst->AddItem(t);
    return lst;
}

// The list shown on a page of its own in the form, its first row current
// and the keyboard in it, as the user finds it after clicking there.
ListBox* Gezeigte_Liste(QWidget* form, int multiselect, const QStringList& zeilen = {"A", "B", "C"})
{
    auto* seite = new QWidget(form);
    seite->setGeometry(0, 0, 300, 300);
    ListBox* lst = Liste_mit_drei_Zeilen(seite, multiselect, zeilen);
    lst->setListIndex(0);
    seite->show();
    EXPECT_TRUE(Druecke_Tasten(lst, {}));
    return lst;
}

std::vector<bool> Auswahl(const ListBox& l)
{
    return {l.Selected(0), l.Selected(1), l.Selected(2)};
}

// Where a row of the list lies in its window, for mouse events through the window system.
QPoint Im_Fenster(const ListBox& l, int zeile, int dy = 0)
{
    const QRect r = l.visualItemRect(l.item(zeile));
    return l.viewport()->mapTo(l.window(), r.center() + QPoint(0, dy));
}

} // namespace

// Qt makes the first row of a list current when the list gets the focus without a current row
// (other than by a mouse press). The focus alone is no choice of a row, so no Click runs, whether
// Tab brings it or it is put there as a user's keys put it (Druecke_Tasten).
TEST_F(Fixture, AListThatGetsTheFocusWithoutACurrentRowRaisesNoClick)
{
    struct Weg {
        const char* was;
        std::function<void(ListBox&, TextBox& vorher)> fokus;
    };
    const Weg wege[] = {
        {"Tab from the box before it", [](ListBox&, TextBox& vorher) { ASSERT_TRUE(Druecke_Tasten(&vorher, {"Tab"})); }},
        {"the focus put there for keys", [](ListBox& l, TextBox&) { ASSERT_TRUE(Druecke_Tasten(&l, {})); }},
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (int multiselect : {0, 1, 2})
        for (const Weg& w : wege) {
            SCOPED_TRACE(std::string(w.was) + ", MultiSelect " + std::to_string(multiselect));
            auto* seite = new QWidget(form);
            seite->setGeometry(0, 0, 300, 300);
            auto* vorher = new TextBox("txt_vorher", seite);
            ListBox* lst = Liste_mit_drei_Zeilen(seite, multiselect);
            Setze_Tabreihenfolge({vorher, lst});
            std::vector<int> clicks;
            lst->Click = [&] { clicks.push_back(lst->ListIndex()); };
            seite->show();
            ASSERT_TRUE(Druecke_Tasten(vorher, {}));
            ASSERT_EQ(lst->ListIndex(), -1);
            w.fokus(*lst, *vorher);
            EXPECT_EQ(QApplication::focusWidget(), lst);
            EXPECT_EQ(clicks, std::vector<int>{});
            EXPECT_EQ(Auswahl(*lst), (std::vector<bool>{false, false, false}));
            delete seite;
        }
}

// An input method hands the text it composed (a dead key and a letter, a compose sequence) to
// the control that has the keyboard; a list searches its rows for it as for a typed letter. The
// row found becomes current and Click runs once, under the window's guard: a fault in the
// handler is the one message of the guard, and the program goes on.
TEST_F(Fixture, AnInputMethodsTextInAListRaisesClickOnceUnderTheGuard)
{
    std::vector<QString> meldungen;
    reg.Fehlermeldung = [&](const QString& t) { meldungen.push_back(t); };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (int multiselect : {0, 1, 2}) {
        SCOPED_TRACE("MultiSelect " + std::to_string(multiselect));
        ListBox* lst = Gezeigte_Liste(form, multiselect, {"Nord", QString::fromUtf8("Süd"), QString::fromUtf8("Übersicht")});
        std::vector<int> clicks;
        lst->Click = [&] {
            clicks.push_back(lst->ListIndex());
            throw std::runtime_error("Fehler im Handler");
        };
        meldungen.clear();
        QInputMethodEvent text;
        text.setCommitString(QString::fromUtf8("Ü"));
        EXPECT_NO_THROW(QCoreApplication::sendEvent(QGuiApplication::focusObject(), &text));
        EXPECT_EQ(lst->ListIndex(), 2);
        EXPECT_EQ(clicks, std::vector<int>{2});
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_TRUE(meldungen[0].startsWith("Unerwarteter Programmfehler")) << meldungen[0].toStdString();
        EXPECT_TRUE(meldungen[0].contains("Fehler im Handler"));
        delete lst->parentWidget();
    }
}

// Only the left button chooses rows, as in the platform's list boxes: a press, a drag or a
// double click of the right or the middle button changes neither the current row nor the
// selection and raises no Click.
TEST_F(Fixture, OnlyTheLeftButtonChoosesRowsInAList)
{
    struct Fall {
        const char* was;
        std::function<void(QWindow*, const ListBox&)> tue;
    };
    const auto klick = [](Qt::MouseButton knopf, int zeile) {
        return [knopf, zeile](QWindow* w, const ListBox& l) { QTest::mouseClick(w, knopf, {}, Im_Fenster(l, zeile)); };
    };
    const auto doppelklick = [](Qt::MouseButton knopf, int zeile) {
        return [knopf, zeile](QWindow* w, const ListBox& l) { QTest::mouseDClick(w, knopf, {}, Im_Fenster(l, zeile)); };
    };
    const auto ziehen = [](Qt::MouseButton knopf) {
        return [knopf](QWindow* w, const ListBox& l) {
            QTest::mousePress(w, knopf, {}, Im_Fenster(l, 1));
            QTest::mouseMove(w, Im_Fenster(l, 2));
            QTest::mouseRelease(w, knopf, {}, Im_Fenster(l, 2));
        };
    };
    const Fall faelle[] = {
        {"right click", klick(Qt::RightButton, 1)},
        {"middle click", klick(Qt::MiddleButton, 2)},
        {"right drag", ziehen(Qt::RightButton)},
        {"middle drag", ziehen(Qt::MiddleButton)},
        {"right double click", doppelklick(Qt::RightButton, 1)},
        {"middle double click", doppelklick(Qt::MiddleButton, 2)},
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (int multiselect : {0, 1, 2})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.was) + ", MultiSelect " + std::to_string(multiselect));
            ListBox* lst = Gezeigte_Liste(form, multiselect);
            const std::vector<bool> vorher = Auswahl(*lst);
            std::vector<int> clicks;
            lst->Click = [&] { clicks.push_back(lst->ListIndex()); };
            f.tue(form->windowHandle(), *lst);
            EXPECT_EQ(lst->ListIndex(), 0);
            EXPECT_EQ(Auswahl(*lst), vorher);
            EXPECT_EQ(clicks, std::vector<int>{});
            delete lst->parentWidget();
        }
}

// The second press of a double click comes as a double click only. Where it lands on the next
// row (within the double-click distance of the first press), it chooses that row: Click runs
// for it as for every press, under the window's guard, so a fault in the handler is a message.
TEST_F(Fixture, ADoubleClicksSecondPressInAListRunsItsClickUnderTheGuard)
{
    std::vector<QString> meldungen;
    reg.Fehlermeldung = [&](const QString& t) { meldungen.push_back(t); };
    // Counts the double clicks the list's rows receive.
    struct Doppelklicks : QObject {
        int anzahl = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            anzahl += e->type() == QEvent::MouseButtonDblClick;
            return false;
        }
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    const int abstand = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    for (int multiselect : {0, 1, 2}) {
        SCOPED_TRACE("MultiSelect " + std::to_string(multiselect));
        ListBox* lst = Gezeigte_Liste(form, multiselect);
        Doppelklicks doppelklicks;
        lst->viewport()->installEventFilter(&doppelklicks);
        std::vector<int> clicks;
        lst->Click = [&] {
            clicks.push_back(lst->ListIndex());
            throw std::runtime_error("Fehler im Handler");
        };
        meldungen.clear();
        // The first press at the foot of row 1, the second just below the row's edge in row 2.
        const QRect zeile = lst->visualItemRect(lst->item(1));
        const QPoint erster = lst->viewport()->mapTo(form, QPoint(zeile.center().x(), zeile.bottom() - 1));
        const QPoint zweiter = erster + QPoint(0, abstand - 2);
        ASSERT_EQ(lst->row(lst->itemAt(lst->viewport()->mapFrom(form, zweiter))), 2);
        QWindow* w = form->windowHandle();
        int& zeit = QTest::lastMouseTimestamp;
        const auto maus = [&](QPoint p, QEvent::Type typ) {
            const Qt::MouseButtons gehalten = typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            qt_handleMouseEvent(w, p, w->mapToGlobal(p), gehalten, Qt::LeftButton, typ, {}, zeit += 10);
        };
        EXPECT_NO_THROW({
            maus(erster, QEvent::MouseButtonPress);
            maus(erster, QEvent::MouseButtonRelease);
            maus(zweiter, QEvent::MouseButtonPress);
            maus(zweiter, QEvent::MouseButtonRelease);
            QCoreApplication::processEvents();
        });
        zeit += QGuiApplication::styleHints()->mouseDoubleClickInterval();   // no double click with the next test's
        EXPECT_EQ(doppelklicks.anzahl, 1) << "the second press came as a double click";
        EXPECT_EQ(lst->ListIndex(), 2);
        EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
        ASSERT_EQ(meldungen.size(), 2u);
        for (const QString& m : meldungen)
            EXPECT_TRUE(m.startsWith("Unerwarteter Programmfehler")) << m.toStdString();
        delete lst->parentWidget();
    }
}

// Enter presses the button that has the focus, once; with the focus in a box beside it,
// Enter presses no button.
TEST_F(Fixture, EnterPressesOnlyTheButtonThatHasTheFocus)
{
    auto* txt = new TextBox("txt_wert", form);
    auto* cbo_text = new ComboBox("cbo_text", true, form);
    auto* cbo_liste = new ComboBox("cbo_liste", false, form);
    cbo_liste->addItems({"eins", "zwei"});
    auto* ok = new CommandButton("cmd_ok", "OK", form);
    auto* abbrechen = new CommandButton("cmd_abbrechen", "Abbrechen", form);
    int y = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{txt, cbo_text, cbo_liste, ok, abbrechen})
        w->move(0, y += 30);
    for (CommandButton* b : {ok, abbrechen})
        b->Click = Schreibt(b->objectName().toStdString());
    struct Fall {
        QWidget* fokus;
        std::vector<std::string> clicks;
    };
    const Fall faelle[] = {{ok, {"cmd_ok"}}, {abbrechen, {"cmd_abbrechen"}}, {txt, {}}, {cbo_text, {}}, {cbo_liste, {}}};
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fokus->objectName().toStdString());
        log.clear();
        ASSERT_TRUE(Druecke_Tasten(f.fokus, {"Enter"}));
        EXPECT_EQ(log, f.clicks);
        EXPECT_EQ(QApplication::focusWidget(), f.fokus);
    }
}

// Enter, keypad Enter or Space held on a button presses it once, however Qt marks the repeats
// (under X11 each repeat is a release and a press with one time stamp, marked or not): the
// repeats press nothing, on the button itself or where its first press moved the keyboard (the
// next button when it disabled itself, a box whose KeyDown takes the key, a box with a default
// button as a message box has).
TEST_F(Fixture, KeyHeldOnAButtonPressesItOnce)
{
    std::unique_ptr<QMessageBox> meldung;
    struct Fall {
        const char* was;
        std::function<void(CommandButton& knopf, TextBox& box)> druck;   // what the press does besides
    };
    const Fall faelle[] = {
        {"the button stays", [](CommandButton&, TextBox&) {}},
        {"the button disables itself, the keyboard moves on to the next one",
         [](CommandButton& knopf, TextBox&) { knopf.setEnabled(false); }},
        {"the button puts the keyboard into a box whose KeyDown takes the key",
         [this](CommandButton&, TextBox& box) { form->Fokus_auf(&box); }},
        {"the button opens a box with a default button, as a message box has",
         [&](CommandButton&, TextBox&) {
             meldung = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Plotten"),
                                                     QStringLiteral("Plotten?"), QMessageBox::Yes | QMessageBox::No, form);
             meldung->setDefaultButton(QMessageBox::Yes);
             QObject::connect(meldung.get(), &QMessageBox::buttonClicked, [this] { log.push_back("Meldung"); });
             meldung->show();
             EXPECT_TRUE(Aktiviere_Fenster(meldung.get()));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (const gehaltene_taste::Taste& t : gehaltene_taste::kKnopftasten)
        for (const gehaltene_taste::Art& art : gehaltene_taste::kArten)
            for (const Fall& f : faelle) {
                SCOPED_TRACE(std::string(t.name) + ", " + art.name + ": " + f.was);
                auto* seite = new QWidget(form);
                seite->setGeometry(0, 0, 300, 300);
                auto* knopf = new CommandButton("cmd_eins", "Eins", seite);
                auto* naechster = new CommandButton("cmd_zwei", "Zwei", seite);
                naechster->move(0, 40);
                auto* box = new TextBox("txt_box", seite);
                box->move(0, 80);
                Setze_Tabreihenfolge({knopf, naechster, box});
                knopf->Click = [&] {
                    log.push_back("cmd_eins");
                    f.druck(*knopf, *box);
                };
                naechster->Click = Schreibt("cmd_zwei");
                box->KeyDown = [this](int& code, int) { log.push_back("txt_box KeyDown " + std::to_string(code)); };
                seite->show();
                ASSERT_TRUE(Aktiviere_Fenster(form));
                ASSERT_TRUE(Druecke_Tasten(knopf, {}));
                log.clear();
                gehaltene_taste::Halte_Taste(t, art.markierung, 5);
                EXPECT_EQ(log, std::vector<std::string>{"cmd_eins"});
                EXPECT_TRUE(box->text().isEmpty());
                // A new press after the release is a press of its own.
                if (QApplication::focusWidget() == knopf) {
                    log.clear();
                    gehaltene_taste::Halte_Taste(t, art.markierung, 0);
                    EXPECT_EQ(log, std::vector<std::string>{"cmd_eins"}) << "a second press";
                }
                meldung.reset();
                delete seite;
            }
}

// A key held in a text box repeats as usual, however Qt marks the repeats: a character, a
// Space, and Enter for the box's KeyDown.
TEST_F(Fixture, KeyHeldInATextBoxRepeats)
{
    auto* box = new TextBox("txt_box", form);
    std::vector<int> codes;
    box->KeyDown = [&](int& code, int) { codes.push_back(code); };
    struct Fall {
        gehaltene_taste::Taste taste;
        const char* text;   // what the box holds after the key held with 3 repeats
        std::vector<int> codes;
    };
    const Fall faelle[] = {
        {{"a", Qt::Key_A, Qt::NoModifier, "a"}, "aaaa", {65, 65, 65, 65}},
        {gehaltene_taste::kKnopftasten[2], "    ", {32, 32, 32, 32}},
        {gehaltene_taste::kEnter[0], "", {13, 13, 13, 13}},
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (const Fall& f : faelle)
        for (const gehaltene_taste::Art& art : gehaltene_taste::kArten) {
            SCOPED_TRACE(std::string(f.taste.name) + ", " + art.name);
            box->clear();
            ASSERT_TRUE(Druecke_Tasten(box, {}));
            codes.clear();
            gehaltene_taste::Halte_Taste(f.taste, art.markierung, 3);
            EXPECT_EQ(box->text(), QString::fromLatin1(f.text));
            EXPECT_EQ(codes, f.codes);
        }
}

// An array in Tab order, the second option disabled and the third hidden, between two boxes:
// the arrows skip both and wrap within the array, each step taking the focus and the tick and
// raising the Click of the option it lands on, once. Of four options two are left, so Up and
// Down land alike; of five, three are left, and Up and Down go different ways.
TEST_F(Fixture, ArrowsWalkAnOptionArrayPastDisabledAndHiddenOptionsAndWrap)
{
    struct Schritt {
        const char* taste;
        int ziel;
    };
    struct Feld {
        int anzahl;
        std::vector<Schritt> schritte;
    };
    const Feld felder[] = {
        // Down from the first passes the disabled and the hidden one; from the fourth it wraps
        // back to the first, and Up the other way round.
        {4, {{"Down", 4}, {"Down", 1}, {"Up", 4}, {"Up", 1}, {"Right", 4}, {"Left", 1}}},
        // Down goes 1, 4, 5 and round; Up from the first wraps to the fifth, then the fourth.
        {5, {{"Down", 4}, {"Down", 5}, {"Down", 1}, {"Up", 5}, {"Up", 4}, {"Up", 1}, {"Left", 5}, {"Right", 1}}},
    };
    for (const Feld& feld : felder) {
        SCOPED_TRACE(std::to_string(feld.anzahl) + " options");
        auto* seite = new QWidget(form);
        seite->setGeometry(0, 0, 300, 300);
        auto* vorher = new TextBox("txt_vorher", seite);
        Steuerelementfeld<OptionButton> opt("opt_ecke");
        std::vector<QWidget*> reihenfolge{vorher};
        for (int k = 1; k <= feld.anzahl; ++k) {
            opt.Hinzu(k, new OptionButton("", QString::number(k), seite));
            opt(k).move(0, 30 * k);
            opt(k).Click = Schreibt("opt_ecke(" + std::to_string(k) + ")");
            reihenfolge.push_back(&opt(k));
        }
        auto* nachher = new TextBox("txt_nachher", seite);
        nachher->move(0, 30 * (feld.anzahl + 1));
        reihenfolge.push_back(nachher);
        Setze_Tabreihenfolge(reihenfolge);
        opt(2).setEnabled(false);
        opt(1).setValue(true);
        seite->show();
        ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
        opt(3).hide();
        ASSERT_TRUE(Druecke_Tasten(&opt(1), {}));
        for (const Schritt& s : feld.schritte) {
            SCOPED_TRACE(s.taste);
            log.clear();
            ASSERT_TRUE(Druecke_Tasten(QApplication::focusWidget(), {s.taste}));
            EXPECT_EQ(QApplication::focusWidget(), &opt(s.ziel));
            EXPECT_EQ(log, std::vector<std::string>{"opt_ecke(" + std::to_string(s.ziel) + ")"});
            for (int k = 1; k <= feld.anzahl; ++k)
                EXPECT_EQ(opt(k).Value(), k == s.ziel) << k;
        }
        delete seite;
    }
}

// The array holds one tick: a click moves it, a second click on the ticked option keeps it,
// and the program may clear it (setValue(false) on the ticked one leaves none, raising nothing).
TEST_F(Fixture, AnOptionArrayHoldsOneTickThatTheProgramMayClear)
{
    Steuerelementfeld<OptionButton> opt("opt_ecke");
    for (int k = 1; k <= 3; ++k) {
        opt.Hinzu(k, new OptionButton("", QString::number(k), form));
        opt(k).setGeometry(0, 30 * k, 100, 20);
        opt(k).Click = Schreibt("opt_ecke(" + std::to_string(k) + ")");
    }
    const auto haken = [&] {
        return std::vector<bool>{opt(1).Value(), opt(2).Value(), opt(3).Value()};
    };
    const auto klicke = [](OptionButton& o) { QTest::mouseClick(&o, Qt::LeftButton, {}, QPoint(4, o.height() / 2)); };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    klicke(opt(1));
    klicke(opt(3));
    EXPECT_EQ(haken(), (std::vector<bool>{false, false, true}));
    klicke(opt(3));
    EXPECT_EQ(haken(), (std::vector<bool>{false, false, true})) << "a second click keeps the tick";
    log.clear();
    opt(3).setValue(false);
    EXPECT_EQ(haken(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(log.empty());
    opt(2).setValue(true);
    EXPECT_EQ(haken(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log, std::vector<std::string>{"opt_ecke(2)"});
}

TEST_F(Fixture, ComboTextFromCodeRunsNoHandlerButTheRowDoes)
{
    auto* cbo = new ComboBox("cbo_test", true, form);
    cbo->AddItem("1 000");
    cbo->AddItem("2 000");
    int clicks = 0;
    cbo->Click = [&] { ++clicks; };
    cbo->setTextWert("25 000");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cbo->Text(), "25 000");
    cbo->setListIndex(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Fixture, ButtonTakesTheFocusBeforeItsClickSoLostFocusRunsFirst)
{
    auto* txt = new TextBox("txt_wert", form);
    auto* cmd = new CommandButton("cmd_ok", "OK", form);
    txt->LostFocus = [&] { log.push_back("txt_wert_LostFocus"); };
    cmd->Click = [&] { log.push_back("cmd_ok_Click"); };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    form->Fokus_auf(txt);
    EXPECT_TRUE(cmd->Druecken());
    EXPECT_EQ(log, (std::vector<std::string>{"txt_wert_LostFocus", "cmd_ok_Click"}));
    EXPECT_FALSE(cmd->autoDefault());
    EXPECT_FALSE(cmd->isDefault());
    cmd->setEnabled(false);
    EXPECT_FALSE(cmd->Druecken());
    EXPECT_EQ(log.size(), 2u);
}

// Keys arrive at the window; whichever inner widget Qt hands them to (the line edit of a
// combo box by a direct call), each control raises its events once, before it acts on them.
TEST_F(Fixture, EveryControlRaisesItsKeyAndFocusEventsAsTheKeysArrive)
{
    auto* liste = new ComboBox("cbo_liste", false, form);
    liste->addItems({"eins", "zwei"});
    std::vector<std::pair<QWidget*, Steuerelement*>> alle = {
        {new TextBox("txt", form), nullptr},
        {new ComboBox("cbo_text", true, form), nullptr},
        {liste, nullptr},
        {new CheckBox("chk", "Haken", form), nullptr},
        {new OptionButton("opt", "Wahl", form), nullptr},
        {new ListBox("lst", 0, form), nullptr},
        {new CommandButton("cmd", "Knopf", form), nullptr},
    };
    std::vector<std::string> ereignisse;
    for (auto& [w, s] : alle) {
        s = dynamic_cast<Steuerelement*>(w);
        ASSERT_NE(s, nullptr);
        const std::string n = w->objectName().toStdString();
        s->KeyDown = [&ereignisse, n](int& code, int shift) {
            ereignisse.push_back(n + " KeyDown " + std::to_string(code) + "/" + std::to_string(shift));
        };
        s->KeyPress = [&ereignisse, n](int& ascii) { ereignisse.push_back(n + " KeyPress " + std::to_string(ascii)); };
        s->GotFocus = [&ereignisse, n] { ereignisse.push_back(n + " GotFocus"); };
        s->LostFocus = [&ereignisse, n] { ereignisse.push_back(n + " LostFocus"); };
    }
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (auto& [w, s] : alle) {
        SCOPED_TRACE(w->objectName().toStdString());
        const std::string n = w->objectName().toStdString();
        ereignisse.clear();
        ASSERT_TRUE(Druecke_Tasten(w, {"Enter", "a"}));
        std::erase_if(ereignisse, [&](const std::string& e) { return !e.starts_with(n + " "); });
        EXPECT_EQ(ereignisse, (std::vector<std::string>{n + " GotFocus", n + " KeyDown 13/0", n + " KeyPress 13",
                                                        n + " KeyDown 65/0", n + " KeyPress 97"}));
        ereignisse.clear();
        QWidget* anderes = w == alle.front().first ? alle.back().first : alle.front().first;
        Druecke_Tasten(anderes, {"F2"});
        ASSERT_FALSE(ereignisse.empty());
        EXPECT_EQ(ereignisse.front(), n + " LostFocus");
    }
    // The combo's typed text reaches its line edit: the key is handed on once.
    EXPECT_EQ(static_cast<ComboBox*>(alle[1].first)->currentText(), "a");
}

// A KeyDown that moves the focus, or sets the key code to 0, uses the key up.
TEST_F(Fixture, AKeyDownThatMovesTheFocusOrClearsTheCodeKeepsTheKey)
{
    auto* txt = new TextBox("txt", form);
    auto* opt1 = new OptionButton("opt1", "eins", form);
    auto* opt2 = new OptionButton("opt2", "zwei", form);
    opt2->move(0, 40);
    txt->move(0, 80);
    opt2->setValue(true);
    txt->KeyDown = [&](int& code, int) {
        if (code == 38)
            form->Fokus_auf(opt2);
        if (code == 66)
            code = 0;
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    ASSERT_TRUE(Druecke_Tasten(txt, {"a", "b", "c", "Up"}));
    EXPECT_EQ(txt->text(), "ac");
    EXPECT_EQ(form->focusWidget(), opt2);
    EXPECT_TRUE(opt2->Value()) << "the option that got the focus did not take the arrow as well";
    EXPECT_FALSE(opt1->Value());
}

TEST_F(Fixture, EnterInATextBoxIsKeyDownThirteenAndClosesNothing)
{
    auto* txt = new TextBox("txt_wert", form);
    auto* cmd = new CommandButton("cmd_ok", "OK", form);
    int clicks = 0;
    cmd->Click = [&] { ++clicks; };
    std::vector<int> codes;
    txt->KeyDown = [&](int& code, int shift) { codes.push_back(code * 10 + shift); };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    ASSERT_TRUE(Druecke_Tasten(txt, {"Shift+Enter", "Shift+Escape", "Shift+Left", "Shift+Down"}));
    // Shift is a key of its own (16), pressed before each.
    EXPECT_EQ(codes, (std::vector<int>{161, 131, 161, 271, 161, 371, 161, 401}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(form->isVisible());
}

// No user reaches a disabled or hidden control: keys sent to it change nothing, and
// the focus stays where it was.
TEST_F(Fixture, KeysReachNoDisabledOrHiddenControl)
{
    auto* txt = new TextBox("txt_wert", form);
    auto* aus = new TextBox("txt_aus", form);
    auto* weg = new TextBox("txt_weg", form);
    int tasten = 0;
    for (TextBox* t : {aus, weg})
        t->KeyDown = [&](int&, int) { ++tasten; };
    aus->setEnabled(false);
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    weg->hide();
    ASSERT_TRUE(Druecke_Tasten(txt, {}));
    for (TextBox* t : {aus, weg}) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_FALSE(Druecke_Tasten(t, {"a", "Enter"}));
        EXPECT_EQ(t->text(), "");
        EXPECT_EQ(txt->text(), "") << "nor the control that has the focus";
        EXPECT_EQ(form->focusWidget(), txt);
    }
    EXPECT_EQ(tasten, 0);
}

// Keys reach only the active window: the keys' window is activated first, so that Tab there
// moves the focus with the LostFocus and GotFocus a user sees.
TEST_F(Fixture, KeysActivateTheirWindowFirst)
{
    auto* a = new TextBox("txt_a", form);
    auto* b = new TextBox("txt_b", form);
    b->move(0, 40);
    a->LostFocus = Schreibt("txt_a LostFocus");
    b->GotFocus = Schreibt("txt_b GotFocus");
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    form->Fokus_auf(a);
    auto& zweit = reg.Hole<frmZweit>();
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(zweit));
    log.clear();
    ASSERT_TRUE(Druecke_Tasten(a, {"Tab"}));
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_EQ(form->focusWidget(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"txt_a LostFocus", "txt_b GotFocus"}));
}

// A modal box keeps the keys from every other window: no key, not even the focus, reaches a
// control there, and Druecke_Tasten says so; also where a key's handler opens the box.
TEST_F(Fixture, AModalBoxKeepsTheKeysFromTheWindowBehindIt)
{
    auto* txt = new TextBox("txt_wert", form);
    auto* anderes = new TextBox("txt_anderes", form);
    anderes->move(0, 40);
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    txt->GotFocus = Schreibt("GotFocus");
    txt->KeyDown = [&](int& code, int) {
        log.push_back("KeyDown " + std::to_string(code));
        if (code == 66)
            box.show();
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    form->Fokus_auf(anderes);
    box.show();
    log.clear();
    EXPECT_FALSE(Druecke_Tasten(txt, {"a"}));
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(txt->text(), "");
    box.hide();
    EXPECT_FALSE(Druecke_Tasten(txt, {"a", "b", "c"})) << "the box opened by b keeps c";
    EXPECT_EQ(log, (std::vector<std::string>{"GotFocus", "KeyDown 65", "KeyDown 66"}));
    EXPECT_EQ(txt->text(), "a") << "nor does b itself land behind the box";
    box.hide();
    EXPECT_TRUE(Druecke_Tasten(txt, {"d"}));
    EXPECT_EQ(txt->text(), "ad");
}

// Enter in an editable combo goes to its KeyDown only: the box adds no row to its list and
// raises no Click, whether the handler rewrote the text, refused it, or put a list entry there.
// Nor does leaving the box by Tab choose the entry its text names.
TEST_F(Fixture, EnterOrLeavingAnEditableComboAddsNoRowAndChoosesNoEntry)
{
    struct Fall {
        const char* getippt;
        const char* nach_enter;   // the text the handler leaves (nullptr: it refuses, leaving the typed one)
        const char* taste;
    };
    const Fall faelle[] = {
        {"2500", "2 500", "Enter"}, {"abc", nullptr, "Enter"}, {"7", "1 000", "Enter"}, {"5 000", nullptr, "Tab"}};
    auto* cbo = new ComboBox("cbo_mass", true, form);
    cbo->addItems({"1 000", "5 000"});
    new TextBox("txt_danach", form);
    const char* nach_enter = nullptr;
    int clicks = 0;
    cbo->Click = [&] { ++clicks; };
    cbo->KeyDown = [&](int& code, int) {
        if (code == 13 && nach_enter)
            cbo->setTextWert(QString::fromUtf8(nach_enter));
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.getippt) + " " + f.taste);
        nach_enter = f.nach_enter;
        ASSERT_TRUE(Druecke_Tasten(cbo, {"Ctrl+A", f.getippt, f.taste}));
        EXPECT_EQ(cbo->currentText(), QString::fromUtf8(f.nach_enter ? f.nach_enter : f.getippt));
        EXPECT_EQ(cbo->count(), 2);
        EXPECT_EQ(clicks, 0);
    }
}

// Modifiers are keys of their own, pressed before the key and reported with the state after
// their press, as a keyboard does; a shortcut of the window takes its key before the control.
TEST_F(Fixture, ModifiersArePressedAsKeysAndTheWindowsShortcutsComeFirst)
{
    auto* txt = new TextBox("txt_wert", form);
    std::vector<int> codes;
    txt->KeyDown = [&](int& code, int shift) { codes.push_back(code * 10 + shift); };
    auto* oeffnen = new QAction(QStringLiteral("Öffnen"), form);
    oeffnen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    form->addAction(oeffnen);
    int gewaehlt = 0;
    QObject::connect(oeffnen, &QAction::triggered, [&] { ++gewaehlt; });
    struct Fall {
        QStringList tasten;
        std::vector<int> codes;   // KeyCode * 10 + Shift
        int gewaehlt;
        const char* text;
    };
    const Fall faelle[] = {
        {{"Ctrl+O"}, {172}, 1, ""},             // the window's shortcut takes O
        {{"Ctrl+P"}, {172, 802}, 0, ""},
        {{"Ctrl+Shift+Left"}, {161, 173, 373}, 0, ""},
        {{"Ab"}, {161, 651, 660}, 0, "Ab"},     // a capital is typed with Shift
    };
    ASSERT_NO_FATAL_FAILURE(Zeige_aktiv(*form));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tasten.join(' ').toStdString());
        codes.clear();
        gewaehlt = 0;
        txt->clear();
        ASSERT_TRUE(Druecke_Tasten(txt, f.tasten));
        EXPECT_EQ(codes, f.codes);
        EXPECT_EQ(gewaehlt, f.gewaehlt);
        EXPECT_EQ(txt->text(), QString::fromUtf8(f.text));
    }
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier)
        << "no modifier stays held";
}

TEST(Tastencodes, MapToTheOriginalCodes)
{
    struct Fall { int qt; int code; };
    const Fall faelle[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Left, 37},
                           {Qt::Key_Up, 38},     {Qt::Key_Right, 39}, {Qt::Key_Down, 40},   {Qt::Key_Delete, 46},
                           {Qt::Key_A, 65},      {Qt::Key_Z, 90},     {Qt::Key_0, 48},      {Qt::Key_F1, 112},
                           {Qt::Key_Tab, 9},     {Qt::Key_Backspace, 8}};
    for (const Fall& f : faelle)
        EXPECT_EQ(Tastencode(f.qt), f.code) << f.qt;
    EXPECT_EQ(Umschaltstatus(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST_F(Fixture, ControlArrayElementsAreNamedWithTheirIndex)
{
    Steuerelementfeld<OptionButton> opt("opt_art");
    for (int k = 0; k < 3; ++k)
        opt.Hinzu(k, new OptionButton("", QString::number(k), form));
    EXPECT_EQ(opt(2).objectName(), "opt_art(2)");
    EXPECT_EQ(form->findChild<OptionButton*>("opt_art(1)"), &opt(1));
    EXPECT_EQ(opt.UBound(), 2);
}

TEST_F(Fixture, MenuTreeNamesItemsAndKeepsMarksUnderProgramControl)
{
    auto* bar = new QMenuBar(form);
    Menueleiste menue(bar);
    menue.Aufbauen({
        {"m_brisko_datei", "&Datei", ""},
        {"m_datei_beliebig", "Ö&ffnen", "m_brisko_datei", QKeySequence("Ctrl+O")},
        {"m_datei_n1", "-", "m_brisko_datei"},
        {"m_datei_alt(1)", "&1: ", "m_brisko_datei"},
        {"m_brisko_objekte", "&Objekte", "", {}, false},
        {"m_brisko_ansicht", "&Ansicht", ""},
        {"m_ansicht_netzteile", "&Netzteile", "m_brisko_ansicht", {}, true, true, true, true},
        {"m_ansicht_original", "&Gesamtansicht", "m_brisko_ansicht"},
    });
    EXPECT_EQ(bar->actions().size(), 3) << "Objekte is an action on the bar itself";
    EXPECT_EQ(menue["m_brisko_objekte"].Menu(), nullptr);
    EXPECT_FALSE(menue["m_brisko_objekte"].Enabled());
    EXPECT_NE(menue["m_brisko_ansicht"].Menu(), nullptr);
    EXPECT_EQ(form->findChild<QAction*>("m_datei_alt(1)"), menue["m_datei_alt(1)"].Action());
    EXPECT_EQ(menue["m_datei_beliebig"].Action()->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(menue["m_datei_n1"].Action()->isSeparator());

    auto& netz = menue["m_ansicht_netzteile"];
    int clicks = 0;
    netz.Click = [&] { ++clicks; };
    netz.Action()->trigger();          // a user's choice
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(netz.Checked()) << "a choice never toggles the mark by itself";
    EXPECT_TRUE(netz.Action()->isChecked());
    netz.setChecked(false);
    EXPECT_FALSE(netz.Action()->isChecked());
    // A command is a plain item: no check box is drawn and no program code may mark it.
    auto& gesamt = menue["m_ansicht_original"];
    EXPECT_TRUE(netz.Abhakbar());
    EXPECT_FALSE(gesamt.Abhakbar());
    EXPECT_FALSE(gesamt.Action()->isCheckable());
    EXPECT_FALSE(menue["m_datei_beliebig"].Action()->isCheckable());
    EXPECT_THROW(gesamt.setChecked(true), std::logic_error);
    gesamt.Click = [&] { ++clicks; };
    gesamt.Action()->trigger();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(menue.Abhakbare(), std::vector<QString>{"m_ansicht_netzteile"});
    menue["m_brisko_ansicht"].setEnabled(false);
    EXPECT_FALSE(menue["m_brisko_ansicht"].Menu()->isEnabled());
    EXPECT_FALSE(menue["m_brisko_objekte"].Ausloesen());
}

TEST_F(Fixture, ToolbarButtonsByPositionWithSeparatorsAndByKey)
{
    auto* tlb = new Werkzeugleiste("tlb_test", form);
    QPixmap normal(20, 20), grau(20, 20);
    normal.fill(Qt::blue);
    grau.fill(Qt::gray);
    tlb->Setze_Bilderlisten({normal, normal}, {grau, grau});
    tlb->Aufbauen({{"datei_öffnen", "Datei öffnen", 1},
                   {"", "", 0, true},
                   {"rückgängig", "Rückgängig:", 2, false, false}});
    EXPECT_EQ(tlb->Anzahl(), 3);
    EXPECT_TRUE(tlb->Buttons(2).Separator());
    EXPECT_EQ(tlb->Index("rückgängig"), 3);
    EXPECT_EQ(tlb->Button("gibt_es_nicht"), nullptr);
    std::vector<QString> keys;
    tlb->ButtonClick = [&](const Werkzeugknopf& b) { keys.push_back(b.Key()); };
    EXPECT_TRUE(tlb->Klicke(1));
    EXPECT_FALSE(tlb->Klicke(2));
    EXPECT_FALSE(tlb->Klicke(3)) << "a disabled button does nothing";
    tlb->Buttons(3).setEnabled(true);
    tlb->Buttons(3).Action()->trigger();
    EXPECT_EQ(keys, (std::vector<QString>{"datei_öffnen", "rückgängig"}));
    const QIcon icon = tlb->Buttons(1).Action()->icon();
    EXPECT_EQ(icon.pixmap(20, 20, QIcon::Disabled).toImage().pixelColor(5, 5), QColor(Qt::gray));
    EXPECT_EQ(icon.pixmap(20, 20, QIcon::Normal).toImage().pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(Fixture, TabControlShowsItsTabsInFixedRowsAndSwitchesByMouseAndKeys)
{
    // 8 tabs, 2 to a row, 300 twips (20 pixels) a row, 600 pixels wide.
    auto* karten = new Registerkarten(QStringLiteral("tab_test"), 2, 300, form);
    karten->setGeometry(0, 0, 600, 400);
    for (int k = 0; k < 8; ++k)
        karten->addTab(new QWidget, QStringLiteral("Karte %1").arg(k));
    std::vector<int> vorher;
    karten->Click = [&](int PreviousTab) { vorher.push_back(PreviousTab); };
    EXPECT_EQ(karten->currentIndex(), 0);
    EXPECT_EQ(karten->Streifenhoehe(), 80);
    EXPECT_EQ(karten->Kartenrechteck(5), QRect(300, 40, 300, 20)) << "row 2, right column";
    EXPECT_EQ(karten->widget(5)->geometry(), QRect(0, 80, 600, 320)) << "the page lies below all rows";

    const QPoint mitte = karten->Kartenrechteck(5).center();
    QMouseEvent druck(QEvent::MouseButtonPress, mitte, karten->tabBar()->mapToGlobal(mitte), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(karten->tabBar(), &druck);
    EXPECT_EQ(karten->currentIndex(), 5);
    EXPECT_EQ(karten->Kartenrechteck(5), QRect(300, 40, 300, 20)) << "the rows keep their places";
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(karten->widget(k)->isVisibleTo(karten), k == 5) << k;

    QKeyEvent rechts(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(karten->tabBar(), &rechts);
    EXPECT_EQ(karten->currentIndex(), 6);
    karten->setCurrentIndex(6);  // no change, no Click
    karten->setCurrentIndex(1);
    EXPECT_EQ(vorher, (std::vector<int>{0, 5, 6}));
}

TEST_F(Fixture, CheckBoxCaptionWrapsBesideTheMark)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.5);
    auto* chk = new CheckBox("chk_test", QString::fromUtf8("künftig nicht mehr bestätigen"), form);
    chk->setFont(f);
    chk->setGeometry(0, 0, 99, 29);
    const QRect text = chk->Textrechteck();
    EXPECT_EQ(text.left(), 17) << "13-pixel mark and 4 pixels to the caption";
    const QFontMetrics fm(f);
    // Too long for one line, whole on two.
    EXPECT_GT(fm.horizontalAdvance(chk->text()), text.width());
    const QRect zwei = fm.boundingRect(text, Qt::TextWordWrap, chk->text());
    EXPECT_EQ(zwei.height(), fm.boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("x\nx")).height());
    EXPECT_LE(zwei.height(), text.height());

    // Drawn: ink right of the mark near the top and near the bottom, where one centred
    // line would leave both empty.
    chk->show();
    const QImage bild = chk->grab().toImage();
    auto tinte = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = text.left(); x < bild.width(); ++x)
                if (qGray(bild.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(tinte(0, bild.height() / 4));
    EXPECT_TRUE(tinte(bild.height() - bild.height() / 4, bild.height()));
}
