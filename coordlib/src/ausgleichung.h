// ausgleichung.h -- the least-squares kernel of dorvalix.
//
// Accumulates normal equations N = Aᵀ·P·A, b = −Aᵀ·P·l and pvv = lᵀ·P·l from
// linearised observation rows v = A·x + l (l = computed − observed), solves
// x = N⁻¹·b by in-place Gauss-Jordan inversion of the packed symmetric matrix
// (so the matrix then holds the cofactor matrix Q of the unknowns) and answers
// questions about the solution: cofactor square roots and correlations of the
// unknowns, cofactors of functions of the unknowns, redundancy numbers.
//
// Written for small systems (2 to 7 unknowns here); the symmetric matrices are
// packed column by column: element (i, j), i <= j, 1-based, at j(j−1)/2 + i.
// Correlations are a strict upper triangle: (m, k), m < k, at (k−1)(k−2)/2 + m.
// A coefficient array AK(LDA, NK) is column-major: AK(r, k) at (k−1)·LDA + r.
// Every index in this interface is 1-based as above; the std::span arguments
// are the caller's arrays, element 1 being span[0].
//
// One `Ausgleichung` object per user (a trend fit, the 2D transformation, the
// 3D transformation): adjustments of different users never share bookkeeping.
// The caller owns the arrays and passes the same matrix and right-hand side to
// every call of one adjustment; the kernel keeps no pointer to them.
//
// Status codes (status argument, 0 = success; written only on the paths named
// at each routine) and the state word `Ausgleichung_Zustandswort`:
//   1 initialised, 2 rows added, 3 constraints added, 4 solved; a negative
//   value is minus the status of the error that stopped the adjustment. While
//   it is negative every routine but L2INIT (and L2REDU, which has no state
//   test) only sets its status to minus the state word (after clearing its own
//   outputs where stated) and returns.
#ifndef DORVALIX_AUSGLEICHUNG_H
#define DORVALIX_AUSGLEICHUNG_H

#include <cstddef>
#include <cstdint>
#include <span>

namespace dorvalix {

// Status codes of the kernel, by number as the routines report them.
namespace L2Status {
inline constexpr int32_t Erfolg = 0;
inline constexpr int32_t Zeile_im_falschen_Zustand = 1;      // L2NORA/L2NORK in state 0, 3, 4
inline constexpr int32_t Bedingung_im_falschen_Zustand = 2;  // L2REST outside states 2, 3
inline constexpr int32_t Nicht_loesbar = 3;                  // L2LOES: solved already, or constraints only
inline constexpr int32_t Nicht_geloest_MIFE = 5;             // L2MIFE before a solution
inline constexpr int32_t Nicht_geloest_GEWK = 7;             // L2GEWK/L2GEWA before a solution
inline constexpr int32_t Unbekanntenzahl_negativ = 10;       // L2INIT: NREQ < 0
inline constexpr int32_t Laenge_negativ = 11;                // L2INIT: LEN < 0
inline constexpr int32_t Kapazitaet_gekappt = 12;            // L2INIT warning: NREQ cut to the capacity
inline constexpr int32_t Falscher_Index = 13;                // column index out of range
inline constexpr int32_t Kein_Platz = 14;                    // L2REST: no room for one more column
inline constexpr int32_t Zu_wenig_Beobachtungen = 15;        // L2LOES: observations < unknowns
inline constexpr int32_t Umordnung_verweigert = 16;          // L2LOES: constraint unknowns >= unknowns
inline constexpr int32_t Singulaer = 17;                     // L2LOES: singular normal equations
}  // namespace L2Status

// Pivot tests of the inversion L2INVS. A reduced pivot d_k is singular when
// |d_k| <= Absolute_Pivotschranke, or when |d_k| <= Relative_Pivotschranke·|D_k|
// with D_k the diagonal element before the inversion. d_k/D_k is the squared
// sine of the angle between column k and the span of the columns before it, so
// the test does not depend on the scale of the columns. It tells geometry from
// coordinate size only when the columns hold the network's extent and not its
// distance from the origin: every caller in this library reduces its
// coordinates first (to the first point in the trend fits, to the first Passpunkt in
// the transformations while all their translations are unknowns, see
// transformation_gemeinsam.h). Then exactly dependent
// columns leave rounding noise far below 1e−13 relative (points on one line up
// to the rounding of UTM coordinates, 1 m apart: about 1e−17), while a network
// 1 m across keeps a ratio of its shape (about 0.1 for a fair one).
inline constexpr double Absolute_Pivotschranke = 1.0e-14;
inline constexpr double Relative_Pivotschranke = 1.0e-13;

// Sentinel of L2MIFE for a correlation that cannot be formed.
inline constexpr double Korrelation_unbestimmt = 1.0e60;

// Packed position of element (i, j) of a symmetric matrix, 1-based, either
// order of i and j; 64-bit so that no order can overflow it.
constexpr std::size_t L2POS(std::int64_t i, std::int64_t j)
{
    return i <= j ? static_cast<std::size_t>(j * (j - 1) / 2 + i)
                  : static_cast<std::size_t>(i * (i - 1) / 2 + j);
}

// Largest n with n(n+1)/2 <= LEN (0 for LEN <= 0).
std::int32_t L2NMAX(std::int64_t LEN);

class Ausgleichung {
public:
    // Starts an adjustment: capacity := L2NMAX(LEN); allowed maximum := NREQ
    // cut to the capacity (status 12, a warning, state 1 all the same);
    // matrix elements 1..LEN and right-hand side 1..allowed maximum := 0.
    // NREQ < 0 → 10 (tested first), LEN < 0 → 11, both with state −10/−11.
    // LEN is cut to the size of the matrix span, so nothing is written past it.
    void L2INIT(std::int32_t LEN, std::int32_t NREQ, std::span<double> Normalgleichungen,
                std::span<double> Rechte_Seite, std::int32_t& status);

    // Adds one uncorrelated observation row: NK columns (Spalten), their
    // coefficients, weight p and misclosure l. States 1, 2 → state 2; other
    // non-negative states → status 1, state −1; an index outside 1..allowed
    // maximum → status 13, state −13, row not added.
    void L2NORA(std::int32_t NK, std::span<const std::int32_t> Spalten,
                std::span<const double> Koeffizienten, double Gewicht, double Widerspruch,
                std::span<double> Normalgleichungen, std::span<double> Rechte_Seite,
                std::int32_t& status);

    // Adds NB correlated rows sharing one column list: AK(LDA, NK) column-major,
    // weight matrix packed NB×NB, misclosures l(1..NB). States and codes as L2NORA.
    void L2NORK(std::int32_t LDA, std::int32_t NB, std::int32_t NK,
                std::span<const std::int32_t> Spalten, std::span<const double> AK,
                std::span<const double> Gewichtsmatrix, std::span<const double> Widersprueche,
                std::span<double> Normalgleichungen, std::span<double> Rechte_Seite,
                std::int32_t& status);

    // Solves: writes the number of unknowns and of observations first, then
    // Loesung x := Q·b (Loesung holds at least as many values as unknowns),
    // pvv := lᵀPl − bᵀx, state 4. The matrix then holds Q = N⁻¹.
    // Codes 3, 15, 16, 17 (with singulaerer_Index = failing pivot, 1-based).
    void L2LOES(std::int32_t& Anzahl_Unbekannte, std::int32_t& Anzahl_Beobachtungen,
                std::span<double> Normalgleichungen, std::span<const double> Rechte_Seite,
                std::span<double> Loesung, double& pvv, std::int32_t& status,
                std::int32_t& singulaerer_Index);

    // Cofactor square roots s(1..NN) of the unknowns I1..I1+NN−1 and their
    // correlations (NN(NN−1)/2 values, strict upper triangle). Always clears
    // s to 0 and the correlations to 1.0e60 first. Not solved → 5; range
    // outside 1..unknowns → 13 (state unchanged).
    void L2MIFE(std::int32_t I1, std::int32_t NN, std::span<const double> Q,
                std::span<double> Standardabweichungen, std::span<double> Korrelationen,
                std::int32_t& status);

    // Cofactors F = A·Q·Aᵀ (packed NB×NB) of NB linear functions AK(LDA, NK) of
    // the unknowns, and FP, the part whose outer column is among the first NKP.
    // Always clears F and FP first. Not solved → 7; an index outside
    // 1..unknowns → 13 (state unchanged, nothing computed).
    void L2GEWK(std::int32_t LDA, std::int32_t NB, std::int32_t NK, std::int32_t NKP,
                std::span<const std::int32_t> Spalten, std::span<const double> AK,
                std::span<const double> Q, std::span<double> Funktionskofaktoren,
                std::span<double> Teilkofaktoren, std::int32_t& status) const;

    // Redundancy numbers: Qll −= F in place (Qvv = Qll − AQAᵀ), then
    // r(i) := Σ_j Qvv(i, j)·W(i, j) and rp(i) := Σ_j FP(i, j)·W(i, j).
    // No status, no state test.
    void L2REDU(std::int32_t NB, std::span<const double> Gewichtsmatrix,
                std::span<const double> Funktionskofaktoren, std::span<const double> Teilkofaktoren,
                std::span<double> Beobachtungskofaktoren, std::span<double> Redundanzanteile,
                std::span<double> Teilprodukte) const;

    // Appends one constraint column behind the unknowns (no caller here).
    void L2REST(std::int32_t Anzahl, std::span<const std::int32_t> Spalten,
                std::span<const double> Koeffizienten, std::span<double> Normalgleichungen,
                std::int32_t& status);

    // One-function form of L2GEWK (no caller here).
    void L2GEWA(std::int32_t NK, std::int32_t NKP, std::span<const std::int32_t> Spalten,
                std::span<const double> Koeffizienten, std::span<const double> Q,
                double& Kofaktor, double& Teilkofaktor, std::int32_t& status) const;

    // Packed covariance from s and correlations (as L2MIFE gives them) and its
    // inverse, a weight matrix (no caller here).
    static void L2QMAT(std::int32_t Ordnung, std::span<const double> Standardabweichungen,
                       std::span<const double> Korrelationen, std::span<double> Kovarianz,
                       std::span<double> Inverse);

    // Takes nothing and does nothing; kept so the kernel's set of routines is whole.
    static void L2FELM() {}

    // Internal steps of L2LOES, public so they can be checked on their own.
    // In-place inversion of a packed symmetric matrix of the given order
    // (pivots on the diagonal, in order): status 0, or 1 with the index.
    static void L2INVS(std::int32_t Ordnung, std::span<double> A, std::int32_t& status,
                       std::int32_t& singulaerer_Index);
    // Exchanges the last c ordinary unknowns with the c constraint unknowns
    // (its own inverse); c >= u → status 1, nothing changed.
    static void L2TAUR(std::int32_t Anzahl_Unbekannte, std::int32_t Anzahl_Bedingungsunbekannte,
                       std::span<double> A, std::int32_t& status);
    // Produkt := A·v, Skalar := Σ Produkt(i)·v(i).
    static void L2MXVS(std::int32_t Ordnung, std::span<const double> A, std::span<const double> v,
                       std::span<double> Produkt, double& Skalar);

    // The bookkeeping record, read-only.
    double pvv() const { return pvv_; }
    std::int32_t Kapazitaet() const { return Kapazitaet_; }
    std::int32_t Zulaessiges_Maximum() const { return Zulaessiges_Maximum_; }
    std::int32_t Anzahl_Unbekannte() const { return Anzahl_Unbekannte_; }
    std::int32_t Anzahl_Bedingungsunbekannte() const { return Anzahl_Bedingungsunbekannte_; }
    std::int32_t Anzahl_Beobachtungen() const { return Anzahl_Beobachtungen_; }
    std::int32_t Ausgleichung_Zustandswort() const { return Ausgleichung_Zustandswort_; }

private:
    bool Haftender_Fehler(std::int32_t& status) const;
    bool Zeilenindizes_pruefen(std::int32_t NK, std::span<const std::int32_t> Spalten,
                               std::int32_t& status);
    // Entry checks of a new row (L2NORA, L2NORK): no sticky error, the state after
    // L2INIT or a row, every column index allowed.
    bool Zeile_zulassen(std::int32_t NK, std::span<const std::int32_t> Spalten, std::int32_t& status);
    // Entry checks of a function of the unknowns (L2GEWK, L2GEWA): no sticky error, a
    // solved system, every column index one of its unknowns; the state word is kept.
    bool Funktion_zulassen(std::int32_t NK, std::span<const std::int32_t> Spalten,
                           std::int32_t& status) const;

    double pvv_ = 0.0;
    std::int32_t Kapazitaet_ = 0;
    std::int32_t Zulaessiges_Maximum_ = 0;
    std::int32_t Anzahl_Unbekannte_ = 0;
    std::int32_t Anzahl_Bedingungsunbekannte_ = 0;
    std::int32_t Anzahl_Beobachtungen_ = 0;
    std::int32_t Ausgleichung_Zustandswort_ = 0;
};

}  // namespace dorvalix

#endif
