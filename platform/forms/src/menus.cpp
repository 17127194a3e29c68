/*
 * Builds a menu bar from flat rows and keeps one item object per row, found by name. Aufbauen
 * makes the Qt menus and actions and links items to their parents, so a parent's row has to come
 * before its children's. A user's choice arrives through the action's triggered signal and runs
 * Click, under Waechter when one is set. Ausloesen runs Click from code instead, once
 * Nicht_waehlbar finds no reason against it.
 */
#include "kalmor/forms/menus.h"

#include <set>
#include <stdexcept>

namespace kalmor::forms {

void Menuepunkt::setEnabled(bool b)
{
    action_->setEnabled(b);
    if (menu_)
        menu_->setEnabled(b);
}

void Menuepunkt::setChecked(bool b)
{
    if (!action_->isCheckable())
        throw std::logic_error("menu item carries no check mark: " + Name().toStdString());
    // Qt flips a checkable action before it emits triggered, so the handler in Aufbauen restores
    // the mark from this copy.
    checked_ = b;
    action_->setChecked(b);
}

// Gives the reason as text, or an empty string when the item can be chosen. The walk goes outwards
// and stops at the first obstacle: item a in hidden menu b gives "a lies in the menu b, which is
// hidden".
QString Menuepunkt::Nicht_waehlbar() const
{
    if (action_->isSeparator())
        return Name() + QStringLiteral(" is a separator");
    // A disabled or hidden menu keeps every item in it from the user, whatever the item's own state.
    for (const Menuepunkt* p = this; p; p = p->eltern_) {
        const QString wer =
            p == this ? Name() : QStringLiteral("%1 lies in the menu %2, which").arg(Name(), p->Name());
        if (!p->action_->isVisible())
            return wer + QStringLiteral(" is hidden");
        if (!p->action_->isEnabled())
            return wer + QStringLiteral(" is disabled");
    }
    return {};
}

bool Menuepunkt::Ausloesen()
{
    // Click is called here without Waechter, so its exceptions reach the caller. An item without
    // Click still counts as chosen.
    if (!Nicht_waehlbar().isEmpty())
        return false;
    if (Click)
        Click();
    return true;
}

void Menueleiste::Aufbauen(const std::vector<Menuezeile>& zeilen)
{
    // A row with children must become a QMenu, and that has to be known when the row is reached,
    // before its children are.
    std::set<QString> mit_kindern;
    for (const auto& z : zeilen)
        if (!z.Eltern.isEmpty())
            mit_kindern.insert(z.Eltern);

    for (const auto& z : zeilen) {
        auto punkt = std::make_unique<Menuepunkt>();
        Menuepunkt* p = punkt.get();
        // The lookup throws out_of_range if the parent has not been built yet. The pointer stays
        // good because items live on the heap and only their owner moves into punkte_.
        if (!z.Eltern.isEmpty())
            p->eltern_ = &(*this)[z.Eltern];
        if (mit_kindern.count(z.Name)) {
            QMenu* menu = nullptr;
            if (z.Eltern.isEmpty())
                menu = bar_->addMenu(z.Caption);
            else
                menu = (*this)[z.Eltern].Menu()->addMenu(z.Caption);
            menu->setObjectName(z.Name);
            p->menu_ = menu;
            p->action_ = menu->menuAction();
        } else if (z.Eltern.isEmpty()) {
            p->action_ = bar_->addAction(z.Caption);
        } else {
            QMenu* eltern = (*this)[z.Eltern].Menu();
            if (!eltern)
                throw std::logic_error("menu parent has no submenu");
            if (z.Caption == QLatin1String("-")) {
                p->action_ = eltern->addSeparator();
            } else {
                p->action_ = eltern->addAction(z.Caption);
                // Only a designed mark makes a check box; the mark itself is kept by setChecked.
                p->action_->setCheckable(z.Abhakbar);
            }
        }
        p->action_->setObjectName(z.Name);
        if (!z.Shortcut.isEmpty()) {
            p->action_->setShortcut(z.Shortcut);
            p->action_->setShortcutContext(Qt::WindowShortcut);
        }
        p->setEnabled(z.Enabled);
        p->setVisible(z.Visible);
        if (p->action_->isCheckable())
            p->setChecked(z.Checked);
        else if (z.Checked)
            throw std::logic_error("checked menu item without a check mark: " + z.Name.toStdString());
        if (!p->menu_ && !p->action_->isSeparator()) {
            QObject::connect(p->action_, &QAction::triggered, p->action_, [this, p] {
                // The original never toggles a mark on choice; restore it before Click runs.
                if (p->action_->isCheckable())
                    p->setChecked(p->checked_);
                if (!p->Click)
                    return;
                if (Waechter)
                    Waechter(p->Click);
                else
                    p->Click();
            });
        }
        punkte_[z.Name] = std::move(punkt);
        reihenfolge_.push_back(z.Name);
    }
}

std::vector<QString> Menueleiste::Abhakbare() const
{
    std::vector<QString> namen;
    for (const QString& name : reihenfolge_)
        if ((*this)[name].Abhakbar())
            namen.push_back(name);
    return namen;
}

Menuepunkt& Menueleiste::operator[](const QString& name) const
{
    auto it = punkte_.find(name);
    if (it == punkte_.end())
        throw std::out_of_range("no menu item " + name.toStdString());
    return *it->second;
}

} // namespace kalmor::forms
