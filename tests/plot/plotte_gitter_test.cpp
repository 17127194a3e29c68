// The numbering-district grids on paper (map sheets and kilometre squares) over a
// stand-in library whose projection is a closed form, so every node, line and
// label of the cases below is worked out by hand.
//
// Map sheets: easting = zone x 10^6 + 4 m per minute of longitude, northing =
// 10 m per minute of latitude. A TK 25 cell (10' x 6') is then 40 m x 60 m, and
// the cell with its south-west corner at 50°00' N, 7°00' E (sheet 5908) starts at
// R = z·10^6 + 1680, H = 30000.
#include <gtest/gtest.h>

#include <string>

#include "plotte_probe.h"

namespace {

using namespace plotte_probe;

constexpr std::int32_t kZone = 3;
constexpr double kZ = kZone * 1e6;

// Map-sheet library: the same closed form in every slot; every call writes code 0.
void Minutenbibliothek(fakes::FakeCoordLib& lib)
{
    lib.gkggeg = [](std::int32_t, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t,
                    std::int32_t& f) {
        L = (R - zone * 1e6) / 4.0 / 60.0;
        B = H / 10.0 / 60.0;
        f = 0;
    };
    lib.geggko = [](std::int32_t, double B, double L, std::int32_t& zone, double& R, double& H, std::int32_t,
                    std::int32_t& f) {
        R = zone * 1e6 + L * 60.0 * 4.0;
        H = B * 60.0 * 10.0;
        f = 0;
    };
}

// A 1:1000 sheet 100 m x 150 m whose origin lies 30 m west and 20 m south of
// 50°00' N, 7°00' E: meridians 7°00' and 7°10' at x = 30 and 70, parallels
// 50°00', 50°06', 50°12' at y = 20, 80, 140 (user metres from the sheet origin).
struct Blattschnittprobe : Probe {
    static constexpr double Rmin = kZ + 1650, Hmin = 29980;

    explicit Blattschnittprobe(std::int32_t Gitterart, std::int32_t Gitterbezeichnung)
    {
        Minutenbibliothek(k.koordinaten);
        o().Gitterart = Gitterart;
        o().Gitterbezeichnung = Gitterbezeichnung;
        o().Bezugssystem = 1;  // DHDN: the district row of the parameter set is all zeros
        o().Bezug_Ellipsoid = 1;
        o().Bezug_Abbildung = 1;
        k.core.geo.Min_Rechtswert = kZ + 123;
        zustand.blatt = Blattfenster{Rmin, Hmin, Rmin + 100, Hmin + 150};
        zustand.Druckschrift_Nubez = 8;
        e().nubcolor = platform::RGB(10, 120, 30);
        e().faktorStrich = 3;
        // The division is this one sheet.
        auto& pb = k.core.netz.plotblock;
        pb.Plotternull_R = Rmin;
        pb.Plotternull_H = Hmin;
        pb.Blatt_Auto = false;
        pb.Blaetter_Rechts = 1;
        pb.Blaetter_Hoch = 1;
        k.core.layout.seite.Blattbreite = 0.100;
        k.core.layout.seite.Blatthoehe = 0.150;
        k.core.layout.legende = Legendenblock{};
    }
    // A legend block given in user metres of this sheet.
    void Legende(double x1, double y1, double x2, double y2)
    {
        k.core.layout.legende = Legendenblock{Rmin + x1, Hmin + y1, Rmin + x2, Hmin + y2};
    }
    double w(const char* text) { return drucker->TextWidth(QString::fromUtf8(text)); }
    double h(const char* text) { return -drucker->TextHeight(QString::fromUtf8(text)); }
};

struct Strecke {
    double x1, y1, x2, y2;
};

void Linien_sind(const std::vector<platform::Eintrag>& ist, const std::vector<Strecke>& soll)
{
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t n = 0; n < soll.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Linie_ist(ist[n], soll[n].x1, soll[n].y1, soll[n].x2, soll[n].y2, 1e-3));
    }
}

// Columns west to east, rows south to north; each cell its west side, then its
// south side, clipped to the sheet; the east meridian of the last column is not drawn.
const std::vector<Strecke> kTK25_Linien = {
    {0, 20, 30, 20},   {0, 80, 30, 80},    {0, 140, 30, 140},                       // col 41: south sides only
    {30, 0, 30, 20},   {30, 20, 30, 80},   {30, 20, 70, 20},   {30, 80, 30, 140},  // col 42
    {30, 80, 70, 80},  {30, 140, 30, 150}, {30, 140, 70, 140},                     //
    {70, 0, 70, 20},   {70, 20, 70, 80},   {70, 20, 100, 20},  {70, 80, 70, 140},  // col 43
    {70, 80, 100, 80}, {70, 140, 70, 150}, {70, 140, 100, 140},
};

TEST(Plotte_Blattschnitt, TK25ZellenseitenUndBeschriftungAlle)
{
    Blattschnittprobe p(1, 1);
    Plotte_Blattschnitt(p.P());
    Linien_sind(p.linien(), kTK25_Linien);
    for (const auto& l : p.linien()) {
        EXPECT_EQ(l.stift.farbe, platform::RGB(10, 120, 30));
        EXPECT_EQ(l.stift.breite, 3);
        EXPECT_EQ(l.stift.stil, platform::vbSolid);
    }
    // Every cell whose south-west corner lies on the sheet, at that corner:
    // (CurrentX, CurrentY) is the box's top-left corner.
    const auto texte = p.texte();
    ASSERT_EQ(texte.size(), 6u);
    const double h = p.h(" 5908");
    ASSERT_LT(h, 10.0);  // the top row's labels fit below the sheet's north edge
    struct Soll {
        const char* text;
        double x, y;
    };
    const Soll soll[] = {{" 5908", 30, 20}, {" 5808", 30, 80}, {" 5708", 30, 140},
                         {" 5909", 70, 20}, {" 5809", 70, 80}, {" 5709", 70, 140}};
    for (std::size_t n = 0; n < 6; ++n) {
        SCOPED_TRACE(soll[n].text);
        EXPECT_EQ(texte[n].text, QString::fromUtf8(soll[n].text));
        EXPECT_NEAR(texte[n].benutzer[0].x(), soll[n].x, 1e-3);
        EXPECT_NEAR(texte[n].benutzer[0].y(), soll[n].y + h, 1e-3);
        EXPECT_EQ(texte[n].farbe, platform::RGB(10, 120, 30));
    }
    EXPECT_EQ(p.drucker->FontSize(), 8);
}

TEST(Plotte_Blattschnitt, KartenartenSchwarzweissUndBezugssystem)
{
    struct Fall {
        std::int32_t Gitterart, Bezugssystem, Farbmodus;
        double westwaerts;        // the sheet moved west by this many metres
        const char* erster_text;  // nullptr: nothing drawn at all
        Farbe farbe;
    };
    // TK 50: cell 20' x 12' = 80 m x 120 m; the corner 50°00' N, 7°00' E is cell
    // (250, 21), again 5908. TK 100: cell 40' x 24'; 7°00' is no cell corner, so
    // the sheet moves 80 m west to put 6°40' (cell (125, 10): 59, 40 - 34 = 06) at x = 30.
    const Fall faelle[] = {
        {4, 1, 2, 0, " L 5908", platform::RGB(10, 120, 30)},
        {5, 1, 1, 80, " C 5906", platform::RGB(0, 0, 0)},
        {1, 1, 0, 0, " 5908", platform::RGB(0, 0, 0)},
        {1, 0, 2, 0, nullptr, 0},
        {1, -99, 2, 0, nullptr, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.Gitterart << "/" << f.Bezugssystem << "/" << f.Farbmodus);
        Blattschnittprobe p(f.Gitterart, 1);
        p.o().Bezugssystem = f.Bezugssystem;
        p.k.core.druckerzustand.Farbmodus = f.Farbmodus;
        p.zustand.blatt.Blatt_Rmin -= f.westwaerts;
        p.zustand.blatt.Blatt_Rmax -= f.westwaerts;
        p.drucker->FontSize(17);
        Plotte_Blattschnitt(p.P());
        if (!f.erster_text) {
            // Nothing drawn, the library not asked, the font left alone.
            EXPECT_TRUE(p.rec.eintraege().empty());
            EXPECT_TRUE(p.k.koordinaten.aufrufe.empty());
            EXPECT_EQ(p.drucker->FontSize(), 17);
            continue;
        }
        const auto texte = p.texte();
        ASSERT_FALSE(texte.empty());
        EXPECT_EQ(texte[0].text, QString::fromUtf8(f.erster_text));
        EXPECT_NEAR(texte[0].benutzer[0].x(), 30, 1e-3);
        EXPECT_EQ(texte[0].farbe, f.farbe);
        for (const auto& l : p.linien())
            EXPECT_EQ(l.stift.farbe, f.farbe);
        // Slot 1 only, defined with the data's codes.
        ASSERT_FALSE(p.k.koordinaten.aufrufe.empty());
        EXPECT_EQ(p.k.koordinaten.aufrufe[0], "DEFSYSTEM 1 1 1");
        for (const std::string& a : p.k.koordinaten.aufrufe)
            EXPECT_EQ(a.substr(a.find(' ') + 1, 2), "1 ") << a;
    }
}

TEST(Plotte_Blattschnitt, LegendenblockUnterbrichtLinienUndUnterdrueckt)
{
    Blattschnittprobe p(1, 1);
    p.Legende(60, 0, 100, 30);
    Plotte_Blattschnitt(p.P());
    // Lines are cut exactly at the block's edges; pieces inside it vanish.
    Linien_sind(p.linien(), {
                                {0, 20, 30, 20},   {0, 80, 30, 80},    {0, 140, 30, 140},
                                {30, 0, 30, 20},   {30, 20, 30, 80},   {30, 20, 60, 20},  {30, 80, 30, 140},
                                {30, 80, 70, 80},  {30, 140, 30, 150}, {30, 140, 70, 140},
                                {70, 30, 70, 80},  {70, 80, 70, 140},  {70, 80, 100, 80}, {70, 140, 70, 150},
                                {70, 140, 100, 140},
                            });
    // The cells whose south side touches the block lose their labels, even
    // " 5908" whose box would be clear of it.
    QStringList texte;
    for (const auto& t : p.texte())
        texte << t.text;
    EXPECT_EQ(texte, QStringList({" 5808", " 5708", " 5809", " 5709"}));
}

TEST(Plotte_Blattschnitt, BeschriftungenDieNichtPassenOderVerschobenSind)
{
    Blattschnittprobe p(1, 1);
    // A moved label prints at its stored position; one moved off the sheet is dropped.
    p.k.core.teil.numbezoffsets.anfuegen(Numbezoffset{"5908", Blattschnittprobe::Rmin + 5, Blattschnittprobe::Hmin + 50});
    p.k.core.teil.numbezoffsets.anfuegen(Numbezoffset{"5809", Blattschnittprobe::Rmin + 500, Blattschnittprobe::Hmin});
    // Big enough that the top row's boxes reach past the north edge.
    p.zustand.Druckschrift_Nubez = 36;
    Plotte_Blattschnitt(p.P());
    const double h = p.h(" 5808");
    ASSERT_GT(h, 10.0);
    ASSERT_LT(30 + p.w(" 5808"), 100.0);
    const auto texte = p.texte();
    QStringList namen;
    for (const auto& t : texte)
        namen << t.text;
    // " 5709" and " 5708" stick out at the top; " 5809" went to another sheet;
    // " 5909" fits only when narrower than 30 m.
    QStringList soll{" 5908", " 5808"};
    if (70 + p.w(" 5909") <= 100)
        soll << " 5909";
    EXPECT_EQ(namen, soll);
    ASSERT_GE(texte.size(), 2u);
    EXPECT_NEAR(texte[0].benutzer[0].x(), 5, 1e-3);
    EXPECT_NEAR(texte[0].benutzer[0].y(), 50 + h, 1e-3);
    EXPECT_NEAR(texte[1].benutzer[0].x(), 30, 1e-3);
}

TEST(Plotte_Blattschnitt, NurAmRandDerBlatteinteilung)
{
    Blattschnittprobe p(1, 2);
    Plotte_Blattschnitt(p.P());
    Linien_sind(p.linien(), kTK25_Linien);
    const auto texte = p.texte();
    const double w = p.w("08"), h2 = p.h("59"), w59 = p.w("59"), w58 = p.w("58");
    struct Soll {
        const char* text;
        double x, y;  // lower-left corner of the box, user metres
    };
    // West edge: the row parts between the parallels that cross it; the column
    // part 08 between the meridians 7°00' and 7°10' at the bottom and at the top;
    // east edge: the row parts again. 7°10'..7°20' (col 43) has its next meridian
    // beyond the division, the row 50°12'.. its next parallel: both unlabelled.
    // Cell (500, 41) crosses the west edge with its south side and prints its row part only.
    const Soll soll[] = {
        {"59", 0, 50 - h2 / 2},        {"58", 0, 110 - h2 / 2},          {"08", 50 - w / 2, 0},
        {"08", 50 - w / 2, 150 - h2},  {"59", 100 - w59, 50 - h2 / 2},   {"58", 100 - w58, 110 - h2 / 2},
    };
    ASSERT_EQ(texte.size(), std::size(soll));
    for (std::size_t n = 0; n < std::size(soll); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(texte[n].text, QString::fromUtf8(soll[n].text));
        EXPECT_NEAR(texte[n].benutzer[0].x(), soll[n].x, 1e-3);
        EXPECT_NEAR(texte[n].benutzer[0].y(), soll[n].y + h2, 1e-3);
    }
}

TEST(Plotte_Blattschnitt, NurAmRandNurAufDenAeusserenBlaettern)
{
    // A division of 3 x 1 sheets of which this is the middle one: no edge of the
    // division crosses it east or west, so only column parts remain, at the bottom
    // and the top, now for every meridian whose eastern neighbour lies inside the
    // division (6°50'..7°00' centred at x = 10, then 50, then 90).
    Blattschnittprobe p(1, 2);
    auto& pb = p.k.core.netz.plotblock;
    pb.Plotternull_R = Blattschnittprobe::Rmin - 100;
    pb.Blaetter_Rechts = 3;
    Plotte_Blattschnitt(p.P());
    QStringList namen;
    for (const auto& t : p.texte())
        namen << t.text;
    EXPECT_EQ(namen, QStringList({"07", "07", "08", "08", "09", "09"}));
    const auto texte = p.texte();
    ASSERT_EQ(texte.size(), 6u);
    EXPECT_NEAR(texte[4].benutzer[0].x(), 90 - p.w("09") / 2, 1e-3);
    // Automatic counts are derived again and stored, at least 1.
    pb.Blatt_Auto = true;
    p.k.core.layout.ausdehnung.Rmax = pb.Plotternull_R - 5;
    p.k.core.layout.ausdehnung.Hmax = pb.Plotternull_H + 200;
    Plotte_Blattschnitt(p.P());
    EXPECT_EQ(pb.Blaetter_Rechts, 1);
    EXPECT_EQ(pb.Blaetter_Hoch, 2);
}

// --- kilometre squares ---------------------------------------------------------------------------

// Both slots a closed form with 10^5 m per degree; slot 2 (the strip of the
// squares) lies 250 m east of slot 1, so the kilometre lines fall 250 m west of
// the data's round kilometres. GKGGEG reports code 5 outside the zone's band.
void Kilometerbibliothek(fakes::FakeCoordLib& lib)
{
    lib.gkggeg = [](std::int32_t s, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t,
                    std::int32_t& f) {
        const double versatz = s == 2 ? 250 : 0;
        L = (R - versatz - zone * 1e6) / 1e5;
        B = H / 1e5;
        f = std::abs(R) > zone * 1e6 && std::abs(R) < (zone + 1) * 1e6 ? 0 : 5;
    };
    lib.geggko = [](std::int32_t s, double B, double L, std::int32_t& zone, double& R, double& H, std::int32_t,
                    std::int32_t& f) {
        const double versatz = s == 2 ? 250 : 0;
        R = zone * 1e6 + L * 1e5 + versatz;
        H = B * 1e5;
        f = 0;
    };
}

// A 1:10000 sheet 1000 m x 1500 m from (3 456 100, 5 432 200): the strip window
// is 3 456 350 .. 3 457 350 by 5 432 200 .. 5 433 700, squares 3456..3457 by
// 5432..5433; the line east = 3457 km is at x = 650, north = 5433 km at y = 800.
struct Quadratprobe : Probe {
    double Rmin, Hmin;
    explicit Quadratprobe(std::int32_t Gitterart, std::int32_t Gitterbezeichnung, double R = 3456100,
                          double H = 5432200)
        : Probe(10000), Rmin(R), Hmin(H)
    {
        Kilometerbibliothek(k.koordinaten);
        o().Gitterart = Gitterart;
        o().Gitterbezeichnung = Gitterbezeichnung;
        o().Bezugssystem = 1;
        o().Bezug_Ellipsoid = 4;
        o().Bezug_Abbildung = 2;
        o().Meridianstreifen = kZone;
        k.core.geo.Min_Rechtswert = kZ + 400000;
        zustand.blatt = Blattfenster{Rmin, Hmin, Rmin + 1000, Hmin + 1500};
        zustand.Druckschrift_Nubez = 8;
        e().faktorStrich = 2;
        auto& pb = k.core.netz.plotblock;
        pb.Plotternull_R = Rmin;
        pb.Plotternull_H = Hmin;
        pb.Blatt_Auto = false;
        pb.Blaetter_Rechts = 1;
        pb.Blaetter_Hoch = 1;
        k.core.layout.seite.Blattbreite = 0.100;
        k.core.layout.seite.Blatthoehe = 0.150;
        k.core.layout.legende = Legendenblock{};
    }
};

TEST(Plotte_Kilometerquadrate, LinienUndNummernAlle)
{
    struct Fall {
        std::int32_t Gitterart;
        const char* text;
    };
    for (const Fall f : {Fall{2, "34575433 "}, Fall{3, "34545733 "}}) {
        SCOPED_TRACE(f.Gitterart);
        Quadratprobe p(f.Gitterart, 1);
        Plotte_Kilometerquadrate(p.P());
        Linien_sind(p.linien(), {{0, 800, 650, 800}, {650, 0, 650, 800}, {650, 800, 650, 1500}, {650, 800, 1000, 800}});
        for (const auto& l : p.linien()) {
            EXPECT_EQ(l.stift.breite, 2);
            EXPECT_EQ(l.stift.farbe, p.e().nubcolor);
        }
        // Only square 3457/5433 has its south-west node on the sheet.
        const auto texte = p.texte();
        ASSERT_EQ(texte.size(), 1u);
        EXPECT_EQ(texte[0].text, QString::fromUtf8(f.text));
        const double h = -p.drucker->TextHeight(QString::fromUtf8(f.text));
        EXPECT_NEAR(texte[0].benutzer[0].x(), 650, 1e-2);
        EXPECT_NEAR(texte[0].benutzer[0].y(), 800 + h, 1e-2);
        // Both slots defined on every call: the data's system, then Bessel/Gauss-Krueger.
        const auto& a = p.k.koordinaten.aufrufe;
        ASSERT_GE(a.size(), 2u);
        EXPECT_EQ(a[0], "DEFSYSTEM 1 4 2");
        EXPECT_EQ(a[1], "DEFSYSTEM 2 1 1");
    }
}

TEST(Plotte_Kilometerquadrate, DieUntereLinkeEckeEntscheidet)
{
    struct Fall {
        double Rmin;
        std::int32_t Bezugssystem;
        bool gitter;
    };
    const Fall faelle[] = {
        {3999500, 1, true},    // east edge beyond the zone's band: the grid stays
        {4000100, 1, false},   // lower-left corner outside the band
        {3456100, 0, false},   // local system
        {3456100, -99, false}, // not determined
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.Rmin << "/" << f.Bezugssystem);
        Quadratprobe p(2, 1, f.Rmin);
        p.o().Bezugssystem = f.Bezugssystem;
        p.drucker->FontSize(17);
        Plotte_Kilometerquadrate(p.P());
        EXPECT_EQ(!p.linien().empty(), f.gitter);
        if (!f.gitter) {
            EXPECT_EQ(p.drucker->FontSize(), 17);
        }
    }
}

TEST(Plotte_Kilometerquadrate, NummernNurImBereichUndAmRand)
{
    // East number 10 000 and more (a strip of 10): lines, but no label.
    {
        Quadratprobe p(2, 1, 10456100, 5432200);
        p.o().Meridianstreifen = 10;
        p.k.core.geo.Min_Rechtswert = 10.4e6;
        Plotte_Kilometerquadrate(p.P());
        EXPECT_EQ(p.linien().size(), 4u);
        EXPECT_TRUE(p.texte().empty());
    }
    // "nur am Rand" on a division of this sheet: square 3456's west side lies
    // west of the division, so the east number 3457 has no neighbour line inside
    // it and stays unlabelled; the north number 5433 crosses both side edges but
    // its next line (5434 km) lies beyond the top. Nothing is printed. With a
    // division two sheets high, 5433 gets its labels on both side edges.
    {
        Quadratprobe p(3, 2);
        Plotte_Kilometerquadrate(p.P());
        EXPECT_TRUE(p.texte().empty());
        p.rec.leeren();
        p.k.core.netz.plotblock.Blaetter_Hoch = 2;
        Plotte_Kilometerquadrate(p.P());
        const auto texte = p.texte();
        ASSERT_EQ(texte.size(), 2u);
        const double h = -p.drucker->TextHeight(QStringLiteral("5433"));
        const double w = p.drucker->TextWidth(QStringLiteral("5433"));
        // Centred between 5433 km (y 800) and 5434 km (y 1800) on the west edge, then the east edge.
        EXPECT_EQ(texte[0].text, QStringLiteral("5433"));
        EXPECT_NEAR(texte[0].benutzer[0].x(), 0, 1e-2);
        EXPECT_NEAR(texte[0].benutzer[0].y(), 1300 - h / 2 + h, 1e-2);
        EXPECT_EQ(texte[1].text, QStringLiteral("5433"));
        EXPECT_NEAR(texte[1].benutzer[0].x(), 1000 - w, 1e-2);
    }
}

} // namespace
