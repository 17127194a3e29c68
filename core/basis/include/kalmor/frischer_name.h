// A name of the program's own with a unique part (a temporary file, a kept
// session, a file set aside) is drawn afresh where another entry took it:
// one taken name is chance, sixteen mean something else (a folder full of
// them, a file system that refuses every new name), and the caller says why.
#pragma once

namespace kalmor {

inline constexpr int kNamensversuche = 16;

enum class Namensversuch {
    Fertig,   // done with this name: it was taken for the file, or failed for a cause other than the name
    Vergeben  // another entry holds the name: the next one is tried
};

// Calls `versuch` with names from `neuer_name` until one is done with;
// Vergeben where all sixteen were taken.
template <class Neuer_Name, class Versuch>
Namensversuch Mit_frischem_Namen(Neuer_Name&& neuer_name, Versuch&& versuch) {
    for (int n = 0; n < kNamensversuche; ++n) {
        if (versuch(neuer_name()) == Namensversuch::Fertig) return Namensversuch::Fertig;
    }
    return Namensversuch::Vergeben;
}

}  // namespace kalmor
