/*
 * Feeds fake key and pointer events to the X server over an Xlib connection of its own; callers
 * check Bereit() before Taste or Klicke, which use the connection untested.
 */
#include "x11_tastatur.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace x11_tastatur {

struct Tastatur::Verbindung {
    Display* anzeige = nullptr;
    bool xtest = false;
    ~Verbindung()
    {
        if (anzeige)
            XCloseDisplay(anzeige);
    }
};

Tastatur::Tastatur(int verzoegerung_ms, int abstand_ms) : v_(std::make_unique<Verbindung>())
{
    v_->anzeige = XOpenDisplay(nullptr);
    int ereignis, fehler, haupt, neben;
    if (!v_->anzeige || !XTestQueryExtension(v_->anzeige, &ereignis, &fehler, &haupt, &neben))
        return;
    XAutoRepeatOn(v_->anzeige);
    XkbSetAutoRepeatRate(v_->anzeige, XkbUseCoreKbd, static_cast<unsigned>(verzoegerung_ms),
                         static_cast<unsigned>(abstand_ms));
    // Waits until the server has handled the repeat settings, so they hold before the first key
    // goes down.
    XSync(v_->anzeige, False);
    v_->xtest = true;
}

// Defined here because unique_ptr can delete Verbindung only where the type is complete.
Tastatur::~Tastatur() = default;

bool Tastatur::Bereit() const { return v_->xtest; }

void Tastatur::Taste(const char* zeichen, bool unten)
{
    const KeyCode code = XKeysymToKeycode(v_->anzeige, XStringToKeysym(zeichen));
    XTestFakeKeyEvent(v_->anzeige, code, unten ? True : False, CurrentTime);
    // Nothing here reads events from this connection, so without the flush the key could stay in
    // Xlib's buffer.
    XFlush(v_->anzeige);
}

void Tastatur::Klicke(int x, int y)
{
    // Screen -1 is the one the pointer is on.
    XTestFakeMotionEvent(v_->anzeige, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(v_->anzeige, 1, True, CurrentTime);
    XTestFakeButtonEvent(v_->anzeige, 1, False, CurrentTime);
    XFlush(v_->anzeige);
}

} // namespace x11_tastatur
