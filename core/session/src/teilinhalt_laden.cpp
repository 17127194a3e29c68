#include "kalmor/teilinhalt_laden.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/core.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/gitter.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"
#include "kalmor/sitzungsaenderung.h"

namespace kalmor {

namespace {

// Whether the content read holds an observation or a point result of any
// kind, whole enough for its reader: the user can show it by choosing its
// kind in frmObjekte, though the switches show another.
bool Hat_Datensaetze(const Graphikpuffer& puffer) {
    static constexpr std::uint32_t arten =
        Schluesselauswahl(Schluesselbits(reihenfolge::Lagebeobachtungen_Arten)) |
        Schluesselauswahl(Schluesselbits(reihenfolge::Hoehenbeobachtungen_Arten)) |
        Schluesselbit(schluessel::GPS_RAUMVEKTOR) |
        (Schluesselauswahl(Schluesselbits(reihenfolge::Maxima_Ergebnisse)) & ~Schluesselbit(schluessel::NAECHSTEEPOCHE));
    // Damaged lines have kBeschaedigt and are passed over; a NÄCHSTEEPOCHE
    // line alone continues no change.
    bool gefunden = false;
    puffer.Fuer_Marken(0, puffer.marken().size(), arten, [&](std::string_view, std::uint32_t) { gefunden = true; });
    return gefunden;
}

}  // namespace

bool Ist_Ergebnisdatei(const Core& core) {
    if (core.programm.Lesefehler) return false;
    return core.netz.Anzahl_Netzteile() > 0 || core.teil.Anzahl_Punkte() > 0 || core.linien.Anzahl_Linien() > 0 ||
           Hat_Datensaetze(core.graphikpuffer);
}

void Vergiss_Datei(Core& core) {
    Programmzustand& p = core.programm;
    p.Datei_offen = 0;
    p.Graphikdatei_Pfad.clear();
    // Unread or no result file: what copies it has hold the session's last data.
    p.Oeffnung.Schliesse(p.Aufbewahrt, true);
    p.Lesefehler = false;
    p.Lesefehler_Grund = 0;
    p.Fremde_Kodierung = false;
    p.Netzteildaten_ungesichert = false;
    p.Netzteildaten_Fehler.clear();
    p.Sitzung_nicht_gesichert.clear();
    p.Netzteilstand_gespeichert.reset();
    Vergiss_Sitzungsstand(p);
    core.graphikpuffer.Vergiss();
    core.netz.netzteile.leeren();
    core.netz.Aktuelles_Netzteil = 0;
    core.netz.beschaedigte_Zeilen.clear();
    core.teil.punkte.leeren();
    core.teil.Anzahl_Signaturpunkte = 0;
    core.teil.numbezoffsets.leeren();
    core.linien.linien.leeren();
    core.linien.Anzahl_Fernziellabels = 0;
    Entlade_Gitterlabels(core.gitter);
    Melde_Beschriftungen(core);
    core.dienste.ui.networkPartsCleared();
    core.dienste.ui.fileClosed();
}

void Melde_beschaedigte_Zeilen(Core& core) {
    const Netzteilmodell& netz = core.netz;
    std::vector<std::size_t> zeilen;
    const auto& je_abschnitt = netz.beschaedigte_Zeilen;
    if (netz.Aktuelles_Netzteil == 0) {
        if (!je_abschnitt.empty()) zeilen = je_abschnitt.front();
    } else if (netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
        // Every section of the part's name is the part's (the readers join
        // them), and the lines before the first part count for every part
        // (the scale lines there are the whole file's).
        if (!je_abschnitt.empty()) zeilen = je_abschnitt.front();
        const Text& name = netz.netzteile[netz.Aktuelles_Netzteil].Netzteil_Name;
        for (std::size_t k = 1; k <= netz.Anzahl_Netzteile() && k < je_abschnitt.size(); ++k) {
            if (netz.netzteile[k].Netzteil_Name == name) {
                zeilen.insert(zeilen.end(), je_abschnitt[k].begin(), je_abschnitt[k].end());
            }
        }
        std::sort(zeilen.begin(), zeilen.end());
    }
    if (zeilen.empty()) return;

    constexpr std::size_t kHoechstens = 10;
    Text liste;
    for (std::size_t i = 0; i < zeilen.size() && i < kHoechstens; ++i) {
        if (i > 0) liste += ", ";
        liste += std::to_string(zeilen[i]);
    }
    if (zeilen.size() > kHoechstens) liste += ", \x85";  // the ellipsis in 1252
    const Text satz = zeilen.size() == 1
                          ? "Zeile " + liste + " kann nicht gelesen werden und bleibt unver\xE4ndert."
                          : "Zeilen " + liste + " k\xF6nnen nicht gelesen werden und bleiben unver\xE4ndert.";
    core.dienste.ui.showMessage("Graphikdatei", "Datei " + core.programm.Graphikdatei_Pfad + ":\n" + satz);
}

bool Lade_Netzteilinhalt(Core& core, bool melden) {
    core.dienste.ui.setBusy(true);
    for (int z = 2; z <= 4; ++z) core.titelzeilen[z].setTitelText("");
    Setze_Objektauswahl_Standard(core);
    // Points first: the lines take their end classes from the point table.
    bool gelesen = Lies_Punkte(core);
    gelesen = Lies_Beobachtungen(core) && gelesen;
    gelesen = Lies_Ergebnisvektoren(core) && gelesen;
    // The lookups of a large part take tens of megabytes; the layout and the
    // drawing that follow need the memory more than the next load its reuse.
    core.graphikpuffer.indizes = {};
    // The layout measures everything just read.
    Bestimme_Plotmassstab(core);
    Bestimme_Meridianstreifen(core);
    // What the copy in use holds of the part, for a write-back that fails.
    if (melden) {
        if (!gelesen) {
            core.programm.Lesefehler = true;
            if (core.programm.Lesefehler_Grund == 0) core.programm.Lesefehler_Grund = core.graphikpuffer.fehler();
        }
        Melde_beschaedigte_Zeilen(core);
    }
    return gelesen;
}

void Merke_geoeffnete_Datei(Core& core) {
    Programmzustand& p = core.programm;
    const Graphikpuffer& puffer = core.graphikpuffer;
    // A new open: its changes count from its first load.
    Vergiss_Sitzungsstand(p);
    const Dateisperre::Stand stand =
        p.Oeffnung.Oeffne(p.Aufbewahrt, p.Graphikdatei_Pfad, puffer.kennung(), Pruefsumme_von(puffer.datei_bytes()));
    if (stand == Dateisperre::Stand::Anderswo_offen || stand == Dateisperre::Stand::Anderswo_aufbewahrt) {
        const Text wie = stand == Dateisperre::Stand::Anderswo_offen
                             ? Text(" ist bereits in einem anderen Programm ge\xF6" "ffnet.")
                             : Text(" wird von einem anderen Programm, das noch l\xE4" "uft, als Darstellungsdaten"
                                    " einer Sitzung aufbewahrt.");
        core.dienste.ui.showMessage(
            "Graphikdatei", "Die Datei " + p.Graphikdatei_Pfad + wie +
                                "\nWas jenes dort speichert, wird"
                                " beim Schlie\xDF" "en nicht ohne R\xFC" "ckfrage \xFC" "berschrieben; die"
                                " Darstellungsdaten dieser Sitzung stehen in eigenen Kopien.");
    }
}

bool Lies_und_oeffne_Graphikdatei(Core& core) {
    const bool gelesen = Lies_Netzteile_und_Massstaebe(core);
    // Read from the file itself: this is the open.
    if (core.programm.Oeffnung.Kopie_in_Gebrauch() == 0) {
        if (gelesen) {
            Merke_geoeffnete_Datei(core);
        } else {
            // An earlier open's locks are no one's now.
            core.programm.Oeffnung.Schliesse(core.programm.Aufbewahrt, true);
        }
    }
    return gelesen;
}

bool Lade_Netzteil_zur_Anzeige(Core& core) {
    const bool gelesen = Lade_Netzteilinhalt(core);
    if (gelesen) Merke_Netzteilstand(core);
    return gelesen;
}

}  // namespace kalmor
