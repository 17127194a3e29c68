// Reference system and strip of the data and the datum shift of geographic
// coordinates (Bestimme_Meridianstreifen, Transformiere_Geographisch).
//
// The reference-system procedures add their state here.
#pragma once

namespace kalmor {

struct Georeferenz {
    double Min_Rechtswert = 0;  // smallest easting of the data (zone rule)
    double Min_Hochwert = 0;
};

}  // namespace kalmor
