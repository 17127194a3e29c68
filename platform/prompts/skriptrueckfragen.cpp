/*
 * Plays the user's part in a dialog from a prepared list of answers. The erwarte calls fill
 * skript_ first; each prompt then looks up its answer through suche, appends a record to
 * protokoll_ and copies the scripted choice into the caller's argument or result. The record is
 * written before the argument changes, so it holds the preset the caller passed in. Afterwards
 * protokoll() shows what was asked and unbenutzt() what was prepared in vain.
 */
#include "skriptrueckfragen.h"

namespace kalmor::platform {
namespace {

const char* artName(Rueckfrageart a) {
  switch (a) {
    case Rueckfrageart::MsgBox: return "MsgBox";
    case Rueckfrageart::Datei: return "Datei öffnen";
    case Rueckfrageart::Drucker: return "Drucker einrichten";
    case Rueckfrageart::Schrift: return "Schriftart";
    case Rueckfrageart::Farbe: return "Farbe";
    case Rueckfrageart::Speichern: return "Datei speichern";
  }
  return "?";
}

}  // namespace

// Order of calls matters, since suche takes the first match. An `immer` entry added before a
// one-time entry for the same prompt answers every time, and the later one stays unused.
SkriptRueckfragen& SkriptRueckfragen::erwarte(Antwort a) {
  skript_.push_back(std::move(a));
  return *this;
}

SkriptRueckfragen& SkriptRueckfragen::erwarteMsgBox(const QString& titel, std::optional<QString> text,
                                                    std::optional<int> stil, int ergebnis, bool immer) {
  Antwort a;
  a.art = Rueckfrageart::MsgBox;
  a.titel = titel;
  a.text = std::move(text);
  a.stil = stil;
  a.ergebnis = ergebnis;
  a.immer = immer;
  return erwarte(std::move(a));
}

// The returned reference points into skript_, so it holds only until the next erwarte; the callers
// read it at once and keep nothing.
SkriptRueckfragen::Antwort& SkriptRueckfragen::suche(Rueckfrageart art, const QString& titel,
                                                     const QString& text, int stil) {
  for (Antwort& a : skript_) {
    // The title is compared even when the entry leaves it empty. Printer, font and colour prompts
    // pass an empty title, so an entry for them with a title set never matches.
    if (a.art != art || (a.benutzt && !a.immer) || a.titel != titel) continue;
    if (a.text && (a.text_enthaelt ? !text.contains(*a.text) : text != *a.text)) continue;
    if (a.stil && *a.stil != stil) continue;
    // Set for `immer` entries too, so that unbenutzt() leaves them out once they have answered.
    a.benutzt = true;
    return a;
  }
  // Recorded with erwartet false before the throw, so the prompt stays in the record even if a
  // caller catches the exception.
  protokoll_.push_back(Protokoll{art, titel, text, stil, 0, false, {}, {}});
  throw UnerwarteteRueckfrage(std::string("Unerwartete Rückfrage (") + artName(art) + "): \"" +
                              titel.toStdString() + "\" \"" + text.toStdString() + "\" Stil " +
                              std::to_string(stil));
}

int SkriptRueckfragen::MsgBox(const QString& Prompt, int Buttons, const QString& Title) {
  return MsgBox(Prompt, Buttons, Title, QString());
}

int SkriptRueckfragen::MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) {
  const Antwort& a = suche(Rueckfrageart::MsgBox, Title, Prompt, Buttons);
  protokoll_.push_back(Protokoll{Rueckfrageart::MsgBox, Title, Prompt, Buttons, a.ergebnis, true, {}, Details});
  return a.ergebnis;
}

bool SkriptRueckfragen::ShowOpen(Dateiwahl& d) {
  // The preset file name serves as the text to match, and the dialog flags as the style.
  const Antwort& a = suche(Rueckfrageart::Datei, d.DialogTitle, d.FileName, d.Flags);
  protokoll_.push_back(
      Protokoll{Rueckfrageart::Datei, d.DialogTitle, d.FileName, d.Flags, a.ok ? 1 : 0, true, d.InitDir, {}});
  if (a.ok) d.FileName = a.datei.FileName;
  return a.ok;
}

bool SkriptRueckfragen::ShowSave(Dateiwahl& d) {
  const Antwort& a = suche(Rueckfrageart::Speichern, d.DialogTitle, d.FileName, d.Flags);
  protokoll_.push_back(
      Protokoll{Rueckfrageart::Speichern, d.DialogTitle, d.FileName, d.Flags, a.ok ? 1 : 0, true, d.InitDir, {}});
  if (a.ok) d.FileName = a.datei.FileName;
  return a.ok;
}

bool SkriptRueckfragen::ShowPrinter(Druckerwahl& d) {
  const Antwort& a = suche(Rueckfrageart::Drucker, QString(), QString(), 0);
  protokoll_.push_back(Protokoll{Rueckfrageart::Drucker, QString(), QString(), 0, a.ok ? 1 : 0, true, {}, {}});
  if (a.ok) {
    d.index = a.drucker.index;
    d.in_datei = a.drucker.in_datei;
  }
  return a.ok;
}

bool SkriptRueckfragen::ShowFont(Schriftwahl& s, int Flags) {
  const Antwort& a = suche(Rueckfrageart::Schrift, QString(), s.FontName, Flags);
  protokoll_.push_back(Protokoll{Rueckfrageart::Schrift, QString(), s.FontName, Flags, a.ok ? 1 : 0, true, {}, {}});
  if (!a.ok) return false;
  // Only what the dialog would offer under these flags can change.
  const Schriftwahl vorher = s;
  // Takes the whole font, so fields the entry left at their defaults arrive too: an empty name,
  // size 0. With Flags 0x200001 and a preset of 10 points, a scripted 14 bold gives 10 bold, and
  // underline, strikeout and colour stay as preset.
  s = a.schrift;
  if (Flags & cdlCFNoSizeSel) s.FontSize = vorher.FontSize;
  if (!(Flags & cdlCFEffects)) {
    s.FontUnderline = vorher.FontUnderline;
    s.FontStrikethru = vorher.FontStrikethru;
    s.Color = vorher.Color;
  }
  return true;
}

bool SkriptRueckfragen::ShowColor(Farbwert& Color, int Flags) {
  const Antwort& a = suche(Rueckfrageart::Farbe, QString(), QString(), Flags);
  protokoll_.push_back(Protokoll{Rueckfrageart::Farbe, QString(), QString(), Flags, a.ok ? 1 : 0, true, {}, {}});
  if (a.ok) Color = a.farbe;
  return a.ok;
}

// Returns copies in script order, including `immer` entries that never answered.
std::vector<SkriptRueckfragen::Antwort> SkriptRueckfragen::unbenutzt() const {
  std::vector<Antwort> r;
  for (const Antwort& a : skript_)
    if (!a.benutzt) r.push_back(a);
  return r;
}

}  // namespace kalmor::platform
