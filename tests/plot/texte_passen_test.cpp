// Every window of the program, loaded at its design sizes and activated (filled from the
// settings, samples drawn): each caption, list item, combo item and tab caption fits its
// control, measured with the control's own font and the style's own content rectangles.
// The failure names every text that does not fit.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../mainwindow/testprogramm.h"
#include "kalmor/forms/controls.h"
#include "kalmor/forms/registerkarten.h"
#include "kalmor/plot/plotdienste_qt.h"

namespace {

using namespace testprogramm;

// A text that does not fit, with what it needs and what its control gives (pixels).
struct Ausreisser {
    QString wo;
    QString text;
    QSize noetig;
    QSize platz;
};

QString Name(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && p->isWindow())
            return p->objectName() + '.' + name;
    }
    return name;
}

class Pruefung {
public:
    std::vector<Ausreisser> ausreisser;

    // One line, or wrapped at word boundaries where the control wraps.
    void Passt(const QWidget* w, const QString& text, const QRect& platz, bool umbruch, const QString& wo = {})
    {
        if (text.trimmed().isEmpty())
            return;
        const QFontMetrics fm(w->font());
        const int flags = Qt::TextShowMnemonic | (umbruch ? Qt::TextWordWrap : Qt::TextSingleLine);
        QSize noetig = fm.boundingRect(QRect(0, 0, umbruch ? platz.width() : 1 << 20, 1 << 20), flags, text).size();
        if (umbruch) {
            // A word wider than the control is cut even where the control wraps.
            for (const QString& wort : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                noetig.setWidth(std::max(noetig.width(), fm.size(Qt::TextShowMnemonic, wort).width()));
        }
        if (noetig.width() > platz.width() || noetig.height() > platz.height())
            ausreisser.push_back({wo.isEmpty() ? Name(w) : wo, text, noetig, platz.size()});
    }

    void Steuerelement(QWidget* w)
    {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->pixmap().isNull() && !Qt::mightBeRichText(l->text())) {
                // A negative indent is half an "x" as soon as the label has a frame.
                const int einzug = l->indent() >= 0     ? l->indent()
                                   : l->frameWidth() > 0 ? QFontMetrics(l->font()).horizontalAdvance(u'x') / 2
                                                         : 0;
                const int m = l->margin();
                QRect platz = l->contentsRect().adjusted(m, m, -m, -m);
                if (!(l->alignment() & Qt::AlignHCenter))
                    platz.setWidth(platz.width() - einzug);
                if (!(l->alignment() & Qt::AlignVCenter))
                    platz.setHeight(platz.height() - einzug);
                Passt(l, l->text(), platz, l->wordWrap());
            }
        } else if (auto* k = dynamic_cast<forms::CheckBox*>(w)) {
            Passt(k, k->text(), k->Textrechteck(), true);
        } else if (auto* r = dynamic_cast<forms::OptionButton*>(w)) {
            Passt(r, r->text(), r->Textrechteck(), true);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QToolButton*>(w)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const QStyle::SubElement inhalt = qobject_cast<QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
                                              : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_PushButtonContents;
            Passt(b, b->text(), b->style()->subElementRect(inhalt, &o, b), false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
            // The title's rectangle follows the text; it must lie within the frame.
            Passt(g, g->title(), QRect(titel.left(), 0, g->width() - titel.left(), g->height()), false);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox o;
            o.initFrom(c);
            o.editable = c->isEditable();
            const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
            for (int i = 0; i < c->count(); ++i)
                Passt(c, c->itemText(i), feld, false, Name(c) + QStringLiteral("[%1]").arg(i));
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            const QRect zeile(0, 0, lw->viewport()->width(), 1 << 20);
            for (int i = 0; i < lw->count(); ++i)
                Passt(lw, lw->item(i)->text(), zeile, false, Name(lw) + QStringLiteral("[%1]").arg(i));
        } else if (auto* t = dynamic_cast<forms::Registerkarten*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                const QRect karte = t->Kartenrechteck(i);
                Passt(t, t->tabText(i), t->Textrechteck(i), false, Name(t) + QStringLiteral("[%1]").arg(i));
                // Every tab is shown at once: none lies outside the control.
                if (!t->rect().contains(karte))
                    ausreisser.push_back({Name(t) + QStringLiteral("[%1]").arg(i), t->tabText(i), karte.size(), {}});
            }
        } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tb->count(); ++i) {
                const QRect karte = tb->tabRect(i);
                if (!tb->rect().contains(karte) || tb->fontMetrics().horizontalAdvance(tb->tabText(i)) > karte.width())
                    ausreisser.push_back({Name(tb) + QStringLiteral("[%1]").arg(i), tb->tabText(i), karte.size(), {}});
            }
        }
    }
};

TEST(TextePassen, JedeBeschriftungJederPostenUndJedeKarteInJedemFenster)
{
    Testprogramm t;
    auto& p = *t.programm;
    p.Setze_Plotdienste(
        std::make_unique<kalmor::plot::Plotdienste_Qt>(p.core(), p.reg, p.kern(), p.zustand, t.rueckfragen));
    t.Starte();
    p.reg.Lade_alle();
    // The activate handlers fill the dialogs from the settings and draw their samples (the
    // windows stay hidden, and the layer activates no hidden window).
    for (forms::Form* f : p.reg.Geladene())
        f->Form_Activate();
    EXPECT_TRUE(t.fehler.empty()) << t.fehler.front().toStdString();

    Pruefung pruefung;
    for (forms::Form* f : p.reg.Geladene()) {
        f->ensurePolished();
        for (QWidget* w : f->findChildren<QWidget*>()) {
            w->ensurePolished();
            pruefung.Steuerelement(w);
        }
    }
    QStringList liste;
    for (const Ausreisser& a : pruefung.ausreisser)
        liste << QStringLiteral("%1 \"%2\": braucht %3x%4, hat %5x%6")
                     .arg(a.wo, a.text)
                     .arg(a.noetig.width())
                     .arg(a.noetig.height())
                     .arg(a.platz.width())
                     .arg(a.platz.height());
    EXPECT_TRUE(liste.isEmpty()) << liste.join('\n').toStdString();
}

} // namespace
