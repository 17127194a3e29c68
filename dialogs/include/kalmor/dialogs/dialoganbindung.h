// What the dialogs frmObjekte, frmLegende and frmVerwopt need of their
// neighbours, behind two small seams so that each dialog can be driven alone:
//  - `Hauptfensteranbindung`: the main window frmBrisko and the plot view
//    (its enabled state, its measures for placing a dialog, the view window
//    and the redraw of the map or the plot view). The program implements it
//    over frmBrisko; tests record the calls.
//  - `Dialogkern`: the procedures of the core that the dialogs call. Each
//    method calls the core's procedure of the same name; a test may override
//    one (a reader, say) to see when it runs without a Graphikdatei.
// Plus the dialog-frame helpers the three share: the redraw by Anzeigemodus,
// the place of a combo's text in its list, and the conversions of texts between the core
// (Windows-1252) and the windows.
#pragma once

#include <QString>
#include <QWidget>

#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/entwurf.h"
#include "kalmor/zahlfelder.h"

namespace kalmor::dialoge {

using forms::Hauptfenstermasse;

class Hauptfensteranbindung {
public:
    virtual ~Hauptfensteranbindung() = default;
    // frmBrisko.Enabled: False while a dialog is open, True when it closes. A
    // dialog shown with frmBrisko as its owner is a child window, and Qt
    // disables the children of a disabled widget: the main window takes this
    // as "no input to its own menus, toolbar and drawing area".
    virtual void Setze_Hauptfenster_Enabled(bool Enabled) = 0;
    virtual Hauptfenstermasse Masse() const = 0;
    // The map view (sets Anzeigemodus 0) and the plot view (sets it 1).
    virtual void Zeichne_Netz() = 0;
    virtual void Zeige_Netz() = 0;
    // The visible map window; mode 1 widens it by 1/20 of each range first.
    virtual void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus) = 0;
};

class Dialogkern {
public:
    explicit Dialogkern(Core& core) : core_(core) {}
    virtual ~Dialogkern() = default;
    Core& core() const { return core_; }

    virtual void Setze_Darstellungsart();
    virtual void Bestimme_Meridianstreifen();
    virtual void Lies_Beobachtungen();
    virtual void Lies_Ergebnisvektoren();
    virtual void Berechne_Zeichnungsausdehnung();
    virtual void Pruefe_Drucker();
    // The boundary-file defaults, with the program folder of the platform.
    virtual void Setze_Verwaltungsgrenzen_Standard();

private:
    Core& core_;
};

// The redraw at the end of every dialog: Anzeigemodus 0 draws the map view,
// 1 the plot view, any other value nothing.
void Zeichne_nach_Anzeigemodus(const Core& core, Hauptfensteranbindung& haupt);

// The 1-based place of the combo's text in its list into `wert`: every match counts
// (the last one wins); no match leaves the value.
void Wert_aus_Liste(const forms::ComboBox& box, std::int32_t& wert);

// The window icon from Icondatei_Pfad when it names one.
void Setze_Fenstersymbol(QWidget* fenster, const Core& core);

// Texts of the core (1252) for the windows and back; a character the 1252
// set does not hold becomes "?".
QString Anzeigetext(std::string_view text1252);
Text Kerntext(const QString& text);

// Formatiere_Zahl with an empty pad, as a window text.
QString Zahltext(double wert, std::string_view muster);

}  // namespace kalmor::dialoge
