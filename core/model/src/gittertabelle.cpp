/*
 * Keeps the tables of a Gittermodell and its label pool consistent. Gitterlabel_bereitstellen
 * raises Anzahl_Gitterlabels and appends rows until the pool matches it, and Entlade_Gitterlabels
 * empties tables, pool and count together.
 */
#include "kalmor/gitter.h"

namespace kalmor {

void Setze_Gittertabelle_zurueck(Gittermodell& gitter) {
    gitter.Gitter_Zeilen = 0;
    gitter.Gitter_Spalten = 0;
    gitter.knoten.leeren();
}

void Entlade_Gitterlabels(Gittermodell& gitter) {
    Setze_Gittertabelle_zurueck(gitter);
    gitter.lbl_nubez.leeren();
    gitter.Anzahl_Gitterlabels = 0;
}

void Verberge_Blattbeschriftungen(Gittermodell& gitter) {
    const std::size_t anzahl = gitter.Anzahl_Gitterlabels;
    // The second bound ends the loop at the last existing row when the count runs ahead of the
    // pool.
    for (std::size_t n = 1; n <= anzahl && n <= gitter.lbl_nubez.Anzahl(); ++n) {
        gitter.lbl_nubez[n].Visible = false;
        gitter.lbl_nubez[n].Enabled = false;
    }
}

void Gitterlabel_bereitstellen(Gittermodell& gitter, std::size_t n) {
    if (n == 0) return;  // element 0 is the template and never touched
    // The count does not shrink here: after row 5, a request for row 3 leaves it at 5.
    if (n > gitter.Anzahl_Gitterlabels) gitter.Anzahl_Gitterlabels = n;
    while (gitter.lbl_nubez.Anzahl() < gitter.Anzahl_Gitterlabels) gitter.lbl_nubez.anfuegen(Gitterlabel{});
    gitter.lbl_nubez[n].Visible = false;
    gitter.lbl_nubez[n].Enabled = false;
}

}  // namespace kalmor
