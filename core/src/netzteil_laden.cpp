#include "kalmor/netzteil_laden.h"

#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/core.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"

namespace kalmor {

bool Lade_Netzteilinhalt(Core& core) {
    core.dienste.ui.setBusy(true);
    for (int z = 2; z <= 4; ++z) core.titelzeilen[z].setTitelText("");
    Setze_Objektauswahl_Standard(core);
    // Points first: the lines take their end classes from the point table.
    bool gelesen = Lies_Punkte(core);
    gelesen = Lies_Beobachtungen(core) && gelesen;
    gelesen = Lies_Ergebnisvektoren(core) && gelesen;
    // The layout measures everything just read.
    Bestimme_Plotmassstab(core);
    Bestimme_Meridianstreifen(core);
    return gelesen;
}

}  // namespace kalmor
