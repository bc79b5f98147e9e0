#!/usr/bin/env python3
"""Lists every function of lib/ and app/ that writes, creates or renames a
file, by the calls in its body, and checks each against the table of save
cases (file_writers.txt beside this script).

A function is a member when its body calls a system writer or remover (an output file
stream, fopen for writing, open with O_WRONLY/O_RDWR/O_CREAT, rename,
mkstemp/mkdtemp, a ZIP archive opened for writing, an image's SaveFile,
remove, unlink, rmdir) or
one of the program's save helpers (SaveFileBytes, SaveTextFile,
SaveFileThroughTemporary, CopyFileWithFlags, DocPackFiles, the package
parts, a document's SaveToFile/SaveAs..., an export). Every member needs a
line in the table: the test that saves through it onto a symbolic link,
onto a file of mode 600 and beside a neighbour's folder and files ("case
Suite.Test", which must exist in tests/), or the reason it needs none
("reason ..."). The check fails for a member without a line, for a case
that does not exist, and for a line whose member is gone.

Usage: scan_file_writers.py <source root> [--list]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import cpp_source  # noqa: E402

PRIMITIVES = [
    (r'\bofstream\b', 'ofstream'),
    (r'\bfstream\b', 'fstream'),
    (r'\bfopen\s*\([^;]*"[wa]', 'fopen for writing'),
    (r'(?<![\w.])(?:::|std::filesystem::)?rename\s*\(', 'rename'),
    (r'\bopen\s*\([^;]*O_(?:WRONLY|RDWR|CREAT)', 'open for writing'),
    (r'\bmkstemps?\s*\(|\bmkdtemp\s*\(', 'temporary file'),
    (r'\bzip_open\s*\([^;]*(?:ZIP_CREATE|,\s*0\s*,)', 'ZIP archive for writing'),
    (r'\.SaveFile\s*\(', 'SaveFile'),
    (r'\bfilesystem::copy(?:_file)?\s*\(', 'filesystem copy'),
    (r'\bremove_all\s*\(|\bfilesystem::remove\s*\(|(?<![\w.])(?:::)?(?:unlink|rmdir)\s*\(|(?<![\w.])::remove\s*\(|\bfs::remove\s*\(', 'delete'),
    (r'\bDocDeleteFolder\s*\(|\bDeleteFile\w*\s*\(|\bDeleteFolder\w*\s*\(', 'delete'),
]
HELPERS = [
    'SaveFileBytes', 'SaveTextFile', 'SaveFileThroughTemporary', 'CopyFileWithFlags', 'DocPackFiles',
    'TDocPackageParts', 'SaveToFile', 'SaveAsXLSX', 'SaveAsODS', 'SaveAsDIF', 'SaveAsCSV', 'ExportFileList',
    'ExportFileListAs', 'SaveThumbnail', 'ZipFiles', 'SaveToStream',
]
HELPER_RE = re.compile(r'(?<![\w~])(' + '|'.join(HELPERS) + r')\s*[({]|\bTDocPackageParts\s+\w+')


def calls(body, own_name):
    found = []
    for pattern, label in PRIMITIVES:
        if re.search(pattern, body):
            found.append(label)
    for m in HELPER_RE.finditer(body):
        h = m.group(1) or 'TDocPackageParts'
        if h != own_name.split('::')[-1] and h not in found:
            found.append(h)
    return found


# Names too common to follow from a call to their definition (a call of
# Write or Copy is mostly another class's).
# Only writers named for what they do are followed (a writer's caller that
# calls it by a name such as Add would pull in every other Add).
GENERIC = {'Write', 'Copy', 'Pack', 'Save'}
WRITER_VERB = r'(Save|Export|Write|Copy|Delete|Remove|Pack|Zip|Store)'



def members(root):
    out = {}
    bodies = {}
    for path, rel in cpp_source.source_files(root, ['lib', 'app']):
        for name, line, body in cpp_source.functions(path):
            bodies.setdefault(rel + ':' + name, []).append((line, body))
            c = calls(body, name)
            if c:
                key = rel + ':' + name
                # Overloads share one line of the table.
                prev = out.get(key)
                out[key] = (line if prev is None else prev[0], sorted(set(c) | set(prev[1] if prev else [])))
    # A function that calls a writer of the program writes too: followed
    # until no new one turns up.
    while True:
        names = {k.split(':')[-1] for k in out}
        names = {n for n in names if n not in GENERIC and re.match(WRITER_VERB, n)}
        if not names:
            break
        call_re = re.compile(r'(?<![\w~])(' + '|'.join(sorted(names, key=len, reverse=True)) + r')\s*(?:<[^<>;(){}]*>)?\s*\(')
        added = False
        for key, defs in bodies.items():
            own = key.split(':')[-1]
            for line, body in defs:
                hits = sorted({m.group(1) for m in call_re.finditer(body) if m.group(1) != own})
                if hits:
                    prev = out.get(key)
                    have = set(prev[1]) if prev else set()
                    if not set(hits) <= have:
                        out[key] = (prev[0] if prev else line, sorted(have | set(hits)))
                        added = added or prev is None
        if not added:
            break
    return out


def check_table(root, found, table_name, unlisted, kind, summary):
    """Compares the members a scan found (key -> (line, what)) with the table
    beside this script, whose lines read "member | case Suite.Test[, ...]" or
    "member | reason ...". Prints the problems; returns the exit code."""
    table = {key: what for _, key, what in
             cpp_source.table_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), table_name))}
    tests = cpp_source.test_names(root)
    problems = []
    for key, (line, what_found) in sorted(found.items()):
        what = table.get(key)
        if what is None:
            problems.append(unlisted(key, line, what_found))
        elif what.startswith('case '):
            for case in what[5:].split(','):
                if case.strip() not in tests:
                    problems.append(f'{key}: the case {case.strip()} does not exist')
        elif not what.startswith('reason ') or len(what) < 20:
            problems.append(f'{key}: "{what}" is neither a case nor a stated reason')
    for key in sorted(set(table) - set(found)):
        problems.append(f'{key}: listed, but the scan finds no such {kind}')
    print(f'{len(found)} {summary}; {len(problems)} problems')
    for p in problems:
        print('  ' + p)
    return 1 if problems else 0


def run_scan(scan, listing, table_name, unlisted, kind, summary):
    """The command line of a scan of this folder: <source root> [--list].
    scan(root) gives the members (key -> (line, what)); with --list each is
    printed (listing(key, line, what) gives its text), otherwise they are
    compared with the table (see check_table). Returns the exit code."""
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    found = scan(root)
    if '--list' in sys.argv:
        for key, (line, what) in sorted(found.items()):
            print(listing(key, line, what))
        return 0
    return check_table(root, found, table_name, unlisted, kind, summary)


def main():
    return run_scan(members, lambda key, line, c: f'{key}  (line {line}: {", ".join(c)})', 'file_writers.txt',
                    lambda key, line, c: f'{key} (line {line}) writes a file ({", ".join(c)}) and has no save case',
                    'file writer', 'functions write files')


if __name__ == '__main__':
    sys.exit(main())
