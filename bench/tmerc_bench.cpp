// Converts the same 1 000 000 seeded points over Germany (ETRS 89, UTM zone 32) with
// GEGGKO/GKGGEG of libdorvalix.so, resolved by name as the main program binds them, and
// with PROJ's exact tmerc through proj_trans_generic. Prints ns per point (the thread's
// CPU time, median of seven runs taken in turn with PROJ's), the ratio to PROJ (median of
// the pairs' ratios) and the largest deviation from PROJ.
#include "dorvalix.h"

#include <proj.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Anzahl = 1000000;
constexpr int Laeufe = 7;
constexpr int32_t Zone = 32;
constexpr double Mittelmeridian = 9.0;
// The library's GRS 80 (b from its stored 1 - f), so only the series differs.
const char* const Proj_tmerc = "+proj=tmerc +algo=poder_engsager +a=6378137.0 +b=6356752.314897855 +lon_0=9 "
                               "+k_0=0.9996 +x_0=32500000 +y_0=0 +units=m +no_defs";

// CPU time of this thread in nanoseconds: on a machine shared with other work, the time
// this thread waited for a core does not count against either side of a ratio.
double Rechenzeit_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Vergleich {
    double unser, proj, Verhaeltnis; // ns per point and the ratio, medians
};

// Runs ours and PROJ's in turn, so that both sides of each ratio see the same state of
// the machine; the ratio is the median of the ratios of the pairs.
template <typename F, typename G>
Vergleich ns_pro_Punkt(F&& unser, G&& proj)
{
    std::vector<double> u, p, v;
    for (int i = 0; i < Laeufe; ++i) {
        double t0 = Rechenzeit_ns();
        proj();
        p.push_back((Rechenzeit_ns() - t0) / Anzahl);
        t0 = Rechenzeit_ns();
        unser();
        u.push_back((Rechenzeit_ns() - t0) / Anzahl);
        v.push_back(u.back() / p.back());
    }
    return {Median(u), Median(p), Median(v)};
}

} // namespace

int main()
{
    std::error_code fehler;
    const auto ordner = std::filesystem::read_symlink("/proc/self/exe", fehler).parent_path();
    const std::string pfad = (ordner / "libdorvalix.so").string();
    void* bib = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bib) {
        std::fprintf(stderr, "libdorvalix.so not loadable: %s\n", dlerror());
        return 1;
    }
    auto* defsystem = reinterpret_cast<decltype(&DEFSYSTEM)>(dlsym(bib, "DEFSYSTEM"));
    auto* geggko = reinterpret_cast<decltype(&GEGGKO)>(dlsym(bib, "GEGGKO"));
    auto* gkggeg = reinterpret_cast<decltype(&GKGGEG)>(dlsym(bib, "GKGGEG"));
    if (!defsystem || !geggko || !gkggeg) {
        std::fprintf(stderr, "routine missing in libdorvalix.so\n");
        return 1;
    }
    const int32_t sys = 1, grs80 = 4, utm = 2;
    int32_t f = -1;
    defsystem(&sys, &grs80, &utm, &f);

    PJ_CONTEXT* ctx = proj_context_create();
    PJ* tm = proj_create(ctx, Proj_tmerc);
    if (f != 0 || !tm) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }

    // Germany: 47.2..55.1 N, 5.8..15.1 E (up to 6.1 degrees from the zone's meridian).
    std::mt19937_64 zufall(20261212);
    std::uniform_real_distribution<double> breite(47.2, 55.1), laenge(5.8, 15.1);
    std::vector<double> B(Anzahl), L(Anzahl), R(Anzahl), H(Anzahl), B2(Anzahl), L2(Anzahl);
    for (std::size_t i = 0; i < Anzahl; ++i) {
        B[i] = breite(zufall);
        L[i] = laenge(zufall);
    }

    // PROJ forward: radians in, metres out (in place).
    std::vector<double> px(Anzahl), py(Anzahl);
    const auto proj_vor = [&] {
        for (std::size_t i = 0; i < Anzahl; ++i) {
            px[i] = L[i] * (std::numbers::pi / 180.0);
            py[i] = B[i] * (std::numbers::pi / 180.0);
        }
        proj_trans_generic(tm, PJ_FWD, px.data(), sizeof(double), Anzahl, py.data(), sizeof(double), Anzahl,
                           nullptr, 0, 0, nullptr, 0, 0);
    };

    const int32_t modus3 = 3, modus0 = 0;
    const auto unser_vor = [&] {
        for (std::size_t i = 0; i < Anzahl; ++i) {
            int32_t zone = Zone, fc;
            geggko(&sys, &B[i], &L[i], &zone, &R[i], &H[i], &modus3, &fc);
        }
    };
    const Vergleich vor = ns_pro_Punkt(unser_vor, proj_vor);
    const std::vector<double> E_ref = px, N_ref = py;

    const auto proj_rueck = [&] {
        px = E_ref;
        py = N_ref;
        proj_trans_generic(tm, PJ_INV, px.data(), sizeof(double), Anzahl, py.data(), sizeof(double), Anzahl,
                           nullptr, 0, 0, nullptr, 0, 0);
        for (std::size_t i = 0; i < Anzahl; ++i) {
            px[i] *= 180.0 / std::numbers::pi;
            py[i] *= 180.0 / std::numbers::pi;
        }
    };

    const auto unser_rueck = [&] {
        for (std::size_t i = 0; i < Anzahl; ++i) {
            int32_t zone = Zone, fc;
            gkggeg(&sys, &E_ref[i], &N_ref[i], &zone, &B2[i], &L2[i], &modus0, &fc);
        }
    };
    const Vergleich rueck = ns_pro_Punkt(unser_rueck, proj_rueck);

    // Deviations in metres: forward directly, inverse as a distance on the ground
    // (degrees times the radii of a sphere of 6371 km are ample for this).
    double max_vor = 0.0, max_vor_3 = 0.0, max_rueck = 0.0, max_rueck_3 = 0.0;
    const double m_pro_grad = 6371000.0 * std::numbers::pi / 180.0;
    for (std::size_t i = 0; i < Anzahl; ++i) {
        const double dv = std::hypot(R[i] - E_ref[i], H[i] - N_ref[i]);
        const double dB = (B2[i] - py[i]) * m_pro_grad;
        const double dL = (L2[i] - px[i]) * m_pro_grad * std::cos(B[i] * std::numbers::pi / 180.0);
        const double dr = std::hypot(dB, dL);
        max_vor = std::max(max_vor, dv);
        max_rueck = std::max(max_rueck, dr);
        if (std::fabs(L[i] - Mittelmeridian) <= 3.0) {
            max_vor_3 = std::max(max_vor_3, dv);
            max_rueck_3 = std::max(max_rueck_3, dr);
        }
    }

    std::printf("tmerc_bench: %zu points over Germany, UTM zone 32 (GRS 80), CPU time, median of %d runs\n", Anzahl,
                Laeufe);
    std::printf("forward  GEGGKO %7.1f ns/point   PROJ tmerc %7.1f ns/point   ratio %.2f\n", vor.unser, vor.proj,
                vor.Verhaeltnis);
    std::printf("inverse  GKGGEG %7.1f ns/point   PROJ tmerc %7.1f ns/point   ratio %.2f\n", rueck.unser, rueck.proj,
                rueck.Verhaeltnis);
    std::printf("largest deviation from PROJ: forward %.3f mm (%.3f mm within 3 deg), "
                "inverse %.3f mm (%.3f mm within 3 deg)\n",
                max_vor * 1e3, max_vor_3 * 1e3, max_rueck * 1e3, max_rueck_3 * 1e3);

    proj_destroy(tm);
    proj_context_destroy(ctx);
    dlclose(bib);
    return 0;
}
