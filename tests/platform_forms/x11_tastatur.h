// The keyboard (and the pointer) of an X server, driven through XTest, for the tests of keys
// on a real server. Apart from the test so that Xlib's macros meet no Qt header.
#pragma once

#include <memory>

namespace x11_tastatur {

class Tastatur {
public:
    // Connects to the server named by DISPLAY and lets it repeat a held key after
    // `verzoegerung_ms`, every `abstand_ms`.
    Tastatur(int verzoegerung_ms, int abstand_ms);
    ~Tastatur();
    Tastatur(const Tastatur&) = delete;
    Tastatur& operator=(const Tastatur&) = delete;
    // False where the server cannot be reached or has no XTest.
    bool Bereit() const;
    // Presses (unten) or lets go the key of that key symbol name ("Return", "KP_Enter", "space").
    void Taste(const char* zeichen, bool unten);
    // Moves the pointer to the point of the screen and clicks its left button there.
    void Klicke(int x, int y);

private:
    struct Verbindung;
    std::unique_ptr<Verbindung> v_;
};

} // namespace x11_tastatur
