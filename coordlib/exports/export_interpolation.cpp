// Exports of the trend fits and the distance-kernel interpolation.
//
// The fits and builds copy the caller's input arrays first, so an output may
// share storage with an input; the evaluators write their result only after
// the sum is complete and need no copy (they run once per point, O(N)).
#include "dorvalix.h"

#include "interpolation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace {

// Fehlercode of a fit or build that cannot start (null argument, bad N).
constexpr int32_t Aufruf_unzulaessig = 1;

// Compares the pointers with null and reads nothing through them. In the callers' || chains this
// test therefore has to stand before the first read of *N.
bool alle(std::initializer_list<const void*> zeiger)
{
    return std::ranges::none_of(zeiger, [](const void* p) { return p == nullptr; });
}

std::vector<double> Kopie(const double* a, int32_t n)
{
    // A negative n gives an empty vector instead of a range whose end lies before its start; n = 3
    // copies a[0] to a[2].
    return std::vector<double>(a, a + std::max(n, 0));
}

// n values plus `zusaetzlich` trend coefficients, counted in 64 bits.
std::span<const double> Feld(const double* a, int32_t n, std::size_t zusaetzlich = 0)
{
    // The view copies nothing and cannot check the length, so the caller's array must really hold
    // this many values: n = 5 with 3 trend coefficients gives a span of 8. A negative n counts as
    // 0 and leaves only the coefficients.
    return {a, static_cast<std::size_t>(std::max(n, 0)) + zusaetzlich};
}

// Overload for the coefficient arrays of the builds; through this view the core writes straight
// into the caller's memory.
std::span<double> Feld(double* a, std::size_t n)
{
    return {a, n};
}

// Writes a fit's results only on success, from the routine's own copies.
template <std::size_t U>
void Trend_zurueckgeben(const std::array<double, U>& p, const std::array<double, U>& sp, double s0,
                        int32_t code, double* P, double* SP, double* S0, int32_t* Fehlercode)
{
    // With any other code P, SP and S0 keep what the caller had in them. On success P and SP each
    // receive U values, 2 from TRGLOE and 3 from TRSLOE, so both must have that much room.
    if (code == 0) {
        std::copy(p.begin(), p.end(), P);
        std::copy(sp.begin(), sp.end(), SP);
        *S0 = s0;
    }
    *Fehlercode = code;
}

// Entry of a build, before any input is copied: false, with Fehlercode 1 where it can be
// written, when an argument is missing or N is below Mindestzahl or too large for the
// N×N work matrix.
bool Bau_zulassen(const int32_t* N, int32_t Mindestzahl, std::initializer_list<const void*> zeiger,
                  int32_t* Fehlercode)
{
    // Tested before all else, because every other refusal is reported through this pointer.
    if (Fehlercode == nullptr)
        return false;
    // The order matters: N and the arrays are tested for null before *N is read, and the size test
    // runs only for an N that reaches Mindestzahl. With Mindestzahl 3, N = 2 is refused here while
    // N = 3 goes on to the size test.
    if (N == nullptr || !alle(zeiger) || *N < Mindestzahl || !dorvalix::Abstandsmatrix_Groesse_zulaessig(*N)) {
        *Fehlercode = Aufruf_unzulaessig;
        return false;
    }
    return true;
}

// The work matrix the caller promises: N·N floats.
std::span<float> Matrix(float* M, int32_t n)
{
    // Widened before the product is taken: n = 50000 needs 2,500,000,000 floats, more than an
    // int32_t can count. A negative n would become a huge length here, so Bau_zulassen has to
    // accept n first.
    const auto k = static_cast<std::size_t>(n);
    return {M, k * k};
}

}  // namespace

extern "C" void TRGLOE(const int32_t* N, const double* X, const double* F, double* P, double* SP, double* S0,
                       int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    // N = 0 passes this test and is left to the core to judge; just a negative count is refused
    // here.
    if (!alle({N, X, F, P, SP, S0}) || *N < 0) {
        *Fehlercode = Aufruf_unzulaessig;
        return;
    }
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto f = Kopie(F, n);
    // The core fills these locals, and Trend_zurueckgeben decides by the code whether they reach
    // the caller.
    std::array<double, 2> p{}, sp{};
    double s0 = 0.0;
    int32_t code = 0;
    dorvalix::TRGLOE(n, x, f, p, sp, s0, code);
    Trend_zurueckgeben(p, sp, s0, code, P, SP, S0, Fehlercode);
}

extern "C" void TRGPUN(const double* X, double* F, const double* P)
{
    // The signature has no Fehlercode, so a missing argument ends the call silently and F keeps
    // its old value.
    if (!alle({X, F, P}))
        return;
    // Length 2 matches what the TRGLOE export writes, so its P can be passed on unchanged.
    dorvalix::TRGPUN(*X, *F, Feld(P, 2));
}

extern "C" void TRSLOE(const int32_t* N, const double* X, const double* Y, const double* F, double* P,
                       double* SP, double* S0, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({N, X, Y, F, P, SP, S0}) || *N < 0) {
        *Fehlercode = Aufruf_unzulaessig;
        return;
    }
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto y = Kopie(Y, n);
    const auto f = Kopie(F, n);
    // One coefficient more than in TRGLOE, as the fit now runs over two coordinates; P and SP of
    // the caller need 3 places each.
    std::array<double, 3> p{}, sp{};
    double s0 = 0.0;
    int32_t code = 0;
    dorvalix::TRSLOE(n, x, y, f, p, sp, s0, code);
    Trend_zurueckgeben(p, sp, s0, code, P, SP, S0, Fehlercode);
}

extern "C" void TRSPUN(const double* X, const double* Y, double* F, const double* P)
{
    if (!alle({X, Y, F, P}))
        return;
    // Takes the 3 coefficients in the order in which the TRSLOE export stored them.
    dorvalix::TRSPUN(*X, *Y, *F, Feld(P, 3));
}

extern "C" void MQ2IN1(const int32_t* N, const double* X, const double* Y, const double* F, double* C,
                       float* M, int32_t* Fehlercode)
{
    // After a refusal Fehlercode is already set where that was possible; otherwise the core sets
    // it below. Unlike the trend fits, C and M are handed to the core directly, so this function
    // does not hold them back on a failure.
    if (!Bau_zulassen(N, 3, {X, Y, F, C, M}, Fehlercode))
        return;
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto y = Kopie(Y, n);
    const auto f = Kopie(F, n);
    // N weights plus 3 trend coefficients: N = 10 needs 13 doubles in C and 100 floats in M.
    const std::size_t nc = static_cast<std::size_t>(n) + 3;
    dorvalix::MQ2IN1(n, x, y, f, Feld(C, nc), Matrix(M, n), *Fehlercode);
}

extern "C" void MQ2IN2(const int32_t* N, const double* X, const double* Y, const double* F1, const double* F2,
                       double* C1, double* C2, float* M, int32_t* Fehlercode)
{
    // Both value sets belong to the same points and share one matrix M, so a second value set
    // needs a second C array but no further matrix.
    if (!Bau_zulassen(N, 3, {X, Y, F1, F2, C1, C2, M}, Fehlercode))
        return;
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto y = Kopie(Y, n);
    const auto f1 = Kopie(F1, n);
    const auto f2 = Kopie(F2, n);
    const std::size_t nc = static_cast<std::size_t>(n) + 3;
    dorvalix::MQ2IN2(n, x, y, f1, f2, Feld(C1, nc), Feld(C2, nc), Matrix(M, n), *Fehlercode);
}

extern "C" void MQ2IN3(const int32_t* N, const double* X, const double* Y, const double* F1, const double* F2,
                       const double* F3, double* C1, double* C2, double* C3, float* M, int32_t* Fehlercode)
{
    if (!Bau_zulassen(N, 3, {X, Y, F1, F2, F3, C1, C2, C3, M}, Fehlercode))
        return;
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto y = Kopie(Y, n);
    const auto f1 = Kopie(F1, n);
    const auto f2 = Kopie(F2, n);
    const auto f3 = Kopie(F3, n);
    const std::size_t nc = static_cast<std::size_t>(n) + 3;
    dorvalix::MQ2IN3(n, x, y, f1, f2, f3, Feld(C1, nc), Feld(C2, nc), Feld(C3, nc), Matrix(M, n),
                     *Fehlercode);
}

extern "C" void MQ3IN3(const int32_t* N, const double* X, const double* Y, const double* Z, const double* F1,
                       const double* F2, const double* F3, double* C1, double* C2, double* C3, float* M,
                       int32_t* Fehlercode)
{
    // The third coordinate brings a fourth trend coefficient. The minimum count therefore rises
    // from 3 to 4, in step with the N + 4 length of the C arrays below.
    if (!Bau_zulassen(N, 4, {X, Y, Z, F1, F2, F3, C1, C2, C3, M}, Fehlercode))
        return;
    const int32_t n = *N;
    const auto x = Kopie(X, n);
    const auto y = Kopie(Y, n);
    const auto z = Kopie(Z, n);
    const auto f1 = Kopie(F1, n);
    const auto f2 = Kopie(F2, n);
    const auto f3 = Kopie(F3, n);
    const std::size_t nc = static_cast<std::size_t>(n) + 4;
    dorvalix::MQ3IN3(n, x, y, z, f1, f2, f3, Feld(C1, nc), Feld(C2, nc), Feld(C3, nc), Matrix(M, n),
                     *Fehlercode);
}

extern "C" void MQ2PU1(const int32_t* N, const double* X, const double* Y, const double* C, const double* XP,
                       const double* YP, double* FP)
{
    if (!alle({N, X, Y, C, XP, YP, FP}) || *N < 0)
        return;
    const int32_t n = *N;
    // The 3 must agree with the length used by the MQ2IN builds. With N = 0 the point fields are
    // empty and C still has its 3 trend coefficients.
    dorvalix::MQ2PU1(n, Feld(X, n), Feld(Y, n), Feld(C, n, 3), *XP, *YP, *FP);
}

extern "C" void MQ2PU2(const int32_t* N, const double* X, const double* Y, const double* C1, const double* C2,
                       const double* XP, const double* YP, double* FP1, double* FP2)
{
    if (!alle({N, X, Y, C1, C2, XP, YP, FP1, FP2}) || *N < 0)
        return;
    const int32_t n = *N;
    // Results are collected in locals, so FP1 and FP2 are written only after the core has finished
    // reading its inputs.
    double f1 = 0.0, f2 = 0.0;
    dorvalix::MQ2PU2(n, Feld(X, n), Feld(Y, n), Feld(C1, n, 3), Feld(C2, n, 3), *XP, *YP, f1, f2);
    *FP1 = f1;
    *FP2 = f2;
}

extern "C" void MQ2PU3(const int32_t* N, const double* X, const double* Y, const double* C1, const double* C2,
                       const double* C3, const double* XP, const double* YP, double* FP1, double* FP2,
                       double* FP3)
{
    if (!alle({N, X, Y, C1, C2, C3, XP, YP, FP1, FP2, FP3}) || *N < 0)
        return;
    const int32_t n = *N;
    double f1 = 0.0, f2 = 0.0, f3 = 0.0;
    dorvalix::MQ2PU3(n, Feld(X, n), Feld(Y, n), Feld(C1, n, 3), Feld(C2, n, 3), Feld(C3, n, 3), *XP, *YP, f1,
                     f2, f3);
    *FP1 = f1;
    *FP2 = f2;
    *FP3 = f3;
}

extern "C" void MQ3PU3(const int32_t* N, const double* X, const double* Y, const double* Z, const double* C1,
                       const double* C2, const double* C3, const double* XP, const double* YP, const double* ZP,
                       double* FP1, double* FP2, double* FP3)
{
    if (!alle({N, X, Y, Z, C1, C2, C3, XP, YP, ZP, FP1, FP2, FP3}) || *N < 0)
        return;
    const int32_t n = *N;
    double f1 = 0.0, f2 = 0.0, f3 = 0.0;
    // The C arrays are viewed with N + 4 values, matching MQ3IN3; arrays built by the MQ2 routines
    // are one value too short for this call.
    dorvalix::MQ3PU3(n, Feld(X, n), Feld(Y, n), Feld(Z, n), Feld(C1, n, 4), Feld(C2, n, 4), Feld(C3, n, 4),
                     *XP, *YP, *ZP, f1, f2, f3);
    *FP1 = f1;
    *FP2 = f2;
    *FP3 = f3;
}
