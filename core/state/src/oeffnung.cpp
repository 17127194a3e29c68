#include "kalmor/oeffnung.h"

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
constexpr std::string_view kSitzungsendung = ".sitzung";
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

Text Graphikdatei_Suffix(const Programmzustand& p) { return Kopienendung(p.Oeffnung.Kopie_in_Gebrauch()); }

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

Text Sitzungsname(const Text& datei) { return Nebendatei(datei, Eigene_Endung() + std::string(kSitzungsendung)); }

Nebenname Art_des_Namens(std::string_view name, std::string_view datei_name) {
    // Always with a unique part: one per session kept.
    if (name.ends_with(kSitzungsendung)) {
        const std::string_view ohne = name.substr(0, name.size() - kSitzungsendung.size());
        const std::size_t eigen_sitzung = Eigene_Endung_am_Ende(ohne);
        if (eigen_sitzung != 0 && Ist_Stamm_von(ohne.substr(0, ohne.size() - eigen_sitzung), datei_name)) {
            return Nebenname::Sitzungsdaten;
        }
    }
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
// name still holds that file (`kennung`, as Kennung confirmed it right before).
void Entferne_Kopie(const Text& pfad, const std::optional<Dateikennung>& kennung) {
    if (pfad.empty() || !kennung) return;
    const std::filesystem::path nativ = Pfad_nativ(pfad);
    const Dateihandle ordner = Oeffne_Ordner(Ordner_von(nativ));
    const std::string name = nativ.filename().native();
    struct stat gesehen {};
    if (ordner.fd() < 0 || ::fstatat(ordner.fd(), name.c_str(), &gesehen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !Ist_Datei_mit(gesehen, *kennung)) {
        return;
    }
    Entferne_wenn_unveraendert(ordner.fd(), name, gesehen);  // one left behind loses nothing
}

// Writes a copy of the file whose rights are `rechte` under its name: never
// through a link or into an entry not the user's own, only where the name is
// free or still holds what this program last wrote there (`erwartet`), and no
// more readable to others than the file.
Schreibergebnis Schreibe_unter(const Text& pfad, const std::optional<Dateirechte>& rechte,
                               const std::optional<Dateikennung>& erwartet, std::string_view inhalt,
                               const Schreibstoerung& stoerung) {
    Schreibvorgaben v;
    v.eigener_name = true;
    v.erwartet = erwartet;
    v.nur_neu = !erwartet;
    v.inhalt_von = Schreibvorgaben::Quelle{rechte};
    return Schreibe_Datei_sicher(Pfad_nativ(pfad), inhalt, stoerung, v);
}

}  // namespace

std::optional<Dateikennung> Mit_denselben_Bytes(const std::filesystem::path& pfad, const Dateikennung& bekannt,
                                                Pruefsumme summe, int* fehler) {
    // The same file at the same name with the same size: its times alone
    // may have moved, and the bytes decide.
    const auto dieselbe_datei = [&](Dateikennung k) {
        k.aenderung_ns = bekannt.aenderung_ns;
        k.statusaenderung_ns = bekannt.statusaenderung_ns;
        return k == bekannt;
    };
    int kein_fehler = 0;
    int& grund = fehler ? *fehler : kein_fehler;
    const std::optional<Dateikennung> jetzt = Kennung_oder_Fehler(pfad, grund);
    if (!jetzt || !dieselbe_datei(*jetzt)) return std::nullopt;
    std::optional<Dateikennung> gelesen;
    errno = 0;
    const std::optional<Pruefsumme> bytes = Pruefsumme_der_Datei(pfad, &gelesen);
    // A read that failed says nothing of the bytes; one gone meanwhile is no
    // file with them.
    if (!bytes && errno != ENOENT) grund = errno != 0 ? errno : EIO;
    if (!bytes || !gelesen || !dieselbe_datei(*gelesen) || *bytes != summe) return std::nullopt;
    return gelesen;
}

// ------------------------------------------------------------- the open

Dateisperre::Stand Offene_Graphikdatei::Oeffne(Aufbewahrte_Dateien& lauf, const Text& datei,
                                               const std::optional<Dateikennung>& kennung, Pruefsumme summe) {
    Schliesse(lauf, true);
    kennung_ = kennung;
    pfad_ = Pfad_nativ(datei);
    summe_ = summe;
    // A file the run keeps is locked by the run already: a second lock of its
    // own would be refused as if another program held it.
    if (kennung) sperre_des_laufs_ = lauf.Leihe_aus(kennung->geraet, kennung->inode);
    // Content not read from a file: no other program can have it open.
    const Dateisperre::Stand stand = kennung && !sperre_des_laufs_ ? sperre_.Sperre(Pfad_nativ(datei), kennung)
                                                                   : Dateisperre::Stand::Gesperrt;
    anderswo_ = stand == Dateisperre::Stand::Anderswo_offen || stand == Dateisperre::Stand::Anderswo_aufbewahrt;
    ohne_sperre_ = stand == Dateisperre::Stand::Keine_Sperren;
    // The rights of the file read, taken now: where no lock holds it, a save
    // of another program may replace it before the close, and the file at
    // the name then gives nothing.
    if (kennung) rechte_ = Rechte_des_Gelesenen();
    return stand;
}

std::optional<Dateirechte> Offene_Graphikdatei::Rechte_des_Gelesenen() const {
    if (auto rechte = sperre_.Rechte()) return rechte;
    if (sperre_des_laufs_) {
        if (auto rechte = sperre_des_laufs_->Rechte()) return rechte;
    }
    const Dateihandle fd(::open(pfad_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.fd() < 0 || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != kennung_->geraet ||
        st.st_ino != kennung_->inode) {
        return std::nullopt;
    }
    return Rechte_von(fd.fd());
}

void Offene_Graphikdatei::Schliesse(Aufbewahrte_Dateien& lauf, bool kopien_behalten,
                                    const Schreibstoerung& stoerung) {
    if (!kopien_behalten) {
        for (std::size_t k = 1; k <= kKopien; ++k) {
            const Graphikkopie& kopie = kopien_[k - 1];
            if (kopie.Pfad.empty() || !kopie.Kennung) continue;
            if (stoerung && stoerung(Schreibschritt::Loeschen, Pfad_nativ(kopie.Pfad))) continue;
            Entferne_Kopie(kopie.Pfad, Kennung(k));
        }
    }
    // After the copies are removed: none is left unlocked while this open may still use it.
    for (Dateisperre& sperre : kopiensperren_) sperre.Gib_frei();
    sperre_.Gib_frei();
    if (sperre_des_laufs_) {
        lauf.Nimm_zurueck(kennung_->geraet, kennung_->inode, std::move(*sperre_des_laufs_));
        sperre_des_laufs_.reset();
    }
    kennung_.reset();
    rechte_.reset();
    pfad_.clear();
    summe_ = 0;
    anderswo_ = ohne_sperre_ = false;
    in_gebrauch_ = 0;
    kopien_ = {};
}

std::optional<Dateirechte> Offene_Graphikdatei::Rechte() const {
    if (!kennung_) return std::nullopt;
    if (auto rechte = Rechte_des_Gelesenen()) return rechte;
    return rechte_;
}

const Graphikkopie* Offene_Graphikdatei::Kopie(std::size_t k) const noexcept {
    return k >= 1 && k <= kKopien ? &kopien_[k - 1] : nullptr;
}

std::optional<Dateikennung> Offene_Graphikdatei::Kennung(std::size_t k) const {
    const Graphikkopie* kopie = Kopie(k);
    if (!kopie || !kopie->Kennung) return std::nullopt;
    const std::filesystem::path nativ = Pfad_nativ(kopie->Pfad);
    // A chmod, a second link or an attribute (sync clients set them on every
    // file) moves the change time alone, a touch or a tool that restores
    // times the modification time too: the bytes decide, as at the close.
    if (Kennung_von(nativ) == kopie->Kennung) return kopie->Kennung;
    if (auto gleich = Mit_denselben_Bytes(nativ, *kopie->Kennung, kopie->Summe)) return gleich;
    return kopie->Kennung;
}

Schreibergebnis Offene_Graphikdatei::Schreibe_Kopie(const Text& datei, std::string_view inhalt,
                                                    const Schreibstoerung& stoerung) {
    const std::size_t k = Naechste_Kopie(in_gebrauch_);
    Graphikkopie& kopie = kopien_.at(k - 1);
    // Beside a file another program has open, or may have open unseen (no
    // locks), its copies may hold the usual names.
    if (kopie.Pfad.empty()) kopie.Pfad = Kopienname(datei, k, anderswo_ || ohne_sperre_ ? Eigene_Endung() : std::string{});
    const std::optional<Dateirechte> rechte = Rechte();
    Schreibergebnis ergebnis = Schreibe_unter(kopie.Pfad, rechte, Kennung(k), inhalt, stoerung);
    if (ergebnis.ausgang == Schreibausgang::Fremd || ergebnis.ausgang == Schreibausgang::Geaendert ||
        ergebnis.gleich_weg()) {
        // The name holds an entry the program may not use, or one put there
        // since its last write (or right after this one): the copy takes a
        // name of its own. What this open wrote at the old name (given a
        // second name since, say) is of no more use there. A file the first
        // write kept under a name of its own is named with the second's result.
        const std::optional<Dateikennung> alt_kennung = Kennung(k);
        const Graphikkopie alt = std::exchange(kopie, {Kopienname(datei, k, Eigene_Endung()), std::nullopt, 0});
        Schreibergebnis erstes = std::exchange(ergebnis, Schreibe_unter(kopie.Pfad, rechte, std::nullopt, inhalt, stoerung));
        if (ergebnis.gut()) Entferne_Kopie(alt.Pfad, alt_kennung);
        if (ergebnis.aufbewahrt.empty()) {
            ergebnis.aufbewahrt = std::move(erstes.aufbewahrt);
            ergebnis.aufbewahrt_neuere = erstes.aufbewahrt_neuere;
        }
    }
    if (!ergebnis.gut()) return ergebnis;
    kopie.Kennung = ergebnis.kennung;
    kopie.Summe = Pruefsumme_von(inhalt);
    // On the file just written, which the rename put there, never through a
    // link: not on what may stand at the name a moment later. The lock on
    // what the copy was before goes with it.
    kopiensperren_[k - 1].Sperre(Pfad_nativ(kopie.Pfad), kopie.Kennung, false);
    in_gebrauch_ = k;
    return ergebnis;
}

// ------------------------------------------------- the run's kept files

namespace {

bool Gleiche_Kennung(const struct stat& st, std::uint64_t geraet, std::uint64_t inode) {
    return static_cast<std::uint64_t>(st.st_dev) == geraet && static_cast<std::uint64_t>(st.st_ino) == inode;
}

}  // namespace

void Aufbewahrte_Dateien::Merke(const Text& pfad, std::uint64_t geraet, std::uint64_t inode,
                                std::optional<Dateisperre> sperre) {
    if (Zeile* alt = Finde(geraet, inode)) {
        // Known already: the row moves to the end, as the newest.
        if (!sperre && alt->sperre) sperre = std::move(alt->sperre);
        zeilen_.erase(zeilen_.begin() + (alt - zeilen_.data()));
    }
    struct stat st {};
    const bool da = ::lstat(Pfad_nativ(pfad).c_str(), &st) == 0 && Gleiche_Kennung(st, geraet, inode);
    if (!sperre) {
        Dateikennung kennung;
        kennung.geraet = geraet;
        kennung.inode = inode;
        // Only while the name still holds that file, never through a link.
        Dateisperre neu;
        if (neu.Sperre(Pfad_nativ(pfad), kennung, false) == Dateisperre::Stand::Gesperrt) sperre = std::move(neu);
    }
    // Kept, not open: another program's open of it is told so.
    if (sperre) sperre->Teile();
    zeilen_.push_back({pfad, geraet, inode, da ? Kennung_aus(st, st).statusaenderung_ns : -1, std::move(sperre)});
    Begrenze();
}

bool Aufbewahrte_Dateien::Enthaelt(const struct stat& st) const {
    return std::any_of(zeilen_.begin(), zeilen_.end(), [&](const Zeile& z) {
        if (!Gleiche_Kennung(st, z.geraet, z.inode)) return false;
        // The lock keeps the file, and so its inode, from going.
        if (z.sperre) return true;
        struct stat jetzt {};
        return ::lstat(Pfad_nativ(z.pfad).c_str(), &jetzt) == 0 && S_ISREG(jetzt.st_mode) &&
               Gleiche_Kennung(jetzt, z.geraet, z.inode) &&
               Kennung_aus(jetzt, jetzt).statusaenderung_ns == z.statusaenderung_ns;
    });
}

std::optional<Dateisperre> Aufbewahrte_Dateien::Leihe_aus(std::uint64_t geraet, std::uint64_t inode) {
    Zeile* z = Finde(geraet, inode);
    if (!z) return std::nullopt;
    return std::exchange(z->sperre, std::nullopt);
}

void Aufbewahrte_Dateien::Nimm_zurueck(std::uint64_t geraet, std::uint64_t inode, Dateisperre sperre) {
    Zeile* z = Finde(geraet, inode);
    if (!z) return;  // the lock goes with the object
    const Text pfad = z->pfad;
    zeilen_.erase(zeilen_.begin() + (z - zeilen_.data()));
    // The open's save put the session's data, as the user changed them, at
    // the name the box gave: they are kept there as the file was.
    struct stat st {};
    if (::lstat(Pfad_nativ(pfad).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const bool dieselbe = Gleiche_Kennung(st, geraet, inode);
    Merke(pfad, st.st_dev, st.st_ino, dieselbe ? std::optional<Dateisperre>(std::move(sperre)) : std::nullopt);
}

Aufbewahrte_Dateien::Zeile* Aufbewahrte_Dateien::Finde(std::uint64_t geraet, std::uint64_t inode) noexcept {
    const auto it = std::find_if(zeilen_.begin(), zeilen_.end(),
                                 [&](const Zeile& z) { return z.geraet == geraet && z.inode == inode; });
    return it == zeilen_.end() ? nullptr : &*it;
}

void Aufbewahrte_Dateien::Begrenze() {
    std::size_t gesperrt = 0;
    for (auto it = zeilen_.rbegin(); it != zeilen_.rend(); ++it) {
        if (it->sperre && ++gesperrt > kGesperrt) it->sperre.reset();
    }
}

Text Name_der_Kopie(const Programmzustand& p, std::size_t k) {
    if (k == 0) return p.Graphikdatei_Pfad;
    const Graphikkopie* kopie = p.Oeffnung.Kopie(k);
    return kopie && !kopie->Pfad.empty() ? kopie->Pfad : Kopienname(p.Graphikdatei_Pfad, k);
}

std::optional<std::string> Lies_Kopie_in_Gebrauch(const Programmzustand& p, const Graphikpuffer& puffer,
                                                  const Schreibstoerung& stoerung, bool& ersetzt, int& fehler) {
    ersetzt = false;
    fehler = 0;
    const std::size_t in_gebrauch = p.Oeffnung.Kopie_in_Gebrauch();
    const auto pfad = Pfad_nativ(Name_der_Kopie(p, in_gebrauch));
    // The file itself as it is now (the close asks before it writes there),
    // a copy only as this open wrote it: the same rule as every reader's.
    const std::optional<Dateikennung> erwartet = Erwartete_Kennung(p);
    const std::optional<Dateikennung>& gelesen = in_gebrauch == 0 ? p.Oeffnung.Graphikdatei_Kennung() : erwartet;
    if (stoerung && stoerung(Schreibschritt::Lesen, pfad)) return std::nullopt;
    // The buffer holds the bytes of the file the session read: no second read,
    // whatever stands at the name now.
    if (gelesen && puffer.kennung() == gelesen) return std::string(puffer.datei_bytes());
    std::optional<Dateikennung> jetzt;
    errno = 0;
    std::optional<std::string> bytes = Lies_Datei_ganz(pfad, {}, &jetzt);
    // A read that failed (no descriptor free, an I/O error, the name gone)
    // saw nothing of what stands there: its errno is the reason, never a
    // replaced file.
    // Read, but what stands at the name could not be looked at: those bytes
    // may be anyone's, and the look's errno is the reason.
    if (!bytes || (erwartet && !jetzt)) {
        fehler = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    if (!erwartet || jetzt == erwartet) return bytes;
    ersetzt = true;
    return std::nullopt;
}

std::optional<Dateikennung> Erwartete_Kennung(const Programmzustand& p) {
    return p.Oeffnung.Kennung(p.Oeffnung.Kopie_in_Gebrauch());
}

}  // namespace kalmor
