// What belongs to single points: result vectors and bars with their epoch chains,
// test-coloured residuals, error ellipses, point signatures and point labels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kalmor/geometrie.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/mainwindow/zeichne.h"
#include "kalmor/punkte.h"
#include "zeichne_labels.h"

namespace kalmor::hauptfenster {

namespace {

// Draws the per-point results onto an Ebenenziel: vectors and height bars, residuals with
// test-coloured legs, error ellipses, point symbols and captions. The value layers share one path:
// Vektorfaktor yields the scale or ends the call, the loop over core.teil.punkte picks rows by
// their state, and the row's values times the scale become a world offset that z draws. The pen
// lives on the surface and end dots overwrite it, so pens are set again inside the loops. Epoch
// chains depend on row order: the row with Punkt_Epoche 0 has to come before its continuations.
constexpr Farbe kSchwarz = RGB(0, 0, 0);
constexpr int kChorden_je_Bogen = 50;

// Guards the index k into Vektormassstab and into the width and colour tables of the pens, which
// are read with the same k.
bool Ergebnisart_gueltig(int k) { return k >= 1 && k <= 6; }

// The vector scale f = Vektormassstab / Grundrissfaktor / 100 (world metres per cm of
// result); nothing while the plan scale is not known (a part whose content is not
// loaded, or a file without one): the value layers then draw nothing.
std::optional<double> Vektorfaktor(const Core& core, int k)
{
    const double G = core.netz.plotblock.Grundrissfaktor;
    // The form !(G > 0) also turns away NaN, which G <= 0 would let through. k has to be tested
    // before it is used as an index below.
    if (!(G > 0) || !Ergebnisart_gueltig(k))
        return std::nullopt;
    // With Vektormassstab 2 and Grundrissfaktor 0.001, f is 2 / 0.001 / 100 = 20, so a value of
    // 0.5 is drawn 10 m long in world units.
    const double f = core.einstellungen.Vektormassstab[k] / G / 100;
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

// Kinds 1 to 3 are read from the position state, 4 to 6 from the height state. Callers compare the
// absolute value with k, and the sign then selects the pen.
std::int32_t Zustand(const Punkt& p, int k) { return k > 3 ? p.Punkt_Hoehenzustand : p.Punkt_Lagezustand; }

// Width and colour of a row's pen by the sign of its state.
struct Vektorstift {
    std::int32_t breite = 0;
    Farbe farbe = 0;
};
Vektorstift Stift_der_Zeile(const Einstellungen& e, int k, std::int32_t zustand)
{
    // A zero state would take the N pen, but it does not get here: both callers first require the
    // absolute state to equal a k of at least 1.
    return zustand > 0 ? Vektorstift{e.vektAdrw[k], e.vektArgb[k]} : Vektorstift{e.vektNdrw[k], e.vektNrgb[k]};
}

void Setze_Vektorstift(Ebenenziel& z, const Vektorstift& s)
{
    z.flaeche.DrawWidth(s.breite);
    z.flaeche.ForeColor(z.Farbe_fuer(s.farbe));
}

// The pen of the hypotenuse and the Neupunkt bars: width and colour of the end dots.
void Endpunktlinienstift(Ebenenziel& z)
{
    z.flaeche.DrawWidth(z.Endpunkt_Strichstaerke);
    z.flaeche.ForeColor(z.Endpunkt_Farbe);
}

// The short point number of row i as a caption, from the store when its text is the same.
QString Kurze_Beschriftung(Beschriftungsspeicher* speicher, std::size_t i, const Text& Bezeichnung)
{
    if (!speicher)
        return Anzeige(Kurze_Punktnummer(Bezeichnung));
    // i counts from 1, so row i lives at index i - 1. Both lists grow together and are not shrunk
    // here, which keeps their indices in step.
    if (speicher->Bezeichnung.size() < i) {
        speicher->Bezeichnung.resize(i);
        speicher->Caption.resize(i);
    }
    // A new slot has a null caption and an empty name. The null test makes it get computed even
    // where the name compares equal; after that, a changed name renews it.
    if (speicher->Caption[i - 1].isNull() || speicher->Bezeichnung[i - 1] != Bezeichnung) {
        speicher->Bezeichnung[i - 1] = Bezeichnung;
        speicher->Caption[i - 1] = Anzeige(Kurze_Punktnummer(Bezeichnung));
    }
    return speicher->Caption[i - 1];
}

} // namespace

// Kinds 1 and 2 give a plan vector; kinds 4 to 6 plot the epoch along R and the value along H.
// With Punkt_Epoche 5, Grundrissfaktor 0.001, Vektormassstab 2 and Punkt_Wert3 0.5 the offset is 5
// / 0.001 / 1000 = 5 m in R and 0.5 * 20 = 10 m in H. Kind 3 has no vector and gives the empty
// offset.
Versatz Vektorversatz(const Punkt& p, int Ergebnisart, double Vektormassstab, double Grundrissfaktor)
{
    if (!(Grundrissfaktor > 0))
        return {};
    const double f = Vektormassstab / Grundrissfaktor / 100;
    switch (Ergebnisart) {
    case 1:
    case 2: return {p.Punkt_Wert1 * f, p.Punkt_Wert2 * f};
    case 4:
    case 5:
    case 6: return {p.Punkt_Epoche / Grundrissfaktor / 1000, p.Punkt_Wert3 * f};
    default: return {};
    }
}

Versatz Bezeichnungsecke(double R, double H, double h, double Offset_Rechts, double Offset_Hoch, double stanplt,
                         double stanptp)
{
    // Offset_Rechts decides for both directions, so the offsets are taken as a pair or replaced as
    // a pair. They are percentages of the label height: h = 20 with 50 and -150 moves the corner
    // by +10 in R and -30 in H.
    const double oR = Offset_Rechts != 0 ? Offset_Rechts : stanplt;
    const double oH = Offset_Rechts != 0 ? Offset_Hoch : stanptp;
    return {R + h * oR / 100, H + h * oH / 100};
}

void Zeichne_Vektoren(const Core& core, Ebenenziel& z, std::int16_t k)
{
    if (core.teil.Anzahl_Punkte() < 1)
        return;
    // Serves as a gate here: past it k is within 1 to 6 and G is positive. The tips themselves
    // come from Vektorversatz.
    const auto f = Vektorfaktor(core, k);
    if (!f)
        return;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    const double G = core.netz.plotblock.Grundrissfaktor;
    z.flaeche.DrawStyle(platform::vbSolid);
    // The running end of the chain being drawn, where one is.
    Versatz E;
    // E is read only while this is true, and it becomes true only after E has been given a tip.
    bool kette = false;
    for (const Punkt& p : core.teil.punkte) {
        const std::int32_t s = Zustand(p, k);
        // Rows of another kind are passed over without touching the chain, so they may stand
        // between the epochs of a point.
        if (std::abs(s) != k)
            continue;
        const Vektorstift stift = Stift_der_Zeile(e, k, s);
        // A width below 1 switches this sign's rows off. A hidden row with epoch 0 also ends the
        // chain, otherwise the next point's epochs would hang on the previous point's tip. A
        // hidden continuation leaves E alone, and the next visible one bridges the gap.
        if (stift.breite < 1) {
            if (p.Punkt_Epoche == 0)
                kette = false;
            continue;
        }
        const Versatz d = Vektorversatz(p, k, e.Vektormassstab[k], G);
        const Versatz T{p.Punkt_R + d.dR, p.Punkt_H + d.dH};
        // Needed for each drawn row, because Endpunkt below leaves its own width and colour on the
        // surface.
        Setze_Vektorstift(z, stift);
        if (p.Punkt_Epoche == 0 || !kette) {
            // A continuation without its change record in view of this call starts
            // at its own point, never at another point's tip.
            z.Linie(p.Punkt_R, p.Punkt_H, T.dR, T.dH);
            if (p.Punkt_Epoche == 0 && o.Mit_Punktsignaturen == 0)
                z.Endpunkt(p.Punkt_R, p.Punkt_H);
        } else {
            // Values count from the point itself, not from the epoch before, so a link runs from
            // the last tip to this tip.
            z.Linie(E.dR, E.dH, T.dR, T.dH);
        }
        E = T;
        kette = true;
    }
}

void Zeichne_Restklaffungen_Test(const Core& core, Ebenenziel& z, std::int16_t k)
{
    if (core.teil.Anzahl_Punkte() < 1 || (k != 2 && k != 5))
        return;
    const auto f = Vektorfaktor(core, k);
    if (!f)
        return;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    z.flaeche.DrawStyle(platform::vbSolid);
    for (const Punkt& p : core.teil.punkte) {
        const std::int32_t s = Zustand(p, k);
        // The row's pen acts only as a switch here: its width decides whether the row is drawn,
        // while the lines use the end dot pen or the test pen.
        if (std::abs(s) != k || Stift_der_Zeile(e, k, s).breite < 1)
            continue;
        const double R = p.Punkt_R, H = p.Punkt_H;
        // The direct line is drawn for both signs. State 2 adds the two legs of the right
        // triangle, first along R, then along H, each with the pen of its own component's test
        // values; state -2 stays with the direct line.
        if (k == 2) {
            const double dR = p.Punkt_Wert1 * *f, dH = p.Punkt_Wert2 * *f;
            Endpunktlinienstift(z);
            z.Linie(R, H, R + dR, H + dH);
            if (s == 2) {
                kalmor::Stift stift = z.Stift_jetzt();
                Setze_Stift_Testgroesse(stift, e, o.Testgroesse, p.Punkt_Lagezustand, p.Punkt_EV1, p.Punkt_NV1,
                                        p.Punkt_EP1);
                z.Setze_Stift(stift);
                z.Linie(R, H, R + dR, H);
                Setze_Stift_Testgroesse(stift, e, o.Testgroesse, p.Punkt_Lagezustand, p.Punkt_EV2, p.Punkt_NV2,
                                        p.Punkt_EP2);
                z.Setze_Stift(stift);
                z.Linie(R + dR, H, R + dR, H + dH);
            }
        } else {
            // A height residual has one component, so the bar itself carries the test pen for
            // state 5; state -5 takes the end dot pen.
            if (s == 5) {
                kalmor::Stift stift = z.Stift_jetzt();
                Setze_Stift_Testgroesse(stift, e, o.Testgroesse, p.Punkt_Hoehenzustand, p.Punkt_EV1, p.Punkt_NV1,
                                        p.Punkt_EP1);
                z.Setze_Stift(stift);
            } else {
                Endpunktlinienstift(z);
            }
            z.Linie(R, H, R, H + p.Punkt_Wert3 * *f);
        }
        if (o.Mit_Punktsignaturen == 0)
            z.Endpunkt(R, H);
    }
}

void Zeichne_Ellipse(Ebenenziel& z, double R, double H, double a, double b, double t)
{
    // The longer semi-axis bounds the ellipse in any rotation, so one square test covers the whole
    // curve.
    const double ausdehnung = std::max(std::abs(a), std::abs(b));
    if (!z.Sichtbar(R - ausdehnung, H - ausdehnung, R + ausdehnung, H + ausdehnung))
        return;
    // t is in gon, 400 to the full circle, counted from the H axis towards R: t = 100 gives theta
    // = pi / 2 and the first axis (1, 0), along R.
    const double theta = t * std::numbers::pi / 200;
    const double e1R = std::sin(theta), e1H = std::cos(theta);
    const double e2R = -std::cos(theta), e2H = std::sin(theta);
    double pR = R + a * e1R, pH = H + a * e1H;
    double qR = pR, qH = pH;
    // Both halves grow together from the tip of axis a, p on the +b side and q on the -b side, and
    // meet at the opposite tip when u reaches pi. That makes 100 chords from 50 steps of 3.6
    // degrees in u.
    for (int j = 1; j <= kChorden_je_Bogen; ++j) {
        const double u = j * std::numbers::pi / kChorden_je_Bogen;
        const double ca = a * std::cos(u), sb = b * std::sin(u);
        const double nR = R + ca * e1R + sb * e2R, nH = H + ca * e1H + sb * e2H;
        const double mR = R + ca * e1R - sb * e2R, mH = H + ca * e1H - sb * e2H;
        z.Linie_immer(pR, pH, nR, nH);
        z.Linie_immer(qR, qH, mR, mH);
        pR = nR, pH = nH, qR = mR, qH = mH;
    }
}

void Zeichne_Fehlerellipsen(const Core& core, Ebenenziel& z, std::int16_t k)
{
    if (core.teil.Anzahl_Punkte() < 1)
        return;
    const auto f = Vektorfaktor(core, k);
    if (!f)
        return;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    z.flaeche.DrawStyle(platform::vbSolid);
    // Ellipses belong to rows with the negative state -3, so the N width alone switches them off.
    if (e.vektNdrw[k] < 1)
        return;
    for (const Punkt& p : core.teil.punkte) {
        if (p.Punkt_Lagezustand != -3)
            continue;
        // Set again per ellipse, since the end dot of the row before changes width and colour. The
        // values 1 and 2 below are scaled semi-axes; the third is the angle and stays unscaled.
        z.Setze_Stift(platform::vbSolid, e.vektNdrw[k], e.vektNrgb[k]);
        Zeichne_Ellipse(z, p.Punkt_R, p.Punkt_H, p.Punkt_Wert1 * *f, p.Punkt_Wert2 * *f, p.Punkt_Wert3);
        if (o.Mit_Punktsignaturen == 0)
            z.Endpunkt(p.Punkt_R, p.Punkt_H);
    }
}

void Zeichne_Punktsignaturen(const Core& core, Ebenenziel& z, Farbe Fuellung_Plus, Farbe Fuellung_Minus,
                             bool Minus_ohne_Fuellung)
{
    // The outline style is ours to choose: solid, whatever the layer before left.
    z.Setze_Stift(platform::vbSolid, 1, kSchwarz);
    z.flaeche.FillStyle(platform::vbFSSolid);
    for (const Punkt& p : core.teil.punkte) {
        if (p.Punkt_Kennung != 1 && p.Punkt_Kennung != -1)
            continue;
        const int K = Bestimme_Punktklasse(p.Punkt_Signatur1, p.Punkt_Signatur2);
        const double r = static_cast<float>(z.Welt(z.masse.Signaturradius[K]));
        // With this flag minus points are outlines. The style has to be set per row, as plus and
        // minus points may alternate.
        if (Minus_ohne_Fuellung)
            z.flaeche.FillStyle(p.Punkt_Kennung == -1 ? platform::vbFSTransparent : platform::vbFSSolid);
        z.flaeche.FillColor(z.Farbe_fuer(p.Punkt_Kennung == 1 ? Fuellung_Plus : Fuellung_Minus));
        z.Kreis(p.Punkt_R, p.Punkt_H, r);
    }
}

void Zeichne_Punktbezeichnungen(const Core& core, Ebenenziel& z, forms::Labelfeld& lbl_pubez,
                                Beschriftungsspeicher* speicher)
{
    const Punkttabelle& punkte = core.teil.punkte;
    const std::size_t anzahl = std::min<std::size_t>(punkte.Anzahl(), static_cast<std::size_t>(INT32_MAX - 1));
    // Runs before the return for an empty table, so the label field is adjusted to zero rows too.
    Passe_Labelfeld_an(lbl_pubez, static_cast<int>(anzahl));
    if (anzahl == 0)
        return;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    // Once is enough: the loop calls Kreis directly and not Endpunkt, and nothing in between
    // changes the pen.
    z.Endpunktstift();
    // The end dots' line style is ours to choose: solid.
    z.flaeche.DrawStyle(platform::vbSolid);

    const QString schrift = Anzeige(e.pubfon);
    const double groesse = e.pubgrascr;
    const Farbe farbe = z.Farbe_fuer(e.pubcolor);
    const QString vier_Blanks = QStringLiteral("    ");
    const double r = static_cast<float>(z.Welt(z.masse.Endpunktradius));
    // Rows up to this number are the points themselves, later ones are epoch rows. The limit keeps
    // it within the labels provided.
    const std::size_t signaturpunkte = std::min(core.teil.Anzahl_Signaturpunkte, anzahl);
    const bool mit_Epochen = o.Lageart == 1 || o.Hoehenart == 1;
    const double G = core.netz.plotblock.Grundrissfaktor;

    auto platziere = [&](int k, const QString& caption, double R, double H, const Punkt& p) {
        forms::Labelelement l = lbl_pubez(k);
        Formatiere_Label(l, caption, schrift, groesse, e.pubbol, e.pubita, e.pubund, farbe);
        // Read after formatting, because the corner offset is a share of the height the label has
        // with its final font.
        const double h = l.Height();
        const Versatz ecke =
            Bezeichnungsecke(R, H, h, p.Punkt_Offset_Rechts, p.Punkt_Offset_Hoch, e.stanplt, e.stanptp);
        l.Move(static_cast<float>(ecke.dR - z.Ursprung_R), static_cast<float>(ecke.dH - z.Ursprung_H));
        l.setVisible(true);
        l.setEnabled(true);
    };

    std::size_t i = 0;
    for (const Punkt& p : punkte) {
        ++i;
        if (i > anzahl)
            break;
        const int k = static_cast<int>(i);
        if (i <= signaturpunkte) {
            // A row without a caption to show still gets a placed, visible label, filled with four
            // blanks.
            QString caption = vier_Blanks;
            if (o.Mit_Punktbezeichnungen == 1 && !p.Punkt_Bezeichnung.empty())
                caption = Kurze_Beschriftung(speicher, i, p.Punkt_Bezeichnung);
            platziere(k, caption, p.Punkt_R, p.Punkt_H, p);
            if (o.Mit_Punktsignaturen == 0)
                z.Kreis(p.Punkt_R, p.Punkt_H, r);
        } else if (mit_Epochen) {
            // Epoch captions sit at the tip of the vector, computed as in Zeichne_Vektoren for
            // kinds 1 and 4. The position state is asked first and wins where both apply.
            Versatz d;
            if (std::abs(p.Punkt_Lagezustand) == 1)
                d = Vektorversatz(p, 1, e.Vektormassstab[1], G);
            else if (std::abs(p.Punkt_Hoehenzustand) == 4)
                d = Vektorversatz(p, 4, e.Vektormassstab[4], G);
            const QString caption =
                o.Mit_Epochenbezeichnungen && !p.Punkt_Bezeichnung.empty() ? Anzeige(p.Punkt_Bezeichnung) : vier_Blanks;
            platziere(k, caption, p.Punkt_R + d.dR, p.Punkt_H + d.dH, p);
        } else {
            // Labels are numbered like the rows, so an unused one is hidden and keeps its number;
            // otherwise a caption from an earlier drawing could remain.
            lbl_pubez(k).setVisible(false);
        }
    }
}

} // namespace kalmor::hauptfenster
