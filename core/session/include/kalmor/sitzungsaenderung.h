// What counts as a change of the session, and what is asked where a change
// can be written nowhere.
//
// A session has changed only where the user changed what the file keeps (a
// dragged label, a display switch, a title, a scale, the plot settings of a
// part), judged by the program's state against the state each part and the
// file had when they were loaded, never by the bytes this program would
// write: another program writes the same data differently, and a part that
// was only looked at gets its plot defaults computed. An unchanged session
// has nothing to lose, so it is never the subject of a question or a box.
//
// Where a change can be written nowhere, every step that would drop it (the
// part switch, the plot of all parts, the open of another file, the end)
// asks one question that says what cannot be kept, where it could not go
// and why; Nein is the default button and leaves everything as it was.
#pragma once

#include "kalmor/pruefsumme.h"
#include "kalmor/sitzungsstand.h"
#include "kalmor/text.h"

namespace kalmor {

struct Core;
struct Programmzustand;

// A checksum of the current part's display data as the part write-back
// writes them (title lines 2 to 4, display switches, point signatures and
// labels, district-name offsets).
Pruefsumme Netzteilstand(const Core& core);
// After a load of the part: its display data as the copy in use holds them,
// and, at its first load in this open, the state its changes count from.
void Merke_Netzteilstand(Core& core);
// A new open or a close: nothing is changed yet.
void Vergiss_Sitzungsstand(Programmzustand& pz);
// What the session changed and where each change stands now. A part or a
// file whose load state is not known counts as changed, in memory alone.
Aenderungsstand Stand_der_Aenderungen(const Core& core);
// Whether the session holds a change of anything the file keeps.
bool Sitzung_geaendert(const Core& core);
// Whether the current part's display data differ from its first load.
bool Netzteil_geaendert(const Core& core);

// The step at which a change that is in no file would be dropped.
enum class Schritt {
    Netzteilwechsel,
    Alle_Netzteile_plotten,
    Andere_Datei_oeffnen,
    Beenden,
    Netzteil_ungelesen,  // the close after the load of the part shown failed
};

// After the part write-back, before the current part is left: true when the
// step may go on, its change being in the copy in use, or none there, or
// given up by the user's Ja to the one question; false after Nein: the part
// stays shown with its change, as it was.
bool Darf_Netzteil_verlassen(Core& core, Schritt schritt);
// After a close that left the file open because the session's data could be
// kept nowhere (Programmzustand::Sitzung_nicht_gesichert says why): the one
// question whether the step goes on without them. True after Ja; the caller
// then gives the open up (Vergiss_Datei).
bool Darf_ohne_Sitzung_weiter(Core& core, Schritt schritt);
// Before the close writes over a file another program changed (`entfernt`:
// or removed) since the open: whether to write it with the session's data
// (true, Ja) or leave it as it is (Nein, the default button). `in_kopie`: the
// copy in use holds the session's data, else they go into a backup of their own.
bool Frage_ob_ueberschreiben(Core& core, bool entfernt, bool in_kopie);

}  // namespace kalmor
