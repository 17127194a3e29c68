/*
 * Logs the text, then computes its size: by default, 5 characters at 10 points give 550 by 230
 * twips.
 */
#include "kalmor/fakes/fake_text_measurer.h"

namespace kalmor::fakes {

Textmass FakeTextMeasurer::measure(const Text& text, const Schriftart& schrift) {
    gemessen.push_back(text);
    return {breite_je_zeichen * schrift.groesse_pt * static_cast<double>(text.size()),
            20.0 * schrift.groesse_pt * hoehe_faktor};
}

}  // namespace kalmor::fakes
