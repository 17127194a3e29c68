// Bildflaeche: a picture box, the screen's drawing surface. A QWidget over
// two images: the persistent picture, which receives drawing while
// AutoRedraw is on and is what a repaint shows, and the screen image, which
// receives drawing while AutoRedraw is off (rubber bands, drag frames) and is
// discarded by Refresh or by the next persistent drawing.
//
// Rasterflaeche: the same surface over one QImage without a window, for
// samples, tests and benchmarks.
//
// Both count 96 pixels per inch (15 twips per pixel) and support DrawMode
// invert and XOR, with antialiasing off so that drawing twice restores the
// image exactly.
#pragma once

#include "bandziel.h"
#include "painterziel.h"
#include "zeichenflaeche.h"

#include <QImage>
#include <QWidget>

namespace kalmor::platform {

class Rasterflaeche final : public Zeichenflaeche {
public:
  Rasterflaeche(int breite_px, int hoehe_px, Farbwert hintergrund = RGB(255, 255, 255));
  ~Rasterflaeche() override;
  // The image, with all drawing so far finished.
  const QImage& Bild();

private:
  QImage bild_;
  PainterZiel ziel_;
};

class Bildflaeche : public QWidget, public Zeichenflaeche {
  Q_OBJECT
public:
  explicit Bildflaeche(QWidget* parent = nullptr);
  ~Bildflaeche() override;

  // Sets the size in pixels and adapts the images at once, also while the
  // widget is hidden (Qt delivers no resize event then).
  void Groesse(int breite_px, int hoehe_px);
  using Zeichenflaeche::BackColor;
  void BackColor(Farbwert f) override;
  // The persistent picture and what the screen shows now.
  const QImage& Bild();
  const QImage& Anzeige();
  // Drops screen-only drawing: the screen shows the persistent picture again.
  void Refresh();
  // Empties the persistent picture (Picture = Nothing), whatever AutoRedraw is.
  void Picture_leeren();
  // Outer size in twips, as the layout code measures a picture box.
  double Width() const { return width() * 15.0; }
  double Height() const { return height() * 15.0; }

signals:
  // Mouse events in the user scale; Button 1 left, 2 right, 4 middle;
  // Shift 1 Shift, 2 Ctrl, 4 Alt.
  void MouseDown(int Button, int Shift, double X, double Y);
  void MouseMove(int Button, int Shift, double X, double Y);
  void MouseUp(int Button, int Shift, double X, double Y);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  bool vorZeichnen() override;
  void mauszeigerGeaendert(int zeiger) override;
  void clsAusfuehren() override;

private:
  void groesseAnpassen(int breite, int hoehe);
  void painterBeenden();

  QImage persistent_;
  QImage anzeige_;
  Bandziel persistent_ziel_;
  PainterZiel anzeige_ziel_;
  bool anzeige_veraltet_ = true;  // the screen shows the persistent picture
  bool neu_zu_zeigen_ = false;    // a repaint is requested and not yet painted
};

}  // namespace kalmor::platform
