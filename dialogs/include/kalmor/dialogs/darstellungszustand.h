// The program-wide state of the representation dialog and the line-width picker, and the
// services both are built over.
#pragma once

#include <cstdint>

#include "kalmor/dialogs/dialoganbindung.h"
#include "rueckfragen.h"

namespace kalmor::dialoge {

// The line-width picker's value in and out, and whether the choice 0 "(nicht dargestellt)"
// may be picked (1 yes, 0 no, other values leave the choice as it was).
struct Strichstaerkewahl {
    std::int32_t Strichstaerke_Auswahl = 0;
    std::int32_t Strichstaerke_Null_erlaubt = 0;
};

// The selection state of the representation dialog; never stored.
struct Darstellungsauswahl {
    std::int32_t Auswahl_Punktart_scr = 0;  // point class 0 TP, 1 AP(1), 2 AP(2), 3 sonst.
    std::int32_t Auswahl_Punktart_plo = 0;
    std::int32_t Auswahl_Vektor_Lage = 1;   // item 1..6 of the vector pages
    std::int32_t Auswahl_Vektor_Hoehe = 1;
    std::int32_t Auswahl_Test = 0;          // row 0 Grenzwert, 1 EV, 2 NV, 3 EP/EH
    std::int32_t Auswahl_Testzelle = 0;     // cell of that row, from 0
    std::int32_t Testzellenbreite = 0;      // twips
};

// What frmDarstellungen and frmStrichst work through: the main window and the plot view,
// the core's procedures, the prompts, their state, and the background colour of the
// drawing area (Hintergrundfarbe), which every sample picture shares.
struct Darstellungsdienste {
    Hauptfensteranbindung& haupt;
    Dialogkern& kern;
    platform::Rueckfragen& rueckfragen;
    Darstellungsauswahl& auswahl;
    Strichstaerkewahl& strichwahl;
    std::int32_t Hintergrundfarbe = 255 + 256 * 250 + 65536 * 240;   // RGB(255,250,240)
};

} // namespace kalmor::dialoge
