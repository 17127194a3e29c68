/*
 * Applies default, commit, revert and preset steps to the representation settings held in an
 * Einstellungen object that the caller owns. Each group procedure names its value, its _alt copy
 * and the matching default, and passes all three with the mode to Glied, directly or through
 * Glieder for arrays. The defaults come from one constant, default-constructed Einstellungen, so
 * the header's member initialisers are their source. Label settings shared by screen and paper,
 * and the vector settings of both halves, run through common helpers. Setze_Einstellungen_Start
 * runs the groups in mode 0 and sets the boundary and datum-shift values last.
 */
#include "kalmor/einstellungen.h"

namespace kalmor {

namespace {

// The three steps of a group procedure for one member: defaults (modes 0, 1),
// commit (modes 0, 2), revert (mode 3). Members are independent, so running
// the steps member by member equals running each step over the whole group.
template <class T>
void Glied(int Modus, T& wert, T& alt, const T& standard) {
    if (Modus == 0 || Modus == 1) wert = standard;
    // Must follow the default step: in mode 0 the copy takes its default through wert, so running
    // this line first would save the old value instead.
    if (Modus == 0 || Modus == 2) alt = wert;
    if (Modus == 3) wert = alt;
}

// Elements von..bis of an array member.
template <class Feld>
void Glieder(int Modus, Feld& wert, Feld& alt, const Feld& standard, int von, int bis) {
    // Both bounds are inclusive, and elements outside von..bis keep their value and copy. This
    // lets two groups share one array.
    for (int i = von; i <= bis; ++i) Glied(Modus, wert[i], alt[i], standard[i]);
}

template <class Feld>
void Glieder(int Modus, Feld& wert, Feld& alt, const Feld& standard) {
    // The bounds come from the array type, so punsigscr runs over 0..3 and stevwert over its
    // single element 1.
    Glieder(Modus, wert, alt, standard, Feld::erster, Feld::letzter);
}

const Einstellungen& Standard() {
    // Built once, on the first call, and never changed afterwards; changing a header initialiser
    // therefore changes what modes 0 and 1 restore.
    static const Einstellungen standard{};
    return standard;
}

// The label settings that the screen and the paper group share.
void Gemeinsame_Bezeichnung(Einstellungen& e, int Modus) {
    // Both label groups run these members, so a commit or revert of one group also acts on the
    // other's fonts, styles, colours and offsets. For example, mode 1 on the screen group followed
    // by mode 2 on the plotter group commits the default pubfon.
    const Einstellungen& s = Standard();
    Glied(Modus, e.pubfon, e.pubfon_alt, s.pubfon);
    Glied(Modus, e.pubbol, e.pubbol_alt, s.pubbol);
    Glied(Modus, e.pubita, e.pubita_alt, s.pubita);
    Glied(Modus, e.pubund, e.pubund_alt, s.pubund);
    Glied(Modus, e.pubcolor, e.pubcolor_alt, s.pubcolor);
    Glied(Modus, e.stanplt, e.stanplt_alt, s.stanplt);
    Glied(Modus, e.stanptp, e.stanptp_alt, s.stanptp);
    Glied(Modus, e.nubfon, e.nubfon_alt, s.nubfon);
    Glied(Modus, e.nubbol, e.nubbol_alt, s.nubbol);
    Glied(Modus, e.nubita, e.nubita_alt, s.nubita);
    Glied(Modus, e.nubund, e.nubund_alt, s.nubund);
    Glied(Modus, e.nubcolor, e.nubcolor_alt, s.nubcolor);
}

void Vektoren(Einstellungen& e, int Modus, int von, int bis) {
    const Einstellungen& s = Standard();
    Glieder(Modus, e.vektAdrw, e.vektAdrw_alt, s.vektAdrw, von, bis);
    Glieder(Modus, e.vektNdrw, e.vektNdrw_alt, s.vektNdrw, von, bis);
    Glieder(Modus, e.vektArgb, e.vektArgb_alt, s.vektArgb, von, bis);
    Glieder(Modus, e.vektNrgb, e.vektNrgb_alt, s.vektNrgb, von, bis);
    // The scale factors belong to the group too, so modes 0 and 1 put them back to 0.5 for the
    // chosen range, and mode 3 restores their saved copies.
    Glieder(Modus, e.Vektormassstab, e.Vektormassstab_alt, s.Vektormassstab, von, bis);
}

Transformationsparameter Zeile(const Je_Transformationszeile<double>& dB, const Je_Transformationszeile<double>& dL,
                               const Je_Transformationszeile<double>& mB, const Je_Transformationszeile<double>& mL,
                               const Je_Transformationszeile<double>& Rot, int zeile) {
    // The parameters arrive as dB, dL, mB, mL, Rot, but the result is filled in member order, with
    // mB before dL. All are doubles, so a swap would still compile. The default row 2 gives
    // -4.1675, -0.3908, 0.9081, -0.5251, -0.0934.
    return {dB[zeile], mB[zeile], dL[zeile], mL[zeile], Rot[zeile]};
}

}  // namespace

Transformationsparameter Einstellungen::Grenz_Tr(int zeile) const {
    return Zeile(Grenz_Tr_dB, Grenz_Tr_dL, Grenz_Tr_mB, Grenz_Tr_mL, Grenz_Tr_Rot, zeile);
}

Transformationsparameter Einstellungen::Numbez_Tr(int zeile) const {
    return Zeile(Numbez_Tr_dB, Numbez_Tr_dL, Numbez_Tr_mB, Numbez_Tr_mL, Numbez_Tr_Rot, zeile);
}

void Einstellungen_Bezeichnung_Bildschirm(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glied(Modus, e.Endpunktradius_scr, e.Endpunktradius_scr_alt, s.Endpunktradius_scr);
    Glieder(Modus, e.punsigscr, e.punsigscr_alt, s.punsigscr);
    Glied(Modus, e.pubgrascr, e.pubgrascr_alt, s.pubgrascr);
    Glied(Modus, e.nubgrascr, e.nubgrascr_alt, s.nubgrascr);
    Gemeinsame_Bezeichnung(e, Modus);
}

void Einstellungen_Bezeichnung_Plotter(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glied(Modus, e.Endpunktradius_plo, e.Endpunktradius_plo_alt, s.Endpunktradius_plo);
    Glieder(Modus, e.punsigplo, e.punsigplo_alt, s.punsigplo);
    Glied(Modus, e.pubsizplo, e.pubsizplo_alt, s.pubsizplo);
    Glied(Modus, e.nubsizplo, e.nubsizplo_alt, s.nubsizplo);
    Gemeinsame_Bezeichnung(e, Modus);
}

void Einstellungen_Beobachtungen_Bildschirm(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glied(Modus, e.Stquerscr, e.Stquerscr_alt, s.Stquerscr);
    Glied(Modus, e.Stkreuscr, e.Stkreuscr_alt, s.Stkreuscr);
    Glied(Modus, e.lenoriscr, e.lenoriscr_alt, s.lenoriscr);
}

void Einstellungen_Beobachtungen_Plotter(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glied(Modus, e.Stquerplo, e.Stquerplo_alt, s.Stquerplo);
    Glied(Modus, e.Stkreuplo, e.Stkreuplo_alt, s.Stkreuplo);
    Glied(Modus, e.lenoriplo, e.lenoriplo_alt, s.lenoriplo);
}

void Einstellungen_Vektoren_Lage(Einstellungen& e, int Modus) { Vektoren(e, Modus, 1, 3); }

void Einstellungen_Vektoren_Hoehe(Einstellungen& e, int Modus) { Vektoren(e, Modus, 4, 6); }

void Einstellungen_Testgroessen(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glied(Modus, e.stnddrw, e.stnddrw_alt, s.stnddrw);
    Glied(Modus, e.stndrgb, e.stndrgb_alt, s.stndrgb);
    Glied(Modus, e.stndwert, e.stndwert_alt, s.stndwert);
    Glieder(Modus, e.stevdrw, e.stevdrw_alt, s.stevdrw);
    Glieder(Modus, e.stevrgb, e.stevrgb_alt, s.stevrgb);
    // The value arrays are one element shorter than the draw and colour arrays of the same test (1
    // against 2 here, 3 against 4 for stnv), so each call takes its bounds from its own array
    // type.
    Glieder(Modus, e.stevwert, e.stevwert_alt, s.stevwert);
    Glieder(Modus, e.stnvdrw, e.stnvdrw_alt, s.stnvdrw);
    Glieder(Modus, e.stnvrgb, e.stnvrgb_alt, s.stnvrgb);
    Glieder(Modus, e.stnvwert, e.stnvwert_alt, s.stnvwert);
    Glieder(Modus, e.stepdrw, e.stepdrw_alt, s.stepdrw);
    Glieder(Modus, e.steprgb, e.steprgb_alt, s.steprgb);
    Glieder(Modus, e.stepwert, e.stepwert_alt, s.stepwert);
}

void Einstellungen_Verwaltungsgrenzen(Einstellungen& e, int Modus) {
    const Einstellungen& s = Standard();
    Glieder(Modus, e.grenzdrw, e.grenzdrw_alt, s.grenzdrw);
    Glieder(Modus, e.grenzrgb, e.grenzrgb_alt, s.grenzrgb);
}

void Setze_Vektormassstaebe_Standard(Einstellungen& e, int Modus) {
    // Unlike the vector groups, which reset the value alone in mode 1, this leaves everything
    // untouched for any mode but 0.
    if (Modus != 0) return;
    for (int k = 1; k <= 6; ++k) {
        e.Vektormassstab[k] = 0.5;
        e.Vektormassstab_alt[k] = 0.5;
    }
}

void Setze_Verwaltungsgrenzen_Standard(Einstellungen& e, const Text& Programmordner) {
    const Einstellungen& s = Standard();
    // Paths are joined with "/": the program runs on Linux.
    Text ordner = Programmordner;
    // The empty check must come first, because back() needs at least one character. "/opt/x" and
    // "/opt/x/" both give "/opt/x/verwgrenz.dat"; an empty folder gives the relative name
    // "verwgrenz.dat".
    if (!ordner.empty() && ordner.back() != '/') ordner += '/';
    e.Grenzdatei_Pfad = ordner + "verwgrenz.dat";
    // These members have no saved copy, so the assignments overwrite the current values and mode 3
    // cannot bring them back.
    e.Grenz_Ellipsoid = s.Grenz_Ellipsoid;
    e.Grenz_Abbildung = s.Grenz_Abbildung;
    e.Grenz_Tr_dB = s.Grenz_Tr_dB;
    e.Grenz_Tr_dL = s.Grenz_Tr_dL;
    e.Grenz_Tr_mB = s.Grenz_Tr_mB;
    e.Grenz_Tr_mL = s.Grenz_Tr_mL;
    e.Grenz_Tr_Rot = s.Grenz_Tr_Rot;
    e.Numbez_Tr_dB = s.Numbez_Tr_dB;
    e.Numbez_Tr_dL = s.Numbez_Tr_dL;
    e.Numbez_Tr_mB = s.Numbez_Tr_mB;
    e.Numbez_Tr_mL = s.Numbez_Tr_mL;
    e.Numbez_Tr_Rot = s.Numbez_Tr_Rot;
}

void Setze_Einstellungen_Start(Einstellungen& e, const Text& Programmordner) {
    Einstellungen_Bezeichnung_Bildschirm(e, 0);
    // Sets the shared label settings a second time, which is harmless because mode 0 gives the
    // same result on every run.
    Einstellungen_Bezeichnung_Plotter(e, 0);
    Einstellungen_Vektoren_Lage(e, 0);
    Einstellungen_Vektoren_Hoehe(e, 0);
    Einstellungen_Beobachtungen_Bildschirm(e, 0);
    Einstellungen_Beobachtungen_Plotter(e, 0);
    e.faktorStrich = 1;
    e.faktorStrich_alt = 1;
    Einstellungen_Testgroessen(e, 0);
    Einstellungen_Verwaltungsgrenzen(e, 0);
    Setze_Verwaltungsgrenzen_Standard(e, Programmordner);
}

}  // namespace kalmor
