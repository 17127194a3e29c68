// The drawing layers of the map view, back to front, as Zeichne_Netz calls them under
// the display switches. The layers themselves join with their own issues; until then
// a layer draws nothing.
#pragma once

#include <cstdint>

namespace kalmor::hauptfenster {

class Kartenebenen {
public:
    virtual ~Kartenebenen() = default;
    virtual void Zeichne_Verwaltungsgrenzen() {}
    virtual void Zeichne_Nummerierungsbezirke() {}
    virtual void Zeichne_Lagebeobachtungen() {}
    virtual void Zeichne_Lagebeobachtungen_Test() {}
    virtual void Zeichne_Orientierungsrichtungen() {}
    virtual void Zeichne_Beobachtungen() {}
    virtual void Zeichne_Beobachtungen_Test() {}
    virtual void Zeichne_Punktsignaturen() {}
    virtual void Zeichne_Vektoren(std::int16_t Ergebnisart) {}
    virtual void Zeichne_Restklaffungen_Test(std::int16_t Ergebnisart) {}
    virtual void Zeichne_Fehlerellipsen(std::int16_t Ergebnisart) {}
    virtual void Zeichne_Punktbezeichnungen() {}
};

} // namespace kalmor::hauptfenster
