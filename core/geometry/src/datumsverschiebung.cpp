#include "kalmor/datumsverschiebung.h"

namespace kalmor {

namespace {
// Arc seconds per radian with 2 pi as the decimal 6.28318530717959: the
// stored parameter sets were fitted with this value.
constexpr double kRho = 1296000.0 / 6.28318530717959;
constexpr double kBreite_Mitte = 50.0;  // degrees: the latitude about which the set scales and rotates
}  // namespace

void Transformiere_Geographisch(double dB, double mB, double dL, double mL, double Rot, double B, double L,
                                double& B_neu, double& L_neu) {
    const double kB = 1 + mB / 3600;
    const double kL = 1 + mL / 3600;
    const double r = Rot / kRho;
    const double b = ((B - kBreite_Mitte) * kB + (dB / 3600 + kBreite_Mitte)) - (kL * L) * r;
    const double l = ((B - kBreite_Mitte) * kB) * r + dL / 3600 + kL * L;
    B_neu = b;
    L_neu = l;
}

void Transformiere_Geographisch(const Transformationsparameter& p, bool zurueck, double& B, double& L) {
    const double v = zurueck ? -1.0 : 1.0;
    Transformiere_Geographisch(v * p.dB, v * p.mB, v * p.dL, v * p.mL, v * p.Rot, B, L, B, L);
}

}  // namespace kalmor
