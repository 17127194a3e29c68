// The paper target of the element layers.
#include "kalmor/plot/plotte_ebenen.h"

#include "plotte_ebenen_intern.h"

namespace kalmor::plot {

using namespace ebenen_intern;

// Builds the target the element layers print one sheet through, joining the printer surface with
// the sheet's lower-left corner as origin, the plan scale, the plot sizes from the settings and
// the sheet's clip window.
hauptfenster::Ebenenziel Ebenenziel_Blatt(const Papier& p)
{
    const Einstellungen& e = p.core.einstellungen;
    const Blattfenster& b = p.blatt();
    hauptfenster::Ebenenziel z(p.Printer);
    z.Ursprung_R = b.Blatt_Rmin;
    z.Ursprung_H = b.Blatt_Hmin;
    // World metres per paper millimetre: a factor of 0.001 gives 1 / 0.001 / 1000 = 1. A zero,
    // negative or non-finite factor yields 0 instead of a division.
    z.Welt_je_Einheit = Massstab_gueltig(p.core) ? 1.0 / p.core.netz.plotblock.Grundrissfaktor / 1000 : 0.0;
    z.masse.Signaturradius = e.punsigplo;
    z.masse.Endpunktradius = e.Endpunktradius_plo;
    z.masse.Querstrich = e.Stquerplo;
    z.masse.Kreuz = e.Stkreuplo;
    z.masse.Orientierungslaenge = e.lenoriplo;
    z.masse.Fernzielschrift_pt = p.zustand.Druckschrift_Punktbez;
    z.masse.Fernzielschrift_utf8 = Nach_Utf8(e.pubfon);
    // Stays in world coordinates, because Schneide and Kreis_sichtbar test against it before
    // Strich and Kreis subtract the origin.
    z.Fenster = hauptfenster::Weltfenster{b.Blatt_Rmin, b.Blatt_Hmin, b.Blatt_Rmax, b.Blatt_Hmax};
    z.Rand = 0;
    z.Endpunkt_Strichstaerke = 1;
    z.Endpunkt_Farbe = kSchwarz;
    return z;
}

} // namespace kalmor::plot
