/*
 * Computes text widths from tables that start out holding a mark for "not yet measured" and fill
 * as characters and pairs turn up. Breite adds up table entries and hands the text to Ganz as soon
 * as one character does not fit that scheme. Glyphen runs the same sum but records the running
 * position before each glyph, so places and widths agree.
 */
#include "breitenmass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalmor::platform {

namespace {

// NaN serves as the mark because 0 and negative numbers are valid results, for a pair correction
// above all.
constexpr double kUnbekannt = std::numeric_limits<double>::quiet_NaN();

constexpr bool Zerlegbar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z' && c != u'f') ||
         c == u'.' || c == u'-' || c == u'/' || c == u' ';
}

constexpr quint32 kNichtGesucht = 0xFFFFFFFF;

}  // namespace

Breitenmass::Breitenmass(const QFontMetricsF& metrik) : metrik_(metrik) {
  zeichen_.fill(kUnbekannt);
  ueberhang_.fill(kUnbekannt);
  glyphe_.fill(kNichtGesucht);
}

Breitenmass::Breitenmass(const QFont& schrift) : Breitenmass(QFontMetricsF(schrift)) { schrift_ = schrift; }

quint32 Breitenmass::Glyphe(char16_t c) {
  quint32& g = glyphe_[c];
  if (g == kNichtGesucht) {
    const QChar z(c);
    const QList<quint32> gefunden = roh_.glyphIndexesForString(QString(&z, 1));
    // Anything but exactly one glyph is stored as 0, so a character that failed is not looked up
    // again.
    g = gefunden.size() == 1 ? gefunden.front() : 0;
  }
  return g;
}

bool Breitenmass::Glyphen(const QString& text, std::vector<quint32>& glyphen, std::vector<QPointF>& orte) {
  if (!schrift_) return false;
  if (!roh_.isValid()) {
    // The engine the painter draws the Latin text of this font with.
    roh_ = QRawFont::fromFont(*schrift_);
    if (!roh_.isValid()) {
      // Dropping the font makes every later call fail at the first test instead of trying to load
      // it again.
      schrift_.reset();
      return false;
    }
  }
  const qsizetype n = text.size();
  // This pass checks the whole text before the output vectors are touched, and fills glyphe_ so
  // that the second pass can read it directly.
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    // Glyph 0 is the missing glyph: the painter would look for the character in
    // another font.
    if (c >= kZeichen || !Zerlegbar(c) || Glyphe(c) == 0) return false;
  }
  glyphen.clear();
  orte.clear();
  double x = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    glyphen.push_back(glyphe_[c]);
    orte.emplace_back(x, 0.0);
    // A kerned pair moves the second glyph, as it widens or narrows the text.
    x += Zeichen(c);
    if (i + 1 < n) x += Paar(c, text[i + 1].unicode());
  }
  return n > 0;
}

double Breitenmass::Zeichen(char16_t c) {
  double& w = zeichen_[c];
  if (std::isnan(w)) w = metrik_.horizontalAdvance(QString(QChar(c)));
  return w;
}

double Breitenmass::Paar(char16_t a, char16_t b) {
  // 128 x 128 doubles take 128 KiB, so the table is allocated only when a first pair is measured.
  if (paare_.empty()) paare_.assign(static_cast<std::size_t>(kZeichen) * kZeichen, kUnbekannt);
  double& k = paare_[static_cast<std::size_t>(a) * kZeichen + b];
  if (std::isnan(k)) {
    const QChar paar[2] = {QChar(a), QChar(b)};
    // If the characters measure 8 and 7 alone and 14.5 together, the stored correction is -0.5,
    // and Breite gets 8 + 7 - 0.5 = 14.5 back.
    k = metrik_.horizontalAdvance(QString(paar, 2)) - Zeichen(a) - Zeichen(b);
  }
  return k;
}

double Breitenmass::Ganz(const QString& text) {
  if (const auto it = ganze_.find(text); it != ganze_.end()) return it->second;
  // A full table is emptied as a whole; no order of use is kept to choose a single entry by.
  if (ganze_.size() >= kGanze_Hoechstzahl) ganze_.clear();
  const double w = metrik_.horizontalAdvance(text);
  ganze_.emplace(text, w);
  return w;
}

double Breitenmass::Breite(const QString& text) {
  const qsizetype n = text.size();
  if (n == 0) return metrik_.horizontalAdvance(text);
  double summe = 0;
  char16_t vorher = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c >= kZeichen || !Zerlegbar(c)) return Ganz(text);
    summe += Zeichen(c);
    if (i > 0) summe += Paar(vorher, c);
    vorher = c;
  }
  return summe;
}

double Breitenmass::Breite_mit_Ueberhang(const QString& text) {
  const double breite = Breite(text);
  if (text.isEmpty()) return breite;
  const QChar letztes = text.back();
  // A negative right bearing is ink past the advance: -1.5 adds 1.5, while a positive bearing adds
  // nothing.
  const auto ueberhang = [&] { return std::max(0.0, -metrik_.rightBearing(letztes)); };
  if (letztes.unicode() >= kZeichen) return breite + ueberhang();
  double& u = ueberhang_[letztes.unicode()];
  if (std::isnan(u)) u = ueberhang();
  return breite + u;
}

}  // namespace kalmor::platform
