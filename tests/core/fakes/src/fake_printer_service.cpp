/*
 * Simulates a printer in plain fields that the test sets and reads back. Setters store what the
 * matching getters return, and the font size set last also scales the text measures. With fehler
 * set, the settings, measures and endDoc report failure, while the printer list, deviceName and
 * setTrackDefault go on working.
 */
#include "kalmor/fakes/fake_printer_service.h"

namespace kalmor::fakes {

int FakePrinterService::printerCount() { return static_cast<int>(drucker.size()); }

Text FakePrinterService::printerDeviceName(int i) {
    if (i < 0 || i >= printerCount()) return {};
    return drucker[static_cast<std::size_t>(i)];
}

bool FakePrinterService::selectPrinter(int i) {
    if (fehler || i < 0 || i >= printerCount()) return false;
    aktuell = i;
    return true;
}

Text FakePrinterService::deviceName() {
    // While the default is followed, standard is read afresh, so a new default shows at once and a
    // selectPrinter does not. An index outside the list gives an empty name.
    const int i = folgt_standard ? standard : aktuell;
    return printerDeviceName(i);
}

void FakePrinterService::setTrackDefault(bool folgen) {
    folgt_standard = folgen;
    // Copied once: a later change of standard does not reach aktuell, which counts again when
    // following ends.
    if (folgen) aktuell = standard;
}

bool FakePrinterService::setOrientation(int a) {
    if (fehler || drucker.empty()) return false;
    // An orientation the printer lacks is ignored, yet the call reports success; only
    // orientation() shows that the old one stayed.
    if ((a == 1 && kann_hochformat) || (a == 2 && kann_querformat)) ausrichtung = a;
    return true;
}

std::optional<int> FakePrinterService::orientation() {
    if (fehler || drucker.empty()) return std::nullopt;
    return ausrichtung;
}

bool FakePrinterService::setColorMode(int m) {
    if (fehler || drucker.empty()) return false;
    // Mode 2 without kann_farbe likewise keeps the old mode and returns true.
    if (m == 1 || (m == 2 && kann_farbe)) farbmodus = m;
    return true;
}

std::optional<int> FakePrinterService::colorMode() {
    if (fehler || drucker.empty()) return std::nullopt;
    return farbmodus;
}

std::optional<int> FakePrinterService::paperBin() {
    // Unlike orientation and colour, the paper settings do not need a printer in the list.
    if (fehler) return std::nullopt;
    return papierschacht;
}

bool FakePrinterService::setPaperBin(int s) {
    if (fehler) return false;
    papierschacht = s;
    return true;
}

std::optional<int> FakePrinterService::paperSize() {
    if (fehler) return std::nullopt;
    return papierformat;
}

bool FakePrinterService::setPaperSize(int f) {
    if (fehler) return false;
    papierformat = f;
    return true;
}

std::optional<Abmessung> FakePrinterService::paperSizeTwips() {
    if (fehler) return std::nullopt;
    return papier_twips;
}

bool FakePrinterService::setPaperSizeTwips(Abmessung twips) {
    if (fehler) return false;
    papier_twips = twips;
    return true;
}

bool FakePrinterService::endDoc() {
    // Counted before the result, so failed attempts count too.
    ++enddoc_aufrufe;
    return !fehler;
}

std::optional<Abmessung> FakePrinterService::printableAreaMm() {
    if (fehler || drucker.empty()) return std::nullopt;
    // Landscape swaps the sides: 200 by 287 becomes 287 by 200.
    if (ausrichtung == 2) return Abmessung{druckbereich_hoch_mm.hoehe, druckbereich_hoch_mm.breite};
    return druckbereich_hoch_mm;
}

bool FakePrinterService::setFontName(const Text& name) {
    if (fehler) return false;
    schrift_name = name;
    // Font calls are logged only when they succeed.
    aufrufe.push_back("FontName " + name);
    return true;
}

bool FakePrinterService::setFontSize(double punkte) {
    if (fehler) return false;
    schrift_groesse = punkte;
    // std::to_string writes six decimals: 12 points give "FontSize 12.000000".
    aufrufe.push_back("FontSize " + std::to_string(punkte));
    return true;
}

bool FakePrinterService::setFontBold(bool fett) {
    if (fehler) return false;
    schrift_fett = fett;
    aufrufe.push_back(std::string("FontBold ") + (fett ? "1" : "0"));
    return true;
}

bool FakePrinterService::setFontItalic(bool kursiv) {
    if (fehler) return false;
    schrift_kursiv = kursiv;
    aufrufe.push_back(std::string("FontItalic ") + (kursiv ? "1" : "0"));
    return true;
}

bool FakePrinterService::setFontUnderline(bool unterstrichen) {
    if (fehler) return false;
    schrift_unterstrichen = unterstrichen;
    aufrufe.push_back(std::string("FontUnderline ") + (unterstrichen ? "1" : "0"));
    return true;
}

std::optional<double> FakePrinterService::textWidthMm(const Text& text) {
    if (fehler) return std::nullopt;
    // With 0.2 mm per character and point, 5 characters at 10 points are 10 mm wide.
    return breite_je_zeichen_mm * schrift_groesse * static_cast<double>(text.size());
}

std::optional<double> FakePrinterService::textHeightMm(const Text&) {
    if (fehler) return std::nullopt;
    return hoehe_je_punkt_mm * schrift_groesse;
}

}  // namespace kalmor::fakes
