// The line-width picker driven by its controls: the rows it draws, the framed row, OK and
// Abbrechen, the switch for choice 0 and its placement over the main window.
#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

constexpr std::int32_t kBlau = 65536 * 255;

struct Picker : Dialogtest {
    std::array<platform::Aufzeichner, 7> rec;
    frmStrichst& p()
    {
        frmStrichst& f = reg.Hole<frmStrichst>();
        for (int i = 0; i < 7; ++i)
            f.pic_strichst(i).Mitschneiden(&rec[static_cast<std::size_t>(i)]);
        return f;
    }
    // Opens the picker modally with `breite` handed in and runs `schritte` inside it.
    void Oeffne_mit(std::int32_t breite, std::int32_t null_erlaubt, std::function<void(frmStrichst&)> schritte)
    {
        strichwahl.Strichstaerke_Auswahl = breite;
        strichwahl.Strichstaerke_Null_erlaubt = null_erlaubt;
        frmStrichst& f = p();
        for (auto& r : rec)
            r.leeren();
        Im_Strichdialog(std::move(schritte));
        f.Show(true, haupt);
        EXPECT_FALSE(f.isVisible());
    }
    // The rows framed in blue at the last drawing.
    std::vector<int> Gerahmt() const
    {
        std::vector<int> zeilen;
        for (int i = 0; i < 7; ++i) {
            int rahmen = 0;
            for (const auto& e : rec[static_cast<std::size_t>(i)].eintraege()) {
                if (e.art == platform::Grundart::Rechteck && e.stift.farbe == kBlau && e.stift.breite == 4 &&
                    e.fuellung.stil == platform::vbFSTransparent)
                    ++rahmen;
            }
            if (rahmen > 0)
                zeilen.push_back(i);
        }
        return zeilen;
    }
};

} // namespace

TEST_F(Picker, RowsShowTheSevenChoicesAndOkReturnsTheFramedWidth)
{
    Oeffne_mit(3, 1, [](frmStrichst& f) { f.cmd_ok->Druecken(); });
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 3);
    EXPECT_EQ(Gerahmt(), std::vector<int>{3});
    frmStrichst& f = p();
    EXPECT_EQ(f.lbl_strichst(0).Caption(), "(nicht dargestellt)");
    EXPECT_TRUE(rec[0].nur(platform::Grundart::Linie).empty()) << "choice 0 has no line";
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(f.lbl_strichst(i).Caption(), QStringLiteral("%1 p").arg(i));
        const auto linien = rec[static_cast<std::size_t>(i)].nur(platform::Grundart::Linie);
        ASSERT_EQ(linien.size(), 1u) << i;
        EXPECT_EQ(linien[0].stift.breite, i);
        EXPECT_EQ(linien[0].stift.farbe, 0);
        // 375 twips from the left edge at 15 twips per pixel, across the middle of the row.
        EXPECT_DOUBLE_EQ(linien[0].geraet[0].x(), 25.0);
        EXPECT_DOUBLE_EQ(linien[0].geraet[1].x(), f.pic_strichst(i).width());
        EXPECT_DOUBLE_EQ(linien[0].geraet[0].y(), f.pic_strichst(i).height() / 2.0);
        // The row's background away from its line and frame.
        const QImage& bild = f.pic_strichst(i).Bild();
        EXPECT_EQ(platform::QRgb_zu_Farbe(bild.pixel(10, 8)), kHintergrund);
    }
}

TEST_F(Picker, ClickFramesTheRowAndAbbrechenKeepsTheCallersWidth)
{
    Oeffne_mit(2, 1, [this](frmStrichst& f) {
        for (auto& r : rec)
            r.leeren();
        EXPECT_TRUE(f.lbl_strichst(5).Klicke());
        f.cmd_abbrechen->Druecken();
    });
    EXPECT_EQ(Gerahmt(), std::vector<int>{5});
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 2);
    Oeffne_mit(2, 1, [](frmStrichst& f) { f.cmd_ok->Druecken(); });
    EXPECT_EQ(Gerahmt(), std::vector<int>{2}) << "the next opening frames the caller's width again";
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 2);
}

TEST_F(Picker, ChoiceZeroOnlyWhereTheCallerAllowsIt)
{
    Oeffne_mit(4, 0, [](frmStrichst& f) {
        EXPECT_FALSE(f.lbl_strichst(0).isEnabled());
        EXPECT_FALSE(f.lbl_strichst(0).Klicke()) << "a greyed row raises no click";
        f.cmd_ok->Druecken();
    });
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 4);
    Oeffne_mit(4, 1, [](frmStrichst& f) {
        EXPECT_TRUE(f.lbl_strichst(0).isEnabled());
        EXPECT_TRUE(f.lbl_strichst(0).Klicke());
        f.cmd_ok->Druecken();
    });
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 0);
    // Any other value leaves the choice as the last caller set it.
    Oeffne_mit(1, 7, [](frmStrichst& f) {
        EXPECT_TRUE(f.lbl_strichst(0).isEnabled());
        f.cmd_ok->Druecken();
    });
}

TEST_F(Picker, WidthOutsideTheChoicesFramesNothingAndOkReturnsTheLastFramedRow)
{
    Oeffne_mit(9, 0, [](frmStrichst& f) { f.cmd_ok->Druecken(); });
    EXPECT_TRUE(Gerahmt().empty());
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 0) << "the picker was just loaded";
    Oeffne_mit(5, 0, [](frmStrichst& f) { f.cmd_ok->Druecken(); });
    Oeffne_mit(-1, 0, [](frmStrichst& f) { f.cmd_ok->Druecken(); });
    EXPECT_TRUE(Gerahmt().empty());
    EXPECT_EQ(strichwahl.Strichstaerke_Auswahl, 5) << "the row framed by the previous opening";
}

TEST_F(Picker, PlacedByTheMainWindowsInnerSizeAlone)
{
    frmStrichst& f = p();
    const int breite = static_cast<int>(forms::Twips(f.frameGeometry().width()));
    const int hoehe = static_cast<int>(forms::Twips(f.frameGeometry().height()));
    // The inner measures of the main window, without its position.
    EXPECT_NEAR(f.Left(), (11880 - breite) / 2.0, 15);
    EXPECT_NEAR(f.Top(), (8400 - hoehe) / 2.0, 15);
    EXPECT_EQ(f.ScaleWidth(), 2670);
}
