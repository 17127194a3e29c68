// Observation lines of the current part (Linientabelle), filled by
// Lies_Beobachtungen for the kind that Beobachtungsart selects.
//
// One row per unordered pair of end points. Each row has three slots, each
// with a code and three test values: forward (the direction observed at end
// 1), distance, backward (the direction observed at end 2). 999 and -99 are
// the start values that mean "no test value taken".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

struct Linie {
    Text Linie_Schluessel;               // end 1 and end 2 (see Linienschluessel)
    std::int32_t Linie_Richtung_Hin = 0; // 0 none, 11 direction / zenith angle / GPS vector, 12 GPS-RICHTUNG
    double Linie_EV_Hin = 999;
    double Linie_NV_Hin = -99;
    double Linie_EP_Hin = -99;
    std::int32_t Linie_Strecke = 0;      // 0 none, 1 DISTANZ / HÖHENUNTERSCHIED, 2 GPS, 10 orientation direction
    double Linie_EV_Strecke = 999;
    double Linie_NV_Strecke = -99;
    double Linie_EP_Strecke = -99;
    std::int32_t Linie_Richtung_Rueck = 0;
    double Linie_EV_Rueck = 999;
    double Linie_NV_Rueck = -99;
    double Linie_EP_Rueck = -99;
    Text Linie_Fernziel;                 // distant-target name of an orientation direction
    std::int32_t Linie_Klasse_Anfang = 3; // Punktklasse at end 1; 3 when no point stands there
    std::int32_t Linie_Klasse_Ende = 3;

    bool operator==(const Linie&) const = default;
};

using Linientabelle = Tabelle<Linie>;

struct Linienmodell {
    Linientabelle linien;                   // Anzahl_Linien = linien.Anzahl()
    std::size_t Anzahl_Fernziellabels = 0;  // label controls lbl_fzbez(1..) for distant-target names

    std::size_t Anzahl_Linien() const noexcept { return linien.Anzahl(); }
};

// ----------------------------------------------------------- the line key
// Linie_Schluessel is four fields of equal width: easting and northing of end
// 1, easting and northing of end 2, each Formatiere_Zahl(x, "#0000000.00", " ")
// right-aligned. The width is 11 columns (a 44-character key) while every
// formatted coordinate fits 11 characters, as for every coordinate of a real
// network. A longer coordinate widens all four fields of that key to the
// longest one, so the key stays unique and its width is its length / 4.

// One formatted coordinate, without padding.
Text Linienschluessel_Feld(double koordinate);
// The same field as whole hundredths (its sign included; -0.00 is 0), for
// every coordinate below 1e15 m; nothing for a wider one.
std::optional<std::int64_t> Linienschluessel_Cent(double koordinate);
// The key of a line from end 1 to end 2.
Text Linienschluessel(double R1, double H1, double R2, double H2);
// The four coordinates read back from a key (Zahlwert of each field):
// R1, H1, R2, H2. A key whose length is not a multiple of 4 gives zeros.
std::array<double, 4> Linienschluessel_Koordinaten(std::string_view schluessel);

}  // namespace kalmor
