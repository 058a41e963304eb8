#!/bin/sh
# Installs the Debian packages the build needs, only when some are missing.
# Idempotent; runs as root or through sudo. With --bench also OpenBLAS and
# LAPACK, the yardstick of `make bench` (no program links them).
set -eu

# fonts-liberation: the form and protocol faces (Arial's, Times New Roman's
# and Courier New's widths); qt6-translations-l10n: Qt's own dialogs in Czech.
PKGS="cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
libqt6sql6-sqlite libzip-dev \
libgtest-dev libgmock-dev googletest ccache fonts-dejavu-core fonts-liberation \
qt6-translations-l10n qt6-pdf-dev"
if [ "${1:-}" = "--bench" ]; then
    PKGS="$PKGS libopenblas-dev liblapack-dev"
fi

missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "install-deps: missing packages:$missing (run as root or install sudo)" >&2
    exit 1
fi

echo "install-deps: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
