/*
 * Draws the scale window: a bar for the plan scale and, below it, sample vectors or an error
 * ellipse with the largest values and their places. Each activation runs Fuelle_Massstabsfenster,
 * which hides the optional frames, draws those chosen in objektauswahl, stacks them and fits the
 * window height. Lengths come from Faktor, which turns centimetres into twips on the screen, and
 * the unit tick is chosen so that it fits into the picture. Position and height of the window live
 * in zustand_ and pass from Form_Unload to the next Form_Load.
 */
#include "kalmor/mainwindow/frmmassstab.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <cmath>
#include <cstdlib>

#include "kalmor/zahlfelder.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::hauptfenster {

namespace {

// Must match the width given to picGrundriss in the constructor, because the length of the bar is
// chosen against it.
constexpr float Breite_Grundriss = 7815;   // outer width of picGrundriss, twips
// Likewise tied to the width of picVektorLage, picVektorHoehe and picVektorElli; it decides the
// unit tick and the " >" mark.
constexpr float Breite_Muster = 4815;      // outer width of the three sample pictures
constexpr std::int32_t Schwarz = 0;

// In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
// 4.
int Runde(double v) { return static_cast<int>(std::nearbyint(v)); }

QString Zahltext(double wert, const char* muster) { return Anzeige(Formatiere_Zahl(wert, muster, "")); }

forms::Label* Neues_Label(const char* name, const char* text, QWidget* eltern, int links, int oben)
{
    auto* l = new forms::Label(QString::fromUtf8(name), QString::fromUtf8(text), eltern);
    l->move(forms::Pixel(links), forms::Pixel(oben));
    l->adjustSize();
    return l;
}

platform::Bildflaeche* Neues_Bild(const char* name, QWidget* eltern, int links, int oben, int breite, int hoehe)
{
    auto* b = new platform::Bildflaeche(eltern);
    b->setObjectName(QString::fromUtf8(name));
    b->move(forms::Pixel(links), forms::Pixel(oben));
    b->Groesse(forms::Pixel(breite), forms::Pixel(hoehe));
    return b;
}

} // namespace

// Tries powers of ten from 10^12 m downwards and keeps the first that is shorter than the picture,
// which is the longest that fits. With Weltfaktor 0.5 and width 7815, 10^4 gives 20000 and is too
// long, 10^3 gives 2000 and fits, so the caption reads "1 km". Weltfaktor is a divisor and must
// not be zero.
Grundrissbalken Bestimme_Grundrissbalken(double Weltfaktor, float Breite)
{
    Grundrissbalken b;
    bool gefunden = false;
    for (int e = 12; e >= -2; --e) {
        b.e = e;
        b.Laenge = static_cast<float>(std::pow(10.0, e) / Weltfaktor);
        if (b.Laenge < Breite) {
            gefunden = true;
            break;
        }
    }
    // Without a fit the bar of 0.01 m stays, and its caption says so.
    (void)gefunden;
    // From 10^3 on the exponent is lowered by 3 and the caption is in km, so e = 5 reads "100 km".
    // Below 1 m a pattern with decimals is needed, as whole numbers would show 0.
    if (b.e >= 3)
        b.Text = Zahltext(std::pow(10.0, b.e - 3), "#########0") + QStringLiteral(" km");
    else if (b.e >= 0)
        b.Text = Zahltext(std::pow(10.0, b.e), "#########0") + QStringLiteral(" m");
    else
        b.Text = Zahltext(std::pow(10.0, b.e), "#####0.###") + QStringLiteral(" m");
    return b;
}

// f is the length of 1 cm in twips. The steps run from large to small and the first that fits is
// taken: with f = 30, 1 m is 3000 and fits into 4815; with f = 100, 1 m is 10000, so 1 dm with
// 1000 is used.
Einheitsbalken Bestimme_Einheitsbalken(float f, float Breite)
{
    const struct {
        float faktor;
        const char* text;
    } stufen[] = {{100.0f, "1 m"}, {10.0f, "1 dm"}, {1.0f, "1 cm"}, {0.1f, "1 mm"}};
    Einheitsbalken b;
    for (const auto& s : stufen) {
        // The smallest step divides by 10 because 0.1f is not exact; the result then equals the f
        // / 10 the callers use. The comparison is reliable since both sides are the same literal.
        b.u = s.faktor == 0.1f ? f / 10 : f * s.faktor;
        if (b.u <= Breite) {
            b.Text = QString::fromLatin1(s.text);
            b.Strich = true;
            return b;
        }
    }
    return b;   // even 1 mm is longer than the picture: no tick, no caption
}

// Centres a label on x and keeps it within the picture. With x 4800, label 600 and picture 4815,
// links is 4500 and is pulled back to 4215. The left edge is tested last, so a label wider than
// the picture starts at 0 and overhangs on the right.
float Labelposition(float x, float Labelbreite, float Bildbreite)
{
    float links = x - Labelbreite / 2;
    if (Labelbreite + links > Bildbreite)
        links = Bildbreite - Labelbreite;
    if (links < 0)
        links = 0;
    return links;
}

frmMassstab::frmMassstab(forms::Formregister& reg, Core& core, Hauptfensterzustand& zustand)
    : forms::Form(reg, QStringLiteral("frmMaßstab")), core_(core), zustand_(zustand)
{
    setCaption(QStringLiteral("Maßstab"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSizeF(8.25);
    setFont(schrift);
    Setze_Clientgroesse(8295, 7215);

    // The bold font is meant for the frame titles; the loop at the end of the constructor gives
    // the labels inside the plain font again.
    const QFont rahmenschrift = forms::Arial(true);
    auto rahmen = [&](const char* name, const char* titel, int oben, int hoehe) {
        auto* f = new forms::Frame(QString::fromUtf8(name), QString::fromUtf8(titel), this);
        f->setFont(rahmenschrift);
        forms::Lage(f, 120, oben, 8055, hoehe);
        return f;
    };
    fraGrundriss = rahmen("fraGrundriss", " Grundriss: ", 120, 1095);
    picGrundriss = Neues_Bild("picGrundriss", fraGrundriss, 120, 600, 7815, 255);
    lblEinheitGrundriss = Neues_Label("lblEinheitGrundriss", "m/dm/cm", fraGrundriss, 120, 360);

    fraLage = rahmen("fraLage", "", 1320, 1695);
    picVektorLage = Neues_Bild("picVektorLage", fraLage, 120, 1200, 4815, 255);
    lblMaxAPLage = Neues_Label("lblMaxAPLage", "max. AP:", fraLage, 120, 390);
    lblMaxNPLage = Neues_Label("lblMaxNPLage", "max. NP:", fraLage, 120, 660);
    lblBeiAPLAge = Neues_Label("lblBeiAPLAge", "bei", fraLage, 5040, 390);
    lblBeiNPLage = Neues_Label("lblBeiNPLage", "bei", fraLage, 5040, 660);
    lblEinheitLage = Neues_Label("lblEinheitLage", "m/dm/cm", fraLage, 120, 960);

    fraHoehe = rahmen("fraHöhe", "", 3120, 1695);
    picVektorHoehe = Neues_Bild("picVektorHöhe", fraHoehe, 120, 1200, 4815, 255);
    lblMaxAPHoehe = Neues_Label("lblMaxAPHöhe", "max. AP:", fraHoehe, 120, 390);
    lblMaxNPHoehe = Neues_Label("lblMaxNPHöhe", "max. NP:", fraHoehe, 120, 660);
    lblBeiAPHoehe = Neues_Label("lblBeiAPHöhe", "bei", fraHoehe, 5040, 390);
    lblBeiNPHoehe = Neues_Label("lblBeiNPHöhe", "bei", fraHoehe, 5040, 660);
    lblEinheitHoehe = Neues_Label("lblEinheitHöhe", "m/dm/cm", fraHoehe, 120, 960);

    fraLfehl = rahmen("fraLfehl", " Lagefehlerellipsen: ", 4920, 2175);
    picVektorElli = Neues_Bild("picVektorElli", fraLfehl, 120, 960, 4815, 975);
    lblMaxNPElli = Neues_Label("lblMaxNPElli", "max. NP:", fraLfehl, 120, 390);
    lblBeiNPElli = Neues_Label("lblBeiNPElli", "bei", fraLfehl, 5040, 390);
    lblEinheitElli = Neues_Label("lblEinheitElli", "m/dm/cm", fraLfehl, 120, 690);
    // The labels inside the frames keep the window's plain font.
    for (forms::Frame* f : {fraGrundriss, fraLage, fraHoehe, fraLfehl})
        for (auto* l : f->findChildren<forms::Label*>())
            l->setFont(schrift);
}

// Includes title bar and border, unlike ScaleHeight. The saved height and the placing of the
// window use this outer measure.
int frmMassstab::Aussenhoehe() const
{
    return Runde(forms::Twips(frameGeometry().height()));
}

void frmMassstab::Form_Load()
{
    const Text& icon = core_.programm.Icondatei_Pfad;
    if (!icon.empty())
        setWindowIcon(QIcon(Pfad_anzeigen(icon)));
    Hauptfensterzustand& z = zustand_;
    // State 0 means not placed yet, 2 means closed with a saved position, 1 means open. Only 0 and
    // 2 set a position here.
    if (z.Massstabfenster_Zustand == 0) {
        QScreen* bildschirm = QGuiApplication::primaryScreen();
        const QRect s = bildschirm ? bildschirm->geometry() : QRect(0, 0, 1024, 768);
        const double breite = forms::Twips(s.width()), hoehe = forms::Twips(s.height());
        // The lower edge is put at 19/20 of the screen height: 16200 twips give 15390, less a
        // window of 8000 leaves 7390. A window too tall for that starts at 0 instead of above the
        // screen.
        z.Massstabfenster_Top = std::max(0, Runde(hoehe * 19 / 20 - Aussenhoehe()));
        z.Massstabfenster_Left = std::max(0, Runde(breite * 19 / 20 - forms::Twips(frameGeometry().width())));
        z.Massstabfenster_Height = Aussenhoehe();
        setTop(z.Massstabfenster_Top);
        setLeft(z.Massstabfenster_Left);
    } else if (z.Massstabfenster_Zustand == 2) {
        setTop(z.Massstabfenster_Top);
        setLeft(z.Massstabfenster_Left);
        // The saved height is the outer one. The difference between outer and inner height is the
        // border, and taking it off gives the client height to set.
        Setze_Clientgroesse(8295, z.Massstabfenster_Height - (Aussenhoehe() - ScaleHeight()));
    }
    z.Massstabfenster_Zustand = 1;
}

void frmMassstab::Form_Activate() { Fuelle_Massstabsfenster(); }

void frmMassstab::Form_Unload(bool& Cancel)
{
    Cancel = false;
    // The menu entry and the toolbar button are put back only when the main window is loaded and
    // the entry is enabled.
    if (frmBrisko* h = Register().Falls_geladen<frmBrisko>(); h && h->menue["m_ansicht_maßstab"].Enabled()) {
        h->menue["m_ansicht_maßstab"].setChecked(false);
        h->tlb_brisko->Buttons(6).setEnabled(true);
    }
    // Read while the window still has its geometry; Form_Load uses these values when state 2 is
    // found.
    zustand_.Massstabfenster_Top = Top();
    zustand_.Massstabfenster_Left = Left();
    zustand_.Massstabfenster_Height = Aussenhoehe();
    zustand_.Massstabfenster_Zustand = 2;
}

void frmMassstab::Fuelle_Massstabsfenster()
{
    // All three are hidden first, so a frame from an earlier choice does not remain when it is no
    // longer wanted.
    fraLage->setVisible(false);
    fraHoehe->setVisible(false);
    fraLfehl->setVisible(false);
    Zeichne_Massstab_Grundriss();
    // The plan frame starts at 120 and is followed by a gap of 105. At its height of 1095 the next
    // frame begins at 1320.
    int y = Runde(forms::Twips(fraGrundriss->height()) + 120 + 105);
    const Objektauswahl& o = core_.teil.objektauswahl;
    // Places a frame at y, draws it, shows it and then moves y on by its height and the gap. The
    // order of the calls below is therefore the order on the screen: 1320 + 1695 + 105 = 3120 for
    // the second.
    auto stapel = [&](forms::Frame* f, auto zeichne) {
        f->move(f->x(), forms::Pixel(y));
        zeichne();
        f->setVisible(true);
        y = Runde(forms::Twips(f->height()) + y + 105);
    };
    // Values 1 and 2 are vectors and share one frame, 3 is the error ellipse with its own. Any
    // other value shows no position frame, and the heights move up.
    if (o.Lageart == 1 || o.Lageart == 2)
        stapel(fraLage, [&] { Zeichne_Massstab_Lage(o.Lageart); });
    else if (o.Lageart == 3)
        stapel(fraLfehl, [&] { Zeichne_Massstab_Fehlerellipse(3); });
    if (o.Hoehenart != 0)
        stapel(fraHoehe, [&] { Zeichne_Massstab_Hoehe(o.Hoehenart); });
    // The gap of 105 after the last frame is already in y; 15 more makes a lower margin of 120,
    // equal to the upper one.
    y += 15;
    // The client area is y twips high; the bottom edge stays where it was.
    Setze_Clientgroesse(8295, y);
    const int neu = Aussenhoehe();
    // The top moves by the difference in height: top 1000, old height 8000 and new 6000 give 3000,
    // so the lower edge stays at 9000. The new height must then be stored, as the next call
    // compares with it.
    setTop(Top() + zustand_.Massstabfenster_Height - neu);
    zustand_.Massstabfenster_Height = neu;
}

// Puts a picture into a known state before each drawing. The background colour is set before Cls,
// so the cleared area has it. Colour and pen width are left to the caller.
void frmMassstab::Bereite_Bild_vor(platform::Bildflaeche* pic)
{
    pic->Picture_leeren();
    pic->Scale();
    pic->DrawStyle(platform::vbSolid);
    pic->DrawMode(platform::vbCopyPen);
    pic->AutoRedraw(true);
    pic->BackColor(zustand_.Hintergrundfarbe);
    pic->Cls();
}

void frmMassstab::Setze_Label(forms::Label* l, const QString& text, platform::Bildflaeche* pic, float x)
{
    l->setCaption(text);
    // The label is fitted to its new text before its width is read; otherwise it would be centred
    // by the width of the old caption.
    l->adjustSize();
    const float breite = static_cast<float>(forms::Twips(l->width()));
    const float bild = static_cast<float>(forms::Twips(pic->width()));
    const float links = Labelposition(x, breite, bild);
    // x counts from the left edge of the picture while the label lies in the frame, so the
    // picture's own offset is added. The height of the label in the frame stays.
    l->move(pic->x() + forms::Pixel(links), l->y());
}

// Twips on the screen for 1 cm of the drawn quantity. The division by 100 turns centimetres into
// metres and Weltfaktor turns metres into twips: a Vektormassstab of 1000 with Grundrissfaktor 1
// and Weltfaktor 0.5 gives 20. Both divisors must differ from zero.
float frmMassstab::Faktor(int k) const
{
    return static_cast<float>(core_.einstellungen.Vektormassstab[k] / core_.netz.plotblock.Grundrissfaktor / 100 /
                              core_.ansicht.Weltfaktor);
}

void frmMassstab::Zeichne_Massstab_Grundriss()
{
    platform::Bildflaeche* pic = picGrundriss;
    Bereite_Bild_vor(pic);
    pic->ForeColor(Schwarz);
    pic->DrawWidth(1);
    const float hoehe = static_cast<float>(pic->ScaleHeight());
    const float m = hoehe / 2;
    const Grundrissbalken b = Bestimme_Grundrissbalken(core_.ansicht.Weltfaktor, Breite_Grundriss);
    // The bar runs from the left edge at half height, and a stroke over the full height marks its
    // end.
    pic->Line(0, m, b.Laenge, m);
    pic->Line(b.Laenge, 0, b.Laenge, hoehe);
    Setze_Label(lblEinheitGrundriss, b.Text, pic, b.Laenge);
}

void frmMassstab::Zeichne_Massstab_Lage(int k)
{
    fraLage->setTitle(k == 1 ? QStringLiteral(" Lageänderungen: ") : QStringLiteral(" Lagerestklaffungen: "));
    Zeichne_Vektorskala({fraLage, picVektorLage, lblMaxAPLage, lblMaxNPLage, lblBeiAPLAge, lblBeiNPLage, lblEinheitLage},
                        k, false);
}

void frmMassstab::Zeichne_Massstab_Hoehe(int h)
{
    const QString titel[] = {QStringLiteral(" Höhenänderungen: "), QStringLiteral(" Höhenrestklaffungen: "),
                             QStringLiteral(" Mittlere Höhenfehler: ")};
    // Guards the access to titel below, which has entries for 1 to 3 only.
    if (h < 1 || h > 3)
        return;
    fraHoehe->setTitle(titel[h - 1]);
    // Height errors belong to Neupunkte only.
    lblMaxAPHoehe->setVisible(h != 3);
    // The tables hold the position kinds at 1 to 3 and the heights after them, so h = 1 reads
    // entry 4 and h = 3 entry 6.
    Zeichne_Vektorskala(
        {fraHoehe, picVektorHoehe, lblMaxAPHoehe, lblMaxNPHoehe, lblBeiAPHoehe, lblBeiNPHoehe, lblEinheitHoehe}, h + 3,
        true);
}

// Draws the samples first and the black ticks afterwards, so that thick vector lines do not cover
// the marks. The set s names the controls, which lets position and height share the code; k
// selects the entry in settings and maxima.
void frmMassstab::Zeichne_Vektorskala(const Vektorsatz& s, int k, bool hoehe)
{
    platform::Bildflaeche* pic = s.pic;
    Bereite_Bild_vor(pic);
    const Einstellungen& e = core_.einstellungen;
    const Maximatabelle& mx = core_.netz.maxima;
    const float f = Faktor(k);
    const float innen = static_cast<float>(pic->ScaleHeight());
    const float m = innen / 2;
    const double A = mx.Maximum_AP_Wert[k], N = mx.Maximum_NP_Wert[k];
    // Height changes can be negative. The line needs a length, so the sign is dropped here, while
    // the caption below still shows the signed value: -2.5 is drawn 2.5 long.
    const double a_len = hoehe ? std::abs(A) : A;
    const double n_len = hoehe ? std::abs(N) : N;

    auto muster = [&](bool anschluss) {
        const std::int32_t breite = anschluss ? e.vektAdrw[k] : e.vektNdrw[k];
        // A pen width below 1 means that this kind of vector is switched off; the caption says so
        // further down.
        if (breite < 1)
            return;
        pic->ForeColor(anschluss ? e.vektArgb[k] : e.vektNrgb[k]);
        pic->DrawWidth(breite);
        pic->Line(0, m, f * static_cast<float>(anschluss ? a_len : n_len), m);
    };
    // The longer sample first, so the shorter lies on top.
    if (a_len > n_len) {
        muster(true);
        muster(false);
    } else {
        // Equal lengths also come here, so the AP sample is then drawn last and lies on top.
        muster(false);
        muster(true);
    }

    const Einheitsbalken u = Bestimme_Einheitsbalken(f, Breite_Muster);
    pic->ForeColor(Schwarz);
    pic->DrawWidth(1);
    if (u.Strich)
        pic->Line(u.u, 0, u.u, innen);
    // Without a tick the text is empty, and f / 10 merely gives the label a place.
    Setze_Label(s.einheit, u.Text, pic, u.Strich ? u.u : f / 10);

    // Marks the end of one sample with a full-height stroke and fills its two labels. The stroke
    // is drawn even when the vector itself is switched off.
    auto maximum = [&](bool anschluss) {
        const double wert = anschluss ? A : N;
        const double laenge = anschluss ? a_len : n_len;
        const float x = f * static_cast<float>(laenge);
        pic->ForeColor(Schwarz);
        pic->DrawWidth(1);
        pic->Line(x, 0, x, innen);
        QString text = (anschluss ? QStringLiteral("max. AP: ") : QStringLiteral("max. NP: ")) + Zahltext(wert, "####0.0") +
                       QStringLiteral(" cm");
        // The end lies outside the picture. Labelposition then holds the label at the right edge,
        // and the sign points to where the line goes on.
        if (x > Breite_Muster)
            text += QStringLiteral(" >");
        if ((anschluss ? e.vektAdrw[k] : e.vektNdrw[k]) < 1)
            text += QStringLiteral(" (nicht dargestellt)");
        Setze_Label(anschluss ? s.maxAP : s.maxNP, text, pic, x);
        forms::Label* bei = anschluss ? s.beiAP : s.beiNP;
        const Text& punkt = anschluss ? mx.Maximum_AP_Punkt[k] : mx.Maximum_NP_Punkt[k];
        const Text& epoche = anschluss ? mx.Maximum_AP_Text[k] : mx.Maximum_NP_Text[k];
        QString b;
        // A maximum of zero belongs to no particular point, so the place stays empty, which also
        // wipes the text of an earlier drawing.
        if (laenge > 0 && !punkt.empty()) {
            b = QStringLiteral("bei: ") + Anzeige(punkt);
            if (!epoche.empty())
                b += QStringLiteral(", Epoche: ") + Anzeige(epoche);
        }
        bei->setCaption(b);
        bei->adjustSize();
    };
    maximum(true);
    maximum(false);
}

// Works like Zeichne_Vektorskala but for one value, the long semi-axis, and draws an ellipse in
// place of the straight samples.
void frmMassstab::Zeichne_Massstab_Fehlerellipse(int k)
{
    platform::Bildflaeche* pic = picVektorElli;
    Bereite_Bild_vor(pic);
    const Einstellungen& e = core_.einstellungen;
    const Maximatabelle& mx = core_.netz.maxima;
    const float f = Faktor(k);
    const float innen = static_cast<float>(pic->ScaleHeight());
    const float m = innen / 2;
    const double N = mx.Maximum_NP_Wert[k];
    if (e.vektNdrw[k] >= 1) {
        pic->ForeColor(e.vektNrgb[k]);
        pic->DrawWidth(e.vektNdrw[k]);
        // Only the horizontal semi-axis a is to scale. The vertical one is fixed at 0.8 of half
        // the picture height, so the curve stays clear of the upper and lower edges.
        const double a = f * N, b = 0.8 * m;
        // Starts at the right vertex (a, 0) and goes to (-a, 0) in 50 steps of 3.6 degrees, each
        // drawing one piece above and its mirror image below. The centre is at x = 0, so the right
        // half lies in the picture, and its vertex marks a on the scale.
        double x0 = a, d0 = 0;
        for (int i = 1; i <= 50; ++i) {
            const double t = i * M_PI / 50;
            const double x = a * std::cos(t), d = b * std::sin(t);
            pic->Line(x0, m - d0, x, m - d);
            pic->Line(x0, m + d0, x, m + d);
            x0 = x;
            d0 = d;
        }
    }
    const Einheitsbalken u = Bestimme_Einheitsbalken(f, Breite_Muster);
    pic->ForeColor(Schwarz);
    pic->DrawWidth(1);
    if (u.Strich)
        pic->Line(u.u, 0, u.u, innen);
    Setze_Label(lblEinheitElli, u.Text, pic, u.Strich ? u.u : f / 10);
    const float x = f * static_cast<float>(N);
    QString text = QStringLiteral("max. a: ") + Zahltext(N, "####0.0") + QStringLiteral(" cm");
    // The same sign as for the vectors: the vertex lies beyond the right edge of the picture.
    if (x > Breite_Muster)
        text += QStringLiteral(" >");
    if (e.vektNdrw[k] < 1)
        text += QStringLiteral(" (nicht dargestellt)");
    Setze_Label(lblMaxNPElli, text, pic, x);
    QString b;
    // The place is named for a positive value with a known point; otherwise b stays empty and
    // clears the old caption.
    if (N > 0 && !mx.Maximum_NP_Punkt[k].empty())
        b = QStringLiteral("bei: ") + Anzeige(mx.Maximum_NP_Punkt[k]);
    lblBeiNPElli->setCaption(b);
    lblBeiNPElli->adjustSize();
}

} // namespace kalmor::hauptfenster
