// The program from outside: kalmor started offscreen with a control file and an
// automation script opens the bundled sample, zooms, pans, undoes, switches network
// parts through frmNetzteile and back, and exits; the test reads its snapshot, its state
// dumps and the files it leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

const QString Programm = QStringLiteral(KALMOR_BINARY_DIR "/bin/kalmor");
const QString Beispiel = QStringLiteral(KALMOR_SOURCE_DIR "/examples/ka_netz.dat");

struct Lauf {
    int exitcode = -1;
    QString fehlerausgabe;
};

// `drucker`: the printers of the run (KALMOR_DRUCKER); by default none of the machine's.
// Empty: the platform's own list without the machine's printers (no print server), that
// is the built-in PDF printer alone. `vorspann`: a command that runs a program (as
// another user), with its arguments and that program last.
Lauf Starte(const QTemporaryDir& dir, const QString& skript, const QStringList& argumente,
            const QString& drucker = QStringLiteral("keine"), const QStringList& vorspann = {})
{
    QFile f(dir.filePath("skript.txt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(skript.toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("KALMOR_WINDOWSORDNER", dir.filePath("windows"));
    env.insert("KALMOR_AUTOMATION", f.fileName());
    if (drucker.isEmpty()) {
        env.remove("KALMOR_DRUCKER");
        env.insert("CUPS_SERVER", dir.filePath("kein-druckserver"));
    } else {
        env.insert("KALMOR_DRUCKER", drucker);
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    if (vorspann.isEmpty())
        p.start(Programm, argumente);
    else
        p.start(vorspann.front(), vorspann.mid(1) + argumente);
    Lauf l;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "kalmor did not end";
        return l;
    }
    l.exitcode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.fehlerausgabe = QString::fromUtf8(p.readAllStandardError());
    return l;
}

std::map<QString, QString> Zustand(const QString& pfad)
{
    std::map<QString, QString> z;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return z;
    QTextStream s(&f);
    while (!s.atEnd()) {
        const QString zeile = s.readLine();
        const auto i = zeile.indexOf('=');
        if (i > 0)
            z[zeile.left(i)] = zeile.mid(i + 1);
    }
    return z;
}

QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample copied into `ordner` (inside dir) with a control file that names it
// (in Windows-1252 or with the system's bytes) and, when given, a window title.
// Returns the control file; `datei` is the copied sample.
QString Steuerdatei_mit_Beispiel(const QTemporaryDir& dir, const QString& ordner, bool in_1252, const QByteArray& titel,
                                 QString& datei)
{
    QDir(dir.path()).mkpath(ordner);
    datei = QDir::cleanPath(dir.filePath(ordner + "/ka_netz.dat"));
    EXPECT_TRUE(QFile::copy(Beispiel, datei));
    const QString steuer = QDir::cleanPath(dir.filePath(ordner + "/steuer.ini"));
    QFile f(steuer);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray inhalt = "[KALMOR]\r\nGraphikdatei=" + (in_1252 ? datei.toLatin1() : datei.toUtf8()) + "\r\n";
    if (!titel.isEmpty())
        inhalt += "Titel=" + titel + "\r\n";
    f.write(inhalt);
    return steuer;
}

// A fresh folder holding a copy of the sample and a control file that names it, where
// most runs start: dir, the copied sample, the control file and the folder with its slash.
struct Beispielordner {
    explicit Beispielordner(const QString& ordner = QStringLiteral("."), bool in_1252 = false,
                            const QByteArray& titel = {})
    {
        if (dir.isValid())
            steuer = Steuerdatei_mit_Beispiel(dir, ordner, in_1252, titel, datei);
    }
    QTemporaryDir dir;
    QString datei;
    QString steuer;
    QString d = dir.path() + '/';
};

// A virtual PDF printer "PDF Test" as the run's printers (KALMOR_DRUCKER), with further
// lines of its section; returns the configuration file in dir.
QString Drucker_in(const QTemporaryDir& dir, const QByteArray& weitere_zeilen = {})
{
    const QString pfad = dir.filePath("drucker.ini");
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Drucker]\nName=PDF Test\nDatei=plot.pdf\nStandard=1\n" + weitere_zeilen);
    return pfad;
}

// The lines of a normal start that close the start-up box at once, as the user does: until it
// closes, it keeps the main window from him.
const QString Ohne_Startbox = QStringLiteral("click chk_bestaetigen\nclick frmLogo.cmd_ok\n");

} // namespace

TEST(Kalmor, ControlFileRunOpensTheSampleAndEndsCleanly)
{
    const Beispielordner beispiel(QStringLiteral("."), false, "Talsperre Elbingen");
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString skript = QStringLiteral(
        "resize 1000 700\n"
        "snapshot %1start.png\n"
        "dump %1z1.txt\n"
        "expect Menue_abhakbar m_ansicht_netzteile,m_ansicht_maßstab\n"
        "toolbar lupe_plus\n"
        "dump %1z2.txt\n"
        "toolbar rückgängig\n"
        "dump %1z3.txt\n"
        "toolbar schiebe_rechts\n"
        "expect Undo_Art 0\n"
        "toolbar schiebe_original\n"
        "mouse down 4487450 5621400\n"
        "mouse move 4488500 5622000\n"
        "mouse up 4489000 5622500\n"
        "dump %1z4.txt\n"
        "select lst_netzteile 1\n"
        "click cmd_anzeigen\n"
        "dump %1z5.txt\n"
        "select lst_netzteile 0\n"
        "click cmd_anzeigen\n"
        "dump %1z6.txt\n"
        "menu m_datei_beenden\n").arg(d);
    const Lauf l = Starte(dir, skript, {steuer});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();

    const QImage bild(d + "start.png");
    ASSERT_FALSE(bild.isNull());
    const QColor hintergrund(255, 250, 240);
    for (const QPoint& ecke : {QPoint(0, 0), QPoint(bild.width() - 1, 0), QPoint(0, bild.height() - 1),
                               QPoint(bild.width() - 1, bild.height() - 1)})
        EXPECT_EQ(bild.pixelColor(ecke), hintergrund) << ecke.x() << "," << ecke.y();

    // The sample boundary file beside the program (the default Verwaltungsgrenzendatei)
    // was read and converted through the coordinate library: its chains cross the network.
    {
        long grenze = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                grenze += bild.pixelColor(x, y) == QColor(255, 201, 255);
        EXPECT_GT(grenze, 500);
    }

    auto z1 = Zustand(d + "z1.txt"), z2 = Zustand(d + "z2.txt"), z3 = Zustand(d + "z3.txt");
    EXPECT_EQ(z1["Datei_offen"], "1");
    EXPECT_EQ(z1["Anzahl_Netzteile"], "3");
    EXPECT_EQ(z1["Aktuelles_Netzteil"], "1");
    EXPECT_TRUE(z1["Caption"].startsWith("Talsperre Elbingen (Hauptnetz): ")) << z1["Caption"].toStdString();
    EXPECT_EQ(z1["Graphikdatei_Suffix"], "");
    EXPECT_EQ(z1["frmNetzteile"], "1");
    EXPECT_GT(z1["Anzahl_Punkte"].toInt(), 0);
    EXPECT_EQ(z2["Undo_Art"], "4");
    EXPECT_NEAR(z2["Weltfaktor"].toDouble(), z1["Weltfaktor"].toDouble() / 2, 1e-9);
    for (const char* k : {"Ausschnitt_Rmin", "Ausschnitt_Hmin", "Ausschnitt_Rmax", "Ausschnitt_Hmax"})
        EXPECT_NEAR(z3[k].toDouble(), z1[k].toDouble(), 1e-3) << k;
    EXPECT_EQ(z3["Undo_Art"], "0");

    // The signature of point 1003 (R 4487644.315, H 5620979.962 in the sample; class AP(1),
    // marked 1) is filled blue at the pixel that Ausschnitt and Weltfaktor give.
    {
        const double faktor = z1["Weltfaktor"].toDouble() * 15;   // metres per pixel
        const int x = static_cast<int>((4487644.315 - z1["Ausschnitt_Rmin"].toDouble()) / faktor);
        const int y = static_cast<int>((z1["Ausschnitt_Hmax"].toDouble() - 5620979.962) / faktor);
        bool blau = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                blau = blau || bild.pixelColor(x + dx, y + dy) == QColor(0, 127, 255);
        EXPECT_TRUE(blau) << "at pixel " << x << "," << y;
    }

    auto z4 = Zustand(d + "z4.txt");
    EXPECT_EQ(z4["Undo_Art"], "4") << "the rubber band zoomed";
    EXPECT_LE(z4["Ausschnitt_Rmin"].toDouble(), 4487450 + 1);
    EXPECT_GE(z4["Ausschnitt_Rmax"].toDouble(), 4489000 - 1);

    auto z5 = Zustand(d + "z5.txt"), z6 = Zustand(d + "z6.txt");
    EXPECT_EQ(z5["Aktuelles_Netzteil"], "2");
    EXPECT_TRUE(z5["Caption"].startsWith("Talsperre Elbingen (Sperrmauer): ")) << z5["Caption"].toStdString();
    EXPECT_EQ(z5["Graphikdatei_Suffix"], "_1") << "the part left went into the first copy";
    EXPECT_EQ(z5["Undo_Art"], "0");
    EXPECT_EQ(z6["Aktuelles_Netzteil"], "1");
    EXPECT_EQ(z6["Caption"], z1["Caption"]);
    EXPECT_EQ(z6["Graphikdatei_Suffix"], "_2") << "and the next into the other copy";
    EXPECT_EQ(z6["Anzahl_Punkte"], z1["Anzahl_Punkte"]);

    // The control file took the representation sections, never START or GRAPHIKDATEIEN.
    const QByteArray ini = Inhalt(steuer);
    EXPECT_TRUE(ini.contains("[BEZPUN]"));
    EXPECT_TRUE(ini.contains("[LEGENDE]"));
    EXPECT_FALSE(ini.contains("[START]"));
    EXPECT_FALSE(ini.contains("[GRAPHIKDATEIEN]"));
    // No copy of the graphic file is left behind, and the file is still there.
    EXPECT_FALSE(QFile::exists(datei + "_1"));
    EXPECT_FALSE(QFile::exists(datei + "_2"));
    // The file was written back from the copy in use and still holds every part.
    const QByteArray geschrieben = Inhalt(datei);
    for (const char* teil : {"Netzteil Hauptnetz", "Netzteil Sperrmauer", "Netzteil Hangrutschung Ost"})
        EXPECT_TRUE(geschrieben.contains(teil)) << teil;
    EXPECT_EQ(geschrieben.count("Punktsignatur"), Inhalt(Beispiel).count("Punktsignatur"));
}

TEST(Kalmor, TimesListStepsCorePhasesAndPeakMemory)
{
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString zeiten = dir.filePath("zeiten.txt");
    const QString skript = QStringLiteral("zeiten %1\nresize 800 600\ntoolbar lupe_plus\nzeiten %1\nquit\n").arg(zeiten);
    const Lauf l = Starte(dir, skript, {steuer});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();

    QFile f(zeiten);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Two blocks, each ending with the peak memory: the start-up with the control file's
    // open, then the two steps in their order with wall-clock and processor seconds.
    QStringList schritte;
    int bloecke = 0;
    bool geladen = false;
    for (const QString& z : zeilen) {
        const QString key = z.section('=', 0, 0), wert = z.section('=', 1);
        if (key == "Spitzenspeicher_MB") {
            ++bloecke;
            EXPECT_GT(wert.toDouble(), 1.0) << z.toStdString();
        } else if (key == "Schritt") {
            const QStringList teile = wert.split(' ');
            ASSERT_GE(teile.size(), 3) << z.toStdString();
            bool a = false, b = false;
            EXPECT_GE(teile[0].toDouble(&a), 0);
            EXPECT_GE(teile[1].toDouble(&b), 0);
            EXPECT_TRUE(a && b) << z.toStdString();
            if (bloecke == 1)
                schritte << teile.mid(2).join(' ');
        } else if (key == "Lade_Netzteilinhalt" && bloecke == 0) {
            geladen = wert.toDouble() > 0;
        }
    }
    EXPECT_EQ(bloecke, 2);
    EXPECT_TRUE(geladen) << "the start-up's content load is timed";
    EXPECT_EQ(schritte, QStringList({QStringLiteral("zeiten ") + zeiten, "resize 800 600", "toolbar lupe_plus"}));
}

TEST(Kalmor, TheStartViewFillsTheMaximisedWindow)
{
    // The control file's network is fitted before the window system has maximised the
    // window; the maximised size arrives with a later resize, which fits the same request
    // again: the view then is the whole view at the final size, as Gesamtansicht gives it.
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const Lauf l = Starte(dir,
                          QStringLiteral("dump %1erst.txt\n"
                                         "dump %1start.txt\n"
                                         "toolbar schiebe_original\n"
                                         "dump %1gesamt.txt\n"
                                         "menu m_datei_beenden\n")
                              .arg(d),
                          {steuer});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    auto start = Zustand(d + "start.txt"), gesamt = Zustand(d + "gesamt.txt");
    ASSERT_EQ(start["Datei_offen"], "1");
    for (const char* k : {"Ausschnitt_Rmin", "Ausschnitt_Hmin", "Ausschnitt_Rmax", "Ausschnitt_Hmax"})
        EXPECT_NEAR(start[k].toDouble(), gesamt[k].toDouble(), 1e-3) << k;
    EXPECT_NEAR(start["Weltfaktor"].toDouble(), gesamt["Weltfaktor"].toDouble(), 1e-9);
}

TEST(Kalmor, FoldersWithAndWithoutAWindowsFormKeepTheirPaths)
{
    // The control file holds the path as the program's files do: in Windows-1252 where the
    // path has such a form, otherwise with the system's bytes.
    struct Fall {
        QString ordner;
        bool in_1252;
    };
    for (const Fall& f : {Fall{QStringLiteral("Persönlich AG"), true}, Fall{QStringLiteral("測量 データ"), false}}) {
        const Beispielordner beispiel(f.ordner, f.in_1252);
        ASSERT_TRUE(beispiel.dir.isValid());
        const auto& [dir, datei, steuer, d] = beispiel;
        const Lauf l = Starte(dir,
                              QStringLiteral("dump %1a.txt\n"
                                             "select lst_netzteile 1\n"
                                             "click cmd_anzeigen\n"
                                             "dump %1b.txt\n"
                                             "menu m_datei_beenden\n")
                                  .arg(d),
                              {steuer});
        ASSERT_EQ(l.exitcode, 0) << f.ordner.toStdString() << ": " << l.fehlerausgabe.toStdString();
        auto a = Zustand(d + "a.txt"), b = Zustand(d + "b.txt");
        EXPECT_EQ(a["Datei_offen"], "1") << f.ordner.toStdString();
        EXPECT_EQ(a["Graphikdatei_Pfad"], datei);
        EXPECT_TRUE(a["Caption"].startsWith("KALMOR [" + datei + "] (Hauptnetz): ")) << a["Caption"].toStdString();
        EXPECT_EQ(b["Aktuelles_Netzteil"], "2");
        EXPECT_EQ(b["Graphikdatei_Suffix"], "_1") << "the copy lies beside the file, under its own name";
        EXPECT_FALSE(QFile::exists(datei + "_1"));
        EXPECT_FALSE(QFile::exists(datei + "_2"));
        EXPECT_EQ(Inhalt(datei).count("Punktsignatur"), Inhalt(Beispiel).count("Punktsignatur")) << f.ordner.toStdString();
    }
}

TEST(Kalmor, AnUnexpectedPromptEndsTheRunWithAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The open dialog answers with a file that does not exist: the program's message is
    // not answered by the script.
    const Lauf l =
        Starte(dir, Ohne_Startbox + QStringLiteral("openfile /gibt/es/nicht/ka1.dat\nmenu m_datei_beliebig\nquit\n"), {});
    EXPECT_NE(l.exitcode, 0);
    EXPECT_TRUE(l.fehlerausgabe.contains("kann nicht gelesen werden")) << l.fehlerausgabe.toStdString();
}

TEST(Kalmor, AnsweredPromptAndQuitEndNormally)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The start-up box of normal mode closes at once when its check box is cleared and
    // OK pressed; the next start then waits for OK (Bestaetigung=N).
    const Lauf l = Starte(dir,
                          QStringLiteral("expect Fenster frmBrisko,frmLogo\n"
                                         "click chk_bestaetigen\n"
                                         "click cmd_ok\n"
                                         "expect Fenster frmBrisko\n"
                                         "openfile /gibt/es/nicht/ka1.dat\n"
                                         "msgbox OK \"KALMOR - Datei öffnen\" \"kann nicht gelesen werden\"\n"
                                         "menu m_datei_beliebig\n"
                                         "expect Datei_offen 0\n"
                                         "close frmBrisko\n"),
                          {});
    EXPECT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    // Normal mode wrote the settings file in the documents folder at exit.
    EXPECT_TRUE(QDir(dir.path()).exists("Documents/Kelvaro AG") || QDir(dir.path()).exists("Kelvaro AG"));
    const QString ini = QDir(dir.path()).exists("Documents/Kelvaro AG") ? dir.filePath("Documents/Kelvaro AG/KALMOR.INI")
                                                                        : dir.filePath("Kelvaro AG/KALMOR.INI");
    EXPECT_TRUE(Inhalt(ini).contains("Bestaetigung=N")) << Inhalt(ini).constData();
}

TEST(Kalmor, PlotModeLabelDragDialogsAndScaleWindow)
{
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString skript = QStringLiteral(
        "resize 1000 700\n"
        "dump %1vorher.txt\n"
        // Point 1003 (row 3): its label dragged 40 m to the right, then undone.
        "mouse down @lbl_pubez(3)\n"
        "mouse move @lbl_pubez(3) 40 0\n"
        "mouse up @lbl_pubez(3) 40 0\n"
        "dump %1gezogen.txt\n"
        "toolbar rückgängig\n"
        "dump %1zurueck.txt\n"
        // Plot mode on and off, from the menu and the toolbar.
        "menu m_plotten_ein\n"
        "expect Anzeigemodus 1\n"
        "dump %1plot.txt\n"
        "toolbar plot_aus\n"
        "expect Anzeigemodus 0\n"
        "toolbar plot_ein\n"
        "menu m_plotten_aus\n"
        "expect Anzeigemodus 0\n"
        // A modal dialog: the main window takes no input while it is open; closing it
        // redraws and clears the undo.
        "toolbar lupe_plus\n"
        "expect Undo_Art 4\n"
        "menu m_brisko_objekte\n"
        "expect Hauptfenster_bedienbar 0\n"
        "click cmd_ok\n"
        "expect Hauptfenster_bedienbar 1\n"
        "expect Undo_Art 0\n"
        "menu m_optionen_legende\n"
        "click frmLegende.cmd_ok\n"
        "expect Hauptfenster_bedienbar 1\n"
        // The scale window opens and closes from the menu; plot mode closes it too.
        "menu m_ansicht_maßstab\n"
        "dump %1massstab.txt\n"
        "toolbar plot_ein\n"
        "dump %1massstab_plot.txt\n"
        "toolbar plot_aus\n"
        "dump %1massstab_karte.txt\n"
        "menu m_ansicht_maßstab\n"
        "dump %1massstab_zu.txt\n"
        "menu m_datei_beenden\n").arg(d);
    const Lauf l = Starte(dir, skript, {steuer});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();

    auto vorher = Zustand(d + "vorher.txt"), gezogen = Zustand(d + "gezogen.txt"), zurueck = Zustand(d + "zurueck.txt");
    EXPECT_EQ(gezogen["Undo_Art"], "1");
    EXPECT_EQ(gezogen["Pubez_Index"], "3");
    // The label of 1003 stood at the standard place (offset 0, shown at stanplt 60 %): the drag
    // stores 60 % plus 40 m in per cent of the label height, and keeps the height offset.
    const QStringList o = gezogen["Punkt_Offset"].split(',');
    ASSERT_EQ(o.size(), 2);
    EXPECT_GT(o[0].toDouble(), 60.0 + 10.0);
    EXPECT_NEAR(o[1].toDouble(), 0.0, 15.0);
    EXPECT_EQ(zurueck["Undo_Art"], "0");
    EXPECT_EQ(zurueck["Punkt_Offset"], "0.000000,0.000000");

    auto plot = Zustand(d + "plot.txt");
    EXPECT_EQ(plot["Anzeigemodus"], "1");
    EXPECT_EQ(plot["Undo_Art"], "0");

    auto m1 = Zustand(d + "massstab.txt"), m2 = Zustand(d + "massstab_plot.txt"), m3 = Zustand(d + "massstab_karte.txt"),
         m4 = Zustand(d + "massstab_zu.txt");
    EXPECT_TRUE(m1["Fenster"].contains(QStringLiteral("frmMaßstab"))) << m1["Fenster"].toStdString();
    EXPECT_FALSE(m2["Fenster"].contains(QStringLiteral("frmMaßstab"))) << "plot mode unloads it";
    EXPECT_TRUE(m3["Fenster"].contains(QStringLiteral("frmMaßstab"))) << "the map view shows it again";
    EXPECT_FALSE(m4["Fenster"].contains(QStringLiteral("frmMaßstab")));

    // The dragged and undone label leaves the file's label offsets as they were.
    EXPECT_EQ(Inhalt(datei).count("Punktsignatur"), Inhalt(Beispiel).count("Punktsignatur"));
}

TEST(Kalmor, APressLeftInThePlotViewDragsNothingInTheMapView)
{
    // A press on the plot view whose release never reaches the drawing area, then the map
    // view from the menu: the next zoom box there zooms, as in a run without the press, and
    // the plotter origin written at the close is the one of that run.
    const auto lauf = [](bool mit_Druck) {
        const Beispielordner beispiel;
        EXPECT_TRUE(beispiel.dir.isValid());
        const auto& [dir, datei, steuer, d] = beispiel;
        const QString skript = QStringLiteral(
            "resize 1000 700\n"
            "toolbar schiebe_original\n"
            "menu m_plotten_ein\n"
            "%2"
            "menu m_plotten_aus\n"
            "expect Anzeigemodus 0\n"
            "mouse down 4487450 5621400\n"
            "mouse move 4488500 5622000\n"
            "mouse up 4489000 5622500\n"
            "dump %1zoom.txt\n"
            "menu m_datei_beenden\n")
                                   .arg(d, mit_Druck ? QStringLiteral("mouse down 4487000 5621000\n") : QString());
        const Lauf l = Starte(dir, skript, {steuer});
        EXPECT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
        QByteArray plotzeile;
        for (const QByteArray& zeile : Inhalt(datei).split('\n'))
            if (zeile.startsWith("Ma\xDFstabGrundriss"))
                plotzeile = zeile;
        return std::make_pair(Zustand(d + "zoom.txt"), plotzeile);
    };
    const auto [ohne, ohne_zeile] = lauf(false);
    const auto [mit, mit_zeile] = lauf(true);
    ASSERT_EQ(ohne.at("Undo_Art"), "4") << "the reference run zooms";
    EXPECT_EQ(mit.at("Undo_Art"), "4") << "the zoom box zooms, it does not drag the division";
    for (const char* k : {"Ausschnitt_Rmin", "Ausschnitt_Hmin", "Ausschnitt_Rmax", "Ausschnitt_Hmax"})
        EXPECT_EQ(mit.at(k), ohne.at(k)) << k;
    ASSERT_FALSE(ohne_zeile.isEmpty()) << "the close writes the part's plot settings";
    EXPECT_EQ(mit_zeile, ohne_zeile) << "the plotter origin in the file is the old one";
}

TEST(Kalmor, PlotDialogsOpenAndAPrinterFailureIsShownInTheProgram)
{
    // The program's own binding of the plot side: both plot dialogs open from their
    // menus, and a printer that fails on the first page is reported in a message box.
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString drucker = Drucker_in(dir, "Fehler_nach_Seiten=0\n");
    const QString skript = QStringLiteral(
        "resize 1000 700\n"
        "menu m_plotten_ein\n"
        "menu m_plotten_einstellungen\n"
        "dump %1plotten.txt\n"
        "click cmd_abbrechen\n"
        "menu m_optionen_drucker\n"
        "dump %1drucker.txt\n"
        "click frmDrucker.cmd_abbrechen\n"
        "msgbox OK \"Netzteil(e) plotten\" \"Drucker-PC bzw. Netz nicht erreichbar\"\n"
        "menu m_plotten_aktuell\n"
        "dump %1gedruckt.txt\n"
        "menu m_datei_beenden\n").arg(d);
    const Lauf l = Starte(dir, skript, {steuer}, drucker);
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    auto plotten = Zustand(d + "plotten.txt"), gedruckt = Zustand(d + "gedruckt.txt");
    EXPECT_TRUE(plotten["Fenster"].endsWith("frmPlotten")) << plotten["Fenster"].toStdString();
    EXPECT_EQ(plotten["Hauptfenster_bedienbar"], "0") << "frmPlotten is modal";
    EXPECT_TRUE(Zustand(d + "drucker.txt")["Fenster"].contains("frmDrucker"));
    EXPECT_EQ(gedruckt["Anzeigemodus"], "1");
    EXPECT_FALSE(l.fehlerausgabe.contains("Drucker-PC")) << "the failure went to a message box, not to stderr";
    EXPECT_FALSE(QFile::exists(dir.filePath("plot.pdf")));
}

TEST(Kalmor, TheKeyStepTypesIntoAControlAsTheKeyboardDoes)
{
    // Keys typed into the scale box of the plot settings reach its Enter handler, whose
    // refusal is a message; keys for a control no longer shown end the run.
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString skript = QStringLiteral(
        "resize 1000 700\n"
        "menu m_plotten_ein\n"
        "menu m_plotten_einstellungen\n"
        "dump %1vorher.txt\n"
        "msgbox OK \"Maßstabsvorgabe\" \"Grundriss-Maßstabszahl\"\n"
        "key frmPlotten.cbo_grundriss_mass Ctrl+A abc Enter\n"
        "dump %1abc.txt\n"
        "key cbo_grundriss_mass Ctrl+A 2500 Enter\n"
        "dump %1massstab.txt\n"
        "click frmPlotten.cmd_abbrechen\n"
        "key cbo_grundriss_mass 7\n"
        "menu m_datei_beenden\n").arg(d);
    const Lauf l = Starte(dir, skript, {steuer});
    EXPECT_EQ(l.exitcode, 4);
    EXPECT_TRUE(l.fehlerausgabe.contains(QStringLiteral("not shown: cbo_grundriss_mass"))) << l.fehlerausgabe.toStdString();
    const int vorher = Zustand(d + "vorher.txt")["Meldungen"].toInt();
    EXPECT_EQ(Zustand(d + "abc.txt")["Meldungen"].toInt(), vorher + 1);
    EXPECT_EQ(Zustand(d + "massstab.txt")["Meldungen"].toInt(), vorher + 1) << "2500 is taken without a word";

    // A modal window keeps the keys from the windows behind it: the step ends the run.
    const Beispielordner zweites;
    ASSERT_TRUE(zweites.dir.isValid());
    const QString gesperrt = QStringLiteral(
        "resize 1000 700\n"
        "expect frmNetzteile 1\n"
        "menu m_optionen_legende\n"
        "key frmNetzteile.lst_netzteile Down\n"
        "quit\n");
    const Lauf m = Starte(zweites.dir, gesperrt, {zweites.steuer});
    EXPECT_EQ(m.exitcode, 4);
    EXPECT_TRUE(m.fehlerausgabe.contains(QStringLiteral("keys not delivered: key frmNetzteile.lst_netzteile Down")))
        << m.fehlerausgabe.toStdString();
}

TEST(Kalmor, ADialogOfTheMenuGivesTheKeyboardBackToTheMainWindow)
{
    // The keyboard is in frmNetzteile; a menu item of the main window (a click on its menu bar
    // activates it) opens a dialog: once the dialog closes, the keys go to the main window, not
    // to frmNetzteile, where Down and Space would change a part's plot mark.
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const QString skript = QStringLiteral(
        "resize 1000 700\n"
        "expect frmNetzteile 1\n"
        "key frmNetzteile.lst_netzteile Down\n"
        "expect Aktives_Fenster frmNetzteile\n"
        "menu m_optionen_legende\n"
        "click frmLegende.cmd_ok\n"
        // the window system reports the activation with its next events
        "expect Datei_offen 1\n"
        "expect Aktives_Fenster frmBrisko\n"
        "toolbar lupe_plus\n"
        "key frmNetzteile.lst_netzteile Down\n"
        "toolbar rückgängig\n"
        "expect Aktives_Fenster frmBrisko\n"
        "quit\n");
    const Lauf l = Starte(beispiel.dir, skript, {beispiel.steuer});
    EXPECT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
}

TEST(Kalmor, WithoutAnInstalledPrinterTheBuiltInPdfPrinterAsksForItsFile)
{
    // Normal mode on a machine without a printer: the plot commands print on the built-in
    // PDF printer, which asks for the file; Abbrechen prints nothing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath("ka_netz.dat");
    ASSERT_TRUE(QFile::copy(Beispiel, datei));
    const QString pdf = dir.filePath("ausgabe/plan.pdf");
    QDir(dir.path()).mkpath("ausgabe");
    const QString d = dir.path() + '/';
    const QString skript = QStringLiteral(
        "click chk_bestaetigen\n"
        "click frmLogo.cmd_ok\n"
        "openfile %1\n"
        "menu m_datei_beliebig\n"
        "resize 1000 700\n"
        "menu m_plotten_ein\n"
        "toolbar lupe_plus\n"
        "cancelsave\n"
        "menu m_plotten_aktuell\n"
        "expect Undo_Art 4\n"
        "savefile %2\n"
        "menu m_plotten_aktuell\n"
        "expect Undo_Art 0\n"
        // frmPlotten stays loaded behind Abbrechen: its OK shares the name of frmLegende's.
        "menu m_plotten_einstellungen\n"
        "click cmd_abbrechen\n"
        "menu m_optionen_legende\n"
        "expect Hauptfenster_bedienbar 0\n"
        "dump %3legende.txt\n"
        "click frmLegende.cmd_ok\n"
        "expect Hauptfenster_bedienbar 1\n"
        "menu m_datei_beenden\n").arg(datei, pdf, d);
    const Lauf l = Starte(dir, skript, {}, QString());
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(Inhalt(pdf).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.filePath("ausgabe")).entryList(QDir::Files), QStringList{"plan.pdf"})
        << "written through a temporary file that is gone";
    EXPECT_FALSE(QFile::exists(dir.filePath("ka_netz.pdf"))) << "the cancelled job wrote nothing";
    const QString fenster = Zustand(d + "legende.txt")["Fenster"];
    EXPECT_GE(fenster.indexOf("frmPlotten"), 0) << fenster.toStdString();
    EXPECT_LT(fenster.indexOf("frmPlotten"), fenster.indexOf("frmLegende")) << fenster.toStdString();
}

// ------------------------------------------------------- files the program must not change

namespace {

QStringList Dateien_in(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(Kalmor, AFileThatIsNoResultFileIsNeverWrittenByAnyPath)
{
    // The files differ only in their bytes; each is opened from the dialog, left by the
    // next open, opened again from the recent-file list and left by one of the exits.
    // Each open tells why in one message: nothing to draw, or text saved as UTF-16 or UTF-32
    // (what an editor writes when asked for "Unicode"), with or without its byte-order mark.
    struct Datei {
        const char* name;
        QByteArray bytes;
        QString meldung;
    };
    const QString leer = QStringLiteral("msgbox OK \" Fehler \" \"Datei enthält keine darzustellenden Objekte\"\n");
    const QString unicode = QStringLiteral("msgbox OK \"KALMOR - Datei öffnen\" \"ist keine Graphikdatei: Sie ist als "
                                           "Unicode (UTF-16 oder UTF-32) gespeichert\"\n");
    const QString netz = QStringLiteral("VerfahrenLegende Netz\r\nNetzteil A\r\n"
                                        "Punktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"\r\n");
    QByteArray utf16le("\xFF\xFE");
    utf16le.append(reinterpret_cast<const char*>(netz.utf16()), netz.size() * 2);
    QByteArray utf16be;
    for (const QChar c : netz)
        utf16be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    const Datei dateien[] = {
        {"binaer", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\xFF\xFE\n\r\x01P abc def 1 0 1", 29), unicode},
        {"leer", QByteArray(), leer},
        {"Text", QByteArray("Hallo Welt\nzweite Zeile ohne Schl\xFCssel\n"), leer},
        {"UTF16LE_mit_Marke", utf16le, unicode},
        {"UTF16BE_ohne_Marke", utf16be, unicode},
    };
    const QString ausgaenge[] = {QStringLiteral("menu m_datei_beenden"), QStringLiteral("toolbar beenden"),
                                 QStringLiteral("close frmBrisko")};
    for (const Datei& datei : dateien) {
        for (const QString& ausgang : ausgaenge) {
            SCOPED_TRACE(std::string(datei.name) + ", " + ausgang.toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString d = dir.path() + '/';
            QDir(dir.path()).mkpath("daten");
            const QString pfad = d + "daten/ka_" + datei.name + ".dat";
            {
                QFile f(pfad);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(datei.bytes);
            }
            const QString beispiel = d + "daten/ka_netz.dat";
            ASSERT_TRUE(QFile::copy(Beispiel, beispiel));
            const QString skript = Ohne_Startbox + QStringLiteral("dump %1start.txt\n"
                                                                  "openfile %2\n").arg(d, pfad) +
                                   datei.meldung +
                                   QStringLiteral("menu m_datei_beliebig\n"
                                                  "dump %1offen.txt\n"
                                                  "openfile %2\n"
                                                  "menu m_datei_beliebig\n"
                                                  "expect Datei_offen 1\n").arg(d, beispiel) +
                                   datei.meldung +
                                   QStringLiteral("menu m_datei_alt(2)\n"
                                                  "dump %1liste.txt\n").arg(d) +
                                   ausgang + '\n';
            const Lauf l = Starte(dir, skript, {});
            ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();

            auto start = Zustand(d + "start.txt");
            for (const char* zustand : {"offen.txt", "liste.txt"}) {
                auto z = Zustand(d + zustand);
                SCOPED_TRACE(zustand);
                EXPECT_EQ(z["Datei_offen"], "0");
                EXPECT_EQ(z["Graphikdatei_Pfad"], "");
                EXPECT_EQ(z["Caption"], start["Caption"]) << "the caption of a start without a file";
                EXPECT_EQ(z["Undo_Art"], "0");
                EXPECT_EQ(z["Anzahl_Netzteile"], "0");
                EXPECT_EQ(z["frmNetzteile"], "0");
                EXPECT_EQ(z["Fenster"], "frmBrisko");
            }
            EXPECT_EQ(Zustand(d + "liste.txt")["Meldungen"], "2");
            // Byte for byte as it was, and nothing beside it: no copy, backup or temporary file.
            EXPECT_EQ(Inhalt(pfad), datei.bytes);
            EXPECT_EQ(Dateien_in(d + "daten"),
                      QStringList({QStringLiteral("ka_") + datei.name + ".dat", QStringLiteral("ka_netz.dat")}));
        }
    }
}

TEST(Kalmor, AFileWhoseObservationsAreAllOfAnotherKindStaysOpenForThatKind)
{
    // No network part and no point, only observations of a kind the switches do not show:
    // the open says there is nothing to draw, the file stays open, and the user shows the
    // kind through Objekte; then the lines are drawn. A file without any record still closes
    // unwritten (the test above).
    struct Fall {
        const char* name;
        QByteArray bytes;
        const char* art;  // the option of that kind in frmObjekte
        int linien;
    };
    const Fall faelle[] = {
        {"Zenitwinkel",
         "ZENITWINKEL 4487259.532 5621056.025 4487003.062 5621043.821 0.41 2.69 1.61\r\n"
         "ZENITWINKEL 4486966.662 5621283.998 4487003.062 5621043.821 0.74 1.20 1.69\r\n",
         "opt_beob(2)", 2},
        {"Raumvektor",
         "GPS-RAUMVEKTOR 4487003.062 5621043.821 4489050.379 5621042.059 1.32 1.33 1.16 1.99 2.36 0.79 0.96 0.20 "
         "1.08\r\n",
         "opt_beob(3)", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString d = dir.path() + '/';
        const QString pfad = d + "ka_" + f.name + ".dat";
        {
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(f.bytes);
        }
        const QString skript =
            Ohne_Startbox +
            QStringLiteral("openfile %2\n"
                           "msgbox OK \" Fehler \" \"Datei enthält keine darzustellenden Objekte\"\n"
                           "menu m_datei_beliebig\n"
                           "dump %1offen.txt\n"
                           "menu m_brisko_objekte\n"
                           "click %3\n"
                           "click frmObjekte.cmd_ok\n"
                           "dump %1gezeigt.txt\n"
                           "snapshot %1gezeigt.png\n"
                           "menu m_datei_beenden\n")
                .arg(d, pfad, QString::fromLatin1(f.art));
        const Lauf l = Starte(dir, skript, {});
        ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
        auto offen = Zustand(d + "offen.txt");
        EXPECT_EQ(offen["Datei_offen"], "1");
        EXPECT_EQ(offen["Graphikdatei_Pfad"], pfad);
        EXPECT_EQ(offen["Anzahl_Linien"], "0");
        EXPECT_EQ(offen["Meldungen"], "1");
        auto gezeigt = Zustand(d + "gezeigt.txt");
        EXPECT_EQ(gezeigt["Datei_offen"], "1");
        EXPECT_EQ(gezeigt["Anzahl_Linien"], QString::number(f.linien));
        EXPECT_EQ(gezeigt["Meldungen"], "1") << "nothing to draw is said no more";
        // The lines are on the drawing area: pixels darker than its background.
        QImage bild(d + "gezeigt.png");
        ASSERT_FALSE(bild.isNull());
        int dunkel = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                dunkel += qGray(bild.pixel(x, y)) < 128;
        EXPECT_GT(dunkel, 20);
        // The observations are in the file as they were; the choice of the kind went with it.
        const QByteArray geschrieben = Inhalt(pfad);
        EXPECT_TRUE(geschrieben.contains(f.bytes)) << geschrieben.toStdString();

        // Only looked at, the file asks nothing at the end; the close may add its own lines
        // (title line 1, display data), the observations stay as they were.
        {
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(f.bytes);
        }
        const Lauf nur_gesehen =
            Starte(dir,
                   Ohne_Startbox + QStringLiteral("openfile %1\n"
                                                  "msgbox OK \" Fehler \" \"Datei enthält keine darzustellenden "
                                                  "Objekte\"\n"
                                                  "menu m_datei_beliebig\n"
                                                  "expect Datei_offen 1\n"
                                                  "menu m_datei_beenden\n")
                                       .arg(pfad),
                   {});
        ASSERT_EQ(nur_gesehen.exitcode, 0) << nur_gesehen.fehlerausgabe.toStdString();
        EXPECT_TRUE(Inhalt(pfad).contains(f.bytes)) << Inhalt(pfad).toStdString();
    }
}

TEST(Kalmor, DamagedRecordsAreToldKeptAndNotDrawn)
{
    // The sample with records whose coordinates cannot be read: a point and an observation
    // in the part shown first (lines 5, 6) and in the second part (lines 2650, 2651), and
    // an orientation direction written "O ...", which is no Objekte line.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + '/';
    QList<QByteArray> zeilen = Inhalt(Beispiel).split('\n');
    const QByteArray teil1[] = {"Punktsignatur abc def 1 0 1 \"kaputt\"\r",
                                "DISTANZ 4487003.062 5621043.821 xyz 5621056.025\r",
                                "O 4487003.062 5621043.821 4487259.532 5621056.025 \"Funkmast\"\r"};
    const QByteArray teil2[] = {"P - - 1 0 1\r", "RICHTUNG abc 1 2 3\r"};
    for (int i = 1; i >= 0; --i)
        zeilen.insert(2646, teil2[i]);  // after "Titel2" of Sperrmauer (line 2646, before the insertions)
    for (int i = 2; i >= 0; --i)
        zeilen.insert(4, teil1[i]);  // after "Titel2 Hauptnetz"
    const QByteArray beschaedigt = zeilen.join('\n');
    ASSERT_TRUE(zeilen[2647].startsWith("Netzteil Sperrmauer")) << zeilen[2647].constData();
    const QString datei = d + "ka_netz.dat";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(beschaedigt);
    }
    const QString skript = Ohne_Startbox + QStringLiteral(
        "resize 1000 700\n"
        "openfile %2\n"
        "msgbox OK \"Graphikdatei\" \"Zeilen 5, 6 können nicht gelesen werden und bleiben unverändert.\"\n"
        "menu m_datei_beliebig\n"
        "dump %1a.txt\n"
        "select lst_netzteile 1\n"
        "msgbox OK \"Graphikdatei\" \"Zeilen 2650, 2651 können nicht gelesen werden\"\n"
        "click cmd_anzeigen\n"
        "dump %1b.txt\n"
        "select lst_netzteile 0\n"
        "msgbox OK \"Graphikdatei\" \"Zeilen 5, 6 können nicht gelesen werden\"\n"
        "click cmd_anzeigen\n"
        "dump %1c.txt\n"
        "menu m_datei_beenden\n").arg(d, datei);
    const Lauf l = Starte(dir, skript, {});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();

    auto a = Zustand(d + "a.txt"), b = Zustand(d + "b.txt"), c = Zustand(d + "c.txt");
    EXPECT_EQ(a["Meldungen"], "1");
    EXPECT_EQ(b["Meldungen"], "2");
    EXPECT_EQ(c["Meldungen"], "3");
    // The points of part 1 are the sample's: the damaged one is none of them.
    const QList<QByteArray> probe = Inhalt(Beispiel).split('\n');
    int punkte = 0;
    for (int i = 3; i < 2644; ++i)
        punkte += probe[i].startsWith("Punktsignatur") ? 1 : 0;
    EXPECT_EQ(a["Anzahl_Punkte"].toInt(), punkte);
    // Nothing at 0,0: the view spans the network, a few kilometres.
    for (auto* z : {&a, &b, &c}) {
        EXPECT_GT((*z)["Ausschnitt_Rmin"].toDouble(), 4.4e6);
        EXPECT_LT((*z)["Ausschnitt_Rmax"].toDouble() - (*z)["Ausschnitt_Rmin"].toDouble(), 2e4);
    }
    // Every inserted line is still there, byte for byte, after part switches and the exit.
    const QByteArray geschrieben = Inhalt(datei);
    for (const QByteArray& z : teil1)
        EXPECT_TRUE(geschrieben.contains(z + '\n')) << z.constData();
    for (const QByteArray& z : teil2)
        EXPECT_TRUE(geschrieben.contains(z + '\n')) << z.constData();
}

// ------------------------------------------------------------------ windows and dialogs

TEST(Kalmor, EveryModalDialogAfterThePlotSettingsLeavesTheMainWindowUsable)
{
    // frmPlotten stays loaded and hidden behind Abbrechen and OK. The modal dialog opened
    // next returns, when it closes, to a window that is shown: returning to the hidden
    // frmPlotten ran its Activate, which disables the main window for good. Each row is one
    // run, with the sample opened by a control file or from the open dialog in normal mode,
    // and its network-part window open or closed by its menu item (OK of frmPlotten loads a
    // closed one again, hidden, to select its row).
    struct Dialog {
        const char* menue;
        const char* fenster;
    };
    const Dialog zweite[] = {{"m_optionen_legende", "frmLegende"},
                             {"m_optionen_drucker", "frmDrucker"},
                             {"m_brisko_objekte", "frmObjekte"},
                             {"m_optionen_darstellungen", "frmDarstellungen"}};
    for (const bool steuerdatei : {true, false})
        for (const Dialog& zweiter : zweite)
            for (const char* schliessen : {"cmd_abbrechen", "cmd_ok"})
                for (const bool netzteile_offen : {true, false}) {
                    SCOPED_TRACE(std::string(zweiter.fenster) + " after frmPlotten." + schliessen +
                                 (netzteile_offen ? ", frmNetzteile open" : ", frmNetzteile closed") +
                                 (steuerdatei ? ", control file" : ", normal mode"));
                    const Beispielordner beispiel;
                    ASSERT_TRUE(beispiel.dir.isValid());
                    const auto& [dir, datei, steuer, d] = beispiel;
                    const QString drucker = Drucker_in(dir);
                    const QString oeffnen =
                        steuerdatei ? QString()
                                    : Ohne_Startbox + QStringLiteral("openfile %1\nmenu m_datei_beliebig\n").arg(datei);
                    const QString skript =
                        oeffnen + QString(netzteile_offen ? "" : "menu m_ansicht_netzteile\n") +
                        QStringLiteral("expect frmNetzteile %1\n"
                                       "menu m_plotten_ein\n"
                                       "menu m_plotten_einstellungen\n"
                                       "click frmPlotten.%2\n"
                                       "menu %3\n"
                                       "click %4.cmd_ok\n"
                                       "dump %5zustand.txt\n"
                                       "quit\n")
                            .arg(netzteile_offen ? 1 : 0)
                            .arg(QString::fromLatin1(schliessen), QString::fromLatin1(zweiter.menue),
                                 QString::fromLatin1(zweiter.fenster), d);
                    const Lauf l = Starte(dir, skript, steuerdatei ? QStringList{steuer} : QStringList{}, drucker);
                    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
                    auto z = Zustand(d + "zustand.txt");
                    EXPECT_EQ(z["Hauptfenster_bedienbar"], "1");
                    EXPECT_EQ(z["Anzeigemodus"], "1") << "the plot view stays";
                }
}

TEST(Kalmor, TheOpenDialogStartsWhereTheUserWorksNotInTheWorkingFolder)
{
    // Normal mode in a home folder with a documents folder; the settings file lists the
    // recent files. The open dialog starts in the folder of the newest recent file whose
    // folder exists (the file itself may be gone), else in the documents folder; once a
    // file has been opened in this run, in that file's folder.
    struct Fall {
        const char* name;
        QStringList letzte;   // recent files 1..4, below the home folder
        QString schritte;     // steps before the dialog that is checked (%1: the home folder)
        const char* ordner;   // where that dialog starts, below the home folder (also the working folder)
    };
    const Fall faelle[] = {
        {"newest recent folder that exists", {"fehlt/ka1.dat", "b/ka_weg.dat", "c/ka_netz.dat"}, {}, "b"},
        {"no recent folder exists", {"fehlt/ka1.dat", "", "fehlt/auch/ka2.dat"}, {}, "Documents"},
        {"the folder used last in the run",
         {"b/ka_netz.dat"},
         QStringLiteral("cancelfile\n"
                        "menu m_datei_beliebig\n"
                        "expect Dateidialog_Ordner %1b\n"
                        "openfile %1c/ka_netz.dat\n"
                        "menu m_datei_beliebig\n"),
         "c"},
        {"the folder used last, also for a file that could not be opened",
         {"b/ka_netz.dat"},
         QStringLiteral("openfile %1c/ka_fehlt.dat\n"
                        "msgbox OK \"KALMOR - Datei öffnen\" \"kann nicht gelesen werden\"\n"
                        "menu m_datei_beliebig\n"
                        "expect Datei_offen 0\n"),
         "c"},
        {"the folder used last, for a bare file name from the working folder",
         {"b/ka_netz.dat"},
         QStringLiteral("openfile ka_fehlt.dat\n"
                        "msgbox OK \"KALMOR - Datei öffnen\" \"kann nicht gelesen werden\"\n"
                        "menu m_datei_beliebig\n"
                        "expect Datei_offen 0\n"),
         "."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString d = dir.path() + '/';
        for (const char* ordner : {"Documents/Kelvaro AG", "b", "c"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(ordner)));
        ASSERT_TRUE(QFile::copy(Beispiel, d + "b/ka_netz.dat"));
        ASSERT_TRUE(QFile::copy(Beispiel, d + "c/ka_netz.dat"));
        {
            QFile ini(d + "Documents/Kelvaro AG/KALMOR.INI");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            QByteArray inhalt = "[GRAPHIKDATEIEN]\r\n";
            for (int k = 0; k < fall.letzte.size(); ++k)
                inhalt += QStringLiteral("Graphikdatei_%1=%2\r\n")
                              .arg(k + 1)
                              .arg(fall.letzte[k].isEmpty() ? QString() : d + fall.letzte[k])
                              .toUtf8();
            ini.write(inhalt);
        }
        const QString skript = Ohne_Startbox + (fall.schritte.isEmpty() ? QString() : fall.schritte.arg(d)) +
                               QStringLiteral("cancelfile\n"
                                              "menu m_datei_beliebig\n"
                                              "dump %1zustand.txt\n"
                                              "quit\n")
                                   .arg(d);
        const Lauf l = Starte(dir, skript, {});
        ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
        EXPECT_EQ(Zustand(d + "zustand.txt")["Dateidialog_Ordner"].toStdString(),
                  QDir::cleanPath(d + fall.ordner).toStdString());
    }
}

TEST(Kalmor, TimesGiveThePaintAStepCausesALineOfItsOwnAfterTheStep)
{
    // A step that draws (the open, the plot view, a zoom) is followed by the drawing area's
    // paint, which the step's line does not hold: a line "Malen" of its own follows it. The
    // step's line keeps its form, so that figures of earlier builds compare.
    const Beispielordner beispiel;
    ASSERT_TRUE(beispiel.dir.isValid());
    const auto& [dir, datei, steuer, d] = beispiel;
    const QString zeiten = dir.filePath("zeiten.txt");
    struct Schritt {
        QString zeile;
        bool malt;
    };
    const Schritt schritte[] = {{QStringLiteral("zeiten ") + zeiten, false},
                                {QStringLiteral("openfile ") + datei, false},
                                {QStringLiteral("menu m_datei_beliebig"), true},
                                {QStringLiteral("dump ") + d + "offen.txt", false},
                                {QStringLiteral("menu m_plotten_ein"), true},
                                {QStringLiteral("expect Anzeigemodus 1"), false},
                                {QStringLiteral("toolbar lupe_plus"), true},
                                {QStringLiteral("expect Undo_Art 4"), false}};
    QString skript = Ohne_Startbox + QStringLiteral("resize 800 600\n");
    for (const Schritt& s : schritte)
        skript += s.zeile + '\n';
    skript += QStringLiteral("zeiten %1\nquit\n").arg(zeiten);
    const Lauf l = Starte(dir, skript, {});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    EXPECT_EQ(Zustand(d + "offen.txt")["Datei_offen"], "1");

    QFile f(zeiten);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The second block: each step's line, as before, and after a step that drew, its paint.
    auto anfang = std::find_if(zeilen.begin(), zeilen.end(), [](const QString& z) {
        return z.startsWith(QLatin1String("Spitzenspeicher_MB="));
    });
    ASSERT_NE(anfang, zeilen.end()) << "the start-up's block";
    ++anfang;
    QStringList erwartet, gelesen;
    for (const Schritt& s : schritte) {
        erwartet << "Schritt " + s.zeile;
        if (s.malt)
            erwartet << "Malen " + s.zeile;
    }
    const QRegularExpression form(QStringLiteral("^(Schritt|Malen)=(\\d+\\.\\d{6}) (\\d+\\.\\d{6}) (.+)$"));
    for (auto z = anfang; z != zeilen.end() && !z->startsWith(QLatin1String("Spitzenspeicher_MB=")); ++z) {
        if (!z->startsWith(QLatin1String("Schritt=")) && !z->startsWith(QLatin1String("Malen=")))
            continue;   // the core's procedures
        const QRegularExpressionMatch m = form.match(*z);
        ASSERT_TRUE(m.hasMatch()) << z->toStdString();
        // Wall-clock and processor seconds, not negative, within the run's minutes.
        for (int i : {2, 3}) {
            EXPECT_GE(m.captured(i).toDouble(), 0.0) << z->toStdString();
            EXPECT_LT(m.captured(i).toDouble(), 120.0) << z->toStdString();
        }
        gelesen << m.captured(1) + ' ' + m.captured(4);
    }
    EXPECT_EQ(gelesen.join('\n').toStdString(), erwartet.join('\n').toStdString());
}

TEST(Kalmor, AStepActsOnLiveControlsOnlyAndFailsWhereNoneIsLeft)
{
    // An unloaded part window lives on until the event loop deletes it. Right after the open
    // file is opened again (which unloads the part window and shows a new one) a step acts on the
    // new window; right after the menu closed the window, a step for one of its controls finds
    // none and ends the run, where it would have acted on the window going away and passed.
    struct Fall {
        const char* was;
        bool wieder_oeffnen;
        QString schritte;
        int exitcode;
        QString meldung;
    };
    const Fall faelle[] = {
        {"the file opened again", true,
         QStringLiteral("select lst_netzteile 1\nclick frmNetzteile.cmd_anzeigen\nexpect Aktuelles_Netzteil 2\n"), 0,
         QString()},
        {"the window closed, a row chosen", false, QStringLiteral("menu m_ansicht_netzteile\nselect lst_netzteile 1\n"),
         2, QStringLiteral("no list lst_netzteile")},
        {"the window closed, a button clicked", false, QStringLiteral("menu m_ansicht_netzteile\nclick cmd_anzeigen\n"),
         2, QStringLiteral("no clickable control cmd_anzeigen")},
        // A click below the sample's rows chooses none.
        {"a row the list does not have", false, QStringLiteral("select lst_netzteile 99\n"), 2,
         QStringLiteral("no row 99 in list lst_netzteile")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Beispielordner beispiel;
        ASSERT_TRUE(beispiel.dir.isValid());
        const QString oeffnen = QStringLiteral("openfile %1\nmenu m_datei_beliebig\n").arg(beispiel.datei);
        const QString skript = Ohne_Startbox + oeffnen + QStringLiteral("expect frmNetzteile 1\n") +
                               (f.wieder_oeffnen ? oeffnen : QString()) + f.schritte +
                               QStringLiteral("dump %1danach.txt\nquit\n").arg(beispiel.d);
        const Lauf l = Starte(beispiel.dir, skript, {});
        EXPECT_EQ(l.exitcode, f.exitcode) << l.fehlerausgabe.toStdString();
        EXPECT_TRUE(l.fehlerausgabe.contains(f.meldung)) << l.fehlerausgabe.toStdString();
        EXPECT_EQ(QFile::exists(beispiel.d + "danach.txt"), f.exitcode == 0) << "no step after a failed one";
    }
}

TEST(Kalmor, NoStepEndsTheProgramFromBehindTheStartUpBox)
{
    // The start-up box of normal mode is modal: until it closes, the user reaches neither the
    // menu, the toolbar nor the close box of the main window. Such a step ends the run and says
    // why, where the program once ended through it during its start-up, with exit code 1 and no
    // word; the program's exit never runs (it would write the settings file). Once the box is
    // closed the same step ends the program as the user's does.
    const QString Startbox_offen = QStringLiteral("expect Fenster frmBrisko,frmLogo\n");
    for (const QString& schritt : {QStringLiteral("menu m_datei_beenden"), QStringLiteral("toolbar beenden"),
                                   QStringLiteral("close frmBrisko")}) {
        for (const bool box_zu : {false, true}) {
            SCOPED_TRACE(schritt.toStdString() + (box_zu ? ", the box closed" : ", the box open"));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const Lauf l = Starte(dir, (box_zu ? Ohne_Startbox : Startbox_offen) + schritt + '\n', {});
            const QString ini = QDir(dir.path()).exists("Documents/Kelvaro AG")
                                    ? dir.filePath("Documents/Kelvaro AG/KALMOR.INI")
                                    : dir.filePath("Kelvaro AG/KALMOR.INI");
            if (box_zu) {
                EXPECT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
                EXPECT_TRUE(Inhalt(ini).contains("Bestaetigung=N")) << "the program's exit ran";
                continue;
            }
            EXPECT_EQ(l.exitcode, 4);
            EXPECT_TRUE(l.fehlerausgabe.contains(
                QStringLiteral("kalmor automation: refused: %1: the modal window frmLogo is open").arg(schritt)))
                << l.fehlerausgabe.toStdString();
            EXPECT_FALSE(QFile::exists(ini)) << "the program's exit did not run";
        }
    }
}

// A user who may read a folder but not write it (a read-only share, an archive, a
// colleague's folder) and the sample in it, as another program wrote it: "nobody" runs
// the program in a home folder of its own (the run's folder), where the tests run as root.
// The program folder is copied there: the build folder may lie where that user cannot go.
struct Lesbarer_Ordner {
    Lesbarer_Ordner()
    {
        const passwd* pw = ::getpwnam("nobody");
        if (::geteuid() != 0 || !dir.isValid() || !pw)
            return;
        d = dir.path() + '/';
        for (const char* ordner : {"nur_lesen", "Documents/Kelvaro AG", "b"})
            QDir(dir.path()).mkpath(QString::fromLatin1(ordner));
        datei = d + "nur_lesen/ka_netz.dat";
        andere = d + "b/ka_netz.dat";
        if (!QFile::copy(Beispiel, datei) || !QFile::copy(Beispiel, andere))
            return;
        ::chmod(datei.toLocal8Bit().constData(), 0644);
        ::chmod((d + "nur_lesen").toLocal8Bit().constData(), 0755);
        QDir(dir.path()).mkpath(QStringLiteral("programm"));
        for (const char* name : {"kalmor", "libdorvalix.so", "K_NEUES.TXT", "verwgrenz.dat"}) {
            const QString von = QStringLiteral(KALMOR_BINARY_DIR "/bin/") + QString::fromLatin1(name);
            if (!QFile::copy(von, d + "programm/" + QString::fromLatin1(name)))
                return;
        }
        for (const QString& p : {dir.path(), d + "Documents", d + "Documents/Kelvaro AG", d + "b", andere})
            if (::chown(p.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
                return;
        vorspann = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(pw->pw_uid),
                    QStringLiteral("--regid=%1").arg(pw->pw_gid), QStringLiteral("--clear-groups"), QStringLiteral("--"),
                    d + "programm/kalmor"};
        bereit = true;
    }
    QTemporaryDir dir;
    QString d, datei, andere;
    QStringList vorspann;
    bool bereit = false;
};

Lauf Starte_ohne_Schreibrecht(const Lesbarer_Ordner& o, const QString& skript, const QStringList& argumente = {})
{
    return Starte(o.dir, skript, argumente, QStringLiteral("keine"), o.vorspann);
}

TEST(Kalmor, LookingAtAFileInAFolderTheUserCannotWriteNeverTraps)
{
    // Open the sample in the read-only folder, look at it, open another file. Looking
    // loses nothing, so nothing is asked; a dragged label can be written nowhere, so the
    // open of another file asks once, with Nein as its default: Nein keeps the file open
    // with the change, Ja opens the other file. The part switch asks the same way.
    const QString ziehen =
        QStringLiteral("mouse down @lbl_pubez(3)\nmouse move @lbl_pubez(3) 40 0\nmouse up @lbl_pubez(3) 40 0\n");
    const QString frage_oeffnen = QStringLiteral("\"Graphikdatei\" \"Soll die Datei trotzdem geschlossen\"\n");
    const QString frage_wechsel = QStringLiteral("\"Graphikdatei\" \"Soll das Netzteil trotzdem gewechselt\"\n");
    struct Fall {
        const char* name;
        QString schritte;  // %1: the sample, %2: the other file; a box not answered here fails the run
    };
    const Fall faelle[] = {
        {"looked at, every part and the plot view, then another file",
         QStringLiteral("select lst_netzteile 1\nclick cmd_anzeigen\nexpect Aktuelles_Netzteil 2\n"
                        "select lst_netzteile 2\nclick cmd_anzeigen\nexpect Aktuelles_Netzteil 3\n"
                        "menu m_plotten_ein\nmenu m_plotten_aus\n"
                        "openfile %2\nmenu m_datei_beliebig\n")},
        {"a label dragged, then another file: Nein keeps it, Ja opens the other file",
         ziehen + "msgbox Nein " + frage_oeffnen +
             "openfile %2\nmenu m_datei_beliebig\nexpect Graphikdatei_Pfad %1\nexpect Datei_offen 1\n"
             "expect Undo_Art 1\nmsgbox Ja " + frage_oeffnen + "openfile %2\nmenu m_datei_beliebig\n"},
        {"a label dragged, then the part switch: Nein stays, Ja switches",
         ziehen + "msgbox Nein " + frage_wechsel +
             "select lst_netzteile 1\nclick cmd_anzeigen\nexpect Aktuelles_Netzteil 1\nexpect Undo_Art 1\n"
             "msgbox Ja " + frage_wechsel + "select lst_netzteile 1\nclick cmd_anzeigen\n"
             "expect Aktuelles_Netzteil 2\nopenfile %2\nmenu m_datei_beliebig\n"},
    };
    for (const Fall& fall : faelle) {
        const QString& schritte = fall.schritte;
        SCOPED_TRACE(fall.name);
        const Lesbarer_Ordner o;
        if (!o.bereit)
            GTEST_SKIP() << "needs root and a user \"nobody\" to run the program as";
        const QByteArray vorher = Inhalt(o.datei);
        const QString skript = Ohne_Startbox +
                               QStringLiteral("openfile %1\nmenu m_datei_beliebig\nexpect Graphikdatei_Pfad %1\n")
                                   .arg(o.datei) +
                               QString(schritte).replace(QStringLiteral("%1"), o.datei).replace(QStringLiteral("%2"), o.andere) +
                               QStringLiteral("dump %1zustand.txt\nquit\n").arg(o.d);
        const Lauf l = Starte_ohne_Schreibrecht(o, skript);
        ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
        auto z = Zustand(o.d + "zustand.txt");
        EXPECT_EQ(z["Graphikdatei_Pfad"].toStdString(), o.andere.toStdString());
        EXPECT_EQ(z["Datei_offen"], "1");
        // The file looked at is as it was, and nothing was left beside it.
        EXPECT_EQ(Inhalt(o.datei), vorher);
        EXPECT_EQ(Dateien_in(o.d + "nur_lesen"), QStringList{"ka_netz.dat"});
    }
}

TEST(Kalmor, TheControlFileEndThatCannotWriteAsksAndNeinKeepsTheProgramRunning)
{
    const Lesbarer_Ordner o;
    if (!o.bereit)
        GTEST_SKIP() << "needs root and a user \"nobody\" to run the program as";
    const QString steuer = o.d + "steuer.ini";
    {
        QFile f(steuer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[KALMOR]\r\nGraphikdatei=" + o.datei.toUtf8() + "\r\n");
    }
    ASSERT_EQ(::chown(steuer.toLocal8Bit().constData(), ::getpwnam("nobody")->pw_uid, ::getpwnam("nobody")->pw_gid), 0);
    const QByteArray vorher = Inhalt(o.datei);
    const QString frage = QStringLiteral("\"Beenden\" \"Soll das Programm trotzdem beendet werden?\"\n");
    const QString skript = QStringLiteral("mouse down @lbl_pubez(3)\nmouse move @lbl_pubez(3) 40 0\nmouse up @lbl_pubez(3) 40 0\n"
                                          "msgbox Nein ") + frage +
                           QStringLiteral("menu m_datei_beenden\nexpect Programm_aktiv 1\nexpect Datei_offen 1\n"
                                          "expect Undo_Art 1\nmsgbox Ja ") + frage +
                           QStringLiteral("menu m_datei_beenden\n");
    const Lauf l = Starte_ohne_Schreibrecht(o, skript, {steuer});
    ASSERT_EQ(l.exitcode, 0) << l.fehlerausgabe.toStdString();
    EXPECT_EQ(Inhalt(o.datei), vorher);
    EXPECT_EQ(Dateien_in(o.d + "nur_lesen"), QStringList{"ka_netz.dat"});
}
