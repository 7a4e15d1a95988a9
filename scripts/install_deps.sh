#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing (apt), and nothing when all
# are present, so it can run before every build.
#
#   scripts/install_deps.sh server   what building and running the server needs (./run.sh)
#   scripts/install_deps.sh [tests]  that and the tools of the tests, benchmarks
#                                    and fuzzing (./test.sh and the other scripts)
#
# Test tools that come with a system service (slapd, nginx) are installed
# without starting it and left disabled: the tests run their own instances.
set -euo pipefail

set_name=${1:-tests}

# Build tools, Qt and the libraries the server links, what it reads at run
# time (TLS roots, the MIME database for downloads, image plugins), and the
# command-line tools the README and docs/operations.md use to reach and back up
# a running server (curl, sqlite3, rsync).
server_packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-5compat-dev
    libqt6sql6-sqlite qt6-image-formats-plugins libqt6gui6
    libsqlite3-dev sqlite3
    libssl-dev openssl ca-certificates
    libmd4c-dev libmd4c-html0-dev
    libdw-dev libunwind-dev
    zlib1g-dev
    shared-mime-info
    curl rsync
)

# Only the tests, benchmarks and fuzz targets use these (systemd for
# systemd-analyze, which checks the guide's service unit).
test_packages=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang clang-format libclang-rt-14-dev
    chromium python3 python3-aiosmtpd python3-websockets python3-hypercorn
    slapd ldap-utils
    wrk nginx-light
    systemd
)

# Test packages whose installation would start a system daemon: package and service.
declare -A test_package_services=([slapd]=slapd [nginx-light]=nginx)

case "$set_name" in
server) packages=("${server_packages[@]}") ;;
tests) packages=("${server_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [server|tests]" >&2
    exit 2
    ;;
esac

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

if [[ $set_name == tests ]]; then
    echo "Installing the packages of the build, the tests, the benchmarks and fuzzing: ${missing[*]}"
else
    echo "Installing the packages the server's build needs: ${missing[*]}"
fi
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi

# Services of freshly installed packages must not start: a policy that refuses
# every start while apt runs, unless the host already has a policy of its own.
policy=/usr/sbin/policy-rc.d
own_policy=0
if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\n# Written by the Kestro Server install script while it runs apt.\nexit 101\n' |
        $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    own_policy=1
fi
remove_own_policy() {
    if ((own_policy)); then
        $SUDO rm -f "$policy"
    fi
}
trap remove_own_policy EXIT

# Daemons the install brings to this host for the first time; a service that
# exists already (from another package) is the host's own and left alone.
new_services=()
for package in "${missing[@]}"; do
    service=${test_package_services[$package]:-}
    if [[ -n $service && ! -e /etc/init.d/$service && ! -e /lib/systemd/system/$service.service ]]; then
        new_services+=("$service")
    fi
done

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# Each new daemon is stopped (should a host policy have let it start) and
# kept from starting at boot.
for service in "${new_services[@]}"; do
    if command -v systemctl >/dev/null 2>&1; then
        $SUDO systemctl disable --now "$service" >/dev/null 2>&1 ||
            $SUDO systemctl disable "$service" >/dev/null 2>&1 || true
    fi
    if [[ -x /etc/init.d/$service ]]; then
        $SUDO /etc/init.d/"$service" stop >/dev/null 2>&1 || true
        if command -v update-rc.d >/dev/null 2>&1; then
            $SUDO update-rc.d "$service" disable >/dev/null 2>&1 || true
        fi
    fi
    echo "Left the test package's service '$service' stopped and disabled."
done
