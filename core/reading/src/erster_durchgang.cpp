#include "kalmor/erster_durchgang.h"

#include <cmath>
#include <utility>
#include <vector>

#include "kalmor/core.h"
#include "kalmor/graphikformat.h"
#include "kalmor/oeffnung.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/pruefsumme.h"

namespace kalmor {

Text Aktueller_Dateiname(const Core& core) {
    return Name_der_Kopie(core.programm, core.programm.Oeffnung.Kopie_in_Gebrauch());
}

Text Naechster_Dateiname(const Core& core) {
    const std::size_t k = Naechste_Kopie(core.programm.Oeffnung.Kopie_in_Gebrauch());
    return k == 0 ? Text{} : Name_der_Kopie(core.programm, k);
}

bool Lade_Kopie_in_Gebrauch(Core& core) {
    // A copy this open wrote is read only while its name still holds what it
    // wrote there: an entry put there since (a link of another user in a
    // shared folder) is no part of this session.
    return core.graphikpuffer.Lade(Aktueller_Dateiname(core), Erwartete_Kennung(core.programm));
}

void Sichere_Ploteinstellungen(Core& core, int modus) {
    Plotblock& b = core.netz.plotblock;
    Plotblock_alt& a = core.netz.plotblock_alt;
    if (modus == 2) {
        a.Grundrissfaktor_alt = b.Grundrissfaktor;
        a.Ausrichtung_alt = b.Ausrichtung;
        a.Heftrand_alt = b.Heftrand;
        a.Legendenposition_alt = b.Legendenposition;
        a.Blatt_Auto_alt = b.Blatt_Auto;
        a.Blaetter_Rechts_alt = b.Blaetter_Rechts;
        a.Blaetter_Hoch_alt = b.Blaetter_Hoch;
    } else if (modus == 3) {
        b.Grundrissfaktor = a.Grundrissfaktor_alt;
        b.Ausrichtung = a.Ausrichtung_alt;
        b.Heftrand = a.Heftrand_alt;
        b.Legendenposition = a.Legendenposition_alt;
        b.Blatt_Auto = a.Blatt_Auto_alt;
        b.Blaetter_Rechts = a.Blaetter_Rechts_alt;
        b.Blaetter_Hoch = a.Blaetter_Hoch_alt;
    }
}

void Kopiere_in_Netzteil(const Plotblock& b, Netzteil& n) {
    n.Netzteil_Grundrissfaktor = b.Grundrissfaktor;
    n.Netzteil_Ausrichtung = b.Ausrichtung;
    n.Netzteil_Heftrand = b.Heftrand;
    n.Netzteil_Legendenposition = b.Legendenposition;
    n.Netzteil_Blatt_Auto = b.Blatt_Auto;
    n.Netzteil_Blaetter_Rechts = b.Blaetter_Rechts;
    n.Netzteil_Blaetter_Hoch = b.Blaetter_Hoch;
    n.Netzteil_Plotternull_R = b.Plotternull_R;
    n.Netzteil_Plotternull_H = b.Plotternull_H;
}

void Kopiere_in_Plotblock(const Netzteil& n, Plotblock& b) {
    b.Grundrissfaktor = n.Netzteil_Grundrissfaktor;
    b.Ausrichtung = n.Netzteil_Ausrichtung;
    b.Heftrand = n.Netzteil_Heftrand;
    b.Legendenposition = n.Netzteil_Legendenposition;
    b.Blatt_Auto = n.Netzteil_Blatt_Auto;
    b.Blaetter_Rechts = n.Netzteil_Blaetter_Rechts;
    b.Blaetter_Hoch = n.Netzteil_Blaetter_Hoch;
    b.Plotternull_R = n.Netzteil_Plotternull_R;
    b.Plotternull_H = n.Netzteil_Plotternull_H;
}

namespace {

// Integer division rounding down, as "\" of the code fields.
std::int64_t Ganz_durch(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A MAßSTABGRUNDRISS line into the plot block; false when it is ignored.
bool Lies_Massstabgrundriss(const Feldzeile& z, Plotblock& b) {
    const double M = z.zahl(2);
    const auto faktor = Kehrwert_des_Massstabs(M);
    if (!(M >= 1) || !faktor) return false;
    b.Grundrissfaktor = *faktor;
    b.Heftrand = 2;
    b.Ausrichtung = kNicht_gesetzt;
    b.Legendenposition = 4;
    b.Blatt_Auto = true;
    b.Plotternull_R = 0;
    b.Plotternull_H = 0;
    b.Blaetter_Rechts = 0;
    b.Blaetter_Hoch = 0;
    if (!z.hat(5)) return true;
    const std::int64_t code = z.ganzzahl(5);
    const std::int64_t o = code % 4;  // remainder with the sign of the code
    if (o != 1 && o != 2) return true;
    b.Ausrichtung = static_cast<std::int32_t>(o);
    // The binding margin is read as the file stores it: 0 kein Heftrand,
    // 1 oben, 2 links.
    const std::int64_t m = Ganz_durch(code, 4) % 4;
    if (m >= 0 && m <= 2) b.Heftrand = static_cast<std::int32_t>(m);
    const std::int64_t l = Ganz_durch(code, 16);
    if (l >= 1 && l <= 4) b.Legendenposition = static_cast<std::int32_t>(l);
    // An origin beyond any grid is kept as read: the content load places
    // the division anew (Bestimme_Plotmassstab), and until then the writer
    // writes it back as it stands, with the code and sheets.
    b.Plotternull_R = z.zahl(3);
    b.Plotternull_H = z.zahl(4);
    if (z.hat(6) && z.ganzzahl(6) == 1) {
        b.Blatt_Auto = false;
        b.Blaetter_Rechts = z.ganzzahl(7);
        b.Blaetter_Hoch = z.ganzzahl(8);
    }
    return true;
}

// The line numbers of the damaged records of the file, by section.
std::vector<std::vector<std::size_t>> Beschaedigte_Zeilen(const Graphikpuffer& puffer) {
    const auto& marken = puffer.marken();
    const auto& abschnitte = puffer.abschnitte();
    std::vector<std::vector<std::size_t>> zeilen(abschnitte.size() + 1);
    // First the byte positions (rarely any), then their line numbers in one sweep.
    std::vector<std::pair<std::uint64_t, std::size_t>> gefunden;  // position, section
    const auto pruefe = [&](std::size_t von, std::size_t bis, std::size_t abschnitt) {
        for (std::size_t i = von; i < bis && i < marken.size(); ++i) {
            if (marken[i].maske & kBeschaedigt) {
                gefunden.emplace_back(marken[i].anfang, abschnitt);
            }
        }
    };
    pruefe(0, puffer.vorspann_marken(), 0);
    for (std::size_t k = 0; k < abschnitte.size(); ++k) pruefe(abschnitte[k].erste_marke, abschnitte[k].marken_ende, k + 1);
    if (gefunden.empty()) return zeilen;

    const std::string_view inhalt = puffer.inhalt();
    std::size_t nummer = 0;
    std::size_t naechste = 0;
    Fuer_jede_Zeile(inhalt, [&](std::string_view zeile) {
        ++nummer;
        const auto anfang = static_cast<std::uint64_t>(zeile.data() - inhalt.data());
        while (naechste < gefunden.size() && gefunden[naechste].first == anfang) {
            zeilen[gefunden[naechste].second].push_back(nummer);
            ++naechste;
        }
    });
    return zeilen;
}

}  // namespace

bool Lies_Netzteile_und_Massstaebe(Core& core) {
    UiHooks& ui = core.dienste.ui;
    ui.setBusy(true);
    ui.networkPartsCleared();

    Netzteilmodell& netz = core.netz;
    netz.netzteile.leeren();
    netz.Aktuelles_Netzteil = 0;
    Plotblock& b = netz.plotblock;
    b.Grundrissfaktor = kNicht_gesetzt;
    b.Ausrichtung = kNicht_gesetzt;
    b.Heftrand = 2;
    b.Legendenposition = 4;
    b.Blatt_Auto = true;

    Graphikpuffer& puffer = core.graphikpuffer;
    const bool gelesen = Lade_Kopie_in_Gebrauch(core);
    if (gelesen) {
        Feldzeile z;
        static constexpr auto bits = Schluesselbits(reihenfolge::Erster_Durchgang);
        const auto zeile_lesen = [&](std::string_view zeile, std::uint32_t maske) {
            // NETZTEIL lines are the section boundaries of the buffer, so
            // none stands inside a range; the other three keywords remain.
            const auto k = Erstes_Schluesselbit(maske, bits);
            if (!k || *k == 0) return;
            z.zerlege(zeile);
            switch (*k) {
            case 1:  // VERFAHRENLEGENDE: the last one with a text wins
                if (const auto text = z.Resttext()) core.titelzeilen[1].setTitelText(Gelesener_Text(*text));
                break;
            case 2:  // MAßSTABGRUNDRISS: of the file, or of the part it stands in
                if (Lies_Massstabgrundriss(z, b) && netz.Anzahl_Netzteile() >= 1) {
                    Kopiere_in_Netzteil(b, netz.netzteile[netz.Anzahl_Netzteile()]);
                }
                break;
            case 3:  // MAßSTABVEKTOREN: only a full line
                if (z.hat(7)) {
                    // A field without a scale (0, or a value the
                    // file could not give back) keeps the scale.
                    for (int k6 = 1; k6 <= 6; ++k6) {
                        if (const auto f = Kehrwert_des_Massstabs(z.zahl(static_cast<std::size_t>(k6) + 1))) {
                            core.einstellungen.Vektormassstab[k6] = *f;
                            core.einstellungen.Vektormassstab_alt[k6] = *f;
                        }
                    }
                }
                break;
            default:
                break;
            }
        };
        const std::uint32_t auswahl = Schluesselauswahl(bits);
        puffer.Fuer_Marken(0, puffer.vorspann_marken(), auswahl, zeile_lesen);
        for (const Netzteilabschnitt& a : puffer.abschnitte()) {
            Netzteil teil;
            teil.Netzteil_Name = a.name;
            netz.netzteile.anfuegen(std::move(teil));
            puffer.Fuer_Marken(a.erste_marke, a.marken_ende, auswahl, zeile_lesen);
        }
    }
    core.programm.Lesefehler = !gelesen;
    core.programm.Lesefehler_Grund = gelesen ? 0 : puffer.fehler();
    core.programm.Fremde_Kodierung = !gelesen && puffer.fremde_kodierung();
    netz.beschaedigte_Zeilen = gelesen ? Beschaedigte_Zeilen(puffer) : std::vector<std::vector<std::size_t>>(1);

    const bool hat_teile = netz.Anzahl_Netzteile() >= 1;
    if (hat_teile) {
        netz.Aktuelles_Netzteil = 1;
        Kopiere_in_Plotblock(netz.netzteile[1], b);
    }
    ui.networkPartsRead(hat_teile);
    Sichere_Ploteinstellungen(core, 2);
    ui.setBusy(false);
    return gelesen;
}

bool Ermittle_Maxima(Core& core) {
    Maximatabelle& m = core.netz.maxima;
    m = Maximatabelle{};

    Graphikpuffer& puffer = core.graphikpuffer;
    if (!Lade_Kopie_in_Gebrauch(core)) {
        core.programm.Lesefehler = true;
        if (core.programm.Lesefehler_Grund == 0) core.programm.Lesefehler_Grund = puffer.fehler();
        return false;
    }

    // Takes value v of kind k at (R, H) when it beats the slot (by absolute
    // value; strictly, so the first record of equal ones keeps the slot).
    const auto nimm = [&m](int k, bool ap, double v, double R, double H, const std::string_view* text) {
        double& wert = ap ? m.Maximum_AP_Wert[k] : m.Maximum_NP_Wert[k];
        if (!(std::fabs(v) > std::fabs(wert))) return;
        wert = v;
        (ap ? m.Maximum_AP_R[k] : m.Maximum_NP_R[k]) = R;
        (ap ? m.Maximum_AP_H[k] : m.Maximum_NP_H[k]) = H;
        if (text) (ap ? m.Maximum_AP_Text[k] : m.Maximum_NP_Text[k]) = Text(Trimme(*text));
    };

    // First sweep: every result record of every part. The chain state tells
    // which change record a NÄCHSTEEPOCHE continues (0 none, 1 position, 2 height).
    int kette = 0;
    double kette_R = 0, kette_H = 0, summe_R = 0, summe_H = 0, summe_h = 0;
    bool kette_ap = false;
    Feldzeile z;
    static constexpr auto bits = Schluesselbits(reihenfolge::Maxima_Ergebnisse);
    // Damaged records too: a damaged change record ends the chain.
    const std::uint32_t auswahl = Schluesselauswahl(bits) | kBeschaedigt;
    puffer.Fuer_Marken(0, puffer.marken().size(), auswahl, [&](std::string_view zeile, std::uint32_t maske) {
        const auto k = Erstes_Schluesselbit(maske, bits);
        if (!k) return;
        z.zerlege(zeile);
        constexpr std::size_t kNaechsteEpoche = 6;
        if ((maske & kBeschaedigt) || (*k != kNaechsteEpoche && !Koordinaten_lesbar(z, 2, 3))) {
            if (*k == 0 || *k == 3) kette = 0;  // its epochs continue no change
            return;
        }
        const double R = z.zahl(2);
        const double H = z.zahl(3);
        switch (*k) {
        case 0: {  // LAGEÄNDERUNG
            if (!z.hat(5)) return;
            summe_R = z.zahl(4);
            summe_H = z.zahl(5);
            kette_ap = Anschlusspunktkennung(z, 6) != 0;
            kette_R = R;
            kette_H = H;
            const std::string_view text = z.feld(7);
            nimm(1, kette_ap, std::hypot(summe_R, summe_H), R, H, &text);
            kette = 1;
            break;
        }
        case 1:  // LAGERESTKLAFFUNGEN
            if (!z.hat(5)) return;
            nimm(2, Anschlusspunktkennung(z, 6) != 0, std::hypot(z.zahl(4), z.zahl(5)), R, H, nullptr);
            kette = 0;
            break;
        case 2:  // LAGEFEHLERELLIPSE
            if (!z.hat(6)) return;
            nimm(3, false, std::fabs(z.zahl(4)), R, H, nullptr);
            kette = 0;
            break;
        case 3: {  // HÖHENÄNDERUNG
            if (!z.hat(4)) return;
            summe_h = z.zahl(4);
            kette_ap = Anschlusspunktkennung(z, 5) != 0;
            kette_R = R;
            kette_H = H;
            const std::string_view text = z.feld(6);
            nimm(4, kette_ap, summe_h, R, H, &text);
            kette = 2;
            break;
        }
        case 4:  // HÖHENRESTKLAFFUNGEN
            if (!z.hat(4)) return;
            nimm(5, Anschlusspunktkennung(z, 5) != 0, std::fabs(z.zahl(4)), R, H, nullptr);
            kette = 0;
            break;
        case 5:  // HÖHENFEHLER
            if (!z.hat(4)) return;
            nimm(6, false, std::fabs(z.zahl(4)), R, H, nullptr);
            kette = 0;
            break;
        case 6:  // NÄCHSTEEPOCHE
            if (kette == 1) {
                if (!z.hat(3)) return;
                summe_R += z.zahl(2);
                summe_H += z.zahl(3);
                const std::string_view text = z.feld(4);
                nimm(1, kette_ap, std::hypot(summe_R, summe_H), kette_R, kette_H, &text);
            } else if (kette == 2) {
                if (!z.hat(2)) return;
                summe_h += z.zahl(2);
                const std::string_view text = z.feld(3);
                nimm(4, kette_ap, summe_h, kette_R, kette_H, &text);
            }
            break;
        default:
            break;
        }
    });

    // Second sweep: the point label at exactly the position of each maximum;
    // a later line overwrites an earlier one.
    puffer.Fuer_Marken(0, puffer.marken().size(), Schluesselbit(schluessel::PUNKTSIGNATUR),
                       [&](std::string_view zeile, std::uint32_t) {
        z.zerlege(zeile);
        if (!z.hat(7) || !Koordinaten_lesbar(z, 2, 3)) return;
        const double R = z.zahl(2);
        const double H = z.zahl(3);
        for (int k = 1; k <= 6; ++k) {
            if (R == m.Maximum_AP_R[k] && H == m.Maximum_AP_H[k]) m.Maximum_AP_Punkt[k] = Text(Trimme(z.feld(7)));
            if (R == m.Maximum_NP_R[k] && H == m.Maximum_NP_H[k]) m.Maximum_NP_Punkt[k] = Text(Trimme(z.feld(7)));
        }
    });
    return true;
}

}  // namespace kalmor
