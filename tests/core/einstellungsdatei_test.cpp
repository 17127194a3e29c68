// The settings file: a fresh file byte for byte, the round trip of a restart,
// hand-edited files, parameter lines, the recent-file list and the exit.
#include "kalmor/einstellungsdatei.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dateibytes.h"
#include "ohne_rechte.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/profildatei.h"
#include "kalmor/punkte.h"
#include "kalmor/schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// UiHooks that also note whether the program was still active when the
// other windows were unloaded.
class Fenster : public fakes::FakeUiHooks {
public:
    // Not owned. Kern sets it once its core exists; unloadOtherWindows follows the pointer without
    // a check, so it has to be set before the exit runs.
    const Core* core = nullptr;
    // Starts as true, so that false afterwards proves two things: the hook was called, and the
    // program had already been marked inactive by then.
    bool aktiv_beim_Entladen = true;
    void unloadOtherWindows() override {
        aktiv_beim_Entladen = core->programm.Programm_aktiv;
        FakeUiHooks::unloadOtherWindows();
    }
};

// A core over the real profile files (or over `speicher`), in its start-up state.
struct Kern {
    // The services stand before the core that is built from them, and so outlive it as well.
    Fenster ui;
    fakes::FakePrinterService drucker;
    fakes::FakeTextMeasurer textmass;
    fakes::FakeCoordLib koordinaten;
    Profildateispeicher profile;
    fakes::FakePlatformFolders ordner;
    Core core;

    // With a null `speicher` the core works on the real profile files. A store passed in is only
    // referred to, so it has to outlive this object.
    explicit Kern(const fs::path& datei, ProfileStore* speicher = nullptr)
        : core{Dienste{ui, drucker, textmass, koordinaten, speicher ? *speicher : profile, ordner}} {
        // Set before the start-up, so that the hook finds a core whenever it is called.
        ui.core = &core;
        Initialisiere_Core(core);
        // Set after the start-up, so the path given by the test is the one that stands. Nothing is
        // loaded from it here; a test that wants the stored values calls Lies_Einstellungen
        // itself.
        core.programm.Einstellungsdatei_Pfad = datei.string();
    }
};

// For exits without an open Graphikdatei: neither of the two write-back functions is set.
const Rueckschreibung kOhne_Datei{};

class Einstellungsdatei_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of this fixture apart, the process id keeps parallel
        // runs apart.
        ordner_ = fs::path(::testing::TempDir()) /
                  ("einst_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   // two builds may run the same test at once
                   "_" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by a run that was broken off may still be
        // there.
        fs::remove_all(ordner_);
        fs::create_directories(ordner_);
        datei_ = ordner_ / "KALMOR.INI";
    }
    void TearDown() override { fs::remove_all(ordner_); }
    fs::path ordner_;
    fs::path datei_;
};

// The file of a first exit with every default, written out by hand from the
// key tables of the file format.
const char* const kFrische_Datei =
    "[BEZPUN]\r\n"
    "punsigscr_0=60\r\npunsigscr_1=60\r\npunsigscr_2=30\r\npunsigscr_3=15\r\n"
    "pubgrascr=10\r\n"
    "punsigplo_0=2.0\r\npunsigplo_1=2.0\r\npunsigplo_2=1.0\r\npunsigplo_3=0.5\r\n"
    "pubsizplo=2.5\r\n"
    "pubfon=Arial\r\npubbol=False\r\npubita=False\r\npubund=False\r\n"
    "pubcolor=0000000000\r\n"
    "stanplt=60.0\r\nstanptp=0.0\r\n"
    "nubgrascr=10\r\nnubsizplo=2.5\r\n"
    "nubfon=Arial\r\nnubbol=False\r\nnubita=False\r\nnubund=False\r\n"
    "nubcolor=0000000128\r\n"
    "\r\n"
    "[BEOBAC]\r\n"
    "Stquerscr=200\r\nStkreuscr=200\r\nlenoriscr=2000\r\n"
    "Stquerplo=5.0\r\nStkreuplo=5.0\r\nlenoriplo=35.0\r\n"
    "faktorStrich=1\r\n"
    "\r\n"
    "[STATES]\r\n"
    "stnddrw=1\r\nstndrgb=0004194368\r\nstndwert=0.5\r\n"
    "stevdrw_1=2\r\nstevrgb_1=0000065280\r\nstevwert_1=10.0\r\nstevdrw_2=5\r\nstevrgb_2=0000000255\r\n"
    "stnvdrw_1=2\r\nstnvrgb_1=0000065280\r\nstnvwert_1=1.0\r\n"
    "stnvdrw_2=3\r\nstnvrgb_2=0000065535\r\nstnvwert_2=2.0\r\n"
    "stnvdrw_3=4\r\nstnvrgb_3=0000033023\r\nstnvwert_3=3.3\r\n"
    "stnvdrw_4=5\r\nstnvrgb_4=0000000255\r\n"
    "stepdrw_1=2\r\nsteprgb_1=0000065280\r\nstepwert_1=2.0\r\n"
    "stepdrw_2=3\r\nsteprgb_2=0000065535\r\nstepwert_2=3.0\r\n"
    "stepdrw_3=5\r\nsteprgb_3=0000000255\r\n"
    "\r\n"
    "[VEKTOR]\r\n"
    "vektAdrw_1=3\r\nvektArgb_1=0016744448\r\nvektNdrw_1=2\r\nvektNrgb_1=0000000255\r\n"
    "vektAdrw_2=3\r\nvektArgb_2=0016744448\r\nvektNdrw_2=2\r\nvektNrgb_2=0000000255\r\n"
    "vektAdrw_3=1\r\nvektArgb_3=0000016512\r\nvektNdrw_3=1\r\nvektNrgb_3=0000016512\r\n"
    "vektAdrw_4=3\r\nvektArgb_4=0016744448\r\nvektNdrw_4=2\r\nvektNrgb_4=0000000255\r\n"
    "vektAdrw_5=3\r\nvektArgb_5=0016744448\r\nvektNdrw_5=2\r\nvektNrgb_5=0000000255\r\n"
    "vektAdrw_6=3\r\nvektArgb_6=0000016384\r\nvektNdrw_6=3\r\nvektNrgb_6=0000016384\r\n"
    "\r\n"
    "[VERWGR]\r\n"
    "Datei=/opt/kalmor/verwgrenz.dat\r\n"
    "Ellipsoid=1\r\nAbbildung=1\r\n"
    "DHDN=0.0 0.0 0.0 0.0 0.0\r\n"
    "ETRS 89=-4.1675 0.9081 -0.3908 -0.5251 -0.0934\r\n"
    "Andere=0.0 0.0 0.0 0.0 0.0\r\n"
    "grenzdrw_1=6\r\ngrenzrgb_1=0016763391\r\n"
    "grenzdrw_2=5\r\ngrenzrgb_2=0016763391\r\n"
    "grenzdrw_3=4\r\ngrenzrgb_3=0016763391\r\n"
    "grenzdrw_4=3\r\ngrenzrgb_4=0016763391\r\n"
    "grenzdrw_5=2\r\ngrenzrgb_5=0016763391\r\n"
    "grenzdrw_6=2\r\ngrenzrgb_6=0016763391\r\n"
    "grenzdrw_7=2\r\ngrenzrgb_7=0016763391\r\n"
    "\r\n"
    "[NUMBEZ]\r\n"
    "DHDN=0.0 0.0 0.0 0.0 0.0\r\n"
    "ETRS 89=-4.1675 0.9081 -0.3908 -0.5251 -0.0934\r\n"
    "Andere=0.0 0.0 0.0 0.0 0.0\r\n"
    "\r\n"
    "[LEGENDE]\r\n"
    "TitelSize_1=3.5\r\nTitelFont_1=Arial\r\nTitelBold_1=False\r\nTitelItal_1=False\r\nTitelUndr_1=False\r\n"
    "TitelSize_2=3.0\r\nTitelFont_2=Arial\r\nTitelBold_2=False\r\nTitelItal_2=False\r\nTitelUndr_2=False\r\n"
    "TitelSize_3=3.0\r\nTitelFont_3=Arial\r\nTitelBold_3=False\r\nTitelItal_3=False\r\nTitelUndr_3=False\r\n"
    "TitelSize_4=3.0\r\nTitelFont_4=Arial\r\nTitelBold_4=False\r\nTitelItal_4=False\r\nTitelUndr_4=False\r\n"
    "\r\n"
    "[START]\r\n"
    "Bestaetigung=Nein\r\n"
    "\r\n"
    "[GRAPHIKDATEIEN]\r\n"
    "Graphikdatei_1=/daten/ka2.dat\r\n"
    "Graphikdatei_2=/daten/ka1.dat\r\n"
    "Graphikdatei_3=\r\n"
    "Graphikdatei_4=\r\n";

TEST_F(Einstellungsdatei_Test, AFirstExitWritesTheWholeFileByteForByte) {
    Kern k(datei_);
    // This value and the two list entries are the only things that differ from the start-up state.
    // The list places 3 and 4 stay empty and still appear in the file as keys without a value.
    k.core.programm.Bestaetigung = "Nein";
    k.core.programm.Letzte_Graphikdateien[1] = "/daten/ka2.dat";
    k.core.programm.Letzte_Graphikdateien[2] = "/daten/ka1.dat";
    Beende_Programm(k.core, kOhne_Datei);
    // Comparing the whole text also pins what a look at single keys would miss: the order of
    // sections and keys, the line ends, the colours filled up to ten digits (128 as 0000000128)
    // and the decimal point in whole numbers (60.0).
    EXPECT_EQ(Lies_Bytes(datei_), kFrische_Datei);
    EXPECT_TRUE(k.ui.busy);  // the settings writer leaves the hourglass
}

TEST_F(Einstellungsdatei_Test, TheSettingsSurviveARestartByteForByte) {
    {
        // The first session lives only in this block, so the second one below can know the values
        // from the file alone.
        Kern k(datei_);
        Einstellungen& e = k.core.einstellungen;
        // The changes are spread over all kinds of value (whole numbers, single and double
        // precision, texts, switches, colours) and over several sections, so that each way of
        // writing and reading is used.
        e.punsigscr[1] = 75;
        e.pubgrascr = 12;
        e.punsigplo[3] = 0.7F;
        e.pubfon = "Times New Roman";
        e.pubita = true;
        e.pubcolor = RGB(10, 20, 30);
        e.stanptp = -25.5;
        e.nubund = true;
        e.lenoriplo = 12.5;
        e.faktorStrich = 3;
        e.stnvwert[2] = 2.5;
        e.steprgb[3] = RGB(1, 1, 1);
        e.vektNdrw[6] = 7;
        e.Grenzdatei_Pfad = "/home/vermessung/Grenzen \xE4lter.dat";  // 1252 byte stays a byte
        e.Grenz_Ellipsoid = 4;
        e.Grenz_Tr_Rot[3] = 0.125;
        e.Numbez_Tr_dL[1] = -1.5;
        e.grenzdrw[4] = 9;
        k.core.titelzeilen[3].setTitelSize(4.5F);
        k.core.titelzeilen[3].setTitelFont("Courier New");
        k.core.titelzeilen[2].setTitelUndr(true);
        k.core.programm.Bestaetigung = "Ja";
        Beende_Programm(k.core, kOhne_Datei);
    }
    // Kept as the reference for the second exit, which writes to the same file.
    const std::string erste = Lies_Bytes(datei_);

    Kern neu(datei_);
    Lies_Einstellungen(neu.core);
    const Einstellungen& e = neu.core.einstellungen;
    EXPECT_EQ(e.punsigscr[1], 75);
    EXPECT_EQ(e.pubfon, "Times New Roman");
    EXPECT_TRUE(e.pubita);
    EXPECT_EQ(e.pubcolor, RGB(10, 20, 30));
    EXPECT_DOUBLE_EQ(e.stanptp, -25.5);
    EXPECT_EQ(e.faktorStrich, 3);
    EXPECT_EQ(e.faktorStrich_alt, 3);
    EXPECT_EQ(e.Grenzdatei_Pfad, "/home/vermessung/Grenzen \xE4lter.dat");
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_Rot[3], 0.125);
    EXPECT_DOUBLE_EQ(e.Numbez_Tr_dL[1], -1.5);
    EXPECT_FLOAT_EQ(neu.core.titelzeilen[3].getTitelSize(), 4.5F);
    EXPECT_EQ(neu.core.titelzeilen[3].getTitelFont(), "Courier New");
    EXPECT_TRUE(neu.core.titelzeilen[2].getTitelUndr());
    // Abbrechen right after the start-up gives the loaded values.
    EXPECT_EQ(e.pubfon_alt, "Times New Roman");
    EXPECT_EQ(e.vektNdrw_alt[6], 7);
    EXPECT_EQ(e.grenzdrw_alt[4], 9);

    neu.core.programm.Bestaetigung = "Ja";  // the start-up reads it from START
    // The second exit has to give the same bytes although nothing was changed. This also covers
    // values that are not checked one by one above: a 0.7 held in single precision would show here
    // if it gained digits on the way.
    Beende_Programm(neu.core, kOhne_Datei);
    EXPECT_EQ(Lies_Bytes(datei_), erste);
}

TEST_F(Einstellungsdatei_Test, AHandEditedFileIsReadAsTheUserMeantIt) {
    // Long enough to show whether a read stops at a buffer length such as 255 characters.
    const std::string lang(300, 'L');
    Schreibe_Bytes(datei_,
                   "; von Hand\n"
                   "[Steuerung]\n"
                   "Graphikdatei = /daten/ka1.dat\n"
                   "\n"
                   "[bezpun]\n"
                   "  PUNSIGSCR_0 = 60.7  \n"
                   "pubfon=\"Courier New\"\n"
                   "nubfon = 'Times'\n"
                   "pubbol = true\n"
                   "nubbol = Wahr\n"
                   "pubita = vielleicht\n"
                   "pubgrascr = 99999\n"
                   "nubgrascr = 12,6\n"
                   "nubcolor = kein Wert\n"
                   "[STATES]\n"
                   "stndwert=0,8\n"
                   "[VERWGR]\n"
                   "Datei=" + lang + "\n"
                   "DHDN = 1 2 3 4\n"
                   "etrs 89=1 2 3\n"
                   "ANDERE=1 2 3 4 5 6\n"
                   "[NUMBEZ]\n"
                   "DHDN=0,5 1,5 2,5 3,5 4,5\n");
    Kern k(datei_);
    Lies_Einstellungen(k.core);
    const Einstellungen& e = k.core.einstellungen;
    // Section and key are found although their letter case differs, and the blanks around the
    // value are dropped. The fraction is kept in memory; only the save rounds it, to 61.
    EXPECT_FLOAT_EQ(e.punsigscr[0], 60.7F);
    // One pair of quotes around the value is taken off, double ones here and single ones for
    // "Times".
    EXPECT_EQ(e.pubfon, "Courier New");
    EXPECT_EQ(e.nubfon, "Times");
    // "true" and the German "Wahr" both count as yes, in any of these spellings, while the file
    // itself is written with "False".
    EXPECT_TRUE(e.pubbol);
    EXPECT_TRUE(e.nubbol);
    EXPECT_FALSE(e.pubita);        // no boolean word: the current value stays
    EXPECT_EQ(e.pubgrascr, 10);    // beyond a 16-bit Integer: the current value stays
    // The comma counts as a decimal sign, so the text reads as 12.6, and the whole-number setting
    // rounds it to 13.
    EXPECT_EQ(e.nubgrascr, 13);
    EXPECT_EQ(e.nubcolor, 0);      // a text without a number reads 0
    EXPECT_DOUBLE_EQ(e.stndwert, 0.8);
    EXPECT_EQ(e.Grenzdatei_Pfad, std::string(300, 'L'));  // read in full
    // The older four-number layout dB mB dL mL.
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_dB[1], 1);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_mB[1], 2);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_dL[1], 3);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_mL[1], 4);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_Rot[1], 0);
    // Three numbers: taken as they stand; six: the first five.
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_dB[2], 1);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_dL[2], 2);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_mB[2], 3);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_mL[2], 0);
    EXPECT_DOUBLE_EQ(e.Grenz_Tr_Rot[3], 5);
    EXPECT_DOUBLE_EQ(e.Numbez_Tr_Rot[1], 4.5);
    // Sections and keys not in the file keep their defaults.
    EXPECT_EQ(e.Stquerscr, 200);
    EXPECT_EQ(k.core.titelzeilen[1].getTitelFont(), "Arial");

    // Saves into the edited file itself, not into a new one, so the checks below see which of the
    // user's lines are kept and which are replaced.
    Beende_Programm(k.core, kOhne_Datei);
    const std::string danach = Lies_Bytes(datei_);
    // The foreign section and the comment survive byte for byte (now with CR LF).
    EXPECT_EQ(danach.rfind("; von Hand\r\n[Steuerung]\r\nGraphikdatei = /daten/ka1.dat\r\n\r\n[bezpun]\r\n", 0), 0U);
    // Each line is searched with its line ends, so that part of a longer line cannot match. The
    // key keeps the user's spelling PUNSIGSCR_0. The four-number line "1 2 3 4" comes back in the
    // present layout, with the middle numbers exchanged and a fifth added, so the next start reads
    // it without any exchange.
    for (const char* zeile : {"\r\nPUNSIGSCR_0=61\r\n", "\r\nstndwert=0.8\r\n", "\r\nDHDN=1.0 3.0 2.0 4.0 0.0\r\n",
                              "\r\npubfon=Courier New\r\n", "\r\nnubgrascr=13\r\n", "\r\npubgrascr=10\r\n",
                              "\r\nDHDN=0.5 1.5 2.5 3.5 4.5\r\n"}) {
        EXPECT_NE(danach.find(zeile), std::string::npos) << zeile;
    }
}

TEST_F(Einstellungsdatei_Test, EmptyValuesAndMissingSectionsKeepTheDefaults) {
    // A key with nothing behind it and a pair of empty quotes both count as no value. An empty
    // font name would otherwise replace "Arial".
    Schreibe_Bytes(datei_, "[BEZPUN]\r\npubfon=\r\npubcolor=\"\"\r\n");
    Kern k(datei_);
    Lies_Einstellungen(k.core);
    EXPECT_EQ(k.core.einstellungen.pubfon, "Arial");
    EXPECT_EQ(k.core.einstellungen.pubcolor, 0);
    EXPECT_EQ(k.core.einstellungen.nubcolor, RGB(128, 0, 0));

    // A missing file is the normal case of a first start: reading it must leave the defaults and
    // raise no error.
    Kern ohne(ordner_ / "fehlt.ini");  // no file at all
    Lies_Einstellungen(ohne.core);
    EXPECT_EQ(ohne.core.einstellungen.punsigscr[0], 60);
}

TEST_F(Einstellungsdatei_Test, AValueWithALineBreakCannotInjectLinesAndIsReportedOnce) {
    Kern k(datei_);
    // Written as it stands, this value would end its line and open a START section of its own,
    // ahead of the real one further down.
    k.core.einstellungen.Grenzdatei_Pfad = "/daten/grenzen.dat\r\n[START]\r\nBestaetigung=gefaelscht";
    // The true answer differs from the one inside the path, so the checks can tell which of them
    // reached the file.
    k.core.programm.Bestaetigung = "Ja";
    Beende_Programm(k.core, kOhne_Datei);
    const std::string danach = Lies_Bytes(datei_);
    EXPECT_EQ(danach.find("gefaelscht"), std::string::npos);
    EXPECT_NE(danach.find("\r\nBestaetigung=Ja\r\n"), std::string::npos);
    // This is the last key of VERWGR, the section whose first key was refused: one bad value does
    // not cost the keys after it.
    EXPECT_NE(danach.find("\r\ngrenzrgb_7=0016763391\r\n"), std::string::npos);  // the rest is written
    const auto& a = k.ui.aufrufe;
    // rfind with position 0 can match only at the start, so this counts the recorded calls that
    // begin with "showMessage" and not those that merely contain the word.
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& z) { return z.rfind("showMessage", 0) == 0; }),
              1);
    // The message says the file was written, and which key kept its value.
    const auto m = std::find_if(a.begin(), a.end(), [](const std::string& z) { return z.rfind("showMessage", 0) == 0; });
    // The iterator is followed below, so the test has to stop if there was no message.
    ASSERT_NE(m, a.end());
    // The literal is split after \xDF because the next letter, e, is a hex digit: written in one
    // piece, the escape would swallow it and no longer be the single byte for the sharp s.
    EXPECT_NE(m->find("wurden in die Datei " + datei_.string() + " geschrieben, au\xDF" "er VERWGR/Datei"),
              std::string::npos)
        << *m;
}

// The literal below carries the suffix s and so becomes a std::string of its full length; as a
// plain C string it would end at its first NUL, and the file would hold neither the rest nor the
// list.
TEST_F(Einstellungsdatei_Test, AValueEndsAtItsFirstNulAndTheExitSaysTheFileWasWritten) {
    // A recent-file entry and a font name with a NUL byte, and what follows it.
    Schreibe_Bytes(datei_, "[BEZPUN]\r\npubfon=Courier New\0xyz\r\n[GRAPHIKDATEIEN]\r\n"
                           "Graphikdatei_1=/daten/ka1.dat\0\r\nGraphikdatei_2=/daten/ka2.dat\r\n"s);
    Kern k(datei_);
    Lies_Einstellungen(k.core);
    EXPECT_EQ(k.core.einstellungen.pubfon, "Courier New");
    for (int i = 1; i <= 2; ++i) {  // as the start-up reads the list
        // The list does not come from Lies_Einstellungen, so the cut at the NUL has to happen in
        // the store's read, where it serves both ways.
        k.core.programm.Letzte_Graphikdateien[i] =
            k.core.dienste.profile.read(datei_.string(), "GRAPHIKDATEIEN", "Graphikdatei_" + std::to_string(i));
    }
    EXPECT_EQ(k.core.programm.Letzte_Graphikdateien[1], "/daten/ka1.dat");
    Beende_Programm(k.core, kOhne_Datei);
    const auto& a = k.ui.aufrufe;
    // Both values were cut when they were read, so the save has nothing to report, and the new
    // lines replace the old ones together with the NUL and the "xyz" behind it.
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& z) { return z.rfind("showMessage", 0) == 0; }),
              0);
    const std::string danach = Lies_Bytes(datei_);
    EXPECT_EQ(danach.find('\0'), std::string::npos);
    EXPECT_NE(danach.find("\r\npubfon=Courier New\r\n"), std::string::npos);
    EXPECT_NE(danach.find("\r\nGraphikdatei_1=/daten/ka1.dat\r\nGraphikdatei_2=/daten/ka2.dat\r\n"),
              std::string::npos)
        << danach;
}

TEST_F(Einstellungsdatei_Test, ASettingsFileInUnicodeOrBinaryIsLeftAsItIsAndNamedOnce) {
    // A file of the program's own settings, as an editor saves it in UTF-16
    // or UTF-32, and a binary file under the name.
    const std::string text = "[BEZPUN]\r\npubfon=Courier New\r\n[START]\r\nBestaetigung=Ja\r\n";
    // The cases carry the very text that would set the font to "Courier New", so the default found
    // below means that the file was turned down, not that it had nothing to say.
    const struct {
        const char* name;
        std::string bytes;
    } faelle[] = {
        {"UTF-16LE", Kodiere(text, Kodierung::UTF16LE, true)},
        {"UTF-16BE", Kodiere(text, Kodierung::UTF16BE, true)},
        {"UTF-16LE ohne Marke", Kodiere(text, Kodierung::UTF16LE, false)},
        {"UTF-32BE", Kodiere(text, Kodierung::UTF32BE, true)},
        {"binaer", "PK\x03\x04\x14\0\0\0\x08\0"s + text},
    };
    // Each case to its end, so that a failed assertion ends only its own.
    const auto pruefe = [this](const std::string& bytes) {
        Schreibe_Bytes(datei_, bytes);
        Kern k(datei_);
        Lies_Einstellungen(k.core);
        EXPECT_EQ(k.core.einstellungen.pubfon, "Arial");  // the default: nothing read
        // Font and list now differ from the file, so the exit has something to save, and the
        // unchanged bytes prove that it held back.
        k.core.einstellungen.pubfon = "Times New Roman";
        k.core.programm.Letzte_Graphikdateien[1] = "/daten/ka1.dat";
        Beende_Programm(k.core, kOhne_Datei);
        // Writing sections in single bytes into such a file would destroy it for the editor that
        // made it, so the comparison covers each byte.
        EXPECT_EQ(Lies_Bytes(datei_), bytes);
        std::vector<std::string> meldungen;
        for (const auto& z : k.ui.aufrufe) {
            if (z.rfind("showMessage", 0) == 0) meldungen.push_back(z);
        }
        // The read at the start meets the same file as the save at the end, yet the user hears of
        // it once. The check also guards the access to meldungen[0].
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_NE(meldungen[0].find("Die Datei " + datei_.string() + " ist keine Einstellungsdatei"),
                  std::string::npos)
            << meldungen[0];
    };
    for (const auto& f : faelle) {
        // The checks sit in the lambda and have the same position for each case; the trace adds
        // the name of the encoding to a failure.
        SCOPED_TRACE(f.name);
        pruefe(f.bytes);
    }
}

struct Parameterfall {
    const char* zeile;
    // The order here is that of the function's parameters, not that of the line, which runs dB dL
    // mB mL Rot. The second number of a line, 0.9081 in the first case, is therefore found in the
    // third place, under dL.
    double dB, mB, dL, mL, Rot;  // as parsed, before any exchange
    // 0 for five numbers, 1 for four, which is the sign of the older layout, and 2 for any other
    // count in the table, none and six included.
    int status;
};

TEST(Lies_Parameterzeile, ReadsFieldsInTheOrderOfTheLine) {
    const Parameterfall faelle[] = {
        {"-4.1675 0.9081 -0.3908 -0.5251 -0.0934", -4.1675, -0.3908, 0.9081, -0.5251, -0.0934, 0},
        {"1   2  3 4", 1, 3, 2, 4, 0, 1},  // runs of blanks separate
        {"1 2 3", 1, 3, 2, 0, 0, 2},
        {"1 2 3 4 5 6", 1, 3, 2, 4, 5, 2},
        {"", 0, 0, 0, 0, 0, 2},
        {"0,5 x 1e1 -2 3", 0.5, 10, 0, -2, 3, 0},
    };
    for (const auto& f : faelle) {
        // The outputs start at 9, a number no case expects, so a field that the line lacks must
        // really be set to 0 and not just left alone. A field that is no number, such as the x in
        // the last case, reads 0 but still counts as a field.
        double dB = 9, mB = 9, dL = 9, mL = 9, Rot = 9;
        int status = -1;
        Lies_Parameterzeile(f.zeile, dB, mB, dL, mL, Rot, status);
        EXPECT_EQ(status, f.status) << f.zeile;
        EXPECT_DOUBLE_EQ(dB, f.dB) << f.zeile;
        EXPECT_DOUBLE_EQ(mB, f.mB) << f.zeile;
        EXPECT_DOUBLE_EQ(dL, f.dL) << f.zeile;
        EXPECT_DOUBLE_EQ(mL, f.mL) << f.zeile;
        EXPECT_DOUBLE_EQ(Rot, f.Rot) << f.zeile;
    }
    // These are the numbers of "1 2 3 4" as the parser leaves them. In the older layout the second
    // number is mB and the third dL, so the exchange swaps the two, and the rotation, unknown to
    // that layout, becomes 0.
    double dB = 1, mB = 3, dL = 2, mL = 4, Rot = 7;
    Tausche_Altformat(dB, mB, dL, mL, Rot);
    EXPECT_EQ(mB, 2);
    EXPECT_EQ(dL, 3);
    EXPECT_EQ(Rot, 0);
}

// ---------------------------------------------------------- recent files

struct Listenfall {
    const char* name;
    // Counted from 0, while the core counts its list from 1; hence the i - 1 in the loops below.
    std::array<const char*, 4> vorher;
    const char* oeffnen;
    std::array<const char*, 4> nachher;
};

TEST(Aktualisiere_Dateiliste, MovesTheOpenedFileToTheHead) {
    // Opening P3 moves only the entries above it down by one and leaves P4 in its place. A new
    // file moves all of them down and the fourth drops out. Blanks around the opened path are
    // removed before the comparison, so they do not make a second entry.
    const Listenfall faelle[] = {
        {"in der Liste", {"/a/P1", "/a/P2", "/a/P3", "/a/P4"}, "/a/P3", {"/a/P3", "/a/P1", "/a/P2", "/a/P4"}},
        {"neu", {"/a/P1", "/a/P2", "/a/P3", "/a/P4"}, "/a/P5", {"/a/P5", "/a/P1", "/a/P2", "/a/P3"}},
        {"schon vorn", {"/a/P1", "/a/P2", "", ""}, "/a/P1", {"/a/P1", "/a/P2", "", ""}},
        {"freie Plaetze", {"/a/P1", "/a/P2", "", ""}, "/a/P5", {"/a/P5", "/a/P1", "/a/P2", ""}},
        // Linux paths differ by letter case: another file, no move.
        {"andere Schreibung", {"/a/P1", "/a/P2", "/a/P3", "/a/P4"}, "/a/p3", {"/a/p3", "/a/P1", "/a/P2", "/a/P3"}},
        {"Blanks", {"/a/P1", "", "", ""}, "  /a/P1 ", {"/a/P1", "", "", ""}},
    };
    for (const auto& f : faelle) {
        fakes::Testkern k;
        for (int i = 1; i <= 4; ++i) k.core.programm.Letzte_Graphikdateien[i] = f.vorher[i - 1];
        k.core.programm.Graphikdatei_Pfad = f.oeffnen;
        Aktualisiere_Dateiliste(k.core);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(k.core.programm.Letzte_Graphikdateien[i], f.nachher[i - 1]) << f.name;
    }
}

TEST(Aktualisiere_Dateiliste, GivesEveryMenuItemItsCaptionAndState) {
    fakes::Testkern k;
    k.core.programm.Letzte_Graphikdateien[1] = "/a/P1";
    k.core.programm.Letzte_Graphikdateien[2] = "/a/P2";
    k.core.programm.Graphikdatei_Pfad = "/a/P5";
    Aktualisiere_Dateiliste(k.core);
    // All four places are set in order, the empty one too, so that no caption of an earlier list
    // remains. The path stands between caption number and state, which is why place 4 shows two
    // blanks before its 0.
    EXPECT_EQ(k.ui.aufrufe, (std::vector<std::string>{"setRecentFileItem 1 &1: /a/P5 1",
                                                      "setRecentFileItem 2 &2: /a/P1 1",
                                                      "setRecentFileItem 3 &3: /a/P2 1",
                                                      "setRecentFileItem 4 &4:  0"}));
}

// ------------------------------------------------------------------- exit

struct Protokoll {
    // A reference: the list belongs to the test and must outlive this object.
    std::vector<std::string>& zeilen;
    // Both functions hold a pointer to this object, so it has to live until the exit has run.
    Rueckschreibung rueckschreibung(bool wirft = false) {
        return {[this, wirft](Core&) {
                    // The name is noted before the throw, so a failed step appears in the list as
                    // well.
                    zeilen.push_back("Schreibe_Netzteildaten");
                    if (wirft) throw std::runtime_error("Platte voll");
                },
                [this](Core&) { zeilen.push_back("Schreibe_Datei_und_Schliesse"); }};
    }
};

TEST(Beende_Programm, AsksAboutAChangedDefaultPrinterOnly) {
    // Name of the default printer at the start, the user's answer, and then whether the question
    // and the printer dialog are expected.
    struct Fall {
        const char* standard_beim_Start;
        bool ja;
        bool frage;
        bool dialog;
    };
    // The second case differs from the first only in its first letter and still leads to the
    // question, so the names are compared with their letter case. Its answer is No, which keeps
    // the dialog away; the third case says Yes and gets it.
    for (const Fall f : {Fall{"Testdrucker", true, false, false}, Fall{"testdrucker", false, true, false},
                         Fall{"Anderer", true, true, true}}) {
        fakes::Testkern k;
        k.core.programm.Standarddrucker = f.standard_beim_Start;
        k.ui.antwort_ja = f.ja;
        Beende_Programm(k.core, kOhne_Datei);
        const auto& a = k.ui.aufrufe;
        // The text is stored in Windows-1252, with a bare carriage return as its line break.
        const std::string erwartet =
            "askYesNo Druckerauswahl Sie haben im Laufe der Bearbeitung Ihren "
            "Standarddrucker ver\xE4ndert.\rWollen Sie ihn jetzt erneut ausw\xE4hlen?";
        const bool frage = std::find(a.begin(), a.end(), erwartet) != a.end();
        EXPECT_EQ(frage, f.frage) << f.standard_beim_Start;
        EXPECT_EQ(std::count(a.begin(), a.end(), "showPrinterSetupDialog"), f.dialog ? 1 : 0);
        EXPECT_FALSE(k.drucker.folgt_standard);  // the printer stops following the default again
        EXPECT_FALSE(k.core.programm.Programm_aktiv);
    }
    // The name has changed here too, but without any printer there is nothing to choose from, so
    // the question is left out.
    fakes::Testkern ohne;
    ohne.drucker.drucker.clear();
    ohne.core.programm.Standarddrucker = "weg";
    Beende_Programm(ohne.core, kOhne_Datei);
    for (const auto& a : ohne.ui.aufrufe) EXPECT_EQ(a.rfind("askYesNo", 0), std::string::npos);
}

TEST_F(Einstellungsdatei_Test, AFailedWriteBackDoesNotKeepTheSettingsFromBeingWritten) {
    Kern k(datei_);
    std::vector<std::string> protokoll;
    Protokoll p{protokoll};
    // The first of the two write-back functions throws. The exit has to catch this, still call the
    // second one and go on to the settings.
    Beende_Programm(k.core, p.rueckschreibung(true));
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Schreibe_Netzteildaten", "Schreibe_Datei_und_Schliesse"}));
    EXPECT_NE(Lies_Bytes(datei_).find("[LEGENDE]"), std::string::npos);
    EXPECT_NE(Lies_Bytes(datei_).find("[GRAPHIKDATEIEN]"), std::string::npos);
    EXPECT_FALSE(k.core.programm.Programm_aktiv);
    EXPECT_FALSE(k.ui.aktiv_beim_Entladen);
    // The windows go last, after all the writing and after the program has been marked inactive.
    EXPECT_EQ(k.ui.aufrufe.back(), "unloadOtherWindows");
    // The failure is reported, once; the settings went through without a message.
    const auto& a = k.ui.aufrufe;
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& z) { return z.rfind("showMessage", 0) == 0; }),
              1);
}

TEST_F(Einstellungsdatei_Test, TheExitWritesTheSettingsWhetherTheWriteBackOfTheFileWorksOrNot) {
    // The real write-back of an open Graphikdatei, once as it should go and
    // once with every rename refused (as in a read-only folder or a full disk).
    const std::string original = Lies_Bytes(fs::path(KALMOR_SOURCE_DIR) / "examples" / "ka_beispiel.dat");
    for (const bool scheitert : {false, true}) {
        SCOPED_TRACE(scheitert ? "write-back fails" : "write-back works");
        const fs::path graphik = ordner_ / "ka_beispiel.dat";
        // Without this the second round would find the settings file of the first one, and the
        // checks on it would prove nothing.
        fs::remove(datei_);
        Schreibe_Bytes(graphik, original);
        Kern k(datei_);
        Core& c = k.core;
        // From here to Datei_offen the steps of opening a file are done by hand. The two ASSERTs
        // end the test if the file cannot be read, since a write-back of data that was never
        // loaded would say nothing.
        c.programm.Graphikdatei_Pfad = graphik.string();
        c.titelzeilen[1].setTitelText(graphik.string());
        Setze_Vektormassstaebe_Standard(c.einstellungen, 0);
        ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(c));
        Setze_Objektauswahl_Standard(c);
        ASSERT_TRUE(Lies_Punkte(c));
        c.programm.Datei_offen = 1;
        // A change that only a working write-back can bring into the file; the success case looks
        // for exactly this title.
        c.titelzeilen[2].setTitelText("beim Beenden");
        c.programm.Letzte_Graphikdateien[1] = graphik.string();

        const Schreibstoerung stoerung = [scheitert](Schreibschritt s, const fs::path&) {
            // Returning true makes the step fail. Only the renaming is refused, so the new content
            // has been written by then but has not taken the place of the user's file.
            return scheitert && s == Schreibschritt::Umbenennen;
        };
        // Both steps get the same fault, so the second cannot make good what the first one failed
        // to save.
        const Rueckschreibung echt{[&](Core& kern) { Schreibe_Netzteildaten_mit(kern, stoerung); },
                                   [&](Core& kern) { Schreibe_Datei_und_Schliesse_mit(kern, stoerung); }};
        // Where the session's data could be written nowhere, the exit asks
        // whether to end without them: Ja.
        k.ui.antwort_ja = scheitert;
        // True in both rounds: in the failing one because the user agrees to end without the data.
        EXPECT_TRUE(Beende_Programm(c, echt));
        const auto gefragt = std::count_if(k.ui.aufrufe.begin(), k.ui.aufrufe.end(), [](const std::string& z) {
            return z.rfind("askYesNo", 0) == 0 && z.find("Soll das Programm trotzdem beendet werden?") != std::string::npos;
        });
        EXPECT_EQ(gefragt, scheitert ? 1 : 0);

        const std::string graphikdatei = Lies_Bytes(graphik);
        if (scheitert) {
            // Compared byte for byte: a refused rename leaves the old file as it was, not a
            // half-written one.
            EXPECT_EQ(graphikdatei, original);  // nothing of the user's file is lost
        } else {
            EXPECT_NE(graphikdatei.find("Titel2 beim Beenden\r\n"), std::string::npos);
        }
        const std::string einstellungen = Lies_Bytes(datei_);
        EXPECT_NE(einstellungen.find("[LEGENDE]"), std::string::npos);
        EXPECT_NE(einstellungen.find("\r\nGraphikdatei_1=" + graphik.string() + "\r\n"), std::string::npos);

        // The failed write-back is put to the user; the settings need no word.
        const auto& a = k.ui.aufrufe;
        // The failure may come as a plain message or as a question, so both kinds are counted, and
        // only their presence matters.
        const auto meldungen = std::count_if(a.begin(), a.end(), [](const std::string& z) {
            return z.rfind("showMessage", 0) == 0 || z.rfind("askYesNo[Nein]", 0) == 0;
        });
        EXPECT_EQ(meldungen > 0, scheitert);
        // A box under the title "Einstellungen" would mean that the failed write-back had spoiled
        // the saving of the settings too.
        EXPECT_EQ(std::count_if(a.begin(), a.end(),
                                [](const std::string& z) { return z.rfind("showMessage Einstellungen", 0) == 0; }),
                  0);
        EXPECT_FALSE(c.programm.Programm_aktiv);
        EXPECT_FALSE(k.ui.aktiv_beim_Entladen);
        EXPECT_EQ(a.back(), "unloadOtherWindows");
    }
}

// The real files, but the program is killed right after its first save of a
// file: later saves never reach the disk.
class Stirbt_nach_dem_ersten_Speichern : public ProfileStore {
public:
    // Reading is passed on without counting, since only saves can be cut off by the kill.
    Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) override {
        return echt_.read(datei, abschnitt, schluessel);
    }
    bool write(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& wert) override {
        // Sent through writeAll so that single values and whole lists share one counter; a single
        // write could otherwise slip past the kill.
        return writeAll(datei, {{abschnitt, schluessel, wert}});
    }
    bool writeAll(const Text& datei, const std::vector<Profileintrag>& eintraege) override {
        // The counter rises first, and only the first call reaches the disk. From the second one
        // on the && stops before the real store is asked, and the answer is false, as for a failed
        // save.
        return ++speicherungen_ == 1 && echt_.writeAll(datei, eintraege);
    }

private:
    Profildateispeicher echt_;
    int speicherungen_ = 0;
};

TEST_F(Einstellungsdatei_Test, AKillDuringTheExitNeverLeavesNewSettingsBesideTheOldList) {
    {
        // An earlier session leaves a file with the old list, the state that the broken exit must
        // not mix with new settings.
        Kern frueher(datei_);
        frueher.core.programm.Letzte_Graphikdateien[1] = "/daten/alt.dat";
        Beende_Programm(frueher.core, kOhne_Datei);
    }
    // Declared before the core that refers to it, so it is destroyed after it.
    Stirbt_nach_dem_ersten_Speichern speicher;
    Kern k(datei_, &speicher);
    Lies_Einstellungen(k.core);
    k.core.einstellungen.pubfon = "Courier New";
    k.core.programm.Letzte_Graphikdateien[1] = "/daten/neu.dat";
    // The old file has moved to the second place, as opening a new one would leave it.
    k.core.programm.Letzte_Graphikdateien[2] = "/daten/alt.dat";
    Beende_Programm(k.core, kOhne_Datei);
    // Settings and list reached the file in the one save.
    const std::string danach = Lies_Bytes(datei_);
    // With two saves, one for the settings and one for the list, the second would be lost and the
    // new font would stand beside the old list. Finding both proves that they went out together.
    EXPECT_NE(danach.find("\r\npubfon=Courier New\r\n"), std::string::npos);
    EXPECT_NE(danach.find("\r\nGraphikdatei_1=/daten/neu.dat\r\nGraphikdatei_2=/daten/alt.dat\r\n"),
              std::string::npos)
        << danach;
}

TEST(Beende_Programm, AFailedSettingsWriteIsReportedOnceAndTheExitGoesOn) {
    fakes::Testkern k;
    // The fake store refuses to write, so the message is about the settings and not about an open
    // file, of which there is none.
    k.profile.schreiben_scheitert = true;
    k.core.programm.Einstellungsdatei_Pfad = "/nirgends/KALMOR.INI";
    Beende_Programm(k.core, kOhne_Datei);
    const auto& a = k.ui.aufrufe;
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& z) { return z.rfind("showMessage", 0) == 0; }),
              1);
    EXPECT_EQ(a.back(), "unloadOtherWindows");
    EXPECT_FALSE(k.core.programm.Programm_aktiv);
}

TEST_F(Einstellungsdatei_Test, InASharedFolderTheExitSavesOnlyWhatItMayAndSaysWhyNot) {
    // KALMOR.INI of user A lies in a folder that B writes as well, and at its
    // name stands B's link into A's private folder, or a file of B's that A
    // may write. The exit saves only where the save is A's to make, leaves
    // the rest as it is and says why in its one box.
    const Zwei_Nutzer nutzer;
    // The test needs to act as two different users. Where the system does not allow that, it is
    // skipped with the reason and not counted as failed.
    if (!nutzer.moeglich()) GTEST_SKIP() << nutzer.grund();
    const struct Fall {
        const char* name;
        // The leading 1 is the sticky bit: in such a folder only the owner of a file, the owner of
        // the folder or root may replace it, even though everyone may create files there.
        mode_t ordnermodus;
        bool link;  // else B's file, open to all
        bool geschrieben;
        const char* in_der_Meldung;
    } faelle[] = {
        {"Link von B in A's Ordner, 1777", 01777, true, false, "eines anderen Nutzers, dem das Programm nicht folgt"},
        {"Datei von B, 1777", 01777, false, false, "darf nur der Besitzer eine Datei ersetzen"},
        {"Datei von B, 0777", 0777, false, true, "Besitzer oder Gruppe"},
    };
    // Set outright so that no umask keeps user A from passing through to the folders below.
    ASSERT_EQ(::chmod(ordner_.c_str(), 0755), 0);
    int nummer = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path geteilt = ordner_ / std::to_string(++nummer);
        fs::create_directories(geteilt);
        // A new folder gets its rights minus the umask, so the mode is set afterwards, and it also
        // brings in the sticky bit.
        ASSERT_EQ(::chmod(geteilt.c_str(), f.ordnermodus), 0);
        const fs::path privat = ordner_ / (std::to_string(nummer) + "_privat");
        fs::create_directories(privat);
        // This folder and the file in it belong to A, so A would have the right to write there;
        // only the way through B's link speaks against it.
        ASSERT_EQ(::chown(privat.c_str(), Zwei_Nutzer::kA, Zwei_Nutzer::kA), 0);
        const std::string alt = "[START]\r\nBestaetigung=Nein\r\n";
        const fs::path datei_von_A = privat / "KALMOR.INI";
        Schreibe_Bytes(datei_von_A, alt);
        ASSERT_EQ(::chown(datei_von_A.c_str(), Zwei_Nutzer::kA, Zwei_Nutzer::kA), 0);
        const fs::path datei = geteilt / "KALMOR.INI";
        if (f.link) {
            ASSERT_EQ(::symlink(datei_von_A.c_str(), datei.c_str()), 0);
        } else {
            Schreibe_Bytes(datei, alt);
            ASSERT_EQ(::chmod(datei.c_str(), 0666), 0);
        }
        // lchown gives the link itself to B. A plain chown would follow it and hand over A's file
        // behind it, and the case would no longer be the one described.
        ASSERT_EQ(::lchown(datei.c_str(), Zwei_Nutzer::kB, Zwei_Nutzer::kB), 0);
        // The exit runs as user A, and its findings come back as one value, so that the assertions
        // can stay outside.
        const auto gesagt = nutzer.Als_A([&] {
            Kern k(datei);
            Beende_Programm(k.core, kOhne_Datei);
            std::vector<std::string> m;
            for (const auto& a : k.ui.aufrufe) {
                if (a.rfind("showMessage", 0) == 0) m.push_back(a);
            }
            // Tells the two kinds of message apart: the save did not happen, or it happened with a
            // remark.
            const bool nicht = m.size() == 1 && m[0].find("konnten nicht in die Datei") != std::string::npos;
            // True only for a single message of the right kind with the right reason. In the third
            // case the save succeeds, so `nicht` has to be false, and the one message speaks of
            // the owner or group.
            return m.size() == 1 && nicht != f.geschrieben && m[0].find(f.in_der_Meldung) != std::string::npos;
        });
        // Without a value the part run as A gave no result, and nothing below would mean anything.
        ASSERT_TRUE(gesagt.has_value());
        EXPECT_TRUE(*gesagt) << "told once, with the reason";
        // Must hold in each case, above all in the first, where writing through the link would
        // have changed it.
        EXPECT_EQ(Lies_Bytes(datei_von_A), alt);
        // The link must not be replaced by a file of A's either; that would also be a change to
        // what B put there.
        EXPECT_EQ(fs::is_symlink(datei), f.link);
        EXPECT_EQ(Lies_Bytes(datei) == alt, !f.geschrieben);
    }
}

TEST(Beende_Programm, RunsOnlyOnce) {
    fakes::Testkern k;
    k.core.programm.Einstellungsdatei_Pfad = "K.INI";
    std::vector<std::string> protokoll;
    Protokoll p{protokoll};
    Beende_Programm(k.core, p.rueckschreibung());
    // The number of entries written by the first exit. The second call must add none, and the two
    // write-back steps must not be repeated, or an exit triggered twice would write over the files
    // again.
    const auto geschrieben = k.profile.geschrieben.size();
    Beende_Programm(k.core, p.rueckschreibung());
    EXPECT_EQ(protokoll.size(), 2U);
    EXPECT_EQ(k.profile.geschrieben.size(), geschrieben);
}

TEST_F(Einstellungsdatei_Test, InControlFileModeTheControlFileTakesOnlyTheSettings) {
    const fs::path steuer = ordner_ / "netz.ctl";
    Schreibe_Bytes(steuer, "[STEUERDATEI]\r\nIcon=netz.ico\r\nGraphikdatei=/daten/ka1.dat\r\nTitel=Netz Nord\r\n");
    Kern k(steuer);
    // The command line and the path of the settings name the same file; this is how the test sets
    // up the control-file mode.
    k.core.programm.Kommandozeile = steuer.string();
    Lies_Einstellungen(k.core);
    k.core.programm.Graphikdatei_Pfad = "/daten/ka1.dat";
    Aktualisiere_Dateiliste(k.core);  // the control file's graphic file enters the list in memory
    // Makes the check on the missing list section meaningful: there is an entry that an ordinary
    // exit would have saved.
    EXPECT_EQ(k.core.programm.Letzte_Graphikdateien[1], "/daten/ka1.dat");
    Beende_Programm(k.core, kOhne_Datei);
    const std::string danach = Lies_Bytes(steuer);
    // The user's own section has to stay at the head unchanged, with one blank line before the
    // first section that the exit adds.
    EXPECT_EQ(danach.rfind("[STEUERDATEI]\r\nIcon=netz.ico\r\nGraphikdatei=/daten/ka1.dat\r\nTitel=Netz Nord\r\n\r\n"
                           "[BEZPUN]\r\n",
                           0),
              0U);
    EXPECT_NE(danach.find("[LEGENDE]"), std::string::npos);
    // START and the file list belong to the program as a whole and not to one control file, so
    // they are left out here although the ordinary exit writes them.
    EXPECT_EQ(danach.find("[START]"), std::string::npos);
    EXPECT_EQ(danach.find("[GRAPHIKDATEIEN]"), std::string::npos);
}

}  // namespace
}  // namespace kalmor

namespace kalmor {
namespace {

// The one-time move from the old place: each step of the copy fails in turn
// (as a full disk, a quota or a read-only folder makes it fail); the old file
// goes only when the whole copy stands, and nothing of a failed copy is left.
TEST_F(Einstellungsdatei_Test, Der_Umzug_entfernt_die_alte_Datei_nur_nach_der_ganzen_Kopie) {
    struct Fall {
        const char* name;
        // The step that fails; without a value the move runs undisturbed.
        std::optional<Schreibschritt> stoerung;
        bool verschoben;
        bool alte_bleibt;
    };
    // "Ordner_sichern" fails after the renaming, so a complete copy already has its final name and
    // still has to be taken away again. "Loeschen" is the opposite: the copy stands and counts as
    // moved, only the old file could not be removed, so both exist.
    const Fall faelle[] = {
        {"ohne Stoerung", std::nullopt, true, false},
        {"Lesen", Schreibschritt::Lesen, false, true},
        {"Anlegen", Schreibschritt::Anlegen, false, true},
        {"Schreiben", Schreibschritt::Schreiben, false, true},
        {"Sichern", Schreibschritt::Sichern, false, true},
        {"Schliessen", Schreibschritt::Schliessen, false, true},
        {"Umbenennen", Schreibschritt::Umbenennen, false, true},
        {"Ordner_sichern", Schreibschritt::Ordner_sichern, false, true},
        {"Loeschen", Schreibschritt::Loeschen, true, true},
    };
    // With more than 70000 bytes the content is larger than 64 KiB, so a copy that stops after one
    // block of that size would be noticed.
    const std::string inhalt = "[START]\r\nBestaetigung=N\r\n" + std::string(70000, ';') + "\r\n";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const fs::path alt = ordner_ / "windows" / "KALMOR.INI";
        const fs::path neu_ordner = ordner_ / "Kelvaro AG";
        // Both folders are built anew, so that nothing of the previous case can be taken for a
        // result of this one.
        fs::remove_all(ordner_ / "windows");
        fs::remove_all(neu_ordner);
        fs::create_directories(alt.parent_path());
        fs::create_directories(neu_ordner);
        Schreibe_Bytes(alt, inhalt);
        ::chmod(alt.c_str(), 0600);
        // Stays empty in the first case, which stands for no fault at all.
        Schreibstoerung stoerung;
        if (f.stoerung) {
            stoerung = [&](Schreibschritt s, const fs::path&) {
                if (s != *f.stoerung) return false;
                // Set as the failing system call would set it, because the result alone does not
                // carry the reason.
                errno = ENOSPC;
                return true;
            };
        }
        // With this mask a file created with the usual 0666 would get 0644, so the 0600 checked
        // below must have been taken from the old file. The former mask is restored straight after
        // the move, since it holds for the whole process.
        const mode_t maske = ::umask(022);
        const Einstellungsumzug umzug =
            Verschiebe_Einstellungsdatei(alt.string(), (neu_ordner / "KALMOR.INI").string(), stoerung);
        ::umask(maske);
        EXPECT_EQ(umzug.verschoben, f.verschoben);
        EXPECT_EQ(fs::exists(alt), f.alte_bleibt);
        if (f.alte_bleibt) {
            // Wherever the old file stays, it has to be whole; this includes the case in which
            // only its removal failed.
            EXPECT_EQ(Lies_Bytes(alt), inhalt);
        }
        if (f.verschoben) {
            EXPECT_EQ(Lies_Bytes(neu_ordner / "KALMOR.INI"), inhalt);
            struct stat st {};
            ASSERT_EQ(::stat((neu_ordner / "KALMOR.INI").c_str(), &st), 0);
            // The mask removes the file type from st_mode and keeps the permission bits together
            // with setuid, setgid and sticky.
            EXPECT_EQ(st.st_mode & 07777, 0600u) << "no more rights than the old file";
        } else {
            // An empty folder rules out both the finished name and any helper file that the copy
            // may have been written to first.
            EXPECT_TRUE(fs::is_empty(neu_ordner)) << "nothing of the copy left";
        }
    }
}

}  // namespace
}  // namespace kalmor
