// frmDrucker, "Anwendungsdrucker auswählen": the modal dialog in which the user
// chooses the printer that all plots go to and its settings: the printer out
// of the installed ones, colour or monochrome output, output into a file, the
// paper bin, the paper size (51 named sizes or a user-defined size in mm), the
// orientation and the number of copies (Exemplare, 1..100).
//
// The dialog works on the program's printer (the core's printer service over
// the platform's printer object): every choice is applied at once and the
// dialog then shows what the printer reports back, so a refused value shows
// as the old one. It remembers the printer's state when it is activated and
// puts it back on Abbrechen and the close box; OK keeps the chosen settings
// and confirms Exemplare, Farbmodus and In_Datei_drucken (their _alt copies).
//
// The printer list belongs to the program, not to the system: "Standard"
// makes the printer that was the system's default when the list was built the
// application printer again. The system's default printer itself is never
// changed (Qt cannot change it, and kalmor does not need to).
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"

namespace kalmor::plot {

// The paper sizes of the list: row 1..51 with their printer codes.
struct Papierzeile {
    const char* Name;  // UTF-8
    int Code;
};
const std::array<Papierzeile, 51>& Papierformatliste();
// The 15 paper bins by their codes 1..15 (UTF-8).
const std::array<const char*, 15>& Papierschachtliste();

// The paper-size row (1..52) of a printer code, 0 for none: 1..41 their own
// row, 268..276 rows 42..50, 256 row 51, every other code above 41 row 52.
int Papierzeile_von_Code(int Code);
// The printer code of row 1..51 (row 52 carries its own code).
int Papiercode_von_Zeile(int Zeile);

class frmDrucker : public forms::Form {
public:
    frmDrucker(forms::Formregister& reg, Core& core);

    forms::Frame* fra_drucker = nullptr;
    forms::Label* lbl_druckername = nullptr;
    forms::ComboBox* cbo_drucker = nullptr;
    forms::CheckBox* chk_farbdrucker = nullptr;
    forms::CheckBox* chk_druckindatei = nullptr;
    forms::Frame* fra_papier = nullptr;
    forms::Label* lbl_papierschacht = nullptr;
    forms::ComboBox* cbo_papierschacht = nullptr;
    forms::Label* lbl_papierformat = nullptr;
    forms::ComboBox* cbo_papierformat = nullptr;
    forms::Label* lbl_quer = nullptr;
    forms::Label* lbl_quer_mm = nullptr;
    forms::TextBox* txt_quer = nullptr;
    forms::Label* lbl_hoch = nullptr;
    forms::Label* lbl_hoch_mm = nullptr;
    forms::TextBox* txt_hoch = nullptr;
    forms::Frame* fra_ausrichtung = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_ausrichtung{"opt_ausrichtung"};  // 1, 2
    forms::Label* img_hoch_an = nullptr;
    forms::Label* img_hoch_aus = nullptr;
    forms::Label* img_quer_an = nullptr;
    forms::Label* img_quer_aus = nullptr;
    forms::Frame* fra_druckflaeche = nullptr;
    forms::Label* lbl_quer_netto = nullptr;
    forms::Label* lbl_hoch_netto = nullptr;
    forms::Frame* fra_exemplare = nullptr;
    forms::Label* img_exemplare = nullptr;
    forms::Label* lbl_exemplare = nullptr;
    forms::TextBox* txt_exemplare = nullptr;
    forms::CommandButton* cmd_exemplare_plus = nullptr;
    forms::CommandButton* cmd_exemplare_minus = nullptr;
    forms::CommandButton* cmd_standard = nullptr;
    forms::CommandButton* cmd_abbrechen = nullptr;
    forms::CommandButton* cmd_ok = nullptr;

    // Form-level state (lives while the form is loaded).
    int Druckerindex_vorher = 0;
    int Papierschacht_vorher = 0;
    int Papierformat_vorher = 0;
    int Ausrichtung_vorher = 0;
    float Breite_vorher = 0;
    float Hoehe_vorher = 0;
    bool Aktualisierung_laeuft = false;
    bool Papiergroesse_offen = false;
    bool Unbekanntes_Format = false;
    int Unbekannter_Formatcode = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void cbo_drucker_Click();
    void chk_farbdrucker_Click();
    void chk_druckindatei_Click();
    void cbo_papierschacht_Click();
    void cbo_papierformat_Click();
    void opt_ausrichtung_Click(int Index);
    void txt_quer_GotFocus();
    void txt_hoch_GotFocus();
    void txt_quer_Validate();
    void txt_hoch_Validate();
    void cmd_exemplare_plus_Click();
    void cmd_exemplare_minus_Click();
    void txt_exemplare_KeyDown(int& KeyCode, int Shift);
    void txt_exemplare_GotFocus();
    void txt_exemplare_LostFocus();
    void cmd_standard_Click();
    void cmd_ok_Click();
    void cmd_abbrechen_Click();

    void Zeige_Druckflaeche();
    void Setze_Papiergroesse();
    void Synchronisiere_Papierlisten();

    // The value of a copies box: the number read from the start of the text,
    // rounded with halves to the even neighbour, limited to 1..100.
    static std::int32_t Exemplarwert(const QString& text);

private:
    // The guard of the Click handlers: true when a change made by the dialog
    // itself raised the handler (the flag is then cleared).
    bool Ausgeloest_vom_Dialog();
    void Waehle_Schachtzeile(int code);
    void Waehle_Papierzeile(int code, bool zeile52_anpassen);
    void Zeige_Ausrichtungsoption();
    void Schreibe_Exemplare();
    void Wiederherstellen();

    Core& core_;
};

// Optionen > Anwendungsdrucker, the dialog's part: frmDrucker shown modal
// without an owner, its orientation frame fra_ausrichtung enabled only when
// Ausrichtung_waehlbar (a file with at most one network part). The main
// window sets the printer's orientation before and takes it back after, and
// shows the dialog only when a printer is installed.
void Zeige_frmDrucker(forms::Formregister& reg, bool Ausrichtung_waehlbar);

}  // namespace kalmor::plot
