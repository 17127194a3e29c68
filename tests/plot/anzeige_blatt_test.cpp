// The plot view's paper layout: sheet counts, the sheet division drawn as its own
// inverse (pixels restored bit for bit, in colour and in monochrome), its lines at the
// computed positions, the legend placeholder, and the driver Zeige_Netz.
#include "anzeige_probe.h"

#include "kalmor/plotmassstab.h"

namespace {

using namespace anzeige_probe;

// Sheets of 100 x 80 mm: 100 x 80 world metres at 1:1000.
void Blaetter(Probe& p, double R0, double H0, bool automatisch, std::int32_t nX, std::int32_t nY)
{
    Plotblock& b = p.k.core.netz.plotblock;
    p.k.core.layout.seite.Blattbreite = 0.100;
    p.k.core.layout.seite.Blatthoehe = 0.080;
    b.Plotternull_R = R0, b.Plotternull_H = H0;
    b.Blatt_Auto = automatisch;
    b.Blaetter_Rechts = nX, b.Blaetter_Hoch = nY;
}

struct Zaehlfall {
    const char* name;
    bool automatisch;
    double Rmax;  // east edge of the extent
    std::int32_t manuell;
    std::int32_t erwartet;
};

TEST(Blatteinteilung, Blattzahlen)
{
    // Plan scale 1:1024 and sheets 125 mm across: one sheet is 128 m, and every
    // quotient below is exact in binary.
    const Zaehlfall faelle[] = {
        {"quotient 3.0 exactly", true, 1000 + 3 * 128, 0, 4},
        {"quotient 2.5", true, 1000 + 2.5 * 128, 0, 3},
        {"quotient -0.5", true, 1000 - 0.5 * 128, 0, 1},
        {"quotient -2.5 corrected", true, 1000 - 2.5 * 128, 0, 1},
        {"manual 0 becomes 1", false, 0, 0, 1},
        {"manual 5 kept", false, 0, 5, 5},
        {"manual beyond the largest count", false, 0, 40000, kBlaetter_Hoechstzahl},
        {"extent far away", true, 1e12, 0, kBlaetter_Hoechstzahl},
    };
    for (const Zaehlfall& f : faelle) {
        Probe p;
        Blaetter(p, 1000, 2000, f.automatisch, f.manuell, 1);
        p.k.core.netz.plotblock.Grundrissfaktor = 1.0 / 1024;
        p.k.core.layout.seite.Blattbreite = 0.125;
        p.k.core.layout.ausdehnung.Rmax = f.Rmax;
        p.k.core.layout.ausdehnung.Hmax = 2010;
        ASSERT_TRUE(Zaehle_Blaetter(p.k.core)) << f.name;
        EXPECT_EQ(p.k.core.netz.plotblock.Blaetter_Rechts, f.erwartet) << f.name;
        EXPECT_EQ(p.k.core.netz.plotblock.Blaetter_Hoch, 1) << f.name;
    }
}

TEST(Blatteinteilung, OhneMassstabNichtsGezaehltUndNichtsGezeichnet)
{
    Probe p;
    Blaetter(p, 1000, 2000, true, 7, 7);
    p.k.core.netz.plotblock.Grundrissfaktor = 0;
    EXPECT_FALSE(Zaehle_Blaetter(p.k.core));
    EXPECT_EQ(p.k.core.netz.plotblock.Blaetter_Rechts, 7);
    Zeige_Blatteinteilung(p.k.core, p.pic);
    EXPECT_TRUE(p.nur(Grundart::Linie).empty());
    EXPECT_EQ(p.pic.DrawMode(), platform::vbCopyPen);
}

TEST(Blatteinteilung, LinienUeberDieGanzeEinteilung)
{
    Probe p;
    Blaetter(p, 1050, 2020, false, 3, 2);
    Zeige_Blatteinteilung(p.k.core, p.pic);
    const auto linien = p.nur(Grundart::Linie);
    // nX + 1 vertical and nY + 1 horizontal lines, also those beyond the window.
    ASSERT_EQ(linien.size(), 4u + 3u);
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(Linie_ist(linien[i], 50 + 100 * i, 20, 50 + 100 * i, 180)) << i;
    for (int j = 0; j <= 2; ++j)
        EXPECT_TRUE(Linie_ist(linien[4 + j], 50, 20 + 80 * j, 350, 20 + 80 * j)) << j;
    for (const auto& l : linien) {
        EXPECT_EQ(l.stift.breite, 1);
        EXPECT_EQ(l.stift.stil, platform::vbSolid);
        EXPECT_EQ(l.stift.modus, platform::vbInvert);
    }
    EXPECT_EQ(p.pic.DrawMode(), platform::vbCopyPen);
    EXPECT_EQ(p.pic.DrawWidth(), 1);
}

TEST(Blatteinteilung, PixelAnDenBerechnetenStellen)
{
    // Origin at the middle of pixel column 50 and row 279 (H 2020.5 is 279.5 from the top).
    for (int farbmodus : {2, 1}) {
        Probe p(false, farbmodus);
        Blaetter(p, 1050.5, 2020.5, false, 2, 2);
        p.pic.ForeColor(platform::RGB(0, 0, 0));
        Zeige_Blatteinteilung(p.k.core, p.pic);
        // White inverted is black; white XOR cyan is red.
        const platform::Farbwert linie = farbmodus == 2 ? platform::RGB(0, 0, 0) : platform::RGB(255, 0, 0);
        EXPECT_EQ(p.pixel(50, 250), linie) << farbmodus;        // west edge
        EXPECT_EQ(p.pixel(150, 250), linie) << farbmodus;       // between sheets 1 and 2
        EXPECT_EQ(p.pixel(100, 279), linie) << farbmodus;       // south edge
        EXPECT_EQ(p.pixel(100, 199), linie) << farbmodus;       // between rows 1 and 2
        EXPECT_EQ(p.pixel(100, 250), kWeiss) << farbmodus;      // inside a sheet
        EXPECT_EQ(p.pixel(48, 250), kWeiss) << farbmodus;       // west of the division
        if (farbmodus == 2)
            EXPECT_EQ(p.pic.ForeColor(), platform::RGB(0, 0, 0));
        else
            EXPECT_EQ(p.pic.ForeColor(), platform::RGB(0, 255, 255));
    }
}

TEST(Blatteinteilung, ZweimalGezeichnetBitFuerBitWieVorher)
{
    for (int farbmodus : {2, 1, 0}) {
        Probe p(false, farbmodus);
        // Something under the division: a coloured band and a few lines of other colours.
        p.pic.FillStyle(platform::vbFSSolid);
        p.pic.FillColor(platform::RGB(255, 201, 255));
        p.pic.Circle(120, 100, 60);
        p.pic.DrawWidth(4);
        p.pic.ForeColor(platform::RGB(0, 127, 255));
        p.pic.Line(0, 0, 400, 300);
        p.pic.DrawWidth(1);
        const QImage vorher = p.pic.Bild().copy();
        Blaetter(p, 1020.3, 2011.7, true, 1, 1);
        p.k.core.layout.ausdehnung.Rmax = 1390, p.k.core.layout.ausdehnung.Hmax = 2290;
        Zeige_Blatteinteilung(p.k.core, p.pic);
        EXPECT_NE(p.pic.Bild(), vorher) << farbmodus;
        Zeige_Blatteinteilung(p.k.core, p.pic);
        EXPECT_EQ(p.pic.Bild(), vorher) << farbmodus;
    }
}

TEST(Legendenblock, PlatzhalterInDerLegendenecke)
{
    for (std::int32_t ecke : {1, 2, 3, 4}) {
        Probe p;
        Blaetter(p, 1010, 2010, false, 2, 2);
        p.k.core.netz.plotblock.Legendenposition = ecke;
        p.pic.lbl_legende.Load(1);
        p.ansicht->Zeige_Legendenblock();
        // The block computed alone gives the same size and corner.
        double b = 0, h = 0;
        Berechne_Legendenblock(p.k.core, b, h);
        const Legendenblock& l = p.k.core.layout.legende;
        auto e = p.pic.lbl_legende(1);
        EXPECT_TRUE(e.Visible());
        EXPECT_FALSE(e.Zeile().AutoSize);
        EXPECT_NEAR(e.Width(), b, 1e-6);   // mm at 1:1000 are metres
        EXPECT_NEAR(e.Height(), h, 1e-6);
        EXPECT_NEAR(e.Left(), l.Legende_Rmin - kR0, 1e-3);
        EXPECT_NEAR(e.Top(), l.Legende_Hmax - kH0, 1e-3);
        // Corners of the division 10..210 x 10..170: top left, bottom left, top right, bottom right.
        const bool links = ecke <= 2, oben = ecke == 1 || ecke == 3;
        if (links)
            EXPECT_NEAR(l.Legende_Rmin, 1010, 1e-6) << ecke;
        else
            EXPECT_NEAR(l.Legende_Rmax, 1210, 1e-6) << ecke;
        if (oben)
            EXPECT_NEAR(l.Legende_Hmax, 2170, 1e-6) << ecke;
        else
            EXPECT_NEAR(l.Legende_Hmin, 2010, 1e-6) << ecke;
    }
}

TEST(Legendenblock, DruckerWirdZurueckgesetzt)
{
    Probe p(true);
    Blaetter(p, 1010, 2010, false, 1, 1);
    p.pic.lbl_legende.Load(1);
    const int vorher = p.k.drucker.enddoc_aufrufe;
    p.ansicht->Zeige_Legendenblock();
    EXPECT_GT(p.k.drucker.enddoc_aufrufe, vorher);
}

// --- the driver ----------------------------------------------------------------------------------

TEST(Zeige_Netz, TitelMenueUndAnzeigemodus)
{
    struct Fall {
        bool drucker;
        bool teile;
        const char* titel;
        bool aktuell, alle;
    };
    const Fall faelle[] = {
        {true, true, "Titel (Teil B): Inhalt (Plott)", true, true},
        {true, false, "Titel: Inhalt (Plott)", true, false},
        {false, true, "Titel (Teil B): Inhalt (Plott)", false, false},
    };
    for (const Fall& f : faelle) {
        Probe p(f.drucker);
        if (f.teile) {
            for (const char* name : {"Teil A", "Teil B"}) {
                Netzteil t;
                t.Netzteil_Name = name;
                p.k.core.netz.netzteile.anfuegen(t);
            }
            p.k.core.netz.Aktuelles_Netzteil = 2;
        }
        p.k.core.ansicht.Anzeigemodus = 0;
        p.ansicht->Zeige_Netz();
        EXPECT_EQ(p.caption, f.titel);
        EXPECT_EQ(p.menue_aktuell, f.aktuell) << f.titel;
        EXPECT_EQ(p.menue_alle, f.alle) << f.titel;
        EXPECT_EQ(p.k.core.ansicht.Anzeigemodus, 1);
        EXPECT_EQ(p.pruefungen, 1);
        EXPECT_TRUE(p.pic.AutoRedraw());
        EXPECT_TRUE(p.pic.lbl_legende(1).Visible());
        EXPECT_EQ(p.pic.MousePointer(), platform::vbDefault);
    }
}

TEST(Zeige_Netz, ZweimalGezeichnetGleichesBild)
{
    Probe p;
    p.k.core.teil.objektauswahl.Mit_Punktsignaturen = 1;
    Punkt& q = p.punkt(1100, 2100);
    q.Punkt_Kennung = 1;
    p.k.core.teil.Anzahl_Signaturpunkte = 1;
    p.k.core.layout.ausdehnung = Ausdehnung{1050, 2050, 1150, 2150};
    Plotblock& b = p.k.core.netz.plotblock;
    b.Plotternull_R = 1040.5, b.Plotternull_H = 2040.5, b.Blatt_Auto = true;
    p.ansicht->Zeige_Netz();
    const QImage erstes = p.pic.Bild().copy();
    // The division is on the picture (black where it runs through white).
    const auto& s = p.k.core.layout.seite;
    ASSERT_GT(s.Blattbreite, 0);
    EXPECT_EQ(p.pixel(40, 150), platform::RGB(0, 0, 0));
    p.ansicht->Zeige_Netz();
    EXPECT_EQ(p.pic.Bild(), erstes);
}

TEST(Zeige_Netz, PunktbezeichnungenZuerstVerborgen)
{
    Probe p;
    // A row that the label layer does not place (Mit_Punktbezeichnungen 0) stays hidden.
    p.k.core.teil.objektauswahl.Mit_Punktbezeichnungen = 0;
    Punkt& q = p.punkt(1100, 2100);
    q.Punkt_Kennung = 1, q.Punkt_Bezeichnung = "4711";
    p.k.core.teil.Anzahl_Signaturpunkte = 1;
    p.pic.lbl_pubez.Load(1);
    p.pic.lbl_pubez(1).setVisible(true);
    p.pic.lbl_pubez(1).setEnabled(true);
    p.ansicht->Zeige_Netz();
    EXPECT_FALSE(p.pic.lbl_pubez(1).Visible());
    EXPECT_FALSE(p.pic.lbl_pubez(1).Enabled());
}

TEST(Zeige_Netz, EbenenfolgeNachSchaltern)
{
    // Both residual kinds shown: neither in test colours (no test legs, thin pen absent).
    Probe p;
    Objektauswahl& o = p.k.core.teil.objektauswahl;
    o.Lageart = 2, o.Hoehenart = 2, o.Mit_Test_Restklaffen = true, o.Mit_Punktsignaturen = 1;
    for (int k = 1; k <= 6; ++k)
        p.k.core.einstellungen.Vektormassstab[k] = 0.01;
    Punkt& q = p.punkt(1100, 2100);
    q.Punkt_Lagezustand = 2, q.Punkt_Hoehenzustand = 5, q.Punkt_Wert1 = 100, q.Punkt_Wert2 = 0, q.Punkt_Wert3 = 100;
    p.ansicht->Zeige_Netz();
    const Einstellungen& e = p.k.core.einstellungen;
    int lage = 0, hoehe = 0;
    for (const auto& l : p.nur(Grundart::Linie)) {
        if (Linie_ist(l, 100, 100, 110, 100) && l.stift.farbe == e.vektArgb[2])
            ++lage;
        if (Linie_ist(l, 100, 100, 100, 110) && l.stift.farbe == e.vektArgb[5])
            ++hoehe;
    }
    EXPECT_EQ(lage, 1);
    EXPECT_EQ(hoehe, 1);
}

} // namespace
