// The district labels at the edge of the sheet division in the plot view, over a
// district grid laid out by hand: 4 x 4 nodes 100 m apart from (1020, 2010), and a
// division of 2 x 2 sheets of 100 m x 90 m from (1050, 2050), so right = 1250 and
// top = 2230. Without a printer a label is nubsizplo x 1.68 m high at 1:1000.
#include <gtest/gtest.h>

#include <set>

#include "anzeige_probe.h"
#include "kalmor/gitter.h"

namespace {

using namespace anzeige_probe;

constexpr std::size_t S = 4;
const char* const kZeilenteil[] = {"59", "58", "57", "56"};  // by j, south to north
const char* const kSpaltenteil[] = {"08", "09", "10", "11"};  // by i, west to east

std::size_t Knoten(std::size_t i, std::size_t j) { return (i - 1) * S + j; }

struct Randprobe : Probe {
    explicit Randprobe(std::int32_t Gitterart = 1)
    {
        auto& o = k.core.teil.objektauswahl;
        o.Gitterart = Gitterart;
        o.Gitterbezeichnung = 2;
        auto& pb = k.core.netz.plotblock;
        pb.Plotternull_R = 1050, pb.Plotternull_H = 2050;
        pb.Blatt_Auto = false;
        pb.Blaetter_Rechts = 2, pb.Blaetter_Hoch = 2;
        k.core.layout.seite.Blattbreite = 0.100;
        k.core.layout.seite.Blatthoehe = 0.090;
        k.core.einstellungen.nubsizplo = 2.5f;
        k.core.einstellungen.nubcolor = platform::RGB(0, 90, 180);
        Gittermodell& g = k.core.gitter;
        g.Gitter_Zeilen = S, g.Gitter_Spalten = S;
        for (std::size_t i = 1; i <= S; ++i)
            for (std::size_t j = 1; j <= S; ++j) {
                Gitterknoten n;
                n.Gitter_R = 1020 + 100.0 * (i - 1);
                n.Gitter_H = 2010 + 100.0 * (j - 1);
                n.Gitter_Name = std::string(kZeilenteil[j - 1]) + kSpaltenteil[i - 1];
                EXPECT_EQ(g.knoten.anfuegen(n), Knoten(i, j));
            }
        for (std::size_t n = 1; n <= S * S; ++n) {
            pic.lbl_nubez.Load(static_cast<int>(n));
            Gitterlabel_bereitstellen(g, n);
        }
    }
    forms::Labelelement label(std::size_t i, std::size_t j) { return pic.lbl_nubez(static_cast<int>(Knoten(i, j))); }
};

TEST(Zeige_Bezirksbezeichnungen_am_Rand, TK25AnAllenVierKanten)
{
    Randprobe p;
    Zeige_Bezirksbezeichnungen_am_Rand(p.k.core, p.pic.lbl_nubez);
    const double h = 2.5 * 1.68;
    struct Soll {
        std::size_t i, j;
        const char* text;
        double links_plus_w_anteil;  // Left = this - w x anteil
        double anteil, top;
    };
    // Left edge: district (1, 2) between the parallels 2110 and 2210 (centre 2160);
    // bottom: district (2, 1) between the meridians 1120 and 1220 (centre 1170);
    // top: district (2, 3); right: district (3, 2). District (3, 1) reaches the
    // bottom but its east side lies beyond the division; district (1, 3) the left
    // edge but its north side lies above the top.
    const Soll soll[] = {
        {1, 2, "58", 50, 0, 160 + h / 2},
        {2, 1, "09", 170, 0.5, 50 + h},
        {2, 3, "09", 170, 0.5, 230},
        {3, 2, "58", 250, 1, 160 + h / 2},
    };
    std::set<std::size_t> beschriftet;
    for (const Soll& s : soll) {
        SCOPED_TRACE(s.text);
        auto l = p.label(s.i, s.j);
        beschriftet.insert(Knoten(s.i, s.j));
        EXPECT_TRUE(l.Visible());
        EXPECT_FALSE(l.Enabled());
        EXPECT_EQ(l.Caption(), QString());
        EXPECT_NEAR(l.Height(), h, 1e-6);
        const double w = l.Width();
        EXPECT_GT(w, 0);
        EXPECT_NEAR(l.Left(), s.links_plus_w_anteil - w * s.anteil, 1e-6);
        EXPECT_NEAR(l.Top(), s.top, 1e-6);
        const auto& z = l.Zeile();
        EXPECT_EQ(z.BackStyle, 1);
        EXPECT_EQ(z.BorderStyle, 0);
        EXPECT_EQ(z.ForeColor, platform::RGB(0, 90, 180));
        EXPECT_EQ(z.BackColor, platform::RGB(0, 90, 180));
    }
    for (std::size_t n = 1; n <= S * S; ++n)
        if (!beschriftet.count(n)) {
            SCOPED_TRACE(n);
            EXPECT_FALSE(p.pic.lbl_nubez(static_cast<int>(n)).Visible());
        }
    // The pen draws nothing.
    EXPECT_TRUE(p.nur(Grundart::Linie).empty());
}

TEST(Zeige_Bezirksbezeichnungen_am_Rand, TextstueckeJeGitterart)
{
    // The part of the district number that changes along the edge.
    struct Fall {
        std::int32_t Gitterart;
        const char* name;
        const char* waagrecht;
        const char* senkrecht;
    };
    const Fall faelle[] = {
        {1, "5908", "08", "59"},
        {2, "34565432", "3456", "5432"},
        {3, "34545632", "3456", "5432"},
        {4, "L 5908", "08", "59"},
        {5, "C 5908", "08", "59"},
        {4, "L 59", "", "59"},  // a part beyond the end of the name is empty
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Randbeschriftung(f.Gitterart, f.name, true), f.waagrecht);
        EXPECT_EQ(Randbeschriftung(f.Gitterart, f.name, false), f.senkrecht);
    }
}

TEST(Zeige_Bezirksbezeichnungen_am_Rand, NichtsOhneRandmodus)
{
    for (const std::int32_t art : {0, 1}) {
        SCOPED_TRACE(art);
        Randprobe p;
        p.k.core.teil.objektauswahl.Gitterbezeichnung = art;
        Zeige_Bezirksbezeichnungen_am_Rand(p.k.core, p.pic.lbl_nubez);
        for (std::size_t n = 1; n <= S * S; ++n)
            EXPECT_FALSE(p.pic.lbl_nubez(static_cast<int>(n)).Visible());
    }
    // The automatic counts are derived again and written back, at least 1.
    Randprobe p;
    auto& pb = p.k.core.netz.plotblock;
    pb.Blatt_Auto = true;
    p.k.core.layout.ausdehnung.Rmax = 1050 + 250;
    p.k.core.layout.ausdehnung.Hmax = 1000;
    Zeige_Bezirksbezeichnungen_am_Rand(p.k.core, p.pic.lbl_nubez);
    EXPECT_EQ(pb.Blaetter_Rechts, 3);
    EXPECT_EQ(pb.Blaetter_Hoch, 1);
}

} // namespace
