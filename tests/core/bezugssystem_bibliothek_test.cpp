// The strip of the data through the real libdorvalix.so, bound by name at
// run time. Expected strips come from the geographic longitude of the
// corner as PROJ gives it (cs2cs, GRS 80 UTM and Bessel transverse Mercator):
// the Gauss-Krueger strip is the one whose central meridian (3 x strip
// degrees) is nearest.
#include <gtest/gtest.h>

#include "echte_bibliothek.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

TEST(Bestimme_Meridianstreifen_Bibliothek, StripOfTheCorner) {
    struct Fall {
        const char* warum;
        double R, H;
        std::int32_t soll_System, soll_Streifen;
    };
    const Fall faelle[] = {
        {"GK zone 3 on its central meridian (9.000 E)", 3500000, 5600000, 1, 3},
        {"GK zone 4, 20 km west (11.718 E)", 4480000, 5600000, 1, 4},
        {"UTM 32, 200 km west of 9 E (6.179 E)", 32300000, 5600000, 2, 2},
        {"UTM 33, 200 km west of 15 E (12.066 E)", 33300000, 5800000, 2, 4},
    };
    for (const auto& f : faelle) {
        fakes::Testkern k;
        Echte_Bibliothek bib;
        Core core(Dienste{k.ui, k.drucker, k.textmass, bib, k.profile, k.ordner});
        Initialisiere_Core(core);
        Punkt p;
        p.Punkt_R = f.R;
        p.Punkt_H = f.H;
        core.teil.punkte.anfuegen(p);
        core.geo.Min_Rechtswert = f.R;
        core.geo.Min_Hochwert = f.H;
        ASSERT_TRUE(bib.verfuegbar());
        Bestimme_Meridianstreifen(core);
        EXPECT_EQ(core.teil.objektauswahl.Bezugssystem, f.soll_System) << f.warum;
        EXPECT_EQ(core.teil.objektauswahl.Meridianstreifen, f.soll_Streifen) << f.warum;
    }
}

}  // namespace
}  // namespace kalmor
