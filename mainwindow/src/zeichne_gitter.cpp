// The numbering-district grid of the visible window (map sheets or kilometre squares)
// with one label per district at its lower-left corner.
#include <cmath>

#include "kalmor/geometrie.h"
#include "kalmor/gitter.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/mainwindow/zeichne.h"
#include "kalmor/numbezirksgitter.h"
#include "kalmor/punkte.h"
#include "zeichne_labels.h"

namespace kalmor::hauptfenster {

namespace {

// The piece of a file-driven text from 1-based position `von`, `laenge` characters;
// what lies past the end is empty, never an error.
std::string_view Stueck(std::string_view s, std::size_t von, std::size_t laenge)
{
    // Position 0 would wrap round in von - 1, and a start past the end would make substr throw. A
    // length that reaches too far is cut by substr itself: "12345" from position 5 with length 2
    // gives "5".
    if (von == 0 || von > s.size())
        return {};
    return s.substr(von - 1, laenge);
}

// A node that starts the clipped edge lies in the window when the clipped start is
// within a millimetre of it.
constexpr double kKnoten_im_Fenster_m = 0.001;

} // namespace

// The leading blank is there for every Gitterart. For 3 the name's pairs are reordered: "12345678"
// becomes " 12563478", while a short "1234" gives " 1234" because the pairs at 5 and 7 are empty.
Text Bezirksbeschriftung(std::int32_t Gitterart, std::string_view n)
{
    Text t = " ";
    if (Gitterart == 3) {
        t += Stueck(n, 1, 2);
        t += Stueck(n, 5, 2);
        t += Stueck(n, 3, 2);
        t += Stueck(n, 7, 2);
    } else {
        t += n;
    }
    return t;
}

void Zeichne_Nummerierungsbezirke(Core& core, Ebenenziel& z, forms::Labelfeld& lbl_nubez, double Rmin, double Rmax,
                                  double Hmin, double Hmax, const Bezirkslabelsetzer* setzer)
{
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    Gittermodell& g = core.gitter;
    z.Setze_Stift(platform::vbSolid, 1, e.nubcolor);

    const QString schrift = Anzeige(e.nubfon);
    const double groesse = e.nubgrascr;
    const Farbe farbe = z.Farbe_fuer(e.nubcolor);
    forms::Labelelement vorlage = lbl_nubez(0);
    // Element 0 is the measuring template: it takes the labels' font, while its own caption and
    // colour are passed back unchanged.
    Formatiere_Label(vorlage, vorlage.Caption(), schrift, groesse, e.nubbol, e.nubita, e.nubund,
                     vorlage.Zeile().ForeColor);
    vorlage.Move(10, 10);

    Verberge_Blattbeschriftungen(g);
    for (int k = 1; k <= lbl_nubez.UBound(); ++k) {
        if (lbl_nubez.Geladen(k)) {
            lbl_nubez(k).setVisible(false);
            lbl_nubez(k).setEnabled(false);
        }
    }
    Setze_Gittertabelle_zurueck(g);

    const Ansichtszustand& a = core.ansicht;
    // The grid is built for the view's own extent; Rmin to Hmax only clip the edges drawn below.
    switch (o.Gitterart) {
    case 1:
    case 4:
    case 5: Bilde_Blattschnitt(core, a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax); break;
    case 2:
    case 3: Bilde_Kilometerquadrate(core, a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax); break;
    default: break;
    }

    // The window's label controls follow the core's pool: loaded as the builders loaded them.
    const int pool = static_cast<int>(std::min<std::size_t>(g.Anzahl_Gitterlabels, INT32_MAX - 1));
    // Must follow the builders, since they load the pool it copies. Afterwards elements 1 to pool
    // exist, which the test of n against pool below relies on.
    Passe_Labelfeld_an(lbl_nubez, pool);

    const std::size_t zeilen = g.Gitter_Zeilen, spalten = g.Gitter_Spalten;
    if (zeilen * spalten == 0 || o.Gitterart == 0 || g.knoten.Anzahl() < zeilen * spalten)
        return;
    const QString fuenf_Blanks = QStringLiteral("     ");
    // Nodes are numbered from 1, row by row. Both loops stop one short because a node needs both
    // neighbours: with 3 rows and 4 columns, i = 2 and j = 3 give n = 7, nord 8 and ost 11.
    for (std::size_t i = 1; i < zeilen; ++i) {
        for (std::size_t j = 1; j < spalten; ++j) {
            const std::size_t n = (i - 1) * spalten + j;
            const Gitterknoten& k = g.knoten[n];
            const Gitterknoten& nord = g.knoten[n + 1];
            const Gitterknoten& ost = g.knoten[n + spalten];
            const auto kante_n = Schneide_Linie_ab(Rmin, Hmin, Rmax, Hmax, k.Gitter_R, k.Gitter_H, nord.Gitter_R, nord.Gitter_H);
            if (kante_n.code != 0)
                z.Linie_immer(kante_n.x1, kante_n.y1, kante_n.x2, kante_n.y2);
            const auto kante_o = Schneide_Linie_ab(Rmin, Hmin, Rmax, Hmax, k.Gitter_R, k.Gitter_H, ost.Gitter_R, ost.Gitter_H);
            if (kante_o.code == 0)
                continue;
            z.Linie_immer(kante_o.x1, kante_o.y1, kante_o.x2, kante_o.y2);
            // A start moved by clipping means the node lies outside the window, so the edge is
            // drawn but the district gets no label.
            if (std::abs(kante_o.x1 - k.Gitter_R) >= kKnoten_im_Fenster_m ||
                std::abs(kante_o.y1 - k.Gitter_H) >= kKnoten_im_Fenster_m)
                continue;
            if (k.Gitter_Name.empty() || n > static_cast<std::size_t>(pool))
                continue;
            if (setzer) {
                // With a setter the label controls stay untouched, and the core's entry is marked
                // only when the setter returns true.
                if ((*setzer)(n, k))
                    g.lbl_nubez[n] = Gitterlabel{true, true};
                continue;
            }
            // The height is measured with the name even when only blanks are shown later.
            vorlage.setCaption(Anzeige(" " + k.Gitter_Name));
            const double h = vorlage.Height();
            double AR = k.Gitter_R, AH = k.Gitter_H;
            QString caption = fuenf_Blanks;
            if (o.Gitterbezeichnung == 1) {
                std::size_t index = 0;
                Suche_Beschriftungsoffset(core, k.Gitter_Name, index, AR, AH);
                caption = Anzeige(Bezirksbeschriftung(o.Gitterart, k.Gitter_Name));
            }
            forms::Labelelement l = lbl_nubez(static_cast<int>(n));
            Formatiere_Label(l, caption, schrift, groesse, e.nubbol, e.nubita, e.nubund, farbe);
            // The origin is subtracted in double before narrowing to float. Near 5400000
            // neighbouring floats are 0.5 apart, so 5400000.3 would turn into 5400000.5. Adding h
            // puts the label's top one text height above AH.
            l.Move(static_cast<float>(AR - z.Ursprung_R), static_cast<float>(AH + h - z.Ursprung_H));
            l.setVisible(true);
            l.setEnabled(true);
            g.lbl_nubez[n] = Gitterlabel{true, true};
        }
    }
}

} // namespace kalmor::hauptfenster
