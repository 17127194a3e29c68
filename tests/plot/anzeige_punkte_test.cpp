// The plot view's point signatures and point labels at the plan scale 1:2000, so one
// millimetre on paper is two world metres (two pixels in the probe's window).
//
// With the fake printer a text of font size s is 0.5 s mm high and 0.25 s mm wide per
// character. For pubsizplo = 2.95 mm the aimed height of "1234" is (2.95 + 0.05) x 1.68
// = 5.04 mm: size 10 gives 5.0 mm and size 11 already 5.5 mm, so the labels are set in
// size 10. A label is then 5 mm = 10 m high and 2.5 mm = 5 m wide per character.
#include <gtest/gtest.h>

#include "anzeige_probe.h"

namespace {

using namespace anzeige_probe;

constexpr platform::Farbwert kSchwarz = platform::RGB(0, 0, 0);
constexpr platform::Farbwert kLabelfarbe = platform::RGB(20, 140, 60);
constexpr platform::Farbwert kEndpunktfarbe = platform::RGB(200, 100, 0);
constexpr double M = 2000;          // plan scale denominator
constexpr double kLabelhoehe = 10;  // world metres, with the printer
constexpr double kJeZeichen = 5;    // world metres per character, with the printer

struct Punktprobe : Probe {
    explicit Punktprobe(bool drucker = true, int farbmodus = 2) : Probe(drucker, farbmodus)
    {
        k.core.netz.plotblock.Grundrissfaktor = 1 / M;
        Einstellungen& e = k.core.einstellungen;
        e.pubsizplo = 2.95F;
        e.pubfon = "Courier New";
        e.pubgrascr = 12;
        e.pubund = true;
        e.pubcolor = kLabelfarbe;
        e.stanplt = 60, e.stanptp = -25;
        e.Endpunktradius_plo = 0.75F;
        zustand.Endpunkt_Strichstaerke = 2;
        zustand.Endpunkt_Farbe = kEndpunktfarbe;
    }

    Punkt& listenpunkt(double R, double H, const char* name, double rechts = 0, double hoch = 0)
    {
        Punkt& q = punkt(R, H);
        q.Punkt_Kennung = 1;
        q.Punkt_Bezeichnung = name;
        q.Punkt_Offset_Rechts = rechts, q.Punkt_Offset_Hoch = hoch;
        k.core.teil.Anzahl_Signaturpunkte = k.core.teil.punkte.Anzahl();
        return q;
    }

    forms::Labelelement label(int i) { return pic.lbl_pubez(i); }

    // Loads label i shown and enabled, with a caption and font of its own, to see what
    // the layer changes.
    void vorbelegen(int i)
    {
        if (!pic.lbl_pubez.Geladen(i))
            pic.lbl_pubez.Load(i);
        forms::Labelelement l = label(i);
        l.setCaption(QStringLiteral("vorher"));
        l.setFont(QStringLiteral("Times New Roman"), 14, true, false, false);
        l.setVisible(true);
        l.setEnabled(true);
    }
};

::testing::AssertionResult Box_ist(forms::Labelelement l, double left, double top, double w, double h,
                                   platform::Farbwert farbe, double tol = 1e-6)
{
    const auto& z = l.Zeile();
    auto weg = [tol](double a, double b) { return std::abs(a - b) > tol; };
    if (!l.Visible() || !l.Enabled())
        return ::testing::AssertionFailure() << "hidden or disabled";
    if (weg(l.Left(), left) || weg(l.Top(), top) || weg(l.Width(), w) || weg(l.Height(), h))
        return ::testing::AssertionFailure() << "box (" << l.Left() << ", " << l.Top() << ") " << l.Width() << " x "
                                             << l.Height() << ", expected (" << left << ", " << top << ") " << w
                                             << " x " << h;
    if (z.AutoSize || z.BorderStyle != 0 || z.BackStyle != 1)
        return ::testing::AssertionFailure() << "AutoSize, border or background style";
    if (z.BackColor != farbe || z.ForeColor != farbe)
        return ::testing::AssertionFailure() << "colours " << z.BackColor << " / " << z.ForeColor << ", expected "
                                             << farbe;
    return ::testing::AssertionSuccess();
}

// --- signatures ----------------------------------------------------------------------------------

TEST(Plotansicht_Punktsignaturen, RadiusJeKlasseFuellungJeKennungUndFarbmodus)
{
    const platform::Farbwert kBlau = platform::RGB(0, 127, 255), kRot = platform::RGB(255, 0, 0),
                             kGrau = platform::RGB(128, 128, 128);
    struct Fall {
        int Farbmodus;
        platform::Fuellung plus, minus;
    };
    const Fall faelle[] = {
        {2, {platform::vbFSSolid, kBlau}, {platform::vbFSSolid, kRot}},
        {1, {platform::vbFSSolid, kGrau}, {platform::vbFSTransparent, 0}},
        {0, {platform::vbFSSolid, kGrau}, {platform::vbFSTransparent, 0}},
    };
    // Radii 2.5, 1.75, 1.25 and 0.5 mm: 5, 3.5, 2.5 and 1 m at 1:2000.
    struct Zeile {
        double R, H;
        std::int32_t Kennung, Signatur1, Signatur2;
        double radius;  // 0: no signature
    };
    const Zeile zeilen[] = {
        {1100, 2100, 1, 0, 7, 5},     // TP
        {1150, 2100, -1, 1, 0, 3.5},  // AP(1)
        {1200, 2100, 1, 1, 1, 3.5},   // AP(1)
        {1250, 2100, -1, 1, 2, 2.5},  // AP(2)
        {1300, 2100, 1, 1, 3, 1},     // sonst.
        {1350, 2100, -1, 4, 2, 1},    // sonst.
        {1100, 2200, 0, 0, 0, 0},     // a result row
        {1200, 2200, 2, 0, 0, 0},     // no flag of the point list
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Farbmodus);
        Punktprobe p(false, f.Farbmodus);
        p.k.core.einstellungen.punsigplo = {2.5F, 1.75F, 1.25F, 0.5F};
        for (const Zeile& z : zeilen) {
            Punkt& q = p.punkt(z.R, z.H);
            q.Punkt_Kennung = z.Kennung, q.Punkt_Signatur1 = z.Signatur1, q.Punkt_Signatur2 = z.Signatur2;
        }
        p.k.core.teil.Anzahl_Signaturpunkte = 3;  // signatures go by flag, over every row
        // What the layers before left on the pen.
        p.pic.DrawMode(platform::vbInvert);
        p.pic.DrawWidth(4);
        p.pic.ForeColor(platform::RGB(0, 255, 0));
        p.pic.FillStyle(platform::vbFSTransparent);
        p.ansicht->Zeige_Punktsignaturen();

        const auto kreise = p.nur(Grundart::Kreis);
        ASSERT_EQ(kreise.size(), 6u);
        EXPECT_TRUE(p.nur(Grundart::Linie).empty());
        for (std::size_t i = 0; i < kreise.size(); ++i) {
            SCOPED_TRACE(i);
            const Zeile& z = zeilen[i];
            const auto& k = kreise[i];
            ASSERT_EQ(k.benutzer.size(), 1u);
            EXPECT_NEAR(k.benutzer[0].x(), z.R - kR0, 1e-4);
            EXPECT_NEAR(k.benutzer[0].y(), z.H - kH0, 1e-4);
            EXPECT_NEAR(k.radius_benutzer, z.radius, 1e-5);
            EXPECT_EQ(k.stift.breite, 1);
            EXPECT_EQ(k.stift.farbe, kSchwarz);
            EXPECT_EQ(k.stift.modus, platform::vbCopyPen);
            const platform::Fuellung& soll = z.Kennung == 1 ? f.plus : f.minus;
            EXPECT_EQ(k.fuellung.stil, soll.stil);
            if (soll.stil == platform::vbFSSolid) {
                EXPECT_EQ(k.fuellung.farbe, soll.farbe);
            }
        }
    }
}

// --- point labels ---------------------------------------------------------------------------------

TEST(Plotansicht_Punktbezeichnungen, DruckermassAmPunktNachVersatz)
{
    struct Fall {
        int Farbmodus;
        platform::Farbwert farbe;
    };
    for (const Fall f : {Fall{2, kLabelfarbe}, Fall{1, kSchwarz}}) {
        SCOPED_TRACE(f.Farbmodus);
        Punktprobe p(true, f.Farbmodus);
        // The short form of 3254012305 is "123.05"; of " A17 " "A17".
        p.listenpunkt(1100, 2100, "3254012305");
        p.listenpunkt(1200, 2150, " A17 ", 150, -200);
        p.listenpunkt(1300, 2200, "12345678", 0, 80);  // upward offset without a right one: unused
        for (int i = 1; i <= 3; ++i)
            p.vorbelegen(i);
        p.ansicht->Zeige_Punktbezeichnungen();

        const double h = kLabelhoehe;
        // Default offsets 60 % right and -25 % up of the label height: +6 m, -2.5 m.
        EXPECT_TRUE(Box_ist(p.label(1), 100 + 6, 100 - 2.5, 6 * kJeZeichen, h, f.farbe));
        // Own offsets 150 % and -200 %: +15 m, -20 m.
        EXPECT_TRUE(Box_ist(p.label(2), 200 + 15, 150 - 20, 3 * kJeZeichen, h, f.farbe));
        EXPECT_TRUE(Box_ist(p.label(3), 300 + 6, 200 - 2.5, 5 * kJeZeichen, h, f.farbe));
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            const auto& z = p.label(i).Zeile();
            EXPECT_EQ(z.Caption, QStringLiteral("vorher"));
            EXPECT_EQ(z.FontName, QStringLiteral("Times New Roman"));
            EXPECT_EQ(z.FontSize, 14);
            EXPECT_TRUE(z.FontBold);
        }
        // The printer keeps the label font for the next text; the driver resets it.
        EXPECT_EQ(p.k.drucker.schrift_name, "Courier New");
        EXPECT_EQ(p.k.drucker.schrift_groesse, 10);
        EXPECT_TRUE(p.k.drucker.schrift_unterstrichen);
        // Signatures are on: no end dots.
        EXPECT_TRUE(p.nur(Grundart::Kreis).empty());
    }
}

TEST(Plotansicht_Punktbezeichnungen, OhneDruckerHoeheAusZeichenhoeheInLabelfarbe)
{
    for (const int Farbmodus : {2, 1}) {
        SCOPED_TRACE(Farbmodus);
        Punktprobe p(false, Farbmodus);
        p.listenpunkt(1100, 2100, "12345678");
        p.ansicht->Zeige_Punktbezeichnungen();

        // 2.95 mm x 1.68 = 4.956 mm on paper, 9.912 m at 1:2000.
        const double h = 9.912;
        forms::Labelelement mess = p.label(0);
        EXPECT_EQ(mess.Caption(), QStringLiteral("45678"));
        const auto& m = mess.Zeile();
        EXPECT_TRUE(m.AutoSize);
        EXPECT_EQ(m.FontName, QStringLiteral("Courier New"));
        EXPECT_EQ(m.FontSize, 12);
        EXPECT_TRUE(m.FontUnderline);
        EXPECT_EQ(m.BorderStyle, 0);
        EXPECT_NEAR(mess.Left(), 10, 1e-6);
        EXPECT_NEAR(mess.Top(), 10, 1e-6);
        ASSERT_GT(mess.Height(), 0);
        // The width keeps the text's proportions in the measuring label.
        const double w = mess.Width() * h / mess.Height();
        EXPECT_TRUE(Box_ist(p.label(1), 100 + 0.6 * h, 100 - 0.25 * h, w, h, kLabelfarbe, 1e-5));
    }
}

TEST(Plotansicht_Punktbezeichnungen, LeereVerborgenEndpunkteOhneSignaturen)
{
    struct Fall {
        std::int32_t Mit_Punktbezeichnungen, Mit_Punktsignaturen;
    };
    for (const Fall f : {Fall{1, 0}, Fall{0, 0}, Fall{0, 1}}) {
        SCOPED_TRACE(testing::Message() << f.Mit_Punktbezeichnungen << " " << f.Mit_Punktsignaturen);
        Punktprobe p;
        Objektauswahl& o = p.k.core.teil.objektauswahl;
        o.Mit_Punktbezeichnungen = f.Mit_Punktbezeichnungen;
        o.Mit_Punktsignaturen = f.Mit_Punktsignaturen;
        p.listenpunkt(1100, 2100, "A17");
        p.listenpunkt(1200, 2100, "");  // no label and no end dot
        p.listenpunkt(1300, 2150, "B");
        for (int i = 1; i <= 3; ++i)
            p.vorbelegen(i);
        p.ansicht->Zeige_Punktbezeichnungen();

        EXPECT_FALSE(p.label(2).Visible());
        EXPECT_FALSE(p.label(2).Enabled());
        if (f.Mit_Punktbezeichnungen == 1) {
            EXPECT_TRUE(Box_ist(p.label(1), 106, 97.5, 3 * kJeZeichen, kLabelhoehe, kLabelfarbe));
            EXPECT_TRUE(Box_ist(p.label(3), 306, 147.5, 1 * kJeZeichen, kLabelhoehe, kLabelfarbe));
        } else {
            for (const int i : {1, 3}) {
                EXPECT_FALSE(p.label(i).Visible()) << i;
                EXPECT_FALSE(p.label(i).Enabled()) << i;
            }
        }
        const auto kreise = p.nur(Grundart::Kreis);
        if (f.Mit_Punktsignaturen != 0) {
            EXPECT_TRUE(kreise.empty());
            continue;
        }
        // End dots of 0.75 mm = 1.5 m at the two labelled points, in the end-dot pen.
        ASSERT_EQ(kreise.size(), 2u);
        const double mitte[2][2] = {{100, 100}, {300, 150}};
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto& k = kreise[i];
            EXPECT_NEAR(k.benutzer[0].x(), mitte[i][0], 1e-4);
            EXPECT_NEAR(k.benutzer[0].y(), mitte[i][1], 1e-4);
            EXPECT_NEAR(k.radius_benutzer, 1.5, 1e-5);
            EXPECT_EQ(k.stift.breite, 2);
            EXPECT_EQ(k.stift.farbe, kEndpunktfarbe);
            EXPECT_EQ(k.fuellung.stil, platform::vbFSSolid);
            EXPECT_EQ(k.fuellung.farbe, kEndpunktfarbe);
        }
    }
}

// --- epoch labels ---------------------------------------------------------------------------------

// Two points of the list and the result rows behind them. Vector scales 0.1 (position)
// and 0.25 (height): 1 cm is 1 mm = 2 m and 2.5 mm = 5 m on the plan.
struct Epochenprobe : Punktprobe {
    Epochenprobe()
    {
        Einstellungen& e = k.core.einstellungen;
        e.Vektormassstab[1] = 0.1, e.Vektormassstab[4] = 0.25;
        Objektauswahl& o = k.core.teil.objektauswahl;
        o.Mit_Epochenbezeichnungen = true;
        o.Mit_Punktbezeichnungen = 0;  // plays no part for epoch labels
        o.Mit_Punktsignaturen = 0;     // nor does it give epoch rows end dots
        listenpunkt(1100, 2100, "P1");
        listenpunkt(1200, 2150, "P2");
    }
    Punkt& ergebnis(double R, double H, const char* name, std::int32_t lage, std::int32_t hoehe, int epoche,
                    double w1, double w2, double w3)
    {
        Punkt& q = punkt(R, H);
        q.Punkt_Bezeichnung = name;
        q.Punkt_Lagezustand = lage, q.Punkt_Hoehenzustand = hoehe, q.Punkt_Epoche = epoche;
        q.Punkt_Wert1 = w1, q.Punkt_Wert2 = w2, q.Punkt_Wert3 = w3;
        return q;
    }
};

TEST(Plotansicht_Punktbezeichnungen, EpochenAnDerVektorspitze)
{
    Epochenprobe p;
    p.k.core.teil.objektauswahl.Lageart = 1;
    // Neither change: the first such row keeps its own point (no displacement yet).
    p.ergebnis(1050, 2050, "X0", 2, 5, 0, 40, 40, 40);
    // Position change (3, -2) cm: (6, -4) m. The label text is not shortened.
    p.ergebnis(1100, 2100, "12345678", 1, 0, 0, 3, -2, 0);
    // Height change of epoch 3, 1.2 cm: 3 mm = 6 m right and 6 m up; own offsets 100 %, 50 %.
    p.ergebnis(1200, 2150, "E3", 0, -4, 3, 0, 0, 1.2).Punkt_Offset_Rechts = 100;
    p.k.core.teil.punkte[5].Punkt_Offset_Hoch = 50;
    // Neither again: the displacement of the row before, (6, 6) m from its own point.
    p.ergebnis(1300, 2050, "X", -2, 5, 0, 40, 40, 40);
    p.ergebnis(1350, 2250, "", 1, 0, 0, 10, 10, 0);  // hidden
    p.vorbelegen(7);
    p.ansicht->Zeige_Punktbezeichnungen();

    for (const int i : {1, 2})
        EXPECT_FALSE(p.label(i).Visible()) << i;
    const double h = kLabelhoehe;
    EXPECT_TRUE(Box_ist(p.label(3), 50 + 6, 50 - 2.5, 2 * kJeZeichen, h, kLabelfarbe));
    EXPECT_TRUE(Box_ist(p.label(4), 100 + 6 + 6, 100 - 4 - 2.5, 8 * kJeZeichen, h, kLabelfarbe));
    EXPECT_TRUE(Box_ist(p.label(5), 200 + 6 + 10, 150 + 6 + 5, 2 * kJeZeichen, h, kLabelfarbe));
    EXPECT_TRUE(Box_ist(p.label(6), 300 + 6 + 6, 50 + 6 - 2.5, 1 * kJeZeichen, h, kLabelfarbe));
    EXPECT_FALSE(p.label(7).Visible());
    EXPECT_FALSE(p.label(7).Enabled());
    // End dots only at the two points of the list.
    EXPECT_EQ(p.nur(Grundart::Kreis).size(), 2u);
}

TEST(Plotansicht_Punktbezeichnungen, EpochenNurBeiAenderungenUndEingeschaltet)
{
    struct Fall {
        std::int32_t Lageart, Hoehenart;
        bool Mit_Epochenbezeichnungen, gezeigt;
    };
    const Fall faelle[] = {
        {1, 0, true, true}, {0, 1, true, true}, {2, 2, true, false}, {0, 0, true, false}, {1, 1, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.Lageart << " " << f.Hoehenart << " " << f.Mit_Epochenbezeichnungen);
        Epochenprobe p;
        Objektauswahl& o = p.k.core.teil.objektauswahl;
        o.Lageart = f.Lageart, o.Hoehenart = f.Hoehenart;
        o.Mit_Epochenbezeichnungen = f.Mit_Epochenbezeichnungen;
        p.ergebnis(1200, 2150, "E3", 0, 4, 3, 0, 0, 1.2);
        p.ansicht->Zeige_Punktbezeichnungen();
        forms::Labelelement l = p.label(3);
        if (f.gezeigt) {
            EXPECT_TRUE(Box_ist(l, 200 + 6 + 6, 150 + 6 - 2.5, 2 * kJeZeichen, kLabelhoehe, kLabelfarbe));
        } else {
            EXPECT_FALSE(l.Visible());
        }
    }
}

} // namespace
