#!/usr/bin/env python3
"""Moves the source tree to its by-domain layout in one pass, with git mv, and
rewrites every path that names a moved file or folder.

Run from the project root on a clean tree (it refuses a dirty one):

    python3 scripts/restructure_folders.py [--dry-run]

What it does:
  1. Drops the src/ level of every module: src/<module>/src/X -> src/<module>/X.
  2. Groups the message classes of client_server_protocol, and the request
     handlers of network_message_processor, in domain folders (DOMAINS), placed
     by the rule table below. A file that no rule places stops the script
     before anything moves, with the list, so that a new file is placed by a
     new rule rather than by a guess.
  3. Renames qtaux_core's catch-all folders after what they hold.
  4. Moves the test folders that have no twin in src/ to the folder of the code
     they test, so that tests/ mirrors src/.
  5. Rewrites includes, CMake lists and globs, scripts and documents.

Prints counts of what it moved and rewrote, and whatever still names the old
src/ infix.
"""
import os
import re
import subprocess
import sys
from collections import Counter, defaultdict
from pathlib import PurePosixPath

# ---------------------------------------------------------------------------
# Domain rules

DOMAINS = ('session', 'user', 'administration_and_options', 'permissions', 'room',
           'text_message', 'attachment', 'synchronisation', 'media')

# The protocol's own classes (message base classes, the type list, errors,
# compression, the class dispatch) and the generic field shapes that messages
# of every domain derive from live in core/, beside the domain folders, so that
# the module's top level holds folders only, as persistent_data_entities does.
CORE = 'core'

# Placed by name first: protocol core, generic shapes, and the files whose
# names do not tell their domain.
MESSAGE_STEMS = {
    'network_message': CORE,
    'network_message_class_dispatch': CORE,
    'network_message_type': CORE,
    'network_message_type_list': CORE,
    'request': CORE,
    'response': CORE,
    'response_error': CORE,
    'response_error_code': CORE,
    'message_args_compression': CORE,
    'protocol_version': CORE,
    'server_error_event': CORE,
    'fieldless_request': CORE,
    'fieldless_response': CORE,
    'id_pair_event': CORE,
    'id_pair_request': CORE,
    'id_result_response': CORE,
    'calculate_user_session_id_hash': 'session',
    'udp_crypt_key_changed_event': 'session',
    'typing_state_broadcast': 'text_message',
}

HANDLER_STEMS = {
    # Helpers of the handlers, placed with the handlers that use them.
    'attachment_record_copy': 'attachment',
    'create_text_message_pages_response_task': 'synchronisation',
    'create_users_to_rooms_chart_response_task': 'administration_and_options',
    'intercom_video_recipients': 'media',
    'session_connections': 'media',
    'text_message_attachments': 'text_message',
    'text_message_window': 'text_message',
}

# Then by the first rule whose pattern is found in the stem (a handler's stem
# without "_handler"). The order matters: a sync message about attachments is
# synchronisation, a permission message about rooms is permissions, a text
# message request about a room is text_message.
DOMAIN_RULES = [
    (r'^entity_sync_|_summary_checksums_|_id_to_last_modified_|_pages_(request|response)$|^data_sync_required_',
     'synchronisation'),
    (r'video_frame|audio_frame|screen_sharing|screen_video|camera_snapshot|key_frame|remote_control'
     r'|remote_user_input|(^|_)call(_|$)|intercom|nudge', 'media'),
    (r'permission', 'permissions'),
    (r'_options(_|$)|option_record|server_health|server_crash|simulate_server_crash|send_test_email'
     r'|test_push_notification|set_user_admin_role|force_user_to_change_its_password|users_to_rooms_chart'
     r'|^import_users_', 'administration_and_options'),
    (r'^(set_|delete_)?(handshake|init_connection|login|logout|ping|presence|user_session|idle_state'
     r'|voip_device_token|push_notification_encryption_key|renew_web_api_access_token)', 'session'),
    (r'attachment', 'attachment'),
    (r'text_message|^set_issue_|^set_meeting_', 'text_message'),
    (r'room|invite|clear_chat_history', 'room'),
    (r'user|email_address_verification', 'user'),
]

# qtaux_core's catch-all folders, by file stem.
QTAUX_CORE_FOLDERS = {
    'prime': {
        'debug_string_builder': 'text',
        'literal_concat': 'text',
        'markdown_util': 'text',
        'string_util': 'text',
        'green_timer': 'timers',
        'green_timer_context': 'timers',
        'event_loop_freeze_logger': 'timers',
        'closed_set_table': 'values',
        'host_port': 'values',
        'version': 'values',
        'random_util': 'random',
    },
    'misc': {
        'file_util': 'files',
    },
}

# Test folders without a twin in src/, and the (new) folder of the code they
# test.
TEST_FOLDERS = {
    'tests/engine/attachment': 'tests/engine/impl',
    'tests/engine/attachment_task': 'tests/engine/impl',
    'tests/engine/engine_impl': 'tests/engine/impl',
    'tests/engine/membership': 'tests/engine/impl',
    'tests/engine/room': 'tests/engine/impl',
    'tests/engine/text_message': 'tests/engine/impl',
    'tests/engine/user': 'tests/engine/impl',
    'tests/storage/storage_cache/cache': 'tests/storage/storage_cache/impl',
    'tests/storage/storage_cache/text_message': 'tests/storage/storage_cache/impl',
    'tests/storage/storage_impl/attachment': 'tests/storage/storage_impl/impl',
    'tests/storage/storage_impl/text_message': 'tests/storage/storage_impl/impl',
    'tests/qtaux/qtaux_core/green_timer': 'tests/qtaux/qtaux_core/timers',
}

# Test folders that are not code of a module: the shared test library and data.
TEST_FOLDERS_WITHOUT_TWIN = {'tests/test_support', 'tests/kestro_server_app/fixtures'}

PROTOCOL = 'src/client_server_protocol'
HANDLERS = 'src/network_message_processor/impl/handlers'
QTAUX_CORE = 'src/qtaux/qtaux_core'

TEXT_SUFFIXES = {'.cpp', '.h', '.txt', '.cmake', '.py', '.sh', '.md', '.yml', '.yaml', '.json', '.in'}
# Files without a suffix that may name paths; fuzz seeds and test data never do.
TEXT_FILES = {'.gitignore', '.ci/run'}
THIS_SCRIPT = 'scripts/restructure_folders.py'


def fail(message, items=()):
    print('restructure_folders: ' + message, file=sys.stderr)
    for item in items:
        print('    ' + item, file=sys.stderr)
    sys.exit(1)


def git(*args):
    return subprocess.run(('git',) + args, check=True, capture_output=True, text=True).stdout


def stem_of(path):
    name = PurePosixPath(path).name
    return name.rsplit('.', 1)[0] if '.' in name else name


def place_message(stem):
    if stem in MESSAGE_STEMS:
        return MESSAGE_STEMS[stem]
    for pattern, domain in DOMAIN_RULES:
        if re.search(pattern, stem):
            return domain
    return None


def place_handler(stem):
    if stem in HANDLER_STEMS:
        return HANDLER_STEMS[stem]
    base = stem[:-len('_handler')] if stem.endswith('_handler') else stem
    if base in MESSAGE_STEMS and MESSAGE_STEMS[base] != CORE:
        return MESSAGE_STEMS[base]
    return place_message(base) if stem.endswith('_handler') else None


# ---------------------------------------------------------------------------
# The moves


def module_dirs(files):
    """Folders under src/ that declare a module and keep their sources in src/."""
    modules = []
    for path in files:
        p = PurePosixPath(path)
        if p.name == 'CMakeLists.txt' and p.parts[0] == 'src' and len(p.parts) > 2:
            folder = str(p.parent)
            if any(f.startswith(folder + '/src/') for f in files):
                modules.append(folder)
    return sorted(modules)


def plan_moves(files):
    moves = {}
    modules = module_dirs(files)
    if not modules:
        fail('no module keeps its sources in a src/ folder: has the tree been moved already?')
    unplaced = []
    by_domain = defaultdict(Counter)

    for module in modules:
        prefix = module + '/src/'
        for path in files:
            if path.startswith(prefix):
                moves[path] = module + '/' + path[len(prefix):]

    # Message classes and handlers by domain.
    for old, new in list(moves.items()):
        parent = str(PurePosixPath(new).parent)
        name = PurePosixPath(new).name
        if parent == PROTOCOL:
            domain = place_message(stem_of(name))
            if domain is None:
                unplaced.append(old)
                continue
            moves[old] = f'{PROTOCOL}/{domain}/{name}'
            by_domain['client_server_protocol'][domain] += 1
        elif parent == HANDLERS:
            domain = place_handler(stem_of(name))
            if domain is None:
                unplaced.append(old)
                continue
            moves[old] = f'{HANDLERS}/{domain}/{name}'
            by_domain['handlers'][domain] += 1
    if unplaced:
        fail('no domain rule places these files; add them to MESSAGE_STEMS, HANDLER_STEMS or DOMAIN_RULES:',
             sorted(unplaced))

    # Catch-all folders: every misc/ and prime/ anywhere, by file.
    catch_all = []
    for old, new in list(moves.items()):
        p = PurePosixPath(new)
        hits = [part for part in p.parts[:-1] if part in ('misc', 'prime')]
        if not hits:
            continue
        folder = hits[0]
        stem = stem_of(p.name)
        if not str(p.parent) == f'{QTAUX_CORE}/{folder}' or stem not in QTAUX_CORE_FOLDERS[folder]:
            catch_all.append(old)
            continue
        moves[old] = f'{QTAUX_CORE}/{QTAUX_CORE_FOLDERS[folder][stem]}/{p.name}'
    if catch_all:
        fail('files of a catch-all folder that QTAUX_CORE_FOLDERS does not place:', sorted(catch_all))

    # Tests: folders without twin, and the tests of the catch-all folders.
    test_unplaced = []
    for path in files:
        p = PurePosixPath(path)
        if p.parts[0] != 'tests':
            continue
        folder = str(p.parent)
        if folder in TEST_FOLDERS:
            moves[path] = f'{TEST_FOLDERS[folder]}/{p.name}'
            continue
        if not any(part in ('misc', 'prime') for part in p.parts[:-1]):
            continue
        table = QTAUX_CORE_FOLDERS.get(p.parent.name) if p.parent.parent == PurePosixPath('tests/qtaux/qtaux_core') else None
        stem = stem_of(p.name)
        stem = stem[:-len('_test')] if stem.endswith('_test') else stem
        if table is None or stem not in table:
            test_unplaced.append(path)
        else:
            moves[path] = f'tests/qtaux/qtaux_core/{table[stem]}/{p.name}'
    if test_unplaced:
        fail('test files of a catch-all folder that no table places:', sorted(set(test_unplaced)))

    # No two files may land on one path, nor on a file that stays.
    targets = Counter(moves.values())
    staying = set(files) - set(moves)
    clashes = [t for t, n in targets.items() if n > 1] + [t for t in targets if t in staying]
    if clashes:
        fail('moves that would land on one path:', sorted(clashes))

    # tests/ mirrors src/: every test folder that holds files has a twin.
    new_files = staying | set(moves.values())
    src_dirs = {str(PurePosixPath(f).parent) for f in new_files if f.startswith('src/')}
    src_dirs |= {str(parent) for d in list(src_dirs) for parent in PurePosixPath(d).parents}
    test_dirs = {str(PurePosixPath(f).parent) for f in new_files if f.startswith('tests/')}
    orphans = []
    for d in sorted(test_dirs):
        if d == 'tests' or any(d == t or d.startswith(t + '/') for t in TEST_FOLDERS_WITHOUT_TWIN):
            continue
        if 'src/' + d[len('tests/'):] not in src_dirs:
            orphans.append(d)
    if orphans:
        fail('test folders without a twin in src/ (add them to TEST_FOLDERS):', orphans)
    return moves, by_domain


def folder_map(moves):
    """Old folder -> new folder, for every folder whose files all moved alike."""
    candidates = defaultdict(set)
    for old, new in moves.items():
        o, n = PurePosixPath(old), PurePosixPath(new)
        # Walk up both paths while the tails agree.
        while len(o.parts) > 1 and len(n.parts) > 1 and o.name == n.name:
            o, n = o.parent, n.parent
            candidates[str(o)].add((str(n), str(PurePosixPath(old).relative_to(o))))
    result = {}
    for folder, pairs in candidates.items():
        news = {n for n, _ in pairs}
        # Every file below the folder must have moved with it.
        if len(news) == 1:
            result[folder] = news.pop()
    # A folder with files that did not move keeps its path.
    return result


# ---------------------------------------------------------------------------
# Rewriting


INCLUDE_RE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(")', re.M)
# A path-like token, optionally after a CMake variable naming a base folder.
TOKEN_RE = re.compile(r'(?<![A-Za-z0-9_.*/${}-])(\$\{(?:CMAKE_CURRENT_SOURCE_DIR|PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}/)?'
                      r'([A-Za-z0-9_.*-]+(?:/[A-Za-z0-9_.*-]+)*/?)')


INCLUDE_BLOCK_RE = re.compile(r'(?:#include "[^"]+"\n)+')


def include_blocks(content):
    return [m.group(0).splitlines(True) for m in INCLUDE_BLOCK_RE.finditer(content)]


class Rewriter:
    def __init__(self, files, moves):
        self.files = set(files)
        self.moves = moves
        self.folders = folder_map(moves)
        self.dirs = {str(p) for f in files for p in PurePosixPath(f).parents}

    def new_path(self, old):
        """New path of an old file or folder, or None when it does not move."""
        if old in self.moves:
            return self.moves[old]
        if old in self.folders:
            return self.folders[old]
        return None

    @staticmethod
    def norm(path):
        return os.path.normpath(path).replace(os.sep, '/')

    def test_module_root(self, path):
        """tests/<module> of a test file (the folder with its CMakeLists.txt)."""
        p = PurePosixPath(path).parent
        while str(p) not in ('.', 'tests'):
            if str(p / 'CMakeLists.txt') in self.files:
                return str(p)
            p = p.parent
        return None

    def rewrite_include(self, includer_old, includer_new, text):
        bases = [('dir', str(PurePosixPath(includer_old).parent)), ('src', 'src')]
        root = self.test_module_root(includer_old) if includer_old.startswith('tests/') else None
        if root:
            bases.append(('module', root))
        for style, base in bases:
            target_old = self.norm(f'{base}/{text}')
            if target_old not in self.files:
                continue
            target_new = self.moves.get(target_old, target_old)
            if target_new == target_old and includer_new == includer_old:
                return text
            new_dir = str(PurePosixPath(includer_new).parent)
            if style == 'src':
                return str(PurePosixPath(target_new).relative_to('src'))
            if str(PurePosixPath(target_new).parent) == new_dir:
                return PurePosixPath(target_new).name
            if style == 'dir':
                return self.norm(os.path.relpath(target_new, new_dir))
            new_root = self.test_module_root(includer_old)
            return self.norm(os.path.relpath(target_new, new_root))
        return text

    def rewrite_token(self, file_old, file_new, var, token):
        trailing = '/' if token.endswith('/') else ''
        body = token.rstrip('/')
        glob = ''
        if '*' in body:
            # A glob: the folder part moves, the pattern stays.
            head, _, pattern = body.rpartition('/')
            if '*' in head:
                return None
            body, glob = head, '/' + pattern
        if var in ('${PROJECT_SOURCE_DIR}/', '${CMAKE_SOURCE_DIR}/'):
            bases = [('.', '.')]
        elif var == '${CMAKE_CURRENT_SOURCE_DIR}/':
            bases = [(str(PurePosixPath(file_old).parent), str(PurePosixPath(file_new).parent))]
        else:
            bases = [(str(PurePosixPath(file_old).parent), str(PurePosixPath(file_new).parent)),
                     ('.', '.'), ('src', 'src')]
        for base_old, base_new in bases:
            old = self.norm(f'{base_old}/{body}')
            if old not in self.files and old not in self.dirs:
                continue
            new = self.new_path(old)
            if new is None:
                if base_old == base_new:
                    return None
                # The naming file moved, the named one did not.
                new = old
            rel = self.norm(os.path.relpath(new, base_new))
            return rel + glob + trailing
        return None

    def rewrite_text(self, file_old, file_new, content):
        counts = Counter()

        def on_include(m):
            new = self.rewrite_include(file_old, file_new, m.group(2))
            if new != m.group(2):
                counts['includes'] += 1
            return m.group(1) + new + m.group(3)

        if file_old.endswith(('.cpp', '.h')):
            was_sorted = [block == sorted(block) for block in include_blocks(content)]
            content = INCLUDE_RE.sub(on_include, content)
            # A block of includes that was in order stays in order under its
            # new names; one kept out of order on purpose is left as it is.
            blocks = iter(was_sorted)
            content = INCLUDE_BLOCK_RE.sub(
                lambda m: ''.join(sorted(m.group(0).splitlines(True))) if next(blocks) else m.group(0), content)
            # Paths in comments of C++ files are left to the explicit edits.
            return content, counts

        def on_token(m):
            var = m.group(1) or ''
            if not var and '/' not in m.group(2):
                return m.group(0)
            new = self.rewrite_token(file_old, file_new, var, m.group(2))
            if new is None or new == m.group(2):
                return m.group(0)
            counts['paths'] += 1
            return var + new

        content = TOKEN_RE.sub(on_token, content)
        return content, counts


# ---------------------------------------------------------------------------
# Explicit edits: texts that name the old layout other than by a path.


def explicit_edits(moves):
    dispatch = PurePosixPath(moves[f'{PROTOCOL}/src/network_message_class_dispatch.h']).relative_to(PROTOCOL)
    return {
        'cmake/KestroBuild.cmake': [
            ('# A static library of every .cpp below ./src of the calling directory. Headers\n'
             '# are included by their path under the project\'s src/ directory, e.g.\n'
             '# "qtaux/qtaux_core/src/serialization/arg_list.h".\n',
             '# A static library of every .cpp and .h below the calling directory, except\n'
             '# its resources/ and any folder below it that holds a CMakeLists.txt of its\n'
             '# own (a nested module). Headers are included by their path under the\n'
             '# project\'s src/ directory, e.g. "qtaux/qtaux_core/serialization/arg_list.h".\n'),
            ('        file(GLOB_RECURSE _sources CONFIGURE_DEPENDS\n'
             '            ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp\n'
             '            ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)\n',
             '        file(GLOB_RECURSE _sources CONFIGURE_DEPENDS\n'
             '            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp\n'
             '            ${CMAKE_CURRENT_SOURCE_DIR}/*.h)\n'
             '        file(GLOB_RECURSE _nested_lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}\n'
             '            ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)\n'
             '        set(_skipped_folders resources)\n'
             '        foreach(_list IN LISTS _nested_lists)\n'
             '            get_filename_component(_folder ${_list} DIRECTORY)\n'
             '            list(APPEND _skipped_folders ${_folder})\n'
             '        endforeach()\n'
             '        set(_kept)\n'
             '        foreach(_source IN LISTS _sources)\n'
             '            file(RELATIVE_PATH _relative ${CMAKE_CURRENT_SOURCE_DIR} ${_source})\n'
             '            set(_skip FALSE)\n'
             '            foreach(_folder IN LISTS _skipped_folders)\n'
             '                string(FIND "${_relative}" "${_folder}/" _at)\n'
             '                if(_at EQUAL 0)\n'
             '                    set(_skip TRUE)\n'
             '                endif()\n'
             '            endforeach()\n'
             '            if(NOT _skip)\n'
             '                list(APPEND _kept ${_source})\n'
             '            endif()\n'
             '        endforeach()\n'
             '        set(_sources ${_kept})\n'),
        ],
        'src/kestro_server_app/CMakeLists.txt': [
            ('kestro_add_module(kestro_server_app\n',
             '# main.cpp is the program\'s, not the library\'s.\n'
             'kestro_add_module(kestro_server_app\n'
             '    EXCLUDE main.cpp\n'),
        ],
        f'{PROTOCOL}/CMakeLists.txt': [
            ('# that includes every header of src/ (not src/impl/), so that a message class\n',
             '# that includes every header of its folders (not impl/), so that a message class\n'),
            ('file(GLOB _message_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/src\n'
             '    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)\n'
             'list(REMOVE_ITEM _message_headers network_message_class_dispatch.h)\n',
             'file(GLOB_RECURSE _message_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}\n'
             '    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)\n'
             'list(FILTER _message_headers EXCLUDE REGEX "^impl/")\n'
             f'list(REMOVE_ITEM _message_headers {dispatch})\n'),
            ('"#include \\"client_server_protocol/src/${_header}\\"\\n"',
             '"#include \\"client_server_protocol/${_header}\\"\\n"'),
            ('every header of src/.\\n', 'every header of its folders but impl/.\\n'),
        ],
        f'{PROTOCOL}/src/network_message_class_dispatch.h': [
            ("// Every header of the module's src/, generated", "// Every header of the module but impl/, generated"),
        ],
        f'{PROTOCOL}/src/network_message_type_list.h': [
            ('write its header and source file in src/ (named after',
             'write its header and source file in its domain folder (named after'),
        ],
        'README.md': [
            ('    src/<module>/src/...     one static library per module (CMakeLists.txt beside src/)\n',
             '    src/<module>/...         one static library per module, with its CMakeLists.txt\n'),
        ],
        'scripts/convert_message_fields.py': [
            ('"""Rewrites simple message classes of src/client_server_protocol/src to the',
             '"""Rewrites simple message classes of src/client_server_protocol/<domain> to the'),
            ("SRC = Path(__file__).resolve().parent.parent / 'src/client_server_protocol/src'",
             "SRC = Path(__file__).resolve().parent.parent / 'src/client_server_protocol'"),
            ('client_server_protocol/src/impl/', 'client_server_protocol/impl/'),
            # The field list's include goes before the header's first include of the module.
            (r"""newh.replace('#include "client_server_protocol/src/', '#include "client_server_protocol/impl/message_fields.h"\n#include "client_server_protocol/src/', 1)""",
             r"""newh.replace('#include "client_server_protocol/', '#include "client_server_protocol/impl/message_fields.h"\n#include "client_server_protocol/', 1)"""),
        ],
    }


def apply_explicit(path_new, content, edits, counts, missing):
    for old, new in edits:
        if old not in content:
            missing.append(f'{path_new}: {old.splitlines()[0][:70]}')
            continue
        content = content.replace(old, new)
        counts['explicit edits'] += 1
    return content


# ---------------------------------------------------------------------------


def main():
    dry_run = '--dry-run' in sys.argv[1:]
    if not os.path.isfile('CMakeLists.txt') or not os.path.isdir('src') or not os.path.isdir('.git') and \
            not os.path.isfile('.git'):
        fail('run me from the project root')
    if not dry_run and git('status', '--porcelain').strip():
        fail('the tree has changes; commit or stash them first')

    files = [f for f in git('ls-files', '-z').split('\0') if f]
    moves, by_domain = plan_moves(files)
    edits = explicit_edits(moves)

    for area, counts in by_domain.items():
        print(f'{area}: ' + ', '.join(f'{d} {n}' for d, n in sorted(counts.items())))
    if dry_run:
        for old, new in sorted(moves.items()):
            print(f'{old} -> {new}')
        return

    # Every explicit edit must find its text before anything changes: a tree
    # whose files were reworded needs the table brought up to date first.
    missing = []
    for path, file_edits in edits.items():
        if not os.path.isfile(path):
            missing.append(f'{path}: file not found')
            continue
        with open(path, encoding='utf-8') as f:
            apply_explicit(path, f.read(), file_edits, Counter(), missing)
    if missing:
        fail('explicit edits whose text is not in the tree (update explicit_edits):', missing)

    # Rewrite the contents first, on the old paths, then move.
    rewriter = Rewriter(files, moves)
    totals = Counter()
    missing = []
    edit_targets = set(edits)
    for path in files:
        if path == THIS_SCRIPT or '/corpus/' in path or '/fixtures/' in path:
            continue
        if PurePosixPath(path).suffix not in TEXT_SUFFIXES and path not in TEXT_FILES:
            continue
        if not os.path.isfile(path):
            continue
        try:
            with open(path, encoding='utf-8') as f:
                content = f.read()
        except UnicodeDecodeError:
            continue
        new_path = moves.get(path, path)
        updated = content
        if path in edits:
            updated = apply_explicit(path, updated, edits[path], totals, missing)
            edit_targets.discard(path)
        updated, counts = rewriter.rewrite_text(path, new_path, updated)
        totals.update(counts)
        if updated != content:
            totals['files rewritten'] += 1
            with open(path, 'w', encoding='utf-8') as f:
                f.write(updated)
    missing += [f'{p}: file not found' for p in sorted(edit_targets)]

    for old, new in sorted(moves.items()):
        os.makedirs(os.path.dirname(new), exist_ok=True)
        subprocess.run(['git', 'mv', old, new], check=True)
    # Folders left empty by the moves.
    for folder in sorted({str(p) for old in moves for p in PurePosixPath(old).parents}, key=len, reverse=True):
        if os.path.isdir(folder) and not os.listdir(folder):
            os.rmdir(folder)

    print(f'moved {len(moves)} files; rewrote {totals["includes"]} includes and {totals["paths"]} other paths '
          f'in {totals["files rewritten"]} files; {totals["explicit edits"]} explicit edits')
    if missing:
        print('explicit edits whose text was not found (check by hand):')
        for item in missing:
            print('    ' + item)
    leftovers = subprocess.run(['git', 'grep', '-n', '-E', r'[a-z_]+/src/', '--', 'src', 'tests', 'bench', 'fuzz',
                                'cmake', 'scripts', 'docs', 'README.md', ':!scripts/restructure_folders.py'],
                               capture_output=True, text=True).stdout
    # The build folder's src/ is the build's, not a module's.
    leftovers = ''.join(line + '\n' for line in leftovers.splitlines() if not re.search(r'build[^ /]*/src/', line))
    if leftovers.strip():
        print('still naming an src/ infix (check by hand):')
        print(leftovers, end='')


if __name__ == '__main__':
    main()
