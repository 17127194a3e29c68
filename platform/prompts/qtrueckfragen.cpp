#include "qtrueckfragen.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kalmor/zahlfelder.h"
#include "kalmor/text.h"

namespace kalmor::platform {
namespace {

void deutscheKnoepfe(QDialogButtonBox* k) {
  if (!k) return;
  if (auto* b = k->button(QDialogButtonBox::Ok)) b->setText(QStringLiteral("OK"));
  if (auto* b = k->button(QDialogButtonBox::Cancel)) b->setText(QStringLiteral("Abbrechen"));
}

QDialogButtonBox* okAbbrechen(QDialog* d) {
  auto* k = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  deutscheKnoepfe(k);
  QObject::connect(k, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(k, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return k;
}

// A German message box; the result is the vb code of the button pressed.
int Meldung(QWidget* besitzer, const QString& Prompt, int Buttons, const QString& Title, const QString& Details);

// "Beschreibung|Muster|..." to Qt's "Beschreibung (Muster);;...". Qt filters by the
// patterns in the last brackets; the dialog hides them (HideNameFilterDetails), so it
// shows each description as the program wrote it, with or without its own pattern.
QString qtFilter(const QString& filter) {
  const QStringList teile = filter.split('|');
  QStringList r;
  for (qsizetype i = 0; i + 1 < teile.size(); i += 2)
    r << teile[i] + " (" + QString(teile[i + 1]).replace(';', ' ') + ")";
  return r.join(QStringLiteral(";;"));
}

// The window the user works in when a box or dialog of the program opens, and the control
// that has the keyboard there. The box is that window's own, so it stands over it; when it
// closes, the keyboard goes back to that window and control, as the program's own windows
// give it back (a box without an owner would hand it to whichever window the window system
// picks).
class Oeffner {
 public:
  explicit Oeffner(QWidget* besitzer)
      : fenster_(besitzer ? besitzer->window() : QApplication::activeWindow()),
        fokus_(fenster_ ? fenster_->focusWidget() : nullptr) {}
  ~Oeffner() {
    if (!fenster_ || !fenster_->isVisible()) return;
    if (fokus_ && fokus_->window() == fenster_ && fokus_->isVisible() && fokus_->isEnabled())
      fokus_->setFocus(Qt::ActiveWindowFocusReason);
    fenster_->activateWindow();
  }
  Oeffner(const Oeffner&) = delete;
  Oeffner& operator=(const Oeffner&) = delete;
  QWidget* fenster() const { return fenster_; }

 private:
  QPointer<QWidget> fenster_;
  QPointer<QWidget> fokus_;
};

// A dialog owned by its opener's window. It lives on the heap: should the window go while the
// dialog is open, it takes the dialog along, and the dialog reads as cancelled.
template <class D>
class Eigener_Dialog {
 public:
  template <class... A>
  explicit Eigener_Dialog(A&&... a) : d_(new D(std::forward<A>(a)...)) {}
  ~Eigener_Dialog() { delete d_.data(); }
  Eigener_Dialog(const Eigener_Dialog&) = delete;
  Eigener_Dialog& operator=(const Eigener_Dialog&) = delete;
  D* operator->() const { return d_.data(); }
  // The dialog's result (Rejected when it went with its window).
  int exec() { return d_ ? d_->exec() : QDialog::Rejected; }
  // False once the dialog went with its window.
  explicit operator bool() const { return !d_.isNull(); }

 private:
  QPointer<D> d_;
};

}  // namespace

const std::vector<Grundfarbe>& Grundfarben() {
  static const std::vector<Grundfarbe> farben = {
      {"Schwarz", RGB(0, 0, 0)},        {"Dunkelrot", RGB(128, 0, 0)},  {"Grün", RGB(0, 128, 0)},
      {"Olivgrün", RGB(128, 128, 0)},   {"Marineblau", RGB(0, 0, 128)}, {"Violett", RGB(128, 0, 128)},
      {"Blaugrün", RGB(0, 128, 128)},   {"Grau", RGB(128, 128, 128)},   {"Silber", RGB(192, 192, 192)},
      {"Rot", RGB(255, 0, 0)},          {"Hellgrün", RGB(0, 255, 0)},   {"Gelb", RGB(255, 255, 0)},
      {"Blau", RGB(0, 0, 255)},         {"Fuchsie", RGB(255, 0, 255)},  {"Aquamarin", RGB(0, 255, 255)},
      {"Weiß", RGB(255, 255, 255)},
  };
  return farben;
}

// --- font dialog ----------------------------------------------------------------

Schriftdialog::Schriftdialog(const Schriftwahl& vorgabe, int flags, QWidget* parent)
    : QDialog(parent), vorgabe_(vorgabe), flags_(flags) {
  setObjectName(QStringLiteral("Schriftdialog"));
  setWindowTitle(QStringLiteral("Schriftart"));
  auto* form = new QFormLayout;

  cbo_schriftart = new QComboBox(this);
  cbo_schriftart->setObjectName(QStringLiteral("cbo_schriftart"));
  cbo_schriftart->setEditable(true);
  // The editable boxes take what was typed, not the first entry that starts with it.
  cbo_schriftart->setCompleter(nullptr);
  cbo_schriftart->addItems(QFontDatabase::families());
  // The preset stays as written, also when the system lacks that font.
  cbo_schriftart->setCurrentText(vorgabe.FontName);
  form->addRow(QStringLiteral("Schriftart:"), cbo_schriftart);

  cbo_schriftschnitt = new QComboBox(this);
  cbo_schriftschnitt->setObjectName(QStringLiteral("cbo_schriftschnitt"));
  cbo_schriftschnitt->addItems({QStringLiteral("Standard"), QStringLiteral("Kursiv"), QStringLiteral("Fett"),
                                QStringLiteral("Fett Kursiv")});
  cbo_schriftschnitt->setCurrentIndex((vorgabe.FontBold ? 2 : 0) + (vorgabe.FontItalic ? 1 : 0));
  form->addRow(QStringLiteral("Schriftschnitt:"), cbo_schriftschnitt);

  cbo_schriftgrad = new QComboBox(this);
  cbo_schriftgrad->setObjectName(QStringLiteral("cbo_schriftgrad"));
  cbo_schriftgrad->setEditable(true);
  cbo_schriftgrad->setCompleter(nullptr);
  for (int g : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    cbo_schriftgrad->addItem(QString::number(g));
  cbo_schriftgrad->setCurrentText(QString::number(vorgabe.FontSize));
  lbl_schriftgrad = new QLabel(QStringLiteral("Schriftgrad:"), this);
  form->addRow(lbl_schriftgrad, cbo_schriftgrad);
  const bool mit_groesse = !(flags & cdlCFNoSizeSel);
  cbo_schriftgrad->setVisible(mit_groesse);
  lbl_schriftgrad->setVisible(mit_groesse);

  fra_effekte = new QGroupBox(QStringLiteral("Effekte"), this);
  fra_effekte->setObjectName(QStringLiteral("fra_effekte"));
  auto* effekte = new QFormLayout(fra_effekte);
  chk_durchgestrichen = new QCheckBox(QStringLiteral("Durchgestrichen"), fra_effekte);
  chk_durchgestrichen->setObjectName(QStringLiteral("chk_durchgestrichen"));
  chk_durchgestrichen->setChecked(vorgabe.FontStrikethru);
  chk_unterstrichen = new QCheckBox(QStringLiteral("Unterstrichen"), fra_effekte);
  chk_unterstrichen->setObjectName(QStringLiteral("chk_unterstrichen"));
  chk_unterstrichen->setChecked(vorgabe.FontUnderline);
  cbo_farbe = new QComboBox(fra_effekte);
  cbo_farbe->setObjectName(QStringLiteral("cbo_farbe"));
  int gewaehlt = -1;
  for (const Grundfarbe& g : Grundfarben()) {
    if (g.farbe == vorgabe.Color) gewaehlt = cbo_farbe->count();
    cbo_farbe->addItem(QString::fromUtf8(g.name), QVariant::fromValue(static_cast<int>(g.farbe)));
  }
  if (gewaehlt < 0) {
    // A colour outside the basic ones (set elsewhere) is kept as it is.
    gewaehlt = cbo_farbe->count();
    cbo_farbe->addItem(QStringLiteral("Benutzerdefiniert"), QVariant::fromValue(static_cast<int>(vorgabe.Color)));
  }
  cbo_farbe->setCurrentIndex(gewaehlt);
  effekte->addRow(chk_durchgestrichen);
  effekte->addRow(chk_unterstrichen);
  effekte->addRow(QStringLiteral("Farbe:"), cbo_farbe);
  fra_effekte->setVisible(flags & cdlCFEffects);

  lbl_beispiel = new QLabel(QStringLiteral("AaBbYyZz"), this);
  lbl_beispiel->setObjectName(QStringLiteral("lbl_beispiel"));
  lbl_beispiel->setMinimumHeight(48);
  lbl_beispiel->setAlignment(Qt::AlignCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(fra_effekte);
  auto* beispiel = new QGroupBox(QStringLiteral("Beispiel"), this);
  (new QVBoxLayout(beispiel))->addWidget(lbl_beispiel);
  layout->addWidget(beispiel);
  layout->addWidget(okAbbrechen(this));

  for (QComboBox* c : {cbo_schriftart, cbo_schriftschnitt, cbo_schriftgrad, cbo_farbe})
    connect(c, &QComboBox::currentTextChanged, this, [this] { zeigeBeispiel(); });
  for (QCheckBox* c : {chk_durchgestrichen, chk_unterstrichen})
    connect(c, &QCheckBox::toggled, this, [this] { zeigeBeispiel(); });
  zeigeBeispiel();
}

Schriftwahl Schriftdialog::ergebnis() const {
  Schriftwahl s = vorgabe_;
  const QString name = cbo_schriftart->currentText().trimmed();
  if (!name.isEmpty()) s.FontName = name;
  const int schnitt = cbo_schriftschnitt->currentIndex();
  s.FontBold = schnitt >= 2;
  s.FontItalic = schnitt == 1 || schnitt == 3;
  if (!(flags_ & cdlCFNoSizeSel)) s.FontSize = schriftgrad().value_or(vorgabe_.FontSize);
  if (flags_ & cdlCFEffects) {
    s.FontStrikethru = chk_durchgestrichen->isChecked();
    s.FontUnderline = chk_unterstrichen->isChecked();
    s.Color = static_cast<Farbwert>(cbo_farbe->currentData().toInt());
  }
  return s;
}

// The size box is read as every number box of the program is ("1 000" is 1000, a
// decimal comma a point). The preset stands while its text is untouched, also when it
// lies outside the range.
std::optional<double> Schriftdialog::schriftgrad() const {
  const QString text = cbo_schriftgrad->currentText();
  if (text == QString::number(vorgabe_.FontSize)) return vorgabe_.FontSize;
  const double g = Zahlwert(Von_Utf8_ersetzend(text.toStdString()));
  if (g < kKleinsterSchriftgrad || g > kGroessterSchriftgrad) return std::nullopt;
  return g;
}

// OK with a size that cannot be taken says so and leaves the dialog open at the size box.
void Schriftdialog::accept() {
  if (!(flags_ & cdlCFNoSizeSel) && !schriftgrad()) {
    Meldung(this,
            QStringLiteral("Der Schriftgrad muss eine Zahl zwischen %1 und %2 sein.")
                .arg(kKleinsterSchriftgrad)
                .arg(kGroessterSchriftgrad),
            vbOKOnly | vbExclamation, windowTitle(), QString());
    cbo_schriftgrad->setFocus(Qt::OtherFocusReason);
    cbo_schriftgrad->lineEdit()->selectAll();
    return;
  }
  QDialog::accept();
}

void Schriftdialog::zeigeBeispiel() {
  const Schriftwahl s = ergebnis();
  QFont f(s.FontName);
  f.setPointSizeF(std::clamp(s.FontSize > 0 ? s.FontSize : 10.0, 4.0, 48.0));
  f.setBold(s.FontBold);
  f.setItalic(s.FontItalic);
  f.setUnderline(s.FontUnderline);
  f.setStrikeOut(s.FontStrikethru);
  lbl_beispiel->setFont(f);
  QPalette p = lbl_beispiel->palette();
  p.setColor(QPalette::WindowText, Farbe_zu_QColor(s.Color));
  lbl_beispiel->setPalette(p);
}

// --- printer set-up ----------------------------------------------------------------

Druckerdialog::Druckerdialog(const Druckerwahl& vorgabe, QWidget* parent)
    : QDialog(parent), vorgabe_(vorgabe) {
  setObjectName(QStringLiteral("Druckerdialog"));
  setWindowTitle(QStringLiteral("Druckereinrichtung"));
  auto* form = new QFormLayout;
  cbo_drucker = new QComboBox(this);
  cbo_drucker->setObjectName(QStringLiteral("cbo_drucker"));
  cbo_drucker->addItems(vorgabe.drucker);
  cbo_drucker->setCurrentIndex(vorgabe.index);
  form->addRow(QStringLiteral("Name:"), cbo_drucker);
  chk_druckindatei = new QCheckBox(QStringLiteral("Ausgabe in Datei"), this);
  chk_druckindatei->setObjectName(QStringLiteral("chk_druckindatei"));
  chk_druckindatei->setChecked(vorgabe.in_datei);
  form->addRow(chk_druckindatei);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(okAbbrechen(this));
}

Druckerwahl Druckerdialog::ergebnis() const {
  Druckerwahl d = vorgabe_;
  if (cbo_drucker->currentIndex() >= 0) d.index = cbo_drucker->currentIndex();
  d.in_datei = chk_druckindatei->isChecked();
  return d;
}

// --- the prompts ----------------------------------------------------------------

bool QtRueckfragen::kopflos() {
  if (qEnvironmentVariableIntValue("KALMOR_KOPFLOS") == 1) return true;
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

void QtRueckfragen::pruefeKopflos(const QString& art, const QString& titel, const QString& text) const {
  if (!zeigen_erzwingen_ && kopflos())
    throw UnerwarteteRueckfrage("Rückfrage ohne Bildschirm (" + art.toStdString() + "): \"" +
                                titel.toStdString() + "\" \"" + text.toStdString() + "\"");
}

namespace {

// The sentence that ends a text cut for its box.
const QString kGekuerzt = QStringLiteral("\n…\n(Der ganze Text steht in den Details.)");

// A message box that never grows taller than the screen it opens on, with its buttons: a text
// too long for it is cut after a line or a word, and the whole text goes into the details the
// user can unfold (before the details the caller gave), with room kept for them. The box takes
// its size only once it is shown, so the cut is made as it is shown, before it is painted and
// placed over its window.
class Meldungsbox final : public QMessageBox {
 public:
  Meldungsbox(QWidget* besitzer, const QString& text, const QString& details)
      : QMessageBox(besitzer), text_(text), details_(details) {
    setText(text);
    if (!details.isEmpty()) setDetailedText(details);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    Passe_ein();
    Details_ohne_Standard();
    QMessageBox::showEvent(e);  // sizes the box and places it over its window
    platziert_ = true;
  }
  // Unfolded, the details make the box taller downwards: it moves up as far as that takes.
  void resizeEvent(QResizeEvent* e) override {
    QMessageBox::resizeEvent(e);
    const QScreen* bildschirm = screen();
    if (!platziert_ || !isVisible() || !bildschirm) return;
    const QRect frei = bildschirm->availableGeometry();
    QRect r = frameGeometry();
    if (r.bottom() > frei.bottom()) r.moveBottom(frei.bottom());
    if (r.top() < frei.top()) r.moveTop(frei.top());
    if (r.topLeft() != pos()) move(r.topLeft());
  }

 private:
  // The height the box may take: the screen's free height less the window's frame and, where
  // it has details, the room they take unfolded.
  int Hoechste_Hoehe() const {
    const QScreen* bildschirm = screen();
    if (!bildschirm) return QWIDGETSIZE_MAX;
    int rahmen = frameGeometry().height() - geometry().height();
    if (rahmen <= 0) rahmen = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    int details = 0;
    if (const QTextEdit* feld = findChild<QTextEdit*>()) {
      const QWidget* teil = feld->parentWidget() && feld->parentWidget() != this ? feld->parentWidget() : feld;
      const auto* gitter = qobject_cast<const QGridLayout*>(layout());
      details = teil->sizeHint().height() + std::max(gitter ? gitter->verticalSpacing() : 0, 0);
    }
    return bildschirm->availableGeometry().height() - rahmen - details;
  }

  // The button that unfolds the details answers nothing: a click leaves the keyboard on it,
  // and as a dialog's button it would then take Return from the default button and fold the
  // details again. Return keeps pressing the default answer.
  void Details_ohne_Standard() {
    for (QPushButton* knopf : findChildren<QPushButton*>()) {
      if (buttonRole(knopf) != QMessageBox::ActionRole) continue;
      knopf->setAutoDefault(false);
      knopf->setDefault(false);
    }
  }

  void Passe_ein() {
    if (eingepasst_) return;
    eingepasst_ = true;
    // Visible now: each setText lays the box out and sizes it.
    setText(text_);
    if (height() <= Hoechste_Hoehe()) return;
    setDetailedText(details_.isEmpty() ? text_ : text_ + QStringLiteral("\n\n") + details_);
    const int hoechste = Hoechste_Hoehe();
    // The longest beginning that fits, cut after a line or a word where there is one.
    const auto anfang = [this](qsizetype n) {
      QString t = text_.left(n);
      const qsizetype umbruch = std::max(t.lastIndexOf(QLatin1Char('\n')), t.lastIndexOf(QLatin1Char(' ')));
      if (umbruch > n / 2) t.truncate(umbruch);
      return t + kGekuerzt;
    };
    qsizetype passt = 0, zu_lang = text_.size();
    while (zu_lang - passt > 1) {
      const qsizetype mitte = passt + (zu_lang - passt) / 2;
      setText(anfang(mitte));
      (height() <= hoechste ? passt : zu_lang) = mitte;
    }
    setText(anfang(passt));
  }

  QString text_;
  QString details_;
  bool eingepasst_ = false;
  bool platziert_ = false;
};

int Meldung(QWidget* besitzer, const QString& Prompt, int Buttons, const QString& Title, const QString& Details) {
  const Oeffner oeffner(besitzer);
  Eigener_Dialog<Meldungsbox> box(oeffner.fenster(), Prompt, Details);
  box->setWindowTitle(Title);
  switch (Buttons & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  struct Knopf { const char* text; QMessageBox::ButtonRole rolle; int ergebnis; };
  std::vector<Knopf> knoepfe;
  switch (Buttons & 0x7) {
    case vbOKCancel: knoepfe = {{"OK", QMessageBox::AcceptRole, vbOK}, {"Abbrechen", QMessageBox::RejectRole, vbCancel}}; break;
    case vbAbortRetryIgnore:
      knoepfe = {{"Abbrechen", QMessageBox::RejectRole, vbAbort}, {"Wiederholen", QMessageBox::AcceptRole, vbRetry},
                 {"Ignorieren", QMessageBox::AcceptRole, vbIgnore}};
      break;
    case vbYesNoCancel:
      knoepfe = {{"Ja", QMessageBox::YesRole, vbYes}, {"Nein", QMessageBox::NoRole, vbNo},
                 {"Abbrechen", QMessageBox::RejectRole, vbCancel}};
      break;
    case vbYesNo: knoepfe = {{"Ja", QMessageBox::YesRole, vbYes}, {"Nein", QMessageBox::NoRole, vbNo}}; break;
    case vbRetryCancel:
      knoepfe = {{"Wiederholen", QMessageBox::AcceptRole, vbRetry}, {"Abbrechen", QMessageBox::RejectRole, vbCancel}};
      break;
    default: knoepfe = {{"OK", QMessageBox::AcceptRole, vbOK}}; break;
  }
  std::vector<QPushButton*> gebaut;
  for (const Knopf& k : knoepfe) gebaut.push_back(box->addButton(QString::fromUtf8(k.text), k.rolle));
  const std::size_t standard = std::min<std::size_t>(static_cast<std::size_t>((Buttons >> 8) & 0x3), gebaut.size() - 1);
  box->setDefaultButton(gebaut[standard]);
  // Escape answers Abbrechen where there is one, otherwise the only button.
  int escape = -1;
  for (std::size_t i = 0; i < knoepfe.size(); ++i)
    if (knoepfe[i].ergebnis == vbCancel) escape = static_cast<int>(i);
  if (escape < 0 && knoepfe.size() == 1) escape = 0;
  if (escape >= 0) box->setEscapeButton(gebaut[static_cast<std::size_t>(escape)]);
  box.exec();
  for (std::size_t i = 0; i < gebaut.size() && box; ++i)
    if (box->clickedButton() == gebaut[i]) return knoepfe[i].ergebnis;
  return escape >= 0 ? knoepfe[static_cast<std::size_t>(escape)].ergebnis : knoepfe.back().ergebnis;
}

}  // namespace

int QtRueckfragen::MsgBox(const QString& Prompt, int Buttons, const QString& Title) {
  return MsgBox(Prompt, Buttons, Title, QString());
}

int QtRueckfragen::MsgBox(const QString& Prompt, int Buttons, const QString& Title, const QString& Details) {
  pruefeKopflos(QStringLiteral("MsgBox"), Title, Prompt);
  return Meldung(besitzer_, Prompt, Buttons, Title, Details);
}

// Open and save share one German file dialog; they differ in mode and captions.
bool QtRueckfragen::Zeige_Dateidialog(Dateiwahl& d, bool speichern) {
  pruefeKopflos(speichern ? QStringLiteral("Datei speichern") : QStringLiteral("Datei öffnen"), d.DialogTitle,
                d.FileName);
  const Oeffner oeffner(besitzer_);
  Eigener_Dialog<QFileDialog> dlg(oeffner.fenster(), d.DialogTitle, d.InitDir);
  dlg->setOption(QFileDialog::DontUseNativeDialog, true);
  dlg->setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg->setFileMode(!speichern && (d.Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dlg->setLabelText(QFileDialog::LookIn, speichern ? QStringLiteral("Speichern in:") : QStringLiteral("Suchen in:"));
  dlg->setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
  dlg->setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dlg->setLabelText(QFileDialog::Accept, speichern ? QStringLiteral("Speichern") : QStringLiteral("Öffnen"));
  dlg->setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
  dlg->setOption(QFileDialog::HideNameFilterDetails, true);
  if (!d.Filter.isEmpty()) dlg->setNameFilter(qtFilter(d.Filter));
  if (!d.FileName.isEmpty()) dlg->selectFile(d.FileName);
  if (dlg.exec() != QDialog::Accepted || !dlg || dlg->selectedFiles().isEmpty()) return false;
  d.FileName = dlg->selectedFiles().first();
  return true;
}

bool QtRueckfragen::ShowOpen(Dateiwahl& d) { return Zeige_Dateidialog(d, false); }

bool QtRueckfragen::ShowSave(Dateiwahl& d) { return Zeige_Dateidialog(d, true); }

bool QtRueckfragen::ShowPrinter(Druckerwahl& d) {
  pruefeKopflos(QStringLiteral("Druckereinrichtung"), QString(), QString());
  const Oeffner oeffner(besitzer_);
  Eigener_Dialog<Druckerdialog> dlg(d, oeffner.fenster());
  if (dlg.exec() != QDialog::Accepted || !dlg) return false;
  d = dlg->ergebnis();
  return true;
}

bool QtRueckfragen::ShowFont(Schriftwahl& s, int Flags) {
  pruefeKopflos(QStringLiteral("Schriftart"), QString(), s.FontName);
  const Oeffner oeffner(besitzer_);
  Eigener_Dialog<Schriftdialog> dlg(s, Flags, oeffner.fenster());
  if (dlg.exec() != QDialog::Accepted || !dlg) return false;
  s = dlg->ergebnis();
  return true;
}

bool QtRueckfragen::ShowColor(Farbwert& Color, int Flags) {
  pruefeKopflos(QStringLiteral("Farbe"), QString(), QString());
  const Oeffner oeffner(besitzer_);
  Eigener_Dialog<QColorDialog> dlg(oeffner.fenster());
  dlg->setOption(QColorDialog::DontUseNativeDialog, true);
  dlg->setWindowTitle(QStringLiteral("Farbe"));
  if (Flags & cdlCCRGBInit) dlg->setCurrentColor(Farbe_zu_QColor(Color));
  deutscheKnoepfe(dlg->findChild<QDialogButtonBox*>());
  if (dlg.exec() != QDialog::Accepted || !dlg) return false;
  Color = QColor_zu_Farbe(dlg->selectedColor());
  return true;
}

}  // namespace kalmor::platform
