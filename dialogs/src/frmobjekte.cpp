/*
 * Lets the user choose what the map shows: point labels and symbols, point values, observations,
 * statistical tests, administrative boundaries, numbering grids and the reference system. The
 * choices live in the object selection of the core, reached through o_; Form_Activate loads them
 * into the controls and the click handlers write them back at once. Because marking an option from
 * code runs its handler too, the flag Aktualisierung_laeuft keeps some handlers from storing or
 * recursing during a refresh. Aktualisiere_Bezugssystem clears that flag and therefore has to end
 * each filling. Uebernehmen then reads the data again for the new selection and redraws, on OK as
 * on closing.
 */
#include "kalmor/dialogs/frmobjekte.h"

#include <QFont>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "kalmor/bezugssystem.h"
#include "kalmor/forms/twips.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::dialoge {

namespace {

constexpr int kEnter = 13;
constexpr int kPfeil_links = 37;
constexpr int kPfeil_hoch = 38;
constexpr int kPfeil_rechts = 39;
constexpr int kPfeil_runter = 40;
// The strips of the numbering districts run 0 .. 119 and wrap around.
constexpr std::int32_t kStreifen_erster = 0;
constexpr std::int32_t kStreifen_letzter = 119;

// The stored code of an ellipsoid or a projection is its position in the list plus one, so the
// order of the entries must not change.
constexpr std::array kEllipsoide{"Bessel", "Hayford (internatinal)", "WGS 72", "GRS 80 (WGS 84)", "Krassowsky"};
constexpr std::array kAbbildungen{"Gauß-Krüger (3°-Streifen)", "UTM"};

using forms::Arial;

// An option set on from code runs its Click handler, also when it was on
// already: the handlers of the dialog rely on running at every filling.
void Setze_an(forms::OptionButton& opt)
{
    if (opt.Value()) {
        // Setting an option that is already on would be no change and would raise no Click, so the
        // handler is called directly.
        if (opt.Click) opt.Click();
    } else {
        opt.setValue(true);
    }
}

}  // namespace

// Builds the frames first and connects the handlers last. The index of an option is the value its
// handler passes on, with 0 for "keine Darstellung" in the groups that offer it, so the numbers
// given here must fit the stored values. o_ refers to the selection inside the core, not to a
// copy.
frmObjekte::frmObjekte(forms::Formregister& reg, Dialogkern& kern, Hauptfensteranbindung& haupt)
    : Form(reg, QStringLiteral("frmObjekte")), core_(kern.core()), o_(kern.core().teil.objektauswahl), kern_(kern),
      haupt_(haupt)
{
    setCaption(QStringLiteral("Auswahl Objekte"));
    Setze_Clientgroesse(10935, 7695);
    const QFont fett = Arial(true);
    const QFont normal = Arial(false);

    auto rahmen = [&](const QString& name, const QString& caption, QWidget* in, int l, int t, int w, int h) {
        auto* f = new forms::Frame(name, caption, in);
        f->setFont(fett);
        forms::Lage(f, l, t, w, h);
        return f;
    };
    auto option = [&](forms::Steuerelementfeld<forms::OptionButton>& feld, int k, const char* caption, QWidget* in,
                      int l, int t, int w = 3135) {
        auto* o = new forms::OptionButton(QString(), QString::fromUtf8(caption), in);
        o->setFont(normal);
        forms::Lage(o, l, t, w, 255);
        feld.Hinzu(k, o);
    };
    auto pruefkasten = [&](const QString& name, const char* caption, QWidget* in, int t) {
        auto* c = new forms::CheckBox(name, QString::fromUtf8(caption), in);
        c->setFont(normal);
        forms::Lage(c, 480, t, 2895, 255);
        return c;
    };
    auto label = [&](const QString& name, const char* caption, QWidget* in, int l, int t, int w, const QFont& f) {
        auto* lb = new forms::Label(name, QString::fromUtf8(caption), in);
        lb->setFont(f);
        forms::Lage(lb, l, t, w, 255);
        return lb;
    };
    // Row position in twips within a frame: row 0 lies at 480, row 2 at 480 + 360 * 2 = 1200.
    auto zeile = [](int k) { return 480 + 360 * k; };

    fra_punktbez = rahmen(QStringLiteral("fra_punktbez"), QStringLiteral(" Punktbezeichungen "), this, 120, 120, 3495, 1335);
    option(opt_pube, 1, "Punktbezeichnungen", fra_punktbez, 240, zeile(0));
    option(opt_pube, 0, "keine Darstellung", fra_punktbez, 240, zeile(1));
    fra_punktsig = rahmen(QStringLiteral("fra_punktsig"), QStringLiteral(" Punktsignaturen "), this, 120, 1560, 3495, 1335);
    option(opt_pusi, 1, "Punktsignaturen", fra_punktsig, 240, zeile(0));
    option(opt_pusi, 0, "keine Darstellung", fra_punktsig, 240, zeile(1));

    fra_punktwerte = rahmen(QStringLiteral("fra_punktwerte"), QStringLiteral(" Punktwerte "), this, 120, 3000, 3495, 4575);
    option(opt_puwe, 1, "Lageänderungen", fra_punktwerte, 240, zeile(0));
    option(opt_puwe, 2, "Höhenänderungen", fra_punktwerte, 240, zeile(1));
    option(opt_puwe, 3, "Lage- und Höhenänderungen", fra_punktwerte, 240, zeile(2));
    chk_epbe = pruefkasten(QStringLiteral("chk_epbe"), "mit Epochenbezeichnungen", fra_punktwerte, zeile(3));
    option(opt_puwe, 4, "Lagerestklaffungen", fra_punktwerte, 240, zeile(4));
    option(opt_puwe, 5, "Höhenrestklaffungen", fra_punktwerte, 240, zeile(5));
    chk_test_restkl = pruefkasten(QStringLiteral("chk_test_restkl"), "mit statistischem Test", fra_punktwerte, zeile(6));
    option(opt_puwe, 6, "Lage- und Höhenrestklaffungen", fra_punktwerte, 240, zeile(7));
    option(opt_puwe, 7, "Lagefehlerellipsen", fra_punktwerte, 240, zeile(8));
    option(opt_puwe, 8, "Höhenfehler", fra_punktwerte, 240, zeile(9));
    option(opt_puwe, 0, "keine Darstellung", fra_punktwerte, 240, zeile(10));

    fra_beonachtungen = rahmen(QStringLiteral("fra_beonachtungen"), QStringLiteral(" Beobachtungen "), this, 3720, 120, 3495, 2295);
    option(opt_beob, 1, "Lagebeobachtungen", fra_beonachtungen, 240, zeile(0));
    option(opt_beob, 2, "Höhenbeobachtungen", fra_beonachtungen, 240, zeile(1));
    option(opt_beob, 3, "GPS-Raumvektoren", fra_beonachtungen, 240, zeile(2));
    chk_test_beob = pruefkasten(QStringLiteral("chk_test_beob"), "mit statistischem Test", fra_beonachtungen, zeile(3));
    option(opt_beob, 0, "keine Darstellung", fra_beonachtungen, 240, zeile(4));

    fra_test = rahmen(QStringLiteral("fra_test"), QStringLiteral(" Statistischer Test "), this, 3720, 2520, 3495, 1575);
    option(opt_test, 1, "EV", fra_test, 240, zeile(0));
    option(opt_test, 2, "NV", fra_test, 240, zeile(1));
    option(opt_test, 3, "EP / EH", fra_test, 240, zeile(2));

    fra_verwaltung = rahmen(QStringLiteral("fra_verwaltung"), QStringLiteral(" Verwaltungsgrenzen "), this, 3720, 4200, 3495, 3375);
    const std::array verw{"Länder", "Länder + Regierungsbezirke", "wie vor + Kreise + kreisfr. Städte",
                          "wie vor + Gemeinden", "wie vor + sonstige (1)", "wie vor + sonstige (2)",
                          "wie vor + sonstige (3)"};
    // The captions start at index 0, the levels at 1. Each caption adds to the one before it, so
    // the level is a depth rather than a free combination.
    for (int k = 1; k <= 7; ++k) option(opt_verw, k, verw[k - 1], fra_verwaltung, 240, zeile(k - 1));
    option(opt_verw, 0, "keine Darstellung", fra_verwaltung, 240, zeile(7));

    fra_nummebez = rahmen(QStringLiteral("fra_nummebez"), QStringLiteral(" Nummerierungsbezirke "), this, 7320, 120, 3495, 3735);
    lbl_nube_dhdn = label(QStringLiteral("lbl_nube_dhdn"), "im DHDN", fra_nummebez, 240, 360, 3135, fett);
    // The index does not follow the position on screen: the three map sheet grids have 1, 4 and 5,
    // the kilometre squares 2 and 3. Setze_Gitterzustand tests for 2 and 3, so renumbering would
    // break it.
    option(opt_nube, 1, "TK 25", fra_nummebez, 240, 720, 1035);
    option(opt_nube, 4, "TK 50", fra_nummebez, 1320, 720, 1035);
    option(opt_nube, 5, "TK 100", fra_nummebez, 2400, 720, 1035);
    option(opt_nube, 2, "Kilometerquadrate (QRL)", fra_nummebez, 240, 1080);
    option(opt_nube, 3, "Kilometerquadrate (ALK)", fra_nummebez, 240, 1440);
    lbl_nube_merizon = label(QStringLiteral("lbl_nube_merizon"), "Meridianstreifen:", fra_nummebez, 480, 1830, 1695, normal);
    QFont knopfschrift(QStringLiteral("MS Sans Serif"));
    knopfschrift.setPointSizeF(8.25);
    knopfschrift.setBold(true);
    // Button 1 steps to the strip below, button 2 to the strip above; cmd_nubemerit_Click tells
    // them apart by this number.
    for (int k : {1, 2}) {
        auto* b = new forms::CommandButton(QString(), k == 1 ? QStringLiteral("<") : QStringLiteral(">"), fra_nummebez);
        b->setFont(knopfschrift);
        forms::Lage(b, k == 1 ? 2160 : 2910, 1800, 375, 285);
        cmd_nubemerit.Hinzu(k, b);
        b->Click = [this, k] { cmd_nubemerit_Click(k); };
    }
    txt_nubemerit = new forms::TextBox(QStringLiteral("txt_nubemerit"), fra_nummebez);
    txt_nubemerit->setFont(normal);
    // The strip cannot be typed in. It changes through the two buttons or the arrow keys, which
    // keeps the wrap-around in one place.
    txt_nubemerit->setReadOnly(true);
    txt_nubemerit->setAlignment(Qt::AlignCenter);
    forms::Lage(txt_nubemerit, 2535, 1800, 375, 285);
    // A borderless frame of its own makes the label options a separate group. Options under one
    // parent exclude each other, so directly in fra_nummebez they would switch off the grid
    // options.
    fra_nbez = new forms::Frame(QStringLiteral("fra_nbez"), QString(), fra_nummebez);
    fra_nbez->setFlat(true);
    fra_nbez->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
    forms::Lage(fra_nbez, 120, 2160, 3255, 1095);
    lbl_nbez = label(QStringLiteral("lbl_nbez"), "Bezeichnungen:", fra_nbez, 120, 0, 1455, normal);
    option(opt_nbez, 1, "alle", fra_nbez, 1680, 0, 1455);
    option(opt_nbez, 2, "nur am Rand", fra_nbez, 1680, 360, 1455);
    option(opt_nbez, 0, "keine", fra_nbez, 1680, 720, 1455);
    option(opt_nube, 0, "keine Darstellung", fra_nummebez, 240, 3360);

    fra_bezug = rahmen(QStringLiteral("fra_bezug"), QStringLiteral(" Bezugssystem "), this, 7320, 3960, 3495, 2895);
    // Each combo on its own line below its label, across the frame: the frame is too narrow
    // for a label and "Gauß-Krüger (3°-Streifen)" side by side.
    option(opt_bezu, 1, "DHDN", fra_bezug, 240, 480);
    option(opt_bezu, 2, "ETRS 89", fra_bezug, 240, 780);
    option(opt_bezu, 3, "anderes Bezugssystem:", fra_bezug, 240, 1080);
    lbl_bezu_elli = label(QStringLiteral("lbl_bezu_elli"), "Ellipsoid:", fra_bezug, 480, 1380, 2895, normal);
    cbo_bezu_elli = new forms::ComboBox(QStringLiteral("cbo_bezu_elli"), false, fra_bezug);
    cbo_bezu_elli->setFont(normal);
    forms::Lage(cbo_bezu_elli, 480, 1620, 2895, 315);
    for (const char* e : kEllipsoide) cbo_bezu_elli->AddItem(QString::fromUtf8(e));
    lbl_bezu_abbi = label(QStringLiteral("lbl_bezu_abbi"), "Abbildung:", fra_bezug, 480, 1980, 2895, normal);
    cbo_bezu_abbi = new forms::ComboBox(QStringLiteral("cbo_bezu_abbi"), false, fra_bezug);
    cbo_bezu_abbi->setFont(normal);
    forms::Lage(cbo_bezu_abbi, 480, 2220, 2895, 315);
    for (const char* a : kAbbildungen) cbo_bezu_abbi->AddItem(QString::fromUtf8(a));
    option(opt_bezu, 0, "lokales System", fra_bezug, 240, 2580);

    cmd_ok = new forms::CommandButton(QStringLiteral("cmd_ok"), QStringLiteral("OK"), this);
    cmd_ok->setFont(fett);
    forms::Lage(cmd_ok, 9360, 7080, 1335, 375);

    // Handlers.
    auto verbinde = [this](forms::Steuerelementfeld<forms::OptionButton>& feld, void (frmObjekte::*h)(int)) {
        // The index is copied into the lambda as k = k because C++17 does not let a lambda capture
        // a structured binding by its plain name.
        for (auto& [k, o] : feld.Elemente()) o->Click = [this, h, k = k] { (this->*h)(k); };
    };
    // The connection goes over the options already added, so an option added after this point
    // would have no handler.
    verbinde(opt_pube, &frmObjekte::opt_pube_Click);
    verbinde(opt_pusi, &frmObjekte::opt_pusi_Click);
    verbinde(opt_puwe, &frmObjekte::opt_puwe_Click);
    verbinde(opt_beob, &frmObjekte::opt_beob_Click);
    verbinde(opt_test, &frmObjekte::opt_test_Click);
    verbinde(opt_verw, &frmObjekte::opt_verw_Click);
    verbinde(opt_nube, &frmObjekte::opt_nube_Click);
    verbinde(opt_nbez, &frmObjekte::opt_nbez_Click);
    verbinde(opt_bezu, &frmObjekte::opt_bezu_Click);
    chk_epbe->Click = [this] { chk_epbe_Click(); };
    chk_test_restkl->Click = [this] { chk_test_restkl_Click(); };
    chk_test_beob->Click = [this] { chk_test_beob_Click(); };
    chk_epbe->KeyDown = [this](int& k, int s) { chk_epbe_KeyDown(k, s); };
    chk_test_restkl->KeyDown = [this](int& k, int s) { chk_test_restkl_KeyDown(k, s); };
    chk_test_beob->KeyDown = [this](int& k, int s) { chk_test_beob_KeyDown(k, s); };
    cbo_bezu_elli->Click = [this] { cbo_bezu_elli_Click(); };
    cbo_bezu_abbi->Click = [this] { cbo_bezu_abbi_Click(); };
    txt_nubemerit->GotFocus = [this] { txt_nubemerit_GotFocus(); };
    txt_nubemerit->KeyDown = [this](int& k, int s) { txt_nubemerit_KeyDown(k, s); };
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

void frmObjekte::Form_Load()
{
    const Hauptfenstermasse m = haupt_.Masse();
    const Fensterlage lage = Zentriere_Formular(Fensterlage{m.Left, m.Top, m.Width, m.Height},
                                                Fensterlage{0, 0, static_cast<float>(forms::Twips(frameGeometry().width())),
                                                            static_cast<float>(forms::Twips(frameGeometry().height()))});
    setTop(static_cast<int>(lage.Top));
    setLeft(static_cast<int>(lage.Left));
    Setze_Fenstersymbol(this, core_);

    // The tab order follows the groups, with the option for index 0 at the end of its group. The
    // two strip buttons come after OK because the left and right arrow keys in txt_nubemerit do
    // the same as they do.
    std::vector<QWidget*> reihenfolge{&opt_pube(1), &opt_pube(0), &opt_pusi(1), &opt_pusi(0), &opt_puwe(1),
                                      &opt_puwe(2), &opt_puwe(3), chk_epbe,     &opt_puwe(4), &opt_puwe(5),
                                      chk_test_restkl, &opt_puwe(6), &opt_puwe(7), &opt_puwe(8), &opt_puwe(0),
                                      &opt_beob(1), &opt_beob(2), &opt_beob(3), chk_test_beob, &opt_beob(0),
                                      &opt_test(1), &opt_test(2), &opt_test(3)};
    for (int k = 1; k <= 7; ++k) reihenfolge.push_back(&opt_verw(k));
    reihenfolge.push_back(&opt_verw(0));
    for (int k = 1; k <= 5; ++k) reihenfolge.push_back(&opt_nube(k));
    reihenfolge.insert(reihenfolge.end(), {txt_nubemerit, &opt_nbez(1), &opt_nbez(2), &opt_nbez(0), &opt_nube(0),
                                           &opt_bezu(1), &opt_bezu(2), &opt_bezu(3), cbo_bezu_elli, cbo_bezu_abbi,
                                           &opt_bezu(0), cmd_ok, &cmd_nubemerit(1), &cmd_nubemerit(2)});
    forms::Setze_Tabreihenfolge(reihenfolge);
}

void frmObjekte::Markiere(forms::Steuerelementfeld<forms::OptionButton>& feld, std::int32_t wert)
{
    // The other options go off first, then the wanted one goes on through Setze_an, so its handler
    // runs even if nothing changes. A value without an option leaves the whole group unmarked.
    for (auto& [k, o] : feld.Elemente())
        if (k != wert) o->setValue(false);
    if (feld.Geladen(wert)) Setze_an(feld(wert));
}

// Shows entry `code` (1-based) of a list; its handler then stores the code.
// A code without an entry shows none and leaves the field.
void frmObjekte::Zeige_Eintrag(forms::ComboBox* box, std::int32_t code)
{
    // Code 2 selects row 1; code 0, or 9 in a list of five, gives -1 and so no selection.
    const int zeile = code >= 1 && code <= box->count() ? code - 1 : -1;
    if (box->currentIndex() == zeile) {
        // An unchanged row would raise no Click, so the handler is called here, as in Setze_an.
        if (box->Click) box->Click();
    } else {
        box->setListIndex(zeile);
    }
}

void frmObjekte::Zeige_Meridianstreifen()
{
    txt_nubemerit->setTextWert(Zahltext(o_.Meridianstreifen, "###0"));
}

void frmObjekte::Form_Activate()
{
    // Set before the first option is marked and cleared only at the end of
    // Aktualisiere_Bezugssystem, which is therefore called last. Handlers that do not test the
    // flag just write back the value they were given.
    Aktualisierung_laeuft = true;
    Markiere(opt_pube, o_.Mit_Punktbezeichnungen);
    Markiere(opt_pusi, o_.Mit_Punktsignaturen);
    Markiere(opt_puwe, o_.Darstellungsart);
    chk_epbe->setValue(o_.Mit_Epochenbezeichnungen ? 1 : 0);
    chk_test_restkl->setValue(o_.Mit_Test_Restklaffen ? 1 : 0);
    Markiere(opt_beob, o_.Beobachtungsart);
    chk_test_beob->setValue(o_.Mit_Test_Beobachtungen ? 1 : 0);
    Markiere(opt_test, o_.Testgroesse);
    // Marking the options has already run this in part. The call here sees the final state of both
    // test boxes and the observation kind.
    Aktualisiere_Testauswahl();
    Markiere(opt_nube, o_.Gitterart);
    Markiere(opt_nbez, o_.Gitterbezeichnung);
    // Needed as well as the marking, because a Gitterart without an option of its own runs no
    // handler that would set the enabled state.
    Setze_Gitterzustand(o_.Gitterart);
    Zeige_Meridianstreifen();
    Markiere(opt_verw, o_.Verwaltungsgrenzen_Ebene);
    // Runs before the refresh below, which shows the strip once more for georeferenced data.
    kern_.Bestimme_Meridianstreifen();
    Aktualisiere_Bezugssystem();
    haupt_.Setze_Hauptfenster_Enabled(false);
}

void frmObjekte::opt_pube_Click(int Index) { o_.Mit_Punktbezeichnungen = Index; }
void frmObjekte::opt_pusi_Click(int Index) { o_.Mit_Punktsignaturen = Index; }

void frmObjekte::opt_puwe_Click(int Index)
{
    // The field is stored first because Aktualisiere_Testauswahl works from the fields, not from
    // the controls.
    o_.Darstellungsart = Index;
    Aktualisiere_Testauswahl();
    // Epoch labels go with the three kinds of changes, 1 to 3. For the other kinds the box is only
    // disabled and keeps its tick.
    chk_epbe->setEnabled(Index >= 1 && Index <= 3);
}

void frmObjekte::chk_epbe_Click() { o_.Mit_Epochenbezeichnungen = chk_epbe->Value() == 1; }

void frmObjekte::chk_test_restkl_Click()
{
    // Stored before the refresh for the same reason as in opt_puwe_Click: the test mode is derived
    // from this field.
    o_.Mit_Test_Restklaffen = chk_test_restkl->Value() == 1;
    Aktualisiere_Testauswahl();
}

void frmObjekte::opt_beob_Click(int Index)
{
    o_.Beobachtungsart = Index;
    Aktualisiere_Testauswahl();
}

void frmObjekte::chk_test_beob_Click()
{
    o_.Mit_Test_Beobachtungen = chk_test_beob->Value() == 1;
    Aktualisiere_Testauswahl();
}

void frmObjekte::opt_test_Click(int Index) { o_.Testgroesse = Index; }

void frmObjekte::opt_verw_Click(int Index)
{
    // For a local system the refresh marks option 0 here. Without the guard that would overwrite
    // the user's level: a stored 3 has to survive so that it is shown again once the data count as
    // georeferenced.
    if (!Aktualisierung_laeuft) o_.Verwaltungsgrenzen_Ebene = Index;
}

void frmObjekte::Setze_Gitterzustand(int Index)
{
    // Grid labels make sense only with a grid, the meridian strip only with the kilometre squares,
    // 2 and 3. Choosing 1 therefore enables the label options but leaves the strip disabled.
    const bool bezeichnungen = Index != 0;
    lbl_nbez->setEnabled(bezeichnungen);
    for (int k : {1, 2, 0}) opt_nbez(k).setEnabled(bezeichnungen);
    const bool streifen = Index == 2 || Index == 3;
    lbl_nube_merizon->setEnabled(streifen);
    cmd_nubemerit(1).setEnabled(streifen);
    txt_nubemerit->setEnabled(streifen);
    cmd_nubemerit(2).setEnabled(streifen);
}

void frmObjekte::opt_nube_Click(int Index)
{
    // Only the storing is guarded. The enabled state below has to follow the marked option during
    // a refresh too.
    if (!Aktualisierung_laeuft) o_.Gitterart = Index;
    Setze_Gitterzustand(Index);
}

void frmObjekte::opt_nbez_Click(int Index)
{
    if (!Aktualisierung_laeuft) o_.Gitterbezeichnung = Index;
}

void frmObjekte::opt_bezu_Click(int Index)
{
    // Aktualisiere_Bezugssystem marks an option of this group and so comes back here. Without this
    // return the two would call each other endlessly.
    if (Aktualisierung_laeuft) return;
    o_.Bezugssystem = Index;
    kern_.Bestimme_Meridianstreifen();
    Aktualisiere_Bezugssystem();
}

void frmObjekte::cbo_bezu_elli_Click()
{
    // Runs ahead of the guard, so the code is stored during a refresh as well. When the refresh
    // shows the first entry for a local system, the stored ellipsoid becomes the first one too.
    Wert_aus_Liste(*cbo_bezu_elli, o_.Bezug_Ellipsoid);
    // Stops the recursion, since the refresh started below raises this handler again.
    if (Aktualisierung_laeuft) return;
    kern_.Bestimme_Meridianstreifen();
    Aktualisiere_Bezugssystem();
}

void frmObjekte::cbo_bezu_abbi_Click()
{
    // As with the ellipsoid, the code is stored even during a refresh; only the recalculation
    // waits for a choice by the user.
    Wert_aus_Liste(*cbo_bezu_abbi, o_.Bezug_Abbildung);
    if (Aktualisierung_laeuft) return;
    kern_.Bestimme_Meridianstreifen();
    Aktualisiere_Bezugssystem();
}

void frmObjekte::cmd_nubemerit_Click(int Index)
{
    // The strips wrap around; a strip outside 0..119 (not yet determined)
    // steps into the range instead of further away from it.
    std::int32_t& s = o_.Meridianstreifen;
    // Examples: 0 steps down to -1 and becomes 119, and 500 steps to 499 and also becomes 119.
    if (Index == 1) {
        s = s - 1;
        if (s < kStreifen_erster || s > kStreifen_letzter) s = kStreifen_letzter;
    } else if (Index == 2) {
        // In the other direction 119 steps to 120 and becomes 0, and -5 steps to -4 and becomes 0
        // as well.
        s = s + 1;
        if (s > kStreifen_letzter || s < kStreifen_erster) s = kStreifen_erster;
    }
    Zeige_Meridianstreifen();
}

void frmObjekte::txt_nubemerit_GotFocus() { txt_nubemerit->selectAll(); }

void frmObjekte::txt_nubemerit_KeyDown(int& KeyCode, int Shift)
{
    // Left and right act like the two buttons. Up and down leave the box for its neighbours on
    // screen, the last kilometre grid option above and the first label option below.
    switch (KeyCode) {
    case kPfeil_links: cmd_nubemerit_Click(1); break;
    case kPfeil_rechts: cmd_nubemerit_Click(2); break;
    case kPfeil_hoch: Fokus_auf(&opt_nube(3)); break;
    case kPfeil_runter: Fokus_auf(&opt_nbez(1)); break;
    default: break;
    }
    // Writing the strip again after any key keeps the box in step with the field.
    Zeige_Meridianstreifen();
}

namespace {
// Enter on a check box turns its field over through the box's own Click.
void Enter_auf_Pruefkasten(forms::CheckBox* box, bool feld, int KeyCode)
{
    if (KeyCode != kEnter) return;
    // The field holds the state before the key press, so its opposite is set: a field that is true
    // gives 0. The Click raised by the change then stores the new state.
    box->setValue(feld ? 0 : 1);
}
}  // namespace

void frmObjekte::chk_epbe_KeyDown(int& KeyCode, int Shift)
{
    Enter_auf_Pruefkasten(chk_epbe, o_.Mit_Epochenbezeichnungen, KeyCode);
}

void frmObjekte::chk_test_restkl_KeyDown(int& KeyCode, int Shift)
{
    Enter_auf_Pruefkasten(chk_test_restkl, o_.Mit_Test_Restklaffen, KeyCode);
}

void frmObjekte::chk_test_beob_KeyDown(int& KeyCode, int Shift)
{
    Enter_auf_Pruefkasten(chk_test_beob, o_.Mit_Test_Beobachtungen, KeyCode);
}

// Works out from the stored fields which statistical tests are possible and enables the controls
// to match. It runs after each change of point values, observations or test boxes, and it leaves
// the ticks as they are, so a choice comes back when its test becomes possible again.
void frmObjekte::Aktualisiere_Testauswahl()
{
    bool beob_test_moeglich = true;
    // The third test value is named after the observations: EH for heights, EP for plan
    // observations and GPS vectors. Without observations both names are shown and the observation
    // test is ruled out.
    switch (o_.Beobachtungsart) {
    case 1: opt_test(3).setText(QStringLiteral("EP")); break;
    case 2: opt_test(3).setText(QStringLiteral("EH")); break;
    case 3: opt_test(3).setText(QStringLiteral("EP")); break;
    default:
        beob_test_moeglich = false;
        opt_test(3).setText(QStringLiteral("EP / EH"));
        break;
    }
    chk_test_beob->setEnabled(beob_test_moeglich);
    // Only plan residuals (4) or height residuals (5) on their own can be tested; the combined
    // display (6) cannot.
    const bool rest_test_moeglich = o_.Darstellungsart == 4 || o_.Darstellungsart == 5;
    chk_test_restkl->setEnabled(rest_test_moeglich);

    // 0 no test, 1 residual test, 2 observation test; the residual test wins.
    int modus = 0;
    if (o_.Mit_Test_Beobachtungen) modus = beob_test_moeglich ? 2 : 0;
    // This line has to come second to win. With Darstellungsart 4, Beobachtungsart 1 and both
    // boxes ticked, modus goes from 2 to 1.
    if (o_.Mit_Test_Restklaffen && rest_test_moeglich) modus = 1;

    switch (modus) {
    case 0:
        fra_test->setEnabled(false);
        for (int k = 1; k <= 3; ++k) opt_test(k).setEnabled(false);
        break;
    case 2:
        fra_test->setEnabled(true);
        for (int k = 1; k <= 3; ++k) opt_test(k).setEnabled(true);
        break;
    default:
        fra_test->setEnabled(true);
        // The residual test does not offer the third value. If it is selected, the choice moves to
        // the first one, and Setze_an runs the handler that stores Testgroesse = 1. This happens
        // before option 3 is disabled.
        if (o_.Testgroesse == 3) {
            opt_test(3).setValue(false);
            Setze_an(opt_test(1));
        }
        opt_test(1).setEnabled(true);
        opt_test(2).setEnabled(true);
        opt_test(3).setEnabled(false);
        break;
    }
}

void frmObjekte::Aktualisiere_Bezugssystem()
{
    // Set here too because the click handlers call this method without having set the flag. From
    // here to the last line no handler stores a grid or boundary choice.
    Aktualisierung_laeuft = true;
    const std::int32_t b = o_.Bezugssystem;
    Markiere(opt_bezu, b);

    if (b == kBezug_unbestimmt) {
        fra_bezug->setEnabled(false);
        for (int k = 0; k <= 3; ++k) opt_bezu(k).setEnabled(false);
    } else {
        // The zone is derived from the smallest easting of the data. A Gauß-Krüger zone admits
        // DHDN and shuts out ETRS 89, any other zone the reverse; the two options are never
        // enabled together.
        const bool gk = Ist_Gauss_Krueger_Zone(Zone_der_Daten(core_.geo.Min_Rechtswert));
        opt_bezu(1).setEnabled(gk);
        opt_bezu(2).setEnabled(!gk);
        opt_bezu(3).setEnabled(true);
        opt_bezu(0).setEnabled(true);
        fra_bezug->setEnabled(true);
    }

    const bool georeferenziert = b == kBezug_DHDN || b == kBezug_ETRS89 || b == kBezug_andere;
    if (georeferenziert) {
        Zeige_Eintrag(cbo_bezu_elli, o_.Bezug_Ellipsoid);
        Zeige_Eintrag(cbo_bezu_abbi, o_.Bezug_Abbildung);
    } else {
        // Local, undetermined, and any value no option stands for: the first entries.
        Zeige_Eintrag(cbo_bezu_elli, 1);
        Zeige_Eintrag(cbo_bezu_abbi, 1);
    }
    // The lists can be changed only for the "other" system. For the two named systems they just
    // show the stored codes.
    const bool andere = b == kBezug_andere;
    lbl_bezu_elli->setEnabled(andere);
    lbl_bezu_abbi->setEnabled(andere);
    cbo_bezu_elli->setEnabled(andere);
    cbo_bezu_abbi->setEnabled(andere);

    if (georeferenziert) {
        fra_nummebez->setEnabled(true);
        lbl_nube_dhdn->setEnabled(true);
        for (auto& [k, o] : opt_nube.Elemente()) o->setEnabled(true);
        // Brings the grid choice back after a local system has cleared the options. The explicit
        // call below sets the enabled state even for a value without an option.
        Markiere(opt_nube, o_.Gitterart);
        Setze_Gitterzustand(o_.Gitterart);
        fra_verwaltung->setEnabled(true);
        for (auto& [k, o] : opt_verw.Elemente()) o->setEnabled(true);
        Markiere(opt_verw, o_.Verwaltungsgrenzen_Ebene);
        Zeige_Meridianstreifen();
    } else {
        // The guard keeps Gitterart and Verwaltungsgrenzen_Ebene at their values.
        fra_nummebez->setEnabled(false);
        lbl_nube_dhdn->setEnabled(false);
        for (auto& [k, o] : opt_nube.Elemente()) {
            o->setValue(false);
            o->setEnabled(false);
        }
        // Marking option 0 runs opt_nube_Click(0), which also disables the label options and the
        // strip controls through Setze_Gitterzustand.
        Setze_an(opt_nube(0));
        fra_verwaltung->setEnabled(false);
        for (auto& [k, o] : opt_verw.Elemente()) {
            o->setValue(false);
            o->setEnabled(false);
        }
        Setze_an(opt_verw(0));
        // Only the display is emptied; the stored strip stays.
        txt_nubemerit->setTextWert(QString());
    }
    // Has to be the last step, since the options marked above still rely on the guard. It also
    // ends the filling begun in Form_Activate.
    Aktualisierung_laeuft = false;
}

void frmObjekte::Uebernehmen(bool mit_Plotternull)
{
    // Done even without an open file, so the display kind follows the selection in either case.
    // The steps after the next line need a file.
    kern_.Setze_Darstellungsart();
    if (core_.programm.Datei_offen != 1) return;
    setMousePointer(forms::Mauszeiger_Sanduhr);
    // Whether the part showed anything decides with the counts before the re-read.
    const bool war_leer = core_.teil.Anzahl_Punkte() == 0 && core_.linien.Anzahl_Linien() == 0;
    // The extent is computed from what the two reads deliver, so it has to come third, and a may
    // be read only after that.
    kern_.Lies_Beobachtungen();
    kern_.Lies_Ergebnisvektoren();
    kern_.Berechne_Zeichnungsausdehnung();
    const Ausdehnung& a = core_.layout.ausdehnung;
    // A part that still shows nothing has no extent (it starts at +-9.99E20):
    // neither the plotter origin nor the view window may take it.
    if (war_leer && a.Rmin <= a.Rmax && a.Hmin <= a.Hmax) {
        // OK moves the plotter origin to the lower left corner of the new extent; closing the
        // window leaves it alone. The view window is set in both cases. Neither happens if the
        // part already showed something, so the user's view stays.
        if (mit_Plotternull) {
            core_.netz.plotblock.Plotternull_R = a.Rmin;
            core_.netz.plotblock.Plotternull_H = a.Hmin;
        }
        haupt_.Setze_Ausschnitt(a.Rmin, a.Hmin, a.Rmax, a.Hmax, 1);
    }
    // The main window is enabled before the dialog hides, so that it can become active again, and
    // the redraw follows once the dialog is gone.
    haupt_.Setze_Hauptfenster_Enabled(true);
    setMousePointer(forms::Mauszeiger_Standard);
    Hide();
    Zeichne_nach_Anzeigemodus(core_, haupt_);
}

void frmObjekte::cmd_ok_Click() { Uebernehmen(true); }

void frmObjekte::Form_Unload(bool& Cancel)
{
    // Closing takes over the selection just as OK does, apart from the plotter origin.
    Uebernehmen(false);
    // Without a shown file nothing above re-enables the main window; it must
    // never stay disabled behind a closed dialog.
    if (core_.programm.Datei_offen != 1) haupt_.Setze_Hauptfenster_Enabled(true);
}

}  // namespace kalmor::dialoge
