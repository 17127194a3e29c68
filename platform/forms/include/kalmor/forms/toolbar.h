#pragma once
// Toolbar with buttons addressed by position (1-based, separators count) and by key.
// Images come from two image lists, one for the enabled and one for the disabled look;
// a button's image number indexes both (1-based).
#include <QAction>
#include <QPixmap>
#include <QString>
#include <QToolBar>

#include <functional>
#include <vector>

namespace kalmor::forms {

struct Werkzeugknopf_Entwurf {
    QString Key;               // empty for a separator
    QString ToolTipText;
    int Image = 0;             // 0 = none
    bool Separator = false;
    bool Enabled = true;
};

class Werkzeugknopf {
public:
    QAction* Action() const { return action_; }
    QString Key() const { return key_; }
    bool Separator() const { return action_->isSeparator(); }
    bool Enabled() const { return action_->isEnabled(); }
    void setEnabled(bool b) { action_->setEnabled(b); }
    QString ToolTipText() const { return action_->toolTip(); }
    void setToolTipText(const QString& t) { action_->setToolTip(t); }
    bool Visible() const { return action_->isVisible(); }
    void setVisible(bool b) { action_->setVisible(b); }

private:
    friend class Werkzeugleiste;
    QAction* action_ = nullptr;
    QString key_;
};

class Werkzeugleiste : public QToolBar {
public:
    Werkzeugleiste(const QString& name, QWidget* parent);
    // Image lists: normal (also the hot image) and disabled, indexed from 1.
    void Setze_Bilderlisten(std::vector<QPixmap> normal, std::vector<QPixmap> deaktiviert);
    void Aufbauen(const std::vector<Werkzeugknopf_Entwurf>& knoepfe);
    int Anzahl() const { return static_cast<int>(knoepfe_.size()); }
    Werkzeugknopf& Buttons(int index) const;          // 1-based, separators count
    Werkzeugknopf* Button(const QString& key) const;  // nullptr for an unknown key
    int Index(const QString& key) const;              // 0 for an unknown key
    // A click from code or script on button i: runs ButtonClick while enabled.
    bool Klicke(int index);
    // The click handler receives the clicked button; it dispatches on its key.
    std::function<void(const Werkzeugknopf&)> ButtonClick;
    std::function<void(const std::function<void()>&)> Waechter;

private:
    std::vector<QPixmap> normal_, deaktiviert_;
    std::vector<std::unique_ptr<Werkzeugknopf>> knoepfe_;
};

} // namespace kalmor::forms
