// Running a piece of a test as a user without special rights: write protection
// means nothing to root, so a test of it run as root does that piece in a child
// process that has given its rights up for the user "nobody".
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalmor {

class Ohne_Rechte {
public:
    // Arranged when the tests run as an ordinary user, or as root with a user
    // "nobody" to become; otherwise `grund()` says why not.
    Ohne_Rechte() {
        if (::geteuid() != 0) {
            uid_ = ::geteuid();
            gid_ = ::getegid();
            moeglich_ = true;
            return;
        }
        if (const passwd* pw = ::getpwnam("nobody")) {
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
            moeglich_ = uid_ != 0;
        }
        if (!moeglich_) grund_ = "running as root without a user \"nobody\" to drop to";
    }

    bool moeglich() const noexcept { return moeglich_; }
    const std::string& grund() const noexcept { return grund_; }

    // Makes the paths belong to the user the piece runs as.
    void Gib(const std::vector<std::filesystem::path>& pfade) const {
        for (const auto& p : pfade) {
            if (::geteuid() == 0) [[maybe_unused]] const int r = ::lchown(p.c_str(), uid_, gid_);
        }
    }

    // Runs f as that user (in a child process when the tests run as root);
    // nothing when the child could not be started or did not end normally.
    std::optional<bool> Fuehre_aus(const std::function<bool()>& f) const {
        if (::geteuid() != 0) return f();
        const pid_t kind = ::fork();
        if (kind < 0) return std::nullopt;
        if (kind == 0) {
            const bool gewechselt = ::setgroups(0, nullptr) == 0 && ::setgid(gid_) == 0 && ::setuid(uid_) == 0;
            ::_exit(!gewechselt ? 3 : f() ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
        return WEXITSTATUS(status) == 0;
    }

    static uid_t Besitzer(const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_uid;
    }
    static mode_t Modus(const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    // The two ways a file is protected from the user: its own mode, or its folder's.
    struct Schutz {
        const char* name;
        mode_t ordner, datei;
    };
    static constexpr Schutz kSchutzarten[] = {{"Datei", 0755, 0444}, {"Ordner", 0555, 0644}};

    struct Geschuetzter_Versuch {
        std::optional<bool> geschrieben;  // what `schreibe` returned; nothing when it could not run
        uid_t besitzer = 0;               // of the file before
    };
    // The file (with these bytes) in its folder, both the user's, protected
    // as `schutz` says; `schreibe` runs as the user; the folder's mode is put
    // back afterwards so the test can clean up.
    Geschuetzter_Versuch Versuche(const Schutz& schutz, const std::filesystem::path& datei, std::string_view bytes,
                                  const std::function<bool()>& schreibe) const {
        const std::filesystem::path ordner = datei.parent_path();
        std::filesystem::create_directories(ordner);
        {
            std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
            aus << bytes;
        }
        Gib({ordner, datei});
        Geschuetzter_Versuch v;
        if (::chmod(datei.c_str(), schutz.datei) != 0 || ::chmod(ordner.c_str(), schutz.ordner) != 0) return v;
        v.besitzer = Besitzer(datei);
        v.geschrieben = Fuehre_aus(schreibe);
        ::chmod(ordner.c_str(), 0755);
        return v;
    }

private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool moeglich_ = false;
    std::string grund_;
};

// Two ordinary users, A and B, sharing a folder: only as root. A piece runs as
// A in a child process that keeps root as its saved user id, so that it can
// step over to B for a moment (to leave files there as B would) and come back;
// as A it has no special rights. Both are members of one more group,
// kGemeinsam, as the users of one team are.
class Zwei_Nutzer {
public:
    // Ids that no account of the system holds.
    static constexpr uid_t kA = 64901, kB = 64902;
    static constexpr gid_t kGemeinsam = 64903;

    bool moeglich() const noexcept { return ::geteuid() == 0; }
    static const char* grund() { return "two users need root to become them"; }

    // Runs f as A; nothing when the child could not start or did not end normally.
    std::optional<bool> Als_A(const std::function<bool()>& f) const {
        const pid_t kind = ::fork();
        if (kind < 0) return std::nullopt;
        if (kind == 0) {
            const gid_t gemeinsam = kGemeinsam;
            const bool gewechselt = ::setgroups(1, &gemeinsam) == 0 && ::setresgid(kA, kA, 0) == 0 &&
                                    ::setresuid(kA, kA, 0) == 0;
            ::_exit(!gewechselt ? 3 : f() ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
        return WEXITSTATUS(status) == 0;
    }
    // Inside Als_A: runs g as B, then is A again.
    static bool Als_B(const std::function<bool()>& g) {
        if (!Werde(kB)) return false;
        const bool r = g();
        return Werde(kA) && r;
    }

private:
    static bool Werde(uid_t wer) {
        const uid_t bleibt = static_cast<uid_t>(-1);
        return ::setresuid(bleibt, 0, bleibt) == 0 && ::setresgid(bleibt, wer, bleibt) == 0 &&
               ::setresuid(bleibt, wer, bleibt) == 0;
    }
};

}  // namespace kalmor
