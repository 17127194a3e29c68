// The GDI calls the layers use for rotated text and filled bands, kept under
// their own names so the layers read like the procedures they implement.
// A device context (HDC) is the surface itself: coordinates are device
// pixels, the text colour is the surface's ForeColor, Polygon fills with its
// FillStyle/FillColor and outlines with its pen (DrawStyle 5: no outline).
// Line on the surface moves the device context's current position, so text
// aligned with TA_UPDATECP starts where the last line ended.
//
// Fonts: CreateFontIndirectA hands out the record; the QFont behind it is
// created once per distinct record and device and cached by the surface, so a
// layer may create and delete a font for every text at no cost.
#pragma once

#include "logfont.h"
#include "zeichenflaeche.h"

#include <cstdint>
#include <string>

namespace kalmor::platform {

using HDC = Zeichenflaeche*;
using BOOL = int;
using UINT = unsigned;

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// SetTextAlign flags.
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
               TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
// GetDeviceCaps indices.
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88,
              LOGPIXELSY = 90;
// LOGFONT values the layers use.
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr int OUT_TT_ONLY_PRECIS = 7, PROOF_QUALITY = 2, FF_SWISS = 0x20, FF_ROMAN = 0x10;

HFONT CreateFontIndirectA(const LOGFONT& lf);
// Selects the font into the device context and returns the one it replaces.
HFONT SelectObject(HDC dc, const HFONT& schrift);
BOOL DeleteObject(HFONT& schrift);
// Returns the previous alignment.
UINT SetTextAlign(HDC dc, UINT ausrichtung);
// Text at (x, y), or at the current position with TA_UPDATECP, in the
// selected font; the text is taken as UTF-8.
BOOL TextOutA(HDC dc, int x, int y, const std::string& text, int laenge);
BOOL TextOutA(HDC dc, int x, int y, const std::string& text);
// Filled polygon in device pixels.
BOOL Polygon(HDC dc, const POINT* punkte, int anzahl);
int GetDeviceCaps(HDC dc, int index);
// a * b / c rounded half away from zero in 64 bits; -1 when c is 0 or the
// result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

}  // namespace kalmor::platform
