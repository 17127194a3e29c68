// The vector pages: the samples that draw the largest vectors and the error ellipse at the
// map's scale, the item selection by mouse and keys, colour and width of an item, the
// vector scales, the plan scale and the line-width exaggeration.
#include <cmath>

#include "darstellungen_testaufbau.h"

using namespace testaufbau;

namespace {

constexpr std::int32_t kAP = 0 + 256 * 128 + 65536 * 255;   // RGB(0,128,255)
constexpr std::int32_t kNP = 255;                           // RGB(255,0,0)

// Fixture for the vector pages. Lengths are expected in twips, and n comes to 500 twips per cm
// with the values the dialog opens with, so a maximum of 3 cm ends at 1500.
struct Vektoren : Dialogtest {
    platform::Aufzeichner rec;
    // Twips of 1 cm of vector value: 0.5 / (1/1000) / 100 / 0.01 world metres per twip.
    const double n = 0.5 * 1000 / 100 / 0.01;
    frmDarstellungen& f = Oeffne();
    // The plan scale and the exaggeration are shown beside the vector pages only.
    Vektoren() { f.tab_darstellungen->setCurrentIndex(4); }
    // art 1 to 3 are the pictures of the position page, 4 to 6 those of the height page. The
    // values are in cm. Nothing is redrawn here; the caller draws or clicks afterwards.
    void Setze_Maxima(int art, double ap, double np)
    {
        k.core.netz.maxima.Maximum_AP_Wert[art] = ap;
        k.core.netz.maxima.Maximum_NP_Wert[art] = np;
    }
    std::vector<platform::Eintrag> Linien() const { return rec.nur(platform::Grundart::Linie); }
};

} // namespace

// The longer vector goes down first so that the shorter one on top of it stays visible; both start
// at the left edge on the centre line. The fixed order of the five lines lets the checks address
// them by index.
TEST_F(Vektoren, SampleDrawsBothMaximaAtTheMapsLengthShorterOnTop)
{
    Setze_Maxima(1, 3, 5);
    f.picVektorLage(1).Mitschneiden(&rec);
    f.Zeichne_Muster_Vektor_Lage(1);
    const auto l = Linien();
    ASSERT_EQ(l.size(), 5u);
    // NP vector first (the longer), AP over it, the 1 cm tick, the AP and the NP marks.
    EXPECT_EQ(l[0].stift.farbe, kNP);
    EXPECT_EQ(l[0].stift.breite, 2);
    // 5 cm end at 2500 twips and the 3 cm below at 1500.
    EXPECT_NEAR(l[0].benutzer[1].x(), 5 * n, 1e-3);
    EXPECT_EQ(l[1].stift.farbe, kAP);
    EXPECT_EQ(l[1].stift.breite, 3);
    EXPECT_NEAR(l[1].benutzer[1].x(), 3 * n, 1e-3);
    const double H = f.picVektorLage(1).ScaleHeight();
    EXPECT_DOUBLE_EQ(l[0].benutzer[0].y(), H / 2);
    // The tick and the two marks are thin black lines over the full height of the strip, whatever
    // the pens of the vectors.
    for (std::size_t i : {2u, 3u, 4u}) {
        EXPECT_EQ(l[i].stift.farbe, 0);
        EXPECT_EQ(l[i].stift.breite, 1);
        EXPECT_DOUBLE_EQ(l[i].benutzer[0].y(), 0);
        EXPECT_DOUBLE_EQ(l[i].benutzer[1].y(), H);
    }
    EXPECT_NEAR(l[2].benutzer[0].x(), n, 1e-3);
    EXPECT_NEAR(l[3].benutzer[0].x(), 3 * n, 1e-3);
    EXPECT_NEAR(l[4].benutzer[0].x(), 5 * n, 1e-3);
    EXPECT_EQ(f.lblEinheitLage(1).text(), "1 cm");
    EXPECT_EQ(f.txtMaxwertLage(1).Text(), "max. AP: 3.0 cm");
    EXPECT_EQ(f.txtMaxwertLage(2).Text(), "max. NP: 5.0 cm");
    // Each box is centred over the end of its vector.
    const QWidget& P = f.picVektorLage(1);
    // Boxes are numbered in pairs: picture p has its AP text in box 2p - 1 and its NP text in box
    // 2p.
    const auto& box = f.txtMaxwertLage(2);
    // Widget positions are pixels, hence the factor 15 to twips. The tolerance of 15 is one pixel,
    // as the box can only sit on whole pixels.
    EXPECT_NEAR((box.x() + box.width() / 2.0 - P.x()) * 15, 5 * n, 15);

    // The AP vector longer: drawn first.
    rec.leeren();
    Setze_Maxima(2, 4, 1);
    f.picVektorLage(2).Mitschneiden(&rec);
    f.Zeichne_Muster_Vektor_Lage(2);
    EXPECT_EQ(Linien()[0].stift.farbe, kAP);
    EXPECT_EQ(Linien()[1].stift.farbe, kNP);
}

// The candidates are 1 m, 1 dm, 1 cm and 1 mm, tried against the width of the strip. A smaller
// Weltfaktor magnifies the vectors, so the unit has to shrink with it.
TEST_F(Vektoren, TheUnitIsTheLargestThatFitsTheStrip)
{
    struct Fall {
        double Weltfaktor;   // n = 5 / Weltfaktor twips per cm
        const char* einheit;
        double tick;         // twips; 0: no tick
    };
    // A marker text that the first case must overwrite.
    f.lblEinheitLage(1).setText("vorher");
    f.picVektorLage(1).Mitschneiden(&rec);
    // With 0.05, n is 100 twips per cm: 1 m would need 10000 twips and does not fit, 1 dm needs
    // 1000 and does. With 0.0005, n is 10000, so 1 mm takes 1000. In the last case even 1 mm needs
    // 100000 twips, so no tick is drawn. The order matters: "1 mm" there is what the fourth case
    // left in the label.
    for (const Fall& c : {Fall{1, "1 m", 500}, Fall{0.05, "1 dm", 1000}, Fall{0.01, "1 cm", 500},
                          Fall{0.0005, "1 mm", 1000}, Fall{0.000005, "1 mm", 0}}) {
        k.core.ansicht.Weltfaktor = c.Weltfaktor;
        rec.leeren();
        f.Zeichne_Muster_Vektor_Lage(1);
        EXPECT_EQ(f.lblEinheitLage(1).text(), c.einheit) << c.Weltfaktor;
        // Both maxima are 0: the vectors and marks lie at x = 0; the tick is the only other line.
        int ticks = 0;
        // Lines at x = 0 are skipped, which leaves the tick to be counted.
        for (const auto& l : Linien())
            if (l.benutzer[0].x() > 1) {
                ++ticks;
                EXPECT_NEAR(l.benutzer[0].x(), c.tick, 1e-3) << c.Weltfaktor;
            }
        EXPECT_EQ(ticks, c.tick > 0 ? 1 : 0) << c.Weltfaktor;
    }
    // No unit fits: the label keeps the caption of the previous call and sits at the right edge.
    const QWidget& P = f.picVektorLage(1);
    const QWidget& U = f.lblEinheitLage(1);
    EXPECT_EQ(U.x() + U.width(), P.x() + P.width());
}

// Two separate remarks meet in one text: ">" says that the vector runs past the strip, 12 * 500 =
// 6000 twips, and "(nicht dargestellt)" that its pen width is 0.
TEST_F(Vektoren, VectorBeyondTheStripAndPenWidthZero)
{
    Setze_Maxima(1, 12, 2);
    k.core.einstellungen.vektAdrw[1] = 0;
    f.picVektorLage(1).Mitschneiden(&rec);
    f.Zeichne_Muster_Vektor_Lage(1);
    EXPECT_EQ(f.txtMaxwertLage(1).Text(), "max. AP: 12.0 cm > (nicht dargestellt)");
    for (const auto& l : Linien())
        EXPECT_NE(l.stift.farbe, kAP) << "a width below 1 is not drawn";
    // Only the AP vector itself is dropped; its mark is still drawn.
    EXPECT_EQ(Linien().size(), 4u) << "NP vector, tick and both marks";
    const QWidget& P = f.picVektorLage(1);
    const auto& box = f.txtMaxwertLage(1);
    EXPECT_EQ(box.x() + box.width(), P.x() + P.width()) << "pushed left to the strip's right edge";
}

// The sign matters for the text alone. Length and drawing order use the absolute value, so -3.2 cm
// is drawn to the right as 1600 twips.
TEST_F(Vektoren, HeightMaximaCountByMagnitudeAndShowTheirSign)
{
    Setze_Maxima(4, -3.2, 2);
    f.picVektorHoehe(1).Mitschneiden(&rec);
    f.Zeichne_Muster_Vektor_Hoehe(1);
    const auto l = Linien();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0].stift.farbe, kAP) << "|-3.2| > 2: the AP vector is the longer";
    EXPECT_NEAR(l[0].benutzer[1].x(), 3.2 * n, 1e-2);
    EXPECT_EQ(f.txtMaxwertHoehe(1).Text(), "max. AP: -3.2 cm");
    EXPECT_EQ(f.txtMaxwertHoehe(2).Text(), "max. NP: 2.0 cm");
}

// The ellipse is built from straight chords, 50 steps over half a turn with an upper and a lower
// chord each, which makes 100 lines. Only the horizontal semi-axis is to scale.
TEST_F(Vektoren, ErrorEllipseOfTheLargestNpSemiAxis)
{
    Setze_Maxima(3, 0, 2);
    // A colour no other line of the picture uses, so the chords can be picked out from the tick
    // and the mark.
    k.core.einstellungen.vektNrgb[3] = 4242;
    k.core.einstellungen.vektNdrw[3] = 2;
    f.picVektorLage(3).Mitschneiden(&rec);
    f.Zeichne_Muster_Fehlerellipse(3);
    std::vector<platform::Eintrag> ellipse;
    for (const auto& l : Linien())
        if (l.stift.farbe == 4242)
            ellipse.push_back(l);
    ASSERT_EQ(ellipse.size(), 100u);
    const double y0 = f.picVektorLage(3).ScaleHeight() / 2;
    const double a = 2 * n;
    // The vertical semi-axis is not taken from the data: it is 80 percent of half the height, so
    // the ellipse fits the strip at any value.
    const double b = y0 * 0.8;
    EXPECT_NEAR(ellipse[0].benutzer[0].x(), a, 1e-3);
    EXPECT_DOUBLE_EQ(ellipse[0].benutzer[0].y(), y0);
    // Chord j ends at (a cos t, b sin t) above and below the centre line, t = j pi / 50.
    for (int j : {1, 25, 50}) {
        // Step 25 is t = pi / 2, the top and bottom of the ellipse at x = 0, recorded at indices
        // 48 and 49. Step 50 closes it at x = -a on the centre line. Since y grows downwards, the
        // upper chord subtracts the sine.
        const double t = j * M_PI / 50;
        const auto& oben = ellipse[static_cast<std::size_t>(2 * (j - 1))];
        const auto& unten = ellipse[static_cast<std::size_t>(2 * (j - 1) + 1)];
        EXPECT_NEAR(oben.benutzer[1].x(), a * std::cos(t), 1e-3) << j;
        EXPECT_NEAR(oben.benutzer[1].y(), y0 - b * std::sin(t), 1e-3) << j;
        EXPECT_NEAR(unten.benutzer[1].y(), y0 + b * std::sin(t), 1e-3) << j;
    }
    EXPECT_EQ(f.txtMaxwertLage(6).Text(), "max. a: 2.0 cm");
    // Picture 3 has no AP item, so the first box of its pair stays hidden and its text goes into
    // box 6.
    EXPECT_FALSE(f.txtMaxwertLage(5).isVisible());

    rec.leeren();
    // Width 0 suppresses the chords, but the text must still give the value and say that it is not
    // drawn.
    k.core.einstellungen.vektNdrw[3] = 0;
    f.Zeichne_Muster_Fehlerellipse(3);
    for (const auto& l : Linien())
        EXPECT_NE(l.stift.farbe, 4242);
    EXPECT_EQ(f.txtMaxwertLage(6).Text(), "max. a: 2.0 cm (nicht dargestellt)");
}

// A click left of the end of the shorter vector selects the shorter one, which lies on top there;
// from that end onwards it selects the longer, even past the tip of both.
TEST_F(Vektoren, ClickSelectsTheVectorUnderIt)
{
    struct Fall {
        bool hoehe;
        int bild;
        double ap, np, X;
        int element;
    };
    // f = 500 twips per cm.
    for (const Fall& c : {Fall{false, 1, 3, 5, 1499, 1}, Fall{false, 1, 3, 5, 1500, 2}, Fall{false, 1, 3, 5, 4000, 2},
                          Fall{false, 2, 5, 3, 1400, 4}, Fall{false, 2, 5, 3, 1600, 3}, Fall{false, 1, 4, 4, 1999, 1},
                          Fall{false, 1, 4, 4, 2000, 2}, Fall{false, 3, 0, 2, 10, 6}, Fall{true, 1, -3, 2, 999, 2},
                          Fall{true, 1, -3, 2, 1001, 1}, Fall{true, 3, 0, -1, 100, 6}}) {
        const int art = c.bild + (c.hoehe ? 3 : 0);
        Setze_Maxima(art, c.ap, c.np);
        Klicke((c.hoehe ? f.picVektorHoehe : f.picVektorLage)(c.bild), c.X, 5);
        // The two pages keep separate selections.
        const int gewaehlt = c.hoehe ? auswahl.Auswahl_Vektor_Hoehe : auswahl.Auswahl_Vektor_Lage;
        EXPECT_EQ(gewaehlt, c.element) << c.bild << " " << c.ap << " " << c.np << " " << c.X;
        auto& boxen = c.hoehe ? f.txtMaxwertHoehe : f.txtMaxwertLage;
        // Bold type marks the selected item, so the other five boxes must have lost it.
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(boxen(i).FontBold(), i == c.element) << i;
    }
    EXPECT_EQ(f.lbl_Fuer_vekt_hoehe->text(), QString::fromUtf8("für mittlere Höhenfehler"));
}

// The ring is 1, 2, 3, 4, 6 for Right and Down and the reverse for Left and Up. Item 5 is left out
// because its box is not shown.
TEST_F(Vektoren, ArrowKeysWalkTheItemsInARingWithoutFive)
{
    struct Fall {
        int von;
        const char* taste;
        int nach;
    };
    for (const Fall& c : {Fall{1, "Right", 2}, Fall{3, "Down", 4}, Fall{4, "Right", 6}, Fall{6, "Right", 1},
                          Fall{1, "Left", 6}, Fall{6, "Up", 4}, Fall{2, "Left", 1}, Fall{4, "Up", 3}}) {
        // The step starts from the box that gets the key, not from the current selection: after
        // the first case item 2 is selected, yet Down in box 3 leads to 4.
        Tasten(&f.txtMaxwertLage(c.von), {c.taste});
        EXPECT_EQ(auswahl.Auswahl_Vektor_Lage, c.nach) << c.von << " " << c.taste;
    }
    // The last case left item 3 selected, and a key in box 2 must not move it.
    Tasten(&f.txtMaxwertLage(2), {"a"});
    EXPECT_EQ(auswahl.Auswahl_Vektor_Lage, 3) << "other keys do nothing";
    EXPECT_TRUE(f.txtMaxwertLage(3).FontBold());
    EXPECT_EQ(f.lbl_Fuer_vekt_lage->text(), QString::fromUtf8("für Lagerestklaffungen Anschlusspunkte"));
}

// An item number splits into picture and kind: even numbers are NP, odd ones AP. Item 4 of the
// position page is therefore entry 2 of the NP settings, and the AP colour of the same picture
// must stay as it was.
TEST_F(Vektoren, ColourAndWidthActOnTheSelectedItem)
{
    Klicke(f.txtMaxwertLage(4));
    rueckfragen.erwarte(Farbwahl(777));
    Klicke(f.cmd_vekt_farbe_lage);
    EXPECT_EQ(k.core.einstellungen.vektNrgb[2], 777);
    EXPECT_EQ(k.core.einstellungen.vektArgb[2], kAP);

    // Item 3 of the height page is the AP vector of its second picture, and the height page is
    // offset by 3, so the width lands in entry 5.
    Klicke(f.txtMaxwertHoehe(3));
    Im_Strichdialog([](frmStrichst& p) {
        EXPECT_EQ(p.Caption(), QString::fromUtf8("Strichstärke"));
        EXPECT_TRUE(p.lbl_strichst(0).isEnabled()) << "the vectors may be left out";
        p.lbl_strichst(0).Klicke();
        p.cmd_ok->Druecken();
    });
    Klicke(f.cmd_vekt_strich_hoehe);
    EXPECT_EQ(k.core.einstellungen.vektAdrw[5], 0);
    EXPECT_EQ(f.txtMaxwertHoehe(3).Text(), "max. AP: 0.0 cm (nicht dargestellt)");

    // Abbrechen in the picker leaves the width; the samples are redrawn all the same.
    f.picVektorHoehe(2).Mitschneiden(&rec);
    Im_Strichdialog([](frmStrichst& p) {
        p.lbl_strichst(6).Klicke();
        p.cmd_abbrechen->Druecken();
    });
    Klicke(f.cmd_vekt_strich_hoehe);
    EXPECT_EQ(k.core.einstellungen.vektAdrw[5], 0);
    EXPECT_FALSE(Linien().empty());
}

// The box holds the divisor and the setting its reciprocal. Index 4 belongs to the first height
// box, because the height pictures follow the three of the position page.
TEST_F(Vektoren, VectorScalesFromTheListAndTyped)
{
    // The list counts from 0. Choosing "5" stores 1 / 5 = 0.2.
    f.cbo_vekt_mass_lage(2).Waehle(5);   // "5"
    EXPECT_DOUBLE_EQ(k.core.einstellungen.Vektormassstab[2], 0.2);
    Eingabe(&f.cbo_vekt_mass_hoehe(1), "1,0");
    EXPECT_EQ(f.cbo_vekt_mass_hoehe(1).Text(), "1");
    EXPECT_DOUBLE_EQ(k.core.einstellungen.Vektormassstab[4], 1.0);
    // The number is rounded to one decimal before the reciprocal is taken, so 7.45 is stored as 1
    // / 7.5 and agrees with what the box shows.
    Eingabe(&f.cbo_vekt_mass_hoehe(1), "7,45");
    EXPECT_EQ(f.cbo_vekt_mass_hoehe(1).Text(), "7.5");
    EXPECT_DOUBLE_EQ(k.core.einstellungen.Vektormassstab[4], 1 / 7.5);

    f.picVektorLage(1).Mitschneiden(&rec);
    // Zero has no reciprocal and a word yields no number, so both bring the message and the stored
    // factor 0.5 stays.
    for (const char* falsch : {"0", "Wort"}) {
        rec.leeren();
        rueckfragen.erwarte(Meldung(QString::fromUtf8("Maßstabsvorgabe"),
                                    QString::fromUtf8("Bitte übeprüfen Sie den angegebenen Vektormaßstab")));
        Eingabe(&f.cbo_vekt_mass_lage(1), falsch);
        EXPECT_DOUBLE_EQ(k.core.einstellungen.Vektormassstab[1], 0.5);
        EXPECT_EQ(f.cbo_vekt_mass_lage(1).Text(), "0.") << "the number pattern keeps its point";
        EXPECT_FALSE(Linien().empty()) << "the page is redrawn all the same";
    }
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
}

// The plan scale is entered as a scale number and kept as its reciprocal, with the box grouping
// the thousands by a blank. A refused number leaves the stored factor as it was and remains in the
// box.
TEST_F(Vektoren, PlanScaleAndExaggerationAreCheckedWhenEntered)
{
    Eingabe(f.cbo_grundriss_mass, "25000");
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), "25 000");
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 25000);
    const auto falscher_massstab = Meldung(QString::fromUtf8("Maßstabsvorgabe"),
                                           QString::fromUtf8("Bitte überprüfen Sie die angegebene Grundriss-Maßstabszahl"));
    rueckfragen.erwarte(falscher_massstab);
    Eingabe(f.cbo_grundriss_mass, "-500");
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 25000);
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), "-500");
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());

    // Leaving the box checks it again, so the user is told once more.
    rueckfragen.erwarte(falscher_massstab);
    // The exaggeration is a whole number, so 2.6 becomes 3 both in the box and in the setting.
    Eingabe(f.cbo_ueberhoehung, "2,6");
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "3");
    EXPECT_EQ(k.core.einstellungen.faktorStrich, 3);
    // 150 is above the range. 0.4 rounds to 0 and falls below it. Each is reported and the factor
    // 3 is kept.
    for (const char* falsch : {"150", "0,4"}) {
        rueckfragen.erwarte(Meldung(QString::fromUtf8("Überhöhungsfaktor"),
                                    QString::fromUtf8("Bitte übeprüfen Sie die angegebene Strichstärkenüberhöhung")));
        Eingabe(f.cbo_ueberhoehung, falsch);
        EXPECT_EQ(k.core.einstellungen.faktorStrich, 3) << falsch;
    }
    // The box shows the rounded entry that was refused, not the factor 3 still in force.
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "0");
    // The tenth entry of the list stands for 10.
    f.cbo_ueberhoehung->Waehle(9);
    EXPECT_EQ(k.core.einstellungen.faktorStrich, 10);
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
}

// Both pages share one set of arrays, so entries 1 to 3 must survive a reset of the height page,
// which owns 4 to 6. The exaggeration is common to the pages and goes back to 1.
TEST_F(Vektoren, StandardResetsOnlyItsOwnPage)
{
    Einstellungen& e = k.core.einstellungen;
    e.Vektormassstab[2] = 0.1;
    e.Vektormassstab[5] = 0.1;
    e.vektNdrw[6] = 6;
    e.vektArgb[4] = 1;
    e.faktorStrich = 9;
    // The plan scale is not reset. The wrong text in its box is replaced by the stored scale, 1 /
    // 5000 shown as "5 000".
    k.core.netz.plotblock.Grundrissfaktor = 1.0 / 5000;
    f.cbo_grundriss_mass->setTextWert("falsch");
    Klicke(f.cmd_standard_vekt_hoehe);
    EXPECT_EQ(e.Vektormassstab[5], 0.5);
    EXPECT_EQ(e.vektNdrw[6], 3);
    EXPECT_EQ(e.vektArgb[4], kAP);
    EXPECT_EQ(e.Vektormassstab[2], 0.1) << "the position page is left alone";
    EXPECT_EQ(e.faktorStrich, 1);
    EXPECT_EQ(f.cbo_ueberhoehung->Text(), "1");
    EXPECT_DOUBLE_EQ(k.core.netz.plotblock.Grundrissfaktor, 1.0 / 5000);
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), "5 000");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(f.cbo_vekt_mass_hoehe(i).Text(), "2");
    // The second copy of the vector scale has to follow the reset as well.
    EXPECT_EQ(e.Vektormassstab_alt[5], 0.5);
}

// Lengths are divided by Weltfaktor and scales are turned into reciprocals, so zeros and overflows
// could reach the coordinates as infinity or NaN.
TEST_F(Vektoren, ExtremeValuesNeverBreakTheSamples)
{
    // No map shown yet (Weltfaktor 0), a huge maximum and numbers beyond the double range.
    rueckfragen.erwarteMsgBox(QString::fromUtf8("Maßstabsvorgabe"), std::nullopt, std::nullopt, platform::vbOK, true);
    k.core.ansicht.Weltfaktor = 0;
    Setze_Maxima(1, 1e300, -5);
    Setze_Maxima(4, -1e300, 0);
    // 1e400 is above the range of a double. 1e-400 is below the smallest positive one and would
    // become 0, whose reciprocal is infinite.
    Eingabe(f.cbo_grundriss_mass, "1e400");
    Eingabe(&f.cbo_vekt_mass_lage(1), "1e-400");
    Eingabe(&f.cbo_vekt_mass_hoehe(1), "1e400");
    f.picVektorLage(1).Mitschneiden(&rec);
    f.Zeichne_Muster_Vektor_Lage(1);
    f.Zeichne_Muster_Vektor_Hoehe(1);
    f.Zeichne_Muster_Fehlerellipse(3);
    // Clicks compare the position with the vector lengths, so they have to cope with the same
    // values.
    Klicke(f.picVektorLage(1), 100, 1);
    Klicke(f.picVektorHoehe(1), 100, 1);
    EXPECT_TRUE(f.txtMaxwertLage(1).Text().endsWith(" cm >"));
    // Checked on all recorded entries, not just lines. isfinite rejects both infinity and NaN.
    for (const auto& l : rec.eintraege())
        for (const auto& p : l.benutzer)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}
