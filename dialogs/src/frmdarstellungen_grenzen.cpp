// The page "Verwaltungsgrenzen": colour and width of the boundaries of the seven levels;
// each sample shows the colour on its left half and the grey of monochrome output on its
// right half.
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/einstellungen.h"
#include "kalmor/geometrie.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

void frmDarstellungen::Zeichne_Muster_Verwaltungsgrenze(int Index)
{
    const Einstellungen& e = core_.einstellungen;
    Musterbild& p = pic_verwgrenz(Index);
    p.Scale();
    p.BackColor(dienste_.Hintergrundfarbe);
    p.Cls();
    p.DrawStyle(platform::vbSolid);
    const double y = p.ScaleHeight() / 2;
    const double m = p.ScaleWidth() / 2;
    p.DrawWidth(e.grenzdrw[Index]);
    p.ForeColor(e.grenzrgb[Index]);
    p.Line(0, y, m, y);
    p.ForeColor(Farbe_zu_Grau(e.grenzrgb[Index]));
    p.Line(m, y, 2 * m, y);
}

void frmDarstellungen::cmd_verwgrenz_farbe_Click(int Index)
{
    Waehle_Farbe(core_.einstellungen.grenzrgb[Index]);
    Zeichne_Muster_Verwaltungsgrenze(Index);
}

void frmDarstellungen::cmd_verwgrenz_strich_Click(int Index)
{
    Waehle_Strichstaerke(core_.einstellungen.grenzdrw[Index], false, QString::fromUtf8("Strichstärke Grenzen"));
    Zeichne_Muster_Verwaltungsgrenze(Index);
}

void frmDarstellungen::cmd_standard_verwgrenz_Click()
{
    Einstellungen_Verwaltungsgrenzen(core_.einstellungen, 1);
    for (int k = 1; k <= 7; ++k)
        Zeichne_Muster_Verwaltungsgrenze(k);
}

} // namespace kalmor::dialoge
