// Drawing geometry helpers: tables of cases with hand-computed expectations.
#include "kalmor/geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kalmor/einstellungen.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {
namespace {

// The rows separate three outcomes: a number whose digit before KKK is 0 becomes
// "number.sub-number", another plain number longer than five digits is cut to its last five, and
// text that is not a plain number comes back as it was. A sign survives on a short number ("-123")
// but goes with the cut digits ("-12345678" gives "45678").
TEST(Kurze_Punktnummer, Tabelle) {
    struct Fall {
        std::string eingabe, erwartet, warum;
    };
    // The last five digits are taken as a number, so leading zeros vanish: 325401230 ends in 01230
    // and gives "1230", and 100000 ends in 00000 and gives "0". For 325000123 the split is 325, 0,
    // 001, 23, hence "1.23".
    const std::vector<Fall> faelle{
        // Ten digits ...0 KKK DD: district, 0, number, sub-number.
        {"3254012330", "123.30", "k 123, d 30"},
        {"3254012305", "123.05", "d below 10 keeps two digits"},
        {"3254012300", "123", "d 0 is left off"},
        {"3254000030", "30", "k 0: last five digits"},
        // The same rule read literally on these digits: k is the three digits
        // before the last two (012), d the last two.
        {"3254001230", "12.30", "k 012 without leading zero"},
        {"3254001205", "12.05", "k 012, d 05"},
        {"3254001200", "12", "k 012, d 00"},
        {"325401230", "1230", "nine digits, position 4 is not 0"},
        {"325000123", "1.23", "nine digits ...0 001 23"},
        {"12345678", "45678", "other length: last five digits"},
        {"123", "123", "short number"},
        {"0", "0", "zero"},
        {"100000", "0", "last five digits zero"},
        {"123456789012345", "12345", "fifteen digits: still a plain number"},
        {"1234567890123456", "1234567890123456", "sixteen digits do not survive a Double: not a plain number"},
        {"9007199254740993", "9007199254740993", "beyond a Double's integers"},
        {"1000000000000000", "0", "sixteen digits a Double holds: a plain number"},
        {"-123", "-123", "negative short number"},
        {"-12345678", "45678", "negative: last five digits"},
        {"-32540123", "40123", "negative eight digits"},
        {"00012", "00012", "leading zeros: not a plain number"},
        {"A17", "A17", "letters"},
        {" 123 ", "123", "blanks around: trimmed"},
        {"12.5", "12.5", "decimals: not a plain number"},
        {"", "", "empty"},
        {"   ", "   ", "blanks only stay as they are"},
    };
    for (const auto& f : faelle) {
        // The reason and the input go into the message because the loop carries on after a
        // mismatch, and the line alone would not tell which row failed.
        EXPECT_EQ(Kurze_Punktnummer(f.eingabe), f.erwartet) << f.warum << " (" << f.eingabe << ")";
    }
}

TEST(Schneide_Linie_ab, Tabelle_Fenster_0_10) {
    struct Fall {
        double x1, y1, x2, y2;
        // As the rows use it: 0 nothing visible, 1 both ends clipped, 2 end clipped, 3 start
        // clipped, 4 wholly inside.
        int code;
        double ex1, ey1, ex2, ey2;  // checked only for code > 0
        const char* warum;
    };
    // The row from (-5, -20) to (5, 20) has slope 4, so it enters at (0, 0) and reaches y = 10 at
    // x = 2.5. The row that misses the corner runs along x + y = -0.5, which no point of the
    // window satisfies. For the steep row, interpolation would give y1 = 2 + 6 * 0.4 = 4.4 at the
    // edge; the expected 2 fixes that y1 stays untouched.
    const std::vector<Fall> faelle{
        {-5, 5, 5, 5, 3, 0, 5, 5, 5, "start clipped at the left edge"},
        {2, 2, 8, 8, 4, 2, 2, 8, 8, "inside"},
        {-5, -20, 5, 20, 1, 0, 0, 2.5, 10, "both ends clipped"},
        {-1, 0.5, 0.5, -1, 0, 0, 0, 0, 0, "misses the corner"},
        {0, 1, 0, 9, 0, 0, 0, 0, 0, "on the left edge counts as outside"},
        {5, 5, 15, 5, 2, 5, 5, 10, 5, "end clipped at the right edge"},
        {5, 5, 5, -5, 2, 5, 5, 5, 0, "end clipped at the bottom"},
        {12, 1, 14, 9, 0, 0, 0, 0, 0, "right of the window"},
        // Nearly vertical across the left edge: dx below 0.001, so y1 is not
        // interpolated and only x1 is moved onto the edge.
        {-0.0002, 2, 0.0003, 8, 3, 0, 2, 0.0003, 8, "steep segment: no interpolation"},
        {-10, 5, 20, 5, 1, 0, 5, 10, 5, "through the window"},
    };
    for (const auto& f : faelle) {
        const auto l = Schneide_Linie_ab(0, 0, 10, 10, f.x1, f.y1, f.x2, f.y2);
        EXPECT_EQ(l.code, f.code) << f.warum;
        // For code 0 the expected coordinates are mere fillers, so what the function leaves in
        // them is not fixed here.
        if (f.code > 0) {
            EXPECT_NEAR(l.x1, f.ex1, 1e-12) << f.warum;
            EXPECT_NEAR(l.y1, f.ey1, 1e-12) << f.warum;
            EXPECT_NEAR(l.x2, f.ex2, 1e-12) << f.warum;
            EXPECT_NEAR(l.y2, f.ey2, 1e-12) << f.warum;
        }
    }
}

// The second call starts inside the window at (1, 1) and still expects 0: one infinite coordinate
// rejects the whole line, even where part of it would be visible.
TEST(Schneide_Linie_ab, Nicht_endliche_Eingabe_ist_ausserhalb) {
    EXPECT_EQ(Schneide_Linie_ab(0, 0, 10, 10, NAN, 1, 5, 5).code, 0);
    EXPECT_EQ(Schneide_Linie_ab(0, 0, 10, 10, 1, 1, INFINITY, 5).code, 0);
}

TEST(Kreis_im_Fenster, Tabelle) {
    struct Fall {
        double x, y;
        float r;
        int flag;
    };
    // The test is on the bounding box, not on the true distance. For (11, 11) with radius 1 the
    // corner (10, 10) is about 1.41 away, outside the circle, yet the box begins exactly at 10 and
    // counts as inside. The radii 1 and 0.5 are exact in float, so the touching rows do not depend
    // on rounding.
    const std::vector<Fall> faelle{
        {-1, 5, 1.0f, 1},   // touches the left edge: inside
        {-1, 5, 0.5f, 0},   // left of it
        {5, 5, 0.1f, 1},    // inside
        {5, 11, 1.0f, 1},   // touches the top
        {5, 11.5, 1.0f, 0}, // above
        {11, 11, 1.0f, 1},  // touches the corner's bounding box
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Kreis_im_Fenster(0, 0, 10, 10, f.x, f.y, f.r), f.flag) << f.x << " " << f.y << " " << f.r;
    }
}

TEST(Berechne_Beobachtungsabschnitt, Tabelle_A_0_0_B_10_0) {
    struct Fall {
        int signaturen;
        bool test;
        int code;
        float rA, rB;
        // Matters for codes 8 and 9, whose stub starts at A and has this length in place of the
        // distance to B.
        double L;
        double xS, xE;  // y stays 0 on this line
        const char* warum;
    };
    // With radius 12 at A the start moves to 12, past the midpoint 5, and the end is drawn along
    // to 12; at B, 10 - 12 = -2 takes both ends to -2. Such a section is a point, but still a
    // result, unlike the empty one for a line of length zero.
    const std::vector<Fall> faelle{
        {0, false, 1, 0, 0, 0, 0, 5, "first half"},
        {0, false, 2, 0, 0, 0, 5, 10, "second half"},
        {0, true, 11, 0, 0, 0, 0, 10.0 / 3, "first third"},
        {0, true, 13, 0, 0, 0, 10.0 / 3, 20.0 / 3, "middle third"},
        {0, true, 12, 0, 0, 0, 20.0 / 3, 10, "last third"},
        {0, false, 3, 0, 0, 0, 10.0 / 3, 20.0 / 3, "middle third whatever the switch"},
        {0, false, 8, 0, 0, 4, 0, 2, "stub, first half"},
        {0, false, 9, 0, 0, 4, 2, 4, "stub, second half"},
        {1, false, 1, 1, 0, 0, 1, 5, "pulled back at A"},
        {1, false, 2, 0, 2, 0, 5, 8, "pulled back at B"},
        {1, false, 1, 12, 0, 0, 12, 12, "radius beyond the line: shrinks to a point"},
        {1, false, 2, 0, 12, 0, -2, -2, "the same at B"},
        {1, false, 8, 1, 0, 4, 1, 2, "stub pulled back at A"},
        {1, false, 13, 5, 5, 0, 10.0 / 3, 20.0 / 3, "middle third is never pulled back"},
    };
    for (const auto& f : faelle) {
        // A fresh selection for each row keeps switches from carrying over to the next.
        Objektauswahl a;
        a.Mit_Punktsignaturen = f.signaturen;
        a.Mit_Test_Beobachtungen = f.test;
        const auto s = Berechne_Beobachtungsabschnitt(a, 0, 0, 10, 0, f.code, f.rA, f.rB, f.L);
        // Must stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(s.has_value()) << f.warum;
        EXPECT_NEAR(s->xS, f.xS, 1e-12) << f.warum;
        EXPECT_NEAR(s->xE, f.xE, 1e-12) << f.warum;
        EXPECT_EQ(s->yS, 0) << f.warum;
        EXPECT_EQ(s->yE, 0) << f.warum;
    }
}

// The line is 5 long with its midpoint at (2.5, 3). The radius 2.5 moves the start by (1.5, 2),
// exactly onto that midpoint, so this is also the limit case where the section has just shrunk to
// a point.
TEST(Berechne_Beobachtungsabschnitt, Schraege_Linie_zieht_entlang_der_Linie_zurueck) {
    Objektauswahl a;
    a.Mit_Punktsignaturen = 1;
    // A 3-4-5 triangle: the unit vector is (0.6, 0.8).
    const auto s = Berechne_Beobachtungsabschnitt(a, 1, 1, 4, 5, 1, 2.5f, 0, 0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->xS, 1 + 1.5, 1e-12);
    EXPECT_NEAR(s->yS, 1 + 2.0, 1e-12);
    EXPECT_NEAR(s->xE, 2.5, 1e-12);
    EXPECT_NEAR(s->yE, 3.0, 1e-12);
}

// Two equal points give no direction. That holds for codes 8 and 9 too, although their length of 4
// is valid, and with or without point symbols.
TEST(Berechne_Beobachtungsabschnitt, Laenge_null_gibt_kein_Stueck) {
    for (int signaturen : {0, 1}) {
        Objektauswahl a;
        a.Mit_Punktsignaturen = signaturen;
        // The same eight codes the table above accepts, so the empty result comes from the points
        // and not from an unknown code.
        for (int code : {1, 2, 3, 8, 9, 11, 12, 13}) {
            EXPECT_FALSE(Berechne_Beobachtungsabschnitt(a, 7, 7, 7, 7, code, 1, 1, 4)) << code;
        }
    }
}

TEST(Berechne_Beobachtungsabschnitt, Nicht_endliche_Eingabe_gibt_kein_Stueck) {
    Objektauswahl a;
    EXPECT_FALSE(Berechne_Beobachtungsabschnitt(a, 0, 0, NAN, 0, 1, 0, 0, 0));
    // Code 8 is chosen because it uses the length; the points themselves are valid.
    EXPECT_FALSE(Berechne_Beobachtungsabschnitt(a, 0, 0, 10, 0, 8, 0, 0, NAN));
    EXPECT_FALSE(Berechne_Beobachtungsabschnitt(a, 0, 0, 10, 0, 1, INFINITY, 0, 0));
}

TEST(Berechne_Beobachtungsabschnitt, Unbekannter_Code_gibt_kein_Stueck) {
    Objektauswahl a;
    // These lie below, between and just beyond the accepted codes 1 to 3, 8, 9 and 11 to 13. Line
    // and length are valid, so the code alone causes the empty result.
    for (int code : {0, 4, 7, 10, 14, -1}) {
        EXPECT_FALSE(Berechne_Beobachtungsabschnitt(a, 0, 0, 10, 0, code, 0, 0, 4)) << code;
    }
}

TEST(Farbe_zu_Grau, Tabelle) {
    struct Fall {
        Farbe farbe, grau;
    };
    // Grey is the mean of the three channels rounded to the nearest integer: 64 + 0 + 64 gives 43,
    // where a truncating division would give 42. A sum divided by 3 never ends in .5, so there is
    // no tie to settle.
    const std::vector<Fall> faelle{
        {RGB(255, 0, 0), RGB(85, 85, 85)},
        {RGB(255, 255, 0), RGB(170, 170, 170)},
        {RGB(64, 0, 64), RGB(43, 43, 43)},  // 128 / 3 = 42.67
        {RGB(0, 0, 1), RGB(0, 0, 0)},       // 1 / 3 = 0.33
        {RGB(255, 255, 255), RGB(255, 255, 255)},
        {0, 0},
    };
    for (const auto& f : faelle) EXPECT_EQ(Farbe_zu_Grau(f.farbe), f.grau) << f.farbe;
}

TEST(Setze_Stift_Testgroesse, Tabelle_der_Klassen) {
    const Einstellungen e;  // EV limit 10; NV limits 1, 2, 3.3; EP limits 2, 3
    const Stift vorher{0, 7, RGB(1, 2, 3)};
    // Expected for a value never filled, for NaN and for an EV above 100.
    const Stift nicht_definiert{0, e.stnddrw, e.stndrgb};
    struct Fall {
        int Testgroesse, flag;
        double EV, NV, EP;
        Stift erwartet;
        const char* warum;
    };
    // Testgroesse selects the value that counts: 1 EV, 2 NV, 3 EP. EV classes run downwards, so
    // above 10 up to 100 is class 1 and 10 or less is class 2. NV and EP classes run upwards and
    // include their upper limit: NV 3.3 is class 3, 3.31 class 4. The class indexes the width and
    // colour arrays directly, starting at 1.
    const std::vector<Fall> faelle{
        {1, 1, 999, -99, -99, nicht_definiert, "EV never filled"},
        {1, 1, 100.5, 0, 0, nicht_definiert, "EV above 100"},
        {1, 1, 100, 0, 0, {0, e.stevdrw[1], e.stevrgb[1]}, "EV 100 is in class 1"},
        {1, 1, 10, 0, 0, {0, e.stevdrw[2], e.stevrgb[2]}, "EV exactly at the limit: class 2"},
        {1, 1, 3, 0, 0, {0, e.stevdrw[2], e.stevrgb[2]}, "EV below the limit"},
        {2, 1, 0, -99, 0, nicht_definiert, "NV never filled"},
        {2, 1, 0, 1.0, 0, {0, e.stnvdrw[1], e.stnvrgb[1]}, "NV at limit 1"},
        {2, 1, 0, 2.0, 0, {0, e.stnvdrw[2], e.stnvrgb[2]}, "NV exactly at limit 2: class 2"},
        {2, 1, 0, 3.3, 0, {0, e.stnvdrw[3], e.stnvrgb[3]}, "NV at limit 3"},
        {2, 1, 0, 3.31, 0, {0, e.stnvdrw[4], e.stnvrgb[4]}, "NV above limit 3"},
        {3, 1, 0, 0, -99, nicht_definiert, "EP never filled"},
        {3, 1, 0, 0, 2.0, {0, e.stepdrw[1], e.steprgb[1]}, "EP at limit 1"},
        {3, 1, 0, 0, 2.5, {0, e.stepdrw[2], e.steprgb[2]}, "EP between"},
        {3, 1, 0, 0, 3.5, {0, e.stepdrw[3], e.steprgb[3]}, "EP above limit 2"},
        {4, 1, 0, 0, 0, {0, 7, RGB(1, 2, 3)}, "unknown Testgroesse: solid, width and colour kept"},
        {1, 0, 0, 0, 0, {2, 1, 0}, "not observed: dotted, thin, black"},
        {1, -1, 0, 0, 0, vorher, "negative flag: pen unchanged"},
        {1, 1, NAN, 0, 0, nicht_definiert, "a value that is not a number is not defined"},
    };
    for (const auto& f : faelle) {
        // Starts dotted, so the rows expecting a solid pen show that the style is really set.
        Stift stift{2, 7, RGB(1, 2, 3)};
        // A solid start makes a wrongly applied dotted style visible in the row that expects no
        // change.
        if (f.flag < 0) stift = vorher;
        Setze_Stift_Testgroesse(stift, e, f.Testgroesse, f.flag, f.EV, f.NV, f.EP);
        EXPECT_EQ(stift, f.erwartet) << f.warum;
    }
}

TEST(Textwinkel, Tabelle) {
    constexpr double pi = std::numbers::pi;
    struct Fall {
        double a, b, winkel;
    };
    // With both values nonzero the angle follows from the ratio a / b, plus a full turn when
    // negative. So (1, -1) and (-1, 1) both give 7 * pi / 4, whereas atan2(1, -1) would give 3 *
    // pi / 4. The rows with a zero fix the axes separately, and (0, 0) gives 0.
    const std::vector<Fall> faelle{
        {1, 1, pi / 4},      {-1, 1, 7 * pi / 4}, {1, -1, 7 * pi / 4}, {5, 0, pi / 2},
        {-5, 0, 3 * pi / 2}, {0, -3, pi},         {0, 0, 0},           {0, 2, 0},
        {std::sqrt(3.0), 1, pi / 3},
    };
    for (const auto& f : faelle) EXPECT_NEAR(Textwinkel(f.a, f.b), f.winkel, 1e-12) << f.a << " " << f.b;
}

}  // namespace
}  // namespace kalmor
