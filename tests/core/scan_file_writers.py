#!/usr/bin/env python3
"""Lists every function of lib/ and app/ that writes, creates, renames,
removes or changes a file, as the compiler reads the code, and checks each
against the table of save cases (file_writers.txt beside this script): the
test that saves through it onto a symbolic link, onto a file of mode 600 and
beside a neighbour's folder and files, or the reason it needs none with the
case that shows the reason.

A function is a member when it calls, whatever the spelling (an alias, a
macro, a constructor, a call without "::"):
- the C library's open with flags that write or create, fopen with a mode
  that writes, creat, mkstemp/mkdtemp, rename, remove, unlink, rmdir,
  mkdir, chmod, chown, truncate, symlink, link (and their *at forms);
- an output or input-output file stream (any alias of std::basic_ofstream,
  std::basic_fstream, std::basic_filebuf) opened with a mode that writes;
- std::filesystem's rename, remove, remove_all, copy, copy_file,
  create_directory, create_directories, permissions, resize_file,
  create_symlink;
- the toolkit's writers: wxFile::Create and a wxFile or wxFFile opened to
  write, the file output streams, wxTempFile, SaveFile of a picture, and
  wxRenameFile, wxRemoveFile, wxCopyFile, wxMkdir, wxRmdir;
- libzip's zip_open with ZIP_CREATE or ZIP_TRUNCATE;
- or a function of the project that is a member and takes a text (a path or
  a name): the save helpers are followed to their callers.

Usage: scan_file_writers.py <source root> [--build <folder>] [--list]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "file_writers"
K = cs.K
O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND = 0o1, 0o2, 0o100, 0o1000, 0o2000
IOS_OUT, IOS_APP, IOS_TRUNC = 16, 1, 32
STREAMS = ("std::basic_ofstream<", "std::basic_fstream<", "std::basic_filebuf<")
C_WRITERS = {"creat", "creat64", "mkstemp", "mkstemps", "mkostemp", "mkostemps", "mkdtemp", "rename", "renameat",
             "renameat2", "remove", "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat", "chmod", "fchmod", "fchmodat",
             "chown", "lchown", "fchown", "truncate", "ftruncate", "symlink", "symlinkat", "link", "linkat",
             "utime", "utimes", "utimensat", "futimens"}
FS_WRITERS = {"rename", "remove", "remove_all", "copy", "copy_file", "create_directory", "create_directories",
              "permissions", "resize_file", "create_symlink", "create_directory_symlink", "create_hard_link",
              "last_write_time"}
WX_FUNCS = {"wxRenameFile", "wxRemoveFile", "wxCopyFile", "wxMkdir", "wxRmdir", "wxMkDir"}
WX_STREAMS = ("wxFileOutputStream", "wxFFileOutputStream", "wxTempFile", "wxTempFFile", "wxFileStream",
              "wxFFileStream")


def _args(c):
    return [a for a in cs.call_args(c) if a.extent.start.line and a.extent.start.offset != a.extent.end.offset]


def flag_choices(e):
    """The values a flags argument may have: each choice of a condition
    (a ? b : c), else its constant value (None when it is no constant)."""
    e = cs.strip_implicit(e)
    if e is not None and e.kind == K.CONDITIONAL_OPERATOR:
        kids = list(e.get_children())
        if len(kids) == 3:
            return flag_choices(kids[1]) + flag_choices(kids[2])
    if e is not None and e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) == "|" and cs.int_value(e) is None:
        kids = list(e.get_children())
        if len(kids) == 2:
            return [None if a is None or b is None else a | b
                    for a in flag_choices(kids[0]) for b in flag_choices(kids[1])]
    return [cs.int_value(e)]


def writes(c):
    """What a call writes, creates, renames or removes ("" for nothing)."""
    r = c.referenced
    if r is None:
        return ""
    name = r.spelling
    args = _args(c)
    parent = r.semantic_parent
    free = r.kind == K.FUNCTION_DECL and (parent is None or parent.kind in
                                          (K.TRANSLATION_UNIT, K.LINKAGE_SPEC, K.UNEXPOSED_DECL) or
                                          parent.spelling == "std")
    in_fs = r.kind == K.FUNCTION_DECL and parent is not None and parent.spelling in ("filesystem", "__cxx11") and \
        "filesystem" in (cs.usr(r) or "")
    if in_fs and name in FS_WRITERS:
        return "std::filesystem::" + name
    if free and name in ("open", "open64", "openat", "openat64"):
        i = 2 if name.startswith("openat") else 1
        # Flags chosen by a condition write when either choice does.
        for flags in flag_choices(args[i]) if len(args) > i else [0]:
            if flags is None or flags & 3 in (O_WRONLY, O_RDWR) or flags & (O_CREAT | O_TRUNC | O_APPEND):
                return "open to write"
        return ""
    if free and name in ("fopen", "fopen64", "freopen"):
        mode = cs.evaluate(args[1]) if len(args) > 1 else None
        if mode is None or not isinstance(mode, str) or any(ch in mode for ch in "wa+"):
            return "fopen to write"
        return ""
    if free and name in C_WRITERS:
        # The C library's call takes a path or a descriptor first; the
        # algorithm std::remove of the same name takes iterators and
        # writes no file.
        params = list(r.get_arguments())
        first = cs.canonical(params[0].type) if params else ""
        if first in ("const char *", "char *", "int"):
            return name
        return ""
    if free and name == "zip_open":
        flags = cs.int_value(args[1]) if len(args) > 1 else None
        if flags is None or flags & (1 | 8):  # ZIP_CREATE, ZIP_TRUNCATE
            return "zip_open to write"
        return ""
    if free and name in ("zip_file_add", "zip_file_replace", "zip_delete", "zip_dir_add"):
        return name  # changes an archive, written when it is closed
    if free and name in WX_FUNCS:
        return name
    cls = cs.callee_class(c)
    base = cls.split("<")[0]
    if cls.startswith(STREAMS) and (r.kind == K.CONSTRUCTOR or name == "open"):
        if r.kind == K.CONSTRUCTOR and (not args or cs.canonical(args[0].type).startswith(STREAMS)):
            return ""
        mode = cs.int_value(args[1]) if len(args) > 1 else None
        if cls.startswith("std::basic_ofstream<") or mode is None and len(args) < 2 or \
                mode is not None and mode & (IOS_OUT | IOS_APP | IOS_TRUNC) or mode is None:
            return "file stream to write"
        return ""
    if base == "wxFile":
        if name == "Create" and args:
            return "wxFile::Create"
        if (name == "Open" or r.kind == K.CONSTRUCTOR) and len(args) > 1:
            mode = cs.int_value(args[1])
            if mode is None or mode != 0:
                return "wxFile to write"
        return ""
    if base == "wxFFile" and (name == "Open" or r.kind == K.CONSTRUCTOR) and len(args) > 1:
        mode = cs.evaluate(args[1])
        if not isinstance(mode, str) or any(ch in mode for ch in "wa+"):
            return "wxFFile to write"
        return ""
    if base in WX_STREAMS and r.kind == K.CONSTRUCTOR and args:
        return base
    if base == "wxTextFile" and name in ("Write", "Create") and (name == "Write" or args):
        return "wxTextFile::" + name
    if base in ("wxImage", "wxBitmap", "wxIcon") and name == "SaveFile":
        if args and cs.canonical(args[0].type).startswith("wxOutputStream"):
            return ""  # into a stream the caller made
        return base + "::SaveFile"
    return ""


def collect(unit):
    return cs.function_facts(unit, writes)


def members(facts):
    return cs.close_over_calls(facts)


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "file_writers")
    found = members(cs.fixture_facts(os.path.abspath(__file__), folder))
    return cs.check_fixture(found, folder, "file writers")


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
    code = scan_tables.check(root, found, os.path.join(HERE, "file_writers.txt"),
                             lambda key, what: "writes a file (%s)" % ", ".join(what),
                             "file writer", "functions write files")
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
