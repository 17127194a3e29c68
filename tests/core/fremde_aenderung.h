// What another program writes into a file it holds open, through its own
// descriptor: after a rename over the file's name such writes go into the file
// taken out, no longer under the name.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "dateibytes.h"
#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

enum class Fremde_Aenderung {
    Ein_Byte,
    // as `cp -p`, `rsync -t --inplace`, `touch -r` leave a file: only the change time shows it
    Ein_Byte_Zeit_zurueck,
    Zeile_angehaengt,
    Zwei_Bytes_abgeschnitten,
};
inline constexpr Fremde_Aenderung kFremde_Aenderungen[] = {
    Fremde_Aenderung::Ein_Byte, Fremde_Aenderung::Ein_Byte_Zeit_zurueck, Fremde_Aenderung::Zeile_angehaengt,
    Fremde_Aenderung::Zwei_Bytes_abgeschnitten};

inline const char* Name_der_Aenderung(Fremde_Aenderung art) {
    switch (art) {
    case Fremde_Aenderung::Ein_Byte: return "ein Byte";
    case Fremde_Aenderung::Ein_Byte_Zeit_zurueck: return "ein Byte, die Zeit zurueckgesetzt";
    case Fremde_Aenderung::Zeile_angehaengt: return "eine Zeile angehaengt";
    case Fremde_Aenderung::Zwei_Bytes_abgeschnitten: return "zwei Bytes abgeschnitten";
    }
    return "";
}

// Whether the file system of the folder exchanges two names (renameat2
// RENAME_EXCHANGE), as the save does where it can: only then is there a file
// taken out for another program to write into.
inline bool Tauscht_Namen(const std::filesystem::path& ordner) {
    const std::filesystem::path a = ordner / "probe_a";
    const std::filesystem::path b = ordner / "probe_b";
    Schreibe_Bytes(a, "a");
    Schreibe_Bytes(b, "b");
    const bool kann = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    return kann;
}

// A hook of a save (Schreibstoerung) through which another program saves
// `bytes` at `ziel` by a rename, a new file of its own over the name, at the
// save's first folder sync, after its exchange; `gespeichert` says it did.
// With `sync_scheitert` that sync fails, so that the save is taken back.
inline Schreibstoerung Speichert_durch_Umbenennen(const std::filesystem::path& ziel, const std::string& bytes,
                                                  bool& gespeichert, bool sync_scheitert = true) {
    return [ziel, bytes, sync_scheitert, &gespeichert](Schreibschritt s, const std::filesystem::path&) {
        if (s != Schreibschritt::Ordner_sichern || gespeichert) return false;
        gespeichert = true;
        const std::filesystem::path neu = ziel.parent_path() / "neu_vom_anderen_Programm";
        Schreibe_Bytes(neu, bytes);
        std::filesystem::rename(neu, ziel);
        return sync_scheitert;
    };
}

// Changes the file open for writing as `fd`, which holds `vorher` (at least
// two bytes); the bytes it holds afterwards. It first waits for the kernel's
// clock (whose ticks the file times take) to pass the file's change time, so
// that the write moves that time as it does when a moment lies between
// whatever looked at the file last and the write.
inline std::string Aendere_durch(int fd, const std::string& vorher, Fremde_Aenderung art) {
    struct stat st {};
    EXPECT_EQ(::fstat(fd, &st), 0);
    for (timespec jetzt{};;) {
        ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
        if (jetzt.tv_sec > st.st_ctim.tv_sec || (jetzt.tv_sec == st.st_ctim.tv_sec && jetzt.tv_nsec > st.st_ctim.tv_nsec)) {
            break;
        }
        const timespec kurz{0, 1'000'000};
        ::nanosleep(&kurz, nullptr);
    }
    std::string nachher = vorher;
    switch (art) {
    case Fremde_Aenderung::Ein_Byte:
    case Fremde_Aenderung::Ein_Byte_Zeit_zurueck: {
        nachher[0] = nachher[0] == 'X' ? 'Y' : 'X';
        EXPECT_EQ(::pwrite(fd, nachher.data(), 1, 0), 1);
        if (art == Fremde_Aenderung::Ein_Byte_Zeit_zurueck) {
            const timespec zeiten[2] = {st.st_atim, st.st_mtim};
            EXPECT_EQ(::futimens(fd, zeiten), 0);
        }
        break;
    }
    case Fremde_Aenderung::Zeile_angehaengt: {
        const std::string zeile = "Titel4 vom anderen Programm\r\n";
        nachher += zeile;
        EXPECT_EQ(::pwrite(fd, zeile.data(), zeile.size(), static_cast<off_t>(vorher.size())),
                  static_cast<ssize_t>(zeile.size()));
        break;
    }
    case Fremde_Aenderung::Zwei_Bytes_abgeschnitten:
        nachher.resize(vorher.size() - 2);
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(nachher.size())), 0);
        break;
    }
    return nachher;
}

}  // namespace kalmor
