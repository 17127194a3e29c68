// The close: the file itself written from the copy in use, with title line 1,
// the vector scales and each part's plot settings, and what is told or asked
// where that cannot be done.
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "kalmor/aufbewahrung.h"
#include "kalmor/core.h"
#include "kalmor/frischer_name.h"
#include "kalmor/oeffnung.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/pruefsumme.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/sitzungsaenderung.h"
#include "rueckschreibung.h"

namespace kalmor {

namespace {

using namespace intern;


// Where the close cannot write the file (or another program's save replaced
// it right after) and no copy holds the session (its part write-back failed),
// the session's display data are in memory alone: they go into a backup of
// the program's own beside the file, which no other entry there is replaced
// by, as private as the file, as the file would hold them. A fresh name is
// tried afresh where one is taken, as the temporary names are. Content that
// is byte for byte what the open read (the checksum of its bytes, the notion
// by which the close's save leaves a file alone) changed nothing: there is
// nothing to keep, and no backup is written.
struct Sitzungssicherung {
    enum class Stand { Gesichert, Nichts_zu_sichern, Gescheitert };
    Stand stand = Stand::Gescheitert;
    // The sentence for the box, after one that says what became of the file;
    // where it failed, without what follows from that.
    Text satz;
    bool gescheitert() const noexcept { return stand == Stand::Gescheitert; }
};

Sitzungssicherung Sichere_Sitzung(Core& core, const std::string& inhalt, const Schreibstoerung& stoerung) {
    const Offene_Graphikdatei& offen = core.programm.Oeffnung;
    if (const auto& gelesen = offen.Graphikdatei_Kennung();
        gelesen && static_cast<std::uint64_t>(gelesen->groesse) == inhalt.size() &&
        Pruefsumme_von(inhalt) == offen.Graphikdatei_Pruefsumme()) {
        return {Sitzungssicherung::Stand::Nichts_zu_sichern,
                "Diese Sitzung hat nichts an ihr ge\xE4ndert, es geht also nichts verloren."};
    }
    Schreibvorgaben vorgaben;
    vorgaben.eigener_name = true;
    vorgaben.nur_neu = true;
    vorgaben.inhalt_von = Schreibvorgaben::Quelle{core.programm.Oeffnung.Rechte()};
    Text sicherung;
    Schreibergebnis e;
    Mit_frischem_Namen([&] { return sicherung = Sitzungsname(core.programm.Graphikdatei_Pfad); }, [&](const Text& name) {
        e = Schreibe_Datei_sicher(Pfad_nativ(name), inhalt, stoerung, vorgaben);
        // Taken meanwhile, by an entry of the program's or another's: the next name.
        return e.ausgang == Schreibausgang::Geaendert || e.ausgang == Schreibausgang::Fremd ? Namensversuch::Vergeben
                                                                                          : Namensversuch::Fertig;
    });
    if (e.gut()) {
        if (e.kennung) core.programm.Aufbewahrt.Merke(sicherung, e.kennung->geraet, e.kennung->inode);
        const Text satz = Aufbewahrungssatz(e);
        return {Sitzungssicherung::Stand::Gesichert, "Die Darstellungsdaten dieser Sitzung wurden als " + sicherung +
                                                         " gesichert." + (satz.empty() ? satz : " " + satz)};
    }
    return {Sitzungssicherung::Stand::Gescheitert, "Die Darstellungsdaten dieser Sitzung k\xF6nnen auch nicht als " +
                                                       sicherung + " gesichert werden." + Schreibschutzhinweis(e)};
}

// What stands at the file's name now, against what the open read.
enum class Zielstand { Wie_gelesen, Geaendert, Entfernt, Anderer_Link, Ungeprueft };
struct Zielpruefung {
    Zielstand stand = Zielstand::Wie_gelesen;
    // With Wie_gelesen and Geaendert: the file the save must still find there.
    std::optional<Dateikennung> erwartet;
    int fehler = 0;                        // with Ungeprueft: the errno of the look
};

Zielpruefung Pruefe_Ziel(const Programmzustand& pz) {
    const Offene_Graphikdatei& offen = pz.Oeffnung;
    const std::filesystem::path pfad = Pfad_nativ(pz.Graphikdatei_Pfad);
    int fehler = 0;
    const std::optional<Dateikennung> jetzt = Kennung_oder_Fehler(pfad, fehler);
    // Content the open did not read from a file has nothing to compare with.
    if (!offen.Graphikdatei_Kennung() || jetzt == offen.Graphikdatei_Kennung()) {
        return {Zielstand::Wie_gelesen, offen.Graphikdatei_Kennung(), 0};
    }
    // A link that leads round in a circle stands where the file stood:
    // another entry at the name, no look that failed.
    if (!jetzt && fehler == ELOOP) return {Zielstand::Anderer_Link, std::nullopt, 0};
    // A look that failed (an I/O error, no descriptor free) says nothing of
    // what stands there.
    if (!jetzt) {
        return {fehler != 0 ? Zielstand::Ungeprueft : Zielstand::Entfernt, std::nullopt, fehler};
    }
    // A chmod, a new hard link (backup tools) or an extended attribute
    // (indexers, sync clients) moves only the change time: the bytes decide.
    int lesefehler = 0;
    if (auto gleich = Mit_denselben_Bytes(pfad, *offen.Graphikdatei_Kennung(), offen.Graphikdatei_Pruefsumme(),
                                          &lesefehler)) {
        // The save still checks at the rename that this is the file there.
        return {Zielstand::Wie_gelesen, std::move(gleich), 0};
    }
    if (lesefehler != 0) return {Zielstand::Ungeprueft, std::nullopt, lesefehler};
    // A name put there since the open that leads on through a link names
    // another file, which this open never read.
    const auto ist_link = [](const Dateikennung& k) { return k.name_geraet != k.geraet || k.name_inode != k.inode; };
    const Dateikennung& geoeffnet = *offen.Graphikdatei_Kennung();
    if (ist_link(*jetzt) && (jetzt->name_geraet != geoeffnet.name_geraet || jetzt->name_inode != geoeffnet.name_inode)) {
        return {Zielstand::Anderer_Link, std::nullopt, 0};
    }
    // The file the user is asked about: the save overwrites it only while it stands there.
    return {Zielstand::Geaendert, jetzt, 0};
}

// Where the session's display data stay when the file is not written: in the
// copy in use where it holds them, else in a backup of their own. `gescheitert`
// when they can be kept nowhere.
struct Verbleib {
    Text satz;
    bool gescheitert = false;
};

Verbleib Bewahre_Sitzung(Core& core, bool in_kopie, const std::string& inhalt, const Schreibstoerung& stoerung) {
    if (in_kopie) {
        return {"Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + Aktueller_Dateiname(core) + " erhalten."};
    }
    const Sitzungssicherung s = Sichere_Sitzung(core, inhalt, stoerung);
    return {s.satz, s.gescheitert()};
}

}  // namespace

bool Schreibe_Datei_und_Schliesse(Core& core) { return Schreibe_Datei_und_Schliesse_mit(core, {}); }

bool Schreibe_Datei_und_Schliesse_mit(Core& core, const Schreibstoerung& stoerung) {
    Programmzustand& pz = core.programm;
    pz.Sitzung_nicht_gesichert.clear();
    if (pz.Datei_offen != 1) return true;
    Sanduhr sanduhr(core.dienste.ui);

    Netzteilmodell& netz = core.netz;
    if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
        Kopiere_in_Netzteil(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
    }

    const Text quelle = Aktueller_Dateiname(core);
    const Text& datei = pz.Graphikdatei_Pfad;
    // An unchanged session has nothing to keep: where the file cannot be
    // written, or is no longer the file read, it closes without a word.
    const Aenderungsstand stand = Stand_der_Aenderungen(core);
    const bool geaendert = stand.geaendert();
    // The copy in use holds every change of the session only where the part
    // write-back put the part shown there and nothing changed that only the
    // close writes; else the session goes into the file or a backup.
    const bool in_kopie = pz.Oeffnung.Kopie_in_Gebrauch() != 0 && stand.in_kopie();
    bool gut = false;
    // Where the file is not written, the copies stay (for the next open's
    // keeper) unless they hold nothing that the file does not: an unchanged
    // session whose file is still the one read.
    bool kopien_behalten = geaendert;
    // What could not be done, where the session's data can be kept nowhere:
    // the file stays open, and the step that closes asks (sitzungsaenderung.h).
    Text nirgends;
    bool ersetzt = false;
    int fehler = 0;
    const auto eingabe = Lies_Kopie_in_Gebrauch(core.programm, core.graphikpuffer, stoerung, ersetzt, fehler);
    // The close's whole content: the parts as the copy in use holds them (the
    // part shown from memory where the copy does not hold it), with what only
    // the close writes.
    const auto inhalt_der_sitzung = [&] {
        return stand.teil_aus_speicher ? Inhalt_Datei(core, Inhalt_Netzteildaten(core, *eingabe))
                                       : Inhalt_Datei(core, *eingabe);
    };
    const auto bewahre = [&] { return Bewahre_Sitzung(core, in_kopie, in_kopie ? std::string() : inhalt_der_sitzung(), stoerung); };
    const auto melde = [&](const Text& was, const Verbleib& v) {
        if (v.gescheitert) {
            nirgends = was + "\n" + v.satz;
        } else {
            core.dienste.ui.showMessage(kMeldungstitel, was + "\n" + v.satz);
        }
    };
    if (!eingabe || Ist_Unicodetext(*eingabe)) {
        kopien_behalten = true;
        // Without the copy's bytes nothing of the session can be written.
        // A read that may succeed later leaves a copy that holds the session
        // as it is, and the file open where none holds it.
        if (geaendert) {
            const Text was = "Die Datei " + quelle + Nicht_gelesen(ersetzt, fehler) + "\nDie Datei " + datei +
                             " bleibt unver\xE4ndert.";
            const bool kann_gelingen = !eingabe && Lesen_kann_gelingen(ersetzt, fehler);
            if (!kann_gelingen) {
                core.dienste.ui.showMessage(kMeldungstitel, was);
            } else if (in_kopie) {
                melde(was, {"Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + quelle + " erhalten."});
            } else {
                nirgends = was;
            }
        }
    } else if (const Zielpruefung ziel = Pruefe_Ziel(pz); ziel.stand != Zielstand::Wie_gelesen && !geaendert) {
        // Another program's file at the name, or none: nothing of this session
        // takes its place, and the copies keep what the open read.
        kopien_behalten = true;
    } else if (ziel.stand == Zielstand::Ungeprueft) {
        const Text grund = Lesefehlergrund(ziel.fehler);
        melde("Ob die Datei " + datei + " seit dem \xD6" "ffnen ge\xE4ndert wurde, l\xE4sst sich nicht pr\xFC" "fen." +
                  (grund.empty() ? grund : " " + grund) + " Sie wird nicht \xFC" "berschrieben.",
              bewahre());
    } else if (ziel.stand == Zielstand::Anderer_Link) {
        // The user's word to overwrite "the file" would write that other
        // file: told, never asked.
        melde("Die Datei " + datei + " wurde seit dem \xD6" "ffnen ge\xE4ndert. Der Name verweist jetzt auf eine "
                                     "andere Datei.\nSie wird nicht \xFC" "berschrieben.",
              bewahre());
    } else if (ziel.stand != Zielstand::Wie_gelesen &&
               !Frage_ob_ueberschreiben(core, ziel.stand == Zielstand::Entfernt, in_kopie)) {
        // Nein: the file stays as another program left it. The question named
        // the copy that keeps the session's data; without one they go into a
        // backup of their own.
        if (!in_kopie) {
            melde("Die Datei " + datei + " wird nicht \xFC" "berschrieben.",
                  bewahre());
        }
    } else {
        // A part change that no copy holds goes into the file with the rest.
        const std::string inhalt = inhalt_der_sitzung();
        Schreibvorgaben vorgaben;
        const bool wie_gelesen = ziel.stand == Zielstand::Wie_gelesen;
        vorgaben.erwartet = ziel.erwartet;
        // Removed, and the user said to write it anew; a file another program
        // put there is replaced only where the user said so.
        vorgaben.nur_neu = pz.Oeffnung.Graphikdatei_Kennung() && ziel.stand == Zielstand::Entfernt;
        vorgaben.gleiche_auslassen = true;
        // No more rights than the file the open read, whatever stands at the name now.
        if (pz.Oeffnung.Graphikdatei_Kennung()) vorgaben.inhalt_von = Schreibvorgaben::Quelle{pz.Oeffnung.Rechte()};
        // The file as the open read it (not one the user chose to overwrite):
        // its bytes are known, and a change of them during the save is caught.
        if (wie_gelesen && ziel.erwartet) vorgaben.erwartete_pruefsumme = pz.Oeffnung.Graphikdatei_Pruefsumme();
        if (const Schreibergebnis e = Schreibe_Datei_sicher(Pfad_nativ(datei), inhalt, stoerung, vorgaben);
            !e.gut()) {
            const Text grund = e.ausgang == Schreibausgang::Geaendert
                                   ? Text(" Sie wurde eben von au\xDF" "en ge\xE4ndert.") + Schreibschutzhinweis(e)
                                   : Schreibschutzhinweis(e);
            const Text was = "Die Datei " + datei + " kann nicht geschrieben werden." + grund + " Sie bleibt unver\xE4ndert.";
            if (geaendert) {
                melde(was, bewahre());
            } else if (!Aufbewahrungssatz(e).empty()) {
                // Nothing of the session to keep, but a file the save set aside is named.
                core.dienste.ui.showMessage(kMeldungstitel, was);
            }
        } else {
            gut = true;
            // Written, but what the save could not keep (or whether it is on
            // the disk yet) is told with it, once. Where another program's
            // save replaced it right after, or another program removed it,
            // the session's data are in the copy alone (or, without one, go
            // into a backup of their own).
            if (const Text vorbehalte = Schreibvorbehalte(e); !vorbehalte.empty()) {
                Text kopie;
                if (e.gleich_weg() && geaendert) {
                    const Verbleib v = bewahre();
                    kopie = "\n" + v.satz + (v.gescheitert ? Text(" Sie gehen verloren.") : Text{});
                } else if (e.nicht_auf_dem_Datentraeger && in_kopie) {
                    kopie = "\nDie Darstellungsdaten bleiben zus\xE4tzlich in der Kopie " + quelle + " erhalten.";
                }
                core.dienste.ui.showMessage(kMeldungstitel,
                                            "Die Datei " + datei + " wurde gespeichert. " + vorbehalte + kopie);
            }
            // The copies are of no more use only now that the file is in
            // place, and kept while it may not be on the disk yet or was
            // replaced by another program's save right after.
            const bool unsicher = e.nicht_auf_dem_Datentraeger || e.gleich_weg();
            if (const auto a = Raeume_nach_dem_Schliessen(
                    pz, unsicher, unsicher ? std::nullopt : std::optional<std::string_view>(inhalt), stoerung)) {
                const Meldung_mit_Details m = Aufbewahrungsmeldung(*a);
                core.dienste.ui.showMessage(kMeldungstitel, m.text, m.details);
            }
        }
    }
    // The session's data could be kept nowhere: the file stays open with
    // them, as it was, and the step that closes asks.
    if (!nirgends.empty()) {
        pz.Sitzung_nicht_gesichert = nirgends;
        return false;
    }
    // Not written: the copies are left to the next open's keeper, which
    // takes them only once no program holds them.
    if (!gut) pz.Oeffnung.Schliesse(pz.Aufbewahrt, kopien_behalten);
    core.graphikpuffer.Vergiss();
    core.dienste.ui.fileClosed();
    pz.Datei_offen = 0;
    pz.Netzteildaten_ungesichert = false;
    pz.Netzteildaten_Fehler.clear();
    pz.Netzteilstand_gespeichert.reset();
    Vergiss_Sitzungsstand(pz);
    return gut;
}

void Netzteil_nicht_geladen(Core& core) {
    Programmzustand& pz = core.programm;
    Netzteilmodell& netz = core.netz;
    // What the tables hold of the part is what could be read: nothing of the
    // session. Its plot settings are what its row held before the load.
    pz.Sitzung.Teil_ungelesen = true;
    if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
        Kopiere_in_Plotblock(netz.netzteile[netz.Aktuelles_Netzteil], netz.plotblock);
    }
    // The failure is told; where the user keeps the file open, a later
    // switch may load the part again.
    pz.Lesefehler = false;
    pz.Lesefehler_Grund = 0;
}

}  // namespace kalmor
