// frmDarstellungen: the modal dialog "Darstellung Objekte". Eight tab pages edit the
// representation settings live (every accepted input is stored at once and its sample
// picture redrawn); OK checks plan scale, vector scales and line-width exaggeration and
// commits every settings group (mode 2), Abbrechen and the close box revert them (mode 3).
//
// Files: frmdarstellungen.cpp (the frame: load, activate, OK, revert, colour chooser),
// frmdarstellungen_aufbau.cpp (the controls), frmdarstellungen_seiten.cpp (the page switch
// and keyboard order), and one file per page pair with its samples: _bezeichnungen
// (labels and points), _beobachtungen (observations), _vektoren (vectors, plan scale,
// exaggeration), _test (statistical test), _grenzen (administrative boundaries).
//
// Controls carry the names of the window; where a name has an umlaut the member is
// spelt with "ae", "oe", "ue" and its objectName keeps the umlaut (cbo_ueberhoehung is
// "cbo_überhöhung").
#pragma once


#include <array>
#include <optional>
#include <cstdint>

#include "kalmor/core.h"
#include "kalmor/dialogs/darstellungszustand.h"
#include "kalmor/dialogs/frmstrichst.h"
#include "kalmor/dialogs/mustersteuerelemente.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "kalmor/forms/registerkarten.h"
#include "rueckfragen.h"

namespace kalmor::dialoge {

class frmDarstellungen : public forms::Form {
public:
    frmDarstellungen(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste);

    // --- Controls outside the pages -------------------------------------------------
    forms::Registerkarten* tab_darstellungen = nullptr;
    Eingabecombo* cbo_grundriss_mass = nullptr;
    forms::Label* lbl_grundriss_mass = nullptr;
    Eingabecombo* cbo_ueberhoehung = nullptr;        // cbo_überhöhung
    forms::Label* lbl_ueberhoehung = nullptr;        // lbl_überhöhung
    forms::CommandButton* cmd_ok = nullptr;
    forms::CommandButton* cmd_abbrechen = nullptr;
    forms::Label* lbl_druckerda = nullptr;
    platform::Farbwert dlg_farbe_vekt_lage = 0;      // the colour chooser's last colour

    // --- Tabs 0 and 1: labels and points on screen and in the plot ------------------------
    forms::Frame* fra_pubez_sreen = nullptr;
    Musterbild* pic_pubez_screen = nullptr;
    forms::Steuerelementfeld<Bildlabel> lbl_pa_screen{QStringLiteral("lbl_pa_screen")};
    Bildlabel* lbl_pubez_screen = nullptr;
    forms::Label* lbl_auswahl_pa_screen = nullptr;
    forms::Label* lbl_punktradius_screen = nullptr;
    forms::TextBox* txt_punktradius_screen = nullptr;
    forms::TextBox* txt_offset_rechts_screen = nullptr;
    forms::TextBox* txt_offset_hoch_screen = nullptr;
    forms::CommandButton* cmd_pubez_schrift_screen = nullptr;
    forms::Frame* fra_nubez_screen = nullptr;
    Musterbild* pic_nubez_screen = nullptr;
    Bildlabel* lbl_nubez_screen = nullptr;
    forms::CommandButton* cmd_nubez_schrift_screen = nullptr;
    forms::CommandButton* cmd_standard_bezpun_screen = nullptr;

    forms::Frame* fra_pubez_plott = nullptr;
    Musterbild* pic_pubez_plott = nullptr;
    forms::Steuerelementfeld<Bildlabel> lbl_pa_plott{QStringLiteral("lbl_pa_plott")};
    Bildlabel* lbl_pubez_plott = nullptr;
    forms::Label* lbl_auswahl_pa_plott = nullptr;
    forms::Label* lbl_punktradius_plott = nullptr;
    forms::TextBox* txt_punktradius_plott = nullptr;
    forms::TextBox* txt_pubez_schrift_plott = nullptr;
    forms::TextBox* txt_offset_rechts_plott = nullptr;
    forms::TextBox* txt_offset_hoch_plott = nullptr;
    forms::CommandButton* cmd_pubez_schrift_plott = nullptr;
    forms::Frame* fra_nubez_plott = nullptr;
    Musterbild* pic_nubez_plott = nullptr;
    Bildlabel* lbl_nubez_plott = nullptr;
    forms::TextBox* txt_nubez_schrift_plott = nullptr;
    forms::CommandButton* cmd_nubez_schrift_plott = nullptr;
    forms::CommandButton* cmd_standard_bezpun_plott = nullptr;

    // The four font dialogs keep their own properties between uses.
    platform::Schriftwahl dlg_pubez_screen, dlg_nubez_screen, dlg_pubez_plott, dlg_nubez_plott;

    // --- Tabs 2 and 3: observations ----------------------------------------------------
    forms::TextBox* txt_terstrecken_sig_screen = nullptr;
    forms::TextBox* txt_gpsstrecken_sig_screen = nullptr;
    forms::TextBox* txt_orientierung_sig_screen = nullptr;
    Musterbild* pic_terstrecken_screen = nullptr;
    Musterbild* pic_gpsstrecken_screen = nullptr;
    Musterbild* pic_orientierung_screen = nullptr;
    forms::CommandButton* cmd_standard_art_screen = nullptr;
    forms::TextBox* txt_terstrecken_sig_plott = nullptr;
    forms::TextBox* txt_gpsstrecken_sig_plott = nullptr;
    forms::TextBox* txt_orientierung_sig_plott = nullptr;
    Musterbild* pic_terstrecken_plott = nullptr;
    Musterbild* pic_gpsstrecken_plott = nullptr;
    Musterbild* pic_orientierung_plott = nullptr;
    forms::CommandButton* cmd_standard_art_plott = nullptr;

    // --- Tabs 4 and 5: position and height vectors --------------------------------------
    forms::Steuerelementfeld<Musterbild> picVektorLage{QStringLiteral("picVektorLage")};
    forms::Steuerelementfeld<Eingabecombo> cbo_vekt_mass_lage{QStringLiteral("cbo_vekt_mass_lage")};
    forms::Steuerelementfeld<forms::Label> lblEinheitLage{QStringLiteral("lblEinheitLage")};
    forms::Steuerelementfeld<Maxwertbox> txtMaxwertLage{QStringLiteral("txtMaxwertLage")};
    forms::Label* lbl_Fuer_vekt_lage = nullptr;      // lbl_Für_vekt_lage
    forms::Label* lblTestVektLage = nullptr;
    forms::CommandButton* cmd_vekt_farbe_lage = nullptr;
    forms::CommandButton* cmd_vekt_strich_lage = nullptr;
    forms::CommandButton* cmd_standard_vekt_lage = nullptr;
    forms::Steuerelementfeld<Musterbild> picVektorHoehe{QString::fromUtf8("picVektorHöhe")};
    forms::Steuerelementfeld<Eingabecombo> cbo_vekt_mass_hoehe{QString::fromUtf8("cbo_vekt_mass_höhe")};
    forms::Steuerelementfeld<forms::Label> lblEinheitHoehe{QString::fromUtf8("lblEinheitHöhe")};
    forms::Steuerelementfeld<Maxwertbox> txtMaxwertHoehe{QString::fromUtf8("txtMaxwertHöhe")};
    forms::Label* lbl_Fuer_vekt_hoehe = nullptr;     // lbl_Für_vekt_höhe
    forms::Label* lblTestVektHoehe = nullptr;        // lblTestVektHöhe
    forms::CommandButton* cmd_vekt_farbe_hoehe = nullptr;
    forms::CommandButton* cmd_vekt_strich_hoehe = nullptr;
    forms::CommandButton* cmd_standard_vekt_hoehe = nullptr;

    // --- Tab 6: statistical test ----------------------------------------------------------
    forms::Steuerelementfeld<Musterbild> pic_testwert{QStringLiteral("pic_testwert")};
    forms::Steuerelementfeld<Bildlabel> lbl_testwert{QStringLiteral("lbl_testwert")};
    forms::TextBox* txt_ev_wert = nullptr;
    forms::Steuerelementfeld<forms::TextBox> txt_nv_wert{QStringLiteral("txt_nv_wert")};
    forms::Steuerelementfeld<forms::TextBox> txt_ep_wert{QStringLiteral("txt_ep_wert")};
    forms::TextBox* txt_grenzwert = nullptr;
    forms::Label* lbl_Fuer_test = nullptr;           // lbl_Für_test
    forms::Label* lbl_hinweis_test = nullptr;
    forms::CommandButton* cmd_test_farbe = nullptr;
    forms::CommandButton* cmd_test_strich = nullptr;
    forms::CommandButton* cmd_standard_test = nullptr;

    // --- Tab 7: administrative boundaries ----------------------------------------------
    forms::Steuerelementfeld<Musterbild> pic_verwgrenz{QStringLiteral("pic_verwgrenz")};
    forms::Steuerelementfeld<forms::CommandButton> cmd_verwgrenz_farbe{QStringLiteral("cmd_verwgrenz_farbe")};
    forms::Steuerelementfeld<forms::CommandButton> cmd_verwgrenz_strich{QStringLiteral("cmd_verwgrenz_strich")};
    forms::CommandButton* cmd_standard_verwgrenz = nullptr;

    // --- Form-level state ------------------------------------------------------------------
    std::int32_t Wiedereintritt = 0;
    std::array<QString, 4> Radius_Texte;             // 0..3 by point class
    std::array<QString, 9> Vektormassstab_Liste;     // 0..8
    std::array<QString, 7> Texte_Vektor_Lage;        // 1..6 (0 unused)
    std::array<QString, 7> Texte_Vektor_Hoehe;
    // The scales as the dialog showed them, with the values they stand for:
    // a text left as shown keeps its value (1234.5 or a vector scale of 12.25
    // is shown rounded). Index of the vector scales: the Ergebnisart 1..6.
    QString Gezeigter_Grundriss;
    double Gezeigter_Grundrissfaktor = 0;
    std::array<QString, 7> Gezeigte_Vektormassstaebe;
    std::array<double, 7> Gezeigte_Vektorfaktoren{};
    double Grundrissfaktor_von(const QString& text, double M) const
    {
        return text == Gezeigter_Grundriss ? Gezeigter_Grundrissfaktor : 1.0 / M;
    }
    std::optional<double> Gezeigter_Vektorfaktor(int art, const QString& text) const
    {
        const auto k = static_cast<std::size_t>(art);
        if (Gezeigte_Vektormassstaebe[k].isEmpty() || text != Gezeigte_Vektormassstaebe[k])
            return std::nullopt;
        return Gezeigte_Vektorfaktoren[k];
    }

    // --- The frame -------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;
    void cmd_ok_Click();
    void cmd_abbrechen_Click();
    // The colour chooser: preset with `Farbe`, which receives the chosen colour; a cancelled
    // chooser leaves it unchanged.
    void Waehle_Farbe(std::int32_t& Farbe);

    // --- The page switch ---------------------------------------------------------------
    void tab_darstellungen_Click(int PreviousTab);

    // --- Labels and points ---------------------------------------------------------------
    void Zeichne_Muster_Punkte_Bildschirm();
    void Zeichne_Muster_Nummerierungsbezirk_Bildschirm();
    void Zeichne_Muster_Punkte_Plott();
    void Zeichne_Muster_Nummerierungsbezirk_Plott();
    void pic_pubez_MouseDown(bool plott, double X);
    void lbl_pa_Click(bool plott, int Index);
    void pic_pubez_GotFocus(bool plott);
    void pic_pubez_LostFocus(bool plott);
    void pic_pubez_KeyDown(bool plott, int KeyCode);
    void cmd_pubez_schrift_screen_Click();
    void cmd_nubez_schrift_screen_Click();
    void cmd_pubez_schrift_plott_Click();
    void cmd_nubez_schrift_plott_Click();
    void cmd_standard_bezpun_screen_Click();
    void cmd_standard_bezpun_plott_Click();

    // --- Observations ------------------------------------------------------------------------
    void Zeichne_Muster_Strecke_Bildschirm();
    void Zeichne_Muster_GPS_Bildschirm();
    void Zeichne_Muster_Orientierung_Bildschirm();
    void Zeichne_Muster_Strecke_Plott();
    void Zeichne_Muster_GPS_Plott();
    void Zeichne_Muster_Orientierung_Plott();
    void cmd_standard_art_screen_Click();
    void cmd_standard_art_plott_Click();

    // --- Vectors, plan scale, exaggeration (hoehe: the page "Vektoren Höhe") ----------------
    void Zeichne_Muster_Vektor_Lage(int Index);
    void Zeichne_Muster_Fehlerellipse(int Index);
    void Zeichne_Muster_Vektor_Hoehe(int Index);
    void picVektor_MouseDown(bool hoehe, int Index, double X);
    void txtMaxwert_Click(bool hoehe, int Index);
    void txtMaxwert_KeyDown(bool hoehe, int Index, int KeyCode);
    void cmd_vekt_farbe_Click(bool hoehe);
    void cmd_vekt_strich_Click(bool hoehe);
    void cbo_vekt_mass_Click(bool hoehe, int Index);
    void cbo_vekt_mass_KeyDown(bool hoehe, int Index, int KeyCode);
    void cmd_standard_vekt_Click(bool hoehe);
    void cbo_grundriss_mass_Aenderung();             // Click, LostFocus and Enter
    void cbo_ueberhoehung_Aenderung();               // Click and Enter

    // --- Statistical test ----------------------------------------------------------------------
    void Zeichne_Muster_EV();
    void Zeichne_Muster_NV();
    void Zeichne_Muster_EP();
    void Zeichne_Muster_Grenzwert();
    void Zeige_Testauswahl();
    void Pruefe_Testwert(forms::TextBox& box, double min, double max, double& wert);
    void pic_testwert_MouseDown(int Index, double X);
    void pic_testwert_KeyDown(int KeyCode);
    void Pruefe_Testreihe(int reihe);                // commit of a threshold box of a row
    void cmd_test_farbe_Click();
    void cmd_test_strich_Click();
    void cmd_standard_test_Click();

    // --- Administrative boundaries ----------------------------------------------------------
    void Zeichne_Muster_Verwaltungsgrenze(int Index);
    void cmd_verwgrenz_farbe_Click(int Index);
    void cmd_verwgrenz_strich_Click(int Index);
    void cmd_standard_verwgrenz_Click();

    Core& core() const { return core_; }

private:
    void Baue_Rahmen();
    void Baue_Bezeichnungsseiten();
    void Baue_Beobachtungsseiten();
    void Baue_Vektorseite(bool hoehe);
    void Baue_Testseite();
    void Baue_Grenzseite();
    QWidget* Seite(int tab) const;

    // The point-class selector of the label pages: the class's sample, the radius typed
    // for the selected class, and the change of the selected class with its sample.
    void Zeichne_Muster_Punkte(bool plott);
    void Uebernimm_Punktradius(bool plott);
    void Waehle_Punktart(bool plott, std::int32_t neu);

    // The three page-wide redraws of the vector pages.
    void Zeichne_Vektorseite(bool hoehe);
    void Zeige_Vektormassstaebe(bool hoehe);         // the display rule of the scale combos
    void Markiere_Vektorelement(bool hoehe, int n);
    void Zeige_Grundrissmassstab();
    void Zeichne_Vektormuster(bool hoehe, int Index);
    // The line-width picker, modal, preset with `breite`, which receives the chosen width;
    // marked as a re-entry, so that the activation on return redraws nothing.
    void Waehle_Strichstaerke(std::int32_t& breite, bool null_erlaubt, const QString& caption);
    // Shows a message box of this dialog: OK only with the critical icon.
    void Meldung(const QString& text, const QString& titel);

    Core& core_;
    Darstellungsdienste& dienste_;
    platform::Rueckfragen& rueckfragen_;
    Darstellungsauswahl& auswahl_;
    Strichstaerkewahl& strichwahl_;
};

} // namespace kalmor::dialoge

namespace kalmor::dialoge {

// Registers frmDarstellungen and frmStrichst with the window registry, so that each is
// created and loaded on its first use.
void Registriere_Darstellungsdialoge(forms::Formregister& reg, Core& core, Darstellungsdienste& dienste);

} // namespace kalmor::dialoge
