/*
 * Runs the tool window that lists the network's parts, one row a part, and lets the user mark
 * parts for plotting or choose the part shown. Row r stands for part r + 1, and part 0 means
 * "none" in Teil_der_Zeile, Setze_Knoepfe and the handlers. The marks live in core_.netz; the list
 * selection and the buttons only mirror them. Liste_bereit is the shared latch: it is 0 while code
 * changes the list, and the click handlers return at once unless it is 1. The window position is
 * kept in zustand_, so it outlasts the form.
 */
#include "kalmor/mainwindow/frmnetzteile.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <cmath>
#include <vector>

#include "kalmor/mainwindow/pfade.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/sitzungsaenderung.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::hauptfenster {

namespace {

// Round to the nearest integer, halves to the even neighbour.
std::int32_t Runde_gerade(double v)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4. The result must fit in 32 bits.
    return static_cast<std::int32_t>(std::nearbyint(v));
}

} // namespace

frmNetzteile::frmNetzteile(forms::Formregister& reg, Core& core, Kernablauf& kern, Hauptfensterzustand& zustand)
    : forms::Form(reg, QStringLiteral("frmNetzteile")), core_(core), kern_(kern), zustand_(zustand)
{
    setCaption(QStringLiteral("Netzteile"));
    setWindowFlag(Qt::Tool, true);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(13);   // 9.75 points at 15 twips per pixel
    setFont(schrift);
    // The layout shares one margin of 120: the list spans 120 to 3615, the two upper buttons end
    // at 1815 and 3615, and the lowest button ends at 3135, which leaves 120 to the client edge on
    // the right and below.
    Setze_Clientgroesse(3735, 3255);
    lbl_netzteile = new forms::Label(QStringLiteral("lbl_netzteile"), QStringLiteral("Plotten ja / nein"), this);
    forms::Lage(lbl_netzteile, 120, 120, 3135, 255);
    lst_netzteile = new forms::ListBox(QStringLiteral("lst_netzteile"), 1, this);
    forms::Lage(lst_netzteile, 120, 480, 3495, 1665);
    cmd_nicht_plotten = new forms::CommandButton(QStringLiteral("cmd_nicht_plotten"), QStringLiteral("nicht plotten"), this);
    forms::Lage(cmd_nicht_plotten, 120, 2280, 1695, 375);
    cmd_plotten = new forms::CommandButton(QStringLiteral("cmd_plotten"), QStringLiteral("plotten"), this);
    forms::Lage(cmd_plotten, 1920, 2280, 1695, 375);
    cmd_anzeigen = new forms::CommandButton(QStringLiteral("cmd_anzeigen"), QStringLiteral("Netzteil anzeigen"), this);
    forms::Lage(cmd_anzeigen, 120, 2760, 3495, 375);
    forms::Setze_Tabreihenfolge({lst_netzteile, cmd_nicht_plotten, cmd_plotten, cmd_anzeigen});

    // Attached once all controls exist, because the handlers reach Setze_Knoepfe, which touches
    // all three buttons.
    lst_netzteile->Click = [this] { lst_netzteile_Click(); };
    cmd_plotten->Click = [this] { cmd_plotten_Click(); };
    cmd_nicht_plotten->Click = [this] { cmd_nicht_plotten_Click(); };
    cmd_anzeigen->Click = [this] { cmd_anzeigen_Click(); };
}

// Null while the main window is not loaded, so callers test the result before use.
frmBrisko* frmNetzteile::Hauptfenster() const { return Register().Falls_geladen<frmBrisko>(); }

std::size_t frmNetzteile::Teil_der_Zeile() const
{
    // With three parts, row 0 gives 1 and row 2 gives 3; no current row, or a row past the parts,
    // gives 0.
    const int zeile = lst_netzteile->ListIndex();
    if (zeile < 0 || static_cast<std::size_t>(zeile) >= core_.netz.Anzahl_Netzteile())
        return 0;
    return static_cast<std::size_t>(zeile) + 1;
}

void frmNetzteile::Setze_Knoepfe(std::size_t k)
{
    // Without a part in the current row nothing may act on part 0.
    if (k == 0) {
        cmd_plotten->setEnabled(false);
        cmd_nicht_plotten->setEnabled(false);
        cmd_anzeigen->setEnabled(false);
        return;
    }
    // Only the button that would change the mark is enabled: a marked part offers "nicht plotten",
    // an unmarked one "plotten".
    const bool markiert = core_.netz.netzteile[k].Netzteil_Plotten;
    cmd_plotten->setEnabled(!markiert);
    cmd_nicht_plotten->setEnabled(markiert);
    cmd_anzeigen->setEnabled(true);
}

void frmNetzteile::Form_Load()
{
    // The default place is worked out once; later loads reuse what Form_Unload stored.
    if (zustand_.Netzteile_Position_gesetzt == 0) {
        const QScreen* bildschirm = QGuiApplication::primaryScreen();
        const QRect s = bildschirm ? bildschirm->geometry() : QRect(0, 0, 1024, 768);
        const double screen_breite = forms::Twips(s.width()), screen_hoehe = forms::Twips(s.height());
        const double hoehe = forms::Twips(frameGeometry().height());
        // The lower edge lies a twentieth of the screen above its bottom. With a screen height of
        // 16200 and a window height of 3600 this is 15390 - 3600 = 11790. A taller window is held
        // at 0, so its top stays on the screen.
        zustand_.Netzteile_Top = std::max(0, Runde_gerade(screen_hoehe * 19 / 20 - hoehe));
        zustand_.Netzteile_Left = Runde_gerade(screen_breite / 20);
        zustand_.Netzteile_Position_gesetzt = 1;
    }
    setTop(zustand_.Netzteile_Top);
    setLeft(zustand_.Netzteile_Left);
    if (!core_.programm.Icondatei_Pfad.empty())
        setWindowIcon(QIcon(Pfad_anzeigen(core_.programm.Icondatei_Pfad)));

    // The latch goes down before the list is filled, so no click handler works on half-built rows.
    Liste_bereit = 0;
    const std::size_t n = core_.netz.Anzahl_Netzteile();
    // One row a part, selected when marked; all at once, so a file of many parts
    // fills the list in time linear in their number.
    QStringList namen;
    std::vector<bool> markiert;
    namen.reserve(static_cast<qsizetype>(n));
    markiert.reserve(n);
    for (const Netzteil& teil : core_.netz.netzteile) {
        namen.append(Anzeige(teil.Netzteil_Name));
        markiert.push_back(teil.Netzteil_Plotten);
    }
    lst_netzteile->AddItems(namen, markiert);
    // The current part may be 0 or out of range; then no row is made current here, and the buttons
    // follow whatever row the list reports.
    const std::size_t aktuell = core_.netz.Aktuelles_Netzteil;
    if (aktuell >= 1 && aktuell <= n)
        lst_netzteile->setListIndex(static_cast<int>(aktuell) - 1);
    Setze_Knoepfe(Teil_der_Zeile());
    Liste_bereit = 1;
}

void frmNetzteile::Form_Activate()
{
    if (frmBrisko* h = Hauptfenster()) {
        h->menue["m_ansicht_netzteile"].setChecked(true);
        h->tlb_brisko->Buttons(5).setEnabled(false);
    }
}

void frmNetzteile::Form_Unload(bool& cancel)
{
    // The position flag stays 1, so the next Form_Load takes these values. cancel is left
    // untouched: this form does not refuse to close.
    zustand_.Netzteile_Top = Runde_gerade(Top());
    zustand_.Netzteile_Left = Runde_gerade(Left());
    if (frmBrisko* h = Hauptfenster()) {
        h->menue["m_ansicht_netzteile"].setChecked(false);
        h->tlb_brisko->Buttons(5).setEnabled(true);
    }
}

void frmNetzteile::Setze_Zeilenauswahl(forms::Formregister& reg, std::size_t Teil, bool Auswahl)
{
    // Changes the row's selection only; the part's own Netzteil_Plotten is not written here. A
    // part number outside the list is ignored.
    frmNetzteile& f = reg.Hole<frmNetzteile>();
    if (Teil >= 1 && Teil <= static_cast<std::size_t>(f.lst_netzteile->ListCount()))
        f.lst_netzteile->setSelected(static_cast<int>(Teil) - 1, Auswahl);
}

void frmNetzteile::lst_netzteile_Click()
{
    if (Liste_bereit != 1)
        return;
    // Setting the selection below must not lead back into this handler.
    Liste_bereit = 0;
    // A click makes the row current; its selection returns to the part's mark.
    const std::size_t k = Teil_der_Zeile();
    if (k != 0)
        lst_netzteile->setSelected(static_cast<int>(k) - 1, core_.netz.netzteile[k].Netzteil_Plotten);
    Setze_Knoepfe(k);
    Liste_bereit = 1;
}

void frmNetzteile::Markiere_Zeile(bool plotten)
{
    if (Liste_bereit != 1)
        return;
    const std::size_t k = Teil_der_Zeile();
    if (k == 0)
        return;
    // Row, mark and buttons change together under the latch, so they cannot drift apart.
    Liste_bereit = 0;
    lst_netzteile->setSelected(static_cast<int>(k) - 1, plotten);
    core_.netz.netzteile[k].Netzteil_Plotten = plotten;
    Setze_Knoepfe(k);
    Liste_bereit = 1;
}

void frmNetzteile::cmd_plotten_Click() { Markiere_Zeile(true); }

void frmNetzteile::cmd_nicht_plotten_Click() { Markiere_Zeile(false); }

void frmNetzteile::cmd_anzeigen_Click()
{
    if (Liste_bereit != 1)
        return;
    const std::size_t k = Teil_der_Zeile();
    Netzteilmodell& netz = core_.netz;
    // The part already shown needs no exchange; going on would only write and load it again.
    if (k == 0 || k == netz.Aktuelles_Netzteil)
        return;
    setMousePointer(forms::Mauszeiger_Sanduhr);
    // The shown part's data is written back first, while Aktuelles_Netzteil and plotblock still
    // belong to it.
    kern_.Schreibe_Netzteildaten();
    // The part's change is in no file and the user kept it (Nein): it stays shown, and the
    // list's row goes back to it.
    if (!Darf_Netzteil_verlassen(core_, Schritt::Netzteilwechsel)) {
        Liste_bereit = 0;
        if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile())
            lst_netzteile->setListIndex(static_cast<int>(netz.Aktuelles_Netzteil) - 1);
        Setze_Knoepfe(Teil_der_Zeile());
        Liste_bereit = 1;
        setMousePointer(forms::Mauszeiger_Standard);
        return;
    }
    // The old part takes its plot block back before the new one overwrites it. Going from part 2
    // to 5: plotblock goes to netzteile[2], the current number becomes 5, then netzteile[5] goes
    // to plotblock.
    if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile())
        Kopiere_in_Netzteil(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
    netz.Aktuelles_Netzteil = k;
    Kopiere_in_Plotblock(netz.netzteile[k], netz.plotblock);
    // Loads only after the number and the plot block have changed; the redraw comes last so that
    // it sees the new content.
    kern_.Lade_Netzteilinhalt();
    if (frmBrisko* h = Hauptfenster())
        h->Zeichne_Gesamtansicht();
    setMousePointer(forms::Mauszeiger_Standard);
}

} // namespace kalmor::hauptfenster
