#include "kalmor/dialogs/frmstrichst.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

#include "kalmor/text.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

namespace {
constexpr int kZeilen = 7;                   // choice 0 and the widths 1 .. 6
constexpr int kZeilenabstand = 360;          // twips between the tops of two rows
constexpr double kLinienanfang = 375;        // twips: where a width row's line starts
constexpr int kRahmenbreite = 4;             // pixels of the frame around the chosen row
constexpr std::int32_t kRahmenfarbe = 0xFF0000;   // RGB(0,0,255)
} // namespace

frmStrichst::frmStrichst(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste)
    : forms::Form(reg, QStringLiteral("frmStrichst")), core_(core), dienste_(dienste), wahl_(dienste.strichwahl)
{
    // A small dialog: a title and the close box, no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Setze_Clientgroesse(2670, 3315);
    for (int i = 0; i < kZeilen; ++i) {
        auto* bild = new Musterbild(QString(), this);
        bild->Lage_twips(120, 120 + kZeilenabstand * i, 2415, 255);
        bild->setFocusPolicy(Qt::NoFocus);
        pic_strichst.Hinzu(i, bild);
        // The label lies over the whole picture, so the line shows through and the row
        // takes the click.
        auto* label = new Klicklabel(QString(), QString(), bild);
        label->setGeometry(0, 0, bild->width(), bild->height());
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->Click = [this, i] { lbl_strichst_Click(i); };
        lbl_strichst.Hinzu(i, label);
    }
    cmd_ok = new forms::CommandButton(QStringLiteral("cmd_ok"), QStringLiteral("OK"), this);
    cmd_ok->setGeometry(forms::Pixel(120), forms::Pixel(2760), forms::Pixel(1095), forms::Pixel(375));
    cmd_ok->Click = [this] { cmd_ok_Click(); };
    cmd_abbrechen = new forms::CommandButton(QStringLiteral("cmd_abbrechen"), QStringLiteral("Abbrechen"), this);
    cmd_abbrechen->setGeometry(forms::Pixel(1440), forms::Pixel(2760), forms::Pixel(1095), forms::Pixel(375));
    cmd_abbrechen->Click = [this] { cmd_abbrechen_Click(); };
}

void frmStrichst::Form_Load()
{
    // Placed by the main window's inner size alone, without its position.
    const Hauptfenstermasse haupt = dienste_.haupt.Masse();
    const double breite = forms::Twips(frameGeometry().width());
    const double hoehe = forms::Twips(frameGeometry().height());
    setLeft(static_cast<int>((haupt.ScaleWidth - breite) / 2));
    setTop(static_cast<int>((haupt.ScaleHeight - hoehe) / 2));
    Setze_Fenstersymbol(this, core_);
    Auswahl = 0;
}

void frmStrichst::Form_Activate()
{
    // The callers' captions ("Strichstärke Grenzwert") need more than the designed width in
    // a title bar beside the window's icon and the buttons a window manager may add (up to
    // three): the window grows to the right.
    QFont titel = QApplication::font("QMdiSubWindowTitleBar");
    titel.setBold(true);
    const QFontMetrics fm(titel);
    const int noetig = fm.horizontalAdvance(Caption()) + 5 * (fm.height() + 8);
    resize(std::max(forms::Pixel(2670), noetig), height());
    Zeichne_Zeilen(wahl_.Strichstaerke_Auswahl);
    if (wahl_.Strichstaerke_Null_erlaubt == 0)
        lbl_strichst(0).setEnabled(false);
    else if (wahl_.Strichstaerke_Null_erlaubt == 1)
        lbl_strichst(0).setEnabled(true);
}

void frmStrichst::lbl_strichst_Click(int Index)
{
    Zeichne_Zeilen(Index);
}

void frmStrichst::cmd_ok_Click()
{
    wahl_.Strichstaerke_Auswahl = Auswahl;
    Hide();
}

void frmStrichst::cmd_abbrechen_Click()
{
    Hide();
}

void frmStrichst::Zeichne_Zeilen(std::int32_t F)
{
    for (int i = 0; i < kZeilen; ++i) {
        Musterbild& p = pic_strichst(i);
        p.BackColor(dienste_.Hintergrundfarbe);
        p.Cls();
        p.Scale();
        const double H = p.ScaleHeight();
        const double W = p.ScaleWidth();
        if (i == 0) {
            lbl_strichst(0).setCaption(QStringLiteral("(nicht dargestellt)"));
        } else {
            lbl_strichst(i).setCaption(QStringLiteral("%1 p").arg(i));
            p.DrawStyle(platform::vbSolid);
            p.DrawWidth(i);
            p.ForeColor(0);
            p.Line(kLinienanfang, H / 2, W, H / 2);
        }
        if (i == F) {
            p.DrawWidth(kRahmenbreite);
            p.Box(0, 0, W, H, kRahmenfarbe, false);
            Auswahl = i;
        }
    }
}

} // namespace kalmor::dialoge
