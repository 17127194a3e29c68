// frmVerwopt, "Verwaltungsgrenzendatei, Datumsübergänge": the modal dialog in
// which the user chooses the administrative-boundary file, the ellipsoid and
// projection of its coordinates and the datum-shift parameter rows (DHDN,
// ETRS 89, andere) of the boundaries and of the numbering districts, and
// starts the boundary-file optimiser.
//
// The path, the ellipsoid and the projection take effect the moment they are
// changed; the six parameter rows are stored by OK only (and set by
// Standard). The dialog keeps no copy of any value.
#pragma once

#include "kalmor/core.h"
#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "rueckfragen.h"

namespace kalmor::dialoge {

// Where the dialog starts over the main window (placement of Load and
// Activate): centred, but never left of (or above) the main window's edge
// shifted by the difference between its outer and inner measures.
struct Dialogposition {
    float Left = 0;
    float Top = 0;
};
Dialogposition Platziere_frmVerwopt(const Hauptfenstermasse& haupt, float Width, float Height);

// A parameter row as the dialog shows it: dB dL mB mL Rot, each "########0.0###".
QString Parameterzeile(double dB, double dL, double mB, double mL, double Rot);

class frmVerwopt : public forms::Form {
public:
    frmVerwopt(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt,
               platform::Rueckfragen& rueckfragen);

    forms::Frame* fra_verwgr = nullptr;
    forms::Label* lbl_grendatei = nullptr;
    forms::TextBox* txt_grendatei = nullptr;
    forms::CommandButton* cmd_grendatei = nullptr;
    forms::CommandButton* cmd_gren_opti = nullptr;
    forms::Label* lbl_gren_elli = nullptr;
    forms::ComboBox* cbo_gren_elli = nullptr;
    forms::Label* lbl_gren_abbi = nullptr;
    forms::ComboBox* cbo_gren_abbi = nullptr;
    forms::Steuerelementfeld<forms::Label> lbl_gren_tr{"lbl_gren_tr"};
    forms::Steuerelementfeld<forms::TextBox> txt_gren_tr{"txt_gren_tr"};
    forms::Frame* fra_numbez = nullptr;
    forms::Steuerelementfeld<forms::Label> lbl_numb_tr{"lbl_numb_tr"};
    forms::Steuerelementfeld<forms::TextBox> txt_numb_tr{"txt_numb_tr"};
    forms::CommandButton* cmd_standard = nullptr;
    forms::CommandButton* cmd_ok = nullptr;
    // The file-open dialog's settings; its FileName survives while the dialog is loaded.
    platform::Dateiwahl dlg_grendatei;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void cmd_grendatei_Click();
    void txt_grendatei_GotFocus();
    void txt_grendatei_LostFocus();
    void txt_grendatei_KeyDown(int& KeyCode, int Shift);
    void cbo_gren_elli_Click();
    void cbo_gren_abbi_Click();
    void txt_gren_tr_GotFocus(int Index);
    void txt_gren_tr_KeyDown(int Index, int& KeyCode, int Shift);
    void txt_numb_tr_GotFocus(int Index);
    void txt_numb_tr_KeyDown(int Index, int& KeyCode, int Shift);
    void cmd_gren_opti_Click();
    void cmd_standard_Click();
    void cmd_ok_Click();

    // Rewrites Grenzdatei_Pfad into Grenzdatei_Pfad & "_neu" (letting events
    // through meanwhile); true when the new file is complete. Failures are
    // told to the user once.
    bool Optimiere_Verwaltungsgrenzen(const Text& Eingabe, const Text& Ausgabe);

private:
    void Platzieren();
    void Zeige_Werte();
    bool Pruefe_Pfad(bool mit_Fokus);
    void Melde_Pfad_fehlt();
    void Pruefe_Zeile(forms::TextBox& zeile);
    int Lies_Zeile(forms::TextBox& zeile, double& dB, double& dL, double& mB, double& mL, double& Rot);

    Core& core_;
    Dialogkern& kern_;
    Hauptfensteranbindung& haupt_;
    platform::Rueckfragen& rueckfragen_;
};

}  // namespace kalmor::dialoge
