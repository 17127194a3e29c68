// The sheet frame on paper, recorded in page millimetres on the virtual PDF
// printer: corner marks, the designation and the sheet label in the bottom
// strip, the legend block on the one sheet of the legend corner, and the
// printer failure that ends the job. Then the sheet designation against the
// numbering rules worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "druckprobe.h"
#include "kalmor/legendentexte.h"
#include "kalmor/plotmassstab.h"

namespace {

using namespace druckprobe;
using platform::Eintrag;
using platform::Grundart;

// Expected positions come from metre values scaled by 1000, while the recorded ones have passed
// through the printer's coordinate conversion, so exact equality would be too strict.
constexpr double kToleranz = 0.01;  // mm

// Each axis is compared on its own, so the accepted zone is a square of 0.01 mm either way, not a
// circle.
bool Nah(QPointF p, double x, double y) { return std::abs(p.x() - x) <= kToleranz && std::abs(p.y() - y) <= kToleranz; }

// Shared setup for the frame tests: one virtual printer with a 1:1000 layout, four title lines and
// the legend at position 1. The tests change single settings and draw again through Zeichne.
struct Rahmen : ::testing::Test {
    Druckprobe d;
    // Left, top, right and bottom edge of the usable area, then the lower edge of the page, all in
    // page millimetres with y growing downwards.
    double L = 0, T = 0, R = 0, B = 0, P = 0;

    void SetUp() override
    {
        Core& core = d.c();
        Plotblock& pb = core.netz.plotblock;
        pb.Grundrissfaktor = 1.0 / 1000;
        pb.Ausrichtung = 1;
        pb.Heftrand = 3;
        pb.Legendenposition = 1;
        // Grid kind 0 yields an empty sheet designation, so the text counts in the tests below
        // need not allow for one.
        core.teil.objektauswahl.Gitterart = 0;
        core.einstellungen.faktorStrich = 3;
        Titel(1, "Netz Nord", 5);
        Titel(2, "", 4);
        Titel(3, "", 3);
        Titel(4, "Grundriss 1:1000", 2.5F);
        // This fills layout.seite, which is read right below; the edges would be meaningless if
        // they were taken first. The layout is in metres, hence the factor 1000.
        Bestimme_Blattgroesse(core);
        const Seitengeometrie& s = core.layout.seite;
        L = s.Rand_links * 1000;
        T = s.Rand_oben * 1000;
        R = (s.Blattbreite + s.Rand_links) * 1000;
        B = (s.Blatthoehe + s.Rand_oben) * 1000;
        P = (s.Blatthoehe + s.Rand_oben + s.Rand_unten) * 1000;
        // Recorded user coordinates follow the scale mode, so it must be millimetres before a test
        // draws and compares with L, T, R, B and P.
        d.drucker->ScaleMode(platform::vbMillimeters);
    }

    void Titel(int n, const char* text, float groesse)
    {
        Titelzeile& t = d.c().titelzeilen[n];
        t.setTitelText(text);
        t.setTitelSize(groesse);
        t.setTitelFont("Arial");
    }

    // Draws sheet i of nX across and j of nY up and returns the abort flag. The record is emptied
    // first, so a test that draws repeatedly sees the entries of its last call only.
    std::int16_t Zeichne(std::int32_t i, std::int32_t nX, std::int32_t j, std::int32_t nY)
    {
        d.rec.leeren();
        // Starting at 7 means that a returned 0 was really written by Plotte_Blattrahmen and is
        // not just the initial value.
        std::int16_t Abbruch = 7;
        Plotte_Blattrahmen(d.papier(), i, nX, j, nY, Abbruch);
        return Abbruch;
    }

    // Empty strings are dropped and the drawing order is kept; tests that index the result rely on
    // both.
    std::vector<Eintrag> Texte() const
    {
        std::vector<Eintrag> t;
        for (const Eintrag& e : d.rec.nur(Grundart::Text))
            if (!e.text.isEmpty())
                t.push_back(e);
        return t;
    }
};

TEST_F(Rahmen, EckmarkenFuenfMillimeterInDieNutzflaeche)
{
    ASSERT_EQ(Zeichne(1, 1, 1, 1), 0);
    const auto linien = d.rec.nur(Grundart::Linie);
    // At least eight, because the legend frame adds its own lines after the marks. The assertion
    // also protects the indexing below.
    ASSERT_GE(linien.size(), 8u);
    // Corners in drawing order: top left, bottom left, top right, bottom right. Each has its
    // vertical stroke first, and both strokes start at the corner. As y grows downwards, T + 5 and
    // B - 5 both point inwards.
    const double soll[8][4] = {{L, T, L, T + 5}, {L, T, L + 5, T}, {L, B, L, B - 5}, {L, B, L + 5, B},
                               {R, T, R, T + 5}, {R, T, R - 5, T}, {R, B, R, B - 5}, {R, B, R - 5, B}};
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(Nah(linien[n].benutzer[0], soll[n][0], soll[n][1]) && Nah(linien[n].benutzer[1], soll[n][2], soll[n][3]))
            << "mark " << n;
        EXPECT_EQ(linien[n].stift.farbe, RGB(0, 0, 0));
    }
    // The usable area is the sheet window: 5 mm margins of the printer, the
    // strip below 12 mm.
    EXPECT_NEAR(P - B, 12, 0.01);
}

TEST_F(Rahmen, BlattlabelUndLegendeNachPositionUndBlatt)
{
    // The first letter picks the left (L) or right (R) edge and the second the top (O) or bottom
    // (U); Keine means this sheet carries no legend.
    enum Ecke { Keine, LO, LU, RO, RU };
    struct Fall {
        // Rows count from the bottom: with two rows, position 1 at the top left puts the legend on
        // j = 2, while position 2 at the bottom left puts it on j = 1. Positions 0 and 5 give no
        // legend at all.
        std::int32_t pos, i, nX, j, nY;
        Ecke ecke;
    } const faelle[] = {
        {1, 1, 1, 1, 1, LO}, {2, 1, 1, 1, 1, LU}, {3, 1, 1, 1, 1, RO}, {4, 1, 1, 1, 1, RU},
        {1, 1, 3, 1, 1, LO}, {1, 2, 3, 1, 1, Keine}, {1, 3, 3, 1, 1, Keine},
        {1, 1, 2, 1, 2, Keine}, {1, 1, 2, 2, 2, LO},
        {2, 1, 1, 1, 2, LU}, {2, 1, 1, 2, 2, Keine},
        {3, 3, 3, 2, 2, RO}, {3, 3, 3, 1, 2, Keine},
        {4, 3, 3, 1, 2, RU}, {4, 2, 3, 1, 2, Keine},
        {0, 1, 1, 1, 1, Keine}, {5, 1, 1, 1, 1, Keine},
    };
    for (const Fall& f : faelle) {
        d.c().netz.plotblock.Legendenposition = f.pos;
        const std::string fall = "pos " + std::to_string(f.pos) + " sheet " + std::to_string(f.i) + "." +
                                 std::to_string(f.j) + " of " + std::to_string(f.nX) + "." + std::to_string(f.nY);
        ASSERT_EQ(Zeichne(f.i, f.nX, f.j, f.nY), 0) << fall;
        const auto linien = d.rec.nur(Grundart::Linie);
        const auto texte = Texte();

        // Sheet label only in a division of several sheets, at (L, P - 4).
        const bool mehrere = f.nX > 1 || f.nY > 1;
        const QString label = QStringLiteral("Netz Nord, Blatt %1.%2 (%3.%4)").arg(f.i).arg(f.j).arg(f.nX).arg(f.nY);
        const auto it = std::find_if(texte.begin(), texte.end(), [&](const Eintrag& e) { return e.text == label; });
        EXPECT_EQ(it != texte.end(), mehrere) << fall;
        if (it != texte.end()) {
            EXPECT_TRUE(Nah(it->benutzer[0], L, P - 4)) << fall;
            EXPECT_EQ(it->schriftname, QStringLiteral("Times New Roman")) << fall;
        }

        if (f.ecke == Keine) {
            // Only the corner marks remain, and at most the sheet label as text, so a stray part
            // of the legend would show up in either count.
            EXPECT_EQ(linien.size(), 8u) << fall;
            EXPECT_EQ(texte.size(), mehrere ? 1u : 0u) << fall;
            continue;
        }
        // Eight corner marks plus the four sides of the legend frame, which are therefore entries
        // 8 to 11.
        ASSERT_EQ(linien.size(), 12u) << fall;
        double w = 0, h = 0;
        // The expected size comes from the same calculation the program offers, in millimetres;
        // this test checks where the block stands, not how its size is found.
        Berechne_Legendenblock(d.c(), w, h);
        ASSERT_GT(w, 6);
        ASSERT_GT(h, 4);
        // A left block starts at L and a right one ends at R; likewise a top block starts at T and
        // a lower one ends at B.
        const double x0 = (f.ecke == LO || f.ecke == LU) ? L : R - w;
        const double y0 = (f.ecke == LO || f.ecke == RO) ? T : B - h;
        const double x1 = x0 + w, y1 = y0 + h;
        // One closed path from the lower left corner: up the left side, along the top, down the
        // right side and back along the bottom. Direction counts, since start and end points are
        // compared separately.
        const double rahmen[4][4] = {{x0, y1, x0, y0}, {x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}};
        for (int n = 0; n < 4; ++n) {
            const Eintrag& e = linien[8 + n];
            EXPECT_TRUE(Nah(e.benutzer[0], rahmen[n][0], rahmen[n][1]) && Nah(e.benutzer[1], rahmen[n][2], rahmen[n][3]))
                << fall << " side " << n << ": (" << e.benutzer[0].x() << ", " << e.benutzer[0].y() << ")";
        }
        // The frame is faktorStrich device pixels wide, the corner marks one.
        EXPECT_EQ(linien[8].stift.breite, 3) << fall;
        EXPECT_EQ(linien[0].stift.breite, 1) << fall;
        // Title line 1 stands 3 mm right of the frame, 2 mm below its top.
        const auto titel = std::find_if(texte.begin(), texte.end(),
                                        [](const Eintrag& e) { return e.text == QStringLiteral("Netz Nord"); });
        // The search needs the whole text to be equal, so the sheet label, which also begins with
        // "Netz Nord", cannot be taken for the title.
        ASSERT_NE(titel, texte.end()) << fall;
        EXPECT_TRUE(Nah(titel->benutzer[0], x0 + 3, y0 + 2)) << fall;
    }
}

// Each printed title line moves the next one down by 1.68 times its own size. With all four lines
// filled, the sizes 5, 4 and 3 put them at 0, 8.4, 15.12 and 20.16 mm below the first.
TEST_F(Rahmen, TitelzeilenRueckenUmDasNennmassVor)
{
    struct Fall {
        const char* zeile2;
        const char* zeile3;
    } const faelle[] = {{"", ""}, {"Lagenetz", "Inhalt"}, {"Lagenetz", ""}};
    for (const Fall& f : faelle) {
        Titel(2, f.zeile2, 4);
        Titel(3, f.zeile3, 3);
        ASSERT_EQ(Zeichne(1, 1, 1, 1), 0);
        const auto texte = Texte();
        std::vector<std::pair<QString, double>> soll;  // text, advance after it
        soll.emplace_back(QStringLiteral("Netz Nord"), 1.68 * 5);
        if (*f.zeile2)
            soll.emplace_back(QString::fromUtf8(f.zeile2), 1.68 * 4);
        const Text drei = *f.zeile3 ? Text(f.zeile3) : Bilde_Titeltext(d.c(), 3);
        soll.emplace_back(QString::fromStdString(Nach_Utf8(drei)), 1.68 * 3);
        soll.emplace_back(QStringLiteral("Grundriss 1:1000"), 0);
        ASSERT_EQ(texte.size(), soll.size()) << f.zeile2 << "|" << f.zeile3;
        // The walk starts at the recorded position, so the spacing is checked relative to the
        // first line; the absolute start is checked separately just below.
        double Y = texte[0].benutzer[0].y();
        const double X = texte[0].benutzer[0].x();
        EXPECT_NEAR(X, L + 3, kToleranz);
        EXPECT_NEAR(Y, T + 2, kToleranz);
        for (std::size_t n = 0; n < soll.size(); ++n) {
            EXPECT_EQ(texte[n].text, soll[n].first) << n;
            EXPECT_TRUE(Nah(texte[n].benutzer[0], X, Y)) << n << ": y " << texte[n].benutzer[0].y() << " expected " << Y;
            Y += soll[n].second;
        }
    }
}

TEST_F(Rahmen, BezeichnungImUnterenStreifen)
{
    Core& core = d.c();
    core.teil.objektauswahl.Gitterart = 1;
    core.teil.objektauswahl.Bezugssystem = 1;
    core.geo.Min_Rechtswert = 3400000;
    // The stub returns 51° N, 7° E whatever it is asked, which fixes the designation at 4908
    // independently of the sheet's real position.
    d.koordinaten.gkggeg = [](std::int32_t, double, double, std::int32_t&, double& Br, double& La, std::int32_t,
                              std::int32_t& fehler) {
        Br = 51.0;
        La = 7.0;
        fehler = 0;
    };
    // Without a legend, and with a single sheet that gets no label, the designation is the only
    // text left.
    core.netz.plotblock.Legendenposition = 0;
    ASSERT_EQ(Zeichne(1, 1, 1, 1), 0);
    const auto texte = Texte();
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_EQ(texte[0].text, QStringLiteral("4908"));
    // The usable area ends 12 mm above the page edge, so the designation is placed 1 mm below it
    // and 7 mm above the height of the sheet label.
    EXPECT_TRUE(Nah(texte[0].benutzer[0], L, P - 11));
}

TEST_F(Rahmen, DruckerfehlerMeldetUndSetztAbbruch)
{
    // A separate printer is needed because the failure is set at construction; the fixture's own
    // one stays unused here.
    Druckprobe kaputt("Fehler_nach_Seiten=0\n");
    Core& core = kaputt.c();
    core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
    core.netz.plotblock.Ausrichtung = 1;
    core.netz.plotblock.Legendenposition = 1;
    Bestimme_Blattgroesse(core);
    kaputt.drucker->ScaleMode(platform::vbMillimeters);
    // The expected message and its answer are queued before drawing, as the box comes up during
    // the call.
    kaputt.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                     QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                     platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    std::int16_t Abbruch = 0;
    // Sheet 1.2 of 2.2 is the top left one, which would normally carry both the label and the
    // legend for position 1, so their absence shows that drawing stopped.
    Plotte_Blattrahmen(kaputt.papier(), 1, 2, 1, 2, Abbruch);
    EXPECT_EQ(Abbruch, 1);
    EXPECT_EQ(kaputt.rueckfragen.protokoll().size(), 1u);
    EXPECT_TRUE(kaputt.rueckfragen.unbenutzt().empty());
    // Nothing after the failure: neither the sheet label nor the legend.
    EXPECT_TRUE(kaputt.rec.nur(Grundart::Text).empty());
}

// --- the sheet designation --------------------------------------------------------------------

struct Bezeichnungsfall {
    std::int32_t Gitterart;
    double B, L;        // the corner in degrees, as the library returns it
    double Rg, Hg;      // the Gauss-Krueger position of the kilometre squares
    // An empty string means that no designation can be formed.
    const char* soll;
};

TEST(Ermittle_Blattbezeichnung, NummernNachDenBezirksregeln)
{
    // Rows fall by one for each 6' northwards from 59 at 50°, and columns are the 10' cell number
    // less 34: 51° gives 49 and 7° gives cell 42, so 08. Larger sheets take the number of their
    // south-west cell: for kind 5, 51° N, 7° E lies in the cell starting at 50°48', 6°40', hence
    // 5106. Results outside two digits stay empty, such as row 100 at 45°59'. Kilometre squares
    // cut to whole kilometres, 5407999.9 to 5407, and kind 3 interleaves the digit pairs: 3456 and
    // 5432 become 34 54 56 32.
    const Bezeichnungsfall faelle[] = {
        {1, 51.0, 7.0, 0, 0, "4908"},
        {4, 51.0, 7.0, 0, 0, "L 4908"},
        {5, 51.0, 7.0, 0, 0, "C 5106"},
        {4, 51.18, 7.3, 0, 0, "L 4908"},  // elsewhere in the same TK 50 cell
        {1, 46.0, 10.0, 0, 0, "9926"},
        {1, 45.0 + 59.0 / 60, 10.0, 0, 0, ""},
        {1, 56.0, 10.0, 0, 0, ""},
        {1, 50.0, 5.0 + 39.0 / 60, 0, 0, ""},
        {1, 50.0, 22.0 + 19.0 / 60, 0, 0, "5999"},
        {2, 51.0, 7.0, 3456789.2, 5432100.0, "34565432"},
        {3, 51.0, 7.0, 3456789.2, 5432100.0, "34545632"},
        {3, 51.0, 7.0, 3405500.0, 5407999.9, "34540507"},
        {2, 51.0, 7.0, 10000000.0, 5432100.0, ""},
        {2, 51.0, 7.0, 999.0, 5432100.0, ""},
        {0, 51.0, 7.0, 0, 0, ""},
    };
    for (const Bezeichnungsfall& f : faelle) {
        // A new probe for every case keeps the call log empty at the start; the exact call counts
        // below depend on that.
        Druckprobe d;
        Core& core = d.c();
        core.teil.objektauswahl.Gitterart = f.Gitterart;
        core.teil.objektauswahl.Bezugssystem = 1;
        core.teil.objektauswahl.Meridianstreifen = 3;
        core.geo.Min_Rechtswert = 3400000;
        d.zustand.blatt = Blattfenster{3401000, 5650000, 3402000, 5651000};
        // An impossible zone, so the later check for 3 also proves that the library was called.
        std::int32_t zone = -1;
        // The stub checks that the lower left sheet corner is converted and notes the zone as
        // passed in, then returns the corner of the case.
        d.koordinaten.gkggeg = [&](std::int32_t, double R, double H, std::int32_t& z, double& Br, double& La,
                                   std::int32_t, std::int32_t&) {
            EXPECT_EQ(R, 3401000);
            EXPECT_EQ(H, 5650000);
            zone = z;
            Br = f.B;
            La = f.L;
        };
        // The incoming degrees are ignored, so the kilometre position of a case is independent of
        // its B and L.
        d.koordinaten.geggko = [&](std::int32_t, double, double, std::int32_t&, double& R, double& H, std::int32_t,
                                   std::int32_t&) {
            R = f.Rg;
            H = f.Hg;
        };
        EXPECT_EQ(Ermittle_Blattbezeichnung(d.papier()), Text(f.soll)) << f.Gitterart << " " << f.B << " " << f.L;
        if (f.Gitterart != 0) {
            EXPECT_EQ(zone, 3);
            // Slot 1 is the data's system with the zone given; the squares add Bessel strips in slot 2.
            const bool km = f.Gitterart == 2 || f.Gitterart == 3;
            const auto& a = d.koordinaten.aufrufe;
            EXPECT_EQ(std::count(a.begin(), a.end(), std::string("GKGGEG 1 0")), 1);
            EXPECT_EQ(std::count(a.begin(), a.end(), std::string("GEGGKO 2 3")), km ? 1 : 0);
        }
    }
}

TEST(Ermittle_Blattbezeichnung, LokalesSystemOhneBibliothek)
{
    // Both values stand for data without a usable reference system: the result is empty and the
    // call log shows that the library was not touched.
    for (std::int32_t system : {0, -99}) {
        Druckprobe d;
        d.c().teil.objektauswahl.Gitterart = 1;
        d.c().teil.objektauswahl.Bezugssystem = system;
        EXPECT_EQ(Ermittle_Blattbezeichnung(d.papier()), Text());
        EXPECT_TRUE(d.koordinaten.aufrufe.empty());
    }
}

} // namespace
