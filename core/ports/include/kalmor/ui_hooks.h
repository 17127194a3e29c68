// What the core does to the windows of kalmor.
//
// The core owns no window. Where a procedure of the core sets the pointer of
// the drawing area, the menu items and toolbar buttons of the main window
// frmBrisko, the recent-file items or the network-part window, or asks the
// user something, it calls these hooks; the main window implements them over
// Qt, the tests with a fake that records the calls. Label controls are not
// here: the core keeps the rows and counts, the windows draw labels from them.
// Texts are 1252 bytes, converted for display by the implementation.
#pragma once

#include <optional>

#include <cstddef>

#include "kalmor/text.h"

namespace kalmor {

class UiHooks {
public:
    virtual ~UiHooks() = default;

    // Hourglass (true) or default pointer (false) of the drawing area pic_brisko.
    virtual void setBusy(bool busy) = 0;

    // Start of the first pass: unload frmNetzteile, disable and uncheck the
    // item m_ansicht_netzteile, disable toolbar button 5 (netzteile).
    virtual void networkPartsCleared() = 0;
    // End of the first pass: with parts, enable and check m_ansicht_netzteile
    // and show frmNetzteile modeless over the main window; button 5 stays
    // disabled either way.
    virtual void networkPartsRead(bool hatNetzteile) = 0;

    // Close of a Graphikdatei: the menus Objekte, Ansicht, Plotten, Optionen and
    // the file-dependent toolbar buttons (8..14, 16, 17) are disabled and the
    // picture of the drawing area is cleared.
    virtual void fileClosed() = 0;

    // Recent-file item m_datei_alt(k), k = 1..4: caption and enabled state.
    virtual void setRecentFileItem(int k, const Text& caption, bool enabled) = 0;

    // Menu item m_optionen_drucker: caption and enabled state.
    virtual void setPrinterMenu(const Text& caption, bool enabled) = 0;

    // Modal message box with Yes and No and the question icon; true for Yes.
    virtual bool askYesNo(const Text& title, const Text& text) = 0;
    // The same with No as the default button, for a question whose Yes loses
    // something: Return keeps it.
    virtual bool askYesNoDefaultNo(const Text& title, const Text& text) = 0;
    // Modal message box with OK and the information icon.
    virtual void showMessage(const Text& title, const Text& text) = 0;
    // The same box with details the user can unfold under the text (a whole
    // list of which the text names only the first few).
    virtual void showMessage(const Text& title, const Text& text, const Text& details) = 0;

    // dlg_brisko_drucken as the printer-setup dialog (flags 64), in which the
    // user may choose the default printer again.
    virtual void showPrinterSetupDialog() = 0;
    // dlg_brisko_drucken as the printer dialog with print to file and no
    // selection (flags 36); returns whether print to file is still chosen
    // when it closes (flag 32).
    virtual bool showPrintToFileDialog() = 0;

    // Save-file dialog for the PDF file of a print into a file, with the title
    // and a proposed path; the chosen path, or nothing when cancelled.
    virtual std::optional<Text> askOutputFile(const Text& title, const Text& vorschlag) { return std::nullopt; }

    // Unload every loaded window but the main window, the last loaded first.
    virtual void unloadOtherWindows() = 0;

    // The readers of a part's content changed the number of label controls
    // that follow its tables: lbl_pubez(1 .. punkte), one per point row;
    // lbl_fzbez(1 .. fernziele), one per named orientation line; lbl_nubez(1 ..
    // gitter), the district-label pool. Sent once at the end of each reader.
    virtual void labelCountsChanged(std::size_t punkte, std::size_t fernziele, std::size_t gitter) {
        (void)punkte;
        (void)fernziele;
        (void)gitter;
    }
};

}  // namespace kalmor
