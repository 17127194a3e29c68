// Real printers through QPrinter and QPrinterInfo.
#include "druckgeraet.h"
#include "papier.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kalmor::platform {
namespace {

// Runs print jobs on the installed printers through QPrinter. Systemdrucker wraps each printer Qt
// reports in a Systemgeraet, which reads resolution and margins once and hands the margins to
// every SystemDokument it opens. The document applies all settings in its constructor, before
// painting begins; later pages take over only a new layout, so colour mode, copies and bin hold
// for the whole job.
class SystemDokument final : public Druckdokument {
public:
  SystemDokument(const QPrinterInfo& info, const Druckereinstellung& e, const QMarginsF& raender,
                 const QString& titel)
      : drucker_(info, QPrinter::HighResolution), raender_(raender) {
    drucker_.setDocName(titel);
    // Puts the painter's origin at the corner of the printable area, as Geraet() promises.
    drucker_.setFullPage(false);
    drucker_.setColorMode(e.farbmodus == 2 ? QPrinter::Color : QPrinter::GrayScale);
    drucker_.setCopyCount(e.kopien);
    drucker_.setPaperSource(static_cast<QPrinter::PaperSource>(Papierquelle(e.schacht)));
    // A job with an output file becomes a PDF and does not reach the printer.
    if (!e.ausgabedatei.isEmpty()) {
      drucker_.setOutputFormat(QPrinter::PdfFormat);
      drucker_.setOutputFileName(e.ausgabedatei);
    }
    if (!drucker_.setPageLayout(Seitenlayout(e, raender_)))
      throw Druckfehler("Seitenformat vom Drucker " + info.printerName().toStdString() + " abgelehnt");
    if (!drucker_.isValid())
      throw Druckfehler("Drucker " + info.printerName().toStdString() + " nicht verfügbar");
  }
  QPaintDevice* Geraet() override { return &drucker_; }
  void NeueSeite(const Druckereinstellung& e) override {
    // Set before newPage(), so the new paper or orientation applies to the page about to start.
    drucker_.setPageLayout(Seitenlayout(e, raender_));
    if (!drucker_.newPage()) throw Druckfehler("Neue Seite nicht möglich");
  }
  void Abschliessen() override {
    if (drucker_.printerState() == QPrinter::Error) throw Druckfehler("Druckauftrag fehlgeschlagen");
  }
  void Abbrechen() noexcept override { drucker_.abort(); }

private:
  QPrinter drucker_;
  QMarginsF raender_;
};

class Systemgeraet final : public Druckgeraet {
public:
  explicit Systemgeraet(const QPrinterInfo& info) : info_(info) {
    // This printer object serves only to query the defaults; each job creates its own.
    QPrinter p(info_, QPrinter::HighResolution);
    aufloesung_ = p.resolution() > 0 ? p.resolution() : 600;
    raender_ = p.pageLayout().margins(QPageLayout::Millimeter);
  }
  QString DeviceName() const override { return info_.printerName(); }
  Druckereinstellung Grundeinstellung() const override {
    Druckereinstellung e;
    const QPageSize s = info_.defaultPageSize();
    // A default size without a Windows paper code falls back to A4.
    e.papier = s.isValid() && s.windowsId() > 0 ? s.windowsId() : kPapierA4;
    // A code missing from the table has no size there, so the printer's own millimetres are kept
    // under code 256, which Seitenlayout reads from the setting.
    if (!Suche_Papierformat(e.papier)) {
      e.papier = kPapierBenutzerdefiniert;
      const QSizeF mm = s.size(QPageSize::Millimeter);
      e.breite_mm = mm.width();
      e.hoehe_mm = mm.height();
    }
    return e;
  }
  double Aufloesung() const override { return aufloesung_; }
  QMarginsF Raender_mm() const override { return raender_; }
  std::unique_ptr<Druckdokument> Oeffne(const Druckereinstellung& e, const QString& titel) override {
    return std::make_unique<SystemDokument>(info_, e, raender_, titel);
  }

private:
  QPrinterInfo info_;
  double aufloesung_ = 600;
  QMarginsF raender_;
};

}  // namespace

std::vector<std::unique_ptr<Druckgeraet>> Systemdrucker() {
  std::vector<std::unique_ptr<Druckgeraet>> liste;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    liste.push_back(std::make_unique<Systemgeraet>(info));
  return liste;
}

QString Systemstandarddrucker() { return QPrinterInfo::defaultPrinterName(); }

}  // namespace kalmor::platform
