// Geometry helpers shared by the drawing layers of the map view, the plot view
// and paper: the short form of a point number, clipping of a segment and a
// circle test against a window, the drawn piece of an observation line, the
// grey of a colour, the pen of a statistically tested element and the angle
// of a text along a line.
//
// Coordinates are world units (metres) or paper units, whichever the caller
// draws in; angles are radians; colours are R + 256 G + 65536 B. None of the
// helpers keeps state, and none raises or returns a value that is not finite
// for finite input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "kalmor/einstellungen.h"
#include "kalmor/text.h"

namespace kalmor {

struct Objektauswahl;

// The label text of a point as the layers show it. A label that is a plain
// number (it reads and formats back to itself) is shortened: ten- and
// nine-digit numbers of the form ...0KKKDD give "K" or "K.DD", every other
// number its last five digits without leading zeros. Any other label is
// returned trimmed; a label of blanks only is returned unchanged.
Text Kurze_Punktnummer(std::string_view s);

// A segment clipped to the window xmin..xmax x ymin..ymax.
struct Abgeschnittene_Linie {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // 0 outside (nothing to draw), 1 both ends clipped, 2 only the end,
    // 3 only the start, 4 nothing clipped.
    int code = 0;
};
// Each end is clipped once in x and once in y; where the difference along
// the clipped axis is below 0.001 the end is only moved onto the edge. A
// segment lying on a window edge counts as outside. Input that is not finite
// gives code 0.
Abgeschnittene_Linie Schneide_Linie_ab(double xmin, double ymin, double xmax, double ymax, double x1, double y1,
                                       double x2, double y2);

// 1 when the circle (radius widened from single precision) touches or
// overlaps the window, else 0.
int Kreis_im_Fenster(double xmin, double ymin, double xmax, double ymax, double x, double y, float r);

// The piece of the observation line A-B that one call of a layer draws.
struct Beobachtungsabschnitt {
    double xS = 0, yS = 0, xE = 0, yE = 0;
};
// code 1/11 first part from A, 2/12 last part up to B, 3/13 middle third,
// 8 and 9 the two halves of a stub of length L from A. The part is a half
// when Mit_Test_Beobachtungen is off and a third when it is on. With
// Mit_Punktsignaturen = 1 the ends at A (codes 1, 11, 8) and B (2, 12) are
// pulled back by the signature radius rA or rB; a line shorter than that
// radius shrinks to the pulled-back point. Nothing for any other code, and
// nothing for a line whose ends coincide (its layers draw the end dots only).
std::optional<Beobachtungsabschnitt> Berechne_Beobachtungsabschnitt(const Objektauswahl& auswahl, double xA,
                                                                    double yA, double xB, double yB, int code,
                                                                    float rA, float rB, double L);

// The grey of a colour: red, green and blue all set to their rounded mean.
Farbe Farbe_zu_Grau(Farbe farbe);

// The pen of the drawing surface: DrawStyle (0 solid, 2 dotted), DrawWidth
// (pixels) and ForeColor.
struct Stift {
    std::int32_t DrawStyle = 0;
    std::int32_t DrawWidth = 1;
    Farbe ForeColor = 0;

    bool operator==(const Stift&) const = default;
};

// The pen of one tested element from its flag and test values, starting from
// the pen in use: flag > 0 solid with width and colour of its test class
// (Testgroesse 1 EV, 2 NV, 3 EP; any other Testgroesse keeps width and
// colour); flag = 0 dotted, width 1, black; flag < 0 the pen unchanged. A
// test value that is not finite falls into the class "not defined", as the
// never-filled slots (EV 999, NV and EP -99) do.
Stift Ermittle_Stift_Testgroesse(const Einstellungen& e, std::int32_t Testgroesse, const Stift& bisher,
                                 std::int32_t flag, double EV, double NV, double EP);
// The same, applied to the pen the layer draws with.
void Setze_Stift_Testgroesse(Stift& stift, const Einstellungen& e, std::int32_t Testgroesse, std::int32_t flag,
                             double EV, double NV, double EP);

// Direction of the vector (b east, a north) for rotated text, radians in
// [0, pi/2) or (3 pi/2, 2 pi) when both components are not tiny, so that a
// text is never upside down.
double Textwinkel(double a, double b);

}  // namespace kalmor
