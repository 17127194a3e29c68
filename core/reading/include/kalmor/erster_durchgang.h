// Opening passes over a Graphikdatei: the network parts with their plot
// settings, title line 1 and the vector scales (Lies_Netzteile_und_Massstaebe),
// and the largest point result of every kind over the whole file
// (Ermittle_Maxima); the names of the copy in use and of the next copy, and
// the saved copy of the plot settings.
#pragma once

#include <cstdint>

#include "kalmor/text.h"

namespace kalmor {

struct Core;
struct Netzteil;
struct Plotblock;

// The copy in use, which every reader reads: the file itself
// (Graphikdatei_Pfad) while the open's Kopie_in_Gebrauch is 0, else
// copy 1 or 2 by the name this open chose for it when it wrote it
// (Offene_Graphikdatei): Graphikdatei_Pfad & Graphikdatei_Suffix, or a name of the
// program's own where that one was taken or another program may have the
// file open (oeffnung.h).
Text Aktueller_Dateiname(const Core& core);
// The copy the next write-back writes (Naechste_Kopie: copy 1 after the file
// itself and after copy 2, copy 2 after copy 1), by the name this open chose
// for it, or the usual one ("_1", "_2") before its first write; "" for none.
Text Naechster_Dateiname(const Core& core);
// Makes the copy in use the content of the Graphikpuffer, as every reader
// reads it: a copy this open wrote only while its name still holds what it
// wrote there (Offene_Graphikdatei::Kennung). False when it cannot be read or holds
// something else now.
bool Lade_Kopie_in_Gebrauch(Core& core);

// Mode 2 saves Grundrissfaktor, Ausrichtung, Heftrand, Legendenposition,
// Blatt_Auto, Blaetter_Rechts and Blaetter_Hoch into their _alt copies, mode 3
// restores them; the plotter origin is never saved. Other modes do nothing.
void Sichere_Ploteinstellungen(Core& core, int modus);

// The plot settings of a part move between its row of Netzteiltabelle and the
// Plotblock of the part shown (part switch, print job, first pass).
void Kopiere_in_Netzteil(const Plotblock& b, Netzteil& n);
void Kopiere_in_Plotblock(const Netzteil& n, Plotblock& b);

// The first pass over the copy in use: Netzteiltabelle (emptied first),
// Aktuelles_Netzteil, Plotblock, Vektormassstab and its saved copy, the text
// of title line 1. Tells the windows that the parts are cleared at its start
// and read at its end. Returns false when the file could not be read; the
// tables are then empty as for a file without lines. It opens nothing: the
// window's open road does (Lies_und_oeffne_Graphikdatei).
bool Lies_Netzteile_und_Massstaebe(Core& core);

// The maxima pass: Maximatabelle over the result records of every part.
// Returns false when the file could not be read (the table is then reset).
bool Ermittle_Maxima(Core& core);

}  // namespace kalmor
