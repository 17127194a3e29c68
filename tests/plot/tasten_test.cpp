// Every key and focus handler of the program's windows, reached the way a keyboard
// reaches it: the window is shown and active, the focus moves to the control as a click
// puts it there, and the keys go to the window as the window system delivers them (the
// automation's `key` step), never to an inner widget directly. Each row then checks what
// the handler does: the model, the box text, the message, or the sample drawn.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "../mainwindow/testprogramm.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/dialogs/frmlegende.h"
#include "kalmor/dialogs/frmobjekte.h"
#include "kalmor/dialogs/frmverwopt.h"
#include "kalmor/forms/registerkarten.h"
#include "kalmor/plot/frmdrucker.h"
#include "kalmor/plot/frmplotten.h"
#include "kalmor/plot/plotdienste_qt.h"

namespace {

using namespace testprogramm;
using dialoge::frmDarstellungen;
using dialoge::frmLegende;
using dialoge::frmObjekte;
using dialoge::frmVerwopt;
using plot::frmDrucker;
using plot::frmPlotten;

QString U(const char* s) { return QString::fromUtf8(s); }

// A printer whose paper size the user types (so the size boxes are open).
std::unique_ptr<PrinterService> Drucker()
{
    auto d = std::make_unique<fakes::FakePrinterService>();
    d->papierformat = 256;
    return d;
}

// The program with its plot dialogs, every window loaded.
struct Welt {
    Testprogramm t{{}, Drucker()};
    Programm& p = *t.programm;
    Core& core = p.core();

    Welt()
    {
        // A file's plan scale: the plot dialog opens only for a file, and its scale box,
        // which has the focus first, is left valid.
        core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        p.Setze_Plotdienste(
            std::make_unique<kalmor::plot::Plotdienste_Qt>(p.core(), p.reg, p.kern(), p.zustand, t.rueckfragen));
        t.Starte();
        p.reg.Lade_alle();
    }
    forms::Form* Fenster(const QString& name)
    {
        for (forms::Form* f : p.reg.Geladene())
            if (f->objectName() == name)
                return f;
        return nullptr;
    }
    template <class T>
    T& S(const QString& fenster, const QString& name)
    {
        auto* w = dynamic_cast<T*>(Fenster(fenster)->findChild<QWidget*>(name));
        if (!w)
            throw std::logic_error("no control " + name.toStdString());
        return *w;
    }
    bool Ganz_markiert(const QString& fenster, const QString& name)
    {
        const auto& box = S<QLineEdit>(fenster, name);
        return !box.text().isEmpty() && box.selectedText() == box.text();
    }
};

struct Meldung {
    const char* titel;
    const char* text;
};

struct Zeile {
    const char* fenster;
    QString name;
    QStringList tasten;
    std::function<void(Welt&)> pruefe;
    std::optional<Meldung> meldung = std::nullopt;
    std::function<void(Welt&)> vorher = nullptr;
};

const Meldung kVektormeldung{"Maßstabsvorgabe", "Bitte übeprüfen Sie den angegebenen Vektormaßstab"};

std::vector<Zeile> Tabelle()
{
    std::vector<Zeile> z;
    const auto grundriss = [](const char* fenster) {
        return Zeile{fenster, "cbo_grundriss_mass", {"Ctrl+A", "2500", "Enter"}, [fenster](Welt& w) {
                         EXPECT_EQ(w.S<QComboBox>(fenster, "cbo_grundriss_mass").currentText(), "2 500");
                         EXPECT_DOUBLE_EQ(w.core.netz.plotblock.Grundrissfaktor, 1.0 / 2500);
                     }};
    };
    // Representation dialog: the combos of the vector pages.
    z.push_back(grundriss("frmDarstellungen"));
    z.push_back({"frmDarstellungen", "cbo_grundriss_mass", {"Ctrl+A", "0", "Enter"},
                 [](Welt& w) { EXPECT_EQ(w.S<QComboBox>("frmDarstellungen", "cbo_grundriss_mass").currentText(), "0"); },
                 Meldung{"Maßstabsvorgabe", "Bitte überprüfen Sie die angegebene Grundriss-Maßstabszahl"}});
    z.push_back({"frmDarstellungen", U("cbo_überhöhung"), {"Ctrl+A", "2,6", "Enter"}, [](Welt& w) {
                     EXPECT_EQ(w.S<QComboBox>("frmDarstellungen", U("cbo_überhöhung")).currentText(), "3");
                     EXPECT_EQ(w.core.einstellungen.faktorStrich, 3);
                 }});
    z.push_back({"frmDarstellungen", U("cbo_überhöhung"), {"Ctrl+A", "abc", "Enter"},
                 [](Welt& w) { EXPECT_EQ(w.S<QComboBox>("frmDarstellungen", U("cbo_überhöhung")).currentText(), "0"); },
                 Meldung{"Überhöhungsfaktor", "Bitte übeprüfen Sie die angegebene Strichstärkenüberhöhung"}});
    for (int k = 1; k <= 3; ++k)
        for (const bool hoehe : {false, true}) {
            const QString name = (hoehe ? U("cbo_vekt_mass_höhe(%1)") : U("cbo_vekt_mass_lage(%1)")).arg(k);
            const int m = hoehe ? k + 3 : k;
            z.push_back({"frmDarstellungen", name, {"Ctrl+A", "7,45", "Enter"}, [name, m](Welt& w) {
                             EXPECT_EQ(w.S<QComboBox>("frmDarstellungen", name).currentText(), "7.5");
                             EXPECT_DOUBLE_EQ(w.core.einstellungen.Vektormassstab[m], 1 / 7.5);
                         }});
            z.push_back({"frmDarstellungen", name, {"Ctrl+A", "0", "Enter"},
                         [name](Welt& w) { EXPECT_EQ(w.S<QComboBox>("frmDarstellungen", name).currentText(), "0."); },
                         kVektormeldung});
        }
    // Representation dialog: number boxes, the arrow walks.
    z.push_back({"frmDarstellungen", "txt_punktradius_screen", {"Ctrl+A", "4,5", "Enter"}, [](Welt& w) {
                     EXPECT_FLOAT_EQ(w.core.einstellungen.punsigscr[0], 4.5F);
                 }});
    z.push_back({"frmDarstellungen", "txt_pubez_schrift_plott", {"Ctrl+A", "3,5", "Enter"},
                 [](Welt& w) { EXPECT_FLOAT_EQ(w.core.einstellungen.pubsizplo, 3.5F); }});
    z.push_back({"frmDarstellungen", "txt_terstrecken_sig_screen", {"Ctrl+A", "250", "Enter"},
                 [](Welt& w) { EXPECT_DOUBLE_EQ(w.core.einstellungen.Stquerscr, 250); }});
    z.push_back({"frmDarstellungen", "txt_orientierung_sig_plott", {"Ctrl+A", "40", "Enter"},
                 [](Welt& w) { EXPECT_DOUBLE_EQ(w.core.einstellungen.lenoriplo, 40); }});
    z.push_back({"frmDarstellungen", "txt_punktradius_plott", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmDarstellungen", "txt_punktradius_plott")); }});
    z.push_back({"frmDarstellungen", "txt_grenzwert", {"Ctrl+A", "7", "Enter"},
                 [](Welt& w) { EXPECT_EQ(w.core.einstellungen.stndwert, 7); }});
    z.push_back({"frmDarstellungen", "txt_grenzwert", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmDarstellungen", "txt_grenzwert")); }});
    const auto punktart = [](Welt& w, int k) {
        return w.S<dialoge::Klicklabel>("frmDarstellungen", QString("lbl_pa_screen(%1)").arg(k)).FontBold();
    };
    z.push_back({"frmDarstellungen", "pic_pubez_screen", {"Right"}, [punktart](Welt& w) {
                     EXPECT_TRUE(punktart(w, 1));
                     EXPECT_FALSE(punktart(w, 0));
                     EXPECT_EQ(w.S<QLabel>("frmDarstellungen", "lbl_auswahl_pa_screen").text(),
                               "weitere Auswahl Punktart durch Pfeiltasten");
                 }});
    z.push_back({"frmDarstellungen", "pic_pubez_screen", {"Left"},
                 [punktart](Welt& w) { EXPECT_TRUE(punktart(w, 3)); }});
    z.push_back({"frmDarstellungen", "txtMaxwertLage(1)", {"Left"}, [](Welt& w) {
                     EXPECT_TRUE(w.S<dialoge::Maxwertbox>("frmDarstellungen", "txtMaxwertLage(6)").FontBold());
                 }});
    z.push_back({"frmDarstellungen", U("txtMaxwertHöhe(4)"), {"Right"},
                 [](Welt& w) {
                     EXPECT_TRUE(w.S<dialoge::Maxwertbox>("frmDarstellungen", U("txtMaxwertHöhe(6)")).FontBold());
                 }});
    z.push_back({"frmDarstellungen", "txtMaxwertLage(2)", {"Escape"}, [](Welt& w) {
                     EXPECT_EQ(w.S<dialoge::Maxwertbox>("frmDarstellungen", "txtMaxwertLage(2)").BorderStyle(), 1);
                 }});
    z.push_back({"frmDarstellungen", "pic_testwert(1)", {"Right"}, [](Welt& w) {
                     EXPECT_TRUE(w.S<QLabel>("frmDarstellungen", U("lbl_Für_test")).text().startsWith(U("für EV < ")));
                     EXPECT_EQ(w.S<QLabel>("frmDarstellungen", "lbl_hinweis_test").text(),
                               "weitere Auswahl duch Pfeiltasten");
                 }});
    // Plot settings.
    z.push_back(grundriss("frmPlotten"));
    for (const char* name : {"chk_plotternull", "chk_format_blatt"})
        z.push_back({"frmPlotten", name, {"Enter"}, [name](Welt& w) {
                         EXPECT_EQ(w.S<forms::CheckBox>("frmPlotten", name).Value(), 1);
                     }, std::nullopt, [name](Welt& w) { w.S<forms::CheckBox>("frmPlotten", name).setValue(0); }});
    for (const char* name : {"txt_format_rechts", "txt_format_hoch"})
        z.push_back({"frmPlotten", name, {"Escape"}, [name](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmPlotten", name)); },
                     std::nullopt, [](Welt& w) { w.S<forms::CheckBox>("frmPlotten", "chk_format_blatt").setValue(0); }});
    // Printer settings: the copies box and the size boxes.
    const auto exemplare = [](QStringList tasten, std::int32_t vorher, std::int32_t nachher) {
        return Zeile{"frmDrucker", "txt_exemplare", std::move(tasten), [nachher](Welt& w) {
                         EXPECT_EQ(w.core.programm.Exemplare, nachher);
                         EXPECT_EQ(w.S<forms::TextBox>("frmDrucker", "txt_exemplare").Text().trimmed(),
                                   QString::number(nachher));
                     }, std::nullopt, [vorher](Welt& w) {
                         w.S<forms::TextBox>("frmDrucker", "txt_exemplare").setText(QString::number(vorher));
                     }};
    };
    z.push_back(exemplare({"Up"}, 4, 5));
    z.push_back(exemplare({"Up"}, 100, 100));
    z.push_back(exemplare({"Down", "Down"}, 2, 1));
    z.push_back(exemplare({"Ctrl+A", "500", "Enter"}, 3, 100));
    z.push_back({"frmDrucker", "txt_exemplare", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmDrucker", "txt_exemplare")); }});
    for (const char* name : {"txt_quer", "txt_hoch"})
        z.push_back({"frmDrucker", name, {"Escape"}, [](Welt& w) {
                         EXPECT_EQ(w.S<forms::CommandButton>("frmDrucker", "cmd_ok").text(), U("Prüfen"));
                     }});
    // Object selection: Enter on the check boxes, the arrows in the strip box.
    // The window shown again for a kind of representation that offers the box.
    const auto objekte = [](std::int32_t darstellungsart) {
        return [darstellungsart](Welt& w) {
            w.core.teil.objektauswahl.Darstellungsart = darstellungsart;
            w.core.teil.objektauswahl.Beobachtungsart = 1;
            w.Fenster("frmObjekte")->Show(false);
        };
    };
    z.push_back({"frmObjekte", "chk_epbe", {"Enter"},
                 [](Welt& w) { EXPECT_TRUE(w.core.teil.objektauswahl.Mit_Epochenbezeichnungen); }, std::nullopt,
                 objekte(1)});
    z.push_back({"frmObjekte", "chk_test_restkl", {"Enter"},
                 [](Welt& w) { EXPECT_TRUE(w.core.teil.objektauswahl.Mit_Test_Restklaffen); }, std::nullopt,
                 objekte(4)});
    z.push_back({"frmObjekte", "chk_test_beob", {"Enter"},
                 [](Welt& w) { EXPECT_TRUE(w.core.teil.objektauswahl.Mit_Test_Beobachtungen); }, std::nullopt,
                 objekte(1)});
    const auto streifen = [](std::int32_t nachher) {
        return [nachher](Welt& w) {
            EXPECT_EQ(w.core.teil.objektauswahl.Meridianstreifen, nachher);
            EXPECT_EQ(w.S<forms::TextBox>("frmObjekte", "txt_nubemerit").Text(), QString::number(nachher));
        };
    };
    // A network in a Gauss-Krueger zone with a grid in strips: the strip box is open.
    const auto streifen_vorher = [](Welt& w) {
        w.core.teil.punkte.anfuegen({});
        w.core.geo.Min_Rechtswert = 3500000;
        w.core.geo.Min_Hochwert = 5500000;
        w.core.teil.objektauswahl.Gitterart = 3;
        w.Fenster("frmObjekte")->Show(false);
        w.core.teil.objektauswahl.Meridianstreifen = 5;
    };
    z.push_back({"frmObjekte", "txt_nubemerit", {"Right"}, streifen(6), std::nullopt, streifen_vorher});
    z.push_back({"frmObjekte", "txt_nubemerit", {"Left", "Left"}, streifen(3), std::nullopt, streifen_vorher});
    // Up moves the focus to the option above; that option does not take the key as well.
    z.push_back({"frmObjekte", "txt_nubemerit", {"Up"}, [](Welt& w) {
                     EXPECT_EQ(w.Fenster("frmObjekte")->focusWidget()->objectName(), "opt_nube(3)");
                     EXPECT_EQ(w.core.teil.objektauswahl.Meridianstreifen, 5);
                     EXPECT_EQ(w.core.teil.objektauswahl.Gitterart, 3) << "no option took the key as well";
                 }, std::nullopt, streifen_vorher});
    z.push_back({"frmObjekte", "txt_nubemerit", {"Down"}, [](Welt& w) {
                     EXPECT_EQ(w.Fenster("frmObjekte")->focusWidget()->objectName(), "opt_nbez(1)");
                 }, std::nullopt, streifen_vorher});
    // Legend: any key in lines 2 to 4 clears the standard tick; Enter commits a height.
    for (int i = 2; i <= 4; ++i) {
        const QString box = QString("txt_legende(%1)").arg(i);
        const QString haken = QString("chk_standard(%1)").arg(i);
        // A key that leaves the text as it is: the tick goes by KeyDown alone.
        z.push_back({"frmLegende", box, {"End"}, [haken](Welt& w) {
                         EXPECT_EQ(w.S<forms::CheckBox>("frmLegende", haken).Value(), 0);
                     }, std::nullopt, [haken](Welt& w) { w.S<forms::CheckBox>("frmLegende", haken).setValue(1); }});
    }
    z.push_back({"frmLegende", "txt_legende(1)", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmLegende", "txt_legende(1)")); }, std::nullopt,
                 [](Welt& w) { w.S<forms::TextBox>("frmLegende", "txt_legende(1)").setText("Netz"); }});
    // The height taken is the nearest the printer's fonts give.
    z.push_back({"frmLegende", "txt_schrift(2)", {"Ctrl+A", "20", "Enter"},
                 [](Welt& w) { EXPECT_NEAR(w.core.titelzeilen[2].getTitelSize(), 20.0F, 3.0F); }});
    z.push_back({"frmLegende", "txt_schrift(3)", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmLegende", "txt_schrift(3)")); }});
    // Enter on a button presses it; in a text box beside it, no button answers Enter.
    z.push_back({"frmLegende", "cmd_ok", {"Enter"}, [](Welt& w) {
                     EXPECT_FALSE(w.Fenster("frmLegende")->isVisible()) << "OK closed the dialog";
                     EXPECT_EQ(w.core.titelzeilen[1].getTitelText(), "Netz") << "and stored the text";
                 }, Meldung{" Fehler ", "Datei enthält keine darzustellenden Objekte"},   // the redraw, without a file
                 [](Welt& w) { w.S<forms::TextBox>("frmLegende", "txt_legende(1)").setText("Netz"); }});
    z.push_back({"frmLegende", "txt_legende(1)", {"Enter"},
                 [](Welt& w) { EXPECT_TRUE(w.Fenster("frmLegende")->isVisible()); }});
    // Boundary options: Enter checks the path and the parameter rows.
    z.push_back({"frmVerwopt", "txt_grendatei", {"Ctrl+A", "/nicht/da.dat", "Enter"}, [](Welt& w) {
                     EXPECT_EQ(w.S<forms::CommandButton>("frmVerwopt", "cmd_gren_opti").text(), "Optimieren");
                     EXPECT_FALSE(w.S<forms::CommandButton>("frmVerwopt", "cmd_gren_opti").isEnabled());
                 }, Meldung{"Verwaltungsgrenzendatei wählen", "/nicht/da.dat\nDatei konnte nicht gefunden werden.\n"
                                                             "Überprüfen Sie, ob der Dateiname richtig ist."}});
    // The path box names a file that exists, so leaving it says nothing; the focus starts
    // in the path box (the window puts it there) or, with `weg`, in the first row.
    const auto verwopt = [](bool weg) {
        return [weg](Welt& w) {
            w.S<forms::TextBox>("frmVerwopt", "txt_grendatei")
                .setText(QString::fromStdString(Lege_Datei_an(w.t.dir, "grenzen.dat")));
            if (weg)
                w.Fenster("frmVerwopt")->Fokus_auf(&w.S<forms::TextBox>("frmVerwopt", "txt_gren_tr(1)"));
        };
    };
    z.push_back({"frmVerwopt", "txt_grendatei", {"Escape"},
                 [](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmVerwopt", "txt_grendatei")); }, std::nullopt,
                 verwopt(true)});
    for (const char* feld : {"txt_gren_tr(%1)", "txt_numb_tr(%1)"})
        for (int i = 1; i <= 3; ++i) {
            const QString name = QString(feld).arg(i);
            // Four numbers where five belong.
            z.push_back({"frmVerwopt", name, {"Ctrl+A", "1 2 3 4", "Enter"}, [name](Welt& w) {
                             EXPECT_TRUE(w.Ganz_markiert("frmVerwopt", name));
                         }, Meldung{"Transformationsparameter vorgeben", "Bitte überprüfen Sie die eingebenen Parameter."},
                         verwopt(false)});
            z.push_back({"frmVerwopt", name, {"Escape"},
                         [name](Welt& w) { EXPECT_TRUE(w.Ganz_markiert("frmVerwopt", name)); }, std::nullopt,
                         verwopt(false)});
        }
    return z;
}

// Shows the page of a tab control that holds the control, as a user's click on its tab.
void Zeige_Seite(QWidget& fenster, QWidget& steuerelement)
{
    for (QWidget* w : fenster.findChildren<QWidget*>())
        if (auto* karten = dynamic_cast<forms::Registerkarten*>(w))
            for (int i = 0; i < karten->count() && !steuerelement.isVisible(); ++i)
                karten->setCurrentIndex(i);
}

// One row: the window shown, the keys sent, then the row's checks.
void Pruefe(const Zeile& z)
{
    Welt w;
    forms::Form* f = w.Fenster(z.fenster);
    ASSERT_NE(f, nullptr);
    f->Show(false);
    if (z.vorher)
        z.vorher(w);
    QWidget* ziel = f->findChild<QWidget*>(z.name);
    ASSERT_NE(ziel, nullptr);
    Zeige_Seite(*f, *ziel);
    ASSERT_TRUE(ziel->isVisible() && ziel->isEnabled());
    // The window is the active one, as the window system makes the window a user brings up:
    // keys reach no other (the offscreen platform reports the activation only when events run).
    if (!f->isActiveWindow())
        QApplication::setActiveWindow(f);
    ASSERT_EQ(QApplication::activeWindow(), f);
    if (z.meldung)
        w.t.rueckfragen.erwarteMsgBox(U(z.meldung->titel), U(z.meldung->text), std::nullopt, platform::vbOK);
    ASSERT_TRUE(forms::Druecke_Tasten(ziel, z.tasten));
    z.pruefe(w);
    EXPECT_TRUE(w.t.rueckfragen.unbenutzt().empty()) << "the message was not shown";
    EXPECT_TRUE(w.t.fehler.empty()) << (w.t.fehler.empty() ? "" : w.t.fehler.front().toStdString());
}

TEST(Tasten, EveryKeyAndFocusHandlerWorksAsTheKeyboardDeliversIt)
{
    for (const Zeile& z : Tabelle()) {
        SCOPED_TRACE(testing::Message() << z.fenster << '.' << z.name.toStdString() << " "
                                        << z.tasten.join(' ').toStdString());
        Pruefe(z);
    }
}

} // namespace
