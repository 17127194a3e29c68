// What the main window needs beyond the result model: the core's procedures it calls
// (`Kernablauf`), a seam: the program binds it to the core, the tests to a fake that
// fills the model as a file would.
#pragma once

#include <cstddef>

#include "kalmor/core.h"

namespace kalmor::hauptfenster {

// The core's procedures in the order the main window calls them.
class Kernablauf {
public:
    virtual ~Kernablauf() = default;
    virtual void Pruefe_Drucker() = 0;
    virtual void Pruefe_Farbdrucker() = 0;
    virtual void Fuelle_Massstabsliste() = 0;
    // The settings groups with their defaults (mode 0), faktorStrich and the boundary defaults.
    virtual void Setze_Einstellungen_Start() = 0;
    virtual void Setze_Titelzeilen_Standard() = 0;
    virtual void Lies_Einstellungen() = 0;
    virtual void Aktualisiere_Dateiliste() = 0;
    virtual void Setze_Vektormassstaebe_Standard(int Modus) = 0;
    virtual void Lies_Netzteile_und_Massstaebe() = 0;
    virtual void Ermittle_Maxima() = 0;
    virtual void Lade_Netzteilinhalt() = 0;
    virtual void Schreibe_Netzteildaten() = 0;
    virtual void Schreibe_Datei_und_Schliesse() = 0;
    // True when the program ends: false where the user chose to go on with a file whose
    // session's data could be written nowhere.
    virtual bool Beende_Programm() = 0;
    virtual Text Bilde_Inhaltstext(int Modus) = 0;
    virtual std::size_t Anzahl_Linien() = 0;
};

} // namespace kalmor::hauptfenster
