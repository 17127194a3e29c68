/*
 * Lets the user set scale, orientation, binding margin and sheet division of a plot. Most handlers
 * write their change straight into core_.netz.plotblock and then recount the sheets through
 * Zaehle_nach_Ursprungsregel and Berechne_Blattanzahl. Form_Activate fills the controls from the
 * same block while Fuellen is true, so that handlers testing this flag store nothing meanwhile. It
 * also disables the main window, and both ways out, cmd_ok_Click and Verwerfen, enable it again
 * and redraw the net. Typed sheet counts and the choice whether the current part is plotted are
 * read only on OK.
 */
#include "kalmor/plot/frmplotten.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>
#include <limits>
#include <vector>

#include "kalmor/ausdehnung.h"
#include "kalmor/drucker.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/plotdienste.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plot/frmdrucker.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::plot {

namespace {

// Code of the Enter key as the KeyDown handlers receive it; it is not the value of Qt::Key_Return.
constexpr int kEnter = 13;
// Values of Plotblock::Ausrichtung. opt_format_Click stores Index + 1, so button 0 must stay
// portrait and button 1 landscape.
constexpr std::int32_t kHochformat = 1;
constexpr std::int32_t kQuerformat = 2;
// The stored binding margin "kein Heftrand" and its option button.
constexpr std::int32_t kKein_Heftrand = 0;
constexpr int kKnopf_kein_Heftrand = 3;

const char* const kMassstabstitel = "Ma\xC3\x9F" "stabsvorgabe";
// The literal is split after the escapes because a hex escape takes in every hex digit that
// follows: \xBC directly before the b or the f would run on into the word.
const char* const kMassstabsmeldung = "Bitte \xC3\xBC" "berpr\xC3\xBC" "fen Sie die angegebene Grundriss-Ma\xC3\x9F" "stabszahl";

using forms::Arial;
using forms::Lage;

// Texts of the files shown as the main window shows them (a kept path as itself).
using hauptfenster::Anzeige;

// The hourglass of the dialog for the length of one handler.
class Sanduhr_des_Dialogs {
public:
    explicit Sanduhr_des_Dialogs(forms::Form& f) : f_(f) { f_.setMousePointer(forms::Mauszeiger_Sanduhr); }
    // Runs on every way out of the block, exceptions included. It sets the standard pointer and
    // not the previous one, so of two nested objects the inner one would already end the
    // hourglass.
    ~Sanduhr_des_Dialogs() { f_.setMousePointer(forms::Mauszeiger_Standard); }
    Sanduhr_des_Dialogs(const Sanduhr_des_Dialogs&) = delete;
    Sanduhr_des_Dialogs& operator=(const Sanduhr_des_Dialogs&) = delete;

private:
    forms::Form& f_;
};

// A typed sheet count: the number rounded with halves to the even neighbour,
// kept within the counts a division can have.
std::int32_t Getippte_Blattzahl(const QString& text, bool& begrenzt)
{
    // Counts below 1 become 1 without setting begrenzt; only the upper limit sets it. The flag is
    // never cleared here, so one variable can collect the result of both boxes in cmd_ok_Click.
    const std::int32_t n = Runde_Ganzzahl(Zahlwert(text.toStdString()));
    if (n < 1) return 1;
    if (n > kBlaetter_Hoechstzahl) {
        begrenzt = true;
        return kBlaetter_Hoechstzahl;
    }
    return n;
}

// The number and normalised text of a scale box's text; false when the
// number is no usable plan scale (not positive, or so small that 1/M is no
// number).
bool Lies_Massstab(const QString& text, Text& normiert, double& M)
{
    // The reciprocal is tested because the plan factor is stored as 1/M: an M of 1e-310 is
    // positive, but 1/M overflows to infinity. A NaN already fails the first comparison.
    Normiere_Massstabszahl(Von_Utf8_ersetzend(text.toStdString()), normiert, M);
    return M > 0 && std::isfinite(1 / M);
}

}  // namespace

// --- binding of the program ------------------------------------------------------------

void Hauptfenster_fuer_Plotdialoge::Setze_Hauptfenster_Enabled(bool Enabled)
{
    // The plot dialogs are shown without an owner, so the main window can be
    // disabled as a whole without disabling them.
    if (auto* h = reg_.Falls_geladen<hauptfenster::frmBrisko>()) h->setEnabled(Enabled);
}

// The outer size comes from the frame geometry, converted from pixels to twips, and the Scale
// values give the inner size. Platziere needs both, since their difference is the room taken by
// title, bars and borders.
Hauptfenstermasse Hauptfenster_fuer_Plotdialoge::Masse() const
{
    Hauptfenstermasse m;
    if (auto* h = reg_.Falls_geladen<hauptfenster::frmBrisko>()) {
        m.Left = static_cast<float>(h->Left());
        m.Top = static_cast<float>(h->Top());
        m.Width = static_cast<float>(forms::Twips(h->frameGeometry().width()));
        m.Height = static_cast<float>(forms::Twips(h->frameGeometry().height()));
        m.ScaleWidth = static_cast<float>(h->ScaleWidth());
        m.ScaleHeight = static_cast<float>(h->ScaleHeight());
    }
    return m;
}

void Hauptfenster_fuer_Plotdialoge::Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus)
{
    if (auto* h = reg_.Falls_geladen<hauptfenster::frmBrisko>()) h->Setze_Ausschnitt(Rmin, Hmin, Rmax, Hmax, Modus);
}

void Hauptfenster_fuer_Plotdialoge::Zeige_Netz() { plot_.Zeige_Netz(); }

void Hauptfenster_fuer_Plotdialoge::Setze_Netzteilzeile(std::size_t Teil, bool Auswahl)
{
    hauptfenster::frmNetzteile::Setze_Zeilenauswahl(reg_, Teil, Auswahl);
}

// --- the scale box -------------------------------------------------------------------------------

Massstabsbox::Massstabsbox(const QString& name, QWidget* parent) : forms::ComboBox(name, true, parent)
{
    // A typed scale is never added to the list; the list holds the standard scales.
    setInsertPolicy(QComboBox::NoInsert);
}

void Massstabsbox::showPopup()
{
    // The box's text is set from the value, not by choosing a row, so the row chosen last
    // (the first one after loading) would otherwise open the list. Nearest by ratio, as
    // scales go; the text stays as it is and no Click runs.
    const QString text = currentText();
    kalmor::Text normiert;
    double M = 0;
    // An entry equal to the text wins at once; the search by ratio runs only when there is none
    // and the text is a usable scale.
    int zeile = findText(text);
    if (zeile < 0 && Lies_Massstab(text, normiert, M)) {
        double abstand = std::numeric_limits<double>::infinity();
        for (int i = 0; i < count(); ++i) {
            kalmor::Text eintrag;
            double Mi = 0;
            if (!Lies_Massstab(itemText(i), eintrag, Mi)) continue;
            // The logarithm makes distance a matter of ratio. For 720 between entries 500 and 1000
            // the distances are about 0.36 and 0.33, so 1000 is chosen, although 500 is nearer by
            // difference. On a tie the earlier row stays.
            if (const double d = std::abs(std::log(Mi / M)); d < abstand) {
                abstand = d;
                zeile = i;
            }
        }
    }
    if (zeile >= 0 && zeile != currentIndex()) {
        // Choosing a row of an editable box overwrites its text, so the typed text is put back
        // afterwards. Blocked signals keep both steps from looking like a choice by the user.
        const QSignalBlocker still(this);
        setCurrentIndex(zeile);
        setEditText(text);
    }
    forms::ComboBox::showPopup();
}

// Landscape is the portrait rectangle with x and y, and width and height, exchanged. The pen
// colours both the outline and the letter, so an inactive symbol turns grey as a whole.
QPixmap Blattsymbol(bool quer, bool aktiv)
{
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    const QColor linie = aktiv ? QColor(0, 0, 0) : QColor(160, 160, 160);
    const QRect blatt = quer ? QRect(2, 7, 27, 19) : QRect(7, 2, 19, 27);
    p.setPen(linie);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(blatt);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(blatt, Qt::AlignCenter, QStringLiteral("A"));
    return bild;
}

// --- the dialog ----------------------------------------------------------------------------

frmPlotten::frmPlotten(forms::Formregister& reg, Core& core, Plotdialoganbindung& haupt,
                       platform::Rueckfragen& rueckfragen)
    : Form(reg, QStringLiteral("frmPlotten")), core_(core), haupt_(haupt), rueckfragen_(rueckfragen)
{
    setCaption(QStringLiteral("Einstellungen Plotten"));
    Setze_Clientgroesse(5895, 7575);
    const QFont fett = Arial(true);
    const QFont normal = Arial(false);
    setFont(normal);

    // The frames share one left edge and width; only top and height differ, in the same units as
    // the client size set above.
    auto rahmen = [&](const char* name, const char* titel, int top, int hoehe) {
        auto* r = new forms::Frame(QString::fromLatin1(name), QString::fromUtf8(titel), this);
        r->setFont(fett);
        Lage(r, 120, top, 3975, hoehe);
        return r;
    };
    // k is the key under which the button is later fetched, as in opt_rand(k). The button is
    // returned so that the caller can attach its Click in the same statement.
    auto option = [&](forms::Steuerelementfeld<forms::OptionButton>& feld, int k, const char* text, QWidget* in,
                      int left, int top, int breite) {
        auto* o = new forms::OptionButton(QString(), QString::fromUtf8(text), in);
        o->setFont(normal);
        Lage(o, left, top, breite, 255);
        feld.Hinzu(k, o);
        return o;
    };
    auto beschriftung = [&](const char* name, const char* text, QWidget* in, int left, int top, int breite) {
        auto* l = new forms::Label(QString::fromLatin1(name), QString::fromUtf8(text), in);
        l->setFont(normal);
        Lage(l, left, top, breite, 255);
        return l;
    };

    fra_netzteil = rahmen("fra_netzteil", " Netzteil ", 120, 1215);
    option(opt_netzteil, 0, "Netzteil plotten", fra_netzteil, 240, 360, 3495)->Click = [this] { opt_netzteil_Click(0); };
    option(opt_netzteil, 1, "Netzteil nicht plotten", fra_netzteil, 240, 720, 3495)->Click = [this] {
        opt_netzteil_Click(1);
    };

    fra_massstab = rahmen("fra_massstab", " Grundriss ", 1440, 975);
    lbl_grungr_mass = beschriftung("lbl_grungr_mass", "Ma\xC3\x9F" "stab 1:", fra_massstab, 240, 450, 1095);
    cbo_grundriss_mass = new Massstabsbox(QStringLiteral("cbo_grundriss_mass"), fra_massstab);
    cbo_grundriss_mass->setFont(normal);
    Lage(cbo_grundriss_mass, 1440, 400, 2295, 330);
    cbo_grundriss_mass->Click = [this] { cbo_grundriss_mass_Click(); };
    cbo_grundriss_mass->LostFocus = [this] { cbo_grundriss_mass_LostFocus(); };
    cbo_grundriss_mass->KeyDown = [this](int& code, int shift) { cbo_grundriss_mass_KeyDown(code, shift); };

    fra_ausricht = rahmen("fra_ausricht", " Druckerausrichtung ", 2520, 1215);
    option(opt_format, 0, "Hochformat", fra_ausricht, 240, 360, 1695)->Click = [this] { opt_format_Click(0); };
    option(opt_format, 1, "Querformat", fra_ausricht, 240, 720, 1695)->Click = [this] { opt_format_Click(1); };
    img_hochformat = new forms::Label(QStringLiteral("img_hochformat"), QString(), fra_ausricht);
    img_hochformat->setPixmap(Blattsymbol(false, true));
    Lage(img_hochformat, 2880, 420, 480, 480);
    img_querformat = new forms::Label(QStringLiteral("img_querformat"), QString(), fra_ausricht);
    img_querformat->setPixmap(Blattsymbol(true, true));
    Lage(img_querformat, 2880, 420, 480, 480);
    // Both pictures lie on the same spot, so just one may be visible at a time. Zeige_Ausrichtung
    // swaps them.
    img_querformat->setVisible(false);

    fra_rand = rahmen("fra_rand", " Heftrand ", 3840, 1575);
    // The keys start at 1 here, unlike those of the other two groups, so that oben and links carry
    // the number stored in Plotblock::Heftrand.
    option(opt_rand, 1, "oben", fra_rand, 240, 360, 1695)->Click = [this] { opt_rand_Click(1); };
    option(opt_rand, 2, "links", fra_rand, 240, 720, 1695)->Click = [this] { opt_rand_Click(2); };
    option(opt_rand, 3, "kein Heftrand", fra_rand, 240, 1080, 1935)->Click = [this] { opt_rand_Click(3); };

    fra_format = rahmen("fra_format", " Blatteinteilung ", 5520, 1935);
    chk_plotternull = new forms::CheckBox(QStringLiteral("chk_plotternull"),
                                          QStringLiteral("Plotternullpunkt anpassen"), fra_format);
    chk_plotternull->setFont(normal);
    Lage(chk_plotternull, 240, 360, 3495, 255);
    chk_plotternull->Click = [this] { chk_plotternull_Click(); };
    chk_plotternull->KeyDown = [this](int& code, int shift) { chk_plotternull_KeyDown(code, shift); };
    chk_format_blatt = new forms::CheckBox(QStringLiteral("chk_format_blatt"),
                                           QStringLiteral("Blatteinteilung automatisch"), fra_format);
    chk_format_blatt->setFont(normal);
    Lage(chk_format_blatt, 240, 720, 3495, 255);
    chk_format_blatt->Click = [this] { chk_format_blatt_Click(); };
    chk_format_blatt->KeyDown = [this](int& code, int shift) { chk_format_blatt_KeyDown(code, shift); };

    lbl_format_rechts = beschriftung("lbl_format_rechts", "Anzahl Bl\xC3\xA4tter rechts", fra_format, 240, 1125, 1935);
    txt_format_rechts = new forms::TextBox(QStringLiteral("txt_format_rechts"), fra_format);
    txt_format_rechts->setFont(normal);
    Lage(txt_format_rechts, 2280, 1080, 615, 315);
    txt_format_rechts->GotFocus = [this] { txt_format_rechts_GotFocus(); };
    lbl_format_autorechts = beschriftung("lbl_format_autorechts", "", fra_format, 3000, 1125, 855);
    lbl_format_hoch = beschriftung("lbl_format_hoch", "Anzahl Bl\xC3\xA4tter hoch", fra_format, 240, 1485, 1935);
    txt_format_hoch = new forms::TextBox(QStringLiteral("txt_format_hoch"), fra_format);
    txt_format_hoch->setFont(normal);
    Lage(txt_format_hoch, 2280, 1440, 615, 315);
    txt_format_hoch->GotFocus = [this] { txt_format_hoch_GotFocus(); };
    lbl_format_autohoch = beschriftung("lbl_format_autohoch", "", fra_format, 3000, 1485, 855);

    cmd_abbrechen = new forms::CommandButton(QStringLiteral("cmd_abbrechen"), QStringLiteral("Abbrechen"), this);
    cmd_abbrechen->setFont(fett);
    Lage(cmd_abbrechen, 4320, 6480, 1335, 375);
    cmd_abbrechen->Click = [this] { cmd_abbrechen_Click(); };
    cmd_ok = new forms::CommandButton(QStringLiteral("cmd_ok"), QStringLiteral("OK"), this);
    cmd_ok->setFont(fett);
    Lage(cmd_ok, 4320, 6960, 1335, 375);
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

int frmPlotten::Randknopf(std::int32_t Heftrand)
{
    // 1 oben and 2 links are their own buttons; anything else binds nowhere.
    return Heftrand == 1 || Heftrand == 2 ? Heftrand : kKnopf_kein_Heftrand;
}

// Inverse of Randknopf for the three buttons: 1 and 2 stay, 3 becomes 0. An odd stored value such
// as 7 shows as button 3 and is replaced by 0 only when that button is clicked.
std::int32_t frmPlotten::Heftrand_von_Knopf(int Index)
{
    return Index == kKnopf_kein_Heftrand ? kKein_Heftrand : Index;
}

void frmPlotten::Platziere()
{
    const Hauptfenstermasse B = haupt_.Masse();
    const float hoehe = static_cast<float>(forms::Twips(frameGeometry().height()));
    const float breite = static_cast<float>(forms::Twips(frameGeometry().width()));
    // Centred over the main window, but never above its client area.
    float top = (B.Height - hoehe) / 2 + B.Top;
    // Upper edge of the client area, taking all the height outside it as lying above. With Top
    // 1000, Height 9000 and ScaleHeight 8000 this is 2000; a dialog 10000 high would be centred at
    // 500 and is therefore moved down to 2000. The left edge below follows the same rule.
    const float unter_leiste = B.Top + B.Height - B.ScaleHeight;
    if (unter_leiste > top) top = unter_leiste;
    float left = (B.Width - breite) / 2 + B.Left;
    const float neben_rand = B.Left + B.Width - B.ScaleWidth;
    if (neben_rand > left) left = neben_rand;
    setTop(static_cast<int>(std::lround(top)));
    setLeft(static_cast<int>(std::lround(left)));
}

void frmPlotten::Form_Load()
{
    Platziere();
    const Text& icon = core_.programm.Icondatei_Pfad;
    if (!icon.empty()) setWindowIcon(QIcon(QString::fromStdString(Pfad_nativ(icon).string())));
    cbo_grundriss_mass->setTextWert(QStringLiteral("???"));
    for (const Text& m : core_.layout.Massstabsliste) cbo_grundriss_mass->AddItem(Anzeige(m));
    // The first row added to an empty combo box becomes current and brings its text along, so the
    // placeholder has to be set again after the list is filled. It stays until Form_Activate finds
    // a usable scale in the block.
    cbo_grundriss_mass->setTextWert(QStringLiteral("???"));
    forms::Setze_Tabreihenfolge({&opt_netzteil(0), &opt_netzteil(1), cbo_grundriss_mass, &opt_format(0),
                                 &opt_format(1), &opt_rand(1), &opt_rand(2), &opt_rand(3), chk_plotternull,
                                 chk_format_blatt, txt_format_rechts, txt_format_hoch, cmd_abbrechen, cmd_ok});
}

// Shows what the block holds, not what was clicked. A value other than 1 or 2 leaves buttons and
// pictures as they are. Both callers hold Fuellen true, so a Click raised by setting a button
// would store nothing.
void frmPlotten::Zeige_Ausrichtung()
{
    const std::int32_t a = core_.netz.plotblock.Ausrichtung;
    if (a != kHochformat && a != kQuerformat) return;
    const bool quer = a == kQuerformat;
    opt_format(quer ? 1 : 0).setValue(true);
    opt_format(quer ? 0 : 1).setValue(false);
    img_hochformat->setVisible(!quer);
    img_querformat->setVisible(quer);
}

void frmPlotten::Form_Activate()
{
    Plotblock& b = core_.netz.plotblock;
    // The local guard below clears the flag on every way out, including an exception; a flag left
    // true would silence most handlers of the dialog for good.
    Fuellen = true;
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende{Fuellen};

    Platziere();
    // A block without a valid scale (no caller opens the dialog so) keeps the
    // text the box has.
    if (b.Grundrissfaktor > 0 && std::isfinite(1 / b.Grundrissfaktor)) {
        Text normiert;
        double M = 0;
        // The block keeps the reciprocal of the scale number: a factor of 0.002 is shown as 500.
        Normiere_Massstabszahl(Formatiere_Zahl(1 / b.Grundrissfaktor, "########0", ""), normiert, M);
        cbo_grundriss_mass->setTextWert(Anzeige(normiert));
        // The text has no decimals and may be less exact than the factor, so the text as the box
        // returns it and the exact factor are remembered as a pair.
        Gezeigter_Massstab = cbo_grundriss_mass->Text();
        Gezeigter_Grundrissfaktor = b.Grundrissfaktor;
    } else {
        Gezeigter_Massstab.clear();
    }
    Pruefe_Drucker(core_);
    Bestimme_Blattgroesse(core_);
    opt_format(0).setEnabled(true);
    opt_format(1).setEnabled(true);
    Zeige_Ausrichtung();
    // All three are cleared before one is set, so no button of an earlier showing remains chosen.
    for (int k = 1; k <= 3; ++k) opt_rand(k).setValue(false);
    opt_rand(Randknopf(b.Heftrand)).setValue(true);
    // Must be set before Berechne_Blattanzahl further down, which reads this box to decide whether
    // the automatic counts replace those of the block.
    chk_format_blatt->setValue(b.Blatt_Auto ? 1 : 0);
    txt_format_rechts->setEnabled(!b.Blatt_Auto);
    txt_format_hoch->setEnabled(!b.Blatt_Auto);
    txt_format_rechts->setTextWert(Anzeige(Formatiere_Zahl(b.Blaetter_Rechts, "#####0", "")));
    txt_format_hoch->setTextWert(Anzeige(Formatiere_Zahl(b.Blaetter_Hoch, "#####0", "")));
    haupt_.Setze_Hauptfenster_Enabled(false);
    // Adapting the origin is a choice for a single showing: the box starts unticked each time,
    // which is why the count below begins at the stored origin.
    chk_plotternull->setValue(0);
    const Ausdehnung& a = core_.layout.ausdehnung;
    Berechne_Blattanzahl(b.Plotternull_R, b.Plotternull_H, a.Rmax, a.Hmax);

    const std::size_t n = core_.netz.Anzahl_Netzteile();
    const std::size_t k = core_.netz.Aktuelles_Netzteil;
    // Without any part this stays true, so scale and division remain usable while the frame for
    // the part is disabled. With parts present, a current number outside 1 to n counts as not
    // plotted.
    bool markiert = true;
    if (n == 0) {
        fra_netzteil->setEnabled(false);
    } else {
        fra_netzteil->setEnabled(true);
        markiert = k >= 1 && k <= n && core_.netz.netzteile[k].Netzteil_Plotten;
    }
    opt_netzteil(markiert ? 0 : 1).setValue(true);
    opt_netzteil(markiert ? 1 : 0).setValue(false);
    // Same rule as in opt_netzteil_Click: scale and division can be edited only for a part that is
    // plotted.
    fra_massstab->setEnabled(markiert);
    fra_format->setEnabled(markiert);
}

void frmPlotten::Berechne_Blattanzahl(double oR, double oH, double mR, double mH)
{
    // Comes first because both divisions below read the sheet width and height from the layout.
    Bestimme_Blattgroesse(core_);
    const Plotblock& pb = core_.netz.plotblock;
    const Seitengeometrie& s = core_.layout.seite;
    Seitenlayout& l = core_.layout;
    bool begrenzt = false;
    // The automatic counts are worked out and shown in brackets even when the user types his own,
    // as a comparison beside the boxes.
    l.Blaetter_Rechts_Auto = Blattanzahl(mR - oR, pb.Grundrissfaktor, s.Blattbreite, begrenzt);
    lbl_format_autorechts->setCaption(u'(' + Anzeige(Formatiere_Zahl(l.Blaetter_Rechts_Auto, "###0", "")) + u')');
    l.Blaetter_Hoch_Auto = Blattanzahl(mH - oH, pb.Grundrissfaktor, s.Blatthoehe, begrenzt);
    lbl_format_autohoch->setCaption(u'(' + Anzeige(Formatiere_Zahl(l.Blaetter_Hoch_Auto, "###0", "")) + u')');
    // Kept for cmd_ok_Click, which passes it on to the layout if the automatic division is chosen.
    Auto_begrenzt = begrenzt;
    Plotblock& b = core_.netz.plotblock;
    // Only with the automatic division do the counts go into the block and the boxes. Otherwise
    // the typed numbers stay untouched here and are read on OK.
    if (chk_format_blatt->Value() == 1) {
        b.Blaetter_Rechts = l.Blaetter_Rechts_Auto;
        txt_format_rechts->setTextWert(Anzeige(Formatiere_Zahl(b.Blaetter_Rechts, "####0", "")));
        b.Blaetter_Hoch = l.Blaetter_Hoch_Auto;
        txt_format_hoch->setTextWert(Anzeige(Formatiere_Zahl(b.Blaetter_Hoch, "####0", "")));
    }
    // Holds for stored counts too: a block that comes with 0 sheets leaves with 1.
    if (b.Blaetter_Rechts <= 0) b.Blaetter_Rechts = 1;
    if (b.Blaetter_Hoch <= 0) b.Blaetter_Hoch = 1;
}

// With the box ticked the count starts at the lower left corner of the drawing, which OK then
// stores as origin. For a drawing from 100 to 900 with a stored origin of 0 the span is 800 when
// ticked and 900 otherwise.
void frmPlotten::Zaehle_nach_Ursprungsregel()
{
    const Plotblock& b = core_.netz.plotblock;
    const Ausdehnung& a = core_.layout.ausdehnung;
    if (chk_plotternull->Value() == 1)
        Berechne_Blattanzahl(a.Rmin, a.Hmin, a.Rmax, a.Hmax);
    else
        Berechne_Blattanzahl(b.Plotternull_R, b.Plotternull_H, a.Rmax, a.Hmax);
}

void frmPlotten::Uebernimm_Massstab()
{
    Text normiert;
    double M = 0;
    // An unusable entry changes nothing in the block, and the text stays in the box to be
    // corrected.
    if (!Lies_Massstab(cbo_grundriss_mass->Text(), normiert, M)) {
        rueckfragen_.MsgBox(QString::fromUtf8(kMassstabsmeldung), platform::vbOKOnly | platform::vbCritical,
                            QString::fromUtf8(kMassstabstitel));
        return;
    }
    // Has to read the box before the next line replaces its text by the normalised form.
    const double faktor = Grundrissfaktor_von(cbo_grundriss_mass->Text(), M);
    cbo_grundriss_mass->setTextWert(Anzeige(normiert));
    // The order matters: the factor must be in the block before the extent is computed from the
    // core, and the recount then uses both the factor and the new extent.
    core_.netz.plotblock.Grundrissfaktor = faktor;
    Berechne_Zeichnungsausdehnung(core_);
    Zaehle_nach_Ursprungsregel();
}

void frmPlotten::cbo_grundriss_mass_Click()
{
    if (Fuellen) return;
    Uebernimm_Massstab();
}

void frmPlotten::cbo_grundriss_mass_LostFocus()
{
    // Leaving the dialog while it is hidden (OK, Abbrechen) reads nothing more.
    if (Fuellen || !isVisible()) return;
    Uebernimm_Massstab();
}

// Enter takes over a typed scale at once, without the focus having to leave the box.
void frmPlotten::cbo_grundriss_mass_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != kEnter || Fuellen) return;
    Uebernimm_Massstab();
}

void frmPlotten::opt_netzteil_Click(int Index)
{
    // Only switches the frames. The choice itself is written to the part by cmd_ok_Click, so
    // cancelling needs no undo for it.
    const bool plotten = Index == 0;
    fra_massstab->setEnabled(plotten);
    fra_format->setEnabled(plotten);
}

void frmPlotten::opt_format_Click(int Index)
{
    if (Fuellen) return;
    if (core_.dienste.drucker.printerCount() > 0) {
        // Button 0 gives 1 and button 1 gives 2. Without an installed printer this branch is
        // skipped and the block keeps its orientation; the recount below still runs.
        core_.netz.plotblock.Ausrichtung = Index + 1;
        if (core_.druckerzustand.Drucker_vorhanden) Setze_Drucker_zurueck(core_);
        Bestimme_Blattgroesse(core_);
        // A printer that refuses the orientation puts the option back.
        Fuellen = true;
        Zeige_Ausrichtung();
        Fuellen = false;
    }
    Zaehle_nach_Ursprungsregel();
}

void frmPlotten::opt_rand_Click(int Index)
{
    if (Fuellen) return;
    // Stored before the recount, because Berechne_Blattanzahl determines the sheet size anew from
    // the core.
    core_.netz.plotblock.Heftrand = Heftrand_von_Knopf(Index);
    Zaehle_nach_Ursprungsregel();
}

void frmPlotten::chk_plotternull_Click()
{
    if (Fuellen) return;
    // Changes only the point from which sheets are counted; the stored origin is not touched
    // before OK.
    Zaehle_nach_Ursprungsregel();
}

void frmPlotten::chk_format_blatt_Click()
{
    if (Fuellen) return;
    const bool automatisch = chk_format_blatt->Value() == 1;
    // The boxes accept input only while the division is manual. Switching to automatic overwrites
    // them in the recount, and switching back leaves those counts as starting values.
    txt_format_rechts->setEnabled(!automatisch);
    txt_format_hoch->setEnabled(!automatisch);
    Zaehle_nach_Ursprungsregel();
}

void frmPlotten::chk_plotternull_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // The new value is derived from the current one, so each Enter flips the box.
    if (KeyCode == kEnter) chk_plotternull->setValue(chk_plotternull->Value() == 1 ? 0 : 1);
}

void frmPlotten::chk_format_blatt_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == kEnter) chk_format_blatt->setValue(chk_format_blatt->Value() == 1 ? 0 : 1);
}

void frmPlotten::txt_format_rechts_GotFocus() { txt_format_rechts->selectAll(); }
void frmPlotten::txt_format_hoch_GotFocus() { txt_format_hoch->selectAll(); }

void frmPlotten::cmd_ok_Click()
{
    Text normiert;
    double M = 0;
    // The scale is read again because the box may hold text that no handler has taken over. On
    // failure the dialog stays open and the block is unchanged by this handler.
    if (!Lies_Massstab(cbo_grundriss_mass->Text(), normiert, M)) {
        rueckfragen_.MsgBox(QString::fromUtf8(kMassstabsmeldung), platform::vbOKOnly | platform::vbCritical,
                            QString::fromUtf8(kMassstabstitel));
        return;
    }
    const double faktor = Grundrissfaktor_von(cbo_grundriss_mass->Text(), M);
    cbo_grundriss_mass->setTextWert(Anzeige(normiert));
    Plotblock& b = core_.netz.plotblock;
    b.Grundrissfaktor = faktor;
    {
        // The inner block ends the hourglass before the dialog is hidden.
        Sanduhr_des_Dialogs sanduhr(*this);
        bool begrenzt = false;
        if (chk_format_blatt->Value() == 1) {
            b.Blatt_Auto = true;
            // The automatic counts are those left in the layout by the last Berechne_Blattanzahl.
            b.Blaetter_Rechts = core_.layout.Blaetter_Rechts_Auto;
            b.Blaetter_Hoch = core_.layout.Blaetter_Hoch_Auto;
            begrenzt = Auto_begrenzt;
        } else {
            b.Blatt_Auto = false;
            b.Blaetter_Rechts = Getippte_Blattzahl(txt_format_rechts->Text(), begrenzt);
            b.Blaetter_Hoch = Getippte_Blattzahl(txt_format_hoch->Text(), begrenzt);
        }
        core_.layout.Blaetter_begrenzt = begrenzt;
        // OK passes mode 2 and Verwerfen mode 3. Factor and counts have to be in the block by now.
        Sichere_Ploteinstellungen(core_, 2);
        // Must precede the lines below, which take the new origin from the lower left corner of
        // this extent.
        Berechne_Zeichnungsausdehnung(core_);
        if (chk_plotternull->Value() == 1) {
            b.Plotternull_R = core_.layout.ausdehnung.Rmin;
            b.Plotternull_H = core_.layout.ausdehnung.Hmin;
        }
        // Enabled before the dialog hides, since a disabled window could not take over the
        // activation.
        haupt_.Setze_Hauptfenster_Enabled(true);
    }
    Hide();
    const Ansichtszustand& v = core_.ansicht;
    // Passes the section held in the view state, so the redraw that follows shows the same part of
    // the plan.
    haupt_.Setze_Ausschnitt(v.Ausschnitt_Rmin, v.Ausschnitt_Hmin, v.Ausschnitt_Rmax, v.Ausschnitt_Hmax, 0);
    haupt_.Zeige_Netz();
    const std::size_t k = core_.netz.Aktuelles_Netzteil;
    // Parts are numbered from 1, and a number outside the range has no entry to write to. The
    // option button keeps its value although the dialog is already hidden.
    if (core_.netz.Anzahl_Netzteile() > 0 && k >= 1 && k <= core_.netz.Anzahl_Netzteile()) {
        const bool plotten = opt_netzteil(0).Value();
        core_.netz.netzteile[k].Netzteil_Plotten = plotten;
        haupt_.Setze_Netzteilzeile(k, plotten);
    }
}

// The handlers have already changed the block, so the settings call with mode 3 comes first;
// extent and drawing are then worked out from what the block holds after it.
void frmPlotten::Verwerfen()
{
    Sichere_Ploteinstellungen(core_, 3);
    Berechne_Zeichnungsausdehnung(core_);
    haupt_.Setze_Hauptfenster_Enabled(true);
    Hide();
    haupt_.Zeige_Netz();
}

void frmPlotten::cmd_abbrechen_Click() { Verwerfen(); }

void frmPlotten::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    // Once the program is no longer active, unloading leaves the core and the main window alone.
    if (!core_.programm.Programm_aktiv) return;
    Verwerfen();
}

// --- registration and showing ----------------------------------------------------------------

void Registriere_Plotdialoge(forms::Formregister& reg, Core& core, Plotdialoganbindung& haupt,
                             platform::Rueckfragen& rueckfragen)
{
    // The factories hold references, so core, haupt and rueckfragen must live as long as reg can
    // still create a form.
    reg.Registriere<frmPlotten>(
        [&reg, &core, &haupt, &rueckfragen] { return std::make_unique<frmPlotten>(reg, core, haupt, rueckfragen); });
    reg.Registriere<frmDrucker>([&reg, &core] { return std::make_unique<frmDrucker>(reg, core); });
}

void Zeige_frmPlotten(forms::Formregister& reg) { reg.Hole<frmPlotten>().Show(true, nullptr); }

}  // namespace kalmor::plot
