#pragma once
// Virtual label arrays: the point, district and distant-target labels of the drawing
// area are rows of a table, not widgets. The drawing area paints the visible rows in
// index order (a higher index lies on top) and hit-tests them through a uniform grid.
// Positions are set and read in the user scale of the drawing area, as the layers
// work in it; the rows keep pixels, so a later change of the scale leaves the labels
// where they are on screen (as the original label controls stayed put).
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "kalmor/seitenspeicher.h"

namespace kalmor::forms {

// User scale of a drawing area (as ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight over its
// pixel size). A negative ScaleHeight puts y upwards. The default is twips from the
// upper-left corner.
struct Benutzerskala {
    double ScaleLeft = 0;
    double ScaleTop = 0;
    double ScaleWidth = 15;
    double ScaleHeight = 15;
    int Breite_px = 1;
    int Hoehe_px = 1;

    static Benutzerskala Twips(int breite_px, int hoehe_px);
    // The scale that maps (x1, y1) to the upper-left and (x2, y2) to the lower-right corner.
    static Benutzerskala Aus_Ecken(double x1, double y1, double x2, double y2, int breite_px, int hoehe_px);

    double X_Pixel(double x) const { return (x - ScaleLeft) * Breite_px / ScaleWidth; }
    double Y_Pixel(double y) const { return (y - ScaleTop) * Hoehe_px / ScaleHeight; }
    double X_Benutzer(double px) const { return ScaleLeft + px * ScaleWidth / Breite_px; }
    double Y_Benutzer(double py) const { return ScaleTop + py * ScaleHeight / Hoehe_px; }
    // Positive extents in user units per pixel along x and y.
    double Einheit_X() const;
    double Einheit_Y() const;
};

// Colours are RGB values R + 256 G + 65536 B, as the settings store them.
struct Labelzeile {
    QString Caption;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 9.75;   // points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    std::int32_t ForeColor = 0;
    std::int32_t BackColor = 0xFFFFFF;
    int BackStyle = 0;        // 0 transparent, 1 opaque
    int BorderStyle = 0;      // 0 none, 1 single
    int Alignment = 0;        // 0 left, 1 right, 2 centre
    bool AutoSize = true;
    bool Visible = false;
    bool Enabled = true;
    // Pixels of the drawing area.
    double x = 0, y = 0, w = 0, h = 0;
};

class Labelfeld;

// One element of a label array: properties in the user scale of the drawing area.
class Labelelement {
public:
    Labelelement(Labelfeld& feld, int index) : feld_(feld), k_(index) {}
    const Labelzeile& Zeile() const;
    QString Caption() const { return Zeile().Caption; }
    void setCaption(const QString& t);
    void setFont(const QString& name, double size, bool bold, bool italic, bool underline);
    void setForeColor(std::int32_t rgb);
    void setBackColor(std::int32_t rgb);
    void setBackStyle(int s);
    void setBorderStyle(int s);
    void setAlignment(int a);
    void setAutoSize(bool b);
    bool Visible() const { return Zeile().Visible; }
    void setVisible(bool b);
    bool Enabled() const { return Zeile().Enabled; }
    void setEnabled(bool b);
    double Left() const;
    double Top() const;       // upper edge
    double Width() const;     // positive extents
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void Move(double left, double top);

private:
    Labelzeile& Z();
    Labelfeld& feld_;
    int k_;
};

class Labelfeld {
public:
    // The scale belongs to the drawing area and outlives the array.
    Labelfeld(QString name, const Benutzerskala& skala);

    const QString& Name() const { return name_; }
    QString Elementname(int k) const { return QStringLiteral("%1(%2)").arg(name_).arg(k); }

    // Element 0 is the template and always exists; Load(k) copies it (hidden).
    void Load(int k);
    // Loads every element 1..anzahl that is not loaded, as Load does one by one.
    void Load_bis(int anzahl);
    void Unload(int k);
    // Unloads every element above the template.
    void Unload_alle();
    bool Geladen(int k) const { return k >= 0 && k < static_cast<int>(zeilen_.size()) && geladen_[k]; }
    int UBound() const { return static_cast<int>(zeilen_.size()) - 1; }
    Labelelement operator()(int k);
    const Labelzeile& Zeile(int k) const;

    // Paints the visible elements that meet the area (pixels), lower index first; the
    // template too, when it is made visible (a drag frame).
    void Zeichne(QPainter& p, const QRectF& bereich) const;
    // Index of the topmost visible and enabled element at a pixel; -1 when none.
    int Treffer(QPointF pixel) const;
    // Counts changes, so a cached label layer knows when to paint again.
    std::uint64_t Version() const { return version_; }
    std::function<void()> Geaendert;

    // Text size in pixels for a font and caption, from a cache.
    static QSizeF Textgroesse(const Labelzeile& z);
    static QFont Schrift(const Labelzeile& z);

private:
    friend class Labelelement;
    void Pruefe_geladen(int k) const;
    Labelzeile& Zeile_schreiben(int k);
    void Messe(Labelzeile& z) const;
    void Markiere();
    void Baue_Gitter() const;

    QString name_;
    const Benutzerskala& skala_;
    // A row per point of a large network: the array lies on pages of its own,
    // as the tables it mirrors do.
    std::vector<Labelzeile, Seitenallokator<Labelzeile>> zeilen_;
    std::vector<char> geladen_;
    std::uint64_t version_ = 0;
    // A change was told through Geaendert and the labels were not painted since.
    mutable bool meldung_offen_ = false;

    // Uniform hit-test grid, built on demand.
    static constexpr double Zellgroesse = 32.0;
    mutable bool gitter_gueltig_ = false;
    mutable std::unordered_map<std::int64_t, std::vector<int>> gitter_;
};

} // namespace kalmor::forms
