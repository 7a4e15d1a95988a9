#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the server need.
# Skips apt entirely when everything is already present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-5compat-dev
    libqt6sql6-sqlite qt6-image-formats-plugins libqt6gui6
    libsqlite3-dev sqlite3
    libssl-dev openssl ca-certificates
    libmd4c-dev libmd4c-html0-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libdw-dev libunwind-dev
    clang libclang-rt-14-dev
    zlib1g-dev
    curl chromium python3 python3-aiosmtpd python3-websockets python3-hypercorn
    slapd ldap-utils
    shared-mime-info
)

# Only the tests and benches use these: the load generator and the web server
# the benches measure against.
test_packages=(
    wrk nginx-light
)
packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
