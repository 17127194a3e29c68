// What a label drag and the information box compute from the model, without a window:
// the reference point of a point label (the point, the tip of its change vector or the
// top of its height bar), the offsets a drag stores, and the text of the information box.
#pragma once

#include <cstddef>

#include "kalmor/core.h"

namespace kalmor::hauptfenster {

struct Weltpunkt {
    double R = 0;
    double H = 0;
};

// The place a point label of row i is measured from, absolute world metres: the tip of the
// change vector (|Punkt_Lagezustand| = 1), else the top of the height bar
// (|Punkt_Hoehenzustand| = 4), else the point itself; vectors at the current vector scale.
Weltpunkt Beschriftungsbezug(const Core& core, std::size_t i);

// The information box of point row i: its text (1252, lines joined by CR LF) and the world
// position of the box's upper-left corner before it is kept inside the window.
struct Punktinfo {
    Text text;
    Weltpunkt anker;
};
Punktinfo Bilde_Punktinfo(const Core& core, std::size_t i);

} // namespace kalmor::hauptfenster
