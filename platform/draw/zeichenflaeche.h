// Zeichenflaeche: a drawing surface with the semantics of a picture box and
// of the printer object: a user scale over device pixels, a pen (DrawStyle,
// DrawWidth, DrawMode, ForeColor), a fill (FillStyle, FillColor), a text font
// and a current position. Drawing layers are written once against this class
// and run on screen (Bildflaeche) and on paper (Drucker) alike.
//
// Units: the user scale maps (ScaleLeft, ScaleTop) to the device's top-left
// corner and ScaleLeft + ScaleWidth, ScaleTop + ScaleHeight to its bottom-right
// corner; a negative ScaleHeight gives y upwards. The fixed scale modes derive
// from the device resolution: a screen surface counts 96 dots per inch, so one
// pixel is 15 twips whatever the display's real DPI.
//
// Pen widths are device pixels, exactly as DrawWidth says, because the
// surface converts to device pixels itself and paints with an identity
// transform. A dashed or dotted style applies only at width 1; wider pens
// draw solid, as the layers expect.
//
// A primitive with a non-finite coordinate, or a circle, text or polygon far
// outside any device (more than 2^22 pixels), is dropped and reported to the
// recorder; lines far outside are clipped in double precision first.
#pragma once

#include "farbe.h"
#include "logfont.h"
#include "breitenmass.h"
#include "zeichenziel.h"

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalmor::platform {

// ScaleMode values.
enum ScaleModeWert : int {
  vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbCharacters = 4,
  vbInches = 5, vbMillimeters = 6, vbCentimeters = 7
};

// MousePointer values that the program uses.
enum MousePointerWert : int { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3,
                              vbSizeAll = 15, vbHourglass = 11 };

// Size and resolution of the device behind a surface.
struct Geraetemass {
  double breite_px = 0;  // device pixels
  double hoehe_px = 0;
  double dpi_x = 96;     // device pixels per inch
  double dpi_y = 96;
  bool rasterops = false;  // invert and XOR are possible (raster images only)
};

class Zeichenflaeche {
public:
  explicit Zeichenflaeche(const Geraetemass& g = {});
  virtual ~Zeichenflaeche();
  Zeichenflaeche(const Zeichenflaeche&) = delete;
  Zeichenflaeche& operator=(const Zeichenflaeche&) = delete;

  // --- scale -------------------------------------------------------------
  int ScaleMode() const { return scale_mode_; }
  void ScaleMode(int modus);
  // Scale (x1, y1)-(x2, y2): user scale with (x1, y1) at the top-left corner.
  void Scale(double x1, double y1, double x2, double y2);
  void Scale();  // back to twips
  double ScaleLeft() const { return scale_left_; }
  double ScaleTop() const { return scale_top_; }
  double ScaleWidth() const { return scale_width_; }
  double ScaleHeight() const { return scale_height_; }
  void ScaleLeft(double v);
  void ScaleTop(double v);
  void ScaleWidth(double v);
  void ScaleHeight(double v);
  // A length converted between scale modes (vbUser means the current scale);
  // horizontal and vertical respectively.
  double ScaleX(double wert, int von, int nach) const;
  double ScaleY(double wert, int von, int nach) const;

  // User units <-> device pixels, for mouse positions and the GDI helpers.
  double GeraetX(double x) const { return (x - scale_left_) * fx_; }
  double GeraetY(double y) const { return (y - scale_top_) * fy_; }
  double BenutzerX(double px) const { return scale_left_ + px / fx_; }
  double BenutzerY(double py) const { return scale_top_ + py / fy_; }

  // --- pen, fill, colours -------------------------------------------------
  int DrawWidth() const { return draw_width_; }
  void DrawWidth(int px);
  int DrawStyle() const { return draw_style_; }
  void DrawStyle(int stil);
  int DrawMode() const { return draw_mode_; }
  void DrawMode(int modus);
  Farbwert ForeColor() const { return fore_color_; }
  void ForeColor(Farbwert f) { fore_color_ = f; }
  Farbwert FillColor() const { return fill_color_; }
  void FillColor(Farbwert f) { fill_color_ = f; }
  int FillStyle() const { return fill_style_; }
  void FillStyle(int stil);
  Farbwert BackColor() const { return back_color_; }
  virtual void BackColor(Farbwert f) { back_color_ = f; }
  bool AutoRedraw() const { return auto_redraw_; }
  void AutoRedraw(bool an);
  int MousePointer() const { return mouse_pointer_; }
  void MousePointer(int zeiger);

  // --- current position ---------------------------------------------------
  double CurrentX() const { return current_x_; }
  double CurrentY() const { return current_y_; }
  void CurrentX(double x) { current_x_ = x; }
  void CurrentY(double y) { current_y_ = y; }

  // --- font ----------------------------------------------------------------
  const QString& FontName() const { return font_name_; }
  void FontName(const QString& name);
  double FontSize() const { return font_size_; }
  void FontSize(double punkte);
  bool FontBold() const { return font_bold_; }
  void FontBold(bool b);
  bool FontItalic() const { return font_italic_; }
  void FontItalic(bool b);
  bool FontUnderline() const { return font_underline_; }
  void FontUnderline(bool b);
  bool FontStrikethru() const { return font_strikethru_; }
  void FontStrikethru(bool b);

  // --- primitives in user units ----------------------------------------------
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, Farbwert farbe);
  void LineTo(double x2, double y2);  // Line -(x2, y2): from the current position
  void LineTo(double x2, double y2, Farbwert farbe);
  // Line (x1, y1)-(x2, y2), farbe, B (gefuellt = false) or BF (gefuellt = true).
  void Box(double x1, double y1, double x2, double y2, Farbwert farbe, bool gefuellt);
  // Circle with the radius in horizontal user units, outline in the pen,
  // interior by FillStyle and FillColor.
  void Circle(double x, double y, double radius);
  void Circle(double x, double y, double radius, Farbwert farbe);
  void PSet(double x, double y);
  void PSet(double x, double y, Farbwert farbe);
  // Text with its top-left corner at the current position; afterwards the
  // position moves to the start of the next line (or behind the text).
  void Print(const QString& text, bool zeilenwechsel = true);
  // Text extent in user units, signed like the axes (negative height under a
  // y-up scale). Measuring never draws and never opens a document.
  double TextWidth(const QString& text);
  double TextHeight(const QString& text);
  void Cls();

  // --- recorder and device access --------------------------------------------
  // Every primitive (and every drop) is also sent to this sink; nullptr ends it.
  void Mitschneiden(Zeichenziel* aufzeichner) { mitschnitt_ = aufzeichner; }
  long AnzahlVerworfen() const { return verworfen_; }
  const Geraetemass& Geraet() const { return geraet_; }
  // The device context for the GDI helpers (gdi.h).
  Zeichenflaeche* hDC() { return this; }

  // GDI state of the device context: selected font, alignment, position.
  HFONT gdi_schrift{};
  unsigned gdi_ausrichtung = 0;
  QPointF gdi_position{};
  // Text and polygon in device pixels, used by TextOutA and Polygon.
  bool GeraetText(QPointF bezug, const QString& text, const HFONT& schrift, unsigned ausrichtung);
  bool GeraetPolygon(std::span<const QPointF> punkte);

protected:
  void setzeZiel(Zeichenziel* ziel) { ziel_ = ziel; }
  Zeichenziel* ziel() const { return ziel_; }
  Zeichenziel* mitschnitt() const { return mitschnitt_; }
  void setzeGeraet(const Geraetemass& g);
  // Called before each primitive goes to the sink; false skips it.
  virtual bool vorZeichnen() { return ziel_ != nullptr; }
  virtual void mauszeigerGeaendert(int) {}
  virtual void autoRedrawGeaendert(bool) {}
  // Cls as the device understands it; the default clears to BackColor.
  virtual void clsAusfuehren();
  // Back to the pen, font and scale a fresh printer object has.
  void setzeStandard();

private:
  void neuSkalieren();
  double einheitenProPixelX(int modus) const;
  double einheitenProPixelY(int modus) const;
  Stift stift() const;
  Stift stift(Farbwert farbe) const;
  Fuellung fuellung() const { return Fuellung{fill_style_, fill_color_}; }
  void zeichneLinie(double x1, double y1, double x2, double y2, Farbwert farbe);
  void zeichneKreis(double x, double y, double r, Farbwert farbe);
  void verwerfen(const Herkunft& h);
  const QFont& schrift();
  const QFontMetricsF& metrik();
  QFont baueSchrift(const LOGFONT& lf);

  Geraetemass geraet_;
  Zeichenziel* ziel_ = nullptr;
  Zeichenziel* mitschnitt_ = nullptr;
  long verworfen_ = 0;

  int scale_mode_ = vbTwips;
  double scale_left_ = 0, scale_top_ = 0, scale_width_ = 1, scale_height_ = 1;
  double fx_ = 1, fy_ = 1;  // device pixels per user unit

  int draw_width_ = 1;
  int draw_style_ = vbSolid;
  int draw_mode_ = vbCopyPen;
  Farbwert fore_color_ = 0;
  Farbwert fill_color_ = 0;
  int fill_style_ = vbFSTransparent;
  Farbwert back_color_ = RGB(255, 255, 255);
  bool auto_redraw_ = false;
  int mouse_pointer_ = vbDefault;
  double current_x_ = 0, current_y_ = 0;

  QString font_name_ = QStringLiteral("Arial");
  double font_size_ = 10;
  bool font_bold_ = false, font_italic_ = false, font_underline_ = false, font_strikethru_ = false;
  bool schrift_gueltig_ = false;
  QFont schrift_;
  std::unique_ptr<QFontMetricsF> metrik_;
  // Widths in the current font; labels measure thousands of point numbers in it.
  std::optional<Breitenmass> breiten_;

  struct GdiSchrift {
    LOGFONT lf;
    QFont schrift;
    QFontMetricsF metrik;
  };
  std::vector<GdiSchrift> gdi_cache_;
  const GdiSchrift& gdiSchrift(const LOGFONT& lf);
};

// Shows the hourglass on a surface for its lifetime and always restores the
// pointer it found, also when the work in between throws.
class Sanduhr {
public:
  explicit Sanduhr(Zeichenflaeche& f) : flaeche_(f), vorher_(f.MousePointer()) {
    f.MousePointer(vbHourglass);
  }
  ~Sanduhr() { flaeche_.MousePointer(vorher_); }
  Sanduhr(const Sanduhr&) = delete;
  Sanduhr& operator=(const Sanduhr&) = delete;

private:
  Zeichenflaeche& flaeche_;
  int vorher_;
};

}  // namespace kalmor::platform
