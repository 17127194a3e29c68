// The numbering-district grids for a world window: the map sheets TK 25,
// TK 50 and TK 100 (Bilde_Blattschnitt, Gitterart 1, 4, 5) and the kilometre
// squares of the Gauss-Krüger strip Meridianstreifen (Bilde_Kilometerquadrate,
// Gitterart 2 QRL and 3 ALK).
//
// Both fill the Gittertabelle (gitter.h) that the caller has reset, with the
// labels hidden by Verberge_Blattbeschriftungen. The sheets are numbered in
// geographic coordinates of the DHDN frame, the squares in the strip on the
// Bessel ellipsoid; nodes come back in world metres of the data's system,
// through the coordinate library (slot 1 the data's system, slot 2 Bessel
// with Gauss-Krüger) and the district row of the datum shift.
//
// Nothing is built while the reference system is not determined or local,
// while Min_Rechtswert still holds its start value (no data), while the
// coordinate library is missing, or when the window would need more than
// kGitter_Knotengrenze nodes (a view zoomed far out over a fine grid must not
// take millions of library calls and nodes; Gitter_zu_gross is then True).
// From kGitter_Labelgrenze + 1 nodes up to that bound the node positions are
// computed, so the cell edges can be drawn, without names, info texts or labels.
#pragma once

#include <cstddef>

#include "kalmor/core.h"

namespace kalmor {

inline constexpr std::size_t kGitter_Knotengrenze = 250000;

// West, south, east, north edge of the window, world metres of the data's system.
void Bilde_Blattschnitt(Core& core, double West, double Sued, double Ost, double Nord);
void Bilde_Kilometerquadrate(Core& core, double West, double Sued, double Ost, double Nord);

// Name pieces of the map-sheet grid (exposed for the sheet-by-sheet grid on
// paper, which numbers by the same rule): the row piece of the latitude index
// i and the column piece of the longitude index j at sheet factor k
// (1 TK 25, 2 TK 50, 4 TK 100); ".." outside the numbering area.
Text Blattzeilenstueck(long long i, int k);
Text Blattspaltenstueck(long long j, int k);

}  // namespace kalmor
