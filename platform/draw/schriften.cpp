#include "schriften.h"

#include <QCoreApplication>
#include <QFont>

#include <array>

namespace kalmor::platform {
namespace {

// Liberation Sans, Serif and Mono share the advance widths of Arial, Times New Roman and
// Courier New. MS Sans Serif, the bitmap face of the dialogs' smaller controls, has no
// outline twin; Liberation Sans at the same point size comes closest to its widths.
constexpr std::array<Schriftersatz, 4> kTabelle{{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
}};

}  // namespace

std::span<const Schriftersatz> Schriftersatztabelle() { return kTabelle; }

void Richte_Schriftersatz_ein() {
  static const bool eingerichtet = [] {
    for (const Schriftersatz& s : kTabelle)
      QFont::insertSubstitution(QString::fromLatin1(s.windowsname), QString::fromLatin1(s.gesicht));
    return true;
  }();
  (void)eingerichtet;
}

}  // namespace kalmor::platform

namespace {
// Before the first font of the program is resolved (fonts are cached once resolved).
void Schriftersatz_beim_Start() { kalmor::platform::Richte_Schriftersatz_ein(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(Schriftersatz_beim_Start)
