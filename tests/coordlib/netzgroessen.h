// The table of the fits' accuracy tests: small networks of every extent from a kilometre
// down to a metre, placed at every coordinate size a caller meets (a local system,
// Gauss-Krüger, UTM with the zone number in front of the easting), with the places of
// their points and the noise of their observations.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace netzgroessen {

struct Koordinatengroesse {
    const char* Name;
    double R, H;  // the network's south-west corner
};

inline constexpr std::array<Koordinatengroesse, 3> Koordinatengroessen = {{
    {"local", 1000.0, 2000.0},
    {"Gauss-Krueger", 3500000.0, 5800000.0},
    {"UTM with zone", 32500000.0, 5800000.0},
}};

// Side of the square the network fills, metres.
inline constexpr std::array<double, 7> Ausdehnungen = {1000.0, 100.0, 20.0, 10.0, 5.0, 2.0, 1.0};

// Places of the points as fractions of the side, no three on one line, and a third
// coordinate for the spatial fits.
inline constexpr std::array<std::array<double, 3>, 6> Lagen = {{
    {0.0, 0.0, 0.2},
    {1.0, 0.1, 0.9},
    {0.3, 1.0, 0.0},
    {0.9, 0.8, 0.5},
    {0.5, 0.45, 1.0},
    {0.1, 0.6, 0.35},
}};

// Noise of the observed values, metres: a few millimetres, as at a real site.
inline constexpr std::array<double, 6> Rauschen = {0.0012, -0.0007, 0.0004, -0.0015, 0.0009, -0.0003};

inline std::string Name(const Koordinatengroesse& g, double Ausdehnung)
{
    return std::string(g.Name) + ", " + std::to_string(Ausdehnung) + " m";
}

// Calls f(size, extent) for every row of the table, the row named in the trace.
template <class F>
void Fuer_jede_Zeile(F f)
{
    for (const Koordinatengroesse& g : Koordinatengroessen)
        for (const double L : Ausdehnungen) {
            SCOPED_TRACE(Name(g, L));
            f(g, L);
        }
}

}  // namespace netzgroessen
