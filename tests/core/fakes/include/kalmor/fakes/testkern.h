// A fresh Core over fakes for one test: `Testkern k; k.core...; k.ui.aufrufe`.
// The core is in its start-up state (Initialisiere_Core) unless the test
// asks for a bare one.
#pragma once

#include "kalmor/core.h"
#include "kalmor/fakes/fake_coord_lib.h"
#include "kalmor/fakes/fake_platform_folders.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/fakes/fake_profile_store.h"
#include "kalmor/fakes/fake_text_measurer.h"
#include "kalmor/fakes/fake_ui_hooks.h"

namespace kalmor::fakes {

struct Testkern {
    FakeUiHooks ui;
    FakePrinterService drucker;
    FakeTextMeasurer textmass;
    FakeCoordLib koordinaten;
    FakeProfileStore profile;
    FakePlatformFolders ordner;
    Core core;

    explicit Testkern(bool initialisieren = true)
        : core(Dienste{ui, drucker, textmass, koordinaten, profile, ordner}) {
        if (initialisieren) Initialisiere_Core(core);
    }
};

}  // namespace kalmor::fakes
