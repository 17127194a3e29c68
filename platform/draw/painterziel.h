// PainterZiel: the sink that paints primitives with a QPainter on any paint
// device (a QImage, a PDF writer, a printer). The painter stays open between
// primitives and pens are set only when they change, so the layer costs
// little over direct QPainter calls. Antialiasing is off on raster devices so
// that every pixel is exact and invert/XOR drawing undoes itself.
#pragma once

#include "zeichenziel.h"

#include <QPainter>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class QPaintDevice;

namespace kalmor::platform {

class PainterZiel final : public Zeichenziel {
public:
  // raster: the device is a raster image (raster operations, no antialiasing).
  PainterZiel(QPaintDevice* geraet, bool raster);
  ~PainterZiel() override;

  // Ends the painter so the device can be read or ended; the next primitive
  // starts it again.
  void beenden();
  // The painter, started; for device code that must paint beside the layers.
  QPainter& painter();
  // Paints only inside these device pixels from the next start of the painter on.
  void Beschnitt(const QRect& r) { beschnitt_ = r; }

  void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override;
  void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) override;
  void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) override;
  void Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) override;
  void Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s,
               const Fuellung& f) override;
  void Punkt(const Herkunft& h, QPointF p, const Stift& s) override;
  void Loeschen(Farbwert hintergrund) override;

private:
  // The last few pens or fills and what Qt made of them: a network alternates a few
  // pens primitive by primitive, and a QPen built anew each time costs more than a
  // short line, and painters on several threads contend for Qt's shared null brush.
  template <class Art, class Qt_Art>
  class Vorrat {
  public:
    template <class Umwandeln>
    const Qt_Art& Hole(const Art& art, Umwandeln umwandeln) {
      for (const auto& [gehabt, qt] : eintraege_)
        if (gehabt == art) return qt;
      if (eintraege_.size() < kPlaetze) return eintraege_.emplace_back(art, umwandeln(art)).second;
      auto& platz = eintraege_[std::exchange(naechster_, (naechster_ + 1) % kPlaetze)];
      platz = {art, umwandeln(art)};
      return platz.second;
    }

  private:
    static constexpr std::size_t kPlaetze = 8;
    std::vector<std::pair<Art, Qt_Art>> eintraege_;
    std::size_t naechster_ = 0;  // replaced next, once all places are taken
  };

  void setzeStift(const Stift& s);
  void setzeFuellung(const Fuellung& f);
  void setzeModus(int modus);

  QPaintDevice* geraet_;
  bool raster_;
  std::optional<QPainter> painter_;
  std::optional<QRect> beschnitt_;
  std::optional<Stift> stift_;
  std::optional<Fuellung> fuellung_;
  Vorrat<Stift, QPen> qt_stifte_;
  Vorrat<Fuellung, QBrush> qt_fuellungen_;
  int modus_ = 13;
};

// Converts the pen of a primitive to a QPen (also for direct comparisons).
QPen QtStift(const Stift& s);

}  // namespace kalmor::platform
