/*
 * Reads a text file line by line through one class and, through the other, gathers lines in memory
 * that reach the target as one whole save in abschliessen.
 */
#include "kalmor/textdatei.h"

#include <string>
#include <system_error>
#include <utility>

#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

Zeilenleser::Zeilenleser(std::string_view pfad) : Zeilenleser(Pfad_nativ(pfad)) {}

Zeilenleser::Zeilenleser(const std::filesystem::path& nativer_pfad) {
    std::error_code ec;
    // Only a regular file: a folder or a named pipe must not be read (a pipe
    // would block the program).
    if (!std::filesystem::is_regular_file(nativer_pfad, ec)) return;
    datei_.open(nativer_pfad, std::ios::in | std::ios::binary);
    offen_ = datei_.is_open();
}

bool Zeilenleser::naechste(std::string& zeile) {
    zeile.clear();
    if (!offen_) return false;
    std::streambuf* puffer = datei_.rdbuf();
    bool etwas_gelesen = false;
    for (;;) {
        const auto c = puffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (datei_.bad()) fehler_ = true;
            offen_ = false;
            // A last line without a line end still counts, but nothing follows a final line end:
            // "a\n" gives one line, then false.
            return etwas_gelesen;
        }
        etwas_gelesen = true;
        if (c == '\n') return true;
        if (c == '\r') {
            // The LF of a CR LF goes with its CR; left in the buffer, it would read as an extra
            // empty line.
            if (puffer->sgetc() == '\n') puffer->sbumpc();
            return true;
        }
        zeile += static_cast<char>(c);
    }
}

Textdateischreiber::Textdateischreiber(std::string_view ziel, Schreibstoerung stoerung)
    : Textdateischreiber(Pfad_nativ(ziel), std::move(stoerung)) {}

Textdateischreiber::Textdateischreiber(const std::filesystem::path& natives_ziel, Schreibstoerung stoerung)
    : ziel_(natives_ziel), offen_(Darf_ersetzen(natives_ziel)), stoerung_(std::move(stoerung)) {}

void Textdateischreiber::zeile(std::string_view text) {
    // Lines for a refused target, or after abschliessen, are dropped silently.
    if (!offen_) return;
    inhalt_ += text;
    inhalt_ += "\r\n";
}

bool Textdateischreiber::abschliessen() {
    if (!offen_) return false;
    // Closed before the save, so a second call gives false and writes nothing, even when the first
    // save failed.
    offen_ = false;
    ergebnis_ = Schreibe_Datei_sicher(ziel_, std::exchange(inhalt_, {}), stoerung_);
    return ergebnis_.gut();
}

}  // namespace kalmor
