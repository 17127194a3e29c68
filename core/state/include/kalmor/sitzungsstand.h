// The state a session began with and where its changes stand: plain data
// the program's state holds; what counts as a change, and what is asked,
// is the session's (sitzungsaenderung.h).
#pragma once

#include <optional>
#include <vector>

#include "kalmor/pruefsumme.h"

namespace kalmor {

// A part as its first load in this open left it.
struct Teilladestand {
    Pruefsumme darstellung = 0;  // Netzteilstand: the display data the part write-back writes
    Pruefsumme plot = 0;         // the plot settings the close writes for it
};

// The state the open began with, per part and for the whole file.
struct Sitzungsstand {
    // Title line 1 and the vector scales after the first load.
    std::optional<Pruefsumme> Datei_beim_Laden;
    // Index: the part (0: a file without parts).
    std::vector<std::optional<Teilladestand>> Teil_beim_Laden;
    // Whether a part left since held a change of its display data when it
    // was left (what the copy in use holds of it against its first load).
    std::vector<bool> Teil_geaendert;
    // The load of the part shown failed: what the session holds of it is
    // what the copy in use holds, and its tables are nothing to write back.
    bool Teil_ungelesen = false;
};

// Where a change of the session stands now.
enum class Ablage {
    Keine,     // nothing of the kind changed
    Kopie,     // the copy in use holds it (a part write-back put it there)
    Speicher,  // the program alone holds it: only the close puts it into a file
};

// What the user changed in this session and where each change stands: every
// question, box sentence and backup decision about the session reads it.
struct Aenderungsstand {
    // The parts' display data (title lines 2 to 4, display switches, point
    // labels and signatures, district-name offsets).
    Ablage darstellung = Ablage::Keine;
    // Title line 1, the vector scales and each part's plot settings, which
    // no copy holds: the close writes them into the file, or where it does
    // not, into a backup of the session.
    Ablage schluss = Ablage::Keine;
    // The copy in use does not hold the part shown as the program does: the
    // close writes that part from memory.
    bool teil_aus_speicher = false;

    bool geaendert() const noexcept { return darstellung != Ablage::Keine || schluss != Ablage::Keine; }
    // Whether the copy in use holds every change of the session.
    bool in_kopie() const noexcept { return darstellung != Ablage::Speicher && schluss == Ablage::Keine; }
};

}  // namespace kalmor
