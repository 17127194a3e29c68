#include "kalmor/plotmassstab.h"

#include <algorithm>
#include <cmath>

#include "kalmor/ausdehnung.h"
#include "kalmor/core.h"
#include "kalmor/drucker.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/legendentexte.h"
#include "kalmor/erster_durchgang.h"

namespace kalmor {

namespace {

constexpr std::int32_t kHochformat = 1;
constexpr std::int32_t kQuerformat = 2;
constexpr std::int32_t kHeftrand_oben = 1;
constexpr std::int32_t kHeftrand_links = 2;

// Margins of a sheet, metres on paper: a 15 mm binding strip on one side,
// half a millimetre elsewhere, 12 mm at the bottom for the sheet designation.
constexpr double kRand_schmal = 0.0005;
constexpr double kRand_Heftung = 0.015;
constexpr double kRand_Bezeichnung = 0.012;

// Printable area of A4 without a printer, metres (portrait; landscape).
constexpr double kHoch_Breite = 0.1967, kHoch_Hoehe = 0.2852;
constexpr double kQuer_Breite = 0.2864, kQuer_Hoehe = 0.1986;

constexpr double kHoehe_je_Zeichenhoehe = 1.68;  // a line of text per character height
constexpr double kLegende_Hoehenzugabe_mm = 4;
constexpr double kLegende_Breitenzugabe_mm = 6;
// Screen font size in points for a character height in mm, for the aspect
// ratio of a title line without a printer (capitals are about 0.7 em high).
constexpr double kPunkte_je_mm_Zeichenhoehe = 72.0 / 25.4 / 0.7;

bool Gueltiger_Faktor(double f) { return f > 0 && std::isfinite(f); }

// The plan factor (1 / scale number) of entry i of the scale list; 0 for an
// entry that gives no positive number.
double Massstab_von_Index(const Core& core, int i) {
    Text normiert;
    double M = 0;
    Normiere_Massstabszahl(core.layout.Massstabsliste[static_cast<std::size_t>(i)], normiert, M);
    return M > 0 ? 1 / M : 0;
}

// The walk of the automatic choice: from 1:100 (index Massstabsliste_Max)
// towards 1:5 000 000, the first scale at which the extent fits one sheet;
// index 0 when none does. Leaves Grundrissfaktor and Ausdehnung at that index.
int Laufe_Massstaebe(Core& core, Ausdehnungsvorrat& vorrat) {
    Plotblock& b = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    const Ausdehnung& a = core.layout.ausdehnung;
    for (int i = Massstabsliste_Max; i >= 0; --i) {
        const double f = Massstab_von_Index(core, i);
        if (!(f > 0)) continue;
        // A scale at which the data alone overflow the sheet cannot fit: the
        // walk goes on without computing the whole extent there (the walk
        // itself, and so the choice, stay the same).
        if (i > 0 && vorrat.Zu_gross_fuer(core.einstellungen, f, s.Blattbreite, s.Blatthoehe)) continue;
        b.Grundrissfaktor = f;
        Berechne_Zeichnungsausdehnung(core, vorrat);
        if (Blattquotient(a.Rmax - a.Rmin, b.Grundrissfaktor, s.Blattbreite) <= 1 &&
            Blattquotient(a.Hmax - a.Hmin, b.Grundrissfaktor, s.Blatthoehe) <= 1) {
            return i;
        }
    }
    return 0;
}

void Setze_Format(Core& core, std::int32_t ausrichtung, std::int32_t heftrand) {
    core.netz.plotblock.Ausrichtung = ausrichtung;
    core.netz.plotblock.Heftrand = heftrand;
    Bestimme_Blattgroesse(core);
}

// A drawing that fits no listed scale at all (coordinates far beyond any
// network) would need more than kBlaetter_Hoechstzahl sheets even at
// 1:5 000 000: the automatic choice then goes on in steps of ten beyond the
// list until the division stays within the bound.
void Begrenze_auf_Blattzahl(Core& core, Ausdehnungsvorrat& vorrat) {
    Plotblock& b = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    const Ausdehnung& a = core.layout.ausdehnung;
    constexpr int kVersuche = 40;
    for (int n = 0; n < kVersuche; ++n) {
        const double qR = (a.Rmax - a.Rmin) * b.Grundrissfaktor / s.Blattbreite;
        const double qH = (a.Hmax - a.Hmin) * b.Grundrissfaktor / s.Blatthoehe;
        const double q = std::max(qR, qH);
        if (!(q >= kBlaetter_Hoechstzahl) || !std::isfinite(q)) return;
        const double stufen = std::max(1.0, std::ceil(std::log10(q / (kBlaetter_Hoechstzahl - 1))));
        const double f = b.Grundrissfaktor / std::pow(10.0, stufen);
        if (!Gueltiger_Faktor(f) || !std::isnormal(f)) return;
        b.Grundrissfaktor = f;
        Berechne_Zeichnungsausdehnung(core, vorrat);
    }
}

// Sheets across and up from the plotter origin to the far edges of the
// extent; true when one of them had to be cut.
bool Berechne_Blattzahlen(Core& core) {
    const Plotblock& b = core.netz.plotblock;
    const Seitengeometrie& s = core.layout.seite;
    const Ausdehnung& a = core.layout.ausdehnung;
    Seitenlayout& l = core.layout;
    bool begrenzt = false;
    l.Blaetter_Rechts_Auto = Blattanzahl(a.Rmax - b.Plotternull_R, b.Grundrissfaktor, s.Blattbreite, begrenzt);
    l.Blaetter_Hoch_Auto = Blattanzahl(a.Hmax - b.Plotternull_H, b.Grundrissfaktor, s.Blatthoehe, begrenzt);
    return begrenzt;
}

// Counts in use: the computed ones when automatic, the user's otherwise,
// always within 1 .. kBlaetter_Hoechstzahl; Blaetter_begrenzt tells whether
// the counts in use were cut.
void Setze_Blaetter(Core& core, bool auto_begrenzt) {
    Plotblock& b = core.netz.plotblock;
    Seitenlayout& l = core.layout;
    l.Blaetter_begrenzt = false;
    if (b.Blatt_Auto) {
        b.Blaetter_Rechts = l.Blaetter_Rechts_Auto;
        b.Blaetter_Hoch = l.Blaetter_Hoch_Auto;
        l.Blaetter_begrenzt = auto_begrenzt;
    }
    for (std::int32_t* n : {&b.Blaetter_Rechts, &b.Blaetter_Hoch}) {
        if (*n <= 0) *n = 1;
        if (*n > kBlaetter_Hoechstzahl) {
            *n = kBlaetter_Hoechstzahl;
            l.Blaetter_begrenzt = true;
        }
    }
}

void Abschluss_automatisch(Core& core) {
    Plotblock& b = core.netz.plotblock;
    const Ausdehnung& a = core.layout.ausdehnung;
    b.Plotternull_R = a.Rmin;
    b.Plotternull_H = a.Hmin;
    b.Blatt_Auto = true;
    Setze_Blaetter(core, Berechne_Blattzahlen(core));
    Sichere_Ploteinstellungen(core, 2);
}

void Fall_automatischer_Massstab(Core& core, Ausdehnungsvorrat& vorrat) {
    Setze_Format(core, kQuerformat, kHeftrand_oben);
    const int iQ = Laufe_Massstaebe(core, vorrat);
    Setze_Drucker_zurueck(core);

    Setze_Format(core, kHochformat, kHeftrand_links);
    const int iH = Laufe_Massstaebe(core, vorrat);
    Setze_Drucker_zurueck(core);

    // Equal scales go to Hochformat.
    if (iQ > iH) {
        Setze_Format(core, kQuerformat, kHeftrand_oben);
        core.netz.plotblock.Grundrissfaktor = Massstab_von_Index(core, iQ);
        Berechne_Zeichnungsausdehnung(core, vorrat);
    }
    Begrenze_auf_Blattzahl(core, vorrat);
    Abschluss_automatisch(core);
}

// Sheets of the whole division in the current orientation (at most
// kBlaetter_Hoechstzahl squared, so the product cannot overflow).
std::int64_t Blaetter_gesamt(Core& core) {
    const Seitengeometrie& s = core.layout.seite;
    const Ausdehnung& a = core.layout.ausdehnung;
    const double f = core.netz.plotblock.Grundrissfaktor;
    bool begrenzt = false;
    const std::int64_t n = Blattanzahl(a.Rmax - a.Rmin, f, s.Blattbreite, begrenzt);
    return n * Blattanzahl(a.Hmax - a.Hmin, f, s.Blatthoehe, begrenzt);
}

void Fall_fester_Massstab(Core& core, Ausdehnungsvorrat& vorrat) {
    Setze_Format(core, kQuerformat, kHeftrand_oben);
    Berechne_Zeichnungsausdehnung(core, vorrat);
    const std::int64_t nQ = Blaetter_gesamt(core);
    Setze_Drucker_zurueck(core);

    Setze_Format(core, kHochformat, kHeftrand_links);
    Berechne_Zeichnungsausdehnung(core, vorrat);
    const std::int64_t nH = Blaetter_gesamt(core);
    Setze_Drucker_zurueck(core);

    // Equal numbers of sheets go to Hochformat.
    if (nH > nQ) {
        Setze_Format(core, kQuerformat, kHeftrand_oben);
        Berechne_Zeichnungsausdehnung(core, vorrat);
    }
    Abschluss_automatisch(core);
}

void Fall_bekannte_Ausrichtung(Core& core, Ausdehnungsvorrat& vorrat) {
    Bestimme_Blattgroesse(core);
    Berechne_Zeichnungsausdehnung(core, vorrat);
    // An origin beyond any grid (earlier builds wrote one after a label was
    // dragged far off) places no sheet: the division starts at the drawing's
    // lower-left corner, as the automatic layout starts it, and keeps the
    // scale, orientation and sheets of the file.
    Plotblock& b = core.netz.plotblock;
    if (!(std::fabs(b.Plotternull_R) <= kGroesster_Wert && std::fabs(b.Plotternull_H) <= kGroesster_Wert)) {
        b.Plotternull_R = core.layout.ausdehnung.Rmin;
        b.Plotternull_H = core.layout.ausdehnung.Hmin;
    }
    Setze_Blaetter(core, Berechne_Blattzahlen(core));
    Sichere_Ploteinstellungen(core, 2);
}

// The width of one title line in mm: with the printer in its font, else from
// the aspect ratio of the text in the screen font at the line's height.
double Titelbreite_mm(Core& core, const Titelzeile& z, const Text& text) {
    if (core.druckerzustand.Drucker_vorhanden) {
        Schriftgroesse_fuer_Hoehe(core, z.getTitelSize(), z.getTitelFont(), z.getTitelBold(), z.getTitelItal(),
                                  z.getTitelUndr(), 0);
        const auto w = core.dienste.drucker.textWidthMm(text);
        if (w && std::isfinite(*w)) return *w;
    }
    const double hoehe = static_cast<double>(z.getTitelSize()) * kHoehe_je_Zeichenhoehe;
    const Schriftart schrift{z.getTitelFont(), static_cast<double>(z.getTitelSize()) * kPunkte_je_mm_Zeichenhoehe,
                             z.getTitelBold(), z.getTitelItal(), z.getTitelUndr()};
    const Textmass m = core.dienste.textmass.measure(text, schrift);
    if (!(m.hoehe > 0) || !std::isfinite(m.breite / m.hoehe)) return 0;
    return hoehe * m.breite / m.hoehe;
}

}  // namespace

std::vector<Text> Standard_Massstabsliste() {
    return {"5 000 000", "2 500 000", "2 000 000", "1 250 000", "1 000 000", "500 000", "250 000",
            "200 000",   "100 000",   "50 000",    "25 000",    "20 000",    "10 000",  "5 000",
            "2 500",     "2 000",     "1 500",     "1 250",     "1 200",     "1 000",   "750",
            "500",       "250",       "200",       "100"};
}

void Fuelle_Massstabsliste(Core& core) { core.layout.Massstabsliste = Standard_Massstabsliste(); }

void Normiere_Massstabszahl(std::string_view Massstabstext, Text& normiert, double& Zahl) {
    Text t;
    t.reserve(Massstabstext.size());
    for (const char c : Trimme(Massstabstext)) {
        if (c != ' ') t.push_back(c);
    }
    const double zahl = Zahlwert(t);
    Text n = Formatiere_Zahl(zahl, "#############0", "");
    if (n.size() > 3) n.insert(n.size() - 3, 1, ' ');
    if (n.size() > 7) n.insert(n.size() - 7, 1, ' ');
    if (n.size() >= 12) n.insert(n.size() - 11, 1, ' ');
    normiert = std::move(n);
    Zahl = zahl;
}

double Blattquotient(double d, double f, double b) {
    constexpr double kToleranz = 1e-9;
    const double q = d * f / b;
    const double ganz = std::round(q);
    return std::abs(q - ganz) <= std::abs(q) * kToleranz ? ganz : q;
}

std::int32_t Blattanzahl(double d, double f, double b, bool& begrenzt) {
    const double q = Blattquotient(d, f, b);
    if (std::isnan(q) || q < 0) return 1;
    if (q >= kBlaetter_Hoechstzahl) {
        begrenzt = true;
        return kBlaetter_Hoechstzahl;
    }
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::trunc(q)) + 1);
}

void Bestimme_Blattgroesse(Core& core) {
    Plotblock& b = core.netz.plotblock;
    Seitengeometrie& s = core.layout.seite;
    bool vom_Drucker = false;
    if (core.druckerzustand.Drucker_vorhanden) {
        PrinterService& p = core.dienste.drucker;
        p.setOrientation(b.Ausrichtung);
        if (const auto o = p.orientation()) b.Ausrichtung = *o;
        if (const auto bereich = p.printableAreaMm()) {
            // The printer reports its area in single precision.
            s.Blattbreite = static_cast<double>(static_cast<float>(bereich->breite)) * 0.001;
            s.Blatthoehe = static_cast<double>(static_cast<float>(bereich->hoehe)) * 0.001;
            vom_Drucker = true;
        }
    }
    if (!vom_Drucker) {
        // Any orientation but Querformat gets the portrait sheet, so the
        // sheet never keeps the size of an earlier call.
        const bool quer = b.Ausrichtung == kQuerformat;
        s.Blattbreite = quer ? kQuer_Breite : kHoch_Breite;
        s.Blatthoehe = quer ? kQuer_Hoehe : kHoch_Hoehe;
    }
    s.Rand_rechts = kRand_schmal;
    s.Rand_unten = kRand_Bezeichnung;
    s.Rand_links = b.Heftrand == kHeftrand_links ? kRand_Heftung : kRand_schmal;
    s.Rand_oben = b.Heftrand == kHeftrand_oben ? kRand_Heftung : kRand_schmal;
    s.Blattbreite = s.Blattbreite - s.Rand_links - kRand_schmal;
    s.Blatthoehe = s.Blatthoehe - s.Rand_oben - kRand_Bezeichnung;
}

void Bestimme_Plotmassstab(Core& core) {
    if (core.layout.Massstabsliste.size() != static_cast<std::size_t>(Massstabsliste_Max) + 1) {
        Fuelle_Massstabsliste(core);
    }
    Plotblock& b = core.netz.plotblock;
    Ausdehnungsvorrat vorrat;
    if (b.Ausrichtung != kNicht_gesetzt && Gueltiger_Faktor(b.Grundrissfaktor)) {
        Fall_bekannte_Ausrichtung(core, vorrat);
    } else if (b.Ausrichtung == kNicht_gesetzt && Gueltiger_Faktor(b.Grundrissfaktor)) {
        Fall_fester_Massstab(core, vorrat);
    } else {
        // No plan scale (also a known orientation without one, which no
        // layout leaves behind): the automatic choice settles both.
        b.Ausrichtung = kNicht_gesetzt;
        Fall_automatischer_Massstab(core, vorrat);
    }
}

void Berechne_Legendenblock(Core& core, double& Breite, double& Hoehe) {
    Titelzeilen& t = core.titelzeilen;
    const double k = kHoehe_je_Zeichenhoehe;
    Hoehe = (static_cast<double>(t[1].getTitelSize()) + static_cast<double>(t[3].getTitelSize()) +
             static_cast<double>(t[4].getTitelSize())) *
                k +
            kLegende_Hoehenzugabe_mm;
    if (!t[2].getTitelText().empty()) Hoehe += static_cast<double>(t[2].getTitelSize()) * k;

    double breite = Titelbreite_mm(core, t[1], t[1].getTitelText());
    if (!t[2].getTitelText().empty()) breite = std::max(breite, Titelbreite_mm(core, t[2], t[2].getTitelText()));
    for (const int z : {3, 4}) {
        const Text text = t[z].getTitelText().empty() ? Bilde_Titeltext(core, z) : t[z].getTitelText();
        breite = std::max(breite, Titelbreite_mm(core, t[z], text));
    }
    Breite = breite + kLegende_Breitenzugabe_mm;

    Plotblock& b = core.netz.plotblock;
    Setze_Blaetter(core, b.Blatt_Auto && Berechne_Blattzahlen(core));

    const double f = b.Grundrissfaktor;
    if (!Gueltiger_Faktor(f)) return;  // no scale, no place in the world
    const Seitengeometrie& s = core.layout.seite;
    const double E = b.Plotternull_R + b.Blaetter_Rechts * s.Blattbreite / f;
    const double N = b.Plotternull_H + b.Blaetter_Hoch * s.Blatthoehe / f;
    const double w = Breite / f / 1000;
    const double h = Hoehe / f / 1000;
    Legendenblock& l = core.layout.legende;
    switch (b.Legendenposition) {
    case 1: l = {b.Plotternull_R, N - h, b.Plotternull_R + w, N}; break;
    case 2: l = {b.Plotternull_R, b.Plotternull_H, b.Plotternull_R + w, b.Plotternull_H + h}; break;
    case 3: l = {E - w, N - h, E, N}; break;
    case 4: l = {E - w, b.Plotternull_H, E, b.Plotternull_H + h}; break;
    default: break;
    }
}

bool Melde_Blattbegrenzung(Core& core) {
    if (!core.layout.Blaetter_begrenzt) return false;
    core.dienste.ui.showMessage(
        "Plotten",
        "Die Zeichnung braucht bei diesem Ma\xDF" "stab mehr als 999 Bl\xE4tter nach rechts oder nach oben.\r"
        "Geplottet werden h\xF6" "chstens 999 Bl\xE4tter in jeder Richtung.");
    return true;
}

}  // namespace kalmor
