// The checksum tells contents apart that differ in any one bit, in their
// length or in trailing zero bytes, within a block, across blocks and in the
// zero-padded last one; a file read through its buffer sums as its bytes
// whole do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kalmor/dateizugriff.h"
#include "kalmor/pruefsumme.h"

namespace kalmor {
namespace {

std::string Muster(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7) % 26);
    return s;
}

TEST(Pruefsumme, GleicheBytesGleicheSumme) {
    for (const std::size_t n : {0u, 1u, 15u, 16u, 17u, 255u, 256u, 1000u}) {
        const std::string a = Muster(n);
        const std::string b = a;  // another buffer, the same bytes
        EXPECT_EQ(Pruefsumme_von(a), Pruefsumme_von(b)) << n;
    }
}

TEST(Pruefsumme, JedesGeaenderteByteAendertDieSumme) {
    // Every position of contents whose length ends in each lane and in the
    // tail, every bit flipped.
    for (const std::size_t n : {1u, 3u, 4u, 5u, 8u, 19u, 255u, 256u, 257u, 520u}) {
        const std::string a = Muster(n);
        const Pruefsumme vorher = Pruefsumme_von(a);
        for (std::size_t i = 0; i < n; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string b = a;
                b[i] = static_cast<char>(b[i] ^ (1 << bit));
                EXPECT_NE(Pruefsumme_von(b), vorher) << n << " " << i << " " << bit;
            }
        }
    }
}

TEST(Pruefsumme, LaengeZaehlt) {
    const struct {
        std::string a, b;
    } faelle[] = {
        {"", std::string(1, '\0')},
        {"abc", std::string("abc\0", 4)},
        // the zero padding of the last block, within a block and a block on
        {Muster(16), Muster(16) + std::string(4, '\0')},
        {Muster(256), Muster(256) + std::string(256, '\0')},
        {Muster(15), Muster(16)},
        // the same words in another order, within a product and across blocks
        {"1234abcd", "abcd1234"},
        {Muster(256) + Muster(256).substr(0, 100) + "x", Muster(256).substr(0, 100) + "x" + Muster(256)},
    };
    for (const auto& f : faelle) EXPECT_NE(Pruefsumme_von(f.a), Pruefsumme_von(f.b)) << f.a.size() << " " << f.b.size();
}

TEST(Pruefsumme, InStueckenGleichWieAmStueck) {
    // Pieces that end within a block, at its end and across several blocks.
    const std::string bytes = Muster(1000);
    for (const std::size_t stueck : {1u, 3u, 255u, 256u, 257u, 600u, 1000u}) {
        Pruefsummenrechner r;
        for (std::size_t von = 0; von < bytes.size(); von += stueck) r.Nimm(std::string_view(bytes).substr(von, stueck));
        EXPECT_EQ(r.Summe(), Pruefsumme_von(bytes)) << stueck;
    }
    Pruefsummenrechner leer;
    leer.Nimm({});
    EXPECT_EQ(leer.Summe(), Pruefsumme_von({}));
}

// Values under fixed keys, worked out by this reference of the construction
// as the header states it (Python; blocks of 256 bytes zero-padded, words read
// little-endian, as on the machines the program runs on):
//
//   P = 2**61 - 1
//   def pruefsumme(data, nh, k):
//       h = 0
//       for von in range(0, len(data), 256):
//           m = struct.unpack('<64I', data[von:von + 256].ljust(256, b'\0'))
//           for v in (0, 4):
//               s = sum(((m[i] + nh[i + v]) % 2**32) * ((m[i + 1] + nh[i + 1 + v]) % 2**32)
//                       for i in range(0, 64, 2)) % 2**64
//               h = ((h * k + (s >> 32)) * k + (s & 0xFFFFFFFF)) % P
//       n = len(data)
//       return ((h * k + (n >> 32)) * k + (n & 0xFFFFFFFF)) % P
//   nh = [(0x9E3779B9 * (i + 1)) % 2**32 for i in range(68)]
//   k = 0x0123456789ABCDEF
Pruefsummenschluessel Feste_Schluessel() {
    Pruefsummenschluessel s;
    for (std::size_t i = 0; i < s.nh.size(); ++i) s.nh[i] = static_cast<std::uint32_t>(0x9E3779B9u * (i + 1));
    s.k = 0x0123456789ABCDEF;
    return s;
}

TEST(Pruefsumme, BekannteWerteUnterFestenSchluesseln) {
    const Pruefsummenschluessel s = Feste_Schluessel();
    const auto folge = [](std::size_t n) {
        std::string b(n, '\0');
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + 3) % 256);
        return b;
    };
    const struct {
        std::string bytes;
        Pruefsumme wert;
    } faelle[] = {
        {"abc", 0x3d829c7164ef796},
        {folge(256), 0x1b5340141ba15a7d},  // one whole block
        {folge(600), 0x139d554738b680e5},  // two blocks and a padded one
    };
    for (const auto& f : faelle) EXPECT_EQ(Pruefsumme_mit(f.bytes, s), f.wert) << f.bytes.size();
}

TEST(Pruefsumme, DerRechnerBehaeltSeineSchluessel) {
    // Keys handed over as a temporary object (gone before the first byte),
    // or changed after the rechner took them: it sums under the keys it was
    // given, "abc" as in the table above.
    {
        SCOPED_TRACE("als temporaeres Objekt");
        Pruefsummenrechner r{Feste_Schluessel()};
        r.Nimm("abc");
        EXPECT_EQ(r.Summe(), Pruefsumme{0x3d829c7164ef796});
    }
    {
        SCOPED_TRACE("danach geaendert");
        Pruefsummenschluessel s = Feste_Schluessel();
        Pruefsummenrechner r{s};
        s.k = 2;
        s.nh.fill(0);
        r.Nimm("abc");
        EXPECT_EQ(r.Summe(), Pruefsumme{0x3d829c7164ef796});
    }
}

// A file is summed through a buffer of at most a megabyte: two files of a few
// megabytes that differ only after the first buffer's worth, or right at a
// later buffer's start or end, sum apart, and each sums as its bytes whole do.
TEST(Pruefsumme, DerDateiUeberJedenPufferHinweg) {
    constexpr std::size_t kMB = std::size_t{1} << 20;
    const std::filesystem::path ordner =
        std::filesystem::path(::testing::TempDir()) / ("pruefsumme_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    const struct {
        std::size_t groesse;
        std::size_t anders;  // the one byte that differs
    } faelle[] = {
        {3 * kMB + 5, kMB},          // the first byte after the first megabyte
        {3 * kMB + 5, kMB + 1},
        {3 * kMB + 5, 2 * kMB - 1},  // the last byte of the second buffer
        {3 * kMB + 5, 2 * kMB},      // the first of the third
        {3 * kMB + 5, 3 * kMB + 4},  // the last byte of the file
        {kMB + 1, kMB},              // a file one byte longer than the buffer
        {kMB, kMB - 1},              // as long as the buffer
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.groesse) + " bytes, byte " + std::to_string(f.anders));
        const std::string a = Muster(f.groesse);
        std::string b = a;
        b[f.anders] = static_cast<char>(b[f.anders] ^ 0x01);
        const std::filesystem::path pa = ordner / "a.dat", pb = ordner / "b.dat";
        const auto schreibe = [](const std::filesystem::path& pfad, const std::string& bytes) {
            std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
            aus << bytes;
        };
        schreibe(pa, a);
        schreibe(pb, b);
        const std::optional<Pruefsumme> sa = Pruefsumme_der_Datei(pa), sb = Pruefsumme_der_Datei(pb);
        ASSERT_TRUE(sa && sb);
        EXPECT_NE(*sa, *sb);
        EXPECT_EQ(*sa, Pruefsumme_von(a));
        EXPECT_EQ(*sb, Pruefsumme_von(b));
    }
    std::filesystem::remove_all(ordner);
}

}  // namespace
}  // namespace kalmor
