/*
 * Draws a scaled picture surface and lays five label arrays over it at paint time, so a label
 * change needs only a repaint, not a new picture. The arrays are given skala_, which Abgleichen
 * fills from the widget's size and the base class's scale; each change of scale or size here is
 * therefore followed by that call.
 */
#include "kalmor/mainwindow/zeichenbereich.h"

#include <QPaintEvent>
#include <QPainter>

namespace kalmor::hauptfenster {

Zeichenbereich::Zeichenbereich(const QString& name, QWidget* parent)
    : platform::Bildflaeche(parent),
      lbl_legende(QStringLiteral("lbl_legende"), skala_),
      lbl_nubez(QStringLiteral("lbl_nubez"), skala_),
      lbl_fzbez(QStringLiteral("lbl_fzbez"), skala_),
      lbl_pubez(QStringLiteral("lbl_pubez"), skala_),
      lbl_punubinf(QStringLiteral("lbl_punubinf"), skala_)
{
    setObjectName(name);
    for (forms::Labelfeld* f : {&lbl_legende, &lbl_nubez, &lbl_fzbez, &lbl_pubez, &lbl_punubinf})
        f->Geaendert = [this] { update(); };
    Abgleichen();
}

void Zeichenbereich::Abgleichen()
{
    skala_.Breite_px = std::max(1, width());
    skala_.Hoehe_px = std::max(1, height());
    skala_.ScaleLeft = ScaleLeft();
    skala_.ScaleTop = ScaleTop();
    // Only an exact zero is replaced, so a reversed axis keeps its negative extent and a division
    // by either value stays defined.
    skala_.ScaleWidth = ScaleWidth() != 0 ? ScaleWidth() : 1e-9;
    skala_.ScaleHeight = ScaleHeight() != 0 ? ScaleHeight() : 1e-9;
}

void Zeichenbereich::Setze_Skala(double x1, double y1, double x2, double y2)
{
    Scale(x1, y1, x2, y2);
    Abgleichen();
}

void Zeichenbereich::Setze_Skala()
{
    Scale();
    Abgleichen();
}

void Zeichenbereich::Zeichne_Labels(QPainter& p, const QRectF& bereich) const
{
    for (const forms::Labelfeld* f : {&lbl_legende, &lbl_nubez, &lbl_fzbez, &lbl_pubez, &lbl_punubinf})
        f->Zeichne(p, bereich);
}

void Zeichenbereich::paintEvent(QPaintEvent* e)
{
    platform::Bildflaeche::paintEvent(e);
    QPainter p(this);
    Zeichne_Labels(p, e->rect());
    ++malvorgaenge_;
}

void Zeichenbereich::resizeEvent(QResizeEvent* e)
{
    platform::Bildflaeche::resizeEvent(e);
    Abgleichen();
}

QImage Zeichenbereich::Schnappschuss()
{
    // The labels go onto a copy; drawn into the surface's own image they would stay there after
    // being moved or hidden.
    QImage bild = Anzeige().copy();
    QPainter p(&bild);
    Zeichne_Labels(p, QRectF(bild.rect()));
    return bild;
}

} // namespace kalmor::hauptfenster
