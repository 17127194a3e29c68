// The print job and the paper layers (module plotte).
//
// A job prints the current network part, or every marked part, sheet by sheet:
// each sheet of the sheet division is one page of a single print document. Per
// sheet the job sets the Blattfenster, draws the sheet frame (corner marks,
// designation, sheet label, legend block) and the boundary bands in page
// millimetres, then maps the page with Printer.Scale to world metres relative
// to (Blatt_Rmin, Blatt_Hmin), y upwards, and calls the grid and network layers.
//
// Every paper layer draws on `Papier::Printer` and relies on that scale and on
// the Blattfenster in `Papier::zustand`; each sets the pen, fill and font it
// needs and leaves them as it last set them. Coordinates go to the printer as
// world minus (Blatt_Rmin, Blatt_Hmin), computed in double, passed in single
// precision.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "kalmor/core.h"
#include "kalmor/geometrie.h"
#include "kalmor/text.h"

namespace kalmor::platform {
class Zeichenflaeche;
class Drucker;
class Rueckfragen;
}  // namespace kalmor::platform

namespace kalmor::hauptfenster {
class Grenzspeicher;
}

namespace kalmor::plot {

class Blattzuordnung;

// The world window of the sheet being printed (the usable area of the page).
struct Blattfenster {
    double Blatt_Rmin = 0;
    double Blatt_Hmin = 0;
    double Blatt_Rmax = 0;
    double Blatt_Hmax = 0;
};

// State of the paper layers that outlives one sheet: the window of the sheet
// printed last, the page edges in world metres, and the two label font sizes
// (printer points, 0 until the first part is printed, kept between jobs).
struct Plotzustand {
    Blattfenster blatt;
    double Seite_Rmin = 0;
    double Seite_Hmin = 0;
    double Seite_Rmax = 0;
    double Seite_Hmax = 0;
    std::int32_t Druckschrift_Punktbez = 0;
    std::int32_t Druckschrift_Nubez = 0;
};

// What every paper layer works on.
struct Papier {
    Papier(Core& c, platform::Zeichenflaeche& p, Plotzustand& z);

    Core& core;
    platform::Zeichenflaeche& Printer;  // the printer's surface (a recorder or raster surface in tests)
    Plotzustand& zustand;
    // Converted boundary chains, shared with the screen views; nullptr reads the file each time.
    hauptfenster::Grenzspeicher* grenzen = nullptr;
    // The sheet frame's message box; nullptr writes the message to stderr.
    platform::Rueckfragen* rueckfragen = nullptr;
    // R1, H1, R2, H2 of the part's observation lines by row, read from their keys once
    // for all sheets; Plotte_Netzteil empties it, as the lines may be those of another part.
    std::vector<std::array<double, 4>> Linienenden;
    // The sheet being printed and the rows each element layer reaches on each sheet of the
    // part, set by Plotte_Netzteil for its sheets; without it a layer walks all its rows.
    std::unique_ptr<Blattzuordnung> zuordnung;
    // false: Plotte_Netzteil sorts no rows, and every sheet walks every row.
    bool Zeilen_einordnen = true;

    Papier(const Papier&) = delete;
    Papier& operator=(const Papier&) = delete;
    ~Papier();

    const Blattfenster& blatt() const { return zustand.blatt; }
    // World metres per millimetre on paper at the current plan scale.
    double Welt_je_mm() const;
};

// --- the print job (druckauftrag.cpp) -------------------------------------------------------------

// A print job: the paper layers' context, the printer that takes the pages, and
// what the job does to the windows around it.
struct Druckauftrag {
    Druckauftrag(Core& c, platform::Drucker& d, Plotzustand& z);

    Papier papier;
    platform::Drucker& drucker;
    // Row k (1-based) of the network-part window's list loses its selection
    // (a marked part found empty); nothing when unset.
    std::function<void(std::size_t k)> Netzteil_abgewaehlt;
    // Re-establishes the map window (Setze_Ausschnitt mode 0); when unset the
    // Ausschnitt values are written back into core.ansicht directly.
    std::function<void(double Rmin, double Hmin, double Rmax, double Hmax)> Setze_Ausschnitt;
    // What was told of a missing coordinate library, once each (a load that failed
    // for a passing reason is told again with another reason).
    std::set<Text> Bibliothek_gemeldet;
};

// One print of the current part on the open document: every sheet one page.
// Abbruch (0 at the start of the job) becomes 1 after a printer failure, which
// is reported once with "Drucker-PC bzw. Netz nicht erreichbar".
void Plotte_Netzteil(Druckauftrag& a, std::int16_t& Abbruch);

// Before the print of all marked parts, ahead of its file dialog: the display
// data of the part shown go into the copy in use where it does not hold them
// (a part as the copy holds it writes nothing). Where they can go nowhere, the
// one question of Darf_Netzteil_verlassen; false after its Nein: nothing is
// printed and everything stays as it was.
bool Darf_alle_Netzteile_plotten(Core& core);

// All marked parts, Exemplare copies (copy by copy, parts in table order), each
// with its own title lines 2 to 4; afterwards the part that was current is
// current again exactly as it was (content, titles, display switches, plot
// settings) with its map window. The job reads the parts without recording any
// state of the session, writes no file and asks nothing. The first part whose sheet counts were cut to the bound is told
// once (Melde_Blattbegrenzung), before its sheets. Returns the job's Abbruch.
std::int16_t Plotte_alle_Netzteile(Druckauftrag& a);

// Where the next print document goes: the PDF file `pfad` of a print into a
// file, or with "" the printer itself. Set before the first sheet; the document
// must be ended (Setze_Drucker_zurueck) before it is set back.
void Setze_Ausgabedatei(Druckauftrag& a, const Text& pfad);

// The two print commands around a job: reset the printer, tell about clamped
// sheet counts (Melde_Blattbegrenzung; for all parts the job tells), for all parts after the question
// Darf_alle_Netzteile_plotten, ask for the PDF file of a print into a file (Frage_Ausgabe_in_Datei;
// Abbrechen prints nothing) and route the document there, run the job
// (Exemplare times Plotte_Netzteil, or Plotte_alle_Netzteile), then end the
// document. The caller redraws the plot view and clears the undo.
void Drucke_aktuelles_Netzteil(Druckauftrag& a);
void Drucke_alle_Netzteile(Druckauftrag& a);

// --- sheet-level layers (plotte_blatt.cpp, plotte_gitter.cpp, plotte_grenzen.cpp) --------------

// Corner marks, sheet designation, sheet label and (on the legend sheet) the
// legend block, in page millimetres. i, j: column and row of the sheet (from
// 1, west to east, south to north); nX, nY: the counts. Abbruch := 0, or 1
// after a failure (reported as "Drucker-PC bzw. Netz nicht erreichbar").
void Plotte_Blattrahmen(Papier& p, std::int32_t i, std::int32_t nX, std::int32_t j, std::int32_t nY,
                        std::int16_t& Abbruch);

// Number of the numbering district that holds the sheet's lower-left corner
// (TK 25/50/100 or kilometre square by Gitterart), "" when there is none.
Text Ermittle_Blattbezeichnung(Papier& p);

// The pen of a tested element on paper: flag > 0 solid with the class width x
// faktorStrich and the class colour; flag = 0 dashed, width 1, black; flag < 0
// the pen `bisher` unchanged. Colours are never turned grey here.
kalmor::Stift Ermittle_Stift_Testgroesse(const Core& core, std::int32_t flag, double EV, double NV, double EP,
                                         const kalmor::Stift& bisher);

// Map-sheet grid (Gitterart 1, 4, 5) and kilometre squares (2, 3) of the sheet.
void Plotte_Blattschnitt(Papier& p);
void Plotte_Kilometerquadrate(Papier& p);

// Boundary bands of the sheet, in page millimetres, before the page scale.
void Plotte_Verwaltungsgrenzen(Papier& p, double Seite_Rmin, double Seite_Hmax);

// --- element layers (plotte_linien.cpp, plotte_punkte.cpp, plotte_vektoren.cpp) ---------------
// Drawn after the page scale, clipped to the Blattfenster.

void Plotte_Lagebeobachtungen(Papier& p);
void Plotte_Beobachtungen(Papier& p);
void Plotte_Lagebeobachtungen_Test(Papier& p);
void Plotte_Beobachtungen_Test(Papier& p);
void Plotte_Orientierungsrichtungen(Papier& p);
void Plotte_Punktsignaturen(Papier& p);
void Plotte_Punktbezeichnungen(Papier& p);
void Plotte_Vektoren(Papier& p, std::int16_t Ergebnisart);
void Plotte_Restklaffungen_Test(Papier& p, std::int16_t Ergebnisart);
void Plotte_Fehlerellipsen(Papier& p, std::int16_t Ergebnisart);

}  // namespace kalmor::plot
