#!/usr/bin/python3
"""Every function of the library (lib/) and the program (app/) that opens a
file to read has a case: a test that gives it a file whose stated size is 0
but that holds data, a pipe, a folder, a file that cannot be read and a link
leading out of its folder; or a stated reason why it needs none, with the
case that shows the reason.

The members are found as the compiler reads the code, whatever the spelling:
a function is a member when it calls what opens a file to read -
- the C library's open (also without "::", through a macro or a helper) with
  flags that read (not write-only, not a new file, not a folder opened to
  flush it), fopen with a mode that reads;
- a constructor or open() of an input or input-output file stream (any
  alias of std::basic_ifstream, std::basic_fstream, std::basic_filebuf),
  with a mode that reads;
- the toolkit's file classes (wxFile, wxFFile, wxTextFile, the file input
  streams) and pictures loaded from a file (wxImage, wxBitmap, wxIcon);
- libzip's zip_open;
- or a function of the project that is a member and takes a text (a path or
  a name): the loaders of the library are followed to their callers.
The cases are in file_readers.txt, one member a line (see tests/scan_tables.py).
The check fails for a member without a line, a line whose member no longer
reads a file, a reason without a case and a case that does not exist.

Usage: check_file_readers.py <source root> [--build <folder>] [--list]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "file_readers"
K = cs.K
O_WRONLY, O_RDWR, O_CREAT, O_DIRECTORY, O_TMPFILE = 0o1, 0o2, 0o100, 0o200000, 0o20200000
IOS_IN, IOS_OUT = 8, 16  # libstdc++'s ios_base::in and out
STREAMS = ("std::basic_ifstream<", "std::basic_fstream<", "std::basic_filebuf<")
WX_READERS = ("wxFile", "wxFFile", "wxTextFile", "wxFileInputStream", "wxFFileInputStream", "wxTempFile")
WX_PICTURES = ("wxImage", "wxBitmap", "wxIcon", "wxBitmapBundle")
PICTURE_NAMES = ("wxString", "std::basic_string<char", "std::__cxx11::basic_string<char")


def _args(c):
    return [a for a in cs.call_args(c) if a.extent.start.line and a.extent.start.offset != a.extent.end.offset]


def opens_to_read(c):
    """What a call opens to read ("" when it opens nothing to read)."""
    r = c.referenced
    if r is None:
        return ""
    name = r.spelling
    args = _args(c)
    free = r.kind == K.FUNCTION_DECL and (r.semantic_parent is None or r.semantic_parent.kind in
                                          (K.TRANSLATION_UNIT, K.LINKAGE_SPEC, K.UNEXPOSED_DECL) or
                                          r.semantic_parent.spelling == "std")
    if free and name in ("open", "open64", "openat", "openat64", "__open_alias", "__open_2"):
        flags = cs.int_value(args[2 if name.startswith("openat") else 1]) if len(args) > (2 if name.startswith("openat") else 1) else 0
        if flags is not None:
            if flags & 3 == O_WRONLY or flags & O_CREAT or flags & O_TMPFILE == O_TMPFILE:
                return ""
            if flags & O_DIRECTORY:
                return ""  # a folder opened to flush it or to walk it
        return "open"
    if free and name in ("fopen", "fopen64", "freopen", "fdopen"):
        mode = cs.evaluate(args[1]) if len(args) > 1 else None
        if isinstance(mode, str) and "r" not in mode and "+" not in mode:
            return ""
        return name
    if free and name == "zip_open":
        return "zip_open"
    cls = cs.callee_class(c)
    if r.kind == K.CONSTRUCTOR or (r.kind == K.CXX_METHOD and name == "open"):
        if cls.startswith(STREAMS):
            if r.kind == K.CONSTRUCTOR and not args:
                return ""
            if r.kind == K.CONSTRUCTOR and args and cs.canonical(args[0].type).startswith(STREAMS):
                return ""  # a stream moved, no file opened
            mode_arg = args[1] if len(args) > 1 else None
            mode = cs.int_value(mode_arg) if mode_arg is not None else None
            if mode is None:
                if mode_arg is None:
                    return "file stream"  # the default modes read
                return "file stream"
            return "file stream" if mode & IOS_IN or cls.startswith("std::basic_ifstream<") else ""
    base = cls.split("<")[0]
    if base in WX_READERS and ((r.kind == K.CONSTRUCTOR and args) or name in ("Open", "Create") and args):
        if base == "wxFile" and len(args) > 1:
            mode = cs.int_value(args[1])
            if mode is not None and mode in (1, 3):  # write, write_append
                return ""
        if base == "wxTextFile" and name == "Create":
            return ""
        if base == "wxFFile" and len(args) > 1:
            mode = cs.evaluate(args[1])
            if isinstance(mode, str) and "r" not in mode and "+" not in mode:
                return ""
        return base
    # A picture loaded from a file by its name; one loaded from a stream (a
    # picture built into the program, read from memory) opens no file.
    if base in WX_PICTURES and (name == "LoadFile" or r.kind == K.CONSTRUCTOR) and args and \
            (cs.canonical(args[0].type).startswith(PICTURE_NAMES) or cs.canonical(args[0].type) == "char *"):
        return base + " from a file"
    return ""


def _what(c):
    return opens_to_read(c) or ("(writes)" if _writers().writes(c) else "")


_WRITERS = []


def _writers():
    if not _WRITERS:
        _WRITERS.append(cs._load(os.path.join(HERE, "..", "core", "scan_file_writers.py")))
    return _WRITERS[0]


FLUSHES = {"fsync", "fdatasync", "syncfs", "close"}


def _flush_only_opens(unit):
    """The open calls whose descriptor goes only to fsync and close (or is
    compared, to see whether the open failed): a file or folder opened to
    flush what was written to it; nothing is read from it."""
    out = set()
    for n in unit.nodes:
        if n.kind != K.VAR_DECL or n.func is None:
            continue
        init = [k for k in n.cursor.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        call = cs.strip_implicit(init[-1]) if init else None
        if call is None or call.kind != K.CALL_EXPR or call.spelling not in ("open", "open64", "openat"):
            continue
        ok = True
        uses = 0
        for c in cs.walk(n.func):
            if c.kind == K.CALL_EXPR:
                for a in cs.call_args(c):
                    d = cs.decl_of(a)
                    if d is not None and d == n.cursor:
                        uses += 1
                        if c.spelling not in FLUSHES:
                            ok = False
            elif c.kind == K.BINARY_OPERATOR and cs.binary_operator(c) in ("<", ">=", "==", "!="):
                for a in c.get_children():
                    d = cs.decl_of(a)
                    if d is not None and d == n.cursor:
                        uses += 1
        refs = sum(1 for c in cs.walk(n.func) if c.kind == K.DECL_REF_EXPR and c.referenced == n.cursor)
        if ok and uses == refs:
            out.add(call.hash)
    return out


def collect(unit):
    flush = _flush_only_opens(unit)
    return cs.function_facts(unit, lambda c: "" if c.hash in flush else _what(c))


def members(facts):
    """member -> what it opens (a primitive, or the member it calls). A
    helper that also writes (a save that reads what it appends to) is a
    save to its callers, not a read: it is not followed to them."""
    writing = cs.close_over_calls([[k, u, t, [p for p in prims if p == "(writes)"], calls] + rest
                                   for k, u, t, prims, calls, *rest in facts])
    facts = [[k, u, t, prims + (["(writes)"] if k in writing and "(writes)" not in prims else []), calls] + rest
             for k, u, t, prims, calls, *rest in facts]
    found = cs.close_over_calls(facts, stop=("(writes)",))
    out = {}
    for k, v in found.items():
        v = [x for x in v if x != "(writes)"]
        if v:
            out[k] = v
    return out


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "file_readers")
    found = members(cs.fixture_facts(os.path.abspath(__file__), folder))
    return cs.check_fixture(found, folder, "file readers")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    found = members(cs.project_facts(root, cs.build_arg(argv))[KIND])
    if "--list" in argv:
        for key, what in sorted(found.items()):
            print(f"{key}  ({', '.join(what)})")
        return 0
    problems = fixture_problems()
    for p in problems:
        print(p)
    code = scan_tables.check(root, found, os.path.join(HERE, "file_readers.txt"),
                             lambda key, what: "opens a file to read (%s)" % ", ".join(what),
                             "file reader", "functions open a file to read")
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
