// A printer service over an in-memory printer collection.
//
// Text metrics are a simple closed form so that tests can compute expected
// values by hand: a text's height in mm is hoehe_je_punkt_mm x font size in
// points (the same for every text), its width breite_je_zeichen_mm x size x
// number of characters. Each capability can be switched off to model a
// printer that refuses orientations or colour, or a service that fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kalmor/printer_service.h"

namespace kalmor::fakes {

class FakePrinterService : public PrinterService {
public:
    std::vector<Text> drucker{"Testdrucker"};  // the printer collection
    int aktuell = 0;                           // index of the current printer
    int standard = 0;                          // index of the system default printer
    bool folgt_standard = false;

    bool kann_hochformat = true;
    bool kann_querformat = true;
    bool kann_farbe = true;
    bool fehler = false;  // every call fails
    bool nur_dateien = false;  // the current printer writes files only

    int ausrichtung = 1;
    int farbmodus = 2;
    int papierschacht = 1;
    int papierformat = 9;  // A4
    Abmessung papier_twips{11906, 16838};
    Abmessung druckbereich_hoch_mm{200, 287};  // printable area in portrait

    Text schrift_name;
    double schrift_groesse = 8;
    bool schrift_fett = false, schrift_kursiv = false, schrift_unterstrichen = false;
    double hoehe_je_punkt_mm = 0.5;
    double breite_je_zeichen_mm = 0.25;

    int enddoc_aufrufe = 0;
    std::vector<std::string> aufrufe;  // font settings in order, e.g. "FontSize 8"

    int printerCount() override;
    Text printerDeviceName(int i) override;
    bool selectPrinter(int i) override;
    Text deviceName() override;
    void setTrackDefault(bool folgen) override;
    bool setOrientation(int a) override;
    std::optional<int> orientation() override;
    bool setColorMode(int m) override;
    std::optional<int> colorMode() override;
    std::optional<int> paperBin() override;
    bool setPaperBin(int s) override;
    std::optional<int> paperSize() override;
    bool setPaperSize(int f) override;
    std::optional<Abmessung> paperSizeTwips() override;
    bool setPaperSizeTwips(Abmessung twips) override;
    bool endDoc() override;
    bool needsOutputFile() override { return nur_dateien; }
    std::optional<Abmessung> printableAreaMm() override;
    bool setFontName(const Text& name) override;
    bool setFontSize(double punkte) override;
    bool setFontBold(bool fett) override;
    bool setFontItalic(bool kursiv) override;
    bool setFontUnderline(bool unterstrichen) override;
    std::optional<double> textWidthMm(const Text& text) override;
    std::optional<double> textHeightMm(const Text& text) override;
};

}  // namespace kalmor::fakes
