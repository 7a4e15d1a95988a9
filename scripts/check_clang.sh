#!/usr/bin/env bash
# Parses with clang (-fsyntax-only: no code is generated) what scripts/fuzz.sh
# compiles with it while every other build uses gcc, so that code only gcc
# takes fails here rather than in the next fuzzing session:
#
#   scripts/check_clang.sh [--all | --sources] [build dir]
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
#
# With --sources it parses instead each source of src/ that a unity batch
# compiles after another one, on its own: such a source compiles in its batch
# even when it misses an include that an earlier source of the batch has. The
# first source of a batch, and a source outside batches, is compiled on its own
# by the build itself. Only the Qt headers of the precompiled header (QtCore's
# QByteArray, QString, QList, QMap, QHash, QObject, QDebug) are taken as given;
# the build without unity batches (scripts/sanitize.sh) checks those too. ctest
# runs it as clang_parses_each_source_on_its_own.
#
# A source parsed on its own stays so while neither it nor a header it reaches
# changes: scripts/sources_parsed_alone.txt keeps a digest of each such source
# with its headers, and only the sources whose digest it lacks are parsed
# (KESTRO_PARSE_EVERY_SOURCE=1: all of them). With --sources --record the file
# is written anew once every source passes; commit it with the change.
set -euo pipefail
cd "$(dirname "$0")/.."

scope=fuzz
record=0
if [[ ${1:-} == --all || ${1:-} == --sources ]]; then
    scope=${1#--}
    shift
fi
if [[ $scope == sources && ${1:-} == --record ]]; then
    record=1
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

exec python3 - "$PWD" "$build_dir/compile_commands.json" "${KESTRO_JOBS:-$(nproc)}" "$scope" "$record" <<'EOF'
import concurrent.futures, functools, hashlib, json, os, re, shlex, subprocess, sys, tempfile

root, commands_path, jobs, scope = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
record = sys.argv[5] == "1"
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
    folders = {"all": ("src/", "fuzz/"), "sources": ("src/",)}.get(scope, ("fuzz/",))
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


def batched_sources(entry):
    """The sources a unity batch includes after its first one, each as an
    entry of its own with the batch's flags; nothing for other entries."""
    batch = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    args = entry.get("arguments") or shlex.split(entry["command"])
    output = args[args.index("-o") + 1] if "-o" in args else ""
    if os.sep + "Unity" + os.sep not in batch or not output.startswith("src/"):
        return []
    with open(batch) as unit:
        included = re.findall(r'^#include "([^"]+)"', unit.read(), re.MULTILINE)
    entries = []
    for source in included[1:]:
        own = [source if os.path.normpath(os.path.join(entry["directory"], arg)) == batch else arg for arg in args]
        entries.append({"directory": entry["directory"], "arguments": own, "file": source})
    return entries


include_line = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


@functools.lru_cache(maxsize=None)
def read_text(path):
    with open(path, "rb") as file:
        return file.read()


@functools.lru_cache(maxsize=None)
def direct_includes(path):
    """The project headers a file includes (every #include line, conditional
    or not) and the names of the others."""
    found = []
    for kind, name in include_line.findall(read_text(path).decode("utf-8", "replace")):
        if kind == "<":
            found.append("<%s>" % name)
            continue
        for base in (os.path.dirname(path), os.path.join(root, "src")):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                found.append(candidate)
                break
        else:
            found.append('"%s"' % name)
    return found


def source_digest(source):
    """A digest of the source and of every project header it reaches."""
    reached, waiting = {source}, [source]
    while waiting:
        for name in direct_includes(waiting.pop()):
            if name not in reached:
                reached.add(name)
                if not name.startswith(("<", '"')):
                    waiting.append(name)
    digest = hashlib.sha1()
    for name in sorted(reached):
        outside = name.startswith(("<", '"'))
        digest.update((name if outside else os.path.relpath(name, root)).encode() + b"\0")
        if not outside:
            digest.update(read_text(name) + b"\0")
    return digest.hexdigest()


record_path = os.path.join(root, "scripts", "sources_parsed_alone.txt")
entries = json.load(open(commands_path))
digests = {}
if scope == "sources":
    entries = [source for entry in entries for source in batched_sources(entry)]
    if not entries:
        sys.exit("check_clang.sh: no unity batch of src/ in %s (configured with -DKESTRO_UNITY=OFF?)" % commands_path)
    digests = {os.path.relpath(e["file"], root): source_digest(os.path.normpath(e["file"])) for e in entries}
    recorded = set()
    if os.path.isfile(record_path) and os.environ.get("KESTRO_PARSE_EVERY_SOURCE") != "1":
        with open(record_path) as lines:
            recorded = {tuple(line.split()) for line in lines if not line.startswith("#") and line.strip()}
    every = len(entries)
    entries = [e for e in entries if (digests[os.path.relpath(e["file"], root)], os.path.relpath(e["file"], root)) not in recorded]
    print("check_clang.sh: %d of %d sources changed since %s parsed them on their own"
          % (len(entries), every, os.path.relpath(record_path, root)), flush=True)
commands = [c for c in (clang_command(n, e) for n, e in enumerate(entries)) if c]
if not commands and scope != "sources":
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
if record and not failed:
    with open(record_path, "w") as out:
        out.write("# Sources that clang parsed on their own, each after a digest of its text and\n"
                  "# of the headers it reaches (scripts/check_clang.sh --sources --record).\n")
        for source, digest in sorted(digests.items()):
            out.write("%s %s\n" % (digest, source))
    print("check_clang.sh: wrote %s" % os.path.relpath(record_path, root))
sys.exit(1 if failed else 0)
EOF
