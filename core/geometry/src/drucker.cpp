#include "kalmor/drucker.h"

#include <cmath>

#include "kalmor/core.h"

namespace kalmor {

namespace {

// The printer's height of the text "1234" counts as this many times the
// character height.
constexpr double kHoehe_1234_je_Zeichenhoehe = 1.68;
// Added to a wanted character height before the search (mm).
constexpr double kHoehenzuschlag_mm = 0.05;
constexpr std::int32_t kKleinste_Schriftgroesse = 7;
constexpr std::int32_t kGroesste_Suchgroesse = 2160;
const Text kMesstext = "1234";

// Sets the printer font as every font helper does: size, name, size again
// (some drivers pick the size from the font they had), then the style.
bool Setze_Druckerschrift(PrinterService& p, double groesse, const Text& schrift, bool fett, bool kursiv,
                          bool unterstrichen) {
    bool gut = p.setFontSize(groesse);
    gut = p.setFontName(schrift) && gut;
    gut = p.setFontSize(groesse) && gut;
    gut = p.setFontBold(fett) && gut;
    gut = p.setFontItalic(kursiv) && gut;
    gut = p.setFontUnderline(unterstrichen) && gut;
    return gut;
}

}  // namespace

void Pruefe_Drucker(Core& core) {
    PrinterService& p = core.dienste.drucker;
    Druckerzustand& z = core.druckerzustand;
    // A new probe may find another printer behind the same name.
    z.Schriftgroessen_Cache.clear();

    bool brauchbar = p.printerCount() >= 1;
    if (brauchbar) brauchbar = p.setOrientation(1) && p.orientation() == 1;
    if (brauchbar) {
        Setze_Drucker_zurueck(core);
        brauchbar = p.setOrientation(2) && p.orientation() == 2;
    }
    if (brauchbar) {
        Setze_Drucker_zurueck(core);
        z.Drucker_vorhanden = true;
        core.dienste.ui.setPrinterMenu("&Anwendungsdrucker: " + p.deviceName(), true);
        return;
    }
    p.endDoc();  // a failure here changes nothing
    z.Drucker_vorhanden = false;
    core.dienste.ui.setPrinterMenu("Druckertreiber nicht verf\xFCgbar", false);
}

void Pruefe_Farbdrucker(Core& core) {
    Druckerzustand& z = core.druckerzustand;
    if (!z.Drucker_vorhanden) return;
    PrinterService& p = core.dienste.drucker;
    z.Schriftgroessen_Cache.clear();
    z.Farbmodus = 2;
    p.setColorMode(1);
    p.setColorMode(2);
    if (p.colorMode() != 2) z.Farbmodus = 1;
    Setze_Drucker_zurueck(core);
}

void Setze_Drucker_zurueck(Core& core) {
    Druckerzustand& z = core.druckerzustand;
    if (!z.Drucker_vorhanden) return;
    PrinterService& p = core.dienste.drucker;
    // Each step goes on after a failure; a value that cannot be read keeps
    // the one saved before.
    if (const auto schacht = p.paperBin()) z.Druck_Papierschacht = *schacht;
    if (const auto format = p.paperSize()) z.Druck_Papierformat = *format;
    if (const auto papier = p.paperSizeTwips()) {
        z.Druck_Breite = static_cast<float>(papier->breite);
        z.Druck_Hoehe = static_cast<float>(papier->hoehe);
    }
    p.endDoc();
    p.setPaperBin(z.Druck_Papierschacht);
    p.setPaperSize(z.Druck_Papierformat);
    constexpr int kBenutzerdefiniert = 256;
    if (p.paperSize() == kBenutzerdefiniert) p.setPaperSizeTwips(Abmessung{z.Druck_Breite, z.Druck_Hoehe});
}

std::int32_t Schriftgroesse_fuer_Hoehe(Core& core, float h, const Text& schrift, bool fett, bool kursiv,
                                       bool unterstrichen, std::int32_t groesse) {
    Druckerzustand& z = core.druckerzustand;
    if (!z.Drucker_vorhanden) return groesse;
    PrinterService& p = core.dienste.drucker;

    const bool cachebar = std::isfinite(h);  // NaN has no place in an ordered key
    const Druckerzustand::Schriftgroessen_Schluessel schluessel{p.deviceName(), h, schrift, fett, kursiv,
                                                                unterstrichen};
    if (cachebar) {
        if (const auto it = z.Schriftgroessen_Cache.find(schluessel); it != z.Schriftgroessen_Cache.end()) {
            // The callers measure their next text in this font.
            if (!Setze_Druckerschrift(p, it->second, schrift, fett, kursiv, unterstrichen)) return groesse;
            return it->second;
        }
    }

    // The target is held in single precision, as the measured heights are.
    const float ziel = static_cast<float>((static_cast<double>(h) + kHoehenzuschlag_mm) * kHoehe_1234_je_Zeichenhoehe);
    std::int32_t gefunden = kKleinste_Schriftgroesse;
    if (!Setze_Druckerschrift(p, gefunden + 1, schrift, fett, kursiv, unterstrichen)) return groesse;
    for (;;) {
        const auto hoehe = p.textHeightMm(kMesstext);
        if (!hoehe) return groesse;
        if (!(static_cast<float>(*hoehe) <= ziel && gefunden <= kGroesste_Suchgroesse)) break;
        ++gefunden;
        if (!Setze_Druckerschrift(p, gefunden + 1, schrift, fett, kursiv, unterstrichen)) return groesse;
    }
    if (!Setze_Druckerschrift(p, gefunden, schrift, fett, kursiv, unterstrichen)) return groesse;
    if (cachebar) z.Schriftgroessen_Cache[schluessel] = gefunden;
    return gefunden;
}

float Zeichenhoehe_fuer_Schriftgroesse(Core& core, std::int32_t groesse, const Text& schrift, bool fett,
                                       bool kursiv, bool unterstrichen, float h) {
    if (!core.druckerzustand.Drucker_vorhanden) return h;
    PrinterService& p = core.dienste.drucker;
    if (!Setze_Druckerschrift(p, groesse, schrift, fett, kursiv, unterstrichen)) return h;
    const auto hoehe = p.textHeightMm(kMesstext);
    if (!hoehe) return h;
    return static_cast<float>(*hoehe / kHoehe_1234_je_Zeichenhoehe);
}

namespace {

// True when the file name of the path has an extension (a leading dot of a
// hidden file's name is none).
bool Hat_Endung(const Text& pfad, std::size_t* punkt_aus = nullptr) {
    const auto name = pfad.find_last_of("/\\");
    const std::size_t anfang = name == Text::npos ? 0 : name + 1;
    const auto punkt = pfad.rfind('.');
    if (punkt == Text::npos || punkt <= anfang || punkt + 1 >= pfad.size()) return false;
    if (punkt_aus) *punkt_aus = punkt;
    return true;
}

// The path with the extension of its file name replaced by ".pdf".
Text Pdf_Vorschlag(const Text& pfad) {
    if (pfad.empty()) return "Ausgabe.pdf";
    std::size_t punkt = 0;
    return (Hat_Endung(pfad, &punkt) ? pfad.substr(0, punkt) : pfad) + ".pdf";
}

// The proposal: the Graphikdatei's name with ".pdf", in the folder of the
// file chosen last, or the Graphikdatei's own folder the first time. The
// answer, with ".pdf" added to a name without an extension, becomes
// Ausgabedatei_Pfad; false when the user cancels or answers with blanks.
bool Erfrage_Pdf_Datei(Core& core) {
    Programmzustand& z = core.programm;
    Text vorschlag = Pdf_Vorschlag(z.Graphikdatei_Pfad);
    if (!z.Ausgabedatei_Pfad.empty()) {
        const auto ordner = z.Ausgabedatei_Pfad.find_last_of("/\\");
        const auto name = vorschlag.find_last_of("/\\");
        vorschlag = (ordner == Text::npos ? Text() : z.Ausgabedatei_Pfad.substr(0, ordner + 1)) +
                    (name == Text::npos ? vorschlag : vorschlag.substr(name + 1));
    }
    const auto antwort = core.dienste.ui.askOutputFile("Ausgabe in Datei", vorschlag);
    if (!antwort || Trimme(*antwort).empty()) return false;
    z.Ausgabedatei_Pfad = Hat_Endung(*antwort) ? *antwort : *antwort + ".pdf";
    return true;
}

}  // namespace

bool Frage_Ausgabe_in_Datei(Core& core) {
    // The system default printer cannot be switched from here; a print into a
    // file writes a PDF file, so the question is which file. Cancelled: the
    // job prints nothing, and the print into a file stays chosen.
    if (!core.programm.In_Datei_drucken) return true;
    return Erfrage_Pdf_Datei(core);
}

bool Frage_Pdf_Datei(Core& core) {
    if (!core.dienste.drucker.needsOutputFile()) return true;
    return Erfrage_Pdf_Datei(core);
}

}  // namespace kalmor
