#include "kalmor/graphikkopien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "kalmor/graphikpuffer.h"
#include "kalmor/programmzustand.h"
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

namespace {

// True when the entry as lstat shows it is the file of that identity itself
// (no link leading to it).
bool Ist_Datei_mit(const struct stat& st, const Dateikennung& k) {
    return S_ISREG(st.st_mode) && Kennung_aus(st, st) == k;
}

// Removes a copy this open wrote, relative to its folder, only while its
// name still holds what this open wrote there (its identity as Kennung last
// confirmed it).
void Entferne_Kopie(const Graphikkopie& kopie) {
    if (kopie.Pfad.empty() || !kopie.Kennung) return;
    const std::filesystem::path nativ = Pfad_nativ(kopie.Pfad);
    const Dateihandle ordner = Oeffne_Ordner(Ordner_von(nativ));
    const std::string name = nativ.filename().native();
    struct stat gesehen {};
    if (ordner.fd() < 0 || ::fstatat(ordner.fd(), name.c_str(), &gesehen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !Ist_Datei_mit(gesehen, *kopie.Kennung)) {
        return;
    }
    Entferne_wenn_unveraendert(ordner.fd(), name, gesehen);  // one left behind loses nothing
}

// Writes the copy under its name: never through a link or into an entry not
// the user's own, and only where the name is free or still holds what this
// program last wrote there.
Schreibergebnis Schreibe_unter(const Graphikkopie& kopie, std::string_view inhalt, const Schreibstoerung& stoerung) {
    Schreibvorgaben v;
    v.eigener_name = true;
    v.erwartet = kopie.Kennung;
    v.nur_neu = !kopie.Kennung;
    return Schreibe_Datei_sicher(Pfad_nativ(kopie.Pfad), inhalt, stoerung, v);
}

}  // namespace

std::optional<Dateikennung> Mit_denselben_Bytes(const std::filesystem::path& pfad, const Dateikennung& bekannt,
                                                Pruefsumme summe) {
    const auto nur_status_geaendert = [&](Dateikennung k) {
        k.statusaenderung_ns = bekannt.statusaenderung_ns;
        return k == bekannt;
    };
    const std::optional<Dateikennung> jetzt = Kennung_von(pfad);
    if (!jetzt || !nur_status_geaendert(*jetzt)) return std::nullopt;
    std::optional<Dateikennung> gelesen;
    const std::optional<Pruefsumme> bytes = Pruefsumme_der_Datei(pfad, &gelesen);
    if (!bytes || !gelesen || !nur_status_geaendert(*gelesen) || *bytes != summe) return std::nullopt;
    return gelesen;
}

Graphikkopien& Graphikkopien::operator=(Graphikkopien&& a) noexcept {
    if (this != &a) {
        Gib_frei();
        kopien_ = std::move(a.kopien_);
        sperren_ = std::move(a.sperren_);
    }
    return *this;
}

const Graphikkopie* Graphikkopien::Kopie(std::size_t k) const noexcept {
    return k >= 1 && k <= kKopien ? &kopien_[k - 1] : nullptr;
}

std::optional<Dateikennung> Graphikkopien::Kennung(std::size_t k) {
    if (k < 1 || k > kKopien || !kopien_[k - 1].Kennung) return std::nullopt;
    Graphikkopie& kopie = kopien_[k - 1];
    const std::filesystem::path nativ = Pfad_nativ(kopie.Pfad);
    // A chmod, a second link or an attribute (sync clients set them on every
    // file) moves the change time alone: the bytes decide, as at the close.
    if (Kennung_von(nativ) != kopie.Kennung) {
        if (auto gleich = Mit_denselben_Bytes(nativ, *kopie.Kennung, kopie.Summe)) kopie.Kennung = std::move(gleich);
    }
    return kopie.Kennung;
}

Schreibergebnis Graphikkopien::Schreibe(const Text& datei, std::size_t k, std::string_view inhalt, bool eigene_namen,
                                        const Schreibstoerung& stoerung) {
    Graphikkopie& kopie = kopien_.at(k - 1);
    if (kopie.Pfad.empty()) kopie.Pfad = Kopienname(datei, k, eigene_namen ? Eigene_Endung() : std::string{});
    Kennung(k);
    Schreibergebnis ergebnis = Schreibe_unter(kopie, inhalt, stoerung);
    if (ergebnis.ausgang == Schreibausgang::Fremd || ergebnis.ausgang == Schreibausgang::Geaendert) {
        // The name holds an entry the program may not use, or one put there
        // since its last write: the copy takes a name of its own. What this
        // open wrote at the old name (given a second name since, say) is of
        // no more use there.
        const Graphikkopie alt = std::exchange(kopie, {Kopienname(datei, k, Eigene_Endung()), std::nullopt, 0});
        ergebnis = Schreibe_unter(kopie, inhalt, stoerung);
        if (ergebnis.gut()) Entferne_Kopie(alt);
    }
    if (!ergebnis.gut()) return ergebnis;
    kopie.Kennung = ergebnis.kennung;
    kopie.Summe = Pruefsumme_von(inhalt);
    // On the file just written, which the rename put there, never through a
    // link: not on what may stand at the name a moment later. The lock on
    // what the copy was before goes with it.
    sperren_[k - 1].Sperre(Pfad_nativ(kopie.Pfad), kopie.Kennung, false);
    return ergebnis;
}

void Graphikkopien::Entferne(const Schreibstoerung& stoerung) {
    for (std::size_t k = 1; k <= kKopien; ++k) {
        const Graphikkopie& kopie = kopien_[k - 1];
        if (kopie.Pfad.empty() || !kopie.Kennung) continue;
        if (stoerung && stoerung(Schreibschritt::Loeschen, Pfad_nativ(kopie.Pfad))) continue;
        Kennung(k);
        Entferne_Kopie(kopie);
    }
    Gib_frei();
}

void Graphikkopien::Gib_frei() {
    for (Dateisperre& sperre : sperren_) sperre.Gib_frei();
}

void Graphikkopien::Vergiss() {
    Gib_frei();
    kopien_ = {};
}

void Graphikkopien::Nimm_wie_jetzt(std::size_t k) {
    Graphikkopie& kopie = kopien_.at(k - 1);
    kopie.Kennung = Kennung_von(Pfad_nativ(kopie.Pfad));
}

Text Name_der_Kopie(const Programmzustand& p, std::size_t k) {
    if (k == 0) return p.Graphikdatei_Pfad;
    const Graphikkopie* kopie = p.Kopien.Kopie(k);
    return kopie && !kopie->Pfad.empty() ? kopie->Pfad : Kopienname(p.Graphikdatei_Pfad, k);
}

std::optional<std::string> Lies_Kopie_in_Gebrauch(Programmzustand& p, const Graphikpuffer& puffer,
                                                  const Schreibstoerung& stoerung, bool& ersetzt) {
    ersetzt = false;
    const auto pfad = Pfad_nativ(Name_der_Kopie(p, p.Kopie_in_Gebrauch));
    // The file itself as it is now (the close asks before it writes there),
    // a copy only as this open wrote it: the same rule as every reader's.
    const std::optional<Dateikennung> erwartet = Erwartete_Kennung(p);
    const std::optional<Dateikennung>& gelesen = p.Kopie_in_Gebrauch == 0 ? p.Graphikdatei_Kennung : erwartet;
    if (stoerung && stoerung(Schreibschritt::Lesen, pfad)) return std::nullopt;
    // The buffer holds the bytes of the file the session read: no second read,
    // whatever stands at the name now.
    if (gelesen && puffer.kennung() == gelesen) return std::string(puffer.datei_bytes());
    std::optional<Dateikennung> jetzt;
    std::optional<std::string> bytes = Lies_Datei_ganz(pfad, {}, &jetzt);
    if (!erwartet || jetzt == erwartet) return bytes;
    ersetzt = true;
    return std::nullopt;
}

std::optional<Dateikennung> Erwartete_Kennung(Programmzustand& p) { return p.Kopien.Kennung(p.Kopie_in_Gebrauch); }

Schreibergebnis Schreibe_Kopie(Programmzustand& p, std::size_t nummer, std::string_view inhalt,
                               const Schreibstoerung& stoerung) {
    // Beside a file another program has open, or may have open unseen (no
    // locks), its copies may hold the usual names.
    return p.Kopien.Schreibe(p.Graphikdatei_Pfad, nummer, inhalt, p.Anderswo_geoeffnet || p.Ohne_Sperre, stoerung);
}

// ------------------------------------------------------------ the keeper

namespace {

// A copy or backup beside the file that looked left at the scan (the user's
// own with one name, untouched for ten minutes), and what its name is. It is
// opened and locked (Verlassene_Datei) only right before it is moved or
// removed, one at a time beside the kept one: a folder with many leftovers
// needs no more descriptors than one with few.
struct Gefundene_Datei {
    std::string name;  // in the folder
    Nebenname art = Nebenname::Keiner;
    struct stat st {};  // as the scan saw it
};

bool Ist_Kopie(const Gefundene_Datei& d) { return d.art == Nebenname::Kopie || d.art == Nebenname::Eigene_Kopie; }

std::int64_t Zeit(const struct stat& st) { return Kennung_aus(st, st).aenderung_ns; }

// The entry held: still left (Ist_verlassen) at this look, and the file the
// scan found. The lock keeps every other program's cleaning off it until
// the holder lets it go.
std::unique_ptr<Verlassene_Datei> Halte(int ordner_fd, const Gefundene_Datei& d) {
    auto halt = std::make_unique<Verlassene_Datei>(ordner_fd, d.name);
    if (!halt->verlassen() || halt->st().st_dev != d.st.st_dev || halt->st().st_ino != d.st.st_ino) return nullptr;
    return halt;
}

// What earlier runs left beside the file under the program's names.
struct Nebendateien {
    Dateihandle ordner;
    std::filesystem::path ordnerpfad;
    // The copies and backups of every kind that looked left.
    std::vector<Gefundene_Datei> kandidaten;
    // The copy names whose temporary files killed writes may have left: the
    // usual ones, and one own-named name per copy, which stands for every
    // unique part (Ist_Stamm_von).
    std::vector<std::filesystem::path> kopiennamen;

    std::filesystem::path pfad(const Gefundene_Datei& d) const { return ordnerpfad / d.name; }
};

// `mit_kopien` false: the copies are no candidates.
Nebendateien Finde_Nebendateien(const Text& datei, bool mit_kopien) {
    Nebendateien n;
    for (std::size_t k = 1; k <= kKopien; ++k) {
        n.kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k)));
        n.kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k, Eigene_Endung())));
    }
    const std::filesystem::path nativ = Pfad_nativ(datei);
    const std::string name = nativ.filename().native();
    n.ordnerpfad = Ordner_von(nativ);
    n.ordner = Oeffne_Ordner(n.ordnerpfad);
    if (n.ordner.fd() < 0) return n;
    const auto art = [&](std::string_view eintrag) { return Art_des_Namens(eintrag, name); };
    const std::time_t jetzt = std::time(nullptr);
    for (std::string& eintrag : Namen_im_Ordner(n.ordner.fd(), [&](std::string_view e) { return art(e) != Nebenname::Keiner; })) {
        Gefundene_Datei d{std::move(eintrag), Nebenname::Keiner, {}};
        d.art = art(d.name);
        if (!mit_kopien && Ist_Kopie(d)) continue;
        // One rule for every kind of name: only what is left; the lock is
        // asked right before the move.
        if (::fstatat(n.ordner.fd(), d.name.c_str(), &d.st, AT_SYMLINK_NOFOLLOW) != 0 || !Ist_eigene_Datei(d.st) ||
            jetzt - d.st.st_mtim.tv_sec < kMindestalter) {
            continue;
        }
        n.kandidaten.push_back(std::move(d));
    }
    return n;
}

Aufbewahrung Gescheitert(int fehler) {
    Aufbewahrung a;
    a.gescheitert = true;
    a.fehler = fehler;
    return a;
}

// Keeps at most one backup of display data beside the file: of the
// candidates still left when held, the newest copy, where there is one, else
// the newest backup (with `nur_mit_kopie`: a copy or nothing), becomes
// "<file>.alt", and the others go. A copy holds a session's data: no backup,
// however new, wins over it. Where another entry holds "<file>.alt" (not
// left, or not the user's own), the backup takes a name of its own (one that
// has one already keeps it). Nothing when none was kept.
std::optional<Aufbewahrung> Behalte_eine_Sicherung(const Text& datei, const Nebendateien& n, bool nur_mit_kopie) {
    const int ordner = n.ordner.fd();
    const auto& kandidaten = n.kandidaten;
    std::vector<const Gefundene_Datei*> nach_rang;
    for (const Gefundene_Datei& d : kandidaten) nach_rang.push_back(&d);
    const auto rang = [](const Gefundene_Datei* d) { return std::pair{Ist_Kopie(*d), Zeit(d->st)}; };
    std::sort(nach_rang.begin(), nach_rang.end(), [&](const auto* x, const auto* y) { return rang(x) > rang(y); });
    // The kept one: the first by rank that is still left, held until it is in place.
    const Gefundene_Datei* behalten = nullptr;
    std::unique_ptr<Verlassene_Datei> halt;
    for (const Gefundene_Datei* d : nach_rang) {
        if (nur_mit_kopie && !Ist_Kopie(*d)) break;
        if ((halt = Halte(ordner, *d))) {
            behalten = d;
            break;
        }
    }
    if (!behalten) return std::nullopt;
    const std::int64_t zeit_behalten = Zeit(halt->st());
    Aufbewahrung a;
    a.aus_kopie = Ist_Kopie(*behalten);
    a.sicherung = Pfad_als_Text(n.pfad(*behalten).native());
    const Gefundene_Datei* ersetzt = nullptr;
    if (behalten->art != Nebenname::Sicherung) {
        a.sicherung = Sicherungsname(datei);
        const std::string sicherung = Pfad_nativ(a.sicherung).filename().native();
        // The older backup is replaced in one step, so that it stays until the
        // kept one is in place.
        const auto aeltere = std::find_if(kandidaten.begin(), kandidaten.end(),
                                          [&](const Gefundene_Datei& d) { return d.name == sicherung; });
        if (aeltere != kandidaten.end()) {
            const auto halt_aeltere = Halte(ordner, *aeltere);
            if (halt_aeltere && Haelt_noch(ordner, behalten->name, halt->st()) &&
                Haelt_noch(ordner, aeltere->name, halt_aeltere->st()) &&
                ::renameat(ordner, behalten->name.c_str(), ordner, sicherung.c_str()) == 0) {
                ersetzt = &*aeltere;
                a.neuere_ersetzt = Zeit(halt_aeltere->st()) > zeit_behalten && a.aus_kopie;
            }
        }
        if (!ersetzt) {
            if (!Haelt_noch(ordner, behalten->name, halt->st())) return Aufbewahrung{};  // gone meanwhile
            if (!Benenne_um_ohne_Ersetzen(ordner, behalten->name, sicherung)) {
                if (errno != EEXIST) return Gescheitert(errno);
                // A backup under a name of its own already has one.
                if (behalten->art == Nebenname::Eigene_Sicherung) {
                    a.sicherung = Pfad_als_Text(n.pfad(*behalten).native());
                } else {
                    a.sicherung = Sicherungsname(datei, Eigene_Endung());
                    const std::string eigene = Pfad_nativ(a.sicherung).filename().native();
                    if (!Benenne_um_ohne_Ersetzen(ordner, behalten->name, eigene)) return Gescheitert(errno);
                }
            }
        }
    }
    halt.reset();
    // What held a session's data, or newer bytes than the kept copy, is named.
    for (const Gefundene_Datei& d : kandidaten) {
        if (&d == behalten || &d == ersetzt) continue;
        const auto halt_d = Halte(ordner, d);
        if (!halt_d || !Entferne_wenn_unveraendert(ordner, d.name, halt_d->st())) continue;
        if (Ist_Kopie(d) || (a.aus_kopie && Zeit(halt_d->st()) > zeit_behalten)) {
            a.entfernt.push_back(Pfad_als_Text(n.pfad(d).native()));
        }
    }
    return a;
}

}  // namespace

std::optional<Aufbewahrung> Bewahre_alte_Kopien(const Programmzustand& p) {
    // The copies of a program that has the file open now are no earlier
    // session's: they stay where they are.
    if (p.Kopie_in_Gebrauch != 0 || p.Anderswo_geoeffnet) return std::nullopt;
    return Behalte_eine_Sicherung(p.Graphikdatei_Pfad, Finde_Nebendateien(p.Graphikdatei_Pfad, true), true);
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

void Raeume_nach_dem_Schliessen(Programmzustand& p, bool kopien_behalten, const Schreibstoerung& stoerung) {
    const Text& datei = p.Graphikdatei_Pfad;
    // Only now that the file is in place are the copies of no more use; only
    // those this open wrote, while their names still hold what it wrote there.
    if (!kopien_behalten) p.Kopien.Entferne(stoerung);
    // What killed writes of this file left: the temporary files of its
    // copies and more than one backup. Left copies of other runs wait for the
    // next open's write-back, which tells of them.
    Nebendateien reste = Finde_Nebendateien(datei, false);
    for (std::size_t k = 1; k <= kKopien; ++k) {
        if (const Graphikkopie* kopie = p.Kopien.Kopie(k); !kopie->Pfad.empty()) {
            reste.kopiennamen.push_back(Pfad_nativ(kopie->Pfad));
        }
    }
    for (const auto& kopie : reste.kopiennamen) Entferne_Reste(kopie);
    Behalte_eine_Sicherung(datei, reste, false);
    p.Kopien.Gib_frei();
}

}  // namespace kalmor
