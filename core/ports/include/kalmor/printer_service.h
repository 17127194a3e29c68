// The platform's printer, as the core uses it.
//
// Mirrors the printer object of the system (the printer collection, the
// current printer's device name, orientation, colour mode, paper, font and
// text metrics) in millimetres on paper. Every call that can fail says so
// (false or no value); the printer helpers decide what a failure means.
// Texts (device names, font names, measured texts) are 1252 bytes.
#pragma once

#include <optional>

#include "kalmor/text.h"

namespace kalmor {

// A width and a height (millimetres on paper, or twips where said).
struct Abmessung {
    double breite = 0;
    double hoehe = 0;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;

    // The printer collection: count, device name of entry i (from 0), and
    // making entry i the current printer.
    virtual int printerCount() = 0;
    virtual Text printerDeviceName(int i) = 0;
    virtual bool selectPrinter(int i) = 0;

    // Device name of the current printer (Printer.DeviceName).
    virtual Text deviceName() = 0;
    // True: the current printer follows the system default printer.
    virtual void setTrackDefault(bool folgen) = 0;

    // 1 portrait (Hochformat), 2 landscape (Querformat).
    virtual bool setOrientation(int ausrichtung) = 0;
    virtual std::optional<int> orientation() = 0;
    // 1 monochrome, 2 colour.
    virtual bool setColorMode(int modus) = 0;
    virtual std::optional<int> colorMode() = 0;

    // Paper bin and paper size code (256 = user-defined size), paper width and
    // height in twips (needed for the user-defined size only).
    virtual std::optional<int> paperBin() = 0;
    virtual bool setPaperBin(int schacht) = 0;
    virtual std::optional<int> paperSize() = 0;
    virtual bool setPaperSize(int format) = 0;
    virtual std::optional<Abmessung> paperSizeTwips() = 0;
    virtual bool setPaperSizeTwips(Abmessung twips) = 0;

    // Ends the current print document.
    virtual bool endDoc() = 0;
    // True when the current printer writes files only (a PDF printer without a
    // file of its own): every job needs the file it is to write.
    virtual bool needsOutputFile() { return false; }

    // Printable area of the current orientation (Printer.ScaleWidth and
    // ScaleHeight in millimetre scale mode).
    virtual std::optional<Abmessung> printableAreaMm() = 0;

    // The current printer font, set member by member as the callers do.
    virtual bool setFontName(const Text& name) = 0;
    virtual bool setFontSize(double punkte) = 0;
    virtual bool setFontBold(bool fett) = 0;
    virtual bool setFontItalic(bool kursiv) = 0;
    virtual bool setFontUnderline(bool unterstrichen) = 0;

    // Width and height of a text in the current printer font, millimetres.
    virtual std::optional<double> textWidthMm(const Text& text) = 0;
    virtual std::optional<double> textHeightMm(const Text& text) = 0;
};

}  // namespace kalmor
