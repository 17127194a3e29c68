// Figures of the distance-kernel interpolation: build for N = 2000 points and
// 1 000 000 evaluations, with the build measured against a plain unblocked
// single-precision LU solve (partial pivoting, right-looking, column-major)
// of the same distance matrix as the floor.
#include "dorvalix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point a, Uhr::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The floor: textbook LU with partial pivoting on a column-major float matrix,
// whole-row exchanges, multipliers stored below the diagonal, then forward and
// back substitution in float.
void LU_loesen(int n, std::vector<float>& A, std::vector<float>& b)
{
    const auto N = static_cast<std::size_t>(n);
    std::vector<std::size_t> piv(N);
    // On entry to step j the columns left of j are finished. A distance matrix has zeros on its
    // diagonal, so even the first step needs an exchange: for {0, 5; 5, 0} and b = {10, 20} the
    // rows swap, b becomes {20, 10}, and the solution is {4, 2}.
    for (std::size_t j = 0; j < N; ++j) {
        float* cj = &A[j * N];
        std::size_t p = j;
        for (std::size_t i = j + 1; i < N; ++i)
            if (std::abs(cj[i]) > std::abs(cj[p]))
                p = i;
        piv[j] = p;
        // The exchange runs over all columns, the stored multipliers included, which is why b can
        // take all exchanges in one go before the forward substitution.
        if (p != j)
            for (std::size_t k = 0; k < N; ++k)
                std::swap(A[k * N + j], A[k * N + p]);
        const float r = 1.0f / cj[j];
        for (std::size_t i = j + 1; i < N; ++i)
            cj[i] *= r;
        // Updates the remaining columns one after another, so that the inner loop walks contiguous
        // memory.
        for (std::size_t k = j + 1; k < N; ++k) {
            float* ck = &A[k * N];
            const float u = ck[j];
            for (std::size_t i = j + 1; i < N; ++i)
                ck[i] -= cj[i] * u;
        }
    }
    // The exchanges must be replayed in the order of the elimination, since later ones act on rows
    // already moved.
    for (std::size_t j = 0; j < N; ++j)
        std::swap(b[j], b[piv[j]]);
    // L has an implied unit diagonal, so this pass needs no division.
    for (std::size_t j = 0; j < N; ++j)
        for (std::size_t i = j + 1; i < N; ++i)
            b[i] -= A[j * N + i] * b[j];
    // The test comes before the decrement, so the unsigned index runs from N - 1 down to 0 without
    // wrapping.
    for (std::size_t j = N; j-- > 0;) {
        b[j] /= A[j * N + j];
        for (std::size_t i = 0; i < j; ++i)
            b[i] -= A[j * N + i] * b[j];
    }
}

}  // namespace

int main()
{
    const int32_t N = 2000;
    const int Auswertungen = 1000000;
    const int Wiederholungen = 3;
    const auto n = static_cast<std::size_t>(N);

    // Undulation-like values over a 30 km square at Gauss-Krüger size.
    std::mt19937_64 g(2026);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> X(n), Y(n), F(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = u(g), y = u(g);
        X[i] = 3500000 + 30000 * x;
        Y[i] = 5500000 + 30000 * y;
        F[i] = 47.0 + 0.8 * x - 0.3 * y + 0.2 * std::sin(6 * x) * std::cos(5 * y);
    }

    // The last three elements hold the trend, constant, X and Y factor, as the residuals below
    // read them.
    std::vector<double> C(n + 3);
    std::vector<float> M(n * n);
    double Bau = 1e300;
    int32_t code = -1;
    for (int w = 0; w < Wiederholungen; ++w) {
        const auto a = Uhr::now();
        MQ2IN1(&N, X.data(), Y.data(), F.data(), C.data(), M.data(), &code);
        Bau = std::min(Bau, Sekunden(a, Uhr::now()));
    }
    if (code != 0) {
        std::printf("MQ2IN1 failed with Fehlercode %d\n", code);
        return 1;
    }

    // The same single-precision distance matrix and residuals for the floor.
    std::vector<float> D(n * n);
    // The differences are taken in double and only the distance is narrowed: near 5500000 a float
    // has steps of 0.5 m.
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i)
            D[j * n + i] = static_cast<float>(std::sqrt((Y[j] - Y[i]) * (Y[j] - Y[i]) + (X[j] - X[i]) * (X[j] - X[i])));
    std::vector<float> r(n);
    for (std::size_t i = 0; i < n; ++i)
        r[i] = static_cast<float>(F[i] - (C[n] + C[n + 1] * X[i] + C[n + 2] * Y[i]));
    double LU = 1e300;
    for (int w = 0; w < Wiederholungen; ++w) {
        // LU_loesen overwrites matrix and right-hand side, so each run gets fresh copies, made
        // before the clock starts.
        std::vector<float> A = D, b = r;
        const auto a = Uhr::now();
        LU_loesen(N, A, b);
        LU = std::min(LU, Sekunden(a, Uhr::now()));
    }

    // Evaluates at the data points themselves, where an interpolation should return the given
    // values; the largest deviation is printed, not judged.
    double Abweichung = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double FP = 0;
        MQ2PU1(&N, X.data(), Y.data(), C.data(), &X[k], &Y[k], &FP);
        Abweichung = std::max(Abweichung, std::abs(FP - F[k]));
    }

    // The points are drawn beforehand to keep the random generator out of the measured time.
    std::vector<double> XP(Auswertungen), YP(Auswertungen);
    for (int k = 0; k < Auswertungen; ++k) {
        XP[k] = 3500000 + 30000 * u(g);
        YP[k] = 5500000 + 30000 * u(g);
    }
    // The sum puts every result to use, and its mean is printed at the end.
    double Summe = 0;
    const auto a = Uhr::now();
    for (int k = 0; k < Auswertungen; ++k) {
        double FP = 0;
        MQ2PU1(&N, X.data(), Y.data(), C.data(), &XP[k], &YP[k], &FP);
        Summe += FP;
    }
    const double Auswertung = Sekunden(a, Uhr::now());

    std::printf("distance-kernel interpolation, N = %d (best of %d)\n", N, Wiederholungen);
    std::printf("  MQ2IN1 build (trend, matrix, solve): %8.1f ms\n", 1e3 * Bau);
    std::printf("  plain float LU solve, same matrix:  %8.1f ms\n", 1e3 * LU);
    std::printf("  ratio build / LU:                   %8.2f\n", Bau / LU);
    std::printf("  largest |F - value| at the data:    %8.2e m\n", Abweichung);
    // A term is one of the N data points: 2 s for the million evaluations would give 2000 ns per
    // point and 1 ns per term.
    std::printf("  MQ2PU1 x %d:                   %8.3f s  (%.1f ns per point, %.2f ns per term)\n",
                Auswertungen, Auswertung, 1e9 * Auswertung / Auswertungen,
                1e9 * Auswertung / Auswertungen / N);
    std::printf("  (mean value %.4f)\n", Summe / Auswertungen);
    return 0;
}
