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
#include "kalmor/mainwindow/plotdienste.h"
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
    Text Zuletzt_geoeffnet;                // the file opened last in this run (its folder starts the open dialog)
    std::int32_t Netzteile_Position_gesetzt = 0;
    std::int32_t Netzteile_Left = 0;
    std::int32_t Netzteile_Top = 0;
    std::int32_t Massstabfenster_Zustand = 0;
    Undo_Eintrag undo;
    double Gummiband_Start_R = 0, Gummiband_Start_H = 0, Gummiband_Ende_R = 0, Gummiband_Ende_H = 0;
    bool Gummiband_aktiv = false;
    bool Blatteinteilung_ziehen = false;   // a division drag of the plot view is running

    // Label drags and the information box.
    std::int64_t Pubez_Index = 0;
    float Pubez_Griff_X = 0, Pubez_Griff_Y = 0;   // twips from the label's upper-left corner
    std::int64_t Nubez_Index = 0;
    float Nubez_Griff_X = 0, Nubez_Griff_Y = 0;

    // The program box: "N" when opened from the Help menu, otherwise start-up behaviour.
    Text Logo_Modus;

    // Placement memory of the scale window (twips), for the run only.
    std::int32_t Massstabfenster_Top = 0;
    std::int32_t Massstabfenster_Left = 0;
    std::int32_t Massstabfenster_Height = 0;
};

// Where the program finds what the operating system gives it.
struct Startumgebung {
    Text Kommandozeile;        // the whole command line, empty for a normal start
    Text Programmordner;
    Text Windowsverzeichnis;
    bool Maximiert = true;     // the designed window state; tests start with a fixed size
    bool Startbox = true;      // normal mode shows the start-up box; window tests leave it out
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

protected:
    // A window that is deactivated loses the mouse: a drag of the drawing area ends.
    void changeEvent(QEvent* e) override;

public:
    // Commands.
    void m_datei_beliebig_Click();
    void m_datei_alt_Click(int Index);
    // The folder the open dialog starts in.
    QString Startordner_Oeffnen() const;
    void m_datei_beenden_Click();
    void m_ansicht_netzteile_Click();
    void m_ansicht_original_Click();
    void m_ansicht_halb_Click();
    void m_ansicht_undo_Click();
    void tlb_brisko_ButtonClick(const forms::Werkzeugknopf& Button);
    void pic_brisko_MouseDown(int Button, int Shift, double X, double Y);
    void pic_brisko_MouseMove(int Button, int Shift, double X, double Y);
    void pic_brisko_MouseUp(int Button, int Shift, double X, double Y);

    // Label drags and the information box (X, Y in twips from the label's upper-left corner).
    void lbl_pubez_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void lbl_pubez_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lbl_pubez_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void lbl_nubez_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void lbl_nubez_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lbl_nubez_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // Plot mode.
    void m_plotten_ein_Click();
    void m_plotten_aus_Click();
    void m_plotten_einstellungen_Click();
    void m_plotten_null_Click();
    void m_plotten_aktuell_Click();
    void m_plotten_alle_Click();
    void Zeige_Netz();

    // Help.
    void m_hilfe_neues_Click();
    void m_hilfe_proginfo_Click();
    void Oeffne_Hilfedatei(const Text& name);

    // Windows and dialogs (m_ansicht_massstab_Click is the item "m_ansicht_maßstab").
    void m_brisko_objekte_Click();
    void m_ansicht_massstab_Click();
    void m_optionen_darstellungen_Click();
    void m_optionen_legende_Click();
    void m_optionen_verwgrenz_Click();
    void m_optionen_drucker_Click();
    // Shows the scale window (menu item checked, toolbar button 6 disabled).
    void Zeige_Massstabfenster();

    // The road of a file and the map-view driver.
    void Oeffne_Datei(const Text& Pfad);
    void Zeichne_Gesamtansicht();
    // The state without a file as after start-up, writing nothing back.
    void Schliesse_ohne_Rueckschreiben();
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
    // The plot view and the print job; until a plot library is joined nothing is drawn.
    void Setze_Plotdienste(Plotdienste& plot) { plot_ = &plot; }
    Plotdienste& plot() const { return *plot_; }
    // Opens a modal window; the command clears the undo when it has closed.
    void Zeige_modal(forms::Form& dialog);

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
    void Verbinde_Maus();
    // Where the mouse events of pic_brisko go: a label they hit, or the drawing area.
    void Maus_Ereignis(int Art, int Button, int Shift, double X, double Y);
    void Beschriftung_Maus(int Art, forms::Labelfeld& feld, int Index, int Button, int Shift, QPointF pixel);
    // Moves the drag frame of a label array with the mouse (both label arrays drag alike).
    void Ziehe_Rahmen(forms::Labelfeld& lbl, int Index, int gezogen, float griffX, float griffY, int Button, float X, float Y);
    // Moves the sheet division of the plot view with its edge labels and legend.
    void Verberge_Blattrand_und_Legende();
    void Zeige_Blattrand_und_Legende();
    void Verberge_Blattbeschriftungen();
    void Blatteinteilung_MouseDown(double X, double Y);
    void Blatteinteilung_MouseMove(double X, double Y);
    void Blatteinteilung_MouseUp();
    // Ends a division drag whose release will not come: in the plot view as the release
    // does; after the switch to the map view, whose redraw replaces the picture, only its
    // state (the origin stays where it was dragged, as after a release).
    void Beende_Blatteinteilung_ziehen();
    // False when the job was cancelled before anything was printed.
    bool Plotte_aktuelles_Netzteil();
    // Around every print job: printer reset, the output file of the built-in PDF printer or
    // of a print into a file, and back. False: the user cancelled the file, nothing is printed.
    bool Beginne_Druckauftrag();
    void Beende_Druckauftrag();
    int Fensterstatus() const;

    Core& core_;
    Kernablauf& kern_;
    platform::Rueckfragen& rueckfragen_;
    Hauptfensterzustand& zustand_;
    Startumgebung umgebung_;
    Kartenebenen leere_ebenen_;
    Kartenebenen* ebenen_ = &leere_ebenen_;
    std::unique_ptr<Kartenebenen> bildschirmebenen_;   // the map view's own layers on pic_brisko
    Plotdienste ohne_plot_;
    Plotdienste* plot_ = &ohne_plot_;
    // The label that took the mouse press: its events go there until the release.
    forms::Labelfeld* maus_feld_ = nullptr;
    int maus_index_ = 0;
    bool ueber_label_ = false;
    // The window state was set while the window was hidden: the window system gives the
    // state's size only with the first resize after showing. That resize fits the last
    // requested window (with its mode) again, as if it had been requested at that size.
    bool zustand_ausstehend_ = false;
    Weltfenster gewuenscht_;
    int gewuenscht_modus_ = 0;
    QString Startcaption_;  // the caption without a file
};

// Captions of Ansicht > Rückgängig and the tooltip of toolbar button 3 by undo kind.
QString Undo_Text(int Art);

// "Version erstellt am " and the trimmed key Datum of section VERSION of KALMOR.VRS in the
// program folder; empty when the file or the key is missing or empty.
Text Lies_Versionstext(Core& core, const Text& Programmordner);

} // namespace kalmor::hauptfenster
