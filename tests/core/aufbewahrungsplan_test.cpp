// The cleanup's decision beside a file, as tables of folders and the plans
// they must give: a file whose bytes stand nowhere else stays, whatever its
// name, age or kind; what goes names where its bytes are.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kalmor/aufbewahrungsplan.h"

namespace kalmor {
namespace {

using S = Aufbewahrungsschritt;
// Seconds. Entries of exactly this age already count as abandoned and those of 60 do not, so the
// tables hold only while the planner's limit lies above 60 and no higher than 1800.
constexpr std::int64_t kAlt = 30 * 60;

// An entry left by an ended run: the user's own, half an hour untouched, unlocked.
Gesehene_Datei Links(const std::string& name, Nebenname art, std::optional<Pruefsumme> summe) {
    // The fields not set here, gesperrt and vom_lauf, must default to false, or the plain entries
    // would no longer count as abandoned.
    Gesehene_Datei d;
    d.name = name;
    d.art = art;
    d.eigen = true;
    d.alter = kAlt;
    d.summe = summe;
    return d;
}

// Works on its own copy and returns it, so calls nest to set several properties, as in
// Mit(Mit(entry, vom_lauf), jung).
Gesehene_Datei Mit(Gesehene_Datei d, const std::function<void(Gesehene_Datei&)>& f) {
    f(d);
    return d;
}

// One expected plan row. {S::Entfernen, 2} means that entry 2 keeps the same bytes; {S::Entfernen}
// with no index means that the file itself holds them.
struct Erwartet {
    S schritt;
    std::optional<std::size_t> gleich_wie = std::nullopt;
};

// Row i of plan belongs to entry i. An empty datei_summe is a file whose contents are unknown;
// mit_kopien is false for the plan on closing, which leaves copies untouched.
struct Fall {
    const char* name;
    std::vector<Gesehene_Datei> eintraege;
    std::optional<Pruefsumme> datei_summe;
    bool mit_kopien;
    std::vector<Erwartet> plan;
};

TEST(Aufbewahrungsplan, Was_nirgends_sonst_steht_bleibt_und_was_geht_nennt_wo_es_steht) {
    // Too fresh to be abandoned: the entry is left alone and its bytes excuse no other. Where a
    // locked, a foreign and a young entry share sum 5 with a free copy, that copy still gets a new
    // name.
    const auto jung = [](Gesehene_Datei& d) { d.alter = 60; };
    const auto gesperrt = [](Gesehene_Datei& d) { d.gesperrt = true; };
    const auto fremd = [](Gesehene_Datei& d) { d.eigen = false; };
    // Outranks age and contents: an entry of the run gives Bleibt even when it is a minute old or
    // has the file's own sum.
    const auto vom_lauf = [](Gesehene_Datei& d) { d.vom_lauf = true; };
    // Keepers are placed behind the entries that go, so a planner that kept the first of equals
    // would fail. Of three entries with sum 5 the session at index 2 stays and 0 and 1 point to
    // it; of two copies aged 3600 and 1800 seconds the newer, at index 1, is kept.
    const Fall faelle[] = {
        {"vier verschiedene Sitzungen bleiben alle, die Kopie unter neuem Namen",
         {Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 1),
          Links("w.dat.kalmor-BBBBBBBBBBBB.sitzung", Nebenname::Sitzungsdaten, 2),
          Links("w.dat.kalmor-CCCCCCCCCCCC.sitzung", Nebenname::Sitzungsdaten, std::nullopt),
          Links("w.dat_1", Nebenname::Kopie, 4)},
         9,
         true,
         {{S::Bleibt}, {S::Bleibt}, {S::Bleibt}, {S::Neuer_Name}}},
        {"eine neuere Sitzung ohne Aenderung nimmt der aelteren mit Aenderung nichts",
         {Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 1),
          Mit(Links("w.dat.kalmor-BBBBBBBBBBBB.sitzung", Nebenname::Sitzungsdaten, 9), jung)},
         9,
         true,
         {{S::Bleibt}, {S::Unberuehrt}}},
        {"dieselben Bytes wie die Datei gehen, ein Kind gleich welches",
         {Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 9),
          Links("w.dat.alt", Nebenname::Sicherung, 9), Links("w.dat_2", Nebenname::Kopie, 9),
          Links("w.dat_1.alt3", Nebenname::Fruehere_Sicherung, 9)},
         9,
         true,
         {{S::Entfernen}, {S::Entfernen}, {S::Entfernen}, {S::Entfernen}}},
        {"gleiche Sitzungen: eine bleibt, die mit dem Namen einer Sitzung, ohne Umbenennen",
         {Links("w.dat_1", Nebenname::Kopie, 5), Links("w.dat.kalmor-AAAAAAAAAAAA.alt", Nebenname::Eigene_Sicherung, 5),
          Links("w.dat.kalmor-BBBBBBBBBBBB.sitzung", Nebenname::Sitzungsdaten, 5)},
         9,
         true,
         {{S::Entfernen, 2}, {S::Entfernen, 2}, {S::Bleibt}}},
        {"zwei gleiche Kopien: die neuere unter neuem Namen, die andere geht",
         {Mit(Links("w.dat_1", Nebenname::Kopie, 5), [](Gesehene_Datei& d) { d.alter = 2 * kAlt; }),
          Links("w.dat_2.kalmor-AAAAAAAAAAAA", Nebenname::Eigene_Kopie, 5)},
         9,
         true,
         {{S::Entfernen, 1}, {S::Neuer_Name}}},
        {"was nicht verlassen ist, bleibt und zaehlt fuer nichts",
         {Mit(Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 5), gesperrt),
          Mit(Links("w.dat.alt", Nebenname::Sicherung, 5), fremd), Mit(Links("w.dat_1", Nebenname::Kopie, 5), jung),
          Links("w.dat_2", Nebenname::Kopie, 5)},
         9,
         true,
         {{S::Unberuehrt}, {S::Unberuehrt}, {S::Unberuehrt}, {S::Neuer_Name}}},
        {"gesperrt mit den Bytes der Datei: bleibt",
         {Mit(Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 9), gesperrt)},
         9,
         true,
         {{S::Unberuehrt}}},
        {"eine Datei des Laufs bleibt immer und haelt die Bytes fuer die anderen",
         {Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 5),
          Mit(Mit(Links("w.dat.kalmor-BBBBBBBBBBBB.sitzung", Nebenname::Sitzungsdaten, 5), vom_lauf), jung),
          Mit(Links("w.dat.kalmor-CCCCCCCCCCCC.sitzung", Nebenname::Sitzungsdaten, 9), vom_lauf)},
         9,
         true,
         {{S::Entfernen, 1}, {S::Bleibt}, {S::Bleibt}}},
        {"ohne bekannte Datei geht nichts der Datei wegen",
         {Links("w.dat.alt", Nebenname::Sicherung, 9)},
         std::nullopt,
         true,
         {{S::Bleibt}}},
        {"beim Schliessen warten Kopien auf das naechste Oeffnen",
         {Links("w.dat_1", Nebenname::Kopie, 9), Links("w.dat.kalmor-AAAAAAAAAAAA.sitzung", Nebenname::Sitzungsdaten, 5),
          Links("w.dat_2", Nebenname::Kopie, 5)},
         9,
         false,
         {{S::Unberuehrt}, {S::Bleibt}, {S::Unberuehrt}}},
        {"ohne Pruefsumme zaehlt eine Datei als einzig",
         {Links("w.dat.alt", Nebenname::Sicherung, std::nullopt),
          Links("w.dat.kalmor-AAAAAAAAAAAA.alt", Nebenname::Eigene_Sicherung, std::nullopt)},
         9,
         true,
         {{S::Bleibt}, {S::Bleibt}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Ordnerbild bild;
        bild.eintraege = f.eintraege;
        bild.datei_summe = f.datei_summe;
        bild.mit_kopien = f.mit_kopien;
        const std::vector<Planzeile> plan = Plane_Aufbewahrung(bild);
        // Ends the test on a wrong length, because the loops below use positions in plan as
        // indexes into f.plan and f.eintraege.
        ASSERT_EQ(plan.size(), f.plan.size());
        for (std::size_t i = 0; i < plan.size(); ++i) {
            SCOPED_TRACE(f.eintraege[i].name);
            EXPECT_EQ(plan[i].eintrag, i);
            EXPECT_EQ(plan[i].schritt, f.plan[i].schritt);
            // An empty optional equals only an empty one, so the stated reason for a removal is
            // checked along with the step.
            EXPECT_EQ(plan[i].gleich_wie, f.plan[i].gleich_wie);
        }
        // Every group of equal bytes keeps one copy of them somewhere.
        for (std::size_t i = 0; i < plan.size(); ++i) {
            // This pass judges the plan by the sums alone, so a wrong table row that the planner
            // happens to match is still caught.
            if (plan[i].schritt != S::Entfernen) continue;
            if (!plan[i].gleich_wie) {
                EXPECT_EQ(f.eintraege[i].summe, f.datei_summe);
                continue;
            }
            const std::size_t j = *plan[i].gleich_wie;
            EXPECT_EQ(f.eintraege[j].summe, f.eintraege[i].summe);
            // The keeper must survive too: two equal entries that were both removed, each naming
            // the other, would pass the comparison of sums and still lose the bytes.
            EXPECT_TRUE(plan[j].schritt == S::Bleibt || plan[j].schritt == S::Neuer_Name);
        }
    }
}

}  // namespace
}  // namespace kalmor
