// The drawing target of the layers and the map view's binding of the layers to
// pic_brisko.
#include <algorithm>
#include <cmath>

#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/zeichenbereich.h"
#include "kalmor/mainwindow/zeichne.h"

namespace kalmor::hauptfenster {

namespace {
// Screen pixels of margin around the cull window: more than half the widest pen the
// settings offer, so a line just outside never leaves pixels inside.
constexpr double kRand_Pixel = 32;
// 1440 twips per inch at 96 pixels per inch give 15, so the margin of 32 pixels is 480 twips.
constexpr double kTwips_je_Pixel = 15;
} // namespace

// Takes the sizes from the settings unscaled; Welt turns the radii into world lengths where they
// are needed. As each screen target calls this again, a changed setting takes effect with the next
// layer drawn.
Ebenenmasse Ebenenmasse_Bildschirm(const Einstellungen& e)
{
    Ebenenmasse m;
    m.Signaturradius = e.punsigscr;
    m.Endpunktradius = e.Endpunktradius_scr;
    m.Querstrich = e.Stquerscr;
    m.Kreuz = e.Stkreuscr;
    m.Orientierungslaenge = e.lenoriscr;
    m.Fernzielschrift_pt = e.pubgrascr;
    m.Fernzielschrift_utf8 = Nach_Utf8(e.pubfon);
    return m;
}

// Compares bounding boxes, with the corners in any order. A slanted line can pass the test and
// still miss the window; that costs a needless draw but never loses a visible line.
bool Ebenenziel::Sichtbar(double R1, double H1, double R2, double H2) const
{
    const double rmin = std::min(R1, R2), rmax = std::max(R1, R2);
    const double hmin = std::min(H1, H2), hmax = std::max(H1, H2);
    // Written so that a non-finite coordinate counts as visible: the surface then
    // drops and counts it, as it does for every other caller.
    return !(rmax < Fenster.Rmin - Rand || rmin > Fenster.Rmax + Rand || hmax < Fenster.Hmin - Rand ||
             hmin > Fenster.Hmax + Rand);
}

void Ebenenziel::Setze_Stift(std::int32_t DrawStyle, std::int32_t DrawWidth, Farbe ForeColor)
{
    flaeche.DrawStyle(DrawStyle);
    flaeche.DrawWidth(DrawWidth);
    flaeche.ForeColor(Farbe_fuer(ForeColor));
}

// Reads the pen back from the surface, so the colour is the one already set there, after any
// mapping by Farbe_fuer.
kalmor::Stift Ebenenziel::Stift_jetzt() const
{
    return kalmor::Stift{flaeche.DrawStyle(), flaeche.DrawWidth(), flaeche.ForeColor()};
}

// Line and fill get the same colour, which makes a following Kreis a full disc. Endpunkt_Farbe
// goes to the surface without Farbe_fuer, so it has to be the final colour. DrawStyle is not
// touched: callers choose it themselves.
void Ebenenziel::Endpunktstift()
{
    flaeche.DrawWidth(Endpunkt_Strichstaerke);
    flaeche.ForeColor(Endpunkt_Farbe);
    flaeche.FillStyle(platform::vbFSSolid);
    flaeche.FillColor(Endpunkt_Farbe);
}

void Ebenenziel::Linie(double R1, double H1, double R2, double H2)
{
    if (!Sichtbar(R1, H1, R2, H2))
        return;
    Linie_immer(R1, H1, R2, H2);
}

// For callers that have already tested visibility for the whole figure, as Zeichne_Ellipse does.
void Ebenenziel::Linie_immer(double R1, double H1, double R2, double H2)
{
    // The origin is taken off in double before the cast. A float near 5,400,000 has steps of 0.5
    // m, so casting the full coordinate first would make lines jump; the small difference keeps
    // its detail.
    flaeche.Line(static_cast<float>(R1 - Ursprung_R), static_cast<float>(H1 - Ursprung_H),
                 static_cast<float>(R2 - Ursprung_R), static_cast<float>(H2 - Ursprung_H));
}

void Ebenenziel::Kreis(double R, double H, double r)
{
    if (!Sichtbar(R - r, H - r, R + r, H + r))
        return;
    flaeche.Circle(static_cast<float>(R - Ursprung_R), static_cast<float>(H - Ursprung_H), static_cast<float>(r));
}

// Leaves the end dot pen and fill on the surface. A caller that goes on drawing lines has to set
// its own pen again.
void Ebenenziel::Endpunkt(double R, double H)
{
    Endpunktstift();
    Kreis(R, H, static_cast<float>(Welt(masse.Endpunktradius)));
}

Ebenenziel Ebenenziel_Bildschirm(platform::Zeichenflaeche& flaeche, const Core& core,
                                 const Hauptfensterzustand& zustand)
{
    Ebenenziel z(flaeche);
    const Ansichtszustand& a = core.ansicht;
    z.Ursprung_R = a.Ausschnitt_Rmin;
    z.Ursprung_H = a.Ausschnitt_Hmin;
    // Has to be set before the margin is computed below, since Welt works with this factor.
    z.Welt_je_Einheit = a.Weltfaktor;
    z.masse = Ebenenmasse_Bildschirm(core.einstellungen);
    z.Fenster = Weltfenster{a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax};
    float groesster = z.masse.Endpunktradius;
    for (float r : z.masse.Signaturradius)
        groesster = std::max(groesster, r);
    // The margin is 480 twips for the pen plus the largest point radius. With a radius of 60 and a
    // factor of 0.01 that is 4.8 + 0.6 = 5.4 m on each side. The absolute values keep it positive
    // whatever the factor's sign.
    z.Rand = std::abs(z.Welt(kRand_Pixel * kTwips_je_Pixel)) + std::abs(z.Welt(groesster));
    z.Endpunkt_Strichstaerke = zustand.Endpunkt_Strichstaerke;
    z.Endpunkt_Farbe = zustand.Endpunkt_Farbe;
    return z;
}

// --- the map view ------------------------------------------------------------------------------

Bildschirmebenen::Bildschirmebenen(Core& core, Zeichenbereich& pic_brisko, const Hauptfensterzustand& zustand)
    : core_(core), pic_(pic_brisko), zustand_(zustand)
{
}

// Builds a new target for each layer, so origin, window, sizes and end dot pen follow the current
// view and a layer inherits no target fields from the one before. Pen and fill on the surface
// itself do carry over.
Ebenenziel Bildschirmebenen::Ziel() const { return Ebenenziel_Bildschirm(pic_, core_, zustand_); }

void Bildschirmebenen::Zeichne_Verwaltungsgrenzen()
{
    Ebenenziel z = Ziel();
    // The namespace is needed: inside the class the plain name finds the member function, which
    // hides the free one.
    hauptfenster::Zeichne_Verwaltungsgrenzen(core_, z, grenzen_);
}

void Bildschirmebenen::Zeichne_Nummerierungsbezirke()
{
    Ebenenziel z = Ziel();
    const Ansichtszustand& a = core_.ansicht;
    // The limits go in as both R values, then both H values, unlike Weltfenster, which takes the
    // two minima first.
    hauptfenster::Zeichne_Nummerierungsbezirke(core_, z, pic_.lbl_nubez, a.Ausschnitt_Rmin, a.Ausschnitt_Rmax,
                                               a.Ausschnitt_Hmin, a.Ausschnitt_Hmax);
}

void Bildschirmebenen::Zeichne_Lagebeobachtungen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Lagebeobachtungen(core_, z);
}

void Bildschirmebenen::Zeichne_Lagebeobachtungen_Test()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Lagebeobachtungen_Test(core_, z);
}

void Bildschirmebenen::Zeichne_Orientierungsrichtungen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Orientierungsrichtungen(core_, z);
}

void Bildschirmebenen::Zeichne_Beobachtungen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Beobachtungen(core_, z);
}

void Bildschirmebenen::Zeichne_Beobachtungen_Test()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Beobachtungen_Test(core_, z);
}

void Bildschirmebenen::Zeichne_Punktsignaturen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Punktsignaturen(core_, z);
}

void Bildschirmebenen::Zeichne_Vektoren(std::int16_t Ergebnisart)
{
    Ebenenziel z = Ziel();
    // Ergebnisart is passed on unchecked; the drawing function returns without drawing for values
    // outside 1 to 6.
    hauptfenster::Zeichne_Vektoren(core_, z, Ergebnisart);
}

void Bildschirmebenen::Zeichne_Restklaffungen_Test(std::int16_t Ergebnisart)
{
    Ebenenziel z = Ziel();
    // Kinds other than 2 and 5 draw nothing.
    hauptfenster::Zeichne_Restklaffungen_Test(core_, z, Ergebnisart);
}

void Bildschirmebenen::Zeichne_Fehlerellipsen(std::int16_t Ergebnisart)
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Fehlerellipsen(core_, z, Ergebnisart);
}

void Bildschirmebenen::Zeichne_Punktbezeichnungen()
{
    Ebenenziel z = Ziel();
    // The store is a member, so short captions survive from one redraw to the next and are rebuilt
    // only for rows whose name has changed or that are new.
    hauptfenster::Zeichne_Punktbezeichnungen(core_, z, pic_.lbl_pubez, &beschriftungen_);
}

} // namespace kalmor::hauptfenster
