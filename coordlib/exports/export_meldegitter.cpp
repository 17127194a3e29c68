// Export of the UTM grid-reference decoder.
#include "dorvalix.h"

#include "meldegitter.h"

#include <string_view>

extern "C" void MELUTM(const char* Meldegitterangabe, int32_t Laenge, double* Rechtswert, double* Hochwert,
                       int32_t* Fehlercode)
{
    if (Rechtswert == nullptr || Hochwert == nullptr || Fehlercode == nullptr)
        return;
    // A missing or empty text has no zone digits.
    std::string_view text;
    if (Meldegitterangabe != nullptr && Laenge > 0)
        text = std::string_view(Meldegitterangabe, static_cast<std::size_t>(Laenge));
    const dorvalix::Meldegitterergebnis e = dorvalix::MELUTM(text);
    *Rechtswert = e.Rechtswert;
    *Hochwert = e.Hochwert;
    *Fehlercode = e.Fehlercode;
}
