// Bandziel: the sink of a large raster picture. It keeps the primitives drawn
// on the picture and paints them when the picture is read (beenden) or when
// many have gathered, in horizontal bands of the image side by side, one
// thread a band. Every band paints, in their order, the primitives that can
// reach its rows, clipped to those rows: each pixel receives the same
// operations from the same painter code as from one painter over the whole
// image, so the picture is the same to the bit, raster operations included.
#pragma once

#include "painterziel.h"
#include "zeichenziel.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <vector>

namespace kalmor::platform {

class Bandziel final : public Zeichenziel {
public:
  // bild: the picture, which outlives this sink; it may be replaced between
  // calls of beenden(). baender: how many bands at most; 0 as many as the
  // machine has cores (up to 8).
  explicit Bandziel(QImage* bild, int baender = 0);
  ~Bandziel() override;

  // Paints every kept primitive; the picture is then complete.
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
    std::uint32_t stift;     // index into stifte_
    std::uint32_t fuellung;  // index into fuellungen_
    std::uint32_t erster;    // first point in punkte_, or the index into texte_
    std::uint32_t anzahl;    // points
    std::int32_t oben, unten;  // the rows the primitive can reach
    double radius;
  };
  struct Textzeile {
    Textauftrag auftrag;
    QFont schrift;
    Farbwert farbe;
  };

  // reichweite: how far beyond its points the primitive paints, besides its pen.
  void Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
           double reichweite, double radius = 0.0);
  void Male(PainterZiel& ziel, std::int32_t oben, std::int32_t unten) const;
  void Leeren();

  QImage* bild_;
  int baender_;
  std::vector<Auftrag> auftraege_;
  std::vector<QPointF> punkte_;
  std::vector<Stift> stifte_;
  std::vector<Fuellung> fuellungen_;
  std::vector<Textzeile> texte_;
};

}  // namespace kalmor::platform
