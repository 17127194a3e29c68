// The keeper: what earlier runs left beside a Graphikdatei (left copies,
// backups, kept session data) after the folder was looked at and the plan
// made (aufbewahrungsplan.h), carried out step by step, and what the box
// says of it. Each step looks again through a descriptor right before it
// acts (the entry still left, the file the snapshot saw, unchanged since);
// a step whose look fails leaves that entry as it is, which loses nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "kalmor/oeffnung.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

struct Programmzustand;

// What the keeper did.
struct Aufbewahrung {
    // The folder beside the file, in which every file named below lies.
    Text ordner;
    // Left copies now under a fresh Sitzungsname, which every later run
    // reads as a session's data; the run keeps them (Programmzustand::Aufbewahrt).
    std::vector<Text> aufbewahrt;
    // Files removed, each with the file that holds the same bytes (a kept
    // file, or the Graphikdatei itself).
    struct Entfernt {
        Text datei;
        Text gleich_wie;
    };
    std::vector<Entfernt> entfernt;
    // A left copy that could not take a fresh name: it stays under its own
    // (`ziel` the last name tried, `fehler` the errno).
    struct Nicht_bewegt {
        Text datei;
        Text ziel;
        int fehler = 0;
    };
    std::vector<Nicht_bewegt> nicht_bewegt;

    bool leer() const noexcept { return aufbewahrt.empty() && entfernt.empty() && nicht_bewegt.empty(); }
};

// At the first write-back of an open of a file that no other program had
// open at the open: left copies of earlier runs go under fresh
// Sitzungsnamen (the next writes need their names), and whatever left file
// holds bytes that stand in the file or in a kept file too goes. Nothing at
// any other write-back, beside a file another program has open (its copies
// are no earlier session's), and where nothing was done.
// `stoerung` (tests) is asked with Loeschen before each removal: first with
// the file that holds the entry's bytes, before it is held, then with the
// entry, right before it goes; true leaves the entry where it is.
std::optional<Aufbewahrung> Bewahre_alte_Kopien(Programmzustand& p, const Schreibstoerung& stoerung = {});
// After the close wrote the file (`geschrieben`, the bytes now there; nothing
// where they may not be there or on the disk): ends the open (Offene_
// Graphikdatei::Schliesse: its copies dropped unless `kopien_behalten`, every
// lock given up), removes what killed writes of the file and its copies left,
// and removes left backups and kept data whose bytes stand in the file or in
// another kept file. Left copies wait for the next open's write-back. What
// was done, for the box; nothing where nothing was. `stoerung` is asked at
// each removal as by Bewahre_alte_Kopien.
std::optional<Aufbewahrung> Raeume_nach_dem_Schliessen(Programmzustand& p, bool kopien_behalten,
                                                       std::optional<std::string_view> geschrieben,
                                                       const Schreibstoerung& stoerung);
// A box's text and the details the user can unfold under it.
struct Meldung_mit_Details {
    Text text;
    Text details;
};
// The box of the keeper: the folder once, then the files that keep a
// session's data now, the files that went with the file that holds their
// bytes, and the copies that could not be moved, with why, each by its name
// in the folder; of a long list only the first few (kGenannte) and how many
// more. The details name every file with its whole path, one line each.
inline constexpr std::size_t kGenannte = 3;
Meldung_mit_Details Aufbewahrungsmeldung(const Aufbewahrung& a);

}  // namespace kalmor
