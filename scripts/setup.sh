#!/usr/bin/env bash
# Installs every Debian package that building, running and testing kolvaro needs,
# only where it is missing. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev zlib1g-dev libfontconfig-dev libfreetype-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  libasio-dev libcairo2-dev gettext
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps python3
  desktop-file-utils appstream lintian dpkg-dev file
  ejabberd libstrophe-dev libsqlite3-dev openssl iproute2
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # Our servers run from scripts/server.sh as the current user; the system service the
  # package may have started just now is stopped and kept from starting at boot.
  if [[ " ${missing[*]} " == *" ejabberd "* ]]; then
    if [ -d /run/systemd/system ]; then
      $sudo_cmd systemctl disable --now ejabberd >/dev/null 2>&1 || true
    elif command -v service >/dev/null; then
      $sudo_cmd service ejabberd stop >/dev/null 2>&1 || true
      $sudo_cmd update-rc.d ejabberd disable >/dev/null 2>&1 || true
    fi
  fi
fi
