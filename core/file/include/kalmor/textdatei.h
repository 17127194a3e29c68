// Reading and writing the system's text files line by line.
//
// Files are bytes: a line is handed out as its 1252 bytes without the line
// end. The reader accepts CR LF, LF and a lone CR as line ends; the writer
// writes CR LF. A file is written to a temporary file in the same folder and
// renamed over the target only when it is complete, so a failed write never
// loses the old file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

class Zeilenleser {
public:
    // Opens the file (a 1252 path); offen() tells whether that worked.
    explicit Zeilenleser(std::string_view pfad);
    explicit Zeilenleser(const std::filesystem::path& nativer_pfad);

    bool offen() const noexcept { return offen_; }
    // The next line without its line end; false at the end of the file or
    // after a read error (fehler() then tells which).
    bool naechste(std::string& zeile);
    bool fehler() const noexcept { return fehler_; }

private:
    std::ifstream datei_;
    bool offen_ = false;
    bool fehler_ = false;
};

// Collects the lines of a file and saves them at once through
// Schreibe_Datei_sicher (kalmor/sicheres_schreiben.h), so every text file the program
// writes is saved the same safe way.
class Textdateischreiber {
public:
    // For the target (a 1252 path); offen() tells whether it may be written.
    // With `stoerung`, tests make a step of the save fail (Schreibstoerung).
    explicit Textdateischreiber(std::string_view ziel, Schreibstoerung stoerung = {});
    explicit Textdateischreiber(const std::filesystem::path& natives_ziel, Schreibstoerung stoerung = {});

    bool offen() const noexcept { return offen_; }
    // Adds the bytes and CR LF.
    void zeile(std::string_view text);
    // Saves the lines over the target; true when all of it succeeded. Without
    // it (or when it fails) the target stays as it was.
    bool abschliessen();
    // What the save of abschliessen reported, for the writer's message (a
    // file it kept under a name of its own, what it could not keep).
    const Schreibergebnis& ergebnis() const noexcept { return ergebnis_; }

private:
    std::filesystem::path ziel_;
    std::string inhalt_;
    bool offen_ = false;
    Schreibstoerung stoerung_;
    Schreibergebnis ergebnis_;
};

}  // namespace kalmor
