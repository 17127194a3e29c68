// The seam of the main window bound to the plot view, the print job and the dialogs.
#include "drucker.h"
#include "kalmor/forms/form.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/plot/frmdrucker.h"
#include "kalmor/plot/frmplotten.h"
#include "kalmor/plot/plotdienste_qt.h"
#include "kalmor/plot/plotte.h"

namespace kalmor::plot {

// The dialog link must exist before the dialogs are registered, because registration receives a
// reference to it. View and print job are not created here but on first use.
Plotdienste_Qt::Plotdienste_Qt(Core& core, forms::Formregister& reg, hauptfenster::Kernablauf& kern,
                               const hauptfenster::Hauptfensterzustand& zustand, platform::Rueckfragen& rueckfragen,
                               platform::Drucker* drucker)
    : core_(core), reg_(reg), kern_(kern), zustand_(zustand), rueckfragen_(rueckfragen), drucker_(drucker),
      dialoganbindung_(std::make_unique<Hauptfenster_fuer_Plotdialoge>(reg, *this))
{
    Registriere_Plotdialoge(reg_, core_, *dialoganbindung_, rueckfragen_);
}

// Defined here, where the types held by the unique_ptr members are complete.
Plotdienste_Qt::~Plotdienste_Qt() = default;

// Returns null while no main window with a drawing area is loaded. Fetch the pointer anew for each
// use: a later call may destroy the view it points to.
Plotansicht* Plotdienste_Qt::ansicht()
{
    hauptfenster::frmBrisko* haupt = reg_.Falls_geladen<hauptfenster::frmBrisko>();
    // The view refers to the window's drawing area, so it is dropped together with the window.
    if (!haupt || !haupt->pic_brisko) {
        ansicht_.reset();
        fenster_ = nullptr;
        return nullptr;
    }
    // A main window loaded anew has a new drawing area: bind to it.
    if (!ansicht_ || fenster_ != haupt) {
        ansicht_ = std::make_unique<Plotansicht>(core_, *haupt->pic_brisko, zustand_, Plotfenster_von(*haupt, kern_));
        fenster_ = haupt;
    }
    return ansicht_.get();
}

// Creates the job on the first call and returns the same one afterwards, so an output file set
// earlier applies to later plots.
Druckauftrag& Plotdienste_Qt::auftrag()
{
    if (!auftrag_) {
        // Created before the job, which is handed a reference to it.
        plotzustand_ = std::make_unique<Plotzustand>();
        // A printer given to the constructor takes precedence over the platform's current one.
        auftrag_ = std::make_unique<Druckauftrag>(core_, drucker_ ? *drucker_ : platform::Printer(), *plotzustand_);
        auftrag_->papier.rueckfragen = &rueckfragen_;
        auftrag_->Netzteil_abgewaehlt = [this](std::size_t k) {
            hauptfenster::frmNetzteile::Setze_Zeilenauswahl(reg_, k, false);
        };
        // A loaded main window takes the new extent through its own method; otherwise only the
        // four bounds in the core change and nothing is redrawn.
        auftrag_->Setze_Ausschnitt = [this](double Rmin, double Hmin, double Rmax, double Hmax) {
            if (hauptfenster::frmBrisko* haupt = reg_.Falls_geladen<hauptfenster::frmBrisko>()) {
                haupt->Setze_Ausschnitt(Rmin, Hmin, Rmax, Hmax, 0);
                return;
            }
            Ansichtszustand& a = core_.ansicht;
            a.Ausschnitt_Rmin = Rmin, a.Ausschnitt_Hmin = Hmin, a.Ausschnitt_Rmax = Rmax, a.Ausschnitt_Hmax = Hmax;
        };
    }
    // The paper layers share the converted boundary chains of the plot view.
    if (Plotansicht* a = ansicht())
        auftrag_->papier.grenzen = &a->grenzen();
    return *auftrag_;
}

void Plotdienste_Qt::Zeige_Netz()
{
    // Without a main window the call does nothing; the three display calls below behave alike.
    if (Plotansicht* a = ansicht())
        a->Zeige_Netz();
}

void Plotdienste_Qt::Zeige_Blatteinteilung()
{
    if (Plotansicht* a = ansicht())
        a->Zeige_Blatteinteilung();
}

void Plotdienste_Qt::Zeige_Bezirksbezeichnungen_am_Rand()
{
    if (Plotansicht* a = ansicht())
        a->Zeige_Bezirksbezeichnungen_am_Rand();
}

void Plotdienste_Qt::Zeige_Legendenblock()
{
    if (Plotansicht* a = ansicht())
        a->Zeige_Legendenblock();
}

void Plotdienste_Qt::Plotte_Netzteil(int& Abbruch)
{
    // The plot function works on a 16-bit flag, which an int reference cannot bind to, so the
    // value is copied in and the result copied back.
    std::int16_t a = static_cast<std::int16_t>(Abbruch);
    plot::Plotte_Netzteil(auftrag(), a);
    Abbruch = a;
}

// Asks the core alone, so the question does not create a print job.
bool Plotdienste_Qt::Darf_alle_Netzteile_plotten() { return plot::Darf_alle_Netzteile_plotten(core_); }

void Plotdienste_Qt::Plotte_alle_Netzteile() { plot::Plotte_alle_Netzteile(auftrag()); }

void Plotdienste_Qt::Setze_Ausgabedatei(const std::string& pfad) { plot::Setze_Ausgabedatei(auftrag(), pfad); }

// Relies on the dialogs registered in the constructor.
void Plotdienste_Qt::Zeige_frmPlotten() { plot::Zeige_frmPlotten(reg_); }

void Plotdienste_Qt::Zeige_frmDrucker(bool Ausrichtung_waehlbar) { plot::Zeige_frmDrucker(reg_, Ausrichtung_waehlbar); }

} // namespace kalmor::plot
