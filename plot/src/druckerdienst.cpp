/*
 * Puts the printer behind calls that do not throw on ordinary printer errors: each operation runs
 * as a lambda inside Versuche or Lies, which turn a std::exception into false or an empty value.
 * The printer is looked up through d() inside those lambdas, so a failing lookup is caught as
 * well. Readings of the current settings first ask Vorhanden and give nullopt without a printer,
 * whereas the setters rely on the exception. A false or empty result therefore tells the caller
 * that the operation did not work, but not why.
 */
#include "kalmor/plot/druckerdienst.h"

#include <cmath>
#include <exception>

#include "drucker.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/text.h"

namespace kalmor::plot {

namespace {

// Title line 1 holds the path: shown as the main window shows it.
QString Qt_Text(const Text& t) { return hauptfenster::Anzeige(t); }
Text Text_von(const QString& q) { return Von_Utf8_ersetzend(q.toStdString()); }

// Runs one printer operation; any failure of the printer (no printer, a
// refused device, an unreachable one) counts as "did not work".
template <class F>
bool Versuche(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The reading counterpart of Versuche. T is named by the caller because a lambda may return either
// T or std::optional<T>; both convert to the result, so a lambda can also report "no value"
// without throwing.
template <class T, class F>
std::optional<T> Lies(F&& f) {
    try {
        return f();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// A printer held in drucker_ takes precedence over the one the platform supplies. The choice is
// made anew at each call, so no reference is kept between operations.
platform::Drucker& Druckerdienst::d() { return drucker_ ? *drucker_ : platform::Printer(); }

// A failed count reads as 0, so callers treat an unreachable printer system like one without
// printers.
int Druckerdienst::printerCount() { return Lies<int>([&] { return d().Printers().Count(); }).value_or(0); }

Text Druckerdienst::printerDeviceName(int i) {
    return Lies<Text>([&] {
               // The count is asked again here because the list can change between two calls; an
               // index that no longer fits gives an empty name.
               if (i < 0 || i >= d().Printers().Count()) return Text{};
               return Text_von(d().Printers().DeviceName(i));
           })
        .value_or(Text{});
}

bool Druckerdienst::selectPrinter(int i) {
    return Versuche([&] {
        // The exception does not leave the method: Versuche catches it and returns false, the same
        // answer as for a printer that refuses selection.
        if (i < 0 || i >= d().Printers().Count()) throw std::out_of_range("printer index");
        d().Waehle(i);
    });
}

Text Druckerdienst::deviceName() { return Lies<Text>([&] { return Text_von(d().DeviceName()); }).value_or(Text{}); }

void Druckerdienst::setTrackDefault(bool folgen) { Versuche([&] { d().TrackDefault(folgen); }); }

bool Druckerdienst::setOrientation(int ausrichtung) { return Versuche([&] { d().Orientation(ausrichtung); }); }

std::optional<int> Druckerdienst::orientation() {
    return Lies<int>([&]() -> std::optional<int> {
        if (!d().Vorhanden()) return std::nullopt;
        return d().Orientation();
    });
}

bool Druckerdienst::setColorMode(int modus) { return Versuche([&] { d().ColorMode(modus); }); }

std::optional<int> Druckerdienst::colorMode() {
    return Lies<int>([&]() -> std::optional<int> {
        if (!d().Vorhanden()) return std::nullopt;
        return d().ColorMode();
    });
}

std::optional<int> Druckerdienst::paperBin() {
    return Lies<int>([&]() -> std::optional<int> {
        if (!d().Vorhanden()) return std::nullopt;
        return d().PaperBin();
    });
}

bool Druckerdienst::setPaperBin(int schacht) { return Versuche([&] { d().PaperBin(schacht); }); }

std::optional<int> Druckerdienst::paperSize() {
    return Lies<int>([&]() -> std::optional<int> {
        if (!d().Vorhanden()) return std::nullopt;
        return d().PaperSize();
    });
}

bool Druckerdienst::setPaperSize(int format) { return Versuche([&] { d().PaperSize(format); }); }

std::optional<Abmessung> Druckerdienst::paperSizeTwips() {
    return Lies<Abmessung>([&]() -> std::optional<Abmessung> {
        if (!d().Vorhanden()) return std::nullopt;
        return Abmessung{d().Width(), d().Height()};
    });
}

bool Druckerdienst::setPaperSizeTwips(Abmessung twips) {
    // NaN and infinity are rejected along with zero and negative sides. The dialog turns unusable
    // input into 0, so this test is what keeps such input from reaching the printer.
    if (!(std::isfinite(twips.breite) && std::isfinite(twips.hoehe) && twips.breite > 0 && twips.hoehe > 0))
        return false;
    return Versuche([&] {
        // The sides are two separate assignments, so false does not say which of them was refused.
        d().Width(twips.breite);
        d().Height(twips.hoehe);
    });
}

bool Druckerdienst::needsOutputFile() {
    return Lies<bool>([&] { return d().BrauchtAusgabedatei(); }).value_or(false);
}

bool Druckerdienst::endDoc() {
    return Versuche([&] {
        // Thrown only to make Versuche return false when there is no printer to end a document on.
        if (!d().Vorhanden()) throw std::runtime_error("no printer");
        d().EndDoc();
    });
}

std::optional<Abmessung> Druckerdienst::printableAreaMm() {
    return Lies<Abmessung>([&]() -> std::optional<Abmessung> {
        platform::Drucker& p = d();
        if (!p.Vorhanden()) return std::nullopt;
        // Must come before the two readings, which are given in the current scale. The printer
        // stays in millimetres afterwards.
        p.ScaleMode(platform::vbMillimeters);
        return Abmessung{p.ScaleWidth(), p.ScaleHeight()};
    });
}

bool Druckerdienst::setFontName(const Text& name) { return Versuche([&] { d().FontName(Qt_Text(name)); }); }

bool Druckerdienst::setFontSize(double punkte) {
    // Sizes that are not finite and positive are refused before the printer is touched.
    if (!std::isfinite(punkte) || punkte <= 0) return false;
    return Versuche([&] { d().FontSize(punkte); });
}

bool Druckerdienst::setFontBold(bool fett) { return Versuche([&] { d().FontBold(fett); }); }
bool Druckerdienst::setFontItalic(bool kursiv) { return Versuche([&] { d().FontItalic(kursiv); }); }
bool Druckerdienst::setFontUnderline(bool u) { return Versuche([&] { d().FontUnderline(u); }); }

std::optional<double> Druckerdienst::textWidthMm(const Text& text) {
    return Lies<double>([&]() -> std::optional<double> {
        platform::Drucker& p = d();
        if (!p.Vorhanden()) return std::nullopt;
        // Measured in the current scale, whatever it is, and converted.
        const double w = p.TextWidth(Qt_Text(text));
        // The absolute value keeps the result a length even where the user scale runs in the
        // negative direction.
        return std::abs(p.ScaleX(w, platform::vbUser, platform::vbMillimeters));
    });
}

std::optional<double> Druckerdienst::textHeightMm(const Text& text) {
    return Lies<double>([&]() -> std::optional<double> {
        platform::Drucker& p = d();
        if (!p.Vorhanden()) return std::nullopt;
        const double h = p.TextHeight(Qt_Text(text));
        return std::abs(p.ScaleY(h, platform::vbUser, platform::vbMillimeters));
    });
}

}  // namespace kalmor::plot
