// frmPlotten, "Einstellungen Plotten": the modal dialog in which the user edits
// the plot settings of the current network part while the main window shows
// the plot view: the plan scale (Grundrissfaktor, typed or chosen as the
// denominator after "Maßstab 1:"), the sheet orientation, the binding margin,
// the automatic or manual sheet division, whether the plotter origin moves to
// the lower-left corner of the drawing, and the part's plot mark.
//
// While the user edits, the dialog shows the sheet counts that the automatic
// division would give. OK validates the scale, commits the Plotblock into its
// saved copy (Sichere_Ploteinstellungen mode 2), moves the plotter origin if
// asked, redraws the plot view and sets the plot mark; Abbrechen and the
// close box restore the block from its saved copy (mode 3) and redraw.
//
// Binding margin: the model and the Graphikdatei hold 0 for "kein Heftrand"
// (1 oben, 2 links); the dialog's option buttons are numbered 1..3 with 3 for
// "kein Heftrand", so button 3 stands for the stored 0 and back.
#pragma once

#include <QPixmap>

#include <cstddef>
#include <cstdint>

#include "kalmor/core.h"
#include "kalmor/forms/entwurf.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "rueckfragen.h"

namespace kalmor::hauptfenster {
class Plotdienste;
}

namespace kalmor::plot {

using forms::Hauptfenstermasse;

// What the plot dialogs need of the main window and the plot view. The
// program uses Hauptfenster_fuer_Plotdialoge; tests record the calls.
class Plotdialoganbindung {
public:
    virtual ~Plotdialoganbindung() = default;
    // frmBrisko.Enabled: False while the plot dialog is open, True again when
    // it closes.
    virtual void Setze_Hauptfenster_Enabled(bool Enabled) = 0;
    virtual Hauptfenstermasse Masse() const = 0;
    // Applies a world window to the drawing area (Setze_Ausschnitt).
    virtual void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus) = 0;
    // The plot view of the current part.
    virtual void Zeige_Netz() = 0;
    // The row of part Teil (1-based) in lst_netzteile of frmNetzteile follows
    // its changed plot mark.
    virtual void Setze_Netzteilzeile(std::size_t Teil, bool Auswahl) = 0;
};

// The binding of the program: frmBrisko from the registry (when loaded), the
// plot view of the given Plotdienste, frmNetzteile's list.
class Hauptfenster_fuer_Plotdialoge final : public Plotdialoganbindung {
public:
    Hauptfenster_fuer_Plotdialoge(forms::Formregister& reg, hauptfenster::Plotdienste& plot)
        : reg_(reg), plot_(plot) {}
    void Setze_Hauptfenster_Enabled(bool Enabled) override;
    Hauptfenstermasse Masse() const override;
    void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus) override;
    void Zeige_Netz() override;
    void Setze_Netzteilzeile(std::size_t Teil, bool Auswahl) override;

private:
    forms::Formregister& reg_;
    hauptfenster::Plotdienste& plot_;
};

// The scale box: an editable combo box whose typed scale is never added to the list.
class Massstabsbox : public forms::ComboBox {
public:
    Massstabsbox(const QString& name, QWidget* parent);
    // The list opens at the scale in the box, or at the standard scale nearest to it.
    void showPopup() override;
};

// Small pictures of a sheet in portrait or landscape, dark (aktiv) or greyed.
QPixmap Blattsymbol(bool quer, bool aktiv);

class frmPlotten : public forms::Form {
public:
    frmPlotten(forms::Formregister& reg, Core& core, Plotdialoganbindung& haupt, platform::Rueckfragen& rueckfragen);

    forms::Frame* fra_netzteil = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_netzteil{"opt_netzteil"};   // 0, 1
    forms::Frame* fra_massstab = nullptr;
    forms::Label* lbl_grungr_mass = nullptr;
    Massstabsbox* cbo_grundriss_mass = nullptr;
    forms::Frame* fra_ausricht = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_format{"opt_format"};       // 0 Hochformat, 1 Querformat
    forms::Label* img_hochformat = nullptr;
    forms::Label* img_querformat = nullptr;
    forms::Frame* fra_rand = nullptr;
    forms::Steuerelementfeld<forms::OptionButton> opt_rand{"opt_rand"};           // 1 oben, 2 links, 3 kein
    forms::Frame* fra_format = nullptr;
    forms::CheckBox* chk_plotternull = nullptr;
    forms::CheckBox* chk_format_blatt = nullptr;
    forms::Label* lbl_format_rechts = nullptr;
    forms::TextBox* txt_format_rechts = nullptr;
    forms::Label* lbl_format_autorechts = nullptr;
    forms::Label* lbl_format_hoch = nullptr;
    forms::TextBox* txt_format_hoch = nullptr;
    forms::Label* lbl_format_autohoch = nullptr;
    forms::CommandButton* cmd_abbrechen = nullptr;
    forms::CommandButton* cmd_ok = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void cbo_grundriss_mass_Click();
    void cbo_grundriss_mass_LostFocus();
    void cbo_grundriss_mass_KeyDown(int& KeyCode, int Shift);
    void opt_netzteil_Click(int Index);
    void opt_format_Click(int Index);
    void opt_rand_Click(int Index);
    void chk_plotternull_Click();
    void chk_format_blatt_Click();
    void chk_plotternull_KeyDown(int& KeyCode, int Shift);
    void chk_format_blatt_KeyDown(int& KeyCode, int Shift);
    void txt_format_rechts_GotFocus();
    void txt_format_hoch_GotFocus();
    void cmd_ok_Click();
    void cmd_abbrechen_Click();

    // The computed sheet counts from the origin (oR, oH) to the maximum
    // (mR, mH), shown in brackets; with the automatic division also in use.
    void Berechne_Blattanzahl(double oR, double oH, double mR, double mH);

    // The button of a stored binding margin (0 none -> 3) and back.
    static int Randknopf(std::int32_t Heftrand);
    static std::int32_t Heftrand_von_Knopf(int Index);

private:
    void Platziere();
    void Zeige_Ausrichtung();
    void Zaehle_nach_Ursprungsregel();
    void Uebernimm_Massstab();
    void Verwerfen();

    Core& core_;
    Plotdialoganbindung& haupt_;
    platform::Rueckfragen& rueckfragen_;
    // Set while the dialog fills its controls or sets an option in answer to
    // one: the click handlers the filling raises then do nothing, so the end
    // state is exactly what the filling establishes.
    bool Fuellen = false;
    // A computed count had to be cut to the largest sheet count.
    bool Auto_begrenzt = false;
    // The scale as the dialog showed it: a text left as shown keeps the
    // part's scale (a denominator such as 1234.5 is shown rounded).
    QString Gezeigter_Massstab;
    double Gezeigter_Grundrissfaktor = 0;
    double Grundrissfaktor_von(const QString& text, double M) const
    {
        return text == Gezeigter_Massstab ? Gezeigter_Grundrissfaktor : 1 / M;
    }
};

// Registers frmPlotten and frmDrucker with the window registry.
void Registriere_Plotdialoge(forms::Formregister& reg, Core& core, Plotdialoganbindung& haupt,
                             platform::Rueckfragen& rueckfragen);

// The plot-mode command Einstellungen: frmPlotten shown modal, without an
// owner. The caller clears the undo afterwards.
void Zeige_frmPlotten(forms::Formregister& reg);

}  // namespace kalmor::plot
