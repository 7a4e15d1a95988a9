#!/usr/bin/env bash
# Installs what is missing (apt), builds the server program into build/ (or
# $KESTRO_BUILD_DIR) and runs it in the foreground. Options go to the server;
# "--listen 127.0.0.1:7777" and "--storage-dir ./data" are added when the
# options lack them. Ctrl-C or SIGTERM stops the server cleanly.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install_deps.sh
KESTRO_BUILD_TARGETS=kestro_server ./scripts/build.sh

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

exec "${KESTRO_BUILD_DIR:-build}/src/kestro_server_app/kestro_server" "${args[@]}"
