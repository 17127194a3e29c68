// Aufzeichner: a sink that logs every primitive a layer draws (kind, user and
// device coordinates, pen, fill, text, angle, alignment, page), so tests can
// check what was drawn without reading pixels. Attach it beside the real
// device with Zeichenflaeche::Mitschneiden, or tee two sinks with Abzweig.
#pragma once

#include "zeichenziel.h"

#include <QString>

#include <vector>

namespace kalmor::platform {

struct Eintrag {
  Grundart art = Grundart::Linie;
  Grundart verworfene_art = Grundart::Linie;  // for Verworfen: what was dropped
  std::vector<QPointF> benutzer;  // user units
  std::vector<QPointF> geraet;    // device pixels
  double radius_benutzer = 0, radius_geraet = 0;
  QRectF rechteck;
  Stift stift;
  Fuellung fuellung;
  QString text;
  QString schriftname;
  int schriftpixel = 0;
  bool fett = false, kursiv = false, unterstrichen = false;
  double winkel_grad = 0;
  unsigned ausrichtung = 0;
  double textbreite = 0;
  QPointF grundlinie;  // start of the baseline relative to the reference point, unrotated
  Farbwert farbe = 0;  // text, point or clearing colour
  int seite = 1;
};

class Aufzeichner final : public Zeichenziel {
public:
  const std::vector<Eintrag>& eintraege() const { return eintraege_; }
  std::vector<Eintrag> nur(Grundart art) const;
  long anzahl(Grundart art) const;
  void leeren() { eintraege_.clear(); seite_ = 1; }
  int seite() const { return seite_; }

  void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override;
  void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) override;
  void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) override;
  void Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) override;
  void Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s,
               const Fuellung& f) override;
  void Punkt(const Herkunft& h, QPointF p, const Stift& s) override;
  void Loeschen(Farbwert hintergrund) override;
  void Verworfen(const Herkunft& h) override;
  void Seitenwechsel(int seite) override { seite_ = seite; }

private:
  Eintrag& neu(Grundart art);
  std::vector<Eintrag> eintraege_;
  int seite_ = 1;
};

// Sends every primitive to two sinks in turn.
class Abzweig final : public Zeichenziel {
public:
  Abzweig(Zeichenziel& erstes, Zeichenziel& zweites) : a_(erstes), b_(zweites) {}
  void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override {
    a_.Linie(h, a, b, s); b_.Linie(h, a, b, s);
  }
  void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) override {
    a_.Rechteck(h, r, s, f); b_.Rechteck(h, r, s, f);
  }
  void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) override {
    a_.Kreis(h, m, r, s, f); b_.Kreis(h, m, r, s, f);
  }
  void Text(const Herkunft& h, const Textauftrag& t, const QFont& f, Farbwert c) override {
    a_.Text(h, t, f, c); b_.Text(h, t, f, c);
  }
  void Polygon(const Herkunft& h, std::span<const QPointF> p, const Stift& s, const Fuellung& f) override {
    a_.Polygon(h, p, s, f); b_.Polygon(h, p, s, f);
  }
  void Punkt(const Herkunft& h, QPointF p, const Stift& s) override { a_.Punkt(h, p, s); b_.Punkt(h, p, s); }
  void Loeschen(Farbwert c) override { a_.Loeschen(c); b_.Loeschen(c); }
  void Verworfen(const Herkunft& h) override { a_.Verworfen(h); b_.Verworfen(h); }
  void Seitenwechsel(int s) override { a_.Seitenwechsel(s); b_.Seitenwechsel(s); }

private:
  Zeichenziel& a_;
  Zeichenziel& b_;
};

}  // namespace kalmor::platform
