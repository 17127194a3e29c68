// Breitenmass: the advance width of texts in one font, the same value that
// QFontMetricsF::horizontalAdvance gives, cheap for the texts that labels
// show by the hundred thousand: point numbers.
//
// A text of ASCII digits, letters (but 'f', which starts ligatures) and the
// signs . - / and blanks is shaped glyph by glyph with pair kerning only, so its advance
// is the sum of its characters' advances plus, for each neighbouring pair, the
// difference that pair makes when measured alone. Advances are whole 64ths of
// a pixel, so the sum is exact in a double. Characters and pairs are measured
// once, when first met; every other text is measured whole, and the last few
// thousand such texts are kept (labels repeat their blanks and epochs).
//
// Built from a font, it also gives the glyphs of such a text where the engine
// would place them, so a label can be drawn without shaping its text again
// (Glyphen): the same glyphs of the same engine at the same 64ths of a pixel.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kalmor::platform {

class Breitenmass {
public:
  explicit Breitenmass(const QFontMetricsF& metrik);
  explicit Breitenmass(const QFont& schrift);
  const QFontMetricsF& Metrik() const { return metrik_; }
  double Breite(const QString& text);
  // The width a laid-out line of the text takes: its advance and the ink of its last
  // glyph beyond that advance.
  double Breite_mit_Ueberhang(const QString& text);

  // The glyphs of the text and their places from the start of its baseline; false
  // (and nothing to draw from) for a text that is not measured glyph by glyph, for a
  // character the font has no glyph for and when built from metrics alone.
  bool Glyphen(const QString& text, std::vector<quint32>& glyphen, std::vector<QPointF>& orte);
  // The font the glyphs are of (valid after Glyphen has returned true).
  const QRawFont& Rohschrift() const { return roh_; }

private:
  static constexpr int kZeichen = 128;
  double Zeichen(char16_t c);
  double Paar(char16_t a, char16_t b);
  double Ganz(const QString& text);
  static constexpr std::size_t kGanze_Hoechstzahl = 4096;

  quint32 Glyphe(char16_t c);

  QFontMetricsF metrik_;
  std::optional<QFont> schrift_;          // set when glyphs can be given
  QRawFont roh_;                          // made from schrift_ at the first Glyphen
  std::array<quint32, kZeichen> glyphe_;  // all ones until looked up
  std::array<double, kZeichen> zeichen_;  // NaN until measured
  std::array<double, kZeichen> ueberhang_;  // ink right of the advance; NaN until measured
  std::vector<double> paare_;             // kZeichen x kZeichen, NaN until measured
  std::unordered_map<QString, double> ganze_;
};

}  // namespace kalmor::platform
