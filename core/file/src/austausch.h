// The exchange protocol of a save: how the temporary file (Temporaerdatei)
// gets under the target's name, and how it is taken back where the save
// cannot stand, without losing what another program did meanwhile.
//
// A save over a file where the file system exchanges two names, step by step
// (Schreibe_Datei_sicher, Austausch). N is the file this save wrote, O the file it
// replaces as the look before the write found it. From the exchange on, a
// program that holds O open writes into O, no longer under the target's name,
// and another program may put a file F of its own at the target by a rename
// (N is gone then), and a fourth one a file G after F. What stands under each
// name after each step, and who may have changed it since the step before:
//
//  after step                 target  temporary name  changed since the step before
//  1 exchange (umbenennen)    N       O               O: by a program that holds it open
//  2 re-read (ersetzte)       N or F  O, held open    O: as after 1, seen here: it must be the file
//                                                     looked at, and with a checksum hold its bytes
//                                                     (its times and links may have moved: an
//                                                     attribute, a second link, a chmod), without
//                                                     one its size and modification time too; its
//                                                     status is taken through the descriptor held
//                                                     from here. The target: by another program's
//                                                     rename
//  3 folder sync              N or F  O               as after 2
//  4 look, then removal       N or F  -               the look compares O's status with that of 2
//    (behalte_neue)                                   right before O goes (where the status moved
//                                                     and a checksum is at hand, the bytes decide):
//                                                     a write into O since goes to 4' instead (where
//                                                     4' cannot be done, O is kept as in 5')
//  5 look at the target       N       -               the save is done: written (`Geschrieben`)
//                             or F    -               F came right after the save, as a later save
//                                                     may: written, and `gleich_ersetzt` says that
//                                                     N is under the name no more
//  4' look at the target      N       O               (where 2, 3 or the look of 4 failed) still N:
//    (zuruecknehmen)                                  on to 4'a
//                             F       O               F came after 1: no exchange back, so that F
//                                                     never passes through a temporary name (a run
//                                                     killed there would leave it to the cleaning);
//                                                     O moves to a name of the program's own that no
//                                                     cleaning takes (aufbewahrt): `Geaendert`
//  4'a exchange back          O       N, removed      the save is taken back
//                             or O    F               F came between the look of 4' and 4'a: on to 5'
//  5' second exchange         F       O, kept         F, the newest, back at the target; O moves to a
//    and its check                                    name of the program's own (aufbewahrt)
//                             O       F, kept         the second exchange failed: F is kept under a
//                                                     name of the program's own, which the result
//                                                     names as the newer file (aufbewahrt_neuere)
//                             F       G, kept         a fourth program's rename put G at the target
//                                                     between 4'a and 5' (O is gone with it): G, the
//                                                     newest, is kept and named alike
//
// What no look sees: a write into O of the same size within the same tick of
// the kernel's clock as the look of 2 (size and times stay as they were), and
// one between the look of 4 and the removal right after it; a rename between
// a look and the step right after it (4' and 4'a), which the check after the
// step finds.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "kalmor/dateizugriff.h"
#include "kalmor/pruefsumme.h"
#include "temporaerdatei.h"

namespace kalmor::intern {

class Austausch {
public:
    // The protocol of the save of `temp` (closed, its bytes complete) over
    // the target `ziel` (a native path), which holds a file (`ersetzt`) or is
    // expected free.
    Austausch(Temporaerdatei& temp, const std::filesystem::path& ziel, bool ersetzt, const Schreibstoerung& stoerung)
        : temp_(temp), ziel_(ziel), ersetzt_(ersetzt), stoerung_(stoerung) {}
    Austausch(const Austausch&) = delete;
    Austausch& operator=(const Austausch&) = delete;

    // Puts the file under the target's name. Where the file system can
    // exchange two names, the file it replaces waits under the temporary name
    // until the save is known to be on the disk (behalte_neue) or is taken
    // back (zuruecknehmen). A failure is recorded in the temporary file.
    bool umbenennen();
    // Puts the file under a name expected free, never replacing what stands
    // there meanwhile; false (errno EEXIST) when something does.
    bool umbenennen_neu();
    // After umbenennen over a target: false when the exchange took out
    // another entry than the file `erwartet` (put there after the check), or
    // that file rewritten in place meanwhile by another program. The file
    // taken out is held open from here to the end of the save, and its status
    // now is what the look before its removal compares (unveraendert). The
    // rename moved its change time, so a rewrite before it that set the
    // modification time back shows only in its bytes: with `pruefsumme`, the
    // file taken out is read once through that descriptor and must still hold
    // the bytes of that checksum, and they alone decide (a touch, an
    // attribute, a second link moved its times, and lost nothing).
    bool ersetzte(const struct stat& erwartet, const std::optional<Pruefsumme>& pruefsumme);
    // The look right before the file taken out goes: true while it holds
    // the size, modification and change time that ersetzte found (a write by
    // a program that holds it open moves them, also one that set the
    // modification time back), or, where they moved and ersetzte had a
    // checksum, while it still holds those bytes; true where nothing was
    // taken out.
    bool unveraendert() const;
    // The target as it was before umbenennen; false where the file system
    // could not keep the file it replaced (no exchange): the new file stays.
    // Then the check after it: where the temporary name holds another file
    // than this one, another program put it at the target meanwhile, and it
    // goes back there (von_aussen_ersetzt); what that leaves under the
    // temporary name moves to a name no cleaning takes (aufbewahrt).
    bool zuruecknehmen();
    // The replaced file (`ersetzt`, as it was before the save) that waited
    // under the temporary name goes; whatever else stands there now stays.
    // One written since ersetzte looked (where the exchange could not be
    // taken back) is kept under a name of its own.
    void behalte_neue(const struct stat& ersetzt);

    // Where ersetzte or unveraendert said false because a look at the file
    // taken out failed (an I/O error, no descriptor free): its errno; 0 where
    // they saw it.
    int blickfehler() const noexcept { return blickfehler_; }
    // Another program put a file at the target while the save was taken back.
    bool von_aussen_ersetzt() const noexcept { return schritt_ == Schritt::Von_aussen_ersetzt; }
    // Where the file that stood under the temporary name then was kept;
    // empty when none was.
    const std::filesystem::path& aufbewahrt() const noexcept { return aufbewahrt_.pfad; }
    // What was kept is a newer file than the one the save took out (5').
    bool aufbewahrt_neuere() const noexcept { return aufbewahrt_.neuere; }

private:
    // The step the save reached: what stands under the target's name and
    // under the temporary name (the table above).
    enum class Schritt {
        Angelegt,            // nothing renamed: the new file under the temporary name
        Umbenannt,           // the new file at the target by a plain rename (or at a free name): nothing taken out
        Getauscht,           // 1 to 3: the new file at the target, the file taken out under the temporary name
        Behalten,            // 4: the save stands; the file taken out went (or was kept, aufbewahrt)
        Zurueckgenommen,     // 4'a: the target as it was; the new file under the temporary name, or gone
        Von_aussen_ersetzt,  // 4', 5': another program's file at the target stays; what went aside is kept
    };
    // What the exchange took out (O) and what the look at it found.
    struct Herausgenommen {
        struct stat name {};    // the entry under the temporary name right after the exchange (lstat)
        Dateihandle datei;      // the file, held open from ersetzte on
        struct stat st {};      // its status as ersetzte found it
        std::optional<Pruefsumme> pruefsumme;  // of the bytes it must hold, where ersetzte had one
    };
    // Where a file the protocol set aside went.
    struct Aufbewahrt {
        std::filesystem::path pfad;
        bool neuere = false;  // a newer file than the one taken out (5')
    };

    // The file taken out, read from its start through the descriptor held,
    // still holds the bytes of the checksum ersetzte was given.
    bool Haelt_die_Bytes() const;
    // Moves what stands under the temporary name, unless it is the new
    // file, to a fresh name of the program's own beside the target,
    // "<target>.kalmor-<unique part>.vorher" (Bewahre_als_vorher).
    void behalte_unter_eigenem_Namen();

    Temporaerdatei& temp_;
    const std::filesystem::path& ziel_;
    const bool ersetzt_;
    const Schreibstoerung& stoerung_;
    Schritt schritt_ = Schritt::Angelegt;
    mutable int blickfehler_ = 0;
    Herausgenommen heraus_;
    Aufbewahrt aufbewahrt_;
};

}  // namespace kalmor::intern
