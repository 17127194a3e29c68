#include "drucker.h"
#include "papier.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kalmor::platform {
namespace {

constexpr double kTwipsProMm = 1440.0 / 25.4;
// Without a printer the surface still measures as an A4 page at 600 dpi.
constexpr double kErsatzAufloesung = 600.0;

// A written paper side, twips, as millimetres within what a page can be.
double geschriebenesMass(double twips) { return std::clamp(twips / kTwipsProMm, 10.0, 5000.0); }

}  // namespace

// --- Printers ----------------------------------------------------------------

Druckerliste::Druckerliste(std::vector<std::unique_ptr<Druckgeraet>> geraete, int standard)
    : geraete_(std::move(geraete)),
      standard_(geraete_.empty() ? 0 : std::clamp(standard, 0, static_cast<int>(geraete_.size()) - 1)) {}

Druckerliste Druckerliste::ausKonfiguration(const QString& pfad) {
  const Druckerkonfiguration k = Lies_Druckerkonfiguration(pfad);
  std::vector<std::unique_ptr<Druckgeraet>> g;
  int standard = -1;
  if (k.systemdrucker) {
    const QString name = Systemstandarddrucker();
    for (auto& d : Systemdrucker()) {
      if (standard < 0 && d->DeviceName() == name) standard = static_cast<int>(g.size());
      g.push_back(std::move(d));
    }
    g.push_back(Eingebauter_Pdf_Drucker());
  }
  for (const auto& b : k.drucker) {
    if (b.standard) standard = static_cast<int>(g.size());
    g.push_back(NeuerPdfDrucker(b));
  }
  return Druckerliste(std::move(g), std::max(standard, 0));
}

Druckerliste Druckerliste::systemdrucker() {
  auto g = Systemdrucker();
  const QString name = Systemstandarddrucker();
  int standard = 0;
  for (std::size_t i = 0; i < g.size(); ++i)
    if (g[i]->DeviceName() == name) standard = static_cast<int>(i);
  // A PDF file can always be printed; without an installed printer it is the default.
  g.push_back(Eingebauter_Pdf_Drucker());
  return Druckerliste(std::move(g), standard);
}

Druckerliste Druckerliste::ausUmgebung() {
  const QString wert = qEnvironmentVariable("KALMOR_DRUCKER");
  if (wert.isEmpty()) return systemdrucker();
  if (wert.compare(QStringLiteral("keine"), Qt::CaseInsensitive) == 0) return Druckerliste();
  try {
    return ausKonfiguration(wert);
  } catch (const Druckfehler&) {
    // An unreadable configuration means no usable printer, as when none is
    // installed; the program reports that state itself.
    return Druckerliste();
  }
}

// --- Printer -----------------------------------------------------------------

Drucker::Drucker(Druckerliste liste) : liste_(std::move(liste)) {
  index_ = liste_.Standard();
  einstellungNeu();
}

Drucker::~Drucker() { dokumentSchliessen(true); }

void Drucker::pruefeVorhanden() const {
  if (!Vorhanden()) throw Druckfehler("Kein Drucker installiert");
}

void Drucker::einstellungNeu() {
  einst_ = Vorhanden() ? liste_.Item(index_).Grundeinstellung() : Druckereinstellung{};
  geraetNeu();
}

void Drucker::geraetNeu() {
  const double dpi = Vorhanden() ? liste_.Item(index_).Aufloesung() : kErsatzAufloesung;
  const QMarginsF raender = Vorhanden() ? liste_.Item(index_).Raender_mm() : QMarginsF(5, 5, 5, 5);
  const QRect flaeche = Seitenlayout(einst_, raender).paintRectPixels(static_cast<int>(std::lround(dpi)));
  Geraetemass g;
  g.breite_px = flaeche.width();
  g.hoehe_px = flaeche.height();
  g.dpi_x = g.dpi_y = dpi;
  g.rasterops = false;
  setzeGeraet(g);
}

void Drucker::neuesFormat() {
  // A page being drawn keeps its format; the new one comes with the next page.
  if (dokument_ && !seite_ausstehend_ && !fehler_) return;
  geraetNeu();
}

void Drucker::Waehle(int index) {
  pruefeVorhanden();
  if (index < 0 || index >= liste_.Count()) throw Druckfehler("Ungültiger Druckerindex");
  dokumentSchliessen(false);
  index_ = index;
  track_default_ = false;
  einstellungNeu();
}

QString Drucker::DeviceName() const { return Vorhanden() ? liste_.DeviceName(index_) : QString(); }

void Drucker::TrackDefault(bool an) {
  track_default_ = an;
  if (an && Vorhanden() && index_ != liste_.Standard()) {
    dokumentSchliessen(false);
    index_ = liste_.Standard();
    einstellungNeu();
  }
}

void Drucker::Orientation(int wert) {
  pruefeVorhanden();
  if (!liste_.Item(index_).ErlaubtAusrichtung(wert)) return;
  einst_.ausrichtung = wert;
  neuesFormat();
}

void Drucker::PaperSize(int code) {
  pruefeVorhanden();
  if (!liste_.Item(index_).ErlaubtPapier(code)) return;
  einst_.papier = code;
  neuesFormat();
}

void Drucker::PaperBin(int code) {
  pruefeVorhanden();
  if (code < kSchachtErster || code > kSchachtLetzter) return;
  einst_.schacht = code;
}

void Drucker::ColorMode(int wert) {
  pruefeVorhanden();
  if (wert == 2 && !liste_.Item(index_).ErlaubtFarbe()) return;
  if (wert == 1 || wert == 2) einst_.farbmodus = wert;
}

void Drucker::Copies(int n) {
  pruefeVorhanden();
  einst_.kopien = std::clamp(n, 1, 9999);
}

double Drucker::Width() const {
  const QRectF s = Seitenlayout(einst_, QMarginsF()).fullRect(QPageLayout::Millimeter);
  return s.width() * kTwipsProMm;
}

double Drucker::Height() const {
  const QRectF s = Seitenlayout(einst_, QMarginsF()).fullRect(QPageLayout::Millimeter);
  return s.height() * kTwipsProMm;
}

void Drucker::Width(double twips) {
  pruefeVorhanden();
  if (!std::isfinite(twips)) return;
  benutzerformat(geschriebenesMass(twips), Height() / kTwipsProMm);
}

void Drucker::Height(double twips) {
  pruefeVorhanden();
  if (!std::isfinite(twips)) return;
  benutzerformat(Width() / kTwipsProMm, geschriebenesMass(twips));
}

void Drucker::benutzerformat(double breite_mm, double hoehe_mm) {
  einst_.papier = kPapierBenutzerdefiniert;
  // The stored size is the portrait size; the arguments are as oriented.
  const bool quer = einst_.ausrichtung == 2;
  einst_.breite_mm = quer ? hoehe_mm : breite_mm;
  einst_.hoehe_mm = quer ? breite_mm : hoehe_mm;
  neuesFormat();
}

bool Drucker::vorZeichnen() {
  if (fehler_) return false;  // the failure was reported once; EndDoc closes
  pruefeVorhanden();
  try {
    if (!dokument_) {
      dokument_ = liste_.Item(index_).Oeffne(einst_, titel_);
      ziel_ = std::make_unique<PainterZiel>(dokument_->Geraet(), false);
      if (!ziel_->painter().isActive()) throw Druckfehler("Druckausgabe kann nicht beginnen");
      setzeZiel(ziel_.get());
      seite_ = 1;
      seite_ausstehend_ = false;
      if (mitschnitt()) mitschnitt()->Seitenwechsel(seite_);
    } else if (seite_ausstehend_) {
      seite_ausstehend_ = false;
      geraetNeu();
      dokument_->NeueSeite(einst_);
      ++seite_;
      if (mitschnitt()) mitschnitt()->Seitenwechsel(seite_);
    }
  } catch (...) {
    fehler_ = true;
    throw;
  }
  return true;
}

void Drucker::NewPage() {
  // Without a document there is no page to end; no empty page is made.
  if (dokument_ && !fehler_) seite_ausstehend_ = true;
  CurrentX(0);
  CurrentY(0);
}

void Drucker::dokumentSchliessen(bool abbrechen) {
  // Also a job whose document failed to open ends here: the next job starts
  // fresh.
  const bool war_fehler = fehler_;
  fehler_ = false;
  if (!dokument_) return;
  std::unique_ptr<Druckdokument> d = std::move(dokument_);
  if (ziel_) ziel_->beenden();
  setzeZiel(nullptr);
  ziel_.reset();
  seite_ausstehend_ = false;
  seite_ = 0;
  if (abbrechen) {
    d->Abbrechen();
    return;
  }
  if (war_fehler) {
    // Keep what was printed before the failure, as paper would; the failure
    // itself has been reported already.
    try {
      d->Abschliessen();
    } catch (const Druckfehler&) {
      d->Abbrechen();
    }
    return;
  }
  d->Abschliessen();
}

void Drucker::EndDoc() {
  if (!dokument_ && !fehler_) return;
  // The printer object starts the next job with its defaults, also when
  // writing this one fails.
  struct Zuruecksetzen {
    Drucker& d;
    ~Zuruecksetzen() {
      d.geraetNeu();  // a format set during the last page counts from now on
      d.setzeStandard();
    }
  } zuruecksetzen{*this};
  dokumentSchliessen(false);
}

namespace {

std::unique_ptr<Drucker>& einzigerDrucker() {
  static std::unique_ptr<Drucker> drucker;
  return drucker;
}

}  // namespace

Drucker& Printer() {
  auto& d = einzigerDrucker();
  if (!d) d = std::make_unique<Drucker>(Druckerliste::ausUmgebung());
  return *d;
}

Drucker& Printer_neu(Druckerliste liste) {
  auto& d = einzigerDrucker();
  d.reset();
  d = std::make_unique<Drucker>(std::move(liste));
  return *d;
}

void Printer_freigeben() { einzigerDrucker().reset(); }

void Drucker::KillDoc() {
  if (!dokument_ && !fehler_) return;
  dokumentSchliessen(true);
  geraetNeu();
  setzeStandard();
}

}  // namespace kalmor::platform
