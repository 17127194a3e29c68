// Cost of the drawing surface over direct QPainter calls.
// Workload per run: 300 000 lines, 100 000 filled circles, 100 000 short
// texts at random positions, with a new pen (colour, width) for every
// primitive and a new brush for every circle, on a 1920x1080 raster image and
// on one A4 PDF page at 600 dpi. The direct side computes the same device
// coordinates and sets the same pens; it is the floor the layer is measured
// against (target: at most 1.3 times its time).
#include "bildflaeche.h"
#include "drucker.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

using namespace kalmor::platform;

namespace {

constexpr int kLinien = 300000, kKreise = 100000, kTexte = 100000;
constexpr int kDurchgaenge = 5;

struct Arbeit {
  struct Linie { double x1, y1, x2, y2; Farbwert farbe; int breite; };
  struct Kreis { double x, y, r; Farbwert farbe, fuellung; };
  struct Text { double x, y; Farbwert farbe; QString text; };
  std::vector<Linie> linien;
  std::vector<Kreis> kreise;
  std::vector<Text> texte;
};

// World coordinates in [0, breite] x [0, hoehe] with y upwards.
Arbeit baue(double breite, double hoehe, double radius) {
  std::mt19937 z(42);
  std::uniform_real_distribution<double> x(0, breite), y(0, hoehe), d(-0.05, 0.05), r(0.2, 1.0);
  std::uniform_int_distribution<int> c(0, 255), w(1, 3);
  Arbeit a;
  a.linien.reserve(kLinien);
  for (int i = 0; i < kLinien; ++i) {
    const double x1 = x(z), y1 = y(z);
    a.linien.push_back({x1, y1, x1 + d(z) * breite, y1 + d(z) * hoehe, RGB(c(z), c(z), c(z)), w(z)});
  }
  for (int i = 0; i < kKreise; ++i)
    a.kreise.push_back({x(z), y(z), r(z) * radius, RGB(c(z), c(z), c(z)), RGB(c(z), c(z), c(z))});
  for (int i = 0; i < kTexte; ++i)
    a.texte.push_back({x(z), y(z), RGB(c(z), c(z), c(z)), QString::number(100000 + i % 9000)});
  return a;
}

double sekunden(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The layer: a map drawn in world metres through the surface.
void durchFlaeche(Zeichenflaeche& f, const Arbeit& a, double breite, double hoehe) {
  f.Scale(0, hoehe, breite, 0);
  f.FontName(QStringLiteral("DejaVu Sans"));
  f.FontSize(8);
  f.DrawStyle(vbSolid);
  for (const auto& l : a.linien) {
    f.DrawWidth(l.breite);
    f.ForeColor(l.farbe);
    f.Line(l.x1, l.y1, l.x2, l.y2);
  }
  f.FillStyle(vbFSSolid);
  f.DrawWidth(1);
  for (const auto& k : a.kreise) {
    f.ForeColor(k.farbe);
    f.FillColor(k.fuellung);
    f.Circle(k.x, k.y, k.r);
  }
  for (const auto& t : a.texte) {
    f.ForeColor(t.farbe);
    f.CurrentX(t.x);
    f.CurrentY(t.y);
    f.Print(t.text);
  }
}

// The floor: the same primitives with QPainter in device pixels.
void direkt(QPainter& p, const Arbeit& a, double breite, double hoehe, double px_b, double px_h, double dpi,
            bool raster) {
  const double sx = px_b / breite, sy = -px_h / hoehe;
  auto X = [&](double x) { return x * sx; };
  auto Y = [&](double y) { return (y - hoehe) * sy; };
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, !raster);
  for (const auto& l : a.linien) {
    QPen pen(Farbe_zu_QColor(l.farbe));
    pen.setWidthF(l.breite);
    pen.setCapStyle(l.breite > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(l.breite > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    p.setPen(pen);
    p.drawLine(QPointF(X(l.x1), Y(l.y1)), QPointF(X(l.x2), Y(l.y2)));
  }
  for (const auto& k : a.kreise) {
    QPen pen(Farbe_zu_QColor(k.farbe));
    pen.setWidthF(1);
    p.setPen(pen);
    p.setBrush(Farbe_zu_QColor(k.fuellung));
    const double r = std::abs(k.r * sx);
    p.drawEllipse(QPointF(X(k.x), Y(k.y)), r, r);
  }
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(static_cast<int>(std::lround(8 * dpi / 72.0)));
  if (raster) f.setStyleStrategy(QFont::NoAntialias);
  p.setFont(f);
  const double ascent = QFontMetricsF(f).ascent();
  for (const auto& t : a.texte) {
    QPen pen(Farbe_zu_QColor(t.farbe));
    p.setPen(pen);
    p.drawText(QPointF(X(t.x), Y(t.y) + ascent), t.text);
  }
}

// Best times of the two sides, measured in turns so that load from other
// processes hits both alike.
template <typename A, typename B>
std::pair<double, double> bestePaare(A&& a, B&& b) {
  double best_a = 1e300, best_b = 1e300;
  for (int i = 0; i < kDurchgaenge; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    a();
    best_a = std::min(best_a, sekunden(std::chrono::steady_clock::now() - t0));
    t0 = std::chrono::steady_clock::now();
    b();
    best_b = std::min(best_b, sekunden(std::chrono::steady_clock::now() - t0));
  }
  return {best_a, best_b};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir ordner;

  // Raster image 1920x1080: 1 world metre per pixel.
  const Arbeit bild_arbeit = baue(1920, 1080, 8);
  const auto [t_flaeche, t_direkt] = bestePaare(
      [&] {
        Rasterflaeche f(1920, 1080);
        durchFlaeche(f, bild_arbeit, 1920, 1080);
        (void)f.Bild();
      },
      [&] {
        QImage b(1920, 1080, QImage::Format_RGB32);
        b.fill(Qt::white);
        QPainter p(&b);
        direkt(p, bild_arbeit, 1920, 1080, 1920, 1080, 96, true);
      });

  // One A4 page at 600 dpi through a virtual PDF printer, 5 mm margins.
  const QString pdf_flaeche = ordner.filePath(QStringLiteral("flaeche.pdf"));
  const QString pdf_direkt = ordner.filePath(QStringLiteral("direkt.pdf"));
  PdfDruckerBeschreibung b;
  b.name = QStringLiteral("PDF");
  b.datei = pdf_flaeche;
  b.aufloesung = 600;
  b.rand_mm = 5;
  std::vector<std::unique_ptr<Druckgeraet>> g;
  g.push_back(NeuerPdfDrucker(b));
  Drucker drucker(Druckerliste(std::move(g)));
  drucker.ScaleMode(vbMillimeters);
  const double mm_b = drucker.ScaleWidth(), mm_h = drucker.ScaleHeight();
  const double px_b = drucker.Geraet().breite_px, px_h = drucker.Geraet().hoehe_px;
  const Arbeit pdf_arbeit = baue(mm_b, mm_h, 2);
  const auto [p_flaeche, p_direkt] = bestePaare(
      [&] {
        durchFlaeche(drucker, pdf_arbeit, mm_b, mm_h);
        drucker.EndDoc();
      },
      [&] {
        QFile datei(pdf_direkt);
        if (!datei.open(QIODevice::WriteOnly)) return;
        QPdfWriter w(&datei);
        w.setResolution(600);
        w.setPageLayout(Seitenlayout(Druckereinstellung{}, QMarginsF(5, 5, 5, 5)));
        QPainter p(&w);
        direkt(p, pdf_arbeit, mm_b, mm_h, px_b, px_h, 600, false);
      });

  std::printf("platform_bench: %d lines, %d filled circles, %d texts per target (best of %d)\n", kLinien,
              kKreise, kTexte, kDurchgaenge);
  std::printf("  image 1920x1080  surface %8.3f s   direct QPainter %8.3f s   ratio %.3f\n", t_flaeche,
              t_direkt, t_flaeche / t_direkt);
  std::printf("  PDF page 600 dpi surface %8.3f s   direct QPainter %8.3f s   ratio %.3f\n", p_flaeche,
              p_direkt, p_flaeche / p_direkt);
  std::printf("  PDF sizes: surface %lld bytes, direct %lld bytes\n",
              static_cast<long long>(QFileInfo(pdf_flaeche).size()),
              static_cast<long long>(QFileInfo(pdf_direkt).size()));
  return 0;
}
