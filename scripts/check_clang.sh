#!/usr/bin/env bash
# Parses with clang (-fsyntax-only: no code is generated) what scripts/fuzz.sh
# compiles with it while every other build uses gcc, so that code only gcc
# takes fails here rather than in the next fuzzing session:
#
#   scripts/check_clang.sh [--all] [build dir]
#
# Parses each fuzz source and, per module, one translation unit of all its
# headers (fuzz/CMakeLists.txt); with --all also every source of src/, one
# parse per unity batch (several times the CPU). The flags come from the build
# directory's compile_commands.json (default build/ or $KESTRO_BUILD_DIR,
# configured first when it has none). $KESTRO_JOBS limits the parallel parses
# (default: every core). ctest runs it as clang_parses_fuzz_targets_and_headers.
set -euo pipefail
cd "$(dirname "$0")/.."

scope=fuzz
if [[ ${1:-} == --all ]]; then
    scope=all
    shift
fi
build_dir=${1:-${KESTRO_BUILD_DIR:-build}}
if [[ ! -f "$build_dir/compile_commands.json" ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DKESTRO_TESTS=ON >/dev/null
fi
if ! command -v clang++ >/dev/null; then
    echo "check_clang.sh: clang++ is missing; scripts/install_deps.sh tests installs it" >&2
    exit 2
fi

exec python3 - "$PWD" "$build_dir/compile_commands.json" "${KESTRO_JOBS:-$(nproc)}" "$scope" <<'EOF'
import concurrent.futures, json, os, shlex, subprocess, sys, tempfile

root, commands_path, jobs, scope = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
build_dir = os.path.dirname(os.path.abspath(commands_path))
# gcc's options that clang does not know.
dropped = {"-Winvalid-pch", "-Wno-subobject-linkage"}
work = tempfile.TemporaryDirectory()


def clang_command(number, entry):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    args = entry.get("arguments") or shlex.split(entry["command"])
    output = args[args.index("-o") + 1] if "-o" in args else ""
    # What moc and rcc generate exists only after a build.
    generated = "_autogen" + os.sep in source or os.sep + ".rcc" + os.sep in source
    folders = ("src/", "fuzz/") if scope == "all" else ("fuzz/",)
    if not output.startswith(folders) or generated:
        return None
    kept = ["clang++", "-fsyntax-only", "-Wno-unknown-warning-option"]
    rest = iter(args[1:])
    for arg in rest:
        if arg in ("-o", "-c"):
            if arg == "-o":
                next(rest)
        elif arg == "-include":
            header = next(rest)
            if header.endswith("cmake_pch.hxx"):
                # A copy: beside the original clang would find gcc's .gch and
                # refuse it.
                copy = os.path.join(work.name, "pch_%d.hxx" % number)
                with open(header) as original, open(copy, "w") as out:
                    out.write(original.read())
                header = copy
            kept += ["-include", header]
        elif arg not in dropped and os.path.normpath(os.path.join(entry["directory"], arg)) != source:
            kept.append(arg)
    kept.append(source)
    return entry["directory"], kept, os.path.relpath(source, build_dir)


commands = [c for c in (clang_command(n, e) for n, e in enumerate(json.load(open(commands_path)))) if c]
if not commands:
    sys.exit("check_clang.sh: no fuzz target in %s (configured with -DKESTRO_TESTS=ON?)" % commands_path)


def parse(command):
    directory, args, label = command
    run = subprocess.run(args, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode, label, run.stdout


failed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for code, label, text in pool.map(parse, commands):
        if code != 0:
            failed += 1
            print("clang refuses %s:\n%s" % (label, text), flush=True)
print("check_clang.sh: %d of %d translation units refused by clang" % (failed, len(commands)))
sys.exit(1 if failed else 0)
EOF
