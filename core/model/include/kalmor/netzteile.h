// Network parts of the open Graphikdatei, the plot settings of the current
// part and the maxima of the point results over the whole file.
//
// Filled by the first pass (Lies_Netzteile_und_Massstaebe) and the maxima pass
// (Ermittle_Maxima); the plot block goes back into its table entry when the
// current part changes and when the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kalmor/einstellungen.h"
#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

inline constexpr std::int32_t kNicht_gesetzt = -99;

// One row of the Netzteiltabelle, with the values a NETZTEIL line gives it.
struct Netzteil {
    Text Netzteil_Name;
    double Netzteil_Grundrissfaktor = kNicht_gesetzt;  // plan scale factor 1/M; -99 not given
    std::int32_t Netzteil_Ausrichtung = kNicht_gesetzt; // 1 Hochformat, 2 Querformat, -99 undetermined
    std::int32_t Netzteil_Heftrand = 2;                 // 0 kein Heftrand, 1 oben, 2 links
    std::int32_t Netzteil_Legendenposition = 4;         // 1 links oben .. 4 rechts unten
    bool Netzteil_Blatt_Auto = true;
    std::int32_t Netzteil_Blaetter_Rechts = 1;
    std::int32_t Netzteil_Blaetter_Hoch = 1;
    double Netzteil_Plotternull_R = 0;  // lower-left corner of sheet 1,1, metres
    double Netzteil_Plotternull_H = 0;
    bool Netzteil_Plotten = true;       // marked for plotting all marked parts

    bool operator==(const Netzteil&) const = default;
};

using Netzteiltabelle = Tabelle<Netzteil>;

// The plot settings of the current part (or of a file without parts).
struct Plotblock {
    double Grundrissfaktor = kNicht_gesetzt;
    std::int32_t Ausrichtung = kNicht_gesetzt;
    std::int32_t Heftrand = 2;
    std::int32_t Legendenposition = 4;
    bool Blatt_Auto = true;
    std::int32_t Blaetter_Rechts = 1;
    std::int32_t Blaetter_Hoch = 1;
    double Plotternull_R = 0;
    double Plotternull_H = 0;

    bool operator==(const Plotblock&) const = default;
};

// The saved copy around the plot dialog; the plotter origin has none.
struct Plotblock_alt {
    double Grundrissfaktor_alt = kNicht_gesetzt;
    std::int32_t Ausrichtung_alt = kNicht_gesetzt;
    std::int32_t Heftrand_alt = 2;
    std::int32_t Legendenposition_alt = 4;
    bool Blatt_Auto_alt = true;
    std::int32_t Blaetter_Rechts_alt = 1;
    std::int32_t Blaetter_Hoch_alt = 1;

    bool operator==(const Plotblock_alt&) const = default;
};

// Per Ergebnisart the largest result value of the file, for Anschlusspunkte
// (AP) and Neupunkte (NP) apart.
struct Maximatabelle {
    Je_Ergebnisart<double> Maximum_AP_Wert{0, 0, 0, 0, 0, 0};
    Je_Ergebnisart<double> Maximum_NP_Wert{0, 0, 0, 0, 0, 0};
    Je_Ergebnisart<double> Maximum_AP_R{-99, -99, -99, -99, -99, -99};
    Je_Ergebnisart<double> Maximum_AP_H{-99, -99, -99, -99, -99, -99};
    Je_Ergebnisart<double> Maximum_NP_R{-99, -99, -99, -99, -99, -99};
    Je_Ergebnisart<double> Maximum_NP_H{-99, -99, -99, -99, -99, -99};
    Je_Ergebnisart<Text> Maximum_AP_Punkt;
    Je_Ergebnisart<Text> Maximum_NP_Punkt;
    Je_Ergebnisart<Text> Maximum_AP_Text;
    Je_Ergebnisart<Text> Maximum_NP_Text;

    bool operator==(const Maximatabelle&) const = default;
};

struct Netzteilmodell {
    Netzteiltabelle netzteile;             // Anzahl_Netzteile = netzteile.Anzahl()
    std::size_t Aktuelles_Netzteil = 0;    // 0: the file has no parts
    Plotblock plotblock;
    Plotblock_alt plotblock_alt;
    Maximatabelle maxima;
    // Line numbers (from 1, in the file as it was opened) of records that
    // cannot be read: [0] before the first NETZTEIL line (the whole file when
    // it has none), [k] in the section of the k-th NETZTEIL line.
    std::vector<std::vector<std::size_t>> beschaedigte_Zeilen;

    std::size_t Anzahl_Netzteile() const noexcept { return netzteile.Anzahl(); }
};

}  // namespace kalmor
