// pic_brisko: the drawing area of the main window, a picture box of the platform layer
// (persistent picture, user scale, pen, draw modes) that also carries the virtual label
// arrays of the map and plot views and paints them over its picture. Labels are placed
// in the same user scale as the drawing (world metres relative to the window's
// south-west corner, y upwards).
#pragma once

#include <QImage>

#include "bildflaeche.h"
#include "kalmor/forms/labels.h"

namespace kalmor::hauptfenster {

class Zeichenbereich : public platform::Bildflaeche {
public:
    Zeichenbereich(const QString& name, QWidget* parent);

    // The user scale of drawing and labels alike: (x1, y1) at the upper-left and
    // (x2, y2) at the lower-right corner; without arguments back to twips.
    void Setze_Skala(double x1, double y1, double x2, double y2);
    void Setze_Skala();
    const forms::Benutzerskala& Skala() const { return skala_; }
    int Breite_twips() const { return width() * 15; }
    int Hoehe_twips() const { return height() * 15; }

    // The label arrays and single labels, painted in this order (later on top):
    // legend placeholder, district labels, distant-target labels, point labels, info box.
    forms::Labelfeld lbl_legende;
    forms::Labelfeld lbl_nubez;
    forms::Labelfeld lbl_fzbez;
    forms::Labelfeld lbl_pubez;
    forms::Labelfeld lbl_punubinf;

    // What the screen shows: the picture and the labels over it.
    QImage Schnappschuss();

    // The pixel of a world position, for scripts that press the mouse at a point.
    QPointF Pixel_von(double X, double Y) const { return {GeraetX(X), GeraetY(Y)}; }

    // How often the area has painted itself (picture and labels) on the screen: the
    // automation's `zeiten` tells by it whether a step's paint has happened.
    unsigned long long Anzahl_Malvorgaenge() const { return malvorgaenge_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Zeichne_Labels(QPainter& p, const QRectF& bereich) const;
    void Abgleichen();
    forms::Benutzerskala skala_;
    unsigned long long malvorgaenge_ = 0;
};

} // namespace kalmor::hauptfenster
