// The main program's binding to libdorvalix.so: the real library next to the program,
// a missing library, a library that cannot be loaded for want of descriptors, a missing
// routine, and a stand-in library.
#include "dorvalix_bibliothek.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Meldungen {
    std::vector<std::string> Texte;
    Dorvalix_Bibliothek::Meldung Empfaenger()
    {
        return [this](const std::string& t) { Texte.push_back(t); };
    }
};

TEST(Binder, FindsTheLibraryNextToTheProgramAndConverts)
{
    Meldungen m;
    Dorvalix_Bibliothek bib(m.Empfaenger());
    ASSERT_TRUE(bib.verfuegbar());
    EXPECT_EQ(bib.Pfad(), KALMOR_BINARY_DIR "/bin/libdorvalix.so");

    int32_t f = -1;
    ASSERT_EQ(bib.DEFSYSTEM(1, 1, 1, f), Dorvalix_Bibliothek::Aufgerufen);
    ASSERT_EQ(f, 0);
    // Bessel Gauss-Krueger, 51 N 7.5 E in zone 2 and back.
    int32_t zone = 2;
    double R = 0, H = 0, B = 0, L = 0;
    ASSERT_EQ(bib.GEGGKO(1, 51.0, 7.5, zone, R, H, 3, f), Dorvalix_Bibliothek::Aufgerufen);
    EXPECT_EQ(f, 0);
    EXPECT_NEAR(R, 2605281.175, 0.0006);
    EXPECT_NEAR(H, 5652576.681, 0.0006);
    zone = 0;
    ASSERT_EQ(bib.GKGGEG(1, R, H, zone, B, L, -1, f), Dorvalix_Bibliothek::Aufgerufen);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(zone, 2);
    EXPECT_NEAR(B, 51.0, 1e-9);
    EXPECT_NEAR(L, 7.5, 1e-9);
    // The library's own codes come back unchanged.
    ASSERT_EQ(bib.DEFSYSTEM(11, 1, 1, f), Dorvalix_Bibliothek::Aufgerufen);
    EXPECT_EQ(f, 1);
    EXPECT_TRUE(m.Texte.empty());
}

TEST(Binder, MissingLibraryIsReportedOnceAndNothingIsWritten)
{
    for (const std::string name : {"/nicht/vorhanden/libdorvalix.so", "libdorvalix_nicht_vorhanden.so"}) {
        Meldungen m;
        Dorvalix_Bibliothek bib(m.Empfaenger(), name);
        EXPECT_FALSE(bib.verfuegbar());
        int32_t f = 77, zone = 77;
        double B = -1.0, L = -1.0, R = -1.0, H = -1.0;
        EXPECT_EQ(bib.DEFSYSTEM(1, 1, 1, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
        EXPECT_EQ(bib.GKGGEG(1, 2605281.175, 5652576.681, zone, B, L, -1, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
        EXPECT_EQ(bib.GEGGKO(1, 51.0, 7.5, zone, R, H, 2, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
        EXPECT_EQ(bib.Routine<void()>("TRGPUN"), nullptr);
        EXPECT_FALSE(bib.verfuegbar());
        EXPECT_EQ(f, 77);
        EXPECT_EQ(zone, 77);
        EXPECT_EQ(B, -1.0);
        EXPECT_EQ(R, -1.0);
        ASSERT_EQ(m.Texte.size(), 1u) << name;
        EXPECT_NE(m.Texte[0].find("Die Koordinatenbibliothek"), std::string::npos);
        EXPECT_NE(m.Texte[0].find("wurde nicht gefunden"), std::string::npos);
        EXPECT_EQ(m.Texte[0].find('/'), std::string::npos) << "the file name, not the searched path";
    }
    // Without a receiver nothing breaks either.
    Dorvalix_Bibliothek still({}, "/nicht/vorhanden/libdorvalix.so");
    int32_t f = 77;
    EXPECT_EQ(still.DEFSYSTEM(1, 1, 1, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
}

// A check in a child process: a failed one ends it with 1 after a line that names it.
void pruefe(bool gut, const std::string& was)
{
    if (!gut) {
        std::fprintf(stderr, "failed: %s\n", was.c_str());
        std::fflush(stderr);
        ::_exit(1);
    }
}

// The load at the descriptor limit, in a child process of its own (the limit and the
// filled table are its alone). Ends the child: 0 when every check holds, else 1 after
// a line on the check that failed.
[[noreturn]] void Lade_ohne_freie_Deskriptoren(const std::string& pfad)
{
    Meldungen m;
    Dorvalix_Bibliothek bib(m.Empfaenger(), pfad);
    rlimit wenige{};
    ::getrlimit(RLIMIT_NOFILE, &wenige);
    wenige.rlim_cur = std::min<rlim_t>(wenige.rlim_cur, 128);
    ::setrlimit(RLIMIT_NOFILE, &wenige);
    std::vector<int> belegt;
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
        belegt.push_back(fd);
    const bool beim_ersten = bib.verfuegbar();
    const bool beim_zweiten = bib.verfuegbar();
    for (const int fd : belegt)
        ::close(fd);
    pruefe(!beim_ersten && !beim_zweiten, "not available while no descriptor is free");
    pruefe(bib.Ladefehler() == EMFILE, "EMFILE as the reason");
    pruefe(bib.Ladefehlertext().find(std::strerror(EMFILE)) != std::string::npos, "the loader's text");
    // Told once for its reason, not as a missing library.
    pruefe(m.Texte.size() == 1, "one message for two tries");
    pruefe(m.Texte[0].find("kann nicht geladen werden") != std::string::npos &&
               m.Texte[0].find(std::strerror(EMFILE)) != std::string::npos &&
               m.Texte[0].find("nicht gefunden") == std::string::npos,
           "the message gives the reason: " + m.Texte[0]);
    // The next use, with descriptors free, loads it: it converts, and nothing more is told.
    pruefe(bib.verfuegbar() && bib.Pfad() == pfad, "loaded at the next use");
    pruefe(bib.Ladefehlertext().empty() && bib.Ladefehler() == 0, "no reason once loaded");
    int32_t f = -1;
    pruefe(bib.DEFSYSTEM(1, 1, 1, f) == Dorvalix_Bibliothek::Aufgerufen && f == 0, "DEFSYSTEM runs");
    pruefe(m.Texte.size() == 1, "nothing more told");
    std::fflush(stderr);
    ::_exit(0);
}

TEST(Binder, ALoadThatFindsNoDescriptorFreeIsTriedAgainAndSaysWhy)
{
    // A copy of the library under a path of its own: this test program has the library
    // loaded already, and a load that finds it loaded opens nothing.
    const std::filesystem::path ordner = std::filesystem::path(::testing::TempDir()) /
                                         ("binder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    const std::filesystem::path kopie = ordner / "libdorvalix.so";
    std::filesystem::copy_file(KALMOR_BINARY_DIR "/bin/libdorvalix.so", kopie,
                               std::filesystem::copy_options::overwrite_existing);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0)
        Lade_ohne_freie_Deskriptoren(kopie.string());
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    std::filesystem::remove_all(ordner);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's line above names the check that failed";
}

// A program folder whose look fails for another reason than a missing file: the library's
// own message with that reason, once, not thrown, not "missing"; the next use tries again.
// Ends the child: 0 when every check holds, else 1 after a line on the check that failed.
[[noreturn]] void Schaue_in_den_Programmordner(const std::string& ordner, int erwartet)
{
    Meldungen m;
    Dorvalix_Bibliothek bib(m.Empfaenger(), Dorvalix_Bibliothek::Standardname, ordner);
    bool beim_ersten = true, beim_zweiten = true;
    try {
        beim_ersten = bib.verfuegbar();
        beim_zweiten = bib.verfuegbar();
    } catch (const std::exception& e) {
        pruefe(false, std::string("the look threw: ") + e.what());
    }
    pruefe(!beim_ersten && !beim_zweiten, "not available while its folder cannot be looked at");
    pruefe(bib.Ladefehler() == erwartet, "the look's errno as the reason: " + std::to_string(bib.Ladefehler()));
    pruefe(m.Texte.size() == 1, "one message for two tries: " + std::to_string(m.Texte.size()));
    pruefe(m.Texte[0].find("Die Koordinatenbibliothek libdorvalix.so kann nicht geladen werden") != std::string::npos &&
               m.Texte[0].find(std::strerror(erwartet)) != std::string::npos &&
               m.Texte[0].find("nicht gefunden") == std::string::npos,
           "the library's own message with the reason: " + m.Texte[0]);
    std::fflush(stderr);
    ::_exit(0);
}

// Runs the look in a child process, as a user without special rights where `ohne_rechte`.
void Schaue_im_Kind(const std::string& ordner, int erwartet, bool ohne_rechte)
{
    const passwd* niemand = ::getpwnam("nobody");
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        if (ohne_rechte && ::geteuid() == 0 &&
            !(niemand && ::setgroups(0, nullptr) == 0 && ::setgid(niemand->pw_gid) == 0 &&
              ::setuid(niemand->pw_uid) == 0))
            ::_exit(3);
        Schaue_in_den_Programmordner(ordner, erwartet);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's line above names the check that failed";
}

TEST(Binder, AProgramFolderThatCannotBeLookedAtGivesTheLibrarysOwnMessage)
{
    namespace fs = std::filesystem;
    const fs::path wurzel = fs::path(::testing::TempDir()) / ("binder_ordner_" + std::to_string(::getpid()));
    fs::remove_all(wurzel);
    fs::create_directories(wurzel);
    // A folder the user may not search: the program started from it before its rights were
    // taken, or reached it by a way that is closed now. Root searches every folder: the look
    // then runs as "nobody".
    const fs::path gesperrt = wurzel / "gesperrt";
    fs::create_directories(gesperrt);
    fs::copy_file(KALMOR_BINARY_DIR "/bin/libdorvalix.so", gesperrt / "libdorvalix.so");
    fs::permissions(wurzel, fs::perms::all);
    fs::permissions(gesperrt, ::geteuid() == 0 ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    // A folder reached through a link that leads to itself.
    const fs::path schleife = wurzel / "schleife";
    fs::create_directory_symlink("schleife", schleife);
    // A folder whose name no file system takes.
    const fs::path zu_lang = wurzel / std::string(300, 'a');
    struct Fall {
        const char* was;
        fs::path ordner;
        int erwartet;
        bool ohne_rechte;
    };
    const Fall faelle[] = {
        {"ohne Suchrecht", gesperrt, EACCES, true},
        {"Schleife", schleife, ELOOP, false},
        {"Name zu lang", zu_lang, ENAMETOOLONG, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        if (f.ohne_rechte && ::geteuid() == 0 && !::getpwnam("nobody")) {
            std::printf("skipped: running as root without a user \"nobody\" to drop to\n");
            continue;
        }
        Schaue_im_Kind(f.ordner.string(), f.erwartet, f.ohne_rechte);
    }

    // Once the way is open again, the next use loads the library from there, and says no more.
    Meldungen m;
    Dorvalix_Bibliothek bib(m.Empfaenger(), Dorvalix_Bibliothek::Standardname, schleife.string());
    EXPECT_FALSE(bib.verfuegbar());
    EXPECT_EQ(bib.Ladefehler(), ELOOP);
    fs::remove(schleife);
    fs::create_directory_symlink(KALMOR_BINARY_DIR "/bin", schleife);
    EXPECT_TRUE(bib.verfuegbar());
    EXPECT_EQ(bib.Pfad(), (schleife / "libdorvalix.so").string());
    EXPECT_EQ(m.Texte.size(), 1u);
    fs::permissions(gesperrt, fs::perms::owner_all);
    fs::remove_all(wurzel);
}

TEST(Binder, MissingRoutineIsReportedOncePerName)
{
    Meldungen m;
    Dorvalix_Bibliothek bib(m.Empfaenger());
    EXPECT_EQ(bib.Routine<void()>("GIBTESNICHT"), nullptr);
    EXPECT_EQ(bib.Routine<void()>("GIBTESNICHT"), nullptr);
    EXPECT_EQ(bib.Routine<void()>("FEHLTAUCH"), nullptr);
    EXPECT_TRUE(bib.verfuegbar());
    ASSERT_EQ(m.Texte.size(), 2u);
    EXPECT_NE(m.Texte[0].find("Die Routine GIBTESNICHT"), std::string::npos);
    EXPECT_NE(m.Texte[1].find("FEHLTAUCH"), std::string::npos);
    // The generic lookup reaches the other exports.
    using GEODIG_t = void(double*, double*, int32_t*, double*, int32_t*, double*, const int32_t*);
    auto* geodig = bib.Routine<GEODIG_t>("GEODIG");
    ASSERT_NE(geodig, nullptr);
    double B = 0, L = 0, mb = 15.0, ml = 30.0;
    int32_t gb = 51, gl = 7, modus = 1;
    geodig(&B, &L, &gb, &mb, &gl, &ml, &modus);
    EXPECT_DOUBLE_EQ(B, 51.25);
    EXPECT_DOUBLE_EQ(L, 7.5);
}

// A stand-in library: GKGGEG answers with fixed values, DEFSYSTEM does not exist.
void Attrappe_GKGGEG(const int32_t*, const double*, const double*, int32_t* zone, double* B, double* L,
                     const int32_t*, int32_t* f)
{
    *zone = 32;
    *B = 50.0;
    *L = 9.0;
    *f = 0;
}

TEST(Binder, AStandInLibraryCanBeInjected)
{
    Meldungen m;
    std::vector<std::string> gefragt;
    Dorvalix_Bibliothek bib(
        [&gefragt](const std::string& name) -> void* {
            gefragt.push_back(name);
            return name == "GKGGEG" ? reinterpret_cast<void*>(&Attrappe_GKGGEG) : nullptr;
        },
        m.Empfaenger());
    EXPECT_TRUE(bib.verfuegbar());
    int32_t zone = 0, f = -1;
    double B = 0, L = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bib.GKGGEG(1, 32500000.0, 5540000.0, zone, B, L, -1, f), Dorvalix_Bibliothek::Aufgerufen);
    EXPECT_EQ(zone, 32);
    EXPECT_EQ(B, 50.0);
    EXPECT_EQ(gefragt.size(), 1u) << "resolved once, at the first call";
    f = 77;
    EXPECT_EQ(bib.DEFSYSTEM(1, 4, 2, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
    EXPECT_EQ(bib.DEFSYSTEM(1, 4, 2, f), Dorvalix_Bibliothek::Nicht_verfuegbar);
    EXPECT_EQ(f, 77);
    ASSERT_EQ(m.Texte.size(), 1u);
    EXPECT_NE(m.Texte[0].find("DEFSYSTEM"), std::string::npos);
}

} // namespace
