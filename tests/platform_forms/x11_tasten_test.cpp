// Keys held on a real X server: the server repeats a held key by itself, each repeat a release
// and a press with one time stamp, which Qt's X11 plugin marks as a repeat only sometimes. The
// test starts Xvfb and runs this program's `UnterX11` tests on it (with the xcb platform), one
// run per key; each holds its key down through XTest until the server has repeated it many
// times and Qt has left at least one repeat unmarked, which only the key watch's own test of a
// repeat tells from a new press. A key for which Qt marked every repeat up to a limit is
// reported as not exercised (skipped), not passed. On the same kind of server a message box with
// details is answered: the pointer unfolds them, Return or keypad Enter then answers with the
// default button. Where the CI environment is set (CI=true;
// scripts/install-deps.sh installs Xvfb there), an X server that does not start fails the test;
// elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
#include "qtrueckfragen.h"
#include "x11_tastatur.h"

using namespace kalmor::forms;

namespace {

constexpr const char* kInnen = "KALMOR_X11_TASTENPROBE";

// An Xvfb of its own, on the display number it chose; stopped with the object.
class Xvfb {
public:
    Xvfb()
    {
        int rohr[2];
        if (pipe(rohr) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(rohr[0]);
            const std::string fd = std::to_string(rohr[1]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(rohr[1]);
        // Xvfb writes its display number once it takes connections; it ends without one when it
        // cannot start. A start that takes minutes counts as none.
        std::string nummer;
        pollfd p{rohr[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 120000) > 0 && read(rohr[0], &c, 1) == 1 && c != '\n')
            nummer += c;
        close(rohr[0]);
        if (!nummer.empty())
            anzeige_ = ":" + nummer;
    }
    ~Xvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& Anzeige() const { return anzeige_; }

private:
    pid_t pid_ = -1;
    std::string anzeige_;
};

bool Warte_bis(const std::function<bool()>& bedingung)
{
    // Generous: a busy machine may take long, but each condition comes.
    for (QDeadlineTimer frist(120000); !bedingung() && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return bedingung();
}

// Counts the key events the server's keys bring to the program's windows, before anything in
// the program sees them.
class Tastenzaehler : public QObject {
public:
    struct Zahl {
        int druecke = 0, loslassen = 0, markiert = 0;
    };
    std::map<int, Zahl> zahl;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWindowType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            Zahl& z = zahl[k->key()];
            (e->type() == QEvent::KeyPress ? z.druecke : z.loslassen)++;
            z.markiert += k->isAutoRepeat() && e->type() == QEvent::KeyPress;
        }
        return false;
    }
};

struct frmProbe : Form {
    explicit frmProbe(Formregister& r) : Form(r, QStringLiteral("frmProbe"))
    {
        cmd_knopf = new CommandButton(QStringLiteral("cmd_knopf"), QStringLiteral("Knopf"), this);
        txt_text = new TextBox(QStringLiteral("txt_text"), this);
        txt_text->setGeometry(0, 40, 280, 24);
        Setze_Tabreihenfolge({cmd_knopf, txt_text});
    }
    CommandButton* cmd_knopf;
    TextBox* txt_text;
};

// What a hold brought to the program's window: the presses (the first and the server's repeats)
// and how many of them Qt marked as repeats itself.
struct Gehalten {
    int druecke = 0;
    int markiert = 0;
    int Wiederholungen() const { return druecke - 1; }
    int Unmarkiert() const { return druecke - 1 - markiert; }
};

// How long a hold waits for a repeat that Qt leaves unmarked: Qt marks most repeats on a quiet
// server, and in some holds all of the first few dozen; 10 s of repeats.
constexpr int kHoechstensWiederholungen = 250;

// Holds the key through XTest on the server the program runs on: presses it, holds it until
// the program has seen at least `wiederholungen` repeats of it, one of them not marked as a
// repeat by Qt (or kHoechstensWiederholungen repeats without one), lets it go, and waits until
// all of it arrived. Nothing when the program did not see that much.
std::optional<Gehalten> Halte(x11_tastatur::Tastatur& tastatur, const char* zeichen, int qt_taste,
                              const Tastenzaehler& zaehler, int wiederholungen)
{
    auto zahl = [&] {
        const auto it = zaehler.zahl.find(qt_taste);
        return it == zaehler.zahl.end() ? Tastenzaehler::Zahl{} : it->second;
    };
    const Tastenzaehler::Zahl vorher = zahl();
    auto gehalten = [&] {
        const Tastenzaehler::Zahl z = zahl();
        return Gehalten{z.druecke - vorher.druecke, z.markiert - vorher.markiert};
    };
    tastatur.Taste(zeichen, true);
    const bool wiederholt = Warte_bis([&] {
        const Gehalten g = gehalten();
        return (g.Wiederholungen() >= wiederholungen && g.Unmarkiert() > 0) ||
               g.Wiederholungen() >= kHoechstensWiederholungen;
    });
    tastatur.Taste(zeichen, false);
    if (!Warte_bis([&] { return zahl().loslassen == zahl().druecke; }) || !wiederholt)
        return std::nullopt;
    return gehalten();
}

// The keys held: Return, keypad Enter and Space on a button, a letter in a text box.
struct Halt {
    const char* name;
    const char* zeichen;   // the X key symbol
    int qt_taste;
    bool im_textfeld;
};
const Halt kHalte[] = {
    {"Return", "Return", Qt::Key_Return, false},
    {"KeypadEnter", "KP_Enter", Qt::Key_Enter, false},
    {"Space", "space", Qt::Key_Space, false},
    {"BuchstabeImTextfeld", "a", Qt::Key_A, true},
};

std::string Haltname(const ::testing::TestParamInfo<Halt>& info) { return info.param.name; }
void PrintTo(const Halt& halt, std::ostream* os) { *os << halt.name; }

// Outside the X server run there are only the tests that start it, inside only the holds.
std::vector<Halt> Halte_fuer(bool im_x_server)
{
    if ((std::getenv(kInnen) != nullptr) != im_x_server)
        return {};
    return {std::begin(kHalte), std::end(kHalte)};
}

// Whether the tests run in CI, where the install script provides Xvfb.
bool In_CI()
{
    const QString ci = qEnvironmentVariable("CI").toLower();
    return ci == QLatin1String("true") || ci == QLatin1String("1");
}

struct EchterXServer : ::testing::TestWithParam<Halt> {};
struct UnterX11 : ::testing::TestWithParam<Halt> {};


// What this program printed when it ran the test `filter` on an Xvfb of its own (with the xcb
// platform); nothing where the server does not start (a failure in CI, where it must).
std::optional<std::string> Unter_Xvfb(const std::string& filter)
{
    Xvfb server;
    if (server.Anzeige().empty()) {
        if (In_CI())
            ADD_FAILURE() << "Xvfb does not start, though CI is set (scripts/install-deps.sh installs it)";
        return std::nullopt;
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Anzeige()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kInnen), QStringLiteral("1"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(), {QString::fromStdString("--gtest_filter=" + filter)});
    EXPECT_TRUE(probe.waitForFinished(500000));
    const std::string ausgabe = QString::fromLocal8Bit(probe.readAll()).toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << ausgabe;
    EXPECT_EQ(probe.exitCode(), 0) << ausgabe;
    return ausgabe;
}

} // namespace

// Runs the `UnterX11` test of this key on an Xvfb of its own.
TEST_P(EchterXServer, GehalteneTastenAufKnopfUndTextfeld)
{
    const std::optional<std::string> lauf = Unter_Xvfb(std::string("Tasten/UnterX11.") +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!lauf)
        GTEST_SKIP() << "Xvfb does not start here";
    const std::string& ausgabe = *lauf;
    // The hold's figures, for the record.
    if (const auto zeile = ausgabe.find(" marked as repeats by Qt"); zeile != std::string::npos) {
        const auto anfang = ausgabe.rfind('\n', zeile);
        std::printf("%s\n", ausgabe.substr(anfang + 1, ausgabe.find('\n', zeile) - anfang - 1).c_str());
    }
    if (ausgabe.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << "not exercised on this server:\n" << ausgabe;
    EXPECT_NE(ausgabe.find("[  PASSED  ] 1 test"), std::string::npos) << ausgabe;
}

// Return, keypad Enter and Space held on a button until the server repeated each at least 25
// times, Qt leaving at least one of the repeats unmarked, press it once; a letter held in a text
// box types one character per press, repeats included.
TEST_P(UnterX11, GehalteneTastenAufKnopfUndTextfeld)
{
    const Halt& t = GetParam();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The server repeats a held key after 200 ms, every 40 ms.
    x11_tastatur::Tastatur tastatur(200, 40);
    ASSERT_TRUE(tastatur.Bereit()) << "the server has no XTest";
    Formregister reg;
    reg.Registriere<frmProbe>([&reg] { return std::make_unique<frmProbe>(reg); });
    frmProbe& f = reg.Hole<frmProbe>();
    f.setGeometry(20, 20, 300, 120);
    f.Show();
    ASSERT_TRUE(Warte_bis([&] { return QApplication::activeWindow() == &f; }));
    // Installed after the key watch, so it runs before it.
    Tastenzaehler zaehler;
    qApp->installEventFilter(&zaehler);

    int klicks = 0;
    f.cmd_knopf->Click = [&] { ++klicks; };
    ASSERT_TRUE(Druecke_Tasten(t.im_textfeld ? static_cast<QWidget*>(f.txt_text) : f.cmd_knopf, {}));
    const std::optional<Gehalten> g = Halte(tastatur, t.zeichen, t.qt_taste, zaehler, t.im_textfeld ? 15 : 25);
    qApp->removeEventFilter(&zaehler);
    ASSERT_TRUE(g) << "the server's repeats did not arrive";
    std::printf("%s: %d presses, %d marked as repeats by Qt, %d not\n", t.name, g->druecke, g->markiert,
                g->Unmarkiert());
    if (t.im_textfeld) {
        EXPECT_EQ(f.txt_text->text(), QString(g->druecke, QLatin1Char('a')));
        EXPECT_GE(f.txt_text->text().size(), 16);
    } else {
        EXPECT_EQ(klicks, 1);
    }
    if (g->Unmarkiert() == 0)
        GTEST_SKIP() << "not exercised: Qt marked all " << g->Wiederholungen() << " repeats of " << t.name
                     << " itself, so no repeat needed the key watch's own test";
}

INSTANTIATE_TEST_SUITE_P(Tasten, EchterXServer, ::testing::ValuesIn(Halte_fuer(false)), Haltname);
INSTANTIATE_TEST_SUITE_P(Tasten, UnterX11, ::testing::ValuesIn(Halte_fuer(true)), Haltname);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EchterXServer);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UnterX11);

namespace {

// The keys that answer a box with its default button.
struct Antworttaste {
    const char* name;
    const char* zeichen;  // the X key symbol
};
const Antworttaste kAntworttasten[] = {{"Return", "Return"}, {"KeypadEnter", "KP_Enter"}};

std::vector<Antworttaste> Antworttasten_fuer(bool im_x_server)
{
    if ((std::getenv(kInnen) != nullptr) != im_x_server)
        return {};
    return {std::begin(kAntworttasten), std::end(kAntworttasten)};
}
std::string Antworttastenname(const ::testing::TestParamInfo<Antworttaste>& info) { return info.param.name; }
void PrintTo(const Antworttaste& t, std::ostream* os) { *os << t.name; }

struct EchterXServerMeldung : ::testing::TestWithParam<Antworttaste> {};
struct UnterX11Meldung : ::testing::TestWithParam<Antworttaste> {};

} // namespace

// Runs the `UnterX11Meldung` test of this key on an Xvfb of its own.
TEST_P(EchterXServerMeldung, NachDenDetailsAntwortetDieTasteMitDemStandardknopf)
{
    const std::optional<std::string> lauf = Unter_Xvfb(
        std::string("Meldung/UnterX11Meldung.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!lauf)
        GTEST_SKIP() << "Xvfb does not start here";
    EXPECT_NE(lauf->find("[  PASSED  ] 1 test"), std::string::npos) << *lauf;
}

// A question with details, Nein its default button: the pointer clicks "Details einblenden..."
// (the keyboard stays on that button), the details unfold, and the key then answers Nein, as
// before the click, instead of folding the details again.
TEST_P(UnterX11Meldung, NachDenDetailsAntwortetDieTasteMitDemStandardknopf)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // A held key repeats only after a second: each key here is pressed and let go at once.
    x11_tastatur::Tastatur tastatur(1000, 40);
    ASSERT_TRUE(tastatur.Bereit()) << "the server has no XTest";
    kalmor::platform::QtRueckfragen rueckfragen{nullptr, true};
    bool ausgeklappt = false;
    bool beantwortet = false;
    QTimer::singleShot(0, [&] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !Warte_bis([&] { return QApplication::activeWindow() == box; }))
            return;
        QPushButton* details = nullptr;
        for (QPushButton* k : box->findChildren<QPushButton*>())
            if (box->buttonRole(k) == QMessageBox::ActionRole)
                details = k;
        if (details) {
            const QPoint mitte = details->mapToGlobal(details->rect().center());
            tastatur.Klicke(mitte.x(), mitte.y());
            const QTextEdit* feld = box->findChild<QTextEdit*>();
            ausgeklappt = Warte_bis([&] { return feld && feld->isVisible(); });
            tastatur.Taste(GetParam().zeichen, true);
            tastatur.Taste(GetParam().zeichen, false);
            for (QDeadlineTimer frist(5000); box && box->isVisible() && !frist.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            beantwortet = !box || !box->isVisible();
        }
        if (box && box->isVisible())
            box->reject();
    });
    const int antwort = rueckfragen.MsgBox(QStringLiteral("Die Änderungen gehen verloren. Trotzdem fortfahren?"),
                                           kalmor::platform::vbYesNo | kalmor::platform::vbQuestion |
                                               kalmor::platform::vbDefaultButton2,
                                           QStringLiteral("Probe"), QStringLiteral("Die Kopie ist nicht lesbar."));
    EXPECT_TRUE(ausgeklappt);
    EXPECT_TRUE(beantwortet) << "the key folded the details instead of answering";
    EXPECT_EQ(antwort, kalmor::platform::vbNo);
}

INSTANTIATE_TEST_SUITE_P(Meldung, EchterXServerMeldung, ::testing::ValuesIn(Antworttasten_fuer(false)),
                         Antworttastenname);
INSTANTIATE_TEST_SUITE_P(Meldung, UnterX11Meldung, ::testing::ValuesIn(Antworttasten_fuer(true)), Antworttastenname);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EchterXServerMeldung);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UnterX11Meldung);
