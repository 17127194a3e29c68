// A small plot view for the tests of the plot-view layers: a core over fakes, the main
// window's drawing area (400 x 300 pixels, white) with a recorder beside it, and the
// plot view bound to it with the window's caption and print items recorded.
//
// The visible window is R 1000..1400, H 2000..2300 (world metres) at one metre per
// pixel; the plan scale is 1:1000, so one millimetre on paper is one world metre and
// one pixel. A world position (R, H) lies at user (R - 1000, H - 2000) and at pixel
// (R - 1000, 2300 - H).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "aufzeichner.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/zeichenbereich.h"
#include "kalmor/plot/anzeige.h"

namespace anzeige_probe {

using namespace kalmor;
using namespace kalmor::plot;
using hauptfenster::Hauptfensterzustand;
using hauptfenster::Zeichenbereich;
using platform::Grundart;

inline constexpr platform::Farbwert kWeiss = platform::RGB(255, 255, 255);
inline constexpr double kR0 = 1000, kH0 = 2000, kBreite = 400, kHoehe = 300;

struct Probe {
    fakes::Testkern k;
    Zeichenbereich pic{QStringLiteral("pic_brisko"), nullptr};
    platform::Aufzeichner rec;
    Hauptfensterzustand zustand;
    Text caption;
    bool menue_aktuell = false, menue_alle = false;
    int pruefungen = 0;
    std::unique_ptr<Plotansicht> ansicht;

    explicit Probe(bool drucker = false, int farbmodus = 2)
    {
        pic.Groesse(static_cast<int>(kBreite), static_cast<int>(kHoehe));
        pic.AutoRedraw(true);
        pic.BackColor(kWeiss);
        pic.Setze_Skala(0, kHoehe, kBreite, 0);
        pic.Mitschneiden(&rec);
        Ansichtszustand& a = k.core.ansicht;
        a.Ausschnitt_Rmin = kR0, a.Ausschnitt_Hmin = kH0;
        a.Ausschnitt_Rmax = kR0 + kBreite, a.Ausschnitt_Hmax = kH0 + kHoehe;
        a.Weltfaktor = 1.0 / 15;
        k.core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        k.core.druckerzustand.Drucker_vorhanden = drucker;
        k.core.druckerzustand.Farbmodus = farbmodus;
        zustand.Fenstertitel = "Titel";
        Plotfenster f;
        // The printer state is the test's: the probe only counts.
        f.Pruefe_Drucker = [this] { ++pruefungen; };
        f.Bilde_Inhaltstext = [](int) { return Text("Inhalt"); };
        f.Setze_Caption = [this](const Text& t) { caption = t; };
        f.Setze_Plotmenue = [this](bool aktuell, bool alle) { menue_aktuell = aktuell, menue_alle = alle; };
        ansicht = std::make_unique<Plotansicht>(k.core, pic, zustand, std::move(f));
    }

    Ebenenziel ziel(Farbe (*monochrom)(Farbe) = nullptr)
    {
        return Ebenenziel_Plotansicht(pic, k.core, zustand.Endpunkt_Strichstaerke, zustand.Endpunkt_Farbe, monochrom);
    }

    Punkt& punkt(double R, double H)
    {
        Punkt p;
        p.Punkt_R = R, p.Punkt_H = H;
        const std::size_t i = k.core.teil.punkte.anfuegen(p);
        return k.core.teil.punkte[i];
    }

    std::vector<platform::Eintrag> nur(Grundart art) const { return rec.nur(art); }

    // The persistent picture's colour at a pixel.
    platform::Farbwert pixel(int x, int y) { return platform::QRgb_zu_Farbe(pic.Bild().pixel(x, y)); }
};

// A recorded line against expected user coordinates, either way round.
inline ::testing::AssertionResult Linie_ist(const platform::Eintrag& e, double x1, double y1, double x2, double y2,
                                            double tol = 0.01)
{
    auto nah = [tol](QPointF p, double x, double y) { return std::abs(p.x() - x) <= tol && std::abs(p.y() - y) <= tol; };
    if (e.benutzer.size() == 2 && ((nah(e.benutzer[0], x1, y1) && nah(e.benutzer[1], x2, y2)) ||
                                   (nah(e.benutzer[1], x1, y1) && nah(e.benutzer[0], x2, y2))))
        return ::testing::AssertionSuccess();
    if (e.benutzer.size() != 2)
        return ::testing::AssertionFailure() << "not a line";
    return ::testing::AssertionFailure() << "line (" << e.benutzer[0].x() << ", " << e.benutzer[0].y() << ")-("
                                         << e.benutzer[1].x() << ", " << e.benutzer[1].y() << "), expected (" << x1
                                         << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
}

} // namespace anzeige_probe
