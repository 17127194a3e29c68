// The result-vector reader: Lies_Ergebnisvektoren reads the point results of
// the current part (changes with their epochs, residuals, error ellipses,
// height errors) into the result fields of the point table, for the value
// modes Lageart and Hoehenart.
#pragma once

#include <cstddef>

namespace kalmor {

struct Core;
class Feldzeile;

// Drops the rows that its previous run appended (rows above
// Anzahl_Signaturpunkte), resets the result fields of the part's points and
// reads the part's result records. Returns false when the copy in use could
// not be read (the points then carry no results).
bool Lies_Ergebnisvektoren(Core& core);

// Test values of one set from fields k, k+1 of the record: the smallest EV,
// and the largest NV of the records whose own EV reaches stndwert.
void Aktualisiere_Punkttestwerte(std::size_t k, double& EV, double& NV, const Feldzeile& z, double stndwert);

}  // namespace kalmor
