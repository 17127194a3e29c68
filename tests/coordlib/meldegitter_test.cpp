// UTM grid references: MELUTM against GeographicLib, the error codes and the text bounds.
#include "dorvalix.h"
#include "meldegitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using dorvalix::Meldegitterergebnis;

// One reference and GeographicLib's reading of it. The references were made from
// geographic points with `GeoConvert -m -p <prec>` and read back with
// `GeoConvert -u -p 6`, which gives the cell centre as "zone hemisphere easting
// northing" (southern northings with the 10000 km false northing).
struct Oracle {
    const char* Meldegitterangabe;
    int h;  // digits per half
    int zone;
    bool sued;
    double Ostwert_Mitte;
    double Nordwert_Mitte;
};

const std::vector<Oracle> GeoConvert_Zeilen = {
    {"32UMB", 0, 32, false, 450000.000000, 5650000.000000},
    {"33UUU91", 1, 33, false, 395000.000000, 5815000.000000},
    {"32UPU9330", 2, 32, false, 693500.000000, 5330500.000000},
    {"32NNF222552", 3, 32, false, 522250.000000, 55250.000000},  // even zone next to the equator
    {"33NWE11103107", 4, 33, false, 511105.000000, 431075.000000},
    {"18NVN4477373778", 5, 18, false, 444773.500000, 773778.500000},
    {"17QLF566218552771", 6, 17, false, 356621.850000, 2555277.150000},
    {"54SUE82388695145357", 7, 54, false, 382388.695000, 3951453.575000},
    {"35VLG8358777075536645", 8, 35, false, 383587.770500, 6675536.645500},
    {"35WMU563987346778285014", 9, 35, false, 456398.734650, 7877828.501450},
    {"32MNE11127350476684093228", 10, 32, true, 511127.350475, 9966840.932285},
    {"33MWS", 0, 33, true, 550000.000000, 9650000.000000},
    {"34HBH54", 1, 34, true, 255000.000000, 6245000.000000},
    {"56HLH3347", 2, 56, true, 333500.000000, 6247500.000000},
    {"23KLQ366002", 3, 23, true, 336650.000000, 7400250.000000},
    {"60GUV15812560", 4, 60, true, 315815.000000, 5425605.000000},
    {"19FEV4500027239", 5, 19, true, 545000.500000, 3927239.500000},
    {"18LTM822411726559", 6, 18, true, 282241.150000, 8672655.950000},
    {"49MFM76383602641871", 7, 49, true, 676383.605000, 9126418.715000},
    {"32DNH3816978233813848", 8, 32, true, 538169.782500, 2233813.848500},
    {"33HUC1234567890", 5, 33, true, 312345.500000, 6267890.500000},
    // Band X is 12 degrees tall: squares north of the tenth 888-km slot, and the row
    // letter of a square below it whose letter recurs 2000 km further north.
    {"53XMK8358795634", 5, 53, false, 483587.500000, 8995634.500000},
    {"33XVL5285174915", 5, 33, false, 452851.500000, 9074915.500000},
    {"16XEE8208793934", 5, 16, false, 582087.500000, 7993934.500000},
};

constexpr double Suedlicher_Hochwertzuschlag = 10000000.0;

TEST(Meldegitter, MELUTM_GivesTheSouthWestCornerOfGeographicLibsCell)
{
    for (const auto& z : GeoConvert_Zeilen) {
        const double halbe_Zelle = 0.5 * std::pow(10.0, 5 - z.h);
        const double R = z.zone * 1000000.0 + z.Ostwert_Mitte - halbe_Zelle;
        const double H = z.Nordwert_Mitte - halbe_Zelle - (z.sued ? Suedlicher_Hochwertzuschlag : 0.0);
        const Meldegitterergebnis e = dorvalix::MELUTM(z.Meldegitterangabe);
        EXPECT_EQ(e.Fehlercode, 0) << z.Meldegitterangabe;
        EXPECT_NEAR(e.Rechtswert, R, 1e-6) << z.Meldegitterangabe;
        EXPECT_NEAR(e.Hochwert, H, 1e-6) << z.Meldegitterangabe;
        if (z.sued) {
            EXPECT_LT(e.Hochwert, 0.0) << z.Meldegitterangabe;
        }
    }
}

struct Fall {
    std::string text;
    int Fehlercode;
    double Rechtswert;
    double Hochwert;
    const char* warum;
};

TEST(Meldegitter, MELUTM_CasesAndErrorCodes)
{
    const std::vector<Fall> faelle = {
        {"32UMB1234567890", 0, 32412345.0, 5667890.0, "column set J-R, row B in cycle 4, even-zone offset"},
        {"32UMB12346789", 0, 32412340.0, 5667890.0, "10-m resolution"},
        {"32UMB1234567890   ", 0, 32412345.0, 5667890.0, "trailing blanks ignored"},
        {"032UMB1234567890", 0, 32412345.0, 5667890.0, "the zone's value counts, not its digits"},
        {"32uMB1234567890", 13, 0, 0, "lower-case band letter"},
        {"32UAB1234567890", 14, 0, 0, "A is not in set J-R"},
        {"32UMI1234567890", 15, 0, 0, "I is no row letter"},
        {"32NMA00", 15, 0, 0, "row A of an even zone lies south of the equator in the first cycle"},
        {"32UMB123456789", 16, 0, 0, "odd digit count"},
        {" 32UMB1234567890", 11, 0, 0, "leading blank"},
        {"UMB12", 11, 0, 0, "no zone digits"},
        {"32", 11, 0, 0, "no letter at all"},
        {"", 11, 0, 0, "empty"},
        {"61UMB12", 12, 0, 0, "zone above 60"},
        {"0UMB12", 12, 0, 0, "zone 0"},
        {"99999999999999999999UMB12", 12, 0, 0, "zone beyond int32"},
        {"32UMB1234 67890", 16, 0, 0, "blank inside the digits"},
        {"32UMB+1234-6789", 16, 0, 0, "signs are not digits"},
        {"32UMB 1234 6789", 16, 0, 0, "blanks are not digits"},
        {"32UMB1234567890123456789012", 16, 0, 0, "more than 10 digits per half"},
        {"32UMB12345678901234567890", 0, 32412345.6789, 5612345.6789, "10 digits per half"},
    };
    for (const auto& f : faelle) {
        const Meldegitterergebnis e = dorvalix::MELUTM(f.text);
        EXPECT_EQ(e.Fehlercode, f.Fehlercode) << '"' << f.text << "\": " << f.warum;
        EXPECT_NEAR(e.Rechtswert, f.Rechtswert, 1e-6) << f.text;
        EXPECT_NEAR(e.Hochwert, f.Hochwert, 1e-6) << f.text;
    }
}

TEST(Meldegitter, MELUTM_SouthernRowsCountFromTheFalseNorthing)
{
    // Row C of an odd zone in band H (32..40 S): the square 6200-6300 km of standard
    // northing, i.e. 3800-3700 km south of the equator, not 4200 km.
    const Meldegitterergebnis e = dorvalix::MELUTM("33HUC00");
    EXPECT_EQ(e.Fehlercode, 0);
    EXPECT_DOUBLE_EQ(e.Hochwert, -3800000.0);
    EXPECT_DOUBLE_EQ(e.Rechtswert, 33300000.0);
}

TEST(Meldegitter, ExportReadsNoFurtherThanItsLength)
{
    // A heap block of exactly the text, without NUL, so that reading past it would trip
    // the address sanitizer; the bytes that follow in the source must not count.
    const char quelle[] = "32UMB1299";
    for (int laenge : {7, 5, 4, 3, 0}) {
        auto text = std::make_unique<char[]>(static_cast<std::size_t>(laenge));
        std::memcpy(text.get(), quelle, static_cast<std::size_t>(laenge));
        double R = -1.0;
        double H = -1.0;
        int32_t code = -1;
        ::MELUTM(text.get(), laenge, &R, &H, &code);
        switch (laenge) {
        case 7:
            EXPECT_EQ(code, 0);
            EXPECT_DOUBLE_EQ(R, 32410000.0);
            EXPECT_DOUBLE_EQ(H, 5620000.0);
            break;
        case 5:
            EXPECT_EQ(code, 0);  // the 100-km square itself
            EXPECT_DOUBLE_EQ(R, 32400000.0);
            EXPECT_DOUBLE_EQ(H, 5600000.0);
            break;
        case 4:
            EXPECT_EQ(code, 15);  // the row letter is missing
            break;
        case 3:
            EXPECT_EQ(code, 14);  // the column letter is missing
            break;
        default:
            EXPECT_EQ(code, 11);
        }
        if (code != 0) {
            EXPECT_EQ(R, 0.0);
            EXPECT_EQ(H, 0.0);
        }
    }
}

}  // namespace
