#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them. This build compiles every source on its own (no
# unity batches), so it also catches a source that misses an include; before
# it, scripts/check_headers.sh compiles every header on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
./scripts/check_headers.sh
KESTRO_BUILD_DIR=build-asan ./scripts/build.sh -DKESTRO_SANITIZE=address,undefined -DKESTRO_BENCH=OFF -DKESTRO_UNITY=OFF
cd build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)"
