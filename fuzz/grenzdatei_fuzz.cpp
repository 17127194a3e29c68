// The Verwaltungsgrenzendatei as the boundary layers read it, converted
// through the real coordinate library, once for every stop level.
//
// Invariants: every run lies inside the vertex list, the two coordinate lists
// have one length, and a stop level reads a prefix of what the whole file
// gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzzhilfen.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/mainwindow/zeichne.h"

namespace {

using namespace kalmor;

constexpr std::int32_t kZone_der_Daten = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    static const fuzz::Arbeitsdatei datei("verwgrenz.dat");
    datei.schreibe(fuzz::Bytes(daten, groesse));

    fakes::Testkern basis;
    fuzz::Dorvalix_direkt bibliothek;
    Dienste d = basis.core.dienste;
    Core c(Dienste{d.ui, d.drucker, d.textmass, bibliothek, d.profile, d.ordner});
    Initialisiere_Core(c);
    Objektauswahl& o = c.teil.objektauswahl;
    o.Bezugssystem = 1, o.Bezug_Ellipsoid = 1, o.Bezug_Abbildung = 1;
    std::int32_t fehler = 0;
    bibliothek.DEFSYSTEM(2, c.einstellungen.Grenz_Ellipsoid, c.einstellungen.Grenz_Abbildung, fehler);
    bibliothek.DEFSYSTEM(1, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);

    // Level 7 reads the whole file; every other level stops at its word and
    // reads the same vertices up to there.
    hauptfenster::Grenzzuege alles;
    for (std::int32_t ebene = 7; ebene >= 1; --ebene) {
        o.Verwaltungsgrenzen_Ebene = ebene;
        hauptfenster::Grenzzuege z;
        KALMOR_FUZZ_PRUEFE(hauptfenster::Lies_Verwaltungsgrenzen(c, datei.pfad(), kZone_der_Daten, z));
        KALMOR_FUZZ_PRUEFE(z.R.size() == z.H.size());
        for (const hauptfenster::Grenzlauf& l : z.laeufe) {
            KALMOR_FUZZ_PRUEFE(l.Ebene >= 0 && l.Ebene <= 7);
            KALMOR_FUZZ_PRUEFE(std::size_t{l.erster} + l.anzahl <= z.R.size());
        }
        if (ebene == 7) {
            alles = std::move(z);
            continue;
        }
        KALMOR_FUZZ_PRUEFE(z.R.size() <= alles.R.size());
        // Bit for bit: a NaN read from the file is the same NaN.
        const auto gleich = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        KALMOR_FUZZ_PRUEFE(std::equal(z.R.begin(), z.R.end(), alles.R.begin(), gleich));
        KALMOR_FUZZ_PRUEFE(std::equal(z.H.begin(), z.H.end(), alles.H.begin(), gleich));
    }
    return 0;
}
