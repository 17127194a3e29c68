// frmMaßstab, "Maßstab": the scale window beside the map view. It shows the plan scale of
// the view as a bar of a power of ten metres and, for the position and height values the
// display switches select, the vector scale: a unit bar (1 m, 1 dm, 1 cm or 1 mm of result)
// and samples as long as the largest value of the file among Anschlusspunkte and Neupunkte,
// or a sample ellipse of the largest semi-axis. Everything is measured in twips; the content
// is laid out anew at every activation, and the window keeps its bottom edge in place.
#pragma once

#include "bildflaeche.h"
#include "kalmor/core.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "kalmor/mainwindow/frmbrisko.h"

namespace kalmor::hauptfenster {

// The plan scale bar in a picture of the given width (twips): the largest power of ten
// metres from 10^12 m down to 0.01 m whose bar is strictly shorter than the width.
struct Grundrissbalken {
    int e = 0;              // the power of ten, metres
    float Laenge = 0;       // twips
    QString Text;           // "1 km", "100 m", "0.1 m", ...
};
Grundrissbalken Bestimme_Grundrissbalken(double Weltfaktor, float Breite);

// The unit bar of a result scale: f is the length in twips of 1 cm of result.
struct Einheitsbalken {
    float u = 0;            // where the tick stands (twips)
    QString Text;           // "1 m", "1 dm", "1 cm", "1 mm"; empty when even 1 mm is too long
    bool Strich = false;    // a tick is drawn
};
Einheitsbalken Bestimme_Einheitsbalken(float f, float Breite);

// Left edge (twips from the picture's left edge) of a label of the given width centred on x,
// kept inside the picture; a label wider than the picture starts at its left edge.
float Labelposition(float x, float Labelbreite, float Bildbreite);

class frmMassstab : public forms::Form {
public:
    frmMassstab(forms::Formregister& reg, Core& core, Hauptfensterzustand& zustand);

    forms::Frame* fraGrundriss = nullptr;
    platform::Bildflaeche* picGrundriss = nullptr;
    forms::Label* lblEinheitGrundriss = nullptr;

    forms::Frame* fraLage = nullptr;
    platform::Bildflaeche* picVektorLage = nullptr;
    forms::Label* lblMaxAPLage = nullptr;
    forms::Label* lblMaxNPLage = nullptr;
    forms::Label* lblBeiAPLAge = nullptr;
    forms::Label* lblBeiNPLage = nullptr;
    forms::Label* lblEinheitLage = nullptr;

    forms::Frame* fraHoehe = nullptr;        // fraHöhe
    platform::Bildflaeche* picVektorHoehe = nullptr;
    forms::Label* lblMaxAPHoehe = nullptr;
    forms::Label* lblMaxNPHoehe = nullptr;
    forms::Label* lblBeiAPHoehe = nullptr;
    forms::Label* lblBeiNPHoehe = nullptr;
    forms::Label* lblEinheitHoehe = nullptr;

    forms::Frame* fraLfehl = nullptr;
    platform::Bildflaeche* picVektorElli = nullptr;
    forms::Label* lblMaxNPElli = nullptr;
    forms::Label* lblBeiNPElli = nullptr;
    forms::Label* lblEinheitElli = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void Fuelle_Massstabsfenster();
    void Zeichne_Massstab_Grundriss();
    void Zeichne_Massstab_Lage(int k);
    void Zeichne_Massstab_Hoehe(int h);
    void Zeichne_Massstab_Fehlerellipse(int k);

private:
    struct Vektorsatz {
        forms::Frame* fra;
        platform::Bildflaeche* pic;
        forms::Label* maxAP;
        forms::Label* maxNP;
        forms::Label* beiAP;
        forms::Label* beiNP;
        forms::Label* einheit;
    };
    void Zeichne_Vektorskala(const Vektorsatz& s, int k, bool hoehe);
    void Bereite_Bild_vor(platform::Bildflaeche* pic);
    void Setze_Label(forms::Label* l, const QString& text, platform::Bildflaeche* pic, float x);
    float Faktor(int k) const;
    int Aussenhoehe() const;

    Core& core_;
    Hauptfensterzustand& zustand_;
};

} // namespace kalmor::hauptfenster
