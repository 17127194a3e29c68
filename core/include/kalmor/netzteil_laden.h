// The content load of the current network part (Lade_Netzteilinhalt): after
// a file is opened or the part switched, the points, title lines 2 to 4,
// display switches, observation lines and point results are read again from
// the copy in use, then the plot layout and the reference system settled, so
// that the caller can draw at once.
#pragma once

namespace kalmor {

struct Core;

// Shows the busy pointer and leaves it (the caller's drawing restores it).
// Returns false when the copy in use could not be read: the part is then
// empty (no points, lines or results) and still gets a sound layout.
bool Lade_Netzteilinhalt(Core& core);

}  // namespace kalmor
