// frmBrisko: the plot-mode commands (plot view on and off, plot settings, plotter origin,
// the division drag and the print jobs) and the commands that open windows and dialogs.
// The plot view and the print job are reached only through Plotdienste.
#include "kalmor/ausdehnung.h"
#include "kalmor/drucker.h"
#include "kalmor/gitter.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/frmmassstab.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/hauptfensterdialoge.h"
#include "kalmor/plotmassstab.h"

namespace kalmor::hauptfenster {

namespace {

bool Mit_Randbezeichnungen(const Core& core)
{
    const Objektauswahl& o = core.teil.objektauswahl;
    return o.Gitterart != 0 && o.Gitterbezeichnung == 2;
}

} // namespace

// --- plot mode -------------------------------------------------------------------------------

void frmBrisko::Zeige_Netz()
{
    // The plot side sets the mode too; set here, the dispatch holds without a plot library.
    core_.ansicht.Anzeigemodus = 1;
    plot().Zeige_Netz();
}

void frmBrisko::m_plotten_ein_Click()
{
    menue["m_plotten_ein"].setEnabled(false);
    for (const char* name : {"m_plotten_einstellungen", "m_plotten_null", "m_plotten_aus"})
        menue[name].setEnabled(true);
    tlb_brisko->Buttons(16).setEnabled(false);
    tlb_brisko->Buttons(17).setEnabled(true);
    menue["m_ansicht_maßstab"].setEnabled(false);
    tlb_brisko->Buttons(6).setEnabled(false);
    // The menu item keeps its check mark, so the map view shows the window again.
    if (auto* f = Register().Falls_geladen<frmMassstab>())
        Register().Unload(*f);
    Zeige_Netz();
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_plotten_aus_Click()
{
    menue["m_plotten_ein"].setEnabled(true);
    for (const char* name :
         {"m_plotten_einstellungen", "m_plotten_null", "m_plotten_aktuell", "m_plotten_alle", "m_plotten_aus"})
        menue[name].setEnabled(false);
    tlb_brisko->Buttons(16).setEnabled(true);
    tlb_brisko->Buttons(17).setEnabled(false);
    menue["m_ansicht_maßstab"].setEnabled(true);
    Zeichne_Netz();
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_plotten_einstellungen_Click()
{
    plot().Zeige_frmPlotten();
    Loesche_Undo_Eintrag();
}

void frmBrisko::Verberge_Blattbeschriftungen()
{
    kalmor::Verberge_Blattbeschriftungen(core_.gitter);
    forms::Labelfeld& lbl = pic_brisko->lbl_nubez;
    for (int k = 1; k <= lbl.UBound(); ++k)
        if (lbl.Geladen(k)) {
            lbl(k).setVisible(false);
            lbl(k).setEnabled(false);
        }
}

void frmBrisko::Verberge_Blattrand_und_Legende()
{
    if (Mit_Randbezeichnungen(core_))
        Verberge_Blattbeschriftungen();
    pic_brisko->lbl_legende(1).setVisible(false);
}

void frmBrisko::Zeige_Blattrand_und_Legende()
{
    if (Mit_Randbezeichnungen(core_))
        plot().Zeige_Bezirksbezeichnungen_am_Rand();
    plot().Zeige_Legendenblock();
}

void frmBrisko::m_plotten_null_Click()
{
    Plotblock& b = core_.netz.plotblock;
    Undo_Eintrag& u = zustand_.undo;
    u.Undo_Wert1 = b.Plotternull_R;
    u.Undo_Wert2 = b.Plotternull_H;
    Setze_Undo_Eintrag(3, QStringLiteral("Rückgängig: Plotternullpunkt anpassen"));
    Verberge_Blattrand_und_Legende();
    pic_brisko->AutoRedraw(true);
    plot().Zeige_Blatteinteilung();   // erases the division at the old origin
    Berechne_Zeichnungsausdehnung(core_);
    const Ansichtszustand& a = core_.ansicht;
    Setze_Ausschnitt(a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax, 0);
    b.Plotternull_R = core_.layout.ausdehnung.Rmin;
    b.Plotternull_H = core_.layout.ausdehnung.Hmin;
    plot().Zeige_Blatteinteilung();
    Zeige_Blattrand_und_Legende();
}

void frmBrisko::Blatteinteilung_MouseDown(double X, double Y)
{
    Hauptfensterzustand& z = zustand_;
    Verberge_Blattrand_und_Legende();
    // The division leaves the stored picture and is shown on the screen only.
    pic_brisko->AutoRedraw(true);
    plot().Zeige_Blatteinteilung();
    pic_brisko->AutoRedraw(false);
    plot().Zeige_Blatteinteilung();
    const Plotblock& b = core_.netz.plotblock;
    z.undo.Undo_Wert1 = b.Plotternull_R;
    z.undo.Undo_Wert2 = b.Plotternull_H;
    Setze_Undo_Eintrag(3, Undo_Text(3));
    z.Gummiband_Ende_R = X + core_.ansicht.Ausschnitt_Rmin;
    z.Gummiband_Ende_H = Y + core_.ansicht.Ausschnitt_Hmin;
    pic_brisko->DrawStyle(platform::vbSolid);
    pic_brisko->MousePointer(platform::vbSizeAll);
    z.Blatteinteilung_ziehen = true;
}

void frmBrisko::Blatteinteilung_MouseMove(double X, double Y)
{
    Hauptfensterzustand& z = zustand_;
    Plotblock& b = core_.netz.plotblock;
    pic_brisko->AutoRedraw(false);
    plot().Zeige_Blatteinteilung();
    b.Plotternull_R = b.Plotternull_R - z.Gummiband_Ende_R + X + core_.ansicht.Ausschnitt_Rmin;
    b.Plotternull_H = b.Plotternull_H - z.Gummiband_Ende_H + Y + core_.ansicht.Ausschnitt_Hmin;
    z.Gummiband_Ende_R = X + core_.ansicht.Ausschnitt_Rmin;
    z.Gummiband_Ende_H = Y + core_.ansicht.Ausschnitt_Hmin;
    plot().Zeige_Blatteinteilung();
}

void frmBrisko::Beende_Blatteinteilung_ziehen()
{
    if (!zustand_.Blatteinteilung_ziehen)
        return;
    if (core_.ansicht.Anzeigemodus == 1) {
        Blatteinteilung_MouseUp();
        return;
    }
    zustand_.Blatteinteilung_ziehen = false;
    pic_brisko->DrawStyle(platform::vbSolid);
    pic_brisko->DrawMode(platform::vbCopyPen);
    pic_brisko->MousePointer(platform::vbDefault);
    // Its undo belongs to the plot view; the map view cannot show the division.
    if (zustand_.undo.Undo_Art == 3)
        Loesche_Undo_Eintrag();
}

void frmBrisko::Blatteinteilung_MouseUp()
{
    zustand_.Blatteinteilung_ziehen = false;
    pic_brisko->AutoRedraw(false);
    plot().Zeige_Blatteinteilung();
    pic_brisko->AutoRedraw(true);
    plot().Zeige_Blatteinteilung();
    Zeige_Blattrand_und_Legende();
    pic_brisko->DrawStyle(platform::vbSolid);
    pic_brisko->DrawMode(platform::vbCopyPen);
    pic_brisko->MousePointer(platform::vbDefault);
}

bool frmBrisko::Plotte_aktuelles_Netzteil()
{
    if (!Beginne_Druckauftrag())
        return false;
    // Counts cut to the sheet bound are told once, before the first sheet.
    Melde_Blattbegrenzung(core_);
    int Abbruch = 0;
    // A count outside 1..100 (a damaged setting) prints once rather than never or endlessly.
    const int exemplare = core_.programm.Exemplare >= 1 && core_.programm.Exemplare <= 100 ? core_.programm.Exemplare : 1;
    for (int kopie = 1; kopie <= exemplare; ++kopie) {
        plot().Plotte_Netzteil(Abbruch);
        if (Abbruch == 1)
            break;
    }
    Beende_Druckauftrag();
    return true;
}

bool frmBrisko::Beginne_Druckauftrag()
{
    Setze_Drucker_zurueck(core_);
    // The built-in PDF printer writes the file chosen for this job; Abbrechen prints nothing.
    if (!Frage_Pdf_Datei(core_))
        return false;
    if (core_.dienste.drucker.needsOutputFile()) {
        plot().Setze_Ausgabedatei(core_.programm.Ausgabedatei_Pfad);
        return true;
    }
    // A print into a file writes the PDF file just chosen (Abbrechen prints nothing);
    // otherwise the printer prints.
    if (!Frage_Ausgabe_in_Datei(core_))
        return false;
    plot().Setze_Ausgabedatei(core_.programm.In_Datei_drucken ? core_.programm.Ausgabedatei_Pfad : Text());
    return true;
}

void frmBrisko::Beende_Druckauftrag()
{
    Setze_Drucker_zurueck(core_);  // ends the document
    plot().Setze_Ausgabedatei(Text());
}

void frmBrisko::m_plotten_aktuell_Click()
{
    if (!Plotte_aktuelles_Netzteil())
        return;
    Zeige_Netz();
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_plotten_alle_Click()
{
    const int antwort = rueckfragen_.MsgBox(QStringLiteral("Sollen wirklich alle gekennzeichneten\rNetzteile geplottet werden?"),
                                            platform::vbYesNo | platform::vbQuestion, QStringLiteral("Plotten"));
    if (antwort != platform::vbYes)
        return;
    // A change of the part shown that can go nowhere is asked about before the file
    // dialog; Nein prints nothing and leaves everything, the undo included, as it was.
    if (!plot().Darf_alle_Netzteile_plotten())
        return;
    if (!Beginne_Druckauftrag())
        return;
    plot().Plotte_alle_Netzteile();
    Beende_Druckauftrag();
    Zeige_Netz();
    Loesche_Undo_Eintrag();
}

// --- windows and dialogs ------------------------------------------------------------------------

void frmBrisko::Zeige_modal(forms::Form& dialog)
{
    dialog.Show(true, nullptr);
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_brisko_objekte_Click() { Zeige_modal(Register().Hole<dialoge::frmObjekte>()); }
void frmBrisko::m_optionen_darstellungen_Click() { Zeige_modal(Register().Hole<dialoge::frmDarstellungen>()); }
void frmBrisko::m_optionen_legende_Click() { Zeige_modal(Register().Hole<dialoge::frmLegende>()); }
void frmBrisko::m_optionen_verwgrenz_Click() { Zeige_modal(Register().Hole<dialoge::frmVerwopt>()); }

void frmBrisko::m_optionen_drucker_Click()
{
    PrinterService& drucker = core_.dienste.drucker;
    if (drucker.printerCount() >= 1) {
        Plotblock& b = core_.netz.plotblock;
        drucker.setOrientation(b.Ausrichtung);
        plot().Zeige_frmDrucker(core_.netz.Anzahl_Netzteile() <= 1);
        if (const auto o = drucker.orientation())
            b.Ausrichtung = *o;
    }
    Aktualisiere_Ansicht();
    Loesche_Undo_Eintrag();
}

void frmBrisko::Zeige_Massstabfenster()
{
    menue["m_ansicht_maßstab"].setChecked(true);
    tlb_brisko->Buttons(6).setEnabled(false);
    Register().Hole<frmMassstab>().Show(false, this);
}

void frmBrisko::m_ansicht_massstab_Click()
{
    if (menue["m_ansicht_maßstab"].Checked()) {
        menue["m_ansicht_maßstab"].setChecked(false);
        tlb_brisko->Buttons(6).setEnabled(true);
        if (auto* f = Register().Falls_geladen<frmMassstab>())
            Register().Unload(*f);
    } else {
        Zeige_Massstabfenster();
    }
}

} // namespace kalmor::hauptfenster
