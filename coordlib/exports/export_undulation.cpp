// Exports of the undulation file reader.
#include "dorvalix.h"

#include "systeme.h"
#include "undulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

namespace {

template <typename T>
std::span<T> Feld(T* zeiger, std::size_t anzahl)
{
    // A null pointer becomes an empty span, so the core sees a missing array as one of length 0,
    // whatever count was asked for.
    return zeiger != nullptr ? std::span<T>(zeiger, anzahl) : std::span<T>();
}

}  // namespace

extern "C" void UNDLES(const char* Dateiname, int32_t Laenge, const int32_t* Einheit, const int32_t* System_Quelle,
                       const int32_t* System_Ziel, const int32_t* Zone_Ziel, const int32_t* TRAN_Nummer,
                       int32_t* NMAX, double* X, double* Y, double* N, double* Interpolationskoeffizienten,
                       const int32_t* NDIM, float* Abstandsmatrix, int32_t* Anzahl, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    // Einheit named a channel of the original file handling; the file is opened privately.
    (void)Einheit;
    // Covers the scalar arguments only. The data arrays may be null here and go on as empty spans.
    if (System_Quelle == nullptr || System_Ziel == nullptr || Zone_Ziel == nullptr || TRAN_Nummer == nullptr ||
        NMAX == nullptr || NDIM == nullptr || Anzahl == nullptr) {
        *Fehlercode = dorvalix::UNDLES_System_ungueltig;
        return;
    }
    const std::string_view name =
        Dateiname != nullptr && Laenge > 0 ? std::string_view(Dateiname, static_cast<std::size_t>(Laenge))
                                           : std::string_view();
    const int32_t nmax = *NMAX;
    const int32_t ndim = *NDIM;

    // What the caller's arrays hold: X, Y, N and NMAX + 3 coefficients for the NMAX that
    // UNDLES will use, NDIM floats of matrix.
    const int32_t wurzel = static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(ndim, 0))));
    // The smaller limit wins: NMAX = 50 with NDIM = 100 gives n = 10, hence 13 coefficients. A
    // negative NMAX counts as 0.
    const auto n = static_cast<std::size_t>(std::max(std::min(nmax, wurzel), 0));
    const dorvalix::Undulationsdatensatz daten{
        Feld(X, n), Feld(Y, n), Feld(N, n), Feld(Interpolationskoeffizienten, n + 3),
        Feld(Abstandsmatrix, static_cast<std::size_t>(std::max(ndim, 0)))};

    const dorvalix::UNDLES_Ergebnis e = dorvalix::UNDLES(dorvalix::Systeme(), name, *System_Quelle, *System_Ziel,
                                                         *Zone_Ziel, *TRAN_Nummer, nmax, ndim, daten);
    // NMAX is both input and output; it and Anzahl change only once the file has been read, which
    // does not by itself mean that Fehlercode is 0.
    if (e.Datei_gelesen) {
        *NMAX = e.NMAX;
        *Anzahl = e.Anzahl;
    }
    *Fehlercode = e.Fehlercode;
}

extern "C" void UNDPUN(const double* XP, const double* YP, double* Undulation, const int32_t* Anzahl, const double* X,
                       const double* Y, const double* Interpolationskoeffizienten)
{
    if (XP == nullptr || YP == nullptr || Undulation == nullptr || Anzahl == nullptr ||
        Interpolationskoeffizienten == nullptr)
        return;
    // A negative count is treated as 0, which keeps the conversion from producing a huge length.
    const auto n = static_cast<std::size_t>(std::max(*Anzahl, 0));
    // With no points X and Y may be null, and the core then gets just the 3 trailing coefficients.
    // There is no error code, so a refused call leaves Undulation unchanged.
    if (n > 0 && (X == nullptr || Y == nullptr))
        return;
    *Undulation = dorvalix::UNDPUN(*XP, *YP, static_cast<int32_t>(n), Feld(X, n), Feld(Y, n),
                                   std::span<const double>(Interpolationskoeffizienten, n + 3));
}
