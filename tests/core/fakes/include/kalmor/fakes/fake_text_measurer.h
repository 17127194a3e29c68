// Text sizes in a closed form: height = 20 twips per point x hoehe_faktor,
// width = characters x size x breite_je_zeichen twips.
#pragma once

#include <vector>

#include "kalmor/text_measurer.h"

namespace kalmor::fakes {

class FakeTextMeasurer : public TextMeasurer {
public:
    double hoehe_faktor = 1.15;
    double breite_je_zeichen = 11.0;
    std::vector<Text> gemessen;  // every text measured, in order

    Textmass measure(const Text& text, const Schriftart& schrift) override;
};

}  // namespace kalmor::fakes
