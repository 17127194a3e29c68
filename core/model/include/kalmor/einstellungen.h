// The representation settings of kalmor, with their defaults and saved copies.
//
// Every setting that the dialog frmDarstellungen edits has a saved copy named
// with the suffix _alt that holds the last committed state. Settings edited
// together form a settings group; one procedure per group takes a mode:
//   0 defaults into value and copy, 1 defaults into the value only,
//   2 commit (copy := value), 3 revert (value := copy); other modes do nothing.
// The member initialisers below are the defaults; a fresh `Einstellungen` is
// the state after the start-up has set every group with mode 0 (except
// `Grenzdatei_Pfad`, which needs the program folder:
// Setze_Verwaltungsgrenzen_Standard).
//
// Units: screen sizes in twips, plot sizes in millimetres on paper, screen
// font sizes in points; colours are R + 256 G + 65536 B.
#pragma once

#include <cstdint>

#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

using Farbe = std::int32_t;

constexpr Farbe RGB(int r, int g, int b) noexcept { return r + 256 * g + 65536 * b; }

// Indexes of the fixed arrays.
template <class T> using Je_Punktklasse = IndexFeld<T, 0, 3>;   // TP, AP(1), AP(2), sonst.
template <class T> using Je_Ergebnisart = IndexFeld<T, 1, 6>;   // Lageänderungen .. Höhenfehler
template <class T> using Je_Grenzebene = IndexFeld<T, 1, 7>;    // Länder .. sonstige (3)
template <class T> using Je_Transformationszeile = IndexFeld<T, 1, 3>;  // DHDN, ETRS 89, andere

// One row of a Transformationsparametersatz in the order the datum shift
// takes its words (dB, mB, dL, mL, Rot).
struct Transformationsparameter {
    double dB = 0;   // latitude shift, arc seconds
    double mB = 0;   // scale term
    double dL = 0;   // longitude shift, arc seconds
    double mL = 0;   // scale term
    double Rot = 0;  // rotation, arc seconds
};

struct Einstellungen {
    // --- Point and label settings for the screen (Einstellungen_Bezeichnung_Bildschirm)
    float Endpunktradius_scr = 15;  // end dots of lines without signatures; not in the settings file
    float Endpunktradius_scr_alt = 15;
    Je_Punktklasse<float> punsigscr{60, 60, 30, 15};
    Je_Punktklasse<float> punsigscr_alt{60, 60, 30, 15};
    std::int32_t pubgrascr = 10;
    std::int32_t pubgrascr_alt = 10;
    std::int32_t nubgrascr = 10;
    std::int32_t nubgrascr_alt = 10;

    // --- Point and label settings for paper (Einstellungen_Bezeichnung_Plotter)
    float Endpunktradius_plo = 0.5F;
    float Endpunktradius_plo_alt = 0.5F;
    Je_Punktklasse<float> punsigplo{2, 2, 1, 0.5};
    Je_Punktklasse<float> punsigplo_alt{2, 2, 1, 0.5};
    float pubsizplo = 2.5F;
    float pubsizplo_alt = 2.5F;
    float nubsizplo = 2.5F;
    float nubsizplo_alt = 2.5F;

    // --- Shared label settings, members of both label groups
    Text pubfon = "Arial";
    Text pubfon_alt = "Arial";
    bool pubbol = false, pubbol_alt = false;
    bool pubita = false, pubita_alt = false;
    bool pubund = false, pubund_alt = false;
    Farbe pubcolor = RGB(0, 0, 0);
    Farbe pubcolor_alt = RGB(0, 0, 0);
    double stanplt = 60;  // standard label offset to the right, per cent of the label height
    double stanplt_alt = 60;
    double stanptp = 0;   // standard label offset upwards
    double stanptp_alt = 0;
    Text nubfon = "Arial";
    Text nubfon_alt = "Arial";
    bool nubbol = false, nubbol_alt = false;
    bool nubita = false, nubita_alt = false;
    bool nubund = false, nubund_alt = false;
    Farbe nubcolor = RGB(128, 0, 0);
    Farbe nubcolor_alt = RGB(128, 0, 0);

    // --- Observation marks (Einstellungen_Beobachtungen_Bildschirm / _Plotter)
    double Stquerscr = 200, Stquerscr_alt = 200;
    double Stkreuscr = 200, Stkreuscr_alt = 200;
    double lenoriscr = 2000, lenoriscr_alt = 2000;
    double Stquerplo = 5, Stquerplo_alt = 5;
    double Stkreuplo = 5, Stkreuplo_alt = 5;
    double lenoriplo = 35, lenoriplo_alt = 35;

    // --- Result vectors by Ergebnisart (Einstellungen_Vektoren_Lage 1..3, _Hoehe 4..6)
    Je_Ergebnisart<std::int32_t> vektAdrw{3, 3, 1, 3, 3, 3};
    Je_Ergebnisart<std::int32_t> vektAdrw_alt{3, 3, 1, 3, 3, 3};
    Je_Ergebnisart<std::int32_t> vektNdrw{2, 2, 1, 2, 2, 3};
    Je_Ergebnisart<std::int32_t> vektNdrw_alt{2, 2, 1, 2, 2, 3};
    Je_Ergebnisart<Farbe> vektArgb{RGB(0, 128, 255), RGB(0, 128, 255), RGB(128, 64, 0),
                                   RGB(0, 128, 255), RGB(0, 128, 255), RGB(0, 64, 0)};
    Je_Ergebnisart<Farbe> vektArgb_alt{RGB(0, 128, 255), RGB(0, 128, 255), RGB(128, 64, 0),
                                       RGB(0, 128, 255), RGB(0, 128, 255), RGB(0, 64, 0)};
    Je_Ergebnisart<Farbe> vektNrgb{RGB(255, 0, 0), RGB(255, 0, 0), RGB(128, 64, 0),
                                   RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 64, 0)};
    Je_Ergebnisart<Farbe> vektNrgb_alt{RGB(255, 0, 0), RGB(255, 0, 0), RGB(128, 64, 0),
                                       RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 64, 0)};
    // Vector scale factor, 1 / denominator; set on every file open
    // (Setze_Vektormassstaebe_Standard) and by the file's MAßSTABVEKTOREN line.
    Je_Ergebnisart<double> Vektormassstab{0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    Je_Ergebnisart<double> Vektormassstab_alt{0.5, 0.5, 0.5, 0.5, 0.5, 0.5};

    // --- Statistical test classes (Einstellungen_Testgroessen)
    std::int32_t stnddrw = 1, stnddrw_alt = 1;
    Farbe stndrgb = RGB(64, 0, 64), stndrgb_alt = RGB(64, 0, 64);
    double stndwert = 0.5, stndwert_alt = 0.5;
    IndexFeld<std::int32_t, 1, 2> stevdrw{2, 5}, stevdrw_alt{2, 5};
    IndexFeld<Farbe, 1, 2> stevrgb{RGB(0, 255, 0), RGB(255, 0, 0)};
    IndexFeld<Farbe, 1, 2> stevrgb_alt{RGB(0, 255, 0), RGB(255, 0, 0)};
    IndexFeld<double, 1, 1> stevwert{10}, stevwert_alt{10};
    IndexFeld<std::int32_t, 1, 4> stnvdrw{2, 3, 4, 5}, stnvdrw_alt{2, 3, 4, 5};
    IndexFeld<Farbe, 1, 4> stnvrgb{RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 128, 0), RGB(255, 0, 0)};
    IndexFeld<Farbe, 1, 4> stnvrgb_alt{RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 128, 0),
                                       RGB(255, 0, 0)};
    IndexFeld<double, 1, 3> stnvwert{1.0, 2.0, 3.3}, stnvwert_alt{1.0, 2.0, 3.3};
    IndexFeld<std::int32_t, 1, 3> stepdrw{2, 3, 5}, stepdrw_alt{2, 3, 5};
    IndexFeld<Farbe, 1, 3> steprgb{RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0)};
    IndexFeld<Farbe, 1, 3> steprgb_alt{RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0)};
    IndexFeld<double, 1, 2> stepwert{2.0, 3.0}, stepwert_alt{2.0, 3.0};

    // --- Administrative boundaries by Grenzebene (Einstellungen_Verwaltungsgrenzen)
    Je_Grenzebene<std::int32_t> grenzdrw{6, 5, 4, 3, 2, 2, 2};
    Je_Grenzebene<std::int32_t> grenzdrw_alt{6, 5, 4, 3, 2, 2, 2};
    Je_Grenzebene<Farbe> grenzrgb{RGB(255, 201, 255), RGB(255, 201, 255), RGB(255, 201, 255),
                                  RGB(255, 201, 255), RGB(255, 201, 255), RGB(255, 201, 255),
                                  RGB(255, 201, 255)};
    Je_Grenzebene<Farbe> grenzrgb_alt{RGB(255, 201, 255), RGB(255, 201, 255), RGB(255, 201, 255),
                                      RGB(255, 201, 255), RGB(255, 201, 255), RGB(255, 201, 255),
                                      RGB(255, 201, 255)};

    // --- Boundary file and datum-shift sets (Setze_Verwaltungsgrenzen_Standard; no copies)
    Text Grenzdatei_Pfad;               // default: program folder + "/verwgrenz.dat"
    std::int32_t Grenz_Ellipsoid = 1;   // Ellipsoidcode, 1 Bessel
    std::int32_t Grenz_Abbildung = 1;   // Abbildungscode, 1 Gauss-Krüger
    // Transformationsparametersatz of the boundary file, rows 1 DHDN, 2 ETRS 89, 3 andere.
    Je_Transformationszeile<double> Grenz_Tr_dB{0.0, -4.1675, 0.0};
    Je_Transformationszeile<double> Grenz_Tr_dL{0.0, 0.9081, 0.0};
    Je_Transformationszeile<double> Grenz_Tr_mB{0.0, -0.3908, 0.0};
    Je_Transformationszeile<double> Grenz_Tr_mL{0.0, -0.5251, 0.0};
    Je_Transformationszeile<double> Grenz_Tr_Rot{0.0, -0.0934, 0.0};
    // Transformationsparametersatz of the numbering-district grids.
    Je_Transformationszeile<double> Numbez_Tr_dB{0.0, -4.1675, 0.0};
    Je_Transformationszeile<double> Numbez_Tr_dL{0.0, 0.9081, 0.0};
    Je_Transformationszeile<double> Numbez_Tr_mB{0.0, -0.3908, 0.0};
    Je_Transformationszeile<double> Numbez_Tr_mL{0.0, -0.5251, 0.0};
    Je_Transformationszeile<double> Numbez_Tr_Rot{0.0, -0.0934, 0.0};

    // --- Line-width factor of plots (no group procedure: the dialogs and the
    // settings file set and commit it themselves)
    std::int32_t faktorStrich = 1;
    std::int32_t faktorStrich_alt = 1;

    // Row zeile (1..3) of the boundary or district set, words in the order of
    // the datum shift.
    Transformationsparameter Grenz_Tr(int zeile) const;
    Transformationsparameter Numbez_Tr(int zeile) const;
};

// The group procedures; modes as above.
void Einstellungen_Bezeichnung_Bildschirm(Einstellungen& e, int Modus);
void Einstellungen_Bezeichnung_Plotter(Einstellungen& e, int Modus);
void Einstellungen_Beobachtungen_Bildschirm(Einstellungen& e, int Modus);
void Einstellungen_Beobachtungen_Plotter(Einstellungen& e, int Modus);
void Einstellungen_Vektoren_Lage(Einstellungen& e, int Modus);
void Einstellungen_Vektoren_Hoehe(Einstellungen& e, int Modus);
void Einstellungen_Testgroessen(Einstellungen& e, int Modus);
void Einstellungen_Verwaltungsgrenzen(Einstellungen& e, int Modus);
// Mode 0 only: all six Vektormassstab and their copies := 0.5.
void Setze_Vektormassstaebe_Standard(Einstellungen& e, int Modus);
// Boundary file (Programmordner joined with "verwgrenz.dat" by "/"), its
// ellipsoid and projection and both datum-shift sets to their defaults.
void Setze_Verwaltungsgrenzen_Standard(Einstellungen& e, const Text& Programmordner);

// The start-up order of the defaults: every group with mode 0, faktorStrich
// and its copy 1, then Setze_Verwaltungsgrenzen_Standard.
void Setze_Einstellungen_Start(Einstellungen& e, const Text& Programmordner);

}  // namespace kalmor
