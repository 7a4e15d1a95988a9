#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits with ctest's status.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install_deps.sh
./scripts/build.sh "$@"

cd "${KESTRO_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)"
