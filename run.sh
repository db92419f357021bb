#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
tarnwick_install "${tarnwick_packages[@]}"
# Warnings do not stop the build here: a newer compiler may warn of more.
tarnwick_build -DTARNWICK_WERROR=OFF
exec "$tarnwick_build/tarnwick" "$@"
