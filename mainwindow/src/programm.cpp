/*
 * Assembles the program: the services, the core, the procedures the forms call, and the factories
 * of the forms. Control crosses in two directions: Fensterhaken carries calls of the core to the
 * main window and to message boxes, while Kernablauf_Core carries calls of the forms to the core.
 * Programm owns both sides and builds them in order of need: core, then procedures, then
 * factories. The plot services must be set before the main window is created, and Starte then
 * fetches that window from the register.
 */
#include "kalmor/mainwindow/programm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <cstdio>

#include "kalmor/drucker.h"
#include "kalmor/einstellungsdatei.h"
#include "kalmor/forms/labels.h"
#include "kalmor/legendentexte.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/schreiben.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/profildatei.h"
#include "kalmor/mainwindow/frmlogo.h"
#include "kalmor/mainwindow/frmmassstab.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/pfade.h"
#include "bandziel.h"
#include "dorvalix_bibliothek.h"
#include "system.h"

namespace kalmor::hauptfenster {

// --- window hooks of the core ---------------------------------------------------------------

void Fensterhaken::setBusy(bool busy)
{
    // The core may call a hook while no main window is loaded; the call is then dropped, as in the
    // other hooks that ask Haupt().
    if (frmBrisko* h = Haupt())
        h->pic_brisko->MousePointer(busy ? platform::vbHourglass : platform::vbDefault);
}

void Fensterhaken::networkPartsCleared()
{
    if (frmBrisko* h = Haupt())
        h->Netzteile_geleert();
}

void Fensterhaken::networkPartsRead(bool hatNetzteile)
{
    if (frmBrisko* h = Haupt())
        h->Netzteile_gelesen(hatNetzteile);
}

void Fensterhaken::fileClosed()
{
    if (frmBrisko* h = Haupt())
        h->Datei_geschlossen();
}

void Fensterhaken::setRecentFileItem(int k, const Text& caption, bool enabled)
{
    if (frmBrisko* h = Haupt())
        h->Setze_Dateieintrag(k, caption, enabled);
}

void Fensterhaken::setPrinterMenu(const Text& caption, bool enabled)
{
    if (frmBrisko* h = Haupt())
        h->Setze_Druckermenue(caption, enabled);
}

bool Fensterhaken::askYesNo(const Text& title, const Text& text)
{
    // Anything but Yes counts as no, including a box closed without a choice. MsgBox takes the
    // text first and the title last, the reverse of this method.
    return rf_.MsgBox(Anzeige(text), platform::vbYesNo | platform::vbQuestion, Anzeige(title)) == platform::vbYes;
}

bool Fensterhaken::askYesNoDefaultNo(const Text& title, const Text& text)
{
    // The second button, No, is the default here, so a bare Enter does not agree.
    return rf_.MsgBox(Anzeige(text), platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                      Anzeige(title)) == platform::vbYes;
}

void Fensterhaken::showMessage(const Text& title, const Text& text)
{
    rf_.MsgBox(Anzeige(text), platform::vbOKOnly | platform::vbInformation, Anzeige(title));
}

void Fensterhaken::showMessage(const Text& title, const Text& text, const Text& details)
{
    rf_.MsgBox(Anzeige(text), platform::vbOKOnly | platform::vbInformation, Anzeige(title), Anzeige(details));
}

void Fensterhaken::showPrinterSetupDialog()
{
    platform::Druckerwahl d;
    rf_.ShowPrinter(d);
}

bool Fensterhaken::showPrintToFileDialog()
{
    platform::Druckerwahl d;
    // Set beforehand and read again afterwards: the answer is true only if the dialog was
    // confirmed and the choice is still a print into a file.
    d.in_datei = true;
    return rf_.ShowPrinter(d) && d.in_datei;
}

std::optional<Text> Fensterhaken::askOutputFile(const Text& title, const Text& vorschlag)
{
    // A save dialog for the PDF file of a print into a file, starting in the
    // proposal's folder with the proposal's name.
    platform::Dateiwahl d;
    d.DialogTitle = Anzeige(title);
    d.Filter = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*");
    // The name comes before the folder, because InitDir is derived from it: "/home/x/plan.pdf"
    // gives "/home/x".
    d.FileName = Pfad_anzeigen(vorschlag);
    d.InitDir = QFileInfo(d.FileName).absolutePath();
    // A cancelled dialog and an empty name both mean that there is no output file.
    if (!rf_.ShowSave(d) || d.FileName.isEmpty())
        return std::nullopt;
    return Pfad_als_Text(d.FileName);
}

void Fensterhaken::unloadOtherWindows()
{
    if (frmBrisko* h = Haupt())
        h->Entlade_andere_Fenster();
}

// --- services --------------------------------------------------------------------------------

Textmass Qt_Textmass::measure(const Text& text, const Schriftart& schrift)
{
    // The text is measured as a label line with the same font attributes, in pixels, and returned
    // in twips; at 15 twips per pixel a width of 100 becomes 1500.
    forms::Labelzeile z;
    z.Caption = Anzeige(text);
    z.FontName = Anzeige(schrift.name);
    z.FontSize = schrift.groesse_pt;
    z.FontBold = schrift.fett;
    z.FontItalic = schrift.kursiv;
    z.FontUnderline = schrift.unterstrichen;
    const QSizeF px = forms::Labelfeld::Textgroesse(z);
    return {forms::Twips(px.width()), forms::Twips(px.height())};
}

std::optional<std::string> Qt_Ordner::documentsFolder()
{
    // A documents folder that does not exist is none: the core then takes the home folder.
    const QString d = platform::Dokumentenordner();
    if (d.isEmpty() || !QDir(d).exists())
        return std::nullopt;
    return d.toStdString();
}

std::optional<std::string> Qt_Ordner::homeFolder()
{
    const QString h = QDir::homePath();
    if (h.isEmpty())
        return std::nullopt;
    return h.toStdString();
}

// toStdString gives UTF-8 bytes, not 1252; Setze_Einstellungen_Start converts them before the
// settings keep the folder.
std::string Qt_Ordner::programFolder() { return platform::Programmordner().toStdString(); }

namespace {

// Interim service until the platform's printer is joined to the core: no printer.
class Ohne_Drucker : public PrinterService {
public:
    // With a count of 0 there is no valid index to select. Setters that report a result say false,
    // and queries for numbers or sizes return nullopt, so a caller can tell "not available" from a
    // real value such as 0.
    int printerCount() override { return 0; }
    Text printerDeviceName(int) override { return {}; }
    bool selectPrinter(int) override { return false; }
    Text deviceName() override { return {}; }
    void setTrackDefault(bool) override {}
    bool setOrientation(int) override { return false; }
    std::optional<int> orientation() override { return std::nullopt; }
    bool setColorMode(int) override { return false; }
    std::optional<int> colorMode() override { return std::nullopt; }
    std::optional<int> paperBin() override { return std::nullopt; }
    bool setPaperBin(int) override { return false; }
    std::optional<int> paperSize() override { return std::nullopt; }
    bool setPaperSize(int) override { return false; }
    std::optional<Abmessung> paperSizeTwips() override { return std::nullopt; }
    bool setPaperSizeTwips(Abmessung) override { return false; }
    bool endDoc() override { return false; }
    std::optional<Abmessung> printableAreaMm() override { return std::nullopt; }
    bool setFontName(const Text&) override { return false; }
    bool setFontSize(double) override { return false; }
    bool setFontBold(bool) override { return false; }
    bool setFontItalic(bool) override { return false; }
    bool setFontUnderline(bool) override { return false; }
    std::optional<double> textWidthMm(const Text&) override { return std::nullopt; }
    std::optional<double> textHeightMm(const Text&) override { return std::nullopt; }
};

// The coordinate library through the run-time binder, which opens libdorvalix.so at the
// first call and reports a missing library or routine once.
class Bibliothek_ueber_Binder : public CoordLib {
public:
    // The binder gets its reporter here: messages go to stderr with the program's prefix, without
    // a dialog.
    Bibliothek_ueber_Binder()
        : bibliothek_([](const std::string& text) { std::fprintf(stderr, "kalmor: %s\n", text.c_str()); })
    {
    }
    bool verfuegbar() override { return bibliothek_.verfuegbar(); }
    Text Ladefehler() override
    {
        // An empty loader text means there is nothing to report, so the caller gets an empty text
        // without the lead-in.
        const std::string& lader = bibliothek_.Ladefehlertext();
        if (lader.empty())
            return {};
        // The errno's sentence where there is one, and the loader's own words.
        const Text satz = Lesefehlergrund(bibliothek_.Ladefehler());
        // With a sentence S and loader words L the result is "S Der Lader meldet: L"; without a
        // sentence it starts at "Der Lader". The loader's words are converted from UTF-8 to the
        // core's 1252 text.
        return (satz.empty() ? Text() : satz + " ") + "Der Lader meldet: " + Von_Utf8_ersetzend(lader);
    }
    int DEFSYSTEM(std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) override
    {
        return bibliothek_.DEFSYSTEM(s, e, a, f);
    }
    // r and h go in by value and b and l come back by reference; GEGGKO has it the other way
    // round. z is a reference in both calls, so the caller's variable may change.
    int GKGGEG(std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l, std::int32_t m,
               std::int32_t& f) override
    {
        return bibliothek_.GKGGEG(s, r, h, z, b, l, m, f);
    }
    int GEGGKO(std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h, std::int32_t m,
               std::int32_t& f) override
    {
        return bibliothek_.GEGGKO(s, b, l, z, r, h, m, f);
    }

private:
    Dorvalix_Bibliothek bibliothek_;
};

} // namespace

Programmdienste Standarddienste()
{
    // d.kern is not filled here. When it is empty, the Programm constructor makes a
    // Kernablauf_Core itself, since that needs the finished core.
    Programmdienste d;
    d.drucker = std::make_unique<Ohne_Drucker>();
    d.textmass = std::make_unique<Qt_Textmass>();
    d.koordinaten = std::make_unique<Bibliothek_ueber_Binder>();
    d.profile = std::make_unique<Profildateispeicher>();
    d.ordner = std::make_unique<Qt_Ordner>();
    return d;
}

// --- the core's procedures -------------------------------------------------------------------
// Each calls the core's procedure of the same name.

void Kernablauf_Core::Pruefe_Drucker() { kalmor::Pruefe_Drucker(core_); }
// The kalmor:: prefix is needed: inside the class the plain name would find the member itself,
// which takes no argument.
void Kernablauf_Core::Pruefe_Farbdrucker() { kalmor::Pruefe_Farbdrucker(core_); }
void Kernablauf_Core::Fuelle_Massstabsliste() { kalmor::Fuelle_Massstabsliste(core_); }

void Kernablauf_Core::Setze_Einstellungen_Start()
{
    // The platform names the folder in the system's bytes; the settings keep 1252.
    const std::filesystem::path ordner(core_.dienste.ordner.programFolder());
    // The path overload is used, so a folder name goes through the same conversion as paths picked
    // in dialogs.
    kalmor::Setze_Einstellungen_Start(core_.einstellungen, Pfad_als_Text(ordner));
}

void Kernablauf_Core::Setze_Titelzeilen_Standard() { kalmor::Setze_Titelzeilen_Standard(core_.titelzeilen); }
void Kernablauf_Core::Lies_Einstellungen() { kalmor::Lies_Einstellungen(core_); }
void Kernablauf_Core::Aktualisiere_Dateiliste() { kalmor::Aktualisiere_Dateiliste(core_); }

void Kernablauf_Core::Setze_Vektormassstaebe_Standard(int Modus)
{
    kalmor::Setze_Vektormassstaebe_Standard(core_.einstellungen, Modus);
}

// The name differs from the core's here: the call goes to Lies_und_oeffne_Graphikdatei, just as
// Lade_Netzteilinhalt goes to Lade_Netzteil_zur_Anzeige.
void Kernablauf_Core::Lies_Netzteile_und_Massstaebe() { kalmor::Lies_und_oeffne_Graphikdatei(core_); }
void Kernablauf_Core::Ermittle_Maxima() { kalmor::Ermittle_Maxima(core_); }
void Kernablauf_Core::Lade_Netzteilinhalt() { kalmor::Lade_Netzteil_zur_Anzeige(core_); }
void Kernablauf_Core::Schreibe_Netzteildaten() { kalmor::Schreibe_Netzteildaten(core_); }
void Kernablauf_Core::Schreibe_Datei_und_Schliesse() { kalmor::Schreibe_Datei_und_Schliesse(core_); }

bool Kernablauf_Core::Beende_Programm()
{
    // The core's end procedure receives its two write steps as callbacks. They call the core
    // directly and so bypass the Kernstoppuhr that wraps this object in Programm. The result is
    // passed on unchanged.
    Rueckschreibung r;
    r.Schreibe_Netzteildaten = [](Core& c) { kalmor::Schreibe_Netzteildaten(c); };
    r.Schreibe_Datei_und_Schliesse = [](Core& c) { kalmor::Schreibe_Datei_und_Schliesse(c); };
    return kalmor::Beende_Programm(core_, r);
}

Text Kernablauf_Core::Bilde_Inhaltstext(int Modus) { return kalmor::Bilde_Inhaltstext(core_, Modus); }
std::size_t Kernablauf_Core::Anzahl_Linien() { return core_.linien.Anzahl_Linien(); }

// --- the program -----------------------------------------------------------------------------

Programm::Programm(Startumgebung umgebung, platform::Rueckfragen& rueckfragen, Programmdienste dienste)
    : umgebung_(std::move(umgebung)), rueckfragen_(rueckfragen), dienste_(std::move(dienste)), haken_(reg, rueckfragen)
{
    // The core works with the service objects owned by dienste_, so each of these pointers must be
    // filled, and the services must outlive the core.
    core_ = std::make_unique<Core>(Dienste{haken_, *dienste_.drucker, *dienste_.textmass, *dienste_.koordinaten,
                                           *dienste_.profile, *dienste_.ordner});
    // A procedure object supplied with the services takes precedence; otherwise the standard one
    // is built on *core_, which must exist by now. Either way the forms see only the Kernstoppuhr
    // around it.
    kern_ = std::make_unique<Kernstoppuhr>(dienste_.kern ? std::move(dienste_.kern)
                                                         : std::make_unique<Kernablauf_Core>(*core_));
    // The body runs when the window is first fetched, not here. It dereferences plot_, so the plot
    // services must be set by then. The factories keep this, so the object must stay at its
    // address.
    reg.Registriere<frmBrisko>([this] {
        auto h = std::make_unique<frmBrisko>(reg, *core_, *kern_, rueckfragen_, zustand, umgebung_);
        h->Setze_Plotdienste(*plot_);
        return h;
    });
    // zustand belongs to the program and is handed over by reference, so what a form stores there
    // on unloading, such as the position of the parts window, is found again at the next load.
    reg.Registriere<frmNetzteile>([this] { return std::make_unique<frmNetzteile>(reg, *core_, *kern_, zustand); });
    reg.Registriere<frmLogo>([this] { return std::make_unique<frmLogo>(reg, *core_, zustand); });
    reg.Registriere<frmHilfe>([this] { return std::make_unique<frmHilfe>(reg); });
    reg.Registriere<frmMassstab>([this] { return std::make_unique<frmMassstab>(reg, *core_, zustand); });
    // The background colour is passed by value: the dialogs' services get the value zustand holds
    // at this moment.
    dialoge_ = std::make_unique<Dialogdienste>(reg, *core_, rueckfragen_, zustand.Hintergrundfarbe);
    Registriere_Dialoge(reg, *core_, rueckfragen_, *dialoge_);
    reg.Fehlermeldung = [this](const QString& text) {
        try {
            rueckfragen_.MsgBox(text, platform::vbOKOnly | platform::vbCritical, QStringLiteral("KALMOR"));
        } catch (...) {
            // The message itself failed (a script without an answer): the error stays on stderr.
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        }
    };
    // A picture that could not be painted whole is told like any unexpected failure.
    platform::Setze_Malfehlermeldung([this](const QString& text) {
        // The reporter is looked up at each call, so one that is exchanged later is used, and one
        // that was removed is not called.
        if (reg.Fehlermeldung)
            reg.Fehlermeldung(text);
    });
}

// The paint error handler holds this; it is taken out so that a later paint error does not call
// into a destroyed object.
Programm::~Programm() { platform::Setze_Malfehlermeldung({}); }

void Programm::Setze_Plotdienste(std::unique_ptr<Plotdienste> plot)
{
    // A null pointer is ignored and the services set before stay in use.
    if (!plot)
        return;
    // The move destroys the previous services. A loaded main window is given the new ones right
    // away, as it would otherwise go on using the old object.
    plot_ = std::move(plot);
    if (frmBrisko* h = Hauptfenster())
        h->Setze_Plotdienste(*plot_);
}

frmBrisko& Programm::Starte()
{
    frmBrisko* h = nullptr;
    // h is assigned only when Hole returns, so it stays null if loading fails under Geschuetzt.
    reg.Geschuetzt([&] { h = &reg.Hole<frmBrisko>(); });
    if (!h)
        h = reg.Falls_geladen<frmBrisko>();
    // The lookup before this accepts a window that is in the register although fetching it did not
    // complete. Only when there is none does the start end with an exception, so the returned
    // reference is always valid.
    if (!h)
        throw std::runtime_error("main window could not be loaded");
    return *h;
}

} // namespace kalmor::hauptfenster
