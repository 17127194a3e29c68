#include "kalmor/forms/controls.h"

#include <QInputMethodEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace kalmor::forms {

Form* Form_von(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<Form*>(p))
            return f;
    return nullptr;
}

void Benutzerereignis(QWidget* w, const std::function<void()>& handler)
{
    if (!handler)
        return;
    if (Form* f = Form_von(w))
        f->Register().Geschuetzt(handler);
    else
        handler();
}

namespace {
// The original's check mark and option mark, and the gap to the caption (pixels).
constexpr int kMarke = 13;
constexpr int kMarkenabstand = 4;
constexpr int kUmschaltertext = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

QRect Umschaltertext(const QAbstractButton& b) { return b.rect().adjusted(kMarke + kMarkenabstand, 0, 0, 0); }

// Mark, wrapped caption and focus frame of a check box or option button.
void Zeichne_Umschalter(QAbstractButton& b, QStyle::PrimitiveElement marke, QStyle::State wert)
{
    QPainter p(&b);
    QStyleOptionButton o;
    o.initFrom(&b);
    o.state |= wert;
    if (b.isDown())
        o.state |= QStyle::State_Sunken;
    o.rect = QRect(0, (b.height() - kMarke) / 2, kMarke, kMarke);
    b.style()->drawPrimitive(marke, &o, &p, &b);
    const QRect text = Umschaltertext(b);
    b.style()->drawItemText(&p, text, kUmschaltertext, b.palette(), b.isEnabled(), b.text(), QPalette::WindowText);
    if (b.hasFocus() && !b.text().isEmpty()) {
        QStyleOptionFocusRect f;
        f.initFrom(&b);
        f.rect = p.boundingRect(text, kUmschaltertext, b.text()).adjusted(-1, 0, 1, 0) & b.rect();
        b.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, &b);
    }
}

} // namespace

void Setze_Tabreihenfolge(const std::vector<QWidget*>& reihenfolge)
{
    for (std::size_t i = 1; i < reihenfolge.size(); ++i)
        QWidget::setTabOrder(reihenfolge[i - 1], reihenfolge[i]);
}

void Setze_TabStop(QWidget* w, bool tabstop)
{
    w->setFocusPolicy(tabstop ? Qt::StrongFocus : Qt::ClickFocus);
}

CommandButton::CommandButton(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    // No default button anywhere: Enter and Escape never act on a window; Enter presses
    // only the button that has the focus (keyPressEvent).
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::pressed, this, [this] {
        if (Form* f = Form_von(this))
            f->Fokus_auf(this);
    });
    connect(this, &QPushButton::clicked, this, [this] { Benutzerereignis(this, Click); });
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the focused button at once, as Space does on its release. A held Enter
    // presses it once: its repeats press nothing, as a held Space's do. What a repeat is, the
    // key watch says, which has seen the key's releases.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        e->accept();
        if (!Ist_Wiederholung(*e))
            click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

bool CommandButton::Druecken()
{
    if (!isEnabled())
        return false;
    if (Form* f = Form_von(this))
        f->Fokus_auf(this);
    if (Click)
        Click();
    return true;
}

TextBox::TextBox(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change)
            Change();
    });
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape stay in the box: no window closes by them.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setObjectName(name);
    connect(this, &QCheckBox::clicked, this, [this] { Benutzerereignis(this, Click); });
}

QRect CheckBox::Textrechteck() const { return Umschaltertext(*this); }

void CheckBox::paintEvent(QPaintEvent*)
{
    const Qt::CheckState z = checkState();
    Zeichne_Umschalter(*this, QStyle::PE_IndicatorCheckBox,
                       z == Qt::Checked            ? QStyle::State_On
                       : z == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                   : QStyle::State_Off);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int wert)
{
    if (wert == Value())
        return;
    setTristate(wert == 2 || isTristate());
    setCheckState(wert == 1 ? Qt::Checked : wert == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    if (Click)
        Click();
}

OptionButton::OptionButton(const QString& name, const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent)
{
    setObjectName(name);
    connect(this, &QRadioButton::clicked, this, [this] { Benutzerereignis(this, Click); });
}

QRect OptionButton::Textrechteck() const { return Umschaltertext(*this); }

void OptionButton::paintEvent(QPaintEvent*)
{
    Zeichne_Umschalter(*this, QStyle::PE_IndicatorRadioButton, isChecked() ? QStyle::State_On : QStyle::State_Off);
}

void OptionButton::setValue(bool wert)
{
    if (wert == isChecked())
        return;
    if (!wert) {
        // A single button may be cleared from code without an event (an array then shows
        // no tick at all); exclusivity would keep the ticked one.
        QButtonGroup* g = group();
        const bool exklusiv = g ? g->exclusive() : autoExclusive();
        g ? g->setExclusive(false) : setAutoExclusive(false);
        setChecked(false);
        g ? g->setExclusive(exklusiv) : setAutoExclusive(exklusiv);
        return;
    }
    setChecked(true);
    if (Click)
        Click();
}

void OptionButton::keyPressEvent(QKeyEvent* e)
{
    const int taste = e->key();
    QButtonGroup* g = group();
    if (!g || (taste != Qt::Key_Up && taste != Qt::Key_Left && taste != Qt::Key_Down && taste != Qt::Key_Right)) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    e->accept();
    const bool zurueck = taste == Qt::Key_Up || taste == Qt::Key_Left;
    QAbstractButton* ziel = nullptr;
    // The focus chain is a ring through this button: the walk ends at the latest back here.
    for (QWidget* w = this; !ziel;) {
        w = zurueck ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == this)
            return;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->group() == g && b->isEnabled() && b->isVisible())
            ziel = b;
    }
    // As a click moves the focus: the LostFocus and GotFocus handlers run, also where the
    // window is not active; then the option is chosen as a click chooses it.
    const QPointer<QAbstractButton> wahl = ziel;
    if (Form* f = Form_von(ziel))
        f->Register().Geschuetzt([&] { f->Fokus_auf(ziel); });
    else
        ziel->setFocus(zurueck ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (wahl)
        wahl->click();
}

QButtonGroup* In_Optionsgruppe(QButtonGroup* gruppe, OptionButton& element)
{
    if (!gruppe) {
        gruppe = new QButtonGroup(element.window());
        gruppe->setExclusive(true);
    }
    gruppe->addButton(&element);
    return gruppe;
}

Label::Label(const QString& name, const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setObjectName(name);
    // The caption starts at the border, also with one: no indent of its own.
    setIndent(0);
}

Frame::Frame(const QString& name, const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

ListBox::ListBox(const QString& name, int multiselect, QWidget* parent) : QListWidget(parent), multiselect_(multiselect)
{
    setObjectName(name);
    setSelectionMode(multiselect == 1   ? QAbstractItemView::MultiSelection
                     : multiselect == 2 ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Geaendert(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Geaendert(); });
    // A click on a row is the list's event even where it changed nothing.
    connect(this, &QListWidget::clicked, this, [this] {
        if (benutzer_ > 0 && !druck_gemeldet_)
            geaendert_ = true;
    });
}

ListBox::~ListBox()
{
    // The model's rows go after this part of the list: no Click from a list being destroyed.
    disconnect(selectionModel(), nullptr, this, nullptr);
}

void ListBox::Geaendert()
{
    if (programm_)
        return;
    if (benutzer_ > 0) {
        geaendert_ = true;
        return;
    }
    // A change the program made through Qt's own calls.
    if (Click)
        Click();
}

template <class F>
bool ListBox::Benutzeraktion(F&& qt)
{
    ++benutzer_;
    const bool aussen = geaendert_;
    geaendert_ = false;
    qt();
    const bool geaendert = geaendert_;
    geaendert_ = aussen;
    --benutzer_;
    if (geaendert)
        Benutzerereignis(this, Click);
    return geaendert;
}

void ListBox::keyPressEvent(QKeyEvent* e)
{
    // A list where a click toggles one row has no select-all: every key changes the selection of
    // the current row at most, which a window that puts that row back to its mark relies on.
    if (multiselect_ == 1 && e->matches(QKeySequence::SelectAll)) {
        e->accept();
        return;
    }
    Benutzeraktion([&] { QListWidget::keyPressEvent(e); });
}

void ListBox::mousePressEvent(QMouseEvent* e)
{
    // Only the left button chooses a row; Qt's views take any button's press as a choice (a move
    // chooses only with the left button held).
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    druck_gemeldet_ = false;
    druck_gemeldet_ = Benutzeraktion([&] { QListWidget::mousePressEvent(e); });
}

void ListBox::mouseMoveEvent(QMouseEvent* e)
{
    Benutzeraktion([&] { QListWidget::mouseMoveEvent(e); });
}

void ListBox::mouseReleaseEvent(QMouseEvent* e)
{
    // The release of another button (pressed while the left one is held) ends nothing of the
    // left button's click.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    Benutzeraktion([&] { QListWidget::mouseReleaseEvent(e); });
    druck_gemeldet_ = false;
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click comes as this event alone. Where it lands on another
    // row than the first press, Qt takes it as a press there (through mousePressEvent, so only
    // the left button chooses).
    Benutzeraktion([&] { QListWidget::mouseDoubleClickEvent(e); });
}

void ListBox::inputMethodEvent(QInputMethodEvent* e)
{
    // A character an input method commits (a dead key, a compose sequence) searches the rows
    // as a typed one does.
    Benutzeraktion([&] { QListWidget::inputMethodEvent(e); });
}

void ListBox::focusInEvent(QFocusEvent* e)
{
    // Qt makes the first row current when the list gets the focus without one: the focus
    // alone is no choice of a row, so it raises no Click.
    const bool vorher = programm_;
    programm_ = true;
    QListWidget::focusInEvent(e);
    programm_ = vorher;
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* e) const
{
    if (multiselect_ == 1 && e && e->type() == QEvent::MouseMove)
        return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, e);
}

void ListBox::AddItem(const QString& text)
{
    programm_ = true;
    addItem(text);
    programm_ = false;
}

void ListBox::AddItems(const QStringList& texte, const std::vector<bool>& auswahl)
{
    const int erste = count();
    programm_ = true;
    addItems(texte);
    // Runs of selected rows as ranges, so the selection holds as few as it can.
    QItemSelection neu;
    const int n = static_cast<int>(std::min<std::size_t>(auswahl.size(), static_cast<std::size_t>(texte.size())));
    for (int i = 0; i < n;) {
        if (!auswahl[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && auswahl[static_cast<std::size_t>(j) + 1])
            ++j;
        neu.select(model()->index(erste + i, 0), model()->index(erste + j, 0));
        i = j + 1;
    }
    if (!neu.isEmpty())
        selectionModel()->select(neu, QItemSelectionModel::Select);
    programm_ = false;
    if (!neu.isEmpty() && Click)
        Click();
}

void ListBox::Clear()
{
    programm_ = true;
    clear();
    programm_ = false;
}

QString ListBox::List(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int row)
{
    if (row < -1 || row >= count())
        throw std::out_of_range("ListIndex out of range");
    programm_ = true;
    if (multiselect_ == 0)
        setCurrentRow(row);
    else
        setCurrentRow(row, QItemSelectionModel::NoUpdate);
    programm_ = false;
    if (Click)
        Click();
}

bool ListBox::Selected(int row) const
{
    const QListWidgetItem* it = item(row);
    return it && it->isSelected();
}

void ListBox::setSelected(int row, bool wert)
{
    QListWidgetItem* it = item(row);
    if (!it)
        throw std::out_of_range("list row out of range");
    if (it->isSelected() == wert)
        return;
    programm_ = true;
    it->setSelected(wert);
    programm_ = false;
    if (Click)
        Click();
}

void ListBox::Klicke_Zeile(int row)
{
    QListWidgetItem* it = item(row);
    if (!it || !isEnabled())
        return;
    programm_ = true;
    if (multiselect_ == 1) {
        setCurrentRow(row, QItemSelectionModel::NoUpdate);
        it->setSelected(!it->isSelected());
    } else {
        setCurrentRow(row);
    }
    programm_ = false;
    Benutzerereignis(this, Click);
}

ComboBox::ComboBox(const QString& name, bool editierbar, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(editierbar);
    // An editable box takes what the user typed: Qt's inline completer would turn "500" into
    // the first entry that starts with it ("500 000") before Tab, Enter or OK read the text.
    // Leaving the box chooses no entry: Qt's combo takes a typed text that names an entry as
    // that entry's choice (a Click) when its line edit loses the focus, even as its window
    // closes; only a choice from the list raises Click.
    if (editierbar) {
        setCompleter(nullptr);
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    }
    connect(this, &QComboBox::activated, this, [this] { Benutzerereignis(this, Click); });
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    if (isEditable() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ComboBox::setListIndex(int row)
{
    if (row == currentIndex())
        return;
    setCurrentIndex(row);
    if (Click)
        Click();
}

void ComboBox::setTextWert(const QString& t)
{
    const QSignalBlocker block(this);
    if (isEditable())
        setEditText(t);
    else
        setCurrentIndex(findText(t));
}

} // namespace kalmor::forms
