// The installed program: `cmake --install` of this build into a fresh prefix puts the
// program, the coordinate library, the help text, the boundary file, a desktop entry and an
// icon in place, and the installed kalmor runs from there: it opens the sample and draws its
// administrative boundaries, which needs both the library and the boundary file of its folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString Beispiel = QStringLiteral(KALMOR_SOURCE_DIR "/examples/ka_netz.dat");

// Returns the exit code, or -1 when the process did not start, ran out of time or crashed.
// `ausgabe` is set only once the process has finished; after a timeout it still holds the caller's
// earlier text.
int Fuehre_aus(const QString& programm, const QStringList& argumente, const QProcessEnvironment& env, QString& ausgabe)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output joins standard output, so the one readAll below also gives the failure messages
    // their reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    // 180000 ms are three minutes. The second wait, after kill, lets the process end before `p` is
    // destroyed.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    ausgabe = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(Installation, TheInstalledProgramRunsFromItsPrefix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The blanks in the prefix show whether install rules and desktop entry cope with them:
    // unquoted, the Exec path checked below would break into several words.
    const QString prefix = dir.filePath("prefix mit Leerzeichen");
    QString ausgabe;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    ASSERT_EQ(Fuehre_aus(QStringLiteral(KALMOR_CMAKE), {"--install", QStringLiteral(KALMOR_BINARY_DIR), "--prefix", prefix},
                         system, ausgabe),
              0)
        << ausgabe.toStdString();

    const QFileInfo verweis(prefix + "/bin/kalmor");
    ASSERT_TRUE(verweis.exists()) << ausgabe.toStdString();
    // Follows a link to the real program file; the library and data files are expected beside that
    // file, not beside the link in bin.
    const QDir programmordner = QFileInfo(verweis.canonicalFilePath()).dir();
    // Both sides are canonical, so a temporary folder reached through a symbolic link still
    // compares equal.
    EXPECT_TRUE(programmordner.canonicalPath().startsWith(QDir(prefix).canonicalPath()));
    for (const char* datei : {"kalmor", "libdorvalix.so", "K_NEUES.TXT", "verwgrenz.dat"})
        EXPECT_TRUE(programmordner.exists(datei)) << datei;
    EXPECT_TRUE(QFile::exists(prefix + "/share/icons/hicolor/scalable/apps/kalmor.svg"));
    QFile eintrag(prefix + "/share/applications/kalmor.desktop");
    ASSERT_TRUE(eintrag.open(QIODevice::ReadOnly));
    const QString desktop = QString::fromUtf8(eintrag.readAll());
    EXPECT_TRUE(desktop.contains("Exec=\"" + prefix + "/bin/kalmor\""))
        << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("Icon=kalmor"));
    // The installed program in normal mode: the start-up box, then the sample opened.
    const QString datei = dir.filePath("ka_netz.dat");
    // The program writes an opened file back when it closes, so it gets a copy and the source
    // tree's sample stays unchanged.
    ASSERT_TRUE(QFile::copy(Beispiel, datei));
    const QString bild = dir.filePath("ansicht.png");
    QFile skript(dir.filePath("skript.txt"));
    ASSERT_TRUE(skript.open(QIODevice::WriteOnly));
    // The order counts: the modal start-up box must close before any menu step, and openfile sets
    // the dialog's answer before the menu item opens that dialog.
    skript.write(QStringLiteral("click chk_bestaetigen\n"
                                "click frmLogo.cmd_ok\n"
                                "openfile %1\n"
                                "menu m_datei_beliebig\n"
                                "expect Datei_offen 1\n"
                                "resize 1000 700\n"
                                "snapshot %2\n"
                                "menu m_datei_beenden\n")
                     .arg(datei, bild)
                     .toUtf8());
    // Flushes the script to disk before the program reads it.
    skript.close();
    QProcessEnvironment env = system;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Home, configuration and runtime folders lie in `dir`, so the user's own settings neither
    // affect the run nor change.
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("KALMOR_WINDOWSORDNER", dir.filePath("windows"));
    env.insert("KALMOR_DRUCKER", "keine");
    env.insert("KALMOR_AUTOMATION", skript.fileName());
    // With this path inherited, the loader could take the library from elsewhere and hide an
    // installation that cannot find its own.
    env.remove("LD_LIBRARY_PATH");
    ASSERT_EQ(Fuehre_aus(verweis.filePath(), {}, env, ausgabe), 0) << ausgabe.toStdString();

    const QImage ansicht(bild);
    ASSERT_FALSE(ansicht.isNull());
    // Counts exact colour matches, each adding 1; blended edge pixels do not count.
    long grenze = 0;
    for (int y = 0; y < ansicht.height(); ++y)
        for (int x = 0; x < ansicht.width(); ++x)
            grenze += ansicht.pixelColor(x, y) == QColor(255, 201, 255);
    EXPECT_GT(grenze, 500) << "the boundaries of the installed verwgrenz.dat, converted by the installed library";
}
