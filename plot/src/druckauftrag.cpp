// The print job: the current part or every marked part, copy by copy, sheet
// by sheet, one page per sheet and one print document per job.
#include <algorithm>
#include <array>
#include <exception>
#include <utility>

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
#include "kalmor/sitzungsaenderung.h"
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

// The content of the current part as the job prints it: its own title lines
// 2 to 4 (none where its lines give none), the display switches as the part's
// lines set them over those of the part read before, and no state of the
// session: a print is no load of the part.
void Lies_Teil(Core& core) {
    for (int z = 2; z <= 4; ++z) core.titelzeilen[z].setTitelText("");
    Lies_Punkte(core);
    Lies_Beobachtungen(core);
    Lies_Ergebnisvektoren(core);
    Bestimme_Plotmassstab(core);
    Bestimme_Meridianstreifen(core);
}

// The part shown, as the job found it: the job reads every part into the same
// model, and afterwards the part shown is exactly what it was, also where it
// holds what no file holds (a change not written, a dragged epoch label).
class Gezeigter_Teil {
public:
    explicit Gezeigter_Teil(Core& c)
        : core_(c),
          titel_{c.titelzeilen[2].getTitelText(), c.titelzeilen[3].getTitelText(), c.titelzeilen[4].getTitelText()},
          teil_(std::move(c.teil)),
          linien_(std::move(c.linien)),
          geo_(c.geo),
          gitter_(std::move(c.gitter)),
          layout_(c.layout),
          plotblock_(c.netz.plotblock) {}

    void Zurueck() {
        for (int z = 2; z <= 4; ++z) core_.titelzeilen[z].setTitelText(titel_[static_cast<std::size_t>(z - 2)]);
        core_.teil = std::move(teil_);
        core_.linien = std::move(linien_);
        core_.geo = geo_;
        core_.gitter = std::move(gitter_);
        core_.layout = layout_;
        core_.netz.plotblock = plotblock_;
        // The lookups were built for the part printed last.
        core_.graphikpuffer.indizes = {};
        // The printer gets the part's orientation back, as a layout of the part leaves it.
        const std::int32_t ausrichtung = plotblock_.Ausrichtung;
        if (core_.druckerzustand.Drucker_vorhanden && (ausrichtung == 1 || ausrichtung == 2))
            core_.dienste.drucker.setOrientation(ausrichtung);
        Melde_Beschriftungen(core_);
    }

private:
    Core& core_;
    std::array<Text, 3> titel_;
    Teilinhalt teil_;
    Linienmodell linien_;
    Georeferenz geo_;
    Gittermodell gitter_;
    Seitenlayout layout_;
    Plotblock plotblock_;
};

// A part whose grid and sheet designation need the coordinate library, printed
// without it: told once in a box, as the map view tells it of the boundaries.
void Melde_fehlende_Bibliothek(Druckauftrag& a) {
    Core& core = a.papier.core;
    const Objektauswahl& o = core.teil.objektauswahl;
    if (o.Gitterart == 0 || o.Bezugssystem <= 0 || o.Bezugssystem > 3) return;
    CoordLib& lib = core.dienste.koordinaten;
    if (lib.verfuegbar()) return;
    const Text grund = lib.Ladefehler();
    if (!a.Bibliothek_gemeldet.insert(grund).second) return;
    core.dienste.ui.showMessage(
        "Plotten", grund.empty()
                       ? Text("Die Koordinatenbibliothek libdorvalix.so ist nicht verf\xFC" "gbar.\rBlattschnitte, "
                              "Kilometerquadrate und Blattbezeichnungen werden nicht geplottet.")
                       : "Die Koordinatenbibliothek libdorvalix.so kann nicht geladen werden. " + grund +
                             "\rBlattschnitte, Kilometerquadrate und Blattbezeichnungen werden diesmal nicht geplottet; "
                             "beim n\xE4" "chsten Plotten wird sie erneut geladen.");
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
    // After Frage_Ausgabe_in_Datei has settled the file.
    explicit Ausgabeziel(Druckauftrag& a) : a_(a) {
        const Programmzustand& z = a.papier.core.programm;
        if (z.In_Datei_drucken) Setze_Ausgabedatei(a, z.Ausgabedatei_Pfad);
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
    Melde_fehlende_Bibliothek(a);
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

bool Darf_alle_Netzteile_plotten(Core& core) {
    Programmzustand& pz = core.programm;
    // The display data of the part shown go into the copy in use where it does
    // not hold them yet; a part as the copy holds it writes nothing.
    if (pz.Datei_offen == 1 && pz.Netzteilstand_gespeichert != Netzteilstand(core)) Schreibe_Netzteildaten(core);
    // Only a change that can go nowhere is asked about; it stays in the program.
    return Darf_Netzteil_verlassen(core, Schritt::Alle_Netzteile_plotten);
}

std::int16_t Plotte_alle_Netzteile(Druckauftrag& a) {
    Core& core = a.papier.core;
    Netzteilmodell& netz = core.netz;
    std::int16_t Abbruch = 0;
    const std::size_t anzahl = netz.Anzahl_Netzteile();
    const std::size_t vorher = netz.Aktuelles_Netzteil;
    if (vorher >= 1 && vorher <= anzahl) Speichere_Plotblock(core, vorher);
    const Ansichtszustand fenster = core.ansicht;
    Gezeigter_Teil gezeigt(core);

    for (std::size_t k = 1; k <= anzahl; ++k) {
        if (!netz.netzteile[k].Netzteil_Plotten) continue;
        netz.Aktuelles_Netzteil = k;
        Lade_Plotblock(core, k);
        if (netz.netzteile[k].Netzteil_Ausrichtung == kNicht_gesetzt) {
            // As the content load lays the part out, without its state.
            Setze_Objektauswahl_Standard(core);
            Lies_Teil(core);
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
        gezeigt.Zurueck();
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
    // Abbrechen in the file dialog prints nothing.
    if (!Frage_Ausgabe_in_Datei(core)) return;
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
    if (!Darf_alle_Netzteile_plotten(core)) return;
    Setze_Drucker_zurueck(core);
    if (!Frage_Ausgabe_in_Datei(core)) return;
    {
        Ausgabeziel ziel(a);
        Plotte_alle_Netzteile(a);
        Beende_Dokument(a);
    }
}

}  // namespace kalmor::plot
