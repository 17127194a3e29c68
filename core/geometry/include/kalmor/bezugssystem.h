// The reference system of the data and the Gauss-Krüger strip of the
// kilometre squares (Bestimme_Meridianstreifen), settled from the zone of the
// smallest easting of the data.
//
// Zone rule: the easting carries the zone number in its millions, so the
// zone of the data is Fix(Min_Rechtswert / 1000000); up to 15 means
// Gauss-Krüger strips on Bessel (DHDN), above 15 UTM on GRS 80 (ETRS 89).
#pragma once

#include <cstdint>

namespace kalmor {

struct Core;

// Bezugssystem values of the display switches.
inline constexpr std::int32_t kBezug_unbestimmt = -99;
inline constexpr std::int32_t kBezug_lokal = 0;
inline constexpr std::int32_t kBezug_DHDN = 1;
inline constexpr std::int32_t kBezug_ETRS89 = 2;
inline constexpr std::int32_t kBezug_andere = 3;
inline constexpr std::int32_t kStreifen_nicht_bestimmt = -99;

// Fix(Rechtswert / 1000000), truncated toward zero; clamped to the 32-bit
// range so that a wild easting cannot overflow.
std::int32_t Zone_der_Daten(double Rechtswert) noexcept;
// True for a zone of Gauss-Krüger on Bessel (15 or less), false for UTM.
constexpr bool Ist_Gauss_Krueger_Zone(std::int32_t zone) noexcept { return zone <= 15; }

// Settles Bezugssystem, Bezug_Ellipsoid, Bezug_Abbildung and
// Meridianstreifen of the current part from its data (Min_Rechtswert and
// Min_Hochwert of the last drawing extent). The strip is computed through
// the coordinate library (slot 1 the data's system, slot 2 Bessel with
// Gauss-Krüger) and the numbering-district row of the datum shift. Without
// data (Min_Rechtswert at its start value) nothing changes but the
// undetermined system of an empty part; without the coordinate library no
// routine is called and the strip stays as it is.
void Bestimme_Meridianstreifen(Core& core);

}  // namespace kalmor
