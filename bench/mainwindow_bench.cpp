// mainwindow_bench: the program's own open sequence, offscreen, from the open command to
// the drawn map-view frame (write-back of nothing, the first pass, the maxima pass, the
// content of the current part, Zeichne_Gesamtansicht), on a Graphikdatei of 100 000
// points, 300 000 observations and 20 000 result chains; with the time of every step.
// Target: under 1.5 s for the whole sequence.
#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/programm.h"
#include "skriptrueckfragen.h"

namespace {

using namespace kalmor;
using namespace kalmor::hauptfenster;

constexpr int kPunkte = 100000;

std::string Zahl(double x, int dezimalen)
{
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*f", dezimalen, x);
    return puffer;
}

// Two parts in Gauss-Krüger zone 4: "Gesamtnetz" with 100 000 signature points, three
// observations per point and a result chain at every fifth point, and a small "Rand".
void Erzeuge(const std::string& pfad)
{
    std::mt19937 zufall(20261212);
    std::uniform_real_distribution<double> streu(-40.0, 40.0);
    std::uniform_real_distribution<double> test(0.05, 1.0);
    std::normal_distribution<double> aenderung(0.0, 0.8);
    std::vector<std::pair<std::string, std::string>> xy(kPunkte);
    for (int i = 0; i < kPunkte; ++i)
        xy[i] = {Zahl(4480000.0 + 100.0 * (i % 400) + streu(zufall), 3), Zahl(5600000.0 + 100.0 * (i / 400) + streu(zufall), 3)};
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    const auto zeile = [&f](const std::string& z) { f << z << "\r\n"; };
    // Two draws in a fixed order (the operands of + are not sequenced).
    const auto zwei = [&] {
        const std::string a = Zahl(aenderung(zufall), 2);
        return a + " " + Zahl(aenderung(zufall), 2);
    };
    const auto tests = [&] {
        std::string t;
        for (double faktor : {1.0, 3.0, 1.0}) {
            t += ' ';
            t += Zahl(faktor * test(zufall), 2);
        }
        return t;
    };
    zeile("VerfahrenLegende Benchmarknetz mit 100000 Punkten");
    zeile("Ma\xDFstabVektoren       1       1       2       1       1       1");
    zeile("Netzteil Gesamtnetz");
    zeile("Ma\xDFstabGrundriss 5000");
    zeile("Objekte 1 1 3 0 1 1 3 1 0 1 1 1 1    4 0");
    for (int i = 0; i < kPunkte; ++i)
        zeile("Punktsignatur " + xy[i].first + " " + xy[i].second + " 1 " + std::to_string(i % 4) + " 1 \"" +
              std::to_string(100000 + i) + "\"       0.0       0.0");
    for (int i = 0; i < kPunkte; ++i) {
        const auto& a = xy[i];
        const auto& b = xy[(i + 1) % kPunkte];
        const auto& w = xy[(i + 401) % kPunkte];
        zeile("DISTANZ " + a.first + " " + a.second + " " + b.first + " " + b.second + tests());
        zeile("RICHTUNG " + b.first + " " + b.second + " " + a.first + " " + a.second + tests());
        zeile("RICHTUNG " + a.first + " " + a.second + " " + w.first + " " + w.second + tests());
    }
    for (int i = 0; i < kPunkte; i += 5) {
        const auto& p = xy[i];
        const auto& q = xy[i + 1];
        const std::string ap = (i % 3 == 0) ? " 1" : " 0";
        zeile("LAGE\xC4NDERUNG " + p.first + " " + p.second + " " + zwei() + ap + " \"2024\"");
        zeile("N\xC4" "CHSTEEPOCHE " + zwei() + " \"2025\"");
        zeile("H\xD6HEN\xC4NDERUNG " + q.first + " " + q.second + " " + Zahl(aenderung(zufall), 2) + ap + " \"2024\"");
    }
    zeile("Netzteil Rand");
    for (int i = 0; i < 100; ++i)
        zeile("Punktsignatur " + Zahl(4470000.0 + 10.0 * i, 3) + " 5590000.000 1 0 1 \"" + std::to_string(900000 + i) +
              "\"       0.0       0.0");
}

// The core's procedures with a stopwatch around each.
class Stoppuhr : public Kernablauf {
public:
    std::unique_ptr<Kernablauf> innen;
    std::map<std::string, double> zeiten;

    template <class F>
    auto Miss(const char* name, F f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            zeiten[name] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        } else {
            auto r = f();
            zeiten[name] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            return r;
        }
    }
    void Pruefe_Drucker() override { innen->Pruefe_Drucker(); }
    void Pruefe_Farbdrucker() override { innen->Pruefe_Farbdrucker(); }
    void Fuelle_Massstabsliste() override { innen->Fuelle_Massstabsliste(); }
    void Setze_Einstellungen_Start() override { innen->Setze_Einstellungen_Start(); }
    void Setze_Titelzeilen_Standard() override { innen->Setze_Titelzeilen_Standard(); }
    void Lies_Einstellungen() override { innen->Lies_Einstellungen(); }
    void Aktualisiere_Dateiliste() override { Miss("Aktualisiere_Dateiliste", [&] { innen->Aktualisiere_Dateiliste(); }); }
    void Setze_Vektormassstaebe_Standard(int m) override { innen->Setze_Vektormassstaebe_Standard(m); }
    void Lies_Netzteile_und_Massstaebe() override
    {
        Miss("Lies_Netzteile_und_Massstaebe", [&] { innen->Lies_Netzteile_und_Massstaebe(); });
    }
    void Ermittle_Maxima() override { Miss("Ermittle_Maxima", [&] { innen->Ermittle_Maxima(); }); }
    void Lade_Netzteilinhalt() override { Miss("Lade_Netzteilinhalt", [&] { innen->Lade_Netzteilinhalt(); }); }
    void Schreibe_Netzteildaten() override { Miss("Schreibe_Netzteildaten", [&] { innen->Schreibe_Netzteildaten(); }); }
    void Schreibe_Datei_und_Schliesse() override
    {
        Miss("Schreibe_Datei_und_Schliesse", [&] { innen->Schreibe_Datei_und_Schliesse(); });
    }
    void Beende_Programm() override { innen->Beende_Programm(); }
    Text Bilde_Inhaltstext(int m) override { return innen->Bilde_Inhaltstext(m); }
    std::size_t Anzahl_Linien() override { return innen->Anzahl_Linien(); }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const auto ordner = std::filesystem::temp_directory_path() / ("kalmor_mainwindow_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner / "home");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", (ordner / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (ordner / "home").c_str(), 1);
    QApplication app(argc, argv);
    const std::string pfad = (ordner / "ka_bench.dat").string();
    Erzeuge(pfad);

    platform::SkriptRueckfragen rueckfragen;
    Programmdienste dienste = Standarddienste();
    auto uhr_besitz = std::make_unique<Stoppuhr>();
    Stoppuhr* uhr = uhr_besitz.get();
    dienste.kern = std::move(uhr_besitz);
    Startumgebung umgebung;
    umgebung.Maximiert = false;
    Programm programm(umgebung, rueckfragen, std::move(dienste));
    uhr->innen = std::make_unique<Kernablauf_Core>(programm.core());
    std::vector<QString> fehler;
    programm.reg.Fehlermeldung = [&](const QString& t) { fehler.push_back(t); };
    frmBrisko& h = programm.Starte();
    h.resize(1280, 900);
    h.Form_Resize();

    constexpr int kLaeufe = 5;
    // The measured road: opening the file while no file is open (the file open before is
    // closed untimed), as a start-up followed by Datei > Öffnen does.
    std::vector<double> gesamt;
    std::map<std::string, double> schritte;
    for (int i = 0; i < kLaeufe; ++i) {
        programm.reg.Geschuetzt([&] {
            uhr->Schreibe_Netzteildaten();
            uhr->Schreibe_Datei_und_Schliesse();
        });
        uhr->zeiten.clear();
        const auto t0 = std::chrono::steady_clock::now();
        programm.reg.Geschuetzt([&] { h.Oeffne_Datei(pfad); });
        gesamt.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        for (const auto& [name, t] : uhr->zeiten)
            schritte[name] += t / kLaeufe;
        QApplication::processEvents();
    }
    // Opening it again while it is open adds the write-back of the part and the file.
    std::vector<double> wieder;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        programm.reg.Geschuetzt([&] { h.Oeffne_Datei(pfad); });
        wieder.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    for (const QString& f : fehler)
        std::fprintf(stderr, "error: %s\n", f.toUtf8().constData());

    const Core& c = programm.core();
    std::printf("file: %.1f MB, parts %zu, rows of Punkttabelle %zu, observation lines %zu\n",
                static_cast<double>(std::filesystem::file_size(pfad)) / 1e6, c.netz.Anzahl_Netzteile(),
                c.teil.Anzahl_Punkte(), uhr->Anzahl_Linien());
    std::printf("open sequence to the drawn map-view frame: median %.3f s, min %.3f s over %d runs (target < 1.5 s)\n",
                Median(gesamt), *std::min_element(gesamt.begin(), gesamt.end()), kLaeufe);
    double kern = 0;
    for (const auto& [name, t] : schritte) {
        std::printf("  %-40s %.3f s\n", name.c_str(), t);
        kern += t;
    }
    std::printf("  %-40s %.3f s\n", "window: fit, map layers, caption, states", Median(gesamt) - kern);
    std::printf("re-open while open (with the write-back of the copy and the file): median %.3f s\n", Median(wieder));
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("peak resident memory: %.0f MB\n", static_cast<double>(nutzung.ru_maxrss) / 1024.0);
    programm.reg.Geschuetzt([&] { h.close(); });
    std::filesystem::remove_all(ordner);
    return fehler.empty() ? 0 : 1;
}
