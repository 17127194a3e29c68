// A checksum of a file's bytes, to tell whether a file whose change time
// moved (a chmod, a new hard link, an extended attribute) still holds the
// bytes the program read, without keeping those bytes.
//
// It is a universal hash with keys drawn at random once per process (the
// construction of UMAC): NH over blocks of 256 bytes, twice with shifted
// keys, then a polynomial over the prime field 2^61 - 1 on the blocks'
// results and the length. For any two different contents of b blocks, the
// chance that they hash alike is at most 2^-64 + (4 b + 2) / (2^61 - 1)
// (two contents of 100 MB: below 10^-12), whatever the contents are. The
// keys never leave the process, so checksums compare only within one run.
// About 20 ms of processor time for 130 MB, two memory copies' worth.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kalmor {

using Pruefsumme = std::uint64_t;

Pruefsumme Pruefsumme_von(std::string_view bytes) noexcept;

// The keys: NH's key of a block (64 words, and the 4 the second pass is
// shifted by) and the key of the polynomial, from 2 to 2^61 - 2.
struct Pruefsummenschluessel {
    std::array<std::uint32_t, 64 + 4> nh{};
    std::uint64_t k = 0;
};
// The checksum under keys given, for tests that check the construction
// against values worked out apart from this code; Pruefsumme_von draws its own.
Pruefsumme Pruefsumme_mit(std::string_view bytes, const Pruefsummenschluessel& s) noexcept;

// The checksum of bytes handed over in pieces, the same as of them whole: a
// file is summed through a small buffer, with no copy of it in memory. It
// holds a copy of its keys (280 bytes), so keys given as a temporary, or
// changed after, do not reach it.
class Pruefsummenrechner {
public:
    Pruefsummenrechner() noexcept;  // with the keys of Pruefsumme_von
    explicit Pruefsummenrechner(const Pruefsummenschluessel& s) noexcept : s_(s) {}
    void Nimm(std::string_view bytes) noexcept;
    Pruefsumme Summe() const noexcept;

private:
    Pruefsummenschluessel s_;
    std::array<std::uint32_t, 64> block_{};
    std::size_t im_block_ = 0;  // bytes of block_ filled
    std::uint64_t h_ = 0;
    std::uint64_t laenge_ = 0;
};

}  // namespace kalmor
