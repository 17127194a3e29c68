// The names of the program's own beside a file: the temporary names of its
// saves, "<target>.kalmor.<unique part>.tmp", and the names of copies and
// backups with a fresh ending of its own; cut at a character boundary and
// followed by "~" and a hash of the whole name where the folder takes no
// name that long, so that every file the folder takes has them and the
// cleaning still knows them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalmor {

// A fresh name of the program's pattern for a temporary file beside a target
// (a native path): "<target>.kalmor.<unique part>.tmp", with the target's
// name shortened as above where the whole would be longer than the folder
// takes.
std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel);

// The ending of a fresh name of the program's own, ".kalmor-<unique part>"
// (ASCII), put after the usual name of a copy or backup whose name is taken by
// an entry the program may not use.
std::string Eigene_Endung();
// The length of the ending of that pattern that `name` ends with; 0 when none.
std::size_t Eigene_Endung_am_Ende(std::string_view name);
// A name of the program's own beside the file `name` in the folder (a native
// path): the file's name followed by `endung` ("_1", ".alt", ...), or, where
// the whole would be longer than the folder takes, the name cut as the
// temporary names are ("~" and the hash of the whole name) before `endung`.
std::string Eigener_Name(std::string_view name, std::string_view endung, const std::filesystem::path& ordner);
// True when `stamm` begins names of the program's own for the file `name`:
// the name itself or a cut one (Eigener_Name in any folder). Where `name`
// ends with an ending of the program's own, its unique part may be any: the
// stems of every own-named copy of one copy name alike.
bool Ist_Stamm_von(std::string_view stamm, std::string_view name);

}  // namespace kalmor
