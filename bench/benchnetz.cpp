// benchnetz: writes the network of benchnetz.h for the end-to-end figures of
// scripts/bench.sh.  benchnetz DATEI [PUNKTE [PLANMASSSTAB [leicht|schwer]]]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchnetz.h"

// Bad arguments end with code 2 before Erzeuge opens DATEI, so an existing file of that name keeps
// its content.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchnetz DATEI [PUNKTE [PLANMASSSTAB [leicht|schwer]]]\n");
        return 2;
    }
    const int punkte = argc > 2 ? std::atoi(argv[2]) : benchnetz::kNetzpunkte;
    const double planmassstab = argc > 3 ? std::atof(argv[3]) : 0.0;
    // atoi gives 0 for text that is no number, so such a count is turned down here too; Erzeuge
    // sizes its tables by this value.
    if (punkte < 2 || punkte > 10000000) {
        std::fprintf(stderr, "benchnetz: from 2 to 10000000 points\n");
        return 2;
    }
    auto art = benchnetz::Netzart::Leicht;
    if (argc > 4) {
        if (std::strcmp(argv[4], "schwer") == 0) {
            art = benchnetz::Netzart::Schwer;
        } else if (std::strcmp(argv[4], "leicht") != 0) {
            std::fprintf(stderr, "benchnetz: the kind is leicht or schwer, not %s\n", argv[4]);
            return 2;
        }
    }
    // A scale of 0, also what atof makes of unreadable text, leaves the scale line out.
    benchnetz::Erzeuge(argv[1], punkte, planmassstab, art);
    return 0;
}
