// A kalmor program over fakes for the window tests: profile files in memory, a
// documents folder in a temporary directory, and a core whose reading passes fill the
// model from a table of files (parts with point counts and extents) and log every call.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kalmor/fakes/testzugang.h"
#include "kalmor/oeffnung.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/programm.h"
#include "skriptrueckfragen.h"

namespace testprogramm {

using namespace kalmor;
using namespace kalmor::hauptfenster;

struct Testteil {
    std::string name;
    std::size_t punkte = 0;
    std::size_t linien = 0;
    double Rmin = 0, Hmin = 0, Rmax = 0, Hmax = 0;
    bool plotten = true;
};

// A file as the fake readers see it: its parts (none: one unnamed content).
struct Testdatei {
    std::vector<Testteil> teile;
};

class Speicherprofile : public ProfileStore {
public:
    Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) override
    {
        auto it = werte.find(datei + "|" + abschnitt + "|" + schluessel);
        return it == werte.end() ? Text() : it->second;
    }
    bool write(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& wert) override
    {
        werte[datei + "|" + abschnitt + "|" + schluessel] = wert;
        return true;
    }
    std::map<Text, Text> werte;
};

class Ordner : public PlatformFolders {
public:
    explicit Ordner(std::string dokumente) : dokumente_(std::move(dokumente)) {}
    std::optional<std::string> documentsFolder() override { return dokumente_; }
    std::optional<std::string> homeFolder() override { return dokumente_; }
    std::string programFolder() override { return dokumente_ + "/programm"; }

private:
    std::string dokumente_;
};

class Testkern : public Kernablauf {
public:
    Core* core = nullptr;
    std::map<Text, Testdatei> dateien;
    std::vector<std::string> log;
    bool wirf_beim_Laden = false;
    bool kopie_unlesbar = false;  // a copy in use reads as the core finds one replaced or unreadable
    int lesefehler_grund = 0;     // with kopie_unlesbar: the errno of that read (0: replaced)
    bool teil_ungesichert = false;     // the part write-back fails with the part's change in no file
    bool schliessen_scheitert = false; // the close keeps the file open: the session's data went nowhere
    bool beenden_abgelehnt = false;    // the user answers Nein when asked to end without the session

    void Pruefe_Drucker() override { log.push_back("Pruefe_Drucker"); }
    void Pruefe_Farbdrucker() override { log.push_back("Pruefe_Farbdrucker"); }
    void Fuelle_Massstabsliste() override { log.push_back("Fuelle_Massstabsliste"); }
    void Setze_Einstellungen_Start() override { log.push_back("Setze_Einstellungen_Start"); }
    void Setze_Titelzeilen_Standard() override { log.push_back("Setze_Titelzeilen_Standard"); }
    void Lies_Einstellungen() override { log.push_back("Lies_Einstellungen"); }
    void Aktualisiere_Dateiliste() override { log.push_back("Aktualisiere_Dateiliste"); }
    void Setze_Vektormassstaebe_Standard(int) override { log.push_back("Setze_Vektormassstaebe_Standard"); }
    void Lies_Netzteile_und_Massstaebe() override
    {
        log.push_back("Lies_Netzteile_und_Massstaebe");
        core->dienste.ui.networkPartsCleared();
        core->netz.netzteile.leeren();
        core->netz.Aktuelles_Netzteil = 0;
        for (const Testteil& t : Datei().teile) {
            Netzteil n;
            n.Netzteil_Name = t.name;
            n.Netzteil_Plotten = t.plotten;
            n.Netzteil_Grundrissfaktor = 1.0 / (1000.0 * (core->netz.netzteile.Anzahl() + 1));
            core->netz.netzteile.anfuegen(n);
        }
        if (core->netz.Anzahl_Netzteile() > 0) {
            core->netz.Aktuelles_Netzteil = 1;
            core->netz.plotblock.Grundrissfaktor = core->netz.netzteile[1].Netzteil_Grundrissfaktor;
        }
        core->dienste.ui.networkPartsRead(core->netz.Anzahl_Netzteile() > 0);
    }
    void Ermittle_Maxima() override { log.push_back("Ermittle_Maxima"); }
    void Lade_Netzteilinhalt() override
    {
        log.push_back("Lade_Netzteilinhalt");
        if (wirf_beim_Laden)
            throw std::runtime_error("Lesefehler");
        if (kopie_unlesbar && core->programm.Oeffnung.Kopie_in_Gebrauch() != 0) {
            core->programm.Lesefehler = true;
            core->programm.Lesefehler_Grund = lesefehler_grund;
        }
        const auto& teile = Datei().teile;
        const std::size_t k = core->netz.Aktuelles_Netzteil;
        const Testteil t = teile.empty() ? Testteil{} : teile.at(k == 0 ? 0 : k - 1);
        core->teil.punkte.leeren();
        for (std::size_t i = 0; i < t.punkte; ++i)
            core->teil.punkte.anfuegen({});
        linien_ = t.linien;
        core->layout.ausdehnung = t.punkte + t.linien > 0 ? Ausdehnung{t.Rmin, t.Hmin, t.Rmax, t.Hmax} : Ausdehnung{};
    }
    void Schreibe_Netzteildaten() override
    {
        if (core->programm.Datei_offen != 1)
            return;
        log.push_back("Schreibe_Netzteildaten");
        core->programm.Netzteildaten_ungesichert = teil_ungesichert;
        core->programm.Netzteildaten_Fehler = teil_ungesichert ? "Die Kopie kann nicht geschrieben werden." : "";
        if (teil_ungesichert)
            return;
        Offene_Graphikdatei& oeffnung = core->programm.Oeffnung;
        Offene_Graphikdatei_Testzugang::Setze_Kopie_in_Gebrauch(oeffnung, Naechste_Kopie(oeffnung.Kopie_in_Gebrauch()));
    }
    void Schreibe_Datei_und_Schliesse() override
    {
        if (core->programm.Datei_offen != 1)
            return;
        log.push_back("Schreibe_Datei_und_Schliesse");
        if (schliessen_scheitert)
            return;
        core->programm.Oeffnung.Schliesse(core->programm.Aufbewahrt, true);
        core->dienste.ui.fileClosed();
        core->programm.Datei_offen = 0;
    }
    bool Beende_Programm() override
    {
        log.push_back("Beende_Programm");
        Schreibe_Netzteildaten();
        Schreibe_Datei_und_Schliesse();
        if (core->programm.Datei_offen == 1 && beenden_abgelehnt)
            return false;
        core->programm.Programm_aktiv = false;
        core->dienste.ui.unloadOtherWindows();
        return true;
    }
    Text Bilde_Inhaltstext(int) override { return "Lagebeobachtungen"; }
    std::size_t Anzahl_Linien() override { return linien_; }

    int Anzahl(const std::string& aufruf) const
    {
        int n = 0;
        for (const auto& l : log)
            n += l == aufruf;
        return n;
    }

private:
    const Testdatei& Datei() const
    {
        static const Testdatei leer;
        auto it = dateien.find(core->programm.Graphikdatei_Pfad);
        return it == dateien.end() ? leer : it->second;
    }
    std::size_t linien_ = 0;
};

// Writes a small file so that the readability test passes.
inline std::string Lege_Datei_an(const QTemporaryDir& dir, const std::string& name)
{
    const std::string pfad = dir.path().toStdString() + "/" + name;
    std::ofstream(pfad) << "NETZTEIL\r\n";
    return pfad;
}

// A test run's start: program and Windows folders in `dir`, a window of fixed size, no
// start-up box.
inline Startumgebung Testumgebung(const QTemporaryDir& dir, const std::string& kommandozeile = {})
{
    Startumgebung u;
    u.Kommandozeile = kommandozeile;
    u.Programmordner = dir.path().toStdString() + "/programm";
    u.Windowsverzeichnis = dir.path().toStdString() + "/windows";
    u.Maximiert = false;
    u.Startbox = false;
    QDir().mkpath(dir.path() + "/windows");
    QDir().mkpath(dir.path() + "/programm");
    return u;
}

// The program's own services, with the profile files in memory and the folders in `dir`.
inline Programmdienste Testdienste(const QTemporaryDir& dir)
{
    Programmdienste d = Standarddienste();
    d.profile = std::make_unique<Speicherprofile>();
    d.ordner = std::make_unique<Ordner>(dir.path().toStdString());
    return d;
}

struct Testprogramm {
    QTemporaryDir dir;
    kalmor::platform::SkriptRueckfragen rueckfragen;
    Speicherprofile* profile = nullptr;
    Testkern* kern = nullptr;
    std::unique_ptr<Programm> programm;
    std::vector<QString> fehler;

    // drucker: a printer service in place of the program's own (none: the program's);
    // meldungen: the prompts the program shows in place of the script's (none: the script's).
    explicit Testprogramm(const std::string& kommandozeile = {}, std::unique_ptr<PrinterService> drucker = {},
                          platform::Rueckfragen* meldungen = nullptr)
    {
        Programmdienste d = Testdienste(dir);
        if (drucker)
            d.drucker = std::move(drucker);
        profile = static_cast<Speicherprofile*>(d.profile.get());
        auto k = std::make_unique<Testkern>();
        kern = k.get();
        d.kern = std::move(k);
        programm = std::make_unique<Programm>(Testumgebung(dir, kommandozeile), meldungen ? *meldungen : rueckfragen,
                                              std::move(d));
        kern->core = &programm->core();
        programm->reg.Fehlermeldung = [this](const QString& t) { fehler.push_back(t); };
    }

    frmBrisko& Starte()
    {
        frmBrisko& h = programm->Starte();
        h.resize(800, 600);
        h.Form_Resize();
        return h;
    }
    Core& core() { return programm->core(); }
    frmBrisko& haupt() { return *programm->Hauptfenster(); }
    // Opens the file as the user picks it in the open dialog of the file menu.
    bool Oeffne(const std::string& datei)
    {
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::Datei;
        a.titel = QStringLiteral("Graphikdatei öffnen");
        a.datei.FileName = QString::fromStdString(datei);
        rueckfragen.erwarte(a);
        return haupt().menue["m_datei_beliebig"].Ausloesen();
    }
    Text Pfad(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    // Answers the next question whose Ja loses a change (No its default button) that
    // speaks of `teil`.
    void Antworte_auf_Verlustfrage(const QString& titel, const QString& teil, int ergebnis)
    {
        platform::SkriptRueckfragen::Antwort a;
        a.titel = titel;
        a.text = teil;
        a.text_enthaelt = true;
        a.stil = platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2;
        a.ergebnis = ergebnis;
        rueckfragen.erwarte(a);
    }
};

} // namespace testprogramm
