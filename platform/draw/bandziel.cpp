#include "bandziel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace kalmor::platform {

namespace {

// Kept primitives before they are painted: a few megabytes, and large enough
// that starting the bands costs little beside painting them.
constexpr std::size_t kHoechstzahl = 1 << 16;
// Fewer primitives are painted at once by the calling thread.
constexpr std::size_t kWenige = 256;
constexpr int kHoechste_Bandzahl = 8;
constexpr int kMindesthoehe_Band = 64;
// Beyond a pen's width, how far a primitive's pixels may reach (caps, joins).
constexpr double kZugabe = 2.0;

constexpr std::int32_t kGanzOben = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kGanzUnten = std::numeric_limits<std::int32_t>::max();

// Rows far outside the picture are far enough.
std::int32_t Zeile(double y) { return static_cast<std::int32_t>(std::clamp(y, -1e9, 1e9)); }

const Herkunft kKeineHerkunft{};

}  // namespace

Bandziel::Bandziel(QImage* bild, int baender)
    : bild_(bild),
      baender_(baender > 0 ? baender
                           : std::min(static_cast<int>(std::thread::hardware_concurrency()), kHoechste_Bandzahl)) {}

Bandziel::~Bandziel() { beenden(); }

void Bandziel::Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
                   double reichweite, double radius) {
  if (stifte_.empty() || !(stifte_.back() == s)) stifte_.push_back(s);
  if (fuellungen_.empty() || !(fuellungen_.back() == f)) fuellungen_.push_back(f);
  Auftrag a{art,
            static_cast<std::uint32_t>(stifte_.size() - 1),
            static_cast<std::uint32_t>(fuellungen_.size() - 1),
            static_cast<std::uint32_t>(punkte_.size()),
            static_cast<std::uint32_t>(punkte.size()),
            kGanzOben,
            kGanzUnten,
            radius};
  const auto [oben, unten] = std::minmax_element(punkte.begin(), punkte.end(),
                                                 [](const QPointF& p, const QPointF& q) { return p.y() < q.y(); });
  const double zugabe = reichweite + s.breite + kZugabe;
  const bool endlich = std::all_of(punkte.begin(), punkte.end(), [](const QPointF& p) {
    return std::isfinite(p.y());
  }) && std::isfinite(zugabe);
  if (!punkte.empty() && endlich) {
    a.oben = Zeile(std::floor(oben->y() - zugabe));
    a.unten = Zeile(std::ceil(unten->y() + zugabe));
  }
  punkte_.insert(punkte_.end(), punkte.begin(), punkte.end());
  auftraege_.push_back(a);
  if (auftraege_.size() >= kHoechstzahl || punkte_.size() >= 4 * kHoechstzahl) beenden();
}

void Bandziel::Linie(const Herkunft&, QPointF a, QPointF b, const Stift& s) {
  const QPointF p[2] = {a, b};
  Neu(Grundart::Linie, s, Fuellung{}, p, 0.0);
}

void Bandziel::Rechteck(const Herkunft&, const QRectF& r, const Stift& s, const Fuellung& f) {
  const QPointF p[2] = {r.topLeft(), r.bottomRight()};
  Neu(Grundart::Rechteck, s, f, p, 0.0);
}

void Bandziel::Kreis(const Herkunft&, QPointF m, double r, const Stift& s, const Fuellung& f) {
  const QPointF p[1] = {m};
  Neu(Grundart::Kreis, s, f, p, std::abs(r), r);
}

void Bandziel::Text(const Herkunft&, const Textauftrag& t, const QFont& schrift, Farbwert farbe) {
  if (stifte_.empty()) stifte_.emplace_back();
  if (fuellungen_.empty()) fuellungen_.emplace_back();
  texte_.push_back({t, schrift, farbe});
  auftraege_.push_back({Grundart::Text, 0, 0, static_cast<std::uint32_t>(texte_.size() - 1), 0, kGanzOben,
                        kGanzUnten, 0.0});
  if (auftraege_.size() >= kHoechstzahl) beenden();
}

void Bandziel::Polygon(const Herkunft&, std::span<const QPointF> punkte, const Stift& s, const Fuellung& f) {
  Neu(Grundart::Polygon, s, f, punkte, 0.0);
}

void Bandziel::Punkt(const Herkunft&, QPointF p, const Stift& s) {
  const QPointF q[1] = {p};
  Neu(Grundart::Punkt, s, Fuellung{}, q, 0.0);
}

void Bandziel::Loeschen(Farbwert hintergrund) {
  // The whole picture is filled: what was kept before would be painted over.
  Leeren();
  Stift s;
  s.farbe = hintergrund;
  Neu(Grundart::Loeschen, s, Fuellung{}, {}, 0.0);
}

void Bandziel::Leeren() {
  auftraege_.clear();
  punkte_.clear();
  stifte_.clear();
  fuellungen_.clear();
  texte_.clear();
}

void Bandziel::Male(PainterZiel& ziel, std::int32_t oben, std::int32_t unten) const {
  for (const Auftrag& a : auftraege_) {
    if (a.unten < oben || a.oben > unten) continue;
    const Stift& s = stifte_[a.stift];
    const Fuellung& f = fuellungen_[a.fuellung];
    const QPointF* p = punkte_.data() + a.erster;
    switch (a.art) {
      case Grundart::Linie: ziel.Linie(kKeineHerkunft, p[0], p[1], s); break;
      case Grundart::Rechteck: ziel.Rechteck(kKeineHerkunft, QRectF(p[0], p[1]), s, f); break;
      case Grundart::Kreis: ziel.Kreis(kKeineHerkunft, p[0], a.radius, s, f); break;
      case Grundart::Text: {
        const Textzeile& t = texte_[a.erster];
        ziel.Text(kKeineHerkunft, t.auftrag, t.schrift, t.farbe);
        break;
      }
      case Grundart::Polygon: ziel.Polygon(kKeineHerkunft, std::span(p, a.anzahl), s, f); break;
      case Grundart::Punkt: ziel.Punkt(kKeineHerkunft, p[0], s); break;
      case Grundart::Loeschen: ziel.Loeschen(s.farbe); break;
      case Grundart::Verworfen: break;
    }
  }
}

void Bandziel::beenden() {
  if (auftraege_.empty()) return;
  const int hoehe = bild_->height();
  int baender = std::min(baender_, hoehe / kMindesthoehe_Band);
  // Fonts are not shared between painters of several threads: a batch with texts
  // is painted by one.
  if (auftraege_.size() < kWenige || !texte_.empty()) baender = 1;
  if (baender <= 1) {
    PainterZiel ziel(bild_, true);
    Male(ziel, kGanzOben, kGanzUnten);
    ziel.beenden();
    Leeren();
    return;
  }
  // Each band paints through an image of its own over the same pixels, so that the
  // painters stay apart; the clip keeps each to its rows.
  uchar* daten = bild_->bits();
  const int breite = bild_->width();
  const qsizetype zeilenlaenge = bild_->bytesPerLine();
  const QImage::Format format = bild_->format();
  const auto band = [&](int i) {
    const int y0 = static_cast<int>(static_cast<std::int64_t>(hoehe) * i / baender);
    const int y1 = static_cast<int>(static_cast<std::int64_t>(hoehe) * (i + 1) / baender);
    QImage ansicht(daten, breite, hoehe, zeilenlaenge, format);
    PainterZiel ziel(&ansicht, true);
    ziel.Beschnitt(QRect(0, y0, breite, y1 - y0));
    Male(ziel, y0, y1 - 1);
    ziel.beenden();
  };
  {
    std::vector<std::jthread> helfer;
    helfer.reserve(static_cast<std::size_t>(baender - 1));
    for (int i = 1; i < baender; ++i) helfer.emplace_back(band, i);
    band(0);
  }
  Leeren();
}

}  // namespace kalmor::platform
