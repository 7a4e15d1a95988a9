#!/usr/bin/env bash
# Configures and builds into build/ (or $KESTRO_BUILD_DIR) with every core, or
# $KESTRO_BUILD_JOBS jobs. Extra arguments go to the CMake configure step;
# $KESTRO_BUILD_TARGETS, when set, limits the build to those targets
# (space-separated).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${KESTRO_BUILD_DIR:-build}
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
# Paths relative to the checkout, so that another clone or work tree of the
# same sources hits the same cache entries. That holds for builds without
# unity batches (scripts/sanitize.sh): a unity batch includes its sources by
# absolute path, so its entries serve only the checkout that made them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# The compiler cache would otherwise mix the build directory into every key of
# a compile with debug information, and no other clone could hit it.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "${KESTRO_BUILD_JOBS:-$(nproc)}" ${KESTRO_BUILD_TARGETS:+--target $KESTRO_BUILD_TARGETS}
