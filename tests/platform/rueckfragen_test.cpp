// Prompts: the scripted answers match by title, text and style and record
// every prompt; an unexpected prompt fails at once, also in the Qt
// implementation when no screen is there; the font dialog of our own honours
// the effects and no-size flags, reads a typed size as the number boxes do or
// refuses it with a message, and Cancel keeps every preset; the file dialogs
// show each file type as the program describes it.
#include "qtrueckfragen.h"
#include "skriptrueckfragen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace kalmor::platform;

namespace {

TEST(SkriptRueckfragen, GleicherTitelVerschiedeneTexteUndStile) {
  SkriptRueckfragen r;
  r.erwarteMsgBox(QStringLiteral("Plotten"), QStringLiteral("Alle markierten Netzteile plotten?"),
                  vbYesNo + vbQuestion, vbNo)
      .erwarteMsgBox(QStringLiteral("Plotten"), QStringLiteral("Kein Netzteil markiert"), vbOKOnly, vbOK);
  // Asked in the other order: each message finds its own answer.
  EXPECT_EQ(r.MsgBox(QStringLiteral("Kein Netzteil markiert"), vbOKOnly, QStringLiteral("Plotten")), vbOK);
  EXPECT_EQ(r.MsgBox(QStringLiteral("Alle markierten Netzteile plotten?"), vbYesNo + vbQuestion,
                     QStringLiteral("Plotten")),
            vbNo);
  ASSERT_EQ(r.protokoll().size(), 2u);
  EXPECT_EQ(r.protokoll()[1].text, QStringLiteral("Alle markierten Netzteile plotten?"));
  EXPECT_EQ(r.protokoll()[1].stil, vbYesNo + vbQuestion);
  EXPECT_EQ(r.protokoll()[1].ergebnis, vbNo);
  EXPECT_TRUE(r.unbenutzt().empty());
}

TEST(SkriptRueckfragen, UnerwarteteRueckfrageScheitertSofortUndWirdProtokolliert) {
  SkriptRueckfragen r;
  r.erwarteMsgBox(QStringLiteral("Netzteil(e) plotten"), QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"),
                  vbCritical, vbOK);
  // Same title and text, other style: no match.
  EXPECT_THROW(r.MsgBox(QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"), vbExclamation,
                        QStringLiteral("Netzteil(e) plotten")),
               UnerwarteteRueckfrage);
  EXPECT_EQ(r.MsgBox(QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"), vbCritical,
                     QStringLiteral("Netzteil(e) plotten")),
            vbOK);
  // Used once, not again.
  EXPECT_THROW(r.MsgBox(QStringLiteral("Drucker-PC bzw. Netz nicht erreichbar"), vbCritical,
                        QStringLiteral("Netzteil(e) plotten")),
               UnerwarteteRueckfrage);
  ASSERT_EQ(r.protokoll().size(), 3u);
  EXPECT_FALSE(r.protokoll()[0].erwartet);
  EXPECT_TRUE(r.protokoll()[1].erwartet);
  EXPECT_FALSE(r.protokoll()[2].erwartet);
}

TEST(SkriptRueckfragen, ImmerUndBeliebigerText) {
  SkriptRueckfragen r;
  r.erwarteMsgBox(QStringLiteral(" Fehler "), std::nullopt, std::nullopt, vbOK, true);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(r.MsgBox(QStringLiteral("Meldung %1").arg(i), vbCritical, QStringLiteral(" Fehler ")), vbOK);
  EXPECT_EQ(r.protokoll().size(), 3u);
}

TEST(SkriptRueckfragen, SchriftdialogNachFlags) {
  const Schriftwahl vorgabe{QStringLiteral("Arial"), 10, false, false, false, false, RGB(0, 0, 0)};
  const Schriftwahl gewaehlt{QStringLiteral("DejaVu Serif"), 14, true, true, true, true, RGB(128, 0, 0)};
  struct Fall {
    int flags;
    bool ok;
    Schriftwahl erwartet;
  };
  const Fall faelle[] = {
      {cdlCFScreenFonts | cdlCFEffects | cdlCFANSIOnly, true, gewaehlt},
      // Without effects: underline, strikeout and colour stay.
      {cdlCFScreenFonts, true, {QStringLiteral("DejaVu Serif"), 14, true, true, false, false, RGB(0, 0, 0)}},
      // Without size: the preset size comes back.
      {0x200501, true, {QStringLiteral("DejaVu Serif"), 10, true, true, true, true, RGB(128, 0, 0)}},
      {cdlCFScreenFonts | cdlCFEffects, false, vorgabe},
  };
  for (const Fall& f : faelle) {
    SkriptRueckfragen r;
    SkriptRueckfragen::Antwort a;
    a.art = Rueckfrageart::Schrift;
    a.stil = f.flags;
    a.ok = f.ok;
    a.schrift = gewaehlt;
    r.erwarte(a);
    Schriftwahl s = vorgabe;
    EXPECT_EQ(r.ShowFont(s, f.flags), f.ok);
    EXPECT_EQ(s, f.erwartet) << f.flags;
  }
}

TEST(SkriptRueckfragen, DateiDruckerUndFarbe) {
  SkriptRueckfragen r;
  SkriptRueckfragen::Antwort datei;
  datei.art = Rueckfrageart::Datei;
  datei.titel = QStringLiteral("Graphikdatei öffnen");
  datei.datei.FileName = QStringLiteral("/daten/ka_nord.dat");
  r.erwarte(datei);
  SkriptRueckfragen::Antwort drucker;
  drucker.art = Rueckfrageart::Drucker;
  drucker.drucker.index = 1;
  drucker.drucker.in_datei = true;
  r.erwarte(drucker);
  SkriptRueckfragen::Antwort farbe;
  farbe.art = Rueckfrageart::Farbe;
  farbe.ok = false;
  r.erwarte(farbe);

  Dateiwahl d{QStringLiteral("Graphikdatei öffnen"), QStringLiteral("Alle *.dat|*.dat"), QString(),
              QStringLiteral("ka*.dat"), cdlOFNFileMustExist};
  EXPECT_TRUE(r.ShowOpen(d));
  EXPECT_EQ(d.FileName, QStringLiteral("/daten/ka_nord.dat"));
  Druckerwahl w{{QStringLiteral("A"), QStringLiteral("B")}, 0, false};
  EXPECT_TRUE(r.ShowPrinter(w));
  EXPECT_EQ(w.index, 1);
  EXPECT_TRUE(w.in_datei);
  Farbwert c = RGB(1, 2, 3);
  EXPECT_FALSE(r.ShowColor(c, cdlCCRGBInit));
  EXPECT_EQ(c, RGB(1, 2, 3));
}

TEST(QtRueckfragen, OhneBildschirmScheitertJedeRueckfrageSofort) {
  ASSERT_TRUE(QtRueckfragen::kopflos());
  QtRueckfragen r;
  EXPECT_THROW(r.MsgBox(QStringLiteral("Text"), vbYesNo, QStringLiteral("Titel")), UnerwarteteRueckfrage);
  Schriftwahl s;
  EXPECT_THROW(r.ShowFont(s, cdlCFEffects), UnerwarteteRueckfrage);
  Farbwert c = 0;
  EXPECT_THROW(r.ShowColor(c, 1), UnerwarteteRueckfrage);
  Dateiwahl d;
  EXPECT_THROW(r.ShowOpen(d), UnerwarteteRueckfrage);
  Druckerwahl w;
  EXPECT_THROW(r.ShowPrinter(w), UnerwarteteRueckfrage);
}

// Hands the next modal dialog to `antwort` from the event loop; `antwort`
// must close it.
void ImDialogSpaeter(std::function<void(QWidget*)> antwort) {
  QTimer::singleShot(0, [antwort = std::move(antwort)] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    antwort(dlg);
  });
}

// Answers the next modal dialog: records its button texts and clicks the one
// with the given text.
void KlickeSpaeter(const QString& knopf, QStringList* gesehen) {
  ImDialogSpaeter([knopf, gesehen](QWidget* dlg) {
    QAbstractButton* ziel = nullptr;
    for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>()) {
      if (qobject_cast<QPushButton*>(b)) gesehen->append(b->text());
      if (b->text() == knopf) ziel = b;
    }
    ASSERT_NE(ziel, nullptr) << knopf.toStdString();
    ziel->click();
  });
}

struct Knopffall {
  int stil;
  const char* klick;
  int ergebnis;
  std::vector<const char*> knoepfe;
};

TEST(QtRueckfragen, DeutscheKnoepfeUndIhreErgebnisse) {
  const Knopffall faelle[] = {
      {vbOKOnly + vbCritical, "OK", vbOK, {"OK"}},
      {vbYesNo + vbQuestion, "Ja", vbYes, {"Ja", "Nein"}},
      {vbYesNo + vbQuestion, "Nein", vbNo, {"Ja", "Nein"}},
      {vbYesNoCancel, "Abbrechen", vbCancel, {"Ja", "Nein", "Abbrechen"}},
      {vbOKCancel + vbExclamation, "Abbrechen", vbCancel, {"OK", "Abbrechen"}},
  };
  QtRueckfragen r(nullptr, true);
  for (const Knopffall& f : faelle) {
    QStringList gesehen;
    KlickeSpaeter(QString::fromUtf8(f.klick), &gesehen);
    EXPECT_EQ(r.MsgBox(QStringLiteral("Alle markierten Netzteile plotten?"), f.stil, QStringLiteral("Plotten")),
              f.ergebnis);
    QStringList erwartet;
    for (const char* k : f.knoepfe) erwartet << QString::fromUtf8(k);
    gesehen.sort();
    erwartet.sort();
    EXPECT_EQ(gesehen, erwartet);
  }
}

// Return, as a user clearing boxes presses it, answers the default button: the first
// unless the style names another, so a question whose Ja loses something keeps it.
TEST(QtRueckfragen, ReturnGibtDieVorgabe) {
  struct Fall {
    int stil;
    int ergebnis;
  };
  QtRueckfragen r(nullptr, true);
  for (const Fall f : {Fall{vbYesNo + vbQuestion, vbYes}, Fall{vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
                       Fall{vbYesNoCancel + vbDefaultButton3, vbCancel}}) {
    SCOPED_TRACE(f.stil);
    ImDialogSpaeter([](QWidget* dlg) {
      dlg->activateWindow();
      QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(r.MsgBox(QStringLiteral("Soll das Programm trotzdem beendet werden?"), f.stil, QStringLiteral("Beenden")),
              f.ergebnis);
  }
}

// A box or dialog whose window is deleted while it is open (deleted from inside the box's own
// loop) goes with the window and reads as cancelled: a message box answers what its Escape
// answers, a dialog false with its argument unchanged; nothing reads the box after it went.
TEST(QtRueckfragen, BoxDerenFensterGeloeschtWirdGiltAlsAbgebrochen) {
  struct Fall {
    const char* was;
    std::function<std::string(Rueckfragen&)> frage;  // the answer as text
    std::string abgebrochen;
  };
  const QString text = QStringLiteral("Alle markierten Netzteile plotten?");
  const QString titel = QStringLiteral("Plotten");
  // A dialog's answer: "OK", or "Abbrechen" with the argument as it was.
  auto dialog = [](bool ok, bool unveraendert) {
    return std::string(ok ? "OK" : unveraendert ? "Abbrechen" : "Abbrechen, Vorgabe geändert");
  };
  const Fall faelle[] = {
      {"OK", [&](Rueckfragen& r) { return std::to_string(r.MsgBox(text, vbOKOnly + vbCritical, titel)); },
       std::to_string(vbOK)},
      {"OK, Abbrechen", [&](Rueckfragen& r) { return std::to_string(r.MsgBox(text, vbOKCancel, titel)); },
       std::to_string(vbCancel)},
      {"Ja, Nein", [&](Rueckfragen& r) { return std::to_string(r.MsgBox(text, vbYesNo + vbQuestion, titel)); },
       std::to_string(vbNo)},
      {"Ja, Nein, Abbrechen",
       [&](Rueckfragen& r) { return std::to_string(r.MsgBox(text, vbYesNoCancel + vbQuestion, titel)); },
       std::to_string(vbCancel)},
      {"Schriftart",
       [&](Rueckfragen& r) {
         Schriftwahl s{QStringLiteral("Arial"), 10, false, false, false, false, RGB(0, 0, 128)};
         const Schriftwahl vorher = s;
         const bool ok = r.ShowFont(s, cdlCFEffects);
         return dialog(ok, s == vorher);
       },
       "Abbrechen"},
      {"Datei öffnen",
       [&](Rueckfragen& r) {
         Dateiwahl d{QStringLiteral("Graphikdatei öffnen"), QStringLiteral("Alle *.dat|*.dat"), QString(),
                     QStringLiteral("ka_nord.dat"), 0};
         const bool ok = r.ShowOpen(d);
         return dialog(ok, d.FileName == QStringLiteral("ka_nord.dat"));
       },
       "Abbrechen"},
      {"Datei speichern",
       [&](Rueckfragen& r) {
         Dateiwahl d{QStringLiteral("Ausgabe in Datei"), QStringLiteral("PDF-Dateien (*.pdf)|*.pdf"), QString(),
                     QStringLiteral("plot.pdf"), 0};
         const bool ok = r.ShowSave(d);
         return dialog(ok, d.FileName == QStringLiteral("plot.pdf"));
       },
       "Abbrechen"},
      {"Druckereinrichtung",
       [&](Rueckfragen& r) {
         Druckerwahl w{{QStringLiteral("A"), QStringLiteral("B")}, 1, false};
         const bool ok = r.ShowPrinter(w);
         return dialog(ok, w.index == 1 && !w.in_datei);
       },
       "Abbrechen"},
      {"Farbe",
       [&](Rueckfragen& r) {
         Farbwert c = RGB(12, 34, 56);
         const bool ok = r.ShowColor(c, cdlCCRGBInit);
         return dialog(ok, c == RGB(12, 34, 56));
       },
       "Abbrechen"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    QPointer<QWidget> fenster = new QWidget;
    fenster->setWindowTitle(QStringLiteral("frmNetzteile"));
    fenster->show();
    QtRueckfragen r(fenster, true);
    bool gehoerte_dem_fenster = false;
    ImDialogSpaeter([&](QWidget* box) {
      gehoerte_dem_fenster = box->parentWidget() == fenster;
      // A box of no window would stay open: close it, so that the test ends.
      if (!gehoerte_dem_fenster) static_cast<QDialog*>(box)->reject();
      delete fenster.data();
    });
    EXPECT_EQ(f.frage(r), f.abgebrochen);
    EXPECT_TRUE(gehoerte_dem_fenster);
    EXPECT_TRUE(fenster.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    delete fenster.data();
  }
}

// What a box shows of itself while it is open, as the user sees it on the screen.
struct Gezeigt {
  QRect bildschirm;            // the free area of its screen
  QRect box;                   // the box with its frame
  QRect ok;                    // its OK button, on the screen
  QRect box_mit_details;       // the same with the details unfolded (empty without details)
  QRect ok_mit_details;
  QString text;                // the text in the box itself
  QString details;             // the details (empty without)
};

QRect Auf_dem_Bildschirm(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Measures the next box, unfolds its details where it has any and measures it again, then
// answers it with OK.
void MissSpaeter(Gezeigt* g) {
  ImDialogSpaeter([g](QWidget* dlg) {
    auto* box = qobject_cast<QMessageBox*>(dlg);
    ASSERT_NE(box, nullptr);
    QPushButton* ok = nullptr;
    QPushButton* details = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      if (box->buttonRole(b) == QMessageBox::AcceptRole) ok = qobject_cast<QPushButton*>(b);
      if (box->buttonRole(b) == QMessageBox::ActionRole) details = qobject_cast<QPushButton*>(b);
    }
    ASSERT_NE(ok, nullptr);
    g->bildschirm = box->screen()->availableGeometry();
    g->box = box->frameGeometry();
    g->ok = Auf_dem_Bildschirm(ok);
    g->text = box->text();
    g->details = box->detailedText();
    if (details) {
      details->click();
      QApplication::processEvents();
      g->box_mit_details = box->frameGeometry();
      g->ok_mit_details = Auf_dem_Bildschirm(ok);
    }
    ok->click();
  });
}

// Every box fits the screen it opens on with its buttons, folded and unfolded: a text too
// long for it is cut for the box itself after a line, and the whole text is in its details,
// before the details the caller gave.
TEST(QtRueckfragen, JedeBoxPasstMitIhrenKnoepfenAufDenBildschirm) {
  QStringList pfade;
  for (int i = 0; i < 300; ++i)
    pfade << QStringLiteral("/home/anwender/Dokumente/Kelvaro AG/Messung 2024/w.dat.kalmor-%1.sitzung")
                 .arg(i, 12, 10, QLatin1Char('0'));
  const QString zeilen = QStringLiteral("Entfernt wurden:\n") + pfade.join(QLatin1Char('\n'));
  const QString absatz = QStringLiteral("Entfernt wurden: ") + pfade.join(QStringLiteral(", ")) + QLatin1Char('.');
  const QString liste = pfade.join(QLatin1Char('\n'));
  struct Fall {
    const char* was;
    QString text;
    QString details;
    bool gekuerzt;
  };
  const Fall faelle[] = {
      {"kurz", QStringLiteral("Die Datei wurde gespeichert."), QString(), false},
      {"kurz mit Details", QStringLiteral("Im Ordner /daten: 300 Dateien entfernt."), liste, false},
      {"300 Zeilen", zeilen, QString(), true},
      {"ein Absatz aus 300 Pfaden", absatz, QString(), true},
      {"300 Zeilen mit Details", zeilen, liste, true},
  };
  QtRueckfragen r(nullptr, true);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Gezeigt g;
    MissSpaeter(&g);
    EXPECT_EQ(r.MsgBox(f.text, vbOKOnly | vbInformation, QStringLiteral("Graphikdatei"), f.details), vbOK);
    ASSERT_FALSE(g.bildschirm.isEmpty());
    EXPECT_LE(g.bildschirm.height(), 1000);
    EXPECT_TRUE(g.bildschirm.contains(g.box)) << g.box.height() << " of " << g.bildschirm.height();
    EXPECT_TRUE(g.bildschirm.contains(g.ok));
    if (f.gekuerzt) {
      const QString ende = QStringLiteral("\n…\n(Der ganze Text steht in den Details.)");
      ASSERT_TRUE(g.text.endsWith(ende)) << g.text.right(200).toStdString();
      const QString anfang = g.text.chopped(ende.size());
      EXPECT_FALSE(anfang.isEmpty());
      EXPECT_TRUE(f.text.startsWith(anfang));
      EXPECT_EQ(g.details, f.details.isEmpty() ? f.text : f.text + QStringLiteral("\n\n") + f.details);
    } else {
      EXPECT_EQ(g.text, f.text);
      EXPECT_EQ(g.details, f.details);
    }
    if (!g.details.isEmpty()) {
      EXPECT_TRUE(g.bildschirm.contains(g.box_mit_details)) << g.box_mit_details.height();
      EXPECT_TRUE(g.bildschirm.contains(g.ok_mit_details));
      EXPECT_GT(g.box_mit_details.height(), g.box.height()) << "the details unfolded";
    }
  }
}

// The file dialogs list each file type as the program's filter describes it,
// whether the description names its pattern or not.
TEST(QtRueckfragen, DateitypenWieIhreBeschreibung) {
  struct Fall {
    const char* filter;
    bool speichern;
    QStringList gezeigt;
  };
  const Fall faelle[] = {
      {"PDF-Dateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*", true, {"PDF-Dateien (*.pdf)", "Alle Dateien (*.*)"}},
      {"Graphikdateien (ka*.dat)|ka*.dat|Alle Dateien (*.*)|*.*", false,
       {"Graphikdateien (ka*.dat)", "Alle Dateien (*.*)"}},
      {"Alle *.dat|*.dat|Alle Dateien (*.*)|*.*", false, {"Alle *.dat", "Alle Dateien (*.*)"}},
  };
  QtRueckfragen r(nullptr, true);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.filter);
    Dateiwahl d;
    d.DialogTitle = QStringLiteral("Datei");
    d.Filter = QString::fromUtf8(f.filter);
    QStringList gezeigt;
    ImDialogSpaeter([&gezeigt](QWidget* dlg) {
      if (auto* typen = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < typen->count(); ++i) gezeigt << typen->itemText(i);
      static_cast<QDialog*>(dlg)->reject();
    });
    EXPECT_FALSE(f.speichern ? r.ShowSave(d) : r.ShowOpen(d));
    EXPECT_EQ(gezeigt.join(" | ").toStdString(), f.gezeigt.join(" | ").toStdString());
  }
}

TEST(QtRueckfragen, AbgebrochenerSchriftdialogLaesstAllesWieEsWar) {
  QtRueckfragen r(nullptr, true);
  Schriftwahl s{QStringLiteral("Gibt Es Nicht Grotesk"), 9, true, false, true, false, RGB(12, 34, 56)};
  const Schriftwahl vorher = s;
  QStringList gesehen;
  KlickeSpaeter(QStringLiteral("Abbrechen"), &gesehen);
  EXPECT_FALSE(r.ShowFont(s, 0x200501));
  EXPECT_EQ(s, vorher);
  EXPECT_TRUE(gesehen.contains(QStringLiteral("OK")));
  KlickeSpaeter(QStringLiteral("OK"), &gesehen);
  EXPECT_TRUE(r.ShowFont(s, 0x200501));
  EXPECT_EQ(s, vorher);  // nothing changed in the dialog: OK returns the presets
}

// Types into the size box of the font dialog as a user does: the box takes the focus
// in its active window, its text selected, and the keys go to the focused widget;
// Enter is the dialog's OK. A message shown meanwhile is recorded and closed with OK.
void TippeSchriftgrad(QWidget* dlg, const QString& text, QStringList* meldungen) {
  auto* grad = dlg->findChild<QComboBox*>(QStringLiteral("cbo_schriftgrad"));
  ASSERT_NE(grad, nullptr);
  if (!dlg->isActiveWindow()) QApplication::setActiveWindow(dlg);
  grad->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(grad->hasFocus());
  grad->lineEdit()->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), text);
  // Bound to the dialog: when Enter closes it, no message comes and the answer goes with it.
  QTimer::singleShot(0, dlg, [meldungen] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *meldungen << m->windowTitle() + ": " + m->text();
      m->buttons().front()->click();
    }
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The size box reads a typed size as every number box does (blanks skipped, a
// decimal comma); a size it cannot take is refused with a message, and the dialog
// stays open at the size box for the next try.
TEST(Schriftdialog, SchriftgradWieJedeZahlenboxOderMitMeldung) {
  struct Fall {
    const char* getippt;
    bool abgelehnt;
    double groesse;  // after OK, a refused size retyped as "14"
  };
  const Fall faelle[] = {{"1 000", false, 1000}, {"12,5", false, 12.5}, {" 9", false, 9}, {"1638", false, 1638},
                         {"2 500", true, 14},    {"abc", true, 14},     {"0", true, 14},  {"1 638,5", true, 14}};
  const QString meldung = QStringLiteral("Schriftart: Der Schriftgrad muss eine Zahl zwischen 1 und 1638 sein.");
  QtRueckfragen r(nullptr, true);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    Schriftwahl s{QStringLiteral("DejaVu Sans"), 10, false, false, false, false, 0};
    QStringList meldungen;
    bool noch_offen = false;
    ImDialogSpaeter([&](QWidget* dlg) {
      TippeSchriftgrad(dlg, QString::fromUtf8(f.getippt), &meldungen);
      noch_offen = dlg->isVisible();
      if (noch_offen) {
        // The refused text stays, selected in the size box, which has the dialog's focus.
        auto* grad = dlg->findChild<QComboBox*>(QStringLiteral("cbo_schriftgrad"));
        EXPECT_EQ(dlg->focusWidget(), grad);
        EXPECT_EQ(grad->lineEdit()->selectedText().toStdString(), f.getippt);
        TippeSchriftgrad(dlg, QStringLiteral("14"), &meldungen);
      }
      if (dlg->isVisible()) static_cast<QDialog*>(dlg)->reject();
    });
    ASSERT_TRUE(r.ShowFont(s, cdlCFScreenFonts | cdlCFEffects | cdlCFANSIOnly));
    EXPECT_EQ(noch_offen, f.abgelehnt);
    EXPECT_EQ(meldungen.join(" | ").toStdString(), f.abgelehnt ? meldung.toStdString() : "");
    EXPECT_EQ(s.FontSize, f.groesse);
  }
}

TEST(Schriftdialog, EffekteZeigenFarbeUndUnterstreichung) {
  const Schriftwahl vorgabe{QStringLiteral("DejaVu Sans"), 12, false, false, false, false, RGB(128, 0, 0)};
  Schriftdialog dlg(vorgabe, cdlCFScreenFonts | cdlCFEffects | cdlCFANSIOnly);
  EXPECT_FALSE(dlg.fra_effekte->isHidden());
  EXPECT_FALSE(dlg.cbo_schriftgrad->isHidden());
  EXPECT_EQ(dlg.cbo_farbe->currentText(), QStringLiteral("Dunkelrot"));
  dlg.chk_unterstrichen->setChecked(true);
  dlg.cbo_farbe->setCurrentText(QStringLiteral("Blau"));
  dlg.cbo_schriftschnitt->setCurrentText(QStringLiteral("Fett Kursiv"));
  dlg.cbo_schriftgrad->setCurrentText(QStringLiteral("18"));
  const Schriftwahl s = dlg.ergebnis();
  EXPECT_TRUE(s.FontUnderline);
  EXPECT_TRUE(s.FontBold);
  EXPECT_TRUE(s.FontItalic);
  EXPECT_EQ(s.Color, RGB(0, 0, 255));
  EXPECT_EQ(s.FontSize, 18);
}

TEST(Schriftdialog, OhneGroesseGibtDieVorgabeZurueck) {
  const Schriftwahl vorgabe{QStringLiteral("DejaVu Sans"), 11, false, false, true, false, RGB(1, 2, 3)};
  Schriftdialog dlg(vorgabe, 0x200501);
  EXPECT_TRUE(dlg.cbo_schriftgrad->isHidden());
  EXPECT_TRUE(dlg.lbl_schriftgrad->isHidden());
  dlg.cbo_schriftgrad->setCurrentText(QStringLiteral("40"));
  const Schriftwahl s = dlg.ergebnis();
  EXPECT_EQ(s.FontSize, 11);
  // A colour outside the 16 basic ones is kept.
  EXPECT_EQ(s.Color, RGB(1, 2, 3));
  EXPECT_TRUE(s.FontUnderline);
}

TEST(Schriftdialog, OhneEffekteBleibenFarbeUndUnterstreichung) {
  const Schriftwahl vorgabe{QStringLiteral("DejaVu Sans"), 11, false, false, true, true, RGB(0, 128, 0)};
  Schriftdialog dlg(vorgabe, cdlCFPrinterFonts);
  EXPECT_TRUE(dlg.fra_effekte->isHidden());
  dlg.chk_unterstrichen->setChecked(false);
  dlg.cbo_farbe->setCurrentText(QStringLiteral("Rot"));
  const Schriftwahl s = dlg.ergebnis();
  EXPECT_TRUE(s.FontUnderline);
  EXPECT_TRUE(s.FontStrikethru);
  EXPECT_EQ(s.Color, RGB(0, 128, 0));
}

TEST(Schriftdialog, UnbekannteSchriftBleibtErhalten) {
  const Schriftwahl vorgabe{QStringLiteral("Gibt Es Nicht Grotesk"), 9, true, false, false, false, 0};
  Schriftdialog dlg(vorgabe, cdlCFScreenFonts | cdlCFEffects);
  EXPECT_EQ(dlg.cbo_schriftart->currentText(), QStringLiteral("Gibt Es Nicht Grotesk"));
  EXPECT_EQ(dlg.ergebnis(), vorgabe);
}

}  // namespace
