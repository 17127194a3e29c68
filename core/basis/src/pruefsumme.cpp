#include "kalmor/pruefsumme.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <cstring>
#include <random>

namespace kalmor {

namespace {

constexpr std::uint64_t kPrimzahl = (std::uint64_t{1} << 61) - 1;
constexpr std::size_t kBlockworte = 64;  // 32-bit words a block of NH takes (256 bytes)
constexpr std::size_t kVersatz = 4;      // the second NH of a block takes the key 4 words on (Toeplitz)

// a * b mod 2^61 - 1, for a, b below 2^61.
std::uint64_t Mal(std::uint64_t a, std::uint64_t b) noexcept {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    const std::uint64_t r = (static_cast<std::uint64_t>(p) & kPrimzahl) + static_cast<std::uint64_t>(p >> 61);
    return r >= kPrimzahl ? r - kPrimzahl : r;
}

// h k + w mod 2^61 - 1, for h below 2^61 and a 32-bit word w.
std::uint64_t Horner(std::uint64_t h, std::uint64_t k, std::uint32_t w) noexcept {
    const std::uint64_t r = Mal(h, k) + w;
    return r >= kPrimzahl ? r - kPrimzahl : r;
}

// The keys, drawn once per process (never 0 or 1 for the polynomial, where
// it would not depend on its words).
struct Schluessel : Pruefsummenschluessel {
    Schluessel() {
        try {
            std::random_device zufall;
            Ziehe(zufall);
        } catch (const std::exception&) {
            // No entropy source (a sandbox without /dev/urandom): the clock's keys still
            // differ from run to run; the checksum never ends the program.
            std::mt19937 ersatz(static_cast<std::uint32_t>(
                std::chrono::steady_clock::now().time_since_epoch().count() ^ reinterpret_cast<std::uintptr_t>(this)));
            Ziehe(ersatz);
        }
    }
    template <class Zufall>
    void Ziehe(Zufall& zufall) {
        for (std::uint32_t& n : nh) n = static_cast<std::uint32_t>(zufall());
        k = std::uniform_int_distribution<std::uint64_t>(2, kPrimzahl - 1)(zufall);
    }
};

static_assert(std::tuple_size_v<decltype(Pruefsummenschluessel::nh)> == kBlockworte + kVersatz);
static_assert(sizeof(std::array<std::uint32_t, 64>) == kBlockworte * sizeof(std::uint32_t));

// Two NH hashes of a block of words (zero-padded) with the key and the key
// 4 words on: sum of (m_2i + k_2i) (m_2i+1 + k_2i+1), each sum mod 2^32, the
// products and their sum mod 2^64. Two different blocks agree in both with
// probability at most 2^-64 over the key.
std::array<std::uint64_t, 2> Nh(const std::uint32_t* m, const Pruefsummenschluessel& s) noexcept {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    for (std::size_t i = 0; i < kBlockworte; i += 2) {
        a += std::uint64_t{static_cast<std::uint32_t>(m[i] + s.nh[i])} * static_cast<std::uint32_t>(m[i + 1] + s.nh[i + 1]);
        b += std::uint64_t{static_cast<std::uint32_t>(m[i] + s.nh[i + kVersatz])} *
             static_cast<std::uint32_t>(m[i + 1] + s.nh[i + 1 + kVersatz]);
    }
    return {a, b};
}

// One block of words through NH and both results into the polynomial.
std::uint64_t Block(std::uint64_t h, const std::uint32_t* m, const Pruefsummenschluessel& s) noexcept {
    for (const std::uint64_t wert : Nh(m, s)) {
        h = Horner(h, s.k, static_cast<std::uint32_t>(wert >> 32));
        h = Horner(h, s.k, static_cast<std::uint32_t>(wert));
    }
    return h;
}

const Schluessel& Prozessschluessel() noexcept {
    static const Schluessel s;
    return s;
}

}  // namespace

Pruefsumme Pruefsumme_von(std::string_view bytes) noexcept { return Pruefsumme_mit(bytes, Prozessschluessel()); }

Pruefsumme Pruefsumme_mit(std::string_view bytes, const Pruefsummenschluessel& s) noexcept {
    Pruefsummenrechner r(s);
    r.Nimm(bytes);
    return r.Summe();
}

Pruefsummenrechner::Pruefsummenrechner() noexcept : s_(Prozessschluessel()) {}

void Pruefsummenrechner::Nimm(std::string_view bytes) noexcept {
    // NH shrinks every block of 256 bytes to two 64-bit values; the polynomial
    // over their 32-bit halves, and at the end the length, makes one sum of
    // them. Two different contents then agree with probability at most 2^-64
    // plus (4 * blocks + 1) / (2^61 - 1).
    laenge_ += bytes.size();
    while (!bytes.empty()) {
        const std::size_t n = std::min(sizeof block_ - im_block_, bytes.size());
        std::memcpy(reinterpret_cast<char*>(block_.data()) + im_block_, bytes.data(), n);
        im_block_ += n;
        bytes.remove_prefix(n);
        if (im_block_ == sizeof block_) {
            h_ = Block(h_, block_.data(), s_);
            im_block_ = 0;
        }
    }
}

Pruefsumme Pruefsummenrechner::Summe() const noexcept {
    std::uint64_t h = h_;
    if (im_block_ > 0) {
        // The zero padding of the last block makes the length count.
        std::array<std::uint32_t, kBlockworte> letzter{};
        std::memcpy(letzter.data(), block_.data(), im_block_);
        h = Block(h, letzter.data(), s_);
    }
    h = Horner(h, s_.k, static_cast<std::uint32_t>(laenge_ >> 32));
    return Horner(h, s_.k, static_cast<std::uint32_t>(laenge_));
}

}  // namespace kalmor
