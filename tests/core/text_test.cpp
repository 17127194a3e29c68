// 1252 text, line reading with every line end, and the atomic file writer.
#include "kalmor/text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kalmor/textdatei.h"

namespace kalmor {
namespace {

TEST(Text1252, UpperCase) {
    EXPECT_EQ(Grossbuchstaben_1252("netzteil"), "NETZTEIL");
    EXPECT_EQ(Grossbuchstaben_1252("Ma\xDFstabGrundriss"), "MA\xDFSTABGRUNDRISS");        // ß stays
    EXPECT_EQ(Grossbuchstaben_1252("lage\xE4nderung"), "LAGE\xC4NDERUNG");                // ä -> Ä
    EXPECT_EQ(Grossbuchstaben_1252("h\xF6hen\xFC"), "H\xD6HEN\xDC");                      // ö, ü
    EXPECT_EQ(Grossbuchstaben_1252("\xF7\xFF\x9A"), "\xF7\x9F\x8A");                      // ÷ stays; ÿ, š
    EXPECT_EQ(Grossbuchstaben_1252("gps-strecke 1,5"), "GPS-STRECKE 1,5");
}

TEST(Text1252, Trim) {
    EXPECT_EQ(Trimme("  a b  "), "a b");
    EXPECT_EQ(Trimme("   "), "");
    EXPECT_EQ(Trimme("\ta\t"), "\ta\t");  // only blanks
}

TEST(Text1252, Utf8RoundTripOfEveryByte) {
    Text alle;
    for (int b = 0; b < 256; ++b) alle += static_cast<char>(b);
    const auto zurueck = Von_Utf8(Nach_Utf8(alle));
    ASSERT_TRUE(zurueck.has_value());
    EXPECT_EQ(*zurueck, alle);
    EXPECT_EQ(Nach_Utf8("\x80\xC4\xDF"), "\xE2\x82\xAC\xC3\x84\xC3\x9F");  // € Ä ß
}

TEST(Text1252, Utf8WithoutA1252Byte) {
    EXPECT_FALSE(Von_Utf8("\xC5\x82").has_value());  // ł
    EXPECT_FALSE(Von_Utf8("\xC3").has_value());      // cut sequence
    EXPECT_FALSE(Von_Utf8("\xC0\x80").has_value());  // overlong
    EXPECT_EQ(Von_Utf8_ersetzend("a\xC5\x82z\xFF"), "a?z?");
}

class Dateien : public ::testing::Test {
protected:
    void SetUp() override {
        ordner_ = std::filesystem::path(::testing::TempDir()) / ("kalmor_text_" + std::to_string(::getpid()));
        std::filesystem::create_directories(ordner_);
    }
    void TearDown() override { std::filesystem::remove_all(ordner_); }
    std::filesystem::path ordner_;

    std::vector<std::string> lies(const std::filesystem::path& p) {
        Zeilenleser leser(p);
        std::vector<std::string> zeilen;
        std::string z;
        while (leser.naechste(z)) zeilen.push_back(z);
        return zeilen;
    }
    void schreibe_roh(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string roh(const std::filesystem::path& p) {
        std::ifstream d(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(d), {}};
    }
};

TEST_F(Dateien, ReaderAcceptsEveryLineEnd) {
    const auto p = ordner_ / "zeilen.dat";
    const struct {
        std::string bytes;
        std::vector<std::string> zeilen;
    } faelle[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb\r\r\n", {"a", "", "b", ""}},
        {"", {}},
        {"\r\n", {""}},
        {"N\xC4" "CHSTEEPOCHE 1\r\n", {"N\xC4" "CHSTEEPOCHE 1"}},
        {std::string("a\0b", 3), {std::string("a\0b", 3)}},
    };
    for (const auto& f : faelle) {
        schreibe_roh(p, f.bytes);
        EXPECT_EQ(lies(p), f.zeilen);
    }
}

TEST_F(Dateien, ReaderRefusesFoldersPipesAndMissingFiles) {
    ASSERT_EQ(::mkfifo((ordner_ / "rohr").c_str(), 0600), 0);
    for (const auto& p : {ordner_, ordner_ / "rohr", ordner_ / "fehlt"}) {
        Zeilenleser leser(p);
        EXPECT_FALSE(leser.offen()) << p;
        std::string z;
        EXPECT_FALSE(leser.naechste(z));
    }
}

TEST_F(Dateien, LongLinesHaveNoLimit) {
    const auto p = ordner_ / "lang.dat";
    const std::string lang(100000, 'x');
    schreibe_roh(p, lang + "\r\nkurz");
    EXPECT_EQ(lies(p), (std::vector<std::string>{lang, "kurz"}));
}

TEST_F(Dateien, WriterWritesCrLfAndReplacesOnlyWhenDone) {
    const auto p = ordner_ / "ziel.dat";
    schreibe_roh(p, "alt\r\n");
    {
        Textdateischreiber w(p);
        ASSERT_TRUE(w.offen());
        w.zeile("Ma\xDFstabGrundriss 1000");
        w.zeile("");
        EXPECT_EQ(roh(p), "alt\r\n");  // untouched until it is complete
        EXPECT_TRUE(w.abschliessen());
    }
    EXPECT_EQ(roh(p), "Ma\xDFstabGrundriss 1000\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ordner_), {}), 1);
}

TEST_F(Dateien, AnAbandonedWriteLeavesTheOldFile) {
    const auto p = ordner_ / "ziel.dat";
    schreibe_roh(p, "alt\r\n");
    {
        Textdateischreiber w(p);
        w.zeile("neu");
    }
    EXPECT_EQ(roh(p), "alt\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ordner_), {}), 1);  // no temporary left
}

TEST_F(Dateien, WriterKeepsThePermissionsOfTheReplacedFile) {
    const auto p = ordner_ / "ziel.dat";
    schreibe_roh(p, "alt");
    std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read);
    Textdateischreiber w(p);
    w.zeile("neu");
    ASSERT_TRUE(w.abschliessen());
    struct stat info {};
    ASSERT_EQ(::stat(p.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640U);
}

TEST_F(Dateien, WriterIntoAMissingFolderFailsCleanly) {
    Textdateischreiber w(ordner_ / "fehlt" / "ziel.dat");
    EXPECT_FALSE(w.offen());
    w.zeile("x");
    EXPECT_FALSE(w.abschliessen());
}

}  // namespace
}  // namespace kalmor

namespace kalmor {
namespace {

// One path rule for the whole program: a system path (UTF-8 bytes) is kept in 1252
// where it can be, otherwise as its bytes, and Pfad_nativ gives the system bytes back.
TEST(Pfadregel, SystemPathsRoundTripThroughTheCore)
{
    struct Fall {
        const char* system;   // UTF-8 bytes as the file system names the path
        const char* kern;     // what the core keeps
    };
    const Fall faelle[] = {
        {"/home/a/ka1.dat", "/home/a/ka1.dat"},
        {"/home/j\xC3\xBCrgen/ka\xE2\x82\xAC.dat", "/home/j\xFCrgen/ka\x80.dat"},   // ü and € have 1252 bytes
        {"/tmp/\xCE\xB1\xCE\xB2/ka.dat", "/tmp/\xCE\xB1\xCE\xB2/ka.dat"},            // Greek: bytes kept
        {"/tmp/\xC3\xA4\xCE\xB1", "/tmp/\xC3\xA4\xCE\xB1"},                          // mixed: bytes kept whole
    };
    for (const Fall& f : faelle) {
        const Text kern = Pfad_als_Text(f.system);
        EXPECT_EQ(kern, std::string(f.kern)) << f.system;
        EXPECT_EQ(Pfad_nativ(kern).string(), std::string(f.system)) << f.system;
    }
}

TEST(Pfadregel, TextsOfTheFilesAreConvertedFrom1252)
{
    // A path read from a 1252 file that is not valid UTF-8, and one whose 1252 bytes
    // happen to form UTF-8 of characters with 1252 bytes ("Ã¤" is C3 A4): both are 1252.
    EXPECT_EQ(Pfad_nativ("C:\\Daten\\M\xFCller.dat").string(), "C:\\Daten\\M\xC3\xBCller.dat");
    EXPECT_EQ(Pfad_nativ("\xC3\xA4").string(), "\xC3\x83\xC2\xA4");
}

}  // namespace
}  // namespace kalmor
