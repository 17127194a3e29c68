// Colours as the program stores them: one integer R + 256 G + 65536 B.
#pragma once

#include <QColor>
#include <cstdint>

namespace kalmor::platform {

// RGB value as stored in settings and files (0x00BBGGRR).
using Farbwert = std::int32_t;

constexpr Farbwert RGB(int r, int g, int b) {
  return static_cast<Farbwert>((r & 0xFF) + 256 * (g & 0xFF) + 65536 * (b & 0xFF));
}
constexpr int Rotanteil(Farbwert f) { return f & 0xFF; }
constexpr int Gruenanteil(Farbwert f) { return (f >> 8) & 0xFF; }
constexpr int Blauanteil(Farbwert f) { return (f >> 16) & 0xFF; }

// Qt's packed 0xAARRGGBB, opaque.
constexpr QRgb Farbe_zu_QRgb(Farbwert f) {
  return 0xFF000000u | (static_cast<QRgb>(Rotanteil(f)) << 16) |
         (static_cast<QRgb>(Gruenanteil(f)) << 8) | static_cast<QRgb>(Blauanteil(f));
}
constexpr Farbwert QRgb_zu_Farbe(QRgb q) {
  return RGB(static_cast<int>((q >> 16) & 0xFF), static_cast<int>((q >> 8) & 0xFF),
             static_cast<int>(q & 0xFF));
}
inline QColor Farbe_zu_QColor(Farbwert f) { return QColor::fromRgb(Farbe_zu_QRgb(f)); }
inline Farbwert QColor_zu_Farbe(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace kalmor::platform
