// The rows of a printed part sorted into the sheets of its sheet division.
//
// At a fixed plan scale the sheets grow with the network: a sheet whose layers walked
// every row of the part would make the print grow with the square of the points. So
// each element layer gives, once per printed part, the box of what it may draw for a
// row (world metres, generous: its own clipping still decides what is drawn), and
// every sheet walks only the rows whose box reaches it, in table order. A layer that
// draws nothing for a row on a sheet sets no pen there either, so every page is the
// same as when each sheet walks every row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kalmor::plot {

// The sheet division of a part: sheet (i, j), i = 1 .. Spalten west to east and
// j = 1 .. Reihen south to north, covers R0 + (i - 1) Breite .. R0 + i Breite and
// H0 + (j - 1) Hoehe .. H0 + j Hoehe (world metres).
struct Blattraster {
    double R0 = 0, H0 = 0;
    double Breite = 0, Hoehe = 0;
    std::int32_t Spalten = 0, Reihen = 0;

    // Sheets of a size the rows can be sorted by; otherwise every sheet walks every row.
    bool gueltig() const;
};

// What a layer may draw for one row, in world metres. `Fortsetzung`: the row goes on
// the drawing of the row before it that had a box (an epoch of a vector chain), so the
// two are walked on the same sheets, the whole chain on every sheet it reaches.
struct Zeilenbox {
    double Rmin = 0, Hmin = 0, Rmax = 0, Hmax = 0;
    bool Fortsetzung = false;

    static Zeilenbox um(double R, double H, double r) { return {R - r, H - r, R + r, H + r}; }
    void dazu(double R, double H, double r = 0);
    void dazu(const Zeilenbox& b);
};

// The rows 1 .. n of one layer by sheet: for each sheet the ascending row numbers
// whose box (or whose chain's box) reaches it.
class Blattverteilung {
public:
    // `box(i)` gives the box of row i, or nothing when the layer draws nothing for it.
    // A box that is not finite reaches every sheet.
    template <class Box>
    Blattverteilung(const Blattraster& raster, std::size_t n, Box box);

    // Valid until the next call.
    std::span<const std::uint32_t> Zeilen(std::int32_t i, std::int32_t j);

private:
    struct Eintrag {
        std::uint32_t Zeile;
        std::int32_t Spalte_von, Spalte_bis, Reihe_von, Reihe_bis;  // 0-based, inclusive
    };
    // The sheets a box reaches (with a margin for the rounding of the sheet edges);
    // nothing when it lies off the division.
    std::optional<std::array<std::int32_t, 4>> Blaetter(const Zeilenbox& b) const;
    void Ordne_ein(const std::vector<Eintrag>& eintraege);

    Blattraster raster_;
    std::vector<std::size_t> anfang_;  // per sheet (i - 1) * Reihen + (j - 1): first index into zeilen_
    std::vector<std::uint32_t> zeilen_;
    std::vector<std::uint32_t> ueberall_;  // the rows on every sheet
    std::vector<std::uint32_t> puffer_;    // a sheet's rows merged with ueberall_
};

// The element layers of the sheets of one printed part: the sheet being printed and
// the distribution of each layer, made at the layer's first call.
class Blattzuordnung {
public:
    // One distribution per layer and kind, so that no two layers share one.
    enum class Ebene : int {
        Linien_Lage,
        Linien,
        Linien_Test_Lage,
        Linien_Test,
        Orientierungsrichtungen,
        Punktsignaturen,
        Punktbezeichnungen,
        Vektoren,  // + Ergebnisart 1 .. 6
        Restklaffungen_Test = Vektoren + 7,  // + Ergebnisart 1 .. 6
        Fehlerellipsen = Restklaffungen_Test + 7,  // + Ergebnisart 1 .. 6
        Anzahl = Fehlerellipsen + 7,
    };

    // `raster` must be gueltig().
    explicit Blattzuordnung(const Blattraster& raster) : raster_(raster) {}

    void Setze_Blatt(std::int32_t i, std::int32_t j) { spalte_ = i, reihe_ = j; }

    // The rows of layer e (rows 1 .. n) on the current sheet; nothing for a kind the
    // layers do not know (then every row is walked).
    template <class Box>
    std::optional<std::span<const std::uint32_t>> Zeilen(Ebene e, std::int32_t Ergebnisart, std::size_t n, Box box)
    {
        if (Ergebnisart < 0 || Ergebnisart > 6)
            return std::nullopt;
        const auto k = static_cast<std::size_t>(static_cast<int>(e) + Ergebnisart);
        if (k >= verteilungen_.size())
            return std::nullopt;
        if (!verteilungen_[k])
            verteilungen_[k].emplace(raster_, n, box);
        return verteilungen_[k]->Zeilen(spalte_, reihe_);
    }

private:
    Blattraster raster_;
    std::int32_t spalte_ = 1, reihe_ = 1;
    std::array<std::optional<Blattverteilung>, static_cast<std::size_t>(Ebene::Anzahl)> verteilungen_;
};

template <class Box>
Blattverteilung::Blattverteilung(const Blattraster& raster, std::size_t n, Box box) : raster_(raster)
{
    std::vector<Eintrag> eintraege;
    eintraege.reserve(n);
    // The rows of the chain being gathered and the union of their boxes.
    Zeilenbox kette;
    bool offen = false;
    std::vector<std::uint32_t> kette_zeilen;
    auto schliesse = [&] {
        if (!offen)
            return;
        if (const auto b = Blaetter(kette))
            for (std::uint32_t z : kette_zeilen)
                eintraege.push_back({z, (*b)[0], (*b)[1], (*b)[2], (*b)[3]});
        kette_zeilen.clear();
        offen = false;
    };
    for (std::size_t i = 1; i <= n; ++i) {
        const std::optional<Zeilenbox> b = box(i);
        if (!b)
            continue;
        if (offen && b->Fortsetzung) {
            kette.dazu(*b);
        } else {
            schliesse();
            kette = *b;
            offen = true;
        }
        kette_zeilen.push_back(static_cast<std::uint32_t>(i));
    }
    schliesse();
    Ordne_ein(eintraege);
}

} // namespace kalmor::plot
