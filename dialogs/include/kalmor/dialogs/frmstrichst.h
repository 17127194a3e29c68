// frmStrichst: the line-width picker. Seven rows one below the other, choice 0
// "(nicht dargestellt)" and the widths 1 to 6 drawn as black lines; a click frames a row,
// OK hands the framed width back in Strichstaerke_Auswahl, Abbrechen leaves it alone.
// The caller sets the caption, the width handed in and whether choice 0 may be picked
// (Strichstaerkewahl), shows the picker modally and stores the width that comes back.
#pragma once

#include <cstdint>

#include "kalmor/core.h"
#include "kalmor/dialogs/darstellungszustand.h"
#include "kalmor/dialogs/mustersteuerelemente.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"

namespace kalmor::dialoge {

class frmStrichst : public forms::Form {
public:
    frmStrichst(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste);

    forms::Steuerelementfeld<Musterbild> pic_strichst{QStringLiteral("pic_strichst")};
    forms::Steuerelementfeld<Klicklabel> lbl_strichst{QStringLiteral("lbl_strichst")};
    forms::CommandButton* cmd_ok = nullptr;
    forms::CommandButton* cmd_abbrechen = nullptr;

    // The row framed now; 0 after the load, kept between openings.
    std::int32_t Auswahl = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void lbl_strichst_Click(int Index);
    void cmd_ok_Click();
    void cmd_abbrechen_Click();

private:
    void Zeichne_Zeilen(std::int32_t F);

    Core& core_;
    Darstellungsdienste& dienste_;
    Strichstaerkewahl& wahl_;
};

} // namespace kalmor::dialoge
