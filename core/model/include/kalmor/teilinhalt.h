// Content of the current network part that the point reader fills: the point
// table, the display switches and the positions of moved district labels.
//
// Nothing of a part is kept for another: whenever the part, the file or the
// switches change, the content is read again from the copy of the file in use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

// One row of the Punkttabelle, with the values it has when it is created.
struct Punkt {
    double Punkt_R = 0;  // easting, world metres, as read
    double Punkt_H = 0;  // northing
    std::int32_t Punkt_Kennung = 0;  // 0 no PUNKTSIGNATUR line; 1 flag field 1; -1 flag field 0
    std::int32_t Punkt_Signatur1 = 0;
    std::int32_t Punkt_Signatur2 = 0;
    Text Punkt_Bezeichnung;
    double Punkt_Offset_Hoch = 0;    // per cent of the label height
    double Punkt_Offset_Rechts = 0;  // 0: default placement
    std::int32_t Punkt_Lagezustand = 0;    // 0, +-1, +-2, -3 (sign: Anschlusspunkt flag)
    std::int32_t Punkt_Hoehenzustand = 0;  // 0, +-4, +-5, -6
    std::int32_t Punkt_Epoche = 0;
    double Punkt_Wert1 = 0;
    double Punkt_Wert2 = 0;
    double Punkt_Wert3 = 0;
    double Punkt_EV1 = 999;
    double Punkt_NV1 = -99;
    double Punkt_EP1 = -99;
    double Punkt_EV2 = 999;
    double Punkt_NV2 = -99;
    double Punkt_EP2 = -99;

    bool operator==(const Punkt&) const = default;
};

using Punkttabelle = Tabelle<Punkt>;

// The display switches of the current part, in the order of the fields 2..16
// of its OBJEKTE line.
struct Objektauswahl {
    std::int32_t Mit_Punktbezeichnungen = 1;
    std::int32_t Mit_Punktsignaturen = 1;
    std::int32_t Darstellungsart = 0;     // 0..8
    bool Mit_Test_Restklaffen = false;
    std::int32_t Gitterart = 1;           // 0..5
    std::int32_t Gitterbezeichnung = 1;   // 0..2
    std::int32_t Verwaltungsgrenzen_Ebene = 3;  // 0..7
    std::int32_t Beobachtungsart = 1;     // 0..3
    bool Mit_Test_Beobachtungen = false;
    std::int32_t Testgroesse = 1;         // 1 EV, 2 NV, 3 EP
    std::int32_t Bezugssystem = -99;      // 0 local, 1 DHDN, 2 ETRS 89, 3 andere, -99 undetermined
    std::int32_t Bezug_Ellipsoid = 0;     // Ellipsoidcode; kept by the defaults
    std::int32_t Bezug_Abbildung = 0;     // Abbildungscode; kept by the defaults
    std::int32_t Meridianstreifen = -99;
    bool Mit_Epochenbezeichnungen = false;

    // Derived from Darstellungsart by Setze_Darstellungsart, never in the file:
    // 0 none, 1 changes, 2 residuals, 3 error ellipses / height errors.
    std::int32_t Lageart = 0;
    std::int32_t Hoehenart = 0;

    bool operator==(const Objektauswahl&) const = default;
};

// A district label moved by the user.
struct Numbezoffset {
    Text Numbezoffset_Name;
    double Numbezoffset_R = 0;  // absolute world position
    double Numbezoffset_H = 0;

    bool operator==(const Numbezoffset&) const = default;
};

using Numbezoffsettabelle = Tabelle<Numbezoffset>;

struct Teilinhalt {
    Punkttabelle punkte;                     // Anzahl_Punkte = punkte.Anzahl()
    std::size_t Anzahl_Signaturpunkte = 0;   // rows 1.. that come from PUNKTSIGNATUR lines
    Objektauswahl objektauswahl;
    Numbezoffsettabelle numbezoffsets;       // Anzahl_Numbezoffsets = numbezoffsets.Anzahl()

    std::size_t Anzahl_Punkte() const noexcept { return punkte.Anzahl(); }
};

}  // namespace kalmor
