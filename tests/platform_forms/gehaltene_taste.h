// A key held down, as the window system reports it: the press, the repeats of a held key
// and the release, each to the window that has the keyboard when it comes.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gehaltene_taste {

// How Qt marks the repeats. Under X11 every repeat is a release and a press with the same
// time stamp; Qt marks a pair as a repeat only when the press already waits in its queue
// when it handles the release, so on a real server some pairs come marked and some not.
enum class Markierung { Alle, Keine, Jede_zweite };

struct Art {
    const char* name;
    Markierung markierung;
};
inline constexpr Art kArten[] = {
    {"every repeat marked", Markierung::Alle},
    {"no repeat marked", Markierung::Keine},
    {"every second repeat marked", Markierung::Jede_zweite},
};

// The keys that press a button, as a keyboard sends them.
struct Taste {
    const char* name;
    Qt::Key taste;
    Qt::KeyboardModifiers umschalt;
    const char* text;
};
inline constexpr Taste kEnter[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
};
inline constexpr Taste kKnopftasten[] = {
    kEnter[0],
    kEnter[1],
    {"Space", Qt::Key_Space, Qt::NoModifier, " "},
};

// The X server's clock in milliseconds: every hold starts later than the last one ended.
inline quint64& Uhr()
{
    static quint64 ms = 1'000'000'000;
    return ms;
}

// One key event with its time stamp, to the window active at that moment (a press may have
// moved the keyboard to another window), as the window system hands it over.
inline void Sende(QEvent::Type art, const Taste& t, bool markiert, quint64 um)
{
    QWidget* aktiv = QApplication::activeWindow();
    if (!aktiv || !aktiv->windowHandle())
        return;
    QKeyEvent e(art, t.taste, t.umschalt, QString::fromLatin1(t.text), markiert);
    e.setTimestamp(um);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(aktiv->windowHandle(), &e);
}

// One event of a hold.
struct Ereignis {
    QEvent::Type art;
    bool markiert;
    quint64 um;
};

// The press, `wiederholungen` repeats (each a release and a press with one time stamp, marked
// as `markierung` says) and the release, on the X server's clock.
inline std::vector<Ereignis> Folge(Markierung markierung, int wiederholungen)
{
    quint64& um = Uhr();
    std::vector<Ereignis> folge{{QEvent::KeyPress, false, um += 1000}};
    um += 660;
    for (int i = 0; i < wiederholungen; ++i, um += 40) {
        const bool markiert = markierung == Markierung::Alle || (markierung == Markierung::Jede_zweite && i % 2 == 1);
        folge.push_back({QEvent::KeyRelease, markiert, um});
        folge.push_back({QEvent::KeyPress, markiert, um});
    }
    folge.push_back({QEvent::KeyRelease, false, um});
    um += 1000;
    return folge;
}

// Holds the key: presses it, lets it repeat `wiederholungen` times, then lets it go.
inline void Halte_Taste(const Taste& t, Markierung markierung, int wiederholungen)
{
    for (const Ereignis& e : Folge(markierung, wiederholungen))
        Sende(e.art, t, e.markiert, e.um);
}

// The same hold, each event from the event loop as the window system's come: in whatever loop
// runs then (a box the press opened runs its own). `danach` runs after the release, in the
// same way.
struct Lauf {
    Taste taste;
    std::vector<Ereignis> folge;
    std::function<void()> danach;
    std::size_t naechstes = 0;
};

inline void Naechstes(const std::shared_ptr<Lauf>& lauf)
{
    if (lauf->naechstes == lauf->folge.size()) {
        lauf->danach();
        return;
    }
    const Ereignis e = lauf->folge[lauf->naechstes++];
    // The next event waits in the queue before this one is handled, as the server's do.
    QTimer::singleShot(0, [lauf] { Naechstes(lauf); });
    Sende(e.art, lauf->taste, e.markiert, e.um);
}

inline void Halte_Taste_aus_der_Schleife(const Taste& t, Markierung markierung, int wiederholungen,
                                         std::function<void()> danach)
{
    auto lauf = std::make_shared<Lauf>(Lauf{t, Folge(markierung, wiederholungen), std::move(danach)});
    QTimer::singleShot(0, [lauf] { Naechstes(lauf); });
}

} // namespace gehaltene_taste
