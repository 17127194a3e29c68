// The numbering-district grid of the visible window through the real coordinate
// library: kilometre squares of data in the same Gauss-Krüger strip lie on whole
// kilometres (a closed form), every edge is clipped to the window, every district
// whose corner lies in the window gets its label at that corner or at its moved
// position, and with labels off a blank hit area.
#include <cmath>

#include "dorvalix_bibliothek.h"
#include "kalmor/gitter.h"
#include "zeichne_probe.h"

namespace {

using namespace zeichne_probe;
using platform::Grundart;

// Window edges in metres: 4000 m by 3000 m over 400 by 300 pixels gives the 10 m per pixel. None
// of the edges is a whole kilometre, so a line end cut at the window edge cannot be mistaken for a
// grid corner.
constexpr double kW = 4486700, kS = 5620800, kO = 4490700, kN = 5623800;  // 10 m per pixel

// Routes the three coordinate calls of the fake core to `bib`, so the grid is computed with real
// conversions while the rest stays faked. The lambdas hold `this`; a copied or moved probe would
// still call into the old object.
struct Gitterprobe : Probe {
    Dorvalix_Bibliothek bib;

    Gitterprobe()
    {
        fakes::FakeCoordLib& lib = k.koordinaten;
        lib.defsystem = [this](std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) { bib.DEFSYSTEM(s, e, a, f); };
        lib.gkggeg = [this](std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l, std::int32_t m,
                            std::int32_t& f) { bib.GKGGEG(s, r, h, z, b, l, m, f); };
        lib.geggko = [this](std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h, std::int32_t m,
                            std::int32_t& f) { bib.GEGGKO(s, b, l, z, r, h, m, f); };
        Ansichtszustand& a = k.core.ansicht;
        a.Ausschnitt_Rmin = kW, a.Ausschnitt_Hmin = kS, a.Ausschnitt_Rmax = kO, a.Ausschnitt_Hmax = kN;
        a.Weltfaktor = 10.0 / 15;
        // User coordinates start at the window's south-west corner and grow upwards, so the tests
        // add kW and kS to get back to eastings and northings. `skala` repeats the same corners
        // and has to change together with this call.
        flaeche.Scale(0, kN - kS, kO - kW, 0);
        skala = forms::Benutzerskala::Aus_Ecken(0, kN - kS, kO - kW, 0, 400, 300);
        Objektauswahl& o = k.core.teil.objektauswahl;
        // Strip 4 matches the leading digit of the eastings in the window.
        o.Bezugssystem = 1, o.Bezug_Ellipsoid = 1, o.Bezug_Abbildung = 1, o.Meridianstreifen = 4;
        o.Gitterart = 2, o.Gitterbezeichnung = 1;
        k.core.geo.Min_Rechtswert = 4487000;
    }
    void zeichne()
    {
        // Emptied before each drawing so that line counts cover the last call alone. `lbl_nubez`
        // is kept, so labels of an earlier drawing are still there for the next one to deal with.
        rec.leeren();
        Ebenenziel z = ziel();
        Zeichne_Nummerierungsbezirke(k.core, z, lbl_nubez, kW, kO, kS, kN);
    }
    // Visible district labels by caption.
    std::map<QString, int> labels()
    {
        // Labels with equal captions share one entry, which keeps the highest index; the size
        // counts distinct captions, not labels.
        std::map<QString, int> m;
        for (int n = 1; n <= lbl_nubez.UBound(); ++n)
            if (lbl_nubez.Geladen(n) && lbl_nubez(n).Visible())
                m[lbl_nubez(n).Caption()] = n;
        return m;
    }
};

// True within 1 mm of a multiple of 1000 m: 4487000.0004 passes, 4487000.002 does not.
bool Ganzer_Kilometer(double x) { return std::abs(x - 1000 * std::round(x / 1000)) < 1e-3; }

TEST(Bezirksbeschriftung, StueckeDesNamens)
{
    struct Fall {
        std::int32_t art;
        const char* name;
        const char* caption;
    };
    const Fall faelle[] = {
        {3, "12345678", " 12563478"}, {3, "123", " 123"}, {3, "", " "},
        {2, "44875621", " 44875621"}, {1, "L 4718", " L 4718"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Bezirksbeschriftung(f.art, f.name), f.caption) << f.name;
}

TEST(Nummerierungsbezirke, KilometerquadrateImFenster)
{
    Gitterprobe p;
    ASSERT_TRUE(p.bib.verfuegbar());
    p.zeichne();
    const auto linien = p.linien();
    // Without a line the loop below would check nothing and pass.
    ASSERT_FALSE(linien.empty());
    for (const auto& l : linien) {
        const double x1 = l.benutzer[0].x() + kW, y1 = l.benutzer[0].y() + kS;
        const double x2 = l.benutzer[1].x() + kW, y2 = l.benutzer[1].y() + kS;
        // Only the coordinate the line keeps constant has to be a whole kilometre; the other may
        // end at the window edge, such as northing 5620800.
        const bool nordwaerts = Ganzer_Kilometer(x1) && Ganzer_Kilometer(x2) && std::abs(x1 - x2) < 1e-3;
        const bool ostwaerts = Ganzer_Kilometer(y1) && Ganzer_Kilometer(y2) && std::abs(y1 - y2) < 1e-3;
        EXPECT_TRUE(nordwaerts || ostwaerts) << x1 << " " << y1 << " " << x2 << " " << y2;
        for (double x : {x1, x2})
            EXPECT_TRUE(x >= kW - 1e-3 && x <= kO + 1e-3);
        for (double y : {y1, y2})
            EXPECT_TRUE(y >= kS - 1e-3 && y <= kN + 1e-3);
        EXPECT_EQ(l.stift.farbe, p.k.core.einstellungen.nubcolor);
        EXPECT_EQ(l.stift.breite, 1);
        EXPECT_EQ(l.stift.stil, platform::vbSolid);
    }
    // Corners in the window: eastings 4487..4490 km, northings 5621..5623 km.
    const auto m = p.labels();
    // Four eastings times three northings.
    EXPECT_EQ(m.size(), 12u);
    ASSERT_TRUE(m.count(QStringLiteral(" 44875621")));
    auto l = p.lbl_nubez(m.at(QStringLiteral(" 44875621")));
    EXPECT_TRUE(l.Enabled());
    const double h = l.Height();
    EXPECT_NEAR(l.Left(), 4487000 - kW, 1e-3 + 10);
    // Top is the upper edge on an axis that grows upwards, so corner plus height means the label's
    // lower left sits on the corner, to within one pixel.
    EXPECT_NEAR(l.Top(), 5621000 + h - kS, 10);
    EXPECT_EQ(l.Zeile().ForeColor, p.k.core.einstellungen.nubcolor);
    // The core's pool follows the window's labels.
    const std::size_t n = static_cast<std::size_t>(m.at(QStringLiteral(" 44875621")));
    EXPECT_TRUE(p.k.core.gitter.lbl_nubez[n].Visible);
    EXPECT_EQ(p.k.core.gitter.Anzahl_Gitterlabels, static_cast<std::size_t>(p.lbl_nubez.UBound()));
    // The pixels of a grid line (easting 4488 km, clear of any label).
    const QImage& bild = p.flaeche.Bild();
    // Column 130 is 4486700 + 1300 = 4488000; row 250 counts from the top, 5623800 - 2500 =
    // 5621300, between two corners. Five pixels further right there must be background.
    EXPECT_EQ(platform::QRgb_zu_Farbe(bild.pixel(130, 250)), p.k.core.einstellungen.nubcolor);
    EXPECT_EQ(platform::QRgb_zu_Farbe(bild.pixel(135, 250)), kHintergrund);
}

TEST(Nummerierungsbezirke, VerschobeneBeschriftungUndBeschriftungAus)
{
    Gitterprobe p;
    // Moved 100 m east and 300 m north of its corner, well beyond the 10 m tolerance below, so a
    // label left at the corner would fail.
    p.k.core.teil.numbezoffsets.anfuegen(Numbezoffset{"44885622", 4488100, 5622300});
    p.zeichne();
    auto m = p.labels();
    ASSERT_TRUE(m.count(QStringLiteral(" 44885622")));
    auto l = p.lbl_nubez(m.at(QStringLiteral(" 44885622")));
    EXPECT_NEAR(l.Left(), 4488100 - kW, 10);
    EXPECT_NEAR(l.Top(), 5622300 + l.Height() - kS, 10);

    p.k.core.teil.objektauswahl.Gitterart = 3;
    p.zeichne();
    m = p.labels();
    // The district 44875621 again, with its middle pairs swapped by kind 3.
    EXPECT_TRUE(m.count(QStringLiteral(" 44568721")));

    p.k.core.teil.objektauswahl.Gitterbezeichnung = 2;
    p.zeichne();
    m = p.labels();
    ASSERT_EQ(m.size(), 1u);  // all twelve carry the same caption
    EXPECT_EQ(m.begin()->first, QStringLiteral("     "));
    int sichtbar = 0;
    // Counted one by one because the caption map has merged the twelve into one entry.
    for (int n = 1; n <= p.lbl_nubez.UBound(); ++n)
        sichtbar += p.lbl_nubez(n).Visible() && p.lbl_nubez(n).Enabled();
    EXPECT_EQ(sichtbar, 12);
    // Not at the moved position: at the corner.
    for (int n = 1; n <= p.lbl_nubez.UBound(); ++n) {
        if (p.lbl_nubez(n).Visible()) {
            // The stored offset is still in place; a label put at its easting 4488100 would fail
            // here.
            EXPECT_TRUE(Ganzer_Kilometer(p.lbl_nubez(n).Left() + kW));
        }
    }
}

TEST(Nummerierungsbezirke, GitterartNullLeertUndVerbirgt)
{
    Gitterprobe p;
    // Draws once with the grid on, so that there are labels to hide.
    p.zeichne();
    ASSERT_FALSE(p.labels().empty());
    p.k.core.teil.objektauswahl.Gitterart = 0;
    p.zeichne();
    EXPECT_TRUE(p.labels().empty());
    EXPECT_EQ(p.rec.anzahl(Grundart::Linie), 0);
    EXPECT_EQ(p.k.core.gitter.Gitter_Zeilen, 0u);
    EXPECT_TRUE(p.k.core.gitter.knoten.leer());
    for (const Gitterlabel& g : p.k.core.gitter.lbl_nubez)
        EXPECT_FALSE(g.Visible);
}

} // namespace
