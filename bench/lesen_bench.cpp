// Reading a large Graphikdatei: the first pass, the maxima pass and the
// content load (points, observation lines, point results) of a part of
// 100 000 points, 300 000 observations and 400 000 result records (benchnetz.h).
//
// Prints the median of five runs of each step (warm page cache), the ratio of
// the whole to reading the same file once into memory, and the peak memory
// of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "benchnetz.h"
#include "kalmor/beobachtungen.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/punkte.h"

using namespace benchnetz;

// A file of about 200 MB, half random bytes and half record lines of every
// kind with hostile fields: every reader once over it, with the time and the
// peak memory.
int Grosse_Datei(const std::string& pfad) {
    using namespace kalmor;
    {
        std::mt19937_64 zufall(99);
        std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
        // A first line without NUL bytes: with them the file would be taken
        // for UTF-16 text and not read at all.
        f << "VERFAHRENLEGENDE Grosse Datei\r\n";
        std::string block(1 << 20, '\0');
        const char* const zeilen[] = {"NETZTEIL Teil\r\n", "PUNKTSIGNATUR 1 2 3 4 1 \"x\r\n",
                                      "DISTANZ 1e308 -1e308 7 8 0.5 1 2\r\n", "LAGE\xC4NDERUNG 1 2 3 4 11 a\r\n",
                                      "N 1 1 1\r\n", "O 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n",
                                      "GPS-RAUMVEKTOR 9 9 1 1 1 1 1 1 1 1 1 1 1\r\n"};
        for (int mb = 0; mb < 200; ++mb) {
            if (mb % 2 == 0) {
                for (char& b : block) b = static_cast<char>(zufall());
                f.write(block.data(), static_cast<std::streamsize>(block.size()));
            } else {
                std::string text;
                std::uint64_t i = 0;
                while (text.size() < block.size()) {
                    text += zeilen[zufall() % 7];
                    if (++i % 97 == 0) text += "PUNKTSIGNATUR " + std::to_string(zufall() % 1000000) + " 1 1 0 1 p\r\n";
                }
                f.write(text.data(), static_cast<std::streamsize>(text.size()));
            }
        }
    }
    fakes::Testkern k;
    Core& c = k.core;
    c.programm.Graphikdatei_Pfad = pfad;
    const double t = Sekunden([&] {
        Lies_Netzteile_und_Massstaebe(c);
        Ermittle_Maxima(c);
        // The parts of the record lines, not a name found in the garbage.
        for (std::size_t i = 1; i <= c.netz.Anzahl_Netzteile(); ++i) {
            if (c.netz.netzteile[i].Netzteil_Name == "Teil") {
                c.netz.Aktuelles_Netzteil = i;
                break;
            }
        }
        for (std::int32_t art : {1, 3, 7}) {
            Setze_Objektauswahl_Standard(c);
            c.teil.objektauswahl.Darstellungsart = art;
            c.teil.objektauswahl.Beobachtungsart = art % 4;
            Setze_Darstellungsart(c);
            Lies_Punkte(c);
            Lies_Beobachtungen(c);
            Lies_Ergebnisvektoren(c);
        }
    });
    struct rusage nutzung {};
    ::getrusage(RUSAGE_SELF, &nutzung);
    std::printf("lesen_bench --gross: %.1f MB of garbage and records, %zu parts, %zu point rows, %zu lines\n",
                static_cast<double>(std::filesystem::file_size(pfad)) / 1e6, c.netz.Anzahl_Netzteile(),
                c.teil.Anzahl_Punkte(), c.linien.Anzahl_Linien());
    std::printf("  every reader (three content loads) %.2f s, peak memory %.1f MB\n", t,
                static_cast<double>(nutzung.ru_maxrss) / 1024.0);
    return 0;
}

int main(int argc, char** argv) {
    using namespace kalmor;
    const auto ordner = std::filesystem::temp_directory_path() / ("kalmor_lesen_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    const std::string pfad = (ordner / "ka_bench.dat").string();
    if (argc > 1 && std::string(argv[1]) == "--gross") {
        const int ergebnis = Grosse_Datei(pfad);
        std::filesystem::remove_all(ordner);
        return ergebnis;
    }
    Erzeuge(pfad, kNetzpunkte, 5000);
    const auto groesse = std::filesystem::file_size(pfad);

    fakes::Testkern k;
    Core& kern = k.core;
    kern.programm.Graphikdatei_Pfad = pfad;

    constexpr int kLaeufe = 5;
    // Per step: wall-clock and CPU seconds of every run.
    enum { kDatei, kErster, kMaxima, kPunkte, kLinien, kErgebnisse, kGesamt, kSchritte };
    std::vector<double> wand[kSchritte], cpu[kSchritte];
    std::size_t n_punkte = 0, n_linien = 0, n_signatur = 0;
    for (int lauf = 0; lauf < kLaeufe; ++lauf) {
        double zeit = 0;
        wand[kDatei].push_back(Sekunden(
            [&] {
                std::ifstream f(pfad, std::ios::binary);
                std::string inhalt(groesse, '\0');
                f.read(inhalt.data(), static_cast<std::streamsize>(groesse));
                if (!f) std::abort();
            },
            &zeit));
        cpu[kDatei].push_back(zeit);
        kern.graphikpuffer.Vergiss();  // every open reads the file
        const std::function<void()> schritte[] = {
            [&] { Lies_Netzteile_und_Massstaebe(kern); },
            [&] { Ermittle_Maxima(kern); },
            [&] {
                Setze_Objektauswahl_Standard(kern);
                Lies_Punkte(kern);
            },
            [&] { Lies_Beobachtungen(kern); },
            [&] { Lies_Ergebnisvektoren(kern); },
        };
        double summe_wand = 0, summe_cpu = 0;
        for (int i = 0; i < 5; ++i) {
            double sc = 0;
            const double sw = Sekunden(schritte[i], &sc);
            wand[kErster + i].push_back(sw);
            cpu[kErster + i].push_back(sc);
            summe_wand += sw;
            summe_cpu += sc;
        }
        wand[kGesamt].push_back(summe_wand);
        cpu[kGesamt].push_back(summe_cpu);
        n_punkte = kern.teil.Anzahl_Punkte();
        n_signatur = kern.teil.Anzahl_Signaturpunkte;
        n_linien = kern.linien.Anzahl_Linien();
    }
    struct rusage nutzung {};
    ::getrusage(RUSAGE_SELF, &nutzung);

    std::printf("lesen_bench: %s, %.1f MB, %zu point rows (%zu signature points), %zu lines\n", pfad.c_str(),
                static_cast<double>(groesse) / 1e6, n_punkte, n_signatur, n_linien);
    std::printf("  median of %d runs, warm cache         wall ms    cpu ms\n", kLaeufe);
    const char* const namen[] = {"file into memory (std::ifstream)",  "Lies_Netzteile_und_Massstaebe",
                                 "Ermittle_Maxima",                   "Lies_Punkte",
                                 "Lies_Beobachtungen",                "Lies_Ergebnisvektoren",
                                 "all passes (target < 500 ms)"};
    for (int i = 0; i < kSchritte; ++i) {
        std::printf("  %-36s %8.1f  %8.1f\n", namen[i], 1e3 * Median(wand[i]), 1e3 * Median(cpu[i]));
    }
    std::printf("  ratio to reading the file (aim <= 30) %7.1f x %7.1f x\n",
                Median(wand[kGesamt]) / Median(wand[kDatei]), Median(cpu[kGesamt]) / Median(cpu[kDatei]));
    std::printf("  peak memory (target < 300 MB)        %8.1f MB\n", static_cast<double>(nutzung.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(ordner);
    return 0;
}
