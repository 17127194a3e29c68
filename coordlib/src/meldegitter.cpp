#include "meldegitter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace dorvalix {

namespace {

// UTM_Buchstabentabelle: row letters (20), column letters (24, three sets of 8), band
// letters (northern bands N..X counting away from the equator, then southern M..C).
constexpr std::string_view UTM_Buchstabentabelle =
    "ABCDEFGHJKLMNPQRSTUV"
    "ABCDEFGHJKLMNPQRSTUVWXYZ"
    "NPQRSTUVWXMLKJHGFEDC";
constexpr std::string_view Zeilenbuchstaben = UTM_Buchstabentabelle.substr(0, 20);
constexpr std::string_view Spaltenbuchstaben = UTM_Buchstabentabelle.substr(20, 24);
constexpr std::string_view Bandbuchstaben = UTM_Buchstabentabelle.substr(44, 20);

constexpr int Baender_je_Halbkugel = 10;
constexpr int Spalten_je_Satz = 8;
constexpr int Hoechste_Zone = 60;
constexpr int Hoechste_Ziffernzahl = 10;  // digits per half that the reference may hold

constexpr double Bandhoehe = 888000.0;           // northing per 8-degree band, m
constexpr double Quadratgroesse = 100000.0;      // side of a 100-km square, m
constexpr double Zeilenzyklus = 2000000.0;       // the row letters repeat every 2000 km
constexpr double Zeilenversatz_gerade = 500000.0;  // row offset of even zones, m
constexpr double Zonenfaktor = 1000000.0;        // zone number in the millions of the Rechtswert
constexpr double Suedlicher_Hochwertzuschlag = 10000000.0;  // standard southern false northing
constexpr double Nordgrenze_Band_X = 9400000.0;  // northing of the first square wholly north of 84 N
constexpr int Zyklen = 5;                        // 5 x 2000 km cover equator to pole

// 1-based position of c in letters, 0 when absent.
int Index_in(std::string_view letters, char c)
{
    const auto pos = letters.find(c);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// Band index (1 = next to the equator) of a distance from the equator.
int Band_von(double abstand) { return static_cast<int>(abstand / Bandhoehe) + 1; }

// The same for a northern edge: band X (72..84 N) is 12 degrees tall, so beyond the
// tenth 888-km slot it is still band X, up to the square that reaches 84 N.
int Nordband_von(double abstand)
{
    if (abstand >= Nordgrenze_Band_X)
        return 0;
    return std::min(Band_von(abstand), Baender_je_Halbkugel);
}

bool nur_Ziffern(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::int64_t Ziffernwert(std::string_view ziffern)
{
    std::int64_t wert = 0;
    for (char c : ziffern)
        wert = wert * 10 + (c - '0');
    return wert;
}

// Value of the digit half at a resolution of 10^(5-h) m.
double Ziffern_in_Metern(std::int64_t wert, int h)
{
    double skala = 1.0;
    if (h <= 5) {
        for (int k = h; k < 5; ++k)
            skala *= 10.0;
        return static_cast<double>(wert) * skala;
    }
    for (int k = 5; k < h; ++k)
        skala *= 10.0;
    return static_cast<double>(wert) / skala;
}

Meldegitterergebnis Fehler(int code)
{
    Meldegitterergebnis e;
    e.Fehlercode = code;
    return e;
}

}  // namespace

Meldegitterergebnis MELUTM(std::string_view Meldegitterangabe)
{
    std::string_view text = Meldegitterangabe;
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const std::size_t L = text.size();

    // Zone digits up to the first non-digit; leading zeros are allowed, the value decides.
    std::size_t k0 = 0;
    while (k0 < L && text[k0] >= '0' && text[k0] <= '9')
        ++k0;
    if (k0 == 0 || k0 == L)
        return Fehler(MELUTM_Keine_Zone);
    std::int64_t zone = 0;
    for (std::size_t i = 0; i < k0; ++i) {
        zone = zone * 10 + (text[i] - '0');
        if (zone > std::numeric_limits<std::int32_t>::max())
            return Fehler(MELUTM_Zone_ungueltig);
    }
    if (zone < 1 || zone > Hoechste_Zone)
        return Fehler(MELUTM_Zone_ungueltig);

    // Letters beyond the end of the text count as blanks, which match no letter.
    const auto zeichen = [&](std::size_t pos) { return pos < L ? text[pos] : ' '; };

    int b = Index_in(Bandbuchstaben, zeichen(k0));
    if (b == 0)
        return Fehler(MELUTM_Band_ungueltig);
    const bool suedlich = b > Baender_je_Halbkugel;
    if (suedlich)
        b -= Baender_je_Halbkugel;

    const int satz = static_cast<int>((zone + 2) % 3);
    const int spalte =
        Index_in(Spaltenbuchstaben.substr(static_cast<std::size_t>(Spalten_je_Satz * satz), Spalten_je_Satz),
                 zeichen(k0 + 1));
    if (spalte == 0)
        return Fehler(MELUTM_Spalte_ungueltig);

    const int q = Index_in(Zeilenbuchstaben, zeichen(k0 + 2));
    if (q == 0)
        return Fehler(MELUTM_Zeile_ungueltig);

    // Northing of the row's southern edge in the first 2000-km cycle (standard lettering:
    // A at the equator in odd zones, F at the equator in even zones).
    const bool gerade = zone % 2 == 0;
    double basis = (q - 1) * Quadratgroesse - (gerade ? Zeilenversatz_gerade : 0.0);
    if (basis < 0.0)
        basis += Zeilenzyklus;

    // Choose the cycle whose square lies in the band; the square counts when its edge
    // nearer to or farther from the equator falls into the band. The letter cycle runs
    // on unchanged across the equator (10000 km is five cycles), so the southern square
    // is found on the northing with the standard false northing and then measured from
    // the equator; the cycle farthest from the equator wins.
    bool gefunden = false;
    double suedkante = 0.0;  // signed northing of the square's southern edge
    for (int r = 0; r < Zyklen; ++r) {
        const double nordwert = basis + r * Zeilenzyklus;
        double nah = 0.0;
        double fern = 0.0;
        double kante = 0.0;
        if (!suedlich) {
            nah = nordwert;
            fern = nordwert + Quadratgroesse;
            kante = nordwert;
        } else {
            kante = nordwert - Suedlicher_Hochwertzuschlag;
            nah = -(kante + Quadratgroesse);
            fern = -kante;
        }
        const int band_nah = suedlich ? Band_von(nah) : Nordband_von(nah);
        const int band_fern = suedlich ? Band_von(fern) : Nordband_von(fern);
        if (b == band_nah || b == band_fern) {
            if (!gefunden || (suedlich ? kante < suedkante : kante > suedkante))
                suedkante = kante;
            gefunden = true;
        }
    }
    if (!gefunden)
        return Fehler(MELUTM_Zeile_ungueltig);

    const std::size_t d = L - k0 - 3;
    if (d % 2 != 0)
        return Fehler(MELUTM_Ziffern_ungueltig);
    const std::size_t h = d / 2;
    if (h > static_cast<std::size_t>(Hoechste_Ziffernzahl))
        return Fehler(MELUTM_Ziffern_ungueltig);
    const std::string_view ostziffern = text.substr(k0 + 3, h);
    const std::string_view nordziffern = text.substr(k0 + 3 + h, h);
    if (!nur_Ziffern(ostziffern) || !nur_Ziffern(nordziffern))
        return Fehler(MELUTM_Ziffern_ungueltig);

    Meldegitterergebnis e;
    e.Rechtswert = Ziffern_in_Metern(Ziffernwert(ostziffern), static_cast<int>(h)) +
                   (spalte * Quadratgroesse + static_cast<double>(zone) * Zonenfaktor);
    e.Hochwert = Ziffern_in_Metern(Ziffernwert(nordziffern), static_cast<int>(h)) + suedkante;
    e.Fehlercode = 0;
    return e;
}

}  // namespace dorvalix
