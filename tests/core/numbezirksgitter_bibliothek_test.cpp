// The grids through the real libdorvalix.so (via the binder) for windows in
// Gauss-Krüger and UTM data. Node positions are checked against PROJ's exact
// transverse Mercator with the datum shift written out from its closed form;
// sheet numbers against the published TK 25 sheets of a few known places.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <proj.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

#include "echte_bibliothek.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/numbezirksgitter.h"

namespace kalmor {
namespace {

// A PROJ transverse Mercator in world metres of the system (zone in the millions).
class Projektion {
public:
    Projektion(const std::string& ellipsoid, double lon_0, double k_0, int zone)
        : ctx_(proj_context_create()) {
        const std::string def = "+proj=tmerc +algo=poder_engsager " + ellipsoid + " +lon_0=" + std::to_string(lon_0) +
                                " +k_0=" + std::to_string(k_0) + " +x_0=" + std::to_string(zone * 1e6 + 500000) +
                                " +y_0=0 +units=m +no_defs";
        pj_ = proj_create(ctx_, def.c_str());
    }
    ~Projektion() {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    Projektion(const Projektion&) = delete;
    Projektion& operator=(const Projektion&) = delete;
    bool gueltig() const { return pj_ != nullptr; }

    void vorwaerts(double B, double L, double& R, double& H) const {
        const PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(L), proj_torad(B), 0, 0));
        R = c.xy.x;
        H = c.xy.y;
    }
    void rueckwaerts(double R, double H, double& B, double& L) const {
        const PJ_COORD c = proj_trans(pj_, PJ_INV, proj_coord(R, H, 0, 0));
        B = proj_todeg(c.lp.phi);
        L = proj_todeg(c.lp.lam);
    }

private:
    PJ_CONTEXT* ctx_;
    PJ* pj_ = nullptr;
};

const std::string kBessel = "+ellps=bessel";
const std::string kGRS80 = "+ellps=GRS80";

Projektion GK(int streifen) { return Projektion(kBessel, 3.0 * streifen, 1.0, streifen); }
Projektion UTM(int zone) { return Projektion(kGRS80, 6.0 * zone - 183, 0.9996, zone); }

// The datum shift of a parameter row, written out from its definition
// (dB, dL, Rot in arc seconds; scale terms per 3600).
void Verschiebe(const Transformationsparameter& p, double v, double& B, double& L) {
    const double rho = 1296000.0 / 6.28318530717959;
    const double kB = 1 + v * p.mB / 3600, kL = 1 + v * p.mL / 3600, r = v * p.Rot / rho;
    const double b = (B - 50) * kB + v * p.dB / 3600 + 50 - kL * L * r;
    const double l = (B - 50) * kB * r + v * p.dL / 3600 + kL * L;
    B = b;
    L = l;
}

enum class Daten { Gauss_Krueger, UTM };

struct Gitterkern {
    fakes::FakeUiHooks ui;
    fakes::FakePrinterService drucker;
    fakes::FakeTextMeasurer textmass;
    Echte_Bibliothek koordinaten;
    fakes::FakeProfileStore profile;
    fakes::FakePlatformFolders ordner;
    Core core{Dienste{ui, drucker, textmass, koordinaten, profile, ordner}};

    Gitterkern(Daten daten, std::int32_t Gitterart, int zone, int streifen = -99) {
        Initialisiere_Core(core);
        auto& a = core.teil.objektauswahl;
        a.Gitterart = Gitterart;
        const bool gk = daten == Daten::Gauss_Krueger;
        a.Bezugssystem = gk ? 1 : 2;
        a.Bezug_Ellipsoid = gk ? 1 : 4;
        a.Bezug_Abbildung = gk ? 1 : 2;
        a.Meridianstreifen = streifen;
        core.geo.Min_Rechtswert = zone * 1e6 + 400000;
    }
    Transformationsparameter zeile() const {
        return core.einstellungen.Numbez_Tr(core.teil.objektauswahl.Bezugssystem);
    }
};

class Gitter_mit_Bibliothek : public ::testing::Test {
protected:
    void SetUp() override {
        Dorvalix_Bibliothek probe;
        if (!probe.verfuegbar()) GTEST_FAIL() << "libdorvalix.so is not next to the test program";
    }
};

TEST_F(Gitter_mit_Bibliothek, KilometreSquaresOfGaussKruegerDataLieOnTheWholeKilometres) {
    Gitterkern k(Daten::Gauss_Krueger, 2, 3, 3);
    Bilde_Kilometerquadrate(k.core, 3480300, 5550100, 3483700, 5552900);
    const auto& g = k.core.gitter;
    ASSERT_EQ(g.Gitter_Zeilen, 5U);   // E 3480 .. 3484
    ASSERT_EQ(g.Gitter_Spalten, 4U);  // N 5550 .. 5553
    for (std::size_t r = 1; r <= g.Gitter_Zeilen; ++r) {
        for (std::size_t s = 1; s <= g.Gitter_Spalten; ++s) {
            const auto& kn = g.knoten[(r - 1) * g.Gitter_Spalten + s];
            const long long E = 3480 + static_cast<long long>(r) - 1, N = 5550 + static_cast<long long>(s) - 1;
            EXPECT_NEAR(kn.Gitter_R, E * 1000.0, 1e-3);
            EXPECT_NEAR(kn.Gitter_H, N * 1000.0, 1e-3);
            EXPECT_EQ(kn.Gitter_Name, std::to_string(E) + std::to_string(N));
        }
    }
}

TEST_F(Gitter_mit_Bibliothek, KilometreSquaresOfUTMDataAgreeWithPROJ) {
    // Near Frankfurt in UTM zone 32 (ETRS 89), counted in Gauss-Krüger strip 3.
    Gitterkern k(Daten::UTM, 3, 32, 3);
    const double west = 32474200, sued = 5550300, ost = 32477900, nord = 5553800;
    Bilde_Kilometerquadrate(k.core, west, sued, ost, nord);
    const auto& g = k.core.gitter;
    ASSERT_GT(g.knoten.Anzahl(), 0U);
    const Projektion gk = GK(3), utm = UTM(32);
    ASSERT_TRUE(gk.gueltig() && utm.gueltig());

    const Text& erster = g.knoten[1].Gitter_Name;
    ASSERT_EQ(erster.size(), 8U);
    const long long E0 = std::stoll(erster.substr(0, 4)), N0 = std::stoll(erster.substr(4));
    for (std::size_t r = 1; r <= g.Gitter_Zeilen; ++r) {
        for (std::size_t s = 1; s <= g.Gitter_Spalten; ++s) {
            const auto& kn = g.knoten[(r - 1) * g.Gitter_Spalten + s];
            const long long E = E0 + static_cast<long long>(r) - 1, N = N0 + static_cast<long long>(s) - 1;
            double B = 0, L = 0, R = 0, H = 0;
            gk.rueckwaerts(E * 1000.0, N * 1000.0, B, L);
            Verschiebe(k.zeile(), 1, B, L);  // DHDN to ETRS 89
            utm.vorwaerts(B, L, R, H);
            EXPECT_NEAR(kn.Gitter_R, R, 2e-3) << E << " " << N;
            EXPECT_NEAR(kn.Gitter_H, H, 2e-3) << E << " " << N;
        }
    }
    // The grid covers the window.
    EXPECT_LT(g.knoten[1].Gitter_R, west);
    EXPECT_LT(g.knoten[1].Gitter_H, sued);
    EXPECT_GT(g.knoten[g.knoten.Anzahl()].Gitter_R, ost);
    EXPECT_GT(g.knoten[g.knoten.Anzahl()].Gitter_H, nord);
    // ALK info text of the first node: the western neighbour first.
    const auto zwei = [](long long v) {
        std::string t = std::to_string(v);
        if (t.size() < 2) t.insert(0, 1, '0');
        return t;
    };
    const std::string west_alk = zwei((E0 - 1) / 100) + zwei(N0 / 100) + zwei((E0 - 1) % 100) + zwei(N0 % 100);
    EXPECT_EQ(g.knoten[1].Gitter_Infotext.substr(0, 11), " " + west_alk + " |");
}

// The grid drawn while no descriptor is free, in a process where the library is not
// loaded yet: that drawing lacks it and the library says why; the next, with
// descriptors free, has it. Ends the process: 0 when every check holds, else 1 after a
// line on the check that failed.
[[noreturn]] void Gitter_ohne_freie_Deskriptoren() {
    const auto pruefe = [](bool gut, const char* was) {
        if (!gut) {
            std::fprintf(stderr, "failed: %s\n", was);
            std::fflush(stderr);
            ::_exit(1);
        }
    };
    pruefe(dlopen(KALMOR_BINARY_DIR "/bin/libdorvalix.so", RTLD_NOW | RTLD_NOLOAD) == nullptr, "not loaded before");
    Gitterkern k(Daten::Gauss_Krueger, 2, 3, 3);
    rlimit wenige{};
    ::getrlimit(RLIMIT_NOFILE, &wenige);
    wenige.rlim_cur = std::min<rlim_t>(wenige.rlim_cur, 128);
    ::setrlimit(RLIMIT_NOFILE, &wenige);
    std::vector<int> belegt;
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) belegt.push_back(fd);
    Bilde_Kilometerquadrate(k.core, 3480300, 5550100, 3483700, 5552900);
    const std::size_t ohne = k.core.gitter.knoten.Anzahl();
    const Text grund = k.koordinaten.Ladefehler();
    for (const int fd : belegt) ::close(fd);
    pruefe(ohne == 0, "no grid while the library cannot be loaded");
    pruefe(grund.find(std::strerror(EMFILE)) != std::string::npos, "the loader's reason");
    Bilde_Kilometerquadrate(k.core, 3480300, 5550100, 3483700, 5552900);
    pruefe(k.core.gitter.Gitter_Zeilen == 5 && k.core.gitter.Gitter_Spalten == 4, "the grid at the next drawing");
    pruefe(k.koordinaten.Ladefehler().empty(), "no reason once loaded");
    std::fflush(stderr);
    ::_exit(0);
}

TEST(Gitter_ohne_Deskriptoren, Eine_Zeichnung_ohne_Bibliothek_schaltet_sie_nicht_fuer_den_Lauf_ab) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' check of an object's type at a virtual call looks at its memory
    // through a pipe of its own, which a full table refuses: a false report.
    GTEST_SKIP() << "the sanitizer build cannot check types without a free descriptor";
#endif
    // "threadsafe": the test program starts afresh for it, without the library the
    // other tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Gitter_ohne_freie_Deskriptoren(), ::testing::ExitedWithCode(0), "");
}

// The sheet of a place: the named node whose cell holds the point.
Text Blatt_von(const Gittermodell& g, double x, double y) {
    for (std::size_t r = 1; r < g.Gitter_Zeilen; ++r) {
        for (std::size_t s = 1; s < g.Gitter_Spalten; ++s) {
            const std::size_t n = (r - 1) * g.Gitter_Spalten + s;
            const auto& sw = g.knoten[n];
            const auto& nw = g.knoten[n + 1];
            const auto& so = g.knoten[n + g.Gitter_Spalten];
            if (sw.Gitter_R <= x && x < so.Gitter_R && sw.Gitter_H <= y && y < nw.Gitter_H) return sw.Gitter_Name;
        }
    }
    return "?";
}

struct Ort {
    const char* name;
    double B, L;  // degrees, ETRS 89
    const char* tk25;  // published sheet number
    int gk_streifen;
    int utm_zone;
};

TEST_F(Gitter_mit_Bibliothek, KnownPlacesLieOnTheirPublishedTK25Sheets) {
    const Ort orte[] = {
        {"Heidelberg", 49.41, 8.69, "6518", 3, 32},
        {"Frankfurt am Main", 50.11, 8.68, "5818", 3, 32},
        {"Bonn", 50.73, 7.10, "5208", 2, 32},
        {"M\xFCnchen", 48.14, 11.58, "7835", 4, 32},
    };
    for (const auto& o : orte) {
        for (const Daten daten : {Daten::Gauss_Krueger, Daten::UTM}) {
            const bool gk = daten == Daten::Gauss_Krueger;
            const int zone = gk ? o.gk_streifen : o.utm_zone;
            Gitterkern k(daten, 1, zone);
            double B = o.B, L = o.L;
            if (gk) Verschiebe(k.core.einstellungen.Numbez_Tr(2), -1, B, L);  // ETRS 89 to DHDN
            double x = 0, y = 0;
            (gk ? GK(zone) : UTM(zone)).vorwaerts(B, L, x, y);
            Bilde_Blattschnitt(k.core, x - 200, y - 200, x + 200, y + 200);
            EXPECT_EQ(Blatt_von(k.core.gitter, x, y), o.tk25) << o.name << (gk ? " GK" : " UTM");
        }
    }
}

TEST_F(Gitter_mit_Bibliothek, SheetCornersAgreeWithPROJ) {
    // TK 50 in UTM data, TK 25 in Gauss-Krüger data: node (i, j) is the corner
    // at latitude i x 6k' and longitude j x 10k' of DHDN.
    struct Fall {
        Daten daten;
        std::int32_t Gitterart;
        int k;
        int zone;
        double B, L;  // a point of the window, DHDN degrees
    };
    const Fall faelle[] = {{Daten::Gauss_Krueger, 1, 1, 3, 50.11, 8.68}, {Daten::UTM, 4, 2, 32, 52.41, 7.34}};
    for (const auto& f : faelle) {
        const bool gk = f.daten == Daten::Gauss_Krueger;
        Gitterkern k(f.daten, f.Gitterart, f.zone);
        const Projektion proj = gk ? GK(f.zone) : UTM(f.zone);
        double x = 0, y = 0;
        double B = f.B, L = f.L;
        Verschiebe(k.zeile(), 1, B, L);
        proj.vorwaerts(B, L, x, y);
        Bilde_Blattschnitt(k.core, x - 3000, y - 3000, x + 3000, y + 3000);
        const auto& g = k.core.gitter;
        ASSERT_GT(g.knoten.Anzahl(), 0U);
        // The first node is the corner one sheet south-west of the window's sheet range.
        const long long j0 = static_cast<long long>(std::floor(f.L * 6 / f.k)) - 1 - 1;
        const long long i0 = static_cast<long long>(std::floor(f.B * 10 / f.k)) - 1 - 1;
        for (std::size_t r = 1; r <= g.Gitter_Zeilen; ++r) {
            for (std::size_t s = 1; s <= g.Gitter_Spalten; ++s) {
                const auto& kn = g.knoten[(r - 1) * g.Gitter_Spalten + s];
                double b = static_cast<double>((i0 + static_cast<long long>(s) - 1) * 6 * f.k) / 60;
                double l = static_cast<double>((j0 + static_cast<long long>(r) - 1) * 10 * f.k) / 60;
                Verschiebe(k.zeile(), 1, b, l);
                double R = 0, H = 0;
                proj.vorwaerts(b, l, R, H);
                if (r == 1 && s == 1) {
                    // Anchor: the window reaches into the second sheet row and column at most.
                    ASSERT_NEAR(kn.Gitter_R, R, 1.0) << "first node is not the expected corner";
                }
                EXPECT_NEAR(kn.Gitter_R, R, 2e-3);
                EXPECT_NEAR(kn.Gitter_H, H, 2e-3);
            }
        }
    }
}

}  // namespace
}  // namespace kalmor
