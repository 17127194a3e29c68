/*
 * The dialog edits the part of the settings that concerns the boundary file: its path, two list
 * codes and six rows of five transformation parameters. Zeige_Werte carries the settings into the
 * controls. A checked path goes back into the settings at once, whereas the text of the rows is
 * stored only by OK. The optimiser run writes a second file while window events keep being
 * processed, so its handler must allow for the dialog changing or vanishing meanwhile. Activation
 * disables the main window, and both OK and unloading enable it again.
 */
#include "kalmor/dialogs/frmverwopt.h"

#include <QCoreApplication>
#include <QFont>
#include <QPointer>

#include <array>

#include "kalmor/dialogs/verwgrenz_optimierer.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/forms/twips.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::dialoge {

namespace {

constexpr int kEnter = 13;
// One pattern serves all five numbers of a row, on display from the settings as well as after a
// check, so equal values read alike in both cases.
constexpr const char* kParametermuster = "########0.0###";

const QString kTitel_Dateiwahl = QStringLiteral("Verwaltungsgrenzendatei wählen");
const QString kTitel_Parameter = QStringLiteral("Transformationsparameter vorgeben");
const QString kTitel_Optimieren = QStringLiteral("Verwaltungsgrenzendatei optimieren");
const QString kMeldung_Parameter = QStringLiteral("Bitte überprüfen Sie die eingebenen Parameter.");
const QString kOptimieren = QStringLiteral("Optimieren");

// Entries of the two lists; position k is code k.
constexpr std::array kEllipsoide{"Bessel", "Hayford (internatinal)", "WGS 72", "GRS 80 (WGS 84)", "Krassowsky"};
constexpr std::array kAbbildungen{"Gauß-Krüger (3°-Streifen)", "UTM"};
// Zero-based, while the rows count from 1: row i takes entry i - 1.
constexpr std::array kZeilennamen{"DHDN:", "ETRS 89:", "andere:"};

using forms::Arial;

// The mouse pointer of one control, restored however the work ends.
class Sanduhr_auf {
public:
    explicit Sanduhr_auf(QWidget* w) : w_(w) { w_->setCursor(Qt::WaitCursor); }
    ~Sanduhr_auf()
    {
        // The run behind this cursor processes events, so the control can be destroyed before the
        // guard is; the pointer is then null and nothing is reset.
        if (w_) w_->unsetCursor();
    }
    // A copy would reset the pointer at the end of its own life, while the work still goes on.
    Sanduhr_auf(const Sanduhr_auf&) = delete;
    Sanduhr_auf& operator=(const Sanduhr_auf&) = delete;

private:
    // QPointer turns null by itself when the widget is destroyed, which the destructor relies on.
    QPointer<QWidget> w_;
};

}  // namespace

// Centres the dialog on the main window's outer rectangle, then pushes it right or down if it
// would cover the window's border or head. With Left 1000, Width 10000 and ScaleWidth 9800, a
// dialog 7500 wide gets 1000 + 1250 = 2250. One 12000 wide would get 0 and is moved to the limit
// 1200.
Dialogposition Platziere_frmVerwopt(const Hauptfenstermasse& h, float Width, float Height)
{
    Dialogposition p;
    p.Left = h.Left + (h.Width - Width) / 2;
    // The whole difference between outer and inner width is counted as lying on the left, so the
    // limit is at or right of the true inner edge.
    const float links = h.Left + h.Width - h.ScaleWidth;
    if (links > p.Left) p.Left = links;
    p.Top = h.Top + (h.Height - Height) / 2;
    // The same for the height: everything that is not inner area is taken to lie above it.
    const float oben = h.Top + h.Height - h.ScaleHeight;
    if (oben > p.Top) p.Top = oben;
    return p;
}

// The text form of a row: five numbers in the order dB, dL, mB, mL, Rot with one space between
// them. Callers must pass them in this order, since five doubles in a wrong order still compile.
QString Parameterzeile(double dB, double dL, double mB, double mL, double Rot)
{
    return QStringList{Zahltext(dB, kParametermuster), Zahltext(dL, kParametermuster), Zahltext(mB, kParametermuster),
                       Zahltext(mL, kParametermuster), Zahltext(Rot, kParametermuster)}
        .join(QLatin1Char(' '));
}

// Builds the controls and connects their handlers, but fills in no settings; that waits for
// Form_Activate. Sizes and positions are in twips.
frmVerwopt::frmVerwopt(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt,
                       platform::Rueckfragen& rueckfragen)
    : Form(reg, QStringLiteral("frmVerwopt")), core_(kern.core()), kern_(kern), haupt_(haupt),
      rueckfragen_(rueckfragen)
{
    setCaption(QStringLiteral("Verwaltungsgrenzendatei, Datumsübergänge"));
    Setze_Clientgroesse(7470, 7230);
    const QFont fett = Arial(true);
    const QFont normal = Arial(false);
    // These two helpers capture locals by reference and so may be used only inside the
    // constructor, unlike the event handlers further down, which outlive it.
    auto label = [&](const QString& name, const QString& caption, QWidget* in, int l, int t, int w, int h) {
        auto* lb = new forms::Label(name, caption, in);
        lb->setFont(normal);
        forms::Lage(lb, l, t, w, h);
        return lb;
    };
    auto knopf = [&](const QString& name, const QString& caption, QWidget* in, int l, int t, int w, int h) {
        auto* k = new forms::CommandButton(name, caption, in);
        k->setFont(fett);
        forms::Lage(k, l, t, w, h);
        return k;
    };

    // Controls created with this frame as parent are placed relative to its corner, not to the
    // dialog's.
    fra_verwgr = new forms::Frame(QStringLiteral("fra_verwgr"), QStringLiteral(" Verwaltungsgrenzen "), this);
    fra_verwgr->setFont(fett);
    forms::Lage(fra_verwgr, 120, 120, 7215, 3735);
    lbl_grendatei = label(QStringLiteral("lbl_grendatei"), QStringLiteral("Datei:"), fra_verwgr, 240, 480, 1695, 255);
    txt_grendatei = new forms::TextBox(QStringLiteral("txt_grendatei"), fra_verwgr);
    txt_grendatei->setFont(normal);
    forms::Lage(txt_grendatei, 2040, 480, 4575, 285);
    cmd_grendatei = knopf(QStringLiteral("cmd_grendatei"), QStringLiteral("..."), fra_verwgr, 6600, 480, 495, 285);
    cmd_gren_opti = knopf(QStringLiteral("cmd_gren_opti"), kOptimieren, fra_verwgr, 2040, 840, 1335, 285);
    // The combos are wider than designed, so that "Gauß-Krüger (3°-Streifen)" shows whole.
    lbl_gren_elli = label(QStringLiteral("lbl_gren_elli"), QStringLiteral("Ellipsoid:"), fra_verwgr, 240, 1320, 2415, 255);
    cbo_gren_elli = new forms::ComboBox(QStringLiteral("cbo_gren_elli"), false, fra_verwgr);
    cbo_gren_elli->setFont(normal);
    forms::Lage(cbo_gren_elli, 2040, 1320, 2775, 315);
    for (const char* e : kEllipsoide) cbo_gren_elli->AddItem(QString::fromUtf8(e));
    lbl_gren_abbi = label(QStringLiteral("lbl_gren_abbi"), QStringLiteral("Abbildung:"), fra_verwgr, 240, 1710, 2415, 255);
    cbo_gren_abbi = new forms::ComboBox(QStringLiteral("cbo_gren_abbi"), false, fra_verwgr);
    cbo_gren_abbi->setFont(normal);
    forms::Lage(cbo_gren_abbi, 2040, 1680, 2775, 315);
    for (const char* a : kAbbildungen) cbo_gren_abbi->AddItem(QString::fromUtf8(a));

    fra_numbez = new forms::Frame(QStringLiteral("fra_numbez"), QStringLiteral(" Nummerierungsbezirke im DHDN "), this);
    fra_numbez->setFont(fett);
    forms::Lage(fra_numbez, 120, 3960, 7215, 1935);

    const QString kopf = QStringLiteral("Transformationsparameter:");
    // Index 0 of both label arrays is the heading. The rows start at 1, so that one index serves
    // label, text box and settings array alike.
    lbl_gren_tr.Hinzu(0, label(QString(), kopf, fra_verwgr, 240, 2160, 3255, 255));
    lbl_numb_tr.Hinzu(0, label(QString(), kopf, fra_numbez, 240, 360, 3255, 255));
    for (int i = 1; i <= 3; ++i) {
        const QString name = QString::fromUtf8(kZeilennamen[i - 1]);
        // Rows are 360 twips apart: 2520, 2880 and 3240 here, 720, 1080 and 1440 in the other
        // frame.
        const int oben_gren = 2520 + 360 * (i - 1);
        const int oben_numb = 720 + 360 * (i - 1);
        lbl_gren_tr.Hinzu(i, label(QString(), name, fra_verwgr, 240, oben_gren, 1815, 255));
        lbl_numb_tr.Hinzu(i, label(QString(), name, fra_numbez, 240, oben_numb, 1815, 255));
        auto* g = new forms::TextBox(QString(), fra_verwgr);
        auto* n = new forms::TextBox(QString(), fra_numbez);
        g->setFont(normal);
        n->setFont(normal);
        forms::Lage(g, 2040, oben_gren, 5055, 285);
        forms::Lage(n, 2040, oben_numb, 5055, 285);
        txt_gren_tr.Hinzu(i, g);
        txt_numb_tr.Hinzu(i, n);
        // The row number is captured by value; a reference to the loop variable would dangle once
        // the loop has ended.
        g->GotFocus = [this, i] { txt_gren_tr_GotFocus(i); };
        g->KeyDown = [this, i](int& KeyCode, int Shift) { txt_gren_tr_KeyDown(i, KeyCode, Shift); };
        n->GotFocus = [this, i] { txt_numb_tr_GotFocus(i); };
        n->KeyDown = [this, i](int& KeyCode, int Shift) { txt_numb_tr_KeyDown(i, KeyCode, Shift); };
    }
    cmd_standard = knopf(QStringLiteral("cmd_standard"), QStringLiteral("Standard"), this, 5640, 6120, 1575, 375);
    cmd_ok = knopf(QStringLiteral("cmd_ok"), QStringLiteral("OK"), this, 5640, 6600, 1575, 375);

    cmd_grendatei->Click = [this] { cmd_grendatei_Click(); };
    txt_grendatei->GotFocus = [this] { txt_grendatei_GotFocus(); };
    txt_grendatei->LostFocus = [this] { txt_grendatei_LostFocus(); };
    txt_grendatei->KeyDown = [this](int& KeyCode, int Shift) { txt_grendatei_KeyDown(KeyCode, Shift); };
    cbo_gren_elli->Click = [this] { cbo_gren_elli_Click(); };
    cbo_gren_abbi->Click = [this] { cbo_gren_abbi_Click(); };
    cmd_gren_opti->Click = [this] { cmd_gren_opti_Click(); };
    cmd_standard->Click = [this] { cmd_standard_Click(); };
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

// Works with the outer size of the dialog, frame included, converted from pixels to twips. It runs
// on loading and again on activation, so a main window moved or resized in between is taken into
// account.
void frmVerwopt::Platzieren()
{
    const QRect rahmen = frameGeometry();
    const Dialogposition p = Platziere_frmVerwopt(haupt_.Masse(), static_cast<float>(forms::Twips(rahmen.width())),
                                                  static_cast<float>(forms::Twips(rahmen.height())));
    setLeft(static_cast<int>(p.Left));
    setTop(static_cast<int>(p.Top));
}

void frmVerwopt::Form_Load()
{
    Platzieren();
    Setze_Fenstersymbol(this, core_);
    // OK comes before Standard in the tab order although it lies below it on the dialog.
    forms::Setze_Tabreihenfolge({txt_grendatei, cmd_grendatei, cmd_gren_opti, cbo_gren_elli, cbo_gren_abbi,
                                 &txt_gren_tr(1), &txt_gren_tr(2), &txt_gren_tr(3), &txt_numb_tr(1), &txt_numb_tr(2),
                                 &txt_numb_tr(3), cmd_ok, cmd_standard});
}

// Steps 2 to 4 of Activate, also Standard's: path, lists and the six rows from the settings.
void frmVerwopt::Zeige_Werte()
{
    const Einstellungen& e = core_.einstellungen;
    txt_grendatei->setTextWert(Anzeigetext(e.Grenzdatei_Pfad));
    // A code outside the list (a hand-edited settings file) shows no entry and stays.
    auto zeige = [](forms::ComboBox* box, std::int32_t code) {
        // Codes count from 1 and list positions from 0: code 3 selects position 2, while 0, or 6
        // in the list of five ellipsoids, gives -1.
        box->setListIndex(code >= 1 && code <= box->count() ? code - 1 : -1);
    };
    zeige(cbo_gren_elli, e.Grenz_Ellipsoid);
    zeige(cbo_gren_abbi, e.Grenz_Abbildung);
    for (int i = 1; i <= 3; ++i) {
        txt_gren_tr(i).setTextWert(
            Parameterzeile(e.Grenz_Tr_dB[i], e.Grenz_Tr_dL[i], e.Grenz_Tr_mB[i], e.Grenz_Tr_mL[i], e.Grenz_Tr_Rot[i]));
        txt_numb_tr(i).setTextWert(Parameterzeile(e.Numbez_Tr_dB[i], e.Numbez_Tr_dL[i], e.Numbez_Tr_mB[i],
                                                  e.Numbez_Tr_mL[i], e.Numbez_Tr_Rot[i]));
    }
}

// Everything is read anew from the settings, so row text that was typed but not taken over by OK
// is replaced here.
void frmVerwopt::Form_Activate()
{
    Platzieren();
    Zeige_Werte();
    // Must be matched by an enabling call on the ways out; cmd_ok_Click and Form_Unload make it.
    haupt_.Setze_Hauptfenster_Enabled(false);
    Fokus_auf(txt_grendatei);
}

void frmVerwopt::Melde_Pfad_fehlt()
{
    // The window shows the text as typed; lines are broken with "\n", which
    // the message boxes of this platform render as a line break.
    rueckfragen_.MsgBox(txt_grendatei->Text() + QStringLiteral("\nDatei konnte nicht gefunden werden.\n"
                                                               "Überprüfen Sie, ob der Dateiname richtig ist."),
                        platform::vbOKOnly | platform::vbExclamation, kTitel_Dateiwahl);
}

// The path check of the path box: an existing file becomes the boundary file.
bool frmVerwopt::Pruefe_Pfad(bool mit_Fokus)
{
    const QString p = txt_grendatei->Text();
    // A path that 1252 cannot name cannot be kept by the settings: not found.
    const std::optional<Text> pfad = Von_Utf8(Trimme(p.toStdString()));
    // Removes a "fertig" left by an earlier run, since the path may now name another file.
    cmd_gren_opti->setText(kOptimieren);
    // The conversion result is tested first because it holds no value when the text could not be
    // converted.
    if (pfad && Datei_vorhanden(*pfad)) {
        core_.einstellungen.Grenzdatei_Pfad = *pfad;
        cmd_gren_opti->setEnabled(true);
        return true;
    }
    // The setting keeps its previous path here. Optimising reads the setting and not the box, so
    // with the button enabled it would work on a file other than the one displayed.
    cmd_gren_opti->setEnabled(false);
    Melde_Pfad_fehlt();
    // Enter asks for the focus to return to the box. Leaving the box does not, as that would pull
    // the user back from the control just chosen.
    if (mit_Fokus) Fokus_auf(txt_grendatei);
    return false;
}

void frmVerwopt::txt_grendatei_GotFocus() { txt_grendatei->selectAll(); }

void frmVerwopt::txt_grendatei_LostFocus() { Pruefe_Pfad(false); }

void frmVerwopt::txt_grendatei_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode != kEnter) return;
    Pruefe_Pfad(true);
}

void frmVerwopt::cmd_grendatei_Click()
{
    dlg_grendatei.DialogTitle = kTitel_Dateiwahl;
    dlg_grendatei.InitDir = QString::fromStdString(core_.dienste.ordner.programFolder());
    const Text& pfad = core_.einstellungen.Grenzdatei_Pfad;
    // The dialog object is a member, so if the current path names no existing file, FileName keeps
    // what the last use left in it.
    if (Datei_vorhanden(pfad)) dlg_grendatei.FileName = Anzeigetext(pfad);
    dlg_grendatei.Filter = QStringLiteral("Alle *.dat|*.dat|Alle Dateien (*.*)|*.*");
    dlg_grendatei.Flags = platform::cdlOFNFileMustExist;
    rueckfragen_.ShowOpen(dlg_grendatei);  // a cancel leaves FileName as it was

    // After a cancel this is still the preset name, so a cancel with an existing boundary file
    // simply sets the same path again.
    const std::string f(Trimme(dlg_grendatei.FileName.toStdString()));
    if (!f.empty()) {
        if (const std::optional<Text> gewaehlt = Von_Utf8(f)) {
            core_.einstellungen.Grenzdatei_Pfad = *gewaehlt;
            txt_grendatei->setTextWert(Anzeigetext(*gewaehlt));
            return;
        }
        // A file whose path 1252 cannot name cannot be kept: told as not found.
        cmd_gren_opti->setText(kOptimieren);
        cmd_gren_opti->setEnabled(false);
        rueckfragen_.MsgBox(dlg_grendatei.FileName + QStringLiteral("\nDatei konnte nicht gefunden werden.\n"
                                                                    "Überprüfen Sie, ob der Dateiname richtig ist."),
                            platform::vbOKOnly | platform::vbExclamation, kTitel_Dateiwahl);
        return;
    }
    // Reached only with an empty FileName. The text in the box then decides: if it names an
    // existing file nothing changes, otherwise it is reported as missing.
    const std::optional<Text> box = Von_Utf8(Trimme(txt_grendatei->Text().toStdString()));
    if (box && Datei_vorhanden(*box)) return;
    cmd_gren_opti->setText(kOptimieren);
    cmd_gren_opti->setEnabled(false);
    Melde_Pfad_fehlt();
}

// The settings field itself is handed over, so a choice in either list does not wait for OK.
void frmVerwopt::cbo_gren_elli_Click() { Wert_aus_Liste(*cbo_gren_elli, core_.einstellungen.Grenz_Ellipsoid); }
void frmVerwopt::cbo_gren_abbi_Click() { Wert_aus_Liste(*cbo_gren_abbi, core_.einstellungen.Grenz_Abbildung); }

void frmVerwopt::txt_gren_tr_GotFocus(int Index) { txt_gren_tr(Index).selectAll(); }
void frmVerwopt::txt_numb_tr_GotFocus(int Index) { txt_numb_tr(Index).selectAll(); }

// Reads a row into the five values: a sound row is shown normalised, a faulty one
// (status 1) is reported. Returns the status.
int frmVerwopt::Lies_Zeile(forms::TextBox& zeile, double& dB, double& dL, double& mB, double& mL, double& Rot)
{
    int status = 0;
    // The parser takes its results in the order dB, mB, dL, mL, unlike this method and
    // Parameterzeile, which have dL before mB. All are doubles, so the compiler would not notice a
    // swap.
    Lies_Parameterzeile(Kerntext(zeile.Text()), dB, mB, dL, mL, Rot, status);
    // Any status other than 0 and 1 leaves the text as typed, shows no message and is merely
    // passed back.
    if (status == 0)
        zeile.setTextWert(Parameterzeile(dB, dL, mB, mL, Rot));
    else if (status == 1)
        rueckfragen_.MsgBox(kMeldung_Parameter, platform::vbOKOnly | platform::vbExclamation, kTitel_Parameter);
    return status;
}

// Enter in a row checks it and shows it normalised; nothing is stored.
void frmVerwopt::Pruefe_Zeile(forms::TextBox& zeile)
{
    // Locals take the parsed values, so this check cannot alter the settings, in contrast to OK,
    // which passes the settings fields themselves.
    double dB = 0, mB = 0, dL = 0, mL = 0, Rot = 0;
    // With the faulty text selected, typing replaces it at once.
    if (Lies_Zeile(zeile, dB, dL, mB, mL, Rot) == 1) zeile.selectAll();
}

void frmVerwopt::txt_gren_tr_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (KeyCode == kEnter) Pruefe_Zeile(txt_gren_tr(Index));
}

void frmVerwopt::txt_numb_tr_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (KeyCode == kEnter) Pruefe_Zeile(txt_numb_tr(Index));
}

void frmVerwopt::cmd_standard_Click()
{
    // The defaults must be set before Zeige_Werte runs, because that reads nothing but the
    // settings.
    kern_.Setze_Verwaltungsgrenzen_Standard();
    Zeige_Werte();
}

// Runs the optimiser and turns each outcome into a message where one is due. Only a written output
// file gives true; the caller then makes it the boundary file.
bool frmVerwopt::Optimiere_Verwaltungsgrenzen(const Text& Eingabe, const Text& Ausgabe)
{
    // The window stays responsive: other controls, OK and the close box work meanwhile.
    const Optimierungsergebnis r =
        Optimiere_Verwaltungsgrenzdatei(Eingabe, Ausgabe, [] { QCoreApplication::processEvents(); });
    switch (r.status) {
    case Optimierungsergebnis::Status::fertig:
        // Written, and what the save did beside it (a file it displaced and kept) is told.
        if (!r.Ausgabe_Hinweise.empty()) {
            rueckfragen_.MsgBox(Anzeigetext(Ausgabe) + QStringLiteral("\nDie Datei wurde geschrieben. ") +
                                    Anzeigetext(r.Ausgabe_Hinweise),
                                platform::vbOKOnly | platform::vbInformation, kTitel_Optimieren);
        }
        return true;
    case Optimierungsergebnis::Status::Eingabe_nicht_lesbar:
        rueckfragen_.MsgBox(Anzeigetext(Eingabe) + QStringLiteral("\nDie Datei konnte nicht gelesen werden."),
                            platform::vbOKOnly | platform::vbExclamation, kTitel_Optimieren);
        return false;
    case Optimierungsergebnis::Status::zu_gross:
        rueckfragen_.MsgBox(Anzeigetext(Eingabe) + QStringLiteral("\nDie Datei ist zu groß, um sie zu optimieren."),
                            platform::vbOKOnly | platform::vbExclamation, kTitel_Optimieren);
        return false;
    case Optimierungsergebnis::Status::Ausgabe_nicht_schreibbar:
        // Notes from the save are appended to the failure message after a space, and without any
        // the message ends at its full stop.
        rueckfragen_.MsgBox(Anzeigetext(Ausgabe) + QStringLiteral("\nDie Datei konnte nicht geschrieben werden.") +
                                (r.Ausgabe_Hinweise.empty() ? QString() : QStringLiteral(" ") + Anzeigetext(r.Ausgabe_Hinweise)),
                            platform::vbOKOnly | platform::vbExclamation, kTitel_Optimieren);
        return false;
    }
    return false;
}

void frmVerwopt::cmd_gren_opti_Click()
{
    // Becomes null if the dialog is destroyed while the run processes events, which is how the
    // code below learns of it.
    QPointer<frmVerwopt> selbst(this);
    // The names are fixed before the run: the path may change while events go through.
    const Text eingabe = core_.einstellungen.Grenzdatei_Pfad;
    const Text ausgabe = Optimierte_Grenzdatei(eingabe);
    bool fertig = false;
    {
        // The inner block limits the waiting pointer to the run, so it is reset before the outcome
        // is shown on the button.
        Sanduhr_auf sanduhr(cmd_gren_opti);
        cmd_gren_opti->setText(QStringLiteral("das dauert ..."));
        // Clicks are still delivered during the run, and one on this button would start a second
        // run inside the first.
        cmd_gren_opti->setEnabled(false);
        fertig = Optimiere_Verwaltungsgrenzen(eingabe, ausgabe);
        if (!selbst) {
            // The dialog went during the run; the new file still becomes the boundary file.
            if (fertig) core_.einstellungen.Grenzdatei_Pfad = ausgabe;
            return;
        }
    }
    if (!fertig) {
        // The boundary file stays the input, and the button is ready for another try.
        cmd_gren_opti->setText(kOptimieren);
        cmd_gren_opti->setEnabled(true);
        return;
    }
    core_.einstellungen.Grenzdatei_Pfad = ausgabe;
    txt_grendatei->setTextWert(Anzeigetext(ausgabe));
    // The button stays disabled after a success, so the fresh output is not optimised again
    // straight away. The next path check that finds the file restores caption and button.
    cmd_gren_opti->setText(QStringLiteral("fertig"));
}

void frmVerwopt::cmd_ok_Click()
{
    // With no file open OK ends here: no row is read and the dialog stays visible.
    if (core_.programm.Datei_offen != 1) return;
    Einstellungen& e = core_.einstellungen;
    bool fehler = false;
    // The parser writes straight into the settings, so sound rows are stored even if another row
    // is faulty and keeps the dialog open.
    auto uebernimm = [&](forms::TextBox& zeile, double& dB, double& dL, double& mB, double& mL, double& Rot) {
        if (Lies_Zeile(zeile, dB, dL, mB, mL, Rot) == 1) {
            Fokus_auf(&zeile);
            fehler = true;
        }
    };
    // The rows are read from the bottom of the dialog to the top, because each faulty one takes
    // the focus from the one before. With faults in row 2 here and row 3 of the upper frame, both
    // are reported and the focus ends in the upper one.
    for (int i = 3; i >= 1; --i)
        uebernimm(txt_numb_tr(i), e.Numbez_Tr_dB[i], e.Numbez_Tr_dL[i], e.Numbez_Tr_mB[i], e.Numbez_Tr_mL[i],
                  e.Numbez_Tr_Rot[i]);
    for (int i = 3; i >= 1; --i)
        uebernimm(txt_gren_tr(i), e.Grenz_Tr_dB[i], e.Grenz_Tr_dL[i], e.Grenz_Tr_mB[i], e.Grenz_Tr_mL[i],
                  e.Grenz_Tr_Rot[i]);
    // Tested only after all six rows, so one press of OK reports every faulty row.
    if (fehler) return;
    haupt_.Setze_Hauptfenster_Enabled(true);
    Hide();
    // Drawing comes last, when the settings hold all the new parameters.
    Zeichne_nach_Anzeigemodus(core_, haupt_);
}

// Cancel is left untouched, so this handler does not stop the closing. Text in the rows is not
// taken over.
void frmVerwopt::Form_Unload(bool& Cancel)
{
    // The main window is enabled whatever the state of the file, so that it
    // can never stay disabled behind a closed dialog.
    haupt_.Setze_Hauptfenster_Enabled(true);
    if (core_.programm.Datei_offen != 1) return;
    Hide();
    // Closing without OK redraws too, since the path, for one, may have been changed in the
    // settings already.
    Zeichne_nach_Anzeigemodus(core_, haupt_);
}

}  // namespace kalmor::dialoge
