// The boundary-file optimiser on small files built here: the cases of its
// rules as a table of input and expected output, random files against a plain
// quadratic reference written from the rules, and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kalmor/dialogs/verwgrenz_optimierer.h"

namespace {

namespace fs = std::filesystem;
using kalmor::Optimiere_Verwaltungsgrenzdatei;
using kalmor::Optimierungsergebnis;

fs::path Ordner()
{
    static const fs::path o = [] {
        fs::path p = fs::path(::testing::TempDir()) / ("optimierer_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return o;
}

std::string Lies(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Schreibe(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Mit_CRLF(const std::vector<std::string>& zeilen)
{
    std::string s;
    for (const auto& z : zeilen) s += z + "\r\n";
    return s;
}

// Runs the optimiser on the lines (CR LF) and returns the lines of the copy.
std::vector<std::string> Optimiere(const std::vector<std::string>& zeilen, const std::string& name,
                                   Optimierungsergebnis* ergebnis = nullptr)
{
    const fs::path ein = Ordner() / name;
    Schreibe(ein, Mit_CRLF(zeilen));
    const Optimierungsergebnis r = Optimiere_Verwaltungsgrenzdatei(ein.string(), ein.string() + "_neu");
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::fertig);
    if (ergebnis) *ergebnis = r;
    const std::string aus = Lies(ein.string() + "_neu");
    std::vector<std::string> z;
    std::size_t pos = 0;
    while (pos < aus.size()) {
        const std::size_t ende = aus.find("\r\n", pos);
        EXPECT_NE(ende, std::string::npos) << "every line ends with CR LF";
        if (ende == std::string::npos) break;
        z.push_back(aus.substr(pos, ende - pos));
        pos = ende + 2;
    }
    return z;
}

struct Fall {
    const char* name;
    std::vector<std::string> ein;
    std::vector<std::string> aus;
};

// Points as the file writes them: easting and northing within columns 3 to 32.
const std::string A = "3500000.00 5800000.00";
const std::string B = "3500100.00 5800000.00";
const std::string C = "3500100.00 5800100.00";
const std::string D = "3500000.00 5800100.00";
const std::string E = "3500200.00 5800000.00";
const std::string F = "3500200.00 5800100.00";

class Optimiererfaelle : public ::testing::TestWithParam<Fall> {};

TEST_P(Optimiererfaelle, SchreibtErwarteteKopie)
{
    const Fall& f = GetParam();
    EXPECT_EQ(Optimiere(f.ein, f.name), f.aus);
}

// The copy optimised again is the same copy: nothing more is dropped, closed
// or opened.
TEST_P(Optimiererfaelle, EigeneAusgabeBleibtGleich)
{
    const Fall& f = GetParam();
    Optimierungsergebnis r;
    EXPECT_EQ(Optimiere(f.aus, std::string(f.name) + "_wieder", &r), f.aus);
    EXPECT_EQ(r.Verworfene_Segmente, 0u);
    EXPECT_EQ(r.Schliessende_Segmente, 0u);
    EXPECT_EQ(r.Geoeffnete_Gruppen, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Regeln, Optimiererfaelle,
    ::testing::Values(
        Fall{"ring_geschlossen",
             {"# 1 1 1 KRS Nord", "0 " + A, "1 " + B, "1 " + C, "1 " + D, "1 " + A},
             {"# 1 1 1 KRS Nord", "2 " + A, "1 " + B, "1 " + C, "1 " + D, "1 " + A}},
        Fall{"ring_offen_bekommt_schluss",
             {"# 1 1 1 KRS Nord", "0 " + A, "1 " + B, "1 " + C, "1 " + D},
             {"# 1 1 1 KRS Nord", "2 " + A, "1 " + B, "1 " + C, "1 " + D, "1 " + A}},
        // The shared border B-C is traced C->B by the second area: dropped there,
        // and only the second header becomes an open-line header.
        Fall{"nachbarflaechen",
             {"# 1 1 1 KRS West", "0 " + A, "1 " + B, "1 " + C, "1 " + D, "1 " + A, "# 1 1 1 KRS Ost", "0 " + B,
              "1 " + E, "1 " + F, "1 " + C, "1 " + B},
             {"# 1 1 1 KRS West", "2 " + A, "1 " + B, "1 " + C, "1 " + D, "1 " + A, "@ 1 1 1 KRS Ost", "2 " + B,
              "1 " + E, "1 " + F, "1 " + C}},
        Fall{"hin_und_zurueck_in_einer_gruppe",
             {"# 1 1 1 GEM Dorf", "0 " + A, "1 " + B, "1 " + A},
             {"@ 1 1 1 GEM Dorf", "2 " + A, "1 " + B}},
        // A dropped segment in the middle: the chain goes on with a new start.
        Fall{"kette_unterbrochen",
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "2 " + C, "1 " + B, "1 " + A, "1 " + D, "1 " + E},
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "2 " + C, "1 " + B, "2 " + A, "1 " + D, "1 " + E}},
        Fall{"nach_kopf_immer_start",
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "@ 1 1 1 RBZ", "1 " + C},
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "@ 1 1 1 RBZ", "2 " + B, "1 " + C}},
        // A blank point text: the segment after the header starts at the blank
        // point, not at the last point before the header ("f"), so it needs
        // its "2" line like every first segment of a group.
        Fall{"blanker_punkt_nach_kopf", {"10f", "@", "1", "1"}, {"1 f", "@", "2", "1"}},
        Fall{"andere_zeilen_fallen_weg",
             {"; Kommentar", "", "X " + A, " 1 " + A, "@ 1 1 1 LND", "0 " + A, "1 " + B},
             {"@ 1 1 1 LND", "2 " + A, "1 " + B}},
        Fall{"leere_datei", {}, {}},
        Fall{"kopf_allein", {"#   1 1 1 KRS Leer          "}, {"#   1 1 1 KRS Leer"}},
        // Columns after 32 of a point line and after 62 of a header are gone.
        Fall{"spalten_abgeschnitten",
             {"@ " + std::string(58, 'k') + "ABCDEF", "2 " + A + std::string(9, ' ') + "Rest", "1 " + B + std::string(9, ' ') + "x"},
             {"@ " + std::string(58, 'k') + "AB", "2 " + A, "1 " + B}},
        // "0" in an open-line group and "2" in an area never start a ring.
        Fall{"keine_ringe_ausser_0_in_flaeche",
             {"@ 1 1 1 LND", "0 " + A, "1 " + B, "1 " + C, "# 1 1 1 KRS", "2 " + D, "1 " + E, "1 " + F},
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "1 " + C, "# 1 1 1 KRS", "2 " + D, "1 " + E, "1 " + F}},
        // Points compare as text: the same place written differently is another point.
        Fall{"punkte_als_text",
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "2 " + B, "1 3500000.0 5800000.00"},
             {"@ 1 1 1 LND", "2 " + A, "1 " + B, "1 3500000.0 5800000.00"}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

TEST(Optimierer, ZaehltWasErTut)
{
    Optimierungsergebnis r;
    Optimiere({"# 1 1 1 KRS West", "0 " + A, "1 " + B, "1 " + C, "1 " + D, "# 1 1 1 KRS Ost", "0 " + B, "1 " + E,
               "1 " + F, "1 " + C},
              "zaehlen", &r);
    EXPECT_EQ(r.Kopfzeilen, 2u);
    EXPECT_EQ(r.Segmente, 8u);  // 3 + closing, 3 + closing
    EXPECT_EQ(r.Schliessende_Segmente, 2u);
    EXPECT_EQ(r.Verworfene_Segmente, 1u);  // C->B of the second ring's closing segment
    EXPECT_EQ(r.Geoeffnete_Gruppen, 1u);
}

TEST(Optimierer, AlteDateiBleibtUnveraendertUndNeueWirdErsetzt)
{
    const fs::path ein = Ordner() / "bleibt.dat";
    const std::string inhalt = Mit_CRLF({"# 1 1 1 KRS", "0 " + A, "1 " + B, "1 " + A, "; Ende"});
    Schreibe(ein, inhalt);
    Schreibe(ein.string() + "_neu", "alter Inhalt\r\n");
    const auto r = Optimiere_Verwaltungsgrenzdatei(ein.string(), kalmor::Optimierte_Grenzdatei(ein.string()));
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::fertig);
    EXPECT_EQ(Lies(ein), inhalt);
    EXPECT_EQ(Lies(ein.string() + "_neu"), Mit_CRLF({"@ 1 1 1 KRS", "2 " + A, "1 " + B}));
    // No temporary file is left beside the copy.
    for (const auto& e : fs::directory_iterator(Ordner()))
        EXPECT_EQ(e.path().filename().string().find("bleibt.dat_neu."), std::string::npos) << e.path();
}

TEST(Optimierer, FehlendeEingabeSchreibtNichts)
{
    const fs::path ein = Ordner() / "gibt_es_nicht.dat";
    const auto r = Optimiere_Verwaltungsgrenzdatei(ein.string(), ein.string() + "_neu");
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::Eingabe_nicht_lesbar);
    EXPECT_FALSE(fs::exists(ein.string() + "_neu"));
    // A folder is no boundary file either.
    const auto o = Optimiere_Verwaltungsgrenzdatei(Ordner().string(), (Ordner() / "ordner_neu").string());
    EXPECT_EQ(o.status, Optimierungsergebnis::Status::Eingabe_nicht_lesbar);
}

TEST(Optimierer, NichtSchreibbareAusgabeWirdGemeldet)
{
    const fs::path ein = Ordner() / "ziel_fehlt.dat";
    Schreibe(ein, Mit_CRLF({"@ 1 1 1 LND", "2 " + A, "1 " + B}));
    const auto r = Optimiere_Verwaltungsgrenzdatei(ein.string(), (Ordner() / "kein_ordner" / "x_neu").string());
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::Ausgabe_nicht_schreibbar);
}

// Another program saves the old copy by rename while the new one is written,
// and the save is taken back: its file stays, and the result names where the
// copy that stood there before was kept.
TEST(Optimierer, EineVerdraengteFassungWirdGenannt)
{
    const fs::path ein = Ordner() / "verdraengt.dat";
    Schreibe(ein, Mit_CRLF({"@ 1 1 1 LND", "2 " + A, "1 " + B}));
    const fs::path aus = ein.string() + "_neu";
    Schreibe(aus, "alter Inhalt\r\n");
    bool gespeichert = false;
    const auto anderes_programm = [&](kalmor::Schreibschritt s, const fs::path&) {
        if (s != kalmor::Schreibschritt::Ordner_sichern || gespeichert) return false;
        gespeichert = true;
        Schreibe(Ordner() / "fremd", "vom anderen Programm\r\n");
        fs::rename(Ordner() / "fremd", aus);
        return true;  // the folder sync fails: the save is taken back
    };
    const auto r = Optimiere_Verwaltungsgrenzdatei(ein.string(), aus.string(), {}, anderes_programm);
    ASSERT_TRUE(gespeichert);
    // Without the exchange of two names the old copy is replaced at once: nothing to keep.
    if (r.status == Optimierungsergebnis::Status::fertig) GTEST_SKIP() << "the file system cannot exchange two names";
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::Ausgabe_nicht_schreibbar);
    EXPECT_EQ(Lies(aus), "vom anderen Programm\r\n");
    const std::string vor = "Die Fassung, die dort vorher stand, wurde als ";
    const auto a = r.Ausgabe_Hinweise.find(vor);
    const auto b = r.Ausgabe_Hinweise.find(" aufbewahrt.", a);
    ASSERT_NE(a, std::string::npos) << r.Ausgabe_Hinweise;
    ASSERT_NE(b, std::string::npos) << r.Ausgabe_Hinweise;
    EXPECT_EQ(Lies(r.Ausgabe_Hinweise.substr(a + vor.size(), b - a - vor.size())), "alter Inhalt\r\n");
}

TEST(Optimierer, LiestAuchLFUndCR)
{
    const fs::path ein = Ordner() / "zeilenenden.dat";
    Schreibe(ein, "@ 1 1 1 LND\n2 " + A + "\r1 " + B + "\n1 " + A);
    ASSERT_EQ(Optimiere_Verwaltungsgrenzdatei(ein.string(), ein.string() + "_neu").status,
              Optimierungsergebnis::Status::fertig);
    EXPECT_EQ(Lies(ein.string() + "_neu"), Mit_CRLF({"@ 1 1 1 LND", "2 " + A, "1 " + B}));
}

TEST(Optimierer, LaesstEreignisseDurch)
{
    const fs::path ein = Ordner() / "gross.dat";
    std::vector<std::string> z{"@ 1 1 1 LND", "2 3000000.00 5000000.00"};
    for (int i = 1; i <= 60000; ++i) z.push_back("1 " + std::to_string(3000000 + i) + ".00 5000000.00");
    Schreibe(ein, Mit_CRLF(z));
    int aufrufe = 0;
    const auto r = Optimiere_Verwaltungsgrenzdatei(ein.string(), ein.string() + "_neu", [&] { ++aufrufe; });
    EXPECT_EQ(r.status, Optimierungsergebnis::Status::fertig);
    EXPECT_EQ(r.Segmente, 60000u);
    EXPECT_GT(aufrufe, 3);
}

// ---------------------------------------------------------------- reference
// The straightforward way: 62-character entries, the quadratic comparison and
// the nearest header before a dropped entry. Slow, plain, independent.
std::vector<std::string> Referenz(const std::vector<std::string>& zeilen)
{
    auto breit = [](std::string s) {
        s = s.substr(0, std::min<std::size_t>(s.size(), 62));
        s.resize(62, ' ');
        return s;
    };
    std::vector<std::string> e;
    std::string L(30, ' '), F(30, ' ');
    bool flaeche = false;
    int ring = 0;  // 0 none, 1 started, 2 open
    auto schliesse = [&] {
        if (ring == 2 && L != F) e.push_back("1 " + L + F);
    };
    for (const auto& roh : zeilen) {
        if (roh.empty()) continue;
        const std::string z = breit(roh);
        const std::string p = z.substr(2, 30);
        switch (z[0]) {
        case '1':
            e.push_back("1 " + L + p);
            if (ring == 1) {
                ring = 2;
                F = L;
            }
            L = p;
            break;
        case '0': schliesse(); L = p; ring = flaeche ? 1 : 0; break;
        case '2': schliesse(); L = p; ring = 0; break;
        case '#': schliesse(); e.push_back(z); flaeche = true; ring = 0; break;
        case '@': schliesse(); e.push_back(z); flaeche = false; ring = 0; break;
        default: break;
        }
    }
    schliesse();
    const std::size_t n = e.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (e[i][0] != '1') continue;
        const std::string a = e[i].substr(2, 30), b = e[i].substr(32, 30);
        for (std::size_t j = i + 1; j < n; ++j) {
            if (e[j][0] != '1') continue;
            const std::string a2 = e[j].substr(2, 30), b2 = e[j].substr(32, 30);
            if ((a2 == a && b2 == b) || (a2 == b && b2 == a)) {
                e[j] = "X " + a2 + b2;
                for (std::size_t k = j; k-- > 0;)
                    if (e[k][0] == '#' || e[k][0] == '@') {
                        e[k].replace(0, 2, "@ ");
                        break;
                    }
            }
        }
    }
    auto rtrim = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::vector<std::string> aus;
    std::string W(30, ' ');
    for (const auto& x : e) {
        if (x[0] == '#' || x[0] == '@') {
            std::string t = rtrim(x);
            t.erase(0, t.find_first_not_of(' '));
            aus.push_back(t);
            W = "";  // no point text: the group's first segment always starts a chain
        } else if (x[0] == '1') {
            const std::string a = x.substr(2, 30), b = x.substr(32, 30);
            if (a != W) aus.push_back(rtrim("2 " + a));
            aus.push_back(rtrim("1 " + b));
            W = b;
        }
    }
    return aus;
}

TEST(Optimierer, GleichtDerQuadratischenReferenzAufZufallsdateien)
{
    std::mt19937 zufall(20261212);
    const std::vector<std::string> kopf{"# 1 1 1 KRS", "@ 1 1 1 LND", "#1 2 3 GEM", "@   x y z SO1"};
    for (int datei = 0; datei < 44; ++datei) {
        std::vector<std::string> z;
        // The last files are larger, with thousands of distinct points.
        const bool gross = datei >= 40;
        const int n = gross ? 2500 : 20 + static_cast<int>(zufall() % 200);
        const unsigned spalten = gross ? 60 : 5, zeilen_ = gross ? 50 : 4;
        for (int k = 0; k < n; ++k) {
            const int w = static_cast<int>(zufall() % 100);
            // Few distinct points, so segments repeat in both directions.
            const std::string p = std::to_string(3500000 + zufall() % spalten) + ".00 " +
                                  std::to_string(5800000 + zufall() % zeilen_) + ".00";
            if (w < 5) z.push_back(kopf[zufall() % kopf.size()]);
            else if (w < 15) z.push_back("0 " + p);
            else if (w < 22) z.push_back("2 " + p);
            else if (w < 25) z.push_back(w == 23 ? "" : "; " + p);
            else z.push_back("1 " + p);
        }
        EXPECT_EQ(Optimiere(z, "zufall" + std::to_string(datei) + ".dat"), Referenz(z)) << "file " << datei;
    }
}

}  // namespace
