// Virtual label arrays: user scale with y upwards, AutoSize, hit-testing (higher index
// on top, hidden and disabled labels are no hit area), loading and unloading.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "kalmor/forms/labels.h"

using namespace kalmor::forms;

TEST(Benutzerskala, MapsWorldWithYUpwards)
{
    // A 200 x 100 pixel area showing x 0..1000 and y 0..500 (upper-left (0, 500)).
    const Benutzerskala s = Benutzerskala::Aus_Ecken(0, 500, 1000, 0, 200, 100);
    struct Fall { double x, y, px, py; };
    for (const Fall& f : {Fall{0, 500, 0, 0}, Fall{1000, 0, 200, 100}, Fall{500, 250, 100, 50}, Fall{100, 400, 20, 20}}) {
        EXPECT_DOUBLE_EQ(s.X_Pixel(f.x), f.px);
        EXPECT_DOUBLE_EQ(s.Y_Pixel(f.y), f.py);
        EXPECT_DOUBLE_EQ(s.X_Benutzer(f.px), f.x);
        EXPECT_DOUBLE_EQ(s.Y_Benutzer(f.py), f.y);
    }
    EXPECT_DOUBLE_EQ(s.Einheit_Y(), 5.0);
    const Benutzerskala t = Benutzerskala::Twips(100, 50);
    EXPECT_DOUBLE_EQ(t.X_Pixel(1500), 100);
}

TEST(Benutzerskala, DegenerateExtentStaysFinite)
{
    const Benutzerskala s = Benutzerskala::Aus_Ecken(10, 10, 10, 10, 0, 0);
    EXPECT_TRUE(std::isfinite(s.X_Pixel(10)));
    EXPECT_TRUE(std::isfinite(s.Y_Pixel(11)));
}

TEST(Labelfeld, AutoSizeMeasuresAndSizesReadInUserUnits)
{
    Benutzerskala s = Benutzerskala::Aus_Ecken(0, 500, 1000, 0, 200, 100);
    Labelfeld lbl("lbl_pubez", s);
    lbl.Load(1);
    auto e = lbl(1);
    e.setCaption("1234");
    const QSizeF px = Labelfeld::Textgroesse(lbl.Zeile(1));
    ASSERT_GT(px.width(), 0);
    EXPECT_DOUBLE_EQ(e.Width(), px.width() * 5.0);
    EXPECT_DOUBLE_EQ(e.Height(), px.height() * 5.0);
    e.setCaption("123456789");
    EXPECT_GT(e.Width(), px.width() * 5.0);
    EXPECT_EQ(lbl.Elementname(1), "lbl_pubez(1)");
}

TEST(Labelfeld, HitTestFindsTheTopmostVisibleEnabledLabel)
{
    Benutzerskala s = Benutzerskala::Aus_Ecken(0, 500, 1000, 0, 200, 100);
    Labelfeld lbl("lbl_pubez", s);
    for (int k = 1; k <= 3; ++k) {
        lbl.Load(k);
        auto e = lbl(k);
        e.setCaption("    ");
        e.setWidth(100);    // 20 px
        e.setHeight(50);    // 10 px
        e.setVisible(true);
    }
    lbl(1).Move(100, 400);   // px (20, 20) .. (40, 30)
    lbl(2).Move(150, 400);   // px (30, 20) .. (50, 30)
    lbl(3).Move(800, 100);
    struct Fall { double px, py; int k; };
    for (const Fall& f : {Fall{25, 25, 1}, Fall{35, 25, 2}, Fall{45, 29, 2}, Fall{55, 25, -1}, Fall{165, 85, 3}})
        EXPECT_EQ(lbl.Treffer({f.px, f.py}), f.k) << f.px << "," << f.py;
    lbl(2).setEnabled(false);
    EXPECT_EQ(lbl.Treffer({35, 25}), 1);
    lbl(1).setVisible(false);
    EXPECT_EQ(lbl.Treffer({35, 25}), -1);
    lbl.Unload(3);
    EXPECT_FALSE(lbl.Geladen(3));
    EXPECT_EQ(lbl.Treffer({165, 85}), -1);
    EXPECT_THROW(lbl(3), std::out_of_range);
}

TEST(Labelfeld, LabelsStayOnScreenWhenTheScaleChanges)
{
    Benutzerskala s = Benutzerskala::Aus_Ecken(0, 500, 1000, 0, 200, 100);
    Labelfeld lbl("lbl_nubez", s);
    lbl.Load(1);
    lbl(1).Move(500, 250);
    s = Benutzerskala::Aus_Ecken(0, 1000, 2000, 0, 200, 100);
    EXPECT_DOUBLE_EQ(lbl(1).Left(), 1000);   // same pixel, read in the new scale
    EXPECT_DOUBLE_EQ(lbl.Zeile(1).x, 100);
}

TEST(Labelfeld, PaintsOnlyVisibleLabelsInTheirColours)
{
    Benutzerskala s = Benutzerskala::Twips(100, 100);
    Labelfeld lbl("lbl_punubinf", s);
    lbl.Load(1);
    auto e = lbl(1);
    e.setBackStyle(1);
    e.setBackColor(255 + 256 * 255 + 65536 * 192);
    e.setCaption("X");
    e.Move(150, 150);
    QImage bild(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        lbl.Zeichne(p, QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(bild.pixelColor(10, 10), QColor(Qt::white)) << "a hidden label paints nothing";
    e.setVisible(true);
    {
        QPainter p(&bild);
        lbl.Zeichne(p, QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(bild.pixelColor(10, 10), QColor(255, 255, 192));
}

TEST(Labelfeld, AutoSizeCountsEveryKindOfLineBreak)
{
    Benutzerskala s = Benutzerskala::Twips(100, 100);
    Labelfeld lbl("lbl_punubinf", s);
    lbl.Load(1);
    auto e = lbl(1);
    e.setCaption("AB");
    const double zeile = lbl.Zeile(1).h;
    ASSERT_GT(zeile, 0);
    for (const char* text : {"AB\r\nAB", "AB\rAB", "AB\nAB"}) {
        e.setCaption(QString::fromLatin1(text));
        EXPECT_DOUBLE_EQ(lbl.Zeile(1).h, 2 * zeile) << QString::fromLatin1(text).toStdString();
    }
}

TEST(Labelfeld, LoadingUpToACountLoadsHiddenCopiesOfTheTemplateOnly)
{
    Benutzerskala s = Benutzerskala::Twips(100, 100);
    Labelfeld lbl("lbl_pubez", s);
    lbl(0).setFont("Arial", 12, true, false, false);
    lbl(0).setForeColor(255);
    lbl.Load(2);
    lbl(2).setCaption("bleibt");
    lbl(2).setVisible(true);
    lbl.Load_bis(4);
    EXPECT_EQ(lbl.UBound(), 4);
    for (int k : {1, 3, 4}) {
        ASSERT_TRUE(lbl.Geladen(k)) << k;
        EXPECT_FALSE(lbl.Zeile(k).Visible);
        EXPECT_TRUE(lbl.Zeile(k).FontBold);
        EXPECT_EQ(lbl.Zeile(k).ForeColor, 255);
    }
    EXPECT_EQ(lbl.Zeile(2).Caption, "bleibt") << "a loaded element keeps what it shows";
    EXPECT_TRUE(lbl.Zeile(2).Visible);
    lbl.Load_bis(3);
    EXPECT_EQ(lbl.UBound(), 4) << "loading fewer unloads nothing";
}

TEST(Labelfeld, TellsAChangeOnceUntilTheLabelsArePainted)
{
    Benutzerskala s = Benutzerskala::Twips(100, 100);
    Labelfeld lbl("lbl_pubez", s);
    int meldungen = 0;
    lbl.Geaendert = [&] { ++meldungen; };
    lbl.Load_bis(3);
    lbl(1).setCaption("1");
    lbl(2).Move(30, 30);
    EXPECT_EQ(meldungen, 1);
    QImage bild(100, 100, QImage::Format_RGB32);
    {
        QPainter p(&bild);
        lbl.Zeichne(p, QRectF(bild.rect()));
    }
    const auto version = lbl.Version();
    lbl(3).setVisible(true);
    EXPECT_EQ(meldungen, 2) << "a change after the paint is told again";
    EXPECT_GT(lbl.Version(), version);
}

// An auto-sized one-line caption is painted at its box's corner without a layout of
// lines, a point number from its glyphs without shaping; the pixels are those of the
// caption laid out in the same box, also where the box starts between pixels or left
// of the picture, where the ink of the last glyph reaches beyond the box (the layout
// clips it there) and where a character is missing from the font (another font's
// glyph, on the label font's baseline).
TEST(Labelfeld, AutoSizedCaptionPaintsAsTheLaidOutText)
{
    struct Fall {
        const char* schrift;
        double groesse;
        bool fett, kursiv;
        const char* text;
    };
    for (const Fall& f : {Fall{"Arial", 9.75, false, false, "100011"}, Fall{"Arial", 12, true, false, "TP 3512/1"},
                          Fall{"Times New Roman", 10, false, false, "AVo.-7"},
                          Fall{"Times New Roman", 10, false, true, "AVo.-7"}, Fall{"Courier New", 8, false, false, "    "},
                          Fall{"Arial", 20, false, false, "\xC3\x84rger fi"}, Fall{"Arial", 9.75, false, false, " 1045"},
                          Fall{"Arial", 9.75, true, false, "10 11"}, Fall{"Arial", 9.75, false, false, "w"},
                          Fall{"Arial", 12, true, false, "_"}, Fall{"Times New Roman", 9.75, false, false, "Y"},
                          Fall{"Times New Roman", 12, true, false, "T"}, Fall{"Times New Roman", 9.75, false, false, "w "},
                          Fall{"Courier New", 8, false, false, "P\xE2\x88\x80" "1"},
                          Fall{"Times New Roman", 12, false, false, "\xE2\x98\x85 17"}})
    for (const QPointF ecke : {QPointF(17.5, 11.25), QPointF(-1.05, 11.3), QPointF(-3.3, 7.7), QPointF(0.49, 5.1), QPointF(20.25, -4.6), QPointF(2.5, -10.2775), QPointF(0.86, -11.2775)}) {
        SCOPED_TRACE(testing::Message() << "at " << ecke.x() << ", " << ecke.y());
        Benutzerskala s = Benutzerskala::Twips(200, 60);
        Labelfeld schnell("lbl_pubez", s), gelegt("lbl_pubez", s);
        for (Labelfeld* feld : {&schnell, &gelegt}) {
            feld->Load(1);
            auto e = (*feld)(1);
            e.setFont(f.schrift, f.groesse, f.fett, f.kursiv, false);
            e.setCaption(QString::fromUtf8(f.text));
            e.setForeColor(65536 * 200);
            e.Move(ecke.x() * 15, ecke.y() * 15);
            e.setVisible(true);
        }
        // The same box without AutoSize takes the laid-out path.
        const Labelzeile z = schnell.Zeile(1);
        gelegt(1).setWidth(z.w * 15);
        gelegt(1).setHeight(z.h * 15);
        QImage a(200, 60, QImage::Format_RGB32), b(200, 60, QImage::Format_RGB32);
        a.fill(Qt::white);
        b.fill(Qt::white);
        {
            QPainter p(&a);
            schnell.Zeichne(p, QRectF(a.rect()));
        }
        {
            QPainter p(&b);
            gelegt.Zeichne(p, QRectF(b.rect()));
        }
        EXPECT_EQ(a, b) << f.schrift << " '" << f.text << "'";
        if (ecke.y() < 0)
            continue;  // the caption may lie wholly above the picture
        int farbig = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                farbig += a.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(farbig > 0, QString::fromUtf8(f.text).trimmed().size() > 0) << f.text;
    }
}

// A caption with a character the label font lacks (an emoji, CJK) takes that glyph from
// another font with a taller line; its Latin letters still stand on the label font's
// baseline, on the same pixel rows as in the caption without that character, and the
// box cuts none of their rows, a descender's included.
TEST(Labelfeld, ForeignCharacterLeavesTheLatinLettersOnTheirRows)
{
    // Without a font that has them, the characters would be drawn as boxes of the label
    // font and the line would not grow (scripts/install-deps.sh installs one).
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    struct Fall {
        const char* schrift;
        double groesse;
        bool fett;
        const char* text;     // with the foreign characters
        const char* fremd;    // the foreign characters, as they follow each other in text
        const char* ohne;     // text without them
    };
    const Fall faelle[] = {
        {"Arial", 9.75, false, "P1\xF0\x9F\x98\x80g", "\xF0\x9F\x98\x80", "P1g"},
        {"Arial", 9.75, false, "\xE6\x9D\xB1\xE4\xBA\xAC lang", "\xE6\x9D\xB1\xE4\xBA\xAC", " lang"},
        {"Times New Roman", 12, false, "P1\xF0\x9F\x98\x80g", "\xF0\x9F\x98\x80", "P1g"},
        {"Times New Roman", 12, true, "\xE6\x9D\xB1\xE4\xBA\xAC lang", "\xE6\x9D\xB1\xE4\xBA\xAC", " lang"},
        {"Courier New", 8, false, "P1\xF0\x9F\x98\x80g", "\xF0\x9F\x98\x80", "P1g"},
        {"Arial", 20, false, "\xE6\x9D\xB1\xE4\xBA\xAC lang", "\xE6\x9D\xB1\xE4\xBA\xAC", " lang"},
    };
    for (const Fall& f : faelle)
        for (const QPointF ecke : {QPointF(17.5, 11.25), QPointF(20.25, 4.6), QPointF(3.3, 7.7)}) {
            const QString text = QString::fromUtf8(f.text), fremd = QString::fromUtf8(f.fremd);
            SCOPED_TRACE(testing::Message() << f.schrift << ' ' << f.groesse << " '" << f.text << "' at " << ecke.x()
                                            << ", " << ecke.y());
            const Benutzerskala skala = Benutzerskala::Twips(200, 60);
            const auto male = [&](const QString& caption) {
                Labelfeld feld("lbl_pubez", skala);
                feld.Load(1);
                auto e = feld(1);
                e.setFont(f.schrift, f.groesse, f.fett, false, false);
                e.setCaption(caption);
                e.setForeColor(0);
                e.Move(ecke.x() * 15, ecke.y() * 15);
                e.setVisible(true);
                QImage bild(200, 60, QImage::Format_RGB32);
                bild.fill(Qt::white);
                {
                    QPainter p(&bild);
                    feld.Zeichne(p, QRectF(bild.rect()));
                }
                return std::pair{bild, feld.Zeile(1)};
            };
            const auto [mit, box] = male(text);
            const auto [ohne, box_ohne] = male(QString::fromUtf8(f.ohne));
            EXPECT_EQ(box.h, box_ohne.h) << "the box keeps the label font's height";
            // The columns of the foreign characters, with a pixel to spare on either side.
            const QFontMetricsF fm(Labelfeld::Schrift(box));
            const qsizetype i = text.indexOf(fremd);
            const double von = box.x + fm.horizontalAdvance(text.left(i)) - 1;
            const double bis = box.x + fm.horizontalAdvance(text.left(i + fremd.size())) + 1;
            const auto zeilen = [](const QImage& bild, double von, double bis) {
                std::vector<int> tinte;
                for (int y = 0; y < bild.height(); ++y) {
                    bool gefunden = false;
                    for (int x = 0; x < bild.width() && !gefunden; ++x)
                        gefunden = (x < von || x >= bis) && bild.pixel(x, y) != qRgb(255, 255, 255);
                    if (gefunden)
                        tinte.push_back(y);
                }
                return tinte;
            };
            const std::vector<int> latein = zeilen(ohne, 0, 0);
            ASSERT_FALSE(latein.empty());
            EXPECT_EQ(zeilen(mit, von, bis), latein);
            // The foreign characters are drawn as well: ink between their columns.
            bool fremd_gezeichnet = false;
            for (int y = 0; y < mit.height() && !fremd_gezeichnet; ++y) {
                for (int x = 0; x < mit.width() && !fremd_gezeichnet; ++x)
                    fremd_gezeichnet = x >= von && x < bis && mit.pixel(x, y) != qRgb(255, 255, 255);
            }
            EXPECT_TRUE(fremd_gezeichnet);
        }
}

// The plot view shows a label as a block: back colour = fore colour, the box set by
// the program (AutoSize off) to the size of the printed text, a few pixels high. The
// caption, in a font of screen size, is clipped to that box on all sides, also when a
// character is missing from the label font and comes from another font (in a label
// font without Latin letters, every letter does). (An auto-sized label keeps the label
// font's baseline and is cut only at its sides: the test above.)
TEST(Labelfeld, BlockLabelKeepsItsInkInsideItsBox)
{
    // A font without Latin letters (scripts/install-deps.sh installs it).
    const QString ohne_latein = QStringLiteral("Lohit Gurmukhi");
    {
        const QRawFont roh = QRawFont::fromFont(QFont(ohne_latein));
        ASSERT_TRUE(roh.isValid() && roh.familyName() == ohne_latein) << "font missing: " << ohne_latein.toStdString();
        ASSERT_FALSE(roh.supportsCharacter(QLatin1Char('T'))) << "the font has Latin letters";
    }
    constexpr std::int32_t farbe = 40 + 256 * 90 + 65536 * 200;
    const QRgb tinte = qRgb(40, 90, 200), weiss = qRgb(255, 255, 255);
    const Benutzerskala skala = Benutzerskala::Twips(200, 80);
    const QRect block(30, 20, 40, 4);
    for (const QString& schrift : {QStringLiteral("Arial"), ohne_latein})
        for (const char* text : {"Tokyo", "Tok\xE5\x8C\x97\xE4\xBA\xAC", "P1\xF0\x9F\x98\x80", "g\xE2\x86\x92"}) {
            SCOPED_TRACE(testing::Message() << schrift.toStdString() << " '" << text << "'");
            Labelfeld feld("lbl_pubez", skala);
            feld.Load(1);
            auto e = feld(1);
            e.setFont(schrift, 9.75, false, false, false);
            e.setCaption(QString::fromUtf8(text));
            e.setForeColor(farbe);
            e.setBackStyle(1);
            e.setBackColor(farbe);
            e.Move(block.left() * 15, block.top() * 15);
            e.setWidth(block.width() * 15);
            e.setHeight(block.height() * 15);
            e.setVisible(true);
            QImage bild(skala.Breite_px, skala.Hoehe_px, QImage::Format_RGB32);
            bild.fill(Qt::white);
            {
                QPainter p(&bild);
                feld.Zeichne(p, QRectF(bild.rect()));
            }
            // The box filled, no ink outside it.
            int draussen = 0, luecken = 0;
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x) {
                    if (block.contains(x, y))
                        luecken += bild.pixel(x, y) != tinte;
                    else
                        draussen += bild.pixel(x, y) != weiss;
                }
            EXPECT_EQ(draussen, 0) << "pixels of ink outside the block";
            EXPECT_EQ(luecken, 0);
        }
}
