#!/usr/bin/env bash
# Installs every Debian package the project needs (build, run, tests, benchmarks).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin geographiclib-tools
  poppler-utils xvfb xauth fonts-dejavu-core
  libxtst-dev         # XTest: the test of keys held on a real X server presses them there
  python3             # the end-to-end benchmark (scripts/bench_e2e.py)
  clang libclang-rt-14-dev
  fonts-liberation2   # the faces drawn for Arial, MS Sans Serif, Times New Roman, Courier New
  fonts-wqy-microhei  # a small CJK face: the label tests draw captions with characters the label font lacks
  fonts-lohit-guru    # a face without Latin letters: the label tests draw block labels in such a label font
  acl attr            # setfacl/getfacl/setfattr: the tests of ACL and attributes kept by a save
)

# One query for all packages keeps the check cheap when nothing is missing.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ { print $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  if ! grep -qxF "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
