// The exports of libdorvalix.so are exactly the routines declared in dorvalix.h, all
// listed in the linker version script, by plain undecorated name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string Bibliothek = KALMOR_BINARY_DIR "/bin/libdorvalix.so";
const std::string Header = KALMOR_SOURCE_DIR "/coordlib/include/dorvalix.h";
const std::string Versionsskript = KALMOR_SOURCE_DIR "/coordlib/dorvalix.map";

std::string lies_Datei(const std::string& pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string ohne_Kommentare(const std::string& text)
{
    std::string r;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "/*") == 0) {
            const auto e = text.find("*/", i + 2);
            i = e == std::string::npos ? text.size() : e + 2;
            r += ' ';
        } else if (text.compare(i, 2, "//") == 0) {
            const auto e = text.find('\n', i);
            i = e == std::string::npos ? text.size() : e;
        } else {
            r += text[i++];
        }
    }
    return r;
}

bool Namenszeichen(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Each identifier of the text with the first non-blank character after it.
template <typename Aktion>
void fuer_jeden_Namen(const std::string& text, Aktion aktion)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!Namenszeichen(text[i])) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e < text.size() && Namenszeichen(text[e]))
            ++e;
        std::size_t n = e;
        while (n < text.size() && std::isspace(static_cast<unsigned char>(text[n])))
            ++n;
        aktion(text.substr(i, e - i), n < text.size() ? text[n] : '\0');
        i = e;
    }
}

// Every defined dynamic symbol, as `nm -D --defined-only` lists it (name may carry @version).
std::set<std::string> exportierte_Symbole()
{
    std::set<std::string> namen;
    const std::string befehl = "nm -D --defined-only '" + Bibliothek + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(befehl.c_str(), "r"), pclose);
    if (!nm)
        return namen;
    std::string zeile;
    for (int c; (c = std::fgetc(nm.get())) != EOF;) {
        if (c != '\n') {
            zeile += static_cast<char>(c);
            continue;
        }
        std::istringstream felder(zeile);
        std::string adresse, typ, name;
        if (felder >> adresse >> typ >> name)
            namen.insert(name);
        zeile.clear();
    }
    return namen;
}

// Upper-case function names declared in the public header.
std::set<std::string> deklarierte_Routinen()
{
    const std::string text = ohne_Kommentare(lies_Datei(Header));
    std::set<std::string> namen;
    fuer_jeden_Namen(text, [&](const std::string& name, char danach) {
        const bool gross = std::all_of(name.begin(), name.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return std::isupper(u) || std::isdigit(u) || c == '_';
        });
        if (danach == '(' && gross && std::isupper(static_cast<unsigned char>(name[0])))
            namen.insert(name);
    });
    return namen;
}

// The names of the global: block of the version script.
std::set<std::string> Namen_im_Versionsskript()
{
    const std::string text = ohne_Kommentare(lies_Datei(Versionsskript));
    const auto anfang = text.find("global:");
    const auto ende = text.find("local:");
    std::set<std::string> namen;
    if (anfang == std::string::npos || ende == std::string::npos || ende < anfang)
        return namen;
    const std::string block = text.substr(anfang + 7, ende - anfang - 7);
    fuer_jeden_Namen(block, [&](const std::string& name, char) { namen.insert(name); });
    return namen;
}

std::string Liste(const std::set<std::string>& s)
{
    std::string r;
    for (const std::string& n : s)
        r += n + " ";
    return r;
}

TEST(Exporte, ExportedSetEqualsTheDeclaredRoutines)
{
    const std::set<std::string> exportiert = exportierte_Symbole();
    ASSERT_FALSE(exportiert.empty()) << "no dynamic symbols read from " << Bibliothek;
    const std::set<std::string> deklariert = deklarierte_Routinen();
    EXPECT_EQ(exportiert, deklariert) << "exported: " << Liste(exportiert) << "\ndeclared: " << Liste(deklariert);
}

TEST(Exporte, EveryExportIsListedInTheVersionScriptUndecorated)
{
    const std::set<std::string> skript = Namen_im_Versionsskript();
    ASSERT_FALSE(skript.empty());
    for (const std::string& name : exportierte_Symbole()) {
        EXPECT_EQ(name.find('@'), std::string::npos) << name;
        EXPECT_TRUE(skript.count(name)) << name << " is exported but not in the version script";
    }
}

// The library's whole interface, written out here rather than read from the header or
// the version script, so that a routine dropped from both still shows.
const std::set<std::string> Alle_Routinen = {
    // coordinate systems, grid, geocentric, datum shifts, degree formats
    "DEFSYSTEM", "GKGGEG", "GEGGKO", "GKOGEG", "GKOMER", "GEGGEZ", "GEZGEG", "ED502DHDN_N", "DHDN2ED50_N",
    "ETRS2DHDN_N", "DHDN2ETRS_N", "GEODIG", "GEODIM",
    // UTM grid references
    "MELUTM",
    // trend fits and distance-kernel interpolation
    "TRGLOE", "TRGPUN", "TRSLOE", "TRSPUN", "MQ2IN1", "MQ2IN2", "MQ2IN3", "MQ3IN3", "MQ2PU1", "MQ2PU2", "MQ2PU3",
    "MQ3PU3",
    // undulation files
    "UNDLES", "UNDPUN",
    // plane transformation
    "TR2INI", "TR2AVA", "TR2LOE", "TR2UMP", "TR2EDU", "TR2ANA", "TRFUMP",
    // spatial transformation
    "TR3INI", "TR3AVA", "TR3LOE", "TR3UMP", "TR3EDU", "TR3ANA", "TR3HOR", "TRRUMP",
    // polygon tools
    "UMRPIP", "UMRPOL",
};

TEST(Exporte, AllFortyFiveRoutinesAreExportedDeclaredAndScripted)
{
    ASSERT_EQ(Alle_Routinen.size(), 45u);
    EXPECT_EQ(exportierte_Symbole(), Alle_Routinen) << "exported: " << Liste(exportierte_Symbole());
    EXPECT_EQ(deklarierte_Routinen(), Alle_Routinen) << "declared: " << Liste(deklarierte_Routinen());
    EXPECT_EQ(Namen_im_Versionsskript(), Alle_Routinen) << "version script: " << Liste(Namen_im_Versionsskript());
}

} // namespace
