// The page "Statistischer Test": the classes of EV, NV, EP/EH and the Grenzwert class with
// their thresholds, colours and widths; one sample picture per row with one cell per class.
#include <algorithm>
#include <cmath>

#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/einstellungen.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {

constexpr std::int32_t kRot = 255;   // RGB(255,0,0): the box while its message shows
// Indexed by row number, so entry 0 is the Grenzwert row. The counts must match the cell counts
// passed to Zeichne_Testreihe, because the mouse and arrow key handlers use them to stay inside a
// row.
constexpr int kZellen[4] = {1, 2, 4, 3};   // cells of the rows Grenzwert, EV, NV, EP/EH

QString F(double x) { return Format(x, "####0.0"); }

// The colour and width of cell `zelle` of row `reihe`.
struct Zelle {
    // Both members are references into the settings, so whatever a dialog writes through them
    // changes the stored class directly. A Zelle must not outlive the Einstellungen it was taken
    // from.
    std::int32_t& farbe;
    std::int32_t& breite;
};

Zelle Testzelle(Einstellungen& e, int reihe, int zelle)
{
    // Cells count from 0 but the settings arrays hold their classes from index 1, hence the + 1:
    // row 2, cell 3 is stnvrgb[4]. The Grenzwert row has a single class, so its cell number is
    // ignored.
    switch (reihe) {
    case 1: return {e.stevrgb[zelle + 1], e.stevdrw[zelle + 1]};
    case 2: return {e.stnvrgb[zelle + 1], e.stnvdrw[zelle + 1]};
    case 3: return {e.steprgb[zelle + 1], e.stepdrw[zelle + 1]};
    default: return {e.stndrgb, e.stnddrw};
    }
}

} // namespace

// --- Samples -----------------------------------------------------------------------------

namespace {
// Draws one horizontal line at mid-height, made of adjoining pieces of length T. Cell j runs from
// j * T to (j + 1) * T and takes its colour and width from element j + 1; element 0 of C and D is
// not read.
template <class Farben, class Breiten>
void Zeichne_Testreihe(Musterbild& p, std::int32_t hintergrund, int zellen, double T, const Farben& C, const Breiten& D)
{
    p.DrawStyle(platform::vbSolid);
    p.BackColor(hintergrund);
    p.Cls();
    const double y = p.ScaleHeight() / 2;
    for (int j = 0; j < zellen; ++j) {
        p.DrawWidth(D[j + 1]);
        p.ForeColor(C[j + 1]);
        p.Line(j * T, y, (j + 1) * T, y);
    }
}
} // namespace

void frmDarstellungen::Zeichne_Muster_EV()
{
    const Einstellungen& e = core_.einstellungen;
    Zeichne_Testreihe(pic_testwert(1), dienste_.Hintergrundfarbe, 2, auswahl_.Testzellenbreite, e.stevrgb, e.stevdrw);
    // Drawing a row also writes its stored thresholds into the text boxes, so a redraw replaces
    // whatever was typed there.
    txt_ev_wert->setTextWert(F(e.stevwert[1]));
}

void frmDarstellungen::Zeichne_Muster_NV()
{
    const Einstellungen& e = core_.einstellungen;
    Zeichne_Testreihe(pic_testwert(2), dienste_.Hintergrundfarbe, 4, auswahl_.Testzellenbreite, e.stnvrgb, e.stnvdrw);
    // Four classes are separated by three thresholds, so there is one text box fewer than there
    // are cells.
    for (int k = 1; k <= 3; ++k)
        txt_nv_wert(k).setTextWert(F(e.stnvwert[k]));
}

void frmDarstellungen::Zeichne_Muster_EP()
{
    const Einstellungen& e = core_.einstellungen;
    Zeichne_Testreihe(pic_testwert(3), dienste_.Hintergrundfarbe, 3, auswahl_.Testzellenbreite, e.steprgb, e.stepdrw);
    for (int k = 1; k <= 2; ++k)
        txt_ep_wert(k).setTextWert(F(e.stepwert[k]));
}

void frmDarstellungen::Zeichne_Muster_Grenzwert()
{
    const Einstellungen& e = core_.einstellungen;
    // The Grenzwert class is stored as single values, while Zeichne_Testreihe reads from index 1.
    // The leading 0 only fills the element that is skipped.
    const std::array<std::int32_t, 2> C{0, e.stndrgb};
    const std::array<std::int32_t, 2> D{0, e.stnddrw};
    Zeichne_Testreihe(pic_testwert(0), dienste_.Hintergrundfarbe, 1, auswahl_.Testzellenbreite, C, D);
    txt_grenzwert->setTextWert(F(e.stndwert));
}

// --- Selection ---------------------------------------------------------------------------

void frmDarstellungen::Zeige_Testauswahl()
{
    const int zelle = auswahl_.Auswahl_Testzelle;
    QString text;
    switch (auswahl_.Auswahl_Test) {
    case 1:
        // In the EV row the first cell is the class above the threshold, the reverse of NV and EP,
        // where the last cell is the one above. The text comes from the box as it stands, not from
        // the settings.
        text = (zelle == 0 ? QString::fromUtf8("für EV > ") : QString::fromUtf8("für EV < ")) + txt_ev_wert->Text().trimmed();
        break;
    case 2:
        // Cells 0 to 2 are the classes below thresholds 1 to 3. Cell 3 is the class above the
        // third threshold and so shares its box with cell 2.
        text = zelle <= 2 ? QString::fromUtf8("für NV < ") + txt_nv_wert(zelle + 1).Text().trimmed()
                          : QString::fromUtf8("für NV > ") + txt_nv_wert(3).Text().trimmed();
        break;
    case 3:
        text = zelle <= 1 ? QString::fromUtf8("für EP < ") + txt_ep_wert(zelle + 1).Text().trimmed()
                          : QString::fromUtf8("für EP > ") + txt_ep_wert(2).Text().trimmed();
        break;
    default:
        text = QString::fromUtf8("für NV, EP, EH mit EV < ") + txt_grenzwert->Text().trimmed();
        break;
    }
    lbl_Fuer_test->setText(text);
}

void frmDarstellungen::pic_testwert_MouseDown(int Index, double X)
{
    // The old row's marker has to be hidden while Auswahl_Test still names that row.
    lbl_testwert(auswahl_.Auswahl_Test).setVisible(false);
    auswahl_.Auswahl_Test = Index;
    Bildlabel& marke = lbl_testwert(Index);
    // The marker's width serves as the cell width: with a width of 100, X = 250 gives cell 2,
    // which the EV row limits to 1. A width of zero selects cell 0 instead of dividing by it.
    const double breite = marke.Width();
    const double zelle = breite > 0 ? std::floor(X / breite) : 0;
    // A click on the right edge itself (or outside) stays in the row's last or first cell.
    auswahl_.Auswahl_Testzelle = static_cast<std::int32_t>(
        std::clamp(std::isnan(zelle) ? 0.0 : zelle, 0.0, static_cast<double>(kZellen[Index] - 1)));
    marke.setLeft(auswahl_.Auswahl_Testzelle * breite);
    marke.setVisible(true);
    Zeige_Testauswahl();
}

void frmDarstellungen::pic_testwert_KeyDown(int KeyCode)
{
    // 37 to 40 are the arrow keys left, up, right and down. For other keys the selection and its
    // marker stay as they are.
    if (KeyCode < 37 || KeyCode > 40)
        return;
    lbl_testwert(auswahl_.Auswahl_Test).setVisible(false);
    int reihe = auswahl_.Auswahl_Test;
    int zelle = auswahl_.Auswahl_Testzelle;
    switch (KeyCode) {
    case 39:   // right: through the ten cells EV 0, 1, NV 0..3, EP/EH 0..2, Grenzwert
        if (reihe == 0) {
            reihe = 1;
            zelle = 0;
        } else if (zelle < kZellen[reihe] - 1) {
            ++zelle;
        } else {
            // After the last EP/EH cell comes row 0, the Grenzwert, from where the next step leads
            // back to EV.
            reihe = reihe == 3 ? 0 : reihe + 1;
            zelle = 0;
        }
        break;
    case 37:   // left: the same ring backwards
        if (reihe == 0) {
            reihe = 3;
            zelle = 2;
        } else if (zelle > 0) {
            --zelle;
        } else if (reihe == 1) {
            // The cell is already 0 here, which is the only cell of the Grenzwert row.
            reihe = 0;
        } else {
            reihe = reihe - 1;
            zelle = kZellen[reihe] - 1;
        }
        break;
    case 40:   // down: EV, NV, EP/EH, Grenzwert, then EV again
        switch (reihe) {
        // The rows differ in length, so the outer cells are matched: EV cell 1 leads to NV cell 3,
        // the last one.
        case 1: reihe = 2; zelle = zelle == 1 ? 3 : 0; break;
        case 2: reihe = 3; zelle = std::min(zelle, 2); break;
        case 3: reihe = 0; zelle = 0; break;
        default: reihe = 1; zelle = 0; break;
        }
        break;
    case 38:   // up
        switch (reihe) {
        case 1: reihe = 0; zelle = 0; break;
        case 2: reihe = 1; zelle = zelle <= 1 ? 0 : 1; break;
        // Last cell leads to last cell, so up does not always undo down: NV cell 2 goes down to
        // EP/EH cell 2, and up from there arrives at NV cell 3.
        case 3: reihe = 2; zelle = zelle == 2 ? 3 : zelle; break;
        default: reihe = 3; zelle = 0; break;
        }
        break;
    default: break;
    }
    // The selection must be stored before Zeige_Testauswahl, which builds its text from these two
    // members.
    auswahl_.Auswahl_Test = reihe;
    auswahl_.Auswahl_Testzelle = zelle;
    Bildlabel& marke = lbl_testwert(reihe);
    marke.setLeft(zelle * marke.Width());
    marke.setVisible(true);
    Zeige_Testauswahl();
}

// --- Thresholds ------------------------------------------------------------------------------

void frmDarstellungen::Pruefe_Testwert(forms::TextBox& box, double min, double max, double& wert)
{
    QString t = box.Text();
    if (const int komma = t.indexOf(QLatin1Char(',')); komma >= 0)
        t[komma] = QLatin1Char('.');
    // The value goes into the setting before the range check; melde then replaces it with the
    // limit if it lies outside. For the EV box "120,5" becomes 120.5, is reported, and ends as
    // 100.
    wert = Wert(t);
    box.setTextWert(F(wert));
    auto melde = [&](const QString& text, double grenze) {
        const QPalette vorher = box.palette();
        QPalette rot = vorher;
        rot.setColor(QPalette::Base, platform::Farbe_zu_QColor(kRot));
        box.setPalette(rot);
        Meldung(text, QStringLiteral(" Fehler "));
        wert = grenze;
        box.setTextWert(F(wert));
        box.setPalette(vorher);
    };
    // Both limits are themselves accepted values.
    if (wert < min)
        melde(QStringLiteral("Wert kleiner ") + F(min) + QStringLiteral(" nicht sinnvoll"), min);
    else if (wert > max)
        melde(QString::fromUtf8("Wert größer ") + F(max) + QStringLiteral(" nicht sinvoll"), max);
}

void frmDarstellungen::Pruefe_Testreihe(int reihe)
{
    Einstellungen& e = core_.einstellungen;
    constexpr double kObergrenze = 99999.9;
    // Thresholds within a row are checked in ascending order, because each one's lower limit is
    // the value just settled for the one before. With NV entries 5, 3 and 8, the 3 is reported and
    // raised to 5, and the 8 is then checked against 5.
    switch (reihe) {
    case 1: Pruefe_Testwert(*txt_ev_wert, 0, 100, e.stevwert[1]); break;
    case 2:
        Pruefe_Testwert(txt_nv_wert(1), 0, kObergrenze, e.stnvwert[1]);
        Pruefe_Testwert(txt_nv_wert(2), e.stnvwert[1], kObergrenze, e.stnvwert[2]);
        Pruefe_Testwert(txt_nv_wert(3), e.stnvwert[2], kObergrenze, e.stnvwert[3]);
        break;
    case 3:
        Pruefe_Testwert(txt_ep_wert(1), 0, kObergrenze, e.stepwert[1]);
        Pruefe_Testwert(txt_ep_wert(2), e.stepwert[1], kObergrenze, e.stepwert[2]);
        break;
    default: Pruefe_Testwert(*txt_grenzwert, 0.5, 100, e.stndwert); break;
    }
}

// --- Colour, width, Standard -------------------------------------------------------------

namespace {
void Zeichne_Reihe(frmDarstellungen& d, int reihe)
{
    switch (reihe) {
    case 1: d.Zeichne_Muster_EV(); break;
    case 2: d.Zeichne_Muster_NV(); break;
    case 3: d.Zeichne_Muster_EP(); break;
    default: d.Zeichne_Muster_Grenzwert(); break;
    }
}
} // namespace

void frmDarstellungen::cmd_test_farbe_Click()
{
    const int reihe = auswahl_.Auswahl_Test;
    // Testzelle hands over a reference to the selected class's colour, so the choice lands in the
    // settings without being copied back, and the redraw reads it from there.
    Waehle_Farbe(Testzelle(core_.einstellungen, reihe, auswahl_.Auswahl_Testzelle).farbe);
    Zeichne_Reihe(*this, reihe);
}

void frmDarstellungen::cmd_test_strich_Click()
{
    const int reihe = auswahl_.Auswahl_Test;
    const QString caption = reihe == 1   ? QString::fromUtf8("Strichstärke EV")
                            : reihe == 2 ? QString::fromUtf8("Strichstärke NV")
                            : reihe == 3 ? QString::fromUtf8("Strichstärke EP /EH")
                                         : QString::fromUtf8("Strichstärke Grenzwert");
    Waehle_Strichstaerke(Testzelle(core_.einstellungen, reihe, auswahl_.Auswahl_Testzelle).breite, false, caption);
    Zeichne_Reihe(*this, reihe);
}

void frmDarstellungen::cmd_standard_test_Click()
{
    Einstellungen_Testgroessen(core_.einstellungen, 1);
    // The faktorStrich setting belongs to the combo outside the pages, so the combo's text has to
    // be updated here as well; the row drawing below does not touch it.
    core_.einstellungen.faktorStrich = 1;
    cbo_ueberhoehung->setTextWert(Format(core_.einstellungen.faktorStrich, "#0"));
    Zeichne_Muster_EV();
    Zeichne_Muster_NV();
    Zeichne_Muster_EP();
    Zeichne_Muster_Grenzwert();
}

} // namespace kalmor::dialoge
