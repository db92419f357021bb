#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
tarnwick_install "${tarnwick_packages[@]}"
tarnwick_build
exec "$tarnwick_build/tarnwick" "$@"
