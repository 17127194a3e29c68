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
#include "kalmor/oeffnung.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/pruefsumme.h"
#include "kalmor/schreibmeldungen.h"
#include "rueckschreibung.h"

namespace kalmor {

namespace {

constexpr std::string_view kZeilenende = "\r\n";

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

namespace {

Plotblock Plotblock_des_Teils(const Netzteil& t) {
    Plotblock b;
    Kopiere_in_Plotblock(t, b);
    return b;
}

}  // namespace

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
                if (const auto g = Schreibe_MassstabGrundriss(Plotblock_des_Teils(netz.netzteile[teil]), grundriss[teil])) {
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
// --------------------------------------------------------- the part's write-back

namespace intern {

Text Schreibschutzhinweis(const Schreibergebnis& e) {
    const Text grund = Schreibfehlergrund(e);
    return grund.empty() ? grund : " " + grund;
}

Text Nicht_gelesen(bool ersetzt, int fehler) {
    if (ersetzt) return " wurde nach dem letzten Speichern von au\xDF" "en ersetzt und wird nicht gelesen.";
    const Text grund = Lesefehlergrund(fehler);
    return " kann nicht gelesen werden." + (grund.empty() ? grund : " " + grund);
}

bool Lesen_kann_gelingen(bool ersetzt, int fehler) { return !ersetzt && fehler != ENOENT; }

}  // namespace intern

namespace {

using namespace intern;

// A part write-back that failed. Where the part holds a change the copy in
// use does not (or what it holds is not known), the change is in no file:
// Netzteildaten_ungesichert is set with why, and the step that would leave
// the part asks (Darf_Netzteil_verlassen). A part as the copy in use holds it
// loses nothing, so nothing is said: a part only looked at in a folder that
// cannot be written is left without a word. A copy in use that another
// program replaced holds nothing of the session: the part counts against its
// state at its first load.
void Merke_Netzteildatenfehler(Core& core, const Text& grund, bool kopie_ersetzt = false) {
    Programmzustand& pz = core.programm;
    pz.Netzteildaten_ungesichert = kopie_ersetzt ? Netzteil_geaendert(core)
                                                 : pz.Netzteilstand_gespeichert != Netzteilstand(core);
    pz.Netzteildaten_Fehler = pz.Netzteildaten_ungesichert ? grund : Text{};
}

// Copies that lie beside the file before this open wrote one were left by an
// earlier run whose close failed or that was killed; they may hold the only
// display data of that run. The first write-back moves them out of the way
// of its own copies under names that tell every later run what they hold,
// and tells the user what it did. A copy that cannot be moved stays where it
// is: this open's copies then take names of their own, and nothing is lost.
void Sichere_alte_Kopien(Core& core, const Schreibstoerung& stoerung) {
    if (const std::optional<Aufbewahrung> a = Bewahre_alte_Kopien(core.programm, stoerung)) {
        const Meldung_mit_Details m = Aufbewahrungsmeldung(*a);
        core.dienste.ui.showMessage(kMeldungstitel, m.text, m.details);
    }
}

}  // namespace

bool Schreibe_Netzteildaten(Core& core) { return Schreibe_Netzteildaten_mit(core, {}); }

bool Schreibe_Netzteildaten_mit(Core& core, const Schreibstoerung& stoerung) {
    Programmzustand& pz = core.programm;
    // A part whose load failed is in the copy in use as it was; its tables
    // hold only what could be read.
    if (pz.Datei_offen != 1 || pz.Sitzung.Teil_ungelesen) return true;
    Sanduhr sanduhr(core.dienste.ui);

    const Text quelle = Aktueller_Dateiname(core);
    bool ersetzt = false;
    int fehler = 0;
    const auto eingabe = Lies_Kopie_in_Gebrauch(core.programm, core.graphikpuffer, stoerung, ersetzt, fehler);
    if (!eingabe || Ist_Unicodetext(*eingabe)) {
        Merke_Netzteildatenfehler(core, "Die Datei " + quelle + Nicht_gelesen(ersetzt, fehler), ersetzt);
        return false;
    }
    Sichere_alte_Kopien(core, stoerung);
    const std::string inhalt = Inhalt_Netzteildaten(core, *eingabe);
    const Schreibergebnis ergebnis = pz.Oeffnung.Schreibe_Kopie(pz.Graphikdatei_Pfad, inhalt, stoerung);
    if (!ergebnis.gut()) {
        // The copy in use stays, and so do the bytes the readers hold of it.
        Merke_Netzteildatenfehler(core, "Die Datei " + Naechster_Dateiname(core) + " kann nicht geschrieben werden." +
                                            Schreibschutzhinweis(ergebnis));
        return false;
    }
    // The copy in use holds the part as it is now.
    pz.Netzteilstand_gespeichert = Netzteilstand(core);
    pz.Netzteildaten_ungesichert = false;
    pz.Netzteildaten_Fehler.clear();
    // A file the write displaced and kept under a name of its own is named.
    if (const Text satz = Aufbewahrungssatz(ergebnis); !satz.empty()) {
        core.dienste.ui.showMessage(kMeldungstitel,
                                    "Die Datei " + Aktueller_Dateiname(core) + " wurde gespeichert. " + satz);
    }
    core.graphikpuffer.Vergiss();
    return true;
}

}  // namespace kalmor
