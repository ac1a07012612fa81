#!/usr/bin/env bash
# Installs what is missing, builds and starts Penvara.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
penvara_install_missing
# Under sudo in a clone of the user's own: only the installing needs root. The build and the
# program are his, so that no build/ of root's stops his next ./run.sh and Penvara runs as him.
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
  [ "$(stat -c %u "$PENVARA_ROOT")" = "$(id -u "$SUDO_USER" 2>/dev/null)" ]; then
  echo "Building and starting Penvara as $SUDO_USER, who owns $PENVARA_ROOT."
  exec runuser -u "$SUDO_USER" -- "$PENVARA_ROOT/run.sh" "$@"
fi
penvara_build "${PENVARA_PROGRAM_TARGETS[@]}"

# The program folder is the build folder, where the help file and the layout fonts are made,
# unless PENVARA_HOME names another one. Without a display, Penvara runs on a VNC server of its
# own that only this user reaches.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec "$PENVARA_ROOT/scripts/vnc.sh" "$BUILD_DIR/penvara" "$@"
fi
exec "$BUILD_DIR/penvara" "$@"
