// frmLegende, "Legende": the modal dialog in which the user edits the legend
// that the plot prints in one corner of the sheet division: the four title
// lines (texts, fonts and character heights) and the corner. Fonts, heights
// and the corner take effect when chosen; the texts are stored when the
// dialog closes by OK or (while the program is running) by its close box.
// Lines 2 to 4 can be left to the standard text ("Standardtext").
#pragma once

#include "kalmor/core.h"
#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "rueckfragen.h"

namespace kalmor::dialoge {

class frmLegende : public forms::Form {
public:
    frmLegende(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt,
               platform::Rueckfragen& rueckfragen);

    forms::Frame* fra_text = nullptr;
    forms::Steuerelementfeld<forms::Label> lbl_text{"lbl_text"};
    forms::Steuerelementfeld<forms::CheckBox> chk_standard{"chk_standard"};   // lines 2..4
    forms::Steuerelementfeld<forms::CommandButton> cmd_schrift{"cmd_schrift"};
    forms::Steuerelementfeld<forms::TextBox> txt_schrift{"txt_schrift"};
    forms::Steuerelementfeld<forms::Label> lbl_einheit{"lbl_einheit"};
    forms::Steuerelementfeld<forms::TextBox> txt_legende{"txt_legende"};
    forms::Frame* fra_position = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_posi{"opt_posi"};
    forms::CommandButton* cmd_ok = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void chk_standard_Click(int Index);
    void txt_legende_GotFocus(int Index);
    void txt_schrift_GotFocus(int Index);
    void txt_legende_KeyDown(int Index, int& KeyCode, int Shift);
    void cmd_schrift_Click(int Index);
    void txt_schrift_KeyDown(int Index, int& KeyCode, int Shift);
    void txt_schrift_LostFocus(int Index);
    void opt_posi_Click(int Index);
    void cmd_ok_Click();

private:
    void Uebernimm_Hoehe(int Index);
    void Speichere_Texte();

    Core& core_;
    Dialogkern& kern_;
    Hauptfensteranbindung& haupt_;
    platform::Rueckfragen& rueckfragen_;
};

}  // namespace kalmor::dialoge
