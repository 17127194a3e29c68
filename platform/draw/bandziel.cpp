#include "bandziel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <atomic>
#include <mutex>
#include <thread>

namespace kalmor::platform {

namespace {

// Kept primitives before they are painted: a few megabytes, and large enough
// that starting the bands costs little beside painting them.
constexpr std::size_t kHoechstzahl = 1 << 16;
// Fewer primitives are painted at once by the calling thread.
constexpr std::size_t kWenige = 256;
constexpr int kHoechste_Malerzahl = 8;
// Bands are handed out one by one, several to a painter, so that painters whose
// bands hold little drawing take more of them.
constexpr int kBaender_je_Maler = 4;
constexpr int kMindesthoehe_Band = 16;
// Beyond a pen's width, how far a primitive's pixels may reach (caps, joins).
constexpr double kZugabe = 2.0;

constexpr std::int32_t kGanzOben = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kGanzUnten = std::numeric_limits<std::int32_t>::max();

// Rows far outside the picture are far enough.
std::int32_t Zeile(double y) { return static_cast<std::int32_t>(std::clamp(y, -1e9, 1e9)); }

const Herkunft kKeineHerkunft{};

}  // namespace

Bandziel::Bandziel(QImage* bild, int maler)
    : bild_(bild),
      maler_(maler > 0 ? maler
                       : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kHoechste_Malerzahl)) {}

Bandziel::~Bandziel() {
  try {
    beenden();
  } catch (...) {
    // A picture that could not be painted is dropped with its sink.
  }
}

void Bandziel::Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
                   double reichweite, double radius) {
  Stapel& n = neu_;
  if (n.stifte.empty() || !(n.stifte.back() == s)) n.stifte.push_back(s);
  if (n.fuellungen.empty() || !(n.fuellungen.back() == f)) n.fuellungen.push_back(f);
  Auftrag a{art,
            static_cast<std::uint32_t>(n.stifte.size() - 1),
            static_cast<std::uint32_t>(n.fuellungen.size() - 1),
            static_cast<std::uint32_t>(n.punkte.size()),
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
  n.punkte.insert(n.punkte.end(), punkte.begin(), punkte.end());
  n.auftraege.push_back(a);
  if (n.auftraege.size() >= kHoechstzahl || n.punkte.size() >= 4 * kHoechstzahl) Abgeben();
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
  Stapel& n = neu_;
  if (n.stifte.empty()) n.stifte.emplace_back();
  if (n.fuellungen.empty()) n.fuellungen.emplace_back();
  n.texte.push_back({t, schrift, farbe});
  n.auftraege.push_back({Grundart::Text, 0, 0, static_cast<std::uint32_t>(n.texte.size() - 1), 0, kGanzOben,
                         kGanzUnten, 0.0});
  if (n.auftraege.size() >= kHoechstzahl) Abgeben();
}

void Bandziel::Polygon(const Herkunft&, std::span<const QPointF> punkte, const Stift& s, const Fuellung& f) {
  Neu(Grundart::Polygon, s, f, punkte, 0.0);
}

void Bandziel::Punkt(const Herkunft&, QPointF p, const Stift& s) {
  const QPointF q[1] = {p};
  Neu(Grundart::Punkt, s, Fuellung{}, q, 0.0);
}

void Bandziel::Loeschen(Farbwert hintergrund) {
  // The whole picture is filled: what is kept and not yet painted would be painted over.
  neu_.Leeren();
  Stift s;
  s.farbe = hintergrund;
  Neu(Grundart::Loeschen, s, Fuellung{}, {}, 0.0);
}

void Bandziel::Stapel::Leeren() {
  auftraege.clear();
  punkte.clear();
  stifte.clear();
  fuellungen.clear();
  texte.clear();
}

void Bandziel::Stapel::Male(PainterZiel& ziel, std::int32_t oben, std::int32_t unten) const {
  for (const Auftrag& a : auftraege) {
    if (a.unten < oben || a.oben > unten) continue;
    const Stift& s = stifte[a.stift];
    const Fuellung& f = fuellungen[a.fuellung];
    const QPointF* p = punkte.data() + a.erster;
    switch (a.art) {
      case Grundart::Linie: ziel.Linie(kKeineHerkunft, p[0], p[1], s); break;
      case Grundart::Rechteck: ziel.Rechteck(kKeineHerkunft, QRectF(p[0], p[1]), s, f); break;
      case Grundart::Kreis: ziel.Kreis(kKeineHerkunft, p[0], a.radius, s, f); break;
      case Grundart::Text: {
        const Textzeile& t = texte[a.erster];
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

void Bandziel::Warte() {
  laeufe_.clear();  // joins
  if (fehler_) std::rethrow_exception(std::exchange(fehler_, nullptr));
}

void Bandziel::Abgeben() {
  Warte();
  if (neu_.auftraege.empty()) return;
  std::swap(neu_, laufend_);
  neu_.Leeren();
  const int hoehe = bild_->height();
  const int baender = std::min(maler_ * kBaender_je_Maler, hoehe / kMindesthoehe_Band);
  // Fonts are not shared between painters of several threads: a batch with texts
  // is painted by the calling thread, as is a small one.
  if (maler_ <= 1 || baender <= 1 || laufend_.auftraege.size() < kWenige || !laufend_.texte.empty()) {
    PainterZiel ziel(bild_, true);
    laufend_.Male(ziel, kGanzOben, kGanzUnten);
    ziel.beenden();
    laufend_.Leeren();
    return;
  }
  // Each band paints through an image of its own over the same pixels, so that the
  // painters stay apart; the clip keeps each to its rows.
  uchar* daten = bild_->bits();
  const int breite = bild_->width();
  const qsizetype zeilenlaenge = bild_->bytesPerLine();
  const QImage::Format format = bild_->format();
  naechstes_band_ = 0;
  const auto maler = [=, this] {
    try {
      for (int i = naechstes_band_++; i < baender; i = naechstes_band_++) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(hoehe) * i / baender);
        const int y1 = static_cast<int>(static_cast<std::int64_t>(hoehe) * (i + 1) / baender);
        QImage ansicht(daten, breite, hoehe, zeilenlaenge, format);
        PainterZiel ziel(&ansicht, true);
        ziel.Beschnitt(QRect(0, y0, breite, y1 - y0));
        laufend_.Male(ziel, y0, y1 - 1);
        ziel.beenden();
      }
    } catch (...) {
      const std::lock_guard lock(fehler_sperre_);
      if (!fehler_) fehler_ = std::current_exception();
    }
  };
  laeufe_.reserve(static_cast<std::size_t>(maler_));
  for (int i = 0; i < maler_; ++i) laeufe_.emplace_back(maler);
}

void Bandziel::beenden() {
  Abgeben();
  Warte();
}

}  // namespace kalmor::platform
