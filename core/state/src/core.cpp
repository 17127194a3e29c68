#include "kalmor/core.h"

namespace kalmor {

void Initialisiere_Core(Core& core) {
    // A program folder that 1252 cannot name leaves the boundary file a bare
    // file name; it is then simply not found.
    const Text programmordner = Von_Utf8(core.dienste.ordner.programFolder()).value_or(Text{});
    Setze_Einstellungen_Start(core.einstellungen, programmordner);
    Setze_Titelzeilen_Standard(core.titelzeilen);
}

}  // namespace kalmor
