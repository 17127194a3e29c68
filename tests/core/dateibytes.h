// The bytes of a file, read and written as they are (no line-end translation), for the
// tests of the file formats.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kalmor/sicheres_schreiben.h"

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

// A temporary file as a killed write of the program leaves it: the bytes,
// and the mark that tells the cleaning it is one (kTemporaermarke; where the
// file system keeps no attributes, the cleaning goes by the age alone).
inline void Lege_Rest(const std::filesystem::path& p, std::string_view bytes) {
    Schreibe_Bytes(p, bytes);
    [[maybe_unused]] const int markiert = ::setxattr(p.c_str(), kTemporaermarke, "1", 1, 0);
}

// Rewrites the file in place with bytes of its own size and sets its access
// and modification times back to what they were, as `cp -p`, `rsync -t
// --inplace` and `touch -r` leave a file: only the change time shows it.
inline void Schreibe_an_Ort_und_Stelle(const std::filesystem::path& p, std::string_view bytes) {
    struct stat vorher {};
    ASSERT_EQ(::stat(p.c_str(), &vorher), 0) << p;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(vorher.st_size)) << p;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << p;
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    ASSERT_EQ(n, static_cast<ssize_t>(bytes.size())) << p;
    const timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), zeiten, 0), 0) << p;
}

// Sets the access and modification times of the entry (of a symbolic link,
// the link's own) the seconds back from now, as an entry untouched that long
// has them: a leftover of a killed write, a copy of an earlier session.
inline void Setze_Zeiten_zurueck(const std::filesystem::path& p, std::int64_t sekunden) {
    const timespec vorher{static_cast<std::time_t>(::time(nullptr) - sekunden), 0};
    const timespec zeiten[2] = {vorher, vorher};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), zeiten, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// Lines joined with CR LF, as the writers end every line.
inline std::string Crlf(const std::vector<std::string>& zeilen) {
    std::string s;
    for (const auto& z : zeilen) s += z + "\r\n";
    return s;
}

// An empty folder of the running test under the test's temporary folder; the
// process number keeps runs of two builds at the same time apart.
inline std::filesystem::path Testordner() {
    struct Lauf {
        std::filesystem::path wurzel = std::filesystem::path(::testing::TempDir()) /
                                       ("kalmor_dateien_" + std::to_string(::getpid()));
        ~Lauf() {
            std::error_code ec;
            std::filesystem::remove_all(wurzel, ec);
        }
    };
    static const Lauf lauf;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = lauf.wurzel / info->test_suite_name() / info->name();
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// The names in a folder, sorted.
inline std::vector<std::string> Namen(const std::filesystem::path& ordner) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(ordner)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// A copy of a bundled sample (examples/) in the running test's own folder. The
// open locks the file it reads, and test programs run side by side: each opens
// a file of its own, as two users would.
inline std::filesystem::path Beispielkopie(const char* name) {
    const std::filesystem::path ziel = Testordner() / name;
    std::filesystem::copy_file(std::filesystem::path(KALMOR_SOURCE_DIR) / "examples" / name, ziel);
    return ziel;
}

// A text in UTF-16 or UTF-32, as an editor saves it when asked for "Unicode".
enum class Kodierung { UTF16LE, UTF16BE, UTF32LE, UTF32BE };
inline std::string Kodiere(std::string_view text, Kodierung art, bool mit_marke) {
    const std::size_t breite = art == Kodierung::UTF32LE || art == Kodierung::UTF32BE ? 4 : 2;
    const bool le = art == Kodierung::UTF16LE || art == Kodierung::UTF32LE;
    std::string aus;
    const auto zeichen = [&](std::uint32_t code) {
        for (std::size_t i = 0; i < breite; ++i) {
            const std::size_t stelle = le ? i : breite - 1 - i;
            aus += static_cast<char>((code >> (8 * stelle)) & 0xFF);
        }
    };
    if (mit_marke) zeichen(0xFEFF);
    for (const char c : text) zeichen(static_cast<unsigned char>(c));
    return aus;
}

}  // namespace kalmor
