// The controls of frmDarstellungen and the connection of their events to the handlers.
// Positions are twips; controls on a page are placed as on the shown page of the tab
// control, less the height of the tab strip, controls in a frame relative to the frame.
#include "darstellungen_hilfen.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/forms/entwurf.h"

namespace kalmor::dialoge {

using namespace hilfe;

namespace {

// Page positions of the layout count from the top of the tab control, strip included.
constexpr int kStreifen = 1200;

// Returns the pointer it was given in its own type, so a control can be created, placed and
// assigned in one expression. The call inside is qualified because a plain Lage would find this
// template again.
template <class W>
W* Lage(W* w, int left, int top, int breite, int hoehe)
{
    forms::Lage(w, left, top, breite, hoehe);
    return w;
}

// All labels made here are 255 twips high; only the width can be chosen. Labels beside a text box
// are placed 30 twips lower than the box, for example 1770 against 1740, so that the two texts
// line up.
forms::Label* Text_label(QWidget* parent, const QString& name, const QString& text, int left, int top,
                         int breite = 2200)
{
    return Lage(new forms::Label(name, text, parent), left, top, breite, 255);
}

// Overload for labels that no code looks up by name. The compiler tells the two apart by the third
// argument, a text in the one and a position in the other.
forms::Label* Text_label(QWidget* parent, const QString& text, int left, int top, int breite = 2200)
{
    return Text_label(parent, QString(), text, left, top, breite);
}

forms::Frame* Rahmen(QWidget* parent, const QString& name, const QString& caption, int left, int top, int breite,
                     int hoehe)
{
    return Lage(new forms::Frame(name, caption, parent), left, top, breite, hoehe);
}

forms::CommandButton* Knopf(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                            int breite = 1455, int hoehe = 375)
{
    return Lage(new forms::CommandButton(name, caption, parent), left, top, breite, hoehe);
}

forms::TextBox* Box(QWidget* parent, const QString& name, int left, int top, int breite = 975, int hoehe = 285)
{
    return Lage(new forms::TextBox(name, parent), left, top, breite, hoehe);
}

// Sample pictures are placed through their own Lage_twips and not through the Lage template, so
// every Musterbild in this file gets its place by that one method.
Musterbild* Bild(QWidget* parent, const QString& name, int left, int top, int breite, int hoehe)
{
    auto* b = new Musterbild(name, parent);
    b->Lage_twips(left, top, breite, hoehe);
    return b;
}

// Decodes texts with umlauts, which occur in captions and also in some object names. The source
// must therefore stay saved as UTF-8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// The number is the position in the order in which Baue_Rahmen adds the pages: 0 and 1 names and
// points, 2 and 3 observations, 4 and 5 vectors, 6 the test, 7 the boundaries. In the pairs 0/1
// and 2/3 the plot page follows the screen page.
QWidget* frmDarstellungen::Seite(int tab) const { return tab_darstellungen->widget(tab); }

// Must run before the other Baue_ methods, since they fetch their parent page through Seite and
// the tab control and its pages are made here. The controls to the right of the tabs belong to the
// form itself and stay visible on each page.
void frmDarstellungen::Baue_Rahmen()
{
    Setze_Clientgroesse(10455, 8055);
    // Two tabs in each of four rows, 300 twips a row: the strip is kStreifen high.
    tab_darstellungen = Lage(new forms::Registerkarten(QStringLiteral("tab_darstellungen"), 2, kStreifen / 4, this),
                             120, 120, 8175, 7815);
    // The order of the titles fixes the page numbers that Seite is called with. A page inserted in
    // the middle shifts the later ones, and the numbers in the Baue_ methods have to follow.
    for (const char* titel : {"Bezeichnungen, Punkte auf Bildschirm", "Bezeichnungen, Punkte im Plott",
                              "Beobachtungen auf Bildschirm", "Beobachtungen im Plott", "Vektoren Lage",
                              "Vektoren Höhe", "Statistischer Test", "Verwaltungsgrenzen"})
        tab_darstellungen->addTab(new QWidget, U(titel));
    // Set after the loop, so that no page change while the pages are being added can reach the
    // handler before the controls on them exist.
    tab_darstellungen->Click = [this](int PreviousTab) { tab_darstellungen_Click(PreviousTab); };

    lbl_grundriss_mass = Lage(new forms::Label(QStringLiteral("lbl_grundriss_mass"), U("bei Maßstab Grundriss 1:"), this),
                              8280, 1680, 2055, 255);
    cbo_grundriss_mass = Lage(new Eingabecombo(QStringLiteral("cbo_grundriss_mass"), this), 9000, 2040, 1335, 315);
    cbo_grundriss_mass->Click = [this] { cbo_grundriss_mass_Aenderung(); };
    // A typed scale is taken over on leaving the box as well as on Enter (key code 13) and on a
    // choice from the list. All three ways end in the same method, which may thus run twice for
    // one input, first on Enter and then on leaving.
    cbo_grundriss_mass->LostFocus = [this] { cbo_grundriss_mass_Aenderung(); };
    cbo_grundriss_mass->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == 13)
            cbo_grundriss_mass_Aenderung();
    };
    lbl_ueberhoehung = Lage(new forms::Label(U("lbl_überhöhung"), U("Überhöhung der Strichstärken im Plott:"), this),
                            8400, 2880, 1935, 495);
    lbl_ueberhoehung->setWordWrap(true);
    cbo_ueberhoehung = Lage(new Eingabecombo(U("cbo_überhöhung"), this), 9000, 3480, 1335, 315);
    cbo_ueberhoehung->Click = [this] { cbo_ueberhoehung_Aenderung(); };
    // Unlike the scale box above, this one gets no LostFocus handler: a typed factor reaches
    // cbo_ueberhoehung_Aenderung through Enter, a listed one through Click.
    cbo_ueberhoehung->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == 13)
            cbo_ueberhoehung_Aenderung();
    };
    cmd_abbrechen = Knopf(this, QStringLiteral("cmd_abbrechen"), QStringLiteral("Abbrechen"), 8880, 6840);
    cmd_abbrechen->Click = [this] { cmd_abbrechen_Click(); };
    cmd_ok = Knopf(this, QStringLiteral("cmd_ok"), QStringLiteral("OK"), 8880, 7320);
    cmd_ok->Click = [this] { cmd_ok_Click(); };
}

// Builds the screen page and the plot page in one loop from the same layout. Controls are first
// held in local pointers and handed to the members of the page at the end of each pass; the number
// boxes are connected after the loop, when the members of both pages are set, because the offset
// boxes refer to each other across the pages.
void frmDarstellungen::Baue_Bezeichnungsseiten()
{
    const QStringList klassen{QStringLiteral("TP"), QStringLiteral("AP(1)"), QStringLiteral("AP(2)"),
                              QStringLiteral("sonst.")};
    for (bool plott : {false, true}) {
        QWidget* seite = Seite(plott ? 1 : 0);
        const QString s = plott ? QStringLiteral("_plott") : QStringLiteral("_screen");
        // The plot frame is 360 twips higher, exactly one row, because it has an additional row
        // for the text height.
        const int punkthoehe = plott ? 3300 : 2940;
        // The frame of the screen page has a name of its own spelling that is not formed from s,
        // so a search by name has to use it exactly as written here.
        auto* fra_pubez = Rahmen(seite, plott ? QStringLiteral("fra_pubez_plott") : QStringLiteral("fra_pubez_sreen"),
                                 QStringLiteral(" Punkte "), 120, 1320 - kStreifen, 7455, punkthoehe);
        auto* pic = Bild(fra_pubez, "pic_pubez" + s, 120, 360, 7215, 975);
        auto& lbl_pa = plott ? lbl_pa_plott : lbl_pa_screen;
        // The four class labels are children of the picture and are kept under the indexes 0 to 3.
        // Only their top is set here. The click handlers copy plott and k, since both loop
        // variables are gone when a click arrives.
        for (int k = 0; k <= 3; ++k) {
            auto* l = new Bildlabel(QString(), klassen[k], pic);
            l->setAlignment(Qt::AlignCenter);
            lbl_pa.Hinzu(k, l);
            l->setTop(120);
            l->Click = [this, plott, k] { lbl_pa_Click(plott, k); };
        }
        // Sample text drawn as a label on the picture. It sizes itself to its font, so its height
        // stands for the text height when the offsets are converted from per cent further down. It
        // stays hidden until other code shows it.
        auto* lbl_pubez = new Bildlabel("lbl_pubez" + s, QStringLiteral("1234567890ABCDEF"), pic);
        lbl_pubez->setBorderStyle(1);
        lbl_pubez->setAutoSize(true);
        lbl_pubez->hide();
        auto* lbl_auswahl = Text_label(fra_pubez, "lbl_auswahl_pa" + s, QString(), 120, 1380, 5000);
        auto* lbl_radius = Text_label(fra_pubez, "lbl_punktradius" + s, QStringLiteral("Radius Punktsignatur:"), 120, 1770, 2500);
        auto* txt_radius = Box(fra_pubez, "txt_punktradius" + s, 2700, 1740);
        Text_label(fra_pubez, plott ? QStringLiteral("mm") : QStringLiteral("Twips"), 3780, 1770, 1500);
        // Top of the current label row, moved on by 360 for each row. On the screen page the
        // offsets lie at 2130 and 2490; on the plot page the text height takes 2130 and the
        // offsets move to 2490 and 2850.
        int zeile = 2130;
        // Stays null in the screen pass, where the text height is not entered in a box; the
        // pointer is stored only in the plot branch below.
        forms::TextBox* txt_hoehe = nullptr;
        if (plott) {
            Text_label(fra_pubez, U("Schrifthöhe Bezeichnungen:"), 120, zeile, 2500);
            txt_hoehe = Box(fra_pubez, QStringLiteral("txt_pubez_schrift_plott"), 2700, zeile - 30);
            Text_label(fra_pubez, U("mm (genähert)"), 3780, zeile, 1500);
            zeile += 360;
        }
        Text_label(fra_pubez, QStringLiteral("Standard Offset Text rechts:"), 120, zeile, 2500);
        auto* txt_rechts = Box(fra_pubez, "txt_offset_rechts" + s, 2700, zeile - 30);
        Text_label(fra_pubez, U("% der Schrifthöhe"), 3780, zeile, 1800);
        zeile += 360;
        Text_label(fra_pubez, QStringLiteral("Standard Offset Text hoch:"), 120, zeile, 2500);
        auto* txt_hoch = Box(fra_pubez, "txt_offset_hoch" + s, 2700, zeile - 30);
        Text_label(fra_pubez, U("% der Schrifthöhe"), 3780, zeile, 1800);
        auto* cmd_pubez = Knopf(fra_pubez, "cmd_pubez_schrift" + s, QStringLiteral("Schrift"), 5880, zeile - 75);

        // Places the second frame 120 twips below the first: 120 + 2940 + 120 = 3180 on the screen
        // page and 120 + 3300 + 120 = 3540 on the plot page. A change of punkthoehe moves it
        // along.
        const int nubtop = 1320 - kStreifen + punkthoehe + 120;
        auto* fra_nubez = Rahmen(seite, "fra_nubez" + s, QStringLiteral(" Nummerierungsbezirke "), 120, nubtop, 7455,
                                 plott ? 1935 : 1815);
        auto* pic_nubez = Bild(fra_nubez, "pic_nubez" + s, 120, 360, 7215, 975);
        auto* lbl_nubez = new Bildlabel("lbl_nubez" + s, plott ? QStringLiteral("12345678") : QStringLiteral(" 12345678"),
                                        pic_nubez);
        lbl_nubez->setBorderStyle(1);
        lbl_nubez->setAutoSize(true);
        lbl_nubez->hide();
        forms::TextBox* txt_nubez = nullptr;
        if (plott) {
            Text_label(fra_nubez, U("Schrifthöhe Bezeichnungen:"), 120, 1470, 2500);
            txt_nubez = Box(fra_nubez, QStringLiteral("txt_nubez_schrift_plott"), 2700, 1440);
            Text_label(fra_nubez, U("mm (genähert)"), 3780, 1470, 1500);
        }
        auto* cmd_nubez = Knopf(fra_nubez, "cmd_nubez_schrift" + s, QStringLiteral("Schrift"), 5880, 1380);
        // The layout height 7200 less the strip of 1200 gives 6000 on the page. The frames above
        // have to end before that; the lower plot frame ends at 3540 + 1935 = 5475.
        auto* cmd_standard = Knopf(seite, "cmd_standard_bezpun" + s, QStringLiteral("Standard"), 6000, 7200 - kStreifen);

        // The handlers carry only the page flag and find their controls through the members. They
        // may therefore run only after the assignments below, which holds because they wait for
        // user events.
        pic->MouseDown_ = [this, plott](int, int, double X, double) { pic_pubez_MouseDown(plott, X); };
        pic->GotFocus = [this, plott] { pic_pubez_GotFocus(plott); };
        pic->LostFocus = [this, plott] { pic_pubez_LostFocus(plott); };
        pic->KeyDown = [this, plott](int& KeyCode, int) { pic_pubez_KeyDown(plott, KeyCode); };
        // This sample has no mouse or key handlers, so it is kept out of the tab order and the
        // keyboard focus goes to the controls that react.
        pic_nubez->setFocusPolicy(Qt::NoFocus);

        if (!plott) {
            fra_pubez_sreen = fra_pubez;
            pic_pubez_screen = pic;
            lbl_pubez_screen = lbl_pubez;
            lbl_auswahl_pa_screen = lbl_auswahl;
            lbl_punktradius_screen = lbl_radius;
            txt_punktradius_screen = txt_radius;
            txt_offset_rechts_screen = txt_rechts;
            txt_offset_hoch_screen = txt_hoch;
            cmd_pubez_schrift_screen = cmd_pubez;
            fra_nubez_screen = fra_nubez;
            pic_nubez_screen = pic_nubez;
            lbl_nubez_screen = lbl_nubez;
            cmd_nubez_schrift_screen = cmd_nubez;
            cmd_standard_bezpun_screen = cmd_standard;
        } else {
            fra_pubez_plott = fra_pubez;
            pic_pubez_plott = pic;
            lbl_pubez_plott = lbl_pubez;
            lbl_auswahl_pa_plott = lbl_auswahl;
            lbl_punktradius_plott = lbl_radius;
            txt_punktradius_plott = txt_radius;
            txt_pubez_schrift_plott = txt_hoehe;
            txt_offset_rechts_plott = txt_rechts;
            txt_offset_hoch_plott = txt_hoch;
            cmd_pubez_schrift_plott = cmd_pubez;
            fra_nubez_plott = fra_nubez;
            pic_nubez_plott = pic_nubez;
            lbl_nubez_plott = lbl_nubez;
            txt_nubez_schrift_plott = txt_nubez;
            cmd_nubez_schrift_plott = cmd_nubez;
            cmd_standard_bezpun_plott = cmd_standard;
            // Exists only on the plot page, 120 twips below the lower frame: 3540 + 2055 = 5595,
            // while the frame ends at 5475. With its height of 255 it stays above the Standard
            // button at 6000.
            lbl_druckerda = Text_label(seite, QStringLiteral("lbl_druckerda"),
                                       U("Drucker nicht verfügbar! Schrifthöhe nur in mm einzugeben."), 120,
                                       nubtop + 2055, 5700);
        }
    }

    // The boxes connected below write straight into these settings as soon as an input is taken
    // over, not only when OK is pressed. Code that has to undo changes needs a copy made
    // beforehand.
    Einstellungen& e = core_.einstellungen;
    // The radius is taken over first and the sample drawn second, so that the picture already
    // shows the new size.
    for (bool plott : {false, true})
        Zahlenbox(plott ? txt_punktradius_plott : txt_punktradius_screen, [this, plott] {
            Uebernimm_Punktradius(plott);
            Zeichne_Muster_Punkte(plott);
        });
    // The text heights are reduced to single precision by Einfach before they are stored, whereas
    // the offsets below keep the value as Wert delivers it.
    Zahlenbox(txt_pubez_schrift_plott, [this] {
        core_.einstellungen.pubsizplo = Einfach(Wert(txt_pubez_schrift_plott->Text()));
        Zeichne_Muster_Punkte_Plott();
    });
    Zahlenbox(txt_nubez_schrift_plott, [this] {
        core_.einstellungen.nubsizplo = Einfach(Wert(txt_nubez_schrift_plott->Text()));
        Zeichne_Muster_Nummerierungsbezirk_Plott();
    });
    // The offsets are one value for screen and plot: the other tab's box and label follow.
    auto offset = [this](double& wert, forms::TextBox* box, bool plott, forms::TextBox* andere) {
        // The callback outlives this method, so it holds the address of the setting and copies of
        // the box pointers and nothing local by reference. The settings object must stay at its
        // address as long as the boxes exist; assigning new contents to it does no harm.
        Zahlenbox(box, [this, p = &wert, box, plott, andere] {
            *p = Wert(box->Text());
            // Redraws only the page on which the input was made. The rest of the callback brings
            // the other page into line without drawing its sample again.
            Zeichne_Muster_Punkte(plott);
            andere->setTextWert(Format(*p, "####0.0"));
            // The plot label is placed by its picture's inner size in millimetres, the
            // screen label by the picture's outer size in twips.
            Bildlabel& l = plott ? *lbl_pubez_screen : *lbl_pubez_plott;
            const double W = plott ? pic_pubez_screen->Width() : pic_pubez_plott->ScaleWidth();
            const double H = plott ? pic_pubez_screen->Height() : pic_pubez_plott->ScaleHeight();
            const double h = l.Height();
            // The offsets are per cent of the label height, measured from the centre of the
            // picture. With W = 7200, H = 960, h = 240, stanplt = 50 and stanptp = 100 the left
            // edge is 3600 + 120 = 3720 and the top 480 - 240 = 240. The second term is subtracted
            // because y grows downwards.
            l.setLeft(W / 2 + h * core_.einstellungen.stanplt / 100);
            l.setTop(H / 2 - h * core_.einstellungen.stanptp / 100);
        });
    };
    // Each setting is connected twice, once for each page, and each call names the box of the
    // other page for the same direction. A mixed-up pair would write the sideways offset into the
    // box for the height.
    offset(e.stanplt, txt_offset_rechts_screen, false, txt_offset_rechts_plott);
    offset(e.stanptp, txt_offset_hoch_screen, false, txt_offset_hoch_plott);
    offset(e.stanplt, txt_offset_rechts_plott, true, txt_offset_rechts_screen);
    offset(e.stanptp, txt_offset_hoch_plott, true, txt_offset_hoch_screen);

    cmd_pubez_schrift_screen->Click = [this] { cmd_pubez_schrift_screen_Click(); };
    cmd_nubez_schrift_screen->Click = [this] { cmd_nubez_schrift_screen_Click(); };
    cmd_pubez_schrift_plott->Click = [this] { cmd_pubez_schrift_plott_Click(); };
    cmd_nubez_schrift_plott->Click = [this] { cmd_nubez_schrift_plott_Click(); };
    cmd_standard_bezpun_screen->Click = [this] { cmd_standard_bezpun_screen_Click(); };
    cmd_standard_bezpun_plott->Click = [this] { cmd_standard_bezpun_plott_Click(); };
}

// Builds three equal frames on the screen page and on the plot page from one table, then connects
// the six boxes to their settings and samples.
void frmDarstellungen::Baue_Beobachtungsseiten()
{
    // The frame names follow no common pattern and are listed in full for both pages. The names of
    // the pictures, boxes and labels are put together from the middle part and the page suffix.
    struct Signatur {
        const char* rahmen_screen;
        const char* rahmen_plott;
        const char* caption;
        const char* name;       // middle part of the box, label and picture names
        const char* beschriftung;
    };
    const Signatur signaturen[] = {
        {"frm_terstrecken_screen", "frm_terstrecken", " Strecken, Höhenunterschiede (terr.) ", "terstrecken",
         "Signaturgröße:"},
        {"fra_gpsstrecken_screen", "fra_gpsstrecken_plott", " GPS-Strecken, GPS-Höhenunterschiede, GPS-Raumvektoren ",
         "gpsstrecken", "Signaturgröße:"},
        {"fra_orientierung_screen", "fra_orientierung_plott", " Orientierungsrichtungen ", "orientierung", "Länge:"},
    };
    Einstellungen& e = core_.einstellungen;
    for (bool plott : {false, true}) {
        QWidget* seite = Seite(plott ? 3 : 2);
        const QString s = plott ? QStringLiteral("_plott") : QStringLiteral("_screen");
        // Counted from the top of the tab control. Less the strip, the frames start at 840, 2400
        // and 3960; with a height of 1455 and a step of 1560 there are 105 twips between them, and
        // the last ends at 5415, above the button at 6000.
        int top = 2040;
        // The index is that of the table above: 0 terrestrial, 1 GPS, 2 orientation. The
        // assignments to the members after the loop rely on it, so rows of the table must not
        // change places alone.
        std::array<forms::TextBox*, 3> boxen{};
        std::array<Musterbild*, 3> bilder{};
        for (int i = 0; i < 3; ++i, top += 1560) {
            const Signatur& sig = signaturen[i];
            auto* fra = Rahmen(seite, U(plott ? sig.rahmen_plott : sig.rahmen_screen), U(sig.caption), 120,
                               top - kStreifen, 7455, 1455);
            const QString name = U(sig.name);
            bilder[i] = Bild(fra, "pic_" + name + s, 120, 360, 7215, 495);
            bilder[i]->setFocusPolicy(Qt::NoFocus);
            Text_label(fra, "lbl_" + name + "_sig" + s, U(sig.beschriftung), 120, 990);
            boxen[i] = Box(fra, "txt_" + name + "_sig" + s, 2400, 960);
            Text_label(fra, "lbl_" + name + "_mm" + s, plott ? QStringLiteral("mm") : QStringLiteral("Twips"), 3480, 990,
                       1000);
        }
        auto* standard = Knopf(seite, "cmd_standard_art" + s, QStringLiteral("Standard"), 6000, 7200 - kStreifen);
        if (!plott) {
            txt_terstrecken_sig_screen = boxen[0];
            txt_gpsstrecken_sig_screen = boxen[1];
            txt_orientierung_sig_screen = boxen[2];
            pic_terstrecken_screen = bilder[0];
            pic_gpsstrecken_screen = bilder[1];
            pic_orientierung_screen = bilder[2];
            cmd_standard_art_screen = standard;
            standard->Click = [this] { cmd_standard_art_screen_Click(); };
        } else {
            txt_terstrecken_sig_plott = boxen[0];
            txt_gpsstrecken_sig_plott = boxen[1];
            txt_orientierung_sig_plott = boxen[2];
            pic_terstrecken_plott = bilder[0];
            pic_gpsstrecken_plott = bilder[1];
            pic_orientierung_plott = bilder[2];
            cmd_standard_art_plott = standard;
            standard->Click = [this] { cmd_standard_art_plott_Click(); };
        }
    }
    // Connects a box with one setting and the method that draws its sample. The value is stored
    // before muster runs, because the drawing methods take the size from the settings and not from
    // the box.
    auto box = [](forms::TextBox* b, double& wert, std::function<void()> muster) {
        Zahlenbox(b, [b, p = &wert, muster] {
            *p = Wert(b->Text());
            muster();
        });
    };
    box(txt_terstrecken_sig_screen, e.Stquerscr, [this] { Zeichne_Muster_Strecke_Bildschirm(); });
    box(txt_gpsstrecken_sig_screen, e.Stkreuscr, [this] { Zeichne_Muster_GPS_Bildschirm(); });
    box(txt_orientierung_sig_screen, e.lenoriscr, [this] { Zeichne_Muster_Orientierung_Bildschirm(); });
    box(txt_terstrecken_sig_plott, e.Stquerplo, [this] { Zeichne_Muster_Strecke_Plott(); });
    box(txt_gpsstrecken_sig_plott, e.Stkreuplo, [this] { Zeichne_Muster_GPS_Plott(); });
    box(txt_orientierung_sig_plott, e.lenoriplo, [this] { Zeichne_Muster_Orientierung_Plott(); });
}

// Called once for each of the two vector pages; hoehe selects the page, the captions and the
// members that are filled. The references to the control arrays let the rest of the method work
// the same way for both.
void frmDarstellungen::Baue_Vektorseite(bool hoehe)
{
    QWidget* seite = Seite(hoehe ? 5 : 4);
    const QStringList rahmen = hoehe ? QStringList{QStringLiteral("fra_haende"), QStringLiteral("fra_hrestk"),
                                                   QStringLiteral("fra_hfehl")}
                                     : QStringList{QStringLiteral("fra_laende"), QStringLiteral("fra_lrestkl"),
                                                   QStringLiteral("fra_lfehl")};
    const QStringList captions = hoehe ? QStringList{U(" Höhenänderungen: "), U(" Höhenrestklaffungen: "),
                                                     U(" Mittlere Höhenfehler: ")}
                                       : QStringList{U(" Lageänderungen: "), U(" Lagerestklaffungen: "),
                                                     U(" Lagefehlerellipsen: ")};
    auto& bilder = hoehe ? picVektorHoehe : picVektorLage;
    auto& combos = hoehe ? cbo_vekt_mass_hoehe : cbo_vekt_mass_lage;
    auto& einheiten = hoehe ? lblEinheitHoehe : lblEinheitLage;
    auto& boxen = hoehe ? txtMaxwertHoehe : txtMaxwertLage;
    // These tops already count from the page, so kStreifen is not subtracted here as on the other
    // pages. The third frame ends at 3660 + 1935 = 5595, just above the labels at 5700.
    const int tops[] = {60, 1860, 3660};
    for (int k = 1; k <= 3; ++k) {
        // Only the third frame of the position page shows an ellipse. Its picture needs height,
        // 975 instead of 255, and so starts at 840 instead of 1200, and the controls above it move
        // up too.
        const bool ellipse = !hoehe && k == 3;
        auto* fra = Rahmen(seite, rahmen[k - 1], captions[k - 1], 120, tops[k - 1], 7455, k == 3 ? 1935 : 1740);
        auto* bild = new Musterbild(QString(), fra);
        bild->Lage_twips(120, ellipse ? 840 : 1200, 4815, ellipse ? 975 : 255);
        bild->setFocusPolicy(Qt::NoFocus);
        bilder.Hinzu(k, bild);
        bild->MouseDown_ = [this, hoehe, k](int, int, double X, double) { picVektor_MouseDown(hoehe, k, X); };
        auto* einheit = new forms::Label(QString(), QStringLiteral("m/dm/cm"), fra);
        einheiten.Hinzu(k, einheit);
        // Only moved and not given a size, since adjustSize fits the label to its text. move
        // counts in pixels, hence the conversion. In both layouts the label lies 240 twips above
        // the picture.
        einheit->move(forms::Pixel(120), forms::Pixel(ellipse ? 600 : 960));
        einheit->adjustSize();
        // Two boxes belong to each frame: 1 and 2 to the first, 3 and 4 to the second, 5 and 6 to
        // the third. Odd numbers are the AP boxes, so from n the frame is (n + 1) / 2 in whole
        // numbers, 3 for n = 5 and for n = 6.
        for (int n = 2 * k - 1; n <= 2 * k; ++n) {
            auto* box = new Maxwertbox(QString(), fra);
            boxen.Hinzu(n, box);
            const bool ap = n % 2 == 1;
            // Box 5 is still created and entered in the array, because the loop over boxen(1) to
            // boxen(6) further down reaches it and the numbering has to stay without a gap.
            if (k == 3 && ap) {
                // No AP ellipse and no AP height error exist: designed invisible and disabled.
                Lage(box, 4320, 240, 735, 255);
                box->setVisible(false);
                box->setEnabled(false);
            } else {
                Lage(box, 120, ellipse ? 360 : (ap ? 390 : 660), 735, 255);
            }
            box->Click = [this, hoehe, n] { txtMaxwert_Click(hoehe, n); };
            box->KeyDown = [this, hoehe, n](int& KeyCode, int) { txtMaxwert_KeyDown(hoehe, n, KeyCode); };
            // The border marks the box that has the focus. The handlers need only the box itself,
            // so its number is not captured.
            box->GotFocus = [box] { box->setBorderStyle(1); };
            box->LostFocus = [box] { box->setBorderStyle(0); };
        }
        Text_label(fra, U("Maßstab 1:"), 5160, 1230, 1000);
        auto* combo = Lage(new Eingabecombo(QString(), fra), 6240, 1170, 1095, 315);
        combos.Hinzu(k, combo);
        combo->Click = [this, hoehe, k] { cbo_vekt_mass_Click(hoehe, k); };
        combo->KeyDown = [this, hoehe, k](int& KeyCode, int) { cbo_vekt_mass_KeyDown(hoehe, k, KeyCode); };
    }
    // The height page uses the umlaut in its object names, while the members are written with oe.
    // A search by name must use the form with the umlaut.
    const QString s = hoehe ? U("höhe") : QStringLiteral("lage");
    auto* fuer = Text_label(seite, U("lbl_Für_vekt_") + s, QString(), 120, 5700, 5000);
    // Has the same place as the label before it, which does not show because it is hidden below.
    // Its font is the one the boxes are measured with.
    auto* test = Text_label(seite, hoehe ? U("lblTestVektHöhe") : QStringLiteral("lblTestVektLage"),
                            QStringLiteral("lbl_test"), 120, 5700, 1000);
    QFont messschrift(QStringLiteral("MS Sans Serif"));
    messschrift.setPointSizeF(8.25);
    messschrift.setBold(true);
    test->setFont(messschrift);
    test->setFrameStyle(QFrame::Box | QFrame::Plain);
    test->setVisible(false);
    // The boxes show their text in the measuring font, bold only while selected; so a box
    // measured bold always holds its text.
    QFont boxschrift = messschrift;
    boxschrift.setBold(false);
    for (int n = 1; n <= 6; ++n)
        boxen(n).setFont(boxschrift);
    auto* farbe = Knopf(seite, "cmd_vekt_farbe_" + s, QStringLiteral("Farbe"), 120, 6000, 1335);
    auto* strich = Knopf(seite, "cmd_vekt_strich_" + s, QStringLiteral("Strich"), 1560, 6000, 1335);
    auto* standard = Knopf(seite, "cmd_standard_vekt_" + s, QStringLiteral("Standard"), 6000, 6000);
    farbe->Click = [this, hoehe] { cmd_vekt_farbe_Click(hoehe); };
    strich->Click = [this, hoehe] { cmd_vekt_strich_Click(hoehe); };
    standard->Click = [this, hoehe] { cmd_standard_vekt_Click(hoehe); };
    if (hoehe) {
        lbl_Fuer_vekt_hoehe = fuer;
        lblTestVektHoehe = test;
        cmd_vekt_farbe_hoehe = farbe;
        cmd_vekt_strich_hoehe = strich;
        cmd_standard_vekt_hoehe = standard;
    } else {
        lbl_Fuer_vekt_lage = fuer;
        lblTestVektLage = test;
        cmd_vekt_farbe_lage = farbe;
        cmd_vekt_strich_lage = strich;
        cmd_standard_vekt_lage = standard;
    }
}

// Builds four rows of class boundaries, each with a picture of its classes. The row number k is
// the same for the frame, the picture, the marker and the call of Pruefe_Testreihe: 1 EV, 2 NV, 3
// EP / EH, 0 the limit.
void frmDarstellungen::Baue_Testseite()
{
    QWidget* seite = Seite(6);
    struct Reihe {
        int k;
        const char* caption;
        int top;
        int zellen;
    };
    // The order of the rows is the one on the page, so the limit with number 0 stands last. A row
    // with n boundaries has n + 1 cells: one box for EV gives 2, three for NV give 4, two for EP /
    // EH give 3. The limit row is the exception with one box and one cell.
    const Reihe reihen[] = {{1, " EV: ", 1800, 2}, {2, " NV: ", 3000, 4}, {3, " EP / EH: ", 4200, 3},
                            {0, " Grenzwert für EV zur Darstellung von NV, EP, EH: ", 5400, 1}};
    // Width of one class in twips. The picture is exactly as wide as its cells, 4 * 975 = 3900 for
    // NV, so code that turns an X into a cell has to use the same width.
    constexpr int kZelle = 975;
    // Filled by row number and not by the order of the table, so that the boxes below can name
    // their frame as fra[1] or fra[0].
    std::array<forms::Frame*, 4> fra{};
    for (const Reihe& r : reihen) {
        fra[r.k] = Rahmen(seite, QStringLiteral("fra_testwert(%1)").arg(r.k), U(r.caption), 120, r.top - kStreifen,
                          5535, 1095);
        auto* bild = new Musterbild(QString(), fra[r.k]);
        bild->Lage_twips(120, 720, kZelle * r.zellen, 255);
        pic_testwert.Hinzu(r.k, bild);
        // Marker for the selected cell, a child of the picture and hidden at first. AutoSize is
        // off because its text is empty and the size has to be set by hand.
        auto* marke = new Bildlabel(QString(), QString(), bild);
        marke->setAutoSize(false);
        marke->setBorderStyle(1);
        marke->hide();
        lbl_testwert.Hinzu(r.k, marke);
        // Copied out of the table row because r refers to an array that is gone when the method
        // ends, while the handlers live on.
        const int k = r.k;
        bild->MouseDown_ = [this, k](int, int, double X, double) { pic_testwert_MouseDown(k, X); };
        // The key handler gets no row number, unlike the mouse handler, so the row it acts on has
        // to come from the state of the form.
        bild->KeyDown = [this](int& KeyCode, int) { pic_testwert_KeyDown(KeyCode); };
        // lbl_hinweis_test is created only further down. The handler reads the member when the
        // focus arrives, so the order is harmless as long as no picture gets the focus while the
        // page is being built.
        bild->GotFocus = [this] { lbl_hinweis_test->setText(QStringLiteral("weitere Auswahl duch Pfeiltasten")); };
        bild->LostFocus = [this] { lbl_hinweis_test->setText(QString()); };
    }
    // Boxes and boundary signs alternate without overlapping: the first sign fills 120 to 720, the
    // first box 720 to 1335, the next sign starts at 1440 and, 240 wide, ends at 1680, where the
    // second box begins. Both lists have to be changed together.
    const int links[] = {720, 1680, 2640};
    const int grenzen[] = {120, 1440, 2400, 3360};
    txt_ev_wert = Box(fra[1], QStringLiteral("txt_ev_wert"), links[0], 360, 615, 285);
    // The EV row reads downwards from 100 to 0, while the NV and EP / EH rows rise from 0.0.
    Text_label(fra[1], QStringLiteral("lbl_ev_wert1"), QStringLiteral("100  >"), grenzen[0], 390, 600);
    Text_label(fra[1], QStringLiteral("lbl_ev_wert2"), QStringLiteral("> 0.0 %"), grenzen[1], 390, 900);
    for (int i = 1; i <= 3; ++i)
        txt_nv_wert.Hinzu(i, Box(fra[2], QString(), links[i - 1], 360, 615, 285));
    Text_label(fra[2], QStringLiteral("lbl_nv_wert1"), QStringLiteral("0.0  <"), grenzen[0], 390, 600);
    Text_label(fra[2], QStringLiteral("lbl_nv_wert2"), QStringLiteral("<"), grenzen[1], 390, 240);
    Text_label(fra[2], QStringLiteral("lbl_nv_wert3"), QStringLiteral("<"), grenzen[2], 390, 240);
    Text_label(fra[2], QStringLiteral("lbl_nv_wert4"), QStringLiteral("< ..."), grenzen[3], 390, 900);
    for (int i = 1; i <= 2; ++i)
        txt_ep_wert.Hinzu(i, Box(fra[3], QString(), links[i - 1], 360, 615, 285));
    Text_label(fra[3], QStringLiteral("lbl_ep_wert1"), QStringLiteral("0.0  <"), grenzen[0], 390, 600);
    Text_label(fra[3], QStringLiteral("lbl_ep_wert2"), QStringLiteral("<"), grenzen[1], 390, 240);
    Text_label(fra[3], QStringLiteral("lbl_ep_wert3"), QStringLiteral("< ... cm"), grenzen[2], 390, 900);
    txt_grenzwert = Box(fra[0], QStringLiteral("txt_grenzwert"), links[0], 360, 615, 285);
    Text_label(fra[0], QStringLiteral("lbl_grenzwert1"), QStringLiteral("EV <"), grenzen[0], 390, 600);
    Text_label(fra[0], QStringLiteral("lbl_grenzwert2"), QStringLiteral("%"), grenzen[1], 390, 600);
    Text_label(fra[0], QStringLiteral("lbl_grenzwert3"), QStringLiteral("(NV, EP, EH nicht definiert)"), 1440, 750, 2175);

    // Each box passes only its row number, so the check covers the whole row and not just the box
    // that was changed.
    Zahlenbox(txt_ev_wert, [this] { Pruefe_Testreihe(1); });
    for (int i = 1; i <= 3; ++i)
        Zahlenbox(&txt_nv_wert(i), [this] { Pruefe_Testreihe(2); });
    for (int i = 1; i <= 2; ++i)
        Zahlenbox(&txt_ep_wert(i), [this] { Pruefe_Testreihe(3); });
    Zahlenbox(txt_grenzwert, [this] { Pruefe_Testreihe(0); });

    cmd_test_farbe = Knopf(seite, QStringLiteral("cmd_test_farbe"), QStringLiteral("Farbe"), 120, 6720 - kStreifen, 1335);
    cmd_test_strich = Knopf(seite, QStringLiteral("cmd_test_strich"), QStringLiteral("Strich"), 1560, 6720 - kStreifen, 1335);
    lbl_Fuer_test = Text_label(seite, U("lbl_Für_test"), QString(), 3120, 6840 - kStreifen, 2775);
    lbl_hinweis_test = Text_label(seite, QStringLiteral("lbl_hinweis_test"), QString(), 3120, 7200 - kStreifen, 2775);
    cmd_standard_test = Knopf(seite, QStringLiteral("cmd_standard_test"), QStringLiteral("Standard"), 6000, 7200 - kStreifen);
    cmd_test_farbe->Click = [this] { cmd_test_farbe_Click(); };
    cmd_test_strich->Click = [this] { cmd_test_strich_Click(); };
    cmd_standard_test->Click = [this] { cmd_standard_test_Click(); };
}

// Builds seven equal frames, one for each boundary level, with a sample line and the buttons for
// colour and line style.
void frmDarstellungen::Baue_Grenzseite()
{
    QWidget* seite = Seite(7);
    // The position in the list plus one is the index k of the picture and of both buttons, and the
    // number the click handlers receive.
    const char* ebenen[] = {" Länder ", " Regierungsbezirke ", " Kreise, kreisfreie Städte ", " Gemeinden ",
                            " sonstige (1) ", " sonstige (2) ", " sonstige (3) "};
    for (int k = 1; k <= 7; ++k) {
        // The frames start at 120 and follow every 840 twips. The seventh starts at 5160 and ends
        // at 5895, just above the Standard button at 6000, so there is no room for another level
        // with these sizes.
        auto* fra = Rahmen(seite, QStringLiteral("fra_verwgrenz(%1)").arg(k), U(ebenen[k - 1]), 120,
                           1320 + 840 * (k - 1) - kStreifen, 7455, 735);
        auto* bild = new Musterbild(QString(), fra);
        bild->Lage_twips(120, 360, 4095, 255);
        bild->setFocusPolicy(Qt::NoFocus);
        pic_verwgrenz.Hinzu(k, bild);
        auto* farbe = Knopf(fra, QString(), QStringLiteral("Farbe"), 4320, 240);
        cmd_verwgrenz_farbe.Hinzu(k, farbe);
        farbe->Click = [this, k] { cmd_verwgrenz_farbe_Click(k); };
        auto* strich = Knopf(fra, QString(), QStringLiteral("Strich"), 5880, 240);
        cmd_verwgrenz_strich.Hinzu(k, strich);
        strich->Click = [this, k] { cmd_verwgrenz_strich_Click(k); };
    }
    cmd_standard_verwgrenz = Knopf(seite, QStringLiteral("cmd_standard_verwgrenz"), QStringLiteral("Standard"), 6000,
                                   7200 - kStreifen);
    cmd_standard_verwgrenz->Click = [this] { cmd_standard_verwgrenz_Click(); };
}

} // namespace kalmor::dialoge
