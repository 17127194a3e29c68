// The drawing extent of the current part (Berechne_Zeichnungsausdehnung):
// the rectangle, in world metres, that everything drawn at the current plan
// scale occupies, with the sizes on paper of signatures, end dots,
// orientation stubs and their target-name boxes, vectors, error ellipses,
// height rules, point labels and the district labels at the edge of the
// sheet division; and the smallest coordinates of the data, Min_Rechtswert
// and Min_Hochwert, which decide the zone of the data.
//
// Label texts are measured with the printer when there is one (font found by
// Schriftgroesse_fuer_Hoehe), otherwise with the height of the plot size x
// 1.68 and the width from the aspect ratio of the text in the screen font of
// the label templates (TextMeasurer).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kalmor/einstellungen.h"
#include "kalmor/seitenspeicher.h"
#include "kalmor/teilinhalt.h"
#include "kalmor/text.h"

namespace kalmor {

struct Core;

// A label box on paper, metres.
struct Papiermass {
    double bw = 0;
    double bh = 0;
};

// What the extent needs at every scale and gathers only once: the line ends
// read from the keys, the paper size of every label box and the reach of
// every error ellipse. The automatic scale choice runs the extent at up to
// 50 scales with one Ausdehnungsvorrat, so each distinct label text is
// measured once per layout. It is valid while the part's tables, display
// switches, label settings and printer stay as they are; a run that finds
// another part size, other switches or other label settings gathers anew.
class Ausdehnungsvorrat {
public:
    Ausdehnungsvorrat() = default;

    // True when, at the scale f, the extent is certainly wider or higher on
    // paper than the sheet because the data alone (points and line ends) are:
    // then the automatic scale choice need not compute it. False whenever
    // that is not certain (nothing gathered yet, a radius that is not a
    // non-negative number).
    bool Zu_gross_fuer(const Einstellungen& e, double f, double Blattbreite, double Blatthoehe) const;

private:
    friend struct Ausdehnungslauf;

    // The inputs the gathered values depend on.
    struct Grundlage {
        std::size_t punkte = 0;
        std::size_t linien = 0;
        Objektauswahl auswahl;
        bool drucker = false;
        float pubsizplo = 0, nubsizplo = 0;
        std::int32_t pubgrascr = 0, nubgrascr = 0;
        Text pubfon, nubfon;
        bool pubbol = false, pubita = false, pubund = false;
        bool nubbol = false, nubita = false, nubund = false;
        bool operator==(const Grundlage&) const = default;
    };

    // Label kinds of a point row.
    enum class Beschriftung : std::uint8_t { keine, Vektorspitze, Epoche, Punktnummer };

    bool gesammelt_ = false;
    Grundlage grundlage_;
    // Per line and per point row: as large as the tables, so on pages of
    // their own as the tables are.
    template <class T>
    using Feld = std::vector<T, Seitenallokator<T>>;
    Feld<std::array<double, 4>> linienenden_;  // R1, H1, R2, H2 per line
    Feld<Papiermass> fernzielmasse_;           // per line; bw < 0: no name box
    Feld<Beschriftung> beschriftung_;          // per point row
    Feld<Papiermass> beschriftungsmasse_;      // per point row
    Feld<std::array<double, 4>> ellipsenreichweite_;  // per row: least/most dR, dH per unit vL
    // Box of the points and line ends the extent always holds; empty while
    // Rmin > Rmax.
    double daten_Rmin_ = 0, daten_Hmin_ = 0, daten_Rmax_ = -1, daten_Hmax_ = -1;
    // Measured texts by kind: point labels with underline off (distant
    // targets), point labels with pubund, district labels.
    std::unordered_map<Text, Papiermass> pub_ohne_unterstreichung_;
    std::unordered_map<Text, Papiermass> pub_;
    std::unordered_map<Text, Papiermass> nub_;
};

// Writes Ausdehnung, Min_Rechtswert and Min_Hochwert at the current
// Grundrissfaktor. A plan scale that is not a positive number (no caller
// should pass one) gives every size on paper the length 0, never a NaN.
void Berechne_Zeichnungsausdehnung(Core& core);
void Berechne_Zeichnungsausdehnung(Core& core, Ausdehnungsvorrat& vorrat);

}  // namespace kalmor
