// A hash index from a small key to a row number, for the readers' lookups of
// points by position and lines by their ends. The keys and rows stand in one
// array in the order they were entered; the hash table beside it holds per
// slot only a part of the key's hash and the key's place in that array, 8
// bytes, so the table of a large part spans a few megabytes rather than tens
// and a lookup that misses almost never reads a key.
//
// Rows are numbered from 1; 0 means "no row". Entering a key again replaces
// its row, which is how "the last row at that key" is kept.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "kalmor/seitenspeicher.h"

namespace kalmor {

template <class Schluessel, class Hash>
class Flachindex {
public:
    // Empties the index and keeps its memory for the next use.
    void leeren() {
        std::fill(plaetze_.begin(), plaetze_.end(), Platz{});
        eintraege_.clear();
    }
    void reservieren(std::size_t n) {
        if (2 * n > plaetze_.size()) wachse(2 * n);
        eintraege_.reserve(n);
    }
    // The row of the key; 0 when the key was never entered.
    std::size_t suche(const Schluessel& k) const {
        if (plaetze_.empty()) return 0;
        const std::uint64_t h = Hash{}(k);
        const std::uint32_t marke = Marke(h);
        const std::size_t maske = plaetze_.size() - 1;
        for (std::size_t i = h & maske;; i = (i + 1) & maske) {
            const Platz& p = plaetze_[i];
            if (p.nummer == 0) return 0;
            if (p.marke == marke && eintraege_[p.nummer - 1].schluessel == k) return eintraege_[p.nummer - 1].zeile;
        }
    }
    void eintragen(const Schluessel& k, std::size_t zeile) {
        if (2 * (eintraege_.size() + 1) > plaetze_.size()) wachse(2 * (eintraege_.size() + 1));
        const std::uint64_t h = Hash{}(k);
        const std::uint32_t marke = Marke(h);
        const std::size_t maske = plaetze_.size() - 1;
        for (std::size_t i = h & maske;; i = (i + 1) & maske) {
            Platz& p = plaetze_[i];
            if (p.nummer == 0) {
                eintraege_.push_back({k, zeile});
                p = {marke, static_cast<std::uint32_t>(eintraege_.size())};
                return;
            }
            if (p.marke == marke && eintraege_[p.nummer - 1].schluessel == k) {
                eintraege_[p.nummer - 1].zeile = zeile;
                return;
            }
        }
    }

private:
    struct Eintrag {
        Schluessel schluessel{};
        std::size_t zeile = 0;
    };
    // The slot of one key: the upper half of its hash (the lower bits chose
    // the slot) and its place in eintraege_ from 1; 0 for a free slot.
    struct Platz {
        std::uint32_t marke = 0;
        std::uint32_t nummer = 0;
    };
    static std::uint32_t Marke(std::uint64_t hash) noexcept { return static_cast<std::uint32_t>(hash >> 32); }
    void wachse(std::size_t mindestens) {
        std::size_t groesse = 16;
        while (groesse < mindestens) groesse *= 2;
        plaetze_.assign(groesse, Platz{});
        const std::size_t maske = groesse - 1;
        for (std::size_t n = 0; n < eintraege_.size(); ++n) {
            const std::uint64_t h = Hash{}(eintraege_[n].schluessel);
            std::size_t i = h & maske;
            while (plaetze_[i].nummer != 0) i = (i + 1) & maske;
            plaetze_[i] = {Marke(h), static_cast<std::uint32_t>(n + 1)};
        }
    }
    std::vector<Platz, Seitenallokator<Platz>> plaetze_;  // a power of two, at most half full
    std::vector<Eintrag, Seitenallokator<Eintrag>> eintraege_;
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
