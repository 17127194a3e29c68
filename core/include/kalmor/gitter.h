// Numbering-district grid (map sheets or kilometre squares) built for the
// visible window or the sheet being plotted (Gittertabelle).
//
// The grid builders add the row struct and their state here.
#pragma once

#include <cstddef>

namespace kalmor {

struct Gittermodell {
    std::size_t Anzahl_Gitterlabels = 0;  // label controls lbl_nubez(1..) in use
};

}  // namespace kalmor
