// The three routines of the coordinate library dorvalix that kalmor calls.
//
// The signatures are those of the run-time binder of libdorvalix.so (inputs by
// value, outputs by reference), so the adapter over it only forwards. Each
// routine ends with its Fehlercode (0 = success). A call returns kAufgerufen
// when the routine ran (its Fehlercode tells the rest) and
// kNicht_verfuegbar when the library or the routine is missing; it then
// writes none of its outputs. verfuegbar() asks before any call.
#pragma once

#include <cstdint>

#include "kalmor/text.h"

namespace kalmor {

class CoordLib {
public:
    static constexpr int kAufgerufen = 0;
    static constexpr int kNicht_verfuegbar = -1;

    virtual ~CoordLib() = default;

    virtual bool verfuegbar() = 0;
    // Why the library could not be loaded where it is there and tried again at the
    // next use (no descriptor free, no memory): one or two German sentences (1252);
    // empty while it is loaded or missing.
    virtual Text Ladefehler() { return {}; }

    // Defines slot Systemnummer (1..10) from Ellipsoidcode 1..5 and
    // Abbildungscode 1..2.
    virtual int DEFSYSTEM(std::int32_t Systemnummer, std::int32_t Ellipsoidcode, std::int32_t Abbildungscode,
                          std::int32_t& Fehlercode) = 0;

    // Grid to geographic (decimal degrees). Modus 0: Zonennummer in;
    // Modus -1: Zonennummer out, taken from the Rechtswert.
    virtual int GKGGEG(std::int32_t Systemnummer, double Rechtswert, double Hochwert, std::int32_t& Zonennummer,
                       double& Breite, double& Laenge, std::int32_t Modus, std::int32_t& Fehlercode) = 0;

    // Geographic to grid. Modus 2: zone chosen from Laenge, Zonennummer out;
    // Modus 3: Zonennummer in.
    virtual int GEGGKO(std::int32_t Systemnummer, double Breite, double Laenge, std::int32_t& Zonennummer,
                       double& Rechtswert, double& Hochwert, std::int32_t Modus, std::int32_t& Fehlercode) = 0;
};

}  // namespace kalmor
