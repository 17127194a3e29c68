// frmNetzteile: the network-part window. It lists the parts of the open file with their
// marks for printing (a row is selected exactly when its part is marked), marks and
// unmarks the part of the current row, and switches the part the main window shows.
// Modeless and owned by the main window; it keeps the menu item Ansicht > Netzteile and
// toolbar button 5 in step with its own life.
#pragma once

#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "kalmor/mainwindow/dienste.h"
#include "kalmor/mainwindow/frmbrisko.h"

namespace kalmor::hauptfenster {

class frmNetzteile : public forms::Form {
public:
    frmNetzteile(forms::Formregister& reg, Core& core, Kernablauf& kern, Hauptfensterzustand& zustand);

    forms::Label* lbl_netzteile = nullptr;
    forms::ListBox* lst_netzteile = nullptr;
    forms::CommandButton* cmd_nicht_plotten = nullptr;
    forms::CommandButton* cmd_plotten = nullptr;
    forms::CommandButton* cmd_anzeigen = nullptr;
    int Liste_bereit = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void lst_netzteile_Click();
    void cmd_plotten_Click();
    void cmd_nicht_plotten_Click();
    void cmd_anzeigen_Click();

    // For the other windows: after they changed the mark of a part, its row follows
    // (lst_netzteile.Selected(Teil - 1)). Refers to the list, so a window that is not
    // loaded is loaded hidden; a part outside the list changes nothing.
    static void Setze_Zeilenauswahl(forms::Formregister& reg, std::size_t Teil, bool Auswahl);

private:
    // The part of the current row, 0 when there is none.
    std::size_t Teil_der_Zeile() const;
    void Setze_Knoepfe(std::size_t k);
    // Marks or unmarks the part of the current row, and its row with it.
    void Markiere_Zeile(bool plotten);
    frmBrisko* Hauptfenster() const;

    Core& core_;
    Kernablauf& kern_;
    Hauptfensterzustand& zustand_;
};

} // namespace kalmor::hauptfenster
