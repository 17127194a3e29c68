// plotten_bench: the print job of the program on the network of benchnetz.h at a fixed
// plan scale, recorded primitive by primitive, beside its peer: QPdfWriter drawing the
// same primitives (pen, fill, font, page by page) in one run with a plain painter.
//
//   plotten_bench                         100 000 points at 1:10 000: print and peer
//   plotten_bench --peer DATEI [PAPIER]   the peer of the print of DATEI on the paper code
//                                         PAPIER (default 8, A3; its wall-clock and
//                                         processor seconds on stdout)
//   plotten_bench --aufzeichnung DATEI A  writes what the open (map view), "Plotmodus ein"
//                                         (plot view) and the print draw, with the label
//                                         rows of both views, into the text file A
//
// The printer is a virtual PDF printer (A3 unless given, 600 dpi) written into a temporary folder.
// The recorded text compares the drawing of two builds of the program line by line.
#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QTextStream>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "aufzeichner.h"
#include "benchnetz.h"
#include "drucker.h"
#include "druckgeraet.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/programm.h"
#include "kalmor/plot/druckerdienst.h"
#include "kalmor/plot/plotdienste_qt.h"
#include "painterziel.h"
#include "skriptrueckfragen.h"

namespace {

using namespace kalmor;
using namespace kalmor::hauptfenster;
namespace fs = std::filesystem;

constexpr int kPapier_A3 = 8;

// The program with its real services, its printer the virtual PDF printer of `ordner`.
struct Lauf {
    platform::SkriptRueckfragen rueckfragen;
    std::unique_ptr<Programm> programm;
    frmBrisko* h = nullptr;

    Lauf()
    {
        Startumgebung umgebung;
        umgebung.Maximiert = false;
        Programmdienste dienste = Standarddienste();
        dienste.drucker = std::make_unique<plot::Druckerdienst>();
        programm = std::make_unique<Programm>(umgebung, rueckfragen, std::move(dienste));
        programm->Setze_Plotdienste(std::make_unique<plot::Plotdienste_Qt>(
            programm->core(), programm->reg, programm->kern(), programm->zustand, rueckfragen));
        programm->reg.Fehlermeldung = [](const QString& t) {
            std::fprintf(stderr, "error: %s\n", t.toUtf8().constData());
            std::exit(1);
        };
        h = &programm->Starte();
        h->resize(1280, 900);
        h->Form_Resize();
    }
    void Menue(const char* name) { programm->reg.Geschuetzt([&] { h->menue[name].Ausloesen(); }); }
};

void Bereite_Umgebung_vor(const fs::path& ordner, int papier)
{
    fs::create_directories(ordner / "home");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", (ordner / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (ordner / "home").c_str(), 1);
    setenv("KALMOR_WINDOWSORDNER", (ordner / "windows").c_str(), 1);
    const fs::path ini = ordner / "drucker.ini";
    std::ofstream(ini) << "[Drucker]\nName=PDF Benchmark\nDatei=plot.pdf\nPapier=" << papier
                       << "\nAufloesung=600\nStandard=1\n";
    setenv("KALMOR_DRUCKER", ini.c_str(), 1);
}

QString Zahl(double v) { return QString::number(v, 'g', 17); }

QString Punkte(const std::vector<QPointF>& p)
{
    QStringList t;
    for (const QPointF& q : p)
        t << Zahl(q.x()) + ',' + Zahl(q.y());
    return t.join(' ');
}

void Schreibe(QTextStream& aus, const QString& abschnitt, const platform::Aufzeichner& rec)
{
    aus << "== " << abschnitt << " (" << rec.eintraege().size() << " primitives)\n";
    for (const platform::Eintrag& e : rec.eintraege()) {
        aus << int(e.art) << " s" << e.seite << " b[" << Punkte(e.benutzer) << "] g[" << Punkte(e.geraet) << "] r"
            << Zahl(e.radius_benutzer) << '/' << Zahl(e.radius_geraet) << " st" << e.stift.breite << ','
            << e.stift.stil << ',' << e.stift.farbe << ',' << e.stift.modus << ',' << Zahl(e.stift.strichfaktor)
            << " f" << e.fuellung.stil << ',' << e.fuellung.farbe;
        if (e.art == platform::Grundart::Text)
            aus << " t'" << e.text << "' " << e.schriftname << ' ' << e.schriftpixel << ' ' << int(e.fett)
                << int(e.kursiv) << int(e.unterstrichen) << " w" << Zahl(e.winkel_grad) << " a" << e.ausrichtung
                << " tb" << Zahl(e.textbreite) << " gl" << Zahl(e.grundlinie.x()) << ',' << Zahl(e.grundlinie.y());
        if (e.art == platform::Grundart::Rechteck)
            aus << " re" << Zahl(e.rechteck.x()) << ',' << Zahl(e.rechteck.y()) << ',' << Zahl(e.rechteck.width())
                << ',' << Zahl(e.rechteck.height());
        aus << " c" << e.farbe << '\n';
    }
}

void Schreibe(QTextStream& aus, const forms::Labelfeld& feld)
{
    aus << "== " << feld.Name() << " (" << feld.UBound() << ")\n";
    for (int k = 1; k <= feld.UBound(); ++k) {
        if (!feld.Geladen(k)) {
            aus << k << " -\n";
            continue;
        }
        const forms::Labelzeile& z = feld.Zeile(k);
        aus << k << " '" << z.Caption << "' " << z.FontName << ' ' << Zahl(z.FontSize) << ' ' << int(z.FontBold)
            << int(z.FontItalic) << int(z.FontUnderline) << " c" << z.ForeColor << " v" << int(z.Visible) << int(z.Enabled)
            << " x" << Zahl(z.x) << " y" << Zahl(z.y);
        // A hidden label's size is never seen; a visible one's is its box on screen.
        if (z.Visible)
            aus << " w" << Zahl(z.w) << " h" << Zahl(z.h);
        aus << '\n';
    }
}

// A copy in the temporary folder, as the program writes beside the file it opens.
std::string Kopie(const fs::path& ordner, const std::string& datei)
{
    const fs::path ziel = ordner / fs::path(datei).filename();
    fs::copy_file(datei, ziel, fs::copy_options::overwrite_existing);
    return ziel.string();
}

int Aufzeichnung(const fs::path& ordner, const std::string& original, const QString& ziel)
{
    const std::string datei = Kopie(ordner, original);
    Lauf l;
    QFile f(ziel);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 2;
    QTextStream aus(&f);
    platform::Aufzeichner rec;

    l.h->pic_brisko->Mitschneiden(&rec);
    l.programm->reg.Geschuetzt([&] { l.h->Oeffne_Datei(datei); });
    l.h->pic_brisko->Mitschneiden(nullptr);
    Schreibe(aus, "map view", rec);
    Schreibe(aus, l.h->pic_brisko->lbl_pubez);
    Schreibe(aus, l.h->pic_brisko->lbl_nubez);
    Schreibe(aus, l.h->pic_brisko->lbl_fzbez);

    rec.leeren();
    l.h->pic_brisko->Mitschneiden(&rec);
    l.Menue("m_plotten_ein");
    l.h->pic_brisko->Mitschneiden(nullptr);
    Schreibe(aus, "plot view", rec);
    Schreibe(aus, l.h->pic_brisko->lbl_pubez);
    Schreibe(aus, l.h->pic_brisko->lbl_nubez);

    platform::Aufzeichner papier;
    platform::Printer().Mitschneiden(&papier);
    l.Menue("m_plotten_aktuell");
    platform::Printer().Mitschneiden(nullptr);
    Schreibe(aus, "paper", papier);
    const auto& b = l.programm->core().netz.plotblock;
    aus << "== sheets " << b.Blaetter_Rechts << " x " << b.Blaetter_Hoch << '\n';
    return 0;
}

// The print of the current part recorded, and the seconds the program took for it.
double Drucke_mit_Aufzeichnung(Lauf& l, const std::string& datei, platform::Aufzeichner& papier)
{
    l.programm->reg.Geschuetzt([&] { l.h->Oeffne_Datei(datei); });
    l.Menue("m_plotten_ein");
    platform::Printer().Mitschneiden(&papier);
    const double t = benchnetz::Sekunden([&] { l.Menue("m_plotten_aktuell"); });
    platform::Printer().Mitschneiden(nullptr);
    return t;
}

// The peer: the recorded primitives once more into a QPdfWriter of the printer's page,
// one painter for the whole document, a new page where the record turns one.
double Peer(const fs::path& ordner, const platform::Aufzeichner& papier, double* prozessor = nullptr)
{
    platform::Druckereinstellung einstellung;
    einstellung.papier = platform::Printer().PaperSize();
    einstellung.ausrichtung = platform::Printer().Orientation();
    const QString pdf = QString::fromStdString((ordner / "peer.pdf").string());
    return benchnetz::Sekunden([&] {
        QPdfWriter w(pdf);
        w.setResolution(600);
        w.setPageLayout(platform::Seitenlayout(einstellung, QMarginsF(5, 5, 5, 5)));
        platform::PainterZiel ziel(&w, false);
        int seite = 1;
        for (const platform::Eintrag& e : papier.eintraege()) {
            if (e.seite != seite) {
                ziel.beenden();
                w.newPage();
                seite = e.seite;
            }
            platform::Herkunft h;
            h.art = e.art;
            switch (e.art) {
            case platform::Grundart::Linie:
                ziel.Linie(h, e.geraet[0], e.geraet[1], e.stift);
                break;
            case platform::Grundart::Rechteck:
                ziel.Rechteck(h, e.rechteck, e.stift, e.fuellung);
                break;
            case platform::Grundart::Kreis:
                ziel.Kreis(h, e.geraet[0], e.radius_geraet, e.stift, e.fuellung);
                break;
            case platform::Grundart::Text: {
                QFont f(e.schriftname);
                f.setPixelSize(std::max(1, e.schriftpixel));
                f.setBold(e.fett);
                f.setItalic(e.kursiv);
                f.setUnderline(e.unterstrichen);
                platform::Textauftrag t{e.text, e.geraet[0], e.grundlinie, e.winkel_grad, e.ausrichtung, e.textbreite};
                ziel.Text(h, t, f, e.farbe);
                break;
            }
            case platform::Grundart::Polygon:
                ziel.Polygon(h, e.geraet, e.stift, e.fuellung);
                break;
            case platform::Grundart::Punkt:
                ziel.Punkt(h, e.geraet[0], e.stift);
                break;
            case platform::Grundart::Loeschen:
                ziel.Loeschen(e.farbe);
                break;
            case platform::Grundart::Verworfen:
                break;
            }
        }
        ziel.beenden();
    }, prozessor);
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path ordner = fs::temp_directory_path() / ("kalmor_plotten_bench_" + std::to_string(::getpid()));
    const std::string art = argc > 1 ? argv[1] : "";
    const int papiercode = art == "--peer" && argc > 3 ? std::atoi(argv[3]) : kPapier_A3;
    Bereite_Umgebung_vor(ordner, papiercode);
    QApplication app(argc, argv);
    int rc = 0;
    if (art == "--aufzeichnung" && argc > 3) {
        rc = Aufzeichnung(ordner, argv[2], QString::fromLocal8Bit(argv[3]));
    } else if (art == "--peer" && argc > 2) {
        Lauf l;
        platform::Aufzeichner papier;
        Drucke_mit_Aufzeichnung(l, Kopie(ordner, argv[2]), papier);
        double prozessor = 0;
        const double wand = Peer(ordner, papier, &prozessor);
        std::printf("%.6f %.6f\n", wand, prozessor);
    } else {
        const std::string datei = (ordner / "ka_bench.dat").string();
        benchnetz::Erzeuge(datei, benchnetz::kNetzpunkte, 10000);
        Lauf l;
        platform::Aufzeichner papier;
        const double druck = Drucke_mit_Aufzeichnung(l, datei, papier);
        const double peer = Peer(ordner, papier);
        const auto& b = l.programm->core().netz.plotblock;
        std::printf("plotten_bench: %d points at 1:10 000, A3 at 600 dpi: %d x %d sheets, %zu primitives\n",
                    benchnetz::kNetzpunkte, b.Blaetter_Rechts, b.Blaetter_Hoch, papier.eintraege().size());
        std::printf("  print of the current part (in this process, after the open) %8.3f s\n", druck);
        std::printf("  QPdfWriter peer drawing the same primitives in one run       %8.3f s\n", peer);
        std::printf("  ratio print / peer                                             %8.2f  (target <= 2)\n",
                    druck / peer);
        std::printf("(cold figures, one fresh program per run: scripts/bench.sh)\n");
    }
    QApplication::processEvents();
    platform::Printer_freigeben();
    fs::remove_all(ordner);
    return rc;
}
