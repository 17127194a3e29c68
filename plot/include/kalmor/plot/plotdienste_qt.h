// The plot library's side of the main window's seam (Plotdienste): the plot view
// (`Plotansicht` over frmBrisko's pic_brisko), the print job of plotte.h on the
// program's printer, and the two plot dialogs. The program creates one before the main
// window is loaded and hands it over (Programm::Setze_Plotdienste); the plot view binds
// to the main window at its first use, when the window exists.
#pragma once

#include <memory>

#include "kalmor/mainwindow/plotdienste.h"
#include "kalmor/plot/anzeige.h"

namespace kalmor::forms {
class Formregister;
}
namespace kalmor::platform {
class Drucker;
class Rueckfragen;
}

namespace kalmor::plot {

struct Druckauftrag;
struct Plotzustand;
class Hauptfenster_fuer_Plotdialoge;

class Plotdienste_Qt : public hauptfenster::Plotdienste {
public:
    // Registers frmPlotten and frmDrucker; their messages and the print job's printer
    // message go through `rueckfragen`. `drucker` nullptr: the program's printer
    // (platform::Printer()) at the first print.
    Plotdienste_Qt(Core& core, forms::Formregister& reg, hauptfenster::Kernablauf& kern,
                   const hauptfenster::Hauptfensterzustand& zustand, platform::Rueckfragen& rueckfragen,
                   platform::Drucker* drucker = nullptr);
    ~Plotdienste_Qt() override;

    void Zeige_Netz() override;
    void Zeige_Blatteinteilung() override;
    void Zeige_Bezirksbezeichnungen_am_Rand() override;
    void Zeige_Legendenblock() override;

    void Plotte_Netzteil(int& Abbruch) override;
    bool Darf_alle_Netzteile_plotten() override;
    void Plotte_alle_Netzteile() override;
    void Setze_Ausgabedatei(const std::string& pfad) override;
    void Zeige_frmPlotten() override;
    void Zeige_frmDrucker(bool Ausrichtung_waehlbar) override;

    // The plot view of the loaded main window; nullptr while frmBrisko is not loaded.
    Plotansicht* ansicht();
    // The print job over the printer, created at its first use.
    Druckauftrag& auftrag();

private:
    Core& core_;
    forms::Formregister& reg_;
    hauptfenster::Kernablauf& kern_;
    const hauptfenster::Hauptfensterzustand& zustand_;
    platform::Rueckfragen& rueckfragen_;
    platform::Drucker* drucker_;
    std::unique_ptr<Hauptfenster_fuer_Plotdialoge> dialoganbindung_;
    const void* fenster_ = nullptr;  // the frmBrisko the plot view was bound to
    std::unique_ptr<Plotansicht> ansicht_;
    std::unique_ptr<Plotzustand> plotzustand_;
    std::unique_ptr<Druckauftrag> auftrag_;
};

} // namespace kalmor::plot
