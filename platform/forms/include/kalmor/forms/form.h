#pragma once
// Windows of kalmor: every window is a class derived from Form and exists once.
// The Formregister creates it on first use and runs its load handler; Show runs
// the activate handler itself (window activation is unreliable offscreen, and the
// windows rely on Activate running again after a modal child has closed); a modal
// Show runs a nested event loop that returns when the window hides or unloads and
// then activates the window it came from (its owner, else the window active when it
// was shown) with the control that had the focus there, or, when that one is hidden or
// unloaded by then, the visible window active most recently: a hidden window is never
// activated. The close box unloads the window through its unload handler.
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "kalmor/forms/twips.h"

namespace kalmor::forms {

class Formregister;

class Form : public QWidget {
public:
    Form(Formregister& reg, const QString& name);
    ~Form() override;

    Formregister& Register() const { return reg_; }

    // Shows the window; modal runs a nested event loop until the window hides or unloads.
    // When it returns, the owner (without one: the window active before) is activated
    // again with its focus control if it is still shown, else the visible window active
    // most recently.
    void Show(bool modal = false, Form* owner = nullptr);
    void Hide();
    bool Modal_offen() const { return loop_ != nullptr; }
    bool Beim_Entladen() const { return entladen_; }

    // Runs Form_Activate, as the window system would on activation; a hidden or
    // unloaded window is not activated.
    void Aktivieren();
    // Loaded, not unloaded and shown: a window that activation may reach.
    bool Aktivierbar() const;

    // Outer frame position and client size in twips.
    int Left() const;
    int Top() const;
    void setLeft(int twips);
    void setTop(int twips);
    int ScaleWidth() const { return static_cast<int>(Twips(width())); }
    int ScaleHeight() const { return static_cast<int>(Twips(height())); }
    void Setze_Clientgroesse(int breite_twips, int hoehe_twips);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& text) { setWindowTitle(text); }

    int MousePointer() const { return mauszeiger_; }
    void setMousePointer(int zeiger);

    // Moves the focus as a click does: the LostFocus of the control that had it, then the
    // GotFocus of `ziel`, even where the window system gives no real focus (a window not
    // active). A button takes the focus before its Click, so a text box's LostFocus runs first.
    void Fokus_auf(QWidget* ziel);
    // Called by the key watch when a control receives or loses the focus by the window system.
    void Fokus_erhalten(QWidget* w);
    void Fokus_verloren(QWidget* w);

    // The registry runs these; windows override the ones they handle.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(bool& cancel) {}
    virtual void Form_Resize() {}

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class Formregister;
    class Aufruf;
    // Deletes the unloaded window once no call of the layer into it is on the stack.
    void Loeschen();
    // The window a modal Show without owner returns to: the active one, else the one
    // activated most recently.
    Form* Oeffner() const;
    Formregister& reg_;
    QEventLoop* loop_ = nullptr;
    int offene_Aufrufe_ = 0;
    bool loeschen_ = false;
    bool geladen_ = false;
    bool entladen_ = false;
    int mauszeiger_ = Mauszeiger_Standard;
    QPointer<QWidget> fokus_;
};

// Creates each window once on first use and remembers the load order; guards every
// event handler so an unexpected error shows one message and the program goes on.
class Formregister {
public:
    Formregister();
    ~Formregister();
    Formregister(const Formregister&) = delete;
    Formregister& operator=(const Formregister&) = delete;

    template <class T>
    void Registriere(std::function<std::unique_ptr<T>()> fabrik)
    {
        fabriken_[std::type_index(typeid(T))] = [f = std::move(fabrik)]() -> std::unique_ptr<Form> { return f(); };
    }

    // The window of type T, created and loaded on first use (a reference loads it hidden).
    template <class T>
    T& Hole()
    {
        return static_cast<T&>(Lade(std::type_index(typeid(T))));
    }

    template <class T>
    T* Falls_geladen() const
    {
        auto it = geladen_.find(std::type_index(typeid(T)));
        return it == geladen_.end() ? nullptr : static_cast<T*>(it->second.data());
    }

    template <class T>
    bool Geladen() const { return Falls_geladen<T>() != nullptr; }

    // Runs the unload handler; unless it cancels, hides the window, ends its modal loop
    // and forgets it, so the next use creates and loads it afresh. True when unloaded.
    bool Unload(Form& f);

    // The loaded windows, first loaded first.
    std::vector<Form*> Geladene() const;

    // Creates and loads every registered window not loaded yet (checks over all windows).
    void Lade_alle();

    // The visible window activated most recently (other than `ausser`), or none.
    Form* Aktive_Form(const Form* ausser = nullptr) const;

    // Runs an event handler; an exception becomes one German message and is dropped.
    void Geschuetzt(const std::function<void()>& handler) const;

    // Where the guard's message goes (the message box of the program; tests record it).
    std::function<void(const QString&)> Fehlermeldung;

    // Called after a window has unloaded (close box or Unload); the program ends with its main window.
    std::function<void(Form&)> Entladen_Meldung;

private:
    friend class Form;
    Form& Lade(std::type_index typ);
    void Vergiss_Aktivierung(const Form& f);
    std::map<std::type_index, std::function<std::unique_ptr<Form>()>> fabriken_;
    std::map<std::type_index, QPointer<Form>> geladen_;
    std::vector<QPointer<Form>> reihenfolge_;
    std::vector<QPointer<Form>> alle_;
    // Activated windows, least recent first, each once.
    std::vector<QPointer<Form>> aktivierungen_;
};

// Wraps a handler for a Qt connection: runs it under the registry's guard.
template <class F>
auto Geschuetzt(const Formregister& reg, F f)
{
    return [&reg, f = std::move(f)](auto&&... args) { reg.Geschuetzt([&] { f(args...); }); };
}

} // namespace kalmor::forms
