// UiHooks that record every call as a line of text and answer the questions
// as the test sets them.
#pragma once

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

    // Every call in order, e.g. "setBusy 1", "setRecentFileItem 2 &2: a.dat 1".
    std::vector<std::string> aufrufe;
    bool busy = false;

    void setBusy(bool b) override;
    void networkPartsCleared() override;
    void networkPartsRead(bool hatNetzteile) override;
    void fileClosed() override;
    void setRecentFileItem(int k, const Text& caption, bool enabled) override;
    void setPrinterMenu(const Text& caption, bool enabled) override;
    bool askYesNo(const Text& title, const Text& text) override;
    void showMessage(const Text& title, const Text& text) override;
    void showPrinterSetupDialog() override;
    bool showPrintToFileDialog() override;
    void unloadOtherWindows() override;
};

}  // namespace kalmor::fakes
