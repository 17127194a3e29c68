// The devices behind the printer object. A Druckgeraet is one entry of the
// printer list (a real printer through QPrinter, or a virtual PDF printer
// described in a configuration file); it opens a Druckdokument per print job.
// Every failure to open, to start a page or to write the result is thrown as
// Druckfehler: a print job never succeeds silently.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QPaintDevice;

namespace kalmor::platform {

class Druckfehler : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What the printer object has set on its device.
struct Druckereinstellung {
  int papier = 9;           // DEVMODE paper code (9 = A4)
  int schacht = 7;          // DEVMODE bin code
  int ausrichtung = 1;      // 1 portrait, 2 landscape
  int farbmodus = 2;        // 1 monochrome, 2 colour
  int kopien = 1;
  double breite_mm = 210;   // portrait size for paper code 256
  double hoehe_mm = 297;
  QString ausgabedatei;     // not empty: the job goes into this PDF file
};

// Paper, orientation and margins of a setting as a Qt page layout.
QPageLayout Seitenlayout(const Druckereinstellung& e, const QMarginsF& raender_mm);

class Druckdokument {
public:
  virtual ~Druckdokument() = default;
  // The device the pages are painted on; origin at the printable area.
  virtual QPaintDevice* Geraet() = 0;
  // Starts the next page with the given setting.
  virtual void NeueSeite(const Druckereinstellung& e) = 0;
  // Completes the document once the painter has ended.
  virtual void Abschliessen() = 0;
  // Drops the document without output.
  virtual void Abbrechen() noexcept = 0;
};

class Druckgeraet {
public:
  virtual ~Druckgeraet() = default;
  virtual QString DeviceName() const = 0;
  virtual Druckereinstellung Grundeinstellung() const = 0;
  virtual bool ErlaubtAusrichtung(int ausrichtung) const { return ausrichtung == 1 || ausrichtung == 2; }
  virtual bool ErlaubtFarbe() const { return true; }
  virtual bool ErlaubtPapier(int code) const;
  // True: the device writes files only and has none of its own, so every job needs
  // the file it is to write (Druckereinstellung::ausgabedatei).
  virtual bool BrauchtAusgabedatei() const { return false; }
  virtual double Aufloesung() const = 0;       // device pixels per inch
  virtual QMarginsF Raender_mm() const = 0;    // unprintable margins
  // Opens a document for the job; the first page starts with it.
  virtual std::unique_ptr<Druckdokument> Oeffne(const Druckereinstellung& e, const QString& titel) = 0;
};

// A virtual printer that writes each job as one PDF file.
struct PdfDruckerBeschreibung {
  QString name;
  QString datei;                   // the PDF written by each job; empty: the file set for the job
  bool farbe = true;
  bool hochformat = true;          // orientations it accepts
  bool querformat = true;
  int papier = 9;
  std::vector<int> papiere;        // accepted paper codes; empty: all
  double aufloesung = 600;
  double rand_mm = 5;
  int fehler_nach_seiten = -1;     // fails on starting page n + 1; -1: never
  bool standard = false;
};

std::unique_ptr<Druckgeraet> NeuerPdfDrucker(const PdfDruckerBeschreibung& b);

// The PDF printer that the platform always offers beside the installed printers
// (the default where there is none): it writes each job into the file chosen for
// that job, A4, colour, 600 dpi.
inline const QString kEingebauterPdfDrucker = QStringLiteral("PDF-Datei");
std::unique_ptr<Druckgeraet> Eingebauter_Pdf_Drucker();

// Reads the virtual printers of a configuration file:
//   [System]        Systemdrucker=1 adds the installed printers
//   [Drucker]       one section per virtual printer with the keys
//                   Name, Datei (relative to the file's folder), Farbe,
//                   Hochformat, Querformat, Papier, Papiere (codes separated
//                   by commas), Aufloesung, Rand, Fehler_nach_Seiten, Standard.
// Unknown keys and malformed values are ignored; a section without Name or
// Datei is left out. Throws Druckfehler when the file cannot be read.
struct Druckerkonfiguration {
  std::vector<PdfDruckerBeschreibung> drucker;
  bool systemdrucker = false;
};
Druckerkonfiguration Lies_Druckerkonfiguration(const QString& pfad);
Druckerkonfiguration Lies_Druckerkonfiguration_Text(const QString& text, const QString& ordner);

// The printers installed on the system (through QPrinterInfo) and the name
// of the system's default printer.
std::vector<std::unique_ptr<Druckgeraet>> Systemdrucker();
QString Systemstandarddrucker();

}  // namespace kalmor::platform
