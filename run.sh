#!/usr/bin/env bash
# Installs what the server's build needs and is missing (apt; no test tools),
# builds the server program into build/ (or $KESTRO_BUILD_DIR) and runs it in
# the foreground. Options go to the server; "--listen 127.0.0.1:7777" and
# "--storage-dir ./data" are added when the options lack them. Ctrl-C or
# SIGTERM stops the server cleanly.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install_deps.sh server

# A build directory configured here for the first time leaves the tests and
# benchmarks out, so GoogleTest and the other test tools are not needed;
# ./test.sh switches them on in the same directory, which run.sh then keeps.
build_dir=${KESTRO_BUILD_DIR:-build}
configure=()
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    configure=(-DKESTRO_TESTS=OFF -DKESTRO_BENCH=OFF)
fi
KESTRO_BUILD_DIR=$build_dir KESTRO_BUILD_TARGETS=kestro_server ./scripts/build.sh "${configure[@]}"

args=("$@")
has_option() {
    local argument
    for argument in "${args[@]}"; do
        if [[ $argument =~ ^--?$1(=|$) ]]; then
            return 0
        fi
    done
    return 1
}
has_option listen || args+=(--listen 127.0.0.1:7777)
has_option storage-dir || args+=(--storage-dir ./data)

exec "$build_dir/src/kestro_server_app/kestro_server" "${args[@]}"
