// interpolation.h -- trend fits and distance-kernel interpolation of dorvalix.
//
// Trend fits: least-squares line F = P1 + P2·X, plane F = P1 + P2·X + P3·Y and
// linear 3D trend F = P1 + P2·X + P3·Y + P4·Z through N points, with the
// standard deviations of the coefficients and sigma0, each fit on its own
// least-squares kernel (ausgleichung.h). The coordinates and values are reduced
// to those of the first point before the normal equations are formed, so a fit that can be solved is
// solved to full accuracy at any coordinate size (local, Gauss-Krüger, UTM with
// the zone) and any extent down to a metre, while points that cannot carry the
// trend (on one line for a plane) stay singular at any size. The constant column
// carries 1.0e6 in place of 1; P1 and SP1 are returned at the caller's origin
// and multiplied back. sigma0 S0 = √(vᵀv/(N − unknowns)) is taken from the
// residuals of the solved coefficients (0 when N <= unknowns): the kernel's
// lᵀl − bᵀx cancels most digits of values of some 100 m.
//
// Distance-kernel interpolation: F(P) = Σ c_i·|P − P_i| + trend(P), a surface
// through N data points (a plane trend in 2D, the linear trend in 3D). The
// weights c_i solve the N×N system of the point distances, held in single
// precision (4·N² bytes of the caller's work array) and solved by Gaussian
// elimination with partial pivoting; the right-hand sides stay double. Values
// at the data points are reproduced to single-precision level. Build O(N³),
// evaluation O(N).
//
// Units: coordinates and values in the caller's units (metres in practice);
// distances Euclidean in the same units.
//
// Arrays are the caller's, 1-based in these comments (element 1 = span[0]):
//   P, SP      trend coefficients (constant, X, Y, Z) and their standard deviations;
//   C          `Interpolationskoeffizienten`, N + 3 values in 2D, N + 4 in 3D:
//              C(1..N) distance weights, then the trend (constant, X, Y[, Z]);
//   M          `Abstandsmatrix`, work array of N·N floats, column-major
//              (element (i, j) at (j − 1)·N + i), destroyed by the build.
// The data points X, Y (Z) and N must be passed unchanged to every evaluation.
//
// `Fehlercode` of the fits: 0 solved; 1 the kernel refused (fewer points than
// unknowns, singular normal equations) and nothing is written.
// `Fehlercode` of the builds: 0 built; 1 N < 3 (3D: N < 4) or N too large for
// an N×N work array in the address space, nothing written; 2 a trend fit
// failed (the trends that succeeded are written); 3 the distance system is
// singular (zero pivot column).
// The evaluators have no code and no checks: X, Y (Z) must hold N values, C
// N + 3 (N + 4).
#ifndef DORVALIX_INTERPOLATION_H
#define DORVALIX_INTERPOLATION_H

#include <cstdint>
#include <span>

namespace dorvalix {

// Factor of the constant column of the trend fits (see above).
inline constexpr double Trend_Konstantenfaktor = 1.0e6;

// Largest N of a build: N·N floats must fit in one object of the address space.
bool Abstandsmatrix_Groesse_zulaessig(std::int64_t N);

// ---- Trend fits -------------------------------------------------------------------

// Straight line: P(1..2), SP(1..2), S0 = √(vᵀv/(N − 2)) for N > 2 else 0.
void TRGLOE(std::int32_t N, std::span<const double> X, std::span<const double> F,
            std::span<double> P, std::span<double> SP, double& S0, std::int32_t& Fehlercode);
// F := P1 + P2·X. Point, result, coefficients.
void TRGPUN(double X, double& F, std::span<const double> P);

// Plane: P(1..3), SP(1..3), S0 = √(vᵀv/(N − 3)) for N > 3 else 0.
void TRSLOE(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F, std::span<double> P, std::span<double> SP, double& S0,
            std::int32_t& Fehlercode);
// F := P1 + P2·X + P3·Y.
void TRSPUN(double X, double Y, double& F, std::span<const double> P);

// Linear 3D trend: P(1..4), SP(1..4), S0 = √(vᵀv/(N − 4)) for N > 4 else 0.
void TRKLOE(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> F, std::span<double> P,
            std::span<double> SP, double& S0, std::int32_t& Fehlercode);
// F := P1 + P2·X + P3·Y + P4·Z.
void TRKPUN(double X, double Y, double Z, double& F, std::span<const double> P);

// Observation rows of one point for the kernel: misclosure −F, NK columns
// 1..NK, coefficients (1.0e6, X[, Y[, Z]]); Spalten and Koeffizienten hold NK values.
void TRGFGK(double X, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten);
void TRSFGK(double X, double Y, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten);
void TRKFGK(double X, double Y, double Z, double F, double& Widerspruch, std::int32_t& NK,
            std::span<std::int32_t> Spalten, std::span<double> Koeffizienten);

// ---- Distance-kernel interpolation: builds ----------------------------------------

void MQ2IN1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F, std::span<double> C, std::span<float> M,
            std::int32_t& Fehlercode);
void MQ2IN2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F1, std::span<const double> F2, std::span<double> C1,
            std::span<double> C2, std::span<float> M, std::int32_t& Fehlercode);
void MQ2IN3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F1, std::span<const double> F2, std::span<const double> F3,
            std::span<double> C1, std::span<double> C2, std::span<double> C3, std::span<float> M,
            std::int32_t& Fehlercode);
void MQ3IN3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> F1, std::span<const double> F2,
            std::span<const double> F3, std::span<double> C1, std::span<double> C2,
            std::span<double> C3, std::span<float> M, std::int32_t& Fehlercode);

// Distance matrices: M(i, i) := 0, M(i, j) := M(j, i) := distance rounded to float.
void MQ2MAT(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<float> M);
void MQ3MAT(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<float> M);

// Solve M·c = B in place for one, two or three right-hand sides (B(1..N) each):
// status 0, or 1 when a pivot column is zero from the diagonal down.
void MQ2KO1(std::int32_t N, std::span<float> M, std::span<double> B, std::int32_t& status);
void MQ2KO2(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::int32_t& status);
void MQ2KO3(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::span<double> B3, std::int32_t& status);
void MQ3KO3(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::span<double> B3, std::int32_t& status);

// ---- Distance-kernel interpolation: evaluation ------------------------------------

// Distance sums alone, without the trend: F := Σ C(i)·|P − P_i| in point order.
void MQ2VE1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C, double XP, double YP, double& F);
void MQ2VE2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, double XP, double YP,
            double& F1, double& F2);
void MQ2VE3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, std::span<const double> C3,
            double XP, double YP, double& F1, double& F2, double& F3);
void MQ3VE3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> C1, std::span<const double> C2,
            std::span<const double> C3, double XP, double YP, double ZP, double& F1, double& F2,
            double& F3);

// Distance sum plus trend: the value of the surface at (XP, YP[, ZP]).
void MQ2PU1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C, double XP, double YP, double& FP);
void MQ2PU2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, double XP, double YP,
            double& FP1, double& FP2);
void MQ2PU3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, std::span<const double> C3,
            double XP, double YP, double& FP1, double& FP2, double& FP3);
void MQ3PU3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> C1, std::span<const double> C2,
            std::span<const double> C3, double XP, double YP, double ZP, double& FP1,
            double& FP2, double& FP3);

}  // namespace dorvalix

#endif
