// The rights of a file whose content the program writes into another (the
// file saved anew, its copies, their temporary files, the session's backup, a
// kept file): taken from the file the session read, through its descriptor,
// and given at most to every file that holds its content, so that no other
// user reads through the program what the file hides.
#pragma once

#include <sys/stat.h>

#include <optional>

namespace kalmor {

// The rights a file gives others, which every file that holds its content
// takes at most (Gib_Rechte_von): its permission bits and its group; and
// which file gives them.
struct Dateirechte {
    mode_t modus = 0;  // the permission bits (st_mode & 07777)
    gid_t gruppe = 0;
    dev_t geraet = 0;
    ino_t inode = 0;
    // Where the file has an access ACL, the group and other bits (0060,
    // 0006) a file without one may give at most, so that no user gets more
    // than the ACL gives him: a named user who may not read it would read a
    // copy as "others", and its group entry may give less than the mask the
    // group bits show. 0066 (no bound) for a file without an ACL.
    mode_t acl_schranke = 0066;
    // Whether `st` is the file these rights are of.
    bool von(const struct stat& st) const noexcept { return st.st_dev == geraet && st.st_ino == inode; }
    bool operator==(const Dateirechte&) const = default;
};
Dateirechte Rechte_aus(const struct stat& st) noexcept;
// The rights of the file open as fd (fstat, and its access ACL): of the
// very file the descriptor was opened on, whatever stands at its name now.
// Where its ACL cannot be read, its group and others count for nothing.
std::optional<Dateirechte> Rechte_von(int fd);

// What the file handed to Gib_Rechte_von holds before.
enum class Rechte_bisher {
    // Nothing: a file the program created private (0600) for the content,
    // which takes the rights the rule gives.
    Neue,
    // Its own: a file of the user's that the program keeps (an earlier
    // run's copy), which never gains a right it did not have: it takes at
    // most its own rights and those of `quelle`.
    Eigene,
    // The owner, ACL and bits of the very file `quelle` is of, which it
    // replaces (the file saved anew over the file the session read).
    Der_Quelle,
};

// The one rule for every file that holds the content of a file whose rights
// are `quelle`: it gives others at most what that file gives them. The file
// open as fd gets that file's group where the user may give it, read and
// write for the user, and for group and others at most the read and write
// bits that file gives them (within its ACL's bound); where the group could
// not be given, no group bits, and bits for others only where that file's
// group has them too (no member of its group reads through the copy what the
// file denies them). A file of the user's own (Eigene) takes the same rule
// with its own rights as a second `quelle`. An access ACL (the folder's
// default ACL gives new files one) is taken off. A file with more bits than
// that (a left copy an earlier version wrote 0644 beside a 0600 file) is
// first made private, and so loses them before it takes the group. Where
// `quelle` is not known, the file is private (0600). A file that took the
// rights of the file itself (Der_Quelle) keeps them, ACL and all, while it
// has that file's group; where the group could not be kept, it is made a
// file of its own as above, whose group reads nothing.
void Gib_Rechte_von(int fd, const std::optional<Dateirechte>& quelle, Rechte_bisher bisher);

}  // namespace kalmor
