// The Undulationsdatei through libdorvalix's exports: UNDLES without a
// transformation and with each TRAN number the file names, then UNDPUN at
// every point read and between them. The file name is passed as a buffer of
// exactly its length, without a NUL.
//
// Invariants: a read reports one of its codes, never more points than there
// is room for, and a success has at least three points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dorvalix.h"
#include "fuzzhilfen.h"
#include "textanalyse.h"

namespace {

constexpr std::int32_t kNMAX = 24;
constexpr std::size_t kHoechstens_TRAN = 4;

// The numbers of the file's TRAN records, as far as they are integers.
std::set<std::int32_t> TRAN_Nummern(std::string_view datei) {
    std::set<std::int32_t> nummern;
    std::size_t pos = 0;
    while (pos < datei.size() && nummern.size() < kHoechstens_TRAN) {
        const std::size_t ende = std::min(datei.find('\n', pos), datei.size());
        const std::string_view zeile = datei.substr(pos, ende - pos);
        pos = ende + 1;
        const dorvalix::Wortliste w = dorvalix::ANASTR(zeile, 2);
        if (w.NW < 2 || dorvalix::UPPCAS(dorvalix::Worttext(zeile, w, 1).substr(0, 4)) != "TRAN") continue;
        const std::string_view zahl = dorvalix::Worttext(zeile, w, 2);
        if (w.Woerter[1].Typ != dorvalix::Worttyp_Ganz || zahl.size() > 9) continue;
        nummern.insert(static_cast<std::int32_t>(std::stol(std::string(zahl))));
    }
    return nummern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view datei = kalmor::fuzz::Bytes(daten, groesse);
    static const kalmor::fuzz::Arbeitsdatei arbeit("undulation.dat");
    arbeit.schreibe(datei);
    const std::string& pfad = arbeit.pfad();
    const auto name = std::make_unique<char[]>(pfad.size());
    std::copy(pfad.begin(), pfad.end(), name.get());

    // The target: Bessel, Gauss-Krüger, zone 3.
    const std::int32_t quelle = 1, ziel = 2, zone = 3, bessel = 1, gk = 1, einheit = 7;
    std::int32_t fehler = 0;
    DEFSYSTEM(&ziel, &bessel, &gk, &fehler);

    std::set<std::int32_t> nummern = TRAN_Nummern(datei);
    nummern.insert(0);
    for (const std::int32_t tran : nummern) {
        std::int32_t nmax = kNMAX, anzahl = -1;
        const std::int32_t ndim = kNMAX * kNMAX;
        std::vector<double> X(kNMAX), Y(kNMAX), N(kNMAX), C(kNMAX + 3);
        std::vector<float> M(ndim);
        UNDLES(name.get(), static_cast<std::int32_t>(pfad.size()), &einheit, &quelle, &ziel, &zone, &tran, &nmax,
               X.data(), Y.data(), N.data(), C.data(), &ndim, M.data(), &anzahl, &fehler);
        KALMOR_FUZZ_PRUEFE(fehler >= 0 && fehler <= 17 && fehler != 1 && fehler != 2);
        KALMOR_FUZZ_PRUEFE(anzahl >= 0 && anzahl <= nmax && nmax <= kNMAX);
        if (fehler != 0) continue;
        KALMOR_FUZZ_PRUEFE(anzahl >= 3);
        double summe_x = 0, summe_y = 0;
        for (std::int32_t i = 0; i < anzahl; ++i) {
            double u = 0;
            UNDPUN(&X[i], &Y[i], &u, &anzahl, X.data(), Y.data(), C.data());
            summe_x += X[i] / anzahl, summe_y += Y[i] / anzahl;
        }
        double u = 0;
        UNDPUN(&summe_x, &summe_y, &u, &anzahl, X.data(), Y.data(), C.data());
    }
    return 0;
}
