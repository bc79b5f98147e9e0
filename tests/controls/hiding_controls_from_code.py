#!/usr/bin/python3
"""Lists every window class of the library and the program that can hide or
disable itself: a class that overrides Show, Hide or Enable, and a class whose
own member functions call Hide() or Show(false) / Enable(false) on itself
(unqualified, or through this).

Prints one line per class and way: "Class<TAB>way<TAB>file:line", way being
"overrides Show", "overrides Enable", "overrides Hide" or "hides itself".
The focus check (gui_focus_hide.cpp) runs a case for every class listed, or
names why the class needs none; a class that is neither fails the check.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
FOLDERS = ["lib", "app"]
CLASS = re.compile(r"^\s*(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)(?:<[^{;]*?>)?(?:\s+final)?\s*(?::[^{;]*)?\{")
OVERRIDE = re.compile(r"\b(?:bool|void)\s+(Show|Hide|Enable)\s*\([^)]*\)\s*(?:const\s*)?override\b")
# The start of a member function's definition in a source file.
DEFINITION = re.compile(r"^[\w:<>,\s\*&~]*?\b(\w+)::~?\w+\s*\([^;]*$")
SELF_HIDE = re.compile(r"(?:^|[;{}):]|\belse)\s*(?:this->)?(?:Hide\s*\(\s*\)|Show\s*\(\s*false\s*\)|Enable\s*\(\s*false\s*\))")


def scan_header(path, rel, out):
    stack = []
    depth = 0
    for i, line in enumerate(cpp_source.code_lines(path), 1):
        m = CLASS.match(line)
        if m:
            stack.append((m.group(1), depth + 1))
        elif stack:
            o = OVERRIDE.search(line)
            if o:
                out.append((stack[-1][0], "overrides " + o.group(1), rel + ":" + str(i)))
        depth += line.count("{") - line.count("}")
        while stack and depth < stack[-1][1]:
            stack.pop()


def scan_source(path, rel, out):
    current = None  # class of the member function being read
    depth = 0
    lines = cpp_source.code_lines(path)
    for i, (line, level) in enumerate(zip(lines, cpp_source.namespace_depths(lines)), 1):
        if depth <= level:
            d = DEFINITION.match(line)
            if d:
                current = d.group(1)
            elif line.strip() and not line.startswith(" ") and "{" not in line:
                current = None if not line.strip().startswith(":") else current
        # A call on the object itself, not on another window
        # (ptr->Hide(), x.Show(false) do not match).
        if current and (depth > level or "{" in line) and SELF_HIDE.search(line):
            out.append((current, "hides itself", rel + ":" + str(i)))
        depth += line.count("{") - line.count("}")
        if depth <= 0:
            depth = 0


def main():
    out = []
    for path, rel in cpp_source.source_files(ROOT, FOLDERS):
        scan_header(path, rel, out)
        if path.endswith(".cpp"):
            scan_source(path, rel, out)
    seen = {}
    for cls, way, where in out:
        seen.setdefault((cls, way), where)
    for (cls, way), where in sorted(seen.items()):
        print(cls + "\t" + way + "\t" + where)


main()
