// The point table of the current part and its reader: Lies_Punkte reads the
// part's points (PUNKTSIGNATUR), title lines 2 to 4, display switches
// (OBJEKTE) and moved district labels (NUMBEZOFFSET); the display switches
// with their defaults and derived modes; the lookups of points and district
// labels; and the reading frame that every content reader shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kalmor/core.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {

// ------------------------------------------------------------ reading frame
// Calls f(zeile, maske) for every line of the current part's records in the
// copy in use whose keyword bits meet `auswahl`: the lines of every section
// whose NETZTEIL name equals the current part's name exactly, and, in a file
// without parts (Aktuelles_Netzteil 0), the lines before the first NETZTEIL
// line. NETZTEIL lines themselves are not handed out. Returns false when the
// copy could not be read (no line is then handed out: the reader finds
// nothing).
template <class F>
bool Fuer_Zeilen_des_Teils(Core& core, std::uint32_t auswahl, F&& f) {
    Graphikpuffer& puffer = core.graphikpuffer;
    if (!Lade_Kopie_in_Gebrauch(core)) return false;
    const std::size_t aktuell = core.netz.Aktuelles_Netzteil;
    if (aktuell > core.netz.Anzahl_Netzteile()) return true;  // no such part: nothing of it
    const std::string_view name =
        aktuell == 0 ? std::string_view{} : std::string_view(core.netz.netzteile[aktuell].Netzteil_Name);
    if (aktuell == 0) puffer.Fuer_Marken(0, puffer.vorspann_marken(), auswahl, f);
    puffer.Fuer_Abschnitte_namens(name, [&](const Netzteilabschnitt& a) {
        puffer.Fuer_Marken(a.erste_marke, a.marken_ende, auswahl, f);
    });
    return true;
}

// How many lines Fuer_Zeilen_des_Teils hands out for `auswahl`, from the marks
// of the copy in use, so a reader can reserve its rows before it reads.
inline std::size_t Anzahl_Zeilen_des_Teils(Core& core, std::uint32_t auswahl) {
    std::size_t n = 0;
    Fuer_Zeilen_des_Teils(core, auswahl, [&n](std::string_view, std::uint32_t) { ++n; });
    return n;
}

// ---------------------------------------------------------------- procedures
// Display switches to their defaults (Bezug_Ellipsoid and Bezug_Abbildung
// keep their values), then Setze_Darstellungsart.
void Setze_Objektauswahl_Standard(Core& core);
// Lageart and Hoehenart from Darstellungsart (0..8); any other value leaves both.
void Setze_Darstellungsart(Core& core);

// Rebuilds Punkttabelle and Numbezoffsettabelle from the current part's lines,
// sets title lines 2..4 that the part names, applies its OBJEKTE line and
// empties the Gittertabelle with its label pool. Returns false when the copy
// in use could not be read (the tables are then empty).
bool Lies_Punkte(Core& core);

// The last row at exactly (R, H); appended by Neuer_Punkt when there is none.
// With an index, the index answers and learns the appended row.
std::size_t Suche_Punkt(Core& core, double R, double H, Punktindex* index = nullptr);
// Appends a row at (R, H) with the creation values; returns its index
// (the new Anzahl_Punkte). Its label control lbl_pubez(n) is the row itself.
std::size_t Neuer_Punkt(Core& core, double R, double H);

// Punktklasse 0..3 of a row (1 .. Anzahl_Punkte) by its two signature codes:
// 0 TP, 1 AP(1), 2 AP(2), 3 sonst.
std::int32_t Bestimme_Punktklasse(const Core& core, std::size_t zeile);
std::int32_t Bestimme_Punktklasse(std::int32_t Signatur1, std::int32_t Signatur2) noexcept;

// Tells the windows how many label controls the current tables call for
// (points, distant targets, district labels).
void Melde_Beschriftungen(Core& core);

// The last entry of Numbezoffsettabelle named exactly `name`: its index (0
// when none) and, when found, its position in R and H (otherwise R and H
// keep what the caller passed in).
void Suche_Beschriftungsoffset(const Core& core, std::string_view name, std::size_t& index, double& R, double& H);

}  // namespace kalmor
