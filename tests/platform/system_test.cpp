// Operating-system services: the command line as the program takes it, the
// folder in place of the Windows directory, waiting that keeps dispatching
// events, and starting a program with an argument list.
#include "system.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace kalmor::platform;

namespace {

TEST(System, Befehlszeile) {
  EXPECT_EQ(Befehlszeile({QStringLiteral("kalmor")}), QString());
  EXPECT_EQ(Befehlszeile({QStringLiteral("kalmor"), QStringLiteral("steuer.ini")}), QStringLiteral("steuer.ini"));
  // A name with blanks arrives in pieces and is taken whole.
  EXPECT_EQ(Befehlszeile({QStringLiteral("kalmor"), QStringLiteral("Netz"), QStringLiteral("Nord.ini")}),
            QStringLiteral("Netz Nord.ini"));
}

TEST(System, WindowsordnerAusDerUmgebung) {
  qputenv("KALMOR_WINDOWSORDNER", "/tmp/kalmor-windows");
  EXPECT_EQ(Windowsordner(), QStringLiteral("/tmp/kalmor-windows"));
  qunsetenv("KALMOR_WINDOWSORDNER");
  EXPECT_FALSE(Windowsordner().isEmpty());
  EXPECT_FALSE(Dokumentenordner().isEmpty());
  EXPECT_FALSE(Programmordner().isEmpty());
}

TEST(System, WartenVerteiltEreignisseUndEndetMitDerBedingung) {
  bool ausgeloest = false;
  QTimer::singleShot(0, [&] { ausgeloest = true; });
  Warte_mit_Ereignissen(60000, [](void* k) { return *static_cast<bool*>(k); }, &ausgeloest);
  EXPECT_TRUE(ausgeloest);
}

TEST(System, ProgrammStarten) {
  EXPECT_TRUE(Starte_Programm(QStringLiteral("true"), {QStringLiteral("K_NEUES.HLP")}));
  EXPECT_FALSE(Starte_Programm(QStringLiteral("/gibt/es/nicht/hilfe"), {}));
  EXPECT_FALSE(Starte_Programm(QString(), {}));
}

}  // namespace
