/*
 * Logs calls to a coordinate library and lets the test play the library. A call is first written
 * to aufrufe, then refused with kNicht_verfuegbar while vorhanden is false, else handed to the
 * test's function if one is set. kAufgerufen says only that the call took place; its outcome is in
 * Fehlercode.
 */
#include "kalmor/fakes/fake_coord_lib.h"

namespace kalmor::fakes {

int FakeCoordLib::DEFSYSTEM(std::int32_t Systemnummer, std::int32_t Ellipsoidcode, std::int32_t Abbildungscode,
                            std::int32_t& Fehlercode) {
    aufrufe.push_back("DEFSYSTEM " + std::to_string(Systemnummer) + " " + std::to_string(Ellipsoidcode) + " " +
                      std::to_string(Abbildungscode));
    // Fehlercode keeps the caller's value here, so it means nothing after kNicht_verfuegbar.
    if (!vorhanden) return kNicht_verfuegbar;
    Fehlercode = 0;
    if (defsystem) defsystem(Systemnummer, Ellipsoidcode, Abbildungscode, Fehlercode);
    return kAufgerufen;
}

int FakeCoordLib::GKGGEG(std::int32_t Systemnummer, double Rechtswert, double Hochwert, std::int32_t& Zonennummer,
                         double& Breite, double& Laenge, std::int32_t Modus, std::int32_t& Fehlercode) {
    aufrufe.push_back("GKGGEG " + std::to_string(Systemnummer) + " " + std::to_string(Modus));
    if (!vorhanden) return kNicht_verfuegbar;
    Fehlercode = 0;
    if (gkggeg) gkggeg(Systemnummer, Rechtswert, Hochwert, Zonennummer, Breite, Laenge, Modus, Fehlercode);
    return kAufgerufen;
}

int FakeCoordLib::GEGGKO(std::int32_t Systemnummer, double Breite, double Laenge, std::int32_t& Zonennummer,
                         double& Rechtswert, double& Hochwert, std::int32_t Modus, std::int32_t& Fehlercode) {
    aufrufe.push_back("GEGGKO " + std::to_string(Systemnummer) + " " + std::to_string(Modus));
    if (!vorhanden) return kNicht_verfuegbar;
    Fehlercode = 0;
    // Without a geggko the call still counts as made, with code 0 and the zone and coordinates as
    // the caller left them.
    if (geggko) geggko(Systemnummer, Breite, Laenge, Zonennummer, Rechtswert, Hochwert, Modus, Fehlercode);
    return kAufgerufen;
}

}  // namespace kalmor::fakes
