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

// The open of the file just read by the first pass (Offene_Graphikdatei::
// Oeffne: what was read, the lock while it is open), and the message when
// another program has it open; an earlier open is ended, its copies kept.
void Merke_geoeffnete_Datei(Core& core);

// The window's open road: the first pass (Lies_Netzteile_und_Massstaebe)
// and, where it read the file itself rather than a copy, the open of the
// session on that file (Merke_geoeffnete_Datei); where the read failed, an
// earlier open's locks are given up. The readers themselves open nothing.
bool Lies_und_oeffne_Graphikdatei(Core& core);

// The window's load of the part it shows (after the open and at a part
// switch): the content load, and where the copy in use was read, the part's
// state as that copy holds it, from which its changes count
// (Merke_Netzteilstand). Other callers of the readers (the print job) take
// no such state.
bool Lade_Netzteil_zur_Anzeige(Core& core);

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
