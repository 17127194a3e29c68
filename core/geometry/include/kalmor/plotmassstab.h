// Plan scale and sheet layout of the current part: the standard scales and
// the reading of a scale text, the usable sheet (Seitengeometrie), the
// automatic choice of plan scale, orientation and sheet division
// (Bestimme_Plotmassstab) and the legend block.
//
// Units: Grundrissfaktor is the plan scale 1/M; Seitengeometrie is in metres
// on paper, Ausdehnung, the plotter origin and Legendenblock in world metres.
#pragma once

#include <cstdint>
#include <string_view>

#include "kalmor/text.h"

namespace kalmor {

struct Core;

// Massstabsliste := the 25 standard scales "5 000 000" .. "100".
void Fuelle_Massstabsliste(Core& core);

// A scale text to its number M and its normalised text: blanks anywhere are
// ignored, a decimal comma reads as a point, the number is written without
// decimals and grouped by three digits ("25 000", "5 000 000"). No number
// gives 0 and "0".
void Normiere_Massstabszahl(std::string_view Massstabstext, Text& normiert, double& Zahl);

// How many sheets of size b (metres on paper) a span d (world metres) covers
// at the scale f: d x f / b, where a span that is a whole multiple of the
// sheet gives that whole number in every build. The span is a difference of
// large coordinates and f = 1/M is not exact, so d x f / b of such a span
// lands on either side of the whole number by the last bits; a quotient
// within a billionth of itself of a whole number is taken as that number.
double Blattquotient(double d, double f, double b);

// Sheet count rule: sheets that a span d (world metres, from the plotter
// origin to the far edge) needs at the scale f for a sheet size b (metres on
// paper): Fix(Blattquotient) + 1, at least 1. Counts beyond
// kBlaetter_Hoechstzahl are cut to it and `begrenzt` is set.
std::int32_t Blattanzahl(double d, double f, double b, bool& begrenzt);

// Seitengeometrie for Ausrichtung and Heftrand of the Plotblock: with a
// printer its printable area in that orientation (Ausrichtung takes the
// orientation the printer answers with), without one a fixed A4 area.
void Bestimme_Blattgroesse(Core& core);

// Settles the Plotblock of the current part after its content is read:
// with the orientation undetermined, the plan scale (automatic when none is
// set, walking the standard scales from 1:100 down), orientation, binding
// margin, plotter origin and sheet division; with a known orientation only
// the sheet counts from the stored origin. Saves the block (mode 2). Sets
// Blaetter_begrenzt when a count had to be cut to kBlaetter_Hoechstzahl.
void Bestimme_Plotmassstab(Core& core);

// Size of the legend block (mm on paper) from the four title lines, and its
// rectangle Legendenblock in the corner Legendenposition of the sheet
// division. Measures with the printer's fonts, or without a printer with the
// height of the character size x 1.68 and the aspect ratio of the text in
// the screen font.
void Berechne_Legendenblock(Core& core, double& Breite, double& Hoehe);

// Before a print job: when the layout had to cut a sheet count, tells the
// user so (one message, title "Plotten") and returns true.
bool Melde_Blattbegrenzung(Core& core);

}  // namespace kalmor
