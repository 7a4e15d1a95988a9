#!/usr/bin/env bash
# Checks the C++ lines a change touches against .clang-format, and only those:
# code that was there before is left as it is. For developers before a commit;
# CI does not run it.
#
#   scripts/check_format.sh [--fix] [base]
#
# Compares the work tree (committed or not) with base, by default where the
# branch left main (git merge-base HEAD main). Prints what clang-format would
# change and exits 1 when there is something; --fix applies it instead.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [[ ${1:-} == --fix ]]; then
    fix=1
    shift
fi
base=${1:-$(git merge-base HEAD main)}
if ! command -v git-clang-format >/dev/null; then
    echo "check_format.sh: git-clang-format is missing; scripts/install_deps.sh tests installs it" >&2
    exit 2
fi

extensions=cpp,h,cxx,hxx
if ((fix)); then
    git clang-format --force --extensions "$extensions" "$base"
    exit 0
fi
# git clang-format exits 1 both for a diff and for a failure: tell them apart
# by the output.
status=0
out=$(git clang-format --diff --extensions "$extensions" "$base") || status=$?
case "$out" in
"no modified files to format" | "clang-format did not modify any files" | "")
    ((status == 0)) || { echo "$out" >&2; exit 2; }
    echo "check_format.sh: the changed lines since ${base:0:12} follow .clang-format"
    ;;
diff*)
    echo "$out"
    echo "check_format.sh: the lines above differ from .clang-format; scripts/check_format.sh --fix${1:+ $1} applies it" >&2
    exit 1
    ;;
*)
    echo "$out" >&2
    exit 2
    ;;
esac
