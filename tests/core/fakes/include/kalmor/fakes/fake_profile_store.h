// Profile files in memory, with the rules of the real store: sections and
// keys without regard to letter case, a missing value reads "", a value comes
// back whole.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kalmor/profile_store.h"

namespace kalmor::fakes {

class FakeProfileStore : public ProfileStore {
public:
    bool schreiben_scheitert = false;

    Text read(const Text& datei, const Text& abschnitt, const Text& schluessel) override;
    bool write(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& wert) override;

    // Sets a value directly (as a file on disk would hold it, uncut).
    void setze(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& wert);
    // The value as stored, or nothing.
    const Text* wert(const Text& datei, const Text& abschnitt, const Text& schluessel) const;
    // Keys written, in order, as "datei|ABSCHNITT|schluessel".
    std::vector<std::string> geschrieben;

private:
    // file -> upper-case section -> upper-case key -> value
    std::map<Text, std::map<Text, std::map<Text, Text>>> dateien_;
};

}  // namespace kalmor::fakes
