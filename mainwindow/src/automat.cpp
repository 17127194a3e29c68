/*
 * Plays a script of text lines against the running program the way a user would work it.
 * Naechster_Schritt takes one line per turn of the event loop, queues its successor, lets
 * Fuehre_aus carry the line out, and then has the drawing area painted and both parts timed.
 * Answers to message boxes and file dialogs are registered by steps of their own, which therefore
 * stand before the step that raises the question. The first failure fixes the exit code (2 bad
 * line or missing target, 3 unexpected error, 4 refused, 5 file not written, 6 expectation not
 * met) and stops the script.
 */
#include "kalmor/mainwindow/automat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "kalmor/forms/controls.h"
#include "kalmor/oeffnung.h"
#include "kalmor/mainwindow/frmnetzteile.h"
#include "kalmor/mainwindow/pfade.h"
#include "system.h"

namespace kalmor::hauptfenster {

namespace {

// German and English words are accepted in either case; an unknown word gives -1, which the msgbox
// step rejects.
int Ergebnis_von(const QString& wort)
{
    const QString w = wort.toLower();
    if (w == QLatin1String("ok"))
        return platform::vbOK;
    if (w == QLatin1String("abbrechen") || w == QLatin1String("cancel"))
        return platform::vbCancel;
    if (w == QLatin1String("ja") || w == QLatin1String("yes"))
        return platform::vbYes;
    if (w == QLatin1String("nein") || w == QLatin1String("no"))
        return platform::vbNo;
    return -1;
}

// Six fixed decimals matter to scripts, because expect compares text: a coordinate of 12.5 has to
// be given as 12.500000.
QString Zahl(double v) { return QString::number(v, 'f', 6); }

// A control whose window is being unloaded is no user's any more, though it lives on until the
// event loop deletes it: a step that acted on it would report success while it did nothing.
bool Lebt(const QWidget* w)
{
    // The climb starts at the widget itself and crosses window borders, so a form being unloaded
    // counts as gone, and so does a window owned by one.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (const auto* f = dynamic_cast<const forms::Form*>(p); f && f->Beim_Entladen())
            return false;
    return true;
}

// Counts the object and its ancestors, so among the descendants of one form the smaller number
// lies nearer to that form.
int Tiefe(const QObject* o)
{
    int tiefe = 0;
    for (; o; o = o->parent())
        ++tiefe;
    return tiefe;
}

// The live control of that name in the window or the windows it owns, the one nearest to the
// window where several are (as QObject::findChild prefers), or none.
QWidget* Lebendes_Steuerelement(const forms::Form& f, const QString& name)
{
    QWidget* gefunden = nullptr;
    // The search descends into owned windows too, so one name can turn up several times. At equal
    // depth the first one found stays, as only a strictly smaller depth replaces it.
    for (QWidget* k : f.findChildren<QWidget*>(name))
        if (Lebt(k) && (!gefunden || Tiefe(k) < Tiefe(gefunden)))
            gefunden = k;
    return gefunden;
}

} // namespace

Automat::Automat(Programm& programm, platform::SkriptRueckfragen& rueckfragen, QStringList zeilen)
    : programm_(programm), rf_(rueckfragen), zeilen_(std::move(zeilen))
{
    // In a scripted run every unexpected error is a failure of the run.
    programm_.reg.Fehlermeldung = [this](const QString& text) { Fehler(3, text); };
}

bool Automat::Lies_Skript(const QString& pfad, QStringList& zeilen)
{
    // Lines are appended to the caller's list, which stays as it was when the file cannot be
    // opened.
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream s(&f);
    while (!s.atEnd())
        zeilen << s.readLine();
    return true;
}

void Automat::Starte()
{
    // The step is only queued here; it runs once an event loop is turning.
    QTimer::singleShot(0, [this] { Naechster_Schritt(); });
}

void Automat::Fehler(int code, const QString& text)
{
    // Each failure is printed, but only the first sets the exit code, so a follow-up error cannot
    // hide the cause.
    std::fprintf(stderr, "kalmor automation: %s\n", text.toUtf8().constData());
    if (fehlercode_ == 0)
        fehlercode_ = code;
    beendet_ = true;
    QCoreApplication::exit(fehlercode_);
}

void Automat::Verweigert(const QString& zeile, const QString& grund)
{
    Fehler(4, QStringLiteral("refused: %1: %2").arg(zeile, grund));
}

void Automat::Naechster_Schritt()
{
    // The successor of a failed step or of quit is already queued when the script ends, so that
    // late call has to return here.
    if (fehlercode_ != 0 || beendet_)
        return;
    // position_ moves on before the line is executed, so a call nested in a modal window continues
    // with the following line instead of repeating this one. At the end of the script nothing more
    // is queued: without a quit step the program stays open.
    while (position_ < zeilen_.size()) {
        const QString zeile = zeilen_[position_++].trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#'))
            continue;
        // The next step is queued first, so it also runs inside a modal window's loop.
        QTimer::singleShot(0, [this] { Naechster_Schritt(); });
        // A step that opens a modal window returns only after that window has closed. Its time
        // then includes the steps run inside, and its entry is stored after theirs.
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = platform::Prozessorsekunden();
        programm_.reg.Geschuetzt([&] { Fuehre_aus(zeile); });
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = platform::Prozessorsekunden();
        Schrittzeit s{zeile, {std::chrono::duration<double>(t1 - t0).count(), c1 - c0}, {}};
        // Painting is measured from t1 and c1, the end of the step, so the two times do not
        // overlap. The entry has no paint time if nothing was painted.
        if (Male_jetzt())
            s.malen = Sekunden{std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count(),
                               platform::Prozessorsekunden() - c1};
        schrittzeiten_.push_back(std::move(s));
        return;
    }
}

bool Automat::Male_jetzt()
{
    // After a failure or quit there is no painting left to do; the same holds while no main window
    // with its drawing area exists.
    if (fehlercode_ != 0 || beendet_)
        return false;
    frmBrisko* h = programm_.Hauptfenster();
    if (!h || !h->pic_brisko)
        return false;
    // The paint a step asked for waits in the window's update request, behind the next
    // step, which is queued first. The window syncs now, as repaint() has it do: it paints
    // what is dirty, and the drawing area, finishing the picture's painter bands, shows the
    // step's result before the next step begins. The queued request then finds nothing to
    // paint. (Sending the queued events instead would let the event loop's current pass run
    // every later step without a return to the loop: no modal dialog would end.)
    const unsigned long long vorher = h->pic_brisko->Anzahl_Malvorgaenge();
    programm_.reg.Geschuetzt([&] {
        QEvent synchronisiere(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(h->pic_brisko->window(), &synchronisiere);
    });
    // The counter is compared for a change, so a sync that found nothing to paint is not recorded
    // as a paint.
    return h->pic_brisko->Anzahl_Malvorgaenge() != vorher;
}

// Writes the state as lines of key=value, the form in which dump stores it and expect searches it.
// A key whose condition is not met is left out altogether, so expecting it fails even with an
// empty value.
QString Automat::Zustand() const
{
    QStringList z;
    Core& core = programm_.core();
    z << QStringLiteral("Datei_offen=%1").arg(core.programm.Datei_offen);
    z << QStringLiteral("Programm_aktiv=%1").arg(core.programm.Programm_aktiv ? 1 : 0);
    z << QStringLiteral("Anzeigemodus=%1").arg(core.ansicht.Anzeigemodus);
    z << QStringLiteral("Anzahl_Netzteile=%1").arg(core.netz.Anzahl_Netzteile());
    z << QStringLiteral("Aktuelles_Netzteil=%1").arg(core.netz.Aktuelles_Netzteil);
    z << QStringLiteral("Anzahl_Punkte=%1").arg(core.teil.Anzahl_Punkte());
    z << QStringLiteral("Anzahl_Linien=%1").arg(programm_.kern().Anzahl_Linien());
    z << QStringLiteral("Graphikdatei_Pfad=%1").arg(Pfad_anzeigen(core.programm.Graphikdatei_Pfad));
    z << QStringLiteral("Graphikdatei_Suffix=%1").arg(Anzeige(Graphikdatei_Suffix(core.programm)));
    z << QStringLiteral("Ausschnitt_Rmin=%1").arg(Zahl(core.ansicht.Ausschnitt_Rmin));
    z << QStringLiteral("Ausschnitt_Hmin=%1").arg(Zahl(core.ansicht.Ausschnitt_Hmin));
    z << QStringLiteral("Ausschnitt_Rmax=%1").arg(Zahl(core.ansicht.Ausschnitt_Rmax));
    z << QStringLiteral("Ausschnitt_Hmax=%1").arg(Zahl(core.ansicht.Ausschnitt_Hmax));
    z << QStringLiteral("Weltfaktor=%1").arg(QString::number(core.ansicht.Weltfaktor, 'g', 12));
    z << QStringLiteral("Undo_Art=%1").arg(programm_.zustand.undo.Undo_Art);
    // One mark per network part, counted from 1 and joined by commas: three parts of which the
    // second is not plotted read 1,0,1.
    QStringList marken;
    for (std::size_t i = 1; i <= core.netz.Anzahl_Netzteile(); ++i)
        marken << (core.netz.netzteile[i].Netzteil_Plotten ? QStringLiteral("1") : QStringLiteral("0"));
    z << QStringLiteral("Netzteil_Plotten=%1").arg(marken.join(','));
    if (frmBrisko* h = const_cast<Programm&>(programm_).Hauptfenster())
        z << QStringLiteral("Caption=%1").arg(h->Caption());
    z << QStringLiteral("frmNetzteile=%1").arg(programm_.reg.Geladen<frmNetzteile>() ? 1 : 0);
    QStringList fenster;
    for (forms::Form* f : programm_.reg.Geladene())
        fenster << f->objectName();
    z << QStringLiteral("Fenster=%1").arg(fenster.join(','));
    const auto i = static_cast<std::size_t>(programm_.zustand.Pubez_Index);
    z << QStringLiteral("Pubez_Index=%1").arg(i);
    // The offset is given only for an index from 1 to the number of points; at 0 no label is
    // chosen and the line is missing.
    if (i >= 1 && i <= core.teil.Anzahl_Punkte())
        z << QStringLiteral("Punkt_Offset=%1,%2")
                 .arg(Zahl(core.teil.punkte[i].Punkt_Offset_Rechts), Zahl(core.teil.punkte[i].Punkt_Offset_Hoch));
    if (frmBrisko* h = const_cast<Programm&>(programm_).Hauptfenster()) {
        z << QStringLiteral("Hauptfenster_bedienbar=%1").arg(h->menueleiste->isEnabled() && h->pic_brisko->isEnabled() ? 1 : 0);
        const QWidget* aktiv = QApplication::activeWindow();
        z << QStringLiteral("Aktives_Fenster=%1").arg(aktiv ? aktiv->objectName() : QString());
        const std::vector<QString> abhakbar = h->menue.Abhakbare();
        z << QStringLiteral("Menue_abhakbar=%1").arg(QStringList(abhakbar.begin(), abhakbar.end()).join(','));
    }
    int meldungen = 0;
    QString dateidialog_ordner;
    // Only message boxes flagged as expected are counted. The folder is overwritten by each open
    // or save dialog, so the last one in the log remains.
    for (const auto& r : rf_.protokoll()) {
        meldungen += r.art == platform::Rueckfrageart::MsgBox && r.erwartet ? 1 : 0;
        if (r.art == platform::Rueckfrageart::Datei || r.art == platform::Rueckfrageart::Speichern)
            dateidialog_ordner = r.ordner;
    }
    z << QStringLiteral("Meldungen=%1").arg(meldungen);
    z << QStringLiteral("Dateidialog_Ordner=%1").arg(dateidialog_ordner);
    return z.join('\n') + '\n';
}

// Reading the times also resets them, so each report covers the span since the one before. The
// zeiten step's own entry is stored after this reset and therefore appears in the next report.
QString Automat::Zeiten()
{
    QStringList z;
    // Wall-clock seconds come first, then processor seconds, then the script line that caused
    // them.
    auto zeile = [&](QLatin1String key, const Sekunden& t, const QString& schritt) {
        z << QStringLiteral("%1=%2 %3 %4")
                 .arg(key, QString::number(t.wand, 'f', 6), QString::number(t.prozessor, 'f', 6), schritt);
    };
    for (const Schrittzeit& s : schrittzeiten_) {
        zeile(QLatin1String("Schritt"), s.schritt, s.zeile);
        if (s.malen)
            zeile(QLatin1String("Malen"), *s.malen, s.zeile);
    }
    for (const auto& [name, sekunden] : programm_.stoppuhr().Zeiten())
        z << QStringLiteral("%1=%2").arg(QString::fromStdString(name), QString::number(sekunden, 'f', 6));
    // The peak is not reset with the times, so it covers the whole run so far; 52428800 bytes read
    // as 50.0.
    z << QStringLiteral("Spitzenspeicher_MB=%1")
             .arg(QString::number(static_cast<double>(platform::Spitzenspeicher_Bytes()) / (1024.0 * 1024.0), 'f', 1));
    schrittzeiten_.clear();
    programm_.stoppuhr().Zuruecksetzen();
    return z.join('\n') + '\n';
}

void Automat::Fuehre_aus(const QString& zeile)
{
    // splitCommand keeps a part in double quotes together, so titles, paths and captions with
    // spaces have to be quoted in the script.
    const QStringList w = QProcess::splitCommand(zeile);
    if (w.isEmpty())
        return;
    const QString befehl = w[0];
    // A missing argument reads as an empty string and, where a number is wanted without a check,
    // as 0.
    auto arg = [&](int i) { return i < w.size() ? w[i] : QString(); };
    // "NAME" in any loaded window (the first in loading order), "FENSTER.NAME" in that window;
    // only live controls, so that a step finds none in a window being unloaded and fails.
    auto suche = [&](const QString& name) -> QWidget* {
        // The name is cut at its first dot: frmBrisko.tlb_brisko looks for tlb_brisko in frmBrisko
        // only. A dot in front leaves the name whole.
        const auto punkt = name.indexOf('.');
        const QString fenster = punkt > 0 ? name.left(punkt) : QString();
        const QString steuerelement = punkt > 0 ? name.mid(punkt + 1) : name;
        for (forms::Form* f : programm_.reg.Geladene()) {
            if (!fenster.isEmpty() && f->objectName() != fenster)
                continue;
            // A window answers to its own name before its controls are searched; the close step
            // finds its window this way.
            if (f->objectName() == steuerelement)
                return f;
            if (QWidget* k = Lebendes_Steuerelement(*f, steuerelement))
                return k;
        }
        return nullptr;
    };
    frmBrisko* h = programm_.Hauptfenster();

    if (befehl == QLatin1String("msgbox")) {
        const int ergebnis = Ergebnis_von(arg(1));
        // The answer word and the title are required; the text is optional and, if given, needs
        // only to be contained in the message.
        if (ergebnis < 0 || w.size() < 3)
            return Fehler(2, QStringLiteral("bad msgbox line: ") + zeile);
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::MsgBox;
        a.titel = arg(2);
        if (w.size() > 3) {
            a.text = arg(3);
            a.text_enthaelt = true;
        }
        a.ergebnis = ergebnis;
        rf_.erwarte(a);
    } else if (befehl == QLatin1String("openfile") || befehl == QLatin1String("cancelfile") ||
               befehl == QLatin1String("savefile") || befehl == QLatin1String("cancelsave")) {
        // The open dialog and the PDF printer's save question take their answers alike.
        const bool oeffnen = befehl == QLatin1String("openfile") || befehl == QLatin1String("cancelfile");
        platform::SkriptRueckfragen::Antwort a;
        a.art = oeffnen ? platform::Rueckfrageart::Datei : platform::Rueckfrageart::Speichern;
        a.titel = oeffnen ? QStringLiteral("Graphikdatei öffnen") : QStringLiteral("Ausgabe in Datei");
        // The cancel variants leave ok false, which answers the dialog as cancelled.
        a.ok = befehl == QLatin1String("openfile") || befehl == QLatin1String("savefile");
        a.datei.FileName = arg(1);
        rf_.erwarte(a);
    } else if (befehl == QLatin1String("menu")) {
        if (!h || !h->menue.Vorhanden(arg(1)))
            return Fehler(2, QStringLiteral("no menu item ") + arg(1));
        // The user reaches the item through the menu bar, which a modal window keeps from him.
        forms::Menuepunkt& punkt = h->menue[arg(1)];
        // The menu bar is tested before the item, so behind a modal window the refusal names that
        // obstacle even if the item is disabled as well.
        QString grund = forms::Unerreichbar(h->menueleiste);
        if (grund.isEmpty())
            grund = punkt.Nicht_waehlbar();
        if (!grund.isEmpty())
            return Verweigert(zeile, grund);
        // A click on the menu bar activates the main window: a dialog the item opens returns
        // there, not to the window that had the keyboard before.
        forms::Aktiviere_Fenster(h);
        punkt.Ausloesen();
    } else if (befehl == QLatin1String("toolbar")) {
        if (!h)
            return Fehler(2, QStringLiteral("no main window"));
        bool zahl = false;
        // The button is given by number, counted from 1, or by name when the word is no whole
        // number. Either way the range test below decides whether it exists.
        int nr = arg(1).toInt(&zahl);
        if (!zahl)
            nr = h->tlb_brisko->Index(arg(1));
        if (nr < 1 || nr > h->tlb_brisko->Anzahl())
            return Fehler(2, QStringLiteral("no toolbar button ") + arg(1));
        if (const QString grund = forms::Unerreichbar(h->tlb_brisko); !grund.isEmpty())
            return Verweigert(zeile, grund);
        forms::Aktiviere_Fenster(h);  // as a click on the toolbar does
        if (!h->tlb_brisko->Klicke(nr))
            return Verweigert(zeile, QStringLiteral("the button is disabled or hidden"));
    } else if (befehl == QLatin1String("click")) {
        // The casts yield null for a control that was not found as well as for one of another
        // kind, so one message covers both.
        QWidget* c = suche(arg(1));
        auto* b = dynamic_cast<forms::CommandButton*>(c);
        auto* k = dynamic_cast<forms::CheckBox*>(c);
        auto* o = dynamic_cast<forms::OptionButton*>(c);
        if (!b && !k && !o)
            return Fehler(2, QStringLiteral("no clickable control ") + arg(1));
        // No user clicks a control that is disabled, hidden or behind a modal window.
        if (const QString grund = forms::Unerreichbar(c); !grund.isEmpty())
            return Verweigert(zeile, grund);
        // A check box flips as under a click: 1 becomes 0, any other value becomes 1. An option
        // button is only switched on, as a click cannot switch it off.
        if (b)
            b->Druecken();
        else if (k)
            k->setValue(k->Value() == 1 ? 0 : 1);
        else
            o->setValue(true);
    } else if (befehl == QLatin1String("select")) {
        auto* l = dynamic_cast<forms::ListBox*>(suche(arg(1)));
        if (!l)
            return Fehler(2, QStringLiteral("no list ") + arg(1));
        // A click on no row, or on a list the user cannot click, does nothing: the step fails.
        bool zahl = false;
        // Rows count from 0, so a list of three takes 0 to 2. The zahl flag is needed because
        // toInt returns 0 for a word too, which would pass as the first row.
        const int zeile_nr = arg(2).toInt(&zahl);
        if (!zahl || zeile_nr < 0 || zeile_nr >= l->ListCount())
            return Fehler(2, QStringLiteral("no row ") + arg(2) + QStringLiteral(" in list ") + arg(1));
        if (!l->isEnabled())
            return Fehler(4, QStringLiteral("list not enabled: ") + arg(1));
        if (const QString grund = forms::Unerreichbar(l); !grund.isEmpty())
            return Verweigert(zeile, grund);
        l->Klicke_Zeile(zeile_nr);
    } else if (befehl == QLatin1String("set")) {
        QWidget* c = suche(arg(1));
        // Reachability is asked only for the kinds this step can set, so another kind ends as a
        // missing target (code 2) and not as a refusal (code 4).
        if (c && (dynamic_cast<forms::TextBox*>(c) || dynamic_cast<forms::CheckBox*>(c) ||
                  dynamic_cast<forms::ComboBox*>(c)))
            if (const QString grund = forms::Unerreichbar(c); !grund.isEmpty())
                return Verweigert(zeile, grund);
        // Text is taken as it stands; for a check box or combo box the argument is converted, and
        // a word that is no number counts as 0.
        if (auto* t = dynamic_cast<forms::TextBox*>(c))
            t->setText(arg(2));
        else if (auto* k = dynamic_cast<forms::CheckBox*>(c))
            k->setValue(arg(2).toInt());
        else if (auto* cb = dynamic_cast<forms::ComboBox*>(c))
            cb->setListIndex(arg(2).toInt());
        else
            return Fehler(2, QStringLiteral("no settable control ") + arg(1));
    } else if (befehl == QLatin1String("key")) {
        if (w.size() < 3)
            return Fehler(2, QStringLiteral("bad key line: ") + zeile);
        QWidget* c = suche(arg(1));
        if (!dynamic_cast<forms::Steuerelement*>(c))
            return Fehler(2, QStringLiteral("no control for keys ") + arg(1));
        if (!c->isEnabled() || !c->isVisible())
            return Fehler(4, QStringLiteral("control not enabled or not shown: ") + arg(1));
        // Everything from the third word on is a key, so one step can send several in sequence.
        if (!forms::Druecke_Tasten(c, w.mid(2)))
            return Fehler(4, QStringLiteral("keys not delivered: ") + zeile);
    } else if (befehl == QLatin1String("mouse")) {
        if (!h)
            return Fehler(2, QStringLiteral("no main window"));
        if (const QString grund = forms::Unerreichbar(h->pic_brisko); !grund.isEmpty())
            return Verweigert(zeile, grund);
        const Ansichtszustand& a = programm_.core().ansicht;
        QPointF px;
        if (arg(2).startsWith('@')) {
            // "@lbl_pubez(K) [DX DY]": the centre of a label, moved by DX, DY world metres.
            const QString ziel = arg(2).mid(1);
            // From lbl_pubez(12) the part before the bracket names the array, and the rest without
            // its last character gives the index 12. Without a bracket the whole text would count
            // as the array's name, hence the test for klammer below.
            const auto klammer = ziel.indexOf('(');
            const QString feldname = ziel.left(klammer);
            const int k = ziel.mid(klammer + 1).chopped(1).toInt();
            forms::Labelfeld* feld = feldname == QLatin1String("lbl_pubez")   ? &h->pic_brisko->lbl_pubez
                                     : feldname == QLatin1String("lbl_nubez") ? &h->pic_brisko->lbl_nubez
                                                                               : nullptr;
            if (!feld || klammer < 0 || !feld->Geladen(k) || !feld->Zeile(k).Visible)
                return Fehler(2, QStringLiteral("no visible label ") + ziel);
            const forms::Labelzeile& zl = feld->Zeile(k);
            px = QPointF(zl.x + zl.w / 2, zl.y + zl.h / 2);
            const double faktor = a.Weltfaktor * 15;   // world metres per pixel
            // With a Weltfaktor of 0.1 a pixel is 1.5 m, so a DX of 30 moves the point 20 pixels
            // to the right. DY changes sign because world heights grow upwards and pixel rows
            // downwards.
            if (faktor > 0)
                px += QPointF(arg(3).toDouble() / faktor, -arg(4).toDouble() / faktor);
        } else {
            // The area's scale starts at the south-west corner of the window, so that corner is
            // subtracted first: with Ausschnitt_Rmin 1000 a position of 1250 becomes 250.
            px = h->pic_brisko->Pixel_von(arg(2).toDouble() - a.Ausschnitt_Rmin, arg(3).toDouble() - a.Ausschnitt_Hmin);
        }
        const QString art = arg(1);
        // Any word other than down and up counts as a move.
        const QEvent::Type typ = art == QLatin1String("down")   ? QEvent::MouseButtonPress
                                 : art == QLatin1String("up")   ? QEvent::MouseButtonRelease
                                                                : QEvent::MouseMove;
        // Qt reports the buttons held after the event, so a release carries none. A move carries
        // the left button as held but none as its cause, which makes it a drag.
        const Qt::MouseButtons knoepfe = typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(typ, px, h->pic_brisko->mapToGlobal(px), typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      knoepfe, Qt::NoModifier);
        // sendEvent delivers at once, so the handlers have finished when the step ends and the
        // next line sees their result.
        QCoreApplication::sendEvent(h->pic_brisko, &e);
    } else if (befehl == QLatin1String("resize")) {
        if (!h)
            return Fehler(2, QStringLiteral("no main window"));
        // The window leaves a maximised or full-screen state first, so that the given size, in
        // pixels, can apply.
        h->setWindowState(Qt::WindowNoState);
        h->resize(arg(1).toInt(), arg(2).toInt());
    } else if (befehl == QLatin1String("snapshot")) {
        // The format is fixed to PNG, whatever suffix the path has.
        if (!h || !h->pic_brisko->Schnappschuss().save(arg(1), "PNG"))
            return Fehler(5, QStringLiteral("snapshot not written: ") + arg(1));
    } else if (befehl == QLatin1String("dump")) {
        QFile f(arg(1));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return Fehler(5, QStringLiteral("dump not written: ") + arg(1));
        f.write(Zustand().toUtf8());
    } else if (befehl == QLatin1String("zeiten")) {
        QFile f(arg(1));
        // The file is opened before Zeiten is called: a failed opening would otherwise lose the
        // times, since reading clears them. Appending keeps earlier reports, whereas dump
        // overwrites its file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return Fehler(5, QStringLiteral("times not written: ") + arg(1));
        f.write(Zeiten().toUtf8());
    } else if (befehl == QLatin1String("expect")) {
        const QString gesucht = arg(1) + '=' + arg(2);
        // A whole line has to match: expect Datei_offen 1 looks for the line Datei_offen=1, and
        // part of a value is not enough.
        if (!Zustand().split('\n').contains(gesucht))
            return Fehler(6, QStringLiteral("expected %1, state is:\n%2").arg(gesucht, Zustand()));
    } else if (befehl == QLatin1String("close")) {
        QWidget* f = suche(arg(1).isEmpty() ? QStringLiteral("frmBrisko") : arg(1));
        // The name may also have matched a control inside a window, which cannot be closed as one
        // and is turned down here.
        if (!f || !f->isWindow())
            return Fehler(2, QStringLiteral("no window ") + arg(1));
        // The window system takes no close from a window that is not shown or that a modal
        // window blocks.
        if (const QString grund = forms::Unerreichbar(f); !grund.isEmpty())
            return Verweigert(zeile, grund);
        // The result of close is not looked at, so a window that declines to close does not fail
        // the step; an expect on Fenster can check it.
        f->close();
    } else if (befehl == QLatin1String("quit")) {
        // With beendet_ set, the step already queued returns without touching the script, and
        // Male_jetzt paints nothing more.
        beendet_ = true;
        QCoreApplication::exit(fehlercode_);
    } else {
        Fehler(2, QStringLiteral("unknown step: ") + zeile);
    }
}

} // namespace kalmor::hauptfenster
