// The Einstellungsdatei and the Steuerdatei: the input is a profile file.
//
// Invariants: the profile format is stable (what it writes reads back to the
// same lines); the settings read from the file, written by the exit's writer
// and read again give the same keys and values, and writing them again gives
// the same bytes; the keys of a Steuerdatei read the same from both files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzhilfen.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/profildatei.h"

namespace {

using namespace kalmor;

struct Kern {
    fakes::Testkern basis;
    Profildateispeicher profile;
    Core core{Dienste{basis.ui, basis.drucker, basis.textmass, basis.koordinaten, profile, basis.ordner}};
    explicit Kern(const std::string& pfad) {
        Initialisiere_Core(core);
        core.programm.Einstellungsdatei_Pfad = pfad;
    }
};

constexpr const char* kSteuerschluessel[] = {"Icon", "Graphikdatei", "Titel"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view bytes = fuzz::Bytes(daten, groesse);

    // The format alone.
    const Profildatei gelesen = Profildatei::Aus_Bytes(bytes);
    const Text geschrieben = gelesen.Als_Bytes();
    KALMOR_FUZZ_PRUEFE(Profildatei::Aus_Bytes(geschrieben).Als_Bytes() == geschrieben);

    // Read, write at the exit, read again, write again.
    static const fuzz::Arbeitsdatei datei("KALMOR.INI");
    datei.schreibe(bytes);
    Kern erster(datei.pfad());
    std::string steuer[3];
    for (int i = 0; i < 3; ++i) steuer[i] = erster.profile.read(datei.pfad(), "KALMOR", kSteuerschluessel[i]);
    Lies_Einstellungen(erster.core);
    // Nothing written into a file of no profile text (UTF-16/32, binary): the
    // second read then reads it as empty again, as the first did. A value read
    // ends at its first NUL, so every value the exit writes stands in a line.
    Schreibe_Einstellungen(erster.core);
    const std::string nach_erstem = datei.lies();

    Kern zweiter(datei.pfad());
    for (int i = 0; i < 3; ++i)
        KALMOR_FUZZ_PRUEFE(zweiter.profile.read(datei.pfad(), "KALMOR", kSteuerschluessel[i]) == steuer[i]);
    Lies_Einstellungen(zweiter.core);
    const auto eintraege = Einstellungseintraege(erster.core);
    const auto wieder = Einstellungseintraege(zweiter.core);
    KALMOR_FUZZ_PRUEFE(eintraege.size() == wieder.size());
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        if (eintraege[i].wert != wieder[i].wert) {
            std::fprintf(stderr, "[%s] %s: \"%s\" then \"%s\"\n", eintraege[i].abschnitt.c_str(),
                         eintraege[i].schluessel.c_str(), eintraege[i].wert.c_str(), wieder[i].wert.c_str());
        }
        KALMOR_FUZZ_PRUEFE(eintraege[i].wert == wieder[i].wert);
    }
    Schreibe_Einstellungen(zweiter.core);
    KALMOR_FUZZ_PRUEFE(datei.lies() == nach_erstem);
    return 0;
}
