// Rueckfragen: every prompt the program shows the user, behind one
// interface: message boxes and the common dialogs for opening and saving a file,
// setting up the printer, choosing a font and choosing a colour.
// QtRueckfragen shows real German dialogs; SkriptRueckfragen answers from a
// script in tests and records every prompt.
#pragma once

#include "farbe.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace kalmor::platform {

// MsgBox styles (buttons + icon + default button) and results.
enum MsgBoxStil : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
  vbRetryCancel = 5, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
enum MsgBoxErgebnis : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Flags of the common dialogs that the program passes.
enum DialogFlags : int {
  cdlCFScreenFonts = 0x1, cdlCFPrinterFonts = 0x2, cdlCFEffects = 0x100,
  cdlCFANSIOnly = 0x400, cdlCFNoSizeSel = 0x200000,
  cdlCCRGBInit = 0x1,
  cdlOFNFileMustExist = 0x1000
};

// Font dialog: preset on entry, the choice on OK, unchanged on Cancel.
struct Schriftwahl {
  QString FontName;
  double FontSize = 0;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethru = false;
  Farbwert Color = 0;
  bool operator==(const Schriftwahl&) const = default;
};

// File-open dialog: FileName holds the preset and, on OK, the full path.
struct Dateiwahl {
  QString DialogTitle;
  QString Filter;   // "Beschreibung|Muster|Beschreibung|Muster"
  QString InitDir;
  QString FileName;
  int Flags = 0;
};

// Printer set-up: the printer (index into the printer list, from 0) and
// whether to print into a file.
struct Druckerwahl {
  QStringList drucker;   // device names to offer
  int index = 0;
  bool in_datei = false;
};

// Art of a prompt, for scripts and records.
enum class Rueckfrageart { MsgBox, Datei, Drucker, Schrift, Farbe, Speichern };

// A prompt nobody expected: a test script without a matching answer, or a
// headless run that would otherwise wait forever for a window.
class UnerwarteteRueckfrage : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Rueckfragen {
public:
  virtual ~Rueckfragen() = default;
  virtual int MsgBox(const QString& Prompt, int Buttons, const QString& Title) = 0;
  // The same box with details the user can unfold under the text (Qt's detailed text).
  virtual int MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) = 0;
  // The dialogs return true on OK; on Cancel they return false and leave
  // their argument as it came in.
  virtual bool ShowOpen(Dateiwahl& d) = 0;
  // File-save dialog: asks before an existing file is replaced.
  virtual bool ShowSave(Dateiwahl& d) = 0;
  virtual bool ShowPrinter(Druckerwahl& d) = 0;
  virtual bool ShowFont(Schriftwahl& s, int Flags) = 0;
  virtual bool ShowColor(Farbwert& Color, int Flags) = 0;
};

}  // namespace kalmor::platform
