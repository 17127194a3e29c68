// The safe write of one file: a temporary file of its own beside the target,
// created new and exclusive, written, synced, checked, given the old file's
// owner, permission bits, ACL and extended attributes, closed and renamed
// over the target, then the folder synced; and the cleaning of what killed
// writes left. Every writer of the program (the Graphikdatei, its copies, the
// settings file) saves through it.
//
// What a save reports is one outcome (Schreibausgang): either the new content
// is under the target's name (`Geschrieben`, or `Unveraendert` where it was
// there already), and the other fields say what the save could not do beside
// that; or the target holds what it held before, or what another program put
// there meanwhile (nothing of the new content is under its name), and the
// outcome says why. No save says more or less than that. The sentences the
// user reads are the writers' (schreibmeldungen.h).
//
// The limits of the file systems under it, and what the save does and
// reports at each (one place for all of them, so that a reader finds what a
// mount can and cannot give):
//
//  - No locks (NFS without a lock service, some CIFS and FUSE mounts): flock
//    answers ENOLCK, EOPNOTSUPP, ENOTSUP, ENOSYS or EINVAL. The save goes on
//    without the lock; nothing is reported. The leftover cleaning then cannot
//    tell a write in progress by its lock and goes by the age alone
//    (ten minutes untouched). Nor can an open without the lock of its file
//    (Dateisperre) tell whether another program has the file open: it writes
//    its copies under names of its own. And no program can hold the locks on
//    the copies it wrote (oeffnung.h), so the cleaning of every program
//    takes a copy or backup for an earlier session's once it is left by the
//    age alone (Ist_verlassen): another program's live copy untouched for ten
//    minutes cannot be told from one a killed run left.
//  - Locks that hold on one host only (NFS mounted with local locks,
//    "local_lock=all" or "nolock", some CIFS mounts): flock succeeds, and a
//    program on another host gets the same lock as well; nothing tells the
//    program so. Two programs on two hosts then each hold the file's lock:
//    neither is told that the other has the file open, and the cleaning of
//    each takes the other's copy or backup once untouched for ten minutes.
//    There, as without locks, the age alone protects a live copy.
//  - No rename exchange (renameat2 RENAME_EXCHANGE: EINVAL on NFS, CIFS, most
//    FUSE mounts and older file systems; ENOSYS on old kernels): the plain
//    rename replaces the target, and the file it replaced is gone from then
//    on. Nothing is reported for this alone. There the file replaced is not
//    looked at after the rename: no re-read of it (`erwartete_pruefsumme` is
//    not checked), no look before its removal, and a write into it by a
//    program that holds it open is lost without a word; a file another
//    program puts at the target meanwhile stays there.
//  - Folder sync: a folder that cannot be opened for it (rights -wx), and
//    fsync answering EINVAL, EROFS, ENOTSUP or EOPNOTSUPP (file systems that
//    do not sync folders) lose nothing: plain success. Any other failure
//    (EIO above all) leaves the rename perhaps not on the disk. Where the two
//    names were exchanged the target is exchanged back, and a new file where
//    there was none is renamed back: `Gescheitert`, `fehler` the errno, the
//    target as it was. Where the rename replaced the old file (no exchange),
//    the new content stays in place: `Geschrieben` with
//    `nicht_auf_dem_Datentraeger`, so that no writer says "unchanged" about a
//    changed file; a crash before the disk catches up may still
//    bring back the old file.
//  - No ACL or extended attributes (vfat, some FUSE and NFS mounts):
//    listing them answers ENOTSUP (or ENOSYS): there is nothing to copy, plain
//    success. The POSIX access ACL (system.posix_acl_access) and the user.*
//    attributes are copied to the temporary file before the rename, and
//    attributes of those kinds that the folder's default ACL gave the
//    temporary file but the old file did not have are taken off again. An
//    attribute the temporary file refuses (EPERM, ENOSPC, E2BIG, ENOTSUP), or
//    an old file whose attributes cannot be read: `attribute_verloren`.
//    Other namespaces (security.*, trusted.*, other system.*) belong to the
//    kernel's policy or to root and are not copied. Nor do temporary files
//    carry the mark of a write in progress there (kTemporaermarke, which no
//    save copies): the leftover cleaning cannot tell a killed write from a
//    file that came to a temporary name by a rename, and goes by the age
//    alone.
//  - Owner and group: only root (CAP_CHOWN) gives a file to another user, and
//    a user gives it only a group the user is in. Where either cannot be
//    kept (another user saving a group-shared file), the saved file belongs
//    to the saving user (and the group the folder gives new files):
//    `besitzer_geaendert`. Permission bits are always kept (where the file
//    system has them: otherwise it shows its own for every file), but for
//    the setuid and setgid bits: the kernel clears them when a user without
//    CAP_FSETID (anyone but root) writes the file, so a file saved by such a
//    user has lost them; no message says so. A save of content read from a
//    file (Schreibvorgaben::inhalt_von: the close's save of the Graphikdatei)
//    gives no group's members what the file's group had where that group
//    cannot be kept: no group bits, and its ACL goes (`rechte_enger`).
//  - Long names: a file name holds at most NAME_MAX bytes (255 on ext4, XFS,
//    Btrfs, tmpfs; pathconf gives the folder's own). The temporary name is
//    "<name>.kalmor.<12 characters>.tmp"; where that would not fit, the name
//    part is cut at a character boundary and followed by "~" and 8 hex digits
//    of a hash of the whole name, so any name the file system accepts saves,
//    and the leftover cleaning still knows the program's own names. (Of a
//    name that ends with an ending of the program's own, Eigene_Endung, the
//    hash leaves that ending out: the cleaning works the cut temporary names
//    of the own-named copies out from the file's name, which it knows.) The
//    names of the program's own beside a file (its copies and backups,
//    Eigener_Name) are cut the same way. A target name the file system
//    itself refuses: `fehler` ENAMETOOLONG.
//  - Sticky and shared folders (1777, 0777, group 0775): the temporary file is
//    created exclusive and never through a link (O_CREAT|O_EXCL|O_NOFOLLOW),
//    under a fresh random name, tried afresh when one is taken, so nothing
//    another user left at a name of the pattern is opened or written. A
//    symbolic link at the target's name is followed only where the kernel's
//    link protection (fs.protected_symlinks) would follow it: in a sticky
//    folder that others may write only a link of the user's or of the
//    folder's owner; and a link that leads nowhere has its target created
//    only when it is the user's own (with every link on the way). Another
//    link is not written through, nor replaced: `Fremd`. In a sticky folder
//    the kernel refuses (EPERM) to replace another user's entry; Darf_ersetzen
//    and the save see that before: `Schreibgeschuetzt` with `fehler` EPERM.
//    Every file the program creates beside a file whose content it holds
//    (its copies and their temporary files, the backup of a session, the
//    temporary file of any save over a file) is created 0600, whatever the
//    creation mask, and only then takes at most the bits and the group of
//    that file (Schreibvorgaben::inhalt_von, Gib_Rechte_von), as the
//    descriptor the open holds on the file it read shows them: a file
//    another user of the folder puts at its name since gives nothing (where
//    no descriptor is held, the file at the name gives its rights only while
//    it is the file read; otherwise the copies stay 0600). The file saved
//    anew at the close follows the same rule: only the very file read gives
//    it its owner, ACL and bits; saved over another file put at its name
//    since (a rename of another user, after the user's "Ja"), or where it was
//    removed, it is made like a copy, and where it gives less than the file
//    that stood there the close says so (`rechte_enger`). The backups and
//    kept files it moves there are such files already. No other user of the
//    folder reads through them what the file hides.
//  - What Linux cannot do by descriptor: remove or rename a file by its
//    descriptor (there is no funlinkat). The leftover cleaning, the keeper of
//    copies and backups and the removal of the copies at the close
//    (oeffnung.h) hold the opened folder: they remove and rename
//    relative to it, and compare device and inode right before
//    (Entferne_wenn_unveraendert). The save itself goes by path at every step (the look at
//    the target, the temporary file, the rename, the folder sync); it removes
//    only what it compared right before, and checks the file a rename
//    exchange took out (Schreibe_Datei_sicher). Between such a check and the
//    call another process that may write the folder can still swap the entry. In a sticky folder only the
//    entry's owner can, and the owner is this user; in a folder without the
//    sticky bit whoever can swap the entry could as well remove it himself.
//  - Disk full or quota (ENOSPC, EDQUOT), also reported only at the close by
//    network file systems, and a temporary file cut short by anything else:
//    the save is not done (`Gescheitert`, `fehler` the errno where one is known).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "kalmor/dateisperre.h"
#include "kalmor/dateizugriff.h"
#include "kalmor/eigene_namen.h"
#include "kalmor/pruefsumme.h"
#include "kalmor/rechte.h"
#include "kalmor/verwaiste_dateien.h"

namespace kalmor {

// What a caller asks of the target beyond the rules every write follows.
struct Schreibvorgaben {
    // A target that already holds the bytes is left alone (`Unveraendert`).
    bool gleiche_auslassen = false;
    // A name of the program's own beside the user's file (a copy, a backup):
    // never followed as a link, and an entry there that is not the user's
    // own regular file with one name is neither written through nor replaced
    // (`Fremd`).
    bool eigener_name = false;
    // The target must still be this file; otherwise nothing is written
    // (`Geaendert`).
    std::optional<Dateikennung> erwartet;
    // With `erwartet`: the checksum of the bytes that file holds. Another
    // program may rewrite it in place and set its modification time back
    // while the save writes; the file an exchange took out is read once and
    // must still hold them, otherwise the exchange is taken back (`Geaendert`).
    // (With or without it, every save that exchanged looks at the file taken
    // out once more right before removing it: written since, by a program
    // that holds it open, it goes back as well.)
    std::optional<Pruefsumme> erwartete_pruefsumme;
    // The name must be free; otherwise nothing is written (`Geaendert`).
    bool nur_neu = false;
    // Set where the target holds the content of another file (the target a
    // copy or backup of it, or that file itself saved anew): the target and
    // its temporary file are created private (0600, whatever the creation
    // mask) and then take the group of that file and at most its read and
    // write bits for group and others (Gib_Rechte_von), so that no other user
    // reads through them what that file hides. `rechte` are that file's
    // rights as the descriptor held on the file read shows them
    // (Offene_Graphikdatei::Rechte), never what a name shows now; nothing
    // where they are not known: the target stays private. Where the target
    // is that very file, the save keeps its owner, ACL, attributes and bits
    // as any save over a file does, and its group's bits only while it keeps
    // its group; another file at the target's name gives nothing, and what
    // it gave others that the new file does not is `rechte_enger`.
    struct Quelle {
        std::optional<Dateirechte> rechte;
    };
    std::optional<Quelle> inhalt_von;
};

// What became of a save.
enum class Schreibausgang {
    Geschrieben,        // the new content is under the target's name
    Unveraendert,       // the target already held these bytes: not rewritten
    Schreibgeschuetzt,  // the user may not write or replace the target: not touched (`fehler` says why)
    Geaendert,          // the target is not what the caller expected: not written
    Fremd,              // an entry not the user's own (at a name of the program's own, or a link the
                        // save does not follow) stands there: not written
    Gescheitert,        // a step failed: the target as it was
};

struct Schreibergebnis {
    Schreibausgang ausgang = Schreibausgang::Gescheitert;
    int fehler = 0;  // without the new content in place: the errno that says why, 0 when none is known
    // With `Geschrieben`, what the save could not do beside it: the folder
    // sync failed after the rename could not be taken back (the new content
    // is in place but may not be on the disk yet); the old owner or group,
    // or the old ACL or extended attributes, could not all be kept.
    bool nicht_auf_dem_Datentraeger = false;
    bool besitzer_geaendert = false;
    bool attribute_verloren = false;
    // With `Geschrieben` and `Schreibvorgaben::inhalt_von`: the new file lets
    // others do less than the file that stood at the target did (another
    // file put at its name since, with more bits, another owner or an ACL;
    // or the file's group, which could not be kept, had bits), since it takes
    // at most the rights of the file its content came from.
    bool rechte_enger = false;
    // With `rechte_enger`: the rights of the file the content came from were
    // not known, so the new file is private: no reason can be given.
    bool rechte_unbekannt = false;
    std::optional<Dateikennung> kennung;  // the target after a save
    // Where another program put a file of its own at the target while the
    // save exchanged the names and took them back (`Geaendert`: that file
    // stays at the target, the newest), the file that stood there before the
    // save, kept under a fresh name of the program's own beside it
    // ("<target>.kalmor-<unique part>.vorher") that no cleaning takes; empty
    // when none was kept. The writers name it in their message.
    std::filesystem::path aufbewahrt;
    // The file kept (`aufbewahrt`) is not the one that stood there before
    // the save but the newer one another program saved at the target
    // meanwhile: its put-back failed, or a further program's save came
    // between, and an older file stands at the name.
    bool aufbewahrt_neuere = false;
    // With `Geschrieben`: another program's save replaced the new content at
    // the target right after this save put it there (a later save wins); the
    // bytes of this save are under the name no more.
    bool gleich_ersetzt = false;
    // With `Geschrieben`: another program removed the target right after
    // this save put it there; nothing stands at the name.
    bool gleich_entfernt = false;
    // With `Geschrieben`: the look at the target right after failed (an I/O
    // error): whether the bytes of this save are still there is not known.
    bool danach_ungeprueft = false;

    // The bytes of this save may be under the target's name no more:
    // replaced or removed right after, or not to be looked at.
    bool gleich_weg() const noexcept { return gleich_ersetzt || gleich_entfernt || danach_ungeprueft; }

    // The new content is under the target's name.
    bool gut() const noexcept {
        return ausgang == Schreibausgang::Geschrieben || ausgang == Schreibausgang::Unveraendert;
    }
};
// Whether Schreibe_Datei_sicher may replace the target (a native path, links
// followed as the save follows them): a regular file or none, which the user
// may write, in a folder the user may write, and in a sticky folder the
// user's own or in a folder of the user's.
bool Darf_ersetzen(const std::filesystem::path& ziel);
// Writes the bytes to the target (a native path) through a temporary file of
// its own in the target's folder (created new and exclusive, never through a
// link, locked where the file system has locks), synced, closed and renamed,
// then the folder synced; every one of these steps is checked, and a failure
// leaves the target as it was and no temporary file behind. A symbolic link
// is followed to the file it names (in shared folders only as above); the
// target's permission bits, ACL and
// extended attributes and, where the user may give them, owner and group are
// kept. A target the user may not write, or whose folder the user may not
// write, is not touched. Every save, also one that finds the bytes already
// there, removes the leftovers of killed writes of the target (Entferne_Reste).
//
// What the caller asks with `vorgaben` is checked before the write and again
// at the rename: a target expected new is put in place only where the name is
// still free (a rename that never replaces), and where the file system can
// exchange two names the file taken out must be the one checked before,
// otherwise the exchange is taken back. Without exchange, a file put at the
// name between the check and the rename is replaced; Linux offers no way to
// close that window there. Where the names were exchanged, the file taken out
// is removed only after a last look finds it unwritten since (with
// `erwartete_pruefsumme`, its bytes unchanged: a moved time, a new link or
// attribute alone lose nothing); and where the exchange is to be taken back
// after another program put a file at the target, that file stays there
// without passing through a temporary name, and the one it displaced is kept
// (`aufbewahrt`); where a file put there between that look and the exchange
// back cannot be put back, or a further program's save comes between, the
// newest is kept and said to be (`aufbewahrt_neuere`). A save that another
// program's replaced right after is `Geschrieben` with `gleich_ersetzt`, one
// that another program removed right after with `gleich_entfernt`. Without
// the exchange, a new file is taken back only while the target still holds
// it: another program's save put there meanwhile stays where it is. The
// steps and what stands under each name after each are written down beside
// the code (Austausch, core/file/src/austausch.h).
Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel, std::string_view bytes,
                                      const Schreibstoerung& stoerung = {}, const Schreibvorgaben& vorgaben = {});

}  // namespace kalmor
