// Label dragging and the information box: the reference point and the box text computed
// from the model (against closed forms), and the drag handlers of the main window on labels
// placed by the test, with their undo.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "kalmor/mainwindow/beschriftung.h"
#include "kalmor/punkte.h"
#include "testprogramm.h"

using namespace testprogramm;

namespace {

Punkt Zeile(double R, double H, int lage, int hoehe, double w1, double w2, double w3, const char* L = "", int epoche = 0)
{
    Punkt p;
    p.Punkt_R = R;
    p.Punkt_H = H;
    p.Punkt_Lagezustand = lage;
    p.Punkt_Hoehenzustand = hoehe;
    p.Punkt_Wert1 = w1;
    p.Punkt_Wert2 = w2;
    p.Punkt_Wert3 = w3;
    p.Punkt_Bezeichnung = L;
    p.Punkt_Epoche = epoche;
    return p;
}

struct Modell : ::testing::Test {
    Testprogramm t;
    Core& core() { return t.core(); }
    void SetUp() override
    {
        core().netz.plotblock.Grundrissfaktor = 1.0 / 1000;   // 1 : 1000
        core().einstellungen.Vektormassstab[1] = 0.5;
        core().einstellungen.Vektormassstab[4] = 0.25;
    }
};

TEST_F(Modell, ReferencePointIsTheVectorTipTheBarTopOrThePoint)
{
    auto& P = core().teil.punkte;
    P.anfuegen(Zeile(1000, 2000, 1, 0, 10, -4, 0));      // change: f1 = 0.5 * 1000 / 100 = 5 m per cm
    P.anfuegen(Zeile(1000, 2000, 0, -4, 0, 0, 2, "", 3)); // height change: 3 mm right at 1:1000 = 3 m, f4 = 2.5
    P.anfuegen(Zeile(1000, 2000, 2, 0, 10, 10, 0));       // residual: the point itself
    const struct {
        std::size_t i;
        double R, H;
    } faelle[] = {{1, 1000 + 50, 2000 - 20}, {2, 1000 + 3, 2000 + 5}, {3, 1000, 2000}};
    for (const auto& f : faelle) {
        const Weltpunkt A = Beschriftungsbezug(core(), f.i);
        EXPECT_NEAR(A.R, f.R, 1e-9) << f.i;
        EXPECT_NEAR(A.H, f.H, 1e-9) << f.i;
    }
}

TEST_F(Modell, InformationTextsByResultKind)
{
    auto& P = core().teil.punkte;
    P.anfuegen(Zeile(0, 0, 1, 0, 3, 4, 0, "1"));                 // 1 change, epoch 0
    P.anfuegen(Zeile(0, 0, -1, 0, 6, 8, 0, "2", 2));             // 2 its next epoch: differences 3, 4
    P.anfuegen(Zeile(0, 0, 0, 4, 0, 0, -1.25, ""));              // 3 height change without epoch text
    P.anfuegen(Zeile(0, 0, 0, 0, 0, 0, 0, "4711"));              // 4 no result
    P.anfuegen(Zeile(0, 0, 0, 0, 0, 0, 0, ""));                  // 5 nothing at all
    P.anfuegen(Zeile(0, 0, -2, 5, 3, 4, 1, "12"));               // 6 residuals with height
    P.anfuegen(Zeile(0, 0, -3, 0, 2, 1, 50, "13"));              // 7 ellipse
    P.anfuegen(Zeile(0, 0, 0, -5, 0, 0, 0.04, "14"));            // 8 height residual
    P.anfuegen(Zeile(0, 0, 0, -6, 0, 0, 0.3, "15"));             // 9 height error
    const struct {
        std::size_t i;
        const char* text;
    } faelle[] = {
        {1, "Epoche: 1\r\nAnschlusspunkt\r\nDy =          3.0 cm\r\nDx =          4.0 cm\r\nDs =          5.0 cm"},
        {2, "Epoche: 2\r\nNeupunkt\r\nDy =          3.0 cm\r\nDx =          4.0 cm\r\nDs =          5.0 cm"},
        {3, "Anschlusspunkt\r\nDH\xF6he =      -1.3 cm"},
        {4, "PBZ: 4711"},
        {5, ""},
        {6, "PBZ: 12\r\nUmformungspunkt\r\nRy =          3.0 cm\r\nRx =          4.0 cm\r\nRs =          5.0 cm\r\nRH\xF6he =       1.0 cm"},
        {7, "PBZ: 13\r\na =       2.0 cm\r\nb =       1.0 cm\r\nt =      50.0 gon"},
        {8, "PBZ: 14\r\nUmformungspunkt\r\nRH\xF6he =       0.0 cm"},
        {9, "PBZ: 15\r\nmH\xF6he =       0.3 cm"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bilde_Punktinfo(core(), f.i).text, std::string(f.text)) << "row " << f.i;
}

TEST_F(Modell, FirstRowOfALaterEpochHasNoRowBeforeIt)
{
    // A change row 1 with an epoch number: there is no row 0 to subtract.
    core().teil.punkte.anfuegen(Zeile(0, 0, 1, 0, 3, 4, 0, "", 2));
    EXPECT_EQ(Bilde_Punktinfo(core(), 1).text,
              "Anschlusspunkt\r\nDy =          3.0 cm\r\nDx =          4.0 cm\r\nDs =          5.0 cm");
}

// --- the handlers on labels placed by the test -------------------------------------------

struct Ziehen : ::testing::Test {
    Testprogramm t;
    frmBrisko* h = nullptr;
    Core& core() { return t.core(); }
    void SetUp() override
    {
        h = &t.Starte();
        core().netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        core().programm.Datei_offen = 1;
        h->Setze_Ausschnitt(0, 0, 1000, 800, 0);
        // Labels stand relative to the window's origin; the point lies 100, 200 from it.
        R0 = core().ansicht.Ausschnitt_Rmin;
        H0 = core().ansicht.Ausschnitt_Hmin;
        core().teil.punkte.anfuegen(Zeile(R0 + 100, H0 + 200, 0, 0, 0, 0, 0, "4711"));
        auto& lbl = h->pic_brisko->lbl_pubez;
        lbl.Load(1);
        lbl(1).setCaption(QStringLiteral("4711"));
        lbl(1).Move(100 + 0.6 * lbl(1).Height(), 200);
        lbl(1).setVisible(true);
        lbl(1).setEnabled(true);
    }
    double w() { return core().ansicht.Weltfaktor; }
    double R0 = 0, H0 = 0;
};

TEST_F(Ziehen, PointLabelMovedToTheRightStoresItsOffsetAndUndoRestoresIt)
{
    auto l = h->pic_brisko->lbl_pubez(1);
    const double hl = l.Height(), links = l.Left(), oben = l.Top();
    ASSERT_GT(hl, 0);
    h->lbl_pubez_MouseDown(1, 1, 0, 30, 45);
    EXPECT_TRUE(h->Maus_gedrueckt);
    EXPECT_TRUE(h->pic_brisko->lbl_pubez(0).Visible()) << "the template is the drag frame";
    h->lbl_pubez_MouseMove(1, 1, 0, 330, 45);
    EXPECT_NEAR(h->pic_brisko->lbl_pubez(0).Left(), links + 300 * w(), 1e-6) << "the frame follows";
    EXPECT_NEAR(l.Left(), links, 1e-9) << "the label waits for the release";
    h->lbl_pubez_MouseUp(1, 1, 0, 330, 45);
    const Punkt& p = core().teil.punkte[1];
    EXPECT_NEAR(p.Punkt_Offset_Rechts, (links + 300 * w() - 100) / hl * 100, 1e-6);
    EXPECT_NEAR(p.Punkt_Offset_Hoch, (oben - 200) / hl * 100, 1e-6);
    EXPECT_NEAR(l.Left(), links + 300 * w(), 1e-3);
    EXPECT_FALSE(h->pic_brisko->lbl_pubez(0).Visible());
    EXPECT_FALSE(h->Maus_gedrueckt);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 1);
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), QStringLiteral("Rückgängig: Verschiebung Bezeichnung"));

    h->Undo();
    EXPECT_EQ(p.Punkt_Offset_Rechts, 0);
    EXPECT_EQ(p.Punkt_Offset_Hoch, 0);
    // Offset 0 is the standard place: stanplt 60 % to the right, stanptp 0 % up.
    EXPECT_NEAR(l.Left(), 100 + 0.6 * hl, 1e-3);
    EXPECT_NEAR(l.Top(), 200, 1e-3);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
}

TEST_F(Ziehen, TheDragFrameIsDrawnWhereTheMouseTakesIt)
{
    // What the user sees: before the press the drawing area shows the label only; during the
    // drag an empty framed rectangle of the label's size stands 300 twips (20 pixels) to its
    // right, and nothing else has changed; after the release the frame is gone.
    auto* pic = h->pic_brisko;
    const QImage vorher = pic->Schnappschuss();
    h->lbl_pubez_MouseDown(1, 1, 0, 30, 45);
    h->lbl_pubez_MouseMove(1, 1, 0, 330, 45);
    const QImage waehrend = pic->Schnappschuss();
    const forms::Labelzeile& label = pic->lbl_pubez.Zeile(1);
    const forms::Labelzeile& rahmen = pic->lbl_pubez.Zeile(0);
    ASSERT_NEAR(rahmen.x, label.x + 20, 0.5);
    ASSERT_NEAR(rahmen.y, label.y, 0.5);
    ASSERT_GT(rahmen.w, 4);
    const QRect r = QRectF(rahmen.x, rahmen.y, rahmen.w, rahmen.h).toAlignedRect();
    ASSERT_TRUE(QRect(QPoint(0, 0), waehrend.size()).contains(r));
    int rand_schwarz = 0, anders_aussen = 0;
    for (int y = 0; y < waehrend.height(); ++y)
        for (int x = 0; x < waehrend.width(); ++x) {
            const bool anders = waehrend.pixel(x, y) != vorher.pixel(x, y);
            if (!r.adjusted(-1, -1, 1, 1).contains(x, y))
                anders_aussen += anders;
            else if (!r.adjusted(2, 2, -2, -2).contains(x, y) && anders && waehrend.pixelColor(x, y) == Qt::black)
                ++rand_schwarz;
        }
    EXPECT_EQ(anders_aussen, 0) << "only the frame is new";
    EXPECT_GE(rand_schwarz, 2 * (r.width() - 4)) << "its edges are drawn in black";
    // Inside the frame, right of the label, the picture shows through (the frame is empty).
    const QPoint innen(r.right() - 3, r.center().y());
    EXPECT_EQ(waehrend.pixel(innen), vorher.pixel(innen));

    h->lbl_pubez_MouseUp(1, 1, 0, 330, 45);
    const QImage nachher = pic->Schnappschuss();
    int rahmenreste = 0;
    for (int x = r.left(); x < r.right(); ++x)
        rahmenreste += nachher.pixelColor(x, r.top()) == Qt::black && nachher.pixelColor(x, r.bottom() - 1) == Qt::black;
    EXPECT_LT(rahmenreste, r.width() / 2) << "the frame is hidden after the release";
}

TEST_F(Ziehen, BlankLabelsAndReleasesWithoutPressChangeNothing)
{
    h->lbl_pubez_MouseUp(1, 1, 0, 500, 500);   // no press before
    EXPECT_EQ(core().teil.punkte[1].Punkt_Offset_Rechts, 0);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
    h->pic_brisko->lbl_pubez(1).setCaption(QStringLiteral("    "));
    h->lbl_pubez_MouseDown(1, 1, 0, 10, 10);
    EXPECT_TRUE(h->Maus_gedrueckt);
    EXPECT_FALSE(h->pic_brisko->lbl_pubez(0).Visible());
    h->lbl_pubez_MouseUp(1, 1, 0, 400, 10);
    EXPECT_FALSE(h->Maus_gedrueckt);
    EXPECT_EQ(core().teil.punkte[1].Punkt_Offset_Rechts, 0);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
}

TEST_F(Ziehen, RightButtonShowsTheBoxWhichFlipsAtTheWindowEdges)
{
    auto box = h->pic_brisko->lbl_punubinf(1);
    h->lbl_pubez_MouseDown(1, 2, 0, 5, 5);
    EXPECT_TRUE(box.Visible());
    EXPECT_EQ(box.Caption(), QStringLiteral("PBZ: 4711"));
    EXPECT_NEAR(box.Left(), 100, 1e-3);
    EXPECT_NEAR(box.Top(), 200, 1e-3);
    h->lbl_pubez_MouseUp(1, 2, 0, 5, 5);
    // A point at the right and bottom edge: the box stands left of and above it.
    Punkt& p = core().teil.punkte[1];
    const double breite = core().ansicht.Ausschnitt_Rmax - R0;
    p.Punkt_R = R0 + breite - 5;
    p.Punkt_H = H0 + 1;
    h->lbl_pubez_MouseDown(1, 2, 0, 5, 5);
    EXPECT_NEAR(box.Left(), breite - 5 - box.Width(), 1e-3);
    EXPECT_NEAR(box.Top(), 1 + box.Height(), 1e-3);
    // The next move over the drawing area hides it.
    h->pic_brisko_MouseMove(0, 0, 500, 500);
    EXPECT_FALSE(box.Visible());
}

TEST_F(Ziehen, DistrictLabelGetsOneEntryOverwrittenBySecondDragAndUndone)
{
    Gitterknoten k;
    k.Gitter_R = R0 + 300;
    k.Gitter_H = H0 + 400;
    k.Gitter_Name = "3524";
    core().gitter.knoten.anfuegen(k);
    auto& lbl = h->pic_brisko->lbl_nubez;
    lbl.Load(1);
    lbl(1).setCaption(QStringLiteral("3524"));
    lbl(1).setVisible(true);
    const double hl = lbl(1).Height();
    lbl(1).Move(300, 400 + hl);

    for (int zug = 1; zug <= 2; ++zug) {
        h->lbl_nubez_MouseDown(1, 1, 0, 0, 0);
        h->lbl_nubez_MouseUp(1, 1, 0, 150, -150);   // 150 twips right, 150 up
    }
    ASSERT_EQ(core().teil.numbezoffsets.Anzahl(), 1u);
    const Numbezoffset& e = core().teil.numbezoffsets[1];
    EXPECT_EQ(e.Numbezoffset_Name, "3524");
    EXPECT_NEAR(e.Numbezoffset_R, R0 + 300 + 2 * 150 * w(), 1e-3);
    EXPECT_NEAR(e.Numbezoffset_H, H0 + 400 + 2 * 150 * w(), 1e-3);
    EXPECT_NEAR(lbl(1).Left(), e.Numbezoffset_R - R0, 1e-3);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 2);
    h->Undo();
    // Back to the place before the second drag.
    EXPECT_NEAR(e.Numbezoffset_R, R0 + 300 + 150 * w(), 1e-3);
    EXPECT_NEAR(e.Numbezoffset_H, H0 + 400 + 150 * w(), 1e-3);
    EXPECT_NEAR(lbl(1).Top(), e.Numbezoffset_H - H0 + hl, 1e-3);
}

TEST_F(Ziehen, ChangePointLabelIsPlacedRelativeToTheVectorTip)
{
    // A Neupunkt change of 30 cm east and 40 cm north: at 1:1000 and scale 0.5 a
    // centimetre is drawn 0.5 x 1000 / 100 = 5 m long, so the tip lies 150 m and 200 m
    // from the point.
    core().einstellungen.Vektormassstab[1] = 0.5;
    Punkt& p = core().teil.punkte[1];
    p.Punkt_Lagezustand = -1;
    p.Punkt_Wert1 = 30;
    p.Punkt_Wert2 = 40;
    auto l = h->pic_brisko->lbl_pubez(1);
    const double hl = l.Height(), links = l.Left(), oben = l.Top();
    h->lbl_pubez_MouseDown(1, 1, 0, 0, 0);
    h->lbl_pubez_MouseUp(1, 1, 0, 200, -100);
    EXPECT_NEAR(p.Punkt_Offset_Rechts, (links + 200 * w() - (100 + 150)) / hl * 100, 1e-6);
    EXPECT_NEAR(p.Punkt_Offset_Hoch, (oben + 100 * w() - (200 + 200)) / hl * 100, 1e-6);
    EXPECT_NEAR(l.Left(), links + 200 * w(), 1e-6);
    EXPECT_NEAR(l.Top(), oben + 100 * w(), 1e-6);
}

TEST_F(Ziehen, TheLastOfSeveralEntriesOfADistrictIsOverwritten)
{
    Gitterknoten k;
    k.Gitter_R = R0 + 300;
    k.Gitter_H = H0 + 400;
    k.Gitter_Name = "3524";
    core().gitter.knoten.anfuegen(k);
    for (double r : {10.0, 20.0}) {
        Numbezoffset e;
        e.Numbezoffset_Name = "3524";
        e.Numbezoffset_R = R0 + r;
        e.Numbezoffset_H = H0 + r;
        core().teil.numbezoffsets.anfuegen(e);
    }
    auto& lbl = h->pic_brisko->lbl_nubez;
    lbl.Load(1);
    lbl(1).setCaption(QStringLiteral("3524"));
    lbl(1).setVisible(true);
    const double hl = lbl(1).Height();
    lbl(1).Move(20, 20 + hl);
    h->lbl_nubez_MouseDown(1, 1, 0, 0, 0);
    h->lbl_nubez_MouseUp(1, 1, 0, 100, 0);
    ASSERT_EQ(core().teil.numbezoffsets.Anzahl(), 2u);
    EXPECT_EQ(core().teil.numbezoffsets[1].Numbezoffset_R, R0 + 10) << "the first entry stays";
    EXPECT_NEAR(core().teil.numbezoffsets[2].Numbezoffset_R, R0 + 20 + 100 * w(), 1e-6);
    EXPECT_NEAR(core().teil.numbezoffsets[2].Numbezoffset_H, H0 + 20, 1e-6);
    h->Undo();
    EXPECT_NEAR(core().teil.numbezoffsets[2].Numbezoffset_R, R0 + 20, 1e-6) << "undo gives the entry's old place";
    // Blank placeholders of districts are not draggable.
    lbl(1).setCaption(QStringLiteral("     "));
    h->lbl_nubez_MouseDown(1, 1, 0, 0, 0);
    h->lbl_nubez_MouseUp(1, 1, 0, 100, 0);
    EXPECT_NEAR(core().teil.numbezoffsets[2].Numbezoffset_R, R0 + 20, 1e-6);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
}

} // namespace
