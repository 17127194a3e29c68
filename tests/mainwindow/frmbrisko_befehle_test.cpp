// The main window's plot-mode commands (plot view on and off, the plotter origin, the
// division drag, the print jobs) and the commands that open the dialogs and the scale
// window, driven by menu and toolbar names over a plot service that records its calls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/dialogs/frmlegende.h"
#include "kalmor/dialogs/frmobjekte.h"
#include "kalmor/dialogs/frmverwopt.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/mainwindow/frmmassstab.h"
#include "testprogramm.h"

using namespace testprogramm;

namespace {

// Records what the main window asks of the plot side, with the origin at each division.
class Plotattrappe : public Plotdienste {
public:
    // Must be set before the first drawing command, since Zeige_Blatteinteilung reads the origin
    // through it without a null check. SetUp sets it before handing the object over.
    Core* core = nullptr;
    // Entries in call order. Tests clear it just before the step they examine and then compare the
    // whole list, so an extra or swapped call fails as well as a missing one.
    std::vector<std::string> log;
    int Abbruch_bei_Kopie = 0;   // the copy after which the printer fails (0: never)
    // Counts on across jobs and is not reset by the class, so a test that wants the n-th copy of a
    // new job to fail has to set it back to 0 first.
    int kopien = 0;
    // Stands in for what the user does while the printer dialog is open. Left empty, the dialog
    // returns without changing anything.
    std::function<void()> beim_Druckerdialog;
    // The argument of the latest Zeige_frmDrucker call. It keeps its value between calls, so read
    // it right after the command under test.
    bool Ausrichtung_waehlbar = false;

    void Zeige_Netz() override { log.push_back("Zeige_Netz"); }
    void Zeige_Blatteinteilung() override
    {
        // The origin is read at the moment of the call, which is how a log tells erasing at the
        // old place from drawing at the new one. The cast drops the fraction: 5500000.75 is logged
        // as 5500000.
        const Plotblock& b = core->netz.plotblock;
        log.push_back("Blatt " + std::to_string(static_cast<long>(b.Plotternull_R)) + " " +
                      std::to_string(static_cast<long>(b.Plotternull_H)));
    }
    void Zeige_Bezirksbezeichnungen_am_Rand() override { log.push_back("Rand"); }
    void Zeige_Legendenblock() override { log.push_back("Legende"); }
    // Runs inside each copy, after its log entry and before a printer error is reported, so a test
    // can look at the state in the middle of a job.
    std::function<void()> beim_Plotten;
    std::vector<std::string> ausgaben;  // every Setze_Ausgabedatei, in order
    void Setze_Ausgabedatei(const std::string& pfad) override { ausgaben.push_back(pfad); }
    void Plotte_Netzteil(int& Abbruch) override
    {
        log.push_back("Plotte_Netzteil");
        if (beim_Plotten)
            beim_Plotten();
        // The counter is raised before the comparison, so the first copy is number 1 and the
        // default 0 never matches. Abbruch is written only on a failure; otherwise the caller's
        // value stays.
        if (++kopien == Abbruch_bei_Kopie)
            Abbruch = 1;
    }
    bool darf_alle = true;                 // the answer of Darf_alle_Netzteile_plotten
    std::vector<std::size_t> darf_gefragt;  // prompts so far, at each Darf_alle_Netzteile_plotten
    // Supplied by the fixture, because this class has no access to the scripted prompts itself.
    // Without it 0 is recorded.
    std::function<std::size_t()> prompts;
    bool Darf_alle_Netzteile_plotten() override
    {
        // Noted before answering, so the entry shows which prompts came earlier than this query,
        // and the length of the list shows how often it was asked.
        darf_gefragt.push_back(prompts ? prompts() : 0);
        return darf_alle;
    }
    void Plotte_alle_Netzteile() override { log.push_back("Plotte_alle_Netzteile"); }
    void Zeige_frmPlotten() override { log.push_back("frmPlotten"); }
    void Zeige_frmDrucker(bool waehlbar) override
    {
        log.push_back("frmDrucker");
        Ausrichtung_waehlbar = waehlbar;
        if (beim_Druckerdialog)
            beim_Druckerdialog();
    }
};

// Starts the program with a scripted printer, plot service and prompts, and opens a file with two
// parts in the map view. The program takes ownership of both services; drucker and plot are plain
// pointers for looking into them and stay usable only as long as t lives.
struct Befehle : ::testing::Test {
    fakes::FakePrinterService* drucker = nullptr;
    std::unique_ptr<Testprogramm> t;
    Plotattrappe* plot = nullptr;
    frmBrisko* h = nullptr;
    Text datei;

    void SetUp() override
    {
        auto d = std::make_unique<fakes::FakePrinterService>();
        // The pointer is taken before the move, after which d is empty. The same is done for the
        // plot service below.
        drucker = d.get();
        t = std::make_unique<Testprogramm>(std::string(), std::move(d));
        auto p = std::make_unique<Plotattrappe>();
        plot = p.get();
        plot->core = &t->core();
        // Counts when it is called, not when it is assigned, so every query sees the number of
        // prompts shown up to that moment.
        plot->prompts = [this] { return t->rueckfragen.protokoll().size(); };
        t->programm->Setze_Plotdienste(std::move(p));
        datei = Lege_Datei_an(t->dir, "ka0815.dat");
        // The contents are filed under the same path that the scripted file dialog returns below.
        // Two parts matter to the printer dialog test, where the orientation may be chosen only
        // with one part or none.
        t->kern->dateien[datei] = Testdatei{{{"Teil A", 120, 300, 4500000, 5600000, 4502000, 5601000},
                                             {"Teil B", 80, 100, 4501000, 5600500, 4501500, 5600900}}};
        h = &t->Starte();
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::Datei;
        a.titel = QStringLiteral("Graphikdatei öffnen");
        a.datei.FileName = QString::fromStdString(datei);
        // The answer has to be queued before the menu command, because the command asks for the
        // file while it runs.
        t->rueckfragen.erwarte(a);
        ASSERT_TRUE(h->menue["m_datei_beliebig"].Ausloesen());
        ASSERT_EQ(t->core().programm.Datei_offen, 1);
        // Whatever opening the file drew is dropped, so each test starts with an empty log.
        plot->log.clear();
    }
    Core& core() { return t->core(); }
    Undo_Eintrag& undo() { return t->programm->zustand.undo; }
    bool Knopf(int nr) { return h->tlb_brisko->Buttons(nr).Enabled(); }
    // Goes through the button's key and not its number, while Knopf takes the number. Both reach
    // the same toolbar.
    bool Taste(const char* key) { return h->tlb_brisko->Klicke(h->tlb_brisko->Index(QString::fromUtf8(key))); }
    bool Menue(const char* name) { return h->menue[QString::fromUtf8(name)].Ausloesen(); }
    // An empty undo has to show in five places together: the stored kind, the menu item's state
    // and caption, and the button's state and tool tip. A command that clears only the stored kind
    // fails here.
    void Erwarte_kein_Undo()
    {
        EXPECT_EQ(undo().Undo_Art, 0);
        EXPECT_FALSE(h->menue["m_ansicht_undo"].Enabled());
        EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig:");
        EXPECT_FALSE(Knopf(3));
        EXPECT_EQ(h->tlb_brisko->Buttons(3).ToolTipText(), "Rückgängig:");
    }
    // Enters the plot view with the given grid settings and a known origin. It needs the map view
    // to start from, as m_plotten_ein is disabled while the plot view is on.
    void Plotansicht(int Gitterart, int Gitterbezeichnung)
    {
        core().teil.objektauswahl.Gitterart = Gitterart;
        core().teil.objektauswahl.Gitterbezeichnung = Gitterbezeichnung;
        ASSERT_TRUE(Menue("m_plotten_ein"));
        // Set after the switch so that the tests can write the expected origin as round numbers.
        // The log is cleared last, which removes the drawing done by the switch itself.
        core().netz.plotblock.Plotternull_R = 4400000;
        core().netz.plotblock.Plotternull_H = 5500000;
        plot->log.clear();
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(Befehle, PlotModeSwitchesMenusButtonsAndTheScaleWindow)
{
    // The scale window is opened first so that its closing and return can be seen, and the zoom
    // leaves an undo of kind 4 for the first switch to clear.
    ASSERT_TRUE(Menue("m_ansicht_maßstab"));
    ASSERT_TRUE(t->programm->reg.Geladen<frmMassstab>());
    ASSERT_TRUE(Taste("lupe_plus"));
    ASSERT_EQ(undo().Undo_Art, 4);

    // Each round switches on one way and off the other: menu then toolbar, and toolbar then menu.
    // Two rounds thus cover all four commands.
    for (bool vom_menue : {true, false}) {
        SCOPED_TRACE(vom_menue ? "menu" : "toolbar");
        ASSERT_TRUE(vom_menue ? Menue("m_plotten_ein") : Taste("plot_ein"));
        EXPECT_EQ(core().ansicht.Anzeigemodus, 1);
        EXPECT_FALSE(h->menue["m_plotten_ein"].Enabled());
        for (const char* m : {"m_plotten_einstellungen", "m_plotten_null", "m_plotten_aus"})
            EXPECT_TRUE(h->menue[m].Enabled()) << m;
        EXPECT_FALSE(Knopf(16));
        EXPECT_TRUE(Knopf(17));
        EXPECT_FALSE(Knopf(6));
        EXPECT_FALSE(h->menue["m_ansicht_maßstab"].Enabled());
        // The scale window is closed, its menu item keeps the check mark.
        EXPECT_FALSE(t->programm->reg.Geladen<frmMassstab>());
        EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Checked());
        // Only the last entry is compared, as the log is not cleared in this test.
        EXPECT_EQ(plot->log.back(), "Zeige_Netz");
        Erwarte_kein_Undo();

        ASSERT_TRUE(vom_menue ? Taste("plot_aus") : Menue("m_plotten_aus"));
        EXPECT_EQ(core().ansicht.Anzeigemodus, 0);
        EXPECT_TRUE(h->menue["m_plotten_ein"].Enabled());
        for (const char* m :
             {"m_plotten_einstellungen", "m_plotten_null", "m_plotten_aktuell", "m_plotten_alle", "m_plotten_aus"})
            EXPECT_FALSE(h->menue[m].Enabled()) << m;
        EXPECT_TRUE(Knopf(16));
        EXPECT_FALSE(Knopf(17));
        EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Enabled());
        EXPECT_TRUE(t->programm->reg.Geladen<frmMassstab>()) << "the checked item shows the window again";
        // Still disabled although the map view is back, because the scale window is open again and
        // button 6 is enabled only while it is closed.
        EXPECT_FALSE(Knopf(6));
        Erwarte_kein_Undo();
    }
}

TEST_F(Befehle, PlotterOriginFollowsTheExtentAndUndoRestoresItExactly)
{
    struct Fall {
        int Gitterart, Gitterbezeichnung;
        bool mit_Rand;
    };
    // Of these three settings only the last, grid 3 with labelling 2, draws the edge labels, so
    // the expected log gets its extra entry there.
    for (const Fall& f : {Fall{0, 2, false}, Fall{1, 1, false}, Fall{3, 2, true}}) {
        SCOPED_TRACE(f.Gitterart * 10 + f.Gitterbezeichnung);
        Plotansicht(f.Gitterart, f.Gitterbezeichnung);
        // The fractions do not show in the log, which cuts them off. They are there for the exact
        // comparison after the undo: an origin rounded to whole numbers on the way would fail it.
        core().netz.plotblock.Plotternull_R = 4400000.25;
        core().netz.plotblock.Plotternull_H = 5500000.75;
        ASSERT_TRUE(Menue("m_plotten_null"));
        EXPECT_EQ(core().netz.plotblock.Plotternull_R, core().layout.ausdehnung.Rmin);
        EXPECT_EQ(core().netz.plotblock.Plotternull_H, core().layout.ausdehnung.Hmin);
        // Built with the same cast as the log entry of the plot service, so the texts agree even
        // if the extent has a fraction.
        const std::string neu = "Blatt " + std::to_string(static_cast<long>(core().layout.ausdehnung.Rmin)) + " " +
                                std::to_string(static_cast<long>(core().layout.ausdehnung.Hmin));
        // The division is drawn once at the old origin to erase it and once at the new one. Edge
        // labels and legend follow, since they depend on where the division now stands.
        Log erwartet{"Blatt 4400000 5500000", neu};
        if (f.mit_Rand)
            erwartet.push_back("Rand");
        erwartet.push_back("Legende");
        EXPECT_EQ(plot->log, erwartet);
        EXPECT_FALSE(h->pic_brisko->lbl_legende(1).Visible());
        EXPECT_EQ(undo().Undo_Art, 3);
        EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Plotternullpunkt anpassen");

        plot->log.clear();
        ASSERT_TRUE(Taste("rückgängig"));
        EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400000.25);
        EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5500000.75);
        // The undo runs the same sequence with the two origins exchanged, so only the first two
        // entries change and the edge labels and legend stay as expected.
        erwartet[0] = neu;
        erwartet[1] = "Blatt 4400000 5500000";
        EXPECT_EQ(plot->log, erwartet) << "erased at the current origin, drawn at the restored one";
        Erwarte_kein_Undo();
        // Back to the map view, or the next round could not enter the plot view again.
        ASSERT_TRUE(Menue("m_plotten_aus"));
    }
}

TEST_F(Befehle, DivisionDragMovesTheOriginByTheMouseAndIsUndone)
{
    // Grid 2 with labelling 2 has edge labels, so the release below must log them before the
    // legend.
    Plotansicht(2, 2);
    h->pic_brisko_MouseDown(1, 0, 100, 200);
    // Out of the stored picture, then shown on the screen only.
    EXPECT_EQ(plot->log, (Log{"Blatt 4400000 5500000", "Blatt 4400000 5500000"}));
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Verschiebung Blatteinteilung");
    // The two moves add up to the distance from the press: 100 to 130 to 160 gives +60, 200 to 150
    // to 180 gives -20. The origin goes from 4400000 / 5500000 to 4400060 / 5499980.
    h->pic_brisko_MouseMove(1, 0, 130, 150);
    h->pic_brisko_MouseMove(1, 0, 160, 180);
    // A move without the button leaves the origin where it is.
    h->pic_brisko_MouseMove(0, 0, 900, 900);
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400060);
    EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5499980);
    plot->log.clear();
    h->pic_brisko_MouseUp(1, 0, 160, 180);
    // The release draws the division twice at the same final origin, off the screen and into the
    // stored picture, and then restores the edge labels and legend.
    EXPECT_EQ(plot->log, (Log{"Blatt 4400060 5499980", "Blatt 4400060 5499980", "Rand", "Legende"}));
    EXPECT_EQ(undo().Undo_Art, 3);
    ASSERT_TRUE(Menue("m_ansicht_undo"));
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400000);
    EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5500000);

    // A drag that ends where it started keeps the origin and still offers its undo.
    h->pic_brisko_MouseDown(1, 0, 50, 50);
    // Goes 30 right and 30 down and returns to the start, so the steps cancel out. An error in
    // adding them up would leave the origin displaced.
    h->pic_brisko_MouseMove(1, 0, 80, 20);
    h->pic_brisko_MouseMove(1, 0, 50, 50);
    h->pic_brisko_MouseUp(1, 0, 50, 50);
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400000);
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Verschiebung Blatteinteilung");
    ASSERT_TRUE(Menue("m_ansicht_undo"));
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400000);
    EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5500000);
    // The right button starts no drag.
    plot->log.clear();
    // Checked with different press and release positions, so a drag started by mistake would show
    // in the log and in the undo.
    h->pic_brisko_MouseDown(2, 0, 50, 50);
    h->pic_brisko_MouseUp(2, 0, 90, 90);
    EXPECT_TRUE(plot->log.empty());
    Erwarte_kein_Undo();
}

TEST_F(Befehle, DivisionDragEndsWhenThePlotViewGoesOrTheWindowLosesTheMouse)
{
    // A press whose release never comes: plot mode off ends the drag where it stands, and a
    // zoom box in the map view zooms without moving the origin or drawing the division.
    Plotansicht(2, 2);
    h->pic_brisko_MouseDown(1, 0, 100, 200);
    h->pic_brisko_MouseMove(1, 0, 130, 150);
    // One move only: 130 - 100 = 30 and 150 - 200 = -50. Switching the plot view off must keep
    // this intermediate origin and not go back to 4400000 / 5500000.
    ASSERT_EQ(core().netz.plotblock.Plotternull_R, 4400030);
    ASSERT_EQ(core().netz.plotblock.Plotternull_H, 5499950);
    ASSERT_TRUE(Menue("m_plotten_aus"));
    EXPECT_FALSE(t->programm->zustand.Blatteinteilung_ziehen);
    Erwarte_kein_Undo();
    plot->log.clear();
    // A copy, not a reference, because the zoom below changes the view it is compared with.
    const Ansichtszustand vorher = core().ansicht;
    h->pic_brisko_MouseDown(1, 0, 100, 100);
    h->pic_brisko_MouseMove(1, 0, 400, 300);
    h->pic_brisko_MouseUp(1, 0, 600, 500);
    EXPECT_TRUE(plot->log.empty()) << "no division in the map view";
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400030);
    EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5499950);
    // Kind 4 belongs to the zoom. Kind 3 here would mean that the release had been taken for the
    // end of a division drag.
    EXPECT_EQ(undo().Undo_Art, 4);
    EXPECT_NE(core().ansicht.Ausschnitt_Rmin, vorher.Ausschnitt_Rmin) << "the box zoomed";

    // In the plot view a window that loses the mouse (another window activated) ends the
    // drag as the release does: the division goes back into the stored picture with its
    // edge labels and legend, and later moves with the button move nothing.
    ASSERT_TRUE(Menue("m_plotten_ein"));
    // Set again because the broken-off drag above left the origin at 4400030 / 5499950.
    core().netz.plotblock.Plotternull_R = 4400000;
    core().netz.plotblock.Plotternull_H = 5500000;
    // The window has to be active before the press; otherwise activating the other one would take
    // nothing away from it and the drag would not end.
    QApplication::setActiveWindow(h);
    ASSERT_TRUE(h->isActiveWindow());
    h->pic_brisko_MouseDown(1, 0, 100, 200);
    h->pic_brisko_MouseMove(1, 0, 160, 180);
    plot->log.clear();
    QWidget anderes;
    anderes.show();
    QApplication::setActiveWindow(&anderes);
    ASSERT_FALSE(h->isActiveWindow());
    // The same four entries as after a normal release, here without any MouseUp.
    EXPECT_EQ(plot->log, (Log{"Blatt 4400060 5499980", "Blatt 4400060 5499980", "Rand", "Legende"}));
    EXPECT_FALSE(t->programm->zustand.Blatteinteilung_ziehen);
    plot->log.clear();
    h->pic_brisko_MouseMove(1, 0, 300, 300);
    h->pic_brisko_MouseUp(1, 0, 300, 300);
    EXPECT_TRUE(plot->log.empty());
    EXPECT_EQ(core().netz.plotblock.Plotternull_R, 4400060);
    EXPECT_EQ(core().netz.plotblock.Plotternull_H, 5499980);
    // The undo of the drag survives both the lost mouse and the stray move and release after it.
    EXPECT_EQ(h->menue["m_ansicht_undo"].Caption(), "Rückgängig: Verschiebung Blatteinteilung");
}

TEST_F(Befehle, PrintJobsStopAtAPrinterErrorAndAskBeforePrintingAllParts)
{
    Plotansicht(0, 0);
    core().programm.Exemplare = 3;
    plot->Abbruch_bei_Kopie = 1;
    // With three copies ordered and the first one failing, one Plotte_Netzteil and one Zeige_Netz
    // remain. The view is redrawn after a failed job too.
    h->m_plotten_aktuell_Click();
    EXPECT_EQ(plot->log, (Log{"Plotte_Netzteil", "Zeige_Netz"})) << "no copy after the error, one redraw";
    plot->log.clear();
    plot->kopien = 0;
    plot->Abbruch_bei_Kopie = 0;
    h->m_plotten_aktuell_Click();
    EXPECT_EQ(plot->log, (Log{"Plotte_Netzteil", "Plotte_Netzteil", "Plotte_Netzteil", "Zeige_Netz"}));
    Erwarte_kein_Undo();

    // No: view, undo and printer untouched.
    h->pic_brisko_MouseDown(1, 0, 0, 0);
    h->pic_brisko_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(undo().Undo_Art, 3);
    plot->log.clear();
    // Kept to compare with after the No, since the printer may already have ended documents in the
    // jobs above.
    const int enddoc = drucker->enddoc_aufrufe;
    // Text, buttons and answer are all given here, so this prompt is checked in full. The later
    // one for the Yes gives only title and answer.
    t->rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"),
                                 QStringLiteral("Sollen wirklich alle gekennzeichneten\rNetzteile geplottet werden?"),
                                 platform::vbYesNo | platform::vbQuestion, platform::vbNo);
    h->m_plotten_alle_Click();
    EXPECT_TRUE(plot->log.empty());
    EXPECT_EQ(undo().Undo_Art, 3);
    EXPECT_EQ(drucker->enddoc_aufrufe, enddoc);
    t->rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"), std::nullopt, std::nullopt, platform::vbYes);
    h->m_plotten_alle_Click();
    EXPECT_EQ(plot->log, (Log{"Plotte_alle_Netzteile", "Zeige_Netz"}));
    Erwarte_kein_Undo();
    // An answer left over would mean that an expected question was never asked.
    EXPECT_TRUE(t->rueckfragen.unbenutzt().empty());
}

TEST_F(Befehle, CountsCutToTheSheetBoundAreToldOnceBeforeTheCurrentPartPrints)
{
    Plotansicht(0, 0);
    core().programm.Exemplare = 2;
    // Set by hand in place of a layout that really exceeds the bound; the command only has to
    // notice the flag and tell the user.
    core().layout.Blaetter_begrenzt = true;
    t->rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"), std::nullopt, std::nullopt, platform::vbOK);
    std::vector<std::size_t> gefragt_vor_kopie;  // prompts so far, at each copy
    // Each copy notes how many prompts have been shown by then. Told once in advance, both copies
    // see vorher + 1; a message per copy would give vorher + 2 at the second.
    plot->beim_Plotten = [&] { gefragt_vor_kopie.push_back(t->rueckfragen.protokoll().size()); };
    const std::size_t vorher = t->rueckfragen.protokoll().size();
    h->m_plotten_aktuell_Click();
    ASSERT_EQ(t->rueckfragen.protokoll().size(), vorher + 1);
    EXPECT_TRUE(t->rueckfragen.protokoll().back().text.contains(QStringLiteral("999")));
    EXPECT_EQ(gefragt_vor_kopie, (std::vector<std::size_t>{vorher + 1, vorher + 1})) << "told once, before the first sheet";
    EXPECT_EQ(plot->log, (Log{"Plotte_Netzteil", "Plotte_Netzteil", "Zeige_Netz"}));
}

TEST_F(Befehle, APrintIntoAFileSendsTheChosenFileToThePlotSideAndTakesItBackAfterTheJob)
{
    Plotansicht(0, 0);
    core().programm.Exemplare = 1;
    core().programm.In_Datei_drucken = true;
    const std::string pdf = t->dir.path().toStdString() + "/ausgabe.pdf";
    platform::SkriptRueckfragen::Antwort a;
    a.art = platform::Rueckfrageart::Speichern;
    a.titel = QStringLiteral("Ausgabe in Datei");
    a.datei.FileName = QString::fromStdString(pdf);
    t->rueckfragen.erwarte(a);
    std::vector<std::string> beim_druck;
    // Copies the list while the sheet prints. After the job it already holds the second entry too,
    // and could no longer show what was set at printing time.
    plot->beim_Plotten = [&] { beim_druck = plot->ausgaben; };
    h->m_plotten_aktuell_Click();
    EXPECT_EQ(beim_druck, (std::vector<std::string>{pdf})) << "routed before the first sheet";
    EXPECT_EQ(plot->ausgaben, (std::vector<std::string>{pdf, ""})) << "and back to the printer after the job";

    // Printing on paper: the printer itself, before and after.
    core().programm.In_Datei_drucken = false;
    // Cleared so that only the calls of the second job are compared. No file dialog is scripted
    // for it, as printing on paper must not ask for a file.
    plot->ausgaben.clear();
    h->m_plotten_aktuell_Click();
    EXPECT_EQ(plot->ausgaben, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(t->rueckfragen.unbenutzt().empty());
}

TEST_F(Befehle, APrintThatStopsBeforeItsJobPrintsNothingAndKeepsTheUndo)
{
    // Print into a file chosen: the change that can go nowhere is asked about before the
    // file dialog, and its Nein ends the command there; Abbrechen in the file dialog ends
    // it too, for the current part and for all parts. Neither prints, and the undo stays.
    Plotansicht(0, 0);
    core().programm.In_Datei_drucken = true;
    // A press and release on one spot is enough to store an undo of kind 3, which the stopped
    // commands must leave alone.
    h->pic_brisko_MouseDown(1, 0, 0, 0);
    h->pic_brisko_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(undo().Undo_Art, 3);
    plot->log.clear();

    plot->darf_alle = false;
    // The question is answered with Yes, so it is darf_alle, and not the user's No, that stops the
    // command.
    t->rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"), std::nullopt, std::nullopt, platform::vbYes);
    const std::size_t vorher = t->rueckfragen.protokoll().size();
    h->m_plotten_alle_Click();
    // The single entry proves two things: the query was made once, and exactly one prompt had been
    // shown before it.
    EXPECT_EQ(plot->darf_gefragt, (std::vector<std::size_t>{vorher + 1})) << "after the question, before any dialog";
    EXPECT_EQ(t->rueckfragen.protokoll().size(), vorher + 1) << "no file dialog";
    EXPECT_TRUE(plot->log.empty());
    EXPECT_TRUE(plot->ausgaben.empty());
    EXPECT_EQ(undo().Undo_Art, 3);

    plot->darf_alle = true;
    // All parts needs a Yes queued ahead of the cancelled file dialog, while the current part goes
    // to the file dialog directly. The answers are queued in the order the command asks.
    for (bool alle : {false, true}) {
        SCOPED_TRACE(alle ? "all parts" : "current part");
        if (alle)
            t->rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"), std::nullopt, std::nullopt, platform::vbYes);
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::Speichern;
        a.titel = QStringLiteral("Ausgabe in Datei");
        a.ok = false;
        t->rueckfragen.erwarte(a);
        if (alle)
            h->m_plotten_alle_Click();
        else
            h->m_plotten_aktuell_Click();
        EXPECT_TRUE(plot->log.empty());
        EXPECT_TRUE(plot->ausgaben.empty());
        EXPECT_EQ(undo().Undo_Art, 3);
        EXPECT_TRUE(core().programm.In_Datei_drucken) << "the print into a file stays chosen";
    }
    EXPECT_TRUE(t->rueckfragen.unbenutzt().empty());
}

TEST_F(Befehle, PlotSettingsDialogClearsTheUndo)
{
    Plotansicht(0, 0);
    // Leaves an undo behind, so that its clearing by the settings dialog can be observed.
    h->pic_brisko_MouseDown(1, 0, 0, 0);
    h->pic_brisko_MouseUp(1, 0, 0, 0);
    ASSERT_TRUE(Menue("m_plotten_einstellungen"));
    EXPECT_EQ(plot->log.back(), "frmPlotten");
    Erwarte_kein_Undo();
}

TEST_F(Befehle, ScaleWindowToggledByMenuAndButtonSix)
{
    // Button 6 and the check mark are opposites in the map view: the button is enabled while the
    // window is closed, the item checked while it is open.
    ASSERT_TRUE(Knopf(6));
    ASSERT_TRUE(Menue("m_ansicht_maßstab"));
    EXPECT_TRUE(t->programm->reg.Geladen<frmMassstab>());
    EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Checked());
    EXPECT_FALSE(Knopf(6));
    ASSERT_TRUE(Menue("m_ansicht_maßstab"));
    EXPECT_FALSE(t->programm->reg.Geladen<frmMassstab>());
    EXPECT_FALSE(h->menue["m_ansicht_maßstab"].Checked());
    EXPECT_TRUE(Knopf(6));

    ASSERT_TRUE(Taste("maßstäbe"));
    EXPECT_TRUE(h->menue["m_ansicht_maßstab"].Checked());
    EXPECT_FALSE(Knopf(6));
    // Its own close box in the map view gives the item and the button back.
    frmMassstab& f = t->programm->reg.Hole<frmMassstab>();
    // Closes the window past the menu and toolbar handlers, so the item and button can only be
    // right if closing the window itself updates them.
    ASSERT_TRUE(t->programm->reg.Unload(f));
    EXPECT_FALSE(h->menue["m_ansicht_maßstab"].Checked());
    EXPECT_TRUE(Knopf(6));
}

TEST_F(Befehle, EveryModalDialogReturnsWithTheUndoCleared)
{
    struct Fall {
        const char* menue;
        // A function and not a pointer, because the form is loaded only by the menu command and
        // has to be looked up once it is open.
        std::function<forms::Form*()> dialog;
    };
    auto& reg = t->programm->reg;
    const Fall faelle[] = {
        {"m_optionen_darstellungen",
         [&] { return static_cast<forms::Form*>(reg.Falls_geladen<dialoge::frmDarstellungen>()); }},
        {"m_optionen_legende", [&] { return static_cast<forms::Form*>(reg.Falls_geladen<dialoge::frmLegende>()); }},
        {"m_optionen_verwgrenz", [&] { return static_cast<forms::Form*>(reg.Falls_geladen<dialoge::frmVerwopt>()); }},
        // Last: its close box reads the part again through the core.
        {"m_brisko_objekte", [&] { return static_cast<forms::Form*>(reg.Falls_geladen<dialoge::frmObjekte>()); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.menue);
        // The zoom gives every round an undo of its own, as the dialog of the previous round has
        // cleared the last one.
        ASSERT_TRUE(Taste("lupe_plus"));
        ASSERT_NE(undo().Undo_Art, 0);
        bool gesehen = false;
        // Queued before the menu command, which does not return until the dialog is closed. The
        // timer fires in the dialog's own event loop, so the local variables captured by reference
        // are still alive.
        QTimer::singleShot(0, [&] {
            forms::Form* d = f.dialog();
            ASSERT_NE(d, nullptr);
            gesehen = d->Modal_offen();
            // The main window takes no input while the dialog is open.
            EXPECT_FALSE(h->tlb_brisko->isEnabled());
            // Ends the modal loop. Without it the menu command below would never return.
            reg.Unload(*d);   // its close box
        });
        ASSERT_TRUE(Menue(f.menue));
        // Guards against a dialog that is not modal, or a timer that never ran: in both cases
        // gesehen stays false.
        EXPECT_TRUE(gesehen) << "shown modal";
        EXPECT_TRUE(h->tlb_brisko->isEnabled());
        Erwarte_kein_Undo();
        ASSERT_TRUE(Taste("schiebe_original"));
    }
}

TEST_F(Befehle, PrinterDialogTakesTheOrientationAndRedrawsTheView)
{
    // Two parts: the orientation frame is disabled; the dialog's choice comes back.
    ASSERT_TRUE(Taste("lupe_plus"));
    // Part and printer start with different orientations, 2 and 1, so the check inside the dialog
    // passes only if the part's value was copied to the printer beforehand.
    core().netz.plotblock.Ausrichtung = 2;
    drucker->ausrichtung = 1;
    plot->beim_Druckerdialog = [&] {
        EXPECT_EQ(drucker->ausrichtung, 2) << "the printer is set to the part's orientation first";
        // Plays the user's choice. The command then has to carry it back from the printer to the
        // part, which changes from 2 to 1.
        drucker->ausrichtung = 1;
    };
    h->m_optionen_drucker_Click();
    // Removed because the later calls in this test run with orientation 1 and would fail the check
    // for 2 inside it.
    plot->beim_Druckerdialog = nullptr;
    EXPECT_FALSE(plot->Ausrichtung_waehlbar);
    EXPECT_EQ(core().netz.plotblock.Ausrichtung, 1);
    EXPECT_EQ(core().ansicht.Anzeigemodus, 0) << "the map view is drawn again";
    Erwarte_kein_Undo();

    // In the plot view the plot view is drawn again.
    Plotansicht(0, 0);
    h->m_optionen_drucker_Click();
    EXPECT_EQ(plot->log, (Log{"frmDrucker", "Zeige_Netz"}));

    // One part or none: the frame is enabled.
    core().netz.netzteile.leeren();
    // Emptying the list changes the answer from the two-part case above, where the flag was false,
    // so true can only come from this call.
    h->m_optionen_drucker_Click();
    EXPECT_TRUE(plot->Ausrichtung_waehlbar);

    // Without a printer no dialog: only the redraw and the cleared undo.
    drucker->drucker.clear();
    // Cleared so that a missing frmDrucker entry really means that this call opened no dialog.
    plot->log.clear();
    h->m_optionen_drucker_Click();
    EXPECT_EQ(plot->log, (Log{"Zeige_Netz"}));
}
