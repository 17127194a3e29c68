// Controls of the representation dialog beyond the common ones of platform/forms:
// sample pictures that take the focus and keys, labels that are clicked or lie inside a
// picture (placed in the picture's current scale), the borderless maximum boxes that are
// clicked, and editable combos that keep what is typed.
#pragma once

#include <QFont>

#include <functional>

#include "bildflaeche.h"
#include "kalmor/forms/controls.h"

namespace kalmor::dialoge {

// A picture box that can hold the focus (so it has the key and focus events of every
// control), with MouseDown in its user scale.
class Musterbild : public platform::Bildflaeche, public forms::Steuerelement {
public:
    Musterbild(const QString& name, QWidget* parent);
    // Outer size and position in twips, as the layout gives them.
    void Lage_twips(int left, int top, int breite, int hoehe);
    std::function<void(int Button, int Shift, double X, double Y)> MouseDown_;
    // A user's click at (X, Y) in the user scale, also from a test.
    void Klicke(double X, double Y, int Button = 1);
};

// A label with a Click event, a border style (0 none, 1 single line) and a bold font.
class Klicklabel : public forms::Label {
public:
    Klicklabel(const QString& name, const QString& caption, QWidget* parent);
    std::function<void()> Click;
    int BorderStyle() const { return border_; }
    void setBorderStyle(int stil);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool fett);
    // A user's click, also from a test; a disabled label raises nothing.
    bool Klicke();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    int border_ = 0;
};

// A label lying in a picture box. Left, Top, Width and Height are read and written in the
// picture's current scale, as for a control inside a picture; what was set is kept exactly,
// the widget itself sits at the nearest pixels.
class Bildlabel : public Klicklabel {
public:
    Bildlabel(const QString& name, const QString& caption, platform::Bildflaeche* bild);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    // AutoSize on: the label takes the size of its caption in its font.
    void setAutoSize(bool an);
    bool AutoSize() const { return autosize_; }
    void setCaption(const QString& t);
    void setSchrift(const QFont& f);
    // BackStyle 1 opaque (filled with BackColor), 0 transparent.
    void setBackStyle(int stil);
    void setBackColor(std::int32_t farbe);
    void setForeColor(std::int32_t farbe);
    // A border or font changed from code sizes an auto-sized label afresh.
    void setBorderStyle(int stil);

protected:
    void changeEvent(QEvent* e) override;

private:
    void anpassen();
    void anordnen();
    platform::Bildflaeche* bild_;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0;   // device pixels, exact
    bool autosize_ = false;
    int backstyle_ = 0;
    std::int32_t backcolor_ = 0xFFFFFF;
    std::int32_t forecolor_ = 0;
};

// The maximum boxes of the vector pages: text boxes without a border that are clicked
// and show the focus by a single-line frame.
class Maxwertbox : public forms::TextBox {
public:
    Maxwertbox(const QString& name, QWidget* parent);
    std::function<void()> Click;
    int BorderStyle() const { return hasFrame() ? 1 : 0; }
    void setBorderStyle(int stil) { setFrame(stil != 0); }
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool fett);
    bool Klicke();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// An editable combo whose typed text is never added to the list.
class Eingabecombo : public forms::ComboBox {
public:
    Eingabecombo(const QString& name, QWidget* parent);
    // The user picks entry `zeile` from the list, also from a test.
    void Waehle(int zeile);
};

} // namespace kalmor::dialoge
