// The main window driven by its controls' names: start-up in both modes, the road of a
// file, the map-view states, the view commands with their undo, the rubber band and the
// three exits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "testprogramm.h"

using namespace testprogramm;

namespace {

// Part B lies wholly inside part A, so the joint extent is that of part A alone: 2000 m wide and
// 1000 m high. The margins checked after opening (100 and 50) are worked out from these numbers,
// so moving or enlarging a part means changing those expectations too.
Testdatei Zwei_Teile()
{
    return Testdatei{{{"Teil A", 120, 300, 4500000, 5600000, 4502000, 5601000},
                      {"Teil B", 80, 100, 4501000, 5600500, 4501500, 5600900}}};
}

// Builds the scripted answer for one message box. With text_enthaelt set, textteil may be just a
// fragment of the shown text, which lets a test leave out paths and line breaks. The answer has to
// be queued with erwarte before the action that brings up the box.
platform::SkriptRueckfragen::Antwort Meldung(const QString& titel, const QString& textteil, int ergebnis = platform::vbOK)
{
    platform::SkriptRueckfragen::Antwort a;
    a.titel = titel;
    a.text = textteil;
    a.text_enthaelt = true;
    a.ergebnis = ergebnis;
    return a;
}

// Answer for the file dialog, with the ok flag left at its default. A test that wants the dialog
// cancelled sets ok to false on the returned value.
platform::SkriptRueckfragen::Antwort Dateiwahl(const std::string& pfad)
{
    platform::SkriptRueckfragen::Antwort a;
    a.art = platform::Rueckfrageart::Datei;
    a.titel = QStringLiteral("Graphikdatei öffnen");
    a.datei.FileName = QString::fromStdString(pfad);
    return a;
}

// Starts the program in normal mode before each test, with one graphic file ready but not yet
// opened. h points to a window the program holds, so once a test has ended the program it may only
// ask the registry or the core, no longer h.
struct Hauptfenster : ::testing::Test {
    Testprogramm t;
    frmBrisko* h = nullptr;
    Text datei;
    void SetUp() override
    {
        datei = Lege_Datei_an(t.dir, "ka0815.dat");
        // The file is needed twice under the same path: on disk, for the checks made on the file
        // system, and here, for the content the test core hands out when it is read.
        t.kern->dateien[datei] = Zwei_Teile();
        h = &t.Starte();
    }
    void Oeffne(const Text& pfad)
    {
        // The answer is queued first because the trigger runs the whole open, dialog included,
        // before it returns.
        t.rueckfragen.erwarte(Dateiwahl(pfad));
        // A failing ASSERT leaves just this helper, not the calling test, which then goes on with
        // no file opened and an unused answer in the queue.
        ASSERT_TRUE(h->menue["m_datei_beliebig"].Enabled());
        h->menue["m_datei_beliebig"].Action()->trigger();   // as the user chooses it
    }
    // Button numbers count from 1 and include the separators, so 8 is lupe_plus and 19 is beenden.
    bool Knopf(int nr) { return h->tlb_brisko->Buttons(nr).Enabled(); }
};

} // namespace

TEST_F(Hauptfenster, NormalStartLeavesTheDesignedShell)
{
    EXPECT_EQ(h->Caption(), QStringLiteral("KALMOR - [keine Graphikdatei eröffnet]"));
    EXPECT_EQ(h->objectName(), "frmBrisko");
    EXPECT_EQ(h->findChild<QWidget*>("pic_brisko"), h->pic_brisko);
    ASSERT_EQ(h->tlb_brisko->Anzahl(), 19);
    // Position i - 1 holds the key of button i. An empty key marks a separator, which gives
    // separators at 2, 4, 7, 15 and 18.
    const char* keys[] = {"datei_öffnen", "", "rückgängig", "", "netzteile", "maßstäbe", "", "lupe_plus", "lupe_minus",
                          "schiebe_rechts", "schiebe_links", "schiebe_hoch", "schiebe_runter", "schiebe_original", "",
                          "plot_ein", "plot_aus", "", "beenden"};
    for (int i = 1; i <= 19; ++i) {
        EXPECT_EQ(h->tlb_brisko->Buttons(i).Key(), QString::fromUtf8(keys[i - 1])) << i;
        EXPECT_EQ(h->tlb_brisko->Buttons(i).Separator(), keys[i - 1][0] == 0) << i;
        if (!h->tlb_brisko->Buttons(i).Separator()) {
            // Before a file is open, just opening (1) and ending (19) can be clicked.
            EXPECT_EQ(Knopf(i), i == 1 || i == 19) << "button " << i;
        }
    }
    EXPECT_EQ(h->tlb_brisko->Buttons(3).ToolTipText(), "Rückgängig:");
    for (const char* m : {"m_brisko_objekte", "m_brisko_ansicht", "m_brisko_plotten", "m_brisko_optionen"})
        EXPECT_FALSE(h->menue[m].Enabled()) << m;
    EXPECT_EQ(h->menue["m_brisko_objekte"].Menu(), nullptr) << "Objekte is a command on the bar";
    EXPECT_TRUE(h->menue["m_ansicht_netzteile"].Checked());
    // Only the two windows of Ansicht carry a check mark; every command is a plain item.
    EXPECT_EQ(h->menue.Abhakbare(), (std::vector<QString>{"m_ansicht_netzteile", QStringLiteral("m_ansicht_maßstab")}));
    for (QAction* a : h->menueleiste->findChildren<QAction*>()) {
        // Actions without an object name are passed over, since they cannot be matched with a
        // command.
        if (!a->objectName().isEmpty()) {
            EXPECT_EQ(a->isCheckable(), a->objectName() == "m_ansicht_netzteile" ||
                                            a->objectName() == QStringLiteral("m_ansicht_maßstab"))
                << a->objectName().toStdString();
        }
    }
    EXPECT_FALSE(h->menue["m_ansicht_undo"].Enabled());
    EXPECT_EQ(h->menue["m_datei_beliebig"].Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(h->menue["m_brisko_hilfe"].Visible());
    EXPECT_EQ(t.core().programm.Einstellungsdatei_Pfad, t.Pfad("Kelvaro AG/KALMOR.INI"));
    EXPECT_TRUE(std::filesystem::is_directory(t.Pfad("Kelvaro AG")));
    // The start-up order of the core's calls.
    const std::vector<std::string> anfang(t.kern->log.begin(), t.kern->log.begin() + 6);
    // The first six log entries alone are compared, so calls added after Lies_Einstellungen do not
    // disturb this check, while one slipped in before it does.
    EXPECT_EQ(anfang, (std::vector<std::string>{"Pruefe_Drucker", "Pruefe_Farbdrucker", "Fuelle_Massstabsliste",
                                                "Setze_Einstellungen_Start", "Setze_Titelzeilen_Standard",
                                                "Lies_Einstellungen"}));
    EXPECT_EQ(t.core().programm.Programm_aktiv, true);
    EXPECT_EQ(t.core().programm.Datei_offen, 0);
    // Red is the lowest byte, then green, then blue: 255, 250 and 240 make 15792895.
    EXPECT_EQ(h->pic_brisko->BackColor(), 255 + 256 * 250 + 65536 * 240);
    // fehler collects the messages of errors caught in handlers. Many tests end with this check,
    // because such an error would otherwise pass unnoticed while the program runs on.
    EXPECT_TRUE(t.fehler.empty());
}

TEST(Start, RecentFilesAndTheOneTimeMoveOfOldSettings)
{
    Testprogramm t;
    const Text ini = t.Pfad("Kelvaro AG/KALMOR.INI");
    // Keys of the test profile are path, section and entry joined by bars. The blanks around the
    // value are there on purpose: the list and the caption must show it trimmed, and the same goes
    // for the N below.
    t.profile->werte[ini + "|GRAPHIKDATEIEN|Graphikdatei_1"] = "  /daten/ka1.dat ";
    // Entry 2 is left out to show that start-up keeps the gap: entry 3 stays at place 3, and place
    // 2 becomes a disabled item with an empty name.
    t.profile->werte[ini + "|GRAPHIKDATEIEN|Graphikdatei_3"] = "/daten/ka3.dat";
    t.profile->werte[ini + "|START|Bestaetigung"] = " N ";
    // The unnamed stream is closed at the end of the statement, so the old file is complete on
    // disk before the start looks for it.
    std::ofstream(t.Pfad("windows/KALMOR.INI")) << "[START]\r\n";
    frmBrisko& h = t.Starte();
    EXPECT_FALSE(h.menue["m_ansicht_undo"].Enabled());
    EXPECT_EQ(h.menue["m_datei_alt(1)"].Caption(), "&1: /daten/ka1.dat");
    EXPECT_TRUE(h.menue["m_datei_alt(1)"].Enabled());
    EXPECT_EQ(h.menue["m_datei_alt(2)"].Caption(), "&2: ");
    EXPECT_FALSE(h.menue["m_datei_alt(2)"].Enabled());
    // No file is created at this path, so being enabled depends on the entry having a name.
    // Whether the file exists is checked when the item is chosen.
    EXPECT_TRUE(h.menue["m_datei_alt(3)"].Enabled());
    EXPECT_FALSE(h.menue["m_datei_alt(4)"].Enabled());
    EXPECT_EQ(t.core().programm.Letzte_Graphikdateien[1], "/daten/ka1.dat");
    EXPECT_EQ(t.core().programm.Bestaetigung, "N");
    EXPECT_TRUE(std::filesystem::exists(ini)) << "copied from the old place";
    EXPECT_FALSE(std::filesystem::exists(t.Pfad("windows/KALMOR.INI"))) << "and removed there";

    // With a settings file in its place, an old one is neither read nor touched.
    Testprogramm zwei;
    std::filesystem::create_directories(zwei.Pfad("Kelvaro AG"));
    std::ofstream(zwei.Pfad("Kelvaro AG/KALMOR.INI")) << "[START]\r\nBestaetigung=J\r\n";
    std::ofstream(zwei.Pfad("windows/KALMOR.INI")) << "[START]\r\nBestaetigung=N\r\n";
    zwei.Starte();
    EXPECT_TRUE(std::filesystem::exists(zwei.Pfad("windows/KALMOR.INI")));
    std::ifstream neu(zwei.Pfad("Kelvaro AG/KALMOR.INI"));
    std::string erste;
    std::getline(neu, erste);
    // getline removes the line feed only, so the carriage return of the Windows line end is still
    // part of the string.
    EXPECT_EQ(erste, "[START]\r");
}

TEST(Start, AnOldSettingsFileThatCannotBeCopiedWholeStaysAndIsRead)
{
    // The copy to the new place fails part-way (a file-size limit cuts it as a full disk or
    // a quota does) or cannot start (a file stands where the folder should): the old file
    // stays as it was, this run's settings and recent files come from it, and it is the file
    // the end writes; nothing of the copy is left at the new name; one box says so.
    struct Fall {
        const char* name;
        // True puts an ordinary file where the settings folder belongs, so the folder cannot be
        // created and the copy never begins.
        bool ordner_ist_datei;
        // Largest size in bytes a file may reach while the program starts. RLIM_INFINITY leaves
        // writing unrestricted.
        rlim_t grenze;
    };
    const Fall faelle[] = {
        {"the copy cut short", false, 100},
        {"no folder for it", true, RLIM_INFINITY},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Testprogramm t;
        const Text alt = t.Pfad("windows/KALMOR.INI");
        // The long comment line brings the file above 4000 bytes, so a limit of 100 is sure to cut
        // the copy in the middle.
        const std::string inhalt = "[START]\r\nBestaetigung=N\r\n[GRAPHIKDATEIEN]\r\nGraphikdatei_1=/daten/ka1.dat\r\n" +
                                   std::string(4000, ';') + "\r\n";
        std::ofstream(alt, std::ios::binary) << inhalt;
        if (f.ordner_ist_datei)
            std::ofstream(t.Pfad("Kelvaro AG")) << "keine Ordner";
        // The values are stored under the old path alone. They can reach the program only if it
        // really goes on with the old file, which the checks on Bestaetigung and the recent file
        // make use of.
        t.profile->werte[alt + "|START|Bestaetigung"] = "N";
        t.profile->werte[alt + "|GRAPHIKDATEIEN|Graphikdatei_1"] = "/daten/ka1.dat";
        t.rueckfragen.erwarte(Meldung(QStringLiteral("Einstellungen"),
                                      QStringLiteral("kann nicht nach\r%1\rverschoben werden")
                                          .arg(QString::fromStdString(t.Pfad("Kelvaro AG/KALMOR.INI")))));
        {
            // Beyond the limit a write fails (EFBIG) instead of ending the process.
            struct sigaction ignorieren {}, vorher {};
            ignorieren.sa_handler = SIG_IGN;
            // The signal has to be ignored before the limit is lowered, and the limit is lifted
            // again before the old handler returns. In any other order a write in between could
            // end the test process.
            sigaction(SIGXFSZ, &ignorieren, &vorher);
            rlimit alt_grenze{};
            getrlimit(RLIMIT_FSIZE, &alt_grenze);
            rlimit grenze = alt_grenze;
            // A soft limit above the hard one is refused by setrlimit, so even RLIM_INFINITY is
            // cut down to what the process is allowed.
            grenze.rlim_cur = std::min(f.grenze, alt_grenze.rlim_max);
            setrlimit(RLIMIT_FSIZE, &grenze);
            t.Starte();
            // The limit holds for the whole process, including whatever the test run itself
            // writes, so it covers nothing but the start.
            setrlimit(RLIMIT_FSIZE, &alt_grenze);
            sigaction(SIGXFSZ, &vorher, nullptr);
        }
        // An answer still in the queue would mean that its box was never shown.
        EXPECT_TRUE(t.rueckfragen.unbenutzt().empty()) << "the box that says so";
        std::ifstream gelesen(alt, std::ios::binary);
        // Compared byte for byte through a binary stream, so a shortened or rewritten file would
        // show up as well as a missing one.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gelesen), {}), inhalt) << "the old file as it was";
        EXPECT_EQ(t.core().programm.Einstellungsdatei_Pfad, alt);
        EXPECT_EQ(t.core().programm.Bestaetigung, "N");
        EXPECT_EQ(t.core().programm.Letzte_Graphikdateien[1], "/daten/ka1.dat");
        EXPECT_EQ(t.haupt().menue["m_datei_alt(1)"].Caption(), "&1: /daten/ka1.dat");
        // In the second case a plain file stands at this path, so there is no folder to look into.
        if (!f.ordner_ist_datei) {
            EXPECT_TRUE(std::filesystem::is_directory(t.Pfad("Kelvaro AG")));
            EXPECT_TRUE(std::filesystem::is_empty(t.Pfad("Kelvaro AG"))) << "nothing of the copy left";
        }
    }
}

TEST(Start, ControlFileModeShowsItsFileAndHidesTheFileCommands)
{
    // Passing a file name to the start selects the control-file mode. A plain name is first looked
    // for in the settings folder, where this test puts the file.
    Testprogramm t("projekt.ini");
    const Text datei = Lege_Datei_an(t.dir, "ka_steuer.dat");
    t.kern->dateien[datei] = Zwei_Teile();
    std::filesystem::create_directories(t.Pfad("Kelvaro AG"));
    const Text steuer = t.Pfad("Kelvaro AG/projekt.ini");
    std::ofstream(steuer) << "[KALMOR]\r\n";
    // Again padded with blanks: the path the core holds after the start must equal datei without
    // them.
    t.profile->werte[steuer + "|KALMOR|Graphikdatei"] = " " + datei + " ";
    t.profile->werte[steuer + "|KALMOR|Titel"] = "Projekt Nord";
    frmBrisko& h = t.Starte();
    EXPECT_EQ(t.core().programm.Einstellungsdatei_Pfad, steuer);
    for (const char* m : {"m_datei_beliebig", "m_datei_n1", "m_datei_n3", "m_datei_alt(1)", "m_datei_alt(4)", "m_brisko_hilfe"})
        EXPECT_FALSE(h.menue[m].Visible()) << m;
    EXPECT_TRUE(h.menue["m_datei_beenden"].Visible());
    // The toolbar button has to follow the hidden menu command, or the user could still open
    // another file through it.
    EXPECT_FALSE(h.tlb_brisko->Buttons(1).Enabled());
    // No dialog answer was queued: the file named in the control file is opened by the start
    // itself.
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    EXPECT_EQ(t.core().programm.Graphikdatei_Pfad, datei);
    // The title from the control file stands where the normal mode shows the program name and
    // path. The part in brackets is the first one of the file.
    EXPECT_TRUE(h.Caption().startsWith("Projekt Nord (Teil A): ")) << h.Caption().toStdString();
    EXPECT_TRUE(t.programm->reg.Geladen<frmNetzteile>());
    EXPECT_TRUE(t.fehler.empty());
}

TEST(Start, ControlFileIconIsTakenOnlyWhenItsFileExists)
{
    for (const bool vorhanden : {false, true}) {
        Testprogramm t("/abs/steuer.ini");
        // The icon is given by a plain name and looked up in the program folder, which is where
        // the second pass saves the picture.
        t.profile->werte["/abs/steuer.ini|KALMOR|Icon"] = " projekt.png ";
        if (vorhanden) {
            QImage bild(16, 16, QImage::Format_RGB32);
            bild.fill(Qt::red);
            ASSERT_TRUE(bild.save(QString::fromStdString(t.Pfad("programm/projekt.png")), "PNG"));
        }
        frmBrisko& h = t.Starte();
        EXPECT_EQ(t.core().programm.Einstellungsdatei_Pfad, "/abs/steuer.ini") << "an absolute name is taken as it is";
        // Without the picture the path stays empty, and the start goes on without a message.
        EXPECT_EQ(t.core().programm.Icondatei_Pfad, vorhanden ? t.Pfad("programm/projekt.png") : Text());
        EXPECT_EQ(h.Caption(), QStringLiteral("KALMOR - [keine Graphikdatei eröffnet]"));
        if (vorhanden) {
            auto& n = t.programm->reg.Hole<frmNetzteile>();
            EXPECT_FALSE(n.windowIcon().isNull()) << "later windows take the icon";
        }
    }
}

// A name found in neither place resolves to the Windows folder, and the start ends as an ordinary
// one without a file: no error, and the exit still usable.
TEST(Start, ControlFileWithoutGraphicFileFallsBackToTheConfiguredFolder)
{
    Testprogramm t("fehlt.ini");
    frmBrisko& h = t.Starte();
    EXPECT_EQ(t.core().programm.Einstellungsdatei_Pfad, t.Pfad("windows/fehlt.ini"));
    EXPECT_EQ(h.Caption(), QStringLiteral("KALMOR - [keine Graphikdatei eröffnet]"));
    EXPECT_EQ(t.core().programm.Datei_offen, 0);
    EXPECT_TRUE(h.tlb_brisko->Buttons(19).Enabled());
}

TEST_F(Hauptfenster, OpenSequenceRunsInOrderAndDrawsTheWholeView)
{
    Oeffne(datei);
    // Cleared after the first opening, so the list below holds the calls of the second one alone.
    t.kern->log.clear();
    Oeffne(datei);   // the open file again: written back first, then read anew
    // The order matters because both openings use the same path: the parts are written and the
    // file closed before anything is read, otherwise the session's changes would be lost or old
    // content shown.
    EXPECT_EQ(t.kern->log, (std::vector<std::string>{"Schreibe_Netzteildaten", "Schreibe_Datei_und_Schliesse",
                                                     "Aktualisiere_Dateiliste", "Setze_Vektormassstaebe_Standard",
                                                     "Lies_Netzteile_und_Massstaebe", "Ermittle_Maxima",
                                                     "Lade_Netzteilinhalt"}));
    Core& c = t.core();
    EXPECT_EQ(c.programm.Datei_offen, 1);
    EXPECT_EQ(Graphikdatei_Suffix(c.programm), "");
    EXPECT_EQ(c.titelzeilen[1].getTitelText(), datei);
    EXPECT_EQ(h->Caption(), QString::fromStdString("KALMOR [" + datei + "] (Teil A): Lagebeobachtungen"));
    for (const char* m : {"m_brisko_objekte", "m_brisko_ansicht", "m_brisko_plotten", "m_brisko_optionen", "m_plotten_ein"})
        EXPECT_TRUE(h->menue[m].Enabled()) << m;
    for (const char* m : {"m_plotten_einstellungen", "m_plotten_aus", "m_plotten_alle"})
        EXPECT_FALSE(h->menue[m].Enabled()) << m;
    for (int nr : {8, 9, 10, 11, 12, 13, 14, 16})
        EXPECT_TRUE(Knopf(nr)) << nr;
    EXPECT_FALSE(Knopf(17));
    EXPECT_FALSE(Knopf(3));
    EXPECT_FALSE(Knopf(5)) << "the network-part window is shown and keeps button 5 off";
    // The whole extent with a margin of 1/20 is visible, at a positive scale.
    const Ansichtszustand& a = c.ansicht;
    // The width of 2000 m gives a margin of 100 on each side, the height of 1000 m one of 50. The
    // checks are bounds and not equalities because the picture rarely has the shape of the extent,
    // so one direction shows more than asked for.
    EXPECT_LE(a.Ausschnitt_Rmin, 4500000 - 100 + 1e-6);
    EXPECT_GE(a.Ausschnitt_Rmax, 4502000 + 100 - 1e-6);
    EXPECT_LE(a.Ausschnitt_Hmin, 5600000 - 50 + 1e-6);
    EXPECT_GE(a.Ausschnitt_Hmax, 5601000 + 50 - 1e-6);
    // Weltfaktor is metres per twip. Both directions must give the same value, or the map would be
    // drawn distorted.
    EXPECT_NEAR((a.Ausschnitt_Rmax - a.Ausschnitt_Rmin) / h->pic_brisko->Breite_twips(), a.Weltfaktor, 1e-12);
    EXPECT_NEAR((a.Ausschnitt_Hmax - a.Ausschnitt_Hmin) / h->pic_brisko->Hoehe_twips(), a.Weltfaktor, 1e-12);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, CancelledDialogChangesNothing)
{
    Oeffne(datei);
    // A copy, not a reference, because it has to outlast whatever the cancelled dialog might do to
    // the view.
    const Ansichtszustand vorher = t.core().ansicht;
    const QString titel = h->Caption();
    t.kern->log.clear();
    platform::SkriptRueckfragen::Antwort a = Dateiwahl("");
    a.ok = false;
    t.rueckfragen.erwarte(a);
    h->menue["m_datei_beliebig"].Ausloesen();
    EXPECT_TRUE(t.kern->log.empty());
    EXPECT_EQ(h->Caption(), titel);
    EXPECT_EQ(t.core().ansicht.Ausschnitt_Rmin, vorher.Ausschnitt_Rmin);
}

// The check for readability has to come before the open file is written back and closed. If it
// came later, a wrong choice would leave the user with no file at all.
TEST_F(Hauptfenster, UnreadableFileKeepsTheOpenFileUnwritten)
{
    Oeffne(datei);
    t.kern->log.clear();
    // A folder named like a graphic file, and (without superuser rights) a file without
    // read permission: neither may cost the file that is open.
    std::vector<Text> unlesbar{t.Pfad("ka_ordner.dat")};
    std::filesystem::create_directory(unlesbar[0]);
    const Text gesperrt = Lege_Datei_an(t.dir, "ka_gesperrt.dat");
    std::filesystem::permissions(gesperrt, std::filesystem::perms::none);
    // A superuser can read the file in spite of its permissions. It is tried here and joins the
    // list only if it really cannot be read, so the test also holds in such an environment.
    if (!std::ifstream(gesperrt).good())
        unlesbar.push_back(gesperrt);
    for (const Text& pfad : unlesbar) {
        // Queued ahead of the dialog answer that Oeffne adds, although the dialog comes first at
        // run time. The test relies on the script not going by position in the queue.
        t.rueckfragen.erwarte(Meldung("KALMOR - Datei öffnen", "kann nicht gelesen werden"));
        Oeffne(pfad);
        EXPECT_TRUE(t.kern->log.empty()) << "no write-back, no close: " << pfad;
        EXPECT_EQ(t.core().programm.Graphikdatei_Pfad, datei);
        EXPECT_EQ(t.core().programm.Datei_offen, 1);
    }
    EXPECT_TRUE(t.rueckfragen.unbenutzt().empty());
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, MissingRecentFileIsReportedAndRemoved)
{
    // A reference, so the entries written here are the ones the program sees. Places count from 1.
    auto& liste = t.core().programm.Letzte_Graphikdateien;
    liste[1] = "/weg/ka1.dat";
    liste[2] = "/weg/ka2.dat";
    liste[3] = datei;
    liste[4] = "/weg/ka4.dat";
    t.rueckfragen.erwarte(Meldung("KALMOR - Datei auswählen", "gewünschte Datei ist nicht vorhanden"));
    // The list was empty at the start, which left the item disabled. Writing to the list directly
    // does not update the menu, so it is enabled by hand.
    h->menue["m_datei_alt(2)"].setEnabled(true);
    h->menue["m_datei_alt(2)"].Ausloesen();
    // The entries behind the missing one move up by one: 3 goes to 2, 4 goes to 3, and place 4
    // becomes empty. Entry 1 is missing on disk too but was not chosen, so it is not looked at.
    EXPECT_EQ(liste[2], datei);
    EXPECT_EQ(liste[3], "/weg/ka4.dat");
    EXPECT_EQ(liste[4], "");
    EXPECT_EQ(h->menue["m_datei_alt(4)"].Caption(), "&4: ");
    EXPECT_FALSE(h->menue["m_datei_alt(4)"].Enabled());
    EXPECT_EQ(t.core().programm.Datei_offen, 0);
    liste[1] = "abc";   // three characters or fewer: nothing at all
    h->m_datei_alt_Click(1);
    EXPECT_TRUE(t.fehler.empty());
    // After the move, place 2 holds the file created in SetUp. It opens without a dialog.
    h->m_datei_alt_Click(2);   // an existing entry opens
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
}

TEST_F(Hauptfenster, PartWithoutContentIsUnmarkedAndReported)
{
    // Points and lines both have to be zero for a part to count as empty. The extent of part A is
    // left as it is.
    t.kern->dateien[datei].teile[0].punkte = 0;
    t.kern->dateien[datei].teile[0].linien = 0;
    t.rueckfragen.erwarte(Meldung(" Fehler ", "Netzteil Teil A enthält keine darzustellenden Objekte"));
    Oeffne(datei);
    EXPECT_FALSE(t.core().netz.netzteile[1].Netzteil_Plotten);
    auto* netz = t.programm->reg.Falls_geladen<frmNetzteile>();
    ASSERT_NE(netz, nullptr);
    // The list window counts from 0 and the core from 1, so Selected(0) and netzteile[1] mean the
    // same part.
    EXPECT_FALSE(netz->lst_netzteile->Selected(0));
    // Objekte stays available while the view commands and the zoom are off, since there is nothing
    // to view yet but the file is open.
    EXPECT_TRUE(h->menue["m_brisko_objekte"].Enabled());
    EXPECT_FALSE(h->menue["m_brisko_ansicht"].Enabled());
    EXPECT_FALSE(Knopf(8));
    EXPECT_EQ(t.core().programm.Datei_offen, 1) << "the file stays open";
    EXPECT_TRUE(std::isfinite(t.core().ansicht.Weltfaktor));
    EXPECT_GT(t.core().ansicht.Weltfaktor, 0) << "an empty extent never gives a zero scale";
    EXPECT_TRUE(t.fehler.empty());

    // A file with no parts at all takes another message than one whose marked part is empty.
    t.kern->dateien[datei] = Testdatei{};
    t.rueckfragen.erwarte(Meldung(" Fehler ", "Datei enthält keine darzustellenden Objekte"));
    Oeffne(datei);
    EXPECT_TRUE(t.rueckfragen.unbenutzt().empty());
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, ZoomPanAndUndoThroughTheToolbar)
{
    Oeffne(datei);
    const Weltfenster start = Ausschnitt_von(t.core().ansicht);
    // Finds the button by its key, so the steps below do not depend on its place. Keys with
    // umlauts need fromUtf8 to match.
    auto klick = [&](const char* key) { return h->tlb_brisko->Klicke(h->tlb_brisko->Index(QString::fromUtf8(key))); };
    ASSERT_TRUE(klick("lupe_plus"));
    Weltfenster w = Ausschnitt_von(t.core().ansicht);
    EXPECT_NEAR(w.Breite(), start.Breite() / 2, 1e-6);
    // Zooming in halves the window about its centre, so the left edge moves by a quarter of the
    // old width. With a width of 2200 m, 1100 m remain and the edge moves 550 m to the right.
    EXPECT_NEAR(w.Rmin, start.Rmin + start.Breite() / 4, 1e-6);
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Vergrößern");
    EXPECT_TRUE(Knopf(3));
    EXPECT_EQ(h->tlb_brisko->Buttons(3).ToolTipText(), "Rückgängig: Vergrößern");
    ASSERT_TRUE(klick("rückgängig"));
    w = Ausschnitt_von(t.core().ansicht);
    EXPECT_NEAR(w.Rmin, start.Rmin, 1e-6);
    EXPECT_NEAR(w.Hmax, start.Hmax, 1e-6);
    // One step is kept: after it is taken back the undo is empty again, and button, menu item and
    // caption must all say so.
    EXPECT_FALSE(Knopf(3));
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig:");

    ASSERT_TRUE(h->menue["m_ansicht_halb"].Ausloesen());
    // The counterpart of lupe_plus: the window becomes twice as wide, and its undo carries its own
    // name.
    EXPECT_NEAR(Ausschnitt_von(t.core().ansicht).Breite(), 2 * start.Breite(), 1e-6);
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Verkleinern");
    ASSERT_TRUE(h->menue["m_ansicht_undo"].Ausloesen());
    EXPECT_NEAR(Ausschnitt_von(t.core().ansicht).Breite(), start.Breite(), 1e-6);

    ASSERT_TRUE(klick("lupe_plus"));
    ASSERT_TRUE(klick("schiebe_rechts"));
    w = Ausschnitt_von(t.core().ansicht);
    // A pan moves by a third of the current width. After zooming in that is half the start width,
    // so the shift is a sixth of the start width, added to the quarter from the zoom.
    EXPECT_NEAR(w.Rmin, start.Rmin + start.Breite() / 4 + start.Breite() / 6, 1e-6);
    EXPECT_FALSE(Knopf(3)) << "a pan discards the undo";
    EXPECT_FALSE(h->menue["m_ansicht_undo"].Enabled());
    ASSERT_TRUE(klick("schiebe_hoch"));
    EXPECT_NEAR(Ausschnitt_von(t.core().ansicht).Hmin, w.Hmin + w.Hoehe() / 3, 1e-6);
    ASSERT_TRUE(klick("schiebe_original"));
    // Goes back to the whole view whatever zooms and pans came before, without needing an undo
    // step.
    EXPECT_NEAR(Ausschnitt_von(t.core().ansicht).Rmin, start.Rmin, 1e-6);

    // Zoom out stops before the window grows beyond 1000 km.
    for (int i = 0; i < 20; ++i)
        klick("lupe_minus");
    // Twenty doublings of a window about 2200 m wide would give more than two million kilometres,
    // so staying within the bound shows that the later clicks were refused.
    EXPECT_LE(Ausschnitt_von(t.core().ansicht).Breite(), Groesstes_Fenster_m);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, RubberBandZoomsToTheDraggedWindowEitherWay)
{
    Oeffne(datei);
    Zeichenbereich* pic = h->pic_brisko;
    const Ansichtszustand& a = t.core().ansicht;
    // Turns a map position into a pixel of the current view and sends the event there. a is a
    // reference, so the second band is converted with the view the first one has produced.
    auto maus = [&](QEvent::Type art, double R, double H) {
        const QPointF px = pic->Pixel_von(R - a.Ausschnitt_Rmin, H - a.Ausschnitt_Hmin);
        // As Qt delivers it, a move names no button of its own but reports the left one as held,
        // and a release names the left one but reports none as held.
        QMouseEvent e(art, px, pic->mapToGlobal(px), art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &e);
    };
    // A deep copy, so that later drawing into the picture cannot change the one it is compared
    // with.
    const QImage vorher = pic->Bild().copy();
    maus(QEvent::MouseButtonPress, 4501600, 5600800);
    maus(QEvent::MouseMove, 4501000, 5600400);
    EXPECT_EQ(pic->Bild(), vorher) << "the band never enters the stored picture";
    // Dragged from upper right to lower left, against the usual direction, so the corners have to
    // be sorted first. The window is 800 m by 500 m.
    maus(QEvent::MouseButtonRelease, 4500800, 5600300);
    const Weltfenster w = Ausschnitt_von(a);
    // One metre of tolerance covers the rounding to pixels. The view may show more than the band,
    // because its shape follows the picture.
    EXPECT_LE(w.Rmin, 4500800 + 1);
    EXPECT_GE(w.Rmax, 4501600 - 1);
    EXPECT_LE(w.Hmin, 5600300 + 1);
    EXPECT_GE(w.Hmax, 5600800 - 1);
    EXPECT_LT(w.Breite(), 2000) << "zoomed in";
    // The same kind of undo that lupe_plus leaves, so the band is taken back as an enlargement.
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 4);
    // Drawing the band needs other pen settings for a while. If they were not put back, the next
    // drawing of the map would use them.
    EXPECT_EQ(pic->DrawMode(), platform::vbCopyPen);
    EXPECT_EQ(pic->DrawStyle(), platform::vbSolid);
    EXPECT_TRUE(pic->AutoRedraw());

    // A band of 5 m or less does nothing.
    const Weltfenster davor = Ausschnitt_von(a);
    maus(QEvent::MouseButtonPress, 4501000, 5600500);
    // The band is 4 m wide and 100 m high: one side being too small is enough for it to be
    // ignored.
    maus(QEvent::MouseButtonRelease, 4501004, 5600600);
    EXPECT_EQ(Ausschnitt_von(a), davor);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, ResizeByTheBorderKeepsTheNorthWestCornerAndTheScale)
{
    Oeffne(datei);
    const Ansichtszustand vorher = t.core().ansicht;
    h->resize(700, 500);
    // Called directly so that the handler has certainly run for the new size before the checks,
    // whether or not the resize event has been delivered.
    h->Form_Resize();
    const Ansichtszustand& a = t.core().ansicht;
    // The left and upper edges stay, so the change in size is taken up at the right and at the
    // bottom.
    EXPECT_NEAR(a.Ausschnitt_Rmin, vorher.Ausschnitt_Rmin, 1e-6);
    EXPECT_NEAR(a.Ausschnitt_Hmax, vorher.Ausschnitt_Hmax, 1e-6);
    EXPECT_NEAR(a.Weltfaktor, vorher.Weltfaktor, 1e-12);
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
}

TEST_F(Hauptfenster, MaximisingKeepsTheRectangleAndTheFirstResizeAfterMinimisingOnlyClearsTheUndo)
{
    Oeffne(datei);
    // Hidden, so that only the resize handler's explicit runs below act.
    h->hide();
    const Weltfenster vorher = Ausschnitt_von(t.core().ansicht);
    const double faktor_vorher = t.core().ansicht.Weltfaktor;
    h->resize(1000, 900);   // a new size first: a resize ends the maximised state in Qt
    h->setWindowState(Qt::WindowMaximized);
    h->Form_Resize();
    const Weltfenster w = Ausschnitt_von(t.core().ansicht);
    EXPECT_LE(w.Rmin, vorher.Rmin + 1e-6);
    EXPECT_GE(w.Rmax, vorher.Rmax - 1e-6);
    EXPECT_LE(w.Hmin, vorher.Hmin + 1e-6);
    EXPECT_GE(w.Hmax, vorher.Hmax - 1e-6);
    // The larger picture shows more on both sides alike, so the old rectangle stays in the middle.
    EXPECT_NEAR((w.Rmax + w.Rmin) / 2, (vorher.Rmax + vorher.Rmin) / 2, 1e-6);
    EXPECT_NE(t.core().ansicht.Weltfaktor, faktor_vorher) << "maximising changes the scale";

    // Leaves an undo step behind, so that its clearing by the minimised run can be seen.
    h->tlb_brisko->Klicke(h->tlb_brisko->Index("lupe_plus"));
    ASSERT_EQ(t.programm->zustand.undo.Undo_Art, 4);
    h->setWindowState(Qt::WindowMinimized);
    h->Form_Resize();
    EXPECT_EQ(t.programm->zustand.undo.Undo_Art, 0);
    // Taken after the minimised run, which has to leave the view alone.
    const Weltfenster gezoomt = Ausschnitt_von(t.core().ansicht);
    h->setWindowState(Qt::WindowNoState);
    h->resize(640, 480);
    h->Form_Resize();   // the first resize after restoring: no layout, no redraw
    // Compared exactly and without tolerance: any new layout for 640 by 480 would change at least
    // one edge.
    EXPECT_EQ(Ausschnitt_von(t.core().ansicht), gezoomt);
    EXPECT_EQ(t.programm->zustand.Fensterstatus_alt, 0);
}

TEST_F(Hauptfenster, OpeningFromThePlotViewEndsInTheMapViewAndTheScaleMarkKeepsButtonSix)
{
    Oeffne(datei);
    // The plot view is set up by hand, mode and menu states together, instead of being entered
    // through its command.
    t.core().ansicht.Anzeigemodus = 1;
    h->menue["m_plotten_aus"].setEnabled(true);
    h->menue["m_plotten_ein"].setEnabled(false);
    // Clicking button 6 shows the scale window and sets its check mark, and that mark must outlive
    // the opening below.
    ASSERT_TRUE(h->tlb_brisko->Klicke(h->tlb_brisko->Index("maßstäbe")));
    EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Checked());
    Oeffne(datei);
    EXPECT_EQ(t.core().ansicht.Anzeigemodus, 0);
    EXPECT_TRUE(h->menue["m_plotten_ein"].Enabled());
    EXPECT_FALSE(h->menue["m_plotten_aus"].Enabled());
    EXPECT_FALSE(Knopf(6)) << "with the scale window's mark set, button 6 stays off";
    EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Enabled());
}

TEST_F(Hauptfenster, CloseBoxWithAFileShownWritesBackOnce)
{
    Oeffne(datei);
    h->close();
    // The log is not cleared after opening, so a count of 1 also proves that opening the first
    // file wrote nothing back.
    EXPECT_EQ(t.kern->Anzahl("Beende_Programm"), 1);
    EXPECT_EQ(t.kern->Anzahl("Schreibe_Netzteildaten"), 1);
    EXPECT_EQ(t.kern->Anzahl("Schreibe_Datei_und_Schliesse"), 1);
    EXPECT_FALSE(t.programm->reg.Geladen<frmBrisko>());
}

TEST_F(Hauptfenster, EveryExitWritesBackExactlyOnce)
{
    Oeffne(datei);
    // Leaving through the menu unloads the windows as well. The unloading must not start the
    // ending a second time, which would write the data twice.
    h->menue["m_datei_beenden"].Ausloesen();
    EXPECT_EQ(t.kern->Anzahl("Beende_Programm"), 1);
    EXPECT_EQ(t.kern->Anzahl("Schreibe_Datei_und_Schliesse"), 1);
    EXPECT_FALSE(t.programm->reg.Geladen<frmBrisko>());
    EXPECT_FALSE(t.programm->reg.Geladen<frmNetzteile>()) << "the other windows went first";
}

TEST_F(Hauptfenster, AnotherFileIsNotOpenedWhileTheCloseKeepsTheSessionUnlessTheUserGivesItUp)
{
    // The close could write the session's data nowhere and left the file open: asked, the
    // user keeps them (Nein, the default button), and the open of another file does not go
    // on; asked again, Ja gives them up and the other file opens.
    Oeffne(datei);
    const Text andere = Lege_Datei_an(t.dir, "ka0816.dat");
    t.kern->dateien[andere] = Zwei_Teile();
    // Stays set until the end of the test, so the second attempt succeeds through the answer Ja
    // and not because the close has begun to work.
    t.kern->schliessen_scheitert = true;
    t.kern->log.clear();
    const QString frage = QStringLiteral("Soll die Datei trotzdem geschlossen und die gewählte Datei geöffnet werden?"
                                         "\nBei Ja gehen sie verloren.");
    t.Antworte_auf_Verlustfrage(QStringLiteral("Graphikdatei"), frage, platform::vbNo);
    Oeffne(andere);
    // The log stops after the close: the list of recent files is not touched and nothing of the
    // other file is read.
    EXPECT_EQ(t.kern->log, (std::vector<std::string>{"Schreibe_Netzteildaten", "Schreibe_Datei_und_Schliesse"}));
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    EXPECT_EQ(t.core().programm.Graphikdatei_Pfad, datei);
    EXPECT_TRUE(h->menue["m_brisko_objekte"].Enabled());

    t.Antworte_auf_Verlustfrage(QStringLiteral("Graphikdatei"), frage, platform::vbYes);
    Oeffne(andere);
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    EXPECT_EQ(t.core().programm.Graphikdatei_Pfad, andere);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Hauptfenster, AnEndTheUserDeclinesKeepsTheProgramRunning)
{
    // Asked whether to end without the session's data, the user said Nein: every way
    // out leaves the window and the file as they were.
    Oeffne(datei);
    t.kern->schliessen_scheitert = true;
    // Makes the core report that the user declined the end. The handlers must then keep the window
    // instead of letting the close event destroy it.
    t.kern->beenden_abgelehnt = true;
    h->menue["m_datei_beenden"].Ausloesen();
    EXPECT_TRUE(t.programm->reg.Geladen<frmBrisko>());
    h->close();
    EXPECT_TRUE(t.programm->reg.Geladen<frmBrisko>());
    EXPECT_TRUE(t.core().programm.Programm_aktiv);
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    // Each way out asks the core once, so a declined end does not block the next attempt.
    EXPECT_EQ(t.kern->Anzahl("Beende_Programm"), 2);

    // Ja (or a close that writes) ends it.
    t.kern->beenden_abgelehnt = false;
    // Closing still fails here, so it is the accepted question alone that lets the program end.
    h->close();
    EXPECT_FALSE(t.programm->reg.Geladen<frmBrisko>());
    EXPECT_EQ(t.kern->Anzahl("Beende_Programm"), 3);
}

TEST(Beenden, CloseBoxAndToolbarButtonEndOnce)
{
    for (int weg = 0; weg < 2; ++weg) {
        // A new program for each way out, since the first pass has ended its own.
        Testprogramm t;
        frmBrisko& h = t.Starte();
        if (weg == 0)
            h.close();
        else
            h.tlb_brisko->Klicke(19);
        // Without an open file the end still goes through the core exactly once, whichever control
        // starts it.
        EXPECT_EQ(t.kern->Anzahl("Beende_Programm"), 1) << weg;
        EXPECT_FALSE(t.programm->reg.Geladen<frmBrisko>()) << weg;
        EXPECT_FALSE(t.core().programm.Programm_aktiv);
    }
}

TEST_F(Hauptfenster, AnErrorInAHandlerShowsOneMessageAndTheProgramGoesOn)
{
    // The error is thrown while the content is being loaded, in the middle of the opening. It must
    // be caught at the handler, or it would pass through Qt's event code and end the process.
    t.kern->wirf_beim_Laden = true;
    Oeffne(datei);
    // ASSERT and not EXPECT, because the next line reads the first entry.
    ASSERT_EQ(t.fehler.size(), 1u);
    EXPECT_TRUE(t.fehler[0].contains("Lesefehler"));
    t.kern->wirf_beim_Laden = false;
    // The failed attempt must leave a state from which the same file can be opened normally, with
    // the number of messages staying at one.
    Oeffne(datei);
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    EXPECT_EQ(t.fehler.size(), 1u);
}
