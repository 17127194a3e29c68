// The rights of a file whose content the program writes into another (its
// copies, their temporary files, the session's backup, a kept file): taken
// from the file the session read, through its descriptor, and given at most
// to every file that holds its content, so that no other user reads through
// the program what the file hides.
#pragma once

#include <sys/stat.h>

#include <optional>

namespace kalmor {

// The rights a file gives others, which every file that holds its content
// takes at most (Gib_Rechte_von): its permission bits and its group.
struct Dateirechte {
    mode_t modus = 0;  // the permission bits (st_mode & 07777)
    gid_t gruppe = 0;
    bool operator==(const Dateirechte&) const = default;
};
Dateirechte Rechte_aus(const struct stat& st) noexcept;
// The rights of the file open as fd (fstat): of the very file the
// descriptor was opened on, whatever stands at its name now.
std::optional<Dateirechte> Rechte_von(int fd);

// Gives the file open as fd, which holds the content of a file whose rights
// are `quelle` (a file the program created private, 0600, or one of the
// user's it keeps), that file's group where the user may give it, read and
// write for the user, and for group and others at most the read and write
// bits that file gives them; where the group could not be given, no group
// bits, and bits for others only where that file's group has them too (no
// member of its group reads through the copy what the file denies them). An
// access ACL (the folder's default ACL gives new files one) is taken off. A
// file with more bits than that (a left copy an earlier version wrote 0644
// beside a 0600 file) is first made private, and so loses them before it
// takes the group. Where `quelle` is not known, the file is private (0600).
void Gib_Rechte_von(int fd, const std::optional<Dateirechte>& quelle);

}  // namespace kalmor
