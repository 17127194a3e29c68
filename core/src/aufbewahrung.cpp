#include "kalmor/aufbewahrung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "kalmor/aufbewahrungsplan.h"
#include "kalmor/frischer_name.h"
#include "kalmor/programmzustand.h"
#include "kalmor/schreibmeldungen.h"
#include "schreibintern.h"

namespace kalmor {

namespace {

constexpr std::size_t kKopien = 2;

// The folder beside the file as the keeper saw it: the plan's snapshot, and
// what each entry's status was, for the look before each step.
struct Ordnerblick {
    Dateihandle ordner;
    std::filesystem::path ordnerpfad;
    Ordnerbild bild;
    std::vector<struct stat> gesehen;

    Text pfad(std::size_t i) const { return Pfad_als_Text((ordnerpfad / bild.eintraege[i].name).native()); }
};

// The same file, not written, chmodded or linked since the snapshot: what
// its checksum said still holds.
bool Unveraendert_seit(const struct stat& jetzt, const struct stat& gesehen) {
    const Dateikennung a = Kennung_aus(jetzt, jetzt);
    const Dateikennung b = Kennung_aus(gesehen, gesehen);
    return a == b && jetzt.st_nlink == gesehen.st_nlink;
}

// The same file with the same bytes, whatever name it has now: a rename
// moves its change time alone.
bool Unveraendert_ausser_Name(const struct stat& jetzt, const struct stat& gesehen) {
    return jetzt.st_dev == gesehen.st_dev && jetzt.st_ino == gesehen.st_ino && jetzt.st_size == gesehen.st_size &&
           Kennung_aus(jetzt, jetzt).aenderung_ns == Kennung_aus(gesehen, gesehen).aenderung_ns;
}

// The checksum of the entry, read through a descriptor opened relative to
// the folder without following a link, while it is the file the snapshot
// saw; nothing otherwise (it then counts as unique).
std::optional<Pruefsumme> Summe_von(int ordner, const std::string& name, const struct stat& gesehen) {
    const Dateihandle fd(::openat(ordner, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.fd() < 0 || ::fstat(fd.fd(), &st) != 0 || !Unveraendert_seit(st, gesehen)) return std::nullopt;
    const std::optional<Pruefsumme> summe = intern::Pruefsumme_ab(fd.fd());
    // Written while it was read: the sum is of no one state of it.
    if (!summe || ::fstat(fd.fd(), &st) != 0 || !Unveraendert_seit(st, gesehen)) return std::nullopt;
    return summe;
}

// Looks at every entry beside the file under a name of the program's
// (`mit_kopien` false: copies are seen but not this cleanup's) and sums the
// bytes of those that may equal another's: the same size as the file (`datei`:
// its size and a way to its checksum) or as another entry the plan may act on.
// One descriptor at a time, however many entries there are.
template <class Dateisumme>
Ordnerblick Schaue_in_den_Ordner(const Text& datei, const Aufbewahrte_Dateien& lauf, bool mit_kopien,
                                 std::optional<std::int64_t> datei_groesse, Dateisumme&& datei_summe) {
    Ordnerblick b;
    b.bild.mit_kopien = mit_kopien;
    const std::filesystem::path nativ = Pfad_nativ(datei);
    const std::string name = nativ.filename().native();
    b.ordnerpfad = Ordner_von(nativ);
    b.ordner = Oeffne_Ordner(b.ordnerpfad);
    if (b.ordner.fd() < 0) return b;
    const std::time_t jetzt = std::time(nullptr);
    const auto art = [&](std::string_view eintrag) { return Art_des_Namens(eintrag, name); };
    for (std::string& eintrag : Namen_im_Ordner(b.ordner.fd(), [&](std::string_view e) { return art(e) != Nebenname::Keiner; })) {
        struct stat st {};
        if (::fstatat(b.ordner.fd(), eintrag.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        Gesehene_Datei d;
        d.art = art(eintrag);
        d.geraet = static_cast<std::uint64_t>(st.st_dev);
        d.inode = static_cast<std::uint64_t>(st.st_ino);
        d.eigen = Ist_eigene_Datei(st);
        d.alter = jetzt - st.st_mtim.tv_sec;
        d.vom_lauf = lauf.Enthaelt(st);
        // The run holds its own kept files locked: only others' locks count.
        if (!d.vom_lauf && d.eigen && d.alter >= kMindestalter) {
            const Verlassene_Datei halt(b.ordner.fd(), eintrag);
            d.gesperrt = !halt.verlassen() || !Unveraendert_seit(halt.st(), st);
        }
        d.name = std::move(eintrag);
        b.bild.eintraege.push_back(std::move(d));
        b.gesehen.push_back(st);
    }
    std::multiset<std::int64_t> groessen;
    if (datei_groesse) groessen.insert(*datei_groesse);
    for (std::size_t i = 0; i < b.bild.eintraege.size(); ++i) {
        if (Darf_angefasst_werden(b.bild.eintraege[i])) groessen.insert(b.gesehen[i].st_size);
    }
    bool datei_gebraucht = false;
    for (std::size_t i = 0; i < b.bild.eintraege.size(); ++i) {
        Gesehene_Datei& d = b.bild.eintraege[i];
        const std::int64_t groesse = b.gesehen[i].st_size;
        // A size no other has: bytes no other has, and nothing to read.
        if (!Darf_angefasst_werden(d) || groessen.count(groesse) < 2) continue;
        d.summe = Summe_von(b.ordner.fd(), d.name, b.gesehen[i]);
        datei_gebraucht = datei_gebraucht || groesse == datei_groesse;
    }
    if (datei_gebraucht) b.bild.datei_summe = datei_summe();
    return b;
}

// The entry held for a step: still left, and the file the snapshot saw,
// unchanged since. The lock keeps every other program's cleaning off it
// until the step is done.
std::unique_ptr<Verlassene_Datei> Halte(const Ordnerblick& b, std::size_t i) {
    auto halt = std::make_unique<Verlassene_Datei>(b.ordner.fd(), b.bild.eintraege[i].name);
    if (!halt->verlassen() || !Unveraendert_seit(halt->st(), b.gesehen[i])) return nullptr;
    return halt;
}

// Carries the plan out: first every copy to its fresh name (the kept ones
// are in place and the run's before anything goes), then the removals, each
// only while the file that holds the same bytes is still where the plan put
// it. A file the run keeps is neither moved nor removed: it needs no hold.
// A copy an earlier run left may be readable to others (an earlier build
// wrote copies with the bits the file had then): before it goes under a name
// that says it holds a session, it takes at most the rights of the file this
// session read (`rechte`; nothing known: private).
Aufbewahrung Fuehre_aus(const Text& datei, const Ordnerblick& b, const std::vector<Planzeile>& plan,
                        Aufbewahrte_Dateien& lauf, const std::optional<Dateirechte>& rechte) {
    Aufbewahrung a;
    const int ordner = b.ordner.fd();
    std::map<std::size_t, Text> wo;  // entry -> the name that holds its bytes now
    for (const Planzeile& z : plan) {
        if (z.schritt == Aufbewahrungsschritt::Bleibt) wo[z.eintrag] = b.pfad(z.eintrag);
        if (z.schritt != Aufbewahrungsschritt::Neuer_Name) continue;
        const std::string& name = b.bild.eintraege[z.eintrag].name;
        const auto halt = Halte(b, z.eintrag);
        if (!halt) continue;  // in use again, or changed: it stays as it is
        Gib_Rechte_von(halt->fd(), rechte);
        Text ziel;
        int fehler = 0;
        const Namensversuch v = Mit_frischem_Namen([&] { return ziel = Sitzungsname(datei); }, [&](const Text& neu) {
            if (!Haelt_noch(ordner, name, halt->st())) {
                fehler = ENOENT;
                return Namensversuch::Fertig;
            }
            if (Benenne_um_ohne_Ersetzen(ordner, name, Pfad_nativ(neu).filename().native())) return Namensversuch::Fertig;
            fehler = errno;
            return fehler == EEXIST ? Namensversuch::Vergeben : Namensversuch::Fertig;
        });
        if (v == Namensversuch::Fertig && fehler == 0) {
            // Locked from the hold on, now by the run: no gap for another program's cleaning.
            lauf.Merke(ziel, halt->st().st_dev, halt->st().st_ino, halt->Gib_Sperre_weiter());
            a.aufbewahrt.push_back(ziel);
            wo[z.eintrag] = ziel;
        } else if (fehler != ENOENT) {
            a.nicht_bewegt.push_back({b.pfad(z.eintrag), ziel, fehler});
        }
    }
    for (const Planzeile& z : plan) {
        if (z.schritt != Aufbewahrungsschritt::Entfernen) continue;
        Text gleich_wie = datei;
        if (z.gleich_wie) {
            const auto it = wo.find(*z.gleich_wie);
            if (it == wo.end()) continue;  // its twin did not reach its place: it stays
            // Still there as the snapshot saw it, else this entry may be the only one left.
            struct stat st {};
            const std::string twin = Pfad_nativ(it->second).filename().native();
            if (::fstatat(ordner, twin.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !Unveraendert_ausser_Name(st, b.gesehen[*z.gleich_wie])) {
                continue;
            }
            gleich_wie = it->second;
        }
        const auto halt = Halte(b, z.eintrag);
        if (halt && Entferne_wenn_unveraendert(ordner, b.bild.eintraege[z.eintrag].name, halt->st())) {
            a.entfernt.push_back({b.pfad(z.eintrag), gleich_wie});
        }
    }
    return a;
}

}  // namespace

std::optional<Aufbewahrung> Bewahre_alte_Kopien(Programmzustand& p) {
    // The copies of a program that has the file open now are no earlier
    // session's: they stay where they are.
    const Offene_Graphikdatei& offen = p.Oeffnung;
    if (offen.Kopie_in_Gebrauch() != 0 || offen.Anderswo_geoeffnet()) return std::nullopt;
    // The file holds what the open read while the name still holds that file.
    const std::optional<Dateikennung>& gelesen = offen.Graphikdatei_Kennung();
    const bool wie_gelesen = gelesen && Kennung_von(Pfad_nativ(p.Graphikdatei_Pfad)) == gelesen;
    const Ordnerblick b =
        Schaue_in_den_Ordner(p.Graphikdatei_Pfad, p.Aufbewahrt, true,
                             wie_gelesen ? std::optional<std::int64_t>(gelesen->groesse) : std::nullopt,
                             [&] { return offen.Graphikdatei_Pruefsumme(); });
    Aufbewahrung a = Fuehre_aus(p.Graphikdatei_Pfad, b, Plane_Aufbewahrung(b.bild), p.Aufbewahrt, offen.Rechte());
    if (a.leer()) return std::nullopt;
    return a;
}

std::optional<Aufbewahrung> Raeume_nach_dem_Schliessen(Programmzustand& p, bool kopien_behalten,
                                                       std::optional<std::string_view> geschrieben,
                                                       const Schreibstoerung& stoerung) {
    const Text& datei = p.Graphikdatei_Pfad;
    // What killed writes of this file and of its copies left: the usual copy
    // names, one own-named name per copy (it stands for every unique part),
    // and the names this open's copies took.
    std::vector<std::filesystem::path> kopiennamen;
    for (std::size_t k = 1; k <= kKopien; ++k) {
        kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k)));
        kopiennamen.push_back(Pfad_nativ(Kopienname(datei, k, Eigene_Endung())));
        if (const Graphikkopie* kopie = p.Oeffnung.Kopie(k); !kopie->Pfad.empty()) {
            kopiennamen.push_back(Pfad_nativ(kopie->Pfad));
        }
    }
    const std::optional<Dateirechte> rechte = p.Oeffnung.Rechte();
    // Only now that the file is in place are the copies of no more use; only
    // those this open wrote, while their names still hold what it wrote there.
    p.Oeffnung.Schliesse(p.Aufbewahrt, kopien_behalten, stoerung);
    for (const auto& kopie : kopiennamen) Entferne_Reste(kopie);
    const Ordnerblick b = Schaue_in_den_Ordner(
        datei, p.Aufbewahrt, false,
        geschrieben ? std::optional<std::int64_t>(static_cast<std::int64_t>(geschrieben->size())) : std::nullopt,
        [&] { return Pruefsumme_von(*geschrieben); });
    Aufbewahrung a = Fuehre_aus(datei, b, Plane_Aufbewahrung(b.bild), p.Aufbewahrt, rechte);
    if (a.leer()) return std::nullopt;
    return a;
}

Text Aufbewahrungsmeldung(const Aufbewahrung& a) {
    const auto liste = [](const std::vector<Text>& namen) {
        Text t;
        for (std::size_t i = 0; i < namen.size(); ++i) {
            t += (i == 0 ? "" : i + 1 == namen.size() ? " und " : ", ") + namen[i];
        }
        return t;
    };
    Text t;
    const auto satz = [&t](const Text& s) { t += (t.empty() ? "" : " ") + s; };
    if (a.aufbewahrt.size() == 1) {
        satz("Die Darstellungsdaten einer fr\xFC" "heren Sitzung wurden als " + a.aufbewahrt.front() + " aufbewahrt.");
    } else if (!a.aufbewahrt.empty()) {
        satz("Die Darstellungsdaten fr\xFC" "herer Sitzungen wurden als " + liste(a.aufbewahrt) + " aufbewahrt.");
    }
    if (!a.entfernt.empty()) {
        // By the file that holds their bytes, in the order they went.
        std::vector<std::pair<Text, std::vector<Text>>> nach_ort;
        for (const auto& e : a.entfernt) {
            auto it = std::find_if(nach_ort.begin(), nach_ort.end(), [&](const auto& o) { return o.first == e.gleich_wie; });
            if (it == nach_ort.end()) it = nach_ort.insert(nach_ort.end(), {e.gleich_wie, {}});
            it->second.push_back(e.datei);
        }
        Text s = "Entfernt wurden: ";
        for (std::size_t i = 0; i < nach_ort.size(); ++i) {
            s += (i == 0 ? "" : "; ") + liste(nach_ort[i].second) + " (dieselben Daten stehen in " +
                 nach_ort[i].first + ")";
        }
        satz(s + ".");
    }
    for (const auto& n : a.nicht_bewegt) {
        Schreibergebnis grund;  // failed, for the reason alone
        grund.fehler = n.fehler;
        const Text warum = Schreibfehlergrund(grund);
        satz("Die Kopie " + n.datei + " einer fr\xFC" "heren Sitzung kann nicht als " + n.ziel +
             " aufbewahrt werden und bleibt unter ihrem Namen." + (warum.empty() ? warum : " " + warum));
    }
    return t;
}

}  // namespace kalmor
