// The sheet frame with the sheet designation, the sheet label and the legend
// block, and the test-class pen on paper.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "kalmor/datumsverschiebung.h"
#include "kalmor/drucker.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/legendentexte.h"
#include "kalmor/plot/plotte.h"
#include "plotte_intern.h"
#include "kalmor/plotmassstab.h"
#include "rueckfragen.h"
#include "zeichenflaeche.h"

namespace kalmor::plot {

namespace {

constexpr const char* kDruckerfehler_Text = "Drucker-PC bzw. Netz nicht erreichbar";
constexpr const char* kDruckerfehler_Titel = "Netzteil(e) plotten";

// Series of the map sheets: cell factor and prefix of the designation.
struct Blattreihe {
    // One sheet spans k/6 degree of longitude and k/10 degree of latitude: 10 by 6 minutes for k =
    // 1, 40 by 24 minutes for k = 4.
    int k = 1;
    const char* praefix = "";
};

// Grids 2 and 3 yield nothing here because Ermittle_Blattbezeichnung numbers them by kilometres.
std::optional<Blattreihe> Reihe_von(std::int32_t Gitterart) {
    switch (Gitterart) {
    case 1: return Blattreihe{1, ""};
    case 4: return Blattreihe{2, "L "};
    case 5: return Blattreihe{4, "C "};
    default: return std::nullopt;
    }
}

}  // namespace

// World units for one millimetre of paper. A factor of 0.001 gives 1, one of 0.002 gives 0.5;
// without a positive factor the result is 0, so callers must not divide by it unchecked.
double Papier::Welt_je_mm() const {
    const double f = core.netz.plotblock.Grundrissfaktor;
    return f > 0 ? 1.0 / f / 1000.0 : 0.0;
}

void Melde_Druckerfehler(Papier& p) {
    // The pointer may be null; the report then goes to stderr as well.
    if (p.rueckfragen) {
        try {
            p.rueckfragen->MsgBox(Nach_Qt(kDruckerfehler_Text), platform::vbOKOnly | platform::vbCritical,
                                  Nach_Qt(kDruckerfehler_Titel));
            return;
        } catch (const std::exception&) {
            // The message box itself failed (no display): the report goes to stderr.
        }
    }
    std::fprintf(stderr, "kalmor: %s: %s\n", kDruckerfehler_Titel, kDruckerfehler_Text);
}

// A groesse of 0 or less keeps the size the device has at the moment.
void Setze_Druckerschrift(platform::Zeichenflaeche& d, const Text& name, std::int32_t groesse, bool fett, bool kursiv,
                          bool unterstrichen) {
    // Size before and after the name: a new face may come with its own size.
    const double pt = groesse > 0 ? groesse : d.FontSize();
    d.FontSize(pt);
    d.FontName(Nach_Qt(name));
    d.FontSize(pt);
    d.FontBold(fett);
    d.FontItalic(kursiv);
    d.FontUnderline(unterstrichen);
}

void Drucke_Text(platform::Zeichenflaeche& d, double x, double y, const Text& text) {
    d.CurrentX(static_cast<float>(x));
    d.CurrentY(static_cast<float>(y));
    d.Print(Nach_Qt(text));
}

// The millions of the easting are the zone: 3500000 gives 3. The limit comes before the cast,
// because converting a double that does not fit the integer is undefined.
std::optional<std::int32_t> Zone_von(double Min_Rechtswert) {
    const double z = std::trunc(Min_Rechtswert / 1000000.0);
    if (!std::isfinite(z) || std::abs(z) > 1.0e6) return std::nullopt;
    return static_cast<std::int32_t>(z);
}

// Works from the lower left corner of the sheet, either through geographic cells or through
// kilometres. Each case without a designation returns an empty text.
Text Ermittle_Blattbezeichnung(Papier& p) {
    const Core& core = p.core;
    const Objektauswahl& o = core.teil.objektauswahl;
    if (o.Bezugssystem <= 0 || o.Bezugssystem > 3) return {};
    const auto reihe = Reihe_von(o.Gitterart);
    const bool km = o.Gitterart == 2 || o.Gitterart == 3;
    if (!reihe && !km) return {};
    const auto zone = Zone_von(core.geo.Min_Rechtswert);
    if (!zone) return {};

    CoordLib& lib = core.dienste.koordinaten;
    // Without the library no call writes its outputs: no designation (the job says why).
    if (!lib.verfuegbar()) return {};
    std::int32_t fehler = 0;
    std::int32_t z = *zone;
    lib.DEFSYSTEM(1, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);
    // System 2 is the target of the conversion back to plane coordinates, which only the kilometre
    // grids need.
    if (km) lib.DEFSYSTEM(2, 1, 1, fehler);
    double B = 0, L = 0;
    const Blattfenster& b = p.blatt();
    lib.GKGGEG(1, b.Blatt_Rmin, b.Blatt_Hmin, z, B, L, 0, fehler);
    Transformiere_Geographisch(core.einstellungen.Numbez_Tr(o.Bezugssystem), true, B, L);
    if (!std::isfinite(B) || !std::isfinite(L)) return {};

    if (reihe) {
        const int k = reihe->k;
        // For B = 51.05, L = 9.05 and k = 1 the cells are a = 54 and bb = 510, which leads to (559
        // - 510) * 100 + (54 - 34) = 4920. With k = 2 they are 27 and 255, and the same corner
        // gives "L 4920".
        const double a_d = std::floor(6.0 * L / k), b_d = std::floor(10.0 * B / k);
        if (std::abs(a_d) > 1.0e6 || std::abs(b_d) > 1.0e6) return {};
        const long long a = static_cast<long long>(a_d), bb = static_cast<long long>(b_d);
        // Corner of the cell in minutes. The limits are 46 to 56 degrees of latitude and 5°40' to
        // 22°20' of longitude; inside them row and column each stay within 0 to 99, so they cannot
        // run into each other in the number.
        const long long mB = 6 * bb * k, mL = 10 * a * k;
        if (mB < 2760 || mB >= 3360 || mL < 340 || mL >= 1340) return {};
        const long long nummer = (559 - bb * k) * 100 + (a * k - 34);
        return Text(reihe->praefix) + Formatiere_Zahl(static_cast<double>(nummer), "###0", "0");
    }

    double R = 0, H = 0;
    std::int32_t streifen = o.Meridianstreifen;
    lib.GEGGKO(2, B, L, streifen, R, H, 3, fehler);
    const double e_d = std::floor(R / 1000.0), n_d = std::floor(H / 1000.0);
    // Each part must fit four digits. Written as a negated condition, the test also turns away
    // NaN.
    if (!(e_d > 0 && e_d <= 9999 && n_d > 0 && n_d <= 9999)) return {};
    const long long e = static_cast<long long>(e_d), n = static_cast<long long>(n_d);
    return Kilometernummer(o.Gitterart, e, n);
}

// For e = 4468 and n = 5335, grid 3 interleaves the hundreds and the rest to "44536835"; otherwise
// the two numbers simply follow each other as "44685335".
Text Kilometernummer(std::int32_t Gitterart, long long e, long long n) {
    auto f = [](long long v, const char* muster) { return Formatiere_Zahl(static_cast<double>(v), muster, "0"); };
    if (Gitterart == 3) return f(e / 100, "00") + f(n / 100, "00") + f(e % 100, "00") + f(n % 100, "00");
    return f(e, "0000") + f(n, "0000");
}

void Plotte_Blattrahmen(Papier& p, std::int32_t i, std::int32_t nX, std::int32_t j, std::int32_t nY,
                        std::int16_t& Abbruch) {
    Core& core = p.core;
    platform::Zeichenflaeche& d = p.Printer;
    // Every failure of the frame, from its first printer call on, reports the
    // printer as unreachable and stops the job.
    try {
        d.ForeColor(RGB(0, 0, 0));
        const Seitengeometrie& s = core.layout.seite;
        // The layout is in metres and the device in millimetres, with y growing downwards. P is
        // the lower edge of the paper, while B ends the usable area.
        const double L = s.Rand_links * 1000.0;
        const double T = s.Rand_oben * 1000.0;
        const double R = (s.Blattbreite + s.Rand_links) * 1000.0;
        const double B = (s.Blatthoehe + s.Rand_oben) * 1000.0;
        const double P = (s.Blatthoehe + s.Rand_oben + s.Rand_unten) * 1000.0;

        // Corner marks, 5 mm along the edges into the usable area.
        d.DrawStyle(platform::vbSolid);
        d.DrawWidth(1);
        const Farbe schwarz = RGB(0, 0, 0);
        d.Line(L, T, L, T + 5, schwarz);
        d.Line(L, T, L + 5, T, schwarz);
        d.Line(L, B, L, B - 5, schwarz);
        d.Line(L, B, L + 5, B, schwarz);
        d.Line(R, T, R, T + 5, schwarz);
        d.Line(R, T, R - 5, T, schwarz);
        d.Line(R, B, R, B - 5, schwarz);
        d.Line(R, B, R - 5, B, schwarz);

        // Sheet designation in the bottom strip.
        const Einstellungen& e = core.einstellungen;
        // The size found last time goes in as the final argument, and the result is kept in the
        // state for the next sheet.
        p.zustand.Druckschrift_Nubez = Schriftgroesse_fuer_Hoehe(core, e.nubsizplo, e.nubfon, e.nubbol, e.nubita,
                                                                 e.nubund, p.zustand.Druckschrift_Nubez);
        Setze_Druckerschrift(d, e.nubfon, p.zustand.Druckschrift_Nubez, e.nubbol, e.nubita, e.nubund);
        Drucke_Text(d, L, P - 11, Ermittle_Blattbezeichnung(p));

        // Sheet label of a division with more than one sheet.
        if (nX > 1 || nY > 1) {
            const std::int32_t g = Schriftgroesse_fuer_Hoehe(core, 1.9F, "Times New Roman", false, false, false,
                                                             static_cast<std::int32_t>(d.FontSize()));
            Setze_Druckerschrift(d, "Times New Roman", g, false, false, false);
            auto zahl = [](std::int32_t v) { return Formatiere_Zahl(v, "##0", ""); };
            Drucke_Text(d, L, P - 4,
                        core.titelzeilen[1].getTitelText() + ", Blatt " + zahl(i) + "." + zahl(j) + " (" + zahl(nX) +
                            "." + zahl(nY) + ")");
        }

        // Legend block on the sheet that holds the legend corner.
        const std::int32_t pos = core.netz.plotblock.Legendenposition;
        // Corners 1 to 4 are top left, bottom left, top right and bottom right. Columns count from
        // the left and rows from the bottom, so j == nY is the top row. With another value no
        // sheet gets a legend.
        const bool legendenblatt = (pos == 1 && i == 1 && j == nY) || (pos == 2 && i == 1 && j == 1) ||
                                   (pos == 3 && i == nX && j == nY) || (pos == 4 && i == nX && j == 1);
        if (legendenblatt) {
            double w = 0, h = 0;
            Berechne_Legendenblock(core, w, h);
            const bool links = pos == 1 || pos == 2;
            const bool oben = pos == 1 || pos == 3;
            // The block grows inwards from its corner, so two of its edges coincide with the edges
            // of the usable area.
            const double x0 = links ? L : R - w;
            const double x1 = links ? L + w : R;
            const double y0 = oben ? T : B - h;
            const double y1 = oben ? T + h : B;
            d.DrawWidth(std::clamp<std::int32_t>(e.faktorStrich, 1, 100));
            d.Line(x0, y1, x0, y0, schwarz);
            d.Line(x0, y0, x1, y0, schwarz);
            d.Line(x1, y0, x1, y1, schwarz);
            d.Line(x1, y1, x0, y1, schwarz);

            const double X = x0 + 3;
            double Y = y0 + 2;
            for (int n = 1; n <= 4; ++n) {
                const Titelzeile& t = core.titelzeilen[n];
                Text text = t.getTitelText();
                if (n == 2 && text.empty()) continue;
                if ((n == 3 || n == 4) && text.empty()) text = Bilde_Titeltext(core, n);
                const std::int32_t g =
                    Schriftgroesse_fuer_Hoehe(core, t.getTitelSize(), t.getTitelFont(), t.getTitelBold(),
                                              t.getTitelItal(), t.getTitelUndr(), static_cast<std::int32_t>(d.FontSize()));
                Setze_Druckerschrift(d, t.getTitelFont(), g, t.getTitelBold(), t.getTitelItal(), t.getTitelUndr());
                Drucke_Text(d, X, Y, text);
                // The line step follows the title's own size: 2.5 moves the next line down by 4.2.
                Y += 1.68 * t.getTitelSize();
            }
        }
        // Reached only when the whole frame is drawn; an exception before this sets 1 instead.
        Abbruch = 0;
    } catch (const std::exception&) {
        Melde_Druckerfehler(p);
        Abbruch = 1;
    }
}

kalmor::Stift Ermittle_Stift_Testgroesse(const Core& core, std::int32_t flag, double EV, double NV, double EP,
                                         const kalmor::Stift& bisher) {
    // A negative flag keeps the pen used so far and 0 gives a thin dashed black one. Only positive
    // flags reach the class lookup.
    if (flag < 0) return bisher;
    if (flag == 0) return kalmor::Stift{platform::vbDash, 1, RGB(0, 0, 0)};
    const Einstellungen& e = core.einstellungen;
    // The qualified name is needed: an unqualified call would find the function of this namespace
    // first and hide the outer one.
    kalmor::Stift s = kalmor::Ermittle_Stift_Testgroesse(e, core.teil.objektauswahl.Testgroesse, bisher, flag, EV, NV, EP);
    s.DrawStyle = platform::vbSolid;
    // The class width times the plot factor, kept within what a printer pen
    // takes: at least one pixel, at most the 16-bit range of the width.
    const long long breite = static_cast<long long>(s.DrawWidth) * std::max<std::int32_t>(e.faktorStrich, 1);
    // Width 3 with factor 4 gives 12; with factor 20000 the product 60000 is cut to 32767. The
    // 64-bit product keeps the multiplication from overflowing before the limit applies.
    s.DrawWidth = static_cast<std::int32_t>(std::clamp<long long>(breite, 1, std::numeric_limits<std::int16_t>::max()));
    return s;
}

}  // namespace kalmor::plot
