// A hash index from a small key to a row number, for the readers' lookups of
// points by position and lines by their ends: open addressing in one vector,
// so a lookup is one hash and, almost always, one cache line.
//
// Rows are numbered from 1; 0 means "no row". Entering a key again replaces
// its row, which is how "the last row at that key" is kept.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace kalmor {

template <class Schluessel, class Hash>
class Flachindex {
public:
    // Empties the index and keeps its memory for the next use.
    void leeren() {
        std::fill(eintraege_.begin(), eintraege_.end(), Eintrag{});
        anzahl_ = 0;
    }
    void reservieren(std::size_t n) {
        if (2 * n > eintraege_.size()) wachse(2 * n);
    }
    // The row of the key; 0 when the key was never entered.
    std::size_t suche(const Schluessel& k) const {
        if (eintraege_.empty()) return 0;
        const std::size_t maske = eintraege_.size() - 1;
        for (std::size_t i = Hash{}(k) & maske;; i = (i + 1) & maske) {
            const Eintrag& e = eintraege_[i];
            if (e.zeile == 0) return 0;
            if (e.schluessel == k) return e.zeile;
        }
    }
    void eintragen(const Schluessel& k, std::size_t zeile) {
        if (2 * (anzahl_ + 1) > eintraege_.size()) wachse(2 * (anzahl_ + 1));
        const std::size_t maske = eintraege_.size() - 1;
        for (std::size_t i = Hash{}(k) & maske;; i = (i + 1) & maske) {
            Eintrag& e = eintraege_[i];
            if (e.zeile == 0) {
                e = {k, zeile};
                ++anzahl_;
                return;
            }
            if (e.schluessel == k) {
                e.zeile = zeile;
                return;
            }
        }
    }

private:
    struct Eintrag {
        Schluessel schluessel{};
        std::size_t zeile = 0;
    };
    void wachse(std::size_t mindestens) {
        std::size_t groesse = 16;
        while (groesse < mindestens) groesse *= 2;
        std::vector<Eintrag> alt(groesse);
        alt.swap(eintraege_);
        anzahl_ = 0;
        for (const Eintrag& e : alt) {
            if (e.zeile != 0) eintragen(e.schluessel, e.zeile);
        }
    }
    std::vector<Eintrag> eintraege_;  // a power of two, at most half full
    std::size_t anzahl_ = 0;
};

// Mixes 64 bits well enough for linear probing (the finaliser of SplitMix64).
constexpr std::uint64_t Mische64(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

}  // namespace kalmor
