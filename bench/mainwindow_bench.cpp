// mainwindow_bench: the program's own open sequence, offscreen, from the open command to
// the drawn map-view frame (write-back of nothing, the first pass, the maxima pass, the
// content of the current part, Zeichne_Gesamtansicht), on the network of benchnetz.h
// (100 000 points, 300 000 observations, 400 000 result records); with the time of every
// step. The first open of the process is the cold figure; the median of the re-opens,
// which find the tables and caches of the first, is the warm one beside it.
// scripts/bench.sh measures the open of the program itself, one process per run.
#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchnetz.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/programm.h"
#include "skriptrueckfragen.h"

namespace {

using namespace kalmor;
using benchnetz::Median;
using namespace kalmor::hauptfenster;

// The part of benchnetz.h with the plan scale 1:5000 and a small second part "Rand".
void Erzeuge(const std::string& pfad)
{
    benchnetz::Erzeuge(pfad, benchnetz::kNetzpunkte, 5000);
    std::ofstream f(pfad, std::ios::binary | std::ios::app);
    f << "Netzteil Rand\r\n";
    for (int i = 0; i < 100; ++i)
        f << "Punktsignatur " << benchnetz::Zahl(4470000.0 + 10.0 * i, 3) << " 5590000.000 1 0 1 \"" << 900000 + i
          << "\"       0.0       0.0\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    const auto ordner = std::filesystem::temp_directory_path() / ("kalmor_mainwindow_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner / "home");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", (ordner / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (ordner / "home").c_str(), 1);
    QApplication app(argc, argv);
    const std::string pfad = (ordner / "ka_bench.dat").string();
    Erzeuge(pfad);

    platform::SkriptRueckfragen rueckfragen;
    Startumgebung umgebung;
    umgebung.Maximiert = false;
    Programm programm(umgebung, rueckfragen, Standarddienste());
    Kernstoppuhr* uhr = &programm.stoppuhr();
    std::vector<QString> fehler;
    programm.reg.Fehlermeldung = [&](const QString& t) { fehler.push_back(t); };
    frmBrisko& h = programm.Starte();
    h.resize(1280, 900);
    h.Form_Resize();

    constexpr int kLaeufe = 5;
    // The measured road: opening the file while no file is open (the file open before is
    // closed untimed), as a start-up followed by Datei > Öffnen does.
    std::vector<double> gesamt;
    std::map<std::string, double> schritte;
    for (int i = 0; i < kLaeufe; ++i) {
        programm.reg.Geschuetzt([&] {
            uhr->Schreibe_Netzteildaten();
            uhr->Schreibe_Datei_und_Schliesse();
        });
        uhr->Zuruecksetzen();
        const auto t0 = std::chrono::steady_clock::now();
        programm.reg.Geschuetzt([&] { h.Oeffne_Datei(pfad); });
        gesamt.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        for (const auto& [name, t] : uhr->Zeiten())
            schritte[name] += t / kLaeufe;
        QApplication::processEvents();
    }
    // Opening it again while it is open adds the write-back of the part and the file.
    std::vector<double> wieder;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        programm.reg.Geschuetzt([&] { h.Oeffne_Datei(pfad); });
        wieder.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    for (const QString& f : fehler)
        std::fprintf(stderr, "error: %s\n", f.toUtf8().constData());

    const Core& c = programm.core();
    std::printf("file: %.1f MB, parts %zu, rows of Punkttabelle %zu, observation lines %zu\n",
                static_cast<double>(std::filesystem::file_size(pfad)) / 1e6, c.netz.Anzahl_Netzteile(),
                c.teil.Anzahl_Punkte(), uhr->Anzahl_Linien());
    std::printf("open sequence to the drawn map-view frame: first (cold in this process) %.3f s; "
                "warm median %.3f s, min %.3f s over %d runs\n",
                gesamt.front(), Median(gesamt), *std::min_element(gesamt.begin(), gesamt.end()), kLaeufe);
    double kern = 0;
    for (const auto& [name, t] : schritte) {
        std::printf("  %-40s %.3f s\n", name.c_str(), t);
        kern += t;
    }
    std::printf("  %-40s %.3f s\n", "window: fit, map layers, caption, states", Median(gesamt) - kern);
    std::printf("(the open a user waits for, one fresh program per run: scripts/bench.sh)\n");
    std::printf("re-open while open (with the write-back of the copy and the file): median %.3f s\n", Median(wieder));
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("peak resident memory: %.0f MB\n", static_cast<double>(nutzung.ru_maxrss) / 1024.0);
    programm.reg.Geschuetzt([&] { h.close(); });
    std::filesystem::remove_all(ordner);
    return fehler.empty() ? 0 : 1;
}
