"""What the checks of the sources under tests/ share: finding the C++ files of
some folders, reading their code without comments and literals, the functions
a file defines (also in namespaces), and the names of the test cases.

A check in a folder below tests/ imports it with

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    import cpp_source
"""
import os
import re


def source_files(root, folders, endings=(".cpp", ".h")):
    """(path, path relative to root) of every file below the folders of root
    (names relative to root; "" for root itself) whose name ends with one of
    endings: folder by folder, each walked in sorted order."""
    found = []
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(endings):
                    path = os.path.join(base, name)
                    found.append((path, os.path.relpath(path, root)))
    return found


def read(path):
    """The text of a source file (a byte that is no UTF-8 read as U+FFFD)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_line_comment(line):
    """One line without its // comment, for the checks that read line by line."""
    return line.split("//", 1)[0]


def code_lines(path):
    """The lines of a source file (with their line ends), each without its //
    comment."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [strip_line_comment(raw) for raw in f]


def namespace_depths(lines):
    """For each of the lines (code without comments), how many namespace and
    extern "C" blocks are open where it starts. A reader that counts braces
    line by line takes a line at that depth for one at file level: the
    functions and classes in a namespace are read as those outside one."""
    out = []
    opened = []  # the brace depth each open namespace's block stands at
    depth = 0
    pending = False  # a namespace keyword whose block has not opened yet
    for line in lines:
        out.append(len(opened))
        for m in re.finditer(r'\bnamespace\b|\bextern\s*"C"|[{};]', line):
            t = m.group()
            if t == "{":
                depth += 1
                if pending:
                    opened.append(depth)
                    pending = False
            elif t == "}":
                if opened and opened[-1] == depth:
                    opened.pop()
                depth -= 1
            elif t == ";":
                pending = False  # "using namespace x;", "namespace fs = ...;"
            else:
                pending = True
    return out


def closing(code, at, pair="()"):
    """Where the partner of the opening bracket at code[at] stands (pair: the
    opening and the closing bracket); len(code) when it has none."""
    depth = 0
    for j in range(at, len(code)):
        if code[j] == pair[0]:
            depth += 1
        elif code[j] == pair[1]:
            depth -= 1
            if depth == 0:
                return j
    return len(code)


# A quote after a number is a digit separator (1'000), no character literal.
_DIGITS_BEFORE = re.compile(r"(?<![\w.])\d[\w']*$")


def _blank(s):
    return "".join(c if c == "\n" else " " for c in s)


def strip(text, keep_strings=False):
    """The code with comments and the contents of string and character
    literals blanked: every character but a line break becomes a space, so
    lines and columns stay where they were. A raw string literal becomes "".
    With keep_strings the contents of ordinary string literals stay (a mode
    "w" matters), but their braces are blanked (they open no block)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(_blank(text[i:j]))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(_blank(text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delim = text[i + 2:k]
            end = text.find(")" + delim + '"', k)
            end = n if end < 0 else end + len(delim) + 2
            out.append('""' + _blank(text[i + 2:end]))
            i = end
        elif c in "\"'" and not (c == "'" and _DIGITS_BEFORE.search(text[max(0, i - 40):i])):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            if j - i < 2:
                out.append(_blank(text[i:j]))
            elif c == '"' and keep_strings:
                out.append(text[i:j].replace("{", " ").replace("}", " "))
            else:
                out.append(c + _blank(text[i + 1:j - 1]) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def without_preprocessor(code):
    """code with its preprocessor lines ("#include <...>", "#if ...", a
    "#define" with its continued lines) blanked, lines kept in place."""
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: _blank(m.group()), code, flags=re.M)


def functions(path, with_head=False):
    """(qualified name, first line, body) of each function defined in path,
    also inside namespaces and classes. The lines of the preprocessor
    ("#include ...", "#if ...") are no part of a block's head, so a namespace
    that follows the includes is read as one and the functions in it are
    found. With with_head a body starts with the function's head (its
    parameters' defaults and a constructor's initializers)."""
    text = strip(read(path), keep_strings=True)
    result = []
    stack = []  # (kind, name)
    i, n = 0, len(text)
    last = 0  # start of the current declaration
    while i < n:
        c = text[i]
        if c in ';}':
            if c == '}' and stack:
                stack.pop()
            last = i + 1
            i += 1
            continue
        if c != '{':
            i += 1
            continue
        head = text[last:i]
        head = without_preprocessor(head)
        flat = ' '.join(head.split())
        flat = re.sub(r'^\s*(public|private|protected)\s*:', '', flat).strip()
        m = re.match(r'^(?:template\s*<.*>\s*)?(?:inline\s+)?namespace\b\s*([\w:]*)', flat)
        mc = re.match(r'^(?:template\s*<.*>\s*)?(class|struct|union)\s+(?:\[\[.*?\]\]\s*)?(\w+)[^()]*$', flat)
        if m or flat.startswith('extern "C"'):
            stack.append(('ns', m.group(1) if m else ''))
            last = i + 1
            i += 1
            continue
        if mc:
            stack.append(('class', mc.group(2)))
            last = i + 1
            i += 1
            continue
        fm = re.search(r'([~\w:]+(?:operator\s*\S+?)?)\s*\(', flat)
        is_func = fm and '=' not in flat[:fm.start()] and not re.match(r'^(enum|if|for|while|switch|return)\b', flat)
        # The block: up to its matching brace.
        j = closing(text, i, '{}')
        if is_func:
            name = fm.group(1)
            owners = [s[1] for s in stack if s[0] == 'class' and s[1]]
            if owners and '::' not in name:
                name = '::'.join(owners) + '::' + name
            line = text.count('\n', 0, i) + 1
            result.append((name, line, (head + ' ' if with_head else '') + text[i:j + 1]))
        i = j + 1
        last = i
        # a function body or an initializer ends the declaration
    return result


def test_names(root):
    """"Suite.Name" of every TEST, TEST_F and TEST_P in the .cpp files below
    root/tests."""
    names = set()
    for path, _ in source_files(root, ["tests"], (".cpp",)):
        for m in re.finditer(r"\bTEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)", read(path)):
            names.add(m.group(1) + "." + m.group(2))
    return names


# The head of a class or struct with bases: "class TX final : public TY<...> {".
_CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(?:\[\[\w+\]\]\s*)?((?:\w+::)*\w+)\s*(?:final\s*)?:(?!:)\s*([^{;]*)\{")
_BASE_KEYWORDS = {"public", "protected", "private", "virtual"}


def classes(root, folders=("lib", "app")):
    """name -> (file relative to root, names in its base list, body text) of
    every class and struct with bases in the headers and sources below the
    folders (comments and literals blanked); the first definition of a name
    counts."""
    out = {}
    for path, rel in source_files(root, folders, (".h", ".cpp", ".hpp")):
        text = strip(read(path))
        for m in _CLASS_HEAD.finditer(text):
            bases = [t for t in re.findall(r"\b[A-Za-z_]\w*\b", m.group(2)) if t not in _BASE_KEYWORDS]
            out.setdefault(m.group(1), (rel, bases, text[m.end():closing(text, m.end() - 1, "{}") + 1]))
    return out


def table_lines(path):
    """(line number, key, text) of every line "key | text" of a table file
    beside a scan, both parts stripped; blank lines and lines that start
    with "#" are left out."""
    out = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if line and not line.startswith("#"):
                key, _, text = line.partition("|")
                out.append((n, key.strip(), text.strip()))
    return out
