#include "kalmor/text.h"

#include <array>
#include <cstdint>

namespace kalmor {

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 where the byte is unassigned
// (mapped to the C1 control of the same value so that every byte round-trips).
constexpr std::array<char32_t, 32> kObere1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

char32_t Zeichen_1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        const char32_t z = kObere1252[b - 0x80];
        return z != 0 ? z : char32_t{b};
    }
    return char32_t{b};
}

std::optional<unsigned char> Byte_1252(char32_t z) {
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF)) return static_cast<unsigned char>(z);
    for (unsigned b = 0x80; b <= 0x9F; ++b) {
        if (Zeichen_1252(static_cast<unsigned char>(b)) == z) return static_cast<unsigned char>(b);
    }
    return std::nullopt;
}

void Haenge_Utf8_an(std::string& aus, char32_t z) {
    if (z < 0x80) {
        aus += static_cast<char>(z);
    } else if (z < 0x800) {
        aus += static_cast<char>(0xC0 | (z >> 6));
        aus += static_cast<char>(0x80 | (z & 0x3F));
    } else {
        aus += static_cast<char>(0xE0 | (z >> 12));
        aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (z & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; advances i. Nothing on an invalid
// sequence (i then advances by one byte).
std::optional<char32_t> Lies_Utf8(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    ++i;
    if (b0 < 0x80) return char32_t{b0};
    int folge = 0;
    char32_t z = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) { folge = 1; z = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { folge = 2; z = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { folge = 3; z = b0 & 0x07; minimum = 0x10000; }
    else return std::nullopt;
    for (int k = 0; k < folge; ++k) {
        if (i >= text.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        z = (z << 6) | (b & 0x3F);
        ++i;
    }
    if (z < minimum || z > 0x10FFFF || (z >= 0xD800 && z <= 0xDFFF)) return std::nullopt;
    return z;
}

}  // namespace

char Grossbuchstabe_1252(char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    // à..þ without ÷ (0xF7); ß (0xDF) has no upper case here.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

Text Grossbuchstaben_1252(std::string_view text) {
    Text aus(text);
    for (char& c : aus) c = Grossbuchstabe_1252(c);
    return aus;
}

std::string_view Trimme_links(std::string_view text) noexcept {
    const auto p = text.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string_view{} : text.substr(p);
}

std::string_view Trimme_rechts(std::string_view text) noexcept {
    const auto p = text.find_last_not_of(' ');
    return p == std::string_view::npos ? std::string_view{} : text.substr(0, p + 1);
}

std::string_view Trimme(std::string_view text) noexcept { return Trimme_rechts(Trimme_links(text)); }

std::string Nach_Utf8(std::string_view text1252) {
    std::string aus;
    aus.reserve(text1252.size());
    for (char c : text1252) Haenge_Utf8_an(aus, Zeichen_1252(static_cast<unsigned char>(c)));
    return aus;
}

std::optional<Text> Von_Utf8(std::string_view utf8) {
    Text aus;
    aus.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto z = Lies_Utf8(utf8, i);
        if (!z) return std::nullopt;
        const auto b = Byte_1252(*z);
        if (!b) return std::nullopt;
        aus += static_cast<char>(*b);
    }
    return aus;
}

Text Von_Utf8_ersetzend(std::string_view utf8) {
    Text aus;
    aus.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto z = Lies_Utf8(utf8, i);
        const auto b = z ? Byte_1252(*z) : std::nullopt;
        aus += b ? static_cast<char>(*b) : '?';
    }
    return aus;
}

namespace {

// True when the bytes are valid UTF-8 and hold at least one character without a
// 1252 byte: the form in which Pfad_als_Text keeps a system path it cannot convert.
bool Behaltene_Systembytes(std::string_view bytes) {
    bool ohne_1252 = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto z = Lies_Utf8(bytes, i);
        if (!z) return false;
        if (!Byte_1252(*z)) ohne_1252 = true;
    }
    return ohne_1252;
}

}  // namespace

Text Pfad_als_Text(std::string_view systembytes) {
    if (auto t = Von_Utf8(systembytes)) return *t;
    return Text(systembytes);
}

std::filesystem::path Pfad_nativ(std::string_view pfad) {
    // Kept system bytes never decode as 1252 text, and a 1252 text never reads as
    // such bytes (each of its characters has a 1252 byte), so the way back is unique.
    if (Behaltene_Systembytes(pfad)) return std::filesystem::path(std::string(pfad));
    return std::filesystem::path(Nach_Utf8(pfad));
}

}  // namespace kalmor
