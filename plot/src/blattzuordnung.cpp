#include "blattzuordnung.h"

#include "kalmor/plot/plotte.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kalmor::plot {

Papier::Papier(Core& c, platform::Zeichenflaeche& p, Plotzustand& z) : core(c), Printer(p), zustand(z) {}

Papier::~Papier() = default;

bool Blattraster::gueltig() const
{
    return Spalten >= 1 && Reihen >= 1 && std::isfinite(R0) && std::isfinite(H0) && Breite > 0 &&
           std::isfinite(Breite) && Hoehe > 0 && std::isfinite(Hoehe);
}

void Zeilenbox::dazu(double R, double H, double r)
{
    // std::min and std::max would drop a NaN; a box that is not finite reaches every sheet.
    if (!std::isfinite(R - r) || !std::isfinite(H - r) || !std::isfinite(R + r) || !std::isfinite(H + r)) {
        Rmin = Hmin = Rmax = Hmax = NAN;
        return;
    }
    Rmin = std::min(Rmin, R - r);
    Hmin = std::min(Hmin, H - r);
    Rmax = std::max(Rmax, R + r);
    Hmax = std::max(Hmax, H + r);
}

void Zeilenbox::dazu(const Zeilenbox& b)
{
    dazu(b.Rmin, b.Hmin);
    dazu(b.Rmax, b.Hmax);
}

namespace {

// The sheets from..to (0-based) a span reaches along one axis of the division. The
// margin takes in the rounding of the sheet edges, which the print job computes its
// own way; a row it adds to a neighbour sheet is clipped away there.
std::optional<std::array<std::int32_t, 2>> Bereich(double von, double bis, double Ursprung, double Groesse,
                                                   std::int32_t anzahl)
{
    const double rand = 1e-6 * Groesse + 1e-9 * std::abs(Ursprung);
    const double a = std::floor((von - rand - Ursprung) / Groesse);
    const double b = std::floor((bis + rand - Ursprung) / Groesse);
    if (b < 0 || a > anzahl - 1)
        return std::nullopt;
    return std::array<std::int32_t, 2>{static_cast<std::int32_t>(std::max(a, 0.0)),
                                       static_cast<std::int32_t>(std::min(b, anzahl - 1.0))};
}

} // namespace

std::optional<std::array<std::int32_t, 4>> Blattverteilung::Blaetter(const Zeilenbox& b) const
{
    const Blattraster& r = raster_;
    const std::array<std::int32_t, 4> alle{0, r.Spalten - 1, 0, r.Reihen - 1};
    if (!std::isfinite(b.Rmin) || !std::isfinite(b.Hmin) || !std::isfinite(b.Rmax) || !std::isfinite(b.Hmax))
        return alle;
    const auto s = Bereich(b.Rmin, b.Rmax, r.R0, r.Breite, r.Spalten);
    const auto z = Bereich(b.Hmin, b.Hmax, r.H0, r.Hoehe, r.Reihen);
    if (!s || !z)
        return std::nullopt;
    return std::array<std::int32_t, 4>{(*s)[0], (*s)[1], (*z)[0], (*z)[1]};
}

void Blattverteilung::Ordne_ein(const std::vector<Eintrag>& eintraege)
{
    const Blattraster& r = raster_;
    const auto blaetter = static_cast<std::size_t>(r.Spalten) * static_cast<std::size_t>(r.Reihen);
    auto blatt = [&r](std::int32_t s, std::int32_t z) {
        return static_cast<std::size_t>(s) * static_cast<std::size_t>(r.Reihen) + static_cast<std::size_t>(z);
    };
    // A row on every sheet is kept once rather than once a sheet. So is one
    // whose box covers more sheets than a line can cross (a long diagonal's
    // box covers the whole rectangle of sheets between its ends): every sheet
    // walks it, and the sorting never holds more than rows times (columns +
    // rows) entries.
    const auto hoechstens = static_cast<std::size_t>(r.Spalten) + static_cast<std::size_t>(r.Reihen);
    auto ueberall = [&](const Eintrag& e) {
        const auto flaeche = static_cast<std::size_t>(e.Spalte_bis - e.Spalte_von + 1) *
                             static_cast<std::size_t>(e.Reihe_bis - e.Reihe_von + 1);
        return blaetter > 1 && (flaeche == blaetter || flaeche > hoechstens);
    };
    // Counting sort by sheet; the rows come in ascending order and keep it.
    anfang_.assign(blaetter + 1, 0);
    for (const Eintrag& e : eintraege) {
        if (ueberall(e)) {
            ueberall_.push_back(e.Zeile);
            continue;
        }
        for (std::int32_t s = e.Spalte_von; s <= e.Spalte_bis; ++s)
            for (std::int32_t z = e.Reihe_von; z <= e.Reihe_bis; ++z)
                ++anfang_[blatt(s, z) + 1];
    }
    for (std::size_t k = 1; k <= blaetter; ++k)
        anfang_[k] += anfang_[k - 1];
    zeilen_.resize(anfang_[blaetter]);
    std::vector<std::size_t> frei(anfang_.begin(), anfang_.end() - 1);
    for (const Eintrag& e : eintraege) {
        if (ueberall(e))
            continue;
        for (std::int32_t s = e.Spalte_von; s <= e.Spalte_bis; ++s)
            for (std::int32_t z = e.Reihe_von; z <= e.Reihe_bis; ++z)
                zeilen_[frei[blatt(s, z)]++] = e.Zeile;
    }
}

std::span<const std::uint32_t> Blattverteilung::Zeilen(std::int32_t i, std::int32_t j)
{
    const Blattraster& r = raster_;
    if (i < 1 || i > r.Spalten || j < 1 || j > r.Reihen)
        return {};
    const std::size_t k =
        static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(r.Reihen) + static_cast<std::size_t>(j - 1);
    const std::span<const std::uint32_t> eigene(zeilen_.data() + anfang_[k], anfang_[k + 1] - anfang_[k]);
    if (ueberall_.empty())
        return eigene;
    puffer_.clear();
    std::merge(eigene.begin(), eigene.end(), ueberall_.begin(), ueberall_.end(), std::back_inserter(puffer_));
    return puffer_;
}

} // namespace kalmor::plot
