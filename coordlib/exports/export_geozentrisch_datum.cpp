// Exports of the geocentric conversions, the fixed datum shifts and the degree formats.
// Every input is copied before an output is written: callers may pass one variable
// as input and output.
#include "datum.h"
#include "dorvalix.h"
#include "systeme.h"

using namespace dorvalix;

extern "C" {

// Converts through the library function of the same name; the dorvalix:: qualifier below is what
// keeps this export from being meant. A null argument gives code 1, and with any code other than 0
// X, Y and Z keep their old values.
void GEGGEZ(const int32_t* Systemnummer, const double* Breite, const double* Laenge, const double* Hoehe,
            double* X, double* Y, double* Z, int32_t* Fehlercode)
{
    // Checked before the other pointers, since without it there is nowhere to report an error.
    if (!Fehlercode)
        return;
    if (!Systemnummer || !Breite || !Laenge || !Hoehe || !X || !Y || !Z) {
        *Fehlercode = 1;
        return;
    }
    const GEGGEZ_Ergebnis r = dorvalix::GEGGEZ(Systeme(), *Systemnummer, *Breite, *Laenge, *Hoehe);
    *Fehlercode = r.Fehlercode;
    if (r.Fehlercode != 0)
        return;
    *X = r.Punkt.X;
    *Y = r.Punkt.Y;
    *Z = r.Punkt.Z;
}

// Unlike GEGGEZ, not every error code holds back the results: 1 writes none, 7 writes the
// longitude only, and any other code is returned together with all three values.
void GEZGEG(const int32_t* Systemnummer, const double* X, const double* Y, const double* Z, double* Breite,
            double* Laenge, double* Hoehe, int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    if (!Systemnummer || !X || !Y || !Z || !Breite || !Laenge || !Hoehe) {
        *Fehlercode = 1;
        return;
    }
    const GEZGEG_Ergebnis r = dorvalix::GEZGEG(Systeme(), *Systemnummer, *X, *Y, *Z);
    *Fehlercode = r.Fehlercode;
    if (r.Fehlercode == 1)
        return;
    *Laenge = r.Punkt.Laenge;
    if (r.Fehlercode == 7) // at the centre only the longitude has a value
        return;
    *Breite = r.Punkt.Breite;
    *Hoehe = r.Punkt.Hoehe;
}

} // extern "C"

namespace {

// Shared body of the four shifts below. Function and direction are template arguments, so each
// export is one fixed instance. There is no error code: with a null pointer it returns and leaves
// the outputs as they were.
template <Breite_Laenge (*Verschiebung)(double, double, int32_t), int32_t Richtung>
void Verschiebe(const double* Breite_ein, const double* Laenge_ein, double* Breite_aus, double* Laenge_aus)
{
    if (!Breite_ein || !Laenge_ein || !Breite_aus || !Laenge_aus)
        return;
    const Breite_Laenge r = Verschiebung(*Breite_ein, *Laenge_ein, Richtung);
    *Breite_aus = r.Breite;
    *Laenge_aus = r.Laenge;
}

} // namespace

extern "C" {

void ED502DHDN_N(const double* Breite_ED50, const double* Laenge_ED50, double* Breite_DHDN, double* Laenge_DHDN)
{
    Verschiebe<ED50DHDN, 1>(Breite_ED50, Laenge_ED50, Breite_DHDN, Laenge_DHDN);
}

// Uses the same function as ED502DHDN_N; only the direction 2 instead of 1 makes it the way back.
void DHDN2ED50_N(const double* Breite_DHDN, const double* Laenge_DHDN, double* Breite_ED50, double* Laenge_ED50)
{
    Verschiebe<ED50DHDN, 2>(Breite_DHDN, Laenge_DHDN, Breite_ED50, Laenge_ED50);
}

void ETRS2DHDN_N(const double* Breite_ETRS, const double* Laenge_ETRS, double* Breite_DHDN, double* Laenge_DHDN)
{
    Verschiebe<ETRSDHDN, 1>(Breite_ETRS, Laenge_ETRS, Breite_DHDN, Laenge_DHDN);
}

void DHDN2ETRS_N(const double* Breite_DHDN, const double* Laenge_DHDN, double* Breite_ETRS, double* Laenge_ETRS)
{
    Verschiebe<ETRSDHDN, 2>(Breite_DHDN, Laenge_DHDN, Breite_ETRS, Laenge_ETRS);
}

} // extern "C"

namespace {

// Modus of the degree formats: <= 1 and 3 compose, 2 and 4 split, >= 5 nothing.
bool zerlegen(int32_t Modus) { return Modus == 2 || Modus == 4; }
// Applies to longitudes only; both formats pass N_180 for latitudes. Together with zerlegen, Modus
// 1 composes and 2 splits with N_180, 3 composes and 4 splits with P_360. Values below 1 act like
// 1.
Laengenbereich Bereich_der_Laenge(int32_t Modus) { return Modus >= 3 ? Laengenbereich::P_360 : Laengenbereich::N_180; }

} // namespace

extern "C" {

// The pointers are not const because Modus decides which side is input and which is output. All of
// them must be set, even those a mode only overwrites; otherwise nothing happens.
void GEODIG(double* Breite, double* Laenge, int32_t* Grad_B, double* Minuten_B, int32_t* Grad_L,
            double* Minuten_L, const int32_t* Modus)
{
    if (!Breite || !Laenge || !Grad_B || !Minuten_B || !Grad_L || !Minuten_L || !Modus)
        return;
    const int32_t modus = *Modus;
    if (modus >= 5)
        return;
    const Laengenbereich lb = Bereich_der_Laenge(modus);
    if (zerlegen(modus)) {
        const Grad_Minuten b = GEODIG_zerlegen(*Breite, Laengenbereich::N_180);
        const Grad_Minuten l = GEODIG_zerlegen(*Laenge, lb);
        *Grad_B = b.Grad;
        *Minuten_B = b.Minuten;
        *Grad_L = l.Grad;
        *Minuten_L = l.Minuten;
    } else {
        // Both values are computed before either is stored. If Breite and Minuten_L were one
        // variable, storing the latitude first would spoil the minutes of the longitude.
        const double b = GEODIG_zusammensetzen(*Grad_B, *Minuten_B, Laengenbereich::N_180);
        const double l = GEODIG_zusammensetzen(*Grad_L, *Minuten_L, lb);
        *Breite = b;
        *Laenge = l;
    }
}

// Follows GEODIG in its modes, ranges and null check, but with whole minutes and a separate
// seconds value. A change to the modes belongs in zerlegen and Bereich_der_Laenge, which both
// routines share; the limit of 5 stands in each.
void GEODIM(double* Breite, double* Laenge, int32_t* Grad_B, int32_t* Minuten_B, double* Sekunden_B,
            int32_t* Grad_L, int32_t* Minuten_L, double* Sekunden_L, const int32_t* Modus)
{
    if (!Breite || !Laenge || !Grad_B || !Minuten_B || !Sekunden_B || !Grad_L || !Minuten_L || !Sekunden_L ||
        !Modus)
        return;
    const int32_t modus = *Modus;
    if (modus >= 5)
        return;
    const Laengenbereich lb = Bereich_der_Laenge(modus);
    if (zerlegen(modus)) {
        const Grad_Minuten_Sekunden b = GEODIM_zerlegen(*Breite, Laengenbereich::N_180);
        const Grad_Minuten_Sekunden l = GEODIM_zerlegen(*Laenge, lb);
        *Grad_B = b.Grad;
        *Minuten_B = b.Minuten;
        *Sekunden_B = b.Sekunden;
        *Grad_L = l.Grad;
        *Minuten_L = l.Minuten;
        *Sekunden_L = l.Sekunden;
    } else {
        const double b = GEODIM_zusammensetzen(*Grad_B, *Minuten_B, *Sekunden_B, Laengenbereich::N_180);
        const double l = GEODIM_zusammensetzen(*Grad_L, *Minuten_L, *Sekunden_L, lb);
        *Breite = b;
        *Laenge = l;
    }
}

} // extern "C"
