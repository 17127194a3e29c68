// One end-to-end redraw of the map view with every layer on: the program object over
// the real core readers and the real coordinate library, the sample network
// ka_netz.dat and our sample boundary file. Checks what each layer contributes in the
// recorder, the labels, and pixels of the persistent picture.
#include <QDir>
#include <QFile>

#include <algorithm>

#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/punkte.h"
#include "testprogramm.h"
#include "zeichne_probe.h"

namespace {

using namespace testprogramm;
using platform::Grundart;

TEST(Zeichne_Netz, AlleEbenenAufDemBeispielnetz)
{
    QTemporaryDir dir;
    const QString programm = dir.path() + "/programm";
    QDir().mkpath(programm);
    QDir().mkpath(dir.path() + "/windows");
    ASSERT_TRUE(QFile::copy(KALMOR_SOURCE_DIR "/examples/verwgrenz.dat", programm + "/verwgrenz.dat"));
    ASSERT_TRUE(QFile::copy(KALMOR_SOURCE_DIR "/examples/ka_netz.dat", dir.path() + "/ka_netz.dat"));
    QFile(dir.path() + "/ka_netz.dat").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    platform::SkriptRueckfragen rueckfragen;
    Programmdienste d = Standarddienste();
    d.profile = std::make_unique<Speicherprofile>();
    d.ordner = std::make_unique<Ordner>(dir.path().toStdString());
    Startumgebung u;
    u.Programmordner = programm.toStdString();
    u.Windowsverzeichnis = (dir.path() + "/windows").toStdString();
    u.Maximiert = false;
    Programm prog(u, rueckfragen, std::move(d));
    frmBrisko& h = prog.Starte();
    h.resize(1000, 800);
    h.Form_Resize();
    Core& core = prog.core();
    h.Oeffne_Datei(dir.path().toStdString() + "/ka_netz.dat");
    ASSERT_GT(core.teil.Anzahl_Punkte(), 0u);

    // Every layer on: plan observations, position and height changes with epoch labels,
    // kilometre squares, all boundary levels.
    Objektauswahl& o = core.teil.objektauswahl;
    o.Beobachtungsart = 1;
    o.Darstellungsart = 3;
    o.Mit_Epochenbezeichnungen = true;
    o.Gitterart = 2;
    o.Gitterbezeichnung = 1;
    o.Verwaltungsgrenzen_Ebene = 7;
    Setze_Darstellungsart(core);
    Lies_Punkte(core);
    Setze_Darstellungsart(core);
    Lies_Beobachtungen(core);
    Lies_Ergebnisvektoren(core);
    double min_r = 1e300, min_h = 1e300;
    for (const Punkt& p : core.teil.punkte)
        min_r = std::min(min_r, p.Punkt_R), min_h = std::min(min_h, p.Punkt_H);
    core.geo.Min_Rechtswert = min_r;
    core.geo.Min_Hochwert = min_h;
    Bestimme_Meridianstreifen(core);
    ASSERT_EQ(o.Bezugssystem, kBezug_DHDN);
    if (!(core.netz.plotblock.Grundrissfaktor > 0))
        core.netz.plotblock.Grundrissfaktor = 1.0 / 5000;
    ASSERT_EQ(o.Lageart, 1);
    ASSERT_EQ(o.Hoehenart, 1);

    platform::Aufzeichner rec;
    h.pic_brisko->Mitschneiden(&rec);
    h.Zeichne_Gesamtansicht();
    h.pic_brisko->Mitschneiden(nullptr);
    EXPECT_TRUE(rueckfragen.protokoll().empty());

    const Einstellungen& e = core.einstellungen;
    long grenzen = 0, gitter = 0, schwarz = 0, vektoren = 0;
    for (const auto& l : rec.nur(Grundart::Linie)) {
        grenzen += l.stift.farbe == e.grenzrgb[1];
        gitter += l.stift.farbe == e.nubcolor;
        schwarz += l.stift.farbe == platform::RGB(0, 0, 0);
        vektoren += l.stift.farbe == e.vektArgb[1] || l.stift.farbe == e.vektNrgb[1];
    }
    EXPECT_GT(grenzen, 10);
    EXPECT_GT(gitter, 0);
    EXPECT_GT(schwarz, 100);
    EXPECT_GT(vektoren, 10);
    long signaturen = 0;
    for (const auto& k : rec.nur(Grundart::Kreis))
        signaturen += k.fuellung.farbe == kSignatur_Kennung_Plus || k.fuellung.farbe == kSignatur_Kennung_Minus;
    EXPECT_GT(signaturen, 100);
    EXPECT_EQ(rec.anzahl(Grundart::Verworfen), 0);

    // The boundaries came first, the labels were placed last.
    const auto eintraege = rec.eintraege();
    ASSERT_FALSE(eintraege.empty());
    EXPECT_EQ(eintraege.front().stift.farbe, e.grenzrgb[1]);
    int sichtbar = 0;
    for (std::size_t i = 1; i <= core.teil.Anzahl_Signaturpunkte; ++i)
        sichtbar += h.pic_brisko->lbl_pubez(static_cast<int>(i)).Visible();
    EXPECT_EQ(sichtbar, static_cast<int>(core.teil.Anzahl_Signaturpunkte));
    int sheets = 0;
    for (int n = 1; n <= h.pic_brisko->lbl_nubez.UBound(); ++n)
        sheets += h.pic_brisko->lbl_nubez.Geladen(n) && h.pic_brisko->lbl_nubez(n).Visible();
    EXPECT_GT(sheets, 0);

    // A signature's fill at its world position; the background in a corner.
    const QImage& bild = h.pic_brisko->Bild();
    const Ansichtszustand& a = core.ansicht;
    const Punkt* p = nullptr;
    for (const Punkt& q : core.teil.punkte)
        if (q.Punkt_Kennung == 1 && Bestimme_Punktklasse(q.Punkt_Signatur1, q.Punkt_Signatur2) <= 1) {
            p = &q;
            break;
        }
    ASSERT_NE(p, nullptr);
    const QPointF px = h.pic_brisko->Pixel_von(p->Punkt_R - a.Ausschnitt_Rmin, p->Punkt_H - a.Ausschnitt_Hmin);
    // Vectors start at the centre: look for the fill within the signature's rim (4 pixels).
    int fuellung = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            fuellung += platform::QRgb_zu_Farbe(bild.pixel(static_cast<int>(px.x()) + dx, static_cast<int>(px.y()) + dy)) ==
                        kSignatur_Kennung_Plus;
    EXPECT_GT(fuellung, 3);
    // Most of the picture is the map view's background.
    long hintergrund = 0;
    for (int y = 0; y < bild.height(); y += 4)
        for (int x = 0; x < bild.width(); x += 4)
            hintergrund += platform::QRgb_zu_Farbe(bild.pixel(x, y)) == zeichne_probe::kHintergrund;
    EXPECT_GT(hintergrund, (bild.width() / 4) * (bild.height() / 4) / 2);
}

} // namespace
