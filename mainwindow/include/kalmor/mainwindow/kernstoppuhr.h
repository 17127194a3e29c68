// Kernstoppuhr: the core's procedures as the windows call them, each with the wall-clock
// seconds it took added to its name, so a scripted run and the benchmarks can tell the
// phases of an open (first pass, maxima, content load) from the window's own work.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "kalmor/mainwindow/dienste.h"

namespace kalmor::hauptfenster {

class Kernstoppuhr : public Kernablauf {
public:
    explicit Kernstoppuhr(std::unique_ptr<Kernablauf> innen) : innen_(std::move(innen)) {}

    // Seconds per procedure since the last Zuruecksetzen.
    const std::map<std::string, double>& Zeiten() const { return zeiten_; }
    void Zuruecksetzen() { zeiten_.clear(); }

    void Pruefe_Drucker() override { Miss("Pruefe_Drucker", [&] { innen_->Pruefe_Drucker(); }); }
    void Pruefe_Farbdrucker() override { Miss("Pruefe_Farbdrucker", [&] { innen_->Pruefe_Farbdrucker(); }); }
    void Fuelle_Massstabsliste() override { innen_->Fuelle_Massstabsliste(); }
    void Setze_Einstellungen_Start() override { innen_->Setze_Einstellungen_Start(); }
    void Setze_Titelzeilen_Standard() override { innen_->Setze_Titelzeilen_Standard(); }
    void Lies_Einstellungen() override { Miss("Lies_Einstellungen", [&] { innen_->Lies_Einstellungen(); }); }
    void Aktualisiere_Dateiliste() override
    {
        Miss("Aktualisiere_Dateiliste", [&] { innen_->Aktualisiere_Dateiliste(); });
    }
    void Setze_Vektormassstaebe_Standard(int Modus) override { innen_->Setze_Vektormassstaebe_Standard(Modus); }
    void Lies_Netzteile_und_Massstaebe() override
    {
        Miss("Lies_Netzteile_und_Massstaebe", [&] { innen_->Lies_Netzteile_und_Massstaebe(); });
    }
    void Ermittle_Maxima() override { Miss("Ermittle_Maxima", [&] { innen_->Ermittle_Maxima(); }); }
    void Lade_Netzteilinhalt() override { Miss("Lade_Netzteilinhalt", [&] { innen_->Lade_Netzteilinhalt(); }); }
    void Schreibe_Netzteildaten() override
    {
        Miss("Schreibe_Netzteildaten", [&] { innen_->Schreibe_Netzteildaten(); });
    }
    void Schreibe_Datei_und_Schliesse() override
    {
        Miss("Schreibe_Datei_und_Schliesse", [&] { innen_->Schreibe_Datei_und_Schliesse(); });
    }
    bool Beende_Programm() override { return innen_->Beende_Programm(); }
    Text Bilde_Inhaltstext(int Modus) override { return innen_->Bilde_Inhaltstext(Modus); }
    std::size_t Anzahl_Linien() override { return innen_->Anzahl_Linien(); }

private:
    // Adds the time also when the procedure throws: the window reports the error, the
    // time it cost still counts.
    template <class F>
    void Miss(const char* name, F f)
    {
        struct Uhr {
            double& ziel;
            std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
            ~Uhr() { ziel += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }
        } uhr{zeiten_[name]};
        f();
    }

    std::unique_ptr<Kernablauf> innen_;
    std::map<std::string, double> zeiten_;
};

} // namespace kalmor::hauptfenster
