// The program kalmor as one object: the core with the services it works through, the
// windows in their registry, and the binding of the core's window hooks to the main
// window. app/ creates one; the tests create one over their own services.
#pragma once

#include <memory>

#include "kalmor/core.h"
#include "kalmor/forms/form.h"
#include "kalmor/mainwindow/dienste.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/hauptfensterdialoge.h"
#include "kalmor/mainwindow/kernstoppuhr.h"
#include "kalmor/mainwindow/plotdienste.h"
#include "rueckfragen.h"

namespace kalmor::hauptfenster {

// What the core does to the windows, done on the main window and its neighbours.
class Fensterhaken : public UiHooks {
public:
    Fensterhaken(forms::Formregister& reg, platform::Rueckfragen& rueckfragen) : reg_(reg), rf_(rueckfragen) {}
    void setBusy(bool busy) override;
    void networkPartsCleared() override;
    void networkPartsRead(bool hatNetzteile) override;
    void fileClosed() override;
    void setRecentFileItem(int k, const Text& caption, bool enabled) override;
    void setPrinterMenu(const Text& caption, bool enabled) override;
    bool askYesNo(const Text& title, const Text& text) override;
    bool askYesNoDefaultNo(const Text& title, const Text& text) override;
    void showMessage(const Text& title, const Text& text) override;
    void showMessage(const Text& title, const Text& text, const Text& details) override;
    void showPrinterSetupDialog() override;
    bool showPrintToFileDialog() override;
    std::optional<Text> askOutputFile(const Text& title, const Text& vorschlag) override;
    void unloadOtherWindows() override;

private:
    frmBrisko* Haupt() const { return reg_.Falls_geladen<frmBrisko>(); }
    forms::Formregister& reg_;
    platform::Rueckfragen& rf_;
};

// Screen text sizes for the core, measured as the auto-sized labels measure them.
class Qt_Textmass : public TextMeasurer {
public:
    Textmass measure(const Text& text, const Schriftart& schrift) override;
};

// The documents, home and program folders of the platform.
class Qt_Ordner : public PlatformFolders {
public:
    std::optional<std::string> documentsFolder() override;
    std::optional<std::string> homeFolder() override;
    std::string programFolder() override;
};

// The core's procedures, called on the core.
class Kernablauf_Core : public Kernablauf {
public:
    explicit Kernablauf_Core(Core& core) : core_(core) {}
    void Pruefe_Drucker() override;
    void Pruefe_Farbdrucker() override;
    void Fuelle_Massstabsliste() override;
    void Setze_Einstellungen_Start() override;
    void Setze_Titelzeilen_Standard() override;
    void Lies_Einstellungen() override;
    void Aktualisiere_Dateiliste() override;
    void Setze_Vektormassstaebe_Standard(int Modus) override;
    void Lies_Netzteile_und_Massstaebe() override;
    void Ermittle_Maxima() override;
    void Lade_Netzteilinhalt() override;
    void Schreibe_Netzteildaten() override;
    void Schreibe_Datei_und_Schliesse() override;
    bool Beende_Programm() override;
    Text Bilde_Inhaltstext(int Modus) override;
    std::size_t Anzahl_Linien() override;

private:
    Core& core_;
};

// The services the program runs on; the tests pass their own.
struct Programmdienste {
    std::unique_ptr<PrinterService> drucker;
    std::unique_ptr<TextMeasurer> textmass;
    std::unique_ptr<CoordLib> koordinaten;
    std::unique_ptr<ProfileStore> profile;
    std::unique_ptr<PlatformFolders> ordner;
    // The core's procedures; nullptr binds them to the core itself.
    std::unique_ptr<Kernablauf> kern;
};

// The services of a real run: Qt text sizes and folders, and the printer, library and
// profile files as far as the platform and the core provide them.
Programmdienste Standarddienste();

class Programm {
public:
    Programm(Startumgebung umgebung, platform::Rueckfragen& rueckfragen, Programmdienste dienste);
    ~Programm();

    // Loads the main window: its load handler is the start-up of the program.
    frmBrisko& Starte();

    forms::Formregister reg;
    Hauptfensterzustand zustand;
    Core& core() { return *core_; }
    Kernablauf& kern() { return *kern_; }
    // The core's procedures as called, with their times (for scripted runs and benchmarks).
    Kernstoppuhr& stoppuhr() { return *kern_; }
    frmBrisko* Hauptfenster() { return reg.Falls_geladen<frmBrisko>(); }
    // Joins the plot view and the print job; call before Starte. The program keeps it.
    void Setze_Plotdienste(std::unique_ptr<Plotdienste> plot);
    Plotdienste& plot() { return *plot_; }

private:
    Startumgebung umgebung_;
    platform::Rueckfragen& rueckfragen_;
    Programmdienste dienste_;
    Fensterhaken haken_;
    std::unique_ptr<Core> core_;
    std::unique_ptr<Kernstoppuhr> kern_;
    std::unique_ptr<Dialogdienste> dialoge_;
    std::unique_ptr<Plotdienste> plot_ = std::make_unique<Plotdienste>();
};

} // namespace kalmor::hauptfenster
