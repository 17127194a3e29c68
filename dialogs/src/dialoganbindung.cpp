/*
 * Links the dialogs to the core. The Dialogkern methods pass the held core on to the free
 * functions of the same name, so a dialog can start calculations without including their headers.
 * The free helpers beside them redraw the main window by display mode, turn a combo's text into
 * its code, and carry texts and numbers between the core's 1252 bytes and Qt.
 */
#include "kalmor/dialogs/dialoganbindung.h"

#include <QIcon>

#include "kalmor/ausdehnung.h"
#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/drucker.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/punkte.h"

namespace kalmor::dialoge {

// In these forwards the kalmor:: qualifier is required: without it the name finds the member
// itself, which takes no argument.
void Dialogkern::Setze_Darstellungsart() { kalmor::Setze_Darstellungsart(core_); }
void Dialogkern::Bestimme_Meridianstreifen() { kalmor::Bestimme_Meridianstreifen(core_); }
void Dialogkern::Lies_Beobachtungen() { kalmor::Lies_Beobachtungen(core_); }
void Dialogkern::Lies_Ergebnisvektoren() { kalmor::Lies_Ergebnisvektoren(core_); }
void Dialogkern::Berechne_Zeichnungsausdehnung() { kalmor::Berechne_Zeichnungsausdehnung(core_); }
void Dialogkern::Pruefe_Drucker() { kalmor::Pruefe_Drucker(core_); }

void Dialogkern::Setze_Verwaltungsgrenzen_Standard()
{
    // A program folder that 1252 cannot name leaves a bare file name, which is
    // then simply not found (as at start-up).
    const Text ordner = Von_Utf8(core_.dienste.ordner.programFolder()).value_or(Text{});
    kalmor::Setze_Verwaltungsgrenzen_Standard(core_.einstellungen, ordner);
}

void Zeichne_nach_Anzeigemodus(const Core& core, Hauptfensteranbindung& haupt)
{
    switch (core.ansicht.Anzeigemodus) {
    case 0: haupt.Zeichne_Netz(); break;
    case 1: haupt.Zeige_Netz(); break;
    default: break;
    }
}

// Codes count from 1, so the text of the third entry gives 3. Text that matches no entry leaves
// wert as it was; among equal entries the last one wins.
void Wert_aus_Liste(const forms::ComboBox& box, std::int32_t& wert)
{
    for (int k = 1; k <= box.count(); ++k)
        if (box.Text() == box.itemText(k - 1)) wert = k;
}

void Setze_Fenstersymbol(QWidget* fenster, const Core& core)
{
    const Text& pfad = core.programm.Icondatei_Pfad;
    if (pfad.empty()) return;
    fenster->setWindowIcon(QIcon(QString::fromStdString(Pfad_nativ(pfad).string())));
}

QString Anzeigetext(std::string_view text1252) { return QString::fromStdString(Nach_Utf8(text1252)); }

Text Kerntext(const QString& text) { return Von_Utf8_ersetzend(text.toStdString()); }

QString Zahltext(double wert, std::string_view muster) { return Anzeigetext(Formatiere_Zahl(wert, muster, "")); }

}  // namespace kalmor::dialoge
