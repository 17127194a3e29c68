// Reference system and strip of the data and the datum shift of geographic
// coordinates (Bestimme_Meridianstreifen, Transformiere_Geographisch).
//
// The reference-system procedures add their state here.
#pragma once

namespace kalmor {

// Start value of Min_Rechtswert and Min_Hochwert in every run; they keep it
// while the part has neither a point nor a line.
inline constexpr double kMin_Koordinate_Start = 9.99E20;

struct Georeferenz {
    double Min_Rechtswert = kMin_Koordinate_Start;  // smallest easting of the data (zone rule)
    double Min_Hochwert = kMin_Koordinate_Start;
};

}  // namespace kalmor
