// frmBrisko: the main window of kalmor. Its load handler is the start-up of the program
// (normal mode with the per-user settings file, control-file mode with a Steuerdatei),
// its menus and toolbar carry the commands, the drawing area pic_brisko shows the map
// view of the current network part, and its three exits end the program through
// Beende_Programm exactly once. The window maps events to calls of the core and the
// drawing layers; it holds no file logic of its own.
#pragma once

#include <QMenuBar>

#include <cstdint>
#include <memory>

#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "kalmor/forms/menus.h"
#include "kalmor/forms/toolbar.h"
#include "kalmor/mainwindow/ansicht.h"
#include "kalmor/mainwindow/dienste.h"
#include "kalmor/mainwindow/kartenebenen.h"
#include "kalmor/mainwindow/zeichenbereich.h"
#include "rueckfragen.h"

namespace kalmor::hauptfenster {

// State of the main window and its neighbours for the whole run.
struct Hauptfensterzustand {
    std::int32_t Hintergrundfarbe = 255 + 256 * 250 + 65536 * 240;   // RGB(255,250,240)
    std::int32_t Endpunkt_Strichstaerke = 1;
    std::int32_t Endpunkt_Farbe = 0;
    std::int32_t Fensterstatus_alt = 2;    // 0 normal, 1 minimised, 2 maximised
    Text Fenstertitel;
    Text Windowsverzeichnis;               // the configurable folder of old settings files
    Text Versionstext;                     // "Version erstellt am ..." for the start-up box
    std::int32_t Netzteile_Position_gesetzt = 0;
    std::int32_t Netzteile_Left = 0;
    std::int32_t Netzteile_Top = 0;
    std::int32_t Massstabfenster_Zustand = 0;
    Undo_Eintrag undo;
    double Gummiband_Start_R = 0, Gummiband_Start_H = 0, Gummiband_Ende_R = 0, Gummiband_Ende_H = 0;
    bool Gummiband_aktiv = false;
};

// Where the program finds what the operating system gives it.
struct Startumgebung {
    Text Kommandozeile;        // the whole command line, empty for a normal start
    Text Programmordner;
    Text Windowsverzeichnis;
    bool Maximiert = true;     // the designed window state; tests start with a fixed size
};

class frmBrisko : public forms::Form {
public:
    frmBrisko(forms::Formregister& reg, Core& core, Kernablauf& kern, platform::Rueckfragen& rueckfragen, Hauptfensterzustand& zustand,
              Startumgebung umgebung);
    ~frmBrisko() override;

    // Controls, named as the window names them.
    Zeichenbereich* pic_brisko = nullptr;
    forms::Werkzeugleiste* tlb_brisko = nullptr;
    QMenuBar* menueleiste = nullptr;
    forms::Menueleiste menue;
    bool Maus_gedrueckt = false;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;

    // Commands.
    void m_datei_beliebig_Click();
    void m_datei_alt_Click(int Index);
    void m_datei_beenden_Click();
    void m_ansicht_netzteile_Click();
    void m_ansicht_original_Click();
    void m_ansicht_halb_Click();
    void m_ansicht_undo_Click();
    void tlb_brisko_ButtonClick(const forms::Werkzeugknopf& Button);
    void pic_brisko_MouseDown(int Button, int Shift, double X, double Y);
    void pic_brisko_MouseMove(int Button, int Shift, double X, double Y);
    void pic_brisko_MouseUp(int Button, int Shift, double X, double Y);

    // The road of a file and the map-view driver.
    void Oeffne_Datei(const Text& Pfad);
    void Zeichne_Gesamtansicht();
    void Zeichne_Netz();
    void Aktualisiere_Ansicht();

    // View window and undo.
    void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus);
    void Setze_Undo_Eintrag(int Art, const QString& Text);
    void Loesche_Undo_Eintrag();
    void Undo();

    // What the core does to this window (through its UiHooks).
    void Netzteile_geleert();
    void Netzteile_gelesen(bool hatNetzteile);
    void Datei_geschlossen();
    void Setze_Dateieintrag(int k, const Text& caption, bool enabled);
    void Setze_Druckermenue(const Text& caption, bool enabled);
    void Entlade_andere_Fenster();

    // The map-view layers; later issues put theirs in place of the empty ones.
    void Setze_Kartenebenen(Kartenebenen& ebenen) { ebenen_ = &ebenen; }

    Core& core() const { return core_; }
    Hauptfensterzustand& zustand() const { return zustand_; }
    platform::Rueckfragen& rueckfragen() const { return rueckfragen_; }

private:
    void Baue_Menue();
    void Baue_Werkzeugleiste();
    void Start_Steuerdatei();
    void Start_normal();
    void Anordnen();
    void Beenden(bool mit_Sanduhr);
    void Lade_und_zeige(const Text& Pfad);
    void Zeichne_Gummiband();
    int Fensterstatus() const;

    Core& core_;
    Kernablauf& kern_;
    platform::Rueckfragen& rueckfragen_;
    Hauptfensterzustand& zustand_;
    Startumgebung umgebung_;
    Kartenebenen leere_ebenen_;
    Kartenebenen* ebenen_ = &leere_ebenen_;
    std::unique_ptr<Kartenebenen> bildschirmebenen_;   // the map view's own layers on pic_brisko
};

// Captions of Ansicht > Rückgängig and the tooltip of toolbar button 3 by undo kind.
QString Undo_Text(int Art);

} // namespace kalmor::hauptfenster
