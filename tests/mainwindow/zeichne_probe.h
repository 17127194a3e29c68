// A small drawing bench for the layer tests: a core over fakes, a 400 x 300 pixel
// surface in the map view's background colour with a recorder beside it, and the
// label arrays of the map view over the same user scale.
//
// The visible window is R 1000..1400, H 2000..2300 (world metres) at one metre per
// pixel (Weltfaktor 1/15 m per twip), so a world position (R, H) lies at user
// (R - 1000, H - 2000) and at pixel (R - 1000, 2300 - H).
#pragma once

#include <gtest/gtest.h>

#include "aufzeichner.h"
#include "bildflaeche.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/linien.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/zeichne.h"

namespace zeichne_probe {

using namespace kalmor;
using namespace kalmor::hauptfenster;

inline constexpr platform::Farbwert kHintergrund = platform::RGB(255, 250, 240);
inline constexpr double kR0 = 1000, kH0 = 2000, kBreite = 400, kHoehe = 300;
inline constexpr double kWeltfaktor = 1.0 / 15;  // one metre per pixel

struct Probe {
    fakes::Testkern k;
    platform::Rasterflaeche flaeche{static_cast<int>(kBreite), static_cast<int>(kHoehe), kHintergrund};
    platform::Aufzeichner rec;
    forms::Benutzerskala skala = forms::Benutzerskala::Aus_Ecken(0, kHoehe, kBreite, 0, 400, 300);
    forms::Labelfeld lbl_pubez{QStringLiteral("lbl_pubez"), skala};
    forms::Labelfeld lbl_nubez{QStringLiteral("lbl_nubez"), skala};
    Hauptfensterzustand zustand;

    Probe()
    {
        Ansichtszustand& a = k.core.ansicht;
        a.Ausschnitt_Rmin = kR0, a.Ausschnitt_Hmin = kH0;
        a.Ausschnitt_Rmax = kR0 + kBreite, a.Ausschnitt_Hmax = kH0 + kHoehe;
        a.Weltfaktor = kWeltfaktor;
        flaeche.Scale(0, kHoehe, kBreite, 0);
        flaeche.Mitschneiden(&rec);
        k.core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        k.core.teil.objektauswahl.Mit_Punktsignaturen = 1;
    }

    Ebenenziel ziel() { return Ebenenziel_Bildschirm(flaeche, k.core, zustand); }

    Linie& linie(double R1, double H1, double R2, double H2)
    {
        Linie l;
        l.Linie_Schluessel = Linienschluessel(R1, H1, R2, H2);
        l.Linie_Klasse_Anfang = 0;
        l.Linie_Klasse_Ende = 0;
        const std::size_t i = k.core.linien.linien.anfuegen(l);
        return k.core.linien.linien[i];
    }

    Punkt& punkt(double R, double H)
    {
        Punkt p;
        p.Punkt_R = R, p.Punkt_H = H;
        const std::size_t i = k.core.teil.punkte.anfuegen(p);
        return k.core.teil.punkte[i];
    }

    std::vector<platform::Eintrag> linien() const { return rec.nur(platform::Grundart::Linie); }
    std::vector<platform::Eintrag> kreise() const { return rec.nur(platform::Grundart::Kreis); }

    // The pixel colour at a world position.
    platform::Farbwert pixel(double R, double H)
    {
        const QImage& b = flaeche.Bild();
        return platform::QRgb_zu_Farbe(b.pixel(static_cast<int>(std::floor(R - kR0)), static_cast<int>(std::floor(kH0 + kHoehe - H))));
    }
};

// A recorded line against expected user coordinates, within a centimetre either way round.
inline ::testing::AssertionResult Linie_ist(const platform::Eintrag& e, double x1, double y1, double x2, double y2,
                                            double tol = 0.01)
{
    auto nah = [tol](QPointF p, double x, double y) { return std::abs(p.x() - x) <= tol && std::abs(p.y() - y) <= tol; };
    if (e.benutzer.size() == 2 && ((nah(e.benutzer[0], x1, y1) && nah(e.benutzer[1], x2, y2))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line (" << e.benutzer[0].x() << ", " << e.benutzer[0].y() << ")-("
                                         << e.benutzer[1].x() << ", " << e.benutzer[1].y() << "), expected (" << x1
                                         << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
}

} // namespace zeichne_probe
