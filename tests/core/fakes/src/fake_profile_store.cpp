/*
 * Keeps profile files in memory as nested maps from file to section to key. Sections and keys are
 * put in capitals both when stored and when looked up, so their case does not matter; file names
 * must match exactly.
 */
#include "kalmor/fakes/fake_profile_store.h"

#include "kalmor/text.h"

namespace kalmor::fakes {

Text FakeProfileStore::read(const Text& datei, const Text& abschnitt, const Text& schluessel) {
    const Text* w = wert(datei, abschnitt, schluessel);
    // A missing entry reads like one stored empty; wert tells them apart by nullptr.
    if (w == nullptr) return {};
    return *w;
}

bool FakeProfileStore::write(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& w) {
    if (schreiben_scheitert) return false;
    setze(datei, abschnitt, schluessel, w);
    // The section is logged in capitals, the key as passed: "a.ini|DRUCKER|Name". Values laid by
    // setze are not logged.
    geschrieben.push_back(datei + "|" + Grossbuchstaben_1252(abschnitt) + "|" + schluessel);
    return true;
}

void FakeProfileStore::setze(const Text& datei, const Text& abschnitt, const Text& schluessel, const Text& w) {
    dateien_[datei][Grossbuchstaben_1252(abschnitt)][Grossbuchstaben_1252(schluessel)] = w;
}

const Text* FakeProfileStore::wert(const Text& datei, const Text& abschnitt, const Text& schluessel) const {
    const auto d = dateien_.find(datei);
    if (d == dateien_.end()) return nullptr;
    const auto a = d->second.find(Grossbuchstaben_1252(abschnitt));
    if (a == d->second.end()) return nullptr;
    const auto k = a->second.find(Grossbuchstaben_1252(schluessel));
    if (k == a->second.end()) return nullptr;
    return &k->second;
}

}  // namespace kalmor::fakes
