// benchnetz.h -- the Graphikdatei the benchmarks load, and their stopwatch.
//
// One part "Gesamtnetz" in Gauss-Krüger zone 4 on a grid of 100 m (400 points a row),
// in two kinds. The light network: every point has a signature line, three plan
// observations (a distance and a direction to the next point, a direction to a point
// farther away) and four result records (a position change, a position residual, an
// error ellipse and a height change), about 540 bytes a point; its part shows the
// changes with point labels, without epoch labels and test colours. The heavy network
// is a monitoring network with everything switched on: beside those, a GPS distance
// and GPS directions to the point to the north, an orientation direction to a named
// distant target at every 50th point, height observations and GPS vectors, a second
// epoch of every other point's changes, height residuals and height errors, about
// 1 300 bytes a point; its part shows the changes with point and epoch labels, the
// plan observations of four kinds coloured by their tests (residuals too, when shown)
// and two title lines. Without a plan scale the load chooses one. The same seed, size
// and kind give the same lines in every benchmark, so their figures compare.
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

enum class Netzart { Leicht, Schwer };

// Writes the part of `punkte` points to `pfad`; a `planmassstab` above 0 gives it a
// MAßSTABGRUNDRISS line with that scale number, otherwise the load has to choose one.
inline void Erzeuge(const std::string& pfad, int punkte = kNetzpunkte, double planmassstab = 0,
                    Netzart art = Netzart::Leicht) {
    const bool schwer = art == Netzart::Schwer;
    std::mt19937 zufall(20261212);
    std::uniform_real_distribution<double> streu(-40.0, 40.0);
    std::uniform_real_distribution<double> test(0.05, 1.0);
    std::normal_distribution<double> aenderung(0.0, 0.8);
    std::uniform_real_distribution<double> halbachse(0.2, 2.0);
    std::vector<std::pair<std::string, std::string>> xy(static_cast<std::size_t>(punkte));
    for (int i = 0; i < punkte; ++i) {
        const double R = 4480000.0 + 100.0 * (i % 400) + streu(zufall);
        const double H = 5600000.0 + 100.0 * (i / 400) + streu(zufall);
        xy[static_cast<std::size_t>(i)] = {Zahl(R, 3), Zahl(H, 3)};
    }
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    const auto zeile = [&f](const std::string& z) { f << z << "\r\n"; };
    // Draws in a fixed order (the operands of + are not sequenced).
    const auto zwei = [&] {
        const std::string a = Zahl(aenderung(zufall), 2);
        return a + " " + Zahl(aenderung(zufall), 2);
    };
    const auto tests = [&](std::initializer_list<double> faktoren) {
        std::string t;
        for (double faktor : faktoren) {
            t += ' ';
            t += Zahl(faktor * test(zufall), 2);
        }
        return t;
    };
    zeile("VerfahrenLegende Benchmarknetz " + std::string(schwer ? "(alle Objekte) " : "") + "mit " +
          std::to_string(punkte) + " Punkten");
    zeile("Ma\xDFstabVektoren       1       1       2       1       1       1");
    zeile("Netzteil Gesamtnetz");
    if (planmassstab > 0) zeile("Ma\xDFstabGrundriss " + Zahl(planmassstab, 0));
    if (schwer) {
        zeile("Titel2 \xDC" "berwachungsnetz, Epochen 2024 und 2025");
        zeile("Titel3 Lage- und H\xF6hen\xE4nderungen, Beobachtungen nach Test gef\xE4rbt");
        // As the light part, and: residuals and observations test-coloured, epochs labelled.
        zeile("Objekte 1 1 3 1 1 1 3 1 1 1 1 1 1    4 1");
    } else {
        zeile("Objekte 1 1 3 0 1 1 3 1 0 1 1 1 1    4 0");
    }
    for (int i = 0; i < punkte; ++i) {
        const auto& p = xy[static_cast<std::size_t>(i)];
        zeile("Punktsignatur " + p.first + " " + p.second + " 1 " + std::to_string(i % 4) + " 1 \"" +
              std::to_string(100000 + i) + "\"       0.0       0.0");
    }
    const auto punkt = [&](int i) -> const std::pair<std::string, std::string>& {
        return xy[static_cast<std::size_t>(i % punkte)];
    };
    const auto von_nach = [](const std::pair<std::string, std::string>& a,
                             const std::pair<std::string, std::string>& b) {
        return a.first + " " + a.second + " " + b.first + " " + b.second;
    };
    const auto beobachtung = [&](const std::string& art, const std::string& ab_bis) {
        zeile(art + " " + ab_bis + tests({1.0, 3.0, 1.0}));
    };
    for (int i = 0; i < punkte; ++i) {
        const auto& a = punkt(i);
        const auto& b = punkt(i + 1);
        const auto& w = punkt(i + 401);
        beobachtung("DISTANZ", von_nach(a, b));
        beobachtung("RICHTUNG", von_nach(b, a));
        beobachtung("RICHTUNG", von_nach(a, w));
        if (!schwer) continue;
        const auto& n = punkt(i + 400);
        beobachtung("GPS-STRECKE", von_nach(a, n));
        beobachtung("GPS-RICHTUNG", von_nach(a, n));
        beobachtung("GPS-RICHTUNG", von_nach(n, a));
        // An orientation direction takes only a line no other record names.
        if (i % 50 == 0)
            zeile("ORIENTIERUNGSRICHTUNG " + von_nach(a, punkt(i + 2)) + " \"Turm " + std::to_string(i / 50) + "\"");
        beobachtung("H\xD6HENUNTERSCHIED", von_nach(a, b));
        beobachtung("ZENITWINKEL", von_nach(a, w));
        beobachtung("GPS-H\xD6HENUNTERSCHIED", von_nach(a, n));
        zeile("GPS-RAUMVEKTOR " + von_nach(a, n) + tests({1.0, 3.0, 1.0, 1.0, 3.0, 1.0, 1.0, 3.0, 1.0}));
    }
    for (int i = 0; i < punkte; ++i) {
        const auto& p = xy[static_cast<std::size_t>(i)];
        const std::string ap = (i % 3 == 0) ? " 1" : " 0";
        // The next epoch follows its change record: the readers add it to that chain.
        const bool zweite_epoche = schwer && i % 2 == 0;
        zeile("LAGE\xC4NDERUNG " + p.first + " " + p.second + " " + zwei() + ap + " \"2024\"");
        if (zweite_epoche) zeile("N\xC4" "CHSTEEPOCHE " + zwei() + " \"2025\"");
        zeile("LAGERESTKLAFFUNGEN " + p.first + " " + p.second + " " + zwei() + ap + tests({1.0, 1.0, 1.0, 3.0}));
        const std::string a = Zahl(halbachse(zufall), 2);
        const std::string b = Zahl(halbachse(zufall) / 2, 2);
        zeile("LAGEFEHLERELLIPSE " + p.first + " " + p.second + " " + a + " " + b + " " +
              Zahl(static_cast<double>(i % 400), 1));
        zeile("H\xD6HEN\xC4NDERUNG " + p.first + " " + p.second + " " + Zahl(aenderung(zufall), 2) + ap + " \"2024\"");
        if (!schwer) continue;
        if (zweite_epoche) zeile("N\xC4" "CHSTEEPOCHE " + Zahl(aenderung(zufall), 2) + " \"2025\"");
        const std::string rest = Zahl(aenderung(zufall), 2);
        zeile("H\xD6HENRESTKLAFFUNGEN " + p.first + " " + p.second + " " + rest + ap + tests({1.0, 3.0}));
        zeile("H\xD6HENFEHLER " + p.first + " " + p.second + " " + Zahl(halbachse(zufall), 2));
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
