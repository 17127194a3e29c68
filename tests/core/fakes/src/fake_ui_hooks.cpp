/*
 * Plays the user interface without windows: calls are logged as text in aufrufe, and questions
 * return the answers the test set beforehand, without waiting. Message boxes are also kept with
 * their details in meldungen, and label counts go to fields of their own, outside the log.
 */
#include "kalmor/fakes/fake_ui_hooks.h"

namespace kalmor::fakes {

namespace {
const char* Bit(bool b) { return b ? "1" : "0"; }
}  // namespace

void FakeUiHooks::setBusy(bool b) {
    busy = b;
    aufrufe.push_back(std::string("setBusy ") + Bit(b));
}
void FakeUiHooks::networkPartsCleared() { aufrufe.emplace_back("networkPartsCleared"); }
void FakeUiHooks::networkPartsRead(bool hatNetzteile) {
    aufrufe.push_back(std::string("networkPartsRead ") + Bit(hatNetzteile));
}
void FakeUiHooks::fileClosed() { aufrufe.emplace_back("fileClosed"); }
void FakeUiHooks::setRecentFileItem(int k, const Text& caption, bool enabled) {
    aufrufe.push_back("setRecentFileItem " + std::to_string(k) + " " + caption + " " + Bit(enabled));
}
void FakeUiHooks::setPrinterMenu(const Text& caption, bool enabled) {
    aufrufe.push_back("setPrinterMenu " + caption + " " + Bit(enabled));
}
bool FakeUiHooks::askYesNo(const Text& title, const Text& text) {
    aufrufe.push_back("askYesNo " + title + " " + text);
    return antwort_ja;
}
bool FakeUiHooks::askYesNoDefaultNo(const Text& title, const Text& text) {
    aufrufe.push_back("askYesNo[Nein] " + title + " " + text);
    // The same answer as askYesNo gives; only the log shows which button was the default.
    return antwort_ja;
}
// Passed on so that a box without details is logged once, by the other overload.
void FakeUiHooks::showMessage(const Text& title, const Text& text) { showMessage(title, text, Text{}); }
void FakeUiHooks::showMessage(const Text& title, const Text& text, const Text& details) {
    aufrufe.push_back("showMessage " + title + " " + text);
    // Details stand only here. Both lists grow together, so the n-th showMessage line belongs to
    // the n-th entry as long as neither is cleared.
    meldungen.push_back({title, text, details});
}
void FakeUiHooks::showPrinterSetupDialog() { aufrufe.emplace_back("showPrinterSetupDialog"); }
bool FakeUiHooks::showPrintToFileDialog() {
    aufrufe.emplace_back("showPrintToFileDialog");
    if (druckdialog_antworten.empty()) return false;
    const bool antwort = druckdialog_antworten.front();
    // Answers are used up from the front: {true, false} gives true, false, then false for good.
    druckdialog_antworten.erase(druckdialog_antworten.begin());
    return antwort;
}
std::optional<Text> FakeUiHooks::askOutputFile(const Text& title, const Text& vorschlag) {
    aufrufe.push_back("askOutputFile " + title + " " + vorschlag);
    // Not used up, unlike the print dialog's answers: it holds until the test changes it.
    return ausgabedatei_antwort;
}
void FakeUiHooks::unloadOtherWindows() { aufrufe.emplace_back("unloadOtherWindows"); }
void FakeUiHooks::labelCountsChanged(std::size_t punkte, std::size_t fernziele, std::size_t gitter) {
    labels_punkte = punkte;
    labels_fernziele = fernziele;
    labels_gitter = gitter;
    // Tells counts reported as zero from counts never reported.
    ++labelmeldungen;
}

}  // namespace kalmor::fakes
