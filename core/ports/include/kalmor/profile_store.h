// Profile files (sections in square brackets, lines of key=value): the
// Einstellungsdatei KALMOR.INI, the Steuerdatei, the Versionsdatei.
//
// The rules are those of the Windows profile functions the files were made
// for: a missing file, section or key reads as ""; a value comes back whole,
// however long; a write creates the file, the section or the key where missing
// and replaces an existing value. Section and key names compare without
// regard to letter case. Paths, names and values are 1252 bytes.
#pragma once

#include <vector>

#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

// One key of a profile file and the value to write.
struct Profileintrag {
    Text abschnitt;
    Text schluessel;
    Text wert;
};

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) = 0;
    // False when the file could not be written; nothing of it is lost then.
    virtual bool write(const Text& datei, const Text& abschnitt, const Text& schluessel,
                       const Text& wert) = 0;
    // Several keys into one file as one change (the settings of the exit):
    // false when any of them could not be written. This default writes them
    // one by one and goes on after a failure; a store over real files saves
    // the file once.
    virtual bool writeAll(const Text& datei, const std::vector<Profileintrag>& eintraege) {
        bool gut = true;
        for (const auto& e : eintraege) gut = write(datei, e.abschnitt, e.schluessel, e.wert) && gut;
        return gut;
    }
    // True when the file exists but holds no profile text (saved as UTF-16 or
    // UTF-32, or binary): it reads as empty and is never written.
    virtual bool isForeignFile(const Text& /*datei*/) { return false; }
    // How the last write or writeAll that saved a real file went beyond true
    // or false: why it failed, whether the file is known to be on the disk,
    // and whether its owner, ACL and attributes were kept (schreibmeldungen.h
    // says it). A store without real files has nothing to add.
    virtual Schreibergebnis lastWriteResult() const { return {}; }
};

}  // namespace kalmor
