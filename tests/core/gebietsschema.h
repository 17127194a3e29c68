// A German locale for the duration of a test: the GUI sets the user's locale
// at start-up, and with it "," becomes the decimal separator of printf and of
// every other locale-aware number formatting. The texts of the files must not
// change with it.
//
// When no German locale is installed, one is compiled with localedef into the
// test's temporary folder and found through LOCPATH, so that the check runs
// on machines that carry only the C locale.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kalmor::testhilfe {

class Deutsches_Gebietsschema {
public:
    Deutsches_Gebietsschema() : vorher_(std::setlocale(LC_ALL, nullptr)) {
        aktiv_ = Setze();
        if (!aktiv_ && Erzeuge()) aktiv_ = Setze();
    }
    ~Deutsches_Gebietsschema() { std::setlocale(LC_ALL, vorher_.c_str()); }
    Deutsches_Gebietsschema(const Deutsches_Gebietsschema&) = delete;
    Deutsches_Gebietsschema& operator=(const Deutsches_Gebietsschema&) = delete;

    // True when the decimal point of the locale now in force is ",".
    bool aktiv() const noexcept { return aktiv_; }

private:
    static bool Setze() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                const std::lconv* l = std::localeconv();
                if (l && l->decimal_point && std::string(l->decimal_point) == ",") return true;
            }
        }
        return false;
    }
    // Compiles de_DE.UTF-8 below the test's temporary folder; false when the
    // tool or its sources are missing.
    static bool Erzeuge() {
        namespace fs = std::filesystem;
        const fs::path ordner = fs::path(testing::TempDir()) / "kalmor_gebietsschema";
        std::error_code ec;
        fs::create_directories(ordner, ec);
        if (!fs::exists(ordner / "de_DE.UTF-8")) {
            const std::string befehl =
                "localedef -i de_DE -f UTF-8 '" + (ordner / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(befehl.c_str()) != 0 && !fs::exists(ordner / "de_DE.UTF-8")) return false;
        }
        return ::setenv("LOCPATH", ordner.c_str(), 1) == 0;
    }

    std::string vorher_;
    bool aktiv_ = false;
};

}  // namespace kalmor::testhilfe
