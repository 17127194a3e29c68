// What the element layers of a printed sheet add to plotte.h: their drawing target
// on paper and the single ellipse.
//
// The element layers (observation lines plain and test-coloured, orientation
// directions, result vectors, test-coloured residuals, error ellipses, point
// signatures and point labels; declared in plotte.h) share the map view's geometry
// (line keys, distance marks, vector tips, label corners) and draw through a
// hauptfenster::Ebenenziel bound to the printer: origin (Blatt_Rmin, Blatt_Hmin),
// sizes in millimetres at the plan scale (s / 1000 / Grundrissfaktor world metres),
// the Blattfenster as window. Unlike the screen views they clip every stroke to the
// sheet window (Schneide_Linie_ab), draw dots and signatures only when they touch it
// (Kreis_im_Fenster) and labels only when their whole box lies on the sheet.
#pragma once

#include "kalmor/mainwindow/zeichne.h"
#include "kalmor/plot/plotte.h"

namespace kalmor::plot {

// The layers' target on paper: the printer, the plot sizes (punsigplo,
// Endpunktradius_plo, Stquerplo, Stkreuplo, lenoriplo, Druckschrift_Punktbez, pubfon)
// and the sheet window; no colour conversion (the paper layers choose black or grey
// themselves). Without a usable plan scale the world size of every setting is 0.
hauptfenster::Ebenenziel Ebenenziel_Blatt(const Papier& p);

// One ellipse as the closed polygon of 100 chords, each clipped to the sheet, in the
// printer's current pen and fore colour: centre (R, H) and semi-axes a, b in world
// metres, bearing t of the a axis in gon (clockwise from grid north).
void Plotte_Ellipse(Papier& p, double R, double H, double a, double b, double t);

} // namespace kalmor::plot
