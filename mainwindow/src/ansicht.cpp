/*
 * Computes the world rectangle a view shows and its scale in world metres per twip.
 * Setze_Ausschnitt alone writes the view state: it replaces unusable input, adds a margin if
 * asked, and widens one axis to the proportions of the drawing area. The zoom, pan and rubber-band
 * functions leave the state untouched and hand back a new rectangle, or nothing where a size limit
 * forbids it.
 */
#include "kalmor/mainwindow/ansicht.h"

#include <algorithm>
#include <cmath>

#include "kalmor/forms/twips.h"

namespace kalmor::hauptfenster {

namespace {
// Coordinates beyond this are no world position (the empty extent starts at 9.99E20).
constexpr double Groesste_Koordinate = 1.0e12;

// NaN and infinity fall to the finite test, an empty extent to the size or order test. A single
// point passes, because equal bounds are allowed; Setze_Ausschnitt gives it a size later.
bool Brauchbar(double Rmin, double Hmin, double Rmax, double Hmax)
{
    for (double v : {Rmin, Hmin, Rmax, Hmax})
        if (!std::isfinite(v) || std::abs(v) > Groesste_Koordinate)
            return false;
    return Rmin <= Rmax && Hmin <= Hmax;
}
} // namespace

Weltfenster Ausschnitt_von(const Ansichtszustand& a)
{
    return {a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax};
}

void Setze_Ausschnitt(Ansichtszustand& a, double Rmin, double Hmin, double Rmax, double Hmax, int Modus,
                      double breite_twips, double hoehe_twips)
{
    // The arguments may be the Ausschnitt itself: read them before writing.
    double r0 = Rmin, h0 = Hmin, r1 = Rmax, h1 = Hmax;
    // Unusable input keeps the window in force if a scale was set before, else a small square at
    // the origin. Modus is cleared so that a kept window does not grow by the margin on each such
    // call.
    if (!Brauchbar(r0, h0, r1, h1)) {
        if (a.Weltfaktor > 0 && Brauchbar(a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax)) {
            r0 = a.Ausschnitt_Rmin, h0 = a.Ausschnitt_Hmin, r1 = a.Ausschnitt_Rmax, h1 = a.Ausschnitt_Hmax;
        } else {
            r0 = 0, h0 = 0, r1 = Kleinstes_Fenster_m, h1 = Kleinstes_Fenster_m;
        }
        Modus = 0;
    }
    if (Modus == 1) {
        const double eR = r1 - r0, eH = h1 - h0;
        r0 -= eR / 20, h0 -= eH / 20, r1 += eR / 20, h1 += eH / 20;
    }
    // Only a rectangle without extent on both axes is replaced; with one extent left, that axis
    // still yields a scale above 0.
    if (r1 - r0 <= 0 && h1 - h0 <= 0) {
        const double mR = (r0 + r1) / 2, mH = (h0 + h1) / 2;
        r0 = mR - Kleinstes_Fenster_m / 2, r1 = mR + Kleinstes_Fenster_m / 2;
        h0 = mH - Kleinstes_Fenster_m / 2, h1 = mH + Kleinstes_Fenster_m / 2;
    }
    const double W = std::max(breite_twips, double(forms::Twips_pro_Pixel));
    const double H = std::max(hoehe_twips, double(forms::Twips_pro_Pixel));
    const double dR = r1 - r0, dH = h1 - h0;
    const double qR = dR / W, qH = dH / H;
    // The larger quotient wins, so the whole rectangle fits; the other axis grows around its
    // middle. 200 x 50 m on 4000 x 2000 twips gives 0.05 against 0.025, so the height becomes 2000
    // * 0.05 = 100 m.
    if (qR >= qH) {
        a.Ausschnitt_Rmin = r0;
        a.Ausschnitt_Rmax = r1;
        a.Weltfaktor = qR;
        a.Ausschnitt_Hmin = (h0 + h1 - H * qR) / 2;
        a.Ausschnitt_Hmax = (h0 + h1 + H * qR) / 2;
    } else {
        a.Ausschnitt_Hmin = h0;
        a.Ausschnitt_Hmax = h1;
        a.Weltfaktor = qH;
        a.Ausschnitt_Rmin = (r0 + r1 - W * qH) / 2;
        a.Ausschnitt_Rmax = (r0 + r1 + W * qH) / 2;
    }
}

std::optional<Weltfenster> Vergroessert(const Weltfenster& w)
{
    const double b = w.Breite(), h = w.Hoehe();
    // The negated comparison also turns NaN sizes into no result.
    if (!(b > Kleinster_Zoom_m && h > Kleinster_Zoom_m))
        return std::nullopt;
    return Weltfenster{w.Rmin + b / 4, w.Hmin + h / 4, w.Rmax - b / 4, w.Hmax - h / 4};
}

std::optional<Weltfenster> Verkleinert(const Weltfenster& w)
{
    const double b = w.Breite(), h = w.Hoehe();
    // The limit applies to the doubled window, that is to the result, not to the input.
    if (!(2 * b <= Groesstes_Fenster_m && 2 * h <= Groesstes_Fenster_m))
        return std::nullopt;
    return Weltfenster{w.Rmin - b / 2, w.Hmin - h / 2, w.Rmax + b / 2, w.Hmax + h / 2};
}

Weltfenster Geschoben(const Weltfenster& w, int richtung_R, int richtung_H)
{
    const double dR = richtung_R * w.Breite() / 3, dH = richtung_H * w.Hoehe() / 3;
    return {w.Rmin + dR, w.Hmin + dH, w.Rmax + dR, w.Hmax + dH};
}

std::optional<Weltfenster> Gummibandfenster(double R1, double H1, double R2, double H2)
{
    if (!(std::abs(R2 - R1) > Kleinstes_Gummiband_m && std::abs(H2 - H1) > Kleinstes_Gummiband_m))
        return std::nullopt;
    return Weltfenster{std::min(R1, R2), std::min(H1, H2), std::max(R1, R2), std::max(H1, H2)};
}

} // namespace kalmor::hauptfenster
