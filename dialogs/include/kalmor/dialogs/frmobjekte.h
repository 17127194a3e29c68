// frmObjekte, "Auswahl Objekte": the modal dialog in which the user chooses
// which objects of the current network part are drawn (labels, signatures,
// point values, observations, tests, numbering districts, boundaries) and in
// which reference system the data lie. Every click stores at once into the
// display switches (Objektauswahl); there is no Cancel. Closing, by OK or the
// close box, derives the value modes, reads the part's observations and
// results again, recomputes the extent and redraws the main window.
#pragma once

#include "kalmor/core.h"
#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"

namespace kalmor::dialoge {

class frmObjekte : public forms::Form {
public:
    frmObjekte(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt);

    // True while Activate and Aktualisiere_Bezugssystem put values into the controls.
    bool Aktualisierung_laeuft = false;

    forms::Frame* fra_punktbez = nullptr;
    forms::Frame* fra_punktsig = nullptr;
    forms::Frame* fra_punktwerte = nullptr;
    forms::Frame* fra_beonachtungen = nullptr;
    forms::Frame* fra_test = nullptr;
    forms::Frame* fra_verwaltung = nullptr;
    forms::Frame* fra_nummebez = nullptr;
    forms::Frame* fra_nbez = nullptr;
    forms::Frame* fra_bezug = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_pube{"opt_pube"};
    forms::Steuerelementfeld<forms::OptionButton> opt_pusi{"opt_pusi"};
    forms::Steuerelementfeld<forms::OptionButton> opt_puwe{"opt_puwe"};
    forms::Steuerelementfeld<forms::OptionButton> opt_beob{"opt_beob"};
    forms::Steuerelementfeld<forms::OptionButton> opt_test{"opt_test"};
    forms::Steuerelementfeld<forms::OptionButton> opt_verw{"opt_verw"};
    forms::Steuerelementfeld<forms::OptionButton> opt_nube{"opt_nube"};
    forms::Steuerelementfeld<forms::OptionButton> opt_nbez{"opt_nbez"};
    forms::Steuerelementfeld<forms::OptionButton> opt_bezu{"opt_bezu"};
    forms::CheckBox* chk_epbe = nullptr;
    forms::CheckBox* chk_test_restkl = nullptr;
    forms::CheckBox* chk_test_beob = nullptr;
    forms::Label* lbl_nube_dhdn = nullptr;
    forms::Label* lbl_nube_merizon = nullptr;
    forms::Label* lbl_nbez = nullptr;
    forms::Steuerelementfeld<forms::CommandButton> cmd_nubemerit{"cmd_nubemerit"};
    forms::TextBox* txt_nubemerit = nullptr;
    forms::Label* lbl_bezu_elli = nullptr;
    forms::ComboBox* cbo_bezu_elli = nullptr;
    forms::Label* lbl_bezu_abbi = nullptr;
    forms::ComboBox* cbo_bezu_abbi = nullptr;
    forms::CommandButton* cmd_ok = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void opt_pube_Click(int Index);
    void opt_pusi_Click(int Index);
    void opt_puwe_Click(int Index);
    void chk_epbe_Click();
    void chk_test_restkl_Click();
    void opt_beob_Click(int Index);
    void chk_test_beob_Click();
    void opt_test_Click(int Index);
    void opt_verw_Click(int Index);
    void opt_nube_Click(int Index);
    void opt_nbez_Click(int Index);
    void opt_bezu_Click(int Index);
    void cbo_bezu_elli_Click();
    void cbo_bezu_abbi_Click();
    void cmd_nubemerit_Click(int Index);
    void txt_nubemerit_GotFocus();
    void txt_nubemerit_KeyDown(int& KeyCode, int Shift);
    void chk_epbe_KeyDown(int& KeyCode, int Shift);
    void chk_test_restkl_KeyDown(int& KeyCode, int Shift);
    void chk_test_beob_KeyDown(int& KeyCode, int Shift);
    void cmd_ok_Click();

    void Aktualisiere_Testauswahl();
    void Aktualisiere_Bezugssystem();

private:
    void Markiere(forms::Steuerelementfeld<forms::OptionButton>& feld, std::int32_t wert);
    void Zeige_Eintrag(forms::ComboBox* box, std::int32_t code);
    void Zeige_Meridianstreifen();
    void Setze_Gitterzustand(int Index);
    void Uebernehmen(bool mit_Plotternull);

    Core& core_;
    Objektauswahl& o_;
    Dialogkern& kern_;
    Hauptfensteranbindung& haupt_;
};

}  // namespace kalmor::dialoge
