/*
 * Wraps Qt and, on Unix systems, getrusage in independent functions that keep no state between
 * calls; a folder lookup that finds nothing falls back to the home or working directory, and a
 * resource figure that cannot be read becomes 0.
 */
#include "system.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace kalmor::platform {

QString Programmordner() {
  // Qt knows the program's path only once the application object exists.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString Dokumentenordner() {
  const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return d.isEmpty() ? QDir::homePath() : d;
}

QString Windowsordner() {
  const QString w = qEnvironmentVariable("KALMOR_WINDOWSORDNER");
  // A variable that is set but empty counts as unset.
  if (!w.isEmpty()) return w;
  const QString c = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return c.isEmpty() ? QDir::homePath() : c;
}

QString Befehlszeile(const QStringList& argumente) {
  // Element 0 is the program name, so {"p", "a", "b"} gives "a b", and a list of one or none gives
  // an empty string.
  return argumente.mid(1).join(QLatin1Char(' ')).trimmed();
}

void Warte_mit_Ereignissen(int millisekunden, bool (*fertig)(void*), void* kontext) {
  QElapsedTimer uhr;
  uhr.start();
  // With zero or negative time the condition is not even called once.
  while (uhr.elapsed() < millisekunden) {
    if (fertig && fertig(kontext)) return;
    const qint64 rest = millisekunden - uhr.elapsed();
    // The condition may have used up the time, and a negative rest would become a huge unsigned
    // sleep below.
    if (rest <= 0) break;
    if (QCoreApplication::instance()) {
      // Returns early when no events are pending; handlers run inside this call and may re-enter
      // the caller's code.
      QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(std::min<qint64>(rest, 20)));
    }
    // Do not spin the processor while nothing happens.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(rest, 10)));
  }
}

bool Starte_Programm(const QString& programm, const QStringList& argumente) {
  if (programm.isEmpty()) return false;
  return QProcess::startDetached(programm, argumente);
}

long long Spitzenspeicher_Bytes() {
#if defined(__unix__) || defined(__APPLE__)
  rusage nutzung{};
  if (getrusage(RUSAGE_SELF, &nutzung) != 0) return 0;
#if defined(__APPLE__)
  return static_cast<long long>(nutzung.ru_maxrss);  // bytes there
#else
  return static_cast<long long>(nutzung.ru_maxrss) * 1024;  // kilobytes on Linux
#endif
#else
  return 0;
#endif
}

double Prozessorsekunden() {
#if defined(__unix__) || defined(__APPLE__)
  rusage nutzung{};
  if (getrusage(RUSAGE_SELF, &nutzung) != 0) return 0;
  // For example, 2 s and 500000 microseconds give 2.5.
  const auto sekunden = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  return sekunden(nutzung.ru_utime) + sekunden(nutzung.ru_stime);
#else
  return 0;
#endif
}

}  // namespace kalmor::platform
