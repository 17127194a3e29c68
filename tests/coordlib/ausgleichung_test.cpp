// The least-squares kernel against closed forms: the inverse of small
// matrices, constrained and unconstrained solutions, redundancy numbers, and
// every status code with its state word.
#include "ausgleichung.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using dorvalix::Ausgleichung;
using dorvalix::L2POS;
namespace S = dorvalix::L2Status;

// One adjustment with its caller-owned arrays, sized for up to n unknowns.
struct Fall {
    // LEN is the packed length n(n+1)/2, so n = 3 gives 6 elements. The kernel derives its
    // capacity from LEN, which makes n the upper limit for unknowns plus constraints.
    explicit Fall(int n) : N(static_cast<std::size_t>(n * (n + 1) / 2)), b(static_cast<std::size_t>(n)),
                           x(static_cast<std::size_t>(n)), LEN(n * (n + 1) / 2) {}
    // Carries the state word, the observation count and pvv from call to call. The matrix and the
    // vectors stay outside it and are passed in again each time, so a test must keep handing over
    // the same arrays.
    Ausgleichung kern;
    std::vector<double> N;
    std::vector<double> b;
    std::vector<double> x;
    int32_t LEN;
    // Starts at a value that no test expects, so a call that leaves the status unwritten shows up.
    int32_t status = -99;

    // NREQ may be smaller than the n of the constructor. The columns left over are the room for
    // constraints, as with Fall f(3) followed by init(2).
    void init(int32_t NREQ) { kern.L2INIT(LEN, NREQ, N, b, status); }
    // One row stands for v = a·x + l with weight p, so an observed value goes in with its sign
    // reversed: x1 = 7 is the row {1}, {1.0} with l = -7.
    void zeile(std::vector<int32_t> c, std::vector<double> a, double p, double l)
    {
        kern.L2NORA(static_cast<int32_t>(c.size()), c, a, p, l, N, b, status);
    }
    // After success N holds the inverse in place of the normal matrix and x holds the solution. A
    // test that needs the accumulated N has to copy it before this call.
    int32_t loesen(double& pvv, int32_t& singulaer)
    {
        int32_t u = -1, n = -1;
        kern.L2LOES(u, n, N, b, x, pvv, status, singulaer);
        return status;
    }
    int32_t loesen()
    {
        double pvv = 0;
        int32_t s = 0;
        return loesen(pvv, s);
    }
};

// Dense value (i, j), 1-based, of a packed symmetric matrix.
double el(const std::vector<double>& A, int i, int j) { return A[L2POS(i, j) - 1]; }

TEST(Ausgleichung, PackedPositionAndCapacity)
{
    // The upper triangle is packed column by column: for i <= j the position is j(j-1)/2 + i, so
    // (2, 3) gives 3 + 2 = 5. Positions count from 1, hence the -1 wherever a vector is indexed.
    EXPECT_EQ(L2POS(1, 1), 1u);
    EXPECT_EQ(L2POS(1, 2), 2u);
    EXPECT_EQ(L2POS(2, 2), 3u);
    EXPECT_EQ(L2POS(3, 2), 5u);  // (2, 3) is meant
    // Largest n with n(n+1)/2 <= LEN, also where a float root would round.
    const struct { int64_t LEN; int32_t n; } faelle[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 2}, {20, 5}, {21, 6}, {28, 7},
        {2147450880, 65535}, {2147450879, 65534}, {INT32_MAX, 65535},
    };
    // 65535·65536/2 is exactly 2147450880, so one element less has to drop to 65534. INT32_MAX
    // stays at 65535, because 65536 unknowns would take 2147516416 elements.
    for (const auto& f : faelle)
        EXPECT_EQ(dorvalix::L2NMAX(f.LEN), f.n) << f.LEN;
}

TEST(Ausgleichung, InitCodesAndCapacity)
{
    // A request that is too large is capped, not refused: 20 elements hold 5 columns (15) but not
    // 6 (21), so the start succeeds with its own code and state 1. Negative arguments leave the
    // negated code as the state.
    const struct { int32_t LEN, NREQ, status, zustand, kapazitaet, maximum; } faelle[] = {
        {21, 6, S::Erfolg, 1, 6, 6},
        {20, 6, S::Kapazitaet_gekappt, 1, 5, 5},
        {3, 2, S::Erfolg, 1, 2, 2},
        {28, 7, S::Erfolg, 1, 7, 7},
        {21, -1, S::Unbekanntenzahl_negativ, -10, 0, 0},
        {-1, 6, S::Laenge_negativ, -11, 0, 0},
        {-1, -1, S::Unbekanntenzahl_negativ, -10, 0, 0},  // NREQ is tested first
    };
    for (const auto& f : faelle) {
        // Sized for the largest case, 28 = 7·8/2, and filled with 7.0 so that the zeroing by
        // L2INIT can be seen.
        std::vector<double> N(28, 7.0), b(7, 7.0);
        Ausgleichung kern;
        int32_t status = -99;
        kern.L2INIT(f.LEN, f.NREQ, N, b, status);
        EXPECT_EQ(status, f.status) << f.LEN << " " << f.NREQ;
        EXPECT_EQ(kern.Ausgleichung_Zustandswort(), f.zustand);
        if (f.zustand == 1) {
            EXPECT_EQ(kern.Kapazitaet(), f.kapazitaet);
            EXPECT_EQ(kern.Zulaessiges_Maximum(), f.maximum);
            // The whole of LEN must be cleared, not just the part in use: with 20 elements and 5
            // unknowns that includes the 5 elements behind position 15.
            for (int k = 0; k < f.LEN; ++k)
                EXPECT_EQ(N[k], 0.0);
            for (int k = 0; k < f.maximum; ++k)
                EXPECT_EQ(b[k], 0.0);
        }
    }
}

TEST(Ausgleichung, InverseOfTheTwoByTwoExample)
{
    // Packed [[4, 2], [2, 3]] with determinant 12 - 4 = 8. The inverse is therefore 3/8, -2/8 and
    // 4/8, in the same packed order and in the same array.
    std::vector<double> A{4, 2, 3};
    int32_t status = -1, index = -1;
    Ausgleichung::L2INVS(2, A, status, index);
    ASSERT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(A[0], 0.375);
    EXPECT_DOUBLE_EQ(A[1], -0.25);
    EXPECT_DOUBLE_EQ(A[2], 0.5);
}

TEST(Ausgleichung, InverseTimesMatrixIsIdentity)
{
    // A 7×7 symmetric positive definite matrix (Hilbert-like plus diagonal) of
    // the transformations' size, checked by multiplying back.
    const int n = 7;
    std::vector<double> A(static_cast<std::size_t>(n * (n + 1) / 2));
    // Only the upper triangle is filled. The added 1 on the diagonal keeps every eigenvalue above
    // 1, since a Hilbert matrix is itself positive definite; the matrix is thus well conditioned
    // and 1e-13 is a fair bound.
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i)
            A[L2POS(i, j) - 1] = 1.0 / (i + j - 1) + (i == j ? 1.0 : 0.0);
    // L2INVS overwrites its argument, so the product below needs this copy.
    const auto original = A;
    int32_t status = -1, index = -1;
    Ausgleichung::L2INVS(n, A, status, index);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0;
            // Both factors are stored as half matrices. The full row and column can be run through
            // because L2POS accepts the indices in either order.
            for (int k = 1; k <= n; ++k)
                s += el(original, i, k) * el(A, k, j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
        }
}

TEST(Ausgleichung, LineThroughRowsMatchesClosedForm)
{
    // x_i = 0..4, y = 1 + 2x plus ±0.1: intercept, slope, pvv and the
    // cofactors (Σx²/(nSxx), 1/Sxx, −x̄/Sxx) in closed form.
    const std::array<double, 5> x{0, 1, 2, 3, 4};
    const std::array<double, 5> y{1.1, 2.9, 5.1, 6.9, 9.1};
    Fall f(2);
    f.init(2);
    // The observation enters as l = -y, so that v = b0 + b1·x - y.
    for (std::size_t i = 0; i < x.size(); ++i)
        f.zeile({1, 2}, {1.0, x[i]}, 1.0, -y[i]);
    double pvv = 0;
    int32_t sing = 0;
    ASSERT_EQ(f.loesen(pvv, sing), S::Erfolg);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 4);
    // Sxx and Sxy are sums about the means. They give slope 2 and intercept 5.02 - 2·2 = 1.02.
    const double n = 5, xq = 2, Sxx = 10, Sxy = 20.0, yq = 5.02;
    const double b1 = Sxy / Sxx, b0 = yq - b1 * xq;
    EXPECT_NEAR(f.x[0], b0, 1e-12);
    EXPECT_NEAR(f.x[1], b1, 1e-12);
    double vv = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        vv += std::pow(b0 + b1 * x[i] - y[i], 2);
    // The residuals are -0.08 three times and 0.12 twice, so pvv is 3·0.0064 + 2·0.0144 = 0.048.
    EXPECT_NEAR(pvv, vv, 1e-12);
    // N is now the cofactor matrix. Here Σx² = 10 + 5·4 = 30, which gives 30/50 = 0.6, then 0.1
    // for the slope and -0.2 between the two.
    EXPECT_NEAR(el(f.N, 1, 1), (Sxx + n * xq * xq) / (n * Sxx), 1e-14);
    EXPECT_NEAR(el(f.N, 2, 2), 1 / Sxx, 1e-14);
    EXPECT_NEAR(el(f.N, 1, 2), -xq / Sxx, 1e-14);

    std::array<double, 2> s{};
    std::array<double, 1> r{};
    // Takes the roots of the diagonal and the correlations from the inverse. No variance factor is
    // applied: s is √0.6 and √0.1, and r is -0.2/√(0.6·0.1), about -0.816. For k unknowns r needs
    // k(k-1)/2 places.
    f.kern.L2MIFE(1, 2, f.N, s, r, f.status);
    ASSERT_EQ(f.status, S::Erfolg);
    EXPECT_NEAR(s[0], std::sqrt((Sxx + n * xq * xq) / (n * Sxx)), 1e-14);
    EXPECT_NEAR(s[1], std::sqrt(1 / Sxx), 1e-14);
    EXPECT_NEAR(r[0], -xq / std::sqrt(Sxx + n * xq * xq) * std::sqrt(n), 1e-13);
}

TEST(Ausgleichung, CorrelatedGroupEqualsItsRows)
{
    // A group with a diagonal weight matrix accumulates the same system as its
    // rows one by one; an off-diagonal weight adds AᵀWA in closed form.
    const std::vector<int32_t> c{1, 2};
    const std::vector<double> AK{1.0, 2.0, 3.0, -1.0};  // AK(1,1)=1 AK(2,1)=2 AK(1,2)=3 AK(2,2)=-1
    const std::vector<double> l{0.5, -2.0};
    Fall g(2), e(2);
    g.init(2);
    e.init(2);
    // The weights are packed like N, so the middle value is the off-diagonal one. With 0 there, N
    // becomes 22, -4, 23.
    g.kern.L2NORK(2, 2, 2, c, AK, std::vector<double>{2.0, 0.0, 5.0}, l, g.N, g.b, g.status);
    ASSERT_EQ(g.status, 0);
    e.zeile({1, 2}, {1.0, 3.0}, 2.0, 0.5);
    e.zeile({1, 2}, {2.0, -1.0}, 5.0, -2.0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(g.N[k], e.N[k]);
    EXPECT_DOUBLE_EQ(g.b[0], e.b[0]);
    EXPECT_DOUBLE_EQ(g.b[1], e.b[1]);
    // Before the solution pvv() is still the plain lᵀWl, here 2·0.25 + 5·4 = 20.5.
    EXPECT_DOUBLE_EQ(g.kern.pvv(), e.kern.pvv());
    // Each row of a group counts as an observation, which matters for the later comparison with
    // the number of unknowns.
    EXPECT_EQ(g.kern.Anzahl_Beobachtungen(), 2);

    // W = [[2, 1], [1, 5]]: N = AᵀWA, b = −AᵀWl, pvv = lᵀWl.
    Fall w(2);
    w.init(2);
    w.kern.L2NORK(2, 2, 2, c, AK, std::vector<double>{2.0, 1.0, 5.0}, l, w.N, w.b, w.status);
    // A = [[1, 3], [2, −1]]; WA = [[4, 5], [11, −2]]; AᵀWA = [[26, 1], [1, 17]].
    EXPECT_DOUBLE_EQ(el(w.N, 1, 1), 26.0);
    EXPECT_DOUBLE_EQ(el(w.N, 1, 2), 1.0);
    EXPECT_DOUBLE_EQ(el(w.N, 2, 2), 17.0);
    // Wl = (−1, −9.5); AᵀWl = (−20, 6.5).
    EXPECT_DOUBLE_EQ(w.b[0], 20.0);
    EXPECT_DOUBLE_EQ(w.b[1], -6.5);
    EXPECT_DOUBLE_EQ(w.kern.pvv(), 0.5 * -1.0 + -2.0 * -9.5);
}

TEST(Ausgleichung, RedundancyNumbersSumToTheRedundancy)
{
    // A 2D similarity (4 unknowns) from 5 points observed in pairs with a
    // correlated weight matrix: Σ r over all observations = 2·5 − 4.
    const double pts[5][2] = {{0, 0}, {100, 10}, {30, 80}, {-50, 40}, {70, -60}};
    const std::vector<double> W{4.0, 1.0, 2.0};  // packed [[4, 1], [1, 2]]
    // Qll = W⁻¹ = [[2, −1], [−1, 4]] / 7.
    const std::vector<double> Qll{2.0 / 7, -1.0 / 7, 4.0 / 7};
    const std::vector<int32_t> c{1, 2, 3, 4};
    auto koeffizienten = [](double X, double Y) {
        // rows x' = a + c·X − d·Y, y' = b + d·X + c·Y; column-major AK(2, 4)
        return std::vector<double>{1, 0, 0, 1, X, Y, -Y, X};
    };
    Fall f(4);
    f.init(4);
    // The right-hand sides are arbitrary: redundancy numbers depend on the coefficients and
    // weights alone.
    for (const auto& p : pts)
        f.kern.L2NORK(2, 2, 4, c, koeffizienten(p[0], p[1]), W,
                      std::vector<double>{0.01 * p[0], -0.02 * p[1]}, f.N, f.b, f.status);
    ASSERT_EQ(f.loesen(), S::Erfolg);
    double summe = 0;
    for (const auto& p : pts) {
        // Qvv goes in holding Qll, as a fresh copy for each point.
        std::vector<double> F(3), FP(3), Qvv = Qll, r(2), rp(2);
        // F receives the cofactors A·Q·Aᵀ of the pair. This reads Q out of f.N and so has to come
        // after the solution.
        f.kern.L2GEWK(2, 2, 4, 4, c, koeffizienten(p[0], p[1]), f.N, F, FP, f.status);
        ASSERT_EQ(f.status, S::Erfolg);
        f.kern.L2REDU(2, W, F, FP, Qvv, r, rp);
        summe += r[0] + r[1];
    }
    // The sum is the trace of (Qll - A·Q·Aᵀ)·W over all pairs: 10 observations minus the trace of
    // Q·N, which is 4.
    EXPECT_NEAR(summe, 2 * 5 - 4, 1e-12);
}

TEST(Ausgleichung, FunctionCofactorsAreAQAt)
{
    // Q of the 2×2 example, one function f = (1, 1): fᵀQf = 0.375 − 0.5 + 0.5;
    // the partial cofactor over the first column only: 0.375 − 0.25.
    Fall f(2);
    f.init(2);
    f.zeile({1, 2}, {2.0, 0.0}, 1.0, 0.0);  // N = [[4, 2], [2, 3]] from three rows
    f.zeile({1, 2}, {0.0, std::sqrt(2.0)}, 1.0, 0.0);
    f.zeile({1, 2}, {0.0, 0.0}, 1.0, 0.0);
    // The kernel reads the normal matrix from the caller's array, so what is assigned here is what
    // gets inverted. b is zero because every l was 0.
    f.N = {4, 2, 3};  // exact values, the rows above only count observations and unknowns
    ASSERT_EQ(f.loesen(), S::Erfolg);
    EXPECT_DOUBLE_EQ(f.N[0], 0.375);
    std::vector<double> F(1), FP(1);
    // The last count, 1, limits only one side of the product: FP is Q11 + Q12 = 0.125. Limiting
    // both sides would give Q11 = 0.375.
    f.kern.L2GEWK(1, 1, 2, 1, std::vector<int32_t>{1, 2}, std::vector<double>{1.0, 1.0}, f.N, F, FP, f.status);
    ASSERT_EQ(f.status, S::Erfolg);
    EXPECT_DOUBLE_EQ(F[0], 0.375 - 0.5 + 0.5);
    EXPECT_DOUBLE_EQ(FP[0], 0.375 - 0.25);
    double k = 0, kp = 0;
    // The form for a single function returns two scalars and must agree with a group of one.
    f.kern.L2GEWA(2, 1, std::vector<int32_t>{1, 2}, std::vector<double>{1.0, 1.0}, f.N, k, kp, f.status);
    EXPECT_DOUBLE_EQ(k, F[0]);
    EXPECT_DOUBLE_EQ(kp, FP[0]);
}

TEST(Ausgleichung, ConstraintBorderedBehindTheUnknowns)
{
    // x1 = 1 and x2 = 3 observed, x1 − x2 = 0 imposed: x1 = x2 = 2, pvv = 2.
    Fall f(3);
    // Two unknowns in a capacity of three: the third column is for the constraint.
    f.init(2);
    f.zeile({1}, {1.0}, 1.0, -1.0);
    f.zeile({2}, {1.0}, 1.0, -3.0);
    f.kern.L2REST(2, std::vector<int32_t>{1, 2}, std::vector<double>{1.0, -1.0}, f.N, f.status);
    ASSERT_EQ(f.status, S::Erfolg);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 3);
    double pvv = 0;
    int32_t sing = 0;
    ASSERT_EQ(f.loesen(pvv, sing), S::Erfolg);
    EXPECT_NEAR(f.x[0], 2.0, 1e-14);
    EXPECT_NEAR(f.x[1], 2.0, 1e-14);
    // Both observations are moved by 1, in opposite directions, so pvv = 1 + 1.
    EXPECT_NEAR(pvv, 2.0, 1e-14);
}

TEST(Ausgleichung, CovarianceAndWeightFromDeviations)
{
    std::vector<double> cov(3), inv(3);
    // The covariance is r·s1·s2 = 2·√3/√3 = 2, which leads back to the 2×2 example with its known
    // inverse.
    Ausgleichung::L2QMAT(2, std::vector<double>{2.0, std::sqrt(3.0)}, std::vector<double>{1.0 / std::sqrt(3.0)},
                         cov, inv);
    EXPECT_DOUBLE_EQ(cov[0], 4.0);
    EXPECT_NEAR(cov[1], 2.0, 1e-15);
    EXPECT_NEAR(cov[2], 3.0, 1e-15);
    // [[4, 2], [2, 3]]⁻¹
    EXPECT_NEAR(inv[0], 0.375, 1e-15);
    EXPECT_NEAR(inv[1], -0.25, 1e-15);
    EXPECT_NEAR(inv[2], 0.5, 1e-15);
    Ausgleichung::L2FELM();
}

// ---- every status code once, with its state word ---------------------------------

TEST(Ausgleichung, NoRowsSolvesWithNoUnknowns)
{
    Fall f(2);
    f.init(2);
    // Preset to -1 so that the 0 below proves pvv was written.
    double pvv = -1;
    int32_t sing = 0;
    EXPECT_EQ(f.loesen(pvv, sing), S::Erfolg);
    EXPECT_EQ(pvv, 0.0);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 4);
}

TEST(Ausgleichung, RowAfterSolutionIsCode1)
{
    Fall f(2);
    f.init(2);
    // Only column 1 is used, so one row is enough although two unknowns were requested. With both
    // columns in use it would be too few observations.
    f.zeile({1}, {1.0}, 1.0, 1.0);
    ASSERT_EQ(f.loesen(), 0);
    f.zeile({1}, {1.0}, 1.0, 1.0);
    EXPECT_EQ(f.status, S::Zeile_im_falschen_Zustand);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -1);
}

TEST(Ausgleichung, SecondSolveIsCode3AndDestroysTheAdjustment)
{
    Fall f(2);
    f.init(2);
    f.zeile({1}, {1.0}, 1.0, 1.0);
    ASSERT_EQ(f.loesen(), 0);
    // N already holds the inverse and is no longer a normal matrix, so the kernel refuses instead
    // of inverting again.
    EXPECT_EQ(f.loesen(), S::Nicht_loesbar);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -3);
}

TEST(Ausgleichung, QuestionsBeforeTheSolutionAreCodes5And7)
{
    Fall f(3);
    f.init(3);
    f.zeile({1, 2, 3}, {1.0, 2.0, 3.0}, 1.0, 1.0);
    // The 9.0 shows that a refused question still overwrites its outputs.
    std::vector<double> s(3, 9.0), r(3, 9.0);
    f.kern.L2MIFE(1, 3, f.N, s, r, f.status);
    EXPECT_EQ(f.status, S::Nicht_geloest_MIFE);
    for (double v : s)
        EXPECT_EQ(v, 0.0);
    // 1.0e60 lies far outside -1..1 and cannot be taken for a correlation.
    for (double v : r)
        EXPECT_EQ(v, 1.0e60);
    std::vector<double> F(3, 9.0), FP(3, 9.0);
    f.kern.L2GEWK(2, 2, 1, 1, std::vector<int32_t>{1}, std::vector<double>{1.0, 1.0}, f.N, F, FP, f.status);
    EXPECT_EQ(f.status, S::Nicht_geloest_GEWK);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(F[k], 0.0);
        EXPECT_EQ(FP[k], 0.0);
    }
    // A question asked too early leaves the state at 2, accumulation under way, unlike a row or a
    // second solve after the solution.
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 2);
}

TEST(Ausgleichung, BadColumnIsCode13AndSticky)
{
    // The values just below and just above the valid columns 1..2.
    for (int32_t schlecht : {0, 3}) {
        Fall f(2);
        f.init(2);
        f.zeile({1, 2}, {1.0, 1.0}, 1.0, 1.0);
        const auto N = f.N;
        const auto b = f.b;
        // The first column is valid and only the second is bad. All indices must therefore be
        // tested before anything is added, or N(1,1) would already have grown by 25.
        f.zeile({1, schlecht}, {5.0, 5.0}, 1.0, 1.0);
        EXPECT_EQ(f.status, S::Falscher_Index);
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -13);
        EXPECT_EQ(f.N, N);  // the refused row changed nothing
        EXPECT_EQ(f.b, b);
        f.zeile({1}, {1.0}, 1.0, 1.0);
        EXPECT_EQ(f.status, S::Falscher_Index);
        EXPECT_EQ(f.loesen(), S::Falscher_Index);
        std::vector<double> s(2, 9.0), r(1, 9.0);
        f.kern.L2MIFE(1, 2, f.N, s, r, f.status);
        EXPECT_EQ(f.status, S::Falscher_Index);
        EXPECT_EQ(s[0], 0.0);
        EXPECT_EQ(r[0], 1.0e60);
        f.init(2);  // only a new start clears it
        EXPECT_EQ(f.status, S::Erfolg);
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 1);
    }
}

TEST(Ausgleichung, RangeOutsideTheUnknownsIsCode13WithStateKept)
{
    Fall f(2);
    f.init(2);
    f.zeile({1, 2}, {1.0, 0.0}, 1.0, 1.0);
    f.zeile({1, 2}, {0.0, 1.0}, 1.0, 1.0);
    ASSERT_EQ(f.loesen(), 0);
    std::vector<double> s(2), r(1);
    // The second argument is a count: two unknowns from number 2 on would reach number 3, and
    // there are only two.
    f.kern.L2MIFE(2, 2, f.N, s, r, f.status);
    EXPECT_EQ(f.status, S::Falscher_Index);
    std::vector<double> F(1), FP(1);
    f.kern.L2GEWK(1, 1, 1, 1, std::vector<int32_t>{3}, std::vector<double>{1.0}, f.N, F, FP, f.status);
    EXPECT_EQ(f.status, S::Falscher_Index);
    // The solution stays usable, since these calls only read it; a bad column in a row ends the
    // adjustment instead.
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 4);
}

TEST(Ausgleichung, ConstraintCodes2And14And16)
{
    {  // 2: a constraint before any row
        Fall f(3);
        f.init(2);
        f.kern.L2REST(1, std::vector<int32_t>{1}, std::vector<double>{1.0}, f.N, f.status);
        EXPECT_EQ(f.status, S::Bedingung_im_falschen_Zustand);
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -2);
    }
    {  // 14: no room for the second constraint column within capacity 3
        Fall f(3);
        f.init(2);
        f.zeile({1, 2}, {1.0, 1.0}, 1.0, 1.0);
        f.kern.L2REST(1, std::vector<int32_t>{1}, std::vector<double>{1.0}, f.N, f.status);
        ASSERT_EQ(f.status, S::Erfolg);
        // The capacity is already used up here, yet the code is 13 and not 14: the count is tested
        // before the room.
        f.kern.L2REST(0, std::vector<int32_t>{}, std::vector<double>{}, f.N, f.status);
        EXPECT_EQ(f.status, S::Falscher_Index);  // count < 1: state kept
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), 3);
        // This constraint would need column 4, hence 10 packed elements where LEN is 6.
        f.kern.L2REST(1, std::vector<int32_t>{2}, std::vector<double>{1.0}, f.N, f.status);
        EXPECT_EQ(f.status, S::Kein_Platz);
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -14);
    }
    {  // 16: as many constraints as unknowns cannot be reordered
        Fall f(2);
        f.init(1);
        f.zeile({1}, {1.0}, 1.0, 1.0);
        f.kern.L2REST(1, std::vector<int32_t>{1}, std::vector<double>{1.0}, f.N, f.status);
        ASSERT_EQ(f.status, S::Erfolg);
        // L2REST accepted the constraint because column 2 was free. The comparison with the number
        // of unknowns comes only with the solution.
        EXPECT_EQ(f.loesen(), S::Umordnung_verweigert);
        EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -16);
    }
}

TEST(Ausgleichung, FewerObservationsThanUnknownsIsCode15)
{
    Fall f(2);
    f.init(2);
    f.zeile({1, 2}, {1.0, 1.0}, 1.0, 1.0);
    EXPECT_EQ(f.loesen(), S::Zu_wenig_Beobachtungen);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -15);
}

TEST(Ausgleichung, SingularIsCode17WithThePivot)
{
    // The plane through (0, 0), (1, 1), (2, 2): the third reduced pivot is 0.
    Fall f(3);
    f.init(3);
    // Columns 2 and 3 are equal, so the normal matrix has rank 2. The reduced pivots are 3e12, 2
    // and 5 - 3 - 2 = 0. Three rows for three unknowns keep the shortage of observations from
    // being reported first.
    for (double t : {0.0, 1.0, 2.0})
        f.zeile({1, 2, 3}, {1.0e6, t, t}, 1.0, -t);
    double pvv = 0;
    int32_t sing = 0;
    EXPECT_EQ(f.loesen(pvv, sing), S::Singulaer);
    EXPECT_EQ(sing, 3);
    EXPECT_EQ(f.kern.Ausgleichung_Zustandswort(), -17);
}

TEST(Ausgleichung, EachUserKeepsItsOwnAdjustment)
{
    // A second adjustment started and solved in between leaves the first intact.
    Fall a(2), b(2);
    a.init(2);
    a.zeile({1, 2}, {1.0, 0.0}, 1.0, -1.0);
    b.init(2);
    b.zeile({1}, {1.0}, 1.0, -7.0);
    ASSERT_EQ(b.loesen(), 0);
    // This row is accepted only if solving b left the state of a at 2.
    a.zeile({1, 2}, {0.0, 1.0}, 1.0, -2.0);
    ASSERT_EQ(a.loesen(), 0);
    EXPECT_DOUBLE_EQ(a.x[0], 1.0);
    EXPECT_DOUBLE_EQ(a.x[1], 2.0);
    // A count shared between the two objects would include the row of b.
    EXPECT_EQ(a.kern.Anzahl_Beobachtungen(), 2);
    EXPECT_DOUBLE_EQ(b.x[0], 7.0);
}

}  // namespace
