// frmLegende driven by its controls: standard texts, what closing stores,
// heights with and without a printer, the font dialog and the corner.
// Printer heights come from the fake printer's closed form: the text "1234"
// is 0.5 mm per point high, so size s realises the character height
// 0.5 s / 1.68 mm, and the size for a height h is the largest s with
// 0.5 s <= 1.68 (h + 0.05).
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "dialogattrappen.h"
#include "kalmor/dialogs/frmlegende.h"
#include "kalmor/legendentexte.h"
#include "skriptrueckfragen.h"

namespace {

using namespace kalmor;
using namespace kalmor::dialoge;
using namespace kalmor::dialoge::test;
using platform::Rueckfrageart;

// Fixture shared by the cases. Everything a test uses beyond `titel` (`k`, `reg`, `kern`, `haupt`,
// `rueckfragen`, `log`) is inherited from `Dialognachbarn`. `titel` is a reference into the core,
// so a check reads exactly what the dialog has stored; it can be bound here because base classes
// are constructed before members.
struct LegendeTest : ::testing::Test, Dialognachbarn {
    Titelzeilen& titel = k.core.titelzeilen;

    void SetUp() override
    {
        k.core.programm.Datei_offen = 1;
        k.core.netz.plotblock.Grundrissfaktor = 1.0 / 2500;
        k.drucker.hoehe_je_punkt_mm = 0.5;
        titel[1].setTitelText("Netz Nord");
        // The factory reaches its neighbours through `this`, so the registry must not build a
        // dialog once the fixture is gone.
        reg.Registriere<frmLegende>([this] { return std::make_unique<frmLegende>(reg, kern, haupt, rueckfragen); });
    }

    // Whatever a showing depends on has to be set in the core before this call. A second call in
    // the same test refreshes the dialog object already held, so references from the first call
    // stay usable as long as the dialog is not unloaded.
    frmLegende& Oeffne()
    {
        frmLegende& f = reg.Hole<frmLegende>();
        f.Show(false);
        return f;
    }

    // Clicks into a box, types a text and presses `taste`, as the window system sends it.
    static void Tippe(forms::TextBox& box, const QString& text, const char* taste)
    {
        // Select and delete first, so that the text replaces the old content instead of being
        // added to it. An ASSERT in here ends only this helper; the calling test runs on.
        ASSERT_TRUE(forms::Druecke_Tasten(&box, {"Ctrl+A", "Delete"}));
        if (!text.isEmpty()) {
            ASSERT_TRUE(forms::Druecke_Tasten(&box, {text}));
        }
        ASSERT_TRUE(forms::Druecke_Tasten(&box, {taste}));
    }
};

TEST_F(LegendeTest, LeereZeilenZeigenDenStandardtext)
{
    titel[3].setTitelText("eigener Text");
    frmLegende& f = Oeffne();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Legende"));
    // The log runs from oldest to newest, so the printer check is the first logged call of the
    // opening.
    EXPECT_EQ(log.front(), "Pruefe_Drucker");
    EXPECT_EQ(f.txt_legende(1).Text(), QStringLiteral("Netz Nord"));
    EXPECT_EQ(f.chk_standard(2).Value(), 1);
    EXPECT_EQ(f.txt_legende(2).Text(), QString::fromUtf8("(entfällt)"));
    EXPECT_EQ(f.chk_standard(3).Value(), 0);
    EXPECT_EQ(f.txt_legende(3).Text(), QStringLiteral("eigener Text"));
    EXPECT_EQ(f.chk_standard(4).Value(), 1);
    EXPECT_EQ(f.txt_legende(4).Text(), QStringLiteral("Grundriss 1: 2500"));
    EXPECT_TRUE(f.opt_posi(4).Value());
    EXPECT_FALSE(haupt.Enabled);

    f.cmd_ok->Druecken();
    EXPECT_EQ(titel[2].getTitelText(), "");
    EXPECT_EQ(titel[3].getTitelText(), "eigener Text");
    EXPECT_EQ(titel[4].getTitelText(), "");
    EXPECT_TRUE(haupt.Enabled);
    EXPECT_EQ(log.back(), "Zeichne_Netz");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(LegendeTest, StandardtextFolgtDemNetzteil)
{
    Netzteil teil;
    // The literal is split because a \x escape takes every hex digit that follows; unsplit, the
    // "d" would be read as part of the character code. The name holds ü as the single byte FC, and
    // the box must show it as a real ü.
    teil.Netzteil_Name = "Teil S\xFC" "d";
    k.core.netz.netzteile.anfuegen(teil);
    k.core.netz.Aktuelles_Netzteil = 1;
    frmLegende& f = Oeffne();
    EXPECT_TRUE(f.txt_legende(3).Text().startsWith(QString::fromUtf8("Teil Süd: ")));
    // Only the beginning is written out above. The whole text is compared with what
    // `Bilde_Titeltext` gives for the same core, so this case need not change with the wording.
    EXPECT_EQ(f.txt_legende(3).Text(), Anzeigetext(Bilde_Titeltext(k.core, 3)));
}

// A key press counts as editing even if it changes no character. From then on the line is an own
// text, and closing stores what the box shows, here the standard text in its one-byte form.
TEST_F(LegendeTest, TasteImTextLoeschtHakenUndSchliessenSpeichertDenText)
{
    frmLegende& f = Oeffne();
    ASSERT_TRUE(forms::Druecke_Tasten(&f.txt_legende(2), {"Left"}));  // even an arrow key
    EXPECT_EQ(f.chk_standard(2).Value(), 0);
    ASSERT_TRUE(forms::Druecke_Tasten(&f.txt_legende(1), {"a"}));  // line 1 has no box
    Tippe(f.txt_legende(4), QStringLiteral("  Plan  "), "End");
    EXPECT_EQ(f.chk_standard(4).Value(), 0);
    f.cmd_ok->Druecken();
    // The standard text of line 2 became an ordinary text.
    EXPECT_EQ(titel[2].getTitelText(), "(entf\xE4llt)");
    EXPECT_EQ(titel[4].getTitelText(), "Plan");
}

TEST_F(LegendeTest, BlanksBleibenNurInZeile2)
{
    frmLegende& f = Oeffne();
    for (int i = 1; i <= 4; ++i) {
        f.txt_legende(i).setTextWert(QStringLiteral("  Text %1  ").arg(i));
        if (i >= 2) f.chk_standard(i).setValue(0);
    }
    f.cmd_ok->Druecken();
    EXPECT_EQ(titel[1].getTitelText(), "Text 1");
    EXPECT_EQ(titel[2].getTitelText(), "  Text 2  ");
    EXPECT_EQ(titel[3].getTitelText(), "Text 3");
    EXPECT_EQ(titel[4].getTitelText(), "Text 4");
}

TEST_F(LegendeTest, HakenErsetztGetipptenText)
{
    titel[3].setTitelText("alt");
    frmLegende& f = Oeffne();
    f.txt_legende(3).setTextWert(QStringLiteral("getippt"));
    f.chk_standard(3).click();
    EXPECT_EQ(f.txt_legende(3).Text(), Anzeigetext(Bilde_Titeltext(k.core, 3)));
    f.chk_standard(3).click();  // clearing the tick leaves the text
    EXPECT_EQ(f.txt_legende(3).Text(), Anzeigetext(Bilde_Titeltext(k.core, 3)));
}

// Without a printer there is nothing to fit the height to: the number is stored as typed and the
// box is left alone. The form with one decimal appears only when the dialog is shown again.
TEST_F(LegendeTest, HoeheOhneDrucker)
{
    frmLegende& f = Oeffne();
    EXPECT_EQ(f.txt_schrift(1).Text(), QStringLiteral("3.5"));
    EXPECT_EQ(f.txt_schrift(2).Text(), QStringLiteral("3.0"));
    struct Fall {
        const char* getippt;
        float gespeichert;
    };
    // The cases run one after the other on the same box. A decimal comma is accepted, text after
    // the number is ignored, and text without a number stores 0 instead of keeping the 2.25 of the
    // case before.
    for (const Fall& c : {Fall{"3", 3.0F}, Fall{"2,25", 2.25F}, Fall{"abc", 0.0F}, Fall{"4 mm", 4.0F}}) {
        Tippe(f.txt_schrift(2), QString::fromLatin1(c.getippt), "Enter");
        EXPECT_FLOAT_EQ(titel[2].getTitelSize(), c.gespeichert) << c.getippt;
        EXPECT_EQ(f.txt_schrift(2).Text(), QString::fromLatin1(c.getippt)) << "the box keeps the typed text";
    }
    // Leaving the box takes its value.
    ASSERT_TRUE(forms::Druecke_Tasten(&f.txt_schrift(2), {"Ctrl+A", "3"}));
    // The empty key list only moves the focus to box 1, which makes box 2 lose it. The last case
    // stored 4.0, so a 3.0 here can only come from leaving the box.
    ASSERT_TRUE(forms::Druecke_Tasten(&f.txt_schrift(1), {}));
    EXPECT_FLOAT_EQ(titel[2].getTitelSize(), 3.0F);
    f.cmd_ok->Druecken();
    // Same dialog object, so `f` remains valid; the new showing rewrites "3" from the stored value
    // as "3.0".
    Oeffne();
    EXPECT_EQ(f.txt_schrift(2).Text(), QStringLiteral("3.0"));
    // A number beyond a Single's range is held at its largest value.
    Tippe(f.txt_schrift(1), QStringLiteral("1e300"), "Enter");
    // FLT_MAX is about 3.4e38, and converting 1e300 to float without a limit would be undefined in
    // C++. The comparison is exact because the limit itself is stored, not a rounded result.
    EXPECT_EQ(titel[1].getTitelSize(), FLT_MAX);
}

// With a printer only heights that belong to a whole type size exist. Opening shows the realised
// height but leaves the stored wish alone; typing stores the realised one. For 5.0 mm, size 17
// would need 8.5 mm and just misses the 8.484 mm allowed.
TEST_F(LegendeTest, HoeheMitDrucker)
{
    kern.drucker = true;
    titel[1].setTitelSize(5.0F);
    titel[1].setTitelBold(true);
    frmLegende& f = Oeffne();
    // 1.68 x 5.05 = 8.484 mm allows size 16: 0.5 x 16 / 1.68 = 4.76 mm.
    EXPECT_EQ(f.txt_schrift(1).Text(), QStringLiteral("4.8"));
    EXPECT_FLOAT_EQ(titel[1].getTitelSize(), 5.0F) << "showing stores nothing";
    Tippe(f.txt_schrift(1), QStringLiteral("3"), "Enter");
    // 1.68 x 3.05 = 5.124 mm allows size 10: 5 / 1.68 mm.
    EXPECT_NEAR(titel[1].getTitelSize(), 5.0 / 1.68, 1e-5);
    // 5 / 1.68 is 2.976: the data keep that value while the box rounds it to one decimal. The
    // tolerance of 1e-5 above is tight enough to tell it from a plain 3.0.
    EXPECT_EQ(f.txt_schrift(1).Text(), QStringLiteral("3.0"));
}

// Without a printer the font dialog decides on name, bold and italic only. The height stays with
// the text box.
TEST_F(LegendeTest, SchriftdialogOhneDrucker)
{
    titel[2].setTitelFont("Arial");
    titel[2].setTitelSize(3.0F);
    titel[2].setTitelUndr(true);
    frmLegende& f = Oeffne();
    platform::SkriptRueckfragen::Antwort a;
    a.art = Rueckfrageart::Schrift;
    a.schrift.FontName = QStringLiteral("Courier New");
    a.schrift.FontBold = true;
    a.schrift.FontItalic = true;
    // Deliberately far from the 3.0 mm of the line, so that a size taken over by mistake would
    // show.
    a.schrift.FontSize = 40;
    // The answer has to be queued before the button is pressed, because the question is asked and
    // answered within `Druecken`.
    rueckfragen.erwarte(a);
    f.cmd_schrift(2).Druecken();
    ASSERT_EQ(rueckfragen.protokoll().size(), 1u);
    EXPECT_EQ(rueckfragen.protokoll()[0].stil, 0x200401);
    EXPECT_EQ(rueckfragen.protokoll()[0].text, QStringLiteral("Arial")) << "preset from the line";
    EXPECT_EQ(titel[2].getTitelFont(), "Courier New");
    EXPECT_TRUE(titel[2].getTitelBold());
    EXPECT_TRUE(titel[2].getTitelItal());
    EXPECT_TRUE(titel[2].getTitelUndr()) << "no effects offered: underline comes back as preset";
    EXPECT_FLOAT_EQ(titel[2].getTitelSize(), 3.0F);
    EXPECT_EQ(f.txt_schrift(2).Text(), QStringLiteral("3.0"));
}

// With a printer the chosen size does count: 20 points give 0.5 x 20 / 1.68 = 5.952 mm, which
// replaces the old 5.0 and is shown as 6.0. The font dialog is also called with another style
// value than in the case without a printer.
TEST_F(LegendeTest, SchriftdialogMitDrucker)
{
    kern.drucker = true;
    titel[3].setTitelFont("Arial");
    titel[3].setTitelSize(5.0F);
    frmLegende& f = Oeffne();
    platform::SkriptRueckfragen::Antwort a;
    a.art = Rueckfrageart::Schrift;
    a.schrift.FontName = QStringLiteral("Times New Roman");
    a.schrift.FontSize = 20;
    rueckfragen.erwarte(a);
    f.cmd_schrift(3).Druecken();
    EXPECT_EQ(rueckfragen.protokoll()[0].stil, 0x402);
    EXPECT_EQ(titel[3].getTitelFont(), "Times New Roman");
    EXPECT_NEAR(titel[3].getTitelSize(), 10.0 / 1.68, 1e-5);
    EXPECT_EQ(f.txt_schrift(3).Text(), QStringLiteral("6.0"));

    // Cancelled: the preset comes back and is stored; the size is the printer's for it.
    platform::SkriptRueckfragen::Antwort abbruch;
    abbruch.art = Rueckfrageart::Schrift;
    // This answer names no font and no size, so what is stored afterwards can only stem from the
    // preset. The height survives the round trip: 1.68 x (5.952 + 0.05) = 10.08 mm allows size 20
    // again.
    abbruch.ok = false;
    rueckfragen.erwarte(abbruch);
    f.cmd_schrift(3).Druecken();
    EXPECT_EQ(titel[3].getTitelFont(), "Times New Roman");
    EXPECT_EQ(f.txt_schrift(3).Text(), QStringLiteral("6.0"));
}

// The corner is stored by the click itself, the texts only on closing. The close box, played by
// `Unload`, stores them just as OK does and releases the main window. The checks after it read the
// core and no longer touch `f`.
TEST_F(LegendeTest, EckeGiltSofortAuchBeimSchliessfeld)
{
    frmLegende& f = Oeffne();
    f.opt_posi(2).click();
    EXPECT_EQ(k.core.netz.plotblock.Legendenposition, 2);
    f.txt_legende(1).setTextWert(QStringLiteral("neu"));
    EXPECT_TRUE(reg.Unload(f));
    EXPECT_EQ(k.core.netz.plotblock.Legendenposition, 2);
    EXPECT_EQ(titel[1].getTitelText(), "neu");
    EXPECT_TRUE(haupt.Enabled);
}

// Once the program is no longer active, closing must neither store nor call a neighbour. The log
// is emptied first because opening has already written to it.
TEST_F(LegendeTest, BeimProgrammendeSpeichertDasSchliessfeldNichts)
{
    frmLegende& f = Oeffne();
    f.txt_legende(1).setTextWert(QStringLiteral("verworfen"));
    k.core.programm.Programm_aktiv = false;
    log.clear();
    reg.Unload(f);
    EXPECT_EQ(titel[1].getTitelText(), "Netz Nord");
    EXPECT_TRUE(log.empty());
}

// A corner outside 1..4, which the dialog does not offer: no option is ticked, also where
// the dialog showed a corner before, and OK keeps the corner.
TEST_F(LegendeTest, FremdeEckeOeffnetOhneMarkierung)
{
    struct Fall {
        const char* was;
        std::int32_t vorher;   // the corner of an earlier showing, 0 for none
        std::int32_t ecke;
    };
    // The order matters: both cases share one fixture and one dialog, so the case for the first
    // showing must come before the other has ticked anything.
    const Fall faelle[] = {{"9 at the first showing", 0, 9}, {"7 after corner 2 was shown", 2, 7}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        if (fall.vorher != 0) {
            k.core.netz.plotblock.Legendenposition = fall.vorher;
            ASSERT_TRUE(Oeffne().opt_posi(fall.vorher).Value());
            // OK hides the dialog with option 2 still ticked. The next showing has to take that
            // tick away by itself, since no other option gets ticked for corner 7.
            ASSERT_TRUE(reg.Hole<frmLegende>().cmd_ok->Druecken());
        }
        k.core.netz.plotblock.Legendenposition = fall.ecke;
        frmLegende& f = Oeffne();
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(f.opt_posi(i).Value()) << i;
        ASSERT_TRUE(f.cmd_ok->Druecken());
        EXPECT_EQ(k.core.netz.plotblock.Legendenposition, fall.ecke);
    }
}

// With display mode 1 the redraw goes through `Zeige_Netz`; the first test, which leaves the mode
// as it is, ends with `Zeichne_Netz`.
TEST_F(LegendeTest, AnsichtBestimmtDasNeuzeichnen)
{
    k.core.ansicht.Anzeigemodus = 1;
    frmLegende& f = Oeffne();
    f.cmd_ok->Druecken();
    EXPECT_EQ(log.back(), "Zeige_Netz");
}

TEST_F(LegendeTest, SteuerelementeTragenIhreNamen)
{
    frmLegende& f = Oeffne();
    QStringList namen{"fra_text", "fra_position", "cmd_ok"};
    for (int i = 1; i <= 4; ++i)
        namen << QStringLiteral("lbl_text(%1)").arg(i) << QStringLiteral("cmd_schrift(%1)").arg(i)
              << QStringLiteral("txt_schrift(%1)").arg(i) << QStringLiteral("lbl_einheit(%1)").arg(i)
              << QStringLiteral("txt_legende(%1)").arg(i) << QStringLiteral("opt_posi(%1)").arg(i);
    for (int i = 2; i <= 4; ++i) namen << QStringLiteral("chk_standard(%1)").arg(i);
    // Searching for plain QWidget finds a control whatever its type, and the count of exactly one
    // also catches a name given twice.
    for (const QString& n : namen) EXPECT_EQ(f.findChildren<QWidget*>(n).size(), 1) << n.toStdString();
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("chk_standard(1)")), nullptr);

    f.findChild<forms::OptionButton*>(QStringLiteral("opt_posi(1)"))->click();
    EXPECT_EQ(k.core.netz.plotblock.Legendenposition, 1);
    f.findChild<forms::CheckBox*>(QStringLiteral("chk_standard(4)"))->click();
    EXPECT_EQ(f.findChild<forms::TextBox*>(QStringLiteral("txt_legende(4)"))->Text(), QStringLiteral("Grundriss 1: 2500"));
}

// The next control that Tab reaches (inner parts of a control take no focus by Tab).
QWidget* Naechster(QWidget* w)
{
    // Qt's focus chain is a ring, so the loop ends on coming back to `w`, and null means that no
    // other control takes Tab. Only the focus policy is looked at: a greyed control counts too.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus) return n;
    return nullptr;
}

// Spot checks at the places where the order changes groups: from a height to the text of the next
// line, from there to its tick box, from the last height to the corners, and from the last corner
// to OK.
TEST_F(LegendeTest, Tabreihenfolge)
{
    frmLegende& f = Oeffne();
    EXPECT_EQ(Naechster(&f.txt_schrift(1)), &f.txt_legende(2));
    EXPECT_EQ(Naechster(&f.txt_legende(2)), &f.chk_standard(2));
    EXPECT_EQ(Naechster(&f.txt_schrift(4)), &f.opt_posi(1));
    EXPECT_EQ(Naechster(&f.opt_posi(4)), f.cmd_ok);
}

}  // namespace
