// The core's coordinate-library service answered by the real libdorvalix.so, bound by
// name at run time through the binder, for the tests that check the core against it.
#pragma once

#include "dorvalix_bibliothek.h"
#include "kalmor/coord_lib.h"

namespace kalmor {

class Echte_Bibliothek : public CoordLib {
public:
    bool verfuegbar() override { return bib_.verfuegbar(); }
    Text Ladefehler() override { return bib_.Ladefehlertext(); }
    int DEFSYSTEM(std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) override {
        return bib_.DEFSYSTEM(s, e, a, f);
    }
    int GKGGEG(std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l, std::int32_t m,
               std::int32_t& f) override {
        return bib_.GKGGEG(s, r, h, z, b, l, m, f);
    }
    int GEGGKO(std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h, std::int32_t m,
               std::int32_t& f) override {
        return bib_.GEGGKO(s, b, l, z, r, h, m, f);
    }

private:
    Dorvalix_Bibliothek bib_;
};

}  // namespace kalmor
