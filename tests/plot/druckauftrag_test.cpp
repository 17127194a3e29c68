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
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "druckprobe.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/schreiben.h"
#include "kalmor/sitzungsaenderung.h"

namespace {

using namespace druckprobe;

const std::string kBeispiel = std::string(KALMOR_SOURCE_DIR) + "/examples/ka_beispiel.dat";

// Opens a copy of the sample file (the write-back writes beside it) with part
// 1 "Nord" current: 1:2500, landscape, 2 x 3 sheets set by hand. Unless `wie_gelesen`,
// without grid and boundaries.
void Oeffne(Druckprobe& d, bool wie_gelesen = false)
{
    const std::string ziel = d.ordner.filePath(QStringLiteral("ka_beispiel.dat")).toStdString();
    std::filesystem::copy_file(kBeispiel, ziel);
    Core& core = d.c();
    core.programm.Graphikdatei_Pfad = ziel;
    ASSERT_TRUE(Lies_und_oeffne_Graphikdatei(core));
    ASSERT_TRUE(Ermittle_Maxima(core));
    ASSERT_TRUE(Lade_Netzteil_zur_Anzeige(core));
    core.programm.Datei_offen = 1;
    if (wie_gelesen)
        return;
    // Local grid and no boundary file: the sheets carry frame, legend and network only.
    core.teil.objektauswahl.Gitterart = 0;
    core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 0;
}

// Shows part k as the network-part window does: the part shown written back,
// its plot settings into the table, then the content load of part k.
void Zeige_Teil(Druckprobe& d, std::size_t k)
{
    Core& core = d.c();
    ASSERT_TRUE(Schreibe_Netzteildaten(core));
    ASSERT_TRUE(Darf_Netzteil_verlassen(core, Schritt::Netzteilwechsel));
    Kopiere_in_Netzteil(core.netz.plotblock, core.netz.netzteile[core.netz.Aktuelles_Netzteil]);
    core.netz.Aktuelles_Netzteil = k;
    Kopiere_in_Plotblock(core.netz.netzteile[k], core.netz.plotblock);
    ASSERT_TRUE(Lade_Netzteil_zur_Anzeige(core));
}

// Every file of the test's folder but the printed documents, with its bytes.
std::map<std::string, std::string> Dateien(const Druckprobe& d)
{
    std::map<std::string, std::string> inhalt;
    for (const auto& e : std::filesystem::directory_iterator(d.ordner.path().toStdString())) {
        if (e.path().extension() == ".pdf" || e.path().extension() == ".ini")
            continue;
        std::ifstream f(e.path(), std::ios::binary);
        inhalt[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return inhalt;
}

// The questions and boxes the user got (the fake also records pointers and lists).
std::vector<std::string> Fragen(const Druckprobe& d)
{
    std::vector<std::string> fragen;
    for (const std::string& a : d.ui.aufrufe)
        if (a.rfind("ask", 0) == 0 || a.rfind("showMessage", 0) == 0)
            fragen.push_back(a);
    return fragen;
}

// What a user sees of the part shown and what the session knows of it.
struct Teilbild {
    std::vector<Text> titel;
    Objektauswahl schalter;
    Punkttabelle punkte;
    Numbezoffsettabelle offsets;
    Linientabelle linien;
    Plotblock plotblock;
    std::size_t netzteil = 0;
    Pruefsumme stand = 0;
    std::optional<Pruefsumme> gespeichert;
    bool ungesichert = false;
    bool geaendert = false;

    explicit Teilbild(const Core& c)
        : titel{c.titelzeilen[2].getTitelText(), c.titelzeilen[3].getTitelText(), c.titelzeilen[4].getTitelText()},
          schalter(c.teil.objektauswahl), punkte(c.teil.punkte), offsets(c.teil.numbezoffsets), linien(c.linien.linien),
          plotblock(c.netz.plotblock), netzteil(c.netz.Aktuelles_Netzteil), stand(Netzteilstand(c)),
          gespeichert(c.programm.Netzteilstand_gespeichert), ungesichert(c.programm.Netzteildaten_ungesichert),
          geaendert(Sitzung_geaendert(c))
    {
    }
    bool operator==(const Teilbild&) const = default;
};

void Vergleiche(const Teilbild& vorher, const Teilbild& nachher)
{
    EXPECT_EQ(nachher.titel, vorher.titel);
    EXPECT_TRUE(nachher.schalter == vorher.schalter);
    EXPECT_TRUE(nachher.punkte == vorher.punkte);
    EXPECT_TRUE(nachher.offsets == vorher.offsets);
    EXPECT_TRUE(nachher.linien == vorher.linien);
    EXPECT_EQ(nachher.plotblock.Grundrissfaktor, vorher.plotblock.Grundrissfaktor);
    EXPECT_EQ(nachher.plotblock.Ausrichtung, vorher.plotblock.Ausrichtung);
    EXPECT_EQ(nachher.plotblock.Blaetter_Rechts, vorher.plotblock.Blaetter_Rechts);
    EXPECT_EQ(nachher.plotblock.Blaetter_Hoch, vorher.plotblock.Blaetter_Hoch);
    EXPECT_EQ(nachher.plotblock.Plotternull_R, vorher.plotblock.Plotternull_R);
    EXPECT_EQ(nachher.plotblock.Plotternull_H, vorher.plotblock.Plotternull_H);
    EXPECT_EQ(nachher.netzteil, vorher.netzteil);
    EXPECT_EQ(nachher.stand, vorher.stand);
    EXPECT_EQ(nachher.gespeichert, vorher.gespeichert);
    EXPECT_EQ(nachher.ungesichert, vorher.ungesichert);
    EXPECT_EQ(nachher.geaendert, vorher.geaendert);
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
    // is free: the write-back cannot put the change anywhere, and the one question comes
    // before the job and its file dialog. Nein (the default): nothing is plotted, and the
    // part stays as it is. Ja: the parts are plotted, and the part shown comes back with
    // its change, which still stands in no file.
    for (bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "Ja" : "Nein");
        Druckprobe d;
        Oeffne(d);
        Core& core = d.c();
        core.teil.punkte[2].Punkt_Offset_Rechts = 77.5;
        d.ui.antwort_ja = ja;
        bool darf = !ja;
        {
            rlimit vorher {};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
            rlimit wenige = vorher;
            wenige.rlim_cur = std::min<rlim_t>(vorher.rlim_cur, 256);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &wenige), 0);
            std::vector<int> belegt;
            for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                belegt.push_back(fd);
            darf = Darf_alle_Netzteile_plotten(core);
            for (const int fd : belegt)
                ::close(fd);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &vorher), 0);
        }
        EXPECT_EQ(darf, ja);
        // Asked, with Nein as the default button.
        const auto fragen = Fragen(d);
        ASSERT_EQ(fragen.size(), 1u) << ::testing::PrintToString(d.ui.aufrufe);
        EXPECT_EQ(fragen[0].rfind("askYesNo[Nein] Plotten ", 0), 0u);
        EXPECT_NE(fragen[0].find("Sollen die markierten Netzteile trotzdem geplottet werden?"), std::string::npos);
        if (darf) {
            EXPECT_EQ(Plotte_alle_Netzteile(*d.auftrag), 0);
        }
        d.drucker->EndDoc();
        EXPECT_EQ(QFile::exists(d.pdf()), ja);
        EXPECT_TRUE(core.programm.Netzteildaten_ungesichert);
        EXPECT_FALSE(core.programm.Netzteildaten_Fehler.empty());
        EXPECT_EQ(core.netz.Aktuelles_Netzteil, 1u);
        EXPECT_EQ(core.teil.punkte[2].Punkt_Offset_Rechts, 77.5);
    }
}

TEST(Druckauftrag, JederTeilMitSeinenTitelnUndDerGezeigteTeilBleibtWieErWar)
{
    // "Nord" has Titel2 and Titel3, "Sued" only Titel2. Sued is shown; the print of both
    // parts puts each part's own titles on paper, and afterwards Sued is exactly as it
    // was: content, titles, switches, plot settings and what the session knows of it.
    // The print writes no file, asks nothing beyond its confirmation, and the close
    // finds nothing changed.
    Druckprobe d;
    Oeffne(d, true);
    Core& core = d.c();
    Zeige_Teil(d, 2);
    ASSERT_EQ(core.titelzeilen[3].getTitelText(), "");
    const Teilbild vorher(core);
    ASSERT_FALSE(vorher.geaendert);
    const auto dateien = Dateien(d);
    d.ui.aufrufe.clear();
    d.ui.antwort_ja = true;
    Drucke_alle_Netzteile(*d.auftrag);

    EXPECT_EQ(Fragen(d),
              std::vector<std::string>{"askYesNo Plotten Sollen wirklich alle gekennzeichneten\rNetzteile geplottet werden?"});
    const int seiten = Seitenzahl(d.pdf());
    ASSERT_GT(seiten, 6);
    QString nord, sued;
    for (int s = 1; s <= seiten; ++s)
        (s <= 6 ? nord : sued) += Seitentext(d.pdf(), s);
    EXPECT_TRUE(nord.contains(QLatin1String("Lagenetz Nord")));
    EXPECT_TRUE(nord.contains(QLatin1String("Epochen 2024 - 2026")));
    EXPECT_TRUE(sued.contains(QLatin1String("hennetz S")));
    EXPECT_FALSE(sued.contains(QLatin1String("Epochen 2024 - 2026"))) << "Nord's third title on Sued's legend";

    Vergleiche(vorher, Teilbild(core));
    EXPECT_EQ(Dateien(d), dateien) << "the print wrote a file";
    // The session counts from the loads of the window alone: Nord, shown first, and
    // Sued, switched to, are both as loaded, so the close has nothing to keep.
    EXPECT_FALSE(Sitzung_geaendert(core));
    const std::string pfad = core.programm.Graphikdatei_Pfad;
    d.ui.aufrufe.clear();
    ASSERT_TRUE(Schreibe_Datei_und_Schliesse(core));
    EXPECT_TRUE(Fragen(d).empty()) << ::testing::PrintToString(d.ui.aufrufe);
    std::ifstream f(pfad, std::ios::binary);
    const std::string datei(std::istreambuf_iterator<char>(f), {});
    std::size_t titel3 = 0;
    for (std::size_t i = datei.find("Titel3"); i != std::string::npos; i = datei.find("Titel3", i + 1))
        ++titel3;
    EXPECT_EQ(titel3, 1u) << "Nord's Titel3 only";
}

TEST(Druckauftrag, WasKeineDateiHaeltBleibtNachDemDruckUndNichtsWirdGemerkt)
{
    // The part shown holds what no file holds: a label of a point without a signature
    // line moved, and a change of its own titles and a switch written nowhere yet. After
    // the print (no change asked about, none lost) the part is exactly as before, and
    // the job recorded no state of the session: the part write-back still knows what
    // the copy in use holds.
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    ASSERT_GT(core.teil.Anzahl_Punkte(), core.teil.Anzahl_Signaturpunkte);
    Punkt& ohne_signatur = core.teil.punkte[core.teil.Anzahl_Signaturpunkte + 1];
    ohne_signatur.Punkt_Offset_Rechts = 12.5;
    ohne_signatur.Punkt_Offset_Hoch = -40;
    ASSERT_TRUE(Schreibe_Netzteildaten(core));
    core.titelzeilen[3].setTitelText("nur im Programm");
    core.teil.objektauswahl.Mit_Punktsignaturen = 0;
    const Teilbild vorher(core);
    ASSERT_NE(vorher.stand, vorher.gespeichert);
    const auto dateien = Dateien(d);
    d.ui.aufrufe.clear();
    // Straight into the job: it writes nothing back and asks nothing.
    EXPECT_EQ(Plotte_alle_Netzteile(*d.auftrag), 0);
    d.drucker->EndDoc();
    Vergleiche(vorher, Teilbild(core));
    EXPECT_EQ(Dateien(d), dateien);
    EXPECT_TRUE(Fragen(d).empty()) << ::testing::PrintToString(d.ui.aufrufe);
}

TEST(Druckauftrag, AbbrechenImDateidialogDrucktNichts)
{
    // Print into a file chosen, the file dialog cancelled: no page on the printer, for
    // the current part and for all parts; the print into a file stays chosen.
    for (bool alle : {false, true}) {
        SCOPED_TRACE(alle ? "all parts" : "current part");
        Druckprobe d;
        Oeffne(d);
        Core& core = d.c();
        core.programm.In_Datei_drucken = true;
        d.ui.ausgabedatei_antwort = std::nullopt;
        d.ui.antwort_ja = true;
        if (alle)
            Drucke_alle_Netzteile(*d.auftrag);
        else
            Drucke_aktuelles_Netzteil(*d.auftrag);
        EXPECT_FALSE(d.drucker->DokumentOffen());
        EXPECT_FALSE(QFile::exists(d.pdf()));
        EXPECT_TRUE(core.programm.In_Datei_drucken);
        const auto fragen = Fragen(d);
        ASSERT_FALSE(fragen.empty());
        EXPECT_EQ(fragen.back().rfind("askOutputFile Ausgabe in Datei", 0), 0u) << fragen.back();
    }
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

TEST(Druckauftrag, OhneBibliothekEinKastenEinmalUndKeineBlattbezeichnung)
{
    // A map-sheet grid of a DHDN part printed without the coordinate library: the grid
    // and the sheet designation are left out, and a box says so once, however often
    // the user prints.
    Druckprobe d;
    Oeffne(d);
    Core& core = d.c();
    core.teil.objektauswahl.Gitterart = 1;
    core.teil.objektauswahl.Bezugssystem = 1;
    core.teil.objektauswahl.Bezug_Ellipsoid = 1;
    core.teil.objektauswahl.Bezug_Abbildung = 1;
    d.koordinaten.vorhanden = false;
    d.koordinaten.aufrufe.clear();
    d.ui.antwort_ja = true;
    Drucke_aktuelles_Netzteil(*d.auftrag);
    Drucke_alle_Netzteile(*d.auftrag);
    long kaesten = 0;
    for (const std::string& a : d.ui.aufrufe)
        kaesten += a.rfind("showMessage Plotten Die Koordinatenbibliothek libdorvalix.so ist nicht verf", 0) == 0;
    EXPECT_EQ(kaesten, 1) << ::testing::PrintToString(d.ui.aufrufe);
    EXPECT_TRUE(d.koordinaten.aufrufe.empty()) << "no call of a missing library";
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
