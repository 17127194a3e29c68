#include "kalmor/aufbewahrungsplan.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

namespace {

bool Ist_Kopie(Nebenname art) noexcept { return art == Nebenname::Kopie || art == Nebenname::Eigene_Kopie; }

}  // namespace

bool Darf_angefasst_werden(const Gesehene_Datei& d) noexcept {
    return d.vom_lauf || (d.eigen && d.alter >= kMindestalter && !d.gesperrt);
}

std::vector<Planzeile> Plane_Aufbewahrung(const Ordnerbild& bild) {
    const auto& e = bild.eintraege;
    std::vector<Planzeile> plan(e.size());
    // Which entries this cleanup may act on; the others stay as they are and
    // keep nothing for the plan (another program may still remove them).
    std::vector<std::size_t> kandidaten;
    for (std::size_t i = 0; i < e.size(); ++i) {
        plan[i].eintrag = i;
        if (!Darf_angefasst_werden(e[i]) || (!bild.mit_kopien && Ist_Kopie(e[i].art) && !e[i].vom_lauf)) continue;
        kandidaten.push_back(i);
        // Unique until shown otherwise: kept where it is, a copy under a name of its own.
        plan[i].schritt = e[i].vom_lauf || !Ist_Kopie(e[i].art) ? Aufbewahrungsschritt::Bleibt
                                                                 : Aufbewahrungsschritt::Neuer_Name;
    }
    // Entries with the same bytes: one stays (or none, where the file holds
    // them); a file the run named as kept always stays, as its box said.
    std::map<Pruefsumme, std::vector<std::size_t>> gleiche;
    for (const std::size_t i : kandidaten) {
        if (e[i].summe) gleiche[*e[i].summe].push_back(i);
    }
    // The one to keep of equal ones: the run's own, then one that needs no
    // move, then one whose name says it holds a session, then the newest.
    const auto rang = [&](std::size_t i) {
        return std::tuple(!e[i].vom_lauf, Ist_Kopie(e[i].art), e[i].art != Nebenname::Sitzungsdaten, e[i].alter,
                          e[i].name);
    };
    for (auto& [summe, gruppe] : gleiche) {
        std::sort(gruppe.begin(), gruppe.end(), [&](std::size_t a, std::size_t b) { return rang(a) < rang(b); });
        const bool in_der_datei = bild.datei_summe == summe;
        const std::size_t behalten = gruppe.front();
        for (const std::size_t i : gruppe) {
            if (e[i].vom_lauf || (!in_der_datei && i == behalten)) continue;
            plan[i].schritt = Aufbewahrungsschritt::Entfernen;
            if (!in_der_datei) plan[i].gleich_wie = behalten;
        }
    }
    return plan;
}

}  // namespace kalmor
