// benchnetz.h -- the Graphikdatei the reading benchmarks load, and their stopwatch.
//
// One part "Gesamtnetz" in Gauss-Krüger zone 4: 100 000 points with a signature line,
// three observations per point (a distance and a direction to the next point, a
// direction to a point farther away) and a result chain at every fifth point
// (position changes with two further epochs, height changes with one). The same seed
// gives the same lines in every benchmark, so their figures compare.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace benchnetz {

inline constexpr int kNetzpunkte = 100000;

inline std::string Zahl(double x, int dezimalen) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*f", dezimalen, x);
    return puffer;
}

// Writes the part to `pfad`; with `mit_Planmassstab` it carries a MAßSTABGRUNDRISS line
// (1:5000), without one the load has to choose the plan scale.
inline void Erzeuge(const std::string& pfad, bool mit_Planmassstab) {
    std::mt19937 zufall(20261212);
    std::uniform_real_distribution<double> streu(-40.0, 40.0);
    std::uniform_real_distribution<double> test(0.05, 1.0);
    std::normal_distribution<double> aenderung(0.0, 0.8);
    std::vector<std::pair<std::string, std::string>> xy(kNetzpunkte);
    for (int i = 0; i < kNetzpunkte; ++i) {
        const double R = 4480000.0 + 100.0 * (i % 400) + streu(zufall);
        const double H = 5600000.0 + 100.0 * (i / 400) + streu(zufall);
        xy[i] = {Zahl(R, 3), Zahl(H, 3)};
    }
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    const auto zeile = [&f](const std::string& z) { f << z << "\r\n"; };
    // Two draws in a fixed order (the operands of + are not sequenced).
    const auto zwei = [&] {
        const std::string a = Zahl(aenderung(zufall), 2);
        return a + " " + Zahl(aenderung(zufall), 2);
    };
    zeile("VerfahrenLegende Benchmarknetz mit 100000 Punkten");
    zeile("Ma\xDFstabVektoren       1       1       2       1       1       1");
    zeile("Netzteil Gesamtnetz");
    if (mit_Planmassstab) zeile("Ma\xDFstabGrundriss 5000");
    zeile("Objekte 1 1 3 0 1 1 3 1 0 1 1 1 1    4 0");
    for (int i = 0; i < kNetzpunkte; ++i) {
        zeile("Punktsignatur " + xy[i].first + " " + xy[i].second + " 1 " + std::to_string(i % 4) + " 1 \"" +
              std::to_string(100000 + i) + "\"       0.0       0.0");
    }
    // The three test values in a fixed order of draws.
    const auto tests = [&] {
        std::string t;
        for (double faktor : {1.0, 3.0, 1.0}) {
            t += ' ';
            t += Zahl(faktor * test(zufall), 2);
        }
        return t;
    };
    for (int i = 0; i < kNetzpunkte; ++i) {
        const auto& a = xy[i];
        const auto& b = xy[(i + 1) % kNetzpunkte];
        const auto& w = xy[(i + 401) % kNetzpunkte];
        zeile("DISTANZ " + a.first + " " + a.second + " " + b.first + " " + b.second + tests());
        zeile("RICHTUNG " + b.first + " " + b.second + " " + a.first + " " + a.second + tests());
        zeile("RICHTUNG " + a.first + " " + a.second + " " + w.first + " " + w.second + tests());
    }
    for (int i = 0; i < kNetzpunkte; i += 5) {
        const auto& p = xy[i];
        const auto& q = xy[i + 1];
        const std::string ap = (i % 3 == 0) ? " 1" : " 0";
        zeile("LAGE\xC4NDERUNG " + p.first + " " + p.second + " " + zwei() + ap + " \"2024\"");
        zeile("N\xC4" "CHSTEEPOCHE " + zwei() + " \"2025\"");
        zeile("N\xC4" "CHSTEEPOCHE " + zwei() + " \"2026\"");
        zeile("H\xD6HEN\xC4NDERUNG " + q.first + " " + q.second + " " + Zahl(aenderung(zufall), 2) + ap + " \"2024\"");
        zeile("N\xC4" "CHSTEEPOCHE " + Zahl(aenderung(zufall), 2) + " \"2025\"");
    }
}

// CPU time of this thread, which a busy machine does not inflate.
inline double Cpu_Sekunden() {
    struct timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Wall-clock seconds of f; its CPU seconds into *cpu when asked.
inline double Sekunden(const std::function<void()>& f, double* cpu = nullptr) {
    const double c0 = Cpu_Sekunden();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double wand = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (cpu) *cpu = Cpu_Sekunden() - c0;
    return wand;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace benchnetz
