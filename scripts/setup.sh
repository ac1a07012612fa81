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

# Its arguments as words of a command line, each quoted as Penvara quotes names in its own commands.
penvara_shell_words() {
  local word out=() IFS=' '
  for word in "$@"; do
    if [[ -n "$word" && "$word" != *[!A-Za-z0-9/._+:,@%=-]* ]]; then
      out+=("$word")
    else
      out+=("'${word//\'/\'\\\'\'}'")
    fi
  done
  printf '%s' "${out[*]}"
}

# Where a run as root (an older `sudo ./run.sh`, or `sudo ./test.sh`) left files of root's in the
# build folder, the user cannot build there. He is given back root's own and nothing else: a third
# user's file is that user's to take away; a file with several names would be his under every one of
# them, wherever they lie; and the data file, its lock, backups, reports and temporary files in
# System/Vok and System/Temp are the program's to judge when it starts as him, as it does, naming
# each of root's there that it cannot use. Root himself builds anywhere.
penvara_check_build_folder() {
  [ "$(id -u)" != 0 ] && [ -d "$BUILD_DIR" ] || return 0
  local dir me who
  # The folder where it really lies: the command names no link on its way. Resolved without
  # entering it, which a folder of root's may not let the user do.
  dir=$(readlink -f -- "$BUILD_DIR")
  me=$(id -u)
  who="$(id -un):$(id -gn)"
  # find's -path takes a pattern: the folder's own name is matched as written.
  local pattern
  pattern=$(printf '%s' "$dir" | sed 's/[][*?\\]/\\&/g')
  local spared=(-path "$pattern/System/Vok" -prune -o -path "$pattern/System/Temp" -prune -o)
  local roots=(-user root ! -type l \( -type d -o -links 1 \))
  local given=0 example="" leftover="" entry owner names path
  # Each name comes last, after a tab: a name may hold tabs and new lines, an owner's name not.
  while IFS= read -r -d '' entry; do
    if [ "${entry:0:1}" = G ]; then
      given=$((given + 1))
      [ -n "$example" ] || example=${entry:1}
      continue
    fi
    entry=${entry:1}
    owner=${entry%%$'\t'*} entry=${entry#*$'\t'}
    names=${entry%%$'\t'*} path=${entry#*$'\t'}
    if [ "$owner" = root ]; then
      leftover+="  $(penvara_shell_words "$path")  (root's, with $names names)"$'\n'
    else
      leftover+="  $(penvara_shell_words "$path")  ($owner's)"$'\n'
    fi
  done < <(find "$dir" "${spared[@]}" ! -uid "$me" \( "${roots[@]}" -printf 'G%p\0' -o \
    ! \( -user root -type l \) -printf 'L%u\t%n\t%p\0' \) 2>/dev/null)

  if ((given)); then
    {
      echo "The build folder $dir holds files and folders of root's (for example"
      echo "$example), left by a run as root (under sudo). To make them yours, run"
      echo ""
      # Run from inside each folder that it opened, so that a folder swapped for a link meanwhile
      # leads it nowhere else; and it changes each only while it is still root's.
      echo "  sudo find $(penvara_shell_words "$dir" "${spared[@]}" "${roots[@]}" -execdir chown -h --from=root "$who" {} +)"
      echo ""
      echo "and run this again. It makes yours every file and folder in it that is still root's when"
      echo "it gets there, but no link, no file with several names (hard links), and nothing in"
      echo "System/Vok or System/Temp: what of root's lies there (the data file, its lock, backups,"
      echo "reports, temporary files) Penvara names itself when it starts, in the command that gives"
      echo "exactly those back."
      if [ -n "$leftover" ]; then
        echo ""
        echo "It leaves these as they are, another user's or of several names: move them out of the"
        echo "build folder, or have their owners take them back."
        echo ""
        printf '%s' "$leftover"
      fi
    } >&2
    exit 1
  fi
  if [ -n "$leftover" ]; then
    {
      echo "The build folder $dir holds what no command here makes yours, another user's or of"
      echo "several names. Where the build stops at one, move it out of the build folder, or have its"
      echo "owner take it back:"
      echo ""
      printf '%s' "$leftover"
    } >&2
  fi
}

# penvara_build [TARGET...]: configures when needed, then builds the named targets, or all of them.
# CMAKE_BUILD_PARALLEL_LEVEL limits the parallel jobs (default: one per core).
penvara_build() {
  penvara_check_build_folder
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
