// interpolation.cpp -- distance-kernel interpolation (see interpolation.h).
#include "interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvalix {

namespace {

// Index of element (i, j), 1-based, of the column-major N×N matrix; 64-bit,
// since (j − 1)·N + i leaves 32 bits for N > 46 340.
inline std::size_t Mij(std::size_t N, std::size_t i, std::size_t j)
{
    // For N = 3 the element (2, 3) lands at 2 · 3 + 1 = 7. Both indices must start at 1: with i =
    // 0 the result would point into the column before.
    return (j - 1) * N + (i - 1);
}

// Gaussian elimination with partial pivoting of the single-precision matrix
// for K right-hand sides: unit upper triangle in the rows, the eliminated
// column values kept below the diagonal and never read again. The row updates
// of the matrix are single precision; every right-hand-side update is formed
// in double from the single-precision factors.
template <std::size_t K>
void Abstandssystem_loesen(std::int32_t N, std::span<float> M, std::array<std::span<double>, K> B,
                           std::int32_t& status)
{
    // 0-based inside: row i, column j of the text above are i + 1, j + 1.
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    // M must hold at least N·N values and each B at least N. Nothing is checked here, so a direct
    // caller vouches for the sizes. M is consumed by the elimination and has to be filled again
    // before another solve. N <= 0 leaves everything untouched and reports status 0.
    float* const A = M.data();
    auto Spalte = [A, n](std::size_t j) { return A + j * n; };

    // Example with the points (0,0), (3,0), (0,4): the first column is (0, 3, 4), so row 2 is the
    // pivot row and becomes (1, 1.25, 0) after division by 4. Row 1 turns from (3, 0, 5) into
    // -3.75 and 5 right of the pivot column. A distance matrix has a zero diagonal, so the first
    // step cannot do without a row exchange.
    for (std::size_t j = 0; j < n; ++j) {
        float* const Spalte_j = Spalte(j);

        // The first of equal maxima wins. A NaN column never beats 0 and so
        // counts as singular, rather than spreading NaN into the weights.
        std::size_t p = j;
        float groesste = std::abs(Spalte_j[j]);
        for (std::size_t i = j + 1; i < n; ++i) {
            const float a = std::abs(Spalte_j[i]);
            if (a > groesste) {
                groesste = a;
                p = i;
            }
        }
        // Just an exact zero or a NaN stops the solve; a tiny pivot is still divided by. After
        // status 1 both M and B are left half eliminated and hold no usable result. A single point
        // ends here too, because its 1×1 matrix is 0.
        if (!(groesste > 0.0f)) {
            status = 1;
            return;
        }

        // Taken before the exchange, because the loop below overwrites this element when it
        // reaches k = j.
        const float pivot = Spalte_j[p];
        // Starts at column j, not 0: the columns to the left hold old factors that later steps do
        // not need, so they need not follow the exchange. Dividing the row by the pivot puts 1 on
        // the diagonal, which is why the back substitution has no division.
        for (std::size_t k = j; k < n; ++k) {
            float* const Spalte_k = Spalte(k);
            if (p != j)
                std::swap(Spalte_k[j], Spalte_k[p]);
            Spalte_k[j] /= pivot;
        }
        // The right-hand sides go through the same exchange and division as the matrix row,
        // otherwise equation and value would no longer belong together.
        for (auto& b : B) {
            if (p != j)
                std::swap(b[j], b[p]);
            b[j] /= static_cast<double>(pivot);
        }

        for (std::size_t k = j + 1; k < n; ++k) {
            // The no-alias promise holds because k > j, so the two pointers name different
            // columns. It lets the compiler vectorize the inner loop without reloading the factors
            // after each store.
            float* __restrict__ const Spalte_k = Spalte(k);
            const float* __restrict__ const Faktoren = Spalte_j;
            const float mjk = Spalte_k[j];
            for (std::size_t i = j + 1; i < n; ++i)
                Spalte_k[i] -= Faktoren[i] * mjk;
        }
        // The factors below the diagonal of column j are still intact here, since the matrix
        // update wrote to columns k > j only. All K right-hand sides share this one elimination,
        // so a further quantity costs no second pass over the matrix.
        for (auto& b : B) {
            const double bj = b[j];
            for (std::size_t i = j + 1; i < n; ++i)
                b[i] -= bj * static_cast<double>(Spalte_j[i]);
        }
    }

    // Back substitution on the unit upper triangle, each sum taken from the
    // last column downwards.
    for (std::size_t r = n > 0 ? n - 1 : 0; r-- > 0;) {
        std::array<double, K> summe{};
        for (std::size_t k = n - 1; k > r; --k) {
            const double mrk = static_cast<double>(Spalte(k)[r]);
            for (std::size_t q = 0; q < K; ++q)
                summe[q] += mrk * B[q][k];
        }
        for (std::size_t q = 0; q < K; ++q)
            B[q][r] -= summe[q];
    }
    status = 0;
}

// Checks shared by every build: enough points for the trend, a matrix that
// fits the address space, and arrays that hold what the count promises.
bool Bau_zulaessig(std::int32_t N, std::int32_t Mindestzahl, std::size_t Trendlaenge,
                   std::initializer_list<std::span<const double>> Daten,
                   std::initializer_list<std::span<double>> Koeffizienten, std::span<float> M)
{
    // This has to come first: it rules out negative counts before the cast to an unsigned type,
    // and it bounds n * n so that the product in the last test cannot overflow.
    if (N < Mindestzahl || !Abstandsmatrix_Groesse_zulaessig(N))
        return false;
    const auto n = static_cast<std::size_t>(N);
    for (const auto& d : Daten)
        if (d.size() < n)
            return false;
    for (const auto& c : Koeffizienten)
        if (c.size() < n + Trendlaenge)
            return false;
    return M.size() >= n * n;
}

// The 2D builds of K quantities.
template <std::size_t K>
void MQ2_bauen(std::int32_t N, std::span<const double> X, std::span<const double> Y,
               std::array<std::span<const double>, K> F, std::array<std::span<double>, K> C,
               std::span<float> M, std::int32_t& Fehlercode)
{
    // The coefficient list stays empty because an array of K spans does not convert to an
    // initializer list; the loop below checks F and C instead. Its size tests are reached only
    // while the flag is true, so a negative N is never cast.
    bool zulaessig = Bau_zulaessig(N, 3, 3, {X, Y}, {}, M);
    for (std::size_t q = 0; q < K; ++q)
        zulaessig = zulaessig && F[q].size() >= static_cast<std::size_t>(N) &&
                    C[q].size() >= static_cast<std::size_t>(N) + 3;
    if (!zulaessig) {
        Fehlercode = 1;
        return;
    }
    const auto n = static_cast<std::size_t>(N);

    // Every trend first; the build goes on only when all of them are solved.
    bool Trends_geloest = true;
    // Each C holds N kernel weights followed by 3 trend coefficients, hence the subspan at n. SP
    // and S0 are required by the call but not used afterwards. A failed trend does not end the
    // loop; the remaining ones are still attempted.
    for (std::size_t q = 0; q < K; ++q) {
        std::array<double, 3> SP{};
        double S0 = 0.0;
        std::int32_t code = 0;
        TRSLOE(N, X, Y, F[q], C[q].subspan(n, 3), SP, S0, code);
        Trends_geloest = Trends_geloest && code == 0;
    }
    if (!Trends_geloest) {
        Fehlercode = 2;
        return;
    }
    // The first N places of C now receive what the trend leaves over. They serve as right-hand
    // side and are overwritten by the weights in the solve, so no extra buffer is needed.
    for (std::size_t q = 0; q < K; ++q) {
        const auto Trend = C[q].subspan(n, 3);
        for (std::size_t i = 0; i < n; ++i) {
            double T = 0.0;
            TRSPUN(X[i], Y[i], T, Trend);
            C[q][i] = F[q][i] - T;
        }
    }
    // The matrix is filled only after the trends have succeeded, so M is unchanged when the build
    // ends with code 1 or 2.
    MQ2MAT(N, X, Y, M);
    std::array<std::span<double>, K> B;
    for (std::size_t q = 0; q < K; ++q)
        B[q] = C[q].first(n);
    std::int32_t status = 0;
    Abstandssystem_loesen<K>(N, M, B, status);
    // With code 3 the first N places of C hold partly eliminated residuals, not weights, while the
    // trend coefficients behind them stay as solved.
    Fehlercode = status == 0 ? 0 : 3;
}

// Distances of points first..first+m−1 (0-based) to the evaluation point, in
// blocks, so that the square roots run two at a time while every sum is
// still taken term by term in point order. Same IEEE operations as the plain
// loop, hence the same values.
constexpr std::size_t Abstandsblock = 256;

// d needs room for m values. With SSE2 the pairs go first and the plain loop takes what is left:
// for m = 5 the pairs 0-1 and 2-3, then point 4 alone. Without SSE2 the plain loop does all the
// work. The loads are unaligned, so a block may begin at any point.
inline void Abstaende_2D(const double* X, const double* Y, std::size_t m, double XP, double YP, double* d)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d xp = _mm_set1_pd(XP);
    const __m128d yp = _mm_set1_pd(YP);
    for (; i + 2 <= m; i += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(X + i), xp);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(Y + i), yp);
        _mm_storeu_pd(d + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy))));
    }
#endif
    for (; i < m; ++i) {
        const double dx = X[i] - XP;
        const double dy = Y[i] - YP;
        d[i] = std::sqrt(dx * dx + dy * dy);
    }
}

inline void Abstaende_3D(const double* X, const double* Y, const double* Z, std::size_t m, double XP, double YP,
                         double ZP, double* d)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d xp = _mm_set1_pd(XP);
    const __m128d yp = _mm_set1_pd(YP);
    const __m128d zp = _mm_set1_pd(ZP);
    for (; i + 2 <= m; i += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(X + i), xp);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(Y + i), yp);
        const __m128d dz = _mm_sub_pd(_mm_loadu_pd(Z + i), zp);
        // The squares are added in the same grouping as in the plain loop, x and y first and then
        // z; another grouping could change the last bit of the sum.
        const __m128d q = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
        _mm_storeu_pd(d + i, _mm_sqrt_pd(q));
    }
#endif
    for (; i < m; ++i) {
        const double dx = X[i] - XP;
        const double dy = Y[i] - YP;
        const double dz = Z[i] - ZP;
        d[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

// Σ_q C_q(i)·d(i) over all points for K quantities, in point order.
template <std::size_t K, typename Abstandsfunktion>
void Abstandssummen(std::int32_t N, Abstandsfunktion Abstaende, std::array<const double*, K> C,
                    std::array<double, K>& S)
{
    // Each distance is computed once and used for all K quantities. For N = 600 the blocks hold
    // 256, 256 and 88 points, so the buffer stays on the stack at a fixed size whatever N is.
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    std::array<double, Abstandsblock> d;
    S.fill(0.0);
    for (std::size_t erster = 0; erster < n; erster += Abstandsblock) {
        const std::size_t m = std::min(Abstandsblock, n - erster);
        Abstaende(erster, m, d.data());
        for (std::size_t q = 0; q < K; ++q) {
            // The running sum is carried over from the block before instead of adding up block
            // totals. This keeps the rounding that of one uninterrupted loop.
            double s = S[q];
            const double* c = C[q] + erster;
            for (std::size_t i = 0; i < m; ++i)
                s += c[i] * d[i];
            S[q] = s;
        }
    }
}

}  // namespace

bool Abstandsmatrix_Groesse_zulaessig(std::int64_t N)
{
    // No object may exceed the range of ptrdiff_t, and a float takes 4 bytes. With a 64-bit
    // ptrdiff_t the largest count is 1 518 500 249, with a 32-bit one 23 170.
    constexpr auto Groesstes_Objekt = static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    if (N < 0)
        return false;
    const auto n = static_cast<std::uint64_t>(N);
    return n * n <= Groesstes_Objekt / sizeof(float);
}

// Computes the upper triangle and mirrors it, so the matrix is exactly symmetric. Distances are
// formed in double and rounded to float only for storage. M must hold N·N values, which the builds
// have checked beforehand.
void MQ2MAT(std::int32_t N, std::span<const double> X, std::span<const double> Y, std::span<float> M)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    for (std::size_t j = 1; j <= n; ++j) {
        M[Mij(n, j, j)] = 0.0f;
        for (std::size_t i = 1; i < j; ++i) {
            const double dy = Y[j - 1] - Y[i - 1];
            const double dx = X[j - 1] - X[i - 1];
            const auto d = static_cast<float>(std::sqrt(dy * dy + dx * dx));
            M[Mij(n, i, j)] = d;
            M[Mij(n, j, i)] = d;
        }
    }
}

// Same layout and rounding as MQ2MAT, with the height difference as third term.
void MQ3MAT(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<float> M)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    for (std::size_t j = 1; j <= n; ++j) {
        M[Mij(n, j, j)] = 0.0f;
        for (std::size_t i = 1; i < j; ++i) {
            const double dx = X[j - 1] - X[i - 1];
            const double dy = Y[j - 1] - Y[i - 1];
            const double dz = Z[j - 1] - Z[i - 1];
            const auto d = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
            M[Mij(n, i, j)] = d;
            M[Mij(n, j, i)] = d;
        }
    }
}

// Replaces the residuals in B by the weights and destroys M on the way.
void MQ2KO1(std::int32_t N, std::span<float> M, std::span<double> B, std::int32_t& status)
{
    Abstandssystem_loesen<1>(N, M, {B}, status);
}

void MQ2KO2(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::int32_t& status)
{
    Abstandssystem_loesen<2>(N, M, {B1, B2}, status);
}

void MQ2KO3(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::span<double> B3, std::int32_t& status)
{
    Abstandssystem_loesen<3>(N, M, {B1, B2, B3}, status);
}

// The solver sees only a square matrix, so the spatial case runs through the same code as the
// plane one.
void MQ3KO3(std::int32_t N, std::span<float> M, std::span<double> B1, std::span<double> B2,
            std::span<double> B3, std::int32_t& status)
{
    Abstandssystem_loesen<3>(N, M, {B1, B2, B3}, status);
}

// C must have room for N + 3 values, in the layout that MQ2PU1 reads back with the same N. M is
// working storage: the evaluation takes the points and C, not the matrix.
void MQ2IN1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F, std::span<double> C, std::span<float> M,
            std::int32_t& Fehlercode)
{
    MQ2_bauen<1>(N, X, Y, {F}, {C}, M, Fehlercode);
}

void MQ2IN2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F1, std::span<const double> F2, std::span<double> C1,
            std::span<double> C2, std::span<float> M, std::int32_t& Fehlercode)
{
    MQ2_bauen<2>(N, X, Y, {F1, F2}, {C1, C2}, M, Fehlercode);
}

void MQ2IN3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> F1, std::span<const double> F2, std::span<const double> F3,
            std::span<double> C1, std::span<double> C2, std::span<double> C3, std::span<float> M,
            std::int32_t& Fehlercode)
{
    MQ2_bauen<3>(N, X, Y, {F1, F2, F3}, {C1, C2, C3}, M, Fehlercode);
}

// Follows the same steps as the plane build, but a spatial trend has 4 coefficients, so at least 4
// points and N + 4 places in each C are needed. The error codes have the same meaning: 1 for the
// input, 2 for a trend, 3 for the matrix.
void MQ3IN3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> F1, std::span<const double> F2,
            std::span<const double> F3, std::span<double> C1, std::span<double> C2,
            std::span<double> C3, std::span<float> M, std::int32_t& Fehlercode)
{
    if (!Bau_zulaessig(N, 4, 4, {X, Y, Z, F1, F2, F3}, {C1, C2, C3}, M)) {
        Fehlercode = 1;
        return;
    }
    const auto n = static_cast<std::size_t>(N);
    const std::array<std::span<const double>, 3> F{F1, F2, F3};
    const std::array<std::span<double>, 3> C{C1, C2, C3};

    bool Trends_geloest = true;
    for (std::size_t q = 0; q < 3; ++q) {
        std::array<double, 4> SP{};
        double S0 = 0.0;
        std::int32_t code = 0;
        TRKLOE(N, X, Y, Z, F[q], C[q].subspan(n, 4), SP, S0, code);
        Trends_geloest = Trends_geloest && code == 0;
    }
    if (!Trends_geloest) {
        Fehlercode = 2;
        return;
    }
    for (std::size_t q = 0; q < 3; ++q) {
        const auto Trend = C[q].subspan(n, 4);
        for (std::size_t i = 0; i < n; ++i) {
            double T = 0.0;
            TRKPUN(X[i], Y[i], Z[i], T, Trend);
            C[q][i] = F[q][i] - T;
        }
    }
    MQ3MAT(N, X, Y, Z, M);
    std::int32_t status = 0;
    MQ3KO3(N, M, C1.first(n), C2.first(n), C3.first(n), status);
    Fehlercode = status == 0 ? 0 : 3;
}

// Gives the kernel part alone, without the trend, and needs only the first N values of C. For N <=
// 0 no point is touched and F becomes 0.
void MQ2VE1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C, double XP, double YP, double& F)
{
    std::array<double, 1> S{};
    Abstandssummen<1>(
        N, [&](std::size_t i, std::size_t m, double* d) { Abstaende_2D(&X[i], &Y[i], m, XP, YP, d); },
        {C.data()}, S);
    F = S[0];
}

void MQ2VE2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, double XP, double YP,
            double& F1, double& F2)
{
    std::array<double, 2> S{};
    Abstandssummen<2>(
        N, [&](std::size_t i, std::size_t m, double* d) { Abstaende_2D(&X[i], &Y[i], m, XP, YP, d); },
        {C1.data(), C2.data()}, S);
    F1 = S[0];
    F2 = S[1];
}

void MQ2VE3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, std::span<const double> C3,
            double XP, double YP, double& F1, double& F2, double& F3)
{
    std::array<double, 3> S{};
    Abstandssummen<3>(
        N, [&](std::size_t i, std::size_t m, double* d) { Abstaende_2D(&X[i], &Y[i], m, XP, YP, d); },
        {C1.data(), C2.data(), C3.data()}, S);
    F1 = S[0];
    F2 = S[1];
    F3 = S[2];
}

// Points and weights must be those of one build: weight i belongs to point i, so reordering the
// points afterwards would invalidate C.
void MQ3VE3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> C1, std::span<const double> C2,
            std::span<const double> C3, double XP, double YP, double ZP, double& F1, double& F2,
            double& F3)
{
    std::array<double, 3> S{};
    Abstandssummen<3>(
        N,
        [&](std::size_t i, std::size_t m, double* d) { Abstaende_3D(&X[i], &Y[i], &Z[i], m, XP, YP, ZP, d); },
        {C1.data(), C2.data(), C3.data()}, S);
    F1 = S[0];
    F2 = S[1];
    F3 = S[2];
}

// Adds the trend back that the build subtracted. At a data point the kernel sum gives back the
// residual there, so the result meets the given value up to the rounding of the single-precision
// solve.
void MQ2PU1(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C, double XP, double YP, double& FP)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    double S = 0.0;
    double T = 0.0;
    MQ2VE1(N, X, Y, C, XP, YP, S);
    // N must be the count used in the build, because it alone locates the trend coefficients
    // behind the weights.
    TRSPUN(XP, YP, T, C.subspan(n, 3));
    FP = T + S;
}

void MQ2PU2(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, double XP, double YP,
            double& FP1, double& FP2)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    double S1 = 0.0, S2 = 0.0, T1 = 0.0, T2 = 0.0;
    MQ2VE2(N, X, Y, C1, C2, XP, YP, S1, S2);
    TRSPUN(XP, YP, T1, C1.subspan(n, 3));
    TRSPUN(XP, YP, T2, C2.subspan(n, 3));
    FP1 = T1 + S1;
    FP2 = T2 + S2;
}

void MQ2PU3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> C1, std::span<const double> C2, std::span<const double> C3,
            double XP, double YP, double& FP1, double& FP2, double& FP3)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    double S1 = 0.0, S2 = 0.0, S3 = 0.0, T1 = 0.0, T2 = 0.0, T3 = 0.0;
    MQ2VE3(N, X, Y, C1, C2, C3, XP, YP, S1, S2, S3);
    TRSPUN(XP, YP, T1, C1.subspan(n, 3));
    TRSPUN(XP, YP, T2, C2.subspan(n, 3));
    TRSPUN(XP, YP, T3, C3.subspan(n, 3));
    FP1 = T1 + S1;
    FP2 = T2 + S2;
    FP3 = T3 + S3;
}

// The trend sits at n with length 4 here, so coefficients from a plane build do not fit.
void MQ3PU3(std::int32_t N, std::span<const double> X, std::span<const double> Y,
            std::span<const double> Z, std::span<const double> C1, std::span<const double> C2,
            std::span<const double> C3, double XP, double YP, double ZP, double& FP1,
            double& FP2, double& FP3)
{
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    double S1 = 0.0, S2 = 0.0, S3 = 0.0, T1 = 0.0, T2 = 0.0, T3 = 0.0;
    MQ3VE3(N, X, Y, Z, C1, C2, C3, XP, YP, ZP, S1, S2, S3);
    TRKPUN(XP, YP, ZP, T1, C1.subspan(n, 4));
    TRKPUN(XP, YP, ZP, T2, C2.subspan(n, 4));
    TRKPUN(XP, YP, ZP, T3, C3.subspan(n, 4));
    FP1 = T1 + S1;
    FP2 = T2 + S2;
    FP3 = T3 + S3;
}

}  // namespace dorvalix
