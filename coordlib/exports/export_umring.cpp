// Exports of the polygon tools.
#include "dorvalix.h"

#include "umring.h"

#include <cstddef>
#include <vector>

namespace {

// Copies the caller's coordinate arrays first, so outputs may share their storage.
std::vector<dorvalix::Punkt2> Punkte_kopieren(const double* X, const double* Y, int32_t n)
{
    std::vector<dorvalix::Punkt2> punkte;
    // A missing array and a count of 0 or less both give an empty list, so the core cannot tell
    // them apart.
    if (X == nullptr || Y == nullptr || n <= 0)
        return punkte;
    punkte.reserve(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        punkte.push_back({X[k], Y[k]});
    return punkte;
}

}  // namespace

extern "C" void UMRPIP(const double* XP, const double* YP, const double* X, const double* Y, const int32_t* N,
                       int32_t* Lage, int32_t* Fehlercode)
{
    if (Lage == nullptr || Fehlercode == nullptr)
        return;
    // Lage is set along with the code, so a caller who ignores the code still reads a defined
    // position. X and Y are not tested here: if null, they reach the core as an empty polygon.
    if (XP == nullptr || YP == nullptr || N == nullptr) {
        *Lage = dorvalix::Lage_Aussen;
        *Fehlercode = 1;
        return;
    }
    const dorvalix::Polygonlage e = dorvalix::UMRPIP({*XP, *YP}, Punkte_kopieren(X, Y, *N));
    *Lage = e.Lage;
    *Fehlercode = e.Fehlercode;
}

extern "C" void UMRPOL(const int32_t* NP, const double* XP, const double* YP, int32_t* NH, double* XH, double* YH)
{
    if (NH == nullptr)
        return;
    const std::vector<dorvalix::Punkt2> huelle =
        dorvalix::UMRPOL(Punkte_kopieren(XP, YP, NP != nullptr ? *NP : 0));
    // An empty hull needs no output arrays and passes with NH = 0.
    if (!huelle.empty() && (XH == nullptr || YH == nullptr)) {
        *NH = 0;
        return;
    }
    // No capacity is passed, so XH and YH must have room for every corner returned.
    for (std::size_t k = 0; k < huelle.size(); ++k) {
        XH[k] = huelle[k].X;
        YH[k] = huelle[k].Y;
    }
    *NH = static_cast<int32_t>(huelle.size());
}
