// Numbering-district grid (map sheets or kilometre squares) built for the
// visible window or the sheet being plotted (Gittertabelle), and the pool of
// district label controls lbl_nubez that belongs to it.
//
// Nodes are stored row by row: the node at position s of row r (rows run
// west to east, positions south to north) has the index
// (r - 1) x Gitter_Spalten + s. Every node with r < Gitter_Zeilen and
// s < Gitter_Spalten is the lower-left corner of one cell.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

// Above this many nodes a build computes positions only: no names, no labels
// (label controls are addressed by 16-bit indices on the windows' side).
inline constexpr std::size_t kGitter_Labelgrenze = 32767;

// One node of the Gittertabelle.
struct Gitterknoten {
    double Gitter_R = 0;    // easting, world metres of the data's system
    double Gitter_H = 0;    // northing
    Text Gitter_Name;       // name of the cell whose south-west corner this is; "" none
    Text Gitter_Infotext;   // two lines: the four cells that meet here; "" without a name

    bool operator==(const Gitterknoten&) const = default;
};

// The state of one district label control lbl_nubez(n), n >= 1.
struct Gitterlabel {
    bool Visible = false;
    bool Enabled = false;

    bool operator==(const Gitterlabel&) const = default;
};

struct Gittermodell {
    std::size_t Gitter_Zeilen = 0;   // node rows (meridians / easting lines), west to east
    std::size_t Gitter_Spalten = 0;  // nodes per row, south to north
    Tabelle<Gitterknoten> knoten;    // Gittertabelle, node count = Zeilen x Spalten
    bool Gitter_zu_gross = false;    // the last build had more than kGitter_Labelgrenze nodes

    // Loaded label controls: elements 1 .. Anzahl_Gitterlabels of lbl_nubez.
    // A build only ever adds to the pool; Lies_Punkte empties it.
    std::size_t Anzahl_Gitterlabels = 0;
    Tabelle<Gitterlabel> lbl_nubez;  // kept as long as Anzahl_Gitterlabels
};

// Reset of the table before every build: no rows, no nodes. The label pool
// stays as it is.
void Setze_Gittertabelle_zurueck(Gittermodell& gitter);

// Reset and empty pool, as a content load leaves them (lbl_nubez(1..) unloaded).
void Entlade_Gitterlabels(Gittermodell& gitter);

// Every element 1 .. Anzahl_Gitterlabels (the count read once at entry):
// Visible := False, then Enabled := False. Loads and counts nothing.
void Verberge_Blattbeschriftungen(Gittermodell& gitter);

// The label pool step of a build for node n >= 1: when n exceeds
// Anzahl_Gitterlabels, the pool grows to n (element n is loaded); element n is
// then hidden and disabled.
void Gitterlabel_bereitstellen(Gittermodell& gitter, std::size_t n);

}  // namespace kalmor
