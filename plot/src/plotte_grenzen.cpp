// Administrative boundaries on paper: every segment of a chain as a filled
// band of its level's width and colour, without outline, clipped to the sheet
// and kept out of the legend block. Drawn in page millimetres before the page
// scale, so the corners go to the device in pixels.
#include <cfenv>
#include <cmath>
#include <limits>

#include "gdi.h"
#include "kalmor/geometrie.h"
#include "kalmor/mainwindow/zeichne.h"
#include "kalmor/plot/plotte.h"
#include "plotte_intern.h"
#include "zeichenflaeche.h"

namespace kalmor::plot {

namespace {

// A pixel coordinate of a single-precision millimetre value, rounded to the
// nearest integer with halves to even; nothing beyond the 32-bit range.
std::optional<std::int32_t> Pixel(double wert) {
    const float f = static_cast<float>(wert);
    if (!std::isfinite(f)) return std::nullopt;
    const double r = std::nearbyint(static_cast<double>(f));
    if (std::abs(r) > static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

struct Band {
    Papier& p;
    double Seite_Rmin, Seite_Hmax, f;
    double w = 0;  // full band width, world metres

    // One band from Q1 to Q2 (world metres).
    void Zeichne(double x1, double y1, double x2, double y2) {
        const double dx = x2 - x1, dy = y2 - y1;
        const double L = std::sqrt(dy * dy + dx * dx);
        // A piece without length has no direction: nothing to fill.
        if (!(L > 0) || !(w > 0)) return;
        const double h = w / 2;
        const double nx = -h * dy / L, ny = h * dx / L;
        const double ex[4] = {x1 + nx, x2 + nx, x2 - nx, x1 - nx};
        const double ey[4] = {y1 + ny, y2 + ny, y2 - ny, y1 - ny};
        platform::POINT punkte[5];
        platform::Zeichenflaeche& d = p.Printer;
        for (int n = 0; n < 4; ++n) {
            const float xmm = static_cast<float>((ex[n] - Seite_Rmin) * f * 1000.0);
            const float ymm = static_cast<float>((Seite_Hmax - ey[n]) * f * 1000.0);
            const auto x = Pixel(d.ScaleX(xmm, platform::vbMillimeters, platform::vbPixels));
            const auto y = Pixel(d.ScaleY(ymm, platform::vbMillimeters, platform::vbPixels));
            if (!x || !y) return;
            punkte[n + 1] = {*x, *y};
        }
        platform::Polygon(d.hDC(), &punkte[1], 4);
    }
};

}  // namespace

void Plotte_Verwaltungsgrenzen(Papier& p, double Seite_Rmin, double Seite_Hmax) {
    platform::Zeichenflaeche& d = p.Printer;
    d.ForeColor(RGB(0, 0, 0));
    d.DrawStyle(platform::vbInvisible);
    d.FillStyle(platform::vbFSSolid);
    const float pixel_mm = static_cast<float>(d.ScaleX(1, platform::vbPixels, platform::vbMillimeters));

    Core& core = p.core;
    const double f = core.netz.plotblock.Grundrissfaktor;
    if (!(f > 0)) return;
    hauptfenster::Grenzspeicher eigener;
    hauptfenster::Grenzspeicher& speicher = p.grenzen ? *p.grenzen : eigener;
    const hauptfenster::Grenzzuege* zuege = speicher.Zuege(core);
    if (!zuege) return;

    const Einstellungen& e = core.einstellungen;
    const Blattfenster& b = p.blatt();
    const Legendenblock& lg = core.layout.legende;
    const bool farbig = core.druckerzustand.Farbmodus == 2;
    Band band{p, Seite_Rmin, Seite_Hmax, f};
    std::int32_t ebenenbreite = 0;
    const std::int32_t faktor = std::max<std::int32_t>(e.faktorStrich, 1);
    for (const hauptfenster::Grenzlauf& l : zuege->laeufe) {
        if (l.Ebene >= 1 && l.Ebene <= 7) {
            ebenenbreite = e.grenzdrw[l.Ebene];
            const Farbe farbe = farbig ? e.grenzrgb[l.Ebene] : Farbe_zu_Grau(e.grenzrgb[l.Ebene]);
            d.FillColor(farbe);
        }
        band.w = static_cast<double>(ebenenbreite) * pixel_mm * faktor / f / 1000.0;
        if (l.anzahl < 2) continue;
        // A chain whose box misses the sheet draws nothing.
        const double rand = band.w;
        if (l.Rmax < b.Blatt_Rmin - rand || l.Rmin > b.Blatt_Rmax + rand || l.Hmax < b.Blatt_Hmin - rand ||
            l.Hmin > b.Blatt_Hmax + rand)
            continue;
        const std::size_t ende = static_cast<std::size_t>(l.erster) + l.anzahl;
        for (std::size_t i = static_cast<std::size_t>(l.erster) + 1; i < ende; ++i) {
            const auto s = Schneide_Linie_ab(b.Blatt_Rmin, b.Blatt_Hmin, b.Blatt_Rmax, b.Blatt_Hmax, zuege->R[i - 1],
                                             zuege->H[i - 1], zuege->R[i], zuege->H[i]);
            if (s.code == 0) continue;
            const auto lc = Schneide_Linie_ab(lg.Legende_Rmin, lg.Legende_Hmin, lg.Legende_Rmax, lg.Legende_Hmax,
                                              s.x1, s.y1, s.x2, s.y2);
            switch (lc.code) {
            case 0: band.Zeichne(s.x1, s.y1, s.x2, s.y2); break;
            case 1:
                band.Zeichne(lc.x2, lc.y2, s.x2, s.y2);
                band.Zeichne(s.x1, s.y1, lc.x1, lc.y1);
                break;
            case 2: band.Zeichne(lc.x2, lc.y2, s.x2, s.y2); break;
            case 3: band.Zeichne(s.x1, s.y1, lc.x1, lc.y1); break;
            default: break;
            }
        }
    }
}

}  // namespace kalmor::plot
