"""Where the page's WebAssembly module spends its bytes: each function's body in the code
section, by its demangled name, and the data section's texts, with the totals per library
(nlohmann json, libc++, libc and emscripten's runtime, embind) and per layer of the core.

The module must carry its functions' names: link it once with --profiling-funcs (the name
section, names already demangled) or with --emit-symbol-map (give the map with --symbols). The layers are known from the
core's static libraries (--libraries, the web build's folder): a function is counted to the
layer whose library defines it, or, where link-time optimisation kept a copy that no library
names, to the layer of its namespace. gzip -9 figures are of each group's bytes alone, so they
do not add up to the module's gzip size; they say how well a group compresses.
    module_sizes.py MODULE.wasm [--symbols MAP] [--libraries WEB_BUILD_DIR] [--top 40]"""
import argparse
import collections
import glob
import gzip
import os
import re
import subprocess
import sys

SECTION_NAMES = {0: 'custom', 1: 'type', 2: 'import', 3: 'function', 4: 'table', 5: 'memory',
                 6: 'global', 7: 'export', 8: 'start', 9: 'element', 10: 'code', 11: 'data',
                 12: 'data count', 13: 'tag'}


class Reader:
    """A cursor over the module's bytes, reading its LEB128 numbers and its names."""

    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def byte(self):
        value = self.data[self.pos]
        self.pos += 1
        return value

    def uleb(self):
        result = shift = 0
        while True:
            value = self.byte()
            result |= (value & 0x7F) << shift
            shift += 7
            if value < 0x80:
                return result

    def name(self):
        length = self.uleb()
        text = self.data[self.pos:self.pos + length].decode('utf-8', 'replace')
        self.pos += length
        return text

    def skip_limits(self):
        flags = self.byte()
        self.uleb()
        if flags & 1:
            self.uleb()

    def skip_const_expr(self):
        # The segments' offsets are constant expressions ended by 0x0B; the opcodes the
        # linker writes there (i32.const, global.get) take one LEB128 operand each.
        while True:
            opcode = self.byte()
            if opcode == 0x0B:
                return
            self.uleb()


def sections(data):
    if data[:4] != b'\0asm':
        sys.exit('not a WebAssembly module')
    reader = Reader(data, 8)
    while reader.pos < len(data):
        section_id = reader.byte()
        size = reader.uleb()
        start = reader.pos
        name = ''
        if section_id == 0:
            name = Reader(data, start).name()
        yield section_id, name, start, size
        reader.pos = start + size


def imported_functions(data, start):
    reader = Reader(data, start)
    count = 0
    for _ in range(reader.uleb()):
        reader.name()
        reader.name()
        kind = reader.byte()
        if kind == 0:
            reader.uleb()
            count += 1
        elif kind == 1:
            reader.byte()
            reader.skip_limits()
        elif kind == 2:
            reader.skip_limits()
        elif kind == 3:
            reader.byte()
            reader.byte()
        elif kind == 4:
            reader.byte()
            reader.uleb()
    return count


def function_bodies(data, start):
    reader = Reader(data, start)
    bodies = []
    for _ in range(reader.uleb()):
        size = reader.uleb()
        bodies.append(data[reader.pos:reader.pos + size])
        reader.pos += size
    return bodies


def data_segments(data, start):
    reader = Reader(data, start)
    segments = []
    for _ in range(reader.uleb()):
        flags = reader.uleb()
        if flags == 2:
            reader.uleb()
        if flags in (0, 2):
            reader.skip_const_expr()
        size = reader.uleb()
        segments.append(data[reader.pos:reader.pos + size])
        reader.pos += size
    return segments


def function_names(data, start, size):
    reader = Reader(data, start)
    reader.name()
    names = {}
    while reader.pos < start + size:
        subsection = reader.byte()
        length = reader.uleb()
        end = reader.pos + length
        if subsection == 1:
            for _ in range(reader.uleb()):
                index = reader.uleb()
                names[index] = reader.name()
        reader.pos = end
    return names


def symbol_map(path):
    names = {}
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            index, _, name = line.rstrip('\n').partition(':')
            if index.isdigit():
                names[int(index)] = name
    return names


def demangled(names):
    mangled = sorted(set(names))
    result = subprocess.run(['llvm-cxxfilt'], input='\n'.join(mangled), capture_output=True,
                            text=True, check=True).stdout.split('\n')
    return dict(zip(mangled, result))


def layer_symbols(build_dir):
    """The functions each layer's library defines, by mangled name (llvm-nm reads the
    bitcode that link-time optimisation leaves in the archives)."""
    owner = {}
    for archive in sorted(glob.glob(os.path.join(build_dir, '**', 'libtintwright_*.a'), recursive=True)):
        layer = os.path.basename(archive)[len('libtintwright_'):-2]
        listing = subprocess.run(['llvm-nm', '--defined-only', '--format=just-symbols', archive],
                                 capture_output=True, text=True, check=False).stdout
        symbols = [symbol for symbol in listing.split() if not symbol.endswith(':')]
        for symbol, name in demangled(symbols).items():
            owner.setdefault(symbol, layer)
            owner.setdefault(name, layer)
    return owner


# Operators whose names hold brackets, kept apart while the brackets are counted; an
# "operator<<char>" is operator< of <char>.
OPERATORS = re.compile(r'operator(<=>|<<=|>>=|<<(?![A-Za-z_])|>>|<=|>=|->\*|->|<|>|\(\)|\[\])')


def head_name(name):
    """The qualified name of the function itself: the name just before the first '(' at
    depth 0, past a return type and outside template arguments."""
    name = name.replace('(anonymous namespace)', '{anonymous}')
    name = OPERATORS.sub(lambda match: 'operator' + match.group(1).translate(HIDDEN), name)
    return bare_head(name).translate(SHOWN)


# The brackets of an operator's name, hidden while the others are counted, and shown again.
HIDDEN = str.maketrans('<>()', '\u2039\u203a\u2768\u2769')
SHOWN = str.maketrans('\u2039\u203a\u2768\u2769', '<>()')


def bare_head(name):
    """head_name() of a name whose operators hide their brackets."""
    depth = 0
    for position, char in enumerate(name):
        if char == '<':
            depth += 1
        elif char == '>':
            depth -= 1
        elif char == '(' and depth == 0 and position > 0:
            prefix = name[:position]
            # The last word at depth 0 before '(' is the name; a space at depth 0 ends the
            # return type.
            depth_here = 0
            cut = 0
            for inner, inner_char in enumerate(prefix):
                if inner_char == '<':
                    depth_here += 1
                elif inner_char == '>':
                    depth_here -= 1
                elif inner_char == ' ' and depth_here == 0 and prefix[inner + 1:inner + 2] != '<':
                    cut = inner + 1
            return prefix[cut:]
    return name


def family(name):
    """The function's name without its template arguments: the instances of one template
    summed together."""
    head = head_name(name)
    out = []
    depth = 0
    for char in head:
        if char == '<':
            if depth == 0:
                out.append('<>')
            depth += 1
        elif char == '>':
            depth -= 1
        elif depth == 0:
            out.append(char)
    return ''.join(out)


NAMESPACE_LAYERS = [('tw::commands', 'commands'), ('tw::patch', 'patch'), ('tw::fpa', 'patch'),
                    ('tw::multifont', 'patch'), ('tw::cg', 'formats'), ('tw::spcolour', 'formats'),
                    ('tw::checksum', 'checksum'), ('tw::texts', 'texts'), ('tw::', 'fileio')]


def library(mangled, name, owners):
    head = head_name(name)
    if head.startswith('nlohmann::'):
        return 'nlohmann json'
    if head.startswith('std::') or head.startswith('__cxxabiv1') or head.startswith('__cxa'):
        return 'libc++'
    if head.startswith('emscripten::') or head.startswith('_embind') or 'embind' in head:
        return 'embind'
    for known in (mangled, name):
        if known in owners:
            return 'layer ' + owners[known]
    if head.startswith('tw::') or head.startswith('{anonymous}'):
        for prefix, layer in NAMESPACE_LAYERS:
            if head.startswith(prefix):
                return 'layer ' + layer + ' (by namespace)'
        return 'layer ? (anonymous)'
    return 'libc and runtime'


def gz(data):
    return len(gzip.compress(data, 9))


def kib(size):
    return f'{size / 1024:8.1f}'


def strings_of(segments, minimum):
    found = []
    for segment in segments:
        found.extend(re.findall(rb'[\x20-\x7e\t\r\n]{%d,}' % minimum, segment))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n', 1)[0])
    parser.add_argument('module')
    parser.add_argument('--symbols', help='a map from --emit-symbol-map')
    parser.add_argument('--libraries', help='the web build folder, for the layers')
    parser.add_argument('--top', type=int, default=40)
    args = parser.parse_args()

    with open(args.module, 'rb') as module:
        data = module.read()
    imports = 0
    bodies = []
    segments = []
    names = {}
    print(f'module {args.module}: {kib(len(data))} KiB, gzip -9 {kib(gz(data))} KiB')
    print('\nsections (KiB, gzip -9 KiB of the section alone)')
    for section_id, name, start, size in sections(data):
        label = SECTION_NAMES.get(section_id, str(section_id)) + (f' "{name}"' if name else '')
        print(f'  {label:24} {kib(size)} {kib(gz(data[start:start + size]))}')
        if section_id == 2:
            imports = imported_functions(data, start)
        elif section_id == 10:
            bodies = function_bodies(data, start)
        elif section_id == 11:
            segments = data_segments(data, start)
        elif section_id == 0 and name == 'name':
            names = function_names(data, start, size)
    if args.symbols:
        names = symbol_map(args.symbols)
    if not names:
        print('\nthe module names no function: link it with --profiling-funcs, or give --symbols')
    owners = layer_symbols(args.libraries) if args.libraries else {}

    functions = []
    for position, body in enumerate(bodies):
        mangled = names.get(imports + position, f'function {imports + position}')
        functions.append((mangled, body))
    readable = demangled([mangled for mangled, _ in functions])

    groups = collections.defaultdict(list)
    families = collections.defaultdict(list)
    for mangled, body in functions:
        name = readable.get(mangled, mangled)
        groups[library(mangled, name, owners)].append(body)
        families[family(name)].append(body)

    code_total = sum(len(body) for _, body in functions)
    print(f'\ncode: {len(functions)} functions, {kib(code_total)} KiB')
    print(f'\ntop {args.top} functions (bytes, share of the code)')
    ranked = sorted(functions, key=lambda item: len(item[1]), reverse=True)
    for mangled, body in ranked[:args.top]:
        name = readable.get(mangled, mangled)
        shown = name if len(name) <= 150 else name[:147] + '...'
        print(f'  {len(body):7} {100 * len(body) / code_total:5.1f}%  {shown}')

    print(f'\ntop {args.top} families: one template\'s instances together (bytes, count)')
    ranked_families = sorted(families.items(), key=lambda item: sum(map(len, item[1])), reverse=True)
    for name, members in ranked_families[:args.top]:
        shown = name if len(name) <= 140 else name[:137] + '...'
        print(f'  {sum(map(len, members)):7} {len(members):4}  {shown}')

    print('\nper library and layer (functions, KiB, gzip -9 KiB alone)')
    for group, members in sorted(groups.items(), key=lambda item: sum(map(len, item[1])), reverse=True):
        print(f'  {group:34} {len(members):5} {kib(sum(map(len, members)))} {kib(gz(b"".join(members)))}')

    data_total = sum(map(len, segments))
    data_joined = b''.join(segments)
    texts = strings_of(segments, 8)
    print(f'\ndata: {len(segments)} segments, {kib(data_total)} KiB, gzip -9 {kib(gz(data_joined))} KiB;'
          f' texts of 8 characters or more: {len(texts)}, {kib(sum(map(len, texts)))} KiB')
    print(f'  zero bytes: {kib(data_joined.count(0))} KiB')
    for text in sorted(texts, key=len, reverse=True)[:args.top]:
        shown = text.decode('ascii', 'replace').replace('\n', '\\n').replace('\r', '\\r')
        print(f'  {len(text):6}  {shown[:120]}')


if __name__ == '__main__':
    main()
