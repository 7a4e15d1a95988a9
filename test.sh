#!/usr/bin/env bash
# Installs what is missing: the build's packages and, unlike ./run.sh, the
# tools of the tests, benchmarks and fuzzing (GoogleTest, Google Benchmark,
# clang, clang-format, chromium, Python modules, slapd, nginx, wrk; the
# services of slapd and nginx are left stopped and disabled). Then builds
# everything into build/ (or $KESTRO_BUILD_DIR) and runs every test. Extra
# arguments go to CMake. Exits with ctest's status.
set -euo pipefail
cd "$(dirname "$0")"

echo "test.sh: checking the packages of the build, the tests, the benchmarks and fuzzing"
./scripts/install_deps.sh tests
# Tests and benchmarks on, also in a build directory that ./run.sh configured
# without them.
./scripts/build.sh -DKESTRO_TESTS=ON -DKESTRO_BENCH=ON "$@"

cd "${KESTRO_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)"
