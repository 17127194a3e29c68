// Write-back of the Graphikdatei: the display data of the current part into
// the alternating copy "_1"/"_2" beside the file (Schreibe_Netzteildaten),
// and at the close the file itself from the copy in use, with title line 1,
// the vector scales and each part's plot settings (Schreibe_Datei_und_Schliesse).
//
// The user's file is never lost: every file is written to a temporary file
// in the same folder, flushed, synced, checked and renamed over its target
// (through a symbolic link to the link's target, keeping the permission
// bits). The copy in use moves on only after the new copy is complete; the
// copies are deleted only after the file itself is in place. A failure is
// reported once in German through the message box and leaves the file and
// the copy in use as they were.
//
// A number that the file gave with more decimals than its column pattern
// keeps the text it had, so that values (and the exact joins of result
// records to points) survive a rewrite unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kalmor/einstellungen.h"
#include "kalmor/text.h"

namespace kalmor {

struct Core;
struct Plotblock;

// ------------------------------------------------------------- the writers
// Both act only while Datei_offen is 1 and return true when there was nothing
// to do or all of it succeeded.
bool Schreibe_Netzteildaten(Core& core);
bool Schreibe_Datei_und_Schliesse(Core& core);

// The steps of writing a file, for tests that make one of them fail.
enum class Schreibschritt {
    Lesen,           // reading the copy in use
    Anlegen,         // creating the temporary file (with the name tried)
    Sperren,         // locking it
    Schreiben,       // writing its bytes
    Sichern,         // flushing it to the disk
    Umbenennen,      // just before the check and the rename over the target
    Schliessen,      // closing it
    Ordner_sichern,  // syncing the folder after the rename
    Loeschen,        // deleting a copy after the close
};
// Called before each step with the path it works on; true makes the step
// fail as a full disk or a read-only folder would, and the lock as on a
// network file system without a lock service (ENOLCK).
using Schreibstoerung = std::function<bool(Schreibschritt, const std::filesystem::path&)>;

bool Schreibe_Netzteildaten_mit(Core& core, const Schreibstoerung& stoerung);
bool Schreibe_Datei_und_Schliesse_mit(Core& core, const Schreibstoerung& stoerung);

// ----------------------------------------------------------- the contents
// The copy that Schreibe_Netzteildaten writes, from the bytes of the copy in
// use: the current part's block (Titel2..Titel4, Objekte, Punktsignatur,
// NumbezOffset) directly after its NETZTEIL line (at the top in a file
// without parts), its former block lines left out, lines without a keyword
// left out, everything else copied. CR LF after every line. In both contents a
// damaged line (Schadenspruefung) is copied as it stands and a UTF-8
// byte-order mark stays at the start.
std::string Inhalt_Netzteildaten(const Core& core, std::string_view eingabe);
// The file that Schreibe_Datei_und_Schliesse writes, from the bytes of the
// copy in use: VerfahrenLegende, MaßstabVektoren, (without parts) the file's
// MaßstabGrundriss, then the copy's lines with each part's MaßstabGrundriss
// after its NETZTEIL line and the former title-1 and scale lines left out.
std::string Inhalt_Datei(const Core& core, std::string_view eingabe);

// The MaßstabGrundriss line of a plot block, nothing when Grundrissfaktor is
// -99 or its scale lies beyond kGroesster_Wert (a plotter origin beyond it is
// left out with the orientation). `originale` are the file's MAßSTABGRUNDRISS lines the block was read
// from: a value that its pattern would change keeps its text from there.
std::optional<Text> Schreibe_MassstabGrundriss(const Plotblock& block, std::span<const std::string_view> originale);
// The MaßstabVektoren line; `originale` are the file's MAßSTABVEKTOREN lines.
Text Schreibe_MassstabVektoren(const Je_Ergebnisart<double>& Vektormassstab,
                               std::span<const std::string_view> originale);

// ------------------------------------------------------------ file access
struct Schreibergebnis {
    bool gut = false;
    bool unveraendert = false;    // the target already held these bytes: not rewritten
    bool schreibgeschuetzt = false;  // the user may not write the target or its folder
};
// A fresh name of the program's pattern for a temporary file beside a target
// (a native path): "<target>.kalmor.<unique part>.tmp".
std::filesystem::path Temporaerer_Name(const std::filesystem::path& ziel);
// Whether Schreibe_Datei_sicher may replace the target (a native path, links
// followed): a regular file or none, which the user may write, in a folder the
// user may write.
bool Darf_ersetzen(const std::filesystem::path& ziel);
// Writes the bytes to the target (a native path) through a temporary file of
// its own in the target's folder (created new and exclusive, never through a
// link, locked where the file system has locks), synced, closed and renamed,
// then the folder synced; every one of these steps is checked, and a failure
// leaves the target as it was and no temporary file behind. A symbolic link
// is followed to the file it names; the target's permission bits and, where
// the user may give it, owner are kept. A target the user may not write, or
// whose folder the user may not write, is not touched. After a save the
// leftovers of killed writes of the target (the user's own files of the
// pattern, not written for a while) are removed. With `gleiche_auslassen` a
// target that already holds the bytes is left alone.
Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel, std::string_view bytes,
                                      bool gleiche_auslassen, const Schreibstoerung& stoerung = {});
// The whole file (a native path), nothing when it cannot be read.
std::optional<std::string> Lies_Datei_ganz(const std::filesystem::path& pfad, const Schreibstoerung& stoerung = {});

}  // namespace kalmor
