// A small sheet for the tests of the element layers on paper: a core over fakes, a
// virtual PDF printer (A4 portrait, 300 dpi, 5 mm unprintable margin) with a recorder
// beside it, and one sheet mapped as the print job maps it.
//
// Plan scale 1:1000, so one millimetre on paper is one world metre. The sheet window
// (Blattfenster) is R 1000..1100, H 2000..2150; the page shows 10 mm of margin west
// and north of it. A world position (R, H) is at user (R - 1000, H - 2000).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "aufzeichner.h"
#include "drucker.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/linien.h"
#include "kalmor/plot/plotte.h"
#include "kalmor/plot/plotte_ebenen.h"

namespace plotte_probe {

using namespace kalmor;
using namespace kalmor::plot;
using platform::Grundart;

inline constexpr double kR0 = 1000, kH0 = 2000, kBreite = 100, kHoehe = 150;
inline constexpr double kSeitenrand = 10;  // mm of page west and north of the sheet

struct Probe {
    fakes::Testkern k;
    QTemporaryDir ordner;
    std::unique_ptr<platform::Drucker> drucker;
    platform::Aufzeichner rec;
    Plotzustand zustand;
    std::unique_ptr<Papier> papier;

    explicit Probe(double Massstabszahl = 1000)
    {
        {
            QFile f(ordner.filePath(QStringLiteral("drucker.ini")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Drucker]\nName=PDF Test\nDatei=plot.pdf\nAufloesung=300\nRand=5\nPapier=9\n");
        }
        drucker = std::make_unique<platform::Drucker>(
            platform::Druckerliste::ausKonfiguration(ordner.filePath(QStringLiteral("drucker.ini"))));
        k.core.netz.plotblock.Grundrissfaktor = 1.0 / Massstabszahl;
        k.core.druckerzustand.Farbmodus = 2;
        k.core.teil.objektauswahl.Mit_Punktsignaturen = 1;
        k.core.teil.objektauswahl.Mit_Test_Beobachtungen = false;
        zustand.blatt = Blattfenster{kR0, kH0, kR0 + kBreite * Massstabszahl / 1000, kH0 + kHoehe * Massstabszahl / 1000};
        zustand.Druckschrift_Punktbez = 10;
        Seite(Massstabszahl);
        drucker->Mitschneiden(&rec);
        papier = std::make_unique<Papier>(k.core, *drucker, zustand);
    }

    // The page scale of the job: world metres relative to the sheet origin, y upwards.
    void Seite(double Massstabszahl)
    {
        platform::Drucker& p = *drucker;
        p.ScaleMode(platform::vbMillimeters);
        const double b_mm = p.ScaleWidth(), h_mm = p.ScaleHeight();
        const double m = Massstabszahl / 1000;  // world metres per mm
        const double links = -kSeitenrand * m, oben = (kHoehe + kSeitenrand) * m;
        p.Scale(links, oben, links + b_mm * m, oben - h_mm * m);
    }

    Papier& P() { return *papier; }
    const Einstellungen& e() const { return k.core.einstellungen; }
    Einstellungen& e() { return k.core.einstellungen; }
    Objektauswahl& o() { return k.core.teil.objektauswahl; }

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
        Punkt q;
        q.Punkt_R = R, q.Punkt_H = H;
        const std::size_t i = k.core.teil.punkte.anfuegen(q);
        return k.core.teil.punkte[i];
    }

    std::vector<platform::Eintrag> linien() const { return rec.nur(Grundart::Linie); }
    std::vector<platform::Eintrag> kreise() const { return rec.nur(Grundart::Kreis); }
    std::vector<platform::Eintrag> texte() const { return rec.nur(Grundart::Text); }

    QString pdf() const { return ordner.filePath(QStringLiteral("plot.pdf")); }
};

// A recorded line against expected user coordinates (metres from the sheet origin).
inline ::testing::AssertionResult Linie_ist(const platform::Eintrag& e, double x1, double y1, double x2, double y2,
                                            double tol = 0.01)
{
    auto nah = [tol](QPointF p, double x, double y) { return std::abs(p.x() - x) <= tol && std::abs(p.y() - y) <= tol; };
    if (e.benutzer.size() == 2 && nah(e.benutzer[0], x1, y1) && nah(e.benutzer[1], x2, y2))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line (" << e.benutzer[0].x() << ", " << e.benutzer[0].y() << ")-("
                                         << e.benutzer[1].x() << ", " << e.benutzer[1].y() << "), expected (" << x1
                                         << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
}

// Every recorded line lies within the sheet window (user coordinates), edges included.
inline bool Alle_im_Blatt(const std::vector<platform::Eintrag>& linien, double breite = kBreite,
                          double hoehe = kHoehe)
{
    constexpr double eps = 1e-3;
    for (const auto& l : linien)
        for (const QPointF& p : l.benutzer)
            if (p.x() < -eps || p.x() > breite + eps || p.y() < -eps || p.y() > hoehe + eps)
                return false;
    return true;
}

// Output of a poppler tool, empty when it cannot run.
inline QString Programmausgabe(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace plotte_probe
