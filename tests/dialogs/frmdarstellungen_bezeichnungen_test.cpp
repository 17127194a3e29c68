// The label and point pages: the point and district samples on screen and in the plot
// (with a colour printer, a monochrome printer and none), the class selector, the number
// boxes with their shared offsets, the font dialogs and the Standard buttons.
#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

// Colours are packed with red in the lowest byte, then green, then blue, so pure red is simply
// 255.
constexpr std::int32_t kBlau = 0 + 256 * 127 + 65536 * 255;   // RGB(0,127,255)
constexpr std::int32_t kRot = 255;
constexpr std::int32_t kGrau = 128 + 256 * 128 + 65536 * 128;

struct Bezeichnungen : Dialogtest {
    platform::Aufzeichner rec;
    // Printer and colour mode are set before the dialog opens, because opening already fills the
    // pages and their samples. The mode also replaces the 2 that the fixture's constructor stored.
    frmDarstellungen& Mit(bool drucker, int farbmodus = 2)
    {
        k.drucker.kann_querformat = drucker;   // a printer that refuses landscape counts as none
        k.core.druckerzustand.Farbmodus = farbmodus;
        return Oeffne();
    }
    std::vector<platform::Eintrag> Kreise() const { return rec.nur(platform::Grundart::Kreis); }
};

// Bold and the colour 4711 are fixed, so a test can tell that they were taken over along with name
// and size. With ok = false the same values are offered but the dialog counts as cancelled, and
// none of them may arrive.
platform::SkriptRueckfragen::Antwort Schriftwahl(const QString& name, double groesse, bool ok = true)
{
    platform::SkriptRueckfragen::Antwort a;
    a.art = platform::Rueckfrageart::Schrift;
    a.schrift.FontName = name;
    a.schrift.FontSize = groesse;
    a.schrift.FontBold = true;
    a.schrift.Color = 4711;
    a.ok = ok;
    return a;
}

} // namespace

TEST_F(Bezeichnungen, ScreenPointSampleShowsTheFourClassesAndThePlacedLabel)
{
    frmDarstellungen& f = Mit(true);
    f.pic_pubez_screen->Mitschneiden(&rec);
    f.Zeichne_Muster_Punkte_Bildschirm();
    const double W = 7215, H = 975;
    const auto kreise = Kreise();
    ASSERT_EQ(kreise.size(), 4u);
    const double radien[] = {60, 60, 30, 15};
    const std::int32_t fuellung[] = {kBlau, kRot, kBlau, kRot};
    for (int i = 0; i < 4; ++i) {
        // The picture is divided into seven strips of W / 7, and the circles stand in the middle
        // of the first four: x = 515.4, 1546.1, 2576.8 and 3607.5 twips. The last is exactly W /
        // 2, the point from which the sample label is placed.
        EXPECT_DOUBLE_EQ(kreise[i].benutzer[0].x(), (2 * i + 1) * W / 14) << i;
        EXPECT_DOUBLE_EQ(kreise[i].benutzer[0].y(), H / 2);
        EXPECT_DOUBLE_EQ(kreise[i].radius_benutzer, radien[i]);
        EXPECT_EQ(kreise[i].fuellung.stil, platform::vbFSSolid);
        EXPECT_EQ(kreise[i].fuellung.farbe, fuellung[i]);
        EXPECT_EQ(kreise[i].stift.farbe, 0);
        // Each caption is centred on its circle.
        const Bildlabel& c = f.lbl_pa_screen(i);
        EXPECT_NEAR(c.Left() + c.Width() / 2, (2 * i + 1) * W / 14, 1e-6);
    }
    const Bildlabel& l = *f.lbl_pubez_screen;
    EXPECT_TRUE(l.isVisible());
    // The offsets are percentages of the label's own height, not twips: the preset 60 moves it
    // right by 0.6 of its height, and the upward offset 0 leaves its top edge on the midline.
    EXPECT_DOUBLE_EQ(l.Left(), W / 2 + l.Height() * 0.6);
    EXPECT_DOUBLE_EQ(l.Top(), H / 2);
    EXPECT_EQ(f.txt_punktradius_screen->Text(), "60");
    EXPECT_EQ(f.txt_offset_rechts_screen->Text(), "60.0");
    EXPECT_EQ(f.txt_offset_hoch_screen->Text(), "0.0");
    EXPECT_EQ(f.lbl_punktradius_screen->text(), "Radius Punktsignatur TP:");

    // Offsets 0 put the label's corner on the "sonst." centre; negative ones move it left and down.
    k.core.einstellungen.stanplt = -50;
    k.core.einstellungen.stanptp = -100;
    // Writing to the settings moves nothing by itself, so the sample is drawn again. -50 then
    // shifts the label left by half its height, and -100 shifts it down by one full height, since
    // the second offset counts upwards.
    f.Zeichne_Muster_Punkte_Bildschirm();
    EXPECT_DOUBLE_EQ(l.Left(), W / 2 - l.Height() / 2);
    EXPECT_DOUBLE_EQ(l.Top(), H / 2 + l.Height());
}

TEST_F(Bezeichnungen, PlotSamplesByPrinterAndColourMode)
{
    struct Fall {
        bool drucker;
        int farbmodus;
        std::int32_t fuellung[4];
        int stil[4];
        std::int32_t block;
    };
    const int voll = platform::vbFSSolid, leer = platform::vbFSTransparent;
    // A colour printer shows the class colours. A monochrome one turns blue into solid grey and
    // leaves the red classes hollow. Without a printer the mode 1 is ignored and the colours
    // appear as in the first case.
    for (const Fall& c : {Fall{true, 2, {kBlau, kRot, kBlau, kRot}, {voll, voll, voll, voll}, 0},
                          Fall{true, 1, {kGrau, 0, kGrau, 0}, {voll, leer, voll, leer}, 0},
                          Fall{false, 1, {kBlau, kRot, kBlau, kRot}, {voll, voll, voll, voll}, 0}}) {
        // A label colour other than 0 is needed so that the last check of the round can tell the
        // label's own colour from the black of a monochrome printer.
        k.core.einstellungen.pubcolor = 77;
        frmDarstellungen& f = Mit(c.drucker, c.farbmodus);
        rec.leeren();
        f.pic_pubez_plott->Mitschneiden(&rec);
        f.Zeichne_Muster_Punkte_Plott();
        const auto kreise = Kreise();
        ASSERT_EQ(kreise.size(), 4u);
        const double W = f.pic_pubez_plott->ScaleWidth();
        EXPECT_NEAR(W, 7215 / 1440.0 * 25.4, 1e-9) << "millimetres";
        const double radien[] = {2, 2, 1, 0.5};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kreise[i].fuellung.stil, c.stil[i]) << i;
            // A transparent circle paints no interior, so its fill colour is compared only where
            // the style is solid.
            if (c.stil[i] == voll) {
                EXPECT_EQ(kreise[i].fuellung.farbe, c.fuellung[i]) << i;
            }
            EXPECT_DOUBLE_EQ(kreise[i].radius_benutzer, radien[i]);
            EXPECT_DOUBLE_EQ(kreise[i].benutzer[0].x(), (2 * i + 1) * W / 14);
        }
        const Bildlabel& l = *f.lbl_pubez_plott;
        if (c.drucker) {
            // The fake printer: 0.5 mm of height per point, 0.25 mm of width per point and
            // character; 2.5 mm ask for size 8 (4.0 mm <= 1.68 x 2.55 mm < 4.5 mm).
            EXPECT_NEAR(l.Height(), 4.0, 1e-9);
            EXPECT_NEAR(l.Width(), 0.25 * 8 * 16, 1e-9);
            // 4.0 mm of line height divided by 1.68 gives 2.38, shown as 2.4. Without a printer
            // there is no font size to fit, and the requested 2.5 mm gives 2.5 x 1.68 = 4.2 mm
            // directly.
            EXPECT_EQ(f.txt_pubez_schrift_plott->Text(), "2.4") << "the height the printer font gives";
        } else {
            EXPECT_NEAR(l.Height(), 2.5 * 1.68, 1e-6);
            EXPECT_EQ(f.txt_pubez_schrift_plott->Text(), "2.5");
        }
        // The box may show 2.4, but the stored height remains the requested 2.5 in all three
        // cases; drawing a sample must not write the fitted height back.
        EXPECT_FLOAT_EQ(k.core.einstellungen.pubsizplo, 2.5F);
        EXPECT_NEAR(l.Left(), W / 2 + l.Height() * 0.6, 1e-9);
        const std::int32_t block = c.farbmodus == 2 || !c.drucker ? 77 : 0;
        // The mask drops the alpha byte of the QRgb value, leaving only red, green and blue to
        // compare.
        EXPECT_EQ(l.palette().color(QPalette::Window).rgb() & 0xFFFFFF, platform::Farbe_zu_QRgb(block) & 0xFFFFFF);
        Klicke(f.cmd_abbrechen);
    }
}

TEST_F(Bezeichnungen, PlotDistrictSampleIsACrossAndABlock)
{
    k.core.einstellungen.nubcolor = 99;
    frmDarstellungen& f = Mit(true, 1);
    f.pic_nubez_plott->Mitschneiden(&rec);
    f.Zeichne_Muster_Nummerierungsbezirk_Plott();
    const auto linien = rec.nur(platform::Grundart::Linie);
    ASSERT_EQ(linien.size(), 2u);
    for (const auto& l : linien)
        EXPECT_EQ(l.stift.farbe, 0) << "black with a monochrome printer";
    const double W = f.pic_nubez_plott->ScaleWidth(), H = f.pic_nubez_plott->ScaleHeight();
    EXPECT_DOUBLE_EQ(linien[0].benutzer[0].x(), W / 2);
    EXPECT_DOUBLE_EQ(linien[1].benutzer[1].x(), W);
    const Bildlabel& l = *f.lbl_nubez_plott;
    EXPECT_NEAR(l.Height(), 4.0, 1e-9);
    EXPECT_NEAR(l.Width(), 0.25 * 8 * 9, 1e-9) << "\" 12345678\" with its leading blank";
    // The block stands on the horizontal middle: its top is one label height, 4.0 mm, above H / 2.
    EXPECT_NEAR(l.Top(), H / 2 - 4.0, 1e-9);
    EXPECT_EQ(f.txt_nubez_schrift_plott->Text(), "2.4");
}

TEST_F(Bezeichnungen, ClassSelectorCommitsTheTypedRadiusToTheOldClass)
{
    frmDarstellungen& f = Mit(true);
    const double w = f.pic_pubez_screen->Width();
    f.txt_punktradius_screen->setText("75");   // typed, not yet committed
    // 5/7 of the width lies to the right of the four class strips and still selects the last
    // class, 3. The typed 75 has to be stored before the selection moves; otherwise it would be
    // lost or land in class 3, whose radius 15 the box shows next.
    Klicke(*f.pic_pubez_screen, w * 5 / 7, 100);
    EXPECT_EQ(k.core.einstellungen.punsigscr[0], 75.0F);
    EXPECT_EQ(auswahl.Auswahl_Punktart_scr, 3);
    EXPECT_EQ(f.txt_punktradius_screen->Text(), "15");
    EXPECT_TRUE(f.lbl_pa_screen(3).FontBold());
    EXPECT_EQ(f.lbl_pa_screen(3).BorderStyle(), 1);
    EXPECT_FALSE(f.lbl_pa_screen(0).FontBold());
    EXPECT_EQ(f.lbl_pa_screen(0).BorderStyle(), 0);
    // One twip left of the first strip's border, so still class 0.
    Klicke(*f.pic_pubez_screen, w / 7 - 1, 100);
    EXPECT_EQ(auswahl.Auswahl_Punktart_scr, 0);
    // Keys wrap around; they do not commit.
    f.txt_punktradius_screen->setText("99");
    // From class 0, Left goes round to 3, and Down goes on from 3 to 0. The 99 typed before is
    // dropped on the way: class 0 still has the 75 committed by the click.
    Tasten(f.pic_pubez_screen, {"Left"});
    EXPECT_EQ(auswahl.Auswahl_Punktart_scr, 3);
    Tasten(f.pic_pubez_screen, {"Down"});
    EXPECT_EQ(auswahl.Auswahl_Punktart_scr, 0);
    EXPECT_EQ(k.core.einstellungen.punsigscr[0], 75.0F);
    // The plot selector by its millimetre strips; a caption click selects its class.
    Klicke(f.lbl_pa_plott(2));
    EXPECT_EQ(auswahl.Auswahl_Punktart_plo, 2);
    EXPECT_EQ(f.lbl_punktradius_plott->text(), "Radius Punktsignatur AP(2):");
    EXPECT_EQ(f.txt_punktradius_plott->Text(), "1.0");
    // x = 1.5/7 of the width is the middle of the second strip, hence class 1. The position is in
    // the picture's own millimetres, so ScaleWidth is used here and not Width.
    Klicke(*f.pic_pubez_plott, f.pic_pubez_plott->ScaleWidth() * 1.5 / 7, 1);
    EXPECT_EQ(auswahl.Auswahl_Punktart_plo, 1);
}

TEST_F(Bezeichnungen, BoxesStoreWhatIsTypedAndTheOffsetsAreShared)
{
    frmDarstellungen& f = Mit(true);
    Eingabe(f.txt_punktradius_screen, "60.4");
    EXPECT_FLOAT_EQ(k.core.einstellungen.punsigscr[0], 60.4F);
    EXPECT_EQ(f.txt_punktradius_screen->Text(), "60");
    // Both pages edit the same stanplt, so one entry must refresh both boxes and both labels. 12.5
    // percent moves the plot label by 0.125 of its height.
    Eingabe(f.txt_offset_rechts_screen, "12,5");
    EXPECT_DOUBLE_EQ(k.core.einstellungen.stanplt, 12.5);
    EXPECT_EQ(f.txt_offset_rechts_screen->Text(), "12.5");
    EXPECT_EQ(f.txt_offset_rechts_plott->Text(), "12.5");
    const Bildlabel& pl = *f.lbl_pubez_plott;
    EXPECT_NEAR(pl.Left(), f.pic_pubez_plott->ScaleWidth() / 2 + pl.Height() * 0.125, 1e-9);
    Eingabe(f.txt_offset_hoch_plott, "abc");
    EXPECT_DOUBLE_EQ(k.core.einstellungen.stanptp, 0);
    EXPECT_EQ(f.txt_offset_hoch_screen->Text(), "0.0");
    // Typed on the plot page, the screen label follows by its picture's outer size (twips).
    Eingabe(f.txt_offset_rechts_plott, "25");
    EXPECT_EQ(f.txt_offset_rechts_screen->Text(), "25.0");
    const Bildlabel& sl = *f.lbl_pubez_screen;
    EXPECT_NEAR(sl.Left(), 7215 / 2.0 + sl.Height() * 0.25, 1e-9);
    EXPECT_NEAR(sl.Top(), 975 / 2.0, 1e-9);
    Eingabe(f.txt_pubez_schrift_plott, "3");
    EXPECT_FLOAT_EQ(k.core.einstellungen.pubsizplo, 3.0F);
    // There is no range check on this box: a negative height goes into the settings unchanged.
    Eingabe(f.txt_nubez_schrift_plott, "-1");
    EXPECT_FLOAT_EQ(k.core.einstellungen.nubsizplo, -1.0F) << "stored as typed";
}

TEST_F(Bezeichnungen, FontDialogsTakeTheChoiceAndKeepThePresetOnCancel)
{
    frmDarstellungen& f = Mit(true);
    Einstellungen& e = k.core.einstellungen;
    // The answer is queued before the click, because the font dialog asks for it while the click
    // is still being handled.
    rueckfragen.erwarte(Schriftwahl("Courier New", 12.4));
    Klicke(f.cmd_pubez_schrift_screen);
    EXPECT_EQ(rueckfragen.protokoll().back().stil, 1281);
    EXPECT_EQ(e.pubfon, "Courier New");
    // The screen size is kept in whole points: 12.4 becomes 12.
    EXPECT_EQ(e.pubgrascr, 12);
    EXPECT_TRUE(e.pubbol);
    EXPECT_EQ(e.pubcolor, 4711);
    rueckfragen.erwarte(Schriftwahl("Times", 30, false));
    Klicke(f.cmd_nubez_schrift_screen);
    EXPECT_EQ(e.nubfon, "Arial");
    EXPECT_EQ(e.nubgrascr, 10);

    // In the plot with a printer: preset with the size for the stored height; even a
    // cancelled dialog makes the height that of the size.
    rueckfragen.erwarte(Schriftwahl("Times", 30, false));
    Klicke(f.cmd_pubez_schrift_plott);
    EXPECT_EQ(rueckfragen.protokoll().back().stil, 1282);
    // The offered size 30 is ignored, but the preset 8 was computed for the stored 2.5 mm and is
    // converted back: 0.5 x 8 / 1.68 = 2.38 mm. Opening and cancelling this dialog therefore
    // changes the height slightly.
    EXPECT_EQ(f.dlg_pubez_plott.FontSize, 8);
    EXPECT_FLOAT_EQ(e.pubsizplo, static_cast<float>(0.5 * 8 / 1.68));
}

TEST_F(Bezeichnungen, PlotFontDialogWithoutPrinterOffersNoSizeAndKeepsTheHeight)
{
    frmDarstellungen& f = Mit(false);
    rueckfragen.erwarte(Schriftwahl("Courier New", 40));
    Klicke(f.cmd_nubez_schrift_plott);
    EXPECT_EQ(rueckfragen.protokoll().back().stil, 2098433);
    EXPECT_EQ(k.core.einstellungen.nubfon, "Courier New");
    // The script answers with size 40, yet only the font name is taken; without a printer the
    // height stays with the number box.
    EXPECT_FLOAT_EQ(k.core.einstellungen.nubsizplo, 2.5F);
    // isVisibleTo asks whether the note would show if its page did, so the check does not depend
    // on the page in front.
    EXPECT_TRUE(f.lbl_druckerda->isVisibleTo(f.tab_darstellungen->widget(1)));
}

TEST_F(Bezeichnungen, StandardOfTheScreenPageAlsoResetsTheSharedMembers)
{
    frmDarstellungen& f = Mit(true);
    Einstellungen& e = k.core.einstellungen;
    e.punsigscr[1] = 1;
    e.pubfon = "Times";
    e.stanplt = 5;
    e.pubsizplo = 9;
    // Radii, font and the shared offsets return to their presets. The plot height 9 survives until
    // the plot page's own button is pressed.
    Klicke(f.cmd_standard_bezpun_screen);
    EXPECT_EQ(e.punsigscr[1], 60.0F);
    EXPECT_EQ(e.pubfon, "Arial");
    EXPECT_EQ(e.stanplt, 60);
    EXPECT_EQ(e.pubsizplo, 9.0F) << "the plot size is the plot page's";
    EXPECT_EQ(e.pubfon_alt, "Arial");
    Klicke(f.cmd_standard_bezpun_plott);
    EXPECT_EQ(e.pubsizplo, 2.5F);
}
