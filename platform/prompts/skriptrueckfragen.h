// SkriptRueckfragen: answers prompts from a script and records every prompt.
// A script entry matches a prompt by its kind, title, text and style (several
// messages share a title, so the title alone is not enough); the first unused
// matching entry answers, an entry marked `immer` answers any number of
// times. A prompt without a matching entry is recorded and thrown as
// UnerwarteteRueckfrage at once.
#pragma once

#include "rueckfragen.h"

#include <optional>
#include <vector>

namespace kalmor::platform {

class SkriptRueckfragen final : public Rueckfragen {
public:
  struct Antwort {
    Rueckfrageart art = Rueckfrageart::MsgBox;
    QString titel;                   // exact title
    std::optional<QString> text;     // exact text; nullopt: any text
    bool text_enthaelt = false;      // text matches as a part of the prompt
    std::optional<int> stil;         // exact style; nullopt: any style
    int ergebnis = vbOK;             // MsgBox result
    bool ok = true;                  // dialogs: OK (true) or Cancel (false)
    Dateiwahl datei;                 // ShowOpen, ShowSave: FileName taken on OK
    Druckerwahl drucker;             // ShowPrinter: index and in_datei taken on OK
    Schriftwahl schrift;             // ShowFont: taken on OK (as far as the flags allow)
    Farbwert farbe = 0;              // ShowColor: taken on OK
    bool immer = false;
    bool benutzt = false;
  };
  struct Protokoll {
    Rueckfrageart art;
    QString titel;
    QString text;
    int stil = 0;
    int ergebnis = 0;      // MsgBox result, or 1 OK / 0 Cancel for dialogs
    bool erwartet = true;
    QString ordner;        // ShowOpen, ShowSave: the folder the dialog opened in
    QString details;       // MsgBox: the details under its text (empty where it has none)
  };

  // Expect a message box and answer it.
  SkriptRueckfragen& erwarteMsgBox(const QString& titel, std::optional<QString> text,
                                   std::optional<int> stil, int ergebnis, bool immer = false);
  SkriptRueckfragen& erwarte(Antwort a);

  int MsgBox(const QString& Prompt, int Buttons, const QString& Title) override;
  int MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) override;
  bool ShowOpen(Dateiwahl& d) override;
  bool ShowSave(Dateiwahl& d) override;
  bool ShowPrinter(Druckerwahl& d) override;
  bool ShowFont(Schriftwahl& s, int Flags) override;
  bool ShowColor(Farbwert& Color, int Flags) override;

  const std::vector<Protokoll>& protokoll() const { return protokoll_; }
  // Script entries that were never used (a test expecting a prompt that did
  // not come can check this is empty).
  std::vector<Antwort> unbenutzt() const;

private:
  Antwort& suche(Rueckfrageart art, const QString& titel, const QString& text, int stil);
  std::vector<Antwort> skript_;
  std::vector<Protokoll> protokoll_;
};

}  // namespace kalmor::platform
