#include "kalmor/dialogs/verwgrenz_optimierer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "kalmor/schreibmeldungen.h"
#include "kalmor/textdatei.h"

namespace kalmor {

namespace {

// The optimiser sees every line as this many characters.
constexpr std::size_t kZeilenbreite = 62;
// The point text: columns 3 to 32.
constexpr std::size_t kPunktanfang = 2;
constexpr std::size_t kPunktbreite = 30;
// How often the caller's event handler runs (entries between two calls).
constexpr std::size_t kEreignisschritt = 1u << 14;

using Punktnummer = std::uint32_t;

// A 64-bit mix (the finaliser of splitmix64): spreads every key bit over the table index.
std::uint64_t Mische(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t Punkthash(std::string_view text)
{
    // Four overlapping 8-byte words cover the 30 characters.
    std::uint64_t w[4];
    std::memcpy(&w[0], text.data(), 8);
    std::memcpy(&w[1], text.data() + 8, 8);
    std::memcpy(&w[2], text.data() + 16, 8);
    std::memcpy(&w[3], text.data() + 22, 8);
    return Mische(w[0] ^ Mische(w[1] ^ Mische(w[2] ^ Mische(w[3]))));
}

// Every distinct point text gets a number, its texts lie side by side in one
// block; the index is an open-addressing table of numbers (0 free, else n + 1)
// kept at most half full, so a lookup is a hash and about one probe.
class Punktverzeichnis {
public:
    Punktverzeichnis() { tafel_.assign(1024, 0); }

    Punktnummer nummer(std::string_view text)
    {
        const std::uint64_t h = Punkthash(text);
        std::size_t maske = tafel_.size() - 1;
        for (std::size_t i = h & maske;; i = (i + 1) & maske) {
            const std::uint32_t e = tafel_[i];
            if (e == 0) break;
            if (std::memcmp(texte_.data() + static_cast<std::size_t>(e - 1) * kPunktbreite, text.data(),
                            kPunktbreite) == 0)
                return e - 1;
        }
        const auto n = static_cast<Punktnummer>(anzahl_);
        texte_.insert(texte_.end(), text.begin(), text.begin() + kPunktbreite);
        ++anzahl_;
        if (2 * anzahl_ > tafel_.size()) wachse();
        maske = tafel_.size() - 1;
        std::size_t i = h & maske;
        while (tafel_[i] != 0) i = (i + 1) & maske;
        tafel_[i] = n + 1;
        return n;
    }
    std::string_view text(Punktnummer n) const
    {
        return {texte_.data() + static_cast<std::size_t>(n) * kPunktbreite, kPunktbreite};
    }

private:
    void wachse()
    {
        std::vector<std::uint32_t> neu(tafel_.size() * 2, 0);
        const std::size_t maske = neu.size() - 1;
        for (std::uint32_t e : tafel_) {
            if (e == 0) continue;
            std::size_t i = Punkthash(text(e - 1)) & maske;
            while (neu[i] != 0) i = (i + 1) & maske;
            neu[i] = e;
        }
        tafel_.swap(neu);
    }

    std::vector<char> texte_;
    std::vector<std::uint32_t> tafel_;
    std::size_t anzahl_ = 0;
};

// The set of segment keys seen so far, open addressing as above; the key of
// all ones never occurs (point numbers stay below 2^32 - 1).
class Segmentmenge {
public:
    explicit Segmentmenge(std::size_t erwartet)
    {
        std::size_t g = 1024;
        while (g < 2 * erwartet) g *= 2;
        tafel_.assign(g, kFrei);
    }
    // True when the key was not in the set (it is now).
    bool einfuegen(std::uint64_t k)
    {
        const std::size_t maske = tafel_.size() - 1;
        for (std::size_t i = Mische(k) & maske;; i = (i + 1) & maske) {
            if (tafel_[i] == k) return false;
            if (tafel_[i] == kFrei) {
                tafel_[i] = k;
                return true;
            }
        }
    }

private:
    static constexpr std::uint64_t kFrei = ~std::uint64_t{0};
    std::vector<std::uint64_t> tafel_;
};

enum class Eintragsart : std::uint8_t { Kopf, Segment, Verworfen };

struct Eintrag {
    Eintragsart art = Eintragsart::Segment;
    std::uint32_t kopf = 0;   // Kopf: index into the header texts
    Punktnummer von = 0;      // Segment: from-point
    Punktnummer nach = 0;     // Segment: to-point
};

enum class Gruppenart { offene_Linie, geschlossene_Flaeche };
enum class Ringzustand { keiner, begonnen, offen };

// The line as the optimiser sees it: exactly 62 characters.
std::string Auf_Zeilenbreite(const std::string& zeile)
{
    std::string t = zeile.substr(0, std::min(zeile.size(), kZeilenbreite));
    t.resize(kZeilenbreite, ' ');
    return t;
}

// The point text of a point line: columns 3 to 32, filled with blanks.
std::array<char, kPunktbreite> Punkttext(const std::string& zeile)
{
    std::array<char, kPunktbreite> p;
    p.fill(' ');
    if (zeile.size() > kPunktanfang)
        std::memcpy(p.data(), zeile.data() + kPunktanfang, std::min(zeile.size() - kPunktanfang, kPunktbreite));
    return p;
}

std::string_view Ohne_Blanks_rechts(std::string_view t)
{
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

std::string_view Ohne_Blanks(std::string_view t)
{
    t = Ohne_Blanks_rechts(t);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

// The unordered pair of end points: a segment and its reverse share the key.
std::uint64_t Segmentschluessel(Punktnummer a, Punktnummer b)
{
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

Text Optimierte_Grenzdatei(std::string_view Grenzdatei_Pfad)
{
    return Text(Grenzdatei_Pfad) + "_neu";
}

namespace {

Optimierungsergebnis Optimiere(std::string_view Eingabepfad, std::string_view Ausgabepfad,
                               const std::function<void()>& Ereignisse, const Schreibstoerung& stoerung)
{
    Optimierungsergebnis ergebnis;
    auto melde_fortschritt = [&](std::size_t schritt) {
        if (Ereignisse && schritt % kEreignisschritt == kEreignisschritt - 1) Ereignisse();
    };

    Punktverzeichnis punkte;
    // The blank point is number 0: the last point before any chain.
    const Punktnummer blank = punkte.nummer(std::string(kPunktbreite, ' '));
    std::vector<std::string> kopfzeilen;
    std::vector<Eintrag> eintraege;

    // ---- Phase 1: reading into the entry list
    {
        Zeilenleser leser(Eingabepfad);
        if (!leser.offen()) {
            ergebnis.status = Optimierungsergebnis::Status::Eingabe_nicht_lesbar;
            return ergebnis;
        }
        Punktnummer L = blank;  // last point
        Punktnummer F = blank;  // first point of the current ring
        Gruppenart gruppe = Gruppenart::offene_Linie;
        Ringzustand ring = Ringzustand::keiner;

        auto segment = [&](Punktnummer von, Punktnummer nach) {
            eintraege.push_back(Eintrag{Eintragsart::Segment, 0, von, nach});
            ++ergebnis.Segmente;
        };
        auto schliesse_ring = [&] {
            if (ring == Ringzustand::offen && L != F) {
                segment(L, F);
                ++ergebnis.Schliessende_Segmente;
            }
        };

        std::string zeile;
        std::size_t nr = 0;
        while (leser.naechste(zeile)) {
            melde_fortschritt(nr++);
            if (zeile.empty()) continue;
            const char art = zeile.front();
            if (art != '1' && art != '0' && art != '2' && art != '#' && art != '@') continue;
            auto punkt = [&] {
                const auto p = Punkttext(zeile);
                return punkte.nummer(std::string_view(p.data(), p.size()));
            };
            if (art == '1') {
                const Punktnummer P = punkt();
                segment(L, P);
                if (ring == Ringzustand::begonnen) {
                    ring = Ringzustand::offen;
                    F = L;
                }
                L = P;
                continue;
            }
            schliesse_ring();
            switch (art) {
            case '0':
                L = punkt();
                ring = gruppe == Gruppenart::geschlossene_Flaeche ? Ringzustand::begonnen : Ringzustand::keiner;
                break;
            case '2':
                L = punkt();
                ring = Ringzustand::keiner;
                break;
            default:  // '#' or '@'
                eintraege.push_back(Eintrag{Eintragsart::Kopf, static_cast<std::uint32_t>(kopfzeilen.size()), 0, 0});
                kopfzeilen.push_back(Auf_Zeilenbreite(zeile));
                ++ergebnis.Kopfzeilen;
                gruppe = art == '#' ? Gruppenart::geschlossene_Flaeche : Gruppenart::offene_Linie;
                ring = Ringzustand::keiner;
                break;
            }
        }
        if (leser.fehler()) {
            ergebnis.status = Optimierungsergebnis::Status::Eingabe_nicht_lesbar;
            return ergebnis;
        }
        schliesse_ring();
    }

    // ---- Phase 2: the first occurrence of every segment stays, every later
    // copy in either direction is dropped and opens its group's header.
    {
        // Every segment is at most once in the set, so it never fills beyond half.
        Segmentmenge gesehen(ergebnis.Segmente);
        std::vector<bool> geoeffnet(kopfzeilen.size(), false);
        bool hat_kopf = false;
        std::uint32_t kopf = 0;
        for (std::size_t i = 0; i < eintraege.size(); ++i) {
            melde_fortschritt(i);
            Eintrag& e = eintraege[i];
            if (e.art == Eintragsart::Kopf) {
                hat_kopf = true;
                kopf = e.kopf;
                continue;
            }
            if (gesehen.einfuegen(Segmentschluessel(e.von, e.nach))) continue;
            e.art = Eintragsart::Verworfen;
            ++ergebnis.Verworfene_Segmente;
            if (hat_kopf && !geoeffnet[kopf]) {
                geoeffnet[kopf] = true;
                kopfzeilen[kopf].replace(0, 2, "@ ");
                ++ergebnis.Geoeffnete_Gruppen;
            }
        }
    }

    // ---- Phase 3: writing the copy
    Textdateischreiber schreiber(Ausgabepfad, stoerung);
    if (!schreiber.offen()) {
        ergebnis.status = Optimierungsergebnis::Status::Ausgabe_nicht_schreibbar;
        return ergebnis;
    }
    std::string zeile;
    auto schreibe_punktzeile = [&](char art, Punktnummer p) {
        zeile.assign(1, art);
        zeile += ' ';
        zeile += punkte.text(p);
        schreiber.zeile(Ohne_Blanks_rechts(zeile));
        ++ergebnis.Ausgabezeilen;
    };
    // The last point written; nothing right after a header, so that the first
    // segment of every group starts with a "2" line even when its from-point is
    // the blank point: a reader continues a "1" line after a header from the
    // last point before it, which would join that segment to the wrong point.
    std::optional<Punktnummer> W = blank;
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        melde_fortschritt(i);
        const Eintrag& e = eintraege[i];
        switch (e.art) {
        case Eintragsart::Kopf:
            schreiber.zeile(Ohne_Blanks(kopfzeilen[e.kopf]));
            ++ergebnis.Ausgabezeilen;
            W.reset();
            break;
        case Eintragsart::Segment:
            if (e.von != W) schreibe_punktzeile('2', e.von);
            schreibe_punktzeile('1', e.nach);
            W = e.nach;
            break;
        case Eintragsart::Verworfen:
            break;
        }
    }
    const bool geschrieben = schreiber.abschliessen();
    if (!geschrieben) ergebnis.status = Optimierungsergebnis::Status::Ausgabe_nicht_schreibbar;
    ergebnis.Ausgabe_Hinweise =
        geschrieben ? Schreibvorbehalte(schreiber.ergebnis()) : Schreibfehlergrund(schreiber.ergebnis());
    return ergebnis;
}

}  // namespace

Optimierungsergebnis Optimiere_Verwaltungsgrenzdatei(std::string_view Eingabepfad, std::string_view Ausgabepfad,
                                                     const std::function<void()>& Ereignisse,
                                                     const Schreibstoerung& stoerung)
{
    try {
        return Optimiere(Eingabepfad, Ausgabepfad, Ereignisse, stoerung);
    } catch (const std::bad_alloc&) {
        // The partly written copy went with its writer; the old file is untouched.
        Optimierungsergebnis r;
        r.status = Optimierungsergebnis::Status::zu_gross;
        return r;
    }
}

}  // namespace kalmor
