// The settings dialogs joined to the main window: frmObjekte, frmDarstellungen (with
// frmStrichst), frmLegende and frmVerwopt reach frmBrisko through the seam
// Hauptfensteranbindung, which this file implements over the window registry, and are
// registered with it so that each is created on first use.
#pragma once

#include <memory>

#include "kalmor/core.h"
#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/dialogs/darstellungszustand.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/dialogs/frmlegende.h"
#include "kalmor/dialogs/frmobjekte.h"
#include "kalmor/dialogs/frmverwopt.h"
#include "kalmor/forms/form.h"
#include "rueckfragen.h"

namespace kalmor::hauptfenster {

class Hauptfenster_fuer_Dialoge : public dialoge::Hauptfensteranbindung {
public:
    explicit Hauptfenster_fuer_Dialoge(forms::Formregister& reg) : reg_(reg) {}
    // The dialogs are modal without an owner: the main window takes no input meanwhile,
    // so its menus, toolbar and drawing area are disabled (never the window itself).
    void Setze_Hauptfenster_Enabled(bool Enabled) override;
    dialoge::Hauptfenstermasse Masse() const override;
    void Zeichne_Netz() override;
    void Zeige_Netz() override;
    void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus) override;

private:
    forms::Formregister& reg_;
};

// What the dialogs share for the whole run.
struct Dialogdienste {
    Dialogdienste(forms::Formregister& reg, Core& core, platform::Rueckfragen& rueckfragen, std::int32_t Hintergrundfarbe);
    dialoge::Dialogkern kern;
    Hauptfenster_fuer_Dialoge haupt;
    dialoge::Darstellungsauswahl auswahl;
    dialoge::Strichstaerkewahl strichwahl;
    dialoge::Darstellungsdienste darstellung;
};

// Registers the four dialogs (and the line-width picker) with the registry.
void Registriere_Dialoge(forms::Formregister& reg, Core& core, platform::Rueckfragen& rueckfragen, Dialogdienste& d);

} // namespace kalmor::hauptfenster
