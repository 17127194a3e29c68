// The picture painted in bands side by side is the picture one painter paints,
// to the bit: pens of every width and style, fills and hatches, raster
// operations, primitives that cross bands and the picture's edges, a clear in
// between, texts, and more primitives than are kept at once.
#include "bandziel.h"
#include "painterziel.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include <functional>
#include <random>
#include <vector>

namespace kalmor::platform {
namespace {

using Zeichnung = std::function<void(Zeichenziel&)>;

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
            s.modus = m == 0 ? vbXorPen : m == 1 ? vbInvert : vbCopyPen;
            const Fuellung f{fuellstil(zufall), farbe(zufall)};
            const QPointF a(x(zufall), y(zufall));
            const QPointF b = i % 7 == 0 ? QPointF(x(zufall), y(zufall)) : a + QPointF(klein(zufall), klein(zufall));
            switch (art(zufall)) {
            case 0: z.Linie(h, a, b, s); break;
            case 1: z.Rechteck(h, QRectF(a, b).normalized(), s, f); break;
            case 2: z.Kreis(h, a, radius(zufall), s, f); break;
            case 3: {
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
            if (i == anzahl / 2)
                z.Loeschen(RGB(255, 255, 192));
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
        {"lines across the whole picture at the band edges",
         [](Zeichenziel& z) {
             const Herkunft h;
             Stift s;
             for (int i = 0; i < 2000; ++i) {
                 s.breite = 1 + i % 4;
                 s.stil = i % 5;
                 const double y = (i % 480) + (i % 7) / 7.0;
                 z.Linie(h, QPointF(-1e6, y - 200), QPointF(1e6, y + 173.3), s);
                 z.Linie(h, QPointF(i * 0.33, -5e5), QPointF(639 - i * 0.29, 5e5), s);
             }
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QImage einer = Gemalt(f.zeichnung, 0);
        for (int maler : {1, 2, 3, 7}) {
            EXPECT_EQ(Gemalt(f.zeichnung, maler), einer) << maler << " painting threads";
        }
    }
}

}  // namespace
}  // namespace kalmor::platform
