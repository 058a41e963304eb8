#!/bin/sh
# Installs the Debian packages the build needs, only when some are missing,
# and makes the cs_CZ.UTF-8 locale the tests run under (`make test` runs
# them under C and under cs_CZ.UTF-8), only when it is missing.
# Idempotent; runs as root or through sudo. With --bench also OpenBLAS and
# LAPACK, the yardstick of `make bench` (no program links them).
set -eu

# fonts-liberation: the form and protocol faces (Arial's, Times New Roman's
# and Courier New's widths); qt6-translations-l10n: Qt's own dialogs in Czech;
# locales: the users' locale for the tests.
PKGS="cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
libqt6sql6-sqlite libzip-dev \
libgtest-dev libgmock-dev googletest ccache fonts-dejavu-core fonts-liberation \
qt6-translations-l10n qt6-pdf-dev locales"
if [ "${1:-}" = "--bench" ]; then
    PKGS="$PKGS libopenblas-dev liblapack-dev"
fi

missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# sudo only when something is to be done, and only when not root.
SUDO=""
need_root() {
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "install-deps: $1 (run as root or install sudo)" >&2
        exit 1
    fi
}

if [ -n "$missing" ]; then
    need_root "missing packages:$missing"
    echo "install-deps: installing$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# cs_CZ.UTF-8 (listed as cs_CZ.utf8): enabled in /etc/locale.gen, so that
# locale-gen keeps making it, then made; localedef where locale-gen has not.
has_czech() { locale -a 2>/dev/null | grep -qix 'cs_CZ\.utf-\{0,1\}8'; }
if ! has_czech; then
    need_root "the locale cs_CZ.UTF-8 is missing"
    echo "install-deps: generating the locale cs_CZ.UTF-8"
    if ! grep -qx 'cs_CZ.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
    has_czech || $SUDO localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
    if ! has_czech; then
        echo "install-deps: the locale cs_CZ.UTF-8 could not be made" >&2
        exit 1
    fi
fi
