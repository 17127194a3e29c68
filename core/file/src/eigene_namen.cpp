#include "kalmor/eigene_namen.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "kalmor/dateizugriff.h"
#include "kalmor/frischer_name.h"
#include "schreibintern.h"

namespace kalmor {

using namespace intern;

namespace {

// The program's temporary files are named "<stem>.kalmor.<unique part>.tmp",
// the stem being the target's name, or for a name too long for that, its
// start cut at a character boundary, "~" and a hash of the whole name.
// Earlier versions used "<target>.kalmor.tmp" alone, and what their killed
// writes left is cleaned the same way.
constexpr std::string_view kMuster = ".kalmor";
constexpr std::string_view kMusterende = ".tmp";
constexpr std::size_t kEigenteil = 12;
constexpr std::string_view kEigenzeichen = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// What the pattern adds to the stem: ".kalmor", ".", the unique part, ".tmp".
constexpr std::size_t kRahmen = kMuster.size() + 1 + kEigenteil + kMusterende.size();
constexpr char kKuerzungszeichen = '~';
constexpr std::size_t kPruefziffern = 8;  // hex digits of the hash of a shortened name
// NAME_MAX of Linux: what ext4, XFS, Btrfs and tmpfs take, and never more
// than a temporary name needs to fit.
constexpr std::size_t kGroesster_Name = 255;

// A part of a name that no earlier write chose: from the kernel's random
// source, or (where it has none) from the clock, the process and a count.
std::string Eigenteil() {
    std::array<unsigned char, kEigenteil> zufall{};
    if (::getrandom(zufall.data(), zufall.size(), GRND_NONBLOCK) != static_cast<ssize_t>(zufall.size())) {
        static std::atomic<std::uint64_t> zaehler{0};
        std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++zaehler * 0x9E3779B97F4A7C15ULL);
        for (unsigned char& b : zufall) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;  // Knuth's MMIX step
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string teil;
    for (const unsigned char b : zufall) teil += kEigenzeichen[b % kEigenzeichen.size()];
    return teil;
}

// FNV-1a (32 bits) of the whole name, as 8 hex digits: the same in every run
// and build, so that a later run finds the leftovers of a shortened name.
std::string Pruefteil(std::string_view name) {
    std::uint32_t h = 2166136261U;  // FNV offset basis
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619U;  // FNV prime
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string teil(kPruefziffern, '0');
    for (std::size_t i = kPruefziffern; i-- > 0; h >>= 4) teil[i] = kHex[h & 0xF];
    return teil;
}

// The longest name the folder takes (pathconf), never more than NAME_MAX.
std::size_t Namensgrenze(const std::filesystem::path& ordner) {
    errno = 0;
    const long grenze = ::pathconf(ordner.c_str(), _PC_NAME_MAX);
    if (grenze <= 0) return kGroesster_Name;
    return std::min(static_cast<std::size_t>(grenze), kGroesster_Name);
}

// The hash a cut name of `name` carries: of the name without the ending of
// the program's own (Eigene_Endung) that it may end with, so that the scans
// of the file's folder work out the cut temporary names of the file's
// own-named copies from the file's name alone, whatever their unique part.
std::string Pruefteil_des_Namens(std::string_view name) {
    return Pruefteil(name.substr(0, name.size() - Eigene_Endung_am_Ende(name)));
}

// The stem of the names a target name gets with `rahmen` bytes after it in a
// folder that takes names of at most `grenze` bytes.
std::string Stamm(std::string_view name, std::size_t grenze, std::size_t rahmen = kRahmen) {
    if (name.size() + rahmen <= grenze) return std::string(name);
    const std::size_t platz = grenze > rahmen + 1 + kPruefziffern ? grenze - rahmen - 1 - kPruefziffern : 0;
    std::size_t schnitt = std::min(platz, name.size());
    // Not inside a UTF-8 sequence: the name shows as text in file managers.
    while (schnitt > 0 && (static_cast<unsigned char>(name[schnitt]) & 0xC0) == 0x80) --schnitt;
    return std::string(name.substr(0, schnitt)) + kKuerzungszeichen + Pruefteil_des_Namens(name);
}

// True when `teil` is the start of `name`, where the unique part of an ending
// of the program's own that `name` ends with may hold any characters of its
// kind: the names of every own-named copy of one copy name alike.
bool Beginnt_wie(std::string_view name, std::string_view teil) {
    if (teil.size() > name.size()) return false;
    const std::size_t frei = Eigene_Endung_am_Ende(name) != 0 ? name.size() - kEigenteil : name.size();
    for (std::size_t i = 0; i < teil.size(); ++i) {
        const bool beliebig = i >= frei && kEigenzeichen.find(teil[i]) != std::string_view::npos;
        if (teil[i] != name[i] && !beliebig) return false;
    }
    return true;
}

}  // namespace

bool Ist_Stamm_von(std::string_view stamm, std::string_view name) {
    if (stamm.size() == name.size() && Beginnt_wie(name, stamm)) return true;
    // Earlier versions hashed an own-named copy's name with its unique part.
    for (const std::string& pruef : {kKuerzungszeichen + Pruefteil_des_Namens(name), kKuerzungszeichen + Pruefteil(name)}) {
        if (!stamm.ends_with(pruef)) continue;
        const std::string_view vorn = stamm.substr(0, stamm.size() - pruef.size());
        if (vorn.size() < name.size() && Beginnt_wie(name, vorn)) return true;
    }
    return false;
}

std::string Eigener_Name(std::string_view name, std::string_view endung, const std::filesystem::path& ordner) {
    return Stamm(name, Namensgrenze(ordner), endung.size()) + std::string(endung);
}

std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel) {
    const std::string stamm = Stamm(ziel.filename().native(), Namensgrenze(Ordner_von(ziel)));
    return ziel.parent_path() / (stamm + std::string(kMuster) + "." + Eigenteil() + std::string(kMusterende));
}

std::string Eigene_Endung() { return std::string(kMuster) + "-" + Eigenteil(); }

std::size_t Eigene_Endung_am_Ende(std::string_view name) {
    constexpr std::size_t laenge = kMuster.size() + 1 + kEigenteil;
    if (name.size() < laenge) return 0;
    const std::string_view endung = name.substr(name.size() - laenge);
    const bool eigen = endung.starts_with(kMuster) && endung[kMuster.size()] == '-' &&
                       endung.find_first_not_of(kEigenzeichen, kMuster.size() + 1) == std::string_view::npos;
    return eigen ? laenge : 0;
}

namespace intern {

// True when `name` (a file name) is one of the program's temporary names for
// the file named `ziel`: its stem is the whole name or a shortened one (of
// any length, so the folder's limit need not be known), and the rest is the
// pattern with a unique part, or the fixed name of earlier versions.
bool Ist_Temporaerer_Name(std::string_view name, std::string_view ziel) {
    if (!name.ends_with(kMusterende)) return false;
    std::string_view stamm = name.substr(0, name.size() - kMusterende.size());
    if (stamm.ends_with(kMuster)) {
        // "<target>.kalmor.tmp": earlier versions, whole names only.
        return stamm.substr(0, stamm.size() - kMuster.size()) == ziel;
    }
    if (stamm.size() < kMuster.size() + 1 + kEigenteil) return false;
    const std::string_view eigen = stamm.substr(stamm.size() - kEigenteil);
    if (eigen.find_first_not_of(kEigenzeichen) != std::string_view::npos) return false;
    stamm.remove_suffix(kEigenteil);
    if (!stamm.ends_with(std::string(kMuster) + ".")) return false;
    stamm.remove_suffix(kMuster.size() + 1);
    return Ist_Stamm_von(stamm, ziel);
}

// True when `name` may be a temporary name of some file: the names a folder
// scan keeps for the files saved in that folder later in the run.
bool Sieht_temporaer_aus(std::string_view name) {
    return name.ends_with(kMusterende) && name.find(kMuster) != std::string_view::npos;
}

bool Ist_frueherer_Temporaername(std::string_view name) {
    return name.ends_with(std::string(kMuster) + std::string(kMusterende));
}

// The ending of the name under which a save keeps the file that stood at the
// target where another program put a file of its own there during the save
// (after Eigene_Endung, so that each is fresh): no cleaning takes such a name
// (not a temporary name, Ist_Temporaerer_Name; neither a copy "_1", "_2" nor a
// backup ".alt", Art_des_Namens in oeffnung.cpp).
constexpr std::string_view kAufbewahrungsendung = ".vorher";

// Moves the entry `von` of the folder `ordner` (an open descriptor, or
// AT_FDCWD for paths) to a fresh name "<target>.kalmor-<unique part>.vorher"
// beside the target `ziel` (a native path; cut as the other names of the
// program's own), never replacing anything there; a name taken is tried
// afresh, sixteen times, as the temporary names are. The new name (a path
// for AT_FDCWD, a name in the folder otherwise), nothing where it stays.
std::optional<std::string> Bewahre_als_vorher(int ordner, const char* von, const std::filesystem::path& ziel,
                                              const Schreibstoerung& stoerung) {
    std::optional<std::string> bewahrt;
    Mit_frischem_Namen(
        [&] {
            std::string name = Eigener_Name(ziel.filename().native(), Eigene_Endung() + std::string(kAufbewahrungsendung),
                                            Ordner_von(ziel));
            return ordner == AT_FDCWD ? (ziel.parent_path() / name).native() : name;
        },
        [&](std::string name) {
            if (Benenne_um_ohne_Ersetzen_in(ordner, von, name.c_str(), stoerung)) {
                bewahrt = std::move(name);
                return Namensversuch::Fertig;
            }
            return errno == EEXIST ? Namensversuch::Vergeben : Namensversuch::Fertig;
        });
    return bewahrt;
}

}  // namespace intern

}  // namespace kalmor
