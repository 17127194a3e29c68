// The program writes, moves and removes beside the Graphikdatei only what it
// created itself: user B of a shared folder puts links and files at the names
// of user A's copies, backups and temporary files, and A's part switches and
// close neither write through them nor move or remove them, and still save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dateibytes.h"
#include "meldungen.h"
#include "oeffne.h"
#include "ohne_rechte.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/oeffnung.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"

namespace kalmor {
namespace {

namespace fs = std::filesystem;
using fakes::Testkern;

bool Ohne_Fehlermeldung(const Testkern& k) {
    return std::none_of(k.ui.aufrufe.begin(), k.ui.aufrufe.end(), [](const std::string& a) {
        return a.rfind("showMessage", 0) == 0 && a.find("nicht") != std::string::npos;
    });
}

enum class Art { Verknuepfung, Ins_Leere, Harter_Link, Privat, Offen };
enum class Wann { Vor_dem_Oeffnen, Waehrend_offen };

// What B left at a name, as it was right after.
struct Gelegt {
    struct stat st {};
    std::string inhalt;
    std::string ziel;  // of a symbolic link
};

TEST(Geteilter_Ordner, Eintraege_eines_anderen_an_den_Namen_des_Programms_bleiben_unberuehrt) {
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << "the rows of two users are skipped: " << Zwei_Nutzer::grund();
    const struct {
        const char* name;
        Art art;
    } arten[] = {{"symbolischer Link auf A's Datei", Art::Verknuepfung},
                 {"Link ins Leere", Art::Ins_Leere},
                 {"harter Link", Art::Harter_Link},
                 {"0600 von B", Art::Privat},
                 {"0666 von B", Art::Offen}};
    // The names the program writes beside ka.dat; "" for its temporary
    // files, whose names are fresh at every write (B takes the first one).
    const char* const endungen[] = {"_1", "_2", ".alt", "_1.alt", ""};
    const struct {
        mode_t modus;
        bool gruppe;  // B writes it as its group, A as its owner
    } ordnerarten[] = {{01777, false}, {0777, false}, {0775, true}};
    const timespec alt{::time(nullptr) - 3600, 0};
    const timespec zeiten[2] = {alt, alt};

    const fs::path basis = Testordner();
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    int nummer = 0;
    for (const auto& o : ordnerarten) {
        for (const char* endung : endungen) {
            for (const auto& a : arten) {
                for (const Wann wann : {Wann::Vor_dem_Oeffnen, Wann::Waehrend_offen}) {
                    const std::string fall = std::string(a.name) + " an ka.dat" + (*endung ? endung : ".<temp>") +
                                             ", Ordner " + std::to_string(o.modus) +
                                             (wann == Wann::Vor_dem_Oeffnen ? ", vor dem Oeffnen" : ", waehrend offen");
                    SCOPED_TRACE(fall);
                    const fs::path ordner = basis / std::to_string(++nummer);
                    fs::create_directories(ordner);
                    ASSERT_EQ(::chown(ordner.c_str(), Zwei_Nutzer::kA, o.gruppe ? Zwei_Nutzer::kB : 0), 0);
                    ASSERT_EQ(::chmod(ordner.c_str(), o.modus), 0);
                    const fs::path datei = ordner / "ka.dat";
                    const fs::path andere = ordner / "andere.dat";
                    const fs::path von_b = ordner / "von_b.dat";
                    const fs::path leer = ordner / "nirgends.dat";
                    Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
                    Schreibe_Bytes(andere, "24 Bytes Text von A ....");
                    Schreibe_Bytes(von_b, "Datei von B");
                    for (const fs::path& p : {datei, andere}) {
                        ASSERT_EQ(::chown(p.c_str(), Zwei_Nutzer::kA, Zwei_Nutzer::kA), 0);
                    }
                    ASSERT_EQ(::chown(von_b.c_str(), Zwei_Nutzer::kB, Zwei_Nutzer::kB), 0);
                    // The backup names come into play when an earlier run of A
                    // left a copy, which the first switch keeps as the backup.
                    const bool mit_alter_kopie = std::string(endung).find(".alt") != std::string::npos;
                    if (mit_alter_kopie) {
                        const fs::path kopie = ordner / "ka.dat_2";
                        Schreibe_Bytes(kopie, Crlf({"Netzteil A", "Titel4 alte Kopie"}));
                        ASSERT_EQ(::chown(kopie.c_str(), Zwei_Nutzer::kA, Zwei_Nutzer::kA), 0);
                        ASSERT_EQ(::utimensat(AT_FDCWD, kopie.c_str(), zeiten, 0), 0);
                    }
                    const fs::path gelegt_an = *endung ? ordner / (std::string("ka.dat") + endung) : fs::path();

                    // Run as A; B lays its entry at the name.
                    const auto lege = [&](const fs::path& name) {
                        return Zwei_Nutzer::Als_B([&] {
                            switch (a.art) {
                            case Art::Verknuepfung: return ::symlink("andere.dat", name.c_str()) == 0;
                            case Art::Ins_Leere: return ::symlink("nirgends.dat", name.c_str()) == 0;
                            case Art::Harter_Link: return ::link(von_b.c_str(), name.c_str()) == 0;
                            case Art::Privat:
                            case Art::Offen: {
                                const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                                const bool gut = fd >= 0 && ::write(fd, "von B", 5) == 5 &&
                                                 ::fchmod(fd, a.art == Art::Offen ? 0666 : 0600) == 0 &&
                                                 ::futimens(fd, zeiten) == 0;
                                return ::close(fd) == 0 && gut;
                            }
                            }
                            return false;
                        });
                    };
                    fs::path gelegt_am_temp;
                    const auto gespeichert = nutzer.Als_A([&] {
                        bool gelegt = false;
                        const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path& p) {
                            if (!*endung && s == Schreibschritt::Anlegen && !gelegt) gelegt = lege(p);
                            return false;
                        };
                        if (*endung && wann == Wann::Vor_dem_Oeffnen) gelegt = lege(gelegt_an);
                        Testkern k;
                        Oeffne(k, datei);
                        if (*endung && wann == Wann::Waehrend_offen) gelegt = lege(gelegt_an);
                        // Two switches and the close: each change is read back
                        // from the copy the switch wrote, wherever it stands.
                        k.core.titelzeilen[2].setTitelText("eins");
                        const bool erste = Schreibe_Netzteildaten_mit(k.core, stoerung);
                        Lade_Netzteilinhalt(k.core);
                        k.core.titelzeilen[3].setTitelText("zwei");
                        return erste && Schreibe_Netzteildaten_mit(k.core, stoerung) &&
                               Schreibe_Datei_und_Schliesse_mit(k.core, stoerung) && gelegt && Ohne_Fehlermeldung(k);
                    });
                    ASSERT_TRUE(gespeichert.has_value());
                    EXPECT_TRUE(*gespeichert) << "B's entry laid and both switches and the close saved without "
                                                 "a failure message";
                    const std::string gespeichert_text = Lies_Bytes(datei);
                    EXPECT_NE(gespeichert_text.find("\r\nTitel2 eins\r\n"), std::string::npos) << gespeichert_text;
                    EXPECT_NE(gespeichert_text.find("\r\nTitel3 zwei\r\n"), std::string::npos) << gespeichert_text;
                    EXPECT_EQ(Ohne_Rechte::Besitzer(datei), Zwei_Nutzer::kA);
                    EXPECT_EQ(Lies_Bytes(andere), "24 Bytes Text von A ....");
                    EXPECT_EQ(Lies_Bytes(von_b), "Datei von B");
                    EXPECT_FALSE(fs::exists(fs::symlink_status(leer))) << "a dangling link made the save create its target";

                    // What B laid is there as B left it, and besides it only
                    // A's file, A's other file, B's file and (with an earlier
                    // copy) one backup of A's with that copy's text.
                    std::vector<std::string> rest;
                    fs::path von_b_gelegt;
                    for (const std::string& n : Namen(ordner)) {
                        if (n == "ka.dat" || n == "andere.dat" || n == "von_b.dat") continue;
                        struct stat st {};
                        ASSERT_EQ(::lstat((ordner / n).c_str(), &st), 0);
                        if (st.st_uid == Zwei_Nutzer::kB || (a.art == Art::Harter_Link && st.st_nlink == 2)) {
                            von_b_gelegt = ordner / n;
                            continue;
                        }
                        if (mit_alter_kopie && Art_des_Namens(n, "ka.dat") == Nebenname::Sitzungsdaten &&
                            st.st_uid == Zwei_Nutzer::kA &&
                            Lies_Bytes(ordner / n) == Crlf({"Netzteil A", "Titel4 alte Kopie"})) {
                            continue;
                        }
                        rest.push_back(n);
                    }
                    EXPECT_TRUE(rest.empty()) << ::testing::PrintToString(rest);
                    if (*endung) {
                        EXPECT_EQ(von_b_gelegt, gelegt_an);
                    } else {
                        const std::string n = von_b_gelegt.filename().string();
                        EXPECT_TRUE(n.rfind("ka.dat", 0) == 0 && n.find(".kalmor.") != std::string::npos &&
                                    n.ends_with(".tmp"))
                            << n;
                    }
                    struct stat st {};
                    ASSERT_EQ(::lstat(von_b_gelegt.c_str(), &st), 0) << "B's entry is gone";
                    switch (a.art) {
                    case Art::Verknuepfung: EXPECT_EQ(fs::read_symlink(von_b_gelegt), "andere.dat"); break;
                    case Art::Ins_Leere: EXPECT_EQ(fs::read_symlink(von_b_gelegt), "nirgends.dat"); break;
                    case Art::Harter_Link: EXPECT_TRUE(fs::equivalent(von_b_gelegt, von_b)); break;
                    case Art::Privat:
                    case Art::Offen:
                        EXPECT_EQ(Lies_Bytes(von_b_gelegt), "von B");
                        EXPECT_EQ(st.st_mode & 07777, a.art == Art::Offen ? 0666u : 0600u);
                        EXPECT_EQ(st.st_uid, Zwei_Nutzer::kB);
                        break;
                    }
                }
            }
        }
    }
}

// A private file (0600, or 0640 for its group) in a folder every user may
// write, with the usual creation mask 022: nothing the program creates beside
// it (its copies, their temporary files, the failed close's backup of the
// session) is readable by another user, during the session or after a close
// that failed; each takes the file's group (or, where A may not give it, A's
// own without group bits) and no more bits than the file. The rights are
// those of the file the open read: B renames a file of his own, open to him,
// over A's file after the open, and the next switch's copy and the close's
// backup after "Ja" stay as private as the file A read.
TEST(Geteilter_Ordner, Was_neben_einer_privaten_Datei_entsteht_liest_kein_anderer) {
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << "the rows of two users are skipped: " << Zwei_Nutzer::grund();
    constexpr uid_t kA = Zwei_Nutzer::kA, kB = Zwei_Nutzer::kB;
    constexpr gid_t kGemeinsam = Zwei_Nutzer::kGemeinsam;
    constexpr gid_t kFremd = 64904;  // a group neither A nor B is in
    const struct Fall {
        const char* name;
        mode_t ordnermodus;
        uid_t ordnerbesitzer;
        gid_t ordnergruppe;
        mode_t modus;              // of A's file
        gid_t gruppe;              // of A's file
        gid_t erwartete_gruppe;    // of what A makes beside it
        mode_t von_b = 0;          // B's file renamed over A's after the open, with these bits; 0: none
        bool standard_acl = false;  // the folder gives new files read and write for B
        bool ohne_sperren = false;  // a file system without locks: no descriptor held on the file read
    } faelle[] = {
        {"0600, Ordner 1777", 01777, 0, 0, 0600, kA, kA},
        {"0640, Ordner 1777", 01777, 0, 0, 0640, kA, kA},
        {"0600, B benennt seine 0666 darueber, Ordner 0777", 0777, 0, 0, 0600, kA, kA, 0666},
        {"0600, B benennt seine 0666 darueber, Ordner 0777, ohne Sperren", 0777, 0, 0, 0600, kA, kA, 0666, false,
         true},
        {"0600, B benennt seine 0660 darueber, Gruppenordner 2775", 02775, kB, kGemeinsam, 0600, kGemeinsam,
         kGemeinsam, 0660},
        {"0640 einer Gruppe, in der A nicht ist", 01777, 0, 0, 0640, kFremd, kA},
        {"0640, Standard-ACL des Ordners fuer B", 01777, 0, 0, 0640, kA, kA, 0, true},
    };
    const fs::path basis = Testordner();
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    int nummer = 0;
    for (const Fall& f : faelle) {
        for (const bool mit_kopien : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (mit_kopien ? ", die Sitzung in Kopien" : ", ohne Kopie"));
            const fs::path ordner = basis / std::to_string(++nummer);
            fs::create_directories(ordner);
            ASSERT_EQ(::chown(ordner.c_str(), f.ordnerbesitzer, f.ordnergruppe), 0);
            ASSERT_EQ(::chmod(ordner.c_str(), f.ordnermodus), 0);
            const fs::path datei = ordner / "ka.dat";
            Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
            ASSERT_EQ(::chown(datei.c_str(), kA, f.gruppe), 0);
            ASSERT_EQ(::chmod(datei.c_str(), f.modus), 0);
            struct stat gelesen {};
            ASSERT_EQ(::stat(datei.c_str(), &gelesen), 0);
            // After the file: the ACL is for what is made beside it.
            if (f.standard_acl &&
                std::system(("setfacl -d -m u:" + std::to_string(kB) + ":rw- '" + ordner.string() + "'").c_str()) !=
                    0) {
                ADD_FAILURE() << "setfacl failed: the folder takes no default ACL";
                continue;
            }
            // Whatever B could read, and whatever A made with more bits or another group than the file
            // (gathered in the child process that runs as A). A's file itself, and B's own at its name,
            // are not A's making.
            std::vector<std::string> offen;
            const auto pruefe = [&](const fs::path& p, const char* wann) {
                struct stat st {};
                if (::lstat(p.c_str(), &st) != 0 || st.st_uid == kB || st.st_ino == gelesen.st_ino) return;
                const bool lesbar = Zwei_Nutzer::Als_B([&] {
                    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) ::close(fd);
                    return fd >= 0;
                });
                const bool mehr_bits = (st.st_mode & 07077 & ~(f.modus & 0066)) != 0 ||
                                       (st.st_gid != f.gruppe && (st.st_mode & 0070) != 0);
                if (lesbar || mehr_bits || st.st_gid != f.erwartete_gruppe) {
                    offen.push_back(p.filename().string() + " " + wann);
                }
            };
            const auto pruefe_alle = [&](const char* wann) {
                for (const std::string& n : Namen(ordner)) pruefe(ordner / n, wann);
            };
            const auto gelaufen = nutzer.Als_A([&] {
                ::umask(022);
                const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path& p) {
                    const std::string name = p.filename().string();
                    // Each temporary file, right after its creation (a descriptor another user
                    // opened then would stay open) and written, about to be renamed.
                    if ((s == Schreibschritt::Sperren || s == Schreibschritt::Umbenennen) &&
                        name.find(".kalmor.") != std::string::npos) {
                        pruefe(p, s == Schreibschritt::Sperren ? "als neue temporaere Datei" : "als temporaere Datei");
                    }
                    // The file itself cannot be written; without copies, neither can they.
                    return s == Schreibschritt::Schreiben &&
                           (name.starts_with("ka.dat.kalmor.") || (!mit_kopien && name.starts_with("ka.dat_")));
                };
                Testkern k;
                k.ui.antwort_ja = true;
                if (f.ohne_sperren) {
                    k.core.programm.Oeffnung = Offene_Graphikdatei(
                        [](Schreibschritt s, const fs::path&) { return s == Schreibschritt::Sperren; });
                }
                Oeffne(k, datei);
                if (f.von_b != 0) {
                    const bool umbenannt = Zwei_Nutzer::Als_B([&] {
                        const fs::path seine = ordner / "von_b.dat";
                        const int fd = ::open(seine.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                        const bool gut = fd >= 0 && ::write(fd, "von B", 5) == 5 && ::fchmod(fd, f.von_b) == 0;
                        return ::close(fd) == 0 && gut && ::rename(seine.c_str(), datei.c_str()) == 0;
                    });
                    if (!umbenannt) {
                        std::fprintf(stderr, "B could not rename his file over A's\n");
                        return false;
                    }
                }
                k.core.titelzeilen[2].setTitelText("eins");
                const bool erste = Schreibe_Netzteildaten_mit(k.core, stoerung);
                pruefe_alle("nach dem ersten Wechsel");
                Lade_Netzteilinhalt(k.core);
                k.core.titelzeilen[3].setTitelText("zwei");
                const bool zweite = Schreibe_Netzteildaten_mit(k.core, stoerung);
                pruefe_alle("nach dem zweiten Wechsel");
                const bool geschlossen = Schreibe_Datei_und_Schliesse_mit(k.core, stoerung);
                pruefe_alle("nach dem Schliessen");
                // Told from the child process that ran as A.
                for (const std::string& o : offen) std::fprintf(stderr, "open to others: %s\n", o.c_str());
                return erste == mit_kopien && zweite == mit_kopien && !geschlossen && offen.empty();
            });
            ASSERT_TRUE(gelaufen.has_value());
            EXPECT_TRUE(*gelaufen) << "the switches saved only with copies, the close failed, and nothing A made "
                                      "was open to B (the files named above were)";
            // The session is beside the file: in copies, or in the close's backup. (Without a
            // copy, the close over B's file builds that backup from the file now at the name.)
            std::vector<std::string> sitzung;
            for (const std::string& n : Namen(ordner)) {
                const bool ohne_kopie_ueber_b = f.von_b != 0 && !mit_kopien && n.ends_with(".sitzung");
                if (n != "ka.dat" &&
                    (ohne_kopie_ueber_b || Lies_Bytes(ordner / n).find("\r\nTitel3 zwei\r\n") != std::string::npos)) {
                    sitzung.push_back(n);
                }
            }
            ASSERT_EQ(sitzung.size(), 1u) << ::testing::PrintToString(Namen(ordner));
            EXPECT_EQ(sitzung[0].ends_with(".sitzung"), !mit_kopien) << sitzung[0];
            if (f.von_b != 0) {
                EXPECT_EQ(Lies_Bytes(datei), "von B") << "B's file stays at the name";
            }
        }
    }
}


// Every file the session writes with its content (the close's save, the part
// switches' copies, the failed close's backup of the session, the keeper's
// copy of an earlier session) has at most the rights of the file the session
// read, whatever stands at its name when it is written: that file, a file of
// B's renamed over it, nothing, or the file read of a group A is not in. B
// could neither read nor write any file read here, and reads or writes
// nothing A makes, nor has any of it more bits than the file read, or group
// bits for another group. Where the saved file gives less than the file that
// stood at the name, the box says so.
// Whether user B may open the file for reading and for writing (inside Als_A).
std::pair<bool, bool> B_oeffnet(const fs::path& p) {
    std::pair<bool, bool> darf;
    for (const int art : {O_RDONLY, O_WRONLY}) {
        const bool offen = Zwei_Nutzer::Als_B([&] {
            const int fd = ::open(p.c_str(), art | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        });
        (art == O_RDONLY ? darf.first : darf.second) = offen;
    }
    return darf;
}

TEST(Geteilter_Ordner, Was_die_Sitzung_schreibt_hat_hoechstens_die_Rechte_der_gelesenen_Datei) {
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << "the rows of two users are skipped: " << Zwei_Nutzer::grund();
    constexpr uid_t kA = Zwei_Nutzer::kA, kB = Zwei_Nutzer::kB;
    constexpr uid_t kC = 64905;  // a third user, who owns the file of the foreign group
    constexpr gid_t kGemeinsam = Zwei_Nutzer::kGemeinsam;
    constexpr gid_t kFremd = 64904;  // a group neither A nor B is in
    enum class Am_Namen { Die_gelesene, Bs_Datei, Nichts };
    const auto acl = [](const char* art, unsigned id) { return std::string(art) + ":" + std::to_string(id) + ":rw-"; };
    const struct Zeile {
        const char* name;
        Am_Namen am_namen;
        mode_t ordnermodus;
        uid_t ordnerbesitzer;
        gid_t ordnergruppe;
        uid_t besitzer;  // of the file read
        gid_t gruppe;
        mode_t modus;
        std::string acl;     // of the file read
        mode_t bs_modus;     // of B's file renamed over it (of B's group, or the folder's)
        std::string bs_acl;  // of B's file
        bool enger;          // the saved file gives less than what stood at the name
    } zeilen[] = {
        {"die gelesene Datei, Ordner 0777", Am_Namen::Die_gelesene, 0777, 0, 0, kA, kA, 0600, "", 0, "", false},
        {"Bs 0666 darueber benannt, Ordner 0777", Am_Namen::Bs_Datei, 0777, 0, 0, kA, kA, 0600, "", 0666, "", true},
        {"Bs 0660 darueber benannt, Gruppenordner 2775", Am_Namen::Bs_Datei, 02775, kB, kGemeinsam, kA, kGemeinsam,
         0600, "", 0660, "", true},
        // Its ACL would give the team read access through the file's own group bits.
        {"Bs 0660 mit ACL fuer die gemeinsame Gruppe darueber benannt, neben A's 0640, Ordner 0777",
         Am_Namen::Bs_Datei, 0777, 0, 0, kA, kA, 0640, "", 0660, acl("g", kGemeinsam), true},
        {"nichts, von B entfernt, Ordner 0777", Am_Namen::Nichts, 0777, 0, 0, kA, kA, 0600, "", 0, "", false},
        // Written by A through a named entry of its ACL; the folder gives new files its own group.
        {"die gelesene einer fremden Gruppe, fuer A durch eine ACL schreibbar, Gruppenordner 2775",
         Am_Namen::Die_gelesene, 02775, 0, kGemeinsam, kC, kFremd, 0640, acl("u", kA), 0, "", true},
    };
    enum class Weg { Speichern, Kopien, Sicherung, Aufbewahrung };
    const struct {
        const char* name;
        Weg weg;
    } wege[] = {{"das Speichern beim Schliessen", Weg::Speichern},
                {"die Kopien der Wechsel", Weg::Kopien},
                {"die Sicherung der Sitzung", Weg::Sicherung},
                {"die aufbewahrte Kopie einer frueheren Sitzung", Weg::Aufbewahrung}};
    const std::string kEnger = "Sie gibt anderen Nutzern weniger Zugriffsrechte als die bisherige Datei";
    const std::string alte_kopie = Crlf({"Netzteil A", "Titel4 alte Kopie"});
    const timespec alt{::time(nullptr) - 3600, 0};
    const timespec zeiten[2] = {alt, alt};

    const fs::path basis = Testordner();
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    int nummer = 0;
    for (const Zeile& z : zeilen) {
        for (const auto& w : wege) {
            SCOPED_TRACE(std::string(z.name) + ", " + w.name);
            const fs::path ordner = basis / std::to_string(++nummer);
            fs::create_directories(ordner);
            ASSERT_EQ(::chown(ordner.c_str(), z.ordnerbesitzer, z.ordnergruppe), 0);
            ASSERT_EQ(::chmod(ordner.c_str(), z.ordnermodus), 0);
            const fs::path datei = ordner / "ka.dat";
            Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
            ASSERT_EQ(::chown(datei.c_str(), z.besitzer, z.gruppe), 0);
            ASSERT_EQ(::chmod(datei.c_str(), z.modus), 0);
            const fs::path bs = ordner / "von_b.dat";
            if (z.bs_modus != 0) {
                Schreibe_Bytes(bs, "von B");
                ASSERT_EQ(::chown(bs.c_str(), kB, z.ordnergruppe != 0 ? z.ordnergruppe : kB), 0);
                ASSERT_EQ(::chmod(bs.c_str(), z.bs_modus), 0);
            }
            const auto setze_acl = [](const std::string& eintrag, const fs::path& p) {
                return eintrag.empty() || std::system(("setfacl -m " + eintrag + " '" + p.string() + "'").c_str()) == 0;
            };
            if (!setze_acl(z.acl, datei) || (z.bs_modus != 0 && !setze_acl(z.bs_acl, bs))) {
                ADD_FAILURE() << "setfacl failed: the file takes no ACL";
                continue;
            }
            if (w.weg == Weg::Aufbewahrung) {
                // A copy an earlier build left open to everyone.
                const fs::path kopie = ordner / "ka.dat_2";
                Schreibe_Bytes(kopie, alte_kopie);
                ASSERT_EQ(::chown(kopie.c_str(), kA, kA), 0);
                ASSERT_EQ(::chmod(kopie.c_str(), 0666), 0);
                ASSERT_EQ(::utimensat(AT_FDCWD, kopie.c_str(), zeiten, 0), 0);
            }
            struct stat gelesen {};
            ASSERT_EQ(::stat(datei.c_str(), &gelesen), 0);
            const mode_t gelesen_modus = gelesen.st_mode & 07777;

            const auto gelaufen = nutzer.Als_A([&] {
                ::umask(022);
                std::vector<std::string> fehler;
                // What A made that B may open, or that has more bits than the file read or group
                // bits for another group. The file read itself, and B's own, are not A's making.
                const auto pruefe = [&](const fs::path& p, const char* wann) {
                    struct stat st {};
                    if (::lstat(p.c_str(), &st) != 0 || st.st_uid == kB || st.st_ino == gelesen.st_ino) return;
                    const std::string wo = p.filename().string() + " " + wann;
                    const auto [liest, schreibt] = B_oeffnet(p);
                    if (liest) fehler.push_back(wo + ": B liest sie");
                    if (schreibt) fehler.push_back(wo + ": B schreibt sie");
                    if ((st.st_mode & 07077 & ~(gelesen_modus & 0066)) != 0) {
                        fehler.push_back(wo + ": mehr Bits als die gelesene Datei");
                    }
                    if (st.st_gid != gelesen.st_gid && (st.st_mode & 0070) != 0) {
                        fehler.push_back(wo + ": Gruppenbits fuer eine andere Gruppe");
                    }
                };
                const auto pruefe_alle = [&](const char* wann) {
                    for (const std::string& n : Namen(ordner)) pruefe(ordner / n, wann);
                };
                const Schreibstoerung stoerung = [&](Schreibschritt s, const fs::path& p) {
                    const std::string name = p.filename().string();
                    if ((s == Schreibschritt::Sperren || s == Schreibschritt::Umbenennen) &&
                        name.find(".kalmor.") != std::string::npos) {
                        pruefe(p, s == Schreibschritt::Sperren ? "als neue temporaere Datei" : "als temporaere Datei");
                    }
                    // Where the session goes into copies or a backup, the file cannot be
                    // written; for the backup, neither can the copies.
                    const bool datei_nicht = w.weg == Weg::Kopien || w.weg == Weg::Sicherung;
                    return s == Schreibschritt::Schreiben &&
                           ((datei_nicht && name.starts_with("ka.dat.kalmor.")) ||
                            (w.weg == Weg::Sicherung && name.starts_with("ka.dat_")));
                };
                Testkern k;
                k.ui.antwort_ja = true;
                Oeffne(k, datei);
                if (z.am_namen != Am_Namen::Die_gelesene && !Zwei_Nutzer::Als_B([&] {
                        return z.am_namen == Am_Namen::Nichts ? ::unlink(datei.c_str()) == 0
                                                              : ::rename(bs.c_str(), datei.c_str()) == 0;
                    })) {
                    std::fprintf(stderr, "B could not rename his file over A's, or remove it\n");
                    return false;
                }
                k.core.titelzeilen[2].setTitelText("eins");
                const bool erste = Schreibe_Netzteildaten_mit(k.core, stoerung);
                pruefe_alle("nach dem ersten Wechsel");
                // A switch that could not keep the part's change loads no other part over it.
                if (erste) Lade_Netzteilinhalt(k.core);
                k.core.titelzeilen[3].setTitelText("zwei");
                const bool zweite = Schreibe_Netzteildaten_mit(k.core, stoerung);
                pruefe_alle("nach dem zweiten Wechsel");
                const bool geschlossen = Schreibe_Datei_und_Schliesse_mit(k.core, stoerung);
                pruefe_alle("nach dem Schliessen");

                // The route was taken: the session where it went, the earlier one kept.
                const bool gespeichert = w.weg == Weg::Speichern || w.weg == Weg::Aufbewahrung;
                if (erste != (w.weg != Weg::Sicherung) || zweite != erste || geschlossen != gespeichert) {
                    fehler.push_back("Wechsel " + std::to_string(erste) + std::to_string(zweite) + ", Schliessen " +
                                     std::to_string(geschlossen));
                }
                std::vector<std::string> sitzung, frueher;
                for (const std::string& n : Namen(ordner)) {
                    const std::string bytes = Lies_Bytes(ordner / n);
                    if (bytes.find("\r\nTitel3 zwei\r\n") != std::string::npos) sitzung.push_back(n);
                    if (bytes == alte_kopie) frueher.push_back(n);
                }
                const char* erwartet = gespeichert ? "ka.dat" : w.weg == Weg::Kopien ? "ka.dat_" : ".sitzung";
                if (sitzung.size() != 1 || sitzung[0].find(erwartet) == std::string::npos) {
                    fehler.push_back("die Sitzung steht in " + ::testing::PrintToString(sitzung) + ", Meldungen " +
                                     ::testing::PrintToString(Meldungen(k)));
                }
                if (gespeichert && Ohne_Rechte::Besitzer(datei) != kA) fehler.push_back("ka.dat ist nicht A's");
                if ((w.weg == Weg::Aufbewahrung) !=
                    (frueher.size() == 1 && frueher[0].ends_with(".sitzung"))) {
                    fehler.push_back("die fruehere Sitzung steht in " + ::testing::PrintToString(frueher));
                }
                // Told where the saved file gives less than what stood at the name, and only there.
                const bool gesagt = !Meldungen_mit(k, kEnger).empty();
                if (gesagt != (gespeichert && z.enger)) {
                    fehler.push_back(std::string("engere Rechte ") + (gesagt ? "gemeldet" : "nicht gemeldet") + ": " +
                                     ::testing::PrintToString(Meldungen(k)));
                }
                for (const std::string& f : fehler) std::fprintf(stderr, "%s\n", f.c_str());
                return fehler.empty();
            });
            ASSERT_TRUE(gelaufen.has_value());
            EXPECT_TRUE(*gelaufen) << "the lines above say what A made open to B, or what went elsewhere";
        }
    }
}

TEST(Geteilter_Ordner, Eine_aufbewahrte_fruehere_Sitzung_wird_nie_offener_als_sie_war) {
    // A's run was killed and left its copy; another file stands at the name
    // now (B's, or a new one), more open than the one the copy came from. A
    // opens it, and the keeper puts the copy under a session's name: it keeps
    // at most its own rights and those of the file read now.
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << "the rows of two users are skipped: " << Zwei_Nutzer::grund();
    constexpr uid_t kA = Zwei_Nutzer::kA, kB = Zwei_Nutzer::kB;
    constexpr gid_t kGemeinsam = Zwei_Nutzer::kGemeinsam;
    const struct Zeile {
        const char* name;
        mode_t ordnermodus;
        gid_t ordnergruppe;
        gid_t gruppe;        // of A's copy
        mode_t kopie_modus;  // of A's copy
        uid_t besitzer;      // of the file at the name
        gid_t datei_gruppe;
        mode_t modus;
    } zeilen[] = {
        {"A's 0600 neben B's 0666, Ordner 0777", 0777, 0, kA, 0600, kB, kB, 0666},
        {"A's 0600 neben B's 0660, Gruppenordner 2775", 02775, kGemeinsam, kGemeinsam, 0600, kB, kGemeinsam, 0660},
        {"A's 0600 neben einer neuen 0644, Ordner 0777", 0777, 0, kA, 0600, kA, kA, 0644},
        {"A's 0640 neben B's 0666, Gruppenordner 2775", 02775, kGemeinsam, kGemeinsam, 0640, kB, kGemeinsam, 0666},
    };
    const std::string alte_sitzung = Crlf({"Netzteil A", "Titel4 alte Sitzung"});
    const timespec alt{::time(nullptr) - 3600, 0};
    const timespec zeiten[2] = {alt, alt};
    const fs::path basis = Testordner();
    ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
    int nummer = 0;
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        const fs::path ordner = basis / std::to_string(++nummer);
        fs::create_directories(ordner);
        ASSERT_EQ(::chown(ordner.c_str(), 0, z.ordnergruppe), 0);
        ASSERT_EQ(::chmod(ordner.c_str(), z.ordnermodus), 0);
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
        ASSERT_EQ(::chown(datei.c_str(), z.besitzer, z.datei_gruppe), 0);
        ASSERT_EQ(::chmod(datei.c_str(), z.modus), 0);
        const fs::path kopie = ordner / "ka.dat_1";
        Schreibe_Bytes(kopie, alte_sitzung);
        ASSERT_EQ(::chown(kopie.c_str(), kA, z.gruppe), 0);
        ASSERT_EQ(::chmod(kopie.c_str(), z.kopie_modus), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, kopie.c_str(), zeiten, 0), 0);

        const auto gelaufen = nutzer.Als_A([&] {
            const std::pair<bool, bool> vorher = B_oeffnet(kopie);
            Testkern k;
            Oeffne(k, datei);
            k.core.titelzeilen[2].setTitelText("neu");
            if (!Schreibe_Netzteildaten(k.core)) std::fprintf(stderr, "the part write-back failed\n");
            std::vector<std::string> fehler;
            std::vector<std::string> bewahrt;
            for (const std::string& n : Namen(ordner)) {
                if (Lies_Bytes(ordner / n) == alte_sitzung) bewahrt.push_back(n);
            }
            if (bewahrt.size() != 1 || !bewahrt[0].ends_with(".sitzung")) {
                fehler.push_back("die fruehere Sitzung steht in " + ::testing::PrintToString(bewahrt));
            } else {
                const fs::path p = ordner / bewahrt[0];
                struct stat st {};
                ::lstat(p.c_str(), &st);
                const std::pair<bool, bool> nachher = B_oeffnet(p);
                if (nachher.first && !vorher.first) fehler.push_back("B liest sie");
                if (nachher.second && !vorher.second) fehler.push_back("B schreibt sie");
                if ((st.st_mode & 07077 & ~z.kopie_modus) != 0) {
                    fehler.push_back("mehr Bits als die Kopie: " + std::to_string(st.st_mode & 07777));
                }
                if (st.st_gid != z.gruppe && (st.st_mode & 0070) != 0) fehler.push_back("Gruppenbits fuer eine andere Gruppe");
            }
            Schreibe_Datei_und_Schliesse(k.core);
            for (const std::string& f : fehler) std::fprintf(stderr, "%s\n", f.c_str());
            return fehler.empty();
        });
        ASSERT_TRUE(gelaufen.has_value());
        EXPECT_TRUE(*gelaufen) << "the lines above say how the kept session widened";
    }
}

TEST(Geteilter_Ordner, Eine_Datei_des_Teams_bleibt_nach_dem_Ja_des_zweiten_die_des_Teams) {
    // A and B of one group work on one 0664 file of the group in the group's
    // folder. B opens it while A has it open (B's open holds no lock on it);
    // A saves; B answers Ja to the question whether the file changed since
    // the open is to be overwritten: the file stays the group's, with the
    // rights of the file B read, and no box gives the rights as a reason.
    const Zwei_Nutzer nutzer;
    if (!nutzer.moeglich()) GTEST_SKIP() << "the rows of two users are skipped: " << Zwei_Nutzer::grund();
    constexpr uid_t kA = Zwei_Nutzer::kA;
    constexpr gid_t kGemeinsam = Zwei_Nutzer::kGemeinsam;
    const std::string kEnger = "Sie gibt anderen Nutzern weniger Zugriffsrechte als die bisherige Datei";
    for (const mode_t ordnermodus : {02775, 0775}) {
        SCOPED_TRACE("Gruppenordner " + std::to_string(ordnermodus));
        const fs::path basis = Testordner();
        ASSERT_EQ(::chmod(basis.c_str(), 0755), 0);
        const fs::path ordner = basis / "team";
        fs::create_directories(ordner);
        ASSERT_EQ(::chown(ordner.c_str(), kA, kGemeinsam), 0);
        ASSERT_EQ(::chmod(ordner.c_str(), ordnermodus), 0);
        const fs::path datei = ordner / "ka.dat";
        Schreibe_Bytes(datei, Crlf({"Netzteil A", "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\""}));
        ASSERT_EQ(::chown(datei.c_str(), kA, kGemeinsam), 0);
        ASSERT_EQ(::chmod(datei.c_str(), 0664), 0);

        const auto gelaufen = nutzer.Als_A([&] {
            ::umask(022);
            std::vector<std::string> fehler;
            Testkern a;
            Oeffne(a, datei);
            std::optional<Testkern> b;
            if (!Zwei_Nutzer::Als_B([&] {
                    b.emplace();
                    b->ui.antwort_ja = true;
                    Oeffne(*b, datei);
                    return b->core.programm.Oeffnung.Anderswo_geoeffnet();
                })) {
                fehler.push_back("B's open did not find the file open in A's program");
            }
            a.core.titelzeilen[2].setTitelText("von A");
            if (!Schreibe_Netzteildaten(a.core) || !Schreibe_Datei_und_Schliesse(a.core)) {
                fehler.push_back("A's save failed");
            }
            const bool b_gespeichert = Zwei_Nutzer::Als_B([&] {
                b->core.titelzeilen[3].setTitelText("von B");
                return Schreibe_Netzteildaten(b->core) && Schreibe_Datei_und_Schliesse(b->core);
            });
            struct stat st {};
            ::stat(datei.c_str(), &st);
            if (!b_gespeichert || Lies_Bytes(datei).find("\r\nTitel3 von B\r\n") == std::string::npos) {
                fehler.push_back("B's Ja did not save: " + ::testing::PrintToString(b->ui.aufrufe));
            }
            if ((st.st_mode & 07777) != 0664 || st.st_gid != kGemeinsam) {
                fehler.push_back("the file is " + std::to_string(st.st_mode & 07777) + " of group " +
                                 std::to_string(st.st_gid));
            }
            const int fd = ::open(datei.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0) fehler.push_back("A cannot open the file for reading and writing");
            if (fd >= 0) ::close(fd);
            if (!Meldungen_mit(*b, kEnger).empty()) {
                fehler.push_back("B is told the rights narrowed: " + ::testing::PrintToString(Meldungen(*b)));
            }
            for (const std::string& f : fehler) std::fprintf(stderr, "%s\n", f.c_str());
            return fehler.empty();
        });
        ASSERT_TRUE(gelaufen.has_value());
        EXPECT_TRUE(*gelaufen) << "the lines above say how the team's file changed";
    }
}

}  // namespace
}  // namespace kalmor
