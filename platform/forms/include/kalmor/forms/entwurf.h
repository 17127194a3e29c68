#pragma once
// What the dialog designs share: the dialogs' standard font and the placing of a
// control by its design values in twips.
#include <QFont>
#include <QWidget>

#include "kalmor/forms/twips.h"

namespace kalmor::forms {

// Arial 9.75 pt, the font every dialog's controls are designed in.
inline QFont Arial(bool fett)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(fett);
    return f;
}

// Outer position and size (Left, Top, Width, Height) and inner size
// (ScaleWidth, ScaleHeight) of the main window, twips: the dialogs place
// themselves by it.
struct Hauptfenstermasse {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    float ScaleWidth = 0;
    float ScaleHeight = 0;
};

// Places a control at its design position and size (twips).
inline void Lage(QWidget* w, int Left, int Top, int Width, int Height)
{
    w->setGeometry(Pixel(Left), Pixel(Top), Pixel(Width), Pixel(Height));
}

} // namespace kalmor::forms
