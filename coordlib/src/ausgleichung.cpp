// ausgleichung.cpp -- the least-squares kernel (see ausgleichung.h).
#include "ausgleichung.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dorvalix {

namespace {

// Element (i, j) of a packed symmetric matrix, 1-based.
inline double& P(std::span<double> A, std::int64_t i, std::int64_t j)
{
    return A[L2POS(i, j) - 1];
}
inline double P(std::span<const double> A, std::int64_t i, std::int64_t j)
{
    // The callers pass row and column in either order, for example P(W, r, s) over the full
    // square, so this access relies on L2POS mapping (i, j) and (j, i) to the same stored element.
    return A[L2POS(i, j) - 1];
}

// Coefficient AK(r, k) of a column-major array with leading dimension LDA.
inline double AKrk(std::span<const double> AK, std::int64_t LDA, std::int64_t r, std::int64_t k)
{
    // The columns lie one after another, LDA values apart. With LDA = 3, element (2, 2) is at
    // offset (2 - 1) * 3 + 1 = 4.
    return AK[static_cast<std::size_t>((k - 1) * LDA + (r - 1))];
}

inline std::size_t Gepackte_Laenge(std::int64_t n)
{
    // A negative order gives 0 rather than a huge unsigned length, so the fills and copies that
    // use it do nothing.
    return n > 0 ? static_cast<std::size_t>(n * (n + 1) / 2) : 0;
}

}  // namespace

// Inverts the packed length n(n+1)/2. LEN = 27 gives (sqrt(217) - 1) / 2 = 6.87, cut to 6, since
// order 6 needs 21 elements and order 7 needs 28.
std::int32_t L2NMAX(std::int64_t LEN)
{
    if (LEN <= 0)
        return 0;
    // Floating square root first, then corrected, so that the result is the
    // exact largest n with n(n+1)/2 <= LEN also where the root rounds.
    auto n = static_cast<std::int64_t>((std::sqrt(8.0 * static_cast<double>(LEN) + 1.0) - 1.0) / 2.0);
    while (n > 0 && n * (n + 1) / 2 > LEN)
        --n;
    while ((n + 1) * (n + 2) / 2 <= LEN)
        ++n;
    return static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX));
}

// The state word doubles as error memory: a negative value is the negated status of an earlier
// failure. The methods that ask here first hand that code back and do no work, so a caller may
// test the status once after a series of calls.
bool Ausgleichung::Haftender_Fehler(std::int32_t& status) const
{
    if (Ausgleichung_Zustandswort_ < 0) {
        status = -Ausgleichung_Zustandswort_;
        return true;
    }
    return false;
}

// Runs before anything is added to the normal equations, so a refused row leaves matrix,
// right-hand side and pvv as they were. The number of unknowns is simply the highest valid column
// seen so far. A gap in the numbering therefore counts as an unknown, and its empty diagonal later
// shows up as singular.
bool Ausgleichung::Zeilenindizes_pruefen(std::int32_t NK, std::span<const std::int32_t> Spalten,
                                         std::int32_t& status)
{
    // Every index is looked at (no early stop): a valid index raises the
    // number of unknowns even when another index of the row is refused.
    status = L2Status::Erfolg;
    for (std::int32_t k = 1; k <= NK; ++k) {
        const std::int32_t c = Spalten[k - 1];
        if (c < 1 || c > Zulaessiges_Maximum_)
            status = L2Status::Falscher_Index;
        else
            Anzahl_Unbekannte_ = std::max(Anzahl_Unbekannte_, c);
    }
    if (status != L2Status::Erfolg) {
        Ausgleichung_Zustandswort_ = -status;
        return false;
    }
    return true;
}

bool Ausgleichung::Zeile_zulassen(std::int32_t NK, std::span<const std::int32_t> Spalten,
                                  std::int32_t& status)
{
    if (Haftender_Fehler(status))
        return false;
    // Rows are accepted after L2INIT (1) and after other rows (2), but no longer after a condition
    // (3). A condition sits in the column right behind the unknowns, and a later row with a higher
    // column number would collide with it.
    if (Ausgleichung_Zustandswort_ != 1 && Ausgleichung_Zustandswort_ != 2) {
        status = L2Status::Zeile_im_falschen_Zustand;
        Ausgleichung_Zustandswort_ = -status;
        return false;
    }
    return Zeilenindizes_pruefen(NK, Spalten, status);
}

// Gate for the cofactor functions, which need the inverse left by L2LOES (state 4). Being const,
// it reports a bad index or a wrong state without storing it, so the solution stays usable after a
// refused call.
bool Ausgleichung::Funktion_zulassen(std::int32_t NK, std::span<const std::int32_t> Spalten,
                                     std::int32_t& status) const
{
    if (Haftender_Fehler(status))
        return false;
    if (Ausgleichung_Zustandswort_ != 4) {
        status = L2Status::Nicht_geloest_GEWK;
        return false;
    }
    status = L2Status::Erfolg;
    for (std::int32_t k = 1; k <= NK; ++k)
        if (Spalten[k - 1] < 1 || Spalten[k - 1] > Anzahl_Unbekannte_)
            status = L2Status::Falscher_Index;
    return status == L2Status::Erfolg;
}

// Starts a new adjustment without looking at a kept error, so a valid call also clears one. When
// NREQ exceeds what the array can hold, the limit is lowered and a nonzero status returned, yet
// the state is ready for rows.
void Ausgleichung::L2INIT(std::int32_t LEN, std::int32_t NREQ, std::span<double> Normalgleichungen,
                          std::span<double> Rechte_Seite, std::int32_t& status)
{
    if (NREQ < 0) {
        status = L2Status::Unbekanntenzahl_negativ;
        Ausgleichung_Zustandswort_ = -status;
        return;
    }
    if (LEN < 0) {
        status = L2Status::Laenge_negativ;
        Ausgleichung_Zustandswort_ = -status;
        return;
    }
    const auto laenge = std::min<std::size_t>(static_cast<std::size_t>(LEN), Normalgleichungen.size());
    // The capacity is kept apart from the permitted number of unknowns because conditions may use
    // the columns beyond it. With LEN = 36 the capacity is 8, so NREQ = 7 leaves one column for a
    // condition.
    Kapazitaet_ = L2NMAX(static_cast<std::int64_t>(laenge));
    if (NREQ > Kapazitaet_) {
        Zulaessiges_Maximum_ = Kapazitaet_;
        status = L2Status::Kapazitaet_gekappt;
    } else {
        Zulaessiges_Maximum_ = NREQ;
        status = L2Status::Erfolg;
    }
    std::fill_n(Rechte_Seite.begin(),
                std::min<std::size_t>(static_cast<std::size_t>(Zulaessiges_Maximum_), Rechte_Seite.size()),
                0.0);
    // The whole usable length is cleared, not only the part for NREQ unknowns: condition columns
    // are added onto these zeros, and their diagonal elements must stay 0.
    std::fill_n(Normalgleichungen.begin(), laenge, 0.0);
    pvv_ = 0.0;
    Anzahl_Unbekannte_ = 0;
    Anzahl_Bedingungsunbekannte_ = 0;
    Anzahl_Beobachtungen_ = 0;
    Ausgleichung_Zustandswort_ = 1;
}

// Adds one observation with residual v = a*x + Widerspruch, so the discrepancy counts as computed
// minus observed. That sign is why the right-hand side is reduced by a*Gewicht*Widerspruch. The
// columns in one row must be distinct, because each pair is visited once: coefficients 2 and 3 on
// the same column would add 4 + 9 + 6 = 19, not 25.
void Ausgleichung::L2NORA(std::int32_t NK, std::span<const std::int32_t> Spalten,
                          std::span<const double> Koeffizienten, double Gewicht, double Widerspruch,
                          std::span<double> Normalgleichungen, std::span<double> Rechte_Seite,
                          std::int32_t& status)
{
    if (!Zeile_zulassen(NK, Spalten, status))
        return;

    for (std::int32_t k = 1; k <= NK; ++k) {
        const double t = Koeffizienten[k - 1] * Gewicht;
        const std::int32_t ck = Spalten[k - 1];
        for (std::int32_t m = 1; m <= k; ++m)
            P(Normalgleichungen, Spalten[m - 1], ck) += t * Koeffizienten[m - 1];
        Rechte_Seite[ck - 1] -= t * Widerspruch;
    }
    pvv_ += Widerspruch * Widerspruch * Gewicht;
    ++Anzahl_Beobachtungen_;
    Ausgleichung_Zustandswort_ = 2;
}

// Counterpart of L2NORA for NB correlated observations with a full weight matrix. For each
// observation r it forms one column of the product of transposed AK and W and multiplies it by row
// r of AK. A matrix element is complete only after the last r.
void Ausgleichung::L2NORK(std::int32_t LDA, std::int32_t NB, std::int32_t NK,
                          std::span<const std::int32_t> Spalten, std::span<const double> AK,
                          std::span<const double> Gewichtsmatrix, std::span<const double> Widersprueche,
                          std::span<double> Normalgleichungen, std::span<double> Rechte_Seite,
                          std::int32_t& status)
{
    if (!Zeile_zulassen(NK, Spalten, status))
        return;

    const auto& W = Gewichtsmatrix;
    const auto& l = Widersprueche;
    for (std::int32_t r = 1; r <= NB; ++r) {
        for (std::int32_t k = 1; k <= NK; ++k) {
            double t = 0.0;  // (Aᵀ·W)(k, r)
            for (std::int32_t s = 1; s <= NB; ++s)
                t += AKrk(AK, LDA, s, k) * P(W, r, s);
            const std::int32_t ck = Spalten[k - 1];
            for (std::int32_t m = 1; m <= k; ++m)
                P(Normalgleichungen, Spalten[m - 1], ck) += t * AKrk(AK, LDA, r, m);
            Rechte_Seite[ck - 1] -= t * l[r - 1];
        }
        double q = 0.0;
        for (std::int32_t s = 1; s <= NB; ++s)
            q += l[r - 1] * l[s - 1] * P(W, r, s);
        pvv_ += q;
    }
    // With NB of 0 or less the loops add nothing, and the count must not fall.
    Anzahl_Beobachtungen_ += std::max(NB, 0);
    Ausgleichung_Zustandswort_ = 2;
}

// Solves in place: on success Normalgleichungen holds the cofactor matrix that L2MIFE, L2GEWK and
// L2GEWA take as Q. A second call without a new L2INIT is refused and stored as an error, since
// the normal equations no longer exist. Rechte_Seite is only read.
void Ausgleichung::L2LOES(std::int32_t& Anzahl_Unbekannte, std::int32_t& Anzahl_Beobachtungen,
                          std::span<double> Normalgleichungen, std::span<const double> Rechte_Seite,
                          std::span<double> Loesung, double& pvv, std::int32_t& status,
                          std::int32_t& singulaerer_Index)
{
    if (Haftender_Fehler(status))
        return;
    // Both counts are written before the checks, so the caller can work out the redundancy even
    // when the solve then fails.
    Anzahl_Unbekannte = Anzahl_Unbekannte_;
    Anzahl_Beobachtungen = Anzahl_Beobachtungen_;

    auto scheitern = [&](std::int32_t code) {
        status = code;
        Ausgleichung_Zustandswort_ = -code;
    };

    const std::int32_t u = Anzahl_Unbekannte_;
    const std::int32_t z = Ausgleichung_Zustandswort_;
    if (Anzahl_Beobachtungen_ < u) {
        scheitern(L2Status::Zu_wenig_Beobachtungen);
        return;
    }
    // With no unknowns there is nothing to invert, and the discrepancies themselves are the
    // residuals. Zero observations succeed as well, with pvv = 0.
    if (u == 0) {
        if (z == 1 || z == 2) {
            pvv = pvv_;
            status = L2Status::Erfolg;
            Ausgleichung_Zustandswort_ = 4;
        } else {
            scheitern(L2Status::Nicht_loesbar);
        }
        return;
    }
    if (z != 2 && z != 3) {
        scheitern(L2Status::Nicht_loesbar);
        return;
    }

    const std::int32_t c = Anzahl_Bedingungsunbekannte_;
    std::int32_t s = 0;
    // The conditions have zeros on the diagonal, and the normal matrix may be singular without
    // them. Placing them before the last c unknowns lets the elimination, which does not exchange
    // pivots, use them before it reaches the unknowns they fix.
    L2TAUR(u, c, Normalgleichungen, s);
    if (s != 0) {
        scheitern(L2Status::Umordnung_verweigert);
        return;
    }
    std::int32_t index = 0;
    L2INVS(u + c, Normalgleichungen, s, index);
    if (s != 0) {
        // When conditions exist, this index counts positions in the reordered matrix.
        singulaerer_Index = index;
        scheitern(L2Status::Singulaer);
        return;
    }
    // The same exchange applied again restores the original numbering, so the first u rows and
    // columns belong to the unknowns.
    L2TAUR(u, c, Normalgleichungen, s);
    double bx = 0.0;
    // Only order u enters the product, which means each condition has the right-hand side 0.
    L2MXVS(u, Normalgleichungen, Rechte_Seite, Loesung, bx);
    // The residual square sum follows without a second pass over the observations. One unknown
    // with coefficient 1, weight 1 and discrepancies -2 and -4 gives N = 2, right-hand side 6 and
    // x = 3. Then pvv = 20 - 18 = 2, matching the residuals 1 and -1.
    pvv = pvv_ - bx;
    status = L2Status::Erfolg;
    Ausgleichung_Zustandswort_ = 4;
}

// Works on the block of NN unknowns starting at I1. The defaults are written before any check, so
// a refused call leaves zeros and the marker for undetermined correlations. The deviations are
// plain cofactor roots, without the factor sigma0.
void Ausgleichung::L2MIFE(std::int32_t I1, std::int32_t NN, std::span<const double> Q,
                          std::span<double> Standardabweichungen, std::span<double> Korrelationen,
                          std::int32_t& status)
{
    const std::int64_t nn = std::max(NN, 0);
    std::fill_n(Standardabweichungen.begin(), nn, 0.0);
    if (nn > 1)
        std::fill_n(Korrelationen.begin(), nn * (nn - 1) / 2, Korrelation_unbestimmt);
    if (Haftender_Fehler(status))
        return;
    if (Ausgleichung_Zustandswort_ != 4) {
        status = L2Status::Nicht_geloest_MIFE;
        return;
    }
    // The sum is formed in 64 bits so that large I1 and NN cannot overflow past the range test.
    if (I1 < 1 || static_cast<std::int64_t>(I1) + NN - 1 > Anzahl_Unbekannte_) {
        status = L2Status::Falscher_Index;
        return;
    }
    for (std::int64_t k = 1; k <= nn; ++k) {
        const double q = P(Q, I1 + k - 1, I1 + k - 1);
        if (q >= 0.0)
            Standardabweichungen[k - 1] = std::sqrt(q);
    }
    // The correlations are stored in the order (1,2), (1,3), (2,3) and so on, the order that
    // L2QMAT reads. Cofactors 4 and 9 with 3 between them give 3 / (2 * 3) = 0.5.
    std::size_t slot = 0;
    for (std::int64_t k = 2; k <= nn; ++k) {
        for (std::int64_t m = 1; m <= k - 1; ++m, ++slot) {
            const double ss = Standardabweichungen[k - 1] * Standardabweichungen[m - 1];
            // A zero or tiny deviation would make the quotient meaningless, so the marker stays in
            // place.
            if (ss > 1.0e-60)
                Korrelationen[slot] = P(Q, I1 + m - 1, I1 + k - 1) / ss;
        }
    }
    status = L2Status::Erfolg;
}

// Propagates Q to NB linear functions of the unknowns: AK * Q * transposed AK, of which the packed
// half m <= r is stored. Teilkofaktoren collects the same terms restricted to the first NKP
// coefficients of the second factor, so the order of Spalten decides what belongs to that part.
void Ausgleichung::L2GEWK(std::int32_t LDA, std::int32_t NB, std::int32_t NK, std::int32_t NKP,
                          std::span<const std::int32_t> Spalten, std::span<const double> AK,
                          std::span<const double> Q, std::span<double> Funktionskofaktoren,
                          std::span<double> Teilkofaktoren, std::int32_t& status) const
{
    std::fill_n(Funktionskofaktoren.begin(), Gepackte_Laenge(NB), 0.0);
    std::fill_n(Teilkofaktoren.begin(), Gepackte_Laenge(NB), 0.0);
    if (!Funktion_zulassen(NK, Spalten, status))
        return;

    for (std::int32_t r = 1; r <= NB; ++r) {
        for (std::int32_t k = 1; k <= NK; ++k) {
            double t = 0.0;  // (A·Q)(r, k)
            for (std::int32_t s = 1; s <= NK; ++s)
                t += AKrk(AK, LDA, r, s) * P(Q, Spalten[s - 1], Spalten[k - 1]);
            for (std::int32_t m = 1; m <= r; ++m) {
                const double beitrag = t * AKrk(AK, LDA, m, k);
                P(Funktionskofaktoren, m, r) += beitrag;
                if (k <= NKP)
                    P(Teilkofaktoren, m, r) += beitrag;
            }
        }
    }
}

// Turns the observation cofactors into those of the residuals by subtracting the result of L2GEWK.
// This happens in place, so the array must be filled afresh before another call. The redundancy
// numbers are the diagonal of that matrix times the weights: two unit-weight observations of one
// unknown have 1 - 0.5 = 0.5 each, together the redundancy 1.
void Ausgleichung::L2REDU(std::int32_t NB, std::span<const double> Gewichtsmatrix,
                          std::span<const double> Funktionskofaktoren,
                          std::span<const double> Teilkofaktoren,
                          std::span<double> Beobachtungskofaktoren, std::span<double> Redundanzanteile,
                          std::span<double> Teilprodukte) const
{
    const std::size_t laenge = Gepackte_Laenge(NB);
    for (std::size_t k = 0; k < laenge; ++k)
        Beobachtungskofaktoren[k] -= Funktionskofaktoren[k];
    const std::span<const double> Qvv = Beobachtungskofaktoren;
    for (std::int32_t i = 1; i <= NB; ++i) {
        double r = 0.0;
        double rp = 0.0;
        for (std::int32_t j = 1; j <= NB; ++j) {
            r += P(Qvv, i, j) * P(Gewichtsmatrix, i, j);
            rp += P(Teilkofaktoren, i, j) * P(Gewichtsmatrix, i, j);
        }
        Redundanzanteile[i - 1] = r;
        Teilprodukte[i - 1] = rp;
    }
}

// Appends a condition as a further column bordering the normal matrix. At least one row must have
// been added before, because the column position depends on the final number of unknowns.
void Ausgleichung::L2REST(std::int32_t Anzahl, std::span<const std::int32_t> Spalten,
                          std::span<const double> Koeffizienten, std::span<double> Normalgleichungen,
                          std::int32_t& status)
{
    if (Haftender_Fehler(status))
        return;
    if (Ausgleichung_Zustandswort_ != 2 && Ausgleichung_Zustandswort_ != 3) {
        status = L2Status::Bedingung_im_falschen_Zustand;
        Ausgleichung_Zustandswort_ = -status;
        return;
    }
    // This refusal is not stored in the state word, unlike the others below, so the adjustment can
    // go on.
    if (Anzahl < 1) {
        status = L2Status::Falscher_Index;
        return;
    }
    const std::int64_t spalte =
        static_cast<std::int64_t>(Anzahl_Unbekannte_) + Anzahl_Bedingungsunbekannte_ + 1;
    if (spalte > Kapazitaet_) {
        status = L2Status::Kein_Platz;
        Ausgleichung_Zustandswort_ = -status;
        return;
    }
    // All indices are tested before the first coefficient is written, so a refused condition
    // leaves the matrix unchanged.
    for (std::int32_t k = 1; k <= Anzahl; ++k) {
        if (Spalten[k - 1] < 1 || Spalten[k - 1] > Anzahl_Unbekannte_) {
            status = L2Status::Falscher_Index;
            Ausgleichung_Zustandswort_ = -status;
            return;
        }
    }
    for (std::int32_t k = 1; k <= Anzahl; ++k)
        P(Normalgleichungen, Spalten[k - 1], spalte) += Koeffizienten[k - 1];
    ++Anzahl_Bedingungsunbekannte_;
    status = L2Status::Erfolg;
    Ausgleichung_Zustandswort_ = 3;
}

// Single-function form of L2GEWK. With coefficients (1, 1) and Q = (2, 1; 1, 3) the products are 3
// and 4, so Kofaktor is 7, and with NKP = 1 Teilkofaktor is 3.
void Ausgleichung::L2GEWA(std::int32_t NK, std::int32_t NKP, std::span<const std::int32_t> Spalten,
                          std::span<const double> Koeffizienten, std::span<const double> Q,
                          double& Kofaktor, double& Teilkofaktor, std::int32_t& status) const
{
    Kofaktor = 0.0;
    Teilkofaktor = 0.0;
    if (!Funktion_zulassen(NK, Spalten, status))
        return;
    double f = 0.0;
    double fp = 0.0;
    for (std::int32_t k = 1; k <= NK; ++k) {
        double t = 0.0;  // (Q·f)(k)
        for (std::int32_t s = 1; s <= NK; ++s)
            t += P(Q, Spalten[s - 1], Spalten[k - 1]) * Koeffizienten[s - 1];
        f += t * Koeffizienten[k - 1];
        if (k <= NKP)
            fp += t * Koeffizienten[k - 1];
    }
    Kofaktor = f;
    Teilkofaktor = fp;
}

// Builds a covariance matrix from deviations and correlations and inverts a copy, so Kovarianz
// survives. Deviations 2 and 3 with correlation 0.5 give the covariance 3.
void Ausgleichung::L2QMAT(std::int32_t Ordnung, std::span<const double> Standardabweichungen,
                          std::span<const double> Korrelationen, std::span<double> Kovarianz,
                          std::span<double> Inverse)
{
    const auto& s = Standardabweichungen;
    for (std::int64_t k = 1; k <= Ordnung; ++k) {
        P(Kovarianz, k, k) = s[k - 1] * s[k - 1];
        for (std::int64_t m = 1; m < k; ++m)
            P(Kovarianz, m, k) =
                s[m - 1] * s[k - 1] * Korrelationen[static_cast<std::size_t>((k - 1) * (k - 2) / 2 + m - 1)];
    }
    const std::size_t laenge = Gepackte_Laenge(Ordnung);
    std::copy_n(Kovarianz.begin(), laenge, Inverse.begin());
    std::int32_t status = 0;
    std::int32_t index = 0;
    L2INVS(Ordnung, Inverse, status, index);
}

// Gauss-Jordan inversion within the packed half, one pivot per step and without exchanges. For (4,
// 2; 2, 3) the first step leaves 0.25, 0.5 and 2, the second 0.375, -0.25 and 0.5, which is the
// inverse. After a failure the array is partly transformed and holds neither the matrix nor its
// inverse.
void Ausgleichung::L2INVS(std::int32_t Ordnung, std::span<double> A, std::int32_t& status,
                          std::int32_t& singulaerer_Index)
{
    const std::int64_t n = Ordnung;
    // The diagonal before the inversion, for the relative pivot test; the systems of
    // this library (up to seven unknowns) keep it on the stack.
    constexpr std::int64_t Kleine_Ordnung = 16;
    std::array<double, Kleine_Ordnung> D_klein{};
    std::vector<double> D_gross;
    if (n > Kleine_Ordnung)
        D_gross.resize(static_cast<std::size_t>(n));
    double* const D = n > Kleine_Ordnung ? D_gross.data() : D_klein.data();
    for (std::int64_t k = 1; k <= n; ++k)
        D[k - 1] = std::abs(P(A, k, k));

    for (std::int64_t k = 1; k <= n; ++k) {
        const double d = P(A, k, k);
        // The relative test compares the pivot with its original diagonal, so a column that nearly
        // depends on earlier ones is caught whatever its units. Absolute values are used because
        // condition columns produce negative pivots; their original diagonal is 0, which leaves
        // just the absolute bound for them.
        if (std::abs(d) <= Absolute_Pivotschranke || std::abs(d) <= Relative_Pivotschranke * D[k - 1]) {
            status = 1;
            singulaerer_Index = static_cast<std::int32_t>(k);
            return;
        }
        P(A, k, k) = 1.0;
        for (std::int64_t j = k; j <= n; ++j)
            P(A, k, j) /= d;
        const double akk = P(A, k, k);
        // Rows above the pivot already hold parts of the inverse, hence the other signs. A(i, k)
        // is replaced only after the inner loop has used column k, and later rows need only
        // elements further down that column.
        for (std::int64_t i = 1; i < k; ++i) {
            const double c = P(A, i, k);
            for (std::int64_t j = i; j <= k - 1; ++j)
                P(A, i, j) += c * P(A, j, k) * akk;
            P(A, i, k) = -c * akk;
            for (std::int64_t j = k + 1; j <= n; ++j)
                P(A, i, j) -= c * P(A, k, j);
        }
        for (std::int64_t i = k + 1; i <= n; ++i) {
            // Row k has already been divided by the pivot; dividing by akk = 1/d brings back the
            // original element.
            const double c = P(A, k, i) / akk;
            for (std::int64_t j = i; j <= n; ++j)
                P(A, i, j) -= c * P(A, k, j);
        }
    }
    status = 0;
}

// Exchanges the last c unknowns with the c conditions. For u = 3 and c = 1 the order 1, 2, 3, 4
// becomes 1, 2, 4, 3. The two blocks must not overlap the start of the matrix, and as many
// conditions as unknowns are refused.
void Ausgleichung::L2TAUR(std::int32_t Anzahl_Unbekannte, std::int32_t Anzahl_Bedingungsunbekannte,
                          std::span<double> A, std::int32_t& status)
{
    const std::int64_t u = Anzahl_Unbekannte;
    const std::int64_t c = Anzahl_Bedingungsunbekannte;
    if (c >= u) {
        status = 1;
        return;
    }
    status = 0;
    if (c <= 0)
        return;
    // Old index of new position p: the blocks u−c+1..u and u+1..u+c change places.
    auto alt = [&](std::int64_t p) {
        if (p > u - c && p <= u)
            return p + c;
        if (p > u && p <= u + c)
            return p - c;
        return p;
    };
    const std::int64_t n = u + c;
    // Reading from a copy is necessary because the exchange would otherwise overwrite elements
    // still to be moved.
    const std::vector<double> kopie(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(Gepackte_Laenge(n)));
    const std::span<const double> K(kopie);
    for (std::int64_t j = 1; j <= n; ++j)
        for (std::int64_t i = 1; i <= j; ++i)
            P(A, i, j) = P(K, alt(i), alt(j));
}

// Forms A*v and the scalar v*A*v in one pass. Produkt must not share storage with v, which is
// still read after the first element has been written.
void Ausgleichung::L2MXVS(std::int32_t Ordnung, std::span<const double> A, std::span<const double> v,
                          std::span<double> Produkt, double& Skalar)
{
    double s = 0.0;
    for (std::int64_t i = 1; i <= Ordnung; ++i) {
        double p = 0.0;
        for (std::int64_t j = 1; j <= Ordnung; ++j)
            p += P(A, i, j) * v[j - 1];
        Produkt[i - 1] = p;
        s += p * v[i - 1];
    }
    Skalar = s;
}

}  // namespace dorvalix
