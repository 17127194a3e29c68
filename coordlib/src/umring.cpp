#include "umring.h"

#include <cmath>
#include <cstddef>

namespace dorvalix {

Polygonlage UMRPIP(Punkt2 P, const std::vector<Punkt2>& polygon)
{
    Polygonlage ergebnis;
    const std::size_t N = polygon.size();

    // The walk starts at the first vertex off the ray's line, so the side is known.
    std::size_t j = 0;
    while (j < N && polygon[j].Y == P.Y)
        ++j;
    if (j == N) {
        ergebnis.Fehlercode = 1;
        return ergebnis;
    }

    int seite = polygon[j].Y < P.Y ? -1 : 1;
    int beruehrseite = 0;  // side from which the path reached the line
    int kreuzungen = 0;

    for (std::size_t schritt = 1; schritt <= N; ++schritt) {
        const Punkt2& v0 = polygon[(j + schritt - 1) % N];
        const Punkt2& v = polygon[(j + schritt) % N];
        // Signed X distance from P to the edge's crossing with the line Y = YP.
        const auto abstand = [&] { return (v0.X - P.X) + (v.X - v0.X) * (P.Y - v0.Y) / (v.Y - v0.Y); };
        // One crossing of the edge at c: on P it is the boundary, to the right it counts.
        const auto kreuzung = [&](double c) {
            if (c == 0.0)
                return true;
            if (c > 0.0)
                ++kreuzungen;
            return false;
        };

        if (seite == -1) {
            if (v.Y == P.Y) {
                beruehrseite = -1;
                seite = 0;
                if (v.X == P.X) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            } else if (v.Y > P.Y) {
                seite = 1;
                if (kreuzung(abstand())) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            }
        } else if (seite == 1) {
            if (v.Y < P.Y) {
                seite = -1;
                if (kreuzung(abstand())) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            } else if (v.Y == P.Y) {
                beruehrseite = 1;
                seite = 0;
                if (v.X == P.X) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            }
        } else {
            if (v.Y < P.Y) {
                seite = -1;
                if (beruehrseite == 1 && kreuzung(abstand())) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            } else if (v.Y > P.Y) {
                seite = 1;
                if (beruehrseite == -1 && kreuzung(abstand())) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            } else {
                // An edge along the ray's line: P on it is the boundary.
                if (v.X == P.X || (v.X < P.X && v0.X >= P.X) || (v.X > P.X && v0.X <= P.X)) {
                    ergebnis.Lage = Lage_Rand;
                    return ergebnis;
                }
            }
        }
    }
    ergebnis.Lage = kreuzungen % 2;
    return ergebnis;
}

namespace {

double Abstand(Punkt2 a, Punkt2 b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// Signed distance of P from the edge a -> b; negative means P lies to the left,
// outside a clockwise hull.
double Seitenabstand(Punkt2 a, Punkt2 b, Punkt2 P)
{
    return ((b.Y - a.Y) * (P.X - a.X) - (b.X - a.X) * (P.Y - a.Y)) / Abstand(a, b);
}

// Two-vertex hull and a point on the line of its edge: a point beyond one end replaces
// that end, so the hull keeps the longest segment; a point between the ends is covered.
void Verlaengere_Strecke(std::vector<Punkt2>& huelle, Punkt2 P)
{
    const Punkt2 a = huelle[0];
    const Punkt2 b = huelle[1];
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double t = ((P.X - a.X) * dx + (P.Y - a.Y) * dy) / (dx * dx + dy * dy);
    if (t > 1.0)
        huelle[1] = P;
    else if (t < 0.0)
        huelle[0] = P;
}

}  // namespace

std::vector<Punkt2> UMRPOL(const std::vector<Punkt2>& punkte)
{
    std::vector<Punkt2> huelle;
    huelle.reserve(punkte.size());

    for (const Punkt2& P : punkte) {
        // A coordinate that is not a number has no place on the hull and would stay there.
        if (!std::isfinite(P.X) || !std::isfinite(P.Y))
            continue;
        const std::size_t NH = huelle.size();
        if (NH < 2) {
            if (NH == 1 && Abstand(huelle[0], P) < UMRPOL_Toleranz)
                continue;
            huelle.push_back(P);
            continue;
        }

        // Walk the edges NH -> 1, 1 -> 2, ..., NH-1 -> NH (1-based vertex numbers) and
        // find the run of edges that P lies outside of.
        std::size_t anzahl_aussen = 0;
        std::size_t erster = NH;  // 1-based start vertex of the outside run
        bool vorher_aussen = false;
        bool verworfen = false;
        for (std::size_t k = 0; k < NH; ++k) {
            const std::size_t vor = k == 0 ? NH : k;  // 1-based
            const Punkt2& a = huelle[vor - 1];
            const Punkt2& b = huelle[k];
            if (Abstand(b, P) < UMRPOL_Toleranz) {
                verworfen = true;
                break;
            }
            const bool aussen = Seitenabstand(a, b, P) < 0.0;
            if (aussen) {
                ++anzahl_aussen;
                if (!vorher_aussen)
                    erster = vor;
            }
            vorher_aussen = aussen;
        }
        if (verworfen)
            continue;

        if (NH == 2 && anzahl_aussen != 1) {
            // On the line of a two-vertex hull (both edges agree only up to rounding): it may
            // lie beyond an end.
            Verlaengere_Strecke(huelle, P);
            continue;
        }
        if (anzahl_aussen == 0)
            continue;  // inside or on the hull
        if (anzahl_aussen >= NH)
            continue;  // only rounding puts a point outside every edge of a convex polygon

        const std::size_t ins = ((erster + anzahl_aussen - 1) % NH) + 1;  // 1-based
        huelle.insert(huelle.begin() + static_cast<std::ptrdiff_t>(ins - 1), P);
        if (anzahl_aussen > 1) {
            const auto entfernt = static_cast<std::ptrdiff_t>(anzahl_aussen - 1);
            if (erster < ins) {
                // The run's inner vertices are erster + 1 .. ins - 1.
                huelle.erase(huelle.begin() + static_cast<std::ptrdiff_t>(erster),
                             huelle.begin() + static_cast<std::ptrdiff_t>(erster) + entfernt);
            } else {
                // The run wraps past the end: inner vertices at the front (before P) and at the tail.
                const auto vorn = static_cast<std::ptrdiff_t>(ins - 1);
                huelle.erase(huelle.begin(), huelle.begin() + vorn);
                huelle.resize(huelle.size() - static_cast<std::size_t>(entfernt - vorn));
            }
        }
    }
    return huelle;
}

}  // namespace dorvalix
