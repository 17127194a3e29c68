// The core's printer service over the platform's printer object (Printer()).
//
// The core measures and sets fonts in millimetres on paper and probes
// orientation, colour mode and paper; this service forwards each call to the
// printer object and reports every printer failure as false or no value.
// Texts cross in 1252 bytes and are converted to and from Qt here.
#pragma once

#include "kalmor/printer_service.h"

namespace kalmor::platform {
class Drucker;
}

namespace kalmor::plot {

class Druckerdienst final : public PrinterService {
public:
    // Over the program's printer object, looked up at every call (a test or the
    // printer set-up may replace it with Printer_neu).
    Druckerdienst() = default;
    // Over one given printer object.
    explicit Druckerdienst(platform::Drucker& drucker) : drucker_(&drucker) {}

    int printerCount() override;
    Text printerDeviceName(int i) override;
    bool selectPrinter(int i) override;
    Text deviceName() override;
    void setTrackDefault(bool folgen) override;
    bool setOrientation(int ausrichtung) override;
    std::optional<int> orientation() override;
    bool setColorMode(int modus) override;
    std::optional<int> colorMode() override;
    std::optional<int> paperBin() override;
    bool setPaperBin(int schacht) override;
    std::optional<int> paperSize() override;
    bool setPaperSize(int format) override;
    std::optional<Abmessung> paperSizeTwips() override;
    bool setPaperSizeTwips(Abmessung twips) override;
    bool endDoc() override;
    bool needsOutputFile() override;
    // Also switches the printer to millimetres (ScaleMode 6), as the page
    // geometry that asks for the area expects of it.
    std::optional<Abmessung> printableAreaMm() override;
    bool setFontName(const Text& name) override;
    bool setFontSize(double punkte) override;
    bool setFontBold(bool fett) override;
    bool setFontItalic(bool kursiv) override;
    bool setFontUnderline(bool unterstrichen) override;
    std::optional<double> textWidthMm(const Text& text) override;
    std::optional<double> textHeightMm(const Text& text) override;

private:
    platform::Drucker& d();
    platform::Drucker* drucker_ = nullptr;
};

}  // namespace kalmor::plot
