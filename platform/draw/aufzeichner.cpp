/*
 * Turns each drawing call into one entry at the end of eintraege_, so the log keeps call order.
 * neu() stamps kind and current page, and the caller fills in the fields its primitive has,
 * leaving the others at their defaults. Seitenwechsel adds no entry, so it must arrive before the
 * primitives of its page.
 */
#include "aufzeichner.h"

#include <algorithm>

namespace kalmor::platform {

// The reference holds only until the next append, which may move the vector's storage; callers
// fill it at once.
Eintrag& Aufzeichner::neu(Grundart art) {
  Eintrag& e = eintraege_.emplace_back();
  e.art = art;
  e.seite = seite_;
  return e;
}

// Returns copies in drawing order, which stay valid after leeren() or further drawing.
std::vector<Eintrag> Aufzeichner::nur(Grundart art) const {
  std::vector<Eintrag> r;
  std::copy_if(eintraege_.begin(), eintraege_.end(), std::back_inserter(r),
               [art](const Eintrag& e) { return e.art == art; });
  return r;
}

long Aufzeichner::anzahl(Grundart art) const {
  return static_cast<long>(std::count_if(eintraege_.begin(), eintraege_.end(),
                                         [art](const Eintrag& e) { return e.art == art; }));
}

void Aufzeichner::Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) {
  Eintrag& e = neu(Grundart::Linie);
  e.benutzer = {h.benutzer[0], h.benutzer[1]};
  e.geraet = {a, b};
  e.stift = s;
}

void Aufzeichner::Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) {
  Eintrag& e = neu(Grundart::Rechteck);
  e.benutzer = {h.benutzer[0], h.benutzer[1]};
  e.geraet = {r.topLeft(), r.bottomRight()};
  e.rechteck = r;
  e.stift = s;
  e.fuellung = f;
}

void Aufzeichner::Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) {
  Eintrag& e = neu(Grundart::Kreis);
  e.benutzer = {h.benutzer[0]};
  e.geraet = {m};
  e.radius_benutzer = h.radius;
  e.radius_geraet = r;
  e.stift = s;
  e.fuellung = f;
}

void Aufzeichner::Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) {
  Eintrag& e = neu(Grundart::Text);
  e.benutzer = {h.benutzer[0]};
  e.geraet = {t.bezug};
  e.text = t.text;
  e.schriftname = schrift.family();
  // Qt gives -1 here for a font sized in points.
  e.schriftpixel = schrift.pixelSize();
  e.fett = schrift.bold();
  e.kursiv = schrift.italic();
  e.unterstrichen = schrift.underline();
  e.winkel_grad = t.winkel_grad;
  e.ausrichtung = t.ausrichtung;
  e.textbreite = t.breite;
  e.grundlinie = t.grundlinie;
  e.farbe = farbe;
}

void Aufzeichner::Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s,
                          const Fuellung& f) {
  Eintrag& e = neu(Grundart::Polygon);
  // Only one user point is kept against all device points: a five-point polygon logs 1 and 5, so
  // the lists can't be paired by index.
  e.benutzer = {h.benutzer[0]};
  e.geraet.assign(punkte.begin(), punkte.end());
  e.stift = s;
  e.fuellung = f;
}

void Aufzeichner::Punkt(const Herkunft& h, QPointF p, const Stift& s) {
  Eintrag& e = neu(Grundart::Punkt);
  e.benutzer = {h.benutzer[0]};
  e.geraet = {p};
  e.stift = s;
  e.farbe = s.farbe;
}

void Aufzeichner::Loeschen(Farbwert hintergrund) {
  // Earlier entries stay in the log; only leeren() drops them.
  Eintrag& e = neu(Grundart::Loeschen);
  e.farbe = hintergrund;
}

void Aufzeichner::Verworfen(const Herkunft& h) {
  // Filed under Verworfen, so a dropped line is not counted by anzahl(Grundart::Linie); geraet
  // stays empty.
  Eintrag& e = neu(Grundart::Verworfen);
  e.verworfene_art = h.art;
  e.benutzer = {h.benutzer[0], h.benutzer[1]};
  e.radius_benutzer = h.radius;
}

}  // namespace kalmor::platform
