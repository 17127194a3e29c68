// Tables of the result model and fixed arrays with the index base of their
// settings keys.
//
// A `Tabelle` is a std::vector of row structs (large ones on pages of their
// own, see seitenspeicher.h) whose visible index counts from 1, as the tables of the file format and the label controls do (row 0 holds
// no item and does not exist here). An `IndexFeld` is a fixed array whose
// index range is that of its keys: point classes 0..3, result kinds 1..6,
// boundary levels 1..7, title lines 1..4.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "kalmor/seitenspeicher.h"

namespace kalmor {

template <class Zeile>
class Tabelle {
public:
    // Rows 1 .. Anzahl().
    std::size_t Anzahl() const noexcept { return zeilen_.size(); }
    bool leer() const noexcept { return zeilen_.empty(); }

    // Row i, 1 <= i <= Anzahl(); outside that range a programming error.
    Zeile& operator[](std::size_t i) { return zeilen_.at(pruefe(i)); }
    const Zeile& operator[](std::size_t i) const { return zeilen_.at(pruefe(i)); }

    // Appends a row and returns its index (the new count).
    std::size_t anfuegen(Zeile zeile) {
        zeilen_.push_back(std::move(zeile));
        return zeilen_.size();
    }
    // Room for rows 1 .. anzahl without moving the rows again (a reader that
    // knows its record count grows the table once).
    void reservieren(std::size_t anzahl) { zeilen_.reserve(anzahl); }
    // Cuts the table back to rows 1 .. anzahl (no-op when it is not longer).
    void kuerzen(std::size_t anzahl) {
        if (anzahl < zeilen_.size()) zeilen_.resize(anzahl);
    }
    void leeren() noexcept { zeilen_.clear(); }

    auto begin() noexcept { return zeilen_.begin(); }
    auto end() noexcept { return zeilen_.end(); }
    auto begin() const noexcept { return zeilen_.begin(); }
    auto end() const noexcept { return zeilen_.end(); }

    bool operator==(const Tabelle&) const = default;

private:
    static std::size_t pruefe(std::size_t i) {
        if (i == 0) throw std::out_of_range("Tabelle: row 0 holds no item");
        return i - 1;
    }
    std::vector<Zeile, Seitenallokator<Zeile>> zeilen_;
};

template <class T, int Erster, int Letzter>
class IndexFeld {
    static_assert(Letzter >= Erster);

public:
    static constexpr int erster = Erster;
    static constexpr int letzter = Letzter;

    constexpr IndexFeld() = default;
    // Values in index order: IndexFeld<float, 0, 3>{60, 60, 30, 15}.
    template <class... W>
        requires(sizeof...(W) == Letzter - Erster + 1)
    constexpr IndexFeld(W... werte) : werte_{static_cast<T>(werte)...} {}

    constexpr T& operator[](int i) { return werte_.at(pruefe(i)); }
    constexpr const T& operator[](int i) const { return werte_.at(pruefe(i)); }

    auto begin() noexcept { return werte_.begin(); }
    auto end() noexcept { return werte_.end(); }
    auto begin() const noexcept { return werte_.begin(); }
    auto end() const noexcept { return werte_.end(); }

    bool operator==(const IndexFeld&) const = default;

private:
    static constexpr std::size_t pruefe(int i) {
        if (i < Erster || i > Letzter) throw std::out_of_range("IndexFeld: index outside its range");
        return static_cast<std::size_t>(i - Erster);
    }
    std::array<T, Letzter - Erster + 1> werte_{};
};

}  // namespace kalmor
