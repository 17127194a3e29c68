// What the writers of the program (the Graphikdatei and its copies, the
// settings file) tell the user about a save, in German and in one wording for
// all of them: the safe write (sicheres_schreiben.h) reports an outcome and
// an errno, and the sentences are made here.
#pragma once

#include <string>

#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

// Sentences, each ending with a full stop, for what a save that succeeded
// could not do, or what came right after it (another program's save that
// replaced it, gleich_ersetzt), about the target as "sie" (die Datei), after a
// sentence that names it; empty when there is nothing to tell: every writer
// tells them once with its own message.
std::string Schreibvorbehalte(const Schreibergebnis& e);
// Sentences for why a save left the target as it was, where the outcome or
// the errno says more than "cannot be written" (write protection, a full
// disk, a name too long); empty otherwise. They speak of the target as "sie"
// (die Datei), after a sentence that names it. Both end with the sentence of
// Aufbewahrungssatz where the save kept a file.
std::string Schreibfehlergrund(const Schreibergebnis& e);
// Sentences for why a read of a file failed with errno `fehler` (no right to
// read it, no descriptor free, an I/O error, no memory for it), about the
// file as "sie"; empty where the errno says nothing more than "cannot be read".
std::string Lesefehlergrund(int fehler);
// The sentence that names the file a save kept under a name of its own
// (Schreibergebnis::aufbewahrt): "Die Fassung, die dort vorher stand, wurde
// als <Pfad> aufbewahrt.", or, where the file kept is the newer one another
// program saved there meanwhile (aufbewahrt_neuere), a sentence that says so
// and that an older one stands at the name; empty where none was kept.
std::string Aufbewahrungssatz(const Schreibergebnis& e);

}  // namespace kalmor
