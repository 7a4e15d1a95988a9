#!/usr/bin/env bash
# Builds one libFuzzer target with clang, ASan and UBSan into build-fuzz/ and
# runs it over a copy of its seed corpus: scripts/fuzz.sh <target> [seconds].
# Only the target asked for and the module libraries it links are built, with
# $KESTRO_BUILD_JOBS jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
if [[ ! -f "fuzz/$target.cpp" ]]; then
    echo "No fuzz target '$target'; there are:" >&2
    ls fuzz/*.cpp | xargs -n1 basename | sed -e 's/\.cpp$//' -e '/^replay_main$/d' >&2
    exit 2
fi
./scripts/install_deps.sh
build_dir=${KESTRO_BUILD_DIR:-build-fuzz}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
    -DKESTRO_FUZZ=ON -DKESTRO_SANITIZE=address,undefined -DKESTRO_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target "$target" -j "${KESTRO_BUILD_JOBS:-$(nproc)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "fuzz/corpus/$target/." "$work/"
"$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$work"
