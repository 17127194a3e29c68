// The numbering-district grid on paper: map sheets TK 25, TK 50, TK 100
// (Plotte_Blattschnitt) and kilometre squares (Plotte_Kilometerquadrate),
// computed afresh for every sheet from its own window.
#include <algorithm>
#include <cmath>

#include "kalmor/datumsverschiebung.h"
#include "kalmor/geometrie.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/numbezirksgitter.h"
#include "kalmor/plot/plotte.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"
#include "plotte_intern.h"
#include "zeichenflaeche.h"

namespace kalmor::plot {

namespace {

struct Punkt2 {
    double R = 0, H = 0;
};

// A sheet never gets more cells than this: a scale far too small for the
// grid would otherwise take millions of library calls for a black page.
constexpr long long kZellen_je_Blatt = static_cast<long long>(kGitter_Knotengrenze);

// What the grid layers share on one sheet: the window, the legend block, the
// division rectangle, the pen and the label rules.
struct Gitterblatt {
    Papier& p;
    Blattfenster b;
    Legendenblock lg;
    double R0 = 0, H0 = 0, Rright = 0, Htop = 0;  // division rectangle
    Farbe farbe = 0;

    explicit Gitterblatt(Papier& pp) : p(pp), b(pp.blatt()), lg(pp.core.layout.legende) {}

    void Linie(double x1, double y1, double x2, double y2) {
        p.Printer.Line(static_cast<float>(x1 - b.Blatt_Rmin), static_cast<float>(y1 - b.Blatt_Hmin),
                       static_cast<float>(x2 - b.Blatt_Rmin), static_cast<float>(y2 - b.Blatt_Hmin), farbe);
    }

    // One cell side from P to Q: clipped to the sheet, kept out of the legend
    // block. Returns the sheet clip (code 0: nothing on the sheet) and the
    // legend code.
    struct Seitenergebnis {
        Abgeschnittene_Linie blatt;
        int legende = 0;
    };
    Seitenergebnis Seite(Punkt2 P, Punkt2 Q) {
        Seitenergebnis r;
        r.blatt = Schneide_Linie_ab(b.Blatt_Rmin, b.Blatt_Hmin, b.Blatt_Rmax, b.Blatt_Hmax, P.R, P.H, Q.R, Q.H);
        if (r.blatt.code == 0) return r;
        const auto& s = r.blatt;
        const auto l =
            Schneide_Linie_ab(lg.Legende_Rmin, lg.Legende_Hmin, lg.Legende_Rmax, lg.Legende_Hmax, s.x1, s.y1, s.x2, s.y2);
        r.legende = l.code;
        switch (l.code) {
        case 0: Linie(s.x1, s.y1, s.x2, s.y2); break;
        case 1:
            Linie(l.x2, l.y2, s.x2, s.y2);
            Linie(s.x1, s.y1, l.x1, l.y1);
            break;
        case 2: Linie(l.x2, l.y2, s.x2, s.y2); break;
        case 3: Linie(s.x1, s.y1, l.x1, l.y1); break;
        default: break;
        }
        return r;
    }

    // Width and height of a text in world metres (the page's y axis points up).
    std::pair<double, double> Masse(const Text& text) {
        const QString q = Nach_Qt(text);
        return {p.Printer.TextWidth(q), -p.Printer.TextHeight(q)};
    }

    // A label whose box [xa, xa + w] x [ya, ya + h] lies wholly on the sheet
    // and does not overlap the legend block; (xa, ya) its lower-left corner.
    void Beschriftung(const Text& text, double xa, double ya, double w, double h) {
        if (!(b.Blatt_Rmin <= xa && xa + w <= b.Blatt_Rmax && b.Blatt_Hmin <= ya && ya + h <= b.Blatt_Hmax)) return;
        if (xa + w > lg.Legende_Rmin && xa < lg.Legende_Rmax && ya + h > lg.Legende_Hmin && ya < lg.Legende_Hmax)
            return;
        Drucke_Text(p.Printer, xa - b.Blatt_Rmin, ya + h - b.Blatt_Hmin, text);
    }

    // "alle": a label at the cell's south-west node (or where the user moved
    // it), when the south side starts on this sheet and misses the legend.
    void Zellenlabel(const Seitenergebnis& sued, Punkt2 P00, const Text& text, const Text& name, const Text& mass_text) {
        if (sued.blatt.code == 0 || sued.legende != 0) return;
        if (!(std::abs(sued.blatt.x1 - P00.R) < 0.001 && std::abs(sued.blatt.y1 - P00.H) < 0.001)) return;
        const auto [w, h] = Masse(mass_text);
        double xa = P00.R, ya = P00.H;
        std::size_t index = 0;
        Suche_Beschriftungsoffset(p.core, name, index, xa, ya);
        Beschriftung(text, xa, ya, w, h);
    }

    // "nur am Rand": the column text where the cell's west side crosses the
    // south or north edge of the division, the row text where its south side
    // crosses the west or east edge (the row label wins).
    void Randlabel(Punkt2 P00, Punkt2 P10, Punkt2 P01, Punkt2 P11, const Text& spalte, const Text& zeile) {
        const Text* text = nullptr;
        double xa = 0, ya = 0, w = 0, h = 0;
        const auto west = Schneide_Linie_ab(R0, H0, Rright, Htop, P00.R, P00.H, P10.R, P10.H);
        if (west.code >= 1 && west.code <= 3 && P11.H != P01.H) {
            auto x_bei = [&](double Hy) { return P01.R + (Hy - P01.H) * (P11.R - P01.R) / (P11.H - P01.H); };
            if (std::abs(west.y1 - H0) < 0.001) {
                const double xs = x_bei(H0);
                if (xs <= Rright) {
                    std::tie(w, h) = Masse(spalte);
                    text = &spalte;
                    xa = (west.x1 + xs) / 2 - w / 2;
                    ya = H0;
                }
            } else if (std::abs(west.y2 - Htop) < 0.001) {
                const double xs = x_bei(Htop);
                if (xs <= Rright) {
                    std::tie(w, h) = Masse(spalte);
                    text = &spalte;
                    xa = (west.x2 + xs) / 2 - w / 2;
                    ya = Htop - h;
                }
            }
        }
        const auto sued = Schneide_Linie_ab(R0, H0, Rright, Htop, P00.R, P00.H, P01.R, P01.H);
        if (sued.code >= 1 && sued.code <= 3 && P11.R != P10.R) {
            auto y_bei = [&](double Rx) { return P10.H + (Rx - P10.R) * (P11.H - P10.H) / (P11.R - P10.R); };
            if (std::abs(sued.x1 - R0) < 0.001) {
                const double ys = y_bei(R0);
                if (ys <= Htop) {
                    std::tie(w, h) = Masse(zeile);
                    text = &zeile;
                    xa = R0;
                    ya = (sued.y1 + ys) / 2 - h / 2;
                }
            } else if (std::abs(sued.x2 - Rright) < 0.001) {
                const double ys = y_bei(Rright);
                if (ys <= Htop) {
                    std::tie(w, h) = Masse(zeile);
                    text = &zeile;
                    xa = Rright - w;
                    ya = (sued.y2 + ys) / 2 - h / 2;
                }
            }
        }
        if (text) Beschriftung(*text, xa, ya, w, h);
    }
};

// District font, solid pen faktorStrich wide, grid colour (black unless the
// printer prints in colour).
void Setze_Gitterstift(Gitterblatt& g) {
    Papier& p = g.p;
    const Einstellungen& e = p.core.einstellungen;
    Setze_Druckerschrift(p.Printer, e.nubfon, p.zustand.Druckschrift_Nubez, e.nubbol, e.nubita, e.nubund);
    p.Printer.DrawStyle(platform::vbSolid);
    p.Printer.DrawWidth(std::clamp<std::int32_t>(e.faktorStrich, 1, 100));
    g.farbe = p.core.druckerzustand.Farbmodus == 2 ? e.nubcolor : RGB(0, 0, 0);
    p.Printer.ForeColor(g.farbe);
}

// The outer edge of the whole sheet division, with the automatic counts
// derived again as the job derives them.
void Setze_Einteilung(Gitterblatt& g) {
    Core& core = g.p.core;
    Plotblock& pb = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    if (pb.Blatt_Auto) {
        bool begrenzt = false;
        pb.Blaetter_Rechts = Blattanzahl(core.layout.ausdehnung.Rmax - pb.Plotternull_R, pb.Grundrissfaktor,
                                         s.Blattbreite, begrenzt);
        pb.Blaetter_Hoch = Blattanzahl(core.layout.ausdehnung.Hmax - pb.Plotternull_H, pb.Grundrissfaktor,
                                       s.Blatthoehe, begrenzt);
    }
    pb.Blaetter_Rechts = std::clamp(pb.Blaetter_Rechts, 1, kBlaetter_Hoechstzahl);
    pb.Blaetter_Hoch = std::clamp(pb.Blaetter_Hoch, 1, kBlaetter_Hoechstzahl);
    g.R0 = pb.Plotternull_R;
    g.H0 = pb.Plotternull_H;
    g.Rright = pb.Plotternull_R + pb.Blaetter_Rechts * s.Blattbreite / pb.Grundrissfaktor;
    g.Htop = pb.Plotternull_H + pb.Blaetter_Hoch * s.Blatthoehe / pb.Grundrissfaktor;
}

bool Ganzzahlig(double v) { return std::isfinite(v) && std::abs(v) < 1.0e9; }

}  // namespace

void Plotte_Blattschnitt(Papier& p) {
    Core& core = p.core;
    const Objektauswahl& o = core.teil.objektauswahl;
    if (o.Bezugssystem <= 0 || o.Bezugssystem > 3) return;
    const int k = o.Gitterart == 4 ? 2 : o.Gitterart == 5 ? 4 : 1;
    const char* praefix = k == 2 ? " L " : k == 4 ? " C " : " ";
    const char* namenspraefix = k == 2 ? "L " : k == 4 ? "C " : "";
    const auto zone = Zone_von(core.geo.Min_Rechtswert);
    if (!zone) return;
    if (!(core.netz.plotblock.Grundrissfaktor > 0)) return;

    CoordLib& lib = core.dienste.koordinaten;
    // Without the library no call writes its outputs: no grid (the job says why).
    if (!lib.verfuegbar()) return;
    std::int32_t fehler = 0;
    std::int32_t z = *zone;
    lib.DEFSYSTEM(1, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);
    const Transformationsparameter tp = core.einstellungen.Numbez_Tr(o.Bezugssystem);
    const Blattfenster& b = p.blatt();
    auto geographisch = [&](double R, double H) {
        double B = 0, L = 0;
        lib.GKGGEG(1, R, H, z, B, L, 0, fehler);
        Transformiere_Geographisch(tp, true, B, L);
        return std::pair{B, L};
    };
    const auto [B_or, L_or] = geographisch(b.Blatt_Rmax, b.Blatt_Hmax);
    const auto [B_ol, L_ol] = geographisch(b.Blatt_Rmin, b.Blatt_Hmax);
    const auto [B_ur, L_ur] = geographisch(b.Blatt_Rmax, b.Blatt_Hmin);
    const auto [B_ul, L_ul] = geographisch(b.Blatt_Rmin, b.Blatt_Hmin);
    const double west = std::min(L_ol, L_ul), sued = std::min(B_ur, B_ul);
    const double ost = std::max(L_or, L_ur), nord = std::max(B_or, B_ol);

    const double c0 = std::floor(west * 6 / k), c1 = std::floor(ost * 6 / k);
    const double r0 = std::floor(sued * 10 / k), r1 = std::floor(nord * 10 / k) + 1;
    if (!Ganzzahlig(c0) || !Ganzzahlig(c1) || !Ganzzahlig(r0) || !Ganzzahlig(r1)) return;
    const long long col0 = static_cast<long long>(c0), col1 = static_cast<long long>(c1);
    const long long row0 = static_cast<long long>(r0), row1 = static_cast<long long>(r1);
    if (col1 < col0 || row1 < row0 || (col1 - col0 + 1) * (row1 - row0 + 1) > kZellen_je_Blatt) return;

    Gitterblatt g(p);
    Setze_Gitterstift(g);
    Setze_Einteilung(g);

    auto knoten = [&](long long row, long long col) {
        double B = static_cast<double>(row * k * 6) / 60.0;
        double L = static_cast<double>(col * k * 10) / 60.0;
        Transformiere_Geographisch(tp, false, B, L);
        Punkt2 P;
        lib.GEGGKO(1, B, L, z, P.R, P.H, 3, fehler);
        return P;
    };
    const std::int32_t art = o.Gitterbezeichnung;
    for (long long col = col0; col <= col1; ++col) {
        for (long long row = row0; row <= row1; ++row) {
            const Punkt2 P00 = knoten(row, col), P10 = knoten(row + 1, col), P01 = knoten(row, col + 1);
            g.Seite(P00, P10);
            const auto sued_seite = g.Seite(P00, P01);
            const Text zeile = Blattzeilenstueck(row, k), spalte = Blattspaltenstueck(col, k);
            const Text nummer = zeile + spalte;
            if (nummer == "....") continue;
            if (art == 1) {
                const Text text = praefix + nummer;
                g.Zellenlabel(sued_seite, P00, text, namenspraefix + nummer, text);
            } else if (art == 2) {
                g.Randlabel(P00, P10, P01, knoten(row + 1, col + 1), spalte, zeile);
            }
        }
    }
}

void Plotte_Kilometerquadrate(Papier& p) {
    Core& core = p.core;
    const Objektauswahl& o = core.teil.objektauswahl;
    if (o.Bezugssystem <= 0 || o.Bezugssystem > 3) return;
    const auto zone = Zone_von(core.geo.Min_Rechtswert);
    if (!zone) return;
    if (!(core.netz.plotblock.Grundrissfaktor > 0)) return;

    CoordLib& lib = core.dienste.koordinaten;
    // Without the library no call writes its outputs: no grid (the job says why).
    if (!lib.verfuegbar()) return;
    std::int32_t fehler = 0;
    std::int32_t z = *zone;
    std::int32_t streifen = o.Meridianstreifen;
    lib.DEFSYSTEM(1, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);
    lib.DEFSYSTEM(2, 1, 1, fehler);
    const Transformationsparameter tp = core.einstellungen.Numbez_Tr(o.Bezugssystem);
    const Blattfenster& b = p.blatt();

    // The four corners to geographic; the lower-left corner, converted last,
    // decides whether the sheet lies in the band of the data's zone.
    struct Geo {
        double B = 0, L = 0;
    };
    Geo ecke[4];  // upper right, upper left, lower right, lower left
    const double Re[4] = {b.Blatt_Rmax, b.Blatt_Rmin, b.Blatt_Rmax, b.Blatt_Rmin};
    const double He[4] = {b.Blatt_Hmax, b.Blatt_Hmax, b.Blatt_Hmin, b.Blatt_Hmin};
    int status = CoordLib::kAufgerufen;
    for (int n = 0; n < 4; ++n) status = lib.GKGGEG(1, Re[n], He[n], z, ecke[n].B, ecke[n].L, 0, fehler);
    if (status != CoordLib::kAufgerufen || fehler != 0) return;
    Punkt2 streifenecke[4];
    for (int n = 0; n < 4; ++n) {
        Transformiere_Geographisch(tp, true, ecke[n].B, ecke[n].L);
        lib.GEGGKO(2, ecke[n].B, ecke[n].L, streifen, streifenecke[n].R, streifenecke[n].H, 3, fehler);
    }
    const double W = std::min(streifenecke[3].R, streifenecke[1].R);
    const double S = std::min(streifenecke[3].H, streifenecke[2].H);
    const double E = std::max(streifenecke[0].R, streifenecke[2].R);
    const double N = std::max(streifenecke[0].H, streifenecke[1].H);
    const double iw = std::trunc(W / 1000), ie = std::trunc(E / 1000), js = std::trunc(S / 1000), jn = std::trunc(N / 1000);
    if (!Ganzzahlig(iw) || !Ganzzahlig(ie) || !Ganzzahlig(js) || !Ganzzahlig(jn)) return;
    const long long iW = static_cast<long long>(iw), iE = static_cast<long long>(ie);
    const long long jS = static_cast<long long>(js), jN = static_cast<long long>(jn);
    if (iE < iW || jN < jS || (iE - iW + 1) * (jN - jS + 1) > kZellen_je_Blatt) return;

    Gitterblatt g(p);
    Setze_Gitterstift(g);
    Setze_Einteilung(g);

    auto knoten = [&](long long a, long long bb) {
        double B = 0, L = 0;
        lib.GKGGEG(2, static_cast<double>(a) * 1000.0, static_cast<double>(bb) * 1000.0, streifen, B, L, 0, fehler);
        Transformiere_Geographisch(tp, false, B, L);
        Punkt2 P;
        lib.GEGGKO(1, B, L, z, P.R, P.H, 3, fehler);
        return P;
    };
    const std::int32_t art = o.Gitterbezeichnung;
    for (long long i = iW; i <= iE; ++i) {
        for (long long j = jS; j <= jN; ++j) {
            const Punkt2 P0 = knoten(i, j), P1 = knoten(i, j + 1);
            g.Seite(P0, P1);
            const Punkt2 P2 = knoten(i + 1, j);
            const auto sued_seite = g.Seite(P0, P2);
            if (i < 1 || i > 9999 || j < 1 || j > 9999) continue;
            if (art == 1) {
                const Text name = Kilometernummer(o.Gitterart, i, j);
                g.Zellenlabel(sued_seite, P0, name + " ", name, name + " ");
            } else if (art == 2) {
                const Text spalte = Formatiere_Zahl(static_cast<double>(i), "0000", "0");
                const Text zeile = Formatiere_Zahl(static_cast<double>(j), "0000", "0");
                g.Randlabel(P0, P1, P2, knoten(i + 1, j + 1), spalte, zeile);
            }
        }
    }
}

}  // namespace kalmor::plot
