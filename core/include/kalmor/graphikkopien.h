// The life of the copies "_1" and "_2" of an open Graphikdatei and of the
// backups beside it: which copy is in use (Programmzustand::Kopie_in_Gebrauch,
// shown as Graphikdatei_Suffix) and what it must still be to be read; the
// name a copy or backup gets beside the file, and what a name found in the
// file's folder is to the program; the lock a program holds on the copy it
// uses; and the keeper, which decides what earlier runs left stays, moves or
// goes, and says what it did. Every writer, reader and scan of the copies
// takes its names and its rules from here.
//
// One rule for every name: a copy or backup beside the file (of any kind
// below) is moved or removed only where it is left (Ist_verlassen: the
// user's own with one name, untouched for ten minutes, and unlocked). A
// program holds a lock on the copy it uses from the write that makes it until
// the next write-back moves the lock on or the close drops it, so that no
// program's cleaning takes another's live copy, however long it is untouched;
// without locks only the age tells (sicheres_schreiben.h). What is not left
// stays for a later run.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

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

// ------------------------------------------------------- the copy in use

// The identity the copy in use must still have for its bytes to be this
// session's: the copy as this open last wrote it. Nothing for the file
// itself, which the readers read as it is now (the close asks before it
// writes over a change), and for a copy whose identity is not known.
std::optional<Dateikennung> Erwartete_Kennung(const Programmzustand& p);
// Locks the copy in use, just written, while its name still holds the file
// this open wrote there; the lock on the copy before is released. Where the
// file system has no locks nothing is held.
void Sperre_Kopie_in_Gebrauch(Programmzustand& p);

// ------------------------------------------------------------ the keeper

// What the keeper did with the copies and backups earlier runs left.
struct Aufbewahrung {
    // The file that holds the kept bytes now; empty when nothing was kept.
    Text sicherung;
    bool aus_kopie = false;       // the kept bytes are a copy's (a session's display data)
    bool neuere_ersetzt = false;  // a backup newer than the kept copy stood at that name and was replaced
    std::vector<Text> entfernt;   // the copies, and backups newer than the kept copy, removed
    bool gescheitert = false;     // the kept one could not be moved (errno `fehler`): nothing else was touched
    int fehler = 0;
};
// At the first write-back of an open: where a left copy lies beside the file
// (an earlier run was killed, or its close failed: it may hold the only
// display data of that run), the newest left copy becomes the file's one
// backup, and the other left copies and backups go. Nothing when no left
// copy lies there.
std::optional<Aufbewahrung> Bewahre_alte_Kopien(const Text& datei);
// The box's text of what the keeper did: the file that holds the kept copy's
// bytes now, and every file of a session's data that went.
Text Aufbewahrungsmeldung(const Aufbewahrung& a);
// After the close wrote the file: drops the copies this open wrote (unless
// `kopien_behalten`; each only while its name still holds what this open
// wrote there), removes what killed writes of the file and its copies left,
// and keeps one backup of the left ones. Left copies of other runs stay for
// the next open's write-back, which tells the user of them.
void Raeume_nach_dem_Schliessen(const Programmzustand& p, bool kopien_behalten, const Schreibstoerung& stoerung);

}  // namespace kalmor
