// A core whose printer service is the plot library's Druckerdienst over a
// virtual PDF printer of the test's own configuration, so that the print job,
// the core's page geometry and font search and the paper layers all work on
// the same printer object. A recorder is teed beside the printer.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "aufzeichner.h"
#include "drucker.h"
#include "kalmor/core.h"
#include "kalmor/drucker.h"
#include "kalmor/fakes/fake_coord_lib.h"
#include "kalmor/fakes/fake_platform_folders.h"
#include "kalmor/fakes/fake_profile_store.h"
#include "kalmor/fakes/fake_text_measurer.h"
#include "kalmor/fakes/fake_ui_hooks.h"
#include "kalmor/plot/druckerdienst.h"
#include "kalmor/plot/plotte.h"
#include "skriptrueckfragen.h"

namespace druckprobe {

using namespace kalmor;
using namespace kalmor::plot;

struct Druckprobe {
    QTemporaryDir ordner;
    std::unique_ptr<platform::Drucker> drucker;
    std::unique_ptr<Druckerdienst> dienst;
    fakes::FakeUiHooks ui;
    fakes::FakeTextMeasurer textmass;
    fakes::FakeCoordLib koordinaten;
    fakes::FakeProfileStore profile;
    fakes::FakePlatformFolders ordner_fake;
    std::unique_ptr<Core> core;
    platform::Aufzeichner rec;
    platform::SkriptRueckfragen rueckfragen;
    Plotzustand zustand;
    std::unique_ptr<Druckauftrag> auftrag;

    // `zusatz`: further lines of the [Drucker] section (Fehler_nach_Seiten=...).
    explicit Druckprobe(const std::string& zusatz = "")
    {
        const QString ini = ordner.filePath(QStringLiteral("drucker.ini"));
        {
            QFile f(ini);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string text =
                "[Drucker]\nName=PDF Test\nDatei=plot.pdf\nAufloesung=300\nRand=5\nPapier=9\nFarbe=1\n" + zusatz;
            f.write(text.c_str());
        }
        drucker = std::make_unique<platform::Drucker>(platform::Druckerliste::ausKonfiguration(ini));
        dienst = std::make_unique<Druckerdienst>(*drucker);
        core = std::make_unique<Core>(Dienste{ui, *dienst, textmass, koordinaten, profile, ordner_fake});
        Initialisiere_Core(*core);
        Pruefe_Drucker(*core);
        Pruefe_Farbdrucker(*core);
        drucker->Mitschneiden(&rec);
        auftrag = std::make_unique<Druckauftrag>(*core, *drucker, zustand);
        auftrag->papier.rueckfragen = &rueckfragen;
    }

    Core& c() { return *core; }
    Papier& papier() { return auftrag->papier; }
    QString pdf() const { return ordner.filePath(QStringLiteral("plot.pdf")); }
};

// Output of a poppler tool, or "" when it fails.
inline QString Werkzeug(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int Seitenzahl(const QString& pdf)
{
    const QString info = Werkzeug(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& zeile : info.split(QLatin1Char('\n')))
        if (zeile.startsWith(QLatin1String("Pages:")))
            return zeile.mid(6).trimmed().toInt();
    return -1;
}

inline QString Seitentext(const QString& pdf, int seite)
{
    return Werkzeug(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(seite), QStringLiteral("-l"), QString::number(seite),
                     QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

}  // namespace druckprobe
