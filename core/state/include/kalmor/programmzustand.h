// Program-wide state that the main window, the print job and the core share:
// which file is open and how, the paths of the run, the view state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "kalmor/oeffnung.h"
#include "kalmor/sitzungsstand.h"
#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

struct Programmzustand {
    std::int32_t Datei_offen = 0;   // 1 while a Graphikdatei is shown
    bool Programm_aktiv = true;     // until the exit has written everything
    Text Graphikdatei_Pfad;         // the open file as the user chose it, without copy suffix
    // The open of that file: what it read, its lock, its copies and which of
    // them is in use (oeffnung.h); every reader reads the copy in use.
    Offene_Graphikdatei Oeffnung;
    // The files a box of the run named as keeping a session's data, beside
    // the open and for the whole run (oeffnung.h): every open asks it first.
    Aufbewahrte_Dateien Aufbewahrt;
    Text Einstellungsdatei_Pfad;    // KALMOR.INI or the Steuerdatei of the run
    Text Kommandozeile;             // empty in normal mode
    Text Bestaetigung;              // start-up box preference, section START
    Text Standarddrucker;           // default printer's device name at start-up
    IndexFeld<Text, 1, 4> Letzte_Graphikdateien;  // 1 = most recent; "" = free
    Text Icondatei_Pfad;
    bool In_Datei_drucken = false;  // print-job setting: print into a file
    Text Ausgabedatei_Pfad;         // the PDF file a print into a file goes to (Frage_Ausgabe_in_Datei)
    // The state this open began with, against which a change counts (sitzungsstand.h).
    Sitzungsstand Sitzung;
    // The current part's display data as its load left them or its last
    // write-back wrote them (Netzteilstand): what the copy in use holds of it.
    std::optional<Pruefsumme> Netzteilstand_gespeichert;
    // The last part write-back failed while the part held a change that is in
    // no file: no other part is loaded over it, and the close writes it.
    bool Netzteildaten_ungesichert = false;
    // With Netzteildaten_ungesichert: why the change could not be written.
    Text Netzteildaten_Fehler;
    // Why the last close could keep the session's data nowhere (it left the
    // file open): what the step that closes asks about.
    Text Sitzung_nicht_gesichert;
    bool Lesefehler = false;        // the file or its copy in use could not be read since the last open
    bool Fremde_Kodierung = false;  // with Lesefehler: the file is UTF-16 or UTF-32 text (Ist_Unicodetext)
    int Lesefehler_Grund = 0;       // with Lesefehler: the errno of the read (0: none, or not the file expected)
    std::int32_t Exemplare = 1;     // print-job setting: copies
    // The print-job settings as the printer dialog last confirmed them.
    bool In_Datei_drucken_alt = false;
    std::int32_t Exemplare_alt = 1;
};

// The view of the main window (owned by the main window, read by the core).
struct Ansichtszustand {
    std::int32_t Anzeigemodus = 0;  // 0 map view, 1 plot view
    double Ausschnitt_Rmin = 0;
    double Ausschnitt_Hmin = 0;
    double Ausschnitt_Rmax = 0;
    double Ausschnitt_Hmax = 0;
    double Weltfaktor = 0;          // world metres per twip of the drawing area
};

}  // namespace kalmor
