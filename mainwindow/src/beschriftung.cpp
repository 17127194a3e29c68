/*
 * Works out where the label of a point sits and what text its info box shows. Beschriftungsbezug
 * displaces the point by its scaled values for two of the point states, and Bilde_Punktinfo takes
 * the same anchor for these states, so that label and info text start from one place. The absolute
 * value of a state picks the kind of text, and its sign, where it is used, picks the heading.
 */
#include "kalmor/mainwindow/beschriftung.h"

#include <cmath>
#include <cstdlib>

#include "kalmor/zahlfelder.h"

namespace kalmor::hauptfenster {

namespace {

const Text CRLF = "\r\n";

// A value in centimetres, one decimal, right-aligned in nine characters.
Text v(double x) { return Formatiere_Zahl(x, "######0.0", " "); }

} // namespace

Weltpunkt Beschriftungsbezug(const Core& core, std::size_t i)
{
    const Punkt& p = core.teil.punkte[i];
    const double M = core.netz.plotblock.Grundrissfaktor;
    const auto& vm = core.einstellungen.Vektormassstab;
    // The position state is tested first, so a point with states 1 and 4 is placed by its position
    // values. With a scale of 500, M = 5 and a value of 3, f1 is 500 / 5 / 100 = 1 and the anchor
    // moves by 3.
    if (std::abs(p.Punkt_Lagezustand) == 1) {
        const double f1 = vm[1] / M / 100;
        return {p.Punkt_R + p.Punkt_Wert1 * f1, p.Punkt_H + p.Punkt_Wert2 * f1};
    }
    if (std::abs(p.Punkt_Hoehenzustand) == 4) {
        const double f4 = vm[4] / M / 100;
        return {p.Punkt_R + p.Punkt_Epoche / M / 1000, p.Punkt_H + p.Punkt_Wert3 * f4};
    }
    return {p.Punkt_R, p.Punkt_H};
}

Punktinfo Bilde_Punktinfo(const Core& core, std::size_t i)
{
    const Punkt& p = core.teil.punkte[i];
    const Text& L = p.Punkt_Bezeichnung;
    const int lage = p.Punkt_Lagezustand;
    const int hoehe = p.Punkt_Hoehenzustand;
    Punktinfo info;
    info.anker = {p.Punkt_R, p.Punkt_H};
    const Text pbz = L.empty() ? Text() : "PBZ: " + L + CRLF;

    // A later epoch shows the change from the previous one, which is the row before it.
    // Row 1 has no row before it: its values are shown as they are.
    auto differenz = [&](double Punkt::*wert) {
        double d = p.*wert;
        // With an epoch above 0, the value 1.5 in row 4 and 1.2 in row 3, the text shows 0.3.
        if (p.Punkt_Epoche > 0 && i > 1)
            d -= core.teil.punkte[i - 1].*wert;
        return d;
    };

    if (std::abs(lage) == 1) {
        info.anker = Beschriftungsbezug(core, i);
        const double dy = differenz(&Punkt::Punkt_Wert1), dx = differenz(&Punkt::Punkt_Wert2);
        // The length comes from the two differences; it is not the difference of two lengths.
        const double ds = std::sqrt(dy * dy + dx * dx);
        info.text = (L.empty() ? Text() : "Epoche: " + L + CRLF) + (lage == 1 ? "Anschlusspunkt" : "Neupunkt") + CRLF +
                    "Dy =    " + v(dy) + " cm" + CRLF + "Dx =    " + v(dx) + " cm" + CRLF + "Ds =    " + v(ds) + " cm";
    } else if (std::abs(hoehe) == 4) {
        info.anker = Beschriftungsbezug(core, i);
        const double dh = differenz(&Punkt::Punkt_Wert3);
        // The escape \xF6 ends at the h, which is no hexadecimal digit; a letter from a to f right
        // after it would be read as part of the number.
        info.text = (L.empty() ? Text() : "Epoche: " + L + CRLF) + (hoehe == 4 ? "Anschlusspunkt" : "Neupunkt") + CRLF +
                    "DH\xF6he = " + v(dh) + " cm";
    } else if (lage == 0 && hoehe == 0) {
        info.text = L.empty() ? Text() : "PBZ: " + L;
    } else if (std::abs(lage) == 2) {
        const double rs = std::sqrt(p.Punkt_Wert1 * p.Punkt_Wert1 + p.Punkt_Wert2 * p.Punkt_Wert2);
        info.text = pbz + (lage == 2 ? "St\xFCtzpunkt" : "Umformungspunkt") + CRLF + "Ry =    " + v(p.Punkt_Wert1) +
                    " cm" + CRLF + "Rx =    " + v(p.Punkt_Wert2) + " cm" + CRLF + "Rs =    " + v(rs) + " cm";
        if (std::abs(hoehe) == 5)
            info.text += CRLF + "RH\xF6he = " + v(p.Punkt_Wert3) + " cm";
    } else if (std::abs(lage) == 3) {
        info.text = pbz + "a = " + v(p.Punkt_Wert1) + " cm" + CRLF + "b = " + v(p.Punkt_Wert2) + " cm" + CRLF + "t = " +
                    v(p.Punkt_Wert3) + " gon";
    } else if (lage == 0 && std::abs(hoehe) == 5) {
        info.text = pbz + (hoehe == 5 ? "St\xFCtzpunkt" : "Umformungspunkt") + CRLF + "RH\xF6he = " + v(p.Punkt_Wert3) + " cm";
    } else if (lage == 0 && std::abs(hoehe) == 6) {
        info.text = pbz + "mH\xF6he = " + v(p.Punkt_Wert3) + " cm";
    }
    return info;
}

} // namespace kalmor::hauptfenster
