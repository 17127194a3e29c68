// The plot-view driver Zeige_Netz, the plot target of the layers and the text boxes
// that stand for printed texts.
#include <algorithm>
#include <cmath>

#include "kalmor/drucker.h"
#include "kalmor/legendentexte.h"
#include "kalmor/mainwindow/dienste.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/mainwindow/zeichenbereich.h"
#include "kalmor/plot/anzeige.h"
#include "kalmor/plotmassstab.h"

namespace kalmor::plot {

namespace {
// Screen pixels of margin around the cull window: more than half the widest pen.
constexpr double kRand_Pixel = 32;
// The printed height of "1234" is taken as 1.68 character heights.
constexpr double kSchrifthoehe_je_Zeichenhoehe = 1.68;
} // namespace

// The argument is ignored. It is there so the function fits the conversion pointer that
// Ebenenziel_Plotansicht installs for each Farbmodus other than 2.
Farbe Schwarz(Farbe) { return kalmor::RGB(0, 0, 0); }

// Sizes are copied as paper millimetres and not scaled here; the target converts them with its
// Welt_je_Einheit.
hauptfenster::Ebenenmasse Ebenenmasse_Plot(const Einstellungen& e)
{
    hauptfenster::Ebenenmasse m;
    m.Signaturradius = e.punsigplo;
    m.Endpunktradius = e.Endpunktradius_plo;
    m.Querstrich = e.Stquerplo;
    m.Kreuz = e.Stkreuplo;
    m.Orientierungslaenge = e.lenoriplo;
    // Only the cull reach of a direction uses these in the plot: the name is framed.
    m.Fernzielschrift_pt = e.pubsizplo;
    m.Fernzielschrift_utf8 = Nach_Utf8(e.pubfon);
    return m;
}

Ebenenziel Ebenenziel_Plotansicht(platform::Zeichenflaeche& flaeche, const Core& core,
                                  std::int32_t Endpunkt_Strichstaerke, Farbe Endpunkt_Farbe,
                                  Farbe (*Farbumsetzung_monochrom)(Farbe))
{
    Ebenenziel z(flaeche);
    const Ansichtszustand& a = core.ansicht;
    z.Ursprung_R = a.Ausschnitt_Rmin;
    z.Ursprung_H = a.Ausschnitt_Hmin;
    // Welt_je_Einheit below is world metres per paper millimetre: at 1:1000 G is 0.001, and 1 /
    // 0.001 / 1000 gives 1 m. Testing 1 / G as well catches a G so tiny that its reciprocal
    // overflows.
    const double G = core.netz.plotblock.Grundrissfaktor;
    // Without a plan scale nothing has a paper size: every mark shrinks to nothing
    // instead of becoming infinite.
    z.Welt_je_Einheit = G > 0 && std::isfinite(1 / G) ? 1 / G / 1000 : 0;
    z.masse = Ebenenmasse_Plot(core.einstellungen);
    z.Fenster = hauptfenster::Weltfenster{a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax};
    // Needs the sizes and the scale set above. The largest radius decides how far outside the
    // window a mark's centre may lie while the mark still reaches into it.
    float groesster = z.masse.Endpunktradius;
    for (float r : z.masse.Signaturradius)
        groesster = std::max(groesster, r);
    // The first part follows the screen zoom, the second the plan scale: at 1:1000 a largest
    // radius of 2 mm adds 2 m. The absolute values keep the margin from going negative whatever
    // the sign of the factors.
    z.Rand = std::abs(kRand_Pixel * 15 * a.Weltfaktor) + std::abs(z.Welt(groesster));
    z.Endpunkt_Strichstaerke = Endpunkt_Strichstaerke;
    z.Endpunkt_Farbe = Endpunkt_Farbe;
    if (core.druckerzustand.Farbmodus != 2)
        z.Farbumsetzung = Farbumsetzung_monochrom;
    return z;
}

// --- text boxes -------------------------------------------------------------------------------

void Bereite_Messlabel_vor(forms::Labelfeld& messfeld, const Text& schrift, double groesse, bool fett, bool kursiv,
                           bool unterstrichen)
{
    // Element 0 is the measuring label that Miss_Textbox reads when there is no printer, so the
    // font has to be set here before texts are measured. Autosize makes its width and height
    // follow the caption, and without a border only the text counts.
    forms::Labelelement l = messfeld(0);
    l.setAutoSize(true);
    l.setFont(hauptfenster::Anzeige(schrift), groesse, fett, kursiv, unterstrichen);
    l.setBorderStyle(0);
    l.Move(10, 10);
}

// Returns the text's size in world metres. With a printer the size comes from the printer's
// current font, so the caller selects that font first, and h_mm is not used. Without one, h_mm
// gives the height and the measuring label only the proportions.
Textbox Miss_Textbox(const Core& core, forms::Labelfeld& messfeld, const Text& text, float h_mm, Farbe farbe)
{
    Textbox box;
    const double G = core.netz.plotblock.Grundrissfaktor;
    // Written as a negation so that a NaN scale also ends here, with the box left as constructed.
    if (!(G > 0))
        return box;
    box.farbe = farbe;
    if (core.druckerzustand.Drucker_vorhanden) {
        PrinterService& d = core.dienste.drucker;
        // Millimetres on paper to world metres; a measurement the printer cannot deliver counts as
        // 0.
        box.w = d.textWidthMm(text).value_or(0) / 1000 / G;
        box.h = d.textHeightMm(text).value_or(0) / 1000 / G;
        if (core.druckerzustand.Farbmodus != 2)
            box.farbe = kalmor::RGB(0, 0, 0);
    } else {
        box.h = h_mm * kSchrifthoehe_je_Zeichenhoehe / 1000 / G;
        forms::Labelelement l = messfeld(0);
        l.setCaption(hauptfenster::Anzeige(text));
        const double hl = l.Height();
        // Only the ratio of the label's sides is used, so its own unit cancels out. For h_mm 2.5
        // at 1:1000 the box is 4.2 m high; a label 60 wide and 20 high then gives a width of 12.6
        // m.
        box.w = hl > 0 ? l.Width() * box.h / hl : 0;
    }
    // One side that overflowed clears both, so no label is ever given an infinite size.
    if (!std::isfinite(box.w) || !std::isfinite(box.h))
        box.w = box.h = 0;
    return box;
}

// Turns a label into a filled box. Text and background share one colour, so a caption left in the
// label cannot be read. Position and visibility are left to the caller.
void Setze_Labelbox(forms::Labelelement l, const Textbox& box)
{
    l.setBorderStyle(0);
    l.setBackStyle(1);
    l.setBackColor(box.farbe);
    l.setForeColor(box.farbe);
    // Has to precede the sizes, otherwise the label would fit itself to its caption again.
    l.setAutoSize(false);
    l.setHeight(box.h);
    l.setWidth(box.w);
}

// --- the plot view on the main window ------------------------------------------------------------

Plotansicht::Plotansicht(Core& core, hauptfenster::Zeichenbereich& pic_brisko,
                         const hauptfenster::Hauptfensterzustand& zustand, Plotfenster fenster)
    : core_(core), pic_(pic_brisko), zustand_(zustand), fenster_(std::move(fenster))
{
}

// Built anew for each layer, so every layer sees the current window, plan scale and colour mode.
Ebenenziel Plotansicht::Ziel(Farbe (*monochrom)(Farbe)) const
{
    return Ebenenziel_Plotansicht(pic_, core_, zustand_.Endpunkt_Strichstaerke, zustand_.Endpunkt_Farbe, monochrom);
}

void Plotansicht::Zeige_Netz()
{
    platform::Sanduhr sanduhr(pic_);
    // Labels that the label layer does not place stay hidden: they can be neither seen
    // nor dragged in the plot view.
    for (int i = 1; i <= pic_.lbl_pubez.UBound(); ++i) {
        // The label field may have gaps; elements that are not loaded must not be touched.
        if (!pic_.lbl_pubez.Geladen(i))
            continue;
        pic_.lbl_pubez(i).setVisible(false);
        pic_.lbl_pubez(i).setEnabled(false);
    }
    pic_.Picture_leeren();

    // Each hook in fenster_ is optional. Without this one and the content text hook the core's own
    // functions step in; without the menu and caption hooks those steps are skipped.
    if (fenster_.Pruefe_Drucker)
        fenster_.Pruefe_Drucker();
    else
        kalmor::Pruefe_Drucker(core_);
    Bestimme_Blattgroesse(core_);

    const std::size_t anzahl_teile = core_.netz.Anzahl_Netzteile();
    if (fenster_.Setze_Plotmenue) {
        const bool drucker = core_.druckerzustand.Drucker_vorhanden;
        // The first entry needs only a printer, the second also at least one network part.
        fenster_.Setze_Plotmenue(drucker, drucker && anzahl_teile > 0);
    }
    pic_.AutoRedraw(true);
    core_.ansicht.Anzeigemodus = 1;

    // Network parts count from 1. An index of 0 or beyond the last part gives an empty name, so
    // the title then shows empty brackets.
    const std::size_t aktuell = core_.netz.Aktuelles_Netzteil;
    Text titel;
    if (anzahl_teile > 0)
        titel = zustand_.Fenstertitel + " (" +
                (aktuell >= 1 && aktuell <= anzahl_teile ? core_.netz.netzteile[aktuell].Netzteil_Name : Text()) +
                "): ";
    else
        titel = zustand_.Fenstertitel + ": ";
    titel += fenster_.Bilde_Inhaltstext ? fenster_.Bilde_Inhaltstext(0) : Bilde_Inhaltstext(core_, 0);
    titel += " (Plott)";
    if (fenster_.Setze_Caption)
        fenster_.Setze_Caption(titel);

    // From here the order is the stacking order: what is drawn later covers what was drawn before.
    const Objektauswahl& o = core_.teil.objektauswahl;
    if (o.Verwaltungsgrenzen_Ebene != 0)
        Zeige_Verwaltungsgrenzen();
    Zeige_Nummerierungsbezirke();
    // Orientation directions belong to kind 1 alone; kinds 2 and 3 share one layer, and other
    // values draw no observations.
    if (o.Beobachtungsart == 1) {
        if (o.Mit_Test_Beobachtungen)
            Zeige_Lagebeobachtungen_Test();
        else
            Zeige_Lagebeobachtungen();
        Zeige_Orientierungsrichtungen();
    } else if (o.Beobachtungsart == 2 || o.Beobachtungsart == 3) {
        if (o.Mit_Test_Beobachtungen)
            Zeige_Beobachtungen_Test();
        else
            Zeige_Beobachtungen();
    }
    if (o.Mit_Punktsignaturen != 0)
        Zeige_Punktsignaturen();
    // Position and height residuals shown together are never test-coloured.
    switch (o.Lageart) {
    // Result kinds 1 to 3 are position results and 4 to 6 height results, so a Hoehenart maps to
    // its value plus 3.
    case 1: Zeige_Vektoren(1); break;
    case 2:
        if (o.Hoehenart == 2 || !o.Mit_Test_Restklaffen)
            Zeige_Vektoren(2);
        else
            Zeige_Restklaffungen_Test(2);
        break;
    case 3: Zeige_Fehlerellipsen(3); break;
    default: break;
    }
    switch (o.Hoehenart) {
    case 1: Zeige_Vektoren(4); break;
    case 2:
        // Mirrors the position case. With Lageart 1, Hoehenart 2 and the test switched on, kind 5
        // is test-coloured; with Lageart 2 both kinds are drawn as plain vectors.
        if (o.Lageart == 2 || !o.Mit_Test_Restklaffen)
            Zeige_Vektoren(5);
        else
            Zeige_Restklaffungen_Test(5);
        break;
    case 3: Zeige_Vektoren(6); break;
    default: break;
    }
    Zeige_Punktbezeichnungen();

    // Has to follow the drawn layers: the division inverts the pixels beneath it, and a layer
    // painted over it later would keep a second drawing from erasing it.
    Zeige_Blatteinteilung();
    Zeige_Bezirksbezeichnungen_am_Rand();
    Zeige_Legendenblock();
    // Comes last because the label steps before it select printer fonts for measuring.
    Setze_Drucker_zurueck(core_);
}

// The plot:: prefix is needed here and in the members below, since a member of the same name hides
// the free function.
void Plotansicht::Zeige_Blatteinteilung() { plot::Zeige_Blatteinteilung(core_, pic_); }

void Plotansicht::Zeige_Bezirksbezeichnungen_am_Rand() { plot::Zeige_Bezirksbezeichnungen_am_Rand(core_, pic_.lbl_nubez); }

void Plotansicht::Zeige_Legendenblock()
{
    // The free function places nothing in an element that is not loaded, so element 1 is created
    // on first use.
    if (!pic_.lbl_legende.Geladen(1))
        pic_.lbl_legende.Load(1);
    plot::Zeige_Legendenblock(core_, pic_.lbl_legende, 1);
}

void Plotansicht::Zeige_Verwaltungsgrenzen()
{
    // Grey instead of black in monochrome. The chains in grenzen_ outlive the call and are also
    // lent to the print job.
    Ebenenziel z = Ziel(&Farbe_zu_Grau);
    hauptfenster::Zeichne_Verwaltungsgrenzen(core_, z, grenzen_);
}

void Plotansicht::Zeige_Nummerierungsbezirke()
{
    Ebenenziel z = Ziel(&Schwarz);
    plot::Zeige_Nummerierungsbezirke(core_, z, pic_.lbl_nubez);
}

void Plotansicht::Zeige_Lagebeobachtungen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Lagebeobachtungen(core_, z);
}

void Plotansicht::Zeige_Beobachtungen()
{
    Ebenenziel z = Ziel();
    hauptfenster::Zeichne_Beobachtungen(core_, z);
}

void Plotansicht::Zeige_Lagebeobachtungen_Test()
{
    // In monochrome the test colours all become black.
    Ebenenziel z = Ziel(&Schwarz);
    hauptfenster::Zeichne_Lagebeobachtungen_Test(core_, z);
}

void Plotansicht::Zeige_Beobachtungen_Test()
{
    Ebenenziel z = Ziel(&Schwarz);
    hauptfenster::Zeichne_Beobachtungen_Test(core_, z);
}

void Plotansicht::Zeige_Orientierungsrichtungen()
{
    Ebenenziel z = Ziel();
    plot::Zeige_Orientierungsrichtungen(core_, z, pic_.lbl_pubez);
}

void Plotansicht::Zeige_Punktsignaturen()
{
    Ebenenziel z = Ziel();
    plot::Zeige_Punktsignaturen(core_, z);
}

void Plotansicht::Zeige_Vektoren(std::int16_t Ergebnisart)
{
    // Zeige_Netz passes 1, 2, 4, 5 or 6 here; kind 3 goes to the error ellipses.
    Ebenenziel z = Ziel(&Schwarz);
    hauptfenster::Zeichne_Vektoren(core_, z, Ergebnisart);
}

void Plotansicht::Zeige_Restklaffungen_Test(std::int16_t Ergebnisart)
{
    Ebenenziel z = Ziel(&Schwarz);
    hauptfenster::Zeichne_Restklaffungen_Test(core_, z, Ergebnisart);
}

void Plotansicht::Zeige_Fehlerellipsen(std::int16_t Ergebnisart)
{
    Ebenenziel z = Ziel(&Schwarz);
    hauptfenster::Zeichne_Fehlerellipsen(core_, z, Ergebnisart);
}

void Plotansicht::Zeige_Punktbezeichnungen()
{
    Ebenenziel z = Ziel();
    plot::Zeige_Punktbezeichnungen(core_, z, pic_.lbl_pubez);
}

// The callbacks hold references to the window and the core sequence, so both must outlive the
// returned object.
Plotfenster Plotfenster_von(hauptfenster::frmBrisko& haupt, hauptfenster::Kernablauf& kern)
{
    Plotfenster f;
    f.Pruefe_Drucker = [&kern] { kern.Pruefe_Drucker(); };
    f.Bilde_Inhaltstext = [&kern](int Modus) { return kern.Bilde_Inhaltstext(Modus); };
    f.Setze_Caption = [&haupt](const Text& t) { haupt.setCaption(hauptfenster::Anzeige(t)); };
    f.Setze_Plotmenue = [&haupt](bool aktuell, bool alle) {
        haupt.menue["m_plotten_aktuell"].setEnabled(aktuell);
        haupt.menue["m_plotten_alle"].setEnabled(alle);
    };
    return f;
}

} // namespace kalmor::plot
