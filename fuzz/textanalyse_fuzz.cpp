// The library's token scanner: ITSZAL and ANASTR on any bytes.
//
// Invariants: ITSZAL gives 0, 1 or 2 and ignores blanks around the text;
// ANASTR's words lie inside the text, hold no blank, are bounded by blanks
// or the text's ends, come in order, are typed by ITSZAL, and its count is
// the number of blank-separated words; empty slots say so.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzhilfen.h"
#include "textanalyse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    using namespace dorvalix;
    const std::string_view text = kalmor::fuzz::Bytes(daten, groesse);
    const int typ = ITSZAL(text);
    KALMOR_FUZZ_PRUEFE(typ >= ITSZAL_Keine_Zahl && typ <= ITSZAL_Ganze_Zahl);
    KALMOR_FUZZ_PRUEFE(ITSZAL("  " + std::string(text) + " ") == typ);

    const int n = static_cast<int>(text.size());
    int woerter = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++woerter;
    }
    for (const int MAXW : {0, 1, 3, 40}) {
        const Wortliste w = ANASTR(text, MAXW);
        KALMOR_FUZZ_PRUEFE(w.NW == woerter);
        KALMOR_FUZZ_PRUEFE(static_cast<int>(w.Woerter.size()) == MAXW);
        int ende_vorher = 0;
        for (int k = 1; k <= MAXW; ++k) {
            const Wort& wort = w.Woerter[k - 1];
            if (k > w.NW) {
                KALMOR_FUZZ_PRUEFE(wort.Anfang == n + 1 && wort.Ende == n && wort.Typ == Worttyp_Leer);
                KALMOR_FUZZ_PRUEFE(Worttext(text, w, k).empty());
                continue;
            }
            KALMOR_FUZZ_PRUEFE(wort.Anfang > ende_vorher && wort.Anfang <= wort.Ende && wort.Ende <= n);
            const std::string_view t = Worttext(text, w, k);
            KALMOR_FUZZ_PRUEFE(static_cast<int>(t.size()) == wort.Ende - wort.Anfang + 1);
            KALMOR_FUZZ_PRUEFE(t.find(' ') == std::string_view::npos);
            KALMOR_FUZZ_PRUEFE(wort.Anfang == 1 || text[wort.Anfang - 2] == ' ');
            KALMOR_FUZZ_PRUEFE(wort.Ende == n || text[wort.Ende] == ' ');
            KALMOR_FUZZ_PRUEFE(wort.Typ == ITSZAL(t) + 1);
            ende_vorher = wort.Ende;
        }
    }
    return 0;
}
