// The label arrays of the map view as the layers keep them: one element per row and
// formatting that touches only what differs, so a redraw that changes nothing measures
// no text again.
#pragma once

#include <QString>

#include "kalmor/core.h"
#include "kalmor/forms/labels.h"

namespace kalmor::hauptfenster {

inline void Formatiere_Label(forms::Labelelement l, const QString& caption, const QString& schrift, double groesse,
                             bool fett, bool kursiv, bool unterstrichen, Farbe farbe)
{
    const forms::Labelzeile& z = l.Zeile();
    if (!z.AutoSize)
        l.setAutoSize(true);
    if (z.FontName != schrift || z.FontSize != groesse || z.FontBold != fett || z.FontItalic != kursiv ||
        z.FontUnderline != unterstrichen)
        l.setFont(schrift, groesse, fett, kursiv, unterstrichen);
    if (z.Caption != caption)
        l.setCaption(caption);
    if (z.ForeColor != farbe)
        l.setForeColor(farbe);
    if (z.BackStyle != 0)
        l.setBackStyle(0);
    if (z.BorderStyle != 0)
        l.setBorderStyle(0);
}

// Elements 1..anzahl loaded, none above.
inline void Passe_Labelfeld_an(forms::Labelfeld& feld, int anzahl)
{
    for (int k = feld.UBound(); k > anzahl; --k)
        if (feld.Geladen(k))
            feld.Unload(k);
    feld.Load_bis(anzahl);
}

} // namespace kalmor::hauptfenster
