// Printer state flags of the model and the paper settings saved across the
// end of a print document (Pruefe_Drucker, Pruefe_Farbdrucker,
// Setze_Drucker_zurueck).
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "kalmor/text.h"

namespace kalmor {

struct Druckerzustand {
    bool Drucker_vorhanden = false;  // a printer that takes both orientations
    std::int32_t Farbmodus = 1;      // 2 colour, otherwise monochrome
    std::int32_t Farbmodus_alt = 1;  // as the printer dialog last confirmed it
    std::int32_t Druck_Papierschacht = 0;
    std::int32_t Druck_Papierformat = 0;  // 256 user-defined size
    float Druck_Breite = 0;               // twips
    float Druck_Hoehe = 0;

    // Answers of Schriftgroesse_fuer_Hoehe by device, height (mm, as given),
    // font name, bold, italic and underline: the search measures up to two
    // thousand sizes, and the layers ask the same questions on every sheet.
    using Schriftgroessen_Schluessel = std::tuple<Text, float, Text, bool, bool, bool>;
    std::map<Schriftgroessen_Schluessel, std::int32_t> Schriftgroessen_Cache;
};

}  // namespace kalmor
