#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Orvalda needs.
# Quick when everything is already there: apt is only called for what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libsqlcipher-dev
  libquazip1-qt6-dev libpugixml-dev libkainjow-mustache-dev qt6-pdf-dev
  libgtest-dev libgmock-dev
  qt6-webengine-dev libcpp-httplib-dev libssl-dev
  libcups2-dev libfontconfig-dev libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
  xdg-utils
  # The windows' check on a real X server: a virtual one, four window managers for its other runs
  # (xfwm4 and KDE's KWin start inside a D-Bus session of their own) and the usual capture tool (xwd,
  # in x11-apps).
  xvfb openbox metacity x11-apps xfwm4 kwin-x11 dbus
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
