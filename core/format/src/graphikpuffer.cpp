#include "kalmor/graphikpuffer.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include "kalmor/graphikformat.h"

namespace kalmor {

namespace {

// No reader asks for a field beyond the 16th (OBJEKTE); cutting stops a few
// fields later, so a hostile line of millions of fields costs no memory.
constexpr std::size_t kMax_Felder = 20;
// Longer than the longest keyword (ORIENTIERUNGSRICHTUNG): a keyword field
// longer than this matches nothing, so only this much of it is upper-cased.
constexpr std::size_t kMax_Schluessellaenge = 24;

struct Datei_schliessen {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

// Grossbuchstabe_1252 as a table: the keyword of every line goes through it.
struct Grossbuchstabentafel {
    Grossbuchstabentafel() {
        for (int b = 0; b < 256; ++b) tafel[b] = Grossbuchstabe_1252(static_cast<char>(b));
    }
    char tafel[256];
};

void Setze_Schluessel(Text& schluessel, std::string_view feld1) {
    static const Grossbuchstabentafel gross;
    const auto n = std::min(feld1.size(), kMax_Schluessellaenge);
    schluessel.resize(n);
    for (std::size_t i = 0; i < n; ++i) schluessel[i] = gross.tafel[static_cast<unsigned char>(feld1[i])];
}

// At least the number of lines Fuer_jede_Zeile gives for the bytes: every
// line but the last ends with an LF or a CR.
std::size_t Hoechstzahl_Zeilen(std::string_view bytes) noexcept {
    std::size_t enden = 0;
    for (const char c : bytes) enden += static_cast<std::size_t>(c == '\n') + static_cast<std::size_t>(c == '\r');
    return enden + 1;
}

}  // namespace

// ------------------------------------------------------------- Graphikpuffer

bool Graphikpuffer::Lade(std::string_view pfad, const std::optional<Dateikennung>& erwartet) {
    fehler_ = 0;
    if (im_speicher_ && pfad_ == pfad) return !fremde_kodierung_;
    if (erwartet && geladen_ && pfad_ == pfad && kennung_ == erwartet) return true;
    const auto nativ = Pfad_nativ(pfad);
    // Why a read failed, for the message: the errno of the step, kept past
    // the release of what it held.
    const auto gescheitert = [this](int fehler) {
        Vergiss();
        fehler_ = fehler;
        return false;
    };
    struct stat info {};
    if (pfad.empty()) return gescheitert(ENOENT);
    if (::stat(nativ.c_str(), &info) != 0) return gescheitert(errno);
    if (!S_ISREG(info.st_mode)) return gescheitert(0);
    const auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    // A file replaced by a rename has another inode even when size and time
    // agree; one rewritten in place with its time set back a later change time.
    if (geladen_ && pfad_ == pfad && kennung_ && kennung_->groesse == info.st_size &&
        kennung_->aenderung_ns == ns(info.st_mtim) && kennung_->statusaenderung_ns == ns(info.st_ctim) &&
        kennung_->geraet == info.st_dev && kennung_->inode == info.st_ino) {
        return true;
    }

    Vergiss();
    std::unique_ptr<std::FILE, Datei_schliessen> datei(std::fopen(nativ.c_str(), "rb"));
    if (!datei) return gescheitert(errno);
    // The identity of what is read is taken from the file opened, not from
    // the name looked at before: a file replaced in between is told apart.
    errno = 0;
    auto kennung = Kennung_von(nativ, ::fileno(datei.get()));
    if (!kennung) return gescheitert(errno);
    if (erwartet && kennung != erwartet) return false;
    const auto groesse_offen = static_cast<std::uintmax_t>(kennung->groesse);
    try {
        // Filled by the read, so it is not cleared first.
        daten_ = Seitenblock(static_cast<std::size_t>(groesse_offen) + 1);
        const std::size_t gelesen = std::fread(daten_.get(), 1, static_cast<std::size_t>(groesse_offen), datei.get());
        // A file that shrank meanwhile gives what was there; one that grew is
        // read again next time, because its size no longer matches.
        if (std::ferror(datei.get())) return gescheitert(errno != 0 ? errno : EIO);
        if (!Nimm_Inhalt(std::string_view(daten_.get(), gelesen))) {
            Vergiss();
            fremde_kodierung_ = true;
            return false;
        }
    } catch (const std::bad_alloc&) {
        return gescheitert(ENOMEM);
    }
    pfad_ = Text(pfad);
    kennung_ = kennung;
    geladen_ = true;
    return true;
}

void Graphikpuffer::Halte_Inhalt(std::string_view pfad, std::string_view bytes) {
    Vergiss();
    daten_ = Seitenblock(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), daten_.get());
    fremde_kodierung_ = !Nimm_Inhalt(std::string_view(daten_.get(), bytes.size()));
    pfad_ = Text(pfad);
    geladen_ = true;
    im_speicher_ = true;
}

bool Graphikpuffer::Nimm_Inhalt(std::string_view bytes) {
    if (Ist_Unicodetext(bytes)) {
        inhalt_ = {};
        return false;
    }
    inhalt_ = bytes.substr(Laenge_Utf8_Marke(bytes));
    Indexiere();
    return true;
}

void Graphikpuffer::Vergiss() {
    geladen_ = false;
    kennung_.reset();
    im_speicher_ = false;
    fremde_kodierung_ = false;
    pfad_.clear();
    inhalt_ = {};
    daten_.reset();
    vorspann_ende_ = 0;
    vorspann_marken_ = 0;
    abschnitte_.clear();
    erster_namens_.clear();
    marken_.clear();
    marken_.shrink_to_fit();
}

std::uint32_t Schluesselmaske(std::string_view token) noexcept {
    // The keywords by their first byte, so a token is compared with the few
    // that can match at all.
    struct Nach_Anfang {
        Nach_Anfang() {
            for (std::size_t i = 0; i < kAlle_Schluessel.size(); ++i) {
                liste[static_cast<unsigned char>(kAlle_Schluessel[i].front())].push_back(i);
            }
        }
        std::vector<std::size_t> liste[256];
    };
    static const Nach_Anfang nach_anfang;
    std::uint32_t maske = 0;
    if (token.empty()) return 0;
    for (const std::size_t i : nach_anfang.liste[static_cast<unsigned char>(token.front())]) {
        if (Passt_Schluessel(token, kAlle_Schluessel[i])) maske |= std::uint32_t{1} << i;
    }
    return maske;
}

void Graphikpuffer::Indexiere() {
    abschnitte_.clear();
    erster_namens_.clear();
    marken_.clear();
    vorspann_ende_ = inhalt_.size();
    const std::string_view alles = inhalt_;
    // At most one mark per line: reserved at once, the marks are written
    // where they stay, rather than copied along as the array doubles.
    marken_.reserve(Hoechstzahl_Zeilen(alles));
    constexpr std::uint32_t kNetzteil = Schluesselbit(schluessel::NETZTEIL);
    Schadenspruefung pruefung;
    // The next NUL byte of the content (almost never one), so that lines are
    // not searched for it one by one.
    const char* const ende = alles.data() + alles.size();
    const char* nul = static_cast<const char*>(std::memchr(alles.data(), '\0', alles.size()));
    Fuer_jede_Zeile(alles, [&](std::string_view zeile) {
        if (nul && nul < zeile.data()) {
            nul = static_cast<const char*>(std::memchr(zeile.data(), '\0', static_cast<std::size_t>(ende - zeile.data())));
        }
        const bool mit_nul = nul && nul < zeile.data() + zeile.size();
        const std::uint32_t maske = Zeilenmaske(zeile);
        if (maske == 0 && !mit_nul) return;
        const auto zeilenanfang = static_cast<std::size_t>(zeile.data() - alles.data());
        const auto laenge = static_cast<std::uint32_t>(std::min<std::size_t>(zeile.size(), UINT32_MAX));
        if (pruefung.Ist_beschaedigt(zeile, maske, mit_nul)) {
            marken_.push_back({zeilenanfang, laenge, (maske & ~kNetzteil) | kBeschaedigt});
            return;
        }
        marken_.push_back({zeilenanfang, laenge, maske});
        if (!(maske & kNetzteil)) return;

        // A NETZTEIL line ends the section before it and starts its own.
        const std::size_t zeilenende = zeilenanfang + zeile.size();
        if (abschnitte_.empty()) {
            vorspann_ende_ = zeilenanfang;
            vorspann_marken_ = marken_.size() - 1;
        } else {
            abschnitte_.back().ende = zeilenanfang;
            abschnitte_.back().marken_ende = marken_.size() - 1;
        }
        Netzteilabschnitt a;
        const std::size_t rest = Naechstes_Feld(zeile, 0)->weiter + 1;
        if (rest < zeile.size()) a.name = Text(Trimme(zeile.substr(rest)));
        // The section starts after this line's end, whichever it is.
        std::size_t anfang = zeilenende;
        if (anfang < alles.size() && alles[anfang] == '\r') ++anfang;
        if (anfang < alles.size() && alles[anfang] == '\n' &&
            (anfang == zeilenende || alles[zeilenende] == '\r')) {
            ++anfang;
        }
        a.anfang = a.ende = std::min(anfang, alles.size());
        a.erste_marke = a.marken_ende = marken_.size();
        abschnitte_.push_back(std::move(a));
    });
    if (abschnitte_.empty()) {
        vorspann_marken_ = marken_.size();
    } else {
        abschnitte_.back().ende = alles.size();
        abschnitte_.back().marken_ende = marken_.size();
    }
    // Chains the sections of one name backwards, so each chain runs in file order.
    erster_namens_.reserve(abschnitte_.size());
    for (std::size_t k = abschnitte_.size(); k-- > 0;) {
        const auto [it, neu] = erster_namens_.try_emplace(abschnitte_[k].name, k);
        if (!neu) {
            abschnitte_[k].naechster_gleichnamig = it->second;
            it->second = k;
        }
    }
}

// ----------------------------------------------------------------- Feldzeile

void Feldzeile::zerlege_schluessel(std::string_view zeile) {
    zeile_ = zeile;
    felder_.clear();
    schluessel_.clear();
    if (const auto f = Naechstes_Feld(zeile_, 0)) {
        felder_.push_back(*f);
        Setze_Schluessel(schluessel_, zeile_.substr(f->start, f->laenge));
    }
}

void Feldzeile::zerlege_rest() {
    if (felder_.empty()) return;
    std::size_t pos = felder_.back().weiter;
    while (felder_.size() < kMax_Felder) {
        const auto f = Naechstes_Feld(zeile_, pos);
        if (!f) break;
        felder_.push_back(*f);
        pos = f->weiter;
    }
}

void Feldzeile::zerlege(std::string_view zeile) {
    zerlege_schluessel(zeile);
    zerlege_rest();
}

std::optional<std::string_view> Feldzeile::Resttext() const noexcept {
    if (felder_.empty()) return std::nullopt;
    const std::size_t anfang = felder_.front().weiter + 1;
    if (anfang >= zeile_.size()) return std::nullopt;
    return Trimme(zeile_.substr(anfang));
}

double Feldzeile::Feldzahl(std::string_view t) {
    // The quick path takes only what Zahlwert reads the same way through a
    // correctly rounded conversion; everything else goes to Zahlwert itself.
    constexpr std::size_t kKurz = 40;
    std::size_t i = 0;
    bool negativ = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negativ = t[0] == '-';
        i = 1;
    }
    if (t.size() - i == 0 || t.size() - i > kKurz) return Zahlwert(t);
    char ziffern[kKurz];
    std::size_t k = 0;
    bool trenner = false;
    bool ziffer = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ziffern[k++] = c;
            ziffer = true;
        } else if ((c == '.' || c == ',') && !trenner) {
            ziffern[k++] = '.';
            trenner = true;
        } else {
            return Zahlwert(t);
        }
    }
    if (!ziffer) return Zahlwert(t);
    // Up to 15 digits are exact in a double, as is a power of ten up to
    // 1e22, and one division of exact operands is correctly rounded: the
    // same value as any correct conversion, without one.
    static constexpr double kZehner[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k - (trenner ? 1 : 0) <= 15) {
        std::uint64_t mantisse = 0;
        std::size_t nachkomma = 0;
        bool hinter_punkt = false;
        for (std::size_t j = 0; j < k; ++j) {
            if (ziffern[j] == '.') {
                hinter_punkt = true;
                continue;
            }
            mantisse = mantisse * 10 + static_cast<std::uint64_t>(ziffern[j] - '0');
            if (hinter_punkt) ++nachkomma;
        }
        const double wert = static_cast<double>(mantisse) / kZehner[nachkomma];
        return negativ ? -wert : wert;
    }
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(ziffern, ziffern + k, wert, std::chars_format::fixed);
    if (fehler != std::errc{} || ende != ziffern + k) return Zahlwert(t);
    return negativ ? -wert : wert;
}

std::int32_t Anschlusspunktkennung(const Feldzeile& z, std::size_t n) {
    if (!z.hat(n)) return 0;
    const std::string_view f = z.feld(n);
    if (f.size() >= 2) return 1;
    return Runde_Ganzzahl(Zahlwert(f));
}

bool Beginnt_mit_Zahl(std::string_view t) noexcept {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n')) ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) ++i;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

bool Ist_Zahl_als_Ganzes(std::string_view t) noexcept {
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    // Almost every field is a plain decimal (a sign, digits, one point or
    // comma): one look at each character, without the search for a comma.
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    bool schlicht_ziffern = false;
    while (i < t.size() && ziffer(t[i])) ++i, schlicht_ziffern = true;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        for (++i; i < t.size() && ziffer(t[i]); ++i) schlicht_ziffern = true;
    }
    if (i == t.size() && schlicht_ziffern) return true;

    // Zahlwert's grammar, step by step, without converting: a field may be
    // megabytes long, and this runs on every coordinate of every line.
    const std::size_t komma = t.find(',');  // Zahlwert reads the first comma as the point
    i = 0;
    const auto ueberspringe = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n')) ++i;
    };
    ueberspringe();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool ziffern = false;
    bool punkt = false;
    for (;; ++i) {
        ueberspringe();
        if (i >= t.size()) break;
        if (ziffer(t[i])) {
            ziffern = true;
        } else if ((t[i] == '.' || i == komma) && !punkt) {
            punkt = true;
        } else {
            break;
        }
    }
    if (!ziffern) return false;
    if (i == t.size()) return true;
    // Only an exponent with its digits may follow.
    if (t[i] != 'E' && t[i] != 'e' && t[i] != 'D' && t[i] != 'd') return false;
    ++i;
    ueberspringe();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool exponent = false;
    for (;; ++i) {
        ueberspringe();
        if (i >= t.size() || !ziffer(t[i])) break;
        exponent = true;
    }
    return exponent && i == t.size();
}

bool Ueberlaeuft(std::string_view t) {
    // Without an exponent only a field of over 300 digits can overflow.
    constexpr std::size_t kStellen_ohne_Exponent = 300;
    if (t.size() <= kStellen_ohne_Exponent && t.find_first_of("EeDd") == std::string_view::npos) return false;
    // Zahlwert gives the largest double for a number beyond it.
    return std::fabs(Feldzeile::Feldzahl(t)) >= std::numeric_limits<double>::max();
}

bool Jenseits_der_Grenze(std::string_view t) {
    // A plain decimal of up to nine digits before its separator is within
    // the bound at a glance; anything else (more digits, an exponent, a hex
    // number, blanks that Zahlwert skips) is converted and compared.
    static_assert(kGroesster_Wert == 1e9, "nine digits stay below the bound");
    const auto ziffer = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    const std::size_t anfang = i;
    while (i < t.size() && ziffer(t[i])) ++i;
    const std::size_t stellen = i - anfang;  // leading zeros counted: never too few
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        for (++i; i < t.size() && ziffer(t[i]);) ++i;
    }
    if (i == t.size() && stellen <= 9) return false;
    return std::fabs(Feldzeile::Feldzahl(t)) > kGroesster_Wert;
}

bool Koordinaten_lesbar(const Feldzeile& z, std::size_t von, std::size_t bis) noexcept {
    for (std::size_t n = von; n <= bis; ++n) {
        if (!Ist_Zahl_als_Ganzes(z.feld(n))) return false;
    }
    return true;
}

std::uint32_t Zeilenmaske(std::string_view zeile) noexcept {
    static const Grossbuchstabentafel gross;
    const auto feld1 = Naechstes_Feld(zeile, 0);
    if (!feld1 || feld1->laenge > kMax_Schluessellaenge) return 0;
    std::array<char, kMax_Schluessellaenge> schluessel{};
    for (std::size_t i = 0; i < feld1->laenge; ++i) {
        schluessel[i] = gross.tafel[static_cast<unsigned char>(zeile[feld1->start + i])];
    }
    return Schluesselmaske(std::string_view(schluessel.data(), feld1->laenge));
}

// ---------------------------------------------------------- Schadenspruefung

bool Schadenspruefung::Ist_beschaedigt(std::string_view zeile) {
    const bool mit_nul = zeile.find('\0') != std::string_view::npos;
    return Ist_beschaedigt(zeile, mit_nul ? 0 : Zeilenmaske(zeile), mit_nul);
}

bool Schadenspruefung::Ist_beschaedigt(std::string_view zeile, std::uint32_t maske, bool mit_nul) {
    if (mit_nul) return true;
    if (maske == 0 || (maske & Schluesselbit(schluessel::NETZTEIL))) return false;
    return Ist_beschaedigter_Datensatz(zeile, maske);
}

bool Schadenspruefung::Ist_beschaedigter_Datensatz(std::string_view zeile, std::uint32_t maske) {
    // The keyword as each reader takes it: the first pass, the point reader,
    // an observation of any kind, or a result (the maxima pass's order).
    static constexpr auto erster_durchgang = Schluesselbits(reihenfolge::Erster_Durchgang);
    static constexpr auto punkte = Schluesselbits(reihenfolge::Punkte);
    static constexpr auto ergebnisse = Schluesselbits(reihenfolge::Maxima_Ergebnisse);
    static constexpr std::uint32_t beobachtungen =
        Schluesselauswahl(Schluesselbits(reihenfolge::Lagebeobachtungen_Arten)) |
        Schluesselauswahl(Schluesselbits(reihenfolge::Hoehenbeobachtungen_Arten)) |
        Schluesselbit(schluessel::GPS_RAUMVEKTOR);
    enum : std::size_t { kGrundriss = 2, kVektoren = 3 };          // first pass
    enum : std::size_t { kPunktsignatur = 1, kNumbezoffset = 2 };  // point reader
    enum : std::size_t { kLageaenderung, kLagerest, kEllipse, kHoehenaenderung, kHoehenrest, kHoehenfehler,
                         kNaechsteEpoche };  // results

    // The fields to check, by what they hold. Labels, names and flags are no
    // numbers.
    enum class Art {
        Koordinate,  // there, a number as a whole, within the bound
        Wert,        // where there, within the bound
        Zahl,        // where there, a number as a whole that a double holds:
                     // test values and the plotter origin, of any size
    };
    struct Bereich {
        std::size_t von, bis;
        Art art;
    };
    std::array<Bereich, 10> bereiche{};
    std::size_t n_bereiche = 0;
    const auto pruefe = [&](std::size_t von, std::size_t bis, Art art = Art::Wert) {
        bereiche[n_bereiche++] = {von, bis, art};
    };
    constexpr Art koordinaten = Art::Koordinate;
    constexpr Art testwerte = Art::Zahl;
    bool punktsignatur = false;  // a point line needs its coordinates, at least
    const auto d = Erstes_Schluesselbit(maske, erster_durchgang);
    // A plotter origin far off (earlier builds wrote one after a far-off
    // label) is read: the content load places the division anew.
    if (d == kGrundriss) pruefe(2, 2), pruefe(3, 4, Art::Zahl), pruefe(5, 8);
    if (d == kVektoren) pruefe(2, 7);
    const auto p = Erstes_Schluesselbit(maske, punkte);
    if (p == kPunktsignatur) punktsignatur = true;
    if (maske & beobachtungen) {
        pruefe(2, 5, koordinaten);
        // An orientation direction's sixth field is the distant target's name.
        if (!(maske & Schluesselbit(schluessel::ORIENTIERUNGSRICHTUNG))) {
            pruefe(6, (maske & Schluesselbit(schluessel::GPS_RAUMVEKTOR)) ? 14 : 8, testwerte);
        }
    }
    if (const auto e = Erstes_Schluesselbit(maske, ergebnisse)) {
        switch (*e) {
        case kLageaenderung: pruefe(2, 3, koordinaten), pruefe(4, 5), pruefe(8, 9); break;
        case kLagerest: pruefe(2, 3, koordinaten), pruefe(4, 5), pruefe(7, 10, testwerte); break;
        case kEllipse: pruefe(2, 3, koordinaten), pruefe(4, 6); break;
        case kHoehenaenderung: pruefe(2, 3, koordinaten), pruefe(4, 4), pruefe(7, 8); break;
        case kHoehenrest: pruefe(2, 3, koordinaten), pruefe(4, 4), pruefe(6, 7, testwerte); break;
        case kHoehenfehler: pruefe(2, 3, koordinaten), pruefe(4, 4); break;
        case kNaechsteEpoche:
            // Field 3 is a change after a position change, a label after a height change.
            if (epochen_ == Epochen::Lage) pruefe(2, 3), pruefe(5, 6);
            else if (epochen_ == Epochen::Hoehe) pruefe(2, 2), pruefe(4, 5);
            else pruefe(2, 2);
            break;
        default: break;
        }
        if (*e == kLageaenderung) epochen_ = Epochen::Lage;
        if (*e == kHoehenaenderung) epochen_ = Epochen::Hoehe;
    }
    if (n_bereiche == 0 && !punktsignatur && p != kNumbezoffset) return false;

    // The fields, as far as any check goes.
    constexpr std::size_t kFelder = 14;
    std::size_t bis = punktsignatur ? 9 : (p == kNumbezoffset ? 5 : 0);
    for (std::size_t i = 0; i < n_bereiche; ++i) bis = std::max(bis, bereiche[i].bis);
    std::array<std::string_view, kFelder + 1> feld{};
    std::size_t anzahl = 0;
    for (std::size_t pos = 0; anzahl < bis;) {
        const auto f = Naechstes_Feld(zeile, pos);
        if (!f) break;
        feld[++anzahl] = zeile.substr(f->start, f->laenge);
        pos = f->weiter;
    }
    if (punktsignatur) {
        // Fewer than six fields are no point record, but one without its
        // coordinates is surely a damaged one.
        if (anzahl <= 2) return true;
        if (anzahl >= 6) pruefe(2, 3, koordinaten), pruefe(8, 9);
    }
    if (p == kNumbezoffset && anzahl >= 2) {
        const std::size_t R = (feld[2] == "L" || feld[2] == "C") ? 4 : 3;
        if (anzahl > R) pruefe(R, R + 1, koordinaten);
    }
    for (std::size_t i = 0; i < n_bereiche; ++i) {
        const Bereich& b = bereiche[i];
        for (std::size_t n = b.von; n <= b.bis; ++n) {
            if (n > anzahl) {
                if (b.art == Art::Koordinate) return true;
                break;
            }
            const std::string_view f = feld[n];
            switch (b.art) {
            case Art::Koordinate:
                if (!Ist_Zahl_als_Ganzes(f) || Jenseits_der_Grenze(f)) return true;
                break;
            case Art::Wert:
                if (Jenseits_der_Grenze(f)) return true;
                break;
            case Art::Zahl:
                if (!Ist_Zahl_als_Ganzes(f) || Ueberlaeuft(f)) return true;
                break;
            }
        }
    }
    return false;
}

// ------------------------------------------------------ foreign encodings

std::size_t Laenge_Utf8_Marke(std::string_view bytes) noexcept {
    return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

bool Ist_Unicodetext(std::string_view bytes) noexcept {
    using namespace std::string_view_literals;
    // UTF-16 little and big endian; UTF-32 little endian begins as UTF-16 does.
    for (const std::string_view marke : {"\xFF\xFE"sv, "\xFE\xFF"sv, "\0\0\xFE\xFF"sv}) {
        if (bytes.starts_with(marke)) return true;
    }
    // Lines of blanks alone hold nothing: the writers leave them out. Nor does
    // a UTF-8 mark, which the writers keep at the start of whatever follows.
    bytes.remove_prefix(Laenge_Utf8_Marke(bytes));
    const std::size_t anfang = bytes.find_first_not_of(" \r\n");
    if (anfang == std::string_view::npos) return false;
    const std::size_t ende = bytes.find_first_of("\r\n", anfang);
    return bytes.substr(anfang, ende == std::string_view::npos ? ende : ende - anfang).find('\0') != std::string_view::npos;
}

}  // namespace kalmor
