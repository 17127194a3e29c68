// The program box: from the Help menu it waits for OK with the button in the check box's
// place; as the start-up box it closes by itself unless Bestaetigung is "N" or the user
// clears its check box in time. The news window shows its columns in a fixed-width font.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextBrowser>
#include <QTimer>

#include <fstream>

#include "kalmor/mainwindow/frmlogo.h"
#include "testprogramm.h"

using namespace testprogramm;

namespace {

struct Logo : ::testing::Test {
    Testprogramm t;
    frmBrisko* h = nullptr;
    void SetUp() override { h = &t.Starte(); }
    forms::Formregister& reg() { return t.programm->reg; }
    static int Twips(int pixel) { return static_cast<int>(forms::Twips(pixel)); }
    // Shows the start-up box modally; `dabei` runs inside it. A box that never closes is
    // closed after two seconds and reported.
    bool Zeige_Startbox(const std::function<void(frmLogo&)>& dabei, int wartezeit_ms = 100)
    {
        frmLogo& logo = reg().Hole<frmLogo>();
        logo.Wartezeit_ms = wartezeit_ms;
        t.programm->zustand.Logo_Modus.clear();
        bool haengt = false;
        QTimer::singleShot(0, [&] { dabei(logo); });
        QTimer notbremse;
        notbremse.setSingleShot(true);
        QObject::connect(&notbremse, &QTimer::timeout, [&] {
            haengt = true;
            if (auto* l = reg().Falls_geladen<frmLogo>())
                reg().Unload(*l);
        });
        notbremse.start(2000);
        logo.Show(true, nullptr);
        return !haengt;
    }
};

} // namespace

TEST_F(Logo, HelpMenuBoxShowsTheTrimmedVersionAndWaitsForOk)
{
    t.profile->werte[t.Pfad("programm/KALMOR.VRS") + "|VERSION|Datum"] = "  12.03.2024  ";
    bool geprueft = false;
    QTimer::singleShot(0, [&] {
        frmLogo* l = reg().Falls_geladen<frmLogo>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lbl_version->text(), "Version erstellt am 12.03.2024");
        EXPECT_FALSE(l->chk_bestaetigen->isVisibleTo(l));
        EXPECT_EQ(Twips(l->cmd_ok->y() + l->pic_logo->y()), 4680) << "OK in the check box's place";
        EXPECT_TRUE(l->cmd_ok->isEnabled());
        geprueft = true;
        l->cmd_ok->click();
    });
    ASSERT_TRUE(h->menue["m_hilfe_proginfo"].Ausloesen());
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(t.programm->zustand.Logo_Modus, "N");
    EXPECT_FALSE(reg().Geladen<frmLogo>());

    // Without a version file the line is empty.
    t.profile->werte.clear();
    QTimer::singleShot(0, [&] {
        frmLogo* l = reg().Falls_geladen<frmLogo>();
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->lbl_version->text().isEmpty());
        l->cmd_ok->click();
    });
    ASSERT_TRUE(h->menue["m_hilfe_proginfo"].Ausloesen());
}

// The Help-menu box gives OK the focus; Enter there closes the box as a click on OK does.
TEST_F(Logo, EnterOnTheFocusedOkClosesTheHelpMenuBox)
{
    bool fokus_auf_ok = false, blieb_offen = false;
    QTimer::singleShot(0, [&] {
        frmLogo* l = reg().Falls_geladen<frmLogo>();
        ASSERT_NE(l, nullptr);
        fokus_auf_ok = l->focusWidget() == l->cmd_ok;
        ASSERT_TRUE(forms::Druecke_Tasten(l->focusWidget(), {"Enter"}));
        // A box that stays is closed here, so that the test goes on.
        if (frmLogo* offen = reg().Falls_geladen<frmLogo>(); offen && offen->isVisible()) {
            blieb_offen = true;
            offen->cmd_ok->click();
        }
    });
    ASSERT_TRUE(h->menue["m_hilfe_proginfo"].Ausloesen());
    EXPECT_TRUE(fokus_auf_ok);
    EXPECT_FALSE(blieb_offen) << "Enter on the focused OK closes the box";
    EXPECT_FALSE(reg().Geladen<frmLogo>());
}

TEST_F(Logo, StartUpBoxClosesByItselfUnlessConfirmationIsAsked)
{
    for (const char* wert : {"", "n", "J"}) {
        SCOPED_TRACE(wert);
        t.core().programm.Bestaetigung = wert;
        EXPECT_TRUE(Zeige_Startbox([&](frmLogo& l) {
            EXPECT_EQ(l.chk_bestaetigen->Value(), 1);
            EXPECT_FALSE(l.cmd_ok->isEnabled());
            EXPECT_EQ(Twips(l.cmd_ok->y() + l.pic_logo->y()), 4200);
        })) << "closed by itself";
        EXPECT_EQ(t.core().programm.Bestaetigung, wert) << "the display changes no preference";
    }

    t.core().programm.Bestaetigung = "N";
    bool noch_offen = false;
    EXPECT_TRUE(Zeige_Startbox([&](frmLogo& l) {
        EXPECT_EQ(l.chk_bestaetigen->Value(), 0);
        EXPECT_TRUE(l.cmd_ok->isEnabled());
        QTimer::singleShot(400, [&] {
            noch_offen = reg().Geladen<frmLogo>();
            l.cmd_ok->click();
        });
    }));
    EXPECT_TRUE(noch_offen) << "waits for OK";
    EXPECT_EQ(t.core().programm.Bestaetigung, "N");
}

TEST_F(Logo, ClearingTheBoxDuringTheWaitKeepsItOpenAndAsksNextTime)
{
    t.core().programm.Bestaetigung.clear();
    bool noch_offen = false;
    EXPECT_TRUE(Zeige_Startbox(
        [&](frmLogo& l) {
            l.chk_bestaetigen->click();   // as the user clears it
            EXPECT_EQ(t.core().programm.Bestaetigung, "N");
            EXPECT_TRUE(l.cmd_ok->isEnabled());
            QTimer::singleShot(400, [&] {
                noch_offen = reg().Geladen<frmLogo>();
                // Ticking it again empties the preference, but this display still waits.
                l.chk_bestaetigen->click();
                EXPECT_TRUE(t.core().programm.Bestaetigung.empty());
                QTimer::singleShot(300, [&] {
                    EXPECT_TRUE(reg().Geladen<frmLogo>());
                    l.cmd_ok->click();
                });
            });
        },
        150));
    EXPECT_TRUE(noch_offen);
    EXPECT_FALSE(reg().Geladen<frmLogo>());
}

TEST_F(Logo, WaitEndingWhileAnotherModalWindowIsOpenClosesTheBoxSafely)
{
    // The wait ends inside the loop of a modal window opened over the box; the box is
    // unloaded there and its own Show returns once that window has closed.
    t.core().programm.Bestaetigung.clear();
    bool hilfe_offen_beim_Ende = false;
    EXPECT_TRUE(Zeige_Startbox([&](frmLogo&) {
        QTimer::singleShot(400, [&] {
            hilfe_offen_beim_Ende = !reg().Geladen<frmLogo>();
            if (auto* hilfe = reg().Falls_geladen<frmHilfe>())
                hilfe->Hide();
        });
        reg().Hole<frmHilfe>().Show(true, h);
    }));
    EXPECT_TRUE(hilfe_offen_beim_Ende) << "the box closed by itself while the other window was open";
    EXPECT_FALSE(reg().Geladen<frmLogo>());
    EXPECT_TRUE(reg().Geladen<frmHilfe>());
}

TEST_F(Logo, NewsWindowShowsTheColumnsInAFixedWidthFontWithLinesWhole)
{
    // Two columns; the longest line is 84 characters, as in the shipped help text.
    const std::string zeile1 = "Datei > \xd6" "ffnen              \xf6" "ffnet eine Graphikdatei";
    const std::string zeile2 = "Ansicht > Netzteile         " + std::string(56, 'W');
    std::ofstream(t.Pfad("programm/K_NEUES.TXT"), std::ios::binary) << zeile1 << "\r\n" << zeile2 << "\r\n";
    ASSERT_TRUE(h->menue["m_hilfe_neues"].Ausloesen());
    frmHilfe* hilfe = reg().Falls_geladen<frmHilfe>();
    ASSERT_NE(hilfe, nullptr);
    const QFont schrift = hilfe->txt_hilfe->font();
    EXPECT_EQ(QFontInfo(schrift).family(), "Liberation Mono");
    const QFontMetrics fm(schrift);
    // The second column starts at the same x in both lines.
    EXPECT_EQ(fm.horizontalAdvance(QString::fromLatin1("Datei > \xd6" "ffnen              ")),
              fm.horizontalAdvance(QStringLiteral("Ansicht > Netzteile         ")));
    EXPECT_EQ(hilfe->txt_hilfe->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(zeile2)), hilfe->txt_hilfe->viewport()->width())
        << "the longest line is seen whole";
    EXPECT_TRUE(hilfe->txt_hilfe->toPlainText().startsWith(QString::fromUtf8("Datei > Öffnen")));
}
