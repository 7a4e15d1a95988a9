#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/ and
# runs one of them: scripts/fuzz.sh <target> [seconds].
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
./scripts/install_deps.sh
CC=clang CXX=clang++ KESTRO_BUILD_DIR=build-fuzz ./scripts/build.sh \
    -DKESTRO_FUZZ=ON -DKESTRO_SANITIZE=address,undefined -DKESTRO_BENCH=OFF
work=$(mktemp -d)
cp -r "fuzz/corpus/$target/." "$work/"
"build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$work"
