// Printer helpers over the platform's printer service: whether a usable
// printer exists and prints in colour, ending a print document without losing
// the paper settings, printer font sizes for character heights in millimetres
// and back, and the preparation of a print into a file.
//
// State: Drucker_vorhanden, Farbmodus, the saved paper settings and the font
// size cache in core.druckerzustand; In_Datei_drucken and Ausgabedatei_Pfad in
// core.programm. The printer service reports failures as false or nothing;
// each helper says what it makes of them.
#pragma once

#include <cstdint>
#include <optional>

#include "kalmor/text.h"

namespace kalmor {

struct Core;

// Probes the current printer with both orientations: Drucker_vorhanden and
// the menu item m_optionen_drucker ("&Anwendungsdrucker: " and the device
// name, enabled; or "Druckertreiber nicht verfügbar", disabled). A printer
// that refuses an orientation or fails counts as none. Leaves the printer in
// landscape.
void Pruefe_Drucker(Core& core);

// Farbmodus 2 when the printer keeps colour mode 2 after being set to it,
// else 1; nothing without a printer. Failures are ignored.
void Pruefe_Farbdrucker(Core& core);

// Ends the print document, keeping paper bin, paper size and (for the
// user-defined size 256) the paper's width and height. Only with a printer;
// failures are ignored. Orientation and colour mode are not touched.
void Setze_Drucker_zurueck(Core& core);

// The largest printer font size (7 .. 2161 points) whose height of "1234"
// does not exceed 1.68 x (h + 0.05 mm), and that font left set on the
// printer for the caller's next text. Without a printer nothing happens and
// the result is `groesse` unchanged. A failure of the printer service also
// gives `groesse` unchanged (and nothing is cached). Answers are cached by
// device, height, font and style; a cached answer sets the printer font as
// the search leaves it.
std::int32_t Schriftgroesse_fuer_Hoehe(Core& core, float h, const Text& schrift, bool fett, bool kursiv,
                                       bool unterstrichen, std::int32_t groesse);

// Character height in mm of a printer font size: height of "1234" / 1.68,
// the font left set. Without a printer, or when the service fails, `h`
// unchanged.
float Zeichenhoehe_fuer_Schriftgroesse(Core& core, std::int32_t groesse, const Text& schrift, bool fett,
                                       bool kursiv, bool unterstrichen, float h);

// Before a print job into a file (only while In_Datei_drucken is True): asks
// for the PDF file the job writes (Ausgabedatei_Pfad), proposing the
// Graphikdatei's name with ".pdf", in its folder the first time and in the
// folder last used afterwards. Returns false when the user cancels: the job
// prints nothing (and the print into a file stays chosen). Otherwise true: the
// job goes into Ausgabedatei_Pfad while In_Datei_drucken is True, else to the
// printer.
bool Frage_Ausgabe_in_Datei(Core& core);

// Before a print job on a printer that writes files only (the built-in PDF
// printer): asks for the job's PDF file as Frage_Ausgabe_in_Datei does.
// Returns false when the user cancels: the job prints nothing. On any other
// printer it asks nothing and returns true.
bool Frage_Pdf_Datei(Core& core);

}  // namespace kalmor
