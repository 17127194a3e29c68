// Size of a text on screen, in place of the label templates lbl_pubez(0) and
// lbl_nubez(0) that the drawing extent measures with when there is no printer.
#pragma once

#include "kalmor/text.h"

namespace kalmor {

// A screen font as the label settings describe it.
struct Schriftart {
    Text name;              // font face name (pubfon, nubfon)
    double groesse_pt = 0;  // size in points
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
};

// Width and height of a text, in twips.
struct Textmass {
    double breite = 0;
    double hoehe = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the text as an auto-sized label in that font shows it.
    virtual Textmass measure(const Text& text, const Schriftart& schrift) = 0;
};

}  // namespace kalmor
