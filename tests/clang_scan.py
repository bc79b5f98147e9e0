"""The code of lib/ and app/ as the compiler reads it, for the checks under
tests/ that find the members of a kind (a text cut by bytes, a file opened
to read, a pointer to another object, ...).

Each check reads clang's syntax tree, not the text: an alias resolves to its
type, a constructor is a call like a method, a constant is evaluated, a
helper is the call of its declaration, a macro is the code it expands to,
and a declaration over two lines is one declaration.

The sources come from a compile database configured without batches
(-DVX_UNITY=OFF, configure only), so that every source has its own entry.
Every source is parsed once for all checks, in parallel, with the toolkit's
and the C++ library's headers read once from a precompiled header; the
facts every check collects are kept in a cache beside the database, which
the checks share (the first one that finds it out of date parses, the others
wait for it).

A check (a module listed in CHECKS) defines
    KIND = "name"
    collect(unit) -> list of JSON values   (the facts of one source)
and reads the facts of every source with project_facts(root)[KIND].

A check's own fixture (a folder of small .cpp files, compiled in a compile
database of their own) is read with fixture_facts(module, folder).
"""
import fcntl
import hashlib
import importlib.util
import json
import multiprocessing
import os
import shlex
import subprocess
import sys

import clang.cindex as ci

HERE = os.path.dirname(os.path.abspath(__file__))
CLANG = "clang++-14"
# The modules whose collectors run over every source (paths below tests/).
CHECKS = [
    "core/scan_byte_cuts.py",
    "settings/check_file_readers.py",
    "core/scan_file_writers.py",
    "controls/scan_row_controls.py",
    "core/scan_raw_pixels.py",
    "controls/scan_value_boxes.py",
    "app/links_from_code.py",
    "filelist/rows_after_events_from_code.py",
]
FOLDERS = ("lib", "app")
K = ci.CursorKind

# ---------------------------------------------------------------------------
# libclang: what the Python bindings of clang 14 do not offer themselves.

_lib = None


def _clang_lib():
    global _lib
    if _lib is None:
        import ctypes
        lib = ci.conf.lib
        lib.clang_Cursor_Evaluate.argtypes = [ci.Cursor]
        lib.clang_Cursor_Evaluate.restype = ctypes.c_void_p
        lib.clang_EvalResult_getKind.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getKind.restype = ctypes.c_int
        lib.clang_EvalResult_getAsLongLong.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsLongLong.restype = ctypes.c_longlong
        lib.clang_EvalResult_getAsStr.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsStr.restype = ctypes.c_char_p
        lib.clang_EvalResult_dispose.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_dispose.restype = None
        lib.clang_getNumOverloadedDecls.argtypes = [ci.Cursor]
        lib.clang_getNumOverloadedDecls.restype = ctypes.c_uint
        lib.clang_getOverloadedDecl.argtypes = [ci.Cursor, ctypes.c_uint]
        lib.clang_getOverloadedDecl.restype = ci.Cursor
        lib.clang_getOverloadedDecl.errcheck = ci.Cursor.from_result
        _lib = lib
    return _lib


def overloads(cursor):
    """The declarations an unresolved name in a template may reach (an
    OVERLOADED_DECL_REF's set)."""
    lib = _clang_lib()
    return [lib.clang_getOverloadedDecl(cursor, i) for i in range(lib.clang_getNumOverloadedDecls(cursor))]


_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"', "?": "?", "a": "\a",
            "b": "\b", "f": "\f", "v": "\v"}


def decode_literal(token):
    """The text of one string or character literal token (its bytes as
    Latin-1 characters when it spells bytes by \\x escapes), or None."""
    import re
    m = re.match(r'^(u8|u|U|L)?(R)?(["\'])(.*)$', token, re.S)
    if not m:
        return None
    body = m.group(4)
    if m.group(2):
        k = body.find("(")
        return body[k + 1:body.rfind(")")]
    body = body[:-1]
    out, i = [], 0
    raw = bytearray()
    while i < len(body):
        c = body[i]
        if c != "\\":
            raw += c.encode()
            i += 1
            continue
        n = body[i + 1] if i + 1 < len(body) else ""
        if n == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            raw.append(int(body[i + 2:j] or "0", 16) & 0xFF)
            i = j
        elif n in "01234567" and n:
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            raw.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        elif n in "uU":
            w = 4 if n == "u" else 8
            raw += chr(int(body[i + 2:i + 2 + w], 16)).encode()
            i += 2 + w
        else:
            raw += _ESCAPES.get(n, n).encode()
            i += 2
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("latin-1")


def literal_value(cursor):
    """The value of a string literal (pieces joined) or a character literal
    (its code), read from its tokens; None for anything else."""
    if cursor.kind == K.STRING_LITERAL:
        parts = [decode_literal(t) for t in tokens_of(cursor)]
        if parts and all(p is not None for p in parts):
            return "".join(parts)
        return None
    if cursor.kind == K.CHARACTER_LITERAL:
        toks = tokens_of(cursor)
        v = decode_literal(toks[0]) if len(toks) == 1 else None
        return ord(v[0]) if v else None
    return None


def evaluate(cursor):
    """The value of a constant expression (an int, a float or a text), or
    None: a literal, a constant, a constexpr function's result, an enum
    value, a macro's expansion are all evaluated alike. A name of a
    constant text is read from its initializer."""
    c = strip_implicit(cursor)
    if c is not None and c.kind in (K.STRING_LITERAL, K.CHARACTER_LITERAL):
        return literal_value(c)
    if c is not None and c.kind == K.DECL_REF_EXPR and c.referenced is not None and \
            c.referenced.kind == K.VAR_DECL and c.referenced.type.is_const_qualified() or \
            c is not None and c.kind == K.DECL_REF_EXPR and c.referenced is not None and \
            c.referenced.kind == K.VAR_DECL and "const" in canonical_raw(c.referenced.type):
        init = [k for k in c.referenced.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        if init:
            lit = strip_implicit(init[-1])
            while lit is not None and lit.kind == K.CALL_EXPR and len(list(lit.get_children())) == 1:
                lit = strip_implicit(list(lit.get_children())[0])
            if lit is not None and lit.kind == K.STRING_LITERAL:
                return literal_value(lit)
    lib = _clang_lib()
    r = lib.clang_Cursor_Evaluate(cursor)
    if not r:
        return None
    try:
        kind = lib.clang_EvalResult_getKind(r)
        if kind == 1:  # CXEval_Int
            return lib.clang_EvalResult_getAsLongLong(r)
        if kind in (3, 4):  # CXEval_ObjCStrLiteral, CXEval_StrLiteral
            s = lib.clang_EvalResult_getAsStr(r)
            return None if s is None else s.decode("utf-8", "replace")
        return None
    finally:
        lib.clang_EvalResult_dispose(r)


def int_value(cursor):
    """The integer a constant expression evaluates to, or None. Expressions
    that depend on a run (a parameter, a call of a function that is no
    constexpr) give None; a reference to a variable is evaluated only when
    it is a constant."""
    if cursor is None:
        return None
    c = strip_implicit(cursor)
    if c.kind == K.INTEGER_LITERAL:
        toks = [t.spelling for t in c.get_tokens()]
        if len(toks) == 1:
            try:
                return int(toks[0].rstrip("uUlL").replace("'", ""), 0)
            except ValueError:
                pass
    if c.kind in (K.DECL_REF_EXPR,):
        d = c.referenced
        if d is None or d.kind not in (K.VAR_DECL, K.ENUM_CONSTANT_DECL, K.FIELD_DECL):
            return None
        if d.kind == K.ENUM_CONSTANT_DECL:
            return d.enum_value
        if not d.type.is_const_qualified() and "constexpr" not in tokens_of(d)[:4]:
            return None
    v = evaluate(c)
    return v if isinstance(v, int) else None


def tokens_of(cursor):
    try:
        return [t.spelling for t in cursor.get_tokens()]
    except Exception:
        return []


IMPLICIT = (K.UNEXPOSED_EXPR, K.PAREN_EXPR)


def strip_implicit(c):
    """The expression under implicit conversions and parentheses."""
    while c is not None and c.kind in IMPLICIT:
        kids = list(c.get_children())
        if len(kids) != 1:
            break
        c = kids[0]
    return c


def canonical_raw(t):
    return t.get_canonical().spelling


def canonical(t):
    """A type's canonical spelling without const, volatile and references."""
    s = t.get_canonical().spelling
    for q in ("const ", "volatile "):
        s = s.replace(q, "")
    return s.rstrip("& ").strip()


def is_text_type(t):
    """A std::string, std::string_view or a char array / pointer."""
    s = canonical(t)
    return s.startswith(("std::basic_string<char", "std::basic_string_view<char", "std::__cxx11::basic_string<char")) \
        or s in ("char *", "const char *") or (s.startswith(("char [", "char[")) and s.endswith("]"))


def is_string_class(t):
    s = canonical(t)
    return s.startswith(("std::basic_string<char", "std::basic_string_view<char", "std::__cxx11::basic_string<char"))


def binary_operator(c):
    """The operator of a binary (or compound assignment) expression, read
    from the tokens between its two operands."""
    kids = list(c.get_children())
    if len(kids) != 2:
        return None
    end = kids[0].extent.end.offset
    start = kids[1].extent.start.offset
    for t in c.get_tokens():
        o = t.extent.start.offset
        if o >= end and (o < start or start < end):
            return t.spelling
    return None


def unary_operator(c):
    toks = tokens_of(c)
    return toks[0] if toks else None


def call_args(c):
    """The arguments of a call (without the callee)."""
    try:
        return list(c.get_arguments())
    except Exception:
        return []


def callee(c):
    """The declaration a call reaches (a function, a method, a constructor)."""
    return c.referenced


def callee_class(c):
    """The canonical type of the class whose member a call reaches, or ""."""
    r = c.referenced
    if r is None or r.semantic_parent is None:
        return ""
    p = r.semantic_parent
    if p.kind in (K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE, K.UNION_DECL, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
        return canonical(p.type) if p.type.kind != ci.TypeKind.INVALID else p.spelling
    return ""


def object_of(call):
    """The object a member call is made on (the expression before . or ->)."""
    kids = list(call.get_children())
    if kids and kids[0].kind == K.MEMBER_REF_EXPR:
        inner = list(kids[0].get_children())
        if inner:
            return inner[0]
    return None


def decl_of(expr):
    """The variable, parameter or field an expression names, if it names one."""
    e = strip_implicit(expr)
    if e is not None and e.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
        return e.referenced
    return None


def walk(c):
    yield c
    for k in c.get_children():
        yield from walk(k)


# ---------------------------------------------------------------------------
# One source, read for the checks.

FUNCTION_KINDS = (K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.FUNCTION_TEMPLATE,
                  K.CONVERSION_FUNCTION)
RECORD_KINDS = (K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL, K.CLASS_TEMPLATE,
                K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION)


class Node:
    __slots__ = ("cursor", "kind", "func", "cls")

    def __init__(self, cursor, kind, func, cls):
        self.cursor, self.kind, self.func, self.cls = cursor, kind, func, cls


class Unit:
    """One parsed source: its nodes in the project's own files (the source
    and the project headers it includes that this process has not read
    yet), each with the function definition and the class it stands in."""

    def __init__(self, tu, root, main, seen):
        self.tu, self.root, self.main = tu, root, main
        self._files = {}
        self.nodes = []
        self._walk_top(tu.cursor, seen)

    def rel(self, cursor_or_file):
        f = cursor_or_file if isinstance(cursor_or_file, str) else self.file_of(cursor_or_file)
        return os.path.relpath(f, self.root) if f else ""

    def file_of(self, cursor):
        loc = cursor.location
        return loc.file.name if loc.file else ""

    def line_of(self, cursor):
        return cursor.location.line

    def own(self, path):
        """Whether a file is the project's own (lib/ or app/, or the fixture)."""
        r = self._files.get(path)
        if r is None:
            rel = os.path.relpath(os.path.realpath(path), self.root) if path else ".."
            r = not rel.startswith("..") and (self.root_is_fixture or rel.split(os.sep)[0] in FOLDERS)
            self._files[path] = r
        return r

    root_is_fixture = False

    def _walk_top(self, c, seen):
        for top in c.get_children():
            f = self.file_of(top)
            if not f or not self.own(f):
                continue
            try:
                top.kind
            except ValueError:
                continue
            if top.kind in (K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL):
                self._walk_top(top, seen)
                continue
            if f != self.main:
                key = (f, top.extent.start.offset, top.kind.value)
                if key in seen:
                    continue
                seen.add(key)
            self._walk(top, None, None)

    def _walk(self, top, func, cls):
        stack = [(top, func, cls)]
        while stack:
            c, func, cls = stack.pop()
            try:
                kind = c.kind
            except ValueError:
                continue  # a kind these bindings do not know (a C++20 concept)
            self.nodes.append(Node(c, kind, func, cls))
            if kind in FUNCTION_KINDS and c.is_definition():
                func = c
            elif kind in RECORD_KINDS:
                cls = c
            kids = list(c.get_children())
            for k in reversed(kids):
                stack.append((k, func, cls))

    def qualified(self, func):
        """Class::Name of a function (classes only, no namespaces), as the
        members tables name it."""
        parts = [func.spelling]
        p = func.semantic_parent
        while p is not None and p.kind in RECORD_KINDS:
            parts.insert(0, p.spelling)
            p = p.semantic_parent
        return "::".join(parts)

    def key(self, func):
        """file:Class::Name of a function definition."""
        return self.rel(func) + ":" + self.qualified(func)

    def class_name(self, cls):
        return cls.spelling if cls is not None else ""


def class_path(cls):
    """Outer::Inner of a class (the classes it is nested in, no namespaces):
    a helper class defined inside another is named with it."""
    if cls is None:
        return ""
    parts = [cls.spelling]
    p = cls.semantic_parent
    while p is not None and p.kind in RECORD_KINDS:
        parts.insert(0, p.spelling)
        p = p.semantic_parent
    return "::".join(parts)


# ---------------------------------------------------------------------------
# Compile databases.

def _run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def ensure_database(root, build):
    """The compile database of lib/ and app/ without batches, configured
    (not built) in <build>/scan-db when missing or older than a
    CMakeLists.txt or a cmake/ file."""
    db = os.path.join(build, "scan-db")
    path = os.path.join(db, "compile_commands.json")
    newest = 0.0
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for n in files:
            if n == "CMakeLists.txt" or (n.endswith(".cmake") and os.path.basename(base) == "cmake"):
                newest = max(newest, os.path.getmtime(os.path.join(base, n)))
    if not os.path.exists(path) or os.path.getmtime(path) < newest:
        _run(["cmake", "-S", root, "-B", db, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug", "-DVX_UNITY=OFF",
              "-DVX_TESTS=OFF", "-DVX_BENCH=OFF", "-DVX_FUZZ=OFF", "-DVX_SANITIZE=OFF",
              "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"])
        os.utime(path)
    return path


_DROP_PREFIX = ("-W", "-g", "-fsanitize", "-fno-sanitize", "-O", "-fno-omit", "-fdiagnostics")


def _arguments(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a.startswith(_DROP_PREFIX) or a == entry["file"] or a in ("-MD", "-MMD"):
            continue
        out.append(a)
    return out


def units_of(db_path, root):
    """(source, arguments) of every source of lib/ and app/ in the database."""
    with open(db_path, encoding="utf-8") as f:
        entries = json.load(f)
    out = []
    for e in entries:
        path = os.path.realpath(os.path.join(e.get("directory", ""), e["file"]))
        rel = os.path.relpath(path, root)
        if rel.split(os.sep)[0] in FOLDERS and rel.endswith((".cpp", ".cc", ".cxx")):
            out.append((path, _arguments(e)))
    return sorted(out)


_RESOURCE = None


def resource_dir():
    global _RESOURCE
    if _RESOURCE is None:
        _RESOURCE = _run([CLANG, "-print-resource-dir"]).stdout.strip()
    return _RESOURCE


# The headers the precompiled header reads ahead of every source: the C++
# library's and, for the sources that use the toolkit, the toolkit's.
PREFIX_STD = ["algorithm", "array", "atomic", "bit", "bitset", "cctype", "cerrno", "charconv", "chrono", "climits",
              "cmath", "condition_variable", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime",
              "exception", "filesystem", "fstream", "functional", "initializer_list", "istream", "iterator",
              "limits", "map", "memory", "mutex", "new", "numeric", "optional", "random", "set", "stdexcept",
              "string", "string_view", "system_error", "thread", "tuple", "type_traits", "unordered_map",
              "unordered_set", "utility", "vector"]
PREFIX_WX = ["wx/wx.h", "wx/listctrl.h", "wx/treectrl.h", "wx/vlbox.h", "wx/display.h", "wx/dcbuffer.h",
             "wx/weakref.h", "wx/clipbrd.h", "wx/dnd.h", "wx/artprov.h", "wx/bmpcbox.h", "wx/notebook.h",
             "wx/imaglist.h", "wx/wupdlock.h", "wx/renderer.h", "wx/mstream.h", "wx/dataobj.h"]


def _group(args):
    """The arguments that decide a precompiled header (all but -I)."""
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-I":
            skip = True
            continue
        if a.startswith("-I"):
            continue
        out.append(a)
    return tuple(out)


def make_pch(folder, group):
    """A precompiled header of the prefix for one set of arguments."""
    name = hashlib.sha1("\0".join(group).encode()).hexdigest()[:12]
    pch = os.path.join(folder, "prefix-" + name + ".pch")
    if os.path.exists(pch):
        return pch
    header = os.path.join(folder, "prefix-" + name + ".h")
    wx = any(a == "-D__WXGTK__" for a in group)
    with open(header, "w", encoding="utf-8") as f:
        for h in PREFIX_STD + (PREFIX_WX if wx else []):
            f.write("#include <%s>\n" % h)
    try:
        _run([CLANG, "-x", "c++-header"] + list(group) + ["-Wno-everything", header, "-o", pch + ".tmp"])
        os.replace(pch + ".tmp", pch)
    except subprocess.CalledProcessError:
        return None  # parsed without it
    return pch


# ---------------------------------------------------------------------------
# Parsing in parallel.

_W = {}  # per worker process: index, modules, headers read


def _load(path):
    name = "vx_scan_" + os.path.splitext(os.path.basename(path))[0]
    if name in sys.modules:
        return sys.modules[name]
    spec = importlib.util.spec_from_file_location(name, path)
    mod = importlib.util.module_from_spec(spec)
    sys.modules[name] = mod
    spec.loader.exec_module(mod)
    return mod


def _init_worker(root, modules, fixture):
    _W["index"] = ci.Index.create()
    _W["root"] = root
    _W["mods"] = [_load(m) for m in modules]
    _W["seen"] = set()
    _W["fixture"] = fixture


def _parse_one(job):
    path, args = job
    tu = _W["index"].parse(path, args=args + ["-resource-dir", resource_dir(), "-Wno-everything"],
                           options=ci.TranslationUnit.PARSE_INCOMPLETE)
    errors = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    u = Unit.__new__(Unit)
    u.root_is_fixture = _W["fixture"]
    Unit.__init__(u, tu, _W["root"], os.path.realpath(path), _W["seen"])
    out = {}
    for m in _W["mods"]:
        out[m.KIND] = m.collect(u)
    # The project's headers this source reads: a header no source reads is
    # parsed on its own afterwards.
    included = set()
    for inc in tu.get_includes():
        f = inc.include.name if inc.include is not None else ""
        if f and u.own(f):
            included.add(os.path.realpath(f))
    out["_includes"] = sorted(included)
    return path, errors, out


def parse_all(root, jobs_list, modules, fixture=False, jobs=None):
    """{kind: [facts]} of every source (duplicates from shared headers
    removed), and the errors clang reported."""
    jobs = jobs or int(os.environ.get("VX_SCAN_JOBS", "0")) or len(os.sched_getaffinity(0)) or 2
    facts = {}
    errors = []
    jobs_list = sorted(jobs_list, key=lambda j: -os.path.getsize(j[0]))  # the longest first
    if jobs > 1 and len(jobs_list) > 1:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(min(jobs, len(jobs_list)), _init_worker, (root, modules, fixture)) as pool:
            results = list(pool.imap_unordered(_parse_one, jobs_list, chunksize=1))
    else:
        _init_worker(root, modules, fixture)
        results = [_parse_one(j) for j in jobs_list]
    for path, errs, out in sorted(results, key=lambda r: r[0]):
        errors += [os.path.relpath(path, root) + ": " + e for e in errs]
        facts.setdefault("_included", set()).update(out.pop("_includes", []))
        for kind, items in out.items():
            have = facts.setdefault(kind, [])
            seen = facts.setdefault("_seen_" + kind, set())
            for it in items:
                k = json.dumps(it, sort_keys=True)
                if k not in seen:
                    seen.add(k)
                    have.append(it)
    facts.setdefault("_included", set())
    return {k: v for k, v in facts.items() if not k.startswith("_seen_")}, errors


def _fingerprint(root, db_path):
    h = hashlib.sha1()
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for n in sorted(files):
                p = os.path.join(base, n)
                st = os.stat(p)
                h.update(("%s %d %d\n" % (os.path.relpath(p, root), st.st_mtime_ns, st.st_size)).encode())
    with open(db_path, "rb") as f:
        h.update(f.read())
    for m in [os.path.abspath(__file__)] + [os.path.join(HERE, c) for c in CHECKS]:
        with open(m, "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def default_build(root):
    return os.environ.get("VX_SCAN_BUILD") or os.path.join(root, "build", "scan")


def project_facts(root, build=None):
    """{kind: [facts]} of every check over lib/ and app/, from the cache in
    <build> when the sources, the database and the checks are unchanged."""
    root = os.path.realpath(root)
    build = os.path.realpath(build or default_build(root))
    os.makedirs(build, exist_ok=True)
    with open(os.path.join(build, "scan.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        db = ensure_database(root, build)
        cache = os.path.join(build, "scan-facts.json")
        fp = _fingerprint(root, db)
        if os.path.exists(cache):
            with open(cache, encoding="utf-8") as f:
                data = json.load(f)
            if data.get("fingerprint") == fp:
                return data["facts"]
        units = units_of(db, root)
        pchs = {}
        jobs = []
        for path, args in units:
            g = _group(args)
            if g not in pchs:
                pchs[g] = make_pch(build, g)
            jobs.append((path, args + (["-include-pch", pchs[g]] if pchs[g] else [])))
        modules = [os.path.join(HERE, c) for c in CHECKS]
        facts, errors = parse_all(root, jobs, modules)
        # A header that no source of lib/ and app/ includes (one the tests
        # or a host include) is read on its own, with the arguments of a
        # source of its folder: its code is the project's too.
        alone = header_jobs(root, units, facts.pop("_included"), pchs)
        if alone:
            more, more_errors = parse_all(root, alone, modules)
            more.pop("_included", None)
            errors += more_errors
            for kind, items in more.items():
                have = facts.setdefault(kind, [])
                seen = {json.dumps(it, sort_keys=True) for it in have}
                have += [it for it in items if json.dumps(it, sort_keys=True) not in seen]
        if errors:
            # A source the compiler cannot read leaves its members unseen.
            raise SystemExit("clang could not read the sources as the build does:\n  " + "\n  ".join(errors[:20]))
        facts["_units"] = [os.path.relpath(p, root) for p, _ in units] + \
            [os.path.relpath(p, root) for p, _ in alone]
        with open(cache + ".tmp", "w", encoding="utf-8") as f:
            json.dump({"fingerprint": fp, "facts": facts}, f)
        os.replace(cache + ".tmp", cache)
        return facts


def header_jobs(root, units, included, pchs, folders=FOLDERS):
    """(header, arguments) of every header of lib/ and app/ that no source
    includes, read as C++ with the arguments of the nearest source (one of
    its folder, else of the folder above, else the first one that uses the
    toolkit)."""
    by_folder = {}
    for path, args in units:
        by_folder.setdefault(os.path.dirname(path), args)
    toolkit = next((a for _, a in units if "-D__WXGTK__" in a), units[0][1] if units else [])
    # Such a header is included by a host that links what it needs: every
    # include folder of the project is searched.
    include = []
    for _, args in units:
        for i, a in enumerate(args):
            d = args[i + 1] if a == "-I" and i + 1 < len(args) else a[2:] if a.startswith("-I") else None
            if d and "-I" + d not in include:
                include.append("-I" + d)
    out = []
    for folder in folders:
        for base, dirs, files in os.walk(os.path.realpath(os.path.join(root, folder))):
            dirs.sort()
            for n in sorted(files):
                path = os.path.realpath(os.path.join(base, n))
                if not n.endswith((".h", ".hpp")) or path in included:
                    continue
                d, args = base, None
                while args is None and d.startswith(root) and d != root:
                    args = by_folder.get(os.path.realpath(d))
                    d = os.path.dirname(d)
                args = list(args or toolkit)
                # The header may use the toolkit without a source of its
                # folder doing so.
                if "-D__WXGTK__" not in args:
                    args = list(toolkit)
                pch = pchs.get(_group(args))
                out.append((path, ["-x", "c++-header"] + args + (["-include-pch", pch] if pch else []) +
                            ["-I" + base] + include))
    return out


_WXFLAGS = None


def wx_flags():
    global _WXFLAGS
    if _WXFLAGS is None:
        _WXFLAGS = shlex.split(_run(["wx-config", "--cxxflags"]).stdout)
    return _WXFLAGS


def fixture_database(folder, build):
    """A compile database of the fixture's .cpp files (C++20, the toolkit's
    flags, the folder as include path), written to <build>."""
    entries = []
    for n in sorted(os.listdir(folder)):
        if n.endswith(".cpp"):
            entries.append({"directory": folder, "file": os.path.join(folder, n),
                            "arguments": [CLANG, "-std=c++20", "-I" + folder] + wx_flags() + ["-c", n]})
    os.makedirs(build, exist_ok=True)
    path = os.path.join(build, "compile_commands.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1)
    return path


def fixture_facts(module_path, folder, build=None):
    """The facts a check's collector finds in its fixture folder."""
    folder = os.path.realpath(folder)
    build = build or os.path.join(default_build(os.path.join(HERE, "..")), "fixtures",
                                  os.path.basename(os.path.dirname(folder)) + "-" + os.path.basename(folder))
    db = fixture_database(folder, build)
    with open(db, encoding="utf-8") as f:
        jobs = [(e["file"], _arguments(e)) for e in json.load(f)]
    facts, errors = parse_all(folder, jobs, [module_path], fixture=True)
    # A header no fixture source includes is read on its own, as in the
    # project.
    alone = header_jobs(folder, jobs, facts.pop("_included"), {}, folders=(".",))
    if alone:
        more, more_errors = parse_all(folder, alone, [module_path], fixture=True)
        more.pop("_included", None)
        errors += more_errors
        for kind, items in more.items():
            facts.setdefault(kind, []).extend(items)
    if errors:
        raise SystemExit("clang could not read the fixture:\n  " + "\n  ".join(errors[:20]))
    mod = _load(module_path)
    return facts.get(mod.KIND, [])


def check_fixture(found_keys, folder, label):
    """Compares what a check found in its fixture with what the fixture's
    names say: every name that starts with "Member" must be part of a key
    found, no name that starts with "Clean" may be. Returns the problems."""
    import re
    expected, clean = set(), set()
    for n in sorted(os.listdir(folder)):
        if n.endswith((".cpp", ".h")):
            with open(os.path.join(folder, n), encoding="utf-8") as f:
                text = f.read()
            expected |= set(re.findall(r"\b(Member[A-Z]\w*)", text))
            clean |= set(re.findall(r"\b(Clean[A-Z]\w*)", text))
    problems = []
    joined = "\n".join(found_keys)
    for name in sorted(expected):
        if not re.search(r"\b" + name + r"\b", joined):
            problems.append("%s: the fixture's %s is not found" % (label, name))
    for name in sorted(clean):
        if re.search(r"\b" + name + r"\b", joined):
            problems.append("%s: the fixture's %s is found, but is no member" % (label, name))
    if not expected:
        problems.append("%s: the fixture names no member" % label)
    return problems


def build_arg(argv):
    """The --build folder of a check's command line, or None."""
    for i, a in enumerate(argv):
        if a == "--build" and i + 1 < len(argv):
            return argv[i + 1]
        if a.startswith("--build="):
            return a.split("=", 1)[1]
    return None


# ---------------------------------------------------------------------------
# Calls, for the checks that follow a helper to what it does.

TEXT_PARAM = ("std::basic_string<char", "std::__cxx11::basic_string<char", "std::basic_string_view<char",
              "char *", "wxString", "std::filesystem::path", "std::filesystem::__cxx11::path")


def usr(cursor):
    try:
        return cursor.get_usr() or ""
    except Exception:
        return ""


def takes_text(decl):
    """Whether a function takes a text (a name, a path) as a parameter."""
    try:
        return any(canonical(a.type).startswith(TEXT_PARAM) for a in decl.get_arguments())
    except Exception:
        return False


def is_project_decl(unit, decl):
    f = decl.location.file.name if decl is not None and decl.location.file else ""
    return bool(f) and unit.own(f)


def project_calls(unit, nodes):
    """[callee USR, callee name, whether it takes a text] of every call of a
    function of the project among the nodes (a method, a constructor, a free
    function), once each."""
    out, seen = [], set()
    for n in nodes:
        if n.kind != K.CALL_EXPR:
            continue
        r = n.cursor.referenced
        if r is None or not is_project_decl(unit, r):
            continue
        u = usr(r)
        if u and u not in seen:
            seen.add(u)
            # A virtual method reaches every override of the same name in a
            # class that derives from the method's class.
            virtual = r.kind == K.CXX_METHOD and r.is_virtual_method()
            parent = r.semantic_parent
            out.append([u, ("virtual " if virtual else "") + r.spelling, takes_text(r),
                        parent.spelling if virtual and parent is not None else ""])
    return out


def functions_of(unit):
    """{hash: (function cursor, [nodes])} of the function definitions of a
    unit (a lambda's nodes belong to the function around it)."""
    by = {}
    for n in unit.nodes:
        if n.func is not None:
            by.setdefault(n.func.hash, (n.func, []))[1].append(n)
    return by


def function_facts(unit, what):
    """[key, USR, takes a text, sorted primitives, project calls] of every
    function definition; what(call cursor) names the primitive a call is
    ("" for none)."""
    out = []
    for func, nodes in functions_of(unit).values():
        prims = sorted({p for p in (what(n.cursor) for n in nodes if n.kind == K.CALL_EXPR) if p})
        cls = func.semantic_parent if func.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE) else None
        classes = [cls.spelling] + ancestors(cls) if cls is not None and cls.kind in RECORD_KINDS else []
        out.append([unit.key(func), usr(func), takes_text(func), prims, project_calls(unit, nodes), classes])
    return out


def close_over_calls(facts, stop=()):
    """member -> sorted list of what makes it one: the primitives it calls,
    and the members it calls that take a text (a path or a name), followed
    from callee to caller until no new member turns up. A member whose
    primitives include one of stop is not followed to its callers."""
    by_usr = {}
    classes_of = {}
    for key, u, text, prims, calls, *rest in facts:
        by_usr.setdefault(u, []).append((key, text and not set(prims) & set(stop)))
        classes_of.setdefault(u, set()).update(rest[0] if rest else [])
    names = {u: defs[0][0].split(":", 1)[1] for u, defs in by_usr.items()}
    found = {}
    for key, u, text, prims, calls, *rest in facts:
        if prims:
            found.setdefault(key, set()).update(prims)
    grown = True
    while grown:
        grown = False
        member_usrs = {u for u, defs in by_usr.items() if any(k in found and t for k, t in defs)}
        member_methods = {}
        for u in member_usrs:
            for k, t in by_usr[u]:
                member_methods.setdefault(k.split("::")[-1], []).append(u)
        for key, u, text, prims, calls, *rest in facts:
            for cu, cname, ctext, *ccls in calls:
                # An override of a member, in a class derived from the
                # called method's class (a method of the same name in an
                # unrelated class is none).
                over = [m for m in member_methods.get(cname[8:], []) if not ccls or not ccls[0] or
                        ccls[0] in classes_of.get(m, set())] if cname.startswith("virtual ") else []
                if cname.startswith("virtual ") and cu not in member_usrs and ctext and over and cu != u:
                    names.setdefault(cu, names.get(over[0]))
                    cu_is = True
                else:
                    cu_is = cu in member_usrs
                if cu_is and cu != u:
                    have = found.setdefault(key, set())
                    if not have:
                        grown = True
                    have.add(names.get(cu, cname))
    return {k: sorted(v) for k, v in found.items() if v}


# ---------------------------------------------------------------------------
# Classes and what they derive from.

def record_decl(t):
    """The class declaration of a type: through aliases, pointers,
    references and template specialisations to the class itself."""
    t = t.get_canonical()
    while t.kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        t = t.get_pointee().get_canonical()
    d = t.get_declaration()
    if d is None or d.kind not in RECORD_KINDS + (K.CLASS_TEMPLATE,):
        return None
    return d


def _specialized(d):
    """The template a specialisation is made from, or None."""
    try:
        t = ci.conf.lib.clang_getSpecializedCursorTemplate(d)
        if t is None or t.kind.is_invalid() or t == d:
            return None
        return t
    except ValueError:
        return None


def _type_params(t):
    out = []
    for k in t.get_children():
        try:
            if k.kind in (K.TEMPLATE_TYPE_PARAMETER, K.TEMPLATE_NON_TYPE_PARAMETER, K.TEMPLATE_TEMPLATE_PARAMETER):
                out.append(k.spelling)
        except ValueError:
            pass
    return out


def _args_of(t, env):
    """The template arguments of a type (a specialisation), each resolved
    through env (a template parameter's name to the type it stands for)."""
    out = []
    try:
        n = t.get_num_template_arguments()
    except Exception:
        n = -1
    for i in range(max(n, 0)):
        a = t.get_template_argument_type(i)
        name = a.spelling.replace("const ", "").strip() if a.kind != ci.TypeKind.INVALID else ""
        out.append(env.get(name, a) if name else None)
    return out


def _resolve(bt, env):
    """(class declaration, its parameters' environment) of a base type."""
    name = bt.spelling.replace("const ", "").strip()
    if name in env and env[name] is not None:
        bt = env[name]
        env = {}
    d = record_decl(bt)
    if d is None:
        return None, {}
    t = _specialized(d) if d.kind != K.CLASS_TEMPLATE else d
    if t is None:
        return d, {}
    params = _type_params(t)
    args = _args_of(bt, env)
    if not args:
        args = _args_of(d.type, env)
    return t, {p: a for p, a in zip(params, args) if a is not None}


def bases_env(decl, env):
    """(class declaration, environment) of each class a class derives from
    directly. A template's bases are read from its pattern, its parameters
    replaced by the arguments of the specialisation (env)."""
    d = decl.get_definition() or decl
    t = _specialized(d) if d.kind != K.CLASS_TEMPLATE else None
    if t is not None:
        params = _type_params(t)
        env = {p: a for p, a in zip(params, _args_of(d.type, env)) if a is not None}
        d = t.get_definition() or t
    out = []
    for k in d.get_children():
        try:
            if k.kind != K.CXX_BASE_SPECIFIER:
                continue
        except ValueError:
            continue
        b, benv = _resolve(k.type, env)
        if b is None:
            r = k.referenced
            if r is not None and r.kind in RECORD_KINDS:
                b, benv = (r.get_definition() or r), {}
        if b is not None and b.spelling:
            out.append((b, benv))
    return out


def bases_of(decl):
    return [b for b, _ in bases_env(decl, {})]


def ancestors(decl, seen=None, env=None):
    """The names of every class a class derives from, directly or not."""
    seen = set() if seen is None else seen
    out = []
    for b, benv in bases_env(decl, env or {}):
        key = usr(b) + repr(sorted((k, v.spelling) for k, v in benv.items()))
        if key in seen or len(seen) > 200:
            continue
        seen.add(key)
        out.append(b.spelling)
        out += ancestors(b, seen, benv)
    return out


def class_facts(unit):
    """[name, file, line, direct bases, all ancestors, [field name, class
    of its type or of what it points to, that class's ancestors]] of every
    class the unit defines (also local ones)."""
    out = []
    for n in unit.nodes:
        c = n.cursor
        if n.kind not in RECORD_KINDS or not c.is_definition() or not c.spelling:
            continue
        direct = [b.spelling for b in bases_of(c)]
        fields = []
        for k in c.get_children():
            if k.kind == K.FIELD_DECL:
                d = record_decl(k.type)
                if d is not None:
                    fields.append([k.spelling, d.spelling, ancestors(d)])
        out.append([c.spelling, unit.rel(c), c.location.line, direct, ancestors(c), fields])
    return out
