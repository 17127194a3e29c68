// The page switch of frmDarstellungen: which combos outside the pages are shown, the
// keyboard order of the page, its first input, and the page's own steps (the vector pages
// mark their selected item again, the test page starts at the first EV cell).
#include <QComboBox>

#include <vector>

#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"

namespace kalmor::dialoge {

void frmDarstellungen::tab_darstellungen_Click(int /*PreviousTab*/)
{
    // No control but those of the shown page (and the combos and buttons around it) is a
    // tab stop; controls that take no focus are passed over.
    // The inner edit of a combo follows its combo and is left alone.
    const auto alle = findChildren<QWidget*>();
    for (auto it = alle.rbegin(); it != alle.rend(); ++it)
        if (((*it)->focusPolicy() & Qt::TabFocus) && !qobject_cast<QComboBox*>((*it)->parentWidget()))
            forms::Setze_TabStop(*it, false);

    const int tab = tab_darstellungen->currentIndex();
    std::vector<QWidget*> reihe;
    bool grundriss = false;
    bool ueberhoehung = false;
    switch (tab) {
    case 0:
        reihe = {pic_pubez_screen, txt_punktradius_screen, txt_offset_rechts_screen, txt_offset_hoch_screen,
                 cmd_pubez_schrift_screen, cmd_nubez_schrift_screen, cmd_standard_bezpun_screen};
        break;
    case 1:
        reihe = {pic_pubez_plott, txt_punktradius_plott, txt_pubez_schrift_plott, txt_offset_rechts_plott,
                 txt_offset_hoch_plott, cmd_pubez_schrift_plott, txt_nubez_schrift_plott, cmd_nubez_schrift_plott,
                 cmd_standard_bezpun_plott};
        break;
    case 2:
        reihe = {txt_terstrecken_sig_screen, txt_gpsstrecken_sig_screen, txt_orientierung_sig_screen,
                 cmd_standard_art_screen};
        break;
    case 3:
        reihe = {txt_terstrecken_sig_plott, txt_gpsstrecken_sig_plott, txt_orientierung_sig_plott,
                 cmd_standard_art_plott};
        ueberhoehung = true;
        break;
    case 4:
    case 5: {
        const bool hoehe = tab == 5;
        auto& boxen = hoehe ? txtMaxwertHoehe : txtMaxwertLage;
        auto& combos = hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage;
        for (int k = 1; k <= 3; ++k) {
            reihe.push_back(&boxen(2 * k - 1));
            reihe.push_back(&boxen(2 * k));
            reihe.push_back(&combos(k));
        }
        reihe.push_back(hoehe ? cmd_vekt_farbe_hoehe : cmd_vekt_farbe_lage);
        reihe.push_back(hoehe ? cmd_vekt_strich_hoehe : cmd_vekt_strich_lage);
        reihe.push_back(hoehe ? cmd_standard_vekt_hoehe : cmd_standard_vekt_lage);
        grundriss = true;
        ueberhoehung = true;
        break;
    }
    case 6:
        reihe = {txt_ev_wert,      &pic_testwert(1), &txt_nv_wert(1),  &txt_nv_wert(2), &txt_nv_wert(3),
                 &pic_testwert(2), &txt_ep_wert(1),  &txt_ep_wert(2),  &pic_testwert(3), txt_grenzwert,
                 &pic_testwert(0), cmd_test_farbe,   cmd_test_strich,  cmd_standard_test};
        ueberhoehung = true;
        break;
    case 7:
        for (int k = 1; k <= 7; ++k) {
            reihe.push_back(&cmd_verwgrenz_farbe(k));
            reihe.push_back(&cmd_verwgrenz_strich(k));
        }
        reihe.push_back(cmd_standard_verwgrenz);
        ueberhoehung = true;
        break;
    default:
        return;
    }
    cbo_grundriss_mass->setVisible(grundriss);
    lbl_grundriss_mass->setVisible(grundriss);
    cbo_ueberhoehung->setVisible(ueberhoehung);
    lbl_ueberhoehung->setVisible(ueberhoehung);
    if (grundriss)
        reihe.push_back(cbo_grundriss_mass);
    if (ueberhoehung)
        reihe.push_back(cbo_ueberhoehung);
    reihe.push_back(cmd_abbrechen);
    reihe.push_back(cmd_ok);
    reihe.push_back(tab_darstellungen->tabBar());
    for (QWidget* w : reihe)
        forms::Setze_TabStop(w, true);
    forms::Setze_Tabreihenfolge(reihe);
    Fokus_auf(reihe.front());

    if (tab == 4 || tab == 5) {
        const bool hoehe = tab == 5;
        const int n = hoehe ? auswahl_.Auswahl_Vektor_Hoehe : auswahl_.Auswahl_Vektor_Lage;
        if (n >= 1 && n <= 6) {
            (hoehe ? txtMaxwertHoehe : txtMaxwertLage)(n).setFontBold(true);
            (hoehe ? lbl_Fuer_vekt_hoehe : lbl_Fuer_vekt_lage)->setText(hoehe ? Texte_Vektor_Hoehe[n] : Texte_Vektor_Lage[n]);
        }
    } else if (tab == 6) {
        auswahl_.Auswahl_Test = 1;
        auswahl_.Auswahl_Testzelle = 0;
        lbl_testwert(1).setLeft(0);
        lbl_testwert(1).setVisible(true);
        lbl_testwert(2).setVisible(false);
        lbl_testwert(3).setVisible(false);
        lbl_testwert(0).setVisible(false);
        lbl_hinweis_test->setText(QString());
        Zeige_Testauswahl();
    }
}

} // namespace kalmor::dialoge
