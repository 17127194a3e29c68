/*
 * Turns drawing calls in user units into device-pixel primitives for a sink, while keeping pen,
 * fill, font, scale and position as state between calls. Scale changes and device changes end in
 * neuSkalieren, which derives the factors that the coordinate conversions and text measures rely
 * on. Font setters only mark the font stale; schrift() rebuilds font and metrics when next needed.
 * A primitive notes its user coordinates, converts them, drops what cannot be drawn, asks
 * vorZeichnen for permission, and then goes to the recorder before the sink. Text and polygons in
 * device pixels take the same last steps but skip the conversion.
 */
#include "zeichenflaeche.h"

#include "schriften.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kalmor::platform {
namespace {

// Beyond this many device pixels a position lies outside every device we
// drive; the painter's fixed-point rasteriser would overflow not far beyond.
constexpr double kGrenzePixel = 4194304.0;  // 2^22
// Lines reaching beyond this margin around the device are clipped first.
constexpr double kKappRand = 65536.0;
// Beyond this even a clipped line has lost its precision: dropped.
constexpr double kUnsinnPixel = 1e15;
// A screen surface counts this many pixels per inch: 1440 twips / 15.
constexpr double kBildschirmDpi = 96.0;
constexpr std::size_t kGdiCacheGroesse = 64;

// GDI text alignment bits.
constexpr unsigned kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;

bool endlich(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
// The bounds are inclusive, and a NaN fails the comparison, so it counts as outside.
bool imRahmen(QPointF p) {
  return std::abs(p.x()) <= kGrenzePixel && std::abs(p.y()) <= kGrenzePixel;
}

// Liang-Barsky clip of a-b to the rectangle; false when nothing is left.
bool kappe(QPointF& a, QPointF& b, double xmin, double ymin, double xmax, double ymax) {
  // A point of the line is a + t * (b - a). Each index i stands for one border, and the point is
  // on its inner side while t * p[i] <= q[i]. For a = (-10, 0), b = (10, 0) and x from 0 to 5, the
  // left border gives t0 = -10 / -20 = 0.5 and the right one t1 = 15 / 20 = 0.75, which leaves (0,
  // 0) to (5, 0).
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - xmin, xmax - a.x(), a.y() - ymin, ymax - a.y()};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this border, so it is either wholly outside it or not limited by
    // it; dividing would make no sense.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p[i] means the line enters across this border and may raise t0; a positive one
    // means it leaves and may lower t1. Once the entry lies behind the exit, nothing is left.
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Both new ends are computed from the old start, which the next assignment overwrites.
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

// Units of a ScaleMode per device pixel along one axis: its resolution, user
// extent and pixel count, and the twips of a character cell along it.
double einheitenProPixel(int modus, double dpi, double benutzer, int pixel, double zeichentwips) {
  if (dpi <= 0) dpi = kBildschirmDpi;
  switch (modus) {
    // A device without pixels yields 0, which ScaleX and ScaleY catch before dividing.
    case vbUser: return pixel > 0 ? benutzer / pixel : 0.0;
    case vbPoints: return 72.0 / dpi;
    case vbPixels: return 1.0;
    // At 96 dpi a cell of 120 twips gives 1440 / 96 / 120 = 0.125 characters per pixel, so a
    // character is 8 pixels wide; with 240 twips it is 16 pixels high.
    case vbCharacters: return 1440.0 / dpi / zeichentwips;
    case vbInches: return 1.0 / dpi;
    case vbMillimeters: return 25.4 / dpi;
    case vbCentimeters: return 2.54 / dpi;
    default: return 1440.0 / dpi;  // twips
  }
}

}  // namespace

Zeichenflaeche::Zeichenflaeche(const Geraetemass& g) : geraet_(g) {
  // Has to come before schrift() builds the first font, because Qt keeps fonts as it first
  // resolved them.
  Richte_Schriftersatz_ein();
  neuSkalieren();
}

Zeichenflaeche::~Zeichenflaeche() = default;

// --- scale ----------------------------------------------------------------

double Zeichenflaeche::einheitenProPixelX(int modus) const {
  return einheitenProPixel(modus, geraet_.dpi_x, scale_width_, geraet_.breite_px, 120.0);
}

double Zeichenflaeche::einheitenProPixelY(int modus) const {
  return einheitenProPixel(modus, geraet_.dpi_y, scale_height_, geraet_.hoehe_px, 240.0);
}

// Fixed modes derive origin and extent from the device, while vbUser keeps the four values the
// caller set and only renews the factors. In twips, 640 pixels at 96 dpi give a width of 640 * 15
// = 9600 and fx_ = 1/15.
void Zeichenflaeche::neuSkalieren() {
  if (scale_mode_ != vbUser) {
    scale_left_ = 0;
    scale_top_ = 0;
    scale_width_ = geraet_.breite_px * einheitenProPixelX(scale_mode_);
    scale_height_ = geraet_.hoehe_px * einheitenProPixelY(scale_mode_);
  }
  // A scale without extent collapses everything onto the origin instead of
  // dividing by zero.
  fx_ = scale_width_ != 0.0 ? geraet_.breite_px / scale_width_ : 0.0;
  // The factor keeps the sign of the extent, which is what turns the axis. With top 100, height
  // -100 and 200 pixels, fy_ is -2, and y = 0 lands at (0 - 100) * -2 = 200, the bottom edge.
  fy_ = scale_height_ != 0.0 ? geraet_.hoehe_px / scale_height_ : 0.0;
}

// Resolution and raster capability both go into the fonts, so the current font and the cached GDI
// fonts must be built anew. A user scale keeps its extent and is stretched over the new pixel
// size.
void Zeichenflaeche::setzeGeraet(const Geraetemass& g) {
  geraet_ = g;
  schrift_gueltig_ = false;
  gdi_cache_.clear();
  neuSkalieren();
}

void Zeichenflaeche::ScaleMode(int modus) {
  // Unknown modes fall back to twips. Choosing vbUser leaves the present origin and extent in
  // force.
  if (modus < vbUser || modus > vbCentimeters) modus = vbTwips;
  scale_mode_ = modus;
  neuSkalieren();
}

// The corners may come in either order: y1 = 100 and y2 = 0 give a height of -100, hence y
// upwards.
void Zeichenflaeche::Scale(double x1, double y1, double x2, double y2) {
  scale_mode_ = vbUser;
  scale_left_ = x1;
  scale_top_ = y1;
  scale_width_ = x2 - x1;
  scale_height_ = y2 - y1;
  neuSkalieren();
}

void Zeichenflaeche::Scale() { ScaleMode(vbTwips); }

// Setting one value switches to the user scale but keeps the other three as the previous mode left
// them.
void Zeichenflaeche::ScaleLeft(double v) { scale_mode_ = vbUser; scale_left_ = v; neuSkalieren(); }
void Zeichenflaeche::ScaleTop(double v) { scale_mode_ = vbUser; scale_top_ = v; neuSkalieren(); }
void Zeichenflaeche::ScaleWidth(double v) { scale_mode_ = vbUser; scale_width_ = v; neuSkalieren(); }
void Zeichenflaeche::ScaleHeight(double v) { scale_mode_ = vbUser; scale_height_ = v; neuSkalieren(); }

double Zeichenflaeche::ScaleX(double wert, int von, int nach) const {
  // Converts by way of pixels: 1440 twips at 96 dpi are 1440 / 15 = 96 pixels, and these times
  // 1/96 are 1 inch. Only lengths are meant, so the origin plays no part.
  const double von_e = einheitenProPixelX(von), nach_e = einheitenProPixelX(nach);
  if (von_e == 0.0) return 0.0;
  return wert / von_e * nach_e;
}

double Zeichenflaeche::ScaleY(double wert, int von, int nach) const {
  const double von_e = einheitenProPixelY(von), nach_e = einheitenProPixelY(nach);
  if (von_e == 0.0) return 0.0;
  return wert / von_e * nach_e;
}

// --- pen ------------------------------------------------------------------

void Zeichenflaeche::DrawWidth(int px) { draw_width_ = std::clamp(px, 1, 32767); }
void Zeichenflaeche::DrawStyle(int stil) { draw_style_ = std::clamp(stil, 0, 6); }
void Zeichenflaeche::DrawMode(int modus) {
  // Every mode other than invert and XOR becomes plain copying.
  draw_mode_ = (modus == vbInvert || modus == vbXorPen) ? modus : vbCopyPen;
}
void Zeichenflaeche::FillStyle(int stil) { fill_style_ = std::clamp(stil, 0, 7); }

void Zeichenflaeche::AutoRedraw(bool an) {
  // The new value is stored before the hook runs, so an override that reads AutoRedraw() sees it.
  // The hook also runs when the value did not change.
  auto_redraw_ = an;
  autoRedrawGeaendert(an);
}

void Zeichenflaeche::MousePointer(int zeiger) {
  mouse_pointer_ = zeiger;
  mauszeigerGeaendert(zeiger);
}

// Builds the pen afresh from the current settings for each primitive, so the adjustments here
// never alter what DrawStyle() and DrawMode() report.
Stift Zeichenflaeche::stift(Farbwert farbe) const {
  Stift s;
  s.breite = draw_width_;
  s.stil = draw_style_;
  // Styled lines exist only at width 1; a wider pen draws solid.
  if (s.stil == vbInsideSolid || (s.breite > 1 && s.stil >= vbDash && s.stil <= vbDashDotDot))
    s.stil = vbSolid;
  s.farbe = farbe;
  // Without raster operations, invert and XOR are drawn as plain copying.
  s.modus = geraet_.rasterops ? draw_mode_ : vbCopyPen;
  // The ratio of device resolution to screen resolution: 600 dpi gives 600 / 96 = 6.25.
  s.strichfaktor = (geraet_.dpi_x > 0 ? geraet_.dpi_x : kBildschirmDpi) / kBildschirmDpi;
  return s;
}

Stift Zeichenflaeche::stift() const { return stift(fore_color_); }

// --- font -----------------------------------------------------------------

void Zeichenflaeche::FontName(const QString& name) { font_name_ = name; schrift_gueltig_ = false; }
void Zeichenflaeche::FontSize(double punkte) {
  // An unusable size is ignored and the previous one stays.
  if (!std::isfinite(punkte) || punkte <= 0) return;
  font_size_ = std::min(punkte, 4096.0);
  schrift_gueltig_ = false;
}
void Zeichenflaeche::FontBold(bool b) { font_bold_ = b; schrift_gueltig_ = false; }
void Zeichenflaeche::FontItalic(bool b) { font_italic_ = b; schrift_gueltig_ = false; }
void Zeichenflaeche::FontUnderline(bool b) { font_underline_ = b; schrift_gueltig_ = false; }
void Zeichenflaeche::FontStrikethru(bool b) { font_strikethru_ = b; schrift_gueltig_ = false; }

// Font, metrics and width measure are renewed together, so they always describe the same face. The
// flag is set last; if a step throws, the next call builds them again.
const QFont& Zeichenflaeche::schrift() {
  if (!schrift_gueltig_) {
    QFont f(font_name_);
    const double dpi = geraet_.dpi_y > 0 ? geraet_.dpi_y : kBildschirmDpi;
    // 10 points at 96 dpi are 13.33, so 13 pixels. The lower bound matters because Qt does not
    // accept a pixel size of 0.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font_size_ * dpi / 72.0))));
    f.setBold(font_bold_);
    f.setItalic(font_italic_);
    f.setUnderline(font_underline_);
    f.setStrikeOut(font_strikethru_);
    // GDI sets each character at its advance width: no kerning, so widths add up.
    f.setKerning(false);
    if (geraet_.rasterops) f.setStyleStrategy(QFont::NoAntialias);
    schrift_ = f;
    metrik_ = std::make_unique<QFontMetricsF>(schrift_);
    breiten_.emplace(*metrik_);
    schrift_gueltig_ = true;
  }
  return schrift_;
}

const QFontMetricsF& Zeichenflaeche::metrik() {
  // Called for its side effect: metrik_ is null until the font has been built once.
  schrift();
  return *metrik_;
}

// Rotation is not part of the font; GeraetText passes lfEscapement on as an angle with the text.
QFont Zeichenflaeche::baueSchrift(const LOGFONT& lf) {
  QFont f(QString::fromStdString(lf.lfFaceName));
  const double dpi = geraet_.dpi_y > 0 ? geraet_.dpi_y : kBildschirmDpi;
  int pixel = 0;
  if (lf.lfHeight < 0) {
    // A negative height is the character height without internal leading, which is what Qt's pixel
    // size means.
    pixel = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    // A positive height is the cell height (ascent + descent).
    f.setPixelSize(lf.lfHeight);
    // Measures the cell at the requested height and shrinks in proportion: if 20 pixels yield a
    // cell of 23, the size becomes 20 * 20 / 23 = 17.4, so 17.
    const double zelle = QFontMetricsF(f).height();
    pixel = zelle > 0 ? static_cast<int>(std::lround(lf.lfHeight * lf.lfHeight / zelle)) : lf.lfHeight;
  } else {
    // Height 0 asks for a default: 12 pixels at 96 dpi, 75 at 600 dpi.
    pixel = static_cast<int>(std::lround(12.0 * dpi / kBildschirmDpi));
  }
  f.setPixelSize(std::clamp(pixel, 1, 1 << 16));
  const int gewicht = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 900);
  f.setWeight(static_cast<QFont::Weight>(gewicht));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setKerning(false);
  // The upper four bits hold the family and the lower ones the pitch, which is ignored. The hint
  // only guides Qt when the named face is not available.
  switch (lf.lfPitchAndFamily & 0xF0) {
    case 0x10: f.setStyleHint(QFont::Serif); break;
    case 0x20: f.setStyleHint(QFont::SansSerif); break;
    case 0x30: f.setStyleHint(QFont::Monospace); break;
    case 0x40: f.setStyleHint(QFont::Cursive); break;
    case 0x50: f.setStyleHint(QFont::Decorative); break;
    default: break;
  }
  if (geraet_.rasterops) f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// The reference points into the vector, so it holds only until a later call adds a font or
// setzeGeraet clears the cache.
const Zeichenflaeche::GdiSchrift& Zeichenflaeche::gdiSchrift(const LOGFONT& lf) {
  for (const auto& g : gdi_cache_)
    if (g.lf == lf) return g;
  // Evicts the entry that was added first, regardless of how recently it was used.
  if (gdi_cache_.size() >= kGdiCacheGroesse) gdi_cache_.erase(gdi_cache_.begin());
  QFont f = baueSchrift(lf);
  gdi_cache_.push_back(GdiSchrift{lf, f, QFontMetricsF(f)});
  return gdi_cache_.back();
}

// --- primitives -------------------------------------------------------------

void Zeichenflaeche::verwerfen(const Herkunft& h) {
  // Drops are counted even when no recorder is attached.
  ++verworfen_;
  if (mitschnitt_) mitschnitt_->Verworfen(h);
}

void Zeichenflaeche::zeichneLinie(double x1, double y1, double x2, double y2, Farbwert farbe) {
  const Herkunft h{Grundart::Linie, {QPointF(x1, y1), QPointF(x2, y2)}, 0.0};
  // Moves before the checks, so a dropped line still sets the start of the next LineTo.
  current_x_ = x2;
  current_y_ = y2;
  const QPointF a(GeraetX(x1), GeraetY(y1)), b(GeraetX(x2), GeraetY(y2));
  const auto unsinn = [](QPointF p) {
    return !endlich(p) || std::abs(p.x()) > kUnsinnPixel || std::abs(p.y()) > kUnsinnPixel;
  };
  if (unsinn(a) || unsinn(b)) {
    verwerfen(h);
    return;
  }
  // Takes the unclipped end; clipping must not shift where later GDI drawing continues.
  gdi_position = b;
  // A line reaching far beyond the device keeps its visible part only.
  QPointF ka = a, kb = b;
  // Clipping runs only when an end lies outside the frame, and it changes the copies ka and kb
  // alone.
  const bool sichtbar = (imRahmen(a) && imRahmen(b)) ||
                        kappe(ka, kb, -kKappRand, -kKappRand, geraet_.breite_px + kKappRand,
                              geraet_.hoehe_px + kKappRand);
  if (!vorZeichnen()) return;
  const Stift s = stift(farbe);
  // The recorder gets the full line, even if no part of it reaches the sink.
  if (mitschnitt_) mitschnitt_->Linie(h, a, b, s);
  if (sichtbar) ziel_->Linie(h, ka, kb, s);
}

void Zeichenflaeche::Line(double x1, double y1, double x2, double y2) {
  zeichneLinie(x1, y1, x2, y2, fore_color_);
}
void Zeichenflaeche::Line(double x1, double y1, double x2, double y2, Farbwert farbe) {
  zeichneLinie(x1, y1, x2, y2, farbe);
}
// The start is passed by value, so zeichneLinie can overwrite the current position without
// disturbing it.
void Zeichenflaeche::LineTo(double x2, double y2) {
  zeichneLinie(current_x_, current_y_, x2, y2, fore_color_);
}
void Zeichenflaeche::LineTo(double x2, double y2, Farbwert farbe) {
  zeichneLinie(current_x_, current_y_, x2, y2, farbe);
}

void Zeichenflaeche::Box(double x1, double y1, double x2, double y2, Farbwert farbe, bool gefuellt) {
  const Herkunft h{Grundart::Rechteck, {QPointF(x1, y1), QPointF(x2, y2)}, 0.0};
  current_x_ = x2;
  current_y_ = y2;
  const QPointF a(GeraetX(x1), GeraetY(y1)), b(GeraetX(x2), GeraetY(y2));
  // Unlike a line, a box with a corner too far out is dropped whole, not clipped.
  if (!endlich(a) || !endlich(b) || !imRahmen(a) || !imRahmen(b)) {
    verwerfen(h);
    return;
  }
  gdi_position = b;
  if (!vorZeichnen()) return;
  const Stift s = stift(farbe);
  // B fills with FillStyle and FillColor, BF with the line colour.
  const Fuellung f = gefuellt ? Fuellung{vbFSSolid, farbe} : fuellung();
  // Swapped corners or a negative scale factor would otherwise give a rectangle of negative width
  // or height.
  const QRectF r = QRectF(a, b).normalized();
  if (mitschnitt_) mitschnitt_->Rechteck(h, r, s, f);
  ziel_->Rechteck(h, r, s, f);
}

void Zeichenflaeche::zeichneKreis(double x, double y, double r, Farbwert farbe) {
  const Herkunft h{Grundart::Kreis, {QPointF(x, y), QPointF(x, y)}, r};
  current_x_ = x;
  current_y_ = y;
  const QPointF m(GeraetX(x), GeraetY(y));
  // Only the horizontal factor counts, so the figure stays round when the axes are scaled
  // differently. The factor may be negative: a radius of 100 at fx_ = -0.5 becomes 50 pixels.
  const double rp = std::abs(r * fx_);
  if (!endlich(m) || !std::isfinite(rp) || !imRahmen(m) || rp > kGrenzePixel) {
    verwerfen(h);
    return;
  }
  if (!vorZeichnen()) return;
  const Stift s = stift(farbe);
  const Fuellung f = fuellung();
  if (mitschnitt_) mitschnitt_->Kreis(h, m, rp, s, f);
  ziel_->Kreis(h, m, rp, s, f);
}

void Zeichenflaeche::Circle(double x, double y, double radius) { zeichneKreis(x, y, radius, fore_color_); }
void Zeichenflaeche::Circle(double x, double y, double radius, Farbwert farbe) {
  zeichneKreis(x, y, radius, farbe);
}

void Zeichenflaeche::PSet(double x, double y) { PSet(x, y, fore_color_); }
void Zeichenflaeche::PSet(double x, double y, Farbwert farbe) {
  const Herkunft h{Grundart::Punkt, {QPointF(x, y), QPointF(x, y)}, 0.0};
  current_x_ = x;
  current_y_ = y;
  const QPointF p(GeraetX(x), GeraetY(y));
  if (!endlich(p) || !imRahmen(p)) {
    verwerfen(h);
    return;
  }
  if (!vorZeichnen()) return;
  // A dot is drawn solid in the pen's width and DrawMode.
  Stift s = stift(farbe);
  // An invisible pen is left alone, so the dot stays invisible.
  if (s.stil != vbInvisible) s.stil = vbSolid;
  if (mitschnitt_) mitschnitt_->Punkt(h, p, s);
  ziel_->Punkt(h, p, s);
}

void Zeichenflaeche::Print(const QString& text, bool zeilenwechsel) {
  // Records the position before the text moves it at the end.
  const Herkunft h{Grundart::Text, {QPointF(current_x_, current_y_), QPointF(current_x_, current_y_)}, 0.0};
  const QPointF p(GeraetX(current_x_), GeraetY(current_y_));
  const QFontMetricsF& m = metrik();
  if (!endlich(p) || !imRahmen(p)) {
    verwerfen(h);
  } else if (vorZeichnen()) {
    Textauftrag t;
    t.text = text;
    t.bezug = p;
    // The current position is the top-left corner of the text, while the baseline lies one ascent
    // below it.
    t.grundlinie = QPointF(0.0, m.ascent());
    if (mitschnitt_) {
      // The width only serves the record; painting does not need it.
      t.breite = m.horizontalAdvance(text);
      mitschnitt_->Text(h, t, schrift(), fore_color_);
    }
    ziel_->Text(h, t, schrift(), fore_color_);
  }
  // The position advances even when the text was dropped or vorZeichnen refused it, so later lines
  // keep their places.
  if (zeilenwechsel) {
    current_x_ = scale_left_;
    current_y_ += TextHeight(text);
  } else {
    current_x_ += TextWidth(text);
  }
}

double Zeichenflaeche::TextWidth(const QString& text) {
  if (fx_ == 0.0) return 0.0;
  // Makes sure breiten_ is filled and belongs to the current font.
  schrift();
  // Dividing by the factor turns pixels into user units and keeps its sign: 30 pixels at fx_ =
  // 1/15 are 450 twips.
  return breiten_->Breite(text) / fx_;
}

double Zeichenflaeche::TextHeight(const QString& text) {
  (void)text;  // one line: the height of the font, whatever the characters
  if (fy_ == 0.0) return 0.0;
  return metrik().height() / fy_;
}

bool Zeichenflaeche::GeraetText(QPointF bezug, const QString& text, const HFONT& hf, unsigned ausrichtung) {
  LOGFONT lf = hf.gueltig ? hf.lf : LOGFONT{};
  if (!hf.gueltig) {
    // No font selected: the device's current font, unrotated.
    lf.lfFaceName = font_name_.toStdString();
    // Negative, so that baueSchrift takes the pixel size as it is instead of reading it as a cell
    // height.
    lf.lfHeight = -static_cast<std::int32_t>(schrift().pixelSize());
    lf.lfWeight = font_bold_ ? 700 : 400;
    lf.lfItalic = font_italic_;
    lf.lfUnderline = font_underline_;
  }
  const GdiSchrift& g = gdiSchrift(lf);
  const double w = g.metrik.horizontalAdvance(text);
  const Herkunft h{Grundart::Text, {QPointF(BenutzerX(bezug.x()), BenutzerY(bezug.y())), QPointF()}, 0.0};
  if (!endlich(bezug) || !imRahmen(bezug)) {
    verwerfen(h);
    return false;
  }
  Textauftrag t;
  t.text = text;
  t.bezug = bezug;
  // lfEscapement counts tenths of a degree.
  t.winkel_grad = lf.lfEscapement / 10.0;
  t.ausrichtung = ausrichtung;
  t.breite = w;
  double dx = 0.0;
  // The centre value 6 contains the right bit 2, so it has to be compared in full and tested
  // first. The same holds below for baseline 24, which contains the bottom bit 8.
  if ((ausrichtung & kTaCenter) == kTaCenter) dx = -w / 2.0;
  else if (ausrichtung & kTaRight) dx = -w;
  double dy = g.metrik.ascent();  // TA_TOP
  if ((ausrichtung & kTaBaseline) == kTaBaseline) dy = 0.0;
  else if (ausrichtung & kTaBottom) dy = -g.metrik.descent();
  t.grundlinie = QPointF(dx, dy);
  // This happens before vorZeichnen, so the position also moves when painting is refused, but not
  // when the text was dropped above.
  if (ausrichtung & kTaUpdateCp) {
    // The current position moves along the baseline past the text.
    const double a = t.winkel_grad * std::numbers::pi / 180.0;
    // Angles run counterclockwise while device y runs downwards, hence the minus. At 90 degrees a
    // width of 50 gives the step (0, -50), straight up.
    const QPointF schritt(w * std::cos(a), -w * std::sin(a));
    // Centred text leaves the position where it was.
    if ((ausrichtung & kTaCenter) != kTaCenter)
      gdi_position = (ausrichtung & kTaRight) ? bezug - schritt : bezug + schritt;
  }
  if (!vorZeichnen()) return false;
  if (mitschnitt_) mitschnitt_->Text(h, t, g.schrift, fore_color_);
  ziel_->Text(h, t, g.schrift, fore_color_);
  return true;
}

bool Zeichenflaeche::GeraetPolygon(std::span<const QPointF> punkte) {
  Herkunft h{Grundart::Polygon, {}, 0.0};
  if (!punkte.empty()) h.benutzer[0] = QPointF(BenutzerX(punkte[0].x()), BenutzerY(punkte[0].y()));
  // One unusable corner drops the whole polygon, since leaving it out would change the shape.
  for (const QPointF& p : punkte) {
    if (!endlich(p) || !imRahmen(p)) {
      verwerfen(h);
      return false;
    }
  }
  // Too few points are refused without counting as a drop.
  if (punkte.size() < 2) return false;
  if (!vorZeichnen()) return false;
  const Stift s = stift();
  const Fuellung f = fuellung();
  if (mitschnitt_) mitschnitt_->Polygon(h, punkte, s, f);
  ziel_->Polygon(h, punkte, s, f);
  return true;
}

void Zeichenflaeche::clsAusfuehren() {
  if (!vorZeichnen()) return;
  if (mitschnitt_) mitschnitt_->Loeschen(back_color_);
  ziel_->Loeschen(back_color_);
}

// The positions return to zero even when clearing was refused. The origin meant is user (0, 0),
// which need not be the top-left corner under a user scale.
void Zeichenflaeche::Cls() {
  clsAusfuehren();
  current_x_ = 0;
  current_y_ = 0;
  gdi_position = QPointF();
}

// Background colour, recorder, drop count and device stay as they are.
void Zeichenflaeche::setzeStandard() {
  draw_width_ = 1;
  draw_style_ = vbSolid;
  draw_mode_ = vbCopyPen;
  fore_color_ = 0;
  fill_color_ = 0;
  fill_style_ = vbFSTransparent;
  font_name_ = QStringLiteral("Arial");
  font_size_ = 10;
  font_bold_ = font_italic_ = font_underline_ = font_strikethru_ = false;
  schrift_gueltig_ = false;
  current_x_ = current_y_ = 0;
  gdi_schrift = HFONT{};
  gdi_ausrichtung = 0;
  gdi_position = QPointF();
  // Also discards any user scale and recomputes the extent from the present device.
  ScaleMode(vbTwips);
}

}  // namespace kalmor::platform
