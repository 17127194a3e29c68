// The copies "_1" and "_2" of an open Graphikdatei: which one is in use
// (Programmzustand::Kopie_in_Gebrauch, shown as Graphikdatei_Suffix), the
// name a copy or backup gets beside the file, and what a name found in the
// file's folder is to the program. Every writer, reader and scan of the
// copies takes its names from here.
#pragma once

#include <cstddef>
#include <string_view>

#include "kalmor/programmzustand.h"
#include "kalmor/text.h"

namespace kalmor {

// The suffix of the copy in use: "", "_1" or "_2".
Text Graphikdatei_Suffix(const Programmzustand& p);
// The copy the next write-back writes after copy k: 1 after 0 and after 2,
// 2 after 1; 0 (none) after any other.
std::size_t Naechste_Kopie(std::size_t kopie);

// The name of copy k (1 or 2) of the file `datei`: "<file>_1" or "<file>_2",
// followed by `eigene_endung` (a fresh Eigene_Endung(), or nothing); where
// the folder takes no name that long, the file's name is cut as the
// temporary names are (Eigener_Name), so that every file the folder takes
// has its copies.
Text Kopienname(const Text& datei, std::size_t kopie, std::string_view eigene_endung = {});
// The backup of display data beside the file: "<file>.alt", or
// "<file><eigene_endung>.alt", cut likewise.
Text Sicherungsname(const Text& datei, std::string_view eigene_endung = {});

// What a name in the folder of the file named `datei_name` (a file name as
// the system gives it) is to the program, with whole and cut stems alike.
enum class Nebenname {
    Keiner,
    Kopie,               // "<file>_1", "<file>_2"
    Eigene_Kopie,        // "<file>_1.kalmor-<12>", "<file>_2.kalmor-<12>"
    Sicherung,           // "<file>.alt"
    Eigene_Sicherung,    // "<file>.kalmor-<12>.alt"
    Fruehere_Sicherung,  // "<file>_1.alt" .. "<file>_2.alt1000" of earlier versions (whole names only)
};
Nebenname Art_des_Namens(std::string_view name, std::string_view datei_name);

}  // namespace kalmor
