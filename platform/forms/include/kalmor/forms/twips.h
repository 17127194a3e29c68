#pragma once
// Positions and sizes of windows and controls are given in twips, as the window
// designs and the remembered positions are. The screen counts 15 twips per pixel,
// independent of the display's DPI, so layouts and pixels stay exact everywhere.
#include <cmath>

namespace kalmor::forms {

inline constexpr int Twips_pro_Pixel = 15;

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
inline int Pixel(double twips)
{
    return static_cast<int>(std::lround(twips / Twips_pro_Pixel));
}

inline double Twips(double pixel) { return pixel * Twips_pro_Pixel; }

// Mouse pointers the windows use, by their numbers.
enum Mauszeiger : int { Mauszeiger_Standard = 0, Mauszeiger_Kreuz = 2, Mauszeiger_Sanduhr = 11 };

} // namespace kalmor::forms
