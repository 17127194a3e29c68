// Small helpers of the platform tests: a temporary folder, running the
// poppler tools on a PDF, and a virtual printer configuration.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalmor::platform::test {

// Output of a program, empty when it cannot run.
inline QString Programmausgabe(const QString& programm, const QStringList& argumente) {
  QProcess p;
  p.start(programm, argumente);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int Seitenzahl(const QString& pdf) {
  const QString info = Programmausgabe(QStringLiteral("pdfinfo"), {pdf});
  for (const QString& z : info.split('\n'))
    if (z.startsWith(QLatin1String("Pages:"))) return z.mid(6).trimmed().toInt();
  return -1;
}

// Text of one page (1-based), layout kept.
inline QString Seitentext(const QString& pdf, int seite) {
  return Programmausgabe(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), QString::number(seite), QStringLiteral("-l"),
                          QString::number(seite), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A page rendered at the given resolution.
inline QImage Seitenbild(const QString& pdf, int seite, int dpi, const QString& ordner) {
  const QString stamm = ordner + QStringLiteral("/seite");
  Programmausgabe(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(seite),
                   QStringLiteral("-l"), QString::number(seite), QStringLiteral("-singlefile"), pdf, stamm});
  return QImage(stamm + QStringLiteral(".ppm"));
}

inline void Schreibe(const QString& pfad, const QByteArray& inhalt) {
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(inhalt);
}

}  // namespace kalmor::platform::test
