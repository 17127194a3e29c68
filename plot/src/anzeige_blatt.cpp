// The paper layout in the plot view: the sheet division from the plotter origin, drawn
// as its own inverse so the main window can move it by drawing it twice, and the
// placeholder of the legend block.
#include <cmath>

#include "kalmor/drucker.h"
#include "kalmor/plot/anzeige.h"
#include "kalmor/plotmassstab.h"

namespace kalmor::plot {

namespace {
// The pen of the division in monochrome: XOR with cyan turns white into red.
constexpr Farbe kXor_Farbe = kalmor::RGB(0, 255, 255);

bool Positiv(double x) { return x > 0 && std::isfinite(x); }
} // namespace

bool Zaehle_Blaetter(Core& core)
{
    Plotblock& b = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    const double G = b.Grundrissfaktor;
    if (!Positiv(G) || !Positiv(s.Blattbreite) || !Positiv(s.Blatthoehe))
        return false;
    if (b.Blatt_Auto) {
        const Ausdehnung& a = core.layout.ausdehnung;
        bool begrenzt = false;
        b.Blaetter_Rechts = Blattanzahl(a.Rmax - b.Plotternull_R, G, s.Blattbreite, begrenzt);
        b.Blaetter_Hoch = Blattanzahl(a.Hmax - b.Plotternull_H, G, s.Blatthoehe, begrenzt);
    }
    // A count is never below one sheet, and never so large that the division would take
    // the program's time or overflow the windows' 16-bit fields.
    for (std::int32_t* n : {&b.Blaetter_Rechts, &b.Blaetter_Hoch}) {
        if (*n <= 0)
            *n = 1;
        if (*n > kBlaetter_Hoechstzahl)
            *n = kBlaetter_Hoechstzahl;
    }
    return true;
}

std::optional<Blattrechteck> Blatteinteilung(Core& core)
{
    if (!Zaehle_Blaetter(core))
        return std::nullopt;
    const Plotblock& b = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    Blattrechteck r;
    r.nX = b.Blaetter_Rechts;
    r.nY = b.Blaetter_Hoch;
    r.dR = s.Blattbreite / b.Grundrissfaktor;
    r.dH = s.Blatthoehe / b.Grundrissfaktor;
    r.Rmin = b.Plotternull_R;
    r.Hmin = b.Plotternull_H;
    r.Rmax = b.Plotternull_R + r.nX * r.dR;
    r.Hmax = b.Plotternull_H + r.nY * r.dH;
    return r;
}

void Zeige_Blatteinteilung(Core& core, platform::Zeichenflaeche& pic_brisko)
{
    pic_brisko.DrawStyle(platform::vbSolid);
    if (core.druckerzustand.Farbmodus == 2) {
        pic_brisko.DrawMode(platform::vbInvert);
    } else {
        pic_brisko.ForeColor(kXor_Farbe);
        pic_brisko.DrawMode(platform::vbXorPen);
    }
    pic_brisko.DrawWidth(1);
    const auto r = Blatteinteilung(core);
    if (r) {
        const double R0 = core.ansicht.Ausschnitt_Rmin, H0 = core.ansicht.Ausschnitt_Hmin;
        auto linie = [&](double R1, double H1, double R2, double H2) {
            pic_brisko.Line(static_cast<float>(R1 - R0), static_cast<float>(H1 - H0), static_cast<float>(R2 - R0),
                            static_cast<float>(H2 - H0));
        };
        // The whole division, whatever part of it lies in the window: the picture clips.
        for (std::int32_t i = 0; i <= r->nX; ++i) {
            const double x = r->Rmin + i * r->dR;
            linie(x, r->Hmin, x, r->Hmax);
        }
        for (std::int32_t j = 0; j <= r->nY; ++j) {
            const double y = r->Hmin + j * r->dH;
            linie(r->Rmin, y, r->Rmax, y);
        }
    }
    pic_brisko.DrawMode(platform::vbCopyPen);
}

void Zeige_Legendenblock(Core& core, forms::Labelfeld& lbl_legende, int element)
{
    double breite = 0, hoehe = 0;
    Berechne_Legendenblock(core, breite, hoehe);
    const double G = core.netz.plotblock.Grundrissfaktor;
    if (Positiv(G) && lbl_legende.Geladen(element)) {
        const Legendenblock& l = core.layout.legende;
        forms::Labelelement e = lbl_legende(element);
        e.setAutoSize(false);
        e.setHeight(hoehe / G / 1000);
        e.setWidth(breite / G / 1000);
        e.setLeft(l.Legende_Rmin - core.ansicht.Ausschnitt_Rmin);
        e.setTop(l.Legende_Hmax - core.ansicht.Ausschnitt_Hmin);
        e.setVisible(true);
    }
    Setze_Drucker_zurueck(core);
}

} // namespace kalmor::plot
