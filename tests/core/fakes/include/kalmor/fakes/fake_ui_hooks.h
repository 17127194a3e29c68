// UiHooks that record every call as a line of text and answer the questions
// as the test sets them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kalmor/ui_hooks.h"

namespace kalmor::fakes {

class FakeUiHooks : public UiHooks {
public:
    // What the user answers.
    bool antwort_ja = false;
    // What the print-to-file dialog returns, one answer per showing; when the
    // list runs out, false.
    std::vector<bool> druckdialog_antworten;
    // What the output-file dialog returns (nothing: cancelled).
    std::optional<Text> ausgabedatei_antwort;

    // Every call in order, e.g. "setBusy 1", "setRecentFileItem 2 &2: a.dat 1".
    // A message box is "showMessage <title> <text>", with or without details.
    std::vector<std::string> aufrufe;
    // Every message box in order, with its details (empty where it has none).
    struct Meldung {
        Text titel;
        Text text;
        Text details;
    };
    std::vector<Meldung> meldungen;
    bool busy = false;

    void setBusy(bool b) override;
    void networkPartsCleared() override;
    void networkPartsRead(bool hatNetzteile) override;
    void fileClosed() override;
    void setRecentFileItem(int k, const Text& caption, bool enabled) override;
    void setPrinterMenu(const Text& caption, bool enabled) override;
    bool askYesNo(const Text& title, const Text& text) override;
    // Recorded as "askYesNo[Nein] title text".
    bool askYesNoDefaultNo(const Text& title, const Text& text) override;
    void showMessage(const Text& title, const Text& text) override;
    void showMessage(const Text& title, const Text& text, const Text& details) override;
    void showPrinterSetupDialog() override;
    bool showPrintToFileDialog() override;
    std::optional<Text> askOutputFile(const Text& title, const Text& vorschlag) override;
    void unloadOtherWindows() override;
    // Kept apart from `aufrufe`: the counts after the last reader, and how
    // often a reader reported them.
    void labelCountsChanged(std::size_t punkte, std::size_t fernziele, std::size_t gitter) override;
    std::size_t labels_punkte = 0;
    std::size_t labels_fernziele = 0;
    std::size_t labels_gitter = 0;
    int labelmeldungen = 0;
};

}  // namespace kalmor::fakes
