#pragma once
// The faces of the Windows fonts that the window designs, the settings and the drawing
// layers name. Each is drawn, measured and printed in a metric-compatible face (the same
// advance widths), so a caption fits where it was designed to fit and a text measured for
// paper is printed at that width. The names themselves stay the Windows names everywhere
// (settings, LOGFONTs, QFont::family()); Qt puts the face in when it resolves a font, so
// the screen, the measuring and the printer and PDF output use the same face.
#include <QString>

#include <span>

namespace kalmor::platform {

struct Schriftersatz {
  const char* windowsname;  // as the designs and the settings name it
  const char* gesicht;      // the face drawn in its place, at the same size
};

// The table of faces, one row per Windows name.
std::span<const Schriftersatz> Schriftersatztabelle();

// Puts the table into Qt's font substitution. Runs by itself when the application object
// is created; calling it again does nothing.
void Richte_Schriftersatz_ein();

}  // namespace kalmor::platform
