#include "kalmor/ausdehnung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kalmor/core.h"
#include "kalmor/drucker.h"
#include "kalmor/geometrie.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"

namespace kalmor {

namespace {

constexpr double kStart = 9.99E20;          // start of every minimum; the maxima start at its negative
constexpr double kRand = 0.01;              // world metres added on every side
constexpr double kMindestgroesse = 5.0;     // world metres: the smallest extent on either axis
constexpr double kHoehe_je_Zeichenhoehe = 1.68;  // text box height per character height
constexpr double kPi = 6.28318530717959 / 2;     // as the layers draw with it
constexpr double kRho_gon = 200 / kPi;           // gon per radian
constexpr int kEllipsenschritte = 50;            // half-turn of an ellipse in 50 steps (51 samples)
constexpr std::int32_t kOrientierungsrichtung = 10;  // Linie_Strecke of an orientation direction
// Coordinates beyond this are no place on earth; holding the extent inside
// keeps every span finite, so a scale or a sheet count is never NaN.
constexpr double kGroesste_Koordinate = 1e300;

double Begrenze(double x) {
    if (std::isnan(x)) return 0;
    return std::clamp(x, -kGroesste_Koordinate, kGroesste_Koordinate);
}

}  // namespace

// One run of the extent over the current part at the current scale.
struct Ausdehnungslauf {
    Core& core;
    Ausdehnungsvorrat& v;
    const Einstellungen& e;
    const Objektauswahl& o;
    Ausdehnung& a;
    double& minR;
    double& minH;
    bool drucker;
    double f;
    bool f_gueltig;

    Ausdehnungslauf(Core& c, Ausdehnungsvorrat& vorrat)
        : core(c),
          v(vorrat),
          e(c.einstellungen),
          o(c.teil.objektauswahl),
          a(c.layout.ausdehnung),
          minR(c.geo.Min_Rechtswert),
          minH(c.geo.Min_Hochwert),
          drucker(c.druckerzustand.Drucker_vorhanden),
          f(c.netz.plotblock.Grundrissfaktor),
          f_gueltig(f > 0 && std::isfinite(f)) {}

    // ---------------------------------------------------------- conversions
    // Paper millimetres to world metres (p / f / 1000).
    double mm(double p) const { return f_gueltig ? p / f / 1000 : 0.0; }
    // Paper metres to world metres (q / f).
    double m(double q) const { return f_gueltig ? q / f : 0.0; }
    // Result values (cm) of kind k to world metres per unit.
    double vektor(int k) const { return f_gueltig ? e.Vektormassstab[k] / f / 100 : 0.0; }
    double Signaturradius(std::int32_t klasse, double r0) const {
        if (o.Mit_Punktsignaturen == 1 && klasse >= 0 && klasse <= 3) return mm(e.punsigplo[klasse]);
        return r0;
    }

    // ------------------------------------------------------------ extending
    void Kreis(double R, double H, double r) {
        if (R - r < a.Rmin) a.Rmin = R - r;
        if (R + r > a.Rmax) a.Rmax = R + r;
        if (H - r < a.Hmin) a.Hmin = H - r;
        if (H + r > a.Hmax) a.Hmax = H + r;
        if (R < minR) minR = R;
        if (H < minH) minH = H;
    }
    void Punkt(double R, double H) {
        if (R < a.Rmin) a.Rmin = R;
        if (R > a.Rmax) a.Rmax = R;
        if (H < a.Hmin) a.Hmin = H;
        if (H > a.Hmax) a.Hmax = H;
    }

    // ------------------------------------------------------------ measuring
    Ausdehnungsvorrat::Grundlage Grundlage_jetzt() const {
        Ausdehnungsvorrat::Grundlage g;
        g.punkte = core.teil.Anzahl_Punkte();
        g.linien = core.linien.Anzahl_Linien();
        g.auswahl = o;
        g.drucker = drucker;
        g.pubsizplo = e.pubsizplo;
        g.nubsizplo = e.nubsizplo;
        g.pubgrascr = e.pubgrascr;
        g.nubgrascr = e.nubgrascr;
        g.pubfon = e.pubfon;
        g.nubfon = e.nubfon;
        g.pubbol = e.pubbol;
        g.pubita = e.pubita;
        g.pubund = e.pubund;
        g.nubbol = e.nubbol;
        g.nubita = e.nubita;
        g.nubund = e.nubund;
        return g;
    }

    // The printer font of point labels (or district labels), as the run sets
    // it before it measures; the printer font search caches its answer.
    void Druckerschrift_Punkte() {
        if (!drucker) return;
        Schriftgroesse_fuer_Hoehe(core, e.pubsizplo, e.pubfon, e.pubbol, e.pubita, e.pubund, 0);
    }
    void Druckerschrift_Bezirke() {
        if (!drucker) return;
        Schriftgroesse_fuer_Hoehe(core, e.nubsizplo, e.nubfon, e.nubbol, e.nubita, e.nubund, 0);
    }
    void Druckerunterstreichung(bool u) {
        if (drucker) core.dienste.drucker.setFontUnderline(u);
    }

    // A text of one label kind, measured once per gathering. With a printer
    // the font of that kind is already set; a printer that fails to measure
    // is replaced by the screen-font measure.
    Papiermass Miss(std::unordered_map<Text, Papiermass>& schon, const Text& t, bool bezirk, bool unterstrichen) {
        if (const auto it = schon.find(t); it != schon.end()) return it->second;
        Papiermass p;
        bool gemessen = false;
        if (drucker) {
            PrinterService& pr = core.dienste.drucker;
            const auto breite = pr.textWidthMm(t);
            const auto hoehe = pr.textHeightMm(t);
            if (breite && hoehe && std::isfinite(*breite) && std::isfinite(*hoehe)) {
                p = {*breite / 1000, *hoehe / 1000};
                gemessen = true;
            }
        }
        if (!gemessen) {
            const Schriftart schrift{bezirk ? e.nubfon : e.pubfon,
                                     static_cast<double>(bezirk ? e.nubgrascr : e.pubgrascr),
                                     bezirk ? e.nubbol : e.pubbol, bezirk ? e.nubita : e.pubita, unterstrichen};
            p.bh = static_cast<double>(bezirk ? e.nubsizplo : e.pubsizplo) * kHoehe_je_Zeichenhoehe / 1000;
            const Textmass tm = core.dienste.textmass.measure(t, schrift);
            // Only the ratio of width to height of the template label counts.
            p.bw = (tm.hoehe > 0 && std::isfinite(tm.breite / tm.hoehe)) ? p.bh * tm.breite / tm.hoehe : 0.0;
        }
        schon.emplace(t, p);
        return p;
    }

    // ------------------------------------------------------------ gathering
    void Sammle() {
        const Ausdehnungsvorrat::Grundlage g = Grundlage_jetzt();
        if (v.gesammelt_ && v.grundlage_ == g) return;
        v = Ausdehnungsvorrat{};
        v.grundlage_ = g;
        v.gesammelt_ = true;

        const Linientabelle& linien = core.linien.linien;
        const bool mit_linien = o.Beobachtungsart >= 1 && o.Beobachtungsart <= 3;
        const auto datum = [this](double R, double H) {
            if (v.daten_Rmin_ > v.daten_Rmax_) {
                v.daten_Rmin_ = v.daten_Rmax_ = R;
                v.daten_Hmin_ = v.daten_Hmax_ = H;
                return;
            }
            v.daten_Rmin_ = std::min(v.daten_Rmin_, R);
            v.daten_Rmax_ = std::max(v.daten_Rmax_, R);
            v.daten_Hmin_ = std::min(v.daten_Hmin_, H);
            v.daten_Hmax_ = std::max(v.daten_Hmax_, H);
        };
        if (mit_linien) {
            v.linienenden_.reserve(linien.Anzahl());
            v.fernzielmasse_.assign(linien.Anzahl(), Papiermass{-1, -1});
            bool schrift_gesetzt = false;
            for (std::size_t i = 1; i <= linien.Anzahl(); ++i) {
                const Linie& l = linien[i];
                const auto& k = v.linienenden_.emplace_back(Linienschluessel_Koordinaten(l.Linie_Schluessel));
                datum(k[0], k[1]);
                if (o.Beobachtungsart != 1 || l.Linie_Strecke != kOrientierungsrichtung) {
                    datum(k[2], k[3]);
                    continue;
                }
                const std::string_view name = Trimme(l.Linie_Fernziel);
                if (name.empty()) continue;
                if (!schrift_gesetzt) {
                    Druckerschrift_Punkte();
                    Druckerunterstreichung(false);
                    schrift_gesetzt = true;
                }
                v.fernzielmasse_[i - 1] = Miss(v.pub_ohne_unterstreichung_, l.Linie_Fernziel, false, false);
            }
        }

        const Punkttabelle& punkte = core.teil.punkte;
        const std::size_t n = punkte.Anzahl();
        v.beschriftung_.assign(n, Ausdehnungsvorrat::Beschriftung::keine);
        v.beschriftungsmasse_.assign(n, Papiermass{});
        if (o.Lageart == 3) v.ellipsenreichweite_.assign(n, {0, 0, 0, 0});
        v.pub_.reserve(n);
        bool schrift_gesetzt = false;
        for (std::size_t k = 1; k <= n; ++k) {
            const kalmor::Punkt& p = punkte[k];
            datum(p.Punkt_R, p.Punkt_H);
            if (o.Lageart == 3 && p.Punkt_Lagezustand == -3) v.ellipsenreichweite_[k - 1] = Ellipsenreichweite(p);
            if (p.Punkt_Bezeichnung.empty()) continue;
            using B = Ausdehnungsvorrat::Beschriftung;
            B art = B::keine;
            Text text;
            if (std::abs(p.Punkt_Lagezustand) == 1) {
                if (o.Lageart == 1 && o.Mit_Epochenbezeichnungen) art = B::Vektorspitze;
                text = p.Punkt_Bezeichnung;
            } else if (std::abs(p.Punkt_Hoehenzustand) == 4) {
                if (o.Hoehenart == 1 && o.Mit_Epochenbezeichnungen) art = B::Epoche;
                text = p.Punkt_Bezeichnung;
            } else {
                if (o.Mit_Punktbezeichnungen != 0) art = B::Punktnummer;
                if (art != B::keine) text = Kurze_Punktnummer(p.Punkt_Bezeichnung);
            }
            if (art == B::keine) continue;
            if (!schrift_gesetzt) {
                Druckerschrift_Punkte();
                Druckerunterstreichung(e.pubund);
                schrift_gesetzt = true;
            }
            v.beschriftung_[k - 1] = art;
            v.beschriftungsmasse_[k - 1] = Miss(v.pub_, text, false, e.pubund);
        }
    }

    // The least and most offsets of the 51 x 4 samples of an error ellipse
    // per unit of the vector scale: min dR, max dR, min dH, max dH.
    static std::array<double, 4> Ellipsenreichweite(const kalmor::Punkt& p) {
        const double st = std::sin(p.Punkt_Wert3 / kRho_gon);
        const double ct = std::cos(p.Punkt_Wert3 / kRho_gon);
        std::array<double, 4> w{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (int m = 0; m <= kEllipsenschritte; ++m) {
            const double phi = m * kPi / kEllipsenschritte;
            const double al = p.Punkt_Wert1 * std::cos(phi);
            const double be = p.Punkt_Wert2 * std::sin(phi);
            const double dR[4] = {al * st - be * ct, al * st + be * ct, -al * st - be * ct, -al * st + be * ct};
            const double dH[4] = {al * ct + be * st, al * ct - be * st, -al * ct + be * st, -al * ct - be * st};
            for (int j = 0; j < 4; ++j) {
                w[0] = std::min(w[0], dR[j]);
                w[1] = std::max(w[1], dR[j]);
                w[2] = std::min(w[2], dH[j]);
                w[3] = std::max(w[3], dH[j]);
            }
        }
        return w;
    }

    // ----------------------------------------------------------------- run
    void Linien(double r0) {
        if (o.Beobachtungsart < 1 || o.Beobachtungsart > 3) return;
        const Linientabelle& linien = core.linien.linien;
        if (linien.Anzahl() == 0) return;
        const double L = mm(e.lenoriplo);
        for (std::size_t i = 1; i <= linien.Anzahl(); ++i) {
            const Linie& l = linien[i];
            const auto& k = v.linienenden_[i - 1];
            const double R1 = k[0], H1 = k[1], R2 = k[2], H2 = k[3];
            Kreis(R1, H1, Signaturradius(l.Linie_Klasse_Anfang, r0));
            if (o.Beobachtungsart != 1 || l.Linie_Strecke != kOrientierungsrichtung) {
                Kreis(R2, H2, Signaturradius(l.Linie_Klasse_Ende, r0));
                continue;
            }
            // The distant target stays outside: only the stub of length
            // lenoriplo and the name box at its end count.
            const double dR = R2 - R1;
            const double dH = H2 - H1;
            const double s = std::sqrt(dR * dR + dH * dH);
            if (!(s > 0) || !std::isfinite(s)) continue;  // coincident ends: no direction to draw
            const double uR = dR / s;
            const double uH = dH / s;
            const double PR = R1 + dR * L / s;
            const double PH = H1 + dH * L / s;
            Punkt(PR, PH);
            const Papiermass b = v.fernzielmasse_[i - 1];
            if (b.bw < 0) continue;
            const double h = m(b.bh);
            // The box changes sides with the direction so its text is upright.
            const double AR = dR >= 0 ? PR + h * -uH : PR + h * uH;
            const double AH = dR >= 0 ? PH + h * uR : PH + h * -uR;
            const double w = m(b.bw);
            Punkt(AR, AH);
            Punkt(AR - w * uR, AH - w * uH);
        }
    }

    static std::int32_t Strichbreite(std::int32_t zustand, std::int32_t Anschluss, std::int32_t Neu) {
        if (zustand > 0) return Anschluss;
        if (zustand < 0) return Neu;
        return 0;
    }

    void Punkte(double r0) {
        const Punkttabelle& punkte = core.teil.punkte;
        if (punkte.Anzahl() == 0) return;
        const double vL = o.Lageart > 0 && o.Lageart <= 3 ? vektor(o.Lageart) : 0.0;
        const double vH = o.Hoehenart > 0 && o.Hoehenart <= 3 ? vektor(o.Hoehenart + 3) : 0.0;
        const bool lage_vektoren = o.Lageart == 1 || o.Lageart == 2;
        const bool hoehen_vektoren = o.Hoehenart > 0 && o.Hoehenart <= 3;
        for (std::size_t k = 1; k <= punkte.Anzahl(); ++k) {
            const kalmor::Punkt& p = punkte[k];
            const double R = p.Punkt_R;
            const double H = p.Punkt_H;
            Kreis(R, H, Signaturradius(Bestimme_Punktklasse(p.Punkt_Signatur1, p.Punkt_Signatur2), r0));

            if (o.Lageart == 3 && p.Punkt_Lagezustand == -3) {
                const auto& w = v.ellipsenreichweite_[k - 1];
                const double lo = vL >= 0 ? w[0] : w[1];
                const double hi = vL >= 0 ? w[1] : w[0];
                const double unten = vL >= 0 ? w[2] : w[3];
                const double oben = vL >= 0 ? w[3] : w[2];
                Punkt(R + vL * lo, H + vL * unten);
                Punkt(R + vL * hi, H + vL * oben);
            } else if (lage_vektoren && Strichbreite(p.Punkt_Lagezustand, e.vektAdrw[o.Lageart],
                                                     e.vektNdrw[o.Lageart]) > 0) {
                Punkt(R + p.Punkt_Wert1 * vL, H + p.Punkt_Wert2 * vL);
            }

            if (hoehen_vektoren && Strichbreite(p.Punkt_Hoehenzustand, e.vektAdrw[o.Hoehenart + 3],
                                                e.vektNdrw[o.Hoehenart + 3]) > 0) {
                // A height rule runs up or down from the point; a change is
                // drawn right of it by its epoch number in millimetres.
                const double HT = H + p.Punkt_Wert3 * vH;
                if (HT < a.Hmin) a.Hmin = HT;
                if (HT > a.Hmax) a.Hmax = HT;
                if (std::abs(p.Punkt_Hoehenzustand) == 4) {
                    const double RT = R + mm(p.Punkt_Epoche);
                    if (RT > a.Rmax) a.Rmax = RT;
                }
            }

            using B = Ausdehnungsvorrat::Beschriftung;
            const B art = v.beschriftung_[k - 1];
            if (art == B::keine) continue;
            double oR = 0;
            double oH = 0;
            if (art == B::Vektorspitze) {
                oR = p.Punkt_Wert1 * vL;
                oH = p.Punkt_Wert2 * vL;
            } else if (art == B::Epoche) {
                oR = mm(p.Punkt_Epoche);
                oH = p.Punkt_Wert3 * vH;
            }
            // The top-left corner sits off the anchor by per cent of the
            // label height: the row's own offsets, or both standard ones
            // while its offset to the right is 0.
            const Papiermass b = v.beschriftungsmasse_[k - 1];
            const bool eigene = p.Punkt_Offset_Rechts != 0;
            const double pr = eigene ? p.Punkt_Offset_Rechts : e.stanplt;
            const double pq = eigene ? p.Punkt_Offset_Hoch : e.stanptp;
            const double links = R + oR + m(b.bh * pr / 100);
            const double oben = H + oH + m(b.bh * pq / 100);
            const double rechts = links + m(b.bw);
            const double unten = oben - m(b.bh);
            if (links < a.Rmin) a.Rmin = links;
            if (unten < a.Hmin) a.Hmin = unten;
            if (rechts > a.Rmax) a.Rmax = rechts;
            if (oben > a.Hmax) a.Hmax = oben;
        }
    }

    void Bezirksbeschriftung_am_Rand() {
        if (o.Gitterart == 0 || o.Gitterbezeichnung != 2) return;
        Druckerschrift_Bezirke();
        // A map-sheet number has two digits per piece, a kilometre square four.
        const Text muster = (o.Gitterart == 2 || o.Gitterart == 3) ? "5555" : "55";
        const Papiermass b = Miss(v.nub_, muster, true, e.nubund);
        a.Rmin -= m(b.bw);
        a.Hmin -= m(b.bh);
        a.Rmax += m(b.bw);
        a.Hmax += m(b.bh);
    }

    void Rand_und_Mindestgroesse() {
        a.Rmin -= kRand;
        a.Hmin -= kRand;
        a.Rmax += kRand;
        a.Hmax += kRand;
        a.Rmin = Begrenze(a.Rmin);
        a.Hmin = Begrenze(a.Hmin);
        a.Rmax = Begrenze(a.Rmax);
        a.Hmax = Begrenze(a.Hmax);
        if (a.Rmax - a.Rmin < kMindestgroesse) {
            a.Rmin = (a.Rmax + a.Rmin) / 2 - kMindestgroesse / 2;
            a.Rmax = a.Rmin + kMindestgroesse;
        }
        if (a.Hmax - a.Hmin < kMindestgroesse) {
            a.Hmin = (a.Hmax + a.Hmin) / 2 - kMindestgroesse / 2;
            a.Hmax = a.Hmin + kMindestgroesse;
        }
    }

    void Lauf() {
        a = Ausdehnung{kStart, kStart, -kStart, -kStart};
        minR = kStart;
        minH = kStart;
        // The printer's measuring font of point labels, underline off, as
        // every run leaves it before it measures.
        Druckerschrift_Punkte();
        Druckerunterstreichung(false);
        Sammle();
        const double r0 = mm(e.Endpunktradius_plo);
        Linien(r0);
        if (core.teil.Anzahl_Punkte() > 0) Druckerunterstreichung(e.pubund);
        Punkte(r0);
        Bezirksbeschriftung_am_Rand();
        Rand_und_Mindestgroesse();
    }
};

bool Ausdehnungsvorrat::Zu_gross_fuer(const Einstellungen& e, double f, double Blattbreite,
                                      double Blatthoehe) const {
    if (!gesammelt_ || !(daten_Rmin_ <= daten_Rmax_) || !(f > 0) || !std::isfinite(f)) return false;
    // Every circle holds its centre only while no radius is negative.
    if (!(e.Endpunktradius_plo >= 0)) return false;
    for (const float r : e.punsigplo) {
        if (!(r >= 0)) return false;
    }
    // The smallest extent the data allow, with the margin and the bound
    // that every run applies (both only widen or keep a box).
    const double breite = Begrenze(daten_Rmax_ + kRand) - Begrenze(daten_Rmin_ - kRand);
    const double hoehe = Begrenze(daten_Hmax_ + kRand) - Begrenze(daten_Hmin_ - kRand);
    return Blattquotient(breite, f, Blattbreite) > 1 || Blattquotient(hoehe, f, Blatthoehe) > 1;
}

void Berechne_Zeichnungsausdehnung(Core& core, Ausdehnungsvorrat& vorrat) {
    Ausdehnungslauf lauf(core, vorrat);
    lauf.Lauf();
}

void Berechne_Zeichnungsausdehnung(Core& core) {
    Ausdehnungsvorrat vorrat;
    Berechne_Zeichnungsausdehnung(core, vorrat);
}

}  // namespace kalmor
