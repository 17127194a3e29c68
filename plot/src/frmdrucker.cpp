/*
 * Runs the printer dialog, whose handlers pass a choice to the printer service at once instead of
 * waiting for OK. Form_Activate fills the lists and records the settings in force; cmd_ok_Click
 * accepts the changes, and Wiederherstellen puts the recorded settings back on cancel or unload. A
 * handler for paper, bin or orientation writes the value, reads the printer back and shows what it
 * really took. Since setting a control from code can raise its Click, Aktualisierung_laeuft is set
 * beforehand where that Click must do nothing. Paper rows are counted from 1, so a list index is
 * the row minus 1.
 */
#include "kalmor/plot/frmdrucker.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kalmor/drucker.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/plot/frmplotten.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::plot {

namespace {

constexpr int kEnter = 13;
constexpr int kHoch_Taste = 38;
constexpr int kRunter_Taste = 40;
constexpr std::int32_t kExemplare_min = 1;
constexpr std::int32_t kExemplare_max = 100;
constexpr int kPapier_benutzerdefiniert = 256;
constexpr int kZeile_benutzerdefiniert = 51;
// This row exists only while the printer reports a code the table lacks; it is appended after the
// 51 fixed rows.
constexpr int kZeile_unbekannt = 52;
constexpr int kErster_HP_Code = 268, kLetzter_HP_Code = 276;
constexpr int kHP_Versatz = 226;  // rows 42..50 carry the codes 268..276
constexpr int kLetzter_Tabellencode = 41;
constexpr int kSchaechte = 15;
// Twips per millimetre: 1440 twips to the inch.
constexpr double kTwips_je_mm = 1440.0 / 25.4;
// The largest paper side the printer is asked for, twips (a Long holds it).
constexpr double kGroesste_Seite_Twips = 1.0e9;

constexpr std::array<Papierzeile, 51> kPapierformate{{
    {"US Letter, 8 1/2 x 11 Zoll", 1},
    {"US Letter Small, 8 1/2 x 11 Zoll", 2},
    {"US Tabloid, 11 x 17 Zoll", 3},
    {"US Ledger, 17 x 11 Zoll", 4},
    {"US Legal, 8 1/2 x 14 Zoll.", 5},
    {"US Statement, 5 1/2 x 8 1/2 Zoll", 6},
    {"Executive, 7 1/2 x 10 \xC2\xBD Zoll", 7},
    {"DIN A3, 297 x 420 mm", 8},
    {"DINA4, 210 x 297 mm", 9},
    {"DIN A4 Small, 210 x 297 mm", 10},
    {"DIN A5, 148 x 210 mm", 11},
    {"DIN B4, 250 x 354 mm", 12},
    {"DIN B5, 182 x 257 mm", 13},
    {"Folio, 8 1/2 x 13 Zoll", 14},
    {"Quarto, 215 x 275 mm", 15},
    {"10 x 14 Zoll", 16},
    {"11 x 17 Zoll", 17},
    {"US Note, 8 1/2 x 11 Zoll", 18},
    {"Umschlag 9, 3 7/8 x 8 7/8 Zoll", 19},
    {"Umschlag 10, 4 1/8 x 9 1/2 Zoll", 20},
    {"Umschlag 11, 4 1/2 x 10 3/8 Zoll", 21},
    {"Umschlag 12, 4 1/2 x 11 Zoll", 22},
    {"Umschlag 14, 5 x 11 1/2 Zoll", 23},
    {"Blatt in C-Gr\xC3\xB6\xC3\x9F" "e", 24},
    {"Blatt in D-Gr\xC3\xB6\xC3\x9F" "e", 25},
    {"Blatt in E-Gr\xC3\xB6\xC3\x9F" "e", 26},
    {"Umschlag DL, 110 x 220 mm", 27},
    {"Umschlag C5, 162 x 229 mm", 28},
    {"Umschlag C3, 324 x 458 mm", 29},
    {"Umschlag C4, 229 x 324 mm", 30},
    {"Umschlag C6, 114 x 162 mm", 31},
    {"Umschlag C65, 114 x 229 mm", 32},
    {"Umschlag B4, 250 x 353 mm", 33},
    {"Umschlag B5, 176 x 250 mm", 34},
    {"Umschlag B6, 176 x 125 mm", 35},
    {"Umschlag, 110 x 230 mm", 36},
    {"Umschlag Monarch, 3 7/8 x 7 1/2 Zoll", 37},
    {"Umschlag, 3 5/8 x 6 1/2 Zoll", 38},
    {"U.S. Standard Fanfold, 14 7/8 x 11 Zoll", 39},
    {"Deutsch Standard-Durchschlag, 8 1/2 x 12 Zoll", 40},
    {"Deutsch Legal-Durchschlag, 8 1/2 x 13 Zoll", 41},
    {"DIN A4 (auf HP DesignJet)", 268},
    {"DIN A3 (auf HP DesignJet)", 269},
    {"DIN A2 (auf HP DesignJet)", 270},
    {"DIN A1 (auf HP DesignJet)", 271},
    {"DIN A0 (auf HP DesignJet)", 272},
    {"DIN B4 (auf HP DesignJet)", 273},
    {"DIN B3 (auf HP DesignJet)", 274},
    {"DIN B2 (auf HP DesignJet)", 275},
    {"DIN B1 (auf HP DesignJet)", 276},
    {"Benutzerdefiniert", 256},
}};

// A bin's code is its position plus 1, so the order must stay. Some literals are split because a
// hex escape takes in every following hex digit: without the break, the "e" after \x9F would
// become part of the escape.
constexpr std::array<const char*, 15> kPapierschaechte{
    "oberer Papierschacht",
    "unterer Papierschacht",
    "mittlerer Papierschacht",
    "manuelle Papierzufuhr",
    "Umschlagspapiereinzug",
    "Umschlagspapiereinzug manuelles",
    "aktuelle Voreingestellung",
    "Traktor-Einzug",
    "kleiner Papierbeh\xC3\xA4lter",
    "gro\xC3\x9F" "er Papierbeh\xC3\xA4lter",
    "Einzug mit gro\xC3\x9F" "en Papiervorrat",
    "nicht definiert",
    "nicht definiert",
    "angeh\xC3\xA4ngte Kassetten-Cartridge",
    "automatisch ausw\xC3\xA4hlen",
};

using forms::Arial;
using forms::Lage;

// Texts of the files shown as the main window shows them (a kept path as itself).
using hauptfenster::Anzeige;

// A number with the given pattern, "." as the decimal point, padded with
// blanks in front to the pattern's width.
QString Zahl_rechtsbuendig(double wert, std::string_view muster)
{
    return Anzeige(Formatiere_Zahl(wert, muster, " "));
}

QString Zahl(double wert, std::string_view muster) { return Anzeige(Formatiere_Zahl(wert, muster, "")); }

// Twips rounded to a whole number the printer can take.
double Ganze_Twips(double twips)
{
    // Unusable input becomes 0, which setPaperSizeTwips refuses, so the printer keeps its size.
    // The cap is applied before rounding. For example, 210 mm is 11905.51 twips and is sent as
    // 11906.
    if (!std::isfinite(twips) || twips < 0) return 0;
    return std::round(std::min(twips, kGroesste_Seite_Twips));
}

QPixmap Exemplarsymbol()
{
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(255, 255, 255));
    // Drawn from the rearmost sheet to the front one, at (13,10), (8,6) and (3,2), so that each
    // white fill covers part of the sheet behind it.
    for (int i = 2; i >= 0; --i) p.drawRect(3 + 5 * i, 2 + 4 * i, 16, 20);
    return bild;
}

QPixmap Pfeilsymbol(bool hoch)
{
    QPixmap bild(12, 8);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    const QPolygon dreieck = hoch ? QPolygon({QPoint(1, 7), QPoint(10, 7), QPoint(5, 1)})
                                  : QPolygon({QPoint(1, 1), QPoint(10, 1), QPoint(5, 7)});
    p.drawPolygon(dreieck);
    return bild;
}

}  // namespace

const std::array<Papierzeile, 51>& Papierformatliste() { return kPapierformate; }
const std::array<const char*, 15>& Papierschachtliste() { return kPapierschaechte; }

// Gives the row for a printer's paper code: 9 gives row 9, 270 gives row 44, 256 gives row 51 and
// 300 gives row 52. Zero and negative codes give 0, meaning no row. The HP range and 256 must be
// tested before the last comparison, which would otherwise claim them as unknown.
int Papierzeile_von_Code(int Code)
{
    if (Code >= 1 && Code <= kLetzter_Tabellencode) return Code;
    if (Code >= kErster_HP_Code && Code <= kLetzter_HP_Code) return Code - kHP_Versatz;
    if (Code == kPapier_benutzerdefiniert) return kZeile_benutzerdefiniert;
    if (Code > kLetzter_Tabellencode) return kZeile_unbekannt;
    return 0;
}

// Reads the code from the table, the reverse of Papierzeile_von_Code for rows 1..51. Row 52 has no
// entry and gives 0, so cbo_papierformat_Click takes that code from Unbekannter_Formatcode.
int Papiercode_von_Zeile(int Zeile)
{
    if (Zeile >= 1 && Zeile <= static_cast<int>(kPapierformate.size()))
        return kPapierformate[static_cast<std::size_t>(Zeile - 1)].Code;
    return 0;
}

std::int32_t frmDrucker::Exemplarwert(const QString& text)
{
    // Read as typed: a comma ends the number here (3,7 is 3 copies).
    const std::int32_t n = Runde_Ganzzahl(Zahlwert_ohne_Komma(text.toStdString()));
    // Out-of-range counts are corrected, not rejected: 0 becomes 1 and 250 becomes 100. Callers
    // can store the result without a further check.
    return std::clamp(n, kExemplare_min, kExemplare_max);
}

frmDrucker::frmDrucker(forms::Formregister& reg, Core& core) : Form(reg, QStringLiteral("frmDrucker")), core_(core)
{
    setCaption(QString::fromUtf8("Anwendungsdrucker ausw\xC3\xA4hlen"));
    Setze_Clientgroesse(7455, 5415);
    const QFont fett = Arial(true);
    const QFont normal = Arial(false);
    setFont(normal);

    // Positions and sizes here are in twips, relative to the parent. The frame is bold for its
    // title; Qt passes a parent's font on to its children, which is why the controls inside set
    // the normal font themselves.
    auto rahmen = [&](const char* name, const char* titel, int left, int top, int breite, int hoehe) {
        auto* r = new forms::Frame(QString::fromUtf8(name), QString::fromUtf8(titel), this);
        r->setFont(fett);
        Lage(r, left, top, breite, hoehe);
        return r;
    };
    auto beschriftung = [&](const char* name, const char* text, QWidget* in, int left, int top, int breite) {
        auto* l = new forms::Label(QString::fromUtf8(name), QString::fromUtf8(text), in);
        l->setFont(normal);
        Lage(l, left, top, breite, 255);
        return l;
    };
    auto bild = [&](const char* name, const QPixmap& pixmap, QWidget* in, int left, int top) {
        auto* l = new forms::Label(QString::fromUtf8(name), QString(), in);
        l->setPixmap(pixmap);
        Lage(l, left, top, 480, 480);
        return l;
    };

    fra_drucker = rahmen("fra_drucker", " Drucker ", 120, 120, 7215, 1215);
    lbl_druckername = beschriftung("lbl_druckername", "Name:", fra_drucker, 240, 405, 735);
    cbo_drucker = new forms::ComboBox(QStringLiteral("cbo_drucker"), false, fra_drucker);
    cbo_drucker->setFont(normal);
    Lage(cbo_drucker, 1080, 360, 5895, 330);
    cbo_drucker->Click = [this] { cbo_drucker_Click(); };
    chk_farbdrucker = new forms::CheckBox(QStringLiteral("chk_farbdrucker"), QStringLiteral("Farbdrucker"), fra_drucker);
    chk_farbdrucker->setFont(normal);
    Lage(chk_farbdrucker, 1080, 840, 1935, 255);
    chk_farbdrucker->Click = [this] { chk_farbdrucker_Click(); };
    chk_druckindatei =
        new forms::CheckBox(QStringLiteral("chk_druckindatei"), QStringLiteral("Ausgabe in Datei"), fra_drucker);
    chk_druckindatei->setFont(normal);
    Lage(chk_druckindatei, 3360, 840, 2295, 255);
    chk_druckindatei->Click = [this] { chk_druckindatei_Click(); };

    fra_papier = rahmen("fra_papier", " Papier ", 120, 1440, 4455, 1935);
    lbl_papierschacht = beschriftung("lbl_papierschacht", "Papierschacht:", fra_papier, 240, 405, 1335);
    cbo_papierschacht = new forms::ComboBox(QStringLiteral("cbo_papierschacht"), false, fra_papier);
    cbo_papierschacht->setFont(normal);
    Lage(cbo_papierschacht, 1560, 360, 2775, 330);
    cbo_papierschacht->Click = [this] { cbo_papierschacht_Click(); };
    lbl_papierformat = beschriftung("lbl_papierformat", "Papierformat:", fra_papier, 240, 885, 1335);
    cbo_papierformat = new forms::ComboBox(QStringLiteral("cbo_papierformat"), false, fra_papier);
    cbo_papierformat->setFont(normal);
    Lage(cbo_papierformat, 1560, 840, 2775, 330);
    cbo_papierformat->Click = [this] { cbo_papierformat_Click(); };
    lbl_quer = beschriftung("lbl_quer", "quer:", fra_papier, 240, 1365, 495);
    txt_quer = new forms::TextBox(QStringLiteral("txt_quer"), fra_papier);
    txt_quer->setFont(normal);
    Lage(txt_quer, 840, 1320, 735, 315);
    lbl_quer_mm = beschriftung("lbl_quer_mm", "mm", fra_papier, 1680, 1365, 375);
    lbl_hoch = beschriftung("lbl_hoch", "hoch:", fra_papier, 2280, 1365, 495);
    txt_hoch = new forms::TextBox(QStringLiteral("txt_hoch"), fra_papier);
    txt_hoch->setFont(normal);
    Lage(txt_hoch, 2880, 1320, 735, 315);
    lbl_hoch_mm = beschriftung("lbl_hoch_mm", "mm", fra_papier, 3720, 1365, 375);
    txt_quer->GotFocus = [this] { txt_quer_GotFocus(); };
    txt_hoch->GotFocus = [this] { txt_hoch_GotFocus(); };
    // The size is applied when a box loses the focus, not while the user types, so half-typed
    // numbers do not reach the printer.
    txt_quer->LostFocus = [this] { txt_quer_Validate(); };
    txt_hoch->LostFocus = [this] { txt_hoch_Validate(); };

    fra_ausrichtung = rahmen("fra_ausrichtung", " Druckerausrichtung ", 4680, 1440, 2655, 1935);
    // The keys 1 and 2 are also the printer's orientation codes, so opt_ausrichtung_Click can pass
    // its index straight to setOrientation.
    for (int k : {1, 2}) {
        auto* o = new forms::OptionButton(QString(), k == 1 ? QStringLiteral("Hochformat") : QStringLiteral("Querformat"),
                                          fra_ausrichtung);
        o->setFont(normal);
        Lage(o, 240, k == 1 ? 480 : 1200, 1455, 255);
        opt_ausrichtung.Hinzu(k, o);
        o->Click = [this, k] { opt_ausrichtung_Click(k); };
    }
    // The _an and _aus pictures of one orientation lie at the same spot; Zeige_Druckflaeche
    // decides which of the two is visible.
    img_hoch_an = bild("img_hoch_an", Blattsymbol(false, true), fra_ausrichtung, 1920, 360);
    img_hoch_aus = bild("img_hoch_aus", Blattsymbol(false, false), fra_ausrichtung, 1920, 360);
    img_quer_an = bild("img_quer_an", Blattsymbol(true, true), fra_ausrichtung, 1920, 1080);
    img_quer_aus = bild("img_quer_aus", Blattsymbol(true, false), fra_ausrichtung, 1920, 1080);

    fra_druckflaeche = rahmen("fra_druckfl\xC3\xA4" "che", " Bedruckbare Fl\xC3\xA4" "che ", 120, 3480, 3135, 1095);
    lbl_quer_netto = beschriftung("lbl_quer_netto", "quer:", fra_druckflaeche, 240, 360, 2775);
    lbl_hoch_netto = beschriftung("lbl_hoch_netto", "hoch:", fra_druckflaeche, 240, 720, 2775);

    fra_exemplare = rahmen("fra_exemplare", " Exemplare ", 3360, 3480, 3975, 1095);
    img_exemplare = bild("img_exemplare", Exemplarsymbol(), fra_exemplare, 240, 360);
    lbl_exemplare = beschriftung("lbl_exemplare", "Anzahl:", fra_exemplare, 960, 450, 735);
    txt_exemplare = new forms::TextBox(QStringLiteral("txt_exemplare"), fra_exemplare);
    txt_exemplare->setFont(normal);
    Lage(txt_exemplare, 1800, 400, 735, 315);
    txt_exemplare->KeyDown = [this](int& code, int shift) { txt_exemplare_KeyDown(code, shift); };
    txt_exemplare->GotFocus = [this] { txt_exemplare_GotFocus(); };
    txt_exemplare->LostFocus = [this] { txt_exemplare_LostFocus(); };
    cmd_exemplare_plus = new forms::CommandButton(QStringLiteral("cmd_exemplare_plus"), QString(), fra_exemplare);
    cmd_exemplare_plus->setIcon(QIcon(Pfeilsymbol(true)));
    Lage(cmd_exemplare_plus, 2640, 300, 375, 240);
    cmd_exemplare_plus->Click = [this] { cmd_exemplare_plus_Click(); };
    cmd_exemplare_minus = new forms::CommandButton(QStringLiteral("cmd_exemplare_minus"), QString(), fra_exemplare);
    cmd_exemplare_minus->setIcon(QIcon(Pfeilsymbol(false)));
    Lage(cmd_exemplare_minus, 2640, 570, 375, 240);
    cmd_exemplare_minus->Click = [this] { cmd_exemplare_minus_Click(); };
    // The arrow buttons stay out of the Tab order, since the Up and Down keys do the same in the
    // copies box.
    forms::Setze_TabStop(cmd_exemplare_plus, false);
    forms::Setze_TabStop(cmd_exemplare_minus, false);

    auto knopf = [&](const char* name, const char* text, int left) {
        auto* k = new forms::CommandButton(QString::fromUtf8(name), QString::fromUtf8(text), this);
        k->setFont(fett);
        Lage(k, left, 4800, 1335, 375);
        return k;
    };
    cmd_standard = knopf("cmd_standard", "Standard", 120);
    cmd_standard->Click = [this] { cmd_standard_Click(); };
    cmd_abbrechen = knopf("cmd_abbrechen", "Abbrechen", 4560);
    cmd_abbrechen->Click = [this] { cmd_abbrechen_Click(); };
    cmd_ok = knopf("cmd_ok", "OK", 6000);
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

// --- load and activate ------------------------------------------------------------------------

void frmDrucker::Form_Load()
{
    const Text& icon = core_.programm.Icondatei_Pfad;
    if (!icon.empty()) setWindowIcon(QIcon(QString::fromStdString(Pfad_nativ(icon).string())));
    // Centres the window on the primary screen, with screen and frame both converted to twips
    // because setLeft and setTop take that unit. Without a screen the position stays as it is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect b = s->geometry();
        const int breite = static_cast<int>(forms::Twips(frameGeometry().width()));
        const int hoehe = static_cast<int>(forms::Twips(frameGeometry().height()));
        setLeft((static_cast<int>(forms::Twips(b.width())) - breite) / 2);
        setTop((static_cast<int>(forms::Twips(b.height())) - hoehe) / 2);
    }
    forms::Setze_Tabreihenfolge({cbo_drucker, chk_farbdrucker, chk_druckindatei, cbo_papierschacht, cbo_papierformat,
                                 txt_quer, txt_hoch, &opt_ausrichtung(1), &opt_ausrichtung(2), txt_exemplare,
                                 cmd_standard, cmd_abbrechen, cmd_ok});
}

// Brings the dialog in line with the printer and records what Wiederherstellen needs. The records
// must be taken before the user can change anything, because the handlers alter the printer
// directly.
void frmDrucker::Form_Activate()
{
    PrinterService& p = core_.dienste.drucker;
    // The values in force now are what Abbrechen returns to.
    core_.programm.Exemplare_alt = core_.programm.Exemplare;
    core_.druckerzustand.Farbmodus_alt = core_.druckerzustand.Farbmodus;
    core_.programm.In_Datei_drucken_alt = core_.programm.In_Datei_drucken;

    cbo_drucker->clear();
    cbo_papierschacht->clear();
    cbo_papierformat->clear();
    // Controls that need a printer. Abbrechen is not among them, so the dialog can still be left
    // when there is none, and the copies box stays usable too.
    const std::vector<QWidget*> druckersteuerung{cbo_drucker,       chk_farbdrucker, chk_druckindatei, cbo_papierschacht,
                                                 cbo_papierformat, cmd_ok,          cmd_standard};
    if (p.printerCount() <= 0) {
        cbo_drucker->AddItem(QString::fromUtf8("(kein Drucker verf\xC3\xBC" "gbar)"));
        cbo_drucker->setCurrentIndex(0);
        for (QWidget* w : druckersteuerung) w->setEnabled(false);
        img_hoch_an->setVisible(false);
        img_quer_an->setVisible(false);
        img_hoch_aus->setVisible(true);
        img_quer_aus->setVisible(true);
        lbl_quer->setCaption(QStringLiteral("quer:"));
        lbl_hoch->setCaption(QStringLiteral("hoch:"));
    } else {
        for (QWidget* w : druckersteuerung) w->setEnabled(true);
        for (int i = 0; i < p.printerCount(); ++i) cbo_drucker->AddItem(Anzeige(p.printerDeviceName(i)));
        for (const char* name : kPapierschaechte) cbo_papierschacht->AddItem(QString::fromUtf8(name));
        for (const Papierzeile& z : kPapierformate) cbo_papierformat->AddItem(QString::fromUtf8(z.Name));
        const Text aktuell = p.deviceName();
        // Finds the row by name, since the service reports the current printer only that way.
        // There is no early exit, so if two printers share a name the later row wins. With no
        // match, Druckerindex_vorher keeps its earlier value.
        for (int i = 0; i < p.printerCount(); ++i) {
            if (p.printerDeviceName(i) != aktuell) continue;
            Druckerindex_vorher = i;
            Aktualisierung_laeuft = true;
            cbo_drucker->setListIndex(i);
        }
        // Set again before each control because the first Click uses the flag up. A setter that
        // raises no Click leaves it set, hence the reset to false at the end of this branch.
        Aktualisierung_laeuft = true;
        chk_farbdrucker->setValue(core_.druckerzustand.Farbmodus == 2 ? 1 : 0);
        Aktualisierung_laeuft = true;
        chk_druckindatei->setValue(core_.programm.In_Datei_drucken ? 1 : 0);

        // A setting that cannot be read is recorded as 0. Neither the bin list nor the paper list
        // has a row for 0, so the selection then stays empty.
        Papierschacht_vorher = p.paperBin().value_or(0);
        // The list was cleared above, so row 52 is gone. The mark must be dropped before
        // Waehle_Papierzeile, which may add the row again for the current printer.
        Unbekanntes_Format = false;
        Papierformat_vorher = p.paperSize().value_or(0);
        Waehle_Schachtzeile(Papierschacht_vorher);
        Waehle_Papierzeile(Papierformat_vorher, true);
        const Abmessung papier = p.paperSizeTwips().value_or(Abmessung{});
        Breite_vorher = static_cast<float>(papier.breite);
        Hoehe_vorher = static_cast<float>(papier.hoehe);
        Ausrichtung_vorher = p.orientation().value_or(0);

        // The opener decides whether the orientation may change; the option
        // of the printer's orientation is shown either way.
        const bool waehlbar = fra_ausrichtung->isEnabled();
        fra_ausrichtung->setEnabled(true);
        Zeige_Ausrichtungsoption();
        for (int k : {1, 2}) opt_ausrichtung(k).setEnabled(waehlbar);
        fra_ausrichtung->setEnabled(waehlbar);

        Zeige_Druckflaeche();
        // From here on the printer object no longer follows the system's default printer, so a
        // change of that default cannot replace the printer chosen in the dialog.
        p.setTrackDefault(false);
        Aktualisierung_laeuft = false;
        Papiergroesse_offen = false;
        cmd_ok->setText(QStringLiteral("OK"));
    }
    // Runs with and without a printer, because the copies belong to the program and not to the
    // device.
    Schreibe_Exemplare();
}

// --- the lists ------------------------------------------------------------------------------

bool frmDrucker::Ausgeloest_vom_Dialog()
{
    if (!Aktualisierung_laeuft) return false;
    Aktualisierung_laeuft = false;
    return true;
}

void frmDrucker::Waehle_Schachtzeile(int code)
{
    // A bin outside the list leaves the selection as it is.
    if (code < 1 || code > kSchaechte) return;
    Aktualisierung_laeuft = true;
    cbo_papierschacht->setListIndex(code - 1);
}

// Selects the row for a paper code; a code without a row changes nothing. With zeile52_anpassen
// true, an unknown code gets a row of its own and the resulting Click is silenced. With false, the
// list keeps its rows, and an unknown code is shown only if row 52 already exists.
void frmDrucker::Waehle_Papierzeile(int code, bool zeile52_anpassen)
{
    const int zeile = Papierzeile_von_Code(code);
    if (zeile == 0) return;
    if (zeile == kZeile_unbekannt) {
        if (zeile52_anpassen) {
            // The new row lands at index 51 only if the list holds exactly the 51 fixed rows.
            // Callers that pass true must therefore have removed an earlier row 52 or cleared the
            // list.
            cbo_papierformat->AddItem(QStringLiteral("(unbekanntes Format:  %1)").arg(code));
            Unbekanntes_Format = true;
            Unbekannter_Formatcode = code;
        } else if (!Unbekanntes_Format) {
            return;
        }
    }
    // With false the Click is let through: a corrected row runs cbo_papierformat_Click once more,
    // which assigns the size the printer already has.
    if (zeile52_anpassen) Aktualisierung_laeuft = true;
    cbo_papierformat->setListIndex(zeile - 1);
}

// Brings bin and paper lists in line after the printer itself has changed. The old row 52 belongs
// to the previous printer's code, so it goes before the new size is looked up.
void frmDrucker::Synchronisiere_Papierlisten()
{
    PrinterService& p = core_.dienste.drucker;
    if (const auto schacht = p.paperBin()) Waehle_Schachtzeile(*schacht);
    if (Unbekanntes_Format) {
        // The row goes without a Click: the current row moves to another.
        const QSignalBlocker block(cbo_papierformat);
        cbo_papierformat->removeItem(kZeile_unbekannt - 1);
        Unbekanntes_Format = false;
    }
    if (const auto format = p.paperSize()) Waehle_Papierzeile(*format, true);
}

// Shows the orientation the printer reports. No answer, or a value other than 1 and 2, leaves the
// options as they are. Callers clear Aktualisierung_laeuft afterwards, in case no Click has used
// it up; otherwise the user's next click would be ignored.
void frmDrucker::Zeige_Ausrichtungsoption()
{
    const std::optional<int> o = core_.dienste.drucker.orientation();
    if (!o || (*o != 1 && *o != 2)) return;
    Aktualisierung_laeuft = true;
    opt_ausrichtung(*o).setValue(true);
    opt_ausrichtung(*o == 1 ? 2 : 1).setValue(false);
}

// --- handlers ---------------------------------------------------------------------------------

void frmDrucker::cbo_drucker_Click()
{
    if (Ausgeloest_vom_Dialog()) return;
    PrinterService& p = core_.dienste.drucker;
    // Read before the switch, since afterwards the service answers for the new printer. It is
    // assigned again below, so that the user's orientation carries over.
    const std::optional<int> o = p.orientation();
    p.selectPrinter(cbo_drucker->ListIndex());
    // Runs before the check box is set, because the box shows the Farbmodus that holds after this
    // call.
    Pruefe_Farbdrucker(core_);
    chk_farbdrucker->setValue(core_.druckerzustand.Farbmodus == 2 ? 1 : 0);
    chk_druckindatei->setValue(0);
    // Printing to a file is not carried over to another printer. The value is set directly as
    // well, since a box that was already clear need not raise a Click.
    core_.programm.In_Datei_drucken = false;
    Synchronisiere_Papierlisten();
    if (o) p.setOrientation(*o);
    Zeige_Ausrichtungsoption();
    Zeige_Druckflaeche();
    Aktualisierung_laeuft = false;
}

void frmDrucker::chk_farbdrucker_Click()
{
    if (Ausgeloest_vom_Dialog()) return;
    // The box knows 1 and 0, the program's colour mode 2 and 1: ticked is stored as 2, clear as 1.
    // The places that set the box use the same mapping in reverse.
    core_.druckerzustand.Farbmodus = chk_farbdrucker->Value() == 1 ? 2 : 1;
    Aktualisierung_laeuft = false;
}

void frmDrucker::chk_druckindatei_Click()
{
    if (Ausgeloest_vom_Dialog()) return;
    core_.programm.In_Datei_drucken = chk_druckindatei->Value() == 1;
    Aktualisierung_laeuft = false;
}

void frmDrucker::cbo_papierschacht_Click()
{
    if (Ausgeloest_vom_Dialog()) return;
    PrinterService& p = core_.dienste.drucker;
    // Kept because a new bin, or the paper size that comes with it, may change the orientation; it
    // is assigned again once the size has been read.
    const std::optional<int> o = p.orientation();
    // List indexes start at 0 and bin codes at 1, so the first entry sends 1 and the last sends
    // 15.
    p.setPaperBin(cbo_papierschacht->ListIndex() + 1);
    // A refused bin shows the bin in force (a corrected row runs this handler
    // once more, which assigns what the printer already has).
    if (const auto schacht = p.paperBin(); schacht && *schacht >= 1 && *schacht <= kSchaechte)
        cbo_papierschacht->setListIndex(*schacht - 1);
    // A driver may change the paper size with the bin.
    if (Unbekanntes_Format) {
        const QSignalBlocker block(cbo_papierformat);
        cbo_papierformat->removeItem(kZeile_unbekannt - 1);
        Unbekanntes_Format = false;
    }
    if (const auto format = p.paperSize()) Waehle_Papierzeile(*format, true);
    if (o) p.setOrientation(*o);
    Zeige_Ausrichtungsoption();
    Zeige_Druckflaeche();
    Aktualisierung_laeuft = false;
}

void frmDrucker::cbo_papierformat_Click()
{
    if (Ausgeloest_vom_Dialog()) return;
    PrinterService& p = core_.dienste.drucker;
    const std::optional<int> o = p.orientation();
    // Index 8 is row 9 and gives code 9; index 43 is row 44 and gives code 270. Row 52 is outside
    // the table, so its code is the one remembered when the row was added. Without a selection the
    // code is 0 and nothing is sent.
    const int zeile = cbo_papierformat->ListIndex() + 1;
    const int code = zeile == kZeile_unbekannt ? Unbekannter_Formatcode : Papiercode_von_Zeile(zeile);
    if (code != 0) p.setPaperSize(code);
    // The row of the size in force, without adding or removing row 52.
    if (const auto format = p.paperSize()) Waehle_Papierzeile(*format, false);
    if (o) p.setOrientation(*o);
    Zeige_Ausrichtungsoption();
    Zeige_Druckflaeche();
    Aktualisierung_laeuft = false;
}

void frmDrucker::opt_ausrichtung_Click(int Index)
{
    if (Ausgeloest_vom_Dialog()) return;
    PrinterService& p = core_.dienste.drucker;
    p.setOrientation(Index);
    // A printer that refuses the orientation shows the one in force.
    Zeige_Ausrichtungsoption();
    Zeige_Druckflaeche();
    Aktualisierung_laeuft = false;
}

// Refreshes whatever depends on the printer's paper and orientation: printable area, size boxes
// and sheet pictures. A value that cannot be read leaves its display unchanged. Handlers call it
// last, when the printer has its final settings.
void frmDrucker::Zeige_Druckflaeche()
{
    PrinterService& p = core_.dienste.drucker;
    const std::optional<Abmessung> flaeche = p.printableAreaMm();
    if (flaeche) {
        lbl_quer_netto->setCaption(QStringLiteral("quer: ") + Zahl_rechtsbuendig(flaeche->breite, "####0.0") +
                                   QStringLiteral(" mm"));
        lbl_hoch_netto->setCaption(QStringLiteral("hoch: ") + Zahl_rechtsbuendig(flaeche->hoehe, "####0.0") +
                                   QStringLiteral(" mm"));
    }
    if (const auto papier = p.paperSizeTwips()) {
        // Whole millimetres are enough to hide the twips rounding: 11906 twips are 210.01 mm and
        // show as 210.
        txt_quer->setTextWert(Zahl(papier->breite / kTwips_je_mm, "####0"));
        txt_hoch->setTextWert(Zahl(papier->hoehe / kTwips_je_mm, "####0"));
    }
    // Only the custom format lets the user type a size. An empty optional compares unequal to the
    // code, so the boxes are also disabled when the size cannot be read.
    const bool benutzerdefiniert = p.paperSize() == kPapier_benutzerdefiniert;
    txt_quer->setEnabled(benutzerdefiniert);
    txt_hoch->setEnabled(benutzerdefiniert);
    const std::optional<int> o = p.orientation();
    if (o == 1 || o == 2) {
        // One picture of each pair is shown: with orientation 1 these are img_hoch_an and
        // img_quer_aus, with 2 the other two.
        const bool hoch = *o == 1;
        img_hoch_an->setVisible(hoch);
        img_quer_aus->setVisible(hoch);
        img_hoch_aus->setVisible(!hoch);
        img_quer_an->setVisible(!hoch);
    }
}

// Sends the typed size to the printer. Both boxes are read even if only one was edited, because
// the service takes width and height together.
void frmDrucker::Setze_Papiergroesse()
{
    PrinterService& p = core_.dienste.drucker;
    const double w = Ganze_Twips(Zahlwert(txt_quer->Text().toStdString()) * kTwips_je_mm);
    const double h = Ganze_Twips(Zahlwert(txt_hoch->Text().toStdString()) * kTwips_je_mm);
    // The result is not needed: if the size is refused, for instance because a side is 0, the
    // reading below puts the size in force back into the boxes.
    p.setPaperSizeTwips(Abmessung{w, h});
    // The boxes show the size the printer took.
    if (const auto papier = p.paperSizeTwips()) {
        txt_quer->setTextWert(Zahl(papier->breite / kTwips_je_mm, "####0"));
        txt_hoch->setTextWert(Zahl(papier->hoehe / kTwips_je_mm, "####0"));
    }
    if (const auto flaeche = p.printableAreaMm()) {
        lbl_quer_netto->setCaption(QStringLiteral("quer: ") + Zahl_rechtsbuendig(flaeche->breite, "####0.0") +
                                   QStringLiteral(" mm"));
        lbl_hoch_netto->setCaption(QStringLiteral("hoch: ") + Zahl_rechtsbuendig(flaeche->hoehe, "####0.0") +
                                   QStringLiteral(" mm"));
    }
    // Only the caption changes here. Papiergroesse_offen stays set, so the click on the button
    // that took the focus from the box does not yet close the dialog.
    cmd_ok->setText(QStringLiteral("OK"));
}

// Entering either size box marks a size as pending and renames the OK button to match. When the
// focus goes from one box to the other, Qt reports the loss first, so the caption turns to OK and
// then back again.
void frmDrucker::txt_quer_GotFocus()
{
    cmd_ok->setText(QString::fromUtf8("Pr\xC3\xBC" "fen"));
    Papiergroesse_offen = true;
}

void frmDrucker::txt_hoch_GotFocus() { txt_quer_GotFocus(); }

void frmDrucker::txt_quer_Validate()
{
    // Only a box the user could edit applies a size (the focus may also pass
    // a disabled box when the window closes).
    if (!txt_quer->isEnabled()) return;
    Setze_Papiergroesse();
}

void frmDrucker::txt_hoch_Validate()
{
    if (!txt_hoch->isEnabled()) return;
    Setze_Papiergroesse();
}

void frmDrucker::Schreibe_Exemplare()
{
    // The text starts with a blank, and Exemplarwert gets it in that form when the box is read
    // back.
    txt_exemplare->setTextWert(QStringLiteral(" %1").arg(core_.programm.Exemplare));
}

void frmDrucker::cmd_exemplare_plus_Click()
{
    // Steps from the stored count, not from the text in the box. At 100 the count stays, and the
    // box is merely rewritten.
    if (core_.programm.Exemplare < kExemplare_max) ++core_.programm.Exemplare;
    Schreibe_Exemplare();
}

void frmDrucker::cmd_exemplare_minus_Click()
{
    if (core_.programm.Exemplare > kExemplare_min) --core_.programm.Exemplare;
    Schreibe_Exemplare();
}

void frmDrucker::txt_exemplare_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // The step is taken on the box's value, which stays within 1..100, so no
    // sum can overflow.
    const std::int32_t n = Exemplarwert(txt_exemplare->Text());
    switch (KeyCode) {
    case kHoch_Taste: core_.programm.Exemplare = std::min(n + 1, kExemplare_max); break;
    case kRunter_Taste: core_.programm.Exemplare = std::max(n - 1, kExemplare_min); break;
    case kEnter: core_.programm.Exemplare = n; break;
    // Other keys return before the box is rewritten, so ordinary typing is not disturbed.
    default: return;
    }
    Schreibe_Exemplare();
}

// Selects the old number so that typing replaces it.
void frmDrucker::txt_exemplare_GotFocus() { txt_exemplare->selectAll(); }

void frmDrucker::txt_exemplare_LostFocus()
{
    core_.programm.Exemplare = Exemplarwert(txt_exemplare->Text());
    Schreibe_Exemplare();
}

// Returns to the system's default printer and reads its bin and paper into the lists. The
// orientation chosen so far is kept, while copies go back to 1 and printing to a file is switched
// off.
void frmDrucker::cmd_standard_Click()
{
    PrinterService& p = core_.dienste.drucker;
    const std::optional<int> o = p.orientation();
    p.endDoc();
    // The program's printer becomes the default printer of the printer list.
    p.setTrackDefault(true);
    // Must be read after setTrackDefault(true), for only then does it name the default printer. As
    // in Form_Activate, the row is found by name, and the last match wins.
    const Text name = p.deviceName();
    for (int i = 0; i < cbo_drucker->count(); ++i) {
        if (p.printerDeviceName(i) != name) continue;
        Aktualisierung_laeuft = true;
        cbo_drucker->setListIndex(i);
    }
    Pruefe_Farbdrucker(core_);
    chk_farbdrucker->setValue(core_.druckerzustand.Farbmodus == 2 ? 1 : 0);
    chk_druckindatei->setValue(0);
    core_.programm.In_Datei_drucken = false;
    Synchronisiere_Papierlisten();
    if (o) p.setOrientation(*o);
    Zeige_Ausrichtungsoption();
    Zeige_Druckflaeche();
    // Tracking was needed only to reach the default printer. Turning it off again pins that
    // printer, so that it stays chosen even if the system default changes later.
    p.setTrackDefault(false);
    core_.programm.Exemplare = 1;
    Schreibe_Exemplare();
    Aktualisierung_laeuft = false;
    Papiergroesse_offen = false;
    cmd_ok->setText(QStringLiteral("OK"));
}

void frmDrucker::cmd_ok_Click()
{
    if (Papiergroesse_offen) {
        // The size box applied the size as it lost the focus; this click ends
        // the pending state and the next one confirms.
        Papiergroesse_offen = false;
        return;
    }
    PrinterService& p = core_.dienste.drucker;
    // The settings are read before endDoc and assigned again after it, so they hold even if ending
    // the document resets them. A setting that could not be read is left alone.
    const std::optional<int> schacht = p.paperBin();
    const std::optional<int> format = p.paperSize();
    const std::optional<Abmessung> papier = p.paperSizeTwips();
    const std::optional<int> o = p.orientation();
    p.endDoc();
    if (schacht) p.setPaperBin(*schacht);
    if (format) p.setPaperSize(*format);
    // Width and height are sent only if the printer confirms the custom format after the code was
    // set; for a listed format the code alone is enough. The orientation follows last, as in the
    // other handlers.
    if (papier && p.paperSize() == kPapier_benutzerdefiniert)
        p.setPaperSizeTwips(Abmessung{Ganze_Twips(papier->breite), Ganze_Twips(papier->hoehe)});
    if (o) p.setOrientation(*o);
    // Read from the box once more, so that a number typed just before confirming counts.
    core_.programm.Exemplare = Exemplarwert(txt_exemplare->Text());
    // The accepted values become the ones to return to, so a later Wiederherstellen leaves copies,
    // colour mode and file output as confirmed here.
    core_.programm.Exemplare_alt = core_.programm.Exemplare;
    core_.druckerzustand.Farbmodus_alt = core_.druckerzustand.Farbmodus;
    core_.programm.In_Datei_drucken_alt = core_.programm.In_Datei_drucken;
    Hide();
    Papiergroesse_offen = false;
}

// Puts back what Form_Activate recorded, then hides the dialog. Cancel and unload share it, so
// both undo the same things.
void frmDrucker::Wiederherstellen()
{
    PrinterService& p = core_.dienste.drucker;
    if (p.printerCount() > 0) {
        // The printer comes first, because the settings below go to whichever one is selected. The
        // paper code precedes the sides, which are sent only when the printer reports the custom
        // format, and the orientation comes last.
        p.selectPrinter(Druckerindex_vorher);
        p.setPaperBin(Papierschacht_vorher);
        p.setPaperSize(Papierformat_vorher);
        if (p.paperSize() == kPapier_benutzerdefiniert)
            p.setPaperSizeTwips(Abmessung{Ganze_Twips(Breite_vorher), Ganze_Twips(Hoehe_vorher)});
        p.setOrientation(Ausrichtung_vorher);
    }
    // Also called without a printer; the service then returns false and nothing else happens.
    p.endDoc();
    // Outside the printer test on purpose: the copies box can be used without a printer, so its
    // count must be undone as well.
    core_.programm.Exemplare = core_.programm.Exemplare_alt;
    core_.druckerzustand.Farbmodus = core_.druckerzustand.Farbmodus_alt;
    core_.programm.In_Datei_drucken = core_.programm.In_Datei_drucken_alt;
    Hide();
}

void frmDrucker::cmd_abbrechen_Click() { Wiederherstellen(); }

void frmDrucker::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    // Closing the window counts as cancelling while the program is active. Once Programm_aktiv is
    // false, neither the printer nor the stored values are touched. Cancel is not changed, so this
    // handler does not stop the window from closing.
    if (!core_.programm.Programm_aktiv) return;
    Wiederherstellen();
}

void Zeige_frmDrucker(forms::Formregister& reg, bool Ausrichtung_waehlbar)
{
    frmDrucker& f = reg.Hole<frmDrucker>();
    // Must come before Show: Form_Activate reads the frame's state to decide whether the
    // orientation options can be used.
    f.fra_ausrichtung->setEnabled(Ausrichtung_waehlbar);
    f.Show(true, nullptr);
}

}  // namespace kalmor::plot
