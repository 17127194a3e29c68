#include "kalmor/bezugssystem.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "kalmor/core.h"
#include "kalmor/datumsverschiebung.h"

namespace kalmor {

namespace {

constexpr double kZonenteiler = 1000000.0;  // metres: the zone number stands in the millions
constexpr std::int32_t kEllipsoid_Bessel = 1;
constexpr std::int32_t kEllipsoid_GRS80 = 4;
constexpr std::int32_t kAbbildung_Gauss_Krueger = 1;
constexpr std::int32_t kAbbildung_UTM = 2;
constexpr std::int32_t kSystem_Daten = 1;
constexpr std::int32_t kSystem_Streifen = 2;
constexpr std::int32_t kModus_Zone_gegeben = 0;     // GKGGEG: zone in
constexpr std::int32_t kModus_Zone_naechste = 2;    // GEGGKO: nearest central meridian
// A user's strip within this many strips of the computed one is kept.
constexpr std::int32_t kStreifen_Spielraum = 5;

void Setze_Bessel_Gauss_Krueger(Objektauswahl& o) {
    o.Bezug_Ellipsoid = kEllipsoid_Bessel;
    o.Bezug_Abbildung = kAbbildung_Gauss_Krueger;
}

void Setze_GRS80_UTM(Objektauswahl& o) {
    o.Bezug_Ellipsoid = kEllipsoid_GRS80;
    o.Bezug_Abbildung = kAbbildung_UTM;
}

}  // namespace

std::int32_t Zone_der_Daten(double Rechtswert) noexcept {
    const double z = std::trunc(Rechtswert / kZonenteiler);
    if (!(z >= static_cast<double>(std::numeric_limits<std::int32_t>::min()))) {
        return std::isnan(z) ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    if (z > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(z);
}

void Bestimme_Meridianstreifen(Core& core) {
    Objektauswahl& o = core.teil.objektauswahl;
    if (core.teil.Anzahl_Punkte() == 0 && core.linien.Anzahl_Linien() == 0) {
        o.Bezugssystem = kBezug_unbestimmt;
        return;
    }

    const double R = core.geo.Min_Rechtswert;
    const double H = core.geo.Min_Hochwert;
    // No extent computed yet: the start value of the minimum is no zone,
    // and a corner there would be meaningless to the library.
    if (!(R < kMin_Koordinate_Start) || !(H < kMin_Koordinate_Start) || !std::isfinite(R) || !std::isfinite(H)) {
        return;
    }
    const std::int32_t zone = Zone_der_Daten(R);
    const bool gk = Ist_Gauss_Krueger_Zone(zone);

    switch (o.Bezugssystem) {
    case kBezug_unbestimmt:
    case kBezug_DHDN:
    case kBezug_ETRS89:
        // Unset, DHDN and ETRS 89 follow the zone of the data.
        if (gk) {
            o.Bezugssystem = kBezug_DHDN;
            Setze_Bessel_Gauss_Krueger(o);
        } else {
            o.Bezugssystem = kBezug_ETRS89;
            Setze_GRS80_UTM(o);
        }
        break;
    case kBezug_andere:
        // Another system keeps its ellipsoid unless its projection does not
        // fit the zone at all.
        if (o.Bezug_Abbildung == kAbbildung_Gauss_Krueger && !gk) {
            Setze_GRS80_UTM(o);
        } else if (o.Bezug_Abbildung == kAbbildung_UTM && gk) {
            Setze_Bessel_Gauss_Krueger(o);
        }
        break;
    case kBezug_lokal:
        o.Meridianstreifen = kStreifen_nicht_bestimmt;
        return;
    default:
        // A value no dialog offers (a broken file): there is no row of the
        // datum shift for it, so nothing is georeferenced and the strip stays.
        return;
    }

    CoordLib& lib = core.dienste.koordinaten;
    if (!lib.verfuegbar()) return;

    std::int32_t fehler = 0;
    lib.DEFSYSTEM(kSystem_Daten, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);
    lib.DEFSYSTEM(kSystem_Streifen, kEllipsoid_Bessel, kAbbildung_Gauss_Krueger, fehler);

    std::int32_t zone_ein = zone;
    double B = 0;
    double L = 0;
    if (lib.GKGGEG(kSystem_Daten, R, H, zone_ein, B, L, kModus_Zone_gegeben, fehler) != CoordLib::kAufgerufen) return;
    // From the data's system back to DHDN: the district row, words negated.
    Transformiere_Geographisch(core.einstellungen.Numbez_Tr(o.Bezugssystem), true, B, L);

    std::int32_t streifen = kStreifen_nicht_bestimmt;
    double R_streifen = 0;
    double H_streifen = 0;
    if (lib.GEGGKO(kSystem_Streifen, B, L, streifen, R_streifen, H_streifen, kModus_Zone_naechste, fehler) !=
        CoordLib::kAufgerufen) {
        return;
    }

    if (o.Meridianstreifen == kStreifen_nicht_bestimmt ||
        std::llabs(static_cast<long long>(o.Meridianstreifen) - streifen) > kStreifen_Spielraum) {
        o.Meridianstreifen = streifen;
    }
}

}  // namespace kalmor
