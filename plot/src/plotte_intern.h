// Helpers shared by the print job and the sheet-level paper layers.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "kalmor/plot/plotte.h"
#include "kalmor/text.h"

namespace kalmor::plot {

inline QString Nach_Qt(const Text& t) { return QString::fromStdString(Nach_Utf8(t)); }

// The job's one report of a printer failure: "Drucker-PC bzw. Netz nicht
// erreichbar", title "Netzteil(e) plotten", OK and the critical icon.
void Melde_Druckerfehler(Papier& p);

// A printer font set as the layers set it: size, name, size again, bold,
// italic, underline. A size of 0 or less keeps the size in force.
void Setze_Druckerschrift(platform::Zeichenflaeche& d, const Text& name, std::int32_t groesse, bool fett, bool kursiv,
                          bool unterstrichen);

// Text with its top-left corner at (x, y) in the current scale.
void Drucke_Text(platform::Zeichenflaeche& d, double x, double y, const Text& text);

// The zone number of the data, Fix(Min_Rechtswert / 1 000 000); nothing while
// no data set it (the start value 9.99E20) or when it is not a number.
std::optional<std::int32_t> Zone_von(double Min_Rechtswert);

// The eight digits of the kilometre square with east number e and north number
// n: Gitterart 2 "eeeennnn", 3 the hundreds of e and n, then their last two digits.
Text Kilometernummer(std::int32_t Gitterart, long long e, long long n);

}  // namespace kalmor::plot
