// The plot view's twins of the map-view layers: sizes that are lengths on paper at
// the plan scale, and the monochrome rules (test pens and vector colours black,
// boundaries grey, widths and styles kept, end dots in their own colour).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "anzeige_probe.h"
#include "kalmor/linien.h"

namespace {

using namespace anzeige_probe;

constexpr platform::Farbwert kSchwarz = platform::RGB(0, 0, 0);

Punkt& Ergebnis(Probe& p, double R, double H, std::int32_t lage, std::int32_t hoehe, int epoche, double w1, double w3)
{
    Punkt& q = p.punkt(R, H);
    q.Punkt_Lagezustand = lage, q.Punkt_Hoehenzustand = hoehe, q.Punkt_Epoche = epoche;
    q.Punkt_Wert1 = w1, q.Punkt_Wert2 = 0, q.Punkt_Wert3 = w3;
    return q;
}

TEST(Plotansicht, VektorenUndEndpunkteInMillimeternAufDemPlan)
{
    // 100 cm at a vector scale of 1:100 is 10 mm on paper, the n-th epoch of a
    // height chain n mm right of its point, the end dot 0.5 mm: in world metres
    // these grow with the plan scale's denominator.
    for (const double M : {500.0, 1000.0, 2000.0}) {
        SCOPED_TRACE(M);
        Probe p;
        Einstellungen& e = p.k.core.einstellungen;
        p.k.core.netz.plotblock.Grundrissfaktor = 1 / M;
        p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
        e.Vektormassstab[1] = 0.01, e.Vektormassstab[4] = 0.01;
        e.vektAdrw[1] = 2, e.vektAdrw[4] = 1;
        e.Endpunktradius_plo = 0.5F;
        const double m = M / 1000;  // world metres per mm on paper
        Ergebnis(p, 1100, 2100, 1, 0, 0, 100, 0);
        Ergebnis(p, 1200, 2100, 0, 4, 0, 0, 100);
        Ergebnis(p, 1200, 2100, 0, 4, 1, 0, 150);
        p.ansicht->Zeige_Vektoren(1);
        p.ansicht->Zeige_Vektoren(4);
        const auto linien = p.nur(Grundart::Linie);
        ASSERT_EQ(linien.size(), 3u);
        EXPECT_TRUE(Linie_ist(linien[0], 100, 100, 100 + 10 * m, 100, 1e-3));
        EXPECT_TRUE(Linie_ist(linien[1], 200, 100, 200, 100 + 10 * m, 1e-3));
        EXPECT_TRUE(Linie_ist(linien[2], 200, 100 + 10 * m, 200 + 1 * m, 100 + 15 * m, 1e-3));
        const auto kreise = p.nur(Grundart::Kreis);
        ASSERT_EQ(kreise.size(), 2u);  // no dot for the continuation
        for (const auto& k : kreise)
            EXPECT_NEAR(k.radius_benutzer, 0.5 * m, 1e-4);
    }
}

TEST(Plotansicht, EinfarbigSchwarzAusserDenEndpunkten)
{
    struct Fall {
        int Farbmodus;
        bool schwarz;
    };
    for (const Fall f : {Fall{2, false}, Fall{1, true}, Fall{0, true}}) {
        SCOPED_TRACE(f.Farbmodus);
        Probe p(false, f.Farbmodus);
        Einstellungen& e = p.k.core.einstellungen;
        p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 0;
        p.zustand.Endpunkt_Farbe = platform::RGB(200, 100, 0);
        e.Vektormassstab[1] = 0.01;
        e.vektAdrw[1] = 3;
        e.vektArgb[1] = platform::RGB(0, 160, 0);
        Ergebnis(p, 1100, 2100, 1, 0, 0, 100, 0);
        p.ansicht->Zeige_Vektoren(1);
        const auto linien = p.nur(Grundart::Linie);
        ASSERT_EQ(linien.size(), 1u);
        EXPECT_EQ(linien[0].stift.farbe, f.schwarz ? kSchwarz : platform::RGB(0, 160, 0));
        EXPECT_EQ(linien[0].stift.breite, 3);
        const auto kreise = p.nur(Grundart::Kreis);
        ASSERT_EQ(kreise.size(), 1u);
        EXPECT_EQ(kreise[0].fuellung.farbe, platform::RGB(200, 100, 0));
        EXPECT_EQ(kreise[0].stift.farbe, platform::RGB(200, 100, 0));

        // A Neupunkt residual is the thin vector in the end-dot pen, in both modes.
        p.rec.leeren();
        e.Vektormassstab[2] = 0.01;
        e.vektNdrw[2] = 1;
        p.zustand.Endpunkt_Strichstaerke = 2;
        Ergebnis(p, 1200, 2100, -2, 0, 0, 100, 0);
        p.ansicht->Zeige_Restklaffungen_Test(2);
        const auto rest = p.nur(Grundart::Linie);
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_TRUE(Linie_ist(rest[0], 200, 100, 210, 100));
        EXPECT_EQ(rest[0].stift.farbe, platform::RGB(200, 100, 0));
        EXPECT_EQ(rest[0].stift.breite, 2);
    }
}

// The observation lines in test colours: in monochrome every third keeps the
// style and width of its class, and only its colour turns black.
TEST(Plotansicht, TestbeobachtungenEinfarbigNurDieFarbeSchwarz)
{
    auto Lauf = [](int Farbmodus) {
        Probe p(false, Farbmodus);
        Objektauswahl& o = p.k.core.teil.objektauswahl;
        o.Mit_Test_Beobachtungen = true;
        o.Testgroesse = 2;
        o.Mit_Punktsignaturen = 0;
        p.zustand.Endpunkt_Farbe = platform::RGB(200, 100, 0);
        Linie l;
        l.Linie_Schluessel = Linienschluessel(1010, 2050, 1100, 2050);
        l.Linie_Klasse_Anfang = 0, l.Linie_Klasse_Ende = 0;
        l.Linie_Strecke = 1;
        l.Linie_NV_Strecke = 0.5;  // class 1
        l.Linie_Richtung_Hin = 11;
        l.Linie_NV_Hin = 5;  // a higher class
        p.k.core.linien.linien.anfuegen(l);
        p.ansicht->Zeige_Lagebeobachtungen_Test();
        return p.rec.eintraege();
    };
    const auto farbig = Lauf(2), einfarbig = Lauf(1);
    ASSERT_EQ(farbig.size(), einfarbig.size());
    std::size_t linien = 0;
    bool farbe_gesehen = false;
    for (std::size_t i = 0; i < farbig.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(farbig[i].art, einfarbig[i].art);
        EXPECT_EQ(farbig[i].benutzer, einfarbig[i].benutzer);
        if (farbig[i].art == Grundart::Linie) {
            ++linien;
            EXPECT_EQ(farbig[i].stift.stil, einfarbig[i].stift.stil);
            EXPECT_EQ(farbig[i].stift.breite, einfarbig[i].stift.breite);
            EXPECT_EQ(einfarbig[i].stift.farbe, kSchwarz);
            farbe_gesehen = farbe_gesehen || farbig[i].stift.farbe != kSchwarz;
        } else if (farbig[i].art == Grundart::Kreis) {
            EXPECT_EQ(einfarbig[i].fuellung.farbe, platform::RGB(200, 100, 0));
        }
    }
    EXPECT_EQ(linien, 3u);
    EXPECT_TRUE(farbe_gesehen);
    // The class widths are screen pixels: the middle third is as wide as class 1.
    Einstellungen e;
    std::size_t mitte = 0;
    for (std::size_t i = 0, n = 0; i < einfarbig.size(); ++i)
        if (einfarbig[i].art == Grundart::Linie && ++n == 2)
            mitte = i;
    EXPECT_EQ(einfarbig[mitte].stift.breite, e.stnvdrw[1]);
}

TEST(Plotansicht, VerwaltungsgrenzenEinfarbigGrau)
{
    struct Fall {
        int Farbmodus;
        Farbe farbe;
    };
    for (const Fall f : {Fall{2, platform::RGB(255, 201, 255)}, Fall{1, platform::RGB(237, 237, 237)}}) {
        SCOPED_TRACE(f.Farbmodus);
        Probe p(false, f.Farbmodus);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("grenzen.dat"));
        {
            QFile d(pfad);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write("@ 1 0 0 LND Land\r\n2      1010.000    2010.000\r\n1      1050.000    2010.000\r\n");
        }
        auto& lib = p.k.koordinaten;
        lib.gkggeg = [](std::int32_t, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t m,
                        std::int32_t& fehler) {
            if (m == -1)
                zone = static_cast<std::int32_t>(R / 1e6);
            L = (R - zone * 1e6) / 1e5, B = H / 1e5, fehler = 0;
        };
        lib.geggko = [](std::int32_t, double B, double L, std::int32_t& zone, double& R, double& H, std::int32_t,
                        std::int32_t& fehler) { R = zone * 1e6 + L * 1e5, H = B * 1e5, fehler = 0; };
        Objektauswahl& o = p.k.core.teil.objektauswahl;
        o.Bezugssystem = 1;
        o.Verwaltungsgrenzen_Ebene = 7;
        p.k.core.geo.Min_Rechtswert = 500;
        p.k.core.einstellungen.Grenzdatei_Pfad = pfad.toStdString();
        p.ansicht->Zeige_Verwaltungsgrenzen();
        const auto linien = p.nur(Grundart::Linie);
        ASSERT_EQ(linien.size(), 1u);
        EXPECT_TRUE(Linie_ist(linien[0], 10, 10, 50, 10));
        EXPECT_EQ(linien[0].stift.farbe, f.farbe);
        EXPECT_EQ(linien[0].stift.breite, p.k.core.einstellungen.grenzdrw[1]);
    }
}

} // namespace
