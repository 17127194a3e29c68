// Rotated text and filled polygons through the GDI-named helpers: the angle
// and alignment reach the device as the layers set them, text aligned with
// TA_UPDATECP starts where the last line ended, the ink lies on the side the
// alignment says, and the text survives into the PDF.
#include "aufzeichner.h"
#include "bildflaeche.h"
#include "drucker.h"
#include "gdi.h"
#include "werkzeuge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kalmor::platform;
using namespace kalmor::platform::test;

namespace {

LOGFONT Namensschrift(HDC dc, int punkte, int escapement) {
  LOGFONT lf;
  lf.lfHeight = -MulDiv(punkte, GetDeviceCaps(dc, LOGPIXELSY), 72);
  lf.lfWidth = 0;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWeight = FW_NORMAL;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = FF_SWISS;
  lf.lfFaceName = "DejaVu Sans";
  return lf;
}

// The distant-target name as the orientation layer writes it: the stub ends
// at the tip, the name follows at the current position.
void Schreibe_Fernziel(Zeichenflaeche& f, double xa, double ya, double xt, double yt, int escapement,
                       UINT ausrichtung, const std::string& name) {
  f.Line(xa, ya, xt, yt);
  HDC dc = f.hDC();
  HFONT neu = CreateFontIndirectA(Namensschrift(dc, 10, escapement));
  HFONT alt = SelectObject(dc, neu);
  SetTextAlign(dc, ausrichtung);
  TextOutA(dc, 0, 0, name, static_cast<int>(name.size()));
  SetTextAlign(dc, TA_NOUPDATECP);
  SelectObject(dc, alt);
  DeleteObject(neu);
}

struct Winkelfall {
  const char* name;
  double xt, yt;       // tip, world metres, station at (50, 50)
  int escapement;      // tenths of a degree
  UINT ausrichtung;
};

const Winkelfall kWinkelfaelle[] = {
    {"Ost", 90, 50, 0, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},
    {"Nord", 50, 90, 900, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},
    {"Sued", 50, 10, 2700, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},
    {"West", 10, 50, 0, TA_LEFT | TA_BOTTOM | TA_UPDATECP},
    {"Nordost", 80, 80, 450, TA_RIGHT | TA_BOTTOM | TA_UPDATECP},
};

class Drehtext : public ::testing::TestWithParam<Winkelfall> {};

TEST_P(Drehtext, WinkelAusrichtungUndBezugspunktImAufzeichner) {
  const Winkelfall& f = GetParam();
  Rasterflaeche fl(400, 400);
  fl.Scale(0, 100, 100, 0);  // world metres, y up, 4 px per metre
  Aufzeichner a;
  fl.Mitschneiden(&a);
  Schreibe_Fernziel(fl, 50, 50, f.xt, f.yt, f.escapement, f.ausrichtung, "Kirchturm");
  const auto texte = a.nur(Grundart::Text);
  ASSERT_EQ(texte.size(), 1u);
  const Eintrag& t = texte[0];
  EXPECT_EQ(t.text, QStringLiteral("Kirchturm"));
  EXPECT_DOUBLE_EQ(t.winkel_grad, f.escapement / 10.0);
  EXPECT_EQ(t.ausrichtung, f.ausrichtung);
  // The reference point is the tip, where the stub ended.
  EXPECT_NEAR(t.geraet[0].x(), f.xt * 4, 1e-9);
  EXPECT_NEAR(t.geraet[0].y(), (100 - f.yt) * 4, 1e-9);
  EXPECT_NEAR(t.benutzer[0].x(), f.xt, 1e-9);
  EXPECT_NEAR(t.benutzer[0].y(), f.yt, 1e-9);
  EXPECT_EQ(t.schriftpixel, 13);  // 10 pt at 96 dpi: MulDiv(10, 96, 72)
  // Bottom alignment: the baseline lies above the reference point.
  EXPECT_LT(t.grundlinie.y(), 0);
  if (f.ausrichtung & TA_RIGHT) EXPECT_NEAR(t.grundlinie.x(), -t.textbreite, 1e-9);
  else EXPECT_DOUBLE_EQ(t.grundlinie.x(), 0.0);
}

TEST_P(Drehtext, TinteLiegtLinksDerLeserichtungAmEndeDesStrichs) {
  const Winkelfall& f = GetParam();
  Rasterflaeche fl(400, 400);
  fl.Scale(0, 100, 100, 0);
  fl.ForeColor(RGB(0, 0, 0));
  fl.DrawStyle(vbInvisible);  // only the text leaves ink
  Schreibe_Fernziel(fl, 50, 50, f.xt, f.yt, f.escapement, f.ausrichtung, "Kirchturm");
  const QImage& b = fl.Bild();
  const double tx = f.xt * 4, ty = (100 - f.yt) * 4;
  const double a = f.escapement / 10.0 * std::numbers::pi / 180.0;
  // Reading direction and its left normal on the y-down device.
  const double ux = std::cos(a), uy = -std::sin(a);
  const double nx = uy, ny = -ux;
  int tinte = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      if ((b.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
      ++tinte;
      const double dx = x + 0.5 - tx, dy = y + 0.5 - ty;
      const double laengs = dx * ux + dy * uy, quer = dx * nx + dy * ny;
      EXPECT_GT(quer, -2.5) << x << "," << y;  // above the baseline, on the left
      if (f.ausrichtung & TA_RIGHT) EXPECT_LT(laengs, 2.5) << x << "," << y;  // ends at the tip
      else EXPECT_GT(laengs, -2.5) << x << "," << y;                        // begins at the tip
    }
  EXPECT_GT(tinte, 50);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Drehtext, ::testing::ValuesIn(kWinkelfaelle),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Gdi, AktuellePositionWandertMitDemText) {
  Rasterflaeche fl(400, 100);
  fl.ScaleMode(vbPixels);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.Line(10, 50, 20, 50);
  HDC dc = fl.hDC();
  HFONT s = CreateFontIndirectA(Namensschrift(dc, 10, 0));
  SelectObject(dc, s);
  SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_UPDATECP);
  TextOutA(dc, 300, 300, "Eins");
  TextOutA(dc, 300, 300, "Zwei");
  const auto t = a.nur(Grundart::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_DOUBLE_EQ(t[0].geraet[0].x(), 20);
  EXPECT_DOUBLE_EQ(t[0].geraet[0].y(), 50);
  EXPECT_NEAR(t[1].geraet[0].x(), 20 + t[0].textbreite, 1e-9);
  // Without TA_UPDATECP the given position counts.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  TextOutA(dc, 7, 9, "Drei");
  EXPECT_DOUBLE_EQ(a.nur(Grundart::Text)[2].geraet[0].x(), 7);
  EXPECT_DOUBLE_EQ(a.nur(Grundart::Text)[2].geraet[0].y(), 9);
}

TEST(Gdi, PolygonFuelltOhneUmriss) {
  Rasterflaeche fl(100, 100);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.ForeColor(RGB(0, 0, 0));
  fl.DrawStyle(vbInvisible);
  fl.FillStyle(vbFSSolid);
  fl.FillColor(RGB(255, 201, 255));
  const POINT ecken[] = {{0, 0}, {20, 20}, {80, 20}, {80, 60}, {20, 60}};
  EXPECT_EQ(Polygon(fl.hDC(), &ecken[1], 4), 1);
  ASSERT_EQ(a.anzahl(Grundart::Polygon), 1);
  const Eintrag& e = a.eintraege()[0];
  ASSERT_EQ(e.geraet.size(), 4u);
  EXPECT_EQ(e.geraet[2], QPointF(80, 60));
  EXPECT_EQ(e.stift.stil, vbInvisible);
  EXPECT_EQ(e.fuellung.farbe, RGB(255, 201, 255));
  const QImage& b = fl.Bild();
  EXPECT_EQ(b.pixel(50, 40) & 0xFFFFFF, 0xFFC9FFu);
  EXPECT_EQ(b.pixel(20, 40) & 0xFFFFFF, 0xFFC9FFu);  // the edge is fill, not outline
  EXPECT_EQ(b.pixel(10, 40) & 0xFFFFFF, 0xFFFFFFu);
}

struct MulDivFall {
  int a, b, c, ergebnis;
};

// Closed forms: a * b / c rounded half away from zero; -1 on a zero divisor
// or overflow, as the kernel routine answers.
const MulDivFall kMulDiv[] = {
    {10, 96, 72, 13},   {10, 600, 72, 83},  {12, 600, 72, 100}, {-10, 96, 72, -13},
    {5, 3, 2, 8},       {-5, 3, 2, -8},     {5, -3, 2, -8},     {5, 3, -2, -8},
    {7, 1, 0, -1},      {1 << 30, 8, 1, -1}, {1 << 30, 8, 4, -1},  // 2^31 does not fit
    {46341, 46341, 46341, 46341}, {0, 123, 7, 0},
};

TEST(Gdi, MulDiv) {
  for (const MulDivFall& f : kMulDiv) {
    EXPECT_EQ(MulDiv(f.a, f.b, f.c), f.ergebnis) << f.a << " " << f.b << " " << f.c;
  }
}

TEST(Gdi, DrehtextImPdf) {
  QTemporaryDir ordner;
  PdfDruckerBeschreibung b;
  b.name = QStringLiteral("PDF");
  b.datei = ordner.filePath(QStringLiteral("text.pdf"));
  b.aufloesung = 600;
  std::vector<std::unique_ptr<Druckgeraet>> g;
  g.push_back(NeuerPdfDrucker(b));
  Drucker p(Druckerliste(std::move(g)));
  EXPECT_EQ(GetDeviceCaps(p.hDC(), LOGPIXELSY), 600);
  p.ScaleMode(vbMillimeters);
  p.Scale(0, 287, 200, 0);
  Schreibe_Fernziel(p, 100, 100, 150, 100, 0, TA_RIGHT | TA_BOTTOM | TA_UPDATECP, "Kirchturm");
  Schreibe_Fernziel(p, 100, 150, 100, 250, 900, TA_RIGHT | TA_BOTTOM | TA_UPDATECP, "Sendemast");
  p.EndDoc();
  const QString text = Seitentext(b.datei, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("Kirchturm"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Sendemast"))) << text.toStdString();
}

}  // namespace
