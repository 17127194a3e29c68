// The safe write in a crowded folder: saves of one small file (a settings
// file of 4 KB) in a folder of 100 000 other entries, against the same saves
// in a folder that holds the file alone (the peer, measured in the same run).
//
// The leftover cleaning reads a folder once a run: the first save in the
// crowded folder pays for that read, every later one should cost what the
// peer costs. Saves take turns between the two folders (crowded, alone,
// crowded, ...); each figure is the median of the saves after the first, wall
// time beside CPU time (user + system), and the first save of each folder on
// its own. Prints the machine's load, as other builds share it.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kalmor/sicheres_schreiben.h"

namespace {

namespace fs = std::filesystem;

double Cpu_Sekunden() {
    rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

struct Messung {
    double wand = 0;
    double cpu = 0;
};

Messung Speichere(const fs::path& datei, const std::string& bytes) {
    const auto beginn = std::chrono::steady_clock::now();
    const double cpu = Cpu_Sekunden();
    if (!kalmor::Schreibe_Datei_sicher(datei, bytes).gut()) std::fprintf(stderr, "save failed: %s\n", datei.c_str());
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count(), Cpu_Sekunden() - cpu};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int kEintraege = argc > 1 ? std::stoi(argv[1]) : 100'000;
    constexpr int kSpeicherungen = 41;
    const fs::path basis = fs::temp_directory_path() / ("sichern_bench_" + std::to_string(::getpid()));
    const fs::path voll = basis / "voll";
    const fs::path leer = basis / "leer";
    fs::create_directories(voll);
    fs::create_directories(leer);
    for (int i = 0; i < kEintraege; ++i) std::ofstream(voll / ("messung_" + std::to_string(i) + ".dat"));
    const std::string bytes(4096, 'x');
    for (const fs::path& ordner : {voll, leer}) std::ofstream(ordner / "KALMOR.INI") << bytes;

    std::vector<double> wand[2], cpu[2];
    Messung erste[2];
    for (int n = 0; n < kSpeicherungen; ++n) {
        for (int k = 0; k < 2; ++k) {
            const Messung m = Speichere((k == 0 ? voll : leer) / "KALMOR.INI", bytes);
            if (n == 0) {
                erste[k] = m;
            } else {
                wand[k].push_back(m.wand);
                cpu[k].push_back(m.cpu);
            }
        }
    }
    double last[3] = {};
    ::getloadavg(last, 3);
    std::printf("sichern_bench: a 4 KB file saved %d times in a folder of %d entries and in one of the file alone,\n"
                "  taking turns; %ld cores, load %.1f %.1f %.1f\n",
                kSpeicherungen, kEintraege, ::sysconf(_SC_NPROCESSORS_ONLN), last[0], last[1], last[2]);
    std::printf("                                   wall ms    cpu ms\n");
    std::printf("  first save, crowded folder      %8.2f  %8.2f\n", 1e3 * erste[0].wand, 1e3 * erste[0].cpu);
    std::printf("  first save, file alone          %8.2f  %8.2f\n", 1e3 * erste[1].wand, 1e3 * erste[1].cpu);
    std::printf("  later saves, crowded (median)   %8.2f  %8.2f\n", 1e3 * Median(wand[0]), 1e3 * Median(cpu[0]));
    std::printf("  later saves, alone (median)     %8.2f  %8.2f\n", 1e3 * Median(wand[1]), 1e3 * Median(cpu[1]));
    std::printf("  ratio crowded / alone           %8.2f x %7.2f x\n", Median(wand[0]) / Median(wand[1]),
                Median(cpu[0]) / std::max(Median(cpu[1]), 1e-6));
    std::error_code ec;
    fs::remove_all(basis, ec);
    return 0;
}
