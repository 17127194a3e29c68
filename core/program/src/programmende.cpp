// The recent-file list and the program exit.
#include <exception>
#include <string>
#include <vector>

#include "kalmor/einstellungsdatei.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/sitzungsaenderung.h"

namespace kalmor {

namespace {

constexpr int kDateilisteLaenge = 4;

// 1252: "ä" is 0xE4.
constexpr const char* kDruckerTitel = "Druckerauswahl";
constexpr const char* kDruckerFrage =
    "Sie haben im Laufe der Bearbeitung Ihren Standarddrucker ver\xE4ndert.\r"
    "Wollen Sie ihn jetzt erneut ausw\xE4hlen?";
constexpr const char* kEinstellungenTitel = "Einstellungen";

// Runs one step of the exit; a step that throws is reported and the exit
// goes on with the next one.
template <class Schritt>
void Schritt_ausfuehren(Core& core, Schritt&& schritt) {
    try {
        schritt();
    } catch (const std::exception&) {
        core.dienste.ui.showMessage("Beenden", "Beim Beenden ist ein Fehler aufgetreten; das Programm wird "
                                               "trotzdem beendet.");
    }
}

}  // namespace

void Zeige_Dateiliste(Core& core) {
    auto& liste = core.programm.Letzte_Graphikdateien;
    for (int k = 1; k <= kDateilisteLaenge; ++k) {
        const Text kopf = '&' + std::to_string(k) + ": ";
        const bool belegt = !liste[k].empty();
        core.dienste.ui.setRecentFileItem(k, belegt ? kopf + liste[k] : kopf, belegt);
    }
}

void Aktualisiere_Dateiliste(Core& core) {
    auto& liste = core.programm.Letzte_Graphikdateien;
    const Text pfad(Trimme(core.programm.Graphikdatei_Pfad));
    if (!pfad.empty()) {
        // Exact comparison: on Linux "Netz.dat" and "NETZ.DAT" are two files.
        int p = kDateilisteLaenge;
        for (int k = 1; k <= kDateilisteLaenge; ++k) {
            if (liste[k] == pfad) p = k;
        }
        for (int j = p; j >= 2; --j) liste[j] = liste[j - 1];
        liste[1] = pfad;
    }
    Zeige_Dateiliste(core);
}

bool Beende_Programm(Core& core, const Rueckschreibung& rueckschreibung) {
    if (!core.programm.Programm_aktiv) return true;  // the exit has run already
    auto& ui = core.dienste.ui;
    auto& drucker = core.dienste.drucker;

    // 1. The default printer changed during the run: offer the printer dialog.
    Schritt_ausfuehren(core, [&] {
        if (drucker.printerCount() <= 0) return;
        drucker.setTrackDefault(true);
        if (drucker.deviceName() != core.programm.Standarddrucker && ui.askYesNo(kDruckerTitel, kDruckerFrage)) {
            ui.showPrinterSetupDialog();
        }
        drucker.setTrackDefault(false);
    });

    // 2. The shown Graphikdatei: display data into the copy, then the file
    // itself. The write-back reports its own failures; the exit goes on.
    Schritt_ausfuehren(core, [&] {
        if (rueckschreibung.Schreibe_Netzteildaten) rueckschreibung.Schreibe_Netzteildaten(core);
    });
    Schritt_ausfuehren(core, [&] {
        if (rueckschreibung.Schreibe_Datei_und_Schliesse) rueckschreibung.Schreibe_Datei_und_Schliesse(core);
    });
    // The close could keep the session's changes nowhere and left the file
    // open: ending now loses them, so the user decides, in either mode.
    if (core.programm.Datei_offen == 1) {
        if (!Darf_ohne_Sitzung_weiter(core, Schritt::Beenden)) return false;
        Schritt_ausfuehren(core, [&] { Vergiss_Datei(core); });
    }

    // 3. and 4. The settings and, in normal mode, START and GRAPHIKDATEIEN in
    // one save of the file: a kill leaves the old file or the new one, never
    // the new settings beside the old list. One message, saying what happened:
    // not written, not a settings file, or written but for some keys.
    Einstellungsspeicherung gespeichert;
    gespeichert.geschrieben = true;
    Schritt_ausfuehren(core, [&] {
        std::vector<Profileintrag> start_und_liste;
        if (core.programm.Kommandozeile.empty()) {
            start_und_liste.push_back({"START", "Bestaetigung", core.programm.Bestaetigung});
            for (int k = 1; k <= kDateilisteLaenge; ++k) {
                start_und_liste.push_back(
                    {"GRAPHIKDATEIEN", "Graphikdatei_" + std::to_string(k), core.programm.Letzte_Graphikdateien[k]});
            }
        }
        gespeichert = Schreibe_Einstellungen(core, start_und_liste);
    });
    const Text& datei = core.programm.Einstellungsdatei_Pfad;
    if (gespeichert.fremde_Datei) {
        ui.showMessage(kEinstellungenTitel, "Die Datei " + datei +
                                                " ist keine Einstellungsdatei (sie ist als Unicode oder bin\xE4r "
                                                "gespeichert) und bleibt unver\xE4ndert. Die Einstellungen dieser "
                                                "Sitzung werden nicht gespeichert.");
    } else if (!gespeichert.geschrieben) {
        const Text grund = Schreibfehlergrund(core.dienste.profile.lastWriteResult());
        ui.showMessage(kEinstellungenTitel, "Die Einstellungen konnten nicht in die Datei " + datei +
                                                " geschrieben werden." + (grund.empty() ? "" : " " + grund));
    } else if (const Text vorbehalte = Schreibvorbehalte(core.dienste.profile.lastWriteResult());
               !gespeichert.ausgelassen.empty() || !vorbehalte.empty()) {
        // Written, but not all as it was: said once, with what was left out
        // and what the save could not keep.
        Text meldung = "Die Einstellungen wurden in die Datei " + datei + " geschrieben";
        if (!gespeichert.ausgelassen.empty()) {
            Text schluessel;
            for (const Text& s : gespeichert.ausgelassen) schluessel += (schluessel.empty() ? "" : ", ") + s;
            meldung += ", au\xDF" "er " + schluessel +
                       ": ein Zeilenumbruch passt in keine Zeile der Datei, dort bleibt der bisherige Wert.";
        } else {
            meldung += ".";
        }
        if (!vorbehalte.empty()) meldung += " " + vorbehalte;
        ui.showMessage(kEinstellungenTitel, meldung);
    }

    // 5. Before the windows unload: their unload handlers must not act like
    // OK or Abbrechen any more.
    core.programm.Programm_aktiv = false;

    // 6. Every window but the main window, the last loaded first.
    Schritt_ausfuehren(core, [&] { ui.unloadOtherWindows(); });
    return true;
}

}  // namespace kalmor
