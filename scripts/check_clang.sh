#!/usr/bin/env bash
# Parses with clang (-fsyntax-only: no code is generated) what scripts/fuzz.sh
# compiles with it while every other build uses gcc, so that code only gcc
# takes fails here rather than in the next fuzzing session:
#
#   scripts/check_clang.sh [--all] [build dir]
#
# Parses each fuzz source and the headers of every module (fuzz/CMakeLists.txt
# declares one translation unit per module; they are parsed here as one unit
# with the include paths and definitions of all, so each header is parsed
# once); with --all also every source of src/, one parse per unity batch
# (several times the CPU). The common Qt headers are parsed once into a clang
# precompiled header that every source includes first. The flags come from
# the build directory's compile_commands.json (default build/ or $KESTRO_BUILD_DIR,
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
dropped = {"-Wno-subobject-linkage"}
work = tempfile.TemporaryDirectory()
# Qt headers nearly every source includes: parsed once (share_precompiled_header).
common_header = os.path.join(work.name, "common_qt.hxx")
with open(common_header, "w") as out:
    for name in ("QByteArray", "QString", "QList", "QMap", "QHash", "QObject", "QDebug"):
        out.write("#include <QtCore/%s>\n" % name)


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
    if any("QtCore" in arg for arg in args):
        kept += ["-include", common_header]
    rest = iter(args[1:])
    for arg in rest:
        if arg in ("-o", "-c"):
            if arg == "-o":
                next(rest)
        elif arg not in dropped and os.path.normpath(os.path.join(entry["directory"], arg)) != source:
            kept.append(arg)
    kept.append(source)
    return entry["directory"], kept, os.path.relpath(source, build_dir)


commands = [c for c in (clang_command(n, e) for n, e in enumerate(json.load(open(commands_path)))) if c]
if not commands:
    sys.exit("check_clang.sh: no fuzz target in %s (configured with -DKESTRO_TESTS=ON?)" % commands_path)

header_folder = os.path.join("fuzz", "clang_headers") + os.sep


def is_path_option(arg):
    return arg.startswith(("-D", "-I")) or arg == "-isystem"


def split_options(args):
    """The compiler and flags of a parse without its source, and its -D, -I
    and -isystem options apart."""
    flags, paths = [], []
    rest = iter(args[:-1])
    for arg in rest:
        if arg == "-isystem":
            paths.append((arg, next(rest)))
        elif arg == "-include":
            flags += [arg, next(rest)]
        elif is_path_option(arg):
            paths.append((arg,))
        else:
            flags.append(arg)
    return flags, paths


def merge_header_units(units):
    """One parse of every module's header unit: the headers are mostly the
    same modules' reached again, and clang would parse them and Qt's once per
    module. Include paths and definitions are those of all the units."""
    if len(units) < 2:
        return units
    lines, paths = [], []
    flags = None
    for directory, args, label in units:
        unit_flags, unit_paths = split_options(args)
        flags = flags or unit_flags
        with open(args[-1]) as unit:
            lines += [line for line in unit.read().splitlines() if line not in lines]
        paths += [path for path in unit_paths if path not in paths]
    merged = os.path.join(work.name, "all_module_headers.cpp")
    with open(merged, "w") as out:
        out.write("\n".join(lines) + "\n")
    args = flags + [part for path in paths for part in path] + [merged]
    return [(units[0][0], args, "the headers of every module (%s*)" % header_folder)]


def share_precompiled_header(sources):
    """Parses the common header once into a clang precompiled header beside
    a copy of it, which -include then picks up, for the sources whose
    flags allow it (clang refuses one made with other optimisation or code
    model flags; definitions and include paths may differ). The definitions
    are those every such source has."""
    groups = {}
    for number, (directory, args, label) in enumerate(sources):
        flags, paths = split_options(args)
        if "-include" not in flags:
            continue
        at = flags.index("-include")
        with open(flags[at + 1]) as header:
            text = header.read()
        key = (text, tuple(flags[:at] + flags[at + 2:]))
        groups.setdefault(key, []).append(number)
    result = list(sources)
    for (text, flags), members in groups.items():
        if len(members) < 2:
            continue
        member_paths = [split_options(sources[n][1])[1] for n in members]
        shared = [p for p in member_paths[0] if p[0].startswith("-I") or p[0] == "-isystem"]
        shared += [p for p in member_paths[0] if p[0].startswith("-D") and all(p in m for m in member_paths)]
        header = os.path.join(work.name, "shared_pch_%d.hxx" % members[0])
        with open(header, "w") as out:
            out.write(text)
        build = [f for f in flags if f != "-fsyntax-only"] + [part for path in shared for part in path] + [
            "-x", "c++-header", header, "-o", header + ".pch"]
        built = subprocess.run(build, cwd=sources[members[0]][0], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        if built.returncode != 0:
            # Each source then parses the header itself and reports what clang says.
            continue
        for n in members:
            directory, args, label = sources[n]
            args = list(args)
            args[args.index("-include") + 1] = header
            result[n] = (directory, args, label)
    return result


headers = [c for c in commands if os.path.relpath(c[1][-1], build_dir).startswith(header_folder)]
sources = [c for c in commands if c not in headers]
commands = share_precompiled_header(sources) + merge_header_units(headers)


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
