#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds every plug-in as VST3 and LV2 bundles
# and installs them into ~/.vst3 and ~/.lv2.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWELL_BUILD_DIR:-$top/build}"

"$top/scripts/install-packages.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build" --prefix "$HOME"

echo "Installed into $HOME/.vst3 and $HOME/.lv2"
