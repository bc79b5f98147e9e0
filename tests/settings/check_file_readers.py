#!/usr/bin/python3
"""Every function of the library (lib/) and the program (app/) that opens a
file to read has a case: a test that gives
it a file whose stated size is 0 but that holds data, a pipe, a folder, a file
that cannot be read and a link leading out of its folder, or a stated reason
why it needs none.

The members are found from the sources, not listed by hand: every call of a
primitive that opens a file to read (below) inside a function body makes that
function a member. The cases are in file_readers.txt, one member a line:
    <file>::<function> | test <TestSuite.TestName>
    <file>::<function> | reason <why no case is needed>
The check fails for a member without a line, a line whose member no longer
reads a file, and a test that does not exist.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
ROOT = os.path.abspath(ROOT)
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "file_readers.txt")
# The folders scanned: the whole library and the program.
SCANNED = ["lib", "app"]
EXTRA = []
# Calls that open a file to read: the loaders of the system, the settings
# document's loaders, the ZIP reader, and the platform's, the C++ and the C
# library's readers (a stream declared first and opened later counts too).
PRIMITIVES = re.compile(
    r"\b(LoadTextFile|LoadTextFilePart|LoadTextFileInCodePage|DetectFileCodePage|DetectCodePageAndBOM|"
    r"IsBinaryFile|LoadFromFile|CreateFromFile|LoadConfigFile|LoadFromConfigDirs|LoadFromAppDir|"
    r"LoadFromUserDir|LoadConfigText|LoadActionListFile|LoadUserConfigFile|LoadAppDirConfigFile|"
    r"ReadUserConfigValue|ReadAppDirConfigValue|ReadConfigValue|LoadSettings|"
    r"ifstream|fopen|wxFile|wxFFile|wxTextFile|wxFileInputStream|wxFFileInputStream|LoadFile|zip_open|"
    r"TZipFileExtractor|TFileStream)\b\s*[({<]"
    r"|::open\s*\(|\bTFileSource\s+\w+\s*\(|\b(?:std::)?ifstream\s+\w+\s*[;({]"
    r"|\b(?:TZipFileExtractor|TFileStream)\s+\w+\s*[;({]")
# An open that only writes (a new file, a temporary one) or that opens a
# folder to flush it reads nothing.
WRITE_ONLY = re.compile(r"::open\s*\([^;]*\b(O_WRONLY|O_TMPFILE|O_CREAT)\b|O_RDONLY\s*\|\s*O_DIRECTORY\s*[,|]")


def members_of(path):
    """file::function of every function of path (read by the shared function
    reader, so also those in a namespace and those whose head spans lines)
    with a call that opens a file to read in its head or body (a definition
    of one of the loaders counts)."""
    rel = os.path.relpath(path, ROOT)
    found = set()
    for name, _, body in cpp_source.functions(path, with_head=True):
        if any(PRIMITIVES.search(line) and not WRITE_ONLY.search(line) for line in body.split("\n")):
            found.add(rel + "::" + name)
    return found


def scan():
    files = [path for path, _ in cpp_source.source_files(ROOT, SCANNED)]
    files += [os.path.join(ROOT, f) for f in EXTRA]
    members = set()
    for f in sorted(files):
        members |= members_of(f)
    return members


def main():
    members = scan()
    cases = {}
    problems = []
    for n, member, rest in cpp_source.table_lines(CASES):
        kind, _, what = rest.partition(" ")
        if kind not in ("test", "reason") or not what.strip():
            problems.append("file_readers.txt:%d: expected 'test <Suite.Name>' or 'reason <text>'" % n)
        cases[member] = (kind, what.strip())
    tests = cpp_source.test_names(ROOT)
    for m in sorted(members):
        if m not in cases:
            problems.append("no case for the file reader " + m)
        elif cases[m][0] == "test":
            for t in cases[m][1].split():
                if t not in tests:
                    problems.append("the case of %s names a test that does not exist: %s" % (m, t))
    for m in sorted(set(cases) - members):
        problems.append("file_readers.txt names %s, which reads no file (any more)" % m)
    print("%d file readers found:" % len(members))
    for m in sorted(members):
        print("  %s | %s %s" % ((m,) + cases.get(m, ("-", ""))))
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
