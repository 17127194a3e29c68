// The picture box: invert and XOR drawing undo themselves exactly, drawing
// without AutoRedraw stays off the persistent picture (the rubber band of the
// map view), and the hourglass guard always restores the pointer.
#include "aufzeichner.h"
#include "bildflaeche.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

using namespace kalmor::platform;

namespace {

// A busy picture: lines, circles and text of many colours and styles.
void Zeichne_Netz(Zeichenflaeche& f, unsigned saat) {
  std::mt19937 z(saat);
  std::uniform_real_distribution<double> x(-50, 1050), y(-50, 650);
  std::uniform_int_distribution<int> farbe(0, 255), stil(0, 4), breite(1, 4);
  f.Scale(0, 600, 1000, 0);
  for (int i = 0; i < 300; ++i) {
    f.DrawStyle(stil(z));
    f.DrawWidth(breite(z));
    f.ForeColor(RGB(farbe(z), farbe(z), farbe(z)));
    f.Line(x(z), y(z), x(z), y(z));
    f.FillStyle(i % 3 == 0 ? vbFSSolid : vbFSTransparent);
    f.FillColor(RGB(farbe(z), farbe(z), farbe(z)));
    f.Circle(x(z), y(z), 3 + i % 17);
    if (i % 10 == 0) {
      f.CurrentX(x(z));
      f.CurrentY(y(z));
      f.Print(QStringLiteral("Punkt %1").arg(i));
    }
  }
}

class Rasteroperation : public ::testing::TestWithParam<int> {};

TEST_P(Rasteroperation, ZweimalGezeichnetStelltDasBildBitgleichWiederHer) {
  Rasterflaeche fl(640, 400);
  Zeichne_Netz(fl, 1);
  const QImage vorher = fl.Bild().copy();
  fl.DrawMode(GetParam());
  for (int durchgang = 0; durchgang < 2; ++durchgang) {
    std::mt19937 z(7);
    std::uniform_real_distribution<double> x(0, 1000), y(0, 600);
    for (int i = 0; i < 200; ++i) {
      fl.DrawStyle(i % 5);
      fl.DrawWidth(1 + i % 3);
      fl.ForeColor(RGB(i, 255 - i, 3 * i));
      fl.FillStyle(i % 2 ? vbFSSolid : vbFSTransparent);
      fl.FillColor(RGB(2 * i, i, 0));
      fl.Line(x(z), y(z), x(z), y(z));
      fl.Box(x(z), y(z), x(z), y(z), RGB(0, 0, i), i % 4 == 0);
      fl.Circle(x(z), y(z), 1 + i % 40);
    }
    if (durchgang == 0) {
      EXPECT_FALSE(fl.Bild() == vorher);  // the drawing did change the picture
    }
  }
  EXPECT_TRUE(fl.Bild() == vorher);
}

INSTANTIATE_TEST_SUITE_P(Modi, Rasteroperation, ::testing::Values(int(vbInvert), int(vbXorPen)));

// Pixels that differ between two images of the same size, with their new colour.
std::vector<QRgb> Geaendert(const QImage& vorher, const QImage& nachher) {
  std::vector<QRgb> r;
  for (int y = 0; y < vorher.height(); ++y)
    for (int x = 0; x < vorher.width(); ++x)
      if (vorher.pixel(x, y) != nachher.pixel(x, y)) r.push_back(nachher.pixel(x, y) & 0xFFFFFF);
  return r;
}

TEST(Bildflaeche, PSetFolgtZeichenmodusUndStiftbreite) {
  Rasterflaeche fl(20, 20);
  fl.ScaleMode(vbPixels);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  const QImage weiss = fl.Bild().copy();
  // The very first primitive of the surface, in XOR: white XOR red is cyan,
  // and a second dot takes it away again.
  fl.DrawMode(vbXorPen);
  fl.PSet(5, 5, RGB(255, 0, 0));
  const auto xor_punkt = Geaendert(weiss, fl.Bild());
  ASSERT_FALSE(xor_punkt.empty());
  for (QRgb c : xor_punkt) EXPECT_EQ(c, 0x00FFFFu);
  fl.PSet(5, 5, RGB(255, 0, 0));
  EXPECT_TRUE(fl.Bild() == weiss);
  // A wider pen gives a wider dot, solid whatever the style.
  fl.DrawMode(vbCopyPen);
  fl.DrawStyle(vbDot);
  fl.DrawWidth(1);
  fl.PSet(5, 5, RGB(0, 0, 255));
  const std::size_t schmal = Geaendert(weiss, fl.Bild()).size();
  fl.Cls();
  fl.DrawWidth(5);
  fl.PSet(10, 10, RGB(0, 0, 255));
  const auto breit = Geaendert(weiss, fl.Bild());
  EXPECT_GT(breit.size(), schmal);
  EXPECT_LE(breit.size(), 25u);
  for (QRgb c : breit) EXPECT_EQ(c, 0x0000FFu);
  const auto punkte = a.nur(Grundart::Punkt);
  ASSERT_EQ(punkte.size(), 4u);
  EXPECT_EQ(punkte[0].stift.modus, vbXorPen);
  EXPECT_EQ(punkte[0].farbe, RGB(255, 0, 0));
  EXPECT_EQ(punkte[3].stift.breite, 5);
  EXPECT_EQ(punkte[3].stift.stil, vbSolid);
}

TEST(Bildflaeche, GummibandBleibtAusserhalbDesDauerhaftenBildes) {
  Bildflaeche pic;
  pic.Groesse(500, 300);
  // The map view: persistent drawing.
  pic.AutoRedraw(true);
  pic.Cls();
  Zeichne_Netz(pic, 3);
  const QImage netz = pic.Bild().copy();
  EXPECT_TRUE(pic.Anzeige() == netz);

  // MouseDown: AutoRedraw off, invert, transparent, dotted.
  pic.AutoRedraw(false);
  pic.DrawMode(vbInvert);
  pic.FillStyle(vbFSTransparent);
  pic.DrawStyle(vbDot);
  double sr = 100, sh = 100, er = 100, eh = 100;
  // MouseMove: erase the old box, draw the new one.
  const double wege[][2] = {{150, 200}, {300, 250}, {420, 90}, {640, 510}};
  for (const auto& w : wege) {
    pic.Box(sr, sh, er, eh, pic.ForeColor(), false);
    er = w[0];
    eh = w[1];
    pic.Box(sr, sh, er, eh, pic.ForeColor(), false);
    EXPECT_FALSE(pic.Anzeige() == netz);  // the band is on the screen
    EXPECT_TRUE(pic.Bild() == netz);      // and never in the picture
  }
  // MouseUp: erase the last box.
  pic.Box(sr, sh, er, eh, pic.ForeColor(), false);
  EXPECT_TRUE(pic.Anzeige() == netz);
  pic.DrawStyle(vbSolid);
  pic.DrawMode(vbCopyPen);
  pic.AutoRedraw(true);
  EXPECT_TRUE(pic.Bild() == netz);
}

TEST(Bildflaeche, RefreshVerwirftNurBildschirmzeichnung) {
  Bildflaeche pic;
  pic.Groesse(200, 100);
  pic.AutoRedraw(true);
  pic.ScaleMode(vbPixels);
  pic.Line(0, 10, 199, 10, RGB(255, 0, 0));
  const QImage dauerhaft = pic.Bild().copy();
  pic.AutoRedraw(false);
  pic.Line(0, 50, 199, 50, RGB(0, 0, 255));
  EXPECT_EQ(pic.Anzeige().pixel(100, 50) & 0xFFFFFF, 0x0000FFu);
  pic.Cls();  // without AutoRedraw: clears only what was drawn on the screen
  EXPECT_TRUE(pic.Anzeige() == dauerhaft);
  pic.Line(0, 50, 199, 50, RGB(0, 0, 255));
  pic.Refresh();
  EXPECT_TRUE(pic.Anzeige() == dauerhaft);
  pic.AutoRedraw(true);
  pic.Cls();  // with AutoRedraw: clears the picture to the background
  EXPECT_EQ(pic.Bild().pixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
  pic.Line(0, 10, 199, 10, RGB(255, 0, 0));
  pic.AutoRedraw(false);
  pic.Picture_leeren();  // the picture empties whatever AutoRedraw says
  EXPECT_EQ(pic.Bild().pixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(pic.Width(), 200 * 15.0);
  EXPECT_DOUBLE_EQ(pic.Height(), 100 * 15.0);
}

// Counts the paint events a widget receives.
struct Bildaufbauzaehler : QObject {
  int anzahl = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++anzahl;
    return false;
  }
};

// Drawing asks for one repaint until the picture is painted: every drawing after a
// paint, and every one after the box was hidden, reaches the screen again.
TEST(Bildflaeche, JedeZeichnungNachEinemBildaufbauKommtAufDenBildschirm) {
  Bildflaeche pic;
  pic.Groesse(200, 100);
  pic.AutoRedraw(true);
  pic.ScaleMode(vbPixels);
  Bildaufbauzaehler zaehler;
  pic.installEventFilter(&zaehler);
  pic.show();
  QCoreApplication::processEvents();
  const auto neu_gezeigt = [&](auto zeichne) {
    const int vorher = zaehler.anzahl;
    zeichne();
    QCoreApplication::processEvents();
    return zaehler.anzahl > vorher;
  };
  EXPECT_TRUE(neu_gezeigt([&] { pic.Line(0, 10, 199, 10, RGB(255, 0, 0)); }));
  EXPECT_TRUE(neu_gezeigt([&] {
    for (int y = 20; y < 90; y += 10) pic.Line(0, y, 199, y, RGB(0, 0, 255));
  }));
  pic.AutoRedraw(false);  // screen-only drawing, as the rubber band
  EXPECT_TRUE(neu_gezeigt([&] { pic.Line(0, 95, 199, 95, RGB(0, 255, 0)); }));
  pic.AutoRedraw(true);
  pic.hide();
  pic.Line(0, 5, 199, 5, RGB(0, 0, 0));  // while hidden Qt drops the request
  EXPECT_TRUE(neu_gezeigt([&] { pic.show(); }));
  EXPECT_TRUE(neu_gezeigt([&] { pic.Line(0, 15, 199, 15, RGB(0, 0, 0)); }));
  pic.setUpdatesEnabled(false);
  pic.Line(0, 25, 199, 25, RGB(0, 0, 0));
  EXPECT_TRUE(neu_gezeigt([&] { pic.setUpdatesEnabled(true); }));
  EXPECT_TRUE(neu_gezeigt([&] { pic.Line(0, 35, 199, 35, RGB(0, 0, 0)); }));
}

TEST(Bildflaeche, SanduhrStelltDenZeigerImmerWiederHer) {
  Bildflaeche pic;
  pic.MousePointer(vbCrosshair);
  {
    Sanduhr s(pic);
    EXPECT_EQ(pic.MousePointer(), vbHourglass);
    EXPECT_EQ(pic.cursor().shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(pic.MousePointer(), vbCrosshair);
  try {
    Sanduhr s(pic);
    throw std::runtime_error("Lesefehler");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(pic.MousePointer(), vbCrosshair);
  EXPECT_EQ(pic.cursor().shape(), Qt::CrossCursor);
}

TEST(Bildflaeche, MausereignisseInBenutzerkoordinaten) {
  Bildflaeche pic;
  pic.Groesse(400, 300);
  pic.Scale(1000, 2030, 1040, 2000);
  double x = 0, y = 0;
  int knopf = 0;
  QObject::connect(&pic, &Bildflaeche::MouseDown, [&](int b, int, double X, double Y) {
    knopf = b;
    x = X;
    y = Y;
  });
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&pic, &e);
  EXPECT_EQ(knopf, 1);
  EXPECT_DOUBLE_EQ(x, 1010);
  EXPECT_DOUBLE_EQ(y, 2020);
}

}  // namespace
