// What the main window uses of the plot view and the print job. The plot library
// implements it and the program joins the two, so the main window never depends on
// the plot library. Until a plot library is joined, the plot view draws nothing and
// the print commands do nothing.
#pragma once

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
    // The print job of all marked parts.
    virtual void Plotte_alle_Netzteile() {}

    // The plot settings dialog and the printer settings dialog, shown modal.
    virtual void Zeige_frmPlotten() {}
    virtual void Zeige_frmDrucker() {}
};

} // namespace kalmor::hauptfenster
