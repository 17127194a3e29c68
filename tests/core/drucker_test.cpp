// Printer helpers over a fake printer with fixed metrics: the height of a
// text is 0.5 mm per point of font size, so the expected font sizes follow
// from a closed form.
#include "kalmor/drucker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

using fakes::FakePrinterService;
using fakes::Testkern;

// A printer whose driver forgets the paper at the end of a document, and that
// counts its measurements.
class Vergesslicher_Drucker : public FakePrinterService {
public:
    // Counts each call of textHeightMm below, a failing one too, since the count rises before the
    // call is passed on. The cache tests compare it before and after a call to tell a search from
    // a remembered answer.
    int messungen = 0;
    // Counts the attempts to set a paper size, whatever the fake answers. Zero proves that no
    // width and height were written at all.
    int papiermass_gesetzt = 0;

    // Wipes tray, format and size before the document ends: 11906 x 16838 twips are 210 x 297 mm.
    // A test that finds other values afterwards therefore knows that the code under test put them
    // back after this call.
    bool endDoc() override {
        papierschacht = 1;
        papierformat = 9;
        papier_twips = {11906, 16838};
        return FakePrinterService::endDoc();
    }
    bool setPaperSizeTwips(Abmessung twips) override {
        ++papiermass_gesetzt;
        return FakePrinterService::setPaperSizeTwips(twips);
    }
    std::optional<double> textHeightMm(const Text& text) override {
        ++messungen;
        return FakePrinterService::textHeightMm(text);
    }
};

// The core is built from the fakes above it and must stay the last member: members are constructed
// in the order of their declaration and destroyed in reverse, so the services exist as long as the
// core does.
struct Druckerkern {
    Vergesslicher_Drucker drucker;
    fakes::FakeUiHooks ui;
    fakes::FakeTextMeasurer textmass;
    fakes::FakeCoordLib koordinaten;
    fakes::FakeProfileStore profile;
    fakes::FakePlatformFolders ordner;
    Core core{Dienste{ui, drucker, textmass, koordinaten, profile, ordner}};
};

// The text is in Windows-1252, where the byte FC is the u umlaut; the escape ends at the g, which
// is no hex digit. The closing 0 stands against the 1 of a printer that was found.
const std::string kNicht_verfuegbar = "setPrinterMenu Druckertreiber nicht verf\xFCgbar 0";

TEST(Pruefe_Drucker, Faelle) {
    struct Fall {
        // An empty list stands for a machine without a printer.
        std::vector<Text> drucker;
        bool hoch, quer, fehler;
        bool vorhanden;
        std::string menue;
    };
    // Only the first row yields a printer: a device must accept both orientations and answer
    // without an error. The other four rows end with the same menu text, whatever the cause.
    const std::vector<Fall> faelle{
        {{"Laser"}, true, true, false, true, "setPrinterMenu &Anwendungsdrucker: Laser 1"},
        {{}, true, true, false, false, kNicht_verfuegbar},
        {{"Streifen"}, true, false, false, false, kNicht_verfuegbar},  // refuses landscape
        {{"Quer"}, false, true, false, false, kNicht_verfuegbar},      // refuses portrait
        {{"Kaputt"}, true, true, true, false, kNicht_verfuegbar},      // every call fails
    };
    for (const auto& f : faelle) {
        Testkern k;
        k.drucker.drucker = f.drucker;
        k.drucker.kann_hochformat = f.hoch;
        k.drucker.kann_querformat = f.quer;
        k.drucker.fehler = f.fehler;
        k.drucker.ausrichtung = f.hoch ? 1 : 2;  // a printer that refuses portrait does not start in it
        // "Laser" starts as missing and must become present, the other rows start as present and
        // must become missing, so a probe that leaves the flag alone fails in each row.
        k.core.druckerzustand.Drucker_vorhanden = !f.vorhanden;  // the probe must settle it
        Pruefe_Drucker(k.core);
        EXPECT_EQ(k.core.druckerzustand.Drucker_vorhanden, f.vorhanden) << f.menue;
        // back() on an empty vector is undefined, so the test has to end here if the menu was not
        // set.
        ASSERT_FALSE(k.ui.aufrufe.empty());
        EXPECT_EQ(k.ui.aufrufe.back(), f.menue);
        if (f.vorhanden) {
            // The row with a printer started in orientation 1, so the 2 was set by the probe.
            EXPECT_EQ(k.drucker.ausrichtung, 2);  // left in landscape
        }
    }
}

TEST(Pruefe_Farbdrucker, Faelle) {
    struct Fall {
        bool vorhanden, farbe;
        std::int32_t vorher, nachher;
    };
    // In each of the first two rows the mode has to change, so neither passes by doing nothing.
    // The third shows that a device able to print in colour does not raise the mode while the
    // printer flag is off.
    const std::vector<Fall> faelle{
        {true, true, 1, 2},
        {true, false, 2, 1},   // keeps colour mode 1 after being set to 2
        {false, true, 1, 1},   // no printer: unchanged
        {false, false, 2, 2},
    };
    for (const auto& f : faelle) {
        Testkern k;
        k.drucker.kann_farbe = f.farbe;
        k.core.druckerzustand.Drucker_vorhanden = f.vorhanden;
        k.core.druckerzustand.Farbmodus = f.vorher;
        Pruefe_Farbdrucker(k.core);
        EXPECT_EQ(k.core.druckerzustand.Farbmodus, f.nachher) << f.vorhanden << f.farbe;
    }
}

TEST(Pruefe_Farbdrucker, Fehler_des_Dienstes_gibt_einfarbig) {
    Testkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    // Starting from 2 makes the 1 below a result of the failing service and not a value left over.
    k.core.druckerzustand.Farbmodus = 2;
    k.drucker.fehler = true;
    Pruefe_Farbdrucker(k.core);
    EXPECT_EQ(k.core.druckerzustand.Farbmodus, 1);
}

TEST(Setze_Drucker_zurueck, Benutzerformat_behaelt_Breite_und_Hoehe) {
    Druckerkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    // 200 x 300 mm in twips (56.7 twips per mm).
    const Abmessung benutzer{200 * 1440 / 25.4, 300 * 1440 / 25.4};
    k.drucker.papierschacht = 4;
    // Tray 4 and format 256 both differ from the 1 and 9 that endDoc writes. They have to be read
    // before the document ends and set again after it.
    k.drucker.papierformat = 256;
    k.drucker.papier_twips = benutzer;
    Setze_Drucker_zurueck(k.core);
    EXPECT_EQ(k.drucker.enddoc_aufrufe, 1);
    EXPECT_EQ(k.drucker.papierschacht, 4);
    EXPECT_EQ(k.drucker.papierformat, 256);
    // Near 11338 neighbouring single-precision values lie about 0.001 apart, near 17008 about
    // 0.002, so 0.01 leaves room for the rounding but not for a wrong size.
    EXPECT_NEAR(k.drucker.papier_twips.breite, benutzer.breite, 0.01);  // kept in single precision
    EXPECT_NEAR(k.drucker.papier_twips.hoehe, benutzer.hoehe, 0.01);
}

TEST(Setze_Drucker_zurueck, Normformat_setzt_nur_Schacht_und_Format) {
    Druckerkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    k.drucker.papierschacht = 3;
    k.drucker.papierformat = 8;  // A3
    Setze_Drucker_zurueck(k.core);
    EXPECT_EQ(k.drucker.papierschacht, 3);
    EXPECT_EQ(k.drucker.papierformat, 8);
    // For a format other than the user's own, the number alone is put back; the counter would show
    // a width and height written on top of it.
    EXPECT_EQ(k.drucker.papiermass_gesetzt, 0);
}

TEST(Setze_Drucker_zurueck, Ohne_Drucker_nichts) {
    Druckerkern k;
    // The printer flag keeps its initial value here. Format 8 surviving is a second sign that
    // endDoc did not run, because it would have left 9.
    k.drucker.papierformat = 8;
    Setze_Drucker_zurueck(k.core);
    EXPECT_EQ(k.drucker.enddoc_aufrufe, 0);
    EXPECT_EQ(k.drucker.papierformat, 8);
}

TEST(Schriftgroesse_fuer_Hoehe, Tabelle) {
    struct Fall {
        float h;
        std::int32_t groesse;
        const char* warum;
    };
    // Largest s with 0.5 s <= 1.68 (h + 0.05), at least 7, at most 2161.
    const std::vector<Fall> faelle{
        {2.5f, 8, "target 4.284 mm: 8 pt = 4.0, 9 pt = 4.5"},
        {0.1f, 7, "8 pt already too high: 7 unmeasured"},
        {10.0f, 33, "target 16.884 mm: 33 pt = 16.5, 34 pt = 17.0"},
        {2.33f, 7, "target 3.998 mm just below 8 pt = 4.0"},
        {5000.0f, 2161, "capped"},
    };
    for (const auto& f : faelle) {
        // A new core for each row starts with an empty cache, so each size comes from a search of
        // its own.
        Druckerkern k;
        k.core.druckerzustand.Drucker_vorhanden = true;
        // The last argument, 99, is what comes back when nothing can be measured; no row expects
        // it, so a fallback cannot pass for a result. In the last row the target is 8400.08 mm
        // while 2161 pt reach only 1080.5 mm, so the upper limit ends the search.
        EXPECT_EQ(Schriftgroesse_fuer_Hoehe(k.core, f.h, "Arial", true, false, true, 99), f.groesse) << f.warum;
        // The found font is left on the printer for the caller's next text.
        EXPECT_EQ(k.drucker.schrift_groesse, f.groesse) << f.warum;
        EXPECT_EQ(k.drucker.schrift_name, "Arial");
        EXPECT_TRUE(k.drucker.schrift_fett);
        EXPECT_FALSE(k.drucker.schrift_kursiv);
        EXPECT_TRUE(k.drucker.schrift_unterstrichen);
    }
}

TEST(Schriftgroesse_fuer_Hoehe, Ohne_Drucker_oder_bei_Fehler_bleibt_die_Groesse) {
    Druckerkern ohne;
    EXPECT_EQ(Schriftgroesse_fuer_Hoehe(ohne.core, 2.5f, "Arial", false, false, false, 12), 12);
    // The missing printer is noticed before anything is measured.
    EXPECT_EQ(ohne.drucker.messungen, 0);

    Druckerkern kaputt;
    kaputt.core.druckerzustand.Drucker_vorhanden = true;
    kaputt.drucker.fehler = true;
    EXPECT_EQ(Schriftgroesse_fuer_Hoehe(kaputt.core, 2.5f, "Arial", false, false, false, 12), 12);
    // A failed search is not remembered, so a later call can search again once the device answers.
    EXPECT_TRUE(kaputt.core.druckerzustand.Schriftgroessen_Cache.empty());
}

TEST(Schriftgroesse_fuer_Hoehe, Cache_gibt_gleiche_Antwort_ohne_neue_Suche_und_setzt_die_Schrift) {
    Druckerkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    // By the table above this is 33. The fallback 0 would stand out from it.
    const auto erste = Schriftgroesse_fuer_Hoehe(k.core, 10.0f, "Arial", false, true, false, 0);
    const int messungen = k.drucker.messungen;
    ASSERT_GT(messungen, 0);

    // Another font in between, as a layer measuring something else leaves it.
    Schriftgroesse_fuer_Hoehe(k.core, 2.5f, "Courier", true, false, false, 0);
    const int nach_zweiter = k.drucker.messungen;
    // Emptied so that the comparison below sees only what the remembered answer sends to the
    // printer.
    k.drucker.aufrufe.clear();

    EXPECT_EQ(Schriftgroesse_fuer_Hoehe(k.core, 10.0f, "Arial", false, true, false, 0), erste);
    EXPECT_EQ(k.drucker.messungen, nach_zweiter);  // no search
    // std::to_string writes a double with six decimals, so 33 becomes "FontSize 33.000000".
    const std::string g = "FontSize " + std::to_string(static_cast<double>(erste));
    // The remembered size still has to set the whole font, since "Courier" is on the printer by
    // now. The size goes out before the name and once more after it, and the comparison holds this
    // exact order.
    EXPECT_EQ(k.drucker.aufrufe, (std::vector<std::string>{g, "FontName Arial", g, "FontBold 0", "FontItalic 1",
                                                           "FontUnderline 0"}));

    // Another style, another device: searched anew.
    Schriftgroesse_fuer_Hoehe(k.core, 10.0f, "Arial", true, true, false, 0);
    // Only the bold flag differs from the first call, so the style belongs to the cache key.
    EXPECT_GT(k.drucker.messungen, nach_zweiter);
    const int vorher = k.drucker.messungen;
    k.drucker.drucker.push_back("Plotter");
    // Makes the second printer, at index 1, the current one. The arguments are those of the first
    // call and the metrics are the same, so the size stays equal while the count rises: the device
    // is part of the key too.
    k.drucker.aktuell = 1;
    EXPECT_EQ(Schriftgroesse_fuer_Hoehe(k.core, 10.0f, "Arial", false, true, false, 0), erste);
    EXPECT_GT(k.drucker.messungen, vorher);
}

TEST(Zeichenhoehe_fuer_Schriftgroesse, Hoehe_aus_der_Messung) {
    Druckerkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    // 12 pt measure 6.0 mm, and dividing by 1.68 gives about 3.571 mm. The fallback -1 could not
    // be a height.
    EXPECT_FLOAT_EQ(Zeichenhoehe_fuer_Schriftgroesse(k.core, 12, "Arial", false, false, false, -1), 6.0f / 1.68f);
    EXPECT_EQ(k.drucker.schrift_groesse, 12);

    Druckerkern ohne;
    EXPECT_EQ(Zeichenhoehe_fuer_Schriftgroesse(ohne.core, 12, "Arial", false, false, false, 3.5f), 3.5f);
}

TEST(Zeichenhoehe_fuer_Schriftgroesse, Umkehrung_der_Groessensuche) {
    // The size found for a height has a character height at most that height
    // plus the allowance, and the next size exceeds it.
    Druckerkern k;
    k.core.druckerzustand.Drucker_vorhanden = true;
    // For 2.5 the size is 8: 4.0 / 1.68 = 2.381 is within 2.55, while 9 pt give 4.5 / 1.68 =
    // 2.679. The heights stay clear of the limits 7 and 2161, where the relation does not hold.
    // The 1e-5 absorbs float rounding.
    for (float h : {2.5f, 3.5f, 6.0f, 12.0f}) {
        const auto s = Schriftgroesse_fuer_Hoehe(k.core, h, "Arial", false, false, false, 0);
        EXPECT_LE(Zeichenhoehe_fuer_Schriftgroesse(k.core, s, "Arial", false, false, false, 0), h + 0.05f + 1e-5f);
        EXPECT_GT(Zeichenhoehe_fuer_Schriftgroesse(k.core, s + 1, "Arial", false, false, false, 0), h + 0.05f);
    }
}

TEST(Frage_Ausgabe_in_Datei, Ohne_Ausgabe_in_Datei_nichts) {
    // Nothing asked: the job goes on, to the printer.
    Testkern k;
    k.core.programm.In_Datei_drucken = false;
    EXPECT_TRUE(Frage_Ausgabe_in_Datei(k.core));
    EXPECT_TRUE(k.ui.aufrufe.empty());
    EXPECT_FALSE(k.core.programm.In_Datei_drucken);
}

TEST(Frage_Ausgabe_in_Datei, Fragt_nach_der_PDF_Datei) {
    // The proposal is the Graphikdatei's name with ".pdf": in its own folder the
    // first time, afterwards in the folder of the file chosen last. Abbrechen (or
    // blanks) ends the job before it prints anything; the print into a file stays chosen.
    struct Fall {
        Text graphikdatei, bisher;
        std::optional<Text> antwort;
        std::string frage;
        bool weiter;
        Text ausgabe;
    };
    // A missing extension is added and an existing ".PDF" is kept, whatever its letter case. In
    // "/da.ten/ka" the dot belongs to the folder, so ".pdf" is appended and the folder name is not
    // cut.
    const std::vector<Fall> faelle{
        {"/daten/ka123.dat", "", Text("/daten/plan"), "askOutputFile Ausgabe in Datei /daten/ka123.pdf", true,
         "/daten/plan.pdf"},
        {"/daten/ka123.dat", "/tmp/alt.pdf", Text("/tmp/neu.PDF"), "askOutputFile Ausgabe in Datei /tmp/ka123.pdf",
         true, "/tmp/neu.PDF"},
        {"/da.ten/ka", "", std::nullopt, "askOutputFile Ausgabe in Datei /da.ten/ka.pdf", false, ""},
        {"/daten/ka.dat", "", Text("  "), "askOutputFile Ausgabe in Datei /daten/ka.pdf", false, ""},
    };
    for (const auto& f : faelle) {
        Testkern k;
        k.core.programm.In_Datei_drucken = true;
        k.core.programm.Graphikdatei_Pfad = f.graphikdatei;
        k.core.programm.Ausgabedatei_Pfad = f.bisher;
        k.ui.ausgabedatei_antwort = f.antwort;
        EXPECT_EQ(Frage_Ausgabe_in_Datei(k.core), f.weiter) << f.frage;
        EXPECT_EQ(k.ui.aufrufe, std::vector<std::string>{f.frage});
        EXPECT_TRUE(k.core.programm.In_Datei_drucken);
        if (f.weiter) {
            EXPECT_EQ(k.core.programm.Ausgabedatei_Pfad, f.ausgabe);
        }
    }
}

TEST(Frage_Pdf_Datei, Nur_ein_Drucker_der_Dateien_schreibt_fragt_und_Abbrechen_druckt_nichts) {
    struct Fall {
        bool nur_dateien;
        Text bisher;
        std::optional<Text> antwort;
        std::vector<std::string> fragen;
        bool drucken;
        Text ausgabe;
    };
    // The first row has an answer ready that must not be asked for. In the last one the cancelled
    // question leaves the earlier path in place, so the next proposal still has its folder.
    const std::vector<Fall> faelle{
        {false, "", Text("/x/y.pdf"), {}, true, ""},
        {true, "", Text("/daten/plan"), {"askOutputFile Ausgabe in Datei /daten/ka7.pdf"}, true, "/daten/plan.pdf"},
        {true, "/ablage/alt.pdf", Text("/ablage/ka7.pdf"), {"askOutputFile Ausgabe in Datei /ablage/ka7.pdf"}, true,
         "/ablage/ka7.pdf"},
        {true, "/ablage/alt.pdf", std::nullopt, {"askOutputFile Ausgabe in Datei /ablage/ka7.pdf"}, false,
         "/ablage/alt.pdf"},
    };
    for (const auto& f : faelle) {
        Testkern k;
        k.drucker.nur_dateien = f.nur_dateien;
        k.core.programm.Graphikdatei_Pfad = "/daten/ka7.dat";
        k.core.programm.Ausgabedatei_Pfad = f.bisher;
        k.ui.ausgabedatei_antwort = f.antwort;
        EXPECT_EQ(Frage_Pdf_Datei(k.core), f.drucken) << f.bisher;
        EXPECT_EQ(k.ui.aufrufe, f.fragen);
        EXPECT_EQ(k.core.programm.Ausgabedatei_Pfad, f.ausgabe);
        EXPECT_FALSE(k.core.programm.In_Datei_drucken) << "the switch of a print into a file is not touched";
    }
}

}  // namespace
}  // namespace kalmor
