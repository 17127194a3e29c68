// The Windows fonts of the designs and the settings are drawn, measured and printed in
// faces with their widths: text widths on screen and on paper follow the published
// advance widths of Arial, Times New Roman and Courier New, and a PDF from the virtual
// printer holds only Liberation faces, also for rotated text through the GDI helpers.
#include "bildflaeche.h"
#include "drucker.h"
#include "gdi.h"
#include "werkzeuge.h"

#include <QFontInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace kalmor::platform;
using namespace kalmor::platform::test;

namespace {

// Advance width of the digit "0" in units of the em (2048 units), from the fonts'
// hmtx tables: Arial 1139, Times New Roman 1024, Courier New 1229 (every glyph).
// The fallback face DejaVu Sans has 1303, so a fallback shows as a wider text.
struct Schriftfall {
  const char* name;
  const char* gesicht;
  double ziffer_em;
};

const Schriftfall kFaelle[] = {
    {"Arial", "Liberation Sans", 1139.0 / 2048.0},
    {"MS Sans Serif", "Liberation Sans", 1139.0 / 2048.0},
    {"Times New Roman", "Liberation Serif", 1024.0 / 2048.0},
    {"Courier New", "Liberation Mono", 1229.0 / 2048.0},
};

const QString kZiffern = QStringLiteral("0000000000");

class Schriften : public ::testing::TestWithParam<Schriftfall> {};

TEST_P(Schriften, BildschirmUndPapierMessenMitDenBreitenDerWindowsschrift) {
  const Schriftfall& c = GetParam();
  // 12 pt: 16 pixels on screen (96 dpi), 100 pixels on a 600 dpi printer.
  Rasterflaeche schirm(200, 100);
  schirm.ScaleMode(vbPixels);
  schirm.FontName(QString::fromLatin1(c.name));
  schirm.FontSize(12);
  // Screen advances are whole pixels after hinting: within a few percent.
  EXPECT_NEAR(schirm.TextWidth(kZiffern), 10 * 16 * c.ziffer_em, 10 * 16 * c.ziffer_em * 0.04) << c.name;

  QTemporaryDir ordner;
  const QString ini = ordner.filePath(QStringLiteral("drucker.ini"));
  Schreibe(ini, QByteArray("[Drucker]\nName=PDF\nDatei=plot.pdf\nAufloesung=600\n"));
  Drucker p(Druckerliste::ausKonfiguration(ini));
  p.ScaleMode(vbPixels);
  p.FontName(QString::fromLatin1(c.name));
  p.FontSize(12);
  EXPECT_NEAR(p.TextWidth(kZiffern), 10 * 100 * c.ziffer_em, 10 * 100 * c.ziffer_em * 0.01) << c.name;

  QFont f(QString::fromLatin1(c.name));
  f.setPointSizeF(8.25);
  EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.gesicht)) << c.name;
  EXPECT_EQ(f.family(), QString::fromLatin1(c.name)) << "the name itself stays";
}

INSTANTIATE_TEST_SUITE_P(Windowsnamen, Schriften, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) {
                           QString n = QString::fromLatin1(info.param.name);
                           return n.remove(' ').toStdString();
                         });

// Font names in a PDF as pdffonts lists them, without the subset prefix "ABCDEF+".
std::set<QString> Pdfschriften(const QString& pdf) {
  std::set<QString> namen;
  const QStringList zeilen = Programmausgabe(QStringLiteral("pdffonts"), {pdf}).split('\n');
  for (int i = 2; i < zeilen.size(); ++i) {
    const QString name = zeilen[i].section(' ', 0, 0, QString::SectionSkipEmpty);
    if (!name.isEmpty()) namen.insert(name.section('+', -1));
  }
  return namen;
}

TEST(Schriften, PdfDesVirtuellenDruckersEnthaeltNurLiberationGesichter) {
  QTemporaryDir ordner;
  const QString ini = ordner.filePath(QStringLiteral("drucker.ini"));
  Schreibe(ini, QByteArray("[Drucker]\nName=PDF\nDatei=plot.pdf\nAufloesung=600\n"));
  Drucker p(Druckerliste::ausKonfiguration(ini));
  p.ScaleMode(vbMillimeters);
  double y = 20;
  for (const Schriftfall& c : kFaelle) {
    for (bool fett : {false, true}) {
      p.FontName(QString::fromLatin1(c.name));
      p.FontSize(10);
      p.FontBold(fett);
      p.CurrentX(20);
      p.CurrentY(y += 10);
      p.Print(QStringLiteral("Probe %1").arg(QString::fromLatin1(c.name)));
    }
  }
  // A distant-target name: rotated text in the face the settings name.
  HDC dc = p.hDC();
  LOGFONT lf;
  lf.lfHeight = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
  lf.lfEscapement = lf.lfOrientation = 450;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = FF_SWISS;
  lf.lfFaceName = "Arial";
  HFONT neu = CreateFontIndirectA(lf);
  HFONT alt = SelectObject(dc, neu);
  TextOutA(dc, 1000, 3000, "Kirchturm");
  SelectObject(dc, alt);
  DeleteObject(neu);
  p.EndDoc();

  const std::set<QString> namen = Pdfschriften(ordner.filePath(QStringLiteral("plot.pdf")));
  const std::set<QString> erwartet{QStringLiteral("LiberationSans"),  QStringLiteral("LiberationSans-Bold"),
                                   QStringLiteral("LiberationSerif"), QStringLiteral("LiberationSerif-Bold"),
                                   QStringLiteral("LiberationMono"),  QStringLiteral("LiberationMono-Bold")};
  EXPECT_EQ(namen, erwartet) << QStringList(namen.begin(), namen.end()).join(',').toStdString();
}

}  // namespace
