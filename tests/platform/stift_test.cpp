// The pen as the device receives it: styles only at width 1, widths in device
// pixels on screen and paper, and primitives with absurd coordinates dropped
// and noted instead of reaching the device.
#include "aufzeichner.h"
#include "bildflaeche.h"
#include "painterziel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace kalmor::platform;

namespace {

struct Stilfall {
  int draw_style, draw_width;
  int stil_erwartet;
};

// Dashed, dotted and the dash-dot styles exist only at width 1; a wider pen
// is solid. Invisible stays invisible at any width; inside-solid is solid.
const Stilfall kStilfaelle[] = {
    {vbSolid, 1, vbSolid},         {vbDash, 1, vbDash},           {vbDot, 1, vbDot},
    {vbDashDot, 1, vbDashDot},     {vbDashDotDot, 1, vbDashDotDot}, {vbInvisible, 1, vbInvisible},
    {vbInsideSolid, 1, vbSolid},   {vbSolid, 3, vbSolid},         {vbDash, 2, vbSolid},
    {vbDot, 2, vbSolid},           {vbDot, 7, vbSolid},           {vbDashDot, 3, vbSolid},
    {vbDashDotDot, 4, vbSolid},    {vbInvisible, 5, vbInvisible},
};

class Stilregel : public ::testing::TestWithParam<Stilfall> {};

TEST_P(Stilregel, StilNurBeiBreiteEins) {
  const Stilfall& f = GetParam();
  Rasterflaeche fl(100, 100);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.DrawStyle(f.draw_style);
  fl.DrawWidth(f.draw_width);
  fl.Line(100, 100, 1000, 1000);
  ASSERT_EQ(a.anzahl(Grundart::Linie), 1);
  EXPECT_EQ(a.eintraege()[0].stift.stil, f.stil_erwartet);
  EXPECT_EQ(a.eintraege()[0].stift.breite, f.draw_width);
  // The surface keeps what was set; only the device pen is reduced.
  EXPECT_EQ(fl.DrawStyle(), f.draw_style);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Stilregel, ::testing::ValuesIn(kStilfaelle));

TEST(Stift, GepunkteteLinieLaesstLueckenDurchgezogeneNicht) {
  Rasterflaeche fl(200, 20);
  fl.ScaleMode(vbPixels);
  fl.DrawStyle(vbDot);
  fl.Line(10, 5, 190, 5, RGB(0, 0, 0));
  fl.DrawStyle(vbSolid);
  fl.Line(10, 15, 190, 15, RGB(0, 0, 0));
  const QImage& b = fl.Bild();
  int schwarz_punkt = 0, schwarz_voll = 0;
  for (int x = 20; x < 180; ++x) {
    schwarz_punkt += qRed(b.pixel(x, 5)) == 0;
    schwarz_voll += qRed(b.pixel(x, 15)) == 0;
  }
  EXPECT_EQ(schwarz_voll, 160);
  EXPECT_GT(schwarz_punkt, 40);
  EXPECT_LT(schwarz_punkt, 120);
}

TEST(Stift, BreiteInGeraetepixeln) {
  Rasterflaeche fl(100, 100);
  fl.Scale(0, 10, 10, 0);  // a user scale does not widen the pen
  fl.DrawWidth(5);
  fl.Line(1, 5, 9, 5, RGB(0, 0, 0));
  const QImage& b = fl.Bild();
  int dunkel = 0;
  for (int y = 40; y < 60; ++y) dunkel += qRed(b.pixel(50, y)) == 0;
  EXPECT_EQ(dunkel, 5);
}

TEST(Stift, KeineKantenglaettung) {
  Rasterflaeche fl(100, 100);
  fl.ScaleMode(vbPixels);
  fl.FillStyle(vbFSSolid);
  fl.FillColor(RGB(10, 20, 200));
  fl.DrawWidth(3);
  fl.Line(3, 7, 91, 63, RGB(200, 30, 40));
  fl.Circle(50, 50, 23.7, RGB(0, 128, 0));
  const QImage& b = fl.Bild();
  // Only the four colours drawn occur: no blended edge pixels.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const QRgb p = b.pixel(x, y) & 0xFFFFFF;
      EXPECT_TRUE(p == 0xFFFFFF || p == 0xC81E28 || p == 0x0A14C8 || p == 0x008000)
          << x << "," << y << " " << std::hex << p;
    }
}

// A painter keeps the pens and fills it used last: a pen or fill that comes back,
// after more others than it keeps, paints as one set afresh for that primitive.
TEST(Stift, WiederkehrendeStifteMalenWieFrischGesetzte) {
  std::vector<Stift> stifte;
  for (int i = 0; i < 13; ++i) {
    Stift s;
    s.breite = 1 + i % 4;
    s.stil = s.breite == 1 ? i % 5 : vbSolid;
    s.farbe = RGB(20 * i, 255 - 15 * i, (i * 77) % 256);
    s.modus = i % 6 == 5 ? vbXorPen : vbCopyPen;
    stifte.push_back(s);
  }
  std::vector<Fuellung> fuellungen;
  for (int i = 0; i < 11; ++i) fuellungen.push_back({i % 8, RGB((i * 53) % 256, 40, 200 - 10 * i)});

  // Runs of a few pens, then jumps among all of them, so that the kept ones are
  // found, replaced and found again.
  using Zeichnung = std::function<void(Zeichenziel&)>;
  std::mt19937 zufall(5);
  std::vector<Zeichnung> zeichnung;
  for (int i = 0; i < 1500; ++i) {
    const int wahl = i % 200 < 100 ? static_cast<int>(zufall() % 3) : static_cast<int>(zufall() % 13);
    const Stift s = stifte[static_cast<std::size_t>(wahl)];
    const Fuellung f = fuellungen[zufall() % fuellungen.size()];
    const QPointF a(zufall() % 200, zufall() % 150), b(zufall() % 200, zufall() % 150);
    const double r = 3 + zufall() % 20;
    switch (zufall() % 3) {
      case 0: zeichnung.push_back([=](Zeichenziel& z) { z.Linie({}, a, b, s); }); break;
      case 1: zeichnung.push_back([=](Zeichenziel& z) { z.Rechteck({}, QRectF(a, b).normalized(), s, f); }); break;
      default: zeichnung.push_back([=](Zeichenziel& z) { z.Kreis({}, a, r, s, f); }); break;
    }
  }
  QImage behalten(200, 150, QImage::Format_RGB32), frisch(200, 150, QImage::Format_RGB32);
  behalten.fill(Qt::white);
  frisch.fill(Qt::white);
  {
    PainterZiel ziel(&behalten, true);
    for (const Zeichnung& z : zeichnung) z(ziel);
  }
  for (const Zeichnung& z : zeichnung) {
    PainterZiel ziel(&frisch, true);  // nothing kept from before
    z(ziel);
  }
  EXPECT_EQ(behalten, frisch);
}

struct Unsinnsfall {
  const char* name;
  double x1, y1, x2, y2, r;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const Unsinnsfall kUnsinn[] = {
    {"NaN", kNaN, 0, 10, 10, 5},
    {"Unendlich", 0, kInf, 10, 10, 5},
    {"Minus_unendlich", -kInf, 0, 10, 10, 5},
    {"Riesig", 1e300, 0, 10, 10, 5},
};

class Unsinn : public ::testing::TestWithParam<Unsinnsfall> {};

TEST_P(Unsinn, KreisUndTextWerdenVerworfenUndVermerkt) {
  const Unsinnsfall& f = GetParam();
  Rasterflaeche fl(100, 100);
  fl.ScaleMode(vbPixels);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  const QImage vorher = fl.Bild().copy();
  fl.Circle(f.x1, f.y1, f.r);
  fl.CurrentX(f.x1);
  fl.CurrentY(f.y1);
  fl.Print(QStringLiteral("Punkt"));
  EXPECT_EQ(a.anzahl(Grundart::Kreis), 0);
  EXPECT_EQ(a.anzahl(Grundart::Text), 0);
  ASSERT_EQ(a.anzahl(Grundart::Verworfen), 2);
  EXPECT_EQ(a.eintraege()[0].verworfene_art, Grundart::Kreis);
  EXPECT_EQ(a.eintraege()[1].verworfene_art, Grundart::Text);
  EXPECT_EQ(fl.AnzahlVerworfen(), 2);
  EXPECT_TRUE(fl.Bild() == vorher);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Unsinn, ::testing::ValuesIn(kUnsinn),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Unsinn, LinieMitNaNVerworfenRiesigeGekappt) {
  Rasterflaeche fl(100, 100);
  fl.ScaleMode(vbPixels);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.Line(kNaN, 10, 50, 50);
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 1);
  // A line from far outside still shows its part on the device.
  fl.Line(-1e12, 50, 1e12, 50, RGB(0, 0, 0));
  EXPECT_EQ(a.anzahl(Grundart::Linie), 1);
  const QImage& b = fl.Bild();
  for (int x = 0; x < 100; ++x) EXPECT_EQ(qRed(b.pixel(x, 50)), 0) << x;
  // A radius beyond any device is dropped.
  fl.Circle(50, 50, 1e9);
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 2);
  fl.Circle(50, 50, kNaN);
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 3);
  // Ends so far out that their difference overflows: dropped, not NaN.
  fl.Line(-1.5e308, 20, 1.5e308, 20);
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 4);
  EXPECT_EQ(a.anzahl(Grundart::Linie), 1);
}

TEST(Unsinn, LeereSkalaTeiltNichtDurchNull) {
  Rasterflaeche fl(100, 100);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.Scale(5, 5, 5, 5);  // a window collapsed to one position
  fl.Line(5, 5, 6, 6);
  fl.Circle(5, 5, 1);
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 0);
  EXPECT_DOUBLE_EQ(fl.TextWidth(QStringLiteral("x")), 0.0);
}

}  // namespace
