// The checksum tells contents apart that differ in any one bit, in their
// length or in trailing zero bytes, within a block, across blocks and in the
// zero-padded last one.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kalmor
