// Breitenmass: the advance width of texts in one font, the same value that
// QFontMetricsF::horizontalAdvance gives, cheap for the texts that labels
// show by the hundred thousand: point numbers.
//
// A text of ASCII digits, letters (but 'f', which starts ligatures) and the
// signs . - / is shaped glyph by glyph with pair kerning only, so its advance
// is the sum of its characters' advances plus, for each neighbouring pair, the
// difference that pair makes when measured alone. Advances are whole 64ths of
// a pixel, so the sum is exact in a double. Characters and pairs are measured
// once, when first met; every other text is measured whole, and the last few
// thousand such texts are kept (labels repeat their blanks and epochs).
#pragma once

#include <QFontMetricsF>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

namespace kalmor::platform {

class Breitenmass {
public:
  explicit Breitenmass(const QFontMetricsF& metrik);
  const QFontMetricsF& Metrik() const { return metrik_; }
  double Breite(const QString& text);

private:
  static constexpr int kZeichen = 128;
  double Zeichen(char16_t c);
  double Paar(char16_t a, char16_t b);
  double Ganz(const QString& text);
  static constexpr std::size_t kGanze_Hoechstzahl = 4096;

  QFontMetricsF metrik_;
  std::array<double, kZeichen> zeichen_;  // NaN until measured
  std::vector<double> paare_;             // kZeichen x kZeichen, NaN until measured
  std::unordered_map<QString, double> ganze_;
};

}  // namespace kalmor::platform
