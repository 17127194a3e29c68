/*
 * Gives the fuzz targets scratch files in a folder of their own process and passes coordinate
 * calls on to the library's exports. The folder is made when the first Arbeitsdatei is constructed
 * and shared by later ones.
 */
#include "fuzzhilfen.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dorvalix.h"

namespace kalmor::fuzz {

namespace {

// The process id keeps fuzzers running in parallel out of each other's files.
std::filesystem::path Lege_Arbeitsordner_an() {
    std::error_code ec;
    std::filesystem::path basis = "/dev/shm";
    // With the error code a missing /dev/shm yields false instead of an exception, and the
    // system's temporary folder is used.
    if (!std::filesystem::is_directory(basis, ec)) basis = std::filesystem::temp_directory_path();
    auto ordner = basis / ("kalmor-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    return ordner;
}

const std::filesystem::path& Arbeitsordner() {
    static const std::filesystem::path ordner = Lege_Arbeitsordner_an();
    // Registered after the path is built, so it runs before the path is gone.
    // Removed when the fuzzer ends normally; a crash leaves it for a look.
    static const bool aufraeumen = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ordner, ec);
    }) == 0;
    (void)aufraeumen;
    return ordner;
}

}  // namespace

// Only the path is built here; the file appears with the first schreibe.
Arbeitsdatei::Arbeitsdatei(std::string_view name) : pfad_((Arbeitsordner() / std::string(name)).string()) {}

// Truncating leaves no tail of a longer earlier input, and the stream's destructor flushes before
// the caller reads the path.
void Arbeitsdatei::schreibe(std::string_view bytes) const {
    std::ofstream aus(pfad_, std::ios::binary | std::ios::trunc);
    aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Arbeitsdatei::lies() const {
    std::ifstream ein(pfad_, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// The export takes addresses, so s, e and a are passed as local copies; only f refers to the
// caller's variable. The return value is always 0.
int Dorvalix_direkt::DEFSYSTEM(std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) {
    ::DEFSYSTEM(&s, &e, &a, &f);
    return 0;
}

int Dorvalix_direkt::GKGGEG(std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l,
                            std::int32_t m, std::int32_t& f) {
    ::GKGGEG(&s, &r, &h, &z, &b, &l, &m, &f);
    return 0;
}

int Dorvalix_direkt::GEGGKO(std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h,
                            std::int32_t m, std::int32_t& f) {
    ::GEGGKO(&s, &b, &l, &z, &r, &h, &m, &f);
    return 0;
}

}  // namespace kalmor::fuzz
