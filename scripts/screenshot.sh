#!/bin/sh
# Draws, without a screen and in the programs' fonts, the Korvex main window
# with one open task into docs/korvex.png, and the regions editor, the
# conditions editor, the monthly-climate form, the input help of Rs, the
# conditions editor's previews of a plane wall and Evalora's protocol page
# into docs/screens/*.png. Usage: scripts/screenshot.sh [build folder]
set -e
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$BUILD" --target KorvexScreenshot Korvex
CONFIG=$(mktemp -d)
trap 'rm -rf "$CONFIG"' EXIT
mkdir -p "$ROOT/docs/screens"
XDG_CONFIG_HOME="$CONFIG" QT_QPA_PLATFORM=offscreen "$BUILD/bin/KorvexScreenshot" "$ROOT/docs"
echo "written: docs/korvex.png docs/screens/regions.png docs/screens/conditions.png" \
     "docs/screens/monthly.png docs/screens/rs-help.png docs/screens/conditions-preview.png" \
     "docs/screens/evalora-protocol.png"
