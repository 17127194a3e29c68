/*
 * dorvalix.h -- the exported routines of libdorvalix.so.
 *
 * Conventions of every export:
 *  - plain C names, no decoration; every argument by pointer (int32_t or double),
 *    except that a text argument is a pointer followed by its length in characters,
 *    passed by value as int32_t; the text need not end with NUL;
 *  - arrays are counted from 1 in the documentation (element 1 is the first one passed);
 *  - results come back through arguments; most routines end with Fehlercode
 *    (0 = success, otherwise a small positive number of the routine);
 *  - angles in decimal degrees for the conversions, radians for the rotations of the
 *    least-squares transformations; lengths in metres.
 *  - The library keeps process-wide state (coordinate-system slots, transformation and
 *    undulation state) and is not reentrant: call it from one thread.
 */
#ifndef DORVALIX_H
#define DORVALIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Coordinate systems and conversions ---------------------------------------- */

/* ---- Geocentric coordinates, datum shifts, degree formats ------------------------ */

/* ---- UTM grid references ---------------------------------------------------------- */

/* ---- Trend fits and distance-kernel interpolation --------------------------------- */

/* ---- Undulation data --------------------------------------------------------------- */

/* ---- 2D transformation by least squares -------------------------------------------- */

/* ---- 3D transformation by least squares -------------------------------------------- */

/* ---- Polygon tools ------------------------------------------------------------------ */

#ifdef __cplusplus
}
#endif

#endif
