// The pages "Beobachtungen auf Bildschirm" and "Beobachtungen im Plott": the cross tick of
// terrestrial distances, the mark of GPS lines and the length of orientation directions,
// each with its sample at the current size (twips on screen, millimetres in the plot).
#include <cmath>

#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/einstellungen.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {

constexpr std::int32_t kSchwarz = 0;

// Clears the picture and sets its pen and scale; returns the height of the centre line,
// held in single precision as the samples draw it.
double Vorbereiten(Musterbild& p, std::int32_t hintergrund, bool plott)
{
    // The colour is set before clearing, so that Cls already works with the background passed in.
    p.BackColor(hintergrund);
    p.Cls();
    p.ForeColor(kSchwarz);
    p.DrawWidth(1);
    // The scale has to match the unit of the setting, because the samples use the sizes directly
    // as coordinates: millimetres for the plot, the default scale for the screen.
    if (plott)
        p.ScaleMode(platform::vbMillimeters);
    else
        p.Scale();
    // Read only after the scale is set; before that the height would be in the unit of the
    // previous scale.
    return Einfach(p.ScaleHeight() / 2);
}

// Dotted line over the full width with a solid tick of length S across its middle. With y0 = 5 and
// S = 4 the tick runs from 7 to 3.
void Strecke(Musterbild& p, std::int32_t hintergrund, bool plott, double S)
{
    const double y0 = Vorbereiten(p, hintergrund, plott);
    const double W = p.ScaleWidth();
    p.DrawStyle(platform::vbDot);
    p.Line(0, y0, W, y0);
    p.DrawStyle(platform::vbSolid);
    p.Line(W / 2, y0 + S / 2, W / 2, y0 - S / 2);
}

// The mark is a cross twice as high as it is wide. With the centre at 50, 10 and K = 8 its strokes
// run from 52, 14 to 48, 6 and from 48, 14 to 52, 6.
void GPS(Musterbild& p, std::int32_t hintergrund, bool plott, double K)
{
    const double y0 = Vorbereiten(p, hintergrund, plott);
    const double W = p.ScaleWidth();
    p.DrawStyle(platform::vbDot);
    p.Line(0, y0, W, y0);
    p.DrawStyle(platform::vbSolid);
    p.Line(W / 2 + K / 4, y0 + K / 2, W / 2 - K / 4, y0 - K / 2);
    p.Line(W / 2 - K / 4, y0 + K / 2, W / 2 + K / 4, y0 - K / 2);
}

// The direction starts at the left edge, the first half solid and the second dotted: L = 30 gives
// 0 to 15 and 15 to 30. The point lies at x = 0, so only its right half is visible.
void Orientierung(Musterbild& p, std::int32_t hintergrund, bool plott, double L, double r)
{
    const double y0 = Vorbereiten(p, hintergrund, plott);
    p.DrawStyle(platform::vbSolid);
    p.Line(0, y0, L / 2, y0);
    p.DrawStyle(platform::vbDot);
    p.Line(L / 2, y0, L, y0);
    // Back to solid, otherwise the outline of the circle would be dotted like the line before it.
    p.DrawStyle(platform::vbSolid);
    p.DrawWidth(1);
    p.ForeColor(kSchwarz);
    p.FillStyle(platform::vbFSSolid);
    p.FillColor(kSchwarz);
    // Drawn last, so that the point covers the start of the line. A negative radius counts by its
    // amount.
    p.Circle(0, y0, std::abs(r));
}

// Only the display is shortened: 12.34 appears as 12.3 for the plot and as 12 for the screen,
// while the setting keeps its value.
QString Anzeige(double wert, bool plott) { return Format(wert, plott ? "#####0.0" : "#####0").trimmed(); }

} // namespace

void frmDarstellungen::Zeichne_Muster_Strecke_Bildschirm()
{
    Strecke(*pic_terstrecken_screen, dienste_.Hintergrundfarbe, false, core_.einstellungen.Stquerscr);
    txt_terstrecken_sig_screen->setTextWert(Anzeige(core_.einstellungen.Stquerscr, false));
}

void frmDarstellungen::Zeichne_Muster_GPS_Bildschirm()
{
    GPS(*pic_gpsstrecken_screen, dienste_.Hintergrundfarbe, false, core_.einstellungen.Stkreuscr);
    txt_gpsstrecken_sig_screen->setTextWert(Anzeige(core_.einstellungen.Stkreuscr, false));
}

// The radius comes from the first entry of punsigscr, so after a change there this sample is up to
// date only once it is drawn again.
void frmDarstellungen::Zeichne_Muster_Orientierung_Bildschirm()
{
    const Einstellungen& e = core_.einstellungen;
    Orientierung(*pic_orientierung_screen, dienste_.Hintergrundfarbe, false, e.lenoriscr, e.punsigscr[0]);
    txt_orientierung_sig_screen->setTextWert(Anzeige(e.lenoriscr, false));
}

void frmDarstellungen::Zeichne_Muster_Strecke_Plott()
{
    Strecke(*pic_terstrecken_plott, dienste_.Hintergrundfarbe, true, core_.einstellungen.Stquerplo);
    txt_terstrecken_sig_plott->setTextWert(Anzeige(core_.einstellungen.Stquerplo, true));
}

void frmDarstellungen::Zeichne_Muster_GPS_Plott()
{
    GPS(*pic_gpsstrecken_plott, dienste_.Hintergrundfarbe, true, core_.einstellungen.Stkreuplo);
    txt_gpsstrecken_sig_plott->setTextWert(Anzeige(core_.einstellungen.Stkreuplo, true));
}

void frmDarstellungen::Zeichne_Muster_Orientierung_Plott()
{
    const Einstellungen& e = core_.einstellungen;
    Orientierung(*pic_orientierung_plott, dienste_.Hintergrundfarbe, true, e.lenoriplo, e.punsigplo[0]);
    txt_orientierung_sig_plott->setTextWert(Anzeige(e.lenoriplo, true));
}

// The settings are reset first, since the three methods read both the drawing and the box text
// from them.
void frmDarstellungen::cmd_standard_art_screen_Click()
{
    Einstellungen_Beobachtungen_Bildschirm(core_.einstellungen, 1);
    Zeichne_Muster_Strecke_Bildschirm();
    Zeichne_Muster_GPS_Bildschirm();
    Zeichne_Muster_Orientierung_Bildschirm();
}

void frmDarstellungen::cmd_standard_art_plott_Click()
{
    Einstellungen_Beobachtungen_Plotter(core_.einstellungen, 1);
    // The factor belongs to the whole form and not to this page, so the reset also reaches the
    // combo box beside the tabs, whose text is updated here.
    core_.einstellungen.faktorStrich = 1;
    cbo_ueberhoehung->setTextWert(Format(core_.einstellungen.faktorStrich, "#0"));
    Zeichne_Muster_Strecke_Plott();
    Zeichne_Muster_GPS_Plott();
    Zeichne_Muster_Orientierung_Plott();
}

} // namespace kalmor::dialoge
