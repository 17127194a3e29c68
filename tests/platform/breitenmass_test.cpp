// The cheap width of label texts is the width the font engine gives for the whole
// text, to the last bit, for point numbers and for every other text, in the fonts
// and sizes labels use on screen and on paper (kerned pairs such as "11", "AV" or
// "To" included).
#include "breitenmass.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <random>

using kalmor::platform::Breitenmass;

namespace {

struct Schrift {
  const char* name;
  int pixel;
  bool fett, kursiv, unterstrichen;
};

TEST(Breitenmass, GivesTheEnginesWidthForEveryText) {
  const Schrift schriften[] = {{"Arial", 13, false, false, false},      {"Arial", 74, true, false, false},
                               {"Times New Roman", 17, false, true, false}, {"Courier New", 11, false, false, true},
                               {"Arial", 166, false, true, true},       {"DejaVu Sans", 9, true, true, false}};
  const QString feste[] = {"",     "1",      "11",    "100011",  "AV",   "To", "P 3512/1", "TP-12.a",
                           "fi",   "ffl ff", "    ",  "x\r\ny",  "Ärger", "ÖÜß", "W.A.V.E", "1/2-3.4"};
  const QString zeichen = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.-/ f_ä");
  std::mt19937 zufall(17);
  std::uniform_int_distribution<int> laenge(1, 12), wahl(0, static_cast<int>(zeichen.size()) - 1);
  for (const Schrift& s : schriften) {
    QFont f(QString::fromLatin1(s.name));
    f.setPixelSize(s.pixel);
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF m(f);
    Breitenmass b(m);
    for (const QString& t : feste) EXPECT_EQ(b.Breite(t), m.horizontalAdvance(t)) << s.name << ' ' << s.pixel << " '" << t.toStdString() << "'";
    for (int i = 0; i < 3000; ++i) {
      QString t;
      for (int n = laenge(zufall); n > 0; --n) t += zeichen[wahl(zufall)];
      ASSERT_EQ(b.Breite(t), m.horizontalAdvance(t)) << s.name << ' ' << s.pixel << " '" << t.toStdString() << "'";
    }
  }
}

}  // namespace
