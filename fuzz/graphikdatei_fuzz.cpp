// The Graphikdatei through every pass of the program, all in memory: the
// first pass and the maxima, the content of each part (up to three) as the
// part switch loads it, the write-back of each part's display data into the
// alternating copy, the file written at the close, and the open of that file.
//
// Invariants: a part read again from the copy its write-back made holds what
// it held before (points, switches, district-label positions, title lines,
// observation lines); the file written at the close opens with the same parts
// and plot settings, vector scales and title line 1, and its first part
// reads as it read before the close; every line of the input that is no
// record the writers write anew is in the closed file byte for byte (damaged
// lines above all), and a UTF-8 byte-order mark stays at its start. A file
// that is no result file is never written, so it is only opened.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzzhilfen.h"
#include "kalmor/core.h"
#include "kalmor/einstellungen.h"
#include "kalmor/oeffnung.h"
#include "kalmor/graphikpuffer.h"
#include "kalmor/fakes/fake_platform_folders.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/fakes/fake_profile_store.h"
#include "kalmor/fakes/fake_text_measurer.h"
#include "kalmor/fakes/fake_ui_hooks.h"
#include "kalmor/fakes/testzugang.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"

namespace {

using namespace kalmor;

// Never a file on disk: the buffer holds every copy the program would write.
const Text kPfad = "/kalmor-fuzz/ka_fuzz.dat";
constexpr std::size_t kHoechstens_Teile = 3;

struct Kern {
    fakes::FakeUiHooks ui;
    fakes::FakePrinterService drucker;
    fakes::FakeTextMeasurer textmass;
    fuzz::Dorvalix_direkt koordinaten;
    fakes::FakeProfileStore profile;
    fakes::FakePlatformFolders ordner;
    Core core{Dienste{ui, drucker, textmass, koordinaten, profile, ordner}};
    Kern() { Initialisiere_Core(core); }
};

// What a part's content load gives and its write-back keeps.
struct Teilstand {
    Punkttabelle punkte;
    std::size_t Anzahl_Signaturpunkte = 0;
    Objektauswahl objektauswahl;
    Numbezoffsettabelle numbezoffsets;
    Linientabelle linien;
    std::array<Text, 3> titel;
    bool operator==(const Teilstand&) const = default;
};

// The point rows of the PUNKTSIGNATUR lines by position: the write-back keeps
// a line it cannot write anew (a flag other than 0 or 1) where it stood, so
// its row may come after the rows of the block it writes; each position has
// one row, and the rows of the results keep their order.
Punkttabelle Nach_Lage(const Punkttabelle& punkte, std::size_t Anzahl_Signaturpunkte) {
    std::vector<Punkt> zeilen(punkte.begin(), punkte.end());
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    std::sort(zeilen.begin(), zeilen.begin() + static_cast<std::ptrdiff_t>(Anzahl_Signaturpunkte),
              [&](const Punkt& a, const Punkt& b) {
                  return std::pair(bits(a.Punkt_R), bits(a.Punkt_H)) < std::pair(bits(b.Punkt_R), bits(b.Punkt_H));
              });
    Punkttabelle t;
    for (Punkt& p : zeilen) t.anfuegen(std::move(p));
    return t;
}

Teilstand Stand(const Core& c) {
    return {Nach_Lage(c.teil.punkte, c.teil.Anzahl_Signaturpunkte),
            c.teil.Anzahl_Signaturpunkte,
            c.teil.objektauswahl,
            c.teil.numbezoffsets,
            c.linien.linien,
            {c.titelzeilen[2].getTitelText(), c.titelzeilen[3].getTitelText(), c.titelzeilen[4].getTitelText()}};
}

// What the file keeps of the parts: names, and each plot block as the line
// the close writes for it (the plotter origin in whole millimetres, no sheet
// counts with automatic division).
struct Teil_im_File {
    Text name;
    std::optional<Text> grundriss;
    bool operator==(const Teil_im_File&) const = default;
};

std::optional<Text> Gespeichert(const Plotblock& b) { return Schreibe_MassstabGrundriss(b, {}); }

std::vector<Teil_im_File> Wie_gespeichert(const Netzteiltabelle& t) {
    std::vector<Teil_im_File> teile;
    for (const Netzteil& n : t) {
        Plotblock b;
        Kopiere_in_Plotblock(n, b);
        teile.push_back({n.Netzteil_Name, Gespeichert(b)});
    }
    return teile;
}

// Tells what of a part's content differs.
void Zeige_Unterschied(const Teilstand& a, const Teilstand& b) {
    if (a.punkte != b.punkte) {
        std::fprintf(stderr, "Punkttabelle: %zu rows, then %zu\n", a.punkte.Anzahl(), b.punkte.Anzahl());
        for (std::size_t i = 1; i <= std::min(a.punkte.Anzahl(), b.punkte.Anzahl()); ++i) {
            if (a.punkte[i] == b.punkte[i]) continue;
            const Punkt &p = a.punkte[i], &q = b.punkte[i];
            std::fprintf(stderr, "row %zu: R %.17g/%.17g H %.17g/%.17g K %d/%d S %d,%d/%d,%d \"%s\"/\"%s\" off %.17g,%.17g/%.17g,%.17g\n",
                         i, p.Punkt_R, q.Punkt_R, p.Punkt_H, q.Punkt_H, p.Punkt_Kennung, q.Punkt_Kennung,
                         p.Punkt_Signatur1, p.Punkt_Signatur2, q.Punkt_Signatur1, q.Punkt_Signatur2,
                         p.Punkt_Bezeichnung.c_str(), q.Punkt_Bezeichnung.c_str(), p.Punkt_Offset_Rechts,
                         p.Punkt_Offset_Hoch, q.Punkt_Offset_Rechts, q.Punkt_Offset_Hoch);
            break;
        }
    }
    if (a.Anzahl_Signaturpunkte != b.Anzahl_Signaturpunkte) std::fprintf(stderr, "Anzahl_Signaturpunkte\n");
    if (a.objektauswahl != b.objektauswahl) {
        const Objektauswahl &x = a.objektauswahl, &y = b.objektauswahl;
        std::fprintf(stderr, "Objektauswahl: Bezug %d/%d Ell %d/%d Abb %d/%d Streifen %d/%d Art %d/%d Gitter %d/%d\n",
                     x.Bezugssystem, y.Bezugssystem, x.Bezug_Ellipsoid, y.Bezug_Ellipsoid, x.Bezug_Abbildung,
                     y.Bezug_Abbildung, x.Meridianstreifen, y.Meridianstreifen, x.Darstellungsart,
                     y.Darstellungsart, x.Gitterart, y.Gitterart);
    }
    if (a.numbezoffsets != b.numbezoffsets) std::fprintf(stderr, "Numbezoffsettabelle\n");
    if (a.linien != b.linien) std::fprintf(stderr, "Linientabelle: %zu, then %zu\n", a.linien.Anzahl(), b.linien.Anzahl());
    for (std::size_t i = 0; i < 3; ++i) {
        if (a.titel[i] != b.titel[i])
            std::fprintf(stderr, "Titel%zu: \"%s\" then \"%s\"\n", i + 2, a.titel[i].c_str(), b.titel[i].c_str());
    }
}

// Tells which part differs before a broken invariant ends the run.
void Zeige_Teile(const char* wann, const std::vector<Teil_im_File>& teile) {
    for (const Teil_im_File& t : teile)
        std::fprintf(stderr, "%s: \"%s\" %s\n", wann, t.name.c_str(), t.grundriss.value_or("-").c_str());
}

// The lines of the input that every write must keep: damaged lines, and every
// line with a keyword none of the writers writes anew. A line without a field
// goes, and so may one whose keyword abbreviates a keyword the writers write.
std::vector<std::string_view> Bleibende_Zeilen(std::string_view datei) {
    static constexpr std::array kNeu_geschrieben{
        schluessel::VERFAHRENLEGENDE, schluessel::TITEL1,        schluessel::TITEL2,
        schluessel::TITEL3,           schluessel::TITEL4,        schluessel::MASSSTABGRUNDRISS,
        schluessel::MASSSTABVEKTOREN, schluessel::OBJEKTE,       schluessel::PUNKTSIGNATUR,
        schluessel::NUMBEZOFFSET};
    static constexpr std::uint32_t neu = Schluesselauswahl(Schluesselbits(kNeu_geschrieben));
    datei.remove_prefix(Laenge_Utf8_Marke(datei));
    Schadenspruefung pruefung;
    std::vector<std::string_view> zeilen;
    Fuer_jede_Zeile(datei, [&](std::string_view zeile) {
        if (!pruefung.Ist_beschaedigt(zeile) && (!Naechstes_Feld(zeile, 0) || (Zeilenmaske(zeile) & neu))) return;
        zeilen.push_back(zeile);
    });
    return zeilen;
}

// True when every line of `zeilen` stands in the file (each as often as it is named).
bool Steht_alles_in(const std::vector<std::string_view>& zeilen, std::string_view datei) {
    std::unordered_map<std::string_view, std::size_t> anzahl;
    datei.remove_prefix(Laenge_Utf8_Marke(datei));
    Fuer_jede_Zeile(datei, [&](std::string_view zeile) { ++anzahl[zeile]; });
    for (const std::string_view zeile : zeilen) {
        auto& n = anzahl[zeile];
        if (n == 0) {
            std::fprintf(stderr, "line lost: \"%.*s\"\n", static_cast<int>(std::min<std::size_t>(zeile.size(), 200)),
                         zeile.data());
            return false;
        }
        --n;
    }
    return true;
}

// The open of a file (frmBrisko's order), the bytes held as the file itself.
void Oeffne(Core& c, std::string_view bytes) {
    c.programm.Graphikdatei_Pfad = kPfad;
    Offene_Graphikdatei_Testzugang::Setze_Kopie_in_Gebrauch(c.programm.Oeffnung, 0);
    c.titelzeilen[1].setTitelText(kPfad);
    Setze_Vektormassstaebe_Standard(c.einstellungen, 0);
    c.graphikpuffer.Halte_Inhalt(Aktueller_Dateiname(c), bytes);
    Lies_und_oeffne_Graphikdatei(c);
    Ermittle_Maxima(c);
    Lade_Netzteil_zur_Anzeige(c);
    c.programm.Datei_offen = 1;
}

// The part write-back into the next copy, which becomes the copy in use.
std::string Schreibe_Teil(Core& c, std::string_view kopie) {
    std::string neu = Inhalt_Netzteildaten(c, kopie);
    Offene_Graphikdatei& oeffnung = c.programm.Oeffnung;
    Offene_Graphikdatei_Testzugang::Setze_Kopie_in_Gebrauch(oeffnung, Naechste_Kopie(oeffnung.Kopie_in_Gebrauch()));
    c.graphikpuffer.Halte_Inhalt(Aktueller_Dateiname(c), neu);
    return neu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view datei = fuzz::Bytes(daten, groesse);
    Kern k;
    Core& c = k.core;
    Oeffne(c, datei);
    if (!Ist_Ergebnisdatei(c)) return 0;

    std::string kopie(datei);
    const std::size_t teile = std::min(c.netz.Anzahl_Netzteile(), kHoechstens_Teile);
    for (std::size_t t = 1; t <= std::max<std::size_t>(teile, 1); ++t) {
        if (t > 1) {
            // The part switch: write back, keep the plot block, load the next part.
            kopie = Schreibe_Teil(c, kopie);
            Kopiere_in_Netzteil(c.netz.plotblock, c.netz.netzteile[c.netz.Aktuelles_Netzteil]);
            c.netz.Aktuelles_Netzteil = t;
            Kopiere_in_Plotblock(c.netz.netzteile[t], c.netz.plotblock);
            Lade_Netzteil_zur_Anzeige(c);
        }
        const Teilstand vorher = Stand(c);
        kopie = Schreibe_Teil(c, kopie);
        Lade_Netzteilinhalt(c);
        if (Stand(c) != vorher) Zeige_Unterschied(vorher, Stand(c));
        KALMOR_FUZZ_PRUEFE(Stand(c) == vorher);
    }

    // Back to the first part, then the close and the next open of the file.
    if (c.netz.Aktuelles_Netzteil > 1) {
        kopie = Schreibe_Teil(c, kopie);
        Kopiere_in_Netzteil(c.netz.plotblock, c.netz.netzteile[c.netz.Aktuelles_Netzteil]);
        c.netz.Aktuelles_Netzteil = 1;
        Kopiere_in_Plotblock(c.netz.netzteile[1], c.netz.plotblock);
        Lade_Netzteil_zur_Anzeige(c);
    }
    // What the close writes for the first part; the reference system codes of
    // a part without its own carry over from the part shown before, so this
    // is the state after coming back, not the one of the first load.
    const Teilstand erster_teil = Stand(c);
    kopie = Schreibe_Teil(c, kopie);
    if (c.netz.Aktuelles_Netzteil >= 1) {
        Kopiere_in_Netzteil(c.netz.plotblock, c.netz.netzteile[c.netz.Aktuelles_Netzteil]);
    }
    const std::string geschlossen = Inhalt_Datei(c, kopie);
    KALMOR_FUZZ_PRUEFE(Steht_alles_in(Bleibende_Zeilen(datei), geschlossen));
    KALMOR_FUZZ_PRUEFE(Laenge_Utf8_Marke(geschlossen) == Laenge_Utf8_Marke(datei));
    const auto teile_vorher = Wie_gespeichert(c.netz.netzteile);
    const auto block_vorher = Gespeichert(c.netz.plotblock);
    const auto vektoren_vorher = c.einstellungen.Vektormassstab;
    const Text titel1_vorher = c.titelzeilen[1].getTitelText();

    Kern neu;
    Oeffne(neu.core, geschlossen);
    const auto teile_nachher = Wie_gespeichert(neu.core.netz.netzteile);
    if (teile_nachher != teile_vorher) {
        Zeige_Teile("geschlossen", teile_vorher);
        Zeige_Teile("wieder offen", teile_nachher);
    }
    KALMOR_FUZZ_PRUEFE(teile_nachher == teile_vorher);
    KALMOR_FUZZ_PRUEFE(Gespeichert(neu.core.netz.plotblock) == block_vorher);
    KALMOR_FUZZ_PRUEFE(neu.core.einstellungen.Vektormassstab == vektoren_vorher);
    KALMOR_FUZZ_PRUEFE(neu.core.titelzeilen[1].getTitelText() == titel1_vorher);
    if (Stand(neu.core) != erster_teil) Zeige_Unterschied(erster_teil, Stand(neu.core));
    KALMOR_FUZZ_PRUEFE(Stand(neu.core) == erster_teil);
    return 0;
}
