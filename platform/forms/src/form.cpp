#include "kalmor/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>

#include <cstdio>
#include <exception>

#include "kalmor/forms/controls.h"
#include "schriften.h"

namespace kalmor::forms {

Form::Form(Formregister& reg, const QString& name) : QWidget(nullptr, Qt::Window), reg_(reg)
{
    // The design's Windows fonts get their faces before the first control makes a font.
    platform::Richte_Schriftersatz_ein();
    setObjectName(name);
    // A window and its controls are designed in MS Sans Serif 8.25 pt unless they name
    // another font.
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setPointSizeF(8.25);
    setFont(schrift);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Richte_Tastenwache_ein();
}

Form::~Form()
{
    if (loop_)
        loop_->quit();
    reg_.Vergiss_Aktivierung(*this);
}

// A call of the layer into a window that stays on the stack while events run (a modal
// Show with its loop, an activation whose handler waits): while one is open the window is
// not deleted, however deep in the nested loops it is unloaded; the last to return hands
// an unloaded window to the deletion.
class Form::Aufruf {
public:
    explicit Aufruf(Form& f) : f_(f) { ++f_.offene_Aufrufe_; }
    ~Aufruf()
    {
        if (--f_.offene_Aufrufe_ == 0 && f_.loeschen_)
            f_.deleteLater();
    }
    Aufruf(const Aufruf&) = delete;
    Aufruf& operator=(const Aufruf&) = delete;

private:
    Form& f_;
};

void Form::Loeschen()
{
    loeschen_ = true;
    if (offene_Aufrufe_ == 0)
        deleteLater();
}

void Form::Show(bool modal, Form* owner)
{
    const Aufruf aufruf(*this);
    if (owner && owner != this && parentWidget() != owner) {
        const auto flags = windowFlags();
        const QPoint pos = QWidget::pos();
        setParent(owner, flags | Qt::Window);
        move(pos);
    }
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        // The window this one returns to, with the control that had the focus there: its
        // owner, else the window that has the keyboard now (the user opened this window
        // from it), else the one this layer activated last. A modeless window the program
        // showed meanwhile (frmNetzteile) is not the opener of a dialog of the main window.
        QPointer<Form> zurueck(owner && owner != this ? owner : Oeffner());
        const QPointer<QWidget> fokus = zurueck ? zurueck->focusWidget() : nullptr;
        show();
        raise();
        Aktivieren();
        if (isVisible() && !entladen_) {
            QEventLoop loop;
            loop_ = &loop;
            loop.exec(QEventLoop::DialogExec);
            loop_ = nullptr;
        }
        setWindowModality(Qt::NonModal);
        // A window hidden or unloaded meanwhile is not returned to (its Activate would act
        // for a window nobody sees); the visible window active most recently takes over.
        Form* ziel = zurueck && zurueck->Aktivierbar() ? zurueck.data() : reg_.Aktive_Form(this);
        if (!ziel)
            return;
        // The keyboard goes back where it was, as the window system's own dialogs leave it;
        // the window's Activate may then move it on.
        if (ziel == zurueck && fokus && fokus->window() == ziel && fokus->isVisible() && fokus->isEnabled())
            fokus->setFocus(Qt::ActiveWindowFocusReason);
        ziel->Aktivieren();
        return;
    }
    show();
    raise();
    Aktivieren();
}

void Form::Hide()
{
    hide();
}

bool Form::Aktivierbar() const { return geladen_ && !entladen_ && isVisible(); }

Form* Form::Oeffner() const
{
    auto* aktiv = dynamic_cast<Form*>(QApplication::activeWindow());
    return aktiv && aktiv != this && aktiv->Aktivierbar() ? aktiv : reg_.Aktive_Form(this);
}

void Form::Aktivieren()
{
    // The window system activates only a window that is shown.
    if (entladen_ || !isVisible())
        return;
    const Aufruf aufruf(*this);
    activateWindow();
    reg_.Vergiss_Aktivierung(*this);
    reg_.aktivierungen_.emplace_back(this);
    Form_Activate();
}

int Form::Left() const { return static_cast<int>(Twips(frameGeometry().x())); }
int Form::Top() const { return static_cast<int>(Twips(frameGeometry().y())); }
void Form::setLeft(int twips) { move(Pixel(twips), frameGeometry().y()); }
void Form::setTop(int twips) { move(frameGeometry().x(), Pixel(twips)); }

void Form::Setze_Clientgroesse(int breite_twips, int hoehe_twips)
{
    resize(Pixel(breite_twips), Pixel(hoehe_twips));
}

void Form::setMousePointer(int zeiger)
{
    mauszeiger_ = zeiger;
    switch (zeiger) {
    case Mauszeiger_Sanduhr: setCursor(Qt::WaitCursor); break;
    case Mauszeiger_Kreuz: setCursor(Qt::CrossCursor); break;
    default: unsetCursor(); break;
    }
}

void Form::Fokus_auf(QWidget* ziel)
{
    QWidget* alt = fokus_;
    if (alt != ziel) {
        fokus_ = ziel;
        // The box that loses the focus commits before the new control acts.
        if (auto* s = dynamic_cast<Steuerelement*>(alt); s && s->LostFocus)
            s->LostFocus();
        if (auto* s = dynamic_cast<Steuerelement*>(ziel); s && s->GotFocus)
            s->GotFocus();
    }
    if (ziel && ziel->focusPolicy() != Qt::NoFocus)
        ziel->setFocus(Qt::OtherFocusReason);
}

void Form::Fokus_erhalten(QWidget* w)
{
    if (fokus_ != w)
        Fokus_auf(w);
}

void Form::Fokus_verloren(QWidget* w)
{
    // Only a loss that the window system reports without a new control of ours taking over.
    if (fokus_ == w) {
        fokus_ = nullptr;
        if (auto* s = dynamic_cast<Steuerelement*>(w); s && s->LostFocus)
            s->LostFocus();
    }
}

void Form::closeEvent(QCloseEvent* e)
{
    // The close box unloads the window; its unload handler may refuse.
    e->ignore();
    if (entladen_)
        return;
    reg_.Geschuetzt([this] { reg_.Unload(*this); });
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (loop_ && !isVisible())
        loop_->quit();
}

void Form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (geladen_ && !entladen_)
        reg_.Geschuetzt([this] { Form_Resize(); });
}

Formregister::Formregister() = default;

Formregister::~Formregister()
{
    // Children die with their owner; the QPointers then read null.
    for (auto it = alle_.rbegin(); it != alle_.rend(); ++it)
        if (*it && !(*it)->parentWidget())
            delete it->data();
    for (auto it = alle_.rbegin(); it != alle_.rend(); ++it)
        delete it->data();
}

Form& Formregister::Lade(std::type_index typ)
{
    if (auto it = geladen_.find(typ); it != geladen_.end() && it->second)
        return *it->second;
    auto fabrik = fabriken_.find(typ);
    if (fabrik == fabriken_.end())
        throw std::logic_error(std::string("window type not registered: ") + typ.name());
    std::unique_ptr<Form> neu = fabrik->second();
    Form* f = neu.release();
    geladen_[typ] = f;
    reihenfolge_.emplace_back(f);
    alle_.emplace_back(f);
    f->geladen_ = true;
    f->Form_Load();
    return *f;
}

bool Formregister::Unload(Form& f)
{
    if (f.entladen_)
        return true;
    bool cancel = false;
    f.Form_Unload(cancel);
    if (cancel)
        return false;
    f.entladen_ = true;
    for (auto it = geladen_.begin(); it != geladen_.end(); ++it)
        if (it->second == &f) {
            geladen_.erase(it);
            break;
        }
    std::erase_if(reihenfolge_, [&](const QPointer<Form>& p) { return !p || p == &f; });
    Vergiss_Aktivierung(f);
    f.hide();
    if (f.loop_)
        f.loop_->quit();
    // Owned windows would go with their owner; take them out of its hands first, also
    // unloaded ones whose Show is still on the stack (they are deleted when it returns).
    for (QObject* kind : f.children())
        if (auto* fk = qobject_cast<QWidget*>(kind); fk && fk->isWindow())
            if (auto* form = dynamic_cast<Form*>(fk))
                form->setParent(nullptr, form->windowFlags() | Qt::Window);
    f.Loeschen();
    if (Entladen_Meldung)
        Entladen_Meldung(f);
    return true;
}

std::vector<Form*> Formregister::Geladene() const
{
    std::vector<Form*> liste;
    for (const auto& p : reihenfolge_)
        if (p && !p->entladen_)
            liste.push_back(p.data());
    return liste;
}

Form* Formregister::Aktive_Form(const Form* ausser) const
{
    for (auto it = aktivierungen_.rbegin(); it != aktivierungen_.rend(); ++it)
        if (*it && it->data() != ausser && (*it)->Aktivierbar())
            return it->data();
    return nullptr;
}

void Formregister::Vergiss_Aktivierung(const Form& f)
{
    std::erase_if(aktivierungen_, [&](const QPointer<Form>& p) { return !p || p == &f; });
}

void Formregister::Lade_alle()
{
    std::vector<std::type_index> typen;
    for (const auto& [typ, fabrik] : fabriken_)
        typen.push_back(typ);
    for (const std::type_index& typ : typen)
        Lade(typ);
}

void Formregister::Geschuetzt(const std::function<void()>& handler) const
{
    auto melde = [this](const QString& was) {
        const QString text = QStringLiteral("Unerwarteter Programmfehler: %1\n"
                                            "Die Bearbeitung wird fortgesetzt; Ihre Daten bleiben erhalten.")
                                 .arg(was);
        if (Fehlermeldung)
            Fehlermeldung(text);
        else
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    try {
        handler();
    } catch (const std::exception& e) {
        melde(QString::fromUtf8(e.what()));
    } catch (...) {
        melde(QStringLiteral("unbekannte Ausnahme"));
    }
}

} // namespace kalmor::forms
