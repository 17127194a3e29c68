// The bytes of a file, read and written as they are (no line-end translation), for the
// tests of the file formats.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kalmor {

// The whole file; empty when it cannot be opened.
inline std::string Lies_Bytes(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    std::ostringstream s;
    s << ein.rdbuf();
    return s.str();
}

// Replaces the file with exactly these bytes.
inline void Schreibe_Bytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream aus(p, std::ios::binary | std::ios::trunc);
    aus << bytes;
}

}  // namespace kalmor
