#include "kalmor/forms/labels.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "breitenmass.h"
#include "farbe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace kalmor::forms {

Benutzerskala Benutzerskala::Twips(int breite_px, int hoehe_px)
{
    Benutzerskala s;
    s.Breite_px = std::max(1, breite_px);
    s.Hoehe_px = std::max(1, hoehe_px);
    s.ScaleWidth = 15.0 * s.Breite_px;
    s.ScaleHeight = 15.0 * s.Hoehe_px;
    return s;
}

Benutzerskala Benutzerskala::Aus_Ecken(double x1, double y1, double x2, double y2, int breite_px, int hoehe_px)
{
    Benutzerskala s;
    s.Breite_px = std::max(1, breite_px);
    s.Hoehe_px = std::max(1, hoehe_px);
    s.ScaleLeft = x1;
    s.ScaleTop = y1;
    // An empty extent would divide by zero; keep the scale usable.
    s.ScaleWidth = (x2 - x1) != 0 ? x2 - x1 : 1e-9;
    s.ScaleHeight = (y2 - y1) != 0 ? y2 - y1 : -1e-9;
    return s;
}

double Benutzerskala::Einheit_X() const { return std::abs(ScaleWidth) / Breite_px; }
double Benutzerskala::Einheit_Y() const { return std::abs(ScaleHeight) / Hoehe_px; }

const Labelzeile& Labelelement::Zeile() const { return feld_.Zeile(k_); }
Labelzeile& Labelelement::Z() { return feld_.Zeile_schreiben(k_); }

void Labelelement::setCaption(const QString& t)
{
    Labelzeile& z = Z();
    if (z.Caption == t)
        return;
    z.Caption = t;
    if (z.AutoSize)
        feld_.Messe(z);
    feld_.Markiere();
}

void Labelelement::setFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    Labelzeile& z = Z();
    z.FontName = name;
    z.FontSize = size;
    z.FontBold = bold;
    z.FontItalic = italic;
    z.FontUnderline = underline;
    if (z.AutoSize)
        feld_.Messe(z);
    feld_.Markiere();
}

void Labelelement::setForeColor(std::int32_t rgb) { Z().ForeColor = rgb; feld_.Markiere(); }
void Labelelement::setBackColor(std::int32_t rgb) { Z().BackColor = rgb; feld_.Markiere(); }
void Labelelement::setBackStyle(int s) { Z().BackStyle = s; feld_.Markiere(); }
void Labelelement::setAlignment(int a) { Z().Alignment = a; feld_.Markiere(); }

void Labelelement::setBorderStyle(int s)
{
    Labelzeile& z = Z();
    z.BorderStyle = s;
    if (z.AutoSize)
        feld_.Messe(z);
    feld_.Markiere();
}

void Labelelement::setAutoSize(bool b)
{
    Labelzeile& z = Z();
    z.AutoSize = b;
    if (b)
        feld_.Messe(z);
    feld_.Markiere();
}

void Labelelement::setVisible(bool b)
{
    Labelzeile& z = Z();
    if (z.Visible == b)
        return;
    z.Visible = b;
    feld_.Markiere();
}

void Labelelement::setEnabled(bool b)
{
    Labelzeile& z = Z();
    if (z.Enabled == b)
        return;
    z.Enabled = b;
    feld_.Markiere();
}

double Labelelement::Left() const { return feld_.skala_.X_Benutzer(Zeile().x); }
double Labelelement::Top() const { return feld_.skala_.Y_Benutzer(Zeile().y); }
double Labelelement::Width() const { return Zeile().w * feld_.skala_.Einheit_X(); }
double Labelelement::Height() const { return Zeile().h * feld_.skala_.Einheit_Y(); }

void Labelelement::setLeft(double v) { Z().x = feld_.skala_.X_Pixel(v); feld_.Markiere(); }
void Labelelement::setTop(double v) { Z().y = feld_.skala_.Y_Pixel(v); feld_.Markiere(); }

void Labelelement::setWidth(double v)
{
    Labelzeile& z = Z();
    z.AutoSize = false;
    z.w = std::abs(v) / feld_.skala_.Einheit_X();
    feld_.Markiere();
}

void Labelelement::setHeight(double v)
{
    Labelzeile& z = Z();
    z.AutoSize = false;
    z.h = std::abs(v) / feld_.skala_.Einheit_Y();
    feld_.Markiere();
}

void Labelelement::Move(double left, double top)
{
    Labelzeile& z = Z();
    z.x = feld_.skala_.X_Pixel(left);
    z.y = feld_.skala_.Y_Pixel(top);
    feld_.Markiere();
}

Labelfeld::Labelfeld(QString name, const Benutzerskala& skala) : name_(std::move(name)), skala_(skala)
{
    zeilen_.emplace_back();
    geladen_.push_back(1);
}

void Labelfeld::Load(int k)
{
    if (k <= 0)
        throw std::out_of_range("label element 0 is the template");
    if (k >= static_cast<int>(zeilen_.size())) {
        zeilen_.resize(static_cast<std::size_t>(k) + 1);
        geladen_.resize(static_cast<std::size_t>(k) + 1, 0);
    }
    if (geladen_[k])
        throw std::logic_error("label element already loaded");
    zeilen_[k] = zeilen_[0];
    zeilen_[k].Visible = false;
    geladen_[k] = 1;
    Markiere();
}

void Labelfeld::Load_bis(int anzahl)
{
    if (anzahl < 1)
        return;
    const auto n = static_cast<std::size_t>(anzahl) + 1;
    Labelzeile vorlage = zeilen_[0];
    vorlage.Visible = false;
    for (std::size_t k = 1; k < std::min(n, zeilen_.size()); ++k) {
        if (!geladen_[k]) {
            zeilen_[k] = vorlage;
            geladen_[k] = 1;
        }
    }
    if (zeilen_.size() < n) {
        zeilen_.resize(n, vorlage);
        geladen_.resize(n, 1);
    }
    Markiere();
}

void Labelfeld::Unload(int k)
{
    if (!Geladen(k) || k == 0)
        throw std::out_of_range("label element not loaded");
    geladen_[k] = 0;
    zeilen_[k] = Labelzeile{};
    // Trailing unloaded elements give their storage back.
    while (zeilen_.size() > 1 && !geladen_.back()) {
        zeilen_.pop_back();
        geladen_.pop_back();
    }
    Markiere();
}

void Labelfeld::Unload_alle()
{
    zeilen_.resize(1);
    geladen_.resize(1);
    Markiere();
}

void Labelfeld::Pruefe_geladen(int k) const
{
    if (!Geladen(k))
        throw std::out_of_range("label element not loaded: " + Elementname(k).toStdString());
}

Labelelement Labelfeld::operator()(int k)
{
    Pruefe_geladen(k);
    return Labelelement(*this, k);
}

const Labelzeile& Labelfeld::Zeile(int k) const
{
    Pruefe_geladen(k);
    return zeilen_[static_cast<std::size_t>(k)];
}

Labelzeile& Labelfeld::Zeile_schreiben(int k)
{
    Pruefe_geladen(k);
    return zeilen_[static_cast<std::size_t>(k)];
}

namespace {
// A caption breaks its lines at CR LF, CR or LF; Qt breaks at LF only.
QString Mit_Zeilenvorschueben(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

QFont Labelfeld::Schrift(const Labelzeile& z)
{
    QFont f(z.FontName);
    // Points at the screen's 15 twips per pixel (96 per inch), independent of the display.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(z.FontSize * 96.0 / 72.0))));
    f.setBold(z.FontBold);
    f.setItalic(z.FontItalic);
    f.setUnderline(z.FontUnderline);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

namespace {

// One label font with its measures: line height, ascent and the widths of texts in it.
struct Schriftmass {
    QString name;
    double size;
    bool bold, italic, underline;
    QFont schrift;
    platform::Breitenmass breiten;
    double zeilenhoehe;
    double oberlaenge;
    std::optional<QRawFont> roh;  // the label font's own glyphs, made when first asked

    // Whether the label font itself has every character of the text (else the painter
    // takes some from another font).
    bool Hat_alle_Zeichen(const QString& text)
    {
        if (!roh)
            roh = QRawFont::fromFont(schrift);
        if (!roh->isValid())
            return true;
        const QList<uint> zeichen = text.toUcs4();
        return std::all_of(zeichen.begin(), zeichen.end(), [this](uint c) { return roh->supportsCharacter(c); });
    }

    bool Passt(const Labelzeile& z) const
    {
        return size == z.FontSize && bold == z.FontBold && italic == z.FontItalic && underline == z.FontUnderline &&
               name == z.FontName;
    }
};

// Placing a hundred thousand labels measures a hundred thousand captions in one or
// two fonts: the fonts keep their measures, and a point number is measured from the
// widths of its characters and pairs of characters (Breitenmass).
class Schriftmasse {
public:
    std::unique_lock<std::mutex> Sperre() { return std::unique_lock(sperre_); }
    // Under the lock; valid until the next call.
    Schriftmass& Fuer(const Labelzeile& z)
    {
        for (const auto& s : schriften_) {
            if (s->Passt(z))
                return *s;
        }
        const QFont f = Labelfeld::Schrift(z);
        const QFontMetricsF fm(f);
        if (schriften_.size() > 64)
            schriften_.clear();
        schriften_.push_back(std::make_unique<Schriftmass>(Schriftmass{
            z.FontName, z.FontSize, z.FontBold, z.FontItalic, z.FontUnderline, f, platform::Breitenmass(f),
            std::ceil(fm.height()), fm.ascent(), std::nullopt}));
        return *schriften_.back();
    }

private:
    std::mutex sperre_;
    std::vector<std::unique_ptr<Schriftmass>> schriften_;
};

Schriftmasse& Alle_Schriftmasse()
{
    static Schriftmasse masse;
    return masse;
}

// One line of a caption laid out in its box (inside the border). A character the label
// font lacks comes from another font, and the layout gives the line the ascent of the
// tallest font in it: the whole line would sink below the label font's baseline, and the
// box, one line of the label font high, would cut its lowest rows. The baseline stays one
// ascent of the label font below the box top, where the box's measure and the glyph path
// put it. A box that sized itself to the caption (selbst_gross) cuts only a line wider
// than the box, at its sides; a box the program set cuts the line on all sides, as it may
// be far smaller than the text (a block of the plot view is a few pixels high).
void Zeichne_Zeile(QPainter& p, const QRectF& innen, int ausrichtung, const QString& text, double oberlaenge,
                   bool selbst_gross)
{
    QTextLayout layout(text, p.font(), p.device());
    layout.beginLayout();
    const QTextLine zeile = layout.createLine();
    layout.endLayout();
    if (!zeile.isValid())
        return;
    // The painter cuts a line's top toward zero to whole 64ths of a pixel and adds the
    // line's ascent; cut here, the shifted top is exact and the baseline lands on the
    // same 64th as a line of the label font alone.
    const double oben = std::trunc(innen.top() * 64) / 64 - (zeile.ascent() - oberlaenge);
    const QRectF ort(innen.left(), oben, innen.width(), zeile.height());
    const bool beschnitten = !selbst_gross || zeile.naturalTextWidth() > innen.width();
    if (beschnitten) {
        p.save();
        p.setClipRect(selbst_gross ? QRectF(innen.left(), oben - zeile.height(), innen.width(), 3 * zeile.height())
                                   : innen,
                      Qt::IntersectClip);
    }
    p.drawText(ort, ausrichtung | Qt::AlignTop | Qt::TextDontClip, text);
    if (beschnitten)
        p.restore();
}

} // namespace

QSizeF Labelfeld::Textgroesse(const Labelzeile& z)
{
    Schriftmasse& masse = Alle_Schriftmasse();
    const auto lock = masse.Sperre();
    Schriftmass* m = &masse.Fuer(z);
    if (!z.Caption.contains(QLatin1Char('\r')) && !z.Caption.contains(QLatin1Char('\n')))
        return QSizeF(std::ceil(m->breiten.Breite(z.Caption)), m->zeilenhoehe);
    const QStringList zeilen = Mit_Zeilenvorschueben(z.Caption).split(QLatin1Char('\n'));
    double breite = 0;
    for (const QString& zeile : zeilen)
        breite = std::max(breite, m->breiten.Breite(zeile));
    return QSizeF(std::ceil(breite), m->zeilenhoehe * zeilen.size());
}

void Labelfeld::Messe(Labelzeile& z) const
{
    const QSizeF s = Textgroesse(z);
    const double rand = z.BorderStyle ? 4.0 : 0.0;
    z.w = s.width() + rand;
    z.h = s.height() + rand;
}

void Labelfeld::Markiere()
{
    ++version_;
    gitter_gueltig_ = false;
    // One notice until the next paint: the drawing area repaints all labels anyway.
    if (Geaendert && !meldung_offen_) {
        meldung_offen_ = true;
        Geaendert();
    }
}

void Labelfeld::Zeichne(QPainter& p, const QRectF& bereich) const
{
    meldung_offen_ = false;
    // Rows in a row share font and colour: set them on the painter only when they change.
    Schriftmasse& masse = Alle_Schriftmasse();
    const auto lock = masse.Sperre();
    Schriftmass* mass = nullptr;  // the painter's font
    std::optional<std::int32_t> stiftfarbe;
    // The glyphs of point numbers that follow each other in one font and colour go to the
    // painter in runs of a few thousand, each glyph at the place a run of its own label
    // would give it.
    constexpr std::size_t kGlyphen_je_Lauf = 4096;
    std::vector<quint32> glyphen, lauf_glyphen;
    std::vector<QPointF> orte, lauf_orte;
    const auto zeichne_lauf = [&] {
        if (lauf_glyphen.empty())
            return;
        QGlyphRun lauf;
        lauf.setRawFont(mass->breiten.Rohschrift());
        lauf.setRawData(lauf_glyphen.data(), lauf_orte.data(), static_cast<int>(lauf_glyphen.size()));
        p.drawGlyphRun(QPointF(0, 0), lauf);
        lauf_glyphen.clear();
        lauf_orte.clear();
    };
    // The template is hidden except while it serves as the frame of a label drag.
    for (std::size_t k = 0; k < zeilen_.size(); ++k) {
        const Labelzeile& z = zeilen_[k];
        if (!geladen_[k] || !z.Visible)
            continue;
        const QRectF r(z.x, z.y, z.w, z.h);
        if (!r.intersects(bereich))
            continue;
        if (z.BackStyle == 1) {
            zeichne_lauf();
            p.fillRect(r, platform::Farbe_zu_QColor(z.BackColor));
        }
        if (z.BorderStyle) {
            zeichne_lauf();
            p.setPen(QPen(Qt::black, 1));
            stiftfarbe.reset();
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (z.Caption.isEmpty())
            continue;
        if (!mass || !mass->Passt(z)) {
            zeichne_lauf();
            mass = &masse.Fuer(z);
            p.setFont(mass->schrift);
        }
        if (stiftfarbe != z.ForeColor) {
            zeichne_lauf();
            p.setPen(platform::Farbe_zu_QColor(z.ForeColor));
            stiftfarbe = z.ForeColor;
        }
        const bool einzeilig = !z.Caption.contains(QLatin1Char('\r')) && !z.Caption.contains(QLatin1Char('\n'));
        if (einzeilig && z.Alignment == 0 && z.BorderStyle == 0 && z.AutoSize && !z.FontItalic && !z.FontUnderline &&
            mass->breiten.Glyphen(z.Caption, glyphen, orte)) {
            // One line from the left edge of a box that fits its advance, whose glyphs and
            // their places come from the font's measures: no layout, no shaping. The text
            // starts on the box's corner, its baseline one ascent below the top, both cut
            // toward zero to whole 64ths of a pixel as the painter cuts a laid-out line's
            // start; glyphs placed from the same start land on the same pixels, also left of
            // the origin. (An italic glyph may lean out of the box; a character the font
            // lacks comes from another font with other measures: both are laid out.)
            const QPointF start(std::trunc(r.left() * 64) / 64, std::trunc(r.top() * 64) / 64 + mass->oberlaenge);
            // A laid-out line is cut at the box's sides when it is wider than the box, the
            // ink of its last glyph beyond the advance included. Its height, one line of the
            // font, always fits the box.
            const bool beschnitten = mass->breiten.Breite_mit_Ueberhang(z.Caption) > r.width();
            if (beschnitten)
                zeichne_lauf();
            lauf_glyphen.insert(lauf_glyphen.end(), glyphen.begin(), glyphen.end());
            for (const QPointF& o : orte)
                lauf_orte.push_back(start + o);
            if (beschnitten) {
                p.save();
                p.setClipRect(r, Qt::IntersectClip);
                zeichne_lauf();
                p.restore();
            } else if (lauf_glyphen.size() >= kGlyphen_je_Lauf) {
                zeichne_lauf();
            }
            continue;
        }
        zeichne_lauf();
        const int ausrichtung = (z.Alignment == 1 ? Qt::AlignRight : z.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        const double rand = z.BorderStyle ? 2.0 : 0.0;
        const QRectF innen = r.adjusted(rand, rand, -rand, -rand);
        if (einzeilig && !mass->Hat_alle_Zeichen(z.Caption))
            Zeichne_Zeile(p, innen, ausrichtung, z.Caption, mass->oberlaenge, z.AutoSize);
        else
            p.drawText(innen, ausrichtung | Qt::AlignTop,
                       einzeilig ? z.Caption : Mit_Zeilenvorschueben(z.Caption));
    }
    zeichne_lauf();
}

namespace {
std::int64_t Zellschluessel(std::int64_t i, std::int64_t j) { return (i << 32) ^ (j & 0xFFFFFFFF); }
} // namespace

void Labelfeld::Baue_Gitter() const
{
    gitter_.clear();
    for (std::size_t k = 1; k < zeilen_.size(); ++k) {
        const Labelzeile& z = zeilen_[k];
        if (!geladen_[k] || !z.Visible || !z.Enabled || !(z.w > 0) || !(z.h > 0))
            continue;
        if (!std::isfinite(z.x) || !std::isfinite(z.y) || std::abs(z.x) > 1e7 || std::abs(z.y) > 1e7)
            continue;
        const auto i0 = static_cast<std::int64_t>(std::floor(z.x / Zellgroesse));
        const auto i1 = static_cast<std::int64_t>(std::floor((z.x + z.w) / Zellgroesse));
        const auto j0 = static_cast<std::int64_t>(std::floor(z.y / Zellgroesse));
        const auto j1 = static_cast<std::int64_t>(std::floor((z.y + z.h) / Zellgroesse));
        // A label larger than the whole screen is not a hit area worth thousands of cells.
        if ((i1 - i0) > 256 || (j1 - j0) > 256)
            continue;
        for (auto i = i0; i <= i1; ++i)
            for (auto j = j0; j <= j1; ++j)
                gitter_[Zellschluessel(i, j)].push_back(static_cast<int>(k));
    }
    gitter_gueltig_ = true;
}

int Labelfeld::Treffer(QPointF pixel) const
{
    if (!std::isfinite(pixel.x()) || !std::isfinite(pixel.y()))
        return -1;
    if (!gitter_gueltig_)
        Baue_Gitter();
    const auto i = static_cast<std::int64_t>(std::floor(pixel.x() / Zellgroesse));
    const auto j = static_cast<std::int64_t>(std::floor(pixel.y() / Zellgroesse));
    auto it = gitter_.find(Zellschluessel(i, j));
    if (it == gitter_.end())
        return -1;
    int bester = -1;
    for (int k : it->second) {
        const Labelzeile& z = zeilen_[static_cast<std::size_t>(k)];
        if (pixel.x() >= z.x && pixel.x() < z.x + z.w && pixel.y() >= z.y && pixel.y() < z.y + z.h)
            bester = std::max(bester, k);
    }
    return bester;
}

} // namespace kalmor::forms
