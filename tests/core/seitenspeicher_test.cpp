// The arrays an open builds on pages of their own, and the readers' hash index
// over them: the index gives the last row entered for a key, as a scan of
// everything entered does, however the keys collide and the table grows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kalmor/flachindex.h"
#include "kalmor/leseindex.h"
#include "kalmor/seitenspeicher.h"
#include "kalmor/tabelle.h"

namespace kalmor {
namespace {

struct Paar {
    std::int64_t a = 0, b = 0;
    bool operator==(const Paar&) const = default;
    bool operator<(const Paar& o) const { return a != o.a ? a < o.a : b < o.b; }
};
// Hashes that make keys meet: all in one slot chain with one tag, in a few
// chains with equal tags, and well spread.
struct Ein_Wert {
    std::size_t operator()(const Paar&) const noexcept { return 0x1234'5678'0000'0007ULL; }
};
struct Wenige_Ketten {
    std::size_t operator()(const Paar& p) const noexcept { return 0xABCD'0000'0000'0000ULL | static_cast<std::size_t>(p.a & 3); }
};
struct Gemischt {
    std::size_t operator()(const Paar& p) const noexcept {
        return Mische64(static_cast<std::uint64_t>(p.a) ^ Mische64(static_cast<std::uint64_t>(p.b)));
    }
};

// Enters the rows in turn (a key may come again, with a later row) and asks
// for every key entered and for some never entered, against a map of the
// last row per key; halfway the index is emptied and filled again, as the
// readers reuse it from part to part.
template <class Hash>
void Pruefe_gegen_Scan(std::size_t anzahl, std::int64_t schluesselraum, std::size_t reserviert) {
    std::mt19937_64 zufall(7);
    std::uniform_int_distribution<std::int64_t> wert(-schluesselraum, schluesselraum);
    Flachindex<Paar, Hash> index;
    for (int runde = 0; runde < 2; ++runde) {
        if (runde == 0) index.reservieren(reserviert);
        else index.leeren();
        std::map<Paar, std::size_t> letzte;
        for (std::size_t zeile = 1; zeile <= anzahl; ++zeile) {
            const Paar k{wert(zufall), wert(zufall)};
            index.eintragen(k, zeile);
            letzte[k] = zeile;
        }
        for (const auto& [k, zeile] : letzte) ASSERT_EQ(index.suche(k), zeile) << k.a << " " << k.b;
        for (int i = 0; i < 200; ++i) {
            const Paar fremd{schluesselraum + 1 + i, -schluesselraum - 1 - i};
            ASSERT_EQ(index.suche(fremd), 0u);
        }
    }
}

TEST(Flachindex, LetzteZeileWieDerScan) {
    struct Fall {
        const char* name;
        void (*pruefe)();
    };
    const Fall faelle[] = {
        // one chain, one tag: every lookup compares keys
        {"ein Hashwert", [] { Pruefe_gegen_Scan<Ein_Wert>(300, 40, 0); }},
        // keys repeat (small key space), few chains, equal tags
        {"wenige Ketten", [] { Pruefe_gegen_Scan<Wenige_Ketten>(2000, 30, 0); }},
        // grows from nothing across many doublings
        {"wachsend", [] { Pruefe_gegen_Scan<Gemischt>(200000, 1000000, 0); }},
        // reserved too small, then too large
        {"zu klein reserviert", [] { Pruefe_gegen_Scan<Gemischt>(50000, 1000, 100); }},
        {"reichlich reserviert", [] { Pruefe_gegen_Scan<Gemischt>(50000, 1000000, 600000); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.pruefe();
    }
    Flachindex<Paar, Gemischt> leer;
    EXPECT_EQ(leer.suche({1, 2}), 0u);
}

// The point lookup compares positions as numbers: -0 finds the row at 0.
TEST(Punktindex, NullUndMinusNullSindEinOrt) {
    Punktindex index;
    index.Trage_ein(0.0, -0.0, 3);
    EXPECT_EQ(index.Suche(-0.0, 0.0), 3u);
    index.Trage_ein(-0.0, -0.0, 5);
    EXPECT_EQ(index.Suche(0.0, 0.0), 5u);
    EXPECT_EQ(index.Suche(0.0, 1e-300), 0u);
}

// Arrays that cross the size from which blocks are mapped on their own keep
// their rows through every growth, in both directions of the threshold.
TEST(Seitenallokator, ZeilenUeberleben_Wachsen_und_Schrumpfen) {
    struct Zeile {
        std::string name;
        double wert = 0;
        bool operator==(const Zeile&) const = default;
    };
    Tabelle<Zeile> t;
    const std::size_t viele = kAb_Seitenblock / sizeof(Zeile) * 3;
    for (std::size_t i = 1; i <= viele; ++i) {
        // Some names beyond the short-string buffer, so moves carry heap text.
        t.anfuegen({(i % 7 == 0 ? std::string(40, 'x') : std::string()) + std::to_string(i), static_cast<double>(i)});
    }
    ASSERT_EQ(t.Anzahl(), viele);
    for (std::size_t i = 1; i <= viele; i += 997) {
        EXPECT_EQ(t[i].wert, static_cast<double>(i));
        EXPECT_TRUE(t[i].name.ends_with(std::to_string(i)));
    }
    const Tabelle<Zeile> kopie = t;
    EXPECT_EQ(kopie, t);
    t.kuerzen(10);
    t.reservieren(viele * 2);
    EXPECT_EQ(t.Anzahl(), 10u);
    EXPECT_EQ(t[10].name, "10");
}

// A block the owner fills at once is readable and writable to its last byte,
// small or large, a large one starts on a huge page, and a moved block keeps
// its place and size.
TEST(Seitenblock, GanzBeschreibbar) {
    for (const std::size_t groesse : {std::size_t{1}, std::size_t{4096}, kAb_Seitenblock - 1, kAb_Seitenblock,
                                      kAb_Seitenblock + kGrossseite + 3}) {
        Seitenblock b(groesse);
        ASSERT_NE(b.get(), nullptr);
        if (Eigener_Block(groesse)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.get()) % kGrossseite, 0u) << groesse;
        }
        std::memset(b.get(), 0x5A, groesse);
        EXPECT_EQ(b.get()[groesse - 1], 0x5A);
        Seitenblock verschoben = std::move(b);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(verschoben.size(), groesse);
        EXPECT_EQ(verschoben.get()[0], 0x5A);
    }
}

// Sizes near the end of the address space are refused, never wrapped around
// to a small mapping.
TEST(Hole_Seiten, RiesigeGroessenSindKeinSpeicher) {
    for (const std::size_t groesse : {SIZE_MAX, SIZE_MAX - kGrossseite + 1, SIZE_MAX - kGrossseite - kGrossseite / 2,
                                      SIZE_MAX - 2 * kGrossseite}) {
        EXPECT_THROW(Hole_Seiten(groesse, false), std::bad_alloc) << groesse;
    }
}

}  // namespace
}  // namespace kalmor
