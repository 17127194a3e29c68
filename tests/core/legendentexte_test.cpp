// The caption text of what is shown and the generated legend lines 3 and 4.
#include <gtest/gtest.h>

#include "kalmor/fakes/testkern.h"
#include "kalmor/legendentexte.h"

namespace kalmor {
namespace {

struct Inhaltsfall {
    // Printed when the row fails, since the loop has a single EXPECT for all rows.
    const char* warum;
    std::int32_t Beobachtungsart;
    bool Mit_Test_Beobachtungen;
    // 2 adds "NV" and 3 adds "EP", which reads "EH" behind a height text. An unknown number adds
    // nothing.
    std::int32_t Testgroesse;
    std::int32_t Lageart;
    bool Mit_Test_Restklaffen;
    std::int32_t Hoehenart;
    // 0 gives the names alone, 1 adds the vector scale behind the position and the height text.
    int Modus;
    // The scale is stored as a factor and shown as its reciprocal: 0.001 reads "1: 1000" and 2.0
    // reads "1: 0.5".
    double vL;  // Vektormassstab of the position kind
    double vH;  // Vektormassstab of the height kind
    const char* erwartet;
};

// The text has up to three parts in fixed order: observations, position result, height result. A
// part that is not selected leaves no comma behind.
TEST(Bilde_Inhaltstext, Tabelle) {
    const Inhaltsfall faelle[] = {
        {"no leading separator", 0, false, 1, 1, false, 0, 0, 0.5, 0.5, "Lage\xE4nderungen"},
        {"all three with tests", 1, true, 3, 2, true, 2, 0, 0.5, 0.5,
         "Lagebeobachtungen, EP, Lagerestklaffungen, EP, H\xF6henrestklaffungen, EH"},
        {"height observations, EP reads EH", 2, true, 3, 0, false, 0, 0, 0.5, 0.5, "H\xF6henbeobachtungen, EH"},
        {"test off: no suffix", 2, false, 3, 0, false, 0, 0, 0.5, 0.5, "H\xF6henbeobachtungen"},
        {"GPS with NV", 3, true, 2, 0, false, 0, 0, 0.5, 0.5, "GPS-Raumvektoren, NV"},
        {"unknown Testgroesse: no suffix", 1, true, 7, 0, false, 0, 0, 0.5, 0.5, "Lagebeobachtungen"},
        {"unknown observation kind: no test suffix", 5, true, 1, 0, false, 3, 0, 0.5, 0.5, "H\xF6henfehler"},
        {"vector scale 1:2", 0, false, 1, 1, false, 0, 1, 0.5, 0.5, "Lage\xE4nderungen 1: 2"},
        {"vector scale 1:0.5", 0, false, 1, 1, false, 0, 1, 2.0, 0.5, "Lage\xE4nderungen 1: 0.5"},
        {"both scales", 1, false, 1, 3, false, 1, 1, 0.001, 0.04,
         "Lagebeobachtungen, Lagefehlerellipsen 1: 1000, H\xF6hen\xE4nderungen 1: 25"},
        {"scale 0 is not divided by", 0, false, 1, 1, false, 0, 1, 0.0, 0.5, "Lage\xE4nderungen 1: ?"},
        {"residual test off", 0, false, 1, 2, false, 2, 0, 0.5, 0.5, "Lagerestklaffungen, H\xF6henrestklaffungen"},
        {"nothing selected", 0, false, 1, 0, false, 0, 1, 0.5, 0.5, ""},
    };
    for (const auto& f : faelle) {
        // A new core for each row, so no selection or scale of the row before carries over.
        fakes::Testkern k;
        Objektauswahl& o = k.core.teil.objektauswahl;
        o.Beobachtungsart = f.Beobachtungsart;
        o.Mit_Test_Beobachtungen = f.Mit_Test_Beobachtungen;
        o.Testgroesse = f.Testgroesse;
        o.Lageart = f.Lageart;
        o.Mit_Test_Restklaffen = f.Mit_Test_Restklaffen;
        o.Hoehenart = f.Hoehenart;
        // Slots 1 to 3 belong to the position kinds and 4 to 6 to the height kinds. Without the
        // range checks, height kind 0 would write slot 3, the scale of position kind 3.
        if (f.Lageart >= 1 && f.Lageart <= 3) k.core.einstellungen.Vektormassstab[f.Lageart] = f.vL;
        if (f.Hoehenart >= 1 && f.Hoehenart <= 3) k.core.einstellungen.Vektormassstab[f.Hoehenart + 3] = f.vH;
        EXPECT_EQ(Bilde_Inhaltstext(k.core, f.Modus), f.erwartet) << f.warum;
    }
}

// The name of the current part and a colon come in front only when the table of parts has entries.
// The scale "1: 2" comes from the 0.5 a fresh core starts with.
TEST(Bilde_Titeltext, KindThreeNamesThePartWhenTheFileHasParts) {
    fakes::Testkern k;
    Objektauswahl& o = k.core.teil.objektauswahl;
    o.Beobachtungsart = 0;
    o.Lageart = 1;
    o.Hoehenart = 0;
    EXPECT_EQ(Bilde_Titeltext(k.core, 3), "Lage\xE4nderungen 1: 2");

    Netzteil a;
    a.Netzteil_Name = "Nord";
    Netzteil b;
    // The literal is split because 'd' is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    b.Netzteil_Name = "S\xFC" "d";
    k.core.netz.netzteile.anfuegen(a);
    k.core.netz.netzteile.anfuegen(b);
    // Parts are counted from 1, so 2 selects the second one appended.
    k.core.netz.Aktuelles_Netzteil = 2;
    EXPECT_EQ(Bilde_Titeltext(k.core, 3), "S\xFC" "d: Lage\xE4nderungen 1: 2");
}

// The reciprocal of the factor is rounded to one decimal, and a point without a decimal behind it
// is dropped. A factor of zero or below has no scale and gives a question mark.
TEST(Bilde_Titeltext, KindFourIsThePlanScale) {
    const struct {
        double Grundrissfaktor;
        const char* erwartet;
    } faelle[] = {
        {0.0004, "Grundriss 1: 2500"},
        {1 / 2500.04, "Grundriss 1: 2500"},  // rounds to "2500." and the point goes
        {1 / 2500.5, "Grundriss 1: 2500.5"},
        {0.00004, "Grundriss 1: 25000"},
        {0.0, "Grundriss 1: ?"},
        {-99.0, "Grundriss 1: ?"},
    };
    for (const auto& f : faelle) {
        fakes::Testkern k;
        k.core.netz.plotblock.Grundrissfaktor = f.Grundrissfaktor;
        EXPECT_EQ(Bilde_Titeltext(k.core, 4), f.erwartet) << f.Grundrissfaktor;
    }
}

TEST(Bilde_Titeltext, OtherKindsAreEmpty) {
    fakes::Testkern k;
    for (const int art : {0, 1, 2, 5, -1}) EXPECT_EQ(Bilde_Titeltext(k.core, art), "") << art;
}

}  // namespace
}  // namespace kalmor
