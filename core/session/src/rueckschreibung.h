// What the part write-back (netzteil_schreiben.cpp), the close (schliessen.cpp) and the
// questions about a change (sitzungsaenderung.cpp) share and no caller needs.
#pragma once

#include "kalmor/schreibmeldungen.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"
#include "kalmor/ui_hooks.h"

namespace kalmor {

struct Core;

namespace intern {

inline const Text kMeldungstitel = "Graphikdatei";

// The hourglass of the drawing area while a writer runs.
class Sanduhr {
public:
    explicit Sanduhr(UiHooks& ui) : ui_(ui) { ui_.setBusy(true); }
    ~Sanduhr() { ui_.setBusy(false); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

private:
    UiHooks& ui_;
};

// Why a save or a step failed, as far as the outcome or its errno tells:
// write protection, a full disk, a name too long for the file system; with a
// blank before it.
Text Schreibschutzhinweis(const Schreibergebnis& e);
// After "Die Datei <copy in use>": why it was not read, as Lies_Kopie_in_Gebrauch found.
Text Nicht_gelesen(bool ersetzt, int fehler);
// A read of the copy in use that failed for a reason that may pass (no
// descriptor free, an I/O error, no memory, no right to read), not because
// the file is gone or another stands at its name: the close tries again later.
bool Lesen_kann_gelingen(bool ersetzt, int fehler);

}  // namespace intern
}  // namespace kalmor
