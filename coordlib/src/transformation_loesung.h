// transformation_loesung.h -- what the plane and the spatial transformation share in
// their solution (TR2LOE, TR3LOE): the kinds that count as unknowns and the steps up to
// the kernel's solution of the normal equations.
//
// Both keep their state in the same words (Zustand_gestartet .. Fehler_Zustand + code)
// with the same codes: 7 before any Passpunkt while unknowns are left, 8 for fewer
// observations than unknowns, 9 for a singular system, naming the parameter of the
// kernel column that failed.
#pragma once

#include "ausgleichung.h"
#include "transformation_2d.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>

namespace dorvalix {

inline bool Ist_Unbekannte(int32_t art)
{
    return art == Art_unbekannt || art == Art_unbekannt_mit_Wert;
}

template <std::size_t N>
int32_t Anzahl_Unbekannte(const std::array<int32_t, N>& Parameterart)
{
    int32_t q = 0;
    for (int32_t art : Parameterart)
        if (Ist_Unbekannte(art))
            ++q;
    return q;
}

// The kernel's solution: increments of the unknowns in kernel column order, their
// weighted square sum and the standard deviation of unit weight.
template <std::size_t N>
struct Kernloesung {
    std::array<double, N> x{};
    double pvv = 0.0;
    double sigma0 = 0.0;
};

// Checks the state, writes the redundancy into e and solves with the kernel, each
// Passpunkt having given `Zeilen_je_Punkt` observations. On success e.pvv and e.sigma0
// are written; on a failure the state word takes the error, e.Fehlercode (with code 9
// also e.Singulaerer_Parameter, 1-based) is written and nothing is returned.
template <class Zustand, class Loesung>
auto Loese_Normalgleichungen(Zustand& z, Ausgleichung& kern, int32_t Zeilen_je_Punkt, Loesung& e)
    -> std::optional<Kernloesung<std::tuple_size_v<decltype(Zustand::Parameter)>>>
{
    constexpr std::size_t N = std::tuple_size_v<decltype(Zustand::Parameter)>;
    const auto Fehler = [&z](int32_t Fehlercode) {
        z.TR_Zustandswort = Fehler_Zustand + Fehlercode;
        return Fehlercode;
    };
    if (z.TR_Zustandswort > Fehler_Zustand) {
        e.Fehlercode = z.TR_Zustandswort - Fehler_Zustand;
        return std::nullopt;
    }
    if (z.TR_Zustandswort != Zustand_gestartet && z.TR_Zustandswort != Zustand_Passpunkte) {
        e.Fehlercode = Fehler(7);
        return std::nullopt;
    }
    const int32_t q = Anzahl_Unbekannte(z.Parameterart);
    if (q > 0 && z.TR_Zustandswort == Zustand_gestartet) {
        e.Fehlercode = Fehler(7);
        return std::nullopt;
    }
    const int32_t Redundanz = Zeilen_je_Punkt * z.Anzahl_Passpunkte - q;
    e.Redundanz = Redundanz;
    if (Redundanz < 0) {
        e.Fehlercode = Fehler(8);
        return std::nullopt;
    }

    Kernloesung<N> l;
    int32_t n_unbekannte = 0, n_beobachtungen = 0, status = 0, singulaer = 0;
    kern.L2LOES(n_unbekannte, n_beobachtungen, z.Normalgleichungen, z.Rechte_Seite, l.x, l.pvv, status,
                singulaer);
    if (status > 0) {
        // Name the parameter whose kernel column failed.
        int32_t spalte = 0, parameter = 0;
        for (std::size_t k = 0; k < N; ++k) {
            if (Ist_Unbekannte(z.Parameterart[k]) && ++spalte == singulaer)
                parameter = static_cast<int32_t>(k) + 1;
        }
        e.Singulaerer_Parameter = parameter;
        e.Fehlercode = Fehler(9);
        return std::nullopt;
    }
    l.sigma0 = Redundanz > 0 ? std::sqrt(std::fabs(l.pvv) / Redundanz) : 0.0;
    e.pvv = l.pvv;
    e.sigma0 = l.sigma0;
    return l;
}

} // namespace dorvalix
