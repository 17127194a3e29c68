// transformation_gemeinsam.h -- what the plane (TR2…) and the spatial (TR3…) transformation
// share: the parameter list of a start, the state words, the shape of state, observation
// rows, solution and point analysis, and the steps that run alike on both.
//
// Both keep their state in the same words (Zustand_gestartet .. Fehler_Zustand + code)
// with the same codes: 2..4 a bad entry of the start list, 5 a restart before a solution,
// 6 a Passpunkt outside a started fit, 7 a solution before any Passpunkt while unknowns
// are left, 8 fewer observations than unknowns, 9 a singular system (naming the
// parameter of the kernel column that failed). Code 16, a weight below Mindestgewicht,
// leaves the state as it was.
//
// Reduction: when every translation is an unknown, an adjustment reduces the source and
// target coordinates of its Passpunkte to those of its first Passpunkt and solves for
// the translations at that point, so that its normal equations hold only the extent of
// the network: a network a metre across at UTM size (3.25·10⁷ m with the zone) is solved
// as well as a local one, and what is truly singular (points on one line for a plane
// affine fit) stays singular at any size. The model is linear and homogeneous in the
// coordinates apart from the translations, so the reduced fit is the same linear problem
// in other unknowns: the caller gets the translations at the origin again, with their
// increments and standard deviations (Translationen_zum_Ursprung). The parameters keep
// the caller's meaning throughout; only the kernel sees the reduced form.
#pragma once

#include "ausgleichung.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace dorvalix {

// One entry of the parameter list of a start: parameter number (1-based), kind, value.
struct Parametervorgabe {
    int32_t Nummer = 0;
    int32_t Art = 0;
    double Wert = 0.0;
};

// Parameterart of a parameter.
enum : int32_t {
    Art_unbekannt = 0,          // unknown, default start value
    Art_unbekannt_mit_Wert = 1, // unknown, start value named by the caller
    Art_fest = 2,               // fixed at a value
    Art_gebunden = 3,           // tied to its partner, which is an unknown
    Art_gebunden_fest = 4,      // tied to its partner, which is fixed
};

// Weights below this are refused (zero and negative weights included).
inline constexpr double Mindestgewicht = 1.0e-20;
// Redundancy numbers at or below this give no normalised residual or gross error.
inline constexpr double Mindestredundanz = 0.0001;
// State words of the transformations; an error state is Fehler_Zustand + Fehlercode.
inline constexpr int32_t Zustand_gestartet = 1;
inline constexpr int32_t Zustand_Passpunkte = 2;
inline constexpr int32_t Zustand_geloest = 3;
inline constexpr int32_t Fehler_Zustand = 50;

// State of a transformation with N parameters and its packed N×N normal equations.
template <std::size_t N>
struct TR_Zustand {
    std::array<double, N> Parameter{};
    std::array<int32_t, N> Parameterart{};
    std::array<double, N> Zuschlaege{}; // increments of the last solution
    int32_t Anzahl_Passpunkte = 0;
    int32_t TR_Zustandswort = 0;
    std::array<double, N*(N + 1) / 2> Normalgleichungen{}; // the kernel's matrix
    std::array<double, N> Rechte_Seite{};
    // The reduction point of the adjustment (its first Passpunkt), source and target, one
    // value per axis (the plane transformation uses two); used only while Reduziert.
    bool Reduziert = false;
    std::array<double, 3> Quellbezug{};
    std::array<double, 3> Zielbezug{};
};

// What TR2LOE and TR3LOE hand back; a field left empty was not written on that path.
template <std::size_t N>
struct TR_Loesung {
    int32_t Fehlercode = 0;
    std::optional<int32_t> Redundanz;
    std::optional<int32_t> Singulaerer_Parameter; // 1..N, only with code 9
    bool Parameter_geschrieben = false;           // the next four fields and pvv, sigma0
    std::array<int32_t, N> Arten{};
    std::array<double, N> Zuschlaege{};
    std::array<double, N> Werte{};
    std::array<double, N> Standardabweichungen{};
    double pvv = 0.0;
    double sigma0 = 0.0;
};

// The NB observation rows of one point at the current parameters (TR2FGK, TR3FGK).
template <std::size_t NB, std::size_t N>
struct TR_Zeilen {
    std::array<double, NB> Widersprueche{};     // computed minus observed
    int32_t NK = 0;                             // columns used
    std::array<int32_t, N> Spalten{};           // kernel column numbers 1..NK
    std::array<double, NB * N> Koeffizienten{}; // AK(NB, N) column by column
};

// Analysis of one Passpunkt, per observation.
template <std::size_t NB>
struct TR_Analyse {
    std::array<double, NB> v{};  // residuals, computed minus observed
    std::array<double, NB> r{};  // redundancy numbers
    std::array<double, NB> NV{}; // normalised residuals
    std::array<double, NB> GF{}; // estimated gross errors
};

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

// Puts the state into the error state of Fehlercode and returns the code.
template <std::size_t N>
int32_t Fehler(TR_Zustand<N>& z, int32_t Fehlercode)
{
    z.TR_Zustandswort = Fehler_Zustand + Fehlercode;
    return Fehlercode;
}

// Entry check of a routine that runs only in the states `erlaubt`: 0 there; in an error
// state its sticky code; elsewhere Fehlercode, which becomes the error state.
template <std::size_t N>
int32_t Zustand_pruefen(TR_Zustand<N>& z, int32_t Fehlercode, std::initializer_list<int32_t> erlaubt)
{
    if (z.TR_Zustandswort > Fehler_Zustand)
        return z.TR_Zustandswort - Fehler_Zustand;
    for (int32_t w : erlaubt)
        if (z.TR_Zustandswort == w)
            return 0;
    return Fehler(z, Fehlercode);
}

// Empties the kernel for a new series of Passpunkte.
template <std::size_t N>
void Kern_starten(TR_Zustand<N>& z, Ausgleichung& kern)
{
    int32_t status = 0;
    kern.L2INIT(static_cast<int32_t>(z.Normalgleichungen.size()), static_cast<int32_t>(N), z.Normalgleichungen,
                z.Rechte_Seite, status);
    z.Anzahl_Passpunkte = 0;
    z.Reduziert = false;
}

// Restart (type −1): the solved values are the new start values; kinds and ties stay.
// A refused restart repeats the sticky code like every other routine, so the caller
// cannot take it for success.
template <std::size_t N>
int32_t Neu_starten(TR_Zustand<N>& z, Ausgleichung& kern)
{
    if (const int32_t f = Zustand_pruefen(z, 5, {Zustand_geloest}); f != 0)
        return f;
    z.TR_Zustandswort = Zustand_gestartet;
    Kern_starten(z, kern);
    return 0;
}

// Takes the caller's parameter list of a start. Kinds above `hoechste_Art` are refused
// (3); kinds 3 and 4, where allowed, are the library's own business: accepted, nothing
// changes. Every entry is checked; the last failing check decides the code.
template <std::size_t N>
int32_t Vorgaben_uebernehmen(TR_Zustand<N>& z, std::span<const Parametervorgabe> Liste, int32_t hoechste_Art)
{
    int32_t Fehlercode = 0;
    for (const Parametervorgabe& e : Liste) {
        if (e.Nummer < 1 || e.Nummer > static_cast<int32_t>(N)) {
            Fehlercode = Fehler(z, 2);
            continue;
        }
        if (e.Art < 0 || e.Art > hoechste_Art) {
            Fehlercode = Fehler(z, 3);
            continue;
        }
        const auto j = static_cast<std::size_t>(e.Nummer - 1);
        if (z.Parameterart[j] != Art_unbekannt) {
            Fehlercode = Fehler(z, 4);
            continue;
        }
        if (e.Art > Art_fest)
            continue;
        z.Parameterart[j] = e.Art == Art_fest ? Art_fest : Art_unbekannt_mit_Wert;
        if (e.Art != Art_unbekannt)
            z.Parameter[j] = e.Wert;
    }
    return Fehlercode;
}

// The negated test also refuses NaN weights; an infinite weight would turn the normal
// equations into NaN just as well.
template <std::size_t NB>
bool Gewichte_zulaessig(const std::array<double, NB>& P)
{
    for (double p : P)
        if (!(p >= Mindestgewicht) || std::isinf(p))
            return false;
    return true;
}

// Rows of a Passpunkt with a NaN or infinite coordinate (or one so large that the rows
// overflow) would poison every later solve; such a point is refused like a bad weight.
template <std::size_t NB, std::size_t N>
bool Zeilen_endlich(const TR_Zeilen<NB, N>& a)
{
    const auto endlich = [](double v) { return std::isfinite(v); };
    return std::ranges::all_of(a.Widersprueche, endlich) && std::ranges::all_of(a.Koeffizienten, endlich);
}

// Diagonal NB×NB matrix, packed by columns of its upper triangle as the kernel takes it.
template <std::size_t NB>
std::array<double, NB*(NB + 1) / 2> Diagonalmatrix(const std::array<double, NB>& d)
{
    std::array<double, NB*(NB + 1) / 2> m{};
    for (std::size_t k = 0; k < NB; ++k)
        m[L2POS(static_cast<int64_t>(k) + 1, static_cast<int64_t>(k) + 1) - 1] = d[k];
    return m;
}

// The first Passpunkt of an adjustment becomes its reduction point when every one of the
// NB translations is an unknown (a fixed translation cannot take up the shift) and its
// coordinates are finite.
template <std::size_t N, std::size_t NB>
void Bezugspunkt_waehlen(TR_Zustand<N>& z, const std::array<double, NB>& Quelle, const std::array<double, NB>& Ziel)
{
    const auto endlich = [](double v) { return std::isfinite(v); };
    bool frei = true;
    for (std::size_t k = 0; k < NB; ++k)
        frei = frei && Ist_Unbekannte(z.Parameterart[k]);
    z.Reduziert = frei && std::ranges::all_of(Quelle, endlich) && std::ranges::all_of(Ziel, endlich);
    std::copy(Quelle.begin(), Quelle.end(), z.Quellbezug.begin());
    std::copy(Ziel.begin(), Ziel.end(), z.Zielbezug.begin());
}

// Adds the rows of one Passpunkt (source and target coordinates), built by `Zeilen` at the
// current parameters, with the weights P of its observations (TR2AVA, TR3AVA). The first
// Passpunkt accepted by the weight test chooses the reduction point; a point refused
// later leaves the choice to the next one.
template <std::size_t N, std::size_t NB, class Zeilenbau>
int32_t Passpunkt_hinzufuegen(TR_Zustand<N>& z, Ausgleichung& kern, const std::array<double, NB>& Quelle,
                              const std::array<double, NB>& Ziel, const std::array<double, NB>& P, Zeilenbau Zeilen)
{
    if (const int32_t f = Zustand_pruefen(z, 6, {Zustand_gestartet, Zustand_Passpunkte}); f != 0)
        return f;
    if (!Gewichte_zulaessig(P))
        return 16;
    if (z.Anzahl_Passpunkte == 0)
        Bezugspunkt_waehlen(z, Quelle, Ziel);
    const TR_Zeilen<NB, N> a = Zeilen();
    if (!Zeilen_endlich(a))
        return 16;
    int32_t status = 0;
    kern.L2NORK(static_cast<int32_t>(NB), static_cast<int32_t>(NB), a.NK, a.Spalten, a.Koeffizienten,
                Diagonalmatrix(P), a.Widersprueche, z.Normalgleichungen, z.Rechte_Seite, status);
    ++z.Anzahl_Passpunkte;
    z.TR_Zustandswort = Zustand_Passpunkte;
    return 0;
}

// The kernel's solution: increments of the unknowns in kernel column order with their
// standard deviations for unit weight, the weighted square sum and the standard deviation
// of unit weight.
template <std::size_t N>
struct Kernloesung {
    std::array<double, N> x{};
    std::array<double, N> s{};
    double pvv = 0.0;
    double sigma0 = 0.0;
};

// Checks the state, writes the redundancy into e and solves with the kernel, each
// Passpunkt having given `Zeilen_je_Punkt` observations. On success e.pvv and e.sigma0
// are written; on a failure the state word takes the error, e.Fehlercode (with code 9
// also e.Singulaerer_Parameter, 1-based) is written and nothing is returned.
template <std::size_t N>
std::optional<Kernloesung<N>> Loese_Normalgleichungen(TR_Zustand<N>& z, Ausgleichung& kern,
                                                      int32_t Zeilen_je_Punkt, TR_Loesung<N>& e)
{
    if (const int32_t f = Zustand_pruefen(z, 7, {Zustand_gestartet, Zustand_Passpunkte}); f != 0) {
        e.Fehlercode = f;
        return std::nullopt;
    }
    const int32_t q = Anzahl_Unbekannte(z.Parameterart);
    if (q > 0 && z.TR_Zustandswort == Zustand_gestartet) {
        e.Fehlercode = Fehler(z, 7);
        return std::nullopt;
    }
    const int32_t Redundanz = Zeilen_je_Punkt * z.Anzahl_Passpunkte - q;
    e.Redundanz = Redundanz;
    if (Redundanz < 0) {
        e.Fehlercode = Fehler(z, 8);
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
        e.Fehlercode = Fehler(z, 9);
        return std::nullopt;
    }
    for (int32_t c = 1; c <= q; ++c) {
        std::array<double, 1> keine_Korrelation{};
        int32_t st = 0;
        kern.L2MIFE(c, 1, z.Normalgleichungen, std::span(l.s).subspan(static_cast<std::size_t>(c - 1), 1),
                    keine_Korrelation, st);
    }
    l.sigma0 = Redundanz > 0 ? std::sqrt(std::fabs(l.pvv) / Redundanz) : 0.0;
    e.pvv = l.pvv;
    e.sigma0 = l.sigma0;
    return l;
}

// A reduced adjustment solved for the translations at the reduction point q (kernel
// columns 1..NB); the caller's translations are those at the origin. The model is
// t + (terms linear in the coordinates), so t(0) = t(q) − Σ a_c(q)·x_c over the other
// unknowns c, with a_c(q) the coefficients of the unreduced rows at q (`Bezug`, built
// with the translations' columns first), and the cofactor of each new translation is
// gᵀ·Q·g for that combination g. Increments and standard deviations of the other
// unknowns do not change.
template <std::size_t N, std::size_t NB>
void Translationen_zum_Ursprung(const Ausgleichung& kern, const TR_Zustand<N>& z, const TR_Zeilen<NB, N>& Bezug,
                                Kernloesung<N>& l)
{
    std::array<int32_t, N> Spalten{};
    for (int32_t c = 1; c <= Bezug.NK; ++c)
        Spalten[static_cast<std::size_t>(c - 1)] = c;
    const std::array<double, N> x = l.x;
    for (std::size_t i = 0; i < NB; ++i) {
        std::array<double, N> g{};
        g[i] = 1.0;
        double t = x[i];
        for (std::size_t c = NB; c < static_cast<std::size_t>(Bezug.NK); ++c) {
            g[c] = -Bezug.Koeffizienten[NB * c + i];
            t += g[c] * x[c];
        }
        l.x[i] = t;
        double q = 0.0, Teil = 0.0;
        int32_t status = 0;
        kern.L2GEWA(Bezug.NK, Bezug.NK, Spalten, g, z.Normalgleichungen, q, Teil, status);
        l.s[i] = q > 0.0 ? std::sqrt(q) : 0.0;
    }
}

// Analyses one Passpunkt from its rows at the solved parameters (TR2ANA, TR3ANA): the
// residuals always; with admissible weights P the redundancy numbers from the kernel,
// else r stays 1 and the code is 16. NV and GF follow where r exceeds Mindestredundanz.
template <std::size_t N, std::size_t NB>
int32_t Punkt_analysieren(const TR_Zustand<N>& z, const Ausgleichung& kern, const TR_Zeilen<NB, N>& a,
                          const std::array<double, NB>& P, TR_Analyse<NB>& Ergebnis)
{
    TR_Analyse<NB> e;
    e.v = a.Widersprueche;
    e.r.fill(1.0);
    int32_t Fehlercode = 0;
    if (!Gewichte_zulaessig(P)) {
        Fehlercode = 16;
    } else {
        std::array<double, NB*(NB + 1) / 2> F{}, FP{};
        int32_t status = 0;
        kern.L2GEWK(static_cast<int32_t>(NB), static_cast<int32_t>(NB), a.NK, a.NK, a.Spalten, a.Koeffizienten,
                    z.Normalgleichungen, F, FP, status);
        std::array<double, NB> Kehrwerte{};
        for (std::size_t i = 0; i < NB; ++i)
            Kehrwerte[i] = 1.0 / P[i];
        auto Qll = Diagonalmatrix(Kehrwerte);
        std::array<double, NB> rp{};
        kern.L2REDU(static_cast<int32_t>(NB), Diagonalmatrix(P), F, FP, Qll, e.r, rp);
    }
    for (std::size_t i = 0; i < NB; ++i) {
        if (e.r[i] > Mindestredundanz) {
            // A negative weight has no square root: its normalised residual is reported as 0.
            e.NV[i] = P[i] >= 0.0 ? std::fabs(e.v[i]) * std::sqrt(P[i]) / std::sqrt(e.r[i]) : 0.0;
            e.GF[i] = -e.v[i] / e.r[i];
        }
    }
    Ergebnis = e;
    return Fehlercode;
}

} // namespace dorvalix
