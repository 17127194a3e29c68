// Figures of the library's least-squares fits through its exports: the trend plane
// TRSLOE on 6 and on 2000 points, the plane transformation (type 4 and type 6) and the
// spatial similarity, each iterated three times (start, two restarts) on 8 and on 400
// Passpunkte at Gauss-Krüger or geocentric size. Each figure is the best of five
// repetitions, wall and processor time per fit; the peer is the same program built
// against another version of the library (the fits have no outside equivalent).
#include "dorvalix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

struct Zeit {
    double Wand = 1e300, Prozessor = 1e300;  // seconds per fit
};

// Best of five repetitions of `Anzahl` fits.
Zeit Miss(int Anzahl, const std::function<void()>& Fit)
{
    Zeit z;
    for (int w = 0; w < 5; ++w) {
        const auto a = Uhr::now();
        const std::clock_t c = std::clock();
        for (int k = 0; k < Anzahl; ++k)
            Fit();
        const double wand = std::chrono::duration<double>(Uhr::now() - a).count() / Anzahl;
        const double cpu = double(std::clock() - c) / CLOCKS_PER_SEC / Anzahl;
        z.Wand = std::min(z.Wand, wand);
        z.Prozessor = std::min(z.Prozessor, cpu);
    }
    return z;
}

void Zeige(const char* Name, const Zeit& z)
{
    std::printf("  %-44s %10.2f us wall %10.2f us cpu\n", Name, 1e6 * z.Wand, 1e6 * z.Prozessor);
}

struct Netz {
    std::vector<double> X, Y, Z, XT, YT, ZT, F;
};

// N points over a square of side L at (R0, H0), a plane of values and a similarity's
// targets with a little noise.
Netz Baue_Netz(int N, double R0, double H0, double L, std::mt19937_64& g)
{
    std::uniform_real_distribution<double> u(0.0, 1.0), n(-0.002, 0.002);
    Netz t;
    const double r = 0.3, m = 1.0000123;
    for (int i = 0; i < N; ++i) {
        const double x = L * u(g), y = L * u(g), z = 0.1 * L * u(g);
        t.X.push_back(R0 + x);
        t.Y.push_back(H0 + y);
        t.Z.push_back(4800000 + z);
        t.F.push_back(300 + 0.02 * x - 0.01 * y + n(g));
        t.XT.push_back(500 + m * (std::cos(r) * x + std::sin(r) * y) + n(g));
        t.YT.push_back(800 + m * (-std::sin(r) * x + std::cos(r) * y) + n(g));
        t.ZT.push_back(100 + m * z + n(g));
    }
    return t;
}

int Fehler = 0;

void Ebene(const Netz& t)
{
    const auto N = static_cast<int32_t>(t.X.size());
    double P[3], SP[3], S0;
    int32_t code = 0;
    TRSLOE(&N, t.X.data(), t.Y.data(), t.F.data(), P, SP, &S0, &code);
    Fehler += code != 0;
}

void Eben_transformiert(const Netz& t, int32_t Typ)
{
    int32_t code = 0, NC = 0;
    TR2INI(&Typ, &NC, nullptr, nullptr, nullptr, &code);
    const double p = 1.0;
    for (int runde = 0; runde < 3; ++runde) {
        if (runde > 0) {
            const int32_t neu = -1;
            TR2INI(&neu, &NC, nullptr, nullptr, nullptr, &code);
        }
        for (std::size_t i = 0; i < t.X.size(); ++i)
            TR2AVA(&t.X[i], &t.Y[i], &t.XT[i], &t.YT[i], &p, &p, &code);
        int32_t Arten[6], Redundanz = 0, singulaer = 0;
        double dp[6], w[6], s[6], u[6], pvv, s0;
        TR2LOE(Arten, dp, w, s, u, &pvv, &s0, &Redundanz, &code, &singulaer);
        Fehler += code != 0;
    }
}

void Raeumlich_transformiert(const Netz& t)
{
    int32_t code = 0, NC = 0;
    const int32_t Typ = 1;
    TR3INI(&Typ, &NC, nullptr, nullptr, nullptr, &code);
    const double p = 1.0;
    for (int runde = 0; runde < 3; ++runde) {
        if (runde > 0) {
            const int32_t neu = -1;
            TR3INI(&neu, &NC, nullptr, nullptr, nullptr, &code);
        }
        for (std::size_t i = 0; i < t.X.size(); ++i)
            TR3AVA(&t.X[i], &t.Y[i], &t.Z[i], &t.XT[i], &t.YT[i], &t.ZT[i], &p, &p, &p, &code);
        int32_t Arten[7], Redundanz = 0, singulaer = 0;
        double dp[7], w[7], s[7], pvv, s0;
        TR3LOE(Arten, dp, w, s, &pvv, &s0, &Redundanz, &code, &singulaer);
        Fehler += code != 0;
    }
}

}  // namespace

int main()
{
    std::mt19937_64 g(2026);
    // Networks every version solves: 100 m and 30 km at Gauss-Krüger size, 12 km for the
    // transformations.
    const Netz klein = Baue_Netz(6, 3500000, 5800000, 100, g);
    const Netz gross = Baue_Netz(2000, 3500000, 5800000, 30000, g);
    const Netz pass8 = Baue_Netz(8, 3500000, 5800000, 12000, g);
    const Netz pass400 = Baue_Netz(400, 3500000, 5800000, 12000, g);

    std::printf("least-squares fits through libdorvalix (best of 5, per fit)\n");
    Zeige("TRSLOE, 6 points, 100 m", Miss(200000, [&] { Ebene(klein); }));
    Zeige("TRSLOE, 2000 points, 30 km", Miss(2000, [&] { Ebene(gross); }));
    Zeige("TR2 type 4, 8 Passpunkte, 3 rounds", Miss(50000, [&] { Eben_transformiert(pass8, 4); }));
    Zeige("TR2 type 6, 8 Passpunkte, 3 rounds", Miss(50000, [&] { Eben_transformiert(pass8, 6); }));
    Zeige("TR2 type 4, 400 Passpunkte, 3 rounds", Miss(2000, [&] { Eben_transformiert(pass400, 4); }));
    Zeige("TR2 type 6, 400 Passpunkte, 3 rounds", Miss(2000, [&] { Eben_transformiert(pass400, 6); }));
    Zeige("TR3, 8 Passpunkte, 3 rounds", Miss(50000, [&] { Raeumlich_transformiert(pass8); }));
    Zeige("TR3, 400 Passpunkte, 3 rounds", Miss(1000, [&] { Raeumlich_transformiert(pass400); }));
    if (Fehler != 0) {
        std::printf("%d fits failed\n", Fehler);
        return 1;
    }
    return 0;
}
