// Scale mappings of the surface: fixed modes from the device resolution,
// user scales with y upwards and a moved window origin, conversions between
// modes, and the sign of text extents.
#include "aufzeichner.h"
#include "bildflaeche.h"
#include "drucker.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalmor::platform;

namespace {

struct Abbildungsfall {
  const char* name;
  int modus;                        // vbUser: scale set by Scale(x1, y1, x2, y2)
  double x1, y1, x2, y2;            // user scale corners (vbUser only)
  double ux, uy;                    // a point in user units
  double px, py;                    // its device pixel, from the closed form
};

// Screen surface 400 x 300 pixels at 15 twips per pixel (96 dpi).
const Abbildungsfall kBildschirmFaelle[] = {
    {"Twips", vbTwips, 0, 0, 0, 0, 1500, 750, 100, 50},
    {"Pixel", vbPixels, 0, 0, 0, 0, 123, 45, 123, 45},
    {"Punkte", vbPoints, 0, 0, 0, 0, 72, 36, 96, 48},
    {"Zoll", vbInches, 0, 0, 0, 0, 1, 0.5, 96, 48},
    {"Millimeter", vbMillimeters, 0, 0, 0, 0, 25.4, 12.7, 96, 48},
    {"Zentimeter", vbCentimeters, 0, 0, 0, 0, 2.54, 1.27, 96, 48},
    // A character cell is 120 twips wide and 240 twips high.
    {"Zeichen", vbCharacters, 0, 0, 0, 0, 10, 5, 80, 80},
    // World metres with y upwards: (0, 30) top-left, (40, 0) bottom-right.
    {"Benutzer y aufwaerts", vbUser, 0, 30, 40, 0, 10, 30, 100, 0},
    {"Benutzer y aufwaerts unten", vbUser, 0, 30, 40, 0, 40, 0, 400, 300},
    {"Benutzer Mitte", vbUser, 0, 30, 40, 0, 20, 15, 200, 150},
    // The window origin moved: the map shows R 1000..1040, H 2000..2030.
    {"Fensterursprung", vbUser, 1000, 2030, 1040, 2000, 1010, 2020, 100, 100},
    {"Benutzer y abwaerts", vbUser, -20, -10, 20, 20, 0, 5, 200, 150},
};

class Bildschirmabbildung : public ::testing::TestWithParam<Abbildungsfall> {};

TEST_P(Bildschirmabbildung, BenutzerZuGeraetUndZurueck) {
  const Abbildungsfall& f = GetParam();
  Rasterflaeche fl(400, 300);
  if (f.modus == vbUser) fl.Scale(f.x1, f.y1, f.x2, f.y2);
  else fl.ScaleMode(f.modus);
  EXPECT_NEAR(fl.GeraetX(f.ux), f.px, 1e-9);
  EXPECT_NEAR(fl.GeraetY(f.uy), f.py, 1e-9);
  EXPECT_NEAR(fl.BenutzerX(f.px), f.ux, 1e-9);
  EXPECT_NEAR(fl.BenutzerY(f.py), f.uy, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Bildschirmabbildung, ::testing::ValuesIn(kBildschirmFaelle),
                         [](const auto& i) {
                           std::string n = i.param.name;
                           for (char& c : n) if (c == ' ') c = '_';
                           return n;
                         });

TEST(Skala, BildschirmZaehltFuenfzehnTwipsJePixelUnabhaengigVomBildschirm) {
  Rasterflaeche fl(640, 480);
  EXPECT_EQ(fl.ScaleMode(), vbTwips);
  EXPECT_DOUBLE_EQ(fl.ScaleWidth(), 640 * 15.0);
  EXPECT_DOUBLE_EQ(fl.ScaleHeight(), 480 * 15.0);
  EXPECT_DOUBLE_EQ(fl.ScaleX(1, vbPixels, vbTwips), 15.0);
  EXPECT_DOUBLE_EQ(fl.ScaleY(15, vbTwips, vbPixels), 1.0);
}

TEST(Skala, ScaleSetztBenutzerModusUndRandwerte) {
  Rasterflaeche fl(200, 100);
  fl.Scale(0, 50, 100, 0);
  EXPECT_EQ(fl.ScaleMode(), vbUser);
  EXPECT_DOUBLE_EQ(fl.ScaleLeft(), 0);
  EXPECT_DOUBLE_EQ(fl.ScaleTop(), 50);
  EXPECT_DOUBLE_EQ(fl.ScaleWidth(), 100);
  EXPECT_DOUBLE_EQ(fl.ScaleHeight(), -50);
  // Back to a fixed mode: the origin returns to the top-left corner.
  fl.ScaleMode(vbPixels);
  EXPECT_DOUBLE_EQ(fl.ScaleLeft(), 0);
  EXPECT_DOUBLE_EQ(fl.ScaleWidth(), 200);
}

TEST(Skala, TextausdehnungTraegtDasVorzeichenDerAchsen) {
  Rasterflaeche fl(400, 300);
  fl.FontName(QStringLiteral("DejaVu Sans"));
  fl.FontSize(12);
  fl.ScaleMode(vbPixels);
  const double w_px = fl.TextWidth(QStringLiteral("Netz Nord"));
  const double h_px = fl.TextHeight(QStringLiteral("Netz Nord"));
  ASSERT_GT(w_px, 0);
  ASSERT_GT(h_px, 0);
  fl.Scale(0, 30, 40, 0);  // 10 px per unit across, -10 px per unit down
  EXPECT_NEAR(fl.TextWidth(QStringLiteral("Netz Nord")), w_px / 10.0, 1e-9);
  EXPECT_NEAR(fl.TextHeight(QStringLiteral("Netz Nord")), -h_px / 10.0, 1e-9);
}

TEST(Skala, PrintSetztObenLinksUndRuecktEineZeileWeiter) {
  Rasterflaeche fl(400, 300);
  Aufzeichner a;
  fl.Mitschneiden(&a);
  fl.Scale(0, 30, 40, 0);
  fl.CurrentX(5);
  fl.CurrentY(20);
  const double h = fl.TextHeight(QStringLiteral("A"));
  fl.Print(QStringLiteral("A"));
  ASSERT_EQ(a.anzahl(Grundart::Text), 1);
  const Eintrag& t = a.eintraege().back();
  EXPECT_NEAR(t.geraet[0].x(), 50, 1e-9);   // top-left corner at the position
  EXPECT_NEAR(t.geraet[0].y(), 100, 1e-9);
  EXPECT_GT(t.grundlinie.y(), 0);           // the baseline lies below it
  EXPECT_DOUBLE_EQ(fl.CurrentX(), 0);
  EXPECT_NEAR(fl.CurrentY(), 20 + h, 1e-12);  // h < 0: one line down under y up
  EXPECT_LT(fl.CurrentY(), 20);
}

TEST(Skala, DruckerMillimeterUeberDerDruckflaeche) {
  PdfDruckerBeschreibung b;
  b.name = QStringLiteral("PDF");
  b.datei = QStringLiteral("/nonexistent/never-written.pdf");
  b.aufloesung = 600;
  b.rand_mm = 5;
  std::vector<std::unique_ptr<Druckgeraet>> g;
  g.push_back(NeuerPdfDrucker(b));
  Drucker p(Druckerliste(std::move(g)));
  p.ScaleMode(vbMillimeters);
  // A4 less 5 mm on each side, at 600 dpi; the page size passes through
  // whole PDF points, hence the tolerance.
  EXPECT_NEAR(p.ScaleWidth(), 200.0, 0.2);
  EXPECT_NEAR(p.ScaleHeight(), 287.0, 0.2);
  EXPECT_NEAR(p.GeraetX(25.4), 600.0, 1e-9);
  EXPECT_NEAR(p.Width(), 210.0 / 25.4 * 1440.0, 1e-6);
  EXPECT_NEAR(p.Height(), 297.0 / 25.4 * 1440.0, 1e-6);
  p.Orientation(2);
  EXPECT_NEAR(p.ScaleWidth(), 287.0, 0.2);
  EXPECT_NEAR(p.Width(), 297.0 / 25.4 * 1440.0, 1e-6);
  p.Orientation(1);
  p.ScaleMode(vbMillimeters);
  const double breite = p.ScaleWidth(), hoehe = p.ScaleHeight();
  // A page scale in world metres, y up, 1:1000: 1 mm on paper is 1 m.
  p.Scale(0, hoehe, breite, 0);
  EXPECT_NEAR(p.ScaleX(1, vbUser, vbMillimeters), 1.0, 1e-9);
  EXPECT_NEAR(p.ScaleY(1, vbUser, vbMillimeters), -1.0, 1e-9);
  EXPECT_FALSE(p.DokumentOffen());  // nothing of this opened a document
}

}  // namespace
