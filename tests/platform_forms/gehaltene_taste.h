// A key held down, as the window system reports it: the press, the repeats of a held key
// and the release, each to the window that has the keyboard when it comes.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace gehaltene_taste {

// Presses the key, lets it repeat `wiederholungen` times (each repeat an auto-repeat release and
// press, as X11 reports a held key), then lets it go. Every event goes to the window active at
// that moment: a press may have moved the keyboard to another window.
inline void Halte_Taste(Qt::Key taste, Qt::KeyboardModifiers umschalt, const QString& text, int wiederholungen)
{
    // The window system's entry for a key, as QTest declares it (shortcuts first, then the window).
    const auto sende = [&](bool druck, bool wiederholt) {
        QWidget* aktiv = QApplication::activeWindow();
        qt_handleKeyEvent(aktiv ? aktiv->windowHandle() : nullptr, druck ? QEvent::KeyPress : QEvent::KeyRelease, taste,
                          umschalt, text, wiederholt, 1);
    };
    sende(true, false);
    for (int i = 0; i < wiederholungen; ++i) {
        sende(false, true);
        sende(true, true);
    }
    sende(false, false);
}

} // namespace gehaltene_taste
