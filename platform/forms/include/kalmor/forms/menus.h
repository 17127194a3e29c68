#pragma once
// The menu tree of a window, built from a table of items as the window design lists
// them. Each item is a QAction named as the item (element k of a menu array is
// "name(k)"); an item with children is a QMenu of the same name; a top-level item
// without children is an action on the bar itself. Only items designed to carry a check
// mark show one (every other command is a plain item); the marks are the program's:
// choosing an item never toggles its mark, its Click decides.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kalmor::forms {

struct Menuezeile {
    QString Name;        // "m_datei_beliebig", or "m_datei_alt(1)" for an array element
    QString Caption;     // "-" makes a separator
    QString Eltern;      // empty for a menu of the bar
    QKeySequence Shortcut = {};
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    bool Abhakbar = false;   // the item can carry a check mark
};

class Menuepunkt {
public:
    QAction* Action() const { return action_; }
    QMenu* Menu() const { return menu_; }
    QString Name() const { return action_->objectName(); }
    QString Caption() const { return action_->text(); }
    void setCaption(const QString& t) { action_->setText(t); }
    bool Enabled() const { return action_->isEnabled(); }
    void setEnabled(bool b);
    bool Visible() const { return action_->isVisible(); }
    void setVisible(bool b) { action_->setVisible(b); }
    bool Abhakbar() const { return action_->isCheckable(); }
    bool Checked() const { return checked_; }
    // Only for an item that can carry a mark.
    void setChecked(bool b);
    // Why a user cannot choose the item: it or a menu it lies in is disabled or hidden, or it is
    // a separator ("m_ansicht_undo is disabled"); empty where the menu bar offers it.
    QString Nicht_waehlbar() const;
    // Runs Click as a user's choice would (only while it and the menus it lies in are
    // enabled and visible).
    bool Ausloesen();
    std::function<void()> Click;

private:
    friend class Menueleiste;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    const Menuepunkt* eltern_ = nullptr;   // the menu it lies in; none on the bar
    bool checked_ = false;
};

class Menueleiste {
public:
    explicit Menueleiste(QMenuBar* bar) : bar_(bar) {}
    // Builds the items in table order; parents come before their children.
    void Aufbauen(const std::vector<Menuezeile>& zeilen);
    Menuepunkt& operator[](const QString& name) const;
    bool Vorhanden(const QString& name) const { return punkte_.count(name) != 0; }
    // Names of the items that can carry a check mark, in table order.
    std::vector<QString> Abhakbare() const;
    // Runs the handlers of user choices under this guard.
    std::function<void(const std::function<void()>&)> Waechter;

private:
    QMenuBar* bar_;
    std::map<QString, std::unique_ptr<Menuepunkt>> punkte_;
    std::vector<QString> reihenfolge_;
};

} // namespace kalmor::forms
