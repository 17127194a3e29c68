// Small helpers shared by the files of frmDarstellungen: texts between the core's 1252
// bytes and Qt, numbers read from and written into boxes, single-precision values kept
// finite, and the text-box convention of the dialog.
#pragma once

#include <QString>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string_view>

#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/forms/controls.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/text.h"

namespace kalmor::dialoge::hilfe {

// Short names for the dialog bindings' conversions, which this dialog uses throughout.
inline QString Q(const Text& t) { return Anzeigetext(t); }
inline Text T(const QString& q) { return Kerntext(q); }

// Zahlwert of a box's or combo's text.
inline double Wert(const QString& text) { return Zahlwert(T(text)); }

// Formatiere_Zahl with the empty pad text, as every box of the dialog is written.
inline QString Format(double wert, std::string_view muster) { return Zahltext(wert, muster); }

// A value stored or computed in single precision; values beyond its range are held at
// its largest finite value, so the samples never draw from infinities.
inline float Einfach(double wert)
{
    if (std::isnan(wert))
        return 0.0F;
    if (wert > FLT_MAX)
        return FLT_MAX;
    if (wert < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(wert);
}

// The dialog's text-box convention: GotFocus selects the whole text; Enter does exactly
// what leaving the box does.
inline void Zahlenbox(forms::TextBox* box, std::function<void()> uebernehmen)
{
    box->GotFocus = [box] { box->selectAll(); };
    box->LostFocus = uebernehmen;
    box->KeyDown = [uebernehmen](int& KeyCode, int) {
        if (KeyCode == 13)
            uebernehmen();
    };
}

} // namespace kalmor::dialoge::hilfe
