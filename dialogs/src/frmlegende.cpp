/*
 * Lets the user edit the four title lines of the legend, with text, font and letter height, and
 * choose the corner where the legend stands. Form_Activate fills the controls from the core each
 * time the dialog is activated. Fonts, heights and the corner are written back by their handlers
 * at once, the texts only by Speichere_Texte when the dialog is left. With a printer present, a
 * height is converted to a printer font size and back, so the box shows a height that such a size
 * yields. The main window stays disabled until cmd_ok_Click, which Form_Unload also runs while the
 * program is active.
 */
#include "kalmor/dialogs/frmlegende.h"

#include <QFont>

#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "kalmor/drucker.h"
#include "kalmor/legendentexte.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::dialoge {

namespace {

constexpr int kEnter = 13;
constexpr const char* kHoehenmuster = "####0.0";
// Font dialog flags: printer fonts, ANSI only; or screen fonts, ANSI only, no size.
constexpr int kFlags_Druckerschriften = platform::cdlCFPrinterFonts | platform::cdlCFANSIOnly;
constexpr int kFlags_Bildschirmschriften =
    platform::cdlCFScreenFonts | platform::cdlCFANSIOnly | platform::cdlCFNoSizeSel;
// Where the printer's font search starts (the smallest size it tries).
constexpr std::int32_t kStartgroesse = 8;

constexpr std::array kZeilentitel{"Zeile 1 (für ganze Graphikdatei):", "Zeile 2 (nur fürs aktuelle Netzteil):",
                                  "Zeile 3 (nur fürs aktuelle Netzteil):", "Zeile 4 (nur fürs aktuelle Netzteil):"};

using forms::Arial;

// A typed height as the Single the title line holds; Zahlwert may give any
// double, a Single cannot hold more than FLT_MAX.
float Als_Single(double v)
{
    // Casting a double outside the range of float is undefined behaviour, so both ends are cut off
    // first: 1e39 becomes FLT_MAX.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// The font dialog's size as the whole printer font size it stands for.
std::int32_t Ganze_Groesse(double groesse)
{
    // Written as a negated comparison so that NaN gives 0 as well, like zero and negative sizes.
    // Other sizes are rounded, 9.75 to 10, with the upper limit tested before the narrowing cast.
    if (!(groesse > 0)) return 0;
    if (groesse > 1e6) return 1000000;
    return static_cast<std::int32_t>(std::lround(groesse));
}

}  // namespace

// Builds four rows of controls and the corner options. The control arrays are indexed by title
// line, 1 to 4, while the position tables below start at 0, hence i - 1 throughout.
frmLegende::frmLegende(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt,
                       platform::Rueckfragen& rueckfragen)
    : Form(reg, QStringLiteral("frmLegende")), core_(kern.core()), kern_(kern), haupt_(haupt), rueckfragen_(rueckfragen)
{
    setCaption(QStringLiteral("Legende"));
    Setze_Clientgroesse(8775, 6135);
    const QFont fett = Arial(true);
    const QFont normal = Arial(false);

    fra_text = new forms::Frame(QStringLiteral("fra_text"), QStringLiteral(" Titel "), this);
    fra_text->setFont(fett);
    forms::Lage(fra_text, 120, 120, 8535, 4575);
    constexpr std::array lbl_oben{480, 1440, 2520, 3600};
    constexpr std::array knopf_oben{360, 1320, 2400, 3480};
    constexpr std::array hoehe_oben{390, 1350, 2430, 3510};
    constexpr std::array einheit_oben{420, 1380, 2460, 3540};
    constexpr std::array text_oben{840, 1800, 2880, 3960};
    for (int i = 1; i <= 4; ++i) {
        auto* lb = new forms::Label(QString(), QString::fromUtf8(kZeilentitel[i - 1]), fra_text);
        lb->setFont(normal);
        forms::Lage(lb, 120, lbl_oben[i - 1], 3735, 255);
        lbl_text.Hinzu(i, lb);
        if (i >= 2) {
            auto* c = new forms::CheckBox(QString(), QStringLiteral("Standardtext"), fra_text);
            c->setFont(normal);
            forms::Lage(c, 3360, lbl_oben[i - 1], 1695, 255);
            chk_standard.Hinzu(i, c);
            c->Click = [this, i] { chk_standard_Click(i); };
        }
        auto* k = new forms::CommandButton(QString(), QStringLiteral("Schrift"), fra_text);
        k->setFont(fett);
        forms::Lage(k, 4920, knopf_oben[i - 1], 1455, 375);
        cmd_schrift.Hinzu(i, k);
        k->Click = [this, i] { cmd_schrift_Click(i); };
        auto* h = new forms::TextBox(QString(), fra_text);
        h->setFont(normal);
        forms::Lage(h, 6480, hoehe_oben[i - 1], 615, 315);
        txt_schrift.Hinzu(i, h);
        h->GotFocus = [this, i] { txt_schrift_GotFocus(i); };
        h->LostFocus = [this, i] { txt_schrift_LostFocus(i); };
        h->KeyDown = [this, i](int& code, int shift) { txt_schrift_KeyDown(i, code, shift); };
        auto* e = new forms::Label(QString(), QStringLiteral("mm (genähert)"), fra_text);
        e->setFont(normal);
        forms::Lage(e, 7080, einheit_oben[i - 1], 1335, 255);
        lbl_einheit.Hinzu(i, e);
        auto* t = new forms::TextBox(QString(), fra_text);
        t->setFont(normal);
        forms::Lage(t, 120, text_oben[i - 1], 8295, 375);
        txt_legende.Hinzu(i, t);
        t->GotFocus = [this, i] { txt_legende_GotFocus(i); };
        t->KeyDown = [this, i](int& code, int shift) { txt_legende_KeyDown(i, code, shift); };
        // Keys without a key code of their own (letters with accents, say) edit the
        // text as well; they clear the Standardtext tick like every other key.
        connect(t, &QLineEdit::textEdited, this, [this, i] {
            // The handler takes the key code by reference and does not look at it, so a dummy will
            // do. Qt raises textEdited only for edits by the user; the standard text that
            // chk_standard_Click fills in therefore does not clear the tick again.
            int code = 0;
            txt_legende_KeyDown(i, code, 0);
        });
    }

    fra_position = new forms::Frame(QStringLiteral("fra_position"), QStringLiteral(" Position "), this);
    fra_position->setFont(fett);
    forms::Lage(fra_position, 120, 4800, 4215, 1215);
    // The number k is what opt_posi_Click stores as Legendenposition: 1 and 2 are the left
    // corners, 3 and 4 the right ones, the upper one first in each pair.
    struct Ecke {
        int k;
        const char* caption;
        int left, top, width;
    };
    for (const Ecke& e : {Ecke{1, "links oben", 240, 360, 1455}, Ecke{2, "links unten", 240, 720, 1335},
                          Ecke{3, "rechts oben", 2040, 360, 1455}, Ecke{4, "rechts unten", 2040, 720, 1455}}) {
        auto* o = new forms::OptionButton(QString(), QString::fromUtf8(e.caption), fra_position);
        o->setFont(normal);
        forms::Lage(o, e.left, e.top, e.width, 255);
        opt_posi.Hinzu(e.k, o);
        o->Click = [this, k = e.k] { opt_posi_Click(k); };
    }
    cmd_ok = new forms::CommandButton(QStringLiteral("cmd_ok"), QStringLiteral("OK"), this);
    cmd_ok->setFont(fett);
    forms::Lage(cmd_ok, 7080, 5520, 1455, 375);
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

void frmLegende::Form_Load()
{
    const Hauptfenstermasse m = haupt_.Masse();
    // Only the size of this form is passed in, with position 0, 0; the position comes back in
    // lage.
    const Fensterlage lage = Zentriere_Formular(
        Fensterlage{m.Left, m.Top, m.Width, m.Height},
        Fensterlage{0, 0, static_cast<float>(forms::Twips(frameGeometry().width())),
                    static_cast<float>(forms::Twips(frameGeometry().height()))});
    setTop(static_cast<int>(lage.Top));
    setLeft(static_cast<int>(lage.Left));
    Setze_Fenstersymbol(this, core_);
    // The tab key goes through the dialog row by row: text, standard tick, font button, height.
    // Row 1 is listed separately because it has no tick.
    std::vector<QWidget*> reihenfolge{&txt_legende(1), &cmd_schrift(1), &txt_schrift(1)};
    for (int i = 2; i <= 4; ++i)
        reihenfolge.insert(reihenfolge.end(), {&txt_legende(i), &chk_standard(i), &cmd_schrift(i), &txt_schrift(i)});
    for (int k = 1; k <= 4; ++k) reihenfolge.push_back(&opt_posi(k));
    reihenfolge.push_back(cmd_ok);
    forms::Setze_Tabreihenfolge(reihenfolge);
}

void frmLegende::Form_Activate()
{
    // This comes first because the heights below depend on Drucker_vorhanden.
    kern_.Pruefe_Drucker();
    Titelzeilen& titel = core_.titelzeilen;
    txt_legende(1).setTextWert(Anzeigetext(titel[1].getTitelText()));
    for (int i = 2; i <= 4; ++i) {
        // Taking the tick away first makes the later setValue(1) a real change, even if the box
        // was still ticked from an earlier showing. The branch for an empty text depends on that:
        // it fills nothing in itself but leaves this to chk_standard_Click.
        chk_standard(i).setValue(0);
        if (!titel[i].getTitelText().empty())
            txt_legende(i).setTextWert(Anzeigetext(titel[i].getTitelText()));
        else
            chk_standard(i).setValue(1);
    }
    for (int i = 1; i <= 4; ++i) {
        const Titelzeile& z = titel[i];
        float h = z.getTitelSize();
        if (core_.druckerzustand.Drucker_vorhanden) {
            // The stored height is turned into a printer font size and that size back into the
            // height it yields. Only the box shows the result; the title line keeps its stored
            // height.
            const std::int32_t groesse = Schriftgroesse_fuer_Hoehe(core_, h, z.getTitelFont(), z.getTitelBold(),
                                                                   z.getTitelItal(), z.getTitelUndr(), kStartgroesse);
            h = Zeichenhoehe_fuer_Schriftgroesse(core_, groesse, z.getTitelFont(), z.getTitelBold(), z.getTitelItal(),
                                                 z.getTitelUndr(), h);
        }
        txt_schrift(i).setTextWert(Zahltext(h, kHoehenmuster));
    }
    // A corner outside 1..4 (a hand-edited file) marks no option and stays.
    for (int k = 1; k <= 4; ++k) opt_posi(k).setValue(false);
    const std::int32_t ecke = core_.netz.plotblock.Legendenposition;
    if (opt_posi.Geladen(ecke)) opt_posi(ecke).setValue(true);
    haupt_.Setze_Hauptfenster_Enabled(false);
}

void frmLegende::chk_standard_Click(int Index)
{
    // Removing the tick leaves the text in the box, so the standard text can serve as a start for
    // one's own wording.
    if (chk_standard(Index).Value() != 1) return;
    const Text standard = Index == 2 ? Text("(entf\xE4llt)") : Bilde_Titeltext(core_, Index);
    txt_legende(Index).setTextWert(Anzeigetext(standard));
}

void frmLegende::txt_legende_GotFocus(int Index) { txt_legende(Index).selectAll(); }
void frmLegende::txt_schrift_GotFocus(int Index) { txt_schrift(Index).selectAll(); }

void frmLegende::txt_legende_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (chk_standard.Geladen(Index)) chk_standard(Index).setValue(0);
}

void frmLegende::cmd_schrift_Click(int Index)
{
    Titelzeile& L = core_.titelzeilen[Index];
    const bool drucker = core_.druckerzustand.Drucker_vorhanden;
    platform::Schriftwahl dlg_schrift;
    dlg_schrift.FontName = Anzeigetext(L.getTitelFont());
    dlg_schrift.FontBold = L.getTitelBold();
    dlg_schrift.FontItalic = L.getTitelItal();
    dlg_schrift.FontUnderline = L.getTitelUndr();
    int flags = kFlags_Bildschirmschriften;
    if (drucker) {
        // The size is preset only with a printer, because the screen font dialog is opened without
        // a size selection.
        dlg_schrift.FontSize = Schriftgroesse_fuer_Hoehe(core_, L.getTitelSize(), L.getTitelFont(), L.getTitelBold(),
                                                         L.getTitelItal(), L.getTitelUndr(), kStartgroesse);
        flags = kFlags_Druckerschriften;
    }
    // No test for cancelling: a cancelled dialog hands back its preset, which is stored again.
    rueckfragen_.ShowFont(dlg_schrift, flags);

    const Text name = Kerntext(dlg_schrift.FontName);
    float h = L.getTitelSize();
    // The new height is computed with the font and style just chosen, not with those still stored
    // in the line.
    if (drucker)
        h = Zeichenhoehe_fuer_Schriftgroesse(core_, Ganze_Groesse(dlg_schrift.FontSize), name, dlg_schrift.FontBold,
                                             dlg_schrift.FontItalic, dlg_schrift.FontUnderline, h);
    L.setTitelFont(name);
    // Without a printer the dialog returned no size of use here, so the line keeps its height
    // while font and style still change.
    if (drucker) L.setTitelSize(h);
    L.setTitelBold(dlg_schrift.FontBold);
    L.setTitelItal(dlg_schrift.FontItalic);
    L.setTitelUndr(dlg_schrift.FontUnderline);
    if (drucker) txt_schrift(Index).setTextWert(Zahltext(h, kHoehenmuster));
}

// Takes over a typed height, on Enter as well as on leaving the box. With a printer the value is
// replaced by the height of a matching font size and shown again; without one it is stored as
// typed.
void frmLegende::Uebernimm_Hoehe(int Index)
{
    Titelzeile& L = core_.titelzeilen[Index];
    float v = Als_Single(Zahlwert(Kerntext(txt_schrift(Index).Text())));
    if (core_.druckerzustand.Drucker_vorhanden) {
        // The height box measures without the line's bold, italic and underline.
        const std::int32_t groesse = Schriftgroesse_fuer_Hoehe(core_, v, L.getTitelFont(), false, false, false, kStartgroesse);
        v = Zeichenhoehe_fuer_Schriftgroesse(core_, groesse, L.getTitelFont(), false, false, false, v);
        txt_schrift(Index).setTextWert(Zahltext(v, kHoehenmuster));
    }
    L.setTitelSize(v);
}

void frmLegende::txt_schrift_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (KeyCode == kEnter) Uebernimm_Hoehe(Index);
}

void frmLegende::txt_schrift_LostFocus(int Index) { Uebernimm_Hoehe(Index); }

// The corner is stored at once. Form_Activate also gets here when it sets the option, with the
// value that is already stored.
void frmLegende::opt_posi_Click(int Index) { core_.netz.plotblock.Legendenposition = Index; }

void frmLegende::Speichere_Texte()
{
    Titelzeilen& titel = core_.titelzeilen;
    titel[1].setTitelText(Text(Trimme(Kerntext(txt_legende(1).Text()))));
    // Line 2 keeps its blanks as typed; lines 3 and 4 lose them.
    titel[2].setTitelText(chk_standard(2).Value() == 1 ? Text() : Kerntext(txt_legende(2).Text()));
    for (int i = 3; i <= 4; ++i)
        titel[i].setTitelText(chk_standard(i).Value() == 1 ? Text() : Text(Trimme(Kerntext(txt_legende(i).Text()))));
}

void frmLegende::cmd_ok_Click()
{
    // The texts have to be stored before the redraw at the end. The main window is enabled before
    // this dialog hides, so that it can take over the activation.
    Speichere_Texte();
    haupt_.Setze_Hauptfenster_Enabled(true);
    Hide();
    Zeichne_nach_Anzeigemodus(core_, haupt_);
}

void frmLegende::Form_Unload(bool& Cancel)
{
    // While the program is shutting down nothing is stored or drawn. Otherwise closing the window
    // has the same effect as OK.
    if (!core_.programm.Programm_aktiv) return;
    cmd_ok_Click();
}

}  // namespace kalmor::dialoge
