#include "kalmor/graphikkopien.h"

#include <charconv>
#include <string>

#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

namespace {

constexpr std::string_view kSicherungsendung = ".alt";
constexpr std::size_t kKopien = 2;

// The name of the program's own beside the file with `endung` after it.
Text Nebendatei(const Text& datei, std::string_view endung) {
    const auto nativ = Pfad_nativ(datei);
    const std::string name = Eigener_Name(nativ.filename().native(), endung, Ordner_von(nativ));
    return Pfad_als_Text((nativ.parent_path() / name).native());
}

// "<number>" of an earlier version's backup: empty, or 2 .. 1000 without a leading zero.
bool Ist_Sicherungsnummer(std::string_view nummer) {
    if (nummer.empty()) return true;
    int n = 0;
    const auto [ende, fehler] = std::from_chars(nummer.data(), nummer.data() + nummer.size(), n);
    return fehler == std::errc{} && ende == nummer.data() + nummer.size() && nummer.front() != '0' && n >= 2 &&
           n <= 1000;
}

// The suffix of copy k: "" for 0 (the file itself), "_1", "_2".
Text Kopienendung(std::size_t kopie) {
    Text endung;
    if (kopie != 0) endung = '_' + std::to_string(kopie);
    return endung;
}

}  // namespace

Text Graphikdatei_Suffix(const Programmzustand& p) { return Kopienendung(p.Kopie_in_Gebrauch); }

std::size_t Naechste_Kopie(std::size_t kopie) {
    if (kopie == 0 || kopie == kKopien) return 1;
    return kopie == 1 ? 2 : 0;
}

Text Kopienname(const Text& datei, std::size_t kopie, std::string_view eigene_endung) {
    return Nebendatei(datei, Kopienendung(kopie) + std::string(eigene_endung));
}

Text Sicherungsname(const Text& datei, std::string_view eigene_endung) {
    return Nebendatei(datei, std::string(eigene_endung) + std::string(kSicherungsendung));
}

Nebenname Art_des_Namens(std::string_view name, std::string_view datei_name) {
    const std::size_t eigen = Eigene_Endung_am_Ende(name);
    const std::string_view ohne_eigene = name.substr(0, name.size() - eigen);
    for (std::size_t k = 1; k <= kKopien; ++k) {
        const Text endung = Kopienendung(k);
        // Earlier versions kept one backup per copy, whole names only.
        const std::string alt = endung + std::string(kSicherungsendung);
        if (name.starts_with(datei_name) && name.substr(datei_name.size()).starts_with(alt) &&
            Ist_Sicherungsnummer(name.substr(datei_name.size() + alt.size()))) {
            return Nebenname::Fruehere_Sicherung;
        }
        const std::string_view stamm = ohne_eigene.substr(0, ohne_eigene.size() - endung.size());
        if (ohne_eigene.ends_with(endung) && Ist_Stamm_von(stamm, datei_name)) {
            return eigen == 0 ? Nebenname::Kopie : Nebenname::Eigene_Kopie;
        }
    }
    if (!name.ends_with(kSicherungsendung)) return Nebenname::Keiner;
    name.remove_suffix(kSicherungsendung.size());
    const std::size_t eigen_alt = Eigene_Endung_am_Ende(name);
    if (!Ist_Stamm_von(name.substr(0, name.size() - eigen_alt), datei_name)) return Nebenname::Keiner;
    return eigen_alt == 0 ? Nebenname::Sicherung : Nebenname::Eigene_Sicherung;
}

}  // namespace kalmor
