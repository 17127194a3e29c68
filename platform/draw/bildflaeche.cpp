/*
 * Draws either into one windowless QImage or into a widget's pair of images, each written through
 * its own target. In the widget, vorZeichnen selects the target by AutoRedraw, keeps
 * anzeige_veraltet_ current and requests a repaint; paintEvent then puts the image which that flag
 * selects on the screen. Code that reads, replaces or fills an image outside its target calls
 * painterBeenden first, since a painter may still be open on it.
 */
#include "bildflaeche.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kalmor::platform {
namespace {

constexpr double kBildschirmDpi = 96.0;  // 15 twips per pixel

Geraetemass bildschirm(int breite, int hoehe) {
  return Geraetemass{static_cast<double>(breite), static_cast<double>(hoehe), kBildschirmDpi,
                     kBildschirmDpi, true};
}

QImage neuesBild(int breite, int hoehe, Farbwert hintergrund) {
  // A QImage with a side of 0 is null and no painter can open on it, so 0 by 40 becomes 1 by 40.
  QImage b(std::max(breite, 1), std::max(hoehe, 1), QImage::Format_RGB32);
  b.fill(Farbe_zu_QColor(hintergrund));
  return b;
}

int knopf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int umschaltung(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

Rasterflaeche::Rasterflaeche(int breite_px, int hoehe_px, Farbwert hintergrund)
    : Zeichenflaeche(bildschirm(std::max(breite_px, 1), std::max(hoehe_px, 1))),
      bild_(neuesBild(breite_px, hoehe_px, hintergrund)),
      ziel_(&bild_, true) {
  BackColor(hintergrund);
  setzeZiel(&ziel_);
}

Rasterflaeche::~Rasterflaeche() { ziel_.beenden(); }

const QImage& Rasterflaeche::Bild() {
  ziel_.beenden();
  return bild_;
}

Bildflaeche::Bildflaeche(QWidget* parent)
    : QWidget(parent),
      Zeichenflaeche(bildschirm(1, 1)),
      persistent_(neuesBild(1, 1, RGB(255, 255, 255))),
      anzeige_(persistent_),
      persistent_ziel_(&persistent_),
      anzeige_ziel_(&anzeige_, true) {
  // paintEvent fills the widget from an image of the same size, so Qt need not erase the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  groesseAnpassen(std::max(width(), 1), std::max(height(), 1));
}

Bildflaeche::~Bildflaeche() { painterBeenden(); }

void Bildflaeche::painterBeenden() {
  persistent_ziel_.beenden();
  anzeige_ziel_.beenden();
}

void Bildflaeche::groesseAnpassen(int breite, int hoehe) {
  breite = std::max(breite, 1);
  hoehe = std::max(hoehe, 1);
  // Groesse on a visible widget can arrive here twice, through resizeEvent and then directly; the
  // second call finds the size done and copies nothing.
  if (persistent_.width() == breite && persistent_.height() == hoehe) return;
  painterBeenden();
  // The picture keeps what it held at its top-left corner, as a picture box
  // does; new area shows the background.
  QImage neu = neuesBild(breite, hoehe, BackColor());
  {
    // The inner block ends this painter before neu is assigned to persistent_.
    QPainter p(&neu);
    p.drawImage(0, 0, persistent_);
  }
  persistent_ = neu;
  // anzeige_ still has the old size; the flag makes the next screen-only drawing replace it with a
  // copy of the resized picture.
  anzeige_veraltet_ = true;
  setzeGeraet(bildschirm(breite, hoehe));
}

void Bildflaeche::Groesse(int breite_px, int hoehe_px) {
  resize(breite_px, hoehe_px);
  groesseAnpassen(breite_px, hoehe_px);
}

void Bildflaeche::BackColor(Farbwert f) {
  Zeichenflaeche::BackColor(f);
  update();
}

const QImage& Bildflaeche::Bild() {
  painterBeenden();
  return persistent_;
}

const QImage& Bildflaeche::Anzeige() {
  painterBeenden();
  return anzeige_veraltet_ ? persistent_ : anzeige_;
}

void Bildflaeche::Refresh() {
  anzeige_veraltet_ = true;
  update();
}

void Bildflaeche::Picture_leeren() {
  painterBeenden();
  persistent_.fill(Farbe_zu_QColor(BackColor()));
  anzeige_veraltet_ = true;
  update();
}

bool Bildflaeche::vorZeichnen() {
  if (AutoRedraw()) {
    // Persistent drawing: the screen shows the picture from now on.
    anzeige_veraltet_ = true;
    setzeZiel(&persistent_ziel_);
  } else {
    // The first screen-only drawing after a persistent one or a Refresh starts from a deep copy of
    // the picture. Later ones add to that copy, and the picture itself stays untouched.
    if (anzeige_veraltet_) {
      painterBeenden();
      anzeige_ = persistent_.copy();
      anzeige_veraltet_ = false;
    }
    setzeZiel(&anzeige_ziel_);
  }
  // Asked once until the next paint: a network draws some hundred thousand
  // primitives, and each request walks the widget's region bookkeeping. A
  // request Qt drops (hidden, updates off) is made good by the paint that
  // showing the box or enabling its updates brings.
  if (!neu_zu_zeigen_) {
    update();
    neu_zu_zeigen_ = true;
  }
  return true;
}

void Bildflaeche::clsAusfuehren() {
  if (AutoRedraw()) {
    // Called for its side effects as well as the target: the screen image becomes stale and a
    // repaint is requested.
    vorZeichnen();
    persistent_ziel_.Loeschen(BackColor());
  } else {
    // Without AutoRedraw, Cls removes only what was drawn on the screen.
    Refresh();
  }
}

void Bildflaeche::mauszeigerGeaendert(int zeiger) {
  switch (zeiger) {
    case vbHourglass: setCursor(Qt::WaitCursor); break;
    case vbCrosshair: setCursor(Qt::CrossCursor); break;
    case vbArrow: setCursor(Qt::ArrowCursor); break;
    case vbIbeam: setCursor(Qt::IBeamCursor); break;
    case vbSizeAll: setCursor(Qt::SizeAllCursor); break;
    default: unsetCursor(); break;
  }
}

void Bildflaeche::paintEvent(QPaintEvent*) {
  // Reset here so that the next drawing requests a repaint again; left set, vorZeichnen would
  // never call update() any more.
  neu_zu_zeigen_ = false;
  painterBeenden();
  QPainter p(this);
  p.drawImage(0, 0, anzeige_veraltet_ ? persistent_ : anzeige_);
}

void Bildflaeche::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  groesseAnpassen(width(), height());
}

void Bildflaeche::mousePressEvent(QMouseEvent* e) {
  // Press and release report the one button that changed, not the buttons held.
  emit MouseDown(knopf(e->button()), umschaltung(e->modifiers()), BenutzerX(e->position().x()),
                 BenutzerY(e->position().y()));
}

void Bildflaeche::mouseMoveEvent(QMouseEvent* e) {
  // A move reports the buttons held during it: left and right together give 1 | 2 = 3, none gives
  // 0.
  emit MouseMove(knopf(e->buttons()), umschaltung(e->modifiers()), BenutzerX(e->position().x()),
                 BenutzerY(e->position().y()));
}

void Bildflaeche::mouseReleaseEvent(QMouseEvent* e) {
  emit MouseUp(knopf(e->button()), umschaltung(e->modifiers()), BenutzerX(e->position().x()),
               BenutzerY(e->position().y()));
}

}  // namespace kalmor::platform
