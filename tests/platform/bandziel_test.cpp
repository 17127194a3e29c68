// The picture painted in bands side by side is the picture one painter paints,
// to the bit: pens of every width and style, fills and hatches, raster
// operations, primitives that cross bands and the picture's edges, a clear in
// between, texts, and more primitives than are kept at once. A painter that
// fails leaves its bands to the calling thread; what fails there too is told
// once, from the event loop when the program tells it, and nothing is thrown.
#include "bandziel.h"
#include "painterziel.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kalmor::platform {
namespace {

using Zeichnung = std::function<void(Zeichenziel&)>;

// Paints the same drawing in one of two ways: maler 0 uses a single PainterZiel and gives the
// reference picture, a larger number goes to a Bandziel as its count of painting threads. Both are
// finished before the picture is handed back.
QImage Gemalt(const Zeichnung& zeichne, int maler)
{
    QImage bild(640, 480, QImage::Format_RGB32);
    bild.fill(Qt::white);
    if (maler == 0) {
        PainterZiel ziel(&bild, true);
        zeichne(ziel);
        ziel.beenden();
    } else {
        Bandziel ziel(&bild, maler);
        zeichne(ziel);
        ziel.beenden();
    }
    return bild;
}

// Primitives of every kind at random, a third of them reaching beyond the picture.
Zeichnung Zufaellig(unsigned saat, int anzahl, bool mit_text)
{
    return [=](Zeichenziel& z) {
        // The generator is created anew in each call, so one Zeichnung repeats the same primitives
        // however often it runs. Comparing two sinks depends on this.
        std::mt19937 zufall(saat);
        std::uniform_real_distribution<double> x(-80, 720), y(-80, 560), klein(-30, 30), radius(0.3, 45);
        std::uniform_int_distribution<int> art(0, 5), breite(1, 5), stil(0, 6), fuellstil(0, 7), modus(0, 9),
            farbe(0, 0xFFFFFF);
        const Herkunft h;
        for (int i = 0; i < anzahl; ++i) {
            Stift s;
            s.breite = breite(zufall);
            s.stil = stil(zufall);
            s.farbe = farbe(zufall);
            const int m = modus(zufall);
            // Of ten pens one is XOR, one inverts and eight copy. XOR and invert depend on what is
            // already there, so a primitive painted twice or out of order changes the picture.
            s.modus = m == 0 ? vbXorPen : m == 1 ? vbInvert : vbCopyPen;
            const Fuellung f{fuellstil(zufall), farbe(zufall)};
            const QPointF a(x(zufall), y(zufall));
            // Every seventh primitive may stretch across the whole picture and so cross several
            // bands; the others stay within 30 pixels of their start.
            const QPointF b = i % 7 == 0 ? QPointF(x(zufall), y(zufall)) : a + QPointF(klein(zufall), klein(zufall));
            switch (art(zufall)) {
            case 0: z.Linie(h, a, b, s); break;
            case 1: z.Rechteck(h, QRectF(a, b).normalized(), s, f); break;
            case 2: z.Kreis(h, a, radius(zufall), s, f); break;
            case 3: {
                // The last corner has a free x at the height of a, so even a small polygon can
                // reach far sideways.
                const QPointF p[] = {a, b, a + QPointF(klein(zufall), klein(zufall)), QPointF(x(zufall), a.y())};
                z.Polygon(h, p, s, f);
                break;
            }
            case 4: z.Punkt(h, a, s); break;
            default:
                if (mit_text) {
                    Textauftrag t;
                    t.text = QStringLiteral("P %1").arg(i);
                    t.bezug = a;
                    // Every third index gives a slanted text, whose extent differs from that of a
                    // level one.
                    t.winkel_grad = i % 3 == 0 ? 30.0 : 0.0;
                    QFont schrift(QStringLiteral("Arial"));
                    schrift.setPixelSize(11 + i % 20);
                    schrift.setStyleStrategy(QFont::NoAntialias);
                    z.Text(h, t, schrift, s.farbe);
                } else {
                    z.Linie(h, a, a, s);  // a dot of the pen's width
                }
                break;
            }
            // The clear comes once, halfway through: with 6000 primitives after the one with index
            // 3000. Everything before it vanishes, so a band that lost the clear or moved it would
            // show old primitives or the wrong background.
            if (i == anzahl / 2)
                z.Loeschen(RGB(255, 255, 192));
        }
    };
}

// Primitives in a strip of the picture, as a network drawn row by row gives a batch:
// across the picture (quer) or down it; wide pens, caps, circles and XOR at every
// place the strip's bands may meet.
Zeichnung Streifen(unsigned saat, bool quer)
{
    return [=](Zeichenziel& z) {
        std::mt19937 zufall(saat);
        // The strip is 40 pixels wide and runs past the picture at both ends, from -30 to 670.
        std::uniform_real_distribution<double> laengs(-30, 670), quer_dazu(200, 240), klein(-12, 12), radius(0.5, 9);
        std::uniform_int_distribution<int> art(0, 3), breite(1, 9), modus(0, 5), farbe(0, 0xFFFFFF);
        const Herkunft h;
        for (int i = 0; i < 4000; ++i) {
            Stift s;
            s.breite = breite(zufall);
            s.farbe = farbe(zufall);
            s.modus = modus(zufall) == 0 ? vbXorPen : vbCopyPen;
            const double l = laengs(zufall), q = quer_dazu(zufall);
            // The same two numbers give a strip across the picture as (l, q) and one down it as
            // (q, l).
            const QPointF a = quer ? QPointF(l, q) : QPointF(q, l);
            const QPointF b = a + QPointF(klein(zufall), klein(zufall));
            switch (art(zufall)) {
            case 0: z.Linie(h, a, b, s); break;
            case 1: z.Kreis(h, a, radius(zufall), s, Fuellung{vbFSSolid, s.farbe}); break;
            // i % 8 goes through the fill styles 0 to 7, so hatches have to line up across a cut
            // as well.
            case 2: z.Rechteck(h, QRectF(a, b).normalized(), s, Fuellung{i % 8, s.farbe}); break;
            default: {
                const QPointF p[] = {a, b, QPointF(b.x(), a.y())};
                z.Polygon(h, p, s, Fuellung{vbFSSolid, s.farbe});
                break;
            }
            }
        }
    };
}

TEST(Bandziel, PaintsThePictureOnePainterPaints)
{
    struct Fall {
        const char* was;
        Zeichnung zeichnung;
    };
    const Fall faelle[] = {
        {"every kind of primitive", Zufaellig(1, 6000, false)},
        {"with texts", Zufaellig(2, 3000, true)},
        {"more than are kept at once", Zufaellig(3, 70000, false)},
        {"a few", Zufaellig(4, 40, false)},
        {"a strip across the picture", Streifen(6, true)},
        {"a strip down the picture", Streifen(7, false)},
        {"beside the picture, some reaching into it by pen or radius",
         [](Zeichenziel& z) {
             const Herkunft h;
             Stift s;
             for (int i = 0; i < 3000; ++i) {
                 s.breite = 1 + i % 9;
                 s.farbe = RGB(i % 256, 90, 30);
                 // Distance from the edge, 1 to 13 pixels. At i = 0 the circle is centred at x =
                 // -1 with radius 2 and reaches into the picture; at i = 12 it is centred at -13
                 // with radius 3 and does not. Sorting primitives into bands by their centre alone
                 // would lose the first sort.
                 const double d = 1.0 + i % 13;
                 z.Kreis(h, QPointF(-d, (i * 7) % 480), 2 + i % 11, s, Fuellung{vbFSSolid, s.farbe});
                 z.Linie(h, QPointF(640 + d, (i * 11) % 480), QPointF(645 + d, (i * 5) % 480), s);
                 z.Rechteck(h, QRectF((i * 3) % 640, 480 + d, 6, 4), s, Fuellung{vbFSSolid, s.farbe});
                 z.Punkt(h, QPointF((i * 13) % 640, -d), s);
             }
         }},
        {"lines across the whole picture at the band edges",
         [](Zeichenziel& z) {
             const Herkunft h;
             Stift s;
             for (int i = 0; i < 2000; ++i) {
                 s.breite = 1 + i % 4;
                 s.stil = i % 5;
                 const double y = (i % 480) + (i % 7) / 7.0;
                 // The ends are so far out that the line is nearly level: it changes height by
                 // about 0.12 pixels over the 640 columns. Clipping it to a band must not move
                 // that one step, or the picture differs from the reference.
                 z.Linie(h, QPointF(-1e6, y - 200), QPointF(1e6, y + 173.3), s);
                 // The same upright: the lines pass through the picture between about x = 319.5
                 // and 359.5 and drift by less than a third of a pixel on the way down.
                 z.Linie(h, QPointF(i * 0.33, -5e5), QPointF(639 - i * 0.29, 5e5), s);
             }
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The reference is painted once per case and compared with each number of threads. The
        // comparison covers the whole image, so one differing pixel is enough to fail.
        const QImage einer = Gemalt(f.zeichnung, 0);
        for (int maler : {1, 2, 3, 4, 7}) {
            EXPECT_EQ(Gemalt(f.zeichnung, maler), einer) << maler << " painting threads";
        }
    }
}

// Paints lines as the picture's own painter does and counts them (the test draws nothing else).
class Zaehlendes_Ziel final : public Zeichenziel {
public:
    // One such sink is made per band and clipped to it. The counter is shared by all of them and
    // atomic, since the bands are painted on several threads.
    Zaehlendes_Ziel(QImage& ansicht, const QRect& band, std::atomic<int>& striche)
        : ziel_(&ansicht, true), striche_(striche)
    {
        ziel_.Beschnitt(band);
    }
    void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override
    {
        // Counts calls, not distinct lines: a line handed to two bands adds two.
        ++striche_;
        ziel_.Linie(h, a, b, s);
    }
    void Rechteck(const Herkunft&, const QRectF&, const Stift&, const Fuellung&) override {}
    void Kreis(const Herkunft&, QPointF, double, const Stift&, const Fuellung&) override {}
    void Text(const Herkunft&, const Textauftrag&, const QFont&, Farbwert) override {}
    void Polygon(const Herkunft&, std::span<const QPointF>, const Stift&, const Fuellung&) override {}
    void Punkt(const Herkunft&, QPointF, const Stift&) override {}
    void Loeschen(Farbwert) override {}

private:
    PainterZiel ziel_;
    std::atomic<int>& striche_;
};

// A primitive that crosses a band's edge is stroked by both bands: long lines go into
// strips along them, whether they lie along the longer side of their batch's area or
// across it; only the lines beside a cut (within their pen's reach) are stroked twice.
TEST(Bandziel, CutsTheWayFewerPrimitivesCross)
{
    struct Fall {
        const char* was;
        // Gives line i of the case; the cases repeat their positions, so the 3000 lines cover an
        // area of many parallel strokes.
        QLineF (*linie)(int i);  // 3000 lines
    };
    const Fall faelle[] = {
        {"lines across a wide strip", [](int i) { return QLineF(20, 100 + i % 200, 620, 100 + i % 200); }},
        {"lines down a tall strip", [](int i) { return QLineF(200 + i % 150, 10, 200 + i % 150, 470); }},
        {"lines down a wide strip", [](int i) { return QLineF(10 + i % 600, 150, 10 + i % 600, 330); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const auto zeichne = [&](Zeichenziel& z) {
            Stift s;
            s.breite = 3;
            for (int i = 0; i < 3000; ++i) {
                s.farbe = RGB(i % 256, 0, 0);
                z.Linie({}, f.linie(i).p1(), f.linie(i).p2(), s);
            }
        };
        std::atomic<int> striche{0};
        QImage bild(640, 480, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            // The block ends before the counter is read: without a call to beenden it is the
            // destructor that finishes the painting.
            Bandziel ziel(&bild, 3, {}, [&](QImage& ansicht, const QRect& band) {
                return std::make_unique<Zaehlendes_Ziel>(ansicht, band, striche);
            });
            zeichne(ziel);
        }
        // 3000 lines may cost at most 450 additional strokes. Lines parallel to the cuts stay well
        // under that, whereas three bands across them would give 9000.
        EXPECT_LE(striche, 3450) << "strips across the lines stroke each of them three times";
        EXPECT_EQ(bild, Gemalt(zeichne, 0));
    }
}

// Paints as the picture's own painter does and, where told, fails after a few
// primitives, so a failed band is partly painted.
class Versagendes_Ziel final : public Zeichenziel {
public:
    Versagendes_Ziel(QImage& ansicht, const QRect& band, bool versagt) : ziel_(&ansicht, true), versagt_(versagt)
    {
        // The clip is set only for a real part of the picture; a sink for the whole picture paints
        // unclipped.
        if (band != ansicht.rect())
            ziel_.Beschnitt(band);
    }
    void Linie(const Herkunft& h, QPointF a, QPointF b, const Stift& s) override { Pruefe(), ziel_.Linie(h, a, b, s); }
    void Rechteck(const Herkunft& h, const QRectF& r, const Stift& s, const Fuellung& f) override
    {
        Pruefe(), ziel_.Rechteck(h, r, s, f);
    }
    void Kreis(const Herkunft& h, QPointF m, double r, const Stift& s, const Fuellung& f) override
    {
        Pruefe(), ziel_.Kreis(h, m, r, s, f);
    }
    void Text(const Herkunft& h, const Textauftrag& t, const QFont& schrift, Farbwert farbe) override
    {
        Pruefe(), ziel_.Text(h, t, schrift, farbe);
    }
    void Polygon(const Herkunft& h, std::span<const QPointF> punkte, const Stift& s, const Fuellung& f) override
    {
        Pruefe(), ziel_.Polygon(h, punkte, s, f);
    }
    void Punkt(const Herkunft& h, QPointF p, const Stift& s) override { Pruefe(), ziel_.Punkt(h, p, s); }
    void Loeschen(Farbwert hintergrund) override { Pruefe(), ziel_.Loeschen(hintergrund); }

private:
    void Pruefe()
    {
        // Counts only in a sink that is to fail: 40 primitives are painted and the 41st throws
        // before it is painted. The count belongs to the sink, so each failing band gets its own
        // 40 first.
        if (versagt_ && ++gemalt_ > 40)
            throw std::runtime_error("Pinsel gebrochen");
    }
    PainterZiel ziel_;
    bool versagt_;
    int gemalt_ = 0;
};

// Where the painting fails: by band and by whether the calling thread paints it.
using Versagen = std::function<bool(const QRect& band, bool im_aufrufer)>;

// What the painters report while they work. Several threads write to it, so both lists are filled
// under the lock; the tests read them after the sink is gone.
struct Bandprotokoll {
    std::mutex sperre;
    // Bands that the calling thread could not paint either. Their content is undefined for the
    // test and is left out of the comparison.
    std::vector<QRect> versagt_im_aufrufer;
    // One entry per band painter made, so the same thread can appear many times.
    std::vector<std::thread::id> maler;
};

Bandziel::Bandmaler Versagender_Maler(Versagen versagen, Bandprotokoll& protokoll)
{
    // Taken when the factory is built, so this must happen on the thread that will use the
    // Bandziel; otherwise no band would count as painted by the caller. The log is held by
    // reference and has to outlive the sink.
    const std::thread::id aufrufer = std::this_thread::get_id();
    return [=, &protokoll](QImage& ansicht, const QRect& band) {
        const bool hier = std::this_thread::get_id() == aufrufer;
        const bool versagt = versagen(band, hier);
        {
            const std::lock_guard lock(protokoll.sperre);
            protokoll.maler.push_back(std::this_thread::get_id());
            // A failure on a painting thread is not noted here, because the calling thread is
            // expected to repaint that band completely.
            if (versagt && hier)
                protokoll.versagt_im_aufrufer.push_back(band);
        }
        return std::make_unique<Versagendes_Ziel>(ansicht, band, versagt);
    };
}

// Rows that differ outside the given bands.
int Abweichende_Zeilen(const QImage& a, const QImage& b, const std::vector<QRect>& ausser)
{
    int zeilen = 0;
    for (int y = 0; y < a.height(); ++y) {
        // A row is left out over its full width as soon as it lies within the height of one of the
        // given bands.
        const bool ausgenommen = std::any_of(ausser.begin(), ausser.end(), [&](const QRect& r) {
            return y >= r.top() && y <= r.bottom();
        });
        // Compares the raw bytes of the row, which needs both pictures to have the same size and
        // format. The result adds 0 or 1 to the count.
        zeilen += !ausgenommen && std::memcmp(a.constScanLine(y), b.constScanLine(y), a.bytesPerLine()) != 0;
    }
    return zeilen;
}

TEST(Bandziel, AFailingPainterLeavesItsBandsToTheCallingThreadAndIsToldOnce)
{
    struct Fall {
        const char* was;
        Zeichnung zeichnung;
        Versagen versagen;
        int meldungen;  // what the calling thread could not paint either is told once
    };
    const Fall faelle[] = {
        {"every band on the painting threads", Zufaellig(3, 70000, false),
         [](const QRect&, bool hier) { return !hier; }, 0},
        {"every other band on the painting threads", Zufaellig(1, 6000, false),
         // Bands are about equally large here, across the picture or down it: every other one by its index.
         [](const QRect& band, bool hier) {
             // Finds the index of a band from its centre and size. With bands 160 rows high over
             // the full width the centres 79, 239 and 399 give 0, 1 and 2, the x part stays 0, and
             // the first and third band fail.
             return !hier && (band.center().y() / band.height() + band.center().x() / band.width()) % 2 == 0;
         },
         0},
        {"every other band of a strip on the painting threads, with XOR pens", Streifen(8, true),
         [](const QRect& band, bool hier) { return !hier && band.center().x() / band.width() % 2 == 0; }, 0},
        {"on the painting threads, with inverting and XOR pens and no clear",
         [](Zeichenziel& z) {
             const Herkunft h;
             Stift s;
             for (int i = 0; i < 3000; ++i) {
                 // Neither pen forgives a second coat, and no clear hides one. A band that failed
                 // after 40 primitives must therefore be put back to its former state before the
                 // calling thread paints it again.
                 s.modus = i % 2 ? vbXorPen : vbInvert;
                 s.farbe = RGB(i % 256, 40, 200);
                 s.breite = 1 + i % 3;
                 z.Rechteck(h, QRectF((i * 7) % 600, (i * 13) % 460, 30, 20), s, Fuellung{vbFSSolid, s.farbe});
                 z.Linie(h, QPointF(0, i % 480), QPointF(639, (i * 3) % 480), s);
             }
         },
         [](const QRect&, bool hier) { return !hier; }, 0},
        {"one band on every thread, in every batch", Zufaellig(3, 70000, false),
         [](const QRect& band, bool) { return band.contains(5, 240); }, 1},
        {"a batch with texts on the calling thread", Zufaellig(2, 3000, true),
         [](const QRect&, bool hier) { return hier; }, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QImage einer = Gemalt(f.zeichnung, 0);
        // Both ways to finish must behave alike: an explicit beenden, or the destructor doing the
        // remaining work.
        for (const bool beim_abbau : {false, true}) {
            SCOPED_TRACE(beim_abbau ? "finished as the sink goes" : "finished by beenden");
            QImage bild(640, 480, QImage::Format_RGB32);
            bild.fill(Qt::white);
            Bandprotokoll protokoll;
            std::vector<QString> meldungen;
            {
                Bandziel ziel(&bild, 3, [&](const QString& t) { meldungen.push_back(t); },
                              Versagender_Maler(f.versagen, protokoll));
                f.zeichnung(ziel);
                if (!beim_abbau)
                    ziel.beenden();
            }
            // Checked after the sink is gone, so messages from either way of finishing are in. A
            // band that fails in batch after batch still counts as one message.
            ASSERT_EQ(static_cast<int>(meldungen.size()), f.meldungen);
            if (f.meldungen > 0) {
                EXPECT_TRUE(meldungen.front().contains(QLatin1String("Pinsel gebrochen"))) << meldungen.front().toStdString();
            }
            // Even when a band is lost for good, the rows outside it must match the reference.
            EXPECT_EQ(Abweichende_Zeilen(bild, einer, protokoll.versagt_im_aufrufer), 0);
            // No message means that the calling thread made up for each failure, so the whole
            // picture must be equal.
            if (f.meldungen == 0) {
                EXPECT_EQ(bild, einer);
            }
        }
    }
}

TEST(Bandziel, TellsTheProgramFromTheEventLoop)
{
    std::vector<QString> meldungen;
    // Registers the receiver for the whole program. It is used here because the sink below is
    // given no receiver of its own.
    Setze_Malfehlermeldung([&](const QString& t) { meldungen.push_back(t); });
    QImage bild(640, 480, QImage::Format_RGB32);
    bild.fill(Qt::white);
    Bandprotokoll protokoll;
    {
        // Fails on every thread, so that the calling thread cannot rescue the bands and a message
        // becomes due.
        Bandziel ziel(&bild, 3, {}, Versagender_Maler([](const QRect&, bool) { return true; }, protokoll));
        Zufaellig(5, 5000, false)(ziel);
    }
    EXPECT_TRUE(meldungen.empty()) << "not from inside the destructor";
    // Delivers what the destructor left in the event queue; the message must arrive now, and once.
    QCoreApplication::processEvents();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen.front().contains(QLatin1String("Pinsel gebrochen")));
    // The receiver refers to the local vector and has to be taken out before that goes.
    Setze_Malfehlermeldung({});
}

// The number of painters follows the CPUs this thread may run on, as new threads
// inherit them: on one CPU the calling thread paints every band itself.
TEST(Bandziel, OneAllowedCpuLeavesThePaintingToTheCallingThread)
{
    cpu_set_t vorher;
    ASSERT_EQ(sched_getaffinity(0, sizeof vorher, &vorher), 0);
    // Looks for the first CPU in the current mask instead of assuming CPU 0, which the process may
    // not be allowed to use.
    int erste = 0;
    while (erste < CPU_SETSIZE && !CPU_ISSET(erste, &vorher))
        ++erste;
    cpu_set_t eine;
    CPU_ZERO(&eine);
    CPU_SET(erste, &eine);
    // Narrows the mask before the sink is built, so that the sink already finds a single CPU when
    // it settles its number of painters.
    ASSERT_EQ(sched_setaffinity(0, sizeof eine, &eine), 0);
    const Zeichnung zeichnung = Zufaellig(1, 6000, false);
    QImage bild(640, 480, QImage::Format_RGB32);
    bild.fill(Qt::white);
    Bandprotokoll protokoll;
    {
        // A count of 0 leaves the number of painters to the Bandziel. The painter here never fails
        // and serves just to log the threads.
        Bandziel ziel(&bild, 0, {}, Versagender_Maler([](const QRect&, bool) { return false; }, protokoll));
        zeichnung(ziel);
        ziel.beenden();
    }
    // The old mask comes back before the checks on the log, so a failing one does not leave later
    // tests on a single CPU.
    ASSERT_EQ(sched_setaffinity(0, sizeof vorher, &vorher), 0);
    // Without this the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(protokoll.maler.empty());
    for (const std::thread::id maler : protokoll.maler)
        EXPECT_EQ(maler, std::this_thread::get_id());
    EXPECT_EQ(bild, Gemalt(zeichnung, 0));
}

}  // namespace
}  // namespace kalmor::platform
