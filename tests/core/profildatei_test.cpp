// Profile files with the Windows rules: names without regard to case and
// blanks, quoted values, long values in full, foreign lines kept byte for
// byte, saving through a temporary file and through links, files that must not
// be written over.
#include "kalmor/profildatei.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "dateibytes.h"
#include "kalmor/schreiben.h"
#include "ohne_rechte.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

struct Lesefall {
    std::string_view datei;
    const char* abschnitt;
    const char* schluessel;
    const char* erwartet;  // nullptr: missing
};

TEST(Profildatei, FindsValuesByTheWindowsRules) {
    const Lesefall faelle[] = {
        {"[BEZPUN]\r\npubfon=Times\r\n", "BEZPUN", "pubfon", "Times"},
        {"[bezpun]\r\nPUBFON=Times\r\n", "BEZPUN", "pubfon", "Times"},            // letter case
        {"  [ BEZPUN ]  \r\n  pubfon  =  Times New Roman \t\r\n", "BEZPUN", "pubfon", "Times New Roman"},
        {"[BEZPUN]\r\npubfon=\"  Arial \"\r\n", "BEZPUN", "pubfon", "  Arial "},  // quotes keep inner blanks
        {"[BEZPUN]\r\npubfon='Arial'\r\n", "BEZPUN", "pubfon", "Arial"},
        {"[BEZPUN]\r\npubfon=\"Arial\r\n", "BEZPUN", "pubfon", "\"Arial"},        // one quote stays
        {"[BEZPUN]\r\npubfon=\r\n", "BEZPUN", "pubfon", ""},
        {"[NUMBEZ]\nETRS 89=1 2 3 4 5\n", "NUMBEZ", "ETRS 89", "1 2 3 4 5"},     // blank inside the key, LF only
        {"[A]\rx=1\r[B]\rx=2\r", "B", "x", "2"},                                   // CR only
        {"[A]\r\nx=1\r\nx=2\r\n[a]\r\nx=3\r\n", "A", "x", "1"},                    // the first one wins
        {"[A]\r\nx=a=b\r\n", "A", "x", "a=b"},
        // a value ends at its first NUL, as in a C string; then blanks and quotes go
        {"[GRAPHIKDATEIEN]\r\nGraphikdatei_1=/daten/ka1.dat\0/alt\r\n"sv, "GRAPHIKDATEIEN",
         "Graphikdatei_1", "/daten/ka1.dat"},
        {"[A]\r\nx= \"a b\" \0\"\r\n"sv, "A", "x", "a b"},
        {"x=1\r\n[A]\r\n", "A", "x", nullptr},                                     // before any section
        {"[A]\r\nx=1\r\n", "B", "x", nullptr},
        {"[A]\r\n; x=1\r\nx 1\r\n", "A", "x", nullptr},
        {"", "A", "x", nullptr},
    };
    for (const auto& f : faelle) {
        const auto d = Profildatei::Aus_Bytes(f.datei);
        const auto w = d.Wert(f.abschnitt, f.schluessel);
        if (f.erwartet == nullptr) {
            EXPECT_FALSE(w.has_value()) << f.datei;
        } else {
            ASSERT_TRUE(w.has_value()) << f.datei;
            EXPECT_EQ(*w, f.erwartet) << f.datei;
        }
    }
}

TEST(Profildatei, WritingKeepsEveryOtherLineAndPutsNewKeysAtTheEndOfTheirSection) {
    auto d = Profildatei::Aus_Bytes(
        "; Steuerdatei\r\n"
        "[STEUER]\r\n"
        "Graphikdatei=/daten/ka1.dat\r\n"
        "Titel=  Mein Netz  \r\n"
        "\r\n"
        "[bezpun]\r\n"
        "  PubFon = Times\r\n"
        "Kommentar ohne Gleichheitszeichen\r\n"
        "\r\n");
    EXPECT_TRUE(d.Setze("BEZPUN", "pubfon", "Arial"));     // replaced, the file's spelling of the key stays
    EXPECT_TRUE(d.Setze("BEZPUN", "pubbol", "False"));     // new key after the last non-blank line
    EXPECT_TRUE(d.Setze("STEUER", "Neu", "x"));
    EXPECT_TRUE(d.Setze("LEGENDE", "TitelSize_1", "3.5"));  // new section at the end
    EXPECT_EQ(d.Als_Bytes(),
              "; Steuerdatei\r\n"
              "[STEUER]\r\n"
              "Graphikdatei=/daten/ka1.dat\r\n"
              "Titel=  Mein Netz  \r\n"
              "Neu=x\r\n"
              "\r\n"
              "[bezpun]\r\n"
              "PubFon=Arial\r\n"
              "Kommentar ohne Gleichheitszeichen\r\n"
              "pubbol=False\r\n"
              "\r\n"
              "[LEGENDE]\r\n"
              "TitelSize_1=3.5\r\n");
    EXPECT_EQ(d.Wert("bezpun", "PUBBOL"), "False");
    EXPECT_EQ(d.Wert("legende", "titelsize_1"), "3.5");
}

TEST(Profildatei, RefusesWhatALineCannotHold) {
    auto d = Profildatei::Aus_Bytes("[A]\r\nx=1\r\n");
    EXPECT_FALSE(d.Setze("A", "x", "zwei\r\n[B]"));
    EXPECT_FALSE(d.Setze("A", "x", std::string("a\0b", 3)));
    EXPECT_FALSE(d.Setze("A]", "x", "1"));
    EXPECT_FALSE(d.Setze("A", "x=y", "1"));
    EXPECT_FALSE(d.Setze("", "x", "1"));
    EXPECT_FALSE(d.Setze("A", "  ", "1"));
    EXPECT_EQ(d.Als_Bytes(), "[A]\r\nx=1\r\n");
}

class Profildateispeicher_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ordner_ = fs::path(::testing::TempDir()) /
                  ("profil_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   // two builds may run the same test at once
                   "_" + std::to_string(::getpid()));
        fs::remove_all(ordner_);
        fs::create_directories(ordner_);
    }
    void TearDown() override {
        fs::permissions(ordner_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(ordner_);
    }
    Text Pfad(const std::string& name) const { return (ordner_ / name).string(); }
    fs::path ordner_;
    Profildateispeicher speicher_;
};

TEST_F(Profildateispeicher_Test, CreatesTheFileAndReadsItBack) {
    const Text datei = Pfad("KALMOR.INI");
    EXPECT_EQ(speicher_.read(datei, "START", "Bestaetigung"), "");
    ASSERT_TRUE(speicher_.write(datei, "START", "Bestaetigung", "Ja"));
    ASSERT_TRUE(speicher_.writeAll(datei, {{"GRAPHIKDATEIEN", "Graphikdatei_1", "/daten/ka1.dat"},
                                           {"GRAPHIKDATEIEN", "Graphikdatei_2", ""}}));
    EXPECT_EQ(Lies_Bytes(datei),
              "[START]\r\nBestaetigung=Ja\r\n\r\n[GRAPHIKDATEIEN]\r\nGraphikdatei_1=/daten/ka1.dat\r\n"
              "Graphikdatei_2=\r\n");
    EXPECT_EQ(speicher_.read(datei, "graphikdateien", "GRAPHIKDATEI_1"), "/daten/ka1.dat");
    // A fresh store (the next run) reads the same.
    Profildateispeicher neu;
    EXPECT_EQ(neu.read(datei, "START", "Bestaetigung"), "Ja");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner_), fs::directory_iterator()), 1);
}

TEST_F(Profildateispeicher_Test, ReadsLongValuesInFull) {
    // A boundary file deep in a folder tree: 300 characters written, 300 read
    // back, also by the next run.
    const Text datei = Pfad("lang.ini");
    const std::string lang = "/daten/" + std::string(289, 'x') + "/v.dat";
    Schreibe_Bytes(datei, "[BEZPUN]\r\npubfon=" + std::string(300, 'y') + "\r\n");
    EXPECT_EQ(speicher_.read(datei, "BEZPUN", "pubfon"), std::string(300, 'y'));
    ASSERT_TRUE(speicher_.write(datei, "VERWGR", "Datei", lang));
    Profildateispeicher neu;
    EXPECT_EQ(neu.read(datei, "VERWGR", "Datei"), lang);
}

TEST_F(Profildateispeicher_Test, WritesThroughALinkAndTheLinkStays) {
    fs::create_directories(ordner_ / "echt");
    const fs::path echt = ordner_ / "echt" / "KALMOR.INI";
    Schreibe_Bytes(echt, "[KALMOR]\r\nGraphikdatei=/daten/ka1.dat\r\n");
    ASSERT_EQ(::chmod(echt.c_str(), 0640), 0);
    const Text link = Pfad("KALMOR.INI");
    fs::create_symlink(fs::path("echt") / "KALMOR.INI", link);
    ASSERT_TRUE(speicher_.write(link, "START", "Bestaetigung", "N"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Lies_Bytes(echt), "[KALMOR]\r\nGraphikdatei=/daten/ka1.dat\r\n\r\n[START]\r\nBestaetigung=N\r\n");
    EXPECT_EQ(Ohne_Rechte::Modus(echt), 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner_ / "echt"), fs::directory_iterator()), 1);
}

TEST_F(Profildateispeicher_Test, TheNextWriteRemovesWhatAKilledWriteLeft) {
    // A write killed before its rename left the full-size temporary file.
    const Text datei = Pfad("KALMOR.INI");
    Schreibe_Bytes(datei, "[A]\r\nx=1\r\n");
    const fs::path rest = Temporaerer_Name(fs::path(datei));
    Lege_Rest(rest, std::string(1 << 16, 'x'));
    fs::last_write_time(rest, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Schreibe_Bytes(Pfad("KALMOR.INI.alt"), "not ours to remove");
    ASSERT_TRUE(speicher_.write(datei, "A", "x", "2"));
    EXPECT_EQ(Lies_Bytes(datei), "[A]\r\nx=2\r\n");
    EXPECT_FALSE(fs::exists(rest));
    EXPECT_TRUE(fs::exists(Pfad("KALMOR.INI.alt")));
}

TEST_F(Profildateispeicher_Test, AWriteProtectedFileOrFolderIsNotReplaced) {
    // KALMOR.INI and the control file alike: the file's own mode, or its
    // folder's, forbids the write. File, mode and owner stay; the write fails.
    const Ohne_Rechte nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    for (const Ohne_Rechte::Schutz& schutz : Ohne_Rechte::kSchutzarten) {
        SCOPED_TRACE(schutz.name);
        const fs::path datei = ordner_ / schutz.name / "steuer.ini";
        const std::string vorher = "[KALMOR]\r\nGraphikdatei=/daten/ka1.dat\r\n";
        const auto v = nutzer.Versuche(schutz, datei, vorher, [&] {
            Profildateispeicher s;
            return s.writeAll(datei.string(), {{"BEZPUN", "pubfon", "Arial"}});
        });
        ASSERT_TRUE(v.geschrieben.has_value());
        EXPECT_FALSE(*v.geschrieben);
        EXPECT_EQ(Lies_Bytes(datei), vorher);
        EXPECT_EQ(Ohne_Rechte::Modus(datei), schutz.datei);
        EXPECT_EQ(Ohne_Rechte::Besitzer(datei), v.besitzer);
        EXPECT_EQ(std::distance(fs::directory_iterator(datei.parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(Profildateispeicher_Test, SeesChangesMadeByOthersBetweenReads) {
    const Text datei = Pfad("a.ini");
    Schreibe_Bytes(datei, "[A]\r\nx=1\r\n");
    EXPECT_EQ(speicher_.read(datei, "A", "x"), "1");
    Schreibe_Bytes(datei, "[A]\r\nx=22\r\n");  // another size: another file
    EXPECT_EQ(speicher_.read(datei, "A", "x"), "22");
}

TEST_F(Profildateispeicher_Test, NeverWritesOverAFileItCannotRead) {
    // A folder in the place of the file, and a file beyond the size limit.
    const Text ordner = Pfad("KALMOR.INI");
    fs::create_directories(ordner);
    EXPECT_EQ(speicher_.read(ordner, "A", "x"), "");
    EXPECT_FALSE(speicher_.write(ordner, "A", "x", "1"));
    EXPECT_TRUE(fs::is_directory(ordner));

    const Text gross = Pfad("gross.ini");
    std::string bytes = "[A]\r\nx=1\r\n";
    bytes.resize(Profildateispeicher::kGroesste_Datei + 1, ';');
    Schreibe_Bytes(gross, bytes);
    EXPECT_EQ(speicher_.read(gross, "A", "x"), "");
    EXPECT_FALSE(speicher_.write(gross, "A", "x", "2"));
    EXPECT_EQ(Lies_Bytes(gross), bytes);
}

TEST_F(Profildateispeicher_Test, AFailedSaveLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const Text datei = Pfad("KALMOR.INI");
    Schreibe_Bytes(datei, "[A]\r\nx=1\r\n");
    fs::permissions(ordner_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(speicher_.write(datei, "A", "x", "2"));
    fs::permissions(ordner_, fs::perms::owner_all);
    EXPECT_EQ(Lies_Bytes(datei), "[A]\r\nx=1\r\n");
    EXPECT_EQ(speicher_.read(datei, "A", "x"), "1");
}

TEST_F(Profildateispeicher_Test, AFileOfNoProfileTextIsReadAsEmptyAndNeverWritten) {
    // "[A]\r\nx=1\r\n" as an editor saves it in UTF-16 or UTF-32, and a binary
    // file; then a text whose only NUL stands in a value, which is a profile.
    const std::string text = "[A]\r\nx=1\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } fremde[] = {
        {"UTF-16LE", Kodiere(text, Kodierung::UTF16LE, true)},
        {"UTF-16BE ohne Marke", Kodiere(text, Kodierung::UTF16BE, false)},
        {"UTF-32LE", Kodiere(text, Kodierung::UTF32LE, true)},
        {"binaer", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR[A]\r\nx=1\r\n"s},
    };
    for (const auto& f : fremde) {
        SCOPED_TRACE(f.name);
        const Text datei = Pfad("KALMOR.INI");
        Schreibe_Bytes(datei, f.bytes);
        Profildateispeicher speicher;
        EXPECT_EQ(speicher.read(datei, "A", "x"), "");
        EXPECT_FALSE(speicher.writeAll(datei, {{"A", "x", "2"}, {"B", "y", "3"}}));
        EXPECT_TRUE(speicher.isForeignFile(datei));
        EXPECT_EQ(Lies_Bytes(datei), f.bytes);
    }
    const Text datei = Pfad("mit_nul.ini");
    Schreibe_Bytes(datei, "[A]\r\nx=1\0\r\ny=2\r\n"s);
    EXPECT_FALSE(speicher_.isForeignFile(datei));
    EXPECT_EQ(speicher_.read(datei, "A", "y"), "2");
    EXPECT_TRUE(speicher_.write(datei, "A", "x", "3"));
    EXPECT_EQ(Lies_Bytes(datei), "[A]\r\nx=3\r\ny=2\r\n");
}

TEST_F(Profildateispeicher_Test, AMissingFolderIsAFailureNotACrash) {
    EXPECT_FALSE(speicher_.write(Pfad("fehlt/KALMOR.INI"), "A", "x", "1"));
    EXPECT_EQ(speicher_.read(Pfad("fehlt/KALMOR.INI"), "A", "x"), "");
}

}  // namespace
}  // namespace kalmor
