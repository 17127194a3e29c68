#!/usr/bin/env bash
# Installs what is missing, builds kalmor and starts it showing the bundled sample network
# (examples/ka_netz.dat). The sample is copied into the user's folder "Kelvaro AG" once, so
# the program's write-back never touches the repository; a control file there names it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The packages are checked again only when their list changed since the last check.
geprueft=build/release/.pakete-geprueft
if [ ! -f "$geprueft" ] || [ scripts/install-deps.sh -nt "$geprueft" ]; then
  bash scripts/install-deps.sh
  mkdir -p build/release && touch "$geprueft"
fi
# Configured once; later builds re-run the configuration themselves when a CMakeLists.txt
# changed, and a build with nothing to do returns at once.
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALMOR_TESTS=OFF
fi
cmake --build build/release --target kalmor dorvalix

dokumente="$(xdg-user-dir DOCUMENTS 2>/dev/null || true)"
if [ -z "$dokumente" ] || [ ! -d "$dokumente" ]; then dokumente="$HOME"; fi
ordner="$dokumente/Kelvaro AG"
mkdir -p "$ordner"
if [ ! -f "$ordner/ka_netz.dat" ]; then cp examples/ka_netz.dat "$ordner/ka_netz.dat"; fi
steuer="$ordner/beispiel.ini"
if [ ! -f "$steuer" ]; then
  # The program's profile files are Windows-1252; a path without a 1252 form keeps its bytes.
  inhalt="$(printf '[KALMOR]\r\nGraphikdatei=%s\r\nTitel=KALMOR - Beispielnetz Talsperre Elbingen' "$ordner/ka_netz.dat")"
  printf '%s\r\n' "$inhalt" | iconv -f UTF-8 -t WINDOWS-1252 > "$steuer" 2>/dev/null || printf '%s\r\n' "$inhalt" > "$steuer"
fi
# The control file is named by its full path: the program then takes it as it is, whichever
# folder it thinks is the documents folder (xdg-user-dir and Qt may differ without user-dirs).
# Without a display the program runs on Xvfb.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a build/release/bin/kalmor "$steuer"
fi
exec build/release/bin/kalmor "$steuer"
