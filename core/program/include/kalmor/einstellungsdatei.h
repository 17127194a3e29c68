// The settings file (Einstellungsdatei), the recent-file list and the
// program exit.
//
// The representation settings and the typography of the four title lines live
// in the seven sections BEZPUN, BEOBAC, STATES, VEKTOR, VERWGR, NUMBEZ and
// LEGENDE of the file named by Einstellungsdatei_Pfad (KALMOR.INI, or the
// Steuerdatei in control-file mode). One table of keys drives both the reader
// and the writer, so no key is read without being written or the other way.
// The sections START and GRAPHIKDATEIEN belong to the start-up and the exit,
// and only in normal mode.
#pragma once

#include <functional>
#include <vector>

#include "kalmor/core.h"
#include "kalmor/dateizugriff.h"
#include "kalmor/profile_store.h"

namespace kalmor {

// Loads every key of the seven sections (a missing key or an empty value
// keeps the current value, a number or boolean that its setting's type cannot
// hold too), then commits the settings groups and faktorStrich.
void Lies_Einstellungen(Core& core);

// The keys of the seven sections in their written form and order.
std::vector<Profileintrag> Einstellungseintraege(const Core& core);

// What a save of the settings file did.
struct Einstellungsspeicherung {
    bool geschrieben = false;   // the file holds this run's settings
    bool fremde_Datei = false;  // no profile text (UTF-16/32, binary): left as it is
    // Keys ("SECTION/key") whose value no profile line can hold (a line
    // break): their former value stays in the file.
    std::vector<Text> ausgelassen;
};

// Writes every key of the seven sections (current values, not the copies),
// then the keys `dazu`, in one save of the file. A value ends at its first NUL
// byte, as every reader reads it back. Sets the hourglass and leaves it. When
// the file could not be written, the old file is unchanged.
Einstellungsspeicherung Schreibe_Einstellungen(Core& core, const std::vector<Profileintrag>& dazu = {});

// What became of the one-time move of the settings file from its old place.
struct Einstellungsumzug {
    // The new file holds the old one's bytes whole (the old one may still
    // stand where it could not be removed).
    bool verschoben = false;
    // Where not: why, in sentences about the new file as "sie" (empty where
    // nothing more is known).
    Text grund;
};
// Copies the settings file `alt` to the free name `neu` (1252 paths) through
// the safe save, with at most the rights of `alt`, and removes `alt` only when
// the whole copy stands at `neu` and `alt` is still the file read. Where the
// copy is not made whole (a full disk, a quota, a folder that cannot be
// written), nothing of it stands at `neu` and `alt` stays as it was, so that
// the run reads its settings and recent files there. With `stoerung`, tests
// make a step of the copy fail, and the removal (Loeschen, with `alt`).
Einstellungsumzug Verschiebe_Einstellungsdatei(const Text& alt, const Text& neu,
                                               const Schreibstoerung& stoerung = {});

// Parses a datum-shift parameter line: field 1 into dB, 2 into dL, 3 into mB,
// 4 into mL, 5 into Rot; missing fields give 0. Status 0 five numbers, 1 four
// (the older layout dB mB dL mL), 2 any other count.
void Lies_Parameterzeile(const Text& text, double& dB, double& mB, double& dL, double& mL, double& Rot,
                         int& status);
// Turns values parsed from a four-number line into the current layout:
// exchanges mB and dL and sets Rot to 0.
void Tausche_Altformat(double& dB, double& mB, double& dL, double& mL, double& Rot);

// Puts Graphikdatei_Pfad at the head of Letzte_Graphikdateien (a path that is
// already in the list moves up, the others move down one place) and gives the
// four menu items their captions and enabled states. Paths compare exactly:
// Linux paths that differ in letter case name different files.
void Aktualisiere_Dateiliste(Core& core);
// The menu items m_datei_alt(1..4) from the list (also the start-up's rule).
void Zeige_Dateiliste(Core& core);

// The two writers of the shown Graphikdatei that the exit calls (the display
// data into the copy in use, then the file itself); each reports its own
// failures. The program passes the core's write-back, tests pass stand-ins.
struct Rueckschreibung {
    std::function<void(Core&)> Schreibe_Netzteildaten;
    std::function<void(Core&)> Schreibe_Datei_und_Schliesse;
};

// The program exit: the default-printer question, the write-back of the shown
// Graphikdatei, the settings file with (in normal mode) START and
// GRAPHIKDATEIEN in one save, Programm_aktiv := False, the other windows
// unloaded. Each step runs even when an earlier one failed (or threw); a
// failed settings write is reported once. Runs only once: after it
// Programm_aktiv is False and a second call does nothing.
// Where the close left the file open (it could keep the session's changes
// nowhere), the user is asked, in either mode, whether to end without them
// (Darf_ohne_Sitzung_weiter, Nein the default): Nein ends nothing (false;
// the program runs on with the file open, Programm_aktiv stays True), Ja
// gives the open up and ends. True when the program ends.
bool Beende_Programm(Core& core, const Rueckschreibung& rueckschreibung);

}  // namespace kalmor
