// What the file tests read of the message boxes the core showed (the fake
// UI hooks record each call as a line).
#pragma once

#include <algorithm>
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

// The messages as their whole paths say them: a box with details (the
// keeper's names the folder once and every file with its whole path in its
// details, one line each) by its details, any other by its text; each as
// "showMessage <title> <what it says>".
// Only those still in `aufrufe` (a test that clears it starts anew): the last
// of the boxes recorded, as many as it holds.
inline std::vector<std::string> Meldungen_ganz(const fakes::Testkern& k) {
    const std::size_t anzahl = Meldungen(k).size();
    const auto& alle = k.ui.meldungen;
    std::vector<std::string> m;
    for (std::size_t i = alle.size() - std::min(anzahl, alle.size()); i < alle.size(); ++i) {
        const auto& b = alle[i];
        m.push_back("showMessage " + b.titel + " " + (b.details.empty() ? b.text : b.details));
    }
    return m;
}

// The last of them; "" when no box came.
inline std::string Letzte_Meldung_ganz(const fakes::Testkern& k) {
    const std::vector<std::string> m = Meldungen_ganz(k);
    return m.empty() ? std::string() : m.back();
}

// Each text between `vor` and `nach` in the text, in order.
inline std::vector<std::string> Alle_zwischen(const std::string& text, const std::string& vor, const std::string& nach) {
    std::vector<std::string> r;
    for (auto a = text.find(vor); a != std::string::npos; a = text.find(vor, a + 1)) {
        const auto b = text.find(nach, a + vor.size());
        if (b == std::string::npos) break;
        r.push_back(text.substr(a + vor.size(), b - a - vor.size()));
    }
    return r;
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
