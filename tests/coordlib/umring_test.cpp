// Polygon tools: point in polygon against a winding-number reference, convex hull
// against a brute-force hull.
#include "dorvalix.h"
#include "umring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using dorvalix::Punkt2;

// One row of the point-in-polygon table. The vertices are listed without repeating the first one
// at the end, so the last edge runs back to the first vertex.
struct PipFall {
    std::vector<Punkt2> polygon;
    Punkt2 P;
    // Expected position code: 0 outside, 1 inside, 2 on an edge or at a vertex.
    int Lage;
    const char* warum;
};

const std::vector<Punkt2> Quadrat = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// The apex (10,5) lies at half height, so points with Y = 5 share their Y with a vertex. The
// closing edge from (0,10) to (0,0) lies on X = 0.
const std::vector<Punkt2> Dreieck = {{0, 0}, {10, 5}, {0, 10}};

TEST(Umring, UMRPIP_Cases)
{
    // In the notched polygon the edge from (4,4) to (8,0) has Y = 0.5 at X = 7.5, so (7.5,1) lies
    // above it and inside. At X = 4 the boundary is at Y = 4, so (4,1) lies below it and outside.
    const std::vector<PipFall> faelle = {
        {Quadrat, {5, 5}, 1, "inside"},
        {Quadrat, {15, 5}, 0, "outside"},
        {Quadrat, {10, 5}, 2, "on an edge"},
        {Quadrat, {10, 10}, 2, "a vertex"},
        {Quadrat, {5, 0}, 2, "on an edge along the ray's line"},
        {Quadrat, {-5, 0}, 0, "the ray runs along the bottom edge: touches and returns"},
        {Quadrat, {-5, 10}, 0, "the ray runs along the top edge"},
        {Dreieck, {-5, 5}, 0, "crossing at the vertex (10,5) and at X = 0"},
        {Dreieck, {5, 5}, 1, "inside"},
        {Dreieck, {10, 5}, 2, "the vertex on the ray's line"},
        {{{0, 0}, {4, 4}, {8, 0}, {8, 8}, {0, 8}}, {2, 4}, 1, "through a reflex vertex at Y = YP that returns"},
        {{{0, 0}, {4, 4}, {8, 0}, {8, 8}, {0, 8}}, {7.5, 1}, 1, "inside the right lobe"},
        {{{0, 0}, {4, 4}, {8, 0}, {8, 8}, {0, 8}}, {4, 1}, 0, "in the notch"},
    };
    for (const auto& f : faelle) {
        const dorvalix::Polygonlage e = dorvalix::UMRPIP(f.P, f.polygon);
        EXPECT_EQ(e.Fehlercode, 0) << f.warum;
        EXPECT_EQ(e.Lage, f.Lage) << f.warum;
    }
}

TEST(Umring, UMRPIP_NoVertexOffTheLineIsAnError)
{
    // All three vertices have Y = 0, the same as the point, so none lies off its line. An empty
    // polygon has no such vertex either and gives the same code.
    EXPECT_EQ(dorvalix::UMRPIP({1, 0}, {{0, 0}, {5, 0}, {9, 0}}).Fehlercode, 1);
    EXPECT_EQ(dorvalix::UMRPIP({1, 0}, {}).Fehlercode, 1);

    const double X[] = {0, 10, 10, 0};
    const double Y[] = {0, 0, 10, 10};
    const double xp = 5.0;
    const double yp = 5.0;
    // The -1 starting values show that the export writes both results itself, including position 0
    // when it reports code 1 for a count of zero.
    int32_t lage = -1;
    int32_t code = -1;
    int32_t n = 0;
    ::UMRPIP(&xp, &yp, X, Y, &n, &lage, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lage, 0);
    n = 4;
    ::UMRPIP(&xp, &yp, X, Y, &n, &lage, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lage, 1);
}

// Reference: the winding number (signed crossings of the upward and downward edges).
int Windungszahl(Punkt2 P, const std::vector<Punkt2>& poly)
{
    int w = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Punkt2 a = poly[i];
        // The modulo joins the last vertex to the first. Without it the polygon would stay open
        // and the count could miss a crossing.
        const Punkt2 b = poly[(i + 1) % poly.size()];
        // Positive when P lies to the left of the edge from a to b. For P = (5,5) and the edge
        // (10,0) to (10,10) it is 0 * 5 - (-5) * 10 = 50, so this upward edge adds 1.
        const double kreuz = (b.X - a.X) * (P.Y - a.Y) - (P.X - a.X) * (b.Y - a.Y);
        // A vertex at exactly P's height counts as below. Two edges that pass through such a
        // vertex therefore count as one crossing, and a horizontal edge adds nothing.
        if (a.Y <= P.Y) {
            if (b.Y > P.Y && kreuz > 0)
                ++w;
        } else if (b.Y <= P.Y && kreuz < 0) {
            --w;
        }
    }
    return w;
}

double Abstand_zur_Strecke(Punkt2 P, Punkt2 a, Punkt2 b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    // The projection of P onto the line is limited to the segment, so beyond an end the distance
    // is measured to that end point. For P = (15,5) and the edge (10,0) to (10,10), t = 50 / 100 =
    // 0.5 and the distance is 5.
    const double t = std::clamp(((P.X - a.X) * dx + (P.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(P.X - (a.X + t * dx), P.Y - (a.Y + t * dy));
}

TEST(Umring, UMRPIP_AgreesWithWindingNumberAwayFromEdges)
{
    // The fixed seed makes a failing round repeatable with the same library.
    std::mt19937 zufall(20261212);
    std::uniform_real_distribution<double> einheit(0.0, 1.0);
    int innen = 0;
    int geprueft = 0;
    for (int runde = 0; runde < 200; ++runde) {
        // A star-shaped, generally non-convex polygon; every few rounds one with
        // vertices on shared grid lines, so that rays meet vertices and horizontal edges.
        const int n = 3 + static_cast<int>(einheit(zufall) * 15);
        const bool gitter = runde % 4 == 0;
        std::vector<double> winkel(static_cast<std::size_t>(n));
        for (double& w : winkel)
            w = einheit(zufall) * 2.0 * std::numbers::pi;
        // Vertices in order of angle run counterclockwise around the origin. Unsorted, the edges
        // could cross one another.
        std::sort(winkel.begin(), winkel.end());
        std::vector<Punkt2> poly;
        for (double w : winkel) {
            const double r = 2.0 + 8.0 * einheit(zufall);
            Punkt2 v{r * std::cos(w), r * std::sin(w)};
            if (gitter)
                v = {std::round(v.X), std::round(v.Y)};
            poly.push_back(v);
        }
        for (int k = 0; k < 100; ++k) {
            // The vertices lie about 10 or less from the origin, so this range of -12 to 12 also
            // yields points outside on every side.
            Punkt2 P{-12.0 + 24.0 * einheit(zufall), -12.0 + 24.0 * einheit(zufall)};
            if (gitter && k % 2 == 0)
                P.Y = std::round(P.Y);  // on the line of grid vertices
            double naechste = 1e300;
            for (std::size_t i = 0; i < poly.size(); ++i)
                naechste = std::min(naechste, Abstand_zur_Strecke(P, poly[i], poly[(i + 1) % poly.size()]));
            // Rounding may decide the side of a point this close to an edge, and the reference has
            // no counterpart to position 2.
            if (naechste < 1e-6)
                continue;
            const dorvalix::Polygonlage e = dorvalix::UMRPIP(P, poly);
            if (e.Fehlercode != 0)
                continue;  // only with every vertex on the ray's line
            // The sign of the winding number depends only on the direction of the vertices, so any
            // nonzero value means inside.
            const int erwartet = Windungszahl(P, poly) != 0 ? 1 : 0;
            ASSERT_EQ(e.Lage, erwartet) << "round " << runde << " point " << P.X << ' ' << P.Y;
            innen += erwartet;
            ++geprueft;
        }
    }
    // At most 200 * 100 = 20000 points are compared, and some are skipped. Both minimums keep the
    // test from passing when hardly any inside or outside points were checked.
    EXPECT_GT(innen, 1000);
    EXPECT_GT(geprueft - innen, 1000);
}

// ---- Convex hull ---------------------------------------------------------------------

struct HuelleFall {
    std::vector<Punkt2> punkte;
    // Expected vertices in exact order: clockwise, starting with the smallest X and, where X is
    // equal, the smallest Y.
    std::vector<Punkt2> huelle;
    const char* warum;
};

TEST(Umring, UMRPOL_Cases)
{
    const std::vector<HuelleFall> faelle = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, "inner point dropped"},
        {{{0, 0}, {0, 0.00005}, {1, 0}}, {{0, 0}, {1, 0}}, "closer than 0.0001 merged"},
        // The incremental rule alone drops (2,0) while the hull has two vertices (it lies
        // on the line of both edges) and ends with the triangle (0,0), (0,1), (1,0), which
        // misses (2,0); a collinear point beyond an end replaces that end instead.
        {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {{0, 0}, {0, 1}, {2, 0}}, "collinear beyond the far end"},
        {{{1, 0}, {2, 0}, {0, 0}}, {{0, 0}, {2, 0}}, "collinear beyond the first end"},
        {{{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {2, 0}}, "collinear between the ends"},
        {{{0, 0}, {1, 1}, {3, 3}, {2, 2}, {-1, -1}}, {{-1, -1}, {3, 3}}, "all on one line"},
        {{{5, 5}}, {{5, 5}}, "one point"},
        {{{NAN, 0}, {0, 0}, {1, INFINITY}, {1, 0}, {0, 1}}, {{0, 0}, {0, 1}, {1, 0}}, "non-finite points skipped"},
        {{}, {}, "no point"},
    };
    for (const auto& f : faelle) {
        const std::vector<Punkt2> h = dorvalix::UMRPOL(f.punkte);
        // A wrong size must stop the test here, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(h.size(), f.huelle.size()) << f.warum;
        for (std::size_t k = 0; k < h.size(); ++k) {
            // Exact comparison is right because hull vertices are input points passed on
            // unchanged, not computed ones. In the merging case the first of the two close points
            // is expected.
            EXPECT_EQ(h[k].X, f.huelle[k].X) << f.warum << " vertex " << k + 1;
            EXPECT_EQ(h[k].Y, f.huelle[k].Y) << f.warum << " vertex " << k + 1;
        }
    }
}

// Negative for a right turn at a, positive for a left turn, zero for collinear points. The turn
// (0,0), (0,10), (10,10) gives 0 * 10 - 10 * 10 = -100.
double Kreuz(Punkt2 o, Punkt2 a, Punkt2 b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// Reference: a vertex pair (i, j) is a hull edge when no other point lies strictly to its
// left (clockwise hull: interior to the right); points in general position.
std::set<std::pair<double, double>> Brute_Force_Huelle(const std::vector<Punkt2>& p)
{
    // Each corner belongs to two hull edges and is inserted more than once; the set keeps one
    // copy.
    std::set<std::pair<double, double>> ecken;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (i == j)
                continue;
            bool kante = true;
            // Both orders of a pair are tried, but only the clockwise one passes. With a third
            // point (10,10), the pair (0,0) to (0,10) gives -100 and stays, while the reverse
            // gives 100 and is dropped.
            for (std::size_t k = 0; k < p.size() && kante; ++k)
                if (k != i && k != j && Kreuz(p[i], p[j], p[k]) > 0)
                    kante = false;
            if (kante) {
                ecken.insert({p[i].X, p[i].Y});
                ecken.insert({p[j].X, p[j].Y});
            }
        }
    return ecken;
}

TEST(Umring, UMRPOL_AgreesWithBruteForceHull)
{
    std::mt19937 zufall(4711);
    std::uniform_real_distribution<double> koordinate(-100.0, 100.0);
    for (int runde = 0; runde < 500; ++runde) {
        // Sizes run from 3 to 32, so the smallest rounds are single triangles and the cubic
        // reference stays affordable.
        const int n = 3 + runde % 30;
        std::vector<Punkt2> punkte;
        for (int k = 0; k < n; ++k)
            punkte.push_back({koordinate(zufall), koordinate(zufall)});

        const std::vector<Punkt2> h = dorvalix::UMRPOL(punkte);
        std::set<std::pair<double, double>> erhalten;
        for (const Punkt2& v : h)
            erhalten.insert({v.X, v.Y});
        // A vertex returned twice would vanish in the set, so the sizes are compared before the
        // contents.
        ASSERT_EQ(erhalten.size(), h.size()) << "round " << runde;
        // The sets ignore order, which is why the turns are checked separately below.
        ASSERT_EQ(erhalten, Brute_Force_Huelle(punkte)) << "round " << runde;
        // Clockwise: every turn goes right.
        for (std::size_t k = 0; k < h.size(); ++k)
            EXPECT_LT(Kreuz(h[k], h[(k + 1) % h.size()], h[(k + 2) % h.size()]), 0.0) << "round " << runde;
    }
}

TEST(Umring, UMRPOL_ExportMayWriteOverItsInput)
{
    // The input runs counterclockwise and the result clockwise. The second output vertex (0,10)
    // thus lands on the input point (10,0), which must have been read before it is overwritten.
    double X[] = {0, 10, 10, 0, 5};
    double Y[] = {0, 0, 10, 10, 5};
    const int32_t np = 5;
    int32_t nh = -1;
    ::UMRPOL(&np, X, Y, &nh, X, Y);
    ASSERT_EQ(nh, 4);
    const double xe[] = {0, 0, 10, 10};
    const double ye[] = {0, 10, 10, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(X[k], xe[k]);
        EXPECT_EQ(Y[k], ye[k]);
    }
    // A count of zero must replace the 4 left in nh by the call before.
    const int32_t null = 0;
    ::UMRPOL(&null, X, Y, &nh, X, Y);
    EXPECT_EQ(nh, 0);
}

}  // namespace
