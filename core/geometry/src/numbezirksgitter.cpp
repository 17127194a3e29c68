#include "kalmor/numbezirksgitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "kalmor/datumsverschiebung.h"
#include "kalmor/zahlfelder.h"

namespace kalmor {

namespace {

constexpr double kMeter_je_Zone = 1000000.0;  // the zone number stands in the millions of the easting
constexpr std::int32_t kModus_Zone_gegeben = 0;  // GKGGEG: Zonennummer in
constexpr std::int32_t kModus_in_Zone = 3;       // GEGGKO: Zonennummer in
constexpr std::int32_t kBessel = 1;
constexpr std::int32_t kGauss_Krueger = 1;
constexpr std::int32_t kStreifen_unbestimmt = -99;

// What every build needs: the data's zone, the district row of the datum
// shift, a library. Nothing when the build has to stop before it starts.
struct Grundlage {
    std::int32_t zone = 0;
    Transformationsparameter tr;
};

std::optional<Grundlage> Pruefe_Grundlage(Core& core) {
    const Objektauswahl& a = core.teil.objektauswahl;
    if (a.Bezugssystem <= 0) return std::nullopt;  // local system or not yet determined
    // Only the rows DHDN, ETRS 89 and andere exist; another number read from
    // a file names no datum shift.
    if (a.Bezugssystem > 3) return std::nullopt;
    const double min_r = core.geo.Min_Rechtswert;
    if (!std::isfinite(min_r) || min_r >= kMin_Koordinate_Start) return std::nullopt;  // no data yet
    const double zone = std::trunc(min_r / kMeter_je_Zone);
    if (std::fabs(zone) > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    if (!core.dienste.koordinaten.verfuegbar()) return std::nullopt;
    return Grundlage{static_cast<std::int32_t>(zone), core.einstellungen.Numbez_Tr(a.Bezugssystem)};
}

struct Punkt2 {
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
};

// A window corner in decimal degrees of the DHDN frame (x longitude, y
// latitude). The outputs start as NaN, so a corner the library did not write
// stops the build instead of taking a stale value.
Punkt2 Ecke_in_DHDN(Core& core, const Grundlage& g, double R, double H) {
    double B = std::numeric_limits<double>::quiet_NaN();
    double L = B;
    std::int32_t zone = g.zone;
    std::int32_t fehler = 0;
    core.dienste.koordinaten.GKGGEG(1, R, H, zone, B, L, kModus_Zone_gegeben, fehler);
    Transformiere_Geographisch(g.tr, true, B, L);
    return {L, B};
}

// The grid node at a point in decimal degrees of the DHDN frame: back into the data's
// datum, then mapped in the data's zone. R and H start as NaN for the same reason.
Gitterknoten Knoten_aus_DHDN(CoordLib& lib, const Grundlage& g, double B, double L, std::int32_t& fehler) {
    Transformiere_Geographisch(g.tr, false, B, L);
    Gitterknoten knoten;
    knoten.Gitter_R = std::numeric_limits<double>::quiet_NaN();
    knoten.Gitter_H = knoten.Gitter_R;
    std::int32_t zone = g.zone;
    lib.GEGGKO(1, B, L, zone, knoten.Gitter_R, knoten.Gitter_H, kModus_in_Zone, fehler);
    return knoten;
}

// The smaller and the larger of two bounds; a NaN stays NaN (std::min and
// std::max would drop it silently), so the range check below sees it.
double Kleiner(double p, double q) { return (std::isnan(p) || std::isnan(q)) ? p + q : std::min(p, q); }
double Groesser(double p, double q) { return (std::isnan(p) || std::isnan(q)) ? p + q : std::max(p, q); }

// An index range [erster, letzter] from two bounds in index units, or
// nothing when a bound is not a number the index type holds.
struct Bereich {
    std::int64_t erster = 0;
    std::int64_t letzter = -1;
    std::int64_t anzahl() const { return letzter - erster + 1; }
};
constexpr double kGroesster_Index = 1e9;

std::optional<Bereich> Indexbereich(double von, double bis, int rand) {
    const double a = std::floor(von) - rand;
    const double b = std::floor(bis) + 1;
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > kGroesster_Index ||
        std::fabs(b) > kGroesster_Index || b < a) {
        return std::nullopt;
    }
    return Bereich{static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)};
}

// Sizes the table for the node count; false (nothing built) past the bound.
bool Bereite_Tabelle(Gittermodell& gitter, const Bereich& zeilen, const Bereich& spalten) {
    const double anzahl = static_cast<double>(zeilen.anzahl()) * static_cast<double>(spalten.anzahl());
    gitter.Gitter_zu_gross = anzahl > static_cast<double>(kGitter_Labelgrenze);
    if (anzahl > static_cast<double>(kGitter_Knotengrenze)) return false;
    Setze_Gittertabelle_zurueck(gitter);
    gitter.Gitter_Zeilen = static_cast<std::size_t>(zeilen.anzahl());
    gitter.Gitter_Spalten = static_cast<std::size_t>(spalten.anzahl());
    return true;
}

// ------------------------------------------------------------- map sheets

int Blattfaktor(std::int32_t Gitterart) {
    switch (Gitterart) {
        case 4: return 2;  // TK 50
        case 5: return 4;  // TK 100
        default: return 1;  // TK 25, and every kind without names
    }
}

const char* Blattpraefix(std::int32_t Gitterart) {
    switch (Gitterart) {
        case 1: return "";
        case 4: return "L ";
        case 5: return "C ";
        default: return nullptr;  // no names
    }
}

// Rows count southwards from the one whose northern edge is 55°54', columns
// eastwards from the one whose western edge is 5°50' (minutes of arc).
constexpr long long kErste_Zeile = 559;
constexpr long long kErste_Spalte = 34;
constexpr long long kMinuten_Zeile = 6;    // TK 25 sheet height
constexpr long long kMinuten_Spalte = 10;  // TK 25 sheet width
constexpr long long kBreite_von = 2760, kBreite_bis = 3360;  // 46° .. 56° (not including)
constexpr long long kLaenge_von = 340, kLaenge_bis = 1340;   // 5°40' .. 22°20' (not including)

Text Zweistellig(long long n) { return Formatiere_Zahl(static_cast<double>(n), "#0", "0"); }

}  // namespace

Text Blattzeilenstueck(long long i, int k) {
    const long long minuten = i * kMinuten_Zeile * k;
    if (minuten < kBreite_von || minuten >= kBreite_bis) return "..";
    return Zweistellig(kErste_Zeile - i * k);
}

Text Blattspaltenstueck(long long j, int k) {
    const long long minuten = j * kMinuten_Spalte * k;
    if (minuten < kLaenge_von || minuten >= kLaenge_bis) return "..";
    return Zweistellig(j * k - kErste_Spalte);
}

void Bilde_Blattschnitt(Core& core, double West, double Sued, double Ost, double Nord) {
    const auto g = Pruefe_Grundlage(core);
    if (!g) return;
    const Objektauswahl& a = core.teil.objektauswahl;
    CoordLib& lib = core.dienste.koordinaten;
    std::int32_t fehler = 0;
    lib.DEFSYSTEM(1, a.Bezug_Ellipsoid, a.Bezug_Abbildung, fehler);

    const Punkt2 ws = Ecke_in_DHDN(core, *g, West, Sued);
    const Punkt2 wn = Ecke_in_DHDN(core, *g, West, Nord);
    const Punkt2 os = Ecke_in_DHDN(core, *g, Ost, Sued);
    const Punkt2 on = Ecke_in_DHDN(core, *g, Ost, Nord);
    const double west = Kleiner(ws.x, wn.x);
    const double sued = Kleiner(ws.y, os.y);
    const double ost = Groesser(os.x, on.x);
    const double nord = Groesser(wn.y, on.y);

    const int k = Blattfaktor(a.Gitterart);
    // Longitude in units of the sheet width (10k'), latitude in units of its height (6k').
    const auto j_bereich = Indexbereich(west * 6 / k, ost * 6 / k, 1);
    const auto i_bereich = Indexbereich(sued * 10 / k, nord * 10 / k, 1);
    if (!j_bereich || !i_bereich) return;
    Gittermodell& gitter = core.gitter;
    if (!Bereite_Tabelle(gitter, *j_bereich, *i_bereich)) return;

    const char* praefix = Blattpraefix(a.Gitterart);
    std::size_t n = 0;
    for (std::int64_t j = j_bereich->erster; j <= j_bereich->letzter; ++j) {
        for (std::int64_t i = i_bereich->erster; i <= i_bereich->letzter; ++i) {
            ++n;
            // Whole minutes, divided in double precision.
            const double B = static_cast<double>(i * k * kMinuten_Zeile) / 60;
            const double L = static_cast<double>(j * k * kMinuten_Spalte) / 60;
            Gitterknoten knoten = Knoten_aus_DHDN(lib, *g, B, L, fehler);

            if (!gitter.Gitter_zu_gross) {
                const Text zeile = Blattzeilenstueck(i, k);
                const Text spalte = Blattspaltenstueck(j, k);
                if ((zeile != ".." || spalte != "..") && praefix != nullptr) {
                    const Text p(praefix);
                    const Text zeile_sued = Blattzeilenstueck(i - 1, k);
                    const Text spalte_west = Blattspaltenstueck(j - 1, k);
                    knoten.Gitter_Name = p + zeile + spalte;
                    knoten.Gitter_Infotext = " " + p + zeile + spalte_west + " | " + p + zeile + spalte + " \r\n" +
                                             "  " + p + zeile_sued + spalte_west + " | " + p + zeile_sued + spalte +
                                             " ";
                }
            }
            gitter.knoten.anfuegen(std::move(knoten));
            if (!gitter.Gitter_zu_gross) Gitterlabel_bereitstellen(gitter, n);
        }
    }
}

// -------------------------------------------------------- kilometre squares

namespace {

constexpr double kMeter_je_km = 1000.0;
constexpr long long kGroesste_Quadratnummer = 9999;  // four digits each

Text Vierstellig(long long n) { return Formatiere_Zahl(static_cast<double>(n), "0000", "0"); }
Text Zweiergruppe(long long n) { return Formatiere_Zahl(static_cast<double>(n), "00", "0"); }

// A square number in the written form of the info text: QRL as the name, ALK
// as hundreds of E, hundreds of N, then the kilometres within them.
Text Quadratnummer(long long E, long long N, bool alk) {
    if (!alk) return Vierstellig(E) + Vierstellig(N);
    return Zweiergruppe(E / 100) + Zweiergruppe(N / 100) + Zweiergruppe(E % 100) + Zweiergruppe(N % 100);
}

}  // namespace

void Bilde_Kilometerquadrate(Core& core, double West, double Sued, double Ost, double Nord) {
    const auto g = Pruefe_Grundlage(core);
    if (!g) return;
    const Objektauswahl& a = core.teil.objektauswahl;
    // An undetermined strip would give negative eastings; nothing to count in.
    if (a.Meridianstreifen == kStreifen_unbestimmt) return;
    CoordLib& lib = core.dienste.koordinaten;
    std::int32_t fehler = 0;
    lib.DEFSYSTEM(1, a.Bezug_Ellipsoid, a.Bezug_Abbildung, fehler);
    lib.DEFSYSTEM(2, kBessel, kGauss_Krueger, fehler);

    const auto im_streifen = [&](double R, double H) {
        const Punkt2 geo = Ecke_in_DHDN(core, *g, R, H);
        Punkt2 p;
        std::int32_t streifen = a.Meridianstreifen;
        lib.GEGGKO(2, geo.y, geo.x, streifen, p.x, p.y, kModus_in_Zone, fehler);
        return p;
    };
    const Punkt2 ws = im_streifen(West, Sued);
    const Punkt2 wn = im_streifen(West, Nord);
    const Punkt2 os = im_streifen(Ost, Sued);
    const Punkt2 on = im_streifen(Ost, Nord);
    const double west = Kleiner(ws.x, wn.x);
    const double sued = Kleiner(ws.y, os.y);
    const double ost = Groesser(os.x, on.x);
    const double nord = Groesser(wn.y, on.y);
    // South of the equator or west of the strip's false origin: no squares.
    // Written so that a NaN bound stops the build as well.
    if (!(west >= 0) || !(sued >= 0)) return;

    const auto e_bereich = Indexbereich(west / kMeter_je_km, ost / kMeter_je_km, 0);
    const auto n_bereich = Indexbereich(sued / kMeter_je_km, nord / kMeter_je_km, 0);
    if (!e_bereich || !n_bereich) return;
    Gittermodell& gitter = core.gitter;
    if (!Bereite_Tabelle(gitter, *e_bereich, *n_bereich)) return;

    const bool alk = a.Gitterart == 3;
    std::size_t n = 0;
    for (std::int64_t E = e_bereich->erster; E <= e_bereich->letzter; ++E) {
        for (std::int64_t N = n_bereich->erster; N <= n_bereich->letzter; ++N) {
            ++n;
            double B = std::numeric_limits<double>::quiet_NaN();
            double L = B;
            std::int32_t streifen = a.Meridianstreifen;
            lib.GKGGEG(2, static_cast<double>(E) * kMeter_je_km, static_cast<double>(N) * kMeter_je_km, streifen, B,
                       L, kModus_Zone_gegeben, fehler);
            Gitterknoten knoten = Knoten_aus_DHDN(lib, *g, B, L, fehler);

            if (!gitter.Gitter_zu_gross) {
                if (E >= 1 && E <= kGroesste_Quadratnummer && N >= 1 && N <= kGroesste_Quadratnummer) {
                    knoten.Gitter_Name = Vierstellig(E) + Vierstellig(N);
                    knoten.Gitter_Infotext = ' ' + Quadratnummer(E - 1, N, alk) + " | " + Quadratnummer(E, N, alk) +
                                             " \r\n" + "  " + Quadratnummer(E - 1, N - 1, alk) + " | " +
                                             Quadratnummer(E, N - 1, alk) + " ";
                }
            }
            gitter.knoten.anfuegen(std::move(knoten));
            if (!gitter.Gitter_zu_gross) Gitterlabel_bereitstellen(gitter, n);
        }
    }
}

}  // namespace kalmor
