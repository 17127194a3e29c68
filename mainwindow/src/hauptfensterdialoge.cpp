/*
 * Gives the dialogs access to the main window without holding a pointer to it, and registers the
 * dialogs themselves. Each call looks the window up in the form register and does nothing when it
 * is not loaded. Dialogdienste bundles the objects the dialogs share, and Registriere_Dialoge
 * hands them to the factories.
 */
#include "kalmor/mainwindow/hauptfensterdialoge.h"

#include "kalmor/mainwindow/frmbrisko.h"

namespace kalmor::hauptfenster {

void Hauptfenster_fuer_Dialoge::Setze_Hauptfenster_Enabled(bool Enabled)
{
    // Menu bar, toolbar and picture are switched one by one instead of the whole window. A caller
    // that passes false has to pass true later.
    if (frmBrisko* h = reg_.Falls_geladen<frmBrisko>()) {
        h->menueleiste->setEnabled(Enabled);
        h->tlb_brisko->setEnabled(Enabled);
        h->pic_brisko->setEnabled(Enabled);
    }
}

dialoge::Hauptfenstermasse Hauptfenster_fuer_Dialoge::Masse() const
{
    // Without a main window the measures keep the initial values of the struct. Otherwise position
    // and size include the window frame and are turned from pixels into twips.
    dialoge::Hauptfenstermasse m;
    if (const frmBrisko* h = reg_.Falls_geladen<frmBrisko>()) {
        const QRect r = h->frameGeometry();
        m.Left = static_cast<float>(forms::Twips(r.x()));
        m.Top = static_cast<float>(forms::Twips(r.y()));
        m.Width = static_cast<float>(forms::Twips(r.width()));
        m.Height = static_cast<float>(forms::Twips(r.height()));
        m.ScaleWidth = static_cast<float>(h->ScaleWidth());
        m.ScaleHeight = static_cast<float>(h->ScaleHeight());
    }
    return m;
}

void Hauptfenster_fuer_Dialoge::Zeichne_Netz()
{
    if (frmBrisko* h = reg_.Falls_geladen<frmBrisko>())
        h->Zeichne_Netz();
}

void Hauptfenster_fuer_Dialoge::Zeige_Netz()
{
    if (frmBrisko* h = reg_.Falls_geladen<frmBrisko>())
        h->Zeige_Netz();
}

void Hauptfenster_fuer_Dialoge::Setze_Ausschnitt(double Rmin, double Hmin, double Rmax, double Hmax, int Modus)
{
    if (frmBrisko* h = reg_.Falls_geladen<frmBrisko>())
        h->Setze_Ausschnitt(Rmin, Hmin, Rmax, Hmax, Modus);
}

Dialogdienste::Dialogdienste(forms::Formregister& reg, Core& core, platform::Rueckfragen& rueckfragen,
                             std::int32_t Hintergrundfarbe)
    : kern(core), haupt(reg), darstellung{haupt, kern, rueckfragen, auswahl, strichwahl, Hintergrundfarbe}
{
}

void Registriere_Dialoge(forms::Formregister& reg, Core& core, platform::Rueckfragen& rueckfragen, Dialogdienste& d)
{
    // The factories run later and hold reg, d and rueckfragen by reference, so these must live as
    // long as a dialog can still be created from the register.
    reg.Registriere<dialoge::frmObjekte>([&reg, &d] { return std::make_unique<dialoge::frmObjekte>(reg, d.kern, d.haupt); });
    reg.Registriere<dialoge::frmLegende>(
        [&reg, &d, &rueckfragen] { return std::make_unique<dialoge::frmLegende>(reg, d.kern, d.haupt, rueckfragen); });
    reg.Registriere<dialoge::frmVerwopt>(
        [&reg, &d, &rueckfragen] { return std::make_unique<dialoge::frmVerwopt>(reg, d.kern, d.haupt, rueckfragen); });
    dialoge::Registriere_Darstellungsdialoge(reg, core, d.darstellung);
}

} // namespace kalmor::hauptfenster
