#include "kalmor/legendentexte.h"

#include <cmath>

#include "kalmor/core.h"
#include "kalmor/zahlfelder.h"

namespace kalmor {

namespace {

// Scale numbers carry at most one decimal and no padding.
constexpr std::string_view kMassstabsmuster = "####0.#";

// "2." becomes "2": the pattern always writes a point, a zero first decimal
// leaves it alone at the end.
void Punkt_am_Ende_weg(Text& t) {
    if (!t.empty() && t.back() == '.') t.pop_back();
}

// The denominator M of a scale factor 1/M; a factor that is not a positive
// number (never settled, or a broken file) gives "?" instead of a division
// by zero.
Text Massstabszahl(double faktor) {
    if (!(faktor > 0) || !std::isfinite(faktor)) return "?";
    Text t = Formatiere_Zahl(1.0 / faktor, kMassstabsmuster, "");
    Punkt_am_Ende_weg(t);
    return t;
}

const char* Testsuffix(std::int32_t Testgroesse, const char* dritter) {
    switch (Testgroesse) {
    case 1: return ", EV";
    case 2: return ", NV";
    case 3: return dritter;
    default: return "";
    }
}

}  // namespace

Text Bilde_Inhaltstext(const Core& core, int Modus) {
    const Objektauswahl& o = core.teil.objektauswahl;
    const Einstellungen& e = core.einstellungen;
    Text t;

    bool beobachtungen = true;
    const char* drittes_suffix = ", EH";
    switch (o.Beobachtungsart) {
    case 1:
        t += "Lagebeobachtungen";
        drittes_suffix = ", EP";
        break;
    case 2: t += "H\xF6henbeobachtungen"; break;
    case 3: t += "GPS-Raumvektoren"; break;
    default: beobachtungen = false; break;
    }
    if (beobachtungen && o.Mit_Test_Beobachtungen) t += Testsuffix(o.Testgroesse, drittes_suffix);

    if (o.Lageart != 0 && !t.empty()) t += ", ";
    switch (o.Lageart) {
    case 1: t += "Lage\xE4nderungen"; break;
    case 2:
        t += "Lagerestklaffungen";
        if (o.Mit_Test_Restklaffen) t += Testsuffix(o.Testgroesse, ", EP");
        break;
    case 3: t += "Lagefehlerellipsen"; break;
    default: break;
    }
    if (Modus == 1 && o.Lageart > 0 && o.Lageart <= 3) t += " 1: " + Massstabszahl(e.Vektormassstab[o.Lageart]);

    if (o.Hoehenart != 0 && !t.empty()) t += ", ";
    switch (o.Hoehenart) {
    case 1: t += "H\xF6hen\xE4nderungen"; break;
    case 2:
        t += "H\xF6henrestklaffungen";
        if (o.Mit_Test_Restklaffen) t += Testsuffix(o.Testgroesse, ", EH");
        break;
    case 3: t += "H\xF6henfehler"; break;
    default: break;
    }
    if (Modus == 1 && o.Hoehenart > 0 && o.Hoehenart <= 3) {
        t += " 1: " + Massstabszahl(e.Vektormassstab[o.Hoehenart + 3]);
    }
    return t;
}

Text Bilde_Titeltext(const Core& core, int Art) {
    switch (Art) {
    case 3: {
        Text t;
        const Netzteilmodell& netz = core.netz;
        if (netz.Anzahl_Netzteile() > 0 && netz.Aktuelles_Netzteil >= 1 &&
            netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
            t = netz.netzteile[netz.Aktuelles_Netzteil].Netzteil_Name + ": ";
        }
        return t + Bilde_Inhaltstext(core, 1);
    }
    case 4: return "Grundriss 1: " + Massstabszahl(core.netz.plotblock.Grundrissfaktor);
    default: return {};
    }
}

}  // namespace kalmor
