// The four title lines of the legend block.
//
// Line 1 is the title of the whole result file (VerfahrenLegende), lines 2..4
// those of the current network part (Titel2..Titel4). The texts travel in the
// Graphikdatei; size (mm on paper), font and style are representation
// settings of section LEGENDE of the settings file, without saved copies.
#pragma once

#include "kalmor/tabelle.h"
#include "kalmor/text.h"

namespace kalmor {

// One title line. Setters store their argument unchanged (no validation).
class Titelzeile {
public:
    void setTitelText(Text text) { text_ = std::move(text); }
    const Text& getTitelText() const noexcept { return text_; }
    void setTitelSize(float size) noexcept { size_ = size; }
    float getTitelSize() const noexcept { return size_; }
    void setTitelFont(Text font) { font_ = std::move(font); }
    const Text& getTitelFont() const noexcept { return font_; }
    void setTitelBold(bool bold) noexcept { bold_ = bold; }
    bool getTitelBold() const noexcept { return bold_; }
    void setTitelItal(bool ital) noexcept { ital_ = ital; }
    bool getTitelItal() const noexcept { return ital_; }
    void setTitelUndr(bool undr) noexcept { undr_ = undr; }
    bool getTitelUndr() const noexcept { return undr_; }

    bool operator==(const Titelzeile&) const = default;

private:
    Text text_;
    float size_ = 0;  // character height, mm on paper
    Text font_;
    bool bold_ = false;
    bool ital_ = false;
    bool undr_ = false;
};

// Titelzeilen(1..4).
using Titelzeilen = IndexFeld<Titelzeile, 1, 4>;

// Font "Arial", size 3.5 mm for line 1 and 3.0 mm for lines 2..4, no bold,
// italic or underline. Texts are not touched.
void Setze_Titelzeilen_Standard(Titelzeilen& titel);

}  // namespace kalmor
