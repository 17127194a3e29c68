// The lookups of the readers: points by exact position, observation lines by
// their ends. Each gives the same answer as a scan of the table for the last
// matching row, in constant time. The copy in use holds one of each
// (Graphikpuffer::indizes) while a part's content is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kalmor/flachindex.h"
#include "kalmor/linien.h"
#include "kalmor/teilinhalt.h"

namespace kalmor {

// ------------------------------------------------------------- point lookup
// Rows of the point table by exact position, for readers that look up many
// points: the same answer as a scan for the last row at that position, in
// constant time. Positions are compared as numbers (0 and -0 are one).
class Punktindex {
public:
    // Indexes rows 1 .. bis of the table.
    void Baue(const Punkttabelle& punkte, std::size_t bis);
    // Indexes the Punktklasse + 1 of rows 1 .. bis in place of the row (the
    // class of the last row at a position), for the end classes of lines.
    void Baue_Klassen(const Punkttabelle& punkte, std::size_t bis);
    // The last indexed row at exactly (R, H); 0 when there is none.
    std::size_t Suche(double R, double H) const { return zeilen_.suche(Lage{R + 0.0, H + 0.0}); }
    // Row `zeile` now stands at (R, H) and is the last row there.
    void Trage_ein(double R, double H, std::size_t zeile) { zeilen_.eintragen(Lage{R + 0.0, H + 0.0}, zeile); }
    void Leere() { zeilen_.leeren(); }
    // Room for `anzahl` positions, for a reader that knows how many rows it may add.
    void Reserviere(std::size_t anzahl) { zeilen_.reservieren(anzahl); }

private:
    // Adding 0.0 turns -0 into +0, so both hash alike (they compare equal).
    struct Lage {
        double R = 0;
        double H = 0;
        bool operator==(const Lage& o) const noexcept { return R == o.R && H == o.H; }
    };
    struct Lagehash {
        std::size_t operator()(const Lage& l) const noexcept;
    };
    Flachindex<Lage, Lagehash> zeilen_;
};

// Rows of the line table by key, for the readers: the same answer as a scan
// of every row's key, in constant time. Keys are held as the hundredths of
// their four fields, which is what makes two key texts equal.
class Linienindex {
public:
    // One end of a line: easting and northing of its key fields in hundredths.
    using Centende = std::array<std::int64_t, 2>;

    // Enters the table's lines, with room for `weitere` lines more, so the index is
    // made once for a reader that knows its record count.
    void Baue(const Linientabelle& linien, std::size_t weitere = 0);
    // The row of the line between the two ends: +row when the row's end 1
    // is `a`, -row when it is `b`; 0 when there is none.
    std::int64_t Suche(const Centende& a, const Centende& b) const;
    // The row whose key is exactly this text; 0 when there is none.
    std::size_t Suche(std::string_view schluessel) const;
    void Trage_ein(const Text& schluessel, std::size_t zeile);
    // The row runs from `anfang` (end 1) to `ende`.
    void Trage_ein(const Centende& anfang, const Centende& ende, std::size_t zeile);

private:
    // A pair of ends in a fixed order, so either orientation finds the row.
    using Centpaar = std::array<std::int64_t, 4>;
    struct Centhash {
        std::size_t operator()(const Centpaar& k) const noexcept;
    };
    struct Texthash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    static std::optional<std::array<Centende, 2>> Enden_des_Schluessels(std::string_view s);
    // Value: 2 x row, plus 1 when the row's end 1 is the second end of the pair.
    Flachindex<Centpaar, Centhash> cent_;
    // Keys with a coordinate too wide for hundredths in 64 bits.
    std::unordered_map<Text, std::size_t, Texthash, std::equal_to<>> texte_;
};

struct Leseindizes {
    Punktindex punkte;
    Punktindex klassen;
    Linienindex linien;
};

}  // namespace kalmor
