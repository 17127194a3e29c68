/*
 * Draws primitives through one QPainter that opens at the first use and stays open between calls.
 * Each primitive first passes its pen, and its brush if it has one, to setzeStift and
 * setzeFuellung, which change the painter only when the record differs from the last one set. That
 * memory must match the open painter, so opening and ending both clear it. After beenden the
 * device is free for others, and the next drawing opens a new painter.
 */
#include "painterziel.h"

#include <QPaintDevice>
#include <QPainterPath>

namespace kalmor::platform {

QPen QtStift(const Stift& s) {
  if (s.stil == vbInvisible) return QPen(Qt::NoPen);
  QPen p(Farbe_zu_QColor(s.farbe));
  p.setWidthF(s.breite);
  p.setCosmetic(false);
  // Wide pens have round ends and joins, like the GDI pens they replace.
  if (s.breite > 1) {
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
  } else {
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
  }
  // Dash lengths of the GDI styles in pixels at 96 dpi, grown with the
  // resolution so a dashed line looks alike on screen and on paper.
  const double k = s.strichfaktor;
  switch (s.stil) {
    case vbDash: p.setDashPattern({18 * k, 6 * k}); break;
    case vbDot: p.setDashPattern({3 * k, 3 * k}); break;
    case vbDashDot: p.setDashPattern({9 * k, 6 * k, 3 * k, 6 * k}); break;
    case vbDashDotDot: p.setDashPattern({9 * k, 3 * k, 3 * k, 3 * k, 3 * k, 3 * k}); break;
    default: break;
  }
  return p;
}

namespace {

QBrush qtFuellung(const Fuellung& f) {
  const QColor c = Farbe_zu_QColor(f.farbe);
  switch (f.stil) {
    case vbFSSolid: return QBrush(c);
    case vbHorizontalLine: return QBrush(c, Qt::HorPattern);
    case vbVerticalLine: return QBrush(c, Qt::VerPattern);
    case vbUpwardDiagonal: return QBrush(c, Qt::BDiagPattern);
    case vbDownwardDiagonal: return QBrush(c, Qt::FDiagPattern);
    case vbCross: return QBrush(c, Qt::CrossPattern);
    case vbDiagonalCross: return QBrush(c, Qt::DiagCrossPattern);
    default: return QBrush(Qt::NoBrush);
  }
}

}  // namespace

PainterZiel::PainterZiel(QPaintDevice* geraet, bool raster) : geraet_(geraet), raster_(raster) {}

PainterZiel::~PainterZiel() { beenden(); }

void PainterZiel::beenden() {
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
  // A new painter starts with Qt's default pen, brush and mode, so remembered values would wrongly
  // suppress setting them again.
  stift_.reset();
  fuellung_.reset();
  modus_ = vbCopyPen;
}

QPainter& PainterZiel::painter() {
  if (!painter_) {
    painter_.emplace(geraet_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, !raster_);
    painter_->setBrush(Qt::NoBrush);
    // The clip outlives beenden and has to be applied to each new painter.
    if (beschnitt_) painter_->setClipRect(*beschnitt_);
    stift_.reset();
    fuellung_.reset();
    modus_ = vbCopyPen;
  }
  return *painter_;
}

void PainterZiel::setzeModus(int modus) {
  if (modus == modus_) return;
  // The painter must already be open here: opening it below would put modus_ back to vbCopyPen
  // after this assignment. setzeStift and Loeschen both open it first.
  modus_ = modus;
  QPainter& p = painter();
  switch (modus) {
    // Inverting ignores the pen's colour and flips the pixels underneath, so the same line drawn
    // twice leaves the image as it was.
    case vbInvert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case vbXorPen: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
}

void PainterZiel::setzeStift(const Stift& s) {
  // Opening comes before the comparison, because a newly opened painter clears stift_ and thereby
  // forces the pen to be set.
  QPainter& p = painter();
  if (!stift_ || !(*stift_ == s)) {
    p.setPen(qt_stifte_.Hole(s, QtStift));
    stift_ = s;
  }
  // Invert and XOR need pixels to combine with, so a target that is not a raster draws in copy
  // mode.
  setzeModus(raster_ ? s.modus : vbCopyPen);
}

void PainterZiel::setzeFuellung(const Fuellung& f) {
  if (!fuellung_ || !(*fuellung_ == f)) {
    painter().setBrush(qt_fuellungen_.Hole(f, qtFuellung));
    fuellung_ = f;
  }
}

void PainterZiel::Linie(const Herkunft&, QPointF a, QPointF b, const Stift& s) {
  setzeStift(s);
  // setzeStift has opened the painter by now, which is why painter_ can be used directly below.
  if (s.stil == vbInvisible) return;
  painter_->drawLine(a, b);
}

void PainterZiel::Rechteck(const Herkunft&, const QRectF& r, const Stift& s, const Fuellung& f) {
  // No early return for an invisible pen here, since the filling still has to be drawn.
  setzeStift(s);
  setzeFuellung(f);
  painter_->drawRect(r);
}

void PainterZiel::Kreis(const Herkunft&, QPointF m, double r, const Stift& s, const Fuellung& f) {
  setzeStift(s);
  setzeFuellung(f);
  painter_->drawEllipse(m, r, r);
}

void PainterZiel::Text(const Herkunft&, const Textauftrag& t, const QFont& schrift, Farbwert farbe) {
  if (t.text.isEmpty()) return;
  Stift s;
  s.farbe = farbe;
  // Only the colour is the caller's; the other pen fields keep the defaults of Stift. The pen is
  // remembered like any other, so the next shape sets its own again if it differs.
  setzeStift(s);
  QPainter& p = painter();
  p.setFont(schrift);
  if (t.winkel_grad == 0.0) {
    p.drawText(t.bezug + t.grundlinie, t.text);
    return;
  }
  p.save();
  // Moving the origin to bezug before rotating makes the text turn about that point; grundlinie is
  // then an offset along the rotated axes.
  p.translate(t.bezug);
  p.rotate(-t.winkel_grad);  // counter-clockwise on a y-down device
  p.drawText(t.grundlinie, t.text);
  p.restore();
}

void PainterZiel::Polygon(const Herkunft&, std::span<const QPointF> punkte, const Stift& s,
                          const Fuellung& f) {
  setzeStift(s);
  setzeFuellung(f);
  painter_->drawPolygon(punkte.data(), static_cast<int>(punkte.size()), Qt::OddEvenFill);
}

void PainterZiel::Punkt(const Herkunft&, QPointF p, const Stift& s) {
  setzeStift(s);
  if (s.stil == vbInvisible) return;
  painter_->drawPoint(p);
}

void PainterZiel::Loeschen(Farbwert hintergrund) {
  QPainter& p = painter();
  // Brings modus_ in line with the SourceOver mode restored at the end; otherwise a later invert
  // pen could find its mode already recorded and draw plainly.
  setzeModus(vbCopyPen);
  // Source replaces the pixels outright instead of blending with them. A clip, where one is set,
  // limits the clearing too.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRectF(0, 0, geraet_->width(), geraet_->height()), Farbe_zu_QColor(hintergrund));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace kalmor::platform
