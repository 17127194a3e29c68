// The observation-line reader: Lies_Beobachtungen rebuilds the Linientabelle
// of the current part from the records of the kind that Beobachtungsart
// selects (1 plan observations, 2 height observations, 3 GPS vectors).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kalmor/linien.h"

namespace kalmor {

struct Core;
class Feldzeile;
class Punktindex;
class Linienindex;

// Rebuilds the table (empty for any other Beobachtungsart, without reading
// the file). Returns false when the copy in use could not be read.
bool Lies_Beobachtungen(Core& core);
bool Lies_Lagebeobachtungen(Core& core);
bool Lies_Hoehenbeobachtungen(Core& core);
bool Lies_GPS_Raumvektoren(Core& core);

// The row of the line between two points, found or appended: +row when the
// points are named in the row's order, -row when the other way round; the
// last match counts. skip is 1 (and the index 0) when both ends give the same
// key part. With an index, the index answers and learns the appended row.
std::int64_t Suche_Linie(Core& core, double R1, double H1, double R2, double H2, int& skip,
                         Linienindex* index = nullptr);

// The Punktklasse of the point at (R, H) into the end of the line that the
// signed index names (+: end 1, -: end 2). Only the part's own points (rows
// 1 .. Anzahl_Signaturpunkte) count: rows of point results carry no
// signature, and reading the lines again after the results must give the
// same classes. No point there: nothing changes.
void Setze_Endpunktklasse(Core& core, double R, double H, std::int64_t index, const Punktindex* punkte = nullptr);

// Test values of one slot from fields k, k+1, k+2 of the record: the smallest
// EV; NV and EP maxima only over records whose own EV reaches stndwert.
void Aktualisiere_Beobachtungstestwerte(std::size_t k, double& EV, double& NV, double& EP, const Feldzeile& z,
                                        double stndwert);

}  // namespace kalmor
