// kalmor: shows and plots the results of a geodetic network adjustment.
// Started without arguments it works with the user's settings file; the whole command
// line otherwise names a control file (Steuerdatei). With KALMOR_AUTOMATION naming a
// script, the program runs the script's steps and answers its prompts from it.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <memory>

#include "drucker.h"
#include "kalmor/mainwindow/automat.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/mainwindow/programm.h"
#include "kalmor/plot/druckerdienst.h"
#include "kalmor/plot/plotdienste_qt.h"
#include "qtrueckfragen.h"
#include "skriptrueckfragen.h"
#include "system.h"

using namespace kalmor::hauptfenster;

namespace {

int Lauf(QApplication& app)
{
    Startumgebung umgebung;
    umgebung.Kommandozeile = Pfad_als_Text(kalmor::platform::Befehlszeile(QApplication::arguments()));
    umgebung.Programmordner = Pfad_als_Text(kalmor::platform::Programmordner());
    umgebung.Windowsverzeichnis = Pfad_als_Text(kalmor::platform::Windowsordner());

    const QString skript = qEnvironmentVariable("KALMOR_AUTOMATION");
    QStringList zeilen;
    if (!skript.isEmpty() && !Automat::Lies_Skript(skript, zeilen)) {
        std::fprintf(stderr, "kalmor: automation script %s cannot be read\n", skript.toUtf8().constData());
        return 2;
    }
    kalmor::platform::QtRueckfragen qt_rueckfragen;
    kalmor::platform::SkriptRueckfragen skript_rueckfragen;
    kalmor::platform::Rueckfragen& rueckfragen =
        skript.isEmpty() ? static_cast<kalmor::platform::Rueckfragen&>(qt_rueckfragen) : skript_rueckfragen;

    // The core prints through the program's printer object.
    Programmdienste dienste = Standarddienste();
    dienste.drucker = std::make_unique<kalmor::plot::Druckerdienst>();
    Programm programm(umgebung, rueckfragen, std::move(dienste));
    programm.Setze_Plotdienste(
        std::make_unique<kalmor::plot::Plotdienste_Qt>(programm.core(), programm.reg, programm.kern(), programm.zustand,
                                                       rueckfragen));
    // The program ends when its main window has unloaded.
    programm.reg.Entladen_Meldung = [](kalmor::forms::Form& f) {
        if (f.objectName() == QLatin1String("frmBrisko"))
            QCoreApplication::quit();
    };
    std::unique_ptr<Automat> automat;
    if (!skript.isEmpty()) {
        automat = std::make_unique<Automat>(programm, skript_rueckfragen, zeilen);
        // Steps start once the start-up has run, inside the event loop.
        automat->Starte();
    }
    try {
        programm.Starte();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalmor: %s\n", e.what());
        return 1;
    }
    if (!programm.Hauptfenster()) {
        // A failed script step has said why already; any other end during the start-up says so here.
        if (automat && automat->Fehlercode())
            return automat->Fehlercode();
        std::fprintf(stderr, "kalmor: the main window closed during the start-up\n");
        return 1;
    }
    // A script that ended during the start-up (inside the start-up box) ends the program here.
    if (automat && automat->Beendet())
        return automat->Fehlercode();
    const int rc = app.exec();
    if (automat && automat->Fehlercode() != 0)
        return automat->Fehlercode();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalmor"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialog texts (colour and file dialogs) in German, like the rest of the program.
    QTranslator qt_deutsch;
    if (qt_deutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_deutsch);
    const int rc = Lauf(app);
    // The printer object ends its document before the application goes.
    kalmor::platform::Printer_freigeben();
    return rc;
}
