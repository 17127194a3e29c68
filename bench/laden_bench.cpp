// Loading a large network part with the automatic plan scale: the readers,
// the walk of the standard scales in both orientations (each step a whole
// drawing extent with every label box) and the reference system, for the
// network of benchnetz.h (100 000 points, 300 000 observations, 400 000
// result records) without a MAßSTABGRUNDRISS line.
//
// Prints the median of five runs (warm page cache) of the whole load and of
// its steps, without a printer (labels measured by the screen measurer) and
// with a printer (labels measured by the printer service), and one extent
// run measuring every label against one that reuses the measures.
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
#include "kalmor/ausdehnung.h"
#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"

namespace {

using namespace benchnetz;

// Back to the part's state after the first pass: no orientation, no scale.
void Automatisch(kalmor::Core& c) {
    c.netz.plotblock.Ausrichtung = kalmor::kNicht_gesetzt;
    c.netz.plotblock.Grundrissfaktor = kalmor::kNicht_gesetzt;
}

void Messe(const std::string& pfad, bool drucker) {
    using namespace kalmor;
    fakes::Testkern k;
    Core& c = k.core;
    c.druckerzustand.Drucker_vorhanden = drucker;
    k.koordinaten.geggko = [](std::int32_t, double, double, std::int32_t& zone, double&, double&, std::int32_t,
                              std::int32_t&) { zone = 4; };
    c.programm.Graphikdatei_Pfad = pfad;
    Lies_Netzteile_und_Massstaebe(c);
    Ermittle_Maxima(c);

    constexpr int kLaeufe = 5;
    std::vector<double> gesamt, leser, massstab, streifen, einzeln_neu, einzeln_wieder;
    for (int lauf = 0; lauf < kLaeufe; ++lauf) {
        Automatisch(c);
        gesamt.push_back(Sekunden([&] { Lade_Netzteilinhalt(c); }));

        // The same steps one by one.
        Automatisch(c);
        leser.push_back(Sekunden([&] {
            Setze_Objektauswahl_Standard(c);
            Lies_Punkte(c);
            Lies_Beobachtungen(c);
            Lies_Ergebnisvektoren(c);
        }));
        massstab.push_back(Sekunden([&] { Bestimme_Plotmassstab(c); }));
        streifen.push_back(Sekunden([&] { Bestimme_Meridianstreifen(c); }));

        Ausdehnungsvorrat vorrat;
        einzeln_neu.push_back(Sekunden([&] { Berechne_Zeichnungsausdehnung(c, vorrat); }));
        einzeln_wieder.push_back(Sekunden([&] { Berechne_Zeichnungsausdehnung(c, vorrat); }));
    }
    // The peer: the same walk of both orientations with every label measured
    // at every scale and every scale computed (no shared measures, no skip).
    const double gewaehlt = c.netz.plotblock.Grundrissfaktor;
    const double schlicht = Sekunden([&] {
        for (const std::int32_t ausrichtung : {2, 1}) {
            c.netz.plotblock.Ausrichtung = ausrichtung;
            Bestimme_Blattgroesse(c);
            for (int i = Massstabsliste_Max; i >= 0; --i) {
                Text n;
                double M = 0;
                Normiere_Massstabszahl(c.layout.Massstabsliste[static_cast<std::size_t>(i)], n, M);
                c.netz.plotblock.Grundrissfaktor = 1 / M;
                Berechne_Zeichnungsausdehnung(c);
                if (1 / M <= gewaehlt) break;
            }
        }
    });
    Automatisch(c);
    Bestimme_Plotmassstab(c);

    const Plotblock& b = c.netz.plotblock;
    std::printf("  %s: %zu point rows, %zu lines; chosen 1:%.0f %s, %d x %d sheets\n",
                drucker ? "with printer   " : "without printer", c.teil.Anzahl_Punkte(), c.linien.Anzahl_Linien(),
                1 / b.Grundrissfaktor, b.Ausrichtung == 1 ? "Hochformat" : "Querformat", b.Blaetter_Rechts,
                b.Blaetter_Hoch);
    std::printf("    Lade_Netzteilinhalt          %8.1f ms  (target < 1000 ms)\n", 1e3 * Median(gesamt));
    std::printf("      readers                    %8.1f ms\n", 1e3 * Median(leser));
    std::printf("      Bestimme_Plotmassstab      %8.1f ms\n", 1e3 * Median(massstab));
    std::printf("      Bestimme_Meridianstreifen  %8.3f ms\n", 1e3 * Median(streifen));
    std::printf("    same walk measuring everything %6.1f ms  (%.1f x Bestimme_Plotmassstab)\n", 1e3 * schlicht,
                schlicht / Median(massstab));
    std::printf("    one extent, measuring labels %8.1f ms\n", 1e3 * Median(einzeln_neu));
    std::printf("    one extent, measures reused  %8.1f ms\n", 1e3 * Median(einzeln_wieder));
}

}  // namespace

int main() {
    const auto ordner = std::filesystem::temp_directory_path() / ("kalmor_laden_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    const std::string pfad = (ordner / "ka_bench.dat").string();
    Erzeuge(pfad);
    std::printf("laden_bench: %s, %.1f MB, median of 5 runs, warm cache\n", pfad.c_str(),
                static_cast<double>(std::filesystem::file_size(pfad)) / 1e6);
    Messe(pfad, false);
    Messe(pfad, true);
    std::filesystem::remove_all(ordner);
    return 0;
}
