/*
 * A toolbar built from a list of button designs, with positions counted from 1 and separators
 * taking a place too. Setze_Bilderlisten has to run before Aufbauen, which puts the pictures into
 * the icons as it creates the actions. A user's click runs ButtonClick through the triggered
 * signal, under Waechter when one is set; Klicke calls it directly from code.
 */
#include "kalmor/forms/toolbar.h"

#include <QIcon>

#include <stdexcept>

namespace kalmor::forms {

Werkzeugleiste::Werkzeugleiste(const QString& name, QWidget* parent) : QToolBar(parent)
{
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
}

void Werkzeugleiste::Setze_Bilderlisten(std::vector<QPixmap> normal, std::vector<QPixmap> deaktiviert)
{
    normal_ = std::move(normal);
    deaktiviert_ = std::move(deaktiviert);
}

void Werkzeugleiste::Aufbauen(const std::vector<Werkzeugknopf_Entwurf>& knoepfe)
{
    for (const auto& k : knoepfe) {
        auto knopf = std::make_unique<Werkzeugknopf>();
        Werkzeugknopf* kp = knopf.get();
        if (k.Separator) {
            kp->action_ = addSeparator();
            // The button joins knoepfe_ only at the end of the loop, so size() + 1 is its own
            // position: the third place in bar t is named t(3).
            kp->action_->setObjectName(QStringLiteral("%1(%2)").arg(objectName()).arg(knoepfe_.size() + 1));
        } else {
            QIcon icon;
            // Image counts from 1, so 2 takes normal_[1]; 0 or a number past the list adds no
            // picture.
            if (k.Image >= 1 && k.Image <= static_cast<int>(normal_.size()))
                icon.addPixmap(normal_[k.Image - 1], QIcon::Normal);
            if (k.Image >= 1 && k.Image <= static_cast<int>(deaktiviert_.size()))
                icon.addPixmap(deaktiviert_[k.Image - 1], QIcon::Disabled);
            kp->action_ = addAction(icon, k.ToolTipText);
            kp->action_->setToolTip(k.ToolTipText);
            kp->action_->setObjectName(k.Key);
            kp->key_ = k.Key;
            kp->action_->setEnabled(k.Enabled);
            // ButtonClick and Waechter are read at the click, so they may be set after building.
            connect(kp->action_, &QAction::triggered, this, [this, kp] {
                if (!ButtonClick)
                    return;
                auto handler = [this, kp] { ButtonClick(*kp); };
                if (Waechter)
                    Waechter(handler);
                else
                    handler();
            });
        }
        knoepfe_.push_back(std::move(knopf));
    }
}

Werkzeugknopf& Werkzeugleiste::Buttons(int index) const
{
    if (index < 1 || index > Anzahl())
        throw std::out_of_range("toolbar button index out of range");
    return *knoepfe_[static_cast<std::size_t>(index - 1)];
}

Werkzeugknopf* Werkzeugleiste::Button(const QString& key) const
{
    const int i = Index(key);
    return i ? knoepfe_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

int Werkzeugleiste::Index(const QString& key) const
{
    // Separators are given no key, so an empty key must not be searched for. Among equal keys the
    // first button wins.
    if (key.isEmpty())
        return 0;
    for (std::size_t i = 0; i < knoepfe_.size(); ++i)
        if (knoepfe_[i]->key_ == key)
            return static_cast<int>(i + 1);
    return 0;
}

bool Werkzeugleiste::Klicke(int index)
{
    // A position out of range throws, while a separator or a disabled or hidden button just
    // returns false.
    Werkzeugknopf& k = Buttons(index);
    if (k.Separator() || !k.Enabled() || !k.Visible())
        return false;
    if (ButtonClick)
        ButtonClick(k);
    return true;
}

} // namespace kalmor::forms
