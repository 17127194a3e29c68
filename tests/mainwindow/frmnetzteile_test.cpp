// The network-part window: rows follow the marks, clicks never change a mark, the two
// mark buttons, the part switch with the write-back of the part left, the remembered
// position and the menu mark and toolbar button 5 kept in step.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cerrno>

#include "kalmor/mainwindow/automat.h"
#include "kalmor/mainwindow/pfade.h"
#include "testprogramm.h"

using namespace testprogramm;

namespace {

platform::SkriptRueckfragen::Antwort Meldung(const QString& titel, const QString& textteil)
{
    platform::SkriptRueckfragen::Antwort a;
    a.titel = titel;
    a.text = textteil;
    a.text_enthaelt = true;
    return a;
}

platform::SkriptRueckfragen::Antwort Dateiwahl(const std::string& pfad)
{
    platform::SkriptRueckfragen::Antwort a;
    a.art = platform::Rueckfrageart::Datei;
    a.titel = QStringLiteral("Graphikdatei öffnen");
    a.datei.FileName = QString::fromStdString(pfad);
    return a;
}

struct Netzteilfenster : ::testing::Test {
    Testprogramm t;
    frmBrisko* h = nullptr;
    frmNetzteile* n = nullptr;
    Text datei;
    void SetUp() override
    {
        datei = Lege_Datei_an(t.dir, "ka_teile.dat");
        t.kern->dateien[datei] = Testdatei{{{"Nord", 50, 10, 4500000, 5600000, 4501000, 5601000, true},
                                            {"Mitte", 40, 0, 4510000, 5610000, 4510500, 5610800, false},
                                            {"S\xFC" "d", 30, 5, 4520000, 5620000, 4520300, 5620300, true}}};
        h = &t.Starte();
        t.rueckfragen.erwarte(Dateiwahl(datei));
        h->menue["m_datei_beliebig"].Ausloesen();
        n = t.programm->reg.Falls_geladen<frmNetzteile>();
        ASSERT_NE(n, nullptr);
    }
    std::vector<bool> Auswahl() const
    {
        std::vector<bool> s;
        for (int i = 0; i < n->lst_netzteile->ListCount(); ++i)
            s.push_back(n->lst_netzteile->Selected(i));
        return s;
    }
    std::vector<bool> Marken()
    {
        std::vector<bool> m;
        for (const Netzteil& z : t.core().netz.netzteile)
            m.push_back(z.Netzteil_Plotten);
        return m;
    }
};

} // namespace

TEST_F(Netzteilfenster, LoadShowsTheMarksAndTheCurrentPart)
{
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->Caption(), "Netzteile");
    ASSERT_EQ(n->lst_netzteile->ListCount(), 3);
    EXPECT_EQ(n->lst_netzteile->List(2), QStringLiteral("Süd"));
    EXPECT_EQ(Auswahl(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(n->lst_netzteile->ListIndex(), 0);
    EXPECT_FALSE(n->cmd_plotten->isEnabled());
    EXPECT_TRUE(n->cmd_nicht_plotten->isEnabled());
    EXPECT_EQ(n->Liste_bereit, 1);
    EXPECT_TRUE(h->menue["m_ansicht_netzteile"].Checked());
    EXPECT_FALSE(h->tlb_brisko->Buttons(5).Enabled());
    EXPECT_EQ(n->cmd_anzeigen->geometry(), QRect(8, 184, 233, 25)) << "twips of the design at 15 per pixel";
}

TEST_F(Netzteilfenster, ClickingRowsNeverChangesAMark)
{
    for (int zeile : {1, 2, 1, 0}) {
        n->lst_netzteile->Klicke_Zeile(zeile);
        EXPECT_EQ(n->lst_netzteile->ListIndex(), zeile);
        EXPECT_EQ(Auswahl(), (std::vector<bool>{true, false, true}));
        EXPECT_EQ(Marken(), (std::vector<bool>{true, false, true}));
    }
    n->lst_netzteile->Klicke_Zeile(1);
    EXPECT_TRUE(n->cmd_plotten->isEnabled());
    EXPECT_FALSE(n->cmd_nicht_plotten->isEnabled());
}

TEST_F(Netzteilfenster, MarkButtonsActOnTheCurrentRowOnly)
{
    n->lst_netzteile->Klicke_Zeile(1);
    ASSERT_TRUE(n->cmd_plotten->Druecken());
    EXPECT_EQ(Marken(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Auswahl(), Marken());
    EXPECT_FALSE(n->cmd_plotten->isEnabled());
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_nicht_plotten->Druecken());
    EXPECT_EQ(Marken(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Auswahl(), Marken());
}

TEST_F(Netzteilfenster, ShowingAnotherPartWritesTheOldOneBackAndDrawsTheNew)
{
    t.core().netz.plotblock.Plotternull_R = 4499000;   // changed while part 1 was shown
    t.kern->log.clear();
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_EQ(t.kern->log, (std::vector<std::string>{"Schreibe_Netzteildaten", "Lade_Netzteilinhalt"}));
    Core& c = t.core();
    EXPECT_EQ(c.netz.Aktuelles_Netzteil, 3u);
    EXPECT_EQ(c.netz.netzteile[1].Netzteil_Plotternull_R, 4499000) << "the plot block went back into its row";
    EXPECT_DOUBLE_EQ(c.netz.plotblock.Grundrissfaktor, c.netz.netzteile[3].Netzteil_Grundrissfaktor);
    EXPECT_EQ(Graphikdatei_Suffix(c.programm), "_1");
    EXPECT_TRUE(h->Caption().contains(QStringLiteral("(Süd): "))) << h->Caption().toStdString();
    EXPECT_GE(c.ansicht.Ausschnitt_Rmax, 4520300);
    EXPECT_EQ(c.ansicht.Anzeigemodus, 0);
    EXPECT_EQ(Marken(), (std::vector<bool>{true, false, true})) << "marks are not touched by the switch";

    t.kern->log.clear();
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());   // the part already shown: nothing
    EXPECT_TRUE(t.kern->log.empty());

    n->lst_netzteile->Klicke_Zeile(0);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());   // and back
    EXPECT_EQ(c.netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(Graphikdatei_Suffix(c.programm), "_2") << "the copies are used in turn";
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Netzteilfenster, ACopyThatCannotBeReadIsNamedAndTheOpenEndsThroughTheClose)
{
    // The switch wrote the part left into the copy, which then cannot be read
    // (or no longer holds what the program wrote there): the box names that
    // copy, and the open ends through the close, which keeps what the session
    // changed (title line 1, the plot settings) or asks.
    t.kern->kopie_unlesbar = true;
    t.rueckfragen.erwarte(Meldung(QStringLiteral("KALMOR - Netzteile"),
                                  QStringLiteral("Die Kopie\r%1\rkann nicht gelesen werden oder ist nicht mehr die "
                                                 "Datei, die dieses Programm dort geschrieben hat.\r"
                                                 "Das Netzteil kann deshalb nicht angezeigt werden.")
                                      .arg(Pfad_anzeigen(datei + "_1"))));
    t.kern->log.clear();
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_TRUE(t.rueckfragen.unbenutzt().empty());
    EXPECT_EQ(t.kern->log, (std::vector<std::string>{"Schreibe_Netzteildaten", "Lade_Netzteilinhalt",
                                                     "Schreibe_Datei_und_Schliesse"}));
    EXPECT_EQ(t.core().programm.Datei_offen, 0);
}

TEST_F(Netzteilfenster, ACopyThatCannotBeReadForWantOfDescriptorsSaysWhy)
{
    // The copy was written, but no descriptor was left to read it: the reason, not a
    // replaced file; the close that follows says where the session's data stay.
    t.kern->kopie_unlesbar = true;
    t.kern->lesefehler_grund = EMFILE;
    t.rueckfragen.erwarte(Meldung(QStringLiteral("KALMOR - Netzteile"),
                                  QStringLiteral("Die Kopie\r%1\rkann nicht gelesen werden. Das Programm hat zu viele "
                                                 "Dateien geöffnet.\rDas Netzteil kann deshalb nicht angezeigt werden.")
                                      .arg(Pfad_anzeigen(datei + "_1"))));
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_TRUE(t.rueckfragen.unbenutzt().empty());
    EXPECT_EQ(t.core().programm.Datei_offen, 0);
}

TEST_F(Netzteilfenster, APartThatCannotBeReadAsksWhereTheCloseKeepsNothing)
{
    // The close can keep the session's data nowhere: asked, the user keeps the
    // file open (Nein, the default button); asked again at the next try, Ja
    // ends the open.
    t.kern->kopie_unlesbar = true;
    t.kern->lesefehler_grund = EIO;
    t.kern->schliessen_scheitert = true;
    t.rueckfragen.erwarte(Meldung(QStringLiteral("KALMOR - Netzteile"),
                                  QStringLiteral("Die Kopie\r%1\rkann nicht gelesen werden.")
                                      .arg(Pfad_anzeigen(datei + "_1"))));
    t.Antworte_auf_Verlustfrage(QStringLiteral("Graphikdatei"),
                                QStringLiteral("Soll die Datei trotzdem geschlossen werden?\nBei Ja gehen sie verloren."),
                                platform::vbNo);
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_TRUE(t.rueckfragen.unbenutzt().empty());
    EXPECT_EQ(t.core().programm.Datei_offen, 1);
    EXPECT_FALSE(t.core().programm.Lesefehler);
    EXPECT_TRUE(t.core().programm.Sitzung.Teil_ungelesen) << "nothing of the part is written back";
}

TEST_F(Netzteilfenster, APartWhoseChangeIsInNoFileStaysShown)
{
    // The write-back could put the part's change nowhere: asked, the user keeps it (Nein, the
    // default button): no other part is loaded over it, and the list's current row goes back to it.
    const QString titel = h->Caption();
    t.kern->teil_ungesichert = true;
    t.kern->log.clear();
    t.Antworte_auf_Verlustfrage(QStringLiteral("Graphikdatei"),
                                QStringLiteral("Die Kopie kann nicht geschrieben werden.\nDie Änderungen an diesem "
                                               "Netzteil stehen deshalb in keiner Datei.\nSoll das Netzteil trotzdem "
                                               "gewechselt werden?\nBei Ja gehen sie verloren."),
                                platform::vbNo);
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_EQ(t.kern->log, (std::vector<std::string>{"Schreibe_Netzteildaten"}));
    EXPECT_EQ(t.core().netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(n->lst_netzteile->ListIndex(), 0);
    EXPECT_EQ(h->Caption(), titel);
    EXPECT_EQ(Marken(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Auswahl(), Marken());

    // Asked again, the user gives the change up (Ja): the switch goes on.
    t.Antworte_auf_Verlustfrage(QStringLiteral("Graphikdatei"), QStringLiteral("Bei Ja gehen sie verloren."),
                                platform::vbYes);
    n->lst_netzteile->Klicke_Zeile(2);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_EQ(t.core().netz.Aktuelles_Netzteil, 3u);
    EXPECT_FALSE(t.core().programm.Netzteildaten_ungesichert);

    // Written at the next try: the switch goes on without a question.
    t.kern->teil_ungesichert = false;
    n->lst_netzteile->Klicke_Zeile(1);
    ASSERT_TRUE(n->cmd_anzeigen->Druecken());
    EXPECT_EQ(t.core().netz.Aktuelles_Netzteil, 2u);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Netzteilfenster, AMarkChangedElsewhereReachesTheRowAndTheButtons)
{
    t.core().netz.netzteile[1].Netzteil_Plotten = false;   // e.g. the plot dialog's OK
    frmNetzteile::Setze_Zeilenauswahl(t.programm->reg, 1, false);
    EXPECT_EQ(Auswahl(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(n->cmd_plotten->isEnabled()) << "the buttons follow the current row's mark";
    EXPECT_FALSE(n->cmd_nicht_plotten->isEnabled());
    frmNetzteile::Setze_Zeilenauswahl(t.programm->reg, 7, true);   // no such row: nothing
    EXPECT_EQ(Auswahl(), (std::vector<bool>{false, false, true}));
}

TEST(Netzteilfenster_geschlossen, RowAccessLoadsTheWindowWithoutShowingIt)
{
    Testprogramm t;
    t.Starte();
    frmNetzteile::Setze_Zeilenauswahl(t.programm->reg, 1, false);
    auto* n = t.programm->reg.Falls_geladen<frmNetzteile>();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(Netzteilfenster, UnloadRemembersThePositionAndReleasesButtonFive)
{
    n->setLeft(1500);
    n->setTop(3000);
    h->menue["m_ansicht_netzteile"].Ausloesen();   // checked: unloads the window
    EXPECT_FALSE(t.programm->reg.Geladen<frmNetzteile>());
    EXPECT_FALSE(h->menue["m_ansicht_netzteile"].Checked());
    EXPECT_TRUE(h->tlb_brisko->Buttons(5).Enabled());
    EXPECT_EQ(t.programm->zustand.Netzteile_Left, 1500);
    EXPECT_EQ(t.programm->zustand.Netzteile_Top, 3000);
    ASSERT_TRUE(h->tlb_brisko->Klicke(5));
    auto* neu = t.programm->reg.Falls_geladen<frmNetzteile>();
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Left(), 1500);
    EXPECT_EQ(neu->Top(), 3000);
    EXPECT_FALSE(h->tlb_brisko->Buttons(5).Enabled());
    EXPECT_TRUE(h->menue["m_ansicht_netzteile"].Checked());
}

TEST_F(Netzteilfenster, FirstPlacementIsTheLowerLeftOfTheScreen)
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(t.programm->zustand.Netzteile_Left, static_cast<int>(std::nearbyint(s.width() * 15.0 / 20)));
    EXPECT_EQ(n->Left(), t.programm->zustand.Netzteile_Left);
}

TEST(Netzteilfenster_ohne_Teile, ButtonsAreDisabledAndNothingActsOnPartZero)
{
    Testprogramm t;
    frmBrisko& h = t.Starte();
    auto& n = t.programm->reg.Hole<frmNetzteile>();   // a reference loads it hidden
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ(n.lst_netzteile->ListCount(), 0);
    EXPECT_FALSE(n.cmd_plotten->isEnabled());
    EXPECT_FALSE(n.cmd_nicht_plotten->isEnabled());
    EXPECT_FALSE(n.cmd_anzeigen->isEnabled());
    n.cmd_plotten_Click();
    n.cmd_nicht_plotten_Click();
    n.cmd_anzeigen_Click();
    EXPECT_TRUE(t.kern->log.size() > 0);
    EXPECT_EQ(t.kern->Anzahl("Lade_Netzteilinhalt"), 0);
    EXPECT_TRUE(h.tlb_brisko->Buttons(5).Enabled() == false);
    EXPECT_TRUE(t.fehler.empty());
}

TEST_F(Netzteilfenster, TheAutomationChoosesARowOnlyInAListTheUserCanClick)
{
    // A click on a disabled list chooses nothing; the step says so and ends the run, where it
    // once did nothing and passed.
    struct Fall {
        const char* was;
        bool bedienbar;
        int exitcode;
        int zeile;
    };
    for (const Fall& f : {Fall{"the list enabled", true, 0, 2}, Fall{"the list disabled", false, 4, 0}}) {
        SCOPED_TRACE(f.was);
        n->lst_netzteile->Klicke_Zeile(0);
        n->lst_netzteile->setEnabled(f.bedienbar);
        hauptfenster::Automat automat(*t.programm, t.rueckfragen, {QStringLiteral("select lst_netzteile 2")});
        automat.Starte();
        for (int i = 0; i < 50 && !automat.Beendet(); ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(automat.Fehlercode(), f.exitcode);
        EXPECT_EQ(n->lst_netzteile->ListIndex(), f.zeile);
        EXPECT_EQ(t.core().netz.Aktuelles_Netzteil, 1u) << "choosing a row shows no part";
    }
    n->lst_netzteile->setEnabled(true);
}
