// A file of many network parts through the program over the real core: the rows of
// frmNetzteile, the parts' names and plot blocks after the open, after marking parts and
// switching to others, and after the write-back, against a small table of part kinds
// whose plot settings are worked out by hand from their MAßSTABGRUNDRISS lines.
#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kalmor/mainwindow/pfade.h"
#include "kalmor/erster_durchgang.h"
#include "testprogramm.h"

namespace {

using namespace testprogramm;

constexpr std::size_t kTeile = 2000;
// Every 400th part (from part 9 on) shares one name; its content is all of those sections.
constexpr const char* kDoppelt = "Doppelt";
bool Ist_doppelt(std::size_t k) { return k % 400 == 9; }

struct Teilart {
    const char* zeile;   // the part's MAßSTABGRUNDRISS line, nullptr: none
    Netzteil erwartet;   // its row as the file gives it (name and mark apart); a field
                         // not named has the value of a NETZTEIL line alone (the second kind)
};

// Part k is of kind (k - 1) % 4. Code 6 = Querformat, margin 1 (oben), legend 0 -> 4;
// code 49 = Hochformat, margin 0, legend 3.
const std::vector<Teilart>& Arten()
{
    static const std::vector<Teilart> arten{
        {"MA\xDFSTABGRUNDRISS 2500 4512000 5712000 6 1 2 3",
         {.Netzteil_Name = "", .Netzteil_Grundrissfaktor = 1.0 / 2500, .Netzteil_Ausrichtung = 2,
          .Netzteil_Heftrand = 1, .Netzteil_Blatt_Auto = false, .Netzteil_Blaetter_Rechts = 2,
          .Netzteil_Blaetter_Hoch = 3, .Netzteil_Plotternull_R = 4512000, .Netzteil_Plotternull_H = 5712000}},
        {nullptr,
         {.Netzteil_Name = "", .Netzteil_Grundrissfaktor = -99, .Netzteil_Ausrichtung = -99, .Netzteil_Heftrand = 2,
          .Netzteil_Legendenposition = 4, .Netzteil_Blatt_Auto = true, .Netzteil_Blaetter_Rechts = 1,
          .Netzteil_Blaetter_Hoch = 1, .Netzteil_Plotternull_R = 0, .Netzteil_Plotternull_H = 0}},
        {"MA\xDFSTABGRUNDRISS 1000",
         {.Netzteil_Name = "", .Netzteil_Grundrissfaktor = 1.0 / 1000, .Netzteil_Blaetter_Rechts = 0,
          .Netzteil_Blaetter_Hoch = 0}},
        {"MA\xDFSTABGRUNDRISS 5000 4500000 5600000 49",
         {.Netzteil_Name = "", .Netzteil_Grundrissfaktor = 1.0 / 5000, .Netzteil_Ausrichtung = 1,
          .Netzteil_Heftrand = 0, .Netzteil_Legendenposition = 3, .Netzteil_Blaetter_Rechts = 0,
          .Netzteil_Blaetter_Hoch = 0, .Netzteil_Plotternull_R = 4500000, .Netzteil_Plotternull_H = 5600000}},
    };
    return arten;
}

Text Name(std::size_t k) { return Ist_doppelt(k) ? Text(kDoppelt) : "Teil " + std::to_string(k); }
double Punkt_R(std::size_t k) { return 4500000.0 + 10.0 * static_cast<double>(k); }

Netzteil Erwartet(std::size_t k, bool plotten = true)
{
    Netzteil n = Arten()[(k - 1) % Arten().size()].erwartet;
    n.Netzteil_Name = Name(k);
    n.Netzteil_Plotten = plotten;
    return n;
}

std::string Dateiinhalt()
{
    std::ostringstream f;
    f << "VERFAHRENLEGENDE Viele Netzteile\r\n";
    for (std::size_t k = 1; k <= kTeile; ++k) {
        f << "NETZTEIL " << Name(k) << "\r\n";
        if (const char* z = Arten()[(k - 1) % Arten().size()].zeile)
            f << z << "\r\n";
        f << "PUNKTSIGNATUR " << static_cast<long long>(Punkt_R(k)) << " 5600000 1 0 1 P" << k << "\r\n";
    }
    return f.str();
}

struct VieleNetzteile : ::testing::Test {
    QTemporaryDir dir;
    platform::SkriptRueckfragen rueckfragen;
    std::unique_ptr<Programm> programm;
    frmBrisko* h = nullptr;
    std::string datei;

    void SetUp() override
    {
        datei = dir.path().toStdString() + "/ka_viele.dat";
        std::ofstream(datei, std::ios::binary) << Dateiinhalt();
        programm = std::make_unique<Programm>(Testumgebung(dir), rueckfragen, Testdienste(dir));
        h = &programm->Starte();
        h->resize(800, 600);
        h->Form_Resize();
        Oeffne();
    }
    Core& core() { return programm->core(); }
    frmNetzteile& fenster()
    {
        auto* n = programm->reg.Falls_geladen<frmNetzteile>();
        if (!n)
            throw std::runtime_error("frmNetzteile is not loaded");
        return *n;
    }
    // The open sequence of Datei > Öffnen: the write-back of the file open before, then the read.
    void Oeffne() { h->Oeffne_Datei(datei); }
    // The window's rows and the table against the kinds, with the marks given.
    void Pruefe_Teile(const std::vector<bool>& marken, const char* wann)
    {
        SCOPED_TRACE(wann);
        const Netzteilmodell& netz = core().netz;
        ASSERT_EQ(netz.Anzahl_Netzteile(), kTeile);
        frmNetzteile& n = fenster();
        ASSERT_EQ(n.lst_netzteile->ListCount(), static_cast<int>(kTeile));
        std::size_t falsch = 0;
        for (std::size_t k = 1; k <= kTeile && falsch < 5; ++k) {
            const int zeile = static_cast<int>(k) - 1;
            const bool ok = netz.netzteile[k] == Erwartet(k, marken[k - 1]) &&
                            n.lst_netzteile->List(zeile) == Anzeige(Name(k)) &&
                            n.lst_netzteile->Selected(zeile) == marken[k - 1];
            if (!ok) {
                ++falsch;
                ADD_FAILURE() << "part " << k << " (" << netz.netzteile[k].Netzteil_Name << ", row "
                              << n.lst_netzteile->List(zeile).toStdString() << ")";
            }
        }
    }
    // The points of the current part are those of the parts given, in this order, and
    // its plot block is theirs (all of one kind that the layout keeps as it is).
    void Pruefe_Inhalt(const std::vector<std::size_t>& teile)
    {
        const Core& c = core();
        ASSERT_EQ(c.teil.Anzahl_Punkte(), teile.size());
        for (std::size_t i = 0; i < teile.size(); ++i) {
            EXPECT_EQ(c.teil.punkte[i + 1].Punkt_R, Punkt_R(teile[i]));
            EXPECT_EQ(c.teil.punkte[i + 1].Punkt_Bezeichnung, 'P' + std::to_string(teile[i]));
        }
        Plotblock b;
        Kopiere_in_Plotblock(Erwartet(c.netz.Aktuelles_Netzteil), b);
        EXPECT_EQ(c.netz.plotblock, b);
    }
    void Zeige_Teil(std::size_t k)
    {
        frmNetzteile& n = fenster();
        n.lst_netzteile->Klicke_Zeile(static_cast<int>(k) - 1);
        ASSERT_TRUE(n.cmd_anzeigen->Druecken());
        ASSERT_EQ(core().netz.Aktuelles_Netzteil, k);
    }
};

} // namespace

TEST_F(VieleNetzteile, ListNamesAndPlotBlocksHoldThroughMarksSwitchesAndTheWriteBack)
{
    std::vector<bool> marken(kTeile, true);
    Pruefe_Teile(marken, "after the open");
    EXPECT_EQ(core().netz.Aktuelles_Netzteil, 1u);
    EXPECT_EQ(fenster().lst_netzteile->ListIndex(), 0);

    // Marks by the buttons on rows at the start, middle and end; clicks alone change none.
    for (const std::size_t k : {2u, 1000u, 1999u, 2000u}) {
        fenster().lst_netzteile->Klicke_Zeile(static_cast<int>(k) - 1);
        ASSERT_TRUE(fenster().cmd_nicht_plotten->Druecken());
        marken[k - 1] = false;
    }
    fenster().lst_netzteile->Klicke_Zeile(1999);
    ASSERT_TRUE(fenster().cmd_plotten->Druecken());
    marken[1999] = true;
    fenster().lst_netzteile->Klicke_Zeile(500);
    Pruefe_Teile(marken, "after marking");
    // Closed and opened again, the window fills its list from the marks as they are now.
    ASSERT_TRUE(h->menue["m_ansicht_netzteile"].Ausloesen());
    ASSERT_FALSE(programm->reg.Geladen<frmNetzteile>());
    ASSERT_TRUE(h->menue["m_ansicht_netzteile"].Ausloesen());
    Pruefe_Teile(marken, "after the window was opened again");

    // A part whose name is shared: its content is every section of that name, in file order.
    Zeige_Teil(809);
    Pruefe_Inhalt({9, 409, 809, 1209, 1609});
    EXPECT_EQ(core().netz.netzteile[1], Erwartet(1)) << "part 1 left: its block went back unchanged";

    // A part of its own name near the end.
    Zeige_Teil(1997);
    Pruefe_Inhalt({1997});
    EXPECT_TRUE(h->Caption().contains(QStringLiteral("(Teil 1997): "))) << h->Caption().toStdString();

    // The write-back of the next open keeps every part's name, section and plot settings;
    // the marks are not stored, so the new open marks every part again.
    Oeffne();
    Pruefe_Teile(std::vector<bool>(kTeile, true), "after the write-back and the open again");
    Zeige_Teil(1997);
    Pruefe_Inhalt({1997});
    std::ifstream f(datei, std::ios::binary);
    std::string zeile;
    std::vector<std::string> teile;
    while (std::getline(f, zeile)) {
        if (zeile.rfind("NETZTEIL ", 0) == 0)
            teile.push_back(zeile.substr(9, zeile.size() - 10));   // without the CR
    }
    ASSERT_EQ(teile.size(), kTeile);
    for (std::size_t k = 1; k <= kTeile; ++k)
        ASSERT_EQ(teile[k - 1], Name(k)) << "part " << k;
    EXPECT_TRUE(rueckfragen.protokoll().empty()) << "no message: " << rueckfragen.protokoll()[0].text.toStdString();
}
