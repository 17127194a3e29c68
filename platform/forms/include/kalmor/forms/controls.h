#pragma once
// Controls of the windows. Each control's objectName is its name; element k of a
// control array is named "name(k)". The event behaviour the windows rely on:
//  - setting a value from code raises Click synchronously where the original controls
//    do: option buttons and check boxes when the value changes, the current row and the
//    selection of lists, the current row of drop-down lists; setting the text of an
//    editable combo box runs no handler;
//  - no button is a default button: Enter and Escape never close a window, a text box
//    reports Enter through KeyDown (key code 13); Enter presses the button that has the
//    focus (its Click, once), and a held Enter presses it once: its repeats press nothing,
//    and reach no control when the first press moved the keyboard elsewhere;
//  - a button takes the focus before its Click runs, so the LostFocus of the box that
//    had it runs first;
//  - KeyDown carries the key codes of the original (13 Enter, 37-40 arrows, ...);
//  - the option buttons of one control array form one exclusive group of their own,
//    wherever they stand (nested frames included), and the arrow keys move the focus and
//    the tick within that array only;
//  - KeyDown, KeyPress, GotFocus and LostFocus are raised alike for every control by the
//    windows' key watch (Richte_Tastenwache_ein), whichever inner widget Qt routes a key
//    or the focus through (the line edit of a combo box, say).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "kalmor/forms/form.h"

namespace kalmor::forms {

// Key code of the original for a Qt key event (0 when it has none), and the shift
// state (1 Shift, 2 Ctrl, 4 Alt).
int Tastencode(int qt_taste);
int Umschaltstatus(Qt::KeyboardModifiers m);

// Sets the Tab order of a window: the controls in TabIndex order; TabStop false
// controls keep focus by click only.
void Setze_Tabreihenfolge(const std::vector<QWidget*>& reihenfolge);
void Setze_TabStop(QWidget* w, bool tabstop);

Form* Form_von(QWidget* w);
// Runs a user-raised handler under the guard of the control's window.
void Benutzerereignis(QWidget* w, const std::function<void()>& handler);

// The key and focus events every control has. KeyDown runs before the control sees the
// key; KeyCode (KeyAscii) set to 0 swallows it. A handler that moves the focus uses the
// key up: it is not handed on to the control that has the focus then.
class Steuerelement {
public:
    virtual ~Steuerelement() = default;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};

// The control a widget belongs to (itself, or the control holding it inside the same
// window, as a combo box holds its line edit), or none.
QWidget* Steuerelement_von(QObject* o);

// Watches the key presses as the window system delivers them to a window and the focus
// changes of every widget, and raises the events of the control concerned; installed once
// on the application by the first window.
void Richte_Tastenwache_ein();

// Whether a key press repeats a held key, as the key watch takes it: Qt marked it, or it comes
// at the time stamp of its key's last release (under X11 each repeat is a release and a press
// with one time stamp, and Qt marks only some pairs). The one test of a repeat: the key watch
// and the controls both ask it.
bool Ist_Wiederholung(const QKeyEvent& e);

// A user's keys as the window system delivers them: the window holding `ziel` is activated
// (keys reach only the active window), the focus moves to `ziel` as a click puts it there,
// then each key goes through the window system's entry to that window, shortcuts first (a
// menu item's Ctrl+O takes the key from the control). A word names a key ("Enter", "Up",
// "Tab", "F2", with "Shift+", "Ctrl+" or "Alt+" before it, each pressed as a key of its own:
// Ctrl+O is Ctrl, then O with Ctrl held); any other word is typed character by character (a
// capital with Shift). False, with nothing pressed, for a control that is disabled or not
// shown, or whose window a modal window keeps from the keys (no user reaches it); false when
// a word is empty, or when the window closes or a modal window keeps it from the keys before
// the last key. Unlike a keyboard it has no layout (a character is the key of its capital
// letter, with the character as its text), no native key codes and no auto-repeat.
bool Druecke_Tasten(QWidget* ziel, const QStringList& tasten);
// Activates the window holding `ziel`, as a user's click into it does (on a menu bar or a
// toolbar button too); false, with nothing activated, when it is not shown or a modal window
// keeps it from the user.
bool Aktiviere_Fenster(QWidget* ziel);
// Why a user's click cannot reach `ziel` now, naming what keeps it from the user: its window
// not shown, a modal window open in front of it, the control or a frame it lies in hidden or
// disabled ("the modal window frmLegende is open", "opt_format(1) lies in the disabled
// fra_format"); empty where a click reaches it.
QString Unerreichbar(const QWidget* ziel);

class CommandButton : public QPushButton, public Steuerelement {
public:
    CommandButton(const QString& name, const QString& caption, QWidget* parent);
    // A click from code or script: moves the focus here first, then runs Click
    // (only while the button is enabled).
    bool Druecken();
    std::function<void()> Click;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TextBox : public QLineEdit, public Steuerelement {
public:
    TextBox(const QString& name, QWidget* parent);
    QString Text() const { return text(); }
    void setTextWert(const QString& t) { setText(t); }
    std::function<void()> Change;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Check boxes and option buttons show the original's mark, 13 pixels wide, with the caption
// 4 pixels to its right, wrapped at word boundaries where the line is too short for it and
// centred vertically; the whole control takes clicks.
class CheckBox : public QCheckBox, public Steuerelement {
public:
    CheckBox(const QString& name, const QString& caption, QWidget* parent);
    int Value() const;                // 0 unchecked, 1 checked, 2 grey
    void setValue(int wert);          // raises Click when the value changes
    std::function<void()> Click;
    // Where the caption is drawn (wrapped), in the control's pixels.
    QRect Textrechteck() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// An option button of a control array is exclusive within its array only (see
// Steuerelementfeld); a lone option button keeps Qt's own exclusivity.
class OptionButton : public QRadioButton, public Steuerelement {
public:
    OptionButton(const QString& name, const QString& caption, QWidget* parent);
    bool Value() const { return isChecked(); }
    void setValue(bool wert);         // raises Click when it becomes selected; off raises nothing
    std::function<void()> Click;
    QRect Textrechteck() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    // In an array, Up/Left and Down/Right move to the previous or next option of the array in
    // Tab order (wrapping, past disabled and hidden ones), which takes the focus and the tick
    // and raises its Click; the arrows never leave the array.
    void keyPressEvent(QKeyEvent* e) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Puts an option button into the exclusive group of its array (created with the first
// element, owned by its window) and returns the group.
QButtonGroup* In_Optionsgruppe(QButtonGroup* gruppe, OptionButton& element);

class Label : public QLabel {
public:
    Label(const QString& name, const QString& caption, QWidget* parent);
    QString Caption() const { return text(); }
    void setCaption(const QString& t) { setText(t); }
};

class Frame : public QGroupBox {
public:
    Frame(const QString& name, const QString& caption, QWidget* parent);
};

// List box; MultiSelect 0 single, 1 simple (a click toggles one row), 2 extended.
// Every change of the current row or the selection raises Click: the program's synchronously,
// before the change returns, a user's (keys, an input method's text, a click, a double click, a
// drag) once per key, input or mouse event, under the guard of the window; a window guards its
// own changes with a flag. Only the left button chooses rows: other buttons change nothing.
class ListBox : public QListWidget, public Steuerelement {
public:
    ListBox(const QString& name, int multiselect, QWidget* parent);
    ~ListBox() override;
    void AddItem(const QString& text);
    // Appends the rows with their selections in one change of the model and one of the
    // selection (raising Click once when a row is selected). Row by row, each row's
    // selection costs time in the number of rows before it.
    void AddItems(const QStringList& texte, const std::vector<bool>& auswahl);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int row) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int row);
    bool Selected(int row) const;
    void setSelected(int row, bool wert);
    // A user's click on a row, also from a script.
    void Klicke_Zeile(int row);
    std::function<void()> Click;

protected:
    // A user's key, input or mouse event raises Click once when it changed the current row or
    // the selection (a press that toggles a row and makes it current is one change); a click on
    // a row raises it also where nothing changed. Presses and releases of other buttons than the
    // left are taken and do nothing.
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // In a simple multi-select list a drag moves the current row only, as the arrow keys do;
    // only a press or Space toggles a row, and there is no select-all (Ctrl+A).
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* e = nullptr) const override;

private:
    void Geaendert();
    // Runs Qt's handling of a user's event; true when it changed the current row or the selection.
    template <class F>
    bool Benutzeraktion(F&& qt);
    int multiselect_;
    bool programm_ = false;
    int benutzer_ = 0;           // depth of the user's events being handled
    bool geaendert_ = false;     // a change came during them
    bool druck_gemeldet_ = false;   // the press of this click raised Click already
};

// Drop-down list (Style 2) or editable combo (Style 0). Enter in an editable combo stays in
// it: it neither adds the typed text to the list nor picks the entry it matches.
class ComboBox : public QComboBox, public Steuerelement {
public:
    ComboBox(const QString& name, bool editierbar, QWidget* parent);
    void AddItem(const QString& text) { addItem(text); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int row);       // raises Click when the row changes
    QString Text() const { return currentText(); }
    void setTextWert(const QString& t);   // runs no handler
    std::function<void()> Click;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Control array: element k is named "name(k)"; handlers receive the index first.
template <class T>
class Steuerelementfeld {
public:
    explicit Steuerelementfeld(QString name) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    QString Elementname(int k) const { return QStringLiteral("%1(%2)").arg(name_).arg(k); }
    void Hinzu(int k, T* element)
    {
        element->setObjectName(Elementname(k));
        // Qt's auto-exclusivity takes every option button below one parent, nested frames
        // included, so two arrays would clear each other's tick: each array is a group.
        if constexpr (std::is_same_v<T, OptionButton>)
            gruppe_ = In_Optionsgruppe(gruppe_, *element);
        elemente_[k] = element;
    }
    T& operator()(int k) const { return *elemente_.at(k); }
    bool Geladen(int k) const { return elemente_.count(k) != 0; }
    int LBound() const { return elemente_.empty() ? 0 : elemente_.begin()->first; }
    int UBound() const { return elemente_.empty() ? -1 : elemente_.rbegin()->first; }
    const std::map<int, T*>& Elemente() const { return elemente_; }

private:
    QString name_;
    std::map<int, T*> elemente_;
    QPointer<QButtonGroup> gruppe_;   // option arrays only
};

} // namespace kalmor::forms
