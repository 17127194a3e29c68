// Administrative boundary bands on paper: a small boundary file written here,
// a stand-in library that passes coordinates through unchanged, and the bands
// checked as device pixels of the 300 dpi test page.
#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <cstdio>

#include <cmath>

#include "plotte_probe.h"

namespace {

using namespace plotte_probe;

constexpr double kRmin = 3001000, kHmin = 2000;  // sheet origin, zone 3

// Slot 2 (the file) and slot 1 (the data) share one closed form, so a vertex
// comes through as written; the file's zone comes from the Rechtswert.
void Durchreichende_Bibliothek(fakes::FakeCoordLib& lib)
{
    lib.gkggeg = [](std::int32_t, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t modus,
                    std::int32_t& f) {
        if (modus == -1)
            zone = static_cast<std::int32_t>(R / 1e6);
        L = (R - zone * 1e6) / 1e5;
        B = H / 1e5;
        f = 0;
    };
    lib.geggko = [](std::int32_t, double B, double L, std::int32_t& zone, double& R, double& H, std::int32_t,
                    std::int32_t& f) {
        R = zone * 1e6 + L * 1e5;
        H = B * 1e5;
        f = 0;
    };
}

// One vertex line: kind, blank, the two coordinates of a user position of the sheet.
std::string Ecke(char art, double x, double y)
{
    char zeile[64];
    std::snprintf(zeile, sizeof zeile, "%c  %12.3f  %10.3f\r\n", art, kRmin + x, kHmin + y);
    return zeile;
}

struct Grenzprobe : Probe {
    Grenzprobe()
    {
        Durchreichende_Bibliothek(k.koordinaten);
        o().Bezugssystem = 1;  // the boundary row 1 is all zeros
        o().Verwaltungsgrenzen_Ebene = 7;
        k.core.geo.Min_Rechtswert = 3.5e6;
        zustand.blatt = Blattfenster{kRmin, kHmin, kRmin + kBreite, kHmin + kHoehe};
        e().Grenzdatei_Pfad = ordner.filePath(QStringLiteral("grenzen.dat")).toStdString();
        e().faktorStrich = 1;
        k.core.layout.legende = Legendenblock{};
    }
    void Datei(const std::string& inhalt)
    {
        QFile f(ordner.filePath(QStringLiteral("grenzen.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt.data(), static_cast<qint64>(inhalt.size()));
    }
    void Legende(double x1, double y1, double x2, double y2)
    {
        k.core.layout.legende = Legendenblock{kRmin + x1, kHmin + y1, kRmin + x2, kHmin + y2};
    }
    // The page's printable area begins 10 mm west and north of the sheet.
    void Zeichne() { Plotte_Verwaltungsgrenzen(P(), kRmin - kSeitenrand, kHmin + kHoehe + kSeitenrand); }
    std::vector<platform::Eintrag> baender() const { return rec.nur(Grundart::Polygon); }
};

// Page millimetres (from the printable area's top-left corner) to 300 dpi pixels.
double Pixel(double mm) { return std::nearbyint(mm * 300.0 / 25.4); }

// A band between two sheet positions (user metres at 1:1000, so millimetres),
// half width h millimetres, as the four device corners it must have: left of
// the direction first, at the start, then at the end, then the right side back.
void Band_ist(const platform::Eintrag& e, double x1, double y1, double x2, double y2, double h)
{
    ASSERT_EQ(e.geraet.size(), 4u);
    const double L = std::hypot(x2 - x1, y2 - y1);
    const double nx = -h * (y2 - y1) / L, ny = h * (x2 - x1) / L;
    const double x[4] = {x1 + nx, x2 + nx, x2 - nx, x1 - nx};
    const double y[4] = {y1 + ny, y2 + ny, y2 - ny, y1 - ny};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(e.geraet[n].x(), Pixel(x[n] + kSeitenrand));
        EXPECT_EQ(e.geraet[n].y(), Pixel(kHoehe + kSeitenrand - y[n]));
    }
}

const std::string kLandesgrenze = "@ 1 0 0 LND Land\r\n";

TEST(Plotte_Verwaltungsgrenzen, BandbreiteInPixelnUndFarbe)
{
    // Level 1 is 6 pixels wide: 6 x 25.4 / 300 = 0.508 mm on paper, times faktorStrich.
    struct Fall {
        std::int32_t faktorStrich, Farbmodus;
        double halbe_mm;
        Farbe farbe;
    };
    const Fall faelle[] = {
        {1, 2, 0.254, platform::RGB(255, 201, 255)},
        {3, 2, 0.762, platform::RGB(255, 201, 255)},
        {1, 1, 0.254, platform::RGB(237, 237, 237)},  // grey of the default level colour
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.faktorStrich * 10 + f.Farbmodus);
        Grenzprobe p;
        p.e().faktorStrich = f.faktorStrich;
        p.k.core.druckerzustand.Farbmodus = f.Farbmodus;
        p.Datei(kLandesgrenze + Ecke('2', 10, 10) + Ecke('1', 50, 10));
        p.Zeichne();
        const auto b = p.baender();
        ASSERT_EQ(b.size(), 1u);
        Band_ist(b[0], 10, 10, 50, 10, f.halbe_mm);
        EXPECT_EQ(b[0].fuellung.farbe, f.farbe);
        EXPECT_EQ(b[0].fuellung.stil, platform::vbFSSolid);
        EXPECT_EQ(b[0].stift.stil, platform::vbInvisible);
    }
}

TEST(Plotte_Verwaltungsgrenzen, BlattrandUndLegendenblock)
{
    struct Fall {
        const char* name;
        double lx1, ly1, lx2, ly2;  // legend block (user metres), all 0: none
        std::string datei;
        std::vector<std::array<double, 4>> baender;
    };
    const double h = 0.254;
    const Fall faelle[] = {
        {"enters the block", 30, 0, 100, 30, Ecke('2', 10, 10) + Ecke('1', 50, 10), {{10, 10, 30, 10}}},
        {"crosses the block", 30, 0, 60, 30, Ecke('2', 10, 10) + Ecke('1', 90, 10), {{60, 10, 90, 10}, {10, 10, 30, 10}}},
        {"leaves the block", 30, 0, 60, 30, Ecke('2', 40, 10) + Ecke('1', 90, 10), {{60, 10, 90, 10}}},
        {"inside the block", 30, 0, 60, 30, Ecke('2', 40, 10) + Ecke('1', 50, 20), {}},
        // Leaves the sheet at the top and comes back: cut at both crossings, the
        // next segment starting from the unclipped vertex.
        {"leaves and returns", 0, 0, 0, 0,
         Ecke('2', 80, 100) + Ecke('1', 80, 200) + Ecke('1', 90, 200) + Ecke('1', 90, 100),
         {{80, 100, 80, 150}, {90, 150, 90, 100}}},
        // A bend: two independent rectangles, no join.
        {"bend", 0, 0, 0, 0, Ecke('2', 10, 60) + Ecke('1', 40, 60) + Ecke('1', 40, 90),
         {{10, 60, 40, 60}, {40, 60, 40, 90}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Grenzprobe p;
        p.Legende(f.lx1, f.ly1, f.lx2, f.ly2);
        p.Datei(kLandesgrenze + f.datei);
        p.Zeichne();
        const auto b = p.baender();
        ASSERT_EQ(b.size(), f.baender.size());
        for (std::size_t n = 0; n < b.size(); ++n)
            Band_ist(b[n], f.baender[n][0], f.baender[n][1], f.baender[n][2], f.baender[n][3], h);
    }
}

TEST(Plotte_Verwaltungsgrenzen, EbenenUndAbbruchSchluessel)
{
    // Before the first header the width is 0; a "1" line after a header goes on
    // from the last vertex; level 3 brings its own width and colour; reading stops
    // at the first header of a level not drawn.
    const std::string datei = Ecke('2', 5, 5) + Ecke('1', 95, 5) +             // no header yet: nothing
                              kLandesgrenze + Ecke('2', 10, 20) + Ecke('1', 50, 20) +
                              "@ 3 0 0 krs Kreis\r\n" + Ecke('1', 50, 60) +  // continues from (50, 20)
                              "@ 4 0 0 GEM Gemeinde\r\n" + Ecke('2', 10, 100) + Ecke('1', 90, 100);
    struct Fall {
        std::int32_t Ebene;
        std::size_t baender;
    };
    for (const Fall f : {Fall{7, 3}, Fall{3, 2}, Fall{2, 1}}) {
        SCOPED_TRACE(f.Ebene);
        Grenzprobe p;
        p.o().Verwaltungsgrenzen_Ebene = f.Ebene;
        p.e().grenzdrw[3] = 12;
        p.e().grenzrgb[3] = platform::RGB(0, 0, 255);
        p.e().grenzrgb[4] = platform::RGB(0, 255, 0);
        p.Datei(datei);
        p.Zeichne();
        const auto b = p.baender();
        ASSERT_EQ(b.size(), f.baender);
        Band_ist(b[0], 10, 20, 50, 20, 0.254);
        if (f.baender < 2)
            continue;
        Band_ist(b[1], 50, 20, 50, 60, 0.508);
        EXPECT_EQ(b[1].fuellung.farbe, platform::RGB(0, 0, 255));
        if (f.baender < 3)
            continue;
        EXPECT_EQ(b[2].fuellung.farbe, platform::RGB(0, 255, 0));
        Band_ist(b[2], 10, 100, 90, 100, 1.5 * 25.4 / 300);  // level 4: 3 pixels
    }
}

TEST(Plotte_Verwaltungsgrenzen, OhneBezugOderDateiNurDerStift)
{
    struct Fall {
        std::int32_t Bezugssystem;
        bool datei;
    };
    for (const Fall f : {Fall{0, true}, Fall{-99, true}, Fall{1, false}}) {
        SCOPED_TRACE(f.Bezugssystem);
        Grenzprobe p;
        p.o().Bezugssystem = f.Bezugssystem;
        if (f.datei)
            p.Datei(kLandesgrenze + Ecke('2', 10, 10) + Ecke('1', 50, 10));
        p.drucker->DrawStyle(platform::vbSolid);
        p.drucker->FillStyle(platform::vbFSTransparent);
        p.drucker->ForeColor(platform::RGB(1, 2, 3));
        p.Zeichne();
        EXPECT_TRUE(p.baender().empty());
        EXPECT_EQ(p.drucker->DrawStyle(), platform::vbInvisible);
        EXPECT_EQ(p.drucker->FillStyle(), platform::vbFSSolid);
        EXPECT_EQ(p.drucker->ForeColor(), platform::RGB(0, 0, 0));
    }
}

} // namespace
