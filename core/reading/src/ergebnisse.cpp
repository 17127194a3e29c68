/*
 * Writes the result records of the current part into its point table. Rows up to
 * Anzahl_Signaturpunkte, the count left by Lies_Punkte, are reset and kept, and rows behind them
 * are dropped, so Lies_Punkte has to run first while this step can be repeated for another Lageart
 * or Hoehenart. Change records and their epochs append rows, whereas residuals and errors go into
 * the row with the same coordinates, found through the shared point index. Record order matters,
 * because an epoch adds to the sums left by the change before it.
 */
#include "kalmor/ergebnisse.h"

#include <algorithm>
#include <cstdint>

#include "kalmor/core.h"
#include "kalmor/graphikformat.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/punkte.h"

namespace kalmor {

// Keeps the smallest EV, and the largest NV among values whose own EV reaches stndwert. With
// stndwert 30 and the start values 999 and -99, the pair (12, 5) gives EV 12 and leaves NV alone;
// a following (40, 2) leaves EV at 12 and sets NV to 2.
void Aktualisiere_Punkttestwerte(std::size_t k, double& EV, double& NV, const Feldzeile& z, double stndwert) {
    if (!z.hat(k)) return;
    const double ev = z.zahl(k);
    if (ev < EV) EV = ev;
    if (ev < stndwert) return;
    if (z.hat(k + 1)) {
        const double nv = z.zahl(k + 1);
        if (nv > NV) NV = nv;
    }
}

bool Lies_Ergebnisvektoren(Core& core) {
    Teilinhalt& teil = core.teil;
    // The rows of the previous run go, with their label controls.
    teil.Anzahl_Signaturpunkte = std::min(teil.Anzahl_Signaturpunkte, teil.Anzahl_Punkte());
    teil.punkte.kuerzen(teil.Anzahl_Signaturpunkte);
    for (Punkt& p : teil.punkte) {
        p.Punkt_Lagezustand = 0;
        p.Punkt_Hoehenzustand = 0;
        p.Punkt_Wert1 = 0;
        p.Punkt_Wert2 = 0;
        p.Punkt_Wert3 = 0;
        // Start values for a minimum and a maximum: the first EV below 999 and the first NV above
        // -99 replace them.
        p.Punkt_EV1 = 999;
        p.Punkt_EV2 = 999;
        p.Punkt_NV1 = -99;
        p.Punkt_EP1 = -99;
        p.Punkt_NV2 = -99;
        p.Punkt_EP2 = -99;
    }

    const Objektauswahl& a = teil.objektauswahl;
    const double stndwert = core.einstellungen.stndwert;
    Punktindex& index = core.graphikpuffer.indizes.punkte;

    // The run's own state: the last change kind L (0 none, 1 position,
    // 2 height), its flag and position, the running sums, the epoch counter.
    int L = 0;
    bool anschluss = false;
    double aenderung_R = 0, aenderung_H = 0;
    double summe_R = 0, summe_H = 0, summe_h = 0;
    std::int32_t epoche = 0;

    // Appends the row of a change or epoch record: position, label, offsets.
    const auto neue_zeile = [&](double R, double H, const Feldzeile& z, std::size_t feld_text,
                                std::size_t feld_rechts, std::size_t feld_hoch) -> Punkt& {
        const std::size_t n = Neuer_Punkt(core, R, H);
        index.Trage_ein(R, H, n);
        // Fetched by number after the append; the callers finish with this reference before
        // another row is added.
        Punkt& p = teil.punkte[n];
        p.Punkt_Bezeichnung = Text(Trimme(z.feld(feld_text)));
        // In each call the upward offset is the later field, so its presence covers the rightward
        // one too.
        if (z.hat(feld_hoch)) {
            p.Punkt_Offset_Hoch = z.zahl(feld_hoch);
            p.Punkt_Offset_Rechts = z.zahl(feld_rechts);
        }
        return p;
    };

    Feldzeile z;
    static constexpr auto bits = Schluesselbits(reihenfolge::Ergebnisvektoren);
    // Changes and their continuations always add a row: the table grows once
    // (records of the other kinds mostly find the row of their point).
    std::uint32_t anfuegend = 0;
    if (a.Lageart == 1) anfuegend |= bits[1];
    if (a.Hoehenart == 1) anfuegend |= bits[2];
    // Epochs are counted for both kinds together, so the reservation may exceed the rows really
    // added.
    if (anfuegend != 0) anfuegend |= bits[3];
    if (anfuegend != 0) {
        const std::size_t zeilen = teil.punkte.Anzahl() + Anzahl_Zeilen_des_Teils(core, anfuegend);
        teil.punkte.reservieren(zeilen);
        index.Reserviere(zeilen);  // the index too grows once, before it is built
    }
    index.Baue(teil.punkte, teil.Anzahl_Signaturpunkte);
    // Damaged records too: a damaged change record ends the chain.
    const std::uint32_t auswahl = Schluesselauswahl(bits) | kBeschaedigt;
    const bool gelesen = Fuer_Zeilen_des_Teils(core, auswahl, [&](std::string_view zeile, std::uint32_t maske) {
        const auto k = Erstes_Schluesselbit(maske, bits);
        if (!k || *k == 0) return;
        z.zerlege(zeile);
        constexpr std::size_t kNaechsteEpoche = 3;
        // An epoch carries increments or text in fields 2 and 3, not coordinates, so the
        // coordinate check must pass it by.
        if ((maske & kBeschaedigt) || (*k != kNaechsteEpoche && !Koordinaten_lesbar(z, 2, 3))) {
            if (*k == 1 || *k == 2) L = 0;  // its epochs continue no change
            return;
        }
        const double R = z.zahl(2);
        const double H = z.zahl(3);
        switch (*k) {
        case 1: {  // LAGEÄNDERUNG
            if (a.Lageart != 1) {
                // The kind is noted even when it is not shown. Otherwise, with only heights shown,
                // an epoch after this record would be added to the height change before it.
                L = 1;
                return;
            }
            summe_R = z.zahl(4);
            summe_H = z.zahl(5);
            anschluss = Anschlusspunktkennung(z, 6) != 0;
            aenderung_R = R;
            aenderung_H = H;
            epoche = 0;
            Punkt& p = neue_zeile(R, H, z, 7, 8, 9);
            p.Punkt_Wert1 = summe_R;
            p.Punkt_Wert2 = summe_H;
            // The sign tells whether the point has the flag, the magnitude which kind of result
            // the row holds.
            p.Punkt_Lagezustand = anschluss ? 1 : -1;
            p.Punkt_Epoche = 0;
            L = 1;
            break;
        }
        case 2: {  // HÖHENÄNDERUNG
            if (a.Hoehenart != 1) {
                L = 2;
                return;
            }
            summe_h = z.zahl(4);
            anschluss = Anschlusspunktkennung(z, 5) != 0;
            aenderung_R = R;
            aenderung_H = H;
            epoche = 0;
            Punkt& p = neue_zeile(R, H, z, 6, 7, 8);
            p.Punkt_Wert3 = summe_h;
            p.Punkt_Hoehenzustand = anschluss ? 4 : -4;
            p.Punkt_Epoche = 0;
            L = 2;
            break;
        }
        case 3:  // NÄCHSTEEPOCHE: continues the last change record of this run
            if (L == 1 && a.Lageart == 1) {
                // Epoch fields are increments: a change of 3 followed by epochs of 2 and -1 gives
                // rows with 3, 5 and 4, numbered 0, 1 and 2, at one position and with the flag of
                // the change.
                summe_R += z.zahl(2);
                summe_H += z.zahl(3);
                ++epoche;
                Punkt& p = neue_zeile(aenderung_R, aenderung_H, z, 4, 5, 6);
                p.Punkt_Wert1 = summe_R;
                p.Punkt_Wert2 = summe_H;
                p.Punkt_Lagezustand = anschluss ? 1 : -1;
                p.Punkt_Epoche = epoche;
            } else if (L == 2 && a.Hoehenart == 1) {
                summe_h += z.zahl(2);
                ++epoche;
                // A height epoch has one increment instead of two, so label and offsets start one
                // field earlier.
                Punkt& p = neue_zeile(aenderung_R, aenderung_H, z, 3, 4, 5);
                p.Punkt_Wert3 = summe_h;
                p.Punkt_Hoehenzustand = anschluss ? 4 : -4;
                p.Punkt_Epoche = epoche;
            }
            break;
        case 4: {  // LAGERESTKLAFFUNGEN
            if (a.Lageart != 2) return;
            Punkt& p = teil.punkte[Suche_Punkt(core, R, H, &index)];
            p.Punkt_Wert1 = z.zahl(4);
            p.Punkt_Wert2 = z.zahl(5);
            const std::int32_t flag = Anschlusspunktkennung(z, 6);
            // A flag other than 0 or 1 stores the residuals but leaves the state as it was.
            if (flag == 0) {
                p.Punkt_Lagezustand = -2;
            } else if (flag == 1) {
                p.Punkt_Lagezustand = 2;
                // EV1 and NV1 are shared with the height residuals, so they are filled here only
                // when no heights are shown. Field 10 ends the two pairs 7/8 and 9/10.
                if (a.Hoehenart == 0 && z.hat(10)) {
                    Aktualisiere_Punkttestwerte(7, p.Punkt_EV1, p.Punkt_NV1, z, stndwert);
                    Aktualisiere_Punkttestwerte(9, p.Punkt_EV2, p.Punkt_NV2, z, stndwert);
                }
            }
            break;
        }
        case 5: {  // HÖHENRESTKLAFFUNGEN
            if (a.Hoehenart != 2) return;
            Punkt& p = teil.punkte[Suche_Punkt(core, R, H, &index)];
            p.Punkt_Wert3 = z.zahl(4);
            const std::int32_t flag = Anschlusspunktkennung(z, 5);
            if (flag == 0) {
                p.Punkt_Hoehenzustand = -5;
            } else if (flag == 1) {
                p.Punkt_Hoehenzustand = 5;
                if (a.Lageart == 0) Aktualisiere_Punkttestwerte(6, p.Punkt_EV1, p.Punkt_NV1, z, stndwert);
            }
            break;
        }
        case 6: {  // LAGEFEHLERELLIPSE: the row is found or appended even for a short record
            if (a.Lageart != 3) return;
            Punkt& p = teil.punkte[Suche_Punkt(core, R, H, &index)];
            if (z.hat(6)) {
                p.Punkt_Wert1 = z.zahl(4);
                p.Punkt_Wert2 = z.zahl(5);
                // Heights use Punkt_Wert3 as well; Setze_Darstellungsart pairs Lageart 3 with
                // Hoehenart 0, so the two do not meet.
                p.Punkt_Wert3 = z.zahl(6);
                p.Punkt_Lagezustand = -3;
            }
            break;
        }
        case 7: {  // HÖHENFEHLER
            if (a.Hoehenart != 3) return;
            Punkt& p = teil.punkte[Suche_Punkt(core, R, H, &index)];
            if (z.hat(4)) {
                p.Punkt_Wert3 = z.zahl(4);
                p.Punkt_Hoehenzustand = -6;
            }
            break;
        }
        default:
            break;
        }
    });
    // Reported after a failed read too, since the table was already cut back above.
    Melde_Beschriftungen(core);
    return gelesen;
}

}  // namespace kalmor
