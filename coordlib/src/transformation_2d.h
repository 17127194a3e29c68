// transformation_2d.h -- plane coordinate transformation estimated by least squares.
//
// Model (source X, Y; target XT, YT), six parameters tx, ty (translation, units of
// the coordinates), r1, r2 (rotations, radians), m1, m2 (scale factors):
//   XT = tx + m1·cos(r1)·X + m2·sin(r2)·Y
//   YT = ty − m1·sin(r1)·X + m2·cos(r2)·Y
// Type 6 keeps all six free, type 5 ties r2 to r1, type 4 also ties m2 to m1 (the
// four-parameter similarity transformation). The fit is linearised at the current
// parameters; the caller iterates (Gauss-Newton) by restarting with the solved
// values (TR2INI type −1) until the increments are negligible. Each instance owns
// its own least-squares kernel, so transformations and fits may be interleaved.
//
// With both translations unknown the Passpunkte are reduced to the first of them (see
// transformation_gemeinsam.h): a network from a kilometre down to a metre across is
// solved to the rounding of its coordinates at any size (local, Gauss-Krüger, UTM with
// the zone), and the translations are given back at the caller's origin.
//
// Every routine returns its Fehlercode; after an error the state word is 50 + code
// and every routine repeats that code until the next start (type 4, 5 or 6).
#pragma once

#include "transformation_gemeinsam.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace dorvalix {

// A solution whose |m·cos(r1 − r2)| falls below this has no inverse.
inline constexpr double Mindestbetrag_Umkehrung = 1.0e-20;

// Parameter, Zuschlaege: tx, ty, r1, r2, m1, m2.
struct TR2_Zustand : TR_Zustand<6> {
    std::array<double, 6> Umkehrparameter{}; // parameters of the inverse transformation
    // sin r1, cos r1, sin r2, cos r2 of the stored parameters, for the rows of every point.
    std::array<double, 4> Winkelwerte{0.0, 1.0, 0.0, 1.0};
};

// What TR2LOE hands back; Umkehrparameter only when the solution has an inverse.
struct TR2_Loesung : TR_Loesung<6> {
    std::optional<std::array<double, 6>> Umkehrparameter;
};

// Analysis of one Passpunkt, per coordinate: residual v (computed minus observed),
// redundancy number r, normalised residual NV and estimated gross error GF.
struct TR2_Analyse {
    double vX = 0.0, vY = 0.0;
    double rX = 0.0, rY = 0.0;
    double NVX = 0.0, NVY = 0.0;
    double GFX = 0.0, GFY = 0.0;
};

// The two observation rows of one point (TR2FGK): l1, l2 and AK(2, 6).
using TR2_Zeilen = TR_Zeilen<2, 6>;

class Transformation_2D {
public:
    // Start (type 4, 5, 6) or restart with the solved values (type −1).
    int32_t TR2INI(int32_t Typ, std::span<const Parametervorgabe> Liste);
    // Adds one Passpunkt with the weights PX, PY of its two coordinates.
    int32_t TR2AVA(double XS, double YS, double XT, double YT, double PX, double PY);
    // Solves and keeps the new parameters.
    TR2_Loesung TR2LOE();
    // Modus 1 forward, 2 forward without translation, 3 inverse, 4 inverse without
    // translation; XT, YT are written only with Fehlercode 0.
    int32_t TR2UMP(int32_t Modus, double X, double Y, double& XT, double& YT);
    // First-order effect of the last increments on a point; written only with 0.
    int32_t TR2EDU(double X, double Y, double& DX, double& DY);
    // Analyses one Passpunkt; Ergebnis is written with Fehlercode 0 and 16.
    int32_t TR2ANA(double XS, double YS, double XT, double YT, double PX, double PY,
                   TR2_Analyse& Ergebnis);

    const TR2_Zustand& Zustand() const { return z_; }

    // Builds the rows of one point at the current parameters, reduced as the adjustment
    // in progress is (see transformation_gemeinsam.h).
    TR2_Zeilen TR2FGK(double XS, double YS, double XT, double YT) const;

private:
    // The rows of a point, reduced to the first Passpunkt or as given.
    TR2_Zeilen Zeilen(double XS, double YS, double XT, double YT, bool reduziert) const;
    // Sets the parameters and the sines and cosines of their rotations.
    void Parameter_setzen(const std::array<double, 6>& p);

    TR2_Zustand z_;
    Ausgleichung kern_;
};

// Applies a caller-given parameter set (tx, ty, r1, r2, m1, m2): Modus 1 forward,
// 2 forward without translation; other Modus → 14. XT, YT written only with 0.
int32_t TRFUMP(int32_t Modus, const std::array<double, 6>& Parameter, double X, double Y,
               double& XT, double& YT);

} // namespace dorvalix
