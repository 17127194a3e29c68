// The device side of a drawing surface: primitives in device pixels with the
// pen and fill they are drawn with. A Zeichenflaeche converts user units into
// these calls; sinks paint them (PainterZiel), log them (Aufzeichner) or both.
#pragma once

#include "farbe.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <span>

namespace kalmor::platform {

// DrawStyle values of the pen.
enum DrawStyleWert : int {
  vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4,
  vbInvisible = 5, vbInsideSolid = 6
};
// DrawMode values (raster operations); only these three are supported.
enum DrawModeWert : int { vbInvert = 6, vbXorPen = 7, vbCopyPen = 13 };
// FillStyle values.
enum FillStyleWert : int {
  vbFSSolid = 0, vbFSTransparent = 1, vbHorizontalLine = 2, vbVerticalLine = 3,
  vbUpwardDiagonal = 4, vbDownwardDiagonal = 5, vbCross = 6, vbDiagonalCross = 7
};

// The pen a primitive is drawn with, as the device sees it: the width in
// device pixels and the style already reduced by the width-1 rule.
struct Stift {
  int breite = 1;            // device pixels, >= 1
  int stil = vbSolid;        // DrawStyle after the width-1 rule
  Farbwert farbe = 0;
  int modus = vbCopyPen;     // DrawMode; vbCopyPen on devices without raster operations
  double strichfaktor = 1.0; // dash lengths scale with the device resolution (1 at 96 dpi)
  bool operator==(const Stift&) const = default;
};

struct Fuellung {
  int stil = vbFSTransparent;
  Farbwert farbe = 0;
  bool operator==(const Fuellung&) const = default;
};

// Kinds of primitive, also the kinds of a recorded entry.
enum class Grundart { Linie, Rechteck, Kreis, Text, Polygon, Punkt, Loeschen, Verworfen };

// Where a primitive came from in user units, for the recorder: up to two
// points (line ends, box corners, centre, text position) and a radius.
struct Herkunft {
  Grundart art = Grundart::Linie;
  std::array<QPointF, 2> benutzer{};
  double radius = 0.0;
};

// A text on the device: reference point, angle and GDI alignment flags.
struct Textauftrag {
  QString text;
  QPointF bezug;           // reference point in device pixels
  QPointF grundlinie;      // start of the baseline in the unrotated text frame, relative to bezug
  double winkel_grad = 0;  // counter-clockwise as seen on the page
  unsigned ausrichtung = 0;
  double breite = 0;       // advance width in device pixels
};

class Zeichenziel {
public:
  virtual ~Zeichenziel() = default;
  virtual void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) = 0;
  virtual void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) = 0;
  virtual void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) = 0;
  virtual void Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) = 0;
  virtual void Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s,
                       const Fuellung& f) = 0;
  // A dot in the pen (its colour, width and mode), as PSet draws it.
  virtual void Punkt(const Herkunft& h, QPointF p, const Stift& s) = 0;
  virtual void Loeschen(Farbwert hintergrund) = 0;
  // A primitive the surface refused (non-finite or absurd coordinates).
  virtual void Verworfen(const Herkunft& h) { (void)h; }
  // A new page begins on a paged device.
  virtual void Seitenwechsel(int seite) { (void)seite; }
};

}  // namespace kalmor::platform
