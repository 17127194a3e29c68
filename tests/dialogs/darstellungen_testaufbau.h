// A representation dialog over a fresh core for one test: a plain main window that
// records the redraws, scripted prompts, recorders teed onto sample pictures, and helpers
// that drive the controls by their names.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "aufzeichner.h"
#include "kalmor/dialogs/frmdarstellungen.h"
#include "kalmor/dialogs/frmstrichst.h"
#include "kalmor/fakes/testkern.h"
#include "skriptrueckfragen.h"

namespace testaufbau {

using namespace kalmor;
using namespace kalmor::dialoge;

constexpr std::int32_t kHintergrund = 255 + 256 * 250 + 65536 * 240;

// The main window as the dialogs see it, recording the redraws and the extent.
struct Testumgebung : Hauptfensteranbindung {
    std::vector<std::string> aufrufe;
    bool haupt_enabled = true;
    Hauptfenstermasse masse{1500, 900, 12000, 9000, 11880, 8400};
    void Setze_Hauptfenster_Enabled(bool enabled) override { haupt_enabled = enabled; }
    Hauptfenstermasse Masse() const override { return masse; }
    void Zeichne_Netz() override { aufrufe.push_back("Zeichne_Netz"); }
    void Zeige_Netz() override { aufrufe.push_back("Zeige_Netz"); }
    void Setze_Ausschnitt(double, double, double, double, int) override { aufrufe.push_back("Setze_Ausschnitt"); }
};

// The core's own procedures, with the extent only recorded (the test fills no model).
struct Testkernablauf : Dialogkern {
    Testkernablauf(Core& core, std::vector<std::string>& log) : Dialogkern(core), log_(log) {}
    void Berechne_Zeichnungsausdehnung() override { log_.push_back("Berechne_Zeichnungsausdehnung"); }
    std::vector<std::string>& log_;
};

struct Testhauptfenster : forms::Form {
    explicit Testhauptfenster(forms::Formregister& r) : forms::Form(r, QStringLiteral("frmBrisko")) {}
};

struct Dialogtest : ::testing::Test {
    fakes::Testkern k;
    forms::Formregister reg;
    Testumgebung umgebung;
    Testkernablauf kern{k.core, umgebung.aufrufe};
    platform::SkriptRueckfragen rueckfragen;
    Darstellungsauswahl auswahl;
    Strichstaerkewahl strichwahl;
    Darstellungsdienste dienste{umgebung, kern, rueckfragen, auswahl, strichwahl, kHintergrund};
    Testhauptfenster* haupt = nullptr;

    Dialogtest()
    {
        reg.Registriere<Testhauptfenster>([this] { return std::make_unique<Testhauptfenster>(reg); });
        Registriere_Darstellungsdialoge(reg, k.core, dienste);
        // The owner of the dialog, at the place and size its measures give.
        haupt = &reg.Hole<Testhauptfenster>();
        haupt->Setze_Clientgroesse(12000, 9000);
        haupt->setLeft(1500);
        haupt->setTop(900);
        haupt->Show();
        reg.Fehlermeldung = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
        // A file is shown at 1:1000 with 1 cm of map per 10 m of world.
        k.core.netz.plotblock.Grundrissfaktor = 1.0 / 1000;
        k.core.netz.plotblock_alt.Grundrissfaktor_alt = 1.0 / 1000;
        k.core.ansicht.Weltfaktor = 0.01;
        k.core.programm.Datei_offen = 1;
        k.core.druckerzustand.Farbmodus = 2;
    }

    frmDarstellungen& d() { return reg.Hole<frmDarstellungen>(); }

    // Opens the dialog as the menu does, without the nested loop of a modal show.
    frmDarstellungen& Oeffne()
    {
        frmDarstellungen& f = d();
        f.Show(false, haupt);
        return f;
    }

    template <class W>
    W* Element(const QString& name)
    {
        auto* w = d().findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // The user's click on the tab of the control's page, where another page is shown.
    void Zeige_Seite_von(QWidget* w)
    {
        forms::Registerkarten& karten = *d().tab_darstellungen;
        for (int i = 0; i < karten.count(); ++i)
            if (karten.widget(i)->isAncestorOf(w) && karten.currentIndex() != i)
                karten.setCurrentIndex(i);
    }

    // Sends keys as the window system does, after a click on the control (and on the tab of
    // its page, where another page is shown).
    void Tasten(QWidget* w, const QStringList& tasten)
    {
        Zeige_Seite_von(w);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        ASSERT_TRUE(forms::Druecke_Tasten(w, tasten)) << w->objectName().toStdString();
    }

    // Clicks a button of the dialog as the user does: on the tab of its page first, where
    // another page is shown; a button no user reaches (hidden, disabled, behind a modal
    // window) fails the test.
    void Klicke(forms::CommandButton* b)
    {
        Zeige_Seite_von(b);
        ASSERT_EQ(forms::Unerreichbar(b).toStdString(), "");
        b->Druecken();
    }

    // A click on a sample picture, a caption or a maxima box, the same way; the arguments are
    // those of the control's own Klicke.
    template <class Steuerelement, class... Argumente>
    void Klicke(Steuerelement& s, Argumente... a)
    {
        Zeige_Seite_von(&s);
        ASSERT_EQ(forms::Unerreichbar(&s).toStdString(), "");
        s.Klicke(a...);
    }

    // Clicks into a box, types a text over what it holds and presses Enter.
    template <class Box>
    void Eingabe(Box* box, const QString& text)
    {
        Tasten(box, {"Ctrl+A", "Delete"});
        if (!text.isEmpty())
            Tasten(box, {text});
        Tasten(box, {"Enter"});
    }

    // While a modal picker is open: runs `schritte` on it, as the user does.
    void Im_Strichdialog(std::function<void(frmStrichst&)> schritte)
    {
        QTimer::singleShot(0, [this, schritte] {
            auto* p = reg.Falls_geladen<frmStrichst>();
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->Modal_offen());
            schritte(*p);
        });
    }

    platform::SkriptRueckfragen::Antwort Meldung(const QString& titel, const QString& text)
    {
        platform::SkriptRueckfragen::Antwort a;
        a.titel = titel;
        a.text = text;
        a.stil = platform::vbOKOnly | platform::vbCritical;
        return a;
    }

    platform::SkriptRueckfragen::Antwort Farbwahl(std::int32_t farbe, bool ok = true)
    {
        platform::SkriptRueckfragen::Antwort a;
        a.art = platform::Rueckfrageart::Farbe;
        a.farbe = farbe;
        a.ok = ok;
        return a;
    }
};

} // namespace testaufbau
