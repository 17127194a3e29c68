// The part list of the network-part window under the user's keys and mouse, in the program
// over the real core with a file of two marked parts: after each key row or drag every row's
// selection is its part's mark, the two mark buttons follow the current row's mark, and
// printing all marked parts prints the sheets of the rows the list shows selected.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../mainwindow/testprogramm.h"
#include "../platform_forms/gehaltene_taste.h"
#include "druckprobe.h"
#include "kalmor/fakes/fake_coord_lib.h"
#include "kalmor/plot/plotdienste_qt.h"

namespace {

using namespace testprogramm;

const std::string kBeispiel = std::string(KALMOR_SOURCE_DIR) + "/examples/ka_beispiel.dat";

// The program on the real core, printing on a virtual PDF printer, with a copy of the sample
// (parts "Nord" and "Süd", both marked) open: the keyboard is in the part window's list.
struct Programmlauf {
    QTemporaryDir dir;
    platform::SkriptRueckfragen rueckfragen;
    std::unique_ptr<platform::Drucker> drucker;
    std::unique_ptr<Programm> programm;
    std::vector<QString> fehler;
    frmBrisko* h = nullptr;
    frmNetzteile* n = nullptr;

    Programmlauf()
    {
        const QString ini = dir.filePath(QStringLiteral("drucker.ini"));
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Drucker]\nName=PDF Test\nDatei=plot.pdf\nAufloesung=300\nRand=5\nPapier=9\nFarbe=1\n");
        f.close();
        drucker = std::make_unique<platform::Drucker>(platform::Druckerliste::ausKonfiguration(ini));
        Programmdienste d = Testdienste(dir);
        d.drucker = std::make_unique<plot::Druckerdienst>(*drucker);
        d.koordinaten = std::make_unique<fakes::FakeCoordLib>();
        programm = std::make_unique<Programm>(Testumgebung(dir), rueckfragen, std::move(d));
        programm->reg.Fehlermeldung = [this](const QString& t) { fehler.push_back(t); };
        programm->Setze_Plotdienste(std::make_unique<plot::Plotdienste_Qt>(
            programm->core(), programm->reg, programm->kern(), programm->zustand, rueckfragen, drucker.get()));
        h = &programm->Starte();
        h->resize(800, 600);
        const std::string datei = dir.filePath(QStringLiteral("ka_beispiel.dat")).toStdString();
        std::filesystem::copy_file(kBeispiel, datei);
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::Datei;
        a.titel = QStringLiteral("Graphikdatei öffnen");
        a.datei.FileName = QString::fromStdString(datei);
        rueckfragen.erwarte(a);
        EXPECT_TRUE(h->menue["m_datei_beliebig"].Ausloesen());
        n = programm->reg.Falls_geladen<frmNetzteile>();
    }
    Core& core() { return programm->core(); }
    QString pdf() const { return dir.filePath(QStringLiteral("plot.pdf")); }
};

QPoint Zeilenmitte(const forms::ListBox& l, int zeile) { return l.visualItemRect(l.item(zeile)).center(); }

struct Fall {
    const char* was;
    bool nord_aus;   // Nord unmarked first by its button (so the buttons of the two rows differ)
    std::function<void(Programmlauf&)> tue;
};

std::function<void(Programmlauf&)> Tasten(QStringList tasten)
{
    return [tasten](Programmlauf& p) { ASSERT_TRUE(forms::Druecke_Tasten(p.n->lst_netzteile, tasten)); };
}

} // namespace

TEST(Netzteilliste, TheRowsShowTheMarksUnderKeysAndMouseAndThePrintFollowsThem)
{
    const Fall faelle[] = {
        {"Down", true, Tasten({"Down"})},
        {"Down Space", false, Tasten({"Down", "Space"})},
        {"Space", false, Tasten({"Space"})},
        {"Space", true, Tasten({"Space"})},   // on an unmarked row
        {"Down Space Space", true, Tasten({"Down", "Space", "Space"})},
        {"End Space", false, Tasten({"End", "Space"})},
        {"Down Ctrl+A", true, Tasten({"Down", "Ctrl+A"})},   // on Süd, select-all would take Nord's row too
        {"drag over both rows", false, [](Programmlauf& p) {
             QWidget* v = p.n->lst_netzteile->viewport();
             QTest::mousePress(v, Qt::LeftButton, {}, Zeilenmitte(*p.n->lst_netzteile, 0));
             QTest::mouseMove(v, Zeilenmitte(*p.n->lst_netzteile, 1));
             QTest::mouseRelease(v, Qt::LeftButton, {}, Zeilenmitte(*p.n->lst_netzteile, 1));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.was << (f.nord_aus ? " after Nord was unmarked" : ""));
        Programmlauf p;
        ASSERT_NE(p.n, nullptr);
        forms::ListBox& liste = *p.n->lst_netzteile;
        ASSERT_EQ(liste.ListCount(), 2);
        ASSERT_TRUE(p.n->isVisible());
        if (f.nord_aus) {
            ASSERT_TRUE(forms::Druecke_Tasten(p.n->cmd_nicht_plotten, {"Space"}));
        }
        f.tue(p);
        const Netzteiltabelle& teile = p.core().netz.netzteile;
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(liste.Selected(r), teile[static_cast<std::size_t>(r) + 1].Netzteil_Plotten) << "row " << r;
        const bool markiert = teile[static_cast<std::size_t>(liste.ListIndex()) + 1].Netzteil_Plotten;
        EXPECT_EQ(p.n->cmd_plotten->isEnabled(), !markiert);
        EXPECT_EQ(p.n->cmd_nicht_plotten->isEnabled(), markiert);

        // Print every marked part, one copy: the pages are the sheets of the rows selected.
        std::vector<bool> gezeigt{liste.Selected(0), liste.Selected(1)};
        p.core().programm.Exemplare = 1;
        p.rueckfragen.erwarteMsgBox(QStringLiteral("Plotten"), std::nullopt, std::nullopt, platform::vbYes);
        ASSERT_TRUE(p.h->menue["m_plotten_ein"].Ausloesen());   // the print commands are those of the plot view
        ASSERT_TRUE(p.h->menue["m_plotten_alle"].Ausloesen());
        int blaetter = 0;
        for (int r = 0; r < 2; ++r)
            if (gezeigt[static_cast<std::size_t>(r)]) {
                const Netzteil& t = teile[static_cast<std::size_t>(r) + 1];
                blaetter += t.Netzteil_Blaetter_Rechts * t.Netzteil_Blaetter_Hoch;
            }
        EXPECT_EQ(druckprobe::Seitenzahl(p.pdf()), blaetter > 0 ? blaetter : -1) << "no file without a page";
        EXPECT_TRUE(p.rueckfragen.unbenutzt().empty());
        EXPECT_TRUE(p.fehler.empty()) << (p.fehler.empty() ? "" : p.fehler.front().toStdString());
    }
}

// Enter, keypad Enter or Space held on "nicht plotten" with Süd's row current (Nord is the part
// shown), however Qt marks the repeats: the press unmarks Süd and disables the button, so the
// keyboard moves on to "plotten" and then to "Netzteil anzeigen". The repeats press neither:
// Süd stays unmarked, and the part shown stays Nord, with nothing written back.
TEST(Netzteilliste, KeyHeldOnNichtPlottenUnmarksThePartOnceAndPressesNoOtherButton)
{
    for (const gehaltene_taste::Taste& t : gehaltene_taste::kKnopftasten)
        for (const gehaltene_taste::Art& art : gehaltene_taste::kArten) {
            SCOPED_TRACE(std::string(t.name) + ", " + art.name);
            Programmlauf p;
            ASSERT_NE(p.n, nullptr);
            forms::ListBox& liste = *p.n->lst_netzteile;
            ASSERT_TRUE(forms::Druecke_Tasten(&liste, {"Down"}));
            ASSERT_EQ(liste.ListIndex(), 1);
            const std::size_t kopie = p.core().programm.Oeffnung.Kopie_in_Gebrauch();
            ASSERT_TRUE(forms::Druecke_Tasten(p.n->cmd_nicht_plotten, {}));
            gehaltene_taste::Halte_Taste(t, art.markierung, 5);
            const Netzteiltabelle& teile = p.core().netz.netzteile;
            EXPECT_TRUE(teile[1].Netzteil_Plotten);
            EXPECT_FALSE(teile[2].Netzteil_Plotten);
            EXPECT_EQ((std::vector<bool>{liste.Selected(0), liste.Selected(1)}), (std::vector<bool>{true, false}));
            EXPECT_EQ(liste.ListIndex(), 1);
            EXPECT_TRUE(p.n->cmd_plotten->isEnabled());
            EXPECT_FALSE(p.n->cmd_nicht_plotten->isEnabled());
            EXPECT_EQ(p.core().netz.Aktuelles_Netzteil, 1u);
            EXPECT_EQ(p.core().programm.Oeffnung.Kopie_in_Gebrauch(), kopie) << "nothing written back";
            EXPECT_TRUE(p.fehler.empty()) << (p.fehler.empty() ? "" : p.fehler.front().toStdString());
        }
}
