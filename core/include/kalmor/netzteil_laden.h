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
// empty (no points, lines or results) and still gets a sound layout. With
// `melden` (the part the user is shown) a failed read is kept in Lesefehler
// and the part's records that cannot be read are told in one message; the
// print job loads its parts without it.
bool Lade_Netzteilinhalt(Core& core, bool melden = true);

// Whether the file just read may stay open and be written back: it was read
// whole, and it has network parts, its content shows something, or it holds
// an observation or point result of a kind the switches do not show (the user
// chooses that kind in frmObjekte). Any other file (a binary, an empty file, a
// text without a NETZTEIL line and no record of any kind) is never written,
// copied or renamed.
bool Ist_Ergebnisdatei(const Core& core);

// The state without a file, as after start-up, writing nothing: no path, no
// copy in use, empty tables, the window's file menus closed.
void Vergiss_Datei(Core& core);

// The message on the current part's damaged records: the file and the
// numbers of their lines (the first ten), which stay as they are. Nothing
// when the part has none.
void Melde_beschaedigte_Zeilen(Core& core);

}  // namespace kalmor
