// The keeper's box as the user sees it: 300 files beside the opened file hold what it holds
// and go at the first part switch. The box names the folder once, the first few files and the
// count; it fits a screen 1000 pixels high with its OK button, folded and unfolded, and its
// details name every file with its whole path.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kalmor/fakes/fake_coord_lib.h"
#include "kalmor/fakes/fake_platform_folders.h"
#include "kalmor/fakes/fake_printer_service.h"
#include "kalmor/fakes/fake_profile_store.h"
#include "kalmor/fakes/fake_text_measurer.h"
#include "kalmor/oeffnung.h"
#include "kalmor/mainwindow/programm.h"
#include "kalmor/teilinhalt_laden.h"
#include "kalmor/erster_durchgang.h"
#include "kalmor/schreiben.h"
#include "qtrueckfragen.h"

namespace {

using namespace kalmor;
namespace fs = std::filesystem;

// A box as it stood on the screen.
struct Box {
    QRect bildschirm;  // the free area of its screen
    QRect rahmen;      // the box with its frame
    QRect ok;          // its OK button
    QRect rahmen_mit_details;
    QRect ok_mit_details;
    QString text;
    QString details;
};

QRect Auf_dem_Bildschirm(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Measures every box that opens while it lives, unfolds its details and measures it again, then
// answers it with OK, as the user reads and closes it.
class Boxenleser {
public:
    Boxenleser()
    {
        uhr_.setInterval(20);
        QObject::connect(&uhr_, &QTimer::timeout, [this] { Lies(); });
        uhr_.start();
    }
    std::vector<Box> boxen;

private:
    void Lies()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Box b;
        QPushButton* ok = nullptr;
        QPushButton* details = nullptr;
        for (QAbstractButton* k : box->buttons()) {
            if (box->buttonRole(k) == QMessageBox::AcceptRole)
                ok = qobject_cast<QPushButton*>(k);
            if (box->buttonRole(k) == QMessageBox::ActionRole)
                details = qobject_cast<QPushButton*>(k);
        }
        b.bildschirm = box->screen()->availableGeometry();
        b.rahmen = box->frameGeometry();
        b.text = box->text();
        b.details = box->detailedText();
        if (ok)
            b.ok = Auf_dem_Bildschirm(ok);
        if (details) {
            details->click();
            QApplication::processEvents();
            b.rahmen_mit_details = box->frameGeometry();
            if (ok)
                b.ok_mit_details = Auf_dem_Bildschirm(ok);
        }
        boxen.push_back(b);
        if (ok)
            ok->click();
        else
            box->reject();
    }
    QTimer uhr_;
};

const std::string kDatei = "VerfahrenLegende erste\r\nMa\xDF" "stabVektoren 2 2 2 2 2 2\r\nNetzteil A\r\n"
                           "Ma\xDF" "stabGrundriss 2500\r\nPunktsignatur 4512000.000 5712000.000 1 0 1 \"P1\"\r\n";

TEST(Aufbewahrungsmeldung, DreihundertResteInEinerBoxDieAufDenBildschirmPasst)
{
    const fs::path ordner = fs::path(::testing::TempDir()) /
                            ("aufbewahrungsmeldung_" + std::to_string(::getpid())) / "Messung 2024";
    fs::remove_all(ordner.parent_path());
    fs::create_directories(ordner);
    const fs::path datei = ordner / "w.dat";
    const auto schreibe = [](const fs::path& p, const std::string& bytes) {
        std::ofstream aus(p, std::ios::binary | std::ios::trunc);
        aus << bytes;
    };
    schreibe(datei, kDatei);
    // 300 leftovers of earlier runs that hold what the file holds, half an hour old.
    std::vector<std::string> reste;
    const auto alt = fs::file_time_type::clock::now() - std::chrono::minutes(30);
    for (int i = 0; i < 300; ++i) {
        reste.push_back(Sitzungsname(datei.string()));
        schreibe(reste.back(), kDatei);
        fs::last_write_time(reste.back(), alt);
    }

    forms::Formregister reg;
    platform::QtRueckfragen rueckfragen(nullptr, true);
    hauptfenster::Fensterhaken haken(reg, rueckfragen);
    fakes::FakePrinterService drucker;
    fakes::FakeTextMeasurer textmass;
    fakes::FakeCoordLib koordinaten;
    fakes::FakeProfileStore profile;
    fakes::FakePlatformFolders ordnerdienst;
    Core core(Dienste{haken, drucker, textmass, koordinaten, profile, ordnerdienst});
    Initialisiere_Core(core);
    core.programm.Graphikdatei_Pfad = datei.string();
    Lies_und_oeffne_Graphikdatei(core);
    Ermittle_Maxima(core);
    Lade_Netzteil_zur_Anzeige(core);
    core.programm.Datei_offen = Ist_Ergebnisdatei(core) ? 1 : 0;
    ASSERT_EQ(core.programm.Datei_offen, 1);

    Boxenleser leser;
    ASSERT_TRUE(Schreibe_Netzteildaten(core));
    for (const std::string& r : reste)
        EXPECT_FALSE(fs::exists(r)) << r;
    ASSERT_EQ(leser.boxen.size(), 1u);
    const Box& b = leser.boxen.front();

    // On the screen with its button, folded and unfolded.
    ASSERT_FALSE(b.bildschirm.isEmpty());
    EXPECT_LE(b.bildschirm.height(), 1000);
    EXPECT_TRUE(b.bildschirm.contains(b.rahmen)) << b.rahmen.height() << " of " << b.bildschirm.height();
    EXPECT_TRUE(b.bildschirm.contains(b.ok));
    EXPECT_TRUE(b.bildschirm.contains(b.rahmen_mit_details)) << b.rahmen_mit_details.height();
    EXPECT_TRUE(b.bildschirm.contains(b.ok_mit_details));
    EXPECT_GT(b.rahmen_mit_details.height(), b.rahmen.height()) << "the details unfolded";

    // The folder once, the first few by their names there, and the count.
    const QString ordnertext = QString::fromStdString(ordner.string());
    EXPECT_TRUE(b.text.startsWith(QStringLiteral("Im Ordner ") + ordnertext + QStringLiteral(":\n")))
        << b.text.toStdString();
    EXPECT_EQ(b.text.count(ordnertext), 1) << b.text.toStdString();
    EXPECT_TRUE(b.text.contains(QStringLiteral("Entfernt wurden 300 Dateien"))) << b.text.toStdString();
    EXPECT_TRUE(b.text.contains(QStringLiteral("(dieselben Daten stehen in w.dat)"))) << b.text.toStdString();
    int genannt = 0;
    for (const std::string& r : reste)
        genannt += b.text.contains(QString::fromStdString(fs::path(r).filename().string())) ? 1 : 0;
    EXPECT_EQ(genannt, 3) << b.text.toStdString();

    // Every file in the details, with its whole path and the file that holds its bytes.
    for (const std::string& r : reste) {
        EXPECT_TRUE(b.details.contains(QString::fromStdString("Entfernt wurde " + r + " (dieselben Daten stehen in " +
                                                              datei.string() + ").")))
            << r;
    }
    EXPECT_EQ(b.details.count(QLatin1Char('\n')), 299);
    fs::remove_all(ordner.parent_path());
}

} // namespace
