#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lirvan need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libglib2.0-dev libjpeg62-turbo-dev libgtest-dev
  # Qt's own words (the message boxes' buttons) in the user's language.
  qt6-translations-l10n
  shared-mime-info desktop-file-utils locales
  fonts-comic-neue fonts-urw-base35 fonts-dejavu-core
  # The real X server runs: Xvfb, a window manager, an X test client, and the
  # accessibility bus the journeys read the windows through (Python 3 with GObject).
  xvfb openbox xdotool dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0
  # The fuzz targets: clang and its libFuzzer and sanitizer libraries.
  clang libclang-rt-14-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # sudo resets the environment: pass the front end through it, so debconf never asks.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
