// The frame of the representation dialog: load, activate, OK with its checks, the revert
// of Abbrechen and the close box, and the colour chooser.
#include "kalmor/dialogs/frmdarstellungen.h"

#include "darstellungen_hilfen.h"
#include "kalmor/einstellungen.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/seitenlayout.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {
const QString kTitel_Massstab = QString::fromUtf8("Maßstabsvorgabe");
const QString kTitel_Ueberhoehung = QString::fromUtf8("Überhöhungsfaktor");

// The dialog's mouse pointer while a commit or revert runs; always restored.
class Sanduhr_Dialog {
public:
    explicit Sanduhr_Dialog(forms::Form& f) : f_(f) { f_.setMousePointer(forms::Mauszeiger_Sanduhr); }
    ~Sanduhr_Dialog() { f_.setMousePointer(forms::Mauszeiger_Standard); }
    Sanduhr_Dialog(const Sanduhr_Dialog&) = delete;
    Sanduhr_Dialog& operator=(const Sanduhr_Dialog&) = delete;

private:
    forms::Form& f_;
};

// Measures the outer frame, title bar and borders included, and converts Qt's pixels to twips, the
// unit in which Form_Load compares it with the main window's measures.
Fensterlage Lage(const forms::Form& f)
{
    const QRect r = f.frameGeometry();
    return Fensterlage{static_cast<float>(forms::Twips(r.x())), static_cast<float>(forms::Twips(r.y())),
                       static_cast<float>(forms::Twips(r.width())), static_cast<float>(forms::Twips(r.height()))};
}
} // namespace

frmDarstellungen::frmDarstellungen(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste)
    : forms::Form(reg, QStringLiteral("frmDarstellungen")), core_(core), dienste_(dienste),
      rueckfragen_(dienste.rueckfragen), auswahl_(dienste.auswahl), strichwahl_(dienste.strichwahl)
{
    setCaption(QStringLiteral("Darstellung Objekte"));
    Baue_Rahmen();
    Baue_Bezeichnungsseiten();
    Baue_Beobachtungsseiten();
    Baue_Vektorseite(false);
    Baue_Vektorseite(true);
    Baue_Testseite();
    Baue_Grenzseite();
}

void frmDarstellungen::Form_Load()
{
    const Hauptfenstermasse m = dienste_.haupt.Masse();
    const Fensterlage neu = Zentriere_Formular(Fensterlage{m.Left, m.Top, m.Width, m.Height}, Lage(*this));
    setTop(static_cast<int>(neu.Top));
    setLeft(static_cast<int>(neu.Left));
    // With 0 here the first Form_Activate after loading fills and draws every page.
    Wiedereintritt = 0;
    Setze_Fenstersymbol(this, core_);

    Radius_Texte = {QStringLiteral("Radius Punktsignatur TP:"), QStringLiteral("Radius Punktsignatur AP(1):"),
                    QStringLiteral("Radius Punktsignatur AP(2):"), QStringLiteral("Radius Punktsignatur sonst.:")};
    auswahl_.Auswahl_Punktart_scr = 0;
    auswahl_.Auswahl_Punktart_plo = 0;

    Vektormassstab_Liste = {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.5"),
                            QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("5"),
                            QStringLiteral("10"),  QStringLiteral("20"),  QStringLiteral("50")};
    for (const QString& eintrag : Vektormassstab_Liste)
        for (int k = 1; k <= 3; ++k) {
            cbo_vekt_mass_lage(k).AddItem(eintrag);
            cbo_vekt_mass_hoehe(k).AddItem(eintrag);
        }
    // The list offers 1 to 10, but cmd_ok_Click accepts typed factors up to 100.
    for (int i = 1; i <= 10; ++i)
        cbo_ueberhoehung->AddItem(Format(i, "#0"));
    // Massstabsliste_Max is an inclusive index, and the second bound keeps a shorter list from
    // being read past its end.
    for (int i = 0; i <= Massstabsliste_Max && i < static_cast<int>(core_.layout.Massstabsliste.size()); ++i)
        cbo_grundriss_mass->AddItem(Q(core_.layout.Massstabsliste[static_cast<std::size_t>(i)]));

    // Test samples: one cell per class, every cell as wide as the Grenzwert picture.
    pic_testwert(0).Scale();
    // The cell width is taken from the Grenzwert picture first, because the scales of the other
    // three are multiples of it. With a width of 1000, pictures 1, 2 and 3 become 2000, 4000 and
    // 3000 units wide and so hold 2, 4 and 3 cells.
    auswahl_.Testzellenbreite = static_cast<std::int32_t>(std::lround(pic_testwert(0).ScaleWidth()));
    const double T = auswahl_.Testzellenbreite;
    pic_testwert(1).Scale();
    pic_testwert(1).ScaleWidth(2 * T);
    pic_testwert(2).Scale();
    pic_testwert(2).ScaleWidth(4 * T);
    pic_testwert(3).Scale();
    pic_testwert(3).ScaleWidth(3 * T);
    // This runs after the scaling because the labels are measured in their picture's current
    // scale: a width of T covers a quarter of picture 2 but the whole of picture 0. AutoSize goes
    // off first, as it would otherwise fit the label to its caption.
    for (int k : {1, 2, 3, 0}) {
        lbl_testwert(k).setAutoSize(false);
        lbl_testwert(k).setWidth(T);
        lbl_testwert(k).setHeight(pic_testwert(k).ScaleHeight());
    }

    // Entry 0 is an empty filler, so the texts count from 1, as does Auswahl_Vektor_Lage, which
    // starts at 1. Entries 5 and 6 share one text. The height list below is built the same way.
    Texte_Vektor_Lage = {QString(),
                         QString::fromUtf8("für Lageänderungen Anschlusspunkte"),
                         QString::fromUtf8("für Lageänderungen Neupunkte"),
                         QString::fromUtf8("für Lagerestklaffungen Anschlusspunkte"),
                         QString::fromUtf8("für Lagerestklaffungen Neupunkte"),
                         QString::fromUtf8("für Lagefehlerellipsen"),
                         QString::fromUtf8("für Lagefehlerellipsen")};
    auswahl_.Auswahl_Vektor_Lage = 1;
    Texte_Vektor_Hoehe = {QString(),
                          QString::fromUtf8("für Höhenänderungen Anschlusspunkte"),
                          QString::fromUtf8("für Höhenänderungen Neupunkte"),
                          QString::fromUtf8("für Höhenrestklaffungen Anschlusspunkte"),
                          QString::fromUtf8("für Höhenrestklaffungen Neupunkte"),
                          QString::fromUtf8("für mittlere Höhenfehler"),
                          QString::fromUtf8("für mittlere Höhenfehler")};
    auswahl_.Auswahl_Vektor_Hoehe = 1;
}

// Runs on opening and again when the dialog regains activation. Wiedereintritt tells the two
// apart: Waehle_Strichstaerke sets it to 1 before showing the picker, so the return skips the
// refill. Refilling at that point would overwrite scales typed but not yet confirmed and jump back
// to the first tab.
void frmDarstellungen::Form_Activate()
{
    dienste_.kern.Pruefe_Drucker();
    // The printer works in millimetres throughout (the printer service measures in mm).
    lbl_druckerda->setVisible(!core_.druckerzustand.Drucker_vorhanden);
    if (Wiedereintritt == 0) {
        Zeichne_Muster_Punkte_Bildschirm();
        Zeichne_Muster_Nummerierungsbezirk_Bildschirm();
        Zeichne_Muster_Punkte_Plott();
        Zeichne_Muster_Nummerierungsbezirk_Plott();
        Zeichne_Muster_Strecke_Bildschirm();
        Zeichne_Muster_GPS_Bildschirm();
        Zeichne_Muster_Orientierung_Bildschirm();
        Zeichne_Muster_Strecke_Plott();
        Zeichne_Muster_GPS_Plott();
        Zeichne_Muster_Orientierung_Plott();
        Zeige_Vektormassstaebe(false);
        Zeichne_Vektorseite(false);
        Zeige_Vektormassstaebe(true);
        Zeichne_Vektorseite(true);
        cbo_ueberhoehung->setTextWert(Format(core_.einstellungen.faktorStrich, "#0"));
        Zeige_Grundrissmassstab();
        Zeige_Testauswahl();
        Zeichne_Muster_EV();
        Zeichne_Muster_NV();
        Zeichne_Muster_EP();
        Zeichne_Muster_Grenzwert();
        for (int k = 1; k <= 7; ++k)
            Zeichne_Muster_Verwaltungsgrenze(k);
        // The page switch runs also when tab 0 is already shown: it sets the combos'
        // visibility and the keyboard order of the first page.
        if (tab_darstellungen->currentIndex() != 0)
            tab_darstellungen->setCurrentIndex(0);
        else
            tab_darstellungen_Click(0);
    }
    // The skip holds for one activation; the next one refills the pages unless the flag is set
    // again.
    Wiedereintritt = 0;
    // The main window stays disabled while the dialog is open; cmd_ok_Click and
    // cmd_abbrechen_Click enable it again.
    dienste_.haupt.Setze_Hauptfenster_Enabled(false);
}

// The core stores the factor and the box shows its reciprocal: 0.001 appears as scale number 1000.
// The text is rounded to a whole number, so 0.0003 (3333.33) becomes 3333, whose reciprocal is no
// longer 0.0003. For this reason the shown text and the exact factor are remembered together.
void frmDarstellungen::Zeige_Grundrissmassstab()
{
    Text normiert;
    double M = 0;
    Normiere_Massstabszahl(Formatiere_Zahl(1.0 / core_.netz.plotblock.Grundrissfaktor, "########0", ""), normiert, M);
    cbo_grundriss_mass->setTextWert(Q(normiert));
    Gezeigter_Grundriss = cbo_grundriss_mass->Text();
    Gezeigter_Grundrissfaktor = core_.netz.plotblock.Grundrissfaktor;
}

// Shows the three position scales (factors 1 to 3) or, with hoehe, the three height scales
// (factors 4 to 6), so the second height combo reads factor 5. Each factor is the reciprocal of
// the number shown.
void frmDarstellungen::Zeige_Vektormassstaebe(bool hoehe)
{
    auto& combos = hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage;
    const int versatz = hoehe ? 3 : 0;
    const QString unbekannt = QStringLiteral("???");
    // The marker tells the last loop which combos found no list entry.
    for (int k = 1; k <= 3; ++k)
        combos(k).setTextWert(unbekannt);
    // The exact comparison of doubles works because cmd_ok_Click stores list values by the same
    // division, 1.0 / Wert(text): entry 0.5 is stored as 2 and found again here. A tolerance would
    // replace nearby factors by a list value.
    for (const QString& eintrag : Vektormassstab_Liste)
        for (int k = 1; k <= 3; ++k)
            if (core_.einstellungen.Vektormassstab[k + versatz] == 1.0 / Wert(eintrag))
                combos(k).setTextWert(eintrag);
    for (int k = 1; k <= 3; ++k) {
        // A factor outside the list is shown with one decimal: 0.3 gives 3.333 and appears as 3.3.
        if (combos(k).Text() == unbekannt)
            combos(k).setTextWert(Format(1.0 / core_.einstellungen.Vektormassstab[k + versatz], "####0.#"));
        // Text and unrounded factor are stored under the same index, since the text alone cannot
        // give the factor back: 1 / 3.3 is not 0.3.
        Gezeigte_Vektormassstaebe[static_cast<std::size_t>(k + versatz)] = combos(k).Text();
        Gezeigte_Vektorfaktoren[static_cast<std::size_t>(k + versatz)] = core_.einstellungen.Vektormassstab[k + versatz];
    }
}

// Checks the ground-plan scale, the vector scales and the line-width factor in that order. A
// failure returns with the dialog still open and the main window disabled, while values that
// passed are already in the settings. The _alt copies are written only after all checks pass, so
// Abbrechen can still undo those values.
void frmDarstellungen::cmd_ok_Click()
{
    Einstellungen& e = core_.einstellungen;
    // Only the last failing check is reported; every value that passes is stored at once.
    int code = 0;
    {
        Text normiert;
        double M = 0;
        Normiere_Massstabszahl(T(cbo_grundriss_mass->Text()), normiert, M);
        if (M <= 0) {
            code = 1;
        } else {
            // The factor is derived from the text as the user left it, so this must come before
            // the next line replaces that text with the normalised one.
            core_.netz.plotblock.Grundrissfaktor = Grundrissfaktor_von(cbo_grundriss_mass->Text(), M);
            cbo_grundriss_mass->setTextWert(Q(normiert));
        }
    }
    for (bool hoehe : {false, true}) {
        auto& combos = hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage;
        for (int k = 1; k <= 3; ++k) {
            Eingabecombo& c = combos(k);
            // When a remembered factor comes back it is stored directly, which avoids the loss
            // from the one-decimal text.
            if (const auto gezeigt = Gezeigter_Vektorfaktor(k + (hoehe ? 3 : 0), c.Text())) {
                e.Vektormassstab[k + (hoehe ? 3 : 0)] = *gezeigt;
                continue;
            }
            // Rounding comes before the test: 3.27 becomes 3.3 and is stored as 1 / 3.3, whereas
            // 0.04 becomes 0 and is refused with code 2. A number equal to a list entry then takes
            // that entry's spelling, so 2.0 turns into 2.
            c.setTextWert(Format(Wert(c.Text()), "####0.#"));
            for (const QString& eintrag : Vektormassstab_Liste)
                if (Wert(c.Text()) == Wert(eintrag))
                    c.setTextWert(eintrag);
            if (Wert(c.Text()) > 0)
                e.Vektormassstab[k + (hoehe ? 3 : 0)] = 1.0 / Wert(c.Text());
            else
                code = 2;
        }
    }
    // The range check sees the rounded whole number: 2.6 counts as 3, 100.4 passes as 100, and 0.4
    // becomes 0 and is refused.
    cbo_ueberhoehung->setTextWert(Format(Wert(cbo_ueberhoehung->Text()), "##0"));
    const double faktor = Wert(cbo_ueberhoehung->Text());
    if (faktor > 0 && faktor <= 100)
        e.faktorStrich = Runde_Ganzzahl(faktor);
    else
        code = 3;

    switch (code) {
    case 1: Meldung(QString::fromUtf8("Bitte übeprüfen Sie die angegebene Grundriss-Maßstabszahl"), kTitel_Massstab); return;
    case 2: Meldung(QString::fromUtf8("Bitte übeprüfen Sie die angegebenen Vektormaßstäbe"), kTitel_Massstab); return;
    case 3: Meldung(QString::fromUtf8("Bitte übeprüfen Sie die angegebene Strichstärkenüberhöhung"), kTitel_Ueberhoehung); return;
    default: break;
    }
    {
        // The block ends before Hide, so the normal pointer is back before the dialog disappears
        // and the main window redraws.
        Sanduhr_Dialog sanduhr(*this);
        Einstellungen_Bezeichnung_Bildschirm(e, 2);
        Einstellungen_Bezeichnung_Plotter(e, 2);
        Einstellungen_Beobachtungen_Bildschirm(e, 2);
        Einstellungen_Beobachtungen_Plotter(e, 2);
        Einstellungen_Vektoren_Lage(e, 2);
        Einstellungen_Vektoren_Hoehe(e, 2);
        Einstellungen_Testgroessen(e, 2);
        Einstellungen_Verwaltungsgrenzen(e, 2);
        // From here on these values are what a later Abbrechen returns to.
        core_.netz.plotblock_alt.Grundrissfaktor_alt = core_.netz.plotblock.Grundrissfaktor;
        e.faktorStrich_alt = e.faktorStrich;
        // The extent must be computed anew before the redraw at the end, because the scales and
        // the line-width factor may have changed.
        dienste_.kern.Berechne_Zeichnungsausdehnung();
        // Enabled before Hide, since a disabled window cannot take over the activation when the
        // dialog goes.
        dienste_.haupt.Setze_Hauptfenster_Enabled(true);
    }
    Hide();
    Zeichne_nach_Anzeigemodus(core_, dienste_.haupt);
}

// Mirrors the commit of cmd_ok_Click: the same eight setting groups run with mode 3 instead of 2,
// and the two single factors are copied back from their _alt values. This also takes back values
// that an OK with a failed check had already stored. Form_Unload uses it for the close box.
void frmDarstellungen::cmd_abbrechen_Click()
{
    Einstellungen& e = core_.einstellungen;
    {
        Sanduhr_Dialog sanduhr(*this);
        Einstellungen_Bezeichnung_Bildschirm(e, 3);
        Einstellungen_Bezeichnung_Plotter(e, 3);
        Einstellungen_Beobachtungen_Bildschirm(e, 3);
        Einstellungen_Beobachtungen_Plotter(e, 3);
        Einstellungen_Vektoren_Lage(e, 3);
        Einstellungen_Vektoren_Hoehe(e, 3);
        Einstellungen_Testgroessen(e, 3);
        Einstellungen_Verwaltungsgrenzen(e, 3);
        core_.netz.plotblock.Grundrissfaktor = core_.netz.plotblock_alt.Grundrissfaktor_alt;
        e.faktorStrich = e.faktorStrich_alt;
        dienste_.haupt.Setze_Hauptfenster_Enabled(true);
    }
    Hide();
    Zeichne_nach_Anzeigemodus(core_, dienste_.haupt);
}

void frmDarstellungen::Form_Unload(bool& /*Cancel*/)
{
    // At shut-down the dialog closes with everything else, without revert or redraw.
    if (core_.programm.Programm_aktiv)
        cmd_abbrechen_Click();
}

void frmDarstellungen::Waehle_Farbe(std::int32_t& Farbe)
{
    // The current colour goes in as the preset, and cdlCCRGBInit makes the chooser open on it.
    dlg_farbe_vekt_lage = Farbe;
    // A cancelled chooser leaves the preset, so the colour comes back unchanged.
    rueckfragen_.ShowColor(dlg_farbe_vekt_lage, platform::cdlCCRGBInit);
    Farbe = dlg_farbe_vekt_lage;
}

// Hands the width to the picker and back through strichwahl_. Show is modal, so the line after it
// runs once the picker has closed. Its Abbrechen leaves Strichstaerke_Auswahl alone, so breite
// then keeps its value. All inputs must be set before Show, and Wiedereintritt too, because
// closing the picker activates this dialog again.
void frmDarstellungen::Waehle_Strichstaerke(std::int32_t& breite, bool null_erlaubt, const QString& caption)
{
    Wiedereintritt = 1;
    strichwahl_.Strichstaerke_Null_erlaubt = null_erlaubt ? 1 : 0;
    strichwahl_.Strichstaerke_Auswahl = breite;
    frmStrichst& picker = Register().Hole<frmStrichst>();
    picker.setCaption(caption);
    picker.Show(true, this);
    breite = strichwahl_.Strichstaerke_Auswahl;
}

void frmDarstellungen::Meldung(const QString& text, const QString& titel)
{
    rueckfragen_.MsgBox(text, platform::vbOKOnly | platform::vbCritical, titel);
}

// Only stores the factories; no form is built here. They capture reg, core and dienste by
// reference, so all three must outlive every later creation of a form. frmStrichst has to be
// registered as well, because Waehle_Strichstaerke fetches it from the register.
void Registriere_Darstellungsdialoge(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste)
{
    reg.Registriere<frmDarstellungen>(
        [&reg, &core, &dienste] { return std::make_unique<frmDarstellungen>(reg, core, dienste); });
    reg.Registriere<frmStrichst>([&reg, &core, &dienste] { return std::make_unique<frmStrichst>(reg, core, dienste); });
}

} // namespace kalmor::dialoge
