// What the main window uses of the plot view and the print job. The plot library
// implements it and the program joins the two (Programm::Setze_Plotdienste), so the main
// window never depends on the plot library. Until a plot library is joined, the plot view
// draws nothing and the print commands print nothing.
//
// Who does what around these calls (the main window's side):
//  - Plot mode on/off, Aktualisiere_Ansicht and the print commands call Zeige_Netz; the main
//    window has already set Anzeigemodus to 1 and put the Plotten menu, toolbar buttons 16/17
//    and Ansicht > Maßstäbe into plot-view state. Zeige_Netz draws the plot view and enables
//    m_plotten_aktuell (printer present) and m_plotten_alle (printer and network parts)
//    through the main window's menu (frmBrisko::menue).
//  - The division drag, Plotternullpunkt anpassen and their undo set AutoRedraw of pic_brisko
//    as they need it and call Zeige_Blatteinteilung twice (erase, draw), then
//    Zeige_Bezirksbezeichnungen_am_Rand (only when Gitterart <> 0 and Gitterbezeichnung = 2)
//    and Zeige_Legendenblock. They hide lbl_legende and the district labels themselves.
//  - The print commands call (for all parts, after their question, first
//    Darf_alle_Netzteile_plotten, and stop on false) Setze_Drucker_zurueck and
//    Frage_Ausgabe_in_Datei of the core (stopping when the file dialog is cancelled),
//    hand the chosen PDF file (or "") to Setze_Ausgabedatei, then Plotte_Netzteil once per copy (stopping when Abbruch is 1) or Plotte_alle_Netzteile,
//    Setze_Drucker_zurueck again (it ends the document), Setze_Ausgabedatei(""), Zeige_Netz,
//    and clear the undo. A command that stops prints nothing and keeps the undo.
//  - Zeige_frmPlotten shows the plot settings dialog modal; it redraws the plot view itself.
//    The main window clears the undo afterwards.
//  - Zeige_frmDrucker shows the printer settings dialog modal. Before it the main window sets
//    the printer's orientation to Ausrichtung; afterwards it takes the orientation the dialog
//    left on the printer back into Ausrichtung. Ausrichtung_waehlbar is true with one network
//    part or none: then the dialog's frame fra_ausrichtung is enabled, otherwise disabled.
#pragma once

#include <string>

namespace kalmor::hauptfenster {

class Plotdienste {
public:
    virtual ~Plotdienste() = default;

    // The plot view of the current part (sets Anzeigemodus to 1).
    virtual void Zeige_Netz() {}
    // Parts of the plot view that the main window's commands and drags redraw alone.
    virtual void Zeige_Blatteinteilung() {}
    virtual void Zeige_Bezirksbezeichnungen_am_Rand() {}
    virtual void Zeige_Legendenblock() {}

    // One print of the current part, sheet by sheet; Abbruch becomes 1 after a printer error.
    virtual void Plotte_Netzteil(int& Abbruch) { (void)Abbruch; }
    // Before the print of all marked parts, ahead of its file dialog: the display data of
    // the part shown go into the copy in use; false when they can go nowhere and the user
    // keeps them (Nein): then nothing is printed.
    virtual bool Darf_alle_Netzteile_plotten() { return true; }
    // The print job of all marked parts; the part shown is afterwards exactly as it was.
    virtual void Plotte_alle_Netzteile() {}
    // Where the next print document goes: a PDF file (print into a file), or "" the printer.
    virtual void Setze_Ausgabedatei(const std::string& pfad) { (void)pfad; }

    // The plot settings dialog and the printer settings dialog, shown modal.
    virtual void Zeige_frmPlotten() {}
    virtual void Zeige_frmDrucker(bool Ausrichtung_waehlbar) { (void)Ausrichtung_waehlbar; }
};

} // namespace kalmor::hauptfenster
