// What the file tests read of the message boxes the core showed (the fake
// UI hooks record each call as a line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kalmor/fakes/testkern.h"

namespace kalmor {

// The messages shown (questions not counted).
inline std::vector<std::string> Meldungen(const fakes::Testkern& k) {
    std::vector<std::string> m;
    for (const auto& a : k.ui.aufrufe) {
        if (a.rfind("showMessage", 0) == 0) m.push_back(a);
    }
    return m;
}

// The messages and questions that speak of the text.
inline std::vector<std::string> Meldungen_mit(const fakes::Testkern& k, std::string_view text) {
    std::vector<std::string> m;
    for (const auto& a : k.ui.aufrufe) {
        if ((a.rfind("showMessage", 0) == 0 || a.rfind("askYesNo", 0) == 0) && a.find(text) != std::string::npos) {
            m.push_back(a);
        }
    }
    return m;
}

// The text after `vor` up to `nach` in the text; "" when either is missing.
inline std::string Zwischen(const std::string& text, const std::string& vor, const std::string& nach) {
    const auto a = text.find(vor);
    if (a == std::string::npos) return {};
    const auto b = text.find(nach, a + vor.size());
    return b == std::string::npos ? std::string() : text.substr(a + vor.size(), b - a - vor.size());
}

}  // namespace kalmor
