// What tests and fuzz targets that stand in for the write-back without
// writing files need of the open: the copy in use set as the open's own write
// of a copy sets it.
#pragma once

#include <cstddef>

#include "kalmor/oeffnung.h"

namespace kalmor {

struct Offene_Graphikdatei_Testzugang {
    static void Setze_Kopie_in_Gebrauch(Offene_Graphikdatei& oeffnung, std::size_t kopie) {
        oeffnung.in_gebrauch_ = kopie;
    }
};

}  // namespace kalmor
