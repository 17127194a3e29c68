// transformation_3d.h -- seven-parameter spatial similarity estimated by least squares.
//
// Model: (XT, YT, ZT) = (tx, ty, tz) + m·R·(X, Y, Z) with R = Rz(rz)·Ry(ry)·Rx(rx),
// the elementary rotations turning counter-clockwise about the X, Y and Z axes
// (rotations in radians, m a plain factor, lengths in the units of the coordinates).
// Inside the adjustment the three rotations and the scale are counted in units of
// 1e-6 (micro-radians, parts per million) so that all columns of the normal matrix
// have similar size; every value at the interface is in radians and plain factors.
// The derivative by ry is taken in a form without division by cos(ry), so the fit
// stays defined at ry = ±90°. The caller iterates by restarting (TR3INI type −1).
// Each instance owns its own least-squares kernel. With all three translations unknown
// the Passpunkte are reduced to the first of them (see transformation_gemeinsam.h), so
// geocentric or grid coordinates of a network from a kilometre down to a metre across
// are solved to their rounding, and the translations are given back at the origin.
//
// Every routine returns its Fehlercode; error states are sticky as in the plane
// transformation (state word 50 + code until the next start of type 1).
#pragma once

#include "transformation_gemeinsam.h"

#include <array>
#include <cstdint>
#include <span>

namespace dorvalix {

// Rotation matrix R = Rz·Ry·Rx, row by row, with the sines and cosines it was built from.
struct Drehmatrix {
    std::array<double, 9> R{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    double sx = 0.0, cx = 1.0, sy = 0.0, cy = 1.0, sz = 0.0, cz = 1.0;

    // Element in row i, column j (1-based, as Rij is written).
    double operator()(int i, int j) const { return R[static_cast<std::size_t>(3 * (i - 1) + (j - 1))]; }
};

Drehmatrix Baue_Drehmatrix(double rx, double ry, double rz);

// Parameter, Zuschlaege: tx, ty, tz, rx, ry, rz, m (radians and plain scale units).
struct TR3_Zustand : TR_Zustand<7> {
    Drehmatrix R; // always the matrix of the stored rotations
};

// What TR3LOE hands back; a field left empty was not written on that path.
using TR3_Loesung = TR_Loesung<7>;

// Analysis of one Passpunkt, per coordinate.
using TR3_Analyse = TR_Analyse<3>;

// The three observation rows of one point at the current parameters (TR3FGK).
using TR3_Zeilen = TR_Zeilen<3, 7>;

class Transformation_3D {
public:
    // Start (type 1) or restart with the solved values (type −1). Kinds 0..2 only.
    int32_t TR3INI(int32_t Typ, std::span<const Parametervorgabe> Liste);
    int32_t TR3AVA(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                   const std::array<double, 3>& Gewichte);
    TR3_Loesung TR3LOE();
    // Modus 1 with translation, 2 without; the result is written only with 0.
    int32_t TR3UMP(int32_t Modus, const std::array<double, 3>& Punkt, std::array<double, 3>& Ergebnis);
    int32_t TR3EDU(const std::array<double, 3>& Punkt, std::array<double, 3>& Wirkung);
    // Ergebnis is written with Fehlercode 0 and 16.
    int32_t TR3ANA(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                   const std::array<double, 3>& Gewichte, TR3_Analyse& Ergebnis);

    const TR3_Zustand& Zustand() const { return z_; }

    // Builds the rows of one point at the current parameters, reduced as the adjustment
    // in progress is (see transformation_gemeinsam.h).
    TR3_Zeilen TR3FGK(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel) const;

private:
    // The rows at coordinates as given, with the translation t.
    TR3_Zeilen Zeilen(const std::array<double, 3>& Quelle, const std::array<double, 3>& Ziel,
                      const std::array<double, 3>& t) const;

    TR3_Zustand z_;
    Ausgleichung kern_;
};

// Applies a caller-given set (tx, ty, tz, rx, ry, rz, m): Modus 1 with translation,
// 2 without; other Modus → 14. The result is written only with 0.
int32_t TRRUMP(int32_t Modus, const std::array<double, 7>& Parameter, const std::array<double, 3>& Punkt,
               std::array<double, 3>& Ergebnis);

// East, north and up components of the difference vector D at the geocentric point P,
// with a spherical latitude (atan of Z over the distance from the axis), not the
// ellipsoidal one. At the origin φ = λ = 0; on the Z axis λ = 0.
std::array<double, 3> TR3HOR(const std::array<double, 3>& P, const std::array<double, 3>& D);

} // namespace dorvalix
