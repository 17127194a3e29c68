// QtRueckfragen: the prompts as real German dialogs. A headless run
// (platform "offscreen" or "minimal", or KALMOR_KOPFLOS=1) cannot answer a
// dialog, so every prompt there throws UnerwarteteRueckfrage at once instead
// of waiting for a window nobody sees.
//
// Schriftdialog is the font dialog of our own: QFontDialog has neither a
// colour nor a hidden size. It honours the flags as the Windows one does:
// with cdlCFEffects it offers underline, strikeout and a colour; with
// cdlCFNoSizeSel it hides the size and returns the preset; Cancel returns
// every preset unchanged, including a font name the system lacks. A typed
// size is read as every number box reads it (Zahlwert: "1 000" is 1000); OK
// with one it cannot take says so and leaves the dialog open.
#pragma once

#include "rueckfragen.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace kalmor::platform {

class Schriftdialog final : public QDialog {
  Q_OBJECT
public:
  Schriftdialog(const Schriftwahl& vorgabe, int flags, QWidget* parent = nullptr);
  // The choice as OK would return it.
  Schriftwahl ergebnis() const;
  // The sizes the size box takes, in points, as the common font dialog allows.
  static constexpr double kKleinsterSchriftgrad = 1, kGroessterSchriftgrad = 1638;

  QComboBox* cbo_schriftart = nullptr;
  QComboBox* cbo_schriftschnitt = nullptr;
  QComboBox* cbo_schriftgrad = nullptr;
  QLabel* lbl_schriftgrad = nullptr;
  QGroupBox* fra_effekte = nullptr;
  QCheckBox* chk_durchgestrichen = nullptr;
  QCheckBox* chk_unterstrichen = nullptr;
  QComboBox* cbo_farbe = nullptr;
  QLabel* lbl_beispiel = nullptr;

  void accept() override;

private:
  // The size typed in the size box; nothing when it is no size the dialog takes.
  std::optional<double> schriftgrad() const;
  void zeigeBeispiel();
  Schriftwahl vorgabe_;
  int flags_;
};

class Druckerdialog final : public QDialog {
  Q_OBJECT
public:
  Druckerdialog(const Druckerwahl& vorgabe, QWidget* parent = nullptr);
  Druckerwahl ergebnis() const;

  QComboBox* cbo_drucker = nullptr;
  QCheckBox* chk_druckindatei = nullptr;

private:
  Druckerwahl vorgabe_;
};

class QtRueckfragen final : public Rueckfragen {
public:
  explicit QtRueckfragen(QWidget* besitzer = nullptr) : besitzer_(besitzer) {}
  // zeigen_erzwingen: show the dialogs also headless (tests that answer them
  // from a timer).
  QtRueckfragen(QWidget* besitzer, bool zeigen_erzwingen)
      : besitzer_(besitzer), zeigen_erzwingen_(zeigen_erzwingen) {}
  static bool kopflos();

  int MsgBox(const QString& Prompt, int Buttons, const QString& Title) override;
  int MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) override;
  bool ShowOpen(Dateiwahl& d) override;
  bool ShowSave(Dateiwahl& d) override;
  bool ShowPrinter(Druckerwahl& d) override;
  bool ShowFont(Schriftwahl& s, int Flags) override;
  bool ShowColor(Farbwert& Color, int Flags) override;

private:
  bool Zeige_Dateidialog(Dateiwahl& d, bool speichern);
  void pruefeKopflos(const QString& art, const QString& titel, const QString& text) const;
  QWidget* besitzer_;
  bool zeigen_erzwingen_ = false;
};

// The 16 colours the font dialog offers, with their German names.
struct Grundfarbe {
  const char* name;
  Farbwert farbe;
};
const std::vector<Grundfarbe>& Grundfarben();

}  // namespace kalmor::platform
