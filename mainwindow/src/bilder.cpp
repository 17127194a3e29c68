/*
 * Paints the window icon and the toolbar images in code, so no image files are loaded. Bild draws
 * one image by its number, and Werkzeugbilder collects the images in one variant, normal or grey.
 * Since the numbers run upwards from 1, image nr lies at index nr - 1, and both variants have the
 * same order.
 */
#include "kalmor/mainwindow/bilder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kalmor::hauptfenster {

namespace {

// One image drawn in a 20 x 20 box with the pen colour of its variant.
QPixmap Bild(int nr, bool grau)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor farbe = grau ? QColor(150, 150, 150) : QColor(20, 40, 120);
    const QColor fuellung = grau ? QColor(210, 210, 210) : QColor(255, 210, 80);
    p.setPen(QPen(farbe, 1.6));
    // Draws a line and a filled head whose size grows with the length of the line. From (3, 10) to
    // (17, 10), d is (14, 0) and n is (0, 4.9), so the head has its tip at x = 17 and its base at
    // x = 11.4, reaching from y = 5.1 to y = 14.9.
    auto pfeil = [&](QPointF von, QPointF nach) {
        p.drawLine(von, nach);
        const QPointF d = nach - von;
        const QPointF n(-d.y() * 0.35, d.x() * 0.35);
        p.setBrush(farbe);
        p.drawPolygon(QPolygonF({nach, nach - d * 0.4 + n, nach - d * 0.4 - n}));
        p.setBrush(Qt::NoBrush);
    };
    switch (nr) {
    case 1:   // open a file: a folder
        p.setBrush(fuellung);
        p.drawPolygon(QPolygonF({{2, 6}, {8, 6}, {10, 8}, {18, 8}, {18, 16}, {2, 16}}));
        break;
    case 2: { // undo: a bent arrow
        QPainterPath bogen;
        bogen.moveTo(15, 15);
        bogen.cubicTo(17, 6, 9, 3, 5, 8);
        p.drawPath(bogen);
        pfeil({7, 6}, {4, 10});
        break;
    }
    case 3:   // network parts: a list
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4, 4 + 4 * i), QPointF(16, 4 + 4 * i));
        break;
    case 4:   // scales: a ruler
        p.drawRect(QRectF(2, 7, 16, 6));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(4 + 3 * i, 7), QPointF(4 + 3 * i, 10));
        break;
    case 5:
    case 6:   // magnifier plus / minus
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawLine(QPointF(12, 12), QPointF(17, 17));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        if (nr == 5)
            p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
        break;
    case 7: pfeil({3, 10}, {17, 10}); break;
    case 8: pfeil({17, 10}, {3, 10}); break;
    case 9: pfeil({10, 17}, {10, 3}); break;
    case 10: pfeil({10, 3}, {10, 17}); break;
    case 11:  // whole view: a frame with corners
        p.drawRect(QRectF(3, 3, 14, 14));
        p.drawRect(QRectF(7, 7, 6, 6));
        break;
    case 12:
    case 13:  // plot mode on / off: a sheet
        // In the grey variant the sheet takes the grey fill instead of white, and the stroke
        // across it keeps the grey pen instead of red.
        p.setBrush(grau ? fuellung : QColor(255, 255, 255));
        p.drawRect(QRectF(4, 2, 12, 16));
        p.drawLine(QPointF(6, 7), QPointF(14, 7));
        p.drawLine(QPointF(6, 11), QPointF(14, 11));
        if (nr == 13) {
            p.setPen(QPen(grau ? farbe : QColor(200, 0, 0), 2));
            p.drawLine(QPointF(3, 17), QPointF(17, 3));
        }
        break;
    case 14:  // exit: a door with an arrow
        p.drawRect(QRectF(3, 2, 8, 16));
        pfeil({9, 10}, {18, 10});
        break;
    // An unknown number leaves the image fully transparent.
    default: break;
    }
    return pm;
}

} // namespace

QIcon Programmsymbol()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(20, 40, 120), 2));
    const QPointF ecken[] = {{5, 26}, {16, 5}, {27, 24}};
    p.drawPolygon(ecken, 3);
    // Set after the triangle is drawn, which therefore stays unfilled; the discs then cover its
    // corners.
    p.setBrush(QColor(0, 127, 255));
    for (const QPointF& e : ecken)
        p.drawEllipse(e, 3.5, 3.5);
    return QIcon(pm);
}

std::vector<QPixmap> Werkzeugbilder(bool deaktiviert)
{
    std::vector<QPixmap> bilder;
    for (int nr = 1; nr <= 14; ++nr)
        bilder.push_back(Bild(nr, deaktiviert));
    return bilder;
}

} // namespace kalmor::hauptfenster
