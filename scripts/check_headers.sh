#!/usr/bin/env bash
# Compiles every header of src/ on its own (one translation unit that includes
# only it, with its module's include paths, no precompiled header) into
# build-headers/ (or $KESTRO_BUILD_DIR), so that a header that misses an
# include fails here rather than in someone else's file. $KESTRO_JOBS limits
# the parallel compiles (default: every core). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${KESTRO_BUILD_DIR:-build-headers}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}

cmake -S . -B "$build_dir" -G Ninja -DKESTRO_HEADER_CHECK=ON -DKESTRO_TESTS=OFF -DKESTRO_BENCH=OFF "$@" >/dev/null
cmake --build "$build_dir" -j "${KESTRO_JOBS:-$(nproc)}" --target check_headers -- -k 0
