// The automation entry of kalmor: with KALMOR_AUTOMATION naming a script, the program
// runs its lines as steps inside the event loop (each step queued before the previous
// one runs, so a step that opens a modal window is followed inside that window's loop).
// The lines are listed in tests/README.md. A prompt the script did not answer, an
// unexpected error or a failed expectation ends the run with a non-zero exit code.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "kalmor/mainwindow/programm.h"
#include "skriptrueckfragen.h"

namespace kalmor::hauptfenster {

class Automat {
public:
    Automat(Programm& programm, platform::SkriptRueckfragen& rueckfragen, QStringList zeilen);
    // Reads a script file; false when it cannot be read.
    static bool Lies_Skript(const QString& pfad, QStringList& zeilen);
    // Queues the first step.
    void Starte();
    // 0 while all went well; otherwise the exit code of the failure.
    int Fehlercode() const { return fehlercode_; }
    // True once the script ended the run (quit or a failure), also before the main event loop
    // runs: steps run inside the start-up box's loop, where exiting reaches no later loop.
    bool Beendet() const { return beendet_; }
    // The model's counts and the window's state, one "key=value" line each.
    QString Zustand() const;
    // The steps run since the last call with their seconds, the core's procedures with
    // theirs and the peak memory, one "key=value" line each; starts the next count.
    QString Zeiten();

private:
    void Naechster_Schritt();
    void Fuehre_aus(const QString& zeile);
    void Fehler(int code, const QString& text);
    // A step no user could take now (a control disabled, hidden or behind a modal window):
    // the run ends with the step and the reason.
    void Verweigert(const QString& zeile, const QString& grund);

    Programm& programm_;
    platform::SkriptRueckfragen& rf_;
    QStringList zeilen_;
    int position_ = 0;
    int fehlercode_ = 0;
    bool beendet_ = false;
    // Delivers the paint the step just run asked for; true when the drawing area painted.
    bool Male_jetzt();
    struct Sekunden {
        double wand = 0;
        double prozessor = 0;
    };
    // Each step run since the last `zeiten` with its wall-clock and processor seconds, and
    // those of the drawing area's paint it caused, which follows its handler.
    struct Schrittzeit {
        QString zeile;
        Sekunden schritt;
        std::optional<Sekunden> malen;
    };
    std::vector<Schrittzeit> schrittzeiten_;
};

} // namespace kalmor::hauptfenster
