/*
 * Reads the points, label offsets, display switches and titles of the current part, and provides
 * the point lookup that the result reader shares. A point is identified by its exact coordinates:
 * Suche_Punkt returns the row at a position or appends one, and keeps a passed Punktindex in step
 * with the table. Rows count from 1, which leaves 0 free for "not found". Lies_Punkte empties
 * table and index together, fills both, and finally records how many rows came from signatures,
 * the mark to which later result runs cut the table back.
 */
#include "kalmor/punkte.h"

#include <bit>
#include <cstring>
#include <unordered_map>

#include "kalmor/gitter.h"
#include "kalmor/graphikformat.h"

namespace kalmor {

// ---------------------------------------------------------------- Punktindex

std::size_t Punktindex::Lagehash::operator()(const Lage& l) const noexcept {
    const auto r = std::bit_cast<std::uint64_t>(l.R);
    const auto h = std::bit_cast<std::uint64_t>(l.H);
    // H is mixed before the XOR, so swapped coordinates hash differently and equal ones do not
    // cancel to zero.
    return static_cast<std::size_t>(Mische64(r ^ Mische64(h)));
}

// Maps positions to row numbers for the first bis rows, or for fewer when the table is shorter.
// Earlier entries are discarded.
void Punktindex::Baue(const Punkttabelle& punkte, std::size_t bis) {
    zeilen_.leeren();
    zeilen_.reservieren(bis);
    for (std::size_t i = 1; i <= bis && i <= punkte.Anzahl(); ++i) Trage_ein(punkte[i].Punkt_R, punkte[i].Punkt_H, i);
}

// Stores the point class plus 1 instead of a row number, so class 0 becomes 1 and differs from
// "not found". An index built this way must not be given to Suche_Punkt, which would take the
// class for a row.
void Punktindex::Baue_Klassen(const Punkttabelle& punkte, std::size_t bis) {
    zeilen_.leeren();
    zeilen_.reservieren(bis);
    for (std::size_t i = 1; i <= bis && i <= punkte.Anzahl(); ++i) {
        const Punkt& p = punkte[i];
        Trage_ein(p.Punkt_R, p.Punkt_H, static_cast<std::size_t>(Bestimme_Punktklasse(p.Punkt_Signatur1, p.Punkt_Signatur2)) + 1);
    }
}

// ------------------------------------------------------- switches and lookups

void Setze_Darstellungsart(Core& core) {
    struct Arten {
        std::int32_t Lageart, Hoehenart;
    };
    // Indexed by Darstellungsart: 6 gives {2, 2}, residuals in both position and height, while 7
    // and 8 show errors of one kind alone.
    static constexpr Arten tafel[9] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 2}, {3, 0}, {0, 3}};
    Objektauswahl& a = core.teil.objektauswahl;
    // A value outside the table leaves Lageart and Hoehenart unchanged.
    if (a.Darstellungsart < 0 || a.Darstellungsart > 8) return;
    a.Lageart = tafel[a.Darstellungsart].Lageart;
    a.Hoehenart = tafel[a.Darstellungsart].Hoehenart;
}

void Setze_Objektauswahl_Standard(Core& core) {
    Objektauswahl& a = core.teil.objektauswahl;
    a.Mit_Punktbezeichnungen = 1;
    a.Mit_Punktsignaturen = 1;
    a.Darstellungsart = 0;
    // Has to follow the assignment of Darstellungsart, from which it derives both kinds, here 0
    // and 0.
    Setze_Darstellungsart(core);
    a.Mit_Epochenbezeichnungen = false;
    a.Mit_Test_Restklaffen = false;
    a.Mit_Test_Beobachtungen = false;
    a.Gitterart = 1;
    a.Gitterbezeichnung = 1;
    a.Beobachtungsart = 1;
    a.Testgroesse = 1;
    a.Meridianstreifen = -99;
    a.Verwaltungsgrenzen_Ebene = 3;
    // Lies outside the range 0 to 3 that Lies_Objekte accepts, so it stays distinct from a value
    // read from a line.
    a.Bezugssystem = -99;
}

// Signatur2 matters only when Signatur1 is 1: (0, 5) gives 0, (1, 0) gives 1, (1, 2) gives 2,
// while (1, 3) and (4, 0) both give 3.
std::int32_t Bestimme_Punktklasse(std::int32_t Signatur1, std::int32_t Signatur2) noexcept {
    if (Signatur1 == 0) return 0;
    if (Signatur1 != 1) return 3;
    if (Signatur2 < 2) return 1;
    if (Signatur2 == 2) return 2;
    return 3;
}

std::int32_t Bestimme_Punktklasse(const Core& core, std::size_t zeile) {
    const Punkt& p = core.teil.punkte[zeile];
    return Bestimme_Punktklasse(p.Punkt_Signatur1, p.Punkt_Signatur2);
}

// Appends without looking for an existing point at the position and does not touch any index; a
// caller that uses one must enter the returned row itself.
std::size_t Neuer_Punkt(Core& core, double R, double H) {
    Punkt p;
    p.Punkt_R = R;
    p.Punkt_H = H;
    return core.teil.punkte.anfuegen(std::move(p));
}

std::size_t Suche_Punkt(Core& core, double R, double H, Punktindex* index) {
    std::size_t zeile = 0;
    if (index) {
        zeile = index->Suche(R, H);
    } else {
        const Punkttabelle& punkte = core.teil.punkte;
        // Runs backwards so that the last of several rows at one position wins. Coordinates are
        // compared exactly, without a tolerance.
        for (std::size_t i = punkte.Anzahl(); i >= 1; --i) {
            if (punkte[i].Punkt_R == R && punkte[i].Punkt_H == H) {
                zeile = i;
                break;
            }
        }
    }
    if (zeile != 0) return zeile;
    zeile = Neuer_Punkt(core, R, H);
    // Without this entry the next record at the same position would append a second row.
    if (index) index->Trage_ein(R, H, zeile);
    return zeile;
}

// On a miss index is 0 and R and H keep the caller's values. Of several entries with the same name
// the last one counts.
void Suche_Beschriftungsoffset(const Core& core, std::string_view name, std::size_t& index, double& R, double& H) {
    const Numbezoffsettabelle& t = core.teil.numbezoffsets;
    index = 0;
    for (std::size_t i = t.Anzahl(); i >= 1; --i) {
        if (t[i].Numbezoffset_Name == name) {
            index = i;
            R = t[i].Numbezoffset_R;
            H = t[i].Numbezoffset_H;
            return;
        }
    }
}

void Melde_Beschriftungen(Core& core) {
    core.dienste.ui.labelCountsChanged(core.teil.Anzahl_Punkte(), core.linien.Anzahl_Fernziellabels,
                                       core.gitter.Anzahl_Gitterlabels);
}

// ---------------------------------------------------------------- Lies_Punkte

namespace {

// The switches of an OBJEKTE line: fields 2..14 only when field 14 exists,
// each within its range; 15 and 16 whenever they exist.
void Lies_Objekte(Core& core, const Feldzeile& z) {
    Objektauswahl& a = core.teil.objektauswahl;
    // The switches are read without turning a comma into a point.
    const auto wert = [&z](std::size_t n) { return Runde_Ganzzahl(Zahlwert_ohne_Komma(z.feld(n))); };
    const auto nimm = [](std::int32_t v, std::int32_t von, std::int32_t bis, std::int32_t& ziel) {
        // A value out of range is ignored and the switch keeps its previous setting.
        if (v >= von && v <= bis) ziel = v;
    };
    const auto schalter = [](std::int32_t v, bool& ziel) {
        if (v == 0) ziel = false;
        if (v == 1) ziel = true;
    };
    if (z.hat(14)) {
        nimm(wert(2), 0, 1, a.Mit_Punktbezeichnungen);
        nimm(wert(3), 0, 1, a.Mit_Punktsignaturen);
        nimm(wert(4), 0, 8, a.Darstellungsart);
        // Lageart and Hoehenart must follow the Darstellungsart just read.
        Setze_Darstellungsart(core);
        schalter(wert(5), a.Mit_Test_Restklaffen);
        nimm(wert(6), 0, 5, a.Gitterart);
        nimm(wert(7), 0, 2, a.Gitterbezeichnung);
        nimm(wert(8), 0, 7, a.Verwaltungsgrenzen_Ebene);
        nimm(wert(9), 0, 3, a.Beobachtungsart);
        schalter(wert(10), a.Mit_Test_Beobachtungen);
        nimm(wert(11), 1, 3, a.Testgroesse);
        nimm(wert(12), 0, 3, a.Bezugssystem);
        nimm(wert(13), 1, 5, a.Bezug_Ellipsoid);
        nimm(wert(14), 1, 2, a.Bezug_Abbildung);
        // Systems 1 and 2 fix ellipsoid and projection, overriding fields 13 and 14: with 2, 3, 1
        // in fields 12 to 14 the result is ellipsoid 4 and projection 2.
        if (a.Bezugssystem == 1) {
            a.Bezug_Ellipsoid = 1;
            a.Bezug_Abbildung = 1;
        } else if (a.Bezugssystem == 2) {
            a.Bezug_Ellipsoid = 4;
            a.Bezug_Abbildung = 2;
        }
    }
    if (z.hat(15)) a.Meridianstreifen = wert(15);
    if (z.hat(16)) schalter(wert(16), a.Mit_Epochenbezeichnungen);
}

}  // namespace

bool Lies_Punkte(Core& core) {
    Teilinhalt& teil = core.teil;
    teil.punkte.leeren();            // lbl_pubez(1 .. Anzahl_Punkte) unloaded with their rows
    Entlade_Gitterlabels(core.gitter);
    teil.numbezoffsets.leeren();

    Punktindex& punkte = core.graphikpuffer.indizes.punkte;
    // Its row numbers refer to the rows just removed.
    punkte.Leere();
    // Name -> entry of Numbezoffsettabelle; the table only grows here, so the
    // entry of a name is the last one of that name.
    std::unordered_map<Text, std::size_t> offsets;
    Feldzeile z;
    Text name;
    static constexpr auto bits = Schluesselbits(reihenfolge::Punkte);
    // One row per signature line is an upper limit, as lines at the same position share a row.
    teil.punkte.reservieren(Anzahl_Zeilen_des_Teils(core, bits[1]));
    const bool gelesen = Fuer_Zeilen_des_Teils(core, Schluesselauswahl(bits), [&](std::string_view zeile,
                                                                                  std::uint32_t maske) {
        const auto k = Erstes_Schluesselbit(maske, bits);
        if (!k || *k == 0) return;  // NETZTEIL lines are not in the part's lines
        z.zerlege(zeile);
        switch (*k) {
        case 1: {  // PUNKTSIGNATUR
            if (!z.hat(6) || !Koordinaten_lesbar(z, 2, 3)) return;
            const std::size_t i = Suche_Punkt(core, z.zahl(2), z.zahl(3), &punkte);
            Punkt& p = teil.punkte[i];
            // A digit outside 0 to 9 keeps what the row has, perhaps from an earlier line at this
            // position.
            if (const auto s1 = z.ganzzahl(4); s1 >= 0 && s1 <= 9) p.Punkt_Signatur1 = s1;
            if (const auto s2 = z.ganzzahl(5); s2 >= 0 && s2 <= 9) p.Punkt_Signatur2 = s2;
            const auto kennung = z.ganzzahl(6);
            if (kennung == 1) p.Punkt_Kennung = 1;
            // Zero is stored as -1; values other than 0 and 1 leave the field untouched.
            if (kennung == 0) p.Punkt_Kennung = -1;
            p.Punkt_Bezeichnung = Gelesener_Text(z.feld(7));
            if (z.hat(9)) {
                p.Punkt_Offset_Hoch = z.zahl(9);
                p.Punkt_Offset_Rechts = z.zahl(8);
            }
            break;
        }
        case 2: {  // NUMBEZOFFSET
            if (!z.hat(2)) return;
            double R = 0, H = 0;
            const std::string_view f2 = z.feld(2);
            // These names span two fields, which moves the offsets one field on: L, 12, 0.5, 0.3
            // gives the name "L 12" with R 0.5 and H 0.3.
            if (f2 == "L" || f2 == "C") {
                if (!z.hat(5)) return;
                name.assign(f2);
                name += ' ';
                name += z.feld(3);
                R = z.zahl(4);
                H = z.zahl(5);
            } else {
                if (!z.hat(4)) return;
                name.assign(f2);
                R = z.zahl(3);
                H = z.zahl(4);
            }
            name = Gelesener_Text(name);
            // The 0 is a placeholder until the new entry has its row number. A repeated name
            // reuses its entry, and its later offsets replace the earlier ones.
            auto [it, neu] = offsets.try_emplace(name, 0);
            if (neu) {
                Numbezoffset o;
                o.Numbezoffset_Name = name;
                it->second = teil.numbezoffsets.anfuegen(std::move(o));
            }
            teil.numbezoffsets[it->second].Numbezoffset_R = R;
            teil.numbezoffsets[it->second].Numbezoffset_H = H;
            break;
        }
        case 3:  // OBJEKTE
            Lies_Objekte(core, z);
            break;
        case 4:  // TITEL2
        case 5:  // TITEL3
        case 6:  // TITEL4
            if (const auto text = z.Resttext()) {
                core.titelzeilen[static_cast<int>(*k) - 2].setTitelText(Gelesener_Text(*text));
            }
            break;
        default:
            break;
        }
    });
    // Taken before any result rows exist; Lies_Ergebnisvektoren keeps exactly these rows and drops
    // the rest.
    teil.Anzahl_Signaturpunkte = teil.Anzahl_Punkte();
    Melde_Beschriftungen(core);
    return gelesen;
}

}  // namespace kalmor
