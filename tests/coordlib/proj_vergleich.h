// Test-only reference: PROJ's exact transverse Mercator (Poder/Engsager) and its
// geocentric conversion, set up with the library's own ellipsoid axes so that only
// the series of our kernel is compared, not the constants.
#ifndef KALMOR_TESTS_PROJ_VERGLEICH_H
#define KALMOR_TESTS_PROJ_VERGLEICH_H

#include <proj.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace proj_vergleich {

// Bessel and GRS 80 as the library stores them (b = a * (1 - f) with its factors).
inline const std::string Bessel = "+a=6377397.155 +b=6356078.962821751";
inline const std::string GRS80 = "+a=6378137.0 +b=6356752.314897855";

class Operation {
public:
    explicit Operation(const std::string& definition)
    {
        ctx_ = proj_context_create();
        pj_ = proj_create(ctx_, definition.c_str());
        if (!pj_)
            throw std::runtime_error("PROJ rejects " + definition);
    }
    ~Operation()
    {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Geographic degrees (and height) -> projected or geocentric coordinates.
    PJ_COORD vorwaerts(double Breite, double Laenge, double Hoehe = 0.0) const
    {
        return proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(Laenge), proj_torad(Breite), Hoehe, 0.0));
    }
    // Projected or geocentric -> latitude, longitude in degrees (xyz.x = lat, .y = lon, .z = h).
    PJ_COORD rueckwaerts(double a, double b, double c = 0.0) const
    {
        PJ_COORD r = proj_trans(pj_, PJ_INV, proj_coord(a, b, c, 0.0));
        return proj_coord(proj_todeg(r.lp.phi), proj_todeg(r.lp.lam), r.lpz.z, 0.0);
    }
    PJ* get() const { return pj_; }

private:
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

// Exact tmerc about a central meridian with the given central scale, no false easting.
inline std::string tmerc(const std::string& ellipsoid, double Mittelmeridian, double k0)
{
    std::ostringstream s;
    s.precision(17);
    s << "+proj=tmerc +algo=poder_engsager " << ellipsoid << " +lon_0=" << Mittelmeridian << " +k_0=" << k0
      << " +x_0=0 +y_0=0 +units=m +no_defs";
    return s.str();
}

inline std::string cart(const std::string& ellipsoid) { return "+proj=cart " + ellipsoid; }

} // namespace proj_vergleich

#endif
