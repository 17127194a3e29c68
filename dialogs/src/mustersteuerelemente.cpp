/*
 * Widgets that dialogs build on: a picture area, clickable labels, a label placed in a picture's
 * user units, a read-only box and a combo. A mouse press reaches the assigned handler through
 * Benutzerereignis, while Klicke and Waehle call the handler directly, so code can trigger the
 * same action without a mouse. Bildlabel keeps its position and size as fractional device pixels;
 * changes to text, font or border pass through anpassen, which refits the size when autosize is
 * on, and anordnen then moves the widget.
 */
#include "kalmor/dialogs/mustersteuerelemente.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "farbe.h"

namespace kalmor::dialoge {

using forms::Benutzerereignis;

// --- Musterbild ---------------------------------------------------------------------

Musterbild::Musterbild(const QString& name, QWidget* parent) : platform::Bildflaeche(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    AutoRedraw(true);
    // The handler is looked up at each press, so it may be assigned or replaced after
    // construction.
    connect(this, &platform::Bildflaeche::MouseDown, this, [this](int b, int s, double x, double y) {
        if (MouseDown_)
            Benutzerereignis(this, [&] { MouseDown_(b, s, x, y); });
    });
}

void Musterbild::Lage_twips(int left, int top, int breite, int hoehe)
{
    move(forms::Pixel(left), forms::Pixel(top));
    Groesse(forms::Pixel(breite), forms::Pixel(hoehe));
}

// Focus moves before the handler runs, so the handler already sees this picture as the focused
// control. The shift state is reported as 0.
void Musterbild::Klicke(double X, double Y, int Button)
{
    if (!isEnabled())
        return;
    if (forms::Form* f = forms::Form_von(this))
        f->Fokus_auf(this);
    if (MouseDown_)
        MouseDown_(Button, 0, X, Y);
}

// --- Klicklabel -----------------------------------------------------------------------

Klicklabel::Klicklabel(const QString& name, const QString& caption, QWidget* parent)
    : forms::Label(name, caption, parent)
{
}

void Klicklabel::setBorderStyle(int stil)
{
    border_ = stil != 0 ? 1 : 0;
    setFrameStyle(border_ ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

void Klicklabel::setFontBold(bool fett)
{
    QFont f = font();
    f.setBold(fett);
    setFont(f);
}

// True means the label was enabled, even when no handler is assigned.
bool Klicklabel::Klicke()
{
    if (!isEnabled())
        return false;
    if (Click)
        Click();
    return true;
}

void Klicklabel::mousePressEvent(QMouseEvent* e)
{
    forms::Label::mousePressEvent(e);
    if (isEnabled())
        Benutzerereignis(this, Click);
}

// --- Bildlabel ------------------------------------------------------------------------

Bildlabel::Bildlabel(const QString& name, const QString& caption, platform::Bildflaeche* bild)
    : Klicklabel(name, caption, bild), bild_(bild)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoSize(true);
}

// Device pixels per user unit of the picture's current scale.
double Bildlabel::Left() const { return bild_->BenutzerX(x_); }
double Bildlabel::Top() const { return bild_->BenutzerY(y_); }
// Subtracting the converted zero cancels the scale's origin, as a width is a distance and not a
// position. With an origin of 100 and 2 units per pixel, 50 pixels give 200 - 100 = 100.
double Bildlabel::Width() const { return bild_->BenutzerX(w_) - bild_->BenutzerX(0); }
double Bildlabel::Height() const { return bild_->BenutzerY(h_) - bild_->BenutzerY(0); }

void Bildlabel::setLeft(double v)
{
    // Stored in pixels: after a change of the picture's scale the label stays put and Left()
    // reports a new value.
    x_ = bild_->GeraetX(v);
    anordnen();
}

void Bildlabel::setTop(double v)
{
    y_ = bild_->GeraetY(v);
    anordnen();
}

// With autosize on, this width lasts only until the next anpassen.
void Bildlabel::setWidth(double v)
{
    w_ = bild_->GeraetX(v) - bild_->GeraetX(0);
    anordnen();
}

void Bildlabel::setHeight(double v)
{
    h_ = bild_->GeraetY(v) - bild_->GeraetY(0);
    anordnen();
}

void Bildlabel::setAutoSize(bool an)
{
    autosize_ = an;
    anpassen();
}

void Bildlabel::setCaption(const QString& t)
{
    setText(t);
    anpassen();
}

void Bildlabel::setSchrift(const QFont& f)
{
    setFont(f);
    anpassen();
}

void Bildlabel::setBackStyle(int stil)
{
    backstyle_ = stil;
    setAutoFillBackground(stil == 1);
    setBackColor(backcolor_);
}

void Bildlabel::setBackColor(std::int32_t farbe)
{
    backcolor_ = farbe;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::Farbe_zu_QColor(farbe));
    setPalette(p);
}

void Bildlabel::setForeColor(std::int32_t farbe)
{
    forecolor_ = farbe;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, platform::Farbe_zu_QColor(farbe));
    setPalette(p);
}

void Bildlabel::setBorderStyle(int stil)
{
    Klicklabel::setBorderStyle(stil);
    anpassen();
}

// Catches font changes that bypass setSchrift, such as the inherited setFontBold, which does not
// refit the label itself.
void Bildlabel::changeEvent(QEvent* e)
{
    Klicklabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        anpassen();
}

// A text 40.2 wide and 13 high with a frame width of 1 gives 43 by 15. The height is that of one
// text line, whatever the caption holds.
void Bildlabel::anpassen()
{
    if (!autosize_)
        return;
    // The caption's extent in the label's font, with the border it draws.
    const QFontMetricsF m(font());
    const double rand = 2.0 * frameWidth();
    w_ = std::ceil(m.horizontalAdvance(text())) + rand;
    h_ = std::ceil(m.height()) + rand;
    anordnen();
}

// Rounding happens only here, so the fractions survive in the fields. Non-finite values become 0
// and the clamp keeps the rest within int; a width of -3.5 rounds to -4 and ends as 0.
void Bildlabel::anordnen()
{
    auto px = [](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
    };
    setGeometry(px(x_), px(y_), std::max(px(w_), 0), std::max(px(h_), 0));
}

// --- Maxwertbox -----------------------------------------------------------------------

Maxwertbox::Maxwertbox(const QString& name, QWidget* parent) : forms::TextBox(name, parent)
{
    setFrame(false);
    setReadOnly(true);
}

void Maxwertbox::setFontBold(bool fett)
{
    QFont f = font();
    f.setBold(fett);
    setFont(f);
}

bool Maxwertbox::Klicke()
{
    if (!isEnabled())
        return false;
    if (forms::Form* f = forms::Form_von(this))
        f->Fokus_auf(this);
    if (Click)
        Click();
    return true;
}

void Maxwertbox::mousePressEvent(QMouseEvent* e)
{
    forms::TextBox::mousePressEvent(e);
    if (isEnabled())
        Benutzerereignis(this, Click);
}

// --- Eingabecombo ---------------------------------------------------------------------

Eingabecombo::Eingabecombo(const QString& name, QWidget* parent) : forms::ComboBox(name, true, parent)
{
    // Typed text is not added to the list on Enter, so typing does not shift the row numbers
    // Waehle takes.
    setInsertPolicy(QComboBox::NoInsert);
}

// Rows outside the list are ignored, so -1 cannot clear the selection here. Click runs even if the
// row was already current.
void Eingabecombo::Waehle(int zeile)
{
    if (zeile < 0 || zeile >= count())
        return;
    setCurrentIndex(zeile);
    if (Click)
        Click();
}

} // namespace kalmor::dialoge
