// Texts built from the model's state: the one-line description of what is
// shown (Bilde_Inhaltstext: window captions and legend) and the generated
// text of an empty third or fourth legend title line (Bilde_Titeltext).
// Both read the model and change nothing; texts are 1252 bytes.
#pragma once

#include "kalmor/text.h"

namespace kalmor {

struct Core;

// Modus 0 without, 1 with the vector scales ("Lageänderungen 1: 2").
Text Bilde_Inhaltstext(const Core& core, int Modus);

// Art 3: the current part's name and ": " (in a file with parts), then the
// content text with vector scales; Art 4: "Grundriss 1: " and the plan-scale
// number; every other kind "". A scale that is not a positive number shows
// as "?" in place of its number.
Text Bilde_Titeltext(const Core& core, int Art);

}  // namespace kalmor
