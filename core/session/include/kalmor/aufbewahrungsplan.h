// What the cleanup beside a Graphikdatei does with the copies, backups and
// kept session data that earlier runs left: a plain function of what it saw
// in the folder, as a pager decides from its state before any write. The
// I/O (aufbewahrung.cpp) takes the snapshot and carries the plan out step by
// step, looking again through a descriptor before each step.
//
// One rule decides: a file whose bytes exist nowhere else may hold the only
// trace of a session, and stays. A file goes only where the same bytes stand
// in the file itself or in another file the plan keeps. Sessions are not
// versions of one another (each began from the file as it was), so neither
// age nor name ranks one above another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kalmor/oeffnung.h"
#include "kalmor/pruefsumme.h"

namespace kalmor {

// One entry beside the file as the snapshot saw it.
struct Gesehene_Datei {
    std::string name;  // in the file's folder
    Nebenname art = Nebenname::Keiner;
    std::uint64_t geraet = 0;
    std::uint64_t inode = 0;
    bool eigen = false;      // the user's own regular file with one name
    std::int64_t alter = 0;  // seconds since its last write
    bool gesperrt = false;   // another open holds a lock on it: a program that still runs
    bool vom_lauf = false;   // a file a box of this run named as kept (the run holds it)
    // The checksum of its bytes; nothing where it was not read (a size no
    // other candidate has) or could not be read: such a file counts as unique.
    std::optional<Pruefsumme> summe;
};

enum class Aufbewahrungsschritt {
    Unberuehrt,  // not left (young, locked, not the user's own) or not this cleanup's: stays as it is
    Bleibt,      // holds a session's data: stays where it is
    Neuer_Name,  // a left copy: its name is the next write's, so it goes under a fresh Sitzungsname
    Entfernen,   // its bytes stand elsewhere too (gleich_wie): removed, and named in the box
};

struct Planzeile {
    std::size_t eintrag = 0;  // index into the snapshot
    Aufbewahrungsschritt schritt = Aufbewahrungsschritt::Unberuehrt;
    // With Entfernen: the entry the plan keeps that holds the same bytes;
    // nothing where the file itself holds them.
    std::optional<std::size_t> gleich_wie;
};

struct Ordnerbild {
    std::vector<Gesehene_Datei> eintraege;
    // The checksum of what the file itself holds now; nothing where that is
    // not known (replaced since the open, a save not surely on the disk).
    std::optional<Pruefsumme> datei_summe;
    // False at the close: left copies wait for the next open's write-back,
    // which is the one that needs their names.
    bool mit_kopien = true;
};

// One row per entry, in the snapshot's order.
std::vector<Planzeile> Plane_Aufbewahrung(const Ordnerbild& bild);

// Whether the plan may act on the entry at all: a file of this run, or one
// that is left (the user's own, untouched for ten minutes, unlocked).
bool Darf_angefasst_werden(const Gesehene_Datei& d) noexcept;

}  // namespace kalmor
