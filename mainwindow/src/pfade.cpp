#include "kalmor/mainwindow/pfade.h"

#include <QStringList>

#include <algorithm>

namespace kalmor::hauptfenster {

Text Pfad_als_Text(const QString& pfad)
{
    const QByteArray utf8 = pfad.toUtf8();
    return kalmor::Pfad_als_Text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

Text Pfad_als_Text(const std::filesystem::path& pfad) { return kalmor::Pfad_als_Text(pfad.string()); }

std::filesystem::path Pfad_im_System(const Text& pfad) { return Pfad_nativ(pfad); }

QString Pfad_anzeigen(const Text& pfad)
{
    const std::string bytes = Pfad_im_System(pfad).string();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

// Length of the UTF-8 sequence at text[i] when it is one well-formed character
// (no overlong form, no surrogate, at most U+10FFFF), otherwise 0.
std::size_t Utf8_Laenge(const Text& text, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    if (n == 0 || i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
    const unsigned char c1 = b(i + 1);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
        return 0;
    return n;
}

} // namespace

QString Anzeige(const Text& text1252)
{
    // A path without a 1252 form is kept as the system's bytes (Pfad_als_Text) and is
    // joined into captions and menu items ("KALMOR [" & path & "]"). A stretch of valid
    // UTF-8 that holds a character without a 1252 byte is such a path and is shown as
    // itself; everything else is 1252. (A 1252 byte of a letter is followed by ASCII in
    // any real text, so 1252 texts are not valid UTF-8 with such characters.)
    const std::string_view t(text1252);
    // Most texts (point numbers, keys) are ASCII or hold no byte that starts a sequence.
    if (std::none_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xC2; })) {
        const std::string u = Nach_Utf8(t);
        return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
    }
    std::string utf8;
    utf8.reserve(t.size() + t.size() / 2);
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t anfang = i;
        bool ohne_1252 = false;
        while (i < t.size()) {
            if (static_cast<unsigned char>(t[i]) < 0x80) {
                ++i;
                continue;
            }
            const std::size_t n = Utf8_Laenge(text1252, i);
            if (n == 0)
                break;
            ohne_1252 = ohne_1252 || !Von_Utf8(t.substr(i, n));
            i += n;
        }
        if (ohne_1252)
            utf8.append(t.substr(anfang, i - anfang));
        else
            utf8 += Nach_Utf8(t.substr(anfang, i - anfang));
        if (i < t.size()) {
            // A byte that starts no UTF-8 character: a 1252 character.
            utf8 += Nach_Utf8(t.substr(i, 1));
            ++i;
        }
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text Aus_Anzeige(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Von_Utf8_ersetzend(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QStringList Muster_ohne_Gross_Klein(const QString& muster)
{
    QStringList ergebnis{QString()};
    for (const QChar c : muster) {
        QStringList weiter;
        const QChar klein = c.toLower(), gross = c.toUpper();
        for (const QString& anfang : ergebnis) {
            weiter << anfang + klein;
            if (gross != klein)
                weiter << anfang + gross;
        }
        ergebnis = weiter;
        if (ergebnis.size() > 4096)
            return {muster};   // a pattern that long is no file-name filter
    }
    return ergebnis;
}

} // namespace kalmor::hauptfenster
