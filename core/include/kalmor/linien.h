// Observation lines of the current part (Linientabelle), filled by
// Lies_Beobachtungen for the kind that Beobachtungsart selects.
//
// The reader of the observation lines adds the row struct and its fields here.
#pragma once

#include <cstddef>

#include "kalmor/tabelle.h"

namespace kalmor {

struct Linienmodell {
    std::size_t Anzahl_Fernziellabels = 0;  // distant-target names of orientation lines
};

}  // namespace kalmor
