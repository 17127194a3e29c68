// The road of an open through the core, for the file tests: path, first pass,
// maxima, content, as the program opens a file.
#pragma once

#include <filesystem>

#include "kalmor/fakes/testkern.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"

namespace kalmor {

inline void Oeffne(fakes::Testkern& k, const std::filesystem::path& datei) {
    k.core.programm.Graphikdatei_Pfad = datei.string();
    k.core.titelzeilen[1].setTitelText(datei.string());
    Lies_und_oeffne_Graphikdatei(k.core);
    Ermittle_Maxima(k.core);
    Lade_Netzteil_zur_Anzeige(k.core);
    k.core.programm.Datei_offen = Ist_Ergebnisdatei(k.core) ? 1 : 0;
}

}  // namespace kalmor
