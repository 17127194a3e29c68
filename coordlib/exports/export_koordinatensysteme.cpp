// Exports of the coordinate systems and grid conversions: check the arguments, copy
// every input, call the C++ core, write the outputs the Fehlercode allows.
#include "dorvalix.h"
#include "gauss_krueger.h"
#include "systeme.h"

using namespace dorvalix;

extern "C" {

// Hands the definition to the same Systeme() that the conversions below pass to the core, and
// returns the core's code unchanged.
void DEFSYSTEM(const int32_t* Systemnummer, const int32_t* Ellipsoidcode, const int32_t* Abbildungscode,
               int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    if (!Systemnummer || !Ellipsoidcode || !Abbildungscode) {
        *Fehlercode = 1;
        return;
    }
    *Fehlercode = dorvalix::DEFSYSTEM(Systeme(), *Systemnummer, *Ellipsoidcode, *Abbildungscode);
}

void GKGGEG(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, int32_t* Zonennummer,
            double* Breite, double* Laenge, const int32_t* Modus, int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    // Zonennummer must be readable in every mode, because its value is passed to the core even
    // where it serves as an output.
    if (!Systemnummer || !Rechtswert || !Hochwert || !Zonennummer || !Breite || !Laenge || !Modus) {
        *Fehlercode = 1;
        return;
    }
    // Read once before any output is written, so the test of the mode below still holds if an
    // output shares its storage.
    const int32_t modus = *Modus;
    const GKGGEG_Ergebnis r = dorvalix::GKGGEG(Systeme(), *Systemnummer, *Rechtswert, *Hochwert, *Zonennummer, modus);
    *Fehlercode = r.Fehlercode;
    // Codes 1 and 4 leave all three outputs as they were. Any other code, even a nonzero one,
    // still delivers the coordinates, so a caller must look at the code as well.
    if (r.Fehlercode == 1 || r.Fehlercode == 4)
        return;
    // In the other modes the zone is input only and the caller's number stays.
    if (modus == -1)
        *Zonennummer = r.Zonennummer;
    *Breite = r.Breite;
    *Laenge = r.Laenge;
}

void GEGGKO(const int32_t* Systemnummer, const double* Breite, const double* Laenge, int32_t* Zonennummer,
            double* Rechtswert, double* Hochwert, const int32_t* Modus, int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    if (!Systemnummer || !Breite || !Laenge || !Zonennummer || !Rechtswert || !Hochwert || !Modus) {
        *Fehlercode = 1;
        return;
    }
    const int32_t modus = *Modus;
    const GEGGKO_Ergebnis r = dorvalix::GEGGKO(Systeme(), *Systemnummer, *Breite, *Laenge, *Zonennummer, modus);
    *Fehlercode = r.Fehlercode;
    if (r.Fehlercode == 1 || r.Fehlercode == 4)
        return;
    // Here mode 2 makes the zone an output, whereas GKGGEG does this for mode -1.
    if (modus == 2)
        *Zonennummer = r.Zonennummer;
    *Rechtswert = r.Rechtswert;
    *Hochwert = r.Hochwert;
}

void GKOGEG(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, double* Breite,
            double* Laenge, int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    if (!Systemnummer || !Rechtswert || !Hochwert || !Breite || !Laenge) {
        *Fehlercode = 1;
        return;
    }
    const GKOGEG_Ergebnis r = dorvalix::GKOGEG(Systeme(), *Systemnummer, *Rechtswert, *Hochwert);
    *Fehlercode = r.Fehlercode;
    // There is no zone argument, and code 1 is the only one that holds the results back.
    if (r.Fehlercode == 1)
        return;
    *Breite = r.Breite;
    *Laenge = r.Laenge;
}

void GKOMER(const int32_t* Systemnummer, const double* Rechtswert, const double* Hochwert, int32_t* Zonennummer,
            double* Rechtswert_neu, double* Hochwert_neu, const int32_t* Modus, int32_t* Fehlercode)
{
    if (!Fehlercode)
        return;
    if (!Systemnummer || !Rechtswert || !Hochwert || !Zonennummer || !Rechtswert_neu || !Hochwert_neu || !Modus) {
        *Fehlercode = 1;
        return;
    }
    const GKOMER_Ergebnis r =
        dorvalix::GKOMER(Systeme(), *Systemnummer, *Rechtswert, *Hochwert, *Zonennummer, *Modus);
    *Fehlercode = r.Fehlercode;
    if (r.Fehlercode == 1 || r.Fehlercode == 4)
        return;
    // The core reports through two flags what it produced. Zone and new coordinates are written
    // independently of each other, so a pointer target may keep its old value although the call
    // returned neither 1 nor 4.
    if (r.Zone_geschrieben)
        *Zonennummer = r.Zonennummer;
    if (r.neu_geschrieben) {
        *Rechtswert_neu = r.Rechtswert_neu;
        *Hochwert_neu = r.Hochwert_neu;
    }
}

} // extern "C"
