// MELUTM through its export, the text in a buffer of exactly its length
// without a NUL, so that any read past the end is found.
//
// Invariants: the code is 0 or one of the routine's codes; after an error both
// coordinates are 0; trailing blanks change nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dorvalix.h"
#include "fuzzhilfen.h"

namespace {

struct Ergebnis {
    double R = -1, H = -1;
    std::int32_t Fehlercode = -1;
};

Ergebnis Dekodiere(const char* text, std::size_t laenge) {
    // Exactly laenge bytes on the heap: the sanitizer sees every byte beyond.
    const auto genau = std::make_unique<char[]>(std::max<std::size_t>(laenge, 1));
    std::memcpy(genau.get(), text, laenge);
    Ergebnis e;
    MELUTM(genau.get(), static_cast<std::int32_t>(laenge), &e.R, &e.H, &e.Fehlercode);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const auto text = reinterpret_cast<const char*>(daten);
    const Ergebnis e = Dekodiere(text, groesse);
    KALMOR_FUZZ_PRUEFE(e.Fehlercode == 0 || (e.Fehlercode >= 11 && e.Fehlercode <= 16));
    if (e.Fehlercode != 0) {
        KALMOR_FUZZ_PRUEFE(e.R == 0 && e.H == 0);
    } else {
        KALMOR_FUZZ_PRUEFE(std::isfinite(e.R) && std::isfinite(e.H));
    }

    std::string mit_blanks(text, groesse);
    mit_blanks += "   ";
    const Ergebnis b = Dekodiere(mit_blanks.data(), mit_blanks.size());
    KALMOR_FUZZ_PRUEFE(b.Fehlercode == e.Fehlercode && b.R == e.R && b.H == e.H);
    return 0;
}
