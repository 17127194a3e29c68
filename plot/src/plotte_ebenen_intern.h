// Helpers of the element layers on paper: sizes at the plan scale, strokes clipped to
// the sheet window, dots that touch it. Private to the plot library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "blattzuordnung.h"
#include "kalmor/geometrie.h"
#include "kalmor/plot/plotte_ebenen.h"
#include "zeichenflaeche.h"

namespace kalmor::plot::ebenen_intern {

inline constexpr Farbe kSchwarz = RGB(0, 0, 0);

// A plan scale the layers can divide by; without one nothing is printed.
inline bool Massstab_gueltig(const Core& core)
{
    const double G = core.netz.plotblock.Grundrissfaktor;
    return G > 0 && std::isfinite(G);
}

// A Punktklasse outside 0..3 (a damaged row) takes the smallest signature.
inline int Klasse(std::int32_t k) { return (k >= 0 && k <= 3) ? k : 3; }

// s millimetres on paper as world metres, in single precision as radii are kept.
inline float Radius_mm(const hauptfenster::Ebenenziel& z, double mm) { return static_cast<float>(z.Welt(mm)); }

inline Abgeschnittene_Linie Schneide(const hauptfenster::Ebenenziel& z, double R1, double H1, double R2, double H2)
{
    return Schneide_Linie_ab(z.Fenster.Rmin, z.Fenster.Hmin, z.Fenster.Rmax, z.Fenster.Hmax, R1, H1, R2, H2);
}

inline bool Kreis_sichtbar(const hauptfenster::Ebenenziel& z, double R, double H, float r)
{
    return Kreis_im_Fenster(z.Fenster.Rmin, z.Fenster.Hmin, z.Fenster.Rmax, z.Fenster.Hmax, R, H, r) != 0;
}

// A clipped stroke relative to the sheet origin, from its start to its end (or the
// other way round), in an explicit colour: the fore colour stays as it was.
inline void Strich(hauptfenster::Ebenenziel& z, const Abgeschnittene_Linie& a, Farbe farbe, bool rueckwaerts = false)
{
    const auto x1 = static_cast<float>(a.x1 - z.Ursprung_R), y1 = static_cast<float>(a.y1 - z.Ursprung_H);
    const auto x2 = static_cast<float>(a.x2 - z.Ursprung_R), y2 = static_cast<float>(a.y2 - z.Ursprung_H);
    if (rueckwaerts)
        z.flaeche.Line(x2, y2, x1, y1, farbe);
    else
        z.flaeche.Line(x1, y1, x2, y2, farbe);
}

// The circle at (R, H) relative to the sheet origin, in the current pen and fill.
inline void Kreis(hauptfenster::Ebenenziel& z, double R, double H, float r)
{
    z.flaeche.Circle(static_cast<float>(R - z.Ursprung_R), static_cast<float>(H - z.Ursprung_H), r);
}

// The end dot: solid, 1 pixel, filled, in the fore and fill colour the layer set
// (black); only when it touches the sheet.
inline void Endpunkt(hauptfenster::Ebenenziel& z, double R, double H, float r)
{
    if (!Kreis_sichtbar(z, R, H, r))
        return;
    z.flaeche.DrawStyle(platform::vbSolid);
    z.flaeche.DrawWidth(1);
    z.flaeche.FillStyle(platform::vbFSSolid);
    Kreis(z, R, H, r);
}

// A width setting times faktorStrich, as the printer takes it (1 pixel at least; a
// product past the 16-bit range is held at its top).
inline std::int32_t Papierbreite(std::int32_t breite, std::int32_t faktorStrich)
{
    const std::int64_t p = static_cast<std::int64_t>(breite) * faktorStrich;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(p, 1, 32767));
}

using Ebene = Blattzuordnung::Ebene;

// Calls fn(i) for the rows 1 .. n a layer walks on the current sheet: on a sheet of a
// print job those whose box (box(i), see Blattzuordnung) reaches it, in table order;
// otherwise every row.
template <class Box, class Fn>
void Fuer_Zeilen_im_Blatt(Papier& p, Ebene e, std::int32_t Ergebnisart, std::size_t n, const Box& box, Fn&& fn)
{
    if (p.zuordnung) {
        if (const auto zeilen = p.zuordnung->Zeilen(e, Ergebnisart, n, box)) {
            for (const std::uint32_t i : *zeilen)
                fn(std::size_t{i});
            return;
        }
    }
    for (std::size_t i = 1; i <= n; ++i)
        fn(i);
}

} // namespace kalmor::plot::ebenen_intern
