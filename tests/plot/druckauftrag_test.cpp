// The print job end to end through a virtual PDF printer: one document per
// job, one page per sheet in the order copy, part, column, row; the sheet
// labels on the pages; a failing printer reported once, ending the job; and
// the printer service the core sees over the same printer.
#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "druckprobe.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plotmassstab.h"

namespace {

using namespace druckprobe;

const std::string kBeispiel = std::string(KALMOR_SOURCE_DIR) + "/examples/ka_beispiel.dat";

// Opens a copy of the sample file (the write-back writes beside it) with part
// 1 "Nord" current: 1:2500, landscape, 2 x 3 sheets set by hand.
void Oeffne(Druckprobe& d)
{
    const std::string ziel = d.ordner.filePath(QStringLiteral("ka_beispiel.dat")).toStdString();
    std::filesystem::copy_file(kBeispiel, ziel);
    Core& core = d.c();
    core.programm.Graphikdatei_Pfad = ziel;
    ASSERT_TRUE(Lies_Netzteile_und_Massstaebe(core));
    ASSERT_TRUE(Ermittle_Maxima(core));
    ASSERT_TRUE(Lade_Netzteilinhalt(core));
    core.programm.Datei_offen = 1;
    // Local grid and no boundary file: the sheets carry frame, legend and network only.
    core.teil.objektauswahl.Gitterart = 0;
    core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 0;
}

// The sheet label of a page, "" when it has none.
QString Blattlabel(const QString& seite)
{
    const int i = seite.indexOf(QLatin1String("Blatt "));
    if (i < 0)
        return {};
    const int ende = seite.indexOf(QLatin1Char(')'), i);
    return seite.mid(i, ende - i + 1);
}

TEST(Druckerdienst, FlaecheAusrichtungUndSchriftUeberDemselbenDrucker)
{
    Druckprobe d;
    Druckerdienst& s = *d.dienst;
    EXPECT_TRUE(d.c().druckerzustand.Drucker_vorhanden);
    EXPECT_EQ(d.c().druckerzustand.Farbmodus, 2);
    EXPECT_EQ(s.printerCount(), 1);
    EXPECT_EQ(s.deviceName(), "PDF Test");

    // A4 (210 x 297 mm) less 5 mm on every side.
    ASSERT_TRUE(s.setOrientation(1));
    EXPECT_EQ(s.orientation(), 1);
    auto a = s.printableAreaMm();
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->breite, 200, 0.5);
    EXPECT_NEAR(a->hoehe, 287, 0.5);
    EXPECT_EQ(d.drucker->ScaleMode(), platform::vbMillimeters);
    ASSERT_TRUE(s.setOrientation(2));
    a = s.printableAreaMm();
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->breite, 287, 0.5);
    EXPECT_NEAR(a->hoehe, 200, 0.5);

    // Text sizes in millimetres whatever the current scale: 36 pt is 12.7 mm
    // of em; the height of "1234" lies between the em and 1.5 em.
    ASSERT_TRUE(s.setFontName("Arial"));
    ASSERT_TRUE(s.setFontSize(36));
    const auto h_mm = s.textHeightMm("1234");
    ASSERT_TRUE(h_mm);
    d.drucker->Scale(0, 0, 1, 1);  // a user scale of its own
    const auto h_user = s.textHeightMm("1234");
    ASSERT_TRUE(h_user);
    EXPECT_NEAR(*h_user, *h_mm, 1e-6);
    EXPECT_GT(*h_mm, 12.7 * 0.9);
    EXPECT_LT(*h_mm, 12.7 * 1.5);
    // Digits without a kerning pair (Arial's faces narrow "11").
    const auto w1 = s.textWidthMm("0"), w4 = s.textWidthMm("0000");
    ASSERT_TRUE(w1 && w4);
    EXPECT_NEAR(*w4, 4 * *w1, 0.2);

    EXPECT_FALSE(s.setFontSize(0));
    EXPECT_FALSE(s.selectPrinter(3));
    EXPECT_EQ(s.printerDeviceName(3), "");
}

TEST(Druckerdienst, OhneDruckerMeldetJedeAbfrageAlsFehlgeschlagen)
{
    platform::Drucker leer{platform::Druckerliste{}};
    Druckerdienst s(leer);
    EXPECT_EQ(s.printerCount(), 0);
    EXPECT_FALSE(s.setOrientation(1));
    EXPECT_FALSE(s.orientation());
    EXPECT_FALSE(s.printableAreaMm());
    EXPECT_FALSE(s.textHeightMm("1234"));
    EXPECT_FALSE(s.endDoc());
    EXPECT_FALSE(s.paperSize());
}

TEST(Druckauftrag, AktuellesNetzteilJedesBlattEineSeiteJeExemplar)
{
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    ASSERT_EQ(core.netz.plotblock.Blaetter_Rechts, 2);
    ASSERT_EQ(core.netz.plotblock.Blaetter_Hoch, 3);
    core.programm.Exemplare = 2;
    Drucke_aktuelles_Netzteil(*d.auftrag);

    EXPECT_TRUE(d.rueckfragen.protokoll().empty());
    EXPECT_FALSE(d.drucker->DokumentOffen());
    ASSERT_TRUE(QFile::exists(d.pdf()));
    ASSERT_EQ(Seitenzahl(d.pdf()), 12);
    // Column by column, south to north, then the second copy.
    const char* erwartet[6] = {"1.1", "1.2", "1.3", "2.1", "2.2", "2.3"};
    for (int s = 1; s <= 12; ++s) {
        const QString text = Seitentext(d.pdf(), s);
        EXPECT_EQ(Blattlabel(text), QStringLiteral("Blatt %1 (2.3)").arg(QLatin1String(erwartet[(s - 1) % 6])))
            << "page " << s;
        // Title line 1 comes from the file's scale line.
        EXPECT_TRUE(text.contains(QStringLiteral("Netzausgleichung Musterstadt, Epochen 2024 bis 2026, Blatt")))
            << "page " << s;
    }
    // Legend position 1 (top left): on sheet (1, 3) only, with title line 2 of the part.
    EXPECT_TRUE(Seitentext(d.pdf(), 3).contains(QLatin1String("Lagenetz Nord")));
    EXPECT_TRUE(Seitentext(d.pdf(), 3).contains(QLatin1String("Grundriss 1: 2")));
    EXPECT_FALSE(Seitentext(d.pdf(), 1).contains(QLatin1String("Lagenetz Nord")));
    EXPECT_FALSE(Seitentext(d.pdf(), 6).contains(QLatin1String("Lagenetz Nord")));
    EXPECT_FALSE(d.ui.busy);
}

TEST(Druckauftrag, AusgabeInDateiSchreibtDieGewaehlteDatei)
{
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    core.programm.In_Datei_drucken = true;
    const QString datei = d.ordner.filePath(QStringLiteral("ausgabe.pdf"));
    d.ui.ausgabedatei_antwort = datei.toStdString();
    Drucke_aktuelles_Netzteil(*d.auftrag);
    EXPECT_EQ(Seitenzahl(datei), 6);
    EXPECT_FALSE(QFile::exists(d.pdf()));
    // The next job goes to the printer again unless it is asked for once more.
    EXPECT_TRUE(d.drucker->Ausgabedatei().isEmpty());
}

TEST(Druckauftrag, DruckerfehlerMeldetEinmalUndBeendetDenAuftrag)
{
    Druckprobe d("Fehler_nach_Seiten=4\n");
    Oeffne(d);
    Core& core = d.c();
    core.programm.Exemplare = 3;
    d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    Drucke_aktuelles_Netzteil(*d.auftrag);
    EXPECT_EQ(d.rueckfragen.protokoll().size(), 1u);
    EXPECT_TRUE(d.rueckfragen.unbenutzt().empty());
    EXPECT_FALSE(d.drucker->DokumentOffen());
    // The four pages before the failure are in the file; no further copy was begun.
    EXPECT_EQ(Seitenzahl(d.pdf()), 4);
    EXPECT_FALSE(d.ui.busy);
}

TEST(Druckauftrag, AlleNetzteileKopieFuerKopieUndLeereTeileAbgewaehlt)
{
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    core.programm.Exemplare = 2;
    d.ui.antwort_ja = true;
    std::vector<std::size_t> abgewaehlt;
    d.auftrag->Netzteil_abgewaehlt = [&](std::size_t k) { abgewaehlt.push_back(k); };
    core.ansicht.Ausschnitt_Rmin = 1;
    core.ansicht.Ausschnitt_Hmin = 2;
    core.ansicht.Ausschnitt_Rmax = 3;
    core.ansicht.Ausschnitt_Hmax = 4;
    Drucke_alle_Netzteile(*d.auftrag);

    const Netzteil& sued = core.netz.netzteile[2];
    ASSERT_NE(sued.Netzteil_Ausrichtung, kNicht_gesetzt);  // settled before printing
    const int n_sued = sued.Netzteil_Blaetter_Rechts * sued.Netzteil_Blaetter_Hoch;
    ASSERT_EQ(Seitenzahl(d.pdf()), 2 * (6 + n_sued));
    EXPECT_TRUE(abgewaehlt.empty());
    // Copy 1: Nord's six sheets, then Süd's; copy 2 the same again.
    EXPECT_TRUE(Seitentext(d.pdf(), 3).contains(QLatin1String("Lagenetz Nord")));
    EXPECT_TRUE(Seitentext(d.pdf(), 6 + n_sued + 3).contains(QLatin1String("Lagenetz Nord")));
    // The part shown before is current again, with its window.
    EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(core.netz.plotblock.Blaetter_Rechts, 2);
    EXPECT_EQ(core.ansicht.Ausschnitt_Rmin, 1);
    EXPECT_EQ(core.ansicht.Ausschnitt_Hmax, 4);
    EXPECT_FALSE(d.ui.busy);
}

TEST(Druckauftrag, LeererMarkierterTeilWirdAbgewaehltUndInAllenKopienUebersprungen)
{
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    core.netz.netzteile[2].Netzteil_Plotten = false;
    // A part the file holds no lines for: no points, no observation lines.
    Netzteil leer = core.netz.netzteile[1];
    leer.Netzteil_Name = "Leer";
    core.netz.netzteile.anfuegen(leer);
    core.programm.Exemplare = 2;
    std::vector<std::size_t> abgewaehlt;
    d.auftrag->Netzteil_abgewaehlt = [&](std::size_t k) { abgewaehlt.push_back(k); };
    EXPECT_EQ(Plotte_alle_Netzteile(*d.auftrag), 0);
    d.drucker->EndDoc();
    EXPECT_EQ(Seitenzahl(d.pdf()), 12);
    EXPECT_EQ(abgewaehlt, std::vector<std::size_t>{3});
    EXPECT_FALSE(core.netz.netzteile[3].Netzteil_Plotten);
    EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
}

TEST(Druckauftrag, EineAenderungDieInKeineDateiKommtBleibtUndNichtsWirdGeplottet)
{
    // A label dragged in the part shown, then the print of all parts while no descriptor
    // is free: the write-back cannot put the change anywhere, and loading the other parts
    // would drop it. Asked, the user keeps it: nothing is plotted, and the part stays as it is.
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    core.teil.punkte[2].Punkt_Offset_Rechts = 77.5;
    std::int16_t abbruch = 0;
    {
        rlimit vorher {};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
        rlimit wenige = vorher;
        wenige.rlim_cur = std::min<rlim_t>(vorher.rlim_cur, 256);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &wenige), 0);
        std::vector<int> belegt;
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            belegt.push_back(fd);
        abbruch = Plotte_alle_Netzteile(*d.auftrag);
        for (const int fd : belegt)
            ::close(fd);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &vorher), 0);
    }
    EXPECT_EQ(abbruch, 1);
    EXPECT_TRUE(core.programm.Netzteildaten_ungesichert);
    EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(core.teil.punkte[2].Punkt_Offset_Rechts, 77.5);
    d.drucker->EndDoc();
    EXPECT_FALSE(QFile::exists(d.pdf()));
    // Asked, with Nein as the default, which the fake answers.
    bool gefragt = false;
    for (const std::string& a : d.ui.aufrufe)
        gefragt = gefragt || (a.rfind("askYesNo[Nein] Plotten ", 0) == 0 &&
                              a.find("Sollen die markierten Netzteile trotzdem geplottet werden?") != std::string::npos &&
                              a.find("Bei Ja gehen sie verloren.") != std::string::npos);
    EXPECT_TRUE(gefragt) << ::testing::PrintToString(d.ui.aufrufe);
}

TEST(Druckauftrag, NeinAufDieFrageDrucktNichts)
{
    Druckprobe d;
    Oeffne(d);
    d.ui.antwort_ja = false;
    Drucke_alle_Netzteile(*d.auftrag);
    EXPECT_FALSE(QFile::exists(d.pdf()));
    ASSERT_FALSE(d.ui.aufrufe.empty());
    EXPECT_EQ(d.ui.aufrufe.back(), "askYesNo Plotten Sollen wirklich alle gekennzeichneten\rNetzteile geplottet werden?");
}

TEST(Druckauftrag, KeinTeilMarkiertDrucktNichtsUndStelltDenTeilWiederHer)
{
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    for (std::size_t k = 1; k <= core.netz.Anzahl_Netzteile(); ++k)
        core.netz.netzteile[k].Netzteil_Plotten = false;
    const std::size_t punkte = core.teil.Anzahl_Punkte();
    EXPECT_EQ(Plotte_alle_Netzteile(*d.auftrag), 0);
    d.drucker->EndDoc();
    EXPECT_FALSE(QFile::exists(d.pdf()));
    EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(core.teil.Anzahl_Punkte(), punkte);
}

TEST(Druckauftrag, AutomatischeEinteilungZaehltAbgeschnittenePlusEins)
{
    // An extent reaching exactly one sheet width east of the origin needs two
    // sheets across; one ending west of the origin needs one.
    Druckprobe d;
    Core& core = d.c();
    Plotblock& pb = core.netz.plotblock;
    pb.Grundrissfaktor = 1.0 / 1000;
    pb.Ausrichtung = 1;
    pb.Heftrand = 0;
    pb.Blatt_Auto = true;
    pb.Legendenposition = 0;
    pb.Plotternull_R = 3500000;
    pb.Plotternull_H = 5700000;
    core.teil.objektauswahl.Gitterart = 0;
    core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 0;
    Bestimme_Blattgroesse(core);
    core.layout.ausdehnung.Rmax = pb.Plotternull_R + core.layout.seite.Blattbreite * 1000;
    core.layout.ausdehnung.Hmax = pb.Plotternull_H - 10;
    std::int16_t Abbruch = 0;
    Plotte_Netzteil(*d.auftrag, Abbruch);
    d.drucker->EndDoc();
    EXPECT_EQ(Abbruch, 0);
    EXPECT_EQ(pb.Blaetter_Rechts, 2);
    EXPECT_EQ(pb.Blaetter_Hoch, 1);
    EXPECT_EQ(Seitenzahl(d.pdf()), 2);
    // Sheet 2 starts exactly at the east edge of sheet 1.
    EXPECT_DOUBLE_EQ(d.zustand.blatt.Blatt_Rmin, pb.Plotternull_R + core.layout.seite.Blattbreite / pb.Grundrissfaktor);
}

TEST(Druckauftrag, DruckerfehlerImZweitenTeilBeendetAlleKopienUndStelltDenTeilWiederHer)
{
    // Part "Nord" has six sheets: the seventh page, the first sheet of the
    // second part in copy 1, fails.
    Druckprobe d("Fehler_nach_Seiten=6\n");
    Oeffne(d);
    Core& core = d.c();
    core.programm.Exemplare = 3;
    d.ui.antwort_ja = true;
    d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    core.ansicht.Ausschnitt_Rmin = 10;
    core.ansicht.Ausschnitt_Hmax = 40;
    const std::size_t punkte = core.teil.Anzahl_Punkte();
    Drucke_alle_Netzteile(*d.auftrag);

    EXPECT_EQ(d.rueckfragen.protokoll().size(), 1u);
    EXPECT_FALSE(d.drucker->DokumentOffen());
    EXPECT_EQ(Seitenzahl(d.pdf()), 6);
    EXPECT_TRUE(Seitentext(d.pdf(), 3).contains(QLatin1String("Lagenetz Nord")));
    EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(core.teil.Anzahl_Punkte(), punkte);
    EXPECT_EQ(core.ansicht.Ausschnitt_Rmin, 10);
    EXPECT_EQ(core.ansicht.Ausschnitt_Hmax, 40);
    // Both parts stay marked: a failing printer is not an empty part.
    EXPECT_TRUE(core.netz.netzteile[1].Netzteil_Plotten);
    EXPECT_TRUE(core.netz.netzteile[2].Netzteil_Plotten);
    EXPECT_FALSE(d.ui.busy);
}

TEST(Druckauftrag, BlattzahlenJenseitsDerGrenzeWerdenBegrenztUndDerAuftragEndet)
{
    // Counts beyond 16 bits and below 1 by hand: 999 columns of one sheet.
    // The printer fails after three pages, so the test need not print 999.
    Druckprobe d("Fehler_nach_Seiten=3\n");
    Oeffne(d);
    Core& core = d.c();
    Plotblock& pb = core.netz.plotblock;
    pb.Blatt_Auto = false;
    pb.Blaetter_Rechts = 40000;
    pb.Blaetter_Hoch = -3;
    d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    std::int16_t Abbruch = 0;
    Plotte_Netzteil(*d.auftrag, Abbruch);
    d.drucker->EndDoc();
    EXPECT_EQ(Abbruch, 1);
    EXPECT_EQ(pb.Blaetter_Rechts, kBlaetter_Hoechstzahl);
    EXPECT_EQ(pb.Blaetter_Hoch, 1);
    ASSERT_EQ(Seitenzahl(d.pdf()), 3);
    EXPECT_EQ(Blattlabel(Seitentext(d.pdf(), 1)), QStringLiteral("Blatt 1.1 (999.1)"));
    EXPECT_EQ(Blattlabel(Seitentext(d.pdf(), 3)), QStringLiteral("Blatt 3.1 (999.1)"));
}

TEST(Druckauftrag, BegrenzteEinteilungWirdVorDemDruckEinmalGemeldet)
{
    Druckprobe d("Fehler_nach_Seiten=1\n");
    Oeffne(d);
    Core& core = d.c();
    core.layout.Blaetter_begrenzt = true;
    core.programm.Exemplare = 2;
    d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"), platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    Drucke_aktuelles_Netzteil(*d.auftrag);
    long meldungen = 0;
    for (const std::string& a : d.ui.aufrufe)
        meldungen += a.rfind("showMessage Plotten ", 0) == 0;
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(Seitenzahl(d.pdf()), 1);
}

TEST(Druckauftrag, BegrenzteEinteilungEinesAnderenTeilsWirdEinmalGemeldet)
{
    // Nord prints its six sheets; Süd's counts, set by hand beyond the bound,
    // are known only when the job reads it: told once, before its first sheet,
    // though two copies are asked for. The printer fails on Süd's first sheet.
    Druckprobe d("Fehler_nach_Seiten=6\n");
    Oeffne(d);
    Core& core = d.c();
    core.programm.Exemplare = 2;
    d.ui.antwort_ja = true;
    Netzteil& sued = core.netz.netzteile[2];
    sued.Netzteil_Ausrichtung = 1;
    sued.Netzteil_Blatt_Auto = false;
    sued.Netzteil_Blaetter_Rechts = 40000;
    sued.Netzteil_Blaetter_Hoch = 1;
    ASSERT_FALSE(core.layout.Blaetter_begrenzt);
    d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                platform::vbOKOnly | platform::vbCritical, platform::vbOK);
    Drucke_alle_Netzteile(*d.auftrag);
    long meldungen = 0;
    for (const std::string& a : d.ui.aufrufe)
        meldungen += a.rfind("showMessage Plotten ", 0) == 0;
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(Seitenzahl(d.pdf()), 6);
}

TEST(Druckauftrag, OhneMassstabOderBlattflaecheEndetDerAuftragMitMeldung)
{
    // Without a plan scale (0, negative, NaN) there is no sheet to map: the job
    // reports and stops instead of printing a degenerate division.
    for (double f : {0.0, -1.0 / 1000, std::nan("")}) {
        Druckprobe d;
        Oeffne(d);
        d.c().netz.plotblock.Grundrissfaktor = f;
        d.rueckfragen.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"),
                                    QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                                    platform::vbOKOnly | platform::vbCritical, platform::vbOK);
        std::int16_t Abbruch = 0;
        Plotte_Netzteil(*d.auftrag, Abbruch);
        d.drucker->EndDoc();
        EXPECT_EQ(Abbruch, 1) << f;
        EXPECT_EQ(d.rueckfragen.protokoll().size(), 1u) << f;
        EXPECT_FALSE(QFile::exists(d.pdf())) << f;
        EXPECT_FALSE(d.ui.busy);
    }
}

} // namespace
