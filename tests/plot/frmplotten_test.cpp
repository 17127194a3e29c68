// frmPlotten driven by its controls over a core with the fake printer, whose
// printable area is 200 x 287 mm in portrait (287 x 200 in landscape). The
// usable sheet follows by hand from the margins: 0.5 mm right, 12 mm bottom,
// 15 mm on the binding side and 0.5 mm otherwise, so portrait without a
// binding margin is 199 x 274.5 mm, with "links" 184.5 x 274.5 mm and with
// "oben" 199 x 260 mm. The drawing extent comes from the core; the expected
// sheet counts are Fix(span x scale / sheet) + 1 computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kalmor/ausdehnung.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plot/frmplotten.h"
#include "skriptrueckfragen.h"

namespace {

using namespace kalmor;
using namespace kalmor::plot;
using platform::Rueckfrageart;

using Protokoll = std::vector<std::string>;

class Hauptfensterattrappe : public Plotdialoganbindung {
public:
    explicit Hauptfensterattrappe(Protokoll& log) : log_(log) {}
    Hauptfenstermasse masse{1500, 1200, 12000, 9000, 11880, 8400};
    bool Enabled = true;

    void Setze_Hauptfenster_Enabled(bool e) override
    {
        Enabled = e;
        log_.push_back(e ? "Enabled 1" : "Enabled 0");
    }
    Hauptfenstermasse Masse() const override { return masse; }
    void Setze_Ausschnitt(double, double, double, double, int Modus) override
    {
        log_.push_back("Setze_Ausschnitt " + std::to_string(Modus));
    }
    void Zeige_Netz() override { log_.push_back("Zeige_Netz"); }
    void Setze_Netzteilzeile(std::size_t Teil, bool Auswahl) override
    {
        log_.push_back("Netzteilzeile " + std::to_string(Teil) + " " + (Auswahl ? "1" : "0"));
    }

private:
    Protokoll& log_;
};

const QString kMeldung = QString::fromUtf8("Bitte überprüfen Sie die angegebene Grundriss-Maßstabszahl");
const QString kTitel = QString::fromUtf8("Maßstabsvorgabe");

// Sheet counts by the rule of the division, for the sheet size in mm.
int Blaetter(double spanne_m, double M, double blatt_mm)
{
    const int n = static_cast<int>(std::trunc(spanne_m / M / (blatt_mm / 1000))) + 1;
    return n < 1 ? 1 : n;
}

struct PlottenTest : ::testing::Test {
    fakes::Testkern k;
    Protokoll log;
    Hauptfensterattrappe haupt{log};
    platform::SkriptRueckfragen rueckfragen;
    forms::Formregister reg;
    Plotblock& b = k.core.netz.plotblock;

    void SetUp() override
    {
        k.core.programm.Datei_offen = 1;
        k.core.ansicht.Anzeigemodus = 1;
        // Two points 150 m apart east and 100 m north.
        for (auto [r, h] : {std::pair{4500000.0, 5600000.0}, std::pair{4500150.0, 5600100.0}}) {
            Punkt p;
            p.Punkt_R = r;
            p.Punkt_H = h;
            p.Punkt_Kennung = 1;
            p.Punkt_Signatur1 = 1;
            p.Punkt_Bezeichnung = "1";
            k.core.teil.punkte.anfuegen(p);
        }
        k.core.teil.Anzahl_Signaturpunkte = 2;
        k.core.teil.objektauswahl.Mit_Punktbezeichnungen = 0;
        b.Grundrissfaktor = 1.0 / 1000;
        b.Ausrichtung = 1;
        b.Heftrand = 0;
        b.Blatt_Auto = true;
        Berechne_Zeichnungsausdehnung(k.core);
        b.Plotternull_R = k.core.layout.ausdehnung.Rmin;
        b.Plotternull_H = k.core.layout.ausdehnung.Hmin;
        Sichere_Ploteinstellungen(k.core, 2);
        Registriere_Plotdialoge(reg, k.core, haupt, rueckfragen);
    }

    frmPlotten& Oeffne()
    {
        frmPlotten& f = reg.Hole<frmPlotten>();
        f.Show(false);
        return f;
    }

    const Ausdehnung& A() const { return k.core.layout.ausdehnung; }

    // Clicks into the scale box and types a text; `tasten` follow as the window system sends them.
    static void Tippe_Massstab(frmPlotten& f, const char* text, const QStringList& tasten = {"Enter"})
    {
        ASSERT_TRUE(forms::Druecke_Tasten(f.cbo_grundriss_mass, {"Ctrl+A", "Delete"}));
        if (*text) {
            ASSERT_TRUE(forms::Druecke_Tasten(f.cbo_grundriss_mass, {QString::fromUtf8(text)}));
        }
        ASSERT_TRUE(forms::Druecke_Tasten(f.cbo_grundriss_mass, tasten));
    }
    void Erwarte_Meldung() { rueckfragen.erwarteMsgBox(kTitel, kMeldung, platform::vbOKOnly | platform::vbCritical, platform::vbOK); }
};

TEST_F(PlottenTest, ZeigtDenPlotblock)
{
    b.Heftrand = 2;
    b.Blatt_Auto = false;
    b.Blaetter_Rechts = 4;
    b.Blaetter_Hoch = 3;
    frmPlotten& f = Oeffne();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Einstellungen Plotten"));
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), QStringLiteral("1 000"));
    EXPECT_EQ(f.cbo_grundriss_mass->count(), 25);
    EXPECT_EQ(f.cbo_grundriss_mass->itemText(0), QStringLiteral("5 000 000"));
    EXPECT_TRUE(f.opt_format(0).Value());
    EXPECT_FALSE(f.opt_format(1).Value());
    EXPECT_FALSE(f.img_hochformat->isHidden());
    EXPECT_TRUE(f.img_querformat->isHidden());
    EXPECT_TRUE(f.opt_rand(2).Value());
    EXPECT_EQ(f.chk_format_blatt->Value(), 0);
    EXPECT_TRUE(f.txt_format_rechts->isEnabled());
    // The manual counts stay as stored; the computed ones stand in brackets.
    EXPECT_EQ(f.txt_format_rechts->Text(), QStringLiteral("4"));
    EXPECT_EQ(f.txt_format_hoch->Text(), QStringLiteral("3"));
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(1)"));
    EXPECT_EQ(f.chk_plotternull->Value(), 0);
    EXPECT_FALSE(haupt.Enabled);
    EXPECT_FALSE(f.fra_netzteil->isEnabled());
    EXPECT_TRUE(f.opt_netzteil(0).Value());
}

TEST_F(PlottenTest, HeftrandKnopfDreiIstDerGespeicherteWertNull)
{
    struct Fall {
        std::int32_t gespeichert;
        int knopf;
    };
    for (const Fall& fall : {Fall{0, 3}, Fall{1, 1}, Fall{2, 2}}) {
        b.Heftrand = fall.gespeichert;
        frmPlotten& f = Oeffne();
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.opt_rand(i).Value(), i == fall.knopf) << fall.gespeichert;
        f.cmd_abbrechen->Druecken();
    }
    frmPlotten& f = Oeffne();
    f.opt_rand(1).setValue(true);
    EXPECT_EQ(b.Heftrand, 1);
    f.opt_rand(3).setValue(true);
    EXPECT_EQ(b.Heftrand, 0);
    f.opt_rand(2).setValue(true);
    EXPECT_EQ(b.Heftrand, 2);
    f.opt_rand(3).setValue(true);
    f.cmd_ok->Druecken();
    EXPECT_EQ(b.Heftrand, 0);
    EXPECT_EQ(k.core.netz.plotblock_alt.Heftrand_alt, 0);
}

TEST_F(PlottenTest, MassstabseingabeLiestDieZahlUndNormiert)
{
    struct Fall {
        const char* text;
        double M;
        const char* normiert;
    };
    frmPlotten& f = Oeffne();
    for (const Fall& fall : {Fall{"25000", 25000, "25 000"}, Fall{" 2 5 0 0 0 ", 25000, "25 000"},
                             Fall{"25.000", 25, "25"}, Fall{"25,000", 25, "25"}, Fall{"1:25000", 1, "1"},
                             Fall{"5000000", 5000000, "5 000 000"}}) {
        Tippe_Massstab(f, fall.text);
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1 / fall.M) << fall.text;
        EXPECT_EQ(f.cbo_grundriss_mass->Text(), QString::fromUtf8(fall.normiert)) << fall.text;
    }
    EXPECT_TRUE(rueckfragen.protokoll().empty());
}

TEST_F(PlottenTest, UngueltigerMassstabMeldetUndLaesstDenText)
{
    frmPlotten& f = Oeffne();
    for (const char* text : {"abc", "0", "-500", "", "1e-320"}) {
        Erwarte_Meldung();
        Tippe_Massstab(f, text);
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 1000) << text;
        EXPECT_EQ(f.cbo_grundriss_mass->Text(), QString::fromUtf8(text));
    }
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
}

TEST_F(PlottenTest, ListenwahlVerlassenUndEnterWirkenGleich)
{
    frmPlotten& f = Oeffne();
    // A list choice.
    f.cbo_grundriss_mass->setCurrentIndex(10);  // "25 000"
    f.cbo_grundriss_mass->Click();
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 25000);
    // Typing alone changes nothing until the box is left.
    Tippe_Massstab(f, "2000", {});
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 25000);
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_plotternull, {}));
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 2000);
    EXPECT_EQ(f.cbo_grundriss_mass->Text(), QStringLiteral("2 000"));
    // Other keys do nothing.
    Tippe_Massstab(f, "500", {"Left", "F2"});
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 2000);
    ASSERT_TRUE(forms::Druecke_Tasten(f.cbo_grundriss_mass, {"Enter"}));
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 500);
}

TEST_F(PlottenTest, MassstabslisteOeffnetBeimMassstabImFeld)
{
    // The list opens at the scale in the box, whether the dialog filled it from the block or
    // the user typed it, and at the standard scale nearest by ratio to one the list lacks;
    // opening it changes neither the text nor the block. The list shows ten of its 25 rows
    // at a time, so the row must also be scrolled into view.
    struct Fall {
        const char* getippt;   // nullptr: the scale of the block as the dialog opens
        double M;
        const char* text;
        const char* zeile;
    };
    for (const Fall& fall : {Fall{nullptr, 2500, "2 500", "2 500"}, Fall{nullptr, 100, "100", "100"},
                             Fall{nullptr, 5000000, "5 000 000", "5 000 000"}, Fall{nullptr, 2345, "2 345", "2 500"},
                             Fall{nullptr, 3e7, "30 000 000", "5 000 000"}, Fall{"1250", 1250, "1 250", "1 250"},
                             Fall{"2100", 2100, "2 100", "2 000"}}) {
        SCOPED_TRACE(fall.text);
        b.Grundrissfaktor = fall.getippt ? 1.0 / 1000 : 1 / fall.M;
        frmPlotten& f = Oeffne();
        if (fall.getippt) Tippe_Massstab(f, fall.getippt);
        Massstabsbox& box = *f.cbo_grundriss_mass;
        box.showPopup();
        const QModelIndex zeile = box.view()->currentIndex();
        EXPECT_EQ(zeile.data().toString().toStdString(), fall.zeile);
        EXPECT_TRUE(box.view()->viewport()->rect().contains(box.view()->visualRect(zeile).center()));
        EXPECT_EQ(box.Text().toStdString(), fall.text);
        EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1 / fall.M);
        box.hidePopup();
        f.cmd_abbrechen->Druecken();
    }
    EXPECT_TRUE(rueckfragen.protokoll().empty());
}

TEST_F(PlottenTest, BlattanzahlNachUrsprungsregel)
{
    const double M = 1000;
    // Origin so that the extent reaches 2.5 portrait sheets (199 mm) east and
    // 1.5 sheets (274.5 mm) north of it.
    frmPlotten& f = Oeffne();
    b.Plotternull_R = A().Rmax - 2.5 * 0.199 * M;
    b.Plotternull_H = A().Hmax - 1.5 * 0.2745 * M;
    f.chk_plotternull->setValue(1);  // counts from the extent's minimum
    const int nR_min = Blaetter(A().Rmax - A().Rmin, M, 199);
    const int nH_min = Blaetter(A().Hmax - A().Hmin, M, 274.5);
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(%1)").arg(nR_min));
    EXPECT_EQ(f.lbl_format_autohoch->Caption(), QStringLiteral("(%1)").arg(nH_min));
    f.chk_plotternull->setValue(0);  // back to the stored origin
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(3)"));
    EXPECT_EQ(f.lbl_format_autohoch->Caption(), QStringLiteral("(2)"));
    // The automatic division follows into the boxes and the block.
    EXPECT_EQ(f.txt_format_rechts->Text(), QStringLiteral("3"));
    EXPECT_EQ(b.Blaetter_Rechts, 3);
    EXPECT_FALSE(f.txt_format_rechts->isEnabled());
    // Clearing it enables the boxes and keeps the last counts.
    f.chk_format_blatt->setValue(0);
    EXPECT_TRUE(f.txt_format_rechts->isEnabled());
    EXPECT_EQ(f.txt_format_rechts->Text(), QStringLiteral("3"));
    // An origin east and north of the extent needs one sheet each way.
    b.Plotternull_R = A().Rmax + 10;
    b.Plotternull_H = A().Hmax + 10;
    f.opt_rand(1).setValue(true);
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(1)"));
    EXPECT_EQ(f.lbl_format_autohoch->Caption(), QStringLiteral("(1)"));
    // The stored origin moves only at OK.
    EXPECT_DOUBLE_EQ(b.Plotternull_R, A().Rmax + 10);
}

TEST_F(PlottenTest, HeftrandVerkleinertDasBlatt)
{
    const double M = 1000;
    frmPlotten& f = Oeffne();
    // 190 mm on paper across: one 199 mm sheet, two 184.5 mm sheets.
    b.Plotternull_R = A().Rmax - 0.190 * M;
    f.opt_rand(3).setValue(true);
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(1)"));
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.199, 1e-9);
    f.opt_rand(2).setValue(true);
    EXPECT_EQ(f.lbl_format_autorechts->Caption(), QStringLiteral("(2)"));
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.1845, 1e-9);
    f.opt_rand(1).setValue(true);
    EXPECT_NEAR(k.core.layout.seite.Blatthoehe, 0.260, 1e-9);
}

TEST_F(PlottenTest, QuerformatUeberDenDrucker)
{
    frmPlotten& f = Oeffne();
    f.opt_format(1).setValue(true);
    EXPECT_EQ(b.Ausrichtung, 2);
    EXPECT_EQ(k.drucker.ausrichtung, 2);
    EXPECT_TRUE(f.img_hochformat->isHidden());
    EXPECT_FALSE(f.img_querformat->isHidden());
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.286, 1e-9);
    // A printer that refuses portrait puts the option back.
    k.drucker.kann_hochformat = false;
    f.opt_format(0).setValue(true);
    EXPECT_EQ(b.Ausrichtung, 2);
    EXPECT_TRUE(f.opt_format(1).Value());
    EXPECT_FALSE(f.opt_format(0).Value());
}

TEST_F(PlottenTest, OhneDruckerBleibtDieAusrichtung)
{
    k.drucker.drucker.clear();
    frmPlotten& f = Oeffne();
    EXPECT_FALSE(k.core.druckerzustand.Drucker_vorhanden);
    f.opt_format(1).setValue(true);
    EXPECT_EQ(b.Ausrichtung, 1);
    EXPECT_NEAR(k.core.layout.seite.Blattbreite, 0.1967 - 0.001, 1e-9);
    f.cmd_ok->Druecken();
    EXPECT_EQ(b.Ausrichtung, 1);
    frmPlotten& g = Oeffne();
    EXPECT_TRUE(g.opt_format(0).Value());
    EXPECT_FALSE(g.opt_format(1).Value());
}

TEST_F(PlottenTest, OkSpeichertUndZeichnet)
{
    frmPlotten& f = Oeffne();
    Tippe_Massstab(f, "2500");
    f.opt_rand(1).setValue(true);
    f.chk_format_blatt->setValue(0);
    f.txt_format_rechts->setTextWert(QStringLiteral("2.5"));
    f.txt_format_hoch->setTextWert(QStringLiteral("3.5"));
    f.chk_plotternull->setValue(1);
    b.Plotternull_R = 0;
    b.Plotternull_H = 0;
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 2500);
    EXPECT_FALSE(b.Blatt_Auto);
    EXPECT_EQ(b.Blaetter_Rechts, 2);  // halves to the even neighbour
    EXPECT_EQ(b.Blaetter_Hoch, 4);
    const Plotblock_alt& alt = k.core.netz.plotblock_alt;
    EXPECT_DOUBLE_EQ(alt.Grundrissfaktor_alt, 1.0 / 2500);
    EXPECT_EQ(alt.Heftrand_alt, 1);
    EXPECT_FALSE(alt.Blatt_Auto_alt);
    EXPECT_EQ(alt.Blaetter_Rechts_alt, 2);
    // The origin moved to the extent's minimum at the new scale.
    EXPECT_DOUBLE_EQ(b.Plotternull_R, A().Rmin);
    EXPECT_DOUBLE_EQ(b.Plotternull_H, A().Hmin);
    EXPECT_EQ(log, (Protokoll{"Enabled 1", "Setze_Ausschnitt 0", "Zeige_Netz"}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.MousePointer(), forms::Mauszeiger_Standard);
}

TEST_F(PlottenTest, OkOhneEingabeLaesstEinenKrummenMassstab)
{
    // A plan scale of 1:1234.5 (what a file may hold) is shown rounded: OK
    // without a touch keeps it, and so does the scale typed back as shown.
    b.Grundrissfaktor = 1 / 1234.5;
    const Plotblock vorher = b;
    frmPlotten& f = Oeffne();
    f.cmd_ok->Druecken();
    EXPECT_EQ(b.Grundrissfaktor, 1 / 1234.5);
    EXPECT_EQ(b.Ausrichtung, vorher.Ausrichtung);
    EXPECT_EQ(b.Heftrand, vorher.Heftrand);
    EXPECT_EQ(b.Blatt_Auto, vorher.Blatt_Auto);

    Oeffne();
    const QString gezeigt = f.cbo_grundriss_mass->Text();
    Tippe_Massstab(f, "3000");
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 3000);
    Tippe_Massstab(f, gezeigt.toUtf8().constData());
    f.cmd_ok->Druecken();
    EXPECT_EQ(b.Grundrissfaktor, 1 / 1234.5);
}

TEST_F(PlottenTest, GetippteBlattzahlenBleibenImBereich)
{
    struct Fall {
        const char* rechts;
        const char* hoch;
        std::int32_t nR, nH;
    };
    for (const Fall& fall : {Fall{"0", "abc", 1, 1}, Fall{"-3", "7", 1, 7}, Fall{"5000", "99999999999", 999, 999}}) {
        frmPlotten& f = Oeffne();
        f.chk_format_blatt->setValue(0);
        f.txt_format_rechts->setTextWert(QString::fromUtf8(fall.rechts));
        f.txt_format_hoch->setTextWert(QString::fromUtf8(fall.hoch));
        f.cmd_ok->Druecken();
        EXPECT_EQ(b.Blaetter_Rechts, fall.nR) << fall.rechts;
        EXPECT_EQ(b.Blaetter_Hoch, fall.nH) << fall.hoch;
    }
    EXPECT_TRUE(k.core.layout.Blaetter_begrenzt);
}

TEST_F(PlottenTest, OkMitUngueltigemMassstabBleibtOffen)
{
    frmPlotten& f = Oeffne();
    f.cbo_grundriss_mass->setEditText(QStringLiteral("null"));
    Erwarte_Meldung();
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(haupt.Enabled);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(b.Grundrissfaktor, 1.0 / 1000);
    // The close box then restores like Abbrechen.
    f.opt_rand(2).setValue(true);
    EXPECT_TRUE(reg.Unload(f));
    EXPECT_EQ(b.Heftrand, 0);
    EXPECT_TRUE(haupt.Enabled);
    EXPECT_EQ(log.back(), "Zeige_Netz");
    EXPECT_TRUE(rueckfragen.unbenutzt().empty());
}

TEST_F(PlottenTest, AbbrechenStelltDieGesicherteKopieHer)
{
    b.Blatt_Auto = true;
    b.Blaetter_Rechts = 7;
    b.Blaetter_Hoch = 6;
    Sichere_Ploteinstellungen(k.core, 2);
    const Plotblock vorher = b;
    frmPlotten& f = Oeffne();
    // Activate with the automatic division overwrites the counts.
    EXPECT_EQ(b.Blaetter_Rechts, 1);
    Tippe_Massstab(f, "200");
    f.opt_format(1).setValue(true);
    f.opt_rand(2).setValue(true);
    f.chk_plotternull->setValue(1);
    log.clear();
    f.cmd_abbrechen->Druecken();
    EXPECT_EQ(b, vorher);
    EXPECT_EQ(log, (Protokoll{"Enabled 1", "Zeige_Netz"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PlottenTest, FuellenUeberschreibtManuelleZahlenNicht)
{
    // The last showing left the automatic division ticked; now the block is
    // manual (a part switch, say).
    frmPlotten& f = Oeffne();
    f.cmd_ok->Druecken();
    b.Blatt_Auto = false;
    b.Blaetter_Rechts = 4;
    b.Blaetter_Hoch = 5;
    Oeffne();
    EXPECT_EQ(f.txt_format_rechts->Text(), QStringLiteral("4"));
    EXPECT_EQ(f.txt_format_hoch->Text(), QStringLiteral("5"));
    EXPECT_EQ(b.Blaetter_Rechts, 4);
    EXPECT_EQ(b.Blaetter_Hoch, 5);
}

TEST_F(PlottenTest, PlotmarkeDesNetzteils)
{
    for (const char* name : {"Nord", "Sued"}) {
        Netzteil t;
        t.Netzteil_Name = name;
        t.Netzteil_Plotten = false;
        k.core.netz.netzteile.anfuegen(t);
    }
    k.core.netz.Aktuelles_Netzteil = 2;
    frmPlotten& f = Oeffne();
    EXPECT_TRUE(f.fra_netzteil->isEnabled());
    EXPECT_TRUE(f.opt_netzteil(1).Value());
    EXPECT_FALSE(f.fra_massstab->isEnabled());
    EXPECT_FALSE(f.fra_format->isEnabled());
    EXPECT_TRUE(f.fra_ausricht->isEnabled());
    EXPECT_TRUE(f.fra_rand->isEnabled());
    f.opt_netzteil(0).setValue(true);
    EXPECT_TRUE(f.fra_massstab->isEnabled());
    // The mark changes only at OK.
    EXPECT_FALSE(k.core.netz.netzteile[2].Netzteil_Plotten);
    f.cmd_ok->Druecken();
    EXPECT_TRUE(k.core.netz.netzteile[2].Netzteil_Plotten);
    EXPECT_FALSE(k.core.netz.netzteile[1].Netzteil_Plotten);
    EXPECT_EQ(log.back(), "Netzteilzeile 2 1");
}

TEST_F(PlottenTest, OhneNetzteileAendertOkKeineMarke)
{
    frmPlotten& f = Oeffne();
    log.clear();
    f.cmd_ok->Druecken();
    EXPECT_EQ(log.back(), "Zeige_Netz");
}

TEST_F(PlottenTest, EnterAufDenKontrollkaestchenSchaltetUm)
{
    frmPlotten& f = Oeffne();
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_format_blatt, {"Enter"}));
    EXPECT_EQ(f.chk_format_blatt->Value(), 0);
    EXPECT_TRUE(f.txt_format_rechts->isEnabled());
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_plotternull, {"Enter"}));
    EXPECT_EQ(f.chk_plotternull->Value(), 1);
    ASSERT_TRUE(forms::Druecke_Tasten(f.chk_plotternull, {"Enter"}));
    EXPECT_EQ(f.chk_plotternull->Value(), 0);
}

TEST_F(PlottenTest, SchliessenBeimProgrammendeTutNichts)
{
    frmPlotten& f = Oeffne();
    f.opt_rand(2).setValue(true);
    k.core.programm.Programm_aktiv = false;
    log.clear();
    EXPECT_TRUE(reg.Unload(f));
    EXPECT_EQ(b.Heftrand, 2);
    EXPECT_TRUE(log.empty());
}

}  // namespace
