// The program box frmLogo (start-up box and Hilfe > Zum Programm KALMOR ...) and the help
// window frmHilfe. The start-up box closes by itself five seconds after it was shown unless
// the preference Bestaetigung is "N" or the user clears its check box; from the Help menu it
// waits for OK. The help text is our own file K_NEUES.TXT in the program folder (Windows-1252),
// shown in a window of the program instead of an external help viewer.
#pragma once

#include <QTimer>

#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "kalmor/mainwindow/frmbrisko.h"

class QTextBrowser;

namespace kalmor::hauptfenster {

class frmLogo : public forms::Form {
public:
    frmLogo(forms::Formregister& reg, Core& core, Hauptfensterzustand& zustand);

    QWidget* pic_logo = nullptr;
    forms::Label* lbl_progname = nullptr;
    forms::Label* lbl_version = nullptr;
    forms::CheckBox* chk_bestaetigen = nullptr;
    forms::CommandButton* cmd_ok = nullptr;

    // The automatic wait in milliseconds, measured as elapsed time.
    int Wartezeit_ms = 5000;

    void Form_Activate() override;
    void chk_bestaetigen_Click();
    void cmd_ok_Click();

private:
    void Warten_beendet();
    Core& core_;
    Hauptfensterzustand& zustand_;
    QTimer warten_;
    bool warten_gestartet_ = false;
};

class frmHilfe : public forms::Form {
public:
    explicit frmHilfe(forms::Formregister& reg);
    QTextBrowser* txt_hilfe = nullptr;
    // Shows the file (a path of the core); a missing file is said in the window.
    void Zeige_Datei(const Text& Pfad);
};

} // namespace kalmor::hauptfenster
