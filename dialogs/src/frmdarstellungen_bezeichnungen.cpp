// The pages "Bezeichnungen, Punkte auf Bildschirm" and "Bezeichnungen, Punkte im Plott":
// point classes with their signature radii, the label offsets, the label fonts and the
// plot label heights, with the point and district samples of both pages.
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/drucker.h"
#include "kalmor/einstellungen.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {

// The plot's line height is this many times the character height.
constexpr double kZeilenfaktor = 1.68;

// Fill of the point classes TP, AP(1), AP(2), sonst. on screen and in colour plots.
constexpr std::int32_t kKlassenfarbe[4] = {0 + 256 * 127 + 65536 * 255, 255, 0 + 256 * 127 + 65536 * 255, 255};
constexpr std::int32_t kGrau = 128 + 256 * 128 + 65536 * 128;
constexpr std::int32_t kSchwarz = 0;

// Font-dialog flags: screen fonts + effects + ANSI only; printer fonts instead of screen
// fonts; without a printer the screen flags and no size selection.
constexpr int kSchrift_Bildschirm = platform::cdlCFScreenFonts | platform::cdlCFEffects | platform::cdlCFANSIOnly;
constexpr int kSchrift_Drucker = platform::cdlCFPrinterFonts | platform::cdlCFEffects | platform::cdlCFANSIOnly;
constexpr int kSchrift_ohne_Groesse = kSchrift_Bildschirm | platform::cdlCFNoSizeSel;

// Centre x of point class k: the middle of the k-th of seven equal strips.
double Klassenmitte(int k, double W) { return (2 * k + 1) * W / 14; }

QFont Schrift(const Text& name, double punkte, bool fett, bool kursiv, bool unterstrichen)
{
    QFont f(Q(name));
    // A font needs a positive size; a stored size below one point shows as one point.
    f.setPointSizeF(std::clamp(punkte, 1.0, 1638.0));
    f.setBold(fett);
    f.setItalic(kursiv);
    f.setUnderline(unterstrichen);
    return f;
}

// Clears a sample picture to the background colour, as removing its picture does.
void Leere(Musterbild& bild, std::int32_t hintergrund)
{
    bild.BackColor(hintergrund);
    bild.Cls();
}

// Shows a plot sample's label as a block of the extent the printed text will take: the
// heights of `hoehenmuster` and `breitenmuster` on the printer in the label font where
// there is one, else the stored height with the width the label's own rendering of
// `ersatzmuster` has at that height. Returns the block height in mm.
double Zeige_Plottblock(Core& core, bool drucker, Bildlabel& l, std::int32_t farbe, float groesse,
                        const Text& schrift, bool fett, bool kursiv, bool unterstrichen,
                        const Text& hoehenmuster, const Text& breitenmuster, const QString& ersatzmuster)
{
    l.setBackStyle(1);
    l.setBorderStyle(0);
    l.setBackColor(farbe);
    l.setForeColor(farbe);
    double h = 0;
    double w = 0;
    bool gemessen = false;
    if (drucker) {
        Schriftgroesse_fuer_Hoehe(core, groesse, schrift, fett, kursiv, unterstrichen, 8);
        const auto th = core.dienste.drucker.textHeightMm(hoehenmuster);
        const auto tw = core.dienste.drucker.textWidthMm(breitenmuster);
        if (th && tw) {
            h = *th;
            w = *tw;
            gemessen = true;
        }
    }
    if (!gemessen) {
        h = groesse * kZeilenfaktor;
        l.setAutoSize(true);
        l.setCaption(ersatzmuster);
        w = l.Height() != 0 ? l.Width() * h / l.Height() : 0;
    }
    l.setAutoSize(false);
    l.setHeight(h);
    l.setWidth(w);
    return h;
}

} // namespace

// --- Samples ---------------------------------------------------------------------------

void frmDarstellungen::Zeichne_Muster_Punkte_Bildschirm()
{
    const Einstellungen& e = core_.einstellungen;
    Musterbild& p = *pic_pubez_screen;
    Leere(p, dienste_.Hintergrundfarbe);
    lbl_pubez_screen->hide();
    p.DrawWidth(1);
    p.ForeColor(kSchwarz);
    p.FillStyle(platform::vbFSSolid);
    p.ScaleMode(platform::vbTwips);
    const double W = p.ScaleWidth();
    const double H = p.ScaleHeight();
    for (int k = 0; k <= 3; ++k)
        lbl_pa_screen(k).setLeft(Klassenmitte(k, W) - lbl_pa_screen(k).Width() / 2);
    for (int k = 0; k <= 3; ++k) {
        p.FillColor(kKlassenfarbe[k]);
        p.Circle(Klassenmitte(k, W), H / 2, std::abs(e.punsigscr[k]));
    }
    Bildlabel& l = *lbl_pubez_screen;
    l.setSchrift(Schrift(e.pubfon, e.pubgrascr, e.pubbol, e.pubita, e.pubund));
    l.setForeColor(e.pubcolor);
    const double h = l.Height();
    l.setLeft(W / 2 + h * e.stanplt / 100);
    l.setTop(H / 2 - h * e.stanptp / 100);
    l.show();
    lbl_punktradius_screen->setText(Radius_Texte[static_cast<std::size_t>(auswahl_.Auswahl_Punktart_scr)]);
    txt_punktradius_screen->setTextWert(Format(e.punsigscr[auswahl_.Auswahl_Punktart_scr], "####0"));
    txt_offset_rechts_screen->setTextWert(Format(e.stanplt, "####0.0"));
    txt_offset_hoch_screen->setTextWert(Format(e.stanptp, "####0.0"));
}

void frmDarstellungen::Zeichne_Muster_Punkte_Plott()
{
    const Einstellungen& e = core_.einstellungen;
    const bool drucker = core_.druckerzustand.Drucker_vorhanden;
    const bool farbig = !drucker || core_.druckerzustand.Farbmodus == 2;
    Musterbild& p = *pic_pubez_plott;
    Leere(p, dienste_.Hintergrundfarbe);
    lbl_pubez_plott->hide();
    p.DrawWidth(1);
    p.ForeColor(kSchwarz);
    p.ScaleMode(platform::vbTwips);
    for (int k = 0; k <= 3; ++k)
        lbl_pa_plott(k).setLeft(Klassenmitte(k, p.ScaleWidth()) - lbl_pa_plott(k).Width() / 2);
    p.ScaleMode(platform::vbMillimeters);
    const double W = p.ScaleWidth();
    const double H = p.ScaleHeight();
    for (int k = 0; k <= 3; ++k) {
        if (farbig) {
            p.FillStyle(platform::vbFSSolid);
            p.FillColor(kKlassenfarbe[k]);
        } else if (k == 0 || k == 2) {
            p.FillStyle(platform::vbFSSolid);
            p.FillColor(kGrau);
        } else {
            p.FillStyle(platform::vbFSTransparent);
        }
        p.Circle(Klassenmitte(k, W), H / 2, std::abs(e.punsigplo[k]));
    }
    lbl_punktradius_plott->setText(Radius_Texte[static_cast<std::size_t>(auswahl_.Auswahl_Punktart_plo)]);
    txt_punktradius_plott->setTextWert(Format(e.punsigplo[auswahl_.Auswahl_Punktart_plo], "####0.0"));
    txt_offset_rechts_plott->setTextWert(Format(e.stanplt, "####0.0"));
    txt_offset_hoch_plott->setTextWert(Format(e.stanptp, "####0.0"));

    // The label shows as a block of the extent the printed text will take.
    Bildlabel& l = *lbl_pubez_plott;
    const std::int32_t farbe = farbig ? e.pubcolor : kSchwarz;
    const double h = Zeige_Plottblock(core_, drucker, l, farbe, e.pubsizplo, e.pubfon, e.pubbol, e.pubita,
                                      e.pubund, "1234", "1234567890ABCDEF", QStringLiteral("1234567890ABCDEF"));
    l.setLeft(W / 2 + h * e.stanplt / 100);
    l.setTop(H / 2 - h * e.stanptp / 100);
    l.show();
    txt_pubez_schrift_plott->setTextWert(Format(h / kZeilenfaktor, "####0.0"));
}

void frmDarstellungen::Zeichne_Muster_Nummerierungsbezirk_Bildschirm()
{
    const Einstellungen& e = core_.einstellungen;
    Musterbild& p = *pic_nubez_screen;
    Leere(p, dienste_.Hintergrundfarbe);
    lbl_nubez_screen->hide();
    p.DrawWidth(1);
    p.ForeColor(e.nubcolor);
    const double W = p.ScaleWidth();
    const double H = p.ScaleHeight();
    p.Line(W / 2, 0, W / 2, H);
    p.Line(0, H / 2, W, H / 2);
    Bildlabel& l = *lbl_nubez_screen;
    l.setSchrift(Schrift(e.nubfon, e.nubgrascr, e.nubbol, e.nubita, e.nubund));
    l.setForeColor(e.nubcolor);
    l.setLeft(W / 2);
    l.setTop(H / 2 - l.Height());
    l.show();
}

void frmDarstellungen::Zeichne_Muster_Nummerierungsbezirk_Plott()
{
    const Einstellungen& e = core_.einstellungen;
    const bool drucker = core_.druckerzustand.Drucker_vorhanden;
    const bool farbig = !drucker || core_.druckerzustand.Farbmodus == 2;
    const std::int32_t farbe = farbig ? e.nubcolor : kSchwarz;
    Musterbild& p = *pic_nubez_plott;
    Leere(p, dienste_.Hintergrundfarbe);
    lbl_nubez_plott->hide();
    p.DrawStyle(platform::vbSolid);
    p.DrawWidth(1);
    p.ForeColor(farbe);
    p.ScaleMode(platform::vbMillimeters);
    const double W = p.ScaleWidth();
    const double H = p.ScaleHeight();
    p.Line(W / 2, 0, W / 2, H);
    p.Line(0, H / 2, W, H / 2);
    Bildlabel& l = *lbl_nubez_plott;
    const double h = Zeige_Plottblock(core_, drucker, l, farbe, e.nubsizplo, e.nubfon, e.nubbol, e.nubita,
                                      e.nubund, " 1234", " 12345678", QStringLiteral("12345678"));
    l.setLeft(W / 2);
    l.setTop(H / 2 - h);
    l.show();
    txt_nubez_schrift_plott->setTextWert(Format(h / kZeilenfaktor, "####0.0"));
}

// --- Class selector ------------------------------------------------------------------------

void frmDarstellungen::Zeichne_Muster_Punkte(bool plott)
{
    if (plott)
        Zeichne_Muster_Punkte_Plott();
    else
        Zeichne_Muster_Punkte_Bildschirm();
}

void frmDarstellungen::Uebernimm_Punktradius(bool plott)
{
    Einstellungen& e = core_.einstellungen;
    if (plott)
        e.punsigplo[auswahl_.Auswahl_Punktart_plo] = Einfach(Wert(txt_punktradius_plott->Text()));
    else
        e.punsigscr[auswahl_.Auswahl_Punktart_scr] = Einfach(Wert(txt_punktradius_screen->Text()));
}

void frmDarstellungen::Waehle_Punktart(bool plott, std::int32_t neu)
{
    std::int32_t& klasse = plott ? auswahl_.Auswahl_Punktart_plo : auswahl_.Auswahl_Punktart_scr;
    auto& captions = plott ? lbl_pa_plott : lbl_pa_screen;
    captions(klasse).setFontBold(false);
    captions(klasse).setBorderStyle(0);
    klasse = neu;
    captions(klasse).setFontBold(true);
    captions(klasse).setBorderStyle(1);
    Zeichne_Muster_Punkte(plott);
}

void frmDarstellungen::pic_pubez_MouseDown(bool plott, double X)
{
    // The radius typed so far belongs to the class selected while typing.
    Uebernimm_Punktradius(plott);
    // Seven equal strips: TP, AP(1), AP(2), then sonst. for the other four.
    const double w = plott ? pic_pubez_plott->ScaleWidth() : pic_pubez_screen->Width();
    const double streifen = w != 0 ? std::floor(7 * X / w) : 0;
    Waehle_Punktart(plott, static_cast<std::int32_t>(std::clamp(std::isnan(streifen) ? 0.0 : streifen, 0.0, 3.0)));
}

void frmDarstellungen::lbl_pa_Click(bool plott, int Index)
{
    Uebernimm_Punktradius(plott);
    Waehle_Punktart(plott, Index);
    Fokus_auf(plott ? pic_pubez_plott : pic_pubez_screen);
}

void frmDarstellungen::pic_pubez_GotFocus(bool plott)
{
    const std::int32_t klasse = plott ? auswahl_.Auswahl_Punktart_plo : auswahl_.Auswahl_Punktart_scr;
    auto& captions = plott ? lbl_pa_plott : lbl_pa_screen;
    captions(klasse).setFontBold(true);
    captions(klasse).setBorderStyle(1);
    (plott ? lbl_punktradius_plott : lbl_punktradius_screen)->setText(Radius_Texte[static_cast<std::size_t>(klasse)]);
    (plott ? lbl_auswahl_pa_plott : lbl_auswahl_pa_screen)->setText(QStringLiteral("weitere Auswahl Punktart durch Pfeiltasten"));
}

void frmDarstellungen::pic_pubez_LostFocus(bool plott)
{
    const std::int32_t klasse = plott ? auswahl_.Auswahl_Punktart_plo : auswahl_.Auswahl_Punktart_scr;
    (plott ? lbl_pa_plott : lbl_pa_screen)(klasse).setBorderStyle(0);
    (plott ? lbl_auswahl_pa_plott : lbl_auswahl_pa_screen)->setText(QString());
    Zeichne_Muster_Punkte(plott);
}

void frmDarstellungen::pic_pubez_KeyDown(bool plott, int KeyCode)
{
    const std::int32_t klasse = plott ? auswahl_.Auswahl_Punktart_plo : auswahl_.Auswahl_Punktart_scr;
    if (KeyCode == 39 || KeyCode == 40)
        Waehle_Punktart(plott, (klasse + 1) % 4);
    else if (KeyCode == 37 || KeyCode == 38)
        Waehle_Punktart(plott, (klasse + 3) % 4);
}

// --- Font buttons ------------------------------------------------------------------------------

namespace {
// The members of one label font as the settings hold them.
struct Schriftglieder {
    Text& name;
    bool& fett;
    bool& kursiv;
    bool& unterstrichen;
    std::int32_t& farbe;
};

void Vorbelegen(platform::Schriftwahl& dlg, const Schriftglieder& s)
{
    dlg.FontName = Q(s.name);
    dlg.FontBold = s.fett;
    dlg.FontItalic = s.kursiv;
    dlg.FontUnderline = s.unterstrichen;
    dlg.Color = s.farbe;
}

void Uebernehmen(const platform::Schriftwahl& dlg, const Schriftglieder& s)
{
    s.name = T(dlg.FontName);
    s.fett = dlg.FontBold;
    s.kursiv = dlg.FontItalic;
    s.unterstrichen = dlg.FontUnderline;
    s.farbe = dlg.Color;
}
} // namespace

namespace {
// The screen font dialogs: screen fonts, preset with the stored size, which becomes the
// whole size taken back.
void Bildschirmschrift(platform::Rueckfragen& rueckfragen, platform::Schriftwahl& dlg, const Schriftglieder& s,
                       std::int32_t& groesse)
{
    Vorbelegen(dlg, s);
    dlg.FontSize = groesse;
    rueckfragen.ShowFont(dlg, kSchrift_Bildschirm);
    Uebernehmen(dlg, s);
    groesse = Runde_Ganzzahl(dlg.FontSize);
}
} // namespace

void frmDarstellungen::cmd_pubez_schrift_screen_Click()
{
    Einstellungen& e = core_.einstellungen;
    Bildschirmschrift(rueckfragen_, dlg_pubez_screen, {e.pubfon, e.pubbol, e.pubita, e.pubund, e.pubcolor}, e.pubgrascr);
    Zeichne_Muster_Punkte_Bildschirm();
}

void frmDarstellungen::cmd_nubez_schrift_screen_Click()
{
    Einstellungen& e = core_.einstellungen;
    Bildschirmschrift(rueckfragen_, dlg_nubez_screen, {e.nubfon, e.nubbol, e.nubita, e.nubund, e.nubcolor}, e.nubgrascr);
    Zeichne_Muster_Nummerierungsbezirk_Bildschirm();
}

namespace {
// The plot font dialogs: with a printer the dialog offers printer fonts preset with the
// printer size that realises the stored height, and the height becomes the character
// height of the size taken back (also after Cancel); without a printer it offers no size
// and the height stays as typed.
void Plottschrift(Core& core, platform::Rueckfragen& rueckfragen, platform::Schriftwahl& dlg,
                  const Schriftglieder& s, float& hoehe)
{
    const bool drucker = core.druckerzustand.Drucker_vorhanden;
    Vorbelegen(dlg, s);
    if (drucker)
        dlg.FontSize = Schriftgroesse_fuer_Hoehe(core, hoehe, s.name, s.fett, s.kursiv, s.unterstrichen,
                                                 Runde_Ganzzahl(dlg.FontSize));
    rueckfragen.ShowFont(dlg, drucker ? kSchrift_Drucker : kSchrift_ohne_Groesse);
    Uebernehmen(dlg, s);
    const std::int32_t groesse = Runde_Ganzzahl(dlg.FontSize);
    if (drucker)
        hoehe = Zeichenhoehe_fuer_Schriftgroesse(core, groesse, s.name, s.fett, s.kursiv, s.unterstrichen, hoehe);
}
} // namespace

void frmDarstellungen::cmd_pubez_schrift_plott_Click()
{
    Einstellungen& e = core_.einstellungen;
    Plottschrift(core_, rueckfragen_, dlg_pubez_plott, {e.pubfon, e.pubbol, e.pubita, e.pubund, e.pubcolor}, e.pubsizplo);
    Zeichne_Muster_Punkte_Plott();
}

void frmDarstellungen::cmd_nubez_schrift_plott_Click()
{
    Einstellungen& e = core_.einstellungen;
    Plottschrift(core_, rueckfragen_, dlg_nubez_plott, {e.nubfon, e.nubbol, e.nubita, e.nubund, e.nubcolor}, e.nubsizplo);
    Zeichne_Muster_Nummerierungsbezirk_Plott();
}

void frmDarstellungen::cmd_standard_bezpun_screen_Click()
{
    Einstellungen_Bezeichnung_Bildschirm(core_.einstellungen, 1);
    Zeichne_Muster_Punkte_Bildschirm();
    Zeichne_Muster_Nummerierungsbezirk_Bildschirm();
}

void frmDarstellungen::cmd_standard_bezpun_plott_Click()
{
    Einstellungen_Bezeichnung_Plotter(core_.einstellungen, 1);
    Zeichne_Muster_Punkte_Plott();
    Zeichne_Muster_Nummerierungsbezirk_Plott();
}

} // namespace kalmor::dialoge
