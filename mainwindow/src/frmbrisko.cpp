/*
 * Runs the main window: it builds menu and toolbar, starts with or without a control file, opens
 * and closes graphics files, and handles view window, undo and mouse drags. A file goes from
 * Oeffne_Datei through the reading steps of the core to Zeichne_Gesamtansicht, which sets the view
 * window and lets Zeichne_Netz paint the layers. Only after that does Datei_offen become 1, and
 * mouse and resize handling wait for it. The handlers share the core data and zustand_, which
 * holds the single undo entry. Anzeigemodus decides whether a redraw or a drag concerns the map
 * (0) or the sheet division (1).
 */
#include "kalmor/mainwindow/frmbrisko.h"

#include <QApplication>
#include <QIcon>

#include <filesystem>
#include <optional>
#include <system_error>

#include "kalmor/einstellungsdatei.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/punkte.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/sitzungsaenderung.h"
#include "kalmor/mainwindow/beschriftung.h"
#include "kalmor/mainwindow/bilder.h"
#include "kalmor/mainwindow/frmlogo.h"
#include "kalmor/mainwindow/frmmassstab.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/mainwindow/zeichne.h"

namespace kalmor::hauptfenster {

namespace {

const QString Entwurfstitel = QStringLiteral("KALMOR - [keine Graphikdatei eröffnet]");

// Toolbar buttons that need a file, by position.
constexpr int Dateiknoepfe[] = {3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17};

Text Profilwert(Core& core, const Text& datei, const char* abschnitt, const Text& schluessel)
{
    // The value is trimmed, so an entry made of blanks counts as empty in the tests of the
    // callers.
    return Text(Trimme(core.dienste.profile.read(datei, abschnitt, schluessel)));
}

// The folder of a file path when that folder exists, else an empty path. A relative
// path, a bare file name too, names its folder from the working folder of this run.
std::filesystem::path Vorhandener_Ordner(const Text& datei)
{
    const std::string_view pfad = Trimme(datei);
    if (pfad.empty())
        return {};
    // The calls that take an error code report a failure in it instead of throwing, so an
    // unreachable folder gives an empty path and the caller goes on to its next candidate.
    std::error_code fehler;
    const std::filesystem::path ordner = std::filesystem::absolute(Pfad_im_System(Text(pfad)), fehler).parent_path();
    if (fehler || !std::filesystem::is_directory(ordner, fehler))
        return {};
    return ordner;
}

} // namespace

QString Undo_Text(int Art)
{
    // The numbers are those Undo() switches on. A zoom by rubber band also uses 4, and 0, the
    // state without an entry, falls to the bare label.
    switch (Art) {
    case 1: return QStringLiteral("Rückgängig: Verschiebung Bezeichnung");
    case 2: return QStringLiteral("Rückgängig: Verschiebung NB-Bezeichnung");
    case 3: return QStringLiteral("Rückgängig: Verschiebung Blatteinteilung");
    case 4: return QStringLiteral("Rückgängig: Vergrößern");
    case 5: return QStringLiteral("Rückgängig: Verkleinern");
    default: return QStringLiteral("Rückgängig:");
    }
}

frmBrisko::frmBrisko(forms::Formregister& reg, Core& core, Kernablauf& kern, platform::Rueckfragen& rueckfragen,
                     Hauptfensterzustand& zustand, Startumgebung umgebung)
    : forms::Form(reg, QStringLiteral("frmBrisko")),
      menueleiste(new QMenuBar(this)),
      menue(menueleiste),
      core_(core),
      kern_(kern),
      rueckfragen_(rueckfragen),
      zustand_(zustand),
      umgebung_(std::move(umgebung))
{
    setWindowTitle(Entwurfstitel);
    setWindowIcon(Programmsymbol());
    menueleiste->setObjectName(QStringLiteral("mnu_brisko"));
    // The menu bar has to stay a widget inside the window, because Anordnen gives it a place and
    // puts toolbar and drawing area below its height.
    menueleiste->setNativeMenuBar(false);
    Baue_Menue();
    Baue_Werkzeugleiste();
    pic_brisko = new Zeichenbereich(QStringLiteral("pic_brisko"), this);
    bildschirmebenen_ = std::make_unique<Bildschirmebenen>(core_, *pic_brisko, zustand_);
    ebenen_ = bildschirmebenen_.get();
    Verbinde_Maus();

    // The label templates as the window design has them.
    auto vorlage = [](forms::Labelfeld& f, const char* schrift, bool fett) {
        // Element 0 is set up as the template and kept invisible.
        auto e = f(0);
        e.setFont(QString::fromLatin1(schrift), 9.75, fett, false, false);
        e.setAutoSize(true);
        e.setBackStyle(0);
        e.setVisible(false);
    };
    vorlage(pic_brisko->lbl_pubez, "Arial", false);
    vorlage(pic_brisko->lbl_nubez, "Arial", false);
    vorlage(pic_brisko->lbl_fzbez, "Arial", false);
    // Info box and legend each exist once, as element 1, so they are loaded here; code such as
    // Zeichne_Netz uses lbl_legende(1) without asking whether it is loaded.
    pic_brisko->lbl_punubinf.Load(1);
    {
        auto e = pic_brisko->lbl_punubinf(1);
        e.setFont(QStringLiteral("Courier New"), 9.75, false, false, false);
        e.setBorderStyle(1);
        e.setBackStyle(1);
        // Three colour bytes packed into one number, the first in the lowest byte: 255 + 65280 +
        // 12582912 = 12648447.
        e.setBackColor(255 + 256 * 255 + 65536 * 192);
    }
    pic_brisko->lbl_legende.Load(1);
    {
        auto e = pic_brisko->lbl_legende(1);
        e.setFont(QStringLiteral("Arial"), 9.75, true, false, false);
        e.setBorderStyle(1);
        e.setAlignment(2);
        e.setCaption(QStringLiteral("Legende"));
    }
    // The size comes before Anordnen, which reads width() and height(), and both come after menu,
    // toolbar and drawing area exist, since Anordnen uses all three.
    resize(800, 600);
    Anordnen();
}

frmBrisko::~frmBrisko() = default;

void frmBrisko::Baue_Menue()
{
    // An empty shortcut that fills the fourth place of a row whose fifth value has to be given.
    const QKeySequence keine;
    std::vector<forms::Menuezeile> z = {
        {"m_brisko_datei", "&Datei", ""},
        {"m_datei_beliebig", "Ö&ffnen", "m_brisko_datei", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"m_datei_n1", "-", "m_brisko_datei"},
        {"m_datei_beenden", "&Beenden", "m_brisko_datei"},
        {"m_datei_n3", "-", "m_brisko_datei"},
    };
    // The four recent files are added between the two tables, so they come last in the Datei menu.
    // The number k appears in the name, in the caption and in the click handler, and is also the
    // index into Letzte_Graphikdateien.
    for (int k = 1; k <= 4; ++k)
        z.push_back({QStringLiteral("m_datei_alt(%1)").arg(k), QStringLiteral("&%1: ").arg(k), "m_brisko_datei"});
    const std::vector<forms::Menuezeile> rest = {
        {"m_brisko_objekte", "&Objekte", "", keine, false},
        {"m_brisko_ansicht", "&Ansicht", "", keine, false},
        // The two windows of the Ansicht menu are the only items with a check mark.
        {.Name = "m_ansicht_netzteile", .Caption = "&Netzteile", .Eltern = "m_brisko_ansicht", .Checked = true, .Abhakbar = true},
        {.Name = "m_ansicht_maßstab", .Caption = "&Maßstäbe", .Eltern = "m_brisko_ansicht", .Abhakbar = true},
        {"m_ansicht_n2", "-", "m_brisko_ansicht"},
        {"m_ansicht_undo", "&Rückgängig", "m_brisko_ansicht", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {"m_ansicht_n1", "-", "m_brisko_ansicht"},
        {"m_ansicht_original", "&Gesamtansicht", "m_brisko_ansicht"},
        {"m_ansicht_halb", "Verkleinern (1/&2)", "m_brisko_ansicht"},
        {"m_brisko_plotten", "&Plotten", "", keine, false},
        {"m_plotten_ein", "Plotmodus e&in", "m_brisko_plotten"},
        {"m_plotten_einstellungen", "&Einstellungen", "m_brisko_plotten", keine, false},
        {"m_plotten_null", "&Plotternullpunkt anpassen", "m_brisko_plotten", keine, false},
        {"m_plotten_aktuell", "&aktuelles Netzteil plotten", "m_brisko_plotten", keine, false},
        {"m_plotten_n1", "-", "m_brisko_plotten"},
        {"m_plotten_alle", "alle &Netzteile plotten", "m_brisko_plotten", keine, false},
        {"m_plotten_n2", "-", "m_brisko_plotten"},
        {"m_plotten_aus", "Plotmodus au&s", "m_brisko_plotten", keine, false},
        {"m_brisko_optionen", "Op&tionen", "", keine, false},
        {"m_optionen_darstellungen", "&Darstellung Objekte", "m_brisko_optionen"},
        {"m_optionen_legende", "&Legende", "m_brisko_optionen"},
        {"m_optionen_verwgrenz", "&Verwaltungsgrenzendatei, Datumsübergänge", "m_brisko_optionen"},
        {"m_optionen_n1", "-", "m_brisko_optionen"},
        {"m_optionen_drucker", "&Anwendungsdrucker", "m_brisko_optionen"},
        {"m_brisko_hilfe", "&Hilfe", ""},
        {"m_hilfe_neues", "Was gibt's Neues?", "m_brisko_hilfe"},
        {"m_hilfe_n1", "-", "m_brisko_hilfe"},
        {"m_hilfe_proginfo", "Zum Programm KALMOR ...", "m_brisko_hilfe"},
    };
    z.insert(z.end(), rest.begin(), rest.end());
    // The guard receives the handler as a function and passes it on to Geschuetzt, the same route
    // that the toolbar and changeEvent take.
    menue.Waechter = [this](const std::function<void()>& f) { Register().Geschuetzt(f); };
    menue.Aufbauen(z);

    menue["m_datei_beliebig"].Click = [this] { m_datei_beliebig_Click(); };
    menue["m_datei_beenden"].Click = [this] { m_datei_beenden_Click(); };
    // k is captured by value, so each entry keeps its own number; a reference would point to a
    // loop variable that no longer exists when the user clicks.
    for (int k = 1; k <= 4; ++k)
        menue[QStringLiteral("m_datei_alt(%1)").arg(k)].Click = [this, k] { m_datei_alt_Click(k); };
    menue["m_ansicht_netzteile"].Click = [this] { m_ansicht_netzteile_Click(); };
    menue["m_ansicht_original"].Click = [this] { m_ansicht_original_Click(); };
    menue["m_ansicht_halb"].Click = [this] { m_ansicht_halb_Click(); };
    menue["m_ansicht_undo"].Click = [this] { m_ansicht_undo_Click(); };
    menue["m_ansicht_maßstab"].Click = [this] { m_ansicht_massstab_Click(); };
    menue["m_brisko_objekte"].Click = [this] { m_brisko_objekte_Click(); };
    menue["m_plotten_ein"].Click = [this] { m_plotten_ein_Click(); };
    menue["m_plotten_aus"].Click = [this] { m_plotten_aus_Click(); };
    menue["m_plotten_einstellungen"].Click = [this] { m_plotten_einstellungen_Click(); };
    menue["m_plotten_null"].Click = [this] { m_plotten_null_Click(); };
    menue["m_plotten_aktuell"].Click = [this] { m_plotten_aktuell_Click(); };
    menue["m_plotten_alle"].Click = [this] { m_plotten_alle_Click(); };
    menue["m_optionen_darstellungen"].Click = [this] { m_optionen_darstellungen_Click(); };
    menue["m_optionen_legende"].Click = [this] { m_optionen_legende_Click(); };
    menue["m_optionen_verwgrenz"].Click = [this] { m_optionen_verwgrenz_Click(); };
    menue["m_optionen_drucker"].Click = [this] { m_optionen_drucker_Click(); };
    menue["m_hilfe_neues"].Click = [this] { m_hilfe_neues_Click(); };
    menue["m_hilfe_proginfo"].Click = [this] { m_hilfe_proginfo_Click(); };
}

void frmBrisko::Baue_Werkzeugleiste()
{
    tlb_brisko = new forms::Werkzeugleiste(QStringLiteral("tlb_brisko"), this);
    // Both lists have the same order, so one image number in the table below fits the normal and
    // the grey picture of a button.
    tlb_brisko->Setze_Bilderlisten(Werkzeugbilder(false), Werkzeugbilder(true));
    const forms::Werkzeugknopf_Entwurf trenner{QString(), QString(), 0, true};
    // Separators count as positions, and Buttons(n) counts from 1: opening is 1, undo 3, the two
    // windows 5 and 6, the view buttons 8 to 14, plot mode on and off 16 and 17, the exit 19. A
    // row added or moved here shifts the numbers used in the rest of the class, Dateiknoepfe
    // included. The keys must match the comparisons in tlb_brisko_ButtonClick.
    tlb_brisko->Aufbauen({
        {"datei_öffnen", "Datei öffnen", 1},
        trenner,
        {"rückgängig", "Rückgängig:", 2},
        trenner,
        {"netzteile", "Netzteile anzeigen", 3},
        {"maßstäbe", "Maßstäbe anzeigen", 4},
        trenner,
        {"lupe_plus", "Bild vergrößern", 5},
        {"lupe_minus", "Bild verkleinern", 6},
        {"schiebe_rechts", "Bild schieben nach rechts", 7},
        {"schiebe_links", "Bild schieben nach links", 8},
        {"schiebe_hoch", "Bild schieben nach oben", 9},
        {"schiebe_runter", "Bild schieben nach unten", 10},
        {"schiebe_original", "Gesamtansicht", 11},
        trenner,
        {"plot_ein", "Plotmodus ein", 12},
        {"plot_aus", "Plotmodus aus", 13},
        trenner,
        {"beenden", "Programm beenden", 14},
    });
    tlb_brisko->Waechter = [this](const std::function<void()>& f) { Register().Geschuetzt(f); };
    tlb_brisko->ButtonClick = [this](const forms::Werkzeugknopf& b) { tlb_brisko_ButtonClick(b); };
}

void frmBrisko::Anordnen()
{
    // The menu bar and the toolbar on top, the drawing area below them over the rest.
    const int oben_menue = menueleiste->sizeHint().height();
    menueleiste->setGeometry(0, 0, width(), oben_menue);
    const int tb = tlb_brisko->sizeHint().height();
    tlb_brisko->setGeometry(0, oben_menue, width(), tb);
    // Groesse keeps the picture in step also while the window is hidden.
    pic_brisko->move(0, oben_menue + tb);
    // The height stays at least 1: a window 40 high with a menu bar of 25 and a toolbar of 30
    // would otherwise give -15.
    pic_brisko->Groesse(width(), std::max(1, height() - oben_menue - tb));
}

int frmBrisko::Fensterstatus() const
{
    // Returns 1 for minimised, 2 for maximised and 0 for anything else. Minimised is tested first
    // because Qt can report both flags at once for a maximised window that was minimised.
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

// --- start-up ------------------------------------------------------------------------

void frmBrisko::Form_Load()
{
    // Brings the state to "no file open" before anything is read. Lists, printer data, scales and
    // default settings are in place when one of the two start methods runs at the end, as these
    // may already load and draw a file.
    Programmzustand& p = core_.programm;
    p.Programm_aktiv = true;
    p.Datei_offen = 0;
    zustand_.Hintergrundfarbe = 255 + 256 * 250 + 65536 * 240;
    pic_brisko->BackColor(zustand_.Hintergrundfarbe);
    pic_brisko->AutoRedraw(true);
    pic_brisko->Cls();
    zustand_.Endpunkt_Strichstaerke = 1;
    zustand_.Endpunkt_Farbe = 0;
    zustand_.Fensterstatus_alt = 2;
    if (umgebung_.Maximiert) {
        setWindowState(Qt::WindowMaximized);
        // A window not yet visible may get its maximised size only later. The flag tells
        // Form_Resize to fit the view that was asked for once more when that size arrives.
        zustand_ausstehend_ = !isVisible();
    } else
        zustand_.Fensterstatus_alt = 0;
    core_.teil.punkte.leeren();
    core_.netz.netzteile.leeren();
    core_.netz.Aktuelles_Netzteil = 0;
    core_.ansicht.Anzeigemodus = 0;
    // Without a printer the name of the standard printer is left as it was.
    if (core_.dienste.drucker.printerCount() > 0)
        p.Standarddrucker = core_.dienste.drucker.deviceName();
    kern_.Pruefe_Drucker();
    kern_.Pruefe_Farbdrucker();
    p.In_Datei_drucken = false;
    p.Exemplare = 1;
    kern_.Fuelle_Massstabsliste();
    kern_.Setze_Einstellungen_Start();
    kern_.Setze_Titelzeilen_Standard();
    for (int nr : Dateiknoepfe)
        tlb_brisko->Buttons(nr).setEnabled(false);
    // The exit button works without a file and is therefore not among Dateiknoepfe.
    tlb_brisko->Buttons(19).setEnabled(true);
    p.Kommandozeile = umgebung_.Kommandozeile;
    // What the window shows without a file, also after one that is no result file.
    Startcaption_ = Caption();
    // A command line names a control file that determines the graphics file; without one the user
    // chooses files in the window.
    if (!p.Kommandozeile.empty())
        Start_Steuerdatei();
    else
        Start_normal();
    zustand_.Netzteile_Position_gesetzt = 0;
    zustand_.Massstabfenster_Zustand = 0;
}

void frmBrisko::Start_Steuerdatei()
{
    // In this mode the window serves only the file named in the control file, so the entries for
    // opening, the recent files and the help menu are hidden and the open button is disabled.
    Programmzustand& p = core_.programm;
    for (const char* name : {"m_datei_beliebig", "m_datei_n1", "m_datei_n3"})
        menue[name].setVisible(false);
    for (int k = 1; k <= 4; ++k)
        menue[QStringLiteral("m_datei_alt(%1)").arg(k)].setVisible(false);
    menue["m_brisko_hilfe"].setVisible(false);
    tlb_brisko->Buttons(1).setEnabled(false);

    // A control file named with an absolute path is taken as it is: Linux has no
    // drive-relative names, and scripts name their control files so.
    if (p.Kommandozeile.front() == '/') {
        p.Einstellungsdatei_Pfad = p.Kommandozeile;
    } else {
        p.Einstellungsdatei_Pfad = Spezialordner(core_.dienste.ordner, CSIDL_PERSONAL) + "/Kelvaro AG/" + p.Kommandozeile;
        // Any other name is looked for in the documents folder first. If it is not there, the path
        // in the Windows directory is taken without a further test.
        if (!Datei_vorhanden(p.Einstellungsdatei_Pfad)) {
            zustand_.Windowsverzeichnis = umgebung_.Windowsverzeichnis;
            p.Einstellungsdatei_Pfad = zustand_.Windowsverzeichnis + "/" + p.Kommandozeile;
        }
    }
    // A reference to the settings path, bound only after the path is final; the reads below all go
    // to this one file.
    const Text& steuer = p.Einstellungsdatei_Pfad;
    const Text icon = Profilwert(core_, steuer, "KALMOR", "Icon");
    p.Icondatei_Pfad.clear();
    if (!icon.empty()) {
        // The icon is named relative to the program folder. Icondatei_Pfad stays empty unless the
        // file exists and gives a usable icon, and the window then keeps the built-in one.
        const Text kandidat = umgebung_.Programmordner + "/" + icon;
        if (Datei_vorhanden(kandidat)) {
            QIcon bild(Pfad_anzeigen(kandidat));
            if (!bild.isNull()) {
                p.Icondatei_Pfad = kandidat;
                setWindowIcon(bild);
            }
        }
    }
    p.Graphikdatei_Pfad = Profilwert(core_, steuer, "KALMOR", "Graphikdatei");
    zustand_.Fenstertitel = "KALMOR [" + p.Graphikdatei_Pfad + "]";
    const Text titel = Profilwert(core_, steuer, "KALMOR", "Titel");
    // A title from the control file replaces the one with the path. It also becomes the caption
    // for the state without a file, so Schliesse_ohne_Rueckschreiben goes back to it and not to
    // the general title.
    if (!titel.empty()) {
        zustand_.Fenstertitel = titel;
        setCaption(Anzeige(titel));
        Startcaption_ = Caption();
    }
    Show();
    kern_.Lies_Einstellungen();
    // If the path is empty or the file is missing, no loading step runs and the window stays
    // empty. Otherwise the steps have the order of Lade_und_zeige, but the title set above is
    // kept, and no earlier file needs to be closed.
    if (!p.Graphikdatei_Pfad.empty() && Datei_vorhanden(p.Graphikdatei_Pfad)) {
        core_.titelzeilen[1].setTitelText(p.Graphikdatei_Pfad);
        kern_.Aktualisiere_Dateiliste();
        kern_.Setze_Vektormassstaebe_Standard(0);
        kern_.Lies_Netzteile_und_Massstaebe();
        kern_.Ermittle_Maxima();
        kern_.Lade_Netzteilinhalt();
        Zeichne_Gesamtansicht();
    }
}

void frmBrisko::Start_normal()
{
    Programmzustand& p = core_.programm;
    for (const char* name : {"m_datei_beliebig", "m_datei_n1", "m_datei_n3", "m_brisko_hilfe"})
        menue[name].setVisible(true);
    for (int k = 1; k <= 4; ++k)
        menue[QStringLiteral("m_datei_alt(%1)").arg(k)].setVisible(true);
    tlb_brisko->Buttons(1).setEnabled(true);
    zustand_.Windowsverzeichnis = umgebung_.Windowsverzeichnis;
    const Text ordner = Spezialordner(core_.dienste.ordner, CSIDL_PERSONAL) + "/Kelvaro AG";
    p.Einstellungsdatei_Pfad = ordner + "/KALMOR.INI";
    // One-time move of a settings file from the old place. Where the copy cannot be made
    // whole, the old file stays and is this run's settings file: read now, written at the end,
    // moved at a later start.
    std::optional<Einstellungsumzug> nicht_verschoben;
    const Text neu = p.Einstellungsdatei_Pfad;
    const Text alt = zustand_.Windowsverzeichnis + "/KALMOR.INI";
    // The move is tried only while the new place has no settings file, so an existing one there is
    // not replaced by the old one.
    if (!Datei_vorhanden(neu)) {
        std::error_code fehler;
        // A failure to create the folder is not handled at this point: the move below then cannot
        // succeed, and its result carries the reason to the message.
        if (!Ordner_vorhanden(ordner))
            std::filesystem::create_directory(Pfad_im_System(ordner), fehler);
        // With an empty Windows directory the old path would be "/KALMOR.INI" in the root folder,
        // so that case is left out.
        if (!zustand_.Windowsverzeichnis.empty() && Datei_vorhanden(alt)) {
            if (Einstellungsumzug umzug = Verschiebe_Einstellungsdatei(alt, neu); !umzug.verschoben) {
                // Set before the reads that follow, so Bestaetigung and the recent files already
                // come from the file that is really used in this run.
                p.Einstellungsdatei_Pfad = alt;
                nicht_verschoben = std::move(umzug);
            }
        }
    }
    p.Bestaetigung = Profilwert(core_, p.Einstellungsdatei_Pfad, "START", "Bestaetigung");
    // Entries are numbered from 1 to 4 in the settings file, the menu and the list. An empty one
    // keeps its bare number as caption and is disabled.
    for (int k = 1; k <= 4; ++k) {
        const Text wert = Profilwert(core_, p.Einstellungsdatei_Pfad, "GRAPHIKDATEIEN", "Graphikdatei_" + std::to_string(k));
        auto& punkt = menue[QStringLiteral("m_datei_alt(%1)").arg(k)];
        punkt.setCaption(QStringLiteral("&%1: ").arg(k) + Anzeige(wert));
        punkt.setEnabled(!wert.empty());
        p.Letzte_Graphikdateien[k] = wert;
    }
    p.Icondatei_Pfad.clear();
    Show();
    // The outcome was kept until now, so the message appears once the window is shown. The reason
    // is joined with a blank in front, or left out if there is none.
    if (nicht_verschoben) {
        const QString grund = nicht_verschoben->grund.empty() ? QString()
                                                              : QStringLiteral(" ") + Anzeige(nicht_verschoben->grund);
        rueckfragen_.MsgBox(QStringLiteral("Die Einstellungsdatei\r%1\rkann nicht nach\r%2\rverschoben werden.%3\r"
                                           "Die Einstellungen und die zuletzt geöffneten Dateien werden weiter aus "
                                           "%1 gelesen und beim Beenden dort gespeichert; der nächste Start "
                                           "versucht das Verschieben erneut.")
                                .arg(Pfad_anzeigen(alt), Pfad_anzeigen(neu), grund),
                            platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Einstellungen"));
    }
    kern_.Lies_Einstellungen();
    // Read before the start box, whose version label takes this text.
    zustand_.Versionstext = Lies_Versionstext(core_, umgebung_.Programmordner);
    Maus_gedrueckt = false;
    if (umgebung_.Startbox) {
        frmLogo& logo = Register().Hole<frmLogo>();
        logo.lbl_version->setCaption(Anzeige(zustand_.Versionstext));
        zustand_.Logo_Modus.clear();
        logo.Show(true, nullptr);
    }
}

// --- exits ---------------------------------------------------------------------------

void frmBrisko::Beenden(bool mit_Sanduhr)
{
    if (mit_Sanduhr)
        setMousePointer(forms::Mauszeiger_Sanduhr);
    // The user chose to go on with the file whose session's data could be written nowhere.
    if (!kern_.Beende_Programm()) {
        // The program goes on, so the pointer returns to normal, whether or not the hourglass was
        // set.
        setMousePointer(forms::Mauszeiger_Standard);
        return;
    }
    // Must come before Unload: Form_Unload runs the core's closing procedure as long as the
    // program counts as active, and it would then run a second time.
    core_.programm.Programm_aktiv = false;
    Register().Unload(*this);
}

void frmBrisko::m_datei_beenden_Click() { Beenden(true); }

void frmBrisko::Form_Unload(bool& cancel)
{
    cancel = false;
    // True when the window is closed by a way other than Beenden, for example by its frame; the
    // closing procedure then still has to run. After Beenden the flag is already off and the
    // window just goes.
    if (core_.programm.Programm_aktiv) {
        setMousePointer(forms::Mauszeiger_Sanduhr);
        if (!kern_.Beende_Programm()) {
            // Not ended: the file stays open with the session's data.
            setMousePointer(forms::Mauszeiger_Standard);
            cancel = true;
            return;
        }
        // The exit runs once, whatever the core's procedure left behind.
        core_.programm.Programm_aktiv = false;
    }
}

void frmBrisko::Entlade_andere_Fenster()
{
    // Works on its own copy of the list, because unloading changes the register. The windows go in
    // reverse order of the list, and this one stays.
    auto liste = Register().Geladene();
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
        if (*it != this)
            Register().Unload(**it);
}

// --- what the core does to the window --------------------------------------------------

void frmBrisko::Netzteile_geleert()
{
    // Menu entry and toolbar button are switched off along with the window, so no way is left to
    // show a list without entries.
    menue["m_ansicht_netzteile"].setEnabled(false);
    menue["m_ansicht_netzteile"].setChecked(false);
    tlb_brisko->Buttons(5).setEnabled(false);
    if (auto* f = Register().Falls_geladen<frmNetzteile>())
        Register().Unload(*f);
}

void frmBrisko::Netzteile_gelesen(bool hatNetzteile)
{
    // Without network parts the state left by Netzteile_geleert remains.
    if (!hatNetzteile)
        return;
    menue["m_ansicht_netzteile"].setEnabled(true);
    menue["m_ansicht_netzteile"].setChecked(true);
    Register().Hole<frmNetzteile>().Show(false, this);
}

void frmBrisko::Datei_geschlossen()
{
    for (const char* name : {"m_brisko_objekte", "m_brisko_ansicht", "m_brisko_plotten", "m_brisko_optionen"})
        menue[name].setEnabled(false);
    // Buttons 3, 5 and 6 are missing here because they are switched elsewhere: 3 with the undo
    // entry, 5 in Netzteile_geleert, 6 in Zeichne_Netz.
    for (int nr : {8, 9, 10, 11, 12, 13, 14, 16, 17})
        tlb_brisko->Buttons(nr).setEnabled(false);
    pic_brisko->Cls();
}

void frmBrisko::Setze_Dateieintrag(int k, const Text& caption, bool enabled)
{
    auto& punkt = menue[QStringLiteral("m_datei_alt(%1)").arg(k)];
    // The caption is taken whole. Unlike in Start_normal nothing puts "&1: " in front, so the
    // caller has to supply it.
    punkt.setCaption(Anzeige(caption));
    punkt.setEnabled(enabled);
}

void frmBrisko::Setze_Druckermenue(const Text& caption, bool enabled)
{
    menue["m_optionen_drucker"].setCaption(Anzeige(caption));
    menue["m_optionen_drucker"].setEnabled(enabled);
}

// --- the road of a file ------------------------------------------------------------------

void frmBrisko::m_datei_beliebig_Click()
{
    platform::Dateiwahl d;
    d.DialogTitle = QStringLiteral("Graphikdatei öffnen");
    // Label and patterns alternate, separated by bars; several patterns for one label are joined
    // with semicolons.
    d.Filter = QStringLiteral("Graphikdateien (ka*.dat)|") + Muster_ohne_Gross_Klein(QStringLiteral("ka*.dat")).join(';') +
               QStringLiteral("|Alle Dateien (*.*)|*.*");
    d.Flags = platform::cdlOFNFileMustExist;
    d.InitDir = Startordner_Oeffnen();
    if (!rueckfragen_.ShowOpen(d))
        return;
    const QString name = d.FileName;
    if (name.isEmpty())
        return;
    // Blanks around the name are cut off before the path is used, as in m_datei_alt_Click.
    Oeffne_Datei(Pfad_als_Text(name.trimmed()));
}

QString frmBrisko::Startordner_Oeffnen() const
{
    // The folder of the file opened last in this run; before that, of the most recent file
    // of the list whose folder still exists; else the user's documents folder. The process's
    // working folder means nothing to a user who started the program from a menu.
    std::vector<Text> dateien{zustand_.Zuletzt_geoeffnet};
    for (const Text& eintrag : core_.programm.Letzte_Graphikdateien)
        dateien.push_back(eintrag);
    // The first candidate with an existing folder wins. Empty entries give an empty path and are
    // passed over, so the list may have gaps.
    for (const Text& datei : dateien)
        if (const std::filesystem::path ordner = Vorhandener_Ordner(datei); !ordner.empty())
            return Pfad_anzeigen(Pfad_als_Text(ordner));
    return Pfad_anzeigen(Spezialordner(core_.dienste.ordner, CSIDL_PERSONAL));
}

void frmBrisko::m_datei_alt_Click(int Index)
{
    auto& liste = core_.programm.Letzte_Graphikdateien;
    const Text eintrag = liste[Index];
    // Entries of up to three characters are ignored without a message.
    if (eintrag.size() <= 3)
        return;
    if (Datei_vorhanden(eintrag)) {
        Oeffne_Datei(Text(Trimme(eintrag)));
        return;
    }
    rueckfragen_.MsgBox(QStringLiteral("gewünschte Datei ist nicht vorhanden,\rwurde vermutlich zwischenzeitig gelöscht.\r"
                                       "Bitte andere Datei wählen."),
                        platform::vbOKOnly | platform::vbExclamation, QStringLiteral("KALMOR - Datei auswählen"));
    // Closes the gap in the list. With A, B, C, D and Index 2 the loop gives A, C, D, D, and the
    // last entry is then cleared: A, C, D and an empty one. Index has to lie between 1 and 4.
    for (int i = Index; i <= 3; ++i)
        liste[i] = liste[i + 1];
    liste[4].clear();
    // All four entries are written anew, because each one behind the gap has a new number.
    for (int i = 1; i <= 4; ++i) {
        auto& punkt = menue[QStringLiteral("m_datei_alt(%1)").arg(i)];
        punkt.setCaption(QStringLiteral("&%1: ").arg(i) + Anzeige(liste[i]));
        punkt.setEnabled(!liste[i].empty());
    }
}

void frmBrisko::Oeffne_Datei(const Text& Pfad)
{
    // Set before the test below, so a file that cannot be read also leads the next open dialog to
    // its folder.
    zustand_.Zuletzt_geoeffnet = Pfad;
    // A file that exists but cannot be read must not cost the file that is open:
    // test it before anything is written back or closed.
    if (!Datei_vorhanden(Pfad)) {
        rueckfragen_.MsgBox(QStringLiteral("Die Datei\r%1\rkann nicht gelesen werden.\r"
                                           "Die bisher geöffnete Datei bleibt geöffnet.")
                                .arg(Pfad_anzeigen(Pfad)),
                            platform::vbOKOnly | platform::vbExclamation, QStringLiteral("KALMOR - Datei öffnen"));
        return;
    }
    // The data of the current part goes back first, as the next call writes the file and closes
    // it.
    kern_.Schreibe_Netzteildaten();
    kern_.Schreibe_Datei_und_Schliesse();
    // The close could keep the session's changes nowhere: the file stays open unless the
    // user gives them up.
    if (core_.programm.Datei_offen == 1) {
        // On a refusal nothing of the new file has been touched yet: path, title and recent files
        // still belong to the open one.
        if (!Darf_ohne_Sitzung_weiter(core_, Schritt::Andere_Datei_oeffnen))
            return;
        Schliesse_ohne_Rueckschreiben();
    }
    Lade_und_zeige(Pfad);
}

void frmBrisko::Lade_und_zeige(const Text& Pfad)
{
    // Path and title are set first, then the core reads the file step by step. No result is looked
    // at between the steps; a failed read shows in Lesefehler, which Zeichne_Gesamtansicht checks
    // before it draws.
    Programmzustand& p = core_.programm;
    p.Graphikdatei_Pfad = Pfad;
    zustand_.Fenstertitel = "KALMOR [" + Pfad + "]";
    core_.titelzeilen[1].setTitelText(Pfad);
    kern_.Aktualisiere_Dateiliste();
    kern_.Setze_Vektormassstaebe_Standard(0);
    kern_.Lies_Netzteile_und_Massstaebe();
    kern_.Ermittle_Maxima();
    kern_.Lade_Netzteilinhalt();
    Zeichne_Gesamtansicht();
}

void frmBrisko::Zeichne_Gesamtansicht()
{
    // A file that could not be read whole is closed unread: writing it back
    // from what was read would cut it short.
    if (core_.programm.Lesefehler) {
        // Why the read failed, where its errno says it (no descriptor free, an
        // I/O error): with a blank before it.
        const Text grund = Lesefehlergrund(core_.programm.Lesefehler_Grund);
        const QString warum = grund.empty() ? QString() : QStringLiteral(" ") + Anzeige(grund);
        const QString meldung = core_.programm.Fremde_Kodierung
                                    ? QStringLiteral("Die Datei\r%1\rist keine Graphikdatei: Sie ist als Unicode "
                                                     "(UTF-16 oder UTF-32) gespeichert oder enthält schon in der ersten "
                                                     "Zeile Nullbytes.\r"
                                                     "Sie wird nicht geöffnet und bleibt unverändert.")
                                    : QStringLiteral("Die Datei\r%1\rkann nicht gelesen werden.") + warum;
        // After a part switch the copy in use is what could not be read (or
        // no longer holds what this program wrote there), not the file: the
        // open ends through the close, which keeps the session's data or
        // asks where they can be kept nowhere.
        if (core_.programm.Datei_offen == 1) {
            const bool kopie = core_.programm.Oeffnung.Kopie_in_Gebrauch() != 0;
            // Three cases lead to two endings. For the file itself, or when an error number is
            // known, the text says that it cannot be read and adds the reason if there is one. For
            // a copy without an error number it also names the possibility that the copy is no
            // longer the one written there.
            const QString was =
                (kopie ? QStringLiteral("Die Kopie\r%1\r") : QStringLiteral("Die Datei\r%1\r")) +
                (core_.programm.Lesefehler_Grund != 0 || !kopie
                     ? QStringLiteral("kann nicht gelesen werden.") + warum
                     : QStringLiteral("kann nicht gelesen werden oder ist nicht mehr die Datei, die dieses Programm "
                                      "dort geschrieben hat."));
            rueckfragen_.MsgBox(was.arg(Pfad_anzeigen(Aktueller_Dateiname(core_))) +
                                    QStringLiteral("\rDas Netzteil kann deshalb nicht angezeigt werden."),
                                platform::vbOKOnly | platform::vbExclamation, QStringLiteral("KALMOR - Netzteile"));
            Netzteil_nicht_geladen(core_);
            kern_.Schreibe_Datei_und_Schliesse();
            // Kept (Nein): the file stays open on the part, which a later switch may load again.
            if (core_.programm.Datei_offen == 1 && !Darf_ohne_Sitzung_weiter(core_, Schritt::Netzteil_ungelesen)) {
                // The user keeps the session, so the file remains open although the part is not
                // shown. The undo entry refers to the earlier drawing and is dropped.
                Loesche_Undo_Eintrag();
                pic_brisko->MousePointer(platform::vbDefault);
                return;
            }
            // Reached both when the close went through and when the user gave the changes up.
            Schliesse_ohne_Rueckschreiben();
            return;
        }
        rueckfragen_.MsgBox(meldung.arg(Pfad_anzeigen(core_.programm.Graphikdatei_Pfad)),
                            platform::vbOKOnly | platform::vbExclamation, QStringLiteral("KALMOR - Datei öffnen"));
        Schliesse_ohne_Rueckschreiben();
        return;
    }
    pic_brisko->MousePointer(platform::vbHourglass);
    const Ausdehnung& a = core_.layout.ausdehnung;
    // Mode 1 goes with the full extent, here and in m_ansicht_original_Click. The other calls in
    // this class pass 0, apart from Form_Resize, which may repeat the mode stored last.
    Setze_Ausschnitt(a.Rmin, a.Hmin, a.Rmax, a.Hmax, 1);
    Zeichne_Netz();
    // No network part and nothing to draw (a binary, an empty file, any other
    // text): Zeichne_Netz has said so, and the file is no result file to write.
    if (!Ist_Ergebnisdatei(core_)) {
        Schliesse_ohne_Rueckschreiben();
        return;
    }
    // Set only after the drawing has succeeded. Until then a resize does not redraw and mouse
    // presses start no drag; on a first opening it also lets the error branch above tell a new
    // file from a part switch.
    core_.programm.Datei_offen = 1;
    Loesche_Undo_Eintrag();
}

void frmBrisko::Schliesse_ohne_Rueckschreiben()
{
    Vergiss_Datei(core_);
    // Returns the window to its look before a file was opened, which with a control file may be a
    // title of its own.
    setCaption(Startcaption_);
    Loesche_Undo_Eintrag();
    pic_brisko->MousePointer(platform::vbDefault);
}

void frmBrisko::Zeichne_Netz()
{
    // Builds the map anew in three stages: clear and title, then the layers, then menus and
    // toolbar according to whether there is anything to show. It also leaves the sheet view, since
    // it sets the display mode to 0.
    pic_brisko->MousePointer(platform::vbHourglass);
    pic_brisko->Cls();
    pic_brisko->lbl_legende(1).setVisible(false);
    pic_brisko->AutoRedraw(true);
    core_.ansicht.Anzeigemodus = 0;
    // A division drag does not go on in the map view.
    Beende_Blatteinteilung_ziehen();

    const std::size_t anzahl_teile = core_.netz.Anzahl_Netzteile();
    const std::size_t aktuell = core_.netz.Aktuelles_Netzteil;
    // Parts are counted from 1, and the current one can be 0 or no longer fit the list. Each
    // access to netzteile[aktuell] below depends on this test.
    const bool teil_gueltig = aktuell >= 1 && aktuell <= anzahl_teile;
    Text titel;
    // With the window title "KALMOR [x.dat]" and a part named Nord, the caption begins "KALMOR
    // [x.dat] (Nord): "; without a valid part the parentheses stay empty.
    if (anzahl_teile > 0)
        titel = zustand_.Fenstertitel + " (" + (teil_gueltig ? core_.netz.netzteile[aktuell].Netzteil_Name : Text()) + "): ";
    else
        titel = zustand_.Fenstertitel + ": ";
    titel += kern_.Bilde_Inhaltstext(0);
    setCaption(Anzeige(titel));

    const Objektauswahl& o = core_.teil.objektauswahl;
    // The layers are painted in the order of the calls, so a later one can cover an earlier one.
    // The point names come last and lie on top.
    Kartenebenen& e = *ebenen_;
    if (o.Verwaltungsgrenzen_Ebene != 0)
        e.Zeichne_Verwaltungsgrenzen();
    e.Zeichne_Nummerierungsbezirke();
    // Kind 1 has its own layers and also draws the orientation directions; 2 and 3 share one
    // layer, and any other value draws no observations.
    if (o.Beobachtungsart == 1) {
        if (o.Mit_Test_Beobachtungen)
            e.Zeichne_Lagebeobachtungen_Test();
        else
            e.Zeichne_Lagebeobachtungen();
        e.Zeichne_Orientierungsrichtungen();
    } else if (o.Beobachtungsart == 2 || o.Beobachtungsart == 3) {
        if (o.Mit_Test_Beobachtungen)
            e.Zeichne_Beobachtungen_Test();
        else
            e.Zeichne_Beobachtungen();
    }
    if (o.Mit_Punktsignaturen != 0)
        e.Zeichne_Punktsignaturen();
    // Position and height residuals shown together are never test-coloured.
    switch (o.Lageart) {
    case 1: e.Zeichne_Vektoren(1); break;
    case 2:
        // If Lageart and Hoehenart are both 2, both switches take the plain vectors, 2 and 5, even
        // with the test option on. With Lageart 2 alone and the option on, this one takes the test
        // drawing.
        if (o.Hoehenart == 2 || !o.Mit_Test_Restklaffen)
            e.Zeichne_Vektoren(2);
        else
            e.Zeichne_Restklaffungen_Test(2);
        break;
    case 3: e.Zeichne_Fehlerellipsen(3); break;
    default: break;
    }
    // The height kinds 1 to 3 are passed on as 4 to 6, following the numbers 1 to 3 of the
    // position kinds.
    switch (o.Hoehenart) {
    case 1: e.Zeichne_Vektoren(4); break;
    case 2:
        if (o.Lageart == 2 || !o.Mit_Test_Restklaffen)
            e.Zeichne_Vektoren(5);
        else
            e.Zeichne_Restklaffungen_Test(5);
        break;
    case 3: e.Zeichne_Vektoren(6); break;
    default: break;
    }
    e.Zeichne_Punktbezeichnungen();

    // Points or lines are enough on their own; only when both are missing does the drawing count
    // as empty.
    const bool mit_inhalt = core_.teil.Anzahl_Punkte() > 0 || kern_.Anzahl_Linien() > 0;
    if (mit_inhalt) {
        menue["m_ansicht_maßstab"].setEnabled(true);
        // The button for the scale window is offered only while that window is not being shown; a
        // set check mark brings the window up again with each redraw.
        if (menue["m_ansicht_maßstab"].Checked()) {
            tlb_brisko->Buttons(6).setEnabled(false);
            Register().Hole<frmMassstab>().Show(false, this);
        } else {
            tlb_brisko->Buttons(6).setEnabled(true);
        }
        for (const char* name : {"m_brisko_objekte", "m_brisko_ansicht", "m_brisko_plotten", "m_brisko_optionen"})
            menue[name].setEnabled(true);
        // In the map view plot mode can only be switched on; the other plot entries stay disabled
        // until then.
        menue["m_plotten_ein"].setEnabled(true);
        for (const char* name : {"m_plotten_einstellungen", "m_plotten_null", "m_plotten_aktuell", "m_plotten_alle",
                                 "m_plotten_aus"})
            menue[name].setEnabled(false);
        for (int nr : {8, 9, 10, 11, 12, 13, 14, 16})
            tlb_brisko->Buttons(nr).setEnabled(true);
        tlb_brisko->Buttons(17).setEnabled(false);
    } else {
        menue["m_ansicht_maßstab"].setEnabled(false);
        tlb_brisko->Buttons(6).setEnabled(false);
        if (auto* f = Register().Falls_geladen<frmMassstab>())
            Register().Unload(*f);
        // Of the four main menus switched here only this one stays usable, so the choice of
        // objects can still be changed when it has left the drawing empty.
        menue["m_brisko_objekte"].setEnabled(true);
        for (const char* name : {"m_brisko_ansicht", "m_brisko_plotten", "m_brisko_optionen"})
            menue[name].setEnabled(false);
        for (int nr : {8, 9, 10, 11, 12, 13, 14, 16, 17})
            tlb_brisko->Buttons(nr).setEnabled(false);
        QString meldung;
        if (anzahl_teile > 0 && teil_gueltig) {
            // An empty part is also taken out of the plotting selection, in the data and in the
            // row of the parts window if there is one.
            core_.netz.netzteile[aktuell].Netzteil_Plotten = false;
            frmNetzteile::Setze_Zeilenauswahl(Register(), aktuell, false);
            meldung = QStringLiteral("Netzteil ") + Anzeige(core_.netz.netzteile[aktuell].Netzteil_Name) +
                      QStringLiteral(" enthält keine darzustellenden Objekte");
        } else {
            meldung = QStringLiteral("Datei enthält keine darzustellenden Objekte");
        }
        // The pointer is reset before the message, which would otherwise wait for an answer under
        // the hourglass.
        pic_brisko->MousePointer(platform::vbDefault);
        rueckfragen_.MsgBox(meldung, platform::vbOKOnly | platform::vbCritical, QStringLiteral(" Fehler "));
    }
    pic_brisko->MousePointer(platform::vbDefault);
}

void frmBrisko::Aktualisiere_Ansicht()
{
    // Redraws in the view that is on: Zeichne_Netz would switch a sheet view back to the map.
    switch (core_.ansicht.Anzeigemodus) {
    case 0: Zeichne_Netz(); break;
    case 1: Zeige_Netz(); break;
    default: break;
    }
}

// --- view window and undo ------------------------------------------------------------------

void frmBrisko::Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus)
{
    // Keeps the request as it came, before it is fitted to the size of the drawing area.
    // Form_Resize uses it again if the final window size arrives later.
    gewuenscht_ = {Rmin, Hmin, Rmax, Hmax};
    gewuenscht_modus_ = Modus;
    Ansichtszustand& a = core_.ansicht;
    // The namespace is needed, because the bare name would find this method.
    hauptfenster::Setze_Ausschnitt(a, Rmin, Hmin, Rmax, Hmax, Modus, pic_brisko->Breite_twips(),
                                   pic_brisko->Hoehe_twips());
    // Picture coordinates start at the lower left corner of the view window, with the vertical
    // axis pointing up. With Rmin = 1000, X = 200 therefore means R = 1200, and the mouse handlers
    // add Rmin and Hmin in this way. The subtraction is done in double before the cast: near
    // 5600000 a float has steps of 0.5.
    pic_brisko->Setze_Skala(0, static_cast<float>(a.Ausschnitt_Hmax - a.Ausschnitt_Hmin),
                      static_cast<float>(a.Ausschnitt_Rmax - a.Ausschnitt_Rmin), 0);
}

void frmBrisko::Setze_Undo_Eintrag(int Art, const QString& Text)
{
    // The caller fills in the values of the entry; this method sets the kind and offers it in menu
    // and toolbar. There is only one entry, so a new one replaces the last.
    zustand_.undo.Undo_Art = Art;
    menue["m_ansicht_undo"].setCaption(Text);
    menue["m_ansicht_undo"].setEnabled(true);
    tlb_brisko->Buttons(3).setToolTipText(Text);
    tlb_brisko->Buttons(3).setEnabled(true);
}

void frmBrisko::Loesche_Undo_Eintrag()
{
    // Kind 0 means no entry, and Undo() then does nothing even if it is called.
    zustand_.undo.Undo_Art = 0;
    menue["m_ansicht_undo"].setCaption(Undo_Text(0));
    menue["m_ansicht_undo"].setEnabled(false);
    tlb_brisko->Buttons(3).setToolTipText(Undo_Text(0));
    tlb_brisko->Buttons(3).setEnabled(false);
}

void frmBrisko::Undo()
{
    // Works from a copy, so the calls below cannot change the values while they are being used.
    // The entry is deleted at the end: there is no second step back and no redo.
    const Undo_Eintrag u = zustand_.undo;
    switch (u.Undo_Art) {
    case 4:
    case 5:
        // A rubber band sets dotted lines and invert mode. Both are put back before the redraw, as
        // the map would otherwise be drawn with them.
        pic_brisko->DrawStyle(platform::vbSolid);
        pic_brisko->DrawMode(platform::vbCopyPen);
        pic_brisko->AutoRedraw(true);
        pic_brisko->MousePointer(platform::vbDefault);
        // The four values are the earlier view window in the order Rmin, Hmin, Rmax, Hmax, as the
        // zoom methods store them.
        Setze_Ausschnitt(u.Undo_Wert1, u.Undo_Wert2, u.Undo_Wert3, u.Undo_Wert4, 0);
        Aktualisiere_Ansicht();
        break;
    case 1: {
        const auto i = static_cast<std::size_t>(u.Undo_Index);
        const int k = static_cast<int>(u.Undo_Index);
        // The index is checked against the points loaded now, since the entry only stores a
        // number.
        if (i >= 1 && i <= core_.teil.Anzahl_Punkte()) {
            Punkt& p = core_.teil.punkte[i];
            p.Punkt_Offset_Rechts = u.Undo_Wert1;
            p.Punkt_Offset_Hoch = u.Undo_Wert2;
            // The offset is restored in the data in any case; a label that is not loaded has
            // nothing to move.
            if (pic_brisko->lbl_pubez.Geladen(k)) {
                // Measured from the same place as the drag and the label layer.
                auto l = pic_brisko->lbl_pubez(k);
                const Weltpunkt A = Beschriftungsbezug(core_, i);
                const Einstellungen& e = core_.einstellungen;
                const Versatz ecke = Bezeichnungsecke(A.R, A.H, l.Height(), p.Punkt_Offset_Rechts, p.Punkt_Offset_Hoch,
                                                      e.stanplt, e.stanptp);
                // The corner is in world coordinates and is brought into picture coordinates by
                // subtracting the lower left corner of the view window.
                l.Move(ecke.dR - core_.ansicht.Ausschnitt_Rmin, ecke.dH - core_.ansicht.Ausschnitt_Hmin);
            }
        }
        break;
    }
    case 2: {
        const auto n = static_cast<std::size_t>(u.Undo_Index);
        const int k_label = static_cast<int>(u.Undo_Index);
        if (n >= 1 && n <= core_.gitter.knoten.Anzahl()) {
            std::size_t k = 0;
            double R = 0, H = 0;
            Suche_Beschriftungsoffset(core_, core_.gitter.knoten[n].Gitter_Name, k, R, H);
            // k stays 0 if no stored offset belongs to the name of this grid node, and there is
            // then nothing to restore.
            if (k >= 1) {
                Numbezoffset& e = core_.teil.numbezoffsets[k];
                e.Numbezoffset_R = u.Undo_Wert1;
                e.Numbezoffset_H = u.Undo_Wert2;
                if (pic_brisko->lbl_nubez.Geladen(k_label)) {
                    auto l = pic_brisko->lbl_nubez(k_label);
                    // The vertical axis points up, so the top edge of the label lies one label
                    // height above the stored value: with 500 stored, a height of 20 and a window
                    // from 400 on, it is placed at 120.
                    l.Move(e.Numbezoffset_R - core_.ansicht.Ausschnitt_Rmin,
                           e.Numbezoffset_H + l.Height() - core_.ansicht.Ausschnitt_Hmin);
                }
            }
        }
        break;
    }
    case 3:
        Verberge_Blattrand_und_Legende();
        // The first call still works with the present zero point, the second with the restored
        // one, so the two assignments have to stay between them. Sheet border and legend are
        // hidden during the change.
        plot().Zeige_Blatteinteilung();
        core_.netz.plotblock.Plotternull_R = u.Undo_Wert1;
        core_.netz.plotblock.Plotternull_H = u.Undo_Wert2;
        plot().Zeige_Blatteinteilung();
        Zeige_Blattrand_und_Legende();
        break;
    default:
        break;
    }
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_ansicht_undo_Click() { Undo(); }

void frmBrisko::m_ansicht_original_Click()
{
    const Ausdehnung& a = core_.layout.ausdehnung;
    Setze_Ausschnitt(a.Rmin, a.Hmin, a.Rmax, a.Hmax, 1);
    Aktualisiere_Ansicht();
    // The way back to the full view is not recorded, and an earlier entry is lost.
    Loesche_Undo_Eintrag();
}

void frmBrisko::m_ansicht_halb_Click()
{
    const Weltfenster w = Ausschnitt_von(core_.ansicht);
    const auto neu = Verkleinert(w);
    // If there is no smaller view to show, window and undo entry stay as they are.
    if (!neu)
        return;
    Undo_Eintrag& u = zustand_.undo;
    // w is a copy taken before the change, so the entry holds the old window even though
    // Setze_Ausschnitt overwrites the view state.
    u.Undo_Wert1 = w.Rmin, u.Undo_Wert2 = w.Hmin, u.Undo_Wert3 = w.Rmax, u.Undo_Wert4 = w.Hmax;
    Setze_Undo_Eintrag(5, Undo_Text(5));
    Setze_Ausschnitt(neu->Rmin, neu->Hmin, neu->Rmax, neu->Hmax, 0);
    Aktualisiere_Ansicht();
}

void frmBrisko::m_ansicht_netzteile_Click()
{
    if (menue["m_ansicht_netzteile"].Checked()) {
        // If the check mark is set but the window is not loaded, only the mark is taken off; the
        // next click then shows the window.
        if (auto* f = Register().Falls_geladen<frmNetzteile>())
            Register().Unload(*f);
        else
            menue["m_ansicht_netzteile"].setChecked(false);
    } else {
        Register().Hole<frmNetzteile>().Show(false, this);
    }
}

void frmBrisko::tlb_brisko_ButtonClick(const forms::Werkzeugknopf& Button)
{
    const QString key = Button.Key();
    // Shifting is not recorded for undo. An earlier zoom entry is deleted, so undo does not jump
    // from the shifted place to an older window.
    auto schiebe = [this](int r, int h) {
        const Weltfenster w = Geschoben(Ausschnitt_von(core_.ansicht), r, h);
        Setze_Ausschnitt(w.Rmin, w.Hmin, w.Rmax, w.Hmax, 0);
        Aktualisiere_Ansicht();
        Loesche_Undo_Eintrag();
    };
    if (key == QStringLiteral("datei_öffnen")) {
        m_datei_beliebig_Click();
    } else if (key == QStringLiteral("rückgängig")) {
        Undo();
    } else if (key == QStringLiteral("netzteile")) {
        Register().Hole<frmNetzteile>().Show(false, this);
    } else if (key == QStringLiteral("maßstäbe")) {
        Zeige_Massstabfenster();
    } else if (key == QStringLiteral("plot_ein")) {
        m_plotten_ein_Click();
    } else if (key == QStringLiteral("plot_aus")) {
        m_plotten_aus_Click();
    } else if (key == QStringLiteral("lupe_plus")) {
        const Weltfenster w = Ausschnitt_von(core_.ansicht);
        // Without a further enlargement nothing changes, and the undo entry is kept as well.
        if (const auto neu = Vergroessert(w)) {
            Undo_Eintrag& u = zustand_.undo;
            u.Undo_Wert1 = w.Rmin, u.Undo_Wert2 = w.Hmin, u.Undo_Wert3 = w.Rmax, u.Undo_Wert4 = w.Hmax;
            Setze_Undo_Eintrag(4, Undo_Text(4));
            Setze_Ausschnitt(neu->Rmin, neu->Hmin, neu->Rmax, neu->Hmax, 0);
            Aktualisiere_Ansicht();
        }
    } else if (key == QStringLiteral("lupe_minus")) {
        m_ansicht_halb_Click();
    } else if (key == QStringLiteral("schiebe_rechts")) {
        schiebe(1, 0);
    } else if (key == QStringLiteral("schiebe_links")) {
        schiebe(-1, 0);
    } else if (key == QStringLiteral("schiebe_hoch")) {
        schiebe(0, 1);
    } else if (key == QStringLiteral("schiebe_runter")) {
        schiebe(0, -1);
    } else if (key == QStringLiteral("schiebe_original")) {
        m_ansicht_original_Click();
    } else if (key == QStringLiteral("beenden")) {
        // Leaves without the hourglass, unlike the menu entry, but by the same closing procedure.
        Beenden(false);
    }
}

void frmBrisko::Form_Resize()
{
    const int s = Fensterstatus();
    // Read before the flag is cleared, because the branch below still has to know. The flag stays
    // set as long as the window is invisible.
    const bool ausstehend = zustand_ausstehend_;
    if (isVisible())
        zustand_ausstehend_ = false;
    // Neither minimising nor coming back from it changes the view. When a window is restored, s is
    // 0 and the old status 1, so only the status is updated below.
    if (s != 1 && zustand_.Fensterstatus_alt != 1) {
        // The scale of the last view is taken off before the drawing area gets its new size;
        // Setze_Ausschnitt sets a new one if a file is open.
        pic_brisko->Setze_Skala();
        Anordnen();
        if (core_.programm.Datei_offen == 1) {
            Ansichtszustand& a = core_.ansicht;
            if (ausstehend) {
                // The window requested originally is fitted to the final size, not the one already
                // fitted to the interim size.
                const Weltfenster w = gewuenscht_;
                Setze_Ausschnitt(w.Rmin, w.Hmin, w.Rmax, w.Hmax, gewuenscht_modus_);
            } else if (s != zustand_.Fensterstatus_alt) {
                // On a change between normal and maximised the same section is kept and fitted to
                // the new area, so the scale changes.
                Setze_Ausschnitt(a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax, 0);
            } else {
                // On a plain resize the scale and the upper left corner stay, and right and lower
                // edge follow. With a factor of 0.05 per twip, 12000 twips of width and Rmin =
                // 1000, Rmax becomes 1600.
                a.Ausschnitt_Rmax = a.Ausschnitt_Rmin + a.Weltfaktor * pic_brisko->Breite_twips();
                a.Ausschnitt_Hmin = a.Ausschnitt_Hmax - a.Weltfaktor * pic_brisko->Hoehe_twips();
                Setze_Ausschnitt(a.Ausschnitt_Rmin, a.Ausschnitt_Hmin, a.Ausschnitt_Rmax, a.Ausschnitt_Hmax, 0);
            }
            Aktualisiere_Ansicht();
        }
    }
    // Any resize event deletes the entry, minimising included.
    Loesche_Undo_Eintrag();
    zustand_.Fensterstatus_alt = s;
}

// --- rubber band ----------------------------------------------------------------------------

void frmBrisko::pic_brisko_MouseDown(int Button, int Shift, double X, double Y)
{
    // In the sheet view the left button drags the sheet division, in the map view it opens a
    // rubber band. Both need an open file.
    if (core_.ansicht.Anzeigemodus == 1 && Button == 1 && core_.programm.Datei_offen == 1) {
        // A drag whose release was lost ends before the next begins.
        Beende_Blatteinteilung_ziehen();
        Blatteinteilung_MouseDown(X, Y);
        return;
    }
    if (core_.ansicht.Anzeigemodus != 0 || Button != 1 || core_.programm.Datei_offen != 1)
        return;
    Hauptfensterzustand& z = zustand_;
    pic_brisko->AutoRedraw(false);
    pic_brisko->DrawMode(platform::vbInvert);
    // Start and end are kept in world coordinates and begin at the same point, so the box has no
    // extent until the mouse moves.
    z.Gummiband_Start_R = z.Gummiband_Ende_R = X + core_.ansicht.Ausschnitt_Rmin;
    z.Gummiband_Start_H = z.Gummiband_Ende_H = Y + core_.ansicht.Ausschnitt_Hmin;
    pic_brisko->FillStyle(platform::vbFSTransparent);
    pic_brisko->DrawStyle(platform::vbDot);
    pic_brisko->MousePointer(platform::vbCrosshair);
    z.Gummiband_aktiv = true;
}

void frmBrisko::changeEvent(QEvent* e)
{
    forms::Form::changeEvent(e);
    // When the window loses the focus, the release of the button may not arrive here, so a drag of
    // the sheet division is ended.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        Register().Geschuetzt([this] { Beende_Blatteinteilung_ziehen(); });
}

void frmBrisko::Zeichne_Gummiband()
{
    // Drawn in invert mode: drawing the same box again erases it.
    const Hauptfensterzustand& z = zustand_;
    const Ansichtszustand& a = core_.ansicht;
    // The corners are brought back into picture coordinates here, with the difference again formed
    // in double before the cast.
    pic_brisko->Box(static_cast<float>(z.Gummiband_Start_R - a.Ausschnitt_Rmin),
                    static_cast<float>(z.Gummiband_Start_H - a.Ausschnitt_Hmin),
                    static_cast<float>(z.Gummiband_Ende_R - a.Ausschnitt_Rmin),
                    static_cast<float>(z.Gummiband_Ende_H - a.Ausschnitt_Hmin), pic_brisko->ForeColor(), false);
}

void frmBrisko::pic_brisko_MouseMove(int Button, int Shift, double X, double Y)
{
    // Any movement over the drawing area hides the info box of a point.
    if (pic_brisko->lbl_punubinf.Geladen(1))
        pic_brisko->lbl_punubinf(1).setVisible(false);
    Hauptfensterzustand& z = zustand_;
    if (core_.ansicht.Anzeigemodus == 1 && z.Blatteinteilung_ziehen) {
        // During a move Button is a set of bits, so the left one is masked out; on press and
        // release it is a single button and is compared with 1.
        if (Button & 1)
            Blatteinteilung_MouseMove(X, Y);
        else
            pic_brisko->MousePointer(platform::vbDefault);
        return;
    }
    if (!z.Gummiband_aktiv)
        return;
    // The button is up although the band still counts as active. Only the pointer is reset, and
    // nothing is drawn.
    if (!(Button & 1)) {
        pic_brisko->MousePointer(platform::vbDefault);
        return;
    }
    // The first call removes the box of the previous move, the second draws the new one. The end
    // point may only change between the two, otherwise traces stay behind.
    Zeichne_Gummiband();
    z.Gummiband_Ende_R = X + core_.ansicht.Ausschnitt_Rmin;
    z.Gummiband_Ende_H = Y + core_.ansicht.Ausschnitt_Hmin;
    Zeichne_Gummiband();
}

void frmBrisko::pic_brisko_MouseUp(int Button, int Shift, double X, double Y)
{
    Hauptfensterzustand& z = zustand_;
    if (core_.ansicht.Anzeigemodus == 1 && z.Blatteinteilung_ziehen && Button == 1) {
        Blatteinteilung_MouseUp();
        return;
    }
    if (!z.Gummiband_aktiv || Button != 1)
        return;
    z.Gummiband_aktiv = false;
    // Erases the band while its last end point and the invert mode are still in force. It
    // therefore has to come before the drawing settings are put back and before the end point is
    // updated.
    Zeichne_Gummiband();
    pic_brisko->DrawStyle(platform::vbSolid);
    pic_brisko->DrawMode(platform::vbCopyPen);
    pic_brisko->AutoRedraw(true);
    pic_brisko->MousePointer(platform::vbDefault);
    pic_brisko->Refresh();
    const Ansichtszustand& a = core_.ansicht;
    z.Gummiband_Ende_R = X + a.Ausschnitt_Rmin;
    z.Gummiband_Ende_H = Y + a.Ausschnitt_Hmin;
    // Without a result, the view and the undo entry stay unchanged.
    const auto neu = Gummibandfenster(z.Gummiband_Start_R, z.Gummiband_Start_H, z.Gummiband_Ende_R, z.Gummiband_Ende_H);
    if (!neu)
        return;
    Undo_Eintrag& u = z.undo;
    // a refers to the live view state, so its values have to be saved before Setze_Ausschnitt
    // overwrites them.
    u.Undo_Wert1 = a.Ausschnitt_Rmin, u.Undo_Wert2 = a.Ausschnitt_Hmin;
    u.Undo_Wert3 = a.Ausschnitt_Rmax, u.Undo_Wert4 = a.Ausschnitt_Hmax;
    Setze_Undo_Eintrag(4, Undo_Text(4));
    Setze_Ausschnitt(neu->Rmin, neu->Hmin, neu->Rmax, neu->Hmax, 0);
    Zeichne_Netz();
}

} // namespace kalmor::hauptfenster
