#include "kalmor/geometrie.h"

#include <cmath>
#include <numbers>
#include <string>

#include "kalmor/zahlfelder.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {

// ---------------------------------------------------------- Kurze_Punktnummer

namespace {

// Up to 15 digits without a leading zero: the texts a Double gives back as
// they are, so they are plain numbers without formatting them.
bool Schlichte_Ziffern(std::string_view s) {
    if (s.empty() || s.size() > 15 || (s.size() > 1 && s[0] == '0')) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The value of a part of a plain number: digits, a minus sign only in front.
std::int64_t Ganzzahl(std::string_view s) {
    const bool negativ = !s.empty() && s[0] == '-';
    std::int64_t v = 0;
    for (const char c : s.substr(negativ ? 1 : 0)) v = 10 * v + (c - '0');
    return negativ ? -v : v;
}

}  // namespace

Text Kurze_Punktnummer(std::string_view s) {
    // A plain number is one that formats back to exactly its own text: letters,
    // decimals, leading zeros or blanks around it make it an ordinary label. The
    // usual point number is told by its digits (a network labels every point with one).
    if (!Schlichte_Ziffern(s)) {
        const std::string_view getrimmt = Trimme(s);
        if (getrimmt.empty()) return Text(s);
        const Text als_zahl = Text(Trimme(Formatiere_Zahl(Zahlwert(s), "#############0", "")));
        if (als_zahl != s) return Text(getrimmt);
    }
    // Now s is digits, with a minus sign at most in front; the parts taken below
    // are whole numbers of at most five digits, the sign only in a short one.
    const std::size_t n = s.size();
    if ((n == 9 || n == 10) && s[n - 6] == '0') {
        if (const std::int64_t k = Ganzzahl(s.substr(n - 5, 3)); k != 0) {
            Text kurz = std::to_string(k);
            if (const std::int64_t d = Ganzzahl(s.substr(n - 2, 2)); d != 0) {
                kurz += '.';
                kurz += s.substr(n - 2, 2);  // two digits, as "#0" with "0" writes d
            }
            return kurz;
        }
    }
    return std::to_string(Ganzzahl(s.substr(n > 5 ? n - 5 : 0)));
}

// ---------------------------------------------------------- Schneide_Linie_ab

namespace {

// Below this difference along the clipped axis the other coordinate is not
// interpolated (world units), so a steep segment never divides by almost 0.
constexpr double kMin_Differenz = 0.001;

bool Ausserhalb(double a1, double a2, double amin, double amax) {
    return (a1 <= amin && a2 <= amin) || (a1 >= amax && a2 >= amax);
}

// Moves the end (a, b) along the segment towards (a_gegen, b_gegen) onto the line
// a = grenze; b follows only where the segment is not nearly parallel to that line.
void Ziehe_auf_Grenze(double& a, double& b, double a_gegen, double b_gegen, double grenze) {
    if (std::fabs(a_gegen - a) >= kMin_Differenz) b += (grenze - a) * (b_gegen - b) / (a_gegen - a);
    a = grenze;
}

// Clips the end (x, y) of the segment to the window, once in x and once in y, moving
// it towards the other end (xg, yg). False when the segment lies wholly on the outer
// side of a window edge; `gleich` is cleared when the end moves.
bool Schneide_Ende(double& x, double& y, double xg, double yg, double xmin, double ymin, double xmax,
                   double ymax, bool& gleich) {
    if (Ausserhalb(x, xg, xmin, xmax)) return false;
    if (x < xmin) {
        Ziehe_auf_Grenze(x, y, xg, yg, xmin);
        gleich = false;
    }
    if (x > xmax) {
        Ziehe_auf_Grenze(x, y, xg, yg, xmax);
        gleich = false;
    }
    if (Ausserhalb(y, yg, ymin, ymax)) return false;
    if (y < ymin) {
        Ziehe_auf_Grenze(y, x, yg, xg, ymin);
        gleich = false;
    }
    if (y > ymax) {
        Ziehe_auf_Grenze(y, x, yg, xg, ymax);
        gleich = false;
    }
    return true;
}

}  // namespace

Abgeschnittene_Linie Schneide_Linie_ab(double xmin, double ymin, double xmax, double ymax, double x1, double y1,
                                       double x2, double y2) {
    Abgeschnittene_Linie l{x1, y1, x2, y2, 0};
    for (double v : {xmin, ymin, xmax, ymax, x1, y1, x2, y2}) {
        if (!std::isfinite(v)) return l;
    }
    bool anfang_gleich = true;
    bool ende_gleich = true;

    // The start, then the end with the range tests again: they reject segments that
    // pass a corner of the window outside it.
    if (!Schneide_Ende(l.x1, l.y1, l.x2, l.y2, xmin, ymin, xmax, ymax, anfang_gleich)) return l;
    if (!Schneide_Ende(l.x2, l.y2, l.x1, l.y1, xmin, ymin, xmax, ymax, ende_gleich)) return l;

    l.code = 1 + (anfang_gleich ? 1 : 0) + 2 * (ende_gleich ? 1 : 0);
    return l;
}

int Kreis_im_Fenster(double xmin, double ymin, double xmax, double ymax, double x, double y, float r) {
    const double rd = static_cast<double>(r);
    return (x + rd >= xmin && x - rd <= xmax && y + rd >= ymin && y - rd <= ymax) ? 1 : 0;
}

// --------------------------------------------- Berechne_Beobachtungsabschnitt

std::optional<Beobachtungsabschnitt> Berechne_Beobachtungsabschnitt(const Objektauswahl& auswahl, double xA,
                                                                    double yA, double xB, double yB, int code,
                                                                    float rA, float rB, double L) {
    const bool bekannt = code == 1 || code == 11 || code == 2 || code == 12 || code == 3 || code == 13 ||
                         code == 8 || code == 9;
    if (!bekannt) return std::nullopt;
    const double dx = xB - xA;
    const double dy = yB - yA;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Coinciding ends have no direction to pull back along or to lay a stub
    // on; the layers then draw the end dots only.
    if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
    // Nor is there a piece to draw from a radius or stub length that is not a number.
    if (!std::isfinite(rA) || !std::isfinite(rB) || !std::isfinite(L)) return std::nullopt;
    const double ux = dx / d;
    const double uy = dy / d;
    const double f = auswahl.Mit_Test_Beobachtungen ? 1.0 / 3.0 : 0.5;
    const bool zurueck = auswahl.Mit_Punktsignaturen == 1;
    const float d_einfach = static_cast<float>(d);

    Beobachtungsabschnitt a;
    switch (code) {
        case 1:
        case 11:
            a = {xA, yA, xA + f * dx, yA + f * dy};
            if (zurueck) {
                a.xS = xA + rA * ux;
                a.yS = yA + rA * uy;
                if (d_einfach < rA) {
                    a.xE = a.xS;
                    a.yE = a.yS;
                }
            }
            break;
        case 2:
        case 12:
            a = {xB - f * dx, yB - f * dy, xB, yB};
            if (zurueck) {
                a.xE = xB - rB * ux;
                a.yE = yB - rB * uy;
                if (d_einfach < rB) {
                    a.xS = a.xE;
                    a.yS = a.yE;
                }
            }
            break;
        case 3:
        case 13:
            a = {xA + dx / 3, yA + dy / 3, xB - dx / 3, yB - dy / 3};
            break;
        case 8:
            a = {xA, yA, xA + (L / 2) * ux, yA + (L / 2) * uy};
            if (zurueck) {
                a.xS = xA + rA * ux;
                a.yS = yA + rA * uy;
                if (d_einfach < rA) {
                    a.xE = a.xS;
                    a.yE = a.yS;
                }
            }
            break;
        case 9:
            a = {xA + (L / 2) * ux, yA + (L / 2) * uy, xA + L * ux, yA + L * uy};
            break;
    }
    return a;
}

// ------------------------------------------------------------- Farbe_zu_Grau

Farbe Farbe_zu_Grau(Farbe farbe) {
    // 64-bit and truncating division, as Mod and Fix work on a Long; a colour
    // outside 0..&HFFFFFF cannot overflow on the way.
    const std::int64_t c = farbe;
    const std::int64_t R = c % 256;
    const std::int64_t G = (c / 256) % 256;
    const std::int64_t B = (c / 65536) % 256;
    // The sum over 3 never ends in an exact half, so plain rounding is exact.
    const auto g = static_cast<std::int64_t>(std::lround(static_cast<double>(R + G + B) / 3.0));
    return static_cast<Farbe>(g * 65793);
}

// ------------------------------------------------------- Setze_Stift_Testgroesse

Stift Ermittle_Stift_Testgroesse(const Einstellungen& e, std::int32_t Testgroesse, const Stift& bisher,
                                 std::int32_t flag, double EV, double NV, double EP) {
    if (flag < 0) return bisher;
    if (flag == 0) return Stift{2, 1, 0};  // not observed: dotted, thin, black

    Stift s = bisher;
    s.DrawStyle = 0;
    const auto klasse = [&s](std::int32_t breite, Farbe farbe) {
        s.DrawWidth = breite;
        s.ForeColor = farbe;
    };
    const auto nicht_definiert = [&] { klasse(e.stnddrw, e.stndrgb); };
    // The first class whose upper bound the value does not pass; the last
    // class has none.
    const auto stufe = [](double wert, const auto& grenzen, int klassen) {
        int i = 1;
        while (i < klassen && wert > grenzen[i]) ++i;
        return i;
    };
    switch (Testgroesse) {
        case 1:
            if (!std::isfinite(EV) || EV > 100) {
                nicht_definiert();
            } else if (EV > e.stevwert[1]) {
                klasse(e.stevdrw[1], e.stevrgb[1]);
            } else {
                klasse(e.stevdrw[2], e.stevrgb[2]);
            }
            break;
        case 2:
            if (!std::isfinite(NV) || NV < 0) {
                nicht_definiert();
            } else {
                const int i = stufe(NV, e.stnvwert, 4);
                klasse(e.stnvdrw[i], e.stnvrgb[i]);
            }
            break;
        case 3:
            if (!std::isfinite(EP) || EP < 0) {
                nicht_definiert();
            } else {
                const int i = stufe(EP, e.stepwert, 3);
                klasse(e.stepdrw[i], e.steprgb[i]);
            }
            break;
        default:
            break;  // width and colour stay as they were
    }
    return s;
}

void Setze_Stift_Testgroesse(Stift& stift, const Einstellungen& e, std::int32_t Testgroesse, std::int32_t flag,
                             double EV, double NV, double EP) {
    stift = Ermittle_Stift_Testgroesse(e, Testgroesse, stift, flag, EV, NV, EP);
}

// ------------------------------------------------------------------ Textwinkel

double Textwinkel(double a, double b) {
    constexpr double kVollkreis = 2 * std::numbers::pi;
    constexpr double kWinzig = 1e-10;  // below this a component counts as 0
    if (std::fabs(a) >= kWinzig && std::fabs(b) >= kWinzig) {
        double w = std::atan(a / b);
        if (w < 0) w += kVollkreis;
        return w;
    }
    if (std::fabs(a) < kWinzig) return b >= 0 ? 0.0 : kVollkreis / 2;
    return a >= 0 ? kVollkreis / 4 : 3 * kVollkreis / 4;
}

}  // namespace kalmor
