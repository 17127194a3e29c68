// Keys held on a real X server: the server repeats a held key by itself, each repeat a release
// and a press with one time stamp, which Qt's X11 plugin marks as a repeat only sometimes. The
// test starts Xvfb and runs this program's `UnterX11` tests on it (with the xcb platform);
// they hold keys down through XTest until the server has repeated them many times.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kalmor/forms/controls.h"
#include "kalmor/forms/form.h"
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

// Holds the key through XTest on the server the program runs on: presses it, holds it until
// the program has seen `wiederholungen` repeats of it, lets it go, and waits until all of it
// arrived.
bool Halte(x11_tastatur::Tastatur& tastatur, const char* zeichen, int qt_taste, const Tastenzaehler& zaehler,
           int wiederholungen)
{
    auto zahl = [&] {
        const auto it = zaehler.zahl.find(qt_taste);
        return it == zaehler.zahl.end() ? Tastenzaehler::Zahl{} : it->second;
    };
    const int vorher = zahl().druecke;
    tastatur.Taste(zeichen, true);
    const bool wiederholt = Warte_bis([&] { return zahl().druecke >= vorher + 1 + wiederholungen; });
    tastatur.Taste(zeichen, false);
    return Warte_bis([&] { return zahl().loslassen == zahl().druecke; }) && wiederholt;
}

} // namespace

// Runs the `UnterX11` tests of this program on an Xvfb of its own.
TEST(EchterXServer, GehalteneTastenAufKnopfUndTextfeld)
{
    if (qEnvironmentVariableIsSet(kInnen))
        GTEST_SKIP() << "inside the X server run";
    Xvfb server;
    if (server.Anzeige().empty())
        GTEST_SKIP() << "Xvfb does not start here";
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Anzeige()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kInnen), QStringLiteral("1"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UnterX11.*")});
    ASSERT_TRUE(probe.waitForFinished(500000));
    const QString ausgabe = QString::fromLocal8Bit(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << ausgabe.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[  PASSED  ] 1 test"))) << ausgabe.toStdString();
}

// Return, keypad Enter and Space held on a button until the server repeated each 25 times press
// it once; a letter held in a text box types one character per press, repeats included.
TEST(UnterX11, GehalteneTasteDruecktDenKnopfEinmalUndWiederholtImTextfeld)
{
    if (!qEnvironmentVariableIsSet(kInnen))
        GTEST_SKIP() << "runs on the X server the test EchterXServer starts";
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
    struct Taste {
        const char* name;
        const char* zeichen;   // the X key symbol
        int qt_taste;
    };
    const Taste tasten[] = {
        {"Return", "Return", Qt::Key_Return}, {"keypad Enter", "KP_Enter", Qt::Key_Enter}, {"Space", "space", Qt::Key_Space}};
    for (const Taste& t : tasten) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(Druecke_Tasten(f.cmd_knopf, {}));
        klicks = 0;
        ASSERT_TRUE(Halte(tastatur, t.zeichen, t.qt_taste, zaehler, 25));
        EXPECT_EQ(klicks, 1);
        const Tastenzaehler::Zahl& z = zaehler.zahl[t.qt_taste];
        std::printf("%s: %d presses, %d marked as repeats by Qt\n", t.name, z.druecke, z.markiert);
    }

    ASSERT_TRUE(Druecke_Tasten(f.txt_text, {}));
    ASSERT_TRUE(Halte(tastatur, "a", Qt::Key_A, zaehler, 15));
    EXPECT_EQ(f.txt_text->text(), QString(zaehler.zahl[Qt::Key_A].druecke, QLatin1Char('a')));
    EXPECT_GE(f.txt_text->text().size(), 16);
    qApp->removeEventFilter(&zaehler);
}
