// Paper and bin codes of the printer object: the DEVMODE paper-size codes
// the settings store and the printer dialog use, with their sizes.
#pragma once

#include <optional>
#include <vector>

namespace kalmor::platform {

constexpr int kPapierBenutzerdefiniert = 256;  // size given by Width and Height
constexpr int kPapierA4 = 9;
constexpr int kSchachtErster = 1, kSchachtLetzter = 15;
constexpr int kSchachtAutomatisch = 7;  // "aktuelle Voreingestellung", the driver's choice

struct Papierformat {
  int code;            // DEVMODE paper code
  double breite_mm;    // portrait width
  double hoehe_mm;     // portrait height
};

// Every paper code the printer dialog offers, except 256 (its size comes
// from Width and Height).
const std::vector<Papierformat>& Papierformate();
std::optional<Papierformat> Suche_Papierformat(int code);

// The paper source of a real printer (the value of QPrinter::PaperSource)
// for a DEVMODE bin code; a code without a source of its own leaves the
// choice to the driver.
int Papierquelle(int schacht);

}  // namespace kalmor::platform
