/*
 * A tab control that lays its tabs out in rows of fixed length above the pages. The inner strip
 * paints the tabs and turns clicks and keys into a choice, which ends in setCurrentIndex; that
 * shows the chosen page and passes the index just left to Click. Painting and hit testing both
 * take tab positions from Kartenrechteck, so they agree. Ordne_an places strip and pages again
 * after an added tab or a resize.
 */
#include "kalmor/forms/registerkarten.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

#include <algorithm>

#include "kalmor/forms/controls.h"
#include "kalmor/forms/twips.h"

namespace kalmor::forms {

// The strip holds no tab data, only a reference to the control that is its parent. It sits at the
// control's top left corner, so rectangles from Kartenrechteck hold in both widgets without
// conversion.
class Registerkarten::Streifen : public QWidget {
public:
    explicit Streifen(Registerkarten& karten) : QWidget(&karten), karten_(karten)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    QStyleOptionTab Option(int tab) const
    {
        QStyleOptionTab o;
        o.initFrom(this);
        o.rect = karten_.Kartenrechteck(tab);
        o.text = karten_.tabText(tab);
        o.shape = QTabBar::RoundedNorth;
        const int spalte = tab % karten_.tabs_je_reihe_;
        // The last row may be short, so its end column comes from the tabs left. With 7 tabs at 3
        // per row, tab 6 has column 0 and min(3, 7 - 6) - 1 = 0, so it is the only one in its row;
        // tab 4 has column 1 of 0 to 2 and is a middle one.
        const int letzte = std::min(karten_.tabs_je_reihe_, karten_.count() - (tab - spalte)) - 1;
        o.position = letzte == 0            ? QStyleOptionTab::OnlyOneTab
                     : spalte == 0          ? QStyleOptionTab::Beginning
                     : spalte == letzte     ? QStyleOptionTab::End
                                            : QStyleOptionTab::Middle;
        // initFrom copies the focus state of the whole strip, which would mark each tab as
        // focused. It is cleared here and set again for the current tab alone.
        o.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        if (tab == karten_.aktuell_) {
            o.state |= QStyle::State_Selected;
            if (hasFocus())
                o.state |= QStyle::State_HasFocus;
        }
        return o;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Each tab within its own place: the style raises the current one beyond it, which
        // would cover the row below.
        auto zeichne = [&](int tab) {
            const QStyleOptionTab o = Option(tab);
            p.save();
            p.setClipRect(o.rect);
            style()->drawControl(QStyle::CE_TabBarTab, &o, &p, this);
            p.restore();
        };
        for (int tab = 0; tab < karten_.count(); ++tab)
            if (tab != karten_.aktuell_)
                zeichne(tab);
        if (karten_.aktuell_ >= 0)
            zeichne(karten_.aktuell_);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        for (int tab = 0; tab < karten_.count(); ++tab)
            if (karten_.Kartenrechteck(tab).contains(e->position().toPoint())) {
                // Focus moves first, so the strip already has it when Click runs. A press beside a
                // short last row meets no tab and changes nothing.
                setFocus(Qt::MouseFocusReason);
                Waehle(tab);
                return;
            }
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        // Left and Right follow the index across row ends and stop at the first and last tab.
        // Without tabs this is -1, and setCurrentIndex turns down whatever index the keys then
        // yield.
        const int letzte = karten_.count() - 1;
        switch (e->key()) {
        case Qt::Key_Left: Waehle(std::max(0, karten_.aktuell_ - 1)); break;
        case Qt::Key_Right: Waehle(std::min(letzte, karten_.aktuell_ + 1)); break;
        case Qt::Key_Home: Waehle(0); break;
        case Qt::Key_End: Waehle(letzte); break;
        default: QWidget::keyPressEvent(e); return;
        }
    }

    void focusInEvent(QFocusEvent* e) override
    {
        update();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        update();
        QWidget::focusOutEvent(e);
    }

private:
    // A user's choice runs under the guard of the window.
    void Waehle(int tab)
    {
        if (Form* f = Form_von(this))
            f->Register().Geschuetzt([&] { karten_.setCurrentIndex(tab); });
        else
            karten_.setCurrentIndex(tab);
    }
    Registerkarten& karten_;
};

// At least one tab per row is enforced because Streifenhoehe and Kartenrechteck divide by this
// number. The strip is a child widget, so Qt deletes it with the control.
Registerkarten::Registerkarten(const QString& name, int TabsPerRow, int TabHeight, QWidget* parent)
    : QWidget(parent), tabs_je_reihe_(std::max(1, TabsPerRow)), tabhoehe_px_(Pixel(TabHeight))
{
    setObjectName(name);
    streifen_ = new Streifen(*this);
    streifen_->setObjectName(name + QStringLiteral("_streifen"));
}

int Registerkarten::addTab(QWidget* seite, const QString& caption)
{
    seite->setParent(this);
    seiten_.push_back({seite, caption});
    const int tab = count() - 1;
    // The first page becomes current without a call of Click, which reports changes made through
    // setCurrentIndex.
    if (aktuell_ < 0)
        aktuell_ = tab;
    // setParent hides a widget, so the current page has to be shown explicitly.
    seite->setVisible(tab == aktuell_);
    Ordne_an();
    return tab;
}

QWidget* Registerkarten::widget(int tab) const
{
    return tab >= 0 && tab < count() ? seiten_[static_cast<std::size_t>(tab)].seite : nullptr;
}

QString Registerkarten::tabText(int tab) const
{
    return tab >= 0 && tab < count() ? seiten_[static_cast<std::size_t>(tab)].caption : QString();
}

void Registerkarten::setCurrentIndex(int tab)
{
    // Choosing the current tab again is no change and does not run Click.
    if (tab < 0 || tab >= count() || tab == aktuell_)
        return;
    const int vorher = aktuell_;
    aktuell_ = tab;
    for (int k = 0; k < count(); ++k)
        widget(k)->setVisible(k == tab);
    streifen_->update();
    // Click comes last, when index and visible page already agree, so a handler sees the new state
    // and gets the old index as its argument.
    if (Click)
        Click(vorher);
}

QWidget* Registerkarten::tabBar() const { return streifen_; }

int Registerkarten::Streifenhoehe() const
{
    // Rounds up to whole rows: 7 tabs at 3 per row give (7 + 2) / 3 = 3, and no tabs give 0, so
    // the strip then has no height.
    const int reihen = (count() + tabs_je_reihe_ - 1) / tabs_je_reihe_;
    return reihen * tabhoehe_px_;
}

QRect Registerkarten::Kartenrechteck(int tab) const
{
    // Equal widths; the last column takes what the division leaves.
    const int reihe = tab / tabs_je_reihe_;
    const int spalte = tab % tabs_je_reihe_;
    // At width 100 with 3 per row this is 33; tab 5 lies in row 1, column 2, and runs from 66 to
    // 100, one pixel wider than the others.
    const int breite = width() / tabs_je_reihe_;
    const int links = spalte * breite;
    const int rechts = spalte == tabs_je_reihe_ - 1 ? width() : links + breite;
    return QRect(links, reihe * tabhoehe_px_, rechts - links, tabhoehe_px_);
}

QRect Registerkarten::Textrechteck(int tab) const
{
    const QStyleOptionTab o = streifen_->Option(tab);
    return style()->subElementRect(QStyle::SE_TabBarTabText, &o, streifen_);
}

void Registerkarten::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame o;
    o.initFrom(this);
    o.rect = QRect(0, Streifenhoehe(), width(), height() - Streifenhoehe());
    o.shape = QTabBar::RoundedNorth;
    o.tabBarRect = QRect(0, 0, width(), Streifenhoehe());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &o, &p, this);
}

void Registerkarten::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Ordne_an();
}

void Registerkarten::Ordne_an()
{
    const int h = Streifenhoehe();
    streifen_->setGeometry(0, 0, width(), h);
    // A control lower than its strip gives the pages height 0 instead of a negative one.
    for (const Seite& s : seiten_)
        s.seite->setGeometry(0, h, width(), std::max(0, height() - h));
    // A page added later is stacked above the strip, so the strip is brought back to the top.
    streifen_->raise();
    update();
}

} // namespace kalmor::forms
