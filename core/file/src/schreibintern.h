// What the files of the safe write share among themselves and no caller
// needs (each is described where it is defined).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kalmor/dateizugriff.h"
#include "kalmor/pruefsumme.h"

namespace kalmor::intern {

// dateizugriff.cpp
Dateihandle Oeffne_zum_Lesen(const std::filesystem::path& pfad, struct stat& st, std::optional<Dateikennung>* kennung);
std::optional<Pruefsumme> Pruefsumme_ab(int fd);
bool Gleiche_Datei(const struct stat& a, const struct stat& b);
bool Keine_Sperren_verfuegbar(int fehler);
bool Benenne_um_ohne_Ersetzen_in(int ordner, const char* von, const char* nach, const Schreibstoerung& stoerung);

// eigene_namen.cpp
bool Ist_Temporaerer_Name(std::string_view name, std::string_view ziel);
bool Sieht_temporaer_aus(std::string_view name);
// The fixed temporary name of earlier versions, "<target>.kalmor.tmp".
bool Ist_frueherer_Temporaername(std::string_view name);
std::optional<std::string> Bewahre_als_vorher(int ordner, const char* von, const std::filesystem::path& ziel,
                                              const Schreibstoerung& stoerung);

// rechte.cpp
bool Ohne_Attribute(int fehler);
bool Kopiere_Attribute(int von, int nach);
bool Hat_ACL(int fd);
bool Hat_ACL(const char* pfad);
bool Gibt_weniger_als(int fd, const struct stat& ersetzt, bool ersetzt_acl, bool andere_datei);

}  // namespace kalmor::intern
