/*
 * Builds the logo window and the help window and answers the help menu of the main window. The
 * logo window serves two purposes, told apart by Logo_Modus: as an information box it waits for
 * OK, otherwise it closes itself after a wait unless the user unticks the box. That choice lives
 * in core_.programm.Bestaetigung, where "N" means that OK is required. The mode must be set before
 * the window is shown, because Form_Activate reads it. The help window loads a text file and
 * widens itself to the longest line.
 */
#include "kalmor/mainwindow/frmlogo.h"

#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QFont>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

#include "kalmor/mainwindow/pfade.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::hauptfenster {

namespace {

// Sizes are set as floating-point values because several are fractions of a point, such as 8.25.
QFont Schrift(const char* name, double punkte, bool fett)
{
    QFont f(QString::fromLatin1(name));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

} // namespace

frmLogo::frmLogo(forms::Formregister& reg, Core& core, Hauptfensterzustand& zustand)
    : forms::Form(reg, QStringLiteral("frmLogo")), core_(core), zustand_(zustand)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Setze_Clientgroesse(6750, 5415);
    pic_logo = new QWidget(this);
    pic_logo->setObjectName(QStringLiteral("pic_logo"));
    forms::Lage(pic_logo, 120, 120, 6495, 5175);
    // Positions of the controls are given relative to the box; the panel lies at 120, 120.
    auto innen = [&](QWidget* w, int l, int t, int b, int h) { forms::Lage(w, l - 120, t - 120, b, h); };
    lbl_progname = new forms::Label(QStringLiteral("lbl_progname"), QStringLiteral("KALMOR"), pic_logo);
    lbl_progname->setFont(Schrift("Arial", 48, true));
    lbl_progname->setAlignment(Qt::AlignCenter);
    // As wide as the version line, about the same centre: the name in 48 pt bold needs
    // more than the 3555 twips the box once gave it.
    innen(lbl_progname, 120, 1980, 6255, 1125);
    lbl_version = new forms::Label(QStringLiteral("lbl_version"), QStringLiteral("Version"), pic_logo);
    lbl_version->setFont(Schrift("Arial", 8.25, true));
    lbl_version->setAlignment(Qt::AlignCenter);
    innen(lbl_version, 120, 3300, 6255, 285);
    chk_bestaetigen = new forms::CheckBox(QStringLiteral("chk_bestaetigen"), QStringLiteral("künftig nicht mehr bestätigen"), pic_logo);
    chk_bestaetigen->setFont(Schrift("Arial", 7.5, false));
    // The offset of the panel is taken off, so 4920, 4680 becomes 4800, 4560 inside pic_logo.
    innen(chk_bestaetigen, 4920, 4680, 1485, 435);
    cmd_ok = new forms::CommandButton(QStringLiteral("cmd_ok"), QStringLiteral("&OK"), pic_logo);
    cmd_ok->setFont(Schrift("Arial", 11.25, true));
    innen(cmd_ok, 4920, 4200, 1485, 405);
    chk_bestaetigen->Click = [this] { chk_bestaetigen_Click(); };
    cmd_ok->Click = [this] { cmd_ok_Click(); };
    // One start gives one timeout; without this the timer would keep firing at each interval.
    warten_.setSingleShot(true);
    connect(&warten_, &QTimer::timeout, this, [this] { Register().Geschuetzt([this] { Warten_beendet(); }); });
}

void frmLogo::Form_Activate()
{
    // Centred over the main window when that is loaded, otherwise left where it is. A main window
    // at x 100 with width 1000 puts a 450 pixel wide logo at 375.
    if (const frmBrisko* h = Register().Falls_geladen<frmBrisko>()) {
        const QRect r = h->frameGeometry();
        move(r.x() + (r.width() - frameGeometry().width()) / 2, r.y() + (r.height() - frameGeometry().height()) / 2);
    }
    // As an information box the window has no tick box, so OK moves down into its place and no
    // timer is started.
    if (zustand_.Logo_Modus == "N") {
        chk_bestaetigen->setVisible(false);
        forms::Lage(cmd_ok, 4920 - 120, 4680 - 120, 1485, 405);
        cmd_ok->setEnabled(true);
        Fokus_auf(cmd_ok);
        return;
    }
    // Undoes what the information mode may have changed, in case the same window is activated in
    // the other mode.
    chk_bestaetigen->setVisible(true);
    forms::Lage(cmd_ok, 4920 - 120, 4200 - 120, 1485, 405);
    // The user has asked to confirm each time: the box is unticked, OK is usable at once, and the
    // window stays until it is pressed.
    if (core_.programm.Bestaetigung == "N") {
        chk_bestaetigen->setValue(0);
        cmd_ok->setEnabled(true);
        Fokus_auf(cmd_ok);
        return;
    }
    // The wait runs once, from the first activation: a re-activation neither restarts nor
    // repeats it. Setting the box from code raises Click, which would store "N".
    if (warten_gestartet_)
        return;
    warten_gestartet_ = true;
    chk_bestaetigen->blockSignals(true);
    // The handler is taken out and put back around setValue, because at value 1 it would clear
    // Bestaetigung although the user has clicked nothing.
    const auto klick = chk_bestaetigen->Click;
    chk_bestaetigen->Click = nullptr;
    chk_bestaetigen->setValue(1);
    chk_bestaetigen->Click = klick;
    chk_bestaetigen->blockSignals(false);
    // OK is locked during the wait; unticking the box unlocks it through chk_bestaetigen_Click.
    cmd_ok->setEnabled(false);
    warten_.start(Wartezeit_ms);
}

void frmLogo::Warten_beendet()
{
    // The box is read when the time is up, not when the wait began. Unticked in the meantime, the
    // window stays open for OK; already unloading, it is not unloaded a second time.
    if (chk_bestaetigen->Value() == 1 && !Beim_Entladen())
        Register().Unload(*this);
}

// Ticked clears the stored answer, unticked stores "N". The timer keeps running in both cases, so
// ticking the box again before it fires still lets the window close itself.
void frmLogo::chk_bestaetigen_Click()
{
    if (chk_bestaetigen->Value() == 1) {
        core_.programm.Bestaetigung.clear();
    } else {
        cmd_ok->setEnabled(true);
        Fokus_auf(cmd_ok);
        core_.programm.Bestaetigung = 'N';
    }
}

void frmLogo::cmd_ok_Click()
{
    // Stopped first, so that the timeout cannot strike while the window is being unloaded.
    warten_.stop();
    Register().Unload(*this);
}

// --- help ----------------------------------------------------------------------------------

frmHilfe::frmHilfe(forms::Formregister& reg) : forms::Form(reg, QStringLiteral("frmHilfe"))
{
    setCaption(QStringLiteral("KALMOR - Was gibt's Neues?"));
    txt_hilfe = new QTextBrowser(this);
    txt_hilfe->setObjectName(QStringLiteral("txt_hilfe"));
    // The help text is laid out in columns: a fixed-width font, lines kept whole.
    txt_hilfe->setFont(Schrift("Courier New", 9.75, false));
    txt_hilfe->setLineWrapMode(QTextEdit::NoWrap);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(txt_hilfe);
    resize(640, 480);
}

void frmHilfe::Zeige_Datei(const Text& Pfad)
{
    QFile f(Pfad_anzeigen(Pfad));
    // A file that cannot be opened is reported as text inside the window, which is shown all the
    // same.
    if (!f.open(QIODevice::ReadOnly)) {
        txt_hilfe->setPlainText(QStringLiteral("Die Hilfedatei\n%1\nist nicht vorhanden.").arg(Pfad_anzeigen(Pfad)));
        return;
    }
    // A help file larger than any help text is cut rather than read whole.
    const QByteArray inhalt = f.read(4 * 1024 * 1024);
    // The length is passed explicitly, so a zero byte in the file does not end the text early.
    const QString text = Anzeige(Text(inhalt.constData(), static_cast<std::size_t>(inhalt.size())));
    txt_hilfe->setPlainText(text);
    // Wide enough for the longest line where the screen allows.
    const QFontMetrics fm(txt_hilfe->font());
    int breite = 0;
    for (const QString& zeile : text.split('\n'))
        breite = std::max(breite, fm.horizontalAdvance(zeile));
    // The text needs the document margin and the frame on both sides, plus room for the vertical
    // scroll bar; without these the longest line would be cut.
    const int rand = 2 * (static_cast<int>(txt_hilfe->document()->documentMargin()) + txt_hilfe->frameWidth()) +
                     txt_hilfe->verticalScrollBar()->sizeHint().width();
    // With no screen known, 65536 pixels stand in, which in practice means no limit.
    const QRect schirm = screen() ? screen()->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    resize(std::min(breite + rand, schirm.width()), height());
}

// --- the help menu of the main window -------------------------------------------------------

Text Lies_Versionstext(Core& core, const Text& Programmordner)
{
    const Text vrs = Programmordner + "/KALMOR.VRS";
    const Text datum(Trimme(core.dienste.profile.read(vrs, "VERSION", "Datum")));
    // With no date on file the result is empty, so no sentence without a date appears.
    return datum.empty() ? Text() : "Version erstellt am " + datum;
}

void frmBrisko::m_hilfe_neues_Click() { Oeffne_Hilfedatei("K_NEUES.TXT"); }

void frmBrisko::Oeffne_Hilfedatei(const Text& name)
{
    frmHilfe& hilfe = Register().Hole<frmHilfe>();
    hilfe.Zeige_Datei(umgebung_.Programmordner + "/" + name);
    hilfe.Show(false, this);
}

void frmBrisko::m_hilfe_proginfo_Click()
{
    frmLogo& logo = Register().Hole<frmLogo>();
    logo.lbl_version->setCaption(Anzeige(Lies_Versionstext(core_, umgebung_.Programmordner)));
    // Set before Show, since Form_Activate decides by it whether the tick box and the timer are
    // used.
    zustand_.Logo_Modus = 'N';
    logo.Show(true, nullptr);
}

} // namespace kalmor::hauptfenster
