#include "kalmor/schreiben.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kalmor/core.h"
#include "kalmor/graphikformat.h"
#include "kalmor/aufbewahrung.h"
#include "kalmor/frischer_name.h"
#include "kalmor/graphikkopien.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/hilfen.h"
#include "kalmor/netzteile_lesen.h"
#include "kalmor/pruefsumme.h"
#include "kalmor/schreibmeldungen.h"

namespace kalmor {

namespace {

constexpr std::string_view kZeilenende = "\r\n";
const Text kMeldungstitel = "Graphikdatei";

void Schreibe_Zeile(std::string& aus, std::string_view zeile) {
    aus += zeile;
    aus += kZeilenende;
}

// Calls f(zeile) for every line of the content in file order, and
// beschaedigt(zeile) in its place for a damaged line, which no writer reads.
template <class B, class F>
void Fuer_jede_Zeile_ausser_Schaden(std::string_view eingabe, B&& beschaedigt, F&& f) {
    Schadenspruefung pruefung;
    Fuer_jede_Zeile(eingabe, [&](std::string_view zeile) {
        if (pruefung.Ist_beschaedigt(zeile)) {
            beschaedigt(zeile);
        } else {
            f(zeile);
        }
    });
}
// What the sweeps do with a damaged line: pass it over when they only read,
// copy it as it stands when they write.
constexpr auto kUebergehen = [](std::string_view) {};

// CR, LF and NUL inside a text would break its line or its fields when read
// again; they become blanks.
Text Ohne_Steuerzeichen(std::string_view text) {
    Text t(text);
    for (char& c : t) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    return t;
}

// A text that stands as one unquoted field of its own.
bool Feldtauglich(std::string_view t) {
    constexpr std::string_view kTrenner(" \"\0\r\n", 5);
    return !t.empty() && t.find_first_of(kTrenner) == std::string_view::npos;
}

// --------------------------------------------------------- number columns

// How the reader turns a field into the model's value: the number itself, or
// its reciprocal (scale denominators into scale factors), by the readers' rule;
// a denominator the reader does not take gives 0, which no model factor is.
enum class Lesart { Wert, Kehrwert };

double Gelesen(std::string_view text, Lesart art) {
    const double v = Zahlwert(text);
    if (art == Lesart::Wert) return v;
    return Kehrwert_des_Massstabs(v).value_or(0.0);
}

// The text of a number column: by the pattern, unless the pattern would give
// a value other than the model holds; then the value's text from the file
// (`original` finds it), and for coordinates, which join records exactly, the
// shortest text that reads back to the value.
template <class Original>
Text Zahltext(double modell, Lesart art, std::string_view muster, Original&& original, bool exakt_noetig) {
    const double wert = art == Lesart::Wert ? modell : Kehrwert_des_Massstabs(modell).value_or(0.0);
    Text text = Formatiere_Zahl(wert, muster, "");
    if (!std::isfinite(modell) || Gelesen(text, art) == modell) return text;
    if (const auto aus_datei = original(modell)) return Text(*aus_datei);
    if (exakt_noetig) {
        // to_chars writes "." whatever locale the GUI has set.
        for (int stellen = 15; stellen <= 17; ++stellen) {
            char puffer[48];
            const auto ende =
                std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::general, stellen).ptr;
            const std::string_view text_exakt(puffer, static_cast<std::size_t>(ende - puffer));
            if (Gelesen(text_exakt, art) == modell) return Text(text_exakt);
        }
    }
    return text;
}

// Appends a column: the text right-aligned in the width of its pattern, and
// one blank before it when it would otherwise touch the field before.
void Haenge_Spalte_an(Text& zeile, std::string_view text, std::string_view muster) {
    Text spalte;
    if (text.size() < muster.size()) spalte.assign(muster.size() - text.size(), ' ');
    spalte += text;
    if (!spalte.empty() && spalte.front() != ' ' && !zeile.empty() && zeile.back() != ' ') zeile += ' ';
    zeile += spalte;
}

void Haenge_Ganzzahl_an(Text& zeile, std::int32_t wert, std::string_view muster) {
    Haenge_Spalte_an(zeile, Formatiere_Zahl(wert, muster, ""), muster);
}

// The shortest text that reads back as the value; to_chars writes "."
// whatever locale the GUI has set.
Text Kuerzester_Text(double wert) {
    char puffer[32];
    return Text(puffer, std::to_chars(puffer, puffer + sizeof puffer, wert).ptr);
}

// Texts of numbers the file gave, by the value they read as (for the block
// lines of one part, where many rows are looked up). A text stands for its
// value in any field of the block, a coordinate's too, so only a number as a
// whole keeps its text: a field that reads as a number but cannot stand as a
// field again (a stray quote after the digits), or of which the number is only
// the start (an offset "-2.5x"), gives the shortest text of its value instead,
// so the value survives wherever it is written.
class Zahltexte {
public:
    void merke(std::string_view text) {
        if (Feldtauglich(text) && Ist_Zahl_als_Ganzes(text)) {
            texte_.try_emplace(Zahlwert(text), text);
            return;
        }
        const double wert = Zahlwert(text);
        if (text.empty() || !std::isfinite(wert) || texte_.contains(wert)) return;
        const Text& eigen = eigene_.emplace_back(Kuerzester_Text(wert));
        if (Zahlwert(eigen) == wert) texte_.emplace(wert, eigen);
    }
    std::optional<std::string_view> operator()(double wert) const {
        const auto it = texte_.find(wert);
        if (it == texte_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::unordered_map<double, std::string_view> texte_;
    std::deque<Text> eigene_;  // stable addresses for the views above
};

// The text of field n of one of the lines that reads as `modell` (for the few
// scale lines of a file).
auto Suche_in_Zeilen(std::span<const std::string_view> zeilen, std::size_t n, Lesart art) {
    return [zeilen, n, art](double modell) -> std::optional<Text> {
        for (const std::string_view zeile : zeilen) {
            const Graphikzeile z(zeile);
            const std::string_view feld = z.feld(n);
            // A stray quote after the digits ends the number for the reader;
            // the digits before it stand as a field of the same value.
            const std::string_view text = Feldtauglich(feld) ? feld : feld.substr(0, feld.find('"'));
            if (Feldtauglich(text) && Beginnt_mit_Zahl(text) && Gelesen(text, art) == modell) return Text(text);
            // A quoted field with blanks, which the number skips: the shortest
            // text of the value it reads as.
            if (Beginnt_mit_Zahl(feld) && Gelesen(feld, art) == modell) {
                Text eigen = Kuerzester_Text(Zahlwert(feld));
                if (Gelesen(eigen, art) == modell) return eigen;
            }
        }
        return std::nullopt;
    };
}

// ------------------------------------------------------------ block lines

// A text that reads back as itself written bare: one field without blanks
// that does not begin with a double quote (one later in it is part of it).
bool Steht_bar(std::string_view t) {
    return Feldtauglich(t.substr(0, 1)) && t.find(' ') == std::string_view::npos;
}

// A label in its field: double quotes keep a label with blanks together. A
// label cannot hold a double quote inside quotes, so one with a quote is
// written bare when it needs no quotes (it reads back the same), and
// otherwise its quotes become apostrophes rather than break the line.
Text Bezeichnung_als_Feld(std::string_view bezeichnung) {
    if (bezeichnung.find('"') == std::string_view::npos) return '"' + Text(bezeichnung) + '"';
    if (Steht_bar(bezeichnung)) return Text(bezeichnung);
    Text kopie(bezeichnung);
    for (char& c : kopie) {
        if (c == '"') c = '\'';
    }
    return '"' + kopie + '"';
}

// A district name in its field. "L 4512" and "C 4512" are written as they
// are (the reader joins a field L or C and the next one); any other name that
// would not read back bare is quoted, so that the name reads back whole.
Text Name_als_Feld(std::string_view name) {
    const Text n = Text(Trimme(Ohne_Steuerzeichen(name)));
    if (n.size() >= 3 && (n[0] == 'L' || n[0] == 'C') && n[1] == ' ' && Steht_bar(n.substr(2))) return n;
    if (Steht_bar(n)) return n;
    Text kopie = n;
    for (char& c : kopie) {
        if (c == '"') c = '\'';
    }
    return '"' + kopie + '"';
}

constexpr std::string_view kKoordinate = "########0.000";
constexpr std::string_view kOffset = "#######0.0";

std::optional<Text> Punktsignaturzeile(const Punkt& p, const Zahltexte& originale) {
    if (p.Punkt_Kennung != 1 && p.Punkt_Kennung != -1) return std::nullopt;
    Text z = Text(geschrieben::Punktsignatur) + ' ';
    Haenge_Spalte_an(z, Zahltext(p.Punkt_R, Lesart::Wert, kKoordinate, originale, true), kKoordinate);
    Haenge_Spalte_an(z, Zahltext(p.Punkt_H, Lesart::Wert, kKoordinate, originale, true), kKoordinate);
    Haenge_Ganzzahl_an(z, p.Punkt_Signatur1, "#0");
    Haenge_Ganzzahl_an(z, p.Punkt_Signatur2, "#0");
    z += p.Punkt_Kennung == 1 ? " 1 " : " 0 ";
    const Text bezeichnung = Ohne_Steuerzeichen(p.Punkt_Bezeichnung);
    // Offsets of an empty label stand behind an empty quoted field, so that
    // they read back.
    if (!bezeichnung.empty() || p.Punkt_Offset_Rechts != 0 || p.Punkt_Offset_Hoch != 0) {
        z += Bezeichnung_als_Feld(bezeichnung);
        Haenge_Spalte_an(z, Zahltext(p.Punkt_Offset_Rechts, Lesart::Wert, kOffset, originale, false), kOffset);
        Haenge_Spalte_an(z, Zahltext(p.Punkt_Offset_Hoch, Lesart::Wert, kOffset, originale, false), kOffset);
    }
    return z;
}

Text NumbezOffsetzeile(const Numbezoffset& n, const Zahltexte& originale) {
    Text z = Text(geschrieben::NumbezOffset) + ' ' + Name_als_Feld(n.Numbezoffset_Name);
    Haenge_Spalte_an(z, Zahltext(n.Numbezoffset_R, Lesart::Wert, kKoordinate, originale, false), kKoordinate);
    Haenge_Spalte_an(z, Zahltext(n.Numbezoffset_H, Lesart::Wert, kKoordinate, originale, false), kKoordinate);
    return z;
}

// The name of a part as a NETZTEIL line gives it.
Text Teilname(const Feldzeile& z) {
    const auto rest = z.Resttext();
    return rest ? Text(*rest) : Text{};
}

// Positions in the block list of the part write-back.
constexpr std::size_t kBlock_Titel2 = 0;
constexpr std::size_t kBlock_Titel3 = 1;
constexpr std::size_t kBlock_Titel4 = 2;
constexpr std::size_t kBlock_Objekte = 3;
constexpr std::size_t kBlock_Punktsignatur = 4;
constexpr std::size_t kBlock_Numbezoffset = 5;

// Positions in the list of the close-time writer.
constexpr std::size_t kDatei_Netzteil = 0;
constexpr std::size_t kDatei_Verfahrenlegende = 1;
constexpr std::size_t kDatei_Titel1 = 2;
constexpr std::size_t kDatei_Grundriss = 3;
constexpr std::size_t kDatei_Vektoren = 4;

constexpr std::array kTitel_2_bis_4{schluessel::TITEL2, schluessel::TITEL3, schluessel::TITEL4};

Plotblock Plotblock_aus(const Netzteil& t) {
    Plotblock b;
    b.Grundrissfaktor = t.Netzteil_Grundrissfaktor;
    b.Ausrichtung = t.Netzteil_Ausrichtung;
    b.Heftrand = t.Netzteil_Heftrand;
    b.Legendenposition = t.Netzteil_Legendenposition;
    b.Blatt_Auto = t.Netzteil_Blatt_Auto;
    b.Blaetter_Rechts = t.Netzteil_Blaetter_Rechts;
    b.Blaetter_Hoch = t.Netzteil_Blaetter_Hoch;
    b.Plotternull_R = t.Netzteil_Plotternull_R;
    b.Plotternull_H = t.Netzteil_Plotternull_H;
    return b;
}

void Speichere_Plotblock(const Plotblock& b, Netzteil& t) {
    t.Netzteil_Grundrissfaktor = b.Grundrissfaktor;
    t.Netzteil_Ausrichtung = b.Ausrichtung;
    t.Netzteil_Heftrand = b.Heftrand;
    t.Netzteil_Legendenposition = b.Legendenposition;
    t.Netzteil_Blatt_Auto = b.Blatt_Auto;
    t.Netzteil_Blaetter_Rechts = b.Blaetter_Rechts;
    t.Netzteil_Blaetter_Hoch = b.Blaetter_Hoch;
    t.Netzteil_Plotternull_R = b.Plotternull_R;
    t.Netzteil_Plotternull_H = b.Plotternull_H;
}

}  // namespace

// --------------------------------------------------------------- contents

std::optional<Text> Schreibe_MassstabGrundriss(const Plotblock& block, std::span<const std::string_view> originale) {
    if (block.Grundrissfaktor == kNicht_gesetzt) return std::nullopt;
    // A scale beyond any grid comes from a drawing extent blown up (a label
    // dragged far off its point): no setting to keep, the next open computes
    // it afresh.
    const auto im_raster = [](double v) { return std::isfinite(v) && std::fabs(v) <= kGroesster_Wert; };
    const auto M = Kehrwert_des_Massstabs(block.Grundrissfaktor);
    if (!M || !im_raster(*M)) return std::nullopt;
    Text z = Text(geschrieben::MassstabGrundriss) + ' ';
    z += Zahltext(block.Grundrissfaktor, Lesart::Kehrwert, "###########0",
                  Suche_in_Zeilen(originale, 2, Lesart::Kehrwert), false);
    if (block.Ausrichtung == 1 || block.Ausrichtung == 2) {
        constexpr std::string_view kUrsprung = "##########0.000";
        // A plotter origin beyond any grid (earlier builds wrote one after a
        // far-off label) is placed at the drawing only when its part's content
        // loads; until then it keeps its text from the file, or the shortest
        // one, so that the orientation and sheets beside it stay and the next
        // load places it again.
        const auto ursprung = [&](double wert, std::size_t feld) {
            const auto original = Suche_in_Zeilen(originale, feld, Lesart::Wert);
            if (im_raster(wert)) return Zahltext(wert, Lesart::Wert, kUrsprung, original, false);
            const double fern = std::isfinite(wert) ? wert : std::copysign(std::numeric_limits<double>::max(), wert);
            return original(fern).value_or(Kuerzester_Text(fern));
        };
        Haenge_Spalte_an(z, ursprung(block.Plotternull_R, 3), kUrsprung);
        Haenge_Spalte_an(z, ursprung(block.Plotternull_H, 4), kUrsprung);
        // Binding margin 0 (kein Heftrand) is written as 0, as the reader takes it.
        Haenge_Ganzzahl_an(z, Plotcode(block.Ausrichtung, block.Heftrand, block.Legendenposition), "#####0");
        if (!block.Blatt_Auto) {
            z += " 1";
            Haenge_Ganzzahl_an(z, block.Blaetter_Rechts, "#####0");
            Haenge_Ganzzahl_an(z, block.Blaetter_Hoch, "#####0");
        }
    }
    return z;
}

Text Schreibe_MassstabVektoren(const Je_Ergebnisart<double>& Vektormassstab,
                               std::span<const std::string_view> originale) {
    constexpr std::string_view kMuster = "#####0.#";
    Text z(geschrieben::MassstabVektoren);
    for (int k = 1; k <= 6; ++k) {
        const auto feld = static_cast<std::size_t>(k) + 1;  // the scale of Ergebnisart k is field k + 1
        const auto original = Suche_in_Zeilen(originale, feld, Lesart::Kehrwert);
        Haenge_Spalte_an(z, Zahltext(Vektormassstab[k], Lesart::Kehrwert, kMuster, original, false), kMuster);
    }
    return z;
}

namespace {

// Whether a line of the current part is one of the records the block writes
// anew: only what the point reader took from it. Any other line stays, also
// one whose keyword abbreviates a block keyword but that the point reader
// takes nothing from (an orientation direction "O ..." is OBJEKTE for it).
bool Schreibt_der_Block_neu(const Feldzeile& z, const std::set<std::pair<double, double>>& geschrieben) {
    const auto k = Erstes_Schluesselwort(z.Schluessel(), reihenfolge::Netzteildaten_Block);
    if (!k) return false;
    switch (*k) {
    case kBlock_Titel2:
    case kBlock_Titel3:
    case kBlock_Titel4:
        return z.Resttext().has_value();
    case kBlock_Objekte:
        return z.hat(14);
    case kBlock_Punktsignatur: {
        if (!z.hat(6) || !Koordinaten_lesbar(z, 2, 3)) return false;
        // A flag other than 0 or 1 gives its point no signature, so the block
        // would not write it again: such a line stays, unless the block
        // writes a point at that position anyway.
        const std::int32_t flag = z.ganzzahl(6);
        return flag == 0 || flag == 1 || geschrieben.contains({z.zahl(2), z.zahl(3)});
    }
    case kBlock_Numbezoffset:
        return z.hat(z.feld(2) == "L" || z.feld(2) == "C" ? 5 : 4);
    default:
        return false;
    }
}

}  // namespace

std::string Inhalt_Netzteildaten(const Core& core, std::string_view eingabe) {
    const std::string_view marke = eingabe.substr(0, Laenge_Utf8_Marke(eingabe));
    eingabe.remove_prefix(marke.size());
    const std::size_t aktuell = core.netz.Aktuelles_Netzteil;
    const bool gibt_teil = aktuell >= 1 && aktuell <= core.netz.Anzahl_Netzteile();
    const Text name = gibt_teil ? core.netz.netzteile[aktuell].Netzteil_Name : Text{};
    const bool ohne_teile = aktuell == 0;

    // First sweep: the texts of the numbers in the part's block lines, so that
    // a value the pattern would change keeps the text the file gave it.
    Zahltexte originale;
    Feldzeile z;
    {
        bool innen = ohne_teile;
        Fuer_jede_Zeile_ausser_Schaden(eingabe, kUebergehen, [&](std::string_view zeile) {
            z.zerlege(zeile);
            if (z.Anzahl_Felder() == 0) return;
            if (Passt_Schluessel(z.Schluessel(), schluessel::NETZTEIL)) {
                innen = gibt_teil && Teilname(z) == name;
                return;
            }
            if (!innen) return;
            const auto k = Erstes_Schluesselwort(z.Schluessel(), reihenfolge::Netzteildaten_Block);
            if (k == kBlock_Punktsignatur) {
                for (std::size_t n : {2, 3, 8, 9}) originale.merke(z.feld(n));
            } else if (k == kBlock_Numbezoffset) {
                for (std::size_t n : {3, 4, 5}) originale.merke(z.feld(n));
            }
        });
    }

    // The positions the block writes a point at.
    std::set<std::pair<double, double>> geschrieben;
    for (const Punkt& p : core.teil.punkte) {
        if (p.Punkt_Kennung != 0) geschrieben.emplace(p.Punkt_R, p.Punkt_H);
    }

    std::string aus;
    aus.reserve(eingabe.size() + 128 * (core.teil.Anzahl_Punkte() + core.teil.numbezoffsets.Anzahl() + 8));
    const auto block = [&] {
        for (int k = 2; k <= 4; ++k) {
            if (const auto t = Zeile_Titel(k, Ohne_Steuerzeichen(core.titelzeilen[k].getTitelText()))) {
                Schreibe_Zeile(aus, *t);
            }
        }
        Schreibe_Zeile(aus, Zeile_Objekte(core.teil.objektauswahl));
        for (const Punkt& p : core.teil.punkte) {
            if (const auto t = Punktsignaturzeile(p, originale)) Schreibe_Zeile(aus, *t);
        }
        for (const Numbezoffset& n : core.teil.numbezoffsets) Schreibe_Zeile(aus, NumbezOffsetzeile(n, originale));
    };

    aus += marke;
    bool innen = false;
    if (ohne_teile) {
        block();
        innen = true;
    }
    const auto kopieren = [&aus](std::string_view zeile) { Schreibe_Zeile(aus, zeile); };
    Fuer_jede_Zeile_ausser_Schaden(eingabe, kopieren, [&](std::string_view zeile) {
        z.zerlege(zeile);
        if (z.Anzahl_Felder() == 0) return;  // lines without a keyword are left out
        if (Passt_Schluessel(z.Schluessel(), schluessel::NETZTEIL)) {
            Schreibe_Zeile(aus, zeile);
            innen = gibt_teil && Teilname(z) == name;
            if (innen) block();
            return;
        }
        if (innen && Schreibt_der_Block_neu(z, geschrieben)) return;
        Schreibe_Zeile(aus, zeile);
    });
    return aus;
}

std::string Inhalt_Datei(const Core& core, std::string_view eingabe) {
    const Netzteilmodell& netz = core.netz;
    Feldzeile z;
    const std::string_view marke = eingabe.substr(0, Laenge_Utf8_Marke(eingabe));
    eingabe.remove_prefix(marke.size());

    // The scale lines the model was read from, per section (0 = before the
    // first NETZTEIL line), for the texts of their numbers.
    std::vector<std::vector<std::string_view>> grundriss(1);
    std::vector<std::string_view> vektoren;
    Fuer_jede_Zeile_ausser_Schaden(eingabe, kUebergehen, [&](std::string_view zeile) {
        z.zerlege(zeile);
        if (z.Anzahl_Felder() == 0) return;
        const auto k = Erstes_Schluesselwort(z.Schluessel(), reihenfolge::Datei_und_Schliesse);
        if (k == kDatei_Netzteil) {
            grundriss.emplace_back();
        } else if (k == kDatei_Grundriss) {
            grundriss.back().push_back(zeile);
        } else if (k == kDatei_Vektoren && z.hat(7)) {
            vektoren.push_back(zeile);
        }
    });

    std::string aus;
    aus.reserve(eingabe.size() + 256 + 96 * netz.Anzahl_Netzteile());
    aus += marke;
    Schreibe_Zeile(aus, Zeile_VerfahrenLegende(Ohne_Steuerzeichen(core.titelzeilen[1].getTitelText())));
    Schreibe_Zeile(aus, Schreibe_MassstabVektoren(core.einstellungen.Vektormassstab, vektoren));
    if (netz.Aktuelles_Netzteil == 0) {
        if (const auto g = Schreibe_MassstabGrundriss(netz.plotblock, grundriss.front())) Schreibe_Zeile(aus, *g);
    }

    std::size_t teil = 0;
    const auto kopieren = [&aus](std::string_view zeile) { Schreibe_Zeile(aus, zeile); };
    Fuer_jede_Zeile_ausser_Schaden(eingabe, kopieren, [&](std::string_view zeile) {
        z.zerlege(zeile);
        if (z.Anzahl_Felder() == 0) return;
        const auto k = Erstes_Schluesselwort(z.Schluessel(), reihenfolge::Datei_und_Schliesse);
        if (k == kDatei_Netzteil) {
            Schreibe_Zeile(aus, zeile);
            ++teil;
            if (teil <= netz.Anzahl_Netzteile()) {
                if (const auto g = Schreibe_MassstabGrundriss(Plotblock_aus(netz.netzteile[teil]), grundriss[teil])) {
                    Schreibe_Zeile(aus, *g);
                }
            }
            return;
        }
        if (k == kDatei_Verfahrenlegende || k == kDatei_Vektoren) return;
        // A section the table does not know (the file grew since it was
        // opened) keeps its own scale line.
        if (k == kDatei_Grundriss && (teil == 0 || teil <= netz.Anzahl_Netzteile())) return;
        // T, TI, .. TITEL are title line 2 for the point reader: only a line
        // that can be nothing but TITEL1 is dropped.
        if (k == kDatei_Titel1 && !Erstes_Schluesselwort(z.Schluessel(), kTitel_2_bis_4)) return;
        Schreibe_Zeile(aus, zeile);
    });
    return aus;
}

Pruefsumme Netzteilstand(const Core& core) {
    // The values themselves, not their text: nothing is formatted, so a load
    // of a large part costs a pass over its rows. Each field is followed by
    // its length where it has one, so that no two states give the same bytes.
    Pruefsummenrechner summe;
    std::string bytes;
    const auto zahl = [&bytes](const auto wert) {
        bytes.append(reinterpret_cast<const char*>(&wert), sizeof wert);
    };
    const auto text = [&](std::string_view t) {
        bytes += t;
        zahl(t.size());
    };
    zahl(core.netz.Aktuelles_Netzteil);
    for (int k = 2; k <= 4; ++k) text(core.titelzeilen[k].getTitelText());
    text(Zeile_Objekte(core.teil.objektauswahl));
    constexpr std::size_t kPortion = 1 << 16;
    for (const Punkt& p : core.teil.punkte) {
        zahl(p.Punkt_R);
        zahl(p.Punkt_H);
        zahl(p.Punkt_Kennung);
        zahl(p.Punkt_Signatur1);
        zahl(p.Punkt_Signatur2);
        zahl(p.Punkt_Offset_Rechts);
        zahl(p.Punkt_Offset_Hoch);
        text(p.Punkt_Bezeichnung);
        if (bytes.size() >= kPortion) {
            summe.Nimm(bytes);
            bytes.clear();
        }
    }
    zahl(core.teil.punkte.Anzahl());
    for (const Numbezoffset& n : core.teil.numbezoffsets) {
        text(n.Numbezoffset_Name);
        zahl(n.Numbezoffset_R);
        zahl(n.Numbezoffset_H);
    }
    zahl(core.teil.numbezoffsets.Anzahl());
    summe.Nimm(bytes);
    return summe.Summe();
}

void Merke_Netzteilstand(Core& core) {
    core.programm.Netzteilstand_gespeichert = Netzteilstand(core);
    core.programm.Netzteildaten_ungesichert = false;
}

// --------------------------------------------------------------- writers

namespace {

// The hourglass of the drawing area while a writer runs.
class Sanduhr {
public:
    explicit Sanduhr(UiHooks& ui) : ui_(ui) { ui_.setBusy(true); }
    ~Sanduhr() { ui_.setBusy(false); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

private:
    UiHooks& ui_;
};

// A part write-back that failed: where the part holds a change the copy in
// use does not (or what it holds is not known), the change is in no file and
// the part stays, told at every attempt, since each refuses the user's
// switch. A part as the copy in use holds it loses nothing: told once per
// open file, as a read-only folder would otherwise bring the same message at
// every part switch.
void Melde_Netzteildatenfehler(Core& core, const Text& grund) {
    Programmzustand& pz = core.programm;
    pz.Netzteildaten_ungesichert = pz.Netzteilstand_gespeichert != Netzteilstand(core);
    if (pz.Netzteildaten_ungesichert) {
        core.dienste.ui.showMessage(kMeldungstitel,
                                    grund + "\nDie \xC4nderungen an diesem Netzteil stehen in keiner Datei; das Netzteil"
                                            " wird deshalb nicht gewechselt, und sie bleiben im Programm erhalten.");
        return;
    }
    if (pz.Netzteildaten_Fehler_gemeldet) return;
    pz.Netzteildaten_Fehler_gemeldet = true;
    core.dienste.ui.showMessage(kMeldungstitel,
                                grund + "\nDie Darstellungsdaten dieses Netzteils k\xF6nnen nicht gespeichert werden;"
                                        " die zuletzt gespeicherten bleiben erhalten.");
}

// Why a save or a step failed, as far as the outcome or its errno tells:
// write protection, a full disk, a name too long for the file system; with a
// blank before it.
Text Schreibschutzhinweis(const Schreibergebnis& e) {
    const Text grund = Schreibfehlergrund(e);
    return grund.empty() ? grund : " " + grund;
}

// Copies that lie beside the file before this open wrote one were left by an
// earlier run whose close failed or that was killed; they may hold the only
// display data of that run. The first write-back moves them out of the way
// of its own copies under names that tell every later run what they hold,
// and tells the user what it did. A copy that cannot be moved stays where it
// is: this open's copies then take names of their own, and nothing is lost.
void Sichere_alte_Kopien(Core& core) {
    if (const std::optional<Aufbewahrung> a = Bewahre_alte_Kopien(core.programm)) {
        core.dienste.ui.showMessage(kMeldungstitel, Aufbewahrungsmeldung(*a));
    }
}

const Text kNicht_lesbar = " kann nicht gelesen werden.";
const Text kVon_aussen_geaendert = " wurde nach dem letzten Speichern von au\xDF" "en ersetzt und wird nicht gelesen.";

// After "Die Datei <copy in use>": why it was not read, as Lies_Kopie_in_Gebrauch found.
Text Nicht_gelesen(bool ersetzt, int fehler) {
    if (ersetzt) return kVon_aussen_geaendert;
    const Text grund = Lesefehlergrund(fehler);
    return kNicht_lesbar + (grund.empty() ? grund : " " + grund);
}

// A read of the copy in use that failed for a reason that may pass (no
// descriptor free, an I/O error, no memory, no right to read), not because
// the file is gone or another stands at its name: the close tries again later.
bool Lesen_kann_gelingen(bool ersetzt, int fehler) { return !ersetzt && fehler != ENOENT; }

// What the check before the write-back of the file itself found.
enum class Rueckschreiben { Unveraendert, Ueberschreiben, Nicht_schreiben };

// The file at the path must still be the file the open read; one replaced,
// emptied, changed by another program or removed since is not written without
// the user's word. Control-file mode has no one to ask: nothing is written
// there then, and the message names the file and the copy that keeps the
// session's display data (`in_kopie`: the copy in use holds them).
Rueckschreiben Pruefe_vor_dem_Rueckschreiben(Core& core, const Text& quelle, bool in_kopie,
                                             std::optional<Dateikennung>& erwartet) {
    const Programmzustand& pz = core.programm;
    const Offene_Graphikdatei& offen = pz.Oeffnung;
    const std::optional<Dateikennung> jetzt = Kennung_von(Pfad_nativ(pz.Graphikdatei_Pfad));
    // Content the open did not read from a file has nothing to compare with.
    if (!offen.Graphikdatei_Kennung() || jetzt == offen.Graphikdatei_Kennung()) {
        erwartet = offen.Graphikdatei_Kennung();
        return Rueckschreiben::Unveraendert;
    }
    // A chmod, a new hard link (backup tools) or an extended attribute
    // (indexers, sync clients) moves only the change time: the bytes decide.
    if (jetzt) {
        if (auto gleich = Mit_denselben_Bytes(Pfad_nativ(pz.Graphikdatei_Pfad), *offen.Graphikdatei_Kennung(),
                                              offen.Graphikdatei_Pruefsumme())) {
            // The save still checks at the rename that this is the file there.
            erwartet = std::move(gleich);
            return Rueckschreiben::Unveraendert;
        }
    }
    const Text geaendert = "Die Datei " + pz.Graphikdatei_Pfad + " wurde seit dem \xD6" "ffnen ge\xE4ndert" +
                           (jetzt ? Text{} : Text(" oder entfernt")) + ".";
    // Without a copy that holds them (its write failed) the session's data
    // are only in memory: say so, never name the file itself as their copy.
    const Text verbleib = in_kopie ? "Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + quelle + " erhalten."
                                   : Text("Die Darstellungsdaten dieser Sitzung stehen in keiner Kopie und gehen dann "
                                          "verloren.");
    // A name put there since the open that leads on through a link names
    // another file, which this open never read: the user's word to
    // overwrite "the file" would write that one. Told, never asked.
    const auto ist_link = [](const Dateikennung& k) { return k.name_geraet != k.geraet || k.name_inode != k.inode; };
    const Dateikennung& geoeffnet = *offen.Graphikdatei_Kennung();
    if (jetzt && ist_link(*jetzt) &&
        (jetzt->name_geraet != geoeffnet.name_geraet || jetzt->name_inode != geoeffnet.name_inode)) {
        core.dienste.ui.showMessage(kMeldungstitel, geaendert + " Der Name verweist jetzt auf eine andere Datei."
                                                                "\nSie wird nicht \xFC" "berschrieben. " + verbleib);
        return Rueckschreiben::Nicht_schreiben;
    }
    // A file that is there and changed holds what another program saved
    // since the open, most likely the one that had it open then: Ja drops it.
    Text anderswo;
    Text bei_ja;
    if (jetzt) {
        const Text programm = offen.Anderswo_geoeffnet() ? "das andere Programm" : "ein anderes Programm";
        if (offen.Anderswo_geoeffnet()) anderswo = " Sie war beim \xD6" "ffnen schon in einem anderen Programm ge\xF6" "ffnet.";
        bei_ja = "Bei Ja gehen die \xC4" "nderungen verloren, die " + programm +
                 " seit dem \xD6" "ffnen dort gespeichert hat, und die Darstellungsdaten dieser Sitzung" +
                 (in_kopie ? " aus der Kopie " + quelle : Text{}) + " treten an ihre Stelle. ";
    }
    if (pz.Kommandozeile.empty() &&
        core.dienste.ui.askYesNo(kMeldungstitel, geaendert + anderswo +
                                                     "\nSoll sie mit den Darstellungsdaten dieser Sitzung "
                                                     "\xFC" "berschrieben werden?\n" + bei_ja +
                                                     "Bei Nein bleibt sie, wie sie ist. " + verbleib)) {
        erwartet = jetzt;
        return Rueckschreiben::Ueberschreiben;
    }
    if (!pz.Kommandozeile.empty()) {
        core.dienste.ui.showMessage(kMeldungstitel, geaendert + "\nSie wird nicht \xFC" "berschrieben. " + verbleib);
    }
    return Rueckschreiben::Nicht_schreiben;
}

}  // namespace

bool Schreibe_Netzteildaten(Core& core) { return Schreibe_Netzteildaten_mit(core, {}); }
bool Schreibe_Datei_und_Schliesse(Core& core) { return Schreibe_Datei_und_Schliesse_mit(core, {}); }

bool Schreibe_Netzteildaten_mit(Core& core, const Schreibstoerung& stoerung) {
    Programmzustand& pz = core.programm;
    if (pz.Datei_offen != 1) return true;
    Sanduhr sanduhr(core.dienste.ui);

    const Text quelle = Aktueller_Dateiname(core);
    bool ersetzt = false;
    int fehler = 0;
    const auto eingabe = Lies_Kopie_in_Gebrauch(core.programm, core.graphikpuffer, stoerung, ersetzt, fehler);
    if (!eingabe || Ist_Unicodetext(*eingabe)) {
        Melde_Netzteildatenfehler(core, "Die Datei " + quelle + Nicht_gelesen(ersetzt, fehler));
        return false;
    }
    Sichere_alte_Kopien(core);
    const std::string inhalt = Inhalt_Netzteildaten(core, *eingabe);
    const Schreibergebnis ergebnis = pz.Oeffnung.Schreibe_Kopie(pz.Graphikdatei_Pfad, inhalt, stoerung);
    if (!ergebnis.gut()) {
        // The copy in use stays, and so do the bytes the readers hold of it.
        Melde_Netzteildatenfehler(core, "Die Datei " + Naechster_Dateiname(core) + " kann nicht geschrieben werden." +
                                            Schreibschutzhinweis(ergebnis));
        return false;
    }
    // The copy in use holds the part as it is now.
    pz.Netzteilstand_gespeichert = Netzteilstand(core);
    pz.Netzteildaten_ungesichert = false;
    // A file the write displaced and kept under a name of its own is named.
    if (const Text satz = Aufbewahrungssatz(ergebnis); !satz.empty()) {
        core.dienste.ui.showMessage(kMeldungstitel,
                                    "Die Datei " + Aktueller_Dateiname(core) + " wurde gespeichert. " + satz);
    }
    core.graphikpuffer.Vergiss();
    return true;
}

namespace {

// Where the close cannot write the file (or another program's save replaced
// it right after) and no copy holds the session (its part write-back failed),
// the session's display data are in memory alone: they go into a backup of
// the program's own beside the file, which no other entry there is replaced
// by, as private as the file, as the file would hold them. A fresh name is
// tried afresh where one is taken, as the temporary names are. Content that
// is byte for byte what the open read (the checksum of its bytes, the notion
// by which the close's save leaves a file alone) changed nothing: there is
// nothing to keep, and no backup is written.
struct Sitzungssicherung {
    enum class Stand { Gesichert, Nichts_zu_sichern, Gescheitert };
    Stand stand = Stand::Gescheitert;
    // The sentence for the box, after one that says what became of the file;
    // where it failed, without what follows from that.
    Text satz;
    bool gescheitert() const noexcept { return stand == Stand::Gescheitert; }
};

Sitzungssicherung Sichere_Sitzung(Core& core, std::string_view eingabe, const Schreibstoerung& stoerung) {
    const std::string inhalt = Inhalt_Datei(core, Inhalt_Netzteildaten(core, eingabe));
    const Offene_Graphikdatei& offen = core.programm.Oeffnung;
    if (const auto& gelesen = offen.Graphikdatei_Kennung();
        gelesen && static_cast<std::uint64_t>(gelesen->groesse) == inhalt.size() &&
        Pruefsumme_von(inhalt) == offen.Graphikdatei_Pruefsumme()) {
        return {Sitzungssicherung::Stand::Nichts_zu_sichern,
                "Diese Sitzung hat nichts an ihr ge\xE4ndert, es geht also nichts verloren."};
    }
    Schreibvorgaben vorgaben;
    vorgaben.eigener_name = true;
    vorgaben.nur_neu = true;
    vorgaben.inhalt_von = Schreibvorgaben::Quelle{core.programm.Oeffnung.Rechte()};
    Text sicherung;
    Schreibergebnis e;
    Mit_frischem_Namen([&] { return sicherung = Sitzungsname(core.programm.Graphikdatei_Pfad); }, [&](const Text& name) {
        e = Schreibe_Datei_sicher(Pfad_nativ(name), inhalt, stoerung, vorgaben);
        // Taken meanwhile, by an entry of the program's or another's: the next name.
        return e.ausgang == Schreibausgang::Geaendert || e.ausgang == Schreibausgang::Fremd ? Namensversuch::Vergeben
                                                                                          : Namensversuch::Fertig;
    });
    if (e.gut()) {
        if (e.kennung) core.programm.Aufbewahrt.Merke(sicherung, e.kennung->geraet, e.kennung->inode);
        const Text satz = Aufbewahrungssatz(e);
        return {Sitzungssicherung::Stand::Gesichert, "Die Darstellungsdaten dieser Sitzung wurden als " + sicherung +
                                                         " gesichert." + (satz.empty() ? satz : " " + satz)};
    }
    return {Sitzungssicherung::Stand::Gescheitert, "Die Darstellungsdaten dieser Sitzung k\xF6nnen auch nicht als " +
                                                       sicherung + " gesichert werden." + Schreibschutzhinweis(e)};
}

const Text kBleibt_offen =
    "\nDie Datei bleibt ge\xF6" "ffnet, damit die Darstellungsdaten dieser Sitzung nicht verloren gehen.";

}  // namespace

bool Schreibe_Datei_und_Schliesse_mit(Core& core, const Schreibstoerung& stoerung) {
    Programmzustand& pz = core.programm;
    pz.Netzteildaten_Fehler_gemeldet = false;  // the next file is told afresh
    if (pz.Datei_offen != 1) return true;
    Sanduhr sanduhr(core.dienste.ui);

    Netzteilmodell& netz = core.netz;
    if (netz.Aktuelles_Netzteil >= 1 && netz.Aktuelles_Netzteil <= netz.Anzahl_Netzteile()) {
        Speichere_Plotblock(netz.plotblock, netz.netzteile[netz.Aktuelles_Netzteil]);
    }

    const Text quelle = Aktueller_Dateiname(core);
    const Text& datei = pz.Graphikdatei_Pfad;
    // The copy in use holds the session's display data, unless the last part
    // write-back could not put the current part's change there.
    const bool ungesichert = pz.Netzteildaten_ungesichert;
    const bool in_kopie = pz.Oeffnung.Kopie_in_Gebrauch() != 0 && !ungesichert;
    bool gut = false;
    bool offen_lassen = false;
    std::optional<Dateikennung> erwartet;
    bool ersetzt = false;
    int fehler = 0;
    if (const auto eingabe = Lies_Kopie_in_Gebrauch(core.programm, core.graphikpuffer, stoerung, ersetzt, fehler);
        !eingabe || Ist_Unicodetext(*eingabe)) {
        // Without the copy's bytes nothing of the session can be written.
        // A read that may succeed later leaves a copy that holds the session
        // as it is, and the file open where none holds it.
        const bool kann_gelingen = !eingabe && Lesen_kann_gelingen(ersetzt, fehler);
        offen_lassen = kann_gelingen && !in_kopie;
        const Text verbleib = !kann_gelingen ? Text{}
                              : in_kopie     ? " Die Darstellungsdaten dieser Sitzung bleiben in der Kopie " + quelle +
                                               " erhalten."
                                             : kBleibt_offen;
        core.dienste.ui.showMessage(kMeldungstitel, "Die Datei " + quelle + Nicht_gelesen(ersetzt, fehler) +
                                                        "\nDie Datei " + datei + " bleibt unver\xE4ndert." + verbleib);
    } else if (const Rueckschreiben r = Pruefe_vor_dem_Rueckschreiben(core, quelle, in_kopie, erwartet);
               r == Rueckschreiben::Nicht_schreiben) {
        // Told (or asked) already; the copy in use keeps the session's data.
    } else {
        // A part change that no copy holds goes into the file with the rest.
        const std::string inhalt =
            ungesichert ? Inhalt_Datei(core, Inhalt_Netzteildaten(core, *eingabe)) : Inhalt_Datei(core, *eingabe);
        Schreibvorgaben vorgaben;
        vorgaben.erwartet = erwartet;
        vorgaben.nur_neu = pz.Oeffnung.Graphikdatei_Kennung() && !erwartet;  // removed, and the user said to write it anew
        vorgaben.gleiche_auslassen = true;
        // The file as the open read it (not one the user chose to overwrite):
        // its bytes are known, and a change of them during the save is caught.
        if (erwartet && r == Rueckschreiben::Unveraendert) {
            vorgaben.erwartete_pruefsumme = pz.Oeffnung.Graphikdatei_Pruefsumme();
        }
        if (const Schreibergebnis e = Schreibe_Datei_sicher(Pfad_nativ(datei), inhalt, stoerung, vorgaben);
            !e.gut()) {
            Text verbleib;
            if (in_kopie) {
                verbleib = "Die Darstellungsdaten bleiben in der Kopie " + quelle + " erhalten.";
            } else {
                const Sitzungssicherung s = Sichere_Sitzung(core, *eingabe, stoerung);
                offen_lassen = s.gescheitert();
                verbleib = "Sie bleibt unver\xE4ndert. " + s.satz + (offen_lassen ? kBleibt_offen : Text{});
            }
            const Text grund = e.ausgang == Schreibausgang::Geaendert ? Text(" Sie wurde eben von au\xDF" "en ge\xE4ndert.") + Schreibschutzhinweis(e)
                                           : Schreibschutzhinweis(e);
            core.dienste.ui.showMessage(kMeldungstitel, "Die Datei " + datei + " kann nicht geschrieben werden." +
                                                            grund + "\n" + verbleib);
        } else {
            gut = true;
            // Written, but what the save could not keep (or whether it is on
            // the disk yet) is told with it, once. Where another program's
            // save replaced it right after, or another program removed it,
            // the session's data are in the copy alone (or, without one, go
            // into a backup of their own).
            if (const Text vorbehalte = Schreibvorbehalte(e); !vorbehalte.empty()) {
                Text kopie;
                if (e.gleich_weg()) {
                    if (in_kopie) {
                        kopie = "\nDie Darstellungsdaten dieser Sitzung bleiben in der Kopie " + quelle + " erhalten.";
                    } else {
                        const Sitzungssicherung s = Sichere_Sitzung(core, *eingabe, stoerung);
                        kopie = "\n" + s.satz + (s.gescheitert() ? Text(" Sie gehen verloren.") : Text{});
                    }
                } else if (e.nicht_auf_dem_Datentraeger && in_kopie) {
                    kopie = "\nDie Darstellungsdaten bleiben zus\xE4tzlich in der Kopie " + quelle + " erhalten.";
                }
                core.dienste.ui.showMessage(kMeldungstitel,
                                            "Die Datei " + datei + " wurde gespeichert. " + vorbehalte + kopie);
            }
            // The copies are of no more use only now that the file is in
            // place, and kept while it may not be on the disk yet or was
            // replaced by another program's save right after.
            const bool unsicher = e.nicht_auf_dem_Datentraeger || e.gleich_weg();
            if (const auto a = Raeume_nach_dem_Schliessen(
                    pz, unsicher, unsicher ? std::nullopt : std::optional<std::string_view>(inhalt), stoerung)) {
                core.dienste.ui.showMessage(kMeldungstitel, Aufbewahrungsmeldung(*a));
            }
        }
    }
    // The session's data could be kept nowhere: the file stays open with
    // them, as it was, so that the user can close again.
    if (offen_lassen) return false;
    // Not written: the copies keep the session's data for the next open's
    // keeper, which takes them only once no program holds them.
    if (!gut) pz.Oeffnung.Schliesse(pz.Aufbewahrt, true);
    core.graphikpuffer.Vergiss();
    core.dienste.ui.fileClosed();
    pz.Datei_offen = 0;
    pz.Netzteildaten_ungesichert = false;
    pz.Netzteilstand_gespeichert.reset();
    return gut;
}

}  // namespace kalmor
