// The print job on a 3 x 2 sheet division: each sheet walks only the rows of a layer
// whose box reaches it, and every page carries the same primitives, in the same order,
// as when each sheet walks every row of every layer. One table: each element layer with
// each way of crossing a sheet edge.
#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "druckprobe.h"
#include "../../plot/src/blattzuordnung.h"
#include "kalmor/linien.h"
#include "kalmor/plotmassstab.h"

namespace {

using namespace druckprobe;

constexpr double kR0 = 3500000, kH0 = 5700000;  // plotter origin
constexpr double kMassstab = 1000;               // 1 mm on paper is 1 world metre

// Where an element stands: its anchor A, a unit direction (dR, dH) and a length L
// (world metres); the layer builds its rows from them.
struct Lage {
    double R, H, dR, dH, L;
};

// The sheet edges of the division once the job's page geometry is known.
struct Kanten {
    double B, Hh;  // sheet width and height, world metres
    double Ost() const { return kR0 + B; }       // between columns 1 and 2
    double Nord() const { return kH0 + Hh; }     // between rows 1 and 2
    double Mitte() const { return kH0 + 1.5 * Hh; }  // middle of row 2
};

constexpr double kDiagonale = 0.7071067811865476;  // north-east, unit length

struct Kreuzung {
    const char* name;
    std::function<Lage(const Kanten&)> lage;
};

// Ways of crossing: over the edge between two columns, over the corner of four sheets,
// beside an edge (only the element's size reaches over it), and through three columns
// just above the edge between the rows.
const std::vector<Kreuzung> kKreuzungen = {
    {"across a side edge", [](const Kanten& k) { return Lage{k.Ost() - 2, k.Mitte(), 0.98, 0.2, 6}; }},
    {"across a corner", [](const Kanten& k) { return Lage{k.Ost() - 2, k.Nord() - 2, kDiagonale, kDiagonale, 6}; }},
    {"beside an edge", [](const Kanten& k) { return Lage{k.Ost() + 0.3, k.Mitte(), 0, 1, 6}; }},
    {"through three sheets", [](const Kanten& k) { return Lage{kR0 + 0.5 * k.B, k.Nord() + 5, 0.995, 0.1, 2.2 * k.B}; }},
};

Linie& Neue_Linie(Core& c, double R1, double H1, double R2, double H2)
{
    Linie l;
    l.Linie_Schluessel = Linienschluessel(R1, H1, R2, H2);
    return c.linien.linien[c.linien.linien.anfuegen(l)];
}

Punkt& Neuer_Punkt(Core& c, double R, double H)
{
    Punkt q;
    q.Punkt_R = R, q.Punkt_H = H;
    return c.teil.punkte[c.teil.punkte.anfuegen(q)];
}

// World metres per centimetre of a result at Vektormassstab 0.5 and 1:1000.
constexpr double kJeZentimeter = 0.5 * kMassstab / 100;

// A change record at A and two later epochs: its tips walk from A along the direction
// and then turn, so that the chain crosses the edge between two of its epochs.
void Epochenkette(Core& c, const Lage& a, std::int32_t lage, std::int32_t hoehe, const char* name)
{
    const double schritte[3][2] = {{0.3, 0.1}, {0.7, -0.1}, {1.0, 0.3}};
    for (int n = 0; n < 3; ++n) {
        Punkt& q = Neuer_Punkt(c, a.R, a.H);
        q.Punkt_Lagezustand = lage, q.Punkt_Hoehenzustand = hoehe, q.Punkt_Epoche = n;
        const double s = schritte[n][0] * a.L, t = schritte[n][1] * a.L;
        q.Punkt_Wert1 = (s * a.dR - t * a.dH) / kJeZentimeter;
        q.Punkt_Wert2 = (s * a.dH + t * a.dR) / kJeZentimeter;
        q.Punkt_Wert3 = (s * a.dH + t) / kJeZentimeter;
        q.Punkt_Bezeichnung = name + std::to_string(n);
    }
}

struct Ebenenfall {
    const char* name;
    std::function<void(Core&, const Lage&)> aufbau;
};

// The element layers, each with its display switches and a few rows at the anchor.
const std::vector<Ebenenfall> kEbenen = {
    {"plan lines in halves, end dots",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Beobachtungsart = 1, c.teil.objektauswahl.Mit_Punktsignaturen = 0;
         Linie& l = Neue_Linie(c, a.R, a.H, a.R + a.L * a.dR, a.H + a.L * a.dH);
         l.Linie_Strecke = 1, l.Linie_Richtung_Hin = 1;
         Linie& m = Neue_Linie(c, a.R + a.L * a.dR, a.H + a.L * a.dH, a.R - a.dH, a.H + a.dR);
         m.Linie_Strecke = 2, m.Linie_Richtung_Rueck = 1;
     }},
    {"height lines in halves, signature radii",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Beobachtungsart = 2, c.teil.objektauswahl.Mit_Punktsignaturen = 1;
         Linie& l = Neue_Linie(c, a.R, a.H, a.R + a.L * a.dR, a.H + a.L * a.dH);
         l.Linie_Strecke = 1, l.Linie_Richtung_Hin = 1, l.Linie_Richtung_Rueck = 1;
     }},
    {"test-coloured lines in thirds",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Beobachtungsart = 1, c.teil.objektauswahl.Mit_Test_Beobachtungen = true;
         c.teil.objektauswahl.Mit_Punktsignaturen = 0;
         Linie& l = Neue_Linie(c, a.R, a.H, a.R + a.L * a.dR, a.H + a.L * a.dH);
         l.Linie_Richtung_Hin = 1, l.Linie_EV_Hin = 50, l.Linie_Strecke = 1, l.Linie_EV_Strecke = 5;
         l.Linie_Richtung_Rueck = -1;
     }},
    {"orientation direction and its target",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Beobachtungsart = 1, c.teil.objektauswahl.Mit_Punktsignaturen = 0;
         // Stubs of 35 m in a row along the direction, from 30 m before the anchor on.
         for (double t = -30; t <= a.L - 30; t += 30) {
             const double R = a.R + t * a.dR, H = a.H + t * a.dH;
             Linie& l = Neue_Linie(c, R, H, R + 900 * a.dR, H + 900 * a.dH);
             l.Linie_Strecke = 10, l.Linie_Fernziel = t < 0 ? "Turm" : "Kirche";
         }
         Linie& m = Neue_Linie(c, a.R, a.H, a.R - 900 * a.dR, a.H - 900 * a.dH);
         m.Linie_Strecke = 10, m.Linie_Fernziel = "Mast";
     }},
    {"point signatures",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Mit_Punktsignaturen = 1;
         Neuer_Punkt(c, a.R, a.H).Punkt_Kennung = 1;
         Punkt& q = Neuer_Punkt(c, a.R + a.L * a.dR, a.H + a.L * a.dH);
         q.Punkt_Kennung = -1, q.Punkt_Signatur1 = 3;
         c.teil.Anzahl_Signaturpunkte = c.teil.punkte.Anzahl();
     }},
    {"point labels, own offsets, end dots",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Mit_Punktbezeichnungen = 1, c.teil.objektauswahl.Mit_Punktsignaturen = 0;
         Neuer_Punkt(c, a.R, a.H).Punkt_Bezeichnung = "3254001230";
         Punkt& q = Neuer_Punkt(c, a.R - 3, a.H + 0.5);
         q.Punkt_Bezeichnung = "Nord 7", q.Punkt_Offset_Rechts = 250, q.Punkt_Offset_Hoch = -120;
         Punkt& r = Neuer_Punkt(c, a.R + a.L * a.dR, a.H + a.L * a.dH);
         r.Punkt_Bezeichnung = "12", r.Punkt_Offset_Rechts = -200, r.Punkt_Offset_Hoch = 150;
         c.teil.Anzahl_Signaturpunkte = c.teil.punkte.Anzahl();
     }},
    {"position changes with epoch chain and epoch labels",
     [](Core& c, const Lage& a) {
         auto& o = c.teil.objektauswahl;
         o.Lageart = 1, o.Mit_Epochenbezeichnungen = true, o.Mit_Punktsignaturen = 0;
         Epochenkette(c, a, 1, 0, "E");
         Epochenkette(c, Lage{a.R + 1, a.H - 1, a.dR, a.dH, a.L}, -1, 0, "F");
     }},
    {"height changes with epoch chain",
     [](Core& c, const Lage& a) {
         auto& o = c.teil.objektauswahl;
         o.Hoehenart = 1, o.Mit_Epochenbezeichnungen = true, o.Mit_Punktsignaturen = 0;
         Epochenkette(c, a, 0, 4, "H");
     }},
    {"position residuals in test pens",
     [](Core& c, const Lage& a) {
         auto& o = c.teil.objektauswahl;
         o.Lageart = 2, o.Mit_Test_Restklaffen = true, o.Mit_Punktsignaturen = 0;
         for (std::int32_t z : {2, -2}) {
             Punkt& q = Neuer_Punkt(c, a.R + (z < 0 ? 1 : 0), a.H);
             q.Punkt_Lagezustand = z;
             q.Punkt_Wert1 = a.L * a.dR / kJeZentimeter, q.Punkt_Wert2 = a.L * a.dH / kJeZentimeter;
             q.Punkt_EV1 = 40, q.Punkt_EV2 = 2;
         }
     }},
    {"height residuals in test pens",
     [](Core& c, const Lage& a) {
         auto& o = c.teil.objektauswahl;
         o.Hoehenart = 2, o.Mit_Test_Restklaffen = true, o.Mit_Punktsignaturen = 0;
         for (std::int32_t z : {5, -5}) {
             Punkt& q = Neuer_Punkt(c, a.R + a.L * a.dR * (z < 0 ? 1 : 0.2), a.H);
             q.Punkt_Hoehenzustand = z, q.Punkt_Wert3 = a.L / kJeZentimeter, q.Punkt_EV1 = 7;
         }
     }},
    {"error ellipses",
     [](Core& c, const Lage& a) {
         c.teil.objektauswahl.Lageart = 3, c.teil.objektauswahl.Mit_Punktsignaturen = 0;
         Punkt& q = Neuer_Punkt(c, a.R + 0.5 * a.L * a.dR, a.H + 0.5 * a.L * a.dH);
         q.Punkt_Lagezustand = -3, q.Punkt_Wert1 = 0.6 * a.L / kJeZentimeter;
         q.Punkt_Wert2 = 0.2 * a.L / kJeZentimeter, q.Punkt_Wert3 = 30;
     }},
};

// One recorded primitive as a line of text: page, kind, where, pen, fill, text.
QString Zeile(const platform::Eintrag& e)
{
    QString s;
    QTextStream t(&s);
    t.setRealNumberPrecision(10);
    t << e.seite << ' ' << static_cast<int>(e.art);
    for (const QPointF& p : e.geraet)
        t << " (" << p.x() << ' ' << p.y() << ')';
    t << " r " << e.radius_geraet << " stift " << e.stift.breite << ' ' << e.stift.stil << ' ' << e.stift.farbe
      << " fuellung " << e.fuellung.stil << ' ' << e.fuellung.farbe << " text '" << e.text << "' "
      << e.schriftname << ' ' << e.schriftpixel << ' ' << e.winkel_grad << ' ' << e.ausrichtung << ' ' << e.farbe;
    return s;
}

// The whole job recorded, one line per primitive; `einordnen` false: every sheet walks
// every row. `ohne_elemente`: the frames alone.
std::vector<QString> Drucke(const Ebenenfall& ebene, const Kreuzung& kreuzung, bool einordnen,
                            bool ohne_elemente = false)
{
    Druckprobe d;
    Core& core = d.c();
    Plotblock& pb = core.netz.plotblock;
    pb.Grundrissfaktor = 1.0 / kMassstab;
    pb.Ausrichtung = 1;
    pb.Heftrand = 0;
    pb.Blatt_Auto = false;
    pb.Blaetter_Rechts = 3;
    pb.Blaetter_Hoch = 2;
    pb.Legendenposition = 0;
    pb.Plotternull_R = kR0;
    pb.Plotternull_H = kH0;
    core.teil.objektauswahl.Gitterart = 0;
    core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 0;
    core.teil.objektauswahl.Beobachtungsart = 0;
    Bestimme_Blattgroesse(core);
    const Kanten k{core.layout.seite.Blattbreite * kMassstab, core.layout.seite.Blatthoehe * kMassstab};
    if (!ohne_elemente)
        ebene.aufbau(core, kreuzung.lage(k));

    d.papier().Zeilen_einordnen = einordnen;
    std::int16_t Abbruch = 0;
    Plotte_Netzteil(*d.auftrag, Abbruch);
    d.drucker->EndDoc();
    EXPECT_EQ(Abbruch, 0);
    EXPECT_EQ(pb.Blaetter_Rechts * pb.Blaetter_Hoch, 6);
    std::vector<QString> zeilen;
    for (const platform::Eintrag& e : d.rec.eintraege())
        zeilen.push_back(Zeile(e));
    return zeilen;
}

// The pages on which a job draws more than the frames.
std::vector<int> Seiten_mit_Elementen(const std::vector<QString>& job, const std::vector<QString>& rahmen)
{
    std::vector<int> seiten;
    for (int s = 1; s <= 6; ++s) {
        const QString vorn = QString::number(s) + QLatin1Char(' ');
        auto zahl = [&](const std::vector<QString>& z) {
            return std::count_if(z.begin(), z.end(), [&](const QString& l) { return l.startsWith(vorn); });
        };
        if (zahl(job) != zahl(rahmen))
            seiten.push_back(s);
    }
    return seiten;
}

// The first primitive where two jobs differ (the line "page kind ..." of each).
::testing::AssertionResult Gleich(const std::vector<QString>& a, const std::vector<QString>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "primitive " << i << ":\n  " << a[i].toStdString() << "\n  "
                                                 << b[i].toStdString();
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " primitives against " << b.size();
    return ::testing::AssertionSuccess();
}

TEST(Plotte_Netzteil, JedesBlattDruecktDasselbeWieMitAllenZeilen)
{
    const std::vector<QString> rahmen = Drucke(kEbenen.front(), kKreuzungen.front(), true, true);
    for (const Ebenenfall& ebene : kEbenen) {
        for (const Kreuzung& kreuzung : kKreuzungen) {
            SCOPED_TRACE(std::string(ebene.name) + ", " + kreuzung.name);
            const std::vector<QString> eingeordnet = Drucke(ebene, kreuzung, true);
            const std::vector<QString> alle = Drucke(ebene, kreuzung, false);
            // Not vacuous: the elements reach at least two pages.
            EXPECT_GE(Seiten_mit_Elementen(alle, rahmen).size(), 2u);
            EXPECT_TRUE(Gleich(eingeordnet, alle));
        }
    }
}

TEST(Blattverteilung, JedesBlattWandertNurSeineZeilen)
{
    using kalmor::plot::Blattraster;
    using kalmor::plot::Blattverteilung;
    using kalmor::plot::Zeilenbox;
    // Six sheets of 100 m, three across and two up; each row with the sheets its box
    // reaches, so that a distribution that handed every sheet every row fails.
    const Blattraster raster{0, 0, 100, 100, 3, 2};
    const struct {
        std::optional<Zeilenbox> box;
        std::vector<std::pair<int, int>> blaetter;
    } zeilen[] = {
        {Zeilenbox::um(50, 50, 5), {{1, 1}}},
        {Zeilenbox::um(200, 50, 5), {{2, 1}, {3, 1}}},           // across an edge
        {Zeilenbox::um(100, 100, 5), {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},  // on a corner
        {Zeilenbox::um(250, 150, 5), {{3, 2}}},
        {std::nullopt, {}},                                       // draws nothing
        {Zeilenbox::um(5000, 5000, 5), {}},                       // off the division
        {Zeilenbox{NAN, NAN, NAN, NAN}, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},  // not finite
    };
    Blattverteilung v(raster, std::size(zeilen), [&](std::size_t i) { return zeilen[i - 1].box; });
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            std::vector<std::uint32_t> erwartet;
            for (std::size_t z = 0; z < std::size(zeilen); ++z) {
                for (const auto& [bi, bj] : zeilen[z].blaetter)
                    if (bi == i && bj == j)
                        erwartet.push_back(static_cast<std::uint32_t>(z + 1));
            }
            const auto wandert = v.Zeilen(i, j);
            EXPECT_EQ(std::vector<std::uint32_t>(wandert.begin(), wandert.end()), erwartet)
                << "sheet " << i << ", " << j;
        }
    }
}

// A box over more sheets than a line can cross (a long diagonal's) is walked by
// every sheet, as one over all of them, rather than kept once for each sheet it
// covers; the others keep to their sheets.
TEST(Blattverteilung, EineWeiteBoxWandernAlleBlaetter)
{
    using kalmor::plot::Blattraster;
    using kalmor::plot::Blattverteilung;
    using kalmor::plot::Zeilenbox;
    const Blattraster raster{0, 0, 100, 100, 10, 10};
    const Zeilenbox boxen[] = {
        Zeilenbox{50, 50, 750, 750},  // 8 x 8 sheets: more than 10 + 10
        Zeilenbox{50, 50, 950, 50},   // one row of 10 sheets
        Zeilenbox::um(450, 450, 5),   // one sheet
    };
    Blattverteilung v(raster, std::size(boxen), [&](std::size_t i) { return std::optional(boxen[i - 1]); });
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            std::vector<std::uint32_t> erwartet{1};
            if (j == 1) erwartet.push_back(2);
            if (i == 5 && j == 5) erwartet.push_back(3);
            const auto wandert = v.Zeilen(i, j);
            EXPECT_EQ(std::vector<std::uint32_t>(wandert.begin(), wandert.end()), erwartet)
                << "sheet " << i << ", " << j;
        }
    }
}

} // namespace
