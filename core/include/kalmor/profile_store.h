// Profile files (sections in square brackets, lines of key=value): the
// Einstellungsdatei KALMOR.INI, the Steuerdatei, the Versionsdatei.
//
// The rules are those of the Windows profile functions the files were made
// for: a missing file, section or key reads as ""; a value is cut to 254
// characters; a write creates the file, the section or the key where missing
// and replaces an existing value. Section and key names compare without
// regard to letter case. Paths, names and values are 1252 bytes.
#pragma once

#include "kalmor/text.h"

namespace kalmor {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) = 0;
    // False when the file could not be written; nothing of it is lost then.
    virtual bool write(const Text& datei, const Text& abschnitt, const Text& schluessel,
                       const Text& wert) = 0;
};

}  // namespace kalmor
