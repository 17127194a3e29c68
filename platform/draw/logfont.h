// The GDI font record, kept with its field names so that the layers that
// build rotated text read as the GDI calls they replace.
#pragma once

#include <cstdint>
#include <string>

namespace kalmor::platform {

struct LOGFONT {
  std::int32_t lfHeight = 0;       // < 0: em height in device pixels; > 0: cell height
  std::int32_t lfWidth = 0;        // 0: natural width
  std::int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
  std::int32_t lfOrientation = 0;  // kept; the baseline follows lfEscapement
  std::int32_t lfWeight = 400;     // 400 normal, 700 bold
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;
  bool operator==(const LOGFONT&) const = default;
};

// A font object as CreateFontIndirectA hands it out: the record it was made
// from. The QFont behind it is cached by the surface it is selected into.
struct HFONT {
  LOGFONT lf;
  bool gueltig = false;
  bool operator==(const HFONT&) const = default;
};

}  // namespace kalmor::platform
