// Point results on paper: result vectors and bars with their epoch chains,
// test-coloured residuals and error ellipses.
#include <algorithm>
#include <cmath>
#include <optional>

#include "kalmor/teilinhalt.h"
#include "plotte_ebenen_intern.h"

namespace kalmor::plot {

using namespace ebenen_intern;
using hauptfenster::Ebenenziel;

namespace {

// Kinds 1 to 6 are accepted. Both callers test this before k indexes the scale, pen width and
// colour tables.
bool Ergebnisart_gueltig(int k) { return k >= 1 && k <= 6; }

// Kinds 1 to 3 read the position state and 4 to 6 the height state. A row belongs to kind k when
// the absolute value is k, so state -3 selects it for kind 3 with the pen for negative states.
std::int32_t Zustand(const Punkt& p, int k) { return k <= 3 ? p.Punkt_Lagezustand : p.Punkt_Hoehenzustand; }

// The pen width of a row by the sign of its state; rows of width 0 or less are not
// printed at all.
std::int32_t Zeilenbreite(const Einstellungen& e, int k, std::int32_t s)
{
    return s > 0 ? e.vektAdrw[k] : e.vektNdrw[k];
}

} // namespace

// Draws the change or result vectors of one kind. Rows have to arrive in table order, because a
// row with an epoch above 0 starts at the tip left by the selected row before it.
void Plotte_Vektoren(Papier& p, std::int16_t k)
{
    if (!Massstab_gueltig(p.core) || !Ergebnisart_gueltig(k))
        return;
    const Core& core = p.core;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    const double G = core.netz.plotblock.Grundrissfaktor;
    Ebenenziel z = Ebenenziel_Blatt(p);
    const float r_end = Radius_mm(z, z.masse.Endpunktradius);
    z.flaeche.DrawStyle(platform::vbSolid);
    z.flaeche.ForeColor(kSchwarz);
    z.flaeche.FillColor(kSchwarz);

    const Punkttabelle& punkte = core.teil.punkte;
    // Box and drawing both take the tip from here, so the sheet selection cannot disagree with the
    // line drawn.
    auto Spitze = [&](const Punkt& q) {
        const hauptfenster::Versatz d = hauptfenster::Vektorversatz(q, k, e.Vektormassstab[k], G);
        return hauptfenster::Versatz{q.Punkt_R + d.dR, q.Punkt_H + d.dH};
    };
    // A chain is walked as a whole: each epoch starts at the tip of the selected row
    // before it, and the change record's end dot stands at its point.
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Punkt& q = punkte[i];
        const std::int32_t s = Zustand(q, k);
        // The same two tests as in the drawing step, which leaves before it stores a tip. A row
        // dropped here therefore never interrupts a chain.
        if (std::abs(s) != k || Zeilenbreite(e, k, s) <= 0)
            return std::nullopt;
        const hauptfenster::Versatz T = Spitze(q);
        Zeilenbox b = Zeilenbox::um(q.Punkt_R, q.Punkt_H, std::abs(r_end));
        b.dazu(T.dR, T.dH);
        // The box holds only the row's own point and tip, while a continuation really starts at
        // its predecessor's tip. The flag ties the row to the one before it.
        b.Fortsetzung = q.Punkt_Epoche > 0;
        return b;
    };

    // The tip of the previous selected row: where the next epoch of its chain starts.
    std::optional<hauptfenster::Versatz> vorige_Spitze;
    Fuer_Zeilen_im_Blatt(p, Ebene::Vektoren, k, punkte.Anzahl(), box, [&](std::size_t i) {
        const Punkt& q = punkte[i];
        const std::int32_t s = Zustand(q, k);
        if (std::abs(s) != k)
            return;
        const std::int32_t breite = Zeilenbreite(e, k, s);
        if (breite <= 0)
            return;
        const Farbe farbe = s > 0 ? e.vektArgb[k] : e.vektNrgb[k];
        const hauptfenster::Versatz T = Spitze(q);
        // A continuation whose predecessor was not selected in this call (a damaged
        // table) starts at its own point rather than at some other point's tip.
        const bool Kette = q.Punkt_Epoche > 0 && vorige_Spitze.has_value();
        const double R0 = Kette ? vorige_Spitze->dR : q.Punkt_R;
        const double H0 = Kette ? vorige_Spitze->dH : q.Punkt_H;
        // Stored before clipping, so an epoch lying off the sheet still hands its tip on. With
        // points at R 100 and offsets of 5 and then 8, the first line runs from 100 to 105 and the
        // second from 105 to 108.
        vorige_Spitze = T;

        const auto a = Schneide(z, R0, H0, T.dR, T.dH);
        if (a.code != 0) {
            z.flaeche.DrawWidth(Papierbreite(breite, e.faktorStrich));
            Strich(z, a, farbe);
        }
        // Only the epoch 0 row sets the dot, so later epochs add none along the chain. It does not
        // depend on the line having been visible.
        if (q.Punkt_Epoche == 0 && o.Mit_Punktsignaturen == 0)
            Endpunkt(z, q.Punkt_R, q.Punkt_H, r_end);
    });
}

// Kind 2 draws a position residual as an east leg, a north leg and the dashed resultant; kind 5
// draws a height residual as one vertical bar. Other kinds draw nothing.
void Plotte_Restklaffungen_Test(Papier& p, std::int16_t k)
{
    if (!Massstab_gueltig(p.core) || (k != 2 && k != 5))
        return;
    const Core& core = p.core;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    Ebenenziel z = Ebenenziel_Blatt(p);
    // Factor from a stored value to map units: a vector scale of 50 and a Grundrissfaktor of 0.5
    // give 50 / 0.5 / 100 = 1, so a value of 3 is drawn 3 units long.
    const double f = e.Vektormassstab[k] / core.netz.plotblock.Grundrissfaktor / 100;
    const float r_end = Radius_mm(z, z.masse.Endpunktradius);
    z.flaeche.ForeColor(kSchwarz);
    z.flaeche.FillColor(kSchwarz);
    kalmor::Stift stift{platform::vbSolid, 1, kSchwarz};

    // A leg in the pen of its test values; the pen is fetched only for a leg on the sheet.
    auto Testlinie = [&](const Abgeschnittene_Linie& a, std::int32_t flag, double EV, double NV, double EP) {
        stift = Ermittle_Stift_Testgroesse(core, flag, EV, NV, EP, stift);
        z.flaeche.DrawStyle(stift.DrawStyle);
        z.flaeche.DrawWidth(stift.DrawWidth);
        Strich(z, a, stift.ForeColor);
    };
    // Sets style and width each time, because a test leg may have left another pen in force. Width
    // 1 keeps the dashes visible.
    auto Gestrichelt = [&](const Abgeschnittene_Linie& a) {
        z.flaeche.DrawStyle(platform::vbDash);
        z.flaeche.DrawWidth(1);
        Strich(z, a, kSchwarz);
    };

    const Punkttabelle& punkte = core.teil.punkte;
    // The width of the row only decides whether it is printed; the pens used here have widths of
    // their own.
    auto gewaehlt = [&](const Punkt& q) {
        const std::int32_t s = Zustand(q, k);
        return std::abs(s) == k && Zeilenbreite(e, k, s) > 0;
    };
    // The legs and the whole residual run from the point to its tip; the bar likewise.
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Punkt& q = punkte[i];
        if (!gewaehlt(q))
            return std::nullopt;
        Zeilenbox b = Zeilenbox::um(q.Punkt_R, q.Punkt_H, std::abs(r_end));
        // Point and tip are opposite corners, so the box also takes in the bend between the two
        // legs.
        if (k == 2)
            b.dazu(q.Punkt_R + q.Punkt_Wert1 * f, q.Punkt_H + q.Punkt_Wert2 * f);
        else
            b.dazu(q.Punkt_R, q.Punkt_H + q.Punkt_Wert3 * f);
        return b;
    };

    Fuer_Zeilen_im_Blatt(p, Ebene::Restklaffungen_Test, k, punkte.Anzahl(), box, [&](std::size_t i) {
        const Punkt& q = punkte[i];
        if (!gewaehlt(q))
            return;
        const double R = q.Punkt_R, H = q.Punkt_H;
        if (k == 2) {
            const double dR = q.Punkt_Wert1 * f, dH = q.Punkt_Wert2 * f;
            // Only state +2 has its legs drawn in test colours; state -2 shows just the dashed
            // resultant. With dR 3 and dH 4 the legs go 3 east and 4 north, and the dashed line of
            // length 5 closes the triangle.
            if (q.Punkt_Lagezustand == 2) {
                if (const auto a = Schneide(z, R, H, R + dR, H); a.code != 0)
                    Testlinie(a, q.Punkt_Lagezustand, q.Punkt_EV1, q.Punkt_NV1, q.Punkt_EP1);
                if (const auto a = Schneide(z, R + dR, H, R + dR, H + dH); a.code != 0)
                    Testlinie(a, q.Punkt_Lagezustand, q.Punkt_EV2, q.Punkt_NV2, q.Punkt_EP2);
            }
            if (const auto a = Schneide(z, R, H, R + dR, H + dH); a.code != 0)
                Gestrichelt(a);
        } else {
            if (const auto a = Schneide(z, R, H, R, H + q.Punkt_Wert3 * f); a.code != 0) {
                if (q.Punkt_Hoehenzustand == 5)
                    Testlinie(a, q.Punkt_Hoehenzustand, q.Punkt_EV1, q.Punkt_NV1, q.Punkt_EP1);
                else
                    Gestrichelt(a);
            }
        }
        if (o.Mit_Punktsignaturen == 0)
            Endpunkt(z, R, H, r_end);
    });
}

// Draws the ellipse as 100 chords, each clipped on its own. Colour, width and style are those
// already set on the surface, so the caller must set them first.
void Plotte_Ellipse(Papier& p, double R, double H, double a, double b, double t)
{
    Ebenenziel z = Ebenenziel_Blatt(p);
    constexpr double kPi = 6.28318530717959 / 2;
    constexpr int kEcken = 100;
    // The angle counts 400 to a full turn: t = 100 gives a quarter turn.
    const double tau = t / (200 / kPi);
    const double st = std::sin(tau), ct = std::cos(tau);
    auto Ecke = [&](int k) {
        const double phi = k * kPi / 50;
        const double ca = a * std::cos(phi), sb = b * std::sin(phi);
        // At t = 0 semi-axis a points north, corner 0 being (R, H + a); at t = 100 it points east,
        // so t turns clockwise from north.
        return hauptfenster::Versatz{R + ca * st - sb * ct, H + ca * ct + sb * st};
    };
    hauptfenster::Versatz von = Ecke(0);
    const hauptfenster::Versatz erste = von;
    const Farbe farbe = z.flaeche.ForeColor();
    for (int k = 1; k <= kEcken; ++k) {
        // The last chord ends on the stored first corner, so rounding in the sine of a full turn
        // leaves no gap.
        const hauptfenster::Versatz bis = k == kEcken ? erste : Ecke(k);
        if (const auto s = Schneide(z, von.dR, von.dH, bis.dR, bis.dH); s.code != 0)
            Strich(z, s, farbe);
        von = bis;
    }
}

// Rows are taken by position state -3 whatever k is; k picks the scale, pen width and colour.
void Plotte_Fehlerellipsen(Papier& p, std::int16_t k)
{
    if (!Massstab_gueltig(p.core) || !Ergebnisart_gueltig(k))
        return;
    const Core& core = p.core;
    const Einstellungen& e = core.einstellungen;
    const Objektauswahl& o = core.teil.objektauswahl;
    Ebenenziel z = Ebenenziel_Blatt(p);
    const double f = e.Vektormassstab[k] / core.netz.plotblock.Grundrissfaktor / 100;
    const float r_end = Radius_mm(z, z.masse.Endpunktradius);
    const Punkttabelle& punkte = core.teil.punkte;
    // Every chord of an ellipse lies within the circle of its longer semi-axis.
    auto box = [&](std::size_t i) -> std::optional<Zeilenbox> {
        const Punkt& q = punkte[i];
        if (q.Punkt_Lagezustand != -3 || e.vektNdrw[k] < 1)
            return std::nullopt;
        // Either value may be the longer axis or negative, hence the larger absolute value: 2 and
        // -5 give 5, whatever the rotation.
        const double a = std::max(std::abs(q.Punkt_Wert1 * f), std::abs(q.Punkt_Wert2 * f));
        return Zeilenbox::um(q.Punkt_R, q.Punkt_H, a + std::abs(r_end));
    };
    Fuer_Zeilen_im_Blatt(p, Ebene::Fehlerellipsen, k, punkte.Anzahl(), box, [&](std::size_t i) {
        const Punkt& q = punkte[i];
        if (q.Punkt_Lagezustand != -3)
            return;
        if (e.vektNdrw[k] < 1)
            return;
        z.flaeche.DrawWidth(Papierbreite(e.vektNdrw[k], e.faktorStrich));
        // Set again for each row, since Plotte_Ellipse reads its colour from the surface and the
        // end dot of an earlier row leaves it black.
        z.flaeche.ForeColor(e.vektNrgb[k]);
        z.flaeche.DrawStyle(platform::vbSolid);
        // The first two values are lengths and are scaled; the third is the angle and goes in as
        // stored.
        Plotte_Ellipse(p, q.Punkt_R, q.Punkt_H, q.Punkt_Wert1 * f, q.Punkt_Wert2 * f, q.Punkt_Wert3);
        if (o.Mit_Punktsignaturen == 0 && Kreis_sichtbar(z, q.Punkt_R, q.Punkt_H, r_end)) {
            z.flaeche.ForeColor(kSchwarz);
            z.flaeche.FillColor(kSchwarz);
            Endpunkt(z, q.Punkt_R, q.Punkt_H, r_end);
        }
    });
}

} // namespace kalmor::plot
