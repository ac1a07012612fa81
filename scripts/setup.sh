#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Sourced, so that the callers can use BUILD_DIR afterwards.
set -euo pipefail

PENVARA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$PENVARA_ROOT/build}"

PENVARA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools
  libqt6sql6-sqlite libqt6help6 qt6-qpa-plugins
  libsodium-dev libxlsxwriter-dev libminizip-dev libmimalloc-dev libbenchmark-dev libxxhash-dev
  python3 python3-fonttools fonts-dejavu-core fonts-liberation2
  poppler-utils unzip xvfb xauth locales
  # xdg-open hands an exported workbook to the desktop's spreadsheet application.
  xdg-utils
  # Where there is no display: a VNC server that takes a password and listens on 127.0.0.1 only.
  # Its test enciphers with python3-cryptography's DES, and makes its own network with iproute2.
  tigervnc-standalone-server tigervnc-tools python3-cryptography iproute2
  # The window manager on that VNC desktop: title bars with a close button, windows that move.
  openbox
)

penvara_install_missing() {
  local missing=()
  for p in "${PENVARA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The tests pin en_US.UTF-8; a fresh Debian image only has C.UTF-8.
  if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
  fi
}

# penvara_build [TARGET...]: configures when needed, then builds the named targets, or all of them.
# CMAKE_BUILD_PARALLEL_LEVEL limits the parallel jobs (default: one per core).
penvara_build() {
  # A build folder that a build as root left root's cannot be built in by anyone else; root
  # himself builds anywhere.
  local foreign=""
  [ "$(id -u)" != 0 ] && [ -d "$BUILD_DIR" ] && foreign=$(find "$BUILD_DIR" ! -user "$(id -u)" -print -quit 2>/dev/null)
  if [ -n "$foreign" ]; then
    echo "The build folder $BUILD_DIR holds files that are not yours (for example $foreign)," >&2
    echo "left by a build as another user (under sudo). Make it yours again with" >&2
    echo "" >&2
    echo "  sudo chown -R -h $(id -un):$(id -gn) $(printf '%q' "$BUILD_DIR")" >&2
    echo "" >&2
    echo "and run this again." >&2
    exit 1
  fi
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$PENVARA_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$BUILD_DIR" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
}

# What the program itself needs to start: the executable, its help file and the layout fonts;
# and the data generator, which the README offers for trying it with a lot of data.
PENVARA_PROGRAM_TARGETS=(penvara help_file layout_fonts penvara-gen)
