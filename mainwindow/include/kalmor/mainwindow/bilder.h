// The pictures of the main window: the program icon and the 14 toolbar images
// (20 x 20 pixels), each in an enabled and a disabled variant.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <vector>

namespace kalmor::hauptfenster {

QIcon Programmsymbol();
// Images 1..14 in toolbar order; the disabled list draws the same shapes in grey.
std::vector<QPixmap> Werkzeugbilder(bool deaktiviert);

} // namespace kalmor::hauptfenster
