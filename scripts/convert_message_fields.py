#!/usr/bin/env python3
"""Rewrites simple message classes of src/client_server_protocol/<domain> to the
field-list form of impl/message_fields.h.

Usage: convert_message_fields.py [--dry-run] file_stem...

A class is rewritten only when every piece of its .h and .cpp matches the
shape the kit generates (reading, writing, text, null values); anything else
is reported and left alone, to stay hand-written. The message tests decide.

Messages in DECLARED are rewritten from the field list given there instead of
the matching (secrets, optional trailing arguments, texts in another order):
the pieces named in 'keep' stay as written in the .cpp, and so do the extra
constructors and constants named in 'header'.
"""
import re
import sys
from pathlib import Path

SRC = Path(__file__).resolve().parent.parent / 'src/client_server_protocol'

def locate(stem):
    """The message's header and source in its domain folder, and the include
    that names the header."""
    found = [h for h in SRC.glob('*/%s.h' % stem) if h.parent.name != 'impl']
    if len(found) != 1:
        raise Skip('no single header named %s.h' % stem)
    hpath = found[0]
    return hpath, hpath.with_suffix('.cpp'), 'client_server_protocol/%s/%s.h' % (hpath.parent.name, stem)


def read_unconverted(stem):
    """The message's paths, its include and its two texts; Skip when it
    already declares its fields."""
    hpath, cpath, own_include = locate(stem)
    h, cpp = hpath.read_text(), cpath.read_text()
    if 'MESSAGE_FIELDS' in h:
        raise Skip('done')
    return hpath, cpath, own_include, h, cpp


NUMBERS = {'Int8': 'qint8', 'Int16': 'qint16', 'Int32': 'qint32', 'Int64': 'qint64'}


ISNULL_TEXT_HEAD = ['DebugStringBuilder builder(type().name())',
                    'builder.addBool(QStringLiteral("isNull()"), isNull())']


class Skip(Exception):
    pass


def camel(stem):
    return ''.join(p.capitalize() for p in stem.split('_'))


def body_of(cpp, signature_re):
    m = re.search(signature_re, cpp)
    if not m:
        raise Skip('no ' + signature_re)
    start = cpp.index('{', m.end() - 1 if cpp[m.end() - 1] == '{' else m.end())
    depth = 0
    for i in range(start, len(cpp)):
        if cpp[i] == '{':
            depth += 1
        elif cpp[i] == '}':
            depth -= 1
            if depth == 0:
                return cpp[m.start():i + 1], cpp[start + 1:i]
    raise Skip('unbalanced')


def norm(s):
    return re.sub(r'\s+', ' ', s).strip()


def convert(stem, dry):
    cls = camel(stem)
    hpath, cpath, own_include, h, cpp = read_unconverted(stem)

    # Class block in the header.
    cm = re.search(r'class %s : public (\w+)\n\{\n(.*?)\n\};\n' % cls, h, re.S)
    if not cm:
        raise Skip('class block')
    base = cm.group(1)
    block = cm.group(2)

    # The .cpp pieces.
    _, null_body = body_of(cpp, r'%s::%s\(\)\s*:' % (cls, cls))
    null_ctor = re.search(r'%s::%s\(\)\s*:(.*?)\{\s*\}' % (cls, cls), cpp, re.S)
    full_ctor = re.search(r'%s::%s\((qint32 requestId[^)]*|[^)]+)\)\s*:(.*?)\{\s*\}' % (cls, cls), cpp, re.S)
    if not null_ctor or not full_ctor:
        raise Skip('ctors')
    _, from_body = body_of(cpp, r'%s %s::fromArgs\(const ArgList &args\)\s*\{' % (cls, cls))
    _, to_body = body_of(cpp, r'ArgList %s::toArgs\(\) const\s*\{' % cls)
    _, text_body = body_of(cpp, r'QString %s::toString\(\) const\s*\{' % cls)

    # Member declarations.
    members = dict((n, t.strip()) for t, n in re.findall(r'^\s+([\w:<>, ]+?) m_(\w+);$', block, re.M))

    # Head.
    to_lines = [norm(l) for l in to_body.strip().split(';') if norm(l)]
    text_lines = [norm(l) for l in text_body.strip().split(';') if norm(l)]
    if base == 'Request':
        if text_lines[0] == 'DebugStringBuilder builder = debugStringBuilder()':
            head = 'Request'
        elif text_lines[:3] == ISNULL_TEXT_HEAD + ['builder.add(QStringLiteral("requestId()"), QString::number(requestId()))']:
            head = 'RequestWithIsNullLabel'
        elif text_lines[1:2] == ['builder.add(QStringLiteral("requestId()"), QString::number(requestId()))']:
            head = 'RequestWithoutNullInText'
        else:
            head = 'RequestWithoutIdInText'
        if to_lines[0] == 'ArgList args = requestIdArgs()':
            to_fields = to_lines[1:]
        elif to_lines[:2] == ['ArgList args', 'args.appendInt32(requestId())']:
            to_fields = to_lines[2:]
        else:
            raise Skip('request head write')
        if norm(null_ctor.group(1)).split(' , ')[0] != 'Request(NetworkMessageType::%s)' % cls:
            raise Skip('null init')
        if norm(full_ctor.group(2)).split(' , ')[0] != 'Request(NetworkMessageType::%s, requestId)' % cls:
            raise Skip('full init')
    elif base == 'Response':
        head = 'Response'
        if text_lines[0] != 'DebugStringBuilder builder = debugStringBuilder()':
            raise Skip('response text head')
        if to_lines[0] == 'ArgList args = requestIdAndErrorArgs()':
            head = 'ResponseWithError'
            to_fields = to_lines[1:]
        elif to_lines[:2] == ['ArgList args', 'args.appendInt32(requestId())']:
            to_fields = to_lines[2:]
        else:
            raise Skip('response head write')
        if norm(null_ctor.group(1)).split(' , ')[0] != 'Response(NetworkMessageType::%s)' % cls:
            raise Skip('null init')
        error_arg = 'error' if head == 'ResponseWithError' else 'ResponseError()'
        if norm(full_ctor.group(2)).split(' , ')[0] != 'Response(NetworkMessageType::%s, requestId, %s)' % (cls, error_arg):
            raise Skip('full init')
    elif base == 'NetworkMessage':
        head = 'EventWithIsNullLabel' if text_lines[:2] == ISNULL_TEXT_HEAD else 'Event'
        if to_lines[0] != 'ArgList args':
            raise Skip('event head write')
        to_fields = to_lines[1:]
        if norm(null_ctor.group(1)).split(' , ')[0] != 'NetworkMessage(NetworkMessageType::%s, true)' % cls:
            raise Skip('null init')
        if norm(full_ctor.group(2)).split(' , ')[0] != 'NetworkMessage(NetworkMessageType::%s, false)' % cls:
            raise Skip('full init')
    else:
        raise Skip('base ' + base)
    if head in ('RequestWithoutIdInText', 'Event'):
        if text_lines[:2] != ['DebugStringBuilder builder(type().name())',
                              'builder.addBool(QStringLiteral("m_isNull"), isNull())']:
            raise Skip('text head')
        text_fields = text_lines[2:]
    elif head == 'EventWithIsNullLabel':
        text_fields = text_lines[2:]
    elif head == 'RequestWithIsNullLabel':
        text_fields = text_lines[3:]
    elif head == 'RequestWithoutNullInText':
        if text_lines[0] != 'DebugStringBuilder builder(type().name())':
            raise Skip('text head')
        text_fields = text_lines[2:]
    else:
        text_fields = text_lines[1:]
    if to_fields[-1] != 'return args' or text_fields[-1] != 'return builder.toString()':
        raise Skip('returns')
    to_fields, text_fields = to_fields[:-1], text_fields[:-1]
    if len(to_fields) != len(text_fields) or not to_fields:
        raise Skip('field count %d/%d' % (len(to_fields), len(text_fields)))

    null_inits = dict(re.findall(r'm_(\w+)\(([^()]*(?:\([^()]*\))?)\)', norm(null_ctor.group(1))))

    fields = []  # (name, kind, wire getter)
    for w, t in zip(to_fields, text_fields):
        im = re.fullmatch(r'client_server_protocol_impl::IdSetArgs::append\(&args, m_(\w+)\)', w)
        if im:
            name = im.group(1)
            if members.get(name) != 'FlatSet<qint64>' or null_inits.get(name) not in (None, ''):
                raise Skip('id set ' + name)
            if t == 'builder.addInt64List(QStringLiteral("m_%s"), m_%s.values())' % (name, name):
                fields.append((name, 'IdSet', 'IdSet'))
            elif t == 'builder.add(QStringLiteral("m_%s"), client_server_protocol_impl::BracketedIdList::text(m_%s.values()))' % (name, name):
                fields.append((name, 'IdSetShownBracketed', 'IdSet'))
            else:
                raise Skip('text ' + t)
            continue
        sm = re.fullmatch(r'args\.appendByteArray\(((?:client_server_protocol_impl::)?\w+Serializer)::toByteArray\(m_(\w+)\)\)', w)
        if sm:
            codec, name = sm.groups()
            typ = members.get(name)
            if not typ or null_inits.get(name) not in (None, ''):
                raise Skip('serialized ' + name)
            if t == 'builder.add(QStringLiteral("m_%s.size()"), QString::number(m_%s.size()))' % (name, name):
                shown = 'BySize'
            elif t == 'builder.add(QStringLiteral("m_%s.toString()"), m_%s.toString())' % (name, name):
                shown = 'ByToString'
            else:
                raise Skip('text ' + t)
            if not codec.startswith('client_server_protocol_impl::'):
                codec = 'client_server_protocol::' + codec
            fields.append((name, 'SerializedShown%s<%s, %s>' % (shown, typ, codec), 'Serialized:' + codec))
            continue
        m = re.fullmatch(r'args\.append(\w+)\((.*)\)', w)
        if not m:
            raise Skip('write ' + w)
        app, val = m.groups()
        vm = re.fullmatch(r'm_(\w+)', val)
        em = re.fullmatch(r'(?:qint(?:8|16)\()?m_(\w+)\.(value|toInt)\(\)\)?', val)
        if vm:
            name = vm.group(1)
            typ = members.get(name)
            nl = null_inits.get(name)
            if app in NUMBERS:
                kind, getter = app, 'get' + app
                if typ != NUMBERS[app] or nl is None or not re.fullmatch(r'-?\d+', nl):
                    raise Skip('number ' + name)
                if nl != '0':
                    kind = '%sWithNull<%s>' % (app, nl)
                if t != 'builder.add(QStringLiteral("m_%s"), QString::number(m_%s))' % (name, name):
                    raise Skip('text ' + t)
            elif app == 'Bool':
                kind, getter = 'Bool', 'getBool'
                if typ != 'bool' or nl != 'false':
                    raise Skip('bool ' + name)
                if t != 'builder.addBool(QStringLiteral("m_%s"), m_%s)' % (name, name):
                    raise Skip('text ' + t)
            elif app == 'String':
                kind, getter = 'String', 'getString'
                if typ != 'QString' or nl not in (None, ''):
                    raise Skip('string ' + name)
                if t == 'builder.add(QStringLiteral("m_%s.length()"), QString::number(m_%s.length()))' % (name, name):
                    kind = 'Password'
                elif t == 'builder.add(QStringLiteral("m_%s.size()"), QString::number(m_%s.size()))' % (name, name):
                    kind = 'PasswordShownBySize'
                elif t != 'builder.add(QStringLiteral("m_%s"), m_%s)' % (name, name):
                    raise Skip('text ' + t)
            elif app == 'ByteArray':
                getter = 'getByteArray'
                if typ != 'QByteArray' or nl not in (None, ''):
                    raise Skip('bytes ' + name)
                for k, pat in (('BytesShownAsSize', r'builder\.add\(QStringLiteral\("m_%s\.size\(\)"\), QString::number\(m_%s\.(size|length)\(\)\)\)'),
                               ('BytesShownAsLength', r'builder\.add\(QStringLiteral\("m_%s\.length\(\)"\), QString::number\(m_%s\.(size|length)\(\)\)\)'),
                               ('BytesShownAsHex', r'builder\.add\(QStringLiteral\("m_%s"\), client_server_protocol_impl::MessageFieldText::hex\(m_%s\)\)')):
                    if re.fullmatch(pat % (name, name), t):
                        kind = k
                        break
                else:
                    raise Skip('text ' + t)
            else:
                raise Skip('append ' + app)
        elif re.fullmatch(r'm_(\w+)\.toByteArray\(\)', val) and app == 'ByteArray':
            name = re.fullmatch(r'm_(\w+)\.toByteArray\(\)', val).group(1)
            typ = members.get(name)
            if not typ or null_inits.get(name) not in (None, ''):
                raise Skip('record ' + name)
            kind, getter = 'Record<%s>' % typ, 'getByteArray'
            if t != 'builder.add(QStringLiteral("m_%s.toString()"), m_%s.toString())' % (name, name):
                raise Skip('text ' + t)
        elif em and app in ('Int8', 'Int16'):
            name = em.group(1)
            typ = members.get(name)
            nl = null_inits.get(name)
            if not typ or not nl or not nl.startswith(typ + '::'):
                raise Skip('enum null ' + name)
            kind = 'Enum%s<%s, %s>' % (app[3:], typ, nl)
            getter = 'get' + app
            if t != 'builder.add(QStringLiteral("m_%s.name()"), m_%s.name())' % (name, name):
                raise Skip('text ' + t)
        else:
            raise Skip('write value ' + w)
        fields.append((name, kind, getter))

    if set(members) != set(f[0] for f in fields):
        raise Skip('members %s' % sorted(set(members) ^ set(f[0] for f in fields)))
    if set(null_inits) - set(members):
        raise Skip('null inits')

    # fromArgs must read exactly the head and the fields, in order. The
    # arguments its "Wrong args:" text leaves out are the secret fields.
    fb = norm(from_body)
    secret_indexes = []
    sm = re.search(r'(?:client_server_protocol_impl::argsTextWithoutSecrets\(args, \{([\d, ]+)\}\)'
                   r'|argsTextWithoutSecret\(args, (\d+)\))', fb)
    if sm:
        secret_indexes = [int(i) for i in (sm.group(1) or sm.group(2)).split(',')]
        fb = fb[:sm.start()] + 'args.toString()' + fb[sm.end():]
    ret_args = ['requestId'] if not head.startswith('Event') else []
    if head == 'ResponseWithError':
        ret_args.append('ResponseError::fromByteArray(errorBytes)')
    if fb.startswith('ArgReader reader(args);'):
        m = re.fullmatch(r'ArgReader reader\(args\); (.*?) if \(reader\.hasError\(\)((?: \|\| ![\w:]+::fromByteArray\(\w+, &\w+\))*)\) \{ qCritical\(\) << "Wrong args:" << args\.toString\(\); return %s\(\); \} return %s\(.*\);' % (cls, cls), fb)
        if not m:
            raise Skip('reader shape')
        reads = [norm(r) for r in m.group(1).split(';') if norm(r)]
        # Declarations of the decoded values: "T local" (no initialiser).
        decls = [r for r in reads if '=' not in r]
        reads = [r for r in reads if '=' in r]
        decodes = [c.strip() for c in m.group(2).split('||') if c.strip()]
        expected_decodes = []
        expected = ['const qint32 requestId = reader.readInt32()'] if not head.startswith('Event') else []
        if not head.startswith('Event') and reads and reads[0] == 'qint32 requestId = reader.readInt32()':
            reads[0] = 'const ' + reads[0]
        if head == 'ResponseWithError':
            expected.append('const QByteArray errorBytes = reader.readByteArray()')
        if len(reads) != len(expected) + len(fields):
            raise Skip('reader count')
        for (name, kind, getter), r in zip(fields, reads[len(expected):]):
            if getter == 'IdSet':
                rm = re.fullmatch(r'(?:const )?FlatSet<qint64> (\w+) = client_server_protocol_impl::IdSetArgs::read\(&reader\)', r)
            else:
                rm = re.fullmatch(r'(?:const )?[\w:]+ (\w+) = reader\.%s\(\)' % (
                    'readByteArray' if getter.startswith('Serialized:') else getter.replace('get', 'read')), r)
            if not rm:
                raise Skip('reader read ' + r)
            expected.append(r)
            local = rm.group(1)
            if getter.startswith('Serialized:'):
                dm = re.search(r'!%s::fromByteArray\(%s, &(\w+)\)' % (re.escape(getter[11:].removeprefix('client_server_protocol::')), local), m.group(2))
                if not dm:
                    raise Skip('decode ' + name)
                expected_decodes.append(dm.group(0))
                if '%s %s' % (members[name], dm.group(1)) not in decls:
                    raise Skip('decode decl ' + name)
                decls.remove('%s %s' % (members[name], dm.group(1)))
                ret_args.append(dm.group(1))
            elif kind.startswith('Record'):
                ret_args.append('%s::fromByteArray(%s)' % (members[name], local))
            else:
                ret_args.append('%s::fromInt(%s)' % (members[name], local) if kind.startswith('Enum') else local)
        if reads != expected or decodes != expected_decodes or decls:
            raise Skip('reader reads')
    else:
        conds = re.search(r'if \((.*?)\) \{ qCritical\(\) << "Wrong args:" << args\.toString\(\); return %s\(\); \}' % cls, fb)
        if not conds:
            raise Skip('fromArgs shape')
        calls = [c.strip() for c in conds.group(1).split('||')]
        first = 0
        expected = []
        if not head.startswith('Event'):
            expected.append('!args.getInt32(0, &requestId)')
            first = 1
        if head == 'ResponseWithError':
            expected.append('!args.getByteArray(1, &errorBytes)')
            first = 2
        late_decodes = []
        for i, (name, kind, getter) in enumerate(fields):
            if getter == 'IdSet':
                local = re.search(r'!client_server_protocol_impl::IdSetArgs::get\(args, %d, &(\w+)\)' % (first + i), conds.group(1))
                if not local:
                    raise Skip('read ' + name)
                expected.append(local.group(0))
                ret_args.append(local.group(1))
                continue
            local = re.search(r'!args\.%s\(%d, &(\w+)\)' % (
                'getByteArray' if getter.startswith('Serialized:') else getter, first + i), conds.group(1))
            if not local:
                raise Skip('read ' + name)
            expected.append(local.group(0))
            if getter.startswith('Serialized:'):
                dm = re.search(r'!%s::fromByteArray\(%s, &(\w+)\)' % (re.escape(getter[11:].removeprefix('client_server_protocol::')), local.group(1)), conds.group(1))
                if not dm:
                    raise Skip('decode ' + name)
                late_decodes.append(dm.group(0))
                ret_args.append(dm.group(1))
            elif kind.startswith('Record'):
                typ = members[name]
                cm2 = re.search(r'!%s::fromByteArray\(%s, &(\w+)\)' % (re.escape(typ), local.group(1)), conds.group(1))
                if cm2:
                    expected.append(cm2.group(0))
                    fields[i] = (name, 'Checked' + kind, getter)
                    ret_args.append(cm2.group(1))
                else:
                    ret_args.append('%s::fromByteArray(%s)' % (typ, local.group(1)))
            elif kind.startswith('Enum'):
                ret_args.append('%s::fromInt(%s)' % (members[name], local.group(1)))
            else:
                ret_args.append(local.group(1))
        if calls != expected + late_decodes:
            raise Skip('reads %s' % calls)
    first_field = {'Event': 0, 'EventWithIsNullLabel': 0, 'ResponseWithError': 2}.get(head, 1)
    for i, (name, kind, getter) in enumerate(fields):
        secret = first_field + i in secret_indexes
        if kind.startswith('Password') and not secret:
            raise Skip('length text of a string that is no secret: ' + name)
        if secret and not kind.startswith('Password'):
            if not re.match(r'(String|Bytes|Record|CheckedRecord|Serialized)', kind):
                raise Skip('secret ' + kind)
            fields[i] = (name, 'Secret' + kind, getter)
    if sorted(i - first_field for i in secret_indexes) != [i for i, f in enumerate(fields) if 'Secret' in f[1] or f[1].startswith('Password')]:
        raise Skip('secret indexes %s' % secret_indexes)
    ret = re.search(r'\} return %s\((.*?)\); ?$' % cls, fb)
    if not ret or [re.sub(r'^std::move\((\w+)\)$', r'\1', a.strip()) for a in ret.group(1).split(',')] != ret_args:
        raise Skip('return')

    # Full ctor parameter order must be the field order.
    params = [p.strip().split()[-1].lstrip('&') for p in norm(full_ctor.group(1)).split(',')]
    head_params = {'Event': [], 'EventWithIsNullLabel': [], 'ResponseWithError': ['requestId', 'error']}.get(head, ['requestId'])
    if params != head_params + [f[0] for f in fields]:
        raise Skip('params %s' % params)

    # Header: only ctors, getters, the three functions, members, comments.
    getter_comments = {}
    pending = []
    joined = []
    for line in block.split('\n'):
        s = line.strip()
        if joined and joined[-1].startswith(('%s(' % cls, 'explicit %s(' % cls)) and not joined[-1].endswith(';'):
            joined[-1] += ' ' + s
        else:
            joined.append(s)
    for s in joined:
        if not s:
            pending = []
            continue
        if s.startswith('//'):
            pending.append(s[2:].strip())
            continue
        gm = re.fullmatch(r'(?:const )?[\w:<>]+ &?(\w+)\(\) const \{ return m_(\w+); \}', s)
        if gm:
            if gm.group(1) != gm.group(2):
                raise Skip('getter name ' + s)
            if pending:
                getter_comments[gm.group(1)] = pending
            pending = []
            continue
        if s in ('public:', 'private:') or re.fullmatch(r'(explicit )?%s\(.*' % cls, s) or s.startswith('static %s fromArgs' % cls) \
                or s.startswith('[[nodiscard]] static %s fromArgs' % cls) \
                or s in ('ArgList toArgs() const override;', 'QString toString() const override;') \
                or re.fullmatch(r'[\w:<>, ]+ m_\w+;', s) or re.fullmatch(r'[\w:&<>, ]+\w+\);', s):
            pending = []
            continue
        raise Skip('header line ' + s)
    getters = set(re.findall(r'\b(\w+)\(\) const \{ return m_\w+; \}', block))
    if getters != set(f[0] for f in fields):
        raise Skip('getters')

    macro = 'CLIENT_SERVER_PROTOCOL_%s_FIELDS' % stem.upper()
    lines = []
    for name, kind, _ in fields:
        for c in getter_comments.get(name, []):
            lines.append('/* %s */' % c.replace('*/', '* /'))
        lines.append('F(%s, %s)' % (name, kind))
    define = '#define %s(F)' % macro
    width = max([len(l) + 4 for l in lines] + [len(define)]) + 1
    out = [define.ljust(width) + '\\'] + ['    ' + l.ljust(width - 4) + '\\' for l in lines]
    out[-1] = out[-1].rstrip('\\').rstrip()
    macro_text = '\n'.join(out) + '\n'

    new_block = '    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(%s, %s, %s)' % (cls, head, macro)
    if len(new_block) > 120:
        new_block = '    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(%s, %s,\n%s%s)' % (
            cls, head, ' ' * len('    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS('), macro)
    newh = h[:cm.start(2)] + new_block + h[cm.end(2):]
    # Includes: the kit, then the field list before the namespace.
    newh = newh.replace('#include "client_server_protocol/', '#include "client_server_protocol/impl/message_fields.h"\n#include "client_server_protocol/', 1) \
        if '#include "client_server_protocol/impl/message_fields.h"' not in newh else newh
    # A serialiser the field list names must be known where the list is.
    for name, kind, getter in fields:
        if getter.startswith('Serialized:'):
            codec_includes = re.findall(r'^#include "client_server_protocol/impl/\w+serializer\.h"\n', cpp, re.M)
            if not codec_includes:
                raise Skip('codec include ' + name)
            for inc in codec_includes:
                if inc not in newh:
                    newh = newh.replace('#include "client_server_protocol/impl/message_fields.h"\n',
                                        '#include "client_server_protocol/impl/message_fields.h"\n' + inc, 1)
    # Keep each block of project includes sorted.
    newh = re.sub(r'(?:#include "[^"]+"\n)+', lambda m: ''.join(sorted(m.group(0).splitlines(True))), newh)
    ns = newh.index('namespace client_server_protocol {')
    newh = newh[:ns] + macro_text + '\n' + newh[ns:]

    define_line = 'CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(%s, %s, %s)' % (cls, head, macro)
    if len(define_line) > 120:
        define_line = 'CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(%s, %s,\n%s%s)' % (
            cls, head, ' ' * len('CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE('), macro)
    newcpp = ('#include "%s"\n\nnamespace client_server_protocol {\n\n%s\n\n'
              '} // namespace client_server_protocol\n') % (own_include, define_line)
    if not dry:
        hpath.write_text(newh)
        cpath.write_text(newcpp)
    return head, [f[1] for f in fields]


# stem: head, fields (name, kind[, comment]), pieces kept hand-written, lines
# kept at the top of the class block (constants, extra constructors), and
# hand-written functions of the .cpp kept besides the pieces.
DECLARED = {
    # Passwords and codes: out of "Wrong args:" logs, in the text at most as a length.
    'create_user_request': dict(head='RequestWithoutIdInText', fields=[
        ('userName', 'String'), ('password', 'Password'),
        ('userProperties', 'TolerantRecord<UserProperties>',
         'missing, mistyped or unreadable: the default profile')]),
    'set_user_password_request': dict(head='RequestWithoutIdInText', fields=[
        ('userId', 'Int64'), ('currentPassword', 'Password'), ('newPassword', 'Password')]),
    'user_self_registration_request': dict(head='Request', fields=[
        ('userName', 'String'), ('password', 'PasswordShownBySize'), ('emailAddress', 'String'),
        ('verificationCode', 'SecretString', 'shown in the text, for tests and debugging')]),
    'force_user_to_change_its_password_response': dict(head='ResponseWithError', fields=[
        ('userId', 'Int64'), ('newTemporaryPassword', 'Password')]),
    'login_request': dict(head='Request', keep=('fromArgs',), fields=[
        ('userName', 'String'), ('password', 'PasswordNotShown'),
        ('clientType', 'Enum8<ClientType, ClientType::Unknown>'),
        ('clientDeviceToken', 'StringShownByCharacterCount'),
        ('isClientSignedByProductionCertificate', 'Bool')],
        header='''    // By index. With four or fewer arguments the client type is Unknown and the
    // token empty (a fourth argument is ignored); with five or fewer the flag is
    // true. A missing or mistyped argument that the count calls for logs
    // "Wrong args:" (with the list's text less the password) at critical level
    // and gives the null request. An unknown client type reads as Unknown with
    // ClientType's own log.
'''),
    # Trailing arguments older peers leave out, lists of numbers, other texts.
    'ping_request': dict(head='Request', fields=[
        ('clientTimestampUtcInMillis', 'Int64'),
        ('previousRoundTripTimeInMillis', 'OptionalInt16', '0 without a third argument')]),
    'ping_response': dict(head='Response', fields=[
        ('clientTimestampUtcInMillis', 'Int64'),
        ('serverTimestampUtcInMillis', 'OptionalInt64', '0 without a third argument')],
        functions=[r'PingResponse::PingResponse\(qint32 requestId, const ResponseError &error\)\s*:'],
        header='''public:
    // The error constructor: both timestamps 0.
    PingResponse(qint32 requestId, const ResponseError &error);

'''),
    'attachment_chunk_request': dict(head='Request', fields=[
        ('attachmentId', 'Int64'), ('dataChunkOffset', 'Int64'),
        ('dataChunkLength', 'OptionalInt32Or<kDefaultDataChunkLength>',
         'as the client sent it, no bound applied here; 0 in the null request')],
        header='''public:
    // What a request without the length asks for.
    static constexpr qint32 kDefaultDataChunkLength = 1024000;

'''),
    'set_text_messages_read_timestamps_request': dict(head='Request', keep=('fromArgs',), fields=[
        ('textMessageIds', 'Int64ListShownBySize'),
        ('readTimestamps', 'OptionalInt64ListShownBySize', 'empty, or as long as textMessageIds')],
        header='''    // By index. The third argument is read when there are at least three and
    // must then be an Int64List. A missing or mistyped argument logs "Wrong
    // args:" at critical level and gives the null request; read times that are
    // neither empty nor as many as the ids log "Wrong readTimestamps size" at
    // critical level and give the null request. Further arguments are ignored.
'''),
    'add_user_to_public_rooms_response': dict(head='ResponseWithError', fields=[
        ('userAddedToRoomIds', 'Int64List')],
        functions=[r'AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse\(qint32 requestId, const ResponseError &error\)\s*:'],
        header='''public:
    // The error constructor: no rooms.
    AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error);

'''),
    'remote_user_input_event': dict(head='Event', fields=[
        ('roomId', 'Int64WithNull<-1>'), ('masterUserId', 'Int64WithNull<-1>'),
        ('slaveUserId', 'Int64WithNull<-1>'), ('eventData', 'BytesShownAsSizeInBrackets')]),
    'user_thumbnails_request': dict(head='RequestWithoutIdInText', fields=[('userIds', 'IdSetShownBySize')]),
    'create_attachment_request': dict(head='Request', keep=('toString',), fields=[
        ('roomId', 'Int64'), ('textMessageId', 'Int64'), ('fileName', 'String'), ('fileSize', 'Int64')],
        header='''    // The text lists the message before the room.
'''),
    'set_personal_room_permissions_request': dict(head='RequestWithoutIdInText', keep=('toString',), fields=[
        ('userId', 'Int64'), ('roomId', 'Int64'), ('personalRoomPermissions', 'CheckedRecord<RoomPermissions>')],
        header='''    // The text lists the room before the user.
'''),
    'set_voip_device_token_request': dict(cls='SetVoIPDeviceTokenRequest', head='Request', fields=[
        ('voIPDeviceToken', 'SecretString', 'out of logs; in the text for debugging')]),
    'set_user_picture_request': dict(head='RequestWithoutIdInText', fields=[
        ('userId', 'Int64'),
        ('userPictureData', 'SecretBytesShownAsSize', 'the image may be large: logs name it instead'),
        ('userPictureProperties', 'Record<UserPictureProperties>')]),
    'login_response': dict(head='Response', fields=[
        ('status', 'Enum8<LoginResponseStatus, LoginResponseStatus::UnknownError>'),
        ('userSessionId', 'SecretBytesShownAsHex', 'whole in the text, never in logs'),
        ('userId', 'OptionalInt64Or<-1>', '-1 when the list stops before it'),
        ('isCloudModeEnabled', 'OptionalBool')],
        functions=[r'LoginResponse::LoginResponse\(qint32 requestId, const ResponseError &error\)\s*:'],
        header='''public:
    // The error form: the null response's values with this request id and error.
    LoginResponse(qint32 requestId, const ResponseError &error);

'''),
    'init_connection_request': dict(head='Request', keep=('toString',), fields=[
        ('userSessionId', 'SecretBytesNotShown')],
        header='''    // The text shows the session id's wire name (its hash), never the id itself.
'''),
    'create_attachment_response': dict(head='ResponseWithErrorNotRead', fields=[
        ('attachment', 'SerializedShownByToString<Attachment, client_server_protocol::AttachmentSerializer>',
         'empty bytes give the null record')],
        includes=['client_server_protocol/impl/attachment_serializer.h']),
    'send_email_address_verification_code_response': dict(head='Response', fields=[
        ('sendEmailAddressVerificationCodeError',
         'Enum8<SendEmailAddressVerificationCodeError, SendEmailAddressVerificationCodeError::NoError>'),
        ('errorString', 'String')]),
    'call_ended_event': dict(head='Event', fields=[
        ('callId', 'BytesShownAsHex'), ('reason', 'Enum8WithoutNameSuffix<CallEndReason, CallEndReason::Failed>')]),
    'server_crash_reports_response': dict(head='Response', keep=('toString',), fields=[
        ('crashReports', 'StringListShownBySize')],
        header='''    // The text shows the (always empty) error too.
'''),
    'presence_statuses_request': dict(head='Request', fields=[
        ('userIds', 'OptionalIdSet', 'none without a second argument')]),
    'set_personal_global_permissions_request': dict(head='RequestWithoutIdInText', fields=[
        ('userId', 'Int64'), ('personalGlobalPermissions', 'CheckedRecord<GlobalPermissions>')]),
    'set_specific_room_permissions_request': dict(head='RequestWithoutIdInText', fields=[
        ('roomId', 'Int64'), ('specificRoomPermissions', 'CheckedRecord<RoomPermissions>')]),
    'user_session_infos_response': dict(head='ResponseWithError', fields=[
        ('userId', 'Int64'),
        ('userSessionInfos',
         'SerializedShownBySize<UserSessionInfoList, client_server_protocol_impl::UserSessionInfoSerializer>')],
        includes=['client_server_protocol/impl/user_session_info_serializer.h']),
    'remote_control_enabled_event': dict(head='EventWithIsNullLabel', keep=('fromArgs',), fields=[
        ('allowerUserId', 'Int64WithNull<-1>'), ('roomId', 'Int64WithNull<-1>'),
        ('enabledUserIds', 'IdSetShownBracketed')],
        header='''    // Read in sequence; the ids are sorted and rid of repeats. A failed read
    // logs the reader's error text alone at critical level (no argument list)
    // and gives the null event. Further arguments are ignored.
'''),
    'simulate_server_crash_request': dict(head='Request', keep=('fromArgs',), fields=[('crashThreadType', 'Int8')],
        header='''    // Never fails and never logs: a missing or mistyped argument reads as 0.
'''),
    'server_health_response': dict(head='Response', keep=('fromArgs',), fields=[
        ('kestroServerHealth', 'SerializedShownByToString<KestroServerHealth, client_server_protocol::ServerHealthSerializer>'),
        ('kestroServerVersion', 'String'), ('kestroServerMinProtocolVersion', 'Int16'),
        ('kestroServerMaxProtocolVersion', 'Int16'), ('kestroServerUptimeInMillis', 'Int64'),
        ('numberOfTcpConnections', 'Int32'), ('numberOfUserSessions', 'Int32')],
        includes=['client_server_protocol/impl/server_health_serializer.h'],
        header='''    // By index. With fewer than eight arguments uptime and both counts are 0;
    // with eight or more all three must read. A failed read logs "Wrong args:";
    // health bytes that make no record log "Cannot create ChatServerHealth
    // from QByteArray"; both critical, giving the null response.
'''),
    'presence_statuses_response': dict(head='Response', fields=[('presenceStatuses', 'PresenceStatusMap')],
        includes=['client_server_protocol/impl/presence_status_map_field.h']),
    'presence_status_changed_event': dict(head='Event', keep=('toString',), fields=[
        ('presenceStatuses', 'PresenceStatusMap')],
        includes=['client_server_protocol/impl/presence_status_map_field.h'],
        header='''    // The text: "[Null]" for the null event, else only the statuses.
'''),
    'typing_state_broadcast': dict(head='Event', fields=[
        ('userId', 'Int64'), ('roomId', 'Int64'), ('isTyping', 'Bool'),
        ('editingTextMessageId', 'OmittableInt64<kNotEditing>',
         'left out when not editing; 0 in the null broadcast')],
        header='''public:
    // The id that stands for "no message is being edited".
    static constexpr qint64 kNotEditing = -1;

'''),
    'test_push_notification_request': dict(head='Request', keep=('toString',), fields=[
        ('target', 'Int32', 'a Target, as the client sent it')],
        header='''public:
    // Who receives the test notification. The message keeps the number as it
    // arrived; the server treats every number other than SenderOnly as AllUsers.
    enum Target : qint32 {
        SenderOnly = 0,
        AllUsers = 1,
    };

    // The text names the target (Unknown for another number), with the older
    // labels "isNull", "requestId" and "target".
'''),
    'delete_user_session_request': dict(head='Request', keep=('fromArgs', 'toString'), fields=[
        ('userSessionIdHash', 'BytesShownAsHex')],
        header='''    // In sequence. A failed read logs the reader's error text alone ("Cannot
    // read QByteArray by index 1") at critical level and gives the null
    // request. The text labels the hash "userSessionIdHash".
'''),
}


def field_list_text(macro, fields):
    lines = []
    for f in fields:
        if len(f) > 2:
            lines.append('/* %s */' % f[2])
        lines.append('F(%s, %s)' % (f[0], f[1]))
    define = '#define %s(F)' % macro
    width = max([len(l) + 4 for l in lines] + [len(define)]) + 1
    out = [define.ljust(width) + '\\'] + ['    ' + l.ljust(width - 4) + '\\' for l in lines]
    out[-1] = out[-1].rstrip('\\').rstrip()
    return '\n'.join(out) + '\n'


def convert_declared(stem, dry):
    d = DECLARED[stem]
    cls = d.get('cls', camel(stem))
    head, fields, keep = d['head'], d['fields'], d.get('keep', ())
    hpath, cpath, own_include, h, cpp = read_unconverted(stem)
    cm = re.search(r'class %s : public (\w+)\n\{\n(.*?)\n\};\n' % cls, h, re.S)
    if not cm:
        raise Skip('class block')
    macro = 'CLIENT_SERVER_PROTOCOL_%s_FIELDS' % stem.upper()
    call = 'CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(%s, %s, %s)' % (cls, head, macro)
    if len(call) > 116:
        call = 'CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(%s, %s,\n%s%s)' % (
            cls, head, ' ' * len('    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS('), macro)
    block = d.get('header', '') + '    ' + call
    newh = h[:cm.start(2)] + block + h[cm.end(2):]
    if '#include "client_server_protocol/impl/message_fields.h"' not in newh:
        newh = newh.replace('#include "client_server_protocol/',
                            '#include "client_server_protocol/impl/message_fields.h"\n#include "client_server_protocol/', 1)
    for inc in d.get('includes', []):
        newh = newh.replace('#include "client_server_protocol/impl/message_fields.h"\n',
                            '#include "client_server_protocol/impl/message_fields.h"\n#include "%s"\n' % inc, 1)
    newh = re.sub(r'(?:#include "[^"]+"\n)+', lambda m: ''.join(sorted(m.group(0).splitlines(True))), newh)
    ns = newh.index('namespace client_server_protocol {')
    newh = newh[:ns] + field_list_text(macro, fields) + '\n' + newh[ns:]

    pieces = {'fromArgs': (r'%s %s::fromArgs\(const ArgList &args\)\s*\{' % (cls, cls), 'FROM_ARGS'),
              'toArgs': (r'ArgList %s::toArgs\(\) const\s*\{' % cls, 'TO_ARGS'),
              'toString': (r'QString %s::toString\(\) const\s*\{' % cls, 'TO_STRING')}
    kept = []
    for sig in d.get('functions', []):
        kept.append(body_of(cpp, sig)[0])
    defines = []
    for piece in ('fromArgs', 'toArgs', 'toString'):
        sig, tag = pieces[piece]
        if piece in keep:
            kept.append(body_of(cpp, sig)[0])
        else:
            defines.append(tag)
    if len(defines) == 3:
        defines = ['MESSAGE']
    body = []
    for text in kept:
        body.append(text)
    for tag in defines:
        line = 'CLIENT_SERVER_PROTOCOL_DEFINE_%s(%s, %s, %s)' % (tag, cls, head, macro)
        if len(line) > 120:
            line = 'CLIENT_SERVER_PROTOCOL_DEFINE_%s(%s, %s,\n%s%s)' % (
                tag, cls, head, ' ' * len('CLIENT_SERVER_PROTOCOL_DEFINE_%s(' % tag), macro)
        body.append(line)
    includes = ''
    if keep:
        top = cpp[:cpp.index('namespace client_server_protocol {')]
        includes = top.replace('#include "%s"\n' % own_include, '').strip('\n')
        includes = '\n' + includes + '\n' if includes else ''
    newcpp = ('#include "%s"\n%s\nnamespace client_server_protocol {\n\n%s\n\n'
              '} // namespace client_server_protocol\n') % (own_include, includes, '\n\n'.join(body))
    if not dry:
        hpath.write_text(newh)
        cpath.write_text(newcpp)
    return head, [f[1] for f in fields]


def main():
    args = sys.argv[1:]
    dry = '--dry-run' in args
    args = [a for a in args if a != '--dry-run']
    done = 0
    for stem in args:
        stem = Path(stem).name.removesuffix('.cpp').removesuffix('.h')
        try:
            head, kinds = (convert_declared if stem in DECLARED else convert)(stem, dry)
            print('OK   %s %s %s' % (stem, head, kinds))
            done += 1
        except Skip as e:
            print('SKIP %s: %s' % (stem, e))
    print('%d converted' % done, file=sys.stderr)


if __name__ == '__main__':
    main()
