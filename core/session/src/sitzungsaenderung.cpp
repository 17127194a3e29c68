#include "kalmor/sitzungsaenderung.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kalmor/core.h"
#include "kalmor/graphikformat.h"
#include "kalmor/oeffnung.h"
#include "kalmor/erster_durchgang.h"
#include "rueckschreibung.h"

namespace kalmor {

namespace {

// The bytes of the values themselves, not their text: nothing is formatted,
// so a load of a large part costs a pass over its rows. Each text is followed
// by its length, so that no two states give the same bytes.
class Zustandsbytes {
public:
    template <class T>
    void zahl(const T wert) {
        bytes_.append(reinterpret_cast<const char*>(&wert), sizeof wert);
        if (bytes_.size() >= kPortion) {
            summe_.Nimm(bytes_);
            bytes_.clear();
        }
    }
    void text(std::string_view t) {
        bytes_ += t;
        zahl(t.size());
    }
    Pruefsumme Summe() {
        summe_.Nimm(bytes_);
        bytes_.clear();
        return summe_.Summe();
    }

private:
    static constexpr std::size_t kPortion = 1 << 16;
    Pruefsummenrechner summe_;
    std::string bytes_;
};

// The plot settings of a part as far as the close writes them
// (MaßstabGrundriss): sheet counts the layout computes itself are no setting.
Pruefsumme Plotstand(const Plotblock& b) {
    Zustandsbytes z;
    z.zahl(b.Grundrissfaktor);
    if (b.Grundrissfaktor != kNicht_gesetzt && (b.Ausrichtung == 1 || b.Ausrichtung == 2)) {
        z.zahl(b.Plotternull_R);
        z.zahl(b.Plotternull_H);
        z.zahl(Plotcode(b.Ausrichtung, b.Heftrand, b.Legendenposition));
        z.zahl(b.Blatt_Auto);
        if (!b.Blatt_Auto) {
            z.zahl(b.Blaetter_Rechts);
            z.zahl(b.Blaetter_Hoch);
        }
    }
    return z.Summe();
}

Pruefsumme Plotstand(const Netzteil& t) {
    Plotblock b;
    Kopiere_in_Plotblock(t, b);
    return Plotstand(b);
}

// What the close writes of the whole file: title line 1 and the vector scales.
Pruefsumme Dateistand(const Core& core) {
    Zustandsbytes z;
    z.text(core.titelzeilen[1].getTitelText());
    for (int k = 1; k <= 6; ++k) z.zahl(core.einstellungen.Vektormassstab[k]);
    return z.Summe();
}

std::size_t Teilindex(const Core& core) {
    const std::size_t k = core.netz.Aktuelles_Netzteil;
    return k <= core.netz.Anzahl_Netzteile() ? k : 0;
}

template <class T>
typename std::vector<T>::reference Eintrag(std::vector<T>& v, std::size_t k) {
    if (v.size() <= k) v.resize(k + 1);
    return v[k];
}

// What the copy in use holds of the current part's display data, against
// the part's first load. A part whose load failed holds what it held.
void Merke_Teil_beim_Verlassen(Core& core) {
    Programmzustand& pz = core.programm;
    if (pz.Sitzung.Teil_ungelesen) return;
    const std::size_t k = Teilindex(core);
    const std::optional<Teilladestand> geladen = Eintrag(pz.Sitzung.Teil_beim_Laden, k);
    Eintrag(pz.Sitzung.Teil_geaendert, k) = !geladen || pz.Netzteilstand_gespeichert != geladen->darstellung;
}

void Hebe(Ablage& ablage, Ablage mindestens) {
    if (static_cast<int>(ablage) < static_cast<int>(mindestens)) ablage = mindestens;
}

}  // namespace

Pruefsumme Netzteilstand(const Core& core) {
    Zustandsbytes z;
    z.zahl(core.netz.Aktuelles_Netzteil);
    for (int k = 2; k <= 4; ++k) z.text(core.titelzeilen[k].getTitelText());
    z.text(Zeile_Objekte(core.teil.objektauswahl));
    // Only a point with a signature line of its own is written with its
    // label and offsets; an epoch or change label is in no file.
    for (const Punkt& p : core.teil.punkte) {
        z.zahl(p.Punkt_Kennung);
        if (p.Punkt_Kennung == 0) continue;
        z.zahl(p.Punkt_R);
        z.zahl(p.Punkt_H);
        if (p.Punkt_Kennung != 1 && p.Punkt_Kennung != -1) continue;
        z.zahl(p.Punkt_Signatur1);
        z.zahl(p.Punkt_Signatur2);
        z.zahl(p.Punkt_Offset_Rechts);
        z.zahl(p.Punkt_Offset_Hoch);
        z.text(p.Punkt_Bezeichnung);
    }
    z.zahl(core.teil.punkte.Anzahl());
    for (const Numbezoffset& n : core.teil.numbezoffsets) {
        z.text(n.Numbezoffset_Name);
        z.zahl(n.Numbezoffset_R);
        z.zahl(n.Numbezoffset_H);
    }
    z.zahl(core.teil.numbezoffsets.Anzahl());
    return z.Summe();
}

void Merke_Netzteilstand(Core& core) {
    Programmzustand& pz = core.programm;
    const Pruefsumme stand = Netzteilstand(core);
    pz.Netzteilstand_gespeichert = stand;
    pz.Netzteildaten_ungesichert = false;
    pz.Netzteildaten_Fehler.clear();
    pz.Sitzung.Teil_ungelesen = false;
    // The first load of the open: the file's state (after the first pass
    // and the maxima) and the part's, with the plot defaults just computed.
    if (!pz.Sitzung.Datei_beim_Laden) pz.Sitzung.Datei_beim_Laden = Dateistand(core);
    if (auto& geladen = Eintrag(pz.Sitzung.Teil_beim_Laden, Teilindex(core)); !geladen) {
        geladen = Teilladestand{stand, Plotstand(core.netz.plotblock)};
    }
}

void Vergiss_Sitzungsstand(Programmzustand& pz) { pz.Sitzung = {}; }

Aenderungsstand Stand_der_Aenderungen(const Core& core) {
    const Programmzustand& pz = core.programm;
    const Sitzungsstand& s = pz.Sitzung;
    const Netzteilmodell& netz = core.netz;
    Aenderungsstand a;
    if (!s.Datei_beim_Laden || Dateistand(core) != *s.Datei_beim_Laden) a.schluss = Ablage::Speicher;
    const std::size_t aktuell = Teilindex(core);
    const auto geladen = [&](std::size_t k) -> const std::optional<Teilladestand>& {
        static const std::optional<Teilladestand> kUnbekannt;
        return k < s.Teil_beim_Laden.size() ? s.Teil_beim_Laden[k] : kUnbekannt;
    };
    // The parts left: their display data as the copy in use holds them, their
    // plot settings as their rows hold them.
    for (std::size_t k = 0; k < std::max(s.Teil_geaendert.size(), s.Teil_beim_Laden.size()); ++k) {
        if (k == aktuell && !s.Teil_ungelesen) continue;
        if (k < s.Teil_geaendert.size() && s.Teil_geaendert[k]) Hebe(a.darstellung, Ablage::Kopie);
        if (k >= 1 && k <= netz.Anzahl_Netzteile() && k != aktuell && geladen(k) &&
            Plotstand(netz.netzteile[k]) != geladen(k)->plot) {
            a.schluss = Ablage::Speicher;
        }
    }
    const std::optional<Teilladestand>& teil = geladen(aktuell);
    if (s.Teil_ungelesen) {
        if (teil && Plotstand(netz.plotblock) != teil->plot) a.schluss = Ablage::Speicher;
        return a;
    }
    const Pruefsumme jetzt = Netzteilstand(core);
    // The copy in use holds the part shown as it is now unless its last
    // write-back failed, another program replaced the copy, or it was changed
    // since (the close then writes it from memory); a part whose load was
    // not noted is what the copy holds.
    a.teil_aus_speicher = pz.Netzteildaten_ungesichert ||
                          (pz.Netzteilstand_gespeichert && *pz.Netzteilstand_gespeichert != jetzt);
    if (!teil) {
        a.darstellung = a.schluss = Ablage::Speicher;
        return a;
    }
    if (Plotstand(netz.plotblock) != teil->plot) a.schluss = Ablage::Speicher;
    if (jetzt != teil->darstellung) Hebe(a.darstellung, a.teil_aus_speicher ? Ablage::Speicher : Ablage::Kopie);
    return a;
}

bool Sitzung_geaendert(const Core& core) { return Stand_der_Aenderungen(core).geaendert(); }

bool Netzteil_geaendert(const Core& core) {
    const Sitzungsstand& s = core.programm.Sitzung;
    if (s.Teil_ungelesen) return false;
    const std::size_t aktuell = Teilindex(core);
    if (aktuell >= s.Teil_beim_Laden.size() || !s.Teil_beim_Laden[aktuell]) return true;
    return Netzteilstand(core) != s.Teil_beim_Laden[aktuell]->darstellung;
}

// ------------------------------------------------------------ the questions

namespace {

using intern::kMeldungstitel;

struct Schrittfrage {
    Text titel;
    Text frage;      // what the step would do
    Text bei_nein;   // what Nein leaves
    Text bei_ja = "Bei Ja gehen sie verloren.";
};

Schrittfrage Frage_des_Schritts(const Core& core, Schritt schritt) {
    const Text& datei = core.programm.Graphikdatei_Pfad;
    switch (schritt) {
    case Schritt::Netzteilwechsel:
        return {kMeldungstitel, "Soll das Netzteil trotzdem gewechselt werden?",
                "Bei Nein bleibt das Netzteil angezeigt, und die \xC4nderungen bleiben im Programm erhalten."};
    case Schritt::Alle_Netzteile_plotten:
        // The job reads the parts from the copy and gives the part shown back
        // as it was: nothing is lost, but the paper lacks the change.
        return {"Plotten", "Sollen die markierten Netzteile trotzdem geplottet werden?",
                "Bei Nein wird nicht geplottet.",
                "Bei Ja werden die Netzteile so geplottet, wie die Kopie sie enth\xE4lt, dieses Netzteil ohne die "
                "\xC4nderungen; die \xC4nderungen bleiben im Programm erhalten."};
    case Schritt::Andere_Datei_oeffnen:
        return {kMeldungstitel, "Soll die Datei trotzdem geschlossen und die gew\xE4hlte Datei ge\xF6" "ffnet werden?",
                "Bei Nein bleibt die Datei " + datei + " ge\xF6" "ffnet, wie sie ist."};
    case Schritt::Netzteil_ungelesen:
        return {kMeldungstitel, "Soll die Datei trotzdem geschlossen werden?",
                "Bei Nein bleibt die Datei " + datei + " ge\xF6" "ffnet, und die \xC4nderungen bleiben im Programm "
                "erhalten."};
    case Schritt::Beenden:
        return {"Beenden", "Soll das Programm trotzdem beendet werden?",
                "Bei Nein l\xE4uft das Programm weiter, und die Datei " + datei + " bleibt ge\xF6" "ffnet."};
    }
    return {};
}

// The one question: what cannot be kept, where it could not go and why, what
// the step would do; Nein, the default button, keeps everything.
bool Frage_ob_verlieren(Core& core, Schritt schritt, const Text& warum, const Text& was) {
    const Schrittfrage f = Frage_des_Schritts(core, schritt);
    return core.dienste.ui.askYesNoDefaultNo(f.titel, warum + "\n" + was + "\n" + f.frage + "\n" + f.bei_ja + " " +
                                                           f.bei_nein);
}

}  // namespace

bool Darf_Netzteil_verlassen(Core& core, Schritt schritt) {
    Programmzustand& pz = core.programm;
    if (pz.Datei_offen == 1 && pz.Netzteildaten_ungesichert) {
        if (!Frage_ob_verlieren(core, schritt,
                                pz.Netzteildaten_Fehler.empty()
                                    ? Text("Die Darstellungsdaten dieses Netzteils k\xF6nnen nicht gespeichert werden.")
                                    : pz.Netzteildaten_Fehler,
                                "Die \xC4nderungen an diesem Netzteil stehen deshalb in keiner Datei.")) {
            return false;
        }
        // A print is a look: the change stays, and the next step that would
        // drop it asks again.
        if (schritt == Schritt::Alle_Netzteile_plotten) return true;
        // Given up: the part is what the copy in use holds of it.
        pz.Netzteildaten_ungesichert = false;
        pz.Netzteildaten_Fehler.clear();
    }
    Merke_Teil_beim_Verlassen(core);
    return true;
}

bool Darf_ohne_Sitzung_weiter(Core& core, Schritt schritt) {
    const Text& warum = core.programm.Sitzung_nicht_gesichert;
    return Frage_ob_verlieren(core, schritt,
                              warum.empty() ? Text("Die Darstellungsdaten dieser Sitzung k\xF6nnen nicht gesichert "
                                                   "werden.")
                                            : warum,
                              "Die \xC4nderungen dieser Sitzung stehen deshalb in keiner Datei.");
}

bool Frage_ob_ueberschreiben(Core& core, bool entfernt, bool in_kopie) {
    const Programmzustand& pz = core.programm;
    const Offene_Graphikdatei& offen = pz.Oeffnung;
    Text text = "Die Datei " + pz.Graphikdatei_Pfad + " wurde seit dem \xD6" "ffnen ge\xE4ndert" +
                (entfernt ? Text(" oder entfernt") : Text{}) + ".";
    if (offen.Anderswo_geoeffnet()) text += " Sie war beim \xD6" "ffnen schon in einem anderen Programm ge\xF6" "ffnet.";
    text += "\nSoll sie mit den Darstellungsdaten dieser Sitzung \xFC" "berschrieben werden?\n";
    // A file that is there and changed holds what another program saved
    // since the open, most likely the one that had it open then: Ja drops it.
    if (!entfernt) {
        const Text programm = offen.Anderswo_geoeffnet() ? "das andere Programm" : "ein anderes Programm";
        text += "Bei Ja gehen die \xC4nderungen verloren, die " + programm +
                " seit dem \xD6" "ffnen dort gespeichert hat, und die Darstellungsdaten dieser Sitzung" +
                (in_kopie ? " aus der Kopie " + Aktueller_Dateiname(core) : Text{}) + " treten an ihre Stelle. ";
    }
    text += "Bei Nein bleibt sie, wie sie ist. ";
    text += in_kopie ? "Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + Aktueller_Dateiname(core) +
                           " erhalten."
                     : Text("Die Darstellungsdaten dieser Sitzung werden dann in einer eigenen Datei daneben "
                            "gesichert.");
    return core.dienste.ui.askYesNoDefaultNo(kMeldungstitel, text);
}

}  // namespace kalmor
