// The operating-system services the program uses: its own folder, the
// user's documents folder, a configurable folder in place of the Windows
// directory, the command line, waiting while events are dispatched, and
// starting an external viewer, and the peak memory of the process.
#pragma once

#include <QString>
#include <QStringList>

namespace kalmor::platform {

// The folder of the running program (where libdorvalix.so, KALMOR.VRS and
// the help file lie).
QString Programmordner();
// The user's documents folder.
QString Dokumentenordner();
// The folder that stands in for the Windows directory (old settings and
// control files): KALMOR_WINDOWSORDNER when set, else the user's
// configuration folder.
QString Windowsordner();
// The command line after the program name, joined by blanks, as the program
// takes it: empty for a normal start.
QString Befehlszeile(const QStringList& argumente);
// Waits the given time while dispatching events, measured by elapsed time
// (a slow event does not lengthen the wait by its own length each round).
// The condition, when given, ends the wait early once it holds.
void Warte_mit_Ereignissen(int millisekunden, bool (*fertig)(void*) = nullptr, void* kontext = nullptr);
// Starts a program with an argument list (no shell, no quoting rules);
// false when it cannot be started.
bool Starte_Programm(const QString& programm, const QStringList& argumente);
// The most resident memory the process has held so far, in bytes (0 when the
// system does not tell).
long long Spitzenspeicher_Bytes();
// The processor seconds the process has used so far (user and system), which a
// busy machine does not stretch as it stretches the wall clock.
double Prozessorsekunden();

}  // namespace kalmor::platform
