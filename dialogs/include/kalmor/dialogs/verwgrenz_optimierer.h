// The boundary-file optimiser (Optimiere_Verwaltungsgrenzen without its
// window): rewrites a Verwaltungsgrenzendatei so that every boundary segment
// is drawn only once, into a new file beside it named with "_neu" appended.
//
// What it distinguishes: every line as a text of exactly 62 characters (cut
// or filled with blanks) whose first character gives its kind: "#" header of
// a closed area, "@" header of an open line, "0" chain start (inside a "#"
// group also a ring start), "2" chain start, "1" next point; every other
// line is dropped. A point is the 30-character text in columns 3 to 32,
// compared as text (blanks included).
//
// What it does: every ring of a closed area that does not end at its first
// point gets its closing segment; of every segment that occurs more than
// once, in either direction, only the first occurrence is kept, and the
// header of every group that lost a segment becomes an open-line header
// ("@ " in place of its first two characters). The output holds the headers
// (trimmed) in input order and chains of "2" and "1" lines (trailing blanks
// removed), CR LF. The old file is never changed; the new one is written to a
// temporary file and renamed when complete.
//
// Cost: one pass over the file and one over the segments; doubled segments are
// found through a hash of the unordered pair of point numbers, so the run is
// linear in the size of the file (no limit on the number of entries).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "kalmor/sicheres_schreiben.h"
#include "kalmor/text.h"

namespace kalmor {

struct Optimierungsergebnis {
    enum class Status {
        fertig,                  // the new file is complete
        Eingabe_nicht_lesbar,    // the boundary file could not be opened or read
        Ausgabe_nicht_schreibbar, // the new file could not be written; nothing was changed
        zu_gross                  // the file needs more memory than there is; nothing was changed
    };
    Status status = Status::fertig;
    std::size_t Kopfzeilen = 0;          // header entries
    std::size_t Segmente = 0;            // segment entries, closing segments included
    std::size_t Schliessende_Segmente = 0;
    std::size_t Verworfene_Segmente = 0; // later copies that were dropped
    std::size_t Geoeffnete_Gruppen = 0;  // headers that became "@ " headers
    std::size_t Ausgabezeilen = 0;
    // What the save of the new file says beside its outcome (schreibmeldungen.h):
    // with `fertig` what it could not keep or what came right after it
    // (Schreibvorbehalte), with `Ausgabe_nicht_schreibbar` why (Schreibfehlergrund);
    // each names a file it displaced and kept under a name of its own. Empty
    // when there is nothing to tell.
    Text Ausgabe_Hinweise;
};

// The name of the optimised copy: the path with "_neu" appended.
Text Optimierte_Grenzdatei(std::string_view Grenzdatei_Pfad);

// Reads Eingabepfad and writes Ausgabepfad (1252 paths). `Ereignisse`, when
// given, is called now and then during the run so that a window stays
// responsive; it must not change the files. `stoerung`: for tests, a step
// of the save of the new file made to fail (Schreibstoerung).
Optimierungsergebnis Optimiere_Verwaltungsgrenzdatei(std::string_view Eingabepfad, std::string_view Ausgabepfad,
                                                     const std::function<void()>& Ereignisse = {},
                                                     const Schreibstoerung& stoerung = {});

}  // namespace kalmor
