// The printer object: the printer list (Printers) and the current printer
// (Printer) with the members the layers and dialogs use. The printer is a
// Zeichenflaeche, so a paper layer draws with the same calls as a screen
// layer; its device is the printable area of the page, its resolution that of
// the printer.
//
// Document semantics:
// - the document begins at the first drawing call, never at measuring text,
//   setting fonts, scales or pens;
// - NewPage only marks a page as pending; the next drawing call starts it,
//   so ending the document right after NewPage adds no empty page;
// - EndDoc ends an open document (writes the file) and resets font, scale
//   mode and pen; without an open document it does nothing;
// - a failure while opening, starting a page or writing is thrown once as
//   Druckfehler; later drawing of that document is dropped and EndDoc closes
//   what was printed without a second error;
// - a new orientation or paper size set while a page is being drawn applies
//   from the next page on;
// - a refused orientation, colour mode, paper size or bin leaves the setting
//   as it was, so reading it back shows what the printer accepted;
// - colours go to the device unchanged: the layers decide what becomes grey
//   or black in monochrome.
// Raster operations (invert, XOR) do not exist on paper; DrawMode is ignored.
#pragma once

#include "druckgeraet.h"
#include "painterziel.h"
#include "zeichenflaeche.h"

#include <QString>

#include <memory>
#include <vector>

namespace kalmor::platform {

// Printers: the installed printers in a stable order and the default one.
class Druckerliste {
public:
  Druckerliste() = default;
  explicit Druckerliste(std::vector<std::unique_ptr<Druckgeraet>> geraete, int standard = 0);
  // The virtual printers of a configuration file (and the system's with the
  // built-in PDF printer, when it says so).
  static Druckerliste ausKonfiguration(const QString& pfad);
  // The installed printers, then the built-in PDF printer.
  static Druckerliste systemdrucker();
  // The list the program starts with: KALMOR_DRUCKER unset: the system's
  // printers and the built-in PDF printer; "keine": no printer; otherwise a
  // configuration file.
  static Druckerliste ausUmgebung();

  int Count() const { return static_cast<int>(geraete_.size()); }
  // Item i, counted from 0.
  Druckgeraet& Item(int i) const { return *geraete_.at(static_cast<std::size_t>(i)); }
  QString DeviceName(int i) const { return Item(i).DeviceName(); }
  // Index of the default printer, -1 without printers.
  int Standard() const { return geraete_.empty() ? -1 : standard_; }
  QString StandardName() const { return geraete_.empty() ? QString() : DeviceName(standard_); }

private:
  std::vector<std::unique_ptr<Druckgeraet>> geraete_;
  int standard_ = 0;
};

class Drucker final : public Zeichenflaeche {
public:
  explicit Drucker(Druckerliste liste);
  ~Drucker() override;

  Druckerliste& Printers() { return liste_; }
  bool Vorhanden() const { return liste_.Count() > 0; }
  // The current printer writes files only: each job needs its Ausgabedatei.
  bool BrauchtAusgabedatei() const { return Vorhanden() && liste_.Item(index_).BrauchtAusgabedatei(); }
  // Set Printer = Printers(i); ends an open document first.
  void Waehle(int index);
  int Druckerindex() const { return index_; }
  QString DeviceName() const;
  bool TrackDefault() const { return track_default_; }
  void TrackDefault(bool an);

  int Orientation() const { return einst_.ausrichtung; }
  void Orientation(int wert);
  int PaperSize() const { return einst_.papier; }
  void PaperSize(int code);
  int PaperBin() const { return einst_.schacht; }
  void PaperBin(int code);
  int ColorMode() const { return einst_.farbmodus; }
  void ColorMode(int wert);
  int Copies() const { return einst_.kopien; }
  void Copies(int n);
  // Paper size in twips as oriented now; writing sets paper code 256.
  double Width() const;
  double Height() const;
  void Width(double twips);
  void Height(double twips);

  void NewPage();
  void EndDoc();
  // Drops an open document without output.
  void KillDoc();
  bool DokumentOffen() const { return static_cast<bool>(dokument_); }
  int Page() const { return seite_; }
  // Print into a file: the next jobs go into this PDF file instead of the
  // printer (empty: back to the printer).
  const QString& Ausgabedatei() const { return einst_.ausgabedatei; }
  void Ausgabedatei(const QString& pfad) { einst_.ausgabedatei = pfad; }
  const QString& Dokumenttitel() const { return titel_; }
  void Dokumenttitel(const QString& t) { titel_ = t; }

protected:
  bool vorZeichnen() override;
  void clsAusfuehren() override {}

private:
  void pruefeVorhanden() const;
  void geraetNeu();
  void neuesFormat();
  // Sets a user-defined paper size, millimetres as oriented now.
  void benutzerformat(double breite_mm, double hoehe_mm);
  void einstellungNeu();
  void dokumentSchliessen(bool abbrechen);

  Druckerliste liste_;
  int index_ = -1;
  bool track_default_ = true;
  Druckereinstellung einst_;
  QString titel_ = QStringLiteral("kalmor");
  std::unique_ptr<Druckdokument> dokument_;
  std::unique_ptr<PainterZiel> ziel_;
  bool seite_ausstehend_ = false;
  bool fehler_ = false;
  int seite_ = 0;
};

// The one printer object of the program, created on first use from
// Druckerliste::ausUmgebung(). Printer_neu replaces it (a test or the set-up
// of another printer list); Printer_freigeben ends it before the
// application object goes, ending an open document without output.
Drucker& Printer();
Drucker& Printer_neu(Druckerliste liste);
void Printer_freigeben();

}  // namespace kalmor::platform
