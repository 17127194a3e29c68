// Bandziel: the sink of a large raster picture. It keeps the primitives drawn
// on the picture in batches and paints each batch in horizontal bands of the
// image side by side, on worker threads, while the drawing code goes on with
// the next batch; beenden() waits for all of them, so the picture is complete
// whenever it is read. Every band paints, in their order, the primitives that
// can reach its rows, clipped to those rows: each pixel receives the same
// operations from the same painter code as from one painter over the whole
// image, so the picture is the same to the bit, raster operations included.
#pragma once

#include "painterziel.h"
#include "zeichenziel.h"

#include <QFont>
#include <QImage>

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kalmor::platform {

class Bandziel final : public Zeichenziel {
public:
  // bild: the picture, which outlives this sink; it may be replaced or read
  // after beenden(). maler: how many threads paint; 0 as many as the machine
  // has cores (up to 8).
  explicit Bandziel(QImage* bild, int maler = 0);
  ~Bandziel() override;

  // Paints every kept primitive and waits for the painters; the picture is
  // then complete. Rethrows what a painter threw.
  void beenden();

  void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override;
  void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) override;
  void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) override;
  void Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) override;
  void Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s,
               const Fuellung& f) override;
  void Punkt(const Herkunft& h, QPointF p, const Stift& s) override;
  void Loeschen(Farbwert hintergrund) override;

private:
  struct Auftrag {
    Grundart art;
    std::uint32_t stift;       // index into the batch's pens
    std::uint32_t fuellung;    // index into the batch's fills
    std::uint32_t erster;      // first point, or the index of the text
    std::uint32_t anzahl;      // points
    std::int32_t oben, unten;  // the rows the primitive can reach
    double radius;
  };
  struct Textzeile {
    Textauftrag auftrag;
    QFont schrift;
    Farbwert farbe;
  };
  // The primitives of one batch, in their order.
  struct Stapel {
    std::vector<Auftrag> auftraege;
    std::vector<QPointF> punkte;
    std::vector<Stift> stifte;
    std::vector<Fuellung> fuellungen;
    std::vector<Textzeile> texte;
    void Leeren();
    void Male(PainterZiel& ziel, std::int32_t oben, std::int32_t unten) const;
  };

  // reichweite: how far beyond its points the primitive paints, besides its pen.
  void Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
           double reichweite, double radius = 0.0);
  // Hands the batch being kept to the painters.
  void Abgeben();
  void Warte();

  QImage* bild_;
  int maler_;
  Stapel neu_;       // being kept
  Stapel laufend_;   // being painted
  std::atomic<int> naechstes_band_{0};
  std::mutex fehler_sperre_;
  std::exception_ptr fehler_;
  std::vector<std::jthread> laeufe_;  // last: joined before the batches go
};

}  // namespace kalmor::platform
