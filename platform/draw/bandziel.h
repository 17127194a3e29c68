// Bandziel: the sink of a large raster picture. It keeps the primitives drawn
// on the picture in batches and paints each batch in bands of the image side by
// side, on worker threads, while the drawing code goes on with the next batch;
// beenden() waits for all of them, so the picture is complete whenever it is read.
// Every band paints, in their order, the primitives that can reach its pixels,
// clipped to the band: each pixel receives the same operations from the same
// painter code as from one painter over the whole image, so the picture is the
// same to the bit, raster operations included.
//
// The bands share out the batch's own area, not the picture's: the drawing code
// draws a network row by row, so a batch lies in a strip of the picture, and bands
// across the strip give every painter as much of it. A primitive that crosses a
// band's edge is stroked by both bands, so the area is cut across or down, whichever
// way the batch's primitives cross fewer cuts.
//
// A band whose painter fails is painted again by the calling thread (from the
// pixels it had, where the batch inverts or XORs); what fails there too is told
// once, at the next completion, and the picture goes on. Nothing is thrown.
#pragma once

#include "painterziel.h"
#include "zeichenziel.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kalmor::platform {

// Where pictures tell a failure that the calling thread could not make good: the
// program's message, set while the program runs and cleared as it goes; without one
// the text goes to stderr. The message comes from the event loop, never from inside a paint,
// an event handler or a destructor.
void Setze_Malfehlermeldung(std::function<void(const QString&)> meldung);

class Bandziel final : public Zeichenziel {
public:
  // Paints primitives into the picture (a view of its pixels), only inside the
  // rows of the band; the default is a PainterZiel. Tests hand in one that fails.
  using Bandmaler = std::function<std::unique_ptr<Zeichenziel>(QImage& ansicht, const QRect& band)>;
  using Meldung = std::function<void(const QString&)>;

  // bild: the picture, which outlives this sink; it may be replaced or read
  // after beenden(). maler: how many threads paint; 0 as many as this process
  // may use CPUs (Malerzahl). meldung: where a failure goes; by default through
  // the program's message (Setze_Malfehlermeldung).
  explicit Bandziel(QImage* bild, int maler = 0, Meldung meldung = {}, Bandmaler bandmaler = {});
  ~Bandziel() override;

  // Paints every kept primitive and waits for the painters; the picture is
  // then complete, but for bands that could not be painted at all, which are
  // told once.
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
  // Beyond every row and column a batch's box can have (rows and columns are clamped to ±1e9).
  static constexpr std::int32_t kNirgends = 2'000'000'000;
  struct Auftrag {
    Grundart art;
    std::uint32_t stift;       // index into the batch's pens
    std::uint32_t fuellung;    // index into the batch's fills
    std::uint32_t erster;      // first point, or the index of the text
    std::uint32_t anzahl;      // points
    std::int32_t oben, unten;    // the rows the primitive can reach
    std::int32_t links, rechts;  // and the columns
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
    bool umkehrend = false;  // has primitives that invert or XOR what lies below
    // What all its primitives can reach: the smallest rectangle around them.
    std::int32_t oben = kNirgends, unten = -kNirgends, links = kNirgends, rechts = -kNirgends;
    void Leeren();
    void Neu(const Auftrag& a);
    void Male(Zeichenziel& ziel, const QRect& band) const;
  };
  // The pixels of the picture, as the painters of a batch share them.
  struct Pixel {
    uchar* daten = nullptr;
    int breite = 0, hoehe = 0;
    qsizetype zeilenlaenge = 0;
    QImage::Format format = QImage::Format_Invalid;
  };
  // A band a painter could not paint, with its pixels from before when the batch
  // would not paint the same again over what it painted.
  struct Fehlband {
    QRect band;
    QImage vorher;
  };

  // reichweite: how far beyond its points the primitive paints, besides its pen.
  void Neu(Grundart art, const Stift& s, const Fuellung& f, std::span<const QPointF> punkte,
           double reichweite, double radius = 0.0);
  // Hands the batch being kept to the painters.
  void Abgeben();
  // Where the batch being painted is painted: the bands (one per painter) over the
  // part of the picture it can reach, cut the way its primitives cross fewer cuts.
  std::vector<QRect> Baender() const;
  // Waits for the painters and paints again what they could not.
  void Warte();
  // Paints the batch being painted into one band; throws what the painting threw.
  void Male(const QRect& band) const;
  // Paints on the calling thread; a failure is kept to be told.
  void Male_hier(const QRect& band);
  void Melde();

  QImage* bild_;
  int maler_;
  Meldung meldung_;
  Bandmaler bandmaler_;
  Pixel pixel_;
  Stapel neu_;       // being kept
  Stapel laufend_;   // being painted
  std::vector<QRect> baender_;  // of the batch being painted
  std::atomic<int> naechstes_band_{0};
  std::mutex fehler_sperre_;
  std::vector<Fehlband> fehlbaender_;  // under fehler_sperre_ while the painters run
  std::exception_ptr fehler_;          // the first failure not told yet
  std::vector<std::jthread> laeufe_;   // last: joined before the batches go
};

}  // namespace kalmor::platform
