// The program's own datum shift of geographic coordinates with one row of a
// Transformationsparametersatz (Transformiere_Geographisch).
//
// A row maps latitude B and longitude L (decimal degrees) of a source frame
// to the data's reference system: the latitude difference from 50 degrees
// scaled by 1 + mB / 3600, the longitude by 1 + mL / 3600, both rotated by Rot
// and shifted by dB and dL (arc seconds). The callers take the way back with
// all five words negated, an approximate inverse (no exact one exists in the
// system). Valid for the small parameters of datum shifts within Germany.
#pragma once

#include "kalmor/einstellungen.h"

namespace kalmor {

// Both inputs are read before an output is written, so B_neu and L_neu may be
// the variables of B and L.
void Transformiere_Geographisch(double dB, double mB, double dL, double mL, double Rot, double B, double L,
                                double& B_neu, double& L_neu);

// The same with a whole row; `zurueck` negates the five words.
void Transformiere_Geographisch(const Transformationsparameter& p, bool zurueck, double& B, double& L);

}  // namespace kalmor
