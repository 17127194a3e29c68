// Point signatures and point labels on paper: fills by flag and colour mode, radii by
// point class, label placement and the whole-box rule at the sheet edges, epoch
// labels at the vector tips, and the labels as text of the PDF.
#include <QImage>

#include "plotte_probe.h"

namespace {

using namespace plotte_probe;

constexpr auto kSchwarz = platform::RGB(0, 0, 0);

Punkt& Signaturpunkt(Probe& p, double R, double H, std::int32_t Kennung, std::int32_t Sig1, std::int32_t Sig2,
                     const char* Bezeichnung = "")
{
    Punkt& q = p.punkt(R, H);
    q.Punkt_Kennung = Kennung, q.Punkt_Signatur1 = Sig1, q.Punkt_Signatur2 = Sig2;
    q.Punkt_Bezeichnung = Bezeichnung;
    p.k.core.teil.Anzahl_Signaturpunkte = p.k.core.teil.Anzahl_Punkte();
    return q;
}

TEST(Plotte_Punktsignaturen, FuellungNachKennungUndFarbmodus)
{
    struct Fall {
        int Farbmodus;
        std::int32_t Kennung;
        int stil;  // fill style, -1 = no circle
        platform::Farbwert farbe;
    };
    const Fall faelle[] = {
        {2, 1, platform::vbFSSolid, platform::RGB(0, 128, 255)},
        {2, -1, platform::vbFSSolid, platform::RGB(255, 0, 0)},
        {1, 1, platform::vbFSSolid, platform::RGB(128, 128, 128)},
        {1, -1, platform::vbFSTransparent, 0},
        {0, 1, platform::vbFSSolid, platform::RGB(128, 128, 128)},
        {2, 0, -1, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Farbmodus " << f.Farbmodus << " Kennung " << f.Kennung);
        Probe p;
        p.k.core.druckerzustand.Farbmodus = f.Farbmodus;
        p.e().faktorStrich = 5;  // not for signatures
        Signaturpunkt(p, 1050, 2070, f.Kennung, 1, 1);
        Plotte_Punktsignaturen(p.P());
        const auto kreise = p.kreise();
        if (f.stil < 0) {
            EXPECT_EQ(kreise.size(), 0u);
            continue;
        }
        ASSERT_EQ(kreise.size(), 1u);
        EXPECT_EQ(kreise[0].fuellung.stil, f.stil);
        if (f.stil == platform::vbFSSolid) {
            EXPECT_EQ(kreise[0].fuellung.farbe, f.farbe);
        }
        EXPECT_EQ(kreise[0].stift.farbe, kSchwarz);
        EXPECT_EQ(kreise[0].stift.breite, 3);
        EXPECT_NEAR(kreise[0].radius_benutzer, 2, 1e-5);  // class 1: punsigplo 2 mm
    }
}

TEST(Plotte_Punktsignaturen, RadiusNachKlasseUndGanzAmRand)
{
    Probe p;
    Signaturpunkt(p, 1010, 2010, 1, 0, 0);    // class 0: 2 mm
    Signaturpunkt(p, 1020, 2010, 1, 1, 2);    // class 2: 1 mm
    Signaturpunkt(p, 1030, 2010, 1, 5, 0);    // class 3: 0.5 mm
    Signaturpunkt(p, 1101, 2010, -1, 1, 1);   // 2 mm circle 1 m east of the sheet: touches it, drawn whole
    Signaturpunkt(p, 1103, 2010, -1, 1, 1);   // 3 m east: not drawn
    Plotte_Punktsignaturen(p.P());
    const auto kreise = p.kreise();
    ASSERT_EQ(kreise.size(), 4u);
    EXPECT_NEAR(kreise[0].radius_benutzer, 2, 1e-5);
    EXPECT_NEAR(kreise[1].radius_benutzer, 1, 1e-5);
    EXPECT_NEAR(kreise[2].radius_benutzer, 0.5, 1e-5);
    EXPECT_NEAR(kreise[3].benutzer[0].x(), 101, 1e-4);
    EXPECT_NEAR(kreise[3].radius_benutzer, 2, 1e-5);
}

// The label height on this printer, as the layer measures it.
double Schrifthoehe(Probe& p)
{
    platform::Zeichenflaeche& d = *p.drucker;
    d.FontSize(p.zustand.Druckschrift_Punktbez);
    d.FontName(QStringLiteral("Arial"));
    d.FontSize(p.zustand.Druckschrift_Punktbez);
    d.FontBold(false);
    d.FontItalic(false);
    d.FontUnderline(false);
    return -d.TextHeight(QStringLiteral("X"));
}

TEST(Plotte_Punktbezeichnungen, PlatzierungUndFarbe)
{
    for (const int Farbmodus : {2, 1}) {
        SCOPED_TRACE(Farbmodus);
        Probe p;
        p.k.core.druckerzustand.Farbmodus = Farbmodus;
        p.e().pubcolor = platform::RGB(0, 0, 200);
        const double h = Schrifthoehe(p);
        ASSERT_GT(h, 2);  // 10 pt is about 4 mm
        Signaturpunkt(p, 1020, 2050, 1, 1, 1, "4711");
        Signaturpunkt(p, 1020, 2100, 1, 1, 1, "1234001200").Punkt_Offset_Hoch = 200;  // ignored: Rechts = 0
        Punkt& q = Signaturpunkt(p, 1050, 2030, 1, 1, 1, "MAST");
        q.Punkt_Offset_Rechts = -150, q.Punkt_Offset_Hoch = 100;
        Signaturpunkt(p, 1020, 2120, 1, 1, 1, "");  // no label, no dot
        Plotte_Punktbezeichnungen(p.P());
        const auto texte = p.texte();
        ASSERT_EQ(texte.size(), 3u);
        EXPECT_EQ(texte[0].text, QStringLiteral("4711"));
        EXPECT_EQ(texte[1].text, QStringLiteral("12"));  // the short point number
        EXPECT_EQ(texte[2].text, QStringLiteral("MAST"));
        // Upper-left corner: 60 % of the height right of the point, top edge level with it.
        EXPECT_NEAR(texte[0].benutzer[0].x(), 20 + 0.6 * h, 1e-3);
        EXPECT_NEAR(texte[0].benutzer[0].y(), 50, 1e-3);
        EXPECT_NEAR(texte[1].benutzer[0].y(), 100, 1e-3);
        EXPECT_NEAR(texte[2].benutzer[0].x(), 50 - 1.5 * h, 1e-3);
        EXPECT_NEAR(texte[2].benutzer[0].y(), 30 + h, 1e-3);
        for (const auto& t : texte)
            EXPECT_EQ(t.farbe, Farbmodus == 2 ? platform::RGB(0, 0, 200) : kSchwarz);
        EXPECT_EQ(p.kreise().size(), 0u);  // signatures on: no end dots
    }
}

TEST(Plotte_Punktbezeichnungen, NurGanzAufDemBlattUndEndpunkte)
{
    Probe p;
    p.o().Mit_Punktsignaturen = 0;
    const double h = Schrifthoehe(p);
    Signaturpunkt(p, 1020, 2050, 0, 0, 0, "1");
    Signaturpunkt(p, 1099, 2050, 0, 0, 0, "2");           // box over the east edge
    Signaturpunkt(p, 1020, 2150 + h / 2, 0, 0, 0, "3");   // top above the north edge
    Signaturpunkt(p, 1020, 2000 + h / 2, 0, 0, 0, "4");   // bottom below the south edge
    Signaturpunkt(p, 1020, 2150, 0, 0, 0, "5");           // top on the north edge: printed
    Plotte_Punktbezeichnungen(p.P());
    const auto texte = p.texte();
    ASSERT_EQ(texte.size(), 2u);
    EXPECT_EQ(texte[0].text, QStringLiteral("1"));
    EXPECT_EQ(texte[1].text, QStringLiteral("5"));
    // Every labelled point of the list gets its end dot when it touches the sheet.
    EXPECT_EQ(p.kreise().size(), 4u);
    for (const auto& k : p.kreise()) {
        EXPECT_NEAR(k.radius_benutzer, 0.5, 1e-5);
        EXPECT_EQ(k.fuellung.farbe, kSchwarz);
    }

    // With point labels off the dots stay, the labels go.
    p.rec.leeren();
    p.o().Mit_Punktbezeichnungen = 0;
    Plotte_Punktbezeichnungen(p.P());
    EXPECT_EQ(p.texte().size(), 0u);
    EXPECT_EQ(p.kreise().size(), 4u);
}

TEST(Plotte_Punktbezeichnungen, EpochenAnDenSpitzen)
{
    struct Fall {
        int Lageart, Hoehenart;
        bool Epochen;
        std::size_t texte;
    };
    for (const Fall f : {Fall{1, 0, true, 2}, Fall{0, 1, true, 2}, Fall{2, 0, true, 0}, Fall{1, 1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << f.Lageart << f.Hoehenart << f.Epochen);
        Probe p;
        p.o().Lageart = f.Lageart, p.o().Hoehenart = f.Hoehenart;
        p.o().Mit_Epochenbezeichnungen = f.Epochen;
        p.o().Mit_Punktbezeichnungen = 0;  // not consulted for epoch labels
        const double h = Schrifthoehe(p);
        Signaturpunkt(p, 1020, 2050, 1, 1, 1, "0100100001");
        // Result rows after the point list: a change and its next epoch (2 cm = 10 mm).
        // Both rows first: a second append may move the table.
        p.punkt(1020, 2050);
        p.punkt(1020, 2050);
        auto& zeilen = p.k.core.teil.punkte;
        Punkt& a = zeilen[zeilen.Anzahl() - 1];
        Punkt& b = zeilen[zeilen.Anzahl()];
        if (f.Hoehenart == 1) {
            a.Punkt_Hoehenzustand = 4, a.Punkt_Wert3 = 2;
            b.Punkt_Hoehenzustand = 4, b.Punkt_Epoche = 3, b.Punkt_Wert3 = 4;
        } else {
            a.Punkt_Lagezustand = 1, a.Punkt_Wert1 = 2;
            b.Punkt_Lagezustand = 1, b.Punkt_Epoche = 1, b.Punkt_Wert1 = 2, b.Punkt_Wert2 = 2;
        }
        a.Punkt_Bezeichnung = "0100100001 2019";
        b.Punkt_Bezeichnung = "2020";
        p.punkt(1030, 2050).Punkt_Lagezustand = -2;  // a result point without a label
        Plotte_Punktbezeichnungen(p.P());
        const auto texte = p.texte();
        ASSERT_EQ(texte.size(), f.texte);
        if (f.texte == 0)
            continue;
        EXPECT_EQ(texte[0].text, QStringLiteral("0100100001 2019"));  // as stored, not shortened
        EXPECT_EQ(texte[1].text, QStringLiteral("2020"));
        if (f.Hoehenart == 1) {
            // Height tips: epoch n stands n mm right of the point.
            EXPECT_NEAR(texte[0].benutzer[0].x(), 20 + 0.6 * h, 1e-3);
            EXPECT_NEAR(texte[0].benutzer[0].y(), 60, 1e-3);
            EXPECT_NEAR(texte[1].benutzer[0].x(), 23 + 0.6 * h, 1e-3);
            EXPECT_NEAR(texte[1].benutzer[0].y(), 70, 1e-3);
        } else {
            EXPECT_NEAR(texte[0].benutzer[0].x(), 30 + 0.6 * h, 1e-3);
            EXPECT_NEAR(texte[1].benutzer[0].x(), 30 + 0.6 * h, 1e-3);
            EXPECT_NEAR(texte[1].benutzer[0].y(), 60, 1e-3);
        }
    }
}

TEST(Plotte_Punktbezeichnungen, LeereTabelleSetztNurDieSchrift)
{
    Probe p;
    p.e().pubfon = "DejaVu Serif";
    p.e().pubbol = true;
    p.zustand.Druckschrift_Punktbez = 14;
    Plotte_Punktbezeichnungen(p.P());
    EXPECT_EQ(p.rec.eintraege().size(), 0u);
    EXPECT_EQ(p.drucker->FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(p.drucker->FontSize(), 14);
    EXPECT_TRUE(p.drucker->FontBold());
}

TEST(Plotte_Punktbezeichnungen, BeschriftungUndGrauImPdf)
{
    Probe p;
    p.k.core.druckerzustand.Farbmodus = 1;
    Signaturpunkt(p, 1050, 2070, 1, 1, 1, "4711");  // a 2 mm disc, grey in monochrome
    Plotte_Punktsignaturen(p.P());
    Plotte_Punktbezeichnungen(p.P());
    p.drucker->EndDoc();
    const QString text = Programmausgabe(QStringLiteral("pdftotext"), {p.pdf(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("4711"))) << text.toStdString();
    const QString stamm = p.ordner.filePath(QStringLiteral("seite"));
    Programmausgabe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-singlefile"),
                                                 p.pdf(), stamm});
    const QImage bild(stamm + QStringLiteral(".ppm"));
    ASSERT_FALSE(bild.isNull());
    // The disc's centre: 5 mm printer margin + 10 mm page margin + 50 mm east; 5 + 10 +
    // (150 - 70) mm down.
    const double px_je_mm = 100 / 25.4;
    const QRgb c = bild.pixel(static_cast<int>(65 * px_je_mm), static_cast<int>(95 * px_je_mm));
    EXPECT_NEAR(qRed(c), 128, 3);
    EXPECT_NEAR(qGreen(c), 128, 3);
    EXPECT_NEAR(qBlue(c), 128, 3);
}

} // namespace
