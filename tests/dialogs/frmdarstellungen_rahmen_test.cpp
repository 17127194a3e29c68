// The frame of the representation dialog: load once, fill at every opening, OK with its
// checks and commit, the revert of Abbrechen and the close box, the colour chooser, the
// return from the line-width picker and the page switch with its keyboard order.
#include <QMouseEvent>
#include <QTabBar>

#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

// Title shared by two of OK's messages, the one for the plan scale and the one for the vector
// scales; the text alone tells them apart.
const QString kMassstab = QString::fromUtf8("Maßstabsvorgabe");

struct Rahmen : Dialogtest {};

// The control that Tab reaches from w: the next in the focus chain, outside w itself (the
// edit inside a combo), that takes the focus by Tab.
QWidget* Naechster_Tabstopp(QWidget* w)
{
    // The focus chain is a ring that also runs through widgets of hidden pages, so visibility and
    // enabled state are tested as well as the focus policy. Coming back to w ends the search;
    // nullptr then means that no other tab stop exists.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (!w->isAncestorOf(n) && (n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled())
            return n;
    return nullptr;
}

} // namespace

TEST_F(Rahmen, LoadFillsTheChoiceListsOnceAndEveryOpeningShowsTheSettings)
{
    // Settings hold the factor, the combos its reciprocal: 0.5 is shown as 2 and 1 / 7.5 as 7.5.
    // One array serves both groups: entries 1 to 3 belong to position, 4 to 6 to height, so entry
    // 6 appears in the third height combo.
    k.core.einstellungen.Vektormassstab[1] = 0.5;
    k.core.einstellungen.Vektormassstab[2] = 1 / 7.5;
    k.core.einstellungen.Vektormassstab[6] = 1 / 50.0;
    k.core.einstellungen.faktorStrich = 7;
    k.core.netz.plotblock.Grundrissfaktor = 1.0 / 25000;
    frmDarstellungen& f = Oeffne();
    EXPECT_EQ(f.Caption(), "Darstellung Objekte");
    EXPECT_EQ(f.cbo_vekt_mass_lage(1).Text(), "2") << "the list's own text";
    EXPECT_EQ(f.cbo_vekt_mass_lage(2).Text(), "7.5");
    EXPECT_EQ(f.cbo_vekt_mass_hoehe(3).Text(), "50");
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "7");
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), "25 000");
    EXPECT_FALSE(umgebung.haupt_enabled);
    EXPECT_EQ(f.tab_darstellungen->currentIndex(), 0);
    // Every page was filled from the settings.
    EXPECT_EQ(f.txt_terstrecken_sig_screen->Text(), "200");
    EXPECT_EQ(f.txt_offset_rechts_plott->Text(), "60.0");
    EXPECT_EQ(f.txtMaxwertLage(1).Text(), "max. AP: 0.0 cm");
    EXPECT_EQ(f.txt_grenzwert->Text(), "0.5");
    // The caption is written before the samples fill the boxes, so the first opening shows
    // row 0 (the selection at program start) without its value.
    EXPECT_EQ(f.lbl_Fuer_test->text(), QString::fromUtf8("für NV, EP, EH mit EV < "));
    // Centred over the main window's outer measures (the frame the platform adds when the
    // window is shown was not yet there when Load measured it).
    const double dh = forms::Twips(f.frameGeometry().height()), dw = forms::Twips(f.frameGeometry().width());
    // 45 twips are 3 pixels at 96 dpi, room for the window frame that was not yet known when the
    // position was computed.
    EXPECT_NEAR(f.Top(), 900 + (9000 - dh) / 2, 45);
    EXPECT_NEAR(f.Left(), 1500 + (12000 - dw) / 2, 45);
    Klicke(f.cmd_abbrechen);
    EXPECT_TRUE(umgebung.haupt_enabled);
    Oeffne();
    // Abbrechen only hides the form, so the lists filled by Load are still there. Filling them
    // again at each opening would double these counts.
    EXPECT_EQ(f.cbo_vekt_mass_hoehe(2).count(), 9) << "reopening does not run Load again";
    EXPECT_EQ(f.cbo_ueberhoehung->count(), 10);
    EXPECT_EQ(f.cbo_ueberhoehung->itemText(9), "10");
    EXPECT_EQ(f.cbo_grundriss_mass->count(), 25);
    EXPECT_EQ(f.cbo_grundriss_mass->itemText(0), "5 000 000");
    EXPECT_EQ(f.cbo_vekt_mass_lage(3).itemText(0), "0.1");
}

TEST_F(Rahmen, OkNormalisesTheCombosCommitsEveryGroupAndRedrawsByDisplayMode)
{
    struct Fall {
        int Anzeigemodus;
        std::vector<std::string> aufrufe;
    };
    // The extent comes first in each mode, since the log is compared in order. Mode 0 then draws
    // the net anew, mode 1 only shows it, and mode 5 does neither.
    for (const Fall& c : {Fall{0, {"Berechne_Zeichnungsausdehnung", "Zeichne_Netz"}},
                          Fall{1, {"Berechne_Zeichnungsausdehnung", "Zeige_Netz"}},
                          Fall{5, {"Berechne_Zeichnungsausdehnung"}}}) {
        k.core.ansicht.Anzeigemodus = c.Anzeigemodus;
        umgebung.aufrufe.clear();
        frmDarstellungen& f = Oeffne();
        Einstellungen& e = k.core.einstellungen;
        // These three write to the settings directly, as the pages would; OK has to copy them into
        // the _alt members, which are what a later Abbrechen goes back to.
        e.punsigscr[2] = 44;
        e.grenzrgb[3] = 12345;
        e.stnvwert[2] = 2.5;
        // The texts are set without Enter, so OK itself must read and normalise the combos. "0,5"
        // becomes "0.5" and is stored as 1 / 0.5 = 2; "2500" gets its thousands blank and is
        // stored as 1 / 2500.
        f.cbo_vekt_mass_lage(1).setTextWert("0,5");
        f.cbo_grundriss_mass->setTextWert("2500");
        f.cbo_ueberhoehung->setTextWert("3");
        Klicke(f.cmd_ok);
        EXPECT_EQ(f.cbo_vekt_mass_lage(1).Text(), "0.5");
        EXPECT_DOUBLE_EQ(e.Vektormassstab[1], 2.0);
        EXPECT_EQ(f.cbo_grundriss_mass->Text(), "2 500");
        EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 2500);
        EXPECT_DOUBLE_EQ(k.core.netz.plotblock_alt.Grundrissfaktor_alt, 1.0 / 2500);
        EXPECT_EQ(e.faktorStrich_alt, 3);
        EXPECT_EQ(e.punsigscr_alt[2], 44.0F);
        EXPECT_EQ(e.grenzrgb_alt[3], 12345);
        EXPECT_EQ(e.stnvwert_alt[2], 2.5);
        EXPECT_EQ(e.Vektormassstab_alt[1], 2.0);
        EXPECT_EQ(umgebung.aufrufe, c.aufrufe) << c.Anzeigemodus;
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(reg.Geladen<frmDarstellungen>()) << "OK only hides the dialog";
        EXPECT_TRUE(umgebung.haupt_enabled);
        EXPECT_EQ(f.MousePointer(), 0);
    }
    EXPECT_TRUE(rueckfragen.protokoll().empty());
}

TEST_F(Rahmen, OkWithoutATouchKeepsTheScalesTheBoxesShowRounded)
{
    // A plan scale of 1:1234.5 and vector scales of 12.25 and 0.25 (what a
    // file may hold) are shown rounded: OK without a touch keeps each as it
    // was, so the session has changed nothing; a scale typed is taken.
    Einstellungen& e = k.core.einstellungen;
    k.core.netz.plotblock.Grundrissfaktor = 1 / 1234.5;
    e.Vektormassstab[3] = 1 / 12.25;
    e.Vektormassstab[5] = 1 / 0.25;
    frmDarstellungen& f = Oeffne();
    Klicke(f.cmd_ok);
    // Compared exactly on purpose: a factor rebuilt from the rounded text in the box would differ
    // from the one the file held.
    EXPECT_EQ(k.core.netz.plotblock.Grundrissfaktor, 1 / 1234.5);
    EXPECT_EQ(e.Vektormassstab[3], 1 / 12.25);
    EXPECT_EQ(e.Vektormassstab[5], 1 / 0.25);

    // Typed over, and typed back to what was shown: the scale the dialog showed.
    Oeffne();
    const QString gezeigt = f.cbo_vekt_mass_lage(3).Text();
    Eingabe(&f.cbo_vekt_mass_lage(3), "20");
    EXPECT_DOUBLE_EQ(e.Vektormassstab[3], 1.0 / 20);
    // Enter has already stored 1 / 20 at this point. Typing the shown text again must bring back
    // the exact 1 / 12.25 and not the reciprocal of the rounded number, so the dialog has to
    // remember which factor its text stood for.
    Eingabe(&f.cbo_vekt_mass_lage(3), gezeigt);
    Eingabe(f.cbo_grundriss_mass, "1300");
    Klicke(f.cmd_ok);
    EXPECT_EQ(e.Vektormassstab[3], 1 / 12.25);
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 1300);
    EXPECT_TRUE(rueckfragen.protokoll().empty());
}

TEST_F(Rahmen, OkReportsOnlyTheLastFailedCheckAndKeepsWhatPassed)
{
    frmDarstellungen& f = Oeffne();
    Einstellungen& e = k.core.einstellungen;
    f.cbo_grundriss_mass->setTextWert("Maßstab");
    f.cbo_vekt_mass_hoehe(2).setTextWert("20");
    // 100,6 is rounded to 101 and refused, while 100.4 further down becomes 100 and passes: the
    // limit of 100 applies after rounding. The plan scale fails too, but only the message of the
    // later check appears.
    f.cbo_ueberhoehung->setTextWert("100,6");
    rueckfragen.erwarte(Meldung(QString::fromUtf8("Überhöhungsfaktor"),
                                QString::fromUtf8("Bitte übeprüfen Sie die angegebene Strichstärkenüberhöhung")));
    Klicke(f.cmd_ok);
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
    ASSERT_EQ(rueckfragen.protokoll().size(), 1u) << "one message only";
    // The checks store as they go, and only the commit to the _alt members waits until all of them
    // pass. That leaves 1 / 20 in the settings and 0.5, a scale of 1:2, in the saved copy.
    EXPECT_DOUBLE_EQ(e.Vektormassstab[5], 1 / 20.0) << "a valid scale is stored by the same OK";
    EXPECT_DOUBLE_EQ(e.Vektormassstab_alt[5], 0.5) << "nothing committed";
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "101");
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), QString::fromUtf8("Maßstab")) << "a refused plan scale stays as typed";
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(umgebung.haupt_enabled);
    EXPECT_TRUE(umgebung.aufrufe.empty());

    // The plan scale alone: its own message; a later Abbrechen restores what OK stored.
    f.cbo_ueberhoehung->setTextWert("100.4");
    rueckfragen.erwarte(Meldung(kMassstab, QString::fromUtf8("Bitte übeprüfen Sie die angegebene Grundriss-Maßstabszahl")));
    Klicke(f.cmd_ok);
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "100");
    EXPECT_EQ(e.faktorStrich, 100);
    EXPECT_EQ(e.faktorStrich_alt, 1);
    f.cbo_grundriss_mass->setTextWert("1000");
    // A scale number of 0 has no reciprocal and is refused. The plan scale was repaired just
    // before, so this message stands alone.
    f.cbo_vekt_mass_lage(3).setTextWert("0");
    rueckfragen.erwarte(Meldung(kMassstab, QString::fromUtf8("Bitte übeprüfen Sie die angegebenen Vektormaßstäbe")));
    Klicke(f.cmd_ok);
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
    // The refused OKs have left 100 and 1 / 20 in the settings; Abbrechen takes both back from the
    // saved copy, which none of them touched.
    Klicke(f.cmd_abbrechen);
    EXPECT_EQ(e.faktorStrich, 1);
    EXPECT_DOUBLE_EQ(e.Vektormassstab[5], 0.5);
}

TEST_F(Rahmen, AbbrechenRevertsEveryGroupAndRedrawsWithoutTheExtent)
{
    frmDarstellungen& f = Oeffne();
    Einstellungen& e = k.core.einstellungen;
    e.Stquerplo = 9;
    e.vektNdrw[4] = 6;
    e.stepwert[1] = 2.7;
    e.pubfon = "Courier";
    f.cbo_grundriss_mass->setTextWert("500");
    // The change handler is called by hand so that 1 / 500 is in the plot block before Abbrechen;
    // without it there would be no plan scale to take back.
    f.cbo_grundriss_mass_Aenderung();
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 500);
    e.faktorStrich = 4;
    Klicke(f.cmd_abbrechen);
    EXPECT_EQ(e.Stquerplo, 5);
    EXPECT_EQ(e.vektNdrw[4], 2);
    EXPECT_EQ(e.stepwert[1], 2.0);
    EXPECT_EQ(e.pubfon, "Arial");
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 1000);
    EXPECT_EQ(e.faktorStrich, 1);
    // Unlike OK, the revert logs no extent calculation, only the drawing.
    EXPECT_EQ(umgebung.aufrufe, std::vector<std::string>{"Zeichne_Netz"});
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(umgebung.haupt_enabled);
}

TEST_F(Rahmen, CloseBoxRevertsWhileTheProgramRunsAndNotAtShutDown)
{
    frmDarstellungen& f = Oeffne();
    k.core.einstellungen.lenoriscr = 77;
    // The close box unloads the form, where Abbrechen merely hides it. The reference f must not be
    // used after this line, which is why the next opening is bound to g.
    f.close();
    EXPECT_FALSE(reg.Geladen<frmDarstellungen>());
    EXPECT_EQ(k.core.einstellungen.lenoriscr, 2000);
    EXPECT_EQ(umgebung.aufrufe, std::vector<std::string>{"Zeichne_Netz"});
    QApplication::processEvents();

    // The next opening loads again: the selections start afresh.
    auswahl.Auswahl_Vektor_Lage = 4;
    frmDarstellungen& g = Oeffne();
    EXPECT_EQ(auswahl.Auswahl_Vektor_Lage, 1);
    k.core.einstellungen.lenoriscr = 77;
    // With the program no longer active, closing must neither revert nor draw, so the 77 stays.
    // The log is cleared first because the earlier close has already written a Zeichne_Netz into
    // it.
    k.core.programm.Programm_aktiv = false;
    umgebung.aufrufe.clear();
    g.close();
    EXPECT_EQ(k.core.einstellungen.lenoriscr, 77);
    EXPECT_TRUE(umgebung.aufrufe.empty());
}

TEST_F(Rahmen, ColourChooserIsPresetAndACancelKeepsTheColour)
{
    frmDarstellungen& f = Oeffne();
    std::int32_t farbe = 4711;
    // The script offers 99 but cancels, so the variable passed by reference must still hold 4711.
    // Only the confirmed choice below is written into it.
    rueckfragen.erwarte(Farbwahl(99, false));
    f.Waehle_Farbe(farbe);
    EXPECT_EQ(farbe, 4711);
    EXPECT_EQ(rueckfragen.protokoll().back().stil, 1) << "flag 1: start from the given colour";
    rueckfragen.erwarte(Farbwahl(255 + 256 * 7));
    f.Waehle_Farbe(farbe);
    EXPECT_EQ(farbe, 255 + 256 * 7);
}

TEST_F(Rahmen, ReturnFromThePickerKeepsThePageAndWhatWasTyped)
{
    frmDarstellungen& f = Oeffne();
    f.tab_darstellungen->setCurrentIndex(7);
    // Canary for a refill: if coming back from the picker filled the pages again, this box would
    // return to the stored 200.
    f.txt_terstrecken_sig_screen->setText("123");   // typed on another page, not committed
    // The steps must be queued before the button is clicked. The click does not return until the
    // modal picker closes, and the timer fires inside the picker's event loop.
    Im_Strichdialog([](frmStrichst& p) {
        EXPECT_EQ(p.Caption(), QString::fromUtf8("Strichstärke Grenzen"));
        p.lbl_strichst(1).Klicke();
        p.cmd_ok->Druecken();
    });
    Klicke(&f.cmd_verwgrenz_strich(4));
    EXPECT_EQ(k.core.einstellungen.grenzdrw[4], 1);
    EXPECT_EQ(f.tab_darstellungen->currentIndex(), 7);
    EXPECT_EQ(f.txt_terstrecken_sig_screen->Text(), "123");
    EXPECT_EQ(f.Wiedereintritt, 0);
    // Closing the picker must not enable the main window, because the dialog itself is still open
    // in front of it.
    EXPECT_FALSE(umgebung.haupt_enabled);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Rahmen, PageSwitchShowsTheCombosOfThePageAndSetsItsKeyboardOrder)
{
    frmDarstellungen& f = Oeffne();
    struct Fall {
        int tab;
        bool grundriss, ueberhoehung;
    };
    // The plan scale belongs to the two vector pages 4 and 5, the exaggeration to pages 3 to 7. In
    // the first round the page is already 0 and no change is signalled, so that case checks the
    // state left by the opening.
    for (const Fall& c : {Fall{0, false, false}, Fall{1, false, false}, Fall{2, false, false}, Fall{3, false, true},
                          Fall{4, true, true}, Fall{5, true, true}, Fall{6, false, true}, Fall{7, false, true}}) {
        f.tab_darstellungen->setCurrentIndex(c.tab);
        EXPECT_EQ(f.cbo_grundriss_mass->isVisible(), c.grundriss) << c.tab;
        EXPECT_EQ(f.lbl_grundriss_mass->isVisible(), c.grundriss) << c.tab;
        EXPECT_EQ(f.cbo_ueberhoehung->isVisible(), c.ueberhoehung) << c.tab;
        EXPECT_EQ(f.lbl_ueberhoehung->isVisible(), c.ueberhoehung) << c.tab;
    }
    // Tab 3: the Standard button, then the exaggeration, then Abbrechen, OK and the strip.
    f.tab_darstellungen->setCurrentIndex(3);
    EXPECT_EQ(Naechster_Tabstopp(f.cmd_standard_art_plott), f.cbo_ueberhoehung);
    EXPECT_EQ(Naechster_Tabstopp(f.cbo_ueberhoehung), f.cmd_abbrechen);
    EXPECT_TRUE(f.txt_terstrecken_sig_plott->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(f.txt_terstrecken_sig_screen->focusPolicy() & Qt::TabFocus) << "controls of hidden pages are no tab stops";
    // Tab 2 after tab 4: Tab from OK reaches the strip, then the page's first box.
    f.tab_darstellungen->setCurrentIndex(4);
    // Page 4 is visited first so that its controls have been tab stops once. Two of them are
    // checked below and must have lost that again, while OK, which serves all pages, keeps it.
    f.tab_darstellungen->setCurrentIndex(2);
    EXPECT_EQ(Naechster_Tabstopp(f.cmd_ok), f.tab_darstellungen->tabBar());
    EXPECT_EQ(Naechster_Tabstopp(f.tab_darstellungen->tabBar()), f.txt_terstrecken_sig_screen);
    EXPECT_EQ(Naechster_Tabstopp(f.cmd_standard_art_screen), f.cmd_abbrechen);
    EXPECT_FALSE(f.txtMaxwertLage(1).focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(f.cbo_vekt_mass_lage(1).focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(f.cmd_ok->focusPolicy() & Qt::TabFocus);
    // Tab 7 starts at the "Farbe" button of the first level; tab 6 runs frame by frame.
    f.tab_darstellungen->setCurrentIndex(7);
    EXPECT_EQ(Naechster_Tabstopp(f.tab_darstellungen->tabBar()), &f.cmd_verwgrenz_farbe(1));
    EXPECT_EQ(Naechster_Tabstopp(&f.cmd_verwgrenz_strich(7)), f.cmd_standard_verwgrenz);
    f.tab_darstellungen->setCurrentIndex(6);
    // Focus goes from the EV limit box to row 1 and from the test limit box to row 0, so the order
    // follows the frames and not the row numbers.
    EXPECT_EQ(Naechster_Tabstopp(f.txt_ev_wert), &f.pic_testwert(1));
    EXPECT_EQ(Naechster_Tabstopp(f.txt_grenzwert), &f.pic_testwert(0));
    f.tab_darstellungen->setCurrentIndex(4);
    EXPECT_EQ(Naechster_Tabstopp(&f.txtMaxwertLage(2)), &f.cbo_vekt_mass_lage(1));
    EXPECT_EQ(Naechster_Tabstopp(f.cmd_standard_vekt_lage), f.cbo_grundriss_mass);
}

TEST_F(Rahmen, VectorPageMarksItsSelectionAndTestPageStartsAtTheFirstEvCell)
{
    frmDarstellungen& f = Oeffne();
    // The selection is changed without a click, so only the page switch can move the bold type
    // from box 1 to box 6.
    auswahl.Auswahl_Vektor_Lage = 6;
    f.tab_darstellungen->setCurrentIndex(4);
    EXPECT_TRUE(f.txtMaxwertLage(6).FontBold());
    EXPECT_FALSE(f.txtMaxwertLage(1).FontBold());
    EXPECT_EQ(f.lbl_Fuer_vekt_lage->text(), QString::fromUtf8("für Lagefehlerellipsen"));

    f.tab_darstellungen->setCurrentIndex(6);
    // 2.5 cell widths is the middle of the third cell, index 2 when counting from 0.
    Klicke(f.pic_testwert(2), 2.5 * auswahl.Testzellenbreite, 5);
    EXPECT_EQ(auswahl.Auswahl_Test, 2);
    EXPECT_EQ(auswahl.Auswahl_Testzelle, 2);
    // The detour over page 7 is needed because selecting the page already shown signals no change.
    // The return drops row 2, cell 2 and starts at row 1, cell 0, with the marker at x = 0 in that
    // row and hidden in the other three.
    f.tab_darstellungen->setCurrentIndex(7);
    f.tab_darstellungen->setCurrentIndex(6);
    EXPECT_EQ(auswahl.Auswahl_Test, 1);
    EXPECT_EQ(auswahl.Auswahl_Testzelle, 0);
    EXPECT_TRUE(f.lbl_testwert(1).isVisible());
    EXPECT_DOUBLE_EQ(f.lbl_testwert(1).Left(), 0);
    for (int r : {0, 2, 3})
        EXPECT_FALSE(f.lbl_testwert(r).isVisible()) << r;
    EXPECT_EQ(f.lbl_hinweis_test->text(), "");
    EXPECT_EQ(f.lbl_Fuer_test->text(), QString::fromUtf8("für EV > 10.0"));
}

TEST_F(Rahmen, KeysAndClicksReachTheHandlersThroughTheWindowSystem)
{
    frmDarstellungen& f = Oeffne();
    f.tab_darstellungen->setCurrentIndex(4);
    // Enter alone stores the factor and reformats the text; OK is not involved.
    ASSERT_TRUE(forms::Druecke_Tasten(f.cbo_grundriss_mass, {"Ctrl+A", "2000", "Enter"}));
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), "2 000");
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 2000);

    f.tab_darstellungen->setCurrentIndex(6);
    ASSERT_TRUE(forms::Druecke_Tasten(f.txt_grenzwert, {"Ctrl+A", "7", "Enter"}));
    EXPECT_EQ(k.core.einstellungen.stndwert, 7);
    // x = 2 * 65 + 5 = 135 pixels, just inside the third cell at 65 pixels a cell, so cell 2 is
    // selected. The event goes through sendEvent to prove that the picture's own mouse handling
    // reaches the dialog; Right then moves on to cell 3.
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(2 * 65 + 5, 5), QPointF(2 * 65 + 5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.pic_testwert(2), &druck);
    EXPECT_EQ(auswahl.Auswahl_Test, 2);
    EXPECT_EQ(auswahl.Auswahl_Testzelle, 2);
    ASSERT_TRUE(forms::Druecke_Tasten(&f.pic_testwert(2), {"Right"}));
    EXPECT_EQ(auswahl.Auswahl_Testzelle, 3);
}
