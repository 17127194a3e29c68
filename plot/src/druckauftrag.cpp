// The print job: the current part or every marked part, copy by copy, sheet
// by sheet, one page per sheet and one print document per job.
#include <algorithm>
#include <exception>

#include "drucker.h"
#include "kalmor/beobachtungen.h"
#include "kalmor/bezugssystem.h"
#include "kalmor/drucker.h"
#include "kalmor/ergebnisse.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/plot/plotte.h"
#include "kalmor/plotmassstab.h"
#include "kalmor/punkte.h"
#include "kalmor/schreiben.h"
#include "blattzuordnung.h"
#include "plotte_intern.h"

namespace kalmor::plot {

namespace {

// The busy pointer of the drawing area while a part is printed; the default
// pointer afterwards, also when the printing throws.
class Beschaeftigt {
public:
    explicit Beschaeftigt(Core& c) : core_(c) { core_.dienste.ui.setBusy(true); }
    ~Beschaeftigt() { core_.dienste.ui.setBusy(false); }
    Beschaeftigt(const Beschaeftigt&) = delete;
    Beschaeftigt& operator=(const Beschaeftigt&) = delete;

private:
    Core& core_;
};

// The rows of the part sorted into its sheets for the sheets of one print; afterwards
// the layers walk all their rows again (a part read anew has other rows).
class Zeilen_der_Blaetter {
public:
    Zeilen_der_Blaetter(Papier& p, const Blattraster& raster) : p_(p)
    {
        if (p.Zeilen_einordnen && raster.gueltig())
            p.zuordnung = std::make_unique<Blattzuordnung>(raster);
    }
    ~Zeilen_der_Blaetter() { p_.zuordnung.reset(); }
    Zeilen_der_Blaetter(const Zeilen_der_Blaetter&) = delete;
    Zeilen_der_Blaetter& operator=(const Zeilen_der_Blaetter&) = delete;

private:
    Papier& p_;
};

void Lade_Plotblock(Core& core, std::size_t k) { Kopiere_in_Plotblock(core.netz.netzteile[k], core.netz.plotblock); }

void Speichere_Plotblock(Core& core, std::size_t k) { Kopiere_in_Netzteil(core.netz.plotblock, core.netz.netzteile[k]); }

// The content of the current part as the job reads it (titles and display
// switches are not reset first).
void Lies_Teil(Core& core) {
    const bool gelesen = Lies_Punkte(core);
    Lies_Beobachtungen(core);
    Lies_Ergebnisvektoren(core);
    Bestimme_Plotmassstab(core);
    Bestimme_Meridianstreifen(core);
    if (gelesen) Merke_Netzteilstand(core);
}

// The layers of one sheet after the page scale, in their fixed order.
void Plotte_Ebenen(Papier& p) {
    const Objektauswahl& o = p.core.teil.objektauswahl;
    if (o.Gitterart == 1 || o.Gitterart == 4 || o.Gitterart == 5) Plotte_Blattschnitt(p);
    else if (o.Gitterart == 2 || o.Gitterart == 3) Plotte_Kilometerquadrate(p);

    if (o.Beobachtungsart == 1) {
        if (o.Mit_Test_Beobachtungen) Plotte_Lagebeobachtungen_Test(p);
        else Plotte_Lagebeobachtungen(p);
    } else if (o.Beobachtungsart == 2 || o.Beobachtungsart == 3) {
        if (o.Mit_Test_Beobachtungen) Plotte_Beobachtungen_Test(p);
        else Plotte_Beobachtungen(p);
    }
    if (o.Beobachtungsart == 1) Plotte_Orientierungsrichtungen(p);
    if (o.Mit_Punktsignaturen != 0) Plotte_Punktsignaturen(p);

    // Position and height residuals shown together are both drawn plain.
    if (o.Lageart == 1) Plotte_Vektoren(p, 1);
    else if (o.Lageart == 2) {
        if (o.Hoehenart != 2 && o.Mit_Test_Restklaffen) Plotte_Restklaffungen_Test(p, 2);
        else Plotte_Vektoren(p, 2);
    } else if (o.Lageart == 3) Plotte_Fehlerellipsen(p, 3);

    if (o.Hoehenart == 1) Plotte_Vektoren(p, 4);
    else if (o.Hoehenart == 2) {
        if (o.Lageart != 2 && o.Mit_Test_Restklaffen) Plotte_Restklaffungen_Test(p, 5);
        else Plotte_Vektoren(p, 5);
    } else if (o.Hoehenart == 3) Plotte_Vektoren(p, 6);

    Plotte_Punktbezeichnungen(p);
}

}  // namespace

void Setze_Ausgabedatei(Druckauftrag& a, const Text& pfad) {
    // The path as the system names it (a path kept as its own bytes included).
    a.drucker.Ausgabedatei(pfad.empty() ? QString() : hauptfenster::Pfad_anzeigen(pfad));
}

namespace {

// Routes the document of a print into a file for the lifetime of the job.
class Ausgabeziel {
public:
    Ausgabeziel(Druckauftrag& a) : a_(a) {
        if (Frage_Ausgabe_in_Datei(a.papier.core)) Setze_Ausgabedatei(a, a.papier.core.programm.Ausgabedatei_Pfad);
    }
    ~Ausgabeziel() { Setze_Ausgabedatei(a_, Text()); }
    Ausgabeziel(const Ausgabeziel&) = delete;
    Ausgabeziel& operator=(const Ausgabeziel&) = delete;

private:
    Druckauftrag& a_;
};

// Ends the document (the core's reset keeps paper bin and size), also when the
// core has no printer state to reset.
void Beende_Dokument(Druckauftrag& a) {
    Setze_Drucker_zurueck(a.papier.core);
    try {
        a.drucker.EndDoc();
    } catch (const std::exception&) {
        // The job already reported its failure; a document that cannot be
        // closed has nothing more to say.
    }
}

}  // namespace

Druckauftrag::Druckauftrag(Core& c, platform::Drucker& d, Plotzustand& z) : papier(c, d, z), drucker(d) {}

void Plotte_Netzteil(Druckauftrag& a, std::int16_t& Abbruch) {
    Papier& p = a.papier;
    Core& core = p.core;
    Plotzustand& zu = p.zustand;
    Beschaeftigt sanduhr(core);
    p.Linienenden.clear();
    try {
        Bestimme_Blattgroesse(core);
        a.drucker.Orientation(a.drucker.Orientation());

        const Einstellungen& e = core.einstellungen;
        zu.Druckschrift_Punktbez = Schriftgroesse_fuer_Hoehe(core, e.pubsizplo, e.pubfon, e.pubbol, e.pubita,
                                                             e.pubund, zu.Druckschrift_Punktbez);
        zu.Druckschrift_Nubez = Schriftgroesse_fuer_Hoehe(core, e.nubsizplo, e.nubfon, e.nubbol, e.nubita, e.nubund,
                                                          zu.Druckschrift_Nubez);

        double breite = 0, hoehe = 0;
        Berechne_Legendenblock(core, breite, hoehe);
        Plotblock& pb = core.netz.plotblock;
        const Seitengeometrie& s = core.layout.seite;
        if (pb.Blatt_Auto) {
            bool begrenzt = false;
            pb.Blaetter_Rechts =
                Blattanzahl(core.layout.ausdehnung.Rmax - pb.Plotternull_R, pb.Grundrissfaktor, s.Blattbreite, begrenzt);
            pb.Blaetter_Hoch =
                Blattanzahl(core.layout.ausdehnung.Hmax - pb.Plotternull_H, pb.Grundrissfaktor, s.Blatthoehe, begrenzt);
        }
        pb.Blaetter_Rechts = std::clamp(pb.Blaetter_Rechts, 1, kBlaetter_Hoechstzahl);
        pb.Blaetter_Hoch = std::clamp(pb.Blaetter_Hoch, 1, kBlaetter_Hoechstzahl);
        // Without a plan scale there is no sheet to map.
        if (!(pb.Grundrissfaktor > 0)) throw std::domain_error("no plan scale");
        const double f = pb.Grundrissfaktor;
        const Zeilen_der_Blaetter zeilen(
            p, Blattraster{pb.Plotternull_R, pb.Plotternull_H, s.Blattbreite / f, s.Blatthoehe / f,
                           pb.Blaetter_Rechts, pb.Blaetter_Hoch});

        for (std::int32_t i = 1; i <= pb.Blaetter_Rechts; ++i) {
            Blattfenster& b = zu.blatt;
            b.Blatt_Rmin = pb.Plotternull_R + (i - 1) * s.Blattbreite / f;
            zu.Seite_Rmin = b.Blatt_Rmin - s.Rand_links / f;
            b.Blatt_Rmax = pb.Plotternull_R + i * s.Blattbreite / f;
            zu.Seite_Rmax = b.Blatt_Rmax + s.Rand_rechts / f;
            for (std::int32_t j = 1; j <= pb.Blaetter_Hoch; ++j) {
                b.Blatt_Hmin = (j - 1) * s.Blatthoehe / f + pb.Plotternull_H;
                zu.Seite_Hmin = b.Blatt_Hmin - s.Rand_unten / f;
                b.Blatt_Hmax = j * s.Blatthoehe / f + pb.Plotternull_H;
                zu.Seite_Hmax = b.Blatt_Hmax + s.Rand_oben / f;

                a.drucker.ScaleMode(platform::vbMillimeters);
                Plotte_Blattrahmen(p, i, pb.Blaetter_Rechts, j, pb.Blaetter_Hoch, Abbruch);
                if (Abbruch == 1) return;
                if (core.teil.objektauswahl.Verwaltungsgrenzen_Ebene != 0)
                    Plotte_Verwaltungsgrenzen(p, zu.Seite_Rmin, zu.Seite_Hmax);
                a.drucker.Scale(static_cast<float>(zu.Seite_Rmin - b.Blatt_Rmin),
                                static_cast<float>(zu.Seite_Hmax - b.Blatt_Hmin),
                                static_cast<float>(zu.Seite_Rmax - b.Blatt_Rmin),
                                static_cast<float>(zu.Seite_Hmin - b.Blatt_Hmin));
                if (p.zuordnung) p.zuordnung->Setze_Blatt(i, j);
                Plotte_Ebenen(p);
                a.drucker.NewPage();
            }
        }
    } catch (const std::exception&) {
        // A failure after the frame of a sheet (the printer, a layer, the page
        // geometry) ends the job like one in the frame.
        Melde_Druckerfehler(p);
        Abbruch = 1;
    }
}

std::int16_t Plotte_alle_Netzteile(Druckauftrag& a) {
    Core& core = a.papier.core;
    Netzteilmodell& netz = core.netz;
    std::int16_t Abbruch = 0;
    // A change of the part shown that no file holds would go with the load
    // of the next part: nothing is plotted unless the user gives it up.
    Schreibe_Netzteildaten(core);
    if (!Darf_Netzteil_verlassen(core, Schritt::Alle_Netzteile_plotten)) return 1;
    const std::size_t anzahl = netz.Anzahl_Netzteile();
    const std::size_t vorher = netz.Aktuelles_Netzteil;
    if (vorher >= 1 && vorher <= anzahl) Speichere_Plotblock(core, vorher);
    const Ansichtszustand fenster = core.ansicht;

    for (std::size_t k = 1; k <= anzahl; ++k) {
        if (!netz.netzteile[k].Netzteil_Plotten) continue;
        netz.Aktuelles_Netzteil = k;
        Lade_Plotblock(core, k);
        if (netz.netzteile[k].Netzteil_Ausrichtung == kNicht_gesetzt) {
            Lade_Netzteilinhalt(core, false);
            Speichere_Plotblock(core, k);
        }
    }

    const std::int32_t exemplare = std::clamp(core.programm.Exemplare, 0, 100);
    // A part's counts are known only once its content is read: the first part
    // whose counts were cut to the sheet bound is told once, before its sheets.
    bool begrenzung_gemeldet = false;
    for (std::int32_t kopie = 1; kopie <= exemplare && Abbruch != 1; ++kopie) {
        for (std::size_t k = 1; k <= anzahl; ++k) {
            if (!netz.netzteile[k].Netzteil_Plotten) continue;
            netz.Aktuelles_Netzteil = k;
            Lade_Plotblock(core, k);
            Lies_Teil(core);
            if (core.teil.Anzahl_Punkte() == 0 && core.linien.Anzahl_Linien() == 0) {
                netz.netzteile[k].Netzteil_Plotten = false;
                if (a.Netzteil_abgewaehlt) a.Netzteil_abgewaehlt(k);
                continue;
            }
            if (!begrenzung_gemeldet) begrenzung_gemeldet = Melde_Blattbegrenzung(core);
            Plotte_Netzteil(a, Abbruch);
            if (Abbruch == 1) break;
        }
    }

    {
        Beschaeftigt sanduhr(core);
        netz.Aktuelles_Netzteil = vorher;
        if (vorher >= 1 && vorher <= anzahl) Lade_Plotblock(core, vorher);
        Lies_Teil(core);
        if (a.Setze_Ausschnitt) {
            a.Setze_Ausschnitt(fenster.Ausschnitt_Rmin, fenster.Ausschnitt_Hmin, fenster.Ausschnitt_Rmax,
                               fenster.Ausschnitt_Hmax);
        } else {
            core.ansicht.Ausschnitt_Rmin = fenster.Ausschnitt_Rmin;
            core.ansicht.Ausschnitt_Hmin = fenster.Ausschnitt_Hmin;
            core.ansicht.Ausschnitt_Rmax = fenster.Ausschnitt_Rmax;
            core.ansicht.Ausschnitt_Hmax = fenster.Ausschnitt_Hmax;
        }
    }
    return Abbruch;
}

void Drucke_aktuelles_Netzteil(Druckauftrag& a) {
    Core& core = a.papier.core;
    if (!core.druckerzustand.Drucker_vorhanden) return;
    Setze_Drucker_zurueck(core);
    Melde_Blattbegrenzung(core);
    {
        Ausgabeziel ziel(a);
        std::int16_t Abbruch = 0;
        const std::int32_t exemplare = std::clamp(core.programm.Exemplare, 0, 100);
        for (std::int32_t kopie = 1; kopie <= exemplare; ++kopie) {
            Plotte_Netzteil(a, Abbruch);
            if (Abbruch == 1) break;
        }
        Beende_Dokument(a);
    }
}

void Drucke_alle_Netzteile(Druckauftrag& a) {
    Core& core = a.papier.core;
    if (!core.druckerzustand.Drucker_vorhanden || core.netz.Anzahl_Netzteile() == 0) return;
    if (!core.dienste.ui.askYesNo("Plotten", "Sollen wirklich alle gekennzeichneten\rNetzteile geplottet werden?"))
        return;
    Setze_Drucker_zurueck(core);
    {
        Ausgabeziel ziel(a);
        Plotte_alle_Netzteile(a);
        Beende_Dokument(a);
    }
}

}  // namespace kalmor::plot
