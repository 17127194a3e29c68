#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <Qt>

#include <chrono>
#include <iterator>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "kalmor/forms/controls.h"

// The window system's entry for a key (exported by QtGui, declared by QtTest, whose key
// simulation uses it): the key goes to the window's shortcuts first (a ShortcutOverride to the
// focus widget), then as a spontaneous key event to the window, unless a modal window blocks it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
QT_END_NAMESPACE

namespace kalmor::forms {

int Tastencode(int k)
{
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int Umschaltstatus(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace kalmor::forms

// --- the key watch ---------------------------------------------------------------------

namespace kalmor::forms {

namespace {

// A modal window keeps the keys from every window but itself and the windows it owns.
bool Gesperrt(QWindow* fenster)
{
    QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal != fenster && !modal->isAncestorOf(fenster, QWindow::IncludeTransients);
}

// Keys reach a window from the window system first; from there Qt hands them to the focus
// widget, or to a widget inside it by a direct call (the line edit of a combo box), past
// every filter. So the control's events are raised here, once per key, before any widget
// sees it; focus changes are sent to each widget through the application.
class Tastenwache : public QObject {
public:
    using QObject::QObject;

    // A held key repeats: the X server sends each repeat as a release and a press with the
    // same time stamp, and Qt marks the pair as a repeat only when the press already waits
    // when it handles the release. So a press is a repeat when it is marked, or when it
    // comes at the time of its key's last release: no hand lets a key go and presses it
    // again within the same millisecond.
    bool Wiederholung(const QKeyEvent& e) const
    {
        const auto losgelassen = losgelassen_um_.find(e.key());
        return e.isAutoRepeat() || (losgelassen != losgelassen_um_.end() && losgelassen->second == e.timestamp());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWindowType()) {
            auto* fenster = static_cast<QWindow*>(o);
            auto* taste = static_cast<QKeyEvent*>(e);
            return Wiederholung_verschluckt(fenster, *taste) || Taste(fenster, taste);
        }
        if (e->type() == QEvent::KeyRelease && o->isWindowType())
            losgelassen_um_[static_cast<QKeyEvent*>(e)->key()] = static_cast<QKeyEvent*>(e)->timestamp();
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o->isWidgetType())
            Fokus(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e));
        return false;
    }

private:
    // The keys that press a button: Enter (Return or the keypad's) on the press, Space on
    // the release.
    static bool Drueckt_Knopf(int taste)
    {
        return taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space;
    }

    // The repeats of a held Enter or Space press nothing: on a button they are swallowed
    // (Space clicks on the release after a press, so without the repeated press its repeated
    // releases click nothing either), and where the first press moved the keyboard on (its
    // button disabled itself, a box or a dialog opened) they reach no control. Only the
    // control that took the first press and is no button sees them: a held key in a text
    // box repeats as usual.
    bool Wiederholung_verschluckt(QWindow* fenster, const QKeyEvent& e)
    {
        if (!Drueckt_Knopf(e.key()))
            return false;
        QObject* ziel = fenster->focusObject();
        if (!Wiederholung(e)) {
            erster_druck_[e.key()] = ziel;
            return false;
        }
        const QPointer<QObject>& erster = erster_druck_[e.key()];
        return !erster || erster != ziel || qobject_cast<QAbstractButton*>(ziel);
    }

    static bool Taste(QWindow* fenster, QKeyEvent* e)
    {
        // Where Qt gives the key to another receiver (a modal window, an open list, a grab)
        // or moves the focus by it (Tab), the control does not see it.
        if (Gesperrt(fenster) || QApplication::activePopupWidget() || QWidget::keyboardGrabber())
            return false;
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QPointer<QObject> vorher = fenster->focusObject();
        QWidget* w = Steuerelement_von(vorher);
        auto* s = dynamic_cast<Steuerelement*>(w);
        if (!s)
            return false;
        const QPointer<QWidget> wache = w;
        const QPointer<QWindow> bleibt = fenster;
        // A handler that moved the focus (or closed the window) has used the key up.
        auto verbraucht = [&] { return !wache || !bleibt || bleibt->focusObject() != vorher; };
        if (int code = Tastencode(e->key()); code != 0 && s->KeyDown) {
            const int shift = Umschaltstatus(e->modifiers());
            Benutzerereignis(w, [&] { s->KeyDown(code, shift); });
            if (code == 0 || verbraucht())
                return true;
        }
        if (!e->text().isEmpty() && s->KeyPress) {
            int ascii = e->text().at(0).unicode();
            Benutzerereignis(w, [&] { s->KeyPress(ascii); });
            if (ascii == 0 || verbraucht())
                return true;
        }
        return false;
    }

    static void Fokus(QWidget* o, QFocusEvent* e)
    {
        QWidget* w = Steuerelement_von(o);
        Form* f = w ? Form_von(w) : nullptr;
        if (!f)
            return;
        if (e->type() == QEvent::FocusIn)
            f->Register().Geschuetzt([&] { f->Fokus_erhalten(w); });
        // Window deactivation and popups keep the logical focus, as the original did.
        else if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            f->Register().Geschuetzt([&] { f->Fokus_verloren(w); });
    }

    // Per key: the time stamp of its last release; per key that presses a button: the control
    // that took its last press that was no repeat.
    std::map<int, quint64> losgelassen_um_;
    std::map<int, QPointer<QObject>> erster_druck_;
};

// The application's one key watch, once the first window installed it.
QPointer<Tastenwache>& Die_Tastenwache()
{
    static QPointer<Tastenwache> wache;
    return wache;
}

struct Tastenwort {
    const char* wort;
    Qt::Key taste;
    const char* text;
};

constexpr Tastenwort kTastenworte[] = {
    {"Enter", Qt::Key_Return, "\r"},   {"Return", Qt::Key_Return, "\r"}, {"Escape", Qt::Key_Escape, "\x1b"},
    {"Tab", Qt::Key_Tab, "\t"},        {"Backtab", Qt::Key_Backtab, ""}, {"Backspace", Qt::Key_Backspace, "\b"},
    {"Delete", Qt::Key_Delete, ""},    {"Insert", Qt::Key_Insert, ""},   {"Space", Qt::Key_Space, " "},
    {"Up", Qt::Key_Up, ""},            {"Down", Qt::Key_Down, ""},       {"Left", Qt::Key_Left, ""},
    {"Right", Qt::Key_Right, ""},      {"Home", Qt::Key_Home, ""},       {"End", Qt::Key_End, ""},
    {"PageUp", Qt::Key_PageUp, ""},    {"PageDown", Qt::Key_PageDown, ""},
};

struct Tastendruck {
    int taste;
    Qt::KeyboardModifiers umschalt;
    QString text;
};

// A character typed: Qt names the Latin-1 keys by their capital letter.
Tastendruck Zeichen(QChar c)
{
    const QChar gross = c.toUpper();
    const int taste = gross.unicode() <= 0xff ? gross.unicode() : static_cast<int>(Qt::Key_unknown);
    return {taste, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
}

// The keys of one word: a named key (with Shift+, Ctrl+, Alt+ before it), else its characters.
std::vector<Tastendruck> Tasten_von(const QString& wort)
{
    Qt::KeyboardModifiers umschalt;
    QString rest = wort;
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto& [vor, m] : {std::pair{QStringLiteral("Shift+"), Qt::ShiftModifier},
                                     std::pair{QStringLiteral("Ctrl+"), Qt::ControlModifier},
                                     std::pair{QStringLiteral("Alt+"), Qt::AltModifier}})
            if (rest.size() > vor.size() && rest.startsWith(vor)) {
                umschalt |= m;
                rest = rest.mid(vor.size());
                weiter = true;
            }
    }
    // With Ctrl or Alt a key types nothing.
    const bool ohne_text = umschalt.testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    for (const Tastenwort& t : kTastenworte)
        if (rest == QLatin1String(t.wort))
            return {{t.taste, umschalt, ohne_text ? QString() : QString::fromLatin1(t.text)}};
    bool zahl = false;
    if (const int f = rest.startsWith('F') ? rest.mid(1).toInt(&zahl) : 0; zahl && f >= 1 && f <= 12)
        return {{Qt::Key_F1 + f - 1, umschalt, QString()}};
    if (umschalt != Qt::NoModifier && rest.size() == 1) {
        // "Ctrl+A" names the key A, not a capital letter typed with Shift.
        Tastendruck d = Zeichen(rest[0]);
        d.umschalt = umschalt;
        if (ohne_text)
            d.text.clear();
        return {d};
    }
    std::vector<Tastendruck> tasten;
    for (QChar c : wort)
        tasten.push_back(Zeichen(c));
    return tasten;
}

// The modifier keys a keyboard holds down for a key, pressed in this order and let go in reverse.
constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kUmschalttasten[] = {
    {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};

// When Druecke_Tasten let each key go last.
std::map<int, std::chrono::steady_clock::time_point> freigaben;

// The window system's entry stamps a key with its clock's milliseconds, and the key watch
// takes a press at the time of its key's last release for a repeat. A hand never presses a
// key again within the millisecond it let it go, so neither does Druecke_Tasten.
void Warte_auf_neuen_Zeitstempel(int taste)
{
    using namespace std::chrono_literals;
    const auto freigabe = freigaben.find(taste);
    if (freigabe == freigaben.end())
        return;
    const auto frei_ab = freigabe->second + 1ms;
    while (std::chrono::steady_clock::now() < frei_ab)
        std::this_thread::sleep_until(frei_ab);
}

// Keys reach only the active window: the window is activated as a user's click activates it.
// The offscreen platform reports an activation only when its events run later (a script's next
// step may run first), so the application takes the window as the active one at once as well.
bool Aktiviere(QWidget* fenster)
{
    if (QApplication::activeWindow() != fenster) {
        fenster->activateWindow();
        QApplication::setActiveWindow(fenster);
    }
    return QApplication::activeWindow() == fenster;
}

// The window that holds the control while a user's keys can reach it (shown, and kept from the
// keys by no modal window), activated with `aktivieren`; else none.
QWindow* Tastenfenster(QWidget* ziel, bool aktivieren)
{
    QWidget* fenster = ziel ? ziel->window() : nullptr;
    QWindow* w = fenster && fenster->isVisible() ? fenster->windowHandle() : nullptr;
    return w && !Gesperrt(w) && (!aktivieren || Aktiviere(fenster)) ? w : nullptr;
}

} // namespace

QWidget* Steuerelement_von(QObject* o)
{
    for (QWidget* w = o && o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr; w; w = w->parentWidget()) {
        if (dynamic_cast<Steuerelement*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void Richte_Tastenwache_ein()
{
    if (Die_Tastenwache() || !qApp)
        return;
    Die_Tastenwache() = new Tastenwache(qApp);
    qApp->installEventFilter(Die_Tastenwache());
}

bool Ist_Wiederholung(const QKeyEvent& e)
{
    // Before the first window installs the watch, no release has been seen: only Qt's mark tells.
    const Tastenwache* wache = Die_Tastenwache();
    return wache ? wache->Wiederholung(e) : e.isAutoRepeat();
}

bool Aktiviere_Fenster(QWidget* ziel) { return Tastenfenster(ziel, true) != nullptr; }

namespace {

// A widget as a script names it: its name; a window without one (a message box) by its title.
QString Benennung(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (w->isWindow() && !w->windowTitle().isEmpty())
        return QLatin1Char('"') + w->windowTitle() + QLatin1Char('"');
    return QString::fromLatin1(w->metaObject()->className());
}

} // namespace

QString Unerreichbar(const QWidget* ziel)
{
    const QWidget* fenster = ziel->window();
    if (!fenster->isVisible())
        return fenster == ziel ? Benennung(ziel) + QStringLiteral(" is not shown")
                               : QStringLiteral("its window %1 is not shown").arg(Benennung(fenster));
    // A modal window keeps the mouse from every window but itself and the windows it owns, as
    // it keeps the keys.
    if (QWindow* w = fenster->windowHandle(); w && Gesperrt(w)) {
        QString modal = QStringLiteral("window");
        for (const QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == QGuiApplication::modalWindow())
                modal = Benennung(t);
        return QStringLiteral("the modal window %1 is open").arg(modal);
    }
    const QString name = Benennung(ziel);
    for (const QWidget* w = ziel; w && w != fenster; w = w->parentWidget())
        if (w->isHidden())
            return w == ziel ? name + QStringLiteral(" is hidden")
                             : QStringLiteral("%1 lies in the hidden %2").arg(name, Benennung(w));
    // Disabling a widget disables everything in it; the one disabled itself is named.
    for (const QWidget* w = ziel; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return w == ziel      ? name + QStringLiteral(" is disabled")
                   : w == fenster ? QStringLiteral("its window %1 is disabled").arg(Benennung(w))
                                  : QStringLiteral("%1 lies in the disabled %2").arg(name, Benennung(w));
    if (!ziel->isVisible())
        return name + QStringLiteral(" is not shown");
    if (!ziel->isEnabled())
        return name + QStringLiteral(" is disabled");
    return {};
}

bool Druecke_Tasten(QWidget* steuerelement, const QStringList& tasten)
{
    const QPointer<QWidget> ziel = steuerelement;
    if (!ziel || !ziel->isEnabled() || !ziel->isVisible() || !Tastenfenster(ziel, true))
        return false;
    // As a click: the focus handlers run under the window's guard.
    if (Form* f = Form_von(ziel))
        f->Register().Geschuetzt([&] { f->Fokus_auf(ziel); });
    else
        ziel->setFocus(Qt::OtherFocusReason);
    // Each press goes through the window system's entry to the control's window, looked up
    // anew: a handler may have closed it, opened a modal box or activated another window. A
    // release whose window is gone goes where the keyboard's would (the focus window), so that
    // no modifier stays held.
    auto druecke = [&](int taste, Qt::KeyboardModifiers umschalt, const QString& text) {
        QWindow* fenster = Tastenfenster(ziel, true);
        if (fenster) {
            Warte_auf_neuen_Zeitstempel(taste);
            qt_handleKeyEvent(fenster, QEvent::KeyPress, taste, umschalt, text);
        }
        return fenster != nullptr;
    };
    auto lass_los = [&](int taste, Qt::KeyboardModifiers umschalt, const QString& text) {
        qt_handleKeyEvent(Tastenfenster(ziel, false), QEvent::KeyRelease, taste, umschalt, text);
        freigaben[taste] = std::chrono::steady_clock::now();
    };
    for (const QString& wort : tasten) {
        if (wort.isEmpty())
            return false;
        for (const Tastendruck& d : Tasten_von(wort)) {
            // The modifiers go down first. Qt gives a key the state before it and reports a
            // modifier key with the state after it; a modifier let go is given the state after it,
            // as Qt keeps the last key's state as the keyboard's: none stays held.
            Qt::KeyboardModifiers gehalten;
            bool gedrueckt = true;
            for (const auto& [m, taste] : kUmschalttasten) {
                if (!gedrueckt || !(d.umschalt & m))
                    continue;
                gedrueckt = druecke(taste, gehalten, QString());
                if (gedrueckt)
                    gehalten |= m;
            }
            gedrueckt = gedrueckt && druecke(d.taste, d.umschalt, d.text);
            if (gedrueckt)
                lass_los(d.taste, d.umschalt, d.text);
            for (auto it = std::rbegin(kUmschalttasten); it != std::rend(kUmschalttasten); ++it)
                if (gehalten & it->first) {
                    gehalten &= ~it->first;
                    lass_los(it->second, gehalten, QString());
                }
            if (!gedrueckt)
                return false;
        }
    }
    return true;
}

} // namespace kalmor::forms
