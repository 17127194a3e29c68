#pragma once
// Tab control with its tabs in rows, as the original's tab strip shows them: TabsPerRow
// tabs of equal width in each row, rows of TabHeight, every tab visible at once, the rows
// in fixed places whichever tab is current. The pages lie below the strip; the strip is
// the control's one tab stop (Left/Right, Home/End move between tabs).
#include <QWidget>

#include <functional>
#include <vector>

namespace kalmor::forms {

class Registerkarten : public QWidget {
public:
    // TabHeight in twips.
    Registerkarten(const QString& name, int TabsPerRow, int TabHeight, QWidget* parent);

    int addTab(QWidget* seite, const QString& caption);
    int count() const { return static_cast<int>(seiten_.size()); }
    QWidget* widget(int tab) const;
    QString tabText(int tab) const;
    int currentIndex() const { return aktuell_; }
    // Shows the page; raises Click(PreviousTab) when the tab changes.
    void setCurrentIndex(int tab);
    // The strip: the control's tab stop.
    QWidget* tabBar() const;

    // Height of the strip in pixels (all rows); the pages begin below it.
    int Streifenhoehe() const;
    // The tab and the place of its caption, in the control's pixels.
    QRect Kartenrechteck(int tab) const;
    QRect Textrechteck(int tab) const;

    // Raised whenever the tab shown changes, by the user or from code.
    std::function<void(int PreviousTab)> Click;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Streifen;
    struct Seite {
        QWidget* seite;
        QString caption;
    };
    void Ordne_an();
    int tabs_je_reihe_;
    int tabhoehe_px_;
    std::vector<Seite> seiten_;
    int aktuell_ = -1;
    Streifen* streifen_ = nullptr;
};

} // namespace kalmor::forms
