// The statistical-test page (cells, selection by mouse and keys, threshold checks, colour,
// width, Standard) and the boundary page (colour and grey halves, width, Standard).
#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

// The blanks at both ends are part of the title handed to Meldung.
const QString kFehler = QStringLiteral(" Fehler ");

// Fixture for both pages. Erwarte queues a message before the input that triggers it, and rec
// holds what a picture paints once Mitschneiden has attached it, so each test attaches the
// recorder to the picture it wants to watch before drawing.
struct Testseite : Dialogtest {
    platform::Aufzeichner rec;
    frmDarstellungen& f = Oeffne();
    // f is bound by its member initialiser before this body runs, so the dialog is already open
    // when the page is switched.
    Testseite() { f.tab_darstellungen->setCurrentIndex(6); }
    std::vector<platform::Eintrag> Linien() const { return rec.nur(platform::Grundart::Linie); }
    void Erwarte(const QString& text) { rueckfragen.erwarte(Meldung(kFehler, text)); }
};

} // namespace

// Drawing row 2 must give one line per class, side by side. The order of the recorded lines is the
// order of the cells, so index j serves as the cell number for position, width and colour alike.
TEST_F(Testseite, SamplesDrawOneCellPerClass)
{
    f.pic_testwert(2).Mitschneiden(&rec);
    f.Zeichne_Muster_NV();
    // The cell width is in twips. At 15 twips per pixel, 975 twips are the 65 pixels expected on
    // the device side below, and the four cells make a scale width of 3900.
    const double T = auswahl.Testzellenbreite;
    EXPECT_EQ(T, 975);
    EXPECT_DOUBLE_EQ(f.pic_testwert(2).ScaleWidth(), 4 * T);
    const auto l = Linien();
    ASSERT_EQ(l.size(), 4u);
    // Colours are packed with red in the lowest byte, then green, then blue: green, yellow, orange
    // and red from the first cell to the last.
    const std::int32_t farben[] = {256 * 255, 255 + 256 * 255, 255 + 256 * 128, 255};
    for (int j = 0; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(l[j].benutzer[0].x(), j * T);
        EXPECT_DOUBLE_EQ(l[j].benutzer[1].x(), (j + 1) * T);
        EXPECT_EQ(l[j].stift.breite, j + 2);
        EXPECT_EQ(l[j].stift.farbe, farben[j]);
        // One cell of the NV picture is as wide on the screen as the Grenzwert picture.
        EXPECT_NEAR(l[j].geraet[1].x() - l[j].geraet[0].x(), 65, 1e-9);
    }
    EXPECT_EQ(f.txt_nv_wert(3).Text(), "3.3");
}

// Each case is selected with a click first, so no case depends on where the previous one ended.
// The rows hold 1, 2, 4 and 3 cells. Left and Right run through all cells as one ring, so Right
// from the end of row 1 enters row 2 at cell 0.
TEST_F(Testseite, ArrowKeysWalkTheCellsAndRows)
{
    struct Fall {
        int reihe, zelle;
        const char* taste;
        int neue_reihe, neue_zelle;
    };
    // Up and Down also wrap between rows 3 and 0. From the last cell of a row with several cells
    // they land in the last cell of the target: (1,1) Down gives (2,3), and (3,2) Up gives (2,3).
    // Other columns are kept, or cut to the last cell where the target is shorter: (2,2) Up gives
    // (1,1). The single cell of row 0 leads to column 0, as (0,0) Up gives (3,0).
    for (const Fall& c : {Fall{3, 2, "Right", 0, 0}, Fall{0, 0, "Left", 3, 2}, Fall{1, 1, "Down", 2, 3}, Fall{2, 2, "Up", 1, 1},
                          Fall{2, 3, "Up", 1, 1}, Fall{0, 0, "Up", 3, 0}, Fall{1, 1, "Right", 2, 0}, Fall{2, 0, "Left", 1, 1},
                          Fall{1, 0, "Left", 0, 0}, Fall{2, 3, "Down", 3, 2}, Fall{3, 2, "Up", 2, 3}, Fall{3, 1, "Down", 0, 0},
                          Fall{1, 0, "Up", 0, 0}, Fall{0, 0, "Down", 1, 0}}) {
        // The half cell puts the click in the middle of the cell, away from the borders: cell 2 is
        // hit at 2.5 * 975 = 2437.5.
        Klicke(f.pic_testwert(c.reihe), (c.zelle + 0.5) * auswahl.Testzellenbreite, 1);
        ASSERT_EQ(auswahl.Auswahl_Test, c.reihe);
        ASSERT_EQ(auswahl.Auswahl_Testzelle, c.zelle);
        Tasten(&f.pic_testwert(c.reihe), {c.taste});
        EXPECT_EQ(auswahl.Auswahl_Test, c.neue_reihe) << c.reihe << "/" << c.zelle << " key " << c.taste;
        EXPECT_EQ(auswahl.Auswahl_Testzelle, c.neue_zelle) << c.reihe << "/" << c.zelle << " key " << c.taste;
        // The label marks the selected cell, so just the one in the new row may be visible; a
        // label left over in the old row would show two selections.
        for (int r = 0; r <= 3; ++r)
            EXPECT_EQ(f.lbl_testwert(r).isVisible(), r == c.neue_reihe);
        EXPECT_DOUBLE_EQ(f.lbl_testwert(c.neue_reihe).Left(), c.neue_zelle * auswahl.Testzellenbreite);
    }
    // The last case ended at row 1, cell 0. The key goes to row 0 on purpose: the selection must
    // stay in row 1 and not jump to the picture that got the key.
    Tasten(&f.pic_testwert(0), {"a"});
    EXPECT_EQ(auswahl.Auswahl_Test, 1) << "other keys do nothing";
    EXPECT_EQ(f.lbl_Fuer_test->text(), QString::fromUtf8("für EV > 10.0"));
    // 2.2 cell widths fall into cell 2; the caption is made from the row's name and the threshold
    // of that cell.
    Klicke(f.pic_testwert(3), 2.2 * auswahl.Testzellenbreite, 1);
    EXPECT_EQ(f.lbl_Fuer_test->text(), QString::fromUtf8("für EP > 3.0"));
    Klicke(f.pic_testwert(0), 0, 1);
    EXPECT_EQ(f.lbl_Fuer_test->text(), QString::fromUtf8("für NV, EP, EH mit EV < 0.5"));
    // A click on the right edge itself stays in the last cell.
    Klicke(f.pic_testwert(1), 2 * auswahl.Testzellenbreite, 1);
    // Dividing the position by the cell width gives 2 here, one past the last index of this
    // two-cell row, so the index has to be capped at 1.
    EXPECT_EQ(auswahl.Auswahl_Testzelle, 1);
}

// Thresholds of a row must not decrease from left to right. A value below its lower bound is
// reported and replaced by that bound, and the replacement then becomes the bound for the next
// value.
TEST_F(Testseite, ThresholdsAreCheckedAlongTheirRow)
{
    Einstellungen& e = k.core.einstellungen;
    // Two messages for one input: raising the first NV value to 5 leaves the second and the third
    // below it, and each of them is reported and lifted to 5. Equal neighbours are accepted, so
    // the chain ends with 5, 5, 5.
    Erwarte(QStringLiteral("Wert kleiner 5.0 nicht sinnvoll"));
    Erwarte(QStringLiteral("Wert kleiner 5.0 nicht sinnvoll"));
    Eingabe(&f.txt_nv_wert(1), "5");
    EXPECT_EQ(e.stnvwert[1], 5);
    EXPECT_EQ(e.stnvwert[2], 5);
    EXPECT_EQ(e.stnvwert[3], 5);
    EXPECT_EQ(f.txt_nv_wert(3).Text(), "5.0");
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());

    // Text that holds no number is treated like a value that is too small: the message comes and
    // the minimum 0.5 is stored and shown.
    Erwarte(QStringLiteral("Wert kleiner 0.5 nicht sinnvoll"));
    Eingabe(f.txt_grenzwert, "abc");
    EXPECT_EQ(e.stndwert, 0.5);
    EXPECT_EQ(f.txt_grenzwert->Text(), "0.5");

    // The upper limit itself is allowed. Just above it, 100.5 brings the message and the stored
    // value is 100.
    Eingabe(f.txt_ev_wert, "100");
    EXPECT_EQ(e.stevwert[1], 100);
    Erwarte(QString::fromUtf8("Wert größer 100.0 nicht sinvoll"));
    Eingabe(f.txt_ev_wert, "100.5");
    EXPECT_EQ(e.stevwert[1], 100);
    EXPECT_EQ(f.txt_ev_wert->Text(), "100.0");

    // A decimal comma is accepted on input, while the box shows a point afterwards.
    Eingabe(&f.txt_ep_wert(2), "2,5");
    EXPECT_EQ(e.stepwert[2], 2.5);
    EXPECT_EQ(f.txt_ep_wert(2).Text(), "2.5");

    // A later check of the row takes the value an earlier one has just stored as its min.
    e.stnvwert[3] = 9;
    // The setting was changed directly, not through its box, so the row is redrawn before the
    // boxes are used again.
    f.Zeichne_Muster_NV();
    // setText alone starts no check, so 1.25 waits in the first box until the input in the second
    // has the row checked. The first value is then stored as 1.25 and 1.2 fails against it. The
    // message shows the bound with one decimal, 1.3.
    f.txt_nv_wert(1).setText("1,25");
    Erwarte(QStringLiteral("Wert kleiner 1.3 nicht sinnvoll"));
    Eingabe(&f.txt_nv_wert(2), "1.2");
    EXPECT_EQ(e.stnvwert[1], 1.25);
    EXPECT_EQ(e.stnvwert[2], 1.25) << "the bound itself, unrounded";
    // 9 is already above the bound 1.25, so the third value passes without a message.
    EXPECT_EQ(e.stnvwert[3], 9);
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
    for (const auto& p : rueckfragen.protokoll())
        EXPECT_EQ(p.stil, platform::vbCritical);
}

// The buttons act on the cell chosen last. Cells count from 0 but the class settings from 1, so
// cell 3 of the NV row is entry 4.
TEST_F(Testseite, ColourAndWidthOfTheSelectedCell)
{
    Klicke(f.pic_testwert(2), 3.5 * auswahl.Testzellenbreite, 1);
    rueckfragen.erwarte(Farbwahl(31337));
    Klicke(f.cmd_test_farbe);
    EXPECT_EQ(k.core.einstellungen.stnvrgb[4], 31337);
    // The flag is set to allow width 0 beforehand, to prove that this page withdraws the
    // permission itself before it opens the dialog.
    strichwahl.Strichstaerke_Null_erlaubt = 1;
    // The handler has to be in place before the click, because it operates the dialog that the
    // click opens.
    Im_Strichdialog([](frmStrichst& p) {
        EXPECT_EQ(p.Caption(), QString::fromUtf8("Strichstärke NV"));
        EXPECT_FALSE(p.lbl_strichst(0).isEnabled());
        p.lbl_strichst(6).Klicke();
        p.cmd_ok->Druecken();
    });
    Klicke(f.cmd_test_strich);
    EXPECT_EQ(k.core.einstellungen.stnvdrw[4], 6);
    // Row 0 has one class only, so its width is a single setting without an index.
    Klicke(f.pic_testwert(0), 1, 1);
    Im_Strichdialog([](frmStrichst& p) {
        EXPECT_EQ(p.Caption(), QString::fromUtf8("Strichstärke Grenzwert"));
        p.lbl_strichst(3).Klicke();
        p.cmd_ok->Druecken();
    });
    Klicke(f.cmd_test_strich);
    EXPECT_EQ(k.core.einstellungen.stnddrw, 3);
}

// The exaggeration factor is reset along with the classes here, unlike on the boundary page.
TEST_F(Testseite, StandardRestoresTheTestClassesAndTheExaggeration)
{
    Einstellungen& e = k.core.einstellungen;
    e.stevwert[1] = 50;
    e.stepdrw[2] = 6;
    e.faktorStrich = 4;
    Klicke(f.cmd_standard_test);
    EXPECT_EQ(e.stevwert[1], 10);
    EXPECT_EQ(e.stepdrw[2], 3);
    EXPECT_EQ(e.faktorStrich, 1);
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "1");
    EXPECT_EQ(f.txt_ev_wert->Text(), "10.0");
}

// The left half is drawn in the level's colour and the right half in grey, both with the pen width
// of the level.
TEST_F(Testseite, BoundarySampleShowsColourAndGreyInTheLevelsWidth)
{
    f.pic_verwgrenz(2).Mitschneiden(&rec);
    f.Zeichne_Muster_Verwaltungsgrenze(2);
    const auto l = Linien();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].stift.farbe, 255 + 256 * 201 + 65536 * 255);
    EXPECT_EQ(l[1].stift.farbe, 237 + 256 * 237 + 65536 * 237);
    EXPECT_EQ(l[0].stift.breite, 5);
    EXPECT_EQ(l[1].stift.breite, 5);
    const double W = f.pic_verwgrenz(2).ScaleWidth();
    EXPECT_DOUBLE_EQ(l[0].benutzer[1].x(), W / 2);
    EXPECT_DOUBLE_EQ(l[1].benutzer[1].x(), W);
}

TEST_F(Testseite, BoundaryWidthNeverOffersZeroAndStandardRestoresAllLevels)
{
    // The vector page permits width 0 and leaves that permission behind even when its dialog is
    // cancelled. Opening it first shows that the boundary page takes the permission back.
    Klicke(f.txtMaxwertLage(1));
    Im_Strichdialog([](frmStrichst& p) { p.cmd_abbrechen->Druecken(); });
    Klicke(f.cmd_vekt_strich_lage);   // enables the choice 0
    f.pic_verwgrenz(6).Mitschneiden(&rec);
    Im_Strichdialog([](frmStrichst& p) {
        EXPECT_FALSE(p.lbl_strichst(0).isEnabled());
        p.lbl_strichst(4).Klicke();
        p.cmd_abbrechen->Druecken();
    });
    Klicke(&f.cmd_verwgrenz_strich(6));
    // The 4 picked in the dialog is dropped by Abbrechen, so the old width 2 remains.
    EXPECT_EQ(k.core.einstellungen.grenzdrw[6], 2);
    EXPECT_EQ(Linien().size(), 2u) << "redrawn all the same";

    rueckfragen.erwarte(Farbwahl(123));
    Klicke(&f.cmd_verwgrenz_farbe(7));
    EXPECT_EQ(k.core.einstellungen.grenzrgb[7], 123);
    // Levels 1 and 7 are altered while the recorder watches level 6, so the checks below cover
    // levels beyond the one last edited.
    k.core.einstellungen.grenzdrw[1] = 1;
    k.core.einstellungen.faktorStrich = 5;
    // Emptied so that the final count holds only the lines drawn by Standard.
    rec.leeren();
    Klicke(f.cmd_standard_verwgrenz);
    EXPECT_EQ(k.core.einstellungen.grenzrgb[7], 255 + 256 * 201 + 65536 * 255);
    EXPECT_EQ(k.core.einstellungen.grenzdrw[1], 6);
    EXPECT_EQ(k.core.einstellungen.faktorStrich, 5) << "the boundary page leaves the exaggeration alone";
    EXPECT_EQ(Linien().size(), 2u) << "level 6 redrawn with the others";
}
