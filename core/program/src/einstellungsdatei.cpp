/*
 * Moves the settings between the core and a profile file by way of one table of keys, in which
 * each row carries a function that formats its setting and one that parses it. Lies_Einstellungen
 * walks the table, hands each value that is not empty to its row and then commits the groups.
 * Einstellungseintraege walks the same table in the same order, and Schreibe_Einstellungen filters
 * the result and saves it in one call. The datum-shift lines have a parser of their own that also
 * accepts an older layout of four numbers. Verschiebe_Einstellungsdatei stands apart from the
 * table: it copies the file's bytes to a new name and removes the old file only after the copy has
 * succeeded.
 */
#include "kalmor/einstellungsdatei.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "kalmor/zahlfelder.h"
#include "kalmor/profildatei.h"
#include "kalmor/rechte.h"
#include "kalmor/schreibmeldungen.h"
#include "kalmor/sicheres_schreiben.h"

namespace kalmor {

namespace {

// ------------------------------------------------------------- conversions

// The 16-bit Integer settings (widths, font sizes, faktorStrich) and the
// 32-bit Long ones (colours, codes) keep their current value when the file
// holds a number their type cannot take, as for a missing key.
enum class Ganzzahlart { Integer, Long };

// Compares the magnitude before the cast, because converting a double beyond the float range is
// undefined. A NaN fails the comparison too, so it leaves the setting as it was.
void Setze_Zahl(float& ziel, double wert, Ganzzahlart) {
    if (std::fabs(wert) <= std::numeric_limits<float>::max()) ziel = static_cast<float>(wert);
}
// Any double fits, so art plays no part; the parameter is there so that Zahl can call the
// overloads alike for each setting type.
void Setze_Zahl(double& ziel, double wert, Ganzzahlart) { ziel = wert; }
// Rounds first and checks the range afterwards, so the limit applies to the number that would be
// stored. As Integer, 32767.4 becomes 32767 and is taken, while 32767.5 becomes 32768 and leaves
// ziel unchanged. A NaN fails both comparisons and changes nothing either.
void Setze_Zahl(std::int32_t& ziel, double wert, Ganzzahlart art) {
    const double gerundet = std::nearbyint(wert);  // halves to even, as the platform rounds
    const double min = art == Ganzzahlart::Integer ? -32768.0 : -2147483648.0;
    const double max = art == Ganzzahlart::Integer ? 32767.0 : 2147483647.0;
    if (gerundet >= min && gerundet <= max) ziel = static_cast<std::int32_t>(gerundet);
}

// The words written for booleans, and what reading accepts: those words
// (also the German ones of the platform, any letter case) or a number
// (0 False, any other True). Anything else: nothing.
constexpr const char* kWahr = "True";
constexpr const char* kFalsch = "False";

// Tries the words first and then a number that must fill the whole trimmed text: "-1" gives True,
// "0,0" gives False and "1x" gives nothing. The callers take nothing as a reason to keep the
// current value.
std::optional<bool> Wahrheitswert(std::string_view text) {
    const Text t = Grossbuchstaben_1252(Trimme(text));
    if (t == "TRUE" || t == "WAHR") return true;
    if (t == "FALSE" || t == "FALSCH") return false;
    std::string zahl(t);
    // from_chars knows only the point as decimal sign, whatever the locale, so a decimal comma is
    // turned into one. Just the first comma is replaced; a second one stops the parse before ende
    // and the text is refused.
    if (const auto komma = zahl.find(','); komma != std::string::npos) zahl[komma] = '.';
    double wert = 0;
    const char* ende = zahl.data() + zahl.size();
    const auto [p, ec] = std::from_chars(zahl.data(), ende, wert);
    if (zahl.empty() || ec != std::errc{} || p != ende) return std::nullopt;
    return wert != 0;
}

// ------------------------------------------------------------ the key table

struct Schluessel {
    // A bare pointer is enough here because the rows are built from string literals, which live as
    // long as the program. The name is an owned Text, since numbered names are put together at run
    // time by Nr.
    const char* abschnitt;
    Text name;
    std::function<Text(const Core&)> schreibe;
    std::function<void(Core&, const Text&)> lies;  // only with a value that is not empty
};

using Tabelle_der_Schluessel = std::vector<Schluessel>;

// Z is a generic lambda (auto& c) -> auto& that names the setting.
template <class Z>
void Zahl(Tabelle_der_Schluessel& t, const char* ab, Text name, const char* muster, Z z,
          Ganzzahlart art = Ganzzahlart::Long) {
    // Both lambdas capture by value because they stay in the table long after this call has
    // returned. The accessor z yields a const reference from the const Core of the writer and a
    // writable one from the Core of the reader, so one accessor serves both directions. The type
    // of that reference picks the Setze_Zahl overload.
    t.push_back({ab, std::move(name),
                 [=](const Core& c) { return Formatiere_Zahl(static_cast<double>(z(c)), muster, ""); },
                 [=](Core& c, const Text& w) { Setze_Zahl(z(c), Zahlwert(w), art); }});
}
// Text settings are written as they stand and trimmed when read, so blanks at either end of a font
// name or path do not survive a round trip.
template <class Z>
void Wort(Tabelle_der_Schluessel& t, const char* ab, Text name, Z z) {
    t.push_back({ab, std::move(name), [=](const Core& c) { return Text(z(c)); },
                 [=](Core& c, const Text& w) { z(c) = Text(Trimme(w)); }});
}
template <class Z>
void Schalter(Tabelle_der_Schluessel& t, const char* ab, Text name, Z z) {
    t.push_back({ab, std::move(name), [=](const Core& c) { return Text(z(c) ? kWahr : kFalsch); },
                 [=](Core& c, const Text& w) {
                     // A text that Wahrheitswert does not recognise leaves the switch at its
                     // current value instead of turning it off.
                     if (const auto b = Wahrheitswert(w)) z(c) = *b;
                 }});
}

using Parameterfeld = Je_Transformationszeile<double> Einstellungen::*;
// Pointers to the five member arrays of one parameter group, so that Parameterzeile can serve the
// Grenz and the Numbez settings with the same code; the row within each array is chosen separately
// by zeile.
struct Parametersatz {
    Parameterfeld dB, dL, mB, mL, Rot;
};
// The initialisers follow the declaration order dB, dL, mB, mL, Rot. All five have the same type,
// so two exchanged entries would compile and silently swap parameters.
constexpr Parametersatz kGrenz_Tr{&Einstellungen::Grenz_Tr_dB, &Einstellungen::Grenz_Tr_dL,
                                  &Einstellungen::Grenz_Tr_mB, &Einstellungen::Grenz_Tr_mL,
                                  &Einstellungen::Grenz_Tr_Rot};
constexpr Parametersatz kNumbez_Tr{&Einstellungen::Numbez_Tr_dB, &Einstellungen::Numbez_Tr_dL,
                                   &Einstellungen::Numbez_Tr_mB, &Einstellungen::Numbez_Tr_mL,
                                   &Einstellungen::Numbez_Tr_Rot};

// Adds one key whose value holds five numbers separated by blanks, taken from row zeile of the
// five arrays in s.
void Parameterzeile(Tabelle_der_Schluessel& t, const char* ab, Text name, Parametersatz s, int zeile) {
    t.push_back({ab, std::move(name),
                 [=](const Core& c) {
                     const Einstellungen& e = c.einstellungen;
                     constexpr const char* muster = "########0.0###";
                     // This order has to match the field order in Lies_Parameterzeile. Rot is
                     // written even when it is 0, because a line of four numbers would be read
                     // back as the older layout.
                     return Formatiere_Zahl((e.*s.dB)[zeile], muster, "") + " " +
                            Formatiere_Zahl((e.*s.dL)[zeile], muster, "") + " " +
                            Formatiere_Zahl((e.*s.mB)[zeile], muster, "") + " " +
                            Formatiere_Zahl((e.*s.mL)[zeile], muster, "") + " " +
                            Formatiere_Zahl((e.*s.Rot)[zeile], muster, "");
                 },
                 [=](Core& c, const Text& w) {
                     Einstellungen& e = c.einstellungen;
                     // The numbers are parsed into locals and stored at the end, so that the older
                     // layout can be rearranged before the settings see it.
                     double dB = 0, mB = 0, dL = 0, mL = 0, Rot = 0;
                     int status = 2;
                     Lies_Parameterzeile(w, dB, mB, dL, mL, Rot, status);
                     // Only a line of exactly four numbers is rearranged. Status 2 takes the same
                     // path as status 0: the fields found are stored, and missing ones become 0.
                     if (status == 1) Tausche_Altformat(dB, mB, dL, mL, Rot);
                     (e.*s.dB)[zeile] = dB;
                     (e.*s.mB)[zeile] = mB;
                     (e.*s.dL)[zeile] = dL;
                     (e.*s.mL)[zeile] = mL;
                     (e.*s.Rot)[zeile] = Rot;
                 }});
}

// Builds a numbered key name: Nr("stevdrw_", 2) gives "stevdrw_2". These names are the file
// format, so changing a stem or an index range loses the values already saved under the old key.
Text Nr(const char* stamm, int k) { return Text(stamm) + std::to_string(k); }

const Tabelle_der_Schluessel& Einstellungsschluessel() {
    // Built once, on the first call, and constant from then on. The order of the rows is the order
    // in which keys are read and handed to the store for writing.
    static const Tabelle_der_Schluessel tabelle = [] {
        Tabelle_der_Schluessel t;
        constexpr auto I = Ganzzahlart::Integer;
        constexpr auto L = Ganzzahlart::Long;
        // Pads colours with leading zeros to ten digits, so 255 is written as 0000000255.
        constexpr const char* farbe = "0000000000";

        // BEZPUN
        const char* ab = "BEZPUN";
        // Rows without a last argument fall back to Long. That limit has an effect only on 32-bit
        // integer settings; for float and double the argument is ignored.
        for (int k = 0; k <= 3; ++k)
            Zahl(t, ab, Nr("punsigscr_", k), "####0", [k](auto& c) -> auto& { return c.einstellungen.punsigscr[k]; });
        Zahl(t, ab, "pubgrascr", "####0", [](auto& c) -> auto& { return c.einstellungen.pubgrascr; }, I);
        for (int k = 0; k <= 3; ++k)
            Zahl(t, ab, Nr("punsigplo_", k), "####0.0",
                 [k](auto& c) -> auto& { return c.einstellungen.punsigplo[k]; });
        Zahl(t, ab, "pubsizplo", "####0.0", [](auto& c) -> auto& { return c.einstellungen.pubsizplo; });
        Wort(t, ab, "pubfon", [](auto& c) -> auto& { return c.einstellungen.pubfon; });
        Schalter(t, ab, "pubbol", [](auto& c) -> auto& { return c.einstellungen.pubbol; });
        Schalter(t, ab, "pubita", [](auto& c) -> auto& { return c.einstellungen.pubita; });
        Schalter(t, ab, "pubund", [](auto& c) -> auto& { return c.einstellungen.pubund; });
        Zahl(t, ab, "pubcolor", farbe, [](auto& c) -> auto& { return c.einstellungen.pubcolor; }, L);
        Zahl(t, ab, "stanplt", "####0.0", [](auto& c) -> auto& { return c.einstellungen.stanplt; });
        Zahl(t, ab, "stanptp", "####0.0", [](auto& c) -> auto& { return c.einstellungen.stanptp; });
        Zahl(t, ab, "nubgrascr", "####0", [](auto& c) -> auto& { return c.einstellungen.nubgrascr; }, I);
        Zahl(t, ab, "nubsizplo", "####0.0", [](auto& c) -> auto& { return c.einstellungen.nubsizplo; });
        Wort(t, ab, "nubfon", [](auto& c) -> auto& { return c.einstellungen.nubfon; });
        Schalter(t, ab, "nubbol", [](auto& c) -> auto& { return c.einstellungen.nubbol; });
        Schalter(t, ab, "nubita", [](auto& c) -> auto& { return c.einstellungen.nubita; });
        Schalter(t, ab, "nubund", [](auto& c) -> auto& { return c.einstellungen.nubund; });
        Zahl(t, ab, "nubcolor", farbe, [](auto& c) -> auto& { return c.einstellungen.nubcolor; }, L);

        // BEOBAC
        ab = "BEOBAC";
        Zahl(t, ab, "Stquerscr", "#####0", [](auto& c) -> auto& { return c.einstellungen.Stquerscr; });
        Zahl(t, ab, "Stkreuscr", "#####0", [](auto& c) -> auto& { return c.einstellungen.Stkreuscr; });
        Zahl(t, ab, "lenoriscr", "#####0", [](auto& c) -> auto& { return c.einstellungen.lenoriscr; });
        Zahl(t, ab, "Stquerplo", "#####0.0", [](auto& c) -> auto& { return c.einstellungen.Stquerplo; });
        Zahl(t, ab, "Stkreuplo", "#####0.0", [](auto& c) -> auto& { return c.einstellungen.Stkreuplo; });
        Zahl(t, ab, "lenoriplo", "#####0.0", [](auto& c) -> auto& { return c.einstellungen.lenoriplo; });
        Zahl(t, ab, "faktorStrich", "#0", [](auto& c) -> auto& { return c.einstellungen.faktorStrich; }, I);

        // STATES: widths "#####0", colours ten digits, limits "####0.0"
        ab = "STATES";
        constexpr const char* breite = "#####0";
        constexpr const char* grenze = "####0.0";
        Zahl(t, ab, "stnddrw", breite, [](auto& c) -> auto& { return c.einstellungen.stnddrw; }, I);
        Zahl(t, ab, "stndrgb", farbe, [](auto& c) -> auto& { return c.einstellungen.stndrgb; }, L);
        Zahl(t, ab, "stndwert", grenze, [](auto& c) -> auto& { return c.einstellungen.stndwert; });
        for (int k = 1; k <= 2; ++k) {
            Zahl(t, ab, Nr("stevdrw_", k), breite, [k](auto& c) -> auto& { return c.einstellungen.stevdrw[k]; }, I);
            Zahl(t, ab, Nr("stevrgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.stevrgb[k]; }, L);
            // The last index has a width and a colour but no limit, so here just stevwert_1
            // exists. The two loops below follow the same pattern, with three limits for four
            // entries and two limits for three.
            if (k <= 1)
                Zahl(t, ab, Nr("stevwert_", k), grenze,
                     [k](auto& c) -> auto& { return c.einstellungen.stevwert[k]; });
        }
        for (int k = 1; k <= 4; ++k) {
            Zahl(t, ab, Nr("stnvdrw_", k), breite, [k](auto& c) -> auto& { return c.einstellungen.stnvdrw[k]; }, I);
            Zahl(t, ab, Nr("stnvrgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.stnvrgb[k]; }, L);
            if (k <= 3)
                Zahl(t, ab, Nr("stnvwert_", k), grenze,
                     [k](auto& c) -> auto& { return c.einstellungen.stnvwert[k]; });
        }
        for (int k = 1; k <= 3; ++k) {
            Zahl(t, ab, Nr("stepdrw_", k), breite, [k](auto& c) -> auto& { return c.einstellungen.stepdrw[k]; }, I);
            Zahl(t, ab, Nr("steprgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.steprgb[k]; }, L);
            if (k <= 2)
                Zahl(t, ab, Nr("stepwert_", k), grenze,
                     [k](auto& c) -> auto& { return c.einstellungen.stepwert[k]; });
        }

        // VEKTOR
        ab = "VEKTOR";
        for (int k = 1; k <= 6; ++k) {
            Zahl(t, ab, Nr("vektAdrw_", k), "#####0", [k](auto& c) -> auto& { return c.einstellungen.vektAdrw[k]; }, I);
            Zahl(t, ab, Nr("vektArgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.vektArgb[k]; }, L);
            Zahl(t, ab, Nr("vektNdrw_", k), "#####0", [k](auto& c) -> auto& { return c.einstellungen.vektNdrw[k]; }, I);
            Zahl(t, ab, Nr("vektNrgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.vektNrgb[k]; }, L);
        }

        // VERWGR
        ab = "VERWGR";
        Wort(t, ab, "Datei", [](auto& c) -> auto& { return c.einstellungen.Grenzdatei_Pfad; });
        Zahl(t, ab, "Ellipsoid", "#0", [](auto& c) -> auto& { return c.einstellungen.Grenz_Ellipsoid; }, L);
        Zahl(t, ab, "Abbildung", "#0", [](auto& c) -> auto& { return c.einstellungen.Grenz_Abbildung; }, L);
        // The last argument is the row in the Grenz_Tr arrays: DHDN is row 1, ETRS 89 row 2 and
        // Andere row 3. The NUMBEZ keys use the same numbering.
        Parameterzeile(t, ab, "DHDN", kGrenz_Tr, 1);
        Parameterzeile(t, ab, "ETRS 89", kGrenz_Tr, 2);
        Parameterzeile(t, ab, "Andere", kGrenz_Tr, 3);
        for (int k = 1; k <= 7; ++k) {
            Zahl(t, ab, Nr("grenzdrw_", k), "#####0", [k](auto& c) -> auto& { return c.einstellungen.grenzdrw[k]; }, I);
            Zahl(t, ab, Nr("grenzrgb_", k), farbe, [k](auto& c) -> auto& { return c.einstellungen.grenzrgb[k]; }, L);
        }

        // NUMBEZ
        ab = "NUMBEZ";
        // These key names also occur in VERWGR. The section keeps them apart in the file, and
        // kNumbez_Tr directs them to arrays of their own.
        Parameterzeile(t, ab, "DHDN", kNumbez_Tr, 1);
        Parameterzeile(t, ab, "ETRS 89", kNumbez_Tr, 2);
        Parameterzeile(t, ab, "Andere", kNumbez_Tr, 3);

        // LEGENDE: through the members of Titelzeilen(k)
        ab = "LEGENDE";
        for (int k = 1; k <= 4; ++k) {
            // A title line is reached through getters and setters and offers no reference to its
            // members, so these rows are added directly instead of through Zahl, Wort and
            // Schalter.
            t.push_back({ab, Nr("TitelSize_", k),
                         [k](const Core& c) { return Formatiere_Zahl(c.titelzeilen[k].getTitelSize(), "####0.0", ""); },
                         [k](Core& c, const Text& w) {
                             // Starts from the current size, so that a number Setze_Zahl refuses
                             // writes the old size back unchanged.
                             float groesse = c.titelzeilen[k].getTitelSize();
                             Setze_Zahl(groesse, Zahlwert(w), Ganzzahlart::Long);
                             c.titelzeilen[k].setTitelSize(groesse);
                         }});
            t.push_back({ab, Nr("TitelFont_", k), [k](const Core& c) { return c.titelzeilen[k].getTitelFont(); },
                         [k](Core& c, const Text& w) { c.titelzeilen[k].setTitelFont(Text(Trimme(w))); }});
            using Getter = bool (Titelzeile::*)() const noexcept;
            using Setter = void (Titelzeile::*)(bool) noexcept;
            // The helper may hold t by reference because it is used only within this loop pass.
            // The lambdas it stores outlive the pass and therefore copy k and the member pointers.
            const auto stil = [&t, ab, k](const char* stamm, Getter get, Setter set) {
                t.push_back({ab, Nr(stamm, k),
                             [k, get](const Core& c) { return Text((c.titelzeilen[k].*get)() ? kWahr : kFalsch); },
                             [k, set](Core& c, const Text& w) {
                                 if (const auto b = Wahrheitswert(w)) (c.titelzeilen[k].*set)(*b);
                             }});
            };
            stil("TitelBold_", &Titelzeile::getTitelBold, &Titelzeile::setTitelBold);
            stil("TitelItal_", &Titelzeile::getTitelItal, &Titelzeile::setTitelItal);
            stil("TitelUndr_", &Titelzeile::getTitelUndr, &Titelzeile::setTitelUndr);
        }
        return t;
    }();
    return tabelle;
}

}  // namespace

// ------------------------------------------------------------------ reading

void Lies_Einstellungen(Core& core) {
    const Text& datei = core.programm.Einstellungsdatei_Pfad;
    for (const Schluessel& s : Einstellungsschluessel()) {
        // Each key is read by itself, and the values go straight into the core, so a key that is
        // missing or unusable does not affect the others.
        const Text wert = core.dienste.profile.read(datei, s.abschnitt, s.name);
        if (wert.empty()) continue;  // missing file, section or key, or an empty value
        s.lies(core, wert);
    }

    Einstellungen& e = core.einstellungen;
    // The commit has to follow the loop: run earlier, it would take over values from before the
    // file was read.
    constexpr int kUebernehmen = 2;
    Einstellungen_Bezeichnung_Bildschirm(e, kUebernehmen);
    Einstellungen_Bezeichnung_Plotter(e, kUebernehmen);
    Einstellungen_Vektoren_Lage(e, kUebernehmen);
    Einstellungen_Vektoren_Hoehe(e, kUebernehmen);
    Einstellungen_Beobachtungen_Bildschirm(e, kUebernehmen);
    Einstellungen_Beobachtungen_Plotter(e, kUebernehmen);
    // faktorStrich has its copy set by hand here, next to the group calls, so that the copy equals
    // the value just read.
    e.faktorStrich_alt = e.faktorStrich;
    Einstellungen_Testgroessen(e, kUebernehmen);
    Einstellungen_Verwaltungsgrenzen(e, kUebernehmen);
}

void Lies_Parameterzeile(const Text& text, double& dB, double& mB, double& dL, double& mL, double& Rot,
                         int& status) {
    // The fields stand in file order, dB dL mB mL Rot, which differs from the parameter order of
    // this function, where mB comes before dL. A caller that passes its arguments in file order
    // would exchange the two without a compile error.
    double* felder[] = {&dB, &dL, &mB, &mL, &Rot};
    int anzahl = 0;
    for (int k = 1; k <= 5; ++k) {
        *felder[k - 1] = 0;
        const Feldsuche f = Suche_Feld(text, static_cast<std::size_t>(k), ' ');
        if (f.status != 1) {
            *felder[k - 1] = Zahlwert(Feldtext(text, f));
            // Holds the position of the last field found, so "1 2 3 4" ends with 4 and gives
            // status 1, while a fifth number gives status 0.
            anzahl = k;
        }
    }
    // A sixth field marks the line as neither layout: anzahl becomes 6 and the status 2, although
    // the first five values have already been set.
    if (Suche_Feld(text, 6, ' ').status != 1) anzahl = 6;
    status = anzahl == 5 ? 0 : anzahl == 4 ? 1 : 2;
}

// The older line "1 2 3 4" means dB=1, mB=2, dL=3, mL=4 but has been parsed as dB=1, dL=2, mB=3,
// mL=4. Exchanging mB and dL puts both right. A second call would undo the exchange, so this
// belongs once after status 1.
void Tausche_Altformat(double& dB, double& mB, double& dL, double& mL, double& Rot) {
    std::swap(mB, dL);
    Rot = 0;
}

// ------------------------------------------------------------------ writing

std::vector<Profileintrag> Einstellungseintraege(const Core& core) {
    std::vector<Profileintrag> eintraege;
    // The values are collected exactly as the rows format them; cutting at a NUL and leaving out
    // unfit values is left to Schreibe_Einstellungen.
    for (const Schluessel& s : Einstellungsschluessel()) {
        eintraege.push_back({s.abschnitt, s.name, s.schreibe(core)});
    }
    return eintraege;
}

Einstellungsspeicherung Schreibe_Einstellungen(Core& core, const std::vector<Profileintrag>& dazu) {
    core.dienste.ui.setBusy(true);
    std::vector<Profileintrag> alle = Einstellungseintraege(core);
    // The extra keys join before the filter, so they are cut, checked and reported by the same
    // rules as the settings.
    alle.insert(alle.end(), dazu.begin(), dazu.end());
    Einstellungsspeicherung ergebnis;
    // What cannot stand in a line stays out, so that the rest is saved and the
    // report says which keys kept their former value.
    std::vector<Profileintrag> eintraege;
    eintraege.reserve(alle.size());
    for (Profileintrag& e : alle) {
        // Without a NUL, find returns npos, the largest value, and min keeps the full length. The
        // cut must come before the check below, because Passt_in_Profilzeile refuses a NUL and
        // would leave out a value that is fine up to that byte.
        e.wert.resize(std::min(e.wert.size(), e.wert.find('\0')));
        if (Passt_in_Profilzeile(e.wert)) {
            eintraege.push_back(std::move(e));
        } else {
            ergebnis.ausgelassen.push_back(e.abschnitt + "/" + e.schluessel);
        }
    }
    ProfileStore& profile = core.dienste.profile;
    const Text& datei = core.programm.Einstellungsdatei_Pfad;
    ergebnis.geschrieben = profile.writeAll(datei, eintraege);
    // Asked only after a failed save, to tell a file that is no profile text from other causes.
    // Left-out keys do not count as a failure here, so callers must look at ausgelassen even when
    // geschrieben is true.
    ergebnis.fremde_Datei = !ergebnis.geschrieben && profile.isForeignFile(datei);
    return ergebnis;
}

// ------------------------------------------------------------ the old place

Einstellungsumzug Verschiebe_Einstellungsdatei(const Text& alt, const Text& neu, const Schreibstoerung& stoerung) {
    Einstellungsumzug umzug;
    const std::filesystem::path von = Pfad_nativ(alt);
    std::optional<Dateikennung> gelesen;
    // gelesen records the identity of the file the bytes came from; the rights check and the
    // removal further down both compare against it.
    const std::optional<std::string> bytes = Lies_Datei_ganz(von, stoerung, &gelesen);
    // The rights the copy takes at most: of the very file read (its bits,
    // group and ACL), through a descriptor on it, never from the name alone.
    const Dateihandle quelle(bytes && gelesen ? ::open(von.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
    struct stat datei {};
    // The name may lead to another file by now, so device and inode of the opened file must equal
    // those of the file read. The test of the descriptor comes first because it also guarantees
    // that gelesen holds a value: without one, nothing was opened.
    const bool dieselbe = quelle.fd() >= 0 && ::fstat(quelle.fd(), &datei) == 0 &&
                          Kennung_aus(datei, datei).inode == gelesen->inode &&
                          Kennung_aus(datei, datei).geraet == gelesen->geraet;
    const std::optional<Dateirechte> rechte = dieselbe ? Rechte_von(quelle.fd()) : std::nullopt;
    // One test covers all earlier failures: no bytes, no identity, a file exchanged in between, or
    // rights that could not be determined. Past this point bytes and gelesen are known to hold
    // values, which the code below relies on when it dereferences them.
    if (!rechte) {
        umzug.grund = "Die alte Datei kann nicht gelesen werden.";
        return umzug;
    }
    Schreibvorgaben vorgaben;
    vorgaben.nur_neu = true;
    vorgaben.inhalt_von = Schreibvorgaben::Quelle{*rechte};
    const Schreibergebnis kopie = Schreibe_Datei_sicher(Pfad_nativ(neu), *bytes, stoerung, vorgaben);
    // A copy for which gleich_weg() holds counts as failed even when gut() is true, so the old
    // file is kept and remains the one to use.
    if (!kopie.gut() || kopie.gleich_weg()) {
        umzug.grund = Schreibfehlergrund(kopie);
        return umzug;
    }
    // Set before the removal is tried, because the move counts as done once the copy stands. The
    // returns below therefore report success even where the old file remains.
    umzug.verschoben = true;
    // The old file goes only while it is still the file whose bytes the copy
    // holds; where it cannot go, it stays beside the copy, which the next
    // start reads.
    const auto noch_gelesen = [&] {
        // Size and modification time are compared as well as device and inode, since a file edited
        // in place keeps its inode but no longer matches the bytes that were copied.
        const std::optional<Dateikennung> jetzt = Kennung_von(von);
        return jetzt && jetzt->geraet == gelesen->geraet && jetzt->inode == gelesen->inode &&
               jetzt->groesse == gelesen->groesse && jetzt->aenderung_ns == gelesen->aenderung_ns;
    };
    struct stat eintrag {};
    // An empty function means no test is interfering. When it returns true for this step, the old
    // file stays, as it would after a real failure to remove it.
    if (stoerung && stoerung(Schreibschritt::Loeschen, von)) return umzug;
    const Dateihandle ordner = Oeffne_Ordner(Ordner_von(von));
    // The entry is recorded with lstat before noch_gelesen compares, so a change between the two
    // steps is caught by the comparison. A change after that is left to
    // Entferne_wenn_unveraendert, which receives the recorded entry for this purpose. Reversing
    // the two would let a newly placed file be recorded as the one to remove.
    if (ordner.fd() >= 0 && ::lstat(von.c_str(), &eintrag) == 0 && noch_gelesen()) {
        Entferne_wenn_unveraendert(ordner.fd(), von.filename().string(), eintrag);
    }
    return umzug;
}

}  // namespace kalmor
