// Virtual PDF printers: each job becomes one PDF file, written to a
// temporary file beside the target and renamed when the job ends, so a
// failed job never leaves a half-written file in place of a good one.
#include "druckgeraet.h"
#include "papier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kalmor::platform {

// Parses printer descriptions, builds the PDF printers from them and runs their jobs. A PdfDrucker
// keeps its description and opens one PdfDokument per job, which paints through a QPdfWriter into
// a QSaveFile. The first page comes with the open document, NeueSeite starts each later one, and
// Abschliessen or Abbrechen ends the job once the painter is done. Seitenlayout turns paper code,
// orientation and margins into the page layout that the system printers use as well.
QPageLayout Seitenlayout(const Druckereinstellung& e, const QMarginsF& raender_mm) {
  double b = e.breite_mm, h = e.hoehe_mm;
  // Code 256 keeps the size stored in the setting, and so does a code that the table lacks.
  if (e.papier != kPapierBenutzerdefiniert) {
    if (const auto p = Suche_Papierformat(e.papier)) {
      b = p->breite_mm;
      h = p->hoehe_mm;
    }
  }
  // ExactMatch keeps a user-defined size as given; a fuzzy match could turn one close to A4 into
  // A4.
  const QPageSize groesse(QSizeF(b, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  // The size goes in as portrait and Qt swaps the sides for landscape: A4 becomes 297 x 210 mm.
  return QPageLayout(groesse, e.ausrichtung == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     raender_mm, QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

// A code passes when it has a size to lay out: 16 is in the table, 42 is not, and 256 brings its
// size in the setting.
bool Druckgeraet::ErlaubtPapier(int code) const {
  return code == kPapierBenutzerdefiniert || Suche_Papierformat(code).has_value();
}

namespace {

class PdfDokument final : public Druckdokument {
public:
  // Opening the QSaveFile creates only the temporary file, so a folder that cannot be written to
  // shows up here, before anything is painted.
  PdfDokument(const QString& datei, const PdfDruckerBeschreibung& b, const Druckereinstellung& e,
              const QString& titel)
      : datei_(datei), beschreibung_(b) {
    if (!datei_.open(QIODevice::WriteOnly))
      throw Druckfehler("Die Druckdatei " + datei.toStdString() +
                        " kann nicht geschrieben werden: " + datei_.errorString().toStdString());
    schreiber_ = std::make_unique<QPdfWriter>(&datei_);
    schreiber_->setResolution(static_cast<int>(std::lround(b.aufloesung)));
    schreiber_->setCreator(QStringLiteral("kalmor"));
    schreiber_->setTitle(titel);
    schreiber_->setPageLayout(Seitenlayout(e, QMarginsF(b.rand_mm, b.rand_mm, b.rand_mm, b.rand_mm)));
  }
  // Covers a document dropped without an ending and one whose Abschliessen has thrown; after a
  // successful end fertig_ makes this do nothing.
  ~PdfDokument() override { Abbrechen(); }

  QPaintDevice* Geraet() override { return schreiber_.get(); }

  void NeueSeite(const Druckereinstellung& e) override {
    // With fehler_nach_seiten = 2 the first page counts 1, the next call raises it to 2, and the
    // call for page 3 throws.
    if (beschreibung_.fehler_nach_seiten >= 0 && seiten_ >= beschreibung_.fehler_nach_seiten)
      throw Druckfehler("Drucker " + beschreibung_.name.toStdString() + " antwortet nicht");
    const double r = beschreibung_.rand_mm;
    // The layout must be set before newPage(), since the writer applies it to the page it starts
    // next.
    schreiber_->setPageLayout(Seitenlayout(e, QMarginsF(r, r, r, r)));
    if (!schreiber_->newPage()) throw Druckfehler("Neue Seite nicht möglich");
    ++seiten_;
  }

  void Abschliessen() override {
    // Destroying the writer completes the PDF, so this has to come before commit(), which renames
    // the temporary file to the target.
    schreiber_.reset();  // the painter has ended; the writer has written the file
    if (datei_.error() != QFileDevice::NoError || !datei_.commit())
      throw Druckfehler("Die Druckdatei " + datei_.fileName().toStdString() +
                        " konnte nicht geschrieben werden: " + datei_.errorString().toStdString());
    fertig_ = true;
  }

  void Abbrechen() noexcept override {
    if (fertig_) return;
    // The writer goes first because it still writes into datei_ while it is being destroyed;
    // cancelWriting() then makes sure the target stays untouched.
    schreiber_.reset();
    datei_.cancelWriting();
    fertig_ = true;
  }

  // The first page exists as soon as the document is open.
  void ErsteSeite() {
    if (beschreibung_.fehler_nach_seiten == 0)
      throw Druckfehler("Drucker " + beschreibung_.name.toStdString() + " antwortet nicht");
    // The writer begins page one without newPage(), so that page is counted here and not in
    // NeueSeite.
    seiten_ = 1;
  }

private:
  // Declared before schreiber_, and so destroyed after it: the writer holds a pointer to this
  // file.
  QSaveFile datei_;
  PdfDruckerBeschreibung beschreibung_;
  std::unique_ptr<QPdfWriter> schreiber_;
  int seiten_ = 0;
  bool fertig_ = false;
};

class PdfDrucker final : public Druckgeraet {
public:
  explicit PdfDrucker(PdfDruckerBeschreibung b) : b_(std::move(b)) {}
  QString DeviceName() const override { return b_.name; }
  // Paper, orientation and colour come from the description; bin, copies and the custom size keep
  // the defaults of the struct. Landscape is the start value only where portrait is refused.
  Druckereinstellung Grundeinstellung() const override {
    Druckereinstellung e;
    e.papier = b_.papier;
    e.ausrichtung = b_.hochformat ? 1 : 2;
    e.farbmodus = b_.farbe ? 2 : 1;
    return e;
  }
  bool ErlaubtAusrichtung(int a) const override {
    return (a == 1 && b_.hochformat) || (a == 2 && b_.querformat);
  }
  bool ErlaubtFarbe() const override { return b_.farbe; }
  // A list of accepted papers can only narrow the known codes, and it applies to 256 too: with
  // "8,9" a user-defined size is refused.
  bool ErlaubtPapier(int code) const override {
    if (!Druckgeraet::ErlaubtPapier(code)) return false;
    return b_.papiere.empty() || std::find(b_.papiere.begin(), b_.papiere.end(), code) != b_.papiere.end();
  }
  double Aufloesung() const override { return b_.aufloesung; }
  QMarginsF Raender_mm() const override { return QMarginsF(b_.rand_mm, b_.rand_mm, b_.rand_mm, b_.rand_mm); }
  bool BrauchtAusgabedatei() const override { return b_.datei.isEmpty(); }
  std::unique_ptr<Druckdokument> Oeffne(const Druckereinstellung& e, const QString& titel) override {
    // Tested before the document is built, so a printer set to fail on its first page creates no
    // file.
    if (b_.fehler_nach_seiten == 0)
      throw Druckfehler("Drucker " + b_.name.toStdString() + " antwortet nicht");
    // The file chosen for the job takes precedence over the printer's fixed one.
    const QString ziel = e.ausgabedatei.isEmpty() ? b_.datei : e.ausgabedatei;
    if (ziel.isEmpty()) throw Druckfehler("Für den Drucker " + b_.name.toStdString() + " ist keine Datei gewählt");
    auto d = std::make_unique<PdfDokument>(ziel, b_, e, titel);
    d->ErsteSeite();
    return d;
  }

private:
  PdfDruckerBeschreibung b_;
};

// A word that is neither yes nor no returns vorgabe, so a typing error leaves the setting as it
// was.
bool janein(const QString& w, bool vorgabe) {
  const QString v = w.trimmed().toLower();
  if (v == "1" || v == "ja" || v == "true" || v == "-1") return true;
  if (v == "0" || v == "nein" || v == "false") return false;
  return vorgabe;
}

// Reads "0,5" as 0.5 and pulls a number outside the range to its limit: 5000 with a maximum of
// 2400 gives 2400. Text that is no number gives vorgabe.
double zahl(const QString& w, double vorgabe, double min, double max) {
  bool ok = false;
  const double d = QString(w).replace(',', '.').trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) return vorgabe;
  return std::clamp(d, min, max);
}

}  // namespace

std::unique_ptr<Druckgeraet> NeuerPdfDrucker(const PdfDruckerBeschreibung& b) {
  return std::make_unique<PdfDrucker>(b);
}

// The target stays empty, so BrauchtAusgabedatei() is true and Oeffne throws until the job names a
// file.
std::unique_ptr<Druckgeraet> Eingebauter_Pdf_Drucker() {
  PdfDruckerBeschreibung b;
  b.name = kEingebauterPdfDrucker;
  return NeuerPdfDrucker(b);
}

// Works line by line, with abschnitt and aktuell as its state. Sections may come in any order, and
// keys before the first section have no effect.
Druckerkonfiguration Lies_Druckerkonfiguration_Text(const QString& text, const QString& ordner) {
  Druckerkonfiguration k;
  enum class Abschnitt { Keiner, System, Drucker } abschnitt = Abschnitt::Keiner;
  std::optional<PdfDruckerBeschreibung> aktuell;
  // A printer is judged only when its section ends, because Name and Datei may stand anywhere in
  // it. It runs at each new section header and once after the last line.
  auto abschliessen = [&]() {
    if (aktuell && !aktuell->name.isEmpty() && !aktuell->datei.isEmpty()) k.drucker.push_back(*aktuell);
    aktuell.reset();
  };
  const QStringList zeilen = text.split('\n');
  for (QString zeile : zeilen) {
    zeile = zeile.trimmed();
    // Only a whole line can be a comment; a semicolon after a value stays part of that value.
    if (zeile.isEmpty() || zeile.startsWith(';') || zeile.startsWith('#')) continue;
    if (zeile.startsWith('[')) {
      abschliessen();
      const QString name = zeile.mid(1, zeile.indexOf(']') - 1).trimmed().toLower();
      if (name == "drucker") {
        abschnitt = Abschnitt::Drucker;
        aktuell.emplace();
      } else if (name == "system") {
        abschnitt = Abschnitt::System;
      } else {
        abschnitt = Abschnitt::Keiner;
      }
      continue;
    }
    const qsizetype gleich = zeile.indexOf('=');
    // Skips a line without "=" (-1) and one with an empty key (0). The first "=" separates, so the
    // value may contain more of them.
    if (gleich <= 0) continue;
    const QString schluessel = zeile.left(gleich).trimmed().toLower();
    const QString wert = zeile.mid(gleich + 1).trimmed();
    if (abschnitt == Abschnitt::System) {
      if (schluessel == "systemdrucker") k.systemdrucker = janein(wert, false);
      continue;
    }
    if (abschnitt != Abschnitt::Drucker || !aktuell) continue;
    PdfDruckerBeschreibung& d = *aktuell;
    if (schluessel == "name") d.name = wert;
    else if (schluessel == "datei") d.datei = wert.isEmpty() ? QString() : QDir(ordner).absoluteFilePath(wert);
    else if (schluessel == "farbe") d.farbe = janein(wert, d.farbe);
    else if (schluessel == "hochformat") d.hochformat = janein(wert, d.hochformat);
    else if (schluessel == "querformat") d.querformat = janein(wert, d.querformat);
    else if (schluessel == "papier") d.papier = static_cast<int>(zahl(wert, d.papier, 1, 32767));
    else if (schluessel == "papiere") {
      // A repeated key replaces the earlier list instead of adding to it.
      d.papiere.clear();
      for (const QString& c : wert.split(',', Qt::SkipEmptyParts)) {
        // An unreadable entry comes back as -1 and is skipped: "9, x, 11" gives 9 and 11.
        const double code = zahl(c, -1, -1, 32767);
        if (code > 0) d.papiere.push_back(static_cast<int>(code));
      }
    } else if (schluessel == "aufloesung") d.aufloesung = zahl(wert, d.aufloesung, 72, 2400);
    else if (schluessel == "rand") d.rand_mm = zahl(wert, d.rand_mm, 0, 50);
    else if (schluessel == "fehler_nach_seiten") d.fehler_nach_seiten = static_cast<int>(zahl(wert, -1, -1, 1e6));
    else if (schluessel == "standard") d.standard = janein(wert, false);
  }
  abschliessen();
  // A printer that refuses both orientations would make every job fail;
  // take it as portrait only.
  for (auto& d : k.drucker)
    if (!d.hochformat && !d.querformat) d.hochformat = true;
  return k;
}

Druckerkonfiguration Lies_Druckerkonfiguration(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly))
    throw Druckfehler("Druckerkonfiguration " + pfad.toStdString() + " nicht lesbar");
  // A configuration is small; refuse anything that is plainly not one.
  if (f.size() > (1 << 20)) throw Druckfehler("Druckerkonfiguration " + pfad.toStdString() + " zu groß");
  // The folder of the configuration file is the base for relative Datei entries, whatever the
  // working directory is.
  return Lies_Druckerkonfiguration_Text(QString::fromUtf8(f.readAll()), QFileInfo(pfad).absolutePath());
}

}  // namespace kalmor::platform
