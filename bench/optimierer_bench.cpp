// optimierer_bench: the boundary-file optimiser on generated boundary files of
// 10 000 to 1 000 000 vertex lines (a grid of square areas whose neighbours
// share their borders, so about half of all segments are doubled).
//
// Figures printed:
//  - the optimiser's whole run (read, mark, write) per file size, with the
//    time per vertex line, which stays flat when the run is linear;
//  - a floor: reading the same file line by line and writing as many lines
//    through the same reader and writer, without any optimising;
//  - a peer: the pairwise comparison of every segment with every later one
//    (the straightforward quadratic marking), timed on small files
//    and extrapolated to the large ones.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kalmor/dialogs/verwgrenz_optimierer.h"
#include "kalmor/textdatei.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point a, Uhr::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string Punkt(int i, int j)
{
    char p[40];
    std::snprintf(p, sizeof p, "%10.2f %10.2f", 3500000.0 + 100.0 * i, 5800000.0 + 100.0 * j);
    return p;
}

// Cells of cols x rows squares, ten cells per "#" group; each cell is one
// ring of five vertex lines (start, three corners, back to the start).
std::size_t Erzeuge(const fs::path& pfad, int cols, int rows)
{
    std::ofstream out(pfad, std::ios::binary | std::ios::trunc);
    std::size_t ecken = 0;
    int zelle = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i, ++zelle) {
            if (zelle % 10 == 0) out << "# 1 1 1 GEM Gruppe " << zelle / 10 << "\r\n";
            out << "0 " << Punkt(i, j) << "\r\n";
            out << "1 " << Punkt(i + 1, j) << "\r\n";
            out << "1 " << Punkt(i + 1, j + 1) << "\r\n";
            out << "1 " << Punkt(i, j + 1) << "\r\n";
            out << "1 " << Punkt(i, j) << "\r\n";
            ecken += 5;
        }
    return ecken;
}

double Boden(const fs::path& ein, const fs::path& aus)
{
    const auto t0 = Uhr::now();
    kalmor::Zeilenleser leser(ein);
    kalmor::Textdateischreiber schreiber(aus);
    std::string z;
    while (leser.naechste(z)) schreiber.zeile(z);
    schreiber.abschliessen();
    return Sekunden(t0, Uhr::now());
}

// The marking as the rules state it: every kept segment against every later entry.
double Quadratisch(const fs::path& ein)
{
    std::vector<std::string> e;
    kalmor::Zeilenleser leser(ein);
    std::string z, L(30, ' ');
    while (leser.naechste(z)) {
        z.resize(62, ' ');
        if (z[0] == '#') e.push_back(z);
        else if (z[0] == '0') L = z.substr(2, 30);
        else if (z[0] == '1') {
            e.push_back("1 " + L + z.substr(2, 30));
            L = z.substr(2, 30);
        }
    }
    const auto t0 = Uhr::now();
    std::size_t verworfen = 0;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i][0] != '1') continue;
        const std::string_view a(e[i].data() + 2, 30), b(e[i].data() + 32, 30);
        for (std::size_t j = i + 1; j < e.size(); ++j) {
            if (e[j][0] != '1') continue;
            const std::string_view a2(e[j].data() + 2, 30), b2(e[j].data() + 32, 30);
            if ((a2 == a && b2 == b) || (a2 == b && b2 == a)) {
                e[j][0] = 'X';
                ++verworfen;
            }
        }
    }
    const double t = Sekunden(t0, Uhr::now());
    std::printf("    (quadratic marking: %zu entries, %zu dropped)\n", e.size(), verworfen);
    return t;
}

}  // namespace

int main()
{
    const fs::path ordner = fs::temp_directory_path() / ("optimierer_bench_" + std::to_string(::getpid()));
    fs::create_directories(ordner);
    std::printf("optimierer_bench: boundary files of square areas sharing their borders\n\n");
    std::printf("%12s %12s %12s %12s %12s %14s %10s\n", "vertices", "segments", "dropped", "optimiser s",
                "floor s", "ns per vertex", "x floor");

    struct Groesse {
        int cols, rows;
    };
    double ns_je_ecke_gross = 0;
    std::size_t ecken_gross = 0;
    for (const Groesse g : {Groesse{50, 40}, Groesse{200, 100}, Groesse{400, 250}, Groesse{500, 400}}) {
        const fs::path ein = ordner / "verwgrenz.dat";
        const std::size_t ecken = Erzeuge(ein, g.cols, g.rows);
        // Best of three runs each: the machine is shared.
        double boden = 1e300, t = 1e300;
        kalmor::Optimierungsergebnis r;
        for (int lauf = 0; lauf < 3; ++lauf) {
            boden = std::min(boden, Boden(ein, ordner / "kopie.dat"));
            const auto t0 = Uhr::now();
            r = kalmor::Optimiere_Verwaltungsgrenzdatei(ein.string(), kalmor::Optimierte_Grenzdatei(ein.string()));
            t = std::min(t, Sekunden(t0, Uhr::now()));
        }
        if (r.status != kalmor::Optimierungsergebnis::Status::fertig) {
            std::printf("optimiser failed\n");
            return 1;
        }
        ns_je_ecke_gross = 1e9 * t / static_cast<double>(ecken);
        ecken_gross = ecken;
        std::printf("%12zu %12zu %12zu %12.3f %12.3f %14.1f %10.2f\n", ecken, r.Segmente, r.Verworfene_Segmente, t,
                    boden, ns_je_ecke_gross, t / boden);
    }

    std::printf("\npeer: pairwise marking of the segments (every segment against every later one)\n");
    double q_gross = 0;
    int cols_gross = 0, rows_gross = 0;
    for (const Groesse g : {Groesse{25, 20}, Groesse{50, 40}, Groesse{100, 80}}) {
        const fs::path ein = ordner / "klein.dat";
        const std::size_t ecken = Erzeuge(ein, g.cols, g.rows);
        const double q = Quadratisch(ein);
        const auto t0 = Uhr::now();
        kalmor::Optimiere_Verwaltungsgrenzdatei(ein.string(), ein.string() + "_neu");
        const double t = Sekunden(t0, Uhr::now());
        std::printf("%12zu vertices: pairwise marking %.3f s, optimiser (whole run) %.4f s, ratio %.0f\n", ecken, q, t,
                    q / t);
        q_gross = q;
        cols_gross = g.cols;
        rows_gross = g.rows;
    }
    const double faktor = static_cast<double>(ecken_gross) / (5.0 * cols_gross * rows_gross);
    std::printf("pairwise marking extrapolated to %zu vertices: about %.0f s (%.1f h); optimiser %.2f s\n",
                ecken_gross, q_gross * faktor * faktor, q_gross * faktor * faktor / 3600.0,
                ns_je_ecke_gross * 1e-9 * static_cast<double>(ecken_gross));
    fs::remove_all(ordner);
    return 0;
}
