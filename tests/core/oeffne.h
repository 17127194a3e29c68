// The road of an open through the core, for the file tests: path, first pass,
// maxima, content, as the program opens a file.
#pragma once

#include <filesystem>

#include "kalmor/fakes/testkern.h"
#include "kalmor/netzteil_laden.h"
#include "kalmor/netzteile_lesen.h"

namespace kalmor {

inline void Oeffne(fakes::Testkern& k, const std::filesystem::path& datei) {
    k.core.programm.Graphikdatei_Pfad = datei.string();
    k.core.titelzeilen[1].setTitelText(datei.string());
    Lies_Netzteile_und_Massstaebe(k.core);
    Ermittle_Maxima(k.core);
    Lade_Netzteilinhalt(k.core);
    k.core.programm.Datei_offen = Ist_Ergebnisdatei(k.core) ? 1 : 0;
}

}  // namespace kalmor
