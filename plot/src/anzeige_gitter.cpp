// The numbering-district grid of the plot view (the map view's grid with the labels as
// boxes of the printed text) and the district labels at the edge of the sheet division.
#include <cmath>

#include "kalmor/drucker.h"
#include "kalmor/geometrie.h"
#include "kalmor/gitter.h"
#include "kalmor/plot/anzeige.h"
#include "kalmor/punkte.h"

namespace kalmor::plot {

namespace {

// A clipped end lies on an edge of the division when it is within a millimetre of it.
constexpr double kAuf_Kante_m = 0.001;

// Characters von..von+laenge-1 (1-based) of a name; what lies past its end is empty.
std::string_view Stueck(std::string_view s, std::size_t von, std::size_t laenge)
{
    if (von == 0 || von > s.size())
        return {};
    return s.substr(von - 1, laenge);
}

enum class Kante { keine, unten, oben, links, rechts };

// Where the straight line through P and Q meets the horizontal y (x) or the vertical x
// (y); nothing for a side parallel to that edge.
std::optional<double> Schnitt_waagrecht(double Px, double Py, double Qx, double Qy, double y)
{
    if (Qy == Py)
        return std::nullopt;
    const double x = Px + (y - Py) * (Qx - Px) / (Qy - Py);
    return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}
std::optional<double> Schnitt_senkrecht(double Px, double Py, double Qx, double Qy, double x)
{
    return Schnitt_waagrecht(Py, Px, Qy, Qx, x);
}

} // namespace

void Zeige_Nummerierungsbezirke(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_nubez)
{
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    if (o.Gitterart != 0)
        Schriftgroesse_fuer_Hoehe(core, e.nubsizplo, e.nubfon, e.nubbol, e.nubita, e.nubund, 0);
    const hauptfenster::Bezirkslabelsetzer setzer = [&](std::size_t n, const Gitterknoten& k) {
        if (o.Gitterbezeichnung != 1 || static_cast<int>(n) > lbl_nubez.UBound() ||
            !lbl_nubez.Geladen(static_cast<int>(n)))
            return false;
        const Textbox box = Miss_Textbox(core, lbl_nubez, " " + k.Gitter_Name, e.nubsizplo, e.nubcolor);
        double R = k.Gitter_R, H = k.Gitter_H;
        std::size_t index = 0;
        Suche_Beschriftungsoffset(core, k.Gitter_Name, index, R, H);
        forms::Labelelement l = lbl_nubez(static_cast<int>(n));
        Setze_Labelbox(l, box);
        // The box's lower-left corner at the position.
        l.Move(R - z.Ursprung_R, H + box.h - z.Ursprung_H);
        l.setVisible(true);
        l.setEnabled(true);
        return true;
    };
    const Ansichtszustand& a = core.ansicht;
    hauptfenster::Zeichne_Nummerierungsbezirke(core, z, lbl_nubez, a.Ausschnitt_Rmin, a.Ausschnitt_Rmax,
                                               a.Ausschnitt_Hmin, a.Ausschnitt_Hmax, &setzer);
}

Text Randbeschriftung(std::int32_t Gitterart, std::string_view n, bool waagrecht)
{
    Text t;
    switch (Gitterart) {
    case 1: t = waagrecht ? Stueck(n, 3, 2) : Stueck(n, 1, 2); break;
    case 2: t = waagrecht ? Stueck(n, 1, 4) : Stueck(n, 5, 4); break;
    case 3:
        t = waagrecht ? Stueck(n, 1, 2) : Stueck(n, 3, 2);
        t += waagrecht ? Stueck(n, 5, 2) : Stueck(n, 7, 2);
        break;
    case 4:
    case 5: t = waagrecht ? Stueck(n, 5, 2) : Stueck(n, 3, 2); break;
    default: break;
    }
    return t;
}

void Zeige_Bezirksbezeichnungen_am_Rand(Core& core, forms::Labelfeld& lbl_nubez)
{
    const auto r = Blatteinteilung(core);
    const Objektauswahl& o = core.teil.objektauswahl;
    if (!r || o.Gitterart == 0 || o.Gitterbezeichnung != 2)
        return;
    const Einstellungen& e = core.einstellungen;
    Schriftgroesse_fuer_Hoehe(core, e.nubsizplo, e.nubfon, e.nubbol, e.nubita, e.nubund, 0);
    Bereite_Messlabel_vor(lbl_nubez, e.nubfon, e.nubgrascr, e.nubbol, e.nubita, e.nubund);

    Gittermodell& g = core.gitter;
    const std::size_t zeilen = g.Gitter_Zeilen, S = g.Gitter_Spalten;
    if (zeilen * S == 0 || g.knoten.Anzahl() < zeilen * S)
        return;
    const double R0 = core.ansicht.Ausschnitt_Rmin, H0 = core.ansicht.Ausschnitt_Hmin;
    const double links = r->Rmin, unten = r->Hmin, rechts = r->Rmax, oben = r->Hmax;
    for (std::size_t i = 1; i < zeilen; ++i) {
        for (std::size_t j = 1; j < S; ++j) {
            const std::size_t n = (i - 1) * S + j;
            const Gitterknoten& A = g.knoten[n];
            const Gitterknoten& B = g.knoten[n + 1];
            const Gitterknoten& C = g.knoten[n + S];
            const Gitterknoten& D = g.knoten[n + S + 1];
            Kante kante = Kante::keine;
            double x = 0, y = 0;

            // West side against the bottom or top edge, bounded by the east side.
            const auto west = Schneide_Linie_ab(links, unten, rechts, oben, A.Gitter_R, A.Gitter_H, B.Gitter_R, B.Gitter_H);
            if (west.code != 0 && west.code != 4) {
                if (std::abs(west.y1 - unten) < kAuf_Kante_m) {
                    const auto xc = Schnitt_waagrecht(C.Gitter_R, C.Gitter_H, D.Gitter_R, D.Gitter_H, unten);
                    if (xc && *xc <= rechts)
                        kante = Kante::unten, x = (west.x1 + *xc) / 2, y = unten;
                } else if (std::abs(west.y2 - oben) < kAuf_Kante_m) {
                    const auto xc = Schnitt_waagrecht(C.Gitter_R, C.Gitter_H, D.Gitter_R, D.Gitter_H, oben);
                    if (xc && *xc <= rechts)
                        kante = Kante::oben, x = (west.x2 + *xc) / 2, y = oben;
                }
            }
            // South side against the left or right edge, bounded by the north side; it
            // wins over a bottom or top result of the same district.
            const auto sued = Schneide_Linie_ab(links, unten, rechts, oben, A.Gitter_R, A.Gitter_H, C.Gitter_R, C.Gitter_H);
            if (sued.code != 0 && sued.code != 4) {
                if (std::abs(sued.x1 - links) < kAuf_Kante_m) {
                    const auto yc = Schnitt_senkrecht(B.Gitter_R, B.Gitter_H, D.Gitter_R, D.Gitter_H, links);
                    if (yc && *yc <= oben)
                        kante = Kante::links, x = links, y = (sued.y1 + *yc) / 2;
                } else if (std::abs(sued.x2 - rechts) < kAuf_Kante_m) {
                    const auto yc = Schnitt_senkrecht(B.Gitter_R, B.Gitter_H, D.Gitter_R, D.Gitter_H, rechts);
                    if (yc && *yc <= oben)
                        kante = Kante::rechts, x = rechts, y = (sued.y2 + *yc) / 2;
                }
            }
            if (kante == Kante::keine || A.Gitter_Name.empty())
                continue;
            if (static_cast<int>(n) > lbl_nubez.UBound() || !lbl_nubez.Geladen(static_cast<int>(n)))
                continue;
            const bool waagrecht = kante == Kante::unten || kante == Kante::oben;
            const Text t = Randbeschriftung(o.Gitterart, A.Gitter_Name, waagrecht);
            const Textbox box = Miss_Textbox(core, lbl_nubez, t, e.nubsizplo, e.nubcolor);
            double left = 0, top = 0;
            switch (kante) {
            case Kante::unten: left = x - box.w / 2, top = unten + box.h; break;
            case Kante::oben: left = x - box.w / 2, top = oben; break;
            case Kante::links: left = links, top = y + box.h / 2; break;
            case Kante::rechts: left = rechts - box.w, top = y + box.h / 2; break;
            case Kante::keine: break;
            }
            forms::Labelelement l = lbl_nubez(static_cast<int>(n));
            Setze_Labelbox(l, box);
            l.Move(left - R0, top - H0);
            l.setCaption(QString());
            l.setVisible(true);
            // Edge labels cannot be dragged.
            l.setEnabled(false);
            if (n <= g.lbl_nubez.Anzahl())
                g.lbl_nubez[n] = Gitterlabel{true, false};
        }
    }
}

} // namespace kalmor::plot
