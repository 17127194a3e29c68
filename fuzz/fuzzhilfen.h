// What the fuzz targets share: the input as bytes, a check that ends the run
// as a finding, a scratch folder for the readers that take a path, and the
// real coordinate library called through its exports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kalmor/coord_lib.h"

namespace kalmor::fuzz {

inline std::string_view Bytes(const std::uint8_t* daten, std::size_t groesse) {
    return {reinterpret_cast<const char*>(daten), groesse};
}

// A broken invariant is a finding like a crash: libFuzzer keeps the input.
#define KALMOR_FUZZ_PRUEFE(bedingung)                                                       \
    do {                                                                                    \
        if (!(bedingung)) {                                                                 \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #bedingung); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// A file of this process in a scratch folder (in memory under /dev/shm where
// there is one), written afresh for every input: the readers that take a path
// read it, nothing is synced to a disk.
class Arbeitsdatei {
public:
    explicit Arbeitsdatei(std::string_view name);
    const std::string& pfad() const noexcept { return pfad_; }
    void schreibe(std::string_view bytes) const;
    std::string lies() const;

private:
    std::string pfad_;
};

// The three routines the program calls, answered by libdorvalix's exports
// linked into the target (no loading by name).
class Dorvalix_direkt : public CoordLib {
public:
    bool verfuegbar() override { return true; }
    int DEFSYSTEM(std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) override;
    int GKGGEG(std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l, std::int32_t m,
               std::int32_t& f) override;
    int GEGGKO(std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h, std::int32_t m,
               std::int32_t& f) override;
};

}  // namespace kalmor::fuzz
