// The copy of the Graphikdatei in use, held in memory with the sections of
// its network parts, and the line and field scanning that every reader of
// that file shares.
//
// Every reading pass reads the whole copy in use. Holding its bytes once and
// knowing where each part's section lies turns the passes of one content
// load into scans of memory instead of reads of the file. The copy is read
// again whenever its path, size, modification time or inode differ from what
// the buffer holds: right after an open the copy in use is the user's file
// itself, which the adjustment program may rewrite at any time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kalmor/graphikformat.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/leseindex.h"
#include "kalmor/sicheres_schreiben.h"
#include "kalmor/seitenspeicher.h"
#include "kalmor/text.h"

namespace kalmor {

// ------------------------------------------------------------ keyword bits
// Every keyword of the file as one bit, so that a line's keyword is matched
// once, when the file is read, against all keywords at once: bit i is set
// when the line's keyword abbreviates kAlle_Schluessel[i]. Each reader then
// takes the first keyword of its own order whose bit is set.
inline constexpr std::array<std::string_view, 27> kAlle_Schluessel{
    schluessel::NETZTEIL,          schluessel::VERFAHRENLEGENDE,      schluessel::TITEL1,
    schluessel::TITEL2,            schluessel::TITEL3,                schluessel::TITEL4,
    schluessel::MASSSTABGRUNDRISS, schluessel::MASSSTABVEKTOREN,      schluessel::OBJEKTE,
    schluessel::PUNKTSIGNATUR,     schluessel::NUMBEZOFFSET,          schluessel::DISTANZ,
    schluessel::GPS_STRECKE,       schluessel::RICHTUNG,              schluessel::GPS_RICHTUNG,
    schluessel::ORIENTIERUNGSRICHTUNG, schluessel::ZENITWINKEL,       schluessel::HOEHENUNTERSCHIED,
    schluessel::GPS_HOEHENUNTERSCHIED, schluessel::GPS_RAUMVEKTOR,    schluessel::LAGEAENDERUNG,
    schluessel::LAGERESTKLAFFUNGEN, schluessel::LAGEFEHLERELLIPSE,    schluessel::HOEHENAENDERUNG,
    schluessel::HOEHENRESTKLAFFUNGEN, schluessel::HOEHENFEHLER,       schluessel::NAECHSTEEPOCHE};

constexpr std::uint32_t Schluesselbit(std::string_view K) {
    for (std::size_t i = 0; i < kAlle_Schluessel.size(); ++i) {
        if (kAlle_Schluessel[i] == K) return std::uint32_t{1} << i;
    }
    return 0;
}
// The bits of a reader's keywords, in its order.
template <std::size_t N>
constexpr std::array<std::uint32_t, N> Schluesselbits(const std::array<std::string_view, N>& liste) {
    std::array<std::uint32_t, N> bits{};
    for (std::size_t i = 0; i < N; ++i) bits[i] = Schluesselbit(liste[i]);
    return bits;
}
template <std::size_t N>
constexpr std::uint32_t Schluesselauswahl(const std::array<std::uint32_t, N>& bits) {
    std::uint32_t alle = 0;
    for (const std::uint32_t b : bits) alle |= b;
    return alle;
}
// The position of the first keyword of a reader's order that the line's
// keyword bits hold; nothing when none.
template <std::size_t N>
std::optional<std::size_t> Erstes_Schluesselbit(std::uint32_t maske, const std::array<std::uint32_t, N>& bits) {
    for (std::size_t i = 0; i < N; ++i) {
        if (maske & bits[i]) return i;
    }
    return std::nullopt;
}
// The bits of every keyword that the (upper-case) token abbreviates.
std::uint32_t Schluesselmaske(std::string_view token) noexcept;

// The mark of a damaged line (see Schadenspruefung below): its keyword bits
// stay, without NETZTEIL so that it starts no section, and the readers skip
// it unless they ask for it.
inline constexpr std::uint32_t kBeschaedigt = std::uint32_t{1} << 31;
static_assert(kAlle_Schluessel.size() < 31, "the keyword bits must leave the damage bit free");

// ----------------------------------------------------------------- the copy

// A line whose keyword abbreviates at least one keyword of the file.
struct Zeilenmarke {
    std::uint64_t anfang = 0;  // first byte of the line
    std::uint32_t laenge = 0;  // without the line end
    std::uint32_t maske = 0;   // keyword bits, and kBeschaedigt for a damaged line
};
using Zeilenmarken = std::vector<Zeilenmarke, Seitenallokator<Zeilenmarke>>;

// The lines after one NETZTEIL line up to the next: bytes [anfang, ende),
// marks [erste_marke, marken_ende).
struct Netzteilabschnitt {
    Text name;               // the rest of the NETZTEIL line, trimmed
    std::size_t anfang = 0;  // first byte of the line after the NETZTEIL line
    std::size_t ende = 0;    // start of the next NETZTEIL line, or the end of the file
    std::size_t erste_marke = 0;
    std::size_t marken_ende = 0;
    // The index of the next section of the same name; past the end when none.
    std::size_t naechster_gleichnamig = SIZE_MAX;
};

class Graphikpuffer {
public:
    // Makes the file at the path (1252) the buffer's content. Reads it only
    // when the buffer holds another path, size or modification time. A file
    // that cannot be read leaves the buffer empty and gives false. With
    // `erwartet`, only that file: the buffer holding it is kept whatever
    // stands at the name now, and another file there is not taken (false).
    bool Lade(std::string_view pfad, const std::optional<Dateikennung>& erwartet = std::nullopt);
    // Makes the bytes the content for the path without any file: Lade of
    // that path then gives them, touching no disk, until Vergiss or another
    // content. For callers that hold a whole file in memory (the fuzz
    // targets drive every reading pass and the write-back this way).
    void Halte_Inhalt(std::string_view pfad, std::string_view bytes);
    // Forgets the content (the next Lade reads the file again).
    void Vergiss();
    // True when the last Lade or Halte_Inhalt met text saved as UTF-16 or
    // UTF-32 (Ist_Unicodetext): the buffer then holds nothing and Lade gives false.
    bool fremde_kodierung() const noexcept { return fremde_kodierung_; }
    // The errno of the last Lade that could not read the file (EMFILE: no
    // descriptor free, EIO, ENOENT ...); 0 after one that read it, and where
    // the file there is not the one expected.
    int fehler() const noexcept { return fehler_; }
    // What the bytes held were read from (the file as the read found it
    // open); nothing for content not read from a file.
    const std::optional<Dateikennung>& kennung() const noexcept { return kennung_; }
    // The bytes as the file held them (with a byte-order mark), while the
    // content was read from a file (kennung()).
    std::string_view datei_bytes() const noexcept {
        if (!kennung_) return {};
        return std::string_view(daten_.get(), static_cast<std::size_t>(inhalt_.data() + inhalt_.size() - daten_.get()));
    }

    std::string_view inhalt() const noexcept { return inhalt_; }
    // End of the lines before the first NETZTEIL line (the whole file when
    // it has none), in bytes and in marks.
    std::size_t vorspann_ende() const noexcept { return vorspann_ende_; }
    std::size_t vorspann_marken() const noexcept { return vorspann_marken_; }
    // The sections in file order; one per NETZTEIL line.
    const std::vector<Netzteilabschnitt>& abschnitte() const noexcept { return abschnitte_; }
    // Calls f(abschnitt) for the sections whose name equals the name exactly,
    // in file order. Found by the name, not by a walk over all sections: a
    // job over every part of a file of many parts stays linear.
    template <class F>
    void Fuer_Abschnitte_namens(std::string_view name, F&& f) const {
        const auto it = erster_namens_.find(name);
        if (it == erster_namens_.end()) return;
        for (std::size_t k = it->second; k < abschnitte_.size(); k = abschnitte_[k].naechster_gleichnamig) {
            f(abschnitte_[k]);
        }
    }
    // The lines with a keyword, and the damaged lines, in file order. Lines
    // whose keyword matches nothing (and lines without one) are skipped by
    // every reader and have no mark. A UTF-8 byte-order mark at the start is
    // no part of the content.
    const Zeilenmarken& marken() const noexcept { return marken_; }
    std::string_view zeile(const Zeilenmarke& m) const noexcept { return inhalt_.substr(m.anfang, m.laenge); }

    // Calls f(zeile, maske) for the marks [von, bis) whose keyword bits meet
    // the selection; damaged lines only when the selection holds kBeschaedigt.
    template <class F>
    void Fuer_Marken(std::size_t von, std::size_t bis, std::uint32_t auswahl, F&& f) const {
        for (std::size_t i = von; i < bis && i < marken_.size(); ++i) {
            const Zeilenmarke& m = marken_[i];
            if ((m.maske & auswahl) && (!(m.maske & kBeschaedigt) || (auswahl & kBeschaedigt))) f(zeile(m), m.maske);
        }
    }

    // The readers' lookups while a part's content is read; emptied after it.
    Leseindizes indizes;

private:
    // Takes the bytes as the content (false for foreign text, which is not taken).
    bool Nimm_Inhalt(std::string_view bytes);
    void Indexiere();

    Text pfad_;
    bool geladen_ = false;
    bool im_speicher_ = false;  // held by Halte_Inhalt, not read from the file
    bool fremde_kodierung_ = false;
    int fehler_ = 0;
    std::optional<Dateikennung> kennung_;
    Seitenblock daten_;
    std::string_view inhalt_;
    std::size_t vorspann_ende_ = 0;
    std::size_t vorspann_marken_ = 0;
    std::vector<Netzteilabschnitt> abschnitte_;
    // Per section name the index of its first section (the rest are chained).
    struct Namenshash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<Text, std::size_t, Namenshash, std::equal_to<>> erster_namens_;
    Zeilenmarken marken_;
};

// Calls f(zeile) for every line of the bytes, without its line end. CR LF, LF
// and a lone CR end a line; a last line without a line end counts.
template <class F>
void Fuer_jede_Zeile(std::string_view bytes, F&& f) {
    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        const char* anfang = bytes.data() + pos;
        const void* lf = std::memchr(anfang, '\n', n - pos);
        std::size_t ende = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) : n;
        std::size_t weiter = lf ? ende + 1 : n;
        // A CR before the LF ends the line too; one earlier in the line is a
        // line end of its own.
        if (const void* cr = std::memchr(anfang, '\r', ende - pos)) {
            const auto p = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
            if (!(lf && p + 1 == ende)) weiter = p + 1;
            ende = p;
        }
        f(bytes.substr(pos, ende - pos));
        pos = weiter;
    }
}

// A line of the Graphikdatei cut into fields by the rule of Suche_Feld, for
// readers that cut many lines: one object is reused from line to line, so
// cutting a line allocates nothing once the object has seen a long line.
class Feldzeile {
public:
    // Cuts the line (which must outlive the use of the fields) into all its
    // fields and takes field 1 in upper case as the keyword.
    void zerlege(std::string_view zeile);
    // Cuts only field 1, for a reader that first asks for the keyword; the
    // other fields follow with zerlege_rest().
    void zerlege_schluessel(std::string_view zeile);
    void zerlege_rest();

    std::string_view zeile() const noexcept { return zeile_; }
    std::size_t Anzahl_Felder() const noexcept { return felder_.size(); }
    bool hat(std::size_t n) const noexcept { return n >= 1 && n <= felder_.size(); }
    // Field n (from 1) without its quotes; "" when the line has no field n.
    std::string_view feld(std::size_t n) const noexcept {
        if (!hat(n)) return {};
        const Feldspanne& s = felder_[n - 1];
        return zeile_.substr(s.start, s.laenge);
    }
    // Field n by Zahlwert (a missing field reads 0). Negative zero reads as
    // 0: the two are one value to every comparison of the program, and the
    // writers write a zero without a sign, so the model holds after a save
    // what it held before, bit for bit.
    double zahl(std::size_t n) const { return Feldzahl(feld(n)) + 0.0; }
    // Field n as an integer field: rounded, halves to even.
    std::int32_t ganzzahl(std::size_t n) const { return Runde_Ganzzahl(zahl(n)); }
    // Field 1 in upper case; "" when the line has no field.
    const Text& Schluessel() const noexcept { return schluessel_; }
    // What follows the keyword field and the one character after it,
    // trimmed; nothing when no character follows that one.
    std::optional<std::string_view> Resttext() const noexcept;

    // Zahlwert with a quick path for the plain decimals that make up almost
    // every field ([sign] digits [. or ,] digits); same value as Zahlwert.
    static double Feldzahl(std::string_view text);

private:
    std::string_view zeile_;
    std::vector<Feldspanne> felder_;
    Text schluessel_;
};

// The Anschlusspunkt flag of a result record: a missing field gives 0, a
// field of up to one character its number rounded, a longer field 1.
std::int32_t Anschlusspunktkennung(const Feldzeile& z, std::size_t n);

// ------------------------------------------------------- damaged records
// A record that no reader can take as it stands would be read as 0 or as a
// number far off the earth and drawn thousands of kilometres away, or carried
// into the lines the write-back derives from it. Such a record enters no
// table, and both writers keep its line as it stands:
// - a line holding a NUL byte (what a crash or a bad copy leaves);
// - a record whose coordinates (R and H of a point, a district label or a
//   result, or both ends of an observation) are not numbers as a whole: a
//   coordinate that Zahlwert reads only in part (0x10 as 0) would be drawn
//   thousands of kilometres off and written back as that part;
// - a record with a coordinate or value beyond any grid (kGroesster_Wert,
//   which a number too large for a double exceeds as well);
// - a record with a test value (EV, NV, EP) or a plotter origin that is no
//   number as a whole or too large for a double; a finite one of any size is
//   read (a gross error gives a huge test value, an earlier build wrote an
//   origin far off);
// - a PUNKTSIGNATUR line with no coordinates or only one.

// Far beyond any easting, northing, plot origin or result value of a real
// network (metres, centimetres, scale denominators alike).
inline constexpr double kGroesster_Wert = 1e9;

// True when the text begins with a number: after blanks, an optional sign,
// then a digit, or a decimal point or comma followed by a digit.
bool Beginnt_mit_Zahl(std::string_view feld) noexcept;
// True when Zahlwert reads the whole text as one decimal number: blanks
// anywhere, an optional sign, digits with at most one point (the first comma
// counts as one), an optional exponent with its digits. False for a text it
// reads only in part (0x10, 1,5,7, 12E) and for &H and &O numbers.
bool Ist_Zahl_als_Ganzes(std::string_view feld) noexcept;
// True when the field reads as a number whose magnitude exceeds kGroesster_Wert.
bool Jenseits_der_Grenze(std::string_view feld);
// True when the field reads as a number too large for a double.
bool Ueberlaeuft(std::string_view feld);
// True when fields von..bis of the line are all numbers as a whole.
bool Koordinaten_lesbar(const Feldzeile& z, std::size_t von, std::size_t bis) noexcept;
// The keyword bits of a line's field 1 (0 when it has none or matches nothing).
std::uint32_t Zeilenmaske(std::string_view zeile) noexcept;

// Tells the damaged lines of a file, given one after the other in file order:
// the layout of a NÄCHSTEEPOCHE record follows the change record before it.
class Schadenspruefung {
public:
    // The next line, whose keyword bits are known; `mit_nul` when it holds a NUL byte.
    bool Ist_beschaedigt(std::string_view zeile, std::uint32_t maske, bool mit_nul);
    // The next line of the file, as it stands.
    bool Ist_beschaedigt(std::string_view zeile);

private:
    enum class Epochen { keine, Lage, Hoehe };
    bool Ist_beschaedigter_Datensatz(std::string_view zeile, std::uint32_t maske);
    Epochen epochen_ = Epochen::keine;  // the kind of the latest change record
};

// ------------------------------------------------------ foreign encodings
// The length of a UTF-8 byte-order mark at the start of the bytes (3 or 0):
// many editors put one there. It is no part of the first line for any reader,
// and the writers keep it at the start.
std::size_t Laenge_Utf8_Marke(std::string_view bytes) noexcept;
// True for text saved as UTF-16 or UTF-32: a byte-order mark of either, or,
// without one, NUL bytes in the first line that holds more than blanks (every
// line of such text has them). Such a file is no Graphikdatei and is never
// written.
bool Ist_Unicodetext(std::string_view bytes) noexcept;

}  // namespace kalmor
