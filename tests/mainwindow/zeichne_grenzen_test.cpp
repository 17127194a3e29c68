// The administrative-boundary layer: the Verwaltungsgrenzendatei read by its rules
// (levels and pens, stop keyword, chains across headers, skipped lines), the faults
// built soundly (a continuation before any chain start, an unreadable file, a missing
// library: reported once), the cache of converted chains, and the conversion through
// the real coordinate library against PROJ.
#include <fcntl.h>
#include <proj.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <numbers>

#include "kalmor/mainwindow/programm.h"
#include "zeichne_probe.h"

namespace {

using namespace zeichne_probe;
using platform::Grundart;

// Grid and geographic coordinates as one linear map each way, so that a file written
// in world metres comes back where it was written (the datum-shift row is zero).
void Lineare_Bibliothek(fakes::FakeCoordLib& lib)
{
    lib.gkggeg = [](std::int32_t, double R, double H, std::int32_t& zone, double& B, double& L, std::int32_t,
                    std::int32_t& f) {
        zone = 0, B = H / 1000, L = R / 1000, f = 0;
    };
    lib.geggko = [](std::int32_t, double B, double L, std::int32_t&, double& R, double& H, std::int32_t,
                    std::int32_t& f) {
        R = L * 1000, H = B * 1000, f = 0;
    };
}

struct Grenzprobe : Probe {
    QTemporaryDir dir;
    Grenzspeicher speicher;

    Grenzprobe()
    {
        Lineare_Bibliothek(k.koordinaten);
        Objektauswahl& o = k.core.teil.objektauswahl;
        o.Bezugssystem = 1;  // DHDN: the row of zeros
        o.Verwaltungsgrenzen_Ebene = 7;
        Einstellungen& e = k.core.einstellungen;
        for (int l = 1; l <= 7; ++l) {
            e.grenzdrw[l] = l;  // width tells the level
            e.grenzrgb[l] = platform::RGB(10 * l, 0, 0);
        }
        e.Grenzdatei_Pfad = dir.path().toStdString() + "/verwgrenz.dat";
    }
    void schreibe(const std::string& inhalt)
    {
        std::ofstream(k.core.einstellungen.Grenzdatei_Pfad, std::ios::binary | std::ios::trunc) << inhalt;
    }
    void zeichne()
    {
        Ebenenziel z = ziel();
        Zeichne_Verwaltungsgrenzen(k.core, z, speicher);
    }
    // Widths of the recorded segments in order.
    std::vector<int> breiten() const
    {
        std::vector<int> b;
        for (const auto& e : linien())
            b.push_back(e.stift.breite);
        return b;
    }
};

// One chain of one segment per level, with the level's keyword.
const char* const kDatei_alle_Ebenen =
    "@ 1 0 0 LND\r\n2 1010 2010\r\n1 1020 2010\r\n"
    "@ 2 0 0 RBZ\r\n2 1010 2020\r\n1 1020 2020\r\n"
    "@ 3 0 0 KFS\r\n2 1010 2030\r\n1 1020 2030\r\n"
    "@ 3 0 0 KRS\r\n2 1010 2040\r\n1 1020 2040\r\n"
    "@ 4 0 0 gem\r\n2 1010 2050\r\n1 1020 2050\r\n"
    "@ 5 0 0 SO1\r\n2 1010 2060\r\n1 1020 2060\r\n"
    "@ 6 0 0 SO2\r\n2 1010 2070\r\n1 1020 2070\r\n"
    "@ 7 0 0 SO3\r\n2 1010 2080\r\n1 1020 2080\r\n";

TEST(Verwaltungsgrenzen, EbenenUndStoppwort)
{
    struct Fall {
        std::int32_t ebene;
        std::vector<int> breiten;  // widths of the drawn segments = their levels
    };
    const Fall faelle[] = {
        {1, {1}},
        {2, {1, 2, 3}},  // KFS before the first KRS is drawn at level 2
        {3, {1, 2, 3, 3}},
        {4, {1, 2, 3, 3, 4}},  // the lower-case "gem" selects the GEM pen
        {6, {1, 2, 3, 3, 4, 5, 6}},
        {7, {1, 2, 3, 3, 4, 5, 6, 7}},
    };
    for (const Fall& f : faelle) {
        Grenzprobe p;
        p.schreibe(kDatei_alle_Ebenen);
        p.k.core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = f.ebene;
        p.zeichne();
        EXPECT_EQ(p.breiten(), f.breiten) << "level " << f.ebene;
        if (!p.linien().empty()) {
            EXPECT_EQ(p.linien()[0].stift.farbe, platform::RGB(10, 0, 0));
            EXPECT_TRUE(Linie_ist(p.linien()[0], 10, 10, 20, 10));
        }
    }
    // A lower-case stop keyword stops as the upper-case one does.
    Grenzprobe p;
    p.schreibe(kDatei_alle_Ebenen);
    p.k.core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 3;
    p.zeichne();
    EXPECT_EQ(p.linien().size(), 4u);
}

TEST(Verwaltungsgrenzen, KettenUeberKopfzeilenUndUebergangeneZeilen)
{
    Grenzprobe p;
    p.flaeche.DrawWidth(9);  // the pen in force before the first header
    p.schreibe(
        "1 1100 2100\r\n"            // a continuation before any chain start: ignored
        "2 1010 2010\r\n1 1020 2010\r\n"  // before any header: the pen in force
        "# 1 0 0 RBZ Ring\r\n"
        "1 1030 2020\r\n"            // continues from (1020, 2010) with the RBZ pen
        "2 1050 2050\r\n1 1060 2050\r\n1 1060 2060\r\n1 1050 2060\r\n"  // ring left open
        "\r\n X 1 2\r\nX 1 2\r\n 1 1200 2200\r\n"
        "@ 1 0 0 XYZ unknown keyword\r\n"  // no pen change
        "1 1070 2070\r\n"
        "0 1,5e3 2.1e3\r\n1 1150,5 2100\r\n"  // decimal comma and dot alike
        "@ 1 0 0\r\n"                        // no field 5
        "1 1150.5 2110\r\n");
    p.zeichne();
    const auto l = p.linien();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_TRUE(Linie_ist(l[0], 10, 10, 20, 10));
    EXPECT_EQ(l[0].stift.breite, 9);
    EXPECT_TRUE(Linie_ist(l[1], 20, 10, 30, 20));
    EXPECT_EQ(l[1].stift.breite, 2);
    EXPECT_TRUE(Linie_ist(l[2], 50, 50, 60, 50));
    EXPECT_TRUE(Linie_ist(l[4], 60, 60, 50, 60));  // and no closing segment
    EXPECT_TRUE(Linie_ist(l[5], 50, 60, 70, 70));
    EXPECT_EQ(l[5].stift.breite, 2);
    EXPECT_TRUE(Linie_ist(l[6], 500, 100, 150.5, 100));
    EXPECT_TRUE(Linie_ist(l[7], 150.5, 100, 150.5, 110));
    // Nothing was drawn from the world origin.
    for (const auto& e : l)
        for (const QPointF& q : e.benutzer)
            EXPECT_FALSE(std::abs(q.x() + kR0) < 1 && std::abs(q.y() + kH0) < 1);
}

TEST(Verwaltungsgrenzen, LokalesSystemUndFehlendeDatei)
{
    Grenzprobe p;
    p.schreibe(kDatei_alle_Ebenen);
    p.k.core.teil.objektauswahl.Bezugssystem = 0;
    p.zeichne();
    EXPECT_TRUE(p.linien().empty());
    EXPECT_TRUE(p.k.koordinaten.aufrufe.empty());

    Grenzprobe q;
    q.zeichne();  // no file at the path
    EXPECT_TRUE(q.linien().empty());
    EXPECT_TRUE(q.k.ui.aufrufe.empty());
    // The two systems are defined all the same: slot 2 the file's, slot 1 the data's.
    ASSERT_EQ(q.k.koordinaten.aufrufe.size(), 2u);
    EXPECT_EQ(q.k.koordinaten.aufrufe[0].rfind("DEFSYSTEM 2", 0), 0u);
    EXPECT_EQ(q.k.koordinaten.aufrufe[1].rfind("DEFSYSTEM 1", 0), 0u);
}

TEST(Verwaltungsgrenzen, UnlesbareDateiUndFehlendeBibliothekEinmalGemeldet)
{
    Grenzprobe p;
    // A folder at the path exists but cannot be read as a file.
    QDir().mkpath(QString::fromStdString(p.k.core.einstellungen.Grenzdatei_Pfad));
    for (int i = 0; i < 3; ++i)
        p.zeichne();
    EXPECT_TRUE(p.linien().empty());
    int meldungen = 0;
    for (const auto& a : p.k.ui.aufrufe)
        meldungen += a.rfind("showMessage", 0) == 0;
    EXPECT_EQ(meldungen, 1);

    Grenzprobe q;
    q.schreibe(kDatei_alle_Ebenen);
    q.k.koordinaten.vorhanden = false;
    for (int i = 0; i < 3; ++i)
        q.zeichne();
    EXPECT_TRUE(q.linien().empty());
    meldungen = 0;
    for (const auto& a : q.k.ui.aufrufe)
        meldungen += a.rfind("showMessage", 0) == 0;
    EXPECT_EQ(meldungen, 1);
    // Another path is reported again.
    q.k.core.einstellungen.Grenzdatei_Pfad += ".2";
    q.schreibe(kDatei_alle_Ebenen);
    q.zeichne();
    meldungen = 0;
    for (const auto& a : q.k.ui.aufrufe)
        meldungen += a.rfind("showMessage", 0) == 0;
    EXPECT_EQ(meldungen, 2);
}

TEST(Verwaltungsgrenzen, ZwischenspeicherLiestNurNachAenderung)
{
    Grenzprobe p;
    p.schreibe(kDatei_alle_Ebenen);
    p.zeichne();
    const auto erste = p.linien();
    const std::size_t umrechnungen = p.k.koordinaten.aufrufe.size();
    p.rec.leeren();
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 1);
    // Only the two slot definitions: nothing converted again, the same segments drawn.
    EXPECT_EQ(p.k.koordinaten.aufrufe.size(), umrechnungen + 2);
    const auto zweite = p.linien();
    ASSERT_EQ(zweite.size(), erste.size());
    for (std::size_t i = 0; i < erste.size(); ++i) {
        EXPECT_EQ(zweite[i].geraet, erste[i].geraet);
        EXPECT_EQ(zweite[i].stift, erste[i].stift);
    }

    // What the chains depend on: each change reads again.
    p.k.core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 3;
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 2);
    p.k.core.einstellungen.Grenz_Tr_dB[1] = 0.5;
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 3);
    p.k.core.geo.Min_Rechtswert = 4.5e6;  // another zone of the data
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 4);
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 4);
    // The same size written again: a new modification time.
    struct stat vorher {};
    ::stat(p.k.core.einstellungen.Grenzdatei_Pfad.c_str(), &vorher);
    std::string inhalt = kDatei_alle_Ebenen;
    inhalt[inhalt.find("1020 2010")] = '2';
    p.schreibe(inhalt);
    struct timespec zeiten[2] = {{0, UTIME_OMIT}, {vorher.st_mtim.tv_sec, vorher.st_mtim.tv_nsec + 1}};
    if (zeiten[1].tv_nsec >= 1000000000) zeiten[1].tv_sec += 1, zeiten[1].tv_nsec -= 1000000000;
    ::utimensat(AT_FDCWD, p.k.core.einstellungen.Grenzdatei_Pfad.c_str(), zeiten, 0);
    p.rec.leeren();
    p.zeichne();
    EXPECT_EQ(p.speicher.Anzahl_Lesungen(), 5);
    // The new content with the shifted row: 0.5" of latitude is 0.5 / 3.6 m in the linear test system.
    EXPECT_TRUE(Linie_ist(p.linien()[0], 10, 10 + 0.5 / 3.6, 1020, 10 + 0.5 / 3.6, 1e-3));
}

TEST(Verwaltungsgrenzen, AusserhalbDesFenstersNichtGezeichnet)
{
    Grenzprobe p;
    p.schreibe("@ 1 0 0 LND\r\n2 5000 5000\r\n1 5100 5000\r\n2 1010 2010\r\n1 1020 2010\r\n");
    p.zeichne();
    ASSERT_EQ(p.linien().size(), 1u);
    EXPECT_TRUE(Linie_ist(p.linien()[0], 10, 10, 20, 10));
}

TEST(Verwaltungsgrenzen, BeispieldateiLiestSich)
{
    Grenzprobe p;
    p.k.core.einstellungen.Grenzdatei_Pfad = KALMOR_SOURCE_DIR "/examples/verwgrenz.dat";
    p.k.core.teil.objektauswahl.Verwaltungsgrenzen_Ebene = 3;
    Grenzzuege z;
    ASSERT_TRUE(Lies_Verwaltungsgrenzen(p.k.core, p.k.core.einstellungen.Grenzdatei_Pfad, 4, z));
    std::size_t segmente = 0;
    std::vector<int> ebenen;
    for (const Grenzlauf& l : z.laeufe) {
        segmente += l.anzahl > 0 ? l.anzahl - 1 : 0;
        if (l.Ebene)
            ebenen.push_back(l.Ebene);
    }
    // LND 4, RBZ ring 4, KRS 3, the open KFS ring 3; reading stops at GEM.
    EXPECT_EQ(segmente, 14u);
    EXPECT_EQ(ebenen, (std::vector<int>{1, 2, 3, 3}));
}

// --- through the real library -----------------------------------------------------------------

// Gauss-Krüger on Bessel in zone `zone` (central meridian 3 x zone degrees, false
// easting zone x 10^6 + 500 000) by PROJ, from geographic degrees.
struct Gauss_Krueger {
    explicit Gauss_Krueger(int zone) : ctx(proj_context_create())
    {
        const std::string def = "+proj=tmerc +algo=poder_engsager +ellps=bessel +lon_0=" + std::to_string(3 * zone) +
                                " +k_0=1 +x_0=" + std::to_string(zone * 1000000.0 + 500000) + " +y_0=0 +units=m +no_defs";
        pj = proj_create(ctx, def.c_str());
    }
    ~Gauss_Krueger()
    {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
    void vorwaerts(double B, double L, double& R, double& H) const
    {
        const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(L), proj_torad(B), 0, 0));
        R = c.xy.x, H = c.xy.y;
    }
    void rueckwaerts(double R, double H, double& B, double& L) const
    {
        const PJ_COORD c = proj_trans(pj, PJ_INV, proj_coord(R, H, 0, 0));
        L = proj_todeg(c.lp.lam), B = proj_todeg(c.lp.phi);
    }
    PJ_CONTEXT* ctx;
    PJ* pj;
};

TEST(Verwaltungsgrenzen, UmrechnungDurchDieBibliothekWiePROJ)
{
    // Vertices in zone 4, data in zone 3 (also Bessel Gauss-Krüger), with a datum-shift
    // row written out from its closed form on the PROJ side.
    // The program's own binding of libdorvalix.so.
    Programmdienste dienste = Standarddienste();
    CoordLib& bib = *dienste.koordinaten;
    ASSERT_TRUE(bib.verfuegbar());
    fakes::Testkern k;
    Core& c = k.core;
    QTemporaryDir dir;
    const std::string pfad = dir.path().toStdString() + "/g.dat";
    std::ofstream(pfad, std::ios::binary) << "@ 1 0 0 LND\r\n2 4487000.000 5621000.000\r\n1 4400123.456 5700000.000\r\n";
    Dienste d = c.dienste;
    Core echt(Dienste{d.ui, d.drucker, d.textmass, bib, d.profile, d.ordner});
    Initialisiere_Core(echt);
    Objektauswahl& o = echt.teil.objektauswahl;
    o.Bezugssystem = 3, o.Bezug_Ellipsoid = 1, o.Bezug_Abbildung = 1, o.Verwaltungsgrenzen_Ebene = 7;
    echt.geo.Min_Rechtswert = 3512000;
    Einstellungen& e = echt.einstellungen;
    e.Grenz_Ellipsoid = 1, e.Grenz_Abbildung = 1;
    e.Grenz_Tr_dB[3] = 1.5, e.Grenz_Tr_mB[3] = 0.2, e.Grenz_Tr_dL[3] = -2.5, e.Grenz_Tr_mL[3] = -0.1,
    e.Grenz_Tr_Rot[3] = 0.3;
    std::int32_t fehler = 0;
    bib.DEFSYSTEM(2, 1, 1, fehler);
    bib.DEFSYSTEM(1, 1, 1, fehler);
    Grenzzuege z;
    ASSERT_TRUE(Lies_Verwaltungsgrenzen(echt, pfad, 3, z));
    ASSERT_EQ(z.R.size(), 2u);
    const Gauss_Krueger gk4(4), gk3(3);
    const double quelle[2][2] = {{4487000.0, 5621000.0}, {4400123.456, 5700000.0}};
    for (int i = 0; i < 2; ++i) {
        double B = 0, L = 0;
        gk4.rueckwaerts(quelle[i][0], quelle[i][1], B, L);
        const double kB = 1 + 0.2 / 3600, kL = 1 - 0.1 / 3600, r = 0.3 * 2 * std::numbers::pi / 1296000;
        const double B2 = 50 + 1.5 / 3600 + (B - 50) * kB - kL * L * r;
        const double L2 = -2.5 / 3600 + kL * L + (B - 50) * kB * r;
        double R = 0, H = 0;
        gk3.vorwaerts(B2, L2, R, H);
        EXPECT_NEAR(z.R[i], R, 0.002) << i;
        EXPECT_NEAR(z.H[i], H, 0.002) << i;
    }
}

} // namespace
