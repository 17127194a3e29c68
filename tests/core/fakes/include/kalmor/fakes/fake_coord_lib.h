// The three library calls as a test sets them: each is a std::function with
// the routine's signature; without one a call writes Fehlercode 0 and leaves
// the other outputs alone. With `vorhanden` false every call returns
// kNicht_verfuegbar and writes nothing. Every call is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kalmor/coord_lib.h"

namespace kalmor::fakes {

class FakeCoordLib : public CoordLib {
public:
    bool vorhanden = true;

    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t&)> defsystem;
    std::function<void(std::int32_t, double, double, std::int32_t&, double&, double&, std::int32_t, std::int32_t&)>
        gkggeg;
    std::function<void(std::int32_t, double, double, std::int32_t&, double&, double&, std::int32_t, std::int32_t&)>
        geggko;

    // "DEFSYSTEM 1 1 1", "GKGGEG 1 -1", "GEGGKO 2 3": routine, slot, then the
    // codes (DEFSYSTEM) or Modus.
    std::vector<std::string> aufrufe;

    bool verfuegbar() override { return vorhanden; }
    int DEFSYSTEM(std::int32_t Systemnummer, std::int32_t Ellipsoidcode, std::int32_t Abbildungscode,
                  std::int32_t& Fehlercode) override;
    int GKGGEG(std::int32_t Systemnummer, double Rechtswert, double Hochwert, std::int32_t& Zonennummer,
               double& Breite, double& Laenge, std::int32_t Modus, std::int32_t& Fehlercode) override;
    int GEGGKO(std::int32_t Systemnummer, double Breite, double Laenge, std::int32_t& Zonennummer,
               double& Rechtswert, double& Hochwert, std::int32_t Modus, std::int32_t& Fehlercode) override;
};

}  // namespace kalmor::fakes
