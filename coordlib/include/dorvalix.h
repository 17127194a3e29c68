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

/* DEFSYSTEM: defines slot Systemnummer (1..10) with an ellipsoid (Ellipsoidcode 1 Bessel,
 * 2 Hayford, 3 WGS 72, 4 GRS 80, 5 Krassowsky) and a projection (Abbildungscode
 * 1 Gauss-Krueger 3-degree strips, 2 UTM 6-degree zones). Fehlercode 0; 1 Systemnummer,
 * 2 Ellipsoidcode, 3 Abbildungscode out of range (tested in that order; the slot is
 * then unchanged). */
void DEFSYSTEM(const int32_t* Systemnummer, const int32_t* Ellipsoidcode, const int32_t* Abbildungscode,
               int32_t* Fehlercode);

/* The grid conversions below share these rules:
 *  - Rechtswert = zone * 1000000 + 500000 + easting * scale (m), Hochwert = northing
 *    * scale (m); Breite, Laenge in decimal degrees, Laenge absolute, east positive,
 *    produced in [-180, 180);
 *  - Fehlercode 1: Systemnummer outside 1..10, the slot never defined, or a null
 *    argument; 4: Modus not allowed. After 1 and 4 nothing else is written.
 *    5: input grid point at or beyond its strip limit (|easting| >= 500 km) or not a
 *    finite number; 6: output grid point at or beyond the strip limit or not finite.
 *    After 5 and 6 the outputs are written. 0: success.
 *  - every input is read before any output is written (the same variable may be passed
 *    twice). */

/* GKGGEG: grid -> geographic. Modus 0: Zonennummer in; Modus -1: the zone is taken from
 * the Rechtswert and written to Zonennummer. Fehlercode 0, 1, 4, 5. */
void GKGGEG(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, int32_t* Zonennummer,
            double* Breite, double* Laenge, const int32_t* Modus, int32_t* Fehlercode);

/* GEGGKO: geographic -> grid. Modus 2: the zone is chosen from Laenge and written to
 * Zonennummer; the zone value is rounded half away from zero, so the meridian halfway
 * between two central meridians goes east where zone numbers are positive and west where
 * they are negative, which Gauss-Krueger zone numbers are west of Greenwich (7.5 E gives
 * zone 3, 1.5 W gives zone -1). Modus 3: Zonennummer in. Fehlercode 0, 1, 4, 6. */
void GEGGKO(const int32_t* Systemnummer, const double* Breite, const double* Laenge, int32_t* Zonennummer,
            double* Rechtswert, double* Hochwert, const int32_t* Modus, int32_t* Fehlercode);

/* GKOGEG: grid -> geographic with the zone taken from the Rechtswert (not returned).
 * Fehlercode 0, 1, 5. */
void GKOGEG(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, double* Breite,
            double* Laenge, int32_t* Fehlercode);

/* GKOMER: a grid point into another zone of the same system. Modus -1 / 1: into the
 * western / eastern neighbour zone, Zonennummer out (the input zone); 0: only the input
 * zone to Zonennummer, Rechtswert_neu and Hochwert_neu untouched; 2: into the zone of the
 * point's longitude, written to Zonennummer; 3: into Zonennummer (in). In modes 2 and 3 a
 * point already in the target zone is copied unchanged. Fehlercode 0, 1, 4, 5 (input
 * beyond its strip limit, wins over 6), 6. */
void GKOMER(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, int32_t* Zonennummer,
            double* Rechtswert_neu, double* Hochwert_neu, const int32_t* Modus, int32_t* Fehlercode);


/* ---- Geocentric coordinates, datum shifts, degree formats ------------------------ */

/* GEGGEZ: geographic (degrees, ellipsoidal height in m) -> geocentric X, Y, Z (m) on the
 * slot's ellipsoid. Fehlercode 0; 1 Systemnummer outside 1..10, ellipsoid of the slot
 * never defined or a null argument (nothing else written). */
void GEGGEZ(const int32_t* Systemnummer, const double* Breite, const double* Laenge, const double* Hoehe,
            double* X, double* Y, double* Z, int32_t* Fehlercode);

/* GEZGEG: geocentric -> geographic, closed form. On the polar axis (X = Y = 0) Breite is
 * +-90, Laenge 0 and Hoehe |Z| - b. Fehlercode 0; 1 as GEGGEZ; 7 at the centre
 * (X^2 + Y^2 + Z^2 < 1e-6 m^2): only Laenge is written. */
void GEZGEG(const int32_t* Systemnummer, const double* X, const double* Y, const double* Z, double* Breite,
            double* Laenge, double* Hoehe, int32_t* Fehlercode);

/* Fixed datum shifts of geographic coordinates (degrees, in -> out); approximations for
 * Germany, not standards. ED 50 <-> DHDN: constant 1.9" in latitude, 1.2" in longitude.
 * ETRS 89 <-> DHDN: affine model about latitude 50 degrees; the two directions are not
 * exact inverses (a round trip moves a point by about 0.0005"). */
void ED502DHDN_N(const double* Breite_ED50, const double* Laenge_ED50, double* Breite_DHDN, double* Laenge_DHDN);
void DHDN2ED50_N(const double* Breite_DHDN, const double* Laenge_DHDN, double* Breite_ED50, double* Laenge_ED50);
void ETRS2DHDN_N(const double* Breite_ETRS, const double* Laenge_ETRS, double* Breite_DHDN, double* Laenge_DHDN);
void DHDN2ETRS_N(const double* Breite_DHDN, const double* Laenge_DHDN, double* Breite_ETRS, double* Laenge_ETRS);

/* GEODIG: decimal degrees <-> whole degrees and minutes. Modus <= 1 and 3 compose (degree
 * parts in, Breite/Laenge out), 2 and 4 split (Breite/Laenge in, degree parts out);
 * 1 and 2 put the longitude into [-180, 180), 3 and 4 into [0, 360); the latitude always
 * into [-180, 180) (no clamping). The sign lives in the whole degrees only (minutes are
 * used by absolute value); a value between -1 and 0 degrees loses its sign. Modus >= 5
 * writes nothing. Splitting a non-finite value gives 0 degrees and NaN minutes. */
void GEODIG(double* Breite, double* Laenge, int32_t* Grad_B, double* Minuten_B, int32_t* Grad_L,
            double* Minuten_L, const int32_t* Modus);

/* GEODIM: as GEODIG with whole minutes and decimal seconds. */
void GEODIM(double* Breite, double* Laenge, int32_t* Grad_B, int32_t* Minuten_B, double* Sekunden_B,
            int32_t* Grad_L, int32_t* Minuten_L, double* Sekunden_L, const int32_t* Modus);


/* ---- UTM grid references ---------------------------------------------------------- */

/* MELUTM: decodes a UTM grid reference such as "32UMB1234567890" (zone, latitude band
 * C..X, column and row letter of the 100-km square, 2h digits with h = 0..10, upper case,
 * trailing blanks ignored; at most Laenge characters are read). Out: the south-west
 * corner of the referenced cell, Rechtswert = zone * 1000000 + easting (m), Hochwert =
 * signed northing from the equator (m, negative in the southern hemisphere).
 * Fehlercode 0; 11 no zone digits followed by a letter; 12 zone not in 1..60; 13 not a
 * band letter; 14 column letter not in the zone's set; 15 row letter not a letter of
 * the band; 16 odd digit count, more than 10 digits per half or a non-digit.
 * Rechtswert and Hochwert are 0 after every error. */
void MELUTM(const char* Meldegitterangabe, int32_t Laenge, double* Rechtswert, double* Hochwert,
            int32_t* Fehlercode);

/* ---- Trend fits and distance-kernel interpolation --------------------------------- */
/* Trend fits: least-squares line F = P1 + P2*X, plane F = P1 + P2*X + P3*Y through N
 * points (coordinates in metres or any unit, F in its own unit); P in the order constant,
 * X, Y; SP their standard deviations; S0 sigma0 = sqrt(vv / (N - unknowns)) with vv the
 * square sum of the residuals, 0 when N <= unknowns. Each fit runs on its own kernel: it
 * does not disturb a 2D or 3D transformation in progress. A network from a kilometre down
 * to a metre across is solved to full accuracy at any coordinate size.
 * Fehlercode 0 solved; 1 too few points or singular normal
 * equations (also points on a line for the plane, at any coordinate size) or a null
 * argument: P, SP, S0 unwritten. N = 0 gives Fehlercode 0 with P, SP, S0 all 0. */
void TRGLOE(const int32_t* N, const double* X, const double* F, double* P, double* SP, double* S0,
            int32_t* Fehlercode);
/* TRGPUN: F := P1 + P2*X. Point in, result out, then the two coefficients in. */
void TRGPUN(const double* X, double* F, const double* P);
void TRSLOE(const int32_t* N, const double* X, const double* Y, const double* F, double* P, double* SP,
            double* S0, int32_t* Fehlercode);
/* TRSPUN: F := P1 + P2*X + P3*Y. Point in, result out, then the three coefficients in. */
void TRSPUN(const double* X, const double* Y, double* F, const double* P);

/* Distance-kernel interpolation: F(P) = sum of C(i) * |P - P_i| + trend(P), a surface
 * through the N data points; trend a plane in 2D (C(N+1..N+3): constant, X, Y), the
 * linear trend in 3D (C(N+1..N+4): constant, X, Y, Z). C (Interpolationskoeffizienten)
 * out, N + 3 values in 2D, N + 4 in 3D, one array per quantity. Values at the data points
 * are reproduced to single-precision level.
 * M (Abstandsmatrix) is the caller's work array of N*N single-precision values (4*N*N
 * bytes) and MUST hold that many: the routines are not told its length. It is destroyed
 * by the build and not needed afterwards; one matrix serves all quantities of one build.
 * Fehlercode 0 built; 1 N < 3 (3D: N < 4), N too large for an N*N work array, or a null
 * argument, nothing written; 2 a trend fit failed (points on a line in 2D, in a plane
 * in 3D; the trends that succeeded are written); 3 the distance system is singular
 * (a zero pivot column). */
void MQ2IN1(const int32_t* N, const double* X, const double* Y, const double* F, double* C, float* M,
            int32_t* Fehlercode);
void MQ2IN2(const int32_t* N, const double* X, const double* Y, const double* F1, const double* F2, double* C1,
            double* C2, float* M, int32_t* Fehlercode);
void MQ2IN3(const int32_t* N, const double* X, const double* Y, const double* F1, const double* F2,
            const double* F3, double* C1, double* C2, double* C3, float* M, int32_t* Fehlercode);
void MQ3IN3(const int32_t* N, const double* X, const double* Y, const double* Z, const double* F1,
            const double* F2, const double* F3, double* C1, double* C2, double* C3, float* M,
            int32_t* Fehlercode);

/* Evaluation at (XP, YP[, ZP]) in: the data points X, Y (Z), N and the coefficients of
 * the build, unchanged; FP out. O(N) per point. No Fehlercode: a null argument or
 * N < 0 leaves FP unwritten. */
void MQ2PU1(const int32_t* N, const double* X, const double* Y, const double* C, const double* XP,
            const double* YP, double* FP);
void MQ2PU2(const int32_t* N, const double* X, const double* Y, const double* C1, const double* C2,
            const double* XP, const double* YP, double* FP1, double* FP2);
void MQ2PU3(const int32_t* N, const double* X, const double* Y, const double* C1, const double* C2,
            const double* C3, const double* XP, const double* YP, double* FP1, double* FP2, double* FP3);
void MQ3PU3(const int32_t* N, const double* X, const double* Y, const double* Z, const double* C1,
            const double* C2, const double* C3, const double* XP, const double* YP, const double* ZP,
            double* FP1, double* FP2, double* FP3);

/* ---- Undulation data --------------------------------------------------------------- */

/* UNDLES: reads an undulation file (Dateiname, Laenge characters, trailing blanks
 * ignored) whose header records define slot System_Quelle, converts every point into
 * slot System_Ziel (defined by the caller with DEFSYSTEM) in zone Zone_Ziel, and builds
 * the distance-kernel interpolation of the undulation over them.
 *   Einheit          in      channel number (kept for callers; the file is opened privately)
 *   TRAN_Nummer      in      number of the spatial transformation to apply, 0 for none
 *   NMAX             in/out  room of X, Y, N; lowered to sqrt(NDIM) when that is smaller
 *   X, Y, N          out     target Rechtswert, Hochwert (m) and undulation (m), NMAX each
 *   Interpolationskoeffizienten out  NMAX + 3 doubles
 *   NDIM             in      number of floats in Abstandsmatrix (work, Anzahl^2 needed)
 *   Anzahl           out     points read
 * Fehlercode 0; 1 slot outside 1..10 or target slot not defined; 2 file not opened;
 * 3 fewer than 3 points; 4..15 the first problem met while reading (reported only when
 * fewer than 3 points were read); 16 plane trend not fitted; 17 distance system singular. */
void UNDLES(const char* Dateiname, int32_t Laenge, const int32_t* Einheit, const int32_t* System_Quelle,
            const int32_t* System_Ziel, const int32_t* Zone_Ziel, const int32_t* TRAN_Nummer, int32_t* NMAX,
            double* X, double* Y, double* N, double* Interpolationskoeffizienten, const int32_t* NDIM,
            float* Abstandsmatrix, int32_t* Anzahl, int32_t* Fehlercode);

/* UNDPUN: undulation (m) at (XP, YP) of the target system of an UNDLES call, from its
 * Anzahl, X, Y and Interpolationskoeffizienten (Anzahl + 3 values). No Fehlercode. */
void UNDPUN(const double* XP, const double* YP, double* Undulation, const int32_t* Anzahl, const double* X,
            const double* Y, const double* Interpolationskoeffizienten);

/* ---- 2D transformation by least squares -------------------------------------------- */

/* The 2D transformation estimates, from Passpunkte known in both systems, the plane model
 *   XT = tx + m1*cos(r1)*X + m2*sin(r2)*Y,   YT = ty - m1*sin(r1)*X + m2*cos(r2)*Y
 * with parameters 1..6 = tx, ty (units of the coordinates), r1, r2 (radians), m1, m2
 * (plain factors). Type 6: all six free; 5: r2 tied to r1; 4: also m2 tied to m1 (the
 * similarity transformation). Parameter kinds: 0 unknown with the default start value
 * (0, 0, 0, 0, 1, 1), 1 unknown with a start value, 2 fixed at a value; 3 / 4 (tied to an
 * unknown / fixed partner) are accepted and ignored in the list and returned for the tied
 * parameters. The caller iterates: TR2INI(type), TR2AVA per
 * point, TR2LOE, then TR2INI(-1), TR2AVA per point, TR2LOE again until the increments are
 * negligible; then TR2UMP, TR2EDU, TR2ANA. Fehlercode 0 = success. After an error the
 * state keeps it: every 2D routine (TR2INI(-1) included) returns the same code until
 * TR2INI starts anew with type 4, 5 or 6. Code 12 for any routine: a null argument (the
 * state is not touched). The 2D state is separate from the 3D state and from the trend
 * fits; they may be interleaved. With tx and ty both unknown, a network from a kilometre
 * down to a metre across is solved to the rounding of its coordinates at any size (local,
 * Gauss-Krueger, UTM with the zone); the translations are those at the origin. */

/* TR2INI: start (Typ 4, 5, 6) with NC entries (parameter number 1..6, kind 0..4, value)
 * in, or restart with the solved values as start values (Typ -1). Fehlercode 1 Typ not
 * -1/4/5/6; 2 parameter number out of range; 3 kind out of range; 4 a parameter named
 * twice or a tied one named; 5 restart without a solution (the last failing entry
 * decides). */
void TR2INI(const int32_t* Typ, const int32_t* NC, const int32_t* Parameternummern, const int32_t* Arten,
            const double* Werte, int32_t* Fehlercode);

/* TR2AVA: adds one Passpunkt: source XS, YS, target XT, YT, weights PX, PY (in).
 * Fehlercode 6 not started or already solved; 16 a weight below 1e-20 (nothing added,
 * the state stays usable). */
void TR2AVA(const double* XS, const double* YS, const double* XT, const double* YT, const double* PX,
            const double* PY, int32_t* Fehlercode);

/* TR2LOE: solves. Out, six values each: Arten (1 unknown, 2 fixed, 3/4 tied), Zuschlaege
 * (increments), Werte (new parameters), Standardabweichungen (sigma0 times the cofactor
 * root), Umkehrparameter u1..u6 of the inverse (u1, u2 translation, u3 = -r2, u4 = -r1,
 * u5, u6 scales, used by TR2UMP Modus 3, 4); pvv (weighted square sum of the residuals),
 * sigma0, Redundanz = 2 * points - unknowns. A negative m1 is returned positive with both
 * rotations turned by pi and both scales negated (the same transformation).
 * Fehlercode 7 not started, already solved, or unknowns without points (nothing
 * written); 8 Redundanz < 0 (only Redundanz written); 9 singular normal equations
 * (Redundanz and Singulaerer_Parameter 1..6 written); 15 not invertible,
 * |m1*cos(r1-r2)| or |m2*cos(r1-r2)| below 1e-20 (all but Umkehrparameter written, the
 * previous solution is kept). */
void TR2LOE(int32_t* Arten, double* Zuschlaege, double* Werte, double* Standardabweichungen,
            double* Umkehrparameter, double* pvv, double* sigma0, int32_t* Redundanz, int32_t* Fehlercode,
            int32_t* Singulaerer_Parameter);

/* TR2UMP: transforms X, Y (in) to XT, YT (out) with the solved parameters. Modus 1
 * forward, 2 forward without translation, 3 inverse (undoes Modus 1), 4 inverse without
 * translation (undoes Modus 2). Input and output may be the same variables. Fehlercode
 * 13 not solved; 14 Modus out of range (sticky like every error); outputs untouched. */
void TR2UMP(const int32_t* Modus, const double* X, const double* Y, double* XT, double* YT, int32_t* Fehlercode);

/* TR2EDU: first-order effect DX, DY (out, units of the coordinates) of the last
 * increments on the point X, Y (in). Fehlercode 10 not solved (outputs untouched). */
void TR2EDU(const double* X, const double* Y, double* DX, double* DY, int32_t* Fehlercode);

/* TR2ANA: analyses one Passpunkt (XS, YS, XT, YT, PX, PY in) at the solved parameters:
 * residuals vX, vY (computed minus observed), redundancy numbers rX, rY, normalised
 * residuals NVX, NVY = |v|*sqrt(P)/sqrt(r) and estimated gross errors GFX, GFY = -v/r
 * (both 0 where r <= 0.0001). Fehlercode 11 not solved (nothing written); 16 a weight
 * below 1e-20: r = 1, NV from the weight (0 for a negative weight), all outputs written. */
void TR2ANA(const double* XS, const double* YS, const double* XT, const double* YT, const double* PX,
            const double* PY, double* vX, double* vY, double* rX, double* rY, double* NVX, double* NVY,
            double* GFX, double* GFY, int32_t* Fehlercode);

/* TRFUMP: applies the given parameters (tx, ty, r1, r2, m1, m2; six values in) to X, Y;
 * Modus 1 with translation, 2 without. No state. Fehlercode 14 other Modus (outputs
 * untouched). */
void TRFUMP(const int32_t* Modus, const double* Parameter, const double* X, const double* Y, double* XT,
            double* YT, int32_t* Fehlercode);


/* ---- 3D transformation by least squares -------------------------------------------- */

/* The 3D transformation estimates the seven-parameter similarity
 *   (XT, YT, ZT) = (tx, ty, tz) + m * R * (X, Y, Z),   R = Rz(rz) * Ry(ry) * Rx(rx)
 * (each elementary rotation counter-clockwise about its axis seen from the positive end)
 * with parameters 1..7 = tx, ty, tz (units of the coordinates), rx, ry, rz (radians),
 * m (plain factor). Kinds 0 unknown with the default start value (0, 0, 0, 0, 0, 0, 1),
 * 1 unknown with a start value, 2 fixed; there are no ties. Calling order and the
 * sticky error codes as in 2D (start with Typ 1, restart with Typ -1); code 12 a null
 * argument. The fit is defined for every rotation, ry = +-90 degrees included. With all
 * three translations unknown it keeps full accuracy for small networks at any coordinate
 * size, as in 2D. */

/* TR3INI: start (Typ 1) with NC entries (parameter number 1..7, kind 0..2, value) in, or
 * restart (Typ -1). Fehlercode 1 Typ not 1/-1; 2 number out of range; 3 kind out of
 * range; 4 named twice; 5 restart without a solution. */
void TR3INI(const int32_t* Typ, const int32_t* NC, const int32_t* Parameternummern, const int32_t* Arten,
            const double* Werte, int32_t* Fehlercode);

/* TR3AVA: adds one Passpunkt: source XS, YS, ZS, target XT, YT, ZT, weights PX, PY, PZ
 * (in). Fehlercode 6 not started or already solved; 16 a weight below 1e-20 (nothing
 * added). */
void TR3AVA(const double* XS, const double* YS, const double* ZS, const double* XT, const double* YT,
            const double* ZT, const double* PX, const double* PY, const double* PZ, int32_t* Fehlercode);

/* TR3LOE: solves. Out, seven values each: Arten (1 unknown, 2 fixed), Zuschlaege, Werte,
 * Standardabweichungen (radians and plain factors); pvv, sigma0, Redundanz = 3 * points -
 * unknowns. A negative scale is kept (a mirrored fit). Fehlercode 7, 8, 9 as TR2LOE
 * (Singulaerer_Parameter 1..7); a failed solve keeps the previous solution. */
void TR3LOE(int32_t* Arten, double* Zuschlaege, double* Werte, double* Standardabweichungen, double* pvv,
            double* sigma0, int32_t* Redundanz, int32_t* Fehlercode, int32_t* Singulaerer_Parameter);

/* TR3UMP: transforms X, Y, Z (in) to XT, YT, ZT (out): Modus 1 with translation, 2
 * without. Fehlercode 13 not solved; 14 Modus out of range (sticky); outputs untouched. */
void TR3UMP(const int32_t* Modus, const double* X, const double* Y, const double* Z, double* XT, double* YT,
            double* ZT, int32_t* Fehlercode);

/* TR3EDU: first-order effect DX, DY, DZ (out) of the last increments on X, Y, Z (in).
 * Fehlercode 10 not solved (outputs untouched). */
void TR3EDU(const double* X, const double* Y, const double* Z, double* DX, double* DY, double* DZ,
            int32_t* Fehlercode);

/* TR3ANA: analyses one Passpunkt (XS..ZT and weights PX, PY, PZ in): residuals v,
 * redundancy numbers r, normalised residuals NV and gross errors GF per coordinate, as
 * TR2ANA. Fehlercode 11 not solved (nothing written); 16 a weight below 1e-20. */
void TR3ANA(const double* XS, const double* YS, const double* ZS, const double* XT, const double* YT,
            const double* ZT, const double* PX, const double* PY, const double* PZ, double* vX, double* vY,
            double* vZ, double* rX, double* rY, double* rZ, double* NVX, double* NVY, double* NVZ, double* GFX,
            double* GFY, double* GFZ, int32_t* Fehlercode);

/* TR3HOR: east, north and up components E, N, U (out) of the difference vector DX, DY,
 * DZ (in) at the geocentric point X, Y, Z (in), using the spherical latitude
 * atan(Z / sqrt(X^2 + Y^2)), not the ellipsoidal one. At the origin latitude and
 * longitude are taken as 0, on the Z axis the longitude. No Fehlercode; a null argument
 * writes nothing. */
void TR3HOR(const double* X, const double* Y, const double* Z, const double* DX, const double* DY,
            const double* DZ, double* E, double* N, double* U);

/* TRRUMP: applies the given parameters (tx, ty, tz, rx, ry, rz, m; seven values in) to
 * X, Y, Z; Modus 1 with translation, 2 without. No state. Fehlercode 14 other Modus
 * (outputs untouched). */
void TRRUMP(const int32_t* Modus, const double* Parameter, const double* X, const double* Y, const double* Z,
            double* XT, double* YT, double* ZT, int32_t* Fehlercode);


/* ---- Polygon tools ------------------------------------------------------------------ */

/* UMRPIP: position of (XP, YP) against the polygon X, Y of N vertices (closing edge
 * implied), compared exactly. Lage 0 outside, 1 inside, 2 on the boundary.
 * Fehlercode 0; 1 when N < 1 or every vertex has Y = YP (Lage 0). */
void UMRPIP(const double* XP, const double* YP, const double* X, const double* Y, const int32_t* N,
            int32_t* Lage, int32_t* Fehlercode);

/* UMRPOL: convex hull of the NP points XP, YP, clockwise (X right, Y up); XH, YH need
 * room for NP values, NH gets the vertex count. Points closer than 0.0001 are merged.
 * No Fehlercode. */
void UMRPOL(const int32_t* NP, const double* XP, const double* YP, int32_t* NH, double* XH, double* YH);

#ifdef __cplusplus
}
#endif

#endif
