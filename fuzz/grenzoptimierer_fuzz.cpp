// The boundary-file optimiser, run on the input and then on its own output.
//
// Invariant: optimising the optimised file changes nothing: it drops no
// segment, closes no ring, opens no header and writes the same bytes.
#include <cstddef>
#include <cstdint>

#include "fuzzhilfen.h"
#include "kalmor/dialogs/verwgrenz_optimierer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    using kalmor::Optimierungsergebnis;
    static const kalmor::fuzz::Arbeitsdatei eingabe("verwgrenz.dat");
    static const kalmor::fuzz::Arbeitsdatei einmal("verwgrenz.dat_neu");
    static const kalmor::fuzz::Arbeitsdatei zweimal("verwgrenz.dat_neu_neu");
    eingabe.schreibe(kalmor::fuzz::Bytes(daten, groesse));

    const Optimierungsergebnis erst = kalmor::Optimiere_Verwaltungsgrenzdatei(eingabe.pfad(), einmal.pfad());
    KALMOR_FUZZ_PRUEFE(erst.status == Optimierungsergebnis::Status::fertig);
    const Optimierungsergebnis dann = kalmor::Optimiere_Verwaltungsgrenzdatei(einmal.pfad(), zweimal.pfad());
    KALMOR_FUZZ_PRUEFE(dann.status == Optimierungsergebnis::Status::fertig);
    KALMOR_FUZZ_PRUEFE(dann.Verworfene_Segmente == 0);
    KALMOR_FUZZ_PRUEFE(dann.Schliessende_Segmente == 0);
    KALMOR_FUZZ_PRUEFE(dann.Geoeffnete_Gruppen == 0);
    KALMOR_FUZZ_PRUEFE(dann.Segmente == erst.Segmente - erst.Verworfene_Segmente);
    KALMOR_FUZZ_PRUEFE(zweimal.lies() == einmal.lies());
    return 0;
}
