// Write-back of the Graphikdatei: the display data of the current part into
// the alternating copy "_1"/"_2" beside the file (Schreibe_Netzteildaten),
// and at the close the file itself from the copy in use, with title line 1,
// the vector scales and each part's plot settings (Schreibe_Datei_und_Schliesse).
//
// The user's file is never lost: every file is written through the safe
// write (sicheres_schreiben.h). The copy in use moves on only after the new
// copy is complete; the copies are deleted only after the file itself is in
// place. A failure is reported once in German through the message box and
// leaves the file and the copy in use as they were.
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
#include "kalmor/pruefsumme.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/sitzungsaenderung.h"
#include "kalmor/text.h"

namespace kalmor {

struct Core;
struct Plotblock;

// ------------------------------------------------------------- the writers
// Both act only while Datei_offen is 1 and return true when there was nothing
// to do or all of it succeeded.
bool Schreibe_Netzteildaten(Core& core);
bool Schreibe_Datei_und_Schliesse(Core& core);


bool Schreibe_Netzteildaten_mit(Core& core, const Schreibstoerung& stoerung);
bool Schreibe_Datei_und_Schliesse_mit(Core& core, const Schreibstoerung& stoerung);
// Where a part write-back fails and the part holds a change that the copy in
// use does not, the change is in no file: Netzteildaten_ungesichert is set
// with why (Netzteildaten_Fehler), and the step that would leave the part
// asks first (Darf_Netzteil_verlassen, sitzungsaenderung.h); the close
// writes it with the file. A part as the copy in use holds it loses nothing,
// and nothing is said.
// Where the close can keep a changed session's data nowhere (the file not
// written, no copy holding them, no backup of them written; or the copy in
// use not readable for a reason that may pass, such as no descriptor free),
// it leaves the file open (Datei_offen stays 1) with why in
// Sitzung_nicht_gesichert, and the step that closed asks
// (Darf_ohne_Sitzung_weiter). An unchanged session has nothing to keep: where
// the file cannot be written, or is no longer the file read, it closes
// without a word. What the close alone writes (title line 1, the vector
// scales, the plot settings) is in no copy: where the file is not written,
// a changed session of that kind goes into a backup of its own.

// After the load of the part shown failed at a part switch (Lesefehler), as
// the step that ends the open through the close begins: nothing of the
// part's tables is the session's (the part write-back leaves the copy as it
// is, the close writes the parts as the copy in use holds them), its plot
// settings are what its row held, and the read failure is taken as told.
// Where the close then keeps the session nowhere, the step asks
// (Darf_ohne_Sitzung_weiter, Schritt::Netzteil_ungelesen); Nein leaves the
// file open on the part, which a later switch may load again.
void Netzteil_nicht_geladen(Core& core);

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
// -99 or its scale lies beyond kGroesster_Wert. A plotter origin beyond it is
// written as the file gave it (or in its shortest text), with the orientation
// and sheets beside it. `originale` are the file's MAßSTABGRUNDRISS lines the
// block was read from: a value that its pattern would change keeps its text
// from there.
std::optional<Text> Schreibe_MassstabGrundriss(const Plotblock& block, std::span<const std::string_view> originale);
// The MaßstabVektoren line; `originale` are the file's MAßSTABVEKTOREN lines.
Text Schreibe_MassstabVektoren(const Je_Ergebnisart<double>& Vektormassstab,
                               std::span<const std::string_view> originale);

}  // namespace kalmor
