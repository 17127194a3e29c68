// umring.h -- plane polygon tools: point in polygon and incremental convex hull.
//
// Coordinates are plain X (right), Y (up) in any unit. A polygon is its vertices in
// order; the closing edge from the last vertex back to the first is implied.
#ifndef DORVALIX_UMRING_H
#define DORVALIX_UMRING_H

#include <vector>

namespace dorvalix {

struct Punkt2 {
    double X = 0.0;
    double Y = 0.0;
};

// Lage of UMRPIP.
inline constexpr int Lage_Aussen = 0;
inline constexpr int Lage_Innen = 1;
inline constexpr int Lage_Rand = 2;

struct Polygonlage {
    int Lage = Lage_Aussen;
    int Fehlercode = 0;  // 1: no vertices, or every vertex on the line Y = YP
};

// Inside (1), outside (0) or on the boundary (2), by counting the crossings of the ray
// from P towards +X with exact comparisons. A path that touches the ray's line at
// vertices or along edges and returns to its side is no crossing; one that passes to
// the other side is one crossing, placed at its last vertex on the line.
Polygonlage UMRPIP(Punkt2 P, const std::vector<Punkt2>& polygon);

// Points closer than this are one hull vertex (coordinates' unit).
inline constexpr double UMRPOL_Toleranz = 0.0001;

// Convex hull built incrementally in input order, clockwise (interior to the right of
// every edge), starting wherever the insertions left it. Every vertex is an input point;
// no two vertices lie closer than UMRPOL_Toleranz. While the hull has only two vertices
// a point on their line beyond one end replaces that end. Points with a coordinate that
// is not finite are skipped.
std::vector<Punkt2> UMRPOL(const std::vector<Punkt2>& punkte);

}  // namespace dorvalix

#endif
