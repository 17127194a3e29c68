#include "kalmor/beobachtungen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "kalmor/core.h"
#include "kalmor/graphikformat.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/punkte.h"

namespace kalmor {

// ------------------------------------------------------------------ the key

namespace {

constexpr std::string_view kSchluesselmuster = "#0000000.00";
constexpr std::size_t kSchluesselbreite = 11;
// Hundredths of a key field are kept as an integer below this bound (17
// digits); a wider coordinate is kept as its text only.
constexpr std::int64_t kCent_Grenze = 100'000'000'000'000'000LL;
// Below this magnitude a coordinate times 100 is exact to 1e-4, far inside
// the margin by which the quick rounding stays away from a half.
constexpr double kSchnell_bis = 1e9;
constexpr double kHalb_Abstand = 1e-3;

// The hundredths of Formatiere_Zahl(|x|, "#0000000.00"): the value's 15
// significant decimal digits (as the number formatting sees a Double),
// rounded half away from zero to two decimals.
std::optional<std::int64_t> Cent_ueber_Ziffern(double betrag) {
    char puffer[32];
    const auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::scientific, 14);
    if (fehler != std::errc{}) return std::nullopt;
    char ziffern[15];
    std::size_t n = 0;
    const char* p = puffer;
    for (; p < ende && *p != 'e' && n < sizeof ziffern; ++p) {
        if (*p >= '0' && *p <= '9') ziffern[n++] = *p;
    }
    while (p < ende && *p != 'e') ++p;
    int exponent = 0;
    if (p + 1 < ende) std::from_chars(p + (p[1] == '+' ? 2 : 1), ende, exponent);
    // Digits up to the hundredths, and the digit after them for the rounding.
    const int stellen = exponent + 3;
    if (stellen < 0) return std::int64_t{0};
    if (stellen > 17) return std::nullopt;
    std::int64_t cent = 0;
    for (int i = 0; i < stellen; ++i) cent = cent * 10 + (i < static_cast<int>(n) ? ziffern[i] - '0' : 0);
    if (stellen < static_cast<int>(n) && ziffern[stellen] >= '5') ++cent;
    return cent;
}

}  // namespace

std::optional<std::int64_t> Linienschluessel_Cent(double x) {
    if (!std::isfinite(x)) return std::int64_t{0};  // written as 0
    const double betrag = std::fabs(x);
    std::optional<std::int64_t> cent;
    if (betrag < kSchnell_bis) {
        const double y = betrag * 100.0;
        const double unten = std::floor(y);
        const double rest = y - unten;
        if (std::fabs(rest - 0.5) > kHalb_Abstand) cent = static_cast<std::int64_t>(unten) + (rest > 0.5 ? 1 : 0);
    }
    if (!cent) cent = Cent_ueber_Ziffern(betrag);
    if (!cent || *cent >= kCent_Grenze) return std::nullopt;
    return std::signbit(x) ? -*cent : *cent;
}

namespace {

Text Feld_aus_Cent(std::int64_t cent) {
    const bool negativ = cent < 0;
    const std::uint64_t betrag = negativ ? 0 - static_cast<std::uint64_t>(cent) : static_cast<std::uint64_t>(cent);
    Text ganz = std::to_string(betrag / 100);
    Text feld;
    if (negativ) feld += '-';
    if (ganz.size() < 7) feld.append(7 - ganz.size(), '0');
    feld += ganz;
    feld += '.';
    feld += static_cast<char>('0' + betrag % 100 / 10);
    feld += static_cast<char>('0' + betrag % 10);
    return feld;
}

// The hundredths of one field of a key as written ("  -0000012.34"); nothing
// for a field that no coordinate below the bound gives.
std::optional<std::int64_t> Cent_aus_Feld(std::string_view f) {
    f = Trimme_links(f);
    bool negativ = false;
    if (!f.empty() && f.front() == '-') {
        negativ = true;
        f.remove_prefix(1);
    }
    const auto punkt = f.find('.');
    if (punkt == std::string_view::npos || punkt == 0 || f.size() != punkt + 3 || punkt > 15) return std::nullopt;
    std::int64_t cent = 0;
    for (const char ch : f) {
        if (ch == '.') continue;
        if (ch < '0' || ch > '9') return std::nullopt;
        cent = cent * 10 + (ch - '0');
    }
    if (cent >= kCent_Grenze) return std::nullopt;
    return negativ ? -cent : cent;
}

}  // namespace

Text Linienschluessel_Feld(double x) {
    if (const auto cent = Linienschluessel_Cent(x)) return Feld_aus_Cent(*cent);
    return Text(Trimme_links(Formatiere_Zahl(x, kSchluesselmuster, " ")));
}

namespace {

void Haenge_Feld_an(Text& schluessel, const Text& feld, std::size_t breite) {
    schluessel.append(breite - feld.size(), ' ');
    schluessel += feld;
}

// The key of four formatted coordinates at their common width.
Text Setze_Schluessel(const Text& r1, const Text& h1, const Text& r2, const Text& h2) {
    const std::size_t breite = std::max({kSchluesselbreite, r1.size(), h1.size(), r2.size(), h2.size()});
    Text s;
    s.reserve(4 * breite);
    Haenge_Feld_an(s, r1, breite);
    Haenge_Feld_an(s, h1, breite);
    Haenge_Feld_an(s, r2, breite);
    Haenge_Feld_an(s, h2, breite);
    return s;
}

}  // namespace

Text Linienschluessel(double R1, double H1, double R2, double H2) {
    return Setze_Schluessel(Linienschluessel_Feld(R1), Linienschluessel_Feld(H1), Linienschluessel_Feld(R2),
                            Linienschluessel_Feld(H2));
}

std::array<double, 4> Linienschluessel_Koordinaten(std::string_view schluessel) {
    std::array<double, 4> k{0, 0, 0, 0};
    if (schluessel.empty() || schluessel.size() % 4 != 0) return k;
    const std::size_t breite = schluessel.size() / 4;
    // Every line's ends are read back from its key on every redraw and layout.
    // A field as the key writer writes it is read as whole hundredths: for c
    // below 2^53, c / 100 is the correctly rounded value of the decimal text,
    // as Zahlwert gives it.
    // Anything else takes Feldzahl, whose value is Zahlwert's (the padding it
    // would not take is spaces, which Zahlwert skips).
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view feld = schluessel.substr(i * breite, breite);
        constexpr std::int64_t kExakt = std::int64_t{1} << 53;  // cents a double holds exactly
        if (const auto cent = Cent_aus_Feld(feld); cent && *cent < kExakt && *cent > -kExakt)
            k[i] = static_cast<double>(*cent) / 100.0;
        else
            k[i] = Feldzeile::Feldzahl(Trimme(feld));
    }
    return k;
}

// -------------------------------------------------------------- Linienindex

std::size_t Linienindex::Centhash::operator()(const Centpaar& k) const noexcept {
    std::uint64_t h = 0;
    for (const std::int64_t c : k) h = Mische64(h ^ static_cast<std::uint64_t>(c));
    return static_cast<std::size_t>(h);
}

std::optional<std::array<Linienindex::Centende, 2>> Linienindex::Enden_des_Schluessels(std::string_view s) {
    if (s.empty() || s.size() % 4 != 0) return std::nullopt;
    const std::size_t breite = s.size() / 4;
    std::array<std::int64_t, 4> k{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = Cent_aus_Feld(s.substr(i * breite, breite));
        if (!c) return std::nullopt;
        k[i] = *c;
    }
    return std::array<Centende, 2>{Centende{k[0], k[1]}, Centende{k[2], k[3]}};
}

void Linienindex::Baue(const Linientabelle& linien, std::size_t weitere) {
    cent_.leeren();
    texte_.clear();
    cent_.reservieren(linien.Anzahl() + weitere);
    for (std::size_t i = 1; i <= linien.Anzahl(); ++i) Trage_ein(linien[i].Linie_Schluessel, i);
}

std::int64_t Linienindex::Suche(const Centende& a, const Centende& b) const {
    const bool a_zuerst = a < b;
    const Centpaar paar = a_zuerst ? Centpaar{a[0], a[1], b[0], b[1]} : Centpaar{b[0], b[1], a[0], a[1]};
    const std::size_t wert = cent_.suche(paar);
    if (wert == 0) return 0;
    const auto zeile = static_cast<std::int64_t>(wert / 2);
    const bool zeile_beginnt_mit_erstem = (wert % 2) == 0;
    // The row runs from the pair's first end when the flag is clear.
    return (zeile_beginnt_mit_erstem == a_zuerst) ? zeile : -zeile;
}

void Linienindex::Trage_ein(const Centende& anfang, const Centende& ende, std::size_t zeile) {
    const bool anfang_zuerst = anfang < ende;
    const Centpaar paar = anfang_zuerst ? Centpaar{anfang[0], anfang[1], ende[0], ende[1]}
                                        : Centpaar{ende[0], ende[1], anfang[0], anfang[1]};
    cent_.eintragen(paar, 2 * zeile + (anfang_zuerst ? 0 : 1));
}

std::size_t Linienindex::Suche(std::string_view schluessel) const {
    if (const auto enden = Enden_des_Schluessels(schluessel)) {
        const std::int64_t i = Suche((*enden)[0], (*enden)[1]);
        return i > 0 ? static_cast<std::size_t>(i) : 0;
    }
    const auto it = texte_.find(schluessel);
    return it == texte_.end() ? 0 : it->second;
}

void Linienindex::Trage_ein(const Text& schluessel, std::size_t zeile) {
    if (const auto enden = Enden_des_Schluessels(schluessel)) {
        Trage_ein((*enden)[0], (*enden)[1], zeile);
    } else {
        texte_[schluessel] = zeile;
    }
}

// --------------------------------------------------------------- Suche_Linie

std::int64_t Suche_Linie(Core& core, double R1, double H1, double R2, double H2, int& skip, Linienindex* index) {
    Linientabelle& linien = core.linien.linien;
    const auto cr1 = Linienschluessel_Cent(R1), ch1 = Linienschluessel_Cent(H1);
    const auto cr2 = Linienschluessel_Cent(R2), ch2 = Linienschluessel_Cent(H2);
    const bool in_cent = index && cr1 && ch1 && cr2 && ch2;
    Text hin;
    if (in_cent) {
        // The usual case: equal hundredths are equal key texts, so the texts
        // are only made for a new row.
        if (*cr1 == *cr2 && *ch1 == *ch2) {
            skip = 1;
            return 0;
        }
        skip = 0;
        const std::int64_t gefunden = index->Suche({*cr1, *ch1}, {*cr2, *ch2});
        if (gefunden != 0) return gefunden;
        hin = Setze_Schluessel(Feld_aus_Cent(*cr1), Feld_aus_Cent(*ch1), Feld_aus_Cent(*cr2), Feld_aus_Cent(*ch2));
    } else {
        const Text r1 = Linienschluessel_Feld(R1);
        const Text h1 = Linienschluessel_Feld(H1);
        const Text r2 = Linienschluessel_Feld(R2);
        const Text h2 = Linienschluessel_Feld(H2);
        // Both ends the same point (after rounding to 0.01 m): no line.
        if (r1 == r2 && h1 == h2) {
            skip = 1;
            return 0;
        }
        skip = 0;
        hin = Setze_Schluessel(r1, h1, r2, h2);
        const Text rueck = Setze_Schluessel(r2, h2, r1, h1);
        std::size_t zeile_hin = 0;
        std::size_t zeile_rueck = 0;
        if (index) {
            zeile_hin = index->Suche(hin);
            zeile_rueck = index->Suche(rueck);
        } else {
            for (std::size_t i = 1; i <= linien.Anzahl(); ++i) {
                if (linien[i].Linie_Schluessel == hin) zeile_hin = i;
                if (linien[i].Linie_Schluessel == rueck) zeile_rueck = i;
            }
        }
        // The last match counts.
        if (zeile_hin != 0 || zeile_rueck != 0) {
            return zeile_hin > zeile_rueck ? static_cast<std::int64_t>(zeile_hin)
                                           : -static_cast<std::int64_t>(zeile_rueck);
        }
    }
    Linie neu;
    neu.Linie_Schluessel = std::move(hin);
    const std::size_t zeile = linien.anfuegen(std::move(neu));
    if (in_cent) {
        index->Trage_ein({*cr1, *ch1}, {*cr2, *ch2}, zeile);
    } else if (index) {
        index->Trage_ein(linien[zeile].Linie_Schluessel, zeile);
    }
    return static_cast<std::int64_t>(zeile);
}

// ------------------------------------------------------ Setze_Endpunktklasse

void Setze_Endpunktklasse(Core& core, double R, double H, std::int64_t index, const Punktindex* punkte) {
    if (index == 0) return;
    const Teilinhalt& teil = core.teil;
    const std::size_t signaturpunkte = std::min(teil.Anzahl_Signaturpunkte, teil.Anzahl_Punkte());
    std::size_t zeile = 0;
    if (punkte) {
        zeile = punkte->Suche(R, H);
    } else {
        for (std::size_t i = signaturpunkte; i >= 1; --i) {
            if (teil.punkte[i].Punkt_R == R && teil.punkte[i].Punkt_H == H) {
                zeile = i;
                break;
            }
        }
    }
    if (zeile == 0 || zeile > signaturpunkte) return;
    const std::int32_t klasse = Bestimme_Punktklasse(core, zeile);
    if (index > 0) {
        core.linien.linien[static_cast<std::size_t>(index)].Linie_Klasse_Anfang = klasse;
    } else {
        core.linien.linien[static_cast<std::size_t>(-index)].Linie_Klasse_Ende = klasse;
    }
}

// ----------------------------------------------------------- the test values

void Aktualisiere_Beobachtungstestwerte(std::size_t k, double& EV, double& NV, double& EP, const Feldzeile& z,
                                        double stndwert) {
    if (!z.hat(k)) return;
    const double ev = z.zahl(k);
    if (ev < EV) EV = ev;
    if (ev < stndwert) return;
    if (z.hat(k + 1)) {
        const double nv = z.zahl(k + 1);
        if (nv > NV) NV = nv;
    }
    if (!z.hat(k + 2)) return;
    const double ep = z.zahl(k + 2);
    if (ep > EP) EP = ep;
}

// ------------------------------------------------------------------ readers

namespace {

// What the three readers share: the part's lines, the line and point
// indexes, the cut line and the threshold.
struct Beobachtungslauf {
    // `auswahl`: the keyword bits of the lines the run reads; each may add a row.
    Beobachtungslauf(Core& c, std::uint32_t auswahl)
        : core(c), stndwert(c.einstellungen.stndwert), klassen(c.graphikpuffer.indizes.klassen),
          linien(c.graphikpuffer.indizes.linien) {
        const std::size_t zeilen = Anzahl_Zeilen_des_Teils(c, auswahl);
        c.linien.linien.reservieren(c.linien.linien.Anzahl() + zeilen);
        // Only the part's own points give end classes (see Setze_Endpunktklasse).
        klassen.Baue_Klassen(c.teil.punkte, std::min(c.teil.Anzahl_Signaturpunkte, c.teil.Anzahl_Punkte()));
        linien.Baue(c.linien.linien, zeilen);
    }
    Core& core;
    double stndwert;
    Punktindex& klassen;  // position -> Punktklasse + 1
    Linienindex& linien;
    Feldzeile z;

    // Records of one station follow each other, so the last few points
    // answer most lookups before the index is asked.
    struct Gemerkt {
        double R = 0, H = 0;
        std::size_t klasse = 0;
        bool belegt = false;
    };
    std::array<Gemerkt, 4> gemerkt{};
    std::size_t naechster = 0;
    std::size_t Klasse(double R, double H) {
        for (const Gemerkt& g : gemerkt) {
            if (g.belegt && g.R == R && g.H == H) return g.klasse;
        }
        const std::size_t klasse = klassen.Suche(R, H);
        gemerkt[naechster] = {R, H, klasse, true};
        naechster = (naechster + 1) % gemerkt.size();
        return klasse;
    }

    Linie& zeile(std::int64_t index) { return core.linien.linien[static_cast<std::size_t>(std::llabs(index))]; }
    // The signed row of the pair (see Suche_Linie); 0 when both ends are the
    // same point and the record draws no line.
    std::int64_t Paar(double R1, double H1, double R2, double H2) {
        int skip = 0;
        const std::int64_t index = Suche_Linie(core, R1, H1, R2, H2, skip, &linien);
        return skip == 1 ? 0 : index;
    }
    // Setze_Endpunktklasse(point, +index) for one end, with the class read
    // from the index rather than the point table.
    void Endklasse(double R, double H, std::int64_t index) {
        const std::size_t klasse = Klasse(R, H);
        if (klasse == 0 || index == 0) return;
        Linie& l = zeile(index);
        (index > 0 ? l.Linie_Klasse_Anfang : l.Linie_Klasse_Ende) = static_cast<std::int32_t>(klasse - 1);
    }
    void Endklassen(double R1, double H1, double R2, double H2, std::int64_t index) {
        Endklasse(R1, H1, index);
        Endklasse(R2, H2, -index);
    }
    void Vorwaerts(Linie& l, std::size_t k) {
        Aktualisiere_Beobachtungstestwerte(k, l.Linie_EV_Hin, l.Linie_NV_Hin, l.Linie_EP_Hin, z, stndwert);
    }
    void Strecke(Linie& l, std::size_t k) {
        Aktualisiere_Beobachtungstestwerte(k, l.Linie_EV_Strecke, l.Linie_NV_Strecke, l.Linie_EP_Strecke, z,
                                           stndwert);
    }
    void Rueckwaerts(Linie& l, std::size_t k) {
        Aktualisiere_Beobachtungstestwerte(k, l.Linie_EV_Rueck, l.Linie_NV_Rueck, l.Linie_EP_Rueck, z, stndwert);
    }
    // A direction observed along the stored line (index > 0) counts forward, one
    // observed against it backward; `code` is the observation kind it marks.
    void Richtung(Linie& l, std::int64_t index, std::int32_t code, std::size_t k) {
        if (index > 0) {
            l.Linie_Richtung_Hin = code;
            Vorwaerts(l, k);
        } else {
            l.Linie_Richtung_Rueck = code;
            Rueckwaerts(l, k);
        }
    }
};

}  // namespace

bool Lies_Lagebeobachtungen(Core& core) {
    static constexpr auto arten = Schluesselbits(reihenfolge::Lagebeobachtungen_Arten);
    static constexpr auto welche_bits = Schluesselbits(reihenfolge::Lagebeobachtungen_Welche);
    Beobachtungslauf lauf(core, Schluesselauswahl(arten));
    Feldzeile& z = lauf.z;
    return Fuer_Zeilen_des_Teils(core, Schluesselauswahl(arten), [&](std::string_view text, std::uint32_t maske) {
        z.zerlege(text);
        const double R1 = z.zahl(2), H1 = z.zahl(3), R2 = z.zahl(4), H2 = z.zahl(5);
        const std::int64_t index = lauf.Paar(R1, H1, R2, H2);
        if (index == 0) return;
        Linie& l = lauf.zeile(index);
        const auto welche = Erstes_Schluesselbit(maske, welche_bits);
        if (*welche == 0) {  // ORIENTIERUNGSRICHTUNG: only on a line that carries nothing else
            if (l.Linie_Strecke != 0 || l.Linie_Richtung_Rueck != 0 || l.Linie_Richtung_Hin != 0 || index < 0) return;
            l.Linie_Strecke = 10;
            lauf.Endklasse(R1, H1, index);
            if (z.hat(6)) {
                l.Linie_Fernziel = Text(z.feld(6));
                ++core.linien.Anzahl_Fernziellabels;
            }
            return;
        }
        if (l.Linie_Strecke == 10) return;
        lauf.Endklassen(R1, H1, R2, H2, index);
        switch (*welche) {
        case 1:  // DISTANZ
            l.Linie_Strecke = 1;
            lauf.Strecke(l, 6);
            break;
        case 2:  // GPS-STRECKE
            l.Linie_Strecke = 2;
            lauf.Strecke(l, 6);
            break;
        case 3:  // RICHTUNG
        case 4:  // GPS-RICHTUNG
            lauf.Richtung(l, index, *welche == 3 ? 11 : 12, 6);
            break;
        default:
            break;
        }
    });
}

bool Lies_Hoehenbeobachtungen(Core& core) {
    static constexpr auto arten = Schluesselbits(reihenfolge::Hoehenbeobachtungen_Arten);
    static constexpr auto welche_bits = Schluesselbits(reihenfolge::Hoehenbeobachtungen_Welche);
    Beobachtungslauf lauf(core, Schluesselauswahl(arten));
    Feldzeile& z = lauf.z;
    return Fuer_Zeilen_des_Teils(core, Schluesselauswahl(arten), [&](std::string_view text, std::uint32_t maske) {
        z.zerlege(text);
        const double R1 = z.zahl(2), H1 = z.zahl(3), R2 = z.zahl(4), H2 = z.zahl(5);
        const std::int64_t index = lauf.Paar(R1, H1, R2, H2);
        if (index == 0) return;
        Linie& l = lauf.zeile(index);
        lauf.Endklassen(R1, H1, R2, H2, index);
        const auto welche = Erstes_Schluesselbit(maske, welche_bits);
        switch (*welche) {
        case 0:  // HÖHENUNTERSCHIED
            l.Linie_Strecke = 1;
            lauf.Strecke(l, 6);
            break;
        case 1:  // GPS-HÖHENUNTERSCHIED
            l.Linie_Strecke = 2;
            lauf.Strecke(l, 6);
            break;
        case 2:  // ZENITWINKEL
            lauf.Richtung(l, index, 11, 6);
            break;
        default:
            break;
        }
    });
}

bool Lies_GPS_Raumvektoren(Core& core) {
    static constexpr auto bits = Schluesselbits(reihenfolge::GPS_Raumvektoren);
    Beobachtungslauf lauf(core, Schluesselauswahl(bits) & ~bits[0]);
    Feldzeile& z = lauf.z;
    return Fuer_Zeilen_des_Teils(core, Schluesselauswahl(bits), [&](std::string_view text, std::uint32_t maske) {
        const auto k = Erstes_Schluesselbit(maske, bits);
        if (!k || *k != 1) return;
        z.zerlege(text);
        double R1 = z.zahl(2), H1 = z.zahl(3), R2 = z.zahl(4), H2 = z.zahl(5);
        // West to east, so a pair gets one orientation whichever way it is named.
        if (R1 > R2) {
            std::swap(R1, R2);
            std::swap(H1, H2);
        }
        const std::int64_t index = lauf.Paar(R1, H1, R2, H2);
        if (index == 0) return;
        lauf.Endklassen(R1, H1, R2, H2, index);
        Linie& l = lauf.zeile(index);
        l.Linie_Richtung_Hin = 11;
        l.Linie_Strecke = 2;
        l.Linie_Richtung_Rueck = 11;
        if (z.hat(14)) {
            lauf.Vorwaerts(l, 6);
            lauf.Strecke(l, 9);
            lauf.Rueckwaerts(l, 12);
        }
    });
}

bool Lies_Beobachtungen(Core& core) {
    core.linien.Anzahl_Fernziellabels = 0;  // lbl_fzbez(1 ..) unloaded
    core.linien.linien.leeren();
    bool gelesen = true;
    switch (core.teil.objektauswahl.Beobachtungsart) {
    case 1:
        gelesen = Lies_Lagebeobachtungen(core);
        break;
    case 2:
        gelesen = Lies_Hoehenbeobachtungen(core);
        break;
    case 3:
        gelesen = Lies_GPS_Raumvektoren(core);
        break;
    default:
        break;
    }
    Melde_Beschriftungen(core);
    return gelesen;
}

}  // namespace kalmor
