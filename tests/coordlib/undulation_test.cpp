// The undulation file reader: fixtures of our own, plain and scrambled with KRYPTO
// mode 1, expected values by hand or from published points.
#include "dorvalix.h"
#include "systeme.h"
#include "undulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dorvalix;

std::string Pfad(const std::string& name)
{
    return (std::filesystem::path(testing::TempDir()) / ("undulation_" + name)).string();
}

// Writes the records as bytes, each followed by the line end.
std::string Schreibe(const std::string& name, const std::vector<std::string>& saetze, const std::string& ende = "\n")
{
    const std::string pfad = Pfad(name);
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    for (const auto& s : saetze)
        aus << s << ende;
    return pfad;
}

std::string Verschluesselt(std::string satz)
{
    EXPECT_EQ(KRYPTO(satz, static_cast<int32_t>(satz.size()), 1), 0) << satz;
    return satz;
}

// One UNDLES run on a table of its own: slot 1 is the source, slot 2 the target
// (Bessel with Gauss-Krueger unless a test says otherwise).
struct Lauf {
    Systemtabelle tabelle;
    std::vector<double> X, Y, N, C;
    std::vector<float> M;
    UNDLES_Ergebnis e;

    explicit Lauf(int32_t NMAX = 20, int32_t NDIM = 400)
        : X(static_cast<std::size_t>(NMAX)),
          Y(static_cast<std::size_t>(NMAX)),
          N(static_cast<std::size_t>(NMAX)),
          C(static_cast<std::size_t>(NMAX) + 3),
          M(static_cast<std::size_t>(NDIM))
    {
        EXPECT_EQ(DEFSYSTEM(tabelle, 2, Ellipsoidcode_Bessel, Abbildungscode_Gauss_Krueger), 0);
        nmax = NMAX;
        ndim = NDIM;
    }

    UNDLES_Ergebnis lies(const std::string& pfad, int32_t Zone_Ziel = 3, int32_t TRAN_Nummer = 0,
                         int32_t Quelle = 1, int32_t Ziel = 2)
    {
        e = UNDLES(tabelle, pfad, Quelle, Ziel, Zone_Ziel, TRAN_Nummer, nmax, ndim, {X, Y, N, C, M});
        return e;
    }

    double Undulation_bei(double XP, double YP) const { return UNDPUN(XP, YP, e.Anzahl, X, Y, C); }

    int32_t nmax;
    int32_t ndim;
};

const std::vector<std::string> Drei_Punkte = {
    "P1 3500000.000 5500000.000 47.000",
    "P2 3510000.000 5500000.000 48.000",
    "P3 3500000.000 5510000.000 46.000",
};

std::vector<std::string> Datei_mit(const std::vector<std::string>& kopf, const std::vector<std::string>& block,
                                   const std::vector<std::string>& schluss = {"ENDE"})
{
    std::vector<std::string> s = kopf;
    s.push_back("UNDU");
    s.insert(s.end(), block.begin(), block.end());
    s.insert(s.end(), schluss.begin(), schluss.end());
    return s;
}

// The three points span the plane N = 47 + 1e-4 (X - 3500000) - 1e-4 (Y - 5500000);
// with three points the surface is that plane.
double Ebene(double X, double Y) { return 47.0 + 1e-4 * (X - 3500000.0) - 1e-4 * (Y - 5500000.0); }

TEST(Undulation, GaussKruegerPointsIntoTheirOwnZoneComeBackUnchanged)
{
    Lauf lauf;
    lauf.lies(Schreibe("gk", Datei_mit({"KOMM plain file", "ABBI 0", "ELLI 0"}, Drei_Punkte)));
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 3);
    const double Xe[] = {3500000.0, 3510000.0, 3500000.0};
    const double Ye[] = {5500000.0, 5500000.0, 5510000.0};
    const double Ne[] = {47.0, 48.0, 46.0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lauf.X[static_cast<std::size_t>(k)], Xe[k], 1e-3);
        EXPECT_NEAR(lauf.Y[static_cast<std::size_t>(k)], Ye[k], 1e-3);
        EXPECT_EQ(lauf.N[static_cast<std::size_t>(k)], Ne[k]);
    }
    for (const auto& [x, y] : {std::pair{3505000.0, 5505000.0}, {3502000.0, 5501000.0}, {3400000.0, 5600000.0}})
        EXPECT_NEAR(lauf.Undulation_bei(x, y), Ebene(x, y), 1e-5) << x << ' ' << y;
}

TEST(Undulation, SurfacePassesThroughItsPoints)
{
    Lauf lauf;
    const std::vector<std::string> block = {
        "A 3500000 5500000 47.10", "B 3512000 5501000 47.95", "C 3503000 5514000 46.20",
        "D 3515000 5516000 47.30", "E 3507000 5507000 46.90",
    };
    lauf.lies(Schreibe("fuenf", Datei_mit({"ABBI 0", "ELLI 0"}, block)));
    ASSERT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 5);
    const double Ne[] = {47.10, 47.95, 46.20, 47.30, 46.90};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(lauf.Undulation_bei(lauf.X[k], lauf.Y[k]), Ne[k], 1e-3) << k;
}

struct CodeFall {
    const char* name;
    std::vector<std::string> saetze;
    int32_t Fehlercode;
    int32_t Anzahl;
};

TEST(Undulation, ReaderCodes)
{
    const std::vector<std::string> zwei = {Drei_Punkte[0], Drei_Punkte[1]};
    const std::vector<CodeFall> faelle = {
        {"bad record replaced by the surface's success",
         Datei_mit({"ABBI 0", "ELLI 0"}, {Drei_Punkte[0], "P9 3505000 5505000", Drei_Punkte[1], Drei_Punkte[2]}), 0,
         3},
        {"two good points and a bad one", Datei_mit({"ABBI 0", "ELLI 0"}, {zwei[0], "P9 3505000 x 1", zwei[1]}), 13, 2},
        {"UNDU before ABBI", Datei_mit({"ELLI 0"}, Drei_Punkte), 7, 0},
        {"UNDU before ELLI", Datei_mit({"ABBI 0"}, Drei_Punkte), 10, 0},
        {"ABBI without a valid value", Datei_mit({"ABBI 3", "ELLI 0"}, Drei_Punkte), 5, 0},
        {"ELLI without a value", Datei_mit({"ABBI 0", "ELLI"}, Drei_Punkte), 8, 0},
        {"unknown header record, then two points", Datei_mit({"ABBI 0", "HALLO", "ELLI 0"}, zwei), 4, 2},
        {"empty header record", Datei_mit({"ABBI 0", "", "ELLI 0"}, zwei), 4, 2},
        {"empty record in a block", Datei_mit({"ABBI 0", "ELLI 0"}, {zwei[0], "   ", zwei[1]}), 13, 2},
        {"fewer than three points", Datei_mit({"ABBI 0", "ELLI 0"}, zwei), 3, 2},
        {"CODE without a number", Datei_mit({"ABBI 0", "ELLI 0"}, {"CODE", zwei[0], zwei[1]}), 14, 2},
        {"CODE 0", Datei_mit({"ABBI 0", "ELLI 0"}, {"code 0", zwei[0], zwei[1]}), 14, 2},
        {"plain record after CODE", Datei_mit({"ABBI 0", "ELLI 0"}, {"CODE 3", zwei[0], zwei[1]}), 13, 0},
        {"number word over 20 characters",
         Datei_mit({"ABBI 0", "ELLI 0"}, {zwei[0], "P9 3505000.0000000000000 5505000 1", zwei[1]}), 13, 2},
        {"number ITSZAL accepts but without a mantissa",
         Datei_mit({"ABBI 0", "ELLI 0"}, {zwei[0], "P9 E5 5505000 1", zwei[1]}), 13, 2},
        {"integer beyond int32 in ABBI", Datei_mit({"ABBI 99999999999", "ELLI 0"}, Drei_Punkte), 5, 0},
        {"ABBI -1 values unreadable", Datei_mit({"ABBI -1", "3 3 1000 500 x 1", "ELLI 0"}, Drei_Punkte), 6, 0},
        {"ELLI -1 values missing before UNDU", Datei_mit({"ABBI 0", "ELLI -1"}, Drei_Punkte), 9, 0},
        {"lower-case ende closes the block and a Komm point is a comment",
         {"abbi 0", "Elli 0", "undu", zwei[0], "Kommentar 3505000 5505000 1", zwei[1], "ende", "P9 1 2 3"}, 4, 2},
        {"ENDE in the header ends all reading", {"ABBI 0", "ELLI 0", "ENDE", "UNDU", zwei[0], zwei[1]}, 3, 0},
    };
    for (const auto& f : faelle) {
        Lauf lauf;
        lauf.lies(Schreibe("codes", f.saetze));
        EXPECT_EQ(lauf.e.Fehlercode, f.Fehlercode) << f.name;
        EXPECT_EQ(lauf.e.Anzahl, f.Anzahl) << f.name;
    }
}

TEST(Undulation, NmaxIsCutToTheMatrixAndTheEighthPointEndsReading)
{
    std::vector<std::string> block;
    for (int k = 0; k < 8; ++k) {
        std::ostringstream satz;
        satz << 'P' << k << ' ' << 3500000 + 1000 * k << ' ' << 5500000 + 700 * (k % 3) + 50 * k << ' '
             << 46 + 0.1 * k;
        block.push_back(satz.str());
    }
    Lauf lauf(10, 49);
    lauf.lies(Schreibe("nmax", Datei_mit({"ABBI 0", "ELLI 0"}, block)));
    EXPECT_EQ(lauf.e.NMAX, 7);
    EXPECT_EQ(lauf.e.Anzahl, 7);
    EXPECT_EQ(lauf.e.Fehlercode, 0);  // code 15 is replaced by the surface over 7 points
}

TEST(Undulation, ScrambledRecordsReadLikePlainOnes)
{
    std::vector<std::string> block = {"CODE 3"};
    for (const auto& s : Drei_Punkte)
        block.push_back(Verschluesselt(s));
    // Keywords are recognised before descrambling, so a scrambled point named Komm or
    // ENDE is a point; the record is longer than 100 columns.
    block.push_back(Verschluesselt("KommX 3500000 5490000 48.000" + std::string(90, ' ') + "  "));
    block.push_back(Verschluesselt("ENDE2  " + std::string(100, ' ') + "3490000 5500000 46.000"));
    Lauf lauf;
    lauf.lies(Schreibe("code", Datei_mit({"ABBI 0", "ELLI 0"}, block), "\r\n"));
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 5);
    EXPECT_NEAR(lauf.Y[3], 5490000.0, 1e-3);
    EXPECT_NEAR(lauf.X[4], 3490000.0, 1e-3);
    EXPECT_EQ(lauf.N[4], 46.0);
    // All five lie on the plane, so the surface is the plane.
    EXPECT_NEAR(lauf.Undulation_bei(3504000.0, 5503000.0), Ebene(3504000.0, 5503000.0), 1e-4);
}

TEST(Undulation, DescramblingEndsWithTheBlock)
{
    std::vector<std::string> saetze = {"ABBI 0", "ELLI 0", "UNDU", "CODE 1", Verschluesselt(Drei_Punkte[0]),
                                       "ENDE", "UNDU", Drei_Punkte[1], Drei_Punkte[2], "ENDE"};
    Lauf lauf;
    lauf.lies(Schreibe("zweibloecke", saetze));
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    EXPECT_EQ(lauf.e.Anzahl, 3);
}

TEST(Undulation, LongRecordsAreReadWholeOrRefused)
{
    // A point whose undulation stands beyond column 100 is read, not cut.
    const std::string weit = "P4" + std::string(100, ' ') + "3505000 5505000 47.25";
    // A point record of 256 or more significant columns is bad, plain or scrambled.
    const std::string zu_lang = "P5 3505000 5505000 47.25 " + std::string(240, 'x');
    Lauf lauf;
    lauf.lies(Schreibe("lang", Datei_mit({"ABBI 0", "ELLI 0"}, {Drei_Punkte[0], weit, zu_lang, Drei_Punkte[1]})));
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 3);
    EXPECT_EQ(lauf.N[1], 47.25);

    Lauf zwei;
    zwei.lies(Schreibe("lang2", Datei_mit({"ABBI 0", "ELLI 0"}, {Drei_Punkte[0], zu_lang, Drei_Punkte[1]})));
    EXPECT_EQ(zwei.e.Fehlercode, 13);
}

TEST(Undulation, KeywordIsBuiltFromTheFirstWordAlone)
{
    // A first word beyond column 97 is still a whole keyword; a short first word after a
    // keyword record is no keyword (it does not borrow letters of the one before).
    const std::string spaet_komm = std::string(98, ' ') + "KOMMENTAR";
    Lauf lauf;
    lauf.lies(Schreibe("kennwort", Datei_mit({"ABBI 0", "ELLI 0"}, {Drei_Punkte[0], spaet_komm, "ENDE", "EN"})));
    // The comment is skipped in the block; ENDE ends it; "EN" is no header keyword (4).
    EXPECT_EQ(lauf.e.Fehlercode, 4);
    EXPECT_EQ(lauf.e.Anzahl, 1);
}

TEST(Undulation, FreeFormatValuesOverSeveralRecords)
{
    // ABBI -1 and ELLI -1 with the values of Gauss-Krueger and Bessel, blank or comma
    // separated over two records: the points come back as in the plain file.
    Lauf lauf;
    lauf.lies(Schreibe("frei", Datei_mit({"ABBI -1", "3.0, 3.0 1000", "500,0.0,1.0", "ELLI -1",
                                          "6377397.155,", "6356078.962821751"},
                                         Drei_Punkte)));
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 3);
    EXPECT_NEAR(lauf.X[1], 3510000.0, 1e-3);
    EXPECT_NEAR(lauf.Y[2], 5510000.0, 1e-3);
}

TEST(Undulation, GeographicPointsGoToThePublishedGridPoint)
{
    // Bessel, Gauss-Krueger zone 2: latitude 51, longitude 7.5 is R 2605281.175,
    // H 5652576.681 (published test point of the projection).
    const std::vector<std::string> block = {"G1 51 0 0.0 7 30 0.0 45.5", "G2 51 10 0 7 0 0 45.6",
                                            "G3 50 50 30.5 7 10 0 45.7"};
    Lauf lauf;
    lauf.lies(Schreibe("geo", Datei_mit({"ABBI 9", "ELLI 0"}, block)), 2);
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 3);
    EXPECT_NEAR(lauf.X[0], 2605281.175, 1e-3);
    EXPECT_NEAR(lauf.Y[0], 5652576.681, 1e-3);
    EXPECT_EQ(lauf.N[0], 45.5);
}

TEST(Undulation, TransformationOnlyWhenAskedForByNumber)
{
    // TRAN 2 turns by 3600 arc seconds about Z: the longitude grows by one degree,
    // latitude and height stay. Longitude 6.5 thus lands on the published point above.
    const std::vector<std::string> kopf = {"ABBI 9", "ELLI 0", "TRAN 1", "not numbers at all", "TRAN 2",
                                           "0 0 0 0 0 3600", "1.0"};
    const std::vector<std::string> block = {"G1 51 0 0.0 6 30 0.0 45.5", "G2 51 10 0 6 0 0 45.6",
                                            "G3 50 50 30.5 6 10 0 45.7"};
    Lauf lauf;
    lauf.lies(Schreibe("tran", Datei_mit(kopf, block)), 2, 2);
    EXPECT_EQ(lauf.e.Fehlercode, 0);
    ASSERT_EQ(lauf.e.Anzahl, 3);
    EXPECT_NEAR(lauf.X[0], 2605281.175, 1e-3);
    EXPECT_NEAR(lauf.Y[0], 5652576.681, 1e-3);
    EXPECT_NEAR(lauf.N[0], 45.5, 1e-3);

    Lauf ohne;  // TRAN_Nummer 0: every TRAN is skipped with its value record
    ohne.lies(Schreibe("tran0", Datei_mit(kopf, block)), 2, 0);
    EXPECT_EQ(ohne.e.Fehlercode, 0);  // code 4 of the record "1.0" gives way to the surface
    ASSERT_EQ(ohne.e.Anzahl, 3);
    EXPECT_GT(std::fabs(ohne.X[0] - 2605281.175), 50000.0);  // not turned: a degree further west

    Lauf fehlt;  // no TRAN 3 in the file
    fehlt.lies(Schreibe("tran3", Datei_mit({"ABBI 9", "ELLI 0", "TRAN 2", "0 0 0 0 0 3600 1"}, block)), 2, 3);
    EXPECT_EQ(fehlt.e.Fehlercode, 12);
    EXPECT_EQ(fehlt.e.Anzahl, 0);
}

TEST(Undulation, SlotAndFileErrors)
{
    Lauf lauf;
    const std::string pfad = Schreibe("slots", Datei_mit({"ABBI 0", "ELLI 0"}, Drei_Punkte));
    EXPECT_EQ(lauf.lies(pfad, 3, 0, 1, 11).Fehlercode, 1);
    EXPECT_FALSE(lauf.e.Datei_gelesen);
    EXPECT_EQ(lauf.lies(pfad, 3, 0, 0, 2).Fehlercode, 1);
    // The target slot must be defined, except when the file defines it as the source.
    EXPECT_EQ(lauf.lies(pfad, 3, 0, 1, 5).Fehlercode, 1);
    EXPECT_EQ(lauf.lies(pfad, 3, 0, 5, 5).Fehlercode, 0);
    EXPECT_EQ(lauf.lies(Pfad("gibt_es_nicht")).Fehlercode, 2);
    EXPECT_FALSE(lauf.e.Datei_gelesen);
    EXPECT_EQ(lauf.lies(testing::TempDir()).Fehlercode, 2);  // a folder is no file
}

TEST(Undulation, KryptoModes)
{
    std::string blank(10, ' ');
    EXPECT_EQ(KRYPTO(blank, 10, 1), 0);
    EXPECT_EQ(blank, std::string(10, ' '));

    std::string lang(256, 'a');
    EXPECT_EQ(KRYPTO(lang, 256, 1), 1);
    EXPECT_EQ(lang, std::string(256, 'a'));

    // Every printable text up to code 125 scrambles without wrapping and comes back.
    std::string text;
    for (int i = 0; i < 255; ++i)
        text.push_back(static_cast<char>(32 + i % 94));
    std::string s = text;
    ASSERT_EQ(KRYPTO(s, 255, 1), 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int c = static_cast<unsigned char>(s[i]);
        EXPECT_GT(c, 32) << i;  // no blank, no line end in a scrambled record
        if (i < 4) {
            EXPECT_GE(c, 130) << i;  // never a letter where a keyword stands
        }
    }
    ASSERT_EQ(KRYPTO(s, 255, -1), 0);
    EXPECT_EQ(s, text);

    // Trailing blanks stay, inner blanks are scrambled; mode 0 changes nothing.
    std::string t = "AB CD   ";
    ASSERT_EQ(KRYPTO(t, static_cast<int32_t>(t.size()), 1), 0);
    EXPECT_NE(t.substr(0, 5), "AB CD");
    EXPECT_EQ(t.substr(5), "   ");
    std::string u = "AB";
    EXPECT_EQ(KRYPTO(u, 2, 0), 0);
    EXPECT_EQ(u, "AB");
    // A plain record fails descrambling in its first column.
    std::string p = "P1 1 2 3";
    EXPECT_EQ(KRYPTO(p, 8, -1), 1);

    for (unsigned char k : Krypto_Schluessel()) {
        EXPECT_GE(k, 36);
        EXPECT_LE(k, 130);
    }
}

TEST(Undulation, ExportsWriteOnlyWhatTheCodeAllows)
{
    const int32_t eins = 1, zwei = 2, bessel = 1, gk = 1;
    int32_t code = -1;
    DEFSYSTEM(&zwei, &bessel, &gk, &code);
    ASSERT_EQ(code, 0);

    const std::string pfad = Schreibe("export", Datei_mit({"ABBI 0", "ELLI 0"}, Drei_Punkte)) + "   ";
    std::vector<double> X(5), Y(5), N(5), C(8);
    std::vector<float> M(25);
    const int32_t einheit = 7, zone = 3, tran = 0, ndim = 25, elf = 11;
    int32_t nmax = 5;
    int32_t anzahl = -1;
    ::UNDLES(pfad.data(), static_cast<int32_t>(pfad.size()), &einheit, &eins, &zwei, &zone, &tran, &nmax, X.data(),
             Y.data(), N.data(), C.data(), &ndim, M.data(), &anzahl, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(anzahl, 3);
    double und = 0.0;
    const double xp = 3502000.0, yp = 5501000.0;
    ::UNDPUN(&xp, &yp, &und, &anzahl, X.data(), Y.data(), C.data());
    EXPECT_NEAR(und, Ebene(xp, yp), 1e-5);

    nmax = 5;
    anzahl = -1;
    ::UNDLES(pfad.data(), static_cast<int32_t>(pfad.size()), &einheit, &eins, &elf, &zone, &tran, &nmax, X.data(),
             Y.data(), N.data(), C.data(), &ndim, M.data(), &anzahl, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(anzahl, -1);

    const std::string fehlt = Pfad("fehlt");
    ::UNDLES(fehlt.data(), static_cast<int32_t>(fehlt.size()), &einheit, &eins, &zwei, &zone, &tran, &nmax,
             X.data(), Y.data(), N.data(), C.data(), &ndim, M.data(), &anzahl, &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(nmax, 5);
    EXPECT_EQ(anzahl, -1);
}

TEST(Undulation, NameWithNulInsideItsLengthOpensNothing)
{
    // The part before the NUL names a readable file; a name with a NUL names none.
    const int32_t eins = 1, zwei = 2, bessel = 1, gk = 1;
    int32_t code = -1;
    DEFSYSTEM(&zwei, &bessel, &gk, &code);
    ASSERT_EQ(code, 0);
    const std::string pfad = Schreibe("nul", Datei_mit({"ABBI 0", "ELLI 0"}, Drei_Punkte));
    const std::string NUL(1, '\0');
    const struct {
        std::string name;
        int32_t Fehlercode;
    } zeilen[] = {
        {pfad, 0},
        {pfad + NUL, 2},
        {pfad + NUL + "x", 2},
        {pfad + NUL + "   ", 2},
        {pfad + "   " + NUL, 2},
        {NUL + pfad, 2},
        {pfad.substr(0, 5) + NUL + pfad.substr(5), 2},
    };
    for (const auto& z : zeilen) {
        std::vector<double> X(5, -1.0), Y(5), N(5), C(8);
        std::vector<float> M(25);
        const int32_t einheit = 7, zone = 3, tran = 0, ndim = 25;
        int32_t nmax = 5;
        int32_t anzahl = -1;
        code = -1;
        ::UNDLES(z.name.data(), static_cast<int32_t>(z.name.size()), &einheit, &eins, &zwei, &zone, &tran, &nmax,
                 X.data(), Y.data(), N.data(), C.data(), &ndim, M.data(), &anzahl, &code);
        const std::size_t nul = z.name.find('\0');
        EXPECT_EQ(code, z.Fehlercode) << "NUL at " << nul;
        if (z.Fehlercode == 2) {
            EXPECT_EQ(anzahl, -1) << "NUL at " << nul;
            EXPECT_EQ(nmax, 5) << "NUL at " << nul;
            EXPECT_EQ(X[0], -1.0) << "NUL at " << nul;
        } else {
            EXPECT_EQ(anzahl, 3);
        }
    }
}

}  // namespace
