#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; ends with ctest's summary.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
penvara_install_missing
penvara_build
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
