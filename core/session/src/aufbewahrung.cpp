#include "kalmor/aufbewahrung.h"

#include <fcntl.h>
#include <sys/file.h>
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
// what each entry's status was, for the look before each step; where the
// plan has the file's checksum, the status of the file it is of.
struct Ordnerblick {
    Dateihandle ordner;
    std::filesystem::path ordnerpfad;
    Ordnerbild bild;
    std::vector<struct stat> gesehen;
    std::optional<struct stat> datei_gesehen;

    Text pfad(std::size_t i) const { return Pfad_als_Text((ordnerpfad / bild.eintraege[i].name).native()); }
};

// The same file, not written, chmodded or linked since the snapshot: what
// its checksum said still holds.
bool Unveraendert_seit(const struct stat& jetzt, const struct stat& gesehen) {
    const Dateikennung a = Kennung_aus(jetzt, jetzt);
    const Dateikennung b = Kennung_aus(gesehen, gesehen);
    return a == b && jetzt.st_nlink == gesehen.st_nlink;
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
// its size and a way to its checksum, given the file's status as it is now)
// or as another entry the plan may act on. One descriptor at a time, however
// many entries there are.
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
    if (datei_gebraucht) {
        // The file the checksum is of: a removal that names it as holding the
        // bytes holds it first, and only while it is still this file.
        struct stat st {};
        if (::stat(nativ.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            b.bild.datei_summe = datei_summe(st);
            if (b.bild.datei_summe) b.datei_gesehen = st;
        }
    }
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

// Where the plan put a file whose bytes another entry may go for: its name
// now, and its status as it was last seen there (the snapshot's, or the one
// right after its move).
struct Ort {
    Text pfad;
    struct stat gesehen {};
};

// The file that holds an entry's bytes, held while the entry goes: opened,
// still the very file last seen (`gesehen`, to the change time: a rewrite in
// place with its time set back shows there) under the name the box gives it,
// and, where it is an entry of the folder (`sperren`), locked shared, so that
// no other program's cleanup, which takes only files no one holds, removes it
// meanwhile (the run's own shared lock on the files it keeps allows this
// one). The file itself is no name any cleanup takes, and its open may hold
// it locked already: it is held by the descriptor alone. Where it changed,
// went, or another program holds it locked, none: the entry stays.
Dateihandle Halte_Zwilling(int ordner, const std::string& name, const struct stat& gesehen, bool sperren) {
    const int folgen = sperren ? O_NOFOLLOW : 0;
    Dateihandle fd(::openat(ordner, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | folgen));
    struct stat st {};
    if (fd.fd() < 0 || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || !Unveraendert_seit(st, gesehen)) {
        return Dateihandle();
    }
    if (sperren && ::flock(fd.fd(), LOCK_SH | LOCK_NB) != 0 && !intern::Keine_Sperren_verfuegbar(errno)) {
        return Dateihandle();
    }
    // Still under its name, and not changed before the lock took hold.
    struct stat name_st {};
    const int art = sperren ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(ordner, name.c_str(), &name_st, art) != 0 || !intern::Gleiche_Datei(name_st, st) ||
        ::fstat(fd.fd(), &st) != 0 || !Unveraendert_seit(st, gesehen)) {
        return Dateihandle();
    }
    return fd;
}

// Carries the plan out: first every copy to its fresh name (the kept ones
// are in place and the run's before anything goes), then the removals, each
// while the file that holds the same bytes is held where the plan put it
// (Halte_Zwilling). A file the run keeps is neither moved nor removed: it
// needs no hold. A copy an earlier run left may be readable to others (an
// earlier build wrote copies with the bits the file had then): before it goes
// under a name that says it holds a session, it takes at most the rights of
// the file this session read (`rechte`; nothing known: private), and never
// more than it had: the file at the name now may be another user's, more
// open than the file the copy came from.
Aufbewahrung Fuehre_aus(const Text& datei, const Ordnerblick& b, const std::vector<Planzeile>& plan,
                        Aufbewahrte_Dateien& lauf, const std::optional<Dateirechte>& rechte,
                        const Schreibstoerung& stoerung) {
    Aufbewahrung a;
    a.ordner = Pfad_als_Text(b.ordnerpfad.native());
    const int ordner = b.ordner.fd();
    std::map<std::size_t, Ort> wo;  // entry -> where its bytes are now
    for (const Planzeile& z : plan) {
        if (z.schritt == Aufbewahrungsschritt::Bleibt) wo[z.eintrag] = {b.pfad(z.eintrag), b.gesehen[z.eintrag]};
        if (z.schritt != Aufbewahrungsschritt::Neuer_Name) continue;
        const std::string& name = b.bild.eintraege[z.eintrag].name;
        const auto halt = Halte(b, z.eintrag);
        if (!halt) continue;  // in use again, or changed: it stays as it is
        Gib_Rechte_von(halt->fd(), rechte, Rechte_bisher::Eigene);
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
            // As it is under its new name (the rename moved its change time).
            Ort ort{ziel, halt->st()};
            const bool gesehen = ::fstat(halt->fd(), &ort.gesehen) == 0;
            // Locked from the hold on, now by the run: no gap for another program's cleaning.
            lauf.Merke(ziel, halt->st().st_dev, halt->st().st_ino, halt->Gib_Sperre_weiter());
            a.aufbewahrt.push_back(ziel);
            if (gesehen) wo[z.eintrag] = std::move(ort);
        } else if (fehler != ENOENT) {
            a.nicht_bewegt.push_back({b.pfad(z.eintrag), ziel, fehler});
        }
    }
    for (const Planzeile& z : plan) {
        if (z.schritt != Aufbewahrungsschritt::Entfernen) continue;
        // Where the same bytes are: a kept entry where the plan put it, or the file itself.
        Ort zwilling;
        if (z.gleich_wie) {
            const auto it = wo.find(*z.gleich_wie);
            if (it == wo.end()) continue;  // its twin did not reach its place: it stays
            zwilling = it->second;
        } else {
            if (!b.datei_gesehen) continue;
            zwilling = {datei, *b.datei_gesehen};
        }
        const std::filesystem::path zwilling_nativ = Pfad_nativ(zwilling.pfad);
        if (stoerung && stoerung(Schreibschritt::Loeschen, zwilling_nativ)) continue;
        // Held until the entry is gone: else this entry may be the only one left.
        const Dateihandle zwilling_halt =
            z.gleich_wie ? Halte_Zwilling(ordner, zwilling_nativ.filename().native(), zwilling.gesehen, true)
                         : Halte_Zwilling(AT_FDCWD, zwilling_nativ.native(), zwilling.gesehen, false);
        if (zwilling_halt.fd() < 0) continue;
        const auto halt = Halte(b, z.eintrag);
        if (!halt) continue;
        const std::string& name = b.bild.eintraege[z.eintrag].name;
        if (stoerung && stoerung(Schreibschritt::Loeschen, b.ordnerpfad / name)) continue;
        if (Entferne_wenn_unveraendert(ordner, name, halt->st())) {
            a.entfernt.push_back({b.pfad(z.eintrag), zwilling.pfad});
        }
    }
    return a;
}

}  // namespace

std::optional<Aufbewahrung> Bewahre_alte_Kopien(Programmzustand& p, const Schreibstoerung& stoerung) {
    // The copies of a program that has the file open now are no earlier
    // session's: they stay where they are.
    const Offene_Graphikdatei& offen = p.Oeffnung;
    if (offen.Kopie_in_Gebrauch() != 0 || offen.Anderswo_geoeffnet()) return std::nullopt;
    // The file holds what the open read while the name still holds that file.
    const std::optional<Dateikennung>& gelesen = offen.Graphikdatei_Kennung();
    const bool wie_gelesen = gelesen && Kennung_von(Pfad_nativ(p.Graphikdatei_Pfad)) == gelesen;
    const Ordnerblick b = Schaue_in_den_Ordner(
        p.Graphikdatei_Pfad, p.Aufbewahrt, true,
        wie_gelesen ? std::optional<std::int64_t>(gelesen->groesse) : std::nullopt,
        [&](const struct stat& st) -> std::optional<Pruefsumme> {
            // Still the file read: its checksum is the open's.
            if (!gelesen) return std::nullopt;
            const Dateikennung jetzt = Kennung_aus(st, st);
            const bool dieselbe = jetzt.geraet == gelesen->geraet && jetzt.inode == gelesen->inode &&
                                  jetzt.groesse == gelesen->groesse && jetzt.aenderung_ns == gelesen->aenderung_ns &&
                                  jetzt.statusaenderung_ns == gelesen->statusaenderung_ns;
            if (!dieselbe) return std::nullopt;
            return offen.Graphikdatei_Pruefsumme();
        });
    Aufbewahrung a =
        Fuehre_aus(p.Graphikdatei_Pfad, b, Plane_Aufbewahrung(b.bild), p.Aufbewahrt, offen.Rechte(), stoerung);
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
        [&](const struct stat&) { return std::optional<Pruefsumme>(Pruefsumme_von(*geschrieben)); });
    Aufbewahrung a = Fuehre_aus(datei, b, Plane_Aufbewahrung(b.bild), p.Aufbewahrt, rechte, stoerung);
    if (a.leer()) return std::nullopt;
    return a;
}

namespace {

// A list of names: "A", "A und B", "A, B und C".
Text Aufzaehlung(const std::vector<Text>& namen) {
    Text t;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        t += (i == 0 ? "" : i + 1 == namen.size() ? " und " : ", ") + namen[i];
    }
    return t;
}

// The path by its name in the folder where it lies there, else whole.
Text Im_Ordner(const Text& pfad, const Text& ordner) {
    const Text vor = ordner.ends_with('/') ? ordner : ordner + "/";
    if (ordner.empty() || !pfad.starts_with(vor) || pfad.find('/', vor.size()) != Text::npos) return pfad;
    return pfad.substr(vor.size());
}

// The sentence on a copy that could not be moved: where it stays and why.
Text Nicht_bewegt_satz(const Aufbewahrung::Nicht_bewegt& n, const Text& datei, const Text& ziel) {
    Schreibergebnis grund;  // failed, for the reason alone
    grund.fehler = n.fehler;
    const Text warum = Schreibfehlergrund(grund);
    return "Die Kopie " + datei + " einer fr\xFC" "heren Sitzung kann nicht als " + ziel +
           " aufbewahrt werden und bleibt unter ihrem Namen." + (warum.empty() ? warum : " " + warum);
}

}  // namespace

Meldung_mit_Details Aufbewahrungsmeldung(const Aufbewahrung& a) {
    const auto name = [&a](const Text& pfad) { return Im_Ordner(pfad, a.ordner); };
    bool gekuerzt = false;
    Text t;
    const auto satz = [&t](const Text& s) { t += (t.empty() ? "" : " ") + s; };
    if (a.aufbewahrt.size() == 1) {
        satz("Die Darstellungsdaten einer fr\xFC" "heren Sitzung wurden als " + name(a.aufbewahrt.front()) +
             " aufbewahrt.");
    } else if (!a.aufbewahrt.empty()) {
        std::vector<Text> namen;
        for (std::size_t i = 0; i < a.aufbewahrt.size() && i < kGenannte; ++i) namen.push_back(name(a.aufbewahrt[i]));
        if (a.aufbewahrt.size() > kGenannte) {
            namen.push_back(std::to_string(a.aufbewahrt.size() - kGenannte) + " weitere Dateien");
            gekuerzt = true;
        }
        satz("Die Darstellungsdaten fr\xFC" "herer Sitzungen wurden als " + Aufzaehlung(namen) + " aufbewahrt.");
    }
    if (!a.entfernt.empty()) {
        // The first few, by the file that holds their bytes, in the order they went.
        std::vector<std::pair<Text, std::vector<Text>>> nach_ort;
        for (std::size_t i = 0; i < a.entfernt.size() && i < kGenannte; ++i) {
            const auto& e = a.entfernt[i];
            auto it = std::find_if(nach_ort.begin(), nach_ort.end(),
                                   [&](const auto& o) { return o.first == e.gleich_wie; });
            if (it == nach_ort.end()) it = nach_ort.insert(nach_ort.end(), {e.gleich_wie, {}});
            it->second.push_back(name(e.datei));
        }
        Text s;
        for (std::size_t i = 0; i < nach_ort.size(); ++i) {
            s += (i == 0 ? "" : "; ") + Aufzaehlung(nach_ort[i].second) + " (dieselben Daten stehen in " +
                 name(nach_ort[i].first) + ")";
        }
        if (a.entfernt.size() > kGenannte) {
            gekuerzt = true;
            satz("Entfernt wurden " + std::to_string(a.entfernt.size()) +
                 " Dateien, deren Daten auch in einer anderen Datei stehen, darunter: " + s + ".");
        } else {
            satz("Entfernt wurden: " + s + ".");
        }
    }
    for (std::size_t i = 0; i < a.nicht_bewegt.size() && i < kGenannte; ++i) {
        const auto& n = a.nicht_bewegt[i];
        satz(Nicht_bewegt_satz(n, name(n.datei), name(n.ziel)));
    }
    if (a.nicht_bewegt.size() > kGenannte) {
        gekuerzt = true;
        satz("Weitere " + std::to_string(a.nicht_bewegt.size() - kGenannte) +
             " Kopien fr\xFC" "herer Sitzungen bleiben ebenso unter ihrem Namen.");
    }
    Meldung_mit_Details m;
    if (t.empty()) return m;
    m.text = "Im Ordner " + a.ordner + ":\n" + t;
    if (gekuerzt) m.text += "\nAlle Namen stehen in den Details.";
    // Every file with its whole path, one line each.
    const auto zeile = [&m](const Text& z) { m.details += (m.details.empty() ? "" : "\n") + z; };
    for (const Text& k : a.aufbewahrt) {
        zeile("Die Darstellungsdaten einer fr\xFC" "heren Sitzung wurden als " + k + " aufbewahrt.");
    }
    for (const auto& e : a.entfernt) {
        zeile("Entfernt wurde " + e.datei + " (dieselben Daten stehen in " + e.gleich_wie + ").");
    }
    for (const auto& n : a.nicht_bewegt) zeile(Nicht_bewegt_satz(n, n.datei, n.ziel));
    return m;
}

}  // namespace kalmor
