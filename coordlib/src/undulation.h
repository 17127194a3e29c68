// undulation.h -- the undulation (geoid height) file reader and its interpolation.
//
// An `Undulationsdatei` is a text of keyword records: a header (KOMM comments, ABBI
// projection and ELLI ellipsoid of the file's points, numbered TRAN spatial similarity
// transformations) and point blocks (UNDU .. ENDE) of grid points (name, Rechtswert,
// Hochwert, undulation) or geographic points (name, latitude and longitude in degrees,
// minutes and seconds, undulation). After a CODE record the point records of a block are
// stored scrambled column by column with the library's key (`KRYPTO`).
//
// `UNDLES` defines the source slot from the header, converts every point into the
// target slot and zone (grid -> geographic on the source ellipsoid, optionally through
// the transformation in geocentric coordinates, geographic -> grid on the target), and
// builds the distance-kernel surface of the undulation over the points (`MQ2IN1`).
// `UNDPUN` evaluates it: kernel sum plus plane trend. Units: metres and degrees.
//
// The file is read as bytes, line by line, whole lines (a CR before the line end is
// dropped, for files written on Windows). Keywords are the first four characters of
// the first word, upper-cased, and are recognised before descrambling.
#ifndef DORVALIX_UNDULATION_H
#define DORVALIX_UNDULATION_H

#include "datum.h"
#include "systeme.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dorvalix {

// ---- Descrambling ---------------------------------------------------------------------

inline constexpr std::size_t Krypto_Schluessellaenge = 255;

// `Krypto_Schluessel`: 255 key codes, each between 36 and 130. The first four are 130,
// so a scrambled record never begins with a letter and never reads as a keyword; since
// no code exceeds 130, every text of codes up to 125 scrambles without passing 255.
const std::array<unsigned char, Krypto_Schluessellaenge>& Krypto_Schluessel();

// `KRYPTO` on the first n columns of the text (n is cut to the text's length): trailing
// blanks are left alone. Modus >= 1 scrambles (a code above 125 is refused), <= -1
// descrambles (a result below 0 is refused), 0 does nothing. Returns the status: 0, or
// 1 when a column was refused (it stays as it was) or when 256 or more significant
// columns are given (then nothing changes).
int32_t KRYPTO(std::string& text, int32_t n, int32_t Modus);

// ---- Spatial similarity transformation -------------------------------------------------

// `Raumtransformation`: X' = m R X + t.
struct Raumtransformation {
    std::array<std::array<double, 3>, 3> R{};
    double m = 1.0;
    double tx = 0.0;
    double ty = 0.0;
    double tz = 0.0;
};

// `UNDT3I` from the seven TRAN numbers: tx, ty, tz (m), rotations about X, Y, Z (arc
// seconds), scale factor; R = Rz(gamma) Ry(beta) Rx(alpha).
Raumtransformation UNDT3I(const std::array<double, 7>& Werte);

// `UNDT3P`: applies the transformation to a geocentric point.
Geozentrisch UNDT3P(const Raumtransformation& T, const Geozentrisch& P);

// ---- Reading and evaluating ------------------------------------------------------------

// Fehlercode of UNDLES.
inline constexpr int32_t UNDLES_System_ungueltig = 1;
inline constexpr int32_t UNDLES_Datei_fehlt = 2;
inline constexpr int32_t UNDLES_Zu_wenig_Punkte = 3;
inline constexpr int32_t UNDLES_Kein_Kennwort = 4;
inline constexpr int32_t UNDLES_ABBI_ungueltig = 5;
inline constexpr int32_t UNDLES_ABBI_Werte = 6;
inline constexpr int32_t UNDLES_UNDU_ohne_ABBI = 7;
inline constexpr int32_t UNDLES_ELLI_ungueltig = 8;
inline constexpr int32_t UNDLES_ELLI_Werte = 9;
inline constexpr int32_t UNDLES_UNDU_ohne_ELLI = 10;
inline constexpr int32_t UNDLES_TRAN_Werte = 11;
inline constexpr int32_t UNDLES_UNDU_ohne_TRAN = 12;
inline constexpr int32_t UNDLES_Punktsatz_ungueltig = 13;
inline constexpr int32_t UNDLES_CODE_ungueltig = 14;
inline constexpr int32_t UNDLES_Zu_viele_Punkte = 15;
inline constexpr int32_t UNDLES_Trend = 16;
inline constexpr int32_t UNDLES_Singulaer = 17;

// The caller's arrays of an `Undulationsdatensatz`. X, Y, N hold NMAX values, the
// coefficients NMAX + 3, the matrix NMAX^2 floats; a shorter span only lowers the
// number of points stored.
struct Undulationsdatensatz {
    std::span<double> X;
    std::span<double> Y;
    std::span<double> N;
    std::span<double> Interpolationskoeffizienten;
    std::span<float> Abstandsmatrix;
};

struct UNDLES_Ergebnis {
    int32_t Fehlercode = 0;
    bool Datei_gelesen = false;  // false for codes 1 and 2: nothing else was written
    int32_t NMAX = 0;            // lowered to sqrt(NDIM) when that is smaller
    int32_t Anzahl = 0;
};

// `UNDLES`. Codes 1 (a slot outside 1..10, or the target slot not defined and not the
// source slot) and 2 (the file cannot be opened) leave everything untouched; codes 4..15
// are the first problem met and reach the caller only when fewer than 3 points were
// read; with 3 or more the interpolation decides (0, 16, 17); 3 when fewer than 3 points
// were read without another problem. Writes the source slot of the table.
UNDLES_Ergebnis UNDLES(Systemtabelle& Tabelle, std::string_view Dateiname, int32_t System_Quelle,
                       int32_t System_Ziel, int32_t Zone_Ziel, int32_t TRAN_Nummer, int32_t NMAX, int32_t NDIM,
                       const Undulationsdatensatz& Daten);

// `UNDPUN`: undulation at (XP, YP) of the target system: `MQ2VE1` + `TRSPUN` over the
// Anzahl points and Anzahl + 3 coefficients of an UNDLES call.
double UNDPUN(double XP, double YP, int32_t Anzahl, std::span<const double> X, std::span<const double> Y,
              std::span<const double> Interpolationskoeffizienten);

}  // namespace dorvalix

#endif
