#include "bandziel.h"

#include "malerzahl.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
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
// One band per painter, of equal size across the batch's box: every band strokes
// each primitive that reaches it in full, clipping only its pixels, so a primitive
// that crosses bands costs once per band. More or thinner bands paint the same
// primitives more often.
constexpr int kMindestbreite_Band = 16;
// Beyond a pen's width, how far a primitive's pixels may reach (caps, joins).
constexpr double kZugabe = 2.0;

constexpr std::int32_t kGanzOben = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kGanzUnten = std::numeric_limits<std::int32_t>::max();

// Rows and columns far outside the picture are far enough.
std::int32_t Stelle(double v) { return static_cast<std::int32_t>(std::clamp(v, -1e9, 1e9)); }

const Herkunft kKeineHerkunft{};

std::mutex malfehler_sperre;
std::function<void(const QString&)> malfehlermeldung;

// The program's message for a failure, from the event loop: the failure may come
// from a paint event or a destructor, where no message box belongs.
void Malfehler_melden(const QString& text) {
  const auto melde = [text] {
    std::function<void(const QString&)> meldung;
    {
      const std::lock_guard lock(malfehler_sperre);
      meldung = malfehlermeldung;
    }
    if (meldung)
      meldung(text);
    else
      std::fprintf(stderr, "kalmor: %s\n", text.toUtf8().constData());
  };
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, melde, Qt::QueuedConnection);
  else
    melde();
}

std::unique_ptr<Zeichenziel> Painter_fuer_Band(QImage& ansicht, const QRect& band) {
  auto ziel = std::make_unique<PainterZiel>(&ansicht, true);
  if (band != ansicht.rect()) ziel->Beschnitt(band);
  return ziel;
}

}  // namespace

void Setze_Malfehlermeldung(std::function<void(const QString&)> meldung) {
  const std::lock_guard lock(malfehler_sperre);
  malfehlermeldung = std::move(meldung);
}

Bandziel::Bandziel(QImage* bild, int maler, Meldung meldung, Bandmaler bandmaler)
    : bild_(bild),
      maler_(maler > 0 ? maler : Malerzahl()),
      meldung_(meldung ? std::move(meldung) : Meldung(Malfehler_melden)),
      bandmaler_(bandmaler ? std::move(bandmaler) : Bandmaler(Painter_fuer_Band)) {}

Bandziel::~Bandziel() {
  try {
    beenden();
  } catch (...) {
    // beenden() tells its failures and throws nothing; a destructor never lets one out.
  }
}

void Bandziel::Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
                   double reichweite, double radius) {
  Stapel& n = neu_;
  if (n.stifte.empty() || !(n.stifte.back() == s)) n.stifte.push_back(s);
  if (n.fuellungen.empty() || !(n.fuellungen.back() == f)) n.fuellungen.push_back(f);
  n.umkehrend = n.umkehrend || s.modus != vbCopyPen;
  Auftrag a{art,
            static_cast<std::uint32_t>(n.stifte.size() - 1),
            static_cast<std::uint32_t>(n.fuellungen.size() - 1),
            static_cast<std::uint32_t>(n.punkte.size()),
            static_cast<std::uint32_t>(punkte.size()),
            kGanzOben,
            kGanzUnten,
            kGanzOben,
            kGanzUnten,
            radius};
  // The box around the points in one pass: this runs for every primitive drawn.
  const double zugabe = reichweite + s.breite + kZugabe;
  bool endlich = std::isfinite(zugabe);
  double links = std::numeric_limits<double>::infinity(), rechts = -links, oben = links, unten = -links;
  for (const QPointF& p : punkte) {
    endlich = endlich && std::isfinite(p.x()) && std::isfinite(p.y());
    links = std::min(links, p.x());
    rechts = std::max(rechts, p.x());
    oben = std::min(oben, p.y());
    unten = std::max(unten, p.y());
  }
  if (!punkte.empty() && endlich) {
    a.oben = Stelle(std::floor(oben - zugabe));
    a.unten = Stelle(std::ceil(unten + zugabe));
    a.links = Stelle(std::floor(links - zugabe));
    a.rechts = Stelle(std::ceil(rechts + zugabe));
  }
  n.punkte.insert(n.punkte.end(), punkte.begin(), punkte.end());
  n.Neu(a);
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
  n.Neu({Grundart::Text, 0, 0, static_cast<std::uint32_t>(n.texte.size() - 1), 0, kGanzOben, kGanzUnten, kGanzOben,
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
  umkehrend = false;
  oben = links = kNirgends;
  unten = rechts = -kNirgends;
}

void Bandziel::Stapel::Neu(const Auftrag& a) {
  auftraege.push_back(a);
  oben = std::min(oben, a.oben);
  unten = std::max(unten, a.unten);
  links = std::min(links, a.links);
  rechts = std::max(rechts, a.rechts);
}

void Bandziel::Stapel::Male(Zeichenziel& ziel, const QRect& band) const {
  const std::int32_t oben = band.top(), unten = band.bottom(), links = band.left(), rechts = band.right();
  for (const Auftrag& a : auftraege) {
    if (a.unten < oben || a.oben > unten || a.rechts < links || a.links > rechts) continue;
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

void Bandziel::Male(const QRect& band) const {
  // An image of its own over the same pixels for every band, so that painters stay apart.
  QImage ansicht(pixel_.daten, pixel_.breite, pixel_.hoehe, pixel_.zeilenlaenge, pixel_.format);
  const std::unique_ptr<Zeichenziel> ziel = bandmaler_(ansicht, band);
  laufend_.Male(*ziel, band);
}

void Bandziel::Male_hier(const QRect& band) {
  try {
    Male(band);
  } catch (...) {
    if (!fehler_) fehler_ = std::current_exception();
  }
}

void Bandziel::Warte() {
  laeufe_.clear();  // joins
  // The calling thread paints what the painters could not, from the pixels the band
  // had where painting it twice would invert or XOR it back.
  const qsizetype pixelbytes = QImage::toPixelFormat(pixel_.format).bitsPerPixel() / 8;
  for (const Fehlband& f : std::exchange(fehlbaender_, {})) {
    if (!f.vorher.isNull()) {
      for (int y = 0; y < f.vorher.height(); ++y)
        std::memcpy(pixel_.daten + (f.band.top() + y) * pixel_.zeilenlaenge + f.band.left() * pixelbytes,
                    f.vorher.constScanLine(y), static_cast<std::size_t>(f.band.width() * pixelbytes));
    }
    Male_hier(f.band);
  }
}

void Bandziel::Melde() {
  if (!fehler_) return;
  QString was = QStringLiteral("unbekannte Ausnahme");
  try {
    std::rethrow_exception(std::exchange(fehler_, nullptr));
  } catch (const std::exception& e) {
    was = QString::fromUtf8(e.what());
  } catch (...) {
  }
  try {
    meldung_(QStringLiteral("Ein Teil der Zeichnung konnte nicht gemalt werden (%1).\n"
                            "Die Bearbeitung wird fortgesetzt; Ihre Daten bleiben erhalten.")
                 .arg(was));
  } catch (...) {
    // Telling failed as well: the picture still goes on.
  }
}

namespace {

// Where `anzahl` equal pieces of `laenge` pixels begin, and their end: piece i is
// [schnitte[i], schnitte[i + 1]).
std::vector<int> Gleiche_Schnitte(int laenge, int anzahl) {
  std::vector<int> schnitte;
  for (int i = 0; i <= anzahl; ++i) schnitte.push_back(static_cast<int>(std::int64_t{laenge} * i / anzahl));
  return schnitte;
}

// The piece that holds pixel x (0 .. laenge - 1).
int Stueck(const std::vector<int>& schnitte, std::int64_t x) {
  int i = 0;
  while (x >= schnitte[static_cast<std::size_t>(i) + 1]) ++i;
  return i;
}

}  // namespace

std::vector<QRect> Bandziel::Baender() const {
  const Stapel& s = laufend_;
  // The pixels the batch can reach; none for an empty batch or one wholly beside the picture.
  const QRect flaeche(QPoint(std::max(s.links, 0), std::max(s.oben, 0)),
                      QPoint(std::min(s.rechts, pixel_.breite - 1), std::min(s.unten, pixel_.hoehe - 1)));
  if (!flaeche.isValid()) return {};
  // Strips across the area or down it, one per painter: a primitive is stroked once by
  // every strip it reaches, so the way where the batch's primitives make the fewest
  // strokes is taken. A strip of the picture goes into pieces of the strip, and long
  // primitives are not cut along their length.
  struct Weise {
    bool spalten;  // strips side by side (cut across the width)
    std::vector<int> schnitte;
    std::int64_t striche = 0;
  };
  std::vector<Weise> weisen;
  for (const bool spalten : {true, false}) {
    const int laenge = spalten ? flaeche.width() : flaeche.height();
    const int anzahl = std::min(maler_, laenge / kMindestbreite_Band);
    if (anzahl > 1) weisen.push_back({spalten, Gleiche_Schnitte(laenge, anzahl)});
  }
  if (weisen.empty()) return {flaeche};
  // Only a way that gives every painter a strip: a short side may give fewer.
  const std::size_t meiste = std::max(weisen.front().schnitte.size(), weisen.back().schnitte.size());
  std::erase_if(weisen, [&](const Weise& w) { return w.schnitte.size() < meiste; });
  // Counted only where there is a choice: this runs on the drawing thread for every batch.
  if (weisen.size() > 1) {
    for (Weise& w : weisen) {
      const std::int64_t anfang = w.spalten ? flaeche.left() : flaeche.top();
      const std::int64_t ende = w.spalten ? flaeche.right() : flaeche.bottom();
      for (const Auftrag& a : s.auftraege) {
        const std::int64_t von = std::max<std::int64_t>(w.spalten ? a.links : a.oben, anfang);
        const std::int64_t bis = std::min<std::int64_t>(w.spalten ? a.rechts : a.unten, ende);
        if (von <= bis) w.striche += Stueck(w.schnitte, bis - anfang) - Stueck(w.schnitte, von - anfang) + 1;
      }
    }
  }
  const Weise& beste = *std::min_element(weisen.begin(), weisen.end(),
                                         [](const Weise& x, const Weise& y) { return x.striche < y.striche; });
  std::vector<QRect> baender;
  for (std::size_t i = 0; i + 1 < beste.schnitte.size(); ++i) {
    const int a = beste.schnitte[i], b = beste.schnitte[i + 1];
    baender.push_back(beste.spalten ? QRect(flaeche.left() + a, flaeche.top(), b - a, flaeche.height())
                                    : QRect(flaeche.left(), flaeche.top() + a, flaeche.width(), b - a));
  }
  return baender;
}

void Bandziel::Abgeben() {
  Warte();
  if (neu_.auftraege.empty()) return;
  std::swap(neu_, laufend_);
  neu_.Leeren();
  pixel_ = {bild_->bits(), bild_->width(), bild_->height(), bild_->bytesPerLine(), bild_->format()};
  // Fonts are not shared between painters of several threads: a batch with texts
  // is painted by the calling thread, as is a small one.
  bool hier = maler_ <= 1 || laufend_.auftraege.size() < kWenige || !laufend_.texte.empty();
  if (!hier) {
    try {
      baender_ = Baender();
      fehlbaender_.reserve(baender_.size());
      laeufe_.reserve(baender_.size());
    } catch (...) {
      hier = true;  // no room to keep the bands or the painters' failures
    }
  }
  // Nothing of the batch reaches the picture.
  if (!hier && baender_.empty()) {
    laufend_.Leeren();
    return;
  }
  if (hier || baender_.size() <= 1) {
    Male_hier(bild_->rect());
    laufend_.Leeren();
    return;
  }
  naechstes_band_ = 0;
  const auto maler = [this] {
    const int baender = static_cast<int>(baender_.size());
    for (int i = naechstes_band_++; i < baender; i = naechstes_band_++) {
      const QRect& band = baender_[static_cast<std::size_t>(i)];
      Fehlband f{band, {}};
      try {
        if (laufend_.umkehrend) {
          f.vorher = QImage(pixel_.daten, pixel_.breite, pixel_.hoehe, pixel_.zeilenlaenge, pixel_.format).copy(band);
          if (f.vorher.isNull()) throw std::bad_alloc();  // nothing painted yet
        }
        Male(band);
      } catch (...) {
        const std::lock_guard lock(fehler_sperre_);
        fehlbaender_.push_back(std::move(f));  // reserved: does not allocate
      }
    }
  };
  for (std::size_t i = 0; i < baender_.size(); ++i) {
    try {
      laeufe_.emplace_back(maler);
    } catch (...) {
      // No more threads to be had: the calling thread paints what is left.
      maler();
      break;
    }
  }
}

void Bandziel::beenden() {
  Abgeben();
  Warte();
  Melde();
}

}  // namespace kalmor::platform
