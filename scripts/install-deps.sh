#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lirvan need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libglib2.0-dev libjpeg62-turbo-dev libgtest-dev
  shared-mime-info desktop-file-utils
  fonts-comic-neue fonts-urw-base35 fonts-dejavu-core
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
