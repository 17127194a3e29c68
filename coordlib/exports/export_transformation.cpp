// Exports of the 2D and 3D transformations by least squares.
//
// The two transformation states are the library's declared process-wide state; each
// owns its own least-squares kernel, so they and the trend fits may be interleaved.
#include "dorvalix.h"

#include "transformation_2d.h"
#include "transformation_3d.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

using dorvalix::Parametervorgabe;
using dorvalix::Transformation_2D;
using dorvalix::Transformation_3D;

// Fehlercode of a call with a missing (null) argument; the state is not touched.
constexpr int32_t Argument_fehlt = 12;

Transformation_2D& TR2()
{
    // Constructed at the first call and kept until the process ends. The exports take no handle,
    // so what one TR2 call leaves for the next can only travel through this object, and the
    // process has one 2D transformation at a time. The language guards just the construction; no
    // lock is taken here around later calls.
    static Transformation_2D zustand;
    return zustand;
}

Transformation_3D& TR3()
{
    // A separate object from the one in TR2(), so starting a 3D transformation leaves a 2D one in
    // progress as it is.
    static Transformation_3D zustand;
    return zustand;
}

bool alle(std::initializer_list<const void*> zeiger)
{
    // Looks at the pointers alone; the exports rely on it before they read any scalar argument or
    // write any output.
    return std::ranges::none_of(zeiger, [](const void* p) { return p == nullptr; });
}

// Writes what TR2LOE or TR3LOE solved into the caller's arrays; a field the solution
// left empty leaves the caller's value as it was.
template <class Loesung>
void Loesung_ausgeben(const Loesung& e, int32_t* Arten, double* Zuschlaege, double* Werte,
                      double* Standardabweichungen, double* pvv, double* sigma0, int32_t* Redundanz,
                      int32_t* Singulaerer_Parameter)
{
    // Tests whether a value is present, not whether it is nonzero, so a redundancy of 0 is written
    // too. It does not depend on Parameter_geschrieben and can reach the caller without a set of
    // parameters.
    if (e.Redundanz)
        *Redundanz = *e.Redundanz;
    if (e.Singulaerer_Parameter)
        *Singulaerer_Parameter = *e.Singulaerer_Parameter;
    // These six outputs are written together or not at all, so the caller does not get new values
    // beside old standard deviations.
    if (e.Parameter_geschrieben) {
        // Each copy takes the full length of the solution's array. The caller passes no lengths,
        // so its four arrays must be at least that long.
        std::ranges::copy(e.Arten, Arten);
        std::ranges::copy(e.Zuschlaege, Zuschlaege);
        std::ranges::copy(e.Werte, Werte);
        std::ranges::copy(e.Standardabweichungen, Standardabweichungen);
        *pvv = e.pvv;
        *sigma0 = e.sigma0;
    }
}

// Copies the caller's parameter list; a count of 0 or less is an empty list.
bool Liste_kopieren(const int32_t* NC, const int32_t* Nummern, const int32_t* Arten, const double* Werte,
                    std::vector<Parametervorgabe>& Liste)
{
    // A missing count is an error, unlike a count of 0.
    if (NC == nullptr)
        return false;
    if (*NC <= 0)
        return true;
    // Reached only with at least one entry, so a caller without a list may pass null for all three
    // arrays.
    if (!alle({Nummern, Arten, Werte}))
        return false;
    // A list too long for memory is refused rather than let an exception leave the library.
    try {
        // All memory is taken here inside the try; the push_back calls below stay within this
        // capacity and need no further allocation.
        Liste.reserve(static_cast<std::size_t>(*NC));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The arrays run in parallel: index k of each makes up one entry. Numbers and kinds are passed
    // on unchecked, in the caller's order.
    for (int32_t k = 0; k < *NC; ++k)
        Liste.push_back({Nummern[k], Arten[k], Werte[k]});
    return true;
}

// Reads through the pointers at once, so they must have passed alle() before. The values are
// copies, which lets an output share storage with an input.
std::array<double, 3> Tripel(const double* X, const double* Y, const double* Z)
{
    return {*X, *Y, *Z};
}

} // namespace

extern "C" void TR2INI(const int32_t* Typ, const int32_t* NC, const int32_t* Parameternummern,
                       const int32_t* Arten, const double* Werte, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    std::vector<Parametervorgabe> Liste;
    // The || skips the list when Typ is missing. A null argument and a list too long for memory
    // both end in code 12, before TR2() is called, so an earlier transformation stays as it was.
    if (Typ == nullptr || !Liste_kopieren(NC, Parameternummern, Arten, Werte, Liste)) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    *Fehlercode = TR2().TR2INI(*Typ, Liste);
}

extern "C" void TR2AVA(const double* XS, const double* YS, const double* XT, const double* YT,
                       const double* PX, const double* PY, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    // The call carries one pair of points, so a caller loops over its points and receives a
    // separate code for each.
    if (!alle({XS, YS, XT, YT, PX, PY})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    *Fehlercode = TR2().TR2AVA(*XS, *YS, *XT, *YT, *PX, *PY);
}

extern "C" void TR2LOE(int32_t* Arten, double* Zuschlaege, double* Werte, double* Standardabweichungen,
                       double* Umkehrparameter, double* pvv, double* sigma0, int32_t* Redundanz,
                       int32_t* Fehlercode, int32_t* Singulaerer_Parameter)
{
    if (Fehlercode == nullptr)
        return;
    // Every output pointer is required, even for fields that the solution may leave empty, because
    // which ones get filled is known only after the call.
    if (!alle({Arten, Zuschlaege, Werte, Standardabweichungen, Umkehrparameter, pvv, sigma0, Redundanz,
               Singulaerer_Parameter})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    const dorvalix::TR2_Loesung e = TR2().TR2LOE();
    Loesung_ausgeben(e, Arten, Zuschlaege, Werte, Standardabweichungen, pvv, sigma0, Redundanz,
                     Singulaerer_Parameter);
    // Handled apart from Loesung_ausgeben because the 3D export has no such output; an empty field
    // leaves the caller's array alone.
    if (e.Umkehrparameter)
        std::ranges::copy(*e.Umkehrparameter, Umkehrparameter);
    *Fehlercode = e.Fehlercode;
}

extern "C" void TR2UMP(const int32_t* Modus, const double* X, const double* Y, double* XT, double* YT,
                       int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({Modus, X, Y, XT, YT})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    // The core writes into locals, so XT and YT may be the same variables as X and Y and a point
    // can be transformed in place.
    double xt = 0.0, yt = 0.0;
    const int32_t f = TR2().TR2UMP(*Modus, *X, *Y, xt, yt);
    // Any code other than 0 leaves the caller's target coordinates unchanged.
    if (f == 0) {
        *XT = xt;
        *YT = yt;
    }
    *Fehlercode = f;
}

extern "C" void TR2EDU(const double* X, const double* Y, double* DX, double* DY, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({X, Y, DX, DY})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    double dx = 0.0, dy = 0.0;
    const int32_t f = TR2().TR2EDU(*X, *Y, dx, dy);
    // As in TR2UMP, just code 0 delivers; after any other code DX and DY still hold their earlier
    // values and must not be taken for a result.
    if (f == 0) {
        *DX = dx;
        *DY = dy;
    }
    *Fehlercode = f;
}

extern "C" void TR2ANA(const double* XS, const double* YS, const double* XT, const double* YT, const double* PX,
                       const double* PY, double* vX, double* vY, double* rX, double* rY, double* NVX,
                       double* NVY, double* GFX, double* GFY, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({XS, YS, XT, YT, PX, PY, vX, vY, rX, rY, NVX, NVY, GFX, GFY})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    dorvalix::TR2_Analyse a;
    const int32_t f = TR2().TR2ANA(*XS, *YS, *XT, *YT, *PX, *PY, a);
    // Code 16 delivers the eight values just as 0 does and is still reported, so a caller should
    // not discard the results on every nonzero code. All other codes leave the outputs untouched.
    if (f == 0 || f == 16) {
        *vX = a.vX;
        *vY = a.vY;
        *rX = a.rX;
        *rY = a.rY;
        *NVX = a.NVX;
        *NVY = a.NVY;
        *GFX = a.GFX;
        *GFY = a.GFY;
    }
    *Fehlercode = f;
}

extern "C" void TRFUMP(const int32_t* Modus, const double* Parameter, const double* X, const double* Y,
                       double* XT, double* YT, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({Modus, Parameter, X, Y, XT, YT})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    std::array<double, 6> p{};
    // Reads exactly 6 doubles whatever the mode, so Parameter must hold that many. The parameters
    // come from the caller and TR2() is not used, which means this call needs no TR2INI before it
    // and changes no transformation in progress.
    std::copy_n(Parameter, p.size(), p.begin());
    double xt = 0.0, yt = 0.0;
    const int32_t f = dorvalix::TRFUMP(*Modus, p, *X, *Y, xt, yt);
    if (f == 0) {
        *XT = xt;
        *YT = yt;
    }
    *Fehlercode = f;
}

extern "C" void TR3INI(const int32_t* Typ, const int32_t* NC, const int32_t* Parameternummern,
                       const int32_t* Arten, const double* Werte, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    std::vector<Parametervorgabe> Liste;
    // Same rules as in TR2INI: an empty list is accepted, and a refusal with 12 comes before TR3()
    // is touched.
    if (Typ == nullptr || !Liste_kopieren(NC, Parameternummern, Arten, Werte, Liste)) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    *Fehlercode = TR3().TR3INI(*Typ, Liste);
}

extern "C" void TR3AVA(const double* XS, const double* YS, const double* ZS, const double* XT, const double* YT,
                       const double* ZT, const double* PX, const double* PY, const double* PZ,
                       int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    // All nine scalars must be present before they are bundled, since Tripel reads through its
    // pointers without a test.
    if (!alle({XS, YS, ZS, XT, YT, ZT, PX, PY, PZ})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    *Fehlercode = TR3().TR3AVA(Tripel(XS, YS, ZS), Tripel(XT, YT, ZT), Tripel(PX, PY, PZ));
}

extern "C" void TR3LOE(int32_t* Arten, double* Zuschlaege, double* Werte, double* Standardabweichungen,
                       double* pvv, double* sigma0, int32_t* Redundanz, int32_t* Fehlercode,
                       int32_t* Singulaerer_Parameter)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({Arten, Zuschlaege, Werte, Standardabweichungen, pvv, sigma0, Redundanz,
               Singulaerer_Parameter})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    // The solution is returned as a value and copied out field by field, so this function alone
    // decides what reaches the caller's arrays.
    const dorvalix::TR3_Loesung e = TR3().TR3LOE();
    Loesung_ausgeben(e, Arten, Zuschlaege, Werte, Standardabweichungen, pvv, sigma0, Redundanz,
                     Singulaerer_Parameter);
    *Fehlercode = e.Fehlercode;
}

extern "C" void TR3UMP(const int32_t* Modus, const double* X, const double* Y, const double* Z, double* XT,
                       double* YT, double* ZT, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({Modus, X, Y, Z, XT, YT, ZT})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    // Index 0, 1, 2 stands for X, Y, Z. The zeros never reach the caller on a failure, because the
    // triple is copied out for code 0 alone.
    std::array<double, 3> t{};
    const int32_t f = TR3().TR3UMP(*Modus, Tripel(X, Y, Z), t);
    if (f == 0) {
        *XT = t[0];
        *YT = t[1];
        *ZT = t[2];
    }
    *Fehlercode = f;
}

extern "C" void TR3EDU(const double* X, const double* Y, const double* Z, double* DX, double* DY, double* DZ,
                       int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({X, Y, Z, DX, DY, DZ})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    std::array<double, 3> d{};
    // The point is copied by Tripel and the result goes to d, so DX, DY and DZ may share storage
    // with X, Y and Z.
    const int32_t f = TR3().TR3EDU(Tripel(X, Y, Z), d);
    if (f == 0) {
        *DX = d[0];
        *DY = d[1];
        *DZ = d[2];
    }
    *Fehlercode = f;
}

extern "C" void TR3ANA(const double* XS, const double* YS, const double* ZS, const double* XT, const double* YT,
                       const double* ZT, const double* PX, const double* PY, const double* PZ, double* vX,
                       double* vY, double* vZ, double* rX, double* rY, double* rZ, double* NVX, double* NVY,
                       double* NVZ, double* GFX, double* GFY, double* GFZ, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({XS, YS, ZS, XT, YT, ZT, PX, PY, PZ, vX, vY, vZ, rX, rY, rZ, NVX, NVY, NVZ, GFX, GFY, GFZ})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    dorvalix::TR3_Analyse a;
    const int32_t f = TR3().TR3ANA(Tripel(XS, YS, ZS), Tripel(XT, YT, ZT), Tripel(PX, PY, PZ), a);
    // Follows the rule of TR2ANA: 0 and 16 deliver all twelve values, any other code none. Each
    // group of three is spread from index 0, 1, 2 to X, Y, Z.
    if (f == 0 || f == 16) {
        *vX = a.v[0];
        *vY = a.v[1];
        *vZ = a.v[2];
        *rX = a.r[0];
        *rY = a.r[1];
        *rZ = a.r[2];
        *NVX = a.NV[0];
        *NVY = a.NV[1];
        *NVZ = a.NV[2];
        *GFX = a.GF[0];
        *GFY = a.GF[1];
        *GFZ = a.GF[2];
    }
    *Fehlercode = f;
}

extern "C" void TR3HOR(const double* X, const double* Y, const double* Z, const double* DX, const double* DY,
                       const double* DZ, double* E, double* N, double* U)
{
    // Without a Fehlercode in the signature a missing argument goes unreported, and E, N and U
    // keep their old values.
    if (!alle({X, Y, Z, DX, DY, DZ, E, N, U}))
        return;
    // Works from its arguments without TR3(), so it can be called at any time. The result is
    // complete before the first output is written.
    const std::array<double, 3> enu = dorvalix::TR3HOR(Tripel(X, Y, Z), Tripel(DX, DY, DZ));
    *E = enu[0];
    *N = enu[1];
    *U = enu[2];
}

extern "C" void TRRUMP(const int32_t* Modus, const double* Parameter, const double* X, const double* Y,
                       const double* Z, double* XT, double* YT, double* ZT, int32_t* Fehlercode)
{
    if (Fehlercode == nullptr)
        return;
    if (!alle({Modus, Parameter, X, Y, Z, XT, YT, ZT})) {
        *Fehlercode = Argument_fehlt;
        return;
    }
    std::array<double, 7> p{};
    // Reads exactly 7 doubles, one more than TRFUMP, so a parameter array sized for the 2D call is
    // too short here. TR3() is not used.
    std::copy_n(Parameter, p.size(), p.begin());
    std::array<double, 3> t{};
    const int32_t f = dorvalix::TRRUMP(*Modus, p, Tripel(X, Y, Z), t);
    if (f == 0) {
        *XT = t[0];
        *YT = t[1];
        *ZT = t[2];
    }
    *Fehlercode = f;
}
