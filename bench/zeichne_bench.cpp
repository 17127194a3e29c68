// Cost of the map-view layers on a 1920x1080 drawing area (pic_brisko), against the
// same primitives drawn directly with QPainter.
//
// Network: 100 000 points on a 400 x 250 grid of 100 m with signatures and labels,
// 300 000 observation lines (to the east, north and north-east neighbour; halves
// solid or dotted, cross ticks). A redraw is what Zeichne_Netz draws for it:
// observation lines, orientation directions, signatures and labels, then the screen
// image with the labels over it. The direct side replays the primitives the layers
// gave (recorded once, device coordinates and pens) and writes every label's text
// at its place.
//
// Pan: the window is moved to a corner showing about a tenth of the points and
// redrawn there.
//
// Boundaries: a Verwaltungsgrenzendatei of 1 000 000 vertices in 1 000 chains over
// the network, all eight level keywords, converted through libdorvalix.so. The first
// redraw reads and converts; the following ones come from the cache.
//
// Prints the median of five runs of each and the ratios.
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "aufzeichner.h"
#include "dorvalix_bibliothek.h"
#include "kalmor/fakes/testkern.h"
#include "kalmor/linien.h"
#include "kalmor/mainwindow/ansicht.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/zeichenbereich.h"
#include "kalmor/mainwindow/zeichne.h"

using namespace kalmor;
using namespace kalmor::hauptfenster;

namespace {

constexpr int kBreite = 1920, kHoehe = 1080;
constexpr int kSpalten = 400, kZeilen = 250;
constexpr int kDurchgaenge = 5;
// Lower left corner of the network and its grid step in metres. With 400 columns and 250 rows the
// grid covers 40 000 m by 25 000 m.
constexpr double kR0 = 4480000, kH0 = 5600000, kAbstand = 100;

// Sorts its own copy, so the caller's order survives. With five runs t[2] is the true middle
// value. The vector must hold at least one value.
double Median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Runs f kDurchgaenge times and returns the median wall time in milliseconds. Whatever f adds to a
// counter is added once per run, which is why main divides Schritte and aufrufe by kDurchgaenge
// afterwards.
double Zeit(const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < kDurchgaenge; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    return Median(t);
}

void Baue_Netz(Core& core)
{
    // The fixed seed repeats the same network in each run. The order of the draws below belongs to
    // it: one more call of z shifts all values that follow.
    std::mt19937 z(20261212);
    std::uniform_real_distribution<double> streu(-30, 30);
    std::uniform_int_distribution<int> wahl(0, 3);
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < kSpalten * kZeilen; ++i) {
        Punkt p;
        // i counts along the rows: i = 1234 is column 34 in row 3, so R = 4483400 and H = 5600300
        // before the scatter. As the scatter stays within 30 m, neighbours in a row keep at least
        // 40 m between them.
        p.Punkt_R = kR0 + kAbstand * (i % kSpalten) + streu(z);
        p.Punkt_H = kH0 + kAbstand * (i / kSpalten) + streu(z);
        p.Punkt_Kennung = (i % 7 == 0) ? -1 : 1;
        p.Punkt_Signatur1 = wahl(z) == 0 ? 0 : 1;
        p.Punkt_Signatur2 = wahl(z);
        // Starting at 100000 gives each label six digits, so the texts are of similar width.
        p.Punkt_Bezeichnung = std::to_string(100000 + i);
        xy.emplace_back(p.Punkt_R, p.Punkt_H);
        core.teil.punkte.anfuegen(p);
    }
    // This count is a field of its own beside the point list, so it is taken after the list is
    // filled. The boundary part sets it back to 0 when it empties the list.
    core.teil.Anzahl_Signaturpunkte = core.teil.Anzahl_Punkte();
    const int n = kSpalten * kZeilen;
    for (int i = 0; i < n; ++i) {
        // Index offsets to the east, north and north-east neighbour: 1, 400 and 401. Three lines
        // per point make the 300 000.
        for (int nachbar : {1, kSpalten, kSpalten + 1}) {
            // The modulo keeps j inside xy at the upper end: i = 99 999 with offset 1 gives 0.
            // Lines that leave the last column or the last row therefore run back across the grid.
            const int j = (i + nachbar) % n;
            Linie l;
            // The key is built from the scattered coordinates kept in xy, so both ends match the
            // stored points exactly.
            l.Linie_Schluessel = Linienschluessel(xy[i].first, xy[i].second, xy[j].first, xy[j].second);
            // wahl gives 0 to 3, so a direction is set in three of four cases on average. The two
            // directions are drawn independently, which leaves about one line in sixteen with
            // neither.
            l.Linie_Richtung_Hin = wahl(z) ? 11 : 0;
            l.Linie_Richtung_Rueck = wahl(z) ? 11 : 0;
            l.Linie_Strecke = nachbar == 1 ? 1 : 0;
            l.Linie_Klasse_Anfang = wahl(z);
            l.Linie_Klasse_Ende = wahl(z);
            core.linien.linien.anfuegen(l);
        }
    }
    Objektauswahl& o = core.teil.objektauswahl;
    o.Beobachtungsart = 1;
    o.Mit_Punktsignaturen = 1;
    o.Mit_Punktbezeichnungen = 1;
    o.Gitterart = 0;
    o.Verwaltungsgrenzen_Ebene = 0;
    core.netz.plotblock.Grundrissfaktor = 1.0 / 5000;
}

// Sets the map window and then the scale of the drawing area. The scale is read back from
// core.ansicht and not from the arguments, so Setze_Ausschnitt has to come first. It receives
// differences, which makes drawing coordinates relative to the window instead of full map
// coordinates.
void Fenster(Core& core, Zeichenbereich& pic, double Rmin, double Hmin, double Rmax, double Hmax)
{
    Ansichtszustand& a = core.ansicht;
    Setze_Ausschnitt(a, Rmin, Hmin, Rmax, Hmax, 0, pic.Breite_twips(), pic.Hoehe_twips());
    pic.Setze_Skala(0, a.Ausschnitt_Hmax - a.Ausschnitt_Hmin, a.Ausschnitt_Rmax - a.Ausschnitt_Rmin, 0);
}

// Milliseconds per step of the last redraws, summed: lines, signatures, labels, screen image.
double Schritte[4] = {0, 0, 0, 0};

// What Zeichne_Netz draws for the network, and the screen image with the labels.
void Zeichne_Netz(Zeichenbereich& pic, Bildschirmebenen& e, bool mit_Grenzen)
{
    using Uhr = std::chrono::steady_clock;
    auto ms = [](Uhr::time_point a) { return std::chrono::duration<double, std::milli>(Uhr::now() - a).count(); };
    pic.Cls();
    pic.AutoRedraw(true);
    if (mit_Grenzen)
        e.Zeichne_Verwaltungsgrenzen();
    // Boundaries and this layer run before the step clock starts: their time is in the total of a
    // redraw but in none of the four Schritte values.
    e.Zeichne_Nummerierungsbezirke();
    auto t = Uhr::now();
    e.Zeichne_Lagebeobachtungen();
    e.Zeichne_Orientierungsrichtungen();
    Schritte[0] += ms(t);
    t = Uhr::now();
    e.Zeichne_Punktsignaturen();
    Schritte[1] += ms(t);
    t = Uhr::now();
    e.Zeichne_Punktbezeichnungen();
    Schritte[2] += ms(t);
    t = Uhr::now();
    // The screen image with the labels comes from Schnappschuss, so a redraw without this call
    // would leave out part of the cost. The volatile variable makes use of the result.
    volatile int w = pic.Schnappschuss().width();
    (void)w;
    Schritte[3] += ms(t);
}

// The recorded primitives and the label texts drawn directly.
void Direkt(QImage& bild, const std::vector<platform::Eintrag>& eintraege, const forms::Labelfeld* labels)
{
    // Same colour as the BackColor main gives pic. Filling also removes the picture of the
    // previous run.
    bild.fill(QColor(255, 250, 240));
    QPainter p(&bild);
    for (const platform::Eintrag& e : eintraege) {
        if (e.art == platform::Grundart::Linie) {
            // The pen is built anew for each line, so its cost counts for the direct side. Dots
            // and round caps are added only where the recorded pen calls for them.
            QPen stift(platform::Farbe_zu_QColor(e.stift.farbe), e.stift.breite);
            if (e.stift.stil == platform::vbDot)
                stift.setStyle(Qt::DotLine);
            if (e.stift.breite > 1)
                stift.setCapStyle(Qt::RoundCap);
            p.setPen(stift);
            p.drawLine(e.geraet[0], e.geraet[1]);
        } else if (e.art == platform::Grundart::Kreis) {
            p.setPen(QPen(platform::Farbe_zu_QColor(e.stift.farbe), e.stift.breite));
            p.setBrush(platform::Farbe_zu_QColor(e.fuellung.farbe));
            p.drawEllipse(e.geraet[0], e.radius_geraet, e.radius_geraet);
        }
    }
    // The boundary part passes a null pointer here, as its points and their labels are gone by
    // then.
    if (labels) {
        // Starts at 1 because element 0 is the one main only sets up with font and style. UBound
        // is itself a valid index.
        for (int k = 1; k <= labels->UBound(); ++k) {
            const forms::Labelzeile& z = labels->Zeile(k);
            if (!z.Visible)
                continue;
            const QRectF r(z.x, z.y, z.w, z.h);
            // Labels wholly outside the image are skipped before font and pen are set, which
            // matters after the pan, when most points lie out of view.
            if (!r.intersects(QRectF(bild.rect())))
                continue;
            p.setFont(forms::Labelfeld::Schrift(z));
            p.setPen(platform::Farbe_zu_QColor(z.ForeColor));
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop, z.Caption);
        }
    }
}

// Writes 1000 chains of 1000 vertices and returns their number in ecken. Each chain is a random
// walk from a start inside the network. The stream closes on return, so the file is complete
// before a redraw reads it.
void Schreibe_Grenzdatei(const std::string& pfad, long& ecken)
{
    std::mt19937 z(4711);
    std::uniform_real_distribution<double> start_R(kR0, kR0 + kSpalten * kAbstand), start_H(kH0, kH0 + kZeilen * kAbstand);
    // Steps have a standard deviation of 30 m per axis. After 1000 steps that adds up to about 950
    // m, so chains can leave the network; main widens the window by 2000 m for them.
    std::normal_distribution<double> schritt(0, 30);
    const char* woerter[] = {"LND", "RBZ", "KRS", "KFS", "GEM", "SO1", "SO2", "SO3"};
    // Binary mode keeps the \r\n written below as it stands on every platform.
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    char zeile[64];
    ecken = 0;
    for (int kette = 0; kette < 1000; ++kette) {
        // A new level begins every 125 chains: chain 0 writes LND, 125 RBZ and 875 SO3. 1000 / 125
        // = 8 matches the length of woerter, so changing the number of chains needs a change here
        // too.
        if (kette % 125 == 0)
            f << "@ " << kette << " 0 0 " << woerter[kette / 125] << " Ebene\r\n";
        double R = start_R(z), H = start_H(z);
        for (int i = 0; i < 1000; ++i) {
            R += schritt(z), H += schritt(z);
            // A '2' opens a chain and a '1' continues it. A line takes 33 characters plus the
            // terminating zero at these coordinate sizes, which fits the 64 of zeile.
            std::snprintf(zeile, sizeof zeile, "%c %14.3f %14.3f\r\n", i == 0 ? '2' : '1', R, H);
            f << zeile;
            ++ecken;
        }
    }
}

// The real library through the binder, counting the calls.
class Bibliothek : public CoordLib {
public:
    // Counts the three conversion routines but not verfuegbar. main resets it after the first
    // boundary redraw, so that only redraws from the cache are counted.
    long aufrufe = 0;
    bool verfuegbar() override { return bib_.verfuegbar(); }
    int DEFSYSTEM(std::int32_t s, std::int32_t e, std::int32_t a, std::int32_t& f) override
    {
        ++aufrufe;
        return bib_.DEFSYSTEM(s, e, a, f);
    }
    int GKGGEG(std::int32_t s, double r, double h, std::int32_t& z, double& b, double& l, std::int32_t m,
               std::int32_t& f) override
    {
        ++aufrufe;
        return bib_.GKGGEG(s, r, h, z, b, l, m, f);
    }
    int GEGGKO(std::int32_t s, double b, double l, std::int32_t& z, double& r, double& h, std::int32_t m,
               std::int32_t& f) override
    {
        ++aufrufe;
        return bib_.GEGGKO(s, b, l, z, r, h, m, f);
    }

private:
    Dorvalix_Bibliothek bib_{[](const std::string& t) { std::fprintf(stderr, "%s\n", t.c_str()); }};
};

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which chooses its platform when constructed. A value set by the
    // user wins over offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    fakes::Testkern k;
    // Declared before core, as k is, so both are destroyed after it.
    Bibliothek bib;
    Core core(Dienste{k.ui, k.drucker, k.textmass, bib, k.profile, k.ordner});
    Initialisiere_Core(core);
    Baue_Netz(core);

    Zeichenbereich pic(QStringLiteral("pic_brisko"), nullptr);
    pic.Groesse(kBreite, kHoehe);
    pic.BackColor(platform::RGB(255, 250, 240));
    for (forms::Labelfeld* f : {&pic.lbl_pubez, &pic.lbl_nubez}) {
        auto v = (*f)(0);
        v.setFont(QStringLiteral("Arial"), 9.75, false, false, false);
        v.setAutoSize(true);
        v.setBackStyle(0);
    }
    Hauptfensterzustand zustand;
    Bildschirmebenen ebenen(core, pic, zustand);
    // One grid step beyond the last column and row: the last column lies at 4519900 before the
    // scatter, Rmax is 4520000.
    const double Rmax = kR0 + kSpalten * kAbstand, Hmax = kH0 + kZeilen * kAbstand;

    std::printf("zeichne_bench: median of %d runs, %dx%d drawing area\n", kDurchgaenge, kBreite, kHoehe);
    std::printf("network: %zu points, %zu lines, labels on\n", core.teil.Anzahl_Punkte(), core.linien.Anzahl_Linien());

    // --- full view -----------------------------------------------------------------------
    Fenster(core, pic, kR0 - 100, kH0 - 100, Rmax + 100, Hmax + 100);
    // Timed apart from the median because the first redraw also creates and measures the labels.
    const auto t0 = std::chrono::steady_clock::now();
    Zeichne_Netz(pic, ebenen, false);
    const double erste = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double voll = Zeit([&] { Zeichne_Netz(pic, ebenen, false); });
    platform::Aufzeichner rec;
    // The recorder is attached only for an extra redraw after the timing and detached at once, so
    // that recording adds nothing to a measured run.
    pic.Mitschneiden(&rec);
    Zeichne_Netz(pic, ebenen, false);
    pic.Mitschneiden(nullptr);
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    const double direkt = Zeit([&] { Direkt(bild, rec.eintraege(), &pic.lbl_pubez); });
    std::printf("full view, first redraw (labels created and measured): %8.1f ms\n", erste);
    std::printf("full view redraw:                                      %8.1f ms  (%ld primitives)\n", voll,
                static_cast<long>(rec.eintraege().size()));
    std::printf("same primitives and label texts with QPainter:         %8.1f ms\n", direkt);
    std::printf("ratio layers / QPainter:                               %8.2f  (target <= 3)\n", voll / direkt);

    // --- pan to about a tenth of the points --------------------------------------------------
    const double seite = std::sqrt(0.1);
    // A side of sqrt(0.1), about 0.316 of the full one, gives a tenth of the area: roughly 12 649
    // m by 7 906 m.
    Fenster(core, pic, kR0, kH0, kR0 + seite * (Rmax - kR0), kH0 + seite * (Hmax - kH0));
    Zeichne_Netz(pic, ebenen, false);
    // Clears what the full view and the redraw just above added, leaving only the timed runs in
    // the step times.
    std::fill(std::begin(Schritte), std::end(Schritte), 0.0);
    const double pan = Zeit([&] {
        Fenster(core, pic, kR0 + 1000, kH0 + 500, kR0 + 1000 + seite * (Rmax - kR0), kH0 + 500 + seite * (Hmax - kH0));
        Zeichne_Netz(pic, ebenen, false);
    });
    // Means, not medians, so they need not add up to pan. They are copied here because the
    // recording redraw below adds to Schritte again.
    const double schritte[4] = {Schritte[0] / kDurchgaenge, Schritte[1] / kDurchgaenge, Schritte[2] / kDurchgaenge,
                                Schritte[3] / kDurchgaenge};
    // Without this the primitives of the full view would be replayed along with those of the pan.
    rec.leeren();
    pic.Mitschneiden(&rec);
    Zeichne_Netz(pic, ebenen, false);
    pic.Mitschneiden(nullptr);
    const double pan_direkt = Zeit([&] { Direkt(bild, rec.eintraege(), &pic.lbl_pubez); });
    std::printf("pan, about 10%% of the points in view:                  %8.1f ms  (target < 250 ms)\n", pan);
    std::printf("  lines %.1f, signatures %.1f, labels %.1f, screen image %.1f ms (mean)\n", schritte[0], schritte[1],
                schritte[2], schritte[3]);
    std::printf("  same primitives with QPainter:                       %8.1f ms, ratio %.2f\n", pan_direkt, pan / pan_direkt);

    // --- boundaries ----------------------------------------------------------------------------
    if (qEnvironmentVariableIsSet("ZEICHNE_BENCH_OHNE_GRENZEN"))
        return 0;
    // Empties the network so that the following figures show the boundaries alone.
    core.teil.punkte.leeren();
    core.teil.Anzahl_Signaturpunkte = 0;
    core.linien.linien.leeren();
    QTemporaryDir dir;
    const std::string pfad = dir.path().toStdString() + "/verwgrenz.dat";
    long ecken = 0;
    Schreibe_Grenzdatei(pfad, ecken);
    Objektauswahl& o = core.teil.objektauswahl;
    o.Bezugssystem = 1, o.Bezug_Ellipsoid = 1, o.Bezug_Abbildung = 1, o.Verwaltungsgrenzen_Ebene = 7;
    core.geo.Min_Rechtswert = kR0;
    core.einstellungen.Grenzdatei_Pfad = pfad;
    if (!bib.verfuegbar()) {
        std::printf("boundaries: libdorvalix.so not found, skipped\n");
        return 0;
    }
    Fenster(core, pic, kR0 - 2000, kH0 - 2000, Rmax + 2000, Hmax + 2000);
    const auto g0 = std::chrono::steady_clock::now();
    Zeichne_Netz(pic, ebenen, true);
    const double g_erste = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g0).count();
    bib.aufrufe = 0;
    const double g_voll = Zeit([&] { Zeichne_Netz(pic, ebenen, true); });
    // Integer division: fewer than five calls over all the runs would show as 0.
    const std::size_t aufrufe_je_redraw = static_cast<std::size_t>(bib.aufrufe) / kDurchgaenge;
    rec.leeren();
    pic.Mitschneiden(&rec);
    Zeichne_Netz(pic, ebenen, true);
    pic.Mitschneiden(nullptr);
    const double g_direkt = Zeit([&] { Direkt(bild, rec.eintraege(), nullptr); });
    std::printf("boundaries: %ld vertices, %ld segments drawn\n", ecken, rec.anzahl(platform::Grundart::Linie));
    std::printf("first redraw (read and convert):                       %8.1f ms\n", g_erste);
    std::printf("redraw from the cache:                                 %8.1f ms  (%zu library calls per redraw, reads %ld)\n",
                g_voll, aufrufe_je_redraw, ebenen.grenzen().Anzahl_Lesungen());
    std::printf("same segments with QPainter:                           %8.1f ms\n", g_direkt);
    std::printf("ratio layers / QPainter:                               %8.2f  (target <= 3)\n", g_voll / g_direkt);
    return 0;
}
