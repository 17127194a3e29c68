/*
 * Maps GDI-style calls onto a drawing surface. SelectObject and SetTextAlign only store state in
 * the surface, and TextOutA reads it at each call, so both must come before the text they are
 * meant for. Functions that take a device context answer a null one with their failure value.
 */
#include "gdi.h"

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

namespace kalmor::platform {

HFONT CreateFontIndirectA(const LOGFONT& lf) { return HFONT{lf, true}; }

HFONT SelectObject(HDC dc, const HFONT& schrift) {
  if (!dc) return HFONT{};
  HFONT vorher = dc->gdi_schrift;
  dc->gdi_schrift = schrift;
  return vorher;
}

BOOL DeleteObject(HFONT& schrift) {
  // The caller's record is emptied, so deleting the same font a second time returns 0.
  const bool war = schrift.gueltig;
  schrift = HFONT{};
  return war ? 1 : 0;
}

UINT SetTextAlign(HDC dc, UINT ausrichtung) {
  if (!dc) return GDI_ERROR;
  const UINT vorher = dc->gdi_ausrichtung;
  dc->gdi_ausrichtung = ausrichtung;
  return vorher;
}

BOOL TextOutA(HDC dc, int x, int y, const std::string& text, int laenge) {
  if (!dc) return 0;
  // laenge counts UTF-8 bytes, not characters, so a two-byte letter needs 2. A negative length
  // gives an empty text, and one past the end is cut to the text's size.
  const std::size_t n =
      laenge < 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(laenge));
  const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(n));
  const QPointF bezug = (dc->gdi_ausrichtung & TA_UPDATECP) ? dc->gdi_position : QPointF(x, y);
  return dc->GeraetText(bezug, t, dc->gdi_schrift, dc->gdi_ausrichtung) ? 1 : 0;
}

BOOL TextOutA(HDC dc, int x, int y, const std::string& text) {
  return TextOutA(dc, x, y, text, static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)));
}

BOOL Polygon(HDC dc, const POINT* punkte, int anzahl) {
  if (!dc || !punkte || anzahl < 2) return 0;
  std::vector<QPointF> p;
  p.reserve(static_cast<std::size_t>(anzahl));
  for (int i = 0; i < anzahl; ++i) p.emplace_back(punkte[i].x, punkte[i].y);
  return dc->GeraetPolygon(p) ? 1 : 0;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  const Geraetemass& g = dc->Geraet();
  switch (index) {
    case LOGPIXELSX: return static_cast<int>(std::lround(g.dpi_x));
    case LOGPIXELSY: return static_cast<int>(std::lround(g.dpi_y));
    case HORZRES: return static_cast<int>(std::lround(g.breite_px));
    case VERTRES: return static_cast<int>(std::lround(g.hoehe_px));
    // 25.4 mm make an inch: 960 pixels at 96 dpi give 254 mm. A resolution of 0 yields 0 instead
    // of a division by zero.
    case HORZSIZE: return g.dpi_x > 0 ? static_cast<int>(std::lround(g.breite_px * 25.4 / g.dpi_x)) : 0;
    case VERTSIZE: return g.dpi_y > 0 ? static_cast<int>(std::lround(g.hoehe_px * 25.4 / g.dpi_y)) : 0;
    default: return 0;
  }
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t betrag_p = p < 0 ? -p : p;
  const std::int64_t betrag_c = c < 0 ? -static_cast<std::int64_t>(c) : c;
  // Adding half the divisor to the magnitude rounds halves up, and the sign comes back afterwards:
  // for -7 * 1 / 2, (7 + 1) / 2 = 4 becomes -4. Working on the signed product would round negative
  // values differently.
  std::int64_t q = (betrag_p + betrag_c / 2) / betrag_c;
  if ((p < 0) != (c < 0)) q = -q;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

}  // namespace kalmor::platform
