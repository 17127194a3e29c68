#include "kalmor/graphikkopien.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

namespace {

constexpr std::string_view kSicherungsendung = ".alt";
constexpr std::size_t kKopien = 2;

// The name of the program's own beside the file with `endung` after it.
Text Nebendatei(const Text& datei, std::string_view endung) {
    const auto nativ = Pfad_nativ(datei);
    const std::string name = Eigener_Name(nativ.filename().native(), endung, Ordner_von(nativ));
    return Pfad_als_Text((nativ.parent_path() / name).native());
}

// "<number>" of an earlier version's backup: empty, or 2 .. 1000 without a leading zero.
bool Ist_Sicherungsnummer(std::string_view nummer) {
    if (nummer.empty()) return true;
    int n = 0;
    const auto [ende, fehler] = std::from_chars(nummer.data(), nummer.data() + nummer.size(), n);
    return fehler == std::errc{} && ende == nummer.data() + nummer.size() && nummer.front() != '0' && n >= 2 &&
           n <= 1000;
}

// The suffix of copy k: "" for 0 (the file itself), "_1", "_2".
Text Kopienendung(std::size_t kopie) {
    Text endung;
    if (kopie != 0) endung = '_' + std::to_string(kopie);
    return endung;
}

}  // namespace

Text Graphikdatei_Suffix(const Programmzustand& p) { return Kopienendung(p.Kopie_in_Gebrauch); }

std::size_t Naechste_Kopie(std::size_t kopie) {
    if (kopie == 0 || kopie == kKopien) return 1;
    return kopie == 1 ? 2 : 0;
}

Text Kopienname(const Text& datei, std::size_t kopie, std::string_view eigene_endung) {
    return Nebendatei(datei, Kopienendung(kopie) + std::string(eigene_endung));
}

Text Sicherungsname(const Text& datei, std::string_view eigene_endung) {
    return Nebendatei(datei, std::string(eigene_endung) + std::string(kSicherungsendung));
}

Nebenname Art_des_Namens(std::string_view name, std::string_view datei_name) {
    const std::size_t eigen = Eigene_Endung_am_Ende(name);
    const std::string_view ohne_eigene = name.substr(0, name.size() - eigen);
    for (std::size_t k = 1; k <= kKopien; ++k) {
        const Text endung = Kopienendung(k);
        // Earlier versions kept one backup per copy, whole names only.
        const std::string alt = endung + std::string(kSicherungsendung);
        if (name.starts_with(datei_name) && name.substr(datei_name.size()).starts_with(alt) &&
            Ist_Sicherungsnummer(name.substr(datei_name.size() + alt.size()))) {
            return Nebenname::Fruehere_Sicherung;
        }
        const std::string_view stamm = ohne_eigene.substr(0, ohne_eigene.size() - endung.size());
        if (ohne_eigene.ends_with(endung) && Ist_Stamm_von(stamm, datei_name)) {
            return eigen == 0 ? Nebenname::Kopie : Nebenname::Eigene_Kopie;
        }
    }
    if (!name.ends_with(kSicherungsendung)) return Nebenname::Keiner;
    name.remove_suffix(kSicherungsendung.size());
    const std::size_t eigen_alt = Eigene_Endung_am_Ende(name);
    if (!Ist_Stamm_von(name.substr(0, name.size() - eigen_alt), datei_name)) return Nebenname::Keiner;
    return eigen_alt == 0 ? Nebenname::Sicherung : Nebenname::Eigene_Sicherung;
}

// ------------------------------------------------------- the copy in use

std::optional<Dateikennung> Erwartete_Kennung(const Programmzustand& p) {
    const std::size_t k = p.Kopie_in_Gebrauch;
    if (k == 0 || k > p.Graphikkopien.size()) return std::nullopt;
    return p.Graphikkopien[k - 1].Kennung;
}

void Sperre_Kopie_in_Gebrauch(Programmzustand& p) {
    const std::optional<Dateikennung> geschrieben = Erwartete_Kennung(p);
    if (!geschrieben) {
        p.Kopiensperre.Gib_frei();
        return;
    }
    // On the file just written, which the rename put there: not on what may
    // stand at the name a moment later.
    p.Kopiensperre.Sperre(Pfad_nativ(p.Graphikkopien[p.Kopie_in_Gebrauch - 1].Pfad), geschrieben);
}

// ------------------------------------------------------------ the keeper

namespace {

// A copy or backup the keeper may take: left (Ist_verlassen) when the scan
// looked, and held locked since, so that no other program's cleaning takes
// it up meanwhile; and what its name is.
struct Gefundene_Datei {
    std::filesystem::path pfad;
    std::unique_ptr<Verlassene_Datei> halt;
    Nebenname art = Nebenname::Keiner;
    const struct stat& st() const noexcept { return halt->st(); }
};

bool Ist_Kopie(const Gefundene_Datei& d) { return d.art == Nebenname::Kopie || d.art == Nebenname::Eigene_Kopie; }

std::int64_t Zeit(const Gefundene_Datei& d) {
    return std::int64_t{d.st().st_mtim.tv_sec} * 1'000'000'000 + d.st().st_mtim.tv_nsec;
}

// Right before a move or removal: the name still holds the file the scan
// found left, the user's own with one name. Linux moves and removes only by
// name: a file put there between this look and the call (in a folder others
// may write) would still be taken.
bool Steht_noch_da(const Gefundene_Datei& d) {
    struct stat jetzt {};
    return ::lstat(d.pfad.c_str(), &jetzt) == 0 && Ist_eigene_Datei(jetzt) && jetzt.st_dev == d.st().st_dev &&
           jetzt.st_ino == d.st().st_ino;
}

// What earlier runs left beside the file under the program's names.
struct Nebendateien {
    // The copies and backups of every kind that are left.
    std::vector<Gefundene_Datei> kandidaten;
    // The copy names whose temporary files killed writes may have left: the
    // usual ones, and one own-named name per copy, which stands for every
    // unique part (Ist_Stamm_von).
    std::vector<std::filesystem::path> kopiennamen;
};

// `mit_kopien` false: the copies are no candidates (nor locked for a look).
Nebendateien Finde_Nebendateien(const Text& datei, bool mit_kopien) {
    namespace fs = std::filesystem;
    Nebendateien n;
    for (std::size_t k = 1; k <= kKopien; ++k) {
        n.kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k)));
        n.kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k, Eigene_Endung())));
    }
    const fs::path nativ = Pfad_nativ(datei);
    const std::string name = nativ.filename().native();
    std::error_code ec;
    for (fs::directory_iterator it(Ordner_von(nativ), ec), ende; !ec && it != ende; it.increment(ec)) {
        const fs::path& pfad = it->path();
        const Nebenname art = Art_des_Namens(pfad.filename().native(), name);
        if (art == Nebenname::Keiner || (!mit_kopien && (art == Nebenname::Kopie || art == Nebenname::Eigene_Kopie))) {
            continue;
        }
        // One rule for every kind of name: only what is left.
        auto halt = std::make_unique<Verlassene_Datei>(pfad);
        if (halt->verlassen()) n.kandidaten.push_back({pfad, std::move(halt), art});
    }
    return n;
}

bool Entferne(const Gefundene_Datei& d) { return Steht_noch_da(d) && ::unlink(d.pfad.c_str()) == 0; }

// Keeps at most one backup of display data beside the file: of the
// candidates (all left), the newest copy, where there is one, else the newest
// backup, becomes "<file>.alt", and the others go. A copy holds a session's
// data: no backup, however new, wins over it. Where another entry holds
// "<file>.alt" (not left, or not the user's own), the backup takes a name of
// its own (one that has one already keeps it).
Aufbewahrung Behalte_eine_Sicherung(const Text& datei, const std::vector<Gefundene_Datei>& kandidaten) {
    namespace fs = std::filesystem;
    Aufbewahrung a;
    if (kandidaten.empty()) return a;
    const auto rang = [](const Gefundene_Datei& d) { return std::pair{Ist_Kopie(d), Zeit(d)}; };
    const auto behalten = std::max_element(kandidaten.begin(), kandidaten.end(),
                                           [&](const Gefundene_Datei& x, const Gefundene_Datei& y) { return rang(x) < rang(y); });
    if (!Steht_noch_da(*behalten)) return a;  // gone meanwhile
    a.aus_kopie = Ist_Kopie(*behalten);
    a.sicherung = Pfad_als_Text(behalten->pfad.native());
    const Gefundene_Datei* ersetzt = nullptr;
    if (behalten->art != Nebenname::Sicherung) {
        a.sicherung = Sicherungsname(datei);
        const fs::path sicherung = Pfad_nativ(a.sicherung);
        // The older backup is replaced in one step, so that it stays until the
        // kept one is in place.
        const auto aeltere = std::find_if(kandidaten.begin(), kandidaten.end(),
                                          [&](const Gefundene_Datei& d) { return d.pfad == sicherung; });
        if (aeltere != kandidaten.end() && Steht_noch_da(*aeltere) &&
            ::rename(behalten->pfad.c_str(), sicherung.c_str()) == 0) {
            ersetzt = &*aeltere;
        }
        if (!ersetzt && !Benenne_um_ohne_Ersetzen(behalten->pfad, sicherung)) {
            if (errno != EEXIST) {
                a = {};
                a.gescheitert = true;
                a.fehler = errno;
                return a;
            }
            // A backup under a name of its own already has one.
            if (behalten->art == Nebenname::Eigene_Sicherung) {
                a.sicherung = Pfad_als_Text(behalten->pfad.native());
            } else {
                a.sicherung = Sicherungsname(datei, Eigene_Endung());
                if (!Benenne_um_ohne_Ersetzen(behalten->pfad, Pfad_nativ(a.sicherung))) {
                    const int fehler = errno;
                    a = {};
                    a.gescheitert = true;
                    a.fehler = fehler;
                    return a;
                }
            }
        }
    }
    // What held a session's data, or newer bytes than the kept copy, is named.
    const auto zu_nennen = [&](const Gefundene_Datei& d) { return Ist_Kopie(d) || (a.aus_kopie && Zeit(d) > Zeit(*behalten)); };
    a.neuere_ersetzt = ersetzt && zu_nennen(*ersetzt);
    for (const Gefundene_Datei& d : kandidaten) {
        if (&d == &*behalten || &d == ersetzt) continue;
        if (Entferne(d) && zu_nennen(d)) a.entfernt.push_back(Pfad_als_Text(d.pfad.native()));
    }
    return a;
}

// Removes the file only while the name still holds it, the user's own with
// one name. Linux cannot remove by descriptor: a file put at the name between
// this last look and the removal (in a folder others may write) would still go.
void Entferne_wenn_unveraendert(const std::filesystem::path& pfad, const Dateikennung& geschrieben) {
    struct stat jetzt {};
    if (::lstat(pfad.c_str(), &jetzt) == 0 && Ist_eigene_Datei(jetzt) && Kennung_von(pfad) == geschrieben) {
        ::unlink(pfad.c_str());  // one left behind loses nothing
    }
}

}  // namespace

std::optional<Aufbewahrung> Bewahre_alte_Kopien(const Text& datei) {
    const Nebendateien n = Finde_Nebendateien(datei, true);
    if (std::none_of(n.kandidaten.begin(), n.kandidaten.end(), Ist_Kopie)) return std::nullopt;
    return Behalte_eine_Sicherung(datei, n.kandidaten);
}

Text Aufbewahrungsmeldung(const Aufbewahrung& a) {
    Text t = "Die Darstellungsdaten einer fr\xFC" "heren Sitzung wurden als " + a.sicherung + " aufbewahrt.";
    if (a.neuere_ersetzt) t += " Die neuere Sicherung, die dort stand, wurde ersetzt.";
    if (!a.entfernt.empty()) {
        t += " Entfernt wurden: ";
        for (std::size_t i = 0; i < a.entfernt.size(); ++i) t += (i == 0 ? "" : ", ") + a.entfernt[i];
        t += ".";
    }
    return t;
}

void Raeume_nach_dem_Schliessen(const Programmzustand& p, bool kopien_behalten, const Schreibstoerung& stoerung) {
    const Text& datei = p.Graphikdatei_Pfad;
    // Only now that the file is in place are the copies of no more use; only
    // those this open wrote, while their names still hold what it wrote there.
    for (const Graphikkopie& kopie : p.Graphikkopien) {
        if (kopien_behalten) break;
        if (kopie.Pfad.empty() || !kopie.Kennung) continue;
        const std::filesystem::path nativ = Pfad_nativ(kopie.Pfad);
        if (stoerung && stoerung(Schreibschritt::Loeschen, nativ)) continue;
        Entferne_wenn_unveraendert(nativ, *kopie.Kennung);
    }
    // What killed writes of this file left: the temporary files of its
    // copies and more than one backup. Left copies of other runs wait for the
    // next open's write-back, which tells of them.
    Nebendateien reste = Finde_Nebendateien(datei, false);
    for (const Graphikkopie& kopie : p.Graphikkopien) {
        if (!kopie.Pfad.empty()) reste.kopiennamen.push_back(Pfad_nativ(kopie.Pfad));
    }
    for (const auto& kopie : reste.kopiennamen) Entferne_Reste(kopie);
    Behalte_eine_Sicherung(datei, reste.kandidaten);
}

}  // namespace kalmor
