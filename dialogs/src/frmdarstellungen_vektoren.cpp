// The pages "Vektoren Lage" and "Vektoren Höhe": the six items of each page with their
// colours and widths, the vector scales, the plan scale and the line-width exaggeration,
// and the samples that draw the largest vectors and error ellipse of the file exactly as
// long as the map view draws them at its present zoom.
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/einstellungen.h"
#include "kalmor/plotmassstab.h"
#include "zeichenziel.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {

constexpr std::int32_t kSchwarz = 0;
constexpr int kSehnen = 50;                         // chords of each half of the ellipse
constexpr double kZweiPi = 6.28318530717959;        // 2 pi as the sample writes it

const QString kTitel_Massstab = QString::fromUtf8("Maßstabsvorgabe");

// Width in twips of a text set in the measuring label's font with its single border.
double Messbreite(forms::Label& mess, const QString& text)
{
    // The measuring label sizes itself to its caption; its width is the measure.
    const QFontMetricsF m(mess.font());
    // Rounding up before the integer cast below keeps the last glyph from being cut off: an
    // advance of 80.3 pixels with a frame of 1 gives 81 + 2 = 83 pixels. The result goes back in
    // twips, the unit Platziere expects.
    const double breite = std::ceil(m.horizontalAdvance(text)) + 2.0 * mess.frameWidth();
    mess.setText(text);
    mess.resize(static_cast<int>(breite), mess.height());
    return forms::Twips(breite);
}

// Places a control of width w (twips) centred at x of the strip P, kept within the strip's
// outer width W and never left of its left edge; only Left changes.
void Platziere(QWidget& c, double w, double x, const Musterbild& P)
{
    // Centring comes first, then the two limits. With W = 3000, w = 800 and x = 2900 the centred
    // offset 2500 would end at 3300, so it becomes 2200.
    const double W = P.Width();
    double offset = x - w / 2;
    if (w + offset > W)
        offset = W - w;
    // The left limit has to be tested last: a control wider than the strip gets a negative offset
    // from the step before and is brought back to the left edge here.
    if (offset < 0)
        offset = 0;
    // P.x() counts pixels in the coordinates of the strip's parent, so the placed control has to
    // lie in the same parent.
    c.move(forms::Pixel(forms::Twips(P.x()) + offset), c.y());
}

} // namespace

// Screen length in twips of 1 cm of vector value of kind m, in single precision.
static float Zeichenfaktor(const Core& core, int m)
{
    // The kind m is 1 to 3 for the plan page and 4 to 6 for the height page. Vektormassstab 0.5,
    // Grundrissfaktor 0.001 and Weltfaktor 2 give 0.5 / 0.001 / 100 / 2 = 2.5 twips per cm.
    // Neither divisor may be zero. The samples and the click test both take their factor from
    // here, so they agree on the lengths.
    return Einfach(core.einstellungen.Vektormassstab[m] / core.netz.plotblock.Grundrissfaktor / 100 /
                   core.ansicht.Weltfaktor);
}

// The unit tick: the largest of 1 m, 1 dm, 1 cm, 1 mm whose length fits the strip; returns
// the tick's length (n x 0.1 when none fits: the label keeps its caption).
static double Einheit(Musterbild& P, forms::Label& U, float n)
{
    const double W = P.Width();
    const double H = P.ScaleHeight();
    // The units are tried from long to short. With n = 40 and W = 3000, 1 m would take 4000 twips
    // and is dropped, 1 dm takes 400 and is chosen.
    double L = 100.0 * n;
    if (L <= W) {
        U.setText(QStringLiteral("1 m"));
    } else if (L = 10.0 * n; L <= W) {
        U.setText(QStringLiteral("1 dm"));
    } else if (L = n; L <= W) {
        U.setText(QStringLiteral("1 cm"));
    } else if (L = n * 0.1; L <= W) {
        U.setText(QStringLiteral("1 mm"));
    }
    // The label has to take the size of its new caption before Platziere reads its width.
    U.adjustSize();
    P.ForeColor(kSchwarz);
    P.DrawWidth(1);
    // When not even 1 mm fits, no tick is drawn, and Platziere pushes the label to the right edge
    // of the strip.
    if (L <= W)
        P.Line(L, 0, L, H);
    Platziere(U, forms::Twips(U.width()), L, P);
    return L;
}

// Draws one strip with two vectors from the left edge at mid-height, one for the largest AP value
// and one for the largest NP value, then the unit tick and a mark with a text box for each
// maximum. The strip Index (1 to 3) leads to the kind k and to the boxes 2 * Index - 1 (AP) and 2
// * Index (NP): strip 2 of the height page has kind 5 and the boxes 3 and 4.
void frmDarstellungen::Zeichne_Vektormuster(bool hoehe, int Index)
{
    const Einstellungen& e = core_.einstellungen;
    const int k = Index + (hoehe ? 3 : 0);
    Musterbild& P = (hoehe ? picVektorHoehe : picVektorLage)(Index);
    forms::Label& U = (hoehe ? lblEinheitHoehe : lblEinheitLage)(Index);
    forms::Label& mess = *(hoehe ? lblTestVektHoehe : lblTestVektLage);
    auto& boxen = hoehe ? txtMaxwertHoehe : txtMaxwertLage;

    P.BackColor(dienste_.Hintergrundfarbe);
    P.Cls();
    P.Scale();
    P.DrawStyle(platform::vbSolid);
    const float n = Zeichenfaktor(core_, k);
    const double y0 = P.ScaleHeight() / 2;
    const double A = core_.netz.maxima.Maximum_AP_Wert[k];
    const double N = core_.netz.maxima.Maximum_NP_Wert[k];
    // The height kinds draw their maxima by magnitude and write them with their sign.
    const double a = hoehe ? std::abs(A) : A;
    const double p = hoehe ? std::abs(N) : N;

    auto vektor = [&](double wert, std::int32_t farbe, std::int32_t breite) {
        // A width below 1 means the item is switched off; marke still sets its mark and says so in
        // the text.
        if (breite < 1)
            return;
        P.ForeColor(farbe);
        P.DrawWidth(breite);
        // The length is rounded to single precision exactly as in picVektor_MouseDown, so a click
        // is judged against the same end point that is drawn here.
        P.Line(0, y0, Einfach(n * wert), y0);
    };
    // The shorter vector lies on top.
    if (a > p) {
        vektor(a, e.vektArgb[k], e.vektAdrw[k]);
        vektor(p, e.vektNrgb[k], e.vektNdrw[k]);
    } else {
        // Equal lengths come here too, which leaves the AP vector on top. The click test resolves
        // a tie the same way, so both comparisons have to change together.
        vektor(p, e.vektNrgb[k], e.vektNdrw[k]);
        vektor(a, e.vektArgb[k], e.vektAdrw[k]);
    }
    // Einheit also leaves the pen black and one unit wide. The marks below rely on that, because
    // marke sets neither colour nor width.
    Einheit(P, U, n);

    const double W = P.Width();
    const double H = P.ScaleHeight();
    auto marke = [&](double betrag, double wert, const char* kopf, std::int32_t breite, Maxwertbox& box) {
        // The magnitude gives the position, the signed value only the text. A maximum of -12.5 on
        // the height page is marked at 12.5 * n and written as -12.5 cm. The added ">" tells that
        // the vector runs on beyond the strip.
        const double L = Einfach(n * betrag);
        P.Line(L, 0, L, H);
        QString text = QString::fromLatin1(kopf) + Format(wert, "####0.0") + QStringLiteral(" cm");
        if (L > W)
            text += QStringLiteral(" >");
        if (breite < 1)
            text += QStringLiteral(" (nicht dargestellt)");
        const double w = Messbreite(mess, text);
        // The box gets its measured width before it is placed, since Platziere only moves it.
        box.resize(forms::Pixel(w), box.height());
        box.setTextWert(text);
        Platziere(box, w, L, P);
    };
    marke(a, A, "max. AP: ", e.vektAdrw[k], boxen(2 * Index - 1));
    marke(p, N, "max. NP: ", e.vektNdrw[k], boxen(2 * Index));
    P.ForeColor(kSchwarz);
    P.DrawWidth(1);
}

void frmDarstellungen::Zeichne_Muster_Vektor_Lage(int Index) { Zeichne_Vektormuster(false, Index); }

void frmDarstellungen::Zeichne_Muster_Vektor_Hoehe(int Index) { Zeichne_Vektormuster(true, Index); }

// Draws the largest error ellipse, which has an NP value only. Its half axis along the strip is
// the scaled maximum; the other one is a fixed 80 percent of half the strip height and carries no
// data: a height of 600 gives 240.
void frmDarstellungen::Zeichne_Muster_Fehlerellipse(int Index)
{
    const Einstellungen& e = core_.einstellungen;
    const int k = Index;
    Musterbild& P = picVektorLage(Index);
    P.BackColor(dienste_.Hintergrundfarbe);
    P.Cls();
    P.Scale();
    P.DrawStyle(platform::vbSolid);
    const double y0 = P.ScaleHeight() / 2;
    const float n = Zeichenfaktor(core_, k);
    const double N = core_.netz.maxima.Maximum_NP_Wert[k];
    if (e.vektNdrw[k] >= 1) {
        P.ForeColor(e.vektNrgb[k]);
        P.DrawWidth(e.vektNdrw[k]);
        const double a = Einfach(n * N);
        const double b = y0 * 8 / 10;
        // Two mirrored halves of 50 chords each, centred on the left edge at mid-height.
        double xp = a;
        double yp = 0;
        // The chords start at the right tip (a, 0) and end at (-a, 0). At j = 25 the angle is a
        // quarter turn, so the later chords lie left of the strip's edge and only the right half
        // of the ellipse shows.
        for (int j = 1; j <= kSehnen; ++j) {
            const double t = j * (kZweiPi / 2) / kSehnen;
            const double x = Einfach(a * std::cos(t));
            const double y = Einfach(b * std::sin(t));
            P.Line(xp, y0 - yp, x, y0 - y);
            P.Line(xp, y0 + yp, x, y0 + y);
            xp = x;
            yp = y;
        }
    }
    // The tick is drawn after the ellipse so that it lies on top of it.
    Einheit(P, lblEinheitLage(Index), n);
    const double W = P.Width();
    const double L = Einfach(n * N);
    QString text = QStringLiteral("max. a: ") + Format(N, "####0.0") + QStringLiteral(" cm");
    if (L > W)
        text += QStringLiteral(" >");
    if (e.vektNdrw[k] < 1)
        text += QStringLiteral(" (nicht dargestellt)");
    const double w = Messbreite(*lblTestVektLage, text);
    // The box number is fixed, so the method only fits strip 3, whose NP box is 2 * 3 = 6.
    Maxwertbox& box = txtMaxwertLage(6);
    box.resize(forms::Pixel(w), box.height());
    box.setTextWert(text);
    Platziere(box, w, L, P);
    P.ForeColor(kSchwarz);
    P.DrawWidth(1);
}

// Redraws the three strips of one page from the present settings. Handlers that change a colour, a
// width or a scale finish with it; the third strip of the plan page is the ellipse instead of a
// vector pair.
void frmDarstellungen::Zeichne_Vektorseite(bool hoehe)
{
    if (hoehe) {
        for (int i = 1; i <= 3; ++i)
            Zeichne_Muster_Vektor_Hoehe(i);
    } else {
        Zeichne_Muster_Vektor_Lage(1);
        Zeichne_Muster_Vektor_Lage(2);
        Zeichne_Muster_Fehlerellipse(3);
    }
}

// --- Item selection -------------------------------------------------------------------------

void frmDarstellungen::Markiere_Vektorelement(bool hoehe, int n)
{
    // The reference makes the assignment below reach the stored selection, which the colour and
    // width buttons read later to find their item.
    std::int32_t& auswahl = hoehe ? auswahl_.Auswahl_Vektor_Hoehe : auswahl_.Auswahl_Vektor_Lage;
    auto& boxen = hoehe ? txtMaxwertHoehe : txtMaxwertLage;
    // The stored selection may lie outside 1 to 6, and then there is no box whose bold type has to
    // be taken back.
    if (auswahl >= 1 && auswahl <= 6)
        boxen(auswahl).setFontBold(false);
    auswahl = n;
    boxen(n).setFontBold(true);
    (hoehe ? lbl_Fuer_vekt_hoehe : lbl_Fuer_vekt_lage)->setText(hoehe ? Texte_Vektor_Hoehe[n] : Texte_Vektor_Lage[n]);
    Fokus_auf(&boxen(n));
}

// Finds the item under a click from its horizontal position alone. With f = 2, an AP maximum of 50
// and an NP maximum of 30 the vectors end at 100 and 60: a click at 40 takes the shorter one on
// top (NP), a click at 80 the longer one (AP). A click beyond both ends also takes the longer one.
void frmDarstellungen::picVektor_MouseDown(bool hoehe, int Index, double X)
{
    const int k = Index;
    const int m = k + (hoehe ? 3 : 0);
    std::int32_t& auswahl = hoehe ? auswahl_.Auswahl_Vektor_Hoehe : auswahl_.Auswahl_Vektor_Lage;
    auto& boxen = hoehe ? txtMaxwertHoehe : txtMaxwertLage;
    if (auswahl >= 1 && auswahl <= 6)
        boxen(auswahl).setFontBold(false);
    const float f = Zeichenfaktor(core_, m);
    double a = core_.netz.maxima.Maximum_AP_Wert[m];
    double p = core_.netz.maxima.Maximum_NP_Wert[m];
    if (hoehe) {
        a = std::abs(a);
        p = std::abs(p);
    }
    const float x = Einfach(X);
    int element = 0;
    if (a > p) {
        element = 2 * k - 1;
        if (x < Einfach(f * p))
            element = 2 * k;
    } else {
        element = 2 * k;
        if (x < Einfach(f * a))
            element = 2 * k - 1;
    }
    // Error ellipses and height errors exist as Neupunkt values only.
    if (element == 5)
        element = 6;
    Markiere_Vektorelement(hoehe, element);
}

void frmDarstellungen::txtMaxwert_Click(bool hoehe, int Index)
{
    Markiere_Vektorelement(hoehe, Index);
}

void frmDarstellungen::txtMaxwert_KeyDown(bool hoehe, int Index, int KeyCode)
{
    // The arrow keys walk the items in the ring 1, 2, 3, 4, 6 and leave out 5: right or down leads
    // from 4 to 6 and from 6 to 1, left or up leads from 6 back to 4. Other keys leave the
    // selection as it is.
    int naechstes = 0;
    if (KeyCode == 39 || KeyCode == 40)
        naechstes = Index == 4 || Index == 5 ? 6 : Index == 6 ? 1 : Index + 1;
    else if (KeyCode == 37 || KeyCode == 38)
        naechstes = Index == 1 ? 6 : Index == 6 || Index == 5 ? 4 : Index - 1;
    else
        return;
    Markiere_Vektorelement(hoehe, naechstes);
}

void frmDarstellungen::cmd_vekt_farbe_Click(bool hoehe)
{
    Einstellungen& e = core_.einstellungen;
    const int n = hoehe ? auswahl_.Auswahl_Vektor_Hoehe : auswahl_.Auswahl_Vektor_Lage;
    // Two items share one kind, AP with the odd and NP with the even number: items 3 and 4 both
    // give k = 2, which is kind 5 on the height page.
    const int k = (n + 1) / 2;
    const int m = k + (hoehe ? 3 : 0);
    Waehle_Farbe(n % 2 == 1 ? e.vektArgb[m] : e.vektNrgb[m]);
    Fokus_auf(&(hoehe ? txtMaxwertHoehe : txtMaxwertLage)(n));
    Zeichne_Vektorseite(hoehe);
}

void frmDarstellungen::cmd_vekt_strich_Click(bool hoehe)
{
    Einstellungen& e = core_.einstellungen;
    const int n = hoehe ? auswahl_.Auswahl_Vektor_Hoehe : auswahl_.Auswahl_Vektor_Lage;
    const int k = (n + 1) / 2;
    const int m = k + (hoehe ? 3 : 0);
    // A changed width can switch an item on or off, and the box text mentions that, so the whole
    // page is drawn again below.
    Waehle_Strichstaerke(n % 2 == 1 ? e.vektAdrw[m] : e.vektNdrw[m], true, QString::fromUtf8("Strichstärke"));
    Fokus_auf(&(hoehe ? txtMaxwertHoehe : txtMaxwertLage)(n));
    Zeichne_Vektorseite(hoehe);
}

// --- Scales -----------------------------------------------------------------------------------

void frmDarstellungen::cbo_vekt_mass_Click(bool hoehe, int Index)
{
    // The setting holds the reciprocal of the number shown: an entry of 4 is stored as 0.25.
    const double v = Wert((hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage)(Index).Text());
    // Every list entry is a positive number.
    if (v > 0)
        core_.einstellungen.Vektormassstab[Index + (hoehe ? 3 : 0)] = 1.0 / v;
    Zeichne_Vektorseite(hoehe);
}

void frmDarstellungen::cbo_vekt_mass_KeyDown(bool hoehe, int Index, int KeyCode)
{
    if (KeyCode != 13)
        return;
    Eingabecombo& c = (hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage)(Index);
    // A text that stands for a known factor yields that factor directly, so it does not pass
    // through the rounding to one decimal below.
    if (const auto gezeigt = Gezeigter_Vektorfaktor(Index + (hoehe ? 3 : 0), c.Text())) {
        core_.einstellungen.Vektormassstab[Index + (hoehe ? 3 : 0)] = *gezeigt;
        Zeichne_Vektorseite(hoehe);
        return;
    }
    // The number is rounded in the box first and read back from there, so the stored factor
    // matches what is shown: 12.34 becomes 12.3. An entry of 0.04 rounds to zero, brings up the
    // message and leaves the setting alone.
    c.setTextWert(Format(Wert(c.Text()), "####0.#"));
    // The comparison goes by value, so a typed number equal to a list entry takes over the
    // spelling of that entry.
    for (const QString& eintrag : Vektormassstab_Liste)
        if (Wert(c.Text()) == Wert(eintrag))
            c.setTextWert(eintrag);
    const double v = Wert(c.Text());
    if (v > 0)
        core_.einstellungen.Vektormassstab[Index + (hoehe ? 3 : 0)] = 1.0 / v;
    else
        Meldung(QString::fromUtf8("Bitte übeprüfen Sie den angegebenen Vektormaßstab"), kTitel_Massstab);
    Zeichne_Vektorseite(hoehe);
}

void frmDarstellungen::cbo_grundriss_mass_Aenderung()
{
    Text normiert;
    double M = 0;
    // Delivers the tidied text and the scale number M together; M at or below zero rejects the
    // entry before any setting is touched.
    Normiere_Massstabszahl(T(cbo_grundriss_mass->Text()), normiert, M);
    if (M <= 0) {
        Meldung(QString::fromUtf8("Bitte überprüfen Sie die angegebene Grundriss-Maßstabszahl"), kTitel_Massstab);
        return;
    }
    // The factor is worked out from the text as typed, so this has to happen before the next line
    // overwrites the box.
    core_.netz.plotblock.Grundrissfaktor = Grundrissfaktor_von(cbo_grundriss_mass->Text(), M);
    cbo_grundriss_mass->setTextWert(Q(normiert));
    // The plan factor enters Zeichenfaktor for the plan and the height kinds alike, so both pages
    // have to be redrawn.
    Zeichne_Vektorseite(false);
    Zeichne_Vektorseite(true);
}

void frmDarstellungen::cbo_ueberhoehung_Aenderung()
{
    // Formatting rounds to a whole number before the range test: 2.6 is stored as 3, while 0.3
    // becomes 0 and is refused. The samples do not use this factor, so nothing is redrawn.
    cbo_ueberhoehung->setTextWert(Format(Wert(cbo_ueberhoehung->Text()), "##0"));
    const double v = Wert(cbo_ueberhoehung->Text());
    if (v > 0 && v <= 100)
        core_.einstellungen.faktorStrich = Runde_Ganzzahl(v);
    else
        Meldung(QString::fromUtf8("Bitte übeprüfen Sie die angegebene Strichstärkenüberhöhung"),
                QString::fromUtf8("Überhöhungsfaktor"));
}

void frmDarstellungen::cmd_standard_vekt_Click(bool hoehe)
{
    if (hoehe)
        Einstellungen_Vektoren_Hoehe(core_.einstellungen, 1);
    else
        Einstellungen_Vektoren_Lage(core_.einstellungen, 1);
    // There is a single exaggeration factor for both pages, so restoring the defaults of either
    // page sets it back to 1.
    core_.einstellungen.faktorStrich = 1;
    cbo_ueberhoehung->setTextWert(Format(core_.einstellungen.faktorStrich, "#0"));
    Zeige_Vektormassstaebe(hoehe);
    Zeige_Grundrissmassstab();
    Zeichne_Vektorseite(hoehe);
}

} // namespace kalmor::dialoge
