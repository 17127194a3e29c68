// meldegitter.h -- decoding of UTM grid references (MGRS form, latitude bands C..X).
//
// A reference is zone digits, the latitude band letter, the column and row letters of
// the 100-km square and 2h digits (h easting digits, then h northing digits, h = 0..10).
// The result is the south-west corner of the referenced cell at a resolution of
// 10^(5-h) m: the Rechtswert carries the zone in the millions (zone x 1000000 +
// easting), the Hochwert is the signed distance from the equator, negative in the
// southern hemisphere (the standard false northing of 10000 km is taken off).
//
// The 100-km row letters follow the standard lettering (A..V every 2000 km, even zones
// shifted by 500 km); the 2000-km cycle is chosen by the latitude band, taken as
// 888 km of northing per 8-degree band counted from the equator (an approximation
// that only has to tell cycles 2000 km apart), band X reaching up to 84 N. Squares
// wholly south of the equator belong to no northern band.
#ifndef DORVALIX_MELDEGITTER_H
#define DORVALIX_MELDEGITTER_H

#include <string_view>

namespace dorvalix {

struct Meldegitterergebnis {
    double Rechtswert = 0.0;
    double Hochwert = 0.0;
    int Fehlercode = 0;
};

// Fehlercode of MELUTM.
inline constexpr int MELUTM_Keine_Zone = 11;          // no zone digits followed by a non-digit
inline constexpr int MELUTM_Zone_ungueltig = 12;      // zone outside 1..60 (or beyond int32)
inline constexpr int MELUTM_Band_ungueltig = 13;      // not a band letter (upper case only)
inline constexpr int MELUTM_Spalte_ungueltig = 14;    // not a column letter of the zone's set
inline constexpr int MELUTM_Zeile_ungueltig = 15;     // not a row letter, or not in the band
inline constexpr int MELUTM_Ziffern_ungueltig = 16;   // odd count, more than 10 per half, non-digit

// Decodes a grid reference; trailing blanks are ignored. On every error Rechtswert and
// Hochwert are 0.
Meldegitterergebnis MELUTM(std::string_view Meldegitterangabe);

}  // namespace dorvalix

#endif
