// The printer object over virtual PDF printers: pages and their order, the
// implicit document start, no file without output and no empty last page,
// the failing printer, monochrome and refused settings, and the
// configuration file. The PDFs are checked with the poppler tools.
#include "aufzeichner.h"
#include "drucker.h"
#include "gdi.h"
#include "papier.h"
#include "werkzeuge.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace kalmor::platform;
using namespace kalmor::platform::test;

namespace {

class PdfDruck : public ::testing::Test {
protected:
  QTemporaryDir ordner;
  QString pdf() const { return ordner.filePath(QStringLiteral("plot.pdf")); }

  Drucker drucker(const QString& zusatz = QString()) {
    const QString pfad = ordner.filePath(QStringLiteral("drucker.ini"));
    Schreibe(pfad, QStringLiteral("[Drucker]\nName=PDF Test\nDatei=plot.pdf\nAufloesung=300\n%1\n")
                       .arg(zusatz)
                       .toUtf8());
    return Drucker(Druckerliste::ausKonfiguration(pfad));
  }

  // One sheet as the print job draws it: frame in millimetres, a label.
  static void Blatt(Drucker& p, int nummer) {
    p.ScaleMode(vbMillimeters);
    p.ForeColor(RGB(0, 0, 0));
    p.Line(10, 10, 10, 15);
    p.Line(10, 10, 15, 10);
    p.FontName(QStringLiteral("DejaVu Sans"));
    p.FontSize(14);
    p.CurrentX(20);
    p.CurrentY(30);
    p.Print(QStringLiteral("Blatt %1").arg(nummer));
    p.NewPage();
  }
};

TEST_F(PdfDruck, SeitenInDerReihenfolgeUndKeineLeereLetzteSeite) {
  Drucker p = drucker();
  ASSERT_TRUE(p.Vorhanden());
  EXPECT_EQ(p.DeviceName(), QStringLiteral("PDF Test"));
  for (int i = 1; i <= 3; ++i) Blatt(p, i);
  EXPECT_TRUE(p.DokumentOffen());
  p.EndDoc();
  EXPECT_FALSE(p.DokumentOffen());
  ASSERT_TRUE(QFileInfo::exists(pdf()));
  EXPECT_EQ(Seitenzahl(pdf()), 3);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(Seitentext(pdf(), i).contains(QStringLiteral("Blatt %1").arg(i))) << i;
}

TEST_F(PdfDruck, OhneAusgabeKeineDatei) {
  Drucker p = drucker();
  // Measuring, fonts, scales and pens never open a document.
  p.ScaleMode(vbMillimeters);
  p.FontName(QStringLiteral("DejaVu Sans"));
  p.FontSize(12);
  EXPECT_GT(p.TextWidth(QStringLiteral("1234")), 0);
  EXPECT_GT(p.TextHeight(QStringLiteral("1234")), 0);
  p.DrawWidth(3);
  p.Scale(0, 100, 100, 0);
  EXPECT_LT(p.TextHeight(QStringLiteral("1234")), 0);
  p.NewPage();  // no document: no page is made
  p.EndDoc();
  p.EndDoc();  // as often as the plot view redraws
  EXPECT_FALSE(p.DokumentOffen());
  EXPECT_FALSE(QFileInfo::exists(pdf()));
  EXPECT_TRUE(QDir(ordner.path()).entryList({QStringLiteral("*.pdf*")}).isEmpty());
}

TEST_F(PdfDruck, EndDocSetztSchriftSkalaUndStiftZurueck) {
  Drucker p = drucker();
  p.ScaleMode(vbMillimeters);
  p.FontName(QStringLiteral("Times New Roman"));
  p.FontSize(20);
  p.FontBold(true);
  p.DrawWidth(4);
  p.DrawStyle(vbDash);
  p.ForeColor(RGB(255, 0, 0));
  p.Line(1, 1, 5, 5);
  p.EndDoc();
  EXPECT_EQ(p.ScaleMode(), vbTwips);
  EXPECT_EQ(p.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(p.FontSize(), 10);
  EXPECT_FALSE(p.FontBold());
  EXPECT_EQ(p.DrawWidth(), 1);
  EXPECT_EQ(p.DrawStyle(), vbSolid);
  EXPECT_EQ(p.ForeColor(), 0);
  EXPECT_EQ(Seitenzahl(pdf()), 1);
}

TEST_F(PdfDruck, AusfallenderDruckerMeldetDenFehlerEinmal) {
  Drucker p = drucker(QStringLiteral("Fehler_nach_Seiten=2"));
  int fehler = 0;
  // The job's sheet frame catches the failure and stops; the caller ends
  // the document. A second job would see the printer fresh.
  for (int blatt = 1; blatt <= 4; ++blatt) {
    try {
      Blatt(p, blatt);
    } catch (const Druckfehler&) {
      ++fehler;
    }
  }
  EXPECT_EQ(fehler, 1);
  EXPECT_NO_THROW(p.EndDoc());
  EXPECT_EQ(Seitenzahl(pdf()), 2);
  EXPECT_TRUE(Seitentext(pdf(), 2).contains(QStringLiteral("Blatt 2")));
  // The next job is a new document on a printer that answers again.
  EXPECT_NO_THROW(Blatt(p, 9));
  p.EndDoc();
  EXPECT_EQ(Seitenzahl(pdf()), 1);
  EXPECT_TRUE(Seitentext(pdf(), 1).contains(QStringLiteral("Blatt 9")));
}

TEST_F(PdfDruck, NichtErreichbarerDruckerSchreibtNichts) {
  Drucker p = drucker(QStringLiteral("Fehler_nach_Seiten=0"));
  EXPECT_THROW(p.Line(0, 0, 100, 100), Druckfehler);
  EXPECT_NO_THROW(p.Line(0, 0, 100, 100));  // reported once
  EXPECT_NO_THROW(p.EndDoc());
  EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(PdfDruck, NichtSchreibbareDateiIstEinFehler) {
  const QString pfad = ordner.filePath(QStringLiteral("drucker.ini"));
  Schreibe(pfad, "[Drucker]\nName=PDF\nDatei=fehlt/gibt/es/nicht/plot.pdf\n");
  Drucker p(Druckerliste::ausKonfiguration(pfad));
  EXPECT_THROW(p.Line(0, 0, 100, 100), Druckfehler);
  EXPECT_NO_THROW(p.EndDoc());
  // The next job starts fresh.
  const QString ziel = ordner.filePath(QStringLiteral("zweiter.pdf"));
  p.Ausgabedatei(ziel);
  EXPECT_NO_THROW(p.Line(0, 0, 100, 100));
  p.EndDoc();
  EXPECT_EQ(Seitenzahl(ziel), 1);
}

TEST_F(PdfDruck, EinfarbigerDruckerMeldetEinfarbigUndDasPdfZeigtWasGesendetWurde) {
  Drucker farbig = drucker();
  farbig.ColorMode(1);
  farbig.ColorMode(2);
  EXPECT_EQ(farbig.ColorMode(), 2);

  Drucker p = drucker(QStringLiteral("Farbe=0"));
  EXPECT_EQ(p.ColorMode(), 1);
  p.ColorMode(1);
  p.ColorMode(2);
  EXPECT_EQ(p.ColorMode(), 1);  // the program's monochrome branches run
  // The backend converts no colours: a red box stays red on the page.
  p.ScaleMode(vbMillimeters);
  p.Box(20, 20, 60, 60, RGB(200, 30, 60), true);
  p.FillStyle(vbFSSolid);
  p.FillColor(RGB(0, 90, 250));
  p.Circle(120, 40, 20, RGB(0, 90, 250));
  p.EndDoc();
  const QImage seite = Seitenbild(pdf(), 1, 72, ordner.path());
  ASSERT_FALSE(seite.isNull());
  // Page coordinates: the printable area starts 5 mm in; 72 dpi.
  const auto px = [](double mm) { return static_cast<int>((mm + 5.0) / 25.4 * 72.0); };
  EXPECT_EQ(seite.pixel(px(40), px(40)) & 0xFFFFFF, 0xC81E3Cu);
  EXPECT_EQ(seite.pixel(px(120), px(40)) & 0xFFFFFF, 0x005AFAu);
  EXPECT_EQ(seite.pixel(px(90), px(100)) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PdfDruck, AbgelehnteAusrichtungBleibtWieSieWar) {
  Drucker p = drucker(QStringLiteral("Querformat=0"));
  p.Orientation(2);
  EXPECT_EQ(p.Orientation(), 1);
  Drucker q = drucker(QStringLiteral("Hochformat=0"));
  EXPECT_EQ(q.Orientation(), 2);
  q.Orientation(1);
  EXPECT_EQ(q.Orientation(), 2);
  Drucker r = drucker();
  r.Orientation(2);
  EXPECT_EQ(r.Orientation(), 2);
  r.Orientation(7);
  EXPECT_EQ(r.Orientation(), 2);
}

TEST_F(PdfDruck, QuerformatImPdf) {
  Drucker p = drucker();
  p.Orientation(2);
  Blatt(p, 1);
  p.EndDoc();
  const QString info = Programmausgabe(QStringLiteral("pdfinfo"), {pdf()});
  EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
}

TEST_F(PdfDruck, NeueAusrichtungGiltAbDerNaechstenSeite) {
  Drucker p = drucker();
  Aufzeichner a;
  p.Mitschneiden(&a);
  p.ScaleMode(vbMillimeters);
  p.Line(0, 0, 100, 0);
  p.Orientation(2);  // in the middle of page 1
  p.Line(0, 0, 100, 0);
  p.NewPage();
  p.ScaleMode(vbMillimeters);
  p.Line(0, 0, 100, 0);
  p.EndDoc();
  const auto l = a.nur(Grundart::Linie);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_DOUBLE_EQ(l[1].geraet[1].x(), l[0].geraet[1].x());
  EXPECT_NEAR(l[2].geraet[1].x(), l[0].geraet[1].x(), 1e-9);  // 100 mm stay 100 mm
  const QString info = Programmausgabe(QStringLiteral("pdfinfo"),
                                       {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("2"), pdf()});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595 x 842"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +842 x 595"))))
      << info.toStdString();
}

TEST_F(PdfDruck, PapierUndSchachtCodes) {
  Drucker p = drucker(QStringLiteral("Papiere=8,9"));
  EXPECT_EQ(p.PaperSize(), 9);
  p.PaperSize(8);
  EXPECT_EQ(p.PaperSize(), 8);
  EXPECT_NEAR(p.Height(), 420.0 / 25.4 * 1440.0, 1e-6);
  p.PaperSize(11);  // A5 is not offered by this printer
  EXPECT_EQ(p.PaperSize(), 8);
  p.PaperBin(2);
  EXPECT_EQ(p.PaperBin(), 2);
  p.PaperBin(99);
  EXPECT_EQ(p.PaperBin(), 2);

  Drucker q = drucker();
  q.Width(300.0 / 25.4 * 1440.0);
  q.Height(500.0 / 25.4 * 1440.0);
  EXPECT_EQ(q.PaperSize(), 256);
  EXPECT_NEAR(q.Width(), 300.0 / 25.4 * 1440.0, 1e-6);
  EXPECT_NEAR(q.Height(), 500.0 / 25.4 * 1440.0, 1e-6);

  // In landscape the written sizes stay across and down the page as turned;
  // a side no page can have is clamped, the other side kept.
  constexpr double twips_mm = 1440.0 / 25.4;
  Drucker r = drucker();
  r.Orientation(2);
  r.Width(500.0 * twips_mm);
  r.Height(300.0 * twips_mm);
  EXPECT_NEAR(r.Width(), 500.0 * twips_mm, 1e-6);
  EXPECT_NEAR(r.Height(), 300.0 * twips_mm, 1e-6);
  r.Width(1.0);
  EXPECT_NEAR(r.Width(), 10.0 * twips_mm, 1e-6);
  EXPECT_NEAR(r.Height(), 300.0 * twips_mm, 1e-6);
  r.Orientation(1);
  EXPECT_NEAR(r.Width(), 300.0 * twips_mm, 1e-6);
  EXPECT_NEAR(r.Height(), 10.0 * twips_mm, 1e-6);
}

TEST_F(PdfDruck, SchrifthoeheWaechstMitDerGroesseOhneDokument) {
  // The font-size search of the plot labels steps the size up while the
  // height of "1234" fits: the height must grow with the size and follow
  // the closed form size / 72 inch times the font's line height per em.
  Drucker p = drucker();
  p.ScaleMode(vbInches);
  p.FontName(QStringLiteral("DejaVu Sans"));
  double vorher = 0;
  for (int groesse = 7; groesse <= 300; ++groesse) {
    p.FontSize(groesse);
    const double h = p.TextHeight(QStringLiteral("1234"));
    EXPECT_GE(h, vorher) << groesse;
    vorher = h;
    const double je_em = h / (groesse / 72.0);
    EXPECT_GT(je_em, 1.0) << groesse;
    EXPECT_LT(je_em, 1.3) << groesse;
  }
  p.FontBold(true);
  const double fett = p.TextWidth(QStringLiteral("1234"));
  p.FontBold(false);
  EXPECT_GT(fett, p.TextWidth(QStringLiteral("1234")));
  EXPECT_FALSE(p.DokumentOffen());
}

TEST_F(PdfDruck, StiftbreiteInDruckerpixelnUndStrichlaengeNachAufloesung) {
  Drucker p = drucker();  // 300 dpi
  Aufzeichner a;
  p.Mitschneiden(&a);
  p.ScaleMode(vbMillimeters);
  p.DrawWidth(3);
  p.Line(0, 0, 50, 0);
  p.DrawWidth(1);
  p.DrawStyle(vbDash);
  p.DrawMode(vbInvert);  // no raster operations on paper
  p.Line(0, 10, 50, 10);
  p.EndDoc();
  const auto l = a.nur(Grundart::Linie);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].stift.breite, 3);
  EXPECT_EQ(l[1].stift.stil, vbDash);
  EXPECT_EQ(l[1].stift.modus, vbCopyPen);
  EXPECT_DOUBLE_EQ(l[1].stift.strichfaktor, 300.0 / 96.0);
  EXPECT_NEAR(l[0].geraet[1].x(), 50 / 25.4 * 300, 1e-9);
}

TEST_F(PdfDruck, AufzeichnerKenntDieSeite) {
  Drucker p = drucker();
  Aufzeichner a;
  p.Mitschneiden(&a);
  for (int i = 1; i <= 3; ++i) Blatt(p, i);
  p.EndDoc();
  const auto texte = a.nur(Grundart::Text);
  ASSERT_EQ(texte.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(texte[static_cast<std::size_t>(i)].seite, i + 1);
    EXPECT_EQ(texte[static_cast<std::size_t>(i)].text, QStringLiteral("Blatt %1").arg(i + 1));
  }
}

TEST_F(PdfDruck, VerworfeneAusgabeOeffnetKeinDokument) {
  Drucker p = drucker();
  Aufzeichner a;
  p.Mitschneiden(&a);
  p.Line(std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);
  p.Circle(0, 0, std::numeric_limits<double>::infinity());
  EXPECT_FALSE(p.DokumentOffen());
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 2);
  p.EndDoc();
  EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(PdfDruck, VerworfeneGrundelementeLassenDasPdfHeil) {
  // Drops between good primitives of one job: the page keeps the good ones
  // and the file stays readable (a NaN or an overflowing number in the
  // content stream would break it).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Drucker p = drucker();
  Aufzeichner a;
  p.Mitschneiden(&a);
  p.ScaleMode(vbMillimeters);
  p.FillStyle(vbFSSolid);
  p.FillColor(RGB(0, 0, 255));
  p.Box(10, 10, 50, 50, RGB(255, 0, 0), true);
  p.Line(nan, 0, 100, 100);
  p.Line(0, -inf, 100, 100);
  p.Circle(1e300, 50, 5);
  p.Circle(100, 100, inf);
  p.Box(0, 0, 1e12, 10, RGB(0, 0, 0), true);
  p.CurrentX(nan);
  p.CurrentY(20);
  p.Print(QStringLiteral("verloren"));
  const POINT weit[] = {{0, 0}, {2000000000, 0}, {0, 2000000000}};
  p.DrawStyle(vbInvisible);
  EXPECT_EQ(Polygon(p.hDC(), weit, 3), 0);
  p.DrawStyle(vbSolid);
  SetTextAlign(p.hDC(), TA_LEFT | TA_TOP);
  EXPECT_EQ(TextOutA(p.hDC(), -2000000000, 10, "verloren"), 0);
  p.Circle(120, 30, 15, RGB(0, 0, 0));
  p.FontName(QStringLiteral("DejaVu Sans"));
  p.FontSize(14);
  p.CurrentX(20);
  p.CurrentY(80);
  p.Print(QStringLiteral("geblieben"));
  p.EndDoc();
  EXPECT_EQ(a.anzahl(Grundart::Verworfen), 8);
  EXPECT_EQ(p.AnzahlVerworfen(), 8);
  ASSERT_EQ(Seitenzahl(pdf()), 1);
  const QString text = Seitentext(pdf(), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("geblieben"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("verloren"))) << text.toStdString();
  // The renderer reads every operator without complaint.
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                            pdf(), ordner.filePath(QStringLiteral("heil"))});
  ASSERT_TRUE(render.waitForFinished(60000));
  EXPECT_EQ(render.exitCode(), 0);
  EXPECT_TRUE(render.readAllStandardError().isEmpty());
  const QImage seite(ordner.filePath(QStringLiteral("heil.ppm")));
  ASSERT_FALSE(seite.isNull());
  const auto px = [](double mm) { return static_cast<int>((mm + 5.0) / 25.4 * 72.0); };
  EXPECT_EQ(seite.pixel(px(30), px(30)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(seite.pixel(px(120), px(30)) & 0xFFFFFF, 0x0000FFu);  // filled circle after the drops
}

TEST_F(PdfDruck, MisslungenesSchreibenBeimEndDocIstEinFehler) {
  // The job's file cannot be put in place when it ends (its folder went
  // away meanwhile): EndDoc reports it, leaves no file and the printer
  // still starts the next job with its defaults.
  const QString unterordner = ordner.filePath(QStringLiteral("ausgabe"));
  ASSERT_TRUE(QDir().mkpath(unterordner));
  const QString ziel = unterordner + QStringLiteral("/plot.pdf");
  Drucker p = drucker();
  p.Ausgabedatei(ziel);
  p.ScaleMode(vbMillimeters);
  p.DrawWidth(5);
  p.Line(0, 0, 100, 100);
  ASSERT_TRUE(p.DokumentOffen());
  ASSERT_TRUE(QDir(unterordner).removeRecursively());
  EXPECT_THROW(p.EndDoc(), Druckfehler);
  EXPECT_FALSE(p.DokumentOffen());
  EXPECT_FALSE(QFileInfo::exists(ziel));
  EXPECT_EQ(p.ScaleMode(), vbTwips);
  EXPECT_EQ(p.DrawWidth(), 1);
  EXPECT_NO_THROW(p.EndDoc());  // nothing open any more: no second report
  ASSERT_TRUE(QDir().mkpath(unterordner));
  Blatt(p, 1);
  EXPECT_NO_THROW(p.EndDoc());
  EXPECT_EQ(Seitenzahl(ziel), 1);
}

TEST_F(PdfDruck, AusgabeInDatei) {
  Drucker p = drucker();
  const QString ziel = ordner.filePath(QStringLiteral("in-datei.pdf"));
  p.Ausgabedatei(ziel);
  Blatt(p, 1);
  p.EndDoc();
  EXPECT_EQ(Seitenzahl(ziel), 1);
  EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(PdfDruck, EingebauterPdfDruckerSchreibtNurDieFuerDenAuftragGewaehlteDatei) {
  // The platform's own printer list: the installed printers, then the
  // built-in PDF printer, which is the default where nothing is installed.
  const Druckerliste system = Druckerliste::systemdrucker();
  ASSERT_GE(system.Count(), 1);
  EXPECT_EQ(system.DeviceName(system.Count() - 1), kEingebauterPdfDrucker);
  if (system.Count() == 1) {
    EXPECT_EQ(system.StandardName(), kEingebauterPdfDrucker);
  }

  std::vector<std::unique_ptr<Druckgeraet>> g;
  g.push_back(Eingebauter_Pdf_Drucker());
  Drucker p{Druckerliste(std::move(g))};
  EXPECT_TRUE(p.BrauchtAusgabedatei());
  EXPECT_FALSE(drucker().BrauchtAusgabedatei()) << "a configured printer has its file";
  // Without a file the job fails at once and leaves nothing behind.
  p.ScaleMode(vbMillimeters);
  EXPECT_THROW(p.Line(10, 10, 20, 20), Druckfehler);
  p.EndDoc();
  const QStringList pdfs{QStringLiteral("*.pdf")};
  EXPECT_TRUE(QDir(ordner.path()).entryList(pdfs, QDir::Files).isEmpty());
  const QString ziel = ordner.filePath(QStringLiteral("gewaehlt.pdf"));
  p.Ausgabedatei(ziel);
  Blatt(p, 1);
  Blatt(p, 2);
  p.EndDoc();
  EXPECT_EQ(Seitenzahl(ziel), 2);
  EXPECT_EQ(QDir(ordner.path()).entryList(pdfs, QDir::Files), QStringList{QStringLiteral("gewaehlt.pdf")});
}

TEST(Papier, SchachtcodesAufDiePapierquellenEchterDrucker) {
  // DEVMODE bin codes: 1 upper, 2 lower, 3 middle, 4 manual, 5 envelope,
  // 6 envelope manual, 7 automatic, 8 tractor, 9 small, 10 large format,
  // 11 large capacity, 14 cassette, 15 form source; 12 and 13 are unused.
  const std::pair<int, QPrinter::PaperSource> faelle[] = {
      {1, QPrinter::Upper},        {2, QPrinter::Lower},         {3, QPrinter::Middle},
      {4, QPrinter::Manual},       {5, QPrinter::Envelope},      {6, QPrinter::EnvelopeManual},
      {7, QPrinter::Auto},         {8, QPrinter::Tractor},       {9, QPrinter::SmallFormat},
      {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {12, QPrinter::Auto},
      {13, QPrinter::Auto},        {14, QPrinter::Cassette},     {15, QPrinter::FormSource},
      {0, QPrinter::Auto},         {-3, QPrinter::Auto},         {260, QPrinter::Auto},
  };
  for (const auto& [schacht, quelle] : faelle) EXPECT_EQ(Papierquelle(schacht), int(quelle)) << schacht;
}

TEST(Drucker, OhneDruckerIstJedeAusgabeEinFehler) {
  Drucker p{Druckerliste()};
  EXPECT_FALSE(p.Vorhanden());
  EXPECT_EQ(p.DeviceName(), QString());
  EXPECT_THROW(p.Orientation(2), Druckfehler);
  EXPECT_THROW(p.Line(0, 0, 10, 10), Druckfehler);
  EXPECT_NO_THROW(p.EndDoc());
}

TEST(Druckerkonfiguration, FehlerhafteZeilenWerdenUebergangen) {
  const auto k = Lies_Druckerkonfiguration_Text(QStringLiteral(
      "; Kommentar\n"
      "[System]\nSystemdrucker=nein\n"
      "[Drucker]\nName=Ohne Datei\n"
      "[Drucker]\nDatei=ohne-name.pdf\n"
      "Zeile ohne Gleichheitszeichen\n"
      "[Drucker]\nName=Plotter A0\nDatei=a0.pdf\nAufloesung=99999\nRand=abc\nPapier=272\n"
      "Fehler_nach_Seiten=3\nStandard=ja\nFarbe=0\nUnbekannt=1\n"
      "[Drucker]\nName=Keine Ausrichtung\nDatei=x.pdf\nHochformat=0\nQuerformat=0\n"
      "[Anderes]\nName=gehoert nicht dazu\n"),
      QStringLiteral("/tmp/konf"));
  EXPECT_FALSE(k.systemdrucker);
  ASSERT_EQ(k.drucker.size(), 2u);
  const auto& d = k.drucker[0];
  EXPECT_EQ(d.name, QStringLiteral("Plotter A0"));
  EXPECT_EQ(d.datei, QStringLiteral("/tmp/konf/a0.pdf"));
  EXPECT_EQ(d.aufloesung, 2400);
  EXPECT_EQ(d.rand_mm, 5);
  EXPECT_EQ(d.papier, 272);
  EXPECT_EQ(d.fehler_nach_seiten, 3);
  EXPECT_TRUE(d.standard);
  EXPECT_FALSE(d.farbe);
  EXPECT_TRUE(k.drucker[1].hochformat);
}

TEST(Druckerkonfiguration, StandarddruckerUndFehlendeDatei) {
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath(QStringLiteral("d.ini"));
  Schreibe(pfad, "[Drucker]\nName=Erster\nDatei=1.pdf\n[Drucker]\nName=Zweiter\nDatei=2.pdf\nStandard=1\n");
  Drucker p(Druckerliste::ausKonfiguration(pfad));
  EXPECT_EQ(p.Printers().Count(), 2);
  EXPECT_EQ(p.DeviceName(), QStringLiteral("Zweiter"));
  p.Waehle(0);
  EXPECT_EQ(p.DeviceName(), QStringLiteral("Erster"));
  EXPECT_FALSE(p.TrackDefault());
  p.TrackDefault(true);
  EXPECT_EQ(p.DeviceName(), QStringLiteral("Zweiter"));
  EXPECT_THROW(Druckerliste::ausKonfiguration(ordner.filePath(QStringLiteral("fehlt.ini"))), Druckfehler);
}

}  // namespace

namespace {

TEST(Drucker, DerEineDruckerAusDerUmgebung) {
  qputenv("KALMOR_DRUCKER", "keine");
  Printer_freigeben();
  EXPECT_FALSE(Printer().Vorhanden());
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath(QStringLiteral("d.ini"));
  Schreibe(pfad, "[Drucker]\nName=Umgebung\nDatei=u.pdf\n");
  qputenv("KALMOR_DRUCKER", pfad.toUtf8());
  Printer_freigeben();
  EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Umgebung"));
  EXPECT_EQ(&Printer(), &Printer());
  qputenv("KALMOR_DRUCKER", ordner.filePath(QStringLiteral("fehlt.ini")).toUtf8());
  Printer_freigeben();
  EXPECT_FALSE(Printer().Vorhanden());  // unreadable configuration: no printer
  Printer_freigeben();
  qunsetenv("KALMOR_DRUCKER");
}

}  // namespace
