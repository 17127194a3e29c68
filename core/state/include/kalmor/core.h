// The program-wide state of kalmor and the services it works through.
//
// One `Core` is owned by the program and passed by reference to every
// procedure of the core; every test makes a fresh one over fakes. Its members
// are the topics of the model, each declared in its own header; a procedure
// reads and writes them by the names of the system
// (core.teil.objektauswahl.Darstellungsart, core.teil.punkte[i].Punkt_R).
#pragma once

#include "kalmor/coord_lib.h"
#include "kalmor/druckerzustand.h"
#include "kalmor/einstellungen.h"
#include "kalmor/georeferenz.h"
#include "kalmor/gitter.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/linien.h"
#include "kalmor/netzteile.h"
#include "kalmor/platform_folders.h"
#include "kalmor/printer_service.h"
#include "kalmor/profile_store.h"
#include "kalmor/programmzustand.h"
#include "kalmor/seitenlayout.h"
#include "kalmor/teilinhalt.h"
#include "kalmor/text_measurer.h"
#include "kalmor/titelzeile.h"
#include "kalmor/ui_hooks.h"

namespace kalmor {

// The services of the platform; they outlive the Core.
struct Dienste {
    UiHooks& ui;
    PrinterService& drucker;
    TextMeasurer& textmass;
    CoordLib& koordinaten;
    ProfileStore& profile;
    PlatformFolders& ordner;
};

struct Core {
    explicit Core(Dienste d) : dienste(d) {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Dienste dienste;

    Einstellungen einstellungen;  // representation settings with their _alt copies
    Titelzeilen titelzeilen;      // Titelzeilen(1..4)
    Netzteilmodell netz;          // Netzteiltabelle, Aktuelles_Netzteil, Plotblock, Maximatabelle
    Teilinhalt teil;              // Punkttabelle, Objektauswahl, Numbezoffsettabelle
    Linienmodell linien;          // Linientabelle
    Georeferenz geo;              // reference system and strip of the data
    Gittermodell gitter;          // Gittertabelle
    Seitenlayout layout;          // Seitengeometrie, Legendenblock, Ausdehnung
    Druckerzustand druckerzustand;
    Programmzustand programm;
    Ansichtszustand ansicht;
    Graphikpuffer graphikpuffer;  // the copy of the Graphikdatei in use, held by the readers
};

// The start-up state of the core: every settings group with its defaults,
// the boundary-file defaults (program folder from the platform) and the
// typography of the four title lines.
void Initialisiere_Core(Core& core);

}  // namespace kalmor
