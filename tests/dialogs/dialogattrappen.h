// Stand-ins for the neighbours of frmObjekte, frmLegende and frmVerwopt: a
// main window that records what the dialogs ask of it, and the core's
// procedures with the readers replaced (the model is filled by the test, not
// by a Graphikdatei). Both write into one log so that tests see the order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kalmor/dialogs/dialoganbindung.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/forms/form.h"
#include "skriptrueckfragen.h"

namespace kalmor::dialoge::test {

using Protokoll = std::vector<std::string>;

class Hauptfensterattrappe : public Hauptfensteranbindung {
public:
    explicit Hauptfensterattrappe(Protokoll& log) : log_(log) {}
    Hauptfenstermasse masse{1500, 1200, 12000, 9000, 11880, 8400};
    bool Enabled = true;

    void Setze_Hauptfenster_Enabled(bool e) override
    {
        Enabled = e;
        log_.push_back(e ? "Enabled 1" : "Enabled 0");
    }
    Hauptfenstermasse Masse() const override { return masse; }
    void Zeichne_Netz() override { log_.push_back("Zeichne_Netz"); }
    void Zeige_Netz() override { log_.push_back("Zeige_Netz"); }
    void Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus) override
    {
        log_.push_back("Setze_Ausschnitt " + std::to_string(Rmin) + " " + std::to_string(Hmin) + " " +
                       std::to_string(Rmax) + " " + std::to_string(Hmax) + " " + std::to_string(Modus));
    }

private:
    Protokoll& log_;
};

// The readers and the extent do what the test tells them; Setze_Darstellungsart
// and Bestimme_Meridianstreifen are the core's own.
class Kernattrappe : public Dialogkern {
public:
    Kernattrappe(Core& core, Protokoll& log) : Dialogkern(core), log_(log) {}
    std::function<void()> beim_Lesen;       // runs in Lies_Ergebnisvektoren
    std::function<void()> bei_Ausdehnung;   // runs in Berechne_Zeichnungsausdehnung
    bool drucker = false;                   // what Pruefe_Drucker finds

    void Setze_Darstellungsart() override
    {
        log_.push_back("Setze_Darstellungsart");
        Dialogkern::Setze_Darstellungsart();
    }
    void Bestimme_Meridianstreifen() override
    {
        log_.push_back("Bestimme_Meridianstreifen");
        Dialogkern::Bestimme_Meridianstreifen();
    }
    void Lies_Beobachtungen() override { log_.push_back("Lies_Beobachtungen"); }
    void Lies_Ergebnisvektoren() override
    {
        log_.push_back("Lies_Ergebnisvektoren");
        if (beim_Lesen) beim_Lesen();
    }
    void Berechne_Zeichnungsausdehnung() override
    {
        log_.push_back("Berechne_Zeichnungsausdehnung");
        if (bei_Ausdehnung) bei_Ausdehnung();
    }
    void Pruefe_Drucker() override
    {
        log_.push_back("Pruefe_Drucker");
        core().druckerzustand.Drucker_vorhanden = drucker;
    }

private:
    Protokoll& log_;
};

// What a test of one of these dialogs builds around it, in this order: the core with
// its fakes, the log, the main window and the core's procedures writing into it, the
// scripted answers to the dialog's questions, and the register that owns the forms
// (so the forms go before what they hold references to).
struct Dialognachbarn {
    fakes::Testkern k;
    Protokoll log;
    Hauptfensterattrappe haupt{log};
    Kernattrappe kern{k.core, log};
    platform::SkriptRueckfragen rueckfragen;
    forms::Formregister reg;
};

}  // namespace kalmor::dialoge::test
