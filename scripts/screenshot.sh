#!/bin/sh
# Grabs the Korvex main window with one open task, without a screen, into
# docs/korvex.png. Usage: scripts/screenshot.sh [build folder]
set -e
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$BUILD" --target KorvexScreenshot Korvex
CONFIG=$(mktemp -d)
trap 'rm -rf "$CONFIG"' EXIT
mkdir -p "$ROOT/docs"
XDG_CONFIG_HOME="$CONFIG" QT_QPA_PLATFORM=offscreen "$BUILD/bin/KorvexScreenshot" "$ROOT/docs/korvex.png"
echo "written: docs/korvex.png"
